/*
 * Checks when the play panel and the pointer are hidden over a movie, and how the screens are
 * blacked out and cleared. PlayPanelAutoHide remembers when the panel was last shown and decides
 * from that time and a Situation passed in by the caller, so a hand-moved clock and plain structs
 * are enough to test it. ScreenFader is run on the real screens with very short fades.
 */
#include "ui/PlayPanelAutoHide.h"
#include "ui/ScreenFader.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
using namespace std::chrono_literals;
using Situation = PlayPanelAutoHide::Situation;

struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    PlayPanelAutoHide::Clock clock()
    {
        // The function refers to this object, so a FakeClock must stay where it is and outlive the
        // PlayPanelAutoHide that uses it.
        return [this] { return now; };
    }
};

// The situation in which both panel and pointer may be hidden. pointerVisible keeps its default,
// which has to be true for the pointer to be hidden.
Situation shownOverMovie()
{
    Situation s;
    s.panelVisible = true;
    s.movieWindowKey = true;
    s.pointerInMovieWindow = true;
    return s;
}
} // namespace

TEST(PlayPanelAutoHide, HidesASecondAfterItWasLastShownUnlessHeldOrPointedAt)
{
    const struct {
        const char* name;
        std::chrono::milliseconds after;
        // A plain function pointer, so the lambdas in the table can't capture anything.
        void (*change)(Situation&);
        bool hidePanel;
        bool hidePointer;
    } cases[] = {
        {"too soon", 1000ms, [](Situation&) {}, false, false},
        {"after a second", 1001ms, [](Situation&) {}, true, true},
        {"dragged", 5s, [](Situation& s) { s.dragging = true; }, false, false},
        {"pointer on the panel", 5s, [](Situation& s) { s.pointerOverPanel = true; }, false, false},
        {"another window is key", 5s, [](Situation& s) { s.movieWindowKey = false; }, false, false},
        {"control panel up", 5s, [](Situation& s) { s.controlPanelVisible = true; }, true, false},
        {"pointer outside", 5s, [](Situation& s) { s.pointerInMovieWindow = false; }, true, false},
    };
    for (const auto& c : cases) {
        FakeClock clock;
        PlayPanelAutoHide autoHide(clock.clock());
        autoHide.panelShown();
        clock.now += c.after;
        Situation s = shownOverMovie();
        c.change(s);
        const PlayPanelAutoHide::Decision decision = autoHide.autoHide(s);
        EXPECT_EQ(decision.hidePanel, c.hidePanel) << c.name;
        EXPECT_EQ(decision.hidePointer, c.hidePointer) << c.name;
    }
}

TEST(PlayPanelAutoHide, ShowingAgainRestartsTheSecondAndAHiddenPanelHidesThePointer)
{
    FakeClock clock;
    PlayPanelAutoHide autoHide(clock.clock());
    autoHide.panelShown();
    clock.now += 800ms;
    autoHide.panelShown();
    clock.now += 800ms;
    // 1600 ms have passed since the first showing but only 800 ms since the second, and the second
    // one counts. Another 300 ms make it 1100 ms.
    EXPECT_FALSE(autoHide.autoHide(shownOverMovie()).hidePanel);
    clock.now += 300ms;
    EXPECT_TRUE(autoHide.autoHide(shownOverMovie()).hidePanel);
    EXPECT_FALSE(autoHide.shownRecently());

    Situation hidden = shownOverMovie();
    hidden.panelVisible = false;
    EXPECT_TRUE(autoHide.autoHide(hidden).hidePointer);
    // A pointer that is already hidden needs no second request.
    hidden.pointerVisible = false;
    EXPECT_FALSE(autoHide.autoHide(hidden).hidePointer);
}

TEST(ScreenFader, BlacksOutOnceAndClearsOnFadeIn)
{
    ScreenFader fader(QGuiApplication::screens());
    // Fading in with nothing faded out must do no harm.
    fader.fadeIn(0);
    EXPECT_FALSE(fader.isBlack());
    fader.fadeOut(0.05);
    ASSERT_EQ(fader.fadeWindows().size(), size_t(QGuiApplication::screens().size()));
    const QWidget* first = fader.fadeWindows().front().get();
    // Full opacity right after the call shows that fadeOut() returns only when the fade is
    // finished.
    EXPECT_DOUBLE_EQ(first->windowOpacity(), 1.0);
    EXPECT_EQ(first->geometry(), QGuiApplication::screens().front()->geometry());
    fader.fadeOut(0);
    // The same window object shows that a second fade-out while black builds nothing new.
    EXPECT_EQ(fader.fadeWindows().front().get(), first);
    fader.fadeIn(0.05);
    EXPECT_FALSE(fader.isBlack());
}
