/*
 * Browses a stack of folder lists by keyboard, with the shared movie view beside the list as a
 * preview of the selected movie. Moving the selection changes the last list of the stack and
 * restarts a timer; when that runs out, the delegate is asked for the preview and the movie view
 * is placed. Opening a folder pushes a list, while opening a movie hides this widget and lets the
 * movie view fill the window; closing undoes either. The list view is given the address of the
 * last list, so showList has to follow each push or pop.
 */
#include "ui/FullNavView.h"

#include "movie/MMovie.h"
#include "ui/Artwork.h"
#include "ui/FullNavDelegate.h"
#include "ui/FullNavFileItem.h"
#include "ui/FullNavListView.h"
#include "ui/ScreenFader.h"
#include "view/MMovieView.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QUrl>

namespace {
const QColor kTitleColor = QColor::fromRgbF(0.95f, 0.95f, 0.95f);

// A rectangle given from the bottom left of a view of that height, in Qt's coordinates.
QRect fromBottomLeft(int x, int y, int width, int height, int viewHeight)
{
    // Qt's y grows downwards, so the top edge is what remains above the rectangle: y 115 and
    // height 660 in a view 1000 high give 225.
    return QRect(x, viewHeight - y - height, width, height);
}

const FullNavFileItem* movieItem(const FullNavItem* item)
{
    // Null, folders and items that are no file item all give nullptr, so callers need just one
    // check.
    return item && !item->hasSubContents() ? dynamic_cast<const FullNavFileItem*>(item) : nullptr;
}
} // namespace

FullNavView::FullNavView(MMovieView& movieView, FullNavDelegate& delegate, const FullNavRoot& root, QWidget* parent,
                         Clock clock)
    : QWidget(parent)
    , _movieView(movieView)
    , mDelegate(delegate)
    , mShowActualPathForLink(root.showActualPathForLink)
    , _listView(new FullNavListView(this))
    , mClock(std::move(clock))
{
    setFocusPolicy(Qt::StrongFocus);
    _previewTimer.setSingleShot(true);
    _previewTimer.setInterval(kPreviewDelayMs);
    connect(&_previewTimer, &QTimer::timeout, this, &FullNavView::showPreview);
    // The root list goes in before showList, because currentList() takes the last element and the
    // vector must not be empty.
    _listArray.push_back(root.list());
    showList();
}

void FullNavView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int x = int(0.075 * w);
    // The wide margin is on the right, mirroring previewRect: a view 950 wide has its list at x 71
    // with width 950 - 185 - 71 = 694.
    const int listWidth = w - int(0.195 * w) - int(0.075 * w);
    _listView->setGeometry(fromBottomLeft(x, int(0.115 * h), listWidth, int(0.66 * h), h));
    mTitleRect = fromBottomLeft(x, int(0.66 * h) + int(0.025 * h) + int(0.115 * h), listWidth, int(0.095 * h), h);
    _listView->setList(&currentList());
}

void FullNavView::showList()
{
    const FullNavItem* parentItem = currentList().parentItem().get();
    mTitle = parentItem ? parentItem->title() : QGuiApplication::applicationDisplayName();
    // The address is passed anew each time: a push may move the lists to other memory and a pop
    // destroys the last one.
    _listView->setList(&currentList());
    update();
    selectionMoved();
}

void FullNavView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    QFont font = this->font();
    font.setBold(true);
    // The size follows the width, so 694 gives 694 * 60 / 640 = 65 pixels. At least 1, since Qt
    // refuses a pixel size of 0, which an empty title rectangle would give.
    font.setPixelSize(std::max(1, mTitleRect.width() * 60 / 640));
    painter.setFont(font);
    painter.setPen(kTitleColor);
    const int iconSize = mTitleRect.height();
    const QPixmap icon = currentList().parentItem()
                             ? QFileIconProvider().icon(QFileIconProvider::Folder).pixmap(iconSize, iconSize)
                             : artworkPixmap(QStringLiteral("logo"), QSize(iconSize, iconSize));
    const int gap = iconSize / 4;
    const QString text = painter.fontMetrics().elidedText(mTitle, Qt::ElideRight, mTitleRect.width() - iconSize - gap);
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    // Icon, gap and text are centred as one group: 694 wide with icon 95, gap 23 and text 300
    // leaves 276, so the icon starts 138 from the left.
    const int left = mTitleRect.x() + (mTitleRect.width() - iconSize - gap - textWidth) / 2;
    painter.drawPixmap(left, mTitleRect.y(), icon);
    painter.drawText(QRect(left + iconSize + gap, mTitleRect.y(), textWidth, mTitleRect.height()), Qt::AlignVCenter, text);
}

void FullNavView::selectUpper()
{
    currentList().selectUpper();
    _listView->selectionChanged();
    selectionMoved();
}

void FullNavView::selectLower()
{
    currentList().selectLower();
    _listView->selectionChanged();
    selectionMoved();
}

// The first entry with that path is selected, and without a match the selection stays. Unlike
// selectUpper and selectLower, this does not start the preview timer.
void FullNavView::selectMovie(const QUrl& url)
{
    const auto& items = currentList().items();
    for (size_t index = 0; index < items.size(); ++index) {
        const FullNavFileItem* item = dynamic_cast<const FullNavFileItem*>(items[index].get());
        if (item && item->path() == url.toLocalFile()) {
            currentList().selectAtIndex(int(index));
            _listView->selectionChanged();
            return;
        }
    }
}

