/*
 * Brings the progress of subtitle loads from the loaders' threads to the bridge's own thread and
 * condenses it into one loading time and an items-read signal. The relay emits the bridge's
 * signals on the loader's thread, and queued connections run the handlers later on the bridge's
 * thread. The map of loads is therefore changed on that thread only and needs no lock; the mutex
 * guards just the relay's pointer to the bridge.
 */
#include "app/SubtitleLoadingBridge.h"

#include "subtitle/SubtitleLoadingObserver.h"

#include <algorithm>
#include <mutex>

namespace {

// Shown for a load that has not read a cluster yet.
constexpr float kStartedTime = 0.1f;
constexpr int kItemsReadInterval = 100;

} // namespace

// The loaders' end: it emits on their thread under a lock the bridge's destructor takes, so
// a load still running at exit never reaches a bridge that is gone.
class SubtitleLoadingBridge::Relay : public SubtitleLoadingObserver {
public:
    explicit Relay(SubtitleLoadingBridge* bridge) : mBridge(bridge) {}

    // Waits for an emit in progress to finish; later calls find a null pointer and do nothing.
    void detach()
    {
        const std::lock_guard lock(mLock);
        mBridge = nullptr;
    }

    void subtitleTrackWillLoad(const void* sender) override
    {
        const std::lock_guard lock(mLock);
        // The sender's address serves only as a key for the load and is not dereferenced here.
        if (mBridge)
            emit mBridge->willLoad(quintptr(sender));
    }
    void subtitleTrackIsLoading(const void* sender, float progress) override
    {
        const std::lock_guard lock(mLock);
        if (mBridge)
            emit mBridge->isLoading(quintptr(sender), progress);
    }
    void subtitleTrackDidLoad(const void* sender) override
    {
        const std::lock_guard lock(mLock);
        if (mBridge)
            emit mBridge->didLoad(quintptr(sender));
    }

private:
    std::mutex mLock;
    SubtitleLoadingBridge* mBridge;
};

SubtitleLoadingBridge::SubtitleLoadingBridge(QObject* parent)
    : QObject(parent), mRelay(std::make_shared<Relay>(this)), mObserver(mRelay)
{
    connect(this, &SubtitleLoadingBridge::willLoad, this, [this](quintptr sender) { setProgress(sender, kStartedTime); },
            Qt::QueuedConnection);
    // Raising progress to at least 0.1 keeps 0 free to mean that no load is running.
    connect(this, &SubtitleLoadingBridge::isLoading, this,
            [this](quintptr sender, float progress) { setProgress(sender, std::max(progress, kStartedTime)); }, Qt::QueuedConnection);
    connect(this, &SubtitleLoadingBridge::didLoad, this, &SubtitleLoadingBridge::remove, Qt::QueuedConnection);
    mItemsRead.setSingleShot(true);
    mItemsRead.setInterval(kItemsReadInterval);
    connect(&mItemsRead, &QTimer::timeout, this, &SubtitleLoadingBridge::itemsRead);
}

SubtitleLoadingBridge::~SubtitleLoadingBridge()
{
    mRelay->detach();
}

// The least advanced load counts: with loads at 12.5 and 3 the result is 3.
float SubtitleLoadingBridge::loadingTime() const
{
    float time = 0;
    for (const auto& [sender, progress] : mLoads)
        time = time == 0 ? progress : std::min(time, progress);
    return time;
}

void SubtitleLoadingBridge::setProgress(quintptr sender, float progress)
{
    const float before = mLoads.count(sender) ? mLoads[sender] : 0;
    mLoads[sender] = progress;
    // A running timer is not restarted, so steady progress still gives a signal about every 100 ms
    // instead of postponing it.
    if (progress > before && !mItemsRead.isActive())
        mItemsRead.start();
    setLoadingTime(loadingTime());
}

void SubtitleLoadingBridge::remove(quintptr sender)
{
    mLoads.erase(sender);
    setLoadingTime(loadingTime());
    // Cancels the pending signal because the finished load is reported at once.
    mItemsRead.stop();
    emit itemsRead();
}

void SubtitleLoadingBridge::setLoadingTime(float time)
{
    if (time == mLoadingTime)
        return;
    mLoadingTime = time;
    emit loadingTimeChanged(time);
}
