#pragma once

// Traces stay off unless QT_LOGGING_RULES asks for them: a normal run prints real warnings only.
// The engine's trace goes to "dashview.movie", FFmpeg's own lines to "dashview.ffmpeg" and
// alsa-lib's to "dashview.alsa", all off by default.
void quietTraces();
