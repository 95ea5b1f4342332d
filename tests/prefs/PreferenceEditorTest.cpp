/*
 * Checks the preference code from the stored values up to the window. A value goes into the
 * editor, which rounds it, stores it in the defaults and reports its effect to a delegate; the
 * delegate here only records what it is told. The details tree and the window work through the
 * editor, while the codec table works on the defaults directly. Whichever way a value goes in, the
 * tests mostly read it back from the defaults. Each fixture test has its own settings file in a
 * temporary folder.
 */
#include "prefs/CodecBindingModel.h"
#include "prefs/DetailsTreeModel.h"
#include "prefs/PreferenceController.h"
#include "prefs/PreferenceEditor.h"
#include "prefs/SubtitleFontSizer.h"
#include "prefs/UserDefaults.h"

#include "TempDir.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using E = PreferenceChange::Effect;

// Keeps the reports in the order they arrive. Nothing empties the list by itself, so a test clears
// it before the step it wants to look at.
class RecordingDelegate : public PreferenceDelegate {
public:
    void preferenceChanged(const PreferenceChange& change) override { changes.push_back(change); }
    std::vector<PreferenceChange> changes;
};

class PreferenceEditorTest : public testing::Test {
protected:
    PreferenceEditorTest()
        : defaults(QString::fromStdString((dir.path() / "prefs.ini").string()))
    {
        defaults.registerPelkarDefaults();
    }

    // The order of these members matters. The settings path is taken from the folder, and the
    // editor is given the defaults and the delegate, so it comes last and is destroyed first.
    TempDir dir;
    UserDefaults defaults;
    RecordingDelegate delegate;
    PreferenceEditor editor{defaults, delegate};
};

TEST_F(PreferenceEditorTest, EachControlStoresItsKeyRoundedAndTellsTheApplicationWhatChanged)
{
    // Half transparent, so that a color stored without its alpha would fail the comparison.
    const QColor halfRed(255, 0, 0, 128);
    const struct {
        const char* key;
        QVariant value;
        // What is read back after rounding. Most decimals go to the nearest tenth, so 1.25 gives
        // 1.3 and 2.44 gives 2.4, but the underscan is cut down: 12.37 gives 12.3. Shadow darkness
        // goes to a whole number, 5.6 to 6, and a seek interval of 0 is raised to 1.
        QVariant stored;
        E effect;
        // Tells apart controls that report the same effect: the two seek intervals send 1 and 2,
        // and the two full screen settings send 0 and 1.
        int tag;
        // One bit per subtitle attribute, from 2 for the text color up to 128 for the shadow
        // darkness, so that several attributes could be combined in one number. It is 0 for the
        // other effects.
        uint32_t mask;
    } cases[] = {
        {"OpeningView", 4, 4, E::None, 0, 0},
        {"AlwaysOnTop", true, true, E::AlwaysOnTop, 0, 0},
        {"AlwaysOnTopOnPlaying", true, true, E::AlwaysOnTopOnPlaying, 0, 0},
        {"SupportAppleRemote", true, true, E::RemoteControl, 0, 0},
        {"SeekInterval1", 30.0, 30.0, E::SeekInterval, 1, 0},
        {"SeekInterval2", 0.0, 1.0, E::SeekInterval, 2, 0},
        {"FullScreenFillForWideMovie", 2, 2, E::FullScreenFill, 0, 0},
        {"FullScreenFillForStdMovie", 1, 1, E::FullScreenFill, 1, 0},
        {"FullScreenUnderScan", 12.37, 12.3, E::FullScreenUnderScan, 0, 0},
        {"UpdateSystemVolume", true, true, E::UpdateSystemVolume, 0, 0},
        {"SubtitleEnable", false, false, E::SubtitleEnable, 0, 0},
        {"SubtitleEncoding", 1058, 1058, E::SubtitleEncoding, 0, 0},
        {"SubtitleTextColor", halfRed, halfRed, E::SubtitleAttributes, 0, 2},
        {"SubtitleStrokeColor", halfRed, halfRed, E::SubtitleAttributes, 0, 4},
        {"SubtitleStrokeWidth", 1.25, 1.3, E::SubtitleAttributes, 0, 8},
        {"SubtitleShadowColor", halfRed, halfRed, E::SubtitleAttributes, 0, 16},
        {"SubtitleShadowBlur", 2.44, 2.4, E::SubtitleAttributes, 0, 32},
        {"SubtitleShadowOffset", 3.75, 3.8, E::SubtitleAttributes, 0, 64},
        {"SubtitleShadowDarkness", 5.6, 6, E::SubtitleAttributes, 0, 128},
        {"SubtitleVPosition", 1, 1, E::SubtitlePosition, 0, 0},
        {"SubtitleHMargin", 2.5, 2.5, E::SubtitleHMargin, 1, 0},
        {"SubtitleVMargin", 3.0, 3.0, E::SubtitleVMargin, 2, 0},
        {"SubtitleLineSpacing", 1.5, 1.5, E::SubtitleLineSpacing, 3, 0},
        {"LetterBoxHeight", 2, 2, E::LetterBoxHeight, 0, 0},
        {"SubtitleScreenMargin", 4.0, 4.0, E::SubtitleScreenMargin, 0, 0},
        {"ViewDragAction", 2, 2, E::ViewDragAction, 0, 0},
        {"SubtitleReplaceNLWithBR", true, true, E::ReopenSubtitles, 0, 0},
        {"VideoQueueCapacity", 20, 20, E::None, 0, 0},
    };
    for (const auto& c : cases) {
        // The count below has to cover this one change only.
        delegate.changes.clear();
        const QString key = QString::fromLatin1(c.key);
        editor.setValue(key, c.value);
        EXPECT_EQ(editor.value(key), c.stored) << c.key;
        // Such a value is stored like the others, but the application is not told about it.
        if (c.effect == E::None) {
            EXPECT_TRUE(delegate.changes.empty()) << c.key;
            continue;
        }
        // Exactly one report per change. The test stops here otherwise, since the first report is
        // read next.
        ASSERT_EQ(delegate.changes.size(), 1u) << c.key;
        const PreferenceChange& change = delegate.changes[0];
        EXPECT_EQ(change.effect, c.effect) << c.key;
        EXPECT_EQ(change.tag, c.tag) << c.key;
        EXPECT_EQ(change.mask, c.mask) << c.key;
        // The report carries the rounded value, not the one entered: for a stroke width of 1.25
        // the application gets 1.3.
        EXPECT_EQ(change.value, c.stored) << c.key;
    }
}

