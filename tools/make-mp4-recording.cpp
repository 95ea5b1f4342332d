// Makes a small MP4 recording of one of the camera families that keep their GPS beside the
// picture: freeGPS blocks listed by `moov/gps ` (the common layout and two variants), NMEA in a
// top-level `free` box, an NMEA or GPX file beside the movie, or a `camm` metadata track. The
// picture is FFmpeg's test pattern with its frame counter, made by the `ffmpeg` program.

#include "dashcam/GprmcSentence.h"
#include "dashcam/MemoryByteSource.h"
#include "route/DriveRoute.h"
#include "telemetry/Mp4Box.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// Passed to posix_spawnp, so that ffmpeg runs with this program's own environment.
extern char** environ;

namespace {

constexpr int kBlockSize = 0x8000; // what the cameras allot to one freeGPS block
// MP4 boxes count time from the start of 1904: 24107 days of 86400 seconds before 1970.
constexpr double kSecondsFrom1904To1970 = 2082844800;
constexpr double kSecondsFrom1970ToGpsEpoch = 315964800;
constexpr double kStandardGravity = 9.80665;

// parseOptions refuses other names. withTelemetry picks its branch by the prefixes "freegps" and
// "camm", so a new name that starts with one of them lands in that branch.
const std::vector<std::string> kFamilies { "freegps", "freegps-viofo", "freegps-vantrue", "nmea-box", "nmea-sidecar",
                                           "gpx-sidecar", "camm5", "camm6" };

// The drive's settings, such as its length, start and seconds without a fix, come from the base,
// so the same object can be handed to simulateDrive.
struct Options : DriveRoute {
    std::string output;
    std::string family = "freegps";
    int width = 160;
    int height = 90;
    bool co64 = false;
    // The wanted size of the whole file; zero leaves it as it comes.
    int64_t padTo = 0;
};

void usage()
{
    std::fprintf(stderr,
                 "usage: make-mp4-recording -o OUT.MP4 --family NAME [options]\n"
                 "  --family NAME         freegps | freegps-viofo | freegps-vantrue | nmea-box |\n"
                 "                        nmea-sidecar | gpx-sidecar | camm5 | camm6\n"
                 "  --seconds N           length (10)\n"
                 "  --size WxH            picture size (160x90)\n"
                 "  --start YYYYMMDD_HHMMSS  time of the first second (from the file name when it has one)\n"
                 "  --position LAT,LON    where the drive starts (37.5555,126.9714)\n"
                 "  --south, --west       drive in the southern / western hemisphere\n"
                 "  --no-fix LIST         seconds without a GPS fix, e.g. 0,1,7 ('' for none; 0,1)\n"
                 "  --co64                64-bit chunk offsets in the metadata track\n"
                 "  --pad-to BYTES        end with a sparse `free` box that makes the file this large\n");
}

// Gives nothing for an unknown option, a missing value or a value out of range, and main then
// prints the usage.
std::optional<Options> parseOptions(int argc, char** argv)
{
    Options o;
    bool startGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves on to the next argument, so it may run only once the option's name has matched;
        // the && in the conditions below sees to that. When the value is missing, the condition
        // fails and the chain ends in the refusal at its foot.
        const auto value = [&]() -> std::optional<std::string> {
            return i + 1 < argc ? std::optional<std::string>(argv[++i]) : std::nullopt;
        };
        std::optional<std::string> v;
        if (arg == "-o" && (v = value())) {
            o.output = *v;
        } else if (arg == "--family" && (v = value())) {
            o.family = *v;
        } else if (arg == "--seconds" && (v = value())) {
            // Text that is no number becomes 0 and is refused by the range check after the loop.
            o.seconds = std::atoi(v->c_str());
        } else if (arg == "--size" && (v = value())) {
            if (std::sscanf(v->c_str(), "%dx%d", &o.width, &o.height) != 2)
                return std::nullopt;
        } else if (arg == "--start" && (v = value())) {
            if (!parseStart(*v, o.start))
                return std::nullopt;
            startGiven = true;
        } else if (arg == "--position" && (v = value())) {
            if (std::sscanf(v->c_str(), "%lf,%lf", &o.latitude, &o.longitude) != 2)
                return std::nullopt;
        } else if (arg == "--south") {
            o.south = true;
        } else if (arg == "--west") {
            o.west = true;
        } else if (arg == "--no-fix" && (v = value())) {
            // The given list replaces the default seconds rather than adding to them; an empty
            // list leaves no second without a fix.
            o.noFixSeconds.clear();
            // For "0,1,7" strtol reads 0, the comma is stepped over, and 1 and 7 follow. Where
            // strtol finds no digits it leaves end at p, which is refused and also keeps the loop
            // from standing still.
            for (const char* p = v->c_str(); *p;) {
                char* end = nullptr;
                o.noFixSeconds.insert(static_cast<int>(std::strtol(p, &end, 10)));
                if (end == p)
                    return std::nullopt;
                p = *end == ',' ? end + 1 : end;
            }
        } else if (arg == "--co64") {
            o.co64 = true;
        } else if (arg == "--pad-to" && (v = value())) {
            o.padTo = std::strtoll(v->c_str(), nullptr, 10);
        } else {
            return std::nullopt;
        }
    }
    if (o.output.empty() || o.seconds < 1 || o.width < 16 || o.height < 16
        || std::find(kFamilies.begin(), kFamilies.end(), o.family) == kFamilies.end())
        return std::nullopt;
    // Done after the loop because -o and --start may come in either order. A given start wins over
    // a time in the file name, and the fixed time serves when there is neither.
    if (!startGiven && !parseStart(std::filesystem::path(o.output).filename().string(), o.start))
        parseStart("20261215_081502", o.start);
    o.eventSecond = o.seconds / 2;
    return o;
}

