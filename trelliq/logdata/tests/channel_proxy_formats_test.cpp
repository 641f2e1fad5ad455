// A proxy channel reads a block only when the block's type codes are both those its source plans.
#include "trelliq/logdata/channel_proxy.h"

#include <gtest/gtest.h>

#include <cstring>

#include "trelliq/logdata/memory_source.h"
#include "trelliq/logdata/sample_block.h"

namespace {

using namespace zdm;

// Each case starts from the format the target's descriptor plans and shifts one code, both or
// neither. The first case proves that this very block can be read, so the other three can fail on
// their codes alone.
TEST(ChannelProxyFormats, BlocksOfAnotherTypeCodeReadNothing)
{
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = "Pressure";
    info->format.typeCode = 72;
    info->format.size = 8;
    info->ownTimeBase = { 1000, -2 };
    info->zeroTriggerIndex = 0; // shown through a proxy
    const double values[] = { 1.5, 2.5, 3.5 };
    std::vector<std::uint8_t> raw(sizeof values);
    // Three doubles copied as bytes: 24 bytes at a format size of 8 make three samples.
    std::memcpy(raw.data(), values, raw.size());
    source->addData(info, raw);
    ASSERT_TRUE(source->open("memory", nullptr));
    vork::RCPtr<LogChannel> channel = source->findChannel(vork::String("Pressure"));
    auto* proxy = dynamic_cast<LogChannelProxy*>(channel.get());
    ASSERT_NE(proxy, nullptr);
    SampleFormat plan;
    proxy->target()->info()->readingPlan(plan);

    struct Case
    {
        const char* name;
        std::int32_t typeDelta, secondDelta;
        std::uint64_t got;
    };
    const Case cases[] = {
        { "the planned codes", 0, 0, 2 },
        { "another type code", 1, 0, 0 },
        { "another second type code", 0, 1, 0 },
        { "both other", 1, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleFormat format = plan;
        format.typeCode += c.typeDelta;
        format.secondTypeCode += c.secondDelta;
        SampleBlock block;
        block.setFormat(format);
        // Samples 1 and 2 of the three are asked for, so a full read returns 2 and leaves next at
        // 3.
        block.startIndex = 1;
        block.count = 2;
        block.values.resize(2);
        // 99 is neither expected result, so a call that left next untouched would fail. A refused
        // block must still set next to its start index, 1.
        std::uint64_t next = 99;
        EXPECT_EQ(proxy->readBlock(block, next), c.got);
        EXPECT_EQ(next, 1 + c.got);
    }
    source->close();
}

} // namespace
