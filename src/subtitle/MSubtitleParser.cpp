/*
 * Takes a subtitle file from bytes to tracks: read, decode, strip the byte-order mark, then pass
 * the text to the virtual parseString. A derived parser replaces either parseString or the whole
 * of parseWithOptions, and can build its answer with makeTrack and finishedTracks. A failed read
 * and a thrown standard exception both come back as an empty optional with the error filled in.
 */
#include "subtitle/MSubtitleParser.h"

#include "subtitle/SubtitleError.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

MSubtitleParser::MSubtitleParser(std::filesystem::path url) : _url(std::move(url)) {}

std::string_view withoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // substr shortens the range for a text of fewer than three bytes, so the comparison simply
    // fails there.
    if (text.substr(0, bom.size()) == bom)
        text.remove_prefix(bom.size());
    return text;
}

std::optional<std::string> readSubtitleFile(const std::filesystem::path& path, Error& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // Copied first, because the calls that build the message may change errno.
        const int code = errno;
        error = {"POSIX", code, path.filename().string() + ": " + std::strerror(code)};
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) {
        error = {"POSIX", EIO, path.filename().string() + ": " + std::strerror(EIO)};
        return std::nullopt;
    }
    return std::move(bytes).str();
}

std::optional<SubtitleTextDecoder::Result> MSubtitleParser::stringWithEncoding(int encoding, Error& error)
{
    const std::optional<std::string> bytes = readSubtitleFile(_url, error);
    if (!bytes)
        return std::nullopt;
    SubtitleTextDecoder::Result result = SubtitleTextDecoder::decode(*bytes, encoding);
    _textWasCleaned = result.method == SubtitleTextDecoder::Method::Cleaned;
    return result;
}

std::optional<SubtitleTracks> MSubtitleParser::parseWithOptions(const SubtitleParseOptions& options, Error& error)
{
    try {
        const std::optional<SubtitleTextDecoder::Result> text = stringWithEncoding(options.stringEncoding, error);
        if (!text)
            return std::nullopt;
        // The view points into text, which ends with this block, so tracks must hold copies of
        // what they keep.
        return parseString(withoutByteOrderMark(text->text), options, error);
    } catch (const std::exception& e) {
        error = subtitleError(SubtitleErrorCode::ParsingFailed, e.what());
        return std::nullopt;
    }
}

std::optional<SubtitleTracks> MSubtitleParser::parseString(std::string_view, const SubtitleParseOptions&, Error&)
{
    return std::nullopt;
}

std::shared_ptr<MSubtitle> MSubtitleParser::makeTrack(const std::string& type, const SubtitleParseOptions& options) const
{
    auto track = std::make_shared<MSubtitle>(_url, options.names);
    track->setType(type);
    track->setTrackName(options.names.externalSubtitle);
    return track;
}

SubtitleTracks MSubtitleParser::finishedTracks(SubtitleTracks tracks)
{
    SubtitleTracks kept;
    for (auto& track : tracks) {
        // When every track is empty the result is an empty list, which still counts as a
        // successful parse.
        if (track->isEmpty())
            continue;
        track->checkEndTimes();
        kept.push_back(std::move(track));
    }
    return kept;
}
