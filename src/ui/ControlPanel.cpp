/*
 * Builds a settings panel of three tabs and carries changes between its controls and the delegate.
 * A press or drag runs an action method, which calls the delegate; the radio actions then read the
 * state back through setDataUIItem, so a request that had no effect shows as unchanged. Values
 * coming from the application go in through setQuietly, which keeps them from being sent back as
 * user changes. Widgets with translated text are collected in mLanguageTexts while the tabs are
 * built, so setLanguageUIItem must run after the build methods.
 */
#include "ui/ControlPanel.h"

#include "prefs/QVLanguageManager.h"
#include "prefs/UserDefaults.h"
#include "ui/Artwork.h"
#include "ui/ControlPanelDelegate.h"
#include "ui/PlaybackRateMapping.h"
#include "ui/QVSlider.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTabBar>
#include <QTime>
#include <QVBoxLayout>

extern "C" {
#include <libavutil/avutil.h>
}

#include <cmath>
#include <iterator>
#include <tuple>

namespace {

// The grid a tab's controls go in, the same for every tab.
QGridLayout* makeTabGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 10, 0, 0);
    grid->setVerticalSpacing(8);
    return grid;
}
const QString kControlTabKey = QStringLiteral("ControlTab");
const QString kLanguageKey = QStringLiteral("USER_LANG1");
// Colour sliders run in hundredths, the rate slider in thousandths of its position.
constexpr double kColorScale = 100;
constexpr double kRateScale = 1000;

// The first three values are also the indexes of the slider arrays below and the tags the delegate
// takes. AllColors lies outside that range and must never be used as an index.
enum ColorTag { Brightness = 0, Contrast = 1, Saturation = 2, AllColors = 4 };

// Each language by its own name, in the order of the language codes.
const char* const kLanguageNames[] = {
    "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4",  // Korean
    "English",
    "Fran\xc3\xa7" "ais",
    "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",  // Japanese
    "\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87",  // simplified Chinese
    "\xe7\xb9\x81\xe9\xab\x94\xe4\xb8\xad\xe6\x96\x87",  // traditional Chinese
    "Espa\xc3\xb1ol",
};

QString languageText(const char* key)
{
    return QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey(QLatin1String(key));
}

// Moves a slider without its valueChanged reaching the handlers. Without the blocker, showing a
// value from the application would send it straight back to the delegate.
void setQuietly(QSlider* slider, double value)
{
    const QSignalBlocker blocker(slider);
    // Rounded, since a cast alone cuts off: 0.29 * 100 is slightly below 29 in a double and would
    // become 28.
    slider->setValue(int(std::lround(value)));
}

// None leaves the switch for the text after it. With no default label, a compiler can warn when a
// new route is added and not handled here.
QString routeText(AudioRoute route)
{
    switch (route) {
    case AudioRoute::Digital: return languageText("audio_digital");
    case AudioRoute::Analog: return languageText("audio_analog");
    case AudioRoute::None: break;
    }
    return languageText("audio_none");
}

QLabel* makeLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}
} // namespace

