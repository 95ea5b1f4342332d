/*
 * Turns what the view shows into an encoded picture for the clipboard, a file on the desktop, or a
 * drag out of the window. The three ways share one path: rectForCapture picks the area,
 * captureRect cuts it out of the composed picture, and dataWithImage encodes it in the format held
 * in mCaptureFormat. Empty data means failure throughout, and the error text then goes to the log.
 * A drag's file lives in mDragOutFolder, so that folder has to outlast the drag.
 */
#include "view/MMovieView.h"

#include "movie/MMovie.h"
#include "view/CaptureFile.h"
#include "view/CaptureFormat.h"
#include "view/MMovieViewDelegate.h"

#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>

#include <cmath>

namespace {
constexpr double kThumbnailSide = 192.0;
} // namespace

// The alternate flag inverts the stored setting: with letter boxes included, alternate true gives
// the movie rectangle alone, and with them excluded it gives the whole view.
MRect MMovieView::rectForCapture(bool alternate) const
{
    const MRect bounds{0, 0, static_cast<double>(width()), static_cast<double>(height())};
    const bool wholeView = mIncludeLetterBoxOnCapture != alternate;
    return wholeView ? bounds : mMovieRect;
}

// The picture as shown without the messages, cropped to the rectangle's device pixels.
QImage MMovieView::captureRect(const MRect& rect)
{
    // Rounding a NaN or an infinity to int is undefined, so such a rectangle ends as a null image
    // before any pixel arithmetic.
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
    const QImage composed = finite ? pictureImage() : QImage();
    if (composed.isNull() || width() <= 0)
        return {};
    // Image pixels per view unit: an image 1600 wide for a view 800 wide gives 2.
    const double scale = static_cast<double>(composed.width()) / width();
    // The rectangle's y counts from the bottom, image rows from the top. In a view 600 high, y 100
    // with height 450 starts at row 50, before scaling.
    const double top = height() - rect.y - rect.height;
    // QRect's second corner is inclusive, hence the -1. Both edges are rounded rather than the
    // size, and the intersection drops whatever lies outside the image.
    const QRect pixels = QRect(QPoint(qRound(rect.x * scale), qRound(top * scale)),
                               QPoint(qRound((rect.x + rect.width) * scale) - 1, qRound((top + rect.height) * scale) - 1))
                             .intersected(composed.rect());
    if (pixels.isEmpty())
        return {};
    // copy() keeps the device pixel ratio; setting it to 1 makes the result count in plain pixels.
    QImage image = composed.copy(pixels).convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
}

QByteArray MMovieView::dataWithImage(const QImage& image, QString& error) const
{
    return CaptureFormat(mCaptureFormat).encode(image, error);
}

QString MMovieView::fileExtensionForCaptureFormat(int format)
{
    return CaptureFormat(format).fileExtension();
}

QString MMovieView::movieFileBaseName() const
{
    // The delegate's URL comes first, and the movie's own path is used when that is empty. Just
    // the last suffix is cut: "a.b.mkv" gives "a.b".
    QUrl url = mDelegate ? mDelegate->movieURL() : QUrl();
    if (url.isEmpty() && mMovie)
        url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(mMovie->url())));
    return QFileInfo(url.fileName()).completeBaseName();
}

QString MMovieView::capturePathAtDirectory(const QString& directory) const
{
    return CaptureFile::capturePathAtDirectory(directory, movieFileBaseName(), fileExtensionForCaptureFormat(mCaptureFormat));
}

QImage MMovieView::getCurrentImage(bool alternate)
{
    return captureRect(rectForCapture(alternate));
}

bool MMovieView::copyCurrentImage(bool alternate)
{
    if (!mMovie)
        return false;
    QString error;
    const QByteArray data = dataWithImage(getCurrentImage(alternate), error);
    if (data.isEmpty()) {
        qWarning().noquote() << "copy: the picture cannot be encoded:" << error;
        return false;
    }
    // The clipboard takes ownership of the mime data.
    auto* mimeData = new QMimeData;
    mimeData->setData(CaptureFormat(mCaptureFormat).mimeType(), data);
    QGuiApplication::clipboard()->setMimeData(mimeData);
    return true;
}

QString MMovieView::saveCurrentImage(bool alternate)
{
    if (!mMovie)
        return {};
    QString error;
    QString path;
    const QByteArray data = dataWithImage(getCurrentImage(alternate), error);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The folder is made only once there is data to write. If making it fails, error is still
    // empty, which is how the warning below tells the two cases apart.
    if (!data.isEmpty() && QDir().mkpath(desktop))
        path = CaptureFile::writeNew(desktop, movieFileBaseName(), fileExtensionForCaptureFormat(mCaptureFormat), data, error);
    if (path.isEmpty())
        qWarning().noquote() << "save capture:" << (error.isEmpty() ? QStringLiteral("cannot make ") + desktop : error);
    showCaptureAlert(!path.isEmpty());
    return path;
}

// The texts of this alert are fixed, whatever the interface language.
void MMovieView::showCaptureAlert(bool succeeded)
{
    const QString text = succeeded ? QStringLiteral("영상을 성공적으로 캡쳐했습니다.") : QStringLiteral("영상 캡쳐에 실패했습니다.");
    auto* box = new QMessageBox(succeeded ? QMessageBox::Information : QMessageBox::Warning, QStringLiteral("dashview"),
                                text, QMessageBox::NoButton, window());
    box->addButton(QStringLiteral("확인"), QMessageBox::AcceptRole);
    // open() returns at once, so the box lives on the heap and deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->open();
}

// The longer side becomes 192 and the other keeps the ratio: 1920x1080 gives 192x108, 600x800
// gives 144x192. Smaller images are scaled up, and an empty size gives an invalid one.
QSizeF MMovieView::thumbnailSizeForImageSize(QSizeF size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    if (size.width() >= size.height())
        return {kThumbnailSide, size.height() * kThumbnailSide / size.width()};
    return {size.width() * kThumbnailSide / size.height(), kThumbnailSide};
}

// The caller owns the returned data and gets the picture through image for its thumbnail. Null
// means that there is nothing to drag, and no folder is kept then.
QMimeData* MMovieView::captureDragData(bool alternate, QImage& image)
{
    if (!mMovie)
        return nullptr;
    image = getCurrentImage(alternate);
    QString error;
    const QByteArray data = dataWithImage(image, error);
    // The previous drag's file goes; its drop has long been taken.
    mDragOutFolder = std::make_unique<QTemporaryDir>();
    QString path;
    if (!data.isEmpty() && mDragOutFolder->isValid())
        path = CaptureFile::writeNew(mDragOutFolder->path(), movieFileBaseName(), fileExtensionForCaptureFormat(mCaptureFormat), data, error);
    if (path.isEmpty()) {
        qWarning().noquote() << "drag capture:" << error;
        mDragOutFolder.reset();
        return nullptr;
    }
    auto* mimeData = new QMimeData;
    // The drag offers both the file and the encoded bytes, so a target can take whichever it
    // understands.
    mimeData->setUrls({QUrl::fromLocalFile(path)});
    mimeData->setData(CaptureFormat(mCaptureFormat).mimeType(), data);
    return mimeData;
}
