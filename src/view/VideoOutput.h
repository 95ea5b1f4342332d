#pragma once

#include <QString>

// The picture output, chosen once at start-up: OpenGL converts and scales in the shader;
// the software output converts and scales on the CPU in one pass to the view's size and
// draws through the window's raster backing store. Auto takes OpenGL wherever a context can
// be made; the user default "VideoOutput" (auto, opengl, software) forces one.
class VideoOutput {
public:
    enum class Kind { OpenGL, Software };

    struct Choice {
        Kind kind = Kind::Software;
        QString renderer;  // what OpenGL reported drawing with; empty without OpenGL
    };

    // "software" forces the software output; anything else takes OpenGL when a context can
    // be made.
    static Choice choose(const QString& preference);
    // The renderer of a context made once on this display; empty when none can be made.
    static QString openGLRenderer();
};
