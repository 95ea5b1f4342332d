/*
 * Tables of menu items and data sizes are checked here against the results they must give. Small
 * builders make a MenuState, a test changes single fields of it, and each row pairs an action, its
 * tag and a state with whether validateMenuItem must enable the item. The first table leaves the
 * first-responder flag at its default, the second works with states that clear it. The last test
 * covers the text for sizes and bit rates.
 */
#include "app/MenuValidation.h"
#include "app/DataSizeText.h"

#include <gtest/gtest.h>

namespace {

// The base of the states with a movie. Fields not set here keep MenuState's defaults, so a test
// names only what it changes. The item count matters to previous and next, which a count of 0
// turns off.
MenuState withMovie()
{
    MenuState state;
    state.movieOpen = true;
    state.mainWindowIsKey = true;
    state.playlistCount = 3;
    return state;
}

// Both counts are stored as given, so callers keep `enabled` at or below `count`: (4, 3) is four
// tracks with three of them on.
MenuState withSubtitles(int count, int enabled)
{
    MenuState state = withMovie();
    state.subtitleCount = count;
    state.enabledSubtitleCount = enabled;
    return state;
}

// Moves the focus away from the movie view while the movie stays open. The full-screen flag and
// the flag of the key window are separate fields, and both are set here.
MenuState fullScreenWindowKey()
{
    MenuState state = withMovie();
    state.movieViewIsFirstResponder = false;
    state.keyWindowIsFullScreen = true;
    state.fullScreen = true;
    return state;
}

struct Case {
    const char* what;
    MenuAction action;
    int tag;
    MenuState state;
    bool enabled;
    // In the rows, {true, false} is an alternate item that is off and {true, true} one that is on.
    // Rows that leave the marks out test a plain item.
    MenuItemMarks marks = {};
};

// Each state derived below changes one field of the state it was copied from, so a row that fails
// points to the rule for that field.
TEST(MenuValidation, ItemsFollowTheStateTheyNeed)
{
    MenuState none;
    MenuState movie = withMovie();
    MenuState differentDisplaySize = withMovie();
    differentDisplaySize.displaySizeDiffersFromEncoded = true;
    MenuState audio = withMovie();
    audio.hasAudioTracks = true;
    MenuState fullScreen = withMovie();
    fullScreen.fullScreen = true;
    MenuState underScan = withMovie();
    underScan.fullScreenUnderScan = 10;
    MenuState subtitlesOff = withMovie();
    subtitlesOff.subtitleEnable = false;
    // Starts from the state without a movie, so its row shows that full navigation needs the flag
    // and no open movie.
    MenuState fullNav;
    fullNav.fullNavUse = true;
    MenuState emptyPlaylist = withMovie();
    emptyPlaylist.playlistCount = 0;
    MenuState playlistKey = withMovie();
    playlistKey.keyWindowIsPlaylist = true;
    // Adds the playlist window to the full-screen state. With that window key an item is off
    // outside full screen, and this state shows that full screen lifts the block.
    MenuState playlistKeyInFullScreen = fullScreen;
    playlistKeyInFullScreen.keyWindowIsPlaylist = true;
    MenuState otherWindowKey = withMovie();
    otherWindowKey.mainWindowIsKey = false;

    // Rows mostly come in pairs, one on each side of a rule. The tag can change the rule: seek
    // tags 40 and -40 need subtitles, while 10 is on even without a movie. For alternate languages
    // the limit is three tracks on: with 2 on another may be added, with 3 on it may not, yet one
    // that is on stays enabled so that it can be turned off.
    const Case cases[] = {
        {"Open URL never, not even with a movie", MenuAction::openURLAction, 0, movie, false},
        {"Open URL never without one", MenuAction::openURLAction, 0, none, false},
        {"reopen needs a movie", MenuAction::reopenMovieAction, 0, none, false},
        {"reopen with a movie", MenuAction::reopenMovieAction, 0, movie, true},
        {"full navigation follows its default", MenuAction::fullNavigationAction, 0, none, false},
        {"full navigation on", MenuAction::fullNavigationAction, 0, fullNav, true},
        {"next subtitle needs subtitles", MenuAction::seekAction, 40, movie, false},
        {"previous subtitle needs subtitles", MenuAction::seekAction, -40, movie, false},
        {"next subtitle with subtitles", MenuAction::seekAction, 40, withSubtitles(1, 1), true},
        {"other seeks are always on", MenuAction::seekAction, 10, none, true},
        {"previous/next needs a playlist item", MenuAction::prevNextMovieAction, 1, emptyPlaylist, false},
        {"previous/next with items", MenuAction::prevNextMovieAction, -1, movie, true},
        {"range repeat needs a movie", MenuAction::rangeRepeatAction, -1, none, false},
        {"range repeat with a movie", MenuAction::rangeRepeatAction, 0, movie, true},
        {"desktop background not in full screen", MenuAction::desktopBackgroundAction, 0, fullScreen, false},
        {"desktop background with a movie", MenuAction::desktopBackgroundAction, 0, movie, true},
        {"aspect ratio tag 1 needs a display size of its own", MenuAction::aspectRatioAction, 1, movie, false},
        {"aspect ratio tag 1 with one", MenuAction::aspectRatioAction, 1, differentDisplaySize, true},
        {"other aspect ratios need a movie only", MenuAction::aspectRatioAction, 2, movie, true},
        {"aspect ratio needs a movie", MenuAction::aspectRatioAction, 2, none, false},
        {"under-scan needs a value", MenuAction::fullScreenUnderScanAction, 0, movie, false},
        {"under-scan with a value", MenuAction::fullScreenUnderScanAction, 0, underScan, true},
        {"audio track needs tracks", MenuAction::audioTrackAction, 0, movie, false},
        {"audio track with tracks", MenuAction::audioTrackAction, 0, audio, true},
        {"save image needs a movie", MenuAction::saveCurrentImage, 0, none, false},
        {"open subtitle with a movie", MenuAction::openSubtitleFileAction, 0, movie, true},
        {"open subtitle while subtitles are off", MenuAction::addSubtitleFileAction, 0, subtitlesOff, false},
        {"reopen subtitle needs subtitles", MenuAction::reopenSubtitleAction, 0, movie, false},
        {"subtitle look needs a track", MenuAction::subtitleFontSizeAction, 1, movie, false},
        {"subtitle sync with a track", MenuAction::subtitleSyncAction, 0, withSubtitles(1, 0), true},
        {"an alternate language item adds a third", MenuAction::subtitleLanguageAction, 0, withSubtitles(4, 2), true, {true, false}},
        {"but not a fourth", MenuAction::subtitleLanguageAction, 0, withSubtitles(4, 3), false, {true, false}},
        {"an alternate item that is on can be turned off", MenuAction::subtitleLanguageAction, 0, withSubtitles(4, 3), true, {true, true}},
        {"a plain language item with three on", MenuAction::subtitleLanguageAction, 0, withSubtitles(4, 3), true},
        {"always on top needs the main window key", MenuAction::alwaysOnTopAction, 0, otherWindowKey, false},
        {"always on top with it key", MenuAction::alwaysOnTopAction, 0, movie, true},
        {"anything else always", MenuAction::volumeAction, 1, none, true},
        {"playlist window key disables everything", MenuAction::openFileAction, 0, playlistKey, false},
        {"but not in full screen", MenuAction::rangeRepeatAction, 0, playlistKeyInFullScreen, true},
    };
    // EXPECT lets the remaining rows run after a failure, and `what` in the message tells which
    // row it was.
    for (const Case& c : cases)
        EXPECT_EQ(validateMenuItem(c.action, c.tag, c.state, c.marks), c.enabled) << c.what;
}

// Here the movie view is not first responder, and the same item can give another result. Opening a
// file with the playlist window key is off in the test above and on here, with the first-responder
// flag as the only difference between the two states.
TEST(MenuValidation, ItemsOutsideTheMovieView)
{
    MenuState fullScreenKey = fullScreenWindowKey();
    MenuState navigating = fullScreenKey;
    navigating.navigating = true;
    MenuState playlistShown = fullScreenKey;
    playlistShown.playlistWindowVisible = true;
    // Seeking by 10 without a movie is off in this state, though the test above expects it on when
    // the first-responder flag keeps its default.
    MenuState noMovie = fullScreenKey;
    noMovie.movieOpen = false;
    MenuState playlistKey = withMovie();
    playlistKey.movieViewIsFirstResponder = false;
    playlistKey.keyWindowIsPlaylist = true;

    const Case cases[] = {
        {"full navigation in the full-screen window", MenuAction::fullNavigationAction, 0, fullScreenKey, true},
        {"previous/next while not navigating", MenuAction::prevNextMovieAction, 1, fullScreenKey, true},
        {"previous/next while navigating", MenuAction::prevNextMovieAction, 1, navigating, false},
        {"seeks need a movie", MenuAction::seekAction, 10, noMovie, false},
        {"seeks with one", MenuAction::seekAction, -10, fullScreenKey, true},
        {"subtitle seeks still need subtitles", MenuAction::seekAction, 40, fullScreenKey, false},
        {"full screen needs the playlist window hidden", MenuAction::fullScreenAction, 0, playlistShown, false},
        {"full screen with it hidden", MenuAction::fullScreenAction, 0, fullScreenKey, true},
        {"fill needs a movie only", MenuAction::fullScreenFillAction, 0, playlistShown, true},
        {"desktop background not in full screen", MenuAction::desktopBackgroundAction, 0, fullScreenKey, false},
        {"others are off there", MenuAction::rangeRepeatAction, 0, fullScreenKey, false},
        {"playlist item with the playlist window key", MenuAction::playlistAction, 0, playlistKey, true},
        {"open is always on", MenuAction::openFileAction, 0, playlistKey, true},
        {"anything else is off", MenuAction::volumeAction, 1, playlistKey, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(validateMenuItem(c.action, c.tag, c.state, c.marks), c.enabled) << c.what;
}

// Gigabytes start at exactly 1024 MiB, so 1023.99 MiB is still shown in MB and 1536 MiB becomes
// 1536 / 1024 = 1.50 GB. The bit rate is cut to whole thousands, not rounded: 4999999 gives 4999
// and 999 gives 0. A rate of zero or below leaves that part of the text out.
TEST(DataSizeText, SizeInMegaOrGigabytesAndTheBitRate)
{
    constexpr int64_t MiB = 1024 * 1024;
    struct {
        int64_t size;
        int64_t bitRate;
        const char* text;
    } cases[] = {
        {1536 * MiB, 0, "1.50 GB"},
        {int64_t(1023.99 * MiB), 0, "1023.99 MB"},
        {1024 * MiB, 0, "1.00 GB"},
        {0, 0, "0.00 MB"},
        {5 * MiB, 4999999, "5.00 MB,  4999 kbps"},
        {5 * MiB, 999, "5.00 MB,  0 kbps"},
        {5 * MiB, -1, "5.00 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dataSizeBpsText(c.size, c.bitRate).toStdString(), c.text);
}

} // namespace
