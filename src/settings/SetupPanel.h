/*
 * Declares a settings editor that keeps its data apart from its widgets: the SetupModel and the
 * RecordFileWriter are held by value, while the controls are plain Qt widget pointers. A record
 * enters through openWith as a file path plus a dictionary of values. The click actions are the
 * entry points for the panel's buttons, and outside code can read the model but not change it
 * through the accessor.
 */
#pragma once

#include "settings/RecordFileWriter.h"
#include "settings/SetupModel.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
struct SetupList;

// The floating camera-settings editor above the main window. The values live in a
// SetupModel; the panel shows them and turns the user's choices into model changes.
class SetupPanel : public QWidget {
    Q_OBJECT

public:
    explicit SetupPanel(QWidget* mainWindow);

    // The reference shows the panel's live values, not a snapshot, and is valid only as long as
    // the panel exists.
    const SetupModel& model() const { return mModel; }

    // Shows the panel on a record just read: language texts, defaults, then the record's values.
    void openWith(const QString& settingFilePath, const SettingDictionary& dictionary);

    void setLanguageUIItem();
    void resetData();
    void setSettingFileUrl(const QString& path);
    void loadSystemData(const SettingDictionary* dictionary);
    void refreshUIItem();
    void showPanel();
    void hidePanel();

    void clickSensorResetButtonAction();
    void clickSetupInitButtonAction();
    void clickOkButtonAction();
    void clickCancelButtonAction();

private:
    struct ListControl {
        const SetupList* list;
        QLabel* label;
        QComboBox* box;
    };

    QWidget* buildBasicTab();
    QWidget* buildSystemTab();
    QWidget* buildFooter();
    // A reference to an element of mListControls holds only until the vector grows, so don't keep
    // one across a further makeList call.
    ListControl& makeList(const char* control);
    const ListControl& listControl(const char* control) const;
    QSlider* makeSlider(const char* name, int maximum);
    // The member pointer selects which SetupModel function a slider drives, so one routine can
    // serve several share sliders.
    void connectShareSlider(QSlider* slider, void (SetupModel::*move)(int));
    void askToMoveShare(QSlider* slider, void (SetupModel::*move)(int));
    void applyModelDependentControls();

    // As a member it is destroyed before the QWidget base deletes child widgets, so nothing
    // triggered by a child's destruction may use it.
    SetupModel mModel;
    RecordFileWriter mWriter;
    QTabWidget* mTabs = nullptr;
    std::vector<ListControl> mListControls;
    QLabel* mTxf53 = nullptr;
    QDateTimeEdit* mDpkr53 = nullptr;
    QLabel* mTxfSys11 = nullptr;
    QLabel* mTxfSys12 = nullptr;
    QLabel* mTxfSysColor = nullptr;
    QLabel* mTxfSys21 = nullptr;
    QLabel* mTxfSys22 = nullptr;
    QSlider* mSldSysBrightness = nullptr;
    QSlider* mSldSysColor = nullptr;
    QSlider* mSldSysMovie = nullptr;
    QSlider* mSldSysMotion = nullptr;
    QSlider* mSldSysEvent = nullptr;
    QLabel* mTxfSysMoviePer = nullptr;
    QLabel* mTxfSysMotionPer = nullptr;
    QLabel* mTxfSysEventPer = nullptr;
    QPushButton* mBtnSensorReset = nullptr;
    QComboBox* mPtnModelNm = nullptr;
    QLineEdit* mTxfModelNm = nullptr;
    QLineEdit* mTxfSerialNum = nullptr;
    QLineEdit* mTxfFirmwareVer = nullptr;
    QPushButton* mBtnSetupInit = nullptr;
    QPushButton* mBtnOk = nullptr;
    QPushButton* mBtnCancel = nullptr;
};
