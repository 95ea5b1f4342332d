/*
 * Stores an action and a tag on menu items and finds items by them again, searching submenus
 * recursively.
 */
#include "ui/MenuAction.h"

#include <QAction>
#include <QMenu>

namespace {
constexpr const char* kActionProperty = "dashviewMenuAction";
}

void setMenuAction(QAction* item, MenuAction action, int tag)
{
    item->setProperty(kActionProperty, static_cast<int>(action));
    item->setData(tag);
}

MenuAction menuActionOf(const QAction* item)
{
    const QVariant value = item->property(kActionProperty);
    // Items that were never marked read as Other.
    return value.isValid() ? static_cast<MenuAction>(value.toInt()) : MenuAction::Other;
}

int menuTagOf(const QAction* item)
{
    // Missing data reads as 0, the same as the default tag.
    return item->data().toInt();
}

QList<QAction*> menuItemsWithAction(const QMenu* menu, MenuAction action)
{
    QList<QAction*> found;
    for (QAction* item : menu->actions()) {
        // An entry that opens a submenu is never matched itself; its items take its place in the
        // order.
        if (QMenu* submenu = item->menu())
            found += menuItemsWithAction(submenu, action);
        else if (menuActionOf(item) == action)
            found.append(item);
    }
    return found;
}

QAction* menuItemWithAction(const QMenu* menu, MenuAction action, int tag)
{
    for (QAction* item : menuItemsWithAction(menu, action))
        if (menuTagOf(item) == tag)
            return item;
    return nullptr;
}
