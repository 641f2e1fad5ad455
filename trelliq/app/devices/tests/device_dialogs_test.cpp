// The task dialogs, opened from the real main frame's commands over simulated displays; and the
// saving of a downloaded setup.
#include "trelliq/app/devices/device_dialogs.h"

#include "platform/usb/tests/sim_usb.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/devices/tests/task_fixture.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/app/devices/device_views.h"
#include "trelliq/app/devices/display_commands.h"
#include "trelliq/app/drop_target.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/app/panels/browse_setup_dialog.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/devices/driver_controller.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/devices/firmware_files.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/value_interface.h"
#include "vork/files/paths.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/file_browse_edit.h"
#include "vork/gui/tab_control.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/controls.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <wx/filedlg.h>
#include <wx/weakref.h>

#include <fstream>
#include <iterator>

namespace {

using namespace devicetest;
using Display::DeviceTaskDialog;
using vork::gui::wx::testing::DialogAnswerer;

/// A screenshot once the window has painted what it shows.
void shot(wxWindow* window, const std::string& name)
{
    window->Refresh();
    qor::testing::pumpFor(50);
    vork::gui::wx::testing::saveScreenshot(window, name);
}

/// How the display keeps a setup file: its length in place of the first four bytes.
Bytes storedForm(Bytes file)
{
    // The length goes in with its lowest byte first: 5000 is 0x1388, so the file starts with 88 13
    // 00 00. A file shorter than four bytes gets as many length bytes as it has room for.
    const std::size_t size = file.size();
    for (int i = 0; i < 4 && std::size_t(i) < size; ++i)
        file[std::size_t(i)] = std::uint8_t(size >> (8 * i));
    return file;
}

// Gives each test a real main frame whose device commands see a simulated USB bus. Tests plug
// displays into the bus, open dialogs by action id and pump the event loop until the model, the
// task or the window has reached the expected state. The helpers poll for a condition instead of
// sleeping for a guessed time wherever there is a condition to poll.
class Dialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend, the enumerator and the commands' factory must be in place before the frame
        // is made: the factory runs for that frame and would install the default enumerator if it
        // found none.
        bus = std::make_shared<platform::usb::sim::SimBus>();
        platform::usb::installBackend(bus);
        Display::installDriverEnumerator(
            std::make_shared<Display::DefaultDriverEnumerator>([] { return std::vector<vork::String>(); }));
        Display::installDisplayCommands();
        frame = shelltest::makeFrame();
        // Null if the frame's device commands are of another type, which would make the rest of
        // the fixture useless.
        commands = Display::displayCommandsOf(frame);
        ASSERT_TRUE(commands);
        // The model may be refreshing from the start; tests begin with a list that has come to
        // rest.
        settle();
        folder = qor::testing::scratchFolder();
    }
    void TearDown() override
    {
        // Destroy only schedules the deletion of a frame. Pumping lets it happen while the
        // enumerator and the backend that its commands rely on are still installed.
        frame->Destroy();
        qor::testing::pumpFor(50);
        setDeviceCommandsFactory(nullptr);
        Display::installDriverEnumerator(nullptr);
        platform::usb::installBackend(nullptr);
    }
    // Waits until no refresh is running. A failed ASSERT leaves just this function, so the calling
    // test goes on with the failure recorded.
    void settle()
    {
        Display::DeviceModel& model = commands->controller().deviceModel();
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return !model.isRefreshing(); }));
    }
    // Plugs in a simulated display and returns it when the model lists a device. The returned
    // object stays connected to the bus, so a test can read what was written to it or unplug it
    // later.
    std::shared_ptr<SimDisplay> plug(std::uint16_t product, const std::string& serial = "1")
    {
        // The counter gives each display a port of its own: "1-1", then "1-2". Two displays of one
        // test can thus differ by port even with equal serials.
        auto display = std::make_shared<SimDisplay>(Display::DisplayUsbVendorId, product, "1-" + std::to_string(++ports));
        display->setSerial(serial);
        display->deviceInfo = deviceInfoRecord(7, "VX7-APPL1X200");
        bus->plug(display);
        Display::DeviceModel& model = commands->controller().deviceModel();
        // The list can hold entries that are no device, so a size of 1 alone would not show that
        // the display has arrived.
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return model.size() >= 1 && model.at(0)->isDevice() && !model.isRefreshing(); }));
        settle();
        return display;
    }
    // Runs the action through the frame, as its own commands do, and then fetches the dialog. The
    // result is null when no dialog is alive or when it is of another type than D, so callers
    // assert it before use.
    template <class D = DeviceTaskDialog> D* open(const char* action)
    {
        frame->runDeviceCommand(action);
        auto* dialog = dynamic_cast<D*>(commands->dialog(action));
        EXPECT_TRUE(dialog);
        if (dialog)
            qor::testing::pumpFor(30);
        return dialog;
    }
    bool onProgressPage(DeviceTaskDialog* dialog)
    {
        // The cast brings both sides to the same pointer type for the comparison.
        return dialog->pages()->currentPage() == static_cast<wxWindow*>(dialog->progressPage());
    }
    // The end icon stays empty while the task runs, so a set icon marks the end, whether by
    // success, failure or abort. The limit is long because whole transfers run inside this wait.
    bool ends(DeviceTaskDialog* dialog)
    {
        return qor::testing::pumpUntil([&] { return !dialog->endIcon().empty(); }, 60000);
    }
    std::string logText(DeviceTaskDialog* dialog) { return vork::toUtf8(dialog->progressPage()->log()->GetValue()); }
    // dialog() already returns null for a window that is being deleted, so this becomes true as
    // soon as the closing is decided, perhaps before the window is gone.
    bool closed(const char* action)
    {
        return qor::testing::pumpUntil([&] { return commands->dialog(action) == nullptr; });
    }

    std::shared_ptr<platform::usb::sim::SimBus> bus;
    // Not owned by a smart pointer: TearDown ends it with Destroy.
    AppMainFrame* frame = nullptr;
    // Borrowed from the frame, so it must not be used once the frame is gone.
    Display::DisplayCommands* commands = nullptr;
    std::filesystem::path folder;
    int ports = 0;
};

