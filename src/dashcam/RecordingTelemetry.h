#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One stream's entries of the camera's AVI index, in index order. Offsets are relative to
// position 4104 of the file (the `movi` list type).
struct TelemetryIndexEntries {
    std::vector<std::string> fourCC;
    std::vector<int32_t> flags;
    std::vector<int32_t> offsets;
    std::vector<int32_t> sizes;

    void clear();
    bool empty() const { return fourCC.empty(); }
};

// The side streams of one recording, as read from its bytes before the movie opens.
// Element i of mData03stNmeaDataArr is the GPS sentence of second i (empty when that
// second's bytes were not text); the G-sensor series hold one sample per `04st` chunk.
struct RecordingTelemetry {
    enum class Source {
        None,  // the file could not be read
        Index, // the index region at the end of the file listed front-camera video
        Walk,  // otherwise: the chunks of the `movi` list, walked from the start
    };

    Source source = Source::None;

    TelemetryIndexEntries mIdx00dc;
    TelemetryIndexEntries mIdx03st;
    TelemetryIndexEntries mIdx04st;

    // Filled by the walk: front-camera chunks, and where the GPS and G-sensor chunks are
    // (offsets relative to 4104, as in the index).
    std::vector<std::string> mData00dcFourCCArr;
    std::vector<uint32_t> mData00dcDataSizeArr;
    std::vector<int64_t> mWalk03stOffsetArr;
    std::vector<int64_t> mWalk04stOffsetArr;
    // What the walk passed over to get past damaged chunk headers.
    int64_t mWalkSkippedBytes = 0;
    int mWalkSkippedPlaces = 0;

    std::vector<std::string> mData03stFourCCArr;
    std::vector<int32_t> mData03stFrameNumArr;
    std::vector<int32_t> mData03stDataSizeArr;
    std::vector<std::string> mData03stNmeaDataArr;

    std::vector<std::string> mData04stFourCCArr;
    std::vector<float> mData04stGSensorXArr;
    std::vector<float> mData04stGSensorYArr;
    std::vector<float> mData04stGSensorZArr;

    // Whole seconds of front-camera video (chunks / 30); 0 when unknown.
    float mFrameWithTotalTime = 0;

    void clear();
};

class ByteSource;

// Reads the telemetry of the recording at `path`: the index when it lists front-camera
// video, else a walk of the chunks. Reads only the byte ranges it needs; never throws.
// A file that cannot be read gives Source::None and empty arrays.
RecordingTelemetry readRecordingTelemetry(const std::string& path);
RecordingTelemetry readRecordingTelemetry(const ByteSource& bytes);
