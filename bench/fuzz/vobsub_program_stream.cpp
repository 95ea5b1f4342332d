// Feeds arbitrary bytes to the program-stream splitter and places the packets as the reader
// does, against a small index.

#include "subtitle/VobSubReader.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const VobSubReader reader = VobSubReader::read("size: 720x576\nid: en, index: 0\n"
                                                   "timestamp: 00:00:01:000, filepos: 000000000\n"
                                                   "timestamp: 00:00:02:000, filepos: 000000100\n",
                                                   std::nullopt, bytes);
    for (int slot = 0; slot < VobSubIndex::kSlotCount; ++slot) {
        for (const VobSubReader::Entry& entry : reader.entries(slot))
            if (entry.data && entry.data->size() > size)
                __builtin_trap();
    }
    return 0;
}
