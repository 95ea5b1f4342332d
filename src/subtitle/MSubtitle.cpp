#include "subtitle/MSubtitle.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr float kLastItemDuration = 5.0f;
// Lands a seek just inside an item.
constexpr float kSeekInset = 0.1f;

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

} // namespace

MSubtitle::MSubtitle(std::filesystem::path url, const SubtitleNames& names)
    : _url(std::move(url)), _name(names.unnamed), _language(names.unknownLanguage)
{
}

MSubtitle::~MSubtitle()
{
    quitRenderThread();
}

std::string MSubtitle::summary() const
{
    std::string text = _type + ", " + _name + " (" + _language + ")";
    if (!_extraInfo.empty())
        text += ", " + _extraInfo;
    return text;
}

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
    if (_enabled.exchange(enabled) == enabled)
        return;
    _indexCache = -1;
    if (_enableChangeListener)
        _enableChangeListener(*this);
}

bool MSubtitle::isEmpty() const
{
    std::lock_guard lock(_itemsLock);
    return _items.empty();
}

int MSubtitle::itemCount()
{
    std::lock_guard lock(_itemsLock);
    return static_cast<int>(_items.size());
}

float MSubtitle::beginTime() const
{
    std::lock_guard lock(_itemsLock);
    return _items.empty() ? 0 : _items.front()->beginTime();
}

float MSubtitle::endTime() const
{
    std::lock_guard lock(_itemsLock);
    return _items.empty() ? 0 : _items.back()->endTime();
}

std::vector<MSubtitle::ItemPtr> MSubtitle::items() const
{
    std::lock_guard lock(_itemsLock);
    return _items;
}

void MSubtitle::insertItem(size_t position, SubtitleText string, float beginTime, float endTime)
{
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(position),
                  std::make_shared<MSubtitleItem>(std::move(string), beginTime, endTime));
}

void MSubtitle::addString(const SubtitleText& string, float time, std::string_view joiner)
{
    std::lock_guard lock(_itemsLock);
    size_t position = 0;
    for (size_t i = _items.size(); i-- > 0;) {
        MSubtitleItem& item = *_items[i];
        if (item.beginTime() == time) {
            if (!string.empty()) {
                if (!item.string().empty())
                    item.appendString(SubtitleText(std::string(joiner)));
                item.appendString(string);
            }
            return;
        }
        if (item.beginTime() < time) {
            if (item.endTime() < 0 || item.endTime() > time)
                item.setEndTime(time);
            position = i + 1;
            break;
        }
    }
    if (!string.empty())
        insertItem(position, string, time, -1);
}

namespace {

SubtitleText joined(const SubtitleText& first, const SubtitleText& second)
{
    SubtitleText text = first;
    text.append("\n");
    text.append(second);
    return text;
}

} // namespace

// Works as a loop rather than recursively: each pass either inserts and stops, or moves the
// begin forward to the next item boundary.
void MSubtitle::addString(const SubtitleText& string, float beginTime, float endTime)
{
    std::lock_guard lock(_itemsLock);
    float b = beginTime;
    float e = endTime;
    if (e >= 0 && e <= b)
        return;
    while (true) {
        auto after = std::upper_bound(_items.begin(), _items.end(), b,
                                      [](float t, const ItemPtr& item) { return t < item->beginTime(); });
        const size_t next = static_cast<size_t>(after - _items.begin());
        if (next == 0) {
            // Before every item: the part that reaches into the first item joins it.
            if (!_items.empty() && e >= 0 && e > _items.front()->beginTime()) {
                const float firstBegin = _items.front()->beginTime();
                insertItem(0, string, b, firstBegin);
                b = firstBegin;
                continue;
            }
            insertItem(0, string, b, e);
            return;
        }
        MSubtitleItem& p = *_items[next - 1];
        if (p.endTime() < 0 && p.beginTime() == b) {
            // An open item of the same begin: one subtitle of several lines.
            p.appendString(p.string().empty() ? string : joined({}, string));
            if (e >= 0)
                p.setEndTime(e);
            return;
        }
        if (p.endTime() < 0 || b >= p.endTime()) {
            // After P; an open end is never a split point. The part that reaches into the next
            // item joins it, so nothing overlaps.
            if (next < _items.size() && e >= 0 && e > _items[next]->beginTime()) {
                const float nextBegin = _items[next]->beginTime();
                insertItem(next, string, b, nextBegin);
                b = nextBegin;
                continue;
            }
            insertItem(next, string, b, e);
            return;
        }
        if (e < 0)
            e = p.endTime();
        if (p.beginTime() < b) {
            const float oldBegin = p.beginTime();
            const SubtitleText head = p.string();
            p.setBeginTime(b);
            insertItem(next - 1, head, oldBegin, b);
            continue;
        }
        if (p.endTime() == e) {
            p.appendString(joined({}, string));
            return;
        }
        if (p.endTime() > e) {
            const SubtitleText both = joined(p.string(), string);
            p.setBeginTime(e);
            insertItem(next - 1, both, b, e);
            return;
        }
        p.appendString(joined({}, string));
        b = p.endTime();
    }
}

void MSubtitle::addImage(SubtitleImagePtr image, float beginTime, float endTime)
{
    std::lock_guard lock(_itemsLock);
    // Pictures may come out of order (a unit's own start command); the list stays sorted.
    const auto after = std::upper_bound(_items.begin(), _items.end(), beginTime,
                                        [](float t, const ItemPtr& item) { return t < item->beginTime(); });
    _items.insert(after, std::make_shared<MSubtitleItem>(std::move(image), beginTime, endTime));
}

void MSubtitle::checkEndTimes()
{
    std::lock_guard lock(_itemsLock);
    for (size_t i = 0; i < _items.size(); ++i) {
        MSubtitleItem& item = *_items[i];
        if (item.endTime() >= 0)
            continue;
        item.setEndTime(i + 1 < _items.size() ? _items[i + 1]->beginTime() : item.beginTime() + kLastItemDuration);
    }
}

int MSubtitle::indexAtTime(float time, int direction)
{
    std::lock_guard lock(_itemsLock);
    return indexAtTimeLocked(time, direction);
}

int MSubtitle::indexAtTimeLocked(float t, int direction)
{
    const int n = static_cast<int>(_items.size());
    int i = std::max(_indexCache.load(), 0);
    int result;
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
    _indexCache = result;
    return result;
}

MSubtitle::ItemPtr MSubtitle::itemAtTime(float time, int direction)
{
    std::lock_guard lock(_itemsLock);
    const int index = indexAtTimeLocked(time, direction);
    return index < 0 ? nullptr : _items[static_cast<size_t>(index)];
}

std::optional<float> MSubtitle::prevSubtitleTime(float time)
{
    std::lock_guard lock(_itemsLock);
    if (_items.empty())
        return std::nullopt;
    const int index = std::max(indexAtTimeLocked(time, -1), 0);
    return _items[static_cast<size_t>(index)]->beginTime() + kSeekInset;
}

std::optional<float> MSubtitle::nextSubtitleTime(float time)
{
    std::lock_guard lock(_itemsLock);
    if (_items.empty())
        return std::nullopt;
    int index = indexAtTimeLocked(time, +1);
    if (index < 0)
        index = static_cast<int>(_items.size()) - 1;
    return _items[static_cast<size_t>(index)]->beginTime() + kSeekInset;
}
