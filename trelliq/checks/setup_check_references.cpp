// The reference checks: the references of every output channel, unused automatic sensors, CAN
// sources that no channel uses, and the multiplex settings of CAN sources.
#include "trelliq/checks/setup_check_algorithms.h"

#include <algorithm>
#include <set>

#include "trelliq/checks/internal/check_support.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/can_layout.h"
#include "trelliq/setup/function_table.h"
#include "trelliq/setup/keypad_events.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel_model.h"

using checks::text;

namespace {

// Bounds two loops that could otherwise go on without end in a damaged setup: clearing the cycles
// of one channel, and walking up hidden referrers, which may refer to each other in a ring.
constexpr int kMaxPasses = 1024;

// Inputs sit under the keys 1 to 64. Two other keys used here lie above them: 65 names the sensor
// and 67 the reset source of a filter, so neither is counted or renumbered as an input.
bool isInputKey(std::uint16_t key)
{
    return key >= 1 && key <= 64;
}

/// The item of a channel: its own, or its unified channel's main member's.
SetupItemPtr itemOfChannel(Channel& channel)
{
    if (SetupChannel* own = channel.asSetupChannel())
        return own->item();
    if (vork::GuardedPtr<SetupChannel> main = channel.getMainChannel())
        return main->item();
    return nullptr;
}

/// Removes the items that refer to the item, then the item.
void removeWithReferrers(SetupItem& item)
{
    std::vector<SetupItemPtr> entries;
    item.referrers(entries);
    for (const SetupItemPtr& entry : entries) {
        // Removing one owner can take other entries of the list with it, so validity is asked
        // again at each turn. An item that refers to itself is skipped as owner and goes last,
        // unless a removal here already took it.
        if (!entry->isValid())
            continue;
        SetupItemPtr owner = entry->parentItem();
        if (owner && owner->isValid() && owner.get() != &item)
            owner->remove();
    }
    if (item.isValid())
        item.remove();
}

bool isHidden(SetupItem* item)
{
    return item && item->getValueT<std::uint8_t>(VID_HIDDEN, 0) != 0;
}

/// The nearest item that refers to a hidden item and is not hidden itself.
SetupItemPtr visibleReferrer(SetupItem& item)
{
    SetupItemPtr at(&item);
    // Example: hidden C0 is read by hidden C1, which is read by shown C2. The first turn finds C1
    // and moves there, the second finds C2 and returns it. Without C2 the walk ends at C1, which
    // is returned although it is hidden.
    for (int depth = 0; depth < kMaxPasses; ++depth) {
        std::vector<SetupItemPtr> entries;
        at->referrers(entries);
        if (entries.empty())
            return at;
        SetupItemPtr first;
        for (const SetupItemPtr& entry : entries) {
            SetupItemPtr owner = entry->parentItem();
            if (!owner)
                continue;
            if (!first)
                first = owner;
            if (!isHidden(owner.get()))
                return owner;
        }
        if (!first)
            return at;
        at = first;
    }
    return at;
}

} // namespace

// --- references

SetupCheckReferences::SetupCheckReferences(SetupCheckModel& model)
    : SetupCheckAlgorithm(model)
{
    // checkMissing looks up the shown name of the channel that lost its input among these keys. A
    // match is reported under the translated text stored here, without quotation marks, in place
    // of the channel's own name.
    const vork::String shiftLights = vork::translate(vork::String(L"Shift Light Setup"));
    reserved_[vork::String(L"_LTM_DATA_COLLATOR_")] = vork::translate(vork::String(L"Lap Timing Setup"));
    reserved_[vork::String(L"EVENT MGR")] = vork::translate(vork::String(L"Event Manager"));
    reserved_[vork::String(L"VxG")] = vork::translate(vork::String(L"Event System"));
    for (int i = 1; i <= 7; ++i)
        reserved_[vork::String(L"Auto_Shift_Light_") + vork::String::number(i)] = shiftLights;
    reserved_[vork::String(L"Auto_Shift_Light_Flash")] = shiftLights;
}

SetupCheckReferences::~SetupCheckReferences() = default;

void SetupCheckReferences::run()
{
    Setup* setup = model().setup();
    if (!setup || !setup->setupItem())
        return;
    // The check of one channel can remove others, such as the owners of references to an empty
    // event mux, so a listed channel may be gone when its turn comes.
    for (const SetupItemPtr& channel : checks::topChildren(*setup, TID_OUTPUT))
        if (channel->isValid())
            checkChannel(*setup, *channel);
    // Comes last because a channel removed above can leave its automatic sensor without a
    // reference; that sensor then goes in the same run.
    removeUnusedAutoSensors(*setup);
}

