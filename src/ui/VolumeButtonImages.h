#pragma once

#include <QString>

// The pictures of the mute buttons for a volume level (0..4 on the sliders' scale).
struct VolumeButtonImages {
    QString main;
    QString fullScreen;
    QString fullScreenPressed;

    static VolumeButtonImages forLevel(double level, bool muted);
};
