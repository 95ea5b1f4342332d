/*
 * Turns press and release events into commands, with one timer shared by the repeating buttons. A
 * press runs its command at once; for a repeating button it also records the button and starts the
 * timer, whose timeouts run the command again until the matching release or the end of listening.
 * Events are ignored until startRemoteControl() is called.
 */
#include "platform/RemoteControl.h"

RemoteControl::RemoteControl(std::function<void(int button)> command, QObject* parent)
    : QObject(parent)
    , mCommand(std::move(command))
{
    mRepeatTimer.setTimerType(Qt::PreciseTimer);
    connect(&mRepeatTimer, &QTimer::timeout, this, &RemoteControl::remoteControlRepeat);
}

RemoteControl::~RemoteControl()
{
    stopRemoteControl();
}

// Accepts single table values only: 6, the sum of Plus and Minus, is rejected.
bool RemoteControl::isKnownButton(int button)
{
    switch (button) {
    case Plus: case Minus: case Menu: case Play: case Right: case Left:
    case MenuHold: case PlayHold: case RightHold: case LeftHold:
        return true;
    default:
        return false;
    }
}

bool RemoteControl::isRepeatingButton(int button)
{
    return button == Plus || button == Minus || button == RightHold || button == LeftHold;
}

void RemoteControl::remoteButton(int button, bool pressedDown)
{
    if (!mListening || !isKnownButton(button))
        return;
    if (!pressedDown) {
        // Only the button now repeating can end the repeat. If Plus is held and Minus is pressed,
        // Minus takes over, and releasing Plus changes nothing.
        if (isRepeatingButton(button) && button == mRepeatButtonID)
            stopRemoteControlRepeatTimer();
        return;
    }
    if (!isRepeatingButton(button)) {
        mCommand(button);
        return;
    }
    mRepeatButtonID = button;
    mCommand(button);
    startRemoteControlRepeatTimer(kFirstRepeatMs);
}

void RemoteControl::startRemoteControl()
{
    if (mListening)
        return;
    mListening = true;
    emit listeningChanged(true);
}

void RemoteControl::stopRemoteControl()
{
    // A held button must not go on acting once nobody listens.
    stopRemoteControlRepeatTimer();
    if (!mListening)
        return;
    mListening = false;
    emit listeningChanged(false);
}

void RemoteControl::startRemoteControlRepeatTimer(int intervalMs)
{
    mRepeatTimer.start(intervalMs);
}

void RemoteControl::stopRemoteControlRepeatTimer()
{
    mRepeatTimer.stop();
    mRepeatButtonID = 0;
}

void RemoteControl::remoteControlRepeat()
{
    // The first timeout comes after 500 ms and shortens the interval to 10 ms, which restarts the
    // running timer. A button held for 525 ms thus acts at about 0, 500, 510 and 520 ms.
    if (mRepeatTimer.interval() > kRepeatMs)
        mRepeatTimer.setInterval(kRepeatMs);
    mCommand(mRepeatButtonID);
}
