#pragma once

#include "subtitle/SubtitleImage.h"
#include "subtitle/SubtitleText.h"

#include <functional>
#include <mutex>

class SubtitleRenderer;

// One timed subtitle: styled text or a picture, shown from its begin to its end (seconds of
// the track's time line; an end of -1 is open). Its rendered image is kept with the stamp of
// the attributes it was made with.
class MSubtitleItem {
public:
    MSubtitleItem(SubtitleText string, float beginTime, float endTime);
    MSubtitleItem(SubtitleImagePtr image, float beginTime, float endTime);

    const SubtitleText& string() const { return _string; }
    const SubtitleImagePtr& image() const { return _image; }
    float beginTime() const { return _beginTime; }
    float endTime() const { return _endTime; }
    void setBeginTime(float time) { _beginTime = time; }
    void setEndTime(float time) { _endTime = time; }
    void appendString(const SubtitleText& string) { _string.append(string); }
    // A further line of overlapping cues.
    void joinLine(const SubtitleText& line);

    // The image made with this stamp, or none while it is missing, stale or being made; never
    // waits for the render thread.
    SubtitleImagePtr texImage(int stamp);
    int texStamp();
    SubtitleImagePtr makeTexImage(SubtitleRenderer& renderer, int stamp, const std::function<bool()>& stopped);
    void releaseTexImage();

private:
    SubtitleText _string;
    SubtitleImagePtr _image;
    float _beginTime;
    float _endTime;
    std::mutex _texLock;
    SubtitleImagePtr _texImage;
    int _texStamp = 0;
};
