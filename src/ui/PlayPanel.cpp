/*
 * Runs the floating transport panel of full screen. Pointer movement calls showPanel and a
 * periodic check calls autoHidePanel; both look at the windows and the pointer, and the timing
 * decision is left to mAutoHide. One opacity animation serves both fades, with mFadingOut
 * recording its direction, so a fade can be reversed midway. User input leaves as signals, and the
 * play and volume setters only update what is displayed.
 */
#include "ui/PlayPanel.h"

#include "ui/Artwork.h"
#include "ui/SeekSlider.h"
#include "ui/VolumeButtonImages.h"
#include "view/MMovieView.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Slider steps per unit of level, since QSlider holds integers: level 1.5 is position 150 and the
// range 0 to 4 becomes 0 to 400.
constexpr double kVolumeUnits = 100;

QToolButton* makeImageButton(QWidget* parent, const QString& image, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIconSize(QSize(28, 28));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(name);
    setArtworkIcon(button, image);
    return button;
}
} // namespace

PlayPanel::PlayPanel(PlayPanelAutoHide::Clock clock, QWidget* parent)
    : HUDPanel(parent)
    , mAutoHide(std::move(clock))
    , mFade(new QPropertyAnimation(this, "windowOpacity", this))
{
    // Together with showing without activation and the NoFocus policies, these flags leave the
    // movie window active, which showPanel and the hide check both test for.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(12, 6, 12, 8);
    auto* row = new QHBoxLayout;
    mPlayButton = makeImageButton(contentArea(), QStringLiteral("FSPlay"), tr("Play"));
    mMuteButton = makeImageButton(contentArea(), QStringLiteral("FSVolume"), tr("Mute"));
    mVolumeSlider = new QSlider(Qt::Horizontal, contentArea());
    mVolumeSlider->setRange(0, int(4 * kVolumeUnits));
    mVolumeSlider->setFixedWidth(110);
    mVolumeSlider->setFocusPolicy(Qt::NoFocus);
    row->addWidget(mPlayButton);
    row->addStretch(1);
    row->addWidget(mMuteButton);
    row->addWidget(mVolumeSlider);
    _seekSlider = new SeekSlider(contentArea());
    _seekSlider->setFixedHeight(24);
    layout->addLayout(row);
    layout->addWidget(_seekSlider);
    resize(480, 100);
    initHUDSubviews();

    connect(mPlayButton, &QToolButton::clicked, this, &PlayPanel::playRequested);
    connect(mMuteButton, &QToolButton::clicked, this, &PlayPanel::muteRequested);
    connect(mVolumeSlider, &QSlider::valueChanged, this, [this](int value) { emit volumeRequested(value / kVolumeUnits); });
    connect(mFade, &QPropertyAnimation::finished, this, [this] {
        // The signal comes at the end of a fade in too, so the flag decides whether to hide the
        // panel.
        if (mFadingOut)
            orderOut();
    });
}

void PlayPanel::setMovieURL(const QUrl& url)
{
    setTitle(url.isEmpty() ? QString() : url.fileName());
}

void PlayPanel::setPlaying(bool playing)
{
    setArtworkIcon(mPlayButton, playing ? QStringLiteral("FSPause") : QStringLiteral("FSPlay"));
    mPlayButton->setAccessibleName(playing ? tr("Pause") : tr("Play"));
}

void PlayPanel::setVolume(double level, bool muted)
{
    setArtworkIcon(mMuteButton, VolumeButtonImages::forLevel(level, muted).fullScreen);
    // Without the blocker, setting the slider would emit volumeRequested and send the displayed
    // level back as a user request.
    const QSignalBlocker blocker(mVolumeSlider);
    mVolumeSlider->setValue(int(std::lround(level * kVolumeUnits)));
}

// Compares global coordinates, so the argument must be a top-level window. Null or hidden windows
// count as not containing the pointer.
bool PlayPanel::pointerIn(const QWidget* window) const
{
    return window && window->isVisible() && window->frameGeometry().contains(QCursor::pos());
}

void PlayPanel::showPanel()
{
    if (!_movieView || !_movieView->movie() || !mMovieWindow || !mMovieWindow->isActiveWindow() || !pointerIn(mMovieWindow)
        || pointerIn(_controlPanel))
        return;
    // Reported on each accepted movement, even when the panel is already up.
    mAutoHide.panelShown();
    if (!isShownOrShowing())
        orderFrontWithFadeIn();
}

