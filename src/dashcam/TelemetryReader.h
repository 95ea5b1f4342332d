#pragma once

#include "dashcam/RecordingTelemetry.h"

#include <cstdint>
#include <vector>

class ByteSource;

// The readers of the camera's side streams. Each reads only the byte ranges it needs from
// `bytes` and fills its part of `telemetry`; none throws. A read that would leave the file
// ends that reader; what it collected before stays.
class TelemetryReader {
public:
    TelemetryReader(const ByteSource& bytes, RecordingTelemetry& telemetry);

    // Scans the index region at the end of the file. True when it listed front-camera video.
    bool getIdxData();
    // Walks the chunks of the `movi` list from its start. True unless the file is unreadable.
    bool getNotIdxData();
    // Read the `03st` / `04st` chunks at the given offsets (relative to 4104), in order.
    void getGPSData(const std::vector<int64_t>& offsets);
    void getGSensorData(const std::vector<int64_t>& offsets);
    // Whole seconds of front-camera video from the index, respectively from the walk.
    void setFrameWithTotalTime();
    void setFrameWithNotIdxTotalTime();

private:
    const ByteSource& mBytes;
    RecordingTelemetry& mTelemetry;
};
