#pragma once

#include <limits>

// What the command thread runs. The numbers are those of the movie's command field.
enum class Command { None = 0, StepBackward = 1, StepForward = 2, Seek = 3, Play = 4, Pause = 5 };

// Which waiting requests end a running command's loop: any, only those that replace a step
// or a seek in progress (more steps and pauses wait for it to finish), or only a newer seek
// (a paused seek's picture is shown before a play or a step goes on from it).
enum class Interrupt { AnyRequest, SeekOrPlay, Seek };

// The seek time of "go to the end": the last picture the file holds, whatever the duration says.
inline constexpr double kSeekToEnd = std::numeric_limits<double>::infinity();

struct CommandRequest {
    Command command = Command::None;
    double seekTime = 0;
    // Seek only, when it resumes play: land on the key frame at or before the target whatever
    // the last picture (a paused seek lands on the target's own picture).
    bool backward = false;
    // Seek only: a play or pause requested behind the seek, run when the seek is done.
    Command afterSeek = Command::None;
    // Steps only: how many pictures, merged from the presses that waited (at least 1).
    int steps = 0;
};
