#pragma once

#include <QString>

#include <utility>

// The stored text form of a repeat range in whole seconds: "{location, length}".

QString repeatRangeText(qint64 location, qint64 length);

// Location and length read from the text form. Reading is tolerant: the first two whole
// numbers count, a missing length is 0, and text without a usable range gives {0, 0}, which
// means no repeat.
std::pair<qint64, qint64> repeatRangeFromText(const QString& text);
