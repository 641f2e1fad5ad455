// Channel values: converted outputs, alarm conditions, driving a value down to its input, ranges and
// value texts.
#include "trelliq/setup/setup_channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "channel_helpers.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/unified_channel_model.h"

namespace {

using setuptest::ChannelDocument;

// Wires small chains of channels together and checks what goes up and down them. Going up,
// computeValue reads the source named by reference 1, converts it through the sensor and hands it
// on; going down, setValue on an output undoes the conversion and writes to the input. Alarms and
// warning texts instead read several referenced channels and pick a result from rows of conditions
// or messages. Items are edited inside an undo scope, and values are set after the wiring is in
// place. GoogleTest makes a new fixture object for each test, so nothing carries over between
// tests, though the cases of one table often share channels.
class ChannelValues : public ::testing::Test
{
protected:
    // Hold the result in a named local: a discarded temporary would end its scope at once, before
    // the edits that follow it.
    SetupUndoScope scope() { return SetupUndoScope(d.setup(), vork::String("edit")); }

    // The number is stored in VID_IDNUM, from which the raw range is chosen: the default 1 gives 0
    // to 65535, while a number such as 1000 would give 0 to 1.
    SetupChannel& analogueInput(const char* name, std::uint16_t id = 1)
    {
        auto s = scope();
        SetupItemPtr item = d.top().appendChild(TID_A2D);
        item->insertString(VID_NAME, name);
        item->insertValueT<std::uint16_t>(VID_IDNUM, id);
        // The channel is bound while the scope is still open, because the local s is destroyed
        // only after the return value has been made.
        return d.bind(item);
    }

    // Adds an output that reads source * multiplier + offset, with the source in reference 1. Each
    // call adds another channel, so one input can feed several outputs with different scales.
    SetupChannel& scaled(const char* name, SetupChannel& source, double multiplier, double offset)
    {
        SetupChannel& out = d.add(6, name);
        auto s = scope();
        out.getSensor()->insertValueT<double>(VID_MULTIPLIER, multiplier);
        out.getSensor()->insertValueT<double>(VID_OFFSET, offset);
        out.item()->setReference(1, source.item().get());
        return out;
    }

    ChannelDocument d;
};

TEST_F(ChannelValues, OutputConvertsItsInput)
{
    SetupChannel& input = analogueInput("Ain1");
    SetupChannel& out = scaled("Oil", input, 2.0, 10.0);
    EXPECT_FALSE(out.computeValue().isValid()); // no own value on the input yet
    // The value goes on the input, not on the output: out holds no value for this and computes one
    // from its source at each call.
    input.setValue(vork::Variant(std::int64_t(5)));
    // 5 * 2.0 + 10.0 = 20.
    EXPECT_EQ(out.computeValue().toDouble(), 20.0);
    EXPECT_EQ(out.formatValue(out.computeValue()), vork::String("20"));
    // A value that is not valid becomes an empty text, and a bool becomes a word instead of a
    // number, whatever the scale of the output.
    EXPECT_EQ(out.formatValue(vork::Variant()), vork::String());
    EXPECT_EQ(out.formatValue(vork::Variant(true)), vork::String("On"));
}

// A sensor that changes nothing (no scaling, no field of the raw word) passes its input's value on as
// it is: a 64-bit count keeps every digit and its integer type.
TEST_F(ChannelValues, AnIdentitySensorPassesTheValueOnUnchanged)
{
    // This is 9007199254740993. A detour through double would round it to the neighbour
    // 9007199254740992, and the comparison below would fail.
    const std::uint64_t big = (std::uint64_t(1) << 53) + 1; // no double holds it
    const struct
    {
        const char* name;
        // The stored gains 0, 10 and 11 and a missing gain must all leave the 64-bit value whole.
        int gain; // -1: none stored
    } cases[] = { { "no gain", -1 }, { "whole word", 0 }, { "gain 10", 10 }, { "gain 11", 11 } };
    SetupChannel& input = d.input("Count");
    input.setValue(vork::Variant(big));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an output with a name of its own, while the input and its value stay the
        // same. The temporary string lasts until the end of the whole statement, so c_str() is
        // valid during the call.
        SetupChannel& out = scaled(("Copy " + std::to_string(++n)).c_str(), input, 1.0, 0.0);
        if (c.gain >= 0) {
            auto s = scope();
            out.getSensor()->insertValueT<std::uint8_t>(VID_GAIN, static_cast<std::uint8_t>(c.gain));
        }
        const vork::Variant value = out.computeValue();
        // The type is checked besides the number, since toUInt64 converts and a right number alone
        // would not show that the integer type was kept.
        EXPECT_EQ(value.type(), vork::Variant::Type::UInt64);
        EXPECT_EQ(value.toUInt64(), big);
    }
}

