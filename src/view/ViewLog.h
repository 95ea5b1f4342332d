#pragma once

#include <QLoggingCategory>

// Trace of the movie view ("dashview.view"), off unless QT_LOGGING_RULES turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcView)
