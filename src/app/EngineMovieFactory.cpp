#include "app/EngineMovieFactory.h"
#include "app/AppLog.h"

#include "movie/MMovie.h"
#include "movie/MMovie_FFmpeg.h"

#include <QDebug>
#include <QFile>

std::unique_ptr<MMovie> EngineMovieFactory::movieFromURL(const QUrl& url, Error& error)
{
    qCDebug(lcApp) << "99-1. Movie open..";
    const std::string path = url.isLocalFile() ? QFile::encodeName(url.toLocalFile()).toStdString() : url.toString().toStdString();
    MovieInfo info;
    if (!MMovie::getMovieInfo(info, path, error))
        return nullptr;
    const bool digitalAudioOut = false;
    return MMovie_FFmpeg::create(path, std::move(info), digitalAudioOut, error);
}
