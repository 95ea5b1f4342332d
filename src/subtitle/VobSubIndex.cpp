/*
 * Turns the index text, and separately the binary ".ifo", into slots, sizes and colours. Each text
 * line is read through a cursor that consumes what it recognises, so the keywords are tried one
 * after another on the same cursor. The order of the lines matters: an "id:" line selects the slot
 * that later timestamps go to, and a "delay:" line shifts only the timestamps after it.
 * pictureColors then settles which colours stand when some are absent.
 */
#include "subtitle/VobSubIndex.h"

#include "subtitle/SubtitleTextScan.h"

#include <algorithm>
#include <cctype>

namespace Scan = SubtitleTextScan;

namespace {

constexpr int64_t kTicksPerMillisecond = 90;

// A cursor over one line's value; every read checks what is left.
class LineReader {
public:
    explicit LineReader(std::string_view text) : _text(text) {}

    void skipBlanks()
    {
        while (!_text.empty() && (_text.front() == ' ' || _text.front() == '\t'))
            _text.remove_prefix(1);
    }
    // A mismatch consumes nothing but leading blanks, which is why parse can probe the next
    // keyword with the same reader.
    bool take(std::string_view literal)
    {
        skipBlanks();
        if (!Scan::startsWithIgnoringCase(_text, literal))
            return false;
        _text.remove_prefix(literal.size());
        return true;
    }
    bool peek(char c) const { return !_text.empty() && _text.front() == c; }
    // Exactly count decimal digits (count 0: one or more, at most 9).
    std::optional<int64_t> digits(size_t count = 0)
    {
        // With a fixed count further digits stay unread: "123" read with count 2 gives 12 and
        // leaves "3", so clockTime then fails on the missing colon.
        size_t n = 0;
        while (n < _text.size() && n < (count ? count : 9) && std::isdigit(static_cast<unsigned char>(_text[n])))
            ++n;
        if (n == 0 || (count && n != count))
            return std::nullopt;
        int64_t value = 0;
        for (size_t i = 0; i < n; ++i)
            value = value * 10 + (_text[i] - '0');
        _text.remove_prefix(n);
        return value;
    }
    std::optional<uint64_t> hex(size_t maximum)
    {
        skipBlanks();
        size_t n = 0;
        uint64_t value = 0;
        // Stops at the first other character or after maximum digits. Callers ask for at most 16,
        // which just fills the 64 bits.
        while (n < _text.size() && n < maximum && std::isxdigit(static_cast<unsigned char>(_text[n]))) {
            const char c = char(std::tolower(static_cast<unsigned char>(_text[n])));
            value = value * 16 + uint64_t(c <= '9' ? c - '0' : c - 'a' + 10);
            ++n;
        }
        if (n == 0)
            return std::nullopt;
        _text.remove_prefix(n);
        return value;
    }
    std::string_view letters()
    {
        skipBlanks();
        size_t n = 0;
        while (n < _text.size() && std::isalpha(static_cast<unsigned char>(_text[n])))
            ++n;
        const std::string_view run = _text.substr(0, n);
        _text.remove_prefix(n);
        return run;
    }
    std::string_view rest() const { return _text; }

private:
    std::string_view _text;
};

// "hh:mm:ss:mmm" in milliseconds.
std::optional<int64_t> clockTime(LineReader& line)
{
    line.skipBlanks();
    const auto h = line.digits(2);
    if (!h || !line.take(":"))
        return std::nullopt;
    const auto m = line.digits(2);
    if (!m || !line.take(":"))
        return std::nullopt;
    const auto s = line.digits(2);
    if (!s || !line.take(":"))
        return std::nullopt;
    const auto ms = line.digits(3);
    if (!ms)
        return std::nullopt;
    // "00:01:02:345" gives (0 + 60 + 2) * 1000 + 345 = 62,345. The fields are checked for their
    // digit count only, not their range.
    return ((*h * 3600 + *m * 60 + *s) * 1000) + *ms;
}

// "A<separator>B"; false when either number is missing.
bool numberPair(LineReader& line, std::string_view separator, int& a, int& b)
{
    line.skipBlanks();
    const auto first = line.digits();
    // The comma expression skips the blanks behind the separator before reading the second number.
    // Both outputs stay untouched unless both numbers are there.
    const auto second = first && line.take(separator) ? (line.skipBlanks(), line.digits()) : std::nullopt;
    if (!second)
        return false;
    // The cast cannot overflow, since digits reads at most nine of them and 999,999,999 fits an
    // int.
    a = int(*first);
    b = int(*second);
    return true;
}

uint8_t clampByte(double value)
{
    return uint8_t(std::clamp(int(value), 0, 255));
}

} // namespace

