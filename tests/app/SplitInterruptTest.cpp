/*
 * Runs the built dashview as a child process with a slow fake ffmpeg, interrupts it once progress
 * shows, and checks its exit code, its message and the emptied output folder.
 */
#include "../dashcam/SplitFixture.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QTest>

#include <csignal>

namespace {

// Ctrl+C reaches `dashview split` as SIGINT: the tool's runs stop and their outputs go.
TEST(SplitCommandLine, InterruptStopsTheToolAndRemovesItsOutputs)
{
    TempDir dir;
    const std::filesystem::path recording = makeRecording(dir.path(), "evt0_20261215_081502_F_0001.avi", { "--size", "32x18", "--seconds", "1" });
    FakeFFmpeg::install(dir.path() / "bin", FakeFFmpeg::kSlow);
    const std::filesystem::path out = dir.path() / "out";
    std::filesystem::create_directories(out);

    QProcess dashview;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces the whole search path, so tools looked up by name come from the fake's folder. The
    // program itself is started by its full path.
    environment.insert("PATH", qpath(dir.path() / "bin"));
    dashview.setProcessEnvironment(environment);
    dashview.start(qEnvironmentVariable("DASHVIEW_BINARY_DIR") + "/src/app/dashview", { "split", qpath(recording), "-o", qpath(out) });
    QByteArray messages;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        messages += dashview.readAllStandardError();
        // A percent sign means that a run has begun, so there is an output to remove.
        return messages.contains("%");
    }, 30000)) << messages.toStdString();
    EXPECT_TRUE(std::filesystem::exists(out / "front_evt0_20261215_081502_F_0001.avi"));

    ::kill(static_cast<pid_t>(dashview.processId()), SIGINT);
    ASSERT_TRUE(dashview.waitForFinished(30000));
    messages += dashview.readAllStandardError();
    // A normal exit shows that the signal was handled and did not kill the process. 130 is 128
    // plus 2, the number of SIGINT.
    EXPECT_EQ(dashview.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(dashview.exitCode(), 130) << messages.toStdString();
    EXPECT_TRUE(messages.contains("cancelled")) << messages.toStdString();
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

} // namespace
