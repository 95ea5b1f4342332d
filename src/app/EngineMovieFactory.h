#pragma once

#include "app/MovieFactory.h"

// Probes a URL and builds the movie with our own engine.
class EngineMovieFactory : public MovieFactory {
public:
    std::unique_ptr<MMovie> movieFromURL(const QUrl& url, Error& error) override;
};
