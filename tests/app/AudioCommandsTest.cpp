/*
 * Drives an AppController through its volume, mute, audio track and digital output commands and
 * checks what reaches the movie, the sound devices, the window and the stored defaults. The
 * fixture builds a controller over a temporary card folder, puts fake devices in before the launch
 * is finished, and then opens files by path, for which the controller asks SoundMovieFactory for a
 * movie. The tests keep plain pointers to the fakes they hand over, so they can change a device
 * behind the controller's back and read what a command did to it. Two tests without the fixture
 * check the rounding and the choice of button images.
 */
#include "app/AppController.h"
#include "app/MovieFactory.h"
#include "movie/MMovie.h"
#include "movie/MTrackImpl.h"
#include "platform/DigitalAudioOut.h"
#include "platform/SystemVolume.h"
#include "platform/VolumeRounding.h"
#include "prefs/UserDefaults.h"
#include "ui/Artwork.h"
#include "ui/ControlPanel.h"
#include "ui/MainWindow.h"
#include "ui/MenuAction.h"
#include "ui/VolumeButtonImages.h"
#include "view/MMovieView.h"

#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The enabled state is only a flag, so a test can read back what the controller switched without a
// sound device. It is public so that the factory can preset it before the track is wrapped in an
// MTrack.
class FakeAudioTrack : public MTrackImpl {
public:
    bool isEnabled() const override { return mEnabled; }
    void setEnabled(bool enabled) override { mEnabled = enabled; }
    bool mEnabled = false;
};

// A movie with a number of audio tracks, the first enabled as the engine does at open.
class SoundMovie : public MMovie {
public:
    SoundMovie(const std::string& path, MovieInfo& info)
        : MMovie(path, info)
    {
    }
    float rate() const override { return mRate; }
    // Keeps the history as well as the latest value: a pause followed by a resume ends on the rate
    // it began with, so mRate alone could not show that anything happened.
    void setRate(float rate) override
    {
        mRate = rate;
        mRates.push_back(rate);
    }

    // Gives the flags in track order, so one comparison catches both a wanted track left off and
    // another one left on beside it.
    std::vector<bool> enabledTracks() const
    {
        std::vector<bool> enabled;
        for (const auto& track : audioTracks())
            enabled.push_back(track->isEnabled());
        return enabled;
    }

    float mRate = 0;
    std::vector<float> mRates;
};

// Makes movies without decoding anything: the file name picks the number of tracks, and the path
// is just handed on to the movie.
class SoundMovieFactory : public MovieFactory {
public:
    std::unique_ptr<MMovie> movieFromURL(const QUrl& url, Error&) override
    {
        // Noted on every request, so a reopen of the same file adds a second entry. The digital
        // setting is read at this moment because it can differ from one open to the next.
        opened.append({url.fileName(), digitalAudioOut()});
        MovieInfo info;
        info.duration = 60;
        // A file with no entry gets one track, while an entry of 0 makes a movie without sound.
        const int count = trackCounts.value(url.fileName(), 1);
        for (int index = 0; index < count; ++index) {
            auto impl = std::make_shared<FakeAudioTrack>();
            // Three tracks start as on, off, off; with firstTrackOff set all three start off.
            impl->mEnabled = index == 0 && !firstTrackOff;
            info.audioTracks.push_back(std::make_unique<MTrack>(impl));
        }
        // Done once the list is complete. The numbers in the names count from one, so the track at
        // index 1 is "Sound 2".
        MMovie::setNamesForTracks(info.audioTracks, "Sound");
        return std::make_unique<SoundMovie>(url.toLocalFile().toStdString(), info);
    }
    // Entries stay until open() writes them again, so a reopen started by the controller gets the
    // same number of tracks as before.
    QHash<QString, int> trackCounts;
    // As the engine leaves it when the sound device would not open.
    bool firstTrackOff = false;
    // Each movie made: its file and whether it was asked for digital output.
    QList<QPair<QString, bool>> opened;
};

// A system volume held in memory. While level is negative setVolume() refuses and changes nothing,
// and volume() hands the negative value out as it is.
class FakeSystemVolume : public SystemVolume {
public:
    float volume() override
    {
        // Counted so that a test can tell a fresh read from a level the controller remembered.
        ++reads;
        return level;
    }
    bool setVolume(float volume) override
    {
        if (level < 0)
            return false;
        // Limited to 0 through 1 before rounding, so 1.2 is stored as 1.0 and 0.554 as 0.55.
        level = float(roundedToHundredths(std::clamp(volume, 0.0f, 1.0f)));
        return true;
    }
    float level = 0.5f;
    int reads = 0;
};

