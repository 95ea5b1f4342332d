/*
 * Connects a subtitle track to the view, shows its image for the current movie time, and sizes the
 * letter box that can hold it. Changes run in a fixed order, since each step reads the one before:
 * the settings in mSubtitleOSD, then updateSubtitleInLetterBox, updateLetterBoxHeight and
 * updateMovieRect. Images are made by the track's render thread, so one may not be ready when
 * asked for; updateSubtitle then retries through a timer. mSubtitleRetries limits that and is
 * reset whenever new images are expected.
 */
#include "view/MMovieView.h"

#include "movie/MMovie.h"
#include "subtitle/MSubtitle.h"
#include "view/OSDSubtitleRenderer.h"

#include <QScreen>

#include <algorithm>

namespace {

constexpr float kMessageFontSize = 15.0f;
constexpr float kErrorFontSize = 24.0f;
constexpr int kBelowPicture = 4;
constexpr int kAutoLetterBox = 100;
// While paused, an image the track is still making is asked for again this often, for
// about a second.
constexpr int kSubtitleRetryMilliseconds = 20;
constexpr int kSubtitleRetries = 50;

} // namespace

void MMovieView::initSubtitleOSD()
{
    mSubtitleOSD.initTextRendering();
    // Below the picture until the user defaults say otherwise.
    mSubtitleOSD.setVPosition(kBelowPicture);
    mSubtitleRenderer = std::make_shared<OSDSubtitleRenderer>(mSubtitleOSD);
    mSubtitleRetryTimer.setSingleShot(true);
    mSubtitleRetryTimer.setInterval(kSubtitleRetryMilliseconds);
    connect(&mSubtitleRetryTimer, &QTimer::timeout, this, &MMovieView::redisplay);
}

// The view holds one track at a time: while one is attached another is ignored, as is a null or
// disabled one. Call removeAllSubtitles first to change tracks.
void MMovieView::addSubtitle(const std::shared_ptr<MSubtitle>& track)
{
    if (mSubtitle || !track || !track->isEnabled())
        return;
    mSubtitle = track;
    // The renderer is set before the thread that needs it starts.
    mSubtitle->setMovieOSD(mSubtitleRenderer);
    mSubtitle->startRenderThread();
    mSubtitle->setRenderingEnabled(mSubtitleVisible);
    mSubtitleRetries = 0;
    updateSubtitleInLetterBox();
    updateLetterBoxHeight();
    updateMovieRect(true);
}

// Also works without a track: the old image is cleared and the letter box goes back to 0.
void MMovieView::removeAllSubtitles()
{
    if (mSubtitle) {
        // The reverse of addSubtitle: the thread ends before its renderer is taken away.
        mSubtitle->quitRenderThread();
        mSubtitle->setMovieOSD(nullptr);
        mSubtitle.reset();
    }
    mSubtitleOSD.clearContent();
    mSubtitleLayer.setTextImage({});
    updateSubtitleInLetterBox();
    updateLetterBoxHeight();
    updateMovieRect(true);
}

void MMovieView::setSubtitleVisible(bool visible)
{
    if (visible == mSubtitleVisible)
        return;
    mSubtitleVisible = visible;
    mSubtitleLayer.setHidden(!visible);
    if (mSubtitle)
        mSubtitle->setRenderingEnabled(visible);
    // Showing again may need images not made yet, so the retries start afresh.
    mSubtitleRetries = 0;
    updateSubtitle();
    redisplay();
}

void MMovieView::updateSubtitle()
{
    if (!mSubtitleVisible)
        return;
    bool pending = false;
    mSubtitleLayer.setTextImage(subtitleImageNow(pending));
    // At most 50 waits of 20 ms, about one second in all. A timer already running is left alone,
    // so repeated calls do not use up the retries.
    if (pending && mSubtitleRetries < kSubtitleRetries && !mSubtitleRetryTimer.isActive()) {
        ++mSubtitleRetries;
        mSubtitleRetryTimer.start();
    }
}

// pending: an item is shown now but its image is not ready (or the list is busy).
QImage MMovieView::subtitleImageNow(bool& pending) const
{
    pending = false;
    if (!mMovie || !mSubtitle || !mSubtitle->isEnabled())
        return {};
    bool shown = false;
    // A positive sync reads ahead in the track: at 10 s with 0.5 the text for 10.5 s is shown.
    const float time = mMovie->currentTime() + mSubtitleSync;
    const SubtitleImagePtr image = mSubtitle->texImageAtTime(time, mMovie->rate() == 0, shown);
    // The cast gives null both for a missing image and for one of another type, so either counts
    // as not ready.
    const auto* made = dynamic_cast<const QImageSubtitle*>(image.get());
    pending = shown && !made;
    return made ? made->image() : QImage();
}

