#pragma once

#include "subtitle/MSubtitleParser.h"
#include "subtitle/MSubtitleParser_SSA.h"
#include "subtitle/MSubtitleParser_TXT.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <memory>

namespace libebml {
class EbmlElement;
class EbmlMaster;
class EbmlStream;
} // namespace libebml
namespace libmatroska {
class KaxCluster;
class KaxBlockGroup;
} // namespace libmatroska
class StdIOCallback64;
class SubtitleLoadingObserver;

// Walks a Matroska file's segment: up to its track list on the caller's thread, then through
// its clusters, adding the subtitle blocks to the tracks already handed out. Every load posts
// will-load first and did-load last, whatever happens in between.
class MatroskaSubtitleReader {
public:
    MatroskaSubtitleReader(std::filesystem::path url, SubtitleNames names, std::shared_ptr<SubtitleLoadingObserver> observer);
    ~MatroskaSubtitleReader();
    MatroskaSubtitleReader(const MatroskaSubtitleReader&) = delete;
    MatroskaSubtitleReader& operator=(const MatroskaSubtitleReader&) = delete;

    // The subtitle tracks, still empty, in track-number order. The file stays open when there
    // are any, for loadClusters; otherwise the load has ended.
    SubtitleTracks readTracks();
    // Fills the tracks from the clusters after the track list; stops between clusters when
    // quit turns true. Ends the load.
    void loadClusters(const std::atomic<bool>& quit);

private:
    bool initEbmlStream();
    void cleanupEbmlStream();
    void parse(bool loadingThread, const std::atomic<bool>& quit);
    // Reads every child of the current top-level element; false when it cannot be read.
    bool readLevel1();
    // Moves to the next top-level element; false when the walk ends.
    bool nextLevel1();
    void parseInfo();
    void parseTracks();
    void parseCluster();
    void parseBlockGroup(libebml::EbmlMaster& group, uint64_t clusterTimecode);
    SubtitleText textOfFrame(const MSubtitle& track, uint16_t trackNumber, std::string_view frame) const;
    void postProgress();

    std::filesystem::path _url;
    SubtitleNames _names;
    std::shared_ptr<SubtitleLoadingObserver> _observer;
    std::map<uint64_t, std::shared_ptr<MSubtitle>> _subtitles;
    std::unique_ptr<StdIOCallback64> _file;
    std::unique_ptr<libebml::EbmlStream> _stream;
    std::unique_ptr<libebml::EbmlElement> _level0;
    std::unique_ptr<libebml::EbmlElement> _level1;
    // An element of a higher level met while reading _level1's children.
    std::unique_ptr<libebml::EbmlElement> _upperElement;
    uint64_t _timecodeScale = 1000000;
    int _upperLevel = 0;
    MSubtitleParser_TXT _parser_TXT{{}};
    MSubtitleParser_SSA _parser_SSA{{}};
    bool _loading = false;
};
