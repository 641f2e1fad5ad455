// Sensor items: the type table, creation and names, pass-through tests, type sets, scalar values,
// alarm conditions with the warning page's remove action, and the shared item helpers.
#include "trelliq/setup/sensor_items.h"

#include <gtest/gtest.h>

#include "channel_helpers.h"
#include "trelliq/setup/setup_item_helpers.h"

namespace {

using setuptest::Document;
using setuptest::names;

// Gives each test a fresh document and two ways to add items under its top item. Both open and
// close their own undo scope, so tests that count undo steps take their starting index after these
// calls.
class Sensors : public ::testing::Test
{
protected:
    SetupModel& setup() { return *doc.setup; }
    SetupItem& top() { return *doc.setup->setupItem(); }
    // Goes through the sensor creation code, so the item gets a unique name with the type's suffix
    // and the initial values of its type.
    SetupItemPtr create(std::uint16_t tid, const char* name)
    {
        SetupUndoScope scope(setup(), vork::String("create"));
        return createSensorItem(top(), vork::String(name), tid);
    }
    // Adds a bare item without the name or initial values that create() gives, for tests that need
    // full control over what is stored.
    SetupItemPtr child(std::uint16_t tid)
    {
        SetupUndoScope scope(setup(), vork::String("child"));
        return top().appendChild(tid);
    }

