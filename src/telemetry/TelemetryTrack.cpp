/*
 * Brings readings into the per-second and per-axis lists of a track and writes the matching
 * sentences. Fixes and sentences are rebuilt together, which keeps them the same length and in
 * step by index.
 */
#include "telemetry/TelemetryTrack.h"

#include "dashcam/GprmcSentence.h"

#include <cmath>

namespace {
// A recording is hours at most; a reading placed further on is a damaged clock.
constexpr double kLongestRecording = 24 * 3600;
} // namespace

// Readings at 0.2, 0.9 and 3.1 s give four elements: 0.2 fills second 0, 0.9 is dropped, 1 and 2
// stay without a reading, and 3.1 fills second 3.
void TelemetryTrack::setFixes(const std::vector<TimedFix>& readings)
{
    fixes.clear();
    std::vector<bool> placed;
    for (const TimedFix& reading : readings) {
        // Written as a negation so that a NaN is skipped too; the upper bound also limits how far
        // the list can grow.
        if (!(reading.seconds >= 0 && reading.seconds < kLongestRecording))
            continue;
        const auto second = static_cast<size_t>(reading.seconds);
        if (second >= fixes.size()) {
            fixes.resize(second + 1);
            placed.resize(second + 1);
        }
        if (placed[second])
            continue;
        placed[second] = true;
        fixes[second] = reading.point;
    }
    sentences.clear();
    for (size_t i = 0; i < fixes.size(); ++i) {
        fixes[i].second = static_cast<int>(i);
        sentences.push_back(dashboardSentence(fixes[i]));
    }
}

// Keeps the order of the samples and not their times.
void TelemetryTrack::setGSensor(const std::vector<GSensorSample>& samples)
{
    gSensorX.clear();
    gSensorY.clear();
    gSensorZ.clear();
    for (const GSensorSample& sample : samples) {
        gSensorX.push_back(sample.x);
        gSensorY.push_back(sample.y);
        gSensorZ.push_back(sample.z);
    }
}

std::string dashboardSentence(const GpsTrackPoint& point)
{
    GprmcFix fix;
    const QDateTime time = point.time.toUTC();
    if (time.isValid()) {
        fix.year = time.date().year();
        fix.month = time.date().month();
        fix.day = time.date().day();
        fix.hour = time.time().hour();
        fix.minute = time.time().minute();
        fix.second = time.time().second();
    }
    fix.valid = point.hasFix;
    fix.latitude = point.position.latitude;
    fix.longitude = point.position.longitude;
    // The sentence gives an unknown speed or course as 0; the point itself still tells them apart.
    fix.speedKnots = point.speedKnots.value_or(0);
    fix.courseDegrees = point.courseDegrees.value_or(0);
    fix.minuteDecimals = 6;
    fix.motionDecimals = 6;
    return makeGprmcSentence(fix);
}
