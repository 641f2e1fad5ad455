// The timer channel page.
#include "trelliq/alarms/timer_editor.h"

#include <algorithm>

#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "platform/ui/ui.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/alarms/alarm_info.h"
#include "trelliq/alarms/refused_text.h"
#include "trelliq/alarms/timer_quick_setup_dialogs.h"
#include "trelliq/alarms/trigger_store.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/common/help_ids.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/monitor_gauges.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/menu.h"
#include "vork/gui/window_help.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/radio_button.h"
#include "vork/widgets/text_edit.h"

using namespace vork::gui::wx;

namespace {

// Both input pickers take the channel list made with these flags.
constexpr std::uint32_t kTimerPickerFlags = 1024;

// Matched by position with timers::triggerRows(), so the two lists must keep the same order and
// length.
const char* const kTriggerHelpIds[] = { "TimerEditor/triggerStartLabel", "TimerEditor/triggerStopLabel",
    "TimerEditor/triggerResetLabel", "TimerEditor/triggerStopUntilResetLabel", "TimerEditor/triggerToggleLabel",
    "TimerEditor/triggerIncreaseLabel", "TimerEditor/triggerDecreaseLabel" };

/// Sets a flag for its lifetime and restores the previous value.
class TimerEditorBusy
{
public:
    // Remembers the earlier value instead of assuming false, so that an inner guard ending does
    // not switch off the flag an outer one still needs.
    explicit TimerEditorBusy(bool& flag) : flag_(flag), previous_(flag) { flag = true; }
    ~TimerEditorBusy() { flag_ = previous_; }
    // A copy would restore the flag a second time, possibly after someone else had set it.
    TimerEditorBusy(const TimerEditorBusy&) = delete;
    TimerEditorBusy& operator=(const TimerEditorBusy&) = delete;

private:
    bool& flag_;
    bool previous_;
};

void fillComparisonChoices(DataBoundComboBoxNative<std::uint8_t>& choice)
{
    for (std::uint8_t code = 1; code <= 6; ++code)
        choice.appendValue(timers::comparisonText(code), code);
}

Label* rightLabel(wxWindow* parent, const char* text)
{
    return new Label(parent, vork::translate(text), wxALIGN_RIGHT);
}

// Leaves the item alone when it already holds the value. An absent value is written even if it
// equals the default: with no VID_LOW stored, 0.0 still gets stored, because found stays false.
template <class T> void writeIfChanged(SetupItem& item, std::uint16_t vid, T value)
{
    bool found = false;
    const T stored = item.getValueT<T>(vid, T(), &found);
    if constexpr (std::is_floating_point_v<T>) {
        if (found && stored == value && value == value)
            return;
    } else {
        if (found && stored == value)
            return;
    }
    item.insertValueT<T>(vid, value);
}

// Lets callers pass a channel that may be gone; the result can be null in either case and has to
// be checked.
SetupChannel* ownChannel(Channel* channel)
{
    return channel ? primarySetupChannel(channel) : nullptr;
}

} // namespace