// Keeps two switches apart: supported is what the device takes, current is whether the movie's
// sound goes out digitally. A digital device that plays decoded sound is supported without
// current.
class FakeDigitalAudioOut : public DigitalAudioOut {
public:
    bool audioDeviceSupportsDigital() const override { return supported; }
    // Without a movie the answer is false, whatever current says.
    bool isCurrentlyDigitalAudioOut(const MMovie* movie) const override { return movie && current; }
    bool retestDevice() override { return supported; }
    // Only kept here. A test sets supported or current first and then calls changed() itself,
    // which plays the part of the system's notice.
    void watchDeviceChanges(std::function<void()> handler) override { changed = std::move(handler); }
    bool supported = false;
    bool current = false;
    std::function<void()> changed;
};

class AudioCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Two recordings share the prefix "inf0" and one has "evt0", which gives the track tests a
        // series of two files and a file outside it.
        for (const char* name : {"inf0_20261215_091500_F_0001.avi", "inf0_20261215_091600_F_0002.avi",
                                 "evt0_20261215_093000_F_0003.avi"})
            folder.write(std::string("card/") + name);
        defaults = std::make_unique<UserDefaults>(QString::fromStdString((folder.path() / "prefs.ini").string()));
        defaults->registerPelkarDefaults();
        defaults->setString("MapTileURLTemplate", QString());
        controller = std::make_unique<AppController>(*defaults, factory);
        controller->awakeFromNib();
        auto volumeDevice = std::make_unique<FakeSystemVolume>();
        auto digitalOut = std::make_unique<FakeDigitalAudioOut>();
        // The plain pointers have to be taken before the moves below, which leave both unique_ptrs
        // empty.
        system = volumeDevice.get();
        digital = digitalOut.get();
        // Comes before the launch is finished, so that the rest of the launch already runs with
        // the fakes.
        controller->useAudioDevices(std::move(volumeDevice), std::move(digitalOut));
        controller->applicationWillFinishLaunching();
    }

    // Opens a card file the way the system would. The track count is stored first because the
    // factory reads it while the movie is made, and the cast holds because this factory makes
    // nothing but SoundMovie. A test must take the returned pointer again after every open, since
    // the earlier movie may be gone.
    SoundMovie* open(const char* name, int audioTracks = 1)
    {
        factory.trackCounts[name] = audioTracks;
        const QString path = QString::fromStdString((folder.path() / "card" / name).string());
        EXPECT_TRUE(controller->openPathsFromSystem({path}));
        return static_cast<SoundMovie*>(controller->movie());
    }

    MainWindow& window() const { return *controller->mainWindow(); }
    QString message() const { return window().movieView()->message(); }
    // Reads the stored default and not the movie, so comparing it with movie->volume() shows
    // whether both were updated.
    float movieVolume() const { return float(defaults->floatForKey("Volume")); }
    QString buttonImage() const { return artworkNameOf(window().mBtnVolume); }

    // The sign of the tag is the direction and a size of 2 marks the Alt item: 1 is up, 2 is up
    // with Alt, -2 is down with Alt.
    QAction* volumeItem(int tag) const
    {
        return menuItemWithAction(window().mMenuControl, MenuAction::volumeAction, tag);
    }

    // The order of these members matters: they are destroyed from last to first, so the controller
    // goes while the factory, the defaults and the folder it works with still exist.
    TempDir folder;
    std::unique_ptr<UserDefaults> defaults;
    SoundMovieFactory factory;
    std::unique_ptr<AppController> controller;
    // Neither this nor digital owns its fake. Both are good only as long as the controller keeps
    // the devices given to it in SetUp().
    FakeSystemVolume* system = nullptr;
    FakeDigitalAudioOut* digital = nullptr;
};

// The values 0.25 and 0.125 are exact in binary, so they are true halves. In hundredths 0.125 is
// 12.5 and has to become 0.13, where rounding to even would give 0.12; the negative cases mirror
// this.
TEST(VolumeRounding, HalvesRoundAwayFromZero)
{
    const struct {
        double value, tenths, hundredths;
    } cases[] = {
        {0.25, 0.3, 0.25}, {-0.25, -0.3, -0.25}, {0.125, 0.1, 0.13}, {-0.125, -0.1, -0.13},
        {1.2000000000000002, 1.2, 1.2}, {1.04, 1.0, 1.04}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(roundedToTenths(c.value), c.tenths) << c.value;
        EXPECT_DOUBLE_EQ(roundedToHundredths(c.value), c.hundredths) << c.value;
    }
}

