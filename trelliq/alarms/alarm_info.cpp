// Alarm timing, conditions and the texts of their codes.
#include "trelliq/alarms/alarm_info.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "trelliq/setup/channel.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"

namespace alarms {

bool secondsToMs(double seconds, std::uint64_t limitMs, std::uint64_t& out)
{
    // Written as a negation so that NaN, for which every comparison is false, is refused too. The
    // upper test keeps infinity and huge values away from the integer cast below, whose result
    // would be undefined. Its margin of 1 ms leaves the exact decision to the integer comparison.
    if (!(seconds >= 0.0) || seconds * 1000.0 > static_cast<double>(limitMs) + 1.0)
        return false;
    // Rounding absorbs binary noise just below a whole millisecond: 0.0019996 s gives 2000
    // microseconds and so 2 ms, while 0.0019994 s gives 1999 and so 1 ms.
    const double micro = std::round(seconds * 1.0e6);
    const auto ms = static_cast<std::uint64_t>(micro) / 1000u;
    // With a limit of 65535, 65.5355 s is cut to 65535 and accepted, while 65.536 s gives 65536
    // and is refused.
    if (ms > limitMs)
        return false;
    out = ms;
    return true;
}

} // namespace alarms

namespace {

template <std::size_t N>
const AlarmListEntry* entryOf(const std::array<AlarmListEntry, N>& list, std::uint8_t code)
{
    for (const AlarmListEntry& e : list)
        if (e.code == code)
            return &e;
    return nullptr;
}

// Names are symbols or keywords and are returned as listed; only descriptions go through
// translation.
vork::String nameOf(const AlarmListEntry* entry)
{
    return entry ? vork::String(entry->name) : vork::String();
}

vork::String describe(const AlarmListEntry* entry)
{
    return entry ? vork::translate(entry->description) : vork::String();
}

} // namespace

const AlarmListEntry* comparisonOperatorInfo(std::uint8_t code)
{
    return entryOf(alarmComparators(), code);
}

vork::String comparisonOperatorSymbol(std::uint8_t code)
{
    return nameOf(comparisonOperatorInfo(code));
}

vork::String comparisonOperatorDescription(std::uint8_t code)
{
    return describe(comparisonOperatorInfo(code));
}

const AlarmListEntry* logicOperatorInfo(std::uint8_t code)
{
    return entryOf(alarmLogicOperators(), code);
}

vork::String logicOperatorName(std::uint8_t code)
{
    return nameOf(logicOperatorInfo(code));
}

vork::String logicOperatorDescription(std::uint8_t code)
{
    return describe(logicOperatorInfo(code));
}

// The result is a plain pointer that owns nothing. It is null for a null channel and may be null
// for a view without a main channel, so callers test it.
SetupChannel* primarySetupChannel(Channel* channel)
{
    if (!channel)
        return nullptr;
    if (SetupChannel* own = channel->asSetupChannel())
        return own;
    return channel->getMainChannel().get();
}

// --- AlarmInfo

AlarmInfo::AlarmInfo(const vork::GuardedPtr<Channel>& channel)
{
    setChannel(channel);
}

void AlarmInfo::setChannel(const vork::GuardedPtr<Channel>& channel)
{
    channel_ = channel;
    Channel* live = channel_.get();
    if (!live) {
        alarmItem_ = nullptr;
        return;
    }
    alarmItem_ = live->getSensor();
    if ((live->getFlags() & ChannelAlarm) == 0)
        throw vork::InternalException("AlarmInfo: Expected an alarm channel");
    load();
}

// The one place that decides where the timing lives: load and both setters go through it. Null
// covers a missing item, an invalid one and one without conditions.
SetupItemPtr AlarmInfo::firstCondition() const
{
    if (!alarmItem_ || !alarmItem_->isValid() || alarmItem_->childCount(TID_GROUP) == 0)
        return nullptr;
    return alarmItem_->childAt(TID_GROUP, 0);
}

bool AlarmInfo::hasConditions() const
{
    return firstCondition() != nullptr;
}

void AlarmInfo::load()
{
    SetupItemPtr first = firstCondition();
    if (!first)
        return;
    // A condition that lacks a value reads as 0, which for the retrigger time makes hasRetrigger
    // false.
    preDelayMs_ = first->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0);
    retriggerMs_ = first->getValueT<std::uint32_t>(VID_LONG, 0);
}

