#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a Matroska track stores its frames: as written, compressed with zlib (the writers'
// default for picture subtitles) or with a header common to every frame stripped.
struct MatroskaFrameCompression {
    enum class Kind { none, zlib, headerStripping, unreadable };

    Kind kind = Kind::none;
    std::string strippedHeader;

    // The frame as written, its first limit bytes at most; none when it cannot be restored
    // (damaged or encrypted).
    std::optional<std::string> restore(std::string_view frame, size_t limit) const;
};
