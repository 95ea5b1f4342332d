#pragma once

// The engine's diagnostic lines carry no behaviour; they go to the sink the program sets,
// and nowhere without one, so a normal run stays quiet.
using MovieLogSink = void (*)(const char* line);
void setMovieLogSink(MovieLogSink sink);

void movieLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A step on the way from an open request to the first picture, stamped with the monotonic
// clock in milliseconds, so that the open sequence can be profiled from the trace.
void logOpenStep(const char* step);
