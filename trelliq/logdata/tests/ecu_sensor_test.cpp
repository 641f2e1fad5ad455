// A logged-sensor description of an item of the ECU calibration model.
#include "trelliq/logdata/ecu_sensor_item.h"

#include <gtest/gtest.h>

#include "trelliq/ecu/com_type.h"
#include "setupvocab/vocabulary.h"

namespace {

using vork::Number;

// One Parameter goes through three stages, and their order matters: the item is still reciprocal
// when the table is added, so the last checks cover a table without linear scaling. Each stage
// calls ecuSensorItemOf again, because the description taken earlier is not used for the later
// states.
TEST(EcuSensorItem, ParameterOfTheModel)
{
    vorkcom::Parameter item(nullptr, "Boost"); // a live value of the ECU, as logs record them
    item.dataRef().byteCount = 1;
    item.setGain(Number::fromSigned(1, Number::S32));
    item.setDivisor(Number::fromSigned(10, Number::S32));
    item.setOffset(Number::fromSigned(5, Number::S32));
    item.validMaximum() = Number::fromUnsigned(200, Number::U8);

    const zdm::EcuSensorItem fields = zdm::ecuSensorItemOf(item, nullptr);
    EXPECT_EQ(fields.name, vork::String("Boost"));
    EXPECT_EQ(fields.numberType, 1u);
    EXPECT_TRUE(fields.hasScaling);
    EXPECT_EQ(fields.functionTable, nullptr);

    const zdm::LogSensorInfo sensor(zdm::EcuValueStorage { 0, 1 }, fields);
    // Gain 1 over divisor 10 gives 0.1, which binary floating point cannot hold exactly, hence the
    // tolerant comparison. The whole numbers below are compared exactly.
    EXPECT_DOUBLE_EQ(sensor.multiplier, 0.1);
    EXPECT_EQ(sensor.offset, 5.0);
    EXPECT_EQ(sensor.reductionCode, 1);
    EXPECT_EQ(sensor.maximum, 200.0);
    EXPECT_EQ(sensor.itemType, TID_SCALAR);

    // A reciprocal item has no linear scaling.
    item.setReciprocal(true);
    EXPECT_FALSE(zdm::ecuSensorItemOf(item, nullptr).hasScaling);

    // A function table goes with the item.
    vork::RCPtr<vorkcom::FunctionTable> table(new vorkcom::FunctionTable);
    // The only point maps raw 0 to 2.0. The linear scaling set above would give 0 / 10 + 5 = 5 for
    // the same raw value, so a result of 2.0 can only come from the table.
    table->points = { { Number::fromUnsigned(0, Number::U8), Number::fromDouble(2.0) } };
    item.setFunctionTable(table);
    const zdm::LogSensorInfo withTable(zdm::EcuValueStorage { 0, 2 }, zdm::ecuSensorItemOf(item, nullptr));
    EXPECT_EQ(withTable.itemType, TID_FUNCTION);
    EXPECT_EQ(withTable.convert(Number::fromUnsigned(0, Number::U8)).toDouble(), 2.0);
}

TEST(EcuSensorItem, SignMaskBitShiftAndByteOrderOfTheItem)
{
    struct Case
    {
        const char* name;
        bool isSigned;
        std::uint64_t mask;
        std::int16_t shift;
        std::uint8_t endian;
        std::uint64_t sensorMask; ///< the mask once the bit position is applied
        double multiplier; ///< gain 1 over divisor 1, scaled by the shift
    };
    // A positive shift moves the mask right and multiplies the gain by 2^shift: 0x0FF0 >> 4 is
    // 0xFF and 1 * 2^4 is 16. A negative one does the opposite: 0x00FF << 2 is 0x03FC and 2^-2 is
    // 0.25.
    const Case cases[] = {
        { "plain", false, 0, 0, 0, 0, 1.0 },
        { "signed big-endian", true, 0, 0, 2, 0, 1.0 },
        { "mask shifted right", false, 0x0FF0, 4, 1, 0xFF, 16.0 },
        { "mask shifted left", true, 0x00FF, -2, 2, 0x03FC, 0.25 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorkcom::Parameter item(nullptr, "Knock");
        item.dataRef().byteCount = 2;
        item.setGain(Number::fromSigned(1, Number::S32));
        item.setDivisor(Number::fromSigned(1, Number::S32));
        item.setSigned(c.isSigned);
        item.setBitMask(c.mask);
        item.setBitShift(c.shift);
        item.setEndianMode(c.endian);

        // The description carries mask and shift unchanged. They are combined only when
        // LogSensorInfo is built from it, which is why the mask is checked twice with different
        // expectations.
        const zdm::EcuSensorItem fields = zdm::ecuSensorItemOf(item, nullptr);
        EXPECT_EQ(fields.signedIndicator, c.isSigned ? 1u : 0u);
        EXPECT_EQ(fields.bitMask, c.mask);
        EXPECT_EQ(fields.bitPosition, c.shift);
        EXPECT_EQ(fields.byteOrder, c.endian);

        const zdm::LogSensorInfo sensor(zdm::EcuValueStorage { 0, 2 }, fields);
        EXPECT_EQ((sensor.flags & zdm::LogSensorInfo::FlagSigned) != 0, c.isSigned);
        EXPECT_EQ(sensor.bitMask, c.sensorMask);
        EXPECT_DOUBLE_EQ(sensor.multiplier, c.multiplier);
        EXPECT_EQ(sensor.reductionCode, 0) << "two bytes of storage";
    }
}

} // namespace
