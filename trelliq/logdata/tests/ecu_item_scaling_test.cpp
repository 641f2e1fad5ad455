// Engineering values of logged ECU items: the item's scaling, then its extra gain and offset, with
// the bit position and the byte reduction folded into the gain.
#include "trelliq/logdata/log_sensor_info.h"

#include <gtest/gtest.h>

#include "setupvocab/vocabulary.h"

namespace {

using vork::Number;
using zdm::LogSensorInfo;

TEST(EcuItemScaling, ScalingThenExtraGainAndOffset)
{
    struct Case
    {
        const char* name;
        double numerator, denominator, offset; // the item's scaling
        double extraGain, extraOffset;
        std::int16_t bitPosition;
        std::int32_t storageSize, storageKind;
        double raw;
        double expected;
    };
    // expected = ((raw * numerator / denominator + offset) * extraGain * 2^bitPosition + extraOffset)
    // times 256 where a one-byte value is the high byte of the item (storage kind 2)
    const Case cases[] = {
        { "plain scaling", 1, 10, 5, 1, 0, 0, 2, 0, 40, 9 },
        { "extra offset adds", 1, 1, 0, 1, 7, 0, 2, 0, 3, 10 },
        { "negative extra offset", 1, 1, 0, 1, -7, 0, 2, 0, 3, -4 },
        { "extra offset after the gain", 1, 1, 2, 3, 4, 0, 2, 0, 5, 25 },
        { "extra offset with a fractional scaling", 1, 4, 1, 2, 0.5, 0, 2, 0, 8, 6.5 },
        { "extra gain alone", 3, 1, 0, 2, 0, 0, 2, 0, 1, 6 },
        { "bit position scales gain, not the extra offset", 1, 1, 1, 1, 10, 2, 2, 0, 3, 26 },
        { "negative bit position divides", 1, 1, 8, 1, 1, -2, 2, 0, 4, 4 },
        { "zero extra gain counts as one", 2, 1, 3, 0, 1, 0, 2, 0, 5, 14 },
        { "high byte of a value", 1, 1, 0, 1, 1, 0, 1, 2, 2, 513 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zdm::EcuSensorItem item;
        item.name = "Item";
        item.hasScaling = true;
        item.scaling = { Number::fromDouble(c.numerator), Number::fromDouble(c.denominator),
            Number::fromDouble(c.offset) };
        item.extraGain = Number::fromDouble(c.extraGain);
        item.extraOffset = Number::fromDouble(c.extraOffset);
        item.bitPosition = c.bitPosition;
        item.bitMask = 0xFFFF;
        item.storageKind = c.storageKind;
        item.bytePosition = 1;
        const LogSensorInfo info(zdm::EcuValueStorage { 0, c.storageSize }, item);
        EXPECT_EQ(info.itemType, TID_SCALAR);
        EXPECT_DOUBLE_EQ(info.convert(Number::fromDouble(c.raw)).toDouble(), c.expected);
    }
}

} // namespace
