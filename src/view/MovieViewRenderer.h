#pragma once

#include "movie/MImage.h"
#include "view/MovieScene.h"
#include "view/PictureScaler.h"

#include <QImage>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QRectF>

#include <array>
#include <memory>
#include <vector>

// Draws the movie scene with OpenGL. The picture's planes are uploaded as the decoder made
// them (Y'CbCr 4:2:0, 4:2:2 or 4:4:4, planar or NV12, 8 to 16 bits) and converted in the
// shader; other formats are converted once on the CPU first. Every call needs the view's
// context current.
class MovieViewRenderer {
public:
    MovieViewRenderer();
    ~MovieViewRenderer();
    MovieViewRenderer(const MovieViewRenderer&) = delete;
    MovieViewRenderer& operator=(const MovieViewRenderer&) = delete;

    // False (with the reason in log) when the shaders cannot be built.
    bool initialize(QString& log);
    void draw(const MovieScene& scene);
    // Frees the textures; the context must be current.
    void release();

    // How the planes of a pixel format go to the shader; planes 0 when it cannot take them.
    struct PlaneLayout {
        int planes = 0;          // 3 planar, 2 luma and interleaved chroma
        int bytesPerSample = 1;  // 2 for 9 to 16 bits
        int chromaShiftX = 0;
        int chromaShiftY = 0;
        float sampleScale = 1;   // brings the samples of a deep format to 0..1
    };
    static PlaneLayout planeLayout(int pixelFormat);

private:
    enum class Layer { Planar, SemiPlanar, Image };
    struct Texture;

    // The picture as the shader takes it: the picture itself, or its conversion.
    const MImage* uploadable(const MImage& picture, quint64 serial);
    void uploadPicture(const MImage& picture, const PlaneLayout& layout);
    Texture& overlayTexture(int key, const QImage& image);
    static int programIndex(Layer layer, bool filtered);
    // Binds the layer's program for the scene's filters and transform, saturating about the
    // given luma; null when it fails.
    QOpenGLShaderProgram* bindProgram(const MovieScene& scene, Layer layer, const ColorFilters::LumaWeights& luma);
    void drawPicture(const MovieScene& scene);
    // Draws and releases the bound program; the texture turned by quarter turns clockwise.
    void drawQuad(QOpenGLShaderProgram& program, const QRectF& rect, int quarterTurns = 0);

    QOpenGLExtraFunctions mGL;
    std::array<QOpenGLShaderProgram, 6> mPrograms;
    std::vector<std::unique_ptr<Texture>> mTextures;
    std::array<unsigned, 3> mPlanes{};
    quint64 mUploadedSerial = 0;
    PictureScaler mConverter;
    std::shared_ptr<MImage> mConverted;
    quint64 mConvertedSerial = 0;
};
