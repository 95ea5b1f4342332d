#include "settings/SetupPanelOpening.h"

#include "prefs/QVLanguageManager.h"
#include "settings/SettingsAlert.h"
#include "settings/SettingsLog.h"
#include "settings/SettingsRecord.h"
#include "settings/SetupPanel.h"

#include <QFile>
#include <QFileInfo>

QString settingsFilePathForRecording(const QUrl& recording)
{
    if (recording.isEmpty())
        return {};
    const QString file = recording.isLocalFile() ? recording.toLocalFile() : recording.path();
    if (file.isEmpty())
        return {};
    return QFileInfo(file).path() + QStringLiteral("/setup.cfg");
}

SetupPanelOpenResult openSetupPanelForRecording(SetupPanel& panel, SettingDictionary& mSettingDic,
                                                const QUrl& mCurrFileURL, QWidget* alertParent)
{
    qCDebug(lcSettings, "touchBtnSetup..");
    if (panel.isVisible()) {
        panel.hidePanel();
        return SetupPanelOpenResult::Closed;
    }
    const QString path = settingsFilePathForRecording(mCurrFileURL);
    qCDebug(lcSettings, "setup File : %s", qPrintable(path));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        showSettingsAlert(alertParent, QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey(
                                           QStringLiteral("msg_set_up_the_path_by_clicking")));
        return SetupPanelOpenResult::NoSettingsFile;
    }
    QString failure;
    if (!SettingsRecord::getSettingDataWithFile(file.readAll(), mSettingDic, &failure)) {
        qCDebug(lcSettings, "ex: %s", qPrintable(failure));
        showSettingsAlert(alertParent, QStringLiteral("File Open Error.."));
        return SetupPanelOpenResult::UnreadableRecord;
    }
    panel.openWith(path, mSettingDic);
    return SetupPanelOpenResult::Opened;
}
