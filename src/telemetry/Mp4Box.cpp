/*
 * Walks the boxes of an ISO media file by reading their headers only; payloads are loaded
 * separately and up to a limit. A box is accepted only if it fits inside the range being walked,
 * so children cannot reach past their parent or the end of the file.
 */
#include "telemetry/Mp4Box.h"

#include "dashcam/ByteSource.h"
#include "telemetry/ByteOrder.h"

#include <algorithm>
#include <array>

std::optional<Mp4Box> Mp4BoxList::find(std::string_view type) const
{
    for (const Mp4Box& box : boxes) {
        if (box.type == type)
            return box;
    }
    return std::nullopt;
}

namespace {
// A box at 100 with a 32-bit size of 24 has its payload at 108 and ends at 124. A size of 1 means
// that a 64-bit size follows, which moves the payload to 116.
std::optional<Mp4Box> boxAt(const ByteSource& bytes, int64_t pos, int64_t end)
{
    std::array<char, 16> header {};
    if (end - pos < 8 || !bytes.read(pos, header.data(), 8))
        return std::nullopt;
    Mp4Box box;
    box.type.assign(header.data() + 4, 4);
    box.start = pos;
    box.payload = pos + 8;
    uint64_t size = ByteOrder::be32(header.data());
    if (size == 1) {
        if (end - pos < 16 || !bytes.read(pos + 8, header.data() + 8, 8))
            return std::nullopt;
        size = ByteOrder::be64(header.data() + 8);
        box.payload = pos + 16;
    } else if (size == 0) {
        size = static_cast<uint64_t>(end - pos); // the last box reaches to the end
    }
    // A size smaller than the header would stop the walk from moving forward. Comparing unsigned
    // values before the cast also rejects 64-bit sizes too large for int64_t.
    if (size < static_cast<uint64_t>(box.payload - pos) || size > static_cast<uint64_t>(end - pos))
        return std::nullopt;
    box.end = pos + static_cast<int64_t>(size);
    return box;
}
} // namespace

// `cutShort` reports a header that could not be read or accepted, including fewer than 8 stray
// bytes at the end; stopping at `limit` does not set it.
Mp4BoxList mp4Boxes(const ByteSource& bytes, int64_t begin, int64_t end, size_t limit)
{
    Mp4BoxList list;
    end = std::min(end, bytes.length());
    int64_t pos = begin;
    while (pos < end && list.boxes.size() < limit) {
        const std::optional<Mp4Box> box = boxAt(bytes, pos, end);
        if (!box) {
            list.cutShort = true;
            break;
        }
        list.boxes.push_back(*box);
        pos = box->end;
    }
    return list;
}

Mp4BoxList mp4Children(const ByteSource& bytes, const Mp4Box& parent, size_t limit)
{
    return mp4Boxes(bytes, parent.payload, parent.end, limit);
}

// Takes the first match at each level and does not go back to try a later one. An empty path gives
// the parent itself.
std::optional<Mp4Box> mp4Find(const ByteSource& bytes, const Mp4Box& parent, const std::vector<std::string_view>& path)
{
    std::optional<Mp4Box> box = parent;
    for (const std::string_view type : path) {
        box = mp4Children(bytes, *box).find(type);
        if (!box)
            return std::nullopt;
    }
    return box;
}

// A payload longer than `limit` is returned truncated and without notice, so callers must check
// the length they need.
std::optional<std::string> mp4Payload(const ByteSource& bytes, const Mp4Box& box, int64_t limit)
{
    const int64_t size = std::min(box.payloadSize(), limit);
    std::string payload(static_cast<size_t>(size), '\0');
    if (!bytes.read(box.payload, payload.data(), size))
        return std::nullopt;
    return payload;
}
