/*
 * Creates the decoder button and the size and rate label, and turns the existing time field into
 * something clickable through an event filter. That field must exist before the readouts are
 * built.
 */
#include "ui/MainWindow.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {
// Above the side area, beside nothing else: the decoder and the open file's size and rate.
constexpr int kReadoutX = 766;
// The button spans y 56 to 84 and the label 58 to 82, so both centre on 70.
constexpr int kReadoutY = 56;
} // namespace

void MainWindow::buildReadouts()
{
    _decoderButton = new QToolButton(centralWidget());
    _decoderButton->setGeometry(kReadoutX, kReadoutY, 46, 28);
    _decoderButton->setIconSize(QSize(40, 22));
    _decoderButton->setAutoRaise(true);
    _decoderButton->setFocusPolicy(Qt::NoFocus);
    _decoderButton->setEnabled(false);

    _dataSizeBpsTextField = new QLabel(centralWidget());
    _dataSizeBpsTextField->setObjectName("dataSize");
    _dataSizeBpsTextField->setGeometry(kReadoutX + 52, kReadoutY + 2, 198, 24);
    _dataSizeBpsTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    _rTimeTextField->setCursor(Qt::PointingHandCursor);
    _rTimeTextField->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _rTimeTextField && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A label has no click signal, so a left release stands in for one; returning true stops
        // the event here, while others go on to the base class.
        emit rTimeTextFieldClicked();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
