#include "view/MMovieView.h"

#include "subtitle/MSubtitle.h"
#include "view/OSDSubtitleRenderer.h"

namespace {

constexpr float kMessageFontSize = 15.0f;
constexpr float kErrorFontSize = 24.0f;

} // namespace

void MMovieView::initSubtitleOSD()
{
    mSubtitleOSD.initTextRendering();
    mSubtitleRenderer = std::make_shared<OSDSubtitleRenderer>(mSubtitleOSD);
}

void MMovieView::addSubtitle(const std::shared_ptr<MSubtitle>& track)
{
    if (mSubtitle || !track || !track->isEnabled())
        return;
    mSubtitle = track;
    mSubtitle->setMovieOSD(mSubtitleRenderer);
    mSubtitle->startRenderThread();
    mSubtitle->setRenderingEnabled(mSubtitleVisible);
}

void MMovieView::removeAllSubtitles()
{
    if (!mSubtitle)
        return;
    mSubtitle->quitRenderThread();
    mSubtitle->setMovieOSD(nullptr);
    mSubtitle.reset();
}

void MMovieView::setSubtitleVisible(bool visible)
{
    if (visible == mSubtitleVisible)
        return;
    mSubtitleVisible = visible;
    if (mSubtitle)
        mSubtitle->setRenderingEnabled(visible);
    redisplay();
}

void MMovieView::setLetterBoxHeight(int lines)
{
    mLetterBoxHeight = (lines >= 0 && lines <= 3) ? lines : 100;
    updateMovieRect(true);
}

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

void MMovieView::setSubtitleAttributes(const SubtitleAttributes& a)
{
    MMovieOSD& osd = mSubtitleOSD;
    bool remake = false;
    bool placement = false;
    if (a.mask & SubtitleAttributes::FontNameSize) {
        if (osd.setFontName(a.fontName, a.fontSize))
            remake = placement = true;
        mMessageOSD.setFontName(a.fontName, kMessageFontSize);
        mErrorOSD.setFontName(a.fontName, kErrorFontSize);
    }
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
    if ((a.mask & SubtitleAttributes::VPosition) && osd.setVPosition(a.vPosition))
        placement = true;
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
    if (placement)
        updateMovieRect(false);
    if (remake && mSubtitle && mSubtitle->isEnabled())
        mSubtitle->setNeedsRemakeTexImages();
    redisplay();
}
