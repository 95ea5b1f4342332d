/*
 * Applies volume, muting and audio track choices to the open movie and the system's volume device.
 * User input for the volume ends in setVolume or setMuted, which write the new state and then have
 * updateVolumeUI bring the widgets in line. A stored preference, reversed by Alt, decides which of
 * the two volumes is meant. The movie's level is kept in the preferences and the system's in
 * _systemVolume, where a negative number stands for unknown. The main window and both device
 * objects must exist before readAudioDevices runs.
 */
#include "app/AppController.h"

#include "app/MovieFactory.h"
#include "movie/MMovie.h"
#include "platform/DigitalAudioOut.h"
#include "platform/SystemVolume.h"
#include "platform/VolumeRounding.h"
#include "prefs/UserDefaults.h"
#include "ui/Artwork.h"
#include "ui/MainWindow.h"
#include "ui/PlayPanel.h"
#include "ui/MenuAction.h"
#include "ui/VolumeButtonImages.h"

#include <QAction>
#include <QDebug>
#include <QKeySequence>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

namespace {
// The literal 4 in volumeAction and updateVolumeUI is this same scale, so the three have to change
// together.
constexpr double kMaxMovieVolume = 4;
constexpr double kMovieVolumeStep = 0.1;
constexpr double kSystemVolumeStep = 0.05;
// The sliders run in hundredths of their 0..4 scale.
constexpr double kSliderUnits = 100;
// One wheel notch, in eighths of a degree.
constexpr int kWheelNotch = 120;

const QString kVolumeKey = QStringLiteral("Volume");
const QString kUpdateSystemVolumeKey = QStringLiteral("UpdateSystemVolume");
} // namespace

// The change callback sits on the device object, so readAudioDevices must run again to set it on
// the new one.
void AppController::useAudioDevices(std::unique_ptr<SystemVolume> volumeDevice, std::unique_ptr<DigitalAudioOut> digitalOut)
{
    mSystemVolume = std::move(volumeDevice);
    mDigitalAudioOut = std::move(digitalOut);
    readAudioDevices();
}

void AppController::readAudioDevices()
{
    _audioDeviceSupportsDigital = mDigitalAudioOut->audioDeviceSupportsDigital();
    mDigitalAudioOut->watchDeviceChanges([this] { audioDeviceChanged(); });
    _systemVolume = systemVolume();
    updateVolumeMenuItems();
    updateVolumeUI();
    updateAudioOutUI();
}

// Run this once, with the volume items already in the menu: a second call would connect everything
// twice, and one click on mute would then toggle it twice.
void AppController::initAudioUIItem()
{
    MainWindow& w = *mMainWindow;
    // The slider shows the usual volume and changes only that one, Alt or not.
    connect(w._volumeSlider, &QSlider::valueChanged, this, [this] { volumeAction(0); });
    connect(w.mBtnVolume, &QToolButton::clicked, this, &AppController::muteAction);
    connect(w._muteMenuItem, &QAction::triggered, this, &AppController::muteAction);
    for (QAction* item : menuItemsWithAction(w.mMenuControl, MenuAction::volumeAction)) {
        // The items for the other volume act as if Alt were held, whatever is held.
        const Qt::KeyboardModifiers modifiers = std::abs(menuTagOf(item)) == 2 ? Qt::AltModifier : Qt::NoModifier;
        connect(item, &QAction::triggered, this, [this, item, modifiers] { volumeAction(menuTagOf(item), modifiers); });
    }
    updateAudioTrackMenuItems();
    readAudioDevices();
}

// The != acts as an exclusive or: with the preference off, Alt selects the system volume; with it
// on, Alt selects the movie's.
bool AppController::isUpdateSystemVolume(Qt::KeyboardModifiers modifiers) const
{
    return _defaults.boolForKey(kUpdateSystemVolumeKey) != modifiers.testFlag(Qt::AltModifier);
}

bool AppController::isCurrentlyDigitalAudioOut() const
{
    return mDigitalAudioOut->isCurrentlyDigitalAudioOut(_movie.get());
}

void AppController::audioDeviceChanged()
{
    const bool supportsDigital = mDigitalAudioOut->retestDevice();
    if (supportsDigital == _audioDeviceSupportsDigital)
        return;
    _audioDeviceSupportsDigital = supportsDigital;
    // The tracks' mode is fixed when they open.
    if (_movie) {
        reopenMovieWithMovieClass(movieClassOf(*_movie));
        return;
    }
    updateVolumeUI();
    updateAudioOutUI();
}

