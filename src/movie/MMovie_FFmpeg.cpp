/*
 * Opens a movie on a probed file, connects its tracks to the engine and takes everything down
 * again. create() opens the decoders, starts the sound, then the command thread, and last the
 * indexer, which needs the main video track. Play, pause and seek calls only leave a request in
 * the command slot; the command thread carries it out. Tracks, indexer and demuxer callback all
 * point back to the movie, so cleanup() stops the threads before it releases what they use.
 */
#include "movie/MMovie_FFmpeg.h"

#include "movie/CommandSlot.h"
#include "movie/FFAudioTrack.h"
#include "movie/FFIndexer.h"
#include "movie/FFVideoTrack.h"
#include "movie/MovieLog.h"
#include "movie/PictureClock.h"
#include "movie/PlayLock.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Lets a blocked read or seek of the demuxer give up once the movie is being closed.
int interruptOnQuit(void* opaque)
{
    // FFmpeg polls this during blocking input and output; a nonzero answer aborts the operation.
    return static_cast<const MMovie_FFmpeg*>(opaque)->quitRequested() ? 1 : 0;
}

bool isNonFileURL(const std::string& path)
{
    return path.find("://") != std::string::npos && path.rfind("file://", 0) != 0;
}

// Closing waits for the worker threads; this long without them ending is worth a line.
constexpr auto kSlowCloseWarning = std::chrono::seconds(2);

} // namespace

std::unique_ptr<MMovie> MMovie_FFmpeg::create(const std::string& path, MovieInfo&& info, bool digitalAudioOut, Error& error,
    const FFDecodingOptions& options)
{
    // Moved before the first check, so the caller's record is used up on every return, failures
    // included.
    MovieInfo record = std::move(info);
    if (isNonFileURL(path)) {
        error = Error{kFFmpegErrorDomain, kFFmpegErrorNotFileURL, {}};
        return nullptr;
    }
    if (!checkMovieURL(path, error))
        return nullptr;
    if (!record.formatContext) {
        error = Error{kFFmpegErrorDomain, kFFmpegErrorNoDecoder, "no probed file"};
        return nullptr;
    }
    std::unique_ptr<MMovie_FFmpeg> movie(new MMovie_FFmpeg(path, record));
    // Stands for a failed packet allocation, and remains the reported code unless initAVCodec()
    // sets another.
    int errorCode = kFFmpegErrorFrameAlloc;
    movie->_readPacket = av_packet_alloc();
    if (!movie->_readPacket || !movie->initAVCodec(errorCode, digitalAudioOut, options)) {
        // Copes with a half-opened movie: no indexer, no command thread and a null packet are all
        // accepted. The destructor's second call then does nothing.
        movie->cleanup();
        error = Error{kFFmpegErrorDomain, errorCode, {}};
        return nullptr;
    }
    logOpenStep("decoders opened");
    movie->startMainAudio();
    logOpenStep("sound started");
    movie->initPlayback();
    // Setting the current code again looks redundant, but it computes the adjusted size, which is
    // still unset at this point.
    movie->setAspectRatio(movie->aspectRatio());
    if (options.backgroundIndexing)
        movie->startIndexer();
    return movie;
}

void MMovie_FFmpeg::startIndexer()
{
    const int streamIndex = _mainVideoTrack.load()->streamIndex();
    const bool needed = FFIndexer::needsIndexing(_formatContext.get(), streamIndex);
    movieLog("needsIndexing: %d", needed ? 1 : 0);
    if (!needed)
        return;
    // Both are set before the indexer exists, so a report it makes early is not overwritten. Until
    // it reports progress, the indexed duration reads 0.
    _indexedDuration = 0;
    _indexing = true;
    _indexer = FFIndexer::create(*this, _formatContext.get(), streamIndex, _frameReadMutex);
    if (!_indexer)
        _indexing = false;
}

// Without its index an AVI's duration is guessed from its bit rate (7.2 s for an 8 s file
// was seen), and seeks past the guess were taken for the end of the movie.
void MMovie_FFmpeg::indexerReachedPicture(double pictureTime)
{
    extendDuration(pictureTime, _mainVideoTrack.load()->frameDuration());
    // Reading and clearing the flag in one step gives a single notification for each growth seen.
    if (_durationGrew.exchange(false))
        post(MMovieNotification::IndexedDuration);
}

void MMovie_FFmpeg::indexerCaughtUp(bool caughtUp)
{
    // The exchange returns the old state, and only a change notifies. With _indexing true,
    // caughtUp true passes on to the notification; a second such call gets false back and returns.
    if (_indexing.exchange(!caughtUp) != caughtUp)
        return;
    post(MMovieNotification::IndexedDuration);
}

