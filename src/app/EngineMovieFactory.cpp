/*
 * Opens a movie by probing the file first and then trying one or two movie classes in turn until
 * one yields a movie. The overload without a class forwards as Automatic, so the choice is made in
 * one place. Each attempt takes the probe's record by move, which is why the loop probes again
 * before a second attempt.
 */
#include "app/EngineMovieFactory.h"
#include "app/AppLog.h"

#include "movie/MMovie.h"
#include "movie/MMovie_FFmpeg.h"
#include "prefs/UserDefaults.h"
#include "qtmultimedia/MMovie_QtMultimedia.h"

#include <QDebug>
#include <QFile>

#include <vector>

namespace {

std::unique_ptr<MMovie> create(MovieClass movieClass, const std::string& path, MovieInfo&& info, bool digitalAudioOut, Error& error)
{
    if (movieClass == MovieClass::QtMultimedia)
        return MMovie_QtMultimedia::create(path, std::move(info), error);
    return MMovie_FFmpeg::create(path, std::move(info), digitalAudioOut, error);
}

} // namespace

std::unique_ptr<MMovie> EngineMovieFactory::movieFromURL(const QUrl& url, Error& error)
{
    return movieFromURL(url, MovieClass::Automatic, error);
}

std::unique_ptr<MMovie> EngineMovieFactory::movieFromURL(const QUrl& url, MovieClass movieClass, Error& error)
{
    qCDebug(lcApp) << "99-1. Movie open..";
    const std::string path = url.isLocalFile() ? QFile::encodeName(url.toLocalFile()).toStdString() : url.toString().toStdString();
    MovieInfo info;
    const bool probed = MMovie::getMovieInfo(info, path, error);
    // With FFmpeg asked for, a failed probe ends the matter and its error goes back unchanged;
    // other requests still get a try with Qt Multimedia, which can open some of what the probe
    // refuses.
    if (!probed && movieClass == MovieClass::FFmpeg)
        return nullptr;
    std::vector<MovieClass> candidates;
    if (movieClass != MovieClass::Automatic) {
        candidates = {movieClass};
    } else if (!probed) {
        candidates = {MovieClass::QtMultimedia};
    } else {
        // The order of these tests matters: defaults may be null, and front() needs at least one
        // video track. A stored decoder of 0 puts Qt Multimedia first.
        const bool engineFirst = !mDefaults || info.videoTracks.empty()
            || mDefaults->defaultDecoderForCodecId(static_cast<int>(info.videoTracks.front()->codecId())) != 0;
        candidates = engineFirst ? std::vector{MovieClass::FFmpeg, MovieClass::QtMultimedia}
                                 : std::vector{MovieClass::QtMultimedia, MovieClass::FFmpeg};
    }
    // When both fail, our engine's reason (or the probe's) says more than the player's.
    Error engineError = probed ? Error{} : error;
    for (const MovieClass candidate : candidates) {
        Error attempt;
        // A class consumes the probe's record; the next one gets a fresh one.
        if (!info.formatContext && probed)
            MMovie::getMovieInfo(info, path, attempt);
        if (std::unique_ptr<MMovie> movie = create(candidate, path, std::move(info), digitalAudioOut(), attempt))
            return movie;
        info = MovieInfo{};
        error = attempt;
        if (candidate == MovieClass::FFmpeg)
            engineError = attempt;
    }
    // If only Qt Multimedia was tried after a good probe, engineError is unset and the player's
    // own error stands.
    if (engineError.isSet())
        error = engineError;
    return nullptr;
}
