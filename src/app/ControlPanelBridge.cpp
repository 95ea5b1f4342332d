/*
 * Passes the control panel's questions and commands straight to the application controller, which
 * holds the state. Color values are the exception: they go through the main window's sliders, so
 * that slider, picture and panel follow one path.
 */
#include "app/ControlPanelBridge.h"

#include "app/AppController.h"
#include "ui/MainWindow.h"

#include <QSlider>

#include <cmath>

bool ControlPanelBridge::hasMovie() const
{
    return mController.movie() != nullptr;
}

bool ControlPanelBridge::isOneChannelMode() const
{
    return mController.isFrontCameraShown();
}

void ControlPanelBridge::touchBtn1ch()
{
    mController.touchBtn1ch();
}

void ControlPanelBridge::touchBtn2ch()
{
    mController.touchBtn2ch();
}

bool ControlPanelBridge::alwaysOnTopEnabled() const
{
    return mController.alwaysOnTopEnabled();
}

void ControlPanelBridge::setAlwaysOnTopEnabled(bool enabled)
{
    mController.setAlwaysOnTopEnabled(enabled);
}

bool ControlPanelBridge::isRightLeftTurn() const
{
    return mController.isRightLeftTurn();
}

bool ControlPanelBridge::isTopBottomTurn() const
{
    return mController.isTopBottomTurn();
}

void ControlPanelBridge::touchBtnRightLeftTurn()
{
    mController.touchBtnRightLeftTurn();
}

void ControlPanelBridge::touchBtnTopBottomTurn()
{
    mController.touchBtnTopBottomTurn();
}

void ControlPanelBridge::setColorValue(int tag, double value)
{
    // The main window's slider takes the value; its own action rounds it and shows it.
    const MainWindow& w = *mController.mainWindow();
    // The order defines the tags: 0 is brightness, 1 contrast and 2 chroma. Other tags are ignored
    // below.
    QSlider* const sliders[] = {w.mSldBrightness, w.mSldContrast, w.mSldChroma};
    if (tag < 0 || tag >= int(std::size(sliders)))
        return;
    // Rounding matters because products can fall just short: 0.29 * 100 is slightly under 29, and
    // a plain cast would give 28. The slider limits the result to its own range.
    sliders[tag]->setValue(int(std::lround(value * 100)));
}

void ControlPanelBridge::resetColorSliderItem()
{
    mController.resetColorSliderItem();
}

void ControlPanelBridge::setPlayRate(float rate)
{
    mController.setPlayRate(rate);
}

void ControlPanelBridge::setButtonToolTipItem()
{
    mController.setButtonToolTipItem();
}
