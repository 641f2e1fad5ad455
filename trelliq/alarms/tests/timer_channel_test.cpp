// Timer channels: defaults of an empty item, the type change rules, the presets and the units text.
#include "trelliq/alarms/timer_channel.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "alarm_fixture.h"
#include "trelliq/alarms/alarm_info.h"
#include "trelliq/alarms/trigger_store.h"
#include "trelliq/setup/keypad_events.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/unified_channel.h"
#include "setupvocab/vocabulary.h"

namespace {

using alarmtest::AlarmDocument;

// The result is null for a channel without members, which the test of the empty UnifiedChannel
// relies on.
SetupChannel* primaryOf(Channel& c)
{
    return primarySetupChannel(&c);
}

class Timers : public ::testing::Test
{
protected:
    /// Kind 13 makes a stopwatch, 14 a performance timer.
    SetupItemPtr itemOf(UnifiedChannel& c) { return AlarmDocument::itemOf(c); }
    /// One button event per trigger slot, on page 0.
    void triggerEverySlot(SetupItem& item)
    {
        // The events differ in their trigger slot and share the remaining arguments, and one edit
        // encloses them all.
        alarmtest::edit(doc.setup(), [&] {
            for (std::uint8_t t : timers::triggerRows())
                KeypadEvents(doc.setup()).getOrCreateEvent(0, t, 2, 0, &item);
        });
    }
    // The slots come out in the order of triggerRows(), so an expected list has to be written in
    // that order: start, stop, reset, stop until reset, toggle.
    std::vector<int> triggeredSlots(SetupItem& item)
    {
        std::vector<int> out;
        for (std::uint8_t t : timers::triggerRows())
            if (!KeypadEvents(doc.setup()).eventsFor(t, 0, &item).empty())
                out.push_back(t);
        return out;
    }

