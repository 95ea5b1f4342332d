#include "view/MMovieView.h"

#include "movie/MMovie.h"
#include "movie/MovieLog.h"
#include "view/MovieGLWidget.h"
#include "view/MovieGeometry.h"
#include "view/MovieRasterWidget.h"
#include "view/VideoOutput.h"
#include "view/ViewLog.h"

#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QWindow>

#include <cmath>

namespace {
constexpr double kDefaultRefreshRate = 60.0;
// The logo is shown at its own size in points; drawn at twice that, it stays sharp on
// high-density screens and is filtered down on others.
constexpr int kLogoScale = 2;

QImage renderLogo()
{
    QSvgRenderer svg(QStringLiteral(":/images/logo.svg"));
    if (!svg.isValid())
        return {};
    QImage image(svg.defaultSize() * kLogoScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    image.setDevicePixelRatio(kLogoScale);
    return image;
}
} // namespace

MMovieView::MMovieView(QWidget* parent)
    : QWidget(parent)
    , mLogo(renderLogo())
{
    qCDebug(lcView, "[MMovieView] awakeFromNib..");
    setAttribute(Qt::WA_OpaquePaintEvent);
    initSubtitleOSD();
    mRefreshTimer.setTimerType(Qt::PreciseTimer);
    connect(&mRefreshTimer, &QTimer::timeout, this, &MMovieView::refreshTick);
    mMessageHideTimer.setSingleShot(true);
    connect(&mMessageHideTimer, &QTimer::timeout, this, &MMovieView::hideMessage);

    mMessageOSD.initTextRendering();
    mMessageOSD.setFontName(QString(), 15.0f);
    mMessageOSD.setHPosition(0);
    mMessageOSD.setVPosition(1);
    mMessageOSD.setTextAlignment(Qt::AlignLeft);
    mErrorOSD.initTextRendering();
    mErrorOSD.setFontName(QString(), 24.0f);
    mErrorOSD.setHPosition(1);
    mErrorOSD.setVPosition(2);
    mErrorOSD.setTextAlignment(Qt::AlignHCenter);

    mMessageLayer.setHidden(true);
    mMessageLayer.setHorizontalPlacement(0);
    mMessageLayer.setVerticalPlacement(1);
    mErrorLayer.setHidden(true);
    mErrorLayer.setHorizontalPlacement(1);
    mErrorLayer.setVerticalPlacement(1);
    updateMovieRect(false);
    initInput();
}

MMovieView::~MMovieView()
{
    // The track's render thread uses the subtitle renderer, and the surface draws from this
    // view's members: both go before the members do.
    removeAllSubtitles();
    mSurface.reset();
}

void MMovieView::setVideoOutput(const QString& preference)
{
    const VideoOutput::Choice choice = VideoOutput::choose(preference);
    const bool isOpenGL = dynamic_cast<MovieGLWidget*>(mSurface.get()) != nullptr;
    if (mSurface && isOpenGL == (choice.kind == VideoOutput::Kind::OpenGL))
        return;
    const MovieSceneSource source = [this] { return frameScene(); };
    if (choice.kind == VideoOutput::Kind::OpenGL)
        mSurface = std::make_unique<MovieGLWidget>(source, choice.renderer, this);
    else
        mSurface = std::make_unique<MovieRasterWidget>(source, this);
    QWidget* widget = mSurface->widget();
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setGeometry(rect());
    // Below the view's own children, such as the drop highlight.
    widget->lower();
    widget->show();
}

QString MMovieView::videoOutputDescription() const
{
    return mSurface ? mSurface->description() : QString();
}

MovieSurface& MMovieView::surface()
{
    if (!mSurface)
        setVideoOutput(QString());
    return *mSurface;
}

void MMovieView::setMovie(MMovie* movie)
{
    if (movie != mMovie) {
        // The frame belongs to the previous movie's pool; it must go before that movie does.
        mImage.reset();
        ++mImageSerial;
        mMovie = movie;
        removeAllSubtitles();
    }
    clearOSD();
    mSubtitleOSD.setImageBaseWidth(mMovie ? mMovie->adjustedSizeByAspectRatio().width : 0);
    updateRefreshTimer();
    updateLetterBoxHeight();
    updateMovieRect(true);
}

void MMovieView::playbackRateChanged()
{
    updateRefreshTimer();
}

void MMovieView::currentTimeChanged()
{
    mSubtitleRetries = 0;
    if (mMovie && mMovie->rate() == 0)
        redisplay();
}

double MMovieView::refreshInterval() const
{
    const QScreen* display = screen();
    const double rate = display && display->refreshRate() > 1 ? display->refreshRate() : kDefaultRefreshRate;
    return 1.0 / rate;
}

void MMovieView::updateRefreshTimer()
{
    if (!mMovie || mMovie->rate() <= 0) {
        mRefreshTimer.stop();
        return;
    }
    // Setting the interval restarts a running timer: calls closer than a refresh apart
    // would hold it back for good.
    const int interval = static_cast<int>(std::floor(refreshInterval() * 1000));
    if (mRefreshTimer.interval() != interval)
        mRefreshTimer.setInterval(interval);
    if (!mRefreshTimer.isActive())
        mRefreshTimer.start();
}

// While playing: a refresh without a newer frame leaves the drawn picture as it is, and a
// frame not drawn yet is not replaced: the next one waits for the next refresh. A view that
// is not painted keeps taking frames, so that time and the sound go on: a minimised window,
// or one the window manager unmapped without minimising it (another workspace or tab).
void MMovieView::refreshTick()
{
    const QWindow* handle = window()->windowHandle();
    const bool painted = isVisible() && !window()->isMinimized() && handle && handle->isExposed();
    if (mMovie && !(mPicturePending && painted) && pullImage()) {
        mPicturePending = true;
        redisplay();
    }
}

bool MMovieView::pullImage()
{
    // The frame drawn now reaches the screen at the next refresh.
    MImageRef next = mMovie->nextImage(MMovie::hostTime() + refreshInterval());
    if (!next || !next->isValid())
        return false;
    const bool first = !mImage;
    mImage = std::move(next);
    ++mImageSerial;
    if (first) {
        logOpenStep("first picture taken");
        emit firstPictureTaken();
    }
    return true;
}

MSize MMovieView::viewSize() const
{
    return {static_cast<double>(width()), static_cast<double>(height())};
}

// The picture is drawn where a capture takes it: moved up over a letter box.
MRect MMovieView::movieLayerFrame() const
{
    const MSize size = viewSize();
    return calcMovieRectForBoundingRect({0, 0, size.width, size.height});
}

QRectF MMovieView::toTopLeft(const MRect& rect) const
{
    return {rect.x, height() - rect.y - rect.height, rect.width, rect.height};
}

MovieGeometry::MovieRectInput MMovieView::movieRectInput() const
{
    MovieGeometry::MovieRectInput input;
    input.movieSize = mMovie ? mMovie->adjustedSizeByAspectRatio() : MSize{};
    input.fullScreen = mFullScreen;
    input.desktopBackground = mDesktopBackground;
    input.underScan = mFullScreenUnderScan;
    input.fill = mFullScreenFill;
    input.fixedMovieSize = mFixedMovieSize;
    return input;
}

MRect MMovieView::calcMovieRectForBoundingRect(const MRect& bounds) const
{
    MovieGeometry::MovieRectInput input = movieRectInput();
    input.letterBox = mLetterBox;
    return MovieGeometry::calcMovieRect(bounds, input);
}

// The band's lines are as high as the subtitle text at the picture's width, which the band
// does not change.
MovieGeometry::LetterBox MMovieView::letterBoxFor(const MRect& bounds) const
{
    if (mLetterBoxHeight == 0 || !mSubtitleInLetterBox || !mMovie)
        return {};
    const double width = MovieGeometry::calcMovieRect(bounds, movieRectInput()).width;
    return {mLetterBoxHeight, true, mSubtitleOSD.adjustedLineHeight(width), mSubtitleOSD.adjustedLineSpacing(width),
            mSubtitleScreenMargin};
}

void MMovieView::updateMovieRect(bool redisplay)
{
    const MRect bounds{0, 0, static_cast<double>(width()), static_cast<double>(height())};
    mLetterBox = letterBoxFor(bounds);
    mMovieRect = mMovie ? calcMovieRectForBoundingRect(bounds) : bounds;
    updateSubtitlePlacement();
    updateOSDBounds();
    if (redisplay)
        this->redisplay();
}

void MMovieView::setFullScreenMovieSize(MSize size)
{
    mFixedMovieSize = size;
    updateMovieRect(true);
}

void MMovieView::setFullScreenState(bool fullScreen, bool desktopBackground)
{
    mFullScreen = fullScreen;
    mDesktopBackground = desktopBackground;
    updateMovieRect(true);
}

void MMovieView::setSubtitleScreenMargin(float margin)
{
    mSubtitleScreenMargin = margin;
    updateMovieRect(true);
}

void MMovieView::setBrightness(double value)
{
    mFilters.setBrightness(value);
    redisplay();
}

void MMovieView::setContrast(double value)
{
    mFilters.setContrast(value);
    redisplay();
}

void MMovieView::setSaturation(double value)
{
    mFilters.setSaturation(value);
    redisplay();
}

void MMovieView::setHue(double value)
{
    mFilters.setHue(value);
    redisplay();
}

void MMovieView::turnVideoRightWithValue(bool value)
{
    mTransform = value ? MovieScene::Transform::None : MovieScene::Transform::Mirror;
    redisplay();
}

void MMovieView::turnVideoTopWithValue(bool value)
{
    mTransform = value ? MovieScene::Transform::None : MovieScene::Transform::Flip;
    redisplay();
}

void MMovieView::showLogo()
{
    mLogoShown = true;
    redisplay();
}

void MMovieView::hideLogo()
{
    mLogoShown = false;
    redisplay();
}

void MMovieView::redisplay()
{
    // Nothing to draw on before the view is first shown (or while it is being destroyed).
    if (mSurface)
        mSurface->redisplay();
}

void MMovieView::showEvent(QShowEvent*)
{
    surface();
}

void MMovieView::resizeEvent(QResizeEvent*)
{
    if (mSurface)
        mSurface->widget()->setGeometry(rect());
    updateMovieRect(false);
}

// While playing, frames come with the refresh; otherwise a paint shows the frame of the time
// the movie is at (a seek or step while paused).
MovieScene MMovieView::frameScene()
{
    if (mMovie && !mRefreshTimer.isActive())
        pullImage();
    mPicturePending = false;
    updateSubtitle();
    return makeScene();
}

MovieScene MMovieView::makeScene() const
{
    MovieScene scene;
    const MSize size = viewSize();
    scene.viewSize = QSizeF(size.width, size.height);
    const MRect frame = movieLayerFrame();
    if (mMovie) {
        scene.picture = mImage;
        scene.pictureSerial = mImageSerial;
        scene.pictureRect = toTopLeft(frame);
    }
    if (mLogoShown && !mLogo.isNull()) {
        const QSizeF logoSize = mLogo.deviceIndependentSize();
        const QPointF centre(size.width / 2, size.height / 2);
        scene.overlays.push_back({1, mLogo, QRectF(centre - QPointF(logoSize.width() / 2, logoSize.height() / 2), logoSize), false});
    }
    // Layers over the picture, in drawing order. A layer that belongs to the picture (the
    // subtitles) is captured with it; the message and the error are only shown.
    const std::pair<const MMovieOSDLayer*, bool> layers[] = {
        {&mSubtitleLayer, true}, {&mMessageLayer, false}, {&mErrorLayer, false}};
    int key = 2;
    for (const auto& [layer, captured] : layers) {
        if (!layer->isHidden()) {
            // On whole pixels: a filtered half-pixel shift greys a text's thin outline.
            QRectF rect = toTopLeft(layer->frame(size, frame));
            rect.moveTopLeft(QPointF(std::round(rect.x()), std::round(rect.y())));
            scene.overlays.push_back({key, layer->currentImage(), rect, captured});
        }
        ++key;
    }
    scene.filters = mFilters;
    scene.transform = mTransform;
    return scene;
}

// Both show the frame on screen, not the next one due.
QImage MMovieView::currentImage()
{
    return surface().render(makeScene());
}

QImage MMovieView::pictureImage()
{
    return surface().render(makeScene().forCapture());
}
