// The warning message grid's model and cell editors.
#include "trelliq/alarms/warning_message_model.h"

#include "trelliq/alarms/alarm_info.h"
#include "trelliq/alarms/internal/grid_header.h"
#include "trelliq/alarms/warning_messages.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/tid_model.h"
#include "setupvocab/vocabulary.h"
#include "vork/widgets/text_edit.h"
#include "vork/base/format.h"

namespace {

// Every column but Warning Label maps to VID_FORMAT, channel columns included, so callers rule
// those out with isChannelColumn() first.
std::uint16_t labelVidOf(int column)
{
    return column == WarningMessageModel::WarningLabel ? VID_VARSTR : VID_FORMAT;
}

bool isChannelColumn(int column)
{
    return column == WarningMessageModel::Input || column == WarningMessageModel::LabelInput;
}

} // namespace

WarningMessageModel::WarningMessageModel() = default;

WarningMessageModel::~WarningMessageModel()
{
    // The signal handler captures this, and listened_ is registered with this model as its
    // listener. Both ties end here, before the members they use are destroyed.
    sourceChanged_.disconnect();
    setListenedItem(listened_, *this, nullptr);
}

// The old connection goes first, so the previous source can't notify a model that already shows
// another sensor. A null or invalid sensor leaves source_ null, which rowCount() turns into an
// empty grid.
void WarningMessageModel::setSensor(const SetupItemPtr& sensor)
{
    sourceChanged_.disconnect();
    source_ = nullptr;
    if (sensor && sensor->isValid()) {
        source_ = vork::RefCountedGuardedPtr<TidModel>(new TidModel(sensor->childGroup(TID_GROUP, true)));
        sourceChanged_ = source_->dataChanged.connect(static_cast<const vork::GuardedObject*>(this),
            [this](const vork::ModelSelection&, const vork::Model*) { notifyAllChanged(); });
    }
    // The rows themselves may differ now, so the views need a full reset after source_ is swapped,
    // not just a change notice.
    reset();
}

// Rows come from the sensor, not from this channel, so switching it changes only cell contents and
// a change notice is enough. With a gone channel the listener is set to no item and the channel
// columns read as empty.
void WarningMessageModel::setSetupChannel(const vork::GuardedPtr<SetupChannel>& channel)
{
    setupChannel_ = channel;
    SetupChannel* live = setupChannel_.get();
    setListenedItem(listened_, *this, live ? live->item() : nullptr);
    notifyAllChanged();
}

void WarningMessageModel::onNodeEvent(const SetupNodeEvent&)
{
    // The event isn't examined: a change to the listened item can touch the cells of more than one
    // row, so all are refreshed.
    notifyAllChanged();
}

SetupItemPtr WarningMessageModel::channelItem() const
{
    SetupChannel* live = setupChannel_.get();
    return live ? live->item() : nullptr;
}

// This is the test for an existing row that flags(), data(), text(), the setters and
// createEditor() share; null means there is nothing to show or edit.
SetupItemPtr WarningMessageModel::labelAt(int row) const
{
    TidModel* source = source_.get();
    return source ? source->itemAt(row) : nullptr;
}

vork::String WarningMessageModel::sizingText(int column)
{
    switch (column) {
    case Input:
    case LabelInput: return vork::String("Long-ish Channel Name");
    case WarningLabel: return vork::String("A relatively long warning text");
    case LabelInputFormat: return vork::String("########.######");
    default: return vork::String();
    }
}

const char* WarningMessageModel::helpId(int column)
{
    // The order must follow the Column enum, since the column indexes the array directly.
    static const char* const ids[] = { "WarningMessageModel/Input", "WarningMessageModel/WarningLabel",
        "WarningMessageModel/LabelInput", "WarningMessageModel/LabelInputFormat" };
    return column >= 0 && column < ColumnCount ? ids[column] : "";
}

std::uint16_t WarningMessageModel::keyOf(int column)
{
    // Anything other than Input yields the label input key, so a writer has to check
    // isChannelColumn() before using the result.
    return column == Input ? warnings::inputKey : warnings::labelInputKey;
}

SetupItemPtr WarningMessageModel::referencedItem(int row, int column) const
{
    SetupItemPtr item = channelItem();
    // The entry is looked up by its stored row number, not by its position in the group.
    SetupItemPtr entry = item ? warnings::entryForRow(*item, row) : nullptr;
    return entry ? entry->getReference(keyOf(column)) : nullptr;
}

void WarningMessageModel::setReferencedChannel(int row, int column, const vork::GuardedPtr<Channel>& channel)
{
    SetupChannel* own = setupChannel_.get();
    SetupChannel* picked = primarySetupChannel(channel.get());
    // All refusals come before the undo scope opens, so a rejected pick leaves no undo step. A
    // null pick is refused too, which means this method can't clear a reference.
    if (!own || !picked || !picked->item() || picked == own || !isChannelColumn(column) || !labelAt(row))
        return;
    SetupUndoScope scope(own->getSetup(), vork::translate("Set condition input channel"));
    // The entry is taken by position here, so entry i has to name label i, the order that
    // validateWarningMessages() sets up.
    if (SetupItemPtr entry = own->item()->childAt(TID_GROUP, row))
        entry->setReference(keyOf(column), picked->item().get());
}

