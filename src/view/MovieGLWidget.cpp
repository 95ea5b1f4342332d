#include "view/MovieGLWidget.h"

#include <QDebug>
#include <QOpenGLContext>

MovieGLWidget::MovieGLWidget(MovieSceneSource source, QString renderer, QWidget* parent)
    : QOpenGLWidget(parent)
    , mSource(std::move(source))
    , mRendererName(std::move(renderer))
{
}

MovieGLWidget::~MovieGLWidget()
{
    // The base class destroys the context after this part of the object is gone: its
    // "about to be destroyed" must not reach releaseGL then.
    if (QOpenGLContext* current = context())
        disconnect(current, nullptr, this, nullptr);
    releaseGL();
}

QString MovieGLWidget::description() const
{
    return QStringLiteral("OpenGL (%1)").arg(mRendererName);
}

void MovieGLWidget::initializeGL()
{
    auto renderer = std::make_unique<MovieViewRenderer>();
    QString log;
    if (!renderer->initialize(log)) {
        qWarning() << "MMovieView: cannot build the picture shaders:" << log;
        return;
    }
    mRenderer = std::move(renderer);
    // A widget moved to another window gets a new context; the textures go with the old one.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MovieGLWidget::releaseGL, Qt::UniqueConnection);
}

void MovieGLWidget::releaseGL()
{
    if (!mRenderer)
        return;
    makeCurrent();
    mRenderer->release();
    mRenderer.reset();
    doneCurrent();
}

// Drawn by the same paint as the screen, into the widget's framebuffer, and read back.
QImage MovieGLWidget::render(const MovieScene& scene)
{
    mRendering = scene;
    QImage image = grabFramebuffer();
    mRendering.reset();
    // What the screen showed is drawn again at the next paint.
    update();
    return image;
}

void MovieGLWidget::paintGL()
{
    const MovieScene scene = mRendering ? *mRendering : mSource();
    if (mRenderer)
        mRenderer->draw(scene);
}
