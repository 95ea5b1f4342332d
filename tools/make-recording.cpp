// Makes a sample recording in the dash camera's layout: two H.264 cameras, PCM audio with a
// beep each second, one GPRMC sentence per second of a drive along a curving road, and
// G-sensor samples with an event spike. Options make the damaged and unusual files that
// cameras produce (no index, empty index, odd chunk, `02st` chunks, cut short, ...).

#include "dashcam/CameraAviWriter.h"
#include "dashcam/GprmcSentence.h"
#include "route/DriveRoute.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Turns the command line into a finished AVI: parseOptions fills Options, writeRecording produces
// the file, and verify can read it back. A recorded second begins with its GPS and G-sensor
// chunks, followed by 30 pairs of front and rear frames with audio chunks between them. A frame is
// drawn into a Picture, copied into one shared AVFrame and encoded, and its packets go straight to
// the CameraAviWriter. One noise state runs through pictures and sound. The encoders must be
// flushed before the writer finishes, and the file is cut only after that.
constexpr int kFps = 30;
constexpr int kAudioRate = 16000;
// Has to divide kFps: 30 / 3 gives 10 chunks a second of 16000 * 3 / 30 = 1600 samples. If the
// sample count did not come out whole, each chunk would lose a fraction and the sound would drift
// against the picture.
constexpr int kAudioChunkFrames = 3; // one audio chunk per 0.1 s
constexpr double kFullHdPixels = 1920.0 * 1080.0;
constexpr double kFullHdBitrate = 12e6;

// Derives from DriveRoute so that the parsed options can be handed to simulateDrive as they are;
// start time, position, fix gaps and event second are members of the base.
struct Options : DriveRoute {
    std::string output;
    int width = 320;
    int height = 180;
    int64_t bitrate = 0; // 0: 12 Mbit/s scaled to the picture size
    std::string preset = "fast";
    // Keeps an explicit --start from being replaced by a time in the output name. That choice is
    // made after the option loop, because -o may come before or after --start.
    bool startGiven = false;
    CameraAviWriter::IndexMode index = CameraAviWriter::IndexMode::Normal;
    // -1 equals no second of the recording, so no odd chunk is written unless one is asked for.
    int oddChunkSecond = -1;
    bool oddChunkPadded = false;
    bool chunks02st = false;
    bool index02st = false;
    int64_t truncateBytes = 0;
    bool verify = false;
};

void usage()
{
    std::fprintf(stderr,
                 "usage: make-recording -o OUT.avi [options]\n"
                 "  --size WxH            picture size of both cameras (320x180)\n"
                 "  --seconds N           length (10)\n"
                 "  --bitrate BITS        per camera (12 Mbit/s at 1920x1080, scaled by area)\n"
                 "  --preset NAME         x264 preset (fast)\n"
                 "  --start YYYYMMDD_HHMMSS  time of the first second (from the file name when it has one)\n"
                 "  --position LAT,LON    where the drive starts (37.5555,126.9714)\n"
                 "  --south, --west       drive in the southern / western hemisphere\n"
                 "  --no-fix LIST         seconds without a GPS fix, e.g. 0,1,7 ('' for none; 0,1)\n"
                 "  --event SECOND        second of the G-sensor spike (the middle)\n"
                 "  --gsensor-rate N      G-sensor samples per second (1)\n"
                 "  --index MODE          normal | none | zeros | filled\n"
                 "  --odd-chunk SECOND    an odd-sized chunk without pad byte at that second\n"
                 "  --odd-chunk-padded SECOND  the same with the pad byte of RIFF after it\n"
                 "  --02st                a `02st` chunk each second, not indexed\n"
                 "  --02st-indexed        the same, listed in the index\n"
                 "  --truncate BYTES      cut that many bytes off the end (a power loss)\n"
                 "  --verify              demux the result with FFmpeg and print the packet counts\n");
}

// Reads a number with an optional k or M suffix: "12k" gives 12000 and "1.5M" gives 1500000. The
// fraction is dropped only after scaling. Signs are accepted, so range checks are left to the
// caller.
std::optional<int64_t> parseNumber(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod leaves end at the start when it finds no number, which also covers empty text.
    if (end == text.c_str())
        return std::nullopt;
    double scale = 1;
    if (*end == 'k' || *end == 'K')
        scale = 1e3;
    else if (*end == 'M' || *end == 'm')
        scale = 1e6;
    else if (*end != '\0')
        return std::nullopt;
    // The suffix has to be the last character, so "5kb" is refused.
    if (*end != '\0' && end[1] != '\0')
        return std::nullopt;
    return static_cast<int64_t>(value * scale);
}

