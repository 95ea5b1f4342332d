#include "movie/MMovie_FFmpeg.h"
#include "view/MMovieView.h"

#include "QuartersMovie.h"
#include "TempDir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// A phone holds its camera sideways and writes the turn that shows the picture upright in
// the file's display matrix: here an upright portrait picture (white above, black below)
// stored turned a quarter clockwise with the matrix that turns it back.
// The tool writes the matrix from its "rotate" tag only when it copies the stream.
std::string makeTurnedMovie(const TempDir& folder)
{
    const std::string stored = (folder.path() / "stored.mp4").string();
    const std::string path = (folder.path() / "portrait.mp4").string();
    const std::string encode = "ffmpeg -v error -y -f lavfi -i color=c=black:s=64x112:d=1:r=10 "
                               "-vf drawbox=x=0:y=0:w=64:h=56:color=white:t=fill,transpose=clock "
                               "-c:v libx264 -pix_fmt yuv420p '" + stored + "'";
    const std::string turn = "ffmpeg -v error -y -i '" + stored + "' -c copy -metadata:s:v:0 rotate=90 '" + path + "'";
    return std::system(encode.c_str()) == 0 && std::system(turn.c_str()) == 0 ? path : std::string();
}
} // namespace

TEST(RotatedMovieTest, APhonesPortraitMovieIsShownUpright)
{
    TempDir folder;
    const std::string path = makeTurnedMovie(folder);
    ASSERT_FALSE(path.empty());
    MovieInfo info;
    Error error;
    ASSERT_TRUE(MMovie::getMovieInfo(info, path, error));
    std::unique_ptr<MMovie> movie = MMovie_FFmpeg::create(path, std::move(info), false, error);
    ASSERT_TRUE(movie);
    ASSERT_FALSE(movie->videoTracks().empty());
    EXPECT_EQ(movie->videoTracks()[0]->displaySize().width, 64);
    EXPECT_EQ(movie->videoTracks()[0]->displaySize().height, 112);
    EXPECT_EQ(movie->adjustedSizeByAspectRatio().height, 112);

    for (const char* output : {"opengl", "software"}) {
        SCOPED_TRACE(output);
        MMovieView view;
        view.setVideoOutput(QString::fromLatin1(output));
        view.resize(320, 180);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.hideLogo();
        view.setMovie(movie.get());
        movie->setRate(1.0f);
        view.playbackRateChanged();
        QTRY_VERIFY_WITH_TIMEOUT(view.shownImage() != nullptr, 10000);
        ASSERT_TRUE(view.shownImage());
        movie->setRate(0);
        view.playbackRateChanged();
        QImage image = view.currentImage();
        image.setDevicePixelRatio(1);
        image = image.scaled(320, 180).convertToFormat(QImage::Format_RGB32);
        // 64 x 112 upright is about 103 x 180 in the middle of the view.
        EXPECT_TRUE(near(image.pixel(160, 40), kWhiteRgb));
        EXPECT_TRUE(near(image.pixel(160, 140), kBlackRgb));
        EXPECT_TRUE(near(image.pixel(60, 40), kBlackRgb, 2)) << "the band beside a portrait picture";
        view.setMovie(nullptr);
    }
    movie->cleanup();
}
