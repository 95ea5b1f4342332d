#pragma once

#include <QObject>

#include <functional>

// The keyboard's media keys as remote-control buttons: volume keys as plus and minus, the
// play keys as play, next and previous as right and left, and as held right and left once
// the key repeats. Installed on the application while it listens; the keys it takes reach
// no widget.
class MediaKeys : public QObject {
    Q_OBJECT
public:
    // `button` gets the button and whether it went down (true) or up.
    explicit MediaKeys(std::function<void(int button, bool pressedDown)> button, QObject* parent = nullptr);

    // True when the event was a media key and has been taken.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int, bool)> mButton;
    // The button held down by a repeating next or previous key, else 0.
    int mHeldButton = 0;
};