// Commands that go before their window take the dialogs they opened with them; one already on its
// way out is left to its own end, and the commands never opened need nothing.
TEST_F(Dialogs, CommandsThatGoTakeTheirOpenDialogs)
{
    plug(kVx7L);
    // A second set of commands on the same frame, with a controller and dialog slots of its own.
    // It can be ended while the frame's own set lives on.
    auto own = std::make_unique<Display::DisplayCommands>(*frame, *frame->taskDelegate());
    ASSERT_TRUE(own->run("actions/programClock"));
    ASSERT_TRUE(own->run("actions/uploadToDisplay"));
    ASSERT_TRUE(own->run("actions/downloadFromDisplay"));
    qor::testing::pumpFor(30);
    // Weak references turn null when the window is deleted, which lets the test look at dialogs
    // that may no longer exist.
    wxWeakRef<wxDialog> clock(own->dialog("actions/programClock"));
    wxWeakRef<wxDialog> upload(own->dialog("actions/uploadToDisplay"));
    wxWeakRef<wxDialog> download(own->dialog("actions/downloadFromDisplay"));
    ASSERT_TRUE(clock.get() && upload.get() && download.get());
    // A command that was never run has an empty slot; the destructor has to pass over it.
    EXPECT_EQ(own->dialog("actions/uploadFirmware"), nullptr);
    download->Destroy(); // closing: deleted when the events are through
    // The first two dialogs are deleted within this call. The third is already marked as being
    // deleted, so the destructor skips it; deleting it here as well would collide with the pending
    // deletion.
    own.reset();
    EXPECT_FALSE(clock.get()) << "deleted with the commands";
    EXPECT_FALSE(upload.get());
    // The scheduled deletion of the download dialog takes place in the event loop.
    qor::testing::pumpFor(50);
    EXPECT_FALSE(download.get());
    EXPECT_EQ(commands->dialog("actions/programClock"), nullptr) << "the window's own commands keep theirs";
    // The frame's own commands must still be able to open the same dialog after the other set has
    // gone.
    frame->runDeviceCommand("actions/programClock");
    EXPECT_NE(commands->dialog("actions/programClock"), nullptr);
}

// Takes each command through one round: open, check the options page, open again, close. The
// second opening must give the same window, and closing must empty the slot.
TEST_F(Dialogs, EachCommandHasOneLiveDialog)
{
    const struct
    {
        const char* action;
        const char* title;
        const char* shot;
    } cases[] = {
        { "actions/uploadToDisplay", "Upload Setup", "upload-setup-dialog" },
        { "actions/downloadFromDisplay", "Download Setup", "download-setup-dialog" },
        { "actions/programClock", "Program Clock", "program-clock-dialog" },
        { "actions/uploadFirmware", "Upload Firmware", "upload-firmware-dialog" },
        { "actions/scanVehicleObdii", "Scan Vehicle OBDII", "obd-scan-dialog" },
    };
    // With a display in the list the first device is selected by itself, which is why the action
    // button is expected to be enabled.
    plug(kVx7L);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        DeviceTaskDialog* dialog = open(c.action);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->GetTitle(), wxString(c.title));
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_FALSE(onProgressPage(dialog));
        EXPECT_TRUE(dialog->actionButton()->IsEnabled());
        // Running the command again finds the live dialog in its slot, so the pointer is the same
        // and no second window appears.
        EXPECT_EQ(open(c.action), dialog);
        shot(dialog, std::string(c.shot) + "-options");
        // No task is running here, so this closes the dialog instead of cancelling something.
        dialog->cancelOrClose();
        EXPECT_TRUE(closed(c.action));
    }
}

// Only the five device commands open a dialog; any other id is left to the caller.
TEST_F(Dialogs, AnIdOfNoDeviceCommandOpensNothing)
{
    // The ids cover another command of the window, the empty id and a known id with one letter
    // more. The last one shows that ids are compared as a whole and not by their beginning.
    for (const char* id : { "actions/fileSave", "", "actions/uploadToDisplayX" }) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(commands->run(id));
        EXPECT_EQ(commands->dialog(id), nullptr);
    }
}

TEST_F(Dialogs, TheActionButtonFollowsTheSelection)
{
    // Two displays, so that a row other than the preselected one can be chosen later.
    plug(kVx7L, "1");
    plug(kVx35, "2");
    DeviceTaskDialog* dialog = open("actions/programClock");
    ASSERT_TRUE(dialog);
    vork::gui::wx::ModelGridAuto* grid = dialog->optionsPage()->deviceList()->grid();
    // No row was chosen by hand: the list selects the first device when it has nothing else to
    // keep.
    EXPECT_TRUE(dialog->actionButton()->IsEnabled());
    // An empty selection takes the same path as a user's change: the grid's signal is passed on by
    // the list, and the dialog updates its button.
    grid->selectSource(vork::ModelSelection());
    EXPECT_FALSE(dialog->optionsPage()->deviceList()->hasSelection());
    EXPECT_FALSE(dialog->actionButton()->IsEnabled());
    // without a selection nothing starts
    dialog->startTask();
    EXPECT_FALSE(dialog->task());
    EXPECT_FALSE(onProgressPage(dialog));
    // Row 1 is the second entry; selecting any listed device is enough to enable the button again.
    grid->selectSource(vork::ModelSelection(vork::ModelIndex(1, 0)));
    EXPECT_TRUE(dialog->actionButton()->IsEnabled());
}

