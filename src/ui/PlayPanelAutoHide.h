#pragma once

#include <chrono>
#include <functional>
#include <optional>

// When the play panel of full screen goes away again: a second after it was last shown, unless
// it is being dragged or the pointer rests on it. The clock is injected so that tests need not
// wait.
class PlayPanelAutoHide {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kShowTime{1000};

    explicit PlayPanelAutoHide(Clock clock = std::chrono::steady_clock::now);

    // What the periodic check sees.
    struct Situation {
        bool panelVisible = false;
        bool dragging = false;
        bool movieWindowKey = false;
        bool pointerOverPanel = false;
        bool pointerInMovieWindow = false;
        bool pointerVisible = true;
        bool controlPanelVisible = false;
    };
    struct Decision {
        bool hidePanel = false;
        bool hidePointer = false;
    };

    void panelShown();
    void panelHidden() { mLastShowTime.reset(); }
    bool shownRecently() const { return mLastShowTime.has_value(); }
    Decision autoHide(const Situation& situation);

private:
    Clock mClock;
    std::optional<std::chrono::steady_clock::time_point> mLastShowTime;
};