void AppController::updateAudioOutUI()
{
    const AudioRoute device = _audioDeviceSupportsDigital ? AudioRoute::Digital : AudioRoute::Analog;
    const AudioRoute output = !_movie ? AudioRoute::None : isCurrentlyDigitalAudioOut() ? AudioRoute::Digital : AudioRoute::Analog;
    emit audioRoutesChanged(device, output);
}

float AppController::systemVolume()
{
    return mSystemVolume->volume();
}

bool AppController::setSystemVolume(float volume)
{
    return mSystemVolume->setVolume(volume);
}

void AppController::volumeUp(Qt::KeyboardModifiers modifiers)
{
    stepVolume(1, modifiers);
}

void AppController::volumeDown(Qt::KeyboardModifiers modifiers)
{
    stepVolume(-1, modifiers);
}

// The movie's step starts from the stored level, not from the movie itself, whose volume is held
// at 1.0 during digital output.
void AppController::stepVolume(int direction, Qt::KeyboardModifiers modifiers)
{
    if (!isUpdateSystemVolume(modifiers)) {
        setVolume(float(_defaults.floatForKey(kVolumeKey) + direction * kMovieVolumeStep), modifiers);
        return;
    }
    // The desktop may have changed it since: step from what it is now.
    _systemVolume = systemVolume();
    if (_systemVolume < 0) {
        setMessage(languageText(QStringLiteral("system_volume_unknown")));
        return;
    }
    setVolume(float(_systemVolume + direction * kSystemVolumeStep), modifiers);
}

// The level is on its target's own scale, 0..1 for the system and 0..4 for the movie, so the
// modifiers must be those the caller scaled it with.
void AppController::setVolume(float volume, Qt::KeyboardModifiers modifiers)
{
    // Unmuting may redraw the slider at the old level; the new one survives because volumeAction
    // read it from the slider before calling.
    if (isMuted())
        setMuted(false);
    const double value = std::max(double(volume), 0.0);
    const bool systemTarget = isUpdateSystemVolume(modifiers);
    // During digital output neither volume is changed: the movie goes to 1.0 and the stored level
    // stays for later. With a digital device but analog output, only the system volume is refused;
    // a movie level goes on to the code below.
    if (_audioDeviceSupportsDigital && (isCurrentlyDigitalAudioOut() || systemTarget)) {
        if (isCurrentlyDigitalAudioOut()) {
            if (_movie)
                _movie->setVolume(1.0f);
            setMessage(languageText(QStringLiteral("volume_digital_out")));
        } else {
            setMessage(languageText(QStringLiteral("system_volume_digital_out")));
        }
        updateVolumeUI();
        return;
    }
    if (systemTarget) {
        // A slider at 137 asks for 1.37 / 4 = 0.3425, which becomes 0.34; updateVolumeUI then puts
        // the slider at 0.34 * 4 * 100 = 136.
        const float level = float(roundedToHundredths(std::min(value, 1.0)));
        if (!setSystemVolume(level)) {
            // After a failed write the level is read afresh, so the slider does not show one that
            // was never set.
            _systemVolume = systemVolume();
            setMessage(languageText(QStringLiteral("system_volume_unknown")));
            updateVolumeUI();
            return;
        }
        _systemVolume = level;
        setMessage(QStringLiteral("%1 %2").arg(languageText(QStringLiteral("system_volume"))).arg(level, 0, 'f', 2));
    } else {
        const float level = float(roundedToTenths(std::min(value, kMaxMovieVolume)));
        if (_movie)
            _movie->setVolume(level);
        // Stored even with no movie open, so that startMovieAudio can give it to the next one.
        _defaults.setFloat(kVolumeKey, level);
        setMessage(QStringLiteral("%1 %2").arg(languageText(QStringLiteral("volume"))).arg(level, 0, 'f', 1));
    }
    updateVolumeUI();
}

bool AppController::isMuted() const
{
    return _movie ? _movie->muted() : mIsMuted;
}

void AppController::setMuted(bool muted)
{
    mIsMuted = muted;
    if (_movie)
        _movie->setMuted(muted);
    setMessage(languageText(muted ? QStringLiteral("mute") : QStringLiteral("unmute")));
    // Muting leaves _systemVolume alone, and that is what unmuting writes back: at 0.35, muting
    // sends 0 and unmuting sends 0.35. An unknown, negative level is not sent.
    if (!isCurrentlyDigitalAudioOut() && isUpdateSystemVolume()) {
        if (muted)
            setSystemVolume(0);
        else if (_systemVolume >= 0 && _systemVolume <= 1)
            setSystemVolume(_systemVolume);
    }
    updateVolumeUI();
}

