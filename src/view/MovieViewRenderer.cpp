/*
 * Draws a scene with OpenGL: a clear in the filtered background colour, the picture as Y'CbCr
 * planes turned into RGB by the shader, then the overlays blended on top. initialize must succeed
 * before draw, and both, like release, need the same context current. drawPicture gets a frame it
 * can upload from uploadable, either the original or a converted copy, and sends it to the
 * textures only when the serial changed. Texture units 0 to 2 serve the picture's planes and unit
 * 3 the overlays.
 */
#include "view/MovieViewRenderer.h"

#include "view/YuvMatrix.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include <QMatrix4x4>

#include <algorithm>

namespace {
// Positions arrive in view points. The projection from bindProgram alone takes them to clip space,
// so mirror and flip need no other vertices.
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
// the neutral filters' code. Overlay images are premultiplied; the filters work on straight
// colour.
const char* kFragmentShader = R"(
uniform sampler2D planeY;
uniform sampler2D planeU;
uniform sampler2D planeV;
uniform sampler2D imageTexture;
uniform float sampleScale;
uniform mat3 yuvMatrix;
uniform vec3 yuvOffset;
uniform float brightness;
uniform float contrast;
uniform float saturation;
uniform float hue;
uniform vec3 lumaWeights;
varying vec2 vTexCoord;

vec3 colorControls(vec3 c)
{
    float luma = dot(c, lumaWeights);
    c = mix(vec3(luma), c, saturation);
    c = c + vec3(brightness);
    return clamp((c - vec3(0.5)) * contrast + vec3(0.5), 0.0, 1.0);
}

vec3 hueAdjust(vec3 c)
{
    const vec3 axis = vec3(0.57735026);
    float cosA = cos(hue);
    return c * cosA + cross(axis, c) * sin(hue) + axis * dot(axis, c) * (1.0 - cosA);
}

void main()
{
#if defined(PLANAR) || defined(SEMIPLANAR)
    float y = texture2D(planeY, vTexCoord).r;
#ifdef SEMIPLANAR
    vec2 chroma = texture2D(planeU, vTexCoord).rg;
#else
    vec2 chroma = vec2(texture2D(planeU, vTexCoord).r, texture2D(planeV, vTexCoord).r);
#endif
    vec3 yuv = vec3(y, chroma) * sampleScale;
    vec4 color = vec4(yuvMatrix * (yuv - yuvOffset), 1.0);
#else
    vec4 color = texture2D(imageTexture, vTexCoord);
#endif
#ifdef FILTERS
#if !defined(PLANAR) && !defined(SEMIPLANAR)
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

// Formats the shader cannot take are converted to this one, which keeps every sample.
constexpr AVPixelFormat kConvertedFormat = AV_PIX_FMT_YUV444P;

// GLSL wants the version line ahead of everything else, so the defines go between it and the
// shared body. A null layerDefine gives the variant that samples imageTexture.
QByteArray fragmentSource(const char* layerDefine, bool filtered)
{
    QByteArray source = "#version 120\n";
    if (layerDefine)
        source += QByteArray("#define ") + layerDefine + "\n";
    if (filtered)
        source += "#define FILTERS\n";
    return source + kFragmentShader;
}

void setLinearClamped(QOpenGLExtraFunctions& gl)
{
    // Needed for more than looks: the default minifying filter expects mipmaps, and without them
    // the texture would be incomplete and sample as black. Clamping keeps the opposite edge from
    // bleeding in at the borders.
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

bool isPlanarComponent(const AVComponentDescriptor& component, int plane, int step, int offset)
{
    // A shift means the sample sits in the upper bits of its word, as in P010, where sampleScale
    // would not fit. Such formats are converted instead.
    return component.plane == plane && component.step == step && component.offset == offset && component.shift == 0;
}
} // namespace

struct MovieViewRenderer::Texture {
    int key = 0;
    unsigned id = 0;
    // The cacheKey of the image last uploaded; overlayTexture skips the upload while it still
    // matches.
    qint64 imageKey = 0;
};

MovieViewRenderer::MovieViewRenderer() = default;
// Defined here, where Texture is a complete type, as destroying the unique_ptrs requires. It
// deletes no plane or overlay textures in GL, so release has to run first, while the context is
// still there.
MovieViewRenderer::~MovieViewRenderer() = default;

MovieViewRenderer::PlaneLayout MovieViewRenderer::planeLayout(int pixelFormat)
{
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(pixelFormat));
    const uint64_t unsupported = AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BE
        | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_ALPHA;
    // Grey formats and those with alpha fail the test for three components or the flags, and take
    // the conversion path like RGB.
    if (!format || format->nb_components != 3 || (format->flags & unsupported))
        return {};
    const int depth = format->comp[0].depth;
    if (format->comp[1].depth != depth || format->comp[2].depth != depth || depth > 16)
        return {};
    PlaneLayout layout;
    layout.bytesPerSample = depth > 8 ? 2 : 1;
    layout.chromaShiftX = format->log2_chroma_w;
    layout.chromaShiftY = format->log2_chroma_h;
    // A 16-bit texture reads as value / 65535, so the 10-bit maximum 1023 would arrive as about
    // 0.0156. Multiplied by 65535 / 1023, about 64.06, it becomes 1.0 again.
    layout.sampleScale = depth > 8 ? 65535.0f / static_cast<float>((1 << depth) - 1) : 1.0f;
    const int b = layout.bytesPerSample;
    if (!isPlanarComponent(format->comp[0], 0, b, 0))
        return {};
    // Three planes match layouts like YUV420P, two match NV12, where U and V alternate in plane 1.
    // NV21 stores V first and passes neither test, so planes keeps its default.
    if (isPlanarComponent(format->comp[1], 1, b, 0) && isPlanarComponent(format->comp[2], 2, b, 0))
        layout.planes = 3;
    else if (isPlanarComponent(format->comp[1], 1, 2 * b, 0) && isPlanarComponent(format->comp[2], 1, 2 * b, b))
        layout.planes = 2;
    return layout;
}

bool MovieViewRenderer::initialize(QString& log)
{
    mGL.initializeOpenGLFunctions();
    const std::pair<Layer, const char*> layers[] = {{Layer::Planar, "PLANAR"}, {Layer::SemiPlanar, "SEMIPLANAR"}, {Layer::Image, nullptr}};
    for (const auto& [layer, define] : layers) {
        for (const bool filtered : {false, true}) {
            QOpenGLShaderProgram& program = mPrograms[programIndex(layer, filtered)];
            // The chain stops at the first step that fails, so the log tells about that step.
            const bool built = program.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader)
                && program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentSource(define, filtered))
                && program.link();
            if (!built) {
                log = program.log();
                return false;
            }
        }
    }
    for (unsigned& plane : mPlanes)
        plane = makeTexture(mGL);
    return true;
}

