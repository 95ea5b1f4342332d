/*
 * Turns the location of the open recording into a settings path and toggles the panel on that
 * file. Control runs through a chain of early returns: hide a visible panel, find the file, read
 * it, parse it, and only then show the panel. Each failing step alerts the user and leaves the
 * panel closed.
 */
#include "settings/SetupPanelOpening.h"

#include "prefs/QVLanguageManager.h"
#include "settings/SettingsAlert.h"
#include "settings/SettingsLog.h"
#include "settings/SettingsRecord.h"
#include "settings/SetupPanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString settingsFilePathForRecording(const QUrl& recording)
{
    if (recording.isEmpty())
        return {};
    // A URL that is not a local file gives only its path part; whether a file really exists there
    // is left to the caller.
    const QString file = recording.isLocalFile() ? recording.toLocalFile() : recording.path();
    if (file.isEmpty())
        return {};
    // Works on the text of the path alone: "/rec/day1/a.mp4" gives "/rec/day1/setup.cfg".
    return QFileInfo(file).path() + QStringLiteral("/setup.cfg");
}

SetupPanelOpenResult openSetupPanelForRecording(SetupPanel& panel, SettingDictionary& mSettingDic,
                                                const QUrl& mCurrFileURL, QWidget* alertParent)
{
    qCDebug(lcSettings, "touchBtnSetup..");
    // Comes before the file checks, so the panel can be closed even when the recording or its
    // setup.cfg is gone.
    if (panel.isVisible()) {
        panel.hidePanel();
        return SetupPanelOpenResult::Closed;
    }
    const QString path = settingsFilePathForRecording(mCurrFileURL);
    qCDebug(lcSettings, "setup File : %s", qPrintable(path));
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        showSettingsAlert(alertParent, QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey(
                                           QStringLiteral("msg_set_up_the_path_by_clicking")));
        return SetupPanelOpenResult::NoSettingsFile;
    }
    QString failure;
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // readAll returns bytes but no status, so this one check covers both a failed open and a
    // failed read. In either case the parser is skipped and mSettingDic stays as it was.
    if (file.error() != QFileDevice::NoError)
        failure = file.errorString();
    else
        SettingsRecord::getSettingDataWithFile(bytes, mSettingDic, &failure);
    if (!failure.isEmpty()) {
        qCDebug(lcSettings, "ex: %s", qPrintable(failure));
        showSettingsAlert(alertParent, QStringLiteral("File Open Error.."), QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), failure));
        return SetupPanelOpenResult::UnreadableRecord;
    }
    panel.openWith(path, mSettingDic);
    return SetupPanelOpenResult::Opened;
}
