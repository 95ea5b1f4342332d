#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

// The subtitle look as the controller reads and changes it through the view: mask says which
// fields count. Margins are in percent, the sync in seconds.
struct SubtitleAttributes {
    enum Mask : uint32_t {
        FontNameSize = 0x0001,
        TextColor = 0x0002,
        StrokeColor = 0x0004,
        StrokeWidth = 0x0008,
        ShadowColor = 0x0010,
        ShadowBlur = 0x0020,
        ShadowOffset = 0x0040,
        ShadowDarkness = 0x0080,
        LineSpacing = 0x0100,
        HPosition = 0x0200,
        VPosition = 0x0400,
        HMargin = 0x0800,
        VMargin = 0x1000,
        SubtitleSync = 0x2000,
        // What the user defaults give at start-up: all but the horizontal code and the sync.
        StartUp = 0x1DFF,
    };

    uint32_t mask = 0;
    QString fontName;
    float fontSize = 0;
    QColor textColor;
    QColor strokeColor;
    float strokeWidth = 0;
    QColor shadowColor;
    float shadowBlur = 0;
    float shadowOffset = 0;
    int shadowDarkness = 1;
    float lineSpacing = 0;
    int hPosition = 0;
    int vPosition = 0;
    float hMargin = 0;
    float vMargin = 0;
    float subtitleSync = 0;
};
