#pragma once

#include "dashcam/RecordingTelemetry.h"

#include <cstdint>
#include <optional>
#include <string>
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
    // Walks the chunks of the `movi` list from its start, past damaged chunk headers (counted
    // in the telemetry) and pad bytes. True unless the file is unreadable.
    bool getNotIdxData();
    // Read the `03st` / `04st` chunks at the given offsets (relative to 4104), in order.
    void getGPSData(const std::vector<int64_t>& offsets);
    void getGSensorData(const std::vector<int64_t>& offsets);
    // Whole seconds of front-camera video from the index, respectively from the walk.
    void setFrameWithTotalTime();
    void setFrameWithNotIdxTotalTime();

private:
    struct WalkChunk {
        std::string id;
        uint32_t size = 0;
    };

    std::string idAt(int64_t pos) const;
    // The chunk at pos when the walk knows its identifier and it ends by `end`.
    std::optional<WalkChunk> chunkAt(int64_t pos, int64_t end) const;
    bool chunkOrEndAt(int64_t pos, int64_t end) const;
    // After the chunk at pos, or after its pad byte when one follows an odd size.
    int64_t nextChunkPosition(int64_t pos, const WalkChunk& chunk, int64_t end) const;
    // The first position from `from` on where a sound chunk starts; -1 when there is none.
    int64_t findChunk(int64_t from, int64_t end) const;

    const ByteSource& mBytes;
    RecordingTelemetry& mTelemetry;
};
