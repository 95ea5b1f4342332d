#include "MoviePlayer.h"
#include "TestMedia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace {

using Shown = HeadlessDisplay::Shown;
constexpr double kWait = MoviePlayer::kWait;

struct IndexerMedia {
    std::string noIndexAvi; // the counter AVI with its index cut off the end
    std::string mp4;
    std::string mkv;
};

const IndexerMedia& indexerMedia()
{
    static const IndexerMedia media = [] {
        const std::string counter = TestMedia::get().counterAvi;
        const std::string d = madeMediaDir("indexer-v1", [&](const std::string& dir) {
            std::ifstream in(counter, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            const size_t index = bytes.rfind("idx1");
            if (index == std::string::npos)
                throw std::runtime_error("the counter AVI has no index");
            std::ofstream(dir + "noindex.avi", std::ios::binary) << bytes.substr(0, index);
            runFFmpeg("-i '" + counter + "' -c copy '" + dir + "counter.mp4'");
            runFFmpeg("-i '" + counter + "' -c copy '" + dir + "counter.mkv'");
        });
        return IndexerMedia{d + "noindex.avi", d + "counter.mp4", d + "counter.mkv"};
    }();
    return media;
}

// The indexed duration at each of its notifications.
class IndexedDurations : public MMovieObserver {
public:
    void movieIndexedDurationChanged(MMovie& movie) override
    {
        std::lock_guard guard(mMutex);
        mValues.push_back(movie.indexedDuration());
    }
    std::vector<float> values() const
    {
        std::lock_guard guard(mMutex);
        return mValues;
    }

private:
    mutable std::mutex mMutex;
    std::vector<float> mValues;
};

// The first picture shown for a seek while playing.
int frameAfterPlayingSeek(MoviePlayer& player, float target)
{
    const size_t before = player.display->count();
    player.movie->gotoTime(target);
    if (!player.waitForSeekPicture(target, before))
        return -1;
    const std::vector<Shown> shown = player.display->shown();
    const auto landed = std::find_if(shown.begin() + long(before), shown.end(),
        [&](const Shown& s) { return std::abs(s.pictureTime - target) <= 1.05; });
    return counterFrame(landed->luma);
}

TEST(IndexerTest, AnAviWithoutItsIndexIsIndexedInTheBackgroundAndSeeksLandOnKeyFrames)
{
    IndexedDurations durations;
    MoviePlayer player(indexerMedia().noIndexAvi);
    player.movie->addObserver(&durations);
    ASSERT_TRUE(player.waitUntilIndexed());

    const std::vector<float> values = durations.values();
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "the indexed part only grows";
    EXPECT_LT(values.front(), player.movie->duration()) << "indexed a piece at a time";
    EXPECT_EQ(values.back(), player.movie->duration()) << "the whole file, once the indexer caught up";
    EXPECT_NEAR(player.movie->duration(), 8.0, 0.05) << "the pictures counted, not the guess from the bit rate";

    player.movie->setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(0.1, 1.0));
    for (const float target : {4.5f, 1.5f, 6.2f, 2.9f, 7.5f}) {
        SCOPED_TRACE(target);
        const int frame = frameAfterPlayingSeek(player, target);
        EXPECT_EQ(frame % 30, 0) << "frame " << frame << " is no key frame";
        EXPECT_LE(std::abs(frame - target * 30), 30);
    }
}

// Reopening a recording at its last place seeks right after the open, while the indexer is
// still reading and inserting into the demuxer the seek uses. In this small file the last
// four largest packets span its last seconds: a file that no longer grows is indexed to its
// end, or a seek there would leave the index and find no picture.
TEST(IndexerTest, ASeekRightAfterTheOpenWaitsForTheIndexerAndLandsWhereAsked)
{
    for (const float target : {6.2f, 2.9f, 7.5f}) {
        SCOPED_TRACE(target);
        MoviePlayer player(indexerMedia().noIndexAvi);
        player.movie->setRate(1.0f);
        const int frame = frameAfterPlayingSeek(player, target);
        EXPECT_EQ(frame % 30, 0) << "frame " << frame << " is no key frame";
        EXPECT_LE(std::abs(frame - target * 30), 30);
    }
}

// The indexer is for AVI files without their index; other files must not notice it.
TEST(IndexerTest, FilesWithTheirIndexPlayAlikeWithTheIndexerOnAndOff)
{
    const struct {
        const char* name;
        std::string path;
    } files[] = {{"AVI with index", TestMedia::get().counterAvi}, {"MP4", indexerMedia().mp4}, {"MKV", indexerMedia().mkv}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        std::vector<int> landed[2];
        for (const bool indexing : {true, false}) {
            FFDecodingOptions options;
            options.backgroundIndexing = indexing;
            MoviePlayer player(file.path, 60, options);
            EXPECT_EQ(player.movie->indexedDuration(), player.movie->duration()) << "seekable at once";
            player.movie->setRate(1.0f);
            ASSERT_TRUE(player.waitForPicture(0.1, 1.0));
            for (const float target : {4.5f, 1.5f, 7.2f})
                landed[indexing].push_back(frameAfterPlayingSeek(player, target));
            ASSERT_TRUE(player.recorder.waitFor(MMovieNotification::End, 1, kWait));
            EXPECT_EQ(counterFrame(player.display->shown().back().luma), 239);
        }
        EXPECT_EQ(landed[true], landed[false]);
    }
}

TEST(IndexerTest, ClosingWhileTheIndexerReadsEndsItsThread)
{
    for (int i = 0; i < 5; ++i) {
        MoviePlayer player(indexerMedia().noIndexAvi);
        if (i % 2)
            player.movie->gotoTime(5.0f);
    }
}

} // namespace
