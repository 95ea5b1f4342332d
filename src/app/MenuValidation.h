#pragma once

#include "ui/MenuAction.h"

// What menu validation needs to know about the application, gathered by the controller.
// Fields for windows and subtitles that do not exist yet keep their current truth.
struct MenuState {
    // Where keyboard input goes: the movie view (the main or full-screen window showing the
    // movie), or another view of the key window.
    bool movieViewIsFirstResponder = true;
    bool keyWindowIsFullScreen = false;
    bool keyWindowIsPlaylist = false;
    bool mainWindowIsKey = false;

    bool fullScreen = false;
    bool playlistWindowVisible = false;
    bool navigating = false;

    bool movieOpen = false;
    bool displaySizeDiffersFromEncoded = false;
    bool hasAudioTracks = false;
    int subtitleCount = 0;
    int enabledSubtitleCount = 0;
    int playlistCount = 0;

    // User defaults.
    bool fullNavUse = false;
    double fullScreenUnderScan = 0;
    bool subtitleEnable = true;
};

// Marks of the item itself that some rules read.
struct MenuItemMarks {
    bool alternate = false;
    bool on = false;
};

// Whether the item with this action and tag is enabled in that state.
bool validateMenuItem(MenuAction action, int tag, const MenuState& state, MenuItemMarks marks = {});