void MovieViewRenderer::release()
{
    for (const std::unique_ptr<Texture>& texture : mTextures)
        mGL.glDeleteTextures(1, &texture->id);
    mTextures.clear();
    // initialize creates the plane textures together, so the first id speaks for them all.
    if (mPlanes[0] != 0)
        mGL.glDeleteTextures(static_cast<GLsizei>(mPlanes.size()), mPlanes.data());
    mPlanes = {};
    // The serials must go with the textures: a kept one would make the next draw skip the upload
    // and show empty textures. As 0 now stands for nothing uploaded, a frame needs a nonzero
    // serial to be uploaded after this.
    mUploadedSerial = 0;
    mConverted.reset();
    mConvertedSerial = 0;
}

// The result is either the caller's picture or the copy held in mConverted, which the next
// conversion overwrites and release drops. Null means that the frame could not be converted.
const MImage* MovieViewRenderer::uploadable(const MImage& picture, quint64 serial)
{
    // A negative line size marks a frame stored bottom up, which GL_UNPACK_ROW_LENGTH cannot
    // express, so it is converted too.
    if (planeLayout(picture.pixelFormat()).planes > 0 && picture.frame().linesize[0] > 0)
        return &picture;
    // Repainting the same frame, for example after a filter change, reuses the earlier conversion.
    if (mConvertedSerial == serial && mConverted)
        return mConverted.get();
    if (!mConverted || mConverted->width() != picture.width() || mConverted->height() != picture.height())
        mConverted = std::make_shared<MImage>(picture.width(), picture.height(), kConvertedFormat);
    if (!mConverted->isValid())
        return nullptr;
    PictureScaler::Target target;
    for (int i = 0; i < 3; ++i) {
        target.planes[i] = mConverted->plane(i);
        target.lineSizes[i] = mConverted->lineSize(i);
    }
    target.width = picture.width();
    target.height = picture.height();
    target.pixelFormat = kConvertedFormat;
    if (!mConverter.scale(picture, target))
        return nullptr;
    // The scaler writes RGB as BT.601 in the limited range and keeps Y'CbCr as it was.
    const AVPixFmtDescriptor* source = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.pixelFormat()));
    // Palette entries are RGB colours, so paletted pictures count as RGB here.
    const bool fromRgb = source && (source->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL));
    const bool fullRange = !fromRgb && Colorimetry::of(picture).fullRange;
    // drawPicture reads the colorimetry from this copy, so the description must fit the converted
    // samples and not the source's.
    mConverted->setColorDescription(fromRgb ? AVCOL_SPC_SMPTE170M : picture.frame().colorspace, fullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG);
    mConvertedSerial = serial;
    return mConverted.get();
}

