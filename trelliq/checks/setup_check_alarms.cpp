// The unit and alarm checks: display units against sensor units, the speed units of the speed,
// odometer and lap timing inputs, and each alarm's sensor, timing and condition rows.
#include "trelliq/checks/setup_check_algorithms.h"

#include <cmath>

#include "trelliq/checks/internal/check_support.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_item_helpers.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel_model.h"
#include "trelliq/setup/unit_and_quantity.h"
#include "trelliq/setup/units.h"

using checks::text;

namespace {

/// The unified channels of the setup's channel model, guarded (a check may remove some).
std::vector<vork::GuardedPtr<Channel>> modelChannels(Setup& setup, ChannelFlags required)
{
    // The pointers are collected before the caller acts on any of them, so removing a channel does
    // not shift the walk; its guard then reads null, which callers must test. A required mask of 0
    // selects every channel, since flags & 0 equals 0.
    std::vector<vork::GuardedPtr<Channel>> found;
    UnifiedChannelModel& channels = setup.channelModel();
    for (int row = 0; row < channels.size(); ++row)
        if (UnifiedChannel* channel = channels.at(row); channel && (channel->getFlags() & required) == required)
            found.emplace_back(channel);
    return found;
}

/// The item of the units channel, else of the main channel.
SetupItemPtr subjectOf(Channel& channel)
{
    // The units channel comes first because the messages are mostly about units. A channel with
    // none of the three gives null, and the message is then added without an item.
    if (vork::GuardedPtr<SetupChannel> units = channel.getUnitsChannel())
        return units->item();
    if (vork::GuardedPtr<SetupChannel> main = channel.getMainChannel())
        return main->item();
    if (SetupChannel* own = channel.asSetupChannel())
        return own->item();
    return nullptr;
}

// Here the channel itself comes before its main channel. Null is passed through, so the result of
// a failed lookup can be handed in directly.
SetupChannel* storedChannel(Channel* channel)
{
    if (!channel)
        return nullptr;
    if (SetupChannel* own = channel->asSetupChannel())
        return own;
    return channel->getMainChannel().get();
}

struct SpeedInput
{
    const wchar_t* name;
    ChannelFilterMask filter;
    const wchar_t* error;
};

// The names are looked up exactly as written, while the error templates go through text() and are
// translated.
constexpr SpeedInput kSpeedInputs[] = {
    { L"Speed Input", 1024, L"Speed Input source '%0' does not have units of speed" },
    { L"Odometer", 1024, L"Odometer input '%0' does not have units of speed" },
    { L"_LTM_DATA_COLLATOR_", 256, L"Lap timing input '%0' does not have units of speed" },
};

} // namespace

// --- units

void SetupCheckUnits::run()
{
    Setup* setup = model().setup();
    if (!setup)
        return;
    for (const vork::GuardedPtr<Channel>& guard : modelChannels(*setup, 0)) {
        // The cast holds because modelChannels collects nothing but unified channels.
        auto* channel = static_cast<UnifiedChannel*>(guard.get());
        if (!channel || channel->unitsDoNotApply())
            continue;
        const vork::UnitAndQuantity display = channel->getUnits();
        const vork::UnitAndQuantity sensor = channel->getSensorUnits();
        // Only the quantities are compared: "km/h" against "mph" passes because both are speeds,
        // while a speed shown for a temperature sensor is reported. A display without units
        // against a sensor that has a quantity counts as a mismatch as well.
        if ((display.empty() && sensor.empty()) || display.quantity == sensor.quantity)
            continue;
        if (!sensor.empty())
            model().addWarning(text(L"Display unit type mismatch on channel \"%1\".  The display unit quantity "
                                    L"\"%2\" does not match the sensor output quantity \"%3\".")
                                   .arg(channel->getName())
                                   .arg(display.quantity)
                                   .arg(sensor.quantity),
                subjectOf(*channel), false);
        else
            model().addWarning(text(L"Display unit conversion cannot be applied on channel \"%1\".  The sensor "
                                    L"output units are not defined.")
                                   .arg(channel->getName()),
                subjectOf(*channel), false);
    }
    for (const SpeedInput& input : kSpeedInputs) {
        vork::GuardedPtr<Channel> channel = setup->channelGuardByName(vork::String(input.name), input.filter);
        // An input that does not exist or has no source is skipped: an unconnected input is not an
        // error here.
        vork::GuardedPtr<Channel> source = channel ? channel->getSource(1) : vork::GuardedPtr<Channel>();
        if (!source)
            continue;
        vork::GuardedPtr<Channel> unified = source->getUnifiedChannel();
        // The units are judged on the unified channel where there is one, otherwise on the source
        // itself.
        Channel& shown = unified ? *unified : *source;
        if (shown.getUnits().quantity == vork::String(L"speed"))
            continue;
        // The message names the source with the wrong units but is attached to the input's item,
        // where the connection is made. channel cannot be null here, because a source was found
        // through it.
        model().addError(text(input.error).arg(shown.getLabel()), subjectOf(*channel), false);
    }
}

