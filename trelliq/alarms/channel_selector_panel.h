// ChannelSelectorPanel: two grids, Available and Selected, with buttons that move the chosen rows
// from one to the other. Shows the models of a ChannelSelectorInterface sorted by their first
// column and hands every move to it; it keeps no channels itself.
#pragma once

#include <functional>
#include <memory>

#include "vork/model/sort_proxy.h"
#include "vork/widgets/panel.h"

class ChannelSelectorInterface;
namespace vork::gui::wx {
class Button;
class GridKbdFindController;
class Label;
class ModelGridAuto;
} // namespace vork::gui::wx

class ChannelSelectorPanel : public vork::gui::wx::Panel
{
public:
    /// Throws the help-id exception when an id is not registered.
    explicit ChannelSelectorPanel(wxWindow* parent);
    ~ChannelSelectorPanel() override;

    /// Not owned: it must outlive the panel or be replaced first.
    void setInterface(ChannelSelectorInterface* selector);
    /// The available grid's selection, as rows of the interface's model; nothing without interface.
    void moveToSelected();
    void moveToAvailable();
    /// Return in either list (no key held) runs the action, told which list had the keyboard (true:
    /// Available); none: the lists handle it.
    void setReturnAction(std::function<void(bool available)> action);

    vork::gui::wx::ModelGridAuto* availableGrid() const { return availableGrid_; }
    vork::gui::wx::ModelGridAuto* selectedGrid() const { return selectedGrid_; }
    vork::gui::wx::Button* moveToSelectedButton() const { return toSelected_; }
    vork::gui::wx::Button* moveToAvailableButton() const { return toAvailable_; }
    vork::ModelProxySort& availableSort() { return *availableSort_; }
    vork::ModelProxySort& selectedSort() { return *selectedSort_; }

private:
    ChannelSelectorInterface* selector_ = nullptr;
    vork::RefCountedGuardedPtr<vork::ModelProxySort> availableSort_ { new vork::ModelProxySort };
    vork::RefCountedGuardedPtr<vork::ModelProxySort> selectedSort_ { new vork::ModelProxySort };
    vork::gui::wx::Label* availableLabel_ = nullptr;
    vork::gui::wx::Label* selectedLabel_ = nullptr;
    vork::gui::wx::ModelGridAuto* availableGrid_ = nullptr;
    vork::gui::wx::ModelGridAuto* selectedGrid_ = nullptr;
    vork::gui::wx::Button* toSelected_ = nullptr;
    vork::gui::wx::Button* toAvailable_ = nullptr;
    /// A name typed in either list chooses the row that starts with it.
    std::unique_ptr<vork::gui::wx::GridKbdFindController> findAvailable_;
    std::unique_ptr<vork::gui::wx::GridKbdFindController> findSelected_;
};
