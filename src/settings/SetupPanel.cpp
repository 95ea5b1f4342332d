/*
 * Builds the two-tab settings window and ties its controls to one SetupModel. User actions change
 * the model, and refreshUIItem() copies the model back into the controls, so apart from the date
 * field the controls show what the model holds. The controls are built once, in the constructor;
 * their texts are set separately, so that each opening follows the current language. openWith()
 * starts a session from defaults and the given dictionary, and the save button writes the model
 * through mWriter. The share sliders reach the model only after the user has confirmed a question.
 */
#include "settings/SetupPanel.h"

#include "prefs/QVLanguageManager.h"
#include "settings/SettingsAlert.h"
#include "settings/SettingsLog.h"
#include "settings/SetupList.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPercentMaximum = 100;
constexpr int kPictureMaximum = 100;
constexpr int kKoreanCode = 0;

QString text(const QString& key)
{
    return QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey(key);
}

// The keys passed here are plain ASCII, which Latin-1 decoding leaves unchanged.
QString text(const char* key)
{
    return text(QString::fromLatin1(key));
}

QString percentText(int value)
{
    return QStringLiteral("%1 %").arg(value);
}

// Works on a copy, so roles not set here keep the colours of the palette passed in.
QPalette darkPalette(QPalette palette)
{
    const QColor window(0x2b, 0x2d, 0x30);
    const QColor base(0x1e, 0x1f, 0x22);
    const QColor textColor(0xe6, 0xe6, 0xe6);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, textColor);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, textColor);
    palette.setColor(QPalette::Button, QColor(0x3c, 0x3f, 0x41));
    palette.setColor(QPalette::ButtonText, textColor);
    palette.setColor(QPalette::Highlight, QColor(0x2f, 0x65, 0xca));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // These come after the general colours, because setColor() without a group sets all groups and
    // would overwrite them.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    return palette;
}

QLabel* heading(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLineEdit* readOnlyField(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    // Read-only instead of disabled, so the text can still be selected and copied.
    field->setReadOnly(true);
    return field;
}

} // namespace

// Qt::Tool makes this a window of its own although it has a parent. The tabs and the footer must
// be built before the texts and values are set, since those steps use the controls created here.
SetupPanel::SetupPanel(QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool)
{
    setObjectName(QStringLiteral("SetupPanel"));
    setPalette(darkPalette(palette()));
    setAutoFillBackground(true);

    mTabs = new QTabWidget(this);
    // Titles stay empty until setLanguageUIItem() sets them by index, 0 for this tab and 1 for the
    // next, so the order of the two calls matters.
    mTabs->addTab(buildBasicTab(), QString());
    mTabs->addTab(buildSystemTab(), QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTabs);
    layout->addWidget(buildFooter());

    // Gives the controls default values to show before a record has been opened.
    mModel.resetData();
    setLanguageUIItem();
    refreshUIItem();
}

// Makes the label and box for one table row and records them in mListControls, through which later
// calls refresh texts and values. The returned reference points into that container and would
// dangle if it had to grow; buildBasicTab() reserves the room beforehand.
SetupPanel::ListControl& SetupPanel::makeList(const char* control)
{
    const SetupList* list = SetupList::find(QLatin1String(control));
    Q_ASSERT(list);
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(list->label));
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(list->control));
    // Translated entries receive their raw key for now. setLanguageUIItem() replaces it by index,
    // so the items must keep the number and order of the entries.
    for (const SetupList::Entry& entry : list->entries)
        box->addItem(entry.text);
    // activated is sent for the user's choices, not for setCurrentIndex(), so refreshing the box
    // does not write back into the model. The captured list pointer stays valid because the table
    // is static.
    connect(box, &QComboBox::activated, this, [this, list](int index) {
        mModel.*list->value = index;
        if (list->value == &SetupModel::mSys31Data)
            qCDebug(lcSettings, "time ---> %d", index);
        else
            qCDebug(lcSettings, "--->%d", index);
    });
    mListControls.push_back({list, label, box});
    return mListControls.back();
}

// The named list must already have been built: running past the loop is undefined behaviour, not
// an error return.
const SetupPanel::ListControl& SetupPanel::listControl(const char* control) const
{
    for (const ListControl& item : mListControls) {
        if (qstrcmp(item.list->control, control) == 0)
            return item;
    }
    Q_UNREACHABLE();
}