// Only the sign of the tag counts, so 2 steps no further than 1. Tag 0 takes the slider's
// position: 200 means 2.0 for the movie or 0.5 for the system.
void AppController::volumeAction(int tag, Qt::KeyboardModifiers modifiers)
{
    if (tag < 0) {
        volumeDown(modifiers);
    } else if (tag > 0) {
        volumeUp(modifiers);
    } else {
        const double value = mMainWindow->_volumeSlider->value() / kSliderUnits;
        setVolume(float(isUpdateSystemVolume(modifiers) ? value / 4 : value), modifiers);
    }
}

void AppController::muteAction()
{
    setMuted(!isMuted());
}

void AppController::scrollWheelAction(int angleDeltaY, Qt::KeyboardModifiers modifiers)
{
    // Fine-grained wheels and touchpads send parts of a notch; a step waits for a whole one.
    mWheelRemainder += angleDeltaY;
    // What is left carries over to the next event with its sign: 300 makes two steps and leaves
    // 60, and a following -60 cancels that without a step.
    while (mWheelRemainder >= kWheelNotch) {
        mWheelRemainder -= kWheelNotch;
        volumeUp(modifiers);
    }
    while (mWheelRemainder <= -kWheelNotch) {
        mWheelRemainder += kWheelNotch;
        volumeDown(modifiers);
    }
}

// The signal goes out before the early return below, so listeners hear of a change even when the
// system volume is unknown.
void AppController::updateVolumeUI()
{
    emit playerStateChanged();
    double level = 0;
    bool muted = isMuted();
    if (!_audioDeviceSupportsDigital && isUpdateSystemVolume()) {
        if (_systemVolume < 0)
            return;
        level = roundedToHundredths(_systemVolume * 4);
    } else {
        level = _movie ? _movie->volume() : _defaults.floatForKey(kVolumeKey);
    }
    MainWindow& w = *mMainWindow;
    // setChecked emits neither triggered nor clicked, the signals tied to muteAction, so matching
    // the check marks cannot toggle muting again.
    if (w._muteMenuItem->isChecked() != muted)
        w._muteMenuItem->setChecked(muted);
    if (w.mBtnVolume->isChecked() != muted)
        w.mBtnVolume->setChecked(muted);
    setArtworkIcon(w.mBtnVolume, VolumeButtonImages::forLevel(level, muted).main);
    if (_playPanel)
        _playPanel->setVolume(level, muted);
    // Truncating would lose a unit: 0.7 held as a float is slightly less than 0.7, and 69.99999
    // would become 69.
    const int sliderValue = int(std::lround(level * kSliderUnits));
    if (w._volumeSlider->value() != sliderValue) {
        // Unblocked, setValue would emit valueChanged and so call volumeAction(0), setting the
        // volume as if the user had moved the slider.
        const QSignalBlocker blocker(w._volumeSlider);
        w._volumeSlider->setValue(sliderValue);
    }
}

void AppController::updateVolumeMenuItems()
{
    const bool system = _defaults.boolForKey(kUpdateSystemVolumeKey);
    for (QAction* item : menuItemsWithAction(mMainWindow->mMenuControl, MenuAction::volumeAction)) {
        // With the preference on, tag 1 gets "system_volume_up" and tag -2 gets "volume_down".
        // This must agree with initAudioUIItem, which passes Alt for the tags 2 and -2.
        const int tag = menuTagOf(item);
        // Tags 1 and -1 change the usual volume, 2 and -2 the other one.
        const bool itemIsSystem = (std::abs(tag) == 1) == system;
        const QString key = QStringLiteral("%1volume_%2").arg(itemIsSystem ? "system_" : "", tag > 0 ? "up" : "down");
        item->setText(languageText(key));
    }
    mMainWindow->_muteMenuItem->setText(languageText(QStringLiteral("mute")));
}

// Needs an open movie. For a new series the remembered tracks are dropped, which makes
// autoenableAudioTracks fall back to the first one.
void AppController::startMovieAudio(bool sameSeries)
{
    if (!sameSeries)
        _audioTrackIndexSet.clear();
    autoenableAudioTracks();
    // The movie takes its own volume; opening never moves the system's.
    _movie->setVolume(isCurrentlyDigitalAudioOut() ? 1.0f : float(_defaults.floatForKey(kVolumeKey)));
    _movie->setMuted(mIsMuted);
    updateVolumeUI();
}

// Needs an open movie, so it has to run before the old one is let go; autoenableAudioTracks
// applies the result to the next.
void AppController::rememberAudioTracks()
{
    _audioTrackIndexSet.clear();
    const auto& tracks = _movie->audioTracks();
    for (size_t index = 0; index < tracks.size(); ++index)
        if (tracks[index]->isEnabled())
            _audioTrackIndexSet.insert(int(index));
}

