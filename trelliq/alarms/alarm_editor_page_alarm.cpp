// The alarm page of the alarm editor.
#include "trelliq/alarms/alarm_editor_page_alarm.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include <cmath>
#include <limits>

#include "platform/ui/ui.h"
#include "trelliq/alarms/alarm_condition_model.h"
#include "trelliq/alarms/refused_text.h"
#include "trelliq/common/help_ids.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/shift_light_setup.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/base/refused_value.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_help.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

using namespace vork::gui::wx;

namespace {

// Settings key of the condition grid's column layout, read when a page is built and written when
// it is destroyed. An empty value means that the columns share the width.
const char* const kConditionEditorKey = "AlarmEditorPageAlarm/conditionEditor";
constexpr std::int32_t kEditorFlags = 0x1C23;

void attachAlarmHelp(const char* id, wxWindow* window)
{
    (void)trelliq_help::helpIds();
    setWindowHelp(id, window);
}

void reportAlarmError(wxWindow* parent, const std::exception& e)
{
    platform::ui::messageBox(e.what(), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR, parent);
}

} // namespace

void selectLastGridRow(AbstractModelGrid& grid)
{
    vork::Model* model = grid.model();
    // A grid without a model counts as empty. With three rows the selected index is 2; with none
    // the selection is cleared, as index -1 would name no row.
    const int n = model ? model->rowCount() : 0;
    if (n == 0) {
        grid.clearSelection();
        return;
    }
    grid.setSelection(vork::ModelSelection(model->index(n - 1, 0)));
    grid.ensureSelectionVisible();
}

void sizeGridColumns(AbstractModelGrid& grid, const std::vector<vork::String>& samples)
{
    wxClientDC dc(&grid);
    dc.SetFont(grid.GetFont());
    // A sample's position in the list is its column number. The four added spaces leave room
    // around the measured text.
    for (std::size_t c = 0; c < samples.size(); ++c)
        grid.setColumnSize(static_cast<int>(c), static_cast<float>(dc.GetTextExtent(samples[c] + "    ").x));
}

// False means that no stored layout was applied, either because there is no application object or
// because the stored text is empty; the constructor then lets the columns share the width.
bool restoreEditorLayout(GenericModelEditor& editor, const char* key)
{
    if (!theApp)
        return false;
    const vork::String layout = theApp->settings().getValue(vork::String(key)).toString();
    if (layout.empty())
        return false;
    editor.restoreLayout(layout);
    return true;
}

void saveEditorLayout(GenericModelEditor& editor, const char* key)
{
    if (!theApp)
        return;
    const vork::String layout = editor.saveLayout();
    // An empty layout is not written, so one stored earlier survives.
    if (!layout.empty())
        theApp->settings().setValue(vork::String(key), vork::Variant(layout));
}

