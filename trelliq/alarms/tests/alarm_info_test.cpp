// Alarm storage: timing on the first condition, condition rows with their input keys, the code texts.
#include "trelliq/alarms/alarm_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "alarm_fixture.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/sensor_items.h"
#include "setupvocab/vocabulary.h"

namespace {

using alarmtest::AlarmDocument;
using alarmtest::referenceKeys;

std::string u8(const vork::String& s)
{
    return vork::toUtf8(s);
}

/// An alarm "Oil" with a number of conditions whose inputs are the outputs In1, In2, ... on keys
/// 1, 2, ...; each condition's limit is its row number.
class AlarmStorage : public ::testing::Test
{
protected:
    // Each added channel and each edit() is its own undo step, so tests read doc.steps() after
    // build() and compare differences, not totals.
    void build(int conditions)
    {
        // An alarm's data is in two places: item holds the references to the inputs, and sensor
        // holds the conditions as its groups. Both must stay in step when rows are removed.
        oil = &doc.alarm("Oil");
        item = AlarmDocument::itemOf(*oil);
        sensor = oil->getSensor();
        alarmtest::edit(doc.setup(), [&] {
            while (sensor->childCount(TID_GROUP) < conditions)
                appendAlarmCondition(*sensor);
        });
        for (int i = 0; i < conditions; ++i) {
            UnifiedChannel& in = doc.output(("In" + std::to_string(i + 1)).c_str());
            inputs.push_back(AlarmDocument::itemOf(in));
            alarmtest::edit(doc.setup(), [&] {
                // The input of row i is the reference with key i + 1: row 0 uses key 1 and row 3
                // uses key 4.
                item->setReference(static_cast<std::uint16_t>(i + 1), inputs.back().get());
                // With the row number as its limit, a condition can still be recognised after rows
                // have moved.
                sensor->childAt(TID_GROUP, i)->insertValueT<double>(VID_DOUBLE, i);
            });
        }
    }
    // Makes a new list on each call, so nothing that an earlier list object kept can influence a
    // check.
    AlarmConditionList list() { return AlarmConditionList(item, sensor, oil->getName()); }
    std::vector<double> limits()
    {
        std::vector<double> out;
        for (int i = 0; i < sensor->childCount(TID_GROUP); ++i)
            out.push_back(sensor->childAt(TID_GROUP, i)->getValueT<double>(VID_DOUBLE, -1));
        return out;
    }

