/*
 * Writes the file front to back, then returns to the start for the headers. The constructor
 * reserves 4108 zero bytes, addChunk and addOddChunk append after them, and finish adds the index
 * region before it fills the reserved bytes, when sizes and counts are known. mPosition is the
 * logical end of the file, from which offsets and sizes are computed, so code that seeks back has
 * to restore it. An error in mError turns later writes into no-ops, so a caller can add chunks
 * unchecked and look at the result of finish.
 */
#include "dashcam/CameraAviWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
constexpr int kStreams = 5;
constexpr int kGpsSentenceBytes = 76;
constexpr int64_t kIndexEntriesSpan = CameraAviWriter::kIndexRegionSize - 8;
// 1048568 / 16 gives 65535 whole entries; the 8 bytes left over stay zero.
constexpr int64_t kMaxIndexEntries = kIndexEntriesSpan / 16;

void put32(std::string& out, uint32_t value)
{
    // Lowest byte first, on any host: 0x110 becomes 10 01 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void put16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void putTag(std::string& out, std::string_view tag)
{
    out.append(tag.substr(0, 4));
    out.append(4 - std::min<size_t>(tag.size(), 4), ' ');
}

// Repeating a front-camera entry would add frames; repeat the last rear or audio one.
template <typename Entry>
Entry fillerEntry(const std::vector<Entry>& entries)
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const std::string_view id(it->fourCC, 4);
        if (id == "01dc" || id == "02wb")
            return *it;
    }
    // With no rear or audio entry the last one is repeated; entries must not be empty.
    return entries.back();
}

// The size counts the body alone and no pad byte is added, so evening out an odd body is left to
// the caller.
std::string chunk(std::string_view tag, const std::string& body)
{
    std::string out;
    putTag(out, tag);
    put32(out, static_cast<uint32_t>(body.size()));
    out += body;
    return out;
}

std::string list(std::string_view type, const std::string& body)
{
    std::string content;
    putTag(content, type);
    content += body;
    return chunk("LIST", content);
}

// rate / scale is the number of samples per second: 30 / 1 for video, 32000 / 2 for 16000 Hz
// audio.
struct StreamHeader {
    std::string_view type;
    std::string_view handler;
    uint32_t scale;
    uint32_t rate;
    uint32_t length;
    uint32_t sampleSize;
};

std::string streamHeader(const StreamHeader& h, int width, int height)
{
    std::string body;
    putTag(body, h.type);
    // putTag would turn an empty handler into four spaces, where zero is wanted.
    if (h.handler.empty())
        put32(body, 0);
    else
        putTag(body, h.handler);
    put32(body, 0);          // flags
    put32(body, 0);          // priority, language
    put32(body, 0);          // initial frames
    put32(body, h.scale);
    put32(body, h.rate);
    put32(body, 0);          // start
    put32(body, h.length);
    put32(body, 0);          // suggested buffer size
    put32(body, 0xFFFFFFFF); // quality: default
    put32(body, h.sampleSize);
    put16(body, 0);
    put16(body, 0);
    put16(body, static_cast<uint16_t>(width));
    put16(body, static_cast<uint16_t>(height));
    return chunk("strh", body);
}

std::string videoFormat(int width, int height)
{
    std::string body;
    put32(body, 40);
    put32(body, static_cast<uint32_t>(width));
    put32(body, static_cast<uint32_t>(height));
    put16(body, 1);
    put16(body, 24);
    putTag(body, "H264");
    put32(body, static_cast<uint32_t>(width * height * 3));
    put32(body, 0);
    put32(body, 0);
    put32(body, 0);
    put32(body, 0);
    return chunk("strf", body);
}

std::string audioFormat(int sampleRate)
{
    std::string body;
    put16(body, 1); // PCM
    put16(body, 1); // mono
    put32(body, static_cast<uint32_t>(sampleRate));
    put32(body, static_cast<uint32_t>(sampleRate * 2));
    put16(body, 2);
    put16(body, 16);
    put16(body, 0);
    return chunk("strf", body);
}
} // namespace

