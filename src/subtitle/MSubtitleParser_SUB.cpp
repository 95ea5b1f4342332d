/*
 * Opens the index and picture data that share the file's base name and makes one track per used
 * language slot. The tracks are returned while background jobs, one per track, feed that slot's
 * entries in order through a decoder of their own and add the finished pictures. The jobs share
 * one read-only reader.
 */
#include "subtitle/MSubtitleParser_SUB.h"

#include "subtitle/SubPictureItems.h"
#include "subtitle/SubtitleLoadingRegistry.h"
#include "subtitle/VobSubReader.h"

namespace {

void decodeSlot(const VobSubReader& reader, int slot, MSubtitle& track, const std::atomic<bool>& quit)
{
    SubPictureDecoder decoder(reader.colors());
    for (const VobSubReader::Entry& entry : reader.entries(slot)) {
        if (quit)
            return;
        if (!entry.data)
            continue;
        const std::optional<SubPicture> picture = decoder.feed(*entry.data, entry.time);
        if (!picture)
            continue;
        addSubPicture(track, *picture);
    }
}

} // namespace

std::optional<SubtitleTracks> MSubtitleParser_SUB::parseWithOptions(const SubtitleParseOptions& options, Error& error)
{
    std::filesystem::path base = _url;
    base.replace_extension();
    std::optional<VobSubReader> opened = VobSubReader::open(base, error);
    if (!opened)
        return std::nullopt;
    // Each job holds a share of the reader, which therefore outlives this call until the last job
    // lets go.
    const auto reader = std::make_shared<const VobSubReader>(std::move(*opened));
    SubtitleTracks tracks;
    std::vector<int> slots;
    for (int slot = 0; slot < VobSubIndex::kSlotCount; ++slot) {
        const VobSubIndex::Slot& entry = reader->index().slots[size_t(slot)];
        if (!entry.used)
            continue;
        auto track = makeTrack("VOBSUB", options);
        track->setName(entry.language && !entry.language->empty() ? *entry.language : options.names.unnamed);
        tracks.push_back(track);
        // Keeps slots[i] matched to tracks[i]: if slots 0 and 3 are used, tracks[1] decodes slot
        // 3.
        slots.push_back(slot);
    }
    if (!reader->canDecode())
        return tracks;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::shared_ptr<MSubtitle> track = tracks[i];
        const int slot = slots[i];
        SubtitleLoadingRegistry::shared().start(_url, {track}, [reader, track, slot](const std::atomic<bool>& quit) {
            decodeSlot(*reader, slot, *track, quit);
        });
    }
    return tracks;
}
