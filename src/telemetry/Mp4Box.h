#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ByteSource;

// One box of an ISO base media (MP4, MOV) file: where it starts and how far it reaches.
struct Mp4Box {
    std::string type;
    int64_t start = 0;
    int64_t payload = 0; // after the header (and its 64-bit size, when it has one)
    int64_t end = 0;

    int64_t payloadSize() const { return end - payload; }
};

// The boxes laid one after another in [begin, end). Reading stops at a header that is not
// there or claims more than the range holds; `cutShort` then tells so. At most `limit` boxes
// are listed, so that a range of tiny boxes cannot take forever.
struct Mp4BoxList {
    std::vector<Mp4Box> boxes;
    bool cutShort = false;

    std::optional<Mp4Box> find(std::string_view type) const;
};

Mp4BoxList mp4Boxes(const ByteSource& bytes, int64_t begin, int64_t end, size_t limit = 4096);
// The children of a container box.
Mp4BoxList mp4Children(const ByteSource& bytes, const Mp4Box& parent, size_t limit = 4096);
// The box at the end of a path of container types ("moov", "trak", ...), from the top level.
std::optional<Mp4Box> mp4Find(const ByteSource& bytes, const Mp4Box& parent, const std::vector<std::string_view>& path);
// A box's payload, or its first `limit` bytes when it is larger; none when it cannot be read.
std::optional<std::string> mp4Payload(const ByteSource& bytes, const Mp4Box& box, int64_t limit);