TEST_F(Dialogs, ActivatingARowStartsTheTaskAndSuccessEndsWithATick)
{
    auto display = plug(kVx7L);
    DeviceTaskDialog* dialog = open("actions/programClock");
    ASSERT_TRUE(dialog);
    // Stands for a double click or Enter on the row. The list passes the grid's signal on as
    // activated, and the dialog starts its task in response, so the page has changed by the time
    // emit returns.
    dialog->optionsPage()->deviceList()->grid()->indexActivated.emit(vork::ModelIndex(0, 0));
    EXPECT_TRUE(onProgressPage(dialog));
    // The button is off while the task runs, so the task cannot be started twice.
    EXPECT_FALSE(dialog->actionButton()->IsEnabled());
    ASSERT_TRUE(ends(dialog));
    EXPECT_EQ(dialog->endIcon(), vork::String("tick.png"));
    // The dialog lets go of the task when it ends; the icon and the log are what remains of it.
    EXPECT_FALSE(dialog->task());
    EXPECT_NE(logText(dialog).find("Program clock completed successfully"), std::string::npos);
    // The end of the task does not enable the button again, and the other button keeps its label.
    // With no task left to cancel, a click on it now closes the dialog.
    EXPECT_FALSE(dialog->actionButton()->IsEnabled());
    EXPECT_EQ(dialog->cancelButton()->GetLabel(), wxString("&Cancel"));
    shot(dialog, "program-clock-dialog-progress");
    dialog->cancelButton()->SendClick();
    EXPECT_TRUE(closed("actions/programClock"));
}

// Covers the two ways out of a running scan: closing the window asks a question first, while the
// Cancel button aborts the task without one.
TEST_F(Dialogs, CancelCancelsAtOnceAndClosingAsksFirst)
{
    plug(kVx7L);
    // The firmware folder is not the test's scratch folder, so the two files put there are removed
    // at the end; otherwise later tests would find them. Their contents are filler.
    const vork::String app = Display::firmwareFolder();
    std::filesystem::create_directories(vork::nativePath(app));
    qor::testing::writeFile(vork::nativePath(app) / "Vx7-1X200.bin", std::string(500, 'a'));
    qor::testing::writeFile(vork::nativePath(app) / "Vx7-OBDII_Applet-1X100.bin", std::string(500, 'b'));
    DeviceTaskDialog* dialog = open("actions/scanVehicleObdii");
    ASSERT_TRUE(dialog);
    dialog->startTask();
    auto* scan = dynamic_cast<Display::ObdScanTask*>(dialog->task().get());
    ASSERT_TRUE(scan);
    // At this step the scan waits for the display to be unplugged. The test never does that, so
    // the task is certain to be running still when the window is closed.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return scan->scanStep() == Display::ObdScanTask::WaitingForUnplug; }, 30000));
    EXPECT_NE(logText(dialog).find("Turn key on and unplug USB cable to begin scan..."), std::string::npos);
    shot(dialog, "obd-scan-dialog-progress");

    // closing asks; Cancel keeps the dialog and the task
    std::string question;
    {
        // The answerer must exist before Close, because the question is modal and would otherwise
        // wait for a user.
        DialogAnswerer answer("obd-scan-abort", [&](wxDialog* d) {
            question = shelltest::dialogText(d);
            vork::gui::wx::testing::clickButton(d, wxID_CANCEL);
        });
        dialog->Close();
        // The count shows that the question came up once; the checks on its text would say nothing
        // if it had not appeared.
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return answer.count() == 1; }));
    }
    EXPECT_NE(question.find("Abort?"), std::string::npos);
    EXPECT_NE(question.find("Scan is currently in progress."), std::string::npos);
    // dialog() returns null for a window that is being deleted, so this also shows that the close
    // was refused.
    EXPECT_EQ(commands->dialog("actions/scanVehicleObdii"), dialog);
    ASSERT_TRUE(dialog->task());
    EXPECT_EQ(dialog->task()->state(), JobRunning);

    // the Cancel button cancels without a question
    dialog->cancelButton()->SendClick();
    // Cancelling is a request: the task ends some time later, so the test waits for the icon.
    ASSERT_TRUE(ends(dialog));
    // An aborted task gets the same icon as a failed one; the log line tells the two apart.
    EXPECT_EQ(dialog->endIcon(), vork::String("error.png"));
    EXPECT_NE(logText(dialog).find("Scan Vehicle OBDII aborted"), std::string::npos);
    std::filesystem::remove(vork::nativePath(app) / "Vx7-1X200.bin");
    std::filesystem::remove(vork::nativePath(app) / "Vx7-OBDII_Applet-1X100.bin");
}

// The counterpart of the refused close: answering the question with Abort cancels the task. The
// dialog does not close along with it, but stays open with the result until it is closed once
// more.
TEST_F(Dialogs, TheAbortAnswerCancelsTheTask)
{
    plug(kVx7L);
    const vork::String app = Display::firmwareFolder();
    std::filesystem::create_directories(vork::nativePath(app));
    qor::testing::writeFile(vork::nativePath(app) / "Vx7-1X200.bin", std::string(500, 'a'));
    qor::testing::writeFile(vork::nativePath(app) / "Vx7-OBDII_Applet-1X100.bin", std::string(500, 'b'));
    DeviceTaskDialog* dialog = open("actions/scanVehicleObdii");
    ASSERT_TRUE(dialog);
    dialog->startTask();
    auto* scan = dynamic_cast<Display::ObdScanTask*>(dialog->task().get());
    ASSERT_TRUE(scan);
    // The scan has to be waiting, and so surely running, for Close to ask its question.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return scan->scanStep() == Display::ObdScanTask::WaitingForUnplug; }, 30000));
    {
        // Ends the question with the Abort result directly, without looking for the button.
        DialogAnswerer answer("obd-scan-abort-yes", [](wxDialog* d) { d->EndModal(wxID_ABORT); });
        dialog->Close();
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return answer.count() == 1; }));
    }
    ASSERT_TRUE(ends(dialog));
    EXPECT_EQ(dialog->endIcon(), vork::String("error.png"));
    EXPECT_EQ(commands->dialog("actions/scanVehicleObdii"), dialog); // it stays to show the end
    // The task is over, so this close asks nothing; no answerer is set up for it.
    dialog->Close();
    EXPECT_TRUE(closed("actions/scanVehicleObdii"));
    std::filesystem::remove(vork::nativePath(app) / "Vx7-1X200.bin");
    std::filesystem::remove(vork::nativePath(app) / "Vx7-OBDII_Applet-1X100.bin");
}

