/*
 * Drives the slot that merges play, pause, seek and step requests until a command thread takes
 * them, and the lock that keeps workers out while it is held. Most slot tests queue requests on
 * one thread, take the merged result and compare its fields. The last slot test and the lock tests
 * use a second thread, because there the waiting itself is checked.
 */
#include "movie/CommandSlot.h"
#include "movie/PlayLock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// An empty result is reported as a failure but replaced by a default request, so the caller's
// comparisons go on without reading an empty optional.
CommandRequest take(CommandSlot& slot)
{
    std::optional<CommandRequest> request = slot.take();
    EXPECT_TRUE(request);
    return request.value_or(CommandRequest{});
}

TEST(CommandSlotTest, ALaterRequestReplacesAnEarlierOne)
{
    CommandSlot slot;
    slot.requestPlay();
    slot.requestPause();
    EXPECT_EQ(take(slot).command, Command::Pause);
    EXPECT_FALSE(slot.hasRequest());
}

TEST(CommandSlotTest, PlayOrPauseBehindAWaitingSeekRunsAfterIt)
{
    struct Case {
        const char* name;
        void (*requests)(CommandSlot&);
        double seekTime;
        Command afterSeek;
    };
    // The order of play and seek makes no difference: the seek comes out first and carries the
    // other command in afterSeek. In "seeks merge" the target moves from 5 to 9 while the play
    // asked for in between survives.
    const Case cases[] = {
        {"seek, play", [](CommandSlot& s) { s.requestSeek(5); s.requestPlay(); }, 5, Command::Play},
        {"play, seek", [](CommandSlot& s) { s.requestPlay(); s.requestSeek(5); }, 5, Command::Play},
        {"seek, pause", [](CommandSlot& s) { s.requestSeek(5); s.requestPause(); }, 5, Command::Pause},
        {"seeks merge", [](CommandSlot& s) { s.requestSeek(5); s.requestPlay(); s.requestSeek(9); }, 9, Command::Play},
        {"seek alone", [](CommandSlot& s) { s.requestSeek(5); }, 5, Command::None},
    };
    for (const Case& c : cases) {
        CommandSlot slot;
        c.requests(slot);
        const CommandRequest request = take(slot);
        EXPECT_EQ(request.command, Command::Seek) << c.name;
        EXPECT_EQ(request.seekTime, c.seekTime) << c.name;
        EXPECT_EQ(request.afterSeek, c.afterSeek) << c.name;
        EXPECT_FALSE(slot.hasRequest()) << c.name;
    }
}

TEST(CommandSlotTest, SameSecondTargetsAreIgnoredWhileASeekRuns)
{
    CommandSlot slot;
    // Second 12 is asked for three times. 12.6 merges with 12.3 because no seek was taken yet, but
    // once take() has handed out the seek, 12.7 is refused. 13.1 then waits and blocks 13.5, until
    // finishedSeek() ends the comparison and 13.5 is accepted as well.
    EXPECT_TRUE(slot.requestSeek(12.3));
    EXPECT_TRUE(slot.requestSeek(12.6)) << "nothing runs yet: merged";
    take(slot);
    EXPECT_FALSE(slot.requestSeek(12.7));
    EXPECT_TRUE(slot.requestSeek(13.1));
    EXPECT_FALSE(slot.requestSeek(13.5)) << "same second as the waiting target";
    EXPECT_EQ(slot.requestedSeekTime(), 13.1);
    slot.finishedSeek();
    EXPECT_TRUE(slot.requestSeek(13.5));
}

TEST(CommandSlotTest, AnIntentKeptBehindANewerSeek)
{
    CommandSlot slot;
    // This seek has no play or pause of its own, so the kept intent fills its afterSeek.
    slot.requestSeek(3);
    slot.keepIntent(Command::Play);
    CommandRequest request = take(slot);
    EXPECT_EQ(request.afterSeek, Command::Play);

    // The seek to 3 was taken and not reported finished, so the new target has to lie in another
    // second to be accepted.
    slot.requestSeek(4);
    slot.requestPause();
    slot.keepIntent(Command::Play);
    request = take(slot);
    EXPECT_EQ(request.afterSeek, Command::Pause) << "the newer request's own intent wins";
}

