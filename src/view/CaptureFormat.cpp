/*
 * Turns a stored format number into a Kind and encodes pictures in it. The extension, the MIME
 * type and the format given to Qt's writer come from the one name in fileExtension(), so they
 * cannot drift apart; GIF pictures go to GifEncoder instead of Qt's writer.
 */
#include "view/CaptureFormat.h"

#include "view/GifEncoder.h"

#include <QBuffer>
#include <QImageWriter>

CaptureFormat::CaptureFormat(int code)
{
    switch (code) {
    case 1:
        mKind = Kind::Jpeg;
        break;
    case 2:
        mKind = Kind::Png;
        break;
    case 3:
        mKind = Kind::Bmp;
        break;
    case 4:
        mKind = Kind::Gif;
        break;
    default:
        mKind = Kind::Tiff;
        break;
    }
}

QString CaptureFormat::fileExtension() const
{
    switch (mKind) {
    case Kind::Jpeg:
        return QStringLiteral("jpeg");
    case Kind::Png:
        return QStringLiteral("png");
    case Kind::Bmp:
        return QStringLiteral("bmp");
    case Kind::Gif:
        return QStringLiteral("gif");
    case Kind::Tiff:
        break;
    }
    return QStringLiteral("tiff");
}

QString CaptureFormat::mimeType() const
{
    return QStringLiteral("image/") + fileExtension();
}

QByteArray CaptureFormat::encode(const QImage& image, QString& error) const
{
    if (image.isNull()) {
        error = QStringLiteral("there is no picture to encode");
        return {};
    }
    // A capture is opaque; an alpha channel would only make some readers show it darker.
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    if (mKind == Kind::Gif)
        return GifEncoder::encode(opaque, error);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The extension doubles as Qt's format name, so what is returned for a format other than GIF
    // must be a name QImageWriter knows.
    QImageWriter writer(&buffer, fileExtension().toLatin1());
    if (!writer.write(opaque)) {
        error = writer.errorString();
        // Bytes already in the buffer are dropped, so a failed write does not pass for a picture.
        return {};
    }
    return data;
}