    AlarmDocument doc;
    UnifiedChannel* oil = nullptr;
    SetupItemPtr item;
    SetupItemPtr sensor;
    std::vector<SetupItemPtr> inputs;
};

// Comparison codes run from 1 to 6 and logic codes from 1 to 5, so code 6 has a symbol but no
// logic name. 0, 7 and 255 check the values outside both tables. A description must be empty
// exactly where the short text is.
TEST(AlarmTexts, CodesOutsideTheTablesHaveNoText)
{
    const struct
    {
        int code;
        const char* symbol;
        const char* logic;
    } cases[] = {
        { 0, "", "" }, { 1, "<", "AND" }, { 2, ">", "OR" }, { 3, "=", "NOR" }, { 4, "<>", "XOR" },
        { 5, "<=", "NOT" }, { 6, ">=", "" }, { 7, "", "" }, { 255, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto code = static_cast<std::uint8_t>(c.code);
        EXPECT_EQ(u8(comparisonOperatorSymbol(code)), c.symbol);
        EXPECT_EQ(u8(logicOperatorName(code)), c.logic);
        EXPECT_EQ(comparisonOperatorDescription(code).empty(), *c.symbol == 0);
        EXPECT_EQ(logicOperatorDescription(code).empty(), *c.logic == 0);
    }
    EXPECT_EQ(u8(logicOperatorDescription(4)), "True if only one of inputs A or B are true");
    EXPECT_EQ(u8(comparisonOperatorDescription(4)), "Not equal to");
}

// The limit is the largest number of milliseconds the target field can hold: 65.535 s gives 65535
// and fits 0xffff, while 65.536 s is refused and not cut down. 1.2345 s is 1234.5 ms and loses its
// half. 4.35 has no exact binary form and is stored slightly below its value, yet must give 4350
// and not 4349.
TEST(AlarmTexts, SecondsBecomeWholeMilliseconds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        double seconds;
        std::uint64_t limit;
        bool ok;
        std::uint64_t ms;
    } cases[] = {
        { "truncated, not rounded", 1.2345, 0xffff, true, 1234 },
        { "a quarter", 0.25, 0xffff, true, 250 },
        { "typed decimal kept", 4.35, 0xffff, true, 4350 },
        { "largest pre-delay", 65.535, 0xffff, true, 65535 },
        { "above the field", 65.536, 0xffff, false, 0 },
        { "zero", 0.0, 0xffff, true, 0 },
        { "negative", -0.001, 0xffff, false, 0 },
        { "not a number", nan, 0xffff, false, 0 },
        { "largest retrigger", 4294967.295, 0xffffffff, true, 4294967295u },
        { "above 32 bits", 4294967.296, 0xffffffff, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 7 is a marker. A refused conversion must leave the output as it was, so the marker
        // has to survive.
        std::uint64_t ms = 7;
        EXPECT_EQ(alarms::secondsToMs(c.seconds, c.limit, ms), c.ok);
        EXPECT_EQ(ms, c.ok ? c.ms : 7u);
    }
}

TEST_F(AlarmStorage, TimingLivesOnTheFirstCondition)
{
    build(2);
    AlarmInfo info { vork::GuardedPtr<Channel>(oil) };
    const int before = doc.steps();
    EXPECT_TRUE(info.setPreDelay(1.2345));
    EXPECT_EQ(doc.lastStep(), "Set alarm pre-delay time (Oil)");
    EXPECT_TRUE(info.setRetriggerTime(2.5));
    EXPECT_EQ(doc.steps(), before + 2);
    // The two times differ in width: the pre-delay is a 16-bit value and the retrigger time a
    // 32-bit one. A read with the wrong type would not test what is stored.
    EXPECT_EQ(sensor->childAt(TID_GROUP, 0)->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0), 1234);
    EXPECT_EQ(sensor->childAt(TID_GROUP, 0)->getValueT<std::uint32_t>(VID_LONG, 0), 2500u);
    // Starts as true so that the read has to clear it. This tells a missing value from a stored 0,
    // which the returned default cannot do.
    bool onSecond = true;
    sensor->childAt(TID_GROUP, 1)->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0, &onSecond);
    EXPECT_FALSE(onSecond);

    // refused values write nothing and keep what is stored
    EXPECT_FALSE(info.setPreDelay(70.0));
    EXPECT_FALSE(info.setRetriggerTime(-1.0));
    EXPECT_EQ(doc.steps(), before + 2);
    // A new object has to read the values from the setup, so the checks do not rest on what info
    // remembers.
    AlarmInfo again { vork::GuardedPtr<Channel>(oil) };
    EXPECT_EQ(again.preDelayMs(), 1234);
    EXPECT_DOUBLE_EQ(again.retriggerTime(), 2.5);
    EXPECT_TRUE(again.hasRetrigger());
}

TEST_F(AlarmStorage, WithoutConditionsNothingIsWritten)
{
    build(1);
    AlarmInfo info { vork::GuardedPtr<Channel>(oil) };
    ASSERT_TRUE(info.setPreDelay(3.0));
    // The times are stored on the first condition, so removing the only one takes away their place
    // in storage.
    list().removeCondition(0);
    EXPECT_EQ(list().count(), 0);
    const int before = doc.steps();
    EXPECT_FALSE(info.setPreDelay(1.0));
    EXPECT_FALSE(info.setRetriggerTime(1.0));
    // A refused change must not leave an undo macro open, or later edits would be gathered into
    // it.
    EXPECT_FALSE(doc.history().isMacroOpen());
    EXPECT_EQ(doc.steps(), before);
    info.load();
    EXPECT_EQ(info.preDelayMs(), 3000); // load leaves the values
    EXPECT_FALSE(info.hasConditions());
}

