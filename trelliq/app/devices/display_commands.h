// The main window's display commands over the device controller: one live dialog per command.
#pragma once

#include "trelliq/common/device_commands.h"

#include <memory>

class wxDialog;

namespace Display {

class DeviceModel;
class DriverController;

/// Installs the main frame's factory of display commands (at program start, before the main frame).
/// The first frame also installs the default display enumerator when none is installed yet.
void installDisplayCommands();

/// The commands of one main frame: its controller and its five dialogs.
class DisplayCommands final : public DeviceCommands
{
public:
    DisplayCommands(AppMainFrame& frame, UserTaskDelegate& delegate);
    ~DisplayCommands() override;

    /// Shows the command's dialog, made anew when none is alive.
    bool run(const std::string& actionId) override;
    void setSetup(const std::shared_ptr<Setup>& setup) override;
    DeviceModel* deviceModel() override;

    DriverController& controller() { return *controller_; }
    /// The command's live dialog; null when none.
    wxDialog* dialog(const std::string& actionId) const;

private:
    struct Dialogs;
    AppMainFrame& frame_;
    std::unique_ptr<DriverController> controller_;
    std::unique_ptr<Dialogs> dialogs_;
};

/// The display commands of the main frame, or null.
DisplayCommands* displayCommandsOf(AppMainFrame* frame);

} // namespace Display
