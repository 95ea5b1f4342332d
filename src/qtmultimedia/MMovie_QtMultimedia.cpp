/*
 * Opens a file or URL with QMediaPlayer and presents it as a movie. create() blocks until the
 * player has settled, confirms that there is video, builds the tracks and only then constructs the
 * object. From then on the player's signals drive it: frames are converted and the latest picture
 * is kept, while position, duration and state changes become notifications. The picture is shared
 * between the delivering thread and the caller of nextImage() under a mutex. cleanup() cuts the
 * signals before it destroys the player, and the methods that use the player test for it first.
 */
#include "qtmultimedia/MMovie_QtMultimedia.h"

#include "qtmultimedia/QtMultimediaTrack.h"
#include "qtmultimedia/VideoFrameImage.h"

#include "movie/MovieLog.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QSize>
#include <QTimer>
#include <QUrl>
#include <QVideoSink>

#include <algorithm>
#include <cmath>

namespace {

// The player reads a file's header before it says whether it can play it.
constexpr int kLoadTimeoutMs = 10000;
constexpr float kFallbackFps = 30;

// True once waiting is pointless, whether the load worked or not: InvalidMedia counts as settled
// too, so the caller still has to tell success from failure.
bool isSettled(QMediaPlayer::MediaStatus status)
{
    return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::EndOfMedia
        || status == QMediaPlayer::InvalidMedia;
}

// Makes the player's asynchronous load a blocking call by running a local event loop until a
// settled status, an error or the timeout. Other events of this thread are handled meanwhile, so
// its other code can run before this returns.
bool loadSource(QMediaPlayer& player, const std::string& path, Error& error)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
        if (isSettled(status))
            loop.quit();
    });
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
    // Text without "://" is a local path; fromLocalFile() keeps characters such as '#' and '%' in
    // a file name from being read as URL syntax.
    const QUrl url = path.find("://") != std::string::npos ? QUrl(QString::fromStdString(path))
                                                         : QUrl::fromLocalFile(QString::fromStdString(path));
    player.setSource(url);
    // setSource() may settle or fail at once. A quit() sent before exec() has no effect, so
    // entering the loop then would wait for the whole timeout.
    if (!isSettled(player.mediaStatus()) && player.error() == QMediaPlayer::NoError) {
        timeout.start(kLoadTimeoutMs);
        loop.exec();
    }
    // After a timeout there is no player error and the status is still unsettled, which only the
    // last test catches.
    if (player.error() != QMediaPlayer::NoError || player.mediaStatus() == QMediaPlayer::InvalidMedia || !isSettled(player.mediaStatus())) {
        const QString reason = player.errorString().isEmpty() ? QStringLiteral("the player cannot read the file") : player.errorString();
        error = Error{kQtMultimediaErrorDomain, kQtMultimediaErrorCannotPlay, reason.toStdString()};
        return false;
    }
    return true;
}

// The probe's descriptor at the same place, when the probe read the file.
const MTrack* probed(const std::vector<std::unique_ptr<MTrack>>& tracks, size_t index)
{
    return index < tracks.size() ? tracks[index].get() : nullptr;
}

std::vector<std::unique_ptr<MTrack>> videoTracksOf(const QMediaPlayer& player, const std::vector<std::unique_ptr<MTrack>>& probe)
{
    std::vector<std::unique_ptr<MTrack>> tracks;
    const QList<QMediaMetaData> list = player.videoTracks();
    // Runs at least once, so the list has an entry even when the player names no track, and
    // create() can use front().
    for (qsizetype i = 0; i < std::max<qsizetype>(list.size(), 1); ++i) {
        auto track = std::make_unique<MTrack>(std::make_shared<QtMultimediaTrack>());
        QSize size = i < list.size() ? list[i].value(QMediaMetaData::Resolution).toSize() : QSize();
        // Tracks are matched by position alone: the player's second track takes its codec, frame
        // rate and summary from the probe's second one.
        if (const MTrack* known = probed(probe, static_cast<size_t>(i))) {
            track->setCodecId(known->codecId());
            track->setFps(known->fps());
            track->setSummary(known->summary());
            if (size.isEmpty())
                size = QSize(static_cast<int>(known->encodedSize().width), static_cast<int>(known->encodedSize().height));
        }
        track->setEncodedSize({static_cast<double>(size.width()), static_cast<double>(size.height())});
        track->setDisplaySize(track->encodedSize());
        track->setEnabled(i == 0);
        tracks.push_back(std::move(track));
    }
    return tracks;
}

std::vector<std::unique_ptr<MTrack>> audioTracksOf(const QMediaPlayer& player, const std::vector<std::unique_ptr<MTrack>>& probe)
{
    std::vector<std::unique_ptr<MTrack>> tracks;
    // The player can have sound without listing an audio track; a single entry then stands for it.
    const qsizetype count = std::max<qsizetype>(player.audioTracks().size(), player.hasAudio() ? 1 : 0);
    for (qsizetype i = 0; i < count; ++i) {
        auto track = std::make_unique<MTrack>(std::make_shared<QtMultimediaTrack>());
        if (const MTrack* known = probed(probe, static_cast<size_t>(i))) {
            track->setCodecId(known->codecId());
            track->setSummary(known->summary());
            track->setAudioChannels(known->audioChannels());
            track->setAudioSampleRate(known->audioSampleRate());
        }
        track->setEnabled(i == 0);
        tracks.push_back(std::move(track));
    }
    return tracks;
}

} // namespace

