/*
 * Drives the whole player with generated recordings: window, control panel, playlist window,
 * cameras and picture controls. Each test gets a new folder with two recordings, its own
 * preferences and a launched controller whose window is on screen. Actions go in through the
 * controller or the widgets, and the results are read from the widgets, the movie's clock and the
 * picture in the movie view. Pictures are judged by mean colours and mean differences with wide
 * margins instead of exact pixels.
 */
#include "app/AppController.h"
#include "app/EngineMovieFactory.h"
#include "dashcam/DashboardState.h"
#include "movie/MMovie.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistController.h"
#include "playlist/PlaylistItem.h"
#include "prefs/QVLanguageManager.h"
#include "prefs/UserDefaults.h"
#include "ui/Artwork.h"
#include "ui/ControlPanel.h"
#include "ui/HUDPanel.h"
#include "ui/MainWindow.h"
#include "ui/QVSlider.h"
#include "view/MMovieView.h"

#include "LaunchedController.h"
#include "SampleRecording.h"
#include "TempDir.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Means on the 0 to 255 scale of QRgb channels. They start at zero because meanColour first uses
// them as sums.
struct Colour {
    double red = 0, green = 0, blue = 0, luma = 0;
};

// The mean colour of the top quarter (the sky) or of the whole picture.
Colour meanColour(const QImage& image, bool skyOnly)
{
    Colour mean;
    // Whole-number division: a picture 180 pixels high gives 45 rows of sky.
    const int rows = skyOnly ? image.height() / 4 : image.height();
    int count = 0;
    // Every second row and column is read, about a quarter of the pixels, which is enough for a
    // mean.
    for (int y = 0; y < rows; y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb pixel = image.pixel(x, y);
            mean.red += qRed(pixel);
            mean.green += qGreen(pixel);
            mean.blue += qBlue(pixel);
            mean.luma += qGray(pixel);
            ++count;
        }
    }
    // A null picture has no pixels, so the count stays 0 and the zeros are returned without a
    // division.
    if (count > 0) {
        mean.red /= count;
        mean.green /= count;
        mean.blue /= count;
        mean.luma /= count;
    }
    return mean;
}

// Mean absolute difference of the grey levels of two pictures of one size.
double difference(const QImage& a, const QImage& b)
{
    // Pictures of different sizes cannot be compared pixel by pixel; they get 255, the largest
    // difference two grey levels can have.
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    int count = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2, ++count)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return count ? sum / count : 255;
}

// Pictures of the first video stream that FFmpeg decodes.
int decodedPictures(const std::filesystem::path& file)
{
    // With -count_frames ffprobe decodes the stream and counts the pictures it gets, whatever the
    // file's headers claim. The output is a bare number; if it is missing or unreadable, toInt
    // gives 0, which the caller's check on the count rejects.
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries", "stream=nb_read_frames", "-of",
                            "csv=p=0", QString::fromStdString(file.string())});
    probe.waitForFinished(60000);
    return probe.readAllStandardOutput().trimmed().toInt();
}

// The recordings are made anew for each test. In the playlist the evt0 file is row 0 and the inf0
// file row 1, an order the tests rely on.
class PlaybackEndToEndTest : public testing::Test {
protected:
    // The language manager is shared by the whole process, and one test switches it to French.
    // Going back to English here, which happens after a failed test too, keeps later tests from
    // starting in the wrong language.
    void TearDown() override { QVLanguageManager::sharedInstance().setSelectLangCode(QVLanguageManager::kEnglish); }

