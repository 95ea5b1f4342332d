#pragma once

#include "ui/FullNavList.h"

#include <QString>

// Where the full-screen browser starts, from the user defaults.
struct FullNavRoot {
    QString fullNavPath;
    bool showActualPathForLink = false;
    QString homePath;
    // The desktop's videos folder, taken when the named folder does not exist.
    QString videosPath;

    // The named folder with "~" expanded, or the videos folder when it does not exist.
    QString startFolder() const;
    FullNavList list() const;
};