// The record is moved out of info before the first check, so the caller's info is spent even when
// this returns null.
std::unique_ptr<MMovie> MMovie_QtMultimedia::create(const std::string& path, MovieInfo&& info, Error& error)
{
    movieLog("MMovie_QtMultimedia: %s", path.c_str());
    MovieInfo record = std::move(info);
    // This movie reads the file through the player alone.
    record.formatContext.reset();
    if (!checkMovieURL(path, error))
        return nullptr;
    auto player = std::make_unique<QMediaPlayer>();
    if (!player->isAvailable()) {
        error = Error{kQtMultimediaErrorDomain, kQtMultimediaErrorCannotPlay, "no Qt Multimedia back end is available"};
        return nullptr;
    }
    if (!loadSource(*player, path, error))
        return nullptr;
    if (!player->hasVideo()) {
        error = Error{kQtMultimediaErrorDomain, kQtMultimediaErrorNoVideo, {}};
        return nullptr;
    }
    std::vector<std::unique_ptr<MTrack>> videoTracks = videoTracksOf(*player, record.videoTracks);
    const MSize size = videoTracks.front()->encodedSize();
    if (size.width == 0 || size.height == 0) {
        error = Error{kQtMultimediaErrorDomain, kQtMultimediaErrorNoSize, {}};
        return nullptr;
    }
    record.audioTracks = audioTracksOf(*player, record.audioTracks);
    // Replaced only now, because videoTracksOf() read the probe's descriptors from this same list.
    record.videoTracks = std::move(videoTracks);
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<MMovie_QtMultimedia> movie(new MMovie_QtMultimedia(path, record, std::move(player)));
    return movie;
}

// The sink and the audio output are created as children of the player, which deletes them, so the
// raw pointers are good only as long as it lives. This relies on _player being declared, and so
// initialised, before them.
MMovie_QtMultimedia::MMovie_QtMultimedia(const std::string& path, MovieInfo& info, std::unique_ptr<QMediaPlayer> player)
    : MMovie(path, info)
    , _player(std::move(player))
    , _videoSink(new QVideoSink(_player.get()))
    , _audioOutput(new QAudioOutput(_player.get()))
{
    for (const auto& track : _videoTracks)
        track->setMovie(this);
    for (const auto& track : _audioTracks)
        track->setMovie(this);
    _startTime = 0;
    // The player counts in milliseconds, the movie in seconds: 90500 becomes 90.5.
    _duration = static_cast<float>(_player->duration()) / 1000.0f;
    _indexedDuration = _duration.load();
    // stepBy() divides by the frame rate, so it must end up above zero.
    if (_fps <= 0)
        _fps = kFallbackFps;
    _player->setVideoSink(_videoSink);
    _player->setAudioOutput(_audioOutput);
    _volume = _audioOutput->volume();
    _muted = _audioOutput->isMuted();
    setAspectRatio(aspectRatio());
    // Connected last, so that the handlers find the duration, the frame rate and the outputs
    // already set.
    watchPlayer();
}

MMovie_QtMultimedia::~MMovie_QtMultimedia()
{
    cleanup();
}

// The handlers capture this unguarded, which is why cleanup() must disconnect them before the
// movie goes. Apart from the frame handler, they have the player as context and so run on the
// player's own thread.
void MMovie_QtMultimedia::watchPlayer()
{
    // Pictures are converted where they arrive, off the application's thread.
    QObject::connect(_videoSink, &QVideoSink::videoFrameChanged, _videoSink, [this](const QVideoFrame& frame) { storeFrame(frame); },
        Qt::DirectConnection);
    QObject::connect(_player.get(), &QMediaPlayer::positionChanged, _player.get(), [this](qint64 milliseconds) {
        _position = static_cast<double>(milliseconds) / 1000.0;
        post(MMovieNotification::CurrentTime);
    });
    QObject::connect(_player.get(), &QMediaPlayer::durationChanged, _player.get(), [this](qint64 milliseconds) {
        _duration = static_cast<float>(milliseconds) / 1000.0f;
        indexedDurationUpdated(_duration);
    });
    QObject::connect(_player.get(), &QMediaPlayer::playbackStateChanged, _player.get(), [this] { post(MMovieNotification::RateChange); });
    QObject::connect(_player.get(), &QMediaPlayer::mediaStatusChanged, _player.get(), [this](QMediaPlayer::MediaStatus status) {
        if (status != QMediaPlayer::EndOfMedia)
            return;
        // CurrentTime goes first, so a listener that takes the two in order refreshes its position
        // before it hears of the end.
        post(MMovieNotification::CurrentTime);
        post(MMovieNotification::End);
    });
    QObject::connect(_player.get(), &QMediaPlayer::errorOccurred, _player.get(),
        [](QMediaPlayer::Error, const QString& message) { movieLog("Qt Multimedia: %s", qPrintable(message)); });
}

