/*
 * Makes subtitle images for a track, from styled text or from a picture subtitle, by handing both
 * to the OSD. Text first passes through styledString(), which turns byte spans into spans of the
 * decoded string; a picture is first read into a QImage by qImage(). Either result is wrapped in a
 * QImageSubtitle, and a null image becomes a null pointer.
 */
#include "view/OSDSubtitleRenderer.h"

#include "subtitle/SubtitleBitmap.h"
#include "view/MMovieOSD.h"

MStyledString OSDSubtitleRenderer::styledString(const SubtitleText& text)
{
    MStyledString styled;
    size_t done = 0;
    // Decodes the bytes from done up to end and moves done forward, never back, so overlapping
    // spans do not repeat text. Each slice is decoded by itself, so a span edge must not split a
    // UTF-8 character.
    auto appendPlain = [&](size_t end) {
        if (end > done)
            styled.text += QString::fromUtf8(text.text.data() + done, static_cast<qsizetype>(end - done));
        done = std::max(done, end);
    };
    for (const SubtitleText::Span& span : text.spans) {
        appendPlain(span.start);
        // Positions count QString units: in "éa" a span at byte 2 of length 1 gets start 1 and
        // length 1.
        const int start = static_cast<int>(styled.text.size());
        appendPlain(span.start + span.length);
        MStyledString::Span converted;
        converted.start = start;
        converted.length = static_cast<int>(styled.text.size()) - start;
        if (span.color)
            converted.color = QColor(span.color->red, span.color->green, span.color->blue);
        converted.italic = span.italic;
        converted.bold = span.bold;
        styled.spans.push_back(converted);
    }
    appendPlain(text.text.size());
    return styled;
}

SubtitleImagePtr OSDSubtitleRenderer::makeTexImageForString(const SubtitleText& text, const Stopped& stopped)
{
    QImage image = _osd.makeTexImageForString(styledString(text), stopped);
    if (image.isNull())
        return nullptr;
    return std::make_shared<QImageSubtitle>(std::move(image));
}

QImage OSDSubtitleRenderer::qImage(const SubtitleImage& image)
{
    if (const auto* made = dynamic_cast<const QImageSubtitle*>(&image))
        return made->image();
    const auto* bitmap = dynamic_cast<const SubtitleBitmap*>(&image);
    if (!bitmap || bitmap->width() == 0 || bitmap->height() == 0)
        return {};
    const auto* bytes = reinterpret_cast<const uchar*>(bitmap->pixels().data());
    // Copied: the track may drop its bitmap while the image is still shown.
    return QImage(bytes, bitmap->width(), bitmap->height(), bitmap->width() * 4, QImage::Format_ARGB32).copy();
}

SubtitleImagePtr OSDSubtitleRenderer::makeTexImageForImage(const SubtitleImagePtr& image)
{
    if (!image)
        return nullptr;
    QImage made = _osd.makeTexImageForImage(qImage(*image));
    if (made.isNull())
        return nullptr;
    return std::make_shared<QImageSubtitle>(std::move(made));
}
