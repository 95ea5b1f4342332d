/*
 * Makes the small movie files the tests open, by running the ffmpeg tool and then cutting or
 * damaging copies of what it wrote. The first TestMedia::get() calls makeMedia(), which asks
 * madeMediaDir() for two folders, one filled by makeAll() and one by makeCounters(). A folder that
 * already exists is used as it stands, so a changed recipe takes effect only under a new folder
 * name. Inside both makers the order matters: ffmpeg must write a file before its bytes are read
 * back for the damaged copies.
 */
#include "TestMedia.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<char> readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each video stream names its codec twice in the AVI header (stream header, bitmap header);
// the tags after the first `skip` ones become one no decoder knows.
void replaceCodecTags(std::vector<char>& bytes, int skip)
{
    const std::string tag = "H264";
    // Only tags lying wholly within the first 16384 bytes are looked at, so the same four letters
    // further on in picture data are left alone.
    for (size_t i = 0; i + 4 <= 16384 && i + 4 <= bytes.size(); ++i) {
        if (!std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<long>(i)))
            continue;
        // With `skip` 2 the first two matches are passed over and the third and later ones
        // overwritten; with 0 every match is overwritten.
        if (skip-- > 0)
            continue;
        std::copy_n("ZZZZ", 4, bytes.begin() + static_cast<long>(i));
    }
}

void makeAll(const fs::path& dir)
{
    const std::string d = dir.string() + "/";
    // The second input keeps a quarter of its luma, which makes the two video streams easy to tell
    // apart, and the -map order makes the bright one the first. -g 30 at 30 fps puts key frames at
    // most a second apart.
    runFFmpeg("-f lavfi -i testsrc2=size=320x180:rate=30:duration=6 "
           "-f lavfi -i \"testsrc2=size=320x180:rate=30:duration=6,lutyuv=y=val/4\" "
           "-f lavfi -i sine=frequency=440:sample_rate=16000:duration=6 "
           "-map 0:v -map 1:v -map 2:a -c:v libx264 -preset ultrafast -bf 0 -g 30 -pix_fmt yuv420p "
           "-c:a pcm_s16le -f avi '" + d + "camera.avi'");
    runFFmpeg("-f lavfi -i testsrc2=size=320x180:rate=25:duration=5 -c:v libx264 -preset superfast -bf 2 "
           "-b_strategy 0 -g 25 -pix_fmt yuv420p -output_ts_offset 10 -f mpegts '" + d + "offset.ts'");
    runFFmpeg("-f lavfi -i sine=duration=1 '" + d + "audio.wav'");
    runFFmpeg("-f lavfi -i testsrc2=size=320x180:rate=30:duration=1 -c:v libx264 -preset ultrafast -f avi '" + d + "undecodable.avi'");

    const std::vector<char> camera = readAll(dir / "camera.avi");
    // Cut at 60%: the index at the end is gone, as when a recorder loses power.
    writeAll(dir / "cut.avi", std::vector<char>(camera.begin(), camera.begin() + static_cast<long>(camera.size() * 6 / 10)));
    std::vector<char> corrupt = camera;
    // Flips bits in every seventh byte between 20% and 60% of the file, which spares the headers
    // at the front and the index at the end.
    for (size_t i = corrupt.size() / 5; i < corrupt.size() * 3 / 5; i += 7)
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5a);
    writeAll(dir / "corrupt.avi", corrupt);

    std::vector<char> undecodable = readAll(dir / "undecodable.avi");
    // Nothing is skipped here, so both names of the single video stream change; the file is then
    // written back over itself.
    replaceCodecTags(undecodable, 0);
    writeAll(dir / "undecodable.avi", undecodable);
    std::vector<char> oneBadCamera = camera;
    replaceCodecTags(oneBadCamera, 2); // the first two are the front camera's
    writeAll(dir / "onebadcamera.avi", oneBadCamera);

    std::ofstream(dir / "notmedia.avi") << "this is not a movie\n";
}