    void SetUp() override
    {
        // Five seconds here and four in the next file; the duration check and the times played
        // below depend on the first length.
        ASSERT_TRUE(makeRecording(folder.path() / "card/evt0_20261215_081502_F_0001.avi", {"--seconds", "5", "--no-fix", ""}));
        ASSERT_TRUE(makeRecording(folder.path() / "card/inf0_20261215_091500_F_0002.avi", {"--seconds", "4"}));
        defaults = makeTestDefaults(folder.path() / "prefs.ini");
        controller = makeLaunchedController(*defaults, factory);
        controller->mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->mainWindow()));
    }

    void saveScreenshot(const QString& name) const
    {
        // Without the environment variable the pictures go to the system's temporary folder. The
        // result of saving is not checked, so a screenshot does not decide a test.
        const QString dir = qEnvironmentVariable("DASHVIEW_BINARY_DIR", QDir::tempPath()) + "/screenshots";
        QDir().mkpath(dir);
        controller->mainWindow()->grab().save(dir + '/' + name + ".png");
    }

    // The whole screen, so that the floating panels are in the picture.
    static void saveScreenOfPanels(const QString& name)
    {
        const QString dir = qEnvironmentVariable("DASHVIEW_BINARY_DIR", QDir::tempPath()) + "/screenshots";
        QDir().mkpath(dir);
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + '/' + name + ".png");
    }

    void openFirstRecording()
    {
        ASSERT_TRUE(controller->openFile(QString::fromStdString((folder.path() / "card").string())));
        controller->doubleClickTableViewRow(0);
        QTRY_VERIFY_WITH_TIMEOUT(controller->movie() != nullptr, 3000);
    }

    QImage picture() const { return controller->mainWindow()->movieView()->currentImage(); }

    // Declared first and so destroyed last, after the controller and the defaults that use files
    // in it.
    TempDir folder;
    std::unique_ptr<UserDefaults> defaults;
    EngineMovieFactory factory;
    std::unique_ptr<AppController> controller;
};

TEST_F(PlaybackEndToEndTest, PlaysARecordingWithItsDashboardCamerasAndPictureControls)
{
    MainWindow& window = *controller->mainWindow();
    ASSERT_TRUE(controller->openFile(QString::fromStdString((folder.path() / "card").string())));
    controller->doubleClickTableViewRow(0);
    QTRY_VERIFY_WITH_TIMEOUT(controller->movie() != nullptr, 3000);
    ASSERT_TRUE(controller->isRunning());
    EXPECT_EQ(controller->movie()->duration(), 5.0f); // 150 front-camera chunks at 30 a second

    ASSERT_TRUE(playUntil(*controller, 2.2, 8000));
    saveScreenshot("playing-front");
    EXPECT_NE(window._lTimeTextField->text(), "00:00:00");

    // The read-outs are those of the GPS sentence of the second on screen.
    controller->playAction();
    QTest::qWait(300);
    // With the clock at 2.3 the second is 2, and the expected state is asked for 2.5. The middle
    // of the second keeps small timing differences away from a change of sentence.
    const int second = int(controller->movie()->currentTime());
    // A second dashboard, fed with the same sentences and duration, gives the expected read-outs
    // without depending on how the controller passes time on.
    DashboardState expected;
    expected.openRecording(controller->telemetry().sentences, controller->movie()->duration());
    expected.checkCurrTimeAction(second + 0.5);
    EXPECT_EQ(controller->dashboard().readout().speedDigitImages, expected.readout().speedDigitImages);
    EXPECT_EQ(controller->dashboard().readout().gpsSignalImage, "gps_on.png");
    EXPECT_EQ(controller->dashboard().readout().latitude.degrees, expected.readout().latitude.degrees);
    // Two blank dashboards would also be equal, so a speed digit must really be there.
    EXPECT_NE(controller->dashboard().readout().speedDigitImages[1], QString());

    const QImage front = picture();
    ASSERT_FALSE(front.isNull());
    const Colour frontSky = meanColour(front, true);
    EXPECT_GT(frontSky.blue, frontSky.red) << "the front camera's sky is blue";

    // The movie is paused at this point, so the switch has to bring up the rear camera's picture
    // without playback.
    controller->touchBtn2ch();
    QTest::qWait(1500);
    const Colour rearSky = meanColour(picture(), true);
    EXPECT_GT(rearSky.red, rearSky.blue) << "the rear camera's sky is warm";
    saveScreenshot("paused-rear");

    const QImage upright = picture();
    controller->touchBtnRightLeftTurn();
    controller->touchBtnTopBottomTurn();
    QTest::qWait(200);
    const QImage flipped = picture();
    // The flipped picture must be close to the upright one mirrored top to bottom and far from the
    // upright one itself. The second check is what catches turns that had no effect, as the
    // difference would then be near 0.
    EXPECT_LT(difference(flipped, upright.mirrored(false, true)), 12.0);
    EXPECT_GT(difference(flipped, upright), 12.0);
    controller->touchBtnTopBottomTurn();

    const double before = meanColour(picture(), false).luma;
    window.mSldBrightness->setValue(50);
    QTest::qWait(200);
    // The margin of 30 grey levels is well above what noise in a paused picture could add to the
    // mean.
    EXPECT_GT(meanColour(picture(), false).luma, before + 30);
    controller->resetColorSliderItem();

    // At its end the recording gives way to the next one.
    controller->playAction();
    // Playback goes on from a little after second 2 of 5, so about three seconds remain and the
    // ten-second limit leaves ample room.
    QTRY_VERIFY_WITH_TIMEOUT(controller->movieURL().fileName() == "inf0_20261215_091500_F_0002.avi", 10000);
    EXPECT_FALSE(controller->isFrontCameraShown()) << "the rear camera stays chosen for the next recording";
}

