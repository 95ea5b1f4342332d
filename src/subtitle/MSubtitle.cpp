/*
 * Keeps a track's timed items sorted and answers which item belongs to a time. Cues with a known
 * end are first queued, and the next use of the list builds them into items, either in one sweep
 * or one by one; text with an open end and pictures go into the list directly. Each addition to
 * the list is charged against a budget that, once exceeded, closes the track for good. Methods
 * ending in Locked expect _itemsLock to be held already; the mutex is not recursive, so they must
 * not call the public methods that take it.
 */
#include "subtitle/MSubtitle.h"

#include "subtitle/SubtitleLimits.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr float kLastItemDuration = 5.0f;
// Lands a seek just inside an item.
constexpr float kSeekInset = 0.1f;

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    // The unsigned char parameter matters: tolower is undefined for the negative values a signed
    // char gives for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

} // namespace

// Name and language start as the caller's placeholders, and UIName treats a non-empty placeholder
// like any real name.
MSubtitle::MSubtitle(std::filesystem::path url, const SubtitleNames& names)
    : _url(std::move(url)), _name(names.unnamed), _language(names.unknownLanguage)
{
}

MSubtitle::~MSubtitle()
{
    // The render thread works on this object, so it must be joined before the members go;
    // destroying a std::thread that is still joinable would also terminate the program.
    quitRenderThread();
}

std::string MSubtitle::summary() const
{
    std::string text = _type + ", " + _name + " (" + _language + ")";
    if (!_extraInfo.empty())
        text += ", " + _extraInfo;
    return text;
}

// Builds the fullest label the filled fields allow: "Track 1", "Main" and "en" give "Track 1 -
// Main (en)". A language with nothing before it stands without parentheses.
std::string MSubtitle::UIName(const std::string& unknownSubtitle) const
{
    const std::string& t = _trackName;
    const std::string& n = _name;
    const std::string& l = _language;
    if (!t.empty()) {
        if (!n.empty() && !l.empty())
            return t + " - " + n + " (" + l + ")";
        if (!l.empty())
            return t + " (" + l + ")";
        if (!n.empty())
            return t + " - " + n;
        return t;
    }
    if (!n.empty() && !l.empty())
        return n + " (" + l + ")";
    if (!n.empty())
        return n;
    if (!l.empty())
        return l;
    return unknownSubtitle;
}

bool MSubtitle::checkDefaultLanguage(const std::vector<std::string>& identifiers) const
{
    const std::string fields[] = {lowerAscii(_name), lowerAscii(_language), lowerAscii(_extraInfo)};
    for (const std::string& identifier : identifiers) {
        const std::string id = lowerAscii(identifier);
        // An empty string is found in every field, so without this skip a blank identifier would
        // match any track.
        if (id.empty())
            continue;
        for (const std::string& field : fields)
            if (field.find(id) != std::string::npos)
                return true;
    }
    return false;
}

void MSubtitle::setEnabled(bool enabled)
{
    // exchange returns the old value in the same atomic step, so setting the same state again
    // neither resets the cache nor calls the listener.
    if (_enabled.exchange(enabled) == enabled)
        return;
    _indexCache = -1;
    if (_enableChangeListener)
        _enableChangeListener(*this);
}

bool MSubtitle::isEmpty() const
{
    std::lock_guard lock(_itemsLock);
    settleCuesLocked();
    return _items.empty();
}

int MSubtitle::itemCount()
{
    std::lock_guard lock(_itemsLock);
    settleCuesLocked();
    return static_cast<int>(_items.size());
}

float MSubtitle::beginTime() const
{
    std::lock_guard lock(_itemsLock);
    settleCuesLocked();
    return _items.empty() ? 0 : _items.front()->beginTime();
}

// Negative while the last item is still open; checkEndTimes gives it a real end.
float MSubtitle::endTime() const
{
    std::lock_guard lock(_itemsLock);
    settleCuesLocked();
    return _items.empty() ? 0 : _items.back()->endTime();
}

