/*
 * Turns subtitle bytes into UTF-8 by trying ever looser readings: a Unicode signature, the
 * requested encoding, a guessed one, and at last the requested one with undecodable bytes dropped.
 * The first strict success wins, and the Result names the method and converter used. There is no
 * failure result; the last resort may return an empty text.
 */
#include "subtitle/SubtitleTextDecoder.h"

#include "subtitle/SubtitleEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <uchardet.h>

#include <memory>

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Names the guesser gives for which a superset table reads more files.
std::string supersetOf(const std::string& guessed)
{
    if (guessed == "EUC-KR" || guessed == "UHC")
        return "windows-949";
    if (guessed == "GB2312")
        return "GB18030";
    return guessed;
}

} // namespace

std::optional<std::string> SubtitleTextDecoder::decodeStrictly(std::string_view bytes, const std::string& converterName)
{
    if (converterName.empty())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(converterName.c_str(), &status));
    if (U_FAILURE(status))
        return std::nullopt;
    // By default ICU replaces malformed bytes and reports success. Stopping turns them into an
    // error, which decode needs in order to move on to the next candidate.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    const icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter.get(), status);
    if (U_FAILURE(status) || text.isBogus())
        return std::nullopt;
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

std::string SubtitleTextDecoder::guessConverterName(std::string_view bytes)
{
    uchardet_t detector = uchardet_new();
    std::string name;
    if (uchardet_handle_data(detector, bytes.data(), bytes.size()) == 0) {
        uchardet_data_end(detector);
        // The name belongs to the detector, so it is copied before the detector is deleted.
        if (const char* charset = uchardet_get_charset(detector))
            name = supersetOf(charset);
    }
    uchardet_delete(detector);
    return name;
}

// Walks the bytes as single ASCII bytes and two-byte characters, up to the first zero byte. Each
// pair is tested alone: if a bad pair sits at positions 3 and 4, both bytes are dropped and the
// walk resumes at 5.
std::string SubtitleTextDecoder::decodeCleaned(std::string_view bytes, const std::string& converterName)
{
    std::string kept;
    for (size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            kept.push_back(static_cast<char>(byte));
            continue;
        }
        // A lone high byte at the end has no partner and is dropped.
        if (i + 1 >= bytes.size())
            break;
        const std::string_view pair = bytes.substr(i, 2);
        if (decodeStrictly(pair, converterName))
            kept.append(pair);
        ++i;
    }
    return decodeStrictly(kept, converterName).value_or(std::string());
}

SubtitleTextDecoder::Result SubtitleTextDecoder::decode(std::string_view bytes, int encodingCode)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t signatureLength = 0;
    if (const char* signature = ucnv_detectUnicodeSignature(bytes.data(), static_cast<int32_t>(bytes.size()),
                                                            &signatureLength, &status);
        signature && U_SUCCESS(status)) {
        // If the rest does not decode under its signature, the whole input, mark included, goes to
        // the steps below.
        if (auto text = decodeStrictly(bytes.substr(static_cast<size_t>(signatureLength)), signature))
            return {std::move(*text), Method::Signature, signature};
    }
    std::string converter = SubtitleEncoding::converterName(encodingCode);
    if (converter.empty())
        converter = "UTF-8";
    if (auto text = decodeStrictly(bytes, converter))
        return {std::move(*text), Method::Strict, converter};
    const std::string guessed = guessConverterName(bytes);
    // The same converter has just failed on these bytes, so it is not tried twice.
    if (!guessed.empty() && guessed != converter) {
        if (auto text = decodeStrictly(bytes, guessed))
            return {std::move(*text), Method::Guessed, guessed};
    }
    return {decodeCleaned(bytes, converter), Method::Cleaned, converter};
}
