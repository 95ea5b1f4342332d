#include "app/AppController.h"
#include "prefs/PreferenceController.h"
#include "prefs/UserDefaults.h"
#include "ui/MainWindow.h"

#include "FakeMovie.h"
#include "LaunchedController.h"
#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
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
    item->trigger();
    EXPECT_EQ(controller->preferenceController(), window);

    auto* onTop = qobject_cast<QCheckBox*>(window->control(QStringLiteral("AlwaysOnTop")));
    ASSERT_NE(onTop, nullptr);
    onTop->setChecked(true);
    EXPECT_TRUE(controller->alwaysOnTopEnabled());
    onTop->setChecked(false);
    EXPECT_FALSE(controller->alwaysOnTopEnabled());

    controller->startRemoteControl();
    auto* remote = qobject_cast<QCheckBox*>(window->control(QStringLiteral("SupportAppleRemote")));
    remote->setChecked(true);
    remote->setChecked(false);
    EXPECT_FALSE(controller->isRemoteControlListening());
    window->close();
}

} // namespace
