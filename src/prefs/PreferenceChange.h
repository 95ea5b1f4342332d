#pragma once

#include <QVariant>

#include <cstdint>

// What a preference control changes besides its key, for the application to apply at once.
struct PreferenceChange {
    enum class Effect {
        None,
        AlwaysOnTop,
        AlwaysOnTopOnPlaying,
        RemoteControl,
        SeekInterval,
        FullScreenFill,
        FullScreenUnderScan,
        UpdateSystemVolume,
        SubtitleEnable,
        SubtitleEncoding,
        // The subtitle look: `mask` says which attributes changed (the bits below).
        SubtitleAttributes,
        SubtitlePosition,
        SubtitleHMargin,
        SubtitleVMargin,
        SubtitleLineSpacing,
        LetterBoxHeight,
        SubtitleScreenMargin,
        ActivateOnDragging,
        ViewDragAction,
        CaptureFormat,
        IncludeLetterBoxOnCapture,
        ReopenSubtitles,
        MapTileURLTemplate,
    };
    // The movie view's subtitle attribute bits.
    enum Mask : uint32_t {
        FontNameSize = 1,
        TextColor = 2,
        StrokeColor = 4,
        StrokeWidth = 8,
        ShadowColor = 16,
        ShadowBlur = 32,
        ShadowOffset = 64,
        ShadowDarkness = 128,
    };

    Effect effect = Effect::None;
    QVariant value;
    // The control's tag: the seek step's index, or 0 for wide and 1 for standard movies.
    int tag = 0;
    uint32_t mask = 0;

    bool operator==(const PreferenceChange&) const = default;
};

// Applies the changes of the preferences window.
class PreferenceDelegate {
public:
    virtual ~PreferenceDelegate() = default;
    virtual void preferenceChanged(const PreferenceChange& change) = 0;
};
