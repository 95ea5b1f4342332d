/*
 * Fills in environment variables for tests; a run without DISPLAY gets the offscreen platform even
 * when it was not asked for.
 */
#include "TestEnvironment.h"

#include <cstdlib>

void setUpTestEnvironment(bool offscreen)
{
    setenv("DASHVIEW_SOURCE_DIR", DASHVIEW_SOURCE_DIR, 0);
    setenv("DASHVIEW_BINARY_DIR", DASHVIEW_BINARY_DIR, 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (offscreen || !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
}