bool AlarmInfo::setPreDelay(double seconds)
{
    SetupItemPtr first = firstCondition();
    std::uint64_t ms = 0;
    // The limit is the largest 16-bit value, so the cast below loses nothing. Checking before the
    // undo scope opens keeps a refused value out of the undo history.
    if (!first || !alarms::secondsToMs(seconds, 0xffffu, ms))
        return false;
    Channel* live = channel_.get();
    SetupUndoScope scope(*first, vork::FormatArgs(vork::translate("Set alarm pre-delay time (%0)"))
                                     .arg(live ? live->getName() : vork::String())
                                     .str());
    // Member and store change together, so preDelay() is right without another load: 1.5 s is kept
    // as 1500 and read back as 1.5.
    preDelayMs_ = static_cast<std::uint16_t>(ms);
    first->insertValueT<std::uint16_t>(VID_TIME_DELAY_MS, preDelayMs_);
    return true;
}

bool AlarmInfo::setRetriggerTime(double seconds)
{
    SetupItemPtr first = firstCondition();
    std::uint64_t ms = 0;
    // Same order as in setPreDelay, with the 32-bit maximum as the limit. Zero is accepted and
    // means no retrigger.
    if (!first || !alarms::secondsToMs(seconds, 0xffffffffu, ms))
        return false;
    Channel* live = channel_.get();
    SetupUndoScope scope(*first, vork::FormatArgs(vork::translate("Set alarm retrigger time (%0)"))
                                     .arg(live ? live->getName() : vork::String())
                                     .str());
    retriggerMs_ = static_cast<std::uint32_t>(ms);
    first->insertValueT<std::uint32_t>(VID_LONG, retriggerMs_);
    return true;
}

// --- AlarmConditionList

AlarmConditionList::AlarmConditionList(SetupItemPtr channelItem, SetupItemPtr alarmItem, vork::String name)
    : channelItem_(std::move(channelItem))
    , alarmItem_(std::move(alarmItem))
    , name_(std::move(name))
{
}

// A gone channel leaves the channel item null and the name empty; the methods that need the
// channel item test for it.
AlarmConditionList::AlarmConditionList(const AlarmInfo& info)
    : alarmItem_(info.alarmItem())
{
    Channel* live = info.channel().get();
    if (SetupChannel* own = primarySetupChannel(live))
        channelItem_ = own->item();
    if (live)
        name_ = live->getName();
}

int AlarmConditionList::count() const
{
    if (!alarmItem_ || !alarmItem_->isValid())
        return 0;
    SetupGroupPtr group = alarmItem_->childGroup(TID_GROUP, true);
    return group ? group->size() : 0;
}

SetupItemPtr AlarmConditionList::conditionAt(int row) const
{
    if (row < 0 || row >= count())
        return nullptr;
    return alarmItem_->childAt(TID_GROUP, row);
}

vork::GuardedPtr<Channel> AlarmConditionList::inputChannel(int row) const
{
    // Bounded by the number of input keys, not by count(). Row 0 has key 1 and row 63 key 64; row
    // 64 would reach key 65, the channel's source.
    if (!channelItem_ || row < 0 || row >= alarms::maxConditions)
        return {};
    SetupItemPtr input = channelItem_->getReference(static_cast<std::uint16_t>(row + 1));
    return input ? input->setup().channelForItem(input.get()) : vork::GuardedPtr<Channel>();
}

void AlarmConditionList::setInputChannel(int row, const vork::GuardedPtr<Channel>& channel)
{
    SetupChannel* picked = primarySetupChannel(channel.get());
    if (!channelItem_ || !channel.get() || row < 0 || row >= alarms::maxConditions)
        return;
    // The alarm may not be its own input. Items are compared, so a view of the alarm channel is
    // caught as well.
    if (picked && picked->item() == channelItem_)
        return;
    SetupUndoScope scope(channelItem_->setup(), vork::translate("Set condition input channel"));
    const auto key = static_cast<std::uint16_t>(row + 1);
    // A live channel with no setup channel or item behind it cannot be referenced, so picking one
    // clears the row's input.
    if (picked && picked->item())
        channelItem_->setReference(key, picked->item().get());
    else
        channelItem_->removeReference(key);
}

vork::UnitAndQuantity AlarmConditionList::limitUnits(int row) const
{
    SetupItemPtr condition = conditionAt(row);
    return condition ? vork::UnitAndQuantity::fromText(condition->getString(VID_UNITS)) : vork::UnitAndQuantity();
}

void AlarmConditionList::setLimitUnits(int row, const vork::UnitAndQuantity& units)
{
    SetupItemPtr condition = conditionAt(row);
    if (!condition || !channelItem_)
        return;
    // The undo step is opened on the channel item although the value goes to the condition, so
    // both must exist.
    SetupUndoScope scope(*channelItem_, vork::translate("Set alarm limit units"));
    condition->insertUtf16(VID_UNITS, units.text());
}

double AlarmConditionList::limit(int row) const
{
    SetupItemPtr condition = conditionAt(row);
    return condition ? condition->getValueT<double>(VID_DOUBLE, 0.0) : 0.0;
}

