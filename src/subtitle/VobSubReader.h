#pragma once

#include "movie/Error.h"
#include "subtitle/SubPictureDecoder.h"
#include "subtitle/VobSubIndex.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A VobSub set read into memory: the index and, per language slot, the timed packets of the
// ".sub" in the order they are decoded. Read once, then only read from.
class VobSubReader {
public:
    struct Entry {
        int64_t time;  // 90 kHz ticks; -1 takes no packet
        uint64_t position;
        std::optional<std::string> data;
    };

    // BASE.idx (required), BASE.ifo (optional), BASE.sub (required), each possibly inside
    // BASE.rar.
    static std::optional<VobSubReader> open(const std::filesystem::path& base, Error& error);
    static VobSubReader read(std::string_view idx, std::optional<std::string_view> ifo, std::string_view sub);

    const VobSubIndex& index() const { return _index; }
    const std::vector<Entry>& entries(int slot) const { return _entries[size_t(slot)]; }
    // The colours every slot's decoder starts from; custom colours without a palette.
    SubPictureColors colors() const { return _index.pictureColors(); }
    // Decoding needs the frame size, from the index or the ".ifo".
    bool canDecode() const { return _index.width > 0 && _index.height > 0; }

private:
    void addPackets(std::string_view sub);

    VobSubIndex _index;
    std::array<std::vector<Entry>, VobSubIndex::kSlotCount> _entries;
};
