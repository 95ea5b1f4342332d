/*
 * Stores each changed preference in the defaults at once, then tells the delegate if the key's
 * binding names an effect. No value is cached here, so a write has to come before the read or
 * notification that depends on it. A change that affects the automatic subtitle size also refits
 * the stored size, and that refit sends its own notification ahead of the key's. The defaults and
 * the delegate are held by reference and must outlive the editor.
 */
#include "prefs/PreferenceEditor.h"

#include "prefs/PreferenceBinding.h"
#include "prefs/PreferenceKey.h"
#include "prefs/SubtitleFontSizer.h"
#include "prefs/UserDefaults.h"

#include <QCoreApplication>

namespace {
const QString kFontNameKey = QStringLiteral("SubtitleFontName");
const QString kFontSizeKey = QStringLiteral("SubtitleFontSize");
const QString kAutoFontSizeKey = QStringLiteral("SubtitleAutoFontSize");
const QString kAutoFontSizeCharsKey = QStringLiteral("SubtitleAutoFontSizeChars");
const QString kHMarginKey = QStringLiteral("SubtitleHMargin");

// Controls enabled only while another box is on.
QString enablingKey(const QString& key)
{
    if (key == QLatin1String("AlwaysOnTopOnPlaying"))
        return QStringLiteral("AlwaysOnTop");
    // The prefix covers the whole group: FullNavShowiTunesMovies, for one, is enabled by
    // FullNavUse.
    if (key.startsWith(QLatin1String("FullNavShowiTunes")) || key == QLatin1String("FullNavOnStartup"))
        return QStringLiteral("FullNavUse");
    if (key == kAutoFontSizeCharsKey)
        return kAutoFontSizeKey;
    // Empty means the key depends on no other box, which isEnabled() takes as enabled.
    return {};
}
} // namespace

PreferenceEditor::PreferenceEditor(UserDefaults& defaults, PreferenceDelegate& delegate)
    : mDefaults(defaults)
    , mDelegate(delegate)
{
}

QString PreferenceEditor::subtitleTestText()
{
    return QCoreApplication::translate("PreferenceController", "M", "SubtitleTestChar: the character the automatic subtitle size fits");
}

QVariant PreferenceEditor::value(const QString& key) const
{
    const PreferenceKey* known = PreferenceKey::find(key);
    if (known && known->type == PreferenceKey::Type::Color)
        return mDefaults.colorForKey(key);
    return mDefaults.objectForKey(key);
}

bool PreferenceEditor::isEnabled(const QString& key) const
{
    const QString other = enablingKey(key);
    return other.isEmpty() || mDefaults.boolForKey(other);
}

void PreferenceEditor::setValue(const QString& key, const QVariant& newValue)
{
    const PreferenceBinding* binding = PreferenceBinding::find(key);
    // A key without a binding is stored just as the control gave it, and the delegate gets no
    // notification for the key itself.
    const QVariant stored = binding ? binding->storedValue(newValue) : newValue;
    const PreferenceKey* known = PreferenceKey::find(key);
    if (known && known->type == PreferenceKey::Type::Color)
        mDefaults.setColor(key, stored.value<QColor>());
    else
        mDefaults.setObject(key, stored);

    // Runs after the store because the fit reads these keys back. Switching automatic sizing off
    // ends in the early return there, so the last fitted size stays.
    if (key == kAutoFontSizeKey || key == kAutoFontSizeCharsKey || (key == kHMarginKey && mDefaults.boolForKey(kAutoFontSizeKey)))
        applyAutoFontSize();
    if (!binding || binding->effect == PreferenceChange::Effect::None)
        return;
    // The application gets the value as read back, clamped to the key's range.
    mDelegate.preferenceChanged({binding->effect, value(key), binding->tag, binding->mask});
}

QFont PreferenceEditor::subtitleFont() const
{
    QFont font(mDefaults.stringForKey(kFontNameKey));
    font.setPointSizeF(mDefaults.floatForKey(kFontSizeKey));
    return font;
}

void PreferenceEditor::setSubtitleFont(const QFont& font)
{
    mDefaults.setString(kFontNameKey, font.family());
    // The family is stored before this because the fit builds its font from the defaults. The size
    // of the passed font is dropped here.
    if (mDefaults.boolForKey(kAutoFontSizeKey)) {
        applyAutoFontSize();
        return;
    }
    mDefaults.setFloat(kFontSizeKey, font.pointSizeF());
    mDelegate.preferenceChanged({PreferenceChange::Effect::SubtitleAttributes, {}, 0, PreferenceChange::FontNameSize});
}

void PreferenceEditor::applyAutoFontSize()
{
    if (!mDefaults.boolForKey(kAutoFontSizeKey))
        return;
    const std::optional<int> size = SubtitleFontSizer::fittedSize(subtitleFont(), subtitleTestText(), mDefaults.integerForKey(kAutoFontSizeCharsKey),
                                                                  mDefaults.floatForKey(kHMarginKey));
    // Without a fitted size the stored one stays as it was.
    if (!size)
        return;
    mDefaults.setFloat(kFontSizeKey, *size);
    mDelegate.preferenceChanged({PreferenceChange::Effect::SubtitleAttributes, {}, 0, PreferenceChange::FontNameSize});
}
