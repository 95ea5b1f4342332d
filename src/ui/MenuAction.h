#pragma once

#include <QList>

class QAction;
class QMenu;

// What a menu item does, as menu validation and the controller tell items apart. The item's
// tag stays in QAction::data(); several items share an action and differ by tag.
enum class MenuAction {
    Other,
    openFileAction,
    openURLAction,
    reopenMovieAction,
    playAction,
    seekAction,
    rateAction,
    prevNextMovieAction,
    rangeRepeatAction,
    volumeAction,
    muteAction,
    audioTrackAction,
    movieSizeAction,
    fullScreenAction,
    fullScreenFillAction,
    fullScreenUnderScanAction,
    fullNavigationAction,
    desktopBackgroundAction,
    aspectRatioAction,
    copy,
    saveCurrentImage,
    openSubtitleFileAction,
    addSubtitleFileAction,
    reopenSubtitleAction,
    subtitleLanguageAction,
    subtitleVisibleAction,
    subtitleFontSizeAction,
    subtitleVMarginAction,
    subtitlePositionAction,
    subtitleSyncAction,
    letterBoxHeightAction,
    alwaysOnTopAction,
    playlistAction,
    viewDurationAction,
    controlPanelAction,
    preferencePanelAction,
};

// Marks an item with its action and tag.
void setMenuAction(QAction* item, MenuAction action, int tag = 0);
MenuAction menuActionOf(const QAction* item);
int menuTagOf(const QAction* item);
// The items of a menu (and of its submenus) that carry the action, in menu order.
QList<QAction*> menuItemsWithAction(const QMenu* menu, MenuAction action);
// The first such item with the tag, or null.
QAction* menuItemWithAction(const QMenu* menu, MenuAction action, int tag);
