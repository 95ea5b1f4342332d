#pragma once

// What the control panel reads from and asks of the application.
class ControlPanelDelegate {
public:
    virtual ~ControlPanelDelegate() = default;

    virtual bool hasMovie() const = 0;
    // Front camera (one channel) shown.
    virtual bool isOneChannelMode() const = 0;
    virtual void touchBtn1ch() = 0;
    virtual void touchBtn2ch() = 0;
    virtual bool alwaysOnTopEnabled() const = 0;
    virtual void setAlwaysOnTopEnabled(bool enabled) = 0;
    // Left-right mirror and top-bottom flip; one replaces the other.
    virtual bool isRightLeftTurn() const = 0;
    virtual bool isTopBottomTurn() const = 0;
    virtual void touchBtnRightLeftTurn() = 0;
    virtual void touchBtnTopBottomTurn() = 0;
    // Colour by tag (0 brightness, 1 contrast, 2 saturation); the main window's sliders follow.
    virtual void setColorValue(int tag, double value) = 0;
    virtual void resetColorSliderItem() = 0;
    virtual void setPlayRate(float rate) = 0;
    // The main window's tool tips and menu titles, after a language change.
    virtual void setButtonToolTipItem() = 0;
};
