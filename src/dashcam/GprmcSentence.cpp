/*
 * Turns one GPS second into an NMEA GPRMC line. makeGprmcSentence joins time, position, motion and
 * date into a body, then frames it with "$", the checksum of exactly that body and a line end.
 */
#include "dashcam/GprmcSentence.h"

#include <cmath>
#include <cstdio>

namespace {
// ddmm.mmmm (latitude) or dddmm.mmmm (longitude) and its hemisphere letter.
std::string degreesMinutes(double value, int degreeDigits, int decimals, char positive, char negative)
{
    const double magnitude = std::fabs(value);
    int degrees = static_cast<int>(magnitude);
    double minutes = (magnitude - degrees) * 60;
    const double scale = std::pow(10.0, decimals);
    // Minutes that would print as 60 carry into the degrees: with 4 decimals, 59.99996 scales to
    // 599999.6, rounds to 600000 and becomes 0 minutes of the next degree.
    if (std::round(minutes * scale) >= 60 * scale) {
        ++degrees;
        minutes = 0;
    }
    char text[48];
    // The width decimals + 3 covers two digits, the point and the decimals, so 5.5 minutes with 4
    // decimals prints as "05.5000".
    std::snprintf(text, sizeof text, "%0*d%0*.*f,%c", degreeDigits, degrees, decimals + 3, decimals, minutes,
                  value < 0 ? negative : positive);
    return text;
}
} // namespace

unsigned nmeaChecksum(std::string_view body)
{
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    return sum;
}

std::string makeGprmcSentence(const GprmcFix& fix)
{
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d.00", fix.hour, fix.minute, fix.second);
    char date[16];
    std::snprintf(date, sizeof date, "%02d%02d%02d", fix.day, fix.month, fix.year % 100);
    std::string body = "GPRMC," + std::string(time) + ",";
    if (fix.valid) {
        char motion[64];
        std::snprintf(motion, sizeof motion, "%.*f,%.*f", fix.motionDecimals, fix.speedKnots, fix.motionDecimals, fix.courseDegrees);
        body += "A," + degreesMinutes(fix.latitude, 2, fix.minuteDecimals, 'N', 'S') + ","
            + degreesMinutes(fix.longitude, 3, fix.minuteDecimals, 'E', 'W') + "," + motion + "," + date + ",,,A";
    } else {
        // The empty fields keep the date at index 9, as in the form with a fix; timeOf in
        // GpsTrack.cpp reads it there.
        body += "V,,,,,,," + std::string(date) + ",,,N";
    }
    char checksum[8];
    std::snprintf(checksum, sizeof checksum, "*%02X\r\n", nmeaChecksum(body));
    return "$" + body + checksum;
}