void SetupCheckReferences::checkChannel(Setup& setup, SetupItem& channel)
{
    // One pass clears the input through which one cycle was found. A channel can lie on several
    // cycles, so passes repeat until none is found or nothing could be cleared, and the later
    // steps see the references that are left.
    for (int pass = 0; pass < kMaxPasses && removeOneCycle(setup, channel); ++pass) {
    }
    checkMissing(setup, channel);
    // This is for a channel with no entry under 65 at all. An entry whose target is gone was
    // already reported by checkMissing.
    if (!channel.hasReference(65))
        model().addError(text(L"Output \"%0\" is not associated with a sensor").arg(channel.name()),
            SetupItemPtr(&channel), false);
    SetupItemPtr sensor = channel.getReference(65);
    const std::uint16_t type = sensor ? sensor->tid() : 0;
    if (type == TID_MATHS)
        checkMaths(setup, channel, *sensor);
    // checkMaths may have removed the channel as an empty event mux, and nothing below may work on
    // it then. checkOnChange tells the same by returning false.
    if (!channel.isValid())
        return;
    if (type == TID_ALARM)
        checkAlarm(setup, channel, *sensor);
    if (type == TID_ON_CHANGE && !checkOnChange(setup, channel))
        return;
    if (type == TID_BITMAP_SEL && !channel.hasReference(1))
        model().addError(text(L"Graphic selector \"%1\" does not have an input channel assigned to it.")
                             .arg(checks::displayName(setup, channel)),
            SetupItemPtr(&channel), false);
    checkResettableFilter(setup, channel);
    if (type == TID_FUNCTION)
        checkFunctionTable(setup, channel, *sensor);
}

// Two calibration rows of one input leave the display to take either output.
void SetupCheckReferences::checkFunctionTable(Setup& setup, SetupItem& channel, SetupItem& sensor)
{
    FunctionTable table;
    table.load(&sensor);
    std::vector<FunctionTable::Entry> points = table.points();
    std::stable_sort(points.begin(), points.end(),
        [](const FunctionTable::Entry& a, const FunctionTable::Entry& b) { return a.input.toDouble() < b.input.toDouble(); });
    // After sorting, equal inputs stand side by side and i jumps from one run to the next. Inputs
    // 5, 0, 5, 0, 5 become 0, 0, 5, 5, 5: one warning for input 0 with 2 rows and one for input 5
    // with 3.
    for (std::size_t i = 0; i < points.size();) {
        std::size_t j = i + 1;
        while (j < points.size() && points[j].input.toDouble() == points[i].input.toDouble())
            ++j;
        if (j - i > 1)
            model().addWarning(text(L"Channel \"%0\" has %1 calibration rows for the input %2: the display takes only "
                                    L"one of their outputs.")
                                   .arg(checks::displayName(setup, channel))
                                   .argInt(static_cast<int>(j - i))
                                   .arg(points[i].input.toString()),
                SetupItemPtr(&channel), false);
        i = j;
    }
}

// Walks depth first through the output channels that can be reached. The visited set is shared by
// the whole walk, so a ring that does not contain start ends too. Start is not in the set at the
// outset; finding it there means that a path led back to it. On success input is the direct input
// of at on that path: for Alpha reading Beta reading Alpha the outermost call yields Beta.
bool SetupCheckReferences::findCycle(SetupItem& start, SetupItem& at, SetupItemPtr& input)
{
    for (const SetupItemPtr& entry : checks::referenceEntries(at)) {
        bool found = false;
        const std::uint16_t key = checks::entryKey(*entry, &found);
        if (!found)
            continue;
        SetupItemPtr target = at.getReference(key);
        if (!target || target->tid() != TID_OUTPUT || !visitedSet_.insert(target.get()).second)
            continue;
        visited_.push_back(target);
        SetupItemPtr deeper;
        if (findCycle(start, *target, deeper)) {
            input = target;
            return true;
        }
    }
    return visitedSet_.count(&start) != 0;
}

