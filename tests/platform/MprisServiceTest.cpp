/*
 * Tests the MPRIS media player service through D-Bus, with the service and a client on separate
 * connections to one bus. Commands travel from the client through the service to a
 * RecordingDelegate, which notes each as text. State travels the other way: publish() hands it to
 * the service, and the client sees it as properties and change signals. Tests that expect commands
 * to get through publish a playing movie first, because without one the service refuses some of
 * them.
 */
#include "platform/MprisPlayerDelegate.h"
#include "platform/MprisService.h"

#include "MprisClient.h"
#include "PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stands in for the player. Each command becomes one string with its argument, so a single list
// comparison checks which calls came, how often, in what order and with what values.
class RecordingDelegate : public MprisPlayerDelegate {
public:
    void raise() override { calls << QStringLiteral("raise"); }
    void quit() override { calls << QStringLiteral("quit"); }
    void play() override { calls << QStringLiteral("play"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void playPause() override { calls << QStringLiteral("playPause"); }
    void stop() override { calls << QStringLiteral("stop"); }
    void next() override { calls << QStringLiteral("next"); }
    void previous() override { calls << QStringLiteral("previous"); }
    // QString prints a double in its shortest form, so -5.0 is noted as "seekBy -5" and 2.5 as
    // "2.5"; the expected strings depend on this.
    void seekBy(double seconds) override { calls << QStringLiteral("seekBy %1").arg(seconds); }
    void setPosition(double seconds) override { calls << QStringLiteral("setPosition %1").arg(seconds); }
    void setVolume(double volume) override { calls << QStringLiteral("setVolume %1").arg(volume); }
    void setRate(double rate) override { calls << QStringLiteral("setRate %1").arg(rate); }
    void openFile(const QString& path) override { calls << QStringLiteral("openFile ") + path; }
    // A fixed position in seconds, which must show up on the bus as 12,500,000 microseconds.
    double position() const override { return 12.5; }

    QStringList calls;
};

// Receives the service's signals on the client's connection.
class SignalSink : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> changes;
    QList<qlonglong> seeks;

public slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        // PropertiesChanged is one signal for all interfaces of an object, and its first argument
        // names the one meant. Changes to other interfaces would upset the counts the test checks.
        if (interface == QLatin1String("org.mpris.MediaPlayer2.Player"))
            changes << changed;
    }
    void seeked(qlonglong position) { seeks << position; }
};

MprisState playingState()
{
    // The tests lean on these values: track number 3 ends the track's object path, and the length
    // of 60 s is the limit for SetPosition.
    MprisState state;
    state.status = MprisState::Status::Playing;
    state.trackNumber = 3;
    state.title = QStringLiteral("evt_front.avi");
    state.url = QUrl::fromLocalFile(QStringLiteral("/cards/evt_front.avi"));
    state.lengthUs = 60'000'000;
    state.place = QStringLiteral("37.500000, 127.000000");
    state.canGoNext = true;
    state.canGoPrevious = true;
    return state;
}

class MprisServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Fatal checks, so a test body does not run with an unset service or client. The exact
        // name also shows that this service is the first on its bus.
        ASSERT_TRUE(bus.isRunning());
        service = std::make_unique<MprisService>(delegate, bus.connect(QStringLiteral("mpris-player")));
        ASSERT_TRUE(service->isRegistered());
        ASSERT_EQ(service->serviceName(), MprisService::kServiceName);
        client = std::make_unique<MprisClient>(bus.connect(QStringLiteral("mpris-client")));
    }

    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments = {})
    {
        return client->call(interface, method, arguments);
    }
    QDBusMessage player(const QString& method, const QVariantList& arguments = {}) { return client->player(method, arguments); }
    QVariant property(const QString& name) { return client->property(name); }
    QDBusMessage setProperty(const QString& name, const QVariant& value) { return client->setProperty(name, value); }

    // The order of these members matters: they are destroyed from the last up, so the client and
    // service go before the delegate and bus they use.
    PrivateSessionBus bus;
    RecordingDelegate delegate;
    std::unique_ptr<MprisService> service;
    std::unique_ptr<MprisClient> client;
};