    // GoogleTest builds a new fixture for each test, so channels and undo steps of one test do not
    // reach the next and a name such as "Clock" can be used again.
    AlarmDocument doc;
};

TEST_F(Timers, EmptyItemReadsTheDefaults)
{
    UnifiedChannel& t = doc.add(13, "Clock");
    const timers::Settings s = timers::read(*itemOf(t));
    EXPECT_EQ(s.hours, 0);
    EXPECT_EQ(s.minutes, 0);
    EXPECT_EQ(s.seconds, 0);
    EXPECT_EQ(s.milliseconds, 0);
    EXPECT_EQ(alarmtest::u8(timers::comparisonText(s.startComparison)), ">= (Greater than or equal to)");
    EXPECT_EQ(alarmtest::u8(timers::comparisonText(s.stopComparison)), ">= (Greater than or equal to)");
    EXPECT_EQ(s.startLimit, 0);
    EXPECT_EQ(s.stopLimit, 0);
    EXPECT_EQ(alarmtest::u8(timers::valueOperationLabel(s.operation)), "Input Value");
    EXPECT_EQ(timers::typeOf(*itemOf(t)), TimerType::Stopwatch);
    // An id that belongs to no timer type reads as a count down: 999 is such an id.
    EXPECT_EQ(timers::typeOf(std::uint16_t(999)), TimerType::CountDown);
}

TEST_F(Timers, TypeChangeResetsTheTriggersTheNewTypeDoesNotUse)
{
    struct Case
    {
        const char* name;
        int kind;
        TimerType to;
        // The slots that still hold an event after the change, in the order triggeredSlots()
        // reports them.
        std::vector<int> left;
    };
    const Case cases[] = {
        { "stopwatch to performance", 13, TimerType::Performance, { TimerReset } },
        { "stopwatch to count down", 13, TimerType::CountDown, { TimerStart, TimerStop, TimerReset, TimerToggle } },
        { "performance to stopwatch", 14, TimerType::Stopwatch,
            { TimerStart, TimerStop, TimerReset, TimerStopUntilReset, TimerToggle } },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three timers share one document, so the counter gives them different names: T1, T2
        // and T3.
        UnifiedChannel& t = doc.add(c.kind, ("T" + std::to_string(++n)).c_str());
        SetupItemPtr item = itemOf(t);
        // Slots the starting type does not use are filled too. A slot that is empty afterwards was
        // therefore cleared by the change: going to a count down loses only the stop-until-reset
        // event, and leaving performance for a stopwatch loses none.
        triggerEverySlot(*item);
        alarmtest::edit(doc.setup(), [&] { timers::changeType(t, c.to); });
        EXPECT_EQ(triggeredSlots(*item), c.left);
        // The enumerators carry the stored reference ids, so the cast value can be compared with
        // the item directly.
        EXPECT_EQ(item->getReferenceId(), static_cast<std::uint16_t>(c.to));
    }
}

TEST_F(Timers, LeavingPerformanceClearsItsSettings)
{
    UnifiedChannel& t = doc.add(14, "Run");
    UnifiedChannel& speed = doc.output("Speed Input");
    UnifiedChannel& gate = doc.output("Gate");
    SetupItemPtr item = itemOf(t);
    alarmtest::edit(doc.setup(), [&] {
        primaryOf(t)->setSource(1, vork::GuardedPtr<Channel>(&speed));
        item->setReference(timers::andInputKey, itemOf(gate).get());
        item->insertValueT<std::uint8_t>(VID_COMPARATOR, 2);
        item->insertValueT<std::uint8_t>(VID_COMPARATOR2, 6);
        item->insertValueT<double>(VID_LOW, 1);
        item->insertValueT<double>(VID_HIGH, 2);
        item->insertValueT<std::uint16_t>(VID_OPERATOR, 41);
        // The hours are no performance setting. They are stored here to tell a removal of chosen
        // values from an emptying of the whole item.
        item->insertValueT<std::uint8_t>(VID_HOURS, 3);
    });
    // Makes sure the source was really set; otherwise the check after the type change would hold
    // without anything having been cleared.
    ASSERT_TRUE(primaryOf(t)->getSource(1));
    alarmtest::edit(doc.setup(), [&] { timers::changeType(t, TimerType::Stopwatch); });
    EXPECT_FALSE(primaryOf(t)->getSource(1));
    EXPECT_FALSE(item->hasReference(timers::andInputKey));
    for (std::uint16_t vid : { VID_COMPARATOR, VID_COMPARATOR2, VID_LOW, VID_HIGH, VID_OPERATOR })
        EXPECT_FALSE(item->hasValue(vid)) << vid;
    EXPECT_EQ(item->getValueT<std::uint8_t>(VID_HOURS, 0), 3) << "the initial value stays";
}

// A row whose channels are gone (its members left the setup) has no item to retype: nothing changes.
TEST_F(Timers, ATypeChangeOfAChannelWithoutMembersDoesNothing)
{
    UnifiedChannel& t = doc.add(13, "Clock");
    UnifiedChannel empty(doc.setup().channelModel(), vork::GuardedPtr<SetupChannel>());
    ASSERT_FALSE(primaryOf(empty));
    const int steps = doc.steps();
    // The call runs inside an edit, so the unchanged step count also shows that an edit without a
    // change leaves no undo step.
    alarmtest::edit(doc.setup(), [&] { timers::changeType(empty, TimerType::Performance); });
    EXPECT_EQ(doc.steps(), steps);
    // The ordinary timer in the same setup serves as a witness: the change must not land on it in
    // place of the empty channel.
    EXPECT_EQ(timers::typeOf(*itemOf(t)), TimerType::Stopwatch);
}

TEST(TimerPresets, SpeedRangeStartsAboveZeroOnlyFromZero)
{
    const vork::UnitAndQuantity mph { "mph", "speed" };
    // At standstill a speed of 0 already meets ">= 0", so a range from 0 starts with comparison 2,
    // strictly above. From 10 the start uses 6, which is ">=".
    EXPECT_EQ(timers::speedRangePreset(0, 60, mph).startComparison, 2);
    EXPECT_EQ(timers::speedRangePreset(10, 60, mph).startComparison, 6);
    // NaN is not equal to 0, so an undefined start speed takes the same way as a start above zero.
    EXPECT_EQ(timers::speedRangePreset(std::nan(""), 60, mph).startComparison, 6);
    const timers::Preset p = timers::speedRangePreset(0, 60, mph);
    EXPECT_EQ(p.operation, TimerInputValue);
    EXPECT_EQ(p.stopComparison, 6);
    EXPECT_EQ(p.stopLimit, 60);
    EXPECT_EQ(p.inputUnits, mph);
    // A distance is measured by integrating speed over seconds: the unit "mi" becomes the input
    // unit "mi/s", and the integral of that is a number of miles again, which the units text shows
    // as "mi".
    const timers::Preset d = timers::distancePreset(0.25, "mi");
    EXPECT_EQ(alarmtest::u8(d.inputUnits.text()), "speed:mi/s");
    EXPECT_EQ(d.operation, TimerIntegratedValue);
    EXPECT_EQ(d.startComparison, 2);
    EXPECT_EQ(d.stopLimit, 0.25);
    EXPECT_EQ(alarmtest::u8(timers::valueUnitsText(d.operation, d.inputUnits)), "mi");
}

TEST(TimerPresets, UnitsTextOfTheStopValue)
{
    struct Case
    {
        std::uint16_t operation;
        const char* units;
        const char* text;
    };
    // Operation 41 integrates the input. A speed per second loses its "/s", so "m/s" gives "m";
    // "km/h" does not cancel against seconds and gets an integral sign, as does "l/s", which is no
    // speed. The other operations show the input's unit unchanged.
    const Case cases[] = {
        { 41, "speed:m/s", "m" },
        { 41, "speed:km/h", "\u222Bkm/h" },
        { 41, "flow:l/s", "\u222Bl/s" },
        { 0, "speed:m/s", "m/s" },
        { 1, "speed:km/h", "km/h" },
        { 2, "pressure:bar", "bar" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(alarmtest::u8(timers::valueUnitsText(c.operation, vork::UnitAndQuantity::fromText(vork::String::fromUtf8(c.units, strlen(c.units))))), c.text);
    }
}

} // namespace
