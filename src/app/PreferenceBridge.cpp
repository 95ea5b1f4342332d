/*
 * Carries one changed preference at a time to the part of the running application that must follow
 * it. preferenceChanged deals with the controller's effects itself and hands those of the movie
 * view and the subtitles to two private helpers. The effect decides how the value is read, as a
 * bool, a number or a string, and a tag or mask narrows the target where one is needed. The class
 * keeps no copy of any preference; its only state is the reference to the controller.
 */
#include "app/PreferenceBridge.h"

#include "app/AppController.h"
#include "app/SubtitleCommands.h"
#include "platform/MapView.h"
#include "ui/MainWindow.h"
#include "view/MMovieView.h"
#include "view/SubtitleAttributes.h"

#include <QGuiApplication>

// The window's attribute bits are the view's.
static_assert(uint32_t(PreferenceChange::FontNameSize) == SubtitleAttributes::FontNameSize
              && uint32_t(PreferenceChange::TextColor) == SubtitleAttributes::TextColor
              && uint32_t(PreferenceChange::StrokeColor) == SubtitleAttributes::StrokeColor
              && uint32_t(PreferenceChange::StrokeWidth) == SubtitleAttributes::StrokeWidth
              && uint32_t(PreferenceChange::ShadowColor) == SubtitleAttributes::ShadowColor
              && uint32_t(PreferenceChange::ShadowBlur) == SubtitleAttributes::ShadowBlur
              && uint32_t(PreferenceChange::ShadowOffset) == SubtitleAttributes::ShadowOffset
              && uint32_t(PreferenceChange::ShadowDarkness) == SubtitleAttributes::ShadowDarkness);

// An effect without a case here falls through to applySubtitleChange, which ignores what it does
// not know either. A new view effect therefore needs two cases, one here to route it and one in
// applyViewChange to act on it.
void PreferenceBridge::preferenceChanged(const PreferenceChange& change)
{
    using E = PreferenceChange::Effect;
    switch (change.effect) {
    case E::AlwaysOnTop: mController.setAlwaysOnTopEnabled(change.value.toBool()); break;
    case E::AlwaysOnTopOnPlaying: mController.updateAlwaysOnTop(); break;
    // Switching on while the application is inactive starts nothing at this point, whereas
    // switching off stops the remote control in any state.
    case E::RemoteControl:
        // The window is part of the application: while it is up, the application is active.
        if (change.value.toBool() && QGuiApplication::applicationState() == Qt::ApplicationActive)
            mController.startRemoteControl();
        else if (!change.value.toBool())
            mController.stopRemoteControl();
        break;
    case E::SeekInterval: mController.setSeekInterval(change.value.toDouble(), change.tag); break;
    case E::UpdateSystemVolume:
        mController.updateVolumeMenuItems();
        mController.updateVolumeUI();
        break;
    case E::IncludeLetterBoxOnCapture: mController.setIncludeLetterBoxOnCapture(change.value.toBool()); break;
    case E::MapTileURLTemplate: mController.mapView()->setTileUrlTemplate(change.value.toString()); break;
    // Only the fill for the open movie's shape takes effect at once (tag 0 wide, 1 standard).
    case E::FullScreenFill: mController.setFullScreenFill(change.value.toInt(), change.tag == 0); break;
    case E::FullScreenUnderScan: mController.setFullScreenUnderScan(change.value.toFloat()); break;
    case E::ActivateOnDragging:
    case E::ViewDragAction:
    case E::CaptureFormat:
        applyViewChange(change);
        break;
    default:
        applySubtitleChange(change);
        break;
    }
}

void PreferenceBridge::applyViewChange(const PreferenceChange& change)
{
    using E = PreferenceChange::Effect;
    // The window and its view are dereferenced unchecked, so both must exist before a view
    // preference can change.
    MMovieView& view = *mController.mainWindow()->movieView();
    switch (change.effect) {
    case E::ActivateOnDragging: view.setActivateOnDragging(change.value.toBool()); break;
    case E::ViewDragAction: view.setViewDragAction(change.value.toInt()); break;
    case E::CaptureFormat: view.setCaptureFormat(change.value.toInt()); break;
    default: break;
    }
}

void PreferenceBridge::applySubtitleChange(const PreferenceChange& change)
{
    using E = PreferenceChange::Effect;
    SubtitleCommands& subtitles = mController.subtitleCommands();
    switch (change.effect) {
    case E::SubtitleEnable: subtitles.setSubtitleEnable(change.value.toBool()); break;
    // The new encoding goes along as the argument; the plain reopen below leaves the choice to the
    // controller's default.
    case E::SubtitleEncoding: mController.reopenSubtitles(change.value.toInt()); break;
    case E::ReopenSubtitles: mController.reopenSubtitles(); break;
    // The mask is passed on unconverted, which works because the static_assert above ties the two
    // sets of bits together. The values themselves are read from the user defaults, not from the
    // change, so they must be stored there before this call.
    case E::SubtitleAttributes: subtitles.applyDefaultAttributes(change.mask); break;
    case E::SubtitlePosition: subtitles.setSubtitlePosition(change.value.toInt()); break;
    case E::SubtitleHMargin: subtitles.setSubtitleHMargin(change.value.toFloat()); break;
    case E::SubtitleVMargin: subtitles.setSubtitleVMargin(change.value.toFloat()); break;
    case E::SubtitleLineSpacing: subtitles.setSubtitleLineSpacing(change.value.toFloat()); break;
    case E::LetterBoxHeight: subtitles.setLetterBoxHeight(change.value.toInt()); break;
    case E::SubtitleScreenMargin: subtitles.setSubtitleScreenMargin(change.value.toFloat()); break;
    default: break;
    }
}
