/*
 * Assembles integers from raw bytes by shifting, so the result does not depend on the host's byte
 * order, and builds the floating-point readers on those integers. Nothing here checks bounds: the
 * caller must hold all the bytes that are read.
 */
#pragma once

#include <cstdint>
#include <cstring>

// Numbers at a place in a buffer: big-endian as ISO boxes store them, little-endian as most
// cameras write their own records.
namespace ByteOrder {

// `bytes` is at most 8. The bytes 00 00 01 02 give 258; the unsigned cast keeps a byte of 0x80 or
// more from sign-extending over the others.
inline uint64_t big(const char* p, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | static_cast<unsigned char>(p[i]);
    return value;
}

inline uint64_t little(const char* p, int bytes)
{
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(p[i]);
    return value;
}

inline uint32_t be32(const char* p) { return static_cast<uint32_t>(big(p, 4)); }
inline uint64_t be64(const char* p) { return big(p, 8); }
inline int16_t be16s(const char* p) { return static_cast<int16_t>(big(p, 2)); }
inline uint32_t le32(const char* p) { return static_cast<uint32_t>(little(p, 4)); }
inline int32_t le32s(const char* p) { return static_cast<int32_t>(little(p, 4)); }
inline uint16_t le16(const char* p) { return static_cast<uint16_t>(little(p, 2)); }

inline float leFloat(const char* p)
{
    const uint32_t bits = le32(p);
    float value;
    // Copying the bits reinterprets them as a float without breaking the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline double leDouble(const char* p)
{
    const uint64_t bits = little(p, 8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace ByteOrder
