// The setup document's channel operations: channels and sources of every kind, CAN sources of the
// external equipment, and the channel of an item.
#include "trelliq/setup/setup_model.h"

#include <algorithm>

#include "trelliq/setup/internal/setup_tree.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"

namespace {

// Creates channels together with the source items they refer to, and numbers the external
// equipment across its types. addChannel picks the source type from the kind, creates the channel,
// then the source, and links the two by a reference. CAN sources go below an equipment item found
// by its running index instead. The undoable variants wrap addChannel in an undo scope. A null
// result means that the setup or the store gave no item, while bad kinds, bad equipment indexes
// and duplicate names throw.
bool isExternalEquipmentType(std::uint16_t tid)
{
    return tid == EQUIP_QZ97 || tid == EQUIP_QZ99 || tid == EQUIP_EMS || tid == EQUIP_EXTERNAL
        || tid == EQUIP_QZ99L2 || tid == EQUIP_QZ1;
}

} // namespace

vork::GuardedPtr<Channel> SetupModel::channelForItem(SetupItem* item)
{
    if (!item)
        return {};
    return vork::GuardedPtr<Channel>(item->associatedChannel());
}

std::vector<std::uint16_t> SetupModel::externalEquipmentTypes()
{
    std::vector<std::uint16_t> tids;
    if (rootItem_)
        rootItem_->childTids(tids);
    // The remaining types keep the order in which the root lists them. externalEquipment and
    // externalEquipmentIndexOf both count in this order, which makes their indexes agree.
    tids.erase(
        std::remove_if(tids.begin(), tids.end(), [](std::uint16_t t) { return !isExternalEquipmentType(t); }),
        tids.end());
    return tids;
}

SetupItemPtr SetupModel::externalEquipment(int index)
{
    if (index < 0 || !rootItem_)
        return nullptr;
    int before = 0;
    for (std::uint16_t tid : externalEquipmentTypes()) {
        const int n = rootItem_->childCount(tid);
        // With 2 items of the first type and 3 of the second, index 3 passes the first type
        // (before becomes 2) and yields child 1 of the second.
        if (index < before + n)
            return rootItem_->childItem(tid, index - before);
        before += n;
    }
    return nullptr;
}

// Expects an item directly below an equipment, such as a CAN source, and returns the running index
// of that equipment. The equipment item itself gives -1, since its parent is the root.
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

SetupItemPtr SetupModel::createChannelItem(const vork::String& name, std::uint16_t outputType)
{
    SetupItemPtr top = setupItem();
    if (!top)
        return nullptr;
    // Tested before the append, so a duplicate name throws without leaving a half-made channel.
    if (top->findShallowUtf16(TID_OUTPUT, VID_NAME, name))
        throw vork::Exception(vork::translate("Duplicate channel name: ") + name);
    SetupItemPtr item = top->appendChild(TID_OUTPUT);
    if (!item)
        return nullptr;
    item->insertUtf16(VID_NAME, name);
    item->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, outputType);
    return item;
}

SetupItemPtr SetupModel::sourceItemForKind(const vork::String& name, std::uint16_t tid)
{
    SetupItemPtr top = setupItem();
    if (!top)
        return nullptr;
    if (tid == TID_COLOUR_GRADIENT) {
        // All channels of this type share the first gradient item. The name passed in is not used
        // for it; a new one gets the fixed text below.
        if (SetupItemPtr shared = top->childAt(TID_COLOUR_GRADIENT, 0))
            return shared;
        SetupItemPtr map = top->appendChild(TID_COLOUR_GRADIENT);
        if (map)
            map->insertUtf16(VID_NAME, vork::translate("Colour Map Operation"));
        return map;
    }
    return createSensorItem(*top, name, tid);
}

SetupItemPtr SetupModel::addCanSource(const vork::String& name, int equipmentIndex)
{
    SetupItemPtr equipment = externalEquipment(equipmentIndex);
    // A bad index throws, whereas a refused append further down returns null, so callers have both
    // cases to handle.
    if (!equipment)
        throw vork::Exception("addCanSource: Invalid source external equipment index");
    SetupItemPtr source = equipment->appendChild(TID_SOURCE);
    if (!source)
        return nullptr;
    source->insertString(VID_NAME, vork::toUtf8(name).c_str());
    source->insertValueT<std::uint16_t>(VID_CAN_OUTPUT, 0);
    return source;
}

SetupItemPtr SetupModel::addChannel(int kind, const vork::String& name)
{
    // What the kinds with a linked source need: the output type written to the channel and the
    // type of the source item.
    struct Sourced
    {
        std::uint16_t outputType;
        std::uint16_t tid;
    };
    Sourced sourced {};
    // Kinds 1 to 3 return a source item and no channel, and kind 4 returns a channel without a
    // source. The others only fill in sourced and go on below the switch.
    switch (kind) {
    case 1: {
        SetupItemPtr top = setupItem();
        SetupItemPtr source = top ? top->appendChild(TID_SOURCE) : nullptr;
        if (source)
            source->insertString(VID_NAME, vork::toUtf8(name).c_str());
        return source;
    }
    case 2:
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
    // The channel comes first: if its name is a duplicate, the throw happens before any source
    // item is created.
    SetupItemPtr channel = createChannelItem(name, sourced.outputType);
    if (!channel)
        return nullptr;
    SetupItemPtr source = sourceItemForKind(name, sourced.tid);
    // When no source could be made, the channel is still returned, with reference 65 removed.
    if (source)
        channel->createReference(65, VID_NAME, source.get());
    else
        channel->removeReference(65);
    if (kind == 8 && source)
        appendAlarmCondition(*source);
    if (kind == 9 && source)
        addErrorStringTextGroup(*source, *channel);
    // Kind 16 is built just like kind 6 and differs only in this value.
    if (kind == 16 && source)
        source->insertValueT<std::uint8_t>(VID_HX_MOD_TYPE, 156);
    return channel;
}

SetupItemPtr SetupModel::addChannelUndoable(int kind, const vork::String& name)
{
    // Opened before addChannel, so the channel, its source and the reference between them fall
    // into one scope.
    SetupUndoScope scope(*this, vork::FormatArgs(vork::translate("Add Channel %0")).arg(name).str());
    return addChannel(kind, name);
}

SetupItemPtr SetupModel::addAutoChannel(int kind, const vork::String& name)
{
    // VID_AUTO belongs to the same undo step as the channel
    SetupUndoScope scope(*this, vork::FormatArgs(vork::translate("Add Channel %0")).arg(name).str());
    // addChannelUndoable would not do here: its scope ends on return, before the flag is written.
    SetupItemPtr item = addChannel(kind, name);
    // For kinds 1 to 3 the flag lands on the source item, because that is what addChannel returns.
    if (item)
        item->insertValueT<std::uint8_t>(VID_AUTO, 1);
    return item;
}
