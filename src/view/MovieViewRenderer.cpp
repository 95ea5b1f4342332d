#include "view/MovieViewRenderer.h"

#include "view/YuvMatrix.h"

#include <QMatrix4x4>

#include <algorithm>

namespace {
const char* kVertexShader = R"(
#version 120
attribute vec2 position;
attribute vec2 texCoord;
uniform mat4 projection;
varying vec2 vTexCoord;
void main()
{
    vTexCoord = texCoord;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

// One body, compiled once per layer kind and with or without the filters: a software
// rasterizer runs every branch of a shader, so the picture must not pay for the overlays' or
// the neutral filters' code.
// The luma texture holds (Cb or Cr, Y) per pixel, the chroma texture (Cb, Y0, Cr, Y1) per
// pixel pair: both views of the same UYVY bytes, so that each is filtered on its own grid.
// Overlay images are premultiplied; the filters work on straight colour.
const char* kFragmentShader = R"(
uniform sampler2D lumaTexture;
uniform sampler2D chromaTexture;
uniform sampler2D imageTexture;
uniform float chromaScale;
uniform mat3 yuvMatrix;
uniform vec3 yuvOffset;
uniform float brightness;
uniform float contrast;
uniform float saturation;
uniform float hue;
varying vec2 vTexCoord;

vec3 colorControls(vec3 c)
{
    float luma = dot(c, vec3(0.2125, 0.7154, 0.0721));
    c = mix(vec3(luma), c, saturation);
    c = c + vec3(brightness);
    return (c - vec3(0.5)) * contrast + vec3(0.5);
}

vec3 hueAdjust(vec3 c)
{
    const vec3 axis = vec3(0.57735026);
    float cosA = cos(hue);
    return c * cosA + cross(axis, c) * sin(hue) + axis * dot(axis, c) * (1.0 - cosA);
}

void main()
{
#ifdef PICTURE
    float y = texture2D(lumaTexture, vTexCoord).g;
    vec4 chroma = texture2D(chromaTexture, vec2(vTexCoord.x * chromaScale, vTexCoord.y));
    vec4 color = vec4(yuvMatrix * (vec3(y, chroma.r, chroma.b) - yuvOffset), 1.0);
#else
    vec4 color = texture2D(imageTexture, vTexCoord);
#endif
#ifdef FILTERS
#ifndef PICTURE
    if (color.a > 0.0)
        color.rgb /= color.a;
#endif
    vec3 rgb = clamp(hueAdjust(colorControls(clamp(color.rgb, 0.0, 1.0))), 0.0, 1.0);
    gl_FragColor = vec4(rgb * color.a, color.a);
#else
    gl_FragColor = clamp(color, 0.0, 1.0);
#endif
}
)";

QByteArray fragmentSource(MovieViewRenderer::Layer layer, bool filtered)
{
    QByteArray source = "#version 120\n";
    if (layer == MovieViewRenderer::Layer::Picture)
        source += "#define PICTURE\n";
    if (filtered)
        source += "#define FILTERS\n";
    return source + kFragmentShader;
}

void setLinearClamped(QOpenGLExtraFunctions& gl)
{
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

unsigned makeTexture(QOpenGLExtraFunctions& gl)
{
    GLuint id = 0;
    gl.glGenTextures(1, &id);
    gl.glBindTexture(GL_TEXTURE_2D, id);
    setLinearClamped(gl);
    return id;
}
} // namespace

struct MovieViewRenderer::Texture {
    int key = 0;
    unsigned id = 0;
    qint64 imageKey = 0;
};

MovieViewRenderer::MovieViewRenderer() = default;
MovieViewRenderer::~MovieViewRenderer() = default;

bool MovieViewRenderer::initialize(QString& log)
{
    mGL.initializeOpenGLFunctions();
    for (const Layer layer : {Layer::Picture, Layer::Image}) {
        for (const bool filtered : {false, true}) {
            QOpenGLShaderProgram& program = mPrograms[programIndex(layer, filtered)];
            const bool built = program.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader)
                && program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentSource(layer, filtered))
                && program.link();
            if (!built) {
                log = program.log();
                return false;
            }
        }
    }
    mLuma = makeTexture(mGL);
    mChroma = makeTexture(mGL);
    return true;
}

void MovieViewRenderer::release()
{
    for (const std::unique_ptr<Texture>& texture : mTextures)
        mGL.glDeleteTextures(1, &texture->id);
    mTextures.clear();
    const GLuint pictures[2] = {mLuma, mChroma};
    if (mLuma != 0)
        mGL.glDeleteTextures(2, pictures);
    mLuma = mChroma = 0;
    mUploadedSerial = 0;
    mPictureSize = {};
}

void MovieViewRenderer::uploadPicture(const MImage& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    const int pairs = (width + 1) / 2;
    const bool sameSize = mPictureSize == QSize(width, height);
    mGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    mGL.glBindTexture(GL_TEXTURE_2D, mLuma);
    mGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, picture.stride() / 2);
    if (sameSize)
        mGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RG, GL_UNSIGNED_BYTE, picture.bytes());
    else
        mGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, width, height, 0, GL_RG, GL_UNSIGNED_BYTE, picture.bytes());
    mGL.glBindTexture(GL_TEXTURE_2D, mChroma);
    mGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, picture.stride() / 4);
    if (sameSize)
        mGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pairs, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.bytes());
    else
        mGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pairs, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.bytes());
    mGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    mPictureSize = QSize(width, height);
}

