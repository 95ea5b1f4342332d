#pragma once

#include <QHash>
#include <QPixmap>
#include <QProxyStyle>

// The dark translucent look of the floating panels: buttons, check boxes, list buttons,
// segmented tabs, sliders and table headers drawn from the "HUD" family of images (the
// slider from "bar_on2" and "bar_icon"). A push button's shape follows its "tag" property:
// negative, round left end; 0, round both ends; positive, round right end.
class HUDStyle : public QProxyStyle {
    Q_OBJECT
public:
    HUDStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

    // The picture of that name, or the fallback's when the artwork has none.
    QPixmap image(const QString& name, const QString& fallback = {}) const;

private:
    void drawButtonBezel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawCheckBox(const QStyleOption* option, QPainter* painter) const;
    void drawFocus(const QRect& rect, QPainter* painter) const;
    void drawTabShape(const QStyleOption* option, QPainter* painter) const;
    void drawHeaderSection(const QStyleOption* option, QPainter* painter) const;
    void drawSlider(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
    void drawComboBox(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
    // Three parts named prefix + Left/Mid/Right (+ suffix), drawn at the left image's height,
    // centred on the rectangle.
    void drawThreeParts(QPainter* painter, const QRect& rect, const QString& left, const QString& mid,
                        const QString& right) const;

    mutable QHash<QString, QPixmap> mImages;
};

// The HUD text and background colours, and the HUD style on every widget under root (a
// widget's style does not pass to its children). Call again after adding widgets.
void initHUDSubviews(QWidget* root, HUDStyle* style);