// Gives nullopt for an unknown option, a missing value or one out of range, and main then prints
// the usage. Defaults that depend on other options are filled in after the loop, so the order of
// the options does not matter to them.
std::optional<Options> parseOptions(int argc, char** argv)
{
    Options o;
    const std::map<std::string, CameraAviWriter::IndexMode> indexModes = {
        { "normal", CameraAviWriter::IndexMode::Normal },
        { "none", CameraAviWriter::IndexMode::None },
        { "zeros", CameraAviWriter::IndexMode::Zeros },
        { "filled", CameraAviWriter::IndexMode::Filled },
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop's own i, so the value is not taken for an option in the next round.
        // The next argument is used even if it starts with a dash.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string(argv[++i]);
        };
        const auto number = [&]() -> std::optional<int64_t> {
            const auto text = value();
            return text ? parseNumber(*text) : std::nullopt;
        };
        if (arg == "-o") {
            const auto v = value();
            if (!v)
                return std::nullopt;
            o.output = *v;
        } else if (arg == "--size") {
            const auto v = value();
            // Both sides must be even because the U and V planes have half the width and half the
            // height. The minimum of 16 also keeps the horizon in renderFrame above row 0, which
            // matters because it is used as a divisor.
            if (!v || std::sscanf(v->c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16
                || o.width > 4096 || o.height > 4096 || o.width % 2 || o.height % 2)
                return std::nullopt;
        } else if (arg == "--seconds") {
            const auto v = number();
            if (!v || *v < 1 || *v > 3600)
                return std::nullopt;
            o.seconds = static_cast<int>(*v);
        } else if (arg == "--bitrate") {
            const auto v = number();
            if (!v || *v < 10000)
                return std::nullopt;
            o.bitrate = *v;
        } else if (arg == "--preset") {
            const auto v = value();
            if (!v)
                return std::nullopt;
            o.preset = *v;
        } else if (arg == "--start") {
            const auto v = value();
            if (!v || !parseStart(*v, o.start))
                return std::nullopt;
            o.startGiven = true;
        } else if (arg == "--position") {
            const auto v = value();
            if (!v || std::sscanf(v->c_str(), "%lf,%lf", &o.latitude, &o.longitude) != 2 || std::fabs(o.latitude) > 80
                || std::fabs(o.longitude) > 179)
                return std::nullopt;
        } else if (arg == "--south") {
            o.south = true;
        } else if (arg == "--west") {
            o.west = true;
        } else if (arg == "--no-fix") {
            const auto v = value();
            if (!v)
                return std::nullopt;
            // The given list replaces the default one instead of adding to it, so '' leaves the
            // set empty.
            o.noFixSeconds.clear();
            for (size_t pos = 0; pos < v->size();) {
                // Without a further comma, find gives npos and min turns it into the end of the
                // text. For "0,17" the pieces are 0..1 and 2..4, then pos becomes 5 and the loop
                // ends. An empty piece, as in "0,,1", fails in parseNumber.
                const size_t comma = std::min(v->find(',', pos), v->size());
                const auto second = parseNumber(v->substr(pos, comma - pos));
                if (!second)
                    return std::nullopt;
                o.noFixSeconds.insert(static_cast<int>(*second));
                pos = comma + 1;
            }
        } else if (arg == "--event") {
            const auto v = number();
            if (!v)
                return std::nullopt;
            o.eventSecond = static_cast<int>(*v);
        } else if (arg == "--gsensor-rate") {
            const auto v = number();
            if (!v || *v < 1 || *v > 100)
                return std::nullopt;
            o.gSensorRate = static_cast<int>(*v);
        } else if (arg == "--index") {
            const auto v = value();
            if (!v || !indexModes.count(*v))
                return std::nullopt;
            o.index = indexModes.at(*v);
        } else if (arg == "--odd-chunk" || arg == "--odd-chunk-padded") {
            const auto v = number();
            if (!v)
                return std::nullopt;
            // Both options write the same two fields, so the last one given decides the second and
            // the padding.
            o.oddChunkSecond = static_cast<int>(*v);
            o.oddChunkPadded = arg == "--odd-chunk-padded";
        } else if (arg == "--02st") {
            o.chunks02st = true;
        } else if (arg == "--02st-indexed") {
            o.chunks02st = true;
            o.index02st = true;
        } else if (arg == "--truncate") {
            const auto v = number();
            if (!v || *v < 0)
                return std::nullopt;
            o.truncateBytes = *v;
        } else if (arg == "--verify") {
            o.verify = true;
        } else {
            std::fprintf(stderr, "make-recording: unknown option %s\n", arg.c_str());
            return std::nullopt;
        }
    }
    if (o.output.empty())
        return std::nullopt;
    // An explicit --start wins, then a time that parseStart accepts in the file name, then the
    // fixed one. Only the file name is passed, so digits in a folder name have no influence.
    if (!o.startGiven && !parseStart(std::filesystem::path(o.output).filename().string(), o.start))
        parseStart("20261215_081502", o.start);
    // Scales by area with a floor of 200000: 320x180 gives 12e6 * 57600 / 2073600 = 333333 bit/s,
    // while 160x90 would give 83333 and is raised to the floor.
    if (o.bitrate == 0)
        o.bitrate = std::max<int64_t>(200000, static_cast<int64_t>(kFullHdBitrate * o.width * o.height / kFullHdPixels));
    // A negative second, including one given with --event, selects the middle: 10 seconds put the
    // event at second 5.
    if (o.eventSecond < 0)
        o.eventSecond = o.seconds / 2;
    return o;
}

