/*
 * Drives the control panel through its real widgets and checks both directions of its traffic with
 * the application. Presses and slider moves must reach the ControlPanelDelegate, here a
 * FakeController that records what it is told; changes in the controller must show in the panel
 * once setDataUIItem or a setter is called. Settings go to a UserDefaults file in a temporary
 * folder, while the language lives in a shared manager that the fixture resets. Separate tests
 * cover the playback rate mapping, the custom slider and the dragging of the panel.
 */
#include "prefs/QVLanguageManager.h"
#include "prefs/UserDefaults.h"
#include "ui/ControlPanel.h"
#include "ui/ControlPanelDelegate.h"
#include "ui/PlaybackRateMapping.h"
#include "ui/QVSlider.h"

#include "TempDir.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The application as the panel sees it, with the rules of the toolbar's own commands.
class FakeController : public ControlPanelDelegate {
public:
    // The fake reports whether a movie is open but does not act on it: its commands change state
    // either way. Holding back a press without a movie is thus left to the panel.
    bool hasMovie() const override { return movie; }
    bool isOneChannelMode() const override { return oneChannel; }
    void touchBtn1ch() override { oneChannel = true; }
    void touchBtn2ch() override { oneChannel = false; }
    bool alwaysOnTopEnabled() const override { return onTop; }
    void setAlwaysOnTopEnabled(bool enabled) override { onTop = enabled; }
    bool isRightLeftTurn() const override { return rightLeft; }
    bool isTopBottomTurn() const override { return topBottom; }
    void touchBtnRightLeftTurn() override
    {
        // Mirror and flip exclude each other. Pressing one toggles it and clears the other, so a
        // second press leaves both off.
        rightLeft = !rightLeft;
        topBottom = false;
    }
    void touchBtnTopBottomTurn() override
    {
        topBottom = !topBottom;
        rightLeft = false;
    }
    // Every call is kept in order, so a test can check the last value sent and also, by the size,
    // that nothing was sent.
    void setColorValue(int tag, double value) override { colors.emplace_back(tag, value); }
    void resetColorSliderItem() override { ++resets; }
    void setPlayRate(float value) override { rate = value; }
    void setButtonToolTipItem() override { ++relabels; }

    bool movie = true;
    bool oneChannel = true;
    bool onTop = false;
    bool rightLeft = false;
    bool topBottom = false;
    std::vector<std::pair<int, double>> colors;
    int resets = 0;
    // Starts at 0, which is no real playback rate, so a value still at 0 shows that the panel has
    // not sent one.
    float rate = 0;
    int relabels = 0;
};

class ControlPanelTest : public ::testing::Test {
protected:
    ControlPanelTest()
        : defaults(QString::fromStdString((dir.path() / "dashview.conf").string()))
    {
        // The panel is a member and already built when this body runs.
        defaults.registerPelkarDefaults();
        QVLanguageManager::sharedInstance().setSelectLangCode(QVLanguageManager::kEnglish);
    }
    // The language manager is shared by the whole process. Without this, a test that picks French
    // or Japanese would pass its language on to the next one.
    ~ControlPanelTest() override { QVLanguageManager::sharedInstance().setSelectLangCode(QVLanguageManager::kEnglish); }

    // The order of the fields matters, because the expected values in the tests are written by
    // position.
    struct Radios {
        bool ch1, ch2, onTop, notOnTop, vertical, horizontal;
        bool operator==(const Radios&) const = default;
    };
    Radios radios() const
    {
        return {panel.mRBtnCh1->isChecked(),         panel.mRBtnCh2->isChecked(),
                panel.mRBtnAlwaysTopOn->isChecked(), panel.mRBtnAlwaysTopOff->isChecked(),
                panel.mRBtnVertical->isChecked(),    panel.mRBtnHorizontal->isChecked()};
    }

    // Members are built in this order: the settings file needs the folder, and the panel needs the
    // controller and the settings. They are destroyed in reverse, so the panel goes first.
    TempDir dir;
    UserDefaults defaults;
    FakeController controller;
    ControlPanel panel{controller, defaults};
};

} // namespace

