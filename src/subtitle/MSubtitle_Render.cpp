/*
 * Runs the render thread of a subtitle track and serves its images to playback. texImageAtTime
 * finds the cue for a time, publishes its index and wakes the thread if that index changed; the
 * thread then advances _window step by step and sleeps when there is no work. Items, renderer and
 * wake-up flag each have their own lock.
 */
#include "subtitle/MSubtitle.h"

#include "subtitle/SubtitleRenderer.h"

#include <chrono>

std::shared_ptr<SubtitleRenderer> MSubtitle::movieOSD() const
{
    std::lock_guard lock(_rendererLock);
    return _movieOSD;
}

void MSubtitle::setMovieOSD(std::shared_ptr<SubtitleRenderer> renderer)
{
    std::lock_guard lock(_rendererLock);
    _movieOSD = std::move(renderer);
}

float MSubtitle::forwardRenderInterval() const
{
    return _window.forwardRenderInterval();
}

void MSubtitle::setForwardRenderInterval(float seconds)
{
    _window.setForwardRenderInterval(seconds);
}

float MSubtitle::backwardRenderInterval() const
{
    return _window.backwardRenderInterval();
}

void MSubtitle::setBackwardRenderInterval(float seconds)
{
    _window.setBackwardRenderInterval(seconds);
}

void MSubtitle::setRenderingEnabled(bool enabled)
{
    _renderingEnabled = enabled;
    if (enabled)
        setNeedsRemakeTexImages();
}

void MSubtitle::startRenderThread()
{
    if (_renderThread.joinable())
        return;
    _renderStamp = 0;
    _quitRenderThreadRequested = false;
    _renderingEnabled = true;
    // Reset before the thread exists, so nothing else is stepping the window.
    _window.reset();
    _renderThread = std::thread([this] { renderLoop(); });
}

void MSubtitle::quitRenderThread()
{
    if (!_renderThread.joinable())
        return;
    // The order matters: the flag is set before the signal, so the woken thread sees it, and the
    // images are released only after the join, when the thread no longer uses the window.
    _quitRenderThreadRequested = true;
    signalRenderThread();
    _renderThread.join();
    _window.releaseAll();
}

void MSubtitle::setNeedsRemakeTexImages()
{
    ++_renderStamp;
    signalRenderThread();
}

void MSubtitle::signalRenderThread()
{
    {
        // The flag remembers a signal sent between the thread's check for work and its wait, which
        // would otherwise be lost.
        std::lock_guard lock(_renderConditionLock);
        _renderSignalled = true;
    }
    _renderCondition.notify_one();
}

void MSubtitle::renderLoop()
{
    while (!_quitRenderThreadRequested) {
        if (!_window.hasWork() || !_renderingEnabled) {
            std::unique_lock lock(_renderConditionLock);
            _renderCondition.wait(lock, [this] { return _renderSignalled; });
            _renderSignalled = false;
            // Goes back to test quit, work and the enabled flag afresh, as a signal does not say
            // what changed.
            continue;
        }
        _window.step();
    }
}

void MSubtitle::updatePlaySeekIndexes(int index, bool isSeek)
{
    bool changed = _playIndex.exchange(index) != index;
    // The seek index moves only on a seek, while the play index follows every call.
    if (isSeek && _seekIndex.exchange(index) != index)
        changed = true;
    if (changed)
        signalRenderThread();
}

// Returns null when rendering is off or the items are locked elsewhere; isRendering then keeps the
// caller's value. Otherwise it tells whether a cue covers this time.
SubtitleImagePtr MSubtitle::texImageAtTime(float time, bool isSeek, bool& isRendering)
{
    if (!_renderingEnabled)
        return nullptr;
    ItemPtr shown;
    int index;
    {
        // Only tries the lock, so the caller never waits for a thread that is holding the items.
        std::unique_lock lock(_itemsLock, std::try_to_lock);
        if (!lock.owns_lock())
            return nullptr;
        index = indexAtTimeLocked(time, 0);
        if (index >= 0) {
            shown = _items[static_cast<size_t>(index)];
        } else {
            // With no cue at this time, a second lookup supplies an index for the render thread,
            // though nothing is shown.
            index = indexAtTimeLocked(time, +1);
        }
    }
    if (shown) {
        updatePlaySeekIndexes(index, isSeek);
        isRendering = true;
        return shown->texImage(_renderStamp);
    }
    if (index >= 0)
        updatePlaySeekIndexes(index, isSeek);
    isRendering = false;
    return nullptr;
}

MSubtitle::ItemPtr MSubtitle::itemAt(int index)
{
    std::lock_guard lock(_itemsLock);
    settleCuesLocked();
    if (index < 0 || index >= static_cast<int>(_items.size()))
        return nullptr;
    return _items[static_cast<size_t>(index)];
}

float MSubtitle::itemBeginTime(int index)
{
    const ItemPtr item = itemAt(index);
    // itemAt has already released this lock, so taking it again cannot block on itself.
    std::lock_guard lock(_itemsLock);
    return item ? item->beginTime() : 0;
}

float MSubtitle::itemEndTime(int index)
{
    const ItemPtr item = itemAt(index);
    std::lock_guard lock(_itemsLock);
    return item ? item->endTime() : 0;
}

void MSubtitle::renderItem(int index, int stamp)
{
    const ItemPtr item = itemAt(index);
    const std::shared_ptr<SubtitleRenderer> renderer = movieOSD();
    // No lock of this class is held here while drawing; the shared pointers keep item and renderer
    // alive.
    if (item && renderer)
        item->makeTexImage(*renderer, stamp, [this] { return _quitRenderThreadRequested.load(); });
}

void MSubtitle::releaseItem(int index)
{
    if (const ItemPtr item = itemAt(index))
        item->releaseTexImage();
}

// A quit ends the pause at once.
void MSubtitle::pause(double seconds)
{
    std::unique_lock lock(_renderConditionLock);
    // Waits on the quit flag alone, so an ordinary signal does not shorten the pause.
    _renderCondition.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _quitRenderThreadRequested.load(); });
}
