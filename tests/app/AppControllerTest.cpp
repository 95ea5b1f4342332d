/*
 * Runs an AppController with a FakeMovieFactory and checks opening, listing, filtering, moving
 * between recordings, alerts, panels and the state kept across launches. The playback tests list
 * the fixture's card folder with openFile, start a row with doubleClickRow, act, and read the
 * result from the factory, the window or the alertShown signal. The factory logs each attempt to
 * open, failed ones too, in opened, which keeps growing until a test clears it. The displayed rows
 * are evt0_a_2, inf0_a_10, inf1_b_3 and moe0_x_1, numbered 0 to 3, and the expected file names
 * follow from that order.
 */
#include "app/AppController.h"
#include "app/HelpWindows.h"
#include "movie/MMovie.h"
#include "playlist/Playlist.h"
#include "prefs/PreferenceController.h"
#include "prefs/QVLanguageManager.h"
#include "prefs/UserDefaults.h"
#include "settings/SetupPanel.h"
#include "ui/ControlPanel.h"
#include "ui/FileDivisionPanel.h"
#include "ui/MainWindow.h"
#include "ui/RecordingListModel.h"
#include "view/MMovieView.h"

#include "FakeMovie.h"
#include "LaunchedController.h"
#include "SampleRecording.h"
#include "TempDir.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QThreadPool>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class AppControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The first four names become rows. Two more are movies the table leaves out,
        // EVT0_a_b_c_d.avi and inf0_a_b.avi, and notes.txt is no movie.
        for (const char* name : {"evt0_a_2_c_d.avi", "inf0_a_10_c_d.avi", "moe0_x_1_y_z.avi", "inf1_b_3_c_d.AVI",
                                 "EVT0_a_b_c_d.avi", "inf0_a_b.avi", "notes.txt"})
            folder.write(std::string("card/") + name);
        cardPath = QString::fromStdString((folder.path() / "card").string());
        defaults = makeTestDefaults(folder.path() / "prefs.ini");
        makeController();
    }

    void makeController()
    {
        // The old controller goes first; a plain assignment would build the new one beside it on
        // the same defaults and factory.
        controller.reset();
        controller = makeLaunchedController(*defaults, factory);
    }

    QStringList rows() const
    {
        const RecordingListModel& model = *controller->mainWindow()->fileListModel();
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row).data().toString();
        return texts;
    }

    void doubleClickRow(int row)
    {
        controller->doubleClickTableViewRow(row);
        // Once an earlier open is logged this condition is true at once, so after the first open
        // the fixed 400 ms below is what lets the new one finish.
        QTRY_VERIFY_WITH_TIMEOUT(!factory.opened.isEmpty() || factory.fail, 2000);
        QTest::qWait(400);
    }

    // Expected texts are looked up by key, so they hold in whichever user language is set.
    QString text(const char* key) const
    {
        return QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey(QLatin1String(key));
    }

    TempDir folder;
    QString cardPath;
    std::unique_ptr<UserDefaults> defaults;
    FakeMovieFactory factory;
    // Last member, so destroyed first, while the factory and defaults it was built with still
    // exist.
    std::unique_ptr<AppController> controller;
};

TEST_F(AppControllerTest, FolderOpenListsRecordingsInNaturalOrderWithoutOpeningOne)
{
    ASSERT_TRUE(controller->openFile(cardPath));
    // Rows are sorted by file name, while each label begins with the number from the name's third
    // field, hence 2, 10, 3, 1.
    EXPECT_EQ(rows(), (QStringList{"2   evt0_a_2_c_d", "10   inf0_a_10_c_d", "3   inf1_b_3_c_d", "1   moe0_x_1_y_z"}));
    EXPECT_EQ(controller->playlist().count(), 5); // the short name is scanned but never shown
    EXPECT_TRUE(factory.opened.isEmpty());
    EXPECT_FALSE(controller->isRunning());
}

