/*
 * Edits the channel the shift lights follow and their limits: a picker for the channel, a grid for
 * the lights, and two fields whose values a button hands to the setup to fill the lights. One
 * model serves the grid as both its rows and its editor factory, and also holds the source item
 * that refresh and autoPopulate read and onSourcePicked changes. The root item is watched, and its
 * node events lead to a later refresh through the base class.
 */
#include "trelliq/app/setup_pages/shift_light_setup_panel.h"

#include <cmath>
#include <limits>

#include <wx/settings.h>
#include <wx/sizer.h>

#include "trelliq/alarms/shift_light_model.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/shift_light_setup.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/message_box.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/text_edit.h"

namespace {

// Shown until refresh finds limits in the setup, and kept for a field it finds no value for.
constexpr double shiftStartDefault = 8000;
constexpr double shiftIncrementDefault = 100;

} // namespace

ShiftLightSetupPanel::ShiftLightSetupPanel(wxWindow* parent)
    : SetupPanel(parent)
    , model_(new ShiftLightModel)
{
    using namespace vork::gui::wx;
    box_ = new LabelDivider(this, vork::translate("Shift Lights"));
    channelLabel_ = new Label(this, vork::translate("Channel"));
    channel_ = new ChannelPicker(this);
    channel_->setFieldName(vork::translate("Channel"));
    grid_ = new ModelGridAuto(this, wxVSCROLL | wxBORDER_THEME);
    startLabel_ = new Label(this, vork::translate("Start"));
    start_ = new DoubleEdit(this, shiftStartDefault);
    incrementLabel_ = new Label(this, vork::translate("Increment"));
    increment_ = new DoubleEdit(this, shiftIncrementDefault);
    populate_ = new Button(this, vork::translate("Auto Populate Shift Lights"));

    grid_->setModel(model_.get());
    grid_->setEditorFactory(model_.get());
    grid_->setEditTriggers(grid_->editTriggers() | 0x80); // typing edits the current cell
    grid_->setAxesSpacing(1);
    grid_->setColumnAxisValue(float(FromDIP(48)));
    createHeaderView(grid_);
    // The sample text gives the least width. The least height is ten rows of the cell or the text
    // height, whichever is larger: a cell of 20 and a text of 16 give 200.
    const wxSize text = GetTextExtent("1 - YELLOW XXXXXXXXXXX: 999999999999999999");
    grid_->SetMinSize(wxSize(text.x, 10 * std::max(grid_->cellRect(0, 0).height, text.y)));

    // the lights' own channels (lights and alarm LEDs) would make them follow themselves
    channel_->setHiddenChannels([](Channel& c) { return ShiftLightSetup::isOwnChannelName(c.getName()); });
    channel_->channelChanged.connect(this, [this](const vork::GuardedPtr<Channel>&) { onSourcePicked(); });
    populate_->clicked.connect(this, [this] { autoPopulate(); });

    // measured now, before the toolkit shows them: the rows stand alike in every run
    keepMeasuredSizes({ channel_, start_, increment_, populate_ });

    const int gap = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(box_, 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(channelLabel_, 0, wxALIGN_CENTER_VERTICAL);
    row->AddSpacer(gap);
    row->Add(channel_, 1, wxEXPAND);
    column->AddSpacer(gap);
    column->Add(row, 0, wxEXPAND);
    column->AddSpacer(gap);
    // The grid alone has a proportion in this column, so it takes the spare height while the
    // fields and the button keep theirs.
    column->Add(grid_, 1, wxEXPAND);
    auto* values = new wxFlexGridSizer(2, gap, gap);
    values->AddGrowableCol(1);
    values->Add(startLabel_, 0, wxALIGN_CENTER_VERTICAL);
    values->Add(start_, 0, wxEXPAND);
    values->Add(incrementLabel_, 0, wxALIGN_CENTER_VERTICAL);
    values->Add(increment_, 0, wxEXPAND);
    column->AddSpacer(gap);
    column->Add(values, 0, wxEXPAND);
    column->AddSpacer(gap);
    column->Add(populate_, 0);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, gap);
    SetSizer(outer);

    setWindowHelp("ShiftLightSetupPanel/box", box_);
    setWindowHelp("ShiftLightSetupPanel/channelLabel", channelLabel_);
    setWindowHelp("ShiftLightSetupPanel/channel", channel_);
    setWindowHelp("ShiftLightSetupPanel/valuesGrid", grid_);
    setWindowHelp("ShiftLightSetupPanel/startLabel", startLabel_);
    setWindowHelp("ShiftLightSetupPanel/startValue", start_);
    setWindowHelp("ShiftLightSetupPanel/incrementLabel", incrementLabel_);
    setWindowHelp("ShiftLightSetupPanel/incrementValue", increment_);
    setWindowHelp("ShiftLightSetupPanel/populateButton", populate_);
}

