/*
 * Keeps one piece of work and runs it when a picture is shown or the timer expires, whichever
 * comes first. Both paths meet in run(), which stops the timer and empties the slot, so the work
 * runs once.
 */
#include "app/AfterFirstPicture.h"

AfterFirstPicture::AfterFirstPicture(std::chrono::milliseconds longestWait)
{
    mTimer.setSingleShot(true);
    mTimer.setInterval(longestWait);
    QObject::connect(&mTimer, &QTimer::timeout, [this] { run(); });
}

void AfterFirstPicture::defer(std::function<void()> work)
{
    mWork = std::move(work);
    mTimer.start();
}

void AfterFirstPicture::pictureShown()
{
    run();
}

void AfterFirstPicture::cancel()
{
    mTimer.stop();
    mWork = nullptr;
}

void AfterFirstPicture::run()
{
    mTimer.stop();
    // Taken out first: the work may defer more.
    std::function<void()> work = std::exchange(mWork, nullptr);
    if (work)
        work();
}