TEST_F(ChannelValues, SettingAnOutputDrivesItsInput)
{
    SetupChannel& input = analogueInput("Ain1");
    SetupChannel& out = scaled("Oil", input, 2.0, 10.0);
    // The second argument is a bit mask, and 0 means no narrowing by the caller. The scale is
    // undone on the way down: (30 - 10) / 2 = 10.
    out.setValue(vork::Variant(30.0), 0);
    // The analogue input keeps an integer although a double was set, so a driven value may change
    // on its way down. Here nothing is lost: 10 * 2 + 10 gives 30 again.
    ASSERT_EQ(input.value().type(), vork::Variant::Type::Int64);
    EXPECT_EQ(input.value().toInt64(), 10);
    EXPECT_EQ(out.computeValue().toDouble(), 30.0);
}

// A value driven down through a scale lands on the input's nearest integer: a hair below one (12.3
// through 0.1 is 122.999...) is that one, not the one below it; a whole input value stays whole.
TEST_F(ChannelValues, AValueDrivenDownLandsOnTheNearestIntegerOfTheInput)
{
    SetupChannel& analogue = analogueInput("Ain2");
    SetupChannel& can = d.canInput("Wheel");
    struct Case
    {
        const char* name;
        SetupChannel* input;
        std::uint8_t dbcType; // 255: not a CAN input
        double multiplier, offset, set;
        // What the input must hold afterwards; the underscore keeps the name apart from the
        // pointer above.
        double input_;
        // What the output reads back, which differs from the value set when that falls between two
        // steps. Setting -14.975 gives (-14.975 + 15) / 0.04 = 0.625, rounded to 1, which reads as
        // 1 * 0.04 - 15 = -14.96. Setting -14.985 gives 0.375, rounded to 0, which reads as -15.
        double shown;
    };
    const Case cases[] = {
        { "analogue, a tenth", &analogue, 255, 0.1, 0, 12.3, 123, 12.3 },
        { "analogue, an offset", &analogue, 255, 0.04, -15, -14.96, 1, -14.96 },
        { "analogue, between two steps rounds", &analogue, 255, 0.04, -15, -14.975, 1, -14.96 },
        { "analogue, below the middle", &analogue, 255, 0.04, -15, -14.985, 0, -15 },
        { "analogue, negative", &analogue, 255, 0.1, 0, -0.7, -7, -0.7 },
        { "signed CAN, a tenth", &can, 0, 0.1, 0, -12.3, -123, -12.3 },
        { "unsigned CAN, a tenth", &can, 1, 0.1, 0, 12.3, 123, 12.3 },
        { "unsigned CAN, below zero", &can, 1, 0.1, 0, -1.0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The CAN cases share one input, so the data type is stored anew for each before a value
        // is driven down. With the unsigned type -1.0 / 0.1 = -10 cannot be held and the input
        // ends at 0, while the signed type keeps -123.
        if (c.dbcType != 255) {
            auto s = scope();
            c.input->item()->insertValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, c.dbcType);
        }
        SetupChannel& out = scaled((std::string("Scaled ") + c.name).c_str(), *c.input, c.multiplier, c.offset);
        out.setValue(vork::Variant(c.set), 0);
        // The input holds a whole number, so an exact comparison works here; the scaled value
        // below needs a tolerance because 0.1 and 0.04 have no exact double.
        EXPECT_EQ(c.input->value().toDouble(), c.input_);
        EXPECT_NEAR(out.computeValue().toDouble(), c.shown, 1e-9);
    }
}

TEST_F(ChannelValues, MaskReplacesOnlyItsBits)
{
    SetupChannel& input = d.input("Flags");
    // Without a mask argument the whole value is replaced, which sets the bits that the next call
    // must leave alone.
    input.setValue(vork::Variant(std::uint64_t(0xF0)));
    // Bits outside the mask stay and bits inside it are taken from the new value: 0xF0 keeps its
    // high half and 0x05 fills the low one, giving 0xF5.
    input.setValue(vork::Variant(std::uint64_t(0x05)), 0x0F);
    EXPECT_EQ(input.value().toUInt64(), 0xF5u);
}