// A wrong file path is reported in a message before a task is made. The dialog then stays on its
// options page, where the path can be corrected.
TEST_F(Dialogs, TheFirmwareFileIsCheckedBeforeStarting)
{
    plug(kVx7L);
    auto* dialog = open<Display::UploadFirmwareDialog>("actions/uploadFirmware");
    ASSERT_TRUE(dialog);
    // The second path lies in the scratch folder, which exists, but no file of that name is
    // written there.
    const struct
    {
        const char* name;
        vork::String path;
        const char* message;
    } cases[] = {
        { "empty", vork::String(), "No firmware file selected" },
        { "missing", vork::fromNativePath(folder / "missing.bin"), "Selected firmware file does not exist" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->page()->filenameEdit()->setPath(c.path);
        std::string message;
        DialogAnswerer answer("firmware-check", [&](wxDialog* d) {
            message = shelltest::dialogText(d);
            d->EndModal(wxID_OK);
        });
        // The message box is modal, so startTask returns after it was answered, and the count and
        // the text can be checked without pumping.
        dialog->startTask();
        EXPECT_EQ(answer.count(), 1);
        // The text must match as a whole, so a message with additions would fail here.
        EXPECT_EQ(message, c.message);
        EXPECT_FALSE(dialog->task());
        EXPECT_FALSE(onProgressPage(dialog));
    }
}

TEST_F(Dialogs, OptionsSurviveReopening)
{
    plug(kVx7L);
    // a stored value that is no boolean leaves the box unticked
    UserSettings::instance().setValue("UploadSetupOptions/upload_original_setup", vork::String("yes"));
    // This file is never written: the dialog is expected to remember a path as it is, and
    // existence matters when the upload starts.
    const vork::String firmware = vork::fromNativePath(folder / "Vx7-1X300.bin");
    {
        auto* upload = open<Display::UploadSetupDialog>("actions/uploadToDisplay");
        ASSERT_TRUE(upload);
        EXPECT_FALSE(upload->page()->uploadOriginalBox()->GetValue());
        upload->page()->uploadOriginalBox()->SetValue(true);
        // An unusual size, so that finding it again cannot be a matter of the default layout.
        upload->SetSize(wxSize(452, 377));
        // Closing is what stores the options and the size. The test waits for the close, because
        // reopening too early would find the old dialog instead of making a new one.
        upload->Close();
        ASSERT_TRUE(closed("actions/uploadToDisplay"));
        auto* firmwareDialog = open<Display::UploadFirmwareDialog>("actions/uploadFirmware");
        ASSERT_TRUE(firmwareDialog);
        firmwareDialog->page()->filenameEdit()->setPath(firmware);
        firmwareDialog->Close();
        ASSERT_TRUE(closed("actions/uploadFirmware"));
    }
    // The text "yes" has been replaced by a real boolean, which is why the new dialog ticks its
    // box.
    EXPECT_EQ(UserSettings::instance().getValue("UploadSetupOptions/upload_original_setup").toBool(), true);
    auto* upload = open<Display::UploadSetupDialog>("actions/uploadToDisplay");
    ASSERT_TRUE(upload);
    EXPECT_TRUE(upload->page()->uploadOriginalBox()->GetValue());
    EXPECT_EQ(upload->GetSize(), wxSize(452, 377));
    auto* firmwareDialog = open<Display::UploadFirmwareDialog>("actions/uploadFirmware");
    ASSERT_TRUE(firmwareDialog);
    EXPECT_EQ(firmwareDialog->page()->firmwarePath(), firmware);
    shot(firmwareDialog, "upload-firmware-dialog-filled");
}

// Runs the browse button's dialog twice with the same file picked, once cancelled and once
// accepted. The edit may change its path and announce it in the second case alone.
TEST_F(Dialogs, TheFirmwareBrowserOpensInTheFirmwareFolderAndTakesOnlyAnOkChoice)
{
    plug(kVx7L);
    const vork::String app = Display::firmwareFolder();
    std::filesystem::create_directories(vork::nativePath(app));
    const std::filesystem::path chosenFile = vork::nativePath(app) / "Vx7-1X300.bin";
    qor::testing::writeFile(chosenFile, std::string(300, 'c'));
    // A path in the scratch folder. The browser is still expected to open in the firmware folder,
    // so its start folder cannot come from this path.
    const vork::String kept = vork::fromNativePath(folder / "Vx7-1X200.bin");
    const vork::String chosen = vork::fromNativePath(chosenFile);
    auto* dialog = open<Display::UploadFirmwareDialog>("actions/uploadFirmware");
    ASSERT_TRUE(dialog);
    vork::gui::wx::FileBrowseEdit* edit = dialog->page()->filenameEdit();
    const struct
    {
        const char* name;
        int answer;
        bool taken;
    } cases[] = {
        { "cancel after picking a file", wxID_CANCEL, false },
        { "ok", wxID_OK, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the signal is connected, so that the counter sees changes made by browsing
        // and not this one.
        edit->setPath(kept);
        int announced = 0;
        vork::Connection watch = edit->pathChanged.connect(nullptr, [&](const vork::String&) { ++announced; });
        std::string title;
        std::string wildcard;
        std::string directory;
        DialogAnswerer answer("firmware-browse", [&](wxDialog* shown) {
            auto* files = dynamic_cast<wxFileDialog*>(shown);
            // The unexpected dialog must be ended all the same, or browse would never return.
            if (!files) {
                ADD_FAILURE() << "not the file dialog";
                shown->EndModal(wxID_CANCEL);
                return;
            }
            title = files->GetMessage().utf8_string();
            wildcard = files->GetWildcard().utf8_string();
            // A native file dialog may take some time to settle in its folder, so the folder is
            // polled before it is recorded.
            qor::testing::pumpUntil([&] { return vork::String(files->GetDirectory()) == app; }, 5000);
            directory = files->GetDirectory().utf8_string();
            // the user picks the file either way; only OK takes it
            files->SetPath(wxString(chosen));
            // The picked path is awaited as well; ending the dialog too early could return the old
            // one.
            qor::testing::pumpUntil([&] { return vork::String(files->GetPath()) == chosen; }, 5000);
            shown->EndModal(c.answer);
        });
        // browse runs the dialog modally and reports whether a file was taken, so the captured
        // texts are filled in when it returns.
        EXPECT_EQ(edit->browse(), c.taken);
        // The slot refers to the counter of this round, so it is cut off before the counter goes
        // out of scope.
        watch.disconnect();
        EXPECT_EQ(answer.count(), 1);
        EXPECT_EQ(title, "Select Firmware Binary");
        EXPECT_EQ(wildcard, "Firmware Files (*.bin)|*.bin|All Files (*.*)|*");
        EXPECT_EQ(directory, vork::toUtf8(app));
        EXPECT_EQ(vork::toUtf8(dialog->page()->firmwarePath()), vork::toUtf8(c.taken ? chosen : kept));
        EXPECT_EQ(announced, c.taken ? 1 : 0);
    }
    // The last round ended with OK, so the accepted path is the one that closing writes to the
    // settings.
    dialog->Close();
    EXPECT_TRUE(closed("actions/uploadFirmware"));
    EXPECT_EQ(vork::toUtf8(UserSettings::instance().getValue("UploadFirmwareOptions/filename").toString()), vork::toUtf8(chosen));
    std::filesystem::remove(chosenFile);
}

// the options pages of the setup and firmware uploads with one display plugged in
TEST_F(Dialogs, LayoutTable)
{
    // no size or option remembered from an earlier test
    for (const char* key : { "UploadSetupDialog/geometry", "UploadFirmwareDialog/geometry",
             "UploadSetupOptions/upload_original_setup", "UploadFirmwareOptions/filename" })
        UserSettings::instance().setValue(key, vork::Variant());
    // The plugged display puts a row in the device list, and the stored tables were taken with
    // such a row.
    plug(kVx7L);
    auto* upload = open<Display::UploadSetupDialog>("actions/uploadToDisplay");
    ASSERT_TRUE(upload);
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*upload, QOR_TEST_DATA "/layouts/upload_setup_dialog.txt"));
    // The upload dialog is closed before the firmware dialog opens, so the two layouts are taken
    // one at a time.
    upload->Close();
    ASSERT_TRUE(closed("actions/uploadToDisplay"));
    auto* firmware = open<Display::UploadFirmwareDialog>("actions/uploadFirmware");
    ASSERT_TRUE(firmware);
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*firmware, QOR_TEST_DATA "/layouts/upload_firmware_dialog.txt"));
}

