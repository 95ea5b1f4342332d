/*
 * Gets picture size and sample shape out of raw H.264 bytes. findInAnnexB locates the first
 * sequence parameter set and hands its payload to read, which drops the escape bytes and walks the
 * fields in stream order through one BitReader. Most fields have variable length, so even unwanted
 * ones must be parsed to reach the next. Damage is not tested at each field: the reader raises a
 * flag that read checks before it computes any size.
 */
#include "movie/H264SequenceHeader.h"

#include <array>
#include <utility>
#include <vector>

namespace {

constexpr int kSequenceParameterSet = 7;
constexpr unsigned kExtendedSampleAspect = 255;

// The sample aspect ratios a code names.
constexpr std::array<std::pair<int, int>, 17> kSampleAspects{{
    {0, 1}, {1, 1}, {12, 11}, {10, 11}, {16, 11}, {40, 33}, {24, 11}, {20, 11}, {32, 11},
    {80, 33}, {18, 11}, {15, 11}, {64, 33}, {160, 99}, {4, 3}, {3, 2}, {2, 1},
}};

// Reads bits MSB first; past the end it sets `overrun` and yields zeros.
class BitReader {
public:
    explicit BitReader(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)) {}

    unsigned bits(int count)
    {
        unsigned value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 1) | bit();
        return value;
    }

    unsigned bit()
    {
        if (_position >= _bytes.size() * 8) {
            overrun = true;
            return 0;
        }
        const unsigned value = (_bytes[_position / 8] >> (7 - _position % 8)) & 1;
        ++_position;
        return value;
    }

    // Exp-Golomb codes; more than 31 leading zeros is damage.
    unsigned ue()
    {
        int zeros = 0;
        while (bit() == 0 && !overrun) {
            if (++zeros > 31) {
                overrun = true;
                return 0;
            }
        }
        // After n zeros and a 1, the value is 2^n - 1 plus the next n bits: 00101 has two zeros,
        // then 01, giving 3 + 1 = 4.
        return (1u << zeros) - 1 + bits(zeros);
    }

    int se()
    {
        const unsigned code = ue();
        // Codes alternate in sign: 1, 2, 3, 4 stand for 1, -1, 2, -2.
        return code % 2 ? static_cast<int>((code + 1) / 2) : -static_cast<int>(code / 2);
    }

    bool overrun = false;

private:
    std::vector<uint8_t> _bytes;
    size_t _position = 0;
};

// Drops the 0x03 the encoder put after every two zero bytes.
std::vector<uint8_t> withoutEmulationPrevention(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(size);
    int zeros = 0;
    for (size_t i = 0; i < size; ++i) {
        // The count restarts after a dropped byte, so of 00 00 03 03 only the first 03 goes.
        if (zeros >= 2 && data[i] == 3) {
            zeros = 0;
            continue;
        }
        zeros = data[i] == 0 ? zeros + 1 : 0;
        bytes.push_back(data[i]);
    }
    return bytes;
}

bool hasChromaFormat(unsigned profile)
{
    // Only these profiles carry the chroma, bit depth and scaling fields; for the rest, reading
    // them would shift everything after.
    switch (profile) {
    case 100: case 110: case 122: case 244: case 44: case 83: case 86: case 118: case 128: case 138: case 139: case 134: case 135:
        return true;
    default:
        return false;
    }
}

void skipScalingList(BitReader& reader, int size)
{
    int last = 8;
    int next = 8;
    // Each code is a difference from the last value. A result of zero ends the coded part early: a
    // first difference of -8 gives 0, and no more bits belong to this list.
    for (int i = 0; i < size && next != 0; ++i) {
        next = (last + reader.se() + 256) % 256;
        last = next == 0 ? last : next;
    }
}

void skipPictureOrder(BitReader& reader)
{
    const unsigned type = reader.ue();
    if (type == 0) {
        reader.ue();
        return;
    }
    // Type 2 has no further fields.
    if (type != 1)
        return;
    reader.bit();
    reader.se();
    reader.se();
    const unsigned cycle = reader.ue();
    // A damaged count can be huge; the overrun test ends the loop once the data runs out.
    for (unsigned i = 0; i < cycle && !reader.overrun; ++i)
        reader.se();
}

