#include "movie/HeaderStreamInfo.h"

#include "movie/H264SequenceHeader.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The most of a first picture read for its sequence header, which comes first in it.
constexpr int kSequenceHeaderSearch = 64 * 1024;

// Sound codecs whose AVI header entry is the whole truth. Compressed sound is left to the
// analysis: its parser may find another layer or rate than the header names (MP2 as MP3).
bool headerNamesSoundCodec(AVCodecID id)
{
    switch (id) {
    case AV_CODEC_ID_PCM_S16LE:
    case AV_CODEC_ID_PCM_U8:
    case AV_CODEC_ID_PCM_ALAW:
    case AV_CODEC_ID_PCM_MULAW:
    case AV_CODEC_ID_ADPCM_IMA_WAV:
    case AV_CODEC_ID_ADPCM_MS:
        return true;
    default:
        return false;
    }
}

bool validRate(AVRational rate)
{
    return rate.num > 0 && rate.den > 0;
}

// The sequence header at the start of the stream's first picture, read through the index
// and the reading position put back.
std::optional<H264SequenceHeader> firstSequenceHeader(AVFormatContext& context, const AVStream& stream)
{
    const AVIndexEntry* first = avformat_index_get_entry(const_cast<AVStream*>(&stream), 0);
    if (!first || !context.pb || first->size <= 0)
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min(first->size, kSequenceHeaderSearch)));
    const int64_t position = avio_tell(context.pb);
    // The index entry points at the chunk's header: four bytes of name, four of size.
    int read = -1;
    if (avio_seek(context.pb, first->pos + 8, SEEK_SET) >= 0)
        read = avio_read(context.pb, bytes.data(), static_cast<int>(bytes.size()));
    if (avio_seek(context.pb, position, SEEK_SET) < 0 || read <= 0)
        return std::nullopt;
    return H264SequenceHeader::findInAnnexB(bytes.data(), static_cast<size_t>(read));
}

// The analysis learns the shape of the samples from the decoder; an H.264 sequence header
// states it, and confirms the header's picture size.
std::optional<AVRational> sampleShapeFromHeader(AVFormatContext& context, const AVStream& stream)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    if (parameters.codec_id != AV_CODEC_ID_H264 || parameters.width <= 0 || parameters.height <= 0
        || !validRate(stream.avg_frame_rate) || stream.start_time == AV_NOPTS_VALUE || stream.duration == AV_NOPTS_VALUE
        || stream.duration <= 0)
        return std::nullopt;
    const std::optional<H264SequenceHeader> sequence = firstSequenceHeader(context, stream);
    if (!sequence || sequence->croppedLeft || sequence->width != parameters.width || sequence->height != parameters.height)
        return std::nullopt;
    return AVRational{sequence->sampleAspectNum, sequence->sampleAspectDen};
}

bool headerDescribes(const AVStream& stream)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    switch (parameters.codec_type) {
    case AVMEDIA_TYPE_DATA:
    case AVMEDIA_TYPE_VIDEO:
        return true;
    case AVMEDIA_TYPE_AUDIO:
        return headerNamesSoundCodec(parameters.codec_id) && parameters.sample_rate > 0 && parameters.ch_layout.nb_channels > 0;
    default:
        return false;
    }
}

// As the analysis sets them: the span of the streams that know theirs, and the bit rate the
// file's size gives over it.
void setTimingsFromStreams(AVFormatContext& context)
{
    int64_t start = INT64_MAX;
    int64_t end = INT64_MIN;
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVStream& stream = *context.streams[i];
        if (stream.start_time == AV_NOPTS_VALUE)
            continue;
        const int64_t first = av_rescale_q(stream.start_time, stream.time_base, AV_TIME_BASE_Q);
        start = std::min(start, first);
        if (stream.duration != AV_NOPTS_VALUE)
            end = std::max(end, first + av_rescale_q(stream.duration, stream.time_base, AV_TIME_BASE_Q));
    }
    if (start == INT64_MAX || end <= start)
        return;
    context.start_time = start;
    context.duration = end - start;
    const int64_t size = context.pb ? avio_size(context.pb) : 0;
    if (size > 0)
        context.bit_rate = static_cast<int64_t>(static_cast<double>(size) * 8.0 * AV_TIME_BASE / static_cast<double>(context.duration));
}

} // namespace

bool takeStreamInfoFromHeader(AVFormatContext& context)
{
    if (std::strcmp(context.iformat->name, "avi") != 0)
        return false;
    std::vector<std::pair<AVStream*, AVRational>> videos;
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        AVStream* stream = context.streams[i];
        if (!headerDescribes(*stream))
            return false;
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;
        const std::optional<AVRational> shape = sampleShapeFromHeader(context, *stream);
        if (!shape)
            return false;
        videos.emplace_back(stream, *shape);
    }
    if (videos.empty())
        return false;
    for (auto [video, shape] : videos) {
        video->codecpar->sample_aspect_ratio = shape;
        if (!validRate(video->r_frame_rate))
            video->r_frame_rate = video->avg_frame_rate;
    }
    setTimingsFromStreams(context);
    return true;
}
