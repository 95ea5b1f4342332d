/*
 * Checks that the window's capture, copy, wheel and file drop controls reach the AppController and
 * that its preferences reach the view. SetUp() writes a card with two recordings and two subtitle
 * files and launches a controller on it. A test that needs other preferences at launch stores them
 * and calls makeController() again. Movies come from a fake factory and open with a delay, so the
 * tests wait for them before they look at the menus, the clipboard, the saved files or the
 * playlist.
 */
#include "app/AppController.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistItem.h"
#include "prefs/QVLanguageManager.h"
#include "prefs/UserDefaults.h"
#include "ui/MainWindow.h"
#include "ui/MenuAction.h"
#include "view/MMovieView.h"

#include "FakeMovie.h"
#include "HomeFolder.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {
class CaptureWiringTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both subtitle files share the base name of the first recording, and the second recording
        // has none.
        for (const char* name : {"evt0_a_1_c_d.avi", "evt0_a_2_c_d.avi", "evt0_a_1_c_d.srt", "evt0_a_1_c_d.smi"})
            folder.write(std::string("card/") + name);
        cardPath = QString::fromStdString((folder.path() / "card").string());
        defaults = std::make_unique<UserDefaults>(QString::fromStdString((folder.path() / "prefs.ini").string()));
        defaults->registerPelkarDefaults();
        defaults->setString("MapTileURLTemplate", QString());
        makeController();
    }
    // Alerts are separate top-level windows that could outlast the test which raised them and be
    // found by visibleAlert() in the next. A test may also call this itself to clear an alert
    // halfway.
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(widget))
                widget->close();
    }

    void makeController()
    {
        // The old controller goes before the new one is built, so two of them never work on the
        // same defaults and factory at once.
        controller.reset();
        controller = std::make_unique<AppController>(*defaults, factory);
        controller->awakeFromNib();
        controller->applicationWillFinishLaunching();
    }
    MainWindow& window() const { return *controller->mainWindow(); }
    MMovieView& view() const { return *window().movieView(); }
    QUrl card(const char* name) const { return QUrl::fromLocalFile(cardPath + "/" + name); }

    // Opens the folder and then its first row, as a user would, and waits up to three seconds for
    // the movie. A failed check leaves only this helper and not the test that called it, so the
    // test goes on without a movie.
    void openRecording()
    {
        ASSERT_TRUE(controller->openFile(cardPath));
        controller->doubleClickTableViewRow(0);
        QTRY_VERIFY_WITH_TIMEOUT(controller->movie() != nullptr, 3000);
    }
    // Puts the tag in front of each title, so a comparison covers the order, the tag and the text:
    // 0 is the plain item and 1 the alternate.
    QStringList itemTitles(MenuAction action) const
    {
        QStringList titles;
        for (QAction* item : menuItemsWithAction(window().mMenuVideo, action))
            titles << QStringLiteral("%1 %2").arg(menuTagOf(item)).arg(item->text());
        return titles;
    }
    // Gives the text of the first visible message box, or an empty string when there is none.
    static QString visibleAlert()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                return box->text();
        return {};
    }

    // Members are destroyed from last to first, so the controller goes before the factory, the
    // defaults and the folder.
    TempDir folder;
    QString cardPath;
    std::unique_ptr<UserDefaults> defaults;
    FakeMovieFactory factory;
    std::unique_ptr<AppController> controller;
};
} // namespace

// The alternate item does the opposite of the preference: it offers to exclude the letter box
// while the preference includes it, and the other way round. A change of the preference has to
// retitle both alternates at once.
TEST_F(CaptureWiringTest, AlternateItemsAreTitledByTheLetterBoxPreference)
{
    // The plain item's title comes from the string table, so the test looks it up there instead of
    // repeating the text.
    const QString save = QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey("menu_video_captureimage");
    EXPECT_TRUE(view().includeLetterBoxOnCapture());
    EXPECT_EQ(itemTitles(MenuAction::copy), (QStringList{"0 Copy", "1 Copy (Excluding Letter Box)"}));
    EXPECT_EQ(itemTitles(MenuAction::saveCurrentImage), (QStringList{"0 " + save, "1 Save Current Image (Excluding Letter Box)"}));

    controller->setIncludeLetterBoxOnCapture(false);
    EXPECT_FALSE(view().includeLetterBoxOnCapture());
    EXPECT_EQ(itemTitles(MenuAction::copy), (QStringList{"0 Copy", "1 Copy (Including Letter Box)"}));
    EXPECT_EQ(itemTitles(MenuAction::saveCurrentImage).last(), "1 Save Current Image (Including Letter Box)");
}

