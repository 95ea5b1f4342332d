#pragma once

#include <functional>
#include <string>

// Small media files made once per build folder with the ffmpeg tool.
struct TestMedia {
    std::string camera;      // AVI: two H.264 video streams (front bright, rear dark) + PCM, 6 s, 30 fps
    std::string offsetTs;    // MPEG-TS: H.264 with B-frames, 25 fps, 5 s, starting at 11.4 s
    std::string cutAvi;      // the camera recording cut short: no index at the end
    std::string corruptAvi;  // the camera recording with damaged pictures
    std::string oneBadCamera; // the camera recording whose second camera no decoder knows
    std::string audioOnly;   // WAV
    std::string undecodable; // AVI whose video codec tag no decoder knows
    std::string notMedia;    // a text file
    std::string missing;     // a path that does not exist
    // Each picture's luma is its frame number (counterFrame() reads it back); lossless.
    std::string counterAvi;  // AVI: 8 s at 30 fps, a key frame each second
    std::string counterTs;   // MPEG-TS: 8 s at 25 fps with B-frames, a key frame each second
    // counterAvi as a power loss leaves it: the writer stopped in the header of picture
    // kPowerCutPictures, so the index at the end is missing and the header still says 8 s.
    std::string powerCut;
    static constexpr int kPowerCutPictures = 232;

    static const TestMedia& get();
};

// The frame number of a counter picture from its mean luma.
int counterFrame(double luma);

// Runs the ffmpeg tool (quiet, overwriting); throws when it fails.
void runFFmpeg(const std::string& arguments);
// A folder of media made once per build folder by `make` (given the folder, ending in '/').
std::string madeMediaDir(const std::string& name, const std::function<void(const std::string&)>& make);
