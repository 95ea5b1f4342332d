/*
 * Turns a text key into interface text by looking it up in the string table of the selected
 * language code. A table is read from its file at the first lookup that needs it and then kept in
 * a map, so later lookups touch no file. English is selected until initLanguageFromDefaults or
 * setSelectLangCode runs, so start-up has to do one of these before the first texts are asked for.
 */
#include "prefs/QVLanguageManager.h"

#include "prefs/StringTableReader.h"
#include "prefs/UserDefaults.h"

#include <QDebug>

namespace {

const QString kLanguageKey = QStringLiteral("USER_LANG1");

bool isKnownCode(int code)
{
    return code >= 0 && code < QVLanguageManager::tableNames().size();
}

} // namespace

QVLanguageManager& QVLanguageManager::sharedInstance()
{
    static QVLanguageManager manager;
    return manager;
}

void QVLanguageManager::removeInstance() {}

QVLanguageManager::QVLanguageManager(QString tableFolder)
    : mTableFolder(std::move(tableFolder))
{
}

const QStringList& QVLanguageManager::tableNames()
{
    static const QStringList names = {
        QStringLiteral("QV_Kor"), QStringLiteral("QV_Eng"), QStringLiteral("QV_Fre"),   QStringLiteral("QV_Jap"),
        QStringLiteral("QV_Chi"), QStringLiteral("QV_Chi_t"), QStringLiteral("QV_Spn"),
    };
    return names;
}

QString QVLanguageManager::tablePath(int code) const
{
    const int known = isKnownCode(code) ? code : kEnglish;
    return QStringLiteral("%1/%2.plist").arg(mTableFolder, tableNames().at(known));
}

const QHash<QString, QString>& QVLanguageManager::table(int code) const
{
    // Folding unknown codes first keeps one entry per real table: code 9 becomes 1 and shares the
    // English one.
    const int known = isKnownCode(code) ? code : kEnglish;
    auto found = mTables.find(known);
    if (found != mTables.end())
        return found->second;
    QString error;
    QHash<QString, QString> entries = StringTableReader::readFile(tablePath(known), &error);
    if (!error.isEmpty())
        qWarning().noquote() << "language table" << tablePath(known) << "unreadable:" << error;
    // An unreadable table is kept as an empty one, so its warning comes once and its lookups fall
    // through to English. Adding to a std::map moves no other entry, so references returned
    // earlier stay valid.
    return mTables.emplace(known, std::move(entries)).first->second;
}

QString QVLanguageManager::userLanguageStringForStringTableWithKey(const QString& key) const
{
    const QString selected = table(mSelectLangCode).value(key);
    if (!selected.isEmpty())
        return selected;
    const QString english = table(kEnglish).value(key);
    return english.isEmpty() ? key : english;
}

int QVLanguageManager::languageCodeFromStoredText(const QString& storedOrEmpty)
{
    bool ok = false;
    const int code = storedOrEmpty.trimmed().toInt(&ok);
    return ok && isKnownCode(code) ? code : kEnglish;
}

void QVLanguageManager::initLanguageFromDefaults(UserDefaults& defaults)
{
    if (!defaults.hasStoredValue(kLanguageKey))
        defaults.setString(kLanguageKey, QString::number(kEnglish));
    setSelectLangCode(languageCodeFromStoredText(defaults.stringForKey(kLanguageKey)));
}
