#pragma once

#include <QByteArray>

#include <cstdint>

// Reads what `ffmpeg -progress` writes: blocks of key=value lines, each closed by a
// "progress=continue" or "progress=end" line. Bytes may arrive cut anywhere.
class FFmpegProgress {
public:
    void append(const QByteArray& bytes);

    // The output's time so far (0 until the tool tells it).
    int64_t outTimeUs() const { return mOutTimeUs; }
    bool ended() const { return mEnded; }
    // The share of `durationUs` written, 0..1; 1 once the tool reports its end.
    double fraction(int64_t durationUs) const;

private:
    void readLine(const QByteArray& line);

    QByteArray mPending;
    int64_t mOutTimeUs = 0;
    bool mEnded = false;
};
