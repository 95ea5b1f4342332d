/*
 * Drives RemoteControl with button numbers, each with a press or release flag, and collects the
 * commands its callback gets back. Repeats arrive over time, so the tests wait with QTest::qWait,
 * which keeps the event loop running, and then look at how many commands were collected. The last
 * test covers the step before that: Qt key events go through a MediaKeys event filter, and the
 * button and press pairs it emits are compared with the expected lists.
 */
#include "platform/MediaKeys.h"
#include "platform/RemoteControl.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class RemoteControlTest : public testing::Test {
protected:
    // Once stopped, the remote ignores presses until the next start, so every test begins with it
    // listening.
    void SetUp() override { remote.startRemoteControl(); }

    // Declared before the remote, whose callback appends to it: members are destroyed in reverse
    // order, so the vector outlives the callback.
    std::vector<int> commands;
    RemoteControl remote{[this](int button) { commands.push_back(button); }};
};

TEST_F(RemoteControlTest, ClickedButtonsActOnceOnPressAndUnknownOnesNotAtAll)
{
    // Each row holds the whole command list for one press and release, so a second command sent on
    // the release would fail the row as well.
    const struct {
        int button;
        std::vector<int> expected;
    } cases[] = {
        {RemoteControl::Menu, {RemoteControl::Menu}},
        {RemoteControl::Play, {RemoteControl::Play}},
        {RemoteControl::Right, {RemoteControl::Right}},
        {RemoteControl::Left, {RemoteControl::Left}},
        {RemoteControl::MenuHold, {RemoteControl::MenuHold}},
        {RemoteControl::PlayHold, {RemoteControl::PlayHold}},
        {1, {}},
        {128, {}},
        {8192, {}},
    };
    for (const auto& c : cases) {
        commands.clear();
        remote.remoteButton(c.button, true);
        remote.remoteButton(c.button, false);
        // Gives the event loop time to deliver a command that comes late, before the list is
        // compared.
        QTest::qWait(30);
        EXPECT_EQ(commands, c.expected) << c.button;
        EXPECT_FALSE(remote.isRepeating());
    }
}

TEST_F(RemoteControlTest, AHeldButtonActsAtOnceAfterHalfASecondAndThenFast)
{
    for (int button : {int(RemoteControl::Plus), int(RemoteControl::Minus), int(RemoteControl::RightHold), int(RemoteControl::LeftHold)}) {
        commands.clear();
        // Started before the press, so it never shows less than the time the button has been down.
        // A reading below kFirstRepeatMs therefore proves that the first repeat was not yet due.
        QElapsedTimer held;
        held.start();
        remote.remoteButton(button, true);
        EXPECT_EQ(commands.size(), 1u) << button;
        QTest::qWait(400);
        // A loaded machine may wake late, never early.
        if (held.elapsed() < RemoteControl::kFirstRepeatMs) {
            EXPECT_EQ(commands.size(), 1u) << button;
        }
        // Brings the hold to at least 600 ms, past the first repeat and into the fast ones.
        QTest::qWait(200);
        remote.remoteButton(button, false);
        const size_t atRelease = commands.size();
        // At once, at 0.5 s and about ten times in the last 0.1 s.
        EXPECT_GE(atRelease, 3u) << button;
        // One command on the press, one at half a second and about ten fast ones make 12, with one
        // to spare.
        EXPECT_LE(atRelease, 13u) << button;
        EXPECT_TRUE(std::all_of(commands.begin(), commands.end(), [button](int b) { return b == button; }));
        // About ten more repeats would fit into this wait, so a timer left running would change
        // the count.
        QTest::qWait(100);
        EXPECT_EQ(commands.size(), atRelease) << "no repeat after the release of " << button;
    }
}

