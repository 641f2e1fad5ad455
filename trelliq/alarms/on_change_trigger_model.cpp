// The on-change trigger of a setup: its items, events and the two channel lists.
#include "trelliq/alarms/on_change_trigger_model.h"

#include <algorithm>

#include "setupvocab/vocabulary.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/keypad_events.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/tid_model.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/base/format.h"
#include "vork/model/model_selection.h"

namespace {

// Keeps the on-change trigger of a setup as two outputs, trigger and revert, that refer to the
// same channels, and two on-change items of the same names that hold the delays. reload builds the
// available and selected lists from the setup, moveRows changes only these lists, and apply writes
// the selected one to both outputs and registers their events. Delays are written at once, without
// apply. Setup events mark the model dirty, and endUpdate then reloads and emits changed, so a
// reload replaces moves that were not applied.
const char* const kOnChangeTriggerName = "On Change Trigger";
const char* const kOnChangeRevertName = "On Change Revert Trigger";
constexpr std::uint32_t kOnChangeChannelFlags = 1024;
// In each output this reference key points at its on-change item and not at a channel; reload has
// to skip it.
constexpr std::uint16_t kItemKey = 65;
constexpr std::uint8_t kTriggerEventType = 6;
constexpr std::uint8_t kRevertEventType = 29;
constexpr std::uint16_t kMinRevertMs = 1000;
constexpr std::uint16_t kMaxRevertMs = 30000;

} // namespace

OnChangeTriggerModel::OnChangeTriggerModel(Setup& setup)
    : setup_(&setup)
    , available_(new ChannelModel)
    , selected_(new ChannelModel)
{
    source_ = vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup_->channelFilterModel(kOnChangeChannelFlags));
    // A change in the filtered channels rebuilds both lists, so moves not yet applied are lost.
    if (ChannelFilterModel* source = source_.get())
        sourceChanged_ = source->dataChanged.connect(static_cast<const vork::GuardedObject*>(this),
            [this](const vork::ModelSelection&, const vork::Model*) { reload(); });
    reload();
    setup_->addSetupListener(this);
    // The delays live in the on-change items, so their group is listened to as well as the setup
    // and the outputs.
    if (SetupItemPtr main = setup_->setupItem()) {
        onChangeGroup_ = main->childGroup(TID_ON_CHANGE, true);
        if (onChangeGroup_)
            onChangeGroup_->addListener(this);
    }
}

OnChangeTriggerModel::~OnChangeTriggerModel()
{
    // Each registration made with this object is undone here; a later event would otherwise reach
    // a deleted listener.
    setup_->removeSetupListener(this);
    if (onChangeGroup_)
        onChangeGroup_->removeListener(this);
    setListenedItem(triggerOutput_, *this, nullptr);
    setListenedItem(revertOutput_, *this, nullptr);
    sourceChanged_.disconnect();
}

// --- items

SetupItemPtr OnChangeTriggerModel::findOnChangeItem(const char* name) const
{
    SetupItemPtr main = setup_->setupItem();
    return main ? main->findShallowUtf8(TID_ON_CHANGE, VID_NAME, name) : nullptr;
}

SetupItemPtr OnChangeTriggerModel::ensureOnChangeItem(const char* name, std::uint8_t direction)
{
    // An item that exists is returned untouched, and direction counts only for a new one. A new
    // item starts with delay 0 and timeout 1000 ms.
    if (SetupItemPtr found = findOnChangeItem(name))
        return found;
    SetupUndoScope scope(*setup_, vork::FormatArgs(vork::translate("Create %0")).arg(vork::String(name)).str());
    SetupItemPtr main = setup_->setupItem();
    SetupItemPtr item = main ? main->insertChild(TID_ON_CHANGE, -1) : nullptr;
    if (!item)
        return nullptr;
    item->insertString(VID_NAME, name);
    item->insertValueT<std::uint8_t>(VID_DIRECTION, direction);
    item->insertValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0);
    item->insertValueT<std::uint16_t>(VID_MILLISECS, kMinRevertMs);
    return item;
}

