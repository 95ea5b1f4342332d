/*
 * Drives playback from outside the window, over the MPRIS bus interface and through remote control
 * buttons. The player and a client playing the desktop shell sit on separate connections to a
 * private bus, so calls and change signals travel as they would between two programs. Fake movies
 * stand in for the engine; their clock moves only when told to, which makes positions exact.
 * Results are read from the movie, the stored volume, the names of the files opened and the
 * signals the client received.
 */
#include "app/AppController.h"
#include "app/MprisBridge.h"
#include "movie/MMovie.h"
#include "platform/MprisService.h"
#include "platform/RemoteControl.h"
#include "prefs/UserDefaults.h"

#include "FakeMovie.h"
#include "LaunchedController.h"
#include "MprisClient.h"
#include "PrivateSessionBus.h"
#include "TempDir.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A fake movie whose clock moves when it is sent somewhere, and says so as the engine does.
class ClockMovie : public FakeMovie {
public:
    using FakeMovie::FakeMovie;
    // The notification matters as much as the new time: it lets the application learn that the
    // position moved.
    void gotoTime(float time) override
    {
        mTime = time;
        post(MMovieNotification::CurrentTime);
    }
};

// Notes each file name opened, in order, so a test can tell which recording a command led to.
// Every movie lasts 60 seconds.
class ClockMovieFactory : public MovieFactory {
public:
    std::unique_ptr<MMovie> movieFromURL(const QUrl& url, Error&) override
    {
        opened << url.fileName();
        MovieInfo info;
        info.duration = 60;
        return std::make_unique<ClockMovie>(url.toLocalFile().toStdString(), info);
    }
    QStringList opened;
};

// Receives the bus signals on the client's side. It needs Q_OBJECT because the bus connects by
// slot name, and so this source includes its own moc output at the end.
class PropertyChanges : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> changes;
    QList<qlonglong> seeks;
    // The last value signalled for the property, invalid when none was.
    QVariant last(const QString& name) const
    {
        // Searched from the newest signal back, since one signal may carry some properties and
        // leave out others.
        for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
            if (it->contains(name))
                return it->value(name);
        }
        return {};
    }

public slots:
    void propertiesChanged(const QString&, const QVariantMap& changed, const QStringList&) { changes << changed; }
    void seeked(qlonglong position) { seeks << position; }
};

class RemoteControlCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning());
        for (const char* name : {"evt0_a_1_c_d.avi", "evt0_a_2_c_d.avi", "evt0_a_3_c_d.avi"})
            folder.write(std::string("card/") + name);
        defaults = makeTestDefaults(folder.path() / "prefs.ini");
        controller = makeLaunchedController(*defaults, factory);
        controller->publishOnBus(bus.connect(QStringLiteral("player")));
        ASSERT_TRUE(controller->mprisBridge()->service().isRegistered());
        client = std::make_unique<MprisClient>(bus.connect(QStringLiteral("shell")));
        // The empty service name accepts the signal from any sender. The slot's signature must
        // match the signal's arguments, or the connection fails.
        ASSERT_TRUE(client->bus().connect(QString(), MprisService::kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("PropertiesChanged"), &signals_,
                                    SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
        ASSERT_TRUE(client->bus().connect(QString(), MprisService::kObjectPath, QStringLiteral("org.mpris.MediaPlayer2.Player"),
                                    QStringLiteral("Seeked"), &signals_, SLOT(seeked(qlonglong))));
        // Opening the folder fills the list; the double click on row 0 starts the first recording.
        // Tests begin once it is playing.
        controller->openFile(QString::fromStdString((folder.path() / "card").string()));
        controller->doubleClickTableViewRow(0);
        QTRY_VERIFY_WITH_TIMEOUT(controller->movie() && controller->movie()->rate() != 0, 3000);
    }

    QDBusMessage player(const QString& method, const QVariantList& arguments = {}) { return client->player(method, arguments); }
    QVariant property(const QString& name) { return client->property(name); }
    QVariantMap metadata() { return client->metadata(); }
    // Reads the stored preference, not the movie's own volume.
    float volume() const { return float(defaults->floatForKey(QStringLiteral("Volume"))); }

    // Declared first and so destroyed last: the controller and the client are gone before the bus
    // they are connected to.
    PrivateSessionBus bus;
    TempDir folder;
    std::unique_ptr<UserDefaults> defaults;
    ClockMovieFactory factory;
    std::unique_ptr<AppController> controller;
    std::unique_ptr<MprisClient> client;
    PropertyChanges signals_;
};