CameraAviWriter::CameraAviWriter(const std::string& path, const Format& format) : mFormat(format)
{
    mFile = std::fopen(path.c_str(), "wb");
    if (!mFile) {
        mError = "cannot create " + path + ": " + std::strerror(errno);
        return;
    }
    // The headers are written last, when the counts are known; keep their room.
    write(std::string(kMoviBase + 4, '\0'));
}

CameraAviWriter::~CameraAviWriter()
{
    if (mFile)
        std::fclose(mFile);
}

void CameraAviWriter::write(std::string_view bytes)
{
    if (!ok())
        return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), mFile) != bytes.size()) {
        mError = std::string("write failed: ") + std::strerror(errno);
        return;
    }
    mPosition += static_cast<int64_t>(bytes.size());
}

void CameraAviWriter::addChunk(std::string_view fourCC, std::string_view data, bool keyFrame, bool indexed)
{
    std::string body(data);
    // The padding is counted in the size: 3 bytes of data become a chunk of size 4.
    if (body.size() % 2 != 0)
        body.push_back('\0');
    IndexEntry entry {};
    std::memcpy(entry.fourCC, fourCC.data(), std::min<size_t>(fourCC.size(), 4));
    entry.flags = keyFrame ? kKeyFrameFlag : 0;
    // Counted from the movi tag at 4104 and taken before the write: the first chunk, at 4108, gets
    // 4.
    entry.offset = static_cast<uint32_t>(mPosition - kMoviBase);
    entry.size = static_cast<uint32_t>(body.size());
    if (indexed)
        mIndex.push_back(entry);
    if (fourCC == "00dc")
        ++mFrontFrames;
    if (fourCC == "02wb")
        mAudioBytes += static_cast<uint32_t>(body.size());
    write(chunk(fourCC, body));
}

// Leaves the frame and audio counts alone, so what is added here does not show in the headers'
// lengths. The size field does not count the pad byte.
void CameraAviWriter::addOddChunk(std::string_view fourCC, std::string_view data, bool padByte)
{
    write(chunk(fourCC, std::string(data)));
    if (padByte && data.size() % 2 != 0)
        write(std::string(1, '\0'));
}

// framesPerSecond must not be 0, since it divides here. At 30, a frame lasts 33333 microseconds
// and 95 front frames give data streams of 3 seconds. The rear stream is declared with the front
// camera's frame count.
std::string CameraAviWriter::headerList(uint32_t frontFrames, uint32_t audioBytes) const
{
    const int w = mFormat.width;
    const int h = mFormat.height;
    const auto fps = static_cast<uint32_t>(mFormat.framesPerSecond);
    std::string avih;
    put32(avih, 1000000 / fps);
    put32(avih, 0);
    put32(avih, 0);
    put32(avih, 0x110); // has index, interleaved
    put32(avih, frontFrames);
    put32(avih, 0);
    put32(avih, kStreams);
    put32(avih, 0);
    put32(avih, static_cast<uint32_t>(w));
    put32(avih, static_cast<uint32_t>(h));
    avih.append(16, '\0');

    const uint32_t seconds = frontFrames / fps;
    const std::string dataFormat = chunk("strf", std::string(4, '\0'));
    std::string body = chunk("avih", avih);
    body += list("strl", streamHeader({ "vids", "H264", 1, fps, frontFrames, 0 }, w, h) + videoFormat(w, h));
    body += list("strl", streamHeader({ "vids", "H264", 1, fps, frontFrames, 0 }, w, h) + videoFormat(w, h));
    body += list("strl", streamHeader({ "auds", "", 2, static_cast<uint32_t>(mFormat.audioSampleRate * 2), audioBytes / 2, 2 }, 0, 0)
                             + audioFormat(mFormat.audioSampleRate));
    body += list("strl", streamHeader({ "dats", "", 1, 1, seconds, 0 }, 0, 0) + dataFormat);
    body += list("strl", streamHeader({ "dats", "", 1, 1, seconds, 0 }, 0, 0) + dataFormat);
    return list("hdrl", body);
}

