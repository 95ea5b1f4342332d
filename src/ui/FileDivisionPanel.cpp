/*
 * Runs the split of one recording from a tool window. Two strings, the input path and the output
 * folder, hold the user's choice; the read-only fields only mirror them, so a change is followed
 * by the matching setter. OK turns the strings into a FileDivisionRequest, reports its problem or
 * asks about existing outputs, and then start() creates the one run kept in mRun. That run feeds
 * the progress bar and ends in taskTerminated(), which restores the controls and emits
 * divisionEnded. Cancel acts on the run while it is going, otherwise on the window.
 */
#include "ui/FileDivisionPanel.h"

#include "dashcam/DivisionLog.h"
#include "dashcam/FFmpegTool.h"
#include "dashcam/FileDivisionRequest.h"
#include "dashcam/FileDivisionRun.h"
#include "prefs/QVLanguageManager.h"
#include "settings/SettingsAlert.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The bar counts in whole steps, so a fraction of 0.25 is shown as 250.
constexpr int kProgressSteps = 1000;

QString text(const char* key)
{
    return QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey(QLatin1String(key));
}

QLineEdit* pathField(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    // Paths cannot be typed in; they arrive through selectFile() and selectSaveFolder(), the
    // former of which checks the name.
    field->setReadOnly(true);
    field->setMinimumWidth(360);
    return field;
}

