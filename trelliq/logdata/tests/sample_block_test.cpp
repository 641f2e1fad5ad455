// Sample blocks: formats and readers of every type code, raw block decoding by value class, and the
// plain arrays' resize and reserve.
#include "trelliq/logdata/sample_block.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

using vork::Number;

zdm::SampleBlock blockOf(
    std::int32_t typeCode, const std::vector<std::uint8_t>& bytes, std::uint32_t bitCount = 0)
{
    zdm::SampleFormat format;
    format.typeCode = typeCode;
    format.bitCount = bitCount;
    zdm::SampleBlock block;
    block.setFormat(format);
    block.rawBytes.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        block.rawBytes[i] = bytes[i];
    block.count = block.elementSize() ? bytes.size() / block.elementSize() : 0;
    return block;
}

TEST(SampleBlock, ReadersOfEveryTypeCode)
{
    struct Case
    {
        const char* name;
        std::int32_t code;
        std::vector<std::uint8_t> bytes;
        std::uint32_t tag;
        std::uint64_t payload;
    };
    const Case cases[] = {
        { "u8", 1, { 0xFE }, 1, 0xFE },
        { "u16", 2, { 0x34, 0x12 }, 2, 0x1234 },
        { "u24 tagged u32", 3, { 0x56, 0x34, 0x12 }, 4, 0x123456 },
        { "u32", 4, { 1, 2, 3, 0x84 }, 4, 0x84030201 },
        { "u64", 8, { 1, 2, 3, 4, 5, 6, 7, 0x88 }, 8, 0x8807060504030201ull },
        { "f32 bits", 68, { 0, 0, 0xC0, 0x3F }, 68, 0x3FC00000 },
        { "i8", 129, { 0xFE }, 129, std::uint64_t(-2) },
        { "i16", 130, { 0x00, 0x80 }, 130, std::uint64_t(-32768) },
        { "i24 to i32", 131, { 0xFF, 0xFF, 0x80 }, 132, std::uint64_t(-8323073) },
        { "i24 positive", 131, { 0x56, 0x34, 0x12 }, 132, 0x123456 },
        { "i32", 132, { 0xFF, 0xFF, 0xFF, 0xFF }, 132, std::uint64_t(-1) },
        { "i64", 136, { 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, 136, std::uint64_t(-2) },
        { "raw 1", 0x8001, { 0x80 }, 8, 0x80 },
        { "raw 2", 0x8002, { 1, 0x82 }, 8, 0x8201 },
        { "raw 3", 0x8003, { 1, 2, 3 }, 8, 0x030201 },
        { "raw 4", 0x8004, { 1, 2, 3, 0x84 }, 8, 0x84030201 },
        { "raw 5", 0x8005, { 1, 2, 3, 4, 5 }, 8, 0x0504030201ull },
        { "raw 6", 0x8006, { 1, 2, 3, 4, 5, 6 }, 8, 0x060504030201ull },
        { "raw 7", 0x8007, { 1, 2, 3, 4, 5, 6, 7 }, 8, 0x07060504030201ull },
        { "raw 8", 0x8008, { 1, 2, 3, 4, 5, 6, 7, 8 }, 8, 0x0807060504030201ull },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A second element of other bytes follows: a reader takes exactly the element's own bytes.
        std::vector<std::uint8_t> bytes = c.bytes;
        bytes.insert(bytes.end(), c.bytes.size(), 0xA5);
        const zdm::SampleBlock block = blockOf(c.code, bytes);
        ASSERT_NE(block.reader(), nullptr);
        EXPECT_EQ(block.elementSize(), c.bytes.size());
        EXPECT_EQ(block.count, 2u);
        const Number n = block.readSample(0);
        EXPECT_EQ(n.type(), c.tag);
        EXPECT_EQ(n.payload(), c.payload);
    }
    EXPECT_EQ(blockOf(131, { 0xFF, 0xFF, 0x80 }).readSample(0).toInt64(), -8323073);
}

TEST(SampleBlock, FormatsWithoutReaderAndBitCounts)
{
    struct Case
    {
        std::int32_t code;
        std::uint32_t bitCount;
        bool reader;
        std::uint32_t size;
        std::uint32_t bits;
    };
    const Case cases[] = { { 0, 0, false, 0, 0 }, { 72, 0, false, 8, 64 }, { 17, 0, false, 1, 8 },
        { 2, 12, true, 2, 12 }, { 2, 0, true, 2, 16 }, { 68, 0, true, 4, 32 }, { 131, 0, true, 3, 24 },
        { 0x8005, 0, true, 5, 40 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        zdm::SampleFormat format;
        format.typeCode = c.code;
        format.bitCount = c.bitCount;
        zdm::SampleBlock block;
        block.setFormat(format);
        EXPECT_EQ(block.reader() != nullptr, c.reader);
        EXPECT_EQ(block.elementSize(), c.size);
        EXPECT_EQ(block.elementBits(), c.bits);
    }
}

TEST(SampleBlock, ExtractionStepsApplyToTheRawWord)
{
    zdm::SampleFormat format;
    format.typeCode = 2;
    zdm::SampleExtractStep step;
    step.andMask = 0x0FF0;
    step.rightShift = 4;
    step.signMask = 0x80;
    format.steps.push_back(step);
    zdm::SampleBlock block;
    block.setFormat(format);
    block.rawBytes.resize(2);
    block.rawBytes[0] = 0x80;
    block.rawBytes[1] = 0x0F;
    EXPECT_EQ(block.readSample(0).payload(), std::uint64_t(-8));
}

TEST(SampleBlock, DecodingByValueClass)
{
    struct Case
    {
        const char* name;
        std::int32_t code;
        std::vector<std::uint8_t> bytes;
        std::uint32_t valueClass;
        std::uint32_t bitCount;
        std::uint32_t tag;
        double value;
    };
    const Case cases[] = {
        { "float bits", 4, { 0, 0, 0xC0, 0x3F }, 3, 32, 68, 1.5 },
        { "double bits", 8, { 0, 0, 0, 0, 0, 0, 0x04, 0x40 }, 3, 64, 72, 2.5 },
        { "half bits", 2, { 0x00, 0x3C }, 3, 16, 68, 1.0 },
        { "half negative", 2, { 0x00, 0xC5 }, 3, 16, 68, -5.0 },
        { "half subnormal", 2, { 0x01, 0x00 }, 3, 16, 68, std::ldexp(1.0, -24) },
        { "half largest subnormal", 2, { 0xFF, 0x03 }, 3, 16, 68, std::ldexp(1023.0, -24) },
        { "half negative subnormal", 2, { 0x03, 0x80 }, 3, 16, 68, -std::ldexp(3.0, -24) },
        { "half infinity", 2, { 0x00, 0x7C }, 3, 16, 68, std::numeric_limits<double>::infinity() },
        { "half negative infinity", 2, { 0x00, 0xFC }, 3, 16, 68, -std::numeric_limits<double>::infinity() },
        { "half NaN", 2, { 0x00, 0x7E }, 3, 16, 68, std::numeric_limits<double>::quiet_NaN() },
        { "half largest finite", 2, { 0xFF, 0x7B }, 3, 16, 68, 65504.0 },
        { "signed u16", 2, { 0xFE, 0xFF }, 2, 0, 130, -2.0 },
        { "signed keeps floats", 68, { 0, 0, 0xC0, 0x3F }, 2, 0, 68, 1.5 },
        { "unsigned unchanged", 2, { 0xFE, 0xFF }, 1, 0, 2, 65534.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zdm::SampleBlock block = blockOf(c.code, c.bytes, c.bitCount);
        zdm::SampleFormat format = block.format();
        format.valueClass = c.valueClass;
        block.setFormat(format);
        block.decodeRawBytes();
        ASSERT_GE(block.values.size(), 1u);
        EXPECT_EQ(block.values[0].type(), c.tag);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(block.values[0].toDouble()));
        } else {
            EXPECT_EQ(block.values[0].toDouble(), c.value);
        }
    }
    zdm::SampleBlock odd = blockOf(4, { 1, 2, 3, 4 }, 24);
    zdm::SampleFormat format = odd.format();
    format.valueClass = 3;
    odd.setFormat(format);
    odd.decodeRawBytes();
    EXPECT_TRUE(std::isnan(odd.values[0].toDouble()));
    EXPECT_EQ(odd.values[0].type(), 72u);

    zdm::SampleBlock none = blockOf(72, { 0, 0, 0, 0, 0, 0, 0xF0, 0x3F });
    none.count = 1;
    none.values.resize(1);
    none.values[0] = Number::fromSigned(5);
    none.decodeRawBytes(); // no reader: nothing written
    EXPECT_EQ(none.values[0].toInt64(), 5);
}

TEST(PlainArray, ResizeDropsReserveKeeps)
{
    zdm::PlainArray<std::int64_t> times;
    times.resize(2);
    times[0] = 11;
    times[1] = 12;
    times.resize(1); // within the capacity: kept
    EXPECT_EQ(times[0], 11);
    times.resize(8); // beyond: a new buffer
    EXPECT_EQ(times.size(), 8u);
    EXPECT_EQ(times.capacity(), 8u);

    zdm::PlainArray<Number> values;
    values.resize(2);
    EXPECT_EQ(values[1].type(), 0u); // new number buffers are empty numbers
    values[0] = Number::fromSigned(7);
    values[1] = Number::fromSigned(8);
    values.reserve(10);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(values.capacity(), 10u);
    EXPECT_EQ(values[1].toInt64(), 8);

    zdm::PlainArray<Number> copy = values;
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.capacity(), 2u); // exact length
    EXPECT_EQ(copy[0].toInt64(), 7);
    values.release();
    EXPECT_EQ(values.capacity(), 0u);
}

