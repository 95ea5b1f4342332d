/*
 * Serves byte ranges from a view of memory that it does not copy. read delivers the full count or
 * returns false with `out` untouched.
 */
#pragma once

#include "dashcam/ByteSource.h"

#include <cstring>
#include <string_view>

// Bytes already in memory (fuzzing, tests). The bytes must outlive the object.
class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(std::string_view bytes) : mBytes(bytes) {}

    bool isOpen() const override { return true; }
    int64_t length() const override { return static_cast<int64_t>(mBytes.size()); }
    bool read(int64_t pos, void* out, int64_t count) const override
    {
        // Comparing count with the bytes left after pos avoids the sum pos + count, which could
        // overflow.
        if (pos < 0 || count < 0 || pos > length() || count > length() - pos)
            return false;
        // An empty view may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (count > 0)
            std::memcpy(out, mBytes.data() + pos, static_cast<size_t>(count));
        return true;
    }

private:
    std::string_view mBytes;
};