QPushButton* button(QWidget* parent, const char* name, const QString& title = {})
{
    auto* b = new QPushButton(title, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The camera's own recordings; the panel takes no other file.
bool hasRecordingPrefix(const QString& fileName)
{
    // The match is case-sensitive and needs all three letters: "evt_01.avi" passes, "EVT_01.avi"
    // and "ev" do not.
    static const QStringList prefixes { QStringLiteral("evt"), QStringLiteral("man"), QStringLiteral("inf"), QStringLiteral("moe") };
    return prefixes.contains(fileName.left(3));
}
} // namespace

// Qt::Tool makes the panel a window of its own although it has a parent, which still owns it.
FileDivisionPanel::FileDivisionPanel(QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool)
{
    setObjectName(QStringLiteral("FileDivisionPanel"));
    mTxfDivisionFile = new QLabel(this);
    QFont heading = mTxfDivisionFile->font();
    heading.setBold(true);
    mTxfDivisionFile->setFont(heading);
    mTxfSelectFile = new QLabel(this);
    mTxfSaveFile = new QLabel(this);
    mTxfSelectFilePath = pathField(this, "mTxfSelectFilePath");
    mTxfSaveFilePath = pathField(this, "mTxfSaveFilePath");
    mBtnSelectFile = button(this, "mBtnSelectFile", QStringLiteral("…"));
    mBtnSaveFile = button(this, "mBtnSaveFile", QStringLiteral("…"));
    mBtnOk = button(this, "mBtnOk");
    mBtnOk->setDefault(true);
    mBtnCancel = button(this, "mBtnCancel");
    mProgress = new QProgressBar(this);
    mProgress->setObjectName(QStringLiteral("mProgress"));
    mProgress->setRange(0, kProgressSteps);
    mProgress->hide();

    auto* grid = new QGridLayout;
    grid->addWidget(mTxfSelectFile, 0, 0);
    grid->addWidget(mTxfSelectFilePath, 0, 1);
    grid->addWidget(mBtnSelectFile, 0, 2);
    grid->addWidget(mTxfSaveFile, 1, 0);
    grid->addWidget(mTxfSaveFilePath, 1, 1);
    grid->addWidget(mBtnSaveFile, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mBtnCancel);
    buttons->addWidget(mBtnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTxfDivisionFile);
    layout->addLayout(grid);
    layout->addWidget(mProgress);
    layout->addLayout(buttons);

    connect(mBtnSelectFile, &QPushButton::clicked, this, &FileDivisionPanel::clickSelectFileButtonAction);
    connect(mBtnSaveFile, &QPushButton::clicked, this, &FileDivisionPanel::clickSaveFileButtonAction);
    connect(mBtnOk, &QPushButton::clicked, this, &FileDivisionPanel::clickOkButtonAction);
    connect(mBtnCancel, &QPushButton::clicked, this, &FileDivisionPanel::clickCancelButtonAction);
    // The labels and buttons have no words until this call, which must come after all of them are
    // created because it uses each pointer.
    setLanguageUIItem();
}

FileDivisionPanel::~FileDivisionPanel() = default;

void FileDivisionPanel::showPanel()
{
    // show() does nothing for a panel already open behind another window; the next two calls bring
    // it forward and give it the focus.
    show();
    raise();
    activateWindow();
}

void FileDivisionPanel::hidePanel()
{
    hide();
}

// Can be called again whenever the language changes. The path fields are refreshed too, since an
// empty path is shown as a translated prompt.
void FileDivisionPanel::setLanguageUIItem()
{
    setWindowTitle(text("divide_file"));
    mTxfDivisionFile->setText(text("divide_file"));
    mTxfSelectFile->setText(text("select_file"));
    mTxfSaveFile->setText(text("save_file"));
    mBtnOk->setText(text("ok"));
    mBtnCancel->setText(text("cancel"));
    setSelectFilePath();
    setSaveFilePath();
}

void FileDivisionPanel::setSelectFilePath()
{
    // The prompt goes into the field only. The string stays empty, and that is what
    // clickOkButtonAction() tests.
    mTxfSelectFilePath->setText(mStrSelectFilePath.isEmpty() ? text("msg_file_select") : mStrSelectFilePath);
}

void FileDivisionPanel::setSaveFilePath()
{
    mTxfSaveFilePath->setText(mStrSaveFilePath.isEmpty() ? text("msg_file_select") : mStrSaveFilePath);
}

void FileDivisionPanel::setDataWithMoviePath(const QString& moviePath)
{
    if (moviePath == mStrMoviePath)
        return;
    // Stored before the name is checked, so any movie can set the chooser's folder. A movie that
    // is no recording leaves the present choice alone, whereas selectFile() would clear it.
    mStrMoviePath = moviePath;
    if (hasRecordingPrefix(QFileInfo(moviePath).fileName()))
        selectFile(moviePath);
}

QString FileDivisionPanel::chooserStart() const
{
    if (!mStrSelectFilePath.isEmpty())
        return mStrSelectFilePath;
    return mStrMoviePath.isEmpty() ? QString() : QFileInfo(mStrMoviePath).absolutePath();
}

void FileDivisionPanel::clickSelectFileButtonAction()
{
    const QString path = QFileDialog::getOpenFileName(this, text("select_file"), chooserStart(), QStringLiteral("AVI (*.avi)"));
    // A cancelled dialog returns an empty path, and the earlier choice stands.
    if (!path.isEmpty())
        selectFile(path);
}

void FileDivisionPanel::selectFile(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    qCDebug(lcDivision) << "FilePre:" << fileName.left(3);
    if (hasRecordingPrefix(fileName)) {
        // Each accepted input also resets the output folder, replacing one picked before:
        // "/v/evt_01.avi" gives "/v". A different folder therefore has to be chosen after the
        // input.
        mStrSelectFilePath = QFileInfo(path).absoluteFilePath();
        mStrSaveFilePath = QFileInfo(path).absolutePath();
    } else {
        // Both are cleared together, so a refused file cannot leave the previous input ready to be
        // split by OK.
        mStrSelectFilePath.clear();
        mStrSaveFilePath.clear();
    }
    setSelectFilePath();
    setSaveFilePath();
}

void FileDivisionPanel::clickSaveFileButtonAction()
{
    qCDebug(lcDivision) << "Save File Button..";
    const QString folder = QFileDialog::getExistingDirectory(this, text("save_file"), mStrSaveFilePath);
    if (!folder.isEmpty())
        selectSaveFolder(folder);
}

void FileDivisionPanel::selectSaveFolder(const QString& folder)
{
    mStrSaveFilePath = QFileInfo(folder).absoluteFilePath();
    setSaveFilePath();
}

bool FileDivisionPanel::isRunning() const
{
    // mRun is a QPointer and turns null once the run is deleted, so a finished run needs no reset
    // here.
    return mRun && mRun->isRunning();
}

void FileDivisionPanel::clickOkButtonAction()
{
    qCDebug(lcDivision) << "Ok Button..";
    if (isRunning())
        return;
    // A folder alone is not enough: selectSaveFolder() works without an input, but OK still stops
    // here.
    if (mStrSelectFilePath.isEmpty() || mStrSaveFilePath.isEmpty()) {
        showSettingsAlert(this, text("msg_file_select"));
        return;
    }
    qCDebug(lcDivision) << "TIME:" << QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"));
    // Prepared anew on each press, from the paths as they are now.
    const FileDivisionRequest request = FileDivisionRequest::prepare(FFmpegTool::locate(), mStrSelectFilePath, mStrSaveFilePath);
    switch (request.problem) {
    case FileDivisionRequest::Problem::None:
        break;
    case FileDivisionRequest::Problem::NoTool:
        showSettingsAlert(this, text("divide_file_fail"), text("divide_file_no_tool") + QLatin1Char('\n') + request.error);
        return;
    case FileDivisionRequest::Problem::BadInput:
    case FileDivisionRequest::Problem::BadFolder:
        showSettingsAlert(this, text("divide_file_fail"), request.error);
        return;
    }
    // Outputs are replaced only after a yes; with none present the run starts at once, with
    // overwriting off.
    if (request.existingOutputs().isEmpty())
        start(request, false);
    else
        askToOverwrite(request);
}

void FileDivisionPanel::askToOverwrite(const FileDivisionRequest& request)
{
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("OverwriteSheet"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Question);
    box->setText(text("divide_file_overwrite"));
    box->setInformativeText(request.existingOutputs().join(QLatin1Char('\n')));
    QPushButton* yes = box->addButton(text("yes"), QMessageBox::YesRole);
    // No is the default, so pressing Enter does not overwrite anything.
    box->setDefaultButton(box->addButton(text("no"), QMessageBox::NoRole));
    // open() returns immediately and the answer comes through this signal. The request is captured
    // by value because the caller's local one is gone by then.
    connect(box, &QMessageBox::finished, this, [this, box, yes, request] {
        // The button itself is compared, since the result code is not meaningful for buttons added
        // with custom text. Closing the box without an answer counts as no.
        if (box->clickedButton() == yes)
            start(request, true);
    });
    box->open();
}

void FileDivisionPanel::start(const FileDivisionRequest& request, bool overwrite)
{
    // Checked again because the overwrite answer arrives later than the check in
    // clickOkButtonAction(), and a run may have begun in between.
    if (isRunning())
        return;
    auto* run = new FileDivisionRun(request.tool, request.plan, request.input, overwrite, this);
    // Set before run->start(), so that Cancel and taskTerminated() find the run from its first
    // moment.
    mRun = run;
    // The cast cuts off the remainder: 0.4567 becomes step 456.
    connect(run, &FileDivisionRun::progressChanged, mProgress,
            [this](double fraction) { mProgress->setValue(static_cast<int>(fraction * kProgressSteps)); });
    connect(run, &FileDivisionRun::finished, this, &FileDivisionPanel::taskTerminated);
    // The controls change before the run starts. If it ended within start(), taskTerminated()
    // would already have restored them, and changing them afterwards would leave OK disabled.
    mBtnOk->setEnabled(false);
    mProgress->setValue(0);
    mProgress->show();
    run->start();
}

void FileDivisionPanel::taskTerminated(const FileDivisionResult& result)
{
    qCDebug(lcDivision) << "taskTerminated..";
    // This slot is called from the run's own signal, so the run must outlive the call;
    // deleteLater() removes it once control is back in the event loop.
    if (mRun)
        mRun->deleteLater();
    mBtnOk->setEnabled(true);
    mProgress->hide();
    // The window may have been closed during the split; it is brought back so that the outcome is
    // seen.
    if (!isVisible())
        showPanel();
    switch (result.status) {
    case FileDivisionResult::Status::Succeeded:
        showSettingsAlert(this, text("divide_file_success"));
        break;
    case FileDivisionResult::Status::Failed:
        showSettingsAlert(this, text("divide_file_fail"), result.message);
        break;
    // The user asked for this end, so no alert appears, but divisionEnded is still emitted below.
    case FileDivisionResult::Status::Cancelled:
        break;
    }
    emit divisionEnded(result);
}

void FileDivisionPanel::clickCancelButtonAction()
{
    qCDebug(lcDivision) << "Cancel Button..";
    if (isRunning()) {
        // Only requests the stop. The panel stays open, and the button and bar are restored by
        // taskTerminated().
        mRun->cancel();
        return;
    }
    if (isVisible())
        hidePanel();
}
