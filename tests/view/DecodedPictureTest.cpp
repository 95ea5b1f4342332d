#include "movie/MMovie_FFmpeg.h"
#include "view/MMovieView.h"

#include "TempDir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
double meanLuma(QImage image)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            sum += qGray(image.pixel(x, y));
    return sum / ((image.height() + 1) / 2) / ((image.width() + 1) / 2);
}
} // namespace

// A picture as the decoder hands it out, scaled up into a view of the main window's size.
TEST(DecodedPictureTest, BrightnessBrightensADecodedPictureOnBothOutputs)
{
    TempDir folder;
    const std::string path = (folder.path() / "clip.mp4").string();
    const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=s=320x180:d=2:r=30 -c:v libx264 -pix_fmt yuv420p '" + path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    MovieInfo info;
    Error error;
    ASSERT_TRUE(MMovie::getMovieInfo(info, path, error));
    std::unique_ptr<MMovie> movie = MMovie_FFmpeg::create(path, std::move(info), false, error);
    ASSERT_TRUE(movie);
    for (const char* output : {"opengl", "software"}) {
        SCOPED_TRACE(output);
        MMovieView view;
        view.setVideoOutput(QString::fromLatin1(output));
        view.resize(750, 420);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.hideLogo();
        view.setMovie(movie.get());
        movie->setRate(1.0f);
        view.playbackRateChanged();
        QTRY_VERIFY_WITH_TIMEOUT(view.shownImage() != nullptr, 10000);
        movie->setRate(0);
        view.playbackRateChanged();
        QTest::qWait(100);
        const double before = meanLuma(view.currentImage());
        view.setBrightness(0.5);
        QTest::qWait(100);
        EXPECT_GT(meanLuma(view.currentImage()), before + 30);
        view.setBrightness(0);
        EXPECT_NEAR(meanLuma(view.currentImage()), before, 2);
        view.setMovie(nullptr);
    }
    movie->cleanup();
}
