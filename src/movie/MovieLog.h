#pragma once

// The engine's diagnostic lines carry no behaviour; they go to the sink the program sets,
// and nowhere without one, so a normal run stays quiet.
using MovieLogSink = void (*)(const char* line);
void setMovieLogSink(MovieLogSink sink);

void movieLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
