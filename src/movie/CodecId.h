#pragma once

#include <string>

extern "C" {
#include <libavcodec/codec_id.h>
}

// The program's own codec numbers. They are stored in the user defaults (codec binding),
// so they never change, whatever the library's identifiers are.
using CodecId = int;

inline constexpr CodecId kCodecIdEtc = 0;
inline constexpr CodecId kCodecIdH264 = 300;
inline constexpr CodecId kCodecIdAVC1 = 301;
inline constexpr CodecId kCodecIdX264 = 302;
inline constexpr CodecId kCodecIdDV = 9070;
inline constexpr CodecId kCodecIdAC3 = 50600;
inline constexpr CodecId kCodecIdDTS = 50700;

// fourCC is the codec tag as text, empty when the tag is not four printable characters.
CodecId videoCodecIdFromFFmpegCodecId(AVCodecID codecId, const std::string& fourCC);
CodecId audioCodecIdFromFFmpegCodecId(AVCodecID codecId);

// Display name of a codec: the table's name, "etc." for 0, empty for an unknown number.
std::string codecName(CodecId id);
// Text key describing a codec ("H264 DESC.", "AAC DESC.", "etc. DESC."); the application
// looks it up in its string tables, a missing key shows as itself.
std::string codecDescription(CodecId id);