TEST_F(AppControllerTest, FilterButtonsHideTypesAndRefuseToHideThePlayingOne)
{
    controller->openFile(cardPath);
    MainWindow& window = *controller->mainWindow();
    // Each click flips a filter: N hides the two inf rows, P the moe row, E the evt row.
    window.mBtnFileTypeN->click();
    EXPECT_EQ(rows(), (QStringList{"2   evt0_a_2_c_d", "1   moe0_x_1_y_z"}));
    window.mBtnFileTypeN->click();
    window.mBtnFileTypeP->click();
    EXPECT_EQ(rows().size(), 3);
    window.mBtnFileTypeP->click();

    doubleClickRow(0);
    ASSERT_TRUE(controller->isRunning());
    EXPECT_EQ(controller->mainWindow()->fileListModel()->highlightRow(), 0);

    QSignalSpy alerts(controller.get(), &AppController::alertShown);
    // The playing recording is an evt one, so hiding its type is refused with an alert and all
    // four rows stay.
    window.mBtnFileTypeE->click();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.front().front().toString(), text("msg_currently_playing_video_file"));
    EXPECT_EQ(rows().size(), 4);
    EXPECT_NE(window.findChild<QMessageBox*>(), nullptr);

    // Other types can still be hidden while the recording runs; the highlight follows its row.
    window.mBtnFileTypeP->click();
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(controller->mainWindow()->fileListModel()->highlightRow(), 0);
}

TEST_F(AppControllerTest, AllFiltersOffEmptiesTheTableButKeepsTheList)
{
    controller->openFile(cardPath);
    MainWindow& window = *controller->mainWindow();
    for (QToolButton* button : {window.mBtnFileTypeN, window.mBtnFileTypeE, window.mBtnFileTypeP})
        button->click();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(controller->playlist().count(), 5);
}

TEST_F(AppControllerTest, FailedOpenReportsCannotOpenFileAndLeavesNothingRunning)
{
    factory.fail = true;
    controller->openFile(cardPath);
    QSignalSpy alerts(controller.get(), &AppController::alertShown);
    controller->doubleClickTableViewRow(1);
    QTRY_COMPARE_WITH_TIMEOUT(alerts.size(), 1, 2000);
    EXPECT_EQ(alerts.front().front().toString(), "Cannot open file");
    EXPECT_FALSE(controller->isRunning());
    EXPECT_EQ(controller->movie(), nullptr);
}

TEST_F(AppControllerTest, FolderCannotBeChangedWhileARecordingRuns)
{
    controller->openFile(cardPath);
    doubleClickRow(0);
    QSignalSpy alerts(controller.get(), &AppController::alertShown);
    controller->openFileAction();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.front().front().toString(), text("msg_path_cannot_be_changes"));
}

TEST_F(AppControllerTest, NextAndPreviousFollowTheDisplayedListAndWrap)
{
    controller->openFile(cardPath);
    // Row 3 is the last, so next wraps to row 0. Previous at row 0 does not wrap to row 3, so the
    // following next goes to row 1.
    doubleClickRow(3);
    controller->prevNextMovieAction(1);
    EXPECT_EQ(factory.opened.back().fileName(), "evt0_a_2_c_d.avi");
    controller->prevNextMovieAction(-1);
    EXPECT_EQ(factory.opened.back().fileName(), "evt0_a_2_c_d.avi"); // the first reopens itself
    controller->prevNextMovieAction(1);
    EXPECT_EQ(factory.opened.back().fileName(), "inf0_a_10_c_d.avi");
}