// An output whose sensor has a bit mask writes only those bits of its input, narrowed further by a
// mask of the caller's own.
TEST_F(ChannelValues, AnOutputsSensorMaskLimitsTheBitsItWrites)
{
    SetupChannel& input = d.input("Flags");
    SetupChannel& out = scaled("Low bits", input, 1.0, 0.0);
    {
        auto s = scope();
        out.getSensor()->insertValueT<std::uint16_t>(VID_BITMASK, 0x0F);
    }
    // Set directly on the input, so the mask in the output's sensor plays no part and all of 0xF0
    // is stored.
    input.setValue(vork::Variant(std::uint64_t(0xF0)));
    // Only the low four bits of 0x35 pass the sensor's mask: 0x35 & 0x0F = 0x05, joined to the
    // 0xF0 already there.
    out.setValue(vork::Variant(double(0x35)), 0);
    EXPECT_EQ(input.value().toUInt64(), 0xF5u);
    // Both masks apply: 0x0F & 0x03 leaves two bits. Of 0x0A these are binary 10, and they replace
    // the 01 at the end of 0xF5, which gives 0xF6. The bit worth 8 in 0x0A is dropped.
    out.setValue(vork::Variant(double(0x0A)), 0x03);
    EXPECT_EQ(input.value().toUInt64(), 0xF6u);
}

TEST_F(ChannelValues, AlarmNeedsBothConditions)
{
    SetupChannel& rpm = d.input("RPM");
    SetupChannel& oil = d.input("Oil pressure");
    SetupChannel& alarm = d.add(8, "Shift alarm");
    {
        auto s = scope();
        SetupItemPtr sensor = alarm.getSensor();
        ASSERT_EQ(sensor->tid(), TID_ALARM);
        // A new sensor may already have rows, so only the missing ones are added; afterwards rows
        // 0 and 1 both exist for childAt.
        while (sensor->childCount(TID_GROUP) < 2)
            sensor->appendChild(TID_GROUP);
        SetupItemPtr first = sensor->childAt(TID_GROUP, 0);
        // Comparator 2 is true above the limit, and logic 1 joins this row to the next one with
        // "and".
        first->insertValueT<std::uint8_t>(VID_COMPARATOR, 2);
        first->insertValueT<double>(VID_DOUBLE, 6000);
        first->insertValueT<std::uint8_t>(VID_LOGIC, 1);
        SetupItemPtr second = sensor->childAt(TID_GROUP, 1);
        // Comparator 1 is true below the limit. Logic 0 in this row ends the chain, so any further
        // row is not looked at.
        second->insertValueT<std::uint8_t>(VID_COMPARATOR, 1);
        second->insertValueT<double>(VID_DOUBLE, 2);
        second->insertValueT<std::uint8_t>(VID_LOGIC, 0);
        // Row n of the sensor tests the channel in reference n + 1: row 0 looks at rpm and row 1
        // at oil.
        alarm.item()->setReference(1, rpm.item().get());
        alarm.item()->setReference(2, oil.item().get());
    }
    EXPECT_FALSE(alarm.computeValue().isValid()); // inputs without values
    const struct
    {
        double rpm, oil;
        // The last case shows that the comparison is strict: 6000 is not above the limit 6000, so
        // the alarm stays off although the oil condition holds.
        bool on;
    } cases[] = { { 6500, 1, true }, { 6500, 3, false }, { 5000, 1, false }, { 6000, 1, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rpm) + " " + std::to_string(c.oil));
        rpm.setValue(vork::Variant(c.rpm));
        oil.setValue(vork::Variant(c.oil));
        const vork::Variant v = alarm.computeValue();
        // An alarm gives a Bool once its inputs have values, not a number 0 or 1, and stays valid
        // when it is off.
        ASSERT_EQ(v.type(), vork::Variant::Type::Bool);
        EXPECT_EQ(v.toBool(), c.on);
    }
    // an alarm ignores values set on it and ranges over 0 and 1
    alarm.setValue(vork::Variant(0.0), 0);
    // 6000 is what the last case of the loop left on rpm. Had the alarm passed its 0 down as an
    // output does, rpm would have changed.
    EXPECT_EQ(rpm.value().toDouble(), 6000.0);
    EXPECT_EQ(alarm.valueRange().second.toInt(), 1);
}