// A 5 × 7 bitmap font for the camera captions.
const std::map<char, std::array<const char*, 7>>& glyphs()
{
    // Holds just the characters that the captions in renderFrame use. drawText looks them up with
    // at(), which throws for others, so new caption text needs its glyphs added here, each with
    // rows of five characters.
    static const std::map<char, std::array<const char*, 7>> font = {
        { '0', { " ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### " } },
        { '1', { "  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### " } },
        { '2', { " ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####" } },
        { '3', { "#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### " } },
        { '4', { "   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # " } },
        { '5', { "#####", "#    ", "#### ", "    #", "    #", "#   #", " ### " } },
        { '6', { "  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### " } },
        { '7', { "#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   " } },
        { '8', { " ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### " } },
        { '9', { " ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  " } },
        { 'A', { " ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #" } },
        { 'E', { "#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####" } },
        { 'F', { "#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    " } },
        { 'N', { "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #" } },
        { 'O', { " ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### " } },
        { 'R', { "#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #" } },
        { 'T', { "#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  " } },
        { ' ', { "     ", "     ", "     ", "     ", "     ", "     ", "     " } },
    };
    return font;
}

// A YUV 4:2:0 picture with tightly packed rows: y holds width * height bytes, u and v a quarter of
// that each. Rows have no padding, unlike those of an AVFrame.
struct Picture {
    int width;
    int height;
    std::vector<uint8_t> y, u, v;
};

// Draws into the luma plane only, so the text keeps the colour of the scene beneath. Glyph pixels
// are clipped at the right and bottom edges; x0 and y0 must not be negative.
void drawText(Picture& p, const std::string& text, int x0, int y0, int scale)
{
    // A character takes 6 * scale columns, five for the glyph and one as a gap, and the box adds a
    // margin of one scale on each side. "FRONT 000000" at scale 3 needs 12 * 18 + 6 = 222 columns
    // and 27 rows.
    const int boxW = static_cast<int>(text.size()) * 6 * scale + 2 * scale;
    const int boxH = 9 * scale;
    for (int y = std::max(0, y0 - scale); y < std::min(p.height, y0 - scale + boxH); ++y)
        for (int x = std::max(0, x0 - scale); x < std::min(p.width, x0 - scale + boxW); ++x)
            p.y[y * p.width + x] = 16;
    int x = x0;
    for (const char c : text) {
        const auto& glyph = glyphs().at(c);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if (glyph[row][col] != '#')
                    continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const int px = x + col * scale + dx;
                        const int py = y0 + row * scale + dy;
                        if (px < p.width && py < p.height)
                            p.y[py * p.width + px] = 235;
                    }
            }
        x += 6 * scale;
    }
}

