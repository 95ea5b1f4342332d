/*
 * Reads subtitle tracks and their blocks out of a Matroska file in two passes over one open
 * stream. readTracks opens the file and walks the segment until the track list has been read;
 * loadClusters resumes at _nextLevel1 and fills the same track objects. Each nesting level goes
 * through forEachChild, which sets the file position itself, so handlers may read anywhere.
 * parseTrackEntry fills _subtitles and _reading under the track number, and parseBlockGroup looks
 * both up to restore, time and add a frame. cleanupEbmlStream ends the load and also runs from the
 * destructor.
 */
#include "subtitle/MatroskaSubtitleReader.h"

#include "movie/MovieLog.h"
#include "subtitle/MatroskaBlock.h"
#include "subtitle/StdIOCallback64.h"
#include "subtitle/SubPictureItems.h"
#include "subtitle/SubtitleLimits.h"
#include "subtitle/SubtitleLoadingObserver.h"
#include "subtitle/SubtitleTextScan.h"
#include "subtitle/VobSubIndex.h"

#include <ebml/EbmlHead.h>
#include <ebml/EbmlStream.h>
#include <ebml/EbmlSubHead.h>
#include <matroska/KaxBlock.h>
#include <matroska/KaxCluster.h>
#include <matroska/KaxContentEncoding.h>
#include <matroska/KaxInfo.h>
#include <matroska/KaxInfoData.h>
#include <matroska/KaxSegment.h>
#include <matroska/KaxTracks.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using namespace libebml;
using namespace libmatroska;

namespace {

constexpr uint64_t kTrackTypeSubtitle = 0x11;
constexpr uint64_t kNoSizeLimit = ~uint64_t(0);
// A track number takes at most 8 bytes.
constexpr uint64_t kBlockHeadSize = 8;
constexpr double kTicksPerSecond = 90000;
constexpr uint64_t kMaximumStrippedHeader = 4096;
// A subtitle block beyond this is damage, not read.
constexpr uint64_t kMaximumBlockSize = 16 << 20;

// By the object's class, not its ID alone: a damaged element with a known ID is read as a
// dummy of another class.
template <typename Kind>
bool is(const EbmlElement& element)
{
    return dynamic_cast<const Kind*>(&element) != nullptr;
}

uint64_t startOfData(const EbmlElement& element)
{
    return element.GetElementPosition() + element.HeadSize();
}

// Holds only for an element of finite size, so callers test IsFiniteSize first. An element at 100
// with a 12-byte head and 500 bytes of data ends at 612.
uint64_t endOf(const EbmlElement& element)
{
    return startOfData(element) + element.GetSize();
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

// Frames of these types must not go through the text parsers; addFrame decodes VOBSUB and passes
// over the other two.
bool isPictureType(const std::string& type)
{
    return type == "VOBSUB" || type == "BMP" || type == "KATE";
}

// The view points into the element's own buffer, so it must be copied before the element is
// destroyed at the end of its visit.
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

// A frame cut at the limit may end inside a UTF-8 sequence; the partial character goes.
std::string_view withoutCutCharacter(std::string_view text)
{
    if (text.size() < SubtitleLimits::kFrameText)
        return text;
    size_t end = text.size();
    // Continuation bytes (10xxxxxx) go first, then the lead byte they belonged to: a text ending
    // in E2 82 loses 82, then E2. An ASCII ending is left alone.
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80)
        --end;
    if (end > 0 && static_cast<unsigned char>(text[end - 1]) >= 0xC0)
        --end;
    return text.substr(0, end);
}

} // namespace

MatroskaSubtitleReader::MatroskaSubtitleReader(std::filesystem::path url, SubtitleNames names,
                                               std::shared_ptr<SubtitleLoadingObserver> observer)
    : _url(std::move(url)), _names(std::move(names)), _observer(std::move(observer))
{
}

// Ends a load that loadClusters never finished, so the observer still gets its did-load.
MatroskaSubtitleReader::~MatroskaSubtitleReader()
{
    cleanupEbmlStream();
}

