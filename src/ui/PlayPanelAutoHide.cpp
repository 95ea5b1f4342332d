/*
 * Answers each periodic check with what to hide. A visible panel needs an earlier panelShown(),
 * since without a start time it stays.
 */
#include "ui/PlayPanelAutoHide.h"

PlayPanelAutoHide::PlayPanelAutoHide(Clock clock)
    : mClock(std::move(clock))
{
}

void PlayPanelAutoHide::panelShown()
{
    mLastShowTime = mClock();
}

PlayPanelAutoHide::Decision PlayPanelAutoHide::autoHide(const Situation& s)
{
    const bool pointerMayHide = !s.controlPanelVisible && s.movieWindowKey && s.pointerInMovieWindow;
    if (!s.panelVisible)
        return {false, s.pointerVisible && pointerMayHide};
    if (s.dragging || !s.movieWindowKey || !mLastShowTime || mClock() - *mLastShowTime <= kShowTime)
        return {};
    if (s.pointerOverPanel)
        return {};
    // Hiding is thus decided once per showing.
    mLastShowTime.reset();
    return {true, pointerMayHide};
}
