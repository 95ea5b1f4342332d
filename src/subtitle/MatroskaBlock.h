#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The head of a Matroska Block read from its own bytes: the track, the time relative to the
// cluster and the first frame. Lace sizes are checked against the block, so a damaged one
// gives no block rather than frames from outside it.
struct MatroskaBlock {
    uint64_t trackNumber = 0;
    int16_t relativeTime = 0;
    std::string_view firstFrame;

    static std::optional<MatroskaBlock> parse(std::string_view bytes);
    // The track number from the first bytes of a block (up to 8 are enough).
    static std::optional<uint64_t> trackNumberOf(std::string_view head);
};
