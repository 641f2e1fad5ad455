// The setup document's channel operations: channels and sources of every kind, CAN sources of the
// external equipment, CAN ports, monitor entries, names, input descriptions, the channel of an item
// and the reduction of a setup to one display.
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/event_manager_item.h"

#include <algorithm>
#include <set>

#include "trelliq/display/source_types.h"
#include "trelliq/document/internal/setup_tree.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/base/format.h"

namespace {

// Decides which child types of the root count as external equipment. The three functions that
// number equipment share this one filter, so a type added here shifts the flat indices handed out
// by all of them.
bool isExternalEquipmentType(std::uint16_t tid)
{
    return tid == EQUIP_QZ97 || tid == EQUIP_QZ99 || tid == EQUIP_EMS || tid == EQUIP_EXTERNAL
        || tid == EQUIP_QZ99L2 || tid == EQUIP_QZ1;
}

} // namespace

// Runs the operation and, if it throws, takes the undo history back to its index on entry before
// rethrowing. Calls nest: an inner call that fails while a macro is open leaves the history alone,
// and the outer call does the revert once unwinding has destroyed its scope and no macro is open
// any more. Without an undo handler, or while an undo is executing, the exception passes through
// and partial changes stay.
template <class F> auto SetupModel::revertingOnFailure(F&& operation) -> decltype(operation())
{
    const int entry = undoIndex();
    try {
        return operation();
    } catch (...) {
        // only the operation's own steps: a caller's open macro is the caller's to close or cancel
        if (undoHandler_ && !undoHandler_->isMacroOpen() && !isUndoExecuting() && undoIndex() != entry) {
            try {
                revertToUndoIndex(entry);
            } catch (...) {
                // the operation's failure is the one reported
            }
        }
        // The inner handler has ended by now, so this rethrows the operation's own exception with
        // its type intact, even if the revert failed too.
        throw;
    }
}

// Prefers the channel the item is already tied to and asks the master channel model only when
// there is none. A null item, or a model without a channel model, gives an empty pointer, so
// callers have to test the result.
vork::GuardedPtr<Channel> SetupModel::channelForItem(SetupItem* item)
{
    if (!item)
        return {};
    if (SetupChannel* channel = item->associatedChannel())
        return vork::GuardedPtr<Channel>(channel);
    return channelModel_ ? vork::GuardedPtr<Channel>(channelModel_->master().channelForItem(item))
                         : vork::GuardedPtr<Channel>();
}

// Keeps the order in which childTids reports the root's child types. That order defines the flat
// equipment index, so externalEquipment and externalEquipmentIndexOf both have to walk this list.
// Without a root the list is empty.
std::vector<std::uint16_t> SetupModel::externalEquipmentTypes()
{
    std::vector<std::uint16_t> tids;
    if (rootItem_)
        rootItem_->childTids(tids);
    tids.erase(
        std::remove_if(tids.begin(), tids.end(), [](std::uint16_t t) { return !isExternalEquipmentType(t); }),
        tids.end());
    return tids;
}

// Maps one flat index onto a type and a position within that type. With two items of the first
// type and one of the second, index 2 is not below 0 + 2, so before becomes 2; then 2 is below 2 +
// 1 and child 2 - 2 = 0 of the second type is returned. A negative index or one past the end gives
// null.
SetupItemPtr SetupModel::externalEquipment(int index)
{
    if (index < 0 || !rootItem_)
        return nullptr;
    int before = 0;
    for (std::uint16_t tid : externalEquipmentTypes()) {
        const int n = rootItem_->childCount(tid);
        if (index < before + n)
            return rootItem_->childItem(tid, index - before);
        before += n;
    }
    return nullptr;
}

// The inverse of externalEquipment, but it takes an item directly below the equipment, such as a
// CAN source, and not the equipment itself. With two items of the first type and one of the
// second, a source in that last one gives 2 + 0 = 2. The result is -1 unless the item's parent is
// external equipment directly under the root.
int SetupModel::externalEquipmentIndexOf(SetupItem& item)
{
    SetupItemPtr parent = item.parentItem();
    if (!parent || !rootItem_ || parent->parentItem().get() != rootItem_.get()
        || !isExternalEquipmentType(parent->tid()))
        return -1;
    int before = 0;
    for (std::uint16_t tid : externalEquipmentTypes()) {
        if (tid == parent->tid())
            return before + parent->index();
        before += rootItem_->childCount(tid);
    }
    return -1;
}

