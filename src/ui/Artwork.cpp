/*
 * Turns an image name into a resource path, and from there into an icon, a size or a rendered
 * pixmap. The loaders go through artworkPath, which logs an unknown name and returns an empty
 * string that they pass on as a null result. The two setters record the name as a dynamic property
 * on the widget and load a picture only when the name differs from the recorded one.
 */
#include "ui/Artwork.h"

#include <QAbstractButton>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QtDebug>

namespace {

QString resourcePath(const QString& name)
{
    QString base = name;
    if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        base.chop(4);
    return QStringLiteral(":/images/%1.svg").arg(base);
}

const char* const kArtworkNameProperty = "artworkName";

// True when the widget takes the name, false when it shows it already.
bool takeArtworkName(QWidget* widget, const QString& name)
{
    // A widget without the property reads as an empty string, so an empty name on a fresh widget
    // counts as already shown and logs nothing.
    if (artworkNameOf(widget) == name)
        return false;
    // Recorded before the picture is loaded, so a name that cannot be found is not looked up and
    // logged again at every refresh.
    widget->setProperty(kArtworkNameProperty, name);
    return true;
}

void warnUnknown(const QString& name)
{
    qWarning().noquote() << QStringLiteral("artwork: no image named \"%1\"").arg(name);
}

}  // namespace

QString artworkPath(const QString& name)
{
    const QString path = resourcePath(name);
    if (name.isEmpty() || !QFile::exists(path)) {
        warnUnknown(name);
        return {};
    }
    return path;
}

QIcon artworkIcon(const QString& name)
{
    const QString path = artworkPath(name);
    if (path.isEmpty())
        return {};
    return QIcon(path);
}

QSize artworkSize(const QString& name)
{
    const QString path = artworkPath(name);
    if (path.isEmpty())
        return {};
    return QSvgRenderer(path).defaultSize();
}

QPixmap artworkPixmap(const QString& name, const QSize& size, qreal devicePixelRatio)
{
    const QString path = artworkPath(name);
    if (path.isEmpty())
        return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        qWarning().noquote() << QStringLiteral("artwork: cannot read %1").arg(path);
        return {};
    }
    const QSize logical = size.isEmpty() ? renderer.defaultSize() : size;
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : qGuiApp->devicePixelRatio();
    // Sized in device pixels: 48 x 72 at ratio 2 gives 96 x 144, which the ratio set after
    // painting shows as 48 x 72 again.
    QPixmap pixmap(logical * ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

void setArtworkIcon(QAbstractButton* button, const QString& name)
{
    if (takeArtworkName(button, name))
        button->setIcon(artworkIcon(name));
}

void setArtworkPixmap(QLabel* label, const QString& name)
{
    if (takeArtworkName(label, name))
        label->setPixmap(artworkPixmap(name, label->size()));
}

QString artworkNameOf(const QWidget* widget)
{
    return widget->property(kArtworkNameProperty).toString();
}
