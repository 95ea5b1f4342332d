/*
 * Shows the help page and the About box, creating each on demand and reusing it while it is open.
 * Both delete themselves when closed, and the QPointer members then become null, so the next
 * request builds a new window with fresh text. The main window is the parent of both and so owns
 * any still open.
 */
#include "app/HelpWindows.h"

#include "app/HelpText.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
constexpr QSize kHelpSize(680, 560);
} // namespace

HelpWindows::HelpWindows(QWidget* mainWindow)
    : mMainWindow(mainWindow)
{
}

void HelpWindows::showHelp()
{
    if (!mHelp) {
        mHelp = new QDialog(mMainWindow);
        mHelp->setWindowTitle(QCoreApplication::translate("HelpWindows", "dashview Help"));
        mHelp->setAttribute(Qt::WA_DeleteOnClose);
        auto* page = new QTextBrowser(mHelp);
        page->setOpenExternalLinks(true);
        page->setMarkdown(HelpText::helpPage());
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, mHelp);
        // The Close button has the reject role, so it arrives as rejected; reject() then closes
        // the dialog and so triggers its deletion.
        QObject::connect(buttons, &QDialogButtonBox::rejected, mHelp, &QDialog::reject);
        auto* layout = new QVBoxLayout(mHelp);
        layout->addWidget(page);
        layout->addWidget(buttons);
        mHelp->resize(kHelpSize);
    }
    // These calls also run for a window already open, bringing it forward.
    mHelp->show();
    mHelp->raise();
    mHelp->activateWindow();
}

void HelpWindows::showAbout()
{
    if (!mAbout) {
        mAbout = new QMessageBox(QMessageBox::NoIcon, QCoreApplication::translate("HelpWindows", "About dashview"),
                                 HelpText::aboutText(), QMessageBox::Ok, mMainWindow);
        mAbout->setTextFormat(Qt::RichText);
        mAbout->setIconPixmap(QIcon(QStringLiteral(":/images/logo.svg")).pixmap(64, 64));
        mAbout->setAttribute(Qt::WA_DeleteOnClose);
    }
    // open() returns at once, unlike exec(), so the box must live on the heap.
    mAbout->open();
}