// The vector is a copy, but its pointers share the items with the track, so later changes to an
// item's text or times show through.
std::vector<MSubtitle::ItemPtr> MSubtitle::items() const
{
    std::lock_guard lock(_itemsLock);
    settleCuesLocked();
    return _items;
}

bool MSubtitle::spendLocked(size_t bytes, size_t items) const
{
    // Refusal is permanent: if 10 bytes are left and 12 are asked for, a later request for 3 is
    // refused too. This way no small text slips in after a larger one was left out.
    if (_full)
        return false;
    if (_spent + bytes > SubtitleLimits::kTrackText || _items.size() + items > SubtitleLimits::kTrackItems) {
        _full = true;
        _cut = true;
        return false;
    }
    _spent += bytes;
    return true;
}

bool MSubtitle::insertItemLocked(size_t position, SubtitleText string, float beginTime, float endTime) const
{
    // The extra byte makes even an empty text cost something. On false nothing was inserted, and a
    // caller in the middle of a split must stop there.
    if (!spendLocked(string.text.size() + 1, 1))
        return false;
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(position),
                  std::make_shared<MSubtitleItem>(std::move(string), beginTime, endTime));
    return true;
}

bool MSubtitle::appendLocked(MSubtitleItem& item, const SubtitleText& line) const
{
    if (!spendLocked(line.text.size() + 1, 0))
        return false;
    item.joinLine(line);
    return true;
}

void MSubtitle::addString(const SubtitleText& string, float time, std::string_view joiner)
{
    std::lock_guard lock(_itemsLock);
    settleCuesLocked();
    _hasLooseItems = true;
    size_t position = 0;
    // Searching from the end places text that arrives in time order on the first step. If no item
    // begins at or before time, position stays 0 and the text goes to the front.
    for (size_t i = _items.size(); i-- > 0;) {
        MSubtitleItem& item = *_items[i];
        if (item.beginTime() == time) {
            if (!string.empty() && spendLocked(joiner.size() + string.text.size(), 0)) {
                if (!item.string().empty())
                    item.appendString(SubtitleText(std::string(joiner)));
                item.appendString(string);
            }
            return;
        }
        if (item.beginTime() < time) {
            // Also shortens an item that already has an end: 2 to 10 becomes 2 to 6 when text
            // arrives at 6.
            if (item.endTime() < 0 || item.endTime() > time)
                item.setEndTime(time);
            position = i + 1;
            break;
        }
    }
    if (!string.empty())
        insertItemLocked(position, string, time, -1);
}

void MSubtitle::addString(const SubtitleText& string, float beginTime, float endTime)
{
    std::lock_guard lock(_itemsLock);
    // A cue from 5 to 5 would have no time on screen and is dropped; a negative end passes because
    // it means open.
    if (endTime >= 0 && endTime <= beginTime)
        return;
    if (endTime >= 0) {
        // spendLocked sets _cut together with _full, so a cue dropped here is already reported.
        if (!_full)
            _pendingCues.push_back({string, beginTime, endTime});
        return;
    }
    // Cues queued earlier must be in the list first, because this one may have to join or split
    // them.
    settleCuesLocked();
    _hasLooseItems = true;
    insertCueLocked(string, beginTime, endTime);
}

void MSubtitle::settleCuesLocked() const
{
    if (_pendingCues.empty())
        return;
    const std::vector<SubtitleCue> cues = std::move(_pendingCues);
    _pendingCues.clear();
    const auto afterItems = [this](const SubtitleCue& cue) { return cue.begin >= _items.back()->endTime(); };
    // The sweep only appends, so it needs all new cues to begin at or after the last end. With a
    // last end of 10, cues at 10 and 12 qualify, but one at 8 sends the whole batch through
    // insertCueLocked. An open end is ruled out separately, since -1 would let any cue pass the
    // comparison.
    const bool sweepable = _items.empty() || (_items.back()->endTime() >= 0 && std::all_of(cues.begin(), cues.end(), afterItems));
    if (_hasLooseItems || !sweepable) {
        for (const SubtitleCue& cue : cues)
            insertCueLocked(cue.text, cue.begin, cue.end);
        return;
    }
    SubtitleCueSweep::sweep(cues, [this](SubtitleCue&& item) {
        return insertItemLocked(_items.size(), std::move(item.text), item.begin, item.end);
    });
}

