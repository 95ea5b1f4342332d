#include "app/SubtitleLoadingBridge.h"
#include "subtitle/SubtitleLoadingObserver.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

std::vector<float> times(const QSignalSpy& spy)
{
    std::vector<float> values;
    for (const QList<QVariant>& arguments : spy)
        values.push_back(arguments.at(0).toFloat());
    return values;
}

} // namespace

TEST(SubtitleLoadingBridge, LoadsOnOtherThreadsShowTheOneFurthestBehindUntilTheLastEnds)
{
    SubtitleLoadingBridge bridge;
    QSignalSpy changes(&bridge, &SubtitleLoadingBridge::loadingTimeChanged);
    QSignalSpy itemsRead(&bridge, &SubtitleLoadingBridge::itemsRead);
    const std::shared_ptr<SubtitleLoadingObserver> observer = bridge.observer();
    const int first = 0, second = 0;
    std::thread([&] {
        observer->subtitleTrackWillLoad(&first);
        observer->subtitleTrackIsLoading(&first, 12.5f);
        observer->subtitleTrackWillLoad(&second);
        observer->subtitleTrackIsLoading(&second, 0);
        observer->subtitleTrackIsLoading(&second, 30);
        observer->subtitleTrackDidLoad(&first);
        observer->subtitleTrackDidLoad(&second);
    }).join();
    // Nothing reaches the GUI thread's side before its event loop runs.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(bridge.loadingTime(), 0);
    // A report that moves nothing (the second load's first, at 0) is not passed on.
    QTRY_COMPARE(changes.count(), 6);
    EXPECT_EQ(times(changes), (std::vector<float>{0.1f, 12.5f, 0.1f, 12.5f, 30, 0}));
    EXPECT_EQ(bridge.loadingTime(), 0);
    // The burst ends within the interval: one redraw at each end, none left to come.
    EXPECT_EQ(itemsRead.count(), 2);
    QTest::qWait(150);
    EXPECT_EQ(itemsRead.count(), 2);
}

TEST(SubtitleLoadingBridge, ALoadThatOutlivesTheBridgeTellsNoOne)
{
    std::shared_ptr<SubtitleLoadingObserver> observer;
    {
        SubtitleLoadingBridge bridge;
        observer = bridge.observer();
        observer->subtitleTrackWillLoad(&bridge);
    }
    const int sender = 0;
    std::thread([&] {
        observer->subtitleTrackIsLoading(&sender, 3);
        observer->subtitleTrackDidLoad(&sender);
    }).join();
    QTest::qWait(10);
}
