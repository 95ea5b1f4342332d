#pragma once

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

class SubtitleLoadingObserver;

// Carries the background subtitle loads' notifications to the GUI thread as queued signals
// and sums them up as the loading time the control panel shows: 0 when nothing loads, else
// how far the load that is furthest behind has read (0.1 before its first cluster).
class SubtitleLoadingBridge : public QObject {
    Q_OBJECT
public:
    explicit SubtitleLoadingBridge(QObject* parent = nullptr);
    ~SubtitleLoadingBridge() override;

    // What the loaders are given. It may outlive the bridge: it then tells no one.
    std::shared_ptr<SubtitleLoadingObserver> observer() const { return mObserver; }
    float loadingTime() const;

signals:
    // Only when the time changes, which is when a load read more items.
    void loadingTimeChanged(float time);
    // Items may have been added to shown tracks: at most once per interval while loads run, and
    // at their end, so a paused picture is not redrawn for every cluster of a long file.
    void itemsRead();

    // Posted from the loading threads.
    void willLoad(quintptr sender);
    void isLoading(quintptr sender, float progress);
    void didLoad(quintptr sender);

private:
    void setProgress(quintptr sender, float progress);
    void remove(quintptr sender);
    void setLoadingTime(float time);

    class Relay;
    std::shared_ptr<Relay> mRelay;
    std::shared_ptr<SubtitleLoadingObserver> mObserver;
    std::map<quintptr, float> mLoads;
    float mLoadingTime = 0;
    QTimer mItemsRead;
};
