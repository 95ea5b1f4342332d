#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Buttons of a remote control, as press and release events deliver them, turned into
// commands: plus, minus and held left or right act at once, again after half a second and then
// every hundredth of a second until released; the others act once on press.
class RemoteControl : public QObject {
    Q_OBJECT
public:
    enum Button {
        Plus = 2,
        Minus = 4,
        Menu = 8,
        Play = 16,
        Right = 32,
        Left = 64,
        MenuHold = 512,
        PlayHold = 1024,
        RightHold = 2048,
        LeftHold = 4096,
    };
    static constexpr int kFirstRepeatMs = 500;
    static constexpr int kRepeatMs = 10;

    // `command` runs the command of a button of the table.
    explicit RemoteControl(std::function<void(int button)> command, QObject* parent = nullptr);
    ~RemoteControl() override;

    void remoteButton(int button, bool pressedDown);
    // Listening: buttons are taken only while listening; stopping also ends a repeat.
    void startRemoteControl();
    void stopRemoteControl();
    bool isListening() const { return mListening; }
    bool isRepeating() const { return mRepeatTimer.isActive(); }

    static bool isKnownButton(int button);
    static bool isRepeatingButton(int button);

signals:
    void listeningChanged(bool listening);

private:
    void startRemoteControlRepeatTimer(int intervalMs);
    void stopRemoteControlRepeatTimer();
    void remoteControlRepeat();

    std::function<void(int)> mCommand;
    QTimer mRepeatTimer;
    int mRepeatButtonID = 0;
    bool mListening = false;
};