TEST(SampleBlock, SwapReleaseAndEmpty)
{
    zdm::SampleBlock a = blockOf(2, { 1, 0, 2, 0 });
    a.startIndex = 10;
    zdm::SampleBlock b = blockOf(1, { 9 });
    b.startIndex = 20;
    a.swap(b);
    EXPECT_EQ(a.startIndex, 20u);
    EXPECT_EQ(a.elementSize(), 1u);
    EXPECT_EQ(b.count, 2u);
    EXPECT_EQ(b.readSample(1).toInt64(), 2);
    b.empty();
    EXPECT_EQ(b.startIndex, zdm::SampleBlock::kNoBlock);
    EXPECT_EQ(b.count, 0u);
    EXPECT_GT(b.rawBytes.capacity(), 0u); // memory kept
    a.release();
    EXPECT_EQ(a.startIndex, 20u); // left alone
    EXPECT_EQ(a.rawBytes.capacity(), 0u);
}

std::vector<std::uint8_t> bytesOf(const zdm::RawBytes& raw)
{
    return std::vector<std::uint8_t>(raw.data(), raw.data() + raw.size());
}

TEST(RawBytes, LentBytesAreReadInPlaceAndCopiedBeforeAWrite)
{
    const std::vector<std::uint8_t> lender = { 1, 2, 3, 4, 5, 6 };
    struct Case
    {
        const char* name;
        std::function<void(zdm::RawBytes&)> change;
        std::vector<std::uint8_t> expected;
        bool stillLent;
    };
    const Case cases[] = {
        { "nothing", [](zdm::RawBytes&) {}, { 1, 2, 3, 4, 5, 6 }, true },
        { "written through data()", [](zdm::RawBytes& r) { r.data()[1] = 20; }, { 1, 20, 3, 4, 5, 6 }, false },
        { "written through []", [](zdm::RawBytes& r) { r[5] = 60; }, { 1, 2, 3, 4, 5, 60 }, false },
        { "resized within their length", [](zdm::RawBytes& r) { r.resize(4); }, { 1, 2, 3, 4 }, true },
        { "resized to their length", [](zdm::RawBytes& r) { r.resize(6); }, { 1, 2, 3, 4, 5, 6 }, true },
        { "reserved", [](zdm::RawBytes& r) { r.reserve(100); }, { 1, 2, 3, 4, 5, 6 }, false },
        { "cleared", [](zdm::RawBytes& r) { r.clear(); }, {}, false },
        { "released", [](zdm::RawBytes& r) { r.release(); }, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zdm::RawBytes raw;
        raw.resize(2);
        raw[0] = 0xEE;
        raw.lend(lender.data(), lender.size());
        EXPECT_TRUE(raw.isLent());
        EXPECT_EQ(std::as_const(raw).data(), lender.data());
        EXPECT_EQ(raw.size(), 6u);
        EXPECT_EQ(raw.capacity(), 6u);
        EXPECT_EQ(std::as_const(raw)[2], 3);
        c.change(raw);
        EXPECT_EQ(raw.isLent(), c.stillLent);
        EXPECT_EQ(bytesOf(raw), c.expected);
        if (!c.stillLent && !c.expected.empty()) {
            EXPECT_NE(std::as_const(raw).data(), lender.data());
        }
        // the lender's bytes are never written
        EXPECT_EQ(lender, (std::vector<std::uint8_t> { 1, 2, 3, 4, 5, 6 }));
    }
}

TEST(RawBytes, GrowingPastLentBytesDropsThemAndCopiesOwnTheirBytes)
{
    const std::vector<std::uint8_t> lender = { 7, 8, 9 };
    zdm::RawBytes raw;
    raw.lend(lender.data(), lender.size());
    raw.resize(5);
    EXPECT_FALSE(raw.isLent());
    EXPECT_EQ(raw.size(), 5u);
    EXPECT_NE(std::as_const(raw).data(), lender.data());

    zdm::RawBytes lent;
    lent.lend(lender.data(), lender.size());
    const zdm::RawBytes copied(lent);
    zdm::RawBytes assigned;
    assigned.resize(10);
    assigned = lent;
    for (const zdm::RawBytes* copy : { &copied, static_cast<const zdm::RawBytes*>(&assigned) }) {
        EXPECT_FALSE(copy->isLent());
        EXPECT_EQ(bytesOf(*copy), lender);
        EXPECT_NE(copy->data(), lender.data());
        EXPECT_EQ(copy->capacity(), 3u); // exactly the bytes, as a plain array's copy
    }
    zdm::RawBytes own;
    own.resize(1);
    own[0] = 42;
    own.swap(lent);
    EXPECT_TRUE(own.isLent());
    EXPECT_EQ(std::as_const(own).data(), lender.data());
    EXPECT_FALSE(lent.isLent());
    EXPECT_EQ(bytesOf(lent), (std::vector<std::uint8_t> { 42 }));
    zdm::RawBytes moved(std::move(own));
    EXPECT_TRUE(moved.isLent());
    EXPECT_EQ(bytesOf(moved), lender);
}

TEST(SampleBlock, ReadersDecodingAndCopiesSeeLentBytes)
{
    const std::vector<std::uint8_t> lender = { 1, 0, 0xFE, 0xFF, 3, 1 };
    zdm::SampleBlock block = blockOf(130, { 9, 9 }); // signed 16-bit
    block.rawBytes.lend(lender.data(), lender.size());
    block.count = 3;
    EXPECT_EQ(block.readSample(0).toInt64(), 1);
    EXPECT_EQ(block.readSample(1).toInt64(), -2);
    EXPECT_EQ(block.readSample(2).toInt64(), 259);
    block.decodeRawBytes();
    EXPECT_EQ(block.values[1].toInt64(), -2);
    block.acceptsLentBytes = true;
    const zdm::SampleBlock copy = block;
    EXPECT_FALSE(copy.rawBytes.isLent());
    EXPECT_TRUE(copy.acceptsLentBytes);
    EXPECT_EQ(copy.readSample(2).toInt64(), 259);
    zdm::SampleBlock other;
    other.swap(block);
    EXPECT_TRUE(other.acceptsLentBytes);
    EXPECT_FALSE(block.acceptsLentBytes);
    EXPECT_TRUE(other.rawBytes.isLent());
    other.empty();
    EXPECT_FALSE(other.rawBytes.isLent());
    EXPECT_TRUE(other.acceptsLentBytes); // the user's choice stays
    other.rawBytes.lend(lender.data(), lender.size());
    other.release();
    EXPECT_FALSE(other.rawBytes.isLent());
    EXPECT_EQ(other.rawBytes.size(), 0u);
}

} // namespace