TEST(PlaybackRateMapping, RatesAndPositionsConvertBothWays)
{
    using namespace PlaybackRateMapping;
    // The pairs show three stretches of equal length on the slider, 0.8333 each, for the rates 0.5
    // to 1, 1 to 2 and 2 to 3. Rate 0.75 is halfway through the first, hence 0.5 + 0.41667 =
    // 0.91667.
    const std::pair<double, double> cases[] = {
        {0.5, 0.5}, {0.75, 0.9166667}, {1.0, 1.3333333}, {1.5, 1.75}, {2.0, 2.1666666}, {3.0, 3.0},
    };
    for (const auto& [rate, position] : cases) {
        EXPECT_NEAR(positionForRate(rate), position, 1e-6) << "rate " << rate;
        EXPECT_NEAR(rateForPosition(position), rate, 1e-6) << "position " << position;
    }
}

TEST_F(ControlPanelTest, RadioPressesAskTheControllerAndShowWhatItDid)
{
    struct Case {
        const char* what;
        bool movie;
        // A pointer to member, so that a row can name the radio it presses and the loop can apply
        // it to the fixture's panel.
        QRadioButton* ControlPanel::*radio;
        Radios expected;
    } cases[] = {
        {"channel 2 with a movie", true, &ControlPanel::mRBtnCh2, {false, true, false, true, false, false}},
        {"channel 2 without a movie keeps channel 1", false, &ControlPanel::mRBtnCh2, {true, false, false, true, false, false}},
        {"channel 1 already on", true, &ControlPanel::mRBtnCh1, {true, false, false, true, false, false}},
        {"always on top", false, &ControlPanel::mRBtnAlwaysTopOn, {true, false, true, false, false, false}},
        {"mirror with a movie", true, &ControlPanel::mRBtnVertical, {true, false, false, true, true, false}},
        {"mirror without a movie", false, &ControlPanel::mRBtnVertical, {true, false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        // Assigned in place, since the panel goes on using this same object. The movie flag is set
        // after it because a fresh controller starts with a movie open.
        controller = FakeController();
        controller.movie = c.movie;
        // Brings the radios back in line with the fresh controller, or the previous row's presses
        // would still show.
        panel.setDataUIItem();
        (panel.*c.radio)->click();
        EXPECT_EQ(radios(), c.expected) << c.what;
    }
    // The flip replaces the mirror, as the toolbar does.
    controller = FakeController();
    panel.touchRadioVerticalAction();
    panel.touchRadioHorizontalAction();
    EXPECT_EQ(radios(), (Radios{true, false, false, true, false, true}));
}

TEST_F(ControlPanelTest, RadiosFollowChangesMadeElsewhere)
{
    controller.oneChannel = false;
    controller.onTop = true;
    controller.topBottom = true;
    panel.setDataUIItem();
    // The controller's topBottom shows on the horizontal radio. Nothing tells the panel of these
    // changes, so it has to read them again through setDataUIItem.
    EXPECT_EQ(radios(), (Radios{false, true, true, false, false, true}));

    // The repeat radios answer only while a movie is open.
    panel.touchRadioRetryOnAction();
    EXPECT_TRUE(panel.mRBtnRetryOn->isChecked());
    controller.movie = false;
    panel.touchRadioRetryOffAction();
    // Both radios are checked: a refused press must leave the old choice on and must not leave the
    // new one lit beside it.
    EXPECT_TRUE(panel.mRBtnRetryOn->isChecked());
    EXPECT_FALSE(panel.mRBtnRetryOff->isChecked());
}

TEST_F(ControlPanelTest, SlidersPassTheirValuesAndFollowTheApplication)
{
    panel._videoBrightnessSlider->setValue(37);
    ASSERT_FALSE(controller.colors.empty());
    EXPECT_EQ(controller.colors.back().first, 0);
    // Colour sliders work in hundredths, so 37 is sent as 0.37, here with tag 0 for brightness.
    EXPECT_DOUBLE_EQ(controller.colors.back().second, 0.37);

    // Reset of one colour, then of all.
    panel._videoContrastSlider->setValue(150);
    // Tags 0 and 1 stand for single colours and 4 for all of them. The single reset sends the
    // default, 100 or 1.0, as an ordinary colour value; only the full reset calls
    // resetColorSliderItem, so the count ends at 1.
    panel.videoColorControlsDefaultsAction(1);
    EXPECT_EQ(panel._videoContrastSlider->value(), 100);
    EXPECT_EQ(controller.colors.back(), std::make_pair(1, 1.0));
    panel.videoColorControlsDefaultsAction(4);
    EXPECT_EQ(panel._videoBrightnessSlider->value(), 0);
    EXPECT_EQ(controller.resets, 1);

    // Setting from outside tells nobody.
    const size_t before = controller.colors.size();
    panel.setSliderSaturation(1.45);
    EXPECT_EQ(panel._videoSaturationSlider->value(), 145);
    EXPECT_EQ(controller.colors.size(), before);

    panel.updatePlaybackRateSlider(1.5f);
    // The playback slider holds the position in thousandths: rate 1.5 lies at 1.75, so 1750. The
    // controller's rate is still 0, which shows that this update was not sent back to it.
    EXPECT_EQ(panel._playbackRateSlider->value(), 1750);
    EXPECT_EQ(controller.rate, 0);
    panel._playbackRateSlider->setValue(2167);
    // Position 2.167 is slightly past the exact 2.16667 and maps to about 2.0004, hence the
    // tolerance.
    EXPECT_NEAR(controller.rate, 2.0, 1e-3);
    // The normal-speed button puts the slider at its cut.
    QTest::mouseClick(panel.mBtnNormalRate, Qt::LeftButton);
    // Exactly 1.0, although the slider's rounded 1333 would convert to about 0.9998. The button
    // must therefore send the rate itself and not one read back from the slider.
    EXPECT_EQ(controller.rate, 1.0f);
    EXPECT_EQ(panel._playbackRateSlider->value(), 1333);
}

TEST_F(ControlPanelTest, ALanguageChoiceRelabelsThePanelAtOnceAndTheMainWindowWhenItCloses)
{
    panel.showPanel();
    EXPECT_EQ(panel.mBtnOk->text(), "OK");
    // The language code is the item's data, which need not equal its index in the list.
    const int japanese = panel.mPBtnLang->findData(3);
    panel.mPBtnLang->setCurrentIndex(japanese);
    panel.touchPopButtonLanguageAction(japanese);
    EXPECT_EQ(defaults.stringForKey("USER_LANG1"), "3");
    const QString language = QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey("setup_lang");
    // Makes the label search below meaningful: if the translation were the same as the English
    // text, an unchanged label would pass.
    EXPECT_NE(language, "Language");
    const QList<QLabel*> labels = panel.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) { return label->text() == language; }));
    // The panel has changed its own texts, but the main window is not told until the panel closes.
    EXPECT_EQ(controller.relabels, 0);

    // Escape closes the panel; the tab shown is kept for the next time.
    panel._segmentedControl->setCurrentIndex(1);
    EXPECT_EQ(panel._tabView->currentIndex(), 1);
    // The key goes to a radio inside the panel, so Escape has to work while a control has the
    // focus.
    QTest::keyClick(panel.mRBtnRetryOn, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(controller.relabels, 1);
    EXPECT_EQ(defaults.stringForKey("ControlTab"), "video");
    // A second panel on the same settings stands in for the next start and must open on the tab
    // stored as "video".
    ControlPanel again(controller, defaults);
    EXPECT_EQ(again._tabView->currentIndex(), 1);
}

