#pragma once

#include "movie/MMovie.h"
#include "movie/MovieInfo.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

// A 64 x 36 picture whose quarters differ, and a paused movie that shows it, for the tests
// of what the movie view shows.
constexpr int kWidth = 64;
constexpr int kHeight = 36;

struct Yuv {
    uint8_t y, cb, cr;
};
constexpr Yuv kWhite{235, 128, 128};
constexpr Yuv kBlack{16, 128, 128};
constexpr Yuv kGrey{126, 128, 128};
constexpr Yuv kRed{81, 90, 240};   // BT.601, as a picture of 36 lines is taken

// Top half: white left, black right. Bottom half: grey left, red right. Every quarter
// differs, so a mirror and a flip are told apart.
inline std::shared_ptr<MImage> makeQuarters()
{
    auto image = std::make_shared<MImage>(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* line = image->bytes() + y * image->stride();
        for (int pair = 0; pair < kWidth / 2; ++pair) {
            const bool left = pair < kWidth / 4;
            const Yuv c = y < kHeight / 2 ? (left ? kWhite : kBlack) : (left ? kGrey : kRed);
            const uint8_t bytes[4] = {c.cb, c.y, c.cr, c.y};
            std::memcpy(line + pair * 4, bytes, 4);
        }
    }
    return image;
}

inline MovieInfo& emptyInfo()
{
    static MovieInfo info;
    return info;
}

// A paused movie whose every frame is the quarters picture; each nextImage() call may hand
// out a fresh copy so that replacing and releasing frames can be watched.
class FakeMovie : public MMovie {
public:
    FakeMovie()
        : MMovie("fake.avi", emptyInfo())
    {
        _adjustedSize = {kWidth, kHeight};
    }

    MImageRef nextImage(double displayHostTime) override
    {
        ++calls;
        lastDisplayTime = displayHostTime;
        if (freshEachCall || !handedOut)
            handedOut = makeQuarters();
        return handedOut;
    }
    float rate() const override { return playRate; }

    int calls = 0;
    double lastDisplayTime = 0;
    bool freshEachCall = false;
    float playRate = 0;
    std::shared_ptr<MImage> handedOut;
};

inline ::testing::AssertionResult near(QRgb actual, QRgb expected, int tolerance = 12)
{
    const int d = std::max({std::abs(qRed(actual) - qRed(expected)), std::abs(qGreen(actual) - qGreen(expected)),
                            std::abs(qBlue(actual) - qBlue(expected))});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QColor(actual).name().toStdString() << " is not " << QColor(expected).name().toStdString();
}

const QRgb kWhiteRgb = qRgb(255, 255, 255), kBlackRgb = qRgb(0, 0, 0), kGreyRgb = qRgb(128, 128, 128), kRedRgb = qRgb(255, 0, 0);
