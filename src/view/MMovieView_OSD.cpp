/*
 * Puts the message and the error over the picture and fits all on-screen texts to the view. A text
 * goes into its MMovieOSD, showOSD draws it and hands the image to the matching layer, and the
 * layer is then unhidden and the view redisplayed. A message hides after mMessageHideInterval,
 * while an error stays until it is replaced or cleared.
 */
#include "view/MMovieView.h"
#include "view/ViewLog.h"

#include "subtitle/MSubtitle.h"

#include <QDebug>
#include <QFileInfo>

namespace {
const QColor kInfoColor = QColor::fromRgbF(0.7f, 0.7f, 0.7f, 1.0f);
} // namespace

// For the subtitles setViewBounds stands before the track check, so the new bounds are stored even
// when no track is attached.
void MMovieView::updateOSDBounds()
{
    MRect bounds{0, 0, static_cast<double>(width()), static_cast<double>(height())};
    // The margin is taken off at both ends: 20 in a view 600 high leaves 560, starting at 20.
    if (mSubtitleScreenMargin != 0) {
        bounds.y += mSubtitleScreenMargin;
        bounds.height -= 2 * mSubtitleScreenMargin;
    }
    const MRect frame = movieLayerFrame();
    // Texts are sized for the picture they are shown over; the track's images are made again
    // for a new size.
    if (mSubtitleOSD.setViewBounds(bounds, frame, 0) && mSubtitle) {
        mSubtitle->setNeedsRemakeTexImages();
        mSubtitleRetries = 0;
    }
    if (mMessageOSD.setViewBounds(bounds, frame, 0))
        showOSD(mMessageOSD, mMessageLayer);
    if (mErrorOSD.setViewBounds(bounds, frame, 0))
        showOSD(mErrorOSD, mErrorLayer);
}

// Empties all three texts and stops the timer, so it cannot fire for a message already gone. The
// subtitle layer's hidden state is left alone, as it follows setSubtitleVisible, and the view is
// not redisplayed here.
void MMovieView::clearOSD()
{
    mSubtitleSync = 0;
    mSubtitleOSD.clearContent();
    mSubtitleLayer.setTextImage({});
    mMessageOSD.clearContent();
    mErrorOSD.clearContent();
    mMessageLayer.setTextImage({});
    mErrorLayer.setTextImage({});
    mMessageLayer.setHidden(true);
    mErrorLayer.setHidden(true);
    mMessageHideTimer.stop();
    mMessageText.clear();
    mErrorText.clear();
}

void MMovieView::showOSD(MMovieOSD& osd, MMovieOSDLayer& layer)
{
    osd.drawOnScreen();
    layer.setTextImage(osd.texImage());
}

void MMovieView::setMessage(const QString& message)
{
    setAttributedMessage(MStyledString(message));
}

void MMovieView::setAttributedMessage(const MStyledString& message)
{
    qCDebug(lcView).noquote() << "setAttributedMessage:" << message.text;
    if (message.isEmpty()) {
        hideMessage();
        return;
    }
    mMessageOSD.setString(message);
    showOSD(mMessageOSD, mMessageLayer);
    mMessageLayer.setHidden(false);
    mMessageText = message.text;
    // The interval is in seconds, so 2.5 becomes 2500 ms. Starting a running timer restarts it,
    // which gives a new message its full time.
    mMessageHideTimer.start(static_cast<int>(mMessageHideInterval * 1000));
    redisplay();
}

void MMovieView::setMessageWithURL(const QUrl& url, const QString& info)
{
    const QString name = url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName()
                                           : QFileInfo(url.toString()).fileName();
    if (info.isEmpty()) {
        setMessage(name);
        return;
    }
    // Both texts go in with one arg() call, so a "%2" inside a file name is not taken for a
    // placeholder.
    MStyledString message(QStringLiteral("%1 (%2)").arg(name, info));
    MStyledString::Span span;
    // The grey part covers the brackets too: "film.mkv" with "1080p" starts at 9, after the space,
    // and is 7 long.
    span.start = static_cast<int>(name.size()) + 1;
    span.length = static_cast<int>(info.size()) + 2;
    span.color = kInfoColor;
    message.spans.push_back(span);
    setAttributedMessage(message);
}

void MMovieView::hideMessage()
{
    mMessageHideTimer.stop();
    mMessageLayer.setHidden(true);
    mMessageText.clear();
    redisplay();
}

QString MMovieView::message() const
{
    return mMessageLayer.isHidden() ? QString() : mMessageText;
}

// An empty error clears the display, whatever info holds.
void MMovieView::setError(const QString& error, const QString& info)
{
    if (error.isEmpty()) {
        mErrorOSD.clearContent();
        mErrorLayer.setTextImage({});
        mErrorLayer.setHidden(true);
        mErrorText.clear();
        redisplay();
        return;
    }
    mErrorText = info.isEmpty() ? error : QStringLiteral("%1\n\n%2").arg(error, info);
    mErrorOSD.setString(MStyledString(mErrorText));
    showOSD(mErrorOSD, mErrorLayer);
    mErrorLayer.setHidden(false);
    redisplay();
}

QString MMovieView::errorText() const
{
    return mErrorLayer.isHidden() ? QString() : mErrorText;
}
