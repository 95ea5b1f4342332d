/*
 * Converts decoded frames through one swresample context, which is built for the first frame and
 * rebuilt when the input format or the output rate changes. convert() has configure() check the
 * context, makes room for the largest possible result and then trims to what came out. The context
 * can hold samples back between calls, hence the reported delay and reset().
 */
#include "movie/AudioConverter.h"

#include "movie/AudioOutput.h"

#include <algorithm>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

AudioConverter::~AudioConverter()
{
    swr_free(&_context);
}

void AudioConverter::reset()
{
    // Initialising again drops the buffered samples but keeps the settings.
    if (_context)
        swr_init(_context);
}

bool AudioConverter::configure(const AVFrame& frame, int outputRate)
{
    // The mask is valid only for native-order layouts. Others count as 0 and get the default
    // layout for their channel count.
    const uint64_t mask = frame.ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame.ch_layout.u.mask : 0;
    if (_context && frame.format == _inputFormat && frame.sample_rate == _inputRate && frame.ch_layout.nb_channels == _inputChannels
        && mask == _inputMask && outputRate == _outputRate)
        return true;
    swr_free(&_context);
    AVChannelLayout input{};
    if (mask != 0)
        av_channel_layout_copy(&input, &frame.ch_layout);
    else
        av_channel_layout_default(&input, frame.ch_layout.nb_channels);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const int result = swr_alloc_set_opts2(&_context, &stereo, AV_SAMPLE_FMT_S16, outputRate, &input,
        static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    if (result < 0 || swr_init(_context) < 0) {
        // The null context makes the next call try again instead of matching the old settings.
        swr_free(&_context);
        return false;
    }
    _inputFormat = frame.format;
    _inputRate = frame.sample_rate;
    _inputChannels = frame.ch_layout.nb_channels;
    _inputMask = mask;
    _outputRate = outputRate;
    return true;
}

bool AudioConverter::convert(const AVFrame& frame, int outputRate, std::vector<int16_t>& out, double& delay)
{
    if (frame.nb_samples <= 0 || frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0 || outputRate <= 0)
        return false;
    if (!configure(frame, outputRate))
        return false;
    // Asked before converting, or this frame's own samples could be counted too. 480 samples held
    // at 48000 Hz give 0.01 s.
    delay = static_cast<double>(swr_get_delay(_context, outputRate)) / outputRate;
    const int room = swr_get_out_samples(_context, frame.nb_samples);
    if (room < 0)
        return false;
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(room) * AudioOutput::kChannels);
    uint8_t* destination = reinterpret_cast<uint8_t*>(out.data() + start);
    const int converted = swr_convert(_context, &destination, room, const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    // A failed conversion counts as 0 frames, which restores the original length of out.
    out.resize(start + static_cast<size_t>(std::max(converted, 0)) * AudioOutput::kChannels);
    return converted >= 0;
}
