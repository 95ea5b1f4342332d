#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QWidget>

#include <optional>

class HUDStyle;
class QLabel;
class QToolButton;

// A floating panel in the dark translucent look: a body with rounded bottom corners under a
// title strip with rounded top corners, a close button in the strip, dragged by its
// background; Escape closes it. Its widgets get the HUD style once they are laid out
// (initHUDSubviews).
class HUDPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 19;

    explicit HUDPanel(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // The area under the title strip, where the panel's own widgets go.
    QWidget* contentArea() const { return mContent; }
    void initHUDSubviews();
    // Kept above that window by the window manager without being its child widget, so that
    // the window's style sheet does not reach the panel's look.
    void floatOver(QWidget* window);
    HUDStyle* hudStyle() const { return mStyle; }

    // Where a dragged window goes: the pointer less the offset taken at the press, but never
    // with its top above the top of the screen (Qt's coordinates, y downwards). No origin when
    // no drag is under way (an offset with a negative coordinate).
    static std::optional<QPoint> dragOrigin(const QPoint& pointer, const QPoint& initialDragPoint,
                                            const QRect& screen);

signals:
    // The panel left the screen.
    void panelHidden();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The title strip (rounded at the top) or the body (rounded at the bottom).
    static QPainterPath outlinePath(const QSizeF& size, bool strip);

    HUDStyle* mStyle;
    QLabel* mTitleLabel;
    QToolButton* mCloseButton;
    QWidget* mContent;
    QPoint _initialDragPoint{-1, -1};
};
