#pragma once

#include "view/MovieViewRenderer.h"

#include <QOpenGLWidget>

#include <functional>
#include <memory>

// The OpenGL surface of the movie view. It owns the renderer and its textures; what it
// draws comes from the view at each paint.
class MovieGLWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    using SceneSource = std::function<MovieViewRenderer::Scene()>;

    MovieGLWidget(SceneSource source, QWidget* parent);
    ~MovieGLWidget() override;

    // Whether an OpenGL context can be made on this platform at all.
    static bool isAvailable();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void releaseGL();

    SceneSource mSource;
    std::unique_ptr<MovieViewRenderer> mRenderer;
};
