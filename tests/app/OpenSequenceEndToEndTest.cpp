/*
 * Plays generated recordings through the real engine and checks what opening, skipping and closing
 * them does to the movie, the cameras and the dashboard. The files are made once for the suite and
 * shared by its tests, while each test gets its own preferences, window and controller. Tests act
 * through the controller or the keyboard, wait for the movie to open and its clock to move, and
 * then read the dashboard, which follows a little later.
 */
#include "app/AppController.h"
#include "app/EngineMovieFactory.h"
#include "dashcam/DashboardState.h"
#include "dashcam/WDrawView.h"
#include "movie/MMovie.h"
#include "prefs/UserDefaults.h"
#include "ui/DashboardView.h"
#include "ui/MainWindow.h"
#include "view/MMovieView.h"

#include "LaunchedController.h"
#include "SampleRecording.h"
#include "TempDir.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Real recordings through the real engine: a broken one between two good ones, and movies
// that are not the camera's by name.
class OpenSequenceEndToEndTest : public testing::Test {
protected:
    // Runs once, before the first test. Success is collected in sMade, which SetUp asserts, so a
    // file that could not be made stops each test before its body.
    static void SetUpTestSuite()
    {
        sFolder = new TempDir;
        const std::filesystem::path card = sFolder->path() / "card";
        const QStringList small{"--size", "320x180", "--no-fix", ""};
        sMade = makeRecording(card / "evt0_20261215_081502_F_0001.avi", small + QStringList{"--seconds", "4"})
            && makeRecording(card / "inf0_20261215_091500_F_0003.avi", small + QStringList{"--seconds", "4"});
        // It begins like an AVI file but has no content to play, so opening it fails. The tests
        // count on it being row 1, between the good recordings in rows 0 and 2.
        sFolder->write("card/evt0_20261215_081602_F_0002.avi", "RIFF, but nothing after it");
        std::filesystem::create_directories(sFolder->path() / "other");
        // The same bytes as the first recording under a name the camera would not give, so any
        // difference in handling comes from the name alone.
        std::filesystem::copy_file(card / "evt0_20261215_081502_F_0001.avi", sFolder->path() / "other/trip.avi");
        QProcess ffmpeg;
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        // The three seconds leave room for the 1.2 seconds that the test plays.
        ffmpeg.start("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x180:rate=30", "-t", "3", "-c:v", "mpeg4",
                                QString::fromStdString((sFolder->path() / "other/holiday.mp4").string())});
        // waitForFinished also returns false when the program could not start, and the exit code
        // is read only after it has finished.
        sMade = sMade && ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
    }

    static void TearDownTestSuite() { delete sFolder; }

    void SetUp() override
    {
        ASSERT_TRUE(sMade);
        defaults = makeTestDefaults(prefs.path() / "prefs.ini");
        controller = makeLaunchedController(*defaults, factory);
        controller->mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->mainWindow()));
    }

    static QString path(const char* relative) { return QString::fromStdString((sFolder->path() / relative).string()); }

    // The `::` is needed to reach the free function, which this member's own name would otherwise
    // hide.
    bool playUntil(double seconds) const { return ::playUntil(*controller, seconds, 10000); }

    // False as well when no movie is open or it has too few tracks, so a waiting test can ask
    // before the movie is ready.
    bool videoTrackEnabled(size_t index) const
    {
        const MMovie* movie = controller->movie();
        return movie && movie->videoTracks().size() > index && movie->videoTracks()[index]->isEnabled();
    }

    // Nothing of a closed recording is left on the dashboard.
    void expectReadoutsCleared() const
    {
        // The blank values come from a new DashboardState instead of being spelled out, so they
        // follow any change to its initial state.
        const DashboardReadout fresh = DashboardState().readout();
        const DashboardReadout& shown = controller->dashboard().readout();
        EXPECT_EQ(shown.speedDigitImages, fresh.speedDigitImages);
        EXPECT_EQ(shown.gpsSignalImage, fresh.gpsSignalImage);
        EXPECT_EQ(shown.latitude, fresh.latitude);
        EXPECT_EQ(shown.longitude, fresh.longitude);
        EXPECT_EQ(shown.markerTotalSeconds, 0);
        // The graph may have no path at all or an empty one; both count as cleared.
        const auto& graph = controller->mainWindow()->dashboardView()->mViewDraw->gSensorXPath();
        EXPECT_TRUE(!graph || graph->isEmpty()) << "the graph still shows the closed recording";
    }

    static inline TempDir* sFolder = nullptr;
    static inline bool sMade = false;
    // Members are destroyed in reverse order, so the controller goes before the factory, the
    // defaults and the folder with the preferences file.
    TempDir prefs;
    std::unique_ptr<UserDefaults> defaults;
    EngineMovieFactory factory;
    std::unique_ptr<AppController> controller;
};

