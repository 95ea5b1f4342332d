#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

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

// Show the picture on a button or a label, unless it already shows it (rendering an SVG is
// not free, and read-outs are refreshed with every picture). The name is kept on the widget.
void setArtworkIcon(QAbstractButton* button, const QString& name);
void setArtworkPixmap(QLabel* label, const QString& name);
// The name last shown through the two above, or an empty string.
QString artworkNameOf(const QWidget* widget);
