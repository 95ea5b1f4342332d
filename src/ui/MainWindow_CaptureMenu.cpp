/*
 * Gives the existing capture item its key, then appends its alternate and a pair of copy items to
 * the video menu.
 */
#include "ui/MainWindow.h"

#include "ui/MenuAction.h"

#include <QAction>
#include <QMenu>

// Follows the capture item the menu already holds; the controller titles the alternates.
void MainWindow::buildCaptureMenu()
{
    mActCaptureImage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mActCaptureImageAlternate = mMenuVideo->addAction(QString());
    mActCaptureImageAlternate->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    // An alternate shares its action with the usual item, so tag 1 is what tells them apart; Copy
    // below has tag 0.
    setMenuAction(mActCaptureImageAlternate, MenuAction::saveCurrentImage, 1);
    mActCopy = mMenuVideo->addAction(tr("Copy"));
    mActCopy->setShortcut(QKeySequence::Copy);
    setMenuAction(mActCopy, MenuAction::copy, 0);
    mActCopyAlternate = mMenuVideo->addAction(QString());
    mActCopyAlternate->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    setMenuAction(mActCopyAlternate, MenuAction::copy, 1);
}