TEST_F(PreferenceEditorTest, DependentControlsAreEnabledOnlyWithTheirBox)
{
    const struct {
        const char* key;
        const char* box;
    } cases[] = {
        {"AlwaysOnTopOnPlaying", "AlwaysOnTop"},
        {"FullNavShowiTunesMovies", "FullNavUse"},
        {"FullNavOnStartup", "FullNavUse"},
        {"SubtitleAutoFontSizeChars", "SubtitleAutoFontSize"},
    };
    for (const auto& c : cases) {
        // The box is switched off and then on, so the result does not depend on its default.
        editor.setValue(QString::fromLatin1(c.box), false);
        EXPECT_FALSE(editor.isEnabled(QString::fromLatin1(c.key))) << c.key;
        editor.setValue(QString::fromLatin1(c.box), true);
        EXPECT_TRUE(editor.isEnabled(QString::fromLatin1(c.key))) << c.key;
    }
    // A key that depends on no box stays enabled.
    EXPECT_TRUE(editor.isEnabled(QStringLiteral("OpeningView")));
}

// The largest size whose text fits, checked by measuring both it and the next size.
void expectFitted(const QFont& font, int chars, double hMargin, int size)
{
    // The line being measured is the test text repeated once per character the user wants to fit.
    const QString text = PreferenceEditor::subtitleTestText().repeated(chars);
    const double width = SubtitleFontSizer::availableWidth(hMargin);
    QFont sized(font);
    sized.setPointSizeF(size);
    EXPECT_LE(QFontMetricsF(sized).boundingRect(text).width(), width);
    // That the size fits is not enough, as a tiny one would fit too. The next whole size has to be
    // too wide, which pins the result to one value.
    sized.setPointSizeF(size + 1);
    EXPECT_GT(QFontMetricsF(sized).boundingRect(text).width(), width);
}

TEST_F(PreferenceEditorTest, AutomaticFontSizeFitsTheCharactersIntoTheWidthTheMarginsLeave)
{
    EXPECT_DOUBLE_EQ(SubtitleFontSizer::availableWidth(10), 512);
    // The margin is set first and its report cleared, so the first report seen below comes from
    // switching automatic sizing on.
    editor.setValue(QStringLiteral("SubtitleHMargin"), 10.0);
    delegate.changes.clear();
    editor.setValue(QStringLiteral("SubtitleAutoFontSize"), true);
    ASSERT_FALSE(delegate.changes.empty());
    EXPECT_EQ(delegate.changes.front().mask, uint32_t(PreferenceChange::FontNameSize));
    const int atTen = defaults.integerForKey(QStringLiteral("SubtitleFontSize"));
    // 26 is the number of characters in force before the test sets one itself.
    expectFitted(editor.subtitleFont(), 26, 10, atTen);

    // Fewer characters, a larger size; a narrower width, a smaller one.
    editor.setValue(QStringLiteral("SubtitleAutoFontSizeChars"), 13);
    // Half as many characters make a shorter line, so a larger size fits the same width.
    EXPECT_GT(defaults.floatForKey(QStringLiteral("SubtitleFontSize")), atTen);
    editor.setValue(QStringLiteral("SubtitleAutoFontSizeChars"), 26);
    editor.setValue(QStringLiteral("SubtitleHMargin"), 0.0);
    // Without a margin there is more room, but sizes go up in whole steps and the gain may not
    // reach the next one, so an equal size is accepted.
    EXPECT_GE(defaults.floatForKey(QStringLiteral("SubtitleFontSize")), atTen);

    // A chosen font keeps the fitted size while sizing is automatic.
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(33);
    editor.setSubtitleFont(chosen);
    // The size of the chosen font is replaced by the fitted one while automatic sizing is on.
    EXPECT_NE(defaults.floatForKey(QStringLiteral("SubtitleFontSize")), 33);
    editor.setValue(QStringLiteral("SubtitleAutoFontSize"), false);
    // The same call as before now stores 33, because sizing has been switched off in between.
    editor.setSubtitleFont(chosen);
    EXPECT_EQ(defaults.floatForKey(QStringLiteral("SubtitleFontSize")), 33);
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("SubtitleFontName")), QStringLiteral("DejaVu Serif"));
}

