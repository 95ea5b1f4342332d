#pragma once

#include "view/SubtitleAttributes.h"

#include <QString>

#include <memory>

class MSubtitle;

// The movie view's side of subtitles as the controller's commands use it: the attached track,
// visibility, the look, the letter box, the screen margin and the on-screen message.
class SubtitleDisplay {
public:
    virtual ~SubtitleDisplay() = default;

    // The attached track, or null.
    virtual MSubtitle* subtitle() const = 0;
    // Attaches an enabled track unless one is attached already.
    virtual void addSubtitle(const std::shared_ptr<MSubtitle>& track) = 0;
    virtual void removeAllSubtitles() = 0;
    virtual bool subtitleVisible() const = 0;
    virtual void setSubtitleVisible(bool visible) = 0;
    virtual void getSubtitleAttributes(SubtitleAttributes& attributes) const = 0;
    virtual void setSubtitleAttributes(const SubtitleAttributes& attributes) = 0;
    // 0 to 3 lines, or 100 for automatic.
    virtual void setLetterBoxHeight(int lines) = 0;
    // The most lines an automatic letter box gets.
    virtual void setAutoLetterBoxHeightMaxLines(int lines) = 0;
    virtual void setSubtitleScreenMargin(float points) = 0;
    virtual void setMessage(const QString& message) = 0;
};
