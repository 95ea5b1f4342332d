/*
 * Turns the tool's progress stream into an output time, an end flag and a fraction. append()
 * gathers bytes and hands complete lines to readLine(), which updates the two values that
 * fraction() reads.
 */
#include "dashcam/FFmpegProgress.h"

#include <algorithm>

void FFmpegProgress::append(const QByteArray& bytes)
{
    mPending += bytes;
    qsizetype start = 0;
    for (qsizetype end = mPending.indexOf('\n'); end >= 0; end = mPending.indexOf('\n', start)) {
        readLine(mPending.mid(start, end - start).trimmed());
        start = end + 1;
    }
    // Keeps the unfinished tail: after "a=1\nout_ti" the pending bytes are "out_ti", completed by
    // the next call.
    mPending.remove(0, start);
}

void FFmpegProgress::readLine(const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return;
    const QByteArray key = line.left(equals);
    const QByteArray value = line.mid(equals + 1);
    if (key == "out_time_us") {
        // "N/A" before the first packet; a copy may start before zero.
        bool ok = false;
        const qlonglong time = value.toLongLong(&ok);
        // A value that is no number leaves the last known time in place.
        if (ok)
            mOutTimeUs = std::max<int64_t>(time, 0);
    } else if (key == "progress") {
        mEnded = value == "end";
    }
}

double FFmpegProgress::fraction(int64_t durationUs) const
{
    if (mEnded)
        return 1;
    // An unknown duration gives 0 and avoids dividing by zero.
    if (durationUs <= 0)
        return 0;
    return std::clamp(static_cast<double>(mOutTimeUs) / static_cast<double>(durationUs), 0.0, 1.0);
}