// Bytes appended in the orders ISO boxes and the cameras' records use.
class Bytes {
public:
    // Highest byte first: be(0x1234, 4) appends 00 00 12 34. Bits above count bytes are dropped,
    // and count may be at most 8.
    Bytes& be(uint64_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            mData += static_cast<char>((value >> (8 * i)) & 0xFF);
        return *this;
    }
    // Lowest byte first: le(0x78, 4) appends 78 00 00 00. Callers cast negative numbers to
    // uint32_t first, which keeps their two's complement bits.
    Bytes& le(uint64_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            mData += static_cast<char>((value >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& leFloat(float value)
    {
        uint32_t bits;
        // Copies the bit pattern instead of converting the number, so 1.0f goes out as 00 00 80
        // 3f.
        std::memcpy(&bits, &value, 4);
        return le(bits, 4);
    }
    Bytes& leDouble(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        return le(bits, 8);
    }
    Bytes& text(std::string_view value)
    {
        mData += value;
        return *this;
    }
    Bytes& zeros(size_t count)
    {
        mData.append(count, '\0');
        return *this;
    }
    // Pads with zeros up to `size` bytes in all.
    Bytes& padTo(size_t size)
    {
        // Content that is already longer stays whole; nothing is cut.
        if (mData.size() < size)
            mData.append(size - mData.size(), '\0');
        return *this;
    }
    const std::string& str() const { return mData; }
    size_t size() const { return mData.size(); }

private:
    std::string mData;
};

// The size counts its own eight header bytes, so a payload of 10 bytes gives 18. It has 32 bits,
// so the box must stay below 4 GiB.
std::string box(std::string_view type, std::string_view payload)
{
    return Bytes().be(8 + payload.size(), 4).text(type).text(payload).str();
}

std::string fullBox(std::string_view type, uint32_t versionAndFlags, std::string_view payload)
{
    // The temporary Bytes lives until the end of the full expression, so the view of its string is
    // still valid while box copies it.
    return box(type, Bytes().be(versionAndFlags, 4).text(payload).str());
}

// DDDMM.MMMM, the cameras' way of writing a coordinate's magnitude.
double degreesMinutes(double value)
{
    // The sign is dropped here and callers write the hemisphere letter themselves. For 37.5555 the
    // result is 37 * 100 + 0.5555 * 60 = 3733.33.
    const double magnitude = std::fabs(value);
    const double degrees = std::floor(magnitude);
    return degrees * 100 + (magnitude - degrees) * 60;
}

// Builds one second's block in the layout of the given family. The three differ in where the
// record starts and in the order of its fields, so the offsets set by padTo are part of the
// format.
std::string freeGpsBlock(const std::string& family, const GprmcFix& f)
{
    const char status = f.valid ? 'A' : 'V';
    const char ns = f.latitude < 0 ? 'S' : 'N';
    const char ew = f.longitude < 0 ? 'W' : 'E';
    // Without a fix the position, speed and course are zero, but the date and time are still
    // written.
    const auto lat = static_cast<float>(f.valid ? degreesMinutes(f.latitude) : 0);
    const auto lon = static_cast<float>(f.valid ? degreesMinutes(f.longitude) : 0);
    const auto knots = static_cast<float>(f.valid ? f.speedKnots : 0);
    const auto course = static_cast<float>(f.valid ? f.courseDegrees : 0);
    Bytes b;
    // The size is big-endian, while the numbers after it are little-endian. Size and "free"
    // together also read as a box header, so a reader that walks the top-level boxes can step over
    // the whole block.
    b.be(kBlockSize, 4).text("freeGPS ");
    if (family == "freegps-viofo") {
        b.le(0x3f0, 4).padTo(16);
        // Six numbers from offset 16 put the three letters at 40. The zero byte after them brings
        // the floats to 44, a multiple of four.
        b.le(f.hour, 4).le(f.minute, 4).le(f.second, 4).le(f.year - 2000, 4).le(f.month, 4).le(f.day, 4);
        b.text({ &status, 1 }).text({ &ns, 1 }).text({ &ew, 1 }).zeros(1);
        b.leFloat(lat).leFloat(lon).leFloat(knots).leFloat(course);
        // The G-sensor in 1/256 g: a tilt that follows the course.
        b.le(static_cast<uint32_t>(static_cast<int32_t>(std::lround(std::sin(f.courseDegrees) * 64))), 4).le(static_cast<uint32_t>(-32), 4).le(256, 4);
    } else if (family == "freegps-vantrue") {
        b.le(0x78, 4).padTo(64);
        b.text({ &status, 1 }).text({ &ns, 1 }).text({ &ew, 1 }).zeros(1);
        // Here the date comes before the time, and on the next line the longitude before the
        // latitude, the reverse of the other two layouts.
        b.le(f.year - 2000, 4).le(f.month, 4).le(f.day, 4).le(f.hour, 4).le(f.minute, 4).le(f.second, 4);
        b.leFloat(lon).leFloat(lat).leFloat(knots).leFloat(course).leFloat(static_cast<float>(30 + f.second));
        b.le(static_cast<uint32_t>(-120), 4).le(40, 4).le(1000, 4);
    } else {
        // The record starts at 48, which puts the letters at 72 and the floats at 76.
        b.le(0x4c, 4).padTo(0x30);
        b.le(f.hour, 4).le(f.minute, 4).le(f.second, 4).le(f.year - 2000, 4).le(f.month, 4).le(f.day, 4);
        b.text({ &status, 1 }).text({ &ns, 1 }).text({ &ew, 1 }).zeros(1);
        b.leFloat(lat).leFloat(lon).leFloat(knots).leFloat(course);
    }
    // One size for all blocks lets withTelemetry list kBlockSize for each without measuring.
    return b.padTo(kBlockSize).str();
}

std::string ggaSentence(const GprmcFix& f, double altitude)
{
    char body[160];
    const double lat = degreesMinutes(f.latitude);
    const double lon = degreesMinutes(f.longitude);
    // The widths keep leading zeros, as NMEA has two digits of degrees for latitude and three for
    // longitude: 3733.330000 and 12658.284000.
    std::snprintf(body, sizeof body, "GPGGA,%02d%02d%02d.00,%011.6f,%c,%012.6f,%c,1,08,0.9,%.1f,M,0.0,M,,", f.hour, f.minute, f.second, lat,
                  f.latitude < 0 ? 'S' : 'N', lon, f.longitude < 0 ? 'W' : 'E', altitude);
    char checksum[8];
    // The checksum covers the text between "$" and "*", so it is taken from the body before either
    // is added.
    std::snprintf(checksum, sizeof checksum, "*%02X\r\n", nmeaChecksum(body));
    return "$" + std::string(body) + checksum;
}

double unixTime(const GprmcFix& f)
{
    std::tm t {};
    t.tm_year = f.year - 1900;
    t.tm_mon = f.month - 1;
    t.tm_mday = f.day;
    t.tm_hour = f.hour;
    t.tm_min = f.minute;
    t.tm_sec = f.second;
    // timegm reads the fields as UTC, so the result does not depend on the time zone of the
    // machine. The year counts from 1900 and the month from 0.
    return static_cast<double>(timegm(&t));
}

double altitudeAt(int second)
{
    return 30 + second;
}

// The NMEA log: RMC and, with a fix, GGA (its position carries more digits), one moment a second.
std::string nmeaLog(const std::vector<DriveSecond>& drive, bool timecodes)
{
    std::string log;
    for (size_t s = 0; s < drive.size(); ++s) {
        const GprmcFix& f = drive[s].fix;
        // With timecodes, each sentence starts with its Unix time in milliseconds in square
        // brackets; the file beside the movie goes without them.
        const std::string prefix = timecodes ? "[" + std::to_string(static_cast<int64_t>(unixTime(f) * 1000)) + "]" : "";
        std::string rmc = makeGprmcSentence(f);
        log += prefix + rmc;
        if (f.valid)
            log += prefix + ggaSentence(f, altitudeAt(static_cast<int>(s)));
    }
    return log;
}

std::string nmeaFreeBox(const std::vector<DriveSecond>& drive)
{
    // Needs at least one second of drive.
    const int64_t startMs = static_cast<int64_t>(unixTime(drive.front().fix) * 1000);
    std::string text = nmeaLog(drive, true);
    text.append(64, '\0');
    Bytes gSensor;
    for (size_t s = 0; s < drive.size(); ++s) {
        for (size_t k = 0; k < drive[s].gSensor.size(); ++k) {
            const auto& g = drive[s].gSensor[k];
            // Milliseconds since the start, with a second's samples spread evenly over it: four
            // samples in second 2 get 2000, 2250, 2500 and 2750.
            gSensor.be(s * 1000 + k * 1000 / drive[s].gSensor.size(), 4);
            for (const float axis : g)
                gSensor.be(static_cast<uint16_t>(static_cast<int16_t>(std::lround(axis * 10))), 2);
        }
    }
    // Closes the list with a time of all ones and six zero bytes, the length of a record with
    // three axes.
    gSensor.be(0xffffffff, 4).zeros(6);
    return box("free", box("sttm", Bytes().be(static_cast<uint64_t>(startMs), 8).str()) + box("gps ", text) + box("3gf ", gSensor.str()));
}

std::string gpxDocument(const std::vector<DriveSecond>& drive)
{
    std::string gpx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<gpx version=\"1.0\" creator=\"make-mp4-recording\" xmlns=\"http://www.topografix.com/GPX/1/0\">\n<trk><trkseg>\n";
    for (size_t s = 0; s < drive.size(); ++s) {
        const GprmcFix& f = drive[s].fix;
        // A second without a fix leaves a gap in the track instead of a point at a false position.
        if (!f.valid)
            continue;
        char point[400];
        // GPX speed is in metres per second: 10 knots become 10 * 1852 / 3600 = 5.144.
        std::snprintf(point, sizeof point,
                      "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><time>%04d-%02d-%02dT%02d:%02d:%02dZ</time>"
                      "<course>%.1f</course><speed>%.3f</speed></trkpt>\n",
                      f.latitude, f.longitude, altitudeAt(static_cast<int>(s)), f.year, f.month, f.day, f.hour, f.minute, f.second,
                      f.courseDegrees, f.speedKnots * 1852 / 3600);
        gpx += point;
    }
    return gpx + "</trkseg></trk>\n</gpx>\n";
}

// One sample a second: the GPS record (type 5 or 6) and an acceleration record (type 3).
std::string cammSample(const std::string& family, const DriveSecond& second, int index)
{
    const GprmcFix& f = second.fix;
    Bytes b;
    // Type 5 has no field for the state of the fix, so a second without one holds just the
    // acceleration record.
    if (family == "camm5") {
        if (f.valid)
            b.le(0, 2).le(5, 2).leDouble(f.latitude).leDouble(f.longitude).leDouble(altitudeAt(index));
    } else {
        const double metresPerSecond = f.speedKnots * 1852 / 3600;
        const double course = f.courseDegrees * M_PI / 180;
        // Type 6 is written for every second and tells a missing fix by fix type 0 instead of 3.
        // Its time counts from the GPS epoch in 1980.
        b.le(0, 2).le(6, 2).leDouble(unixTime(f) - kSecondsFrom1970ToGpsEpoch).le(f.valid ? 3 : 0, 4);
        b.leDouble(f.valid ? f.latitude : 0).leDouble(f.valid ? f.longitude : 0).leFloat(static_cast<float>(altitudeAt(index)));
        // Two accuracies, then the velocity split into east and north, with up and the speed
        // accuracy after them. Course 0 is north, so the sine gives the east part: at course 90
        // all of the speed goes east.
        b.leFloat(3).leFloat(5).leFloat(static_cast<float>(metresPerSecond * std::sin(course)));
        b.leFloat(static_cast<float>(metresPerSecond * std::cos(course))).leFloat(0).leFloat(0.5f);
    }
    // Takes the first sample of the second, so there must be at least one.
    const auto& g = second.gSensor.front();
    b.le(0, 2).le(3, 2);
    for (const float axis : g)
        b.leFloat(static_cast<float>(axis * kStandardGravity));
    return b.str();
}

// Describes the samples already placed in the file. The offsets count from the start of the file,
// one for each sample and in the same order.
std::string cammTrack(const std::vector<int64_t>& offsets, const std::vector<std::string>& samples, bool co64, uint32_t created)
{
    const uint32_t count = static_cast<uint32_t>(samples.size());
    Bytes tkhd;
    // Track ID 2 keeps it apart from the picture's track, which ffmpeg numbers 1. The duration
    // here is in the movie's time units, and the one in mdhd is in the track's own 1000 per
    // second.
    tkhd.be(created, 4).be(created, 4).be(2, 4).zeros(4).be(count * 1000, 4).zeros(8).zeros(8);
    // The matrix that leaves a picture unchanged: ones in 16.16 fixed point, and the last entry in
    // 2.30.
    tkhd.be(0x00010000, 4).zeros(12).be(0x00010000, 4).zeros(12).be(0x40000000, 4).zeros(8);
    const std::string mdhd = fullBox("mdhd", 0, Bytes().be(created, 4).be(created, 4).be(1000, 4).be(count * 1000, 4).be(0x55c4, 2).zeros(2).str());
    const std::string hdlr = fullBox("hdlr", 0, Bytes().zeros(4).text("meta").zeros(12).text("CameraMetadataMotionHandler").zeros(1).str());
    // Flag 1 on the "url " entry says that the media is in this same file, so no address follows.
    const std::string dinf = box("dinf", fullBox("dref", 0, Bytes().be(1, 4).text(fullBox("url ", 1, {})).str()));
    const std::string stsd = fullBox("stsd", 0, Bytes().be(1, 4).text(box("camm", Bytes().zeros(6).be(1, 2).str())).str());
    const std::string stts = fullBox("stts", 0, Bytes().be(1, 4).be(count, 4).be(1000, 4).str());
    // From the first chunk on, one sample to a chunk, so the chunk offsets below are the sample
    // offsets.
    const std::string stsc = fullBox("stsc", 0, Bytes().be(1, 4).be(1, 4).be(1, 4).be(1, 4).str());
    Bytes sizes;
    // A common size of zero means that a size is listed for each sample; in camm5 a second without
    // a fix is shorter.
    sizes.zeros(4).be(count, 4);
    Bytes chunks;
    chunks.be(count, 4);
    for (uint32_t i = 0; i < count; ++i) {
        sizes.be(samples[i].size(), 4);
        chunks.be(static_cast<uint64_t>(offsets[i]), co64 ? 8 : 4);
    }
    // The box name must agree with the offset width chosen above, 64 bits for co64 and 32 for
    // stco.
    const std::string stbl = box("stbl", stsd + stts + stsc + fullBox("stsz", 0, sizes.str()) + fullBox(co64 ? "co64" : "stco", 0, chunks.str()));
    const std::string minf = box("minf", fullBox("nmhd", 0, {}) + dinf + stbl);
    // Flags 3 mark the track as enabled and as part of the movie.
    return box("trak", fullBox("tkhd", 3, tkhd.str()) + box("mdia", mdhd + hdlr + minf));
}

// Starts the program without a shell, so spaces and quotes in a file name reach it unchanged. The
// name is looked up in PATH.
bool run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    // The pointers lead into args, which outlives the call, and the list must end with a null
    // pointer.
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // An end by a signal counts as failure, like a non-zero exit code.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A file that could not be opened leaves the stream failed and the write does nothing, so the
    // one test below covers both.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The test pattern, encoded by the `ffmpeg` program with the movie's creation time set.
std::optional<std::string> encodeVideo(const Options& o, const std::filesystem::path& scratch)
{
    const GprmcFix& s = o.start;
    char created[32];
    std::snprintf(created, sizeof created, "%04d-%02d-%02dT%02d:%02d:%02dZ", s.year, s.month, s.day, s.hour, s.minute, s.second);
    const std::string source = "testsrc=size=" + std::to_string(o.width) + "x" + std::to_string(o.height) + ":rate=10:duration="
        + std::to_string(o.seconds);
    // No option asks for the index at the front, so ffmpeg writes moov after the media, as
    // withTelemetry requires.
    if (!run({ "ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset", "ultrafast",
               "-pix_fmt", "yuv420p", "-metadata", std::string("creation_time=") + created, "-f", "mp4", scratch.string() }))
        return std::nullopt;
    std::optional<std::string> video = readFile(scratch);
    std::filesystem::remove(scratch);
    return video;
}

// The movie with the family's boxes: its data after the media, and its index boxes in `moov`.
std::optional<std::string> withTelemetry(const Options& o, const std::string& video, const std::vector<DriveSecond>& drive)
{
    const MemoryByteSource bytes(video);
    const Mp4BoxList top = mp4Boxes(bytes, 0, bytes.length());
    const std::optional<Mp4Box> moov = top.find("moov");
    // New data goes in where moov starts. With moov last, the media before it does not move and
    // the picture's chunk offsets stay right.
    if (!moov || moov->end != bytes.length())
        return std::nullopt;
    std::string file = video.substr(0, static_cast<size_t>(moov->start));
    std::string moovChildren = video.substr(static_cast<size_t>(moov->payload), static_cast<size_t>(moov->payloadSize()));
    if (o.family.rfind("freegps", 0) == 0) {
        Bytes list;
        list.be(0x101, 4).be(drive.size(), 4);
        for (const DriveSecond& second : drive) {
            // The offset is the file's size before the block is appended, so the two lines must
            // keep this order. If moov started at 20000, the blocks would lie at 20000, 52768 and
            // so on.
            list.be(file.size(), 4).be(kBlockSize, 4);
            file += freeGpsBlock(o.family, second.fix);
        }
        // Right after the movie header, before any track's or user data's handler.
        const MemoryByteSource moovBytes(moovChildren);
        const std::optional<Mp4Box> mvhd = mp4Boxes(moovBytes, 0, moovBytes.length()).find("mvhd");
        moovChildren.insert(mvhd ? static_cast<size_t>(mvhd->end) : 0, box("gps ", list.str()));
    } else if (o.family == "nmea-box") {
        file += nmeaFreeBox(drive);
    } else if (o.family.rfind("camm", 0) == 0) {
        std::vector<std::string> samples;
        std::vector<int64_t> offsets;
        std::string data;
        // The samples begin after the eight header bytes of the mdat box, which is added once all
        // of them are known.
        const size_t dataStart = file.size() + 8;
        for (size_t s = 0; s < drive.size(); ++s) {
            samples.push_back(cammSample(o.family, drive[s], static_cast<int>(s)));
            offsets.push_back(static_cast<int64_t>(dataStart + data.size()));
            data += samples.back();
        }
        file += box("mdat", data);
        const auto created = static_cast<uint32_t>(unixTime(o.start) + kSecondsFrom1904To1970);
        moovChildren += cammTrack(offsets, samples, o.co64, created);
    }
    // Builds moov anew so that its size takes in the added children. The sidecar families add none
    // and get the same boxes back.
    return file + box("moov", moovChildren);
}

// The header of a `free` box of `size` bytes with a 64-bit size; the file is then extended
// to its end without writing the zeros.
std::string padding(int64_t size)
{
    // A 32-bit size of 1 says that the true size follows the type in 64 bits, which makes this
    // header 16 bytes long.
    return Bytes().be(1, 4).text("free").be(static_cast<uint64_t>(size), 8).str();
}

bool writeRecording(const Options& o)
{
    const std::filesystem::path output(o.output);
    const std::optional<std::string> video = encodeVideo(o, output.string() + ".video.mp4");
    if (!video) {
        std::fprintf(stderr, "make-mp4-recording: ffmpeg could not make the picture\n");
        return false;
    }
    const std::vector<DriveSecond> drive = simulateDrive(o);
    const std::optional<std::string> movie = withTelemetry(o, *video, drive);
    if (!movie) {
        std::fprintf(stderr, "make-mp4-recording: ffmpeg's movie does not end with its moov box\n");
        return false;
    }
    // Pads only if more than the 16 header bytes are to be added. A movie of 50000 bytes padded to
    // 1000000 gets a box of 950000, its header included; a smaller target leaves the movie as it
    // is.
    bool written = writeFile(output, o.padTo > static_cast<int64_t>(movie->size()) + 16 ? *movie + padding(o.padTo - static_cast<int64_t>(movie->size())) : *movie);
    std::error_code error;
    if (written && o.padTo > static_cast<int64_t>(movie->size()) + 16)
        std::filesystem::resize_file(output, static_cast<uintmax_t>(o.padTo), error);
    written = written && !error;
    // The sidecar takes the movie's name with another extension, so drive.mp4 gets drive.nmea. It
    // is skipped if the movie itself could not be written.
    if (o.family == "nmea-sidecar")
        written = written && writeFile(std::filesystem::path(output).replace_extension(".nmea"), nmeaLog(drive, false));
    else if (o.family == "gpx-sidecar")
        written = written && writeFile(std::filesystem::path(output).replace_extension(".gpx"), gpxDocument(drive));
    if (!written)
        std::fprintf(stderr, "make-mp4-recording: cannot write %s\n", o.output.c_str());
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        usage();
        return 2;
    }
    // Exit code 1 stands for a recording that could not be made, and 2 above for wrong arguments.
    return writeRecording(*options) ? 0 : 1;
}