// The range begins at 0 even for the card shares, so a user can ask for less than the minimum
// share; the model then pulls the value back within its limits.
QSlider* SetupPanel::makeSlider(const char* name, int maximum)
{
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(0, maximum);
    return slider;
}

// Labels and controls in rows of their own, so that the labels of one row share a line
// whatever the controls below them, and each label stands over its control.
QWidget* SetupPanel::buildBasicTab()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(3);
    // Room for the lists of both tabs, so that no push_back() in makeList() moves the elements.
    mListControls.reserve(SetupList::all().size());
    int columns = 0;
    auto place = [grid, &columns](int cell, QLabel* label, QWidget* control) {
        // Each cell row takes two grid rows. Cell 43 has its label in grid row 6, its box in row
        // 7, and both in column 2.
        const int row = 2 * (cell / 10 - 1);
        const int column = cell % 10 - 1;
        // Every label row but the first gets 8 pixels on top, to set it off from the control
        // above.
        label->setContentsMargins(0, row == 0 ? 0 : 8, 0, 0);
        grid->addWidget(label, row, column, Qt::AlignLeft | Qt::AlignBottom);
        grid->addWidget(control, row + 1, column);
        columns = std::max(columns, column + 1);
    };
    for (const SetupList& list : SetupList::all()) {
        // Cell 0 marks the lists that buildSystemTab() places on the second tab.
        if (list.cell == 0)
            continue;
        // The label and box start as children of the panel; adding them to the grid moves them
        // under the page.
        const ListControl& item = makeList(list.control);
        place(list.cell, item.label, item.box);
    }
    mTxf53 = new QLabel(page);
    mTxf53->setObjectName(QStringLiteral("mTxf53"));
    mDpkr53 = new QDateTimeEdit(page);
    mDpkr53->setObjectName(QStringLiteral("mDpkr53"));
    mDpkr53->setCalendarPopup(true);
    // No list uses cell 53, so the date editor takes it, in grid rows 8 and 9.
    place(53, mTxf53, mDpkr53);
    // place() has raised columns to the widest row by now, and equal stretch shares the width
    // evenly among them.
    for (int column = 0; column < columns; ++column)
        grid->setColumnStretch(column, 1);
    // rowCount() is the index just past the last used row, so spare height gathers there and does
    // not spread the controls apart.
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

