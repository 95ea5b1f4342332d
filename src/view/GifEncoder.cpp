/*
 * Encodes one picture as GIF bytes in memory. encode() makes a palette frame, opens the encoder
 * and then the writer, which copies the encoder's parameters and writes the header; the packets
 * and the trailer follow in that order, and only then are the bytes taken out. The helpers return
 * null or false with the reason in error, and the smart pointers free whatever was built up to
 * that point.
 */
#include "view/GifEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

#include <cstring>
#include <memory>

namespace {
// FFmpeg's free functions take the address of a pointer and null it; here that is the deleter's
// own copy, which is enough because unique_ptr is finished with it.
struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
// The output context and the memory stream it writes into.
struct OutputFree {
    void operator()(AVFormatContext* context) const
    {
        // pb is null before the memory stream is opened and after encode() has taken the bytes;
        // otherwise closing it hands over a buffer that must be freed with av_free().
        if (context->pb) {
            uint8_t* bytes = nullptr;
            avio_close_dyn_buf(context->pb, &bytes);
            av_free(bytes);
        }
        avformat_free_context(context);
    }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using OutputPtr = std::unique_ptr<AVFormatContext, OutputFree>;

QString ffmpegError(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(text));
}

// An 8-bit palette frame of the image; every palette entry opaque, so no index reads as
// transparent.
FramePtr paletteFrame(const QImage& image, QString& error)
{
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    FramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_PAL8;
    frame->width = indexed.width();
    frame->height = indexed.height();
    frame->pts = 0;
    if (const int code = av_frame_get_buffer(frame.get(), 0); code < 0) {
        error = ffmpegError("GIF frame", code);
        return nullptr;
    }
    // Rows are copied one at a time because the frame's linesize may be wider than the picture.
    for (int y = 0; y < indexed.height(); ++y)
        std::memcpy(frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0], indexed.constScanLine(y), indexed.width());
    auto* palette = reinterpret_cast<uint32_t*>(frame->data[1]);
    const QList<QRgb> colors = indexed.colorTable();
    // All 256 entries are filled, as the frame carries a full palette: with a table of 2 colours,
    // entries 2 to 255 become opaque black.
    for (int index = 0; index < 256; ++index)
        palette[index] = 0xff000000u | (index < colors.size() ? colors[index] : 0u);
    return frame;
}

CodecContextPtr openEncoder(const QImage& image, QString& error)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    if (!codec) {
        error = QStringLiteral("this FFmpeg has no GIF encoder");
        return nullptr;
    }
    CodecContextPtr context(avcodec_alloc_context3(codec));
    context->width = image.width();
    context->height = image.height();
    context->pix_fmt = AV_PIX_FMT_PAL8;
    context->time_base = {1, 25};
    if (const int code = avcodec_open2(context.get(), codec, nullptr); code < 0) {
        error = ffmpegError("GIF encoder", code);
        return nullptr;
    }
    return context;
}

OutputPtr openOutput(const AVCodecContext& encoder, QString& error)
{
    AVFormatContext* raw = nullptr;
    if (const int code = avformat_alloc_output_context2(&raw, nullptr, "gif", nullptr); code < 0) {
        error = ffmpegError("GIF writer", code);
        return nullptr;
    }
    // Owned from here on, so that the failures below free the context and any open memory stream.
    OutputPtr output(raw);
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, &encoder) < 0
        || avio_open_dyn_buf(&output->pb) < 0) {
        error = QStringLiteral("GIF writer: out of memory");
        return nullptr;
    }
    stream->time_base = encoder.time_base;
    // A still picture: no looping extension.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "loop", "-1", 0);
    const int code = avformat_write_header(output.get(), &options);
    // The header call leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (code < 0) {
        error = ffmpegError("GIF header", code);
        return nullptr;
    }
    return output;
}

// Sends the frame and the end of the stream, and writes every packet that comes out.
bool writePackets(AVCodecContext& encoder, AVFormatContext& output, AVFrame& frame, QString& error)
{
    PacketPtr packet(av_packet_alloc());
    // The null frame tells the encoder that no more input comes, which makes it give out the
    // packets it still holds.
    for (AVFrame* input : {&frame, static_cast<AVFrame*>(nullptr)}) {
        if (const int code = avcodec_send_frame(&encoder, input); code < 0) {
            error = ffmpegError("GIF encoding", code);
            return false;
        }
        int code = 0;
        while ((code = avcodec_receive_packet(&encoder, packet.get())) >= 0) {
            // Writing the header may have changed the stream's time base, so the timestamps are
            // converted from the encoder's.
            av_packet_rescale_ts(packet.get(), encoder.time_base, output.streams[0]->time_base);
            packet->stream_index = 0;
            if (const int written = av_write_frame(&output, packet.get()); written < 0) {
                error = ffmpegError("GIF writing", written);
                return false;
            }
            av_packet_unref(packet.get());
        }
        // EAGAIN is the usual end after the picture and EOF after the null frame; other codes are
        // failures.
        if (code != AVERROR(EAGAIN) && code != AVERROR_EOF) {
            error = ffmpegError("GIF encoding", code);
            return false;
        }
    }
    return true;
}
} // namespace

QByteArray GifEncoder::encode(const QImage& image, QString& error)
{
    if (image.isNull() || image.width() > 0xffff || image.height() > 0xffff) {
        error = QStringLiteral("a GIF picture is between 1 and 65535 pixels wide and high");
        return {};
    }
    const FramePtr frame = paletteFrame(image, error);
    if (!frame)
        return {};
    const CodecContextPtr encoder = openEncoder(image, error);
    if (!encoder)
        return {};
    const OutputPtr output = openOutput(*encoder, error);
    if (!output || !writePackets(*encoder, *output, *frame, error))
        return {};
    if (const int code = av_write_trailer(output.get()); code < 0) {
        error = ffmpegError("GIF trailer", code);
        return {};
    }
    uint8_t* bytes = nullptr;
    const int size = avio_close_dyn_buf(output->pb, &bytes);
    // Closing freed the stream, so the pointer is cleared to keep OutputFree from closing it a
    // second time.
    output->pb = nullptr;
    QByteArray data(reinterpret_cast<const char*>(bytes), size);
    av_free(bytes);
    return data;
}
