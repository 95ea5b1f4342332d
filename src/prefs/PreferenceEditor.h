#pragma once

#include "prefs/PreferenceChange.h"

#include <QFont>
#include <QString>
#include <QVariant>

class UserDefaults;

// What the preferences window does with its controls, without the window: each change is
// stored in its key at once (rounded as the control says) and passed to the delegate when
// the application should apply it now.
class PreferenceEditor {
public:
    PreferenceEditor(UserDefaults& defaults, PreferenceDelegate& delegate);

    UserDefaults& defaults() const { return mDefaults; }
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& newValue);
    // Controls that depend on another one's box.
    bool isEnabled(const QString& key) const;

    // A font chosen in the font dialog: its size is kept only without automatic sizing.
    void setSubtitleFont(const QFont& font);
    QFont subtitleFont() const;
    // The text whose repetitions the automatic size fits.
    static QString subtitleTestText();

private:
    void applyAutoFontSize();

    UserDefaults& mDefaults;
    PreferenceDelegate& mDelegate;
};
