#pragma once

#include "movie/MImage.h"
#include "view/ColorFilters.h"
#include "view/MMovieOSD.h"
#include "view/MMovieOSDLayer.h"
#include "view/MRect.h"
#include "view/MStyledString.h"
#include "view/MovieGeometry.h"
#include "view/MovieViewDrop.h"
#include "view/MovieScene.h"
#include "view/SubtitleDisplay.h"

#include <QImage>
#include <QWidget>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class MMovie;
class SubtitleRenderer;
class MMovieViewDelegate;
class MovieSurface;
class QFrame;
class QMimeData;

// The picture area of the main window: the current frame of the movie scaled into the view
// with its aspect ratio kept, the logo while no movie is open, and the message and error
// texts over it, all through the colour filters and the mirror or flip transform.
// The movie is owned by the application, which calls setMovie(nullptr) before closing it and
// forwards the movie's rate and current-time notifications (on the GUI thread).
// The picture goes through one of two outputs chosen at start-up (VideoOutput): OpenGL, or
// the CPU through the window's backing store; both draw the same scene.
class MMovieView : public QWidget, public SubtitleDisplay {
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
    void setSubtitleScreenMargin(float margin) override;

    // Subtitles: the attached track renders ahead with the view's subtitle renderer.
    MSubtitle* subtitle() const override { return mSubtitle.get(); }
    void addSubtitle(const std::shared_ptr<MSubtitle>& track) override;
    void removeAllSubtitles() override;
    bool subtitleVisible() const override { return mSubtitleVisible; }
    void setSubtitleVisible(bool visible) override;
    void getSubtitleAttributes(SubtitleAttributes& attributes) const override;
    void setSubtitleAttributes(const SubtitleAttributes& attributes) override;
    // The letter-box height in subtitle lines now; setLetterBoxHeight takes the wanted one.
    int letterBoxHeight() const { return mLetterBoxHeight; }
    void setLetterBoxHeight(int lines) override;
    void setAutoLetterBoxHeightMaxLines(int lines) override;
    // Lines an automatic letter box gets from the free height of the window's screen.
    void updateLetterBoxHeight();
    // Where the subtitle shown now lies, in view points from the bottom left; empty when
    // none is shown.
    MRect subtitleFrame() const;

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
    void setMessage(const QString& message) override;
    void setAttributedMessage(const MStyledString& message);
    void setMessageWithURL(const QUrl& url, const QString& info);
    void hideMessage();
    QString message() const;
    float messageHideInterval() const { return mMessageHideInterval; }
    void setMessageHideInterval(float seconds) { mMessageHideInterval = seconds; }
    // An error stays until it is cleared with an empty error.
    void setError(const QString& error, const QString& info);
    QString errorText() const;

    // The picture output by the user default: "auto", "opengl" or "software". Until it is
    // called the view picks as "auto" does when it first draws.
    void setVideoOutput(const QString& preference);
    // Which output draws the picture, for the user.
    QString videoOutputDescription() const;

    void redisplay();
    // The composed view as shown, messages included, upright, in device pixels.
    QImage currentImage();
    // The picture as a capture holds it: the frame shown and the layers that belong to it,
    // without the messages and errors shown over it.
    QImage pictureImage();
    // The frame shown last, kept until a newer one or another movie replaces it.
    MImageRef shownImage() const { return mImage; }

    // Capture. Rectangles are in view points from the bottom left; images are upright, in
    // device pixels. Without a movie nothing is captured, copied, saved or dragged out.
    void setDelegate(MMovieViewDelegate* delegate) { mDelegate = delegate; }
    int captureFormat() const { return mCaptureFormat; }
    void setCaptureFormat(int format) { mCaptureFormat = format; }
    bool includeLetterBoxOnCapture() const { return mIncludeLetterBoxOnCapture; }
    void setIncludeLetterBoxOnCapture(bool include) { mIncludeLetterBoxOnCapture = include; }
    // The whole view or the movie rectangle, by the preference turned round by alternate.
    MRect rectForCapture(bool alternate) const;
    QImage captureRect(const MRect& rect);
    // The image encoded in the capture format; empty, with the reason in error, on failure.
    QByteArray dataWithImage(const QImage& image, QString& error) const;
    static QString fileExtensionForCaptureFormat(int format);
    // The first free name for a capture of the open movie in the folder ("~" expanded).
    QString capturePathAtDirectory(const QString& directory) const;
    QImage getCurrentImage(bool alternate);
    // Puts the capture on the clipboard under its format's MIME type.
    bool copyCurrentImage(bool alternate);
    // Writes the capture to the desktop folder under a new name and tells the user how it
    // went. Returns the path written, empty when nothing was.
    QString saveCurrentImage(bool alternate);
    // A menu item with a non-zero tag takes the alternate area.
    void copy(int tag) { copyCurrentImage(tag != 0); }