// A road scene seen from the front or the rear camera, with sensor noise and a caption.
void renderFrame(Picture& p, bool front, int frame, double heading, uint32_t& noise)
{
    // The geometry follows the picture size: at 320x180 the horizon is row 81, the road bends by
    // up to 40 columns and a stripe is 15 rows high.
    const int horizon = p.height * 45 / 100;
    const double sway = std::sin(heading * std::numbers::pi / 180) * p.width / 8;
    const int stripe = std::max(4, p.height / 12);
    // The opposite sign makes the lane markings run in opposite directions for the two cameras, by
    // 3 rows per frame at height 180. The sum with y can be negative for the rear; testing the
    // remainder against 0 still works there, since an odd quotient gives -1.
    const int phase = (front ? frame : -frame) * std::max(1, p.height / 60);
    for (int y = 0; y < p.height; ++y) {
        const bool sky = y < horizon;
        // Runs from 0 at the horizon to almost 1 at the bottom. It widens the road from a tenth of
        // the picture to nearly all of it and fades the bend out, so the road always starts in the
        // middle of the bottom edge.
        const double depth = sky ? 0 : static_cast<double>(y - horizon) / (p.height - horizon);
        const double center = p.width / 2.0 + sway * (1 - depth);
        const double halfRoad = p.width * (0.05 + 0.45 * depth);
        uint8_t* row = &p.y[y * p.width];
        for (int x = 0; x < p.width; ++x) {
            int luma;
            if (sky)
                luma = (front ? 170 : 120) + y * 40 / horizon;
            else if (std::fabs(x - center) > halfRoad)
                luma = front ? 70 : 55;
            else if (std::fabs(x - center) < halfRoad * 0.03 + 1 && ((y + phase) / stripe) % 2 == 0)
                luma = 220;
            else
                luma = 100;
            // Steps a linear congruential generator whose state belongs to the caller, so the
            // noise goes on from frame to frame instead of repeating. Unsigned overflow wraps and
            // is part of the method.
            noise = noise * 1664525u + 1013904223u;
            // The top four bits give 0..15, so the brightness changes by -8..7.
            luma += static_cast<int>(noise >> 28) - 8;
            // 16..235 is the luma range of limited-range video.
            row[x] = static_cast<uint8_t>(std::clamp(luma, 16, 235));
        }
    }
    const int cw = p.width / 2;
    for (int y = 0; y < p.height / 2; ++y) {
        // A chroma row covers two luma rows, so y is doubled before it is compared with the
        // horizon.
        const bool sky = y * 2 < horizon;
        for (int x = 0; x < cw; ++x) {
            // Front: blue sky, neutral road. Rear: warm sky, reddish road (the rear glass).
            p.u[y * cw + x] = static_cast<uint8_t>(sky ? (front ? 150 : 110) : (front ? 128 : 120));
            p.v[y * cw + x] = static_cast<uint8_t>(sky ? (front ? 115 : 150) : (front ? 126 : 140));
        }
    }
    const int scale = std::max(1, p.height / 60);
    char caption[32];
    // Six digits are enough: the longest recording, 3600 seconds, ends with frame 107999.
    std::snprintf(caption, sizeof caption, "%s %06d", front ? "FRONT" : "REAR", frame);
    drawText(p, caption, 2 * scale, 2 * scale, scale);
}

struct CodecDeleter {
    // FFmpeg wants the address of the pointer because it sets it to null; here that clears only
    // the local copy, while the unique_ptr drops its own.
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecDeleter>;

// Returns null after printing the reason. It is called once per camera, since each stream needs
// its own encoder state. AV_CODEC_FLAG_GLOBAL_HEADER stays unset, so SPS and PPS remain in the
// stream; in extradata they would be lost, as only packets reach the writer.
CodecContext openEncoder(const Options& o)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        std::fprintf(stderr, "make-recording: FFmpeg has no libx264 encoder\n");
        return nullptr;
    }
    CodecContext c(avcodec_alloc_context3(codec));
    c->width = o.width;
    c->height = o.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, which is why writeRecording can use the frame index as pts.
    c->time_base = { 1, kFps };
    c->framerate = { kFps, 1 };
    // Equal upper and lower limits, together with scenecut=0 below, put a key frame at every 30th
    // frame, the first of each recorded second.
    c->gop_size = kFps;
    c->keyint_min = kFps;
    // Without B-frames the packets come out in display order. AVI chunks carry no timestamps, so
    // reordered frames could not be described.
    c->max_b_frames = 0;
    c->bit_rate = o.bitrate;
    // Peaks may reach 1.5 times the average rate, with a buffer that holds one second at the
    // average rate.
    c->rc_max_rate = o.bitrate * 3 / 2;
    c->rc_buffer_size = static_cast<int>(o.bitrate);
    c->thread_count = 2;
    // Private options have to be set before avcodec_open2, which reads them when it creates the
    // encoder.
    av_opt_set(c->priv_data, "preset", o.preset.c_str(), 0);
    // A camera's encoder hands each frame out at once: no look-ahead delay.
    av_opt_set(c->priv_data, "tune", "zerolatency", 0);
    av_opt_set(c->priv_data, "x264-params", "scenecut=0:cabac=1", 0);
    if (avcodec_open2(c.get(), codec, nullptr) < 0) {
        std::fprintf(stderr, "make-recording: cannot open the H.264 encoder\n");
        return nullptr;
    }
    return c;
}

struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

// Feeds one picture (or the end, with null) and writes every packet that comes out.
bool encode(AVCodecContext* c, AVFrame* frame, const char* fourCC, CameraAviWriter& writer)
{
    // A null frame starts the flush, after which this encoder takes no more pictures.
    if (avcodec_send_frame(c, frame) < 0)
        return false;
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    for (;;) {
        const int status = avcodec_receive_packet(c, packet.get());
        // EAGAIN means the encoder wants another picture, EOF that the flush is complete. Draining
        // to this point each time keeps the encoder ready for the next avcodec_send_frame.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
            return true;
        if (status < 0)
            return false;
        writer.addChunk(fourCC, { reinterpret_cast<const char*>(packet->data), static_cast<size_t>(packet->size) },
                        (packet->flags & AV_PKT_FLAG_KEY) != 0);
        av_packet_unref(packet.get());
    }
}

void copyPicture(const Picture& p, AVFrame* frame)
{
    // The encoder may still hold a reference to the buffer of the previous picture. This call then
    // gives the frame a buffer of its own, so the copy does not change a picture in use.
    av_frame_make_writable(frame);
    // Copies row by row because linesize can be larger than the width for alignment.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(frame->data[0] + y * frame->linesize[0], &p.y[y * p.width], p.width);
    for (int y = 0; y < p.height / 2; ++y) {
        std::memcpy(frame->data[1] + y * frame->linesize[1], &p.u[y * p.width / 2], p.width / 2);
        std::memcpy(frame->data[2] + y * frame->linesize[2], &p.v[y * p.width / 2], p.width / 2);
    }
}

// 0.1 s of audio: a 1 kHz beep during the first 0.1 s of every second, quiet hiss otherwise.
std::string audioChunk(int64_t firstSample, int samples, uint32_t& noise)
{
    // Samples are 16-bit and little-endian, so 1600 of them give 3200 bytes.
    std::string data;
    for (int i = 0; i < samples; ++i) {
        const int64_t n = firstSample + i;
        double value = 0;
        // Counting from the start of the recording keeps the beep on the second across chunks:
        // samples 0..1599 of each 16000 sound, exactly 100 periods of 16 samples.
        if (n % kAudioRate < kAudioRate / 10)
            value = 0.3 * std::sin(2 * std::numbers::pi * 1000 * n / kAudioRate);
        noise = noise * 1664525u + 1013904223u;
        // The hiss stays within 0.001 of full scale, about 33 steps. Added to the beep's 0.3 it is
        // far from the 16-bit limit.
        value += (static_cast<double>(noise >> 16) / 65536.0 - 0.5) * 0.002;
        const auto sample = static_cast<int16_t>(std::lround(value * 32767));
        data.push_back(static_cast<char>(sample & 0xFF));
        data.push_back(static_cast<char>((sample >> 8) & 0xFF));
    }
    return data;
}

