#pragma once

#include "movie/AudioConverter.h"
#include "movie/AudioDataQueue.h"
#include "movie/AudioOutput.h"
#include "movie/FFTrack.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct AVFrame;
struct AVPacket;

// An audio stream of the engine: its decoder, its volume and its output mode. The command
// thread decodes into the data queue; the output's thread plays it against the picture clock.
class FFAudioTrack : public FFTrack {
public:
    using OutputFactory = std::function<std::unique_ptr<AudioOutput>()>;
    // Decoded audio the queue holds: 100 s of 48 kHz stereo.
    static constexpr uint32_t kDataQueueCapacity = 19'200'000;

    using FFTrack::FFTrack;
    ~FFAudioTrack() override;

    // Opens the decoder (codes 11, 12); passThrough keeps AC-3/DTS frames undecoded.
    bool initTrack(int& errorCode, bool passThrough);
    // Stops the output, then frees the decoder and the queue (the command thread has ended).
    void cleanupTrack();
    bool isAc3Dts() const;
    bool isPassThrough() const { return _passThrough; }

    float volume() const override { return _volume; }
    void setVolume(float volume) override { _volume = volume; }
    int speakerCount() const { return _speakerCount; }
    void setSpeakerCount(int count) { _speakerCount = count; }

    // Opens and starts the output unless it runs; on failure (code 15) the track is left
    // disabled and silent.
    bool startAudio(int& errorCode);
    void stopAudio();
    bool isRunning() const { return _running; }
    void setOutputFactory(OutputFactory factory) { _outputFactory = std::move(factory); }

    // Command thread: decodes into the queue, waiting for room.
    void putPacket(const AVPacket* packet);
    // Command thread, inside the play lock: empties the queue and resets the decoder.
    void clearQueue();
    AudioDataQueue* dataQueue() const { return _dataQueue.get(); }

    // The output's render: plays the queue in step with the picture clock, or silence.
    void nextAudio(int16_t* frames, int frameCount);
    // The sound of the latest render that played queued sound: from `hostTime`
    // (MMovie::hostTime() seconds) on, `seconds` of the movie from `movieTime` are heard.
    struct HeardSound {
        double hostTime = 0;
        double movieTime = 0;
        double seconds = 0;
    };
    // False before any.
    bool lastHeard(HeardSound& heard) const;

private:
    void decodePacket(const AVPacket* packet);
    void receiveFrames();
    void queueConverted(double startTime);
    bool waitForRoom(int size);
    void playQueue(int16_t* frames, int frameCount, double heardHostTime);

    std::atomic<float> _volume = 1.0f;
    int _speakerCount = 2;
    bool _passThrough = false;

    OutputFactory _outputFactory;
    std::mutex _outputMutex;
    std::unique_ptr<AudioOutput> _output;
    std::atomic<bool> _running = false;
    int _preferredRate = 0;
    std::atomic<int> _outputRate = 0;
    std::atomic<double> _outputLatency = 0;

    // Lives as long as the track: the command thread may still write while output stops.
    std::unique_ptr<AudioDataQueue> _dataQueue;
    AVFrame* _decodedFrame = nullptr;
    AudioConverter _converter;
    std::vector<int16_t> _converted;
    double _nextAudioTime = 0;

    mutable std::mutex _heardMutex;
    bool _heard = false;
    HeardSound _heardSound;
};
