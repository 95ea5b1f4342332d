/*
 * Turns a stored Matroska frame back into its original bytes, stopping at the caller's limit. Zlib
 * frames are inflated in steps of at most 64 KiB, so the output of a small frame never grows past
 * the limit.
 */
#include "subtitle/MatroskaFrameCompression.h"

#include <zlib.h>

#include <algorithm>

namespace {

std::optional<std::string> inflated(std::string_view frame, size_t limit)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    std::string out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(frame.data()));
    stream.avail_in = uInt(frame.size());
    int status = Z_OK;
    while (status == Z_OK && out.size() < limit) {
        const size_t done = out.size();
        out.resize(std::min(done + 64 * 1024, limit));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        stream.avail_out = uInt(out.size() - done);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(out.size() - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    // Reaching the limit counts as success even before the stream's end: with a limit of 100, a
    // 300-byte frame gives its first 100 bytes. Input that runs out or breaks below the limit
    // gives none.
    if (status != Z_STREAM_END && out.size() < limit)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::string> MatroskaFrameCompression::restore(std::string_view frame, size_t limit) const
{
    switch (kind) {
    case Kind::none:
        return std::string(frame.substr(0, limit));
    case Kind::zlib:
        return inflated(frame, limit);
    case Kind::headerStripping:
        return (strippedHeader + std::string(frame.substr(0, limit))).substr(0, limit);
    case Kind::unreadable:
        break;
    }
    return std::nullopt;
}
