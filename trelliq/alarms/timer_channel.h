// Timer channels: a stopwatch, count-down or performance timer is a channel whose sensor type names
// the kind; its settings are values and references of the channel's item and its triggers are keypad
// events (TriggerStore). Reading with defaults, the type change rules and the quick-setup presets.
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/setup/setup_node.h"
#include "trelliq/setup/unit_and_quantity.h"
#include "vork/base/string.h"

class Channel;

enum class TimerType : std::uint16_t { Stopwatch = 156, CountDown = 217, Performance = 260 };

/// Trigger slots (action kinds) of a timer.
enum TimerTrigger : std::uint8_t {
    TimerStart = 0,
    TimerStop = 1,
    TimerReset = 2,
    TimerIncrease = 3,
    TimerDecrease = 4,
    TimerToggle = 17,
    TimerStopUntilReset = 19,
};

/// Stop value operations, stored in VID_OPERATOR.
enum TimerValueOperation : std::uint16_t {
    TimerInputValue = 0,
    TimerSummedValue = 1,
    TimerValueOffset = 2,
    TimerIntegratedValue = 41,
};

namespace timers {

inline constexpr std::uint16_t gaugeCode = 10;
inline constexpr std::uint16_t andInputKey = 2;
inline constexpr std::uint8_t greaterThan = 2;
inline constexpr std::uint8_t greaterOrEqual = 6;

/// The timer type of a sensor type id: anything unknown counts as a count-down timer.
TimerType typeOf(std::uint16_t sensorType);
/// The type of a channel item (its sensor type id).
TimerType typeOf(SetupItem& item);
vork::String typeLabel(TimerType type);

/// The seven rows in editor order: Start, Stop, Reset, Stop until reset, Toggle, Increase, Decrease.
const std::vector<std::uint8_t>& triggerRows();
vork::String triggerLabel(std::uint8_t trigger);
bool usesTrigger(TimerType type, std::uint8_t trigger);

/// "< (Less than)" ... for codes 1 to 6; empty outside.
vork::String comparisonText(std::uint8_t code);
/// The operations in list order: 0, 41, 1, 2.
const std::vector<std::uint16_t>& valueOperations();
vork::String valueOperationLabel(std::uint16_t operation);
/// The units text after the stop value: the unit, or for the integrated value the unit without
/// "/s" (a speed) or with an integral sign in front.
vork::String valueUnitsText(std::uint16_t operation, const vork::UnitAndQuantity& units);

/// What a timer item holds, with the defaults for absent values.
struct Settings
{
    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    std::uint16_t milliseconds = 0;
    std::uint8_t startComparison = greaterOrEqual;
    double startLimit = 0;
    std::uint8_t stopComparison = greaterOrEqual;
    double stopLimit = 0;
    std::uint16_t operation = TimerInputValue;
};
Settings read(SetupItem& item);

/// Sets the sensor type, resets the triggers the new type does not use and, leaving Performance,
/// clears input 1, the AND reference and the five performance values. The caller's undo macro.
void changeType(Channel& timer, TimerType type);

/// The performance controls' values of a quick setup.
struct Preset
{
    vork::UnitAndQuantity inputUnits;
    std::uint8_t startComparison = greaterOrEqual;
    double startLimit = 0;
    std::uint16_t operation = TimerInputValue;
    std::uint8_t stopComparison = greaterOrEqual;
    double stopLimit = 0;
};
/// From a to b in the unit: ">" when a is exactly 0, else ">=".
Preset speedRangePreset(double from, double to, const vork::UnitAndQuantity& unit);
/// The integrated speed over the distance in the unit whose symbol is given (speed:<symbol>/s).
Preset distancePreset(double distance, const vork::String& symbol);
/// The channel a preset takes as input.
inline const char* const speedInputName = "Speed Input";

} // namespace timers