// A held output is kept without a search. One found by name is stored through setListenedItem, so
// that its events arrive here and its removal can clear the holder.
void OnChangeTriggerModel::findOutput(SetupItemPtr& holder, const char* name)
{
    if (holder)
        return;
    SetupItemPtr main = setup_->setupItem();
    SetupItemPtr found = main ? main->findShallowUtf8(TID_OUTPUT, VID_NAME, name) : nullptr;
    if (found)
        setListenedItem(holder, *this, found);
}

void OnChangeTriggerModel::findTriggerOutput()
{
    findOutput(triggerOutput_, kOnChangeTriggerName);
}

void OnChangeTriggerModel::findRevertOutput()
{
    findOutput(revertOutput_, kOnChangeRevertName);
}

void OnChangeTriggerModel::ensureOutput(
    SetupItemPtr& holder, const char* name, const char* undoText, std::uint8_t direction)
{
    findOutput(holder, name);
    if (holder)
        return;
    SetupUndoScope scope(*setup_, vork::translate(undoText));
    SetupItemPtr main = setup_->setupItem();
    SetupItemPtr output = main ? main->insertChild(TID_OUTPUT, -1) : nullptr;
    if (!output)
        return;
    output->insertString(VID_NAME, name);
    output->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 1);
    // The on-change item is found or made inside the same undo scope, so that output, item and
    // reference belong to one creation.
    if (SetupItemPtr onChange = ensureOnChangeItem(name, direction))
        output->setReference(kItemKey, onChange.get());
    // The new output is picked up by name like an existing one, which also registers the listener.
    findOutput(holder, name);
}

void OnChangeTriggerModel::ensureTriggerOutput()
{
    ensureOutput(triggerOutput_, kOnChangeTriggerName, "Create On Change Trigger Output", 0);
}

void OnChangeTriggerModel::ensureRevertOutput()
{
    ensureOutput(revertOutput_, kOnChangeRevertName, "Create On Change Revert Trigger Output", 1);
}

std::uint16_t OnChangeTriggerModel::revertPage() const
{
    // Display code 8 has its revert event on page 6; other models get 0xFFFF, and
    // registerOutputEvent adds nothing for a page the setup lacks.
    return setup_->displayModel().code == 8 ? 6 : 0xFFFF;
}

void OnChangeTriggerModel::registerOutputEvent(SetupItem& output, std::uint16_t page, std::uint8_t eventType)
{
    if (!setup_->pageItem(page))
        return;
    KeypadEvents(*setup_).addButtonEvent(output, page, eventType, eventKey, 1, revertPage());
}

void OnChangeTriggerModel::removeOutputEvents()
{
    KeypadEvents events(*setup_);
    events.removeButton(0, eventKey);
    events.removeButton(revertPage(), eventKey);
}

void OnChangeTriggerModel::removeTriggers()
{
    SetupUndoScope scope(*setup_, vork::translate("Remove On Change Triggers"));
    for (SetupItemPtr* holder : { &triggerOutput_, &revertOutput_ }) {
        // The local pointer keeps hold of the output after the holder is cleared. The listener
        // goes first, so removing the output does not report back through it.
        SetupItemPtr output = *holder;
        if (!output)
            continue;
        setListenedItem(*holder, *this, nullptr);
        if (output->isValid())
            output->remove();
    }
    removeOutputEvents();
}

// --- lists

bool OnChangeTriggerModel::isSelectableChannel(const vork::GuardedPtr<Channel>& channel)
{
    if (!channel)
        return false;
    // The names of the two outputs are among the reserved ones, so a trigger is not offered as its
    // own cause.
    const vork::String& name = channel->getName();
    for (const char* reserved : { "EVENT MGR", kOnChangeTriggerName, kOnChangeRevertName, "_LTM_DATA_COLLATOR_" })
        if (name == vork::String(reserved))
            return false;
    return true;
}