// The fixture's frame starts without a setup. The upload must refuse before it leaves the options
// page, with a message that carries the task's name in front of the reason.
TEST_F(Dialogs, UploadWithoutASetupStaysOnTheOptionsPage)
{
    plug(kVx7L);
    auto* upload = open<Display::UploadSetupDialog>("actions/uploadToDisplay");
    ASSERT_TRUE(upload);
    std::string message;
    {
        DialogAnswerer answer("upload-no-setup", [&](wxDialog* d) {
            message = shelltest::dialogText(d);
            d->EndModal(wxID_OK);
        });
        upload->startTask();
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_EQ(message, "Upload setup: Setup not open");
    // No task may be left behind by the refused start.
    EXPECT_FALSE(upload->task());
    EXPECT_FALSE(onProgressPage(upload));
}

// Sends a setup and then a firmware file to the same simulated display, and compares what the
// display holds afterwards with the files on disk.
TEST_F(Dialogs, UploadsThroughTheirDialogs)
{
    auto display = plug(kVx7);
    auto made = SetupModel::createNew(8);
    const vork::String setupPath = vork::fromNativePath(folder / "car.qorvx7");
    ASSERT_TRUE(made->saveAs(setupPath));
    // Lets go of the new setup before the frame opens the same file.
    made.reset();
    ASSERT_TRUE(frame->openSetupFile(setupPath));

    auto* upload = open<Display::UploadSetupDialog>("actions/uploadToDisplay");
    ASSERT_TRUE(upload);
    // With this box ticked the display receives the original file as well, next to the setup it
    // works with.
    upload->page()->uploadOriginalBox()->SetValue(true);
    upload->startTask();
    ASSERT_TRUE(ends(upload));
    EXPECT_EQ(upload->endIcon(), vork::String("tick.png")) << logText(upload);
    shot(upload, "upload-setup-dialog-progress");
    {
        // The simulated display is also used by the transfer, so its data is read under its lock.
        // The block ends before the firmware upload, which would otherwise wait for the lock.
        auto hold = display->lock();
        EXPECT_FALSE(display->setup.empty());
        // Sizes are compared and not contents, because the display keeps the file with its length
        // in place of the first four bytes.
        EXPECT_EQ(display->originalSetup.size(), readBytes(setupPath).size());
    }

    const vork::String firmware = vork::fromNativePath(folder / "Vx7-1X300.bin");
    qor::testing::writeFile(folder / "Vx7-1X300.bin", std::string(3000, 'f'));
    auto* flash = open<Display::UploadFirmwareDialog>("actions/uploadFirmware");
    ASSERT_TRUE(flash);
    flash->page()->filenameEdit()->setPath(firmware);
    flash->startTask();
    ASSERT_TRUE(ends(flash));
    EXPECT_EQ(flash->endIcon(), vork::String("tick.png")) << logText(flash);
    // 3000 bytes are 3000 / 1024 = 2.9297 KiB, shown with two decimals.
    EXPECT_NE(logText(flash).find("Programming firmware (2.93 KiB)"), std::string::npos);
    shot(flash, "upload-firmware-dialog-progress");
    auto hold = display->lock();
    // Firmware is kept unchanged, so here the contents themselves can be compared.
    EXPECT_EQ(display->firmware, readBytes(firmware));
}

// Plays the whole course of a scan: the display is unplugged when asked, comes back with a log,
// and the log file is handed to the OBDII import entry.
TEST_F(Dialogs, AScanLogReachesTheObdiiImport)
{
    std::vector<vork::String> imported;
    // The entry refers to the local list, so it has to be cleared before the test ends.
    setCanImportEntries({nullptr, [&](const vork::String& path) { imported.push_back(path); }});
    const vork::String app = Display::firmwareFolder();
    std::filesystem::create_directories(vork::nativePath(app));
    qor::testing::writeFile(vork::nativePath(app) / "Vx7-1X200.bin", std::string(500, 'a'));
    qor::testing::writeFile(vork::nativePath(app) / "Vx7-OBDII_Applet-1X100.bin", std::string(500, 'b'));
    auto first = plug(kVx7L, "S");
    DeviceTaskDialog* dialog = open("actions/scanVehicleObdii");
    ASSERT_TRUE(dialog);
    dialog->startTask();
    // The dialog drops its task at the end, so the test shares ownership; the path of the log is
    // read from the task after that.
    auto scan = std::dynamic_pointer_cast<Display::ObdScanTask>(dialog->task());
    ASSERT_TRUE(scan);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return scan->scanStep() == Display::ObdScanTask::WaitingForUnplug; }, 30000));
    // The order counts: the display may go once the task waits for it, and may return once the
    // task has noticed that it is gone.
    bus->unplug(first);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return scan->scanStep() == Display::ObdScanTask::WaitingForReturn; }, 30000));
    // The display returns on another port with the same serial, so the port cannot be what the
    // scan recognises it by.
    auto back = std::make_shared<SimDisplay>(Display::DisplayUsbVendorId, kVx7L, "7-7");
    back->setSerial("S");
    back->deviceInfo = deviceInfoRecord(7, "VX7-APPL1X200");
    back->appletLog = Bytes(100, 0x42);
    bus->plug(back);
    ASSERT_TRUE(ends(dialog));
    EXPECT_EQ(dialog->endIcon(), vork::String("tick.png")) << logText(dialog);
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(imported[0], scan->scanLogPath());
    // The display supplied 100 bytes, while the saved log file has 2048.
    EXPECT_EQ(readBytes(imported[0]).size(), 2048u);
    setCanImportEntries({});
    std::filesystem::remove(vork::nativePath(imported[0]));
    std::filesystem::remove(vork::nativePath(app) / "Vx7-1X200.bin");
    std::filesystem::remove(vork::nativePath(app) / "Vx7-OBDII_Applet-1X100.bin");
}

