/*
 * Checks how the subtitle commands choose tracks, step and limit the attributes, and keep the menu
 * in line, against a display that stores what it is given and draws nothing. The fixture joins the
 * commands to fresh defaults, this display and a menu whose triggered items are only collected. A
 * test prepares tracks or display values, calls a command and reads the outcome from the display,
 * the track flags or the menu. Setting a track's flag by hand does not attach it, so tests that
 * need it attached call updateMovieViewSubtitles next.
 */
#include "app/SubtitleCommands.h"
#include "prefs/UserDefaults.h"
#include "ui/MenuAction.h"
#include "view/SubtitleDisplay.h"

#include "TempDir.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Keeps what the commands set and the messages they show.
class FakeSubtitleDisplay : public SubtitleDisplay {
public:
    MSubtitle* subtitle() const override { return attached.get(); }
    void addSubtitle(const std::shared_ptr<MSubtitle>& track) override
    {
        // The first enabled track wins. Null tracks, disabled ones and later ones are ignored
        // until removeAllSubtitles makes room.
        if (!attached && track && track->isEnabled())
            attached = track;
    }
    void removeAllSubtitles() override { attached.reset(); }
    bool subtitleVisible() const override { return visible; }
    void setSubtitleVisible(bool value) override { visible = value; }
    void getSubtitleAttributes(SubtitleAttributes& a) const override
    {
        // The mask belongs to the caller, and copying the whole struct would overwrite it, so it
        // is saved and put back.
        const uint32_t mask = a.mask;
        a = attributes;
        a.mask = mask;
    }
    void setSubtitleAttributes(const SubtitleAttributes& a) override
    {
        // Only fields named in the mask are taken over. A command that changes a value but leaves
        // out its bit therefore has no effect here, and its test fails.
        if (a.mask & SubtitleAttributes::FontNameSize)
            attributes.fontSize = a.fontSize;
        if (a.mask & SubtitleAttributes::VPosition)
            attributes.vPosition = a.vPosition;
        if (a.mask & SubtitleAttributes::HMargin)
            attributes.hMargin = a.hMargin;
        if (a.mask & SubtitleAttributes::VMargin)
            attributes.vMargin = a.vMargin;
        if (a.mask & SubtitleAttributes::LineSpacing)
            attributes.lineSpacing = a.lineSpacing;
        if (a.mask & SubtitleAttributes::SubtitleSync)
            attributes.subtitleSync = a.subtitleSync;
        // Kept whole, including bits that have no branch above, so a test can compare exactly what
        // was sent.
        lastMask = a.mask;
    }
    void setLetterBoxHeight(int lines) override { letterBox = lines; }
    void setAutoLetterBoxHeightMaxLines(int lines) override { letterBoxMaxLines = lines; }
    void setSubtitleScreenMargin(float points) override { screenMargin = points; }
    void setMessage(const QString& text) override { message = text; }

    std::shared_ptr<MSubtitle> attached;
    bool visible = true;
    SubtitleAttributes attributes;
    uint32_t lastMask = 0;
    // The tests expect no negative value here, so -1 shows that no command has set it.
    int letterBox = -1;
    int letterBoxMaxLines = -1;
    float screenMargin = -1;
    QString message;
};

class SubtitleCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        defaults = std::make_unique<UserDefaults>(QString::fromStdString((dir.path() / "prefs.ini").string()));
        defaults->registerPelkarDefaults();
        commands = std::make_unique<SubtitleCommands>(*defaults, display, menu);
        // The callback only collects the items. Triggering one runs no command, so tests call the
        // commands directly.
        commands->buildMenu([this](QAction* item) { performed.push_back(item); });
        display.attributes.fontSize = 24;
    }

    // The tracks share one file name and differ by name and language. Both go into the title, as
    // in "External Subtitle - A (en)", and an empty language is left out.
    std::shared_ptr<MSubtitle> track(const std::string& name, const std::string& language, bool embedded = false)
    {
        auto t = std::make_shared<MSubtitle>("x.smi");
        t->setName(name);
        t->setLanguage(language);
        t->setTrackName(embedded ? "Embedded" : "External Subtitle");
        t->setEmbedded(embedded);
        return t;
    }

    std::vector<bool> enabledFlags() const
    {
        std::vector<bool> flags;
        for (const auto& t : commands->subtitles())
            flags.push_back(t->isEnabled());
        return flags;
    }

    // Flags are matched to tracks by position, so there must not be more flags than tracks.
    void setFlags(const std::vector<bool>& flags)
    {
        for (size_t i = 0; i < flags.size(); ++i)
            commands->subtitles()[i]->setEnabled(flags[i]);
    }

    // The commands are declared after the display, the menu and the defaults they were given, and
    // so are destroyed before them.
    TempDir dir;
    std::unique_ptr<UserDefaults> defaults;
    FakeSubtitleDisplay display;
    QMenu menu;
    std::unique_ptr<SubtitleCommands> commands;
    std::vector<QAction*> performed;
};

TEST_F(SubtitleCommandsTest, FileTracksAreNumberedOnlyWhenThereAreSeveral)
{
    // The embedded track stands between the two file tracks to show that it takes no number: C
    // becomes 2, not 3.
    commands->setSubtitles({track("A", ""), track("B", "", true), track("C", "")});
    commands->updateExternalSubtitleTrackNames();
    // The second call shows that renaming can be repeated: the number is set anew and not added to
    // a name that already has one.
    commands->updateExternalSubtitleTrackNames();
    EXPECT_EQ(commands->subtitles()[0]->trackName(), "External Subtitle 1");
    EXPECT_EQ(commands->subtitles()[1]->trackName(), "Embedded");
    EXPECT_EQ(commands->subtitles()[2]->trackName(), "External Subtitle 2");

    commands->setSubtitles({track("A", ""), track("B", "", true)});
    commands->updateExternalSubtitleTrackNames();
    EXPECT_EQ(commands->subtitles()[0]->trackName(), "External Subtitle");
}

TEST_F(SubtitleCommandsTest, AutoenableTriesNamesThenLanguagesThenTheFirstFileTrack)
{
    // The order of the identifiers decides, not that of the tracks: "ko" comes first, so the
    // second track is chosen.
    defaults->setString("DefaultLanguageIdentifiers", "ko en");
    commands->setSubtitles({track("English", "en"), track("Korean", "ko")});
    commands->autoenableSubtitles();
    EXPECT_EQ(enabledFlags(), (std::vector<bool>{false, true}));

    // No track is in French, and the first track is embedded, so the choice falls on K, the first
    // one from a file.
    defaults->setString("DefaultLanguageIdentifiers", "fr");
    commands->setSubtitles({track("E", "en", true), track("K", "ko"), track("J", "ja")});
    commands->autoenableSubtitles();
    EXPECT_EQ(enabledFlags(), (std::vector<bool>{false, true, false}));

    // The previous movie of the series had the third track on.
    commands->subtitleNameSet() = {commands->subtitles()[2]->UIName()};
    commands->autoenableSubtitles();
    EXPECT_EQ(enabledFlags(), (std::vector<bool>{false, false, true}));
    // A remembered name that fits no track does not switch subtitles off; the choice falls through
    // to K again.
    commands->subtitleNameSet() = {"nothing like it"};
    commands->autoenableSubtitles();
    EXPECT_EQ(enabledFlags(), (std::vector<bool>{false, true, false}));
}

