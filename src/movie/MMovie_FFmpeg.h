#pragma once

#include "movie/ClockStartGate.h"
#include "movie/CommandRequest.h"
#include "movie/FFDecodingOptions.h"
#include "movie/MMovie.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CommandSlot;
class FFAudioTrack;
class FFIndexer;
class FFVideoTrack;
class PictureClock;
class PlayLock;
struct AVFormatContext;
struct AVPacket;

// The movie played by our own engine on the FFmpeg libraries: one command thread that reads
// and seeks, one decode thread per video track, a picture clock for the hand-out to the view.
class MMovie_FFmpeg final : public MMovie {
public:
    // Takes over the probe's record. Fails with the record untouched-but-consumed and an
    // error: domain "FFmpeg" code 10000 for a non-file URL, else the failing step's code.
    static std::unique_ptr<MMovie> create(const std::string& path, MovieInfo&& info, bool digitalAudioOut, Error& error,
        const FFDecodingOptions& options = {});
    ~MMovie_FFmpeg() override;

    std::string name() const override { return "FFmpeg"; }
    void cleanup() override;

    void trackEnabled(MTrack& track) override;
    void trackDisabled(MTrack& track) override;
    bool supportsAC3DigitalOut() const override { return true; }
    bool supportsDTSDigitalOut() const override { return true; }
    void setVolume(float volume) override;
    void setMuted(bool muted) override;

    float currentTime() const override;
    float rate() const override;
    void setRate(float rate) override;
    // Pause and show the next or the previous picture of the main video track.
    void stepBackward() override;
    void stepForward() override;
    void gotoBeginning() override;
    void gotoEnd() override;
    void gotoTime(float time) override;
    void seekByTime(float delta) override;
    MImageRef nextImage(double displayHostTime) override;

    // For the tracks: the engine's shared state.
    bool quitRequested() const { return _quitRequested; }
    bool canDecodeVideo() const;
    PlayLock& playLock() { return *_playLock; }
    // After each decoded picture; true when the track is the main one (the caller then
    // calls postDecodedTime() once out of its step).
    bool videoTrackDecodedTime(FFVideoTrack& track, double time);
    // The current-time notification of a main picture, after the duration's when it grew.
    void postDecodedTime();
    // From the main audio track's output: a correction of the picture clock in seconds.
    void audioTrackFineTuningTime(FFAudioTrack& track, double seconds);
    // For the audio output's thread: the movie plays, no request waits, nothing is locked.
    bool audioMayPlay() const;
    // Movie time of the picture clock at a host time.
    double audioClockTime(double hostTime) const;
    // Seconds of the main video stream's start, which movie times count from.
    double videoStartSeconds() const;
    // For the audio decoder waiting for room in its queue: sleeps a little; false when it
    // must stop waiting (a request waits, or quit).
    bool waitForAudioRoom() const;
    double lastDecodedTime() const { return _lastDecodedTime; }
    // From the indexer: it has read all of the file there is, or fell behind it again.
    void indexerCaughtUp(bool caughtUp);
    // From the indexer: a picture it read starts at this time.
    void indexerReachedPicture(double pictureTime);

private:
    enum class ReadResult { Read, QueueFull, EndOfFile };

    MMovie_FFmpeg(const std::string& path, MovieInfo& info);

    bool isIndexing() const override { return _indexing; }
    void startIndexer();
    // A seek past the indexed part gives the indexer a moment to get there.
    void waitForIndexer(double target);

    bool initAVCodec(int& errorCode, bool digitalAudioOut, const FFDecodingOptions& options);
    void initPlayback();
    void cleanupPlayback();
    void cleanupAVCodec();

    // Command thread.
    void playThreadFunc();
    void execute(const CommandRequest& request);
    void runSeek(const CommandRequest& request);
    bool resumesPlay(const CommandRequest& request) const;
    void runPlay();
    // True when the movie played to its end; false when a request or quit ended the run.
    bool playFunc();
    void pauseFunc();
    bool reachable(double& target);
    void seekFunc(double target, bool forceBackward);
    // While paused: shows the picture at the target (kSeekToEnd: the last one).
    void seekPicture(double target);
    bool seekDemuxer(FFVideoTrack& main, double target, bool backward);
    // Empties every queue inside the play lock; false on quit.
    bool emptyQueues(bool showFirstPicture);
    // Reads until the main track decodes one picture; false when none came.
    bool decodeFirstPicture(Interrupt by);
    bool interrupted(Interrupt by) const;
    bool queueDrainMarkers(Interrupt by);
    bool drainAfterEndOfFile();
    ReadResult readFrame();
    void clearAVData();
    void wakeVideoTracks();
    // The main audio track's output starts with the movie; without a device the video plays.
    void startMainAudio();
    void dispatchAudioPacket(const AVPacket* packet);

