// What an open native log reports of itself: its counts, end time and math flag, whatever the
// record held before.
#include "trelliq/logdata/stf_data_source.h"

#include <gtest/gtest.h>

#include "testing/testsupport.h"
#include "trelliq/logdata/tests/stf_test_items.h"

namespace {

using namespace zdm;

// The record is first filled with values no right answer can have, so a field that getInfo leaves
// alone fails its check instead of passing by luck.
TEST(StfSourceInfo, CountsEndTimeAndFlagOfTheLog)
{
    struct Case
    {
        const char* name;
        // The inputs become the items of the log; their number is what both channel counts are
        // compared with.
        std::vector<stf_test::Input> inputs;
        std::int32_t runTime; // ms
    };
    const std::vector<std::uint8_t> bytes(20);
    const Case cases[] = {
        { "one input", { { "A", 7, 10, bytes } }, 2000 },
        { "three inputs", { { "A", 7, 10, bytes }, { "B", 11, 5, bytes }, { "C", 7, 20, bytes } }, 500 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vork::String path
            = stf_test::writeLog(qor::testing::scratchFolder() / "info.stf", c.inputs, c.runTime);
        vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
        vork::String error;
        ASSERT_TRUE(source->open(path, &error)) << vork::toUtf8(error);
        LogDataSourceInfo record;
        // The counts start at 99, and the next two lines preset the end time to -1 and the flag to
        // 0, each different from what is expected below.
        record.channelRecords = record.channelDefinitions = record.outputs = record.mathDefinitions = 99;
        record.endTime = -1;
        record.flag = 0;
        source->getInfo(record);
        EXPECT_EQ(record.channelRecords, c.inputs.size());
        EXPECT_EQ(record.channelDefinitions, c.inputs.size());
        // writeLog adds an output item for each input, yet the expected count of outputs is 0.
        EXPECT_EQ(record.outputs, 0u);
        EXPECT_EQ(record.mathDefinitions, 0u);
        // The run time is stored in milliseconds and reported in microseconds: 2000 becomes
        // 2000000.
        EXPECT_EQ(record.endTime, std::int64_t(c.runTime) * 1000);
        EXPECT_EQ(record.flag, 1);
        source->close();
    }
}

} // namespace
