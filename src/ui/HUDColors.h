#pragma once

#include <QColor>

// Colours of the floating panels: grey levels with an opacity.
namespace HUDColors {

inline QColor grey(float level, float alpha)
{
    return QColor::fromRgbF(level, level, level, alpha);
}

inline QColor bodyFill() { return grey(0.1f, 0.8f); }
inline QColor stripFill() { return grey(0.1f, 0.85f); }
inline QColor outline() { return grey(0.2f, 0.75f); }
// Labels, box titles and unselected segments.
inline QColor text() { return grey(0.8f, 0.75f); }
inline QColor disabledText() { return grey(0.8f, 0.35f); }
// Button and list-button titles, the selected segment's title.
inline QColor title() { return QColor::fromRgbF(1, 1, 1, 0.75f); }
inline QColor selectedTitle() { return title(); }
inline QColor tableBackground() { return grey(0.1f, 0.85f); }
// Keyboard focus and the selected row.
inline QColor focus() { return QColor(59, 143, 217, 220); }

} // namespace HUDColors
