/*
 * Drives the panel that splits a two-camera recording into a front and a rear file, and checks it
 * through its own widgets, alerts and signals. The fixture shows the panel, a test picks a
 * recording and a folder and presses OK, and the outcome is read from the divisionEnded signal,
 * the alert on the panel and the files left in mOut. The source recordings are made once and
 * shared by the suite, while the panel and the output folder are new for every test. The language
 * is process-wide state, so the fixture sets it again before a test starts.
 */
#include "../dashcam/SplitFixture.h"

#include "dashcam/FileDivisionRun.h"
#include "prefs/QVLanguageManager.h"
#include "ui/FileDivisionPanel.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

// Looks the text up at the moment of the call, so the expected string follows whichever language
// is selected then.
QString lang(const char* key)
{
    return QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey(QLatin1String(key));
}

class FileDivisionPanelTest : public testing::Test {
protected:
    // Tests share these recordings and must leave them unchanged. The pointer is valid only
    // between suite set-up and tear-down, so recording() can't be used in static initialisers.
    static void SetUpTestSuite() { sRecordings = new SplitRecordings; }
    static void TearDownTestSuite() { delete sRecordings; }

    FileDivisionPanelTest() : mPanel(&mMainWindow)
    {
        // The manager is a shared instance and the first test leaves it on code 2; without this
        // line later tests would depend on the order they run in.
        QVLanguageManager::sharedInstance().setSelectLangCode(1);
        mMainWindow.resize(800, 600);
        mMainWindow.show();
        mPanel.showPanel();
    }

    template <typename T> T* child(const char* name) const
    {
        T* widget = mPanel.findChild<T*>(QLatin1String(name));
        // ASSERT_NE can't be used in a function that returns a value, so a wrong object name is
        // recorded here with the name that was asked for.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString selectField() const { return child<QLineEdit>("mTxfSelectFilePath")->text(); }
    QString saveField() const { return child<QLineEdit>("mTxfSaveFilePath")->text(); }

    // The recording, to be split into the test's own folder.
    void choose(const std::filesystem::path& recording)
    {
        // The file has to come first: selectFile() puts the recording's own folder in the save
        // field, which would overwrite a folder chosen earlier.
        mPanel.selectFile(qpath(recording));
        mPanel.selectSaveFolder(qpath(mOut.path()));
    }
    // Presses OK and waits for the split's end when one starts.
    std::optional<FileDivisionResult> pressOk()
    {
        // The spy is attached before the click because a split may already have ended when
        // clickOkButtonAction() returns; the signal is then in the list and no wait is needed.
        QSignalSpy ended(&mPanel, &FileDivisionPanel::divisionEnded);
        mPanel.clickOkButtonAction();
        // Nothing running and no signal means that OK was refused or that the panel is asking a
        // question first. A split that outlasts the 60 s wait gives nullopt too.
        if (!mPanel.isRunning() && ended.isEmpty())
            return std::nullopt;
        if (ended.isEmpty() && !ended.wait(60000))
            return std::nullopt;
        return ended.first().first().value<FileDivisionResult>();
    }
    // The newest alert on the panel as "text|detail", closed after it is read.
    QString takeAlert()
    {
        const auto boxes = mPanel.findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly);
        if (boxes.isEmpty())
            return {};
        QMessageBox* box = boxes.constLast();
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        const QString text = box->text() + QLatin1Char('|') + box->informativeText();
        // Deleting at once, not with deleteLater(), takes the box out of the panel's children, so
        // the next call can't read the same alert again.
        delete box;
        return text;
    }
    std::filesystem::path front() const { return SplitRecordings::front(mOut.path()); }
    std::filesystem::path rear() const { return SplitRecordings::rear(mOut.path()); }
    static const std::filesystem::path& recording() { return sRecordings->twoCameras; }

    static SplitRecordings* sRecordings;
    // Members are built in this order and destroyed in reverse: the window must exist before
    // mPanel is given its address, and it outlives the panel.
    QWidget mMainWindow;
    FileDivisionPanel mPanel;
    TempDir mOut;
};
SplitRecordings* FileDivisionPanelTest::sRecordings = nullptr;

