#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The streams of a media file in container order, as the channel split checks its input and
// its outputs: the kind of each stream and its number of packets (pictures, for video).
struct MediaStreams {
    enum class Kind { Video, Audio, Other };
    struct Stream {
        Kind kind = Kind::Other;
        int64_t packets = 0;
    };

    // An index counts chunks as the file lists them, which is quick; reading counts the
    // packets a demuxer delivers. A file without an index entry for every stream (a recording
    // cut short, an output the tool did not finish) is read either way.
    enum class Counting { FromIndex, ByReading };

    std::vector<Stream> streams;
    int64_t durationUs = 0; // 0 when unknown

    static std::optional<MediaStreams> probe(const QString& path, QString* error, Counting counting = Counting::FromIndex);

    int count(Kind kind) const;
    // Front video, rear video and audio as streams 0, 1 and 2, where the split takes them.
    bool isTwoCameraRecording() const;
    // One video stream with the pictures of the input's video stream `video`, and one audio
    // stream. (Audio packets are no measure: a demuxer may cut an audio chunk in two.)
    bool isCameraCopyOf(const MediaStreams& input, int video) const;
};
