#pragma once

#include <QPixmap>
#include <QSlider>

// A horizontal slider drawn from images: the bar before the knob (with the left end), the
// bar after it (with the right end) and the knob. Without images it is a plain slider. A
// click on the bar moves the knob there and the knob then follows the pointer.
class QVSlider : public QSlider {
    Q_OBJECT
public:
    explicit QVSlider(QWidget* parent = nullptr);
    // The bar fill also serves before the knob.
    void setImages(const QString& knob, const QString& barFill, const QString& barLeftAge, const QString& barRightAge);
    void setImages(const QString& knob, const QString& barFill, const QString& barFillBeforeKnob,
                   const QString& barLeftAge, const QString& barRightAge);

    const QPixmap& knobImage() const { return mKnobImage; }
    const QPixmap& barFillImage() const { return mBarFillImage; }
    const QPixmap& barFillBeforeKnobImage() const { return mBarFillBeforeKnobImage; }
    const QPixmap& barLeftAgeImage() const { return mBarLeftAgeImage; }
    const QPixmap& barRightAgeImage() const { return mBarRightAgeImage; }
    bool hasImages() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect handleRect() const;

    QPixmap mKnobImage;
    QPixmap mBarFillImage;
    QPixmap mBarFillBeforeKnobImage;
    QPixmap mBarLeftAgeImage;
    QPixmap mBarRightAgeImage;
};
