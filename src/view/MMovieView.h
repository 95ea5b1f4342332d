#pragma once

#include "movie/MImage.h"
#include "view/ColorFilters.h"
#include "view/MMovieOSD.h"
#include "view/MMovieOSDLayer.h"
#include "view/MRect.h"
#include "view/MStyledString.h"
#include "view/MovieViewRenderer.h"

#include <QImage>
#include <QWidget>
#include <QString>
#include <QTimer>
#include <QUrl>

class MMovie;
class MovieGLWidget;

// The picture area of the main window: the current frame of the movie scaled into the view
// with its aspect ratio kept, the logo while no movie is open, and the message and error
// texts over it, all through the colour filters and the mirror or flip transform.
// The movie is owned by the application, which calls setMovie(nullptr) before closing it and
// forwards the movie's rate and current-time notifications (on the GUI thread).
// Where no OpenGL context can be made the view composes the same picture with QPainter.
class MMovieView : public QWidget {
    Q_OBJECT
public:
    explicit MMovieView(QWidget* parent = nullptr);
    ~MMovieView() override;

    void setMovie(MMovie* movie);
    MMovie* movie() const { return mMovie; }
    // The movie's rate changed: draw at the display's refresh while it plays.
    void playbackRateChanged();
    // The movie's time changed: while paused, show the frame of the new time once.
    void currentTimeChanged();
    float currentFps() const { return 0.0f; }

    // The rectangle the picture occupies, in view points from the bottom left.
    MRect movieRect() const { return mMovieRect; }
    void updateMovieRect(bool redisplay);
    MRect calcMovieRectForBoundingRect(const MRect& bounds) const;
    int fullScreenFill() const { return mFullScreenFill; }
    void setFullScreenFill(int fill) { mFullScreenFill = fill; }
    float fullScreenUnderScan() const { return mFullScreenUnderScan; }
    void setFullScreenUnderScan(float percent) { mFullScreenUnderScan = percent; }
    void setFullScreenMovieSize(MSize size);
    // The window's presentation, which decides whether the full-screen rules apply.
    void setFullScreenState(bool fullScreen, bool desktopBackground);
    float subtitleScreenMargin() const { return mSubtitleScreenMargin; }
    void setSubtitleScreenMargin(float margin);

    double brightness() const { return mFilters.brightness(); }
    double contrast() const { return mFilters.contrast(); }
    double saturation() const { return mFilters.saturation(); }
    double hue() const { return mFilters.hue(); }
    void setBrightness(double value);
    void setContrast(double value);
    void setSaturation(double value);
    void setHue(double value);

    // false mirrors left to right, true shows the picture upright.
    void turnVideoRightWithValue(bool value);
    // false flips top to bottom, true shows the picture upright.
    void turnVideoTopWithValue(bool value);

    void showLogo();
    void hideLogo();
    bool isLogoShown() const { return mLogoShown; }

    // A message stays for messageHideInterval() seconds; a new one replaces it.
    void setMessage(const QString& message);
    void setAttributedMessage(const MStyledString& message);
    void setMessageWithURL(const QUrl& url, const QString& info);
    void hideMessage();
    QString message() const;
    float messageHideInterval() const { return mMessageHideInterval; }
    void setMessageHideInterval(float seconds) { mMessageHideInterval = seconds; }
    // An error stays until it is cleared with an empty error.
    void setError(const QString& error, const QString& info);
    QString errorText() const;

    void redisplay();
    // The composed view as shown, upright, in device pixels.
    QImage currentImage();
    // The frame shown last, kept until a newer one or another movie replaces it.
    MImageRef shownImage() const { return mImage; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MSize viewSize() const;
    MRect movieLayerFrame() const;
    QRectF toTopLeft(const MRect& rect) const;
    double refreshInterval() const;
    bool pullImage();
    void refreshTick();
    void updateRefreshTimer();
    void updateOSDBounds();
    void clearOSD();
    void showOSD(MMovieOSD& osd, MMovieOSDLayer& layer);
    // Takes the frame due at the next refresh, then describes what to draw.
    MovieViewRenderer::Scene frameScene();
    MovieViewRenderer::Scene makeScene() const;
    const QImage& fallbackPicture();

    MMovie* mMovie = nullptr;
    MImageRef mImage;
    quint64 mImageSerial = 0;
    bool mHoldFrame = false;
    QTimer mRefreshTimer;

    MRect mMovieRect;
    int mFullScreenFill = 0;
    float mFullScreenUnderScan = 0;
    MSize mFixedMovieSize;
    bool mFullScreen = false;
    bool mDesktopBackground = false;
    float mSubtitleScreenMargin = 0;

    ColorFilters mFilters;
    MovieViewRenderer::Transform mTransform = MovieViewRenderer::Transform::None;

    bool mLogoShown = true;
    QImage mLogo;
    MMovieOSD mMessageOSD;
    MMovieOSD mErrorOSD;
    MMovieOSDLayer mMessageLayer;
    MMovieOSDLayer mErrorLayer;
    QString mMessageText;
    QString mErrorText;
    float mMessageHideInterval = 2.0f;
    QTimer mMessageHideTimer;

    MovieGLWidget* mSurface = nullptr;
    QImage mFallbackPicture;
    quint64 mFallbackSerial = 0;
};
