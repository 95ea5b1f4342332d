/*
 * Walks a program stream from one start code to the next without ever searching for one. Each
 * branch must therefore leave the position exactly on the following start code; where it cannot,
 * the walk ends and the packets found so far are returned. The last time stamp is carried along
 * across all slots. Packet data are views into the stream, which must outlive them.
 */
#include "subtitle/VobSubPacketSplitter.h"

namespace {

constexpr uint8_t kPack = 0xBA;
constexpr uint8_t kEnd = 0xB9;
constexpr uint8_t kPrivateStream1 = 0xBD;
constexpr uint8_t kFirstStreamWithLength = 0xBB;

class Bytes {
public:
    explicit Bytes(std::string_view bytes) : _bytes(bytes) {}
    // Written as a subtraction so that a large count cannot wrap around. A count of 0 asks whether
    // the position is still within the stream or just at its end.
    bool has(size_t at, size_t count) const { return at <= _bytes.size() && count <= _bytes.size() - at; }
    uint8_t at(size_t i) const { return static_cast<uint8_t>(_bytes[i]); }
    uint16_t be16(size_t i) const { return uint16_t(at(i) << 8 | at(i + 1)); }
    std::string_view span(size_t from, size_t to) const { return _bytes.substr(from, to - from); }

private:
    std::string_view _bytes;
};

int64_t timeStamp(const Bytes& b, size_t at)
{
    // Gathers 33 bits from five bytes as 3 + 8 + 7 + 8 + 7, dropping the marker bits between them.
    // The bytes 21 00 05 BF 21 give 65,536 + 24,448 + 16 = 90,000, one second.
    return int64_t(b.at(at) & 0x0E) << 29 | int64_t(b.at(at + 1)) << 22 | int64_t(b.at(at + 2) >> 1) << 15
         | int64_t(b.at(at + 3)) << 7 | int64_t(b.at(at + 4) >> 1);
}

// A private-stream-1 packet from its length field; false when malformed.
bool readPrivatePacket(const Bytes& b, size_t start, size_t& pos, int64_t& time, std::vector<VobSubPacket>& packets)
{
    if (!b.has(pos, 2))
        return false;
    const size_t end = pos + 2 + b.be16(pos);
    const size_t header = pos + 2;
    if (!b.has(header, end - header) || !b.has(header, 3))
        return false;
    // Only the MPEG-2 header form: its first byte is 10xxxxxx.
    if ((b.at(header) & 0xC0) != 0x80)
        return false;
    const uint8_t flags = b.at(header + 1);
    const size_t headerLength = b.at(header + 2);
    const size_t payload = header + 3 + headerLength;
    if (payload >= end)
        return false;
    // Runs before the sub-stream is looked at, so a packet that is not a sub-picture also updates
    // the time later ones inherit.
    if ((flags & 0x80) && headerLength >= 5)
        time = timeStamp(b, header + 3);
    const uint8_t subStream = b.at(payload);
    // Accepts 0x20 to 0x3F; the low five bits are the slot, 0 to 31, so 0x23 is slot 3.
    if ((subStream & 0xE0) == 0x20)
        packets.push_back({subStream & 0x1F, time, start, b.span(payload + 1, end)});
    pos = end;
    return true;
}

bool skipPack(const Bytes& b, size_t& pos)
{
    if (!b.has(pos, 1))
        return false;
    if ((b.at(pos) & 0xC0) == 0x40) {
        if (!b.has(pos, 10))
            return false;
        // The low three bits of the tenth byte count the stuffing bytes that follow, up to 7.
        pos += 10 + (b.at(pos + 9) & 0x07);
        return b.has(pos, 0);
    }
    if ((b.at(pos) & 0xF0) == 0x20) {
        pos += 8;
        return b.has(pos, 0);
    }
    return false;
}

} // namespace

std::vector<VobSubPacket> splitVobSubPackets(std::string_view stream)
{
    const Bytes b(stream);
    std::vector<VobSubPacket> packets;
    int64_t time = 0;
    size_t pos = 0;
    while (b.has(pos, 4)) {
        if (b.at(pos) != 0 || b.at(pos + 1) != 0 || b.at(pos + 2) != 1)
            break;
        const size_t start = pos;
        const uint8_t code = b.at(pos + 3);
        pos += 4;
        bool ok = false;
        if (code == kPack) {
            ok = skipPack(b, pos);
        } else if (code == kPrivateStream1) {
            ok = readPrivatePacket(b, start, pos, time, packets);
        } else if (code >= kFirstStreamWithLength && b.has(pos, 2)) {
            pos += 2 + b.be16(pos);
            ok = b.has(pos, 0);
        }
        if (!ok || code == kEnd)
            break;
    }
    return packets;
}
