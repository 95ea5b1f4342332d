#pragma once

#include "dashcam/GprmcSentence.h"

#include <array>
#include <set>
#include <string>
#include <vector>

// The drive the sample makers record: where and when it starts, how long, and which seconds
// have no GPS fix.
struct DriveRoute {
    int seconds = 10;
    GprmcFix start;
    double latitude = 37.5555;
    double longitude = 126.9714;
    bool south = false;
    bool west = false;
    std::set<int> noFixSeconds = { 0, 1 };
    int eventSecond = -1; // -1: the middle
    int gSensorRate = 1;
};

struct DriveSecond {
    GprmcFix fix;
    double headingDegrees = 0;
    std::vector<std::array<float, 3>> gSensor;
};

// Reads a YYYYMMDD_HHMMSS anywhere in the text (a file name) into the fix's date and time.
bool parseStart(const std::string& text, GprmcFix& fix);

// One second after another of the drive: fix, heading and G-sensor samples.
std::vector<DriveSecond> simulateDrive(const DriveRoute& o);
