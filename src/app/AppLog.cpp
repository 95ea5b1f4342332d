/*
 * Defines the log category with a warning threshold, so debug and info messages are dropped by
 * default.
 */
#include "app/AppLog.h"

Q_LOGGING_CATEGORY(lcApp, "dashview.app", QtWarningMsg)