// The range of 0 to 4 is cut at 4/3 and 8/3, about 1.33 and 2.67. So 1.3 still takes the first
// full-screen image, 1.4 the second and 2.7 the third. Mute wins over the level, and a level of
// zero looks the same as mute.
TEST(VolumeButtonImages, LevelThirdsAndMute)
{
    const struct {
        double level;
        bool muted;
        const char* main;
        const char* fullScreen;
    } cases[] = {
        {1.3, false, "volume_on", "FSVolume1"}, {1.4, false, "volume_on", "FSVolume2"},
        {2.7, false, "volume_on", "FSVolume3"}, {4.0, false, "volume_on", "FSVolume3"},
        {2.7, true, "volume_off", "FSVolumeMute"}, {0.0, false, "volume_off", "FSVolumeMute"},
    };
    for (const auto& c : cases) {
        const VolumeButtonImages images = VolumeButtonImages::forLevel(c.level, c.muted);
        EXPECT_EQ(images.main, c.main) << c.level;
        EXPECT_EQ(images.fullScreen, c.fullScreen) << c.level;
        EXPECT_EQ(images.fullScreenPressed, QString(c.fullScreen) + "Pressed") << c.level;
    }
}

// Each case starts from a set volume and takes single steps of 0.1. From 0.3 two steps down end on
// 0.1, while 3.95 going up stops at the limit of 4.0 and 0.0 going down stays where it is.
TEST_F(AudioCommandsTest, MovieVolumeStepsByTenthsWithinItsRange)
{
    SoundMovie* movie = open("inf0_20261215_091500_F_0001.avi");
    const struct {
        float start;
        int steps;
        float expected;
        const char* message;
    } cases[] = {
        {1.0f, 2, 1.2f, "Volume 1.2"},
        {0.0f, -1, 0.0f, "Volume 0.0"},
        {3.95f, 2, 4.0f, "Volume 4.0"},
        {0.3f, -2, 0.1f, "Volume 0.1"},
    };
    for (const auto& c : cases) {
        controller->setVolume(c.start);
        // The sign of steps picks the command and its size the number of calls, so -2 calls
        // volumeDown() twice.
        for (int step = 0; step < std::abs(c.steps); ++step)
            c.steps > 0 ? controller->volumeUp() : controller->volumeDown();
        EXPECT_FLOAT_EQ(movieVolume(), c.expected) << c.message;
        EXPECT_FLOAT_EQ(movie->volume(), c.expected) << c.message;
        EXPECT_EQ(message(), c.message);
        // The slider counts in hundredths, 120 for a volume of 1.2. Rounding keeps a float product
        // that falls just short of a whole number from being cut to the one below.
        EXPECT_EQ(window()._volumeSlider->value(), std::lround(c.expected * 100));
    }
    // Every step above was meant for the movie, so the system volume still has the level it
    // started with.
    EXPECT_FLOAT_EQ(system->level, 0.5f);
}

// Alt picks whichever target is not the default: the system volume while UpdateSystemVolume is
// off, the movie while it is on. The movie moves by 0.1 a step and the system by 0.05.
TEST_F(AudioCommandsTest, SystemVolumeIsTheTargetByDefaultOrWithAlt)
{
    open("inf0_20261215_091500_F_0001.avi");
    controller->setVolume(1.0f);

    // The item shown for Alt, "System Volume Up", while the default target is the movie.
    ASSERT_NE(volumeItem(2), nullptr);
    EXPECT_EQ(volumeItem(2)->text(), "System Volume Up");
    EXPECT_EQ(volumeItem(1)->text(), "Volume Up");
    volumeItem(2)->trigger();
    EXPECT_FLOAT_EQ(system->level, 0.55f);
    EXPECT_EQ(message(), "System Volume 0.55");
    EXPECT_FLOAT_EQ(movieVolume(), 1.0f);
    // One wheel notch down with Alt undoes the step before it, from 0.55 to 0.50.
    controller->scrollWheelAction(-120, Qt::AltModifier);
    EXPECT_FLOAT_EQ(system->level, 0.5f);

    defaults->setBool("UpdateSystemVolume", true);
    // The default was written straight into the store, so the titles are refreshed by hand before
    // they are read.
    controller->updateVolumeMenuItems();
    EXPECT_EQ(volumeItem(1)->text(), "System Volume Up");
    EXPECT_EQ(volumeItem(-2)->text(), "Volume Down");
    // The slider shows the system volume times four; at its end it sets 1.00.
    window()._volumeSlider->setValue(400);
    EXPECT_FLOAT_EQ(system->level, 1.0f);
    EXPECT_EQ(message(), "System Volume 1.00");
    // The desktop changed it since: the step starts from there.
    system->level = 0.2f;
    controller->volumeUp();
    EXPECT_FLOAT_EQ(system->level, 0.25f);
    // A system level of 0.25 times four is 1.0 on the movie's scale, which is 100 in slider units.
    EXPECT_EQ(window()._volumeSlider->value(), 100);
    // With the system as the default target this Alt item goes to the movie, which drops from 1.0
    // to 0.9 while the system keeps 0.25.
    volumeItem(-2)->trigger();
    EXPECT_FLOAT_EQ(movieVolume(), 0.9f);
    EXPECT_FLOAT_EQ(system->level, 0.25f);
}

