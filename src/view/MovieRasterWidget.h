#pragma once

#include "view/MovieSurface.h"
#include "view/SoftwareRenderer.h"

#include <QWidget>

// The software output of the movie view: the scene composed on the CPU and drawn through the
// window's raster backing store, which repaints and sends only this widget's area.
class MovieRasterWidget : public QWidget, public MovieSurface {
    Q_OBJECT
public:
    MovieRasterWidget(MovieSceneSource source, QWidget* parent);

    QWidget* widget() override { return this; }
    void redisplay() override { update(); }
    QImage render(const MovieScene& scene) override;
    QString description() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MovieSceneSource mSource;
    SoftwareRenderer mRenderer;
    QImage mComposed;
};