// --- alarms

namespace {

// An absolute difference, not one relative to the limit: a converted limit that moves by
// 0.00000005 counts as unchanged, one that moves by 0.001 is written.
constexpr double kLimitTolerance = 1.1920928955078125e-07;

/// Whether the alarm page's trigger output refers to the item under an input key.
bool triggersAlarmPage(Setup& setup, SetupItem& alarm)
{
    SetupItemPtr trigger = checks::findOutput(setup, vork::String(L"Alarm Page Trigger"));
    if (!trigger)
        return false;
    for (const SetupItemPtr& entry : checks::referenceEntries(*trigger)) {
        bool found = false;
        const std::uint16_t key = checks::entryKey(*entry, &found);
        // Only the keys 1 to 64 are taken as inputs, and the reference has to lead to this very
        // item; another alarm of the same name does not count.
        if (found && key >= 1 && key <= 64 && trigger->getReference(key).get() == &alarm)
            return true;
    }
    return false;
}

vork::GuardedPtr<Channel> rowInput(Setup& setup, SetupItem& alarm, int row)
{
    // Rows count from 0 and reference keys from 1, so row 0 reads key 1. A row without a reference
    // gives a null channel.
    SetupItemPtr input = alarm.getReference(static_cast<std::uint16_t>(row + 1));
    return input ? setup.channelForItem(input.get()) : vork::GuardedPtr<Channel>();
}

// The codes of a pair test the same relation, 1 and 2 strictly, 5 and 6 with equality allowed. The
// direction lies in the order in which limitCheck passes the operands.
bool compares(int code, double left, double right)
{
    switch (code) {
    case 1: return left > right;
    case 2: return left > right;
    case 5: return left >= right;
    case 6: return left >= right;
    default: return false;
    }
}

} // namespace

void SetupCheckAlarms::run()
{
    Setup* setup = model().setup();
    if (!setup)
        return;
    for (const vork::GuardedPtr<Channel>& alarm : modelChannels(*setup, ChannelAlarm)) {
        if (!alarm)
            continue;
        const vork::String name = alarm->getName();
        vork::GuardedPtr<SetupChannel> main = alarm->getMainChannel();
        SetupItemPtr item = main ? main->item() : nullptr;
        if (!item || !item->isValid())
            continue;
        SetupItemPtr sensor = item->getReference(65);
        // The condition rows belong to the sensor item, so without a valid sensor nothing further
        // can be checked for this alarm.
        if (!sensor || sensor->tid() != TID_ALARM) {
            model().addError(text(L"Alarm '%1' invalid sensor configuration.").arg(name), item, false);
            continue;
        }

        const std::vector<SetupItemPtr> rows = checks::itemsOf(sensor->childGroup(TID_GROUP, false));
        if (!rows.empty()) {
            // The timing is read from the first row alone and applies to the whole alarm. Both
            // values are in milliseconds and are turned into seconds for the messages.
            const std::uint32_t retrigger = rows.front()->getValueT<std::uint32_t>(VID_LONG, 0);
            const std::uint16_t delay = rows.front()->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0);
            const double r = retrigger / 1000.0;
            const double d = delay / 1000.0;
            // A retrigger time of 0 skips both timing warnings. With retrigger 500 and delay 2000
            // the comparison is 2 > 0.5, and the alarm is reported as never triggering.
            if (retrigger != 0 && d > r)
                model().addWarning(text(L"Alarm '%1' will never trigger: 'Retrigger After' time (%2 [s]) is less "
                                        L"than the 'Delay Before Trigger' time (%3 [s]).")
                                       .arg(name)
                                       .argReal(r)
                                       .argReal(d),
                    item, false);
            else if (retrigger != 0 && d == r)
                model().addWarning(
                    text(triggersAlarmPage(*setup, *item)
                            ? L"Alarm '%1' will trigger the alarm page but it will not trigger warning messages: "
                              L"'Retrigger After' time (%2 [s]) is equal to the 'Delay Before Trigger' time (%3 [s])."
                            : L"Alarm '%1' may not display warning messages correctly: 'Retrigger After' time (%2 "
                              L"[s]) is equal to the 'Delay Before Trigger' time (%3 [s]).")
                        .arg(name)
                        .argReal(r)
                        .argReal(d),
                    item, false);
        }

        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            SetupItemPtr row = rows[static_cast<std::size_t>(r)];
            // Tested on each turn because the list was taken beforehand, and the checks of earlier
            // rows may have changed the setup.
            if (!row->isValid())
                continue;
            vork::GuardedPtr<Channel> input = rowInput(*setup, *item, r);
            vork::GuardedPtr<Channel> unified = input ? input->getUnifiedChannel() : vork::GuardedPtr<Channel>();
            if (!input || !unified)
                continue;
            // The order matters: inputCheck may replace the row's input and convert its limit, and
            // limitCheck reads both afresh from the setup. The other way round, the limit would be
            // judged in its old units.
            inputCheck(*setup, name, *item, *row, r, input, unified);
            limitCheck(*setup, name, *item, *row, r);
        }
    }
    // Runs once after all alarms, since it walks the text channels on its own.
    warningInputCheck(*setup);
}

