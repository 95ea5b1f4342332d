/*
 * Maps FFmpeg codec ids, and for video also the stream's FourCC, to this program's own numeric
 * ids, and turns those into display names. The tables and switches have to agree: an id returned
 * by a mapping needs an entry in a name table, or codecName() returns an empty string for it.
 * Everything here works on constant tables, so calls do not affect each other.
 */
#include "movie/CodecId.h"

#include <array>
#include <utility>

namespace {

// Pairs an id with its display name. The name points to a string literal and stays valid for the
// whole run.
struct CodecEntry {
    CodecId id;
    const char* name;
};

// Several codes may share one id, as "X264" and "x264" do, so this table cannot double as the name
// table.
struct FourCCEntry {
    const char* fourCC;
    CodecId id;
};

// Some of these ids, such as 108 for "DX50", are reached only through a FourCC; the library's
// codec id alone never yields them.
constexpr std::array kVideoNames{
    CodecEntry{1, "MPEG1"}, CodecEntry{10, "MPEG2"}, CodecEntry{100, "MPEG4"},
    CodecEntry{101, "DIV1"}, CodecEntry{102, "DIV2"}, CodecEntry{103, "DIV3"},
    CodecEntry{104, "DIV4"}, CodecEntry{105, "DIV5"}, CodecEntry{106, "DIV6"},
    CodecEntry{107, "DIVX"}, CodecEntry{108, "DX50"}, CodecEntry{130, "MP4V"},
    CodecEntry{140, "MPG4"}, CodecEntry{141, "MP42"}, CodecEntry{142, "MP43"},
    CodecEntry{143, "MP4S"}, CodecEntry{144, "M4S2"}, CodecEntry{150, "AP41"},
    CodecEntry{160, "RMP4"}, CodecEntry{170, "SEDG"}, CodecEntry{180, "FMP4"},
    CodecEntry{181, "BLZ0"}, CodecEntry{200, "H263"}, CodecEntry{300, "H264"},
    CodecEntry{301, "AVC1"}, CodecEntry{302, "X264"}, CodecEntry{400, "VC1"},
    CodecEntry{500, "WMV1"}, CodecEntry{510, "WMV2"}, CodecEntry{520, "WMV3"},
    CodecEntry{530, "WVC1"}, CodecEntry{600, "SVQ1"}, CodecEntry{610, "SVQ3"},
    CodecEntry{700, "VP3"}, CodecEntry{710, "VP5"}, CodecEntry{720, "VP6"},
    CodecEntry{730, "VP6F"}, CodecEntry{800, "RV10"}, CodecEntry{810, "RV20"},
    CodecEntry{820, "RV30"}, CodecEntry{830, "RV40"}, CodecEntry{9000, "FLV"},
    CodecEntry{9010, "THEORA"}, CodecEntry{9020, "HUFFYUV"}, CodecEntry{9030, "CINEPAK"},
    CodecEntry{9040, "INDEO2"}, CodecEntry{9050, "INDEO3"}, CodecEntry{9060, "MJPEG"},
    CodecEntry{9070, "DV"},
};

// Tried in this order; the first exact match wins.
constexpr std::array kVideoFourCCs{
    FourCCEntry{"DIV1", 101}, FourCCEntry{"DIV2", 102}, FourCCEntry{"DIV3", 103},
    FourCCEntry{"DIV4", 104}, FourCCEntry{"DIV5", 105}, FourCCEntry{"DIV6", 106},
    FourCCEntry{"DIVX", 107}, FourCCEntry{"DX50", 108}, FourCCEntry{"mp4v", 130},
    FourCCEntry{"MPG4", 140}, FourCCEntry{"MP42", 141}, FourCCEntry{"MP43", 142},
    FourCCEntry{"MP4S", 143}, FourCCEntry{"M4S2", 144}, FourCCEntry{"AP41", 150},
    FourCCEntry{"RMP4", 160}, FourCCEntry{"SEDG", 170}, FourCCEntry{"FMP4", 180},
    FourCCEntry{"BLZ0", 181}, FourCCEntry{"avc1", 301}, FourCCEntry{"X264", 302},
    FourCCEntry{"x264", 302}, FourCCEntry{"vc-1", 400}, FourCCEntry{"WVC1", 530},
};

// Audio ids start at 50000, well above the highest video id, 9070, so one number can never name
// both kinds.
constexpr std::array kAudioNames{
    CodecEntry{50000, "PCM"}, CodecEntry{50100, "DPCM"}, CodecEntry{50200, "ADPCM"},
    CodecEntry{50300, "MP2"}, CodecEntry{50400, "MP3"}, CodecEntry{50500, "AAC"},
    CodecEntry{50600, "AC3"}, CodecEntry{50700, "DTS"}, CodecEntry{50800, "VORBIS"},
    CodecEntry{50900, "DVAUDIO"}, CodecEntry{51000, "WMAV1"}, CodecEntry{51001, "WMAV2"},
    CodecEntry{51100, "RA"}, CodecEntry{51200, "AMR"}, CodecEntry{51300, "ALAC"},
    CodecEntry{51400, "FLAC"}, CodecEntry{51500, "QDM2"}, CodecEntry{51600, "MACE"},
    CodecEntry{51700, "SPEEX"}, CodecEntry{51800, "TTA"}, CodecEntry{51900, "WAVPACK"},
    CodecEntry{52000, "WMAVOICE"}, CodecEntry{52100, "WMAPRO"}, CodecEntry{52200, "WMALOSSLESS"},
    CodecEntry{52300, "ATRAC3P"}, CodecEntry{52400, "EAC3"}, CodecEntry{52500, "SIPR"},
    CodecEntry{52600, "MP1"}, CodecEntry{52700, "TWINVQ"}, CodecEntry{52800, "TRUEHD"},
    CodecEntry{52900, "MP4ALS"}, CodecEntry{53000, "ATRAC1"}, CodecEntry{53100, "BINKAUDIO_RDFT"},
    CodecEntry{53200, "BINKAUDIO_DCT"}, CodecEntry{53300, "AAC_LATM"}, CodecEntry{53400, "QDMC"},
    CodecEntry{53500, "CELT"},
};

// The later audio codecs, numbered 52000 upwards in steps of 100 in this order.
constexpr std::array kLaterAudioCodecs{
    AV_CODEC_ID_WMAVOICE, AV_CODEC_ID_WMAPRO, AV_CODEC_ID_WMALOSSLESS, AV_CODEC_ID_ATRAC3P,
    AV_CODEC_ID_EAC3, AV_CODEC_ID_SIPR, AV_CODEC_ID_MP1, AV_CODEC_ID_TWINVQ,
    AV_CODEC_ID_TRUEHD, AV_CODEC_ID_MP4ALS, AV_CODEC_ID_ATRAC1, AV_CODEC_ID_BINKAUDIO_RDFT,
    AV_CODEC_ID_BINKAUDIO_DCT, AV_CODEC_ID_AAC_LATM, AV_CODEC_ID_QDMC, AV_CODEC_ID_CELT,
};

// Gives the general id of a codec family, used when the FourCC says nothing more exact. Variants
// that share a case can no longer be told apart afterwards: all three H.263 forms come out as 200.
CodecId videoCodecIdFromLibraryId(AVCodecID codecId)
{
    switch (codecId) {
    case AV_CODEC_ID_MPEG1VIDEO: return 1;
    case AV_CODEC_ID_MPEG2VIDEO:
    case AV_CODEC_ID_MPEG2TS: return 10;
    case AV_CODEC_ID_MPEG4: return 100;
    // The three Microsoft MPEG-4 versions share their ids with the FourCCs MPG4, MP42 and MP43, so
    // a stream gets the same id with or without its FourCC.
    case AV_CODEC_ID_MSMPEG4V1: return 140;
    case AV_CODEC_ID_MSMPEG4V2: return 141;
    case AV_CODEC_ID_MSMPEG4V3: return 142;
    case AV_CODEC_ID_H263:
    case AV_CODEC_ID_H263P:
    case AV_CODEC_ID_H263I: return 200;
    case AV_CODEC_ID_H264: return 300;
    case AV_CODEC_ID_VC1: return 400;
    case AV_CODEC_ID_WMV1: return 500;
    case AV_CODEC_ID_WMV2: return 510;
    // WMV3 gives 520, while 530 comes only from the FourCC "WVC1".
    case AV_CODEC_ID_WMV3: return 520;
    case AV_CODEC_ID_SVQ1: return 600;
    case AV_CODEC_ID_SVQ3: return 610;
    case AV_CODEC_ID_VP3: return 700;
    case AV_CODEC_ID_VP5: return 710;
    case AV_CODEC_ID_VP6: return 720;
    case AV_CODEC_ID_VP6F: return 730;
    case AV_CODEC_ID_RV10: return 800;
    case AV_CODEC_ID_RV20: return 810;
    case AV_CODEC_ID_RV30: return 820;
    case AV_CODEC_ID_RV40: return 830;
    case AV_CODEC_ID_FLV1: return 9000;
    case AV_CODEC_ID_THEORA: return 9010;
    case AV_CODEC_ID_HUFFYUV: return 9020;
    case AV_CODEC_ID_CINEPAK: return 9030;
    case AV_CODEC_ID_INDEO2: return 9040;
    case AV_CODEC_ID_INDEO3: return 9050;
    case AV_CODEC_ID_MJPEG:
    case AV_CODEC_ID_MJPEGB: return 9060;
    case AV_CODEC_ID_DVVIDEO: return 9070;
    default: return kCodecIdEtc;
    }
}

// The tables differ in length, so the size is a template parameter. Null tells the caller to try
// the next table.
template <size_t N>
const char* nameOf(const std::array<CodecEntry, N>& table, CodecId id)
{
    for (const CodecEntry& entry : table)
        if (entry.id == id)
            return entry.name;
    return nullptr;
}

} // namespace