AlarmEditorPageAlarm::AlarmEditorPageAlarm(wxWindow* container)
    : AlarmEditorPage(container, "AlarmEditorPageAlarm")
    , model_(new AlarmConditionModel)
    , editor_(std::make_unique<GenericModelEditor>())
{
    // Rows deleted through the model and through the Remove button end in the same method. It
    // ignores the selection passed in and reads the grid's own.
    model_->setRemoveHandler([this](const vork::ModelSelection&) { removeSelectedConditions(); });

    auto* conditions = new LabelDivider(this, vork::translate("Conditions"));
    wxBoxSizer* editorSizer = editor_->createGrid(this, kEditorFlags);
    editor_->setModel(model_.get());
    AbstractModelGrid* table = editor_->grid();
    // The model also creates the cell editors, so the grid holds it in two roles, and the
    // destructor has to undo both.
    table->setEditorFactory(model_.get());
    table->setAxesSpacing(1);
    table->setColumnAxisValue(static_cast<float>(dpiScale(this, 48)));
    table->SetMinSize(wxSize(table->GetMinSize().GetWidth(), 200));
    std::vector<vork::String> samples;
    for (int c = 0; c < AlarmConditionModel::ColumnCount; ++c)
        samples.push_back(AlarmConditionModel::sizingText(c));
    sizeGridColumns(*table, samples);

    limitNote_ = new Label(this, vork::String());
    limitNote_->Hide();
    model_->limitConverted.connect(this, [this](int, const vork::String& said) {
        // The sentence stays visible until setChannel is given another channel. Layout is needed
        // because a hidden label takes no space in the sizer.
        limitNote_->SetLabel(said);
        limitNote_->Show();
        Layout();
    });

    auto* timeouts = new LabelDivider(this, vork::translate("Timeouts"));
    auto* preDelayLabel = new Label(this, vork::translate("Delay Before Trigger [s]"));
    preDelay_ = new DoubleEdit(this, 0.0);
    preDelay_->setDecimals(3);
    // Both time fields must accept being empty, because showTimings gives them NaN while the alarm
    // has no condition.
    preDelay_->setAllowEmpty(true);
    auto* retriggerLabel = new Label(this, vork::translate("Retrigger After [s]"));
    retrigger_ = new DoubleEdit(this, 0.0);
    retrigger_->setDecimals(3);
    retrigger_->setAllowEmpty(true);
    auto* leds = new LabelDivider(this, vork::translate("LED Notification"));
    left_ = new CheckBox(this, vork::translate("Left - Yellow LED"));
    right_ = new CheckBox(this, vork::translate("Right - Red LED"));

    attachAlarmHelp("AlarmEditorPageAlarm/conditionBox", conditions);
    attachAlarmHelp("AlarmEditorPageAlarm/conditionGrid", table);
    attachAlarmHelp("AlarmEditorPageAlarm/timeoutsBox", timeouts);
    attachAlarmHelp("AlarmEditorPageAlarm/labelPreDelay", preDelayLabel);
    attachAlarmHelp("AlarmEditorPageAlarm/editPreDelay", preDelay_);
    attachAlarmHelp("AlarmEditorPageAlarm/labelRetriggerTime", retriggerLabel);
    attachAlarmHelp("AlarmEditorPageAlarm/editRetriggerTime", retrigger_);
    attachAlarmHelp("AlarmEditorPageAlarm/ledNotificationBox", leds);
    attachAlarmHelp("AlarmEditorPageAlarm/triggerLeftLed", left_);
    attachAlarmHelp("AlarmEditorPageAlarm/triggerRightLed", right_);
    // Comes after the sample sizes, so a stored layout replaces them, and before columnSized is
    // connected, so neither counts as the user sizing a column.
    shareColumns_ = !restoreEditorLayout(*editor_, kConditionEditorKey);

    const int s = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(conditions, 0, wxEXPAND | wxALL, s);
    column->Add(editorSizer, 1, wxEXPAND | wxLEFT | wxRIGHT, s);
    column->Add(limitNote_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, s);
    column->Add(timeouts, 0, wxEXPAND | wxALL, s);
    auto* times = new wxBoxSizer(wxHORIZONTAL);
    times->Add(preDelayLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, s);
    times->Add(preDelay_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, s);
    times->Add(retriggerLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, s);
    times->Add(retrigger_, 1, wxALIGN_CENTER_VERTICAL);
    column->Add(times, 0, wxEXPAND | wxLEFT | wxRIGHT, s);
    column->Add(leds, 0, wxEXPAND | wxALL, s);
    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    boxes->Add(left_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, s);
    boxes->Add(right_, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(boxes, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, s);
    SetSizer(column);

    alarms::sayRefusedText(*preDelay_, vork::translate("Delay Before Trigger [s]"));
    alarms::sayRefusedText(*retrigger_, vork::translate("Retrigger After [s]"));
    preDelay_->valueChanged.connect(this, [this](double v) { onPreDelayChanged(v); });
    retrigger_->valueChanged.connect(this, [this](double v) { onRetriggerChanged(v); });
    if (Button* add = editor_->button(GenericModelEditor::Add))
        add->clicked.connect(this, [this] { onAddCondition(); });
    if (Button* remove = editor_->button(GenericModelEditor::Remove))
        remove->clicked.connect(this, [this] { removeSelectedConditions(); });
    table->selectionChanged.connect(this, [this](const vork::ModelSelection&) { updateRemoveButton(); });
    // a page change hides the page with no focus change: a cell's editor left open ends there
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        AbstractModelGrid* cells = grid();
        // IsShownOnScreen also looks at the parents, so this catches a hidden tab as well as a
        // hidden page. The edit is committed, so what was typed is kept.
        if (cells && cells->editor() && !IsShownOnScreen())
            cells->endEdit(vork::CloseEditorAction::Commit);
    });
    // the columns share the width until the user sizes one
    table->viewport()->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (shareColumns_)
            CallAfter([this] { shareColumnWidths(); });
    });
    table->columnSized.connect(this, [this](int, int) {
        // shareColumnWidths sets sharingColumns_ around its own changes; without this test the
        // first automatic sizing would look like the user's and end the sharing.
        if (!sharingColumns_)
            shareColumns_ = false;
    });
    left_->toggled.connect(this, [this](bool on) { onLedToggled(0, on); });
    right_->toggled.connect(this, [this](bool on) { onLedToggled(1, on); });
    refresh();
}