TEST_F(FileDivisionPanelTest, TakesOnlyRecordingsAndOffersTheirFolder)
{
    EXPECT_EQ(mPanel.windowTitle(), lang("divide_file"));
    EXPECT_EQ(child<QPushButton>("mBtnOk")->text(), lang("ok"));
    EXPECT_EQ(child<QPushButton>("mBtnCancel")->text(), lang("cancel"));
    EXPECT_EQ(selectField(), lang("msg_file_select"));
    EXPECT_EQ(saveField(), lang("msg_file_select"));

    mPanel.selectSaveFolder("/elsewhere");
    mPanel.selectFile(qpath(recording()));
    EXPECT_EQ(selectField(), qpath(recording()));
    EXPECT_EQ(saveField(), qpath(sRecordings->dir.path() / "card")) << "the recording's folder replaces an earlier choice";

    // A file of another type doesn't just get ignored: it clears the earlier recording and its
    // folder, so both fields return to the prompt.
    mPanel.selectFile("/card/clip.avi");
    EXPECT_EQ(selectField(), lang("msg_file_select"));
    EXPECT_EQ(saveField(), lang("msg_file_select"));
    EXPECT_FALSE(pressOk());
    // This alert has no informative text, hence nothing after the separator.
    EXPECT_EQ(takeAlert(), lang("msg_file_select") + "|");

    QVLanguageManager::sharedInstance().setSelectLangCode(2);
    mPanel.setLanguageUIItem();
    // The literal shows that the language really changed; a comparison with lang() alone would
    // also pass if both sides had stayed in the first language.
    EXPECT_EQ(child<QPushButton>("mBtnCancel")->text(), "Annuler");
    EXPECT_EQ(selectField(), lang("msg_file_select"));
}

TEST_F(FileDivisionPanelTest, OffersTheOpenRecordingOnceAndStartsTheChooserInItsFolder)
{
    const QString card = qpath(sRecordings->dir.path() / "card");
    EXPECT_EQ(mPanel.chooserStart(), QString());
    mPanel.setDataWithMoviePath(qpath(recording()));
    EXPECT_EQ(selectField(), qpath(recording()));
    EXPECT_EQ(saveField(), card);
    // With a recording selected the chooser starts at the file itself, not just at its folder.
    EXPECT_EQ(mPanel.chooserStart(), qpath(recording()));

    // The user's choice stands while the same recording stays open; another one replaces it.
    mPanel.selectSaveFolder(qpath(mOut.path()));
    mPanel.setDataWithMoviePath(qpath(recording()));
    EXPECT_EQ(saveField(), qpath(mOut.path()));
    mPanel.setDataWithMoviePath(qpath(sRecordings->oneCamera));
    EXPECT_EQ(selectField(), qpath(sRecordings->oneCamera));
    EXPECT_EQ(saveField(), card);

    // A movie that is no recording is not offered, but the chooser starts beside it.
    mPanel.selectFile("/card/clip.avi");
    // The selection was cleared just before, so a wrongly offered clip.mp4 would show in the
    // field. chooserStart() gives the folder here, as there is no selected file to point at.
    mPanel.setDataWithMoviePath(qpath(mOut.path() / "clip.mp4"));
    EXPECT_EQ(selectField(), lang("msg_file_select"));
    EXPECT_EQ(mPanel.chooserStart(), qpath(mOut.path()));
}

TEST_F(FileDivisionPanelTest, SplitsAndAsksBeforeReplacing)
{
    choose(recording());
    const std::optional<FileDivisionResult> first = pressOk();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, FileDivisionResult::Status::Succeeded) << first->message.toStdString();
    EXPECT_EQ(takeAlert(), lang("divide_file_success") + "|");
    EXPECT_EQ(probedStreams(front()), QStringList({ "video:90", "audio:60" }));
    EXPECT_EQ(probedStreams(rear()), QStringList({ "video:90", "audio:60" }));
    EXPECT_TRUE(child<QPushButton>("mBtnOk")->isEnabled());

    // A second OK finds the outputs: No keeps them, Yes writes them again.
    const auto answer = [this](const char* button) {
        auto* sheet = mPanel.findChild<QMessageBox*>("OverwriteSheet");
        EXPECT_NE(sheet, nullptr);
        if (!sheet)
            return;
        EXPECT_EQ(sheet->text(), lang("divide_file_overwrite"));
        EXPECT_TRUE(sheet->informativeText().contains(qpath(front())));
        for (QAbstractButton* b : sheet->buttons()) {
            if (b->text() == lang(button))
                b->click();
        }
    };
    // Cutting the file to 10 bytes marks it: after No the size must still be 10, and after Yes the
    // stream check can pass only if the file was written again.
    std::filesystem::resize_file(front(), 10);
    // The result is empty because the panel is waiting for an answer and has not started a split.
    EXPECT_FALSE(pressOk());
    answer("no");
    EXPECT_FALSE(mPanel.isRunning());
    EXPECT_EQ(std::filesystem::file_size(front()), 10u);

    // The spy inside pressOk() is gone by the time the question is answered, so the split started
    // by Yes needs one that lives longer.
    QSignalSpy ended(&mPanel, &FileDivisionPanel::divisionEnded);
    EXPECT_FALSE(pressOk());
    answer("yes");
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_EQ(ended.first().first().value<FileDivisionResult>().status, FileDivisionResult::Status::Succeeded);
    EXPECT_EQ(probedStreams(front()), QStringList({ "video:90", "audio:60" }));
}

