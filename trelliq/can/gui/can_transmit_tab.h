// CanTransmitTab: the "CAN Transmit" page. It edits the messages the display sends on the port of
// its port panel, the values packed into the selected message and shows that message's bit layout;
// it also clears a port and adds the GPSi preset. Setup changes only set flags; the next update-UI
// pass applies them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "trelliq/can/can_transmit.h"
#include "trelliq/dock/app_panel.h"
#include "trelliq/setup/setup_node.h"

struct CanLayoutFrame;
class CanMessageView;
class CanPortPanel;
class CanTransmitModel;
class CanTransmitSignalsModel;
class ChannelFilterModel;
class SettingsChangedEvent;
class wxUpdateUIEvent;

namespace vork {
class SettingsProperty;
}

namespace vork::gui::wx {
class AbstractModelGrid;
class Button;
class CheckBox;
class GenericModelEditor;
class Splitter;
} // namespace vork::gui::wx

class CanTransmitTab : public AppPanel, public SetupNodeListener
{
public:
    explicit CanTransmitTab(wxWindow* parent);
    ~CanTransmitTab() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    bool showItem(const void*) override { return false; }
    void onNodeEvent(const SetupNodeEvent& event) override;

    void refresh();
    void reloadMessages();
    void reloadSignals();
    void rebuildLayoutFrame();
    void applyHexPreference();

    void addMessage();
    void deleteMessages();
    void addSignal();
    void deleteSignals();
    void clearPort();
    void addGpsiPreset();

    /// Replaces the channel selection of addSignal (tests); empty restores the dialog. An empty
    /// answer adds nothing.
    static void setChannelChooser(std::function<vork::GuardedPtr<Channel>(ChannelFilterModel*)> chooser);
    /// Overrides the display's GPSi capability (tests); none reads the display description.
    static void setGpsiCapability(std::optional<bool> capable);

    CanPortPanel* portPanel() const { return portPanel_; }
    CanTransmitModel& messageModel() const { return *messages_; }
    CanTransmitSignalsModel& signalModel() const { return *signals_; }
    vork::gui::wx::AbstractModelGrid* messageGrid() const;
    vork::gui::wx::AbstractModelGrid* signalGrid() const;
    vork::gui::wx::Button* gpsiButton() const { return gpsiButton_; }
    vork::gui::wx::CheckBox* hexBox() const { return hexBox_; }
    CanMessageView* messageView() const { return view_; }
    const CanLayoutFrame* layoutFrame() const { return frame_.get(); }
    CanTransmitMsg selectedMessage() const;
    /// The model row of a grid row, -1 outside (either grid).
    static int modelRowOf(vork::gui::wx::AbstractModelGrid* grid, int gridRow);
    static int gridRowOf(vork::gui::wx::AbstractModelGrid* grid, int modelRow);
    static void makeCurrent(vork::gui::wx::AbstractModelGrid* grid, int modelRow, int column);

private:
    bool gpsiCapable() const;
    void onSignalCurrentChanged();
    void onSettingsChanged(SettingsChangedEvent& event);
    void onUpdateUi(wxUpdateUIEvent& event);

    std::shared_ptr<Setup> setup_;
    CanPortPanel* portPanel_ = nullptr;
    std::unique_ptr<vork::gui::wx::GenericModelEditor> messageEditor_;
    std::unique_ptr<vork::gui::wx::GenericModelEditor> signalEditor_;
    vork::RefCountedGuardedPtr<CanTransmitModel> messages_;
    vork::RefCountedGuardedPtr<CanTransmitSignalsModel> signals_;
    vork::gui::wx::CheckBox* hexBox_ = nullptr;
    vork::gui::wx::Button* clearButton_ = nullptr;
    vork::gui::wx::Button* gpsiButton_ = nullptr;
    CanMessageView* view_ = nullptr;
    vork::gui::wx::Splitter* outerSplitter_ = nullptr;
    vork::gui::wx::Splitter* messageSplitter_ = nullptr;
    vork::gui::wx::Splitter* signalsSplitter_ = nullptr;
    std::unique_ptr<CanLayoutFrame> frame_;
    std::vector<std::shared_ptr<vork::SettingsProperty>> properties_;
    const void* shownMessage_ = nullptr;
    bool dirty_ = false;
    bool reloadMessages_ = false;
    bool modelWasCommitting_ = false;
    bool gridWasEditing_ = false;
};