AlarmEditorPageAlarm::~AlarmEditorPageAlarm()
{
    // columns that still share the width leave no layout behind, so the next page shares them too
    if (shareColumns_) {
        if (theApp)
            theApp->settings().setValue(vork::String(kConditionEditorKey), vork::Variant(vork::String()));
    } else {
        saveEditorLayout(*editor_, kConditionEditorKey);
    }
    // The grid is a child window of the page and may still exist when the members are destroyed,
    // so it has to let go of the model in both roles here.
    if (AbstractModelGrid* table = editor_->grid()) {
        table->setEditorFactory(nullptr);
        table->setModel(nullptr);
    }
    // The handler captures this page, so it must not stay in a model that something else might
    // still hold.
    model_->setRemoveHandler({});
}

AbstractModelGrid* AlarmEditorPageAlarm::grid() const
{
    return editor_->grid();
}

vork::String AlarmEditorPageAlarm::displayName() const
{
    Channel* c = channel();
    return c ? c->getDisplayName() : vork::String();
}

// Built anew for each action from the current channel item, sensor and name, so it can't go stale
// when refresh binds other items. Without a setup channel the item is null.
AlarmConditionList AlarmEditorPageAlarm::conditionList() const
{
    SetupChannel* own = setupChannel_.get();
    return AlarmConditionList(own ? own->item() : nullptr, sensorItem(), displayName());
}

void AlarmEditorPageAlarm::shareColumnWidths()
{
    static const float shares[AlarmConditionModel::ColumnCount] = { 0.4f, 0.2f, 0.2f, 0.2f };
    AbstractModelGrid* table = grid();
    // Tested again because this runs deferred: the user may have sized a column since the size
    // event asked for it.
    if (!shareColumns_ || !table || table->columnCount() != AlarmConditionModel::ColumnCount)
        return;
    auto* axis = table->columnAxis();
    // Four columns have five gaps. A viewport 1008 wide with spacing 1 leaves 1003, giving widths
    // of 401, 200, 200 and 200; rounding down leaves two pixels free instead of overflowing the
    // viewport.
    const int width = table->viewport()->GetClientSize().x - axis->spacing() * (AlarmConditionModel::ColumnCount + 1);
    if (width <= 0)
        return;
    const bool previous = sharingColumns_;
    sharingColumns_ = true;
    for (int c = 0; c < AlarmConditionModel::ColumnCount; ++c)
        table->setColumnSize(c, std::floor(static_cast<float>(width) * shares[c]));
    sharingColumns_ = previous;
}

void AlarmEditorPageAlarm::setShiftLightSetup(ShiftLightSetup* setup)
{
    shiftLights_ = setup;
    refreshLeds();
}

void AlarmEditorPageAlarm::setChannel(const vork::GuardedPtr<Channel>& channel)
{
    // Both comparisons need the old channel, so they come before the base class call that replaces
    // it. Binding the same channel again, as refresh does after unsharing a sensor, keeps the
    // selection and the conversion note.
    if (channel.get() != this->channel() && grid())
        grid()->clearSelection();
    if (channel.get() != this->channel() && limitNote_ && limitNote_->IsShown()) {
        limitNote_->Hide();
        Layout();
    }
    AlarmEditorPage::setChannel(channel);
}

// Empties the grid, finds the setup channel, makes sure the sensor is the channel's own, and only
// then fills the model, times and LED boxes. The Updating guard makes the time handlers ignore
// changes that come from filling the fields.
void AlarmEditorPageAlarm::refresh()
{
    if (!model_)
        return;
    Updating updating(*this);
    model_->setAlarm(AlarmInfo());
    // An open cell edit is dropped, not committed: its row belongs to the list just cleared, and a
    // late write could reach another condition.
    grid()->endEdit(vork::CloseEditorAction::Cancel);
    setupChannel_ = vork::GuardedPtr<SetupChannel>();
    Channel* live = channel();
    if (SetupChannel* own = primarySetupChannel(live))
        setupChannel_ = vork::GuardedPtr<SetupChannel>(own);
    if (SetupChannel* own = setupChannel_.get(); own && own->item()) {
        // Opened before the check so that an unsharing made by validateAlarmSetup falls inside
        // this named undo step.
        SetupUndoScope scope(*own->item(),
            vork::FormatArgs(vork::translate("Validate alarm setup (%0)")).arg(displayName()).str());
        if (validateAlarmSetup(*own->item())) {
            // The channel item now has a different sensor, so the page is bound again and this
            // pass stops before using the old one. The next check finds the sensor unshared and
            // returns false, so this doesn't repeat.
            setChannel(vork::GuardedPtr<Channel>(live));
            return;
        }
    }
    const vork::GuardedPtr<Channel> guard(live);
    // The model learns the edited channel and the setup channel before it gets the rows, because
    // the input picker and the input references depend on them.
    model_->setEditedChannel(guard);
    model_->setSetupChannel(setupChannel_);
    info_ = AlarmInfo();
    // For a channel without the alarm flag info_ stays empty, which gives a grid without rows and
    // empty, disabled time fields.
    if (live && (live->getFlags() & ChannelAlarm))
        info_.setChannel(guard);
    model_->setAlarm(info_);
    showTimings();
    refreshLeds();
    updateRemoveButton();
}

