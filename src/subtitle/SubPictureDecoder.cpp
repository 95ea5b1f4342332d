/*
 * Gathers the packets of a unit until the size in its first two bytes is reached, then decodes it
 * in two stages. The control sequences are read first into one Control, which gives times, palette
 * slots, contrast, area and the start of each field's pixel data; the run-length codes are then
 * expanded row by row into a grey and an alpha plane. Broken control data or an unusable area
 * gives no picture, while pixel data that ends early keeps the rows decoded so far. Bytes kept
 * between calls live only in the decoder's _unit, and an empty _unit means that the next packet
 * starts a unit.
 */
#include "subtitle/SubPictureDecoder.h"

#include "subtitle/VobSubIndex.h"

namespace {

// Bounds the walk through the sequence links, which could otherwise form a loop and never end.
constexpr int kMaximumControlSequences = 256;
constexpr int64_t kTicksPerDateUnit = 1024;

// The caller must have checked that at + 1 is inside bytes. The casts keep bytes of 0x80 and above
// from being sign-extended.
uint16_t be16(std::string_view bytes, size_t at)
{
    return uint16_t(static_cast<uint8_t>(bytes[at]) << 8 | static_cast<uint8_t>(bytes[at + 1]));
}

// Four 2-bit colour slots packed as nibbles, slot 3 first.
std::array<uint8_t, 4> nibbles(std::string_view bytes, size_t at)
{
    const uint8_t hi = static_cast<uint8_t>(bytes[at]);
    const uint8_t lo = static_cast<uint8_t>(bytes[at + 1]);
    return {uint8_t(lo & 0x0F), uint8_t(lo >> 4), uint8_t(hi & 0x0F), uint8_t(hi >> 4)};
}

// What the sequences have set so far; a later command overwrites an earlier one. The area starts
// empty (x2 = -1 gives width 0), so a unit that never sets it is refused by decodeUnit, as is one
// without field offsets.
struct Control {
    std::optional<int64_t> start;
    std::optional<int64_t> end;
    std::array<uint8_t, 4> paletteIndex{3, 2, 1, 0};
    std::array<uint8_t, 4> contrast{0, 15, 15, 15};
    int x1 = 0, x2 = -1, y1 = 0, y2 = -1;
    std::optional<size_t> fieldOffset[2];
};

// The control sequences from the offset in the unit's header; false when one is malformed.
bool readControl(std::string_view unit, int64_t time, Control& control)
{
    size_t sequence = be16(unit, 2);
    for (int count = 0; count < kMaximumControlSequences; ++count) {
        if (sequence + 4 > unit.size())
            return false;
        // Dates are relative to the unit's time: a date of 2 is 2048 ticks, about 23 ms.
        const int64_t date = int64_t(be16(unit, sequence)) * kTicksPerDateUnit;
        const size_t next = be16(unit, sequence + 2);
        size_t p = sequence + 4;
        bool ended = false;
        while (!ended) {
            if (p >= unit.size())
                return false;
            const uint8_t command = static_cast<uint8_t>(unit[p++]);
            // p never exceeds the unit's size here, so the subtraction cannot wrap.
            const auto need = [&](size_t n) { return n <= unit.size() - p; };
            switch (command) {
            case 0x00:
            case 0x01:
                control.start = time + date;
                break;
            case 0x02:
                control.end = time + date;
                break;
            case 0x03:
            case 0x04:
                if (!need(2))
                    return false;
                (command == 0x03 ? control.paletteIndex : control.contrast) = nibbles(unit, p);
                p += 2;
                break;
            case 0x05: {
                if (!need(6))
                    return false;
                const auto byte = [&](size_t i) { return int(static_cast<uint8_t>(unit[p + i])); };
                // Two 12-bit numbers share three bytes: 00 02 CF gives x1 = 0 and x2 = 0x2CF =
                // 719, both inclusive, so the width is 720.
                control.x1 = byte(0) << 4 | byte(1) >> 4;
                control.x2 = (byte(1) & 0x0F) << 8 | byte(2);
                control.y1 = byte(3) << 4 | byte(4) >> 4;
                control.y2 = (byte(4) & 0x0F) << 8 | byte(5);
                p += 6;
                break;
            }
            case 0x06:
                if (!need(4))
                    return false;
                control.fieldOffset[0] = be16(unit, p);
                control.fieldOffset[1] = be16(unit, p + 2);
                p += 4;
                break;
            case 0x07:
                // The length is counted from its own first byte, so it is read without moving p
                // and then skipped as a whole.
                if (!need(2) || !need(be16(unit, p)))
                    return false;
                p += be16(unit, p);
                break;
            case 0xFF:
                ended = true;
                break;
            default:
                return false;
            }
        }
        // The last sequence links to itself.
        if (next == sequence)
            return true;
        sequence = next;
    }
    return true;
}

// 4-bit reads of one field's run-length data, never past the unit.
class NibbleReader {
public:
    NibbleReader(std::string_view data, size_t offset) : _data(data), _nibble(offset * 2) {}
    std::optional<uint32_t> next()
    {
        // An offset beyond the unit needs no check elsewhere: the first read simply finds nothing.
        if (_nibble / 2 >= _data.size())
            return std::nullopt;
        const uint8_t byte = static_cast<uint8_t>(_data[_nibble / 2]);
        const uint32_t value = _nibble % 2 == 0 ? byte >> 4 : byte & 0x0F;
        ++_nibble;
        return value;
    }
    void alignToByte() { _nibble += _nibble % 2; }

private:
    std::string_view _data;
    size_t _nibble;
};

// One run: length (0 for the rest of the line) and colour slot.
std::optional<uint32_t> runCode(NibbleReader& reader)
{
    uint32_t code = 0;
    // 1 to 4 nibbles: a code below 4, 0x10, 0x40 needs one more.
    for (const uint32_t below : {4u, 0x10u, 0x40u, 0u}) {
        // Small codes carry leading zero nibbles that tell their size. Nibbles 1, 6 stop at 0x16:
        // length 5, slot 2. Nibbles 0, 0, 0, 2 take all four and give length 0, slot 2.
        const auto nibble = reader.next();
        if (!nibble)
            return std::nullopt;
        code = code << 4 | *nibble;
        if (code >= below)
            break;
    }
    return code;
}

// Both sources hold luma in bits 16 to 23. A palette index comes from a nibble, so it stays within
// the 16 entries.
uint8_t greyOf(const SubPictureColors& colors, const Control& control, int slot)
{
    if (colors.customColors)
        return uint8_t(VobSubIndex::yuvOfRGB(colors.colors[size_t(slot)]) >> 16);
    return uint8_t(colors.palette[control.paletteIndex[size_t(slot)]] >> 16);
}

bool decodePixels(std::string_view unit, const Control& control, const SubPictureColors& colors, SubPicture& picture)
{
    // The picture is interlaced: even rows come from the first field and odd rows from the second,
    // and each reader keeps its place between its rows.
    NibbleReader fields[2] = {{unit, *control.fieldOffset[0]}, {unit, *control.fieldOffset[1]}};
    const size_t w = size_t(picture.width);
    for (size_t row = 0; row < size_t(picture.height); ++row) {
        NibbleReader& reader = fields[row % 2];
        size_t x = 0;
        while (x < w) {
            const auto code = runCode(reader);
            if (!code)
                return false;
            const uint32_t slot = *code & 3;
            size_t length = *code >> 2;
            // Cutting an overlong run at the row's end also keeps the fills below inside the
            // planes.
            if (length == 0 || length > w - x)
                length = w - x;
            const uint8_t contrast = control.contrast[slot];
            const uint8_t grey = contrast ? greyOf(colors, control, int(slot)) : 0;
            // Spreads 0 to 15 over 0 to 255, as 15 * 17 = 255.
            const uint8_t alpha = uint8_t(contrast * 17);
            std::fill_n(picture.grey.begin() + std::ptrdiff_t(row * w + x), length, grey);
            std::fill_n(picture.alpha.begin() + std::ptrdiff_t(row * w + x), length, alpha);
            x += length;
        }
        // Each row's codes start on a whole byte, so a leftover half byte is padding.
        reader.alignToByte();
    }
    return true;
}

} // namespace