ControlPanel::ControlPanel(ControlPanelDelegate& delegate, UserDefaults& defaults, QWidget* parent)
    : HUDPanel(parent)
    , _appController(delegate)
    , mDefaults(defaults)
{
    setObjectName(QStringLiteral("ControlPanel"));
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(12, 8, 12, 12);
    _segmentedControl = new QTabBar(contentArea());
    _segmentedControl->setDrawBase(false);
    _segmentedControl->setExpanding(false);
    _tabView = new QStackedWidget(contentArea());
    layout->addWidget(_segmentedControl, 0, Qt::AlignHCenter);
    layout->addWidget(_tabView, 1);
    // The order of these calls fixes the tab indexes, and tabKeys in setLanguageUIItem must list
    // its keys in the same order. The identifiers are what gets stored as the last tab, so
    // renaming one loses a stored choice.
    addTab(buildViewerTab(), QStringLiteral("viewer"));
    addTab(buildVideoTab(), QStringLiteral("video"));
    addTab(buildAboutTab(), QStringLiteral("about"));

    mBtnOk = new QPushButton(contentArea());
    mBtnOk->setDefault(true);
    mBtnOk->setMinimumWidth(80);
    layout->addWidget(mBtnOk, 0, Qt::AlignRight);
    connect(mBtnOk, &QPushButton::clicked, this, &ControlPanel::hidePanel);

    // Connected before the stored tab is chosen below, so that setCurrentIndex on the bar also
    // turns the page in the stack.
    connect(_segmentedControl, &QTabBar::currentChanged, this, &ControlPanel::segmentedControlAction);
    connect(this, &HUDPanel::panelHidden, this, [this] {
        // A language chosen here reaches the main window when the panel closes.
        _appController.setButtonToolTipItem();
        storeSelectedTab();
    });

    // The tab last shown, else the first.
    const QString stored = mDefaults.stringForKey(kControlTabKey);
    // Pages are compared by name and not by index, so a stored choice still holds if the tabs are
    // reordered. A name that matches no page leaves index 0 current.
    for (int index = 0; index < _tabView->count(); ++index) {
        if (_tabView->widget(index)->objectName() == stored)
            _segmentedControl->setCurrentIndex(index);
    }
    // Fixed start values, set without asking the delegate. setDataUIItem replaces them with the
    // current state later.
    setRadios(mRBtnCh1, mRBtnCh2, true);
    setRadios(mRBtnRetryOn, mRBtnRetryOff, false);
    setRadios(mRBtnAlwaysTopOn, mRBtnAlwaysTopOff, false);
    setLanguageUIItem();
    initHUDSubviews();
    setFixedSize(440, 330);
}

// The bar and the stack get their entries together, so one index serves both. The tab's text stays
// empty until setLanguageUIItem fills it in.
void ControlPanel::addTab(QWidget* page, const QString& identifier)
{
    page->setObjectName(identifier);
    _segmentedControl->addTab(QString());
    _tabView->addWidget(page);
}

QRadioButton* ControlPanel::makeRadio(void (ControlPanel::*action)())
{
    // Parented to the panel only until a tab's grid takes it, which moves it to that tab's page.
    auto* radio = new QRadioButton(this);
    // The panel decides each radio's state from what the application did.
    radio->setAutoExclusive(false);
    // The clicked signal comes from a press and not from setChecked, so setDataUIItem can correct
    // the radios without running their actions again.
    connect(radio, &QRadioButton::clicked, this, action);
    return radio;
}

QWidget* ControlPanel::buildViewerTab()
{
    auto* page = new QWidget;
    QGridLayout* grid = makeTabGrid(page);
    mPBtnLang = new QComboBox(page);
    // The language code travels as item data: touchPopButtonLanguageAction reads it from the
    // chosen entry, and setLanguageUIItem finds the entry by it.
    for (int code = 0; code < int(std::size(kLanguageNames)); ++code)
        mPBtnLang->addItem(QString::fromUtf8(kLanguageNames[code]), code);
    // The activated signal is sent for a user's choice only, so the setCurrentIndex in
    // setLanguageUIItem does not come back here as a new choice.
    connect(mPBtnLang, &QComboBox::activated, this, &ControlPanel::touchPopButtonLanguageAction);

    mRBtnCh1 = makeRadio(&ControlPanel::touchRadioButtonCh1Action);
    mRBtnCh2 = makeRadio(&ControlPanel::touchRadioButtonCh2Action);
    mRBtnRetryOn = makeRadio(&ControlPanel::touchRadioRetryOnAction);
    mRBtnRetryOff = makeRadio(&ControlPanel::touchRadioRetryOffAction);
    mRBtnAlwaysTopOn = makeRadio(&ControlPanel::touchRadioAlwaysTopOnAction);
    mRBtnAlwaysTopOff = makeRadio(&ControlPanel::touchRadioAlwaysTopOffAction);
    mRBtnVertical = makeRadio(&ControlPanel::touchRadioVerticalAction);
    mRBtnHorizontal = makeRadio(&ControlPanel::touchRadioHorizontalAction);

    struct Row {
        const char* key;
        QWidget* first;
        QWidget* second;
    };
    // The row order on screen is the order of this table. A null second control marks a row with a
    // single control.
    const Row rows[] = {
        {"setup_lang", mPBtnLang, nullptr},
        {"setup_play_mode", mRBtnCh1, mRBtnCh2},
        {"setup_repeat", mRBtnRetryOn, mRBtnRetryOff},
        {"setup_always_top", mRBtnAlwaysTopOn, mRBtnAlwaysTopOff},
        {"setup_video_reverse", mRBtnVertical, mRBtnHorizontal},
    };
    int row = 0;
    for (const Row& r : rows) {
        QLabel* label = makeLabel(page);
        mLanguageTexts.emplace_back(label, r.key);
        grid->addWidget(label, row, 0);
        // A lone control spans columns 1 and 2, as the language list does; a pair takes one column
        // each.
        grid->addWidget(r.first, row, 1, 1, r.second ? 1 : 2);
        if (r.second)
            grid->addWidget(r.second, row, 2);
        ++row;
    }
    // The empty row after the last one takes up the spare height and keeps the rows together at
    // the top: five rows fill 0 to 4, so row 5 stretches.
    grid->setRowStretch(row, 1);
    const std::pair<QWidget*, const char*> radioTexts[] = {
        {mRBtnCh1, "setup_ch1"}, {mRBtnCh2, "setup_ch2"}, {mRBtnRetryOn, "yes"}, {mRBtnRetryOff, "no"},
        {mRBtnAlwaysTopOn, "yes"}, {mRBtnAlwaysTopOff, "no"}, {mRBtnVertical, "setup_vertical"},
        {mRBtnHorizontal, "setup_horizontal"},
    };
    mLanguageTexts.insert(mLanguageTexts.end(), std::begin(radioTexts), std::end(radioTexts));
    return page;
}