SubtitleTracks MatroskaSubtitleReader::readTracks()
{
    const std::atomic<bool> never{false};
    try {
        if (initEbmlStream())
            parse(false, never);
    } catch (const std::exception& e) {
        movieLog("Matroska track list unreadable: %s", e.what());
        // Tracks gathered before the failure are dropped, so a half-read list is not handed out
        // and the load ends below.
        _subtitles.clear();
    } catch (...) {
        movieLog("Matroska track list unreadable");
        _subtitles.clear();
    }
    if (_subtitles.empty())
        cleanupEbmlStream();
    SubtitleTracks tracks;
    // The map orders them by track number; the pointers are shared, so loadClusters later fills
    // the tracks the caller holds.
    for (auto& [number, track] : _subtitles)
        tracks.push_back(track);
    return tracks;
}

// A failure here keeps what the tracks already received. After a readTracks that found none, the
// segment is gone, so parse returns at once and the cleanup posts nothing.
void MatroskaSubtitleReader::loadClusters(const std::atomic<bool>& quit)
{
    try {
        parse(true, quit);
    } catch (const std::exception& e) {
        movieLog("Matroska clusters unreadable: %s", e.what());
    } catch (...) {
        movieLog("Matroska clusters unreadable");
    }
    cleanupEbmlStream();
}

bool MatroskaSubtitleReader::initEbmlStream()
{
    // Posted before the file is opened, and _loading set with it, so that cleanupEbmlStream
    // answers a failed opening with did-load too.
    if (_observer)
        _observer->subtitleTrackWillLoad(this);
    _loading = true;
    _file = std::make_unique<StdIOCallback64>(_url);
    _stream = std::make_unique<EbmlStream>(*_file);
    _timecodeScale = 1000000;
    const std::unique_ptr<EbmlElement> head(_stream->FindNextID(EBML_INFO(EbmlHead), kNoSizeLimit));
    if (!head || !is<EbmlHead>(*head) || !head->IsFiniteSize())
        return false;
    // The search for the segment must start behind the header's data, which was not read.
    _file->setFilePointer(int64_t(endOf(*head)));
    _segment.reset(_stream->FindNextID(EBML_INFO(KaxSegment), kNoSizeLimit));
    if (!_segment || !is<KaxSegment>(*_segment))
        return false;
    // A damaged size must not send the walk past the end of the file.
    _segmentEnd = _file->size();
    if (_segment->IsFiniteSize())
        _segmentEnd = std::min(_segmentEnd, endOf(*_segment));
    _nextLevel1 = startOfData(*_segment);
    return true;
}

// The segment and the stream go before the file they read from. Repeated calls post did-load once
// per opening, as _loading is cleared here.
void MatroskaSubtitleReader::cleanupEbmlStream()
{
    _segment.reset();
    _stream.reset();
    _file.reset();
    if (_loading && _observer)
        _observer->subtitleTrackDidLoad(this);
    _loading = false;
}

void MatroskaSubtitleReader::parse(bool loadingThread, const std::atomic<bool>& quit)
{
    if (!_segment || quit)
        return;
    _nextLevel1 = forEachChild(*_segment, _nextLevel1, _segmentEnd, [&](EbmlElement& element) {
        if (is<KaxInfo>(element)) {
            parseInfo(element);
        } else if (is<KaxTracks>(element)) {
            forEachChild(element, [&](EbmlElement& entry) {
                if (is<KaxTrackEntry>(entry))
                    parseTrackEntry(entry);
                return true;
            });
            // Returning false leaves _nextLevel1 just past the track list, which is where
            // loadClusters goes on.
            if (!loadingThread)
                return false;
        } else if (is<KaxCluster>(element)) {
            parseCluster(element, quit);
            postProgress();
        }
        return !quit;
    });
}

