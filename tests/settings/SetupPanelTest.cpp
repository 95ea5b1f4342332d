/*
 * Drives the setup panel through its own widgets, from opening a record beside a recording to
 * saving it, and checks the file, the alerts and the layout that result. The fixture writes
 * setup.cfg into a temporary folder, opens the panel with the URL of a recording in that folder,
 * and finds controls by object name. Opening and saving report through message boxes attached to a
 * window, which the tests read and remove. Expected texts come from the shared language manager,
 * so a language set in a test has to be put back afterwards.
 */
#include "RecordBuilder.h"
#include "TempDir.h"

#include "prefs/QVLanguageManager.h"
#include "settings/SetupPanel.h"
#include "settings/SetupList.h"
#include "settings/SetupPanelOpening.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include <filesystem>
#include <map>
#include <set>

namespace {

QString lang(const char* key)
{
    return QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey(QLatin1String(key));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class SetupPanelTest : public testing::Test {
protected:
    SetupPanelTest() : mPanel(&mMainWindow)
    {
        QVLanguageManager::sharedInstance().setSelectLangCode(1);
        mMainWindow.resize(800, 600);
        // A child widget counts as visible only while its ancestors are shown, so isVisible() on
        // the panel needs this.
        mMainWindow.show();
    }
    // The next fixture builds its panel before its own constructor body selects code 1, so a
    // language left over from this test would reach that panel.
    ~SetupPanelTest() override { QVLanguageManager::sharedInstance().setSelectLangCode(1); }

    // Writes the record and returns the URL of a recording in the same folder; the recording
    // itself is not created. A second call in one test replaces the same setup.cfg.
    QUrl recordingBeside(const QByteArray& record)
    {
        mRecordPath = QString::fromStdString(mDir.write("card/setup.cfg", record.toStdString()).string());
        return QUrl::fromLocalFile(QString::fromStdString((mDir.path() / "card/20240102_030405_N.avi").string()));
    }
    SetupPanelOpenResult open(const QUrl& recording)
    {
        return openSetupPanelForRecording(mPanel, mSettingDic, recording, &mMainWindow);
    }
    // findChild compares the class as well as the name, so T has to fit the widget. A miss records
    // a failure and returns null.
    template <typename T> T* child(const char* name) const
    {
        T* widget = mPanel.findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The newest alert on a window, closed after its text is taken.
    static QString takeAlert(QWidget* window)
    {
        // The search stops at direct children, so an alert on the panel is not taken for one on
        // the main window.
        const auto boxes = window->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly);
        if (boxes.isEmpty())
            return {};
        QMessageBox* box = boxes.constLast();
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->buttons().value(0)->text(), lang("ok"));
        // The two texts are joined without a separator, which is why the expected alerts read as
        // one run.
        const QString text = box->text() + box->informativeText();
        // A box left alive would be found again by the next call.
        delete box;
        return text;
    }
    // Drags a share slider and answers the sheet that follows.
    void dragShare(const char* slider, int to, bool confirm)
    {
        auto* control = child<QSlider>(slider);
        // Pressing and releasing the handle makes Qt emit sliderPressed and sliderReleased as a
        // real drag does; setValue alone gives no release.
        control->setSliderDown(true);
        control->setValue(to);
        control->setSliderDown(false);
        auto* sheet = mPanel.findChild<QMessageBox*>("CardShareSheet");
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        EXPECT_EQ(sheet->text(), "SD Card");
        EXPECT_EQ(sheet->informativeText(), lang("msg_file_may_be_deleted"));
        ASSERT_EQ(sheet->buttons().size(), 2);
        for (QAbstractButton* button : sheet->buttons()) {
            if (button->text() == lang(confirm ? "ok" : "cancel")) {
                button->click();
                break;
            }
        }
        // No event loop runs here, so a sheet given to deleteLater() would stay a child, and the
        // next drag could find it by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TempDir mDir;
    QWidget mMainWindow;
    // Declared after mMainWindow because its constructor takes that address; the reverse order of
    // destruction ends the panel before the window.
    SetupPanel mPanel;
    SettingDictionary mSettingDic;
    QString mRecordPath;
};

TEST_F(SetupPanelTest, EditAndSaveThroughTheControls)
{
    const QByteArray original = RecordBuilder()
                                    .set("Front_Camera_Qty", 2).set("Voltage", 3).set("Brightness", 40)
                                    .set("Auto_Event_Ratio", 30).set("Auto_Park_Ratio", 20).set("Time_Zone", 16)
                                    .set("VERSION_MAJOR", 2).set("VERSION_MINOR_1", 0).set("VERSION_MINOR_2", 11)
                                    .sealed().bytes();
    ASSERT_EQ(open(recordingBeside(original)), SetupPanelOpenResult::Opened);
    ASSERT_TRUE(mPanel.isVisible());
    EXPECT_EQ(mSettingDic.count(), 42);
    EXPECT_EQ(child<QComboBox>("mPtn43")->currentText(), "11.6(23.4)V");
    EXPECT_EQ(child<QComboBox>("mPtn12")->currentText(), lang("high"));
    // Stored 16 is index 24 - 16 = 8, and entry 8 stands for 12 - 8 = 4 hours.
    EXPECT_EQ(child<QComboBox>("mPtnSys31")->currentText(), "GMT+04:00");
    EXPECT_EQ(child<QLabel>("mTxf12")->text(), lang("f_video_qty"));
    EXPECT_EQ(child<QLineEdit>("mTxfFirmwareVer")->text(), "2.0.11");
    EXPECT_EQ(child<QLabel>("mTxfSysMoviePer")->text(), "50 %");

    auto* quality = child<QComboBox>("mPtn12");
    quality->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it.
    emit quality->activated(0);
    child<QSlider>("mSldSysBrightness")->setValue(70);
    // 70 is cut to 90 - 30 = 60, which leaves 100 - 60 - 30 = 10 for the normal share.
    dragShare("mSldSysMotion", 70, true);
    EXPECT_EQ(child<QLabel>("mTxfSysMotionPer")->text(), "60 %");
    EXPECT_EQ(child<QLabel>("mTxfSysMoviePer")->text(), "10 %");
    dragShare("mSldSysEvent", 5, false);
    EXPECT_EQ(child<QSlider>("mSldSysEvent")->value(), 30) << "cancel puts the slider back";
    EXPECT_EQ(child<QLabel>("mTxfSysEventPer")->text(), "30 %");

    child<QPushButton>("mBtnOk")->click();
    EXPECT_FALSE(mPanel.isVisible());
    EXPECT_EQ(takeAlert(&mMainWindow), lang("success_save"));

    const QByteArray saved = readAll(mRecordPath);
    ASSERT_EQ(saved.size(), 8192);
    EXPECT_EQ(RecordBuilder::field(saved, "Front_Camera_Qty"), 0);
    EXPECT_EQ(RecordBuilder::field(saved, "Brightness"), 70);
    EXPECT_EQ(RecordBuilder::field(saved, "Auto_Park_Ratio"), 60);
    EXPECT_EQ(RecordBuilder::field(saved, "Auto_Event_Ratio"), 30);
    // Values left alone in the panel must come back unchanged, the time zone even after its
    // conversion to an index and back.
    EXPECT_EQ(RecordBuilder::field(saved, "Voltage"), 3);
    EXPECT_EQ(RecordBuilder::field(saved, "Time_Zone"), 16);
    EXPECT_EQ(static_cast<uint32_t>(RecordBuilder::intAt(saved, 8188)), RecordBuilder::referenceCrc(saved, 8188));
    // Reserved bytes between the fields, e.g. 48..63 and 108..267, are untouched.
    EXPECT_EQ(saved.mid(48, 16), original.mid(48, 16));
    // Video_Resolution_1 ends at 104 + 4 = 108 and Mic begins at 268, which gives 160 bytes. In
    // the next check, 528 is the end of ADAS_Fvsa and 8188 the start of the checksum.
    EXPECT_EQ(saved.mid(108, 160), original.mid(108, 160));
    EXPECT_EQ(saved.mid(528, 8188 - 528), original.mid(528, 8188 - 528));
}

TEST_F(SetupPanelTest, OpeningFailuresAlertAndOpenNothing)
{
    struct Case {
        const char* what;
        QUrl recording;
        SetupPanelOpenResult result;
        QString alert;
    };
    const QUrl shortRecord = recordingBeside(RecordBuilder(527).bytes());
    const QString shortPath = mRecordPath;
    // The folder named here is not created, so there is no settings file beside the recording.
    const QUrl noSettings = QUrl::fromLocalFile(QString::fromStdString((mDir.path() / "other/a.avi").string()));
    // A folder where the record should be: there, but it cannot be read.
    std::filesystem::create_directories(mDir.path() / "folder/setup.cfg");
    const QUrl folderRecord = QUrl::fromLocalFile(QString::fromStdString((mDir.path() / "folder/a.avi").string()));
    const QString folderPath = QString::fromStdString((mDir.path() / "folder/setup.cfg").string());
    const Case cases[] = {
        {"no recording", QUrl(), SetupPanelOpenResult::NoSettingsFile, lang("msg_set_up_the_path_by_clicking")},
        {"no setup.cfg", noSettings, SetupPanelOpenResult::NoSettingsFile, lang("msg_set_up_the_path_by_clicking")},
        // The fixed title, then the file and the reason.
        {"527 bytes", shortRecord, SetupPanelOpenResult::UnreadableRecord,
         "File Open Error.." + shortPath + ": field ADAS_Fvsa at offset 524 lies beyond the end of the data (527 bytes)"},
        {"a folder", folderRecord, SetupPanelOpenResult::UnreadableRecord,
         "File Open Error.." + folderPath + ": file to open is a directory"},
    };
    // takeAlert() deletes the box it reads, so a case cannot pass on the alert of the case before.
    for (const Case& c : cases) {
        EXPECT_EQ(open(c.recording), c.result) << c.what;
        EXPECT_EQ(takeAlert(&mMainWindow), c.alert) << c.what;
        EXPECT_FALSE(mPanel.isVisible()) << c.what;
    }
}

TEST_F(SetupPanelTest, ButtonTogglesThePanelWithoutSaving)
{
    const QByteArray original = RecordBuilder().bytes();
    const QUrl recording = recordingBeside(original);
    ASSERT_EQ(open(recording), SetupPanelOpenResult::Opened);
    child<QSlider>("mSldSysColor")->setValue(5);
    // The same call that opens a hidden panel closes a visible one, and the moved slider is
    // dropped without being written.
    EXPECT_EQ(open(recording), SetupPanelOpenResult::Closed);
    EXPECT_FALSE(mPanel.isVisible());
    EXPECT_EQ(readAll(mRecordPath), original);
    ASSERT_EQ(open(recording), SetupPanelOpenResult::Opened);
    // The builder's own Color has to differ from 5 for this to tell a reload from a kept value.
    EXPECT_NE(child<QSlider>("mSldSysColor")->value(), 5) << "every opening reloads the record";
    child<QPushButton>("mBtnCancel")->click();
    EXPECT_FALSE(mPanel.isVisible());
    EXPECT_EQ(readAll(mRecordPath), original);
}

TEST_F(SetupPanelTest, ModelDependentControls)
{
    for (const auto& [name, zr] : {std::pair{"CAM ZR7.5C", true}, std::pair{"CAM ZR7.5", false}}) {
        // open() would close a panel still showing from the round before, so it is hidden first.
        mPanel.hidePanel();
        ASSERT_EQ(open(recordingBeside(RecordBuilder().name(name).bytes())), SetupPanelOpenResult::Opened);
        EXPECT_EQ(child<QComboBox>("mPtn52")->isEnabled(), !zr) << name;
        EXPECT_EQ(child<QDateTimeEdit>("mDpkr53")->isEnabled(), !zr) << name;
        EXPECT_FALSE(child<QComboBox>("mPtn82")->isVisible()) << name;
        EXPECT_FALSE(child<QLabel>("mTxf82")->isVisible()) << name;
        EXPECT_FALSE(child<QComboBox>("mPtnModelNm")->isEnabled());
        // The index matches the recognition flag: 0 for this model, -1 for no selection.
        EXPECT_EQ(child<QComboBox>("mPtnModelNm")->currentIndex(), zr ? 0 : -1) << name;
        EXPECT_EQ(child<QLineEdit>("mTxfModelNm")->text(), name);
    }
}

TEST_F(SetupPanelTest, LabelsShareALineAndStandOverOrBesideTheirControls)
{
    ASSERT_EQ(open(recordingBeside(RecordBuilder().bytes())), SetupPanelOpenResult::Opened);
    auto* tabs = mPanel.findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    // Labels and controls can have different parents, so positions are compared in the panel's
    // coordinates.
    const auto place = [this](const char* name) { return child<QWidget>(name)->mapTo(&mPanel, QPoint(0, 0)); };

    // The basic tab: a label over each control, one line of labels and of controls per row.
    tabs->setCurrentIndex(0);
    // Qt lays out a newly shown page through posted events, so positions are read after these have
    // run.
    QCoreApplication::processEvents();
    // Each set gathers the distinct positions of one row; a single entry means that the row lines
    // up.
    std::map<int, std::set<int>> labelLines;
    std::map<int, std::set<int>> controlLines;
    for (const SetupList& list : SetupList::all()) {
        if (list.cell == 0 || !child<QWidget>(list.control)->isVisible())
            continue;
        SCOPED_TRACE(list.control);
        const QPoint label = place(list.label);
        const QPoint control = place(list.control);
        EXPECT_EQ(label.x(), control.x());
        EXPECT_LT(label.y(), control.y());
        // The tens of cell give the row, so 43 would belong to row 4. Labels are compared by their
        // bottom edge, which lets their heights differ.
        labelLines[list.cell / 10].insert(label.y() + child<QWidget>(list.label)->height());
        controlLines[list.cell / 10].insert(control.y());
    }
    EXPECT_EQ(labelLines.size(), 8u);
    for (const auto& [row, lines] : labelLines)
        EXPECT_EQ(lines.size(), 1u) << "labels of row " << row;
    for (const auto& [row, lines] : controlLines)
        EXPECT_EQ(lines.size(), 1u) << "controls of row " << row;

    // The system tab: labels in one column, controls in the next.
    tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    std::set<int> labelColumn;
    std::set<int> controlColumn;
    for (const auto& [label, control] : { std::pair{ "mTxfSys12", "mSldSysBrightness" }, std::pair{ "mTxfSysColor", "mSldSysColor" },
                                          std::pair{ "mTxfSys31", "mPtnSys31" }, std::pair{ "mTxfSys32", "mPtnSys32" } }) {
        labelColumn.insert(place(label).x());
        controlColumn.insert(place(control).x());
        // Centres are compared, and 1 pixel is allowed because halving an odd height rounds down.
        EXPECT_NEAR(place(label).y() + child<QWidget>(label)->height() / 2, place(control).y() + child<QWidget>(control)->height() / 2, 1)
            << label << " is beside its control";
    }
    controlColumn.insert(place("mSldSysMovie").x());
    EXPECT_EQ(labelColumn.size(), 1u);
    EXPECT_EQ(controlColumn.size(), 1u);
}

TEST_F(SetupPanelTest, ResetsAndLanguage)
{
    // Each value differs from its default, so a reset that misses one shows; shares of 45 and 45,
    // for example, leave 10 for normal instead of 50.
    ASSERT_EQ(open(recordingBeside(RecordBuilder()
                                       .set("Voltage", 1).set("LNG", 4).set("Time_Zone", 0).set("Brightness", 9)
                                       .set("Color", 91).set("Auto_Event_Ratio", 45).set("Auto_Park_Ratio", 45)
                                       .bytes())),
              SetupPanelOpenResult::Opened);
    child<QPushButton>("mBtnSensorReset")->click();
    EXPECT_EQ(child<QSlider>("mSldSysBrightness")->value(), 50);
    EXPECT_EQ(child<QSlider>("mSldSysColor")->value(), 50);
    EXPECT_EQ(child<QComboBox>("mPtn43")->currentText(), "11.0(22.8)V") << "sensor reset touches the picture only";

    child<QPushButton>("mBtnSetupInit")->click();
    EXPECT_EQ(child<QComboBox>("mPtn43")->currentText(), "12.0(24.0)V");
    EXPECT_EQ(child<QComboBox>("mPtn61")->currentText(), "English");
    EXPECT_EQ(child<QComboBox>("mPtnSys31")->currentIndex(), 8);
    EXPECT_EQ(child<QLabel>("mTxfSysMoviePer")->text(), "50 %");
    EXPECT_EQ(child<QLabel>("mTxfSysMotionPer")->text(), "20 %");
    EXPECT_EQ(child<QLabel>("mTxfSysEventPer")->text(), "30 %");
    // The normal share is the remainder of the other two, so its slider shows a value and takes no
    // input.
    EXPECT_FALSE(child<QSlider>("mSldSysMovie")->isEnabled());

    for (const auto& [code, locale] : {std::pair{0, "ko_KR"}, std::pair{3, "en_US"}, std::pair{1, "en_US"}}) {
        QVLanguageManager::sharedInstance().setSelectLangCode(code);
        // The panel's texts are refreshed by this call, so the new code has to be selected before
        // it.
        mPanel.setLanguageUIItem();
        EXPECT_EQ(child<QDateTimeEdit>("mDpkr53")->locale().name(), locale) << code;
        EXPECT_EQ(child<QComboBox>("mPtn11")->itemText(1), lang("event")) << code;
        // Entry 0 of the voltage list is translated, while entry 1 must read the same under each
        // code.
        EXPECT_EQ(child<QComboBox>("mPtn43")->itemText(0), lang("not_in_use")) << code;
        EXPECT_EQ(child<QComboBox>("mPtn43")->itemText(1), "11.0(22.8)V") << code;
    }
}

TEST_F(SetupPanelTest, FailedSaveKeepsThePanelAndTheRecord)
{
    // 600 bytes cover the fields read, which end at 528, but not the checksum at 8188, so the
    // panel opens and the save fails.
    const QByteArray original = RecordBuilder(600).bytes();
    ASSERT_EQ(open(recordingBeside(original)), SetupPanelOpenResult::Opened);
    child<QPushButton>("mBtnOk")->click();
    EXPECT_TRUE(mPanel.isVisible());
    // The alert hangs on the panel, which stays open with the edits; the main window must have
    // none.
    EXPECT_TRUE(takeAlert(&mPanel).contains("600 bytes"));
    EXPECT_EQ(takeAlert(&mMainWindow), QString());
    EXPECT_EQ(readAll(mRecordPath), original);
}

} // namespace