// Runs one panel through four failures in a row, which also shows that a failure leaves it ready
// for the next attempt. The alert's text is the same for all; the reason is in its detail.
TEST_F(FileDivisionPanelTest, FailuresShowTheReasonAndLeaveNoOutput)
{
    struct Case {
        const char* name;
        std::filesystem::path recording;
        const char* fakeTool; // as ToolChoice takes it
        QString folder;       // empty: the test's own
        QString detail;
    };
    // Kept apart from mOut so that nothing placed here for the tool can upset the check that the
    // output folder is empty.
    TempDir work;
    const Case cases[] = {
        { "missing tool", recording(), "", {}, lang("divide_file_no_tool") },
        { "unwritable folder", recording(), nullptr, "/proc", "/proc" },
        { "one camera", sRecordings->oneCamera, nullptr, {}, "holds 1 video and 1 audio streams" },
        { "tool fails", recording(), FakeFFmpeg::kFailing, {}, "Error writing trailer: No space left on device" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built before OK is pressed and destroyed at the end of the pass, so each case has its
        // own choice of tool.
        const ToolChoice tool(work.path() / c.name, c.fakeTool);
        mPanel.selectFile(qpath(c.recording));
        mPanel.selectSaveFolder(c.folder.isEmpty() ? qpath(mOut.path()) : c.folder);
        // The result is ignored on purpose: the alert is what all four cases have in common.
        pressOk();
        const QString alert = takeAlert();
        EXPECT_TRUE(alert.startsWith(lang("divide_file_fail") + "|")) << alert.toStdString();
        EXPECT_TRUE(alert.contains(c.detail)) << alert.toStdString();
        EXPECT_TRUE(std::filesystem::is_empty(mOut.path()));
        EXPECT_TRUE(child<QPushButton>("mBtnOk")->isEnabled());
    }
}

TEST_F(FileDivisionPanelTest, CancelStopsARunningSplitThenHidesThePanel)
{
    TempDir bin;
    FakeFFmpeg::install(bin.path(), FakeFFmpeg::kSlow);
    // Must be in place before OK is pressed. It is declared after bin, so it is destroyed before
    // the folder it refers to.
    PathOverride path(bin.path());
    choose(recording());
    // pressOk() would wait for the end of the split, and this test has to act while it is running,
    // so it clicks OK itself.
    QSignalSpy ended(&mPanel, &FileDivisionPanel::divisionEnded);
    mPanel.clickOkButtonAction();
    ASSERT_TRUE(mPanel.isRunning());
    EXPECT_FALSE(child<QPushButton>("mBtnOk")->isEnabled());
    auto* progress = child<QProgressBar>("mProgress");
    // Waiting for the first progress makes sure that the cancel meets a tool in the middle of its
    // work; qWaitFor() keeps events running meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->value() > 0; }, 10000)) << "the tool's progress shows";
    EXPECT_TRUE(progress->isVisible());

    mPanel.clickCancelButtonAction();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(ended.first().first().value<FileDivisionResult>().status, FileDivisionResult::Status::Cancelled);
    // With no box on the panel takeAlert() returns a null QString, which compares equal to "": a
    // cancelled split raises no alert.
    EXPECT_EQ(takeAlert(), "");
    EXPECT_FALSE(std::filesystem::exists(front()));
    EXPECT_FALSE(std::filesystem::exists(rear()));
    EXPECT_TRUE(mPanel.isVisible()) << "cancelling the split keeps the panel";
    EXPECT_TRUE(child<QPushButton>("mBtnOk")->isEnabled());

    // The same button now has no split to stop, so this time it hides the panel.
    mPanel.clickCancelButtonAction();
    EXPECT_FALSE(mPanel.isVisible());
}

} // namespace
