#pragma once

#include <QList>
#include <QString>

#include <optional>

// A dotted decimal version ("1.4.2"). Only digits and single dots between them are one.
class VersionNumber {
public:
    static std::optional<VersionNumber> fromString(const QString& text);

    // Missing components count as 0: 1.2.0 equals 1.2, and 1.2.1 is newer than 1.2.
    int compare(const VersionNumber& other) const;
    bool isNewerThan(const VersionNumber& other) const { return compare(other) > 0; }
    QString toString() const { return mText; }

private:
    QString mText;
    QList<quint64> mComponents;
};