// The sums can leave the byte range, so each is truncated and clamped before packing. For 0xFF0000
// they are about 38.1, 282.7 and 106.5, which become 38, 255 and 106, packed as 0x26FF6A.
uint32_t VobSubIndex::yuvOfRGB(uint32_t rgb)
{
    const double r = (rgb >> 16) & 0xFF;
    const double g = (rgb >> 8) & 0xFF;
    const double b = rgb & 0xFF;
    const uint8_t y = clampByte(0.1494 * r + 0.6061 * g + 0.2445 * b);
    const uint8_t u = clampByte(0.6066 * r - 0.4322 * g - 0.1744 * b + 128);
    const uint8_t v = clampByte(-0.08435 * r - 0.3422 * g + 0.4266 * b + 128);
    return uint32_t(y) << 16 | uint32_t(u) << 8 | v;
}

VobSubIndex VobSubIndex::parse(std::string_view text)
{
    VobSubIndex index;
    // Null until an "id:" line names a usable slot; timestamps read while it is null are still
    // checked but not stored.
    Slot* current = nullptr;
    for (std::string_view raw : Scan::splitLines(text)) {
        if (raw.empty() || raw.front() == '\0' || raw.front() == '\t' || raw.front() == '\r' || raw.front() == '#')
            continue;
        LineReader line(raw);
        // Stays true for a line that no branch recognises, which is thus passed over; only a known
        // keyword with a bad value ends the loop.
        bool ok = true;
        if (line.take("id:")) {
            const std::string_view language = line.letters();
            // The comma is optional, so its result is ignored; the index number after it is not.
            line.take(",");
            const auto number = line.take("index:") ? (line.skipBlanks(), line.digits()) : std::nullopt;
            ok = number.has_value();
            // A slot outside the stream numbers has nowhere to go: its entries are dropped.
            current = ok && *number < kSlotCount ? &index.slots[size_t(*number)] : nullptr;
            if (current) {
                current->used = true;
                current->language = std::string(language);
            }
        } else if (line.take("timestamp:")) {
            const auto time = clockTime(line);
            const bool hasPosition = time && line.take(",") && line.take("filepos:");
            const auto position = hasPosition ? line.hex(16) : std::nullopt;
            ok = position.has_value();
            if (ok && current) {
                // The delay is the one known at this point. With a delay of -2,000 ms a timestamp
                // of one second comes to -1,000 and is stored as -1. The entry is kept all the
                // same, so that its file position still claims packets in VobSubReader, which then
                // drops them.
                const int64_t ms = *time + index.delay;
                current->entries.push_back({ms < 0 ? -1 : ms * kTicksPerMillisecond, *position});
            }
        } else if (line.take("delay:")) {
            line.skipBlanks();
            // The sign has to be taken here because clockTime reads digits only. A later "delay:"
            // line replaces the value and does not add to it.
            const bool negative = line.take("-");
            line.take("+");
            const auto time = clockTime(line);
            ok = time.has_value();
            if (ok)
                index.delay = negative ? -*time : *time;
        } else if (line.take("palette:")) {
            for (size_t i = 0; ok && i < index.palette.size(); ++i) {
                // Only the colours after the first need a comma before them.
                const auto rgb = (i == 0 || line.take(",")) ? line.hex(6) : std::nullopt;
                ok = rgb.has_value();
                if (ok)
                    index.palette[i] = yuvOfRGB(uint32_t(*rgb));
            }
            // Covers the list as a whole: with fewer than 16 colours it is false, although the
            // first ones are already stored.
            index.hasPalette = ok;
        } else if (line.take("size:")) {
            ok = numberPair(line, "x", index.width, index.height);
        } else if (line.take("org:")) {
            ok = numberPair(line, ",", index.originX, index.originY);
        } else if (Scan::startsWithIgnoringCase(raw, "custom colors:")) {
            // Gets the raw line, not what the cursor has left, because its columns count from the
            // start of the line.
            ok = index.readCustomColors(raw);
        } else if (line.take("forced subs:")) {
            line.skipBlanks();
            index.forcedSubs = Scan::startsWithIgnoringCase(line.rest(), "on");
            ok = index.forcedSubs || Scan::startsWithIgnoringCase(line.rest(), "off");
        }
        if (!ok)
            break;
    }
    return index;
}

