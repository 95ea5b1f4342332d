#include "subtitle/MatroskaFrameCompression.h"

#include <zlib.h>

namespace {

constexpr size_t kMaximumFrameSize = 16 << 20;

std::optional<std::string> inflated(std::string_view frame)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    std::string out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(frame.data()));
    stream.avail_in = uInt(frame.size());
    int status = Z_OK;
    while (status == Z_OK && out.size() < kMaximumFrameSize) {
        const size_t done = out.size();
        out.resize(done + 64 * 1024);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        stream.avail_out = uInt(out.size() - done);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(out.size() - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::string> MatroskaFrameCompression::restore(std::string_view frame) const
{
    switch (kind) {
    case Kind::none:
        return std::string(frame);
    case Kind::zlib:
        return inflated(frame);
    case Kind::headerStripping:
        return strippedHeader + std::string(frame);
    case Kind::unreadable:
        break;
    }
    return std::nullopt;
}