uint32_t readLE32(const std::vector<char>& bytes, size_t at)
{
    uint32_t value = 0;
    // Lowest byte first: 10 01 00 00 in hex gives 0x110, or 272. The cast to unsigned char keeps a
    // byte of 0x80 or more from being sign-extended over the higher bits.
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// The offset just after the first `pictures` video chunks of the AVI's `movi` list.
size_t endOfPictures(const std::vector<char>& bytes, int pictures)
{
    const std::string movi = "movi";
    // The four added bytes step over the word itself, so `at` stands on the first chunk's header.
    auto at = static_cast<size_t>(std::search(bytes.begin(), bytes.end(), movi.begin(), movi.end()) - bytes.begin()) + 4;
    while (pictures > 0) {
        if (at + 8 > bytes.size())
            throw std::runtime_error("the AVI holds fewer pictures than asked");
        const bool video = std::string(bytes.data() + at + 2, 2) == "dc";
        // A chunk is an 8-byte header, whose second half is the data size, and data padded to an
        // even length: size 5 moves on by 8 + 6 = 14 bytes. Chunks of other kinds are stepped over
        // the same way without being counted.
        at += 8 + ((readLE32(bytes, at + 4) + 1) & ~1u);
        pictures -= video ? 1 : 0;
    }
    return at;
}

void makeCounters(const fs::path& dir)
{
    const std::string d = dir.string() + "/";
    // Lossless: the decoded luma is the frame number exactly.
    const std::string counter = "-f lavfi -i \"color=black:size=64x48:rate=%d:duration=8,format=yuv420p,geq=lum='N':cb=128:cr=128\" "
                                "-c:v libx264 -preset ultrafast -qp 0 -pix_fmt yuv420p -g %d -bf %d ";
    // The rate is used twice, as frames per second and as key frame interval, which gives one key
    // frame a second. Only the fixed recipe passes through the buffer; the tail with the folder
    // path is appended afterwards, so a long path is not cut.
    const auto make = [&](int rate, int bFrames, const std::string& tail) {
        char arguments[512];
        std::snprintf(arguments, sizeof arguments, counter.c_str(), rate, rate, bFrames);
        runFFmpeg(arguments + tail);
    };
    // 8 s at 30 fps are frames 0 to 239, which still fit in 8-bit luma; a longer or faster counter
    // would run past 255.
    make(30, 0, "-f avi '" + d + "counter.avi'");
    make(25, 2, "-b_strategy 0 -output_ts_offset 10 -f mpegts '" + d + "counter.ts'");
    const std::vector<char> avi = readAll(dir / "counter.avi");
    // Six of the next chunk's eight header bytes are kept: its four-letter name and half of its
    // size.
    const size_t cut = endOfPictures(avi, TestMedia::kPowerCutPictures) + 6;
    writeAll(dir / "powercut.avi", std::vector<char>(avi.begin(), avi.begin() + static_cast<long>(cut)));
}

TestMedia makeMedia()
{
    const std::string d = madeMediaDir("movie-v3", [](const std::string& dir) { makeAll(dir); });
    const std::string c = madeMediaDir("counter-v1", [](const std::string& dir) { makeCounters(dir); });
    // No maker writes missing.avi; only its path is handed out.
    return TestMedia{d + "camera.avi", d + "offset.ts", d + "cut.avi", d + "corrupt.avi", d + "onebadcamera.avi", d + "audio.wav",
                     d + "undecodable.avi", d + "notmedia.avi", d + "missing.avi", c + "counter.avi", c + "counter.ts",
                     c + "powercut.avi"};
}

} // namespace

void runFFmpeg(const std::string& arguments)
{
    // The command goes through the shell, which is why callers put file paths in quotes. -nostdin
    // keeps ffmpeg from reading the test's input.
    const std::string command = "ffmpeg -nostdin -y -v error " + arguments;
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("ffmpeg failed: " + command);
}

std::string madeMediaDir(const std::string& name, const std::function<void(const std::string&)>& make)
{
    const char* binary = std::getenv("DASHVIEW_BINARY_DIR");
    const fs::path base = binary ? fs::path(binary) / "test-media" : fs::temp_directory_path() / ("dashview-test-media-" + std::to_string(getuid()));
    const fs::path dir = base / name;
    if (!fs::exists(dir)) {
        // Made aside and renamed, so that test processes running side by side never see
        // half a set.
        const fs::path staging = dir.string() + ".tmp" + std::to_string(getpid());
        fs::create_directories(staging);
        make(staging.string() + "/");
        std::error_code error;
        // The rename fails when another process has already put its full folder there; this copy
        // is then dropped and the other one used. If `make` throws, the final name never appears
        // and a later run starts again.
        fs::rename(staging, dir, error);
        if (error)
            fs::remove_all(staging);
    }
    return dir.string() + "/";
}

int counterFrame(double luma)
{
    return static_cast<int>(std::lround(luma));
}

const TestMedia& TestMedia::get()
{
    // Built on the first call and shared by all later ones. If making it throws, the next call
    // tries again.
    static const TestMedia media = makeMedia();
    return media;
}
