/*
 * Opens the preferences window through the main window's menu item and works its controls as a
 * user would, looking each one up by its preference key. Effects are then read back from the
 * controller or from the stored defaults. Each test keeps its settings in a temporary folder, and
 * values the window should show at opening are stored before it is made.
 */
#include "app/AppController.h"
#include "prefs/PreferenceController.h"
#include "prefs/UserDefaults.h"
#include "ui/MainWindow.h"

#include "FakeMovie.h"
#include "LaunchedController.h"
#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PreferencesWindow, TheMenuItemOpensOneWindowWhoseControlsReachTheApplication)
{
    TempDir folder;
    const auto defaults = makeTestDefaults(folder.path() / "prefs.ini");
    FakeMovieFactory factory;
    const auto controller = makeLaunchedController(*defaults, factory);
    QAction* item = controller->mainWindow()->mActSetting;
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    PreferenceController* window = controller->preferenceController();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // A second trigger must give back the window already made, not another one.
    item->trigger();
    EXPECT_EQ(controller->preferenceController(), window);

    auto* onTop = qobject_cast<QCheckBox*>(window->control(QStringLiteral("AlwaysOnTop")));
    ASSERT_NE(onTop, nullptr);
    // Changing the box from code still emits its toggled signal, so the controller is reached
    // without a simulated click.
    onTop->setChecked(true);
    EXPECT_TRUE(controller->alwaysOnTopEnabled());
    onTop->setChecked(false);
    EXPECT_FALSE(controller->alwaysOnTopEnabled());

    // Remote control is started first, so the last check is about unticking the box and not about
    // a controller nobody asked to listen.
    controller->startRemoteControl();
    auto* remote = qobject_cast<QCheckBox*>(window->control(QStringLiteral("SupportAppleRemote")));
    remote->setChecked(true);
    remote->setChecked(false);
    EXPECT_FALSE(controller->isRemoteControlListening());
    window->close();
}

// A list shows the stored value and stores the chosen one, for numeric and for text keys.
TEST(PreferencesWindow, ListsShowAndStoreNumbersAndTexts)
{
    TempDir folder;
    const auto defaults = makeTestDefaults(folder.path() / "prefs.ini");
    // Stored before the window exists, so the lists have to pick these values up when they are
    // filled.
    defaults->setString("VideoOutput", "software");
    defaults->setInteger("FullScreenEffect", 1);
    FakeMovieFactory factory;
    const auto controller = makeLaunchedController(*defaults, factory);
    controller->mainWindow()->mActSetting->trigger();
    PreferenceController* window = controller->preferenceController();
    ASSERT_NE(window, nullptr);

    auto* output = qobject_cast<QComboBox*>(window->control(QStringLiteral("VideoOutput")));
    auto* effect = qobject_cast<QComboBox*>(window->control(QStringLiteral("FullScreenEffect")));
    ASSERT_NE(output, nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(output->currentData().toString(), QStringLiteral("software"));
    EXPECT_EQ(effect->currentData().toInt(), 1);

    const int opengl = output->findData(QStringLiteral("opengl"));
    output->setCurrentIndex(opengl);
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the test sends
    // it by hand after moving the index.
    emit output->activated(opengl);
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("VideoOutput")), QStringLiteral("opengl"));
    effect->setCurrentIndex(2);
    emit effect->activated(2);
    EXPECT_EQ(defaults->integerForKey(QStringLiteral("FullScreenEffect")), 2);
    window->close();
}

} // namespace
