/*
 * Fills a device buffer piece by piece from three sources: silence still owed, the rest of a
 * started burst, or a new burst once decide() has compared its time with the clock. Only a burst
 * at offset 0 is judged. _silenceLeft carries unfinished silence into the next fill().
 */
#include "movie/DigitalAudioFeed.h"

#include "movie/AudioRawDataQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

DigitalAudioFeed::Decision DigitalAudioFeed::decide(double diff)
{
    if (diff > kSyncLimit)
        return {Action::Hold, 0};
    if (diff < -kSyncLimit)
        return {Action::DropLate, 0};
    // A diff of 0.05 plays with correction 0.05, 0.004 plays with 0, 0.25 holds and -0.3 drops.
    return {Action::Play, std::abs(diff) < kCorrectionFloor ? 0 : diff};
}

double DigitalAudioFeed::fill(AudioRawDataQueue& queue, uint8_t* out, int count, double now, bool playing, bool muted)
{
    double correction = 0;
    int done = 0;
    while (done < count) {
        uint8_t* piece = out + done;
        const int wanted = count - done;
        if (_silenceLeft > 0) {
            const int silence = std::min(wanted, _silenceLeft);
            std::memset(piece, 0, size_t(silence));
            _silenceLeft -= silence;
            done += silence;
            continue;
        }
        if (queue.frontOffset() == 0) {
            if (!playing || queue.isEmpty()) {
                std::memset(piece, 0, size_t(wanted));
                break;
            }
            // Bytes already filled delay this burst: at 192000 bytes per second, 19200 of them put
            // it 0.1 s after `now`.
            const double at = now + done / _bytesPerSecond;
            const Decision decision = decide(queue.current() - at);
            if (decision.action == Action::DropLate) {
                // Never left to stall the queue: after this the front burst is not late.
                queue.removeDataUntilTime(at);
                continue;
            }
            if (decision.action == Action::Hold) {
                _silenceLeft = queue.frontSize();
                continue;
            }
            correction = decision.correction;
        }
        // Read even when muted, so the queue moves on with the clock.
        const int copied = queue.read(piece, wanted);
        if (copied == 0) {
            std::memset(piece, 0, size_t(wanted));
            break;
        }
        if (muted)
            std::memset(piece, 0, size_t(copied));
        done += copied;
    }
    return correction;
}
