#pragma once

#include "movie/FormatContextPtr.h"
#include "movie/MTrack.h"

#include <cstdint>
#include <memory>
#include <vector>

// What the probe learnt about a file; consumed (moved) by the movie created from it.
struct MovieInfo {
    FormatContextPtr formatContext;
    std::vector<std::unique_ptr<MTrack>> videoTracks;
    std::vector<std::unique_ptr<MTrack>> audioTracks;
    bool hasAC3Codec = false;
    bool hasDTSCodec = false;
    float startTime = 0;  // whole seconds
    float duration = 0;   // whole seconds
    int64_t fileSize = 0; // 0 when unknown
    int32_t bitRate = 0;
    float fps = 0;        // of the first video track with a rate
};