TEST_F(ControlPanelTest, AudioReadoutsAreShownInTheChosenLanguage)
{
    const struct {
        AudioRoute device, output;
        const char* english[2];
        const char* french[2];
    } cases[] = {
        {AudioRoute::Analog, AudioRoute::None, {"Analog", "None"}, {"Analogique", "Aucune"}},
        {AudioRoute::Digital, AudioRoute::Analog, {"Digital", "Analog"}, {"Numérique", "Analogique"}},
        {AudioRoute::Digital, AudioRoute::Digital, {"Digital", "Digital"}, {"Numérique", "Numérique"}},
    };
    for (const auto& c : cases) {
        QVLanguageManager::sharedInstance().setSelectLangCode(QVLanguageManager::kEnglish);
        panel.setLanguageUIItem();
        panel.setAudioRoutes(c.device, c.output);
        EXPECT_EQ(panel._audioDeviceTextField->text(), c.english[0]);
        EXPECT_EQ(panel._audioOutTextField->text(), c.english[1]);
        // A language chosen later relabels what is shown.
        QVLanguageManager::sharedInstance().setSelectLangCode(2);
        // setAudioRoutes is not called again here. The panel has to remember the routes
        // themselves, as the English words alone would not be enough to relabel.
        panel.setLanguageUIItem();
        EXPECT_EQ(panel._audioDeviceTextField->text(), QString::fromUtf8(c.french[0]));
        EXPECT_EQ(panel._audioOutTextField->text(), QString::fromUtf8(c.french[1]));
    }
}