// Rebuilds both lists from the setup. The outputs are looked up first, because one may have
// appeared since the last call; without a trigger output the selected list is empty, and without a
// source both are.
void OnChangeTriggerModel::reload()
{
    findTriggerOutput();
    findRevertOutput();
    ChannelFilterModel* source = source_.get();
    std::vector<vork::GuardedPtr<Channel>> chosen;
    if (triggerOutput_ && source) {
        // The trigger output alone is read, since apply gives the revert output the same
        // references. The list follows the order of the entries, not their keys.
        const int n = triggerOutput_->childCount(TID_REFERENCE);
        for (int i = 0; i < n; ++i) {
            SetupItemPtr entry = triggerOutput_->childAt(TID_REFERENCE, i);
            if (!entry)
                continue;
            const std::uint16_t key = entry->getValueT<std::uint16_t>(VID_RID, 0);
            if (key == kItemKey)
                continue;
            SetupItemPtr target = triggerOutput_->getReference(key);
            if (!target)
                continue;
            // A referenced item that the filter does not contain is left out of the list, so the
            // next apply drops its reference.
            if (UnifiedChannel* channel = source->findByItem(target.get()))
                chosen.emplace_back(channel);
        }
    }
    std::vector<vork::GuardedPtr<Channel>> offered;
    if (source) {
        const int n = source->rowCount();
        for (int row = 0; row < n; ++row) {
            vork::GuardedPtr<Channel> channel(source->objectAt(row));
            if (!isSelectableChannel(channel))
                continue;
            // Compared by object, so two channels that share a name stay separate.
            const bool taken = std::any_of(chosen.begin(), chosen.end(),
                [&channel](const vork::GuardedPtr<Channel>& c) { return c.get() == channel.get(); });
            if (!taken)
                offered.push_back(channel);
        }
    }
    available_->assign(offered);
    selected_->assign(chosen);
}

void OnChangeTriggerModel::moveRows(
    ChannelModel& from, ChannelModel& to, const vork::ModelSelection& selection, int limit)
{
    vork::ModelSelection kept;
    // With limit 10, 8 rows in the target and 3 selected, 11 reaches the limit, allowed is 2 and
    // the first two of the selection move. At exactly 10 the cut keeps the whole selection. A full
    // target takes nothing.
    if (selection.size() + to.rowCount() >= limit) {
        const int allowed = limit - to.rowCount();
        if (allowed < 1)
            return;
        for (int i = 0; i < allowed && i < selection.size(); ++i)
            kept.add(selection.at(i));
    } else {
        kept = selection;
    }
    std::vector<int> rows;
    for (const vork::ModelIndex& index : kept)
        if (index.row() >= 0)
            rows.push_back(index.row());
    // A selection can hold several cells of one row; without this a channel would be appended
    // twice. Sorting also keeps the order of the source list.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // The channels are collected before removeRows, because removal shifts the rows that the
    // numbers refer to.
    std::vector<vork::GuardedPtr<Channel>> moving;
    vork::ModelSelection removing;
    for (int row : rows)
        if (from.validRow(row)) {
            moving.push_back(from.at(row));
            removing.add(from.index(row, 0));
        }
    from.removeRows(removing);
    for (const vork::GuardedPtr<Channel>& channel : moving)
        to.appendChannel(channel);
}

void OnChangeTriggerModel::moveToSelected(const vork::ModelSelection& selection)
{
    moveRows(*available_, *selected_, selection, maxChannels);
}

void OnChangeTriggerModel::moveToAvailable(const vork::ModelSelection& selection)
{
    // The largest int stands for no limit: every channel can go back.
    moveRows(*selected_, *available_, selection, 2147483647);
}

void OnChangeTriggerModel::apply()
{
    // An empty selection removes the outputs and their events instead of leaving a trigger without
    // channels.
    if (selected_->isEmpty()) {
        removeTriggers();
        return;
    }
    SetupUndoScope scope(*setup_, vork::translate("Set On Change Triggers"));
    ensureTriggerOutput();
    ensureRevertOutput();
    // Creation can fail, for example without a main setup item; nothing is written unless both
    // outputs exist.
    if (!triggerOutput_ || !revertOutput_)
        return;
    triggerOutput_->removeReference(0);
    revertOutput_->removeReference(0);
    // Keys run from 1 without gaps. A channel that is gone or has no setup item uses no number: of
    // three chosen with the second gone, the others get keys 1 and 2.
    int key = 1;
    for (const vork::GuardedPtr<Channel>& channel : selected_->channels()) {
        if (!channel || key > maxChannels)
            continue;
        vork::GuardedPtr<Channel> member = channel->matchFilter(kOnChangeChannelFlags);
        SetupChannel* own = member ? member->asSetupChannel() : nullptr;
        if (!own || !own->item())
            continue;
        triggerOutput_->setReference(static_cast<std::uint16_t>(key), own->item().get());
        revertOutput_->setReference(static_cast<std::uint16_t>(key), own->item().get());
        ++key;
    }
    // Clears what a longer earlier selection left: after five channels, applying two removes keys
    // 3, 4 and 5. Without this the old channels would return on the next reload.
    for (; key <= maxChannels; ++key) {
        triggerOutput_->removeReference(static_cast<std::uint16_t>(key));
        revertOutput_->removeReference(static_cast<std::uint16_t>(key));
    }
    // The events come last, when both outputs have their references.
    registerOutputEvent(*triggerOutput_, 0, kTriggerEventType);
    registerOutputEvent(*revertOutput_, revertPage(), kRevertEventType);
}