TEST_F(RemoteControlTest, RepeatEndsWhenListeningStopsAndButtonsAreIgnoredUntilItStarts)
{
    remote.remoteButton(RemoteControl::Plus, true);
    ASSERT_TRUE(remote.isRepeating());
    // The button is still down here: the repeat has to end without a release.
    remote.stopRemoteControl();
    EXPECT_FALSE(remote.isRepeating());
    // Longer than the half second before the first repeat, so a repeat still pending would add a
    // second command.
    QTest::qWait(600);
    EXPECT_EQ(commands.size(), 1u);

    remote.remoteButton(RemoteControl::Play, true);
    EXPECT_EQ(commands.size(), 1u);
    remote.startRemoteControl();
    // The same press that was ignored while stopped now counts, taking the total from 1 to 2.
    remote.remoteButton(RemoteControl::Play, true);
    EXPECT_EQ(commands.size(), 2u);
}

TEST_F(RemoteControlTest, ReleasingAnotherButtonLeavesTheRepeatRunning)
{
    remote.remoteButton(RemoteControl::Plus, true);
    // Neither release matches the held Plus, so the repeat goes on until Plus itself is released.
    remote.remoteButton(RemoteControl::Minus, false);
    remote.remoteButton(RemoteControl::Play, false);
    EXPECT_TRUE(remote.isRepeating());
    remote.remoteButton(RemoteControl::Plus, false);
    EXPECT_FALSE(remote.isRepeating());
}

TEST(MediaKeys, KeysBecomeButtonsAndAHeldNextKeyBecomesTheHeldButton)
{
    std::vector<std::pair<int, bool>> buttons;
    MediaKeys keys([&](int button, bool down) { buttons.emplace_back(button, down); });
    QWidget widget;
    widget.installEventFilter(&keys);
    // sendEvent delivers the event before it returns, so the buttons can be compared right away
    // without waiting.
    auto send = [&](QEvent::Type type, int key, bool autoRepeat) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        return QCoreApplication::sendEvent(&widget, &event);
    };
    using B = RemoteControl::Button;
    const struct {
        int key;
        std::vector<std::pair<int, bool>> expected;
    } clicks[] = {
        {Qt::Key_MediaTogglePlayPause, {{B::Play, true}, {B::Play, false}}},
        {Qt::Key_MediaPlay, {{B::Play, true}, {B::Play, false}}},
        {Qt::Key_VolumeUp, {{B::Plus, true}, {B::Plus, false}}},
        {Qt::Key_VolumeDown, {{B::Minus, true}, {B::Minus, false}}},
        {Qt::Key_MediaNext, {{B::Right, true}, {B::Right, false}}},
        {Qt::Key_MediaPrevious, {{B::Left, true}, {B::Left, false}}},
    };
    for (const auto& c : clicks) {
        buttons.clear();
        EXPECT_TRUE(send(QEvent::KeyPress, c.key, false));
        EXPECT_TRUE(send(QEvent::KeyRelease, c.key, false));
        EXPECT_EQ(buttons, c.expected) << c.key;
    }

    buttons.clear();
    send(QEvent::KeyPress, Qt::Key_MediaNext, false);
    // Qt reports a held key as pairs of release and press marked as auto-repeat. Of the eight
    // events sent here, the first press gives Right, the first repeat gives RightHold, the other
    // repeats give nothing, and the real release ends RightHold and then Right.
    for (int repeat = 0; repeat < 3; ++repeat) {
        send(QEvent::KeyRelease, Qt::Key_MediaNext, true);
        send(QEvent::KeyPress, Qt::Key_MediaNext, true);
    }
    send(QEvent::KeyRelease, Qt::Key_MediaNext, false);
    const std::vector<std::pair<int, bool>> held = {{B::Right, true}, {B::RightHold, true}, {B::RightHold, false}, {B::Right, false}};
    EXPECT_EQ(buttons, held);

    buttons.clear();
    send(QEvent::KeyPress, Qt::Key_Space, false);
    EXPECT_TRUE(buttons.empty());
}

} // namespace
