/*
 * Applies picture settings to the movie view, namely mirror turns and colour controls, and prints
 * the current picture. The colour sliders are the source of the values: a change is read from the
 * slider, scaled, rounded, given to the view, shown as a message and passed on to the control
 * panel. Resetting goes down the same path after moving the sliders. Printing takes one image from
 * the view and draws it on the default printer.
 */
#include "app/AppController.h"
#include "app/AppLog.h"

#include "app/PlaybackText.h"
#include "movie/MMovie.h"
#include "ui/MainWindow.h"
#include "view/MMovieView.h"

#include <QDebug>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSlider>

namespace {
// The toolbar's colour sliders run in hundredths.
constexpr double kSliderScale = 100.0;

// resetColorSliderItem() counts through these values while it walks its slider array, so both must
// keep the same order.
enum ColorTag { Brightness = 0, Contrast = 1, Saturation = 2 };
} // namespace

void AppController::touchBtnRightLeftTurn()
{
    toggleVideoTurn(mIsRightLeftTurn, mIsTopBottomTurn, &MMovieView::turnVideoRightWithValue);
}

void AppController::touchBtnTopBottomTurn()
{
    toggleVideoTurn(mIsTopBottomTurn, mIsRightLeftTurn, &MMovieView::turnVideoTopWithValue);
}

// Both flags are references to members, so the change lasts. The view is given the flag as it
// stands and the flag is flipped afterwards: it holds what the next press will pass. From false,
// one press passes false and leaves true, and the next passes true. Clearing the other flag makes
// that button start again from false.
void AppController::toggleVideoTurn(bool& turn, bool& otherTurn, void (MMovieView::*applyTurn)(bool))
{
    if (!_movie)
        return;
    // The view holds one transform: one turn replaces the other.
    otherTurn = false;
    (mMainWindow->movieView()->*applyTurn)(turn);
    turn = !turn;
    refreshUIItem();
}

void AppController::tarvoxVideoColorControlsAction(int tag)
{
    qCDebug(lcApp) << "videoColorControlsAction..";
    MainWindow& w = *mMainWindow;
    MMovieView& view = *w.movieView();
    switch (tag) {
    case Brightness:
        view.setBrightness(PlaybackText::roundToNearest005(w.mSldBrightness->value() / kSliderScale));
        // The message reads the value back from the view, so it shows what the view holds after
        // rounding and not the raw slider position.
        setMessage(QStringLiteral("%1 %2").arg(tr("Brightness")).arg(view.brightness(), 0, 'f', 2));
        break;
    case Contrast:
        view.setContrast(PlaybackText::roundToNearest005(w.mSldContrast->value() / kSliderScale));
        setMessage(QStringLiteral("%1 %2").arg(tr("Contrast")).arg(view.contrast(), 0, 'f', 2));
        break;
    case Saturation:
        view.setSaturation(PlaybackText::roundToNearest005(w.mSldChroma->value() / kSliderScale));
        setMessage(QStringLiteral("%1 %2").arg(tr("Saturation")).arg(view.saturation(), 0, 'f', 2));
        break;
    default:
        break;
    }
    updateControlPanel();
}

void AppController::resetColorSliderItem()
{
    mCurrBrightness = 0;
    mCurrContrast = 1;
    mCurrChroma = 1;
    MainWindow& w = *mMainWindow;
    const std::pair<QSlider*, double> sliders[] = {
        {w.mSldBrightness, mCurrBrightness}, {w.mSldContrast, mCurrContrast}, {w.mSldChroma, mCurrChroma}};
    int tag = Brightness;
    for (const auto& [slider, value] : sliders) {
        // With its signals blocked, moving the slider runs none of its connected slots; the direct
        // call below applies the value once, even when the slider already stood there. The scaled
        // values are 0, 100 and 100.
        const QSignalBlocker blocker(slider);
        slider->setValue(int(value * kSliderScale));
        tarvoxVideoColorControlsAction(tag++);
    }
}

void AppController::touchBtnPrint()
{
    qCDebug(lcApp) << "touchBtnPrint..";
    if (!_movie) {
        showSheetAlert(QStringLiteral("msg_no_file_is_currently_played"));
        return;
    }
    // The toolbar button has tag 0: the capture area the preference chooses.
    const QImage picture = mMainWindow->movieView()->getCurrentImage(false);
    if (picture.isNull())
        return;
    // Checked before a QPrinter is made, so that a system without a printer gets an explanation in
    // place of a failed print.
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull()) {
        QMessageBox* box = new QMessageBox(QMessageBox::Warning, tr("Print"),
                                           tr("No printer is set up. Add a printer in the system settings and try again."),
                                           QMessageBox::Ok, mMainWindow.get());
        // open() returns at once and the box outlives this method, so it deletes itself on
        // closing. It still exists when its text is emitted below.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        keepWindowBelowWhileShown(box);
        box->open();
        emit alertShown(box->text());
        return;
    }
    QPrinter printer(printerInfo);
    QPainter painter;
    if (!painter.begin(&printer)) {
        qWarning() << "print: the printer could not be started";
        return;
    }
    // Fitted to one page, each axis scaled on its own.
    painter.drawImage(printer.pageRect(QPrinter::DevicePixel), picture);
    // Ending the painter finishes the page and hands the job to the printer while the printer
    // object still exists.
    painter.end();
}
