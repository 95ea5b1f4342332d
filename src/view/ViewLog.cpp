/*
 * Defines the view's log category; by default only warnings and worse pass.
 */
#include "view/ViewLog.h"

Q_LOGGING_CATEGORY(lcView, "dashview.view", QtWarningMsg)