// Creates a bare output with a name and a type but no source. A null result means there is no
// setup item or the append failed, while a name already in use throws.
SetupItemPtr SetupModel::createChannelItem(const vork::String& name, std::uint16_t outputType)
{
    SetupItemPtr top = setupItem();
    if (!top)
        return nullptr;
    // The name is tested before anything is appended, so a duplicate leaves no half-made output
    // behind. The search covers the setup item's own outputs only, not those of external
    // equipment.
    if (top->findShallowUtf16(TID_OUTPUT, VID_NAME, name))
        throw vork::Exception(vork::translate("Duplicate channel name: ") + name);
    SetupItemPtr item = top->appendChild(TID_OUTPUT);
    if (!item)
        return nullptr;
    item->insertUtf16(VID_NAME, name);
    item->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, outputType);
    return item;
}

// Gives a channel kind the source item it will refer to. Most kinds get a new item on every call,
// but the colour gradient is shared.
SetupItemPtr SetupModel::sourceItemForKind(const vork::String& name, std::uint16_t tid)
{
    SetupItemPtr top = setupItem();
    if (!top)
        return nullptr;
    if (tid == TID_COLOUR_GRADIENT) {
        // A setup has one colour gradient source that all channels of this kind refer to. The
        // first request creates it under a fixed translated name, later ones get the same item
        // back, and the channel name passed in is ignored for it.
        if (SetupItemPtr shared = top->childAt(TID_COLOUR_GRADIENT, 0))
            return shared;
        SetupItemPtr map = top->appendChild(TID_COLOUR_GRADIENT);
        if (map)
            map->insertUtf16(VID_NAME, vork::translate("Colour Map Operation"));
        return map;
    }
    return createSensorItem(*top, name, tid);
}

// The index is the flat one of externalEquipment. An index without equipment throws, since the
// caller asked for a port that is not there, whereas a failed append is reported as null.
SetupItemPtr SetupModel::addCanSource(const vork::String& name, int equipmentIndex)
{
    SetupItemPtr equipment = externalEquipment(equipmentIndex);
    if (!equipment)
        throw vork::Exception("addCanSource: Invalid source external equipment index");
    SetupItemPtr source = equipment->appendChild(TID_SOURCE);
    if (!source)
        return nullptr;
    source->insertString(VID_NAME, vork::toUtf8(name).c_str());
    source->insertValueT<std::uint16_t>(VID_CAN_OUTPUT, 0);
    return source;
}

// Creates the item for a channel kind. Kinds 1 to 3 return a source and no output; kind 4 returns
// an output without a source; the others create an output plus a source and link them. Kind 9, for
// example, makes an output of type 2, a TID_ERROR_STRING source, the reference between them and
// finally the text group. An unknown kind throws before anything is created.
SetupItemPtr SetupModel::addChannel(int kind, const vork::String& name)
{
    return revertingOnFailure([&]() -> SetupItemPtr {
        struct Sourced
        {
            std::uint16_t outputType;
            std::uint16_t tid;
        };
        Sourced sourced {};
        switch (kind) {
        case 1: {
            SetupItemPtr top = setupItem();
            SetupItemPtr source = top ? top->appendChild(TID_SOURCE) : nullptr;
            if (source)
                source->insertString(VID_NAME, vork::toUtf8(name).c_str());
            return source;
        }
        case 2:
            // Kinds 2 and 3 differ only in the equipment they add to: the first and the second
            // item in the flat numbering.
            return addCanSource(name, 0);
        case 3:
            return addCanSource(name, 1);
        case 4:
            return createChannelItem(name, 1);
        case 5:
            sourced = { 2, TID_BIT_STRING };
            break;
        case 6:
        case 16:
            sourced = { 1, TID_SCALAR };
            break;
        case 7:
            sourced = { 1, TID_FUNCTION };
            break;
        case 8:
            sourced = { 1, TID_ALARM };
            break;
        case 9:
            sourced = { 2, TID_ERROR_STRING };
            break;
        case 10:
            sourced = { 2, TID_BITMAP_SEL };
            break;
        case 11:
            sourced = { 1, TID_COLOUR_GRADIENT };
            break;
        case 12:
            sourced = { 1, TID_RATE_FILTER };
            break;
        case 13:
            sourced = { 1, TID_STOPWATCH };
            break;
        case 14:
            sourced = { 1, TID_PERFORMANCE_TIMER };
            break;
        case 15:
            sourced = { 1, TID_ON_CHANGE };
            break;
        default:
            throw vork::Exception("SetupModel::addChannel: Unhandled channel type");
        }
        // The output comes first because it carries the check for duplicate names. Were the source
        // created first, a rejected name would leave a source that nothing uses wherever the
        // failure is not reverted.
        SetupItemPtr channel = createChannelItem(name, sourced.outputType);
        if (!channel)
            return nullptr;
        SetupItemPtr source = sourceItemForKind(name, sourced.tid);
        // Key 65 is the link from an output to its source, and inputDescription follows the same
        // key. If no source could be made, the output is still returned, with no reference under
        // that key.
        if (source)
            channel->createReference(65, VID_NAME, source.get());
        else
            channel->removeReference(65);
        // The extras of a kind are added only after the link exists, and only when there is a
        // source to hold them. Kind 16 is built exactly like kind 6 and differs just by the value
        // written here for it.
        if (kind == 8 && source)
            appendAlarmCondition(*source);
        if (kind == 9 && source)
            addErrorStringTextGroup(*source, *channel);
        if (kind == 16 && source)
            source->insertValueT<std::uint8_t>(VID_HX_MOD_TYPE, 156);
        return channel;
    });
}

