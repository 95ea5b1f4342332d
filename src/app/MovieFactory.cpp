/*
 * Turns movie errors into text for the user and maps between movie classes and their display
 * names. The names also serve to recognize a movie's class, so they must match what the movies
 * report.
 */
#include "app/MovieFactory.h"

#include "movie/MMovie.h"

#include <QCoreApplication>

QString describeMovieError(const Error& error)
{
    // A message that comes with the error wins over the texts below. Codes are compared only
    // inside the movie error domain, as another domain may use the same numbers; unlisted codes
    // fall through to the general text with domain and number.
    if (!error.message.empty())
        return QString::fromStdString(error.message);
    if (error.domain == kMMovieErrorDomain) {
        switch (error.code) {
        case kMMovieErrorFileMissing:
            return QCoreApplication::translate("EngineMovieFactory", "The file does not exist.");
        case kMMovieErrorFileNotReadable:
            return QCoreApplication::translate("EngineMovieFactory", "The file cannot be read.");
        case kMMovieErrorCannotOpen:
            return QCoreApplication::translate("EngineMovieFactory", "The file is not a movie that can be opened.");
        case kMMovieErrorNoStreamInfo:
            return QCoreApplication::translate("EngineMovieFactory", "The streams of the file cannot be read.");
        case kMMovieErrorNoVideo:
            return QCoreApplication::translate("EngineMovieFactory", "The file has no video.");
        default:
            break;
        }
    }
    return QCoreApplication::translate("EngineMovieFactory", "The operation could not be completed. (%1 error %2.)")
        .arg(QString::fromStdString(error.domain))
        .arg(error.code);
}

// Drops the class and calls the overload without one. A factory whose simple overload forwards to
// this one must override both, or the two would call each other endlessly.
std::unique_ptr<MMovie> MovieFactory::movieFromURL(const QUrl& url, MovieClass, Error& error)
{
    return movieFromURL(url, error);
}

MovieClass movieClassOf(const MMovie& movie)
{
    // A name other than Qt Multimedia's counts as FFmpeg.
    return movie.name() == movieClassName(MovieClass::QtMultimedia).toStdString() ? MovieClass::QtMultimedia : MovieClass::FFmpeg;
}

MovieClass otherMovieClass(MovieClass movieClass)
{
    // Automatic is handled like FFmpeg here and gives Qt Multimedia.
    return movieClass == MovieClass::QtMultimedia ? MovieClass::FFmpeg : MovieClass::QtMultimedia;
}

QString movieClassName(MovieClass movieClass)
{
    return movieClass == MovieClass::QtMultimedia ? QStringLiteral("Qt Multimedia") : QStringLiteral("FFmpeg");
}
