/*
 * Checks which engine EngineMovieFactory picks for a file and whose error it reports when no
 * engine can play it. The clips are made on the spot by the ffmpeg command line tool, which must
 * be installed with libx264. Each test opens a clip through openedWith() and compares the name of
 * the movie it got.
 */
#include "app/EngineMovieFactory.h"

#include "movie/MMovie.h"
#include "prefs/UserDefaults.h"

#include "LaunchedController.h"
#include "TempDir.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

struct Media {
    TempDir dir;
    // Both paths are built from dir, which therefore has to be declared before them.
    std::string mp4 = (dir.path() / "clip.mp4").string();
    std::string undecodable = (dir.path() / "undecodable.avi").string();

    Media()
    {
        const std::string ffmpeg = "ffmpeg -nostdin -y -v error -f lavfi -i testsrc2=size=160x90:rate=30:duration=1 -c:v libx264 -preset ultrafast ";
        EXPECT_EQ(std::system((ffmpeg + "'" + mp4 + "'").c_str()), 0);
        EXPECT_EQ(std::system((ffmpeg + "-f avi '" + undecodable + "'").c_str()), 0);
        // A codec tag no decoder knows.
        std::fstream file(undecodable, std::ios::in | std::ios::out | std::ios::binary);
        std::string head(4096, '\0');
        file.read(head.data(), static_cast<std::streamsize>(head.size()));
        // Overwrites each tag found in the first 4096 bytes, as an AVI header can name the codec
        // more than once. The new tag has the same length, so nothing in the file shifts.
        for (size_t at = head.find("H264"); at != std::string::npos; at = head.find("H264", at + 4)) {
            file.seekp(static_cast<std::streamoff>(at));
            file.write("ZZZZ", 4);
        }
    }
};

// Returns the name of the engine's movie, or an empty string when the open failed and error has
// the reason. The name is copied before cleanup().
std::string openedWith(MovieFactory& factory, const std::string& path, MovieClass movieClass, Error& error)
{
    std::unique_ptr<MMovie> movie = factory.movieFromURL(QUrl::fromLocalFile(QString::fromStdString(path)), movieClass, error);
    if (!movie)
        return {};
    const std::string name = movie->name();
    movie->cleanup();
    return name;
}

TEST(EngineMovieFactoryTest, TheCodecBindingOrdersTheDecodersAndAClassAskedForIsTheOnlyOne)
{
    Media media;
    TempDir home;
    std::unique_ptr<UserDefaults> defaults = makeTestDefaults(home.path() / "defaults.ini");
    EngineMovieFactory withDefaults(defaults.get());
    EngineMovieFactory engineFirst;
    // The first two cases differ only in the defaults, so those alone decide the order. The last
    // two ask each factory for the engine it would not try first.
    const struct {
        const char* name;
        MovieFactory& factory;
        MovieClass movieClass;
        const char* expected;
    } cases[] = {
        {"H.264 is bound to the player first", withDefaults, MovieClass::Automatic, "Qt Multimedia"},
        {"without defaults our engine goes first", engineFirst, MovieClass::Automatic, "FFmpeg"},
        {"asked for our engine", withDefaults, MovieClass::FFmpeg, "FFmpeg"},
        {"asked for the player", engineFirst, MovieClass::QtMultimedia, "Qt Multimedia"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        EXPECT_EQ(openedWith(c.factory, media.mp4, c.movieClass, error), c.expected) << error.domain << " " << error.message;
    }
}

TEST(EngineMovieFactoryTest, AFileNeitherCanPlayReportsOurEnginesReason)
{
    Media media;
    EngineMovieFactory factory;
    Error error;
    EXPECT_EQ(openedWith(factory, media.undecodable, MovieClass::Automatic, error), "");
    EXPECT_EQ(error.domain, kFFmpegErrorDomain);
    EXPECT_EQ(error.code, kFFmpegErrorNoDecoder);
}

} // namespace
