#pragma once

#include <cstdint>

// Random access to the bytes of a recording, so that readers fetch only the ranges they need.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // False when the bytes could not be opened at all.
    virtual bool isOpen() const = 0;
    virtual int64_t length() const = 0;
    // Copies `count` bytes starting at `pos` into `out`. False, with nothing promised about
    // `out`, when any of them lies outside the bytes or cannot be read.
    virtual bool read(int64_t pos, void* out, int64_t count) const = 0;
};
