// The Simulator page.
#include "trelliq/app/configure/simulator_tab.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string>

#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/app/configure/can_port_ids.h"
#include "trelliq/app/configure/page_remeasure.h"
#include "trelliq/screens/gui/zoom_controls.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "trelliq/simulator/gui/plugin_selector.h"
#include "trelliq/simulator/gui/sim_channels_panel.h"
#include "trelliq/simulator/gui/simulator_screen.h"
#include "trelliq/simulator/simulator.h"
#include "vork/base/format.h"
#include "vork/files/file_ops.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/dialog.h"
#include "vork/gui/menu.h"
#include "vork/gui/splitter.h"
#include "vork/gui/window_help.h"
#include "vork/port/can_port.h"
#include "vork/thread/app.h"
#include "vork/widgets/bitmap_button.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"

namespace {

using vork::gui::wx::App;

// Runs the open setup in a simulator and shows its screen beside the channel list and controls.
// Starting saves a copy of the setup, exports it to an image file and starts the host with the
// chosen plugin; the idle handler then polls the simulator. The screen and the channel panel hold
// a plain pointer to the simulator, so they are detached before it is destroyed. A run belongs to
// one state of one setup: another setup, or a change to this one, stops it. Temporary files made
// on the way are listed in the tab and deleted when the run ends or the start fails.
constexpr const char* kSimSplitterKey = "SimulatorTab/splitter";
constexpr const char* kSimShowPredefinedKey = "SimulatorTab/showPredefined";
constexpr const char* kSimShowUsedOnlyKey = "SimulatorTab/showUsedOnly";

/// The leading unsigned decimal number of the text; none when it has none or it does not fit in
/// 16 bits.
std::optional<std::uint16_t> startupDelayOf(const vork::String& text)
{
    // Leading blanks are skipped and reading stops at the first character that is no digit: "
    // 250ms" gives 250, while "-5" and "ms" give none.
    const std::string narrow = vork::toUtf8(text);
    std::size_t at = 0;
    while (at < narrow.size() && (narrow[at] == ' ' || narrow[at] == '\t'))
        ++at;
    if (at >= narrow.size() || narrow[at] < '0' || narrow[at] > '9')
        return std::nullopt;
    std::uint32_t value = 0;
    for (; at < narrow.size() && narrow[at] >= '0' && narrow[at] <= '9'; ++at) {
        value = value * 10 + static_cast<std::uint32_t>(narrow[at] - '0');
        // Testing after each digit keeps the 32-bit sum from overflowing: it is at most 65535
        // before the next digit is added. 65535 passes; 65536 fails on its last digit.
        if (value > std::numeric_limits<std::uint16_t>::max())
            return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

} // namespace

// Returns a reference to one function shared by all tabs, so assigning to it replaces the export
// step for every later start.
SimulatorTab::Exporter& SimulatorTab::exporter()
{
    static Exporter exporter = [](const Display::ExportSetupParams& params) { return Display::exportSetupImage(params); };
    return exporter;
}

// The key test can be replaced through the returned reference, as with exporter();
// fillContextMenu() runs whatever is stored at that moment.
std::function<bool()>& SimulatorTab::homeKeyDown()
{
    static std::function<bool()> test = [] { return wxGetKeyState(WXK_HOME); };
    return test;
}

// The constructor reads this when it builds the plugin selector, so a caller sets it before
// creating the tab.
vork::String& SimulatorTab::programFolder()
{
    static vork::String folder;
    return folder;
}

SimulatorTab::SimulatorTab(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "AppPanel")
{
    using namespace vork::gui::wx;
    const int gap = static_cast<int>(dpiScale(this, 5u));
    splitter_ = new Splitter(this);
    splitter_->setContentsLeast(true);
    auto* controls = new Panel(splitter_, wxTAB_TRAVERSAL);
    screen_ = new SimulatorScreenScrolled(splitter_, &UserSettings::instance());

    channels_ = new SimChannelsPanel(controls);
    showPredefined_ = new CheckBox(controls, vork::translate("Show Predefined Channels"));
    showUsedOnly_ = new CheckBox(controls, vork::translate("Show Used Channels Only"));
    // Set before restoreSettings(), which passes the box's current value as the default: without a
    // stored setting this box stays ticked.
    showUsedOnly_->SetValue(true);
    connect_ = new CheckBox(controls, vork::translate("Connect to Roderar"));
    beacon_ = new MomentaryBitmapButton(controls, App::findThemedIcon(L"beacon.48x48.png"));
    beacon_->setHoverIcon(App::findThemedIcon(L"beacon-hover.48x48.png"));
    beacon_->setPressedIcon(App::findThemedIcon(L"beacon-press.48x48.png"));
    start_ = new BitmapButton(controls, App::findThemedIcon(L"play.48x48.png"));
    start_->setHoverIcon(App::findThemedIcon(L"play-hover.48x48.png"));
    stop_ = new BitmapButton(controls, App::findThemedIcon(L"stop.48x48.png"));
    stop_->setHoverIcon(App::findThemedIcon(L"stop-hover.48x48.png"));
    for (BitmapButton* button : { start_, stop_ })
        button->SetCursor(wxCursor(wxCURSOR_HAND));
    firmware_ = new SimPluginSelector(controls, programFolder());
    zoom_ = new ZoomControls(controls);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(channels_, 1, wxEXPAND | wxALL, gap);
    auto* boxes = new wxBoxSizer(wxVERTICAL);
    for (CheckBox* box : { showPredefined_, showUsedOnly_, connect_ })
        boxes->Add(box, 0, wxBOTTOM, gap);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(beacon_, 0);
    buttons->AddStretchSpacer(1);
    buttons->Add(start_, 0, wxRIGHT, gap);
    buttons->Add(stop_, 0);
    boxes->Add(buttons, 0, wxEXPAND);
    column->Add(boxes, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    // The two controls have different classes, and the braced list needs one common type, hence
    // the casts. The equal stretch on both sides centres each in its row.
    for (wxWindow* centred : { static_cast<wxWindow*>(firmware_), static_cast<wxWindow*>(zoom_) }) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddStretchSpacer(1);
        row->Add(centred, 0);
        row->AddStretchSpacer(1);
        column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    }
    controls->SetSizer(column);

    splitter_->split(controls, screen_, 1);
    // 200 pixels, or wider where the check boxes' texts need it
    splitter_->setSizes(std::max(static_cast<int>(dpiScale(this, 200u)), controls->GetBestSize().x), -1);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(splitter_, 1, wxEXPAND);
    SetSizer(box);

    Bind(wxEVT_IDLE, &SimulatorTab::onIdle, this);
    // the drop-down list's width settles once the toolkit has drawn it
    measureAgainOnceDrawn(controls, this);
    // When the application sends idle events only to windows that ask for them, this style is what
    // brings them to onIdle(), and with them the polling of the simulator.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);

    setWindowHelp("SimulatorTab/channels", channels_);
    setWindowHelp("SimulatorTab/showPredefinedChannels", showPredefined_);
    setWindowHelp("SimulatorTab/showUsedOnly", showUsedOnly_);
    setWindowHelp("SimulatorTab/connectToQz", connect_);
    setWindowHelp("SimulatorTab/beaconPin", beacon_);
    setWindowHelp("SimulatorTab/start", start_);
    setWindowHelp("SimulatorTab/stop", stop_);
    setWindowHelp("SimulatorTab/firmwareSelector", firmware_);
    setWindowHelp("SimulatorTab/screen", screen_);
    updateButtons();

    // The connection is made once for the life of the tab while simulators come and go, so the
    // handler looks up the current one; a press without a simulator is dropped.
    screen_->screen()->buttonEvent.connect(this, [this](unsigned index, bool pressed) {
        if (simulator_)
            simulator_->pressButton(index, pressed ? 1 : 0);
    });
    start_->clicked.connect(this, [this] { startSimulator(); });
    // stopSimulator() disconnects the stopped handler before it stops the run, so the buttons have
    // to be updated here.
    stop_->clicked.connect(this, [this] {
        stopSimulator();
        updateButtons();
    });
    beacon_->pressedChanged.connect(this, [this](bool pressed) { onBeacon(pressed); });
    showPredefined_->toggled.connect(this, [this](bool on) { channels_->setShowPredefined(on); });
    showUsedOnly_->toggled.connect(this, [this](bool on) { channels_->setUsedOnly(on); });
    connect_->toggled.connect(this, [this](bool) { onConnect(); });
    zoom_->setTarget(screen_);
    screen_->fitChanged.connect(this, [this] { zoom_->update(); });
    screen_->transformChanged.connect(this, [this] { zoom_->update(); });
    zoom_->update();

    // The restored values are handed to the channel panel explicitly, so the panel is right
    // whether or not setting a box from code raises its toggled signal.
    restoreSettings();
    channels_->setShowPredefined(showPredefined_->GetValue());
    channels_->setUsedOnly(showUsedOnly_->GetValue());
}

SimulatorTab::~SimulatorTab()
{
    // Saved first, while the splitter and the boxes still exist; the child windows are destroyed
    // later, by the base class.
    saveSettings();
    stopSimulator();
    simulator_.reset();
    listen(false);
    zoom_->setTarget(nullptr);
}

void SimulatorTab::restoreSettings()
{
    UserSettings& settings = UserSettings::instance();
    splitter_->restoreState(settings.getValue(kSimSplitterKey).toString());
    showPredefined_->SetValue(settings.getValue(kSimShowPredefinedKey, showPredefined_->GetValue()).toBool());
    showUsedOnly_->SetValue(settings.getValue(kSimShowUsedOnlyKey, showUsedOnly_->GetValue()).toBool());
}

void SimulatorTab::saveSettings()
{
    UserSettings& settings = UserSettings::instance();
    settings.setValue(kSimSplitterKey, splitter_->saveState());
    settings.setValue(kSimShowPredefinedKey, showPredefined_->GetValue());
    settings.setValue(kSimShowUsedOnlyKey, showUsedOnly_->GetValue());
}

// The channel panel catches up on refreshes it put off when the page is shown, after the base
// class has changed the visibility.
bool SimulatorTab::Show(bool show)
{
    const bool changed = AppPanel::Show(show);
    if (show)
        channels_->refreshIfDirty();
    return changed;
}

// Drops the current registration before making a new one, so the tab is registered with one setup
// at most. listened_ records the setup that was registered with, so the removal reaches that one.
// Calling with false, or without a setup, leaves the tab unregistered.
void SimulatorTab::listen(bool on)
{
    if (listened_)
        listened_->removeSetupListener(this);
    listened_.reset();
    if (on && setup()) {
        listened_ = setup();
        listened_->addSetupListener(this);
    }
}

void SimulatorTab::setSetup(std::shared_ptr<Setup> setup)
{
    // The listener leaves the old setup before the base class takes the new one, and is registered
    // again after it, because listen() reads setup().
    listen(false);
    // Whatever ran belongs to the setup that goes.
    stopSimulator();
    AppPanel::setSetup(setup);
    channels_->setSetup(setup);
    listen(true);
    updateButtons();
}

// The simulator runs on an image exported when it was started, so after a real change the image no
// longer matches the setup. The run is stopped, not restarted; an update that changed nothing
// leaves it going.
void SimulatorTab::endUpdate(bool changed)
{
    if (!changed)
        return;
    stopSimulator();
    updateButtons();
}

// A simulator object can outlast its run, since the stopped handler keeps it. Whether it runs is
// therefore asked of the object, not told from the pointer being set.
bool SimulatorTab::running() const
{
    return simulator_ && (simulator_->started() || simulator_->running());
}

void SimulatorTab::updateButtons()
{
    const bool on = running();
    start_->Enable(!on);
    stop_->Enable(on);
}

// The order is: end the old run, make the simulator, attach the views, export the image, connect
// the stopped signal, start the host. Any exception on the way ends in the same cleanup: temporary
// files deleted, buttons set from running(), and the message shown.
void SimulatorTab::startSimulator()
{
    const std::optional<SimPluginInfo> plugin = firmware_->selectedPlugin();
    if (!plugin) {
        showErrorMessage(vork::String("No simulator firmware found"), this);
        return;
    }
    const vork::String host = firmware_->locator().hostPath();
    start_->Enable(false);
    // Repaints the disabled button at once, since the saving and exporting below hold up the event
    // loop that would otherwise paint it.
    start_->Update();
    try {
        stopSimulator();
        simulator_ = std::make_unique<Simulator>(setup());
        const wxColour back = screen_->GetBackgroundColour();
        // Packs the colour as 0xRRGGBB: red 16, green 32 and blue 48 become 0x102030.
        simulator_->setBackgroundColour(static_cast<std::uint32_t>(back.Red()) << 16
            | static_cast<std::uint32_t>(back.Green()) << 8 | back.Blue());
        screen_->screen()->setSimulator(simulator_.get());
        channels_->setSimulator(simulator_.get());
        exportSetupForSimulator();
        // the host has read the image when it ends
        simulator_->stopped.connect(this, [this] {
            removeTemporaryFiles();
            updateButtons();
        });
        simulator_->start(host, plugin->path);
        updateButtons();
    } catch (const vork::Exception& e) {
        removeTemporaryFiles();
        updateButtons();
        showErrorMessage(e.message(), this);
    } catch (const std::exception& e) {
        removeTemporaryFiles();
        updateButtons();
        showErrorMessage(vork::String::fromUtf8(e.what(), std::strlen(e.what())), this);
    }
}

// Writes the setup as it is now, unsaved edits included, to a temporary copy, has the exporter
// turn that into an image and gives the image's path to the simulator. Each failure is thrown, for
// startSimulator() to clean up and report.
void SimulatorTab::exportSetupForSimulator()
{
    if (!setup() || !simulator_)
        throw vork::Exception(vork::translate("No setup to simulate"));
    vork::gui::wx::App* app = vork::gui::wx::theApp;
    const auto tempName = [this, app]() -> vork::String {
        vork::String name = app ? app->makeTempFileName(vork::String()) : vork::String();
        if (name.empty())
            throw vork::Exception(vork::translate("Failed to generate temporary file name"));
        // The name is recorded before anything is written to it, so a later failure still finds
        // the file in the list. The exporter gets the same function, so the names it asks for are
        // recorded too.
        temporaryFiles_.push_back(name);
        return name;
    };
    const vork::String saved = tempName();
    if (!setup()->saveCopyTo(saved))
        throw vork::Exception(vork::translate("Failed to save the setup for the simulator"));
    Display::ExportSetupParams params;
    params.setupPath = saved;
    params.tempFileName = tempName;
    const auto [error, info] = exporter()(params);
    // the image holds all the run needs of the copy
    vork::deleteFile(saved);
    // A failed export would start the host without an image: stop here with the export's text.
    if (!error.ok() || info.imageFile.empty())
        throw vork::Exception(error.ok() ? vork::translate("The setup could not be exported for the simulator") : error.text());
    simulator_->setSetupImagePath(info.imageFile);
}

// Does nothing without a simulator, so callers need not check first.
void SimulatorTab::stopSimulator()
{
    if (!simulator_)
        return;
    // The views let go of the simulator before it is stopped and destroyed, so neither keeps a
    // dangling pointer.
    screen_->screen()->setSimulator(nullptr);
    channels_->setSimulator(nullptr);
    // Disconnected before stop(), so that stopping does not call the handler in the middle of this
    // teardown; the handler's file cleanup is done below instead.
    simulator_->stopped.disconnect(this);
    simulator_->stop();
    simulator_.reset();
    // Comes after the simulator is gone, when its run no longer needs the image.
    removeTemporaryFiles();
}

void SimulatorTab::removeTemporaryFiles()
{
    for (const vork::String& file : temporaryFiles_)
        vork::deleteFile(file);
    temporaryFiles_.clear();
}

void SimulatorTab::onIdle(wxIdleEvent& event)
{
    // Skipping lets other idle handlers see the event as well.
    event.Skip();
    if (simulator_)
        simulator_->poll(); // a service exception is logged and stops the run inside
}

void SimulatorTab::onBeacon(bool pressed)
{
    if (simulator_)
        simulator_->setBeacon(pressed ? 1 : 0);
}

void SimulatorTab::onConnect()
{
    if (!connect_->GetValue()) {
        channels_->stopTelemetry();
        return;
    }
    // If the telemetry cannot be started, the box is cleared again, so a tick means that the start
    // succeeded.
    if (!channels_->startTelemetry())
        connect_->SetValue(false);
}

void SimulatorTab::fillContextMenu(vork::gui::wx::MenuPopup& menu, int, wxContextMenuEvent*)
{
    // The first call fetches the stored key test and the second runs it. Unless the Home key is
    // down, the menu gets no entries from here.
    if (!homeKeyDown()())
        return;
    menu.append(vork::translate("Bind CAN1"), [this] { selectCanPort(0); });
    menu.append(vork::translate("Bind CAN2"), [this] { selectCanPort(1); });
    menu.append(vork::translate("Startup delay..."), [this] { configureStartupDelay(); });
}

void SimulatorTab::configureStartupDelay()
{
    const wxString answer = wxGetTextFromUser("Enter a value in milliseconds", "Configure startup delay", "4000", nullptr);
    // The dialog returns an empty text for Cancel as well as for an emptied field; both leave the
    // delay as it was.
    if (answer.empty())
        return;
    const std::optional<std::uint16_t> delay = startupDelayOf(vork::String(answer));
    if (!delay) {
        showErrorMessage(vork::String("Invalid value, expected an integer"), this);
        return;
    }
    // The delay is set on the class, not on the current simulator, so it can be entered before one
    // exists.
    Simulator::setStartupDelay(*delay);
}

std::uint64_t SimulatorTab::canBitRate(int bus)
{
    // Code 2 stands when there is no setup, no top item or no connection item for the bus, and it
    // is also the default for a connection without the value. The bus counts from 0, so CAN2 is
    // child 1.
    std::uint8_t code = 2;
    if (setup())
        if (SetupItemPtr top = setup()->setupItem())
            if (SetupItemPtr connection = top->childItem(TID_CONNECTION, bus))
                code = connection->getValueT<std::uint8_t>(VID_CONNECTION, 2);
    if (const std::optional<std::uint64_t> rate = canBitRateOfCode(code))
        return *rate;
    // A code without a known rate is reported, and the port is still opened, at 1000000 bits per
    // second.
    showErrorMessage(vork::String("CAN rate not supported, using 1Mbit/sec"), this);
    return 1000000;
}

void SimulatorTab::selectCanPort(int bus)
{
    using namespace vork::gui::wx;
    if (!simulator_) {
        showErrorMessage(vork::translate("Simulator is not running - start it first"), this);
        return;
    }
    // Declared outside the dialog's block, so the model outlives the grid that shows it.
    vork::RefCountedGuardedPtr<vork::CanPortIDModel> ports(new vork::CanPortIDModel);
    vork::CanPortID chosen;
    {
        Dialog dialog(this, vork::translate("Select CAN Port"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        const int gap = static_cast<int>(dpiScale(this, 5u));
        auto* grid = new ModelGridAuto(&dialog, wxBORDER_THEME | wxVSCROLL | wxHSCROLL);
        grid->setModel(ports.get());
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(grid, 1, wxEXPAND | wxALL, gap);
        box->Add(makeHorizontalPair(createOkButton(&dialog), createCancelButton(&dialog)), 0,
            wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
        dialog.SetSizer(box);
        dialog.SetSize(static_cast<int>(dpiScale(this, 320u)), static_cast<int>(dpiScale(this, 480u)));
        const int answer = dialog.ShowModal();
        const vork::ModelSelection& selection = grid->sourceSelection();
        // OK alone is not enough: without a valid selected row the choice counts as cancelled.
        const vork::ModelIndex first = selection.isEmpty() ? vork::ModelIndex() : selection.at(0);
        const bool picked = answer == wxID_OK && first.isValid() && ports->validRow(first.row());
        // The port is copied out and the selection evaluated before the grid loses its model, as
        // both depend on that model.
        if (picked)
            chosen = ports->at(first.row());
        grid->setModel(nullptr);
        if (!picked)
            return;
    }
    vork::RefCountedGuardedPtr<vork::CanPort> port = PortFactory::createCanPort(chosen);
    if (!port.get()) {
        showErrorMessage(vork::translate("Failed to create port"), this);
        return;
    }
    // A result of 0 means the port is open; anything else is reported and nothing is attached.
    if (port->open(canBitRate(bus)) != 0) {
        showErrorMessage(vork::translate("Failed to open port"), this);
        return;
    }
    // Tested again because the modal dialog ran its own event loop, in which other handlers of the
    // tab could have ended the simulator.
    if (simulator_)
        simulator_->attachCanPort(bus, port);
}
