// Feeds arbitrary text to the TXT subtitle parser.

#include "SubtitleParserFuzz.h"
#include "subtitle/MSubtitleParser_TXT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzSubtitleParser<MSubtitleParser_TXT>(data, size, "fuzz.srt");
}
