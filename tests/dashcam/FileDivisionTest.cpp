/*
 * Tests the splitting of a two-camera recording from its parts up to the whole command: output
 * names and tool arguments, reading of the tool's output, finding the tool, then complete runs.
 * Good runs use the real ffmpeg and compare streams; failing, lying and slow tools are played by
 * fakes put in its place. Objects that change which tool is found work for their scope, so they
 * have to be made before the run and outlive it. The recordings are shared by the suite, while
 * each test has its own output folder, which lets it check that nothing is left behind.
 */
#include "SplitFixture.h"

#include "dashcam/FFmpegProgress.h"
#include "dashcam/FFmpegTool.h"
#include "dashcam/FileDivisionPlan.h"
#include "dashcam/LastLine.h"
#include "dashcam/SplitCommand.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <optional>
#include <sys/stat.h>

namespace {

TEST(FileDivisionPlan, OutputNamesAndToolArguments)
{
    struct Case {
        QString input, folder, front, rear;
    };
    // A folder with or without a trailing slash, and the root, must give exactly one slash before
    // the name. Dots and colons in the name stay as they are.
    const Case cases[] = {
        { "/card/evt0_a_b_c_d.avi", "/out", "/out/front_evt0_a_b_c_d.avi", "/out/back_evt0_a_b_c_d.avi" },
        { "/card/inf.2026.avi", "/out/", "/out/front_inf.2026.avi", "/out/back_inf.2026.avi" },
        { "/card/man0:x.avi", "/", "/front_man0:x.avi", "/back_man0:x.avi" },
    };
    for (const Case& c : cases) {
        const FileDivisionPlan plan = FileDivisionPlan::make(c.input, c.folder);
        EXPECT_EQ(plan.frontPath, c.front);
        EXPECT_EQ(plan.rearPath, c.rear);
    }

    // Every path goes to the tool as one argument naming a file, never through a shell.
    const FileDivisionPlan plan = FileDivisionPlan::make("/card/man0:x.avi", "/out");
    const QStringList front = plan.arguments(FileDivisionPlan::Camera::Front, false);
    const QStringList copy = { "-i", "file:/card/man0:x.avi", "-map", "0:0", "-map", "0:2", "-c", "copy", "file:/out/front_man0:x.avi" };
    // Only the tail is compared: input, mapping, copy mode and output. Stream 0:2 is the sound and
    // goes to both outputs, 0:0 is the front picture and 0:1 the rear one.
    EXPECT_EQ(front.mid(front.size() - copy.size()), copy);
    // The second argument decides about an existing output: -n makes ffmpeg refuse it, -y replace
    // it.
    EXPECT_TRUE(front.contains("-n"));
    EXPECT_FALSE(front.contains("-y"));
    const QStringList rear = plan.arguments(FileDivisionPlan::Camera::Rear, true);
    EXPECT_EQ(rear.mid(rear.indexOf("-map"), 4), QStringList({ "-map", "0:1", "-map", "0:2" }));
    EXPECT_EQ(rear.last(), "file:/out/back_man0:x.avi");
    EXPECT_TRUE(rear.contains("-y"));
    // Makes ffmpeg write key=value lines to standard output, the form that the progress parser in
    // the next test reads.
    EXPECT_EQ(rear.mid(rear.indexOf("-progress"), 2), QStringList({ "-progress", "pipe:1" }));
}

TEST(FileDivisionToolOutput, ProgressAndLastErrorLineFromPiecesCutAnywhere)
{
    FFmpegProgress progress;
    EXPECT_EQ(progress.fraction(4000000), 0);
    progress.append("frame=0\nout_time_us=N/A\nprogress=cont");
    EXPECT_EQ(progress.outTimeUs(), 0);
    // Taken too early, this piece would count as 10000 µs; with the rest of its line it becomes
    // 1000000.
    progress.append("inue\nout_time_us=10000");
    EXPECT_EQ(progress.outTimeUs(), 0) << "a line counts once it is whole";
    // The carriage return before the line feed must not spoil the number. 1000000 of 4000000 µs is
    // a share of 0.25.
    progress.append("00\r\nprogress=continue\n");
    EXPECT_EQ(progress.outTimeUs(), 1000000);
    EXPECT_DOUBLE_EQ(progress.fraction(4000000), 0.25);
    EXPECT_EQ(progress.fraction(0), 0) << "no duration, no share";
    progress.append("out_time_us=9000000\nprogress=continue\n");
    EXPECT_EQ(progress.fraction(4000000), 1) << "a stream longer than the container says";
    // A negative time must not pull the share back from 1.
    progress.append("out_time_us=-21333\nprogress=end\n");
    EXPECT_TRUE(progress.ended());
    EXPECT_EQ(progress.fraction(4000000), 1);

    LastLine errors;
    EXPECT_EQ(errors.text(), "");
    // Empty and blank lines do not replace the last message.
    errors.append("[avi @ 0x1] first problem\n\n  ");
    EXPECT_EQ(errors.text(), "[avi @ 0x1] first problem");
    // The two blanks that ended the previous piece begin this line and are trimmed from it.
    errors.append("file:/proc/x.avi: Permission den");
    EXPECT_EQ(errors.text(), "file:/proc/x.avi: Permission den") << "an unfinished last line still says the most";
    errors.append("ied\r\n\n");
    EXPECT_EQ(errors.text(), "file:/proc/x.avi: Permission denied");
}

TEST(FileDivisionTool, FoundOnPathOrWhereTheSettingSays)
{
    TempDir dir;
    // The tool is only looked up here, not run, so any fake will do.
    FakeFFmpeg::install(dir.path() / "bin", FakeFFmpeg::kLying);
    const std::filesystem::path notAProgram = dir.write("ffmpeg.txt", "text");
    {
        PathOverride path(dir.path() / "bin");
        // An empty setting means a search of PATH.
        EXPECT_EQ(FFmpegTool::locate("").path, qpath(dir.path() / "bin/ffmpeg"));
        const FFmpegTool named = FFmpegTool::locate(qpath(notAProgram));
        EXPECT_TRUE(named.path.isEmpty()) << "a setting that names no program is not passed over for PATH";
        EXPECT_TRUE(named.error.contains("FFmpegPath")) << named.error.toStdString();
        EXPECT_TRUE(FFmpegTool::locate(qpath(dir.path() / "none")).path.isEmpty());
    }
    // Now PATH leads to a folder that was never made, so a search finds nothing.
    PathOverride empty(dir.path() / "nothing");
    const FFmpegTool missing = FFmpegTool::locate("");
    EXPECT_TRUE(missing.path.isEmpty());
    EXPECT_TRUE(missing.error.contains("ffmpeg was not found")) << missing.error.toStdString();
    // A setting that names a program works without PATH.
    EXPECT_EQ(FFmpegTool::locate("/bin/sh").path, "/bin/sh");
}

struct SplitRun {
    int status;
    QString messages;
};

// `dashview split` with these words; `whileRunning` is called with the command once it has
// reported progress.
SplitRun runSplit(const QStringList& args, const std::function<void(SplitCommand&)>& whileRunning = {})
{
    QString messages;
    QTextStream err(&messages);
    SplitCommand command(err);
    QTimer poll;
    if (whileRunning) {
        // The timer can only fire while run() turns the event loop, so the callback comes in the
        // middle of a split.
        QObject::connect(&poll, &QTimer::timeout, &command, [&] {
            if (messages.contains("%")) {
                // Stopped before the call, or the next tick 5 ms later would call it again.
                poll.stop();
                whileRunning(command);
            }
        });
        poll.start(5);
    }
    const int status = command.run(args);
    err.flush();
    return { status, messages };
}

class SplitCommandTest : public testing::Test {
protected:
    static void SetUpTestSuite() { sRecordings = new SplitRecordings; }
    static void TearDownTestSuite() { delete sRecordings; }

