// The main window's display commands. The device component provides them: it installs a factory at
// start-up, and the main frame makes its one instance from it (none without a factory: the commands
// are then only logged).
#pragma once

#include <functional>
#include <memory>
#include <string>

class AppMainFrame;
class Setup;
class UserTaskDelegate;
namespace Display {
class DeviceModel;
}

class DeviceCommands
{
public:
    virtual ~DeviceCommands();
    /// Runs one of "actions/uploadToDisplay", "actions/downloadFromDisplay", "actions/programClock",
    /// "actions/uploadFirmware" and "actions/scanVehicleObdii"; false for any other id.
    virtual bool run(const std::string& actionId) = 0;
    /// The frame's current setup changed.
    virtual void setSetup(const std::shared_ptr<Setup>& setup) = 0;
    /// The list of connected displays the commands work with; null when there is none.
    virtual Display::DeviceModel* deviceModel() { return nullptr; }
};

using DeviceCommandsFactory = std::function<std::unique_ptr<DeviceCommands>(AppMainFrame&, UserTaskDelegate&)>;

/// Replaces the factory; frames made afterwards use it.
void setDeviceCommandsFactory(DeviceCommandsFactory factory);
const DeviceCommandsFactory& deviceCommandsFactory();
