#pragma once

#include "subtitle/SubPictureDecoder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a VobSub ".idx" (and the optional ".ifo") says: the language slots with their timed
// file positions, the palette, the frame size and the colour settings.
struct VobSubIndex {
    static constexpr int kSlotCount = 32;

    struct Entry {
        int64_t time;      // 90 kHz ticks; -1 for a time before zero
        uint64_t filePosition;
    };
    struct Slot {
        bool used = false;
        std::optional<std::string> language;
        std::vector<Entry> entries;
    };

    std::array<Slot, kSlotCount> slots;
    std::array<uint32_t, 16> palette{};  // Y << 16 | U << 8 | V
    bool hasPalette = false;
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    int64_t delay = 0;  // milliseconds
    bool customColors = false;
    std::array<uint32_t, 4> colors{};  // RRGGBB
    bool forcedSubs = false;

    // Reads the index text; a malformed value ends the reading with what came before.
    static VobSubIndex parse(std::string_view text);
    // Frame size and palette from a DVD ".ifo"; false when it is not one.
    bool readIfo(std::string_view bytes);

    // The colours its sub-pictures are decoded with.
    SubPictureColors pictureColors() const;
    // An RGB colour as stored in the palette.
    static uint32_t yuvOfRGB(uint32_t rgb);

private:
    bool readCustomColors(std::string_view line);
};
