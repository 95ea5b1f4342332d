#pragma once

#include "movie/FFContext.h"
#include "movie/FormatContextPtr.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class MMovie_FFmpeg;
struct AVFormatContext;
struct AVPacket;

// Reads a file whose seek index is missing (a recorder that lost power, a recording still
// being written) through a demuxer of its own, and hands the place of every packet to the
// playback demuxer's index, so that seeks work in the part read so far. Its stream is the
// own demuxer's copy of the main video stream.
class FFIndexer final : public FFContext {
public:
    // An AVI whose index does not cover the main video stream; other containers find their
    // way without one.
    static bool needsIndexing(const AVFormatContext* formatContext, int streamIndex);
    // Starts the indexing thread; null when the file cannot be opened a second time.
    static std::unique_ptr<FFIndexer> create(MMovie_FFmpeg& movie, AVFormatContext* formatContext, int streamIndex,
        std::mutex& frameReadMutex);
    ~FFIndexer() override;

    // Ends the thread and waits for it; the playback demuxer is not touched afterwards.
    void waitForFinish();
    // Seconds of the last key frame of the main stream indexed so far.
    double indexingTime() const { return _indexingTime; }

private:
    enum class BatchEnd { Limit, CaughtUp, Quit };
    struct Entry {
        int streamIndex;
        int64_t position;
        int64_t timestamp;
        int size;
        bool keyFrame;
    };

    FFIndexer(MMovie_FFmpeg& movie, AVFormatContext* formatContext, FormatContextPtr indexContext, int streamIndex,
        std::mutex& frameReadMutex);

    bool quitting() const;
    void indexingThreadFunc();
    BatchEnd makeIndex(AVPacket* packet, int fd);
    void noteEntry(const AVPacket& packet, int& mainPackets);
    void addEntries();
    bool inUnsafeTail() const;
    // The reader is in the last stretch of a file that is still growing.
    bool atWritingEdge(int fd);
    // True when the file grew since the last look.
    bool updateFileSize(int fd);
    // False when the thread is to end.
    bool pause(std::chrono::milliseconds duration);

    MMovie_FFmpeg& _movie;
    AVFormatContext* _formatContext;
    FormatContextPtr _indexContext;
    std::mutex& _frameReadMutex;
    std::vector<Entry> _entries;
    int _maxFrameSize = 0;
    int64_t _indexingPosition = 0;
    int64_t _fileSize = 0;
    std::atomic<double> _indexingTime = 0;
    double _lastPictureTime = 0;

    std::mutex _stopMutex;
    std::condition_variable _stopChanged;
    std::atomic<bool> _stopRequested = false;
    std::thread _thread;
};
