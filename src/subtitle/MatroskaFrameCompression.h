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

    // The frame as written; none when it cannot be restored (damaged, encrypted, or larger
    // than any subtitle frame).
    std::optional<std::string> restore(std::string_view frame) const;
};
