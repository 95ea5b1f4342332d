/*
 * Checks that bytes are well-formed UTF-8, one sequence at a time: the lead byte sets the length,
 * and the bytes after it are tested against that. A sequence cut off at the end is refused, while
 * empty input is valid.
 */
#include "dashcam/Utf8.h"

namespace {
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    // 80 to BF cannot start a sequence, C0 and C1 could only start overlong forms, and F5 upwards
    // would pass U+10FFFF.
    return 0;
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The second byte of some sequences has a narrower range than a plain continuation byte.
bool secondByteAllowed(unsigned char lead, unsigned char second)
{
    // E0 and F0 shut out overlong forms, ED the surrogates (ED A0 80 would be U+D800), and F4
    // anything above U+10FFFF.
    if (lead == 0xE0)
        return second >= 0xA0;
    if (lead == 0xED)
        return second <= 0x9F;
    if (lead == 0xF0)
        return second >= 0x90;
    if (lead == 0xF4)
        return second <= 0x8F;
    return true;
}
} // namespace

bool isValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int length = sequenceLength(lead);
        if (length == 0 || i + length > bytes.size())
            return false;
        for (int k = 1; k < length; ++k) {
            if (!isContinuation(static_cast<unsigned char>(bytes[i + k])))
                return false;
        }
        if (length > 1 && !secondByteAllowed(lead, static_cast<unsigned char>(bytes[i + 1])))
            return false;
        i += length;
    }
    return true;
}