uint64_t MatroskaSubtitleReader::forEachChild(const EbmlElement& parent, uint64_t from, uint64_t end, const Visit& visit)
{
    while (from < end) {
        // Set anew for each child, because the last visit or a nested walk may have left the
        // position anywhere.
        _file->setFilePointer(int64_t(from));
        int upperLevel = 0;
        const std::unique_ptr<EbmlElement> child(_stream->FindNextElement(EBML_CONTEXT(&parent), upperLevel, end - from, true));
        if (!child)
            return end;
        // A list of unknown size ends at the first element of a level above; in a list of known
        // size that element is damage, as is a child that claims more than its parent holds.
        if (upperLevel > 0)
            return parent.IsFiniteSize() ? end : child->GetElementPosition();
        const uint64_t childEnd = child->IsFiniteSize() ? endOf(*child) : unknownSizeEnd(*child, end);
        // Also catches kNoSizeLimit from unknownSizeEnd, so a child without an allowed size ends
        // the walk before visit sees it.
        if (childEnd > end)
            return end;
        // Moved on before the visit, so a walk that visit stops returns the position after this
        // child. Dummies are stepped over by their size without a visit.
        from = childEnd;
        if (!child->IsDummy() && !visit(*child))
            return from;
    }
    return end;
}

void MatroskaSubtitleReader::forEachChild(const EbmlElement& parent, const Visit& visit)
{
    forEachChild(parent, startOfData(parent), parent.IsFiniteSize() ? endOf(parent) : _segmentEnd, visit);
}

uint64_t MatroskaSubtitleReader::unknownSizeEnd(const EbmlElement& element, uint64_t end)
{
    // A file written live and never finished leaves its clusters without a size; nothing else
    // is read without one.
    if (!is<KaxCluster>(element))
        return kNoSizeLimit;
    // Nothing is done with the children here: the walk only finds where they end, and parseCluster
    // walks them again.
    return forEachChild(element, startOfData(element), end, [](EbmlElement&) { return true; });
}

bool MatroskaSubtitleReader::readValue(EbmlElement& element)
{
    _file->setFilePointer(int64_t(startOfData(element)));
    element.ReadData(*_file, SCOPE_ALL_DATA);
    return element.ValueIsSet();
}

std::string MatroskaSubtitleReader::leafBytes(const EbmlElement& element, uint64_t limit)
{
    // The size is bounded even with kNoSizeLimit, as forEachChild visits no child that reaches
    // past its parent.
    std::string bytes(size_t(std::min(element.GetSize(), limit)), '\0');
    _file->setFilePointer(int64_t(startOfData(element)));
    bytes.resize(_file->read(bytes.data(), bytes.size()));
    return bytes;
}

std::string MatroskaSubtitleReader::leafText(const EbmlElement& element)
{
    return std::string(untilZero(leafBytes(element, kNoSizeLimit)));
}

void MatroskaSubtitleReader::parseInfo(const EbmlElement& info)
{
    forEachChild(info, [&](EbmlElement& child) {
        // The scale is the nanoseconds per tick, which parseBlockGroup applies to block and
        // duration times.
        if (is<KaxTimecodeScale>(child) && readValue(child))
            _timecodeScale = static_cast<EbmlUInteger&>(child).GetValue();
        return true;
    });
}

void MatroskaSubtitleReader::parseTrackEntry(const EbmlElement& entry)
{
    // The fields are gathered first and judged after the walk, since they may come in any order.
    uint64_t number = 0;
    uint64_t type = 0;
    std::optional<std::string> name;
    // The container's default: writers leave the element out for English.
    std::string language = "eng";
    std::string codec;
    std::string codecPrivate;
    MatroskaFrameCompression compression;
    forEachChild(entry, [&](EbmlElement& child) {
        if (is<KaxTrackNumber>(child) && readValue(child))
            number = static_cast<EbmlUInteger&>(child).GetValue();
        else if (is<KaxTrackType>(child) && readValue(child))
            type = static_cast<EbmlUInteger&>(child).GetValue();
        else if (is<KaxTrackName>(child))
            name = leafText(child);
        else if (is<KaxTrackLanguage>(child) && readValue(child))
            language = static_cast<EbmlString&>(child).GetValue();
        else if (is<KaxCodecID>(child) && readValue(child))
            codec = static_cast<EbmlString&>(child).GetValue();
        else if (is<KaxCodecPrivate>(child) && readValue(child))
            codecPrivate = bytesOf(static_cast<EbmlBinary&>(child));
        else if (is<KaxContentEncodings>(child))
            compression = readCompression(child);
        return true;
    });
    if (type != kTrackTypeSubtitle)
        return;
    auto track = std::make_shared<MSubtitle>(_url, _names);
    if (name)
        track->setName(*name);
    track->setLanguage(language);
    track->setType(typeOfCodec(codec));
    // The private data goes to the parser under the same number that textOfFrame passes with each
    // line, before the track is registered to receive blocks.
    if (track->type() == "SSA" || track->type() == "ASS")
        _parser_SSA.mkvTrackNumberSetStyles(number, codecPrivate);
    // A VobSub track's private data is the text of its index.
    const SubPictureColors colors = track->type() == "VOBSUB" ? VobSubIndex::parse(codecPrivate).pictureColors() : SubPictureColors();
    // Both maps are filled together, so a number found in _subtitles has its entry in _reading.
    _reading[number] = {std::move(compression), colors};
    _subtitles[number] = track;
}

