#pragma once

#include "telemetry/Mp4Box.h"

#include <string>
#include <vector>

class ByteSource;

// The samples of one track, from its sample table: where each lies, how large it is and when
// it plays.
struct TrackSample {
    int64_t offset = 0;
    int64_t size = 0;
    double seconds = 0;
};

struct SampleTable {
    std::string format; // the first sample description's type ("camm", "avc1", ...)
    std::vector<TrackSample> samples;
    bool damaged = false; // the tables disagree or are cut short; `samples` holds what agrees
};

// Reads the sample table of a `trak` box: stsd, stsz, stsc, stco or co64 (64-bit offsets of
// large files) and stts, with the media's time scale.
SampleTable readSampleTable(const ByteSource& bytes, const Mp4Box& trak);