// Each comparator code against one limit, and how two conditions join by their logic code; the
// first condition whose logic is 0 ends the chain.
TEST_F(ChannelValues, AlarmComparatorsAndLogic)
{
    SetupChannel& a = d.input("A");
    SetupChannel& b = d.input("B");
    SetupChannel& c = d.input("C");
    SetupChannel& alarm = d.add(8, "Alarm");
    SetupItemPtr sensor = alarm.getSensor();
    ASSERT_EQ(sensor->tid(), TID_ALARM);
    {
        auto s = scope();
        while (sensor->childCount(TID_GROUP) < 3)
            sensor->appendChild(TID_GROUP);
        alarm.item()->setReference(1, a.item().get());
        alarm.item()->setReference(2, b.item().get());
        alarm.item()->setReference(3, c.item().get());
    }
    // Rewrites one condition row. Calls for the same row replace its earlier values, and the loops
    // below depend on that to reuse one alarm for each case.
    const auto set = [&](int row, int comparator, double limit, int logic) {
        auto s = scope();
        SetupItemPtr condition = sensor->childAt(TID_GROUP, row);
        condition->insertValueT<std::uint8_t>(VID_COMPARATOR, static_cast<std::uint8_t>(comparator));
        condition->insertValueT<double>(VID_DOUBLE, limit);
        condition->insertValueT<std::uint8_t>(VID_LOGIC, static_cast<std::uint8_t>(logic));
    };
    // Uses EXPECT and not ASSERT, because an ASSERT macro returns without a value and so does not
    // compile in a lambda that returns bool.
    const auto on = [&]() {
        const vork::Variant v = alarm.computeValue();
        EXPECT_EQ(v.type(), vork::Variant::Type::Bool);
        return v.toBool();
    };
    // B and C are given values before the first evaluation, so that a missing input cannot decide
    // the result.
    b.setValue(vork::Variant(0.0));
    c.setValue(vork::Variant(0.0));

    // comparator, input 4, 5 and 6 against the limit 5
    const struct
    {
        // As the table shows, 1 is below, 2 above, 3 equal, 4 not equal, 5 at most and 6 at least.
        // The code 7 stands for no comparison and is false for all three inputs.
        int comparator;
        bool below, equal, above;
    } comparators[] = {
        { 1, true, false, false },
        { 2, false, false, true },
        { 3, false, true, false },
        { 4, true, false, true },
        { 5, true, true, false },
        { 6, false, true, true },
        { 7, false, false, false },
    };
    for (const auto& k : comparators) {
        SCOPED_TRACE(k.comparator);
        set(0, k.comparator, 5.0, 0);
        // Logic 0 in row 0 has ended the chain there, so the result is that of this one
        // comparison, whatever B and C hold.
        const bool wanted[] = { k.below, k.equal, k.above };
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(4 + i);
            a.setValue(vork::Variant(4.0 + i));
            EXPECT_EQ(on(), wanted[i]);
        }
    }

    // logic, A and B each above 0.5: results for (on, on), (on, off), (off, on), (off, off)
    const struct
    {
        // Code 1 is "and", 2 is "or", 3 is true when neither holds and 4 when exactly one does.
        // With 5 the result depends on A alone: it is the opposite of A for either state of B.
        int logic;
        bool results[4];
    } logics[] = {
        { 1, { true, false, false, false } },
        { 2, { true, true, true, false } },
        { 3, { false, false, false, true } },
        { 4, { false, true, true, false } },
        { 5, { false, false, true, true } }, // the result so far negated
    };
    for (const auto& l : logics) {
        SCOPED_TRACE(l.logic);
        set(0, 2, 0.5, l.logic);
        set(1, 2, 0.5, 0);
        set(2, 2, 0.5, 2); // after the end of the chain: never counts
        // C now meets its condition in row 2. A chain that ran on past row 1, whose logic is 0,
        // would take in another true condition, and the expected results would no longer hold.
        c.setValue(vork::Variant(1.0));
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // A is on for i = 0 and 1, B for i = 0 and 2, which yields the four pairs in the order
            // of the results array.
            a.setValue(vork::Variant(i < 2 ? 1.0 : 0.0));
            b.setValue(vork::Variant(i % 2 == 0 ? 1.0 : 0.0));
            EXPECT_EQ(on(), l.results[i]);
        }
    }
}

