/*
 * Opens a movie with libavformat and turns its video and audio streams into MTrack descriptors
 * gathered in a MovieInfo. getMovieInfo() checks the path, opens the container, has the streams
 * analysed and then walks them once, calling videoTrackWithAVStream() or audioTrackWithAVStream()
 * by stream type. The result is built in a local and moved out at the very end, so a failed probe
 * leaves the caller's info as it was. The tracks' engine objects are made from AVStream pointers
 * owned by the format context, which is why the context travels in the same MovieInfo.
 */
#include "movie/DisplayRotation.h"
#include "movie/FFAudioTrack.h"
#include "movie/FFVideoTrack.h"
#include "movie/HeaderStreamInfo.h"
#include "movie/MMovie.h"
#include "movie/MovieLog.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Takes the bytes from the lowest up, the order in which FFmpeg packs a tag: 0x34363248 gives
// "H264". A single unprintable byte, as in tag 0, makes the whole text empty instead of partial.
std::string fourCCText(uint32_t tag)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = static_cast<unsigned char>((tag >> (8 * i)) & 0xff);
        if (!std::isprint(c))
            return {};
        text.push_back(static_cast<char>(c));
    }
    return text;
}

// Whole seconds of a container time in microseconds, truncated; 0 when unknown.
float wholeSeconds(int64_t microseconds)
{
    // The marker is the lowest 64-bit value; divided like a real time it would come out as a huge
    // negative number of seconds.
    if (microseconds == AV_NOPTS_VALUE)
        return 0;
    // The division is done on integers, so the fraction is gone before the conversion: 5999999
    // gives 5.
    return static_cast<float>(microseconds / AV_TIME_BASE);
}

std::string channelText(int channels)
{
    switch (channels) {
    case 1: return "Mono";
    case 2: return "Stereo";
    case 6: return "5.1 Ch.";
    default: return std::to_string(channels);
    }
}

// Text beyond 255 characters is cut. The values go through C varargs, so strings must be passed as
// c_str().
std::string format(const char* pattern, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

} // namespace

std::unique_ptr<MTrack> MMovie::videoTrackWithAVStream(AVStream* stream, int streamIndex)
{
    const AVCodecParameters* parameters = stream->codecpar;
    // The demuxer does not report the coded size; the picture size stands in for it.
    const int codedWidth = parameters->width;
    const int codedHeight = parameters->height;
    const int height = parameters->height;
    const std::string fourCC = fourCCText(parameters->codec_tag);
    const CodecId codecId = videoCodecIdFromFFmpegCodecId(parameters->codec_id, fourCC);

    int displayWidth = parameters->width;
    const AVRational aspect = parameters->sample_aspect_ratio;
    if (aspect.num > 0 && aspect.den > 0) {
        // Stretches the width by the pixel aspect and keeps the height: 720 x 576 with 16:15
        // pixels is shown 768 wide. The product is taken in 64 bits so that a large aspect
        // numerator does not overflow an int.
        displayWidth = static_cast<int>(static_cast<int64_t>(parameters->width) * aspect.num / aspect.den);
        // An aspect that would make the picture narrower than high is ignored: 720 x 576 with 1:2
        // pixels gives 360, so the width goes back to 720.
        if (height > displayWidth)
            displayWidth = codedWidth;
    }
    // DV at this size that still has its coded width here gets 640, which makes 640 x 480, a 4:3
    // picture.
    if (codedWidth == 720 && codedHeight == 480 && displayWidth == 720 && height == 480 && codecId == kCodecIdDV)
        displayWidth = 640;

    float fps = 0;
    // The stream's own frame rate comes first; the inverted time base is the fallback, so 1/25
    // gives 25. With neither, fps stays 0, which getMovieInfo() takes as no rate.
    if (stream->r_frame_rate.num != 0 && stream->r_frame_rate.den != 0)
        fps = static_cast<float>(av_q2d(stream->r_frame_rate));
    else if (stream->time_base.num != 0 && stream->time_base.den != 0)
        fps = static_cast<float>(av_q2d(av_inv_q(stream->time_base)));

    const std::string description = codecDescription(codecId);
    // The second size is added only when it differs, as in "720 x 576 (768 x 576)". Both are sizes
    // before rotation.
    const std::string summary = (displayWidth == codedWidth && height == codedHeight)
        ? format("%s, %d x %d", description.c_str(), displayWidth, height)
        : format("%s, %d x %d (%d x %d)", description.c_str(), codedWidth, codedHeight, displayWidth, height);

    // A picture shown a quarter turn round is as high as it is wide.
    const int rotation = displayRotationQuarterTurns(*stream);
    // Only the display size is turned: 1920 x 1080 with one quarter turn becomes 1080 x 1920,
    // while the encoded size and the summary keep the stored orientation.
    MSize displaySize{static_cast<double>(displayWidth), static_cast<double>(height)};
    if (rotation % 2 == 1)
        std::swap(displaySize.width, displaySize.height);

    auto track = std::make_unique<MTrack>(std::make_shared<FFVideoTrack>(stream, streamIndex));
    track->setSummary(summary);
    track->setCodecId(codecId);
    track->setEncodedSize({static_cast<double>(codedWidth), static_cast<double>(codedHeight)});
    track->setDisplaySize(displaySize);
    track->setRotation(rotation);
    track->setFps(fps);
    return track;
}

