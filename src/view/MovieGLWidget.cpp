#include "view/MovieGLWidget.h"

#include <QDebug>
#include <QOffscreenSurface>
#include <QOpenGLContext>

MovieGLWidget::MovieGLWidget(SceneSource source, QWidget* parent)
    : QOpenGLWidget(parent)
    , mSource(std::move(source))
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

bool MovieGLWidget::isAvailable()
{
    static const bool available = [] {
        QOpenGLContext context;
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return false;
        context.doneCurrent();
        return true;
    }();
    return available;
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

void MovieGLWidget::paintGL()
{
    const MovieViewRenderer::Scene scene = mSource();
    if (mRenderer)
        mRenderer->draw(scene);
}