void FullNavView::selectionMoved()
{
    // Starting a running timer begins its wait again, so a quick run through the list loads one
    // preview, 500 ms after the last move.
    _previewTimer.start();
}

void FullNavView::showPreview()
{
    // The selection can be moved by a caller while a movie plays and this widget is hidden; a
    // preview then would shrink the playing picture.
    if (!isVisible() || _movieView.window() != window())
        return;
    _movieView.setError(QString(), QString());
    const FullNavFileItem* item = movieItem(currentList().selectedItem());
    if (!item) {
        hidePreview();
        return;
    }
    // Asked for before the placing, which reads the display size of the movie the view has by
    // then.
    mDelegate.previewMovie(item->path());
    placeMovieViewInPreview();
    _movieView.show();
}

void FullNavView::hidePreview()
{
    _previewTimer.stop();
    mDelegate.closePreviewMovie();
    _movieView.hide();
}

void FullNavView::placeMovieViewInPreview()
{
    const MMovie* movie = _movieView.movie();
    const MSize size = movie ? movie->displaySize() : MSize{};
    // The rectangle is in the window's coordinates, because the movie view is a child of the
    // window and not of this widget, which covers the right half only.
    _movieView.setGeometry(previewRect(window()->rect(), size.width, size.height));
}

QRect FullNavView::previewRect(const QRect& content, double movieWidth, double movieHeight)
{
    const int half = content.width() / 2;
    const int width = half - int(0.075 * half) - int(0.195 * half);
    // A picture of no size takes the shape of 640 x 360.
    const double ratio = movieWidth > 0 && movieHeight > 0 ? movieHeight / movieWidth : 360.0 / 640.0;
    const int height = int(width * ratio);
    // Content of 1900 x 1000 with no picture size: half is 950, width 694, height 694 * 0.5625 =
    // 390, at x 185 and y (1000 - 390) / 2 = 305.
    return QRect(content.x() + int(0.195 * half), content.y() + (content.height() - height) / 2, width, height);
}

void FullNavView::fadeAround(const std::function<void()>& change)
{
    ScreenFader fader({screen()});
    fader.fadeOut(mFadeDuration);
    change();
    fader.fadeIn(mFadeDuration);
}

void FullNavView::openCurrent()
{
    const FullNavItem* item = currentList().selectedItem();
    if (!item)
        return;
    if (item->hasSubContents()) {
        fadeAround([this] {
            hidePreview();
            // The shared pointer is copied out first, since adding to the vector may move the list
            // it was found in.
            std::shared_ptr<FullNavItem> opened = currentList().items()[size_t(currentList().selectedIndex())];
            _listArray.emplace_back(opened, opened->subContents(mShowActualPathForLink));
            showList();
        });
        return;
    }
    const FullNavFileItem* movie = movieItem(item);
    if (!movie)
        return;
    // A preview still waiting for its delay must not start during the change to the playing movie.
    _previewTimer.stop();
    fadeAround([this] {
        _listView->stopNameScroll();
        hide();
        mPlayingMovie = true;
        _movieView.setGeometry(window()->rect());
        _movieView.show();
        _movieView.setFocus();
    });
    mDelegate.playMovie(movie->path());
}

bool FullNavView::closeCurrent()
{
    if (mPlayingMovie) {
        mDelegate.returnToPreview();
        fadeAround([this] {
            mPlayingMovie = false;
            show();
            setFocus();
            placeMovieViewInPreview();
        });
        return true;
    }
    // The root list is never popped, which keeps currentList() valid; the false returned here
    // makes Escape end the browsing.
    if (!canCloseCurrent())
        return false;
    fadeAround([this] {
        hidePreview();
        _listArray.pop_back();
        showList();
    });
    return true;
}

bool FullNavView::acceptUpDownKey(bool autoRepeat)
{
    const auto now = mClock();
    // Only auto-repeats are held back, and a dropped one does not move the stored time. After a
    // key accepted at 0 ms, a repeat at 15 ms is dropped and one at 25 ms passes.
    if (autoRepeat && _lastUpDownKeyTime && now - *_lastUpDownKeyTime < kKeyRepeat)
        return false;
    _lastUpDownKeyTime = now;
    return true;
}

void FullNavView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        if (acceptUpDownKey(event->isAutoRepeat()))
            selectUpper();
        break;
    case Qt::Key_Down:
        if (acceptUpDownKey(event->isAutoRepeat()))
            selectLower();
        break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Space:
        // A held key would otherwise open folder after folder.
        if (!event->isAutoRepeat())
            openCurrent();
        break;
    case Qt::Key_Escape:
        if (!event->isAutoRepeat() && !closeCurrent())
            mDelegate.endFullNavigation();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void FullNavView::keyReleaseEvent(QKeyEvent* event)
{
    // Qt also reports releases for auto-repeats, marked as such; clearing the time on those would
    // switch the repeat limit off.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && !event->isAutoRepeat())
        _lastUpDownKeyTime.reset();
    QWidget::keyReleaseEvent(event);
}