void MMovie_QtMultimedia::cleanup()
{
    if (_player) {
        // Disconnecting comes before stop() and the deletion, since both can emit signals whose
        // handlers would call back into a movie being taken down.
        QObject::disconnect(_videoSink, nullptr, nullptr, nullptr);
        QObject::disconnect(_player.get(), nullptr, nullptr, nullptr);
        _player->stop();
        // This also deletes the sink and the audio output. Their pointers are cleared next because
        // setVolume() and setMuted() test _audioOutput before using it.
        _player.reset();
        _videoSink = nullptr;
        _audioOutput = nullptr;
    }
    {
        std::lock_guard guard(_imageMutex);
        _image.reset();
    }
    MMovie::cleanup();
}

// The conversion is done before the lock is taken, so nextImage() waits only for the exchange of a
// reference. A frame that cannot be converted leaves the previous picture in place. _position is
// atomic because it is read here, possibly on another thread.
void MMovie_QtMultimedia::storeFrame(const QVideoFrame& frame)
{
    MImageRef image = imageFromVideoFrame(frame, _position);
    if (!image)
        return;
    std::lock_guard guard(_imageMutex);
    _image = std::move(image);
    _imageHandedOut = false;
}

// A negative time returns the current picture and leaves the flag alone, so it can be asked for
// repeatedly. With other times each stored picture is handed out once: a second call before
// storeFrame() brings a new one returns an empty reference. The time itself does not select a
// picture.
MImageRef MMovie_QtMultimedia::nextImage(double displayHostTime)
{
    std::lock_guard guard(_imageMutex);
    if (displayHostTime < 0)
        return _image;
    if (_imageHandedOut)
        return {};
    _imageHandedOut = true;
    return _image;
}

void MMovie_QtMultimedia::setVolume(float volume)
{
    // The output gets the value limited to 0..1, so 1.5 plays as 1, while the base class receives
    // it as given.
    if (_audioOutput)
        _audioOutput->setVolume(std::clamp(volume, 0.0f, 1.0f));
    MMovie::setVolume(volume);
}

void MMovie_QtMultimedia::setMuted(bool muted)
{
    if (_audioOutput)
        _audioOutput->setMuted(muted);
    MMovie::setMuted(muted);
}

float MMovie_QtMultimedia::currentTime() const
{
    // Asks the player directly, as _position moves only when positionChanged arrives.
    return _player ? static_cast<float>(_player->position()) / 1000.0f : 0.0f;
}

float MMovie_QtMultimedia::rate() const
{
    // A paused player keeps its playback rate, so the state has to decide: paused after playing at
    // 2 reads as 0.
    if (!_player || _player->playbackState() != QMediaPlayer::PlayingState)
        return 0;
    return static_cast<float>(_player->playbackRate());
}

void MMovie_QtMultimedia::setRate(float rate)
{
    if (!_player)
        return;
    if (rate == 0) {
        _player->pause();
    } else {
        _player->setPlaybackRate(rate);
        _player->play();
    }
    // Going from rate 1 to 2 during playback does not change the playback state, so
    // watchPlayer()'s handler would not report it.
    post(MMovieNotification::RateChange);
}

// The player has no frame step: a step is a seek by one frame's time, paused.
void MMovie_QtMultimedia::stepBy(int frames)
{
    if (!_player)
        return;
    _player->pause();
    // At 25 frames a second a frame lasts 40 ms, so one step back from 1000 goes to 960. At 30 the
    // step of 33.33 ms is rounded to 33.
    const double frameMs = 1000.0 / static_cast<double>(_fps);
    _player->setPosition(std::clamp<qint64>(_player->position() + std::llround(frames * frameMs), 0, _player->duration()));
}

void MMovie_QtMultimedia::stepBackward()
{
    stepBy(-1);
}

void MMovie_QtMultimedia::stepForward()
{
    stepBy(1);
}

void MMovie_QtMultimedia::gotoBeginning()
{
    if (_player)
        _player->setPosition(0);
}

void MMovie_QtMultimedia::gotoEnd()
{
    if (_player)
        _player->setPosition(_player->duration());
}

void MMovie_QtMultimedia::gotoTime(float time)
{
    if (!_player)
        return;
    // Compared in whole milliseconds, the player's unit. With a duration of 60000, a time of 61.5
    // gives 61500 and goes to the end.
    const qint64 target = std::llround(static_cast<double>(time) * 1000.0);
    if (target < 0)
        gotoBeginning();
    else if (target > _player->duration())
        gotoEnd();
    else
        _player->setPosition(target);
}

void MMovie_QtMultimedia::seekByTime(float delta)
{
    const float target = currentTime() + delta;
    // Only the side the seek moves towards is limited here: at 3 seconds a delta of -5 gives -2,
    // which becomes 0. gotoTime() then checks both ends against the player's own duration.
    gotoTime(delta < 0 ? std::max(0.0f, target) : std::min(duration(), target));
}