TEST_F(ControlPanelTest, EveryControlTakesTheKeyboard)
{
    for (QWidget* control : std::initializer_list<QWidget*>{
             panel.mPBtnLang, panel.mRBtnCh1, panel.mRBtnAlwaysTopOff, panel.mRBtnHorizontal, panel._segmentedControl,
             panel._videoBrightnessSlider, panel._playbackRateSlider, panel.mBtnNormalRate, panel.mBtnOk})
        EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << control->metaObject()->className();
    // Space on a focused radio presses it.
    controller.movie = true;
    panel.mRBtnCh2->setFocus();
    QTest::keyClick(panel.mRBtnCh2, Qt::Key_Space);
    EXPECT_FALSE(controller.oneChannel);
}

TEST(QVSlider, AClickOnTheBarMovesTheKnobThere)
{
    QVSlider slider;
    slider.setImages("bar_icon", "bar_off5", "bar_on6", "bar_left_age", "bar_right_age");
    slider.resize(216, 24);
    slider.setRange(0, 200);
    slider.setValue(0);
    // The middle of a 216 pixel bar over 0 to 200 means 100. QSlider's default page step of 10
    // would only get from 0 to 10.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(108, 12));
    EXPECT_NEAR(slider.value(), 100, 2);
}

TEST_F(ControlPanelTest, SubtitleLoadingShowsUnderTheMovieNameUntilItEnds)
{
    const struct {
        float time;
        bool shown;
        QString text;
    } cases[] = {
        {0.1f, true, "Loading subtitles\u2026"},
        {3725.5f, true, "Loading subtitles\u2026 01:02:05"},
        {1e9f, true, "Loading subtitles\u2026"},  // a damaged file's time is not shown
        {0, false, {}},
    };
    // The time is shown as whole seconds: 3725.5 is 3600 + 120 + 5.5, so 01:02:05. A time of 0
    // ends the loading and hides the line.
    for (const auto& c : cases) {
        panel.setSubtitleTrackLoadingTime(c.time);
        // The getter returns the time as it was set, even the huge one that the text leaves out.
        EXPECT_EQ(panel.subtitleTrackLoadingTime(), c.time);
        // isHidden and not isVisible, because the panel itself is not shown in this test and
        // isVisible would be false in every row.
        EXPECT_EQ(!panel.mTxfSubtitleLoading->isHidden(), c.shown) << c.time;
        if (c.shown) {
            EXPECT_EQ(panel.mTxfSubtitleLoading->text(), c.text);
        }
    }
}

TEST(HUDPanel, DragsKeepTheTopOnTheScreen)
{
    // The usable area starts at y = 25, so a clamp to 0 would not pass.
    const QRect screen(0, 25, 1440, 875);
    struct Case {
        QPoint pointer;
        QPoint offset;
        std::optional<QPoint> origin;
    } cases[] = {
        {{500, 400}, {20, 10}, QPoint(480, 390)},
        {{500, 30}, {20, 10}, QPoint(480, 25)},  // would pass the top of the screen
        {{-40, 900}, {20, 10}, QPoint(-60, 890)},  // sideways and below are free
        {{500, 400}, {-1, -1}, std::nullopt},      // no drag under way
    };
    // The origin is the pointer less the offset at which the panel was grabbed: 500 - 20 and 400 -
    // 10 give 480, 390. In the second row 30 - 10 = 20 lies above the screen's top and is raised
    // to 25.
    for (const Case& c : cases)
        EXPECT_EQ(HUDPanel::dragOrigin(c.pointer, c.offset, screen), c.origin) << c.pointer.x() << "," << c.pointer.y();
}
