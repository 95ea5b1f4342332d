#pragma once

#include <QLoggingCategory>

// Traces of the channel split; off unless enabled with QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(lcDivision)