// An unknown level must not serve as a number to step from. Both stepping and setting have to
// report it and leave it as it is.
TEST_F(AudioCommandsTest, UnknownSystemVolumeIsReadAgainAndOtherwiseLeftAlone)
{
    defaults->setBool("UpdateSystemVolume", true);
    system->level = SystemVolume::kUnknown;
    open("inf0_20261215_091500_F_0001.avi");
    // Taken after the open, which may have read the level itself, so that only reads made by the
    // command count.
    const int readsBefore = system->reads;
    controller->volumeUp();
    EXPECT_GT(system->reads, readsBefore);
    EXPECT_FLOAT_EQ(system->level, SystemVolume::kUnknown);
    EXPECT_EQ(message(), "System volume is not available");
    controller->setVolume(0.8f);
    EXPECT_FLOAT_EQ(system->level, SystemVolume::kUnknown);
    EXPECT_EQ(message(), "System volume is not available");

    // The level can be read again, and the next command finds that out without any notice: 0.4
    // less one step is 0.35.
    system->level = 0.4f;
    controller->volumeDown();
    EXPECT_FLOAT_EQ(system->level, 0.35f);
}

TEST_F(AudioCommandsTest, MuteShowsOnTheButtonAndLastsIntoTheNextRecording)
{
    SoundMovie* movie = open("inf0_20261215_091500_F_0001.avi");
    controller->setVolume(1.0f);
    EXPECT_EQ(buttonImage(), "volume_on");
    // One click has to reach the movie, the button, the menu item, the button's image and the
    // message, since the mute can be switched from more than one place.
    window().mBtnVolume->click();
    EXPECT_TRUE(movie->muted());
    EXPECT_TRUE(window().mBtnVolume->isChecked());
    EXPECT_TRUE(window()._muteMenuItem->isChecked());
    EXPECT_EQ(buttonImage(), "volume_off");
    EXPECT_EQ(message(), "Mute");

    // The factory makes a new movie that knows nothing of the mute, so the controller has to pass
    // it on.
    movie = open("inf0_20261215_091600_F_0002.avi");
    EXPECT_TRUE(movie->muted());
    EXPECT_EQ(buttonImage(), "volume_off");
    // A volume change unmutes.
    controller->volumeUp();
    EXPECT_FALSE(movie->muted());
    EXPECT_FALSE(window()._muteMenuItem->isChecked());
    EXPECT_EQ(buttonImage(), "volume_on");
    // Zero shows the same image as mute, though this is a plain volume change.
    controller->setVolume(0.0f);
    EXPECT_EQ(buttonImage(), "volume_off");
}

TEST_F(AudioCommandsTest, MutingTheSystemVolumeSetsItToZeroAndBack)
{
    defaults->setBool("UpdateSystemVolume", true);
    // Set before the open, because the movie is given its volume there. 2.0 lies outside the
    // system's range, so mixing up the two volumes would show.
    defaults->setFloat("Volume", 2.0);
    SoundMovie* movie = open("inf0_20261215_091500_F_0001.avi");
    // Opening gives the movie its own volume and leaves the system's alone.
    EXPECT_FLOAT_EQ(movie->volume(), 2.0f);
    EXPECT_FLOAT_EQ(system->level, 0.5f);
    // Differs from the starting 0.5, so the return to 0.6 proves that the level just before the
    // mute is the one restored.
    controller->setVolume(0.6f);
    controller->muteAction();
    EXPECT_FLOAT_EQ(system->level, 0.0f);
    window()._muteMenuItem->trigger();
    EXPECT_FLOAT_EQ(system->level, 0.6f);
    EXPECT_EQ(message(), "Unmute");
}

