#pragma once

#include "ui/AudioRoute.h"
#include "ui/HUDPanel.h"

#include <QUrl>

#include <utility>
#include <vector>

class ControlPanelDelegate;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTabBar;
class QVSlider;
class UserDefaults;

// The viewer settings panel: language, camera, repeat, always on top, mirror and flip,
// picture colours and play rate, and the versions. Its radios and sliders follow the
// application both ways: a press asks the delegate, and setDataUIItem and the slider
// setters show what the application did, whichever control did it.
class ControlPanel : public HUDPanel {
    Q_OBJECT
public:
    ControlPanel(ControlPanelDelegate& delegate, UserDefaults& defaults, QWidget* parent = nullptr);

    void showPanel();
    void hidePanel();
    // Every text from the selected language's table, and the versions.
    void setLanguageUIItem();
    // The radios from the application's state.
    void setDataUIItem();
    void setMovieURL(const QUrl& url);
    void setSliderBrightness(double value);
    void setSliderContrast(double value);
    void setSliderSaturation(double value);
    void updatePlaybackRateSlider(float rate);
    // How far the background subtitle loading has read, in movie seconds; 0 when it is done.
    // Shown under the movie's name while it runs.
    void setSubtitleTrackLoadingTime(float time);
    float subtitleTrackLoadingTime() const { return _subtitleTrackLoadingTime; }
    // What the sound device takes, and how the open movie's sound goes out.
    void setAudioRoutes(AudioRoute device, AudioRoute output);

    // Actions of the controls, by the sender's tag where the controls share one.
    void segmentedControlAction(int index);
    void videoColorControlsAction(int tag);
    void videoColorControlsDefaultsAction(int tag);
    // From the rate slider, the position gives the rate; from any other control, normal speed.
    void playbackRateAction(bool fromSlider);
    void touchPopButtonLanguageAction(int index);
    void touchRadioButtonCh1Action();
    void touchRadioButtonCh2Action();
    void touchRadioRetryOnAction();
    void touchRadioRetryOffAction();
    void touchRadioAlwaysTopOnAction();
    void touchRadioAlwaysTopOffAction();
    void touchRadioVerticalAction();
    void touchRadioHorizontalAction();

    // Language list entries carry the language code.
    QComboBox* mPBtnLang;
    QRadioButton* mRBtnCh1;
    QRadioButton* mRBtnCh2;
    QRadioButton* mRBtnRetryOn;
    QRadioButton* mRBtnRetryOff;
    QRadioButton* mRBtnAlwaysTopOn;
    QRadioButton* mRBtnAlwaysTopOff;
    QRadioButton* mRBtnVertical;
    QRadioButton* mRBtnHorizontal;
    QPushButton* mBtnOk;
    QTabBar* _segmentedControl;
    QStackedWidget* _tabView;
    QVSlider* _videoBrightnessSlider;
    QVSlider* _videoContrastSlider;
    QVSlider* _videoSaturationSlider;
    QSlider* _playbackRateSlider;
    QPushButton* mBtnNormalRate;
    QLabel* _movieFilenameTextField;
    QLabel* mTxfSubtitleLoading;
    QLabel* mTxfDataVersion;
    QLabel* mTxfDataDll;
    QLabel* mTxfDataCpu;
    QLabel* _audioDeviceTextField;
    QLabel* _audioOutTextField;

private:
    QWidget* buildViewerTab();
    QWidget* buildVideoTab();
    QWidget* buildAboutTab();
    QVSlider* makeColorSlider(int tag, int minimum, int maximum, int value);
    QRadioButton* makeRadio(void (ControlPanel::*action)());
    QPushButton* makeResetButton(int tag);
    void addTab(QWidget* page, const QString& identifier);
    void setRadios(QRadioButton* on, QRadioButton* off, bool state);
    void storeSelectedTab();
    void showAudioRoutes();

    ControlPanelDelegate& _appController;
    UserDefaults& mDefaults;
    bool mRepeatOn = false;
    float _subtitleTrackLoadingTime = 0;
    AudioRoute mAudioDevice = AudioRoute::Analog;
    AudioRoute mAudioOut = AudioRoute::None;
    // The labels, each with the language key of its text.
    std::vector<std::pair<QWidget*, const char*>> mLanguageTexts;
};
