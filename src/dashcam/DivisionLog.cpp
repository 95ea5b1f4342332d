/*
 * Debug and info messages in this category stay silent by default.
 */
#include "dashcam/DivisionLog.h"

Q_LOGGING_CATEGORY(lcDivision, "dashview.division", QtWarningMsg)
