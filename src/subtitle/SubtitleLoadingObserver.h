#pragma once

// Hears a background subtitle load: its start, its progress (the end in movie seconds of the
// items read so far) and its end. Called on the loading thread; an observer that touches a
// user interface re-posts to its own thread.
class SubtitleLoadingObserver {
public:
    virtual ~SubtitleLoadingObserver() = default;
    virtual void subtitleTrackWillLoad(const void* sender) = 0;
    virtual void subtitleTrackIsLoading(const void* sender, float progress) = 0;
    virtual void subtitleTrackDidLoad(const void* sender) = 0;
};
