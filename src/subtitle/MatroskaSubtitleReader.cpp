#include "subtitle/MatroskaSubtitleReader.h"

#include "movie/MovieLog.h"
#include "subtitle/StdIOCallback64.h"
#include "subtitle/SubtitleLoadingObserver.h"
#include "subtitle/SubtitleTextScan.h"

#include <ebml/EbmlHead.h>
#include <ebml/EbmlStream.h>
#include <ebml/EbmlSubHead.h>
#include <matroska/KaxBlock.h>
#include <matroska/KaxCluster.h>
#include <matroska/KaxInfo.h>
#include <matroska/KaxInfoData.h>
#include <matroska/KaxSegment.h>
#include <matroska/KaxTracks.h>

#include <algorithm>
#include <vector>

using namespace libebml;
using namespace libmatroska;

namespace {

constexpr uint64_t kTrackTypeSubtitle = 0x11;
constexpr uint64_t kNoSizeLimit = ~uint64_t(0);

// By the object's class, not its ID alone: a damaged element with a known ID is read as a
// dummy of another class.
template <typename Kind>
bool is(const EbmlElement& element)
{
    return dynamic_cast<const Kind*>(&element) != nullptr;
}

// The children in file order.
std::vector<EbmlElement*> children(EbmlMaster& master)
{
    std::vector<EbmlElement*> list(master.begin(), master.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const EbmlElement* a, const EbmlElement* b) { return a->GetElementPosition() < b->GetElementPosition(); });
    return list;
}

// "S_TEXT/UTF8" → "UTF8", "S_IMAGE/BMP" → "BMP", any other identifier less its first two
// characters ("S_VOBSUB" → "VOBSUB").
std::string typeOfCodec(std::string_view codec)
{
    for (std::string_view prefix : {std::string_view("S_TEXT/"), std::string_view("S_IMAGE/")}) {
        if (codec.substr(0, prefix.size()) == prefix)
            return std::string(codec.substr(prefix.size()));
    }
    return std::string(codec.substr(std::min<size_t>(2, codec.size())));
}

bool isPictureType(const std::string& type)
{
    return type == "VOBSUB" || type == "BMP" || type == "KATE";
}

std::string_view bytesOf(const EbmlBinary& binary)
{
    return binary.GetBuffer() ? std::string_view(reinterpret_cast<const char*>(binary.GetBuffer()), binary.GetSize())
                              : std::string_view();
}

// A payload is text up to its first zero byte.
std::string_view untilZero(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

} // namespace

MatroskaSubtitleReader::MatroskaSubtitleReader(std::filesystem::path url, SubtitleNames names,
                                               std::shared_ptr<SubtitleLoadingObserver> observer)
    : _url(std::move(url)), _names(std::move(names)), _observer(std::move(observer))
{
}

MatroskaSubtitleReader::~MatroskaSubtitleReader()
{
    cleanupEbmlStream();
}

SubtitleTracks MatroskaSubtitleReader::readTracks()
{
    const std::atomic<bool> never{false};
    try {
        if (initEbmlStream()) {
            _level1.reset(_stream->FindNextElement(EBML_CONTEXT(static_cast<KaxSegment*>(_level0.get())), _upperLevel,
                                                   kNoSizeLimit, true));
            parse(false, never);
        }
    } catch (const std::exception& e) {
        movieLog("Matroska track list unreadable: %s", e.what());
        _subtitles.clear();
    }
    if (_subtitles.empty())
        cleanupEbmlStream();
    SubtitleTracks tracks;
    for (auto& [number, track] : _subtitles)
        tracks.push_back(track);
    return tracks;
}

void MatroskaSubtitleReader::loadClusters(const std::atomic<bool>& quit)
{
    try {
        parse(true, quit);
    } catch (const std::exception& e) {
        movieLog("Matroska clusters unreadable: %s", e.what());
    }
    cleanupEbmlStream();
}