void AlarmEditorPageAlarm::showTimings()
{
    // without a condition the alarm has no place for its timing
    const bool has = info_.hasConditions();
    const double none = std::numeric_limits<double>::quiet_NaN();
    // The alarm holds milliseconds and the fields show seconds: 1500 becomes 1.5. Three decimals
    // are enough for a single millisecond.
    preDelay_->setValue(has ? info_.preDelayMs() / 1000.0 : none);
    retrigger_->setValue(has ? info_.retriggerMs() / 1000.0 : none);
    preDelay_->Enable(has);
    retrigger_->Enable(has);
}

void AlarmEditorPageAlarm::onNodeEvent(const SetupNodeEvent& event)
{
    AlarmEditorPage::onNodeEvent(event);
    // A change in the setup tree can add or remove rows and with them the selection, so the button
    // is brought up to date after the base class has handled the event.
    updateRemoveButton();
}

void AlarmEditorPageAlarm::onPreDelayChanged(double seconds)
{
    // The order of the tests matters: during an update setPreDelay is not called at all, and a
    // refusal is reported only if there are conditions to hold the time. The field's text is read
    // here because showTimings below overwrites it with the held value.
    if (!isUpdating() && !info_.setPreDelay(seconds) && info_.hasConditions())
        sayRefused(preDelay_->getValue(), vork::translate("Delay Before Trigger [s]"));
    showTimings();
}

void AlarmEditorPageAlarm::onRetriggerChanged(double seconds)
{
    // Works as onPreDelayChanged does, for the retrigger time.
    if (!isUpdating() && !info_.setRetriggerTime(seconds) && info_.hasConditions())
        sayRefused(retrigger_->getValue(), vork::translate("Retrigger After [s]"));
    showTimings();
}

void AlarmEditorPageAlarm::sayRefused(const vork::String& text, const vork::String& field)
{
    // after the field has shown the held value again and the focus has settled
    vork::noteRefusedValue();
    // The lambda copies both strings, since the references may point to temporaries that are gone
    // when it runs.
    CallAfter([text, field] { alarms::reportRefusedText(text, field); });
}

void AlarmEditorPageAlarm::onAddCondition()
{
    if (!sensorItem())
        return;
    try {
        conditionList().addCondition();
    } catch (const NoFreeAlarmSlotsException& e) {
        // With no free slot the user gets the exception's text and the list stays usable; the last
        // row there is gets selected below.
        reportAlarmError(this, e);
    }
    selectLastRow();
}

void AlarmEditorPageAlarm::removeSelectedConditions()
{
    // Copied before the edit ends and rows go, as both may change the grid's own selection.
    const vork::ModelSelection selection = grid()->selection();
    if (selection.isEmpty() || !sensorItem())
        return;
    // The open editor may sit on a row about to be removed, so its text is discarded instead of
    // written.
    grid()->endEdit(vork::CloseEditorAction::Cancel);
    conditionList().removeConditions(selection.sortedRows());
    selectLastRow();
}

void AlarmEditorPageAlarm::selectLastRow()
{
    selectLastGridRow(*grid());
    updateRemoveButton();
}

void AlarmEditorPageAlarm::updateRemoveButton()
{
    // Set before updateButtons, which brings the buttons in line with it.
    editor_->removeAllowed = !grid()->selection().isEmpty();
    editor_->updateButtons();
}

// LED 0 is the left yellow one and 1 the right red one. Without a shift light setup or a live
// channel the answer is false, so the box is shown unchecked.
bool AlarmEditorPageAlarm::ledIsTriggered(int led)
{
    Channel* live = channel();
    return shiftLights_ && live && shiftLights_->isLedTrigger(led, vork::GuardedPtr<Channel>(live));
}

void AlarmEditorPageAlarm::refreshLeds()
{
    left_->SetValue(ledIsTriggered(0));
    right_->SetValue(ledIsTriggered(1));
}

void AlarmEditorPageAlarm::onLedToggled(int led, bool on)
{
    Channel* live = channel();
    if (shiftLights_ && live) {
        try {
            shiftLights_->editLedTrigger(led, vork::GuardedPtr<Channel>(live), on);
        } catch (const NoFreeAlarmSlotsException& e) {
            reportAlarmError(this, e);
        }
    }
    // Runs after success and failure alike: if the change was refused, or there is no setup or
    // channel, the box goes back to the stored state instead of keeping the click.
    refreshLeds();
}
