#pragma once

#include "movie/Error.h"

#include <QString>
#include <QUrl>

#include <memory>

class MMovie;

// Builds the movie for a URL: probes it, picks the decoder and creates the movie. The
// controller never names a concrete movie class; tests give it movies of their own.
class MovieFactory {
public:
    virtual ~MovieFactory() = default;
    // The movie, or null with `error` set.
    virtual std::unique_ptr<MMovie> movieFromURL(const QUrl& url, Error& error) = 0;
};

// The text shown under "Cannot open file" for an engine error.
QString describeMovieError(const Error& error);
