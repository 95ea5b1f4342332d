/*
 * Holds the fixed table that says, for each bound preference key, its pane, how it is stored, how
 * it is rounded and which effect a change has. The small builders fill the rows, all() builds the
 * table once and find() searches it by key. storedValue() then turns a control's raw value into
 * the one to keep, by the rounding of its row. Nothing is written here; a binding is only a
 * description.
 */
#include "prefs/PreferenceBinding.h"

#include <QColor>

#include <cmath>

namespace {

using B = PreferenceBinding;
using E = PreferenceChange::Effect;
using M = PreferenceChange::Mask;

// Leaves rounding at None and the mask at 0. rounded() and look() build on it and set these where
// a row needs them.
B bind(const char* key, B::Pane pane, B::Storage storage, E effect = E::None, int tag = 0)
{
    B binding;
    binding.key = QString::fromLatin1(key);
    binding.pane = pane;
    binding.storage = storage;
    binding.effect = effect;
    binding.tag = tag;
    return binding;
}

// For the subtitle look. These rows share one effect, so the mask is what tells them apart: each
// passes the bit of the attribute it changes.
B look(const char* key, B::Storage storage, uint32_t mask, B::Rounding rounding = B::Rounding::None)
{
    B binding = bind(key, B::Pane::Subtitle, storage, E::SubtitleAttributes);
    binding.mask = mask;
    binding.rounding = rounding;
    return binding;
}

// Takes the binding by value and returns the changed copy, so it can wrap a bind() call inside the
// table.
B rounded(B binding, B::Rounding rounding)
{
    binding.rounding = rounding;
    return binding;
}

// A key should stand here once, since find() stops at the first row that has it. The number after
// an effect is the tag, which separates rows sharing that effect: the three seek intervals carry
// 0, 1 and 2.
std::vector<B> makeTable()
{
    const auto G = B::Pane::General;
    const auto V = B::Pane::Video;
    const auto A = B::Pane::Audio;
    const auto S = B::Pane::Subtitle;
    const auto D = B::Pane::Advanced;
    const auto Bool = B::Storage::Bool;
    const auto Int = B::Storage::Integer;
    const auto Float = B::Storage::Float;
    const auto Text = B::Storage::Text;
    const auto Color = B::Storage::Color;
    return {
        bind("OpeningView", G, Int),
        bind("AutodetectMovieSeries", G, Bool),
        bind("AutoPlayOnFullScreen", G, Bool),
        bind("AlwaysOnTop", G, Bool, E::AlwaysOnTop),
        bind("AlwaysOnTopOnPlaying", G, Bool, E::AlwaysOnTopOnPlaying),
        bind("DeactivateScreenSaver", G, Bool),
        bind("QuitWhenWindowClose", G, Bool),
        bind("RememberLastPlay", G, Bool),
        bind("SupportAppleRemote", G, Bool, E::RemoteControl),
        bind("FullNavUse", G, Bool),
        bind("FullNavShowiTunesMovies", G, Bool),
        bind("FullNavShowiTunesPodcasts", G, Bool),
        bind("FullNavShowiTunesTVShows", G, Bool),
        bind("FullNavOnStartup", G, Bool),
        bind("SeekInterval0", G, Float, E::SeekInterval, 0),
        bind("SeekInterval1", G, Float, E::SeekInterval, 1),
        bind("SeekInterval2", G, Float, E::SeekInterval, 2),
        bind("FullScreenEffect", V, Int),
        bind("FullScreenFillForWideMovie", V, Int, E::FullScreenFill, 0),
        bind("FullScreenFillForStdMovie", V, Int, E::FullScreenFill, 1),
        rounded(bind("FullScreenUnderScan", V, Float, E::FullScreenUnderScan), B::Rounding::TruncatedTenths),
        bind("FullScreenBlackScreens", V, Bool),
        bind("AutodetectDigitalAudioOut", A, Bool),
        bind("UpdateSystemVolume", A, Bool, E::UpdateSystemVolume),
        bind("SubtitleEnable", S, Bool, E::SubtitleEnable),
        bind("SubtitleEncoding", S, Int, E::SubtitleEncoding),
        look("SubtitleTextColor", Color, M::TextColor),
        look("SubtitleStrokeColor", Color, M::StrokeColor),
        look("SubtitleStrokeWidth", Float, M::StrokeWidth, B::Rounding::RoundedTenths),
        look("SubtitleShadowColor", Color, M::ShadowColor),
        look("SubtitleShadowOffset", Float, M::ShadowOffset, B::Rounding::RoundedTenths),
        look("SubtitleShadowDarkness", Int, M::ShadowDarkness, B::Rounding::Integer),
        look("SubtitleShadowBlur", Float, M::ShadowBlur, B::Rounding::RoundedTenths),
        bind("SubtitleVPosition", S, Int, E::SubtitlePosition),
        bind("SubtitleHMargin", S, Float, E::SubtitleHMargin, 1),
        bind("SubtitleVMargin", S, Float, E::SubtitleVMargin, 2),
        bind("SubtitleLineSpacing", S, Float, E::SubtitleLineSpacing, 3),
        bind("LetterBoxHeight", S, Int, E::LetterBoxHeight),
        bind("SubtitleScreenMargin", S, Float, E::SubtitleScreenMargin),
        bind("ActivateOnDragging", D, Bool, E::ActivateOnDragging),
        bind("ViewDragAction", D, Int, E::ViewDragAction),
        bind("CaptureFormat", D, Int, E::CaptureFormat),
        bind("IncludeLetterBoxOnCapture", D, Bool, E::IncludeLetterBoxOnCapture),
        bind("SubtitleReplaceNLWithBR", D, Bool, E::ReopenSubtitles),
        bind("MapTileURLTemplate", D, Text, E::MapTileURLTemplate),
    };
}

} // namespace

const std::vector<PreferenceBinding>& PreferenceBinding::all()
{
    // The table is never changed after this, so the pointers that find() hands out stay valid.
    static const std::vector<PreferenceBinding> table = makeTable();
    return table;
}

// Compares keys exactly, including case. The result is null for a key without a row, so callers
// must test it.
const PreferenceBinding* PreferenceBinding::find(const QString& key)
{
    for (const PreferenceBinding& binding : all()) {
        if (binding.key == key)
            return &binding;
    }
    return nullptr;
}

QVariant PreferenceBinding::storedValue(const QVariant& value) const
{
    switch (rounding) {
    case Rounding::None: return value;
    // Rounds to the nearest whole number, halves away from zero, and returns an int: 2.5 becomes
    // 3.
    case Rounding::Integer: return int(std::lround(value.toDouble()));
    // Cuts off whatever is beyond the first decimal: 12.39 becomes 123.9, then 123, then 12.3.
    // RoundedTenths would give 12.4 for the same input.
    case Rounding::TruncatedTenths: return std::trunc(value.toDouble() * 10) / 10;
    // std::round takes halves away from zero.
    case Rounding::RoundedTenths: return std::round(value.toDouble() * 10) / 10;
    }
    // The cases above cover the named roundings; this keeps a defined result for any other enum
    // value.
    return value;
}
