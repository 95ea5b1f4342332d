// Feeds arbitrary text to the SSA subtitle parser.

#include "SubtitleParserFuzz.h"
#include "subtitle/MSubtitleParser_SSA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzSubtitleParser<MSubtitleParser_SSA>(data, size, "fuzz.ssa");
}
