#include "view/MMovieView.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {
constexpr int kMessageMilliseconds = 2000;

QRectF logoRect(const QSize& viewSize, const QSizeF& logoSize)
{
    const qreal scale = std::min(viewSize.width() * 0.5 / logoSize.width(), viewSize.height() * 0.5 / logoSize.height());
    const QSizeF size = logoSize * scale;
    return {QPointF((viewSize.width() - size.width()) / 2, (viewSize.height() - size.height()) / 2), size};
}
} // namespace

MMovieView::MMovieView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    mMessageTimer.setSingleShot(true);
    mMessageTimer.setInterval(kMessageMilliseconds);
    connect(&mMessageTimer, &QTimer::timeout, this, [this] {
        mMessage.clear();
        update();
    });
}

void MMovieView::showLogo()
{
    mLogoShown = true;
    update();
}

void MMovieView::hideLogo()
{
    mLogoShown = false;
    update();
}

void MMovieView::setMessage(const QString& message)
{
    mMessage = message;
    mMessageIsError = false;
    if (message.isEmpty())
        mMessageTimer.stop();
    else
        mMessageTimer.start();
    update();
}

void MMovieView::setError(const QString& error, const QString& info)
{
    mMessage = info.isEmpty() ? error : error + "\n\n" + info;
    mMessageIsError = true;
    mMessageTimer.stop();
    update();
}

void MMovieView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (mLogoShown) {
        QSvgRenderer logo(QStringLiteral(":/images/logo.svg"));
        if (logo.isValid())
            logo.render(&painter, logoRect(size(), logo.defaultSize()));
    }
    if (mMessage.isEmpty())
        return;
    QFont font = painter.font();
    font.setPixelSize(std::max(14, height() / 20));
    font.setBold(true);
    painter.setFont(font);
    const QRect textRect = rect().adjusted(16, 12, -16, -12);
    const int flags = (mMessageIsError ? Qt::AlignCenter : Qt::AlignTop | Qt::AlignLeft) | Qt::TextWordWrap;
    painter.setPen(QColor(0, 0, 0, 200));
    painter.drawText(textRect.translated(1, 1), flags, mMessage);
    painter.setPen(mMessageIsError ? QColor(255, 120, 100) : QColor(255, 255, 255));
    painter.drawText(textRect, flags, mMessage);
}