// A warning message shows while its input is true: one without an input never shows.
void SetupCheckAlarms::warningInputCheck(Setup& setup)
{
    constexpr std::uint16_t kWarningInputKey = 68;
    for (const vork::GuardedPtr<Channel>& warning : modelChannels(setup, ChannelText)) {
        if (!warning)
            continue;
        vork::GuardedPtr<SetupChannel> main = warning->getMainChannel();
        SetupItemPtr item = main ? main->item() : nullptr;
        SetupItemPtr sensor = item && item->isValid() ? item->getReference(65) : nullptr;
        if (!sensor || sensor->tid() != TID_ERROR_STRING)
            continue;
        // Two lists are joined here: the sensor's rows hold the message texts, the item's rows
        // hold the input references. An entry's VID_IDNUM is the zero-based position of its text
        // in the first list.
        const std::vector<SetupItemPtr> labels = checks::itemsOf(sensor->childGroup(TID_GROUP, false));
        for (const SetupItemPtr& entry : checks::itemsOf(item->childGroup(TID_GROUP, false))) {
            if (!entry->isValid() || entry->getReference(kWarningInputKey))
                continue;
            const int row = entry->getValueT<std::uint16_t>(VID_IDNUM, 0);
            // A position beyond the texts gives an empty label instead of a read past the end, and
            // the warning is still added.
            const vork::String label = row >= 0 && row < static_cast<int>(labels.size())
                ? labels[static_cast<std::size_t>(row)]->getString(VID_VARSTR)
                : vork::String();
            // The position is shown counting from 1, so VID_IDNUM 0 appears as message 1.
            model().addWarning(text(L"Warning message %1 (\"%2\") of \"%0\" has no input channel: it never shows.")
                                   .arg(warning->getName())
                                   .argInt(row + 1)
                                   .arg(label),
                item, false);
        }
    }
}

void SetupCheckAlarms::inputCheck(Setup& setup, const vork::String& name, SetupItem& alarm, SetupItem& row, int r,
    const vork::GuardedPtr<Channel>& input, const vork::GuardedPtr<Channel>& unified)
{
    // Without a member that passes the output filter (an input channel, a text output) there is
    // nothing to compare the row's input with or to take units from: the row is left as it is.
    vork::GuardedPtr<Channel> member = unified->matchFilter(ChannelOutputType1);
    SetupChannel* target = storedChannel(member.get());
    if (!target)
        return;
    vork::UnitAndQuantity limitUnits = vork::UnitAndQuantity::fromText(row.getString(VID_UNITS));
    // The stored channels are compared and not the Channel objects, so an input that reaches the
    // same stored channel by another way is left alone.
    if (storedChannel(input.get()) != target) {
        {
            // The block closes both undo scopes before the warning is added, so the change of the
            // input is complete by then.
            SetupUndoScope scope(setup, SetupUndoScope::Immediate);
            SetupUndoScope macro(setup, vork::translate(vork::String(L"Set condition input channel")));
            alarm.setReference(static_cast<std::uint16_t>(r + 1), target->item().get());
        }
        // A row without units had its limit in the units of its former input. The input pointer
        // was taken before the reference changed, so it still gives those.
        if (limitUnits.empty())
            limitUnits = input->getUnits();
        // The last argument is true for the two messages of this method, which report a change the
        // check has made to the setup; the other messages in these checks pass false.
        model().addWarning(text(L"Alarm '%0' input implicitly changed on row %1 (%2 => %3)")
                               .arg(name)
                               .argInt(r + 1)
                               .arg(input->getName())
                               .arg(member->getName()),
            SetupItemPtr(&alarm), true);
    }
    const vork::UnitAndQuantity shown = member->getUnits();
    if (shown == limitUnits)
        return;
    // This scope lasts until the method returns, so the new units and the converted limit both
    // fall within it.
    SetupUndoScope scope(setup, SetupUndoScope::Immediate);
    {
        SetupUndoScope macro(setup, vork::translate(vork::String(L"Set alarm limit units")));
        setTextIfChanged(row, VID_UNITS, shown.text());
    }
    double gain = 1.0;
    double offset = 0.0;
    vork::RefCountedGuardedPtr<UnitQuantityModel> catalogue = setup.unitQuantityModel();
    // If the catalogue is missing or cannot convert between the two units, the number of the limit
    // stays as it is.
    if (!catalogue || !catalogue->conversion(limitUnits, shown, gain, offset))
        return;
    const double limit = row.getValueT<double>(VID_DOUBLE, 0.0);
    // From °C to °F, with gain 1.8 and offset 32, a limit of 100 becomes 1.8 * 100 + 32 = 212.
    const double converted = gain * limit + offset;
    // The negated comparison also returns when the difference is NaN, so such a result is not
    // written into the row.
    if (!(std::fabs(limit - converted) > kLimitTolerance))
        return;
    {
        SetupUndoScope macro(setup, vork::translate(vork::String(L"Set condition limit value")));
        row.insertValueT<double>(VID_DOUBLE, converted);
    }
    model().addWarning(text(L"Updated alarm '%0' limit (%1 => %2) due to change of input units on row %3")
                           .arg(name)
                           .argReal(limit)
                           .argReal(converted)
                           .argInt(r + 1),
        SetupItemPtr(&alarm), true);
}

