#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <memory>

class FullNavView;
class MMovieView;
class PlayPanel;

// The borderless black window that covers a screen in full screen and desktop background and
// holds the movie view meanwhile. Pointer moves over it bring up the play panel.
class FullWindow : public QWidget {
    Q_OBJECT
public:
    FullWindow(QScreen* screen, PlayPanel* playPanel);
    ~FullWindow() override;

    // Takes the view into the window, filling it; null gives it up (the caller re-parents it).
    void setMovieView(MMovieView* movieView);
    MMovieView* movieView() const { return _movieView; }
    // The browser over the right half while browsing; null takes it away.
    void setNavView(std::unique_ptr<FullNavView> navView);
    FullNavView* navView() const { return _navView.get(); }
    bool isNavigation() const { return _navView != nullptr; }
    bool isNavigating() const;
    bool isPreviewing() const;
    void setUsePlayPanel(bool use) { mUsePlayPanel = use; }
    // While on, the pointer is watched: a move shows it again and brings up the play panel.
    void setAcceptsMouseMovedEvents(bool accept);
    bool acceptsMouseMovedEvents() const { return mPointerWatch.isActive(); }
    void mouseMoved(const QPoint& globalPosition);
    // Hidden until the pointer moves.
    void hidePointerUntilMoved();

signals:
    // The window manager's close: the window stays, and the program closes as from its window.
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void watchPointer();

    PlayPanel* _playPanel;
    MMovieView* _movieView = nullptr;
    std::unique_ptr<FullNavView> _navView;
    QTimer mPointerWatch;
    QPoint mLastPointer;
    bool mUsePlayPanel = true;
};
