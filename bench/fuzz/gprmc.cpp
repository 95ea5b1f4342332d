// Feeds arbitrary text to the GPS sentence parser and everything that reads its fields:
// speed digits, fix image, coordinate fields and the map pin.

#include "dashcam/DashboardState.h"
#include "dashcam/RecordingTelemetry.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingTelemetry telemetry;
    const std::string text(reinterpret_cast<const char*>(data), size);
    telemetry.mData03stNmeaDataArr = { text, "$GPRMC,,A,4807.038,N,01131.000,E,022.4,,,,", text };
    DashboardState state;
    state.openRecording(telemetry, 3.5);
    for (const double t : { 0.5, 1.2, 2.9 }) {
        state.checkCurrTimeAction(t);
        state.touchBtnVelocity();
    }
    state.touchBtnStop();
    return 0;
}
