#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The colours a VobSub index gives its sub-pictures.
struct SubPictureColors {
    std::array<uint32_t, 16> palette{};  // Y << 16 | U << 8 | V
    bool customColors = false;
    std::array<uint32_t, 4> colors{};    // RRGGBB, in place of the palette when on
};

// One decoded DVD sub-picture unit: times in 90 kHz ticks, a grey and an opacity plane (0 is
// transparent) of width × height at (x, y) of the frame.
struct SubPicture {
    int64_t start = 0;
    int64_t end = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> grey;
    std::vector<uint8_t> alpha;
};

// Assembles sub-picture units from the packets of one stream and decodes them. Every length,
// offset and run is checked against the unit; a unit that breaks one gives no picture.
class SubPictureDecoder {
public:
    static constexpr int kMaximumSide = 2048;
    static constexpr int64_t kDefaultDuration = 180000;  // 2 s in ticks

    explicit SubPictureDecoder(const SubPictureColors& colors) : _colors(colors) {}

    // The unit this packet completes, decoded; a unit starts at a packet's start.
    std::optional<SubPicture> feed(std::string_view packet, int64_t time);
    void reset();

    static std::optional<SubPicture> decodeUnit(std::string_view unit, int64_t time, const SubPictureColors& colors);

private:
    SubPictureColors _colors;
    std::string _unit;
    size_t _unitSize = 0;
    int64_t _unitTime = 0;
};
