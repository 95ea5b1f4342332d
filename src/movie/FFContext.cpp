/*
 * Holds the decoder of one demuxer stream and converts between the stream's time stamps and
 * seconds from its start. The stream is only borrowed, while the codec context is owned here and
 * freed by the destructor at the latest. A failed open frees it at once, so a non-null context
 * means an open decoder.
 */
#include "movie/FFContext.h"

#include "movie/MMovie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

#include <thread>

namespace {
constexpr AVRational kMicroseconds{1, 1000000};
}

FFContext::FFContext(AVStream* stream, int streamIndex)
    : _stream(stream), _streamIndex(streamIndex)
{
    if (stream && stream->start_time != AV_NOPTS_VALUE)
        _startTimestamp = stream->start_time;
}

FFContext::~FFContext()
{
    cleanupContext();
}

double FFContext::secondsFromTimestamp(int64_t timestamp) const
{
    // With a time base of 1/90000 and a start of 9000, stamp 99000 is 90000 ticks in, which gives
    // 1.0 s. Callers rule out AV_NOPTS_VALUE first.
    return static_cast<double>(av_rescale_q(timestamp - _startTimestamp, _stream->time_base, kMicroseconds)) / 1e6;
}

int64_t FFContext::timestampFromSeconds(double seconds) const
{
    return av_rescale_q(static_cast<int64_t>(seconds * 1e6), kMicroseconds, _stream->time_base) + _startTimestamp;
}

bool FFContext::initContext(int& errorCode, bool isVideo, bool useFastDecoding)
{
    const AVCodec* codec = avcodec_find_decoder(_stream->codecpar->codec_id);
    if (!codec) {
        errorCode = kFFmpegErrorNoDecoder;
        return false;
    }
    _codecContext = avcodec_alloc_context3(codec);
    if (!_codecContext || avcodec_parameters_to_context(_codecContext, _stream->codecpar) < 0) {
        errorCode = kFFmpegErrorDecoderOpen;
        cleanupContext();
        return false;
    }
    // The decoder needs the packets' time base to interpret their stamps; like the settings below,
    // it is set before the open.
    _codecContext->pkt_timebase = _stream->time_base;
    _codecContext->debug = 0;
    _codecContext->workaround_bugs = FF_BUG_AUTODETECT;
    _codecContext->lowres = 0;
    _codecContext->idct_algo = FF_IDCT_AUTO;
    _codecContext->skip_loop_filter = AVDISCARD_DEFAULT;
    _codecContext->skip_idct = AVDISCARD_DEFAULT;
    _codecContext->skip_frame = AVDISCARD_DEFAULT;
    _codecContext->err_recognition = AV_EF_CRCCHECK;
    _codecContext->error_concealment = FF_EC_GUESS_MVS | FF_EC_DEBLOCK;
    if (useFastDecoding)
        _codecContext->flags2 |= AV_CODEC_FLAG2_FAST;
    // hardware_concurrency() may return 0 when the count is unknown; the thread count then keeps
    // its default.
    if (isVideo && std::thread::hardware_concurrency() > 1)
        _codecContext->thread_count = 2;
    if (avcodec_open2(_codecContext, codec, nullptr) < 0) {
        errorCode = kFFmpegErrorDecoderOpen;
        cleanupContext();
        return false;
    }
    return true;
}

void FFContext::cleanupContext()
{
    // Also sets the pointer to null, so calling this again does nothing.
    avcodec_free_context(&_codecContext);
}
