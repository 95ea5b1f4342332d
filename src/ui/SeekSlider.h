#pragma once

#include <QSlider>

// The seek bar under the movie: positions in milliseconds, the part of the movie that can be
// sought (its indexed duration) drawn as a band behind the groove, and the repeat range.
class SeekSlider : public QSlider {
    Q_OBJECT
public:
    explicit SeekSlider(QWidget* parent = nullptr);

    double duration() const { return mDuration; }
    void setDuration(double seconds);
    double indexedDuration() const { return mIndexedDuration; }
    void setIndexedDuration(double seconds);
    // Moves the knob without telling anyone.
    void setCurrentTime(double seconds);
    double currentTime() const { return value() / 1000.0; }

    bool repeatEnabled() const { return mRepeatLength > 0; }
    double repeatBeginning() const { return mRepeatBeginning; }
    double repeatEnd() const { return mRepeatBeginning + mRepeatLength; }
    void setRepeatRange(double beginning, double length);
    void clearRepeat() { setRepeatRange(0, 0); }

signals:
    // The user dragged or clicked the knob to this time.
    void seekRequested(double seconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double xForTime(double seconds) const;

    double mDuration = 0;
    double mIndexedDuration = 0;
    double mRepeatBeginning = 0;
    double mRepeatLength = 0;
};
