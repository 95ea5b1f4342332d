/*
 * Checks the rules by which file names become a sorted list of recordings. Two name rules are kept
 * apart: the scan rule decides by prefix, length and extension whether a file is taken, while the
 * type rule looks at the parts between underscores, so a file can be taken and still have no type.
 * The natural order compares runs of digits by value, and a folder listing comes out sorted by it.
 * The folder tests work on real files in the fixture's temporary folder.
 */
#include "dashcam/FolderListing.h"
#include "dashcam/RecordingName.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace {

struct TypeCase {
    const char* fileName;
    const char* type;
};

TEST(RecordingName, TypeComesFromTokenZeroOfFiveOrMore)
{
    // The name is cut at its first point and then at underscores; with fewer than five parts the
    // type is "-". A first part of evt or man with 0 or 1 gives E, inf with 0 or 1 gives N, and
    // the others here give P, even evt2.
    const TypeCase cases[] = {
        {"evt1_a_b_c_d.avi", "E"},
        {"evt0_a_b_c_d.avi", "E"},
        {"man0_a_b_c_d.avi", "E"},
        {"man1_a_b_c_d_e_f.avi", "E"},
        {"inf0_x_y_z_w.avi", "N"},
        {"inf1_x_y_z_w.mp4", "N"},
        {"moe0_a_b_c_d.avi", "P"},
        {"EVT0_a_b_c_d.avi", "P"},  // kind codes are case-sensitive
        {"evt2_a_b_c_d.avi", "P"},
        {"inf0_a_b.avi", "-"},
        {"evt.avi", "-"},
        {"evt0_.avi", "-"},
        {"evt0_a.b_c_d_e.avi", "-"},  // only the text before the first "." counts
        {"evt0____.avi", "E"},        // empty tokens still count
        {"", "-"},
    };
    for (const TypeCase& c : cases)
        EXPECT_EQ(getFileTypeWithFileName(QString::fromUtf8(c.fileName)), QString::fromUtf8(c.type)) << c.fileName;
}

TEST(RecordingName, RowTextAndImage)
{
    // The third part, 123456, goes in front of the name. With fewer than three parts it is empty
    // and the three spaces remain.
    EXPECT_EQ(recordingRowText("evt0_20230101_123456_F_1.avi"), "123456   evt0_20230101_123456_F_1");
    EXPECT_EQ(recordingRowText("evt0_a.avi"), "   evt0_a");
    EXPECT_EQ(rowImageNameForFileType("E"), "e_img");
    EXPECT_EQ(rowImageNameForFileType("N"), "n_img");
    EXPECT_EQ(rowImageNameForFileType("P"), "p_img");
    EXPECT_EQ(rowImageNameForFileType("-"), "window_bg");
}

TEST(RecordingName, PathExtensionAndBase)
{
    // The last point decides, and it needs text on both sides: a leading or a final point gives no
    // extension.
    EXPECT_EQ(pathExtension("a.b.AVI"), "AVI");
    EXPECT_EQ(pathExtension("evtx"), "");
    EXPECT_EQ(pathExtension(".avi"), "");
    EXPECT_EQ(pathExtension("evt."), "");
    EXPECT_EQ(deletingPathExtension("a.b.avi"), "a.b");
    EXPECT_EQ(deletingPathExtension("noext"), "noext");
}

struct ScanCase {
    const char* fileName;
    bool taken;
};

