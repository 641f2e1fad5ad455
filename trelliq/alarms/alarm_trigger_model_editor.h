// AlarmTriggerModelEditor: the "Alarm Triggers" property of the alarm screen page: one check box per
// alarm channel over the setup's AlarmTriggerModel and a three-state "Select All" box under them.
#pragma once

#include <memory>

#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

class AlarmTriggerModel;
class GaugeProperty;
class Setup;
namespace vork::gui::wx {
class CheckBox;
class ModelGridAuto;
} // namespace vork::gui::wx

class AlarmTriggerModelEditor : public vork::gui::wx::Panel
{
public:
    explicit AlarmTriggerModelEditor(wxWindow* parent);
    ~AlarmTriggerModelEditor() override;

    /// Shows the setup's trigger model (none: an empty grid).
    void bind(Setup* setup);
    /// Cleared with no alarm chosen, set with all, undetermined otherwise.
    void updateSelectAll();
    /// A click on the box: a cleared box selects every alarm ("Alarm Triggers: Select All"), a set
    /// or undetermined one deselects them ("Alarm Triggers: Select None").
    void onSelectAll();

    vork::gui::wx::ModelGridAuto* grid() const { return grid_; }
    vork::gui::wx::CheckBox* selectAllBox() const { return selectAll_; }
    AlarmTriggerModel* model() const;

private:
    vork::gui::wx::ModelGridAuto* grid_ = nullptr;
    vork::gui::wx::CheckBox* selectAll_ = nullptr;
    vork::GuardedPtr<AlarmTriggerModel> model_;
    int shown_ = 0; ///< the state last shown: 0 cleared, 1 set, 2 undetermined
    vork::Connection changed_;
};

/// The editor of the page property "Alarm Triggers" (key "screen/alarmTriggers"), bound to the
/// setup; null for any other property or without a setup.
wxWindow* createAlarmTriggerPropertyEditor(
    wxWindow* parent, const std::shared_ptr<GaugeProperty>& property, const std::shared_ptr<Setup>& setup);
