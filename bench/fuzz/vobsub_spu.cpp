// Feeds arbitrary bytes to the sub-picture decoder, as one unit and as packets of a stream,
// and crops what it decodes as the display does.

#include "subtitle/SubPictureDecoder.h"
#include "subtitle/SubtitleBitmap.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SubPictureColors colors;
    colors.customColors = size % 2 == 1;
    if (const auto picture = SubPictureDecoder::decodeUnit(bytes, 0, colors))
        SubtitleBitmap::fromSubPicture(*picture);
    SubPictureDecoder decoder(colors);
    for (size_t at = 0; at < size; at += 61) {
        if (const auto picture = decoder.feed(bytes.substr(at, 61), int64_t(at)))
            SubtitleBitmap::fromSubPicture(*picture);
    }
    return 0;
}
