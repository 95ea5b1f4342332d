/*
 * Keeps the seek bar's times and converts between them and x coordinates for drawing and mouse
 * handling. The maximum comes first: value and indexed duration are cut to it, so with a maximum
 * of 0 both stay 0. positionOfTime() is the common base of the knob, the played part, the repeat
 * range and the click limit, which keeps them aligned. drawBar() paints in layers, from the
 * background through the indexed and played parts to the repeat range, and drawKnob() is meant to
 * follow it.
 */
#include "ui/SeekSliderCell.h"

#include "ui/Artwork.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
double sanitized(double seconds)
{
    // The finite test comes first, so NaN and both infinities become 0, as negative times do.
    return std::isfinite(seconds) ? std::max(0.0, seconds) : 0;
}

double widthOf(const QPixmap& image)
{
    return image.deviceIndependentSize().width();
}

double heightOf(const QPixmap& image)
{
    return image.deviceIndependentSize().height();
}

// The image at x, centred on the bar vertically (rounded down), `width` wide.
void drawAt(QPainter& painter, const QRectF& bar, const QPixmap& image, double x, double width)
{
    // The width can be negative: when indexing has barely begun, the indexed position may lie left
    // of where the middle part starts.
    if (width <= 0 || image.isNull())
        return;
    const double y = bar.top() + std::floor((bar.height() - heightOf(image)) / 2);
    painter.drawPixmap(QRectF(x, y, width, heightOf(image)), image, QRectF(QPointF(0, 0), image.size()));
}
} // namespace

// Members are initialised in the order of their declaration, so mLImage and mUcImage must stay
// declared before those copied from them.
SeekSliderCell::SeekSliderCell()
    // The seek bars take fixed images, whatever their configuration names.
    : mLImage(artworkPixmap(QStringLiteral("bar_rest6")))
    , mCImage(mLImage)
    , mRImage(mLImage)
    , mUcImage(artworkPixmap(QStringLiteral("bar_off5")))
    , mUrImage(mUcImage)
    , mPlayedImage(artworkPixmap(QStringLiteral("bar_on6")))
    , mKnobImage(artworkPixmap(QStringLiteral("bar_icon")))
{
}

void SeekSliderCell::setMaximum(double seconds)
{
    mMaximum = sanitized(seconds);
    // A shorter duration cuts these for good; a longer one set later does not bring the old values
    // back.
    mValue = std::min(mValue, mMaximum);
    mIndexedDuration = std::min(mIndexedDuration, mMaximum);
}

void SeekSliderCell::setValue(double seconds)
{
    mValue = std::min(sanitized(seconds), mMaximum);
}

void SeekSliderCell::setIndexedDuration(double seconds)
{
    mIndexedDuration = std::min(sanitized(seconds), mMaximum);
}

double SeekSliderCell::positionOfTime(double seconds, double width) const
{
    const double usable = std::max(0.0, width - mKnobSize);
    const double range = mMaximum - minimum();
    const double share = range > 0 ? std::clamp((seconds - minimum()) / range, 0.0, 1.0) : 0;
    // With a width of 208, a knob of 8 and a maximum of 100, time 25 gives 4 + 200 * 0.25 + 1 =
    // 55.
    return mKnobSize / 2 + usable * share + 1;
}

double SeekSliderCell::timeAtPosition(double x, double width) const
{
    const double usable = width - mKnobSize;
    if (usable <= 0 || x < mKnobSize / 2)
        return minimum();
    if (x >= mKnobSize / 2 + usable)
        return mMaximum;
    // Fractions are cut, not rounded: in the same bar x = 55 gives 51 * 100 / 200 = 25.5, so 25.
    return minimum() + std::trunc((x - mKnobSize / 2) * (mMaximum - minimum()) / usable);
}

QRectF SeekSliderCell::knobRect(double width, double height) const
{
    // Takes off the half knob and the extra point that positionOfTime() adds, so time 0 puts the
    // left edge at 0.
    const double x = positionOfTime(mValue, width) - mKnobSize / 2 - 1;
    return {x, std::floor((height - mKnobSize) / 2), mKnobSize, mKnobSize};
}