TEST_F(AppControllerTest, TheEndOfARecordingOpensWhatTheRepeatModeNames)
{
    controller->openFile(cardPath);
    struct Case {
        unsigned mode;
        int row;
        const char* opened; // nullptr: the ended recording stays open
    };
    const Case cases[] = {
        {Playlist::RepeatOff, 0, "inf0_a_10_c_d.avi"},
        {Playlist::RepeatOff, 3, nullptr},
        {Playlist::RepeatAll, 3, "evt0_a_2_c_d.avi"},
        {Playlist::RepeatOne, 2, "inf1_b_3_c_d.AVI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        controller->setRepeatMode(c.mode);
        doubleClickRow(c.row);
        MMovie* ended = controller->movie();
        ASSERT_NE(ended, nullptr);
        // Counted after the double-click's own open, so a difference can come only from the end of
        // the recording.
        const qsizetype opens = factory.opened.size();
        static_cast<FakeMovie*>(ended)->end();
        QTest::qWait(100);
        if (!c.opened) {
            EXPECT_EQ(factory.opened.size(), opens);
            EXPECT_EQ(controller->movie(), ended);
            continue;
        }
        // RepeatOne counts as an open too: row 2 ends and the same file is opened anew.
        ASSERT_EQ(factory.opened.size(), opens + 1);
        EXPECT_EQ(factory.opened.back().fileName(), c.opened);
    }
}

TEST_F(AppControllerTest, EachOpenRequestOpensOnceAfterTheOldMovieIsClosed)
{
    controller->openFile(cardPath);
    doubleClickRow(0);
    controller->prevNextMovieAction(1);
    controller->prevNextMovieAction(-1);
    doubleClickRow(2);
    controller->openPathsFromSystem({cardPath + "/moe0_x_1_y_z.avi"});
    EXPECT_EQ(factory.opened.size(), 5);
    // liveAtOpen holds how many fake movies existed at each of the five opens; zeros show the old
    // one was destroyed before the new one was made.
    EXPECT_EQ(factory.liveAtOpen, std::vector<int>(5, 0));
    EXPECT_EQ(FakeMovie::live, 1);
}

TEST_F(AppControllerTest, PageDownAndUpSkipARecordingThatFailsToOpenAndNameIt)
{
    // Displayed: evt0_a_2, inf0_a_10 (broken), inf1_b_3, moe0_x_1.
    factory.failNames = {"inf0_a_10_c_d.avi"};
    controller->openFile(cardPath);
    QSignalSpy alerts(controller.get(), &AppController::alertShown);
    struct Step {
        std::function<void()> action;
        QString opened; // empty: nothing opens
    } steps[] = {
        {[this] { doubleClickRow(1); }, {}},                             // the broken one, chosen
        {[this] { controller->prevNextMovieAction(1); }, "inf1_b_3_c_d.AVI"}, // still goes on after it
        {[this] { controller->prevNextMovieAction(-1); }, "evt0_a_2_c_d.avi"}, // skips it backwards
        {[this] { controller->prevNextMovieAction(1); }, "inf1_b_3_c_d.AVI"},  // and forwards
    };
    // A failed open still moves the place in the list: after the failure at row 1, next goes to
    // row 2. Each step starts from the place the step before left, so their order matters.
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(controller->isRunning(), !step.opened.isEmpty());
        if (!step.opened.isEmpty()) {
            EXPECT_EQ(controller->movieURL().fileName(), step.opened);
        }
    }
    // One for the broken recording chosen in the first step and one for each of the last two
    // steps, which pass over it; the second step starts beyond it and meets no failure.
    EXPECT_EQ(alerts.size(), 3);
    const QList<QMessageBox*> boxes = controller->mainWindow()->findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1) << "one alert lists the skipped recordings";
    EXPECT_EQ(boxes.front()->informativeText().count("inf0_a_10_c_d.avi"), 3);

    // When none opens, each is tried once and the list stops.
    factory.fail = true;
    factory.opened.clear();
    // From row 2 the search goes through all four rows, wrapping once, and stops when it would
    // start over.
    controller->prevNextMovieAction(1);
    EXPECT_EQ(factory.opened.size(), 4);
    EXPECT_FALSE(controller->isRunning());
}

TEST_F(AppControllerTest, LastPlayIsRememberedAndReopenedPausedAtItsTime)
{
    defaults->setBool("RememberLastPlay", true);
    controller->openFile(cardPath);
    doubleClickRow(2);
    // Sets the fake's play time directly, so the controller has a time to save when it is told of
    // the termination.
    static_cast<FakeMovie*>(controller->movie())->mTime = 42.5f;
    controller->applicationWillTerminate();

    factory.opened.clear();
    // The second controller shares the same defaults object, which carries the file and time over.
    // opened was cleared just before, so the single entry expected below comes from the relaunch.
    makeController();
    controller->applicationDidFinishLaunching();
    ASSERT_EQ(factory.opened.size(), 1);
    EXPECT_EQ(factory.opened.front().fileName(), "inf1_b_3_c_d.AVI");
    auto* movie = static_cast<FakeMovie*>(controller->movie());
    ASSERT_NE(movie, nullptr);
    EXPECT_FLOAT_EQ(movie->mTime, 42.5f);
    EXPECT_EQ(movie->mRate, 0.0f);
}

} // namespace