void MovieViewRenderer::uploadPicture(const MImage& picture, const PlaneLayout& layout)
{
    const AVFrame& frame = picture.frame();
    const bool deep = layout.bytesPerSample == 2;
    const GLenum type = deep ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE;
    // With alignment 1 the row stride is exactly ROW_LENGTH texels; the default of 4 would round
    // up line sizes that are not multiples of four.
    mGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int plane = 0; plane < layout.planes; ++plane) {
        const bool chroma = plane > 0;
        const bool interleaved = chroma && layout.planes == 2;
        // Negating around the shift rounds up: width 1921 with shift 1 gives 961, where a plain
        // shift would give 960 and lose the last chroma column.
        const int width = chroma ? -((-picture.width()) >> layout.chromaShiftX) : picture.width();
        const int height = chroma ? -((-picture.height()) >> layout.chromaShiftY) : picture.height();
        const int bytesPerTexel = layout.bytesPerSample * (interleaved ? 2 : 1);
        const GLenum format = interleaved ? GL_RG : GL_RED;
        const GLint internal = interleaved ? (deep ? GL_RG16 : GL_RG8) : (deep ? GL_R16 : GL_R8);
        mGL.glBindTexture(GL_TEXTURE_2D, mPlanes[plane]);
        // Line sizes are in bytes while GL counts texels: an interleaved 8-bit chroma line of 1920
        // bytes is 960 texels. Passing it lets padded rows upload without a copy.
        mGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, frame.linesize[plane] / bytesPerTexel);
        mGL.glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, type, frame.data[plane]);
    }
    // Back to GL's defaults, or later uploads in this context would be read with the picture's row
    // length.
    mGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    mGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Finds or creates the texture for a layer key and leaves it bound on the active unit, which draw
// has set to 3.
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
    // Bound before the key is compared, because the early return must also leave the texture ready
    // for drawing.
    mGL.glBindTexture(GL_TEXTURE_2D, texture.id);
    if (texture.imageKey == image.cacheKey())
        return texture;
    // This format has its bytes in R, G, B, A order on every platform, as GL_RGBA with
    // GL_UNSIGNED_BYTE reads them, and is premultiplied as the blending in draw expects.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    mGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    mGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rgba.bytesPerLine() / 4));
    mGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.constBits());
    mGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The key comes from the original image: a converted copy has a key of its own, which the next
    // comparison would not match.
    texture.imageKey = image.cacheKey();
    return texture;
}