void WarningMessageModel::setLabelText(int row, int column, const vork::String& text)
{
    // The label is fetched again at commit time by row; a row that disappeared while the editor
    // was open makes the call do nothing.
    SetupItemPtr label = labelAt(row);
    if (!label || isChannelColumn(column))
        return;
    SetupUndoScope scope(*label, vork::translate(column == WarningLabel ? "Set warning label" : "Set label input format"));
    label->insertUtf16(labelVidOf(column), text);
}

int WarningMessageModel::rowCount(const vork::ModelIndex& parent) const
{
    TidModel* source = source_.get();
    // The grid is flat: a valid parent has no children and gets 0.
    return source && !parent.isValid() ? source->rowCount() : 0;
}

int WarningMessageModel::columnCount(const vork::ModelIndex&) const
{
    return ColumnCount;
}

vork::String WarningMessageModel::columnTitle(int column, const vork::ModelIndex&) const
{
    static const char* const titles[] = { "Input", "Warning Label", "Label Input", "Label Input Format" };
    return column >= 0 && column < ColumnCount ? vork::translate(titles[column]) : vork::String();
}

vork::Variant WarningMessageModel::headerData(const vork::ModelIndex& index, int kind) const
{
    return alarmGridHeader(columnTitle(index.column()), helpId(index.column()), index.column(), kind);
}

std::uint32_t WarningMessageModel::flags(const vork::ModelIndex& index) const
{
    return labelAt(index.row()) && index.column() >= 0 && index.column() < ColumnCount ? vork::ItemPlain : 0u;
}

vork::String WarningMessageModel::text(const vork::ModelIndex& index, int kind) const
{
    SetupItemPtr label = labelAt(index.row());
    // Only the display and alternative text kinds are answered; other kinds give an empty string.
    if (!label || (kind != vork::RoleDisplay && kind != vork::RoleAltText))
        return vork::String();
    if (isChannelColumn(index.column())) {
        SetupItemPtr target = referencedItem(index.row(), index.column());
        // The name is resolved on each call from reference to item to channel, so a renamed
        // channel shows its current name and an unresolved one shows an empty cell.
        vork::GuardedPtr<Channel> channel = target ? target->setup().channelForItem(target.get()) : vork::GuardedPtr<Channel>();
        return channel ? channel->getDisplayName() : vork::String();
    }
    if (index.column() == WarningLabel || index.column() == LabelInputFormat)
        return label->getString(labelVidOf(index.column()));
    return vork::String();
}

vork::Variant WarningMessageModel::data(const vork::ModelIndex& index, int role) const
{
    if (!labelAt(index.row()))
        return vork::noValue();
    // The source value equals the displayed text. RoleDisplay is passed instead of role because
    // text() would return an empty string for RoleSourceValue.
    if (role == vork::RoleDisplay || role == vork::RoleSourceValue)
        return vork::Variant(text(index, vork::RoleDisplay));
    return vork::noValue();
}

bool WarningMessageModel::removeSelection(const vork::ModelSelection& selection)
{
    if (!removeHandler_)
        return false;
    // The model removes nothing itself. True means that the handler was called, not that rows are
    // gone.
    removeHandler_(selection);
    return true;
}

wxWindow* WarningMessageModel::createEditor(wxWindow* parent, vork::Model*, const vork::ModelIndex& index,
    const vork::EditorAlignment&, vork::ModelEditorHost* host)
{
    using namespace vork::gui::wx;
    SetupItemPtr label = labelAt(index.row());
    if (!label)
        return nullptr;
    // The editor's handlers hold a guarded pointer and the plain row and column, so they can run
    // after the model has gone: the write is then skipped and finish() still ends the edit.
    vork::GuardedPtr<WarningMessageModel> self(this);
    const int row = index.row();
    const int column = index.column();
    const auto finish = [host] {
        if (host)
            host->endEdit(vork::CloseEditorAction::Commit);
    };
    if (isChannelColumn(column)) {
        SetupChannel* own = setupChannel_.get();
        if (!own)
            return nullptr;
        auto* picker = new ChannelPicker(parent, ChannelPicker::HideNone, wxBORDER_THEME);
        picker->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&own->getSetup().channelFilterModel(1024)));
        picker->setExcludedChannel(editedChannel_);
        picker->setFieldName(columnTitle(column));
        picker->setChannelItem(referencedItem(row, column).get());
        // Connected only after setChannelItem(), so filling in the current channel can't be taken
        // for a choice by the user. The reference is written before finish() ends the edit.
        picker->channelChanged.connect(picker, [self, row, column, finish](const vork::GuardedPtr<Channel>& picked) {
            if (self)
                self->setReferencedChannel(row, column, picked);
            finish();
        });
        return picker;
    }
    if (column == WarningLabel || column == LabelInputFormat) {
        // The editor starts with the stored text; wxTE_PROCESS_ENTER lets the control receive the
        // Enter key instead of the dialog's default handling.
        auto* edit = new TextEdit(parent, label->getString(labelVidOf(column)), wxTE_PROCESS_ENTER);
        edit->textCommitted.connect(edit, [self, row, column, finish](const vork::String& text) {
            if (self)
                self->setLabelText(row, column, text);
            finish();
        });
        return edit;
    }
    return nullptr;
}
