/*
 * Runs external tools and reads subtitle streams back through FFmpeg's libraries, giving tests an
 * independent reading to compare with. Both readers go through one packet loop that owns the
 * demuxer and the packet: one copies the payloads, the other decodes them to picture rectangles. A
 * visitor may use the demuxer and packet only during its call, so results are copied out as plain
 * values. A file that cannot be opened gives an empty vector, not an error.
 */
#include "SubtitleFixtureTools.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

bool runFixtureTool(const std::vector<std::string>& arguments)
{
    // Everything the child needs is made before the fork: between fork and exec a child of a
    // threaded process may only make async-signal-safe calls (an allocator lock held by another
    // thread at the fork is never released in the child).
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, which outlive the exec; execvp takes char* but
    // does not write to them.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execvp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // O_CLOEXEC closes this descriptor at the exec, while the copy that dup2 makes on standard
    // output stays open. Standard error is not redirected, so a tool's complaints remain visible.
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet < 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        if (dup2(quiet, STDOUT_FILENO) < 0)
            _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(quiet);
    int status = 0;
    // A failed fork, a tool killed by a signal and the child's own 127 all give false. Status 1
    // still passes because mkvmerge uses it for warnings.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) < 2;
}

namespace {

// Every packet of the file, with the open demuxer; nothing when it cannot be opened.
template <typename Visit>
void forEachPacket(const std::filesystem::path& path, Visit visit)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return;
    avformat_find_stream_info(format, nullptr);
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        visit(*format, *packet);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
}

} // namespace

std::vector<ReferencePacket> referencePackets(const std::filesystem::path& path)
{
    std::vector<ReferencePacket> packets;
    forEachPacket(path, [&](const AVFormatContext& format, const AVPacket& packet) {
        const AVStream* stream = format.streams[packet.stream_index];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
            return;
        const double base = av_q2d(stream->time_base);
        // Times are counted in the stream's time base: at 1/1000, a pts of 1500 with a duration of
        // 500 becomes 1.5 to 2.0 seconds.
        packets.push_back({packet.stream_index, double(packet.pts) * base, double(packet.pts + packet.duration) * base,
                           std::string(reinterpret_cast<const char*>(packet.data), size_t(packet.size))});
    });
    return packets;
}

std::vector<ReferencePicture> referencePictures(const std::filesystem::path& path)
{
    std::vector<ReferencePicture> pictures;
    std::vector<AVCodecContext*> decoders;
    forEachPacket(path, [&](const AVFormatContext& format, AVPacket& packet) {
        // Decoders are opened at the first packet because the stream list is known only inside the
        // visit. Streams that are not subtitles keep a null entry, and their packets are skipped
        // below.
        if (decoders.empty()) {
            decoders.assign(format.nb_streams, nullptr);
            for (unsigned i = 0; i < format.nb_streams; ++i) {
                const AVCodec* codec = avcodec_find_decoder(format.streams[i]->codecpar->codec_id);
                if (!codec || codec->type != AVMEDIA_TYPE_SUBTITLE)
                    continue;
                decoders[i] = avcodec_alloc_context3(codec);
                avcodec_parameters_to_context(decoders[i], format.streams[i]->codecpar);
                avcodec_open2(decoders[i], codec, nullptr);
            }
        }
        AVCodecContext* decoder = size_t(packet.stream_index) < decoders.size() ? decoders[size_t(packet.stream_index)] : nullptr;
        AVSubtitle subtitle{};
        int got = 0;
        if (!decoder || avcodec_decode_subtitle2(decoder, &subtitle, &got, &packet) < 0 || !got)
            return;
        const double begin = double(packet.pts) * av_q2d(format.streams[packet.stream_index]->time_base);
        for (unsigned r = 0; r < subtitle.num_rects; ++r) {
            const AVSubtitleRect& rect = *subtitle.rects[r];
            // Display times are milliseconds after the packet's own time: a packet at 2.0 s with 0
            // and 1500 gives 2.0 to 3.5.
            pictures.push_back({packet.stream_index, begin + subtitle.start_display_time / 1000.0,
                                begin + subtitle.end_display_time / 1000.0, rect.x, rect.y, rect.w, rect.h});
        }
        avsubtitle_free(&subtitle);
    });
    for (AVCodecContext* decoder : decoders)
        avcodec_free_context(&decoder);
    return pictures;
}
