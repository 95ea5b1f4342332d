#pragma once

// A test that draws on X takes a display of its own for its whole run: the keyboard focus and
// the window manager of one X server are global, so two such tests must not share one.
// DASHVIEW_TEST_DISPLAYS lists the servers the run started (":91 :92"); the test takes the
// first one no other test holds and sets DISPLAY to it. Without the list it waits for DISPLAY.
void claimTestDisplay();
