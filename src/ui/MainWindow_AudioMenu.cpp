#include "ui/MainWindow.h"

#include "ui/MenuAction.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QSlider>
#include <QToolButton>

namespace {
// Ctrl+Shift+1 to 9 choose an audio track, Ctrl+Shift+S steps to the next.
QList<QKeySequence> audioTrackKeys()
{
    QList<QKeySequence> keys;
    for (int number = 1; number <= 9; ++number)
        keys << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_0 + number));
    keys << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    return keys;
}
} // namespace

QKeySequence MainWindow::audioTrackKey(int tag)
{
    const QList<QKeySequence> keys = audioTrackKeys();
    if (tag == -1)
        return keys.back();
    return tag >= 0 && tag < keys.size() - 1 ? keys.at(tag) : QKeySequence();
}

void MainWindow::buildAudioMenu()
{
    // Qt has no items that replace others while a modifier is held: the items for the other
    // volume stay visible beside the usual ones, with Alt in their keys.
    const std::pair<int, QKeyCombination> volumeItems[] = {
        {1, Qt::CTRL | Qt::Key_Up},
        {-1, Qt::CTRL | Qt::Key_Down},
        {2, Qt::CTRL | Qt::ALT | Qt::Key_Up},
        {-2, Qt::CTRL | Qt::ALT | Qt::Key_Down},
    };
    mMenuControl->addSeparator();
    for (const auto& [tag, key] : volumeItems) {
        QAction* item = mMenuControl->addAction(QString());
        item->setShortcut(QKeySequence(key));
        setMenuAction(item, MenuAction::volumeAction, tag);
    }
    _muteMenuItem = mMenuControl->addAction(QString());
    _muteMenuItem->setCheckable(true);
    _muteMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    setMenuAction(_muteMenuItem, MenuAction::muteAction);

    mBtnVolume->setCheckable(true);
    // One key press or wheel notch moves the volume by its 0.1 step.
    _volumeSlider->setSingleStep(10);
    _volumeSlider->setPageStep(10);

    // A hidden item's own shortcut never fires: the window's shortcut triggers it.
    for (const QKeySequence& key : audioTrackKeys()) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this, key] {
            for (QAction* item : menuItemsWithAction(mMenuVideo, MenuAction::audioTrackAction))
                if (item->shortcut() == key) {
                    item->trigger();
                    return;
                }
        });
    }
}
