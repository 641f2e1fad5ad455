// CanPortPanel: the strip at the top of each CAN page that picks the display CAN port the page
// works on and edits the port's bit rate and termination resistor. It holds the page's current
// port item and follows changes made elsewhere through the setup's node events.
#pragma once

#include <cstdint>
#include <memory>

#include "trelliq/setup/setup_node.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

class Setup;
class wxUpdateUIEvent;

namespace vork::gui::wx {
class CheckBox;
class ComboBox;
} // namespace vork::gui::wx

class CanPortPanel : public vork::gui::wx::Panel, public SetupNodeListener
{
public:
    explicit CanPortPanel(wxWindow* parent);
    ~CanPortPanel() override;

    /// Lists the setup's ports ("Port 1", ...), selects the first and loads it; none empties the list.
    void setSetup(std::shared_ptr<Setup> setup);

    const SetupItemPtr& currentPort() const { return port_; }
    vork::String portName() const;
    /// -1 without a selection.
    int portIndex() const;
    int portCount() const;
    void selectPort(int index);
    bool isObdiiPort() const;
    /// Refreshes the controls when a node event asked for it.
    void refreshIfPending();

    /// What the controls do for a user's choice.
    void onBitRateSelected(int entry);
    void onTerminationToggled(bool on);

    vork::gui::wx::ComboBox* portSelector() const { return portSelector_; }
    vork::gui::wx::ComboBox* bitRateSelector() const { return bitRateSelector_; }
    vork::gui::wx::CheckBox* terminationBox() const { return termination_; }
    wxWindow* portLabel() const { return portLabel_; }
    bool refreshPending() const { return refreshPending_; }

    /// After the newly selected port was loaded, with its index.
    vork::Signal<int> portChanged;

    void onNodeEvent(const SetupNodeEvent& event) override;

private:
    void onPortSelected(int index);
    void loadPort();
    void refreshControls();
    void listenTo(Setup* setup, bool listen);
    void onUpdateUi(wxUpdateUIEvent& event);

    SetupItemPtr port_;
    std::uint8_t lastBitRate_ = 0;
    bool lastTermination_ = false;
    wxWindow* portLabel_ = nullptr;
    vork::gui::wx::ComboBox* portSelector_ = nullptr;
    vork::gui::wx::ComboBox* bitRateSelector_ = nullptr;
    vork::gui::wx::CheckBox* termination_ = nullptr;
    bool refreshPending_ = false;
    bool updating_ = false;
    std::shared_ptr<Setup> setup_;
};