QVSlider* ControlPanel::makeColorSlider(int tag, int minimum, int maximum, int value)
{
    auto* slider = new QVSlider(this);
    slider->setImages(QStringLiteral("bar_icon"), QStringLiteral("bar_off5"), QStringLiteral("bar_on6"),
                      QStringLiteral("bar_left_age"), QStringLiteral("bar_right_age"));
    slider->setRange(minimum, maximum);
    // In the delegate's units these steps are 0.05 and 0.25.
    slider->setSingleStep(5);
    slider->setPageStep(25);
    slider->setValue(value);
    slider->setFocusPolicy(Qt::StrongFocus);
    // Connected after the range and the start value are set, so that building the slider sends no
    // colour to the delegate.
    connect(slider, &QSlider::valueChanged, this, [this, tag] { videoColorControlsAction(tag); });
    return slider;
}

QPushButton* ControlPanel::makeResetButton(int tag)
{
    auto* button = new QPushButton(this);
    // The property only tells the reset-all button (0) from the single ones (1). The colour to
    // reset is the tag captured by the lambda, so the two must not be mixed up.
    button->setProperty("tag", tag == AllColors ? 0 : 1);
    connect(button, &QPushButton::clicked, this, [this, tag] { videoColorControlsDefaultsAction(tag); });
    mLanguageTexts.emplace_back(button, "reset");
    return button;
}

QWidget* ControlPanel::buildVideoTab()
{
    auto* page = new QWidget;
    QGridLayout* grid = makeTabGrid(page);
    QLabel* title = makeLabel(page);
    mLanguageTexts.emplace_back(title, "setup_video_adj");
    grid->addWidget(title, 0, 0, 1, 3);

    // Divided by kColorScale, brightness runs from -1 to 1 with 0 as its default, and contrast and
    // saturation run from 0 to 2 with 1 as theirs. videoColorControlsDefaultsAction repeats these
    // defaults, so change both together.
    _videoBrightnessSlider = makeColorSlider(Brightness, -100, 100, 0);
    _videoContrastSlider = makeColorSlider(Contrast, 0, 200, 100);
    _videoSaturationSlider = makeColorSlider(Saturation, 0, 200, 100);
    const std::tuple<const char*, QVSlider*, int> colors[] = {
        {"setup_brightness", _videoBrightnessSlider, Brightness},
        {"setup_contrast", _videoContrastSlider, Contrast},
        {"setup_chroma", _videoSaturationSlider, Saturation},
    };
    int row = 1;
    for (const auto& [key, slider, tag] : colors) {
        QLabel* label = makeLabel(page);
        mLanguageTexts.emplace_back(label, key);
        grid->addWidget(label, row, 0);
        grid->addWidget(slider, row, 1);
        grid->addWidget(makeResetButton(tag), row, 2);
        ++row;
    }
    // This button shares column 2 with the single resets and goes in the row below them, row 4.
    // The post-increment leaves row 5 for the play rate.
    grid->addWidget(makeResetButton(AllColors), row++, 2);

    auto* rateLabel = makeLabel(page);
    rateLabel->setText(tr("Play Rate"));
    _playbackRateSlider = new QSlider(Qt::Horizontal, page);
    // The slider holds a position and not the rate itself; PlaybackRateMapping converts between
    // the two in both directions.
    _playbackRateSlider->setRange(int(PlaybackRateMapping::kMinimumPosition * kRateScale),
                                  int(PlaybackRateMapping::kMaximumPosition * kRateScale));
    // A step of about a tenth of the rate in the upper part.
    _playbackRateSlider->setSingleStep(83);
    _playbackRateSlider->setPageStep(417);
    _playbackRateSlider->setFocusPolicy(Qt::StrongFocus);
    updatePlaybackRateSlider(1.0f);
    // A change by keyboard or wheel finds the slider up and applies at once.
    connect(_playbackRateSlider, &QSlider::valueChanged, this, [this] {
        // While dragging, the rate changes once, at the release.
        if (!_playbackRateSlider->isSliderDown())
            playbackRateAction(true);
    });
    // The handler above skips the values passed during a drag, so this release is what applies the
    // final position.
    connect(_playbackRateSlider, &QSlider::sliderReleased, this, [this] { playbackRateAction(true); });
    mBtnNormalRate = new QPushButton(QStringLiteral("1.0x"), page);
    connect(mBtnNormalRate, &QPushButton::clicked, this, [this] { playbackRateAction(false); });
    grid->addWidget(rateLabel, row, 0);
    grid->addWidget(_playbackRateSlider, row, 1);
    grid->addWidget(mBtnNormalRate, row, 2);
    grid->setRowStretch(row + 1, 1);
    return page;
}