TEST_F(OpenSequenceEndToEndTest, TheRearCameraStaysTheBrokenRecordingIsSkippedAndEveryCloseClearsTheReadouts)
{
    ASSERT_TRUE(controller->openFile(path("card")));
    controller->doubleClickTableViewRow(0);
    QTRY_VERIFY_WITH_TIMEOUT(controller->movie() != nullptr, 3000);
    ASSERT_TRUE(playUntil(1.2));
    // The dashboard follows the movie's time notifications, a moment after the movie's clock.
    QTRY_COMPARE_WITH_TIMEOUT(controller->dashboard().readout().gpsSignalImage, QString("gps_on.png"), 2000);
    controller->touchBtn2ch();
    QTRY_VERIFY_WITH_TIMEOUT(videoTrackEnabled(1), 3000);

    // The spy records only signals sent after it is made, so it has to exist before the step to
    // the broken recording.
    QSignalSpy alerts(controller.get(), &AppController::alertShown);
    // One step from row 0 meets the broken row 1, alerts once and goes on to row 2. The checks
    // below do not wait, so all this must be done when the call returns.
    controller->prevNextMovieAction(1);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.front().front().toString(), "Cannot open file");
    ASSERT_NE(controller->movie(), nullptr);
    EXPECT_EQ(controller->movieURL().fileName(), "inf0_20261215_091500_F_0003.avi");
    EXPECT_FALSE(controller->isFrontCameraShown());
    EXPECT_TRUE(videoTrackEnabled(1));
    EXPECT_FALSE(videoTrackEnabled(0));

    // Stop, Escape and a failed open each close the recording.
    const std::function<void()> closes[] = {
        [this] { controller->touchBtnStop(); },
        [this] { QTest::keyClick(controller->mainWindow()->movieView(), Qt::Key_Escape); },
        [this] {
            // A double click on the broken row does not skip ahead as the step to the next movie
            // does: the old recording closes and none takes its place.
            controller->doubleClickTableViewRow(1);
            QTRY_VERIFY_WITH_TIMEOUT(controller->movie() == nullptr, 3000);
        },
    };
    for (const auto& close : closes) {
        // Without this stop, a recording still open from before would satisfy the wait for a movie
        // below at once, before row 2 was opened.
        controller->touchBtnStop();
        controller->doubleClickTableViewRow(2);
        QTRY_VERIFY_WITH_TIMEOUT(controller->movie() != nullptr, 3000);
        ASSERT_TRUE(playUntil(1.2));
        // The dashboard must be filled before the close, or finding it blank afterwards would
        // prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(controller->dashboard().readout().gpsSignalImage, QString("gps_on.png"), 2000);
        close();
        EXPECT_EQ(controller->movie(), nullptr);
        expectReadoutsCleared();
    }
}

TEST_F(OpenSequenceEndToEndTest, MoviesThatAreNotRecordingsByNamePlay)
{
    // A plain MP4 plays with an empty dashboard; a recording under another name fills it.
    struct Case {
        const char* file;
        bool hasTelemetry;
    } cases[] = {{"other/holiday.mp4", false}, {"other/trip.avi", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(controller->openPathsFromSystem({path(c.file)}));
        ASSERT_NE(controller->movie(), nullptr);
        EXPECT_TRUE(controller->isRunning());
        ASSERT_TRUE(playUntil(1.2));
        EXPECT_FALSE(controller->mainWindow()->movieView()->currentImage().isNull());
        // For the MP4 both sides are true, as there are no sentences and none are expected; for
        // the renamed recording both are false.
        EXPECT_EQ(controller->telemetry().sentences.empty(), !c.hasTelemetry);
        QTRY_COMPARE_WITH_TIMEOUT(controller->dashboard().readout().gpsSignalImage,
                                  QString(c.hasTelemetry ? "gps_on.png" : "gps_off.png"), 2000);
    }
    QSignalSpy alerts(controller.get(), &AppController::alertShown);
    // A folder is searched by recording names, so the two files that just played one by one are
    // counted in the message but not opened.
    EXPECT_FALSE(controller->openPathsFromSystem({path("other")}));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.front().front().toString().endsWith("holds no recordings; 2 other movies can be opened by name."));
}

} // namespace
