#pragma once

#include "movie/MMovie.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CommandSlot;
class FFAudioTrack;
class FFVideoTrack;
class PictureClock;
class PlayLock;
struct AVFormatContext;
struct CommandRequest;

// The movie played by our own engine on the FFmpeg libraries: one command thread that reads
// and seeks, one decode thread per video track, a picture clock for the hand-out to the view.
class MMovie_FFmpeg final : public MMovie {
public:
    // Takes over the probe's record. Fails with the record untouched-but-consumed and an
    // error: domain "FFmpeg" code 10000 for a non-file URL, else the failing step's code.
    static std::unique_ptr<MMovie> create(const std::string& path, MovieInfo&& info, bool digitalAudioOut, Error& error);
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
    void gotoBeginning() override;
    void gotoEnd() override;
    void gotoTime(float time) override;
    void seekByTime(float delta) override;
    MImageRef nextImage(double displayHostTime) override;

    // For the tracks: the engine's shared state.
    bool quitRequested() const { return _quitRequested; }
    bool canDecodeVideo() const;
    PlayLock& playLock() { return *_playLock; }
    void videoTrackDecodedTime(FFVideoTrack& track, double time);
    // From the main audio track's output: a correction of the picture clock in seconds.
    void audioTrackFineTuningTime(FFAudioTrack& track, double seconds);
    double lastDecodedTime() const { return _lastDecodedTime; }

private:
    MMovie_FFmpeg(const std::string& path, MovieInfo& info);

    bool initAVCodec(int& errorCode, bool digitalAudioOut);
    void initPlayback();
    void cleanupPlayback();
    void cleanupAVCodec();

    // Command thread.
    void playThreadFunc();
    void execute(const CommandRequest& request);
    void playFunc();
    void pauseFunc();
    void seekFunc(double target, bool forceBackward);
    bool seekDemuxer(double target, bool backward);
    void endOfMovie();
    bool readFrame();
    bool videoQueuesFull() const;
    void clearAVData();
    void drainAfterEndOfFile();
    bool requestWaiting() const;
    void sleepUnlessRequest(int milliseconds) const;
    void wakeVideoTracks();

    FFVideoTrack* pickMainVideoTrack();
    FFVideoTrack* videoTrackAt(size_t index) const;
    MImageRef handOut(FFVideoTrack& track, double hostTime);

    FormatContextPtr _formatContext;
    std::vector<std::shared_ptr<FFVideoTrack>> _videoEngineTracks;
    std::vector<std::shared_ptr<FFAudioTrack>> _audioEngineTracks;
    std::atomic<FFVideoTrack*> _mainVideoTrack = nullptr;
    std::atomic<FFAudioTrack*> _mainAudioTrack = nullptr;

    std::unique_ptr<CommandSlot> _commandSlot;
    std::unique_ptr<PlayLock> _playLock;
    std::unique_ptr<PictureClock> _clock;
    std::mutex _frameReadMutex;
    std::mutex _trackMutex;
    std::thread _commandThread;

    std::atomic<bool> _running = false;
    std::atomic<bool> _quitRequested = false;
    std::atomic<bool> _cleanedUp = false;
    std::atomic<bool> _dispatchNextImage = false;
    std::atomic<bool> _dispatchPacket = false;
    std::atomic<bool> _seeking = false;
    std::atomic<bool> _seekComplete = false;
    std::atomic<bool> _playing = false;
    std::atomic<bool> _fileEnded = false;
    std::atomic<bool> _movieEndNotificationPosted = false;
    std::atomic<bool> _atEnd = false;
    std::atomic<bool> _playAfterSeek = false;
    std::atomic<float> _rate = 1.0f;
    std::atomic<double> _lastDecodedTime = 0;
    std::atomic<double> _currentTime = 0;
    std::atomic<double> _avFineTuningTime = 0;
};