bool SeekSliderCell::acceptsClickAt(double x, double width) const
{
    // The bar draws a movie indexed to 0 as whole; clicks follow what is drawn.
    return !partlyIndexed() || x <= positionOfTime(mIndexedDuration, width);
}

void SeekSliderCell::setRepeatRange(double location, double length)
{
    // Written as a negated whole so that NaN, which fails every comparison, also clears the range.
    if (!(location >= minimum() && location <= mMaximum && length > 0)) {
        clearRepeat();
        return;
    }
    mRepeatBeginning = location;
    mRepeatEnd = std::min(location + length, mMaximum);
}

void SeekSliderCell::setRepeatBeginning(double seconds)
{
    mRepeatBeginning = seconds;
    // With no end yet (-1), or one before the new beginning, the range runs to the movie's end:
    // beginning 60 with end 50 in a movie of 100 becomes 60 to 100.
    if (!repeatEnabled())
        mRepeatEnd = mMaximum;
}

void SeekSliderCell::setRepeatEnd(double seconds)
{
    mRepeatEnd = seconds;
    // In the same way an end of 20 with a beginning of 30 becomes 0 to 20.
    if (!repeatEnabled())
        mRepeatBeginning = minimum();
}

void SeekSliderCell::clearRepeat()
{
    mRepeatBeginning = -1;
    mRepeatEnd = -1;
}

void SeekSliderCell::drawBar(QPainter& painter, const QRectF& bounds) const
{
    QRectF bar = bounds;
    painter.fillRect(bar, QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.8f));
    if (!mRounded)
        bar.adjust(mKnobSize / 2, 0, -mKnobSize / 2, 0);
    const double width = bounds.width();
    const double left = bar.left() + widthOf(mLImage);
    const double end = bar.right();
    drawAt(painter, bar, mLImage, bar.left(), widthOf(mLImage));
    if (partlyIndexed()) {
        // Measured over the full bounds, not the narrowed bar, because positionOfTime() already
        // allows for the knob.
        const double indexed = bounds.left() + positionOfTime(mIndexedDuration, width);
        drawAt(painter, bar, mCImage, left, indexed - left);
        const double tile = widthOf(mUcImage);
        // A tile of no width would never advance.
        if (tile > 0) {
            // Tiles start at multiples of their width, so the pattern stands still while the
            // indexed part grows. With a tile of 6 and indexed at 52, the first one starts at 48.
            for (double x = std::floor(indexed / tile) * tile; x < end - widthOf(mUrImage); x += tile)
                drawAt(painter, bar, mUcImage, x, tile);
        }
        drawAt(painter, bar, mUrImage, end - widthOf(mUrImage), widthOf(mUrImage));
    } else {
        drawAt(painter, bar, mCImage, left, end - widthOf(mRImage) - left);
        drawAt(painter, bar, mRImage, end - widthOf(mRImage), widthOf(mRImage));
    }
    if (mMaximum > 0) {
        const double played = bounds.left() + positionOfTime(mValue, width);
        drawAt(painter, bar, mPlayedImage, bar.left(), played - bar.left());
    }
    if (repeatEnabled()) {
        const double from = bounds.left() + positionOfTime(mRepeatBeginning, width) + 1;
        const double to = bounds.left() + positionOfTime(mRepeatEnd, width) - 1;
        const double height = mKnobSize - 2;
        painter.fillRect(QRectF(from, bounds.center().y() - height / 2, to - from, height), mRangeRepeatColor);
    }
}

void SeekSliderCell::drawKnob(QPainter& painter, const QRectF& bounds) const
{
    // knobRect() counts from 0, so the result is moved to where the bounds begin.
    const QRectF knob = knobRect(bounds.width(), bounds.height()).translated(bounds.topLeft());
    // The knob picture is centred on the knob's square, which may be smaller.
    QRectF image(QPointF(0, 0), mKnobImage.deviceIndependentSize());
    image.moveCenter(knob.center());
    painter.drawPixmap(image, mKnobImage, QRectF(QPointF(0, 0), mKnobImage.size()));
}
