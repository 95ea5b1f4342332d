#pragma once

#include "app/MovieFactory.h"
#include "movie/AudioSystemHold.h"

class UserDefaults;

// Probes a URL and builds the movie with our engine or with Qt Multimedia's player, in the
// order the user's codec binding gives (our engine first without defaults); a file one of
// them cannot open goes to the other. The sound system stays up while the factory lives.
class EngineMovieFactory : public MovieFactory {
public:
    explicit EngineMovieFactory(const UserDefaults* defaults = nullptr) : mDefaults(defaults) {}
    std::unique_ptr<MMovie> movieFromURL(const QUrl& url, Error& error) override;
    std::unique_ptr<MMovie> movieFromURL(const QUrl& url, MovieClass movieClass, Error& error) override;

private:
    const UserDefaults* mDefaults;
    AudioSystemHold mAudioSystem;
};