bool MatroskaSubtitleReader::initEbmlStream()
{
    if (_observer)
        _observer->subtitleTrackWillLoad(this);
    _loading = true;
    _file = std::make_unique<StdIOCallback64>(_url);
    _stream = std::make_unique<EbmlStream>(*_file);
    _timecodeScale = 1000000;
    std::unique_ptr<EbmlElement> head(_stream->FindNextID(EBML_INFO(EbmlHead), kNoSizeLimit));
    if (!head)
        return false;
    head->SkipData(*_stream, EBML_CONTEXT(head.get()));
    _level0.reset(_stream->FindNextID(EBML_INFO(KaxSegment), kNoSizeLimit));
    return _level0 && is<KaxSegment>(*_level0);
}

void MatroskaSubtitleReader::cleanupEbmlStream()
{
    _upperElement.reset();
    _level1.reset();
    _level0.reset();
    _stream.reset();
    _file.reset();
    if (_loading && _observer)
        _observer->subtitleTrackDidLoad(this);
    _loading = false;
}

void MatroskaSubtitleReader::parse(bool loadingThread, const std::atomic<bool>& quit)
{
    bool tracksRead = false;
    while (_level1 && _upperLevel < 1 && !quit) {
        if (is<KaxInfo>(*_level1) || is<KaxTracks>(*_level1) || is<KaxCluster>(*_level1)) {
            if (!readLevel1())
                return;
            if (is<KaxInfo>(*_level1)) {
                parseInfo();
            } else if (is<KaxTracks>(*_level1)) {
                parseTracks();
                tracksRead = true;
            } else {
                parseCluster();
                postProgress();
            }
        }
        if (_level0->IsFiniteSize() && _file->getFilePointer() >= _level0->GetEndPosition())
            return;
        if (!nextLevel1())
            return;
        if (!loadingThread && tracksRead)
            return;
    }
}

bool MatroskaSubtitleReader::readLevel1()
{
    // A damaged size must not make the library allocate more than the file holds.
    const uint64_t end = _level1->GetElementPosition() + _level1->HeadSize() + _level1->GetSize();
    if (!_level1->IsFiniteSize() || end > _file->size())
        return false;
    EbmlElement* found = nullptr;
    _level1->Read(*_stream, EBML_CONTEXT(_level1.get()), _upperLevel, found, true);
    // The library hands over the element it met only when it went up a level; otherwise the
    // pointer may be one it already freed.
    _upperElement.reset(_upperLevel > 0 ? found : nullptr);
    return true;
}

bool MatroskaSubtitleReader::nextLevel1()
{
    std::unique_ptr<EbmlElement> found = std::move(_upperElement);
    if (_upperLevel > 0) {
        if (_upperLevel-- != 1 || !found)
            return false;
        _level1 = std::move(found);
        return true;
    }
    if (_upperLevel < 0 && _upperLevel++ != -1)
        return false;
    _level1->SkipData(*_stream, EBML_CONTEXT(_level1.get()));
    _level1.reset(_stream->FindNextElement(EBML_CONTEXT(static_cast<KaxSegment*>(_level0.get())), _upperLevel, kNoSizeLimit, true));
    return _level1 != nullptr;
}

void MatroskaSubtitleReader::parseInfo()
{
    for (EbmlElement* child : children(static_cast<EbmlMaster&>(*_level1))) {
        if (is<KaxTimecodeScale>(*child))
            _timecodeScale = static_cast<EbmlUInteger&>(*child).GetValue();
    }
}

