/*
 * Inspects a media file through libavformat and checks the result against the layouts the channel
 * split expects. probe opens the file, records the kind of each stream, works out the duration and
 * counts packets, from the index if it can and otherwise by reading the file through. The two
 * predicates work only on the collected numbers, so they need no open file.
 */
#include "dashcam/MediaStreams.h"

#include "dashcam/DivisionLog.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <memory>

namespace {
struct InputCloser {
    // avformat_close_input wants the address of a pointer, which it sets to null; the by-value
    // parameter provides one.
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using InputPtr = std::unique_ptr<AVFormatContext, InputCloser>;

struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

MediaStreams::Kind kindOf(const AVStream* stream)
{
    switch (stream->codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        return MediaStreams::Kind::Video;
    case AVMEDIA_TYPE_AUDIO:
        return MediaStreams::Kind::Audio;
    default:
        return MediaStreams::Kind::Other;
    }
}

// The container's duration is only estimated when stream information is read, which costs
// decoding; the streams' own lengths are in the header.
int64_t durationOf(const AVFormatContext* context)
{
    // This duration is already in AV_TIME_BASE units, that is microseconds.
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        return context->duration;
    int64_t longest = 0;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        // Each stream counts in its own time base: 1800 ticks of 1/30 s become 60000000 µs. The
        // longest stream decides.
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            longest = std::max(longest, av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q));
    }
    return longest;
}

// One stream without index entries fails the whole count, possibly after earlier streams were
// filled in.
bool countFromIndex(AVFormatContext* context, std::vector<MediaStreams::Stream>& streams)
{
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        streams[i].packets = avformat_index_get_entries_count(context->streams[i]);
        if (streams[i].packets == 0)
            return false;
    }
    return true;
}

bool countByReading(AVFormatContext* context, std::vector<MediaStreams::Stream>& streams, QString* error)
{
    // Clears what an abandoned countFromIndex may have left, since the loop below adds to these
    // counts.
    for (MediaStreams::Stream& stream : streams)
        stream.packets = 0;
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    int status = 0;
    while ((status = av_read_frame(context, packet.get())) >= 0) {
        // The list was sized when the file was opened; packets of a stream outside it are not
        // counted.
        if (packet->stream_index >= 0 && static_cast<size_t>(packet->stream_index) < streams.size())
            ++streams[packet->stream_index].packets;
        // The packet is reused, so its data must be released before the next read or it would
        // leak.
        av_packet_unref(packet.get());
    }
    // End of file is the normal way out of the loop; on another status the counts are incomplete
    // and the probe fails.
    if (status != AVERROR_EOF) {
        *error = errorText(status);
        return false;
    }
    return true;
}
} // namespace

std::optional<MediaStreams> MediaStreams::probe(const QString& path, QString* error, Counting counting)
{
    AVFormatContext* opened = nullptr;
    // The explicit protocol keeps a colon in the path from being taken for a protocol prefix.
    const QByteArray url = QByteArrayLiteral("file:") + path.toUtf8();
    if (const int status = avformat_open_input(&opened, url.constData(), nullptr, nullptr); status < 0) {
        *error = errorText(status);
        return std::nullopt;
    }
    // Ownership starts only after a successful open; a failed one leaves no context to close. From
    // here each return closes the file.
    InputPtr context(opened);
    MediaStreams result;
    for (unsigned i = 0; i < context->nb_streams; ++i)
        result.streams.push_back({ kindOf(context->streams[i]), 0 });
    result.durationUs = durationOf(context.get());
    // False both when reading was asked for and when the index falls short, so either case goes on
    // to countByReading.
    const bool indexed = counting == Counting::FromIndex && countFromIndex(context.get(), result.streams);
    if (!indexed && !countByReading(context.get(), result.streams, error))
        return std::nullopt;
    for (const Stream& stream : result.streams)
        qCDebug(lcDivision, "%s: %lld packets (%s)", qPrintable(path), static_cast<long long>(stream.packets), indexed ? "index" : "read");
    return result;
}

int MediaStreams::count(Kind kind) const
{
    return static_cast<int>(std::count_if(streams.begin(), streams.end(), [kind](const Stream& s) { return s.kind == kind; }));
}

bool MediaStreams::isTwoCameraRecording() const
{
    return streams.size() >= 3 && streams[0].kind == Kind::Video && streams[1].kind == Kind::Video
        && streams[2].kind == Kind::Audio;
}

bool MediaStreams::isCameraCopyOf(const MediaStreams& input, int video) const
{
    if (!input.isTwoCameraRecording() || streams.size() != 2 || count(Kind::Video) != 1 || count(Kind::Audio) != 1)
        return false;
    // The checks above leave exactly one video and one audio stream, in either order.
    const Stream& outVideo = streams[0].kind == Kind::Video ? streams[0] : streams[1];
    // `video` indexes the input's streams directly and must be 0 or 1 to name one of its cameras.
    return outVideo.packets == input.streams[video].packets;
}
