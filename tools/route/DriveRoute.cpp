/*
 * Builds a made-up drive as a list with one entry per second. parseStart takes a date and time out
 * of a text, and simulateDrive starts its clock from such a fix, carrying it forward a second
 * after each entry. Speed and heading are sine curves of the second's index, and the position is
 * the running sum of the steps they give.
 */
#include "route/DriveRoute.h"

#include <cmath>
#include <numbers>
#include <regex>

// The fields are written before the ranges are checked, so fix may already be changed when the
// result is false.
bool parseStart(const std::string& text, GprmcFix& fix)
{
    static const std::regex pattern(R"((\d{4})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2}))");
    std::smatch m;
    if (!std::regex_search(text, m, pattern))
        return false;
    fix.year = std::stoi(m[1]);
    fix.month = std::stoi(m[2]);
    fix.day = std::stoi(m[3]);
    fix.hour = std::stoi(m[4]);
    fix.minute = std::stoi(m[5]);
    fix.second = std::stoi(m[6]);
    return fix.month >= 1 && fix.month <= 12 && fix.day >= 1 && fix.day <= 31 && fix.hour < 24 && fix.minute < 60
        && fix.second < 60;
}

namespace {
// The clock of the drive, advanced a second at a time with calendar carries.
void advanceOneSecond(GprmcFix& t)
{
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (++t.second < 60)
        return;
    t.second = 0;
    if (++t.minute < 60)
        return;
    t.minute = 0;
    if (++t.hour < 24)
        return;
    t.hour = 0;
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    // 23:59:59 on 28 February leads to the 29th in 2024 but to 1 March in 2023. The month must be
    // 1 to 12 because it indexes the table.
    const int days = kDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
    if (++t.day <= days)
        return;
    t.day = 1;
    if (++t.month <= 12)
        return;
    t.month = 1;
    ++t.year;
}
} // namespace

// A drive along a curving road: heading and speed change slowly; an event jolts the sensor.
std::vector<DriveSecond> simulateDrive(const DriveRoute& o)
{
    std::vector<DriveSecond> drive;
    GprmcFix clock = o.start;
    double lat = std::fabs(o.latitude) * (o.south ? -1 : 1);
    double lon = std::fabs(o.longitude) * (o.west ? -1 : 1);
    // The fixed seed makes the same options give the same samples on each run.
    uint32_t noise = 12345;
    const auto jitter = [&noise]() {
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits become a fraction from 0 up to 1, so the jitter stays within 0.02 of
        // zero.
        return (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f) * 0.04f;
    };
    double previousKmh = 0;
    for (int s = 0; s < o.seconds; ++s) {
        const double kmh = 50 + 30 * std::sin(s / 17.0) + 8 * std::sin(s / 5.0);
        const double heading = std::fmod(60 + 45 * std::sin(s / 23.0) + 360, 360);
        DriveSecond second;
        second.fix = clock;
        second.fix.valid = !o.noFixSeconds.count(s);
        second.fix.latitude = lat;
        second.fix.longitude = lon;
        // Rounded to a tenth: 50 km/h is 26.998 knots and is stored as 27.0.
        second.fix.speedKnots = std::round(kmh / 1.852 * 10) / 10;
        second.fix.courseDegrees = std::round(heading * 10) / 10;
        second.headingDegrees = heading;
        const float lateral = static_cast<float>(45 * std::cos(s / 23.0) / 23.0 * kmh / 200);
        const float longitudinal = static_cast<float>((kmh - previousKmh) / 3.6 / 9.81);
        for (int k = 0; k < o.gSensorRate; ++k) {
            std::array<float, 3> sample { lateral + jitter(), longitudinal + jitter(), jitter() };
            // The jitter has already been drawn, so an event leaves the noise of the later samples
            // unchanged.
            if (s == o.eventSecond && k == 0)
                sample = { 1.4f, -1.1f, 0.8f };
            second.gSensor.push_back(sample);
        }
        drive.push_back(second);
        previousKmh = kmh;
        const double meters = kmh / 3.6;
        const double rad = heading * std::numbers::pi / 180;
        lat += meters * std::cos(rad) / 111320.0 * (o.south ? -1 : 1);
        lon += meters * std::sin(rad) / (111320.0 * std::cos(lat * std::numbers::pi / 180)) * (o.west ? -1 : 1);
        advanceOneSecond(clock);
    }
    return drive;
}