MovieViewRenderer::Texture& MovieViewRenderer::overlayTexture(int key, const QImage& image)
{
    auto found = std::find_if(mTextures.begin(), mTextures.end(), [key](const auto& t) { return t->key == key; });
    if (found == mTextures.end()) {
        auto texture = std::make_unique<Texture>();
        texture->key = key;
        texture->id = makeTexture(mGL);
        mTextures.push_back(std::move(texture));
        found = std::prev(mTextures.end());
    }
    Texture& texture = **found;
    mGL.glBindTexture(GL_TEXTURE_2D, texture.id);
    if (texture.imageKey == image.cacheKey())
        return texture;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    mGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    mGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rgba.bytesPerLine() / 4));
    mGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.constBits());
    mGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    texture.imageKey = image.cacheKey();
    return texture;
}

int MovieViewRenderer::programIndex(Layer layer, bool filtered)
{
    return (layer == Layer::Picture ? 0 : 2) + (filtered ? 1 : 0);
}

QOpenGLShaderProgram* MovieViewRenderer::bindProgram(const Scene& scene, Layer layer)
{
    const bool filtered = !scene.filters.isNeutral();
    QOpenGLShaderProgram& program = mPrograms[programIndex(layer, filtered)];
    if (!program.bind())
        return nullptr;
    QMatrix4x4 projection;
    const float mirror = scene.transform == Transform::Mirror ? -1.0f : 1.0f;
    const float flip = scene.transform == Transform::Flip ? -1.0f : 1.0f;
    projection.scale(mirror, flip);
    projection.ortho(0, static_cast<float>(scene.viewSize.width()), static_cast<float>(scene.viewSize.height()), 0, -1, 1);
    program.setUniformValue("projection", projection);
    program.setUniformValue("lumaTexture", 0);
    program.setUniformValue("chromaTexture", 1);
    program.setUniformValue("imageTexture", 2);
    if (filtered) {
        const ColorFilters& filters = scene.filters;
        program.setUniformValue("brightness", static_cast<GLfloat>(filters.brightness()));
        program.setUniformValue("contrast", static_cast<GLfloat>(filters.contrast()));
        program.setUniformValue("saturation", static_cast<GLfloat>(filters.saturation()));
        program.setUniformValue("hue", static_cast<GLfloat>(filters.hue()));
    }
    return &program;
}

void MovieViewRenderer::drawQuad(QOpenGLShaderProgram& program, const QRectF& rect)
{
    const GLfloat left = static_cast<GLfloat>(rect.left());
    const GLfloat right = static_cast<GLfloat>(rect.right());
    const GLfloat top = static_cast<GLfloat>(rect.top());
    const GLfloat bottom = static_cast<GLfloat>(rect.bottom());
    const GLfloat positions[] = {left, top, right, top, left, bottom, right, bottom};
    const GLfloat texCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    program.enableAttributeArray("position");
    program.enableAttributeArray("texCoord");
    program.setAttributeArray("position", positions, 2);
    program.setAttributeArray("texCoord", texCoords, 2);
    mGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    program.disableAttributeArray("position");
    program.disableAttributeArray("texCoord");
    program.release();
}

void MovieViewRenderer::drawPicture(const Scene& scene)
{
    if (scene.pictureSerial != mUploadedSerial) {
        uploadPicture(*scene.picture);
        mUploadedSerial = scene.pictureSerial;
    }
    QOpenGLShaderProgram* program = bindProgram(scene, Layer::Picture);
    if (!program)
        return;
    const YuvMatrix yuv = YuvMatrix::forPictureHeight(scene.picture->height());
    // The shader takes column-major matrices; QMatrix3x3 reads row-major values.
    program->setUniformValue("yuvMatrix", QMatrix3x3(yuv.matrix.data()));
    program->setUniformValue("yuvOffset", QVector3D(yuv.offset[0], yuv.offset[1], yuv.offset[2]));
    const int width = scene.picture->width();
    program->setUniformValue("chromaScale", static_cast<GLfloat>(width) / static_cast<GLfloat>(2 * ((width + 1) / 2)));
    mGL.glActiveTexture(GL_TEXTURE1);
    mGL.glBindTexture(GL_TEXTURE_2D, mChroma);
    mGL.glActiveTexture(GL_TEXTURE0);
    mGL.glBindTexture(GL_TEXTURE_2D, mLuma);
    drawQuad(*program, scene.pictureRect);
}

void MovieViewRenderer::draw(const Scene& scene)
{
    // The background is black seen through the filters, like every other layer.
    const std::array<float, 3> background = scene.filters.apply({0, 0, 0});
    mGL.glClearColor(background[0], background[1], background[2], 1);
    mGL.glClear(GL_COLOR_BUFFER_BIT);
    mGL.glDisable(GL_DEPTH_TEST);
    mGL.glDisable(GL_BLEND);
    if (scene.picture && scene.picture->isValid())
        drawPicture(scene);

    mGL.glEnable(GL_BLEND);
    mGL.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mGL.glActiveTexture(GL_TEXTURE2);
    for (const Overlay& overlay : scene.overlays) {
        if (overlay.image.isNull())
            continue;
        overlayTexture(overlay.key, overlay.image);
        if (QOpenGLShaderProgram* program = bindProgram(scene, Layer::Image))
            drawQuad(*program, overlay.rect);
    }
    mGL.glActiveTexture(GL_TEXTURE0);
    mGL.glDisable(GL_BLEND);
}
