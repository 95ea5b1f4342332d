#include "view/MMovieView.h"

#include "movie/MMovie.h"
#include "view/MovieGLWidget.h"
#include "view/MovieGeometry.h"
#include "view/ViewLog.h"

#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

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
    if (MovieGLWidget::isAvailable()) {
        mSurface = new MovieGLWidget([this] { return frameScene(); }, this);
        mSurface->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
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
    // The surface draws from this view's members, and the track's render thread uses the
    // subtitle renderer: both go before the members do.
    delete mSurface;
    removeAllSubtitles();
}

void MMovieView::setMovie(MMovie* movie)
{
    if (movie != mMovie) {
        // The frame belongs to the previous movie's pool; it must go before that movie does.
        mImage.reset();
        ++mImageSerial;
        mMovie = movie;
    }
    clearOSD();
    updateRefreshTimer();
    updateMovieRect(true);
}

void MMovieView::playbackRateChanged()
{
    updateRefreshTimer();
}

void MMovieView::currentTimeChanged()
{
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
    mRefreshTimer.setInterval(static_cast<int>(std::floor(refreshInterval() * 1000)));
    if (!mRefreshTimer.isActive())
        mRefreshTimer.start();
}

// While playing: a refresh without a newer frame leaves the drawn picture as it is.
void MMovieView::refreshTick()
{
    if (mMovie && pullImage())
        redisplay();
}

bool MMovieView::pullImage()
{
    // The frame drawn now reaches the screen at the next refresh.
    MImageRef next = mMovie->nextImage(MMovie::hostTime() + refreshInterval());
    if (!next || !next->isValid())
        return false;
    mImage = std::move(next);
    ++mImageSerial;
    return true;
}

MSize MMovieView::viewSize() const
{
    return {static_cast<double>(width()), static_cast<double>(height())};
}

MRect MMovieView::movieLayerFrame() const
{
    const MSize movieSize = mMovie ? mMovie->adjustedSizeByAspectRatio() : MSize{};
    return MovieGeometry::movieLayerFrame(movieSize, viewSize());
}

QRectF MMovieView::toTopLeft(const MRect& rect) const
{
    return {rect.x, height() - rect.y - rect.height, rect.width, rect.height};
}

MRect MMovieView::calcMovieRectForBoundingRect(const MRect& bounds) const
{
    MovieGeometry::MovieRectInput input;
    input.movieSize = mMovie ? mMovie->adjustedSizeByAspectRatio() : MSize{};
    input.fullScreen = mFullScreen;
    input.desktopBackground = mDesktopBackground;
    input.underScan = mFullScreenUnderScan;
    input.fill = mFullScreenFill;
    input.fixedMovieSize = mFixedMovieSize;
    return MovieGeometry::calcMovieRect(bounds, input);
}

void MMovieView::updateMovieRect(bool redisplay)
{
    const MRect bounds{0, 0, static_cast<double>(width()), static_cast<double>(height())};
    mMovieRect = mMovie ? calcMovieRectForBoundingRect(bounds) : bounds;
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
    mTransform = value ? MovieViewRenderer::Transform::None : MovieViewRenderer::Transform::Mirror;
    redisplay();
}

void MMovieView::turnVideoTopWithValue(bool value)
{
    mTransform = value ? MovieViewRenderer::Transform::None : MovieViewRenderer::Transform::Flip;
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
    if (mSurface)
        mSurface->update();
    else
        update();
}

void MMovieView::resizeEvent(QResizeEvent*)
{
    if (mSurface)
        mSurface->setGeometry(rect());
    updateMovieRect(false);
}

MovieViewRenderer::Scene MMovieView::frameScene()
{
    if (mMovie && !mHoldFrame)
        pullImage();
    return makeScene();
}

MovieViewRenderer::Scene MMovieView::makeScene() const
{
    MovieViewRenderer::Scene scene;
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
        scene.overlays.push_back({1, mLogo, QRectF(centre - QPointF(logoSize.width() / 2, logoSize.height() / 2), logoSize)});
    }
    const MMovieOSDLayer* layers[] = {&mMessageLayer, &mErrorLayer};
    int key = 2;
    for (const MMovieOSDLayer* layer : layers) {
        if (!layer->isHidden())
            scene.overlays.push_back({key, layer->currentImage(), toTopLeft(layer->frame(size, frame))});
        ++key;
    }
    scene.filters = mFilters;
    scene.transform = mTransform;
    return scene;
}

QImage MMovieView::currentImage()
{
    // The capture shows the frame on screen, not the next one due.
    mHoldFrame = true;
    const QImage image = mSurface ? mSurface->grabFramebuffer() : grab().toImage();
    mHoldFrame = false;
    return image;
}