std::unique_ptr<MTrack> MMovie::audioTrackWithAVStream(AVStream* stream, int streamIndex)
{
    const AVCodecParameters* parameters = stream->codecpar;
    const CodecId codecId = audioCodecIdFromFFmpegCodecId(parameters->codec_id);
    const int channels = parameters->ch_layout.nb_channels;
    const float sampleRate = static_cast<float>(parameters->sample_rate);

    auto track = std::make_unique<MTrack>(std::make_shared<FFAudioTrack>(stream, streamIndex));
    // Without a channel count the summary stays empty. The rate is given in kHz, so 48000 reads
    // "48.000 kHz".
    if (channels > 0)
        track->setSummary(format("%s, %s, %.03f kHz", codecDescription(codecId).c_str(), channelText(channels).c_str(), sampleRate / 1000));
    track->setCodecId(codecId);
    track->setAudioChannels(channels);
    track->setAudioSampleRate(sampleRate);
    return track;
}

bool MMovie::getMovieInfo(MovieInfo& info, const std::string& path, Error& error)
{
    movieLog("99-2. get MovieInfo..");
    movieLog("URL: %s", path.c_str());
    if (!checkMovieURL(path, error))
        return false;

    AVFormatContext* opened = nullptr;
    // On failure libavformat leaves no context behind, so this return has nothing to close.
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) {
        error = Error{kMMovieErrorDomain, kMMovieErrorCannotOpen, {}};
        return false;
    }
    logOpenStep("container opened");
    // From here the smart pointer holds the context, and the early returns below need no cleanup
    // of their own.
    FormatContextPtr context(opened);
    // Subtitles are read by the subtitle library. Here their packets would only be restored:
    // a Matroska track of frames that inflate beyond what libavformat takes stops its reading
    // of every stream at the first such frame.
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE)
            context->streams[i]->discard = AVDISCARD_ALL;
    // An AVI header states each stream's frame rate: counting frames to estimate it would
    // read and decode half a second of every stream before the first picture.
    if (std::strcmp(context->iformat->name, "avi") == 0)
        context->fps_probe_size = 0;
    // The analysis decodes a picture of every camera only for its pixel format, which each
    // decoded picture carries anyway.
    if (!takeStreamInfoFromHeader(*context) && avformat_find_stream_info(context.get(), nullptr) < 0) {
        error = Error{kMMovieErrorDomain, kMMovieErrorNoStreamInfo, {}};
        return false;
    }
    logOpenStep("streams analysed");

    MovieInfo result;
    movieLog("Header CNT: %u..", context->nb_streams);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        AVStream* stream = context->streams[i];
        const int libraryId = static_cast<int>(stream->codecpar->codec_id);
        switch (stream->codecpar->codec_type) {
        case AVMEDIA_TYPE_VIDEO: {
            movieLog("VIDEO..Codec ID: %d", libraryId);
            // The index is the stream's position in the container, not in videoTracks; packets
            // carry the same number.
            result.videoTracks.push_back(videoTrackWithAVStream(stream, static_cast<int>(i)));
            const float fps = result.videoTracks.back()->fps();
            // Later tracks do not replace a rate once found, and a first track without one leaves
            // the choice to the next.
            if (result.fps == 0 && fps > 0)
                result.fps = fps;
            break;
        }
        case AVMEDIA_TYPE_AUDIO:
            movieLog("AUDIO..Codec ID: %d", libraryId);
            result.audioTracks.push_back(audioTrackWithAVStream(stream, static_cast<int>(i)));
            result.hasAC3Codec |= result.audioTracks.back()->codecId() == kCodecIdAC3;
            result.hasDTSCodec |= result.audioTracks.back()->codecId() == kCodecIdDTS;
            break;
        case AVMEDIA_TYPE_DATA: movieLog("DATA.."); break;
        case AVMEDIA_TYPE_SUBTITLE: movieLog("SUBTITLE..Codec ID: %d", libraryId); break;
        case AVMEDIA_TYPE_ATTACHMENT: movieLog("ATTACHMENT.."); break;
        default: break;
        }
    }
    movieLog("99-2-0. get MovieInfo..Complete");
    // A file with sound alone is refused here, although its audio tracks were built.
    if (result.videoTracks.empty()) {
        error = Error{kMMovieErrorDomain, kMMovieErrorNoVideo, {}};
        return false;
    }
    setNamesForTracks(result.videoTracks, "Video Track");
    setNamesForTracks(result.audioTracks, "Sound Track");
    result.startTime = wholeSeconds(context->start_time);
    result.duration = wholeSeconds(context->duration);
    // A context may have no byte stream, and avio_size() returns a negative code when the size
    // cannot be told; both end as 0.
    const int64_t size = context->pb ? avio_size(context->pb) : 0;
    result.fileSize = size > 0 ? size : 0;
    result.bitRate = static_cast<int32_t>(context->bit_rate);
    // Moved last, because the times, size and bit rate above are read through it.
    result.formatContext = std::move(context);
    info = std::move(result);
    return true;
}