void AlarmConditionList::setLimit(int row, double value)
{
    SetupItemPtr condition = conditionAt(row);
    if (!condition || !channelItem_)
        return;
    SetupUndoScope scope(*channelItem_, vork::translate("Set condition limit value"));
    condition->insertValueT<double>(VID_DOUBLE, value);
}

std::uint8_t AlarmConditionList::comparator(int row) const
{
    SetupItemPtr condition = conditionAt(row);
    // Code 1 stands in for a missing row and for a condition without a stored comparator, so a
    // caller cannot tell these from a stored 1.
    return condition ? condition->getValueT<std::uint8_t>(VID_COMPARATOR, 1) : std::uint8_t(1);
}

SetupItemPtr AlarmConditionList::addCondition()
{
    if (!alarmItem_)
        return nullptr;
    // Tested before the undo scope opens, so a full list throws without leaving a step behind. The
    // limit keeps every row on an input key of its own.
    if (count() >= alarms::maxConditions)
        throw NoFreeAlarmSlotsException(
            vork::FormatArgs(vork::translate("No free alarm condition slots for %0")).arg(name_).str());
    SetupUndoScope scope(*alarmItem_, vork::FormatArgs(vork::translate("Add alarm condition (%0)")).arg(name_).str());
    return appendAlarmCondition(*alarmItem_);
}

void AlarmConditionList::removeCondition(int row)
{
    if (!alarmItem_ || row < 0 || row >= count())
        return;
    // One step covers the erased condition, the shifted input keys and the corrected last logic
    // code, which only fit together as a whole.
    SetupUndoScope scope(*alarmItem_, vork::FormatArgs(vork::translate("Remove alarm condition (%0)")).arg(name_).str());
    eraseRow(row);
    terminateLogic();
}

void AlarmConditionList::removeConditions(std::vector<int> rows)
{
    const int n = count();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [n](int r) { return r < 0 || r >= n; }), rows.end());
    // Sorting puts repeats side by side, which std::unique needs, and highest first keeps the
    // remaining row numbers valid while erasing. Of four conditions, rows 2, 0, 2, 9 become 2, 0;
    // erasing row 0 first would have moved row 2 to 1.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Also covers a missing alarm item: count() is then 0, all rows have been filtered out, and
    // the item is not dereferenced below.
    if (rows.empty())
        return;
    if (rows.size() == 1) {
        removeCondition(rows.front());
        return;
    }
    SetupUndoScope scope(*alarmItem_, vork::FormatArgs(vork::translate("Remove alarm conditions (%0)")).arg(name_).str());
    for (int row : rows)
        eraseRow(row);
    terminateLogic();
}

// Expects a valid row, an alarm item and an open undo scope from the caller, and leaves the logic
// codes to terminateLogic.
void AlarmConditionList::eraseRow(int row)
{
    alarmItem_->childGroup(TID_GROUP, true)->remove(row);
    if (!channelItem_)
        return;
    const auto key = static_cast<std::uint16_t>(row + 1);
    // The removed row's key has to go first, or the next input, moving down onto it, would share
    // that key.
    channelItem_->removeReference(key);
    renumberInputs(key);
}

void AlarmConditionList::renumberInputs(int removedKey)
{
    // The entries are collected before any key is rewritten, so the writes cannot disturb the walk
    // by index.
    std::vector<SetupItemPtr> entries;
    const int n = channelItem_->childCount(TID_REFERENCE);
    for (int i = 0; i < n; ++i)
        entries.push_back(channelItem_->childAt(TID_REFERENCE, i));
    for (const SetupItemPtr& entry : entries) {
        const std::uint16_t key = entry->getValueT<std::uint16_t>(VID_RID, 0);
        // Closes the gap so that row + 1 is again each input's key. After removing key 2, keys 3
        // and 4 become 2 and 3, while 1 and the source key 65 stay. An entry without a key reads
        // as 0 and is left alone.
        if (key > removedKey && key <= alarms::maxConditions)
            entry->insertValueT<std::uint16_t>(VID_RID, static_cast<std::uint16_t>(key - 1));
    }
}

// A logic code joins a condition to the next one, so the last must hold 0, which is no operator.
// Removing the second of two conditions joined by AND makes the first one last, and its code is
// reset here.
void AlarmConditionList::terminateLogic()
{
    const int n = count();
    if (n == 0)
        return;
    SetupItemPtr last = alarmItem_->childAt(TID_GROUP, n - 1);
    bool found = false;
    // The found flag tells a stored 0 from the default. A missing code is written as 0, while one
    // already stored as 0 causes no write.
    if (last->getValueT<std::uint8_t>(VID_LOGIC, 0, &found) != 0 || !found)
        last->insertValueT<std::uint8_t>(VID_LOGIC, 0);
}
