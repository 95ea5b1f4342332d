/*
 * Joins the files of a set into timed packets per slot. The index supplies the expected times and
 * file positions, the ".ifo" fills in a missing size or palette, and the packets of the ".sub" are
 * then matched to the entries by position. The entries must be in place before the packets are
 * added, since those fill or extend them.
 */
#include "subtitle/VobSubReader.h"

#include "subtitle/VobSubFiles.h"
#include "subtitle/VobSubPacketSplitter.h"

#include <cstring>

namespace {

std::filesystem::path withExtension(std::filesystem::path base, const char* extension)
{
    return base.replace_extension(extension);
}

} // namespace

std::optional<VobSubReader> VobSubReader::open(const std::filesystem::path& base, Error& error)
{
    const std::optional<std::string> idx = readVobSubFile(withExtension(base, ".idx"), error);
    if (!idx)
        return std::nullopt;
    // Has an error of its own so that a missing optional file does not reach the caller's.
    Error ifoError;
    const std::optional<std::string> ifo = readVobSubFile(withExtension(base, ".ifo"), ifoError);
    const std::optional<std::string> sub = readVobSubFile(withExtension(base, ".sub"), error);
    if (!sub) {
        error.message = "fopen Vobsub file failed: " + error.message;
        return std::nullopt;
    }
    return read(*idx, ifo ? std::optional<std::string_view>(*ifo) : std::nullopt, *sub);
}

VobSubReader VobSubReader::read(std::string_view idx, std::optional<std::string_view> ifo, std::string_view sub)
{
    VobSubReader reader;
    // The ".ifo" gives the defaults the index may override.
    if (ifo)
        reader._index.readIfo(*ifo);
    const VobSubIndex fromIdx = VobSubIndex::parse(idx);
    // Saved before the next line replaces the whole index, the ".ifo" values included.
    const VobSubIndex ifoIndex = reader._index;
    reader._index = fromIdx;
    if (fromIdx.width <= 0 || fromIdx.height <= 0) {
        reader._index.width = ifoIndex.width;
        reader._index.height = ifoIndex.height;
    }
    if (!fromIdx.hasPalette && ifoIndex.hasPalette) {
        reader._index.palette = ifoIndex.palette;
        reader._index.hasPalette = true;
    }
    for (size_t slot = 0; slot < reader._entries.size(); ++slot) {
        for (const VobSubIndex::Entry& entry : reader._index.slots[slot].entries)
            reader._entries[slot].push_back({entry.time, entry.filePosition, std::nullopt});
    }
    reader.addPackets(sub);
    return reader;
}

void VobSubReader::addPackets(std::string_view sub)
{
    std::array<size_t, VobSubIndex::kSlotCount> cursor{};
    std::array<int64_t, VobSubIndex::kSlotCount> shift{};
    for (const VobSubPacket& packet : splitVobSubPackets(sub)) {
        const size_t n = size_t(packet.slot);
        _index.slots[n].used = true;
        std::vector<Entry>& list = _entries[n];
        // A slot the index does not list gets one blank entry, which takes the first packet and
        // its time.
        if (list.empty())
            list.push_back({0, 0, std::nullopt});
        size_t& at = cursor[n];
        // Moves to the last entry that starts at or before the packet. With entries at 0 and 4,096
        // a packet at 2,048 belongs to the first. The cursor never goes back, so positions are
        // expected to rise.
        while (at + 1 < list.size() && list[at + 1].position <= packet.position)
            ++at;
        Entry& entry = list[at];
        if (entry.data) {
            // A further packet of the same unit, or one the index does not list.
            list.insert(list.begin() + std::ptrdiff_t(at) + 1, {packet.time + shift[n], packet.position, std::string(packet.data)});
            // Steps onto the inserted entry so that the next packet goes behind it. The insertion
            // has invalidated the reference to the old entry.
            ++at;
        } else if (entry.time != -1) {
            entry.data = std::string(packet.data);
            // Otherwise the gap between index and stream time is kept for packets inserted later:
            // an entry at 90,000 with a packet at 45,000 gives a shift of 45,000, so a further
            // packet at 54,000 is stored at 99,000.
            if (list.size() == 1)
                entry.time = packet.time;
            else
                shift[n] = entry.time - packet.time;
        }
    }
}
