#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>

class UserDefaults;

// Holds the selected interface language and answers text lookups in its string table.
// Used from the GUI thread only.
//
// Codes: 0 Korean, 1 English, 2 French, 3 Japanese, 4 simplified Chinese,
// 5 traditional Chinese, 6 Spanish. Any other code reads the English table.
class QVLanguageManager {
public:
    static constexpr int kEnglish = 1;

    static QVLanguageManager& sharedInstance();
    // The shared manager lives until exit; this exists for callers that pair it with sharedInstance.
    static void removeInstance();

    // Tables are read from "<tableFolder>/<name>.plist".
    explicit QVLanguageManager(QString tableFolder = QStringLiteral(":/lang"));
    QVLanguageManager(const QVLanguageManager&) = delete;
    QVLanguageManager& operator=(const QVLanguageManager&) = delete;

    int getSelectLangCode() const { return mSelectLangCode; }
    // Persists nothing; the caller writes USER_LANG1.
    void setSelectLangCode(int code) { mSelectLangCode = code; }

    // The selected table's text for the key; else the English text; else the key itself.
    QString userLanguageStringForStringTableWithKey(const QString& key) const;

    // Start-up: an absent USER_LANG1 is stored as "1", then its code is selected.
    void initLanguageFromDefaults(UserDefaults& defaults);

    // The code a stored USER_LANG1 text stands for; empty or unusable text gives English.
    static int languageCodeFromStoredText(const QString& storedOrEmpty);
    // Table resource names, indexed by language code.
    static const QStringList& tableNames();
    QString tablePath(int code) const;

private:
    const QHash<QString, QString>& table(int code) const;

    QString mTableFolder;
    int mSelectLangCode = kEnglish;
    mutable std::map<int, QHash<QString, QString>> mTables;
};
