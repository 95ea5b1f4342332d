/*
 * Measures how long the main window takes to list a folder of many recordings. It makes the empty
 * files first, then opens the same folder five times in one running application and prints the
 * shortest, median and longest time. Making the files and starting the application are not timed.
 */
#include "BenchApplication.h"
#include "BenchMode.h"

#include "playlist/Playlist.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const char* const kKinds[] = {"evt0", "evt1", "man0", "inf0", "inf1", "moe0"};

// Makes `count` empty files named as the camera names its recordings.
bool makeFolder(const QString& folder, int count)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        // The kind repeats after six files and the number in the middle after 160000, so the
        // running index at the end keeps names apart. File 7 becomes evt1_20261215_080007_F_7.avi.
        const QString name = QStringLiteral("%1_20261215_%2_F_%3.avi")
                                 .arg(QLatin1String(kKinds[i % 6]))
                                 .arg(80000 + i % 160000, 6, 10, QLatin1Char('0'))
                                 .arg(i);
        QFile file(folder + '/' + name);
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

int runFileList(const std::vector<std::string>& args)
{
    // Text that is not a number reads as 0 and is raised to 1, so the folder is never empty.
    const int count = args.empty() ? 10000 : std::max(1, std::atoi(args.front().c_str()));
    const int rounds = 5;
    // Declared before the application, so the folder is removed after the application is gone.
    QTemporaryDir root;
    if (!root.isValid() || !makeFolder(root.path() + "/card", count)) {
        std::fprintf(stderr, "cannot make the folder of recordings\n");
        return 1;
    }
    BenchApplication application;
    AppController& controller = application.controller;

    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        // The clock covers both the opening and the painting. repaint() paints before it returns,
        // where update() would leave that work to the event loop, outside the measured time.
        timer.start();
        controller.openFile(root.path() + "/card");
        // The table lays out and paints its visible rows before the list counts as shown.
        controller.mainWindow()->mTlvFileList->viewport()->repaint();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("{\"mode\":\"filelist\",\"recordings\":%d,\"rows\":%d,\"min_ms\":%.2f,\"median_ms\":%.2f,\"max_ms\":%.2f}\n", count,
                controller.displayPlaylist().count(), times.front(), times[times.size() / 2], times.back());
    return 0;
}

BenchMode fileListMode("filelist", "[COUNT]  list a folder of COUNT recordings (10000) into the file table", runFileList);
} // namespace
