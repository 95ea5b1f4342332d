/*
 * Recognises an AVI recording by its markers at fixed offsets and copies what the recording reader
 * extracts into a common track. Problems are reported inside the track, so read returns one even
 * for an unreadable file.
 */
#include "telemetry/AviTelemetrySource.h"

#include "dashcam/ByteSource.h"
#include "dashcam/RecordingTelemetry.h"

#include <string_view>

bool AviTelemetrySource::probe(const ByteSource& bytes)
{
    // These buffers have no terminating zero, hence the explicit lengths in the comparisons.
    char riff[12];
    char movi[12];
    return bytes.read(0, riff, 12) && bytes.read(4096, movi, 12) && std::string_view(riff, 4) == "RIFF"
        && std::string_view(riff + 8, 4) == "AVI " && std::string_view(movi, 4) == "LIST" && std::string_view(movi + 8, 4) == "movi";
}

TelemetryTrack AviTelemetrySource::read() const
{
    const RecordingTelemetry avi = readRecordingTelemetry(mBytes);
    TelemetryTrack track;
    track.family = "avi";
    if (avi.source == RecordingTelemetry::Source::None) {
        track.problems.push_back("cannot be read");
        return track;
    }
    track.fixes = gpsTrack(avi);
    track.sentences = avi.mData03stNmeaDataArr;
    track.gSensorX = avi.mData04stGSensorXArr;
    track.gSensorY = avi.mData04stGSensorYArr;
    track.gSensorZ = avi.mData04stGSensorZArr;
    track.durationSeconds = avi.mFrameWithTotalTime;
    // Damage adds a note only; the data copied above are still returned.
    if (avi.mWalkSkippedPlaces > 0)
        track.problems.push_back("damaged; " + std::to_string(avi.mWalkSkippedBytes) + " bytes skipped");
    return track;
}