// "custom colors: ON, tridx: 0000, colors: 000000, ffffff, 000000, 000000" in its fixed
// columns; the colours count only when the line holds all four.
bool VobSubIndex::readCustomColors(std::string_view line)
{
    constexpr size_t kSwitchColumn = 15;
    constexpr size_t kColorsColumn = 40;
    // The minimum keeps substr from throwing on a short line; the empty rest then matches no
    // switch value and the result is false, which ends the parsing.
    const std::string_view onOff = line.substr(std::min(line.size(), kSwitchColumn));
    const bool on = Scan::startsWithIgnoringCase(onOff, "ON") || onOff.substr(0, 1) == "1";
    if (!on && !Scan::startsWithIgnoringCase(onOff, "OFF") && onOff.substr(0, 1) != "0")
        return false;
    customColors = false;
    // The colours column fits a line with "ON"; "OFF" would move the colours one column on, but
    // such a line returns here.
    if (!on || line.size() <= kColorsColumn)
        return true;
    LineReader reader(line.substr(kColorsColumn));
    std::array<uint32_t, 4> read{};
    for (size_t i = 0; i < read.size(); ++i) {
        const auto rgb = (i == 0 || reader.take(",")) ? reader.hex(6) : std::nullopt;
        // An incomplete list is no error: parsing goes on with custom colours off, and the local
        // array keeps the member's colours from being half overwritten.
        if (!rgb)
            return true;
        read[i] = uint32_t(*rgb);
    }
    colors = read;
    customColors = true;
    return true;
}

namespace {

// The caller must have checked that four bytes exist at the offset.
uint32_t bigEndian32(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

} // namespace

SubPictureColors VobSubIndex::pictureColors() const
{
    // Readable colours for an index with neither palette nor custom colours: clear
    // background, white text, black outline.
    static constexpr std::array<uint32_t, 4> kFallbackColors = {0x000000, 0xFFFFFF, 0x000000, 0x808080};
    SubPictureColors result;
    result.palette = palette;
    // Without a palette the flag is set even if the index has no custom colours, so that the
    // fallback set is handed on as custom. The index's own four colours win whenever it has them.
    result.customColors = customColors || !hasPalette;
    result.colors = customColors ? colors : kFallbackColors;
    return result;
}

bool VobSubIndex::readIfo(std::string_view bytes)
{
    constexpr size_t kSectorSize = 2048;
    constexpr size_t kVideoAttributes = 0x200;
    constexpr size_t kProgramChainTableSector = 0xCC;
    constexpr size_t kColorTable = 0xA4;
    if (bytes.substr(0, 12) != "DVDVIDEO-VTS" || bytes.size() < kVideoAttributes + 2)
        return false;
    const uint8_t attributes0 = static_cast<uint8_t>(bytes[kVideoAttributes]);
    const uint8_t attributes1 = static_cast<uint8_t>(bytes[kVideoAttributes + 1]);
    const bool pal = (attributes0 & 0x30) != 0;
    height = pal ? 576 : 480;
    // Bits 2 and 3 select the width. Value 3 also halves the height, so 576 becomes 288 and 480
    // becomes 240.
    switch ((attributes1 & 0x0C) >> 2) {
    case 0:
        width = 720;
        break;
    case 1:
        width = 704;
        break;
    case 2:
        width = 352;
        break;
    default:
        width = 352;
        height /= 2;
        break;
    }
    // From here on a short file still returns true: the frame size is already set, and only the
    // palette is left as it was.
    if (bytes.size() < kProgramChainTableSector + 4)
        return true;
    // The table's place is stored in sectors, so 3 means byte 6,144. The product is formed in 64
    // bits because a large sector number would overflow 32.
    const uint64_t table = uint64_t(bigEndian32(bytes, kProgramChainTableSector)) * kSectorSize;
    if (table + 16 > bytes.size())
        return true;
    // This offset counts from the start of the table, not of the file.
    const uint64_t chain = table + bigEndian32(bytes, size_t(table) + 12);
    if (chain + kColorTable + 16 * 4 > bytes.size())
        return true;
    for (size_t i = 0; i < palette.size(); ++i) {
        const size_t at = size_t(chain) + kColorTable + 4 * i;
        // The first byte of each four-byte entry is skipped and the other three are packed in
        // stored order, without the conversion that palette lines of the index text go through.
        palette[i] = uint32_t(static_cast<uint8_t>(bytes[at + 1])) << 16 | uint32_t(static_cast<uint8_t>(bytes[at + 2])) << 8
                   | static_cast<uint8_t>(bytes[at + 3]);
    }
    hasPalette = true;
    return true;
}