TEST(RecordingName, ScanRule)
{
    // The prefix is case-sensitive, the extension is not. Six characters are the least: inf.ts
    // passes, inf.t has five. The last extension counts, so a .part file is refused although .avi
    // comes before it.
    const ScanCase cases[] = {
        {"evt0_a_b_c_d.avi", true},
        {"evt.avi", true},     // taken although it will never be displayed
        {"evt0_.avi", true},
        {"man1_x.AVI", true},  // extension case ignored
        {"moe0_x.mkv", true},
        {"inf.ts", true},      // exactly six characters
        {"inf.t", false},      // too short
        {"evtx", false},       // no extension
        {"evt0_a_b_c_d", false},
        {"evt.", false},
        {"EVT0_a_b_c_d.avi", false},
        {"abc0_a_b_c_d.avi", false},
        {"evt0_a_b_c_d.srt", false},
        {"evt0_a_b_c_d.avi.part", false},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(isRecordingFileName(QString::fromUtf8(c.fileName)), c.taken) << c.fileName;
}

struct OrderCase {
    const char* before;
    const char* after;
};

TEST(NaturalOrder, DigitsByValueLettersWithoutCase)
{
    const OrderCase cases[] = {
        {"evt0_2_x.avi", "evt0_10_x.avi"},
        {"a", "B"},
        {"a", "a0"},
        {"a9", "a10"},
        {"x2y", "x2z"},
        {"x99999999999999999999999999", "x100000000000000000000000000"},  // beyond 64 bits
        {"file 7", "file7"},
        {"a_1", "a_1a"},
    };
    for (const OrderCase& c : cases) {
        const QString a = QString::fromUtf8(c.before);
        const QString b = QString::fromUtf8(c.after);
        // Asking both ways shows that the order is strict; std::sort has undefined behaviour with
        // a comparison that holds in both directions.
        EXPECT_TRUE(naturalLess(a, b)) << c.before << " < " << c.after;
        EXPECT_FALSE(naturalLess(b, a)) << c.after << " !< " << c.before;
    }
}

TEST(NaturalOrder, EqualUnderTheRuleStillHasOneOrder)
{
    const OrderCase ties[] = {{"a01", "a1"}, {"Evt", "evt"}, {"x0000000000000000000000001", "x1"}};
    for (const OrderCase& c : ties) {
        const QString a = QString::fromUtf8(c.before);
        const QString b = QString::fromUtf8(c.after);
        EXPECT_EQ(naturalCompare(a, b), 0) << c.before;
        // Exactly one direction may hold. naturalCompare calls these pairs equal, so naturalLess
        // needs a further criterion; without it their place in a list could depend on the order of
        // reading.
        EXPECT_NE(naturalLess(a, b), naturalLess(b, a)) << c.before;
    }
    EXPECT_FALSE(naturalLess("same", "same"));
}

class FolderListingTest : public ::testing::Test {
protected:
    // Takes the native bytes and keeps the listing's order, so one comparison checks both content
    // and sorting.
    std::vector<std::string> names(const FolderListing& listing) const
    {
        std::vector<std::string> result;
        for (const FolderEntry& entry : listing.entries)
            result.push_back(entry.nativeName);
        return result;
    }

    TempDir dir;
};

TEST_F(FolderListingTest, SortedEntriesWithFoldersMarked)
{
    dir.write("evt0_10_a.avi");
    dir.write("evt0_2_a.avi");
    dir.write("EVT0_3_a.avi");
    // The file inside sub must not show up in the result: reading does not go down into folders.
    dir.write("sub/inner.avi");
    const FolderListing listing = FolderListing::read(dir.path());
    ASSERT_FALSE(listing.error.isSet()) << listing.error.message;
    EXPECT_EQ(names(listing), (std::vector<std::string>{"evt0_2_a.avi", "EVT0_3_a.avi", "evt0_10_a.avi", "sub"}));
    EXPECT_TRUE(listing.entries.back().isDirectory);
    EXPECT_FALSE(listing.entries.front().isDirectory);
}

TEST_F(FolderListingTest, SymbolicLinks)
{
    const auto target = dir.write("real/evt0_1_a.avi", "data");
    std::filesystem::create_symlink(target, dir.path() / "link.avi");
    std::filesystem::create_symlink(dir.path() / "missing.avi", dir.path() / "dangling.avi");
    std::filesystem::create_symlink(dir.path() / "real", dir.path() / "linkdir");
    const FolderListing listing = FolderListing::read(dir.path());
    ASSERT_FALSE(listing.error.isSet());
    // The dangling link is left out because its target does not exist. The other links take the
    // kind of what they point to, so linkdir counts as a folder.
    ASSERT_EQ(names(listing), (std::vector<std::string>{"link.avi", "linkdir", "real"}));
    EXPECT_FALSE(listing.entries[0].isDirectory);
    EXPECT_TRUE(listing.entries[1].isDirectory);
}

TEST_F(FolderListingTest, NameThatIsNotUtf8LeadsBackToItsFile)
{
    // The byte 0xff cannot occur in UTF-8, so the decoded name is for display and nativeName keeps
    // the raw bytes. The path has to lead to the real file all the same.
    const std::string raw = "evt0_\xff_a.avi";
    dir.write(raw, "bytes");
    const FolderListing listing = FolderListing::read(dir.path());
    ASSERT_EQ(listing.entries.size(), 1u);
    const FolderEntry& entry = listing.entries.front();
    EXPECT_EQ(entry.nativeName, raw);
    EXPECT_TRUE(entry.name.startsWith("evt0_"));
    std::ifstream in(entry.pathIn(dir.path()), std::ios::binary);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "bytes");
}

TEST_F(FolderListingTest, FolderThatCannotBeReadGivesAnError)
{
    const auto file = dir.write("plain.avi");
    const std::filesystem::path paths[] = {dir.path() / "missing", file};
    for (const auto& path : paths) {
        const FolderListing listing = FolderListing::read(path);
        EXPECT_TRUE(listing.error.isSet()) << path;
        EXPECT_NE(listing.error.message.find(path.filename().string()), std::string::npos) << listing.error.message;
        EXPECT_TRUE(listing.entries.empty());
    }
}

TEST_F(FolderListingTest, FolderWithoutPermissionGivesAnError)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    const auto locked = dir.path() / "locked";
    dir.write("locked/evt0_1_a.avi");
    // Permissions are taken away last, since the file could not be created in the folder
    // afterwards.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const FolderListing listing = FolderListing::read(locked);
    EXPECT_TRUE(listing.error.isSet());
}

TEST_F(FolderListingTest, TwentyThousandEntries)
{
    constexpr int kCount = 20000;
    // Written in falling order, so creation order is the reverse of the expected one. Plain byte
    // order would put evt0_9_a.avi last, because an underscore sorts after the digits; by value
    // 20000 is last.
    for (int i = kCount; i > 0; --i)
        std::ofstream(dir.path() / ("evt0_" + std::to_string(i) + "_a.avi"));
    const FolderListing listing = FolderListing::read(dir.path());
    ASSERT_EQ(listing.entries.size(), static_cast<size_t>(kCount));
    EXPECT_EQ(listing.entries.front().nativeName, "evt0_1_a.avi");
    EXPECT_EQ(listing.entries.back().nativeName, "evt0_20000_a.avi");
    EXPECT_TRUE(std::is_sorted(listing.entries.begin(), listing.entries.end(),
                               [](const FolderEntry& a, const FolderEntry& b) { return naturalLess(a.name, b.name); }));
}

} // namespace
