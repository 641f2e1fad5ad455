// OnChangeTriggerEditor: the "On Change Triggers" property of the on-change screen page. A grid of
// the trigger channels, the initial delay and revert timeout in seconds, and an edit button that
// opens OnChangeTriggerEditorPopup, where the channels move between the two lists of the model.
#pragma once

#include <memory>

#include "vork/gui/dialog.h"
#include "vork/model/sort_proxy.h"
#include "vork/signals/guarded.h"
#include "vork/widgets/panel.h"

class ChannelSelectorPanel;
class GaugeProperty;
class OnChangeTriggerModel;
class Setup;
namespace vork::gui::wx {
class AbstractModelGrid;
class Button;
class DoubleEdit;
class GenericModelEditor;
class Label;
} // namespace vork::gui::wx

class OnChangeTriggerEditorPopup : public vork::gui::wx::Dialog
{
public:
    /// The model is not owned; the editor that owns it destroys the popup first.
    OnChangeTriggerEditorPopup(wxWindow* parent, OnChangeTriggerModel& model);
    ~OnChangeTriggerEditorPopup() override;

    /// Writes the chosen channels, then closes.
    void runGuarded(wxCommandEvent& event) override;
    /// Reads both lists back from the setup, then closes.
    void rejectGuarded(wxCommandEvent& event) override;

    ChannelSelectorPanel* panel() const { return panel_; }

private:
    OnChangeTriggerModel* model_;
    ChannelSelectorPanel* panel_ = nullptr;
};

class OnChangeTriggerEditor : public vork::gui::wx::Panel
{
public:
    explicit OnChangeTriggerEditor(wxWindow* parent);
    ~OnChangeTriggerEditor() override;

    /// A new model for the setup (null: none).
    void setSetup(Setup* setup);
    /// Shows the open popup, else a new one.
    void openPopup();
    void loadDelays();
    /// Both edits, in seconds; each value is its own undo step and skipped when unchanged. An
    /// initial delay outside 0 to 65.535 s is refused and the stored value shown again.
    void writeDelays();

    OnChangeTriggerModel* model() const { return model_.get(); }
    OnChangeTriggerEditorPopup* popup() const { return popup_.get(); }
    vork::gui::wx::AbstractModelGrid* grid() const;
    vork::gui::wx::Button* editButton() const;
    vork::gui::wx::DoubleEdit* initialDelayEdit() const { return initialDelay_; }
    vork::gui::wx::DoubleEdit* revertTimeoutEdit() const { return revertTimeout_; }

private:
    std::unique_ptr<OnChangeTriggerModel> model_;
    vork::RefCountedGuardedPtr<vork::ModelProxySort> sort_ { new vork::ModelProxySort };
    std::unique_ptr<vork::gui::wx::GenericModelEditor> list_;
    vork::gui::wx::Label* initialDelayLabel_ = nullptr;
    vork::gui::wx::DoubleEdit* initialDelay_ = nullptr;
    vork::gui::wx::Label* revertTimeoutLabel_ = nullptr;
    vork::gui::wx::DoubleEdit* revertTimeout_ = nullptr;
    vork::GuardedPtr<OnChangeTriggerEditorPopup> popup_;
};

/// The editor of the page property "On Change Triggers" (key "screen/onChangeTriggers"), bound to
/// the setup; null for any other property or without a setup.
wxWindow* createOnChangeTriggerPropertyEditor(
    wxWindow* parent, const std::shared_ptr<GaugeProperty>& property, const std::shared_ptr<Setup>& setup);
