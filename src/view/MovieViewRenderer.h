#pragma once

#include "movie/MImage.h"
#include "view/ColorFilters.h"

#include <QImage>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <memory>
#include <vector>

// Draws the movie view's layers with OpenGL: the black background, the UYVY picture
// (converted to RGB in the shader), the logo and the OSD images, all through the colour
// filters and the mirror or flip transform. Every call needs the view's context current.
class MovieViewRenderer {
public:
    enum class Transform { None, Mirror, Flip };
    enum class Layer { Picture, Image };

    // An image drawn over the picture; `key` names the slot whose texture it reuses.
    struct Overlay {
        int key = 0;
        QImage image;
        QRectF rect;
    };

    // Rectangles are in view points with the origin at the top left.
    struct Scene {
        QSizeF viewSize;
        MImageRef picture;
        quint64 pictureSerial = 0;  // changes whenever the picture is another frame
        QRectF pictureRect;
        std::vector<Overlay> overlays;
        ColorFilters filters;
        Transform transform = Transform::None;
    };

    MovieViewRenderer();
    ~MovieViewRenderer();
    MovieViewRenderer(const MovieViewRenderer&) = delete;
    MovieViewRenderer& operator=(const MovieViewRenderer&) = delete;

    // False (with the reason in log) when the shaders cannot be built.
    bool initialize(QString& log);
    void draw(const Scene& scene);
    // Frees the textures; the context must be current.
    void release();

private:
    struct Texture;

    void uploadPicture(const MImage& picture);
    Texture& overlayTexture(int key, const QImage& image);
    static int programIndex(Layer layer, bool filtered);
    // Binds the layer's program for the scene's filters and transform; null when it fails.
    QOpenGLShaderProgram* bindProgram(const Scene& scene, Layer layer);
    void drawPicture(const Scene& scene);
    // Draws and releases the bound program.
    void drawQuad(QOpenGLShaderProgram& program, const QRectF& rect);

    QOpenGLExtraFunctions mGL;
    std::array<QOpenGLShaderProgram, 4> mPrograms;
    std::vector<std::unique_ptr<Texture>> mTextures;
    unsigned mLuma = 0;
    unsigned mChroma = 0;
    quint64 mUploadedSerial = 0;
    QSize mPictureSize;
};
