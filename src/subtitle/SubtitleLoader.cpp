/*
 * Turns a path into a parser kind, runs that parser and sorts the outcome into tracks or an error.
 * subtitleFromURLs loops, retries and collects; it calls subtitleFromURL, which picks the parser
 * for one file through parserForPath and makeParser. An "avi" leaves that route:
 * embeddedSubStation scans the movie for SubStation text, decodes it here and hands the parser a
 * string instead of a file. An optional without a value means failure, while an empty track list
 * is a successful read that found nothing; the retries and the final report depend on that
 * difference.
 */
#include "subtitle/SubtitleLoader.h"

#include "subtitle/MSubtitleParser_MKV.h"
#include "subtitle/MSubtitleParser_SMI.h"
#include "subtitle/MSubtitleParser_SSA.h"
#include "subtitle/MSubtitleParser_SUB.h"
#include "subtitle/MSubtitleParser_TXT.h"
#include "subtitle/SubtitleError.h"
#include "subtitle/SubtitleTextScan.h"

#include <fstream>

namespace Scan = SubtitleTextScan;

namespace {

// "Film.SRT" gives "srt"; a name without an extension gives an empty string, which parserForPath
// sends to None.
std::string lowerExtension(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    // tolower is undefined for negative values other than EOF, so a char above 0x7F has to pass
    // through unsigned char first.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool startsWithBrace(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // Four bytes hold a three-byte UTF-8 mark and the character behind it. A file that cannot be
    // opened reads zero bytes and so counts as not starting with a brace.
    char head[4] = {};
    file.read(head, sizeof head);
    const std::string_view text = withoutByteOrderMark(std::string_view(head, static_cast<size_t>(file.gcount())));
    return !text.empty() && text.front() == '{';
}

bool idxBeside(const std::filesystem::path& path)
{
    std::error_code ec;
    // The spellings matter on a case-sensitive file system. The error code keeps an unreachable
    // file from throwing; it just counts as absent.
    for (const char* ext : {".idx", ".IDX", ".Idx"}) {
        std::filesystem::path idx = path;
        idx.replace_extension(ext);
        if (std::filesystem::is_regular_file(idx, ec))
            return true;
    }
    return false;
}

// The SubStation text inside a movie file: from its first section header to the first zero
// byte after it. The raw bytes are scanned for the headers first, so a movie without any
// costs one read and no decoding.
std::optional<std::string> subStationTextInside(const std::filesystem::path& path, Error& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = {"POSIX", errno, path.filename().string() + ": cannot be read"};
        return std::nullopt;
    }
    constexpr size_t kChunk = 1 << 20;
    // The tail of each window is carried into the next. The longest header has 13 characters, so
    // at most 12 of them can end a chunk, and a header cut by the boundary is still found whole.
    constexpr size_t kOverlap = 16;
    constexpr size_t kMaximumText = 16 << 20;
    const std::string_view headers[] = {"[Script Info]", "[V4 Styles]", "[V4+ Styles]", "[Events]"};
    std::string window;
    uint64_t windowOffset = 0;
    std::optional<uint64_t> firstHeader;
    bool events = false;
    std::string buffer(kChunk, '\0');
    while (!events && file) {
        file.read(buffer.data(), static_cast<std::streamsize>(kChunk));
        const size_t got = static_cast<size_t>(file.gcount());
        if (got == 0)
            break;
        const size_t keep = std::min(window.size(), kOverlap);
        // The file offset of the window's first byte. After a full first chunk it moves from 0 to
        // 1048576 - 16 = 1048560, because 16 old bytes stay in front of the new ones.
        windowOffset += window.size() - keep;
        window = window.substr(window.size() - keep) + buffer.substr(0, got);
        for (std::string_view header : headers) {
            const size_t at = Scan::find(window, header);
            if (at == std::string::npos)
                continue;
            // Headers are searched in list order, not file order, so the smallest offset has to be
            // kept.
            if (!firstHeader || windowOffset + at < *firstHeader)
                firstHeader = windowOffset + at;
            if (header == "[Events]")
                events = true;
        }
    }
    // Without [Events] the result is an empty string, not a failure; embeddedSubStation makes an
    // empty track list of it.
    if (!events || !firstHeader)
        return std::string();
    // A short last read leaves the fail bit set, and seekg would then do nothing.
    file.clear();
    file.seekg(static_cast<std::streamoff>(*firstHeader));
    std::string text(kMaximumText, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    // find gives npos when there is no zero byte, and min then keeps everything read, at most 16
    // MiB.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

} // namespace

SubtitleLoader::SubtitleLoader(Settings settings) : _settings(std::move(settings)) {}

SubtitleLoader::ParserKind SubtitleLoader::parserForPath(const std::filesystem::path& path)
{
    const std::string ext = lowerExtension(path);
    if (ext == "smi" || ext == "sami")
        return ParserKind::SMI;
    if (ext == "srt" || ext == "txt")
        return ParserKind::TXT;
    // "avi" shares the SSA kind here, but subtitleFromURL diverts it before a parser is made.
    if (ext == "ssa" || ext == "ass" || ext == "avi")
        return ParserKind::SSA;
    if (ext == "mkv" || ext == "mks")
        return ParserKind::Matroska;
    // The ".idx" test comes first, so the file itself is opened only when no index lies beside it.
    // With neither an index nor a brace it still goes to VobSub.
    if (ext == "sub")
        return !idxBeside(path) && startsWithBrace(path) ? ParserKind::TXT : ParserKind::VobSub;
    if (ext == "rar")
        return ParserKind::VobSub;
    return ParserKind::None;
}

std::unique_ptr<MSubtitleParser> SubtitleLoader::makeParser(ParserKind kind, const std::filesystem::path& path)
{
    switch (kind) {
    case ParserKind::SMI:
        return std::make_unique<MSubtitleParser_SMI>(path);
    case ParserKind::SSA:
        return std::make_unique<MSubtitleParser_SSA>(path);
    case ParserKind::TXT:
        return std::make_unique<MSubtitleParser_TXT>(path);
    case ParserKind::Matroska:
        return std::make_unique<MSubtitleParser_MKV>(path);
    case ParserKind::VobSub:
        return std::make_unique<MSubtitleParser_SUB>(path);
    case ParserKind::None:
        return nullptr;
    }
    // Reached only by a value outside the enumeration; the switch has no default, so compilers can
    // warn about a kind without a case.
    return nullptr;
}

SubtitleParseOptions SubtitleLoader::optionsFor(int encoding) const
{
    SubtitleParseOptions options;
    // kDefaultEncoding is a request, not an encoding code, and is replaced before a parser or the
    // decoder sees the options.
    options.stringEncoding = encoding == kDefaultEncoding ? _settings.defaultEncoding : encoding;
    options.replaceNewLineWithBR = _settings.replaceNewLineWithBR;
    options.movieFps = _settings.movieFps;
    options.names = _settings.names;
    options.loadingObserver = _settings.loadingObserver;
    return options;
}

std::optional<SubtitleTracks> SubtitleLoader::embeddedSubStation(const std::filesystem::path& moviePath, int encoding,
                                                                 Error& error) const
{
    const std::optional<std::string> bytes = subStationTextInside(moviePath, error);
    if (!bytes)
        return std::nullopt;
    // No SubStation text inside is an ordinary result for a movie, so it gives an empty list and
    // leaves error alone.
    if (bytes->empty())
        return SubtitleTracks{};
    const SubtitleParseOptions options = optionsFor(encoding);
    const SubtitleTextDecoder::Result text = SubtitleTextDecoder::decode(*bytes, options.stringEncoding);
    MSubtitleParser_SSA parser(moviePath);
    auto tracks = parser.parseString(text.text, options, error);
    if (tracks) {
        for (auto& track : *tracks)
            track->setEmbedded(true);
    }
    return tracks;
}

std::optional<SubtitleTracks> SubtitleLoader::subtitleFromURL(const std::filesystem::path& path, int encoding, Error& error,
                                                              bool* textWasCleaned) const
{
    if (path.empty())
        return std::nullopt;
    const ParserKind kind = parserForPath(path);
    // Has to come before makeParser, which would otherwise build an SSA parser that reads the
    // whole movie as its subtitle file.
    if (kind == ParserKind::SSA && lowerExtension(path) == "avi")
        return embeddedSubStation(path, encoding, error);
    std::unique_ptr<MSubtitleParser> parser = makeParser(kind, path);
    if (!parser) {
        error = subtitleError(SubtitleErrorCode::UnsupportedExtension,
                              path.filename().string() + ": subtitles of this kind cannot be read");
        return std::nullopt;
    }
    Error parseError;
    std::optional<SubtitleTracks> tracks = parser->parseWithOptions(optionsFor(encoding), parseError);
    // Written even when parsing failed. The returns above leave the flag untouched, so a caller
    // initialises it, as subtitleFromURLs does.
    if (textWasCleaned)
        *textWasCleaned = parser->textWasCleaned();
    if (tracks)
        return tracks;
    // A read error is reported as it is; anything else is a text in no known format.
    if (parseError.domain == "POSIX")
        error = parseError;
    else
        error = subtitleError(SubtitleErrorCode::ParsingFailed,
                              path.filename().string() + ": " + (parseError.message.empty() ? "not a subtitle format this program reads" : parseError.message));
    return std::nullopt;
}

SubtitleLoader::Report SubtitleLoader::subtitleFromURLs(const std::vector<std::filesystem::path>& paths, int encoding) const
{
    Report report;
    SubtitleTracks collected;
    bool failed = false;
    for (const std::filesystem::path& path : paths) {
        bool cleaned = false;
        Error error;
        std::optional<SubtitleTracks> tracks = subtitleFromURL(path, encoding, error, &cleaned);
        // Only a file that parsed without yielding tracks is retried, and only if the caller left
        // the encoding open. A failure is not retried, and if both retries bring nothing the
        // first, empty result stands and the file does not count as failed.
        if (encoding == kDefaultEncoding && tracks && tracks->empty()) {
            for (int retry : {SubtitleEncoding::kUTF8, SubtitleEncoding::kUTF16}) {
                Error retryError;
                bool retryCleaned = false;
                std::optional<SubtitleTracks> again = subtitleFromURL(path, retry, retryError, &retryCleaned);
                if (again && !again->empty()) {
                    tracks = std::move(again);
                    // The flag has to describe the text that was kept, not the first attempt.
                    cleaned = retryCleaned;
                    break;
                }
            }
        }
        if (!tracks) {
            failed = true;
            report.failedFiles.push_back(path);
            report.lastError = error;
            continue;
        }
        if (!tracks->empty())
            report.textWasCleaned = report.textWasCleaned || cleaned;
        collected.insert(collected.end(), tracks->begin(), tracks->end());
    }
    // With one good file and one failed file, tracks holds the good one's and failedFiles the
    // other. If nothing failed, tracks is set even when it is empty.
    if (collected.empty() && failed)
        return report;
    report.tracks = std::move(collected);
    return report;
}