MMovie_FFmpeg::MMovie_FFmpeg(const std::string& path, MovieInfo& info)
    : MMovie(path, info)
    , _formatContext(std::move(info.formatContext))
    , _commandSlot(std::make_unique<CommandSlot>())
    , _playLock(std::make_unique<PlayLock>())
    , _clock(std::make_unique<PictureClock>())
{
    // Keeps a bare pointer to this movie, so the demuxer has to be closed before the movie goes.
    // The context is not null here, as create() has checked it.
    _formatContext->interrupt_callback = AVIOInterruptCB{interruptOnQuit, this};
}

MMovie_FFmpeg::~MMovie_FFmpeg()
{
    cleanup();
}

// Opens the decoders and picks the main tracks: the first video and the first audio track that
// open, with the others disabled. A video track that fails stays in the list, while a failing
// audio track is removed. The movie can do without sound but not without a video track.
bool MMovie_FFmpeg::initAVCodec(int& errorCode, bool digitalAudioOut, const FFDecodingOptions& options)
{
    const int capacity = FFDecodingOptions::clampedCapacity(options.videoQueueCapacity);
    for (const std::unique_ptr<MTrack>& track : _videoTracks) {
        auto video = std::dynamic_pointer_cast<FFVideoTrack>(track->sharedImpl());
        if (!video)
            continue;
        video->setMovie(this);
        if (video->initTrack(errorCode, capacity, options.useFastDecoding)) {
            _videoEngineTracks.push_back(video);
            if (!_mainVideoTrack)
                _mainVideoTrack = video.get();
        }
        video->setEnabled(video.get() == _mainVideoTrack);
        track->setMovie(this);
    }
    std::erase_if(_audioTracks, [&](const std::unique_ptr<MTrack>& track) {
        auto audio = std::dynamic_pointer_cast<FFAudioTrack>(track->sharedImpl());
        int audioError = 0;
        // Digital output is asked for only when the caller wants it and the track is AC3 or DTS.
        if (!audio || !audio->initTrack(audioError, digitalAudioOut && audio->isAc3Dts()))
            return true;
        audio->setMovie(this);
        _audioEngineTracks.push_back(audio);
        if (!_mainAudioTrack)
            _mainAudioTrack = audio.get();
        audio->setEnabled(audio.get() == _mainAudioTrack);
        audio->setSpeakerCount(2);
        track->setMovie(this);
        return false;
    });
    return _mainVideoTrack != nullptr;
}

void MMovie_FFmpeg::initPlayback()
{
    // Set before the thread is created; otherwise a cleanup() straight after could read false for
    // a thread that has yet to start.
    _running = true;
    _commandThread = std::thread([this] { playThreadFunc(); });
}

void MMovie_FFmpeg::cleanup()
{
    // The first caller does the work; later calls, such as the destructor's, return at once.
    if (_cleanedUp.exchange(true))
        return;
    // Raised before anything is woken or waited for: it makes the demuxer's blocked calls give up,
    // and a woken thread must find it set.
    _quitRequested = true;
    _commandSlot->cancel();
    // First: it reaches into the demuxer that the rest of the teardown closes.
    if (_indexer)
        _indexer->waitForFinish();
    _indexer.reset();
    wakeVideoTracks();
    // The order matters from here: the command thread ends before its tracks are cleaned up, the
    // tracks before the demuxer closes, and the base class drops the track list last.
    cleanupPlayback();
    cleanupAVCodec();
    av_packet_free(&_readPacket);
    _formatContext.reset();
    MMovie::cleanup();
}

void MMovie_FFmpeg::cleanupPlayback()
{
    // No thread was started when create() failed early, and then the tracks are not told to quit
    // here either.
    if (!_commandThread.joinable())
        return;
    const auto start = std::chrono::steady_clock::now();
    // This wait only decides whether the slow close is logged. The join below has no time limit.
    while (_running && std::chrono::steady_clock::now() - start < kSlowCloseWarning)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (_running)
        movieLog("close: the command thread is slow to end; waiting for its read to be interrupted");
    _commandThread.join();
    for (const auto& video : _videoEngineTracks)
        video->quit();
}

void MMovie_FFmpeg::cleanupAVCodec()
{
    {
        // The main tracks are bare pointers into the lists cleared below. Nulling them under the
        // lock means that code holding it finds either a live track or null.
        std::lock_guard guard(_trackMutex);
        _mainVideoTrack = nullptr;
        _mainAudioTrack = nullptr;
        _stillPicture.reset();
    }
    for (const auto& video : _videoEngineTracks)
        video->cleanupTrack();
    for (const auto& audio : _audioEngineTracks)
        audio->cleanupTrack();
    _videoEngineTracks.clear();
    _audioEngineTracks.clear();
}

