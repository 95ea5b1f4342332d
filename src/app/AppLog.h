#pragma once

#include <QLoggingCategory>

// Trace of the controller's steps ("dashview.app"), off unless QT_LOGGING_RULES turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
