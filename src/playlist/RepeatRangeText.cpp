/*
 * Writes a repeat range as text such as "{5, 10}" and reads it back by picking out the first two
 * whole numbers, whatever stands around them.
 */
#include "playlist/RepeatRangeText.h"

#include <QRegularExpression>

QString repeatRangeText(qint64 location, qint64 length)
{
    return QStringLiteral("{%1, %2}").arg(location).arg(length);
}

std::pair<qint64, qint64> repeatRangeFromText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    qint64 values[2] = {0, 0};
    int found = 0;
    for (auto it = number.globalMatch(text); it.hasNext() && found < 2; ++found) {
        bool ok = false;
        values[found] = it.next().captured().toLongLong(&ok);
        // A negative number or one too large for 64 bits voids the whole range. A missing number
        // just stays 0: "{7}" gives 7 and 0.
        if (!ok || values[found] < 0)
            return {0, 0};
    }
    return {values[0], values[1]};
}