TEST_F(AlarmStorage, OnlyAlarmChannelsHaveAlarmInfo)
{
    UnifiedChannel& plain = doc.output("Plain");
    AlarmInfo info;
    // A channel of the wrong kind is an error and throws, while an empty pointer is a valid state
    // in which every setter returns false.
    EXPECT_THROW(info.setChannel(vork::GuardedPtr<Channel>(&plain)), vork::InternalException);
    info.setChannel(vork::GuardedPtr<Channel>());
    EXPECT_FALSE(info.alarmItem());
    EXPECT_FALSE(info.hasConditions());
    EXPECT_FALSE(info.setPreDelay(1.0));
}

TEST_F(AlarmStorage, WithoutAnAlarmItemTheListIsEmptyAndTakesNoEdits)
{
    // the editor's list for no channel, or for one that is gone
    AlarmConditionList none { AlarmInfo() };
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.conditionAt(0), nullptr);
    for (int row : { -1, 0, 1 })
        EXPECT_FALSE(none.inputChannel(row)) << row;
    const int before = doc.steps();
    // Without an alarm item, adding returns null instead of throwing, so a caller has to check the
    // result.
    EXPECT_EQ(none.addCondition(), nullptr);
    none.removeCondition(0);
    none.removeConditions({ 0, 1 });
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(doc.steps(), before);
}

TEST_F(AlarmStorage, RemovingOneRowMovesTheLaterInputsUp)
{
    build(4);
    // Removing row 1 of four moves key 3 to 2 and key 4 to 3, then frees key 4. Key 65 refers to
    // the sensor and must not take part in the move.
    list().removeCondition(1);
    EXPECT_EQ(doc.lastStep(), "Remove alarm condition (Oil)");
    EXPECT_EQ(limits(), (std::vector<double> { 0, 2, 3 }));
    EXPECT_EQ(item->getReference(1), inputs[0]);
    EXPECT_EQ(item->getReference(2), inputs[2]);
    EXPECT_EQ(item->getReference(3), inputs[3]);
    EXPECT_FALSE(item->getReference(4));
    EXPECT_EQ(item->getReference(65), sensor);
    // The last condition carries logic 0 and those before it 1. The default of 9 makes a missing
    // value fail instead of passing as 0.
    EXPECT_EQ(sensor->childAt(TID_GROUP, 2)->getValueT<std::uint8_t>(VID_LOGIC, 9), 0);
    EXPECT_EQ(sensor->childAt(TID_GROUP, 1)->getValueT<std::uint8_t>(VID_LOGIC, 9), 1);
}

TEST_F(AlarmStorage, RemovingTheLastRowEndsTheChainOnTheRowBefore)
{
    build(3);
    list().removeConditions({ 2 });
    EXPECT_EQ(doc.lastStep(), "Remove alarm condition (Oil)"); // one row: the one-row step
    EXPECT_EQ(limits(), (std::vector<double> { 0, 1 }));
    // Row 1 had logic 1 while row 2 followed it. As the new last row it must be set to 0.
    EXPECT_EQ(sensor->childAt(TID_GROUP, 1)->getValueT<std::uint8_t>(VID_LOGIC, 9), 0);
}

TEST_F(AlarmStorage, RemovingSeveralRowsIsOneStepAndKeepsInputsWithTheirRows)
{
    build(4);
    const int before = doc.steps();
    // There are rows 0 to 3, so 4, 9 and -1 are ignored, and the repeated 2 counts once. Rows 0
    // and 2 go; the old rows 1 and 3 become 0 and 1 and take their inputs along to keys 1 and 2.
    list().removeConditions({ 0, 2, 2, 4, 9, -1 });
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(doc.lastStep(), "Remove alarm conditions (Oil)");
    EXPECT_EQ(limits(), (std::vector<double> { 1, 3 }));
    EXPECT_EQ(item->getReference(1), inputs[1]);
    EXPECT_EQ(item->getReference(2), inputs[3]);
    EXPECT_EQ(referenceKeys(*item).size(), 3u); // the two inputs and the source
    // One undo has to bring back conditions and references together, as the removal was a single
    // step.
    doc.history().undo();
    EXPECT_EQ(limits(), (std::vector<double> { 0, 1, 2, 3 }));
    EXPECT_EQ(item->getReference(3), inputs[2]);
}