// Wraps addChannel in a named undo step. The scope lives inside the lambda, so on a failure it is
// destroyed before revertingOnFailure looks for an open macro; declared outside, it would still be
// alive at that point.
SetupItemPtr SetupModel::addChannelUndoable(int kind, const vork::String& name)
{
    return revertingOnFailure([&] {
        SetupUndoScope scope(*this, vork::FormatArgs(vork::translate("Add Channel %0")).arg(name).str());
        return addChannel(kind, name);
    });
}

// Same as addChannelUndoable, with the item marked by VID_AUTO. For kinds 1 to 3 the mark lands on
// the source, because that is what addChannel returns.
SetupItemPtr SetupModel::addAutoChannel(int kind, const vork::String& name)
{
    // VID_AUTO belongs to the same undo step as the channel
    return revertingOnFailure([&] {
        SetupUndoScope scope(*this, vork::FormatArgs(vork::translate("Add Channel %0")).arg(name).str());
        SetupItemPtr item = addChannel(kind, name);
        if (item)
            item->insertValueT<std::uint8_t>(VID_AUTO, 1);
        return item;
    });
}

// --- CAN ports

SetupItemPtr SetupModel::canPort(int index)
{
    return setupItem_ && index >= 0 ? setupItem_->childItem(TID_CONNECTION, index) : nullptr;
}

// The mode is not stored as such but derived from the presence of VID_OBDII_PID, whatever its
// value: 2 with it, 1 without it, and 0 when there is no such port.
int SetupModel::canPortMode(int index)
{
    SetupItemPtr port = canPort(index);
    if (!port)
        return 0;
    return port->hasValue(VID_OBDII_PID) ? 2 : 1;
}

namespace {

// Ports are counted from 0 in code and from 1 in text, so index 0 reads "Delete Can Port 1".
vork::String deleteCanPortText(int index)
{
    return vork::FormatArgs(vork::translate("Delete Can Port %0")).argInt(index + 1).str();
}

} // namespace

// Changing the mode deletes the port's channels. A missing port and an unchanged mode return
// quietly first, so only a real port asked for a mode other than 1 or 2 throws.
void SetupModel::setCanPortMode(int index, int mode)
{
    SetupItemPtr port = canPort(index);
    if (!port || mode == canPortMode(index))
        return;
    if (mode != 1 && mode != 2)
        throw vork::InternalException("Invalid port mode");
    // the port's mark belongs to the step that deletes its channels
    revertingOnFailure([&] {
        SetupUndoScope scope(*this, deleteCanPortText(index));
        if (mode == 1) {
            port->deleteValue(VID_OBDII_PID);
            deleteCanPortChannels(index);
        } else {
            deleteCanPortChannels(index);
            port->insertValueT<std::uint8_t>(VID_OBDII_PID, 1);
        }
    });
}

