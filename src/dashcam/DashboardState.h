#pragma once

#include "dashcam/CoordinateFormat.h"
#include "dashcam/GpsState.h"
#include "dashcam/MapPinState.h"

#include <QString>

#include <array>
#include <string>
#include <vector>

// What the dashboard shows: artwork names and the text of the coordinate fields.
struct DashboardReadout {
    std::array<QString, 3> speedDigitImages; // hundreds, tens, units: "number_0.png" …
    QString velocityUnitImage;               // "km_h.png" or "mi_h.png"
    QString gpsSignalImage;                  // "gps_on.png" or "gps_off.png"
    CoordinateFields latitude;
    CoordinateFields longitude;
    // The current-second marker of the G-sensor graph; total 0 draws none.
    int markerTotalSeconds = 0;
    int markerCurrentSecond = 0;
};

// The dashboard's logic, driven by the playback time: which GPS sentence belongs to the
// current second, and what the speed digits, fix image, coordinate fields, map pin and graph
// marker show for it.
class DashboardState {
public:
    DashboardState();

    // A recording opened: its GPRMC sentences (element i for second i) become the timeline,
    // the default pin is placed and the read-outs show "no fix, no position, no speed".
    // `durationSeconds` is the movie's.
    void openRecording(const std::vector<std::string>& sentences, double durationSeconds);
    // No movie any more: the timeline is empty and every read-out, the pin and the marker are
    // back to their reset values, so nothing of the closed recording stays on screen.
    void closeRecording();
    void setMovieDuration(double durationSeconds);

    // The per-tick update for playback time `seconds`.
    void checkCurrTimeAction(double seconds);
    // Switches km/h and mi/h; the unit shows at once, the digits on the next tick.
    void touchBtnVelocity();
    // Stop: back to the reset values, shown at once.
    void touchBtnStop();

    void refreshGPSUIItem();
    void refreshVelocityUIItem();
    void refreshGPSSignalUIItem();
    void refreshGPSDataUIItem();
    void refreshMapUIItem();
    void refreshGSensorUIItem(double seconds);

    bool isKmMode() const { return mIsKmMode; }
    const GpsState& gps() const { return mGps; }
    const MapPinState& map() const { return mMap; }
    const DashboardReadout& readout() const { return mReadout; }

private:
    void refreshVelocityUnit();

    bool mIsKmMode = true;
    bool mHasMovie = false;
    double mDurationSeconds = 0;
    std::vector<std::string> mSentences;
    GpsState mGps;
    MapPinState mMap;
    DashboardReadout mReadout;
};