TEST_F(CaptureWiringTest, LaunchGivesTheViewItsPreferences)
{
    // SetUp() has already launched a controller with the registered defaults. These values are
    // stored first and the controller is then made again, because the test is about what the
    // launch itself passes on.
    defaults->setInteger("CaptureFormat", 1);
    defaults->setInteger("ViewDragAction", 2);
    defaults->setBool("IncludeLetterBoxOnCapture", false);
    makeController();
    EXPECT_EQ(view().captureFormat(), 1);
    EXPECT_EQ(view().viewDragAction(), 2);
    EXPECT_FALSE(view().includeLetterBoxOnCapture());
    EXPECT_EQ(window().mActCopyAlternate->text(), "Copy (Including Letter Box)");
}

TEST_F(CaptureWiringTest, WithoutAMovieSaveAlertsAndCopyDoesNothing)
{
    QSignalSpy alerts(controller.get(), &AppController::alertShown);
    QApplication::clipboard()->setText("before");
    // The text put on the clipboard beforehand shows that copying without a movie leaves the
    // clipboard as it was.
    window().mActCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    window().mBtnCapture->click();
    controller->saveCurrentImage(1);   // the menu item itself is disabled without a movie
    // One alert from the button and one from the direct call; the copy before them adds none.
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts.front().front().toString(),
              QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey("msg_no_file_is_currently_played"));
}

TEST_F(CaptureWiringTest, CaptureButtonAndItemsSaveOnTheDesktopAndCopy)
{
    TempDir home;
    // Has to exist before the first capture, since the images are expected on the Desktop under
    // this temporary home.
    const HomeFolder homeFolder(home.path());
    openRecording();
    window().mBtnCapture->click();
    const QString desktop = QString::fromStdString((home.path() / "Desktop").string());
    EXPECT_TRUE(QFileInfo::exists(desktop + "/evt0_a_1_c_d 1.png"));
    EXPECT_EQ(visibleAlert(), QStringLiteral("영상을 성공적으로 캡쳐했습니다."));
    // Closes the first alert, so that it is not left open beside the one from the next capture.
    TearDown();
    window().mActCaptureImageAlternate->trigger();
    // The number in the name goes up with each capture, so the second image stands beside the
    // first and does not replace it.
    EXPECT_TRUE(QFileInfo::exists(desktop + "/evt0_a_1_c_d 2.png"));

    window().mActCopyAlternate->trigger();
    // Data that is missing or is not a PNG gives a null image, so the check below covers both.
    const QImage copied = QImage::fromData(QApplication::clipboard()->mimeData()->data("image/png"), "png");
    EXPECT_FALSE(copied.isNull());
}

TEST_F(CaptureWiringTest, DroppedRecordingOpensAndAddedOnesJoinTheList)
{
    controller->openFiles(QList<QUrl>{card("evt0_a_2_c_d.avi")});
    // The open finishes later, so the list is polled. It must hold the dropped file alone, though
    // the card has another recording.
    QTRY_COMPARE_WITH_TIMEOUT(factory.opened, QList<QUrl>{card("evt0_a_2_c_d.avi")}, 3000);
    EXPECT_TRUE(controller->isRunning());
    // Taken as the base for the checks below, so they do not depend on how many recordings the
    // drop itself put in the list.
    const int count = controller->playlist().count();
    controller->addFiles({card("evt0_a_1_c_d.avi")});
    EXPECT_EQ(controller->playlist().count(), count + 1);
    EXPECT_EQ(controller->displayPlaylist().count(), count + 1);
}

// Subtitle files dropped on the view stay with the open movie's playlist item.
TEST_F(CaptureWiringTest, DroppedSubtitlesAreKeptWithTheMovie)
{
    controller->openSubtitleFiles({card("evt0_a_1_c_d.srt")});   // no movie: nothing to keep them with
    openRecording();
    const std::shared_ptr<PlaylistItem> item = controller->displayPlaylist().currentItem();
    ASSERT_TRUE(item);
    controller->openSubtitleFiles({card("evt0_a_1_c_d.smi")});
    // The file dropped before there was a movie has not turned up here.
    EXPECT_EQ(item->subtitleURLs(), QList<QUrl>{card("evt0_a_1_c_d.smi")});
    // One of the two is already on the item, so only the other is added, behind it. The existing
    // entry is neither doubled nor moved.
    controller->addSubtitleFiles({card("evt0_a_1_c_d.srt"), card("evt0_a_1_c_d.smi")});
    EXPECT_EQ(item->subtitleURLs(), (QList<QUrl>{card("evt0_a_1_c_d.smi"), card("evt0_a_1_c_d.srt")}));
}

TEST_F(CaptureWiringTest, WheelOverTheViewChangesTheVolume)
{
    openRecording();
    const int before = window()._volumeSlider->value();
    // An angle of -120 is one notch of a common wheel, turned towards the user. The event is sent
    // straight to the view, so the real pointer does not matter.
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view(), &wheel);
    // Checks only the direction; the size of a step is a matter for the volume tests.
    EXPECT_LT(window()._volumeSlider->value(), before);
}