ShiftLightSetupPanel::~ShiftLightSetupPanel()
{
    detach();
    // The grid is a child window and outlives the panel's members: the base class destroys it
    // after model_ has been released. It therefore has to let go of the model here, in both roles.
    grid_->setModel(nullptr);
    grid_->setEditorFactory(nullptr);
}

void ShiftLightSetupPanel::detach()
{
    if (watched_)
        watched_->removeListener(this);
    watched_ = nullptr;
}

void ShiftLightSetupPanel::setSetup(const std::shared_ptr<Setup>& setup)
{
    UpdatingScope updating(*this);
    detach();
    channel_->setModel({});
    // The defaults go back in first, so that the old setup's numbers do not linger: refresh
    // returns early without a setup and skips a limit that is not a number.
    start_->setValue(shiftStartDefault);
    increment_->setValue(shiftIncrementDefault);
    SetupPanel::setSetup(setup);
    model_->setSetup(setup);
    if (setup) {
        channel_->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup->channelFilterModel(1024)));
        watched_ = setup->rootItem();
        if (watched_)
            watched_->addListener(this);
    }
    refresh();
}

void ShiftLightSetupPanel::refresh()
{
    if (!setup())
        return;
    FreezeScope frozen(*this);
    UpdatingScope updating(*this);
    // Must come before sourceItem is read, as the change that led to this refresh may have been to
    // the source itself.
    model_->refreshSource();
    if (model_->sourceItem())
        channel_->setChannelItem(model_->sourceItem().get());
    else
        channel_->setChannel(vork::GuardedPtr<Channel>());
    // NaN stands for "nothing to show". Limits of 8000 and 8100 give a start of 8000 and an
    // increment of 100. If the first limit is NaN the difference is NaN as well and both fields
    // stay; if just the second is, the start is updated and the increment stays.
    double first = std::numeric_limits<double>::quiet_NaN();
    double step = std::numeric_limits<double>::quiet_NaN();
    if (ShiftLightSetup* lights = model_->shiftLightSetup()) {
        first = lights->shiftLightLimit(0);
        step = lights->shiftLightLimit(1) - first;
    }
    if (!std::isnan(first))
        start_->setValue(first);
    if (!std::isnan(step))
        increment_->setValue(step);
    model_->reset();
}

// The write is left to the model, which can turn the pick down. The refresh that follows a refusal
// sets the picker under the updating flag, so a change signal from it ends at the check above and
// does not try the source again.
void ShiftLightSetupPanel::onSourcePicked()
{
    if (ignoresChanges())
        return;
    if (!model_->setSource(channel_->channel()))
        refresh(); // refused: the picker shows the source the lights have
}

void ShiftLightSetupPanel::autoPopulate()
{
    ShiftLightSetup* lights = model_->shiftLightSetup();
    if (!setup() || !lights)
        return;
    // the lights are filled for one channel: without it nothing is written and the user learns why
    if (!model_->sourceItem()) {
        vork::gui::wx::AppMessageBox(vork::translate("Choose the channel the shift lights follow first."),
            wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Taken as they stand in the fields, whether typed, derived by refresh or still the defaults;
    // if left untouched at 8000 and 100, those two are passed on.
    const double first = start_->value();
    const double step = increment_->value();
    // Opened after the checks, so a click that is turned away starts no undo step.
    SetupUndoScope scope(*setup(), vork::translate("Auto-populate shift lights"));
    lights->populateShiftLights(first, step, model_->sourceItem().get());
}