void readSampleAspect(BitReader& reader, H264SequenceHeader& header)
{
    if (!reader.bit())
        return;
    const unsigned code = reader.bits(8);
    if (code == kExtendedSampleAspect) {
        header.sampleAspectNum = static_cast<int>(reader.bits(16));
        header.sampleAspectDen = static_cast<int>(reader.bits(16));
    } else if (code < kSampleAspects.size()) {
        // Codes beyond the table leave the header's 0:1, meaning unstated.
        header.sampleAspectNum = kSampleAspects[code].first;
        header.sampleAspectDen = kSampleAspects[code].second;
    }
}

} // namespace

std::optional<H264SequenceHeader> H264SequenceHeader::read(const uint8_t* payload, size_t size)
{
    BitReader reader(withoutEmulationPrevention(payload, size));
    const unsigned profile = reader.bits(8);
    reader.bits(16); // constraint flags, level
    reader.ue();     // set id
    unsigned chromaFormat = 1;
    bool separatePlanes = false;
    if (hasChromaFormat(profile)) {
        chromaFormat = reader.ue();
        if (chromaFormat == 3)
            separatePlanes = reader.bit();
        reader.ue(); // luma and chroma bit depths
        reader.ue();
        reader.bit();
        if (reader.bit()) {
            // Six 4x4 lists come first, then the 8x8 ones: two, or six for 4:4:4. Each has its own
            // presence bit.
            for (int i = 0; i < (chromaFormat == 3 ? 12 : 8); ++i)
                if (reader.bit())
                    skipScalingList(reader, i < 6 ? 16 : 64);
        }
    }
    reader.ue(); // frame number length
    skipPictureOrder(reader);
    reader.ue(); // reference frames
    reader.bit();
    const unsigned widthInBlocks = reader.ue() + 1;
    // A unit is one row of 16-pixel blocks when the stream has frames only, otherwise two rows,
    // hence the factor 2 - framesOnly below.
    const unsigned heightInUnits = reader.ue() + 1;
    const unsigned framesOnly = reader.bit();
    if (!framesOnly)
        reader.bit();
    reader.bit(); // direct 8x8 inference
    unsigned crop[4] = {0, 0, 0, 0}; // left, right, top, bottom
    if (reader.bit())
        for (unsigned& edge : crop)
            edge = reader.ue();
    H264SequenceHeader header;
    if (reader.bit())
        readSampleAspect(reader, header);
    // One check covers all the reads above, since an overrun yields zeros instead of stopping. The
    // block limits keep the products below small.
    if (reader.overrun || chromaFormat > 3 || widthInBlocks > 1024 || heightInUnits > 1024)
        return std::nullopt;
    const bool monochrome = chromaFormat == 0 || separatePlanes;
    const unsigned cropX = monochrome || chromaFormat == 3 ? 1 : 2;
    // Crop counts are in chroma sample steps, doubled vertically for field coding. With 4:2:0
    // frames, 68 units and a bottom crop of 4 give 1088 - 2 * 4 = 1080.
    const unsigned cropY = (monochrome || chromaFormat != 1 ? 1 : 2) * (2 - framesOnly);
    header.width = static_cast<int>(widthInBlocks * 16) - static_cast<int>(cropX * (crop[0] + crop[1]));
    header.height = static_cast<int>(heightInUnits * 16 * (2 - framesOnly)) - static_cast<int>(cropY * (crop[2] + crop[3]));
    header.croppedLeft = crop[0] != 0;
    if (header.width <= 0 || header.height <= 0)
        return std::nullopt;
    return header;
}

std::optional<H264SequenceHeader> H264SequenceHeader::findInAnnexB(const uint8_t* data, size_t size)
{
    // A unit starts after 00 00 01 and ends at the next start code or the end of the stretch.
    for (size_t i = 0; i + 3 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1)
            continue;
        const size_t start = i + 3;
        if ((data[start] & 0x1f) != kSequenceParameterSet)
            continue;
        size_t end = start + 1;
        // Three zero bytes also end the unit, which covers the four-byte start code.
        while (end + 2 < size && !(data[end] == 0 && data[end + 1] == 0 && data[end + 2] <= 1))
            ++end;
        if (end + 2 >= size)
            end = size;
        return read(data + start + 1, end - start - 1);
    }
    return std::nullopt;
}