// The questions of the program's delegate

TEST_F(Dialogs, TheDelegateAsksTheDeviceQuestions)
{
    // The questions are put to the delegate directly; no device or running task takes part.
    UserTaskDelegate* delegate = frame->taskDelegate();
    UserTask task(frame, "Upload setup", nullptr);
    vork::Signal<> connected;
    // One question with the button that answers it, the result that the delegate must return and a
    // piece of the text it must show.
    struct Case
    {
        const char* name;
        std::function<int()> ask;
        int button;
        int answer;
        const char* text;
    };
    // The firmware name is split for display: "VX7-APPL1X200" gives the name VX7-APPL and the
    // version 1X200. The memory sizes are shown in MiB: 25241152 / 1048576 is 24.07 and 25165824 /
    // 1048576 is exactly 24.
    const Case cases[] = {
        { "offer: update", [&] { return delegate->offerFirmwareUpdate(task, "VX7-APPL1X200", "1X300"); }, wxID_OK,
            UserTaskGoOn, "Update VX7-APPL Firmware to 1X300" },
        { "offer: without", [&] { return delegate->offerFirmwareUpdate(task, "VX7-APPL1X200", "1X300"); }, wxID_IGNORE,
            UserTaskGoOnWithoutUpdate, "From current version: 1X200" },
        { "offer: cancel", [&] { return delegate->offerFirmwareUpdate(task, "VX7-APPL1X200", "1X300"); }, wxID_CANCEL,
            UserTaskStop, "Continue Without Update" },
        { "required, legacy bootloader", [&] { return delegate->confirmFirmwareUpdate(task, "VX7-APPLN    ", "1X300"); },
            wxID_OK, UserTaskGoOn, "legacy bootloader" },
        { "memory: proceed", [&] { return delegate->confirmSetupSize(task, 25241152, 25165824); }, wxID_OK, UserTaskGoOn,
            "This setup may require more memory (24.07 MiB)\nthan the display has available (24.00 MiB)" },
        { "memory: cancel", [&] { return delegate->confirmSetupSize(task, 25241152, 25165824); }, wxID_CANCEL,
            UserTaskStop, "Proceed Anyway" },
        { "log erase: cancel", [&] { return delegate->confirmLogErase(task); }, wxID_CANCEL, UserTaskStop,
            "Logged data will be erased" },
        { "waiting: cancel", [&] { return delegate->awaitDisplayConnection(task, connected); }, wxID_CANCEL,
            UserTaskStop, "A display must be connected to this PC before continuing." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        DialogAnswerer answer("device-question", [&](wxDialog* d) {
            text = shelltest::dialogText(d);
            d->EndModal(c.button);
        });
        EXPECT_EQ(c.ask(), c.answer);
        EXPECT_EQ(answer.count(), 1);
        const std::string expected = c.text;
        // Looks for the expected piece anywhere in the dialog, since the full text also holds
        // other lines and button labels.
        EXPECT_NE(text.find(expected), std::string::npos) << text;
    }

    // the waiting prompt closes itself when the display is connected
    {
        std::string text;
        DialogAnswerer answer("display-connected", [&](wxDialog* d) {
            text = shelltest::dialogText(d);
            // No EndModal here: the signal alone has to close the prompt, otherwise the call below
            // would not return.
            connected.emit();
        });
        EXPECT_EQ(delegate->awaitDisplayConnection(task, connected), UserTaskGoOn);
        EXPECT_EQ(answer.count(), 1);
        EXPECT_NE(text.find("Waiting for Display Connection..."), std::string::npos) << text;
        // once closed, a later connection reaches no prompt
        connected.emit();
    }

    // "Don't show this message again" stops the log question
    {
        DialogAnswerer answer("log-erase-dont-ask", [](wxDialog* d) {
            auto* box = dynamic_cast<vork::gui::wx::TaskDialog*>(d)->verificationBox();
            // The box is ticked and the question accepted; the choice is stored in the settings,
            // which affects the calls that follow.
            box->SetValue(true);
            d->EndModal(wxID_OK);
        });
        EXPECT_EQ(delegate->confirmLogErase(task), UserTaskGoOn);
        EXPECT_EQ(answer.count(), 1);
    }
    // This answerer would cancel. The result to go on therefore cannot come from a prompt, and the
    // count of 0 confirms that none was shown.
    DialogAnswerer none("log-erase-silent", [](wxDialog* d) { d->EndModal(wxID_CANCEL); });
    EXPECT_EQ(delegate->confirmLogErase(task), UserTaskGoOn);
    EXPECT_EQ(none.count(), 0);
    // The setting outlives this test, so the question is switched on again for others.
    UserSettings::instance().setValue("ShowLogEraseMessages", true);
}

// The unit changes at exact powers of 1024 and is chosen before rounding: 1048575 bytes are one
// short of a MiB, so they stay in KiB and round to 1024.00. Plain bytes have no decimals.
TEST(ByteSizes, TheUnitFollowsTheCount)
{
    const struct
    {
        std::uint64_t bytes;
        const char* text;
    } cases[] = { { 0, "0 B" }, { 1023, "1023 B" }, { 1024, "1.00 KiB" }, { 2560, "2.50 KiB" },
        { 1048575, "1024.00 KiB" }, { 1048576, "1.00 MiB" }, { 1073741824, "1.00 GiB" },
        { 1099511627776ULL, "1.00 TiB" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(formatByteSize(c.bytes), vork::String(c.text));
    }
}

// Downloaded setups

class Downloads : public Dialogs
{
protected:
    /// A saved setup whose first page holds the file name (or none), as the display sends it back.
    Bytes setupFile(const vork::String* storedName, bool withNotes)
    {
        // The file is made by the document model, then opened through a store session, because the
        // test has to change single values that the display would send back.
        auto setup = SetupModel::createNew(8);
        const vork::String path = vork::fromNativePath(folder / "made.qorvx7");
        EXPECT_TRUE(setup->saveCopyTo(path));
        Calbrin5::LegacySession session;
        // The converted path is kept in a variable, since the parameters receive a pointer to its
        // characters.
        const std::u16string wide = clbrn::toStoreUtf16(path);
        EXPECT_TRUE(session.open(Calbrin5::pathParams(wide.c_str())).ok());
        StoreItem* root = session.root();
        StoreItem* display = CBX_getItem(root, EQUIP_VX24, 0);
        // The first page is the one with number 0, and it is looked up by that number and not by
        // its position.
        const std::uint16_t first = 0;
        StoreItem* page = CBX_findShallow(display, TID_SCREEN_PAGES, VID_IDNUM, &first);
        EXPECT_TRUE(page);
        // A null pointer means that the value is missing altogether, which is not the same as an
        // empty name.
        if (storedName)
            CBX_setUtf16(page, VID_LOCAL_FILENAME, clbrn::toStoreUtf16(*storedName).c_str());
        else
            CBX_deleteValue(page, VID_LOCAL_FILENAME);
        // Deletes the first notes item until none is left; the items move up, so index 0 is right
        // each time. With withNotes set the loop ends before it counts.
        while (!withNotes && CBX_getItemCount(root, TID_NOTES) > 0)
            CBX_deleteItem(CBX_getItem(root, TID_NOTES, 0));
        // Saved under a second name, so the file that the session was opened from is not the one
        // being written.
        const vork::String out = vork::fromNativePath(folder / "sent.qorvx7");
        const std::u16string outWide = clbrn::toStoreUtf16(out);
        EXPECT_TRUE(session.save(Calbrin5::pathParams(outWide.c_str())).ok());
        return readBytes(out);
    }
    /// Runs the download; the file dialog is answered by the function (which ends it).
    Display::DownloadSetupDialog* download(const Bytes& kept, std::function<void(BrowseSetupDialog*)> answer)
    {
        current = plug(kVx7L);
        {
            // The lock is released at the end of this block, because the download started below
            // needs the display's data.
            auto hold = current->lock();
            current->originalSetup = storedForm(kept);
        }
        auto* dialog = open<Display::DownloadSetupDialog>("actions/downloadFromDisplay");
        EXPECT_TRUE(dialog);
        if (!dialog)
            return nullptr;
        DialogAnswerer answerer("save-downloaded-setup", [&](wxDialog* d) {
            auto* browser = dynamic_cast<BrowseSetupDialog*>(d);
            // A failed ASSERT leaves only the callback, not the test.
            ASSERT_TRUE(browser);
            // Taken before the answer runs, since the answer may move the browser to another path.
            proposed = browser->selectedPath();
            answer(browser);
        });
        // A saved download closes its dialog, which can be deleted while the loop below pumps; a
        // raw pointer would then dangle.
        vork::GuardedPtr<Display::DownloadSetupDialog> alive(dialog);
        dialog->startTask();
        // Two ends are possible: the dialog has gone after saving, or it still stands and shows
        // its icon.
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return !alive.get() || !alive->endIcon().empty(); }, 60000));
        // Null tells the caller that the dialog closed itself.
        return alive.get();
    }
    // Reads one text value back from a saved file, either from the page with number 0 or from the
    // first item of that type under the root. Failures come back as texts in brackets, so a failed
    // comparison shows what went wrong.
    vork::String storedValue(const vork::String& path, std::uint16_t tid, std::uint16_t vid, bool onPage)
    {
        Calbrin5::LegacySession session;
        const std::u16string wide = clbrn::toStoreUtf16(path);
        if (!session.open(Calbrin5::pathParams(wide.c_str())).ok())
            return "(unreadable)";
        StoreItem* root = session.root();
        StoreItem* item = nullptr;
        if (onPage) {
            const std::uint16_t first = 0;
            item = CBX_findShallow(CBX_getItem(root, EQUIP_VX24, 0), tid, VID_IDNUM, &first);
        } else if (CBX_getItemCount(root, tid) > 0) {
            // The count was checked first, so an item with index 0 exists here.
            item = CBX_getItem(root, tid, 0);
        }
        if (!item)
            return "(none)";
        // Filled with zeros, so a read that writes nothing gives an empty text.
        char16_t buffer[1024] = {};
        CBX_getUtf16(item, vid, buffer, 1024);
        return clbrn::fromStoreUtf16(buffer);
    }
    // The path that the browser showed when it opened, before the test answered it.
    vork::String proposed;
    // The display of the latest download, kept so that the test can unplug it.
    std::shared_ptr<SimDisplay> current;
};

