// Feeds arbitrary bytes to the telemetry readers: once as a whole file, and once spread over
// the camera's layout (movie list at 4096, index region at the end) so that both the index
// and the chunks it points to come from the input.

#include "dashcam/ByteSource.h"
#include "dashcam/MemoryByteSource.h"
#include "dashcam/RecordingTelemetry.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {
constexpr int64_t kMoviList = 4096;
constexpr int64_t kIndexEntriesSpan = 1048568;

// Zeros, then `movi` at 4096, zeros, then `index` where the index entries start.
class LayoutSource : public ByteSource {
public:
    LayoutSource(std::string_view movi, std::string_view index, int64_t gap)
        : mMovi(movi), mIndex(index), mIndexStart(kMoviList + static_cast<int64_t>(movi.size()) + gap)
    {
    }
    bool isOpen() const override { return true; }
    int64_t length() const override { return mIndexStart + kIndexEntriesSpan; }
    bool read(int64_t pos, void* out, int64_t count) const override
    {
        if (pos < 0 || count < 0 || pos > length() || count > length() - pos)
            return false;
        auto* target = static_cast<char*>(out);
        std::memset(target, 0, static_cast<size_t>(count));
        copyPart(mMovi, kMoviList, pos, count, target);
        copyPart(mIndex, mIndexStart, pos, count, target);
        return true;
    }

private:
    static void copyPart(std::string_view part, int64_t start, int64_t pos, int64_t count, char* target)
    {
        const int64_t from = std::max(pos, start);
        const int64_t to = std::min(pos + count, start + static_cast<int64_t>(part.size()));
        if (from < to)
            std::memcpy(target + (from - pos), part.data() + (from - start), static_cast<size_t>(to - from));
    }

    std::string_view mMovi;
    std::string_view mIndex;
    int64_t mIndexStart;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("dashview.telemetry=false"));
        return true;
    }();
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readRecordingTelemetry(MemoryByteSource(bytes));
    if (size < 3)
        return 0;
    const size_t split = std::min<size_t>(size - 2, (static_cast<size_t>(data[0]) << 8 | data[1]));
    const std::string_view rest = bytes.substr(2);
    const int64_t gap = (data[0] & 0x80) ? 1 : 0;
    readRecordingTelemetry(LayoutSource(rest.substr(0, split), rest.substr(split), gap));
    return 0;
}
