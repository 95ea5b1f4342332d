#pragma once

#include "movie/MMovie.h"
#include "movie/MovieInfo.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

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
// differs, so a mirror, a flip and a turn are told apart. The samples are written in any
// Y'CbCr pixel format, as a decoder would hand them out; a full-range format gets the same
// colours in its range.
inline std::shared_ptr<MImage> makeQuarters(AVPixelFormat format = AV_PIX_FMT_YUV420P)
{
    auto image = std::make_shared<MImage>(kWidth, kHeight, format);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    const bool fullRange = format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ444P;
    AVFrame& frame = const_cast<AVFrame&>(image->frame());
    // Lines are written by OR-ing the samples in.
    for (int plane = 0; plane < 4 && frame.data[plane]; ++plane) {
        const int rows = plane == 0 ? kHeight : -((-kHeight) >> descriptor->log2_chroma_h);
        std::memset(frame.data[plane], 0, static_cast<size_t>(frame.linesize[plane]) * rows);
    }
    for (int c = 0; c < 3; ++c) {
        const int shiftX = c == 0 ? 0 : descriptor->log2_chroma_w;
        const int shiftY = c == 0 ? 0 : descriptor->log2_chroma_h;
        const int depth = descriptor->comp[c].depth;
        for (int y = 0; y < (kHeight >> shiftY); ++y) {
            std::vector<uint16_t> line(kWidth >> shiftX);
            for (int x = 0; x < static_cast<int>(line.size()); ++x) {
                const bool left = (x << shiftX) < kWidth / 2;
                const Yuv q = (y << shiftY) < kHeight / 2 ? (left ? kWhite : kBlack) : (left ? kGrey : kRed);
                const int limited = c == 0 ? q.y : (c == 1 ? q.cb : q.cr);
                const double value = !fullRange ? limited : (c == 0 ? (limited - 16) * 255.0 / 219 : (limited - 128) * 255.0 / 224 + 128);
                line[x] = static_cast<uint16_t>(std::clamp(std::lround(value), 0L, 255L) << (depth - 8));
            }
            av_write_image_line2(line.data(), frame.data, frame.linesize, descriptor, 0, y, c, static_cast<int>(line.size()), 2);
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
    void setAdjustedSize(MSize size) { _adjustedSize = size; }

    MImageRef nextImage(double displayHostTime) override
    {
        ++calls;
        lastDisplayTime = displayHostTime;
        if (freshEachCall || !handedOut) {
            handedOut = makeQuarters(pixelFormat);
            handedOut->setRotation(rotation);
        }
        return handedOut;
    }
    float rate() const override { return playRate; }
    float currentTime() const override { return time; }

    int calls = 0;
    double lastDisplayTime = 0;
    bool freshEachCall = false;
    AVPixelFormat pixelFormat = AV_PIX_FMT_YUV420P;
    int rotation = 0;   // set the adjusted size to match
    float playRate = 0;
    float time = 0;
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