bool SetupCheckReferences::removeOneCycle(Setup& setup, SetupItem& channel)
{
    visited_.clear();
    visitedSet_.clear();
    SetupItemPtr input;
    const bool found = findCycle(channel, channel, input);
    visited_.clear();
    visitedSet_.clear();
    if (!found || !input)
        return false;
    bool cleared = false;
    // The same input can be set under several keys, and one left over would keep the cycle closed,
    // so the entries are compared by target. The channel's other inputs stay.
    for (const SetupItemPtr& entry : checks::referenceEntries(channel)) {
        bool has = false;
        const std::uint16_t key = checks::entryKey(*entry, &has);
        if (has && channel.getReference(key) == input) {
            channel.removeReference(key);
            cleared = true;
        }
    }
    model().addWarning(
        text(L"Circular reference detected for channel \"%0\".  Input \"%1\" was automatically removed.")
            .arg(checks::displayName(setup, channel))
            .arg(checks::displayName(setup, *input)),
        SetupItemPtr(&channel), true);
    return cleared;
}

void SetupCheckReferences::checkMissing(Setup& setup, SetupItem& channel)
{
    for (const SetupItemPtr& entry : checks::referenceEntries(channel)) {
        bool found = false;
        const std::uint16_t key = checks::entryKey(*entry, &found);
        if (!found || channel.getReference(key))
            continue;
        // The target no longer exists, so its name is taken from the entry that referred to it.
        const vork::String target = entry->name();
        const vork::String name = checks::displayName(setup, channel);
        if (key == 65) {
            model().addError(text(L"Missing sensor definition \"%1\" on channel \"%0\".").arg(name).arg(target),
                SetupItemPtr(&channel), false);
            continue;
        }
        if (auto reserved = reserved_.find(name); reserved != reserved_.end()) {
            model().addWarning(text(L"Reference to missing channel \"%1\" from %0.").arg(reserved->second).arg(target),
                SetupItemPtr(&channel), false);
            continue;
        }
        // A hidden channel would mean nothing to the user, so the message names the nearest shown
        // item above it and is attached to that item.
        SetupItemPtr origin = isHidden(&channel) ? visibleReferrer(channel) : SetupItemPtr(&channel);
        model().addWarning(text(L"Reference to missing channel \"%1\" from \"%0\".")
                               .arg(checks::displayName(setup, *origin))
                               .arg(target),
            origin, false);
    }
}

void SetupCheckReferences::checkMaths(Setup& setup, SetupItem& channel, SetupItem& sensor)
{
    int expected = 0;
    // A row is an operand when an operator is stored and is 0. A row without the value reads as 0
    // too, which is why the has flag is asked as well.
    for (const SetupItemPtr& row : checks::itemsOf(sensor.childGroup(TID_GROUP, false))) {
        bool has = false;
        if (row->getValueT<std::uint16_t>(VID_OPERATOR, 0, &has) == 0 && has)
            ++expected;
    }
    int used = 0;
    for (const SetupItemPtr& entry : checks::referenceEntries(channel)) {
        bool found = false;
        const std::uint16_t key = checks::entryKey(*entry, &found);
        // Inputs past the operands do not count: with 2 operands, keys 1, 2 and 3 give used = 2,
        // while keys 1 and 3 give used = 1 and lead to the error below.
        if (found && isInputKey(key) && key - 1 < expected && channel.getReference(key))
            ++used;
    }
    const vork::String name = checks::displayName(setup, channel);
    if (expected == 0) {
        // Without operands the channel goes if event buttons referred to it, along with what still
        // refers to it; the name was read earlier because the message follows the removal.
        // Otherwise it is an error, and since used is 0 as well, the comparison further down adds
        // no second message.
        if (KeypadEvents(setup).removeButtonsReferencing(channel)) {
            removeWithReferrers(channel);
            model().addInfo(text(L"Removed empty event mux channel \"%1\".").arg(name), nullptr);
            return;
        }
        model().addError(text(L"Math channel \"%1\" does not use any inputs in its definition.").arg(name),
            SetupItemPtr(&channel), false);
    }
    if (expected != used)
        model().addError(text(L"Math channel \"%1\" has invalid inputs expected %2, got %3 consecutive inputs.")
                             .arg(name)
                             .argInt(expected)
                             .argInt(used),
            SetupItemPtr(&channel), false);
}

