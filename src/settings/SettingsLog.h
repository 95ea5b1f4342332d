#pragma once

#include <QLoggingCategory>

// Diagnostic log of the camera-settings code ("dashview.settings").
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