TEST(SubtitleFontSizer, TheSearchIsBoundedAndNeedsATestText)
{
    const QFont font(QStringLiteral("DejaVu Sans"));
    // Without a test text, or with zero characters, there is nothing to measure and no size is
    // given.
    EXPECT_FALSE(SubtitleFontSizer::fittedSize(font, QString(), 26, 1));
    EXPECT_FALSE(SubtitleFontSizer::fittedSize(font, QStringLiteral("M"), 0, 1));
    // A single dot would fit at sizes far beyond any useful one, so the search has to stop at its
    // upper limit.
    EXPECT_EQ(SubtitleFontSizer::fittedSize(font, QStringLiteral("."), 1, 0), SubtitleFontSizer::kLastSize);
    // A thousand letters are too wide even at the first size tried, and the answer is then one
    // below it. A caller can tell this case by a result under kFirstSize.
    EXPECT_EQ(SubtitleFontSizer::fittedSize(font, QStringLiteral("M"), 1000, 0), SubtitleFontSizer::kFirstSize - 1);
}

TEST_F(PreferenceEditorTest, CodecBindingTableAndItsMenu)
{
    CodecBindingModel model(defaults);
    const std::vector<int>& ids = CodecBindingModel::codecIds();
    ASSERT_EQ(model.rowCount(), 50);
    EXPECT_EQ(ids.front(), 1);
    // The row of an id is its position in this list, not the id itself: id 100 sits in row 2, and
    // id 0, shown as "etc.", comes last.
    EXPECT_EQ(ids[2], 100);
    EXPECT_EQ(ids.back(), 0);
    auto decoder = [&](int id) { return defaults.defaultDecoderForCodecId(id); };
    // Turns a codec id into its row. An id that is not in the list would give a row past the end,
    // so only listed ids may be passed.
    auto row = [&](int id) { return int(std::find(ids.begin(), ids.end(), id) - ids.begin()); };
    EXPECT_EQ(model.index(row(301), CodecBindingModel::DecoderColumn).data(Qt::EditRole).toInt(), 0);
    EXPECT_EQ(model.index(row(0), CodecBindingModel::CodecColumn).data().toString(), QStringLiteral("etc."));

    EXPECT_TRUE(model.setData(model.index(row(300), CodecBindingModel::DecoderColumn), 0, Qt::EditRole));
    EXPECT_EQ(decoder(300), 0);
    // Only the decoders 0 and 1 exist. A 2 is refused and the value stored just before stays.
    EXPECT_FALSE(model.setData(model.index(row(300), CodecBindingModel::DecoderColumn), 2, Qt::EditRole));
    EXPECT_EQ(decoder(300), 0);

    model.setAll(CodecBindingModel::FFmpegDecoder);
    // Has to follow setAll, which would overwrite it. Ids 100 to 199 then use decoder 0 and the
    // rest use 1.
    model.setAllMPEG4(CodecBindingModel::PlatformDecoder);
    for (int id : ids) {
        const bool mpeg4 = id >= 100 && id <= 199;
        EXPECT_EQ(decoder(id), mpeg4 ? 0 : 1) << id;
    }
    model.restoreDefault();
    // setAll had put 301 on decoder 1, so reading 0 shows that its default is back.
    EXPECT_EQ(decoder(301), 0);
    EXPECT_EQ(decoder(300), 1);
    EXPECT_EQ(decoder(12345), 1);
}

