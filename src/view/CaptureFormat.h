#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The image format of captured files and clipboard data, by the number the user defaults
// keep: 1 JPEG, 2 PNG, 3 BMP, 4 GIF, any other TIFF.
class CaptureFormat {
public:
    explicit CaptureFormat(int code);

    QString fileExtension() const;
    QString mimeType() const;
    // The encoded image; empty, with the reason in error, when it cannot be encoded.
    QByteArray encode(const QImage& image, QString& error) const;

private:
    enum class Kind { Tiff, Jpeg, Png, Bmp, Gif };
    Kind mKind;
};
