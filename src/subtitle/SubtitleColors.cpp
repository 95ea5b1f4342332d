/*
 * Reads colour values of two subtitle families into red, green and blue. SAMI values go through a
 * hash test, then the name table, then bare hexadecimal digits, with red first; SSA values have
 * their digits collected and then picked apart by how many there are, with red last. Neither
 * reader reports failure: unreadable input ends in a default colour, or in one that is only partly
 * filled.
 */
#include "subtitle/SubtitleColors.h"

#include "subtitle/SubtitleTextScan.h"

#include <array>

namespace {

// One row of the name table; the name is matched as a part of the value, not as the whole of it.
struct NamedColor {
    const char* name;
    SubtitleColor color;
};

// In the order the lookup tries them: the first name found anywhere in a value wins.
const NamedColor kNamedColors[] = {
    {"AliceBlue", {240, 248, 255}},
    {"AntiqueWhite", {250, 235, 215}},
    {"Aqua", {0, 255, 255}},
    {"Aquamarine", {127, 255, 212}},
    {"Azure", {240, 255, 255}},
    {"Beige", {245, 245, 220}},
    {"Bisque", {255, 228, 196}},
    {"Black", {0, 0, 0}},
    {"BlanchedAlmond", {255, 235, 205}},
    {"Blue", {0, 0, 255}},
    {"BlueViolet", {138, 43, 226}},
    {"Brown", {165, 42, 42}},
    {"BurlyWood", {222, 184, 135}},
    {"CadetBlue", {95, 158, 160}},
    {"Chartreuse", {127, 255, 0}},
    {"Chocolate", {210, 105, 30}},
    {"Coral", {255, 127, 80}},
    {"CornflowerBlue", {100, 149, 237}},
    {"Cornsilk", {255, 248, 220}},
    {"Crimson", {220, 20, 60}},
    {"Cyan", {0, 255, 255}},
    {"DarkBlue", {0, 0, 139}},
    {"DarkCyan", {0, 139, 139}},
    {"DarkGoldenRod", {184, 134, 11}},
    {"DarkGray", {169, 169, 169}},
    {"DarkGrey", {169, 169, 169}},
    {"DarkGreen", {0, 100, 0}},
    {"DarkKhaki", {189, 183, 107}},
    {"DarkMagenta", {139, 0, 139}},
    {"DarkOliveGreen", {85, 107, 47}},
    {"Darkorange", {255, 140, 0}},
    {"DarkOrchid", {153, 50, 204}},
    {"DarkRed", {139, 0, 0}},
    {"DarkSalmon", {233, 150, 122}},
    {"DarkSeaGreen", {143, 188, 143}},
    {"DarkSlateBlue", {72, 61, 139}},
    {"DarkSlateGray", {47, 79, 79}},
    {"DarkSlateGrey", {47, 79, 79}},
    {"DarkTurquoise", {0, 206, 209}},
    {"DarkViolet", {148, 0, 211}},
    {"DeepPink", {255, 20, 147}},
    {"DeepSkyBlue", {0, 191, 255}},
    {"DimGray", {105, 105, 105}},
    {"DimGrey", {105, 105, 105}},
    {"DodgerBlue", {30, 144, 255}},
    {"FireBrick", {178, 34, 34}},
    {"FloralWhite", {255, 250, 240}},
    {"ForestGreen", {34, 139, 34}},
    {"Fuchsia", {255, 0, 255}},
    {"Gainsboro", {220, 220, 220}},
    {"GhostWhite", {248, 248, 255}},
    {"Gold", {255, 215, 0}},
    {"GoldenRod", {218, 165, 32}},
    {"Gray", {128, 128, 128}},
    {"Grey", {128, 128, 128}},
    {"Green", {0, 128, 0}},
    {"GreenYellow", {173, 255, 47}},
    {"HoneyDew", {240, 255, 240}},
    {"HotPink", {255, 105, 180}},
    {"IndianRed", {205, 92, 92}},
    {"Indigo", {75, 0, 130}},
    {"Ivory", {255, 255, 240}},
    {"Khaki", {240, 230, 140}},
    {"Lavender", {230, 230, 250}},
    {"LavenderBlush", {255, 240, 245}},
    {"LawnGreen", {124, 252, 0}},
    {"LemonChiffon", {255, 250, 205}},
    {"LightBlue", {173, 216, 230}},
    {"LightCoral", {240, 128, 128}},
    {"LightCyan", {224, 255, 255}},
    {"LightGoldenRodYellow", {250, 250, 210}},
    {"LightGray", {211, 211, 211}},
    {"LightGrey", {211, 211, 211}},
    {"LightGreen", {144, 238, 144}},
    {"LightPink", {255, 182, 193}},
    {"LightSalmon", {255, 160, 122}},
    {"LightSeaGreen", {32, 178, 170}},
    {"LightSkyBlue", {135, 206, 250}},
    {"LightSlateGray", {119, 136, 153}},
    {"LightSlateGrey", {119, 136, 153}},
    {"LightSteelBlue", {176, 196, 222}},
    {"LightYellow", {255, 255, 224}},
    {"Lime", {0, 255, 0}},
    {"LimeGreen", {50, 205, 50}},
    {"Linen", {250, 240, 230}},
    {"Magenta", {255, 0, 255}},
    {"Maroon", {128, 0, 0}},
    {"MediumAquaMarine", {102, 205, 170}},
    {"MediumBlue", {0, 0, 205}},
    {"MediumOrchid", {186, 85, 211}},
    {"MediumPurple", {147, 112, 216}},
    {"MediumSeaGreen", {60, 179, 113}},
    {"MediumSlateBlue", {123, 104, 238}},
    {"MediumSpringGreen", {0, 250, 154}},
    {"MediumTurquoise", {72, 209, 204}},
    {"MediumVioletRed", {199, 21, 133}},
    {"MidnightBlue", {25, 25, 112}},
    {"MintCream", {245, 255, 250}},
    {"MistyRose", {255, 228, 225}},
    {"Moccasin", {255, 228, 181}},
    {"NavajoWhite", {255, 222, 173}},
    {"Navy", {0, 0, 128}},
    {"OldLace", {253, 245, 230}},
    {"Olive", {128, 128, 0}},
    {"OliveDrab", {107, 142, 35}},
    {"Orange", {255, 165, 0}},
    {"OrangeRed", {255, 69, 0}},
    {"Orchid", {218, 112, 214}},
    {"PaleGoldenRod", {238, 232, 170}},
    {"PaleGreen", {152, 251, 152}},
    {"PaleTurquoise", {175, 238, 238}},
    {"PaleVioletRed", {216, 112, 147}},
    {"PapayaWhip", {255, 239, 213}},
    {"PeachPuff", {255, 218, 185}},
    {"Peru", {205, 133, 63}},
    {"Pink", {255, 192, 203}},
    {"Plum", {221, 160, 221}},
    {"PowderBlue", {176, 224, 230}},
    {"Purple", {128, 0, 128}},
    {"Red", {255, 0, 0}},
    {"RosyBrown", {188, 143, 143}},
    {"RoyalBlue", {65, 105, 225}},
    {"SaddleBrown", {139, 69, 19}},
    {"Salmon", {250, 128, 114}},
    {"SandyBrown", {244, 164, 96}},
    {"SeaGreen", {46, 139, 87}},
    {"SeaShell", {255, 245, 238}},
    {"Sienna", {160, 82, 45}},
    {"Silver", {192, 192, 192}},
    {"SkyBlue", {135, 206, 235}},
    {"SlateBlue", {106, 90, 205}},
    {"SlateGray", {112, 128, 144}},
    {"SlateGrey", {112, 128, 144}},
    {"Snow", {255, 250, 250}},
    {"SpringGreen", {0, 255, 127}},
    {"SteelBlue", {70, 130, 180}},
    {"Tan", {210, 180, 140}},
    {"Teal", {0, 128, 128}},
    {"Thistle", {216, 191, 216}},
    {"Tomato", {255, 99, 71}},
    {"Turquoise", {64, 224, 208}},
    {"Violet", {238, 130, 238}},
    {"Wheat", {245, 222, 179}},
    {"White", {255, 255, 255}},
    {"WhiteSmoke", {245, 245, 245}},
    {"Yellow", {255, 255, 0}},
    {"YellowGreen", {154, 205, 50}},
};

// Gives -1 for anything else, since 0 is a valid digit; callers must test for it before they
// calculate.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Up to three two-digit hexadecimal numbers as red, green and blue; what is not read stays.
SubtitleColor readHexTriple(std::string_view digits, SubtitleColor color)
{
    // These point into the by-value parameter, so the caller's colour is not touched.
    uint8_t* components[] = {&color.red, &color.green, &color.blue};
    // Only whole pairs are read: "FF8" sets red to 255 and ignores the 8. With white passed in,
    // "FF80" gives red 255, green 128 and blue still 255. Digits after the sixth are ignored.
    for (size_t i = 0; i < 3 && 2 * i + 1 < digits.size(); ++i) {
        const int high = hexDigit(digits[2 * i]);
        const int low = hexDigit(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            break;
        *components[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return color;
}

} // namespace

// The order of the three attempts matters, because a value can fit more than one of them.
SubtitleColor colorFromSMIString(std::string_view value)
{
    const SubtitleColor white;
    // A value with a hash is never searched for names, even when its digits cannot be read.
    if (!value.empty() && value.front() == '#')
        return readHexTriple(value.substr(1), white);
    // Moving a row of the table can change results: "DarkBlue" contains "Blue", which stands
    // earlier, so it gives 0, 0, 255.
    for (const NamedColor& named : kNamedColors)
        if (SubtitleTextScan::find(value, named.name) != std::string_view::npos)
            return named.color;
    // Names must have been tried first, as some begin with hexadecimal digits: "Beige" would be
    // read here as red 0xBE = 190, with green and blue left at 255.
    return readHexTriple(value, white);
}

// Digits are stored from the left, but the components are counted from the right in the cases for
// 6, 4 and 2 digits, so leaving out leading ones drops blue first, then green.
SubtitleColor colorFromSSAString(std::string_view value)
{
    // The prefix is compared exactly, so a lower-case "&h" gives white as well.
    if (value.substr(0, 2) != "&H")
        return SubtitleColor{};
    std::string_view digits = value.substr(2);
    if (!digits.empty() && digits.back() == '&')
        digits.remove_suffix(1);
    // Zero-filled, so byteAt may be called for any pair from 0 to 3, whatever the count.
    std::array<int, 8> read{};
    size_t count = 0;
    for (char c : digits) {
        const int digit = hexDigit(c);
        // Reading ends at the first character that is no digit, and after eight digits the rest is
        // ignored.
        if (digit < 0 || count == read.size())
            break;
        read[count++] = digit;
    }
    // Pair 0 is the leftmost one; two digits make at most 15 * 16 + 15 = 255, so the cast loses
    // nothing.
    auto byteAt = [&](size_t pair) { return static_cast<uint8_t>(read[2 * pair] * 16 + read[2 * pair + 1]); };
    SubtitleColor color{0, 0, 0};
    switch (count) {
    case 6:
        // "&HFF8040&" has the pairs FF, 80 and 40, which give blue 255, green 128 and red 64.
        color = {byteAt(2), byteAt(1), byteAt(0)};
        break;
    case 4:
        // With "&H8040&" blue is missing and becomes 0, while green is 128 and red 64.
        color = {byteAt(1), byteAt(0), 0};
        break;
    case 2:
        // A single pair is red alone.
        color = {byteAt(0), 0, 0};
        break;
    // Takes eight digits and all odd counts. "&H00FF8040" skips the alpha pair 00 and gives red
    // 64, green 128 and blue 255. No digits, one or three give black, so "&H" alone is black while
    // a value without the prefix is white.
    default:
        // Alpha, blue, green, red from the left; alpha and missing components do not count.
        color = {count >= 8 ? byteAt(3) : uint8_t(0), count >= 6 ? byteAt(2) : uint8_t(0),
                 count >= 4 ? byteAt(1) : uint8_t(0)};
        break;
    }
    return color;
}
