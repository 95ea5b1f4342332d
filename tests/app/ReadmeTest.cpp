/*
 * Compares statements in the README with the running code: the settings file's name, a menu item's
 * English text and the stated true or false defaults. The README is read from the source folder
 * named by the environment.
 */
#include "prefs/QVLanguageManager.h"
#include "prefs/UserDefaults.h"

#include "TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// An unreadable file gives an empty string, which the test rejects before comparing anything.
QString readme()
{
    QFile file(qEnvironmentVariable("DASHVIEW_SOURCE_DIR") + "/README.md");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What the README tells a user about files, menus and defaults is what the program does.
TEST(Readme, NamesTheSettingsFileTheMenuItemsAndTheDefaultsAsTheProgramHasThem)
{
    const QString text = readme();
    ASSERT_FALSE(text.isEmpty());

    TempDir home;
    // Set before UserDefaults is made, so its file is placed under the temporary folder and not
    // among the user's own settings.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home.path() / "config").string()));
    QCoreApplication::setOrganizationName("dashview");
    QCoreApplication::setApplicationName("dashview");
    UserDefaults defaults;
    defaults.registerPelkarDefaults();
    const QString settingsFile = QFileInfo(defaults.fileName()).fileName();
    EXPECT_TRUE(text.contains("~/.config/dashview/" + settingsFile)) << settingsFile.toStdString();
    qunsetenv("XDG_CONFIG_HOME");

    QVLanguageManager& language = QVLanguageManager::sharedInstance();
    // The language manager is shared by the whole process, so the selected language is put back
    // for later tests.
    const int code = language.getSelectLangCode();
    language.setSelectLangCode(QVLanguageManager::kEnglish);
    EXPECT_TRUE(text.contains("Window > " + language.userLanguageStringForStringTableWithKey("menu_window_alwaystop")));
    language.setSelectLangCode(code);

    // Every default the README states, as "`Key` ... (false by default)".
    const QRegularExpression stated(R"(`(\w+)`[^`]*?\((?:it is )?(true|false) by default\))");
    int checked = 0;
    for (const QRegularExpressionMatch& match : stated.globalMatch(text)) {
        EXPECT_EQ(defaults.boolForKey(match.captured(1)), match.captured(2) == "true") << match.captured(1).toStdString();
        ++checked;
    }
    // Without a minimum, a rewording that the pattern no longer matches would pass with nothing
    // compared.
    EXPECT_GE(checked, 2);
}

} // namespace
