/*
 * Keeps a log of the sounds one audio track reports and later sets it against the pictures a
 * display showed. The constructor picks the track, sampling fills mHeard while the movie plays,
 * and the lookups read that log without changing it, so sampling has to come first. Sounds and
 * pictures are matched by host time, which both sides must take from the same clock.
 */
#include "AvOffsetProbe.h"

#include "movie/FFAudioTrack.h"
#include "movie/MMovie.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

AvOffsetProbe::AvOffsetProbe(MMovie& movie)
{
    for (const auto& track : movie.audioTracks()) {
        if (!track->isEnabled())
            continue;
        // A track whose implementation is of another type gives null here, and the search goes on
        // with the next enabled one.
        mTrack = dynamic_cast<FFAudioTrack*>(track->impl());
        if (mTrack)
            return;
    }
}

void AvOffsetProbe::sample()
{
    FFAudioTrack::HeardSound heard;
    if (!mTrack || !mTrack->lastHeard(heard))
        return;
    // The host time identifies a sound: polling faster than the track changes finds the same
    // record again, which must not be stored twice.
    if (mHeard.empty() || mHeard.back().hostTime != heard.hostTime)
        mHeard.push_back(heard);
}

void AvOffsetProbe::sampleFor(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        sample();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::vector<double> AvOffsetProbe::offsetsMs(const std::vector<HeadlessDisplay::Shown>& shown, double heardFrom) const
{
    std::vector<double> offsets;
    for (const HeadlessDisplay::Shown& picture : shown) {
        // The latest sound that started at or before the picture, if it still played then.
        const auto after = std::upper_bound(mHeard.begin(), mHeard.end(), picture.hostTime,
                                            [](double time, const FFAudioTrack::HeardSound& heard) { return time < heard.hostTime; });
        // The picture came before the first logged sound, so there is nothing to compare it with,
        // and std::prev would step before the beginning.
        if (after == mHeard.begin())
            continue;
        const FFAudioTrack::HeardSound& heard = *std::prev(after);
        const double into = picture.hostTime - heard.hostTime;
        if (into > heard.seconds || heard.hostTime < heardFrom)
            continue;
        // A sound from movie time 4.0 that began at host time 10.0 has reached 4.2 at host time
        // 10.2; a picture of 4.15 shown then is off by 50 ms.
        offsets.push_back(std::fabs(heard.movieTime + into - picture.pictureTime) * 1000);
    }
    return offsets;
}

double AvOffsetProbe::firstSoundAfter(double hostTime) const
{
    const auto heard = std::find_if(mHeard.begin(), mHeard.end(), [&](const FFAudioTrack::HeardSound& h) { return h.hostTime >= hostTime; });
    return heard == mHeard.end() ? -1 : heard->hostTime;
}

double AvOffsetProbe::percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Ten values at 0.95 give rank 10, the largest. The clamp lifts the rank 0 of a zero fraction
    // to 1, so that the index cannot wrap below zero.
    const auto rank = static_cast<size_t>(std::ceil(fraction * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}
