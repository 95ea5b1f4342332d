#pragma once

#include "movie/MMovie.h"

#include <atomic>
#include <memory>
#include <mutex>

class QAudioOutput;
class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

inline constexpr const char* kQtMultimediaErrorDomain = "QtMultimedia";

enum MMovieQtMultimediaErrorCode {
    kQtMultimediaErrorNoSize = 5,
    kQtMultimediaErrorNoVideo = 6,
    // The player is missing or refuses the file; the message says which.
    kQtMultimediaErrorCannotPlay = 7,
};

// The movie played by Qt Multimedia's player instead of our engine: the second decoder, for
// files the engine cannot open or codecs the user gives to it. Its pictures still reach our
// picture path through a video sink, so colour, orientation, capture and subtitles work as
// with the engine. Lives on the application's thread.
class MMovie_QtMultimedia final : public MMovie {
public:
    // `info` may be empty: the probe may have failed on a file the player reads.
    static std::unique_ptr<MMovie> create(const std::string& path, MovieInfo&& info, Error& error);
    ~MMovie_QtMultimedia() override;

    std::string name() const override { return "Qt Multimedia"; }
    void cleanup() override;

    void setVolume(float volume) override;
    void setMuted(bool muted) override;
    float currentTime() const override;
    float rate() const override;
    void setRate(float rate) override;
    void stepBackward() override;
    void stepForward() override;
    void gotoBeginning() override;
    void gotoEnd() override;
    void gotoTime(float time) override;
    void seekByTime(float delta) override;
    MImageRef nextImage(double displayHostTime) override;

private:
    MMovie_QtMultimedia(const std::string& path, MovieInfo& info, std::unique_ptr<QMediaPlayer> player);

    void watchPlayer();
    void storeFrame(const QVideoFrame& frame);
    void stepBy(int frames);

    std::unique_ptr<QMediaPlayer> _player;
    QVideoSink* _videoSink = nullptr;
    QAudioOutput* _audioOutput = nullptr;
    // The sink's frames arrive on the player's threads.
    std::atomic<double> _position = 0;
    std::mutex _imageMutex;
    MImageRef _image;
    bool _imageHandedOut = false;
};
