/*
 * Checks that the artwork functions find, size and draw the application's images. One test walks
 * the SVG files built into the resources and draws each of them, so a newly added image is covered
 * without a change here. The others use fixed names to pin the rules for the ".png" suffix, for
 * unknown names and for the pixel ratio.
 */
#include "ui/Artwork.h"

#include <QDirIterator>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QStringList allImageNames()
{
    QStringList names;
    QDirIterator it(QStringLiteral(":/images"), {QStringLiteral("*.svg")});
    while (it.hasNext()) {
        it.next();
        names << it.fileInfo().completeBaseName();
    }
    return names;
}

// Looks for one pixel that is not fully transparent and stops there. A null pixmap has no rows, so
// it counts as having none.
bool hasVisiblePixels(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

}  // namespace

TEST(ArtworkTest, EveryImageRendersSomething)
{
    const QStringList names = allImageNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QSize natural = artworkSize(name);
        EXPECT_FALSE(natural.isEmpty());
        const QPixmap pixmap = artworkPixmap(name, QSize(48, 48), 1.0);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_TRUE(hasVisiblePixels(pixmap));
    }
}

TEST(ArtworkTest, NamesFromTheWindowsResolve)
{
    // The windows name their images both with and without the ".png".
    for (const char* name : {"1ch_on.png", "number_7.png", "MainPlay", "gps_off.png", "list_on", "FSFFmpegPressed"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(artworkPath(QString::fromLatin1(name)).isEmpty());
        EXPECT_FALSE(artworkIcon(QString::fromLatin1(name)).isNull());
    }
    EXPECT_EQ(artworkPath("km_h.png"), artworkPath("km_h"));
}

TEST(ArtworkTest, UnknownNamesGiveNull)
{
    for (const char* name : {"", "no_such_image", "no_such_image.png", ".png"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(artworkPath(QString::fromLatin1(name)).isEmpty());
        EXPECT_TRUE(artworkIcon(QString::fromLatin1(name)).isNull());
        EXPECT_TRUE(artworkPixmap(QString::fromLatin1(name), QSize(16, 16)).isNull());
        // Invalid is stricter than empty: a size of 0 by 0 would still be valid and fail here,
        // while a default QSize passes.
        EXPECT_FALSE(artworkSize(QString::fromLatin1(name)).isValid());
    }
}

TEST(ArtworkTest, PixmapFollowsSizeAndPixelRatio)
{
    // An empty size asks for the image's natural size.
    const QPixmap natural = artworkPixmap("number_0", {}, 1.0);
    EXPECT_EQ(natural.size(), artworkSize("number_0"));

    const QPixmap sharp = artworkPixmap("MainPlay", QSize(20, 30), 2.0);
    // 20 by 30 points at ratio 2 need 40 by 60 real pixels, and dividing by the ratio must lead
    // back to the size asked for.
    EXPECT_EQ(sharp.size(), QSize(40, 60));
    EXPECT_EQ(sharp.deviceIndependentSize().toSize(), QSize(20, 30));
}
