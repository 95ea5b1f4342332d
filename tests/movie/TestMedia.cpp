#include "TestMedia.h"

#include <algorithm>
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
    for (size_t i = 0; i + 4 <= 16384 && i + 4 <= bytes.size(); ++i) {
        if (!std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<long>(i)))
            continue;
        if (skip-- > 0)
            continue;
        std::copy_n("ZZZZ", 4, bytes.begin() + static_cast<long>(i));
    }
}

void makeAll(const fs::path& dir)
{
    const std::string d = dir.string() + "/";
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
    for (size_t i = corrupt.size() / 5; i < corrupt.size() * 3 / 5; i += 7)
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5a);
    writeAll(dir / "corrupt.avi", corrupt);

    std::vector<char> undecodable = readAll(dir / "undecodable.avi");
    replaceCodecTags(undecodable, 0);
    writeAll(dir / "undecodable.avi", undecodable);
    std::vector<char> oneBadCamera = camera;
    replaceCodecTags(oneBadCamera, 2); // the first two are the front camera's
    writeAll(dir / "onebadcamera.avi", oneBadCamera);

    std::ofstream(dir / "notmedia.avi") << "this is not a movie\n";
}

TestMedia makeMedia()
{
    const std::string d = madeMediaDir("movie-v3", [](const std::string& dir) { makeAll(dir); });
    return TestMedia{d + "camera.avi", d + "offset.ts", d + "cut.avi", d + "corrupt.avi", d + "onebadcamera.avi", d + "audio.wav",
                     d + "undecodable.avi", d + "notmedia.avi", d + "missing.avi"};
}

} // namespace

void runFFmpeg(const std::string& arguments)
{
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
        fs::rename(staging, dir, error);
        if (error)
            fs::remove_all(staging);
    }
    return dir.string() + "/";
}

const TestMedia& TestMedia::get()
{
    static const TestMedia media = makeMedia();
    return media;
}