TEST(CommandSlotTest, StepsCountUpAndLaterSeeksOrPlaysReplaceThem)
{
    struct Case {
        const char* name;
        void (*requests)(CommandSlot&);
        Command command;
        int steps;
        Command next; // what waits after the first request was taken
    };
    // Steps add up with their sign, and the sign of the sum chooses the command: -1 and -1 give
    // StepBackward with 2 steps. A sum of 0 leaves a Pause, as a step also stops a playing movie.
    // Behind a seek the step stays in the slot as a request of its own and does not travel in
    // afterSeek.
    const Case cases[] = {
        {"three forward", [](CommandSlot& s) { s.requestStep(1); s.requestStep(1); s.requestStep(1); }, Command::StepForward, 3, Command::None},
        {"two backward", [](CommandSlot& s) { s.requestStep(-1); s.requestStep(-1); }, Command::StepBackward, 2, Command::None},
        {"opposite ones cancel but pause", [](CommandSlot& s) { s.requestStep(1); s.requestStep(-1); }, Command::Pause, 0, Command::None},
        {"a step replaces a play", [](CommandSlot& s) { s.requestPlay(); s.requestStep(1); }, Command::StepForward, 1, Command::None},
        {"a pause then a step", [](CommandSlot& s) { s.requestPause(); s.requestStep(-1); }, Command::StepBackward, 1, Command::None},
        {"a pause behind steps adds nothing", [](CommandSlot& s) { s.requestStep(1); s.requestPause(); }, Command::StepForward, 1, Command::None},
        {"a play replaces steps", [](CommandSlot& s) { s.requestStep(1); s.requestPlay(); }, Command::Play, 0, Command::None},
        {"a seek replaces steps", [](CommandSlot& s) { s.requestStep(1); s.requestSeek(4); }, Command::Seek, 0, Command::None},
        {"steps behind a seek wait for it", [](CommandSlot& s) { s.requestSeek(4); s.requestStep(1); }, Command::Seek, 0, Command::StepForward},
    };
    for (const Case& c : cases) {
        CommandSlot slot;
        c.requests(slot);
        const CommandRequest request = take(slot);
        EXPECT_EQ(request.command, c.command) << c.name;
        EXPECT_EQ(request.steps, c.steps) << c.name;
        EXPECT_EQ(request.afterSeek, Command::None) << c.name;
        // What the seek leaves behind, as the command thread takes it after the seek.
        slot.keepIntent(request.afterSeek);
        // take() waits while the slot is empty, so it is called a second time just for the rows
        // that expect something left.
        EXPECT_EQ(slot.hasRequest(), c.next != Command::None) << c.name;
        if (c.next != Command::None) {
            EXPECT_EQ(take(slot).command, c.next) << c.name;
        }
    }
}

TEST(CommandSlotTest, OnlySeeksAndPlaysInterruptARunningStepAndOnlySeeksAPausedSeek)
{
    struct Case {
        const char* name;
        void (*request)(CommandSlot&);
        bool interruptsStep;
        bool interruptsPausedSeek;
    };
    const Case cases[] = {
        {"step", [](CommandSlot& s) { s.requestStep(1); }, false, false},
        {"pause", [](CommandSlot& s) { s.requestPause(); }, false, false},
        {"play", [](CommandSlot& s) { s.requestPlay(); }, true, false},
        {"seek", [](CommandSlot& s) { s.requestSeek(2); }, true, true},
    };
    for (const Case& c : cases) {
        CommandSlot slot;
        c.request(slot);
        // Without an argument hasRequest() reports each of these requests; with an Interrupt it
        // reports only those strong enough to break off the running work. A play passes SeekOrPlay
        // but not Seek.
        EXPECT_TRUE(slot.hasRequest()) << c.name;
        EXPECT_EQ(slot.hasRequest(Interrupt::SeekOrPlay), c.interruptsStep) << c.name;
        EXPECT_EQ(slot.hasRequest(Interrupt::Seek), c.interruptsPausedSeek) << c.name;
    }
}

TEST(CommandSlotTest, CancelWakesTheWaitingThread)
{
    CommandSlot slot;
    // Starts out filled, so that an empty result at the end proves take() returned nothing.
    std::optional<CommandRequest> result = CommandRequest{};
    std::thread waiter([&] { result = slot.take(); });
    // May run before or after the waiter reaches take(). Both orders have to end the wait, or
    // join() would hang.
    slot.cancel();
    waiter.join();
    EXPECT_FALSE(result);
}

TEST(PlayLockTest, LockWaitsForTheWorkerInsideAndKeepsOthersOut)
{
    PlayLock lock;
    std::atomic<bool> quit = false;
    // Held by pointer so that the worker can leave in the middle of the test.
    auto step = std::make_unique<PlayLock::Step>(lock);
    ASSERT_TRUE(step->entered());
    std::atomic<bool> locked = false;
    std::thread locker([&] {
        locked = lock.lock(quit);
    });
    // isLocked() turns true while lock() is still waiting for the worker inside. From that moment
    // new steps are refused, so the wait cannot be prolonged by workers coming in one after
    // another.
    while (!lock.isLocked())
        std::this_thread::yield();
    EXPECT_FALSE(PlayLock::Step(lock).entered());
    EXPECT_FALSE(locked);
    step.reset();
    locker.join();
    EXPECT_TRUE(locked);
    lock.unlock();
    EXPECT_TRUE(PlayLock::Step(lock).entered());
}

TEST(PlayLockTest, LockGivesUpOnQuit)
{
    PlayLock lock;
    std::atomic<bool> quit = false;
    // Stays inside for the whole test, so lock() can return only because of quit.
    PlayLock::Step step(lock);
    std::thread quitter([&] { quit = true; });
    EXPECT_FALSE(lock.lock(quit));
    quitter.join();
    // Giving up has to take back the claim too, or later steps would stay locked out.
    EXPECT_FALSE(lock.isLocked());
}

} // namespace