TEST_F(RemoteControlCommandsTest, TheBusDrivesPlaybackAndSeesItChange)
{
    EXPECT_EQ(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    EXPECT_EQ(metadata().value(QStringLiteral("xesam:title")).toString(), QStringLiteral("evt0_a_1_c_d.avi"));
    // MPRIS counts in microseconds: 60 seconds are 60'000'000.
    EXPECT_EQ(metadata().value(QStringLiteral("mpris:length")).toLongLong(), 60'000'000);

    player(QStringLiteral("PlayPause"));
    EXPECT_EQ(controller->movie()->rate(), 0.0f);
    // The command has acted by the time the call returns, but the change signal arrives later
    // through the event loop, so it is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(signals_.last(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"), 3000);
    EXPECT_EQ(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));

    // Seek takes an offset. The clock stood at 0, so 20'000'000 microseconds lead to 20 seconds.
    player(QStringLiteral("Seek"), {qlonglong(20'000'000)});
    EXPECT_EQ(controller->movie()->currentTime(), 20.0f);
    QTRY_COMPARE_WITH_TIMEOUT(signals_.seeks.size(), 1, 3000);
    EXPECT_EQ(signals_.seeks.back(), 20'000'000);
    EXPECT_EQ(property(QStringLiteral("Position")).toLongLong(), 20'000'000);

    // SetPosition names the track it is meant for, so that a late request cannot move another one.
    // The id is kept to compare with the next recording's.
    const QString track = metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
    // An absolute place, unlike Seek: the result is 5 seconds, not 20 + 5.
    player(QStringLiteral("SetPosition"), {QVariant::fromValue(QDBusObjectPath(track)), qlonglong(5'000'000)});
    QTRY_COMPARE_WITH_TIMEOUT(signals_.seeks.size(), 2, 3000);
    EXPECT_EQ(signals_.seeks.back(), 5'000'000);

    client->setProperty(QStringLiteral("Volume"), 0.5);
    EXPECT_FLOAT_EQ(controller->movie()->volume(), 0.5f);
    QTRY_COMPARE_WITH_TIMEOUT(signals_.last(QStringLiteral("Volume")).toDouble(), 0.5, 3000);

    player(QStringLiteral("Next"));
    QTRY_COMPARE_WITH_TIMEOUT(factory.opened.size(), 2, 3000);
    EXPECT_EQ(factory.opened.back(), QStringLiteral("evt0_a_2_c_d.avi"));
    QTRY_COMPARE_WITH_TIMEOUT(metadata().value(QStringLiteral("xesam:title")).toString(), QStringLiteral("evt0_a_2_c_d.avi"), 3000);
    // Another recording must have another id, or clients would take it for the same track.
    EXPECT_NE(metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(), track);
    player(QStringLiteral("Previous"));
    EXPECT_EQ(factory.opened.back(), QStringLiteral("evt0_a_1_c_d.avi"));

    player(QStringLiteral("Stop"));
    EXPECT_EQ(controller->movie(), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(signals_.last(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"), 3000);
}

TEST_F(RemoteControlCommandsTest, ListeningFollowsThePreferenceAndTheApplicationsActivation)
{
    // Starts from the inactive state, so that becoming active is what applies the preference.
    controller->applicationWillResignActive();
    defaults->setBool(QStringLiteral("SupportAppleRemote"), false);
    controller->applicationWillBecomeActive();
    EXPECT_FALSE(controller->isRemoteControlListening());
    const float before = volume();
    // With listening off, a full press and release must leave the volume as it was.
    controller->remoteButton(RemoteControl::Plus, true);
    controller->remoteButton(RemoteControl::Plus, false);
    EXPECT_EQ(volume(), before);

    defaults->setBool(QStringLiteral("SupportAppleRemote"), true);
    controller->applicationWillBecomeActive();
    EXPECT_TRUE(controller->isRemoteControlListening());
    controller->applicationWillResignActive();
    EXPECT_FALSE(controller->isRemoteControlListening());
}

TEST_F(RemoteControlCommandsTest, ButtonsRunTheirCommandsAndAHeldOneStopsWithTheApplication)
{
    controller->startRemoteControl();
    // Starts at full volume so that a step down has room to show.
    defaults->setFloat(QStringLiteral("Volume"), 1.0);
    controller->remoteButton(RemoteControl::Minus, true);
    controller->remoteButton(RemoteControl::Minus, false);
    EXPECT_LT(volume(), 1.0f);

    controller->remoteButton(RemoteControl::Right, true);
    controller->remoteButton(RemoteControl::Right, false);
    // The cast holds because the factory makes nothing but ClockMovie.
    const auto* movie = static_cast<const ClockMovie*>(controller->movie());
    ASSERT_EQ(movie->mSeeks.size(), 1u);
    EXPECT_EQ(movie->mSeeks.back(), 5.0f);
    controller->remoteButton(RemoteControl::Left, true);
    // Seeks are recorded as signed seconds. Left has acted on the press alone, before any release.
    EXPECT_EQ(movie->mSeeks.back(), -5.0f);

    // The main window is not the active one here: play toggles playback.
    controller->remoteButton(RemoteControl::Play, true);
    EXPECT_EQ(controller->movie()->rate(), 0.0f);

    const float start = volume();
    // Pressed and not released, so the button counts as held from here on.
    controller->remoteButton(RemoteControl::Plus, true);
    EXPECT_GT(volume(), start);
    controller->applicationWillResignActive();
    const float atResign = volume();
    // Long enough for a repeat still running to change the volume again; losing activation must
    // have ended the hold without a release.
    QTest::qWait(700);
    EXPECT_EQ(volume(), atResign);
}

} // namespace

#include "RemoteControlCommandsTest.moc"