void MatroskaSubtitleReader::parseTracks()
{
    for (EbmlElement* entry : children(static_cast<EbmlMaster&>(*_level1))) {
        if (!is<KaxTrackEntry>(*entry))
            continue;
        uint64_t number = 0;
        std::shared_ptr<MSubtitle> track;
        for (EbmlElement* child : children(static_cast<EbmlMaster&>(*entry))) {
            if (is<KaxTrackNumber>(*child)) {
                number = static_cast<EbmlUInteger&>(*child).GetValue();
            } else if (is<KaxTrackType>(*child)) {
                track.reset();
                if (static_cast<EbmlUInteger&>(*child).GetValue() == kTrackTypeSubtitle) {
                    track = std::make_shared<MSubtitle>(_url, _names);
                    // The container's default: writers leave the element out for English.
                    track->setLanguage("eng");
                    _subtitles[number] = track;
                }
            } else if (!track) {
                continue;
            } else if (is<KaxTrackName>(*child)) {
                track->setName(static_cast<EbmlUnicodeString&>(*child).GetValueUTF8());
            } else if (is<KaxTrackLanguage>(*child)) {
                track->setLanguage(static_cast<EbmlString&>(*child).GetValue());
            } else if (is<KaxCodecID>(*child)) {
                track->setType(typeOfCodec(static_cast<EbmlString&>(*child).GetValue()));
            } else if (is<KaxCodecPrivate>(*child) && (track->type() == "SSA" || track->type() == "ASS")) {
                _parser_SSA.mkvTrackNumberSetStyles(number, bytesOf(static_cast<EbmlBinary&>(*child)));
            }
        }
    }
}

void MatroskaSubtitleReader::parseCluster()
{
    uint64_t clusterTimecode = 0;
    for (EbmlElement* child : children(static_cast<EbmlMaster&>(*_level1))) {
        if (is<KaxClusterTimecode>(*child))
            clusterTimecode = static_cast<EbmlUInteger&>(*child).GetValue();
        else if (is<KaxBlockGroup>(*child))
            parseBlockGroup(static_cast<EbmlMaster&>(*child), clusterTimecode);
    }
}

void MatroskaSubtitleReader::parseBlockGroup(EbmlMaster& group, uint64_t clusterTimecode)
{
    std::optional<SubtitleText> pending;
    std::shared_ptr<MSubtitle> track;
    float begin = 0;
    for (EbmlElement* child : children(group)) {
        if (is<KaxBlock>(*child)) {
            auto& block = static_cast<KaxBlock&>(*child);
            const auto found = _subtitles.find(block.TrackNum());
            track = found == _subtitles.end() ? nullptr : found->second;
            if (!track)
                continue;
            const double ticks = double(clusterTimecode) + double(block.GetRelativeTimestamp());
            begin = float(ticks * double(_timecodeScale) / 1e9);
            if (!isPictureType(track->type()) && block.NumberFrames() > 0) {
                const DataBuffer& frame = block.GetBuffer(0);
                const std::string_view bytes(reinterpret_cast<const char*>(frame.Buffer()), frame.Size());
                if (auto text = textOfFrame(*track, block.TrackNum(), untilZero(bytes)); !text.text.empty() || !pending)
                    pending = std::move(text);
            }
        } else if (is<KaxBlockDuration>(*child) && track) {
            const double duration = double(static_cast<EbmlUInteger&>(*child).GetValue()) * double(_timecodeScale) / 1e9;
            if (pending)
                track->addString(*pending, begin, begin + float(duration));
            pending.reset();
        }
    }
}

SubtitleText MatroskaSubtitleReader::textOfFrame(const MSubtitle& track, uint16_t trackNumber, std::string_view frame) const
{
    const std::string& type = track.type();
    if (type == "UTF8" || type == "USF") {
        // Writers store SubRip lines with CR LF.
        std::string text(frame);
        SubtitleTextScan::replaceAll(text, "\r\n", "\n");
        return _parser_TXT.parseSubtitleString(text);
    }
    if (type == "SSA" || type == "ASS")
        return _parser_SSA.mkvTrackNumberParseSubtitleString(trackNumber, frame);
    return {};
}

void MatroskaSubtitleReader::postProgress()
{
    if (_observer && !_subtitles.empty())
        _observer->subtitleTrackIsLoading(this, _subtitles.begin()->second->endTime());
}