TEST_F(AlarmStorage, InputChannelOfARowAndTheAlarmItself)
{
    build(2);
    UnifiedChannel& speed = doc.output("Speed");
    const int before = doc.steps();
    // An alarm cannot be its own input, and an empty channel does not clear the one already set.
    // Both calls leave the history alone.
    list().setInputChannel(0, vork::GuardedPtr<Channel>(oil));
    list().setInputChannel(1, vork::GuardedPtr<Channel>());
    EXPECT_EQ(doc.steps(), before);
    EXPECT_EQ(item->getReference(1), inputs[0]);

    list().setInputChannel(1, vork::GuardedPtr<Channel>(&speed));
    EXPECT_EQ(doc.lastStep(), "Set condition input channel");
    // The input is set with the unified channel but read back as its primary setup channel, so the
    // two pointers must not be compared directly.
    EXPECT_EQ(list().inputChannel(1).get(), static_cast<Channel*>(primarySetupChannel(&speed)));
    // One channel may feed several conditions: Speed is now the input of rows 0 and 1.
    list().setInputChannel(0, vork::GuardedPtr<Channel>(&speed));
    EXPECT_EQ(item->getReference(1), AlarmDocument::itemOf(speed));

    // key 65 is the alarm's source, never an input
    const int steps = doc.steps();
    // Row 64 would map to key 65 and overwrite the reference to the sensor; row -1 would map to
    // key 0.
    list().setInputChannel(64, vork::GuardedPtr<Channel>(&speed));
    list().setInputChannel(-1, vork::GuardedPtr<Channel>(&speed));
    EXPECT_EQ(doc.steps(), steps);
    EXPECT_EQ(item->getReference(65), sensor);
    const struct
    {
        int row;
        Channel* input;
    } rows[] = {
        { -1, nullptr },
        { 0, primarySetupChannel(&speed) },
        { 1, primarySetupChannel(&speed) },
        { 2, nullptr },
        { 63, nullptr },
        { 64, nullptr },
    };
    // Row 63 maps to key 64, which is a valid input key with nothing stored. Row 64 has to give
    // null although key 65 is occupied.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(list().inputChannel(r.row).get(), r.input);
    }
}

TEST_F(AlarmStorage, TheLastInputKeyMovesUpToo)
{
    build(1);
    AlarmConditionList conditions = list();
    // Starts at 1 because build(1) has already made the first condition.
    for (int i = 1; i < alarms::maxConditions; ++i)
        conditions.addCondition();
    // Only key 1 and key 64 have inputs here. Removing row 0 drops the first and must move the
    // other to 63, so the move has to include key 64 and stop before 65.
    alarmtest::edit(doc.setup(), [&] { item->setReference(64, inputs[0].get()); });
    conditions.removeCondition(0);
    EXPECT_EQ(conditions.count(), 63);
    EXPECT_EQ(item->getReference(63), inputs[0]);
    EXPECT_FALSE(item->getReference(64));
    EXPECT_EQ(item->getReference(65), sensor);
}