    std::filesystem::path front() const { return SplitRecordings::front(mOut.path()); }
    std::filesystem::path rear() const { return SplitRecordings::rear(mOut.path()); }
    // Gives recording, -o and output folder, followed by further words.
    QStringList args(const QStringList& more = {}) const { return QStringList { qpath(recording()), "-o", qpath(mOut.path()) } + more; }
    static const std::filesystem::path& recording() { return sRecordings->twoCameras; }

    static SplitRecordings* sRecordings;
    // A new folder for each test, empty at its start.
    TempDir mOut;
};
SplitRecordings* SplitCommandTest::sRecordings = nullptr;

TEST_F(SplitCommandTest, WritesFrontAndRearEachWithTheSoundAndEveryPicture)
{
    // The numbers below rest on this: two video streams of 90 pictures and one sound stream of 60
    // packets. Further streams are ignored.
    ASSERT_EQ(probedStreams(recording()).mid(0, 3), QStringList({ "video:90", "video:90", "audio:60" }));
    const SplitRun run = runSplit(args());
    ASSERT_EQ(run.status, 0) << run.messages.toStdString();
    EXPECT_EQ(probedStreams(front()), QStringList({ "video:90", "audio:60" }));
    EXPECT_EQ(probedStreams(rear()), QStringList({ "video:90", "audio:60" }));
    EXPECT_TRUE(run.messages.contains("evt0_20261215_081502_F_0001.avi: 100%")) << run.messages.toStdString();
    EXPECT_TRUE(run.messages.contains("wrote")) << run.messages.toStdString();

    // Unchanged copies: the front output's pictures are the recording's first video stream.
    const auto md5 = [](const std::filesystem::path& file, const char* map) {
        // With -c copy the packets are hashed without decoding, so equal sums mean that the stream
        // was carried over unchanged.
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", { "-v", "error", "-i", qpath(file), "-map", map, "-c", "copy", "-f", "md5", "-" });
        ffmpeg.waitForFinished(60000);
        return ffmpeg.readAllStandardOutput();
    };
    EXPECT_EQ(md5(front(), "0:0"), md5(recording(), "0:0"));
    // The outputs number their streams anew: the recording's 0:1 is 0:0 in the rear file, and the
    // sound moves from 0:2 to 0:1.
    EXPECT_EQ(md5(rear(), "0:0"), md5(recording(), "0:1"));
    EXPECT_EQ(md5(rear(), "0:1"), md5(recording(), "0:2"));
}

TEST_F(SplitCommandTest, WritesBesideTheRecordingWithoutAFolder)
{
    TempDir card;
    const std::filesystem::path copy = card.path() / "inf0_copy.avi";
    // A copy in its own folder, because the outputs land beside it and the shared recordings'
    // folder should not fill up.
    std::filesystem::copy_file(recording(), copy);
    const SplitRun run = runSplit({ qpath(copy) });
    ASSERT_EQ(run.status, 0) << run.messages.toStdString();
    EXPECT_EQ(probedStreams(card.path() / "front_inf0_copy.avi").size(), 2);
    EXPECT_EQ(probedStreams(card.path() / "back_inf0_copy.avi").size(), 2);
}

TEST_F(SplitCommandTest, FailuresLeaveNoOutputAndSayWhy)
{
    struct Case {
        const char* name;
        const char* fakeTool; // as ToolChoice takes it
        QStringList args;
        const char* message;
    };
    TempDir work;
    const std::filesystem::path aFile = work.write("a-file", "x");
    // Opening a FIFO that has no writer blocks, so it has to be refused by its file type before
    // anything reads it.
    const std::filesystem::path fifo = work.path() / "fifo.avi";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A null fakeTool goes with the cases that fail for a reason other than the tool, and "" with
    // the one where no tool is to be found.
    const Case cases[] = {
        { "missing tool", "", args(), "ffmpeg was not found on PATH" },
        { "unwritable folder", nullptr, { qpath(recording()), "-o", "/proc" }, "/proc" },
        { "folder is a file", nullptr, { qpath(recording()), "-o", qpath(aFile) }, "is not a folder" },
        { "one camera", nullptr, { qpath(sRecordings->oneCamera), "-o", qpath(mOut.path()) }, "holds 1 video and 1 audio streams" },
        { "no such recording", nullptr, { qpath(mOut.path() / "none.avi"), "-o", qpath(mOut.path()) }, "no such file" },
        { "a folder as recording", nullptr, { qpath(work.path()), "-o", qpath(mOut.path()) }, "is a folder" },
        { "a device as recording", nullptr, { "/dev/zero", "-o", qpath(mOut.path()) }, "/dev/zero is not a regular file" },
        { "a FIFO as recording", nullptr, { qpath(fifo), "-o", qpath(mOut.path()) }, "fifo.avi is not a regular file" },
        { "tool fails", FakeFFmpeg::kFailing, args(), "Error writing trailer: No space left on device" },
        { "tool claims success", FakeFFmpeg::kLying, args(), "cannot be read" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case in a folder of its own, and undone before the next one.
        const ToolChoice tool(work.path() / c.name, c.fakeTool);
        const SplitRun run = runSplit(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.messages.contains(c.message)) << run.messages.toStdString();
        // All cases share this folder, so a file left by one would also show in those after it.
        EXPECT_TRUE(std::filesystem::is_empty(mOut.path())) << "partial outputs are removed";
    }
    // Status 2 is for a wrong command line, here no words or an unknown option; a split that fails
    // gives 1.
    EXPECT_EQ(runSplit({}).status, 2);
    EXPECT_EQ(runSplit({ qpath(recording()), "--force" }).status, 2);
}

TEST_F(SplitCommandTest, MakesAMissingFolderAndTakesItAwayWhenNothingWentIntoIt)
{
    // Two levels are missing, so the command has to make both, and later remove both.
    const std::filesystem::path made = mOut.path() / "new" / "deeper";
    const SplitRun run = runSplit({ qpath(recording()), "-o", qpath(made) });
    ASSERT_EQ(run.status, 0) << run.messages.toStdString();
    EXPECT_EQ(probedStreams(SplitRecordings::front(made)).size(), 2);
    EXPECT_EQ(probedStreams(SplitRecordings::rear(made)).size(), 2);
    // Clears the good run's result, so that the failing cases start without the folder again.
    std::filesystem::remove_all(mOut.path() / "new");

    struct Case {
        const char* name;
        const char* fakeTool;
        std::filesystem::path input;
        std::filesystem::path folder;
        const char* message;
    };
    TempDir work;
    const Case cases[] = {
        { "cannot be made", nullptr, recording(), "/proc/dashview-split", "cannot make the folder /proc/dashview-split" },
        { "tool fails", FakeFFmpeg::kFailing, recording(), made, "No space left on device" },
        { "no such recording", nullptr, mOut.path() / "none.avi", made, "no such file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolChoice tool(work.path() / c.name, c.fakeTool);
        const SplitRun failed = runSplit({ qpath(c.input), "-o", qpath(c.folder) });
        EXPECT_EQ(failed.status, 1);
        EXPECT_TRUE(failed.messages.contains(c.message)) << failed.messages.toStdString();
        // The folder looked at is the parent of "new", so an empty "new" left behind would fail
        // this.
        EXPECT_TRUE(std::filesystem::is_empty(mOut.path())) << "the folders it made are gone";
    }
}

TEST_F(SplitCommandTest, ReplacesAnExistingOutputOnlyWhenAsked)
{
    // Only the front output is in the way.
    mOut.write(front().filename().string(), "keep");
    const SplitRun refused = runSplit(args());
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.messages.contains("front_evt0_20261215_081502_F_0001.avi exists; --overwrite replaces it"))
        << refused.messages.toStdString();
    EXPECT_EQ(fileContents(front()), "keep");
    // The rear name was free, yet it was not written either: the check covers both outputs before
    // the tool starts.
    EXPECT_FALSE(std::filesystem::exists(rear()));

    const SplitRun replaced = runSplit(args({ "--overwrite" }));
    ASSERT_EQ(replaced.status, 0) << replaced.messages.toStdString();
    EXPECT_EQ(probedStreams(front()), QStringList({ "video:90", "audio:60" }));

    // The same name twice: the second would replace the first's outputs.
    const SplitRun twice = runSplit({ qpath(recording()), qpath(recording()), "-o", qpath(mOut.path()), "--overwrite" });
    // --overwrite covers files from before the run, not those written during it. The first split's
    // outputs stay whole.
    EXPECT_EQ(twice.status, 1);
    EXPECT_TRUE(twice.messages.contains("written by an earlier recording")) << twice.messages.toStdString();
    EXPECT_EQ(probedStreams(rear()), QStringList({ "video:90", "audio:60" }));
}

TEST_F(SplitCommandTest, CancelStopsTheToolAndRemovesWhatItWrote)
{
    TempDir bin;
    // The slow fake keeps the split going long enough to be cancelled halfway.
    FakeFFmpeg::install(bin.path(), FakeFFmpeg::kSlow);
    PathOverride path(bin.path());
    // A file of someone else in the output folder, which the cleanup must not touch.
    const std::filesystem::path other = mOut.write("other.avi", "not ours");
    // The recording is named twice, so one more is waiting when the cancel comes; the whole run
    // has to end, with its own status.
    const SplitRun run = runSplit(args() + QStringList { qpath(recording()) }, [](SplitCommand& command) { command.cancel(); });
    EXPECT_EQ(run.status, SplitCommand::kCancelledStatus);
    EXPECT_TRUE(run.messages.contains("cancelled")) << run.messages.toStdString();
    EXPECT_FALSE(std::filesystem::exists(front()));
    EXPECT_FALSE(std::filesystem::exists(rear()));
    EXPECT_EQ(fileContents(other), "not ours");
}

} // namespace
