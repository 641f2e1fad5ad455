// The alarm trigger editor.
#include "trelliq/alarms/alarm_trigger_model_editor.h"

#include <wx/sizer.h>

#include <cmath>

#include "trelliq/alarms/alarm_trigger_model.h"
#include "trelliq/common/help_ids.h"
#include "trelliq/gauges/gauge_properties.h"
#include "trelliq/setup/setup.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/controls.h"

using namespace vork::gui::wx;

// Shows the alarm channels as a check list with a three-state box below it. bind connects the
// panel to a setup's model, whose change signal calls updateSelectAll; that compares the chosen
// count with the row count and stores the outcome in shown_. A click on the box goes to
// onSelectAll, which picks the model call from shown_ and then refreshes the box.
AlarmTriggerModelEditor::AlarmTriggerModelEditor(wxWindow* parent)
    : Panel(parent, 0, "alarmTriggerEditor")
{
    grid_ = new ModelGridAuto(this, wxVSCROLL | wxHSCROLL | wxBORDER_THEME);
    selectAll_ = new CheckBox(this, vork::translate("Select All"), wxCHK_3STATE);
    (void)trelliq_help::helpIds();
    setWindowHelp("alarmTriggerEditor/grid", grid_);
    setWindowHelp("alarmTriggerEditor/selectAll", selectAll_);
    selectAll_->toggled.connect(this, [this](bool) { onSelectAll(); });

    const int s = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid_, 1, wxEXPAND | wxALL, s);
    column->Add(selectAll_, 0, wxLEFT | wxRIGHT | wxBOTTOM, s);
    SetSizer(column);
    const int rowHeight = static_cast<int>(std::floor(grid_->rowAxis()->defaultSize()));
    // Room for 12 rows, counting at least one pixel per row: a default size of 20.7 gives 20 and a
    // height of 240.
    SetMinSize(wxSize(-1, 12 * std::max(rowHeight, 1)));
}

AlarmTriggerModelEditor::~AlarmTriggerModelEditor()
{
    // The model may outlive this panel, so the signal and the grid are both released from it here.
    changed_.disconnect();
    grid_->setModel(nullptr);
}

AlarmTriggerModel* AlarmTriggerModelEditor::model() const
{
    return model_.get();
}

void AlarmTriggerModelEditor::bind(Setup* setup)
{
    changed_.disconnect();
    model_ = vork::GuardedPtr<AlarmTriggerModel>();
    if (setup) {
        try {
            model_ = vork::GuardedPtr<AlarmTriggerModel>(&setup->alarmTriggerModel());
        } catch (const vork::InternalException&) {
            // a preview has no trigger model
        }
    }
    AlarmTriggerModel* live = model_.get();
    grid_->setModel(live);
    if (live)
        changed_ = live->dataChanged.connect(static_cast<const vork::GuardedObject*>(this),
            [this](const vork::ModelSelection&, const vork::Model*) { updateSelectAll(); });
    updateSelectAll();
}

void AlarmTriggerModelEditor::updateSelectAll()
{
    AlarmTriggerModel* live = model_.get();
    const int rows = live ? live->rowCount() : 0;
    const int chosen = live ? live->selectedCount() : 0;
    // Zero is tested first, so an empty list, 0 of 0, shows cleared rather than set; 3 of 5 gives
    // 2.
    shown_ = chosen == 0 ? 0 : chosen == rows ? 1 : 2;
    selectAll_->Set3StateValue(shown_ == 0 ? wxCHK_UNCHECKED : shown_ == 1 ? wxCHK_CHECKED : wxCHK_UNDETERMINED);
}

void AlarmTriggerModelEditor::onSelectAll()
{
    if (AlarmTriggerModel* live = model_.get()) {
        // shown_ still has the state from before the click, which the box itself may have left
        // already.
        if (shown_ == 0)
            live->selectAll();
        else
            live->selectNone();
    }
    // Needed even without a model: the click changed the box, and this puts back the state that
    // fits.
    updateSelectAll();
}

wxWindow* createAlarmTriggerPropertyEditor(
    wxWindow* parent, const std::shared_ptr<GaugeProperty>& property, const std::shared_ptr<Setup>& setup)
{
    if (!property || !setup || property->key() != vork::String("screen/alarmTriggers"))
        return nullptr;
    auto* editor = new AlarmTriggerModelEditor(parent);
    editor->bind(setup.get());
    return editor;
}
