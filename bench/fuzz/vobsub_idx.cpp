// Feeds arbitrary text to the VobSub index reader, then as an ".ifo".

#include "subtitle/VobSubIndex.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    VobSubIndex index = VobSubIndex::parse(text);
    index.readIfo(text);
    return 0;
}
