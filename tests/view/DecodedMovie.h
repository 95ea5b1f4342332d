#pragma once

#include "movie/MMovie_FFmpeg.h"
#include "view/MMovieView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A movie file made by the test, played by the engine.
inline std::unique_ptr<MMovie> openDecodedMovie(const std::string& path)
{
    MovieInfo info;
    Error error;
    if (!MMovie::getMovieInfo(info, path, error))
        return nullptr;
    return MMovie_FFmpeg::create(path, std::move(info), false, error);
}

// Shows the movie in the view on the output, plays until a picture is shown, then pauses.
inline ::testing::AssertionResult showPausedPicture(MMovieView& view, MMovie& movie, const char* output, QSize size)
{
    view.setVideoOutput(QString::fromLatin1(output));
    view.resize(size);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return ::testing::AssertionFailure() << "the view was not shown";
    view.hideLogo();
    view.setMovie(&movie);
    movie.setRate(1.0f);
    // As the application does on the movie's rate and time notifications, which come from
    // the movie's threads.
    for (int i = 0; i < 1000 && !view.shownImage(); ++i) {
        view.playbackRateChanged();
        view.currentTimeChanged();
        QTest::qWait(10);
    }
    movie.setRate(0);
    view.playbackRateChanged();
    if (!view.shownImage())
        return ::testing::AssertionFailure() << "no picture was shown";
    QTest::qWait(100);
    return ::testing::AssertionSuccess();
}
