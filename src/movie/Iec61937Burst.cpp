#include "movie/Iec61937Burst.h"

#include <cstring>
#include <iterator>

namespace {

constexpr int kAc3Samples = 1536;
constexpr int kAc3DataType = 1;
constexpr int kAc3HeaderBytes = 7;
// Newer bitstream ids belong to E-AC-3, which this burst type cannot carry.
constexpr int kAc3MaxBsid = 10;
constexpr int kDtsHeaderBytes = 16;
constexpr uint32_t kDtsSync = 0x7FFE8001;

// AC-3 bit rates in kbit/s by frame-size code ÷ 2.
constexpr int kAc3BitRates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
constexpr int kAc3SampleRates[] = {48000, 44100, 32000};

int ac3FrameBytes(int fscod, int frmsizecod)
{
    const int rate = kAc3SampleRates[fscod];
    const int bitRate = kAc3BitRates[frmsizecod / 2];
    // 16-bit words per 1536 samples; at 44.1 kHz the odd codes carry one padding word.
    int words = bitRate * 1000 * kAc3Samples / (rate * 16);
    if (rate == 44100)
        words += frmsizecod & 1;
    return words * 2;
}

Iec61937Burst::Status parseAc3(const uint8_t* data, int size, Iec61937Burst::Frame& frame)
{
    if (size < kAc3HeaderBytes || data[0] != 0x0B || data[1] != 0x77)
        return Iec61937Burst::Status::Malformed;
    const int fscod = data[4] >> 6;
    const int frmsizecod = data[4] & 0x3F;
    const int bsid = data[5] >> 3;
    if (fscod > 2 || frmsizecod >= 2 * int(std::size(kAc3BitRates)) || bsid > kAc3MaxBsid)
        return Iec61937Burst::Status::Malformed;
    frame.size = ac3FrameBytes(fscod, frmsizecod);
    if (frame.size > size)
        return Iec61937Burst::Status::Malformed;
    frame.samples = kAc3Samples;
    frame.dataType = kAc3DataType;
    frame.bsmod = data[5] & 0x7;
    return Iec61937Burst::Status::Ok;
}

// The four ways a DTS stream is stored: 16- or 14-bit words, either byte order. The sync word
// read through them confirms the guess.
struct DtsWords {
    bool bigEndian = true;
    int bitsPerWord = 16;
};

bool dtsWordsOf(const uint8_t* d, DtsWords& words)
{
    const uint32_t first = uint32_t(d[0]) << 24 | uint32_t(d[1]) << 16 | uint32_t(d[2]) << 8 | d[3];
    switch (first) {
    case 0x7FFE8001: words = {true, 16}; return true;
    case 0xFE7F0180: words = {false, 16}; return true;
    case 0x1FFFE800: words = {true, 14}; return true;
    case 0xFF1F00E8: words = {false, 14}; return true;
    default: return false;
    }
}

// Reads header bits across the stream's words, whatever their size and byte order.
class DtsBitReader {
public:
    DtsBitReader(const uint8_t* data, DtsWords words) : mData(data), mWords(words) {}
    uint32_t read(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++mBit) {
            const int word = mBit / mWords.bitsPerWord;
            const int bitInWord = mWords.bitsPerWord - 1 - mBit % mWords.bitsPerWord;
            const uint8_t hi = mData[2 * word + (mWords.bigEndian ? 0 : 1)];
            const uint8_t lo = mData[2 * word + (mWords.bigEndian ? 1 : 0)];
            const unsigned bits = unsigned(hi) << 8 | lo;
            value = value << 1 | ((bits >> bitInWord) & 1u);
        }
        return value;
    }

private:
    const uint8_t* mData;
    DtsWords mWords;
    int mBit = 0;
};

int dtsDataType(int samples)
{
    switch (samples) {
    case 512: return 11;
    case 1024: return 12;
    case 2048: return 13;
    default: return 0;
    }
}

Iec61937Burst::Status parseDts(const uint8_t* data, int size, Iec61937Burst::Frame& frame)
{
    DtsWords words;
    if (size < kDtsHeaderBytes || !dtsWordsOf(data, words))
        return Iec61937Burst::Status::Malformed;
    DtsBitReader reader(data, words);
    if (reader.read(32) != kDtsSync)
        return Iec61937Burst::Status::Malformed;
    reader.read(1 + 5 + 1); // frame type, deficit samples, CRC flag
    const int blocks = int(reader.read(7)) + 1;
    const int coreBytes = int(reader.read(14)) + 1;
    frame.samples = blocks * 32;
    frame.dataType = dtsDataType(frame.samples);
    frame.bsmod = 0;
    // The core only: extension substreams after it are for receivers of another burst type.
    frame.size = words.bitsPerWord == 16 ? coreBytes : coreBytes * 16 / 14;
    if (frame.dataType == 0 || frame.size < kDtsHeaderBytes || frame.size > size)
        return Iec61937Burst::Status::Malformed;
    return Iec61937Burst::Status::Ok;
}

void putWord(uint8_t* out, uint16_t word, bool bigEndian)
{
    out[bigEndian ? 0 : 1] = uint8_t(word >> 8);
    out[bigEndian ? 1 : 0] = uint8_t(word & 0xFF);
}

// Copies `size` bytes, swapping the bytes of each 16-bit word when asked; an odd last byte
// is paired with a zero.
void copyPayload(uint8_t* out, const uint8_t* in, int size, bool swap)
{
    if (!swap) {
        std::memcpy(out, in, size_t(size));
        if (size % 2 != 0)
            out[size] = 0;
        return;
    }
    for (int i = 0; i + 1 < size; i += 2) {
        out[i] = in[i + 1];
        out[i + 1] = in[i];
    }
    if (size % 2 != 0) {
        out[size - 1] = 0;
        out[size] = in[size - 1];
    }
}

} // namespace

Iec61937Burst::Status Iec61937Burst::parse(Codec codec, const uint8_t* data, int size, Frame& frame)
{
    frame = {};
    const Status status = codec == Codec::AC3 ? parseAc3(data, size, frame) : parseDts(data, size, frame);
    if (status != Status::Ok)
        return status;
    if (frame.pitch() > kMaxPitch || frame.size + kHeaderBytes > frame.pitch())
        return Status::TooLarge;
    return Status::Ok;
}

void Iec61937Burst::write(Codec codec, const Frame& frame, const uint8_t* data, bool bigEndian, uint8_t* out)
{
    const int paddedSize = (frame.size + 1) & ~1;
    putWord(out, kPa, bigEndian);
    putWord(out + 2, kPb, bigEndian);
    putWord(out + 4, uint16_t(frame.dataType | frame.bsmod << 8), bigEndian);
    putWord(out + 6, uint16_t(codec == Codec::AC3 ? paddedSize * 8 : frame.size * 8), bigEndian);
    // AC-3 is a big-endian word stream; a DTS stream says its byte order in its sync word.
    const bool streamBigEndian = codec == Codec::AC3 || data[0] == 0x7F || data[0] == 0x1F;
    copyPayload(out + kHeaderBytes, data, frame.size, streamBigEndian != bigEndian);
    std::memset(out + kHeaderBytes + paddedSize, 0, size_t(frame.pitch() - kHeaderBytes - paddedSize));
}
