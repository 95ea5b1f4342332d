// Feeds arbitrary bytes to the subtitle text decoder in a few encodings: the byte-order mark,
// the strict decode, the guess and the cleaning pass.

#include "subtitle/SubtitleEncoding.h"
#include "subtitle/SubtitleTextDecoder.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int encodings[] = {SubtitleEncoding::kUTF8, SubtitleEncoding::kUTF16, SubtitleEncoding::kDOSKorean, 2561, 1282};
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    SubtitleTextDecoder::decode(bytes, encodings[data[0] % std::size(encodings)]);
    return 0;
}
