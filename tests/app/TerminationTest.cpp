/*
 * Starts the built program as a child process on a generated 30-second recording, signals it while
 * it plays, and checks that it ends by itself, in time and with its state stored. Test and child
 * meet only in one settings file, which the child finds through XDG_CONFIG_HOME. The test fills it
 * before the start and reads it again once the child has ended.
 */
#include "prefs/UserDefaults.h"

#include "SampleRecording.h"
#include "TempDir.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The program itself, playing a recording with sound, is told to end.
TEST(Termination, SigtermAndSigintEndAPlayingProgramWithinTwoSecondsAndKeepTheLastPlay)
{
    TempDir folder;
    const std::filesystem::path recording = folder.path() / "card/evt0_20261215_081502_F_0001.avi";
    ASSERT_TRUE(makeRecording(recording, {"--size", "320x180", "--seconds", "30"}));
    const QString configHome = QString::fromStdString((folder.path() / "config").string());

    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        {
            UserDefaults defaults(configHome + "/dashview/dashview.ini");
            defaults.setBool("RememberLastPlay", true);
            defaults.setString("MapTileURLTemplate", QString());
            // Both rounds use this file, so the time stored in the SIGTERM round has to go, or the
            // SIGINT round could pass on it.
            defaults.removeObjectForKey("LastPlayedMovieTime");
            defaults.synchronize();
        }
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", configHome);
        environment.insert("QT_LOGGING_RULES", "dashview.app.debug=true");
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(buildPath("src/app/dashview"), {QString::fromStdString(recording.string())});
        ASSERT_TRUE(program.waitForStarted(10000));
        QByteArray output;
        QElapsedTimer opening;
        opening.start();
        // Ends on the log line, after 20 s, or when the program exits early; the assertion below
        // then shows what it printed.
        while (!output.contains("openCurrentPlaylistItem..") && opening.elapsed() < 20000 && program.state() == QProcess::Running) {
            program.waitForReadyRead(200);
            output += program.readAll();
        }
        ASSERT_TRUE(output.contains("openCurrentPlaylistItem..")) << output.toStdString();
        QTest::qWait(1500); // playing, with the sound output open

        ::kill(pid_t(program.processId()), signalNumber);
        QElapsedTimer ending;
        ending.start();
        const bool ended = program.waitForFinished(2000);
        EXPECT_TRUE(ended) << "still running after " << ending.elapsed() << " ms";
        if (!ended) {
            // A program that ignored the signal is killed and waited for, so the next round starts
            // with none running.
            program.kill();
            program.waitForFinished();
            continue;
        }
        // Dying from the signal itself would count as CrashExit, so this needs a regular return.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);

        UserDefaults defaults(configHome + "/dashview/dashview.ini");
        defaults.registerPelkarDefaults();
        EXPECT_GT(defaults.floatForKey("LastPlayedMovieTime"), 0.5) << "the movie was not closed at the end";
        EXPECT_TRUE(defaults.hasStoredValue("Playlist"));
    }
}

} // namespace