// One grid for the whole tab: every label in the first column, every control in the second,
// percentages and the reset button in the third; headings and notes span the three.
QWidget* SetupPanel::buildSystemTab()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    int row = 0;
    const auto addSpanning = [grid, &row](QWidget* widget) { grid->addWidget(widget, row++, 0, 1, 3); };
    // Advances the shared row counter, as addSpanning does, so the order of the calls is the order
    // from top to bottom.
    const auto addRow = [grid, &row](QWidget* label, QWidget* control, QWidget* extra = nullptr) {
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };

    mTxfSys11 = heading(page, "mTxfSys11");
    addSpanning(mTxfSys11);
    mTxfSys12 = new QLabel(page);
    mTxfSys12->setObjectName(QStringLiteral("mTxfSys12"));
    mTxfSysColor = new QLabel(page);
    mTxfSysColor->setObjectName(QStringLiteral("mTxfSysColor"));
    mSldSysBrightness = makeSlider("mSldSysBrightness", kPictureMaximum);
    mSldSysColor = makeSlider("mSldSysColor", kPictureMaximum);
    // The picture sliders write to the model at every step, even during a drag, and need no
    // confirmation.
    connect(mSldSysBrightness, &QSlider::valueChanged, this, [this](int value) { mModel.mSysBrightnessData = value; });
    connect(mSldSysColor, &QSlider::valueChanged, this, [this](int value) { mModel.mSysColorData = value; });
    mBtnSensorReset = new QPushButton(page);
    mBtnSensorReset->setObjectName(QStringLiteral("mBtnSensorReset"));
    connect(mBtnSensorReset, &QPushButton::clicked, this, &SetupPanel::clickSensorResetButtonAction);
    // Placed while row still points at the brightness line. The button spans two rows of the third
    // column, which the next two addRow() calls leave free.
    grid->addWidget(mBtnSensorReset, row, 2, 2, 1);
    addRow(mTxfSys12, mSldSysBrightness);
    addRow(mTxfSysColor, mSldSysColor);

    mTxfSys21 = heading(page, "mTxfSys21");
    mTxfSys22 = new QLabel(page);
    mTxfSys22->setObjectName(QStringLiteral("mTxfSys22"));
    mTxfSys22->setWordWrap(true);
    addSpanning(mTxfSys21);
    addSpanning(mTxfSys22);
    mSldSysMovie = makeSlider("mSldSysMovie", kPercentMaximum);
    mSldSysMotion = makeSlider("mSldSysMotion", kPercentMaximum);
    mSldSysEvent = makeSlider("mSldSysEvent", kPercentMaximum);
    mTxfSysMoviePer = new QLabel(page);
    mTxfSysMoviePer->setObjectName(QStringLiteral("mTxfSysMoviePer"));
    mTxfSysMotionPer = new QLabel(page);
    mTxfSysMotionPer->setObjectName(QStringLiteral("mTxfSysMotionPer"));
    mTxfSysEventPer = new QLabel(page);
    mTxfSysEventPer->setObjectName(QStringLiteral("mTxfSysEventPer"));
    // These three titles are fixed texts and are not kept in members, so a change of language
    // leaves them as they are.
    for (const auto& [title, slider, percent] : {std::tuple{"Normal", mSldSysMovie, mTxfSysMoviePer},
                                                 std::tuple{"Parking", mSldSysMotion, mTxfSysMotionPer},
                                                 std::tuple{"Event", mSldSysEvent, mTxfSysEventPer}})
        addRow(new QLabel(QLatin1String(title), page), slider, percent);
    // Only the parking and event sliders get a handler; the normal share is shown but follows from
    // the other two.
    connectShareSlider(mSldSysMotion, &SetupModel::moveParkingShare);
    connectShareSlider(mSldSysEvent, &SetupModel::moveEventShare);

    for (const char* control : {"mPtnSys31", "mPtnSys32"}) {
        const ListControl& item = makeList(control);
        addRow(item.label, item.box);
    }
    grid->setRowStretch(row, 1);
    return page;
}

QWidget* SetupPanel::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* grid = new QGridLayout(footer);
    grid->setContentsMargins(0, 0, 0, 0);
    mPtnModelNm = new QComboBox(footer);
    mPtnModelNm->setObjectName(QStringLiteral("mPtnModelNm"));
    // The single entry is either selected or not: refreshUIItem() picks index 0 when the record's
    // model name matches and -1 otherwise.
    mPtnModelNm->addItem(QLatin1String(SetupModel::kZRModelName));
    mTxfModelNm = readOnlyField(footer, "mTxfModelNm");
    mTxfSerialNum = readOnlyField(footer, "mTxfSerialNum");
    mTxfFirmwareVer = readOnlyField(footer, "mTxfFirmwareVer");
    int column = 0;
    for (const auto& [title, field] : {std::pair<const char*, QWidget*>{"Model", mPtnModelNm},
                                       std::pair<const char*, QWidget*>{"", mTxfModelNm},
                                       std::pair<const char*, QWidget*>{"S/N", mTxfSerialNum},
                                       std::pair<const char*, QWidget*>{"F/W", mTxfFirmwareVer}}) {
        grid->addWidget(new QLabel(QLatin1String(title), footer), 0, column);
        grid->addWidget(field, 1, column);
        ++column;
    }

    mBtnSetupInit = new QPushButton(footer);
    mBtnSetupInit->setObjectName(QStringLiteral("mBtnSetupInit"));
    mBtnOk = new QPushButton(footer);
    mBtnOk->setObjectName(QStringLiteral("mBtnOk"));
    mBtnCancel = new QPushButton(footer);
    mBtnCancel->setObjectName(QStringLiteral("mBtnCancel"));
    connect(mBtnSetupInit, &QPushButton::clicked, this, &SetupPanel::clickSetupInitButtonAction);
    connect(mBtnOk, &QPushButton::clicked, this, &SetupPanel::clickOkButtonAction);
    connect(mBtnCancel, &QPushButton::clicked, this, &SetupPanel::clickCancelButtonAction);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mBtnSetupInit);
    buttons->addStretch(1);
    buttons->addWidget(mBtnCancel);
    buttons->addWidget(mBtnOk);
    // column has counted the fields by now, so the button row spans all four.
    grid->addLayout(buttons, 2, 0, 1, column);
    return footer;
}

