/*
 * Paints buttons, check boxes, pop-up lists, tabs, sliders and table headers from named pictures
 * and leaves other elements to Qt's Fusion style. The draw overrides pick picture names from the
 * option's state or position and compose them, mostly through drawThreeParts. Pictures come from
 * image(), whose cache serves painting and measuring alike, so the sizes reported to layouts
 * follow the artwork that is drawn. initHUDSubviews puts the style and a matching palette on a
 * widget tree.
 */
#include "ui/HUDStyle.h"

#include "ui/Artwork.h"
#include "ui/HUDColors.h"
#include "ui/ThreePartImage.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {
// Held down and switched on both count as pressed, so a checked button keeps the pressed picture
// after the mouse is released.
QString pressedSuffix(const QStyleOption* option)
{
    return option->state & (QStyle::State_Sunken | QStyle::State_On) ? QStringLiteral("Pressed") : QString();
}
} // namespace

HUDStyle::HUDStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

// The result is cached under the requested name: with no artwork for HUDCheckBoxOnDisabled, the
// picture of HUDCheckBoxOn is stored under both names. The inner call passes no fallback, so the
// recursion ends after one step.
QPixmap HUDStyle::image(const QString& name, const QString& fallback) const
{
    auto found = mImages.constFind(name);
    if (found != mImages.constEnd())
        return *found;
    const QPixmap picture = artworkPath(name).isEmpty() && !fallback.isEmpty() ? image(fallback) : artworkPixmap(name);
    mImages.insert(name, picture);
    return picture;
}

void HUDStyle::drawThreeParts(QPainter* painter, const QRect& rect, const QString& left, const QString& mid,
                              const QString& right) const
{
    const QPixmap leftImage = image(left);
    // The device-independent size keeps high-resolution artwork at its logical height. A picture
    // 20 high in a rectangle 26 high starts 3 below its top; a taller one sticks out equally above
    // and below.
    const double height = leftImage.deviceIndependentSize().height();
    const QRectF target(rect.left(), rect.top() + (rect.height() - height) / 2, rect.width(), height);
    drawThreePartImage(*painter, target, leftImage, image(mid), image(right));
}

void HUDStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    switch (element) {
    case PE_PanelButtonCommand:
        drawButtonBezel(option, painter, widget);
        return;
    case PE_IndicatorCheckBox:
        drawCheckBox(option, painter);
        return;
    case PE_FrameFocusRect:
        drawFocus(option->rect, painter);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void HUDStyle::drawButtonBezel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // No widget, or one without the property, reads as 0. Tag -1 gives a round left and a flat
    // right end, tag 1 the reverse, so the two can sit side by side as one joined button.
    const int tag = widget ? widget->property("tag").toInt() : 0;
    const QString pressed = pressedSuffix(option);
    const QString left = tag > 0 ? QStringLiteral("HUDButtonFlatLeft") : QStringLiteral("HUDButtonRoundLeft");
    const QString right = tag < 0 ? QStringLiteral("HUDButtonFlatRight") : QStringLiteral("HUDButtonRoundRight");
    drawThreeParts(painter, option->rect, left + pressed, QStringLiteral("HUDButtonMid") + pressed, right + pressed);
}

// Disabled is tested before pressed, so a disabled box never shows the pressed picture. The plain
// on or off picture is the fallback, and a partly checked box, which lacks State_On, gets the off
// picture.
void HUDStyle::drawCheckBox(const QStyleOption* option, QPainter* painter) const
{
    const QString base = option->state & State_On ? QStringLiteral("HUDCheckBoxOn") : QStringLiteral("HUDCheckBoxOff");
    QString name = base;
    if (!(option->state & State_Enabled))
        name = base + QStringLiteral("Disabled");
    else if (option->state & State_Sunken)
        name = base + QStringLiteral("Pressed");
    const QPixmap picture = image(name, base);
    QRectF target(QPointF(0, 0), picture.deviceIndependentSize());
    target.moveCenter(QRectF(option->rect).center());
    // The target is in logical units, the source in the picture's own pixels: 32 pixels at a
    // device pixel ratio of 2 fill 16 units.
    painter->drawPixmap(target, picture, QRectF(QPointF(0, 0), picture.size()));
}

