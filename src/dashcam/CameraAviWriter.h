#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Writes a recording in the camera's fixed AVI layout: headers padded so that the `movi`
// list starts at 4096, chunks of front video `00dc`, rear video `01dc`, audio `02wb`, GPS
// `03st` and G-sensor `04st`, and a 1 MiB index region at the end. Chunks never need a pad
// byte: odd data gets a zero byte inside the chunk, as the camera does.
class CameraAviWriter {
public:
    struct Format {
        int width = 320;
        int height = 180;
        int framesPerSecond = 30;
        int audioSampleRate = 16000;
    };

    enum class IndexMode {
        Normal, // entries, then zeros to the end of the region
        None,   // the file ends with the `movi` list
        Zeros,  // the region is there but holds no entry
        Filled, // entries repeated up to the region's last whole entry
    };

    static constexpr int64_t kMoviListPosition = 4096;
    static constexpr int64_t kMoviBase = 4104;
    static constexpr int64_t kIndexRegionSize = 1048576;
    static constexpr uint32_t kKeyFrameFlag = 0x10;

    CameraAviWriter(const std::string& path, const Format& format);
    ~CameraAviWriter();
    CameraAviWriter(const CameraAviWriter&) = delete;
    CameraAviWriter& operator=(const CameraAviWriter&) = delete;

    // False once anything failed to write; the message says what.
    bool ok() const { return mError.empty(); }
    const std::string& error() const { return mError; }

    // Appends a chunk to the `movi` list and, when `indexed`, an entry to the index.
    void addChunk(std::string_view fourCC, std::string_view data, bool keyFrame = true, bool indexed = true);
    // Appends an unindexed chunk of the data's own size, odd or not, followed by a pad byte
    // when `padByte` and the size is odd (as RIFF writers do), else by nothing.
    void addOddChunk(std::string_view fourCC, std::string_view data, bool padByte);
    // Completes the `movi` list, writes the index region and the headers.
    bool finish(IndexMode mode);

    // Chunk data of a GPS second: frame number, sentence length, the sentence in 76 bytes.
    static std::string gpsChunkData(int32_t frameNumber, std::string_view sentence);
    // Chunk data of one G-sensor sample.
    static std::string gSensorChunkData(float x, float y, float z);

private:
    struct IndexEntry {
        char fourCC[4];
        uint32_t flags;
        uint32_t offset;
        uint32_t size;
    };

    void write(std::string_view bytes);
    void writeHeaders(uint32_t frontFrames, uint32_t audioBytes);
    void writeIndexRegion(IndexMode mode);
    std::string headerList(uint32_t frontFrames, uint32_t audioBytes) const;

    Format mFormat;
    std::FILE* mFile = nullptr;
    std::string mError;
    int64_t mPosition = 0;
    std::vector<IndexEntry> mIndex;
    uint32_t mFrontFrames = 0;
    uint32_t mAudioBytes = 0;
};
