/*
 * Renders a subtitle, text or picture, with a blurred shadow into an image scaled to the movie.
 * Setters that go through store() raise bits in mUpdateMask when a value changes; drawOnScreen()
 * renders mString if UpdateContent is raised and keeps the result in mTexImage. The two
 * makeTexImage functions just return an image, which a caller can put in place with setTexImage().
 * Some methods hold mLock while calling others that take it again, so the same thread must be able
 * to re-enter it; the layout and drawing helpers rely on their caller holding it.
 */
#include "view/MMovieOSD.h"

#include "view/ShadowBlur.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kUnwrappedWidth = 1e6;

// Joins the glyph outlines of a character range into one path, in the layout's coordinates, so the
// lines must have their final positions before this is called.
QPainterPath glyphPath(const QTextLayout& layout, int from, int length)
{
    QPainterPath path;
    const QList<QGlyphRun> runs = layout.glyphRuns(from, length);
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            path.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
    }
    return path;
}

// Consecutive characters that share a span (or none), so that each part is filled once.
struct Segment {
    int start;
    int length;
    const MStyledString::Span* span;
};

// Spans may overlap: the search does not stop at the first hit, so the last span that covers a
// character owns it. For 10 characters and one span at 2 of length 3, the segments are 0-1, 2-4
// and 5-9. They point into string.spans, so the string must outlive them unchanged.
std::vector<Segment> segmentsOf(const MStyledString& string)
{
    std::vector<Segment> segments;
    const int length = static_cast<int>(string.text.size());
    for (int i = 0; i < length; ++i) {
        const MStyledString::Span* owner = nullptr;
        for (const MStyledString::Span& span : string.spans) {
            if (i >= span.start && i < span.start + span.length)
                owner = &span;
        }
        if (!segments.empty() && segments.back().span == owner)
            ++segments.back().length;
        else
            segments.push_back({i, 1, owner});
    }
    return segments;
}

// Passes bold and italic to the layout because they change glyphs and widths; colour does not, so
// it is applied later by colorOfSpan() when filling.
QList<QTextLayout::FormatRange> formatsOf(const MStyledString& string)
{
    QList<QTextLayout::FormatRange> formats;
    for (const MStyledString::Span& span : string.spans) {
        if (!span.italic && !span.bold)
            continue;
        QTextLayout::FormatRange range;
        range.start = span.start;
        range.length = span.length;
        if (span.italic)
            range.format.setFontItalic(true);
        if (span.bold)
            range.format.setFontWeight(QFont::Bold);
        formats.append(range);
    }
    return formats;
}

// The first length characters, with an ellipsis when that is not all; a character is not
// split from its low surrogate.
MStyledString cutWithEllipsis(const MStyledString& string, int length)
{
    if (string.text.size() <= length)
        return string;
    if (length > 0 && string.text.at(length - 1).isHighSurrogate())
        --length;
    MStyledString cut;
    cut.text = string.text.left(length) + QChar(0x2026);
    for (MStyledString::Span span : string.spans) {
        // Shortens the copied span to the cut: at length 5, a span at 3 of length 6 keeps 2
        // characters, and one at 7 comes out negative and is dropped. The ellipsis at index 5
        // belongs to no span.
        span.length = std::min(span.start + span.length, length) - span.start;
        if (span.length > 0)
            cut.spans.push_back(span);
    }
    return cut;
}

double alignmentFactor(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return 0.5;
    if (alignment & Qt::AlignRight)
        return 1.0;
    return 0.0;
}
} // namespace

MMovieOSD::MMovieOSD() = default;

// Compares and assigns under one lock, so the bits are raised exactly when the value changes, and
// the result tells whether it did.
template <typename T> bool MMovieOSD::store(T& field, const T& value, unsigned bits)
{
    std::lock_guard lock(mLock);
    if (field == value)
        return false;
    field = value;
    mUpdateMask |= bits;
    return true;
}

void MMovieOSD::initTextRendering()
{
    std::lock_guard lock(mLock);
    mTextColor = QColor(255, 255, 255);
    mStrokeColor = QColor(0, 0, 0);
    mStrokeWidth = 10.0f;
    mAlignment = Qt::AlignHCenter;
    mLineSpacing = 0;
    mUpdateMask |= UpdateAttributes;
}