/// Removes reference entries of the item by position, the highest first, so that a removal never
/// moves an entry still to be removed.
void removeReferenceEntriesAt(SetupItem& item, std::vector<std::uint16_t> positions)
{
    SetupGroupPtr entries = item.childGroup(TID_REFERENCE, false);
    if (!entries)
        return;
    sortIdsDescending(positions);
    for (std::uint16_t position : positions)
        if (position < entries->size())
            entries->remove(position);
}

void SetupCheckReferences::checkAlarm(Setup& setup, SetupItem& channel, SetupItem& sensor)
{
    const vork::String name = checks::displayName(setup, channel);
    const std::vector<SetupItemPtr> rows = checks::itemsOf(sensor.childGroup(TID_GROUP, false));
    const int count = static_cast<int>(rows.size());
    bool logicFixed = false;
    // The last row must hold 0 and the rows before it something else; a join that is missing there
    // becomes 1. Rows 2, 0, 0 end as 2, 1, 0. The insertion stands before the "or", so it is
    // carried out even when a fix was already noted.
    for (int r = 0; r < count; ++r) {
        // an absent operator reads as its default, 0
        const std::uint8_t logic = rows[r]->getValueT<std::uint8_t>(VID_LOGIC, 0);
        if (r == count - 1 && logic != 0)
            logicFixed = rows[r]->insertValueT<std::uint8_t>(VID_LOGIC, 0) || logicFixed;
        else if (r < count - 1 && logic == 0)
            logicFixed = rows[r]->insertValueT<std::uint8_t>(VID_LOGIC, 1) || logicFixed;
    }
    if (logicFixed)
        model().addWarning(text(L"Fixed invalid logic operators on alarm channel \"%1\".").arg(name),
            SetupItemPtr(&channel), true);

    std::set<std::uint16_t> seen;
    std::vector<std::uint16_t> invalid;
    int valid = 0;
    const std::vector<SetupItemPtr> entries = checks::referenceEntries(channel);
    // Positions are only collected here, so they keep matching the list being read. With two rows
    // and input keys 1, 1 and 3, the second 1 is a duplicate and 3 lies past the rows; valid ends
    // at 1 and the channel is still reported for its missing input.
    for (std::size_t position = 0; position < entries.size(); ++position) {
        bool found = false;
        const std::uint16_t key = checks::entryKey(*entries[position], &found);
        if (!found || !isInputKey(key))
            continue;
        if (!seen.insert(key).second) {
            invalid.push_back(static_cast<std::uint16_t>(position));
            continue;
        }
        // An entry whose target is gone claims its key but is neither counted nor removed, so the
        // count falls short of the rows.
        if (!channel.getReference(key))
            continue;
        if (key - 1 < count)
            ++valid;
        else
            invalid.push_back(static_cast<std::uint16_t>(position));
    }
    if (!invalid.empty()) {
        removeReferenceEntriesAt(channel, invalid);
        model().addWarning(text(L"Fixed input references on alarm channel \"%1\".").arg(name),
            SetupItemPtr(&channel), true);
    }
    if (valid == count)
        return;
    if (channel.name().startsWith(vork::String(L"Auto_Shift_Light_")))
        model().addWarning(text(L"Removed invalid shift lights."), nullptr, true);
    else
        model().addError(
            text(L"Alarm channel \"%1\" has invalid inputs.").arg(name), SetupItemPtr(&channel), false);
}

