// The warning message page of the alarm editor.
#include "trelliq/alarms/alarm_editor_page_warning.h"

#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/alarms/alarm_editor_page_alarm.h"
#include "trelliq/alarms/alarm_info.h"
#include "trelliq/alarms/warning_message_model.h"
#include "trelliq/alarms/warning_messages.h"
#include "trelliq/common/help_ids.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

using namespace vork::gui::wx;

namespace {

// The constructor restores the grid layout under this key and the destructor saves it under the
// same one, so a changed key leaves layouts already stored unread.
const char* const kMessageEditorKey = "AlarmEditorPageWarningMessage/conditionEditor";
// Indexed by the same 0, 1, 2 as edits_ and the label and id arrays of the constructor: on, off,
// minimum on. Reordering one of them alone would write an edit's value into another timing.
constexpr std::uint16_t kTimingVids[3] = { VID_ON_TIME, VID_OFF_TIME, VID_MIN };

void attachWarningHelp(const char* id, wxWindow* window)
{
    (void)trelliq_help::helpIds();
    setWindowHelp(id, window);
}

} // namespace

AlarmEditorPageWarningMessage::AlarmEditorPageWarningMessage(wxWindow* container)
    : AlarmEditorPage(container, "AlarmEditorPageWarningMessage")
    , model_(new WarningMessageModel)
    , editor_(std::make_unique<GenericModelEditor>())
{
    // A removal asked for through the model ends in the same method as the Remove button. The
    // selection passed in is ignored, because onRemoveMessages reads the grid's own.
    model_->setRemoveHandler([this](const vork::ModelSelection&) { onRemoveMessages(); });

    auto* messages = new LabelDivider(this, vork::translate("Messages"));
    wxBoxSizer* editorSizer = editor_->createGrid(this, 0x1C23);
    editor_->setModel(model_.get());
    AbstractModelGrid* table = editor_->grid();
    // The model is also the factory for the cell editors, so the grid holds it in two roles and
    // the destructor has to detach both.
    table->setEditorFactory(model_.get());
    table->setAxesSpacing(1);
    table->setColumnAxisValue(static_cast<float>(dpiScale(this, 48)));
    std::vector<vork::String> samples;
    for (int c = 0; c < WarningMessageModel::ColumnCount; ++c)
        samples.push_back(WarningMessageModel::sizingText(c));
    sizeGridColumns(*table, samples);

    auto* timeouts = new LabelDivider(this, vork::translate("Timeouts"));
    const char* const labels[3] = { "On Time [s]", "Off Time [s]", "Min On Time [s]" };
    const char* const labelIds[3] = { "AlarmEditorPageWarningMessage/labelOnTime",
        "AlarmEditorPageWarningMessage/labelOffTime", "AlarmEditorPageWarningMessage/labelMinOnTime" };
    const char* const editIds[3] = { "AlarmEditorPageWarningMessage/editOnTime",
        "AlarmEditorPageWarningMessage/editOffTime", "AlarmEditorPageWarningMessage/editMinOnTime" };
    const int s = defaultSpacing();
    auto* times = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 3; ++i) {
        auto* label = new Label(this, vork::translate(labels[i]));
        edits_[i] = new DoubleEdit(this, 0.0);
        edits_[i]->setDecimals(3);
        attachWarningHelp(labelIds[i], label);
        attachWarningHelp(editIds[i], edits_[i]);
        times->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, s);
        times->Add(edits_[i], 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, s);
        // The index is captured by value, so each edit keeps reporting its own position after the
        // loop has ended.
        edits_[i]->valueChanged.connect(this, [this, i](double v) { onTimeChanged(i, v); });
    }
    times->AddStretchSpacer();
    attachWarningHelp("AlarmEditorPageWarningMessage/messagesBox", messages);
    attachWarningHelp("AlarmEditorPageWarningMessage/conditionGrid", table);
    attachWarningHelp("AlarmEditorPageWarningMessage/timeoutsBox", timeouts);
    // Has to follow sizeGridColumns: a stored layout then goes over the widths taken from the
    // sample texts instead of being overwritten by them.
    restoreEditorLayout(*editor_, kMessageEditorKey);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(messages, 0, wxEXPAND | wxALL, s);
    column->Add(editorSizer, 1, wxEXPAND | wxLEFT | wxRIGHT, s);
    column->Add(timeouts, 0, wxEXPAND | wxALL, s);
    column->Add(times, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, s);
    SetSizer(column);

    if (Button* add = editor_->button(GenericModelEditor::Add))
        add->clicked.connect(this, [this] { onAddMessage(); });
    if (Button* remove = editor_->button(GenericModelEditor::Remove))
        remove->clicked.connect(this, [this] { onRemoveMessages(); });
    table->selectionChanged.connect(this, [this](const vork::ModelSelection&) { updateButtons(); });
    // Comes last because refresh uses the model, the grid and all three edits. Called from the
    // constructor, it runs this class's version even if a derived class overrides it.
    refresh();
}

AlarmEditorPageWarningMessage::~AlarmEditorPageWarningMessage()
{
    // Saved while the grid still has its model and columns, before the detaching below.
    saveEditorLayout(*editor_, kMessageEditorKey);
    // The grid is a child window of the page, and child windows are destroyed by the base class,
    // after the members model_ and editor_. Without the detaching it would hold pointers to
    // objects this page has already released.
    if (AbstractModelGrid* table = editor_->grid()) {
        table->setEditorFactory(nullptr);
        table->setModel(nullptr);
    }
    // The handler captures this, and the model is reference counted, so it could outlive the page
    // and call into it.
    model_->setRemoveHandler({});
}