MatroskaFrameCompression MatroskaSubtitleReader::readCompression(const EbmlElement& encodings)
{
    MatroskaFrameCompression compression;
    int frameEncodings = 0;
    forEachChild(encodings, [&](EbmlElement& encoding) {
        if (!is<KaxContentEncoding>(encoding))
            return true;
        // A missing scope counts as 1, meaning the frames.
        uint64_t scope = 1;
        // Stays unreadable unless a compression element turns up, so an encoding that only
        // encrypts is not taken for plain frames.
        MatroskaFrameCompression found{MatroskaFrameCompression::Kind::unreadable, {}};
        forEachChild(encoding, [&](EbmlElement& field) {
            if (is<KaxContentEncodingScope>(field) && readValue(field))
                scope = static_cast<EbmlUInteger&>(field).GetValue();
            if (!is<KaxContentCompression>(field))
                return true;
            // The algorithm's default is zlib.
            found.kind = MatroskaFrameCompression::Kind::zlib;
            forEachChild(field, [&](EbmlElement& setting) {
                if (is<KaxContentCompAlgo>(setting) && readValue(setting)) {
                    const uint64_t algorithm = static_cast<EbmlUInteger&>(setting).GetValue();
                    found.kind = algorithm == 0   ? MatroskaFrameCompression::Kind::zlib
                               : algorithm == 3 ? MatroskaFrameCompression::Kind::headerStripping
                                                : MatroskaFrameCompression::Kind::unreadable;
                } else if (is<KaxContentCompSettings>(setting)) {
                    found.strippedHeader = leafBytes(setting, kMaximumStrippedHeader);
                }
                return true;
            });
            return true;
        });
        // Bit 0 says the encoding applies to frames: scope 3 counts, scope 2 is passed over and
        // leaves the frames as written.
        if (scope & 1) {
            compression = std::move(found);
            ++frameEncodings;
        }
        return true;
    });
    // Encodings in a chain (or encryption) are beyond what subtitles need.
    if (frameEncodings > 1)
        compression.kind = MatroskaFrameCompression::Kind::unreadable;
    return compression;
}

void MatroskaSubtitleReader::parseCluster(const EbmlElement& cluster, const std::atomic<bool>& quit)
{
    uint64_t clusterTimecode = 0;
    // The timecode applies to the block groups that follow it. quit is tested after each child, so
    // a long cluster is also left early.
    forEachChild(cluster, [&](EbmlElement& child) {
        if (is<KaxClusterTimecode>(child) && readValue(child))
            clusterTimecode = static_cast<EbmlUInteger&>(child).GetValue();
        else if (is<KaxBlockGroup>(child))
            parseBlockGroup(child, clusterTimecode);
        return !quit;
    });
}

