// Sensor items: the sensor type table with each type's class, name suffix and initial values, the
// creation of sensor items, the pass-through tests, the sets of sensor types, scalar accessors,
// alarm conditions with their comparator and logic lists.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "trelliq/setup/setup_node.h"

class Setup;

/// One row of the sensor type table.
struct SensorTypeInfo
{
    std::uint16_t typeId;
    /// 1 numeric output, 2 text output, 0 the placeholder; stored as a channel's VID_OUTPUT_TYPE.
    std::uint16_t outputClass;
    /// Appended to the name of a new sensor item.
    const wchar_t* suffix;
    /// Writes the type's initial values; null when it has none.
    void (*initialise)(SetupItem& item);
};

/// Every row, in table order (the placeholder first).
std::span<const SensorTypeInfo> sensorTypeTable();
/// The first row of the type; the placeholder (class 0, no suffix, no values) for an unknown type.
const SensorTypeInfo& sensorTypeInfo(std::uint16_t typeId);
/// sensorTypeInfo of the item's type (of 0 without item).
const SensorTypeInfo& sensorTypeInfoOf(SetupItem* item);
bool isTextSensor(SetupItem* item);
bool isScalarSensor(SetupItem* item);
bool isFunctionSensor(SetupItem* item);

/// name + the type's suffix, then with "0", "1", ... appended: the first that no child of the type
/// under parent bears as VID_NAME.
vork::String uniqueSensorName(SetupItem& parent, const vork::String& name, std::uint16_t typeId);
/// A new child of the type under parent, named uniqueSensorName, VID_AUTO 1 (not for TID_MATHS),
/// with the type's initial values. Null when the store refused the item.
SetupItemPtr createSensorItem(SetupItem& parent, const vork::String& name, std::uint16_t typeId);

/// TID_SCALAR with multiplier exactly 1, offset exactly 0, no reciprocal and gain 0 or 10.
bool isIdentityScalar(SetupItem* item);
/// TID_FUNCTION interpolating, every point holding VID_FTI_DOUBLE and VID_FTO_DOUBLE with equal
/// values (no points counts).
bool isIdentityFunctionTable(SetupItem* item);
/// An identity scalar or function table, or a sensor of type 114, 115, 116, 158, 197 or 227.
bool passesValuesThrough(SetupItem* item);

bool isPersistentlySharedType(std::uint16_t typeId);
bool isInternalStateSourceType(std::uint16_t typeId);
bool isTimerType(std::uint16_t typeId);
bool isExtremeType(std::uint16_t typeId);
bool isFilterType(std::uint16_t typeId);

/// Values of a TID_SCALAR sensor; without item the getters answer 0 and the setters do nothing.
namespace scalar {
bool getSigned(SetupItem* item);
void setSigned(SetupItem* item, bool on);
bool getReciprocal(SetupItem* item);
void setReciprocal(SetupItem* item, bool on);
/// VID_GAIN, default 10.
std::uint8_t getGain(SetupItem* item);
/// Defaults 1 and 0.
double getMultiplier(SetupItem* item);
double getOffset(SetupItem* item);
/// Write only when the stored value is absent, NaN or different.
void setMultiplier(SetupItem* item, double value);
void setOffset(SetupItem* item, double value);
} // namespace scalar

/// VID_BITMASK_64 when present and not 0, else VID_LONG_BITMASK when not 0, else VID_BITMASK
/// (default 0); 0 without item.
std::uint64_t getBitmask(SetupItem* item);

/// The shared identity scalar: the setup item's TID_SCALAR child named "x1 scalar", appended (with
/// VID_MULTIPLIER 1) when there is none.
SetupItemPtr getUnitScalar(Setup& setup);

/// Appends a condition (limit 0, comparator 1, logic 0) to an alarm sensor and joins the former last
/// one to it with AND. Null when the store refused the item. A sensor with 64 conditions already
/// throws NoFreeAlarmSlotsException "No free alarm condition slots for %0" (the sensor's name).
SetupItemPtr appendAlarmCondition(SetupItem& sensor);

/// The remove action of the alarm warning message page: in one undo macro "Remove alarm
/// condition(s) (%0)" removes the selected rows (condition i of the sensor and message i of the
/// channel item), then numbers the remaining messages 0, 1, ... in VID_IDNUM. Returns the row to
/// select afterwards, -1 to clear the selection. No rows: nothing happens, -1.
int removeAlarmConditions(
    SetupItem& sensor, SetupItem& channelItem, const vork::String& channelName, std::vector<int> rows);

/// A new error-string channel's first text group: a TID_GROUP child with an empty VID_VARSTR under
/// the source and under the channel.
void addErrorStringTextGroup(SetupItem& source, SetupItem& channel);

/// One entry of the alarm editor's lists.
struct AlarmListEntry
{
    std::uint8_t code;
    const char* name; ///< shown in the list (translated at use)
    const char* description; ///< translated at use
};

/// VID_COMPARATOR codes 1-6: "<" ... ">=".
const std::array<AlarmListEntry, 6>& alarmComparators();
/// VID_LOGIC codes 1-5: "AND", "OR", "NOR", "XOR", "NOT".
const std::array<AlarmListEntry, 5>& alarmLogicOperators();