// A warning text shows the text of the first message whose condition channel is on, its "@"
// replaced by the message's value channel in the message's format; none while no condition holds.
TEST(WarningTextValues, TheFirstActiveMessage)
{
    setuptest::Document doc;
    SetupModel& setup = *doc.setup;
    // Throws instead of asserting because it must return a reference; GoogleTest reports an
    // exception that leaves a test as a failure.
    const auto channel = [&](int kind, const char* name) -> SetupChannel& {
        UnifiedChannel* c = setup.channelModel().addChannelNamed(kind, vork::String(name));
        if (!c || !c->getMainChannel())
            throw std::runtime_error(name);
        return *c->getMainChannel();
    };
    SetupChannel& low = channel(4, "Low");
    SetupChannel& hot = channel(4, "Hot");
    SetupChannel& temp = channel(4, "Temp");
    SetupChannel& warn = channel(9, "Warn");
    SetupItemPtr sensor = warn.getSensor();
    ASSERT_EQ(sensor->tid(), TID_ERROR_STRING);
    {
        SetupUndoScope s(setup, vork::String("messages"));
        // Rows that a new channel may bring are removed from both lists first, so that the row
        // numbers 0 and 1 mean the two messages added here.
        sensor->childGroup(TID_GROUP, true)->clear();
        warn.item()->childGroup(TID_GROUP, true)->clear();
        sensor->appendChild(TID_GROUP)->insertUtf16(VID_VARSTR, vork::String("Oil low"));
        SetupItemPtr second = sensor->appendChild(TID_GROUP);
        second->insertUtf16(VID_VARSTR, vork::String("Temp @ C"));
        // One decimal, so 104.25 appears in the text as 104.3.
        second->insertUtf16(VID_FORMAT, vork::String("#.#"));
        // the entries in the other order: each is found by its row number
        SetupItemPtr forSecond = warn.item()->appendChild(TID_GROUP);
        // The row number, counted from 0, of the message this entry belongs to; 1 is the "Temp @
        // C" message.
        forSecond->insertValueT<std::uint16_t>(VID_IDNUM, 1);
        // Reference 68 holds the channel that switches the message on, and reference 1 the channel
        // whose value takes the place of "@".
        forSecond->setReference(68, hot.item().get());
        forSecond->setReference(1, temp.item().get());
        SetupItemPtr forFirst = warn.item()->appendChild(TID_GROUP);
        forFirst->insertValueT<std::uint16_t>(VID_IDNUM, 0);
        // This entry has no value channel, as its message contains no "@".
        forFirst->setReference(68, low.item().get());
    }
    temp.setValue(vork::Variant(104.25), 0);
    const struct
    {
        const char* name;
        // With both on, "Oil low" wins: the order of the message rows in the sensor counts, not
        // the order of the entries, where the one for "Temp @ C" comes first.
        bool low, hot;
        const char* shown; ///< null: no value
    } cases[] = {
        { "none", false, false, nullptr },
        { "low", true, false, "Oil low" },
        { "both", true, true, "Oil low" },
        { "hot", false, true, "Temp 104.3 C" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both conditions are set in every case, so none is left over from the case before.
        low.setValue(vork::Variant(c.low ? 1.0 : 0.0), 0);
        hot.setValue(vork::Variant(c.hot ? 1.0 : 0.0), 0);
        const vork::Variant v = warn.computeValue();
        if (!c.shown) {
            EXPECT_FALSE(v.isValid());
            continue;
        }
        // Must stop the test on failure, since the next line dereferences the text.
        ASSERT_TRUE(v.string());
        EXPECT_EQ(vork::toUtf8(*v.string()), c.shown);
    }
}

TEST_F(ChannelValues, RawRangesOfInputs)
{
    SetupChannel& can = d.canInput("Wheel speed");
    const struct
    {
        const char* name;
        // The length is in bits. Type 0 is signed, giving -2^11 to 2^11 - 1 for 12 bits, type 1 is
        // unsigned, giving 0 to 2^8 - 1 for 8, and type 2 is a float without limits.
        std::uint8_t length, type;
        double min, max;
    } cases[] = {
        { "12-bit signed", 12, 0, -2048, 2047 },
        { "8-bit unsigned", 8, 1, 0, 255 },
        { "1 bit", 1, 1, 0, 1 },
        { "float", 32, 2, -INFINITY, INFINITY },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto s = scope();
            can.item()->insertValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 0);
            can.item()->insertValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, c.length);
            can.item()->insertValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, c.type);
        }
        const auto range = SetupChannel::rawValueRange(*can.item());
        EXPECT_EQ(range.first.toDouble(), c.min);
        EXPECT_EQ(range.second.toDouble(), c.max);
    }
    // The item still has the float type of the last case: an infinite range counts as a range too.
    EXPECT_TRUE(can.hasValueRange());

    SetupChannel& ain = analogueInput("Ain1", 3);
    EXPECT_EQ(ain.valueRange().second.toUInt(), 65535u);
    SetupChannel& plain = d.input("Nothing");
    // A plain input has neither an analogue number nor a CAN layout to derive limits from, so the
    // ends of its range are not valid values.
    EXPECT_FALSE(SetupChannel::rawValueRange(*plain.item()).first.isValid());

    // analogue inputs numbered from 1000 read 0 or 1; a CAN source item holds a signed 16-bit value
    const struct
    {
        const char* name;
        std::uint16_t tid, id;
        std::int64_t min, max;
    } items[] = {
        { "analogue 999", TID_A2D, 999, 0, 65535 },
        { "analogue 1000", TID_A2D, 1000, 0, 1 },
        { "analogue 1001", TID_A2D, 1001, 0, 1 },
        { "CAN source", TID_ZURUR_CAN_SOURCE, 1, -32768, 32767 },
    };
    for (const auto& c : items) {
        SCOPED_TRACE(c.name);
        SetupItemPtr item;
        {
            auto s = scope();
            // The item alone is enough: rawValueRange is static and reads the item, so no channel
            // is bound to it.
            item = d.top().appendChild(c.tid);
            item->insertValueT<std::uint16_t>(VID_IDNUM, c.id);
        }
        const auto range = SetupChannel::rawValueRange(*item);
        EXPECT_EQ(range.first.toDouble(), double(c.min));
        EXPECT_EQ(range.second.toDouble(), double(c.max));
    }
}