bool SetupCheckReferences::checkOnChange(Setup& setup, SetupItem& channel)
{
    const vork::String name = checks::displayName(setup, channel);
    // A companion follows its main channel. The keys 1 to 64 are compared by target, so a
    // different sensor under 65 does not by itself cause a copy.
    if (SetupItemPtr main = channel.xrefTarget(RID_SENSOR_OUTPUT)) {
        bool differs = false;
        for (std::uint16_t key = 1; key <= 64 && !differs; ++key)
            differs = channel.getReference(key) != main->getReference(key);
        if (differs && channel.copyReferencesFrom(*main))
            model().addInfo(text(L"Updated source references for \"%1\" to match \"%2\".")
                                .arg(name)
                                .arg(checks::displayName(setup, *main)),
                nullptr);
    }
    bool cleaned = false;
    SetupGroupPtr group = channel.childGroup(TID_REFERENCE, false);
    // Runs from the end so that a removal does not shift the entries still to be looked at.
    // Entries without a key go as well.
    for (int i = group ? group->size() - 1 : -1; i >= 0; --i) {
        SetupItemPtr entry = group->item(i);
        bool found = false;
        const std::uint16_t key = entry ? checks::entryKey(*entry, &found) : 0;
        if (entry && (!found || !channel.getReference(key))) {
            group->remove(i);
            cleaned = true;
        }
    }
    // The key the next input must have. Inputs at 2 and 9 become 1 and 2 in their order, and the
    // sensor entry at 65 is passed over. Afterwards a value above 1 says that there is at least
    // one input.
    std::uint16_t next = 1;
    for (const SetupItemPtr& entry : checks::itemsOf(group)) {
        bool found = false;
        const std::uint16_t key = checks::entryKey(*entry, &found);
        if (!found || !isInputKey(key))
            continue;
        if (key != next)
            cleaned = entry->insertValueT<std::uint16_t>(VID_RID, next) || cleaned;
        ++next;
    }
    if (cleaned)
        model().addInfo(text(L"Cleaned up source references for \"%1\".").arg(name), nullptr);
    if (next > 1)
        return true;
    // A channel without inputs stays unless an event button refers to it; with one, the button
    // goes first and then the channel with its remaining referrers.
    if (!KeypadEvents(setup).removeButtonsReferencing(channel))
        return true;
    removeWithReferrers(channel);
    model().addWarning(text(L"Removed invalid event mux channel \"%1\".").arg(name), nullptr, true);
    return false;
}

void SetupCheckReferences::checkResettableFilter(Setup& setup, SetupItem& channel)
{
    // The comparison relies on the resettable filter types being numbered together, from TID_MAX
    // to TID_AVERAGE. An entry under 67 ends the check whatever it leads to.
    const std::uint16_t type = channel.getReferenceId();
    if (type < TID_MAX || type > TID_AVERAGE || channel.hasReference(67))
        return;
    if (setup.displayModel().code == 8) {
        vork::GuardedPtr<Channel> reset = setup.channelGuardByName(vork::String(L"Reset Button Hold"), 1024);
        SetupItemPtr resetItem = reset ? itemOfChannel(*reset) : nullptr;
        // A filter is not made its own reset source; in that case the warning below applies.
        if (resetItem && resetItem.get() != &channel) {
            {
                SetupUndoScope scope(setup, SetupUndoScope::Immediate);
                channel.setReference(67, resetItem.get());
            }
            if (!setup.isInitialized())
                model().addInfo(text(L"Added default reset source to resettable filter \"%1\".")
                                    .arg(checks::displayName(setup, channel)),
                    SetupItemPtr(&channel));
            return;
        }
    }
    model().addWarning(text(L"Resettable filter \"%1\" does not have an reset source assigned to it.")
                           .arg(checks::displayName(setup, channel)),
        SetupItemPtr(&channel), false);
}

void SetupCheckReferences::removeUnusedAutoSensors(Setup& setup)
{
    for (const SensorTypeInfo& info : sensorTypeTable()) {
        if (info.typeId == 0)
            continue;
        for (const SetupItemPtr& sensor : checks::topChildren(setup, info.typeId)) {
            // A sensor without a VID_AUTO value reads as 0 and is kept as a manual one.
            if (!sensor->isValid() || sensor->getValueT<std::uint8_t>(VID_AUTO, 0) == 0 || !sensor->isUnreferenced())
                continue;
            const vork::String name = sensor->name();
            sensor->remove();
            model().addInfo(text(L"Removed unreferenced auto sensor \"%1\".").arg(name), nullptr);
        }
    }
}

// --- unused CAN sources

namespace {

/// The TID_SOURCE children of CAN ports 0 and 1.
std::vector<SetupItemPtr> canSources(Setup& setup)
{
    // The sources are gathered in a list of their own, so the caller can remove them while going
    // through it.
    std::vector<SetupItemPtr> sources;
    SetupGroupPtr ports = setup.rootChildren(EQUIP_EXTERNAL);
    for (int index = 0; ports && index < ports->size() && index <= 1; ++index) {
        SetupItemPtr port = ports->item(index);
        if (!port)
            continue;
        for (const SetupItemPtr& source : checks::itemsOf(port->childGroup(TID_SOURCE, true)))
            sources.push_back(source);
    }
    return sources;
}

bool usedByChannel(SetupItem& source)
{
    std::vector<SetupItemPtr> entries;
    source.referrers(entries);
    // A reference held by anything but an output channel, a gauge for instance, does not count as
    // use.
    for (const SetupItemPtr& entry : entries) {
        SetupItemPtr owner = entry->parentItem();
        if (owner && owner->tid() == TID_OUTPUT)
            return true;
    }
    return false;
}

} // namespace

