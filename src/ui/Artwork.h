#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's own artwork, found by the image names the windows use. A name may
// carry the ".png" of those names: "1ch_on.png" and "1ch_on" both mean
// :/images/1ch_on.svg. An unknown name logs a warning and gives a null result.

// Resource path of the picture, or an empty string when there is none.
QString artworkPath(const QString& name);

QIcon artworkIcon(const QString& name);

// Size the picture is drawn for (its view box), in device-independent pixels.
QSize artworkSize(const QString& name);

// The picture rendered at `size` device-independent pixels (its own size when `size` is
// empty) for a screen with `devicePixelRatio`; 0 takes the application's ratio.
QPixmap artworkPixmap(const QString& name, const QSize& size = {}, qreal devicePixelRatio = 0);
