/*
 * Runs the check for a newer version and reports its outcome. A check starts from
 * checkForUpdatesOnStartup() when one is due, or directly through checkForUpdates(), and ends in
 * updateCheckFinished(), which the checker's signal calls. mUpdateCheckAskedFor carries the origin
 * of the check across that gap: a requested check answers with an alert, a startup check with a
 * message, and a new version raises an alert either way. Without an update URL in the preferences
 * no check starts.
 */
#include "app/AppController.h"

#include "prefs/UpdateChecker.h"
#include "prefs/UpdateSchedule.h"
#include "prefs/UserDefaults.h"
#include "ui/MainWindow.h"
#include "view/MMovieView.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPushButton>

namespace {
const QString kUpdateCheckURLKey = QStringLiteral("UpdateCheckURL");
const QString kUpdateHomepageURLKey = QStringLiteral("UpdateHomepageURL");
const QString kLastUpdateCheckTimeKey = QStringLiteral("LastUpdateCheckTime");

// Only pages fetched over a checked connection are opened in the browser.
QUrl httpsURL(const QString& text)
{
    // Strict parsing rejects malformed text instead of repairing it. An http address or one
    // without a host gives an empty QUrl, which callers recognise by isValid() being false.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() ? url : QUrl();
}
} // namespace

bool AppController::canCheckForUpdates() const
{
    return !_defaults.stringForKey(kUpdateCheckURLKey).trimmed().isEmpty();
}

UpdateChecker& AppController::updateChecker()
{
    // Built on first use and then kept, so the finished signal is connected once and not again for
    // each check.
    if (!mUpdateChecker) {
        mUpdateChecker = std::make_unique<UpdateChecker>(QCoreApplication::applicationVersion());
        connect(mUpdateChecker.get(), &UpdateChecker::finished, this, &AppController::updateCheckFinished);
    }
    return *mUpdateChecker;
}

void AppController::checkForUpdatesOnStartup()
{
    if (!canCheckForUpdates())
        return;
    if (UpdateSchedule::isCheckDue(_defaults.integerForKey(QStringLiteral("UpdateCheckInterval")),
                                   _defaults.dateForKey(kLastUpdateCheckTimeKey), QDateTime::currentDateTimeUtc()))
        checkForUpdates(false);
}

void AppController::checkForUpdates(bool askedFor)
{
    if (!canCheckForUpdates())
        return;
    // Set before the check starts, because updateCheckFinished() reads it to choose between alert
    // and message.
    mUpdateCheckAskedFor = askedFor;
    setMessage(tr("Checking for Updates..."));
    updateChecker().checkUpdate(QUrl(_defaults.stringForKey(kUpdateCheckURLKey).trimmed()));
}

void AppController::updateCheckFinished(const UpdateReply& reply)
{
    // The time is stored for failed checks as well, so a failure also moves the moment from which
    // the next startup check is measured.
    _defaults.setDate(kLastUpdateCheckTimeKey, QDateTime::currentDateTimeUtc());
    emit lastUpdateCheckTimeChanged();
    switch (reply.result) {
    case UpdateReply::NewVersion:
        showNewVersionAlert(reply);
        break;
    case UpdateReply::NoUpdate:
        if (mUpdateCheckAskedFor)
            showUpdateAlert(tr("No update available."), QString());
        else
            setMessage(tr("No update available."));
        break;
    case UpdateReply::Failed:
        if (mUpdateCheckAskedFor)
            showUpdateAlert(tr("Cannot check for update."), reply.errorDescription);
        else
            setMessage(reply.errorDescription);
        break;
    }
}

// Builds the box without buttons. The caller adds them and then hands the box to
// openUpdateAlert().
QMessageBox* AppController::makeUpdateAlert(const QString& title, const QString& message)
{
    // The server's text is shown as it stands, never as markup.
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("dashview"), title, QMessageBox::NoButton, mMainWindow.get());
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(message);
    // open() returns at once, so the box outlives the method that made it and deletes itself when
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    return box;
}

void AppController::openUpdateAlert(QMessageBox* box)
{
    keepWindowBelowWhileShown(box);
    box->open();
    emit alertShown(box->text());
}

void AppController::showUpdateAlert(const QString& title, const QString& message)
{
    QMessageBox* box = makeUpdateAlert(title, message);
    box->addButton(tr("OK"), QMessageBox::AcceptRole);
    openUpdateAlert(box);
}

void AppController::showNewVersionAlert(const UpdateReply& reply)
{
    QMessageBox* box = makeUpdateAlert(tr("New version %1 is available.").arg(reply.newVersion), QString());
    const QUrl homepage = httpsURL(_defaults.stringForKey(kUpdateHomepageURLKey));
    // Without a usable homepage the alert offers just Download and Cancel.
    if (homepage.isValid()) {
        QPushButton* show = box->addButton(tr("Show Updates"), QMessageBox::AcceptRole);
        connect(show, &QPushButton::clicked, this, [homepage] { QDesktopServices::openUrl(homepage); });
        box->setDefaultButton(show);
    }
    QPushButton* download = box->addButton(tr("Download"), QMessageBox::ActionRole);
    // The URL is copied into the lambda, since reply may be gone by the time the button is
    // clicked.
    connect(download, &QPushButton::clicked, this, [url = reply.downloadURL] { QDesktopServices::openUrl(url); });
    box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    openUpdateAlert(box);
}
