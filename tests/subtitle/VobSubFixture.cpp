/*
 * Builds the bytes of a VobSub set from plain pixel arrays. unit() codes the even and the odd rows
 * of a picture separately, then appends control sequences whose offsets depend on the coded sizes.
 * programStream() cuts the units into packets and notes where each picture starts; index() prints
 * those positions, so it needs the same picture list and has to run second. storedRar() wraps
 * finished files in an archive and uses none of the rest.
 */
#include "VobSubFixture.h"

#include <zlib.h>

#include <cstdio>

namespace {

class NibbleWriter {
public:
    void put(uint32_t value, int nibbles)
    {
        for (int i = nibbles - 1; i >= 0; --i)
            putNibble(uint8_t((value >> (4 * i)) & 0x0F));
    }
    void align()
    {
        if (_half)
            putNibble(0);
    }
    std::string bytes() const { return _bytes; }

private:
    void putNibble(uint8_t nibble)
    {
        if (!_half)
            _bytes.push_back(char(nibble << 4));
        else
            _bytes.back() = char(uint8_t(_bytes.back()) | nibble);
        _half = !_half;
    }
    std::string _bytes;
    bool _half = false;
};

// Run-length codes every second row from parity on, so 0 gives the top field and 1 the bottom one.
// A code is the run times four plus the colour.
std::string field(const VobSubFixture::Picture& p, int parity)
{
    NibbleWriter out;
    for (int row = parity; row < p.height; row += 2) {
        int x = 0;
        while (x < p.width) {
            const uint8_t colour = p.pixels[size_t(row * p.width + x)];
            int run = 1;
            while (x + run < p.width && p.pixels[size_t(row * p.width + x + run)] == colour)
                ++run;
            // Count zero means the rest of the row, used here just where a run to the edge exceeds
            // 255. Other long runs are split: 320 pixels become 255 and 65.
            if (x + run == p.width && run > 255) {
                out.put(colour, 4);  // to the end of the line
            } else {
                run = std::min(run, 255);
                const uint32_t code = uint32_t(run) << 2 | colour;
                // Leading zeros tell a reader the code's length, so the size follows the run: 3
                // fits one nibble (at most 0xF), 15 two (0x3F), 63 three (0xFF).
                out.put(code, run < 4 ? 1 : run < 16 ? 2 : run < 64 ? 3 : 4);
            }
            x += run;
        }
        out.align();
    }
    return out.bytes();
}

void be16(std::string& out, size_t value)
{
    out.push_back(char((value >> 8) & 0xFF));
    out.push_back(char(value & 0xFF));
}

void le(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// The explicit length keeps the zero bytes in the string; the packet behind a pack header
// therefore starts 14 bytes after it.
std::string packHeader()
{
    return std::string("\x00\x00\x01\xBA\x44\x00\x04\x00\x04\x01\x01\x89\xC3\xF8", 14);
}

// The first packet of a unit carries its time; the ones after it carry none.
std::string pesPacket(int slot, int64_t pts, bool first, std::string_view payload)
{
    std::string header;
    header.push_back(char(0x81));
    if (first) {
        header.push_back(char(0x80));
        header.push_back(char(5));
        const int64_t t = pts;
        // The 33-bit time is split into 3, 15 and 15 bits with a set marker bit after each part:
        // 90000 becomes 21 00 05 BF 21.
        header.push_back(char(0x21 | ((t >> 29) & 0x0E)));
        header.push_back(char((t >> 22) & 0xFF));
        header.push_back(char(((t >> 14) & 0xFE) | 1));
        header.push_back(char((t >> 7) & 0xFF));
        header.push_back(char(((t << 1) & 0xFE) | 1));
    } else {
        header.push_back(char(0));
        header.push_back(char(0));
    }
    std::string packet("\x00\x00\x01\xBD", 4);
    // The length counts what follows it, hence the extra one for the slot byte added below.
    be16(packet, header.size() + 1 + payload.size());
    packet += header;
    packet.push_back(char(0x20 + slot));
    packet += payload;
    return packet;
}

} // namespace

std::string VobSubFixture::unit(const Picture& p)
{
    const std::string top = field(p, 0);
    const std::string bottom = field(p, 1);
    // Offsets count from the unit's start, where two 16-bit values, total size and control offset,
    // take the first 4 bytes.
    const size_t control = 4 + top.size() + bottom.size();
    std::string first;
    first += "\x01";                                   // start display
    first += std::string("\x03\x01\x23", 3);           // colour slots 3..0 → palette 0,1,2,3
    first += std::string("\x04\xFF\xF0", 3);           // contrast: slot 0 clear
    // Edges are inclusive and take 12 bits each, two to three bytes: x 0 with width 720 ends at
    // 719 and gives 00 02 CF.
    const int x2 = p.x + p.width - 1;
    const int y2 = p.y + p.height - 1;
    first += char(0x05);
    first += char(p.x >> 4);
    first += char(((p.x & 0x0F) << 4) | (x2 >> 8));
    first += char(x2 & 0xFF);
    first += char(p.y >> 4);
    first += char(((p.y & 0x0F) << 4) | (y2 >> 8));
    first += char(y2 & 0xFF);
    first += char(0x06);
    be16(first, 4);
    be16(first, 4 + top.size());
    first += char(0xFF);
    const size_t second = control + 4 + first.size();
    std::string sequences;
    be16(sequences, 0);
    // A sequence that links to itself is the last one, so without a stop the first links to its
    // own start.
    be16(sequences, p.stopAfter ? second : control);
    sequences += first;
    if (p.stopAfter) {
        // Delays count steps of 1024/90000 s, rounded down: 1.5 s gives 131 steps, which read back
        // as about 1.49 s.
        be16(sequences, size_t(*p.stopAfter * 90000 / 1024));
        be16(sequences, second);
        sequences += std::string("\x02\xFF", 2);
    }
    std::string out;
    be16(out, control + sequences.size());
    be16(out, control);
    return out + top + bottom + sequences;
}

std::string VobSubFixture::programStream(const std::vector<Picture>& pictures, std::vector<uint64_t>& positions)
{
    std::string out;
    positions.clear();
    for (const Picture& p : pictures) {
        positions.push_back(out.size());
        const std::string data = unit(p);
        for (size_t at = 0; at < data.size(); at += p.packetSize) {
            out += packHeader();
            out += pesPacket(p.slot, int64_t(p.time * 90000), at == 0, std::string_view(data).substr(at, p.packetSize));
        }
    }
    return out;
}

std::string VobSubFixture::index(const std::vector<Picture>& pictures, const std::vector<uint64_t>& positions,
                                 const std::string& extraLines)
{
    std::string out = "# VobSub index file, v7 (do not modify this line!)\n" + extraLines
                    + "org: 0, 0\n"
                      "palette: 000000, ffffff, 808080, 404040, 000000, 000000, 000000, 000000, "
                      "000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000\n"
                      "custom colors: OFF, tridx: 0000, colors: 000000, 000000, 000000, 000000\n"
                      "langidx: 0\n";
    for (int slot = 0; slot < 32; ++slot) {
        bool any = false;
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i].slot != slot)
                continue;
            if (!any)
                out += "id: " + std::string(slot == 0 ? "en" : "de") + ", index: " + std::to_string(slot) + "\n";
            any = true;
            const long ms = long(pictures[i].time * 1000 + 0.5);
            char line[96];
            std::snprintf(line, sizeof line, "timestamp: %02ld:%02ld:%02ld:%03ld, filepos: %09llx\n", ms / 3600000, ms / 60000 % 60,
                          ms / 1000 % 60, ms % 1000, static_cast<unsigned long long>(positions[i]));
            out += line;
        }
    }
    return out;
}

