/*
 * Fills the control menu from a constant table and makes menu shortcuts work while the menu is
 * hidden. Each table row becomes either a separator or an item with a key, an action and a tag,
 * which later code reads back to tell items apart. The shortcut pass is separate and takes the
 * actions a menu holds at that moment, so it has to run after the menu is filled.
 */
#include "ui/MainWindow.h"

#include "ui/MenuAction.h"

#include <QAction>
#include <QMenu>

namespace {

// One row of the table. Rows that share an action differ by tag, as with seekAction at -10 and 10,
// so a pair of action and tag should stay unique.
struct ControlItem {
    MenuAction action;
    int tag;
    const char* title;  // empty: the controller titles the item
    QKeyCombination key;
};

// Menu order; a null action is a separator. The seek-interval items and the play item get
// their titles from the controller, which knows the intervals and the playing state.
const ControlItem kControlItems[] = {
    {MenuAction::playAction, 0, "", Qt::Key_Space},
    {MenuAction::Other, 0, nullptr, {}},
    {MenuAction::seekAction, -10, "", Qt::Key_Left},
    {MenuAction::seekAction, 10, "", Qt::Key_Right},
    {MenuAction::seekAction, -20, "", Qt::SHIFT | Qt::Key_Left},
    {MenuAction::seekAction, 20, "", Qt::SHIFT | Qt::Key_Right},
    {MenuAction::seekAction, -30, "", Qt::CTRL | Qt::SHIFT | Qt::Key_Left},
    {MenuAction::seekAction, 30, "", Qt::CTRL | Qt::SHIFT | Qt::Key_Right},
    {MenuAction::seekAction, -40, QT_TRANSLATE_NOOP("MainWindow", "Previous Subtitle"), Qt::CTRL | Qt::Key_Left},
    {MenuAction::seekAction, 40, QT_TRANSLATE_NOOP("MainWindow", "Next Subtitle"), Qt::CTRL | Qt::Key_Right},
    {MenuAction::Other, 0, nullptr, {}},
    {MenuAction::seekAction, -1, QT_TRANSLATE_NOOP("MainWindow", "Previous Frame"), Qt::Key_Comma},
    {MenuAction::seekAction, 1, QT_TRANSLATE_NOOP("MainWindow", "Next Frame"), Qt::Key_Period},
    {MenuAction::seekAction, -100, QT_TRANSLATE_NOOP("MainWindow", "Go to Beginning"), Qt::Key_Home},
    {MenuAction::seekAction, 100, QT_TRANSLATE_NOOP("MainWindow", "Go to End"), Qt::Key_End},
    {MenuAction::Other, 0, nullptr, {}},
    {MenuAction::rateAction, 0, QT_TRANSLATE_NOOP("MainWindow", "Normal Speed"), Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash},
    {MenuAction::rateAction, 1, QT_TRANSLATE_NOOP("MainWindow", "Faster"), Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight},
    {MenuAction::rateAction, -1, QT_TRANSLATE_NOOP("MainWindow", "Slower"), Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft},
    {MenuAction::Other, 0, nullptr, {}},
    {MenuAction::rangeRepeatAction, -1, QT_TRANSLATE_NOOP("MainWindow", "Range Repeat Beginning"), Qt::CTRL | Qt::Key_BracketLeft},
    {MenuAction::rangeRepeatAction, 1, QT_TRANSLATE_NOOP("MainWindow", "Range Repeat End"), Qt::CTRL | Qt::Key_BracketRight},
    {MenuAction::rangeRepeatAction, 0, QT_TRANSLATE_NOOP("MainWindow", "Range Repeat Clear"), Qt::CTRL | Qt::Key_Backslash},
    {MenuAction::Other, 0, nullptr, {}},
    {MenuAction::prevNextMovieAction, -1, QT_TRANSLATE_NOOP("MainWindow", "Previous Movie"), Qt::Key_PageUp},
    {MenuAction::prevNextMovieAction, 1, QT_TRANSLATE_NOOP("MainWindow", "Next Movie"), Qt::Key_PageDown},
};

} // namespace

void MainWindow::buildControlMenu()
{
    for (const ControlItem& item : kControlItems) {
        // The null title marks a separator, not the action value. An empty title is still a valid
        // pointer, so the play row passes this test and becomes an item.
        if (!item.title) {
            mMenuControl->addSeparator();
            continue;
        }
        // The lookup uses the MainWindow context, which is why the table marks its titles with
        // that same name; another context there would leave them untranslated.
        QAction* action = mMenuControl->addAction(tr(item.title));
        action->setShortcut(QKeySequence(item.key));
        setMenuAction(action, item.action, item.tag);
    }
}

// Walks the menu depth first and adds the leaf items to the window. The window lists the same
// QAction objects rather than copies, so a key triggers the same item, and later changes to its
// shortcut or enabled state apply in both places.
void MainWindow::addMenuShortcutsToWindow(const QMenu* menu)
{
    // A hidden menu's shortcuts do not fire; the window's own actions do.
    for (QAction* action : menu->actions()) {
        if (const QMenu* submenu = action->menu())
            addMenuShortcutsToWindow(submenu);
        else if (!action->isSeparator())
            addAction(action);
    }
}
