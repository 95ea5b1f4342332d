/*
 * Keeps a cue's text or picture and caches the image rendered from it together with an integer
 * stamp. makeTexImage fills the cache, texImage only looks at it and releaseTexImage empties it,
 * with _texLock guarding both fields.
 */
#include "subtitle/MSubtitleItem.h"

#include "subtitle/SubtitleCueSweep.h"
#include "subtitle/SubtitleRenderer.h"

MSubtitleItem::MSubtitleItem(SubtitleText string, float beginTime, float endTime)
    : _string(std::move(string)), _beginTime(beginTime), _endTime(endTime)
{
}

MSubtitleItem::MSubtitleItem(SubtitleImagePtr image, float beginTime, float endTime)
    : _image(std::move(image)), _beginTime(beginTime), _endTime(endTime)
{
}

void MSubtitleItem::joinLine(const SubtitleText& line)
{
    SubtitleCueSweep::joinLine(_string, line);
}

SubtitleImagePtr MSubtitleItem::texImage(int stamp)
{
    // makeTexImage holds this lock for a whole render, so a plain lock would make the caller wait
    // that long.
    std::unique_lock lock(_texLock, std::try_to_lock);
    if (!lock.owns_lock() || _texStamp != stamp)
        return nullptr;
    return _texImage;
}

int MSubtitleItem::texStamp()
{
    std::lock_guard lock(_texLock);
    return _texStamp;
}

SubtitleImagePtr MSubtitleItem::makeTexImage(SubtitleRenderer& renderer, int stamp, const std::function<bool()>& stopped)
{
    std::lock_guard lock(_texLock);
    if (_texImage && _texStamp == stamp)
        return _texImage;
    _texImage.reset();
    _texImage = _image ? renderer.makeTexImageForImage(_image) : renderer.makeTexImageForString(_string, stopped);
    // Stored even after a null render; the check above also tests the image, so the next call
    // tries again.
    _texStamp = stamp;
    return _texImage;
}

void MSubtitleItem::releaseTexImage()
{
    std::lock_guard lock(_texLock);
    _texImage.reset();
    _texStamp = 0;
}
