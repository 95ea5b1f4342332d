/*
 * Decides whether to draw with OpenGL or in software. choose() first asks mayChooseOpenGL(), which
 * creates no context, and only then openGLRenderer(), which makes a real one to learn the
 * renderer's name. An empty name means that OpenGL failed, and a software rasterizer is accepted
 * only when the preference is opengl.
 */
#include "view/VideoOutput.h"

#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

VideoOutput::Choice VideoOutput::choose(const QString& preference)
{
    if (!mayChooseOpenGL(preference))
        return {Kind::Software, {}};
    const bool forced = preference.trimmed().toLower() == QLatin1String("opengl");
    Choice choice;
    choice.renderer = openGLRenderer();
    if (!choice.renderer.isEmpty() && (forced || !isSoftwareRasterizer(choice.renderer)))
        choice.kind = Kind::OpenGL;
    return choice;
}

// Without a render node there is no graphics driver, and asking OpenGL would only load the
// software rasterizer for nothing.
bool VideoOutput::mayChooseOpenGL(const QString& preference)
{
    const QString wanted = preference.trimmed().toLower();
    if (wanted == QLatin1String("opengl"))
        return true;
    return wanted != QLatin1String("software") && hasRenderNode();
}

bool VideoOutput::hasRenderNode()
{
    // Device nodes are not regular files, so the listing needs QDir::System to include them.
    return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
}

bool VideoOutput::isSoftwareRasterizer(const QString& renderer)
{
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    return false;
}

QString VideoOutput::openGLRenderer()
{
    // Probed once per process; a failure is kept too, so later calls do not try again.
    static const QString renderer = [] {
        QOpenGLContext context;
        if (!context.create())
            return QString();
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return QString();
        const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
        // A context that works but names no renderer must not return the empty string that stands
        // for failure.
        QString text = name ? QString::fromLatin1(name) : QStringLiteral("OpenGL");
        context.doneCurrent();
        return text;
    }();
    return renderer;
}
