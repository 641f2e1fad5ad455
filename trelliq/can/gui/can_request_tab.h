// CanRequestTab: the "CAN Request" page. It lists the request items of the port chosen in its port
// panel, adds, removes and clears them, and edits the port's transmit delay, which applies while the
// port has a start-up request. Setup changes only set flags; the next update-UI pass applies them.
#pragma once

#include <memory>
#include <vector>

#include "trelliq/dock/app_panel.h"
#include "trelliq/setup/setup_node.h"

class CanPortPanel;
class CanRequestItem;
class CanRequestModel;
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
class Label;
class Splitter;
class UIntEdit;
} // namespace vork::gui::wx

class CanRequestTab : public AppPanel, public SetupNodeListener
{
public:
    explicit CanRequestTab(wxWindow* parent);
    ~CanRequestTab() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    /// The page takes no part in showing items.
    bool showItem(const void*) override { return false; }
    void onNodeEvent(const SetupNodeEvent& event) override;

    void refresh();
    void reloadItems();
    void updateTransmitDelay();
    void onTransmitDelayEntered();
    void addItem();
    void deleteSelected();
    void clearPort();
    void applyHexPreference();

    CanPortPanel* portPanel() const { return portPanel_; }
    CanRequestModel& model() const { return *model_; }
    vork::gui::wx::AbstractModelGrid* grid() const;
    vork::gui::wx::GenericModelEditor& editor() const { return *editor_; }
    vork::gui::wx::UIntEdit* delayEdit() const { return delayEdit_; }
    vork::gui::wx::Label* delayLabel() const { return delayLabel_; }
    vork::gui::wx::CheckBox* hexBox() const { return hexBox_; }
    /// The model row of a grid row (through the sort proxy), -1 outside.
    int modelRowOf(int gridRow) const;
    int gridRowOf(int modelRow) const;

private:
    void onSettingsChanged(SettingsChangedEvent& event);
    void onUpdateUi(wxUpdateUIEvent& event);
    void deleteItems();
    void makeCurrent(int modelRow, int column);
    CanRequestItem currentItem() const;

    std::shared_ptr<Setup> setup_;
    vork::gui::wx::Splitter* splitter_ = nullptr;
    CanPortPanel* portPanel_ = nullptr;
    vork::gui::wx::CheckBox* hexBox_ = nullptr;
    std::unique_ptr<vork::gui::wx::GenericModelEditor> editor_;
    vork::gui::wx::Label* delayLabel_ = nullptr;
    vork::gui::wx::UIntEdit* delayEdit_ = nullptr;
    vork::gui::wx::Button* clearButton_ = nullptr;
    vork::RefCountedGuardedPtr<CanRequestModel> model_;
    std::vector<std::shared_ptr<vork::SettingsProperty>> properties_;
    bool refreshNeeded_ = false;
    bool rebuildNeeded_ = false;
    bool modelWasWriting_ = false;
    bool gridWasEditing_ = false;
};
