#pragma once

#include <QString>

// What the full-screen browser asks of the application: movies to preview and to play, and
// the end of browsing.
class FullNavDelegate {
public:
    virtual ~FullNavDelegate() = default;
    // Opens the movie muted in the preview; false when it cannot be opened.
    virtual bool previewMovie(const QString& path) = 0;
    virtual void closePreviewMovie() = 0;
    // The previewed movie (or, when none is open, the file opened now) plays with sound.
    virtual void playMovie(const QString& path) = 0;
    // Back to the preview: muted, playing.
    virtual void returnToPreview() = 0;
    virtual void endFullNavigation() = 0;
};
