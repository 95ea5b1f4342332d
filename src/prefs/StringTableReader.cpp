/*
 * Parses an XML property list into a hash of texts. The file's bytes go through readXml, which
 * checks the two outer elements, collects the pairs and then reads on to the end of the document.
 * A failure at any stage drops the pairs gathered so far.
 */
#include "prefs/StringTableReader.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

// Reads the entries of the <dict> the reader stands on, up to its end tag.
bool readDictionary(QXmlStreamReader& xml, QHash<QString, QString>& table)
{
    QString pendingKey;
    bool haveKey = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("key")) {
            pendingKey = xml.readElementText();
            haveKey = true;
            continue;
        }
        // A text counts only when a key stands directly before it. Other values are skipped with
        // all their children, so keys of a nested dictionary do not end up in this table.
        if (haveKey && xml.name() == QLatin1String("string"))
            table.insert(pendingKey, xml.readElementText());
        else
            xml.skipCurrentElement();
        // A value of either kind uses up its key: after key A, an integer and then a string, the
        // string is skipped, not stored under A.
        haveKey = false;
    }
    // The loop ends both at the closing tag and on broken XML; only the error state tells them
    // apart.
    return !xml.hasError();
}

} // namespace

QHash<QString, QString> StringTableReader::readXml(const QByteArray& bytes, QString* error)
{
    QXmlStreamReader xml(bytes);
    QHash<QString, QString> table;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist")) {
        setError(error, QStringLiteral("not a property list"));
        return {};
    }
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("dict")) {
        setError(error, QStringLiteral("the property list's root is not a dictionary"));
        return {};
    }
    if (!readDictionary(xml, table)) {
        setError(error, QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
        return {};
    }
    // Reaching the end of the document proves that nothing after the dictionary is broken.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError()) {
        setError(error, QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
        return {};
    }
    return table;
}

QHash<QString, QString> StringTableReader::readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return {};
    }
    return readXml(file.readAll(), error);
}
