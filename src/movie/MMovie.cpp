/*
 * Holds what the engines share: the tracks and figures taken from the probe's record, the sizes
 * derived from the selected video track, and the observer list. The constructor moves the tracks
 * out of the record, which no longer has them afterwards. Notifications go through post(), which
 * shares one mutex with adding, removing and clearing observers.
 */
#include "movie/MMovie.h"

#include "movie/MovieFileExtensions.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <unistd.h>

MMovie::MMovie(const std::string& path, MovieInfo& info)
    : _url(path)
    , _videoTracks(std::move(info.videoTracks))
    , _audioTracks(std::move(info.audioTracks))
    , _hasAC3Codec(info.hasAC3Codec)
    , _hasDTSCodec(info.hasDTSCodec)
    , _startTime(info.startTime)
    , _duration(info.duration)
    , _fileSize(info.fileSize)
    , _bitRate(info.bitRate)
    , _fps(info.fps)
{
}

MMovie::~MMovie() = default;

const std::vector<std::string>& MMovie::fileExtensions()
{
    return movieFileExtensions();
}

bool MMovie::checkMovieURL(const std::string& path, Error& error)
{
    const bool hasScheme = path.find("://") != std::string::npos;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (hasScheme && path.rfind("file://", 0) != 0)
        return true;
    const std::string file = hasScheme ? path.substr(7) : path;
    // Existence is tested first, because a missing file would fail the read test too and be
    // reported with the wrong code.
    if (access(file.c_str(), F_OK) != 0) {
        error = Error{kMMovieErrorDomain, kMMovieErrorFileMissing, {}};
        return false;
    }
    if (access(file.c_str(), R_OK) != 0) {
        error = Error{kMMovieErrorDomain, kMMovieErrorFileNotReadable, {}};
        return false;
    }
    return true;
}

void MMovie::setNamesForTracks(std::vector<std::unique_ptr<MTrack>>& tracks, const std::string& defaultName)
{
    if (tracks.size() == 1) {
        tracks.front()->setName(defaultName);
        return;
    }
    for (size_t i = 0; i < tracks.size(); ++i)
        tracks[i]->setName(defaultName + " " + std::to_string(i + 1));
}

double MMovie::hostTime()
{
    // The epoch of this clock is arbitrary, so the values mean something only when compared with
    // each other.
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

void MMovie::cleanup()
{
    {
        // Taking the lock waits for a notification in progress, so no observer is being called
        // while the tracks below are destroyed.
        std::lock_guard lock(mObserverMutex);
        mObservers.clear();
    }
    _videoTracks.clear();
    _audioTracks.clear();
    _url.clear();
}

MSize MMovie::displaySize() const
{
    // The negative test must come first: cast to size_t, -1 would become a huge index.
    if (mSelectVideoTrack < 0 || static_cast<size_t>(mSelectVideoTrack) >= _videoTracks.size())
        return {};
    return _videoTracks[mSelectVideoTrack]->displaySize();
}

MSize MMovie::encodedSize() const
{
    if (mSelectVideoTrack < 0 || static_cast<size_t>(mSelectVideoTrack) >= _videoTracks.size())
        return {};
    return _videoTracks[mSelectVideoTrack]->encodedSize();
}

MSize MMovie::uprightEncodedSize() const
{
    MSize size = encodedSize();
    // Odd quarter turns lie on their side: 1920 x 1080 with rotation 1 becomes 1080 x 1920, while
    // rotation 2 keeps its sides.
    const bool turned = mSelectVideoTrack >= 0 && static_cast<size_t>(mSelectVideoTrack) < _videoTracks.size()
        && _videoTracks[mSelectVideoTrack]->rotation() % 2 == 1;
    if (turned)
        std::swap(size.width, size.height);
    return size;
}

float MMovie::indexedDuration() const
{
    return isIndexing() ? _indexedDuration.load() : _duration.load();
}

void MMovie::indexedDurationUpdated(float duration)
{
    // Stores and fetches the old value in one step, so no other update can slip in between the
    // comparison and the store.
    const float previous = _indexedDuration.exchange(duration);
    if (previous == duration)
        return;
    post(MMovieNotification::IndexedDuration);
}

// Codes 2 to 5 keep the display width and derive the height: 720 wide gives 540 for code 2 and 405
// for code 3. The result is stored, so selecting another video track leaves the old size in place
// until this is called again.
void MMovie::setAspectRatio(int code)
{
    _aspectRatio = code;
    const MSize display = displaySize();
    switch (code) {
    case 1: _adjustedSize = uprightEncodedSize(); return;
    case 2: _adjustedSize = {display.width, display.width / (4.0f / 3.0f)}; return;
    case 3: _adjustedSize = {display.width, display.width / (16.0f / 9.0f)}; return;
    case 4: _adjustedSize = {display.width, display.width / 1.85}; return;
    case 5: _adjustedSize = {display.width, display.width / 2.35}; return;
    default: _adjustedSize = display; return;
    }
}

void MMovie::addObserver(MMovieObserver* observer)
{
    std::lock_guard lock(mObserverMutex);
    // Registering twice keeps one entry, so an observer gets each notification once.
    if (std::find(mObservers.begin(), mObservers.end(), observer) == mObservers.end())
        mObservers.push_back(observer);
}

void MMovie::removeObserver(MMovieObserver* observer)
{
    std::lock_guard lock(mObserverMutex);
    std::erase(mObservers, observer);
}

// The observer lock is held while calling so that removeObserver() returning means no call
// is running into that observer any more.
void MMovie::post(MMovieNotification notification)
{
    std::lock_guard lock(mObserverMutex);
    for (MMovieObserver* observer : mObservers) {
        switch (notification) {
        case MMovieNotification::IndexedDuration: observer->movieIndexedDurationChanged(*this); break;
        case MMovieNotification::RateChange: observer->movieRateChanged(*this); break;
        case MMovieNotification::CurrentTime: observer->movieCurrentTimeChanged(*this); break;
        case MMovieNotification::End: observer->movieEnded(*this); break;
        }
    }
}