namespace {

TEST_F(AppControllerTest, MainWindowShowsItsRegionsAtTheFixedSize)
{
    MainWindow& window = *controller->mainWindow();
    window.show();
    controller->openFile(cardPath);
    controller->refreshAfterFileOpenUIItem();
    QApplication::processEvents();
    EXPECT_EQ(window.centralWidget()->size(), QSize(1024, 703));
    EXPECT_TRUE(window.mBtnFileDivision->isHidden());
    EXPECT_EQ(window.mBtn1Ch->toolTip(), text("setup_front_camera"));
    EXPECT_EQ(window.mBtnFileOpen->text(), cardPath);

    const QImage shot = window.grab().toImage();
    // This local folder hides the fixture's member, so the picture is kept in the build folder, or
    // the temp folder when the variable is not set.
    const QString folder = qEnvironmentVariable("DASHVIEW_BINARY_DIR", QDir::tempPath()) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + "/main-window.png"));
    // The logo is drawn in the movie view: its centre is not the plain black background.
    const QRect movie = window.movieView()->geometry();
    // Samples every fourth pixel along the middle row of the view and counts those brighter than
    // grey 40. The view's geometry is relative to the central widget, so the central widget's own
    // y is added to reach the same row in the window's picture.
    int lit = 0;
    for (int x = movie.left(); x < movie.right(); x += 4)
        lit += qGray(shot.pixel(x, movie.center().y() + window.centralWidget()->y())) > 40;
    EXPECT_GT(lit, 5);
}

} // namespace