// move is the SetupModel method that applies the new share once the user agrees, which lets one
// handler serve both sliders.
void SetupPanel::connectShareSlider(QSlider* slider, void (SetupModel::*move)(int))
{
    // A drag asks once, on release; a click or a key that moves the slider asks at once.
    connect(slider, &QSlider::sliderReleased, this, [this, slider, move] { askToMoveShare(slider, move); });
    connect(slider, &QSlider::valueChanged, this, [this, slider, move] {
        // While the handle is held down, the question is left to sliderReleased; otherwise every
        // step of a drag would open a sheet.
        if (!slider->isSliderDown())
            askToMoveShare(slider, move);
    });
}

// Asks before a share is changed and returns while the sheet is still open. Until it is answered
// the slider shows the requested value and the model still holds the old one.
void SetupPanel::askToMoveShare(QSlider* slider, void (SetupModel::*move)(int))
{
    auto* sheet = new QMessageBox(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setObjectName(QStringLiteral("CardShareSheet"));
    sheet->setIcon(QMessageBox::Information);
    sheet->setText(QStringLiteral("SD Card"));
    sheet->setInformativeText(text("msg_file_may_be_deleted"));
    sheet->addButton(text("ok"), QMessageBox::AcceptRole);
    QPushButton* cancel = sheet->addButton(text("cancel"), QMessageBox::RejectRole);
    // Fixed at the time of asking, so the answer applies to this value whatever the slider shows
    // later.
    const int requested = slider->value();
    connect(sheet, &QMessageBox::finished, this, [this, sheet, cancel, move, requested] {
        // With buttons of its own the box gives no standard result code, so the clicked button is
        // compared. Escape counts as cancel, because Qt takes the only button with the reject role
        // as the escape button.
        const bool cancelled = sheet->clickedButton() == cancel;
        qCDebug(lcSettings, "%s", cancelled ? "cancel" : "ok");
        if (!cancelled)
            (mModel.*move)(requested);
        // Needed after both answers: cancelling puts the slider back to the model's value, and
        // agreeing shows the share as limited by the model together with the one that made up the
        // difference.
        refreshUIItem();
    });
    sheet->open();
}

// The defaults go in before the dictionary, so that a list setting missing from it shows its
// default and not the value of the record opened before. The refresh comes last, once the model is
// complete.
void SetupPanel::openWith(const QString& settingFilePath, const SettingDictionary& dictionary)
{
    showPanel();
    setLanguageUIItem();
    resetData();
    setSettingFileUrl(settingFilePath);
    loadSystemData(&dictionary);
    refreshUIItem();
}

// Changes texts and the date format but no selection or value, so it can run again for another
// language once the controls exist.
void SetupPanel::setLanguageUIItem()
{
    setWindowTitle(text("cam_conf"));
    mTabs->setTabText(0, text("basic_set"));
    mTabs->setTabText(1, text("system_set"));
    for (const ListControl& item : mListControls) {
        item.label->setText(text(item.list->labelKey));
        for (int i = 0; i < static_cast<int>(item.list->entries.size()); ++i) {
            const SetupList::Entry& entry = item.list->entries[static_cast<size_t>(i)];
            // Entries that are not translated keep the text given to them in makeList().
            if (entry.translated)
                item.box->setItemText(i, text(entry.text));
        }
    }
    mTxf53->setText(text("time_conf"));
    // Every language other than Korean gets the en_US date format.
    const bool korean = QVLanguageManager::sharedInstance().getSelectLangCode() == kKoreanCode;
    mDpkr53->setLocale(QLocale(korean ? QStringLiteral("ko_KR") : QStringLiteral("en_US")));
    mTxfSys11->setText(text("camera_setting"));
    mTxfSys12->setText(text("brightness"));
    mTxfSysColor->setText(text("setup_chroma"));
    mBtnSensorReset->setText(text("reset_sensor"));
    mTxfSys21->setText(text("adjust_folder_ratio_of_sd_card"));
    mTxfSys22->setText(text("some_file_may_be"));
    mBtnSetupInit->setText(text("reset"));
    mBtnOk->setText(text("save"));
    mBtnCancel->setText(text("cancel"));
}

// Resets the model but does not show the new values; the callers follow with refreshUIItem().
void SetupPanel::resetData()
{
    mModel.resetData();
    // The user cannot set the normal share directly, as it is what the other two leave of 100.
    mSldSysMovie->setEnabled(false);
}

void SetupPanel::setSettingFileUrl(const QString& path)
{
    mModel.setSettingFileUrl(path);
}

void SetupPanel::loadSystemData(const SettingDictionary* dictionary)
{
    mModel.loadSystemData(dictionary);
    mDpkr53->setDateTime(QDateTime::currentDateTime());
}

void SetupPanel::refreshUIItem()
{
    for (const ListControl& item : mListControls) {
        const QSignalBlocker blocker(item.box);
        const qint32 value = mModel.*item.list->value;
        // A value without an entry, such as 9 in a list of six, leaves the box with nothing
        // selected. The model keeps the 9, so a save writes it back unless the user picks an
        // entry.
        item.box->setCurrentIndex(value >= 0 && value < item.box->count() ? value : -1);
    }
    mPtnModelNm->setCurrentIndex(mModel.mZRModel == 0 ? 0 : -1);
    mPtnModelNm->setEnabled(false);
    // Shows the computer's clock; the time fields of the record are not loaded into the model.
    mDpkr53->setDateTime(QDateTime::currentDateTime());
    for (const auto& [slider, value] : {std::pair{mSldSysBrightness, mModel.mSysBrightnessData},
                                        std::pair{mSldSysColor, mModel.mSysColorData},
                                        std::pair{mSldSysMovie, mModel.mSysMoviePer},
                                        std::pair{mSldSysMotion, mModel.mSysMotionPer},
                                        std::pair{mSldSysEvent, mModel.mSysEventPer}}) {
        // Without the blocker, setValue() would reach the slider's handler, and refreshing a share
        // would open the question sheet again.
        const QSignalBlocker blocker(slider);
        // The slider limits what it shows to 0 to 100, while the model and the percentage labels
        // keep the number from the record.
        slider->setValue(value);
    }
    mTxfSysMoviePer->setText(percentText(mModel.mSysMoviePer));
    mTxfSysMotionPer->setText(percentText(mModel.mSysMotionPer));
    mTxfSysEventPer->setText(percentText(mModel.mSysEventPer));
    mTxfModelNm->setText(mModel.mSysModelNm);
    mTxfSerialNum->setText(mModel.mSysSerialNum);
    mTxfFirmwareVer->setText(mModel.mSysFirmwareVer);
    applyModelDependentControls();
}

void SetupPanel::applyModelDependentControls()
{
    const ListControl& speedAlarm = listControl("mPtn82");
    // The speed alarm list is hidden for every model, but its value is still loaded and saved
    // through its table row.
    speedAlarm.label->setVisible(false);
    speedAlarm.box->setVisible(false);
    // Also true when the model name is missing or unknown, since the flag is then -1. Only the
    // ZR7.5C flag, 0, locks the time controls below.
    const bool otherModel = mModel.mZRModel != 0;
    listControl("mPtn52").box->setEnabled(otherModel);
    mDpkr53->setEnabled(otherModel);
    speedAlarm.box->setEnabled(otherModel);
}

void SetupPanel::showPanel()
{
    show();
    // show() does not bring a panel that is already open to the front, so it is raised and
    // activated as well.
    raise();
    activateWindow();
}

void SetupPanel::hidePanel()
{
    hide();
}

// Puts brightness and colour back to 50 in the model only; the file changes when the user saves.
void SetupPanel::clickSensorResetButtonAction()
{
    mModel.resetSensor();
    refreshUIItem();
}

// The path and model name stay, so a following save writes the defaults into the same record.
void SetupPanel::clickSetupInitButtonAction()
{
    resetData();
    refreshUIItem();
}

void SetupPanel::clickOkButtonAction()
{
    const Error error = mModel.save(mWriter);
    if (error.isSet()) {
        qCWarning(lcSettings, "save failed: %s", error.message.c_str());
        showSettingsAlert(this, QString::fromStdString(error.message));
        // The panel stays open with the edits still in the model, so the user can try again.
        return;
    }
    if (isVisible())
        hidePanel();
    // The panel is hidden by now, so the message is attached to the main window.
    showSettingsAlert(parentWidget(), text("success_save"));
}

// The edits stay in the model but are not written; the next openWith() resets the settings and
// loads them anew.
void SetupPanel::clickCancelButtonAction()
{
    if (isVisible())
        hidePanel();
}
