/*
 * Encodes a short test clip with the ffmpeg command, plays it through the real engine and compares
 * the view's mean brightness before, during and after a filter change. Both outputs use the same
 * movie in turn, each with its own view.
 */
#include "DecodedMovie.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// Samples every second pixel in both directions and divides by the samples taken: 5 rows give (5 +
// 1) / 2 = 3. The image must not be empty.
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
    std::unique_ptr<MMovie> movie = openDecodedMovie(path);
    ASSERT_TRUE(movie);
    for (const char* output : {"opengl", "software"}) {
        SCOPED_TRACE(output);
        MMovieView view;
        ASSERT_TRUE(showPausedPicture(view, *movie, output, QSize(750, 420)));
        const double before = meanLuma(view.currentImage());
        view.setBrightness(0.5);
        QTest::qWait(100);
        EXPECT_GT(meanLuma(view.currentImage()), before + 30);
        view.setBrightness(0);
        EXPECT_NEAR(meanLuma(view.currentImage()), before, 2);
        // The movie outlives this view and goes to the next one, so it is detached first.
        view.setMovie(nullptr);
    }
    movie->cleanup();
}
