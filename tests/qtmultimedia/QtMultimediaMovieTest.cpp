/*
 * Plays generated media through the Qt Multimedia back end and checks pictures, seeking, the end
 * of the movie and the errors for files that cannot be shown. Sample creates the files with
 * ffmpeg, open() probes and creates the movie as one step, and waitUntil() runs the event loop
 * while the player works. Playback is asynchronous, so tests wait for a state instead of sleeping
 * for a fixed time.
 */
#include "qtmultimedia/MMovie_QtMultimedia.h"

#include "TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kWaitMs = 20000;

class EndCounter : public MMovieObserver {
public:
    void movieEnded(MMovie&) override { ++ends; }
    // Atomic, so that the count may be read while another thread reports an end.
    std::atomic<int> ends = 0;
};

// Runs the event loop until the condition holds; false on time-out.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // The player's queued signals are delivered here; a plain sleep would leave the condition
        // unchanged until the time-out.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// dir has to stay the first member, because the paths below are built from it.
struct Sample {
    TempDir dir;
    std::string movie = (dir.path() / "sample.mp4").string();
    std::string sound = (dir.path() / "sound.wav").string();
    // Carries a movie's extension, so that the contents and not the name must lead to the error.
    std::string text = dir.write("notes.mp4", "not a movie\n").string();

    // Uses EXPECT because ASSERT contains a return that a constructor does not allow.
    Sample()
    {
        const std::string ffmpeg = "ffmpeg -nostdin -y -v error ";
        EXPECT_EQ(std::system((ffmpeg + "-f lavfi -i testsrc2=size=320x180:rate=30:duration=3 -f lavfi -i sine=duration=3 "
                                          "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest '" + movie + "'").c_str()), 0);
        EXPECT_EQ(std::system((ffmpeg + "-f lavfi -i sine=duration=1 '" + sound + "'").c_str()), 0);
    }
};

std::unique_ptr<MMovie> open(const std::string& path, Error& error)
{
    MovieInfo info;
    Error probeError;
    // The probe's result and error are left aside on purpose of the tests: error then holds what
    // create() itself reports.
    MMovie::getMovieInfo(info, path, probeError);
    return MMovie_QtMultimedia::create(path, std::move(info), error);
}

TEST(QtMultimediaMovieTest, PlaysSeeksAndEndsWithItsPicturesInOurPicturePath)
{
    Sample sample;
    Error error;
    std::unique_ptr<MMovie> movie = open(sample.movie, error);
    ASSERT_TRUE(movie) << error.domain << " " << error.code << " " << error.message;
    EndCounter observer;
    movie->addObserver(&observer);
    EXPECT_EQ(movie->name(), "Qt Multimedia");
    EXPECT_NEAR(movie->duration(), 3.0, 0.1);
    EXPECT_EQ(movie->indexedDuration(), movie->duration());
    ASSERT_EQ(movie->videoTracks().size(), 1u);
    EXPECT_EQ(movie->encodedSize().width, 320);

    movie->setRate(1.0f);
    EXPECT_EQ(movie->rate(), 1.0f);
    MImageRef picture;
    // No picture is available until the first frame is decoded, so null here means ask again.
    ASSERT_TRUE(waitUntil([&] { return (picture = movie->nextImage(MMovie::hostTime())) != nullptr; }));
    EXPECT_EQ(picture->width(), 320);
    EXPECT_EQ(picture->height(), 180);

    movie->gotoTime(2.0f);
    ASSERT_TRUE(waitUntil([&] { return movie->currentTime() >= 2.0f; }));
    ASSERT_TRUE(waitUntil([&] { return observer.ends > 0; }));
    EXPECT_EQ(movie->rate(), 0.0f);
    // observer is declared after movie and so destroyed before it; cleanup() runs while both still
    // exist.
    movie->cleanup();
}

TEST(QtMultimediaMovieTest, WhatThePlayerCannotShowIsAnError)
{
    Sample sample;
    const struct {
        const char* name;
        std::string path;
        int code;
    } cases[] = {
        {"not a movie", sample.text, kQtMultimediaErrorCannotPlay},
        {"sound only", sample.sound, kQtMultimediaErrorNoVideo},
        {"missing", (sample.dir.path() / "missing.mp4").string(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        EXPECT_FALSE(open(c.path, error));
        EXPECT_EQ(error.code, c.code) << error.message;
    }
}

} // namespace
