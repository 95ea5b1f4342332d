/*
 * Appends the size, full screen, fill and aspect ratio entries to the video menu. Items go through
 * one helper that stores an action and a tag, so that later code can find an item by action and
 * read its value from the tag. Only the fill, underscan and ratio items are checkable.
 */
#include "ui/MainWindow.h"

#include "ui/MenuAction.h"

#include <QAction>
#include <QMenu>

namespace {
QAction* addTagged(QMenu* menu, const QString& title, MenuAction action, int tag, bool checkable)
{
    QAction* item = menu->addAction(title);
    item->setCheckable(checkable);
    setMenuAction(item, action, tag);
    return item;
}
} // namespace

// Window sizes, the screen-filling modes, the fill of full screen and the aspect ratio; the
// items' tags are the values the controller applies.
void MainWindow::buildVideoMenu()
{
    mMenuVideo->addSeparator();
    mMenuMovieSize = mMenuVideo->addMenu(tr("Window Size"));
    const QString sizes[] = {tr("Half Size"), tr("Actual Size"), tr("Double Size"), tr("Fit to Screen")};
    // The array index becomes the tag, so reordering the titles would change what they select:
    // Half Size is 0, Fit to Screen 3.
    for (int tag = 0; tag < 4; ++tag)
        addTagged(mMenuMovieSize, sizes[tag], MenuAction::movieSizeAction, tag, false);

    mActFullScreenMode = addTagged(mMenuVideo, tr("Full Screen"), MenuAction::fullScreenAction, 0, false);
    // Both keys trigger the same item.
    mActFullScreenMode->setShortcuts({QKeySequence(Qt::Key_F), QKeySequence(Qt::Key_F11)});
    mActDesktopBackground = addTagged(mMenuVideo, tr("Desktop Background"), MenuAction::desktopBackgroundAction, 0, false);
    mActDesktopBackground->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    mActFullNavigation = addTagged(mMenuVideo, tr("Full Screen Navigation"), MenuAction::fullNavigationAction, 0, false);
    mActFullNavigation->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));

    _fullScreenFillMenu = mMenuVideo->addMenu(tr("Full Screen Fill"));
    const QString fills[] = {tr("Fit"), tr("Fill"), tr("Stretch")};
    for (int tag = 0; tag < 3; ++tag)
        addTagged(_fullScreenFillMenu, fills[tag], MenuAction::fullScreenFillAction, tag, true);
    _fullScreenFillMenu->addSeparator();
    // Has its own action, so a search for the fill action yields only tags 0 to 2 and not this
    // switch.
    addTagged(_fullScreenFillMenu, tr("Underscan"), MenuAction::fullScreenUnderScanAction, 3, true);

    _aspectRatioMenu = mMenuVideo->addMenu(tr("Aspect Ratio"));
    const QString ratios[] = {tr("Auto"), tr("Original"), tr("4:3"), tr("16:9"), tr("1.85:1"), tr("2.35:1")};
    // Here too the position is the value: 16:9 carries tag 3. A new ratio needs the loop bound
    // raised as well.
    for (int tag = 0; tag < 6; ++tag)
        addTagged(_aspectRatioMenu, ratios[tag], MenuAction::aspectRatioAction, tag, true);
}