// Works as a loop rather than recursively: each pass either inserts and stops, or moves the
// begin forward to the next item boundary. Each pass is paid for, so that a cue reaching over
// many items stops at the track's limit.
void MSubtitle::insertCueLocked(const SubtitleText& string, float beginTime, float endTime) const
{
    // Example: B from 4 to 6 meets A from 0 to 10. The first pass cuts off A from 0 to 4 and moves
    // the rest to begin at 4; the second inserts A with B from 4 to 6 and leaves A from 6 to 10.
    float b = beginTime;
    float e = endTime;
    while (spendLocked(1, 0)) {
        auto after = std::upper_bound(_items.begin(), _items.end(), b,
                                      [](float t, const ItemPtr& item) { return t < item->beginTime(); });
        const size_t next = static_cast<size_t>(after - _items.begin());
        if (next == 0) {
            // Before every item: the part that reaches into the first item joins it.
            if (!_items.empty() && e >= 0 && e > _items.front()->beginTime()) {
                const float firstBegin = _items.front()->beginTime();
                if (!insertItemLocked(0, string, b, firstBegin))
                    return;
                b = firstBegin;
                continue;
            }
            insertItemLocked(0, string, b, e);
            return;
        }
        // Refers to the item itself, not to its slot in the vector, so it stays valid when the
        // insertions below shift the list.
        MSubtitleItem& p = *_items[next - 1];
        if (p.endTime() < 0 && p.beginTime() == b) {
            // An open item of the same begin: one subtitle of several lines.
            if (p.string().empty())
                p.appendString(string);
            else
                appendLocked(p, string);
            if (e >= 0)
                p.setEndTime(e);
            return;
        }
        if (p.endTime() < 0 || b >= p.endTime()) {
            // After P; an open end is never a split point. The part that reaches into the next
            // item joins it, so nothing overlaps.
            if (next < _items.size() && e >= 0 && e > _items[next]->beginTime()) {
                const float nextBegin = _items[next]->beginTime();
                if (!insertItemLocked(next, string, b, nextBegin))
                    return;
                b = nextBegin;
                continue;
            }
            insertItemLocked(next, string, b, e);
            return;
        }
        // An open cue that starts inside a closed item takes that item's end; the comparisons
        // below rely on e being a real time.
        if (e < 0)
            e = p.endTime();
        if (p.beginTime() < b) {
            if (!insertItemLocked(next - 1, p.string(), p.beginTime(), b))
                return;
            // The item now begins exactly at b, so the next pass gets past this split and reaches
            // one of the joining cases below.
            p.setBeginTime(b);
            continue;
        }
        if (p.endTime() == e) {
            appendLocked(p, string);
            return;
        }
        if (p.endTime() > e) {
            SubtitleText both = p.string();
            SubtitleCueSweep::joinLine(both, string);
            if (!insertItemLocked(next - 1, std::move(both), b, e))
                return;
            p.setBeginTime(e);
            return;
        }
        // The cue outlasts this item: 4 to 12 over an item from 4 to 10 joins it, then goes on
        // from 10 with the remaining 2 seconds.
        if (!appendLocked(p, string))
            return;
        b = p.endTime();
    }
}

void MSubtitle::addImage(SubtitleImagePtr image, float beginTime, float endTime)
{
    std::lock_guard lock(_itemsLock);
    settleCuesLocked();
    _hasLooseItems = true;
    // A picture is charged as one item and no text bytes.
    if (!spendLocked(0, 1))
        return;
    // Pictures may come out of order (a unit's own start command); the list stays sorted.
    const auto after = std::upper_bound(_items.begin(), _items.end(), beginTime,
                                        [](float t, const ItemPtr& item) { return t < item->beginTime(); });
    // upper_bound points past equal begins, so pictures with the same begin keep their order of
    // arrival.
    _items.insert(after, std::make_shared<MSubtitleItem>(std::move(image), beginTime, endTime));
}