void CameraAviWriter::writeHeaders(uint32_t frontFrames, uint32_t audioBytes)
{
    std::string prefix;
    putTag(prefix, "RIFF");
    // Leaves out the 8 bytes of RIFF tag and size. mPosition must be the file's end, so the index
    // region has to be written already.
    put32(prefix, static_cast<uint32_t>(mPosition - 8));
    putTag(prefix, "AVI ");
    prefix += headerList(frontFrames, audioBytes);
    // Fills up to 4096, less the JUNK chunk's own 8 header bytes. The headers take 614 bytes, so
    // junk is 3474: 614 + 8 + 3474 = 4096.
    const int64_t junk = kMoviListPosition - static_cast<int64_t>(prefix.size()) - 8;
    if (junk < 0) {
        mError = "headers do not fit before the movie list";
        return;
    }
    prefix += chunk("JUNK", std::string(static_cast<size_t>(junk), '\0'));
    std::fseek(mFile, 0, SEEK_SET);
    const int64_t end = mPosition;
    mPosition = 0;
    write(prefix);
    mPosition = end;
}

void CameraAviWriter::writeIndexRegion(IndexMode mode)
{
    std::string region;
    putTag(region, "idx1");
    put32(region, static_cast<uint32_t>(kIndexEntriesSpan));
    std::vector<IndexEntry> entries = mode == IndexMode::Zeros ? std::vector<IndexEntry> {} : mIndex;
    if (static_cast<int64_t>(entries.size()) > kMaxIndexEntries) {
        mError = "too many chunks for the index region";
        return;
    }
    // The count was checked above, so this resize never drops entries. An empty index has nothing
    // to repeat and stays zeros.
    if (mode == IndexMode::Filled && !entries.empty())
        entries.resize(kMaxIndexEntries, fillerEntry(entries));
    for (const IndexEntry& e : entries) {
        region.append(e.fourCC, 4);
        put32(region, e.flags);
        put32(region, e.offset);
        put32(region, e.size);
    }
    region.resize(kIndexRegionSize, '\0');
    write(region);
}

bool CameraAviWriter::finish(IndexMode mode)
{
    if (!mFile)
        return false;
    // Taken before the index region, which lies outside the movi list; the list's size runs from
    // the movi tag at 4104 to here.
    const int64_t moviEnd = mPosition;
    if (mode != IndexMode::None)
        writeIndexRegion(mode);
    if (!ok())
        return false;
    std::string moviHeader;
    putTag(moviHeader, "LIST");
    put32(moviHeader, static_cast<uint32_t>(moviEnd - kMoviBase));
    putTag(moviHeader, "movi");
    writeHeaders(mFrontFrames, mAudioBytes);
    const int64_t end = mPosition;
    std::fseek(mFile, kMoviListPosition, SEEK_SET);
    write(moviHeader);
    mPosition = end;
    // Buffered bytes may be written only now, so a failed close counts as a failed write. Clearing
    // mFile keeps the destructor from closing it twice and makes another finish return false.
    if (std::fclose(mFile) != 0 && ok())
        mError = std::string("close failed: ") + std::strerror(errno);
    mFile = nullptr;
    return ok();
}

// The result is always 84 bytes: two 4-byte numbers and 76 for the sentence. A longer sentence is
// cut and the cut length stored; a shorter one is followed by zeros.
std::string CameraAviWriter::gpsChunkData(int32_t frameNumber, std::string_view sentence)
{
    std::string data;
    put32(data, static_cast<uint32_t>(frameNumber));
    const std::string_view kept = sentence.substr(0, kGpsSentenceBytes);
    put32(data, static_cast<uint32_t>(kept.size()));
    data.append(kept);
    data.resize(8 + kGpsSentenceBytes, '\0');
    return data;
}

// Stores each float's bit pattern, lowest byte first, 12 bytes in all: 1.0 becomes 00 00 80 3F.
std::string CameraAviWriter::gSensorChunkData(float x, float y, float z)
{
    std::string data;
    for (const float value : { x, y, z }) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        put32(data, bits);
    }
    return data;
}