VobSubFixture::Picture VobSubFixture::bar(double time, int width, int height, int first, int last)
{
    Picture p{time, 0, 400, width, height, {}, 1.5};
    p.pixels.assign(size_t(width * height), 0);
    // Every fourth row takes slot 2, so the top field alternates two visible colours while the
    // bottom one shows slot 1 throughout.
    for (int row = 0; row < height; ++row)
        for (int x = first; x <= last; ++x)
            p.pixels[size_t(row * width + x)] = uint8_t(row % 4 == 0 ? 2 : 1);
    return p;
}

std::string VobSubFixture::storedRar(const std::vector<std::pair<std::string, std::string>>& members)
{
    // The checksum covers the header after its own two bytes, while the size counts them too, so
    // the body must be complete first.
    const auto block = [](uint8_t type, uint16_t flags, const std::string& body) {
        std::string header;
        header.push_back(char(type));
        le(header, flags, 2);
        le(header, 2 + 1 + 2 + 2 + body.size(), 2);
        header += body;
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(header.data()), uInt(header.size())));
        std::string out;
        le(out, crc & 0xFFFF, 2);
        return out + header;
    };
    std::string out("Rar!\x1A\x07\x00", 7);
    out += block(0x73, 0, std::string(6, '\0'));
    for (const auto& [name, data] : members) {
        std::string body;
        le(body, data.size(), 4);  // packed size
        le(body, data.size(), 4);  // unpacked size
        body.push_back(char(3));   // made on Unix
        le(body, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()))), 4);
        le(body, 0x5A210000, 4);   // a DOS date
        body.push_back(char(20));  // version needed
        body.push_back(char(0x30));  // stored
        le(body, name.size(), 2);
        le(body, 0x81A4, 4);
        body += name;
        // The member's bytes follow the header outside its checksum and size; the packed size in
        // the body tells a reader how far to skip.
        out += block(0x74, 0x8000, body) + data;
    }
    out += block(0x7B, 0x4000, "");
    return out;
}
