#pragma once

#include "subtitle/MSubtitleParser.h"
#include "subtitle/MSubtitleParser_SSA.h"
#include "subtitle/MSubtitleParser_TXT.h"
#include "subtitle/MatroskaFrameCompression.h"
#include "subtitle/SubPictureDecoder.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace libebml {
class EbmlElement;
class EbmlStream;
} // namespace libebml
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
    using Visit = std::function<bool(libebml::EbmlElement&)>;

    bool initEbmlStream();
    void cleanupEbmlStream();
    // Goes on through the segment's top-level elements; on the caller's thread it stops after
    // the track list.
    void parse(bool loadingThread, const std::atomic<bool>& quit);
    // Hands parent's children between from and end to visit, in file order, each one owned here
    // and only for the call; visit returns false to stop. The position after the last child
    // visited; end when the list is over or a child is damaged; for a parent of unknown size,
    // where the first element that is not its child starts.
    uint64_t forEachChild(const libebml::EbmlElement& parent, uint64_t from, uint64_t end, const Visit& visit);
    void forEachChild(const libebml::EbmlElement& parent, const Visit& visit);
    // Where an element of unknown size ends, at most end; beyond end for one that may not have
    // an unknown size.
    uint64_t unknownSizeEnd(const libebml::EbmlElement& element, uint64_t end);
    // Reads a child's own value; false when it cannot be read.
    bool readValue(libebml::EbmlElement& element);
    // Up to limit of a leaf's bytes, read without the library.
    std::string leafBytes(const libebml::EbmlElement& element, uint64_t limit);
    // A leaf's bytes up to its first zero: the library throws on text that ends inside a UTF-8
    // sequence, which would lose the whole track list.
    std::string leafText(const libebml::EbmlElement& element);
    void parseInfo(const libebml::EbmlElement& info);
    void parseTrackEntry(const libebml::EbmlElement& entry);
    MatroskaFrameCompression readCompression(const libebml::EbmlElement& encodings);
    void parseCluster(const libebml::EbmlElement& cluster, const std::atomic<bool>& quit);
    void parseBlockGroup(const libebml::EbmlElement& group, uint64_t clusterTimecode);
    void addFrame(uint64_t trackNumber, MSubtitle& track, std::string_view frame, double begin, std::optional<SubtitleText>& pending);
    SubtitleText textOfFrame(const MSubtitle& track, uint64_t trackNumber, std::string_view frame) const;
    void postProgress();

    std::filesystem::path _url;
    SubtitleNames _names;
    std::shared_ptr<SubtitleLoadingObserver> _observer;
    std::map<uint64_t, std::shared_ptr<MSubtitle>> _subtitles;
    // How each subtitle track's frames are stored, and a picture track's colours.
    struct TrackReading {
        MatroskaFrameCompression compression;
        SubPictureColors colors;
    };
    std::map<uint64_t, TrackReading> _reading;
    std::unique_ptr<StdIOCallback64> _file;
    std::unique_ptr<libebml::EbmlStream> _stream;
    std::unique_ptr<libebml::EbmlElement> _segment;
    uint64_t _segmentEnd = 0;
    // Where the next top-level element starts.
    uint64_t _nextLevel1 = 0;
    uint64_t _timecodeScale = 1000000;
    MSubtitleParser_TXT _parser_TXT{{}};
    MSubtitleParser_SSA _parser_SSA{{}};
    bool _loading = false;
};
