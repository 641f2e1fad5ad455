// How an alarm channel is kept: its timing on the first condition of its alarm item (AlarmInfo), its
// conditions with their inputs on reference keys 1-64 of the channel item (AlarmConditionList), and
// the texts of the comparison and logic codes.
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/setup/setup_node.h"
#include "trelliq/setup/unit_and_quantity.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"

class Channel;
class SetupChannel;
struct AlarmListEntry;

namespace alarms {
/// Conditions with an input key of their own (key 65 is the channel's source).
inline constexpr int maxConditions = 64;
inline constexpr std::uint16_t sourceKey = 65;
/// The largest pre-delay (the 16-bit millisecond field) and retrigger time, in seconds.
inline constexpr double maxPreDelay = 65.535;
inline constexpr double maxRetrigger = 4294967.295;
/// Seconds as whole milliseconds: rounded to microseconds first (so a typed 4.35 is 4350 ms),
/// then truncated. False, out untouched, for NaN, a negative value or one above limitMs.
bool secondsToMs(double seconds, std::uint64_t limitMs, std::uint64_t& out);
} // namespace alarms

/// The entry of comparison code 1-6, else null.
const AlarmListEntry* comparisonOperatorInfo(std::uint8_t code);
/// "<" ... ">="; empty outside 1-6.
vork::String comparisonOperatorSymbol(std::uint8_t code);
/// Translated; empty outside 1-6.
vork::String comparisonOperatorDescription(std::uint8_t code);
/// The entry of logic code 1-5, else null.
const AlarmListEntry* logicOperatorInfo(std::uint8_t code);
/// "AND" ... "NOT"; empty outside 1-5.
vork::String logicOperatorName(std::uint8_t code);
vork::String logicOperatorDescription(std::uint8_t code);

/// The setup channel that carries a channel's items: the channel itself, or the one behind a view.
SetupChannel* primarySetupChannel(Channel* channel);

/// The timing of one alarm channel. A plain value; reads the store only in setChannel and load.
class AlarmInfo
{
public:
    AlarmInfo() = default;
    explicit AlarmInfo(const vork::GuardedPtr<Channel>& channel);

    /// Takes the channel and its alarm item, then loads. A gone channel only releases the item; a
    /// live one that is no alarm channel throws vork::InternalException "AlarmInfo: Expected an
    /// alarm channel" (channel and item already taken).
    void setChannel(const vork::GuardedPtr<Channel>& channel);
    /// The timing of the first condition; without one the values stay as they are.
    void load();
    /// Whether the alarm item has a condition (a place for the timing).
    bool hasConditions() const;

    double preDelay() const { return preDelayMs_ / 1000.0; }
    double retriggerTime() const { return retriggerMs_ / 1000.0; }
    bool hasRetrigger() const { return retriggerMs_ != 0; }
    std::uint16_t preDelayMs() const { return preDelayMs_; }
    std::uint32_t retriggerMs() const { return retriggerMs_; }

    /// In the undo macro "Set alarm pre-delay time (%0)": VID_TIME_DELAY_MS of the first condition.
    /// False, writing nothing and opening no macro, without a condition or for a value outside 0 to
    /// 65.535 s.
    bool setPreDelay(double seconds);
    /// The same for VID_LONG ("Set alarm retrigger time (%0)"), 0 to 4294967.295 s.
    bool setRetriggerTime(double seconds);

    const vork::GuardedPtr<Channel>& channel() const { return channel_; }
    const SetupItemPtr& alarmItem() const { return alarmItem_; }

private:
    SetupItemPtr firstCondition() const;

    vork::GuardedPtr<Channel> channel_;
    SetupItemPtr alarmItem_;
    std::uint32_t retriggerMs_ = 0;
    std::uint16_t preDelayMs_ = 0;
};

/// The conditions of one alarm, for one operation. Rows are 0-based; every write is one undo step
/// with its own text, also when it throws.
class AlarmConditionList
{
public:
    AlarmConditionList(SetupItemPtr channelItem, SetupItemPtr alarmItem, vork::String name);
    /// Over the setup channel behind the info's channel (none when it is gone).
    explicit AlarmConditionList(const AlarmInfo& info);

    /// The TID_GROUP children of the alarm item; 0 without one.
    int count() const;
    SetupItemPtr conditionAt(int row) const;
    /// The channel of reference key row + 1 of the channel item, or empty.
    vork::GuardedPtr<Channel> inputChannel(int row) const;
    /// "Set condition input channel". Nothing for an empty or gone channel or the alarm itself.
    void setInputChannel(int row, const vork::GuardedPtr<Channel>& channel);
    vork::UnitAndQuantity limitUnits(int row) const;
    /// "Set alarm limit units".
    void setLimitUnits(int row, const vork::UnitAndQuantity& units);
    double limit(int row) const;
    /// "Set condition limit value".
    void setLimit(int row, double value);
    std::uint8_t comparator(int row) const;
    /// "Add alarm condition (%0)". A 65th condition throws NoFreeAlarmSlotsException "No free alarm
    /// condition slots for %0" and adds nothing.
    SetupItemPtr addCondition();
    /// "Remove alarm condition (%0)".
    void removeCondition(int row);
    /// One row: removeCondition; several: "Remove alarm conditions (%0)", highest row first. Rows
    /// outside the list and repeats are left out.
    void removeConditions(std::vector<int> rows);

    const SetupItemPtr& channelItem() const { return channelItem_; }
    const SetupItemPtr& alarmItem() const { return alarmItem_; }

private:
    void eraseRow(int row);
    void renumberInputs(int removedKey);
    void terminateLogic();

    SetupItemPtr channelItem_;
    SetupItemPtr alarmItem_;
    vork::String name_;
};