void SetupCheckAlarms::limitCheck(Setup& setup, const vork::String& name, SetupItem& alarm, SetupItem& row, int r)
{
    // Looked up again and not taken from the caller, because inputCheck may have pointed the row
    // at another channel.
    vork::GuardedPtr<Channel> input = rowInput(setup, alarm, r);
    SetupChannel* channel = storedChannel(input.get());
    // Without a value range there are no ends to hold the limit against, so the row is not judged
    // at all.
    if (!channel || !channel->hasValueRange())
        return;
    const double limit = row.getValueT<double>(VID_DOUBLE, 0.0);
    const int comparator = row.getValueT<std::uint8_t>(VID_COMPARATOR, 1);
    // These two comparators depend on an exact match, so the question is whether the channel can
    // hold the limit at all. The limit is written to the channel and read back: a channel that
    // keeps whole numbers cannot return 2.5, so a test for equality with it never succeeds.
    if (comparator == 3 || comparator == 4) {
        const vork::Variant saved = channel->computeValue();
        channel->setValue(vork::Variant(limit), 0);
        bool ok = false;
        const double readBack = channel->computeValue().toDouble(&ok);
        // The channel's own value is put back before any return, so the trial leaves no trace in
        // it. A value that does not read back as a number is reported like a mismatch.
        channel->setValue(saved, 0);
        if (ok && readBack == limit)
            return;
        model().addWarning(text(comparator == 3 ? L"Alarm '%0' condition will never fire due to floating point "
                                                  L"rounding errors (%1 vs %2) on row %3"
                                                : L"Alarm '%0' condition will always fire due to floating point "
                                                  L"rounding errors (%1 vs %2) on row %3")
                               .arg(name)
                               .argReal(readBack)
                               .argReal(limit)
                               .argInt(r + 1),
            SetupItemPtr(&alarm), false);
        return;
    }
    // Each comparison changes its answer at most once along the range, so its two ends decide:
    // true at both means always active, false at both means it cannot fire, and one of each is a
    // useful limit that gets no message.
    const auto range = channel->valueRange();
    const double m1 = range.first.toDouble();
    const double m2 = range.second.toDouble();
    bool a = false;
    bool b = false;
    switch (comparator) {
    case 1:
    case 5:
        // The limit stands on the left: the condition holds for inputs below it. For a range of 0
        // to 100, a limit of 150 is above both ends and always active, -5 is above neither and
        // cannot fire, and 50 passes. At a limit of exactly 100, code 5 is always active while
        // code 1 is not.
        a = compares(comparator, limit, m1);
        b = compares(comparator, limit, m2);
        break;
    case 2:
    case 6:
        // The input stands on the left, so the results turn round: for 0 to 100, a limit of 150
        // cannot fire and -5 is always active.
        a = compares(comparator, m1, limit);
        b = compares(comparator, m2, limit);
        break;
    default: break;
    }
    if (a && b)
        model().addWarning(text(L"Alarm '%0' condition with limit %1 will always be active on row %2")
                               .arg(name)
                               .argReal(limit)
                               .argInt(r + 1),
            SetupItemPtr(&alarm), false);
    else if (!a && !b)
        model().addWarning(
            text(L"Alarm '%0' condition with limit %1 will not fire for any possible input value (%2 ... %3) on row %4")
                .arg(name)
                .argReal(limit)
                .argReal(m1)
                .argReal(m2)
                .argInt(r + 1),
            SetupItemPtr(&alarm), false);
}
