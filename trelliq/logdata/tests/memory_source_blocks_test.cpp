// Value blocks and sample times of an in-memory source: the values from the start index, the
// count clipped at the end of the data, the rest of the block untouched, and the next index; the
// time of a sample, stored or at the fixed period, and 0 past the stored ones.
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

TEST(MemorySourceBlocks, SampleTimesStoredOrAtTheFixedPeriod)
{
    vork::RCPtr<zdm::MemoryLogDataSource> source(new zdm::MemoryLogDataSource);
    const std::uint64_t fixed = source->addDoubles("fixed", 250, { 1, 2, 3 });
    // a stored time left in the vector's spare room after its end must never be read
    std::vector<std::int64_t> times { 0, 5, 30, 777 };
    times.pop_back();
    const std::uint64_t stored = source->addDoubles("stored", -1, { 1, 2, 3 }, std::move(times));
    struct Case
    {
        const char* name;
        std::uint64_t channel, index;
        std::int64_t time;
    };
    const Case cases[] = {
        { "fixed, first", fixed, 0, 0 },
        { "fixed, last", fixed, 2, 500 },
        { "fixed, past the end keeps the period", fixed, 5, 1250 },
        { "stored, first", stored, 0, 0 },
        { "stored, middle", stored, 1, 5 },
        { "stored, last", stored, 2, 30 },
        { "stored, one past the last", stored, 3, 0 },
        { "stored, far past the last", stored, 100, 0 },
        { "no such channel", stored + 1, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(source->sampleTime(c.channel, c.index), c.time);
    }
}

} // namespace