    Document doc;
};

TEST(SensorTypeTable, RowsByTypeId)
{
    struct Case
    {
        std::uint16_t tid;
        std::uint16_t outputClass;
        const wchar_t* suffix;
        // Compared with whether the row has an initialise function, not with what that function
        // writes; CreationWritesTheInitialValues covers the values.
        bool hasInitialValues;
    };
    const Case cases[] = {
        { TID_SCALAR, 1, L"_scalar", true },
        { TID_FUNCTION, 1, L"", true },
        { TID_BIT_STRING, 2, L"_bit string", false },
        { TID_ERROR_STRING, 2, L"", false },
        { TID_FUNCTION_STRING, 2, L"", false },
        { TID_COMSTR, 2, L"", false },
        { TID_BITMAP_SEL, 2, L"", true },
        { TID_ALARM, 1, L"", false },
        { TID_TIME_FILTER_SSR, 1, L"", false },
        { 227, 1, L"", false },
        { TID_CAN_OUTPUT_SSR, 1, L"", false },
        { TID_LAP_TIME_SSR, 0, L"", false }, // not in the table: the placeholder
        { 0, 0, L"", false },
        { 999, 0, L"", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tid);
        // An unknown type id does not fail: the lookup returns a placeholder row with output class
        // 0, an empty suffix and no initialise function. Callers can use the result without a
        // test.
        const SensorTypeInfo& info = sensorTypeInfo(c.tid);
        EXPECT_EQ(info.outputClass, c.outputClass);
        // Wrapped in strings so that the texts are compared, not the addresses of two literals.
        EXPECT_EQ(vork::String(info.suffix), vork::String(c.suffix));
        EXPECT_EQ(info.initialise != nullptr, c.hasInitialValues);
    }
    // A null item leads to the same placeholder as an unknown type.
    EXPECT_EQ(sensorTypeInfoOf(nullptr).outputClass, 0);
}

TEST(SensorTypeSets, Membership)
{
    // The five sets overlap, so each type id is checked against all of them. For example, 156 is
    // persistent, has internal state and is a timer, while 227 is persistent and a filter.
    struct Case
    {
        std::uint16_t tid;
        bool persistent, internalState, timer, extreme, filter;
    };
    // Ids such as 119, 152 and 159 belong to no set though their neighbours do, so the sets cannot
    // be replaced by simple ranges. Id 260 does not fit in a byte.
    const Case cases[] = {
        { 114, false, false, false, true, true },
        { 117, false, false, false, false, true },
        { 118, false, false, false, false, true },
        { 119, false, false, false, false, false },
        { 153, true, true, false, false, false },
        { 156, true, true, true, false, false },
        { 152, false, false, false, false, false },
        { 158, true, true, false, false, false },
        { 159, false, false, false, false, false },
        { 160, true, true, false, false, false },
        { 182, true, true, false, false, false },
        { 166, true, false, false, false, false },
        { 197, false, false, false, false, true },
        { 204, false, true, false, false, false },
        { 217, true, true, true, false, false },
        { 218, false, true, false, false, false },
        { 227, true, false, false, false, true },
        { 242, true, false, false, false, false },
        { 260, false, false, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tid);
        EXPECT_EQ(isPersistentlySharedType(c.tid), c.persistent);
        EXPECT_EQ(isInternalStateSourceType(c.tid), c.internalState);
        EXPECT_EQ(isTimerType(c.tid), c.timer);
        EXPECT_EQ(isExtremeType(c.tid), c.extreme);
        EXPECT_EQ(isFilterType(c.tid), c.filter);
    }
}

TEST_F(Sensors, NewScalarsGetNumberedNames)
{
    // The first item takes the plain name with the suffix. Numbering starts at 0 with the second,
    // so three scalars are called RPM_scalar, RPM_scalar0 and RPM_scalar1.
    EXPECT_EQ(create(TID_SCALAR, "RPM")->name(), vork::String("RPM_scalar"));
    EXPECT_EQ(create(TID_SCALAR, "RPM")->name(), vork::String("RPM_scalar0"));
    EXPECT_EQ(create(TID_SCALAR, "RPM")->name(), vork::String("RPM_scalar1"));
    // another type does not take the name
    EXPECT_EQ(create(TID_BIT_STRING, "RPM")->name(), vork::String("RPM_bit string"));
    // Asks for the next free name without creating an item. The plain name, 0 and 1 are taken by
    // now, which leaves 2.
    EXPECT_EQ(uniqueSensorName(top(), vork::String("RPM"), TID_SCALAR), vork::String("RPM_scalar2"));
}

TEST_F(Sensors, CreationWritesTheInitialValues)
{
    SetupItemPtr s = create(TID_SCALAR, "A");
    // The fallback 0 differs from the expected 1, so the check also proves that the value is
    // stored. The same holds for the multiplier.
    EXPECT_EQ(s->getValueT<std::uint8_t>(VID_AUTO, 0), 1);
    EXPECT_EQ(s->getValueT<double>(VID_MULTIPLIER, 0), 1.0);
    EXPECT_TRUE(s->hasValue(VID_OFFSET));

    SetupItemPtr maths = create(TID_MATHS, "B");
    // Maths sensors have no automatic flag after creation, unlike scalars and alarms, so the flag
    // cannot be assumed for every type.
    EXPECT_FALSE(maths->hasValue(VID_AUTO));

    SetupItemPtr table = create(TID_FUNCTION, "C");
    // A new function table has two points and the second maps 100 to 100. It thus starts as an
    // identity and changes no values until it is edited.
    ASSERT_EQ(table->childCount(TID_FT_IOPAIR), 2);
    EXPECT_EQ(table->childItem(TID_FT_IOPAIR, 1)->getValueT<double>(VID_FTI_DOUBLE, 0), 100.0);
    EXPECT_EQ(table->childItem(TID_FT_IOPAIR, 1)->getValueT<double>(VID_FTO_DOUBLE, 0), 100.0);
    EXPECT_TRUE(isIdentityFunctionTable(table.get()));

    SetupItemPtr bitmap = create(TID_BITMAP_SEL, "D");
    ASSERT_EQ(bitmap->childCount(TID_GROUP), 2);
    EXPECT_EQ(bitmap->childItem(TID_GROUP, 1)->getValueT<double>(VID_DOUBLE, -1), 1.0);
    EXPECT_TRUE(bitmap->childItem(TID_GROUP, 1)->hasValue(VID_OFF_TIME));

    SetupItemPtr alarm = create(TID_ALARM, "E");
    std::vector<std::uint16_t> vids;
    alarm->getVids(vids);
    // Compares the full list of stored values: an alarm starts with its name and the automatic
    // flag, and nothing else may be added unnoticed.
    EXPECT_EQ(vids, (std::vector<std::uint16_t> { VID_NAME, VID_AUTO }));
}

TEST_F(Sensors, PassThroughTest)
{
    struct Case
    {
        const char* name;
        std::uint16_t tid;
        int gain; ///< -1: absent
        double multiplier, offset;
        bool reciprocal;
        bool passes;
    };
    // Gain 10 is the neutral setting, and an absent gain or 0 counts as neutral too. Gain 5,
    // multiplier 2, offset 0.5 and the reciprocal flag each stop a scalar from passing values
    // through on their own.
    const Case cases[] = {
        { "identityScalar", TID_SCALAR, 10, 1, 0, false, true },
        { "gainAbsent", TID_SCALAR, -1, 1, 0, false, true },
        { "gainZero", TID_SCALAR, 0, 1, 0, false, true },
        { "gainFive", TID_SCALAR, 5, 1, 0, false, false },
        { "multiplier", TID_SCALAR, 10, 2, 0, false, false },
        { "offset", TID_SCALAR, 10, 1, 0.5, false, false },
        { "reciprocal", TID_SCALAR, 10, 1, 0, true, false },
        { "maximum", TID_MAX, -1, 0, 0, false, true },
        { "minimum", TID_MIN, -1, 0, 0, false, true },
        { "average", TID_AVERAGE, -1, 0, 0, false, true },
        { "distance", TID_VX99_DISTANCE, -1, 0, 0, false, true },
        { "pulseCounter", TID_PULSE_COUNTER, -1, 0, 0, false, false },
        { "rollingFilter", TID_TIME_FILTER_SSR, -1, 0, 0, false, true },
        { "timeout", 227, -1, 0, 0, false, true },
        { "valueReject", TID_LIMIT_FILTER, -1, 0, 0, false, false },
        { "rateReject", TID_RATE_FILTER, -1, 0, 0, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupItemPtr item = child(c.tid);
        SetupUndoScope scope(setup(), vork::String("values"));
        // A gain of -1 stores nothing, which keeps "absent" apart from the stored 0 of gainZero.
        if (c.gain >= 0)
            item->insertValueT<std::uint8_t>(VID_GAIN, static_cast<std::uint8_t>(c.gain));
        // For the other types these columns are not written, so their 0 multiplier has no meaning.
        // Their answer depends on the type: the rolling filter passes, the two reject filters do
        // not.
        if (c.tid == TID_SCALAR) {
            item->insertValueT<double>(VID_MULTIPLIER, c.multiplier);
            item->insertValueT<double>(VID_OFFSET, c.offset);
            item->insertValueT<std::uint8_t>(VID_RECIPROCAL, c.reciprocal ? 1 : 0);
        }
        EXPECT_EQ(passesValuesThrough(item.get()), c.passes);
    }
    // No item means no pass-through, so a caller does not take a missing sensor for a neutral one.
    EXPECT_FALSE(passesValuesThrough(nullptr));
}

TEST_F(Sensors, FunctionTableIdentity)
{
    SetupItemPtr t = create(TID_FUNCTION, "T");
    EXPECT_TRUE(passesValuesThrough(t.get()));
    {
        SetupUndoScope scope(setup(), vork::String("step"));
        // The points still map each input to itself, but without interpolation the table no longer
        // counts as passing values through.
        t->insertValueT<std::uint8_t>(VID_INTERPOLATE, 0);
    }
    EXPECT_FALSE(passesValuesThrough(t.get()));
    SetupItemPtr u = create(TID_FUNCTION, "U");
    {
        SetupUndoScope scope(setup(), vork::String("uneven"));
        // The second point now maps 100 to 50, which is enough to break the identity.
        u->childItem(TID_FT_IOPAIR, 1)->insertValueT<double>(VID_FTO_DOUBLE, 50.0);
    }
    EXPECT_FALSE(passesValuesThrough(u.get()));
    SetupItemPtr v = create(TID_FUNCTION, "V");
    {
        SetupUndoScope scope(setup(), vork::String("word"));
        // The first point's input becomes a word in place of a double. The table is then no longer
        // accepted as an identity, so the way a point is stored matters as well as its number.
        v->childItem(TID_FT_IOPAIR, 0)->deleteValue(VID_FTI_DOUBLE);
        v->childItem(TID_FT_IOPAIR, 0)->insertValueT<std::uint16_t>(VID_FTI_WORD, 0);
    }
    EXPECT_FALSE(passesValuesThrough(v.get()));
    // Made without initial values, so it has no points at all. A table without points is taken as
    // an identity.
    SetupItemPtr empty = child(TID_FUNCTION);
    EXPECT_TRUE(isIdentityFunctionTable(empty.get()));
}

TEST_F(Sensors, ScalarValuesAndWritesOnlyWhenChanged)
{
    SetupItemPtr s = create(TID_SCALAR, "S");
    // A new scalar reads the neutral gain of 10, the value that PassThroughTest uses for an
    // unchanged scalar.
    EXPECT_EQ(scalar::getGain(s.get()), 10);
    EXPECT_EQ(scalar::getMultiplier(nullptr), 0.0);
    // Taken after creation, so the steps counted below come from the scalar setters alone.
    const int before = setup().undoIndex();
    {
        SetupUndoScope scope(setup(), vork::String("same"));
        // Creation already stored multiplier 1.0, and the offset is 0.0. The setters compare
        // before they write, so the scope closes without an undo step and the index stays the
        // same.
        scalar::setMultiplier(s.get(), 1.0);
        scalar::setOffset(s.get(), 0.0);
    }
    EXPECT_EQ(setup().undoIndex(), before);
    {
        SetupUndoScope scope(setup(), vork::String("other"));
        scalar::setMultiplier(s.get(), 2.5);
        scalar::setReciprocal(s.get(), true);
        scalar::setSigned(s.get(), true);
    }
    // Three changed values in one scope make one step.
    EXPECT_EQ(setup().undoIndex(), before + 1);
    EXPECT_EQ(scalar::getMultiplier(s.get()), 2.5);
    EXPECT_TRUE(scalar::getReciprocal(s.get()));
    EXPECT_TRUE(scalar::getSigned(s.get()));
    EXPECT_EQ(s->getValueT<std::uint8_t>(VID_SIGNED, 0), 1);
    EXPECT_EQ(s->getValueT<std::uint8_t>(VID_RECIPROCAL, 0), 1);
    scalar::setMultiplier(nullptr, 3.0); // no item: nothing
}

TEST_F(Sensors, BitmaskPrefersTheWidestNonZeroValue)
{
    struct Case
    {
        const char* name;
        std::uint64_t wide;
        std::uint32_t longMask;
        std::uint16_t mask;
        std::uint64_t expected;
    };
    // The first mask is bit 32 and does not fit in 32 bits, so the result must stay 64 bits wide
    // all the way. The next rows fall back to the long mask 5 and then to the short mask 6.
    const Case cases[] = {
        { "wide", 0x100000000ull, 5, 6, 0x100000000ull },
        { "wideZero", 0, 5, 6, 5 },
        { "longZero", 0, 0, 6, 6 },
        { "none", 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupItemPtr item = child(TID_GROUP);
        SetupUndoScope scope(setup(), vork::String("mask"));
        // A wide mask of 0 is left out, while the long mask below is written even when it is 0.
        // The row longZero thus shows that a stored 0 does not end the search.
        if (c.wide)
            item->insertValueT<std::uint64_t>(VID_BITMASK_64, c.wide);
        item->insertValueT<std::uint32_t>(VID_LONG_BITMASK, c.longMask);
        if (c.mask)
            item->insertValueT<std::uint16_t>(VID_BITMASK, c.mask);
        EXPECT_EQ(getBitmask(item.get()), c.expected);
    }
    EXPECT_EQ(getBitmask(nullptr), 0u);
}

TEST_F(Sensors, UnitScalarIsTheSetupsOwn)
{
    SetupItemPtr x1;
    {
        SetupUndoScope scope(setup(), vork::String("x1"));
        // Called inside a scope because the first request may have to create the item.
        x1 = getUnitScalar(setup());
    }
    ASSERT_TRUE(x1);
    EXPECT_EQ(x1->name(), vork::String("x1 scalar"));
    EXPECT_EQ(x1->parentItem(), setup().setupItem());
    // Asked again outside a scope, it must return the same item, not a second scalar with the same
    // settings.
    EXPECT_EQ(getUnitScalar(setup()), x1);
}

// Lists the logic code of each condition in order. A condition without a stored code shows as 99,
// which no expected list contains.
std::vector<int> logics(SetupItem& alarm)
{
    std::vector<int> out;
    for (int i = 0; i < alarm.childCount(TID_GROUP); ++i)
        out.push_back(alarm.childItem(TID_GROUP, i)->getValueT<std::uint8_t>(VID_LOGIC, 99));
    return out;
}

TEST_F(Sensors, AppendedConditionJoinsTheLastWithAnd)
{
    SetupItemPtr alarm = create(TID_ALARM, "Alarm");
    SetupUndoScope scope(setup(), vork::String("conditions"));
    SetupItemPtr first = appendAlarmCondition(*alarm);
    // The last condition carries 0, as nothing follows it to be joined with.
    EXPECT_EQ(logics(*alarm), (std::vector<int> { 0 }));
    EXPECT_EQ(first->getValueT<std::uint8_t>(VID_COMPARATOR, 0), 1);
    EXPECT_EQ(first->getValueT<double>(VID_DOUBLE, -1), 0.0);
    appendAlarmCondition(*alarm);
    appendAlarmCondition(*alarm);
    // Each append changes the condition before it from 0 to 1, the code for AND, and leaves the
    // new last one at 0. With three conditions that gives 1, 1, 0.
    EXPECT_EQ(logics(*alarm), (std::vector<int> { 1, 1, 0 }));
}

// Conditions of the alarm and messages of the channel are two parallel lists, tied by row number.
// Removing rows must shorten both and number the messages again, all in one undo step.
TEST_F(Sensors, RemovingAlarmConditionRows)
{
    struct Case
    {
        const char* name;
        std::vector<int> rows;
        // The row to select after the removal, or -1 for none.
        int select;
        std::vector<double> limits;
    };
    // Rows may come in any order: { 3, 2 } leaves limits 0, 1 and 4 and selects row 2, where the
    // old row 4 now is. For { 3, 4 } three rows remain, row 3 is past the end, and nothing is
    // selected.
    const Case cases[] = {
        { "middleRows", { 3, 2 }, 2, { 0, 1, 4 } },
        { "lastTwoRows", { 3, 4 }, -1, { 0, 1, 2 } },
        { "allRows", { 0, 1, 2, 3, 4 }, -1, {} },
        { "firstRow", { 0 }, 0, { 1, 2, 3, 4 } },
        { "noRow", {}, -1, { 0, 1, 2, 3, 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupItemPtr alarm = create(TID_ALARM, "Alarm");
        SetupItemPtr channel = child(TID_OUTPUT);
        {
            SetupUndoScope scope(setup(), vork::String("rows"));
            for (int i = 0; i < 5; ++i) {
                // The limit is set to the original row number, so the limits that remain tell
                // which conditions survived.
                appendAlarmCondition(*alarm)->insertValueT<double>(VID_DOUBLE, i);
                channel->appendChild(TID_GROUP)->insertValueT<std::uint16_t>(
                    VID_IDNUM, static_cast<std::uint16_t>(i));
            }
        }
        const int before = setup().undoIndex();
        // Called without an open scope: the function makes its own undo step, and the name given
        // here becomes part of the step's text.
        EXPECT_EQ(removeAlarmConditions(*alarm, *channel, vork::String("Oil"), c.rows), c.select);
        std::vector<double> limits;
        for (int i = 0; i < alarm->childCount(TID_GROUP); ++i)
            limits.push_back(alarm->childItem(TID_GROUP, i)->getValueT<double>(VID_DOUBLE, -1));
        EXPECT_EQ(limits, c.limits);
        ASSERT_EQ(channel->childCount(TID_GROUP), static_cast<int>(c.limits.size()));
        // Message numbers must again be 0, 1, 2 without gaps, so they still match the condition
        // rows.
        for (int i = 0; i < channel->childCount(TID_GROUP); ++i)
            EXPECT_EQ(channel->childItem(TID_GROUP, i)->getValueT<std::uint16_t>(VID_IDNUM, 99), i);
        // An empty selection must not leave an undo step that does nothing.
        if (c.rows.empty()) {
            EXPECT_EQ(setup().undoIndex(), before);
        } else {
            EXPECT_EQ(setup().undoIndex(), before + 1);
            EXPECT_EQ(setuptest::lastUndoText(doc.history), "Remove alarm condition(s) (Oil)");
        }
    }
}

// Rows outside the lists remove nothing; a sensor without conditions still loses the channel's
// message of the row, and the rest are numbered again; a channel without messages loses the condition.
TEST_F(Sensors, RemovingRowsOutsideTheLists)
{
    struct Case
    {
        const char* name;
        int conditions;
        int messagesBefore;
        std::vector<int> rows;
        int select;
        std::vector<double> limits;
        int messagesAfter;
    };
    // In negativeAndFirst the -1 is ignored but row 0 still goes, and the returned selection is
    // -1, where removing row 0 alone gives 0. In noConditions one of three messages is removed
    // although the alarm has no rows.
    const Case cases[] = {
        { "pastTheEnd", 3, 3, { 3, 7 }, -1, { 0, 1, 2 }, 3 },
        { "negative", 3, 3, { -1 }, -1, { 0, 1, 2 }, 3 },
        { "negativeAndFirst", 3, 3, { 0, -1 }, -1, { 1, 2 }, 2 },
        { "noConditions", 0, 3, { 0 }, -1, {}, 2 },
        { "noMessages", 3, 0, { 1 }, 1, { 0, 2 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupItemPtr alarm = create(TID_ALARM, "Alarm");
        SetupItemPtr channel = child(TID_OUTPUT);
        {
            SetupUndoScope scope(setup(), vork::String("rows"));
            for (int i = 0; i < c.conditions; ++i)
                appendAlarmCondition(*alarm)->insertValueT<double>(VID_DOUBLE, i);
            for (int i = 0; i < c.messagesBefore; ++i)
                channel->appendChild(TID_GROUP)->insertValueT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(i));
        }
        // With no conditions appended the list does not exist at all, which is a different start
        // from an empty list. Passing false looks for the list without making it, so the check
        // does not spoil the state it tests.
        if (c.conditions == 0) {
            ASSERT_FALSE(alarm->childGroup(TID_GROUP, false));
        }
        // The same for the channel: its message list must be missing, not empty, when the removal
        // runs.
        if (c.messagesBefore == 0) {
            ASSERT_FALSE(channel->childGroup(TID_GROUP, false));
        }
        EXPECT_EQ(removeAlarmConditions(*alarm, *channel, vork::String("Oil"), c.rows), c.select);
        std::vector<double> limits;
        for (int i = 0; i < alarm->childCount(TID_GROUP); ++i)
            limits.push_back(alarm->childItem(TID_GROUP, i)->getValueT<double>(VID_DOUBLE, -1));
        EXPECT_EQ(limits, c.limits);
        ASSERT_EQ(channel->childCount(TID_GROUP), c.messagesAfter);
        for (int i = 0; i < c.messagesAfter; ++i)
            EXPECT_EQ(channel->childItem(TID_GROUP, i)->getValueT<std::uint16_t>(VID_IDNUM, 99), i);
    }
}

// The codes are what an alarm condition stores: each entry keeps its own, in list order.
TEST(AlarmLists, ComparatorAndLogicCodes)
{
    struct Row
    {
        int code;
        const char* name;
        const char* description;
    };
    // Takes either list, as both offer size(), an index and the same three fields.
    auto check = [](const auto& list, std::initializer_list<Row> rows) {
        // Guards the indexing below. A failing ASSERT returns from this lambda alone, so the other
        // list is still checked.
        ASSERT_EQ(list.size(), rows.size());
        std::size_t i = 0;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            EXPECT_EQ(list[i].code, r.code);
            EXPECT_STREQ(list[i].name, r.name);
            EXPECT_STREQ(list[i].description, r.description);
            ++i;
        }
    };
    check(alarmComparators(),
        { { 1, "<", "Less than" }, { 2, ">", "Greater than" }, { 3, "=", "Equal to" }, { 4, "<>", "Not equal to" },
            { 5, "<=", "Less than or equal to" }, { 6, ">=", "Greater than or equal to" } });
    // AND is the code 1 that appendAlarmCondition stores when it joins conditions. The 0 of a last
    // condition is not an entry in this list.
    check(alarmLogicOperators(),
        { { 1, "AND", "True if inputs A AND B are true" }, { 2, "OR", "True if inputs A OR B are true" },
            { 3, "NOR", "True if neither inputs A OR B are true" },
            { 4, "XOR", "True if only one of inputs A or B are true" }, { 5, "NOT", "True if input is false" } });
}

// The standard button events of each screen number: Page goes to the next screen from 1 to 3 and
// back to 1 from 4; screens 5 and 6 get a return event and a Page event; other numbers get none.
TEST_F(Sensors, ScreenButtonEventsByScreenNumber)
{
    struct Event
    {
        // For type 6, count holds the number of the screen to go to.
        int type, idnum, count;
    };
    struct Case
    {
        std::uint16_t number;
        std::vector<Event> events;
    };
    // Screen 1 leads to 2 and screen 4 back to 1. Screens 5 and 6 need two events in this order,
    // the type 29 event first, then type 6 with target value 2 and screen 1.
    const Case cases[] = {
        { 1, { { 6, 0, 2 } } },
        { 2, { { 6, 0, 3 } } },
        { 3, { { 6, 0, 4 } } },
        { 4, { { 6, 0, 1 } } },
        { 5, { { 29, 0, 0 }, { 6, 2, 1 } } },
        { 6, { { 29, 0, 0 }, { 6, 2, 1 } } },
        { 7, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        SetupItemPtr screen = child(TID_SCREEN_PAGES);
        bool changed = false;
        {
            SetupUndoScope scope(setup(), vork::String("fix"));
            // The number must be stored before the call, since the events depend on it.
            screen->insertValueT<std::uint16_t>(VID_IDNUM, c.number);
            changed = fixScreenButtonEvents(*screen);
        }
        // The result says whether anything was changed: true for a new screen that gets events,
        // false for screen 7, which gets none.
        EXPECT_EQ(changed, !c.events.empty());
        ASSERT_EQ(screen->childCount(TID_KEYPAD_EVENT), static_cast<int>(c.events.size()));
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            SetupItemPtr e = screen->childAt(TID_KEYPAD_EVENT, static_cast<int>(i));
            EXPECT_EQ(e->getValueT<std::uint8_t>(VID_KEY_ID, 0), 5);
            EXPECT_EQ(e->getValueT<std::uint8_t>(VID_EVENT_TYPE, 0), c.events[i].type);
            EXPECT_EQ(e->getValueT<std::uint16_t>(VID_IDNUM, 99), c.events[i].idnum);
            // The count is checked for type 6 only, so the 0 given for type 29 in the table is a
            // filler and not a requirement.
            if (c.events[i].type == 6)
                EXPECT_EQ(e->getValueT<std::uint16_t>(VID_COUNT, 0), c.events[i].count);
        }
    }
}

// A screen whose standard event has one value wrong gets it put right, and says so; once right,
// a second pass changes nothing.
TEST_F(Sensors, AScreenButtonEventWithOneWrongValueIsRepaired)
{
    struct Case
    {
        const char* name;
        std::uint16_t vid;
        int wrong;
    };
    // Each wrong value differs from the right one for screen 2, which is key 5, type 6, target 0,
    // priority 0 and count 3.
    const Case cases[] = {
        { "key", VID_KEY_ID, 4 },
        { "event type", VID_EVENT_TYPE, 7 },
        { "target", VID_IDNUM, 9 },
        { "priority", VID_PRIORITY, 3 },
        { "count", VID_COUNT, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupItemPtr screen = child(TID_SCREEN_PAGES);
        {
            SetupUndoScope scope(setup(), vork::String("fix"));
            screen->insertValueT<std::uint16_t>(VID_IDNUM, 2);
            // The first pass builds the correct event, so that exactly one value is wrong after
            // the change below.
            ASSERT_TRUE(fixScreenButtonEvents(*screen));
            SetupItemPtr e = screen->childAt(TID_KEYPAD_EVENT, 0);
            // Key and event type are stored as bytes, the others as 16-bit values. The wrong value
            // is written in the same width, so it is the number that is wrong and not the kind of
            // storage.
            if (c.vid == VID_KEY_ID || c.vid == VID_EVENT_TYPE)
                e->insertValueT<std::uint8_t>(c.vid, static_cast<std::uint8_t>(c.wrong));
            else
                e->insertValueT<std::uint16_t>(c.vid, static_cast<std::uint16_t>(c.wrong));
        }
        bool changed = false;
        {
            SetupUndoScope scope(setup(), vork::String("fix again"));
            changed = fixScreenButtonEvents(*screen);
        }
        EXPECT_TRUE(changed);
        // Still one event: the faulty one was corrected or replaced, and no second event was added
        // beside it.
        ASSERT_EQ(screen->childCount(TID_KEYPAD_EVENT), 1);
        SetupItemPtr e = screen->childAt(TID_KEYPAD_EVENT, 0);
        EXPECT_EQ(e->getValueT<std::uint8_t>(VID_KEY_ID, 0), 5);
        EXPECT_EQ(e->getValueT<std::uint8_t>(VID_EVENT_TYPE, 0), 6);
        EXPECT_EQ(e->getValueT<std::uint16_t>(VID_IDNUM, 99), 0);
        EXPECT_EQ(e->getValueT<std::uint16_t>(VID_PRIORITY, 99), 0);
        EXPECT_EQ(e->getValueT<std::uint16_t>(VID_COUNT, 0), 3);
        SetupUndoScope scope(setup(), vork::String("third"));
        // With everything right the function must report no change, otherwise each pass over a
        // setup would look like an edit.
        EXPECT_FALSE(fixScreenButtonEvents(*screen));
    }
}

TEST_F(Sensors, ErrorStringTextGroups)
{
    SetupItemPtr source = create(TID_ERROR_STRING, "Err");
    SetupItemPtr channel = child(TID_OUTPUT);
    {
        SetupUndoScope scope(setup(), vork::String("texts"));
        // One call adds a text group to both the sensor and the channel, so the two lists keep the
        // same length.
        addErrorStringTextGroup(*source, *channel);
    }
    for (SetupItem* item : { source.get(), channel.get() }) {
        ASSERT_EQ(item->childCount(TID_GROUP), 1);
        // The text value must exist in each new group, even if its text is empty.
        EXPECT_TRUE(item->childItem(TID_GROUP, 0)->hasValue(VID_VARSTR));
    }
}

// --- item helpers

TEST_F(Sensors, SetChildCountGrowsAndShrinks)
{
    SetupItemPtr parent = child(TID_ALARM);
    SetupGroupPtr group = parent->childGroup(TID_GROUP, true);
    SetupUndoScope scope(setup(), vork::String("count"));
    // Returns whether the number of children changed, so asking for 3 a second time gives false.
    EXPECT_TRUE(setChildCount(*group, 3));
    EXPECT_EQ(group->size(), 3);
    EXPECT_FALSE(setChildCount(*group, 3));
    group->item(0)->insertUtf16(VID_NAME, vork::String("first"));
    // Shrinking removes from the end, so the named first item is the one that stays.
    EXPECT_TRUE(setChildCount(*group, 1));
    EXPECT_EQ(names(*group), (std::vector<std::string> { "first" }));
    EXPECT_TRUE(setChildCount(*group, 0));
    EXPECT_EQ(group->size(), 0);
    // A negative count is a caller's error and throws, while 0 is a valid request that empties the
    // group.
    EXPECT_THROW(setChildCount(*group, -1), vork::InternalException);
}

// An item holds at most 0xFFFF children of one type: a larger count stops at the store's refusal.
// The item form makes the list only for a count above 0.
TEST_F(Sensors, SetChildCountStopsWhereTheStoreRefuses)
{
    SetupItemPtr parent = child(TID_ALARM);
    SetupUndoScope scope(setup(), vork::String("count"));
    // Nothing to add, so the list is not made and the call reports no change.
    EXPECT_FALSE(setChildCount(*parent, TID_GROUP, 0));
    EXPECT_FALSE(parent->childGroup(TID_GROUP));
    EXPECT_TRUE(setChildCount(*parent, TID_GROUP, 2));
    parent->childItem(TID_GROUP, 0)->insertUtf16(VID_NAME, vork::String("first"));
    // 0x10005 is 65541. Growth stops at 65535, and the result is true because children were added,
    // so true does not mean that the requested count was reached.
    EXPECT_TRUE(setChildCount(*parent, TID_GROUP, 0x10005));
    EXPECT_EQ(parent->childCount(TID_GROUP), 0xFFFF);
    // Already at the limit, so not one child can be added and the result is false, though the
    // count is below the request.
    EXPECT_FALSE(setChildCount(*parent, TID_GROUP, 0x10000));
    EXPECT_TRUE(setChildCount(*parent, TID_GROUP, 1));
    EXPECT_EQ(names(*parent->childGroup(TID_GROUP)), (std::vector<std::string> { "first" }));
    EXPECT_EQ(parent->childCount(TID_OUTPUT), 0); // other types' lists are not touched
}

TEST_F(Sensors, SetTextIfChangedWritesOnlyChanges)
{
    SetupItemPtr item = child(TID_OUTPUT);
    const int before = setup().undoIndex();
    {
        SetupUndoScope scope(setup(), vork::String("empty"));
        // A missing text is not the same as an empty one: writing an empty string to an item
        // without the value stores it and counts as a change.
        EXPECT_TRUE(setTextIfChanged(*item, VID_COMMENT, vork::String()));
    }
    EXPECT_TRUE(item->hasValue(VID_COMMENT));
    EXPECT_EQ(setup().undoIndex(), before + 1);
    {
        SetupUndoScope scope(setup(), vork::String("same"));
        // Now the empty text is stored, so the same call writes nothing and the closed scope
        // leaves no undo step.
        EXPECT_FALSE(setTextIfChanged(*item, VID_COMMENT, vork::String()));
    }
    EXPECT_EQ(setup().undoIndex(), before + 1);
    {
        SetupUndoScope scope(setup(), vork::String("other"));
        EXPECT_TRUE(setTextIfChanged(*item, VID_COMMENT, vork::String("note")));
    }
    EXPECT_EQ(item->getString(VID_COMMENT), vork::String("note"));
    // The fallback is returned both for a null item and for an item that lacks the value.
    EXPECT_EQ(getItemDouble(nullptr, VID_MIN, 4.5), 4.5);
    EXPECT_EQ(getItemDouble(item.get(), VID_MIN, 4.5), 4.5);
}

} // namespace