TEST_F(Downloads, WhereADownloadedSetupIsProposed)
{
    const vork::String lastFolder = UserSettings::instance().lastSetupFolder();
    const vork::String existing = vork::fromNativePath(folder / "kept.qorvx7");
    // The folder "gone" is never created, so the stored path points to a place that does not
    // exist.
    const vork::String gone = vork::fromNativePath(folder / "gone" / "old.qorvx7");
    struct Case
    {
        const char* name;
        const vork::String* stored;
        vork::String expected;
    };
    // The stored folder is used if it exists; otherwise the last setup folder takes its place and
    // the file name is kept, so gone/old.qorvx7 becomes old.qorvx7 there. Without a stored name,
    // setup.qorvx7 is proposed. The existing folder is the scratch folder; the named file need not
    // exist.
    const Case cases[] = {
        { "no stored name", nullptr, vork::joinPath(lastFolder, "setup.qorvx7") },
        { "a folder that is gone", &gone, vork::joinPath(lastFolder, "old.qorvx7") },
        { "an existing folder", &existing, existing },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Display::DownloadSetupDialog* dialog
            = download(setupFile(c.stored, true), [](BrowseSetupDialog* b) { b->EndModal(wxID_CANCEL); });
        ASSERT_TRUE(dialog);
        EXPECT_EQ(proposed, c.expected);
        // cancelled: the dialog stays with its tick and nothing was saved
        EXPECT_EQ(dialog->endIcon(), vork::String("tick.png")) << logText(dialog);
        // The download itself succeeded, so cancelling the save leaves a tick and an empty saved
        // path.
        EXPECT_TRUE(dialog->savedPath().empty());
        EXPECT_FALSE(vork::pathExists(c.expected) && c.stored != &existing);
        dialog->Close();
        ASSERT_TRUE(closed("actions/downloadFromDisplay"));
        // Each round plugs in a new display, so the old one has to leave first.
        bus->unplug(current);
        // The next case's display is found only once this one has left the list.
        Display::DeviceModel& model = commands->controller().deviceModel();
        ASSERT_TRUE(qor::testing::pumpUntil([&] {
            for (int i = 0; i < model.size(); ++i)
                if (model.at(i)->isDevice())
                    return false;
            return !model.isRefreshing();
        }, 30000));
    }
}

