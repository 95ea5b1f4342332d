// Writes arbitrary bytes to a Matroska file and reads its subtitle tracks to the end, the
// loading thread included.

#include "subtitle/MSubtitleParser_MKV.h"
#include "subtitle/SubtitleLoadingRegistry.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/fuzz-matroska-" + std::to_string(getpid()) + ".mks";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    Error error;
    MSubtitleParser_MKV(path).parseWithOptions({}, error);
    SubtitleLoadingRegistry::shared().waitAll();
    return 0;
}
