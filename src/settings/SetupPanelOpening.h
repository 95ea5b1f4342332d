#pragma once

#include "settings/SettingDictionary.h"

#include <QString>
#include <QUrl>

class QWidget;
class SetupPanel;

enum class SetupPanelOpenResult {
    Closed,         // the panel was visible and is now hidden
    Opened,
    NoSettingsFile,   // no recording open, or no setup.cfg beside it
    UnreadableRecord, // setup.cfg cannot be read or is too short; the alert names it and why
};

// setup.cfg in the folder of the recording; empty when no recording is open.
QString settingsFilePathForRecording(const QUrl& recording);

// The camera-settings button: closes the panel when it is visible; otherwise reads setup.cfg
// beside the open recording into mSettingDic and opens the panel on it, or alerts on alertParent.
SetupPanelOpenResult openSetupPanelForRecording(SetupPanel& panel, SettingDictionary& mSettingDic,
                                                const QUrl& mCurrFileURL, QWidget* alertParent);
