/*
 * Logs through av_log and checks the lines that routeFFmpegLog passes on to a sink. The fixture
 * installs keepLine before each test and removes it afterwards; keepLine collects the lines in a
 * list shared by the tests. The cases cover joining pieces, cutting long lines, keeping threads
 * apart and running without a sink.
 */
#include "movie/FFmpegLog.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/version.h>
}

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct LoggedLine {
    int level;
    std::string text;
};

// Guards the appending, since lines can come from several threads. The tests read the list without
// it, after the logging calls have returned and the other thread is joined.
std::mutex loggedMutex;
std::vector<LoggedLine> logged;

void keepLine(int level, const char* line)
{
    const std::lock_guard lock(loggedMutex);
    logged.push_back({level, line});
}

// Something FFmpeg logs about, as its decoders and demuxers do: "[probe @ 0x...] ".
struct LoggingContext {
    // Must stay the first member: av_log reads the AVClass pointer from the start of the context
    // it is given.
    const AVClass* avClass;
};
AVClass makeProbeClass()
{
    AVClass probe{};
    probe.class_name = "probe";
    // Returns class_name, which puts "probe" into the prefix.
    probe.item_name = av_default_item_name;
    probe.version = LIBAVUTIL_VERSION_INT;
    return probe;
}
const AVClass kProbeClass = makeProbeClass();

class FFmpegLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        logged.clear();
        routeFFmpegLog(keepLine);
    }
    void TearDown() override { routeFFmpegLog(nullptr); }

    // Built from the context's own address, as it differs from run to run.
    std::string prefix() const { return "[probe @ " + pointerText(&context) + "] "; }
    static std::string pointerText(const void* pointer)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%p", pointer);
        return text;
    }

    LoggingContext context{&kProbeClass};
};

TEST_F(FFmpegLogTest, LinesAssembledFromTheirPieces)
{
    struct Piece {
        int level;
        std::string text;
    };
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<LoggedLine> lines; // "P" stands for the context's prefix
    };
    // FFmpeg's more severe levels have lower numbers, so a line made of INFO, WARNING and INFO
    // goes out as WARNING. In the last row the escape and the carriage return each become "?",
    // while the newline just ends the line.
    const std::vector<Case> cases = {
        {"whole line", {{AV_LOG_ERROR, "non-existing PPS 0 referenced\n"}}, {{AV_LOG_ERROR, "Pnon-existing PPS 0 referenced"}}},
        {"pieces, prefix once, most severe level",
         {{AV_LOG_INFO, "concealing "}, {AV_LOG_WARNING, "12 errors"}, {AV_LOG_INFO, " in P frame\n"}},
         {{AV_LOG_WARNING, "Pconcealing 12 errors in P frame"}}},
        {"more verbose than FFmpeg's level", {{AV_LOG_DEBUG, "slice 3\n"}}, {}},
        {"control characters from the file",
         {{AV_LOG_WARNING, "title \x1b[2Jbad\r\n"}},
         {{AV_LOG_WARNING, "Ptitle ?[2Jbad?"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        // Passed as an argument, not as the format, so a percent sign in a piece would stay text.
        for (const Piece& piece : c.pieces)
            av_log(&context, piece.level, "%s", piece.text.c_str());
        ASSERT_EQ(logged.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            std::string expected = c.lines[i].text;
            // Swaps the leading "P" for the real prefix, so each expected line has to begin with
            // one.
            expected.replace(0, 1, prefix());
            EXPECT_EQ(logged[i].text, expected);
            EXPECT_EQ(logged[i].level, c.lines[i].level);
        }
    }
}

TEST_F(FFmpegLogTest, ALineLongerThanTheBufferGoesOutCutAndTheNextOneWhole)
{
    const std::string longText(3000, 'x');
    av_log(&context, AV_LOG_ERROR, "%s", (longText + "\n").c_str());
    av_log(&context, AV_LOG_ERROR, "after\n");
    ASSERT_EQ(logged.size(), 2u);
    // The bounds leave the exact buffer size open; the line just has to be a true beginning of the
    // long one, prefix included.
    EXPECT_GT(logged[0].text.size(), 500u);
    EXPECT_LT(logged[0].text.size(), longText.size());
    EXPECT_EQ(logged[0].text, (prefix() + longText).substr(0, logged[0].text.size()));
    EXPECT_EQ(logged[1].text, prefix() + "after");
}

// FFmpeg's decoding threads log at the same time; a line begun on one is not finished by another.
TEST_F(FFmpegLogTest, EachThreadAssemblesItsOwnLine)
{
    // Without a newline nothing goes out yet, so the other thread's complete line comes first.
    av_log(&context, AV_LOG_ERROR, "first half, ");
    std::thread other([this] { av_log(&context, AV_LOG_WARNING, "other thread\n"); });
    other.join();
    av_log(&context, AV_LOG_ERROR, "second half\n");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].text, prefix() + "other thread");
    EXPECT_EQ(logged[1].text, prefix() + "first half, second half");
}

TEST_F(FFmpegLogTest, NothingGoesOutWithoutASink)
{
    routeFFmpegLog(nullptr);
    // Has to be lost for good, not held back until a sink returns.
    av_log(&context, AV_LOG_ERROR, "dropped\n");
    routeFFmpegLog(keepLine);
    av_log(&context, AV_LOG_ERROR, "kept\n");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text, prefix() + "kept");
}

} // namespace
