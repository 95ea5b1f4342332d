#pragma once

#include <string>
#include <string_view>

// One second of a GPS receiver's output, to be written as a GPRMC sentence.
struct GprmcFix {
    int year = 2026; // four digits; the sentence keeps two
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool valid = false;     // without a fix the position, speed and course fields are empty
    double latitude = 0;    // decimal degrees, south negative
    double longitude = 0;   // decimal degrees, west negative
    double speedKnots = 0;
    double courseDegrees = 0;
    // Digits after the point: of the minutes, and of the speed and course.
    int minuteDecimals = 4;
    int motionDecimals = 1;
};

// "$GPRMC,hhmmss.00,A,ddmm.mmmm,N,dddmm.mmmm,E,k.k,c.c,ddmmyy,,,A*hh\r\n".
std::string makeGprmcSentence(const GprmcFix& fix);

// The NMEA checksum: XOR of the bytes between "$" and "*".
unsigned nmeaChecksum(std::string_view body);