void HUDStyle::drawFocus(const QRect& rect, QPainter* painter) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(HUDColors::focus(), 1.5));
    painter->setBrush(Qt::NoBrush);
    // A pen is centred on its path, so half its 1.5 width, 0.75, comes off each side to keep the
    // line inside the rectangle.
    painter->drawRoundedRect(QRectF(rect).adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
    painter->restore();
}

void HUDStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const
{
    switch (element) {
    case CE_PushButtonBevel:
        drawButtonBezel(option, painter, widget);
        if (option->state & State_HasFocus)
            drawFocus(option->rect, painter);
        return;
    case CE_TabBarTabShape:
        drawTabShape(option, painter);
        return;
    case CE_TabBarTabLabel:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            // The option is read-only, so the colours go into a copy. Both text roles are set, so
            // it does not matter which one the base style reads.
            QStyleOptionTab label = *tab;
            const bool selected = tab->state & State_Selected;
            label.palette.setColor(QPalette::WindowText, selected ? HUDColors::selectedTitle() : HUDColors::text());
            label.palette.setColor(QPalette::ButtonText, label.palette.color(QPalette::WindowText));
            // Keeps the base style from adding a focus frame of its own; the one drawn below sits
            // 3 units inside the tab.
            label.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &label, painter, widget);
            if (tab->state & State_HasFocus)
                drawFocus(tab->rect.adjusted(3, 3, -3, -3), painter);
        }
        return;
    case CE_HeaderSection:
        drawHeaderSection(option, painter);
        return;
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void HUDStyle::drawTabShape(const QStyleOption* option, QPainter* painter) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (!tab)
        return;
    const QString selected = tab->state & State_Selected ? QStringLiteral("Selected") : QString();
    // A lone tab counts as both first and last and gets both end caps; inner tabs use the middle
    // picture at their ends too.
    const bool first = tab->position == QStyleOptionTab::Beginning || tab->position == QStyleOptionTab::OnlyOneTab;
    const bool last = tab->position == QStyleOptionTab::End || tab->position == QStyleOptionTab::OnlyOneTab;
    const QString mid = QStringLiteral("HUDSegmentedMid") + selected;
    drawThreeParts(painter, tab->rect, first ? QStringLiteral("HUDSegmentedLeft") + selected : mid, mid,
                   last ? QStringLiteral("HUDSegmentedRight") + selected : mid);
    if (last)
        return;
    const QPixmap separator = image(QStringLiteral("HUDSegmentedSep"));
    const QSizeF size = separator.deviceIndependentSize();
    // QRect::right() is left + width - 1, hence the + 1 to reach the true edge. For a tab at x 0,
    // 80 wide, a separator 1 wide goes to 79 + 1 - 1 = 79, the tab's last column.
    painter->drawPixmap(QRectF(tab->rect.right() + 1 - size.width(), tab->rect.top() + (tab->rect.height() - size.height()) / 2,
                               size.width(), size.height()),
                        separator, QRectF(QPointF(0, 0), separator.size()));
}

// If the option is not a header option, both flags stay false and the middle picture serves for
// all three parts. The target is the whole section rectangle, not a strip of the picture's own
// height.
void HUDStyle::drawHeaderSection(const QStyleOption* option, QPainter* painter) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    const bool leftmost = header
                          && (header->position == QStyleOptionHeader::Beginning
                              || header->position == QStyleOptionHeader::OnlyOneSection);
    const bool rightmost = header
                           && (header->position == QStyleOptionHeader::End
                               || header->position == QStyleOptionHeader::OnlyOneSection);
    const QString mid = QStringLiteral("HUDTableHeaderMid");
    drawThreePartImage(*painter, option->rect, image(leftmost ? QStringLiteral("HUDTableHeaderLeft") : mid), image(mid),
                       image(rightmost ? QStringLiteral("HUDTableHeaderRight") : mid));
}

void HUDStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const
{
    switch (control) {
    case CC_Slider:
        drawSlider(option, painter, widget);
        return;
    case CC_ComboBox:
        drawComboBox(option, painter, widget);
        return;
    default:
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

void HUDStyle::drawSlider(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    painter->save();
    if (!(option->state & State_Enabled))
        painter->setOpacity(0.5);
    const QRect groove = subControlRect(CC_Slider, option, SC_SliderGroove, widget);
    const QRect handle = subControlRect(CC_Slider, option, SC_SliderHandle, widget);
    const QPixmap bar = image(QStringLiteral("bar_on2"));
    const double barHeight = bar.deviceIndependentSize().height();
    // The bar is inset by half a handle at each end, following the travel of the knob's centre: a
    // groove 100 wide from x 0 with a handle of 16 gives a bar from 8, 84 wide. The 0.5 makes up
    // for QRect::center() giving whole pixels.
    const QRectF barRect(groove.left() + handle.width() / 2.0, groove.center().y() - barHeight / 2 + 0.5,
                         groove.width() - handle.width(), barHeight);
    painter->drawPixmap(barRect, bar, QRectF(QPointF(0, 0), bar.size()));
    const QPixmap knob = image(QStringLiteral("bar_icon"));
    QRectF knobRect(QPointF(0, 0), knob.deviceIndependentSize());
    knobRect.moveCenter(QRectF(handle).center());
    painter->drawPixmap(knobRect, knob, QRectF(QPointF(0, 0), knob.size()));
    painter->restore();
    if (option->state & State_HasFocus)
        drawFocus(option->rect, painter);
}

void HUDStyle::drawComboBox(const QStyleOptionComplex* option, QPainter* painter, const QWidget*) const
{
    const QString pressed = pressedSuffix(option);
    drawThreeParts(painter, option->rect, QStringLiteral("HUDPopUpLeft") + pressed, QStringLiteral("HUDPopUpMid") + pressed,
                   QStringLiteral("HUDPopUpRight") + pressed);
    if (option->state & State_HasFocus)
        drawFocus(option->rect, painter);
}

int HUDStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_SliderLength:
    case PM_SliderThickness:
        // The knob's width serves as both handle length and slider thickness, so the handle
        // rectangle that drawSlider asks for suits the picture.
        return int(image(QStringLiteral("bar_icon")).deviceIndependentSize().width());
    case PM_TabBarTabOverlap:
    case PM_TabBarBaseOverlap:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize HUDStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    switch (type) {
    case CT_TabBarTab:
        result.setHeight(int(image(QStringLiteral("HUDSegmentedLeft")).deviceIndependentSize().height()));
        break;
    case CT_PushButton:
        // The 2 leaves one unit above and below: a picture 20 high gives a height of 22, in which
        // drawThreeParts centres it.
        result.setHeight(int(image(QStringLiteral("HUDButtonRoundLeft")).deviceIndependentSize().height()) + 2);
        break;
    case CT_ComboBox:
        result.setHeight(int(image(QStringLiteral("HUDPopUpLeft")).deviceIndependentSize().height()) + 2);
        break;
    default:
        break;
    }
    return result;
}

// QWidget::setStyle does not take ownership, so the style has to stay alive for as long as the
// widgets use it.
void initHUDSubviews(QWidget* root, HUDStyle* style)
{
    QPalette palette = root->palette();
    palette.setColor(QPalette::WindowText, HUDColors::text());
    palette.setColor(QPalette::Text, HUDColors::text());
    palette.setColor(QPalette::ButtonText, HUDColors::title());
    palette.setColor(QPalette::Base, HUDColors::tableBackground());
    palette.setColor(QPalette::AlternateBase, HUDColors::tableBackground());
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Button, HUDColors::bodyFill());
    palette.setColor(QPalette::Highlight, HUDColors::focus());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // A colour set without a group applies to all groups, so the disabled colours must come after
    // the general ones or be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, HUDColors::disabledText());
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, HUDColors::disabledText());
    palette.setColor(QPalette::Disabled, QPalette::Text, HUDColors::disabledText());
    // Set on each widget: a widget given its own style does not take its parent's colours.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets << root;
    for (QWidget* widget : widgets) {
        widget->setStyle(style);
        widget->setPalette(palette);
    }
}