// Follows a download to its end: saved under a chosen name with notes, then opened in the main
// window while the dialog closes.
TEST_F(Downloads, ASavedDownloadOpensInTheMainWindow)
{
    const vork::String target = vork::fromNativePath(folder / "downloaded.qorvx7");
    // The file is sent without a stored name and without notes, so both values found in the saved
    // file below must have been written by saving it.
    Display::DownloadSetupDialog* dialog = download(setupFile(nullptr, false), [&](BrowseSetupDialog* b) {
        b->navigateTo(target);
        b->setNotes("From the car");
        b->EndModal(wxID_OK);
    });
    EXPECT_FALSE(dialog); // closed after saving
    ASSERT_TRUE(closed("actions/downloadFromDisplay"));
    ASSERT_TRUE(vork::pathExists(target));
    // Saving records the new path on the first page, as the place to propose when this setup is
    // downloaded later.
    EXPECT_EQ(storedValue(target, TID_SCREEN_PAGES, VID_LOCAL_FILENAME, true), target);
    EXPECT_EQ(storedValue(target, TID_NOTES, VID_LONG_VARSTR, false), vork::String("From the car"));
    ASSERT_TRUE(frame->setup());
    EXPECT_EQ(frame->setup()->path(), target);
    // The folder of the saved file becomes the last setup folder.
    EXPECT_EQ(UserSettings::instance().lastSetupFolder(), vork::fromNativePath(folder));
}

TEST_F(Downloads, ADamagedDownloadIsReported)
{
    // The content is no setup, but the helper still puts the correct length in front, so the
    // transfer can finish and the failure comes from reading the file.
    Bytes damaged(5000, 0x33);
    // The callback would cancel a file dialog if one came up, so the test cannot hang on it.
    Display::DownloadSetupDialog* dialog = download(damaged, [](BrowseSetupDialog* b) { b->EndModal(wxID_CANCEL); });
    // Nothing was saved, so the dialog stays open with the error and its log can be read.
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->endIcon(), vork::String("error.png"));
    EXPECT_NE(logText(dialog).find("Failed to read downloaded file - it may be corrupted"), std::string::npos);
    shot(dialog, "download-setup-dialog-progress");
}

} // namespace