namespace {

TEST_F(AppControllerTest, SplitPanelOpensFromTheFileMenuAndTheHiddenButton)
{
    MainWindow& window = *controller->mainWindow();
    window.show();
    EXPECT_EQ(window.mActFileDivision->text(), text("divide_file"));
    window.mActFileDivision->trigger();
    auto* panel = window.findChild<FileDivisionPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // click() works on a hidden button too. Menu item and button toggle the same panel: it is open
    // already, so this closes it. The panel object must outlive the closing, as the pointer is
    // read again.
    window.mBtnFileDivision->click();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(AppControllerTest, PathsThatGiveNoRecordingSayWhy)
{
    folder.write("empty/notes.txt");
    // Three of these are movies that are not recordings, evt0_a_b.avi because its name has too few
    // fields; notes.txt is not counted.
    for (const char* name : {"holiday.mp4", "clip.MOV", "evt0_a_b.avi", "notes.txt"})
        folder.write(std::string("movies/") + name);
    const QString missing = cardPath + "/no-such-folder";
    const QString empty = QString::fromStdString((folder.path() / "empty").string());
    const QString movies = QString::fromStdString((folder.path() / "movies").string());
    const QString notMovie = empty + "/notes.txt";
    struct Case {
        QString path;
        QString reason;
    } cases[] = {
        {missing, "does not exist"},
        {empty, "holds no recordings."},
        {movies, "holds no recordings; 3 other movies can be opened by name."},
        {notMovie, "is not a movie file"},
    };
    for (const Case& c : cases) {
        QSignalSpy alerts(controller.get(), &AppController::alertShown);
        EXPECT_FALSE(controller->openPathsFromSystem({c.path}));
        ASSERT_EQ(alerts.size(), 1) << c.path.toStdString();
        EXPECT_TRUE(alerts.front().front().toString().contains(c.reason)) << alerts.front().front().toString().toStdString();
    }
}

TEST_F(AppControllerTest, AMovieNamedOnItsOwnIsPlayedWhetherARecordingOrNot)
{
    folder.write("movies/holiday.mp4");
    const QString holiday = QString::fromStdString((folder.path() / "movies/holiday.mp4").string());
    for (const QString& path : {cardPath + "/moe0_x_1_y_z.avi", holiday}) {
        // Cleared so that the count below is this path's alone; the second path opens while the
        // first movie still runs.
        factory.opened.clear();
        EXPECT_TRUE(controller->openPathsFromSystem({path}));
        ASSERT_EQ(factory.opened.size(), 1);
        EXPECT_EQ(factory.opened.front().toLocalFile(), path);
        EXPECT_TRUE(controller->isRunning());
    }
    // A folder with recordings and other movies lists the recordings and counts the others.
    folder.write("card/holiday.mp4");
    controller->openPathsFromSystem({cardPath});
    EXPECT_EQ(controller->displayPlaylist().count(), 4);
    // The three are holiday.mp4, EVT0_a_b_c_d.avi and inf0_a_b.avi. They are told in the view's
    // message and are not among the 4 listed.
    EXPECT_EQ(controller->mainWindow()->movieView()->message(), "3 other movies can be opened by name");
}

TEST_F(AppControllerTest, AWindowClosedWhileSubtitlesLoadLeavesTheLoadToEndAlone)
{
    // A subtitle file that is a pipe holds its load until the pipe is written.
    const std::filesystem::path pipe = folder.path() / "card/moe0_x_1_y_z.srt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(controller->openPathsFromSystem({cardPath + "/moe0_x_1_y_z.avi"}));
    controller->openSubtitleFiles({QUrl::fromLocalFile(QString::fromStdString(pipe.string()))});
    ASSERT_TRUE(controller->subtitlesLoading());
    // The load is still blocked, as the pipe has no writer yet. A destructor that waited for it
    // would hang here.
    controller.reset();

    // The file is opened more than once (its kind is sniffed first): each open gets an empty pipe.
    bool read = false;
    // Each round gives the pool 10 ms to finish and then offers the pipe a writer, for 5 s at
    // most.
    for (QDeadlineTimer deadline(5000); !deadline.hasExpired() && !QThreadPool::globalInstance()->waitForDone(10);) {
        // With O_NONBLOCK, opening for write fails while no reader has the pipe open, so a success
        // proves the load has reached the file. Closing at once gives the reader an end of file.
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        read = read || writer >= 0;
        if (writer >= 0)
            ::close(writer);
    }
    EXPECT_TRUE(read) << "the load never read the subtitle file";
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(0));
    // Runs the event loop so that whatever the finished load has posted is delivered with the
    // controller gone.
    QTest::qWait(100);
}

} // namespace

namespace {

TEST_F(AppControllerTest, CameraSettingsButtonNeedsAFolderWithSetupCfg)
{
    MainWindow& window = *controller->mainWindow();
    window.mBtnSetup->click();
    QMessageBox* alert = window.findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), text("msg_set_up_the_path_by_clicking"));
}

} // namespace

namespace {

TEST_F(AppControllerTest, CameraButtonsSwitchAfterAPauseAndShowANewFrame)
{
    QSignalSpy alerts(controller.get(), &AppController::alertShown);
    controller->touchBtn2ch();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.front().front().toString(), text("msg_no_file_is_currently_played"));

    controller->openFile(cardPath);
    doubleClickRow(0);
    auto* movie = static_cast<FakeMovie*>(controller->movie());
    controller->touchBtn1ch(); // already the front camera: nothing, not even a wait
    controller->touchBtn2ch();
    EXPECT_FALSE(controller->isFrontCameraShown());
    // The shown camera changes at once but the seek waits: none yet here, then exactly one, which
    // also shows that touchBtn1ch started nothing.
    EXPECT_TRUE(movie->mSeeks.empty());
    QTRY_COMPARE_WITH_TIMEOUT(movie->mSeeks.size(), size_t(1), 2000);
    EXPECT_FLOAT_EQ(movie->mSeeks.front(), 0.01f);
}

} // namespace