    // View input.
    int viewDragAction() const { return mViewDragAction; }
    void setViewDragAction(int action) { mViewDragAction = action; }
    // Control held: move the window (1); else Alt held: drag the picture out (2); else the
    // preference.
    int viewDragActionWithModifierFlags(Qt::KeyboardModifiers modifiers) const;
    // The longer side becomes 192, the other in proportion.
    static QSizeF thumbnailSizeForImageSize(QSizeF size);
    void setActivateOnDragging(bool activate) { mActivateOnDragging = activate; }
    MovieViewDrop::Action dragAction() const { return mDragAction; }
    Qt::DropAction dragOperation() const { return MovieViewDrop::dropAction(mDragAction); }
    void setDraggingVisualEffectEnabled(bool enabled);
    bool isDraggingVisualEffectEnabled() const;
    // What a drag of the picture out of the view carries: the capture as a file in a
    // temporary folder, named as a save would name it, and its encoded bytes. Null without
    // a movie or when the file cannot be written.
    QMimeData* captureDragData(bool alternate, QImage& image);

signals:
    // The first picture of the movie set last is taken for drawing.
    void firstPictureTaken();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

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
    void initSubtitleOSD();
    // Shows the attached track's image for the movie's time; renders nothing itself.
    void updateSubtitle();
    QImage subtitleImageNow(bool& pending) const;
    void updateSubtitleInLetterBox();
    void updateSubtitlePlacement();
    MovieGeometry::MovieRectInput movieRectInput() const;
    MovieGeometry::LetterBox letterBoxFor(const MRect& bounds) const;
    void showOSD(MMovieOSD& osd, MMovieOSDLayer& layer);
    // Takes the frame due at the next refresh, then describes what to draw.
    MovieScene frameScene();
    MovieScene makeScene() const;
    MovieSurface& surface();
    void initInput();
    QString movieFileBaseName() const;
    void showCaptureAlert(bool succeeded);
    void answerDrag(QDropEvent& event) const;
    void draggingTimerElapsed();
    // Hands the dropped files to the application by the drop action; false refuses them.
    bool performDragOperation(const QList<QUrl>& files);
    void concludeDragOperation();
    void escapeAction();
    bool continuesDoubleClick(quint64 timestamp) const;
    bool beginWindowMove(QMouseEvent& event);
    void startCaptureDrag(bool alternate);

    MMovie* mMovie = nullptr;
    MImageRef mImage;
    quint64 mImageSerial = 0;
    // A frame taken at a refresh that no paint has drawn yet.
    bool mPicturePending = false;
    QTimer mRefreshTimer;

    MRect mMovieRect;
    int mFullScreenFill = 0;
    float mFullScreenUnderScan = 0;
    MSize mFixedMovieSize;
    bool mFullScreen = false;
    bool mDesktopBackground = false;
    float mSubtitleScreenMargin = 0;
    MMovieOSD mSubtitleOSD;
    MMovieOSDLayer mSubtitleLayer;
    std::shared_ptr<SubtitleRenderer> mSubtitleRenderer;
    std::shared_ptr<MSubtitle> mSubtitle;
    bool mSubtitleVisible = true;
    float mSubtitleSync = 0;
    // Asks again for an image the track is still rendering, a bounded number of times.
    QTimer mSubtitleRetryTimer;
    int mSubtitleRetries = 0;
    int mLetterBoxHeightPrefs = 100;
    int mLetterBoxHeight = 0;
    int mAutoLetterBoxHeightMaxLines = 3;
    bool mSubtitleInLetterBox = false;
    MovieGeometry::LetterBox mLetterBox;

    ColorFilters mFilters;
    MovieScene::Transform mTransform = MovieScene::Transform::None;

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

    std::unique_ptr<MovieSurface> mSurface;

    MMovieViewDelegate* mDelegate = nullptr;
    int mCaptureFormat = 2;
    bool mIncludeLetterBoxOnCapture = true;
    int mViewDragAction = 0;
    bool mActivateOnDragging = false;
    MovieViewDrop::Action mDragAction = MovieViewDrop::None;
    // Control toggles the playlist window when pressed, not at every drag update it is held.
    bool mPlaylistToggleHeld = false;
    QTimer mDraggingTimer;
    QFrame* mDragHighlight = nullptr;
    // The mouse gesture: what the press started, where, and when full screen last toggled.
    int mMouseDragAction = 0;
    QPoint mPressPosition;
    bool mMovingWindow = false;
    QPoint mWindowMoveOffset;
    std::optional<quint64> mLastFullScreenToggle;
    // The file of the last drag out, kept for the drop target to copy after the drag ends.
    std::unique_ptr<QTemporaryDir> mDragOutFolder;
};
