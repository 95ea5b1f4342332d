#pragma once

#include "prefs/PreferenceChange.h"

#include <QString>

#include <vector>

// One control of the preferences window: the key it writes, how its value is stored, and
// what else the change does.
struct PreferenceBinding {
    enum class Pane { General, Video, Audio, Subtitle, Advanced };
    enum class Storage { Bool, Integer, Float, Text, Color };
    enum class Rounding { None, Integer, TruncatedTenths, RoundedTenths };

    QString key;
    Pane pane = Pane::General;
    Storage storage = Storage::Bool;
    Rounding rounding = Rounding::None;
    PreferenceChange::Effect effect = PreferenceChange::Effect::None;
    int tag = 0;
    uint32_t mask = 0;

    // Every bound control of the five panes, in pane order.
    static const std::vector<PreferenceBinding>& all();
    static const PreferenceBinding* find(const QString& key);
    // The value as it is stored: rounded as the binding says.
    QVariant storedValue(const QVariant& value) const;
};