    // Frame steps, while paused: the main track's image queue holds only pictures after the
    // current one, and the command thread takes them out instead of the hand-out.
    void runStep(const CommandRequest& request);
    void takeSoughtPicture(FFVideoTrack& main);
    MImageRef stepForwardFunc(FFVideoTrack& main, int steps);
    MImageRef stepBackwardFunc(FFVideoTrack& main, int steps);
    MImageRef nextPicture(FFVideoTrack& main);
    MImageRef pictureAt(FFVideoTrack& main, double time);
    struct PictureScan {
        double from = 0;           // where the demuxer was sent
        std::vector<double> times; // the pictures before the scan's end, in order
        MImageRef last;            // the last of them
    };
    bool scanBack(FFVideoTrack& main, double from, double until, size_t wanted, Interrupt by, PictureScan& scan);
    // The front picture when it is before `before`; `laterQueued` tells whether one at or
    // after it waits at the front.
    MImageRef popPicture(FFVideoTrack& main, double before, bool* laterQueued = nullptr);
    bool scanPictures(FFVideoTrack& main, double seekTarget, double until, Interrupt by, const std::function<void(MImageRef)>& visit);
    bool visitPicturesBefore(FFVideoTrack& main, double until, const std::function<void(MImageRef)>& visit);
    void showStill(MImageRef picture);
    void extendDuration(double pictureTime, double frameDuration);

    // The last enabled video track becomes the main one.
    FFVideoTrack* pickMainVideoTrack();
    MImageRef handOut(double hostTime, int& picturesTaken);
    // While the clock waits for the decoder: true when it may start now.
    bool mayStartClock(FFVideoTrack& track, double hostTime);

    FormatContextPtr _formatContext;
    std::vector<std::shared_ptr<FFVideoTrack>> _videoEngineTracks;
    std::vector<std::shared_ptr<FFAudioTrack>> _audioEngineTracks;
    std::atomic<FFVideoTrack*> _mainVideoTrack = nullptr;
    std::atomic<FFAudioTrack*> _mainAudioTrack = nullptr;

    std::unique_ptr<CommandSlot> _commandSlot;
    std::unique_ptr<PlayLock> _playLock;
    std::unique_ptr<PictureClock> _clock;
    ClockStartGate _startGate;
    std::unique_ptr<FFIndexer> _indexer;
    // The indexer is behind the file: seeks are held to the indexed part.
    std::atomic<bool> _indexing = false;
    // Every use of the demuxer: reads, seeks, index insertions.
    std::mutex _frameReadMutex;
    // The picture hand-out against the tracks' teardown; guards _stillPicture.
    std::mutex _trackMutex;
    // A stepped picture waiting for the view, handed out once while paused.
    MImageRef _stillPicture;
    std::thread _commandThread;
    // Used by the command thread only.
    AVPacket* _readPacket = nullptr;

    std::atomic<int> _command = 0;
    std::atomic<int> _handOutsInFlight = 0;
    std::atomic<bool> _running = false;
    std::atomic<bool> _quitRequested = false;
    std::atomic<bool> _cleanedUp = false;
    std::atomic<bool> _dispatchNextImage = false;
    std::atomic<bool> _dispatchPacket = false;
    std::atomic<bool> _seeking = false;
    std::atomic<bool> _seekComplete = false;
    // The next picture decoded goes out at once and re-bases the clock; nothing is on the
    // screen at the open either.
    std::atomic<bool> _rebasePending = true;
    // No picture of the main track decoded since the open or the last seek.
    std::atomic<bool> _awaitingPicture = true;
    std::atomic<bool> _fileEnded = false;
    std::atomic<bool> _movieEndNotificationPosted = false;
    std::atomic<bool> _atEnd = false;
    std::atomic<bool> _durationGrew = false;
    std::atomic<bool> _playAfterSeek = false;
    std::atomic<float> _rate = 1.0f;
    std::atomic<double> _lastDecodedTime = 0;
    std::atomic<double> _currentTime = 0;
    std::atomic<double> _avFineTuningTime = 0;
};
