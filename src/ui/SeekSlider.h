#pragma once

#include "ui/SeekSliderCell.h"

#include <QWidget>

#include <functional>

class QLabel;

// The drawn seek bar: the movie's time over its duration, the indexed and not yet indexed
// parts, the repeat range, and the time under the pointer in a small floating tip. A click
// jumps to the time under it and the knob then follows the pointer.
class SeekSlider : public QWidget {
    Q_OBJECT
public:
    explicit SeekSlider(QWidget* parent = nullptr);

    double duration() const { return mCell.maximum(); }
    // A duration of 0 also hides the tip.
    void setDuration(double seconds);
    double indexedDuration() const { return mCell.indexedDuration(); }
    void setIndexedDuration(double seconds);
    // Moves the knob without telling anyone; ignored while the user holds it.
    void setCurrentTime(double seconds);
    double currentTime() const { return mCell.value(); }
    bool isTracking() const { return mTracking; }

    bool repeatEnabled() const { return mCell.repeatEnabled(); }
    double repeatBeginning() const { return mCell.repeatBeginning(); }
    double repeatEnd() const { return mCell.repeatEnd(); }
    void setRepeatRange(double location, double length);
    void setRepeatBeginning(double seconds);
    void setRepeatEnd(double seconds);
    void clearRepeat();

    // The tip's text for a time (the time read-outs' format).
    void setTimeFormatter(std::function<QString(double)> formatter) { mTimeFormatter = std::move(formatter); }
    // The time under the pointer, -1 when none.
    double mouseTime() const { return mMouseTime; }
    bool isMouseTimeToolTipVisible() const;
    void hideMouseTimeToolTip();

    const SeekSliderCell& cell() const { return mCell; }

signals:
    // The user clicked or dragged the knob to this time.
    void seekRequested(double seconds);

protected:
    void initToolTip(const QColor& textColor, const QColor& backColor);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void trackTo(double x);
    void updateMouseTime(const QPointF& position);
    void showMouseTimeToolTip(const QPointF& position);

    SeekSliderCell mCell;
    bool mTracking = false;
    double mMouseTime = -1;
    QLabel* mToolTip = nullptr;
    std::function<QString(double)> mTimeFormatter;
};
