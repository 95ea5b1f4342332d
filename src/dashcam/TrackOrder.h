#pragma once

#include "dashcam/TrackExport.h"

#include <vector>

// Puts recordings in the order they were driven: by the UTC start of their GPS fix, else by
// the time their names give, moved into UTC by the offset that recordings with both show (the
// camera names its files by its local clock). Recordings with neither keep their order, last.
void sortByStartTime(std::vector<RecordingTrack>& tracks);
