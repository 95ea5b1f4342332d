#pragma once

#include <QHash>
#include <QString>

// Reads a language table: an XML property list whose root is a dictionary of texts.
// Entries whose value is not a text are skipped; a malformed file yields no entries.
class StringTableReader {
public:
    // The entries of the file, or an empty table with `error` set.
    static QHash<QString, QString> readFile(const QString& path, QString* error = nullptr);
    static QHash<QString, QString> readXml(const QByteArray& xml, QString* error = nullptr);
};
