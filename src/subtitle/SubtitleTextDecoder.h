#pragma once

#include <optional>
#include <string>
#include <string_view>

// Decodes the bytes of a subtitle file into UTF-8 without silently dropping text: a
// byte-order mark decides first, then the asked encoding decodes strictly, then a guess of
// the encoding, and only as a last resort the cleaning pass, which keeps the characters that
// decode on their own and drops the rest.
class SubtitleTextDecoder {
public:
    enum class Method { Signature, Strict, Guessed, Cleaned };
    struct Result {
        std::string text;
        Method method = Method::Strict;
        std::string converterName;  // what decoded it
    };

    // encodingCode is one of SubtitleEncoding's codes; an unknown code decodes as UTF-8.
    static Result decode(std::string_view bytes, int encodingCode);

    // The whole input in the converter, or none at the first byte it cannot convert.
    static std::optional<std::string> decodeStrictly(std::string_view bytes, const std::string& converterName);
    // The encoding the bytes most likely are in, as a converter name; empty when unknown.
    static std::string guessConverterName(std::string_view bytes);
    // Bytes below 0x80 and byte pairs that decode on their own, up to the first zero byte.
    static std::string decodeCleaned(std::string_view bytes, const std::string& converterName);
};