std::optional<SubPicture> SubPictureDecoder::decodeUnit(std::string_view unit, int64_t time, const SubPictureColors& colors)
{
    // The size and the control offset take four bytes, which readControl reads unchecked.
    if (unit.size() < 4)
        return std::nullopt;
    Control control;
    if (!readControl(unit, time, control))
        return std::nullopt;
    SubPicture picture;
    picture.start = control.start.value_or(time);
    picture.end = control.end.value_or(picture.start + kDefaultDuration);
    const int width = control.x2 - control.x1 + 1;
    const int height = control.y2 - control.y1 + 1;
    // Coordinates reach 4095, so the side limit is what bounds the planes allocated below.
    if (width <= 0 || height <= 0 || width > kMaximumSide || height > kMaximumSide || !control.fieldOffset[0]
        || !control.fieldOffset[1])
        return std::nullopt;
    picture.x = control.x1;
    picture.y = control.y1;
    picture.width = width;
    picture.height = height;
    picture.grey.assign(size_t(width) * size_t(height), 0);
    picture.alpha.assign(size_t(width) * size_t(height), 0);
    // Damaged pixel data leaves the rest of the picture transparent.
    decodePixels(unit, control, colors, picture);
    return picture;
}

std::optional<SubPicture> SubPictureDecoder::feed(std::string_view packet, int64_t time)
{
    if (_unit.empty()) {
        if (packet.size() < 2)
            return std::nullopt;
        // The size counts these two bytes too, so the whole packet is appended. The time of the
        // first packet holds for the unit.
        _unitSize = be16(packet, 0);
        _unitTime = time;
    }
    _unit.append(packet);
    if (_unit.size() < _unitSize)
        return std::nullopt;
    // Bytes after the unit are cut off here and dropped by the reset, which follows a failed
    // decode as well, so that one bad unit does not hold up the next.
    auto picture = decodeUnit(std::string_view(_unit).substr(0, _unitSize), _unitTime, _colors);
    reset();
    return picture;
}

void SubPictureDecoder::reset()
{
    _unit.clear();
    _unitSize = 0;
    _unitTime = 0;
}
