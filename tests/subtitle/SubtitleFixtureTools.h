#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs a fixture-making tool (mkvmerge, ffmpeg) quietly; true when it succeeded.
bool runFixtureTool(const std::vector<std::string>& arguments);

// A packet of a subtitle stream as libavformat reads it: times in seconds, payload bytes.
struct ReferencePacket {
    int stream;
    double begin;
    double end;
    std::string data;
};
std::vector<ReferencePacket> referencePackets(const std::filesystem::path& path);

// A picture subtitle as libavformat and libavcodec's DVD sub-picture decoder read it.
struct ReferencePicture {
    int stream;
    double begin;
    double end;  // the begin when the unit gives none
    int x, y, width, height;
};
std::vector<ReferencePicture> referencePictures(const std::filesystem::path& path);
