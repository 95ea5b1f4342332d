#pragma once

// FFmpeg prints its own lines on standard error: a few after a seek into a stream that needs a
// key frame, hundreds on a damaged file. Once routed, each line FFmpeg would print goes whole,
// with its level (AV_LOG_*), to the sink instead, and nowhere while the sink is null. The sink
// is called on whichever thread FFmpeg logs from. Safe to call from any thread, any number of
// times.
using FFmpegLogSink = void (*)(int level, const char* line);
void routeFFmpegLog(FFmpegLogSink sink);