QWidget* ControlPanel::buildAboutTab()
{
    auto* page = new QWidget;
    QGridLayout* grid = makeTabGrid(page);
    mTxfDataVersion = makeLabel(page);
    mTxfDataDll = makeLabel(page);
    mTxfDataCpu = makeLabel(page);
    _audioDeviceTextField = makeLabel(page);
    _audioOutTextField = makeLabel(page);
    const std::pair<const char*, QLabel*> rows[] = {{"setup_version", mTxfDataVersion}, {"setup_dll", mTxfDataDll},
        {"setup_cpu", mTxfDataCpu}, {"setup_audio_device", _audioDeviceTextField}, {"setup_audio_out", _audioOutTextField}};
    int row = 0;
    for (const auto& [key, value] : rows) {
        QLabel* label = makeLabel(page);
        mLanguageTexts.emplace_back(label, key);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    }
    _movieFilenameTextField = makeLabel(page);
    _movieFilenameTextField->setMinimumWidth(200);
    grid->addWidget(_movieFilenameTextField, row++, 0, 1, 2);
    mTxfSubtitleLoading = makeLabel(page);
    // Hidden until setSubtitleTrackLoadingTime is given a time above zero.
    mTxfSubtitleLoading->hide();
    grid->addWidget(mTxfSubtitleLoading, row, 0, 1, 2);
    grid->setRowStretch(row + 1, 1);
    return page;
}

void ControlPanel::showPanel()
{
    show();
    raise();
    // Taken as the key window so that its controls answer the keyboard.
    activateWindow();
}

void ControlPanel::hidePanel()
{
    hide();
}

void ControlPanel::storeSelectedTab()
{
    if (QWidget* page = _tabView->currentWidget())
        mDefaults.setString(kControlTabKey, page->objectName());
}

void ControlPanel::setLanguageUIItem()
{
    const int code = QVLanguageManager::sharedInstance().getSelectLangCode();
    // A negative code selects the English entry. A code without an entry gives index -1, which
    // leaves the list with no selection.
    const int index = mPBtnLang->findData(code < 0 ? QVLanguageManager::kEnglish : code);
    mPBtnLang->setCurrentIndex(index);
    // Labels and buttons have no common base class with setText, hence the two casts. Radios and
    // push buttons both take the QAbstractButton branch.
    for (const auto& [widget, key] : mLanguageTexts) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(languageText(key));
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(languageText(key));
    }
    // One key for each tab, in the order of the addTab calls in the constructor. The loop runs to
    // the tab count, so a new tab needs a new key here.
    const char* const tabKeys[] = {"setup_jpeg", "setup_video_adj", "setup_version"};
    for (int tab = 0; tab < _segmentedControl->count(); ++tab)
        _segmentedControl->setTabText(tab, languageText(tabKeys[tab]));
    mRBtnCh1->setToolTip(languageText("setup_front_camera"));
    mRBtnCh2->setToolTip(languageText("setup_rear_camera"));
    setTitle(languageText("viewer_conf"));
    mBtnOk->setText(languageText("ok"));
    mTxfDataVersion->setText(QApplication::applicationVersion());
    mTxfDataDll->setText(QStringLiteral("FFmpeg %1").arg(QLatin1String(av_version_info())));
    mTxfDataCpu->setText(QSysInfo::prettyProductName());
    // The route texts depend on the stored routes as well as the language, so they cannot sit in
    // mLanguageTexts with one fixed key and are written again here.
    showAudioRoutes();
}

