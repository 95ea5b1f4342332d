#pragma once

#include <atomic>

// What the render window reads and drives: the items of one track, the indexes the display
// path publishes, and the work itself. Tests give a fake; the track gives itself.
class SubtitleRenderSource {
public:
    virtual ~SubtitleRenderSource() = default;
    virtual int itemCount() = 0;
    virtual float itemBeginTime(int index) = 0;
    virtual float itemEndTime(int index) = 0;
    virtual void renderItem(int index, int stamp) = 0;
    virtual void releaseItem(int index) = 0;
    virtual int playIndex() = 0;
    virtual int seekIndex() = 0;
    virtual int renderStamp() = 0;
    virtual bool quitRequested() = 0;
    virtual void pause(double seconds) = 0;
};

// The items around the play position that may hold images, moved one change at a time: a
// new render stamp remakes everything, a seek or the play position moves the window and
// releases what falls out of it. No thread of its own; the track's render loop calls step().
class SubtitleRenderWindow {
public:
    static constexpr float kDefaultInterval = 30.0f;

    explicit SubtitleRenderWindow(SubtitleRenderSource& source);

    void setForwardRenderInterval(float seconds) { _forwardRenderInterval = seconds; }
    void setBackwardRenderInterval(float seconds) { _backwardRenderInterval = seconds; }
    float forwardRenderInterval() const { return _forwardRenderInterval; }
    float backwardRenderInterval() const { return _backwardRenderInterval; }

    // Forgets the window and takes the current indexes as handled.
    void reset();
    // True when the stamp, the seek index or the play index moved since the last step.
    bool hasWork();
    // Handles one change: a new stamp before a seek before the play position.
    void step();
    void releaseAll();

    int releaseBeginIndex() const { return _releaseBeginIndex; }
    int releaseEndIndex() const { return _releaseEndIndex; }

private:
    int makeTexImages(int from, int to, float baseTime);
    void releaseTexImages(int from, int to);
    void remakeAllTexImages();
    void remakeForBeyondBackwardSeek(int seekIndex);
    void remakeForBeyondForwardSeek(int seekIndex);
    void remakeForInsideReleaseRange(int index);
    bool windowIsEmpty() const { return _releaseEndIndex < _releaseBeginIndex; }

    SubtitleRenderSource& _source;
    std::atomic<float> _forwardRenderInterval{kDefaultInterval};
    std::atomic<float> _backwardRenderInterval{kDefaultInterval};
    int _releaseBeginIndex = 0;
    int _releaseEndIndex = -1;
    int _lastPlayIndex = -1;
    int _lastSeekIndex = -1;
    int _lastRenderStamp = -1;
};
