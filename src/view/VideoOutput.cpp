#include "view/VideoOutput.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

VideoOutput::Choice VideoOutput::choose(const QString& preference)
{
    if (preference.trimmed().toLower() == QLatin1String("software"))
        return {Kind::Software, {}};
    Choice choice;
    choice.renderer = openGLRenderer();
    if (!choice.renderer.isEmpty())
        choice.kind = Kind::OpenGL;
    return choice;
}

QString VideoOutput::openGLRenderer()
{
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
        QString text = name ? QString::fromLatin1(name) : QStringLiteral("OpenGL");
        context.doneCurrent();
        return text;
    }();
    return renderer;
}