void MMovie_FFmpeg::wakeVideoTracks()
{
    for (const auto& video : _videoEngineTracks)
        video->wake();
}

// Searches from the back: with tracks 0 and 1 of three enabled, track 1 becomes the main one. When
// none is enabled the previous main track stays, so disabling the last one does not leave the
// pointer null.
FFVideoTrack* MMovie_FFmpeg::pickMainVideoTrack()
{
    for (auto it = _videoEngineTracks.rbegin(); it != _videoEngineTracks.rend(); ++it) {
        if ((*it)->isEnabled()) {
            _mainVideoTrack = it->get();
            break;
        }
    }
    return _mainVideoTrack;
}

void MMovie_FFmpeg::trackEnabled(MTrack& track)
{
    if (!track.isEnabled() || _quitRequested)
        return;
    if (auto* audio = dynamic_cast<FFAudioTrack*>(track.impl())) {
        // Has to be read before startAudio(), which would make a fresh start look like a track
        // that was already running.
        const bool wasRunning = audio->isRunning();
        int errorCode = 0;
        if (!audio->startAudio(errorCode)) {
            movieLog("audio track %d: error %d", audio->streamIndex(), errorCode);
            return;
        }
        // Reading stands seconds ahead of the picture: read again for the sound in between.
        if (!wasRunning)
            _commandSlot->requestSeekAt(_currentTime, true);
        FFAudioTrack* none = nullptr;
        // Takes the main role only when it is vacant; an audio track that already has it keeps it.
        _mainAudioTrack.compare_exchange_strong(none, audio);
        return;
    }
    if (!dynamic_cast<FFVideoTrack*>(track.impl()))
        return;
    // The new track's packets start where reading stands, seconds ahead of the picture and
    // not at a key frame: read again from the key frame before the current picture.
    _commandSlot->requestSeekAt(_currentTime, true);
}

void MMovie_FFmpeg::trackDisabled(MTrack& track)
{
    if (_quitRequested)
        return;
    if (auto* audio = dynamic_cast<FFAudioTrack*>(track.impl())) {
        audio->stopAudio();
        // Stopping a secondary track leaves the main role alone. Otherwise the first enabled track
        // in list order takes over, or null when there is none.
        if (_mainAudioTrack != audio)
            return;
        FFAudioTrack* next = nullptr;
        for (const auto& candidate : _audioEngineTracks)
            if (candidate->isEnabled()) {
                next = candidate.get();
                break;
            }
        _mainAudioTrack = next;
        return;
    }
    if (track.impl() == _mainVideoTrack.load())
        pickMainVideoTrack();
}

void MMovie_FFmpeg::setVolume(float volume)
{
    for (const auto& audio : _audioEngineTracks)
        audio->setVolume(volume);
    MMovie::setVolume(volume);
}

void MMovie_FFmpeg::setMuted(bool muted)
{
    // The stored volume is not touched by muting, so unmuting can send it to the tracks again.
    for (const auto& audio : _audioEngineTracks)
        audio->setVolume(muted ? 0.0f : volume());
    MMovie::setMuted(muted);
}

float MMovie_FFmpeg::currentTime() const
{
    return static_cast<float>(_currentTime.load());
}

float MMovie_FFmpeg::rate() const
{
    // _rate keeps its value through a pause, so the command decides whether it counts.
    return _command == static_cast<int>(Command::Play) ? _rate.load() : 0.0f;
}

void MMovie_FFmpeg::setRate(float rate)
{
    // Zero is never stored in _rate; it only requests the pause.
    if (rate == 0) {
        _commandSlot->requestPause();
        return;
    }
    _rate = rate;
    _commandSlot->requestPlay();
}

void MMovie_FFmpeg::gotoBeginning()
{
    _commandSlot->requestSeekAt(0, false);
}

void MMovie_FFmpeg::gotoEnd()
{
    // A marker instead of _duration, which can fall short of the real end when it is only an
    // estimate.
    _commandSlot->requestSeekAt(kSeekToEnd, true);
}

void MMovie_FFmpeg::gotoTime(float time)
{
    // Negative times are held to the start: -3 seeks to 0. There is no upper limit here.
    _commandSlot->requestSeek(std::max(0.0f, time));
}

void MMovie_FFmpeg::seekByTime(float delta)
{
    // From the picture on the screen, which the message names: decoding runs ahead of it.
    gotoTime(static_cast<float>(std::max(0.0, _currentTime + delta)));
}

void MMovie_FFmpeg::audioTrackFineTuningTime(FFAudioTrack& track, double seconds)
{
    // Several audio tracks may run at once, but only the main one may correct the picture clock;
    // the others' values are ignored.
    if (&track == _mainAudioTrack.load())
        _avFineTuningTime = seconds;
}
