/*
 * Decides from a snapshot of the application's state whether a menu item is enabled. The first
 * responder selects one of two rule sets: with the movie view, actions without a rule are enabled;
 * with another view, they are disabled. The functions read only their arguments, so a caller must
 * fill in a current MenuState before each validation.
 */
#include "app/MenuValidation.h"

#include <cstdlib>

namespace {

// Tags of 40 and -40 are the seeks by subtitle, forward and back; they need subtitles, while other
// seek tags do not.
bool subtitleSeekTag(int tag)
{
    return std::abs(tag) == 40;
}

bool subtitleSeekEnabled(const MenuState& state)
{
    return state.movieOpen && state.subtitleCount > 0;
}

bool withMovieView(MenuAction action, int tag, const MenuState& state, MenuItemMarks marks)
{
    // Outside full screen, a playlist as key window disables everything here, including the
    // actions the default below would allow.
    if (!state.fullScreen && state.keyWindowIsPlaylist)
        return false;
    switch (action) {
    case MenuAction::openURLAction:
        return false;
    case MenuAction::reopenMovieAction:
    case MenuAction::rangeRepeatAction:
    case MenuAction::movieSizeAction:
    case MenuAction::fullScreenAction:
    case MenuAction::fullScreenFillAction:
    case MenuAction::saveCurrentImage:
        return state.movieOpen;
    case MenuAction::fullNavigationAction:
        return state.fullNavUse;
    // An ordinary seek is enabled here even with no movie open, unlike in the full-screen branch
    // of withOtherResponder.
    case MenuAction::seekAction:
        return !subtitleSeekTag(tag) || subtitleSeekEnabled(state);
    case MenuAction::prevNextMovieAction:
        return state.playlistCount > 0;
    case MenuAction::desktopBackgroundAction:
        return state.movieOpen && !state.fullScreen;
    case MenuAction::aspectRatioAction:
        // Tag 1 is offered only when the display size differs from the encoded one; the other
        // ratios need just an open movie.
        return state.movieOpen && (tag != 1 || state.displaySizeDiffersFromEncoded);
    case MenuAction::fullScreenUnderScanAction:
        return state.movieOpen && state.fullScreenUnderScan > 0;
    case MenuAction::audioTrackAction:
        return state.hasAudioTracks;
    case MenuAction::openSubtitleFileAction:
    case MenuAction::addSubtitleFileAction:
        return state.movieOpen && state.subtitleEnable;
    case MenuAction::reopenSubtitleAction:
        return state.subtitleCount > 0;
    case MenuAction::subtitleLanguageAction:
        // An alternate item adds a track to those shown; more than three at once is refused.
        if (state.subtitleCount == 0)
            return false;
        // With three tracks shown, an alternate item that is off is refused, but one that is on
        // stays enabled so its track can be taken away. A plain item is not limited by the count.
        return !marks.alternate || marks.on || state.enabledSubtitleCount < 3;
    case MenuAction::subtitleVisibleAction:
    case MenuAction::subtitleFontSizeAction:
    case MenuAction::subtitleVMarginAction:
    case MenuAction::subtitlePositionAction:
    case MenuAction::subtitleSyncAction:
        return state.subtitleCount > 0;
    case MenuAction::alwaysOnTopAction:
        return state.mainWindowIsKey;
    default:
        return true;
    }
}

// Opening a file is tested first so that it works from any window. After that the full-screen
// window has its own short list, and the playlist window admits only its own action.
bool withOtherResponder(MenuAction action, int tag, const MenuState& state)
{
    if (action == MenuAction::openFileAction)
        return true;
    if (state.keyWindowIsFullScreen) {
        switch (action) {
        case MenuAction::fullNavigationAction:
            return true;
        case MenuAction::prevNextMovieAction:
            // While the user is browsing, moving to the previous or next movie is refused even if
            // the playlist has items.
            return !state.navigating && state.playlistCount > 0;
        case MenuAction::seekAction:
            return subtitleSeekTag(tag) ? subtitleSeekEnabled(state) : state.movieOpen;
        case MenuAction::fullScreenAction:
            return state.movieOpen && !state.playlistWindowVisible;
        case MenuAction::fullScreenFillAction:
            return state.movieOpen;
        case MenuAction::desktopBackgroundAction:
            return state.movieOpen && !state.playlistWindowVisible && !state.fullScreen;
        // This return ends the full-screen case, so the playlist rule below is not reached when
        // both key window flags are set.
        default:
            return false;
        }
    }
    return state.keyWindowIsPlaylist && action == MenuAction::playlistAction;
}

} // namespace

bool validateMenuItem(MenuAction action, int tag, const MenuState& state, MenuItemMarks marks)
{
    if (state.movieViewIsFirstResponder)
        return withMovieView(action, tag, state, marks);
    return withOtherResponder(action, tag, state);
}
