#pragma once

#include "movie/FFTrack.h"
#include "movie/ImageQueue.h"
#include "movie/PacketQueue.h"

#include <atomic>
#include <memory>
#include <thread>

struct AVFrame;
struct AVPacket;

// A video stream of the engine: packets in, one decode thread, the decoder's pictures out.
class FFVideoTrack : public FFTrack {
public:
    static constexpr unsigned kPacketQueueCapacity = 150;

    using FFTrack::FFTrack;
    ~FFVideoTrack() override;

    // Opens the decoder and the queues and starts the decode thread (codes 11 to 14, 16).
    bool initTrack(int& errorCode, int imageQueueCapacity, bool useFastDecoding);
    // Ends the decode thread (the movie's quit flag is up) and frees what it used.
    void quit();
    void cleanupTrack();

    int width() const { return _width; }
    int height() const { return _height; }
    bool isRunning() const { return _running; }
    // Seconds between pictures by the stream's frame rate (1/30 when it has none).
    double frameDuration() const { return _frameDuration; }

    PacketQueue& packetQueue() { return *_packetQueue; }
    ImageQueue& imageQueue() { return *_imageQueue; }
    bool isQueueFull() const { return _packetQueue->isFull(); }
    bool isQueueEmpty() const { return _packetQueue->isEmpty(); }
    // The decoder gave out its last picture after the drain marker.
    bool isDrained() const { return _drained; }

    // Takes over the packet's contents; false when the queue is full.
    bool putPacket(AVPacket* packet);
    bool putDrain() { return _packetQueue->putDrain(); }
    // Empties both queues and queues the flush marker (inside the play lock).
    void clearQueue();
    // Wakes the decode thread to look at the movie's flags again.
    void wake() { _packetQueue->wake(); }

private:
    enum class StepResult { Picture, Progress, Idle };

    void decodeThreadFunc();
    bool readyToDecode() const;
    StepResult decodePacket(double& pictureTime);
    StepResult receivePicture(double& pictureTime);
    double frameTime();

    int _width = 0;
    int _height = 0;
    int _rotation = 0;
    double _frameDuration = 1.0 / 30;
    std::unique_ptr<PacketQueue> _packetQueue;
    std::unique_ptr<ImageQueue> _imageQueue;
    AVFrame* _frame = nullptr;
    AVPacket* _packet = nullptr;
    std::thread _decodeThread;
    std::atomic<bool> _running = false;
    std::atomic<bool> _drained = false;
    int _serial = 0;
    double _nextTime = 0;
};
