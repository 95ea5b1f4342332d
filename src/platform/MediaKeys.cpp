/*
 * Turns media and volume keys into remote-control button presses and releases, passed to one
 * callback. As an event filter it swallows both events of the keys in its table and lets others
 * through. A key with a held button adds a second press when the keyboard starts repeating, and
 * mHeldButton remembers it until the release.
 */
#include "platform/MediaKeys.h"

#include "platform/RemoteControl.h"

#include <QKeyEvent>

namespace {

struct KeyButton {
    int key;
    int button;
    // The button a held key becomes, or 0 when it keeps repeating on its own.
    int heldButton;
};

// Play, pause and toggle share one button.
constexpr KeyButton kKeys[] = {
    {Qt::Key_VolumeUp, RemoteControl::Plus, 0},
    {Qt::Key_VolumeDown, RemoteControl::Minus, 0},
    {Qt::Key_MediaPlay, RemoteControl::Play, 0},
    {Qt::Key_MediaPause, RemoteControl::Play, 0},
    {Qt::Key_MediaTogglePlayPause, RemoteControl::Play, 0},
    {Qt::Key_MediaNext, RemoteControl::Right, RemoteControl::RightHold},
    {Qt::Key_MediaPrevious, RemoteControl::Left, RemoteControl::LeftHold},
};

const KeyButton* keyButton(int key)
{
    for (const KeyButton& entry : kKeys) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

} // namespace

MediaKeys::MediaKeys(std::function<void(int button, bool pressedDown)> button, QObject* parent)
    : QObject(parent)
    , mButton(std::move(button))
{
}

bool MediaKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const KeyButton* entry = keyButton(keyEvent->key());
    if (!entry)
        return QObject::eventFilter(watched, event);
    const bool press = event->type() == QEvent::KeyPress;
    // The button's own timer repeats; the keyboard's repeat only tells that the key is held.
    if (keyEvent->isAutoRepeat()) {
        // Only the first repeat sends the held button; later ones find it in mHeldButton and are
        // swallowed. Volume keys have 0 here and send nothing on repeat.
        if (press && entry->heldButton && mHeldButton != entry->heldButton) {
            mHeldButton = entry->heldButton;
            mButton(entry->heldButton, true);
        }
        return true;
    }
    if (press) {
        mButton(entry->button, true);
        return true;
    }
    // The held button is released before the plain one: holding Next gives Right down, RightHold
    // down, RightHold up, Right up.
    if (mHeldButton && mHeldButton == entry->heldButton) {
        mButton(mHeldButton, false);
        mHeldButton = 0;
    }
    mButton(entry->button, false);
    return true;
}
