// Channel values: converted outputs, alarm conditions, driving a value down to its input, ranges and
// value texts.
#include "trelliq/setup/setup_channel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "channel_helpers.h"

namespace {

using setuptest::ChannelDocument;

class ChannelValues : public ::testing::Test
{
protected:
    SetupUndoScope scope() { return SetupUndoScope(d.setup(), vork::String("edit")); }

    SetupChannel& analogueInput(const char* name, std::uint16_t id = 1)
    {
        auto s = scope();
        SetupItemPtr item = d.top().appendChild(TID_A2D);
        item->insertString(VID_NAME, name);
        item->insertValueT<std::uint16_t>(VID_IDNUM, id);
        return d.bind(item);
    }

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
    input.setValue(vork::Variant(std::int64_t(5)));
    EXPECT_EQ(out.computeValue().toDouble(), 20.0);
    EXPECT_EQ(out.formatValue(out.computeValue()), vork::String("20"));
    EXPECT_EQ(out.formatValue(vork::Variant()), vork::String());
    EXPECT_EQ(out.formatValue(vork::Variant(true)), vork::String("On"));
}

TEST_F(ChannelValues, SettingAnOutputDrivesItsInput)
{
    SetupChannel& input = analogueInput("Ain1");
    SetupChannel& out = scaled("Oil", input, 2.0, 10.0);
    out.setValue(vork::Variant(30.0), 0);
    ASSERT_EQ(input.value().type(), vork::Variant::Type::Int64);
    EXPECT_EQ(input.value().toInt64(), 10);
    EXPECT_EQ(out.computeValue().toDouble(), 30.0);
}

TEST_F(ChannelValues, MaskReplacesOnlyItsBits)
{
    SetupChannel& input = d.input("Flags");
    input.setValue(vork::Variant(std::uint64_t(0xF0)));
    input.setValue(vork::Variant(std::uint64_t(0x05)), 0x0F);
    EXPECT_EQ(input.value().toUInt64(), 0xF5u);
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
        while (sensor->childCount(TID_GROUP) < 2)
            sensor->appendChild(TID_GROUP);
        SetupItemPtr first = sensor->childAt(TID_GROUP, 0);
        first->insertValueT<std::uint8_t>(VID_COMPARATOR, 2);
        first->insertValueT<double>(VID_DOUBLE, 6000);
        first->insertValueT<std::uint8_t>(VID_LOGIC, 1);
        SetupItemPtr second = sensor->childAt(TID_GROUP, 1);
        second->insertValueT<std::uint8_t>(VID_COMPARATOR, 1);
        second->insertValueT<double>(VID_DOUBLE, 2);
        second->insertValueT<std::uint8_t>(VID_LOGIC, 0);
        alarm.item()->setReference(1, rpm.item().get());
        alarm.item()->setReference(2, oil.item().get());
    }
    EXPECT_FALSE(alarm.computeValue().isValid()); // inputs without values
    const struct
    {
        double rpm, oil;
        bool on;
    } cases[] = { { 6500, 1, true }, { 6500, 3, false }, { 5000, 1, false }, { 6000, 1, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rpm) + " " + std::to_string(c.oil));
        rpm.setValue(vork::Variant(c.rpm));
        oil.setValue(vork::Variant(c.oil));
        const vork::Variant v = alarm.computeValue();
        ASSERT_EQ(v.type(), vork::Variant::Type::Bool);
        EXPECT_EQ(v.toBool(), c.on);
    }
    // an alarm ignores values set on it and ranges over 0 and 1
    alarm.setValue(vork::Variant(0.0), 0);
    EXPECT_EQ(rpm.value().toDouble(), 6000.0);
    EXPECT_EQ(alarm.valueRange().second.toInt(), 1);
}

TEST_F(ChannelValues, RawRangesOfInputs)
{
    SetupChannel& can = d.canInput("Wheel speed");
    const struct
    {
        const char* name;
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
    EXPECT_TRUE(can.hasValueRange());

    SetupChannel& ain = analogueInput("Ain1", 3);
    EXPECT_EQ(ain.valueRange().second.toUInt(), 65535u);
    SetupChannel& plain = d.input("Nothing");
    EXPECT_FALSE(SetupChannel::rawValueRange(*plain.item()).first.isValid());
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
        SetupChannel& can = d.canInput(c.name);
        EXPECT_FALSE(can.dbcDataType());
        EXPECT_FALSE(can.isDbcMultiplexor());
        EXPECT_TRUE(can.hasValueRange());
        {
            auto s = scope();
            can.item()->insertValueT<std::uint8_t>(c.typeVid, 2);
        }
        ASSERT_TRUE(can.dbcDataType());
        EXPECT_EQ(*can.dbcDataType(), 2);
        {
            auto s = scope();
            can.item()->insertValueT<std::uint8_t>(c.multiplexorVid, 1);
        }
        EXPECT_TRUE(can.isDbcMultiplexor());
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
    const auto range = out.valueRange();
    EXPECT_EQ(range.first.toDouble(), -32768.0);
    EXPECT_EQ(range.second.toDouble(), 32767.0);

    SetupChannel& negative = scaled("Negative", ain, -1.0, 0.0);
    const auto flipped = negative.valueRange();
    EXPECT_EQ(flipped.first.toDouble(), 0.0);
    EXPECT_EQ(flipped.second.toDouble(), -65535.0);
}

} // namespace

namespace {

TEST_F(ChannelValues, CircularSourcesStillEnd)
{
    SetupChannel& a = d.output("A");
    SetupChannel& b = d.output("B");
    {
        auto s = scope();
        a.item()->setReference(1, b.item().get());
        b.item()->setReference(1, a.item().get());
    }
    EXPECT_FALSE(a.computeValue().isValid());
    a.setValue(vork::Variant(1.0), 0);
    EXPECT_FALSE(a.valueRange().first.isValid());
    EXPECT_FALSE(a.hasValueRange());
}

} // namespace
