#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Writes a still image as a GIF file through FFmpeg's encoder and muxer (Qt reads GIF but
// does not write it). Pictures of up to 256 colours keep their exact colours; others are
// reduced to a palette with error diffusion.
class GifEncoder {
public:
    static QByteArray encode(const QImage& image, QString& error);
};
