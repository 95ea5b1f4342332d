/*
 * Keeps the images of one inclusive index range, _releaseBeginIndex to _releaseEndIndex, in step
 * with the display; an end below the begin means empty. step() compares the source's stamp, seek
 * and play indexes with the last handled ones, records the new value and then moves the range.
 * Because it is recorded first, makeTexImages can notice a newer stamp or seek while it renders
 * and give up early, leaving that change to the next step(). Only the intervals are atomic, so the
 * range itself belongs to the thread that calls step().
 */
#include "subtitle/SubtitleRenderWindow.h"

#include <algorithm>

namespace {

// A burst of attribute changes is rendered once.
constexpr double kRestampDelay = 0.2;
// Items further ahead than this are rendered with a pause after each, not to compete with
// playback.
constexpr float kNearDistance = 5.0f;
constexpr double kFarItemPause = 0.01;

} // namespace

SubtitleRenderWindow::SubtitleRenderWindow(SubtitleRenderSource& source) : _source(source) {}

void SubtitleRenderWindow::reset()
{
    _releaseBeginIndex = 0;
    _releaseEndIndex = -1;
    // Unless the source's stamp is -1 too, the next step() sees a new stamp and remakes
    // everything. Images are not released here.
    _lastRenderStamp = -1;
    _lastSeekIndex = _source.seekIndex();
    _lastPlayIndex = _source.playIndex();
}

bool SubtitleRenderWindow::hasWork()
{
    return _lastRenderStamp != _source.renderStamp() || _lastSeekIndex != _source.seekIndex()
        || _lastPlayIndex != _source.playIndex();
}

void SubtitleRenderWindow::step()
{
    const int stamp = _source.renderStamp();
    if (stamp != _lastRenderStamp) {
        _lastRenderStamp = stamp;
        // If the stamp changes again during this pause, makeTexImages stops before its first item
        // and the next step() waits anew.
        _source.pause(kRestampDelay);
        remakeAllTexImages();
        return;
    }
    const int seek = _source.seekIndex();
    if (seek != _lastSeekIndex) {
        _lastSeekIndex = seek;
        // An index outside the items counts as handled and leaves the window as it was.
        if (seek < 0 || seek >= _source.itemCount())
            return;
        if (seek < _releaseBeginIndex)
            remakeForBeyondBackwardSeek(seek);
        else if (seek > _releaseEndIndex)
            remakeForBeyondForwardSeek(seek);
        else if (seek != _releaseBeginIndex)
            remakeForInsideReleaseRange(seek);
        return;
    }
    const int play = _source.playIndex();
    if (play != _lastPlayIndex) {
        _lastPlayIndex = play;
        // An empty window (nothing was playing when the stamp was taken) starts here too.
        if (play >= 0 && play < _source.itemCount() && (play != _releaseBeginIndex || windowIsEmpty()))
            remakeForInsideReleaseRange(play);
    }
}

void SubtitleRenderWindow::releaseAll()
{
    releaseTexImages(_releaseBeginIndex, _releaseEndIndex);
}

// Renders from one index up to another, or to the last item when to lies below from, and extends
// the window's end to match. The end never shrinks here, so a caller that wants it lower resets it
// first.
int SubtitleRenderWindow::makeTexImages(int from, int to, float baseTime)
{
    const int last = _source.itemCount() - 1;
    if (to < from)
        to = last;
    if (to < from) {
        _releaseEndIndex = std::max(_releaseEndIndex, to);
        return to;
    }
    int result = from;
    int index = from;
    float distance = 0;
    while (true) {
        // distance belongs to the item just made, so the first item past the interval is still
        // rendered. With base time 100, an interval of 30 and items beginning at 100, 120, 135 and
        // 140, the one at 135 is made and the one at 140 is not.
        if (_source.quitRequested() || _source.renderStamp() != _lastRenderStamp
            || _source.seekIndex() != _lastSeekIndex || index > to || distance > _forwardRenderInterval) {
            // The window ends at the last item made: one counted in without its image would
            // never be made when it is sought to.
            result = index - 1;
            break;
        }
        _source.renderItem(index, _lastRenderStamp);
        distance = _source.itemBeginTime(index) - baseTime;
        if (distance > kNearDistance)
            _source.pause(kFarItemPause);
        // Items the play position passed meanwhile are not worth rendering.
        index = std::max(index, _source.playIndex()) + 1;
        if (index > to) {
            result = to;
            break;
        }
    }
    result = std::min(result, last);
    _releaseEndIndex = std::max(_releaseEndIndex, result);
    return result;
}

