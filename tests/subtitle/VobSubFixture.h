#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Writes VobSub sets for tests: DVD sub-picture units run-length coded from 2-bit pictures,
// packed into an MPEG-2 program stream, with the index that points at them.
struct VobSubFixture {
    struct Picture {
        double time;  // seconds
        int x, y, width, height;
        std::vector<uint8_t> pixels;        // colour slot 0..3 per pixel, row by row
        std::optional<double> stopAfter;    // seconds after the start; none: no stop command
        int slot = 0;
        size_t packetSize = 2000;           // payload per program-stream packet
    };

    // One sub-picture unit with start, colour, contrast, area and pixel commands.
    static std::string unit(const Picture& picture);
    // The packs and packets of the units; positions[i] is where picture i's first pack starts.
    static std::string programStream(const std::vector<Picture>& pictures, std::vector<uint64_t>& positions);
    static std::string index(const std::vector<Picture>& pictures, const std::vector<uint64_t>& positions,
                             const std::string& extraLines = "size: 720x576\n");
    // A picture whose visible pixels (slot 1) fill the columns first..last of every row.
    static Picture bar(double time, int width, int height, int first, int last);
    // A RAR 4 archive that stores its members uncompressed.
    static std::string storedRar(const std::vector<std::pair<std::string, std::string>>& members);
};