TEST_F(SubtitleCommandsTest, RotationMovesToTheTrackAfterTheFirstEnabled)
{
    commands->setSubtitles({track("A", ""), track("B", ""), track("C", "")});
    // Each row gives the flags before and after one rotation. The last track wraps to the first,
    // and with none on the first is taken. With A and B both on, the step counts from A, so B
    // alone stays on.
    const std::pair<std::vector<bool>, std::vector<bool>> cases[] = {
        {{true, false, false}, {false, true, false}},
        {{false, false, true}, {true, false, false}},
        {{true, true, false}, {false, true, false}},
        {{false, false, false}, {true, false, false}},
    };
    for (const auto& [before, after] : cases) {
        setFlags(before);
        commands->changeSubtitleLanguage(-1);
        EXPECT_EQ(enabledFlags(), after);
    }
    // An index of 0 or more picks that track directly, where -1 rotates. The chosen track is also
    // attached to the display and named in a message.
    commands->changeSubtitleLanguage(2);
    EXPECT_EQ(enabledFlags(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(display.attached, commands->subtitles()[2]);
    EXPECT_EQ(display.message, QString::fromStdString(commands->subtitles()[2]->UIName()) + " selected");
}

TEST_F(SubtitleCommandsTest, MenuListsTracksWithRotationOrNoSubtitle)
{
    // Reads the titles from the top of the menu down to the first item with another action, and
    // marks checked ones with a star. The placeholder and the rotation item count too, since they
    // carry the same action.
    auto trackItems = [&] {
        QStringList titles;
        for (QAction* item : menu.actions()) {
            if (menuActionOf(item) != MenuAction::subtitleLanguageAction)
                break;
            titles << item->text() + (item->isChecked() ? "*" : "");
        }
        return titles;
    };
    EXPECT_EQ(trackItems(), QStringList{"<No Subtitle>"});
    commands->setSubtitles({track("A", "en"), track("B", "")});
    commands->subtitles()[1]->setEnabled(true);
    commands->updateMovieViewSubtitles();
    commands->updateSubtitleLanguageMenuItems();
    EXPECT_EQ(trackItems(), (QStringList{"External Subtitle - A (en)", "External Subtitle - B*", "Subtitle Rotation"}));
    // The item after the two tracks is the rotation. Its tag is -1, the value that makes
    // changeSubtitleLanguage rotate.
    menu.actions().at(2)->trigger();
    ASSERT_EQ(performed.size(), 1u);
    EXPECT_EQ(menuTagOf(performed[0]), -1);
}

TEST_F(SubtitleCommandsTest, SteppedValuesAreClampedAndReported)
{
    // The size stays within 1 and 50. A step up from 50 gives 50 again, yet the command still
    // reports "Bigger".
    display.attributes.fontSize = 50;
    EXPECT_FLOAT_EQ(commands->changeSubtitleFontSizeValue(1), 50);
    commands->changeSubtitleFontSize(1);
    EXPECT_EQ(display.message, "Subtitle Size Bigger\n50.0");
    display.attributes.fontSize = 1;
    EXPECT_FLOAT_EQ(commands->changeSubtitleFontSizeValue(-1), 1);
    // A step of 0 means the default size, so the result is 24 and not the 1 just stored in the
    // display.
    EXPECT_FLOAT_EQ(commands->changeSubtitleFontSizeValue(0), 24);

    // Each step is half a second, so three steps down from 0 give -1.5. Negative values are
    // reported as "Later".
    for (int i = 0; i < 3; ++i)
        commands->changeSubtitleSync(-1);
    EXPECT_FLOAT_EQ(display.attributes.subtitleSync, -1.5f);
    EXPECT_EQ(display.message, "Subtitle Sync Later\n-1.5 sec.");
    commands->changeSubtitleSync(0);
    EXPECT_EQ(display.message, "Subtitle Sync Default\n0.0 sec.");

    // Both margins stop at 10: a step up from 10 stays there, and a horizontal margin of 12 is cut
    // to 10.
    display.attributes.vMargin = 10;
    EXPECT_FLOAT_EQ(commands->changeSubtitleVMarginValue(1), 10);

    commands->setSubtitleHMargin(12);
    EXPECT_FLOAT_EQ(display.attributes.hMargin, 10);
    // Only the changed attribute's bit is sent, so the display keeps its other values.
    EXPECT_EQ(display.lastMask, SubtitleAttributes::HMargin);
    commands->setSubtitleScreenMargin(-3);
    EXPECT_FLOAT_EQ(display.screenMargin, 0);
}

TEST_F(SubtitleCommandsTest, PositionsAndLetterBox)
{
    // A position out of range is replaced by 4 and not moved to the nearest end: -2 gives 4, not
    // 0.
    for (const auto& [given, expected] : {std::pair{7, 4}, {-2, 4}, {2, 2}}) {
        commands->setSubtitlePosition(given);
        EXPECT_EQ(display.attributes.vPosition, expected) << given;
    }
    // Without an argument the command steps to the next position, and 4 wraps to 0.
    display.attributes.vPosition = 4;
    commands->changeSubtitlePosition();
    EXPECT_EQ(display.attributes.vPosition, 0);

    defaults->setInteger("LetterBoxHeight", 2);
    // 100 and 1 are used as given, while 5 and -1 both give 2, the height just stored in the
    // defaults.
    for (const auto& [tag, expected] : {std::pair{100, 100}, {5, 2}, {-1, 2}, {1, 1}}) {
        commands->letterBoxHeightAction(tag);
        EXPECT_EQ(display.letterBox, expected) << tag;
    }
    commands->letterBoxHeightAction(100);
    EXPECT_EQ(display.message, "Letter Box Height : Auto");

    // Position marks follow the attached track's position; none without a track.
    commands->setSubtitles({track("A", "")});
    commands->subtitles()[0]->setEnabled(true);
    // The marks depend on an attached track, so the enabled one has to reach the display before
    // the position is set.
    commands->updateMovieViewSubtitles();
    commands->setSubtitlePosition(1);
    for (QAction* item : menuItemsWithAction(&menu, MenuAction::subtitlePositionAction))
        EXPECT_EQ(item->isChecked(), menuTagOf(item) == 1);
    display.removeAllSubtitles();
    // The display does not tell the commands that its track is gone, so the marks are cleared only
    // by this call.
    commands->updateSubtitlePositionMenuItem();
    for (QAction* item : menuItemsWithAction(&menu, MenuAction::subtitlePositionAction))
        EXPECT_FALSE(item->isChecked());
}

TEST_F(SubtitleCommandsTest, VisibilityTogglesAndTheItemNamesTheNextUse)
{
    QAction* item = menuItemWithAction(&menu, MenuAction::subtitleVisibleAction, 0);
    ASSERT_TRUE(item);
    commands->changeSubtitleVisible();
    EXPECT_FALSE(display.visible);
    EXPECT_EQ(display.message, "Hide Subtitle");
    // The message tells what was just done, while the item's text tells what its next use will do.
    EXPECT_EQ(item->text(), "Show Subtitle");
    commands->changeSubtitleVisible();
    EXPECT_TRUE(display.visible);
    EXPECT_EQ(item->text(), "Hide Subtitle");

    commands->setSubtitles({track("A", "")});
    // Disabling subtitles drops the tracks themselves, unlike hiding, which only changes the
    // display's visibility.
    commands->setSubtitleEnable(false);
    EXPECT_TRUE(commands->subtitles().empty());
}

TEST_F(SubtitleCommandsTest, StartUpAttributesComeFromTheDefaults)
{
    commands->applyDefaultAttributes();
    // The fake keeps only the last mask, so this exact comparison expects the start-up attributes
    // in one call. Adding or dropping an attribute there changes the mask and fails the test.
    EXPECT_EQ(display.lastMask, 0x1DFFu);
    EXPECT_FLOAT_EQ(display.attributes.fontSize, float(defaults->floatForKey("SubtitleFontSize")));
    EXPECT_EQ(display.attributes.vPosition, defaults->integerForKey("SubtitleVPosition"));
    commands->applyDefaultLetterBox();
    // 100 is the height that letterBoxHeightAction reports as "Auto"; the limit on its lines is a
    // separate setting.
    EXPECT_EQ(display.letterBox, 100);
    EXPECT_EQ(display.letterBoxMaxLines, 2);
}

} // namespace