// --- delays

std::uint16_t OnChangeTriggerModel::initialDelay() const
{
    // Read from the trigger item; the revert item holds a copy that the setters keep equal.
    SetupItemPtr item = findOnChangeItem(kOnChangeTriggerName);
    return item ? item->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0) : 0;
}

std::uint16_t OnChangeTriggerModel::revertTimeout() const
{
    SetupItemPtr item = findOnChangeItem(kOnChangeTriggerName);
    return item ? item->getValueT<std::uint16_t>(VID_MILLISECS, 0) : 0;
}

// Writes the delay to both items in one undo step. Setting 0 while no trigger item exists creates
// nothing, because initialDelay already gives 0.
void OnChangeTriggerModel::setInitialDelay(std::uint32_t ms)
{
    const auto value = static_cast<std::uint16_t>(ms & 0xFFFF);
    if (value == initialDelay())
        return;
    SetupUndoScope scope(*setup_, vork::translate("Set On Change Trigger Initial Delay"));
    if (SetupItemPtr trigger = ensureOnChangeItem(kOnChangeTriggerName, 0))
        trigger->insertValueT<std::uint16_t>(VID_TIME_DELAY_MS, value);
    if (SetupItemPtr revert = ensureOnChangeItem(kOnChangeRevertName, 1))
        revert->insertValueT<std::uint16_t>(VID_TIME_DELAY_MS, value);
}

void OnChangeTriggerModel::setRevertTimeout(std::uint32_t ms)
{
    if (static_cast<std::uint16_t>(ms & 0xFFFF) == revertTimeout())
        return;
    SetupUndoScope scope(*setup_, vork::translate("Set On Change Trigger Revert Timeout"));
    // The value is clamped on writing, so 500 becomes 1000 and 40000 becomes 30000.
    const auto value = static_cast<std::uint16_t>(std::clamp<std::uint32_t>(ms, kMinRevertMs, kMaxRevertMs));
    // Both items are found or made before the writes, so that trigger and revert get the same
    // timeout.
    SetupItemPtr trigger = ensureOnChangeItem(kOnChangeTriggerName, 0);
    SetupItemPtr revert = ensureOnChangeItem(kOnChangeRevertName, 1);
    if (trigger)
        trigger->insertValueT<std::uint16_t>(VID_MILLISECS, value);
    if (revert)
        revert->insertValueT<std::uint16_t>(VID_MILLISECS, value);
}

// --- setup events

void OnChangeTriggerModel::onNodeEvent(const SetupNodeEvent& event)
{
    // A removed output must be let go, or apply would write to it and findOutput would not search
    // again. If it comes back, the next reload finds it by name.
    if ((event.flags & NodeItem) && (event.flags & NodeRemoved)) {
        SetupItemPtr item = event.item();
        if (item && item == triggerOutput_)
            setListenedItem(triggerOutput_, *this, nullptr);
        if (item && item == revertOutput_)
            setListenedItem(revertOutput_, *this, nullptr);
    }
    // Only marks the change, so that a group of events costs one reload in endUpdate.
    dirty_ = true;
}

void OnChangeTriggerModel::endUpdate(bool)
{
    if (!dirty_)
        return;
    // Cleared before the reload, so that an event arriving during reload or in a changed handler
    // is kept for the next endUpdate.
    dirty_ = false;
    reload();
    // Emitted after the reload, so that handlers see the new lists.
    changed->emit();
}