// Empty while the layer is hidden or has no image, so callers get no area for a subtitle that is
// not seen.
MRect MMovieView::subtitleFrame() const
{
    if (mSubtitleLayer.isHidden() || mSubtitleLayer.currentImage().isNull())
        return {};
    return mSubtitleLayer.frame(viewSize(), movieLayerFrame());
}

void MMovieView::updateSubtitleInLetterBox()
{
    mSubtitleInLetterBox = mSubtitle && mSubtitleOSD.vPosition() == kBelowPicture;
}

// The layer follows the renderer's placement codes, kept from the picture's edge by the
// vertical margin and from the view's edge by the screen margin.
void MMovieView::updateSubtitlePlacement()
{
    mSubtitleLayer.setHorizontalPlacement(mSubtitleOSD.hPosition());
    mSubtitleLayer.setVerticalPlacement(mSubtitleOSD.vPosition());
    mSubtitleLayer.setEdgeMargins(mSubtitleOSD.vMargin() / 100, mSubtitleScreenMargin);
}

void MMovieView::setLetterBoxHeight(int lines)
{
    // 0 to 3 fix the number of lines; any other value, such as -1 or 4, selects the automatic
    // height.
    mLetterBoxHeightPrefs = (lines >= 0 && lines <= 3) ? lines : kAutoLetterBox;
    updateLetterBoxHeight();
    updateMovieRect(true);
}

void MMovieView::setAutoLetterBoxHeightMaxLines(int lines)
{
    mAutoLetterBoxHeightMaxLines = lines;
    updateLetterBoxHeight();
    updateMovieRect(true);
}

void MMovieView::updateLetterBoxHeight()
{
    // No room is kept without a movie and an enabled track, even when a fixed height is set.
    if (!mMovie || !mSubtitle || !mSubtitle->isEnabled()) {
        mLetterBoxHeight = 0;
        return;
    }
    if (mLetterBoxHeightPrefs != kAutoLetterBox) {
        mLetterBoxHeight = mLetterBoxHeightPrefs;
        return;
    }
    // The old count goes into the automatic calculation and also tells below whether anything
    // changed.
    const int old = mLetterBoxHeight;
    int lines = 0;
    if (mSubtitleInLetterBox) {
        const QScreen* display = screen();
        MRect frame;
        // Measured on the whole screen, not on the view, so the window's own size does not enter
        // the calculation.
        if (display)
            frame = {0, 0, static_cast<double>(display->geometry().width()), static_cast<double>(display->geometry().height())};
        if (mFullScreenUnderScan > 0)
            frame = MovieGeometry::underScannedRect(frame, mFullScreenUnderScan);
        const double lineHeight = mSubtitleOSD.adjustedLineHeight(frame.width);
        lines = MovieGeometry::autoLetterBoxLines(frame.size(), mMovie->adjustedSizeByAspectRatio(), lineHeight,
                                                  mAutoLetterBoxHeightMaxLines, old);
    }
    mLetterBoxHeight = lines;
    // The texts' vertical positions depend only on whether there is a letter box, so an unchanged
    // count needs no update.
    if (lines == old)
        return;
    if (mSubtitleInLetterBox)
        mSubtitleOSD.updateVPosition(lines != 0);
    mMessageOSD.updateVPosition(lines != 0);
}

// The caller chooses the fields through mask; those not asked for keep what they held.
void MMovieView::getSubtitleAttributes(SubtitleAttributes& a) const
{
    const MMovieOSD& osd = mSubtitleOSD;
    if (a.mask & SubtitleAttributes::FontNameSize) {
        a.fontName = osd.fontName();
        a.fontSize = osd.fontSize();
    }
    if (a.mask & SubtitleAttributes::TextColor)
        a.textColor = osd.textColor();
    if (a.mask & SubtitleAttributes::StrokeColor)
        a.strokeColor = osd.strokeColor();
    if (a.mask & SubtitleAttributes::StrokeWidth)
        a.strokeWidth = osd.strokeWidth();
    if (a.mask & SubtitleAttributes::ShadowColor)
        a.shadowColor = osd.shadowColor();
    if (a.mask & SubtitleAttributes::ShadowBlur)
        a.shadowBlur = osd.shadowBlur();
    if (a.mask & SubtitleAttributes::ShadowOffset)
        a.shadowOffset = osd.shadowOffset();
    if (a.mask & SubtitleAttributes::ShadowDarkness)
        a.shadowDarkness = osd.shadowDarkness();
    if (a.mask & SubtitleAttributes::LineSpacing)
        a.lineSpacing = osd.lineSpacing();
    if (a.mask & SubtitleAttributes::HPosition)
        a.hPosition = osd.hPosition();
    if (a.mask & SubtitleAttributes::VPosition)
        a.vPosition = osd.vPosition();
    if (a.mask & SubtitleAttributes::HMargin)
        a.hMargin = osd.hMargin();
    if (a.mask & SubtitleAttributes::VMargin)
        a.vMargin = osd.vMargin();
    if (a.mask & SubtitleAttributes::SubtitleSync)
        a.subtitleSync = mSubtitleSync;
}

