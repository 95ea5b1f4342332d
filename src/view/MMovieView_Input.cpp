/*
 * Translates drags, keys, mouse and wheel into calls on the delegate. For files dragged in,
 * dragEnterEvent classifies them into mDragAction, dragMoveEvent revises it, and dropEvent carries
 * it out; leaving or dropping resets it. For the mouse, a press stores an action in
 * mMouseDragAction, moves act on it, and a release clears it. The delegate may be null, so the
 * handlers check it before use.
 */
#include "view/MMovieView.h"

#include "view/MMovieViewDelegate.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>
#include <QWindow>

namespace {
// How long a drag has to stay over the view before its window is raised.
constexpr int kDraggingDelayMs = 1000;
// An open waits for the drop to finish first.
constexpr int kOpenDelayMs = 10;
constexpr int kHighlightWidth = 10;
} // namespace

void MMovieView::initInput()
{
    setAcceptDrops(true);
    // Without this policy the view would not take the keyboard focus by click or Tab, and
    // keyPressEvent would stay silent.
    setFocusPolicy(Qt::StrongFocus);
    mDraggingTimer.setSingleShot(true);
    connect(&mDraggingTimer, &QTimer::timeout, this, &MMovieView::draggingTimerElapsed);
}

// In the result, 1 moves the window and 2 drags the capture out. Control wins over Alt, and
// without either the stored setting applies.
int MMovieView::viewDragActionWithModifierFlags(Qt::KeyboardModifiers modifiers) const
{
    if (modifiers & Qt::ControlModifier)
        return 1;
    if (modifiers & Qt::AltModifier)
        return 2;
    return mViewDragAction;
}

void MMovieView::setDraggingVisualEffectEnabled(bool enabled)
{
    if (!enabled) {
        if (mDragHighlight)
            mDragHighlight->hide();
        return;
    }
    // The frame is made on first use and lets mouse events through to the view.
    if (!mDragHighlight) {
        mDragHighlight = new QFrame(this);
        mDragHighlight->setAttribute(Qt::WA_TransparentForMouseEvents);
        mDragHighlight->setStyleSheet(
            QStringLiteral("QFrame { border: %1px solid rgb(0, 128, 255); background: transparent; }").arg(kHighlightWidth));
    }
    // Set at each showing, because the view may have been resized while the frame was hidden.
    mDragHighlight->setGeometry(rect());
    mDragHighlight->raise();
    mDragHighlight->show();
}

bool MMovieView::isDraggingVisualEffectEnabled() const
{
    return mDragHighlight && mDragHighlight->isVisible();
}

// Open asks to link, add to copy; a source that offers neither gets what it proposed.
void MMovieView::answerDrag(QDropEvent& event) const
{
    const Qt::DropAction operation = dragOperation();
    if (operation == Qt::IgnoreAction)
        event.setDropAction(Qt::IgnoreAction);
    else if (event.possibleActions() & operation)
        event.setDropAction(operation);
    else
        event.setDropAction(event.proposedAction());
    // Accepted even when refused, so that the view hears when the drag leaves.
    event.accept();
}

void MMovieView::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that started in this view is refused, so a capture cannot be dropped back onto the
    // movie it came from.
    mDragAction = event->source() == this ? MovieViewDrop::None : MovieViewDrop::classify(*event->mimeData());
    if (mDragAction == MovieViewDrop::None) {
        event->ignore();
        return;
    }
    // Cleared for each new drag, so Control already held on entry counts as a fresh press at the
    // first move.
    mPlaylistToggleHeld = false;
    setDraggingVisualEffectEnabled(true);
    mDraggingTimer.start(kDraggingDelayMs);
    answerDrag(*event);
}

void MMovieView::draggingTimerElapsed()
{
    if (mDragAction == MovieViewDrop::None)
        return;
    // Brings a covered window up so that the user can drop on it; taking the focus as well depends
    // on the setting.
    window()->raise();
    if (mActivateOnDragging)
        window()->activateWindow();
}

void MMovieView::dragMoveEvent(QDragMoveEvent* event)
{
    if (mDragAction == MovieViewDrop::None) {
        event->ignore();
        return;
    }
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Move events keep coming while Control is down. Remembering its last state toggles the
    // playlist once per press: ten moves with Control held make one call, and releasing it arms
    // the next.
    if (control && !mPlaylistToggleHeld && mDelegate) {
        if (mDelegate->playlistWindowVisible())
            mDelegate->hidePlaylistWindow();
        else
            mDelegate->showPlaylistWindow();
    }
    mPlaylistToggleHeld = control;
    // Alt is read again at each move, so the choice between opening and adding can change until
    // the drop. While Control is down the last choice stays.
    if (!control)
        mDragAction = MovieViewDrop::withAdd(mDragAction, event->modifiers() & Qt::AltModifier);
    answerDrag(*event);
}

void MMovieView::dragLeaveEvent(QDragLeaveEvent*)
{
    mDragAction = MovieViewDrop::None;
    mDraggingTimer.stop();
    setDraggingVisualEffectEnabled(false);
}

void MMovieView::dropEvent(QDropEvent* event)
{
    // The drop follows the action settled during the drag, not a new classification.
    // concludeDragOperation has to come last because it resets mDragAction, on which
    // performDragOperation switches.
    if (performDragOperation(MovieViewDrop::fileUrls(*event->mimeData())))
        answerDrag(*event);
    else
        event->ignore();
    concludeDragOperation();
}