TEST_F(PreferenceEditorTest, DetailsTreeStoresWithinRangesAndRefusesTheRest)
{
    DetailsTreeModel model(editor);
    ASSERT_GE(model.rowCount(), 4);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("General"));

    // Looks the cell up by its key, so the test does not depend on where the row stands in the
    // tree.
    const QModelIndex capacity = model.valueIndex(QStringLiteral("VideoQueueCapacity"));
    ASSERT_TRUE(capacity.isValid());
    EXPECT_EQ(capacity.parent().data().toString(), QStringLiteral("Video"));
    EXPECT_FALSE(model.setData(capacity, 120, Qt::EditRole));
    EXPECT_FALSE(model.setData(capacity, 7, Qt::EditRole));
    // 120 and 7 are both outside the range. They are refused rather than moved to the nearest
    // limit, and the stored 8 is untouched.
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("VideoQueueCapacity")), 8);
    EXPECT_TRUE(model.setData(capacity, 99, Qt::EditRole));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("VideoQueueCapacity")), 99);

    const QModelIndex drag = model.valueIndex(QStringLiteral("ViewDragAction"));
    EXPECT_FALSE(model.setData(drag, 3, Qt::EditRole));
    EXPECT_TRUE(model.setData(drag, 2, Qt::EditRole));
    // The cell is edited by number but shows the title of the choice, so 2 reads as "Capture
    // Movie".
    EXPECT_EQ(drag.data().toString(), QStringLiteral("Capture Movie"));
    ASSERT_FALSE(delegate.changes.empty());
    // The tree stores through the editor, so the application hears of this change just as it would
    // from a control in the window.
    EXPECT_EQ(delegate.changes.back().effect, E::ViewDragAction);

    const QModelIndex floating = model.valueIndex(QStringLiteral("FloatingPlaylist"));
    EXPECT_EQ(floating.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Yes-or-no values are changed through the check state, not the edit role, and Qt::Checked is
    // stored as true.
    EXPECT_TRUE(model.setData(floating, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("FloatingPlaylist")));

    const QModelIndex path = model.valueIndex(QStringLiteral("FullNavPath"));
    EXPECT_EQ(path.data().toString(), QStringLiteral("~/Movies"));
    EXPECT_TRUE(model.setData(path, QStringLiteral("/media"), Qt::EditRole));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("FullNavPath")), QStringLiteral("/media"));
}

TEST_F(PreferenceEditorTest, WindowOpensOnTheStoredPaneAndItsBoxesFollowEachOther)
{
    // Both variables are captured by reference in the window's callbacks, so they are declared
    // before the window and outlive it.
    bool canCheck = false;
    int checks = 0;
    auto window = std::make_unique<PreferenceController>(editor, [&] { ++checks; }, [&] { return canCheck; });
    EXPECT_EQ(window->selectedPane(), QStringLiteral("PreferenceGeneral"));
    window->selectPaneWithIdentifier(QStringLiteral("PreferenceSubtitle"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Subtitle"));
    // The new window is built before the old one is destroyed by the assignment. The pane
    // therefore has to be stored when it is selected, not when the window goes away.
    window = std::make_unique<PreferenceController>(editor, [&] { ++checks; }, [&] { return canCheck; });
    EXPECT_EQ(window->selectedPane(), QStringLiteral("PreferenceSubtitle"));

    auto* onTop = qobject_cast<QCheckBox*>(window->control(QStringLiteral("AlwaysOnTop")));
    auto* onPlaying = qobject_cast<QCheckBox*>(window->control(QStringLiteral("AlwaysOnTopOnPlaying")));
    // The cast gives null for a control of another type, and both are used right after.
    ASSERT_TRUE(onTop && onPlaying);
    // Changing the box in code emits the same toggled signal as a user's click, so it both stores
    // the value and enables the dependent box.
    onTop->setChecked(true);
    EXPECT_TRUE(onPlaying->isEnabled());
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("AlwaysOnTop")));
    onTop->setChecked(false);
    EXPECT_FALSE(onPlaying->isEnabled());

    // The frame comes back where it was closed.
    window->setGeometry(120, 130, 400, 300);
    // Read back instead of reusing the numbers above, since the window may adjust the size it is
    // given.
    const QRect frame = window->geometry();
    // Closing has to store the frame, because the next window is built while this one still
    // exists.
    window->close();
    window = std::make_unique<PreferenceController>(editor, [&] { ++checks; }, [&] { return canCheck; });
    EXPECT_EQ(window->geometry(), frame);

    EXPECT_FALSE(window->checkNowButton()->isEnabled());
    canCheck = true;
    // The window does not notice by itself that checking has become possible. This call makes it
    // ask the callback again and update the button.
    window->updateLastUpdateCheckTimeTextField();
    // click() does nothing on a disabled button, so a failure here would otherwise show up only as
    // a wrong count.
    ASSERT_TRUE(window->checkNowButton()->isEnabled());
    window->checkNowButton()->click();
    EXPECT_EQ(checks, 1);
}

} // namespace