TEST_F(MprisServiceTest, MethodsAndWritablePropertiesDriveThePlayer)
{
    service->publish(playingState());
    const QString track = playingState().trackId();
    struct Case {
        const char* what;
        std::function<void()> send;
        QStringList expected;
    };
    // An empty list means the command must not reach the player. Times arrive in microseconds and
    // are passed on in seconds, so -5'000'000 becomes -5. A volume of -1 is raised to 0, while a
    // rate of 40 is dropped, and so is a position of 61 s in a movie of 60 s. The integers are
    // written as qlonglong because D-Bus matches arguments by exact type.
    const std::vector<Case> cases = {
        {"PlayPause", [&] { player(QStringLiteral("PlayPause")); }, {QStringLiteral("playPause")}},
        {"Play", [&] { player(QStringLiteral("Play")); }, {QStringLiteral("play")}},
        {"Pause", [&] { player(QStringLiteral("Pause")); }, {QStringLiteral("pause")}},
        {"Stop", [&] { player(QStringLiteral("Stop")); }, {QStringLiteral("stop")}},
        {"Next", [&] { player(QStringLiteral("Next")); }, {QStringLiteral("next")}},
        {"Previous", [&] { player(QStringLiteral("Previous")); }, {QStringLiteral("previous")}},
        {"Seek", [&] { player(QStringLiteral("Seek"), {qlonglong(-5'000'000)}); }, {QStringLiteral("seekBy -5")}},
        {"SetPosition", [&] { player(QStringLiteral("SetPosition"), {QVariant::fromValue(QDBusObjectPath(track)), qlonglong(2'500'000)}); },
         {QStringLiteral("setPosition 2.5")}},
        {"SetPosition of another track", [&] { player(QStringLiteral("SetPosition"), {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/dashview/track/2"))), qlonglong(1)}); },
         {}},
        {"SetPosition past the end", [&] { player(QStringLiteral("SetPosition"), {QVariant::fromValue(QDBusObjectPath(track)), qlonglong(61'000'000)}); },
         {}},
        {"OpenUri of a file", [&] { player(QStringLiteral("OpenUri"), {QStringLiteral("file:///cards/b.avi")}); }, {QStringLiteral("openFile /cards/b.avi")}},
        {"OpenUri of a web page", [&] { player(QStringLiteral("OpenUri"), {QStringLiteral("http://example.invalid/b.avi")}); }, {}},
        {"Volume", [&] { setProperty(QStringLiteral("Volume"), 0.5); }, {QStringLiteral("setVolume 0.5")}},
        {"Volume below 0", [&] { setProperty(QStringLiteral("Volume"), -1.0); }, {QStringLiteral("setVolume 0")}},
        {"Rate", [&] { setProperty(QStringLiteral("Rate"), 2.0); }, {QStringLiteral("setRate 2")}},
        {"Rate 0 pauses", [&] { setProperty(QStringLiteral("Rate"), 0.0); }, {QStringLiteral("pause")}},
        {"Rate out of range", [&] { setProperty(QStringLiteral("Rate"), 40.0); }, {}},
        {"Raise", [&] { call(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise")); }, {QStringLiteral("raise")}},
    };
    for (const Case& c : cases) {
        // All cases share one delegate, so what the previous one left is cleared first.
        delegate.calls.clear();
        c.send();
        // Checked without waiting, which relies on the client's call coming back only after the
        // service has handled it.
        EXPECT_EQ(delegate.calls, c.expected) << c.what;
    }
}

TEST_F(MprisServiceTest, WithoutAMovieTransportThatNeedsOneIsRefused)
{
    MprisState stopped;
    service->publish(stopped);
    player(QStringLiteral("Seek"), {qlonglong(1'000'000)});
    player(QStringLiteral("Next"));
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_EQ(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    // The delegate still says 12.5 s, so a 0 here shows that its position is not passed on when no
    // movie is loaded.
    EXPECT_EQ(property(QStringLiteral("Position")).toLongLong(), 0);
    EXPECT_FALSE(property(QStringLiteral("CanSeek")).toBool());
}

TEST_F(MprisServiceTest, PropertiesDescribeThePlayingMovie)
{
    service->publish(playingState());
    EXPECT_EQ(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    EXPECT_EQ(property(QStringLiteral("Position")).toLongLong(), 12'500'000);
    EXPECT_TRUE(property(QStringLiteral("CanGoNext")).toBool());
    EXPECT_TRUE(property(QStringLiteral("CanSeek")).toBool());
    const QVariantMap metadata = client->metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("evt_front.avi"));
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 60'000'000);
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(), QStringLiteral("/org/dashview/track/3"));
    // The place arrives as a list with one entry, as xesam:comment holds a list of strings.
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:comment")).toStringList(), QStringList{QStringLiteral("37.500000, 127.000000")});
    // This property belongs to the root interface, not the player's, so the interface is named.
    EXPECT_EQ(client->property(QStringLiteral("DesktopEntry"), QStringLiteral("org.mpris.MediaPlayer2")).toString(), QStringLiteral("dashview"));
}

TEST_F(MprisServiceTest, ChangesAreSignalledOnceWithOnlyWhatChanged)
{
    SignalSink sink;
    // Both signals are connected before the first publish(), as a signal sent earlier would be
    // lost. The empty service name accepts them from any sender.
    ASSERT_TRUE(client->bus().connect(QString(), MprisService::kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                QStringLiteral("PropertiesChanged"), &sink, SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
    ASSERT_TRUE(client->bus().connect(QString(), MprisService::kObjectPath, QStringLiteral("org.mpris.MediaPlayer2.Player"),
                                QStringLiteral("Seeked"), &sink, SLOT(seeked(qlonglong))));
    MprisState state = playingState();
    service->publish(state);
    // Signals arrive through the event loop, so the macro keeps it running until the count is
    // right or 5 s have passed.
    QTRY_COMPARE_WITH_TIMEOUT(sink.changes.size(), 1, 5000);
    EXPECT_TRUE(sink.changes[0].contains(QStringLiteral("Metadata")));

    // The same state again must send nothing. D-Bus keeps signals in order, so an extra one would
    // take index 1 and fail the check for PlaybackStatus as the only key.
    service->publish(state);
    state.status = MprisState::Status::Paused;
    service->publish(state);
    QTRY_COMPARE_WITH_TIMEOUT(sink.changes.size(), 2, 5000);
    EXPECT_EQ(sink.changes[1].keys(), QStringList{QStringLiteral("PlaybackStatus")});
    EXPECT_EQ(sink.changes[1].value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));

    // 42.25 s leaves the service as 42,250,000 microseconds.
    service->seeked(42.25);
    QTRY_COMPARE_WITH_TIMEOUT(sink.seeks.size(), 1, 5000);
    EXPECT_EQ(sink.seeks[0], 42'250'000);
}

TEST_F(MprisServiceTest, ASecondInstanceTakesANameOfItsOwn)
{
    RecordingDelegate other;
    // The fixture's service already holds the plain name on this bus, so this one has to register
    // under a longer name that starts with it.
    MprisService second(other, bus.connect(QStringLiteral("mpris-second")));
    ASSERT_TRUE(second.isRegistered());
    EXPECT_TRUE(second.serviceName().startsWith(MprisService::kServiceName + QStringLiteral(".instance")));
}

TEST(MprisService, WithoutABusItIsQuiet)
{
    RecordingDelegate delegate;
    // No connection was ever made under this name, so the object is not connected to a bus.
    MprisService service(delegate, QDBusConnection(QStringLiteral("no-such-connection")));
    EXPECT_FALSE(service.isRegistered());
    service.publish(playingState());
    service.seeked(1);
    // The state is kept even though nobody can be told of it.
    EXPECT_EQ(service.state().title, QStringLiteral("evt_front.avi"));
}

} // namespace

#include "MprisServiceTest.moc"
