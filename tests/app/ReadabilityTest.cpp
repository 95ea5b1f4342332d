/*
 * Measures whether text can be read in the program's message boxes, dialogs and menus by working
 * on screenshots instead of style settings. A window is brought up, grabbed and saved, then the
 * area of each text is cut into a background colour and the colour that differs most from it.
 * Their contrast ratio must reach 4.5, the usual accessibility minimum for normal text. The
 * windows are opened through the controller and the main window's actions, so they carry the
 * styling the user gets.
 */
#include "app/AppController.h"
#include "app/HelpWindows.h"
#include "prefs/UserDefaults.h"
#include "ui/MainWindow.h"

#include "FakeMovie.h"
#include "LaunchedController.h"
#include "TempDir.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives 0 for black and 1 for white, since the three weights add up to 1. Green counts most
// because the eye is most sensitive to it.
double relativeLuminance(QRgb colour)
{
    // Undoes the sRGB gamma curve: a linear piece near black, a power curve above. Without this
    // step dark colours would count as far too bright.
    const auto channel = [](int value) {
        const double s = value / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

// The order of the colours does not matter. The ratio runs from 1 for equal colours to 21 for
// black on white: (1 + 0.05) / (0 + 0.05).
double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in an area of a screenshot: its commonest colour is the background,
// the pixel farthest from it the core of the glyphs.
double textContrast(const QImage& shot, const QRect& area)
{
    QHash<QRgb, int> counts;
    // Clipped to the image because a label may reach past the window's edge, and QImage::pixel
    // must not be asked for a point outside.
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    // Below any real count, so the first colour is taken whatever its count. Between equally
    // common colours the hash order decides.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // The lowest possible ratio. An empty area or one of a single colour stays at 1 and so fails
    // the 4.5 check, which also catches text drawn in its own background colour.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(it.key(), background));
    return best;
}

void saveShot(const QImage& shot, const QString& name)
{
    // Shots go to the build folder when the environment names one, otherwise to the temporary
    // folder.
    const QString folder = qEnvironmentVariable("DASHVIEW_BINARY_DIR", QDir::tempPath()) + "/screenshots";
    QDir().mkpath(folder);
    shot.save(folder + '/' + name + ".png");
}

// Every text label of a window, read off its screenshot.
void expectReadableLabels(QWidget* window, const QString& name)
{
    ASSERT_NE(window, nullptr) << name.toStdString();
    // Leaves the event loop time to lay out and paint before the grab.
    QTest::qWait(50);
    const QImage shot = window->grab().toImage();
    saveShot(shot, name);
    // Counts the texts measured, so a window where nothing qualified fails at the end instead of
    // passing unexamined.
    int labels = 0;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        // Hidden, empty and picture labels have no text to measure; an icon's colours would say
        // nothing about reading.
        if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
        EXPECT_GE(textContrast(shot, area), 4.5) << name.toStdString() << ": \"" << label->text().left(40).toStdString() << '"';
        ++labels;
    }
    for (const QTextBrowser* page : window->findChildren<QTextBrowser*>()) {
        // The viewport is measured, not the whole browser, to keep the frame and scroll bars out
        // of the colours.
        const QRect area(page->viewport()->mapTo(window, QPoint(0, 0)), page->viewport()->size());
        EXPECT_GE(textContrast(shot, area), 4.5) << name.toStdString() << ": the page";
        ++labels;
    }
    EXPECT_GT(labels, 0) << name.toStdString() << " shows no text";
}

class ReadabilityTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder.write("card/evt0_a_2_c_d.avi");
        folder.write("empty/notes.txt");
        defaults = makeTestDefaults(folder.path() / "prefs.ini");
        controller = makeLaunchedController(*defaults, factory);
        controller->mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->mainWindow()));
    }

    QString path(const char* relative) const { return QString::fromStdString((folder.path() / relative).string()); }

    // The newest message box of the main window, closed once read.
    void expectReadableMessageBox(const QString& name)
    {
        // Boxes closed earlier may still be children of the main window, so the last in the list
        // is taken.
        const QList<QMessageBox*> boxes = controller->mainWindow()->findChildren<QMessageBox*>();
        ASSERT_FALSE(boxes.isEmpty()) << name.toStdString();
        QMessageBox* box = boxes.back();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        expectReadableLabels(box, name);
        box->done(0);
        QTest::qWait(20);
    }

    // Members are destroyed from the last up, so the controller goes before the factory, the
    // settings and the folder it was built on.
    TempDir folder;
    std::unique_ptr<UserDefaults> defaults;
    FakeMovieFactory factory;
    std::unique_ptr<AppController> controller;
};

TEST_F(ReadabilityTest, MessageBoxesDialogsAndMenusShowTheirTextWithEnoughContrast)
{
    MainWindow& window = *controller->mainWindow();

    controller->openPathsFromSystem({path("empty")});
    expectReadableMessageBox("alert-nothing-to-open");

    // The recording exists on disk; the refusal comes from the fake factory.
    factory.fail = true;
    controller->openPathsFromSystem({path("card/evt0_a_2_c_d.avi")});
    expectReadableMessageBox("alert-cannot-open");

    factory.fail = false;
    controller->openPathsFromSystem({path("card/evt0_a_2_c_d.avi")});
    controller->openFileAction(); // the folder cannot be changed while a recording runs
    expectReadableMessageBox("alert-language-table");

    window.mActAbout->trigger();
    expectReadableMessageBox("about");

    window.mActHelp->trigger();
    QDialog* help = controller->helpWindows().helpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    expectReadableLabels(help, "help");
    help->close();

    window.mActOpenFile->trigger();
    auto* dialog = window.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    expectReadableLabels(dialog, "open-file");
    dialog->reject();

    for (QMenu* menu : {window.mMenuFile, window.mMenuWindow, window.mMenuHelp}) {
        const QString name = "menu-" + menu->title().remove('&');
        menu->popup(window.mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QImage shot = menu->grab().toImage();
        saveShot(shot, name);
        for (QAction* action : menu->actions()) {
            // Separators have no text, and disabled items are drawn faint on purpose, so neither
            // is held to the ratio.
            if (action->isSeparator() || !action->isEnabled() || !action->isVisible())
                continue;
            EXPECT_GE(textContrast(shot, menu->actionGeometry(action)), 4.5)
                << name.toStdString() << ": " << action->text().toStdString();
        }
        menu->close();
    }
}

} // namespace