void PlayPanel::autoHidePanel()
{
    // Gathers the whole situation first, so the decision rests on one snapshot. A panel that is
    // fading out counts as not visible.
    PlayPanelAutoHide::Situation s;
    s.panelVisible = isShownOrShowing();
    s.dragging = _movingByDragging;
    s.movieWindowKey = mMovieWindow && mMovieWindow->isActiveWindow();
    s.pointerOverPanel = pointerIn(this);
    s.pointerInMovieWindow = pointerIn(mMovieWindow);
    s.pointerVisible = mMovieWindow && mMovieWindow->cursor().shape() != Qt::BlankCursor;
    s.controlPanelVisible = _controlPanel && _controlPanel->isVisible();
    const PlayPanelAutoHide::Decision decision = mAutoHide.autoHide(s);
    if (decision.hidePanel)
        orderOutWithFadeOut();
    // Hidden until the pointer moves again (the movie window shows it then).
    if (decision.hidePointer && mMovieWindow)
        mMovieWindow->setCursor(Qt::BlankCursor);
}

void PlayPanel::orderFrontWithFadeIn()
{
    moveToMovieWindowScreen();
    mFadingOut = false;
    mFade->stop();
    mFade->setDuration(kFadeMs);
    // A fade out interrupted at 0.4 continues upwards from 0.4; a hidden panel starts from 0.
    mFade->setStartValue(isVisible() ? windowOpacity() : 0.0);
    mFade->setEndValue(1.0);
    // Set before show() so that the panel does not flash at its previous opacity.
    setWindowOpacity(mFade->startValue().toDouble());
    show();
    raise();
    mFade->start();
}

void PlayPanel::orderOutWithFadeOut()
{
    if (!isVisible())
        return;
    // From here isShownOrShowing() is false, so a pointer movement during the fade can bring the
    // panel back.
    mFadingOut = true;
    mFade->stop();
    mFade->setDuration(kFadeMs);
    mFade->setStartValue(windowOpacity());
    mFade->setEndValue(0.0);
    mFade->start();
}

// Hides at once, either at the end of a fade out or when called directly. Stopping the animation
// and clearing the flag leave no half-finished fade for the next showing.
void PlayPanel::orderOut()
{
    mFade->stop();
    mFadingOut = false;
    mAutoHide.panelHidden();
    _seekSlider->hideMouseTimeToolTip();
    hide();
}

void PlayPanel::moveToMovieWindowScreen()
{
    if (!mMovieWindow)
        return;
    const QScreen* target = mMovieWindow->screen();
    const QScreen* current = QGuiApplication::screenAt(frameGeometry().center());
    if (!target)
        return;
    const QRect to = target->geometry();
    if (!current || current == target) {
        // Default place, used until the panel has been moved once: on a 1920 by 1080 screen at the
        // origin, a 480 by 100 panel goes to x 720, y 845. Qt sets WA_Moved on move(), so later
        // calls keep a dragged position.
        if (!testAttribute(Qt::WA_Moved))
            move(to.x() + (to.width() - width()) / 2, to.y() + to.height() - height() - to.height() / 8);
        return;
    }
    const QRect from = current->geometry();
    // Keeps the offset from the screen's corner: x 720 on a screen starting at 0 becomes 2640 on
    // one starting at 1920.
    move(to.x() + (x() - from.x()), to.y() + (y() - from.y()));
}

void PlayPanel::moveEvent(QMoveEvent* event)
{
    HUDPanel::moveEvent(event);
    // A move with a mouse button held counts as dragging; moves made by the code with no button
    // down do not.
    _movingByDragging = QApplication::mouseButtons() != Qt::NoButton;
}

void PlayPanel::mouseReleaseEvent(QMouseEvent* event)
{
    HUDPanel::mouseReleaseEvent(event);
    _movingByDragging = false;
}

void PlayPanel::wheelEvent(QWheelEvent* event)
{
    // The event is passed on by pointer and lives only during this handler, so receivers need a
    // direct connection.
    emit scrollWheel(event);
}
