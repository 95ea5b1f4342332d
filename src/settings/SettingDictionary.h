#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The camera settings read from a record: key to integer, and the model name to text.
// Keys keep the order in which they were read, so logs and tests see the record's order.
class SettingDictionary {
public:
    void clear() { mEntries.clear(); }
    // Replaces the value of a key that is already present, keeping its position.
    void insert(const QString& key, const QVariant& value);
    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    QVariant value(const QString& key) const;
    int count() const { return static_cast<int>(mEntries.size()); }
    QStringList keys() const;

private:
    qsizetype indexOf(const QString& key) const;

    QList<QPair<QString, QVariant>> mEntries;
};