// Deletes every channel that reports this port. It can run alone or inside the step of
// setCanPortMode, where its own scope and revert are nested in the caller's.
void SetupModel::deleteCanPortChannels(int index)
{
    // The channels are collected before the first is removed, since removal can change the rows
    // being walked. The guarded pointers cover the case where removing one channel takes another
    // on the list with it: that entry reads as null and is skipped.
    std::vector<vork::GuardedPtr<UnifiedChannel>> doomed;
    for (int r = 0; r < channelModel().size(); ++r)
        if (UnifiedChannel* channel = channelModel().at(r); channel && channel->getCanPort() == index)
            doomed.emplace_back(channel);
    revertingOnFailure([&] {
        SetupUndoScope scope(*this, deleteCanPortText(index));
        for (const auto& d : doomed)
            if (UnifiedChannel* channel = d.get())
                channel->remove();
    });
}

// --- the monitor page and the event manager

void SetupModel::addMonitorChannel(SetupItem* channelItem)
{
    revertingOnFailure([&] {
        SetupUndoScope scope(*this, vork::translate("Add monitor channel"));
        const vork::String name = channelItem ? channelItem->name() : vork::String();
        SetupItemPtr page = pageItem(0);
        if (!page)
            return;
        // Looks through the references of every gauge on page 0 for one with the channel's name,
        // so adding the same channel twice has no effect. The match is by name and not by item.
        // References without a name are left out of the comparison.
        if (SetupGroupPtr gauges = page->childGroup(TID_GAUGE, false))
            for (int g = 0; g < gauges->size(); ++g) {
                SetupItemPtr gauge = gauges->item(g);
                SetupGroupPtr refs = gauge ? gauge->childGroup(TID_REFERENCE, false) : nullptr;
                for (int r = 0; refs && r < refs->size(); ++r)
                    if (SetupItemPtr ref = refs->item(r);
                        ref && ref->hasValue(VID_NAME) && ref->name() == name)
                        return; // monitored already
            }
        SetupItemPtr gauge = page->appendChild(TID_GAUGE);
        if (!gauge)
            return;
        gauge->insertValueT<std::uint16_t>(VID_GAUGE, 10);
        gauge->insertUtf16(VID_NAME, name);
        // Key 66 ties a gauge to the channel it shows, and inputDescription starts from it.
        // Without a channel the gauge is still created, with an empty name and no reference.
        if (channelItem)
            gauge->createReference(66, VID_NAME, channelItem);
        else
            gauge->removeReference(66);
    });
}

SetupItemPtr SetupModel::eventManagerItem()
{
    return eventManagerItemOf(*this);
}

// --- names and lookups

vork::String SetupModel::uniqueItemName(
    std::uint16_t tid, const std::string& prefix, const std::string& suffix)
{
    const vork::String p = vork::String::fromUtf8(prefix.data(), prefix.size());
    const vork::String s = vork::String::fromUtf8(suffix.data(), suffix.size());
    return uniqueName(tid, p + L"1" + s, p, s);
}

vork::String SetupModel::uniqueChannelName(const std::string& prefix, const std::string& suffix)
{
    return uniqueItemName(TID_OUTPUT, prefix, suffix);
}

// Outputs of the first EMS item win over those of the setup item when both have the name.
// createChannelItem does not look at the EMS outputs, so the same name can exist in both places.
SetupItemPtr SetupModel::findChannelItem(const vork::String& name)
{
    if (SetupItemPtr ems = rootItem_ ? rootItem_->childItem(EQUIP_EMS, 0) : nullptr)
        if (SetupItemPtr found = ems->findShallowUtf16(TID_OUTPUT, VID_NAME, name))
            return found;
    return setupItem_ ? setupItem_->findShallowUtf16(TID_OUTPUT, VID_NAME, name) : nullptr;
}

SetupItemPtr SetupModel::findSourceItem(const vork::String& name)
{
    return rootItem_ ? rootItem_->findUtf16(TID_SOURCE, VID_NAME, name) : nullptr;
}

// --- input descriptions

