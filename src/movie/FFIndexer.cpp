#include "movie/FFIndexer.h"

#include "movie/MMovie_FFmpeg.h"
#include "movie/MovieLog.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

// A batch ends after about a second of the main stream, so the indexed part grows in steps
// the seek bar can show while the rest is still read.
constexpr int kBatchPictures = 30;
// The last stretch of a file that is still being written, this many of its largest packets
// long, may hold a packet only partly written.
constexpr int64_t kUnsafeTailPackets = 4;
// Once the indexer has caught up with the file it looks again this often.
constexpr milliseconds kIdlePause{100};
// Playback reads the same file; the indexer takes what the player leaves of the processor.
constexpr int kIndexerNiceness = 10;
// An AVI packet's position is that of its data; the index wants the chunk header before it.
constexpr int64_t kChunkHeaderSize = 8;

int interruptOnStop(void* opaque)
{
    return static_cast<const std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

} // namespace

bool FFIndexer::needsIndexing(const AVFormatContext* formatContext, int streamIndex)
{
    if (!std::strstr(formatContext->iformat->name, "avi"))
        return false;
    AVStream* stream = formatContext->streams[streamIndex];
    return stream->nb_frames <= 0 || avformat_index_get_entries_count(stream) < stream->nb_frames;
}

std::unique_ptr<FFIndexer> FFIndexer::create(MMovie_FFmpeg& movie, AVFormatContext* formatContext, int streamIndex,
    std::mutex& frameReadMutex)
{
    movieLog("[FFIndexer] initWithMovie");
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, movie.url().c_str(), nullptr, nullptr) < 0)
        return nullptr;
    FormatContextPtr indexContext(opened);
    // The container's header names the streams; reading their information decodes pictures
    // the indexer has no use for.
    if (streamIndex >= static_cast<int>(indexContext->nb_streams))
        return nullptr;
    std::unique_ptr<FFIndexer> indexer(new FFIndexer(movie, formatContext, std::move(indexContext), streamIndex, frameReadMutex));
    indexer->_thread = std::thread([raw = indexer.get()] { raw->indexingThreadFunc(); });
    return indexer;
}

FFIndexer::FFIndexer(MMovie_FFmpeg& movie, AVFormatContext* formatContext, FormatContextPtr indexContext, int streamIndex,
    std::mutex& frameReadMutex)
    : FFContext(indexContext->streams[streamIndex], streamIndex)
    , _movie(movie)
    , _formatContext(formatContext)
    , _indexContext(std::move(indexContext))
    , _frameReadMutex(frameReadMutex)
    , _fileSize(std::max<int64_t>(0, avio_size(_indexContext->pb)))
{
    _indexContext->interrupt_callback = AVIOInterruptCB{interruptOnStop, &_stopRequested};
}

FFIndexer::~FFIndexer()
{
    waitForFinish();
}

void FFIndexer::waitForFinish()
{
    {
        std::lock_guard guard(_stopMutex);
        _stopRequested = true;
    }
    _stopChanged.notify_all();
    if (_thread.joinable())
        _thread.join();
}

bool FFIndexer::quitting() const
{
    return _stopRequested || _movie.quitRequested();
}

bool FFIndexer::pause(milliseconds duration)
{
    std::unique_lock guard(_stopMutex);
    _stopChanged.wait_for(guard, duration, [this] { return _stopRequested.load(); });
    return !quitting();
}

void FFIndexer::indexingThreadFunc()
{
    movieLog("indexingThreadFunc..");
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kIndexerNiceness);
    // A descriptor of our own for the growth check: the demuxers' readers keep theirs private.
    const int fd = open(_movie.url().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    AVPacket* packet = av_packet_alloc();
    while (packet && !quitting()) {
        const BatchEnd end = makeIndex(packet, fd);
        if (end == BatchEnd::Quit)
            break;
        _movie.indexerReachedPicture(_lastPictureTime);
        _movie.indexedDurationUpdated(static_cast<float>(_indexingTime.load()));
        _movie.indexerCaughtUp(end == BatchEnd::CaughtUp);
        // Behind the file, the next batch follows at once; the niceness keeps playback first.
        if (end == BatchEnd::Limit)
            continue;
        if (!pause(kIdlePause))
            break;
    }
    av_packet_free(&packet);
    close(fd);
}

FFIndexer::BatchEnd FFIndexer::makeIndex(AVPacket* packet, int fd)
{
    _entries.clear();
    int mainPackets = 0;
    BatchEnd end = BatchEnd::CaughtUp;
    while (mainPackets < kBatchPictures) {
        if (quitting()) {
            end = BatchEnd::Quit;
            break;
        }
        if (atWritingEdge(fd))
            break;
        if (av_read_frame(_indexContext.get(), packet) < 0)
            break;
        noteEntry(*packet, mainPackets);
        av_packet_unref(packet);
    }
    if (mainPackets >= kBatchPictures)
        end = BatchEnd::Limit;
    addEntries();
    return end;
}

void FFIndexer::noteEntry(const AVPacket& packet, int& mainPackets)
{
    // Without a place or a time the entry would send a seek astray.
    if (packet.pos < 0 || packet.dts == AV_NOPTS_VALUE)
        return;
    const bool keyFrame = (packet.flags & AV_PKT_FLAG_KEY) != 0;
    _entries.push_back(Entry{packet.stream_index, packet.pos - kChunkHeaderSize, packet.dts, packet.size, keyFrame});
    if (packet.stream_index == _streamIndex) {
        if (keyFrame)
            _indexingTime = secondsFromTimestamp(packet.dts);
        _lastPictureTime = std::max(_lastPictureTime, secondsFromTimestamp(packet.dts));
        ++mainPackets;
    }
    _maxFrameSize = std::max(_maxFrameSize, packet.size);
    _indexingPosition = packet.pos;
}

// One lock for the whole batch: the command thread waits for the demuxer at most this once.
void FFIndexer::addEntries()
{
    if (_entries.empty())
        return;
    std::lock_guard guard(_frameReadMutex);
    for (const Entry& entry : _entries) {
        if (entry.streamIndex < 0 || entry.streamIndex >= static_cast<int>(_formatContext->nb_streams))
            continue;
        av_add_index_entry(_formatContext->streams[entry.streamIndex], entry.position, entry.timestamp, entry.size, 0,
            entry.keyFrame ? AVINDEX_KEYFRAME : 0);
    }
}

bool FFIndexer::inUnsafeTail() const
{
    return _fileSize < kUnsafeTailPackets * _maxFrameSize + _indexingPosition;
}

// A file that has not grown since the last look is read to its end, so that every place a
// seek may reach has its entry: past the index the playback demuxer seeks by reading, which
// loses its count of the pictures and marks every one a key frame.
bool FFIndexer::atWritingEdge(int fd)
{
    if (!inUnsafeTail())
        return false;
    return updateFileSize(fd) && inUnsafeTail();
}

// A file still being written: both demuxers read on into what was added since they last met
// the end of the file.
bool FFIndexer::updateFileSize(int fd)
{
    struct stat status {};
    if (fstat(fd, &status) != 0 || status.st_size <= _fileSize)
        return false;
    movieLog("[FFIndexer] the file grew to %lld bytes", static_cast<long long>(status.st_size));
    _fileSize = status.st_size;
    _indexContext->pb->eof_reached = 0;
    std::lock_guard guard(_frameReadMutex);
    if (_formatContext->pb)
        _formatContext->pb->eof_reached = 0;
    return true;
}
