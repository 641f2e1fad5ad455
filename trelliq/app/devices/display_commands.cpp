/*
 * Ties action ids to the device task dialogs of a main frame. run turns an id into an index with
 * commandIndex, and that one index picks both the dialog's maker in kCommands and its slot in
 * Dialogs::open. A slot's dialog is reused while it lives. The dialogs share the controller, so
 * the destructor deletes them before it.
 */
#include "trelliq/app/devices/display_commands.h"

#include "trelliq/app/devices/device_dialogs.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/devices/driver_controller.h"
#include "trelliq/devices/driver_factory.h"

#include <wx/weakref.h>

#include <array>

namespace Display {

namespace {

struct Command
{
    const char* id;
    DeviceTaskDialog* (*make)(wxWindow* parent, DriverController* controller);
};

template <class D> DeviceTaskDialog* makeDialog(wxWindow* parent, DriverController* controller)
{
    return new D(parent, controller);
}

const std::array<Command, 5> kCommands { {
    { "actions/uploadToDisplay", &makeDialog<UploadSetupDialog> },
    { "actions/downloadFromDisplay", &makeDialog<DownloadSetupDialog> },
    { "actions/programClock", &makeDialog<ProgramClockDialog> },
    { "actions/uploadFirmware", &makeDialog<UploadFirmwareDialog> },
    { "actions/scanVehicleObdii", &makeDialog<ObdScanDialog> },
} };

// Compares whole ids; -1 tells the callers that the id is none of these commands.
int commandIndex(const std::string& id)
{
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        if (id == kCommands[i].id)
            return int(i);
    return -1;
}

} // namespace

struct DisplayCommands::Dialogs
{
    // One slot per entry of kCommands, in the same order; the two sizes must change together.
    std::array<vork::GuardedPtr<DeviceTaskDialog>, 5> open;
};

void installDisplayCommands()
{
    setDeviceCommandsFactory([](AppMainFrame& frame, UserTaskDelegate& delegate) -> std::unique_ptr<DeviceCommands> {
        // Checked when a frame is made, so an enumerator installed before that is kept.
        if (!driverEnumerator())
            installDefaultDriverEnumerator();
        return std::make_unique<DisplayCommands>(frame, delegate);
    });
}

DisplayCommands::DisplayCommands(AppMainFrame& frame, UserTaskDelegate& delegate)
    : frame_(frame)
    , controller_(std::make_unique<DriverController>(&frame, &delegate))
    , dialogs_(std::make_unique<Dialogs>())
{
    controller_->setSetup(frame.setup());
}

DisplayCommands::~DisplayCommands()
{
    // the dialogs use the controller: they go first (those already on their way out are hidden)
    for (auto& dialog : dialogs_->open)
        if (DeviceTaskDialog* live = dialog.get(); live && !live->IsBeingDeleted())
            delete live;
    controller_.reset();
}

bool DisplayCommands::run(const std::string& actionId)
{
    const int index = commandIndex(actionId);
    if (index < 0)
        return false;
    vork::GuardedPtr<DeviceTaskDialog>& slot = dialogs_->open[std::size_t(index)];
    DeviceTaskDialog* dialog = slot.get();
    // A window on which Destroy was called can live on until pending events are handled, so a set
    // pointer alone does not mean a usable dialog.
    if (!dialog || dialog->IsBeingDeleted()) {
        dialog = kCommands[std::size_t(index)].make(&frame_, controller_.get());
        slot = dialog;
    }
    // For a dialog that is already open, Raise brings it to the front.
    dialog->Show();
    dialog->Raise();
    return true;
}

void DisplayCommands::setSetup(const std::shared_ptr<Setup>& setup)
{
    controller_->setSetup(setup);
}

DeviceModel* DisplayCommands::deviceModel()
{
    return &controller_->deviceModel();
}

wxDialog* DisplayCommands::dialog(const std::string& actionId) const
{
    const int index = commandIndex(actionId);
    if (index < 0)
        return nullptr;
    DeviceTaskDialog* dialog = dialogs_->open[std::size_t(index)].get();
    return dialog && !dialog->IsBeingDeleted() ? dialog : nullptr;
}

DisplayCommands* displayCommandsOf(AppMainFrame* frame)
{
    return frame ? dynamic_cast<DisplayCommands*>(frame->deviceCommands()) : nullptr;
}

} // namespace Display
