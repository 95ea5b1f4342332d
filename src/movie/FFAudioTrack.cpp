#include "movie/FFAudioTrack.h"

extern "C" {
#include <libavformat/avformat.h>
}

bool FFAudioTrack::initTrack(int& errorCode, bool passThrough)
{
    _passThrough = passThrough;
    _enabled = false;
    return initContext(errorCode, false, false);
}

bool FFAudioTrack::isAc3Dts() const
{
    const AVCodecID id = _stream->codecpar->codec_id;
    return id == AV_CODEC_ID_AC3 || id == AV_CODEC_ID_DTS;
}