void AppController::autoenableAudioTracks()
{
    if (!_movie)
        return;
    const int count = int(_movie->audioTracks().size());
    // Digital output keeps only the lowest remembered track: {1, 3} becomes {1}. If the new movie
    // has a single track, the next step removes 1 too and the set ends as {0}.
    if (!_audioTrackIndexSet.empty() && isCurrentlyDigitalAudioOut() && _audioTrackIndexSet.size() > 1)
        _audioTrackIndexSet = {*_audioTrackIndexSet.begin()};
    // A movie with fewer tracks than the one before keeps those it has.
    std::erase_if(_audioTrackIndexSet, [count](int index) { return index >= count; });
    if (_audioTrackIndexSet.empty() && count > 0)
        _audioTrackIndexSet = {0};
    // Every movie opens with its first track on: enabling it again would only try the output a
    // second time where the movie just found no device.
    if (_audioTrackIndexSet == std::set<int>{0})
        return;
    enableAudioTracksInIndexSet(_audioTrackIndexSet);
}

void AppController::enableAudioTracksInIndexSet(const std::set<int>& indexSet)
{
    if (!_movie)
        return;
    const auto& tracks = _movie->audioTracks();
    // Unwanted tracks go off before others come on, so old and new are not enabled together.
    // Tracks already in the right state are left alone, and an empty set turns all of them off.
    for (size_t index = 0; index < tracks.size(); ++index)
        if (!indexSet.contains(int(index)) && tracks[index]->isEnabled())
            tracks[index]->setEnabled(false);
    for (int index : indexSet)
        if (index >= 0 && size_t(index) < tracks.size() && !tracks[size_t(index)]->isEnabled())
            tracks[size_t(index)]->setEnabled(true);
}

void AppController::changeAudioTrack(int index)
{
    if (!_movie)
        return;
    const auto& tracks = _movie->audioTracks();
    const int count = int(tracks.size());
    if (count == 0 || index < -1 || index >= count)
        return;
    const float rate = _movie->rate();
    // Playback stands still during the switch; restoring the saved rate at the end leaves a paused
    // movie paused.
    _movie->setRate(0);
    if (index == -1) {
        const auto enabled = std::find_if(tracks.begin(), tracks.end(), [](const auto& track) { return track->isEnabled(); });
        // With three tracks and the last one enabled, (2 + 1) % 3 = 0 wraps round to the first.
        index = enabled == tracks.end() ? (count + 1) % count : (int(enabled - tracks.begin()) + 1) % count;
    }
    enableAudioTracksInIndexSet({index});
    setMessage(languageText(QStringLiteral("sound_track_selected")).arg(QString::fromStdString(tracks[size_t(index)]->name())));
    updateAudioTrackMenuItems();
    _movie->setRate(rate);
}

void AppController::audioTrackAction(int tag)
{
    changeAudioTrack(tag);
}

void AppController::updateAudioTrackMenuItems()
{
    QMenu* menu = mMainWindow->mMenuVideo;
    const QList<QAction*> old = menuItemsWithAction(menu, MenuAction::audioTrackAction);
    const qsizetype start = old.isEmpty() ? menu->actions().size() : menu->actions().indexOf(old.front());
    for (QAction* item : old) {
        menu->removeAction(item);
        // The item may be the one whose trigger is running.
        item->deleteLater();
    }
    const QList<QAction*> rest = menu->actions();
    // If the old items stood at 4 and 5, position 4 now holds what used to be at 6, and the new
    // items go in before it. This relies on the old items being adjacent. A null pointer makes
    // insertAction append.
    QAction* before = start < rest.size() ? rest.at(start) : nullptr;

    auto addItem = [&](const QString& title, int tag, bool checkable) {
        auto* item = new QAction(title, menu);
        setMenuAction(item, MenuAction::audioTrackAction, tag);
        item->setCheckable(checkable);
        item->setShortcut(MainWindow::audioTrackKey(tag));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, tag] { audioTrackAction(tag); });
        menu->insertAction(before, item);
        return item;
    };
    const size_t count = _movie ? _movie->audioTracks().size() : 0;
    for (size_t index = 0; index < count; ++index) {
        const MTrack& track = *_movie->audioTracks()[index];
        addItem(QString::fromStdString(track.name()), int(index), true)->setChecked(track.isEnabled());
    }
    if (count > 1)
        addItem(languageText(QStringLiteral("sound_track_rotation")), -1, false);
    // Choosing this entry changes nothing, since changeAudioTrack returns when there are no
    // tracks. The empty key sequence removes the shortcut that addItem set for tag 0.
    if (count == 0)
        addItem(languageText(QStringLiteral("no_sound_track")), 0, false)->setShortcut(QKeySequence());
}
