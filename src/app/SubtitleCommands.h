#pragma once

#include "subtitle/MSubtitleParser.h"
#include "view/SubtitleAttributes.h"

#include <QString>

#include <functional>
#include <set>
#include <string>

class QAction;
class QMenu;
class SubtitleDisplay;
class UserDefaults;

// The subtitle category of the controller as a plain class: which tracks of the open movie
// are enabled and attached, the Subtitle menu's track and position items, and the commands
// that change the look, the timing, the letter box and the screen margin, each reporting its
// new value on the view.
class SubtitleCommands {
public:
    SubtitleCommands(UserDefaults& defaults, SubtitleDisplay& display, QMenu& menu);

    // The fixed items of the Subtitle menu, each marked with its action and tag; triggered
    // items call perform.
    void buildMenu(const std::function<void(QAction*)>& perform);

    const SubtitleTracks& subtitles() const { return _subtitles; }
    void setSubtitles(SubtitleTracks tracks);
    std::set<std::string>& subtitleNameSet() { return _subtitleNameSet; }
    // Called when the reopen of subtitle files is asked for by enabling them again.
    void setReopenSubtitles(std::function<void()> reopen) { _reopenSubtitles = std::move(reopen); }

    void autoenableSubtitles();
    void updateExternalSubtitleTrackNames();
    void updateMovieViewSubtitles();
    int enabledSubtitleCount() const;
    // A track index, or below 0 for the next track.
    void changeSubtitleLanguage(int index);
    void updateSubtitleLanguageMenuItems();
    void updateSubtitlePositionMenuItem();

    void changeSubtitleVisible();
    void setSubtitleEnable(bool enable);
    // Direction below 0 smaller or later, above 0 bigger or earlier, 0 the default; the new value.
    float changeSubtitleFontSizeValue(int direction);
    float changeSubtitleVMarginValue(int direction);
    float changeSubtitleSyncValue(int direction);
    void changeSubtitleFontSize(int direction);
    void changeSubtitleVMargin(int direction);
    void changeSubtitleSync(int direction);
    void setSubtitleHMargin(float percent);
    void setSubtitleVMargin(float percent);
    void setSubtitleLineSpacing(float spacing);
    void setSubtitleScreenMargin(float points);
    void setSubtitlePosition(int code);
    void changeSubtitlePosition();
    void setLetterBoxHeight(int lines);
    // A menu item's tag: below 0 steps, 0 to 4 a position, 5 or more the default.
    void subtitlePositionAction(int tag);
    // A menu item's tag: 0 to 3 or 100, anything else the default.
    void letterBoxHeightAction(int tag);

    // The look the user defaults hold, for the attributes the mask names.
    void applyDefaultAttributes(uint32_t mask = SubtitleAttributes::StartUp);
    // The letter box the user defaults hold, given to the view at start-up.
    void applyDefaultLetterBox();

private:
    QAction* fixedItem(int action, int tag) const;
    QString itemTitle(int action, int tag) const;
    float stepAttribute(uint32_t mask, int direction);
    void setClampedAttribute(uint32_t mask, float value, float minimum, float maximum, const char* format, const char* name);

    UserDefaults& _defaults;
    SubtitleDisplay& _display;
    QMenu& _menu;
    SubtitleTracks _subtitles;
    std::set<std::string> _subtitleNameSet;
    std::function<void()> _reopenSubtitles;
    std::function<void(QAction*)> _perform;
};
