#include "app/AppController.h"
#include "movie/MMovie.h"
#include "playlist/Playlist.h"
#include "prefs/QVLanguageManager.h"
#include "prefs/UserDefaults.h"
#include "ui/MainWindow.h"
#include "ui/RecordingListModel.h"
#include "view/MMovieView.h"

#include "FakeMovie.h"
#include "TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class AppControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"evt0_a_2_c_d.avi", "inf0_a_10_c_d.avi", "moe0_x_1_y_z.avi", "inf1_b_3_c_d.AVI",
                                 "EVT0_a_b_c_d.avi", "inf0_a_b.avi", "notes.txt"})
            folder.write(std::string("card/") + name);
        cardPath = QString::fromStdString((folder.path() / "card").string());
        defaults = std::make_unique<UserDefaults>(QString::fromStdString((folder.path() / "prefs.ini").string()));
        defaults->registerPelkarDefaults();
        defaults->setString("MapTileURLTemplate", QString()); // no network in tests
        makeController();
    }

    void makeController()
    {
        controller.reset();
        controller = std::make_unique<AppController>(*defaults, factory);
        controller->awakeFromNib();
        controller->applicationWillFinishLaunching();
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
        QTRY_VERIFY_WITH_TIMEOUT(!factory.opened.isEmpty() || factory.fail, 2000);
        QTest::qWait(400);
    }

    QString text(const char* key) const
    {
        return QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey(QLatin1String(key));
    }

    TempDir folder;
    QString cardPath;
    std::unique_ptr<UserDefaults> defaults;
    FakeMovieFactory factory;
    std::unique_ptr<AppController> controller;
};

TEST_F(AppControllerTest, FolderOpenListsRecordingsInNaturalOrderWithoutOpeningOne)
{
    ASSERT_TRUE(controller->openFile(cardPath));
    EXPECT_EQ(rows(), (QStringList{"2   evt0_a_2_c_d", "10   inf0_a_10_c_d", "3   inf1_b_3_c_d", "1   moe0_x_1_y_z"}));
    EXPECT_EQ(controller->playlist().count(), 5); // the short name is scanned but never shown
    EXPECT_TRUE(factory.opened.isEmpty());
    EXPECT_FALSE(controller->isRunning());
}

TEST_F(AppControllerTest, FilterButtonsHideTypesAndRefuseToHideThePlayingOne)
{
    controller->openFile(cardPath);
    MainWindow& window = *controller->mainWindow();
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
    doubleClickRow(3);
    controller->prevNextMovieAction(1);
    EXPECT_EQ(factory.opened.back().fileName(), "evt0_a_2_c_d.avi");
    controller->prevNextMovieAction(-1);
    EXPECT_EQ(factory.opened.back().fileName(), "evt0_a_2_c_d.avi"); // the first reopens itself
    controller->prevNextMovieAction(1);
    EXPECT_EQ(factory.opened.back().fileName(), "inf0_a_10_c_d.avi");
}

TEST_F(AppControllerTest, LastPlayIsRememberedAndReopenedPausedAtItsTime)
{
    defaults->setBool("RememberLastPlay", true);
    controller->openFile(cardPath);
    doubleClickRow(2);
    static_cast<FakeMovie*>(controller->movie())->mTime = 42.5f;
    controller->applicationWillTerminate();

    factory.opened.clear();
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
    const QString folder = qEnvironmentVariable("DASHVIEW_BINARY_DIR", QDir::tempPath()) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + "/main-window.png"));
    // The logo is drawn in the movie view: its centre is not the plain black background.
    const QRect movie = window.movieView()->geometry();
    int lit = 0;
    for (int x = movie.left(); x < movie.right(); x += 4)
        lit += qGray(shot.pixel(x, movie.center().y() + window.centralWidget()->y())) > 40;
    EXPECT_GT(lit, 5);
}

} // namespace

namespace {

TEST_F(AppControllerTest, PathsThatGiveNoRecordingSayWhy)
{
    folder.write("empty/notes.txt");
    const QString missing = cardPath + "/no-such-folder";
    const QString empty = QString::fromStdString((folder.path() / "empty").string());
    const QString notMovie = empty + "/notes.txt";
    struct Case {
        QString path;
        QString reason;
    } cases[] = {
        {missing, "does not exist"},
        {empty, "holds no recordings"},
        {notMovie, "is not a movie file"},
    };
    for (const Case& c : cases) {
        QSignalSpy alerts(controller.get(), &AppController::alertShown);
        EXPECT_FALSE(controller->openPathsFromSystem({c.path}));
        ASSERT_EQ(alerts.size(), 1) << c.path.toStdString();
        EXPECT_TRUE(alerts.front().front().toString().contains(c.reason)) << alerts.front().front().toString().toStdString();
    }
}

TEST_F(AppControllerTest, ARecordingNamedOnItsOwnIsPlayed)
{
    EXPECT_TRUE(controller->openPathsFromSystem({cardPath + "/moe0_x_1_y_z.avi"}));
    ASSERT_EQ(factory.opened.size(), 1);
    EXPECT_EQ(factory.opened.front().fileName(), "moe0_x_1_y_z.avi");
    EXPECT_TRUE(controller->isRunning());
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
    EXPECT_TRUE(movie->mSeeks.empty());
    QTRY_COMPARE_WITH_TIMEOUT(movie->mSeeks.size(), size_t(1), 2000);
    EXPECT_FLOAT_EQ(movie->mSeeks.front(), 0.01f);
}

} // namespace
