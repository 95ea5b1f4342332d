#pragma once

#include <string>
#include <vector>

// What another player used to play the same stretch of a file, run side by side with ours.
struct BaselineRun {
    std::string name;
    bool ran = false;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double maxRssMegabytes = 0;
    long framesDropped = -1;   // -1: the player does not tell
    double firstFrameMs = -1;  // from the start of the process; -1: the player does not tell
    std::string output;        // what the command printed on stdout

    std::string json() const;
};

// Runs argv (no shell) with its output in a temporary folder and measures the process alone.
BaselineRun runMeasuredCommand(const std::string& name, const std::vector<std::string>& argv);

// ffplay, and mpv with its X11 and its software-OpenGL outputs, each in a window of the movie
// view's size; a player that is not installed is left out.
std::vector<BaselineRun> runBaselinePlayers(const std::string& path, double seconds, int width, int height);
