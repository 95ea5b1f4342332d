#include "subtitle/MSubtitle.h"
#include "subtitle/SubtitleRenderWindow.h"
#include "subtitle/SubtitleRenderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

namespace {

// Items one every ten seconds, each lasting two; records what is rendered and held.
class FakeSource : public SubtitleRenderSource {
public:
    explicit FakeSource(int count) : count(count) {}

    int itemCount() override { return count; }
    float itemBeginTime(int index) override { return 10.0f * index; }
    float itemEndTime(int index) override { return 10.0f * index + 2; }
    void renderItem(int index, int) override
    {
        held.insert(index);
        ++renders;
    }
    void releaseItem(int index) override { held.erase(index); }
    int playIndex() override { return play; }
    int seekIndex() override { return seek; }
    int renderStamp() override { return stamp; }
    bool quitRequested() override { return false; }
    void pause(double) override {}

    int count;
    int play = 0;
    int seek = 0;
    int stamp = 0;
    int renders = 0;
    std::set<int> held;
};

std::set<int> range(int from, int to)
{
    std::set<int> values;
    for (int i = from; i <= to; ++i)
        values.insert(i);
    return values;
}

void runUntilIdle(SubtitleRenderWindow& window)
{
    for (int guard = 0; window.hasWork() && guard < 10; ++guard)
        window.step();
}

TEST(SubtitleRenderWindowTest, ANewStampRendersAheadUpToTheFirstItemPastTheInterval)
{
    FakeSource source(100);
    SubtitleRenderWindow window(source);
    window.reset();
    EXPECT_TRUE(window.hasWork());
    runUntilIdle(window);
    // Item 0 ends at 2; items up to 32 s after that, and the first beyond, are ready.
    EXPECT_EQ(source.held, range(0, 4));
    EXPECT_EQ(window.releaseBeginIndex(), 0);
    EXPECT_FALSE(window.hasWork());

    source.stamp = 1;
    runUntilIdle(window);
    EXPECT_EQ(source.held, range(0, 4));
    EXPECT_EQ(source.renders, 10);
}

TEST(SubtitleRenderWindowTest, SeeksReleaseOnlyWhatFallsOutOfTheNewWindow)
{
    FakeSource source(100);
    SubtitleRenderWindow window(source);
    window.reset();
    runUntilIdle(window);

    // Far forward: everything before 30 s ahead of item 50 goes.
    source.seek = source.play = 50;
    runUntilIdle(window);
    EXPECT_EQ(source.held, range(50, 54));
    EXPECT_EQ(window.releaseBeginIndex(), 50);

    // Within the window: nothing to release, the window starts at the new item.
    source.seek = source.play = 52;
    runUntilIdle(window);
    EXPECT_EQ(source.held, range(50, 56));

    // Far back: items more than the interval past the new position go.
    source.seek = source.play = 10;
    runUntilIdle(window);
    EXPECT_EQ(source.held, range(10, 14));
    EXPECT_EQ(window.releaseBeginIndex(), 10);

    window.releaseAll();
    EXPECT_TRUE(source.held.empty());
}

TEST(SubtitleRenderWindowTest, PlayingOnMovesTheWindowAndDropsItemsFarBehind)
{
    FakeSource source(100);
    SubtitleRenderWindow window(source);
    window.reset();
    runUntilIdle(window);
    for (int play = 1; play <= 8; ++play) {
        source.play = play;
        runUntilIdle(window);
    }
    EXPECT_EQ(*source.held.begin(), 5);
    EXPECT_EQ(*source.held.rbegin(), 12);
}

// The first display asks for an item while the render thread is still taking its first stamp:
// the interrupted pass must not count that item in.
TEST(SubtitleRenderWindowTest, AnItemAskedForWhileTheFirstStampIsTakenIsRendered)
{
    FakeSource source(100);
    source.play = source.seek = -1;
    SubtitleRenderWindow window(source);
    window.reset();
    source.play = source.seek = 0;
    runUntilIdle(window);
    EXPECT_EQ(source.held, range(0, 4));
}

TEST(SubtitleRenderWindowTest, AnEmptyTrackRendersNothing)
{
    FakeSource source(0);
    SubtitleRenderWindow window(source);
    window.reset();
    source.seek = 3;
    runUntilIdle(window);
    EXPECT_EQ(source.renders, 0);
}

class TextSizeImage : public SubtitleImage {
public:
    explicit TextSizeImage(int size) : _size(size) {}
    int width() const override { return _size; }
    int height() const override { return 1; }

private:
    int _size;
};

class CountingRenderer : public SubtitleRenderer {
public:
    SubtitleImagePtr makeTexImageForString(const SubtitleText& text, const Stopped&) override
    {
        ++made;
        return std::make_shared<TextSizeImage>(static_cast<int>(text.text.size()));
    }
    SubtitleImagePtr makeTexImageForImage(const SubtitleImagePtr& image) override { return image; }
    std::atomic<int> made{0};
};

SubtitleImagePtr waitForImage(MSubtitle& track, float time)
{
    bool shown = false;
    for (int i = 0; i < 500; ++i) {
        if (SubtitleImagePtr image = track.texImageAtTime(time, false, shown))
            return image;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
}

// The real thread: the display path fetches what the render thread made, a new stamp makes
// every image stale until it is remade, and quitting joins and releases.
TEST(SubtitleRenderThreadTest, DisplayFetchesImagesTheThreadMakes)
{
    MSubtitle track("x.srt");
    for (int i = 0; i < 20; ++i)
        track.addString(SubtitleText(std::string(static_cast<size_t>(i + 1), 'x')), 2.0f * i, 2.0f * i + 1);
    auto renderer = std::make_shared<CountingRenderer>();
    track.setMovieOSD(renderer);
    track.setEnabled(true);
    track.startRenderThread();

    SubtitleImagePtr image = waitForImage(track, 0.5f);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 1);
    image = waitForImage(track, 10.5f);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 6);

    bool shown = true;
    EXPECT_FALSE(track.texImageAtTime(1.5f, false, shown));
    EXPECT_FALSE(shown);

    const int before = renderer->made;
    track.setNeedsRemakeTexImages();
    EXPECT_FALSE(track.texImageAtTime(10.5f, false, shown));
    EXPECT_TRUE(waitForImage(track, 10.5f));
    EXPECT_GT(renderer->made, before);

    track.setRenderingEnabled(false);
    EXPECT_FALSE(track.texImageAtTime(10.5f, false, shown));
    track.quitRenderThread();
    EXPECT_FALSE(track.renderThreadRunning());
    for (const auto& item : track.items())
        EXPECT_EQ(item->texStamp(), 0);
}

} // namespace