// A value set on a CAN input is kept in the form of its DBC data type: signed and unsigned
// integers, a float, a double as it came; an unknown type keeps 0.
TEST_F(ChannelValues, ACanInputKeepsASetValueInTheFormOfItsDataType)
{
    SetupChannel& can = d.canInput("Wheel speed");
    const struct
    {
        std::uint8_t type;
        double set;
        vork::Variant::Type kept;
        // For type 2 the expected value is 1.1 rounded to float and widened again, which is not
        // equal to the double 1.1. For type 4 it is 0, although 5 was set.
        double value;
    } cases[] = {
        { 0, -7.0, vork::Variant::Type::Int64, -7.0 },
        { 1, 9.0, vork::Variant::Type::UInt64, 9.0 },
        { 2, 1.1, vork::Variant::Type::Float, double(1.1f) },
        { 3, 1.1, vork::Variant::Type::Double, 1.1 },
        { 4, 5.0, vork::Variant::Type::Int32, 0.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        {
            auto s = scope();
            // The type is stored before the value is set, because setValue chooses the form to
            // keep by the type it finds.
            can.item()->insertValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, c.type);
        }
        can.setValue(vork::Variant(c.set), 0);
        EXPECT_EQ(can.value().type(), c.kept);
        EXPECT_EQ(can.value().toDouble(), c.value);
    }
}