AbstractModelGrid* AlarmEditorPageWarningMessage::grid() const
{
    return editor_->grid();
}

vork::String AlarmEditorPageWarningMessage::displayName() const
{
    Channel* c = channel();
    return c ? c->getDisplayName() : vork::String();
}

void AlarmEditorPageWarningMessage::setChannel(const vork::GuardedPtr<Channel>& channel)
{
    // The comparison needs the old channel, so it precedes the base call. Setting the same channel
    // again, as refresh does, keeps the selection.
    if (channel.get() != this->channel() && grid())
        grid()->clearSelection();
    AlarmEditorPage::setChannel(channel);
}

void AlarmEditorPageWarningMessage::refresh()
{
    if (!model_)
        return;
    // While this guard lives, isUpdating() holds and onTimeChanged writes nothing, so values that
    // showTimes puts into the edits are not stored back as user input.
    Updating updating(*this);
    // The model loses its sensor and the open cell edit is cancelled before anything is validated,
    // so a half-typed value is not carried over to the channel being loaded.
    model_->setSensor(nullptr);
    grid()->endEdit(vork::CloseEditorAction::Cancel);
    setupChannel_ = vork::GuardedPtr<SetupChannel>();
    Channel* live = channel();
    if (SetupChannel* own = primarySetupChannel(live))
        setupChannel_ = vork::GuardedPtr<SetupChannel>(own);
    if (SetupChannel* own = setupChannel_.get(); own && own->item()) {
        // Spans both validations, so their repairs undo together. It closes before the model is
        // filled.
        SetupUndoScope scope(*own->item(),
            vork::FormatArgs(vork::translate("Validate warning message setup (%0)")).arg(displayName()).str());
        // When this reports true, the channel is set anew and this pass stops: messages are not
        // validated and the model is not filled from here.
        if (validateAlarmSetup(*own->item())) {
            setChannel(vork::GuardedPtr<Channel>(live));
            return;
        }
        warnings::validateWarningMessages(*own->item(), sensorItem().get());
    }
    // The sensor goes in last, once the model knows both channels. Without a sensor the model
    // keeps the null set at the top.
    model_->setEditedChannel(vork::GuardedPtr<Channel>(live));
    model_->setSetupChannel(setupChannel_);
    if (sensorItem())
        model_->setSensor(sensorItem());
    showTimes();
    updateButtons();
}

void AlarmEditorPageWarningMessage::showTimes()
{
    const SetupItemPtr& sensor = sensorItem();
    if (!sensor)
        return; // the edits keep their last values
    // Stored milliseconds become seconds, 1234 showing as 1.234, which is why the edits have three
    // decimals.
    for (int i = 0; i < 3; ++i)
        edits_[i]->setValue(warnings::timingMs(*sensor, kTimingVids[i]) / 1000.0);
}

void AlarmEditorPageWarningMessage::onNodeEvent(const SetupNodeEvent& event)
{
    AlarmEditorPage::onNodeEvent(event);
    updateButtons();
}

void AlarmEditorPageWarningMessage::onTimeChanged(int which, double seconds)
{
    if (const SetupItemPtr& sensor = sensorItem(); sensor && !isUpdating())
        warnings::setTiming(*sensor, kTimingVids[which], seconds, displayName());
    // Runs whether the value was stored, refused or skipped, so the edits return to what the
    // sensor holds.
    showTimes();
}

void AlarmEditorPageWarningMessage::onOnTimeChanged(double seconds)
{
    onTimeChanged(0, seconds);
}

void AlarmEditorPageWarningMessage::onOffTimeChanged(double seconds)
{
    onTimeChanged(1, seconds);
}

void AlarmEditorPageWarningMessage::onMinOnTimeChanged(double seconds)
{
    onTimeChanged(2, seconds);
}

void AlarmEditorPageWarningMessage::onAddMessage()
{
    SetupChannel* own = setupChannel_.get();
    const SetupItemPtr& sensor = sensorItem();
    if (!sensor || !own || !own->item())
        return;
    {
        // The inner block ends the undo step before the selection moves. The new message is
        // appended, so selecting the last row selects it.
        SetupUndoScope scope(*sensor, vork::FormatArgs(vork::translate("Add warning message (%0)")).arg(displayName()).str());
        warnings::appendWarningMessage(*own->item());
    }
    selectLastGridRow(*grid());
    updateButtons();
}

void AlarmEditorPageWarningMessage::onRemoveMessages()
{
    SetupChannel* own = setupChannel_.get();
    // A copy, not a reference as in onAddMessage: the removal keeps working on this item even if
    // sensorItem() changes meanwhile.
    const SetupItemPtr sensor = sensorItem();
    const std::vector<int> rows = grid()->selection().sortedRows();
    if (rows.empty() || !sensor || !own || !own->item())
        return;
    // An open edit belongs to a row that may vanish or move up, so it is dropped before the rows
    // change.
    grid()->endEdit(vork::CloseEditorAction::Cancel);
    const int select = removeAlarmConditions(*sensor, *own->item(), displayName(), rows);
    vork::Model* model = grid()->model();
    // The proposed row is used only if it still exists. With 2 rows left, a proposal of 2 or of -1
    // falls through to the last row, 1.
    if (select >= 0 && model && select < model->rowCount()) {
        grid()->setSelection(vork::ModelSelection(model->index(select, 0)));
        grid()->ensureSelectionVisible();
    } else {
        selectLastGridRow(*grid());
    }
    updateButtons();
}

void AlarmEditorPageWarningMessage::updateButtons()
{
    // Set before the editor updates its buttons, so that Remove follows the current selection.
    editor_->removeAllowed = !grid()->selection().isEmpty();
    editor_->updateButtons();
}
