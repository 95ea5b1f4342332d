#pragma once

#include <QString>

#include <cstdint>

// The open file's size and bit rate as the main window shows them: "%.2f MB" below 1024 MiB,
// else "%.2f GB", then ",  %d kbps" when the bit rate (bits per second) is known.
QString dataSizeBpsText(int64_t fileSize, int64_t bitRate);