// The DBC data type and the multiplexor mark are read from the plain value, else from its
// protected form; a multiplexor input has no value range.
TEST_F(ChannelValues, DbcTypeAndMultiplexorFromEitherForm)
{
    const struct
    {
        const char* name;
        std::uint16_t typeVid, multiplexorVid;
    } cases[] = {
        { "plain", VID_CAN_DBC_DATA_TYPE, VID_CAN_DBC_MULTIPLEXOR },
        { "protected", VID_PROTECTED_CAN_DBC_DATA_TYPE, VID_PROTECTED_CAN_DBC_MULTIPLEXOR },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new input: a plain type or mark left from the first case would hide a
        // failure to read the protected form.
        SetupChannel& can = d.canInput(c.name);
        EXPECT_FALSE(can.dbcDataType());
        EXPECT_FALSE(can.isDbcMultiplexor());
        EXPECT_TRUE(can.hasValueRange());
        {
            auto s = scope();
            can.item()->insertValueT<std::uint8_t>(c.typeVid, 2);
        }
        // Stops the test if there is no type, since the next line dereferences the result.
        ASSERT_TRUE(can.dbcDataType());
        EXPECT_EQ(*can.dbcDataType(), 2);
        {
            auto s = scope();
            can.item()->insertValueT<std::uint8_t>(c.multiplexorVid, 1);
        }
        EXPECT_TRUE(can.isDbcMultiplexor());
        // The same input had a range before the mark was stored, so it is the mark that takes it
        // away.
        EXPECT_FALSE(can.hasValueRange());
    }
}

TEST_F(ChannelValues, SignedConversionHalvesTheSourceRange)
{
    SetupChannel& ain = analogueInput("Ain1", 3);
    SetupChannel& out = scaled("Signed", ain, 1.0, 0.0);
    {
        auto s = scope();
        out.getSensor()->insertValueT<std::uint8_t>(VID_SIGNED, 1);
    }
    // The width stays at 65536 values but moves down by half: 0 to 65535 becomes -32768 to 32767.
    const auto range = out.valueRange();
    EXPECT_EQ(range.first.toDouble(), -32768.0);
    EXPECT_EQ(range.second.toDouble(), 32767.0);

    SetupChannel& negative = scaled("Negative", ain, -1.0, 0.0);
    const auto flipped = negative.valueRange();
    // Each end is converted on its own and the pair is not sorted: 0 * -1 = 0 stays first and
    // 65535 * -1 = -65535 second. A caller that needs the smaller end must compare the two.
    EXPECT_EQ(flipped.first.toDouble(), 0.0);
    EXPECT_EQ(flipped.second.toDouble(), -65535.0);
}

} // namespace

namespace {

// A long chain of sources is read to its end as long as each link's value and source reads stay
// within 256 nested reads: a chain of 128 outputs gives its last value, one more gives none.
TEST_F(ChannelValues, AChainOfSourcesIsReadUpToTheDepthLimit)
{
    // With two nested reads for each link, 128 links need 256 and just fit, while 129 would need
    // 258.
    for (const auto& [length, reaches] : { std::pair { 128, true }, std::pair { 129, false } }) {
        SCOPED_TRACE(length);
        // The first link has no source and will hold the value itself. The length is part of the
        // name because both chains are built in the same document. Pointers are kept while more
        // channels are added, so channels must keep their addresses.
        std::vector<SetupChannel*> chain { &d.output(("Link" + std::to_string(length) + "_0").c_str()) };
        {
            auto s = scope();
            for (int k = 1; k < length; ++k) {
                SetupChannel& next = d.output(("Link" + std::to_string(length) + "_" + std::to_string(k)).c_str());
                // Each link names the one before it as its source, so reading the last link has to
                // pass through the whole chain.
                next.item()->setReference(1, chain.back()->item().get());
                chain.push_back(&next);
            }
        }
        chain.front()->setValue(vork::Variant(7.0), 0);
        const vork::Variant top = chain.back()->computeValue();
        // Past the limit the result may be invalid or null; either counts as no value.
        EXPECT_EQ(top.isValid() && !top.isNull(), reaches);
        if (reaches)
            EXPECT_EQ(top.toDouble(), 7.0);
    }
}

TEST_F(ChannelValues, CircularSourcesStillEnd)
{
    SetupChannel& a = d.output("A");
    SetupChannel& b = d.output("B");
    {
        auto s = scope();
        a.item()->setReference(1, b.item().get());
        b.item()->setReference(1, a.item().get());
    }
    // A reads B and B reads A, so there is no value to find; the read must return without one
    // instead of going round for ever.
    EXPECT_FALSE(a.computeValue().isValid());
    // Setting a value follows sources as well, so this call must also come back, and it must not
    // give the loop a range.
    a.setValue(vork::Variant(1.0), 0);
    EXPECT_FALSE(a.valueRange().first.isValid());
    EXPECT_FALSE(a.hasValueRange());
}

} // namespace
