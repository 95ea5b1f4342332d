#pragma once

#include "view/MovieSurface.h"
#include "view/MovieViewRenderer.h"

#include <QOpenGLWidget>

#include <memory>
#include <optional>

// The OpenGL output of the movie view. It owns the renderer and its textures; what it draws
// comes from the view at each paint.
class MovieGLWidget : public QOpenGLWidget, public MovieSurface {
    Q_OBJECT
public:
    MovieGLWidget(MovieSceneSource source, QString renderer, QWidget* parent);
    ~MovieGLWidget() override;

    QWidget* widget() override { return this; }
    void redisplay() override { update(); }
    QImage render(const MovieScene& scene) override;
    QString description() const override;

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void releaseGL();

    MovieSceneSource mSource;
    QString mRendererName;
    std::unique_ptr<MovieViewRenderer> mRenderer;
    std::optional<MovieScene> mRendering;
};
