/*
 * Keeps the settings in a list searched from the front, which preserves the reading order.
 * insert() looks a key up before appending, so no key occurs twice.
 */
#include "settings/SettingDictionary.h"

void SettingDictionary::insert(const QString& key, const QVariant& value)
{
    const qsizetype index = indexOf(key);
    if (index >= 0) {
        mEntries[index].second = value;
        return;
    }
    mEntries.append({key, value});
}

// An absent key gives an invalid QVariant; contains() tells it from a stored invalid value.
QVariant SettingDictionary::value(const QString& key) const
{
    const qsizetype index = indexOf(key);
    return index >= 0 ? mEntries[index].second : QVariant();
}

QStringList SettingDictionary::keys() const
{
    QStringList result;
    result.reserve(mEntries.size());
    for (const auto& entry : mEntries)
        result.append(entry.first);
    return result;
}

qsizetype SettingDictionary::indexOf(const QString& key) const
{
    for (qsizetype i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].first == key)
            return i;
    }
    return -1;
}