// A FourCC from the table wins over the library's codec id, because it tells apart encoders that
// the library treats as one codec. MPEG-4 with "DX50" gives 108, whereas MPEG-4 with an unlisted
// code such as "XVID" falls back to 100.
CodecId videoCodecIdFromFFmpegCodecId(AVCodecID codecId, const std::string& fourCC)
{
    const CodecId byCodec = videoCodecIdFromLibraryId(codecId);
    if (fourCC.empty())
        return byCodec;
    for (const FourCCEntry& entry : kVideoFourCCs)
        if (fourCC == entry.fourCC)
            return entry.id;
    return byCodec;
}

// Tries the two ranges first, then the switch, then the later codecs, and ends at kCodecIdEtc when
// none of them matches.
CodecId audioCodecIdFromFFmpegCodecId(AVCodecID codecId)
{
    // The library keeps these two families in contiguous runs of its enumeration.
    if (codecId >= AV_CODEC_ID_PCM_S16LE && codecId <= AV_CODEC_ID_PCM_S16LE_PLANAR)
        return 50000;
    // The range test depends on the order of the library's enumeration; an ADPCM codec placed
    // outside these bounds is not recognised as ADPCM.
    if (codecId >= AV_CODEC_ID_ADPCM_IMA_QT && codecId <= AV_CODEC_ID_ADPCM_EA_XAS)
        return 50200;
    switch (codecId) {
    case AV_CODEC_ID_ROQ_DPCM:
    case AV_CODEC_ID_INTERPLAY_DPCM:
    case AV_CODEC_ID_XAN_DPCM:
    case AV_CODEC_ID_SOL_DPCM: return 50100;
    // MP2, MP3 and AAC each have an id of their own, while the RealAudio, AMR and MACE variants
    // below are merged in pairs.
    case AV_CODEC_ID_MP2: return 50300;
    case AV_CODEC_ID_MP3: return 50400;
    case AV_CODEC_ID_AAC: return 50500;
    case AV_CODEC_ID_AC3: return kCodecIdAC3;
    case AV_CODEC_ID_DTS: return kCodecIdDTS;
    case AV_CODEC_ID_VORBIS: return 50800;
    case AV_CODEC_ID_DVAUDIO: return 50900;
    case AV_CODEC_ID_WMAV1: return 51000;
    case AV_CODEC_ID_WMAV2: return 51001;
    case AV_CODEC_ID_RA_144:
    case AV_CODEC_ID_RA_288: return 51100;
    case AV_CODEC_ID_AMR_NB:
    case AV_CODEC_ID_AMR_WB: return 51200;
    case AV_CODEC_ID_ALAC: return 51300;
    case AV_CODEC_ID_FLAC: return 51400;
    case AV_CODEC_ID_QDM2: return 51500;
    case AV_CODEC_ID_MACE3:
    case AV_CODEC_ID_MACE6: return 51600;
    case AV_CODEC_ID_SPEEX: return 51700;
    case AV_CODEC_ID_TTA: return 51800;
    case AV_CODEC_ID_WAVPACK: return 51900;
    default: break;
    }
    // The position in the array is the id, so inserting or moving an entry renumbers those after
    // it and breaks the match with kAudioNames. AV_CODEC_ID_EAC3 at index 4 gives 52000 + 4 * 100
    // = 52400, the entry named "EAC3".
    for (size_t i = 0; i < kLaterAudioCodecs.size(); ++i)
        if (kLaterAudioCodecs[i] == codecId)
            return 52000 + static_cast<CodecId>(i) * 100;
    return kCodecIdEtc;
}

// An id that is in neither table gives an empty string, which codecDescription() uses to recognise
// an unknown codec.
std::string codecName(CodecId id)
{
    if (id == kCodecIdEtc)
        return "etc.";
    if (const char* name = nameOf(kVideoNames, id))
        return name;
    if (const char* name = nameOf(kAudioNames, id))
        return name;
    return {};
}

std::string codecDescription(CodecId id)
{
    if (id == kCodecIdEtc)
        return "etc. DESC.";
    const std::string name = codecName(id);
    // Without this test an unknown id would be described as " DESC." with no name in front. A
    // known one such as 300 gives "H264 DESC.".
    if (name.empty())
        return {};
    return name + " DESC.";
}