namespace {

TEST_F(AppControllerTest, FileHelpAndWindowMenusDoWhatTheySay)
{
    MainWindow& window = *controller->mainWindow();

    // Open File… plays a movie chosen by name.
    folder.write("movies/holiday.mp4");
    window.mActOpenFile->trigger();
    auto* dialog = window.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    dialog->selectFile(QString::fromStdString((folder.path() / "movies/holiday.mp4").string()));
    // QFileDialog::accept is protected; QDialog::accept is public and virtual, so the call through
    // the base still reaches it.
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_EQ(factory.opened.size(), 1);
    EXPECT_EQ(factory.opened.front().fileName(), "holiday.mp4");

    // The preferences item opens the preferences window and nothing else. The viewer-settings
    // button opens and closes the control panel.
    EXPECT_TRUE(window.mActSetting->isEnabled());
    window.mActSetting->trigger();
    // SetupPanel holds the camera settings, which mBtnSetup opens in another test; the preferences
    // item must not bring it up.
    EXPECT_EQ(window.findChild<SetupPanel*>(), nullptr);
    ASSERT_NE(controller->preferenceController(), nullptr);
    controller->preferenceController()->close();
    window.mBtnViewer->click();
    ASSERT_NE(controller->controlPanel(), nullptr);
    EXPECT_TRUE(controller->controlPanel()->isVisible());
    window.mBtnViewer->click();
    EXPECT_FALSE(controller->controlPanel()->isVisible());

    window.mActHelp->trigger();
    QDialog* help = controller->helpWindows().helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    const QString page = help->findChild<QTextBrowser*>()->toPlainText();
    EXPECT_TRUE(page.startsWith("Use")) << page.left(80).toStdString();
    EXPECT_TRUE(page.contains("Open File…"));

    QCoreApplication::setApplicationVersion("1.2.3");
    window.mActAbout->trigger();
    QMessageBox* about = controller->helpWindows().aboutBox();
    ASSERT_NE(about, nullptr);
    for (const char* shown : {"dashview 1.2.3", "FFmpeg libavcodec", "LGPL", "zlib"})
        EXPECT_TRUE(about->text().contains(shown)) << shown;
}

} // namespace

namespace {

TEST_F(AppControllerTest, CameraSettingsPanelOpensOverTheWindowWhollyOnScreen)
{
    QProcess tool;
    tool.start(buildPath("tools/make-setup-record"), {"-o", cardPath + "/setup.cfg"});
    // waitForFinished comes first, as the exit code means nothing until the tool has ended.
    ASSERT_TRUE(tool.waitForFinished(10000) && tool.exitCode() == 0);
    MainWindow& window = *controller->mainWindow();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    // The window starts 500 pixels left of the screen, so the centre of its 1024 pixels is only
    // about 12 from the screen's left edge. A panel simply centred there would stick out, which
    // the contains check rules out.
    window.move(screen.left() - 500, screen.bottom() - 800); // partly off the left and bottom
    controller->openFile(cardPath);
    controller->refreshAfterFileOpenUIItem();

    window.mBtnSetup->click();
    auto* panel = window.findChild<SetupPanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_TRUE(screen.contains(panel->frameGeometry()));
    EXPECT_TRUE(window.frameGeometry().contains(panel->frameGeometry().center()));
}

} // namespace

TEST_F(AppControllerTest, ReopenWithTheOtherDecoderKeepsThePlaceAndNamesTheOtherAgain)
{
    controller->openFile(cardPath);
    MainWindow& window = *controller->mainWindow();
    EXPECT_EQ(window.mActReopenWith->text(), "Reopen With ...");
    doubleClickRow(0);
    ASSERT_NE(controller->movie(), nullptr);
    EXPECT_EQ(window.mActReopenWith->text(), "Reopen With Qt Multimedia");
    // A copy, since opened grows with the next open and a reference into it could be left
    // dangling.
    const QUrl url = factory.opened.back();

    window._decoderButton->click();
    // classes holds the decoder asked for at each open: first the double-click's, then the
    // button's.
    ASSERT_EQ(factory.classes.size(), 2u);
    EXPECT_EQ(factory.classes.back(), MovieClass::QtMultimedia);
    EXPECT_EQ(factory.opened.back(), url) << "the same recording";
    ASSERT_NE(controller->movie(), nullptr);
    EXPECT_TRUE(controller->isRunning());

    doubleClickRow(1);
    EXPECT_EQ(factory.classes.back(), MovieClass::Automatic) << "the next open chooses by the codec again";
}