namespace {

/// The longest VID_VARSTR among the TID_GROUP children; a bit string's child with neither
/// VID_VARSTR nor VID_NAME gets an empty VID_VARSTR.
vork::String longestText(SetupItem& source, bool fillMissing)
{
    vork::String longest;
    SetupGroupPtr groups = source.childGroup(TID_GROUP, false);
    for (int i = 0; groups && i < groups->size(); ++i) {
        SetupItemPtr group = groups->item(i);
        if (!group)
            continue;
        if (fillMissing && !group->hasValue(VID_VARSTR) && !group->hasValue(VID_NAME))
            group->insertUtf16(VID_VARSTR, vork::String());
        const vork::String text = group->getString(VID_VARSTR);
        if (text.length() > longest.length())
            longest = text;
    }
    return longest;
}

} // namespace

// Follows two links, key 66 from the gauge to its channel and key 65 from the channel to its
// source, and words the result by the source's type. The first missing link decides between "No
// input" and "No sensor".
vork::String SetupModel::inputDescription(SetupItem* item)
{
    SetupItemPtr input = item ? item->getReference(66) : nullptr;
    if (!input)
        return vork::translate("No input");
    SetupItemPtr source = input->getReference(65);
    if (!source)
        return vork::translate("No sensor");
    const vork::String error = vork::translate("Error in Input");
    switch (source->tid()) {
    case TID_OUTPUT_ERROR_STR:
        return vork::translate("ErrorStr");
    case TID_BIT_STRING:
    case TID_ERROR_STRING: {
        // For a bit string this is more than a read: groups lacking both values are given an empty
        // text, which changes the setup.
        const vork::String text = longestText(*source, source->tid() == TID_BIT_STRING);
        return text.empty() ? error : text;
    }
    case TID_FLAGS: {
        bool found = false;
        const auto flags = source->getValueT<std::uint16_t>(VID_STATUS_FLAGS, 0, &found);
        if (!found)
            return error;
        // Flags 0 and 1 are CAN ports counted from 0, so flag 1 reads "CAN 2 OK". A source without
        // the value is an error and does not fall back to flag 0.
        switch (flags) {
        case 0:
        case 1:
            return vork::FormatArgs(vork::translate("CAN %0 OK")).argInt(flags + 1).str();
        case 2:
            return vork::translate("Serial");
        case 3:
            return vork::translate("Log Status");
        case 4:
            return vork::translate("Ethernet Status");
        default:
            return vork::translate("Unknown Flag");
        }
    }
    case TID_COMSTR:
        return vork::translate("ECUString");
    case TID_HISTORY_STRING:
        return vork::translate("History string");
    case TID_TXT_MSG_SSR:
        return vork::translate("Last Text Message");
    default:
        return error;
    }
}

// --- reduction to one display

namespace {

/// The reference entries of the item whose key is a source position (1-64).
std::vector<SetupItemPtr> sourceTargets(SetupItem& item)
{
    std::vector<SetupItemPtr> targets;
    SetupGroupPtr refs = item.childGroup(TID_REFERENCE, false);
    for (int i = 0; refs && i < refs->size(); ++i)
        if (SetupItemPtr entry = refs->item(i)) {
            const auto key = entry->getValueT<std::uint16_t>(VID_RID, 0);
            if (key >= 1 && key <= 64)
                if (SetupItemPtr target = item.getReference(key))
                    targets.push_back(target);
        }
    return targets;
}

// An item not tied to a channel gets a temporary one, just long enough to compute its flags.
ChannelFlags storedFlags(SetupItem& item)
{
    if (SetupChannel* channel = item.associatedChannel())
        return channel->getFlags();
    SetupChannel temporary(SetupItemPtr(&item), 0);
    return temporary.getFlags();
}

/// Deletes the children of the type that nothing references, last first.
void removeUnreferenced(SetupItem& parent, std::uint16_t tid)
{
    SetupGroupPtr group = parent.childGroup(tid, false);
    for (int i = group ? group->size() - 1 : -1; i >= 0; --i)
        if (SetupItemPtr child = group->item(i); child && child->isUnreferenced())
            group->remove(i);
}

} // namespace

