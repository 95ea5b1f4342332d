#pragma once

#include <QString>

// The picture output, chosen once at start-up. OpenGL converts and scales in the shader
// where a graphics driver does it; with a software rasterizer, or without OpenGL, the CPU
// converts and scales in one pass to the view's size and the picture goes through the
// window's raster backing store, which costs a software rasterizer far less. The user
// default "VideoOutput" (auto, opengl, software) forces one.
class VideoOutput {
public:
    enum class Kind { OpenGL, Software };

    struct Choice {
        Kind kind = Kind::Software;
        QString renderer;  // what OpenGL reported drawing with; empty without OpenGL
    };

    // "opengl" and "software" force an output (OpenGL only when a context can be made);
    // anything else picks by the renderer.
    static Choice choose(const QString& preference);
    // Whether the preference may end with OpenGL (forced, or picked where a graphics driver
    // is), decided without loading any OpenGL.
    static bool mayChooseOpenGL(const QString& preference);
    // A graphics driver's render node exists (/dev/dri/renderD*).
    static bool hasRenderNode();
    // llvmpipe, softpipe and swrast draw on the CPU.
    static bool isSoftwareRasterizer(const QString& renderer);
    // The renderer of a context made once on this display; empty when none can be made.
    static QString openGLRenderer();
};
