#pragma once

#include <cstddef>

// What one subtitle track keeps at most. Real subtitles stay far below; a damaged or crafted
// file must not take the player's memory or time.
namespace SubtitleLimits {
// Overlapping cues are joined into the text of one item only while it is shorter than this:
// more lines than this could never be shown at once.
inline constexpr size_t kJoinedText = 1024;
// Text bytes over all items of a track, with one more for each item visited while building.
inline constexpr size_t kTrackText = 16 << 20;
inline constexpr size_t kTrackItems = 100000;
// The text of one stored frame (a Matroska block, after decompression).
inline constexpr size_t kFrameText = 64 << 10;
} // namespace SubtitleLimits
