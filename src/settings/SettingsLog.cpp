/*
 * Defines the settings log category; debug messages stay off unless logging rules enable them.
 */
#include "settings/SettingsLog.h"

Q_LOGGING_CATEGORY(lcSettings, "dashview.settings", QtWarningMsg)