int MovieViewRenderer::programIndex(Layer layer, bool filtered)
{
    // Two slots per layer, the unfiltered one first: a layer of value 1 with filters takes slot 3.
    return static_cast<int>(layer) * 2 + (filtered ? 1 : 0);
}

// Returns the program bound and with its common uniforms set, or null if it cannot be bound;
// drawQuad releases it after drawing. The luma weights differ by layer: the picture passes those
// of its colorimetry, overlays the fixed image weights.
QOpenGLShaderProgram* MovieViewRenderer::bindProgram(const MovieScene& scene, Layer layer, const ColorFilters::LumaWeights& luma)
{
    const bool filtered = !scene.filters.isNeutral();
    QOpenGLShaderProgram& program = mPrograms[programIndex(layer, filtered)];
    if (!program.bind())
        return nullptr;
    QMatrix4x4 projection;
    const float mirror = scene.transform == MovieScene::Transform::Mirror ? -1.0f : 1.0f;
    const float flip = scene.transform == MovieScene::Transform::Flip ? -1.0f : 1.0f;
    // Multiplied in ahead of the ortho matrix, the scale acts last on each vertex, in clip space.
    // The scene is thus mirrored about the centre of the view and not about its left or top edge.
    projection.scale(mirror, flip);
    // Bottom is the view's height and top is 0, which puts the origin at the top left as in
    // MovieScene.
    projection.ortho(0, static_cast<float>(scene.viewSize.width()), static_cast<float>(scene.viewSize.height()), 0, -1, 1);
    program.setUniformValue("projection", projection);
    // A variant that lacks one of these samplers reports location -1 for it, and setting that does
    // nothing, so no case per layer is needed. The numbers are the texture units that drawPicture
    // and draw bind to.
    program.setUniformValue("planeY", 0);
    program.setUniformValue("planeU", 1);
    program.setUniformValue("planeV", 2);
    program.setUniformValue("imageTexture", 3);
    if (filtered) {
        const ColorFilters& filters = scene.filters;
        program.setUniformValue("brightness", static_cast<GLfloat>(filters.brightness()));
        program.setUniformValue("contrast", static_cast<GLfloat>(filters.contrast()));
        program.setUniformValue("saturation", static_cast<GLfloat>(filters.saturation()));
        program.setUniformValue("hue", static_cast<GLfloat>(filters.hue()));
        program.setUniformValue("lumaWeights", QVector3D(luma[0], luma[1], luma[2]));
    }
    return &program;
}

