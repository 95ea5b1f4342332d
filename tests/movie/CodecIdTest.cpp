/*
 * Pins down how FFmpeg's codec ids, joined for video by the FourCC, turn into the numeric
 * CodecIds, and how those turn into a name and a description key. The tests call the mapping
 * functions directly, without a movie or a decoder, and a failed row of the two id tables prints
 * FFmpeg's own name for the codec.
 */
#include "movie/CodecId.h"

#include <gtest/gtest.h>

namespace {

struct VideoCase {
    AVCodecID codec;
    const char* fourCC;
    CodecId expected;
};

TEST(CodecIdTest, VideoIdsComeFromTheCodecThenTheFourCC)
{
    // The FourCC refines a known codec and stands in for an unknown one: H264 with "avc1" gives
    // 301 and with an unlisted FourCC falls back to 300, while "DIVX" without a codec still gives
    // 107. 0 means no match.
    const VideoCase cases[] = {
        {AV_CODEC_ID_H264, "", 300},
        {AV_CODEC_ID_H264, "H264", 300},    // not in the FourCC column
        {AV_CODEC_ID_H264, "avc1", 301},
        {AV_CODEC_ID_H264, "x264", 302},
        {AV_CODEC_ID_H264, "X264", 302},
        {AV_CODEC_ID_H264, "AVC1", 300},    // case-sensitive
        {AV_CODEC_ID_NONE, "DIVX", 107},
        {AV_CODEC_ID_NONE, "", 0},
        {AV_CODEC_ID_MPEG4, "DX50", 108},
        {AV_CODEC_ID_MPEG2TS, "", 10},
        {AV_CODEC_ID_H263I, "", 200},
        {AV_CODEC_ID_MJPEGB, "", 9060},
        {AV_CODEC_ID_DVVIDEO, "", 9070},
        {AV_CODEC_ID_VC1, "WVC1", 530},
        {AV_CODEC_ID_HEVC, "", 0},
    };
    for (const VideoCase& c : cases)
        EXPECT_EQ(videoCodecIdFromFFmpegCodecId(c.codec, c.fourCC), c.expected) << avcodec_get_name(c.codec) << " " << c.fourCC;
}

TEST(CodecIdTest, AudioIdsFollowTheTable)
{
    // Related codecs need not share an id: PCM_S16LE gives 50000, PCM_F32LE gives 0.
    const std::pair<AVCodecID, CodecId> cases[] = {
        {AV_CODEC_ID_PCM_S16LE, 50000}, {AV_CODEC_ID_PCM_ZORK, 50000}, {AV_CODEC_ID_PCM_S16LE_PLANAR, 50000},
        {AV_CODEC_ID_PCM_F32LE, 0},     {AV_CODEC_ID_PCM_DVD, 0},      {AV_CODEC_ID_SOL_DPCM, 50100},
        {AV_CODEC_ID_ADPCM_IMA_QT, 50200}, {AV_CODEC_ID_ADPCM_EA_XAS, 50200}, {AV_CODEC_ID_ADPCM_G722, 0},
        {AV_CODEC_ID_AC3, 50600},       {AV_CODEC_ID_DTS, 50700},      {AV_CODEC_ID_WMAV2, 51001},
        {AV_CODEC_ID_RA_288, 51100},    {AV_CODEC_ID_WMAVOICE, 52000}, {AV_CODEC_ID_EAC3, 52400},
        {AV_CODEC_ID_CELT, 53500},      {AV_CODEC_ID_OPUS, 0},
    };
    for (const auto& [codec, expected] : cases)
        EXPECT_EQ(audioCodecIdFromFFmpegCodecId(codec), expected) << avcodec_get_name(codec);
}

TEST(CodecIdTest, NamesAndDescriptionKeys)
{
    // Id 0 has a name, unlike an unknown id such as 12345, whose name and description stay empty.
    EXPECT_EQ(codecName(0), "etc.");
    EXPECT_EQ(codecName(302), "X264");
    EXPECT_EQ(codecName(51001), "WMAV2");
    EXPECT_EQ(codecName(53500), "CELT");
    EXPECT_EQ(codecName(12345), "");
    EXPECT_EQ(codecDescription(0), "etc. DESC.");
    EXPECT_EQ(codecDescription(300), "H264 DESC.");
    EXPECT_EQ(codecDescription(12345), "");
}

} // namespace
