/*
 * Orders recordings by start time, using GPS times and times taken from file names together. The
 * first recording that has both shows how far the camera clock is from GPS time, and that offset
 * is taken off the name times so that both kinds compare on one scale. Tracks are moved into pairs
 * with their keys, sorted and moved back.
 */
#include "dashcam/TrackOrder.h"

#include "dashcam/RecordingTime.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// Time zones are whole quarter hours apart; the rest is the camera clock's drift.
constexpr qint64 kZoneStepSeconds = 15 * 60;

struct Timed {
    std::optional<QDateTime> gps;
    std::optional<QDateTime> name;
};

qint64 cameraClockOffset(const std::vector<Timed>& times)
{
    for (const Timed& t : times) {
        if (t.gps && t.name) {
            const double seconds = static_cast<double>(t.gps->secsTo(*t.name));
            // Positive when the camera clock is ahead. A difference of 7210 seconds is 8.01 steps,
            // rounded to 8, which gives 7200 and drops 10 seconds of drift.
            return static_cast<qint64>(std::lround(seconds / kZoneStepSeconds)) * kZoneStepSeconds;
        }
    }
    return 0;
}
} // namespace

void sortByStartTime(std::vector<RecordingTrack>& tracks)
{
    std::vector<Timed> times;
    times.reserve(tracks.size());
    for (const RecordingTrack& track : tracks)
        times.push_back({ gpsStartTime(track.points), recordingNameTime(track.name) });
    const qint64 offset = cameraClockOffset(times);

    std::vector<std::pair<std::optional<QDateTime>, RecordingTrack>> keyed;
    keyed.reserve(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        std::optional<QDateTime> start = times[i].gps;
        if (!start && times[i].name)
            start = times[i].name->addSecs(-offset);
        keyed.emplace_back(start, std::move(tracks[i]));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        // A track with a time goes before one without. Two without compare as equal, which the
        // stable sort needs to leave them in place.
        if (!a.first || !b.first)
            return a.first.has_value() && !b.first.has_value();
        return *a.first < *b.first;
    });
    for (size_t i = 0; i < tracks.size(); ++i)
        tracks[i] = std::move(keyed[i].second);
}
