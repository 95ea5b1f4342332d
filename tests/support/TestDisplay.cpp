/*
 * Settles which X display this process draws on by taking an exclusive flock on a file named after
 * the display. With a list it tries each display without blocking and polls until one is free;
 * without a list it blocks on the lock of the current DISPLAY.
 */
#include "TestDisplay.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <thread>
#include <vector>

namespace {

// The descriptor stays open until the process ends, and the lock with it.
bool lockDisplay(const std::string& display, bool wait)
{
    const std::string path = "/tmp/dashview-test-display" + display + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A lock file that cannot be opened counts as claimed, since returning false could keep
    // claimTestDisplay polling for ever.
    if (fd < 0)
        return true;
    if (flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0)
        return true;
    close(fd);
    return false;
}

std::vector<std::string> listedDisplays()
{
    std::vector<std::string> displays;
    const char* list = std::getenv("DASHVIEW_TEST_DISPLAYS");
    std::istringstream words(list ? list : "");
    for (std::string display; words >> display;)
        displays.push_back(display);
    return displays;
}

} // namespace

void claimTestDisplay()
{
    const std::vector<std::string> displays = listedDisplays();
    if (displays.empty()) {
        // With neither a list nor DISPLAY there is nothing to claim, and the environment stays as
        // it was.
        if (const char* display = std::getenv("DISPLAY"))
            lockDisplay(display, true);
        return;
    }
    for (;;) {
        for (const std::string& display : displays) {
            if (lockDisplay(display, false)) {
                setenv("DISPLAY", display.c_str(), 1);
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