// Corners in clockwise order from the top left: each shows the texture corner a quarter
// turn back per turn.
void MovieViewRenderer::drawQuad(QOpenGLShaderProgram& program, const QRectF& rect, int quarterTurns)
{
    const GLfloat left = static_cast<GLfloat>(rect.left());
    const GLfloat right = static_cast<GLfloat>(rect.right());
    const GLfloat top = static_cast<GLfloat>(rect.top());
    const GLfloat bottom = static_cast<GLfloat>(rect.bottom());
    const GLfloat positions[] = {left, top, right, top, left, bottom, right, bottom};
    constexpr GLfloat clockwise[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    constexpr int stripCorner[4] = {0, 1, 3, 2};   // the strip's vertices as clockwise corners
    GLfloat texCoords[8];
    for (int vertex = 0; vertex < 4; ++vertex) {
        // With one quarter turn, the top left vertex gets (0 - 1) % 4 = -1, then 3, the texture's
        // bottom left corner: the picture appears turned clockwise. Adding 4 is needed because the
        // remainder of a negative number is negative in C++.
        const int source = ((stripCorner[vertex] - quarterTurns) % 4 + 4) % 4;
        texCoords[vertex * 2] = clockwise[source][0];
        texCoords[vertex * 2 + 1] = clockwise[source][1];
    }
    program.enableAttributeArray("position");
    program.enableAttributeArray("texCoord");
    // Both arrays live on the stack and are read by glDrawArrays, so the draw has to happen before
    // this function returns. Disabling the attributes afterwards keeps later draws from reading
    // through the old pointers.
    program.setAttributeArray("position", positions, 2);
    program.setAttributeArray("texCoord", texCoords, 2);
    mGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    program.disableAttributeArray("position");
    program.disableAttributeArray("texCoord");
    program.release();
}

void MovieViewRenderer::drawPicture(const MovieScene& scene)
{
    const MImage* picture = uploadable(*scene.picture, scene.pictureSerial);
    if (!picture)
        return;
    const PlaneLayout layout = planeLayout(picture->pixelFormat());
    if (scene.pictureSerial != mUploadedSerial) {
        uploadPicture(*picture, layout);
        mUploadedSerial = scene.pictureSerial;
    }
    // Taken from the uploaded picture and not from scene.picture, as a converted copy may have
    // another matrix and range.
    const Colorimetry colorimetry = Colorimetry::of(*picture);
    QOpenGLShaderProgram* program = bindProgram(scene, layout.planes == 2 ? Layer::SemiPlanar : Layer::Planar, colorimetry.lumaWeights());
    if (!program)
        return;
    const YuvMatrix yuv = YuvMatrix::forColorimetry(colorimetry);
    // The shader takes column-major matrices; QMatrix3x3 reads row-major values.
    program->setUniformValue("yuvMatrix", QMatrix3x3(yuv.matrix.data()));
    program->setUniformValue("yuvOffset", QVector3D(yuv.offset[0], yuv.offset[1], yuv.offset[2]));
    program->setUniformValue("sampleScale", static_cast<GLfloat>(layout.sampleScale));
    // uploadPicture binds every plane on the one active unit, and a repaint does not call it at
    // all, so each plane is put on its own unit here.
    for (int plane = 0; plane < layout.planes; ++plane) {
        mGL.glActiveTexture(GL_TEXTURE0 + plane);
        mGL.glBindTexture(GL_TEXTURE_2D, mPlanes[plane]);
    }
    mGL.glActiveTexture(GL_TEXTURE0);
    // Rotation comes from the scene's picture, since uploadable gives its copy only pixels and a
    // colour description.
    drawQuad(*program, scene.pictureRect, scene.picture->rotation());
}

void MovieViewRenderer::draw(const MovieScene& scene)
{
    // The background is black seen through the filters, like every other layer.
    const std::array<float, 3> background = scene.filters.apply({0, 0, 0});
    mGL.glClearColor(background[0], background[1], background[2], 1);
    mGL.glClear(GL_COLOR_BUFFER_BIT);
    mGL.glDisable(GL_DEPTH_TEST);
    // The picture is opaque and replaces the background, and the context may come with blending on
    // from other drawing.
    mGL.glDisable(GL_BLEND);
    if (scene.picture && scene.picture->isValid())
        drawPicture(scene);

    mGL.glEnable(GL_BLEND);
    // Overlay colours are already multiplied by their alpha, hence GL_ONE: half-transparent white,
    // stored as 0.5, over a grey of 0.2 gives 0.5 + 0.2 * 0.5 = 0.6.
    mGL.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Must match the unit bindProgram names for imageTexture; overlayTexture binds to whichever
    // unit is active.
    mGL.glActiveTexture(GL_TEXTURE3);
    for (const MovieScene::Overlay& overlay : scene.overlays) {
        // An empty layer is skipped, but its texture stays in mTextures until release, ready for
        // when the layer returns.
        if (overlay.image.isNull())
            continue;
        overlayTexture(overlay.key, overlay.image);
        if (QOpenGLShaderProgram* program = bindProgram(scene, Layer::Image, ColorFilters::kImageLuma))
            drawQuad(*program, overlay.rect);
    }
    // Leaves unit 0 active, so the next picture upload does not bind its planes on the overlay
    // unit.
    mGL.glActiveTexture(GL_TEXTURE0);
    mGL.glDisable(GL_BLEND);
}