bool MMovieView::performDragOperation(const QList<QUrl>& files)
{
    if (!mDelegate || files.isEmpty())
        return false;
    switch (mDragAction) {
    case MovieViewDrop::OpenMovies:
        // The lambda holds its own copy of the list, since it runs after the drop event is gone.
        // With the view as context the call is dropped if the view dies first, and the delegate is
        // checked again because it may have been cleared meanwhile.
        QTimer::singleShot(kOpenDelayMs, this, [this, files] {
            if (mDelegate)
                mDelegate->openFiles(files);
        });
        return true;
    case MovieViewDrop::AddMovies:
        mDelegate->addFiles(files);
        return true;
    case MovieViewDrop::OpenSubtitles:
        mDelegate->openSubtitleFiles(files);
        return true;
    case MovieViewDrop::AddSubtitles:
        mDelegate->addSubtitleFiles(files);
        return true;
    default:
        return false;
    }
}

void MMovieView::concludeDragOperation()
{
    mDragAction = MovieViewDrop::None;
    mDraggingTimer.stop();
    // The playlist window closes after a drop however it was opened; a drag that merely leaves
    // does not touch it.
    if (mDelegate && mDelegate->playlistWindowVisible())
        mDelegate->hidePlaylistWindow();
    setDraggingVisualEffectEnabled(false);
}

void MMovieView::keyPressEvent(QKeyEvent* event)
{
    // Other keys stop here as well; a held key toggles once.
    event->accept();
    if (!mDelegate || event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mMovie)
            mDelegate->fullScreenAction();
        break;
    case Qt::Key_Escape:
        escapeAction();
        break;
    case Qt::Key_Space:
        mDelegate->playAction();
        break;
    default:
        break;
    }
}

// Each press undoes one layer: full screen first, then the desktop background, then the movie, and
// with none of these the window closes. The delegate is used unchecked, so the caller has to make
// sure that it is set, as keyPressEvent does.
void MMovieView::escapeAction()
{
    if (mDelegate->isFullScreen()) {
        mDelegate->fullScreenAction();
    } else if (mDelegate->isDesktopBackground()) {
        mDelegate->desktopBackgroundAction();
    } else if (mMovie) {
        mDelegate->closeMovie();
        showLogo();
    } else {
        window()->close();
    }
}

// A third (or later) click soon after a double click belongs to it: full screen toggles
// once per gesture and no drag starts.
bool MMovieView::continuesDoubleClick(quint64 timestamp) const
{
    // Both times are in milliseconds. With an interval of 400 and a toggle at 10000, a press at
    // 10300 still belongs to the gesture and one at 10500 does not. The subtraction is unsigned,
    // so an earlier timestamp wraps to a huge value and counts as a new gesture.
    const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    return mLastFullScreenToggle && timestamp - *mLastFullScreenToggle < interval;
}

void MMovieView::mousePressEvent(QMouseEvent* event)
{
    mMouseDragAction = 0;
    if (event->button() != Qt::LeftButton)
        return;
    if (continuesDoubleClick(event->timestamp()))
        return;
    mMouseDragAction = viewDragActionWithModifierFlags(event->modifiers());
    mPressPosition = event->position().toPoint();
    const bool fullScreen = mDelegate && mDelegate->isFullScreen();
    // Nothing is left to do for a window move in full screen, where the window stays put, or once
    // the system has taken the move over. The action stays 1 only while the view moves the window
    // itself.
    if (mMouseDragAction == 1 && (fullScreen || beginWindowMove(*event)))
        mMouseDragAction = 0;
}

void MMovieView::mouseDoubleClickEvent(QMouseEvent* event)
{
    mMouseDragAction = 0;
    if (event->button() != Qt::LeftButton || !mDelegate)
        return;
    if (continuesDoubleClick(event->timestamp()))
        return;
    // Only a click that toggles is recorded, so the ignored clicks after it do not stretch the
    // interval.
    mLastFullScreenToggle = event->timestamp();
    mDelegate->fullScreenAction();
}

// The window manager moves the window where it can; otherwise the view follows the mouse.
bool MMovieView::beginWindowMove(QMouseEvent& event)
{
    QWindow* handle = window()->windowHandle();
    if (handle && handle->startSystemMove())
        return true;
    mMovingWindow = true;
    // The distance from the window's corner to the mouse is kept through the move. Pressed at
    // (500, 300) with the window at (400, 200) it is (100, 100), so a mouse at (520, 310) puts the
    // window at (420, 210).
    mWindowMoveOffset = event.globalPosition().toPoint() - window()->pos();
    return false;
}

void MMovieView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (mMovingWindow) {
        window()->move(event->globalPosition().toPoint() - mWindowMoveOffset);
        return;
    }
    if (mMouseDragAction != 2)
        return;
    // Small shakes during a click stay below the platform's drag distance and start nothing.
    if ((event->position().toPoint() - mPressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared first, because the drag runs its own event loop and later moves must not start a
    // second one.
    mMouseDragAction = 0;
    startCaptureDrag(event->modifiers() & Qt::ShiftModifier);
}

void MMovieView::mouseReleaseEvent(QMouseEvent*)
{
    mMovingWindow = false;
    mMouseDragAction = 0;
}

void MMovieView::startCaptureDrag(bool alternate)
{
    QImage image;
    QMimeData* data = captureDragData(alternate, image);
    if (!data)
        return;
    const QSize size = thumbnailSizeForImageSize(image.size()).toSize();
    QPixmap thumbnail(size);
    thumbnail.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the drag.
        QPainter painter(&thumbnail);
        painter.setOpacity(0.5);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(thumbnail.rect(), image);
    }
    // The drag takes ownership of the mime data, and exec() blocks until the drag is over.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(thumbnail);
    drag->setHotSpot(QPoint(size.width() / 2, size.height() / 2));
    // Nothing took the file: it goes with its folder.
    if (drag->exec(Qt::CopyAction) == Qt::IgnoreAction)
        mDragOutFolder.reset();
}

void MMovieView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (mDelegate)
        mDelegate->scrollWheelAction(event);
}
