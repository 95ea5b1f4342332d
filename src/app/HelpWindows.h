#pragma once

#include <QPointer>

class QDialog;
class QMessageBox;
class QWidget;

// The Help menu's two windows over the main window: the use page (one window, raised again
// when asked for again) and About.
class HelpWindows {
public:
    explicit HelpWindows(QWidget* mainWindow);

    void showHelp();
    void showAbout();

    QDialog* helpWindow() const { return mHelp; }
    QMessageBox* aboutBox() const { return mAbout; }

private:
    QWidget* mMainWindow;
    QPointer<QDialog> mHelp;
    QPointer<QMessageBox> mAbout;
};
