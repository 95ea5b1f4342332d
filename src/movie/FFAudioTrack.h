#pragma once

#include "movie/AudioConverter.h"
#include "movie/AudioDataQueue.h"
#include "movie/AudioOutput.h"
#include "movie/AudioRawDataQueue.h"
#include "movie/DigitalAudioFeed.h"
#include "movie/DigitalOutput.h"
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
    using DigitalOutputFactory = std::function<std::unique_ptr<DigitalOutput>()>;
    // Decoded audio the queue holds: 100 s of 48 kHz stereo.
    static constexpr uint32_t kDataQueueCapacity = 19'200'000;
    // Bursts the pass-through queue holds: 8 s of AC-3.
    static constexpr int kRawDataQueueBursts = 256;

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
    void setDigitalOutputFactory(DigitalOutputFactory factory) { _digitalOutputFactory = std::move(factory); }
    // Pass-through frames dropped for a broken header or for not fitting their burst.
    int droppedFrames() const { return _droppedFrames; }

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
    bool startAnalogAudio();
    void decodePacket(const AVPacket* packet);
    void receiveFrames();
    void queueConverted(double startTime);
    // Waits while the queue has no room, but never past a waiting request, the track's
    // disabling or quit; false when there is still none.
    bool waitForRoom(const std::function<bool()>& hasRoom);
    void playQueue(int16_t* frames, int frameCount, double heardHostTime);

    // Pass-through: the frames go out undecoded in IEC 61937 bursts.
    bool startDigitalAudio();
    void putDigitalAudioPacket(const AVPacket* packet);
    void clearDigitalDataQueue();
    void nextDigitalAudio(uint8_t* bytes, int count, double heardHostTime);

    std::atomic<float> _volume = 1.0f;
    int _speakerCount = 2;
    bool _passThrough = false;

    OutputFactory _outputFactory;
    std::mutex _outputMutex;
    std::unique_ptr<AudioOutput> _output;
    DigitalOutputFactory _digitalOutputFactory;
    std::unique_ptr<DigitalOutput> _digitalOutput;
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

    // Lives as long as the track, like the data queue.
    std::unique_ptr<AudioRawDataQueue> _rawDataQueue;
    // The output's thread's, made at each start.
    std::unique_ptr<DigitalAudioFeed> _feed;
    std::atomic<bool> _bigEndian = false;
    std::vector<uint8_t> _burst;
    std::atomic<int> _droppedFrames = 0;

    mutable std::mutex _heardMutex;
    bool _heard = false;
    HeardSound _heardSound;
};
