#pragma once

#include "app/MovieFactory.h"
#include "movie/MMovie.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

// A movie that only remembers what it was told, and reports rate changes as the engine does.
class FakeMovie : public MMovie {
public:
    FakeMovie(const std::string& path, MovieInfo& info)
        : MMovie(path, info)
    {
        ++live;
    }
    ~FakeMovie() override { --live; }
    float currentTime() const override { return mTime; }
    float rate() const override { return mRate; }
    void setRate(float rate) override
    {
        mRate = rate;
        post(MMovieNotification::RateChange);
    }
    void gotoTime(float time) override { mTime = time; }
    void seekByTime(float delta) override { mSeeks.push_back(delta); }
    // Played to its end.
    void end() { post(MMovieNotification::End); }

    // Fake movies that exist now.
    static inline int live = 0;
    float mTime = 0;
    float mRate = 0;
    std::vector<float> mSeeks;
};

// Makes 60-second fake movies, or fails as the engine does when told to.
class FakeMovieFactory : public MovieFactory {
public:
    std::unique_ptr<MMovie> movieFromURL(const QUrl& url, MovieClass movieClass, Error& error) override
    {
        classes.push_back(movieClass);
        return movieFromURL(url, error);
    }
    std::unique_ptr<MMovie> movieFromURL(const QUrl& url, Error& error) override
    {
        opened << url;
        liveAtOpen.push_back(FakeMovie::live);
        if (fail || failNames.contains(url.fileName())) {
            error = {"Pelkar", 8, {}};
            return nullptr;
        }
        MovieInfo info;
        info.duration = 60;
        return std::make_unique<FakeMovie>(url.toLocalFile().toStdString(), info);
    }
    bool fail = false;
    // Files that fail to open, by name.
    QStringList failNames;
    QList<QUrl> opened;
    std::vector<MovieClass> classes;
    // How many movies were still open at each open.
    std::vector<int> liveAtOpen;
};