TEST_F(AlarmStorage, LimitUnitsAndComparator)
{
    build(1);
    list().setLimitUnits(0, vork::UnitAndQuantity { vork::String("bar"), vork::String("pressure") });
    // Quantity and unit are stored as one string with the quantity first, the reverse of the order
    // in UnitAndQuantity.
    EXPECT_EQ(u8(sensor->childAt(TID_GROUP, 0)->getString(VID_UNITS)), "pressure:bar");
    EXPECT_EQ(u8(list().limitUnits(0).unit), "bar");
    list().setLimit(0, 4.5);
    EXPECT_EQ(doc.lastStep(), "Set condition limit value");
    EXPECT_DOUBLE_EQ(list().limit(0), 4.5);
    alarmtest::edit(doc.setup(), [&] { sensor->childAt(TID_GROUP, 0)->insertValueT<std::uint8_t>(VID_COMPARATOR, 6); });
    EXPECT_EQ(list().comparator(0), 6);
    EXPECT_FALSE(list().conditionAt(1));
    // Code 1 is the fallback both for a row that does not exist and, as checked below, for a
    // condition without a stored comparator.
    EXPECT_EQ(list().comparator(1), 1); // "<" where nothing is stored
    alarmtest::edit(doc.setup(), [&] { sensor->childAt(TID_GROUP, 0)->deleteValue(VID_COMPARATOR); });
    EXPECT_EQ(list().comparator(0), 1);
    // a row without a condition takes no units
    const int before = doc.steps();
    list().setLimitUnits(1, vork::UnitAndQuantity { vork::String("psi"), vork::String("pressure") });
    list().setLimit(1, 9.0);
    list().removeCondition(1);
    EXPECT_EQ(doc.steps(), before);
    EXPECT_EQ(list().count(), 1);
    EXPECT_EQ(u8(sensor->childAt(TID_GROUP, 0)->getString(VID_UNITS)), "pressure:bar");
}

// The refusal names the channel, also when its sensor had to take another name beside an older one.
TEST_F(AlarmStorage, TheRefusalNamesTheChannelNotItsSensor)
{
    alarmtest::edit(doc.setup(), [&] {
        // This alarm item takes the name "Oil" before the channel is made, so the channel's own
        // sensor has to be named differently. The message can then only be right if it uses the
        // name the list was given.
        doc.setup().setupItem()->appendChild(TID_ALARM)->insertUtf16(VID_NAME, vork::String("Oil"));
    });
    build(1);
    ASSERT_NE(alarmtest::u8(sensor->getString(VID_NAME)), "Oil");
    AlarmConditionList conditions = list();
    for (int i = 1; i < alarms::maxConditions; ++i)
        conditions.addCondition();
    try {
        conditions.addCondition();
        FAIL() << "no refusal";
    } catch (const NoFreeAlarmSlotsException& e) {
        EXPECT_STREQ(e.what(), "No free alarm condition slots for Oil");
    }
    EXPECT_EQ(conditions.count(), alarms::maxConditions);
}

TEST_F(AlarmStorage, ASixtyFifthConditionIsRefused)
{
    build(1);
    AlarmConditionList conditions = list();
    for (int i = 1; i < alarms::maxConditions; ++i)
        conditions.addCondition();
    EXPECT_EQ(doc.lastStep(), "Add alarm condition (Oil)");
    EXPECT_EQ(conditions.count(), 64);
    const int before = doc.steps();
    try {
        // The limit of 64 follows from the keys: rows 0 to 63 use keys 1 to 64, and a further row
        // would need key 65, which is the sensor's.
        conditions.addCondition();
        FAIL() << "no refusal";
    } catch (const NoFreeAlarmSlotsException& e) {
        EXPECT_STREQ(e.what(), "No free alarm condition slots for Oil");
    }
    EXPECT_EQ(conditions.count(), 64);
    EXPECT_EQ(doc.steps(), before);
    // The function below the list enforces the limit too, so code that skips AlarmConditionList
    // cannot exceed it. The exception leaves through the open undo scope, and the count must still
    // be 64.
    EXPECT_THROW(alarmtest::edit(doc.setup(), [&] { appendAlarmCondition(*sensor); }), NoFreeAlarmSlotsException);
    EXPECT_EQ(conditions.count(), 64);
    // the chain: AND on all but the last
    EXPECT_EQ(sensor->childAt(TID_GROUP, 62)->getValueT<std::uint8_t>(VID_LOGIC, 9), 1);
    EXPECT_EQ(sensor->childAt(TID_GROUP, 63)->getValueT<std::uint8_t>(VID_LOGIC, 9), 0);
}

} // namespace
