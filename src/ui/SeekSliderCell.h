#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>

class QPainter;

// What the seek bar shows and its geometry, without a widget: the movie's duration, how far
// it is indexed, the current time and the repeat range, all in seconds. Positions are x
// coordinates inside a bar of the given width.
class SeekSliderCell {
public:
    SeekSliderCell();

    double minimum() const { return 0; }
    double maximum() const { return mMaximum; }
    // A negative or non-finite duration counts as none.
    void setMaximum(double seconds);
    double value() const { return mValue; }
    void setValue(double seconds);
    double indexedDuration() const { return mIndexedDuration; }
    void setIndexedDuration(double seconds);

    double knobSize() const { return mKnobSize; }
    void setKnobSize(double size) { mKnobSize = size; }
    void setRangeRepeatColor(const QColor& color) { mRangeRepeatColor = color; }
    // Not rounded: the bar is narrowed by the knob size, half at each end.
    void setRounded(bool rounded) { mRounded = rounded; }

    // The knob's centre is one point right of the time's share of the usable width (the bar
    // less one knob). A zero range puts every time at the start, and so does a bar narrower
    // than the knob.
    double positionOfTime(double seconds, double width) const;
    // Whole seconds under x; the ends of the bar give the minimum and the maximum.
    double timeAtPosition(double x, double width) const;
    QRectF knobRect(double width, double height) const;
    // A click right of the indexed position of a partly indexed movie is refused: that part
    // cannot be sought yet.
    bool acceptsClickAt(double x, double width) const;

    // The range is on when its beginning is at least 0 and not after its end.
    bool repeatEnabled() const { return mRepeatBeginning >= 0 && mRepeatBeginning <= mRepeatEnd; }
    double repeatBeginning() const { return mRepeatBeginning; }
    double repeatEnd() const { return mRepeatEnd; }
    // A beginning inside the movie and a positive length set the range (its end kept inside
    // the movie); anything else clears it.
    void setRepeatRange(double location, double length);
    // Sets one end; when the range is then not valid, the other end goes to the movie's end
    // (beginning set) or start (end set).
    void setRepeatBeginning(double seconds);
    void setRepeatEnd(double seconds);
    void clearRepeat();

    void drawBar(QPainter& painter, const QRectF& bounds) const;
    void drawKnob(QPainter& painter, const QRectF& bounds) const;

private:
    bool partlyIndexed() const { return mIndexedDuration != 0 && mIndexedDuration != mMaximum; }

    double mMaximum = 0;
    double mValue = 0;
    double mIndexedDuration = 0;
    double mRepeatBeginning = -1;
    double mRepeatEnd = -1;
    double mKnobSize = 8;
    bool mRounded = true;
    // The main window's bar: amber over the blue of the played-through part.
    QColor mRangeRepeatColor = QColor(242, 178, 51, 200);
    // Indexed part: left end, middle, right end; the part not yet indexed: middle tile and
    // right end. The part played through lies over them up to the knob.
    QPixmap mLImage, mCImage, mRImage, mUcImage, mUrImage;
    QPixmap mPlayedImage;
    QPixmap mKnobImage;
};
