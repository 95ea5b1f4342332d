/*
 * Splits streamed bytes into lines: append keeps the last complete non-blank line in mLast and the
 * unfinished tail in mPending, and text prefers that tail unless it is blank.
 */
#include "dashcam/LastLine.h"

#include <QList>

void LastLine::append(const QByteArray& bytes)
{
    mPending += bytes;
    // Progress lines end in a carriage return alone.
    mPending.replace('\r', '\n');
    const qsizetype end = mPending.lastIndexOf('\n');
    if (end < 0)
        return;
    for (const QByteArray& line : mPending.left(end).split('\n')) {
        if (!line.trimmed().isEmpty())
            mLast = line.trimmed();
    }
    mPending.remove(0, end + 1);
}

QString LastLine::text() const
{
    const QByteArray pending = mPending.trimmed();
    return QString::fromUtf8(pending.isEmpty() ? mLast : pending);
}
