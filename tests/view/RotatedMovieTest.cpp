#include "DecodedMovie.h"
#include "QuartersMovie.h"
#include "TempDir.h"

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
    std::unique_ptr<MMovie> movie = openDecodedMovie(path);
    ASSERT_TRUE(movie);
    ASSERT_FALSE(movie->videoTracks().empty());
    EXPECT_EQ(movie->videoTracks()[0]->displaySize().width, 64);
    EXPECT_EQ(movie->videoTracks()[0]->displaySize().height, 112);
    EXPECT_EQ(movie->adjustedSizeByAspectRatio().height, 112);

    for (const char* output : {"opengl", "software"}) {
        SCOPED_TRACE(output);
        MMovieView view;
        ASSERT_TRUE(showPausedPicture(view, *movie, output, QSize(320, 180)));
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
