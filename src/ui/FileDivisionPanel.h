#pragma once

#include "dashcam/FileDivisionResult.h"

#include <QPointer>
#include <QWidget>

class FileDivisionRun;
class QLabel;
class QLineEdit;
class QMessageBox;
class QProgressBar;
class QPushButton;
struct FileDivisionRequest;

// The floating panel that splits a two-camera recording into front_NAME.avi and back_NAME.avi.
// The checks and the runs are FileDivisionRequest's and FileDivisionRun's; the panel takes the
// user's choices and shows progress and the outcome.
class FileDivisionPanel : public QWidget {
    Q_OBJECT
public:
    explicit FileDivisionPanel(QWidget* mainWindow);
    ~FileDivisionPanel() override;

    void showPanel();
    void hidePanel();
    void setLanguageUIItem();
    void setSelectFilePath();
    void setSaveFilePath();
    void refreshUIItem() {}
    // The movie open in the main window: a recording is offered as input (once, so that the
    // user's later choices stand while it stays open), and the file chooser starts in its
    // folder while no input is chosen.
    void setDataWithMoviePath(const QString& moviePath);
    // Where the file chooser opens: the chosen input, else the open movie's folder.
    QString chooserStart() const;

    // The buttons. The two choosers open file dialogs and pass what was chosen on.
    void clickSelectFileButtonAction();
    void clickSaveFileButtonAction();
    void clickOkButtonAction();
    // Stops a split under way (removing what it wrote); otherwise hides the panel.
    void clickCancelButtonAction();

    // A recording chosen as input: taken, with its folder as output folder, when its name
    // starts with a recording prefix; otherwise input and output folder are cleared.
    void selectFile(const QString& path);
    void selectSaveFolder(const QString& folder);

    QString selectFilePath() const { return mStrSelectFilePath; }
    QString saveFilePath() const { return mStrSaveFilePath; }
    bool isRunning() const;

signals:
    // After every split that ended, whatever its outcome (for tests and the log).
    void divisionEnded(const FileDivisionResult& result);

private:
    void start(const FileDivisionRequest& request, bool overwrite);
    void askToOverwrite(const FileDivisionRequest& request);
    void taskTerminated(const FileDivisionResult& result);

    QString mStrSelectFilePath;
    QString mStrSaveFilePath;
    QString mStrMoviePath;
    QLabel* mTxfDivisionFile = nullptr;
    QLabel* mTxfSelectFile = nullptr;
    QLabel* mTxfSaveFile = nullptr;
    QLineEdit* mTxfSelectFilePath = nullptr;
    QLineEdit* mTxfSaveFilePath = nullptr;
    QPushButton* mBtnSelectFile = nullptr;
    QPushButton* mBtnSaveFile = nullptr;
    QPushButton* mBtnOk = nullptr;
    QPushButton* mBtnCancel = nullptr;
    QProgressBar* mProgress = nullptr;
    QPointer<FileDivisionRun> mRun;
};
