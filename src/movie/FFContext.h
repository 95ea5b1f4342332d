#pragma once

#include <cstdint>

struct AVCodecContext;
struct AVStream;

// One stream of the demuxer with its decoder.
class FFContext {
public:
    FFContext(AVStream* stream, int streamIndex);
    virtual ~FFContext();
    FFContext(const FFContext&) = delete;
    FFContext& operator=(const FFContext&) = delete;

    int streamIndex() const { return _streamIndex; }
    AVStream* stream() const { return _stream; }
    AVCodecContext* codecContext() const { return _codecContext; }
    // The stream's start time in its own time base; 0 when it has none.
    int64_t startTimestamp() const { return _startTimestamp; }
    // Seconds from the stream's start of a time stamp in the stream's time base.
    double secondsFromTimestamp(int64_t timestamp) const;
    // The time stamp in the stream's time base of seconds from the stream's start.
    int64_t timestampFromSeconds(double seconds) const;

    // Finds and opens the decoder; false with code 11 (none) or 12 (will not open).
    bool initContext(int& errorCode, bool isVideo, bool useFastDecoding);
    void cleanupContext();

protected:
    AVStream* _stream;
    int _streamIndex;
    int64_t _startTimestamp = 0;
    AVCodecContext* _codecContext = nullptr;
};