void MSubtitle::checkEndTimes()
{
    std::lock_guard lock(_itemsLock);
    settleCuesLocked();
    for (size_t i = 0; i < _items.size(); ++i) {
        MSubtitleItem& item = *_items[i];
        if (item.endTime() >= 0)
            continue;
        // Open items at 3 and 7 end at 7 and 12.
        item.setEndTime(i + 1 < _items.size() ? _items[i + 1]->beginTime() : item.beginTime() + kLastItemDuration);
    }
}

int MSubtitle::indexAtTime(float time, int direction)
{
    std::lock_guard lock(_itemsLock);
    return indexAtTimeLocked(time, direction);
}

// Searches outward from the last result, which keeps steady playback to a few steps. With items 1
// to 3 and 5 to 7, time 4 lies in the gap: direction 0 gives -1, direction -1 gives index 0 and +1
// gives index 1. Ends should be closed by checkEndTimes first, because an end of -1 counts as
// already past.
int MSubtitle::indexAtTimeLocked(float t, int direction)
{
    settleCuesLocked();
    const int n = static_cast<int>(_items.size());
    int i = std::max(_indexCache.load(), 0);
    int result;
    // An empty list lands here and gives -1 for every direction, as n - 1 is then -1 too.
    if (i >= n) {
        result = direction < 0 ? n - 1 : -1;
    } else if (t < _items[i]->beginTime()) {
        while (i >= 0 && _items[i]->beginTime() > t)
            --i;
        if (i < 0)
            result = direction > 0 ? 0 : -1;
        else if (t < _items[i]->endTime())
            result = i;
        else
            result = direction == 0 ? -1 : direction < 0 ? i : (i + 1 < n ? i + 1 : -1);
    } else if (t > _items[i]->endTime()) {
        // Takes at least one step, since t is past the end of the starting item; that keeps i - 1
        // below a valid index.
        while (i < n && _items[i]->endTime() <= t)
            ++i;
        if (i >= n)
            result = direction < 0 ? n - 1 : -1;
        else if (t < _items[i]->beginTime())
            result = direction == 0 ? -1 : direction < 0 ? i - 1 : i;
        else
            result = i;
    } else {
        result = i;
    }
    // A miss is stored as well, and -1 makes the next search start at item 0. The cache is atomic
    // because setEnabled resets it without holding _itemsLock.
    _indexCache = result;
    return result;
}

MSubtitle::ItemPtr MSubtitle::itemAtTime(float time, int direction)
{
    // One lock covers both the search and the access, so the index still fits the list when it is
    // used.
    std::lock_guard lock(_itemsLock);
    const int index = indexAtTimeLocked(time, direction);
    return index < 0 ? nullptr : _items[static_cast<size_t>(index)];
}

std::optional<float> MSubtitle::prevSubtitleTime(float time)
{
    std::lock_guard lock(_itemsLock);
    settleCuesLocked();
    if (_items.empty())
        return std::nullopt;
    // Before the first item the search gives -1, which is raised to 0: with a first item at 1,
    // time 0 leads to 1.1.
    const int index = std::max(indexAtTimeLocked(time, -1), 0);
    return _items[static_cast<size_t>(index)]->beginTime() + kSeekInset;
}

std::optional<float> MSubtitle::nextSubtitleTime(float time)
{
    std::lock_guard lock(_itemsLock);
    settleCuesLocked();
    if (_items.empty())
        return std::nullopt;
    int index = indexAtTimeLocked(time, +1);
    // Past the last item there is nothing to move on to, so the seek goes to the begin of the last
    // one.
    if (index < 0)
        index = static_cast<int>(_items.size()) - 1;
    return _items[static_cast<size_t>(index)]->beginTime() + kSeekInset;
}