QColor MMovieOSD::shadowColor() const { std::lock_guard lock(mLock); return mShadowColor; }
bool MMovieOSD::setShadowColor(const QColor& color) { return store(mShadowColor, color, UpdateShadow | UpdateAttributes); }
float MMovieOSD::shadowBlur() const { std::lock_guard lock(mLock); return mShadowBlur; }
bool MMovieOSD::setShadowBlur(float blur) { return store(mShadowBlur, blur, UpdateShadow | UpdateAttributes); }
float MMovieOSD::shadowOffset() const { std::lock_guard lock(mLock); return mShadowOffset; }
bool MMovieOSD::setShadowOffset(float offset) { return store(mShadowOffset, offset, UpdateShadow | UpdateAttributes); }
int MMovieOSD::shadowDarkness() const { std::lock_guard lock(mLock); return mShadowDarkness; }
// At least 1, since drawShadowedPasses() draws the text along with each shadow and would draw
// nothing for zero passes.
bool MMovieOSD::setShadowDarkness(int darkness) { return store(mShadowDarkness, std::max(darkness, 1), UpdateShadow | UpdateAttributes); }
QString MMovieOSD::fontName() const { std::lock_guard lock(mLock); return mFontName; }
float MMovieOSD::fontSize() const { std::lock_guard lock(mLock); return mFontSize; }

// Name and size change together under one lock, which store() cannot do for two fields. UpdateFont
// makes rebuildPending() replace mFont before the next drawing.
bool MMovieOSD::setFontName(const QString& name, float size)
{
    std::lock_guard lock(mLock);
    if (mFontName == name && mFontSize == size)
        return false;
    mFontName = name;
    mFontSize = size;
    mUpdateMask |= UpdateFont | UpdateAttributes | UpdatePlacement;
    return true;
}

Qt::Alignment MMovieOSD::textAlignment() const { std::lock_guard lock(mLock); return mAlignment; }
bool MMovieOSD::setTextAlignment(Qt::Alignment alignment) { return store(mAlignment, alignment, UpdateAttributes); }
QColor MMovieOSD::textColor() const { std::lock_guard lock(mLock); return mTextColor; }
bool MMovieOSD::setTextColor(const QColor& color) { return store(mTextColor, color, UpdateAttributes); }
QColor MMovieOSD::strokeColor() const { std::lock_guard lock(mLock); return mStrokeColor; }
bool MMovieOSD::setStrokeColor(const QColor& color) { return store(mStrokeColor, color, UpdateAttributes); }
float MMovieOSD::strokeWidth() const { std::lock_guard lock(mLock); return mStrokeWidth; }
bool MMovieOSD::setStrokeWidth(float width) { return store(mStrokeWidth, width, UpdateAttributes); }
float MMovieOSD::lineSpacing() const { std::lock_guard lock(mLock); return mLineSpacing; }
bool MMovieOSD::setLineSpacing(float spacing) { return store(mLineSpacing, spacing, UpdateAttributes | UpdatePlacement); }
int MMovieOSD::hPosition() const { std::lock_guard lock(mLock); return mHPosition; }
bool MMovieOSD::setHPosition(int code) { return store(mHPosition, code, UpdatePlacement); }
int MMovieOSD::vPosition() const { std::lock_guard lock(mLock); return mVPosition; }

// Keeps the requested code in mVPositionPrefs as well, because updateVPosition() may later replace
// mVPosition. The return value tells whether the position in force changed, not the request.
bool MMovieOSD::setVPosition(int code)
{
    std::lock_guard lock(mLock);
    mVPositionPrefs = code;
    return store(mVPosition, code, UpdatePlacement);
}

// Margins come in and go out as percentages but are kept as fractions: 5 is stored as 0.05.
float MMovieOSD::hMargin() const { std::lock_guard lock(mLock); return mHMargin * 100; }
bool MMovieOSD::setHMargin(float percent) { return store(mHMargin, percent / 100, UpdateAttributes | UpdatePlacement); }
float MMovieOSD::vMargin() const { std::lock_guard lock(mLock); return mVMargin * 100; }
bool MMovieOSD::setVMargin(float percent) { return store(mVMargin, percent / 100, UpdatePlacement); }

