// Timer channels: defaults, labels, type changes and presets.
#include "trelliq/alarms/timer_channel.h"

#include <cmath>

#include "trelliq/alarms/alarm_info.h"
#include "trelliq/alarms/trigger_store.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"

namespace timers {

// CountDown needs no case of its own, because the default already yields it: 156 gives Stopwatch,
// 260 Performance, and 217 as well as 0 give CountDown. A caller that must tell a real 217 from an
// unknown id has to compare the raw id, as changeType() does for Performance.
TimerType typeOf(std::uint16_t sensorType)
{
    switch (sensorType) {
    case static_cast<std::uint16_t>(TimerType::Stopwatch):
        return TimerType::Stopwatch;
    case static_cast<std::uint16_t>(TimerType::Performance):
        return TimerType::Performance;
    default:
        return TimerType::CountDown;
    }
}

TimerType typeOf(SetupItem& item)
{
    return typeOf(item.getReferenceId());
}

vork::String typeLabel(TimerType type)
{
    switch (type) {
    case TimerType::Stopwatch: return vork::translate("Stopwatch");
    case TimerType::Performance: return vork::translate("Performance");
    default: return vork::translate("Count Down");
    }
}

// The position in this list is the row number on the editor page, which also matches its help ids
// by position, so a new or moved entry has to be followed there. Trigger values have gaps (4, then
// 17 and 19) and cannot serve as row numbers.
const std::vector<std::uint8_t>& triggerRows()
{
    static const std::vector<std::uint8_t> rows { TimerStart, TimerStop, TimerReset, TimerStopUntilReset, TimerToggle,
        TimerIncrease, TimerDecrease };
    return rows;
}

vork::String triggerLabel(std::uint8_t trigger)
{
    switch (trigger) {
    case TimerStart: return vork::translate("Start");
    case TimerStop: return vork::translate("Stop");
    case TimerReset: return vork::translate("Reset");
    case TimerStopUntilReset: return vork::translate("Stop until reset");
    case TimerToggle: return vork::translate("Toggle");
    case TimerIncrease: return vork::translate("Increase");
    case TimerDecrease: return vork::translate("Decrease");
    default: return vork::String::number(static_cast<int>(trigger));
    }
}

// Increase and Decrease are used by none of the three types, so their rows stay hidden and
// changeType() resets them at every change.
bool usesTrigger(TimerType type, std::uint8_t trigger)
{
    switch (type) {
    case TimerType::Stopwatch:
        return trigger == TimerStart || trigger == TimerStop || trigger == TimerReset || trigger == TimerToggle
            || trigger == TimerStopUntilReset;
    case TimerType::CountDown:
        return trigger == TimerStart || trigger == TimerStop || trigger == TimerReset || trigger == TimerToggle;
    case TimerType::Performance:
        return trigger == TimerReset;
    }
    return false;
}

vork::String comparisonText(std::uint8_t code)
{
    const vork::String symbol = comparisonOperatorSymbol(code);
    // Returns before the brackets are added, so an unknown code gives an empty text and not " ()".
    if (symbol.empty())
        return symbol;
    return symbol + vork::String(" (") + comparisonOperatorDescription(code) + vork::String(")");
}

const std::vector<std::uint16_t>& valueOperations()
{
    static const std::vector<std::uint16_t> operations { TimerInputValue, TimerIntegratedValue, TimerSummedValue,
        TimerValueOffset };
    return operations;
}

vork::String valueOperationLabel(std::uint16_t operation)
{
    switch (operation) {
    case TimerInputValue: return vork::translate("Input Value");
    case TimerIntegratedValue: return vork::translate("Integrated Value");
    case TimerSummedValue: return vork::translate("Summed Value");
    case TimerValueOffset: return vork::translate("Value Offset");
    default: return vork::String::number(static_cast<int>(operation));
    }
}

vork::String valueUnitsText(std::uint16_t operation, const vork::UnitAndQuantity& units)
{
    if (operation != TimerIntegratedValue)
        return units.unit;
    const vork::String& name = units.unit;
    if (units.quantity == vork::String("speed") && name.endsWith(vork::String("/s")))
        return name.mid(0, name.length() - 2);
    return vork::String(L"\u222B") + name;
}

// Fills in defaults for absent values without storing them, so reading leaves the item unchanged.
Settings read(SetupItem& item)
{
    Settings s;
    s.hours = item.getValueT<std::uint8_t>(VID_HOURS, 0);
    s.minutes = item.getValueT<std::uint8_t>(VID_MINUTES, 0);
    s.seconds = item.getValueT<std::uint8_t>(VID_SECONDS, 0);
    s.milliseconds = item.getValueT<std::uint16_t>(VID_MILLISECS, 0);
    s.startComparison = item.getValueT<std::uint8_t>(VID_COMPARATOR, greaterOrEqual);
    s.startLimit = item.getValueT<double>(VID_LOW, 0.0);
    s.stopComparison = item.getValueT<std::uint8_t>(VID_COMPARATOR2, greaterOrEqual);
    s.stopLimit = item.getValueT<double>(VID_HIGH, 0.0);
    s.operation = item.getValueT<std::uint16_t>(VID_OPERATOR, TimerInputValue);
    return s;
}

void changeType(Channel& timer, TimerType type)
{
    SetupChannel* own = primarySetupChannel(&timer);
    if (!own || !own->item())
        return;
    SetupItemPtr item = own->item();
    // Must be read before setSensorType() replaces it; the clean-up below depends on the type
    // being left.
    const std::uint16_t stored = item->getReferenceId();
    own->setSensorType(static_cast<std::uint16_t>(type));
    // A trigger hidden for the new type would otherwise stay stored and unseen. Changing to
    // Performance, for example, keeps Reset and resets the other six.
    for (std::uint8_t trigger : triggerRows())
        if (!usesTrigger(type, trigger))
            TriggerStore(own->getSetup(), trigger).reset(*item);
    // The new type is not looked at, so a call from Performance to Performance would clear the
    // settings too. TimerEditor::writeTimer() calls this when the ids differ.
    if (stored == static_cast<std::uint16_t>(TimerType::Performance)) {
        own->setSource(1, vork::GuardedPtr<Channel>());
        item->removeReference(andInputKey);
        for (std::uint16_t vid : { VID_COMPARATOR, VID_COMPARATOR2, VID_LOW, VID_HIGH, VID_OPERATOR })
            item->deleteValue(vid);
    }
}

// From 0 the start is strict, so an input resting at 0 does not satisfy it: 0 to 100 starts at > 0
// and stops at >= 100, while 60 to 100 starts at >= 60.
Preset speedRangePreset(double from, double to, const vork::UnitAndQuantity& unit)
{
    Preset p;
    p.inputUnits = unit;
    p.startComparison = from == 0.0 ? greaterThan : greaterOrEqual;
    p.startLimit = from;
    p.operation = TimerInputValue;
    p.stopComparison = greaterOrEqual;
    p.stopLimit = to;
    return p;
}

// Distance comes from integrating speed: 400 and "m" give the input unit "m/s", a start once the
// speed exceeds 0 and a stop when the integral reaches 400.
Preset distancePreset(double distance, const vork::String& symbol)
{
    Preset p;
    p.inputUnits.quantity = "speed";
    p.inputUnits.unit = symbol + vork::String("/s");
    p.startComparison = greaterThan;
    p.startLimit = 0;
    p.operation = TimerIntegratedValue;
    p.stopComparison = greaterOrEqual;
    p.stopLimit = distance;
    return p;
}

} // namespace timers