// The bounds are clamped to the existing items, and an empty range releases nothing.
void SubtitleRenderWindow::releaseTexImages(int from, int to)
{
    const int last = _source.itemCount() - 1;
    for (int i = std::max(from, 0); i <= std::min(to, last); ++i)
        _source.releaseItem(i);
}

void SubtitleRenderWindow::remakeAllTexImages()
{
    releaseAll();
    const int play = _source.playIndex();
    _releaseBeginIndex = std::max(play, 0);
    _releaseEndIndex = -1;
    // The interval counts from the end of the playing item, while the seek and play moves count
    // from the beginning of theirs.
    if (play >= 0 && play < _source.itemCount())
        makeTexImages(play, -1, _source.itemEndTime(play));
}

// Keeps the old images still near the new position and releases the rest. With window 20 to 30, a
// seek to 15 that ends at 100 and an interval of 30, an item 26 beginning at 131 is the first too
// far: 26 to 30 go, and 15 to 25 is made. Relies on items being ordered by begin time.
void SubtitleRenderWindow::remakeForBeyondBackwardSeek(int seekIndex)
{
    const float end = _source.itemEndTime(seekIndex);
    int firstFar = _releaseBeginIndex;
    if (!windowIsEmpty()) {
        firstFar = _releaseEndIndex + 1;
        for (int i = _releaseBeginIndex; i <= _releaseEndIndex; ++i) {
            if (_source.itemBeginTime(i) > end + _forwardRenderInterval) {
                firstFar = i;
                break;
            }
        }
    }
    releaseTexImages(firstFar, _releaseEndIndex);
    _releaseEndIndex = firstFar - 1 > _releaseBeginIndex ? firstFar - 1 : -1;
    _releaseBeginIndex = seekIndex;
    makeTexImages(seekIndex, _releaseEndIndex, _source.itemBeginTime(seekIndex));
}

void SubtitleRenderWindow::remakeForBeyondForwardSeek(int seekIndex)
{
    const float begin = _source.itemBeginTime(seekIndex);
    // For an empty window this equals the end, so nothing is released and the window starts at the
    // seek index.
    int lastOld = _releaseEndIndex;
    if (!windowIsEmpty()) {
        lastOld = _releaseBeginIndex - 1;
        for (int i = _releaseEndIndex; i >= _releaseBeginIndex; --i) {
            // With window 10 to 20, a seek to an item beginning at 100 and an interval of 30, an
            // item 16 ending at 68 is the last one before 70: 10 to 16 are released and 17 becomes
            // the begin.
            if (_source.itemEndTime(i) < begin - _backwardRenderInterval) {
                lastOld = i;
                break;
            }
        }
    }
    releaseTexImages(_releaseBeginIndex, lastOld);
    // Has to read the old end before it is reset below. Even if rendering stops at once,
    // makeTexImages puts the end back to seekIndex - 1, so the kept images stay inside the window.
    _releaseBeginIndex = lastOld == _releaseEndIndex ? seekIndex : lastOld + 1;
    _releaseEndIndex = -1;
    makeTexImages(seekIndex, -1, begin);
}

void SubtitleRenderWindow::remakeForInsideReleaseRange(int index)
{
    const float begin = _source.itemBeginTime(index);
    // One below the begin stands for nothing to release.
    int lastOld = _releaseBeginIndex - 1;
    for (int i = index; i >= _releaseBeginIndex; --i) {
        if (_source.itemEndTime(i) < begin - _backwardRenderInterval) {
            lastOld = i;
            break;
        }
    }
    if (lastOld >= _releaseBeginIndex) {
        releaseTexImages(_releaseBeginIndex, lastOld);
        _releaseBeginIndex = lastOld == index ? index : lastOld + 1;
    }
    // The old end stays: images after the new position are still held and still in the window.
    makeTexImages(index, -1, begin);
}
