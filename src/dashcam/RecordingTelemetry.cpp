/*
 * Reads a recording's side streams, trying the index first and walking the chunks if that fails.
 * The reader writes into the telemetry object, and the offsets it collects there tell the GPS and
 * G-sensor steps where to read, so one of the two scans must come first.
 */
#include "dashcam/RecordingTelemetry.h"

#include "dashcam/FileByteSource.h"
#include "dashcam/TelemetryReader.h"

void TelemetryIndexEntries::clear()
{
    fourCC.clear();
    flags.clear();
    offsets.clear();
    sizes.clear();
}

void RecordingTelemetry::clear()
{
    *this = RecordingTelemetry {};
}

RecordingTelemetry readRecordingTelemetry(const std::string& path)
{
    // The temporary source lives until the call has returned, which is as long as the reader needs
    // it.
    return readRecordingTelemetry(FileByteSource(path));
}

RecordingTelemetry readRecordingTelemetry(const ByteSource& bytes)
{
    RecordingTelemetry telemetry;
    TelemetryReader reader(bytes, telemetry);
    if (reader.getIdxData()) {
        telemetry.source = RecordingTelemetry::Source::Index;
        reader.setFrameWithTotalTime();
        reader.getGPSData({ telemetry.mIdx03st.offsets.begin(), telemetry.mIdx03st.offsets.end() });
        reader.getGSensorData({ telemetry.mIdx04st.offsets.begin(), telemetry.mIdx04st.offsets.end() });
        return telemetry;
    }
    // When both scans fail, source keeps its initial value, Source::None.
    if (!reader.getNotIdxData())
        return telemetry;
    telemetry.source = RecordingTelemetry::Source::Walk;
    reader.setFrameWithNotIdxTotalTime();
    reader.getGPSData(telemetry.mWalk03stOffsetArr);
    reader.getGSensorData(telemetry.mWalk04stOffsetArr);
    return telemetry;
}