// Strips the setup down to what one display needs. The order matters: pages go first, as their
// gauges hold references to channels, then outputs, then sources, inputs and bitmaps. Each stage
// frees items that the next one can find unreferenced; in another order, unused items would
// survive.
void SetupModel::reduceToDisplay(std::uint16_t displayId)
{
    UnifiedChannelModel& channels = channelModel();
    // Turns off batchChecksEnabled, so no reference or standard checks run on the intermediate
    // states between the steps.
    reportFixes_ = false;
    SetupItemPtr top = setupItem_;
    if (!top)
        return;
    // Gives each stage a scope of its own, which has ended before the next stage asks what is
    // still referenced.
    const auto step = [this](auto&& body) {
        SetupUndoScope scope(*this, SetupUndoScope::Immediate);
        body();
    };
    step([&] {
        SetupGroupPtr pages = top->childGroup(TID_SCREEN_PAGES, false);
        for (int i = pages ? pages->size() - 1 : -1; i >= 0; --i) {
            SetupItemPtr page = pages->item(i);
            // A page with id 0 is kept for every display. A page that has no id reads as 65535 and
            // is removed unless that is the display asked for. An empty slot counts as 0 and is
            // passed over.
            const auto id = page ? page->getValueT<std::uint16_t>(VID_IDNUM, 65535) : 0;
            if (id != 0 && id != displayId)
                pages->remove(i);
        }
    });
    step([&] {
        if (SetupGroupPtr fonts = top->childGroup(TID_FONT_TABLE, false); fonts && fonts->size() > 0)
            fonts->clear();
    });
    step([&] {
        SetupItemPtr page = pageItem(0);
        if (SetupItemPtr logger
            = page ? page->findShallowUtf16(TID_GAUGE, VID_NAME, vork::String(L"LOGGER")) : nullptr) {
            // Only the gauge's data is dropped; the gauge itself stays on the page.
            logger->deleteValue(VID_DATA);
            logger->deleteValue(VID_DATA_SIZE);
        }
    });
    step([&] {
        SetupGroupPtr outputs = top->childGroup(TID_OUTPUT, false);
        if (!outputs)
            return;
        // Holds the addresses of the outputs to keep. The last loop compares by address, so it
        // depends on the group returning the same object for a child each time.
        std::set<SetupItem*> kept;
        std::vector<SetupItemPtr> pending;
        for (int i = 0; i < outputs->size(); ++i) {
            SetupItemPtr item = outputs->item(i);
            if (item
                && ((storedFlags(*item) & (ChannelSystem | ChannelPredefined)) || !item->isUnreferenced()))
                if (kept.insert(item.get()).second)
                    pending.push_back(item);
        }
        // Extends the kept set to outputs reachable through source positions. An output enters
        // pending only when it is new to the set, so circular references still end the loop.
        while (!pending.empty()) {
            SetupItemPtr item = pending.back();
            pending.pop_back();
            for (const SetupItemPtr& target : sourceTargets(*item))
                if (target->tid() == TID_OUTPUT && kept.insert(target.get()).second)
                    pending.push_back(target);
        }
        for (int i = outputs->size() - 1; i >= 0; --i)
            if (SetupItemPtr item = outputs->item(i); item && !kept.count(item.get()))
                outputs->remove(i);
    });
    step([&] {
        const SourceTypeEntry* table = sourceTypeTable();
        for (int t = 0; t < sourceTypeCount; ++t)
            if (table[t].typeId != 0)
                removeUnreferenced(*top, table[t].typeId);
    });
    step([&] {
        ChannelFilterModel& inputs = channels.filterModel(10);
        // The items are gathered before any is removed, as removal can change the rows of the
        // filter model. An item may appear more than once or vanish along with an earlier one,
        // hence the validity test before each removal.
        std::vector<SetupItemPtr> items;
        for (int r = 0; r < inputs.rowCount(); ++r)
            if (UnifiedChannel* channel = inputs.objectAt(r))
                for (int m = 0; m < 4; ++m)
                    if (SetupChannel* member = channel->member(static_cast<UnifiedChannel::Member>(m)))
                        items.push_back(member->item());
        for (const SetupItemPtr& item : items)
            if (item->isValid() && item->isUnreferenced())
                item->remove();
    });
    step([&] { removeUnreferenced(*top, TID_BITMAP); });
    step([&] {
        // The item's conversion and the model's record of its type share one step, so the two do
        // not disagree once the step ends.
        top->changeToScreenPages();
        setupItemType_ = TID_SCREEN_PAGES;
    });
}
