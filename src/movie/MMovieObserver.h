#pragma once

class MMovie;

// Receives the four movie notifications. Called on engine threads, never with an engine
// lock held; an observer moves its work to its own thread (the application re-emits them
// as queued signals). An observer must not add or remove observers from inside a call.
class MMovieObserver {
public:
    virtual ~MMovieObserver() = default;

    // MMovieIndexedDurationNotification
    virtual void movieIndexedDurationChanged(MMovie&) {}
    // MMovieRateChangeNotification
    virtual void movieRateChanged(MMovie&) {}
    // MMovieCurrentTimeNotification
    virtual void movieCurrentTimeChanged(MMovie&) {}
    // MMovieEndNotification
    virtual void movieEnded(MMovie&) {}
};

// The notification kinds, for code that posts or records them.
enum class MMovieNotification { IndexedDuration, RateChange, CurrentTime, End };
