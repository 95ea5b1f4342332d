/*
 * Lists a Matroska file's subtitle tracks through a reader, names them and leaves the filling to a
 * loader started in the shared registry.
 */
#include "subtitle/MSubtitleParser_MKV.h"

#include "subtitle/MatroskaSubtitleReader.h"
#include "subtitle/SubtitleLoadingRegistry.h"

std::optional<SubtitleTracks> MSubtitleParser_MKV::parseWithOptions(const SubtitleParseOptions& options, Error&)
{
    auto reader = std::make_shared<MatroskaSubtitleReader>(_url, options.names, options.loadingObserver);
    SubtitleTracks tracks = reader->readTracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        MSubtitle& track = *tracks[i];
        // A lone track gets the plain name; several are numbered from 1.
        track.setTrackName(tracks.size() == 1 ? options.names.subtitleTrack
                                              : options.names.subtitleTrack + " " + std::to_string(i + 1));
        track.setEmbedded(true);
    }
    // Started last, after the names are set. The lambda's copy of the shared pointer keeps the
    // reader alive after this method returns.
    if (!tracks.empty())
        SubtitleLoadingRegistry::shared().start(_url, tracks, [reader](const std::atomic<bool>& quit) { reader->loadClusters(quit); });
    return tracks;
}

void MSubtitleParser_MKV::quitThreadForSubtitleURL(const std::filesystem::path& url)
{
    SubtitleLoadingRegistry::shared().quitThreadsForSubtitleURL(url);
}
