// SimulatorTab: the "Simulator" page of the configure tab: runs the open setup on the display
// simulator (the host program with the chosen firmware plug-in), shows its screen with zoom
// controls, the setup's channels with their simulated values and a momentary beacon button. A
// context menu offered only while Home is held binds PC CAN ports to the simulated display's two
// buses and sets the host's start-up delay. The simulator's pipe is serviced from idle events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "trelliq/devices/setup_export.h"
#include "trelliq/dock/app_panel.h"
#include "trelliq/setup/setup_node.h"

class SimChannelsPanel;
class SimPluginSelector;
class SimulatorScreenScrolled;
class Simulator;
class ZoomControls;
class wxIdleEvent;

namespace vork::gui::wx {
class BitmapButton;
class CheckBox;
class MomentaryBitmapButton;
class Splitter;
} // namespace vork::gui::wx

class SimulatorTab : public AppPanel, public SetupUpdateListener
{
public:
    /// Turns the saved setup into the simulator's setup image.
    using Exporter = std::function<std::pair<Display::Error, Display::ExportedSetupInfo>(const Display::ExportSetupParams&)>;
    static Exporter& exporter();
    /// Whether Home is held as the context menu opens (the toolkit's key state unless a test sets it).
    static std::function<bool()>& homeKeyDown();
    /// Where pages made afterwards look for the host and the plug-ins (empty: the program's folder).
    static vork::String& programFolder();

    explicit SimulatorTab(wxWindow* parent);
    ~SimulatorTab() override;

    bool Show(bool show = true) override;
    void setSetup(std::shared_ptr<Setup> setup) override;
    void fillContextMenu(vork::gui::wx::MenuPopup& menu, int second, wxContextMenuEvent* event) override;

    // --- SetupUpdateListener
    void beginUpdate() override { }
    /// An update that changed items stops the simulator.
    void endUpdate(bool changed) override;

    /// Starts the selected firmware on the open setup; errors are shown.
    void startSimulator();
    void stopSimulator();
    /// Saves the setup to a temporary file and exports its image for the simulator. Throws when
    /// either fails, so that the host never starts without an image.
    void exportSetupForSimulator();
    void updateButtons();
    /// Asks for the host's start-up delay in milliseconds (0 to 65535).
    void configureStartupDelay();
    /// Lets the user bind a PC CAN port to bus 0 or 1 of the running simulator.
    void selectCanPort(int bus);
    /// The bit rate of the setup's CAN connection of the bus; an unknown code is reported and gives
    /// 1 Mbit/s.
    std::uint64_t canBitRate(int bus);

    Simulator* simulator() const { return simulator_.get(); }
    bool running() const;
    SimChannelsPanel* channelsPanel() const { return channels_; }
    SimPluginSelector* firmwareSelector() const { return firmware_; }
    SimulatorScreenScrolled* screenView() const { return screen_; }
    vork::gui::wx::BitmapButton* startButton() const { return start_; }
    vork::gui::wx::BitmapButton* stopButton() const { return stop_; }
    vork::gui::wx::MomentaryBitmapButton* beaconButton() const { return beacon_; }
    vork::gui::wx::CheckBox* showPredefinedBox() const { return showPredefined_; }
    vork::gui::wx::CheckBox* showUsedOnlyBox() const { return showUsedOnly_; }
    vork::gui::wx::CheckBox* connectBox() const { return connect_; }
    vork::gui::wx::Splitter* splitter() const { return splitter_; }

private:
    void onIdle(wxIdleEvent& event);
    void onBeacon(bool pressed);
    void onConnect();
    void restoreSettings();
    void saveSettings();
    void listen(bool on);

    /// Deletes the files the last start made in the temporary folder.
    void removeTemporaryFiles();

    std::unique_ptr<Simulator> simulator_;
    /// The setup's copy and the image made of it for the run, in the temporary folder.
    std::vector<vork::String> temporaryFiles_;
    std::shared_ptr<Setup> listened_;
    vork::gui::wx::Splitter* splitter_ = nullptr;
    SimChannelsPanel* channels_ = nullptr;
    vork::gui::wx::CheckBox* showPredefined_ = nullptr;
    vork::gui::wx::CheckBox* showUsedOnly_ = nullptr;
    vork::gui::wx::CheckBox* connect_ = nullptr;
    vork::gui::wx::MomentaryBitmapButton* beacon_ = nullptr;
    vork::gui::wx::BitmapButton* start_ = nullptr;
    vork::gui::wx::BitmapButton* stop_ = nullptr;
    SimPluginSelector* firmware_ = nullptr;
    ZoomControls* zoom_ = nullptr;
    SimulatorScreenScrolled* screen_ = nullptr;
};