// Only codes 0 and 4 depend on the letterbox: with one they apply as they are, without one 0
// becomes 1 and 4 becomes 3. Deciding from the request rather than from mVPosition lets them
// return when a letterbox appears again.
void MMovieOSD::updateVPosition(bool hasLetterBox)
{
    std::lock_guard lock(mLock);
    if (mVPositionPrefs != 0 && mVPositionPrefs != 4)
        return;
    if (hasLetterBox)
        mVPosition = mVPositionPrefs;
    else
        mVPosition = mVPositionPrefs == 4 ? 3 : 1;
    mUpdateMask |= UpdatePlacement;
}

QFont MMovieOSD::fontForWidth(double width) const
{
    QFont font = mFontName.isEmpty() ? QGuiApplication::font() : QFont(mFontName);
    if (mFontName.isEmpty())
        font.setBold(true);
    // The size grows with the width: at kReferenceWidth it is mFontSize pixels, at half of it half
    // as many, but not below kMinimumFontSize.
    const double size = std::max(mFontSize * width / kReferenceWidth, kMinimumFontSize);
    font.setPixelSize(static_cast<int>(std::lround(size)));
    return font;
}

double MMovieOSD::adjustedLineHeight(double width) const
{
    std::lock_guard lock(mLock);
    return QFontMetricsF(fontForWidth(width)).height();
}

double MMovieOSD::adjustedLineSpacing(double width) const
{
    std::lock_guard lock(mLock);
    return mLineSpacing * width / kReferenceWidth;
}

double MMovieOSD::autoSizeWidth() const
{
    std::lock_guard lock(mLock);
    return mAutoSizeWidth;
}

bool MMovieOSD::setViewBounds(const MRect& viewBounds, const MRect& movieRect, double autoSizeWidth)
{
    std::lock_guard lock(mLock);
    // The wider of the two widths sets the font scale: a movie 640 wide with autoSizeWidth 800
    // counts as 800.
    const double width = std::max(movieRect.width, autoSizeWidth);
    if (mViewBounds == viewBounds && mMovieRect == movieRect && mAutoSizeWidth == width)
        return false;
    mViewBounds = viewBounds;
    mMovieRect = movieRect;
    mAutoSizeWidth = width;
    mUpdateMask |= UpdateShadow | UpdateFont | UpdateAttributes | UpdatePlacement;
    // With an empty string, a raised UpdateContent would make drawOnScreen() replace an image
    // given to setTexImage() by an empty one.
    if (!mString.isEmpty())
        mUpdateMask |= UpdateContent;
    return true;
}

bool MMovieOSD::setImageBaseWidth(double width)
{
    return store(mImageBaseWidth, width, UpdateContent);
}

bool MMovieOSD::setString(const MStyledString& string)
{
    return store(mString, string, UpdateContent);
}

void MMovieOSD::clearContent()
{
    std::lock_guard lock(mLock);
    mString = {};
    mTexImage = {};
    // Dropping UpdateContent with the image makes hasContent() false at once; shadow and font
    // changes stay pending for the next drawing.
    mUpdateMask &= ~(UpdateContent | UpdateAttributes | UpdatePlacement);
}

bool MMovieOSD::hasContent() const
{
    std::lock_guard lock(mLock);
    return !mTexImage.isNull() || (mUpdateMask & UpdateContent);
}

unsigned MMovieOSD::updateMask() const
{
    std::lock_guard lock(mLock);
    return mUpdateMask;
}

// Brings the font and shadow sizes up to date just before drawing, so several changed settings
// cost one rebuild. The caller must hold mLock.
void MMovieOSD::rebuildPending()
{
    if (mUpdateMask & UpdateShadow) {
        mShadowRadius = scaled(mShadowBlur);
        mShadowDistance = scaled(mShadowOffset);
        mUpdateMask &= ~UpdateShadow;
    }
    if (mUpdateMask & UpdateFont) {
        mFont = fontForWidth(mAutoSizeWidth);
        mUpdateMask &= ~UpdateFont;
    }
}

