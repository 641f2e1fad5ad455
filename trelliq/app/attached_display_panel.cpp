/*
 * Keeps a status item in step with a device model's current display: a change signal, or a newly
 * set model, leads to one method that picks icon and text together.
 */
#include "trelliq/app/attached_display_panel.h"

#include "trelliq/devices/device_model.h"
#include "trelliq/devices/driver_factory.h"
#include "vork/base/format.h"
#include "vork/gui/image_widget.h"
#include "vork/thread/app.h"
#include "vork/widgets/panel.h"

// The name is set here as well because the base class gets its first icon directly, without
// showIcon.
AttachedDisplayPanel::AttachedDisplayPanel(wxWindow* parent)
    : IconLabel(parent, vork::gui::wx::App::findThemedIcon("disconnect.png"), vork::translate("Disconnected"))
    , iconName_("disconnect.png")
{
}

AttachedDisplayPanel::~AttachedDisplayPanel() = default;

void AttachedDisplayPanel::setDeviceModel(Display::DeviceModel* model)
{
    // The old connection must go before model_ is replaced, or the former model could still change
    // the panel.
    if (model_)
        connection_.disconnect();
    model_ = model;
    if (model) {
        connection_ = model->currentDeviceChanged.connect(
            this, [this](Display::DriverFactoryPtr display) { showAttachedDisplay(display); });
        // The signal reports only later changes, so the present display is shown at once.
        showAttachedDisplay(model->currentDevice());
    } else {
        showAttachedDisplay(nullptr);
    }
}

void AttachedDisplayPanel::showIcon(const char* name)
{
    iconName_ = name;
    image()->SetBitmap(vork::gui::wx::App::findThemedIcon(name).bitmapForWindow(this));
    Refresh();
}

void AttachedDisplayPanel::showAttachedDisplay(const std::shared_ptr<Display::DriverFactory>& display)
{
    // the device model lists a placeholder row when nothing is connected
    if (display && display->isDevice()) {
        showIcon("connect.png");
        label()->SetLabel(display->name());
    } else {
        showIcon("disconnect.png");
        label()->SetLabel(vork::translate("Disconnected"));
    }
    // The new text may differ in width, so the item is laid out again.
    Layout();
}
