#pragma once

#include "dashcam/GpsTrack.h"

#include <string>
#include <vector>

// A GPS reading placed on the recording's clock.
struct TimedFix {
    double seconds = 0; // from the start of the recording
    GpsTrackPoint point;
};

// A G-sensor reading; `seconds` < 0 when the family gives only the order.
struct GSensorSample {
    double seconds = -1;
    float x = 0;
    float y = 0;
    float z = 0;
};

// What a recording's telemetry source read, whatever the camera family: one GPS point per
// second and the G-sensor series, in the shapes the dashboard, map, graph and exports use.
struct TelemetryTrack {
    std::string family; // the reader that read it; empty when none knew the file
    // Element i is second i. A second without a reading has no fix.
    std::vector<GpsTrackPoint> fixes;
    // Element i is the GPRMC sentence the dashboard reads for second i: the camera's own where
    // it writes them (the AVI family), else one written from the fix.
    std::vector<std::string> sentences;
    std::vector<float> gSensorX;
    std::vector<float> gSensorY;
    std::vector<float> gSensorZ;
    // Whole seconds of video the family states (the AVI's chunk count); 0 when it states none.
    float durationSeconds = 0;
    // What could not be read, one line each; empty when everything was.
    std::vector<std::string> problems;

    bool hasGps() const { return !fixes.empty(); }
    void clear() { *this = TelemetryTrack {}; }

    // Places the readings by second (the first of a second wins) and writes their sentences.
    void setFixes(const std::vector<TimedFix>& readings);
    void setGSensor(const std::vector<GSensorSample>& samples);
};

// The GPRMC sentence the dashboard reads for a point: "V" without a fix. Minutes and speed
// carry more digits than a receiver's, so that the read-outs match the reading.
std::string dashboardSentence(const GpsTrackPoint& point);
