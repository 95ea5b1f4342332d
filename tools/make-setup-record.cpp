// Makes a camera settings record (setup.cfg) for demo folders: 8192 bytes holding the model
// name and firmware version, other fields zero, and the CRC-32 of bytes 0..8187 at 8188.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Builds the record in memory and writes it in one go; the checksum goes in last because it covers
// all bytes before it.
constexpr size_t kRecordSize = 8192;
constexpr size_t kCrcOffset = 8188;
constexpr size_t kModelNameSize = 32;

// zlib's CRC-32 (reflected, polynomial 0xEDB88320).
uint32_t crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Stores the lowest byte first; offset + 3 must lie inside the record.
void put32(std::vector<uint8_t>& record, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
} // namespace

int main(int argc, char** argv)
{
    std::string output;
    std::string model = "DV-2CH ZR7.5C";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "-o") == 0)
            output = argv[i + 1];
        else if (std::strcmp(argv[i], "--model") == 0)
            model = argv[i + 1];
    }
    // Options come in pairs after the program name, so an even argc means a missing value.
    if (output.empty() || argc % 2 == 0 || model.size() > kModelNameSize) {
        std::fprintf(stderr, "usage: make-setup-record -o OUT [--model NAME (at most 32 bytes)]\n");
        return 2;
    }
    std::vector<uint8_t> record(kRecordSize, 0);
    // Shorter names stay zero-padded; one of 32 bytes has no terminator.
    std::memcpy(record.data(), model.data(), model.size());
    put32(record, 32, 1); // firmware 1.2.3
    put32(record, 36, 2);
    put32(record, 40, 3);
    put32(record, kCrcOffset, crc32(record.data(), kCrcOffset));
    std::FILE* file = std::fopen(output.c_str(), "wb");
    // fclose counts too, since buffered data may fail to reach the disk only then.
    if (!file || std::fwrite(record.data(), 1, record.size(), file) != record.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "make-setup-record: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