// The order of the steps matters: create the controls, fill the choices, fix the measured sizes,
// lay out, connect the signals, then refresh(). The signals come after the filling, so that
// building the page cannot start a write.
TimerEditor::TimerEditor(wxWindow* parent)
    : ChannelEditorPage(parent, "timerEditor")
{
    nameLabel_ = new Label(this, vork::translate("Name"));
    name_ = new TextEdit(this, vork::String());
    typeBox_ = new LabelDivider(this, vork::translate("Timer Type"));
    // wxRB_GROUP opens a radio group that the next two buttons join by being created right after
    // it. Another radio button created in between would become part of the group.
    performance_ = new RadioButton(this, vork::translate("Performance"), wxRB_GROUP);
    stopwatch_ = new RadioButton(this, vork::translate("Stopwatch"));
    countDown_ = new RadioButton(this, vork::translate("Count Down"));
    initialBox_ = new LabelDivider(this, vork::translate("Initial Value"));
    auto* hoursLabel = new Label(this, vork::translate("Hours"));
    auto* minutesLabel = new Label(this, vork::translate("Minutes"));
    auto* secondsLabel = new Label(this, vork::translate("Seconds"));
    auto* millisecondsLabel = new Label(this, vork::translate("Milliseconds"));
    // The upper limits 255, 59, 59 and 999 fit the 8 and 16 bit fields that writeValues() casts
    // to. Raising one means checking the stored type as well.
    hours_ = new UIntEdit(this, 0, 255u, 0u, 10, 0);
    minutes_ = new UIntEdit(this, 0, 59u, 0u, 10, 0);
    seconds_ = new UIntEdit(this, 0, 59u, 0u, 10, 0);
    milliseconds_ = new UIntEdit(this, 0, 999u, 0u, 10, 0);
    performanceBox_ = new LabelDivider(this, vork::translate("Performance Timer Setup"));
    quickSetup_ = new Button(this, App::findThemedIcon("chevron-right-double.png"), vork::translate("Quick Setup..."));
    auto* inputLabel = rightLabel(this, "Input");
    input_ = new ChannelPicker(this);
    input_->setFieldName(vork::translate("Input"));
    auto* unitsLabel = rightLabel(this, "Convert to units");
    units_ = new UnitSelector(this);
    // as wide as the input beside it, so a unit's name shows whole
    units_->SetMinSize(wxSize(std::max(units_->GetBestSize().x, input_->GetBestSize().x), -1));
    auto* startWhen = rightLabel(this, "Start when input");
    startComparison_ = new DataBoundComboBoxNative<std::uint8_t>(this);
    startLimit_ = new DoubleEdit(this, 0);
    auto* andLabel = rightLabel(this, "AND");
    andInput_ = new ChannelPicker(this);
    andInput_->setFieldName(vork::translate("AND"));
    auto* andCondition = new Label(this, vork::translate("<> 0 [optional]"));
    auto* stopWhen = rightLabel(this, "Stop when");
    operation_ = new DataBoundComboBoxNative<std::uint16_t>(this);
    valueUnits_ = new Label(this, vork::String());
    stopComparison_ = new DataBoundComboBoxNative<std::uint8_t>(this);
    stopLimit_ = new DoubleEdit(this, 0);
    triggersBox_ = new LabelDivider(this, vork::translate("Triggers"));

    // Row i of the page is slot i of this list, for the label, the selector and, further down, the
    // help id.
    const std::vector<std::uint8_t>& slots = timers::triggerRows();
    std::array<Label*, triggerRowCount> triggerLabels {};
    std::array<wxSizer*, triggerRowCount> triggerSizers {};
    for (int i = 0; i < triggerRowCount; ++i) {
        triggerLabels[i] = new Label(this, timers::triggerLabel(slots[static_cast<std::size_t>(i)]));
        triggerSizers[i] = triggers_[i].create(this, slots[static_cast<std::size_t>(i)], triggerLabels[i]);
        // rows_ points into the triggers_ array of the same object, so it owns nothing.
        rows_[i] = &triggers_[i];
    }
    // The choices are filled before the sizes are measured below, so that the boxes are measured
    // with their texts in them.
    fillComparisonChoices(*startComparison_);
    fillComparisonChoices(*stopComparison_);
    for (std::uint16_t op : timers::valueOperations())
        operation_->appendValue(timers::valueOperationLabel(op), op);

    // the fields keep the sizes they measure before the toolkit has shown any: a size asked for
    // later (after a change of text, type or style, in one run and not in the next) moves no row
    keepMeasuredSizes({ name_, hours_, minutes_, seconds_, milliseconds_, quickSetup_, input_, units_, startComparison_,
        startLimit_, andInput_, operation_, stopComparison_, stopLimit_ });

    const int s = defaultSpacing();
    const int gap = static_cast<int>(dpiScale(this, 10));
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(nameLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, s);
    nameRow->Add(name_, 1, wxEXPAND);
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    for (RadioButton* b : { performance_, stopwatch_, countDown_ })
        typeRow->Add(b, 0, wxRIGHT, s);
    typeRow->AddStretchSpacer();
    // A flex grid fills row by row: the four labels take the first row and the four edits land
    // beneath them, each under its own label because both loops use the same order.
    auto* initial = new wxFlexGridSizer(4, s, s);
    for (Label* l : { hoursLabel, minutesLabel, secondsLabel, millisecondsLabel })
        initial->Add(l, 0);
    for (UIntEdit* e : { hours_, minutes_, seconds_, milliseconds_ })
        initial->Add(e, 0, wxEXPAND);
    auto* initialBlock = new wxBoxSizer(wxVERTICAL);
    initialBlock->Add(initialBox_, 0, wxEXPAND | wxTOP, s);
    initialBlock->Add(initial, 0, wxTOP, s);
    // Kept so that refresh() can show or hide the whole block, heading included, with one call.
    // The same goes for performanceSizer_.
    initialSizer_ = initialBlock;

    // Two columns, a label and its controls, so every row has to add exactly two items. One
    // missing item would shift everything after it into the wrong column.
    auto* perf = new wxFlexGridSizer(2, s, s);
    perf->AddGrowableCol(1);
    // Puts windows side by side at their own widths; the stretch spacer at the end takes the rest,
    // so the fields do not grow with the page.
    auto line = [](std::initializer_list<wxWindow*> windows) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (wxWindow* w : windows)
            row->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, defaultSpacing());
        row->AddStretchSpacer();
        return row;
    };
    // Adds one spacer per column, which keeps the count of two items per row.
    auto gapRow = [perf, gap] {
        perf->AddSpacer(gap);
        perf->AddSpacer(gap);
    };
    // Empty label cell beside the button, which has no label.
    perf->AddSpacer(0);
    perf->Add(line({ quickSetup_ }), 1, wxEXPAND);
    gapRow();
    perf->Add(inputLabel, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    perf->Add(line({ input_ }), 1, wxEXPAND);
    perf->Add(unitsLabel, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    perf->Add(line({ units_ }), 1, wxEXPAND);
    gapRow();
    perf->Add(startWhen, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    perf->Add(line({ startComparison_, startLimit_ }), 1, wxEXPAND);
    perf->Add(andLabel, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    perf->Add(line({ andInput_, andCondition }), 1, wxEXPAND);
    gapRow();
    perf->Add(stopWhen, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    perf->Add(line({ operation_, valueUnits_ }), 1, wxEXPAND);
    // Another empty label cell, so that the stop comparison stands under the operation it belongs
    // to.
    perf->AddSpacer(0);
    perf->Add(line({ stopComparison_, stopLimit_ }), 1, wxEXPAND);
    auto* perfBlock = new wxBoxSizer(wxVERTICAL);
    perfBlock->Add(performanceBox_, 0, wxEXPAND | wxTOP, s);
    perfBlock->Add(perf, 0, wxEXPAND | wxTOP, s);
    performanceSizer_ = perfBlock;

    auto* triggerGrid = new wxFlexGridSizer(2, s, s);
    triggerGrid->AddGrowableCol(1);
    for (int i = 0; i < triggerRowCount; ++i) {
        triggerGrid->Add(triggerLabels[i], 0, wxALIGN_CENTER_VERTICAL);
        triggerGrid->Add(triggerSizers[i], 1, wxEXPAND);
    }

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(nameRow, 0, wxEXPAND);
    column->Add(typeBox_, 0, wxEXPAND | wxTOP, s);
    column->AddSpacer(s);
    column->Add(typeRow, 0, wxEXPAND);
    column->Add(initialBlock, 0, wxEXPAND);
    column->Add(perfBlock, 0, wxEXPAND);
    column->Add(triggersBox_, 0, wxEXPAND | wxTOP, s);
    column->Add(triggerGrid, 0, wxEXPAND | wxTOP, s);
    column->AddStretchSpacer();
    // From here on refresh() does its work; it returns early as long as this pointer is null.
    column_ = column;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, s);
    SetSizer(outer);

    (void)trelliq_help::helpIds();
    const std::pair<const char*, wxWindow*> help[] = {
        { "TimerEditor/nameLabel", nameLabel_ }, { "TimerEditor/name", name_ }, { "TimerEditor/typeBox", typeBox_ },
        { "TimerEditor/typePerformance", performance_ }, { "TimerEditor/typeStopwatch", stopwatch_ },
        { "TimerEditor/typeCountDown", countDown_ }, { "TimerEditor/initialValueBox", initialBox_ },
        { "TimerEditor/hoursLabel", hoursLabel }, { "TimerEditor/hours", hours_ },
        { "TimerEditor/minutesLabel", minutesLabel }, { "TimerEditor/minutes", minutes_ },
        { "TimerEditor/secondsLabel", secondsLabel }, { "TimerEditor/seconds", seconds_ },
        { "TimerEditor/millisecondsLabel", millisecondsLabel }, { "TimerEditor/milliseconds", milliseconds_ },
        { "TimerEditor/performanceTimerSetupDiv", performanceBox_ },
        { "TimerEditor/performanceTimerQuickSetupButton", quickSetup_ },
        { "TimerEditor/performanceTimerInputLabel", inputLabel }, { "TimerEditor/performanceTimerInput", input_ },
        { "TimerEditor/performanceTimerInputUnitsLabel", unitsLabel },
        { "TimerEditor/performanceTimerInputUnits", units_ },
        { "TimerEditor/performanceTimerStartWhen", startWhen },
        { "TimerEditor/performanceTimerStartComparator", startComparison_ },
        { "TimerEditor/performanceTimerStartLimit", startLimit_ },
        { "TimerEditor/performanceTimerStartAND", andLabel },
        { "TimerEditor/performanceTimerStartANDInput", andInput_ },
        { "TimerEditor/performanceTimerStartANDCondition", andCondition },
        { "TimerEditor/performanceTimerStopWhen", stopWhen },
        { "TimerEditor/performanceTimerValueOperation", operation_ },
        { "TimerEditor/performanceTimerValueUnits", valueUnits_ },
        { "TimerEditor/performanceTimerStopComparator", stopComparison_ },
        { "TimerEditor/performanceTimerStopLimit", stopLimit_ }, { "TimerEditor/triggersBox", triggersBox_ },
    };
    for (const auto& h : help)
        setWindowHelp(h.first, h.second);
    // The trigger labels get their topics by row number, since they are created in a loop and have
    // no members of their own.
    for (int i = 0; i < triggerRowCount; ++i)
        setWindowHelp(kTriggerHelpIds[i], triggerLabels[i]);

    // a typed text a number field cannot take is said in a box when the edit ends, the value kept
    const std::pair<TextEdit*, const char*> numbers[] = { { hours_, "Hours" }, { minutes_, "Minutes" },
        { seconds_, "Seconds" }, { milliseconds_, "Milliseconds" }, { startLimit_, "Start when input" },
        { stopLimit_, "Stop when" } };
    // The field's visible label is passed along, so that the message can say which field it is
    // about.
    for (const auto& [edit, field] : numbers)
        alarms::sayRefusedText(*edit, vork::translate(field));

    // One handler serves every control, because writeTimer() stores the whole page and not a
    // single field. The connections below copy it; a reference to this local would dangle once the
    // constructor returns.
    auto write = [this] { writeTimer(); };
    // The casts give every element the same type, which a braced list in a range-based for needs.
    for (TextEdit* edit : { static_cast<TextEdit*>(name_), static_cast<TextEdit*>(hours_),
             static_cast<TextEdit*>(minutes_), static_cast<TextEdit*>(seconds_),
             static_cast<TextEdit*>(milliseconds_), static_cast<TextEdit*>(startLimit_),
             static_cast<TextEdit*>(stopLimit_) })
        edit->textCommitted.connect(this, [write](const vork::String&) { write(); });
    // a press on the type the timer already has (Space on the checked button) changes nothing: no
    // write, which would store the values the fields show only by default
    for (RadioButton* b : { performance_, stopwatch_, countDown_ })
        b->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            // Compares through typeOf(), so a press on Count Down also changes nothing for a
            // channel with an unknown sensor type, which the page already shows as Count Down.
            SetupChannel* own = ownChannel(channel());
            if (own && own->item() && timers::typeOf(*own->item()) == chosenType())
                return;
            writeTimer();
        });
    // These signals may also fire while the page fills its own controls. writeTimer() returns as
    // long as updating_ is set, so such signals store nothing.
    input_->channelChanged.connect(this, [write](const vork::GuardedPtr<Channel>&) { write(); });
    andInput_->channelChanged.connect(this, [write](const vork::GuardedPtr<Channel>&) { write(); });
    units_->valueChanged.connect(this, [write](const vork::UnitAndQuantity&) { write(); });
    startComparison_->valueChanged.connect(this, [write](std::uint8_t) { write(); });
    stopComparison_->valueChanged.connect(this, [write](std::uint8_t) { write(); });
    operation_->valueChanged.connect(this, [write](std::uint16_t) { write(); });
    quickSetup_->clicked.connect(this, [this] { showQuickSetupMenu(); });
    // Changes made elsewhere, undo included, reach the page through this event.
    Bind(wxEVT_UPDATE_UI, &TimerEditor::onUpdateUI, this);

    // When a program limits idle and update events to windows that ask for them, these styles keep
    // them coming; without them onUpdateUI() could stop being called.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE | wxWS_EX_PROCESS_UI_UPDATES);
    refresh();
}

// The watched item can outlive the page, so the page takes itself off the listener list before it
// goes, and closes dialogs its rows may still have open.
TimerEditor::~TimerEditor()
{
    watchItem(nullptr);
    for (TriggerSelectorUI& row : triggers_)
        row.closeDialog();
}

// Keeps the page registered with at most one item. The early return avoids adding it twice to the
// same item, and the old item is left before the pointer is replaced, since afterwards it could no
// longer be reached. Null just ends the watching.
void TimerEditor::watchItem(SetupItemPtr item)
{
    if (watched_ == item)
        return;
    if (watched_)
        watched_->removeListener(this);
    watched_ = std::move(item);
    if (watched_)
        watched_->addListener(this);
}

// A channel without a setup channel of its own leaves nothing watched. The watched item and the
// excluded channel are set before the base class takes over the new channel.
void TimerEditor::setChannel(const vork::GuardedPtr<Channel>& channel)
{
    SetupChannel* own = ownChannel(channel.get());
    watchItem(own ? own->item() : nullptr);
    // the timer's start waiting for itself: the setup keeps no such reference
    andInput_->setExcludedChannel(channel);
    ChannelEditorPage::setChannel(channel);
}

// Finds the row by trigger value, not by position, so TimerReset (2) happens to be row 2 while
// TimerToggle (17) is row 4. A value outside the list gives null.
TriggerSelectorUI* TimerEditor::triggerRow(std::uint8_t trigger)
{
    const std::vector<std::uint8_t>& slots = timers::triggerRows();
    for (int i = 0; i < triggerRowCount; ++i)
        if (slots[static_cast<std::size_t>(i)] == trigger)
            return rows_[i];
    return nullptr;
}

RadioButton* TimerEditor::typeButton(TimerType type) const
{
    switch (type) {
    case TimerType::Stopwatch: return stopwatch_;
    case TimerType::Performance: return performance_;
    default: return countDown_;
    }
}

bool TimerEditor::isInitialValueShown() const
{
    return initialBox_->IsShown() && hours_->IsShown();
}

bool TimerEditor::isPerformanceShown() const
{
    return performanceBox_->IsShown() && input_->IsShown();
}

// Reads the buttons and not the setup, so during a write it tells what the user wants while the
// item still holds the old type. With neither of the first two set it falls back to CountDown, as
// timers::typeOf() does.
TimerType TimerEditor::chosenType() const
{
    if (stopwatch_->GetValue())
        return TimerType::Stopwatch;
    if (performance_->GetValue())
        return TimerType::Performance;
    return TimerType::CountDown;
}

// A stopwatch shows five rows, a count-down timer four and a performance timer just Reset.
void TimerEditor::showTriggerRows(TimerType type)
{
    const std::vector<std::uint8_t>& slots = timers::triggerRows();
    for (int i = 0; i < triggerRowCount; ++i)
        rows_[i]->setVisible(timers::usesTrigger(type, slots[static_cast<std::size_t>(i)]));
}

// Loads the whole page from the setup, the reverse of writeTimer(). It serves first display,
// changes made elsewhere and the return to stored values after a refused write. Without a channel
// or its item the page is emptied and disabled.
void TimerEditor::refresh()
{
    if (!column_)
        return; // still being built
    // Held until the end, so that signals from the controls being filled do not write half-loaded
    // values back.
    TimerEditorBusy busy(updating_);
    // Holds back repainting while blocks are shown and hidden, which avoids flicker.
    wxWindowUpdateLocker freeze(this);
    Channel* live = channel();
    SetupChannel* own = ownChannel(live);
    SetupItemPtr item = own ? own->item() : nullptr;
    bool showInitial = false;
    bool showPerformance = false;
    bool predefined = false;
    if (live && item) {
        Setup& setup = live->getSetup();
        // Remembering the stamp keeps the next onUpdateUI() from loading the same state again.
        lastStamp_ = setup.changeStamp();
        // A predefined channel keeps its name and type; its other fields stay editable.
        predefined = (live->getFlags() & ChannelPredefined) != 0;
        // The catalogue has to be in place before a unit is chosen from it further down.
        units_->setCatalogue(setup.unitQuantityModel());
        // Both pickers share this one list, and the counted pointer marks it as in use.
        vork::RefCountedGuardedPtr<ChannelFilterModel> list(&setup.channelFilterModel(kTimerPickerFlags));
        input_->setModel(list);
        andInput_->setModel(list);
        const timers::Settings values = timers::read(*item);
        const TimerType type = timers::typeOf(*item);
        typeButton(type)->SetValue(true);
        showTriggerRows(type);
        if (type == TimerType::Performance) {
            showPerformance = true;
            const vork::UnitAndQuantity inputUnits = own->getInputUnits();
            units_->setValue(inputUnits);
            input_->setChannel(own->getSource(1));
            andInput_->setChannelItem(item->getReference(timers::andInputKey).get());
            startComparison_->selectValue(values.startComparison);
            stopComparison_->selectValue(values.stopComparison);
            startLimit_->setValue(values.startLimit);
            stopLimit_->setValue(values.stopLimit);
            operation_->selectValue(values.operation);
            // Depends on the operation and on the unit together: the integrated value of a speed
            // in "m/s" shows "m", the plain input value shows "m/s".
            valueUnits_->SetLabel(timers::valueUnitsText(values.operation, inputUnits));
        } else if (type == TimerType::CountDown) {
            // A stopwatch has neither block: no initial value and no performance settings.
            showInitial = true;
        }
        name_->SetEditable(!predefined);
        name_->setValue(live->getName());
        // Filled for every type, even where the fields are hidden, because writeValues() stores
        // them for every type. Otherwise a stopwatch would be given the times of the channel shown
        // before it.
        hours_->setValue(values.hours);
        minutes_->setValue(values.minutes);
        seconds_->setValue(values.seconds);
        milliseconds_->setValue(values.milliseconds);
        triggersBox_->Show();
        for (TriggerSelectorUI* row : rows_)
            row->setTarget(channel() ? vork::GuardedPtr<Channel>(live) : vork::GuardedPtr<Channel>());
        // Comes before the type controls are set below, which may then be switched off one by one
        // on an otherwise enabled page.
        Enable(true);
    } else {
        triggersBox_->Hide();
        for (TriggerSelectorUI* row : rows_) {
            row->setTarget(vork::GuardedPtr<Channel>());
            row->setVisible(false);
        }
        name_->setValue(vork::String());
        Enable(false);
    }
    // Also false without a channel, so that the buttons are off in the empty page as well.
    const bool typeEditable = live && item && !predefined;
    for (wxWindow* w : { static_cast<wxWindow*>(typeBox_), static_cast<wxWindow*>(performance_),
             static_cast<wxWindow*>(stopwatch_), static_cast<wxWindow*>(countDown_) })
        w->Enable(typeEditable);
    // Showing through the sizer switches every window of the block, which is what lets
    // isInitialValueShown() and isPerformanceShown() ask the windows themselves.
    column_->Show(initialSizer_, showInitial, true);
    column_->Show(performanceSizer_, showPerformance, true);
    // Needed after the blocks change, so that the rows below move up into the space of a hidden
    // block.
    Layout();
}

// Stores the page in one undo step: the type first, then the values. If updating_ is set the call
// comes from the page filling its controls, or from inside another write, and is ignored.
void TimerEditor::writeTimer()
{
    Channel* live = channel();
    SetupChannel* own = ownChannel(live);
    if (!live || !own || !own->item() || updating_)
        return;
    // Declared outside the block so that the text survives it. The undo scope and the busy flag
    // have to end before the refresh and the message box.
    vork::String refused;
    {
        SetupUndoScope scope(live->getSetup(), vork::translate("Modified Timer Channel"));
        TimerEditorBusy busy(updating_);
        const TimerType type = chosenType();
        // a write the setup refuses (a type it has no source for, an input that would make a loop)
        // is taken back whole
        try {
            // Compares the raw id and not typeOf(). A channel with an unknown id therefore gets
            // the real Count Down id, 217, at its first write.
            if (static_cast<std::uint16_t>(type) != own->item()->getReferenceId())
                timers::changeType(*live, type);
            // After changeType(), because leaving Performance deletes the performance values and
            // entering it needs them written afresh.
            writeValues(*live, *own, type);
        } catch (const vork::Exception& e) {
            refused = e.message();
            // Takes back the type change, too, if it was a later value that was refused.
            scope.cancel();
        }
    }
    if (refused.empty())
        return;
    // The controls still show the refused input; this puts the stored values back before the box
    // opens.
    refresh();
    // The box runs its own event loop, during which the page can receive update events; by now the
    // write is over and the page agrees with the setup.
    platform::ui::messageBox(vork::toUtf8(refused), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR, this);
}

// Expects to run inside writeTimer()'s undo scope, with an existing item whose type has already
// been changed. A refusal leaves as an exception that writeTimer() catches, so nothing here has to
// undo a half-done write.
void TimerEditor::writeValues(Channel& live, SetupChannel& own, TimerType type)
{
    SetupItemPtr item = own.item();
    const vork::String name = name_->getValue();
    // Skipped when equal, so that an ordinary change of a value does not count as a renaming.
    if (name != live.getName())
        live.setName(name);
    item->insertValueT<std::uint8_t>(VID_HOURS, static_cast<std::uint8_t>(hours_->value()));
    item->insertValueT<std::uint8_t>(VID_MINUTES, static_cast<std::uint8_t>(minutes_->value()));
    item->insertValueT<std::uint8_t>(VID_SECONDS, static_cast<std::uint8_t>(seconds_->value()));
    item->insertValueT<std::uint16_t>(VID_MILLISECS, static_cast<std::uint16_t>(milliseconds_->value()));
    // These values belong to performance timers. For the other types the controls are hidden, and
    // writing them would bring back what changeType() has just removed.
    if (type == TimerType::Performance) {
        vork::GuardedPtr<SetupChannel> picked = input_->outputSetupChannel();
        own.setSource(1, vork::GuardedPtr<Channel>(picked.get()));
        SetupItemPtr andItem = andInput_->channelItem();
        item->setReference(timers::andInputKey, andItem.get());
        // Right after a change to Performance these values are absent, so they are stored even
        // where they equal the defaults read() would give.
        writeIfChanged<std::uint8_t>(*item, VID_COMPARATOR, startComparison_->value());
        writeIfChanged<std::uint8_t>(*item, VID_COMPARATOR2, stopComparison_->value());
        writeIfChanged<double>(*item, VID_LOW, startLimit_->value());
        writeIfChanged<double>(*item, VID_HIGH, stopLimit_->value());
        writeIfChanged<std::uint16_t>(*item, VID_OPERATOR, operation_->value());
        own.setInputUnits(units_->value());
    }
    // Done for every type and on every write, so that a timer edited here ends up with its gauge
    // code and a monitor gauge, whichever field was changed.
    item->insertValueIfChangedT<std::uint16_t>(VID_GAUGE, timers::gaugeCode);
    ensureMonitorGauge(monitorGaugeGroup(live.getSetup()), item.get());
}

// Update events come often, so the page compares a single stamp and reloads when the setup has
// really changed. That covers undo, changes made elsewhere and the page's own finished writes.
void TimerEditor::onUpdateUI(wxUpdateUIEvent& event)
{
    // Lets other handlers see the event as well, including on the early returns.
    event.Skip();
    Channel* live = channel();
    if (!live)
        return;
    const std::int64_t stamp = live->getSetup().changeStamp();
    if (stamp == lastStamp_)
        return;
    // A write is in progress: reloading now would overwrite controls whose values have not been
    // stored yet. The stamp is taken over and the reload skipped.
    if (updating_) {
        lastStamp_ = stamp;
        return;
    }
    refresh();
}

// --- quick setup

void TimerEditor::showQuickSetupMenu()
{
    // May live on the stack, since PopupMenu() returns after the menu has closed.
    vork::gui::wx::MenuPopup menu;
    menu.append(vork::translate("Distance Timer..."), [this] { runDistanceTimerDialog(); });
    menu.append(vork::translate("Speed Range Timer..."), [this] { runSpeedTimerDialog(); });
    // The button is a direct child of the page, so its rectangle is already in the page's
    // coordinates, which PopupMenu() expects. The menu opens at the button's lower left corner.
    const wxRect r = quickSetup_->GetRect();
    PopupMenu(&menu, r.GetLeft(), r.GetBottom());
}

// Cancelling leaves the timer as it is. After OK, configureSpeedTimer() asks for the channel again
// instead of being handed the pointer from before the dialog, as it could have changed while the
// dialog was open.
void TimerEditor::runSpeedTimerDialog()
{
    Channel* live = channel();
    if (!live)
        return;
    SpeedTimerDialog dialog(this, live->getSetup());
    if (dialog.ShowModal() != wxID_OK)
        return;
    configureSpeedTimer(dialog.fromSpeed(), dialog.toSpeed(), dialog.unit());
}

void TimerEditor::runDistanceTimerDialog()
{
    if (!channel())
        return;
    DistanceTimerDialog dialog(this);
    if (dialog.ShowModal() != wxID_OK)
        return;
    configureDistanceTimer(dialog.distance(), dialog.speedUnit());
}

// Puts the preset into the controls and lets writeTimer() store it, so a preset takes the same
// path as typed values. writeValues() stores these controls when Performance is the chosen type,
// so that button has to be set.
void TimerEditor::configureSpeedTimer(double from, double to, const vork::UnitAndQuantity& unit)
{
    Channel* live = channel();
    if (!live)
        return;
    // Spans the write and the reset trigger, so that both belong to one action for undo.
    SetupUndoScope scope(live->getSetup(), vork::translate("Configure Speed Timer"));
    const timers::Preset p = timers::speedRangePreset(from, to, unit);
    {
        // Keeps each control's signal from writing a half-filled preset. The inner block has to
        // close before writeTimer(), which would return at once if the flag were still set.
        TimerEditorBusy busy(updating_);
        input_->setChannelByName(timers::speedInputName);
        units_->setValue(p.inputUnits);
        startComparison_->selectValue(p.startComparison);
        startLimit_->setValue(p.startLimit);
        operation_->selectValue(p.operation);
        stopComparison_->selectValue(p.stopComparison);
        stopLimit_->setValue(p.stopLimit);
    }
    writeTimer();
    applyResetTriggerDefault();
}

void TimerEditor::configureDistanceTimer(double distance, const vork::UnitAndQuantity& speedUnit)
{
    Channel* live = channel();
    if (!live)
        return;
    SetupUndoScope scope(live->getSetup(), vork::translate("Configure Distance Timer"));
    const vork::String& unit = speedUnit.unit;
    // distancePreset() appends "/s" itself, so it is given the bare symbol: "m/s" goes in as "m"
    // and comes back as "m/s".
    timers::Preset p = timers::distancePreset(distance, unit.endsWith(vork::String("/s")) ? unit.mid(0, unit.length() - 2) : unit);
    // The chosen unit replaces the one the preset built. A unit such as "km/h" has no "/s" to drop
    // and would otherwise come out as "km/h/s".
    p.inputUnits = speedUnit;
    {
        TimerEditorBusy busy(updating_);
        input_->setChannelByName(timers::speedInputName);
        units_->setValue(p.inputUnits);
        startComparison_->selectValue(p.startComparison);
        startLimit_->setValue(p.startLimit);
        operation_->selectValue(p.operation);
        stopComparison_->selectValue(p.stopComparison);
        stopLimit_->setValue(p.stopLimit);
        // Set along with the operation, since the text after it depends on both: an integrated
        // "m/s" reads "m".
        valueUnits_->SetLabel(timers::valueUnitsText(p.operation, p.inputUnits));
    }
    writeTimer();
    applyResetTriggerDefault();
}

// Gives a freshly configured timer a key for Reset, but just for this display code and where no
// Reset trigger is set yet.
void TimerEditor::applyResetTriggerDefault()
{
    Channel* live = channel();
    SetupChannel* own = ownChannel(live);
    if (!live || !own || !own->item() || live->getSetup().displayModel().code != 8)
        return;
    TriggerSelectorUI* reset = triggerRow(TimerReset);
    // A description that is not empty means a trigger is already stored; it is the user's choice
    // and stays.
    if (!reset || !TriggerStore(live->getSetup(), TimerReset).description(*own->item()).empty())
        return;
    // The target has to be set before the key, so that the key is set for this timer and not for
    // whatever the row pointed at before.
    reset->setTarget(vork::GuardedPtr<Channel>(live));
    reset->setTimerTriggerKey();
    reset->setTarget(vork::GuardedPtr<Channel>(live));
}