// The recording's duration is the whole seconds of its chunks; a power loss leaves pictures
// past it, which must neither be out of reach nor be taken for its end.
TEST_F(PlaybackEndToEndTest, APowerCutRecordingEndsAndStepsAtItsLastPictureAndStaysOpen)
{
    // A folder of its own keeps the two card recordings out of the playlist, so no next recording
    // can take over at the end.
    const std::filesystem::path file = folder.path() / "cut/evt0_20261215_101500_F_0003.avi";
    ASSERT_TRUE(makeRecording(file, {"--seconds", "8", "--index", "none", "--truncate", "150000"}));
    const int pictures = decodedPictures(file);
    // The case needs pictures beyond the last whole second. With 100 pictures, for example, 3
    // seconds are whole and 10 pictures lie past them.
    ASSERT_GT(pictures % 30, 2) << pictures << " pictures: some past the last whole second";
    // The first picture is at time 0, so the last of 100 would be at 99 / 30 = 3.3 seconds, past a
    // duration of 3.
    const double last = (pictures - 1) / 30.0;
    ASSERT_TRUE(controller->openFile(QString::fromStdString(file.parent_path().string())));
    controller->doubleClickTableViewRow(0);
    QTRY_VERIFY_WITH_TIMEOUT(controller->movie() != nullptr, 3000);
    // Kept to tell this movie from one opened later; `time` gives NaN when the controller holds
    // another, and the checks on a NaN time fail.
    MMovie* movie = controller->movie();
    // NaN once the recording was closed or opened again.
    const auto time = [&] { return controller->movie() == movie ? double(movie->currentTime()) : NAN; };
    // The open starts playing; a toggle sent before that would start it instead, and it would
    // play to its end.
    QTRY_COMPARE_WITH_TIMEOUT(movie->rate(), 1.0f, 5000);
    controller->playAction();
    QTRY_COMPARE_WITH_TIMEOUT(movie->rate(), 0.0f, 3000);

    controller->seekAction(100);
    // The tolerance is far below the 1/30 second between pictures, so landing on a neighbouring
    // picture does not pass.
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(time() - last) < 0.001, 5000);
    // Stepping forward twice shows that a repeated step at the end neither moves the clock nor
    // closes the movie. The fixed wait gives a late change time to show up.
    for (const int tag : {1, 1}) {
        controller->seekAction(tag);
        QTest::qWait(500);
        EXPECT_NEAR(time(), last, 0.001) << "stepping past the last picture keeps it";
    }
    controller->seekAction(-1);
    // One step back is one picture: from 3.3 to about 3.267 seconds in the example of 100
    // pictures.
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(time() - (last - 1 / 30.0)) < 0.001, 5000);
    ASSERT_EQ(controller->movie(), movie) << "the recording stays open";
    EXPECT_EQ(movie->rate(), 0);
}

