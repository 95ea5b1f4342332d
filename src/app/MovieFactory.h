#pragma once

#include "movie/Error.h"

#include <QString>
#include <QUrl>

#include <memory>

class MMovie;

// Which movie class plays a file: our engine, Qt Multimedia's player, or (Automatic) the
// order the codec's decoder preference gives, the other class after the first.
enum class MovieClass { Automatic, FFmpeg, QtMultimedia };

// Builds the movie for a URL: probes it, picks the decoder and creates the movie. The
// controller never names a concrete movie class; tests give it movies of their own.
class MovieFactory {
public:
    virtual ~MovieFactory() = default;
    // The movie, or null with `error` set.
    virtual std::unique_ptr<MMovie> movieFromURL(const QUrl& url, Error& error) = 0;
    // With the class asked for; a factory of one kind of movie has no choice to make.
    virtual std::unique_ptr<MMovie> movieFromURL(const QUrl& url, MovieClass movieClass, Error& error);
    // Whether the movies made from now on send AC-3 and DTS to the digital output undecoded.
    void setDigitalAudioOut(bool digitalAudioOut) { mDigitalAudioOut = digitalAudioOut; }
    bool digitalAudioOut() const { return mDigitalAudioOut; }

private:
    bool mDigitalAudioOut = false;
};

// The text shown under "Cannot open file" for an engine error.
QString describeMovieError(const Error& error);
// The class a movie is of, and the one "Reopen With" offers instead.
MovieClass movieClassOf(const MMovie& movie);
MovieClass otherMovieClass(MovieClass movieClass);
// Display name of a class, as its movies give it.
QString movieClassName(MovieClass movieClass);