// Applies the masked fields and collects two needs on the way: remake, when the track's images
// have to be drawn again, and placement, when the letter box and the movie rectangle have to be
// worked out again. Acting on both after all setters does the work once for a call that changes
// many fields.
void MMovieView::setSubtitleAttributes(const SubtitleAttributes& a)
{
    MMovieOSD& osd = mSubtitleOSD;
    bool remake = false;
    bool placement = false;
    if (a.mask & SubtitleAttributes::FontNameSize) {
        if (osd.setFontName(a.fontName, a.fontSize))
            remake = placement = true;
        // Messages and errors follow the subtitle font but keep their own sizes.
        mMessageOSD.setFontName(a.fontName, kMessageFontSize);
        mErrorOSD.setFontName(a.fontName, kErrorFontSize);
    }
    // With |= the setter runs even when remake is already true; a || in its place would skip it
    // and lose the value.
    if (a.mask & SubtitleAttributes::TextColor)
        remake |= osd.setTextColor(a.textColor);
    if (a.mask & SubtitleAttributes::StrokeColor)
        remake |= osd.setStrokeColor(a.strokeColor);
    if (a.mask & SubtitleAttributes::StrokeWidth)
        remake |= osd.setStrokeWidth(a.strokeWidth);
    if (a.mask & SubtitleAttributes::ShadowColor)
        remake |= osd.setShadowColor(a.shadowColor);
    if (a.mask & SubtitleAttributes::ShadowBlur)
        remake |= osd.setShadowBlur(a.shadowBlur);
    if (a.mask & SubtitleAttributes::ShadowOffset)
        remake |= osd.setShadowOffset(a.shadowOffset);
    if (a.mask & SubtitleAttributes::ShadowDarkness)
        remake |= osd.setShadowDarkness(a.shadowDarkness);
    if ((a.mask & SubtitleAttributes::LineSpacing) && osd.setLineSpacing(a.lineSpacing))
        remake = placement = true;
    if (a.mask & SubtitleAttributes::HPosition)
        osd.setHPosition(a.hPosition);
    if (a.mask & SubtitleAttributes::VPosition) {
        placement |= osd.setVPosition(a.vPosition);
        // mSubtitleInLetterBox still tells where the text was before this call, so the test
        // catches both leaving the letter box and entering it.
        if (mSubtitleInLetterBox || a.vPosition == kBelowPicture) {
            updateSubtitleInLetterBox();
            placement = true;
        }
    }
    if (a.mask & SubtitleAttributes::HMargin) {
        remake |= osd.setHMargin(a.hMargin);
        mMessageOSD.setHMargin(a.hMargin);
    }
    if (a.mask & SubtitleAttributes::VMargin) {
        placement |= osd.setVMargin(a.vMargin);
        mMessageOSD.setVMargin(a.vMargin);
    }
    if (a.mask & SubtitleAttributes::SubtitleSync)
        mSubtitleSync = a.subtitleSync;
    // Comes after the font, spacing and margins are set, because the automatic height is computed
    // from the resulting line height.
    if (placement) {
        updateLetterBoxHeight();
        updateMovieRect(false);
    }
    // Runs even when placement is false, since a changed horizontal position does not set that
    // flag.
    updateSubtitlePlacement();
    if (mSubtitle && mSubtitle->isEnabled()) {
        if (remake)
            mSubtitle->setNeedsRemakeTexImages();
        // Refreshes the image even when nothing is remade, so a new sync shows at once while the
        // movie is paused.
        mSubtitleRetries = 0;
        updateSubtitle();
    }
    redisplay();
}