// The routes are kept and not just shown, so that a later language change can write them again
// without asking for them.
void ControlPanel::setAudioRoutes(AudioRoute device, AudioRoute output)
{
    mAudioDevice = device;
    mAudioOut = output;
    showAudioRoutes();
}

void ControlPanel::showAudioRoutes()
{
    _audioDeviceTextField->setText(routeText(mAudioDevice));
    _audioOutTextField->setText(routeText(mAudioOut));
}

// Both buttons are set because auto-exclusion is off; setting one would leave the other as it was,
// and a pair could show both on or both off.
void ControlPanel::setRadios(QRadioButton* on, QRadioButton* off, bool state)
{
    on->setChecked(state);
    off->setChecked(!state);
}

void ControlPanel::setDataUIItem()
{
    setRadios(mRBtnCh1, mRBtnCh2, _appController.isOneChannelMode());
    setRadios(mRBtnAlwaysTopOn, mRBtnAlwaysTopOff, _appController.alwaysOnTopEnabled());
    // Repeat is the panel's own flag, while the other radios show what the delegate reports.
    setRadios(mRBtnRetryOn, mRBtnRetryOff, mRepeatOn);
    const bool movie = _appController.hasMovie();
    // The two turns are set separately and not as a pair, since both can be off: without a movie,
    // or when neither turn is in use.
    mRBtnVertical->setChecked(movie && _appController.isRightLeftTurn());
    mRBtnHorizontal->setChecked(movie && _appController.isTopBottomTurn());
}

void ControlPanel::setMovieURL(const QUrl& url)
{
    _movieFilenameTextField->setText(url.isEmpty() ? QString() : url.fileName());
}

void ControlPanel::setSubtitleTrackLoadingTime(float time)
{
    _subtitleTrackLoadingTime = time;
    mTxfSubtitleLoading->setVisible(time > 0);
    // Before the first cluster there is no time to show yet; a damaged file's times may be
    // beyond a day.
    const QString text = tr("Loading subtitles\u2026");
    // For example, 0.4 shows the text alone, 3725.9 adds 01:02:05, and 90000 shows the text alone
    // again. The upper bound also keeps time * 1000 within the range of an int.
    const bool shownTime = time >= 1 && time < 86400;
    mTxfSubtitleLoading->setText(shownTime ? text + ' ' + QTime::fromMSecsSinceStartOfDay(int(time * 1000)).toString(QStringLiteral("HH:mm:ss")) : text);
}

// This and the next two setters only move a slider and do not call the delegate: 0.25 here puts
// the brightness slider at 25.
void ControlPanel::setSliderBrightness(double value)
{
    setQuietly(_videoBrightnessSlider, value * kColorScale);
}

void ControlPanel::setSliderContrast(double value)
{
    setQuietly(_videoContrastSlider, value * kColorScale);
}

void ControlPanel::setSliderSaturation(double value)
{
    setQuietly(_videoSaturationSlider, value * kColorScale);
}

// The reverse of the conversion in playbackRateAction. The position is rounded to a whole slider
// step, so the rate read back from the slider can differ slightly from the one given here.
void ControlPanel::updatePlaybackRateSlider(float rate)
{
    setQuietly(_playbackRateSlider, PlaybackRateMapping::positionForRate(rate) * kRateScale);
}

void ControlPanel::segmentedControlAction(int index)
{
    _tabView->setCurrentIndex(index);
}

