/*
 * Ties the sound to the command thread and the picture clock. Packets that readFrame reads go to
 * the enabled audio track of their stream, while the sound's time comes from the clock the
 * pictures follow. If the main audio track fails to start, the movie plays on silently.
 */
#include "movie/CommandRequest.h"
#include "movie/CommandSlot.h"
#include "movie/FFAudioTrack.h"
#include "movie/FFVideoTrack.h"
#include "movie/MMovie_FFmpeg.h"
#include "movie/MovieLog.h"
#include "movie/PictureClock.h"
#include "movie/PlayLock.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {
constexpr std::chrono::milliseconds kAudioRoomPoll{10};
}

void MMovie_FFmpeg::startMainAudio()
{
    FFAudioTrack* audio = _mainAudioTrack;
    if (!audio || !audio->isEnabled())
        return;
    int errorCode = 0;
    if (audio->startAudio(errorCode))
        return;
    movieLog("audio track %d: error %d; the movie plays without sound", audio->streamIndex(), errorCode);
    _mainAudioTrack = nullptr;
}

void MMovie_FFmpeg::dispatchAudioPacket(const AVPacket* packet)
{
    for (const auto& audio : _audioEngineTracks) {
        if (audio->isEnabled() && audio->streamIndex() == packet->stream_index) {
            // readFrame unreferences the packet right after this returns, so a track that keeps it
            // needs its own reference.
            audio->putPacket(packet);
            return;
        }
    }
}

bool MMovie_FFmpeg::audioMayPlay() const
{
    // Origin 0 means no running clock: handOut sets it when asked without a display time. The gate
    // holds sound back after a seek until pictures may run.
    return !_quitRequested && _command == static_cast<int>(Command::Play) && _dispatchNextImage && !_playLock->isLocked()
        && !_commandSlot->hasRequest() && _clock->origin() != 0 && !_startGate.isHeld();
}

double MMovie_FFmpeg::audioClockTime(double hostTime) const
{
    return _clock->movieTime(hostTime);
}

double MMovie_FFmpeg::videoStartSeconds() const
{
    const FFVideoTrack* main = _mainVideoTrack;
    if (!main)
        return 0;
    // Ticks to seconds: 9000 in a 1/90000 time base gives 0.1.
    return main->startTimestamp() * av_q2d(main->stream()->time_base);
}

bool MMovie_FFmpeg::waitForAudioRoom() const
{
    if (_quitRequested || _commandSlot->hasRequest())
        return false;
    // A request arriving during this wait still returns true; the next call returns false.
    _commandSlot->waitForRequest(kAudioRoomPoll);
    return true;
}
