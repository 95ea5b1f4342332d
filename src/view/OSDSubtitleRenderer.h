#pragma once

#include "subtitle/SubtitleRenderer.h"
#include "view/MStyledString.h"

#include <QImage>

class MMovieOSD;

// A rendered subtitle as the track keeps it: a shared image the display fetches.
class QImageSubtitle : public SubtitleImage {
public:
    explicit QImageSubtitle(QImage image) : _image(std::move(image)) {}
    int width() const override { return _image.width(); }
    int height() const override { return _image.height(); }
    const QImage& image() const { return _image; }

private:
    QImage _image;
};

// The subtitle renderer of the view for a track's render thread; the renderer's own lock
// keeps an image to one set of attributes.
class OSDSubtitleRenderer : public SubtitleRenderer {
public:
    explicit OSDSubtitleRenderer(MMovieOSD& osd) : _osd(osd) {}

    SubtitleImagePtr makeTexImageForString(const SubtitleText& text, const Stopped& stopped) override;
    SubtitleImagePtr makeTexImageForImage(const SubtitleImagePtr& image) override;

    // The parser's UTF-8 text and byte spans as the OSD's string and character spans.
    static MStyledString styledString(const SubtitleText& text);
    // The pixels of a picture subtitle; null for a kind this renderer cannot read.
    static QImage qImage(const SubtitleImage& image);

private:
    MMovieOSD& _osd;
};
