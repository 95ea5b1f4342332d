// Feeds arbitrary text to the SMI subtitle parser.

#include "SubtitleParserFuzz.h"
#include "subtitle/MSubtitleParser_SMI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzSubtitleParser<MSubtitleParser_SMI>(data, size, "fuzz.smi");
}
