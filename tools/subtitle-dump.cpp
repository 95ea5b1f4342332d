// Prints the subtitle tracks of a file as JSON: loaded as the player loads it, or with one
// named parser. For support and for comparing with other tools.
//   subtitle-dump FILE [--parser smi|ssa|txt|mkv|sub] [--encoding NAME] [--fps N] [--br]
// Tracks that load in the background (Matroska, VobSub) are printed once they have loaded.

#include "subtitle/MSubtitleParser_SMI.h"
#include "subtitle/MSubtitleParser_SSA.h"
#include "subtitle/MSubtitleParser_TXT.h"
#include "subtitle/SubtitleBitmap.h"
#include "subtitle/SubtitleEncoding.h"
#include "subtitle/SubtitleError.h"
#include "subtitle/SubtitleLoader.h"
#include "subtitle/SubtitleLoadingRegistry.h"
#include "subtitle/SubtitleTextScan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Hands back the exit code, so main can print the help and leave in one statement.
int usage()
{
    std::fprintf(stderr, "usage: subtitle-dump FILE [--parser smi|ssa|txt|mkv|sub] [--encoding NAME] [--fps N] [--br]\n");
    return 64;
}

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 would be negative and pass the test for
        // control characters below; the unsigned copy prevents that.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A picture subtitle shows its size and place in the frame in place of text.
std::string itemContent(const MSubtitleItem& item)
{
    // The cast gives null both for an item without an image and for an image of another class, and
    // either one is printed as text. The result is a bare key and value, which printTracks places
    // inside the item's braces.
    const auto* bitmap = dynamic_cast<const SubtitleBitmap*>(item.image().get());
    if (!bitmap)
        return "\"text\": " + jsonString(item.string().text);
    // The fixed text takes 46 characters and four 32-bit numbers at most 11 each, so 90 characters
    // and the terminator fit.
    char image[128];
    std::snprintf(image, sizeof image, "\"image\": {\"width\": %d, \"height\": %d, \"x\": %d, \"y\": %d}", bitmap->width(),
                  bitmap->height(), bitmap->x(), bitmap->y());
    return image;
}

// Null means that no track list came back, which differs from an empty list: that prints an empty
// array. Separators go in front of each element but the first, so no trailing comma can appear.
void printTracks(const std::optional<SubtitleTracks>& tracks)
{
    if (!tracks) {
        std::printf("{\"tracks\": null}\n");
        return;
    }
    std::printf("{\"tracks\": [");
    for (size_t t = 0; t < tracks->size(); ++t) {
        const MSubtitle& track = *(*tracks)[t];
        std::printf("%s\n  {\"type\": %s, \"name\": %s, \"language\": %s, \"trackName\": %s, \"items\": [", t ? "," : "",
                    jsonString(track.type()).c_str(), jsonString(track.name()).c_str(),
                    jsonString(track.language()).c_str(), jsonString(track.trackName()).c_str());
        const auto items = track.items();
        for (size_t i = 0; i < items.size(); ++i) {
            std::printf("%s\n    {\"begin\": %.3f, \"end\": %.3f, %s}", i ? "," : "", items[i]->beginTime(), items[i]->endTime(),
                        itemContent(*items[i]).c_str());
        }
        std::printf("]}");
    }
    std::printf("\n]}\n");
}

// Accepts a number or a converter name from the encoding menu. Base 0 lets strtol read 1200, 0x4B0
// and octal 02260 as the same code.
std::optional<int> encodingCode(const char* name)
{
    char* end = nullptr;
    const long number = std::strtol(name, &end, 0);
    // The whole argument must be a number: an empty one leaves end at name, and one with trailing
    // letters stops early, so both go on to the name search.
    if (end != name && *end == '\0')
        return static_cast<int>(number);
    // Entries without a converter name are skipped, and the first match wins regardless of case.
    for (const SubtitleEncoding::Entry& entry : SubtitleEncoding::menuEntries())
        if (entry.converterName && SubtitleTextScan::equalsIgnoringCase(entry.converterName, name))
            return entry.code;
    return std::nullopt;
}

} // namespace

// Exits with 64 for bad arguments, 1 when loading fails with an error other than an unknown
// format, and 0 otherwise, even if the output is null.
int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::filesystem::path path = argv[1];
    std::string parserName;
    int encoding = SubtitleLoader::kDefaultEncoding;
    SubtitleLoader::Settings settings;
    for (int i = 2; i < argc; ++i) {
        // An option that needs a value but comes last matches no branch and ends in the usage
        // message.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--parser") == 0 && hasValue) {
            parserName = argv[++i];
        } else if (std::strcmp(argv[i], "--encoding") == 0 && hasValue) {
            const std::optional<int> code = encodingCode(argv[++i]);
            if (!code) {
                std::fprintf(stderr, "subtitle-dump: unknown encoding %s\n", argv[i]);
                return 64;
            }
            encoding = *code;
        } else if (std::strcmp(argv[i], "--fps") == 0 && hasValue) {
            settings.movieFps = std::strtof(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--br") == 0) {
            settings.replaceNewLineWithBR = true;
        } else {
            return usage();
        }
    }
    // Created after the loop so that --fps and --br take effect wherever they stand on the command
    // line.
    const SubtitleLoader loader(settings);
    Error error;
    std::optional<SubtitleTracks> tracks;
    if (parserName.empty()) {
        tracks = loader.subtitleFromURL(path, encoding, error);
    } else {
        // An unlisted name becomes None, and a null parser leads to the usage message.
        const SubtitleLoader::ParserKind kind = parserName == "smi"   ? SubtitleLoader::ParserKind::SMI
                                                : parserName == "ssa" ? SubtitleLoader::ParserKind::SSA
                                                : parserName == "txt" ? SubtitleLoader::ParserKind::TXT
                                                : parserName == "mkv" ? SubtitleLoader::ParserKind::Matroska
                                                : parserName == "sub" ? SubtitleLoader::ParserKind::VobSub
                                                                      : SubtitleLoader::ParserKind::None;
        const auto parser = SubtitleLoader::makeParser(kind, path);
        if (!parser)
            return usage();
        tracks = parser->parseWithOptions(loader.optionsFor(encoding), error);
    }
    // A text in no known format prints null; a file that cannot be read is an error.
    const bool unknownFormat = error.domain == kSubtitleErrorDomain && error.code == int(SubtitleErrorCode::ParsingFailed);
    // Tracks that arrive together with an error are still printed, and a missing list without an
    // error prints null.
    if (!tracks && error.isSet() && !unknownFormat) {
        std::fprintf(stderr, "subtitle-dump: %s\n", error.message.c_str());
        return 1;
    }
    // Has to come before both the printing and the wasCut check, which would otherwise look at
    // tracks still being filled.
    SubtitleLoadingRegistry::shared().waitAll();
    printTracks(tracks);
    // The warnings go to stderr, which keeps stdout pure JSON. A null list is replaced by an empty
    // one, so the loop then does nothing.
    for (const auto& track : tracks.value_or(SubtitleTracks{}))
        if (track->wasCut())
            std::fprintf(stderr, "subtitle-dump: %s is larger than a subtitle track can be: only its first part was read\n",
                         track->UIName().c_str());
    return 0;
}