void MatroskaSubtitleReader::parseBlockGroup(const EbmlElement& group, uint64_t clusterTimecode)
{
    // These three carry the group's state from its block to its duration: text is added only when
    // a duration follows, and a null track makes the duration ignored.
    std::optional<SubtitleText> pending;
    std::shared_ptr<MSubtitle> track;
    float begin = 0;
    forEachChild(group, [&](EbmlElement& child) {
        if (is<KaxBlock>(child)) {
            // Other tracks' blocks (video in block groups) are not read past their number.
            const std::optional<uint64_t> number = MatroskaBlock::trackNumberOf(leafBytes(child, kBlockHeadSize));
            const auto found = number ? _subtitles.find(*number) : _subtitles.end();
            track = found == _subtitles.end() ? nullptr : found->second;
            // A full track takes nothing more: its frames are not even restored.
            if (track && track->isFull())
                track = nullptr;
            if (!track)
                return true;
            // An oversized block becomes an empty string, which parse refuses like a damaged one.
            // block->firstFrame points into bytes, so bytes must live until the frame is restored.
            const std::string bytes = child.GetSize() <= kMaximumBlockSize ? leafBytes(child, kMaximumBlockSize) : std::string();
            const std::optional<MatroskaBlock> block = MatroskaBlock::parse(bytes);
            if (!block) {
                track = nullptr;
                return true;
            }
            // The relative time may be negative: cluster 60000 and block -40 give 59960 ticks,
            // which at 1000000 ns each is 59.96 s.
            const double ticks = double(clusterTimecode) + double(block->relativeTime);
            const double seconds = ticks * double(_timecodeScale) / 1e9;
            begin = float(seconds);
            // One byte beyond the limit is asked for, to tell a cut frame from one that just fits.
            std::optional<std::string> frame = _reading[*number].compression.restore(block->firstFrame, SubtitleLimits::kFrameText + 1);
            if (!frame) {
                track = nullptr;
                return true;
            }
            if (frame->size() > SubtitleLimits::kFrameText) {
                frame->resize(SubtitleLimits::kFrameText);
                track->noteCut();
            }
            addFrame(*number, *track, *frame, seconds, pending);
        } else if (is<KaxBlockDuration>(child) && track && readValue(child)) {
            const double duration = double(static_cast<EbmlUInteger&>(child).GetValue()) * double(_timecodeScale) / 1e9;
            if (pending)
                track->addString(*pending, begin, begin + float(duration));
            // Cleared so that a second duration in the group does not add the text again.
            pending.reset();
        }
        return true;
    });
}

// Text waits for its duration in pending; a picture carries its own times.
void MatroskaSubtitleReader::addFrame(uint64_t trackNumber, MSubtitle& track, std::string_view frame, double begin,
                                      std::optional<SubtitleText>& pending)
{
    if (track.type() == "VOBSUB") {
        // A start of 59.96 s becomes 5396400 ticks; rounding absorbs the small error of the binary
        // fraction.
        const int64_t time = std::llround(begin * kTicksPerSecond);
        if (const std::optional<SubPicture> picture = SubPictureDecoder::decodeUnit(frame, time, _reading[trackNumber].colors))
            addSubPicture(track, *picture);
        return;
    }
    if (isPictureType(track.type()))
        return;
    // Empty text does not replace text already waiting, but it is kept when nothing waits.
    if (auto text = textOfFrame(track, trackNumber, untilZero(frame)); !text.text.empty() || !pending)
        pending = std::move(text);
}

// The frame arrives already ended at its first zero byte, so withoutCutCharacter acts only when
// the text still fills the limit. Types with no parser give empty text.
SubtitleText MatroskaSubtitleReader::textOfFrame(const MSubtitle& track, uint64_t trackNumber, std::string_view frame) const
{
    const std::string& type = track.type();
    if (type == "UTF8" || type == "USF") {
        // Writers store SubRip lines with CR LF.
        std::string text(withoutCutCharacter(frame));
        SubtitleTextScan::replaceAll(text, "\r\n", "\n");
        return _parser_TXT.parseSubtitleString(text);
    }
    if (type == "SSA" || type == "ASS")
        return _parser_SSA.mkvTrackNumberParseSubtitleString(trackNumber, withoutCutCharacter(frame));
    return {};
}

void MatroskaSubtitleReader::postProgress()
{
    // The end time of the lowest-numbered track stands for the progress of all; without tracks
    // begin() would have nothing to point at.
    if (_observer && !_subtitles.empty())
        _observer->subtitleTrackIsLoading(this, _subtitles.begin()->second->endTime());
}
