/*
 * Lets the control panel work against ControlPanelDelegate alone, without knowing the controller's
 * class. The object keeps no state besides the reference it forwards to.
 */
#pragma once

#include "ui/ControlPanelDelegate.h"

// A forward declaration is enough here, since the class only stores a reference.
class AppController;

// The control panel's view of the application controller.
class ControlPanelBridge : public ControlPanelDelegate {
public:
    explicit ControlPanelBridge(AppController& controller)
        : mController(controller)
    {
    }

    bool hasMovie() const override;
    bool isOneChannelMode() const override;
    void touchBtn1ch() override;
    void touchBtn2ch() override;
    bool alwaysOnTopEnabled() const override;
    void setAlwaysOnTopEnabled(bool enabled) override;
    bool isRightLeftTurn() const override;
    bool isTopBottomTurn() const override;
    void touchBtnRightLeftTurn() override;
    void touchBtnTopBottomTurn() override;
    void setColorValue(int tag, double value) override;
    void resetColorSliderItem() override;
    void setPlayRate(float rate) override;
    void setButtonToolTipItem() override;

private:
    // Not owned: the controller has to outlive the bridge.
    AppController& mController;
};