TEST_F(PlaybackEndToEndTest, ControlPanelAndToolbarFollowEachOther)
{
    MainWindow& window = *controller->mainWindow();
    openFirstRecording();
    ASSERT_TRUE(playUntil(*controller, 0.6, 8000));  // the toolbar's camera buttons wake up
    // This button opens the panel, and the same click near the end of the test closes it.
    QTest::mouseClick(window.mBtnViewer, Qt::LeftButton);
    ControlPanel* panel = controller->controlPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_TRUE(panel->mRBtnCh1->isChecked());

    // Toolbar to panel.
    QTest::mouseClick(window.mBtn2Ch, Qt::LeftButton);
    // Both buttons are checked, since the choice must move from one to the other and not merely be
    // added.
    EXPECT_TRUE(panel->mRBtnCh2->isChecked());
    EXPECT_FALSE(panel->mRBtnCh1->isChecked());
    window.mSldContrast->setValue(150);
    EXPECT_EQ(panel->_videoContrastSlider->value(), 150);
    controller->alwaysOnTopAction();
    EXPECT_TRUE(panel->mRBtnAlwaysTopOn->isChecked());
    controller->changePlayRate(1);
    EXPECT_EQ(panel->_playbackRateSlider->value(), 1417);  // rate 1.1

    // Panel to toolbar.
    panel->mRBtnVertical->click();
    EXPECT_TRUE(controller->isRightLeftTurn());
    EXPECT_EQ(artworkNameOf(window.mBtnVertical), "ver_btn_on.png");
    panel->mRBtnCh1->click();
    EXPECT_TRUE(controller->isFrontCameraShown());
    panel->_videoBrightnessSlider->setValue(37);
    EXPECT_EQ(window.mSldBrightness->value(), 37);

    // A language chosen here relabels the panel at once, the main window when it closes.
    const QString englishTip = window.mBtn1Ch->toolTip();
    // Looked up by the data stored with the entry, as its position in the list need not be the
    // language code.
    const int french = panel->mPBtnLang->findData(2);
    panel->mPBtnLang->setCurrentIndex(french);
    // Setting the index from code does not send QComboBox's activated signal, so the handler for a
    // user's choice is called directly.
    panel->touchPopButtonLanguageAction(french);
    // The expected label is read from the language manager. Checking that it is no longer the
    // English word shows that the switch took place, as otherwise the search for the label would
    // pass on an unchanged panel.
    const QString frenchLanguage = QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey("setup_lang");
    EXPECT_NE(frenchLanguage, "Language");
    const QList<QLabel*> labels = panel->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) { return label->text() == frenchLanguage; }));
    // The wait would let a relabelling that was merely delayed happen, so the unchanged tool tip
    // shows that the main window holds back until the panel closes.
    QTest::qWait(300);
    EXPECT_EQ(window.mBtn1Ch->toolTip(), englishTip);
    saveScreenOfPanels("control-panel-french");
    QTest::mouseClick(window.mBtnViewer, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_NE(window.mBtn1Ch->toolTip(), englishTip);
    // The chosen code 2 is kept in the defaults as text.
    EXPECT_EQ(defaults->stringForKey("USER_LANG1"), "2");
}

TEST_F(PlaybackEndToEndTest, PlaylistWindowListsAndOpensTheRecordings)
{
    openFirstRecording();
    EXPECT_FALSE(controller->playlistWindowVisible());
    controller->playlistAction();
    ASSERT_TRUE(controller->playlistWindowVisible());
    PlaylistController& playlist = *controller->playlistController();
    // The count is asserted because the steps below use rows 0 and 1.
    ASSERT_EQ(playlist.tableView()->model()->rowCount(), 2);
    EXPECT_EQ(playlist.statusText(), "2 items");

    controller->controlPanelAction();
    QTest::qWait(1500);
    saveScreenOfPanels("panels");

    // Opening from the window has two effects, both checked: the second recording becomes the
    // movie, and the window hides.
    playlist.doubleClickRow(1);
    QTRY_COMPARE_WITH_TIMEOUT(controller->movieURL().fileName(), QString("inf0_20261215_091500_F_0002.avi"), 5000);
    EXPECT_FALSE(controller->playlistWindowVisible());

    // Removing a row in the window removes it from the file list too.
    controller->showPlaylistWindow();
    // Row 0 is the recording that is not playing, so the removal does not touch the open movie.
    playlist.tableView()->selectRow(0);
    playlist.removeAction();
    // The controller has two playlists, and both must drop from two items to one.
    EXPECT_EQ(controller->playlist().count(), 1);
    EXPECT_EQ(controller->displayPlaylist().count(), 1);
    // The key goes to the table, which has to let Escape through for the window to close.
    QTest::keyClick(playlist.tableView(), Qt::Key_Escape);
    EXPECT_FALSE(controller->playlistWindowVisible());
}

} // namespace