// A cue is cut before it is drawn: past kMaximumCharacters, and after the lines that fit the
// picture's height. Drawing costs far more than linear in the text's length.
QImage MMovieOSD::makeTexImageForString(const MStyledString& source, const std::function<bool()>& stopped)
{
    // The lock is held for the whole drawing, and stopped() is called under it, so stopped() must
    // not wait for a thread that needs this object.
    std::lock_guard lock(mLock);
    if (source.isEmpty())
        return {};
    rebuildPending();
    MStyledString string = cutWithEllipsis(source, kMaximumCharacters);
    // QTextLayout breaks lines only at the Unicode line separator.
    string.text.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextLayout layout(string.text, mFont);
    // Lines are aligned here, within the widest line, not within the wrapping width.
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(formatsOf(string));
    TextBlock block = layoutLines(layout);
    // When 40 of 60 characters fit, 39 are kept and the ellipsis is the 40th; then the text is
    // laid out again, with formats made from the shortened spans.
    if (block.fittingLength < string.text.size()) {
        // The ellipsis takes the place of the last character that fits.
        string = cutWithEllipsis(string, std::max(block.fittingLength - 1, 1));
        layout.setText(string.text);
        layout.setFormats(formatsOf(string));
        block = layoutLines(layout);
    }
    const double factor = alignmentFactor(mAlignment);
    for (int i = 0; i < block.lines; ++i) {
        QTextLine line = layout.lineAt(i);
        line.setPosition(QPointF((block.usedWidth - line.naturalTextWidth()) * factor, line.y()));
    }

    const double a = scaled(10);
    const double b = scaled(15);
    const QSize size(static_cast<int>(std::ceil(block.usedWidth + a + b)), static_cast<int>(std::ceil(block.height + a + b)));
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    // The text sits a from the top-left edges and b from the others, where the shadow falls.
    if (!renderString(canvas, layout, block.lines, string, QPointF(a, a), stopped))
        return {};
    return canvas;
}

// Lays out the lines that fit the picture's height (at least one); the text past them is
// left out, and the line that did not fit is not counted.
MMovieOSD::TextBlock MMovieOSD::layoutLines(QTextLayout& layout) const
{
    // The margin is taken from both sides: a width of 1000 with a margin of 0.05 wraps at 900.
    const double wrapWidth = mMovieRect.width * (1 - 2 * mHMargin);
    const double maximumHeight = mMovieRect.height > 0 ? mMovieRect.height : kUnwrappedWidth;
    const double spacing = scaled(mLineSpacing);
    TextBlock block;
    block.fittingLength = static_cast<int>(layout.text().size());
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapWidth > 0 ? wrapWidth : kUnwrappedWidth);
        if (y > 0 && y + line.height() > maximumHeight) {
            block.fittingLength = line.textStart();
            break;
        }
        line.setPosition(QPointF(0, y));
        y += line.height() + spacing;
        block.usedWidth = std::max(block.usedWidth, line.naturalTextWidth());
        ++block.lines;
    }
    layout.endLayout();
    // Each line added spacing after itself, so the last one is taken off: two lines of 30 with
    // spacing 5 give 65, not 70.
    block.height = std::max(0.0, y - spacing);
    return block;
}

QColor MMovieOSD::colorOfSpan(const MStyledString::Span* span) const
{
    if (!span || !span->color)
        return mTextColor;
    QColor color = *span->color;
    // A span chooses the colour only; the opacity stays that of the text colour, so
    // half-transparent text stays so throughout.
    color.setAlphaF(mTextColor.alphaF());
    return color;
}

