/*
 * Drives the controller's update check without a working endpoint and watches it from outside,
 * through its alert signal, its check-time signal and the time kept in the settings. Each test
 * gets its own settings file and a controller launched on it. Checks report through the event
 * loop, so the tests wait for a signal, or for a fixed time where none may come.
 */
#include "app/AppController.h"
#include "prefs/UserDefaults.h"

#include "FakeMovie.h"
#include "LaunchedController.h"
#include "TempDir.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class UpdateCheckCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        defaults = makeTestDefaults(folder.path() / "prefs.ini");
        controller = makeLaunchedController(*defaults, factory);
    }

    QDateTime lastCheck() const { return defaults->dateForKey(QStringLiteral("LastUpdateCheckTime")); }

    TempDir folder;
    std::unique_ptr<UserDefaults> defaults;
    FakeMovieFactory factory;
    // Declared last and so destroyed first, before the factory and the settings it was made with.
    std::unique_ptr<AppController> controller;
};

TEST_F(UpdateCheckCommandsTest, WithoutAnEndpointNothingIsChecked)
{
    EXPECT_FALSE(controller->canCheckForUpdates());
    QSignalSpy alerts(controller.get(), &AppController::alertShown);
    controller->checkForUpdates(true);
    controller->checkForUpdatesOnStartup();
    // Time for a wrongly started check to report itself.
    QTest::qWait(200);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(lastCheck().toSecsSinceEpoch(), 0);
}

TEST_F(UpdateCheckCommandsTest, AFailedCheckAsksWithAnAlertAndOtherwiseWithAMessage)
{
    // Not an https address: the check fails without reaching the network.
    defaults->setString(QStringLiteral("UpdateCheckURL"), QStringLiteral("http://127.0.0.1:9/latest"));
    ASSERT_TRUE(controller->canCheckForUpdates());
    QSignalSpy alerts(controller.get(), &AppController::alertShown);
    QSignalSpy checks(controller.get(), &AppController::lastUpdateCheckTimeChanged);
    controller->checkForUpdates(false);
    // Even a failed check moves the check time; without the flag it raises no alert.
    QTRY_COMPARE_WITH_TIMEOUT(checks.size(), 1, 3000);
    EXPECT_TRUE(alerts.isEmpty());
    // The stored time may lie less than 5 s ahead of now and less than 60 s behind it.
    EXPECT_GT(lastCheck().secsTo(QDateTime::currentDateTimeUtc()), -5);
    EXPECT_LT(lastCheck().secsTo(QDateTime::currentDateTimeUtc()), 60);

    controller->checkForUpdates(true);
    QTRY_COMPARE_WITH_TIMEOUT(alerts.size(), 1, 3000);
    EXPECT_EQ(alerts[0][0].toString(), QStringLiteral("Cannot check for update."));
}

TEST_F(UpdateCheckCommandsTest, TheStartUpCheckWaitsForItsInterval)
{
    defaults->setString(QStringLiteral("UpdateCheckURL"), QStringLiteral("http://127.0.0.1:9/latest"));
    defaults->setInteger(QStringLiteral("UpdateCheckInterval"), 1);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // An interval of 1 means one day: 23 hours after the last check is too early, 25 hours is due.
    const struct {
        qint64 hoursAgo;
        bool checks;
    } cases[] = {{23, false}, {25, true}};
    for (const auto& c : cases) {
        const QDateTime before = now.addSecs(-c.hoursAgo * 3600);
        defaults->setDate(QStringLiteral("LastUpdateCheckTime"), before);
        QSignalSpy checks(controller.get(), &AppController::lastUpdateCheckTimeChanged);
        controller->checkForUpdatesOnStartup();
        // A fixed wait, since the 23-hour case has no signal to wait for.
        QTest::qWait(300);
        EXPECT_EQ(checks.size(), c.checks ? 1 : 0) << c.hoursAgo;
        EXPECT_EQ(lastCheck() != before, c.checks) << c.hoursAgo;
    }
}

} // namespace