void ControlPanel::videoColorControlsAction(int tag)
{
    const QVSlider* sliders[] = {_videoBrightnessSlider, _videoContrastSlider, _videoSaturationSlider};
    // The tag is used as an index below, so a value outside 0 to 2, such as AllColors (4), has to
    // leave first.
    if (tag < Brightness || tag > Saturation)
        return;
    // A slider at 125 reaches the delegate as 1.25.
    _appController.setColorValue(tag, sliders[tag]->value() / kColorScale);
}

void ControlPanel::videoColorControlsDefaultsAction(int tag)
{
    // Reset-all moves the three sliders quietly and then makes a single delegate call, in place of
    // one setColorValue for each colour.
    if (tag == AllColors) {
        setSliderBrightness(0);
        setSliderContrast(1);
        setSliderSaturation(1);
        _appController.resetColorSliderItem();
        return;
    }
    // Indexed by tag, in the units of the delegate: brightness 0, contrast 1, saturation 1.
    const double defaults[] = {0, 1, 1};
    if (tag < Brightness || tag > Saturation)
        return;
    QVSlider* sliders[] = {_videoBrightnessSlider, _videoContrastSlider, _videoSaturationSlider};
    // Moved quietly and then reported by hand, so the delegate gets exactly one call, even if the
    // slider already stood at its default and would have sent no signal.
    setQuietly(sliders[tag], defaults[tag] * kColorScale);
    videoColorControlsAction(tag);
}

void ControlPanel::playbackRateAction(bool fromSlider)
{
    // Normal speed sends exactly 1.0 and moves the slider only to match, because the rate read
    // from a rounded position could be slightly off.
    float rate = 1.0f;
    if (fromSlider)
        rate = float(PlaybackRateMapping::rateForPosition(_playbackRateSlider->value() / kRateScale));
    else
        updatePlaybackRateSlider(rate);
    _appController.setPlayRate(rate);
}

void ControlPanel::touchPopButtonLanguageAction(int index)
{
    const int code = mPBtnLang->itemData(index).toInt();
    // The manager must have the new code first, since setLanguageUIItem reads both the selected
    // code and the texts from it.
    QVLanguageManager::sharedInstance().setSelectLangCode(code);
    setLanguageUIItem();
    // Stored as decimal text: choosing the third entry, code 2, stores "2".
    mDefaults.setString(kLanguageKey, QString::number(code));
}

void ControlPanel::touchRadioButtonCh1Action()
{
    // The delegate is asked only when the mode would change and a movie is open. The refresh below
    // runs in any case, because the click has already toggled the radio.
    if (!_appController.isOneChannelMode() && _appController.hasMovie())
        _appController.touchBtn1ch();
    setDataUIItem();
}

void ControlPanel::touchRadioButtonCh2Action()
{
    if (_appController.isOneChannelMode() && _appController.hasMovie())
        _appController.touchBtn2ch();
    setDataUIItem();
}

void ControlPanel::touchRadioRetryOnAction()
{
    // Without a movie the flag keeps its value, and the refresh below undoes what the click did to
    // the radio.
    if (_appController.hasMovie())
        mRepeatOn = true;
    setDataUIItem();
}

void ControlPanel::touchRadioRetryOffAction()
{
    if (_appController.hasMovie())
        mRepeatOn = false;
    setDataUIItem();
}

void ControlPanel::touchRadioAlwaysTopOnAction()
{
    // Unlike the other radio pairs, this one works without a movie. Pressing the radio that is
    // already on makes no call and only gets its mark back.
    if (!_appController.alwaysOnTopEnabled())
        _appController.setAlwaysOnTopEnabled(true);
    setDataUIItem();
}

void ControlPanel::touchRadioAlwaysTopOffAction()
{
    if (_appController.alwaysOnTopEnabled())
        _appController.setAlwaysOnTopEnabled(false);
    setDataUIItem();
}

// The vertical radio stands for the left-right turn and the horizontal one for the top-bottom
// turn, here and in setDataUIItem. Swapping one place alone would light the wrong radio.
void ControlPanel::touchRadioVerticalAction()
{
    // The current turn is not checked first, so a press on a lit radio reaches the delegate too,
    // and the refresh shows whatever is then in force.
    if (_appController.hasMovie())
        _appController.touchBtnRightLeftTurn();
    setDataUIItem();
}

// One turn replaces the other in the delegate, so the refresh here may also clear the vertical
// radio.
void ControlPanel::touchRadioHorizontalAction()
{
    if (_appController.hasMovie())
        _appController.touchBtnTopBottomTurn();
    setDataUIItem();
}
