#pragma once

struct AVFormatContext;

// Fills in what the stream analysis (avformat_find_stream_info) gives, for a container whose
// header already states it: each stream's codec, picture size, frame rate, sound format and
// length. False, with nothing changed, when the streams must be analysed.
bool takeStreamInfoFromHeader(AVFormatContext& context);
