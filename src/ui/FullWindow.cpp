/*
 * Covers a screen in black and holds the movie view, alone or with the folder browser over its
 * right half. A timer compares the pointer position with the last one seen, and a change shows the
 * pointer again and may bring up the play panel. The browser is owned here, while the movie view
 * is a guest that has to be re-parented before this window is destroyed.
 */
#include "ui/FullWindow.h"

#include "ui/FullNavView.h"
#include "ui/PlayPanel.h"
#include "view/MMovieView.h"

#include <QCloseEvent>
#include <QCursor>
#include <QScreen>

namespace {
// Often enough that the panel follows the hand at once; the view's own mouse tracking is left
// as the view wants it.
constexpr int kPointerWatchMs = 50;
} // namespace

FullWindow::FullWindow(QScreen* screen, PlayPanel* playPanel)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , _playPanel(playPanel)
{
    setObjectName(QStringLiteral("FullWindow"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    if (screen)
        setGeometry(screen->geometry());
    mPointerWatch.setInterval(kPointerWatchMs);
    connect(&mPointerWatch, &QTimer::timeout, this, &FullWindow::watchPointer);
}

void FullWindow::setMovieView(MMovieView* movieView)
{
    // A view the caller has already moved elsewhere is left alone, and so is the same view set
    // again.
    if (_movieView && _movieView->parentWidget() == this && movieView != _movieView)
        _movieView->setParent(nullptr);
    _movieView = movieView;
    if (!movieView)
        return;
    movieView->setParent(this);
    movieView->setGeometry(rect());
    movieView->show();
    movieView->setFocus();
}

// Defined here, where FullNavView is a complete type, as the unique_ptr needs that to delete it.
FullWindow::~FullWindow() = default;

void FullWindow::setNavView(std::unique_ptr<FullNavView> navView)
{
    _navView = std::move(navView);
    if (!_navView)
        return;
    // Subtracting the half leaves no gap at odd widths: 1367 gives x 683 and width 684.
    _navView->setGeometry(width() / 2, 0, width() - width() / 2, height());
    _navView->show();
    _navView->setFocus();
}

bool FullWindow::isNavigating() const
{
    return _navView && !_navView->isPlayingMovie();
}

bool FullWindow::isPreviewing() const
{
    return isNavigating() && _movieView && _movieView->isVisibleTo(this);
}

void FullWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // While there is a browser, it decides where the movie view goes, so only the browser is
    // resized.
    if (_navView) {
        _navView->setGeometry(width() / 2, 0, width() - width() / 2, height());
        return;
    }
    if (_movieView && _movieView->parentWidget() == this)
        _movieView->setGeometry(rect());
}

void FullWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit closeRequested();
}

void FullWindow::setAcceptsMouseMovedEvents(bool accept)
{
    // Starting from the present position keeps a pointer at rest from counting as a move at the
    // first tick.
    mLastPointer = QCursor::pos();
    if (accept)
        mPointerWatch.start();
    else
        mPointerWatch.stop();
}

void FullWindow::watchPointer()
{
    const QPoint pointer = QCursor::pos();
    if (pointer == mLastPointer)
        return;
    mLastPointer = pointer;
    mouseMoved(pointer);
}

void FullWindow::mouseMoved(const QPoint& globalPosition)
{
    if (cursor().shape() == Qt::BlankCursor)
        unsetCursor();
    // Browsing keeps the panel away, but a movie playing from the browser does not, as
    // isNavigating() is false then.
    if (!isVisible() || isNavigating() || !frameGeometry().contains(globalPosition) || !mUsePlayPanel || !_playPanel)
        return;
    _playPanel->showPanel();
}

void FullWindow::hidePointerUntilMoved()
{
    setCursor(Qt::BlankCursor);
}
