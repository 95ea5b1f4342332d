#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

// Work an open leaves until the movie's first picture is on screen, so that it does not take
// the processor from decoding that picture. A movie that shows none within the longest wait
// gets the work then.
class AfterFirstPicture {
public:
    explicit AfterFirstPicture(std::chrono::milliseconds longestWait);

    // Replaces work still waiting.
    void defer(std::function<void()> work);
    void pictureShown();
    void cancel();
    bool isWaiting() const { return static_cast<bool>(mWork); }

private:
    void run();

    QTimer mTimer;
    std::function<void()> mWork;
};
