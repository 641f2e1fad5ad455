// The output class of every sensor type: numeric or text, as the type table gives it and as the
// sensor items of a setup answer it.
#include "trelliq/setup/sensor_items.h"

#include <gtest/gtest.h>

#include "channel_helpers.h"

namespace {

struct Row
{
    std::uint16_t tid;
    std::uint16_t outputClass; // 1 numeric, 2 text
};

// Every sensor type in table order.
constexpr Row kRows[] = {
    { TID_SCALAR, 1 },
    { TID_FUNCTION, 1 },
    { TID_BITMASK, 1 },
    { TID_ALARM, 1 },
    { TID_BIT_STRING, 2 },
    { TID_COMSTR, 2 },
    { TID_ERROR_STRING, 2 },
    { TID_FUNCTION_STRING, 2 },
    { TID_BITMAP_SEL, 2 },
    { TID_COLOUR_GRADIENT, 1 },
    { TID_MIN, 1 },
    { TID_MAX, 1 },
    { TID_LIMIT_FILTER, 1 },
    { TID_RATE_FILTER, 1 },
    { TID_TIME_FILTER_SSR, 1 },
    { TID_AVERAGE, 1 },
    { TID_ETA_SSR, 1 },
    { TID_FREEZE, 1 },
    { 227, 1 },
    { TID_INTEGRATOR, 1 },
    { TID_DIFFERENTIATOR, 1 },
    { TID_MATHS, 1 },
    { 217, 1 },
    { TID_STOPWATCH, 1 },
    { TID_PERFORMANCE_TIMER, 1 },
    { TID_CAN_OUTPUT_SSR, 1 },
};

TEST(SensorOutputClass, EveryTypeInTableOrder)
{
    const auto table = sensorTypeTable();
    // The table has one more entry than the rows, for type id 0 at its start. The check must stop
    // the test, because the loop below indexes the table by the number of rows.
    ASSERT_EQ(table.size(), std::size(kRows) + 1);
    EXPECT_EQ(table[0].typeId, 0);
    EXPECT_EQ(table[0].outputClass, 0);
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(row.tid);
        // Row i belongs to table entry i + 1: TID_BIT_STRING is row 4 and entry 5. A new sensor
        // type needs a row at the matching place.
        EXPECT_EQ(table[i + 1].typeId, row.tid);
        EXPECT_EQ(table[i + 1].outputClass, row.outputClass);
        // The lookup by id has to agree with the entry found by position.
        EXPECT_EQ(sensorTypeInfo(row.tid).outputClass, row.outputClass);
    }
}

TEST(SensorOutputClass, SensorItemsOfASetupAreTextOnlyForTextTypes)
{
    setuptest::Document doc;
    // Stays open over the whole loop, as each pass adds an item to the setup.
    SetupUndoScope scope(*doc.setup, vork::String("create"));
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.tid);
        SetupItemPtr item = createSensorItem(*doc.setup->setupItem(), vork::String("Sensor"), row.tid);
        ASSERT_TRUE(item);
        // Checked in both directions, so a numeric type that answers as text fails as well.
        EXPECT_EQ(isTextSensor(item.get()), row.outputClass == 2);
        EXPECT_EQ(sensorTypeInfoOf(item.get()).outputClass, row.outputClass);
    }
}

} // namespace
