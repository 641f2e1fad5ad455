// Value blocks of an in-memory source's channels of doubles: the values from the start index, the
// count clipped at the end of the data, the rest of the block untouched, and the next index.
#include "trelliq/logdata/memory_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "trelliq/logdata/sample_block.h"

namespace {

using vork::Number;

TEST(MemorySourceBlocks, DoublesFromTheStartIndexUpToTheEnd)
{
    // values whose bytes all differ, so a read at the wrong offset cannot match
    const std::vector<double> values { 1.5, -2.25, 1e300, std::numeric_limits<double>::denorm_min(), -0.0,
        123456.789, 7.0 };
    vork::RCPtr<zdm::MemoryLogDataSource> source(new zdm::MemoryLogDataSource);
    const std::uint64_t handle = source->addDoubles("d", 1000, values);
    struct Case
    {
        const char* name;
        std::uint64_t start, count, got;
    };
    const Case cases[] = {
        { "all", 0, 7, 7 },
        { "the first", 0, 1, 1 },
        { "the middle", 2, 3, 3 },
        { "the last alone", 6, 1, 1 },
        { "past the end is clipped", 4, 10, 3 },
        { "at the end", 7, 2, 0 },
        { "beyond the end", 9, 1, 0 },
    };
    const Number untouched = Number::fromDouble(-99.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zdm::SampleBlock block;
        block.startIndex = c.start;
        block.count = c.count;
        block.values.resize(c.count + 2);
        for (std::size_t i = 0; i < block.values.size(); ++i)
            block.values[i] = untouched;
        std::uint64_t next = 99;
        ASSERT_EQ(source->readSamples(handle, block, next), c.got);
        EXPECT_EQ(next, c.start + c.got);
        for (std::uint64_t i = 0; i < c.got; ++i) {
            SCOPED_TRACE(i);
            const double v = block.values[i].toDouble();
            EXPECT_EQ(std::memcmp(&v, &values[c.start + i], sizeof v), 0) << v;
        }
        for (std::size_t i = c.got; i < block.values.size(); ++i)
            EXPECT_EQ(block.values[i], untouched);
    }
    zdm::SampleBlock block;
    block.startIndex = 0;
    block.count = 1;
    std::uint64_t next = 99;
    EXPECT_EQ(source->readSamples(handle + 1, block, next), 0u) << "no such channel";
    EXPECT_EQ(next, 0u);
}

} // namespace
