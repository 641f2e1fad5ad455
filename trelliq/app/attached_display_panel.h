// AttachedDisplayPanel: the status bar item that tells whether a display is attached: the connected
// icon and the display's name, or the disconnected icon and "Disconnected". It follows the current
// display of the device model it is given.
#pragma once

#include "vork/gui/icon_label.h"
#include "vork/signals/signal.h"

#include <memory>

namespace Display {
class DeviceModel;
class DriverFactory;
} // namespace Display

class AttachedDisplayPanel : public vork::gui::wx::IconLabel
{
public:
    explicit AttachedDisplayPanel(wxWindow* parent);
    ~AttachedDisplayPanel() override;

    /// Follows the model's current display from now on (none: shows "Disconnected"); the previous
    /// model's changes no longer reach the panel.
    void setDeviceModel(Display::DeviceModel* model);
    /// Shows the display, or "Disconnected" without one.
    void showAttachedDisplay(const std::shared_ptr<Display::DriverFactory>& display);

    Display::DeviceModel* deviceModel() const { return model_; }
    /// The resource name of the shown icon.
    const vork::String& iconName() const { return iconName_; }
    /// A status to read: no stop for Tab, which would show no focus on it.
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    void showIcon(const char* name);

    Display::DeviceModel* model_ = nullptr;
    vork::Connection connection_;
    vork::String iconName_;
};