TEST_F(AudioCommandsTest, TrackShortcutsSwitchTracksWhileTheirItemsAreHidden)
{
    SoundMovie* movie = open("inf0_20261215_091500_F_0001.avi", 3);
    // Written to the field and not through setRate(), so it leaves no entry of its own in mRates.
    movie->mRate = 1;
    controller->changeAudioTrack(1);
    EXPECT_EQ(movie->enabledTracks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(message(), "Sound 2 selected");
    EXPECT_EQ(movie->mRates.back(), 1.0f); // paused for the switch, then playing again

    const QList<QAction*> items = menuItemsWithAction(window().mMenuVideo, MenuAction::audioTrackAction);
    // Three tracks and the rotation item after them.
    ASSERT_EQ(items.size(), 4);
    EXPECT_FALSE(items[0]->isVisible());
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_EQ(items[3]->text(), "Sound Track Rotation");

    // Shortcuts go to the active window; without a window manager it is set by hand.
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    QApplication::setActiveWindow(&window());
    ASSERT_EQ(QApplication::activeWindow(), &window());
    // Each press moves on by one track: from the second to the third here, and with the next press
    // around to the first.
    QTest::keyClick(&window(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(movie->enabledTracks(), (std::vector<bool>{false, false, true}));
    QTest::keyClick(&window(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(movie->enabledTracks(), (std::vector<bool>{true, false, false}));
    // The number keys count from one, so 2 turns on the track at index 1.
    QTest::keyClick(&window(), Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(movie->enabledTracks(), (std::vector<bool>{false, true, false}));
    // No fourth track: the key and an index out of range change nothing.
    QTest::keyClick(&window(), Qt::Key_4, Qt::ControlModifier | Qt::ShiftModifier);
    controller->changeAudioTrack(7);
    EXPECT_EQ(movie->enabledTracks(), (std::vector<bool>{false, true, false}));

    // The volume keys work though the Control menu is hidden.
    controller->setVolume(1.0f);
    QTest::keyClick(&window(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(movieVolume(), 1.1f);
}

TEST_F(AudioCommandsTest, RememberedTracksHoldWithinASeries)
{
    SoundMovie* movie = open("inf0_20261215_091500_F_0001.avi", 3);
    controller->changeAudioTrack(2);
    // The next part of the series has only two tracks.
    movie = open("inf0_20261215_091600_F_0002.avi", 2);
    // The remembered third track does not exist among two, so the first one stays on.
    EXPECT_EQ(movie->enabledTracks(), (std::vector<bool>{true, false}));

    movie = open("inf0_20261215_091500_F_0001.avi", 3);
    // This time the choice is a track that both files have, so it can carry over to the next part.
    controller->changeAudioTrack(1);
    movie = open("inf0_20261215_091600_F_0002.avi", 3);
    EXPECT_EQ(movie->enabledTracks(), (std::vector<bool>{false, true, false}));
    // Another series starts again at the first track.
    movie = open("evt0_20261215_093000_F_0003.avi", 3);
    EXPECT_EQ(movie->enabledTracks(), (std::vector<bool>{true, false, false}));

    movie = open("inf0_20261215_091500_F_0001.avi", 0);
    const QList<QAction*> items = menuItemsWithAction(window().mMenuVideo, MenuAction::audioTrackAction);
    // Without tracks the menu still keeps one item, which only says so.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), "No Sound Track");
    // With no tracks there is nothing to switch to or to compare; the call only has to return.
    controller->changeAudioTrack(-1);
}

// A movie that found no sound device opens with its first track off; the open leaves it so,
// where enabling it again would only try the device a second time. Choosing it still does.
TEST_F(AudioCommandsTest, OpeningLeavesATrackWithoutADeviceOff)
{
    // Has to be set before the open, since the factory looks at it while it makes the tracks.
    factory.firstTrackOff = true;
    SoundMovie* movie = open("inf0_20261215_091500_F_0001.avi", 2);
    EXPECT_EQ(movie->enabledTracks(), (std::vector<bool>{false, false}));
    controller->changeAudioTrack(0);
    EXPECT_EQ(movie->enabledTracks(), (std::vector<bool>{true, false}));
}

TEST_F(AudioCommandsTest, DigitalOutputKeepsOneTrackAndAFixedVolume)
{
    SoundMovie* movie = open("inf0_20261215_091500_F_0001.avi", 3);
    // Turns two tracks on, so that the next open has more than one to carry over. Under digital
    // output only the first of them may remain.
    controller->enableAudioTracksInIndexSet({0, 2});
    auto digitalOut = std::make_unique<FakeDigitalAudioOut>();
    digitalOut->supported = true;
    digitalOut->current = true;
    // Points at the new fake from here on. The system pointer is not moved along, so the rest of
    // this test must not use it.
    digital = digitalOut.get();
    controller->useAudioDevices(std::make_unique<FakeSystemVolume>(), std::move(digitalOut));
    movie = open("inf0_20261215_091600_F_0002.avi", 3);
    EXPECT_EQ(movie->enabledTracks(), (std::vector<bool>{true, false, false}));
    EXPECT_FLOAT_EQ(movie->volume(), 1.0f);

    controller->volumeUp();
    EXPECT_FLOAT_EQ(movie->volume(), 1.0f);
    EXPECT_EQ(message(), "Volume cannot be changed in Digital-Out");
    // The device still takes digital sound but this movie no longer uses it. That frees the
    // movie's volume, while the system's stays locked, so the two refusals hang on different
    // flags.
    digital->current = false;
    controller->volumeUp(Qt::AltModifier);
    EXPECT_EQ(message(), "System Volume cannot be changed in Digital-Out Device");
    controller->volumeUp();
    EXPECT_EQ(message(), "Volume 1.1");
}

TEST_F(AudioCommandsTest, DeviceChangesReopenTheMovieWhenDigitalOutputComesOrGoes)
{
    open("inf0_20261215_091500_F_0001.avi");
    // The calls below go through this handler, and calling an empty std::function would throw.
    ASSERT_TRUE(digital->changed);
    const QPair<QString, bool> analog{"inf0_20261215_091500_F_0001.avi", false};
    const QPair<QString, bool> digitalOpen{"inf0_20261215_091500_F_0001.avi", true};
    // Another analog device: nothing to do.
    digital->changed();
    EXPECT_EQ(factory.opened, (QList{analog}));
    // Two notices follow one change. The first reopens the movie for digital output, and the
    // second finds nothing new and must not open it again.
    digital->supported = true;
    digital->changed();
    digital->changed();
    EXPECT_EQ(factory.opened, (QList{analog, digitalOpen}));
    // With autodetection off, losing the digital device still reopens the movie as analog, but the
    // device's return does not bring digital output back.
    defaults->setBool("AutodetectDigitalAudioOut", false);
    digital->supported = false;
    digital->changed();
    EXPECT_EQ(factory.opened, (QList{analog, digitalOpen, analog}));
    digital->supported = true;
    digital->changed();
    EXPECT_EQ(factory.opened.back(), analog) << "the user keeps digital output off";
}

// The control panel's read-outs: what the device takes and how the open movie's sound goes.
TEST_F(AudioCommandsTest, AudioReadoutsFollowTheDeviceAndTheMovie)
{
    // Opened before any movie, so the read-outs are followed from "None" onwards and have to
    // update while the panel is there.
    controller->controlPanelAction();
    ControlPanel* panel = controller->controlPanel();
    ASSERT_NE(panel, nullptr);
    // Reads both fields afresh on each call, the device first and the movie's output second.
    const auto readouts = [panel] { return std::pair(panel->_audioDeviceTextField->text(), panel->_audioOutTextField->text()); };
    using Readouts = std::pair<QString, QString>;
    EXPECT_EQ(readouts(), (Readouts{"Analog", "None"}));

    open("inf0_20261215_091500_F_0001.avi");
    EXPECT_EQ(readouts(), (Readouts{"Analog", "Analog"}));
    // A receiver plugged in: the movie is reopened for it.
    digital->supported = true;
    digital->current = true;
    digital->changed();
    EXPECT_EQ(readouts(), (Readouts{"Digital", "Digital"}));
    // A movie without AC-3 or DTS sound plays decoded on the same device.
    digital->current = false;
    open("inf0_20261215_091600_F_0002.avi");
    EXPECT_EQ(readouts(), (Readouts{"Digital", "Analog"}));
    // Closing clears only the output; the device read-out does not depend on a movie.
    controller->closeMovie();
    EXPECT_EQ(readouts(), (Readouts{"Digital", "None"}));
    digital->supported = false;
    digital->changed();
    EXPECT_EQ(readouts(), (Readouts{"Analog", "None"}));
}

} // namespace
