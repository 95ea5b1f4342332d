/*
 * Formats a file size in steps of 1024 and a bit rate in steps of 1000.
 */
#include "app/DataSizeText.h"

QString dataSizeBpsText(int64_t fileSize, int64_t bitRate)
{
    const double mebibytes = double(fileSize) / 1024 / 1024;
    QString text = mebibytes < 1024 ? QString::asprintf("%.2f MB", mebibytes) : QString::asprintf("%.2f GB", mebibytes / 1024);
    // A rate of zero or less is left out. 1572864 bytes at 2500000 give "1.50 MB,  2500 kbps".
    if (bitRate > 0)
        text += QString::asprintf(",  %lld kbps", static_cast<long long>(bitRate / 1000));
    return text;
}
