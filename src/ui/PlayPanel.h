#pragma once

#include "ui/HUDPanel.h"
#include "ui/PlayPanelAutoHide.h"

#include <QUrl>
#include <QWheelEvent>

class QPropertyAnimation;
class QSlider;
class QToolButton;
class MMovieView;
class SeekSlider;

// The transport of full screen: a floating HUD panel that fades in when the pointer moves over
// the movie and goes again a second later. It never takes the keyboard from the movie.
class PlayPanel : public HUDPanel {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 500;

    explicit PlayPanel(PlayPanelAutoHide::Clock clock = std::chrono::steady_clock::now, QWidget* parent = nullptr);

    void setMovieURL(const QUrl& url);
    // The window the panel serves (the full-screen window) and the control panel, which keeps
    // the pointer shown while it is up.
    void setMovieWindow(QWidget* window) { mMovieWindow = window; }
    void setControlPanel(QWidget* controlPanel) { _controlPanel = controlPanel; }
    void setMovieView(const MMovieView* movieView) { _movieView = movieView; }

    // The pointer moved in the movie window.
    void showPanel();
    // The periodic check while in full screen.
    void autoHidePanel();
    void orderFrontWithFadeIn();
    void orderOutWithFadeOut();
    void orderOut();
    bool isShownOrShowing() const { return isVisible() && !mFadingOut; }

    void setPlaying(bool playing);
    // Level 0..4 on the sliders' scale.
    void setVolume(double level, bool muted);
    SeekSlider* seekSlider() const { return _seekSlider; }
    QSlider* volumeSlider() const { return mVolumeSlider; }

signals:
    void playRequested();
    void muteRequested();
    // Level 0..4.
    void volumeRequested(double level);
    // The wheel over the panel acts as over the movie.
    void scrollWheel(QWheelEvent* event);

protected:
    void moveEvent(QMoveEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Keeps the panel on the movie window's screen, at the same place relative to it.
    void moveToMovieWindowScreen();
    bool pointerIn(const QWidget* window) const;

    PlayPanelAutoHide mAutoHide;
    QWidget* mMovieWindow = nullptr;
    QWidget* _controlPanel = nullptr;
    SeekSlider* _seekSlider;
    QToolButton* mPlayButton;
    QToolButton* mMuteButton;
    QSlider* mVolumeSlider;
    QPropertyAnimation* mFade;
    const MMovieView* _movieView = nullptr;
    bool mFadingOut = false;
    bool _movingByDragging = false;
};