bool writeRecording(const Options& o)
{
    CameraAviWriter writer(o.output, { o.width, o.height, kFps, kAudioRate });
    if (!writer.ok()) {
        std::fprintf(stderr, "make-recording: %s\n", writer.error().c_str());
        return false;
    }
    CodecContext front = openEncoder(o);
    CodecContext rear = openEncoder(o);
    if (!front || !rear)
        return false;
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = o.width;
    frame->height = o.height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return false;
    Picture picture { o.width, o.height, std::vector<uint8_t>(o.width * o.height),
                      std::vector<uint8_t>(o.width * o.height / 4), std::vector<uint8_t>(o.width * o.height / 4) };
    uint32_t noise = 1;
    // Indexed by second in the loop below, so it has to hold at least o.seconds entries.
    const std::vector<DriveSecond> drive = simulateDrive(o);
    const int samplesPerChunk = kAudioRate * kAudioChunkFrames / kFps;
    for (int s = 0; s < o.seconds; ++s) {
        const DriveSecond& second = drive[s];
        // s * kFps is the number of the first frame of this second, which ties the sentence to the
        // video.
        writer.addChunk("03st", CameraAviWriter::gpsChunkData(s * kFps, makeGprmcSentence(second.fix)));
        for (const auto& g : second.gSensor)
            writer.addChunk("04st", CameraAviWriter::gSensorChunkData(g[0], g[1], g[2]));
        if (o.chunks02st)
            writer.addChunk("02st", std::string(8, '\x01'), true, o.index02st);
        // The three bytes of "odd" end on an odd offset. RIFF starts chunks at even offsets, so
        // without the pad byte a reader has to find the next chunk itself. A second outside the
        // recording adds nothing.
        if (s == o.oddChunkSecond)
            writer.addOddChunk("02st", "odd", o.oddChunkPadded);
        for (int f = 0; f < kFps; ++f) {
            const int index = s * kFps + f;
            for (const bool isFront : { true, false }) {
                renderFrame(picture, isFront, index, second.headingDegrees, noise);
                copyPicture(picture, frame.get());
                // Both cameras use the same pts; each encoder sees only its own frames, so its
                // timestamps still rise by one.
                frame->pts = index;
                if (!encode(isFront ? front.get() : rear.get(), frame.get(), isFront ? "00dc" : "01dc", writer))
                    return false;
            }
            // Follows frames 0, 3, ... 27 of the second. Frame 3 starts at sample 3 * 16000 / 30 =
            // 1600, just where the chunk of frame 0 ended.
            if (f % kAudioChunkFrames == 0)
                writer.addChunk("02wb", audioChunk(static_cast<int64_t>(index) * kAudioRate / kFps, samplesPerChunk, noise));
        }
    }
    // Packets still held by the encoders must reach the writer before finish completes the file.
    if (!encode(front.get(), nullptr, "00dc", writer) || !encode(rear.get(), nullptr, "01dc", writer))
        return false;
    if (!writer.finish(o.index)) {
        std::fprintf(stderr, "make-recording: %s\n", writer.error().c_str());
        return false;
    }
    if (o.truncateBytes > 0) {
        std::error_code error;
        // The error_code overloads report failure without throwing. A cut as large as the file or
        // larger leaves it empty; the comparison keeps the unsigned subtraction from wrapping.
        const auto size = std::filesystem::file_size(o.output, error);
        if (!error)
            std::filesystem::resize_file(o.output, size > static_cast<uintmax_t>(o.truncateBytes) ? size - o.truncateBytes : 0, error);
        if (error) {
            std::fprintf(stderr, "make-recording: cannot cut %s: %s\n", o.output.c_str(), error.message().c_str());
            return false;
        }
    }
    return true;
}

// Demuxes the file with FFmpeg's own reader and prints the packets per stream.
bool verify(const std::string& path)
{
    AVFormatContext* format = nullptr;
    // On failure FFmpeg frees the context itself, so there is nothing to close on this path.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        std::fprintf(stderr, "make-recording: FFmpeg cannot open %s\n", path.c_str());
        return false;
    }
    const bool found = avformat_find_stream_info(format, nullptr) >= 0;
    // Sized after the stream search, which may still add streams.
    std::vector<int64_t> packets(format->nb_streams, 0);
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    // A negative result means the end or a read error alike, so a damaged file is counted as far
    // as it can be read.
    while (found && av_read_frame(format, packet.get()) >= 0) {
        ++packets[packet->stream_index];
        av_packet_unref(packet.get());
    }
    std::printf("{\"format\":\"%s\",\"streams\":[", format->iformat->name);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        std::printf("%s{\"type\":\"%s\",\"codec\":\"%s\",\"width\":%d,\"height\":%d,\"packets\":%lld}", i ? "," : "",
                    av_get_media_type_string(p->codec_type) ? av_get_media_type_string(p->codec_type) : "unknown",
                    avcodec_get_name(p->codec_id), p->width, p->height, static_cast<long long>(packets[i]));
    }
    std::printf("]}\n");
    avformat_close_input(&format);
    // Says only that stream information was found. The counts are printed for the caller to judge
    // and are not compared with what was written.
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        usage();
        return 2;
    }
    // Keeps the encoder's informational messages off stderr.
    av_log_set_level(AV_LOG_ERROR);
    if (!writeRecording(*options))
        return 1;
    // Runs after the cut, so it shows what a reader gets from the shortened file. The exit code is
    // 2 for bad arguments and 1 for a failed step.
    if (options->verify && !verify(options->output))
        return 1;
    return 0;
}
