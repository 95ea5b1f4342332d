/*
 * Runs ScreenSaverInhibitor against FakeScreenSaver over a private session bus, each on a
 * connection of its own. Calls cross the bus asynchronously, so the tests poll the counters and
 * cookies of the fake service until they reach the expected state. The last two tests take away
 * the service and then the bus itself.
 */
#include "platform/ScreenSaverInhibitor.h"

#include "FakeScreenSaver.h"
#include "PrivateSessionBus.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class ScreenSaverInhibitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the bus has to run before anything connects, and the service has to
        // be registered before the client is made.
        ASSERT_TRUE(bus.isRunning());
        service = std::make_unique<FakeScreenSaver>(bus.connect(QStringLiteral("screensaver-service")));
        ASSERT_TRUE(service->isRegistered());
        inhibitor = std::make_unique<ScreenSaverInhibitor>(bus.connect(QStringLiteral("screensaver-client")));
    }

    // Declared first and so destroyed last, after the inhibitor and the service that use its
    // connections.
    PrivateSessionBus bus;
    std::unique_ptr<FakeScreenSaver> service;
    std::unique_ptr<ScreenSaverInhibitor> inhibitor;
};

TEST_F(ScreenSaverInhibitorTest, HoldsOneInhibitionWhileWantedAndReportsActivityEachTime)
{
    inhibitor->keepAwake(true);
    QTRY_VERIFY_WITH_TIMEOUT(inhibitor->isInhibiting(), 3000);
    inhibitor->keepAwake(true);
    inhibitor->keepAwake(true);
    // Three calls make three activity reports, but they share a single inhibition and cookie.
    QTRY_COMPARE_WITH_TIMEOUT(service->activityCalls, 3, 3000);
    EXPECT_EQ(service->inhibitCalls, 1);
    EXPECT_EQ(service->activeCookies.size(), 1);

    inhibitor->keepAwake(false);
    // The client's own state changes at once, while the service hears of it later and has to be
    // polled.
    EXPECT_FALSE(inhibitor->isInhibiting());
    QTRY_VERIFY_WITH_TIMEOUT(service->activeCookies.isEmpty(), 3000);
    // Leaves time for a stray activity report to arrive before the count is checked again.
    QTest::qWait(100);
    EXPECT_EQ(service->activityCalls, 3);
}

TEST_F(ScreenSaverInhibitorTest, ReleaseBeforeTheCookieArrivesStillReleases)
{
    inhibitor->keepAwake(true);
    // The event loop has not run since keepAwake, so the reply with the cookie is still
    // outstanding.
    inhibitor->release();
    // Polls the call count because the cookie list starts out empty and would pass before anything
    // had happened.
    QTRY_COMPARE_WITH_TIMEOUT(service->unInhibitCalls, 1, 3000);
    EXPECT_TRUE(service->activeCookies.isEmpty());
    EXPECT_FALSE(inhibitor->isInhibiting());
}

TEST_F(ScreenSaverInhibitorTest, DestructionReleasesTheInhibition)
{
    inhibitor->keepAwake(true);
    QTRY_VERIFY_WITH_TIMEOUT(inhibitor->isInhibiting(), 3000);
    inhibitor.reset();
    QTRY_VERIFY_WITH_TIMEOUT(service->activeCookies.isEmpty(), 3000);
}

TEST_F(ScreenSaverInhibitorTest, WithoutTheServiceNothingIsHeldAndTheFailureIsLoggedOnce)
{
    service.reset();
    int warnings = 0;
    // A message handler is a plain function pointer, so the lambda cannot capture; it reaches the
    // local count through this static pointer.
    static int* counter = nullptr;
    counter = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type == QtWarningMsg)
            ++*counter;
    });
    for (int tick = 0; tick < 3; ++tick) {
        inhibitor->keepAwake(true);
        QTest::qWait(200);
    }
    // Restored before the function returns, since the handler writes to a local variable.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(inhibitor->isInhibiting());
    EXPECT_EQ(warnings, 1);
}

TEST(ScreenSaverInhibitor, WithoutABusItDoesNothing)
{
    ScreenSaverInhibitor inhibitor(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus")));
    inhibitor.keepAwake(true);
    inhibitor.keepAwake(false);
    EXPECT_FALSE(inhibitor.isInhibiting());
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

} // namespace
