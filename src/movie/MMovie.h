#pragma once

#include "movie/Error.h"
#include "movie/MImage.h"
#include "movie/MMovieObserver.h"
#include "movie/MSize.h"
#include "movie/MTrack.h"
#include "movie/MovieInfo.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct AVStream;

inline constexpr const char* kMMovieErrorDomain = "Pelkar";
inline constexpr const char* kFFmpegErrorDomain = "FFmpeg";

// Error codes of the engine (domain kMMovieErrorDomain for 1..10, kFFmpegErrorDomain else).
enum MMovieErrorCode {
    kMMovieErrorFileMissing = 1,
    kMMovieErrorFileNotReadable = 2,
    kMMovieErrorCannotOpen = 8,
    kMMovieErrorNoStreamInfo = 9,
    kMMovieErrorNoVideo = 10,
    kFFmpegErrorNoDecoder = 11,
    kFFmpegErrorDecoderOpen = 12,
    kFFmpegErrorFrameAlloc = 13,
    kFFmpegErrorConverter = 14,
    kFFmpegErrorAudioOutput = 15,
    kFFmpegErrorImageQueue = 16,
    kFFmpegErrorNotFileURL = 10000,
};

// A movie as the application drives it. The creator owns it (std::unique_ptr) and calls
// cleanup() before dropping it; the destructor calls it too when it was not called.
// Operations are called on one application thread; notifications arrive on engine threads.
class MMovie {
public:
    virtual ~MMovie();
    MMovie(const MMovie&) = delete;
    MMovie& operator=(const MMovie&) = delete;

    // Display name of the implementation ("FFmpeg"); the base's is empty.
    virtual std::string name() const { return {}; }
    // Extensions of the movie file types the application opens.
    static const std::vector<std::string>& fileExtensions();
    // A path that is not a file URL ("scheme://...", other than file://) passes; a file
    // passes when it exists and is readable (else codes 1 and 2).
    static bool checkMovieURL(const std::string& path, Error& error);
    // The probe: opens the file once and describes its streams (codes 1, 2, 8, 9, 10).
    static bool getMovieInfo(MovieInfo& info, const std::string& path, Error& error);
    static std::unique_ptr<MTrack> videoTrackWithAVStream(AVStream* stream, int streamIndex);
    static std::unique_ptr<MTrack> audioTrackWithAVStream(AVStream* stream, int streamIndex);
    // One track gets the name alone, more get "name 1", "name 2", ...
    static void setNamesForTracks(std::vector<std::unique_ptr<MTrack>>& tracks, const std::string& defaultName);
    // Seconds on the monotonic clock that nextImage() takes its display times from.
    static double hostTime();

    virtual void cleanup();

    const std::string& url() const { return _url; }
    int64_t fileSize() const { return _fileSize; }
    int32_t bitRate() const { return _bitRate; }
    const std::vector<std::unique_ptr<MTrack>>& videoTracks() const { return _videoTracks; }
    const std::vector<std::unique_ptr<MTrack>>& audioTracks() const { return _audioTracks; }
    float startTime() const { return _startTime; }
    float duration() const { return _duration; }
    float fps() const { return _fps; }
    MSize displaySize() const;
    MSize encodedSize() const;
    // The encoded size as the picture is shown, a quarter turn swapping its sides.
    MSize uprightEncodedSize() const;

    virtual void trackEnabled(MTrack&) {}
    virtual void trackDisabled(MTrack&) {}

    // How far the file can be sought; the duration unless an indexer is still at work.
    float indexedDuration() const;
    // From the indexer: stores a new value and notifies (a NaN counts as new).
    void indexedDurationUpdated(float duration);
    virtual void indexingFinished() {}
    // Sets the indexed duration without notification.
    void setIndexDuration(float duration) { _indexedDuration = duration; }

    bool hasAC3Codec() const { return _hasAC3Codec; }
    bool hasDTSCodec() const { return _hasDTSCodec; }
    virtual bool supportsAC3DigitalOut() const { return false; }
    virtual bool supportsDTSDigitalOut() const { return false; }

    float preferredVolume() const { return _preferredVolume; }
    float volume() const { return _volume; }
    bool muted() const { return _muted; }
    virtual void setVolume(float volume) { _volume = volume; }
    virtual void setMuted(bool muted) { _muted = muted; }

    int aspectRatio() const { return _aspectRatio; }
    MSize adjustedSizeByAspectRatio() const { return _adjustedSize; }
    void setAspectRatio(int code);

    int getSelectVideoTrack() const { return mSelectVideoTrack; }
    void setSelectVideoTrack(int index) { mSelectVideoTrack = index; }

    // The application replaces the container's duration by a recording's own.
    virtual void setDuration(float duration) { _duration = duration; }

    // Seconds from the start of the stream of the picture shown last.
    virtual float currentTime() const { return 0; }
    // The requested rate while playing, else 0.
    virtual float rate() const { return 0; }
    // 0 pauses, anything else plays (at normal speed).
    virtual void setRate(float) {}
    virtual void stepBackward() {}
    virtual void stepForward() {}
    virtual void gotoBeginning() {}
    virtual void gotoEnd() {}
    virtual void gotoTime(float) {}
    virtual void seekByTime(float) {}
    // The picture due at displayHostTime (hostTime() seconds; negative: no display time,
    // then the front picture is returned without being taken). Empty when none is due.
    virtual MImageRef nextImage(double displayHostTime) { (void)displayHostTime; return {}; }
    virtual void idleTask() {}

    void addObserver(MMovieObserver* observer);
    void removeObserver(MMovieObserver* observer);

protected:
    MMovie(const std::string& path, MovieInfo& info);
    // Calls every observer; callers hold no engine lock.
    void post(MMovieNotification notification);
    // True while an indexer is still indexing a file whose index is incomplete.
    virtual bool isIndexing() const { return false; }

    std::string _url;
    std::vector<std::unique_ptr<MTrack>> _videoTracks;
    std::vector<std::unique_ptr<MTrack>> _audioTracks;
    bool _hasAC3Codec = false;
    bool _hasDTSCodec = false;
    float _startTime = 0;
    std::atomic<float> _duration = 0;
    int64_t _fileSize = 0;
    int32_t _bitRate = 0;
    float _fps = 0;
    std::atomic<float> _indexedDuration = 0;
    float _preferredVolume = 1.0f;
    std::atomic<float> _volume = 1.0f;
    std::atomic<bool> _muted = false;
    int _aspectRatio = 0;
    MSize _adjustedSize;
    int mSelectVideoTrack = 0;

private:
    std::mutex mObserverMutex;
    std::vector<MMovieObserver*> mObservers;
};