void SetupCheckOrphaned::run()
{
    Setup* setup = model().setup();
    if (!setup)
        return;
    for (const SetupItemPtr& source : canSources(*setup)) {
        if (!source->isValid() || usedByChannel(*source))
            continue;
        // The message takes the source's name and the item itself, so it is added while the source
        // still exists.
        model().addWarning(text(L"Unreferenced CAN source '%0' removed").arg(source->name()), source, true);
        SetupUndoScope scope(*setup, SetupUndoScope::Immediate);
        source->remove();
    }
}

// --- CAN multiplexing

namespace {

bool isMultiplexed(SetupItem& source)
{
    return source.hasValue(VID_CAN_DBC_MULTIPLEX_INDEX) || source.hasValue(VID_PROTECTED_CAN_DBC_MULTIPLEX_INDEX);
}

bool isMultiplexor(SetupItem& source)
{
    return source.hasValue(VID_CAN_DBC_MULTIPLEXOR) || source.hasValue(VID_PROTECTED_CAN_DBC_MULTIPLEXOR);
}

bool canIdOf(SetupItem& source, std::uint32_t& id)
{
    return readCanId(source, id) || readProtectedCanId(source, id);
}

/// A sibling source with the same CAN identifier that carries the multiplexor value.
SetupItemPtr findMultiplexor(SetupItem& source)
{
    std::uint32_t id = 0;
    SetupGroupPtr siblings = source.group();
    if (!siblings || !canIdOf(source, id))
        return nullptr;
    // Either side may store its identifier in plain or protected form. The values read are
    // compared, so a protected source finds a plain multiplexor.
    for (const SetupItemPtr& other : checks::itemsOf(siblings)) {
        std::uint32_t otherId = 0;
        if (other.get() != &source && isMultiplexor(*other) && canIdOf(*other, otherId) && otherId == id)
            return other;
    }
    return nullptr;
}

} // namespace

void SetupCheckCan::run()
{
    Setup* setup = model().setup();
    if (!setup)
        return;
    UnifiedChannelModel& channels = setup->channelModel();
    std::vector<SetupItemPtr> sources;
    // The sources are gathered before any edit. Two channels can lead to the same one, which is
    // then listed twice; the second turn finds it repaired and passes over it. Taking inputs alone
    // keeps outputs that are sent on CAN out of the repair.
    for (int row = 0; row < channels.size(); ++row) {
        UnifiedChannel* channel = channels.at(row);
        if (!channel || !(channel->getFlags() & ChannelCan))
            continue;
        vork::GuardedPtr<Channel> root = channel->getRootSource();
        SetupChannel* input = root ? root->asSetupChannel() : nullptr;
        if (input && input->isInput())
            sources.push_back(input->item());
        else if (SetupChannel* main = channel->member(UnifiedChannel::MainMember); main && main->isInput())
            sources.push_back(main->item());
    }
    for (const SetupItemPtr& source : sources) {
        if (!source || !source->isValid() || !isMultiplexed(*source))
            continue;
        // Both values must be there to pass. A source with one of them goes on and has both
        // written, so that start and length come from the same multiplexor.
        if (source->hasValue(VID_CAN_MULTIPLEX_START_BIT) && source->hasValue(VID_CAN_MULTIPLEX_LENGTH))
            continue;
        SetupItemPtr multiplexor = findMultiplexor(*source);
        if (!multiplexor)
            continue;
        CanSignalLayout layout;
        const bool placed = readSignalLayout(layout, *multiplexor);
        // a multiplexor without placement leaves nothing to copy: a source without one is already
        // as the repair would leave it
        if (!placed && !source->hasValue(VID_CAN_MULTIPLEX_START_BIT) && !source->hasValue(VID_CAN_MULTIPLEX_LENGTH))
            continue;
        {
            SetupUndoScope scope(*setup, SetupUndoScope::Immediate);
            if (placed) {
                source->insertValueT<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, layout.startBit);
                source->insertValueT<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, layout.bitLength);
            } else {
                source->deleteValue(VID_CAN_MULTIPLEX_START_BIT);
                source->deleteValue(VID_CAN_MULTIPLEX_LENGTH);
            }
        }
        model().addWarning(text(L"Fixed multiplex setup on CAN source '%0'").arg(source->name()), source, true);
    }
}