// Draws in two stages: an outline or text layer that casts the shadow, then the plain fill on top.
// The outline is centred on the glyph edge, so the last fill covers its inner half. False means
// stopped() ended the drawing and the canvas is incomplete.
bool MMovieOSD::renderString(QImage& canvas, const QTextLayout& layout, int lines, const MStyledString& string,
                             QPointF origin, const std::function<bool()>& stopped) const
{
    const std::vector<Segment> segments = segmentsOf(string);
    // Once stopped, stopped: the caller is not asked again.
    bool stop = false;
    const auto isStopped = [&] { return stop || (stop = stopped && stopped()); };
    // Line by line: filling one path costs more than linear in its size.
    auto fill = [&](QPainter& painter) {
        for (int i = 0; i < lines && !isStopped(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const int lineEnd = line.textStart() + line.textLength();
            for (const Segment& segment : segments) {
                const int from = std::max(segment.start, line.textStart());
                const int to = std::min(segment.start + segment.length, lineEnd);
                if (to > from)
                    painter.fillPath(glyphPath(layout, from, to - from).translated(origin), colorOfSpan(segment.span));
            }
        }
    };
    auto stroke = [&](QPainter& painter, const QPen& pen) {
        for (int i = 0; i < lines && !isStopped(); ++i) {
            const QTextLine line = layout.lineAt(i);
            painter.strokePath(glyphPath(layout, line.textStart(), line.textLength()).translated(origin), pen);
        }
    };
    // The stroke width is a percentage of the font's pixel size: 10 with a 40-pixel font gives a
    // pen of 4 pixels.
    const double penWidth = mFont.pixelSize() * std::abs(mStrokeWidth) / 100;
    const QPen pen(mStrokeColor, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // The shadowed pass: outline only for a positive stroke width, the filled text for
    // none, both for a negative one.
    QImage pass(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    pass.fill(Qt::transparent);
    {
        QPainter painter(&pass);
        painter.setRenderHint(QPainter::Antialiasing);
        if (mStrokeWidth <= 0)
            fill(painter);
        if (mStrokeWidth != 0)
            stroke(painter, pen);
    }
    if (isStopped())
        return false;
    drawShadowedPasses(canvas, pass, isStopped);
    if (isStopped())
        return false;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    fill(painter);
    return !isStopped();
}

void MMovieOSD::drawShadowedPasses(QImage& canvas, const QImage& pass, const std::function<bool()>& stopped) const
{
    QImage shadow = pass;
    {
        QPainter painter(&shadow);
        // SourceIn keeps the layer's coverage and replaces its colours, which turns it into a
        // silhouette in the shadow colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shadow.rect(), mShadowColor);
    }
    ShadowBlur::blur(shadow, mShadowRadius, stopped);

    QPainter painter(&canvas);
    // Repeated shadows add up: one with half coverage reaches 0.75 after two passes. The layer is
    // drawn again each time so that the next shadow does not cover it.
    const int passes = mShadowRadius > 0 ? mShadowDarkness : 1;
    for (int i = 0; i < passes; ++i) {
        painter.drawImage(QPointF(mShadowDistance, mShadowDistance), shadow);
        painter.drawImage(QPointF(0, 0), pass);
    }
}

// A picture keeps its size relative to the movie's picture it was made for; without that
// width, one that fits the movie rectangle keeps its own size and a larger one is fitted.
QSizeF MMovieOSD::imageSubtitleSize(QSizeF picture) const
{
    const QSizeF movie(mMovieRect.width, mMovieRect.height);
    if (mImageBaseWidth > 0) {
        // The picture keeps its share of the movie's width, scaled by the font size over 24: 800
        // of a base width of 3840 in a movie 1920 wide gives 400 at size 24 and 800 at 48.
        const double width = movie.width() * picture.width() / mImageBaseWidth * std::max<double>(mFontSize, kMinimumFontSize) / 24;
        return {width, width * picture.height() / picture.width()};
    }
    // An empty movie rectangle is let through too, as fitting into it would shrink the picture to
    // nothing.
    if ((picture.width() <= movie.width() && picture.height() <= movie.height()) || movie.isEmpty())
        return picture;
    return picture.scaled(movie, Qt::KeepAspectRatio);
}

QImage MMovieOSD::makeTexImageForImage(const QImage& picture)
{
    std::lock_guard lock(mLock);
    if (picture.isNull())
        return {};
    rebuildPending();
    const QSizeF size = imageSubtitleSize(picture.size());
    const double a = scaled(10);
    const double b = scaled(15);
    const QSize canvasSize(static_cast<int>(std::ceil(size.width() + a + b)), static_cast<int>(std::ceil(size.height() + a + b)));
    QImage pass(canvasSize, QImage::Format_ARGB32_Premultiplied);
    pass.fill(Qt::transparent);
    {
        QPainter painter(&pass);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(a, a), size), picture);
    }
    QImage canvas(canvasSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    drawShadowedPasses(canvas, pass);
    return canvas;
}

void MMovieOSD::drawOnScreen()
{
    std::lock_guard lock(mLock);
    if (mUpdateMask & UpdateContent) {
        mUpdateMask &= ~UpdateContent;
        setTexImage(makeTexImageForString(mString));
    }
    // setTexImage() raises these two bits itself, so they are cleared after it and not before.
    mUpdateMask &= ~(UpdateAttributes | UpdatePlacement);
}

QImage MMovieOSD::texImage() const
{
    std::lock_guard lock(mLock);
    return mTexImage;
}

void MMovieOSD::setTexImage(const QImage& image)
{
    std::lock_guard lock(mLock);
    mTexImage = image;
    // The given image replaces any string still waiting to be drawn; otherwise drawOnScreen()
    // would overwrite it.
    mUpdateMask &= ~UpdateContent;
    mUpdateMask |= UpdateAttributes | UpdatePlacement;
}
