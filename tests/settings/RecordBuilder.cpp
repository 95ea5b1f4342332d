/*
 * Produces settings records with known contents for the tests. The constructor fills the buffer
 * with a pattern and a name, set() overwrites single fields, and sealed() comes last because its
 * CRC covers the bytes before it.
 */
#include "RecordBuilder.h"

#include "settings/SettingsRecord.h"

#include <stdexcept>

RecordBuilder::RecordBuilder(qsizetype size) : mBytes(size, '\0')
{
    for (qsizetype i = 0; i < size; ++i)
        mBytes[i] = static_cast<char>((i * 7 + 3) & 0xff);
    name("DASH ZR7.5C");
}

RecordBuilder& RecordBuilder::name(const QByteArray& bytes)
{
    // Cut or zero-padded to 32 bytes, so a shorter name leaves nothing of the previous one.
    QByteArray padded = bytes.left(32);
    padded.append(QByteArray(32 - padded.size(), '\0'));
    mBytes.replace(0, 32, padded);
    return *this;
}

RecordBuilder& RecordBuilder::set(const char* key, int32_t value)
{
    const auto offset = SettingsRecord::offsetOf(QString::fromLatin1(key));
    if (!offset)
        throw std::invalid_argument(key);
    // Stored lowest byte first: 300 becomes 2c 01 00 00.
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        mBytes[*offset + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
    return *this;
}

RecordBuilder& RecordBuilder::sealed()
{
    const uint32_t crc = referenceCrc(mBytes, 8188);
    for (int i = 0; i < 4; ++i)
        mBytes[8188 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
    return *this;
}

int32_t RecordBuilder::intAt(const QByteArray& bytes, qsizetype offset)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return static_cast<int32_t>(bits);
}

int32_t RecordBuilder::field(const QByteArray& bytes, const char* key)
{
    return intAt(bytes, *SettingsRecord::offsetOf(QString::fromLatin1(key)));
}

uint32_t RecordBuilder::referenceCrc(const QByteArray& bytes, qsizetype length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < length; ++i) {
        crc ^= static_cast<uint8_t>(bytes[i]);
        // The subtraction makes a mask of all ones when the lowest bit is set and zero otherwise,
        // so the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
