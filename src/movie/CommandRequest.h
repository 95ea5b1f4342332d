#pragma once

// What the command thread runs. The numbers are those of the movie's command field.
enum class Command { None = 0, Seek = 3, Play = 4, Pause = 5 };

struct CommandRequest {
    Command command = Command::None;
    double seekTime = 0;
    // Seek only: land on the key frame at or before the target whatever the last picture.
    bool backward = false;
    // Seek only: a play or pause requested behind the seek, run when the seek is done.
    Command afterSeek = Command::None;
};
