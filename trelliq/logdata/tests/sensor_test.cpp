// Logged-sensor descriptions: the bulk decoder by element size, sign, byte order, byte slice, mask
// and finish; the single-value conversions and their inverse; extraction steps of raw fields;
// defaults, copies, descriptions of ECU items; the stored form; descriptors decoding through their
// description.
#include "trelliq/logdata/log_sensor_info.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "calbrin/calbrin.h"
#include "trelliq/logdata/log_channel.h"
#include "trelliq/logdata/sample_block.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "setupvocab/vocabulary.h"

namespace {

using zdm::LogSensorInfo;
using zdm::SampleBlock;
using vork::Number;

/// A block of raw elements of the type code's width, read little-endian by its reader.
SampleBlock rawBlock(std::int32_t typeCode, const std::vector<std::uint64_t>& words)
{
    SampleBlock block;
    zdm::SampleFormat format;
    format.typeCode = typeCode;
    block.setFormat(format);
    // The element size comes from the type code, so the format has to be set before it is asked
    // for; the byte buffer is sized from the result.
    const std::uint32_t size = block.elementSize();
    block.count = words.size();
    block.values.resize(words.size());
    block.rawBytes.resize(words.size() * size);
    // Writes each element low byte first, so the reader gives back the same number: the three-byte
    // word 0x030201 is laid down as 01 02 03. Bits above the element size are dropped, so a test
    // word must fit its type.
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::uint32_t b = 0; b < size; ++b)
            block.rawBytes[i * size + b] = std::uint8_t(words[i] >> (8 * b));
    block.startIndex = 0;
    return block;
}

// A decoded sample as the tests compare it: type tag and raw payload instead of a converted
// double. A result that is numerically right but carries another type therefore fails too.
struct Expected
{
    std::uint32_t tag;
    std::uint64_t payload; ///< integers: the payload; doubles: the value's bits
};

// The cast sign-extends, so -2 is expected as 0xFFFFFFFFFFFFFFFE even for a 16-bit tag. A payload
// that holds just the low 16 bits would not match.
Expected integer(std::uint32_t tag, std::int64_t value)
{
    return { tag, std::uint64_t(value) };
}

// Tag 72 is the double type. Comparing bits makes the match exact, with no tolerance: 2.5 has to
// come out as 0x4004000000000000.
Expected real(double value)
{
    return { 72, std::bit_cast<std::uint64_t>(value) };
}

TEST(SensorDecoding, BlocksByElementSizeSignOrderSliceMaskAndFinish)
{
    // One sensor setting and one raw word with the sample it must give. The word is written as the
    // block's little-endian reader sees it, before the sensor's own byte order, slice, mask and
    // scaling apply.
    struct Case
    {
        const char* name;
        std::int32_t typeCode;
        std::uint64_t word;
        bool isSigned;
        std::uint32_t order; ///< extra flags: 0x600 little-endian
        // Reduction code. 1 to 9 take eight bits starting at bit code - 1, so 9 is the upper byte
        // of a 16-bit word and 3 is bits 2 to 9; 10 leaves the word whole.
        std::int8_t code;
        // Zero stands for no mask, not for a mask that clears every bit.
        std::uint64_t mask;
        double multiplier;
        double offset;
        Expected expected;
    };
    // Some rows traced: the float 0x3F800000 is 1.0, and 1.0 * 2 + 1 = 3. The 16-bit word 0x0180
    // swaps to 0x8001, which is -32767 signed. 0x03FC shifted down by 2 is 0xFF. 0xFFFE under mask
    // 0x0FFF is 0x0FFE = 4094 and stays positive, because the block decoder takes the sign from
    // the element width and not from the mask. Three-byte elements come out with the four-byte
    // tags 4 and 132, the 40-bit container with tag 8.
    const Case cases[] = {
        { "float scaled", 68, 0x3F800000, false, 0, 10, 0, 2.0, 1.0, real(3.0) },
        { "float identity keeps its tag", 68, 0x3F800000, false, 0, 10, 0, 1.0, 0.0, { 68, 0x3F800000 } },
        { "little-endian float", 68, 0x0000C03F, false, 0x600, 10, 0, 1.0, 0.0, { 68, 0x3FC00000 } },
        { "masked float", 68, 0x3F8000FF, false, 0, 10, 0xFFFFFF00, 1.0, 0.0, { 68, 0x3F800000 } },
        // Doubles have no reader: each sample decodes from its eight raw bytes.
        { "double identity keeps its tag", 72, 0x4004000000000000, false, 0, 10, 0, 1.0, 0.0, real(2.5) },
        { "double scaled", 72, 0x4004000000000000, false, 0, 10, 0, 2.0, 1.0, real(6.0) },
        { "little-endian double", 72, 0x0000000000000440, false, 0x600, 10, 0, 1.0, 0.0, real(2.5) },
        { "masked double", 72, 0x40040000000000FF, false, 0, 10, 0xFFFFFFFFFFFFFF00, 1.0, 0.0, real(2.5) },
        { "identity keeps the integer", 130, 0xFFFE, true, 0, 10, 0, 1.0, 0.0, integer(130, -2) },
        { "little-endian 16-bit", 130, 0x0180, true, 0x600, 10, 0, 1.0, 0.0, integer(130, -32767) },
        { "byte order given big-endian", 130, 0x0180, true, 0x200, 10, 0, 1.0, 0.0, integer(130, 0x0180) },
        { "little-endian 24-bit", 3, 0x030201, false, 0x600, 10, 0, 1.0, 0.0, integer(4, 0x010203) },
        { "40-bit container keeps its order", 0x8005, 0x0504030201, false, 0x600, 10, 0, 1.0, 0.0,
            integer(8, 0x0504030201) },
        { "slice 9 unsigned", 2, 0xAB12, false, 0, 9, 0, 1.0, 0.0, integer(2, 0xAB) },
        { "slice 9 signed", 130, 0xFF12, true, 0, 9, 0, 1.0, 0.0, integer(130, -1) },
        { "slice 3 takes bits 2 to 9", 2, 0x03FC, false, 0, 3, 0, 1.0, 0.0, integer(2, 0xFF) },
        { "mask on signed", 130, 0xFFFE, true, 0, 0, 0x0FFF, 1.0, 0.0, integer(130, 4094) },
        { "24-bit signed", 131, 0x800000, true, 0, 10, 0, 1.0, 0.0, integer(132, -8388608) },
        { "24-bit unsigned", 3, 0x800000, false, 0, 10, 0, 1.0, 0.0, integer(4, 8388608) },
        { "the sign comes from the description", 2, 0x8000, true, 0, 10, 0, 1.0, 0.0, integer(130, -32768) },
        { "byte", 1, 0xF0, true, 0x600, 10, 0, 1.0, 0.0, integer(129, -16) },
        { "64-bit little-endian", 8, 0x0102030405060708, false, 0x600, 10, 0, 1.0, 0.0,
            integer(8, 0x0807060504030201) },
        { "scaled integer", 4, 100, false, 0, 10, 0, 0.5, 10.0, real(60.0) },
        // Raw containers decode through their format; without a mask the description only scales.
        { "raw container", 0x8004, 0xFFFFFFFE, true, 0, 10, 0, 1.0, 0.0, integer(8, 0xFFFFFFFE) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogSensorInfo sensor;
        // The assignment replaces the default flags, so a case runs with just the sign bit and its
        // order bits. 0x200 alone says that a byte order is given and is big-endian; the swap
        // needs 0x400 as well.
        sensor.flags = (c.isSigned ? 1u : 0u) | c.order;
        sensor.reductionCode = c.code;
        sensor.bitMask = c.mask;
        sensor.multiplier = c.multiplier;
        sensor.offset = c.offset;
        // The word is stored twice so that the second sample shows the decoder stepping by the
        // right element size. With a wrong step the first sample could still be correct.
        SampleBlock block = rawBlock(c.typeCode, { c.word, c.word });
        sensor.decodeBlock(block);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(block.values[i].type(), c.expected.tag);
            EXPECT_EQ(block.values[i].payload(), c.expected.payload)
                << std::hex << block.values[i].payload() << " " << c.expected.payload;
        }
    }
}

// Cases where the decoder must not read raw bytes, must do nothing, or hands the work to another
// step. The first three blocks share one sensor with multiplier 2 and offset 5, so an unwanted
// conversion would show in the value.
TEST(SensorDecoding, EdgesOfTheBlockDecoder)
{
    LogSensorInfo sensor;
    sensor.multiplier = 2.0;
    sensor.offset = 5.0;

    // Doubles without raw bytes: the values the channel filled in are scaled, not replaced.
    SampleBlock noReader;
    zdm::SampleFormat doubles;
    doubles.typeCode = 72;
    noReader.setFormat(doubles);
    // The count and the values are set but rawBytes stays empty, which leaves the decoder nothing
    // to decode from. The prefilled 1, 2 and 3 must become 7, 9 and 11.
    noReader.count = 3;
    noReader.values.resize(3);
    for (std::size_t i = 0; i < 3; ++i)
        noReader.values[i] = Number::fromDouble(double(i + 1));
    sensor.decodeBlock(noReader);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(noReader.values[i].toDouble(), 2.0 * double(i + 1) + 5.0);

    // Type 0 and an empty block leave the values alone.
    SampleBlock untyped;
    // No format is set here, so the type code is 0. If the sensor scaled anyway, 42 would become 2
    // * 42 + 5 = 89.
    untyped.count = 1;
    untyped.values.resize(1);
    untyped.values[0] = Number::fromDouble(42.0);
    sensor.decodeBlock(untyped);
    EXPECT_EQ(untyped.values[0].toDouble(), 42.0);
    SampleBlock empty = rawBlock(4, { 7 });
    // The buffers still hold one element; only the count says the block is empty. A decoder that
    // went by the vector sizes would decode the 7 and store 19.
    empty.count = 0;
    empty.values[0] = Number::fromDouble(42.0);
    sensor.decodeBlock(empty);
    EXPECT_EQ(empty.values[0].toDouble(), 42.0);

    // A raw container: the block's own decoding, then the block conversion.
    LogSensorInfo masked;
    masked.bitMask = 0xFF00;
    masked.multiplier = 0.5;
    // Two equal blocks take two routes: a goes through decodeBlock in one call, b through
    // decodeRawBytes and then convertBlock. The results must be identical, so a change to the mask
    // or scaling on one route has to be made on the other.
    SampleBlock a = rawBlock(0x8004, { 0x12345678, 0x0000FF00 });
    SampleBlock b = rawBlock(0x8004, { 0x12345678, 0x0000FF00 });
    masked.decodeBlock(a);
    b.decodeRawBytes();
    masked.convertBlock(b);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(a.values[i], b.values[i]);
    // 0x12345678 under mask 0xFF00 is 0x5600 = 22016, and half of that is 11008. This pins the
    // actual number, which the comparison of the two routes alone would not.
    EXPECT_EQ(a.values[0].toDouble(), double(0x5600) * 0.5);

    // A function table instead of scaling.
    LogSensorInfo table;
    table.flags |= LogSensorInfo::FlagFunctionTable;
    // The table interpolates linearly between its points: input 50 is a quarter of the way from 0
    // to 200, so the output is a quarter of the way from 0 to 100, which is 25.
    table.functionTable.points = { { Number::fromUnsigned(0, Number::U8), Number::fromDouble(0.0) },
        { Number::fromUnsigned(200, Number::U8), Number::fromDouble(100.0) } };
    table.multiplier = 9.0; // not used with a table
    SampleBlock t = rawBlock(1, { 50 });
    table.decodeBlock(t);
    EXPECT_DOUBLE_EQ(t.values[0].toDouble(), 25.0);
}

// Feeds already decoded values straight to convertBlock, so the type of the incoming value matters
// as well as the sensor's flags. Multiplier and offset keep their defaults, which leaves the mask
// and sign steps alone to shape the result.
TEST(SensorConversion, MaskedBlockValuesTakeTheSignOfTheSensorOrOfTheirOwnType)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        bool signedSensor;
        std::uint64_t mask;
        Number value;
        double expected;
    };
    // Traces: 0x0800 under mask 0x0FF0 keeps bit 11, the mask's highest, and extends to -2048,
    // while 0x07F0 leaves it clear and stays 2032. -3.9 is cut to -3, whose masked bits are
    // 0x0FF0, or -16. Doubles of two to the 63 and above act as the largest signed 64-bit number,
    // whose masked bits are all ones, hence -16 again; a wrap to the smallest number would give 0.
    // On the unsigned sensor, -28688 is 0x8FF0 in 16 bits and reads back with bit 15 as its sign.
    const Case cases[] = {
        // A signed sensor: the mask's highest bit is the sign, whatever the value's type.
        { "unsigned value, sign bit set", true, 0x0FF0, Number::fromUnsigned(0x0800, Number::U32), -2048 },
        { "unsigned value, sign bit clear", true, 0x0FF0, Number::fromUnsigned(0x07F0, Number::U32), 2032 },
        { "double cut to its whole part", true, 0x0FF0, Number::fromDouble(2048.7), -2048 },
        { "negative double", true, 0x0FF0, Number::fromDouble(-3.9), -16 },
        { "double of exactly two to the 63", true, 0x0FF0, Number::fromDouble(9223372036854775808.0), -16 },
        { "huge double", true, 0x0FF0, Number::fromDouble(1e300), -16 },
        { "not a number", true, 0x0FF0, Number::fromDouble(nan), 0 },
        // An unsigned sensor: a signed value keeps the sign of the block's element width.
        { "signed value", false, 0xFFF0, Number::fromSigned(-28688, Number::S16), -28688 },
        { "unsigned value", false, 0xFFF0, Number::fromUnsigned(0x8FF0, Number::U16), 0x8FF0 },
        // A double is cut to a signed 64-bit whole number first.
        { "double", false, 0xFFF0, Number::fromDouble(2048.7), 2048 },
        { "negative double", false, 0xFFF0, Number::fromDouble(-3.9), -16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogSensorInfo sensor;
        sensor.flags = c.signedSensor ? LogSensorInfo::FlagSigned : 0;
        sensor.bitMask = c.mask;
        SampleBlock block;
        zdm::SampleFormat format;
        // The width counts for the unsigned sensor: -3 under mask 0xFFF0 leaves 0xFFF0, which is
        // -16 only when bit 15 is taken as the sign.
        format.typeCode = 130; // two-byte elements
        block.setFormat(format);
        block.count = 1;
        block.values.resize(1);
        block.values[0] = c.value;
        sensor.convertBlock(block);
        EXPECT_EQ(block.values[0].toDouble(), c.expected);
        // Default scaling leaves the number's type alone, so the S64 tag set by the masking step
        // is still visible here. Any real scaling would turn the result into a double again.
        if (c.value.isFloating()) {
            EXPECT_EQ(block.values[0].type(), std::uint32_t(Number::S64)) << "a whole number, no longer floating";
        }
    }
}

// Checks the helper steps one at a time. The sensor s is reused, so flags and reduction code carry
// over from one group to the next until they are assigned again.
TEST(SensorConversion, SingleValues)
{
    LogSensorInfo s;
    s.flags = LogSensorInfo::FlagSigned;
    // Bit 23 is the sign of a three-byte number, so 0x800000 extends to -8388608. Without the sign
    // flag the same width just drops the bits above 24.
    EXPECT_EQ(std::int64_t(s.fitWidth(0x00800000, 3)), -8388608);
    s.flags = 0;
    EXPECT_EQ(s.fitWidth(0xFFFF00800000, 3), 0x800000u);
    // A width beyond the eight bytes of a word yields 0 instead of a shift by more bits than the
    // word has.
    EXPECT_EQ(s.fitWidth(0x1234, 9), 0u);

    s.flags = LogSensorInfo::FlagByteOrderGiven | LogSensorInfo::FlagLittleEndian;
    EXPECT_EQ(s.swapBytes(0x00123456, 3), 0x00563412u);
    EXPECT_EQ(s.swapBytes(0x1234, 2), 0x3412u);
    // Five bytes is not a width that gets swapped, so the word comes back unchanged, matching the
    // 40-bit container in the block test.
    EXPECT_EQ(s.swapBytes(0x0504030201, 5), 0x0504030201u);
    s.flags = LogSensorInfo::FlagLittleEndian;
    EXPECT_EQ(s.swapBytes(0x00123456, 3), 0x00123456u) << "without the byte order given";

    s.flags = 0;
    s.reductionCode = 3;
    EXPECT_EQ(s.sliceWord(0x03FC), 0xFFu);
    s.flags = LogSensorInfo::FlagSigned;
    // The slice is the same 0xFF as before, but with the sign flag bit 7 of the cut byte is its
    // sign, giving -1.
    EXPECT_EQ(std::int64_t(s.sliceWord(0x03FC)), -1);
    s.reductionCode = 0;
    // Code 0 cuts the word to 16 bits: 0x18000 becomes 0x8000, and with the sign flag still set
    // that is -32768.
    EXPECT_EQ(std::int64_t(s.sliceWord(0x18000)), -32768);

    // The mask's highest bit gives the sign in rawToWord (unlike the block decoder).
    LogSensorInfo m;
    m.flags = LogSensorInfo::FlagSigned;
    m.bitMask = 0x0FF0;
    // Bit 11 is the highest bit of mask 0x0FF0, so 0x0800 extends to -2048. maskAndFit below goes
    // by the byte width instead: 0x0FF0 has bit 15 clear and stays positive although the sensor is
    // signed.
    EXPECT_EQ(std::int64_t(m.rawToWord(0x0800, 2)), -2048);
    EXPECT_EQ(m.maskAndFit(0xFFFF, 2), 0x0FF0u);

    // Scaling and its inverse.
    LogSensorInfo scaled;
    scaled.multiplier = 0.5;
    scaled.offset = 10.0;
    SampleBlock block;
    block.count = 1;
    block.values.resize(1);
    block.values[0] = Number::fromUnsigned(100, Number::U32);
    scaled.convertBlock(block);
    EXPECT_EQ(block.values[0].type(), 72u);
    EXPECT_EQ(block.values[0].toDouble(), 60.0);
    // The inverse first takes off the offset and then divides: (60 - 10) / 0.5 = 100. The sensor
    // has neither mask nor reduction code, so the result stays a double.
    const Number back = scaled.valueToRaw(Number::fromDouble(60.0), 4);
    EXPECT_EQ(back.type(), 72u);
    EXPECT_EQ(back.toDouble(), 100.0);
    scaled.multiplier = 0.0;
    scaled.offset = 1.0;
    // Dividing by a zero multiplier is avoided by treating it as 1, so 5 - 1 = 4 remains.
    EXPECT_EQ(scaled.valueToRaw(Number::fromDouble(5.0), 4).toDouble(), 4.0) << "multiplier 0 acts as 1";

    // A byte slice goes back into its place of the word.
    LogSensorInfo slice;
    slice.reductionCode = 3;
    const Number word = slice.valueToRaw(Number::fromUnsigned(0xFF, Number::U8), 2);
    // The shift up by 2 undoes the shift down that code 3 makes when reading: 0xFF goes back to
    // 0x03FC, the word sliceWord took apart above.
    EXPECT_EQ(word.payload(), 0xFFu << 2);

    // Multiplier 1 with offset 0 returns the number untouched, including its integer tag. A NaN
    // multiplier must not pass for that identity, so the next call has to come out as a double.
    EXPECT_EQ(zdm::scaleNumber(1.0, 0.0, Number::fromSigned(-3, Number::S16)), Number::fromSigned(-3, Number::S16));
    EXPECT_EQ(zdm::scaleNumber(std::nan(""), 0.0, Number::fromSigned(2, Number::S16)).type(), 72u);
    EXPECT_EQ(zdm::scaleNumber(2.0, 0.0, Number::fromBits(8, ~0ull)).toDouble(), 2.0 * 18446744073709551615.0)
        << "an unsigned payload without sign";
}

// A value written back as raw takes the integer type of its width and sign: a signed byte, a
// signed word with a reduction code as 64 bits and with code 0 as 16 bits, an unsigned byte, any
// other unsigned word as 64 bits; a sensor without mask or reduction keeps the value's own type.
TEST(SensorConversion, ARawValueTakesTheTypeOfItsWidthAndSign)
{
    // Sensor settings with the type expected from valueToRaw. The mask and the reduction code
    // matter by their presence as well as their value: with no mask and code 10, the sign flag and
    // the width have no effect on the type.
    const struct
    {
        const char* name;
        bool isSigned;
        std::int8_t reductionCode;
        std::uint64_t bitMask;
        std::uint32_t width;
        std::uint32_t type;
    } cases[] = {
        { "signed byte", true, 0, 0, 1, Number::S8 },
        { "signed word", true, 0, 0, 2, Number::S16 },
        { "signed long", true, 0, 0, 4, Number::S16 },
        { "signed slice", true, 1, 0, 2, Number::S64 },
        { "signed byte slice", true, 1, 0, 1, Number::S8 },
        { "signed masked", true, 10, 0xFF, 2, Number::S64 },
        { "signed masked slice code 0", true, 0, 0xFF, 2, Number::S16 },
        { "unsigned byte", false, 0, 0, 1, Number::U8 },
        { "unsigned word", false, 0, 0, 2, Number::U64 },
        { "unsigned masked", false, 10, 0xFF, 2, Number::U64 },
        { "neither mask nor reduction", true, 10, 0, 2, Number::Double },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogSensorInfo info;
        info.flags = c.isSigned ? LogSensorInfo::FlagSigned : 0;
        info.reductionCode = c.reductionCode;
        info.bitMask = c.bitMask;
        // 3 fits in a single byte, lies inside mask 0xFF and is not shifted by code 1, so each row
        // must give back the same number. Only the type may differ between rows.
        const Number raw = info.valueToRaw(Number::fromDouble(3.0), c.width);
        EXPECT_EQ(raw.type(), c.type);
        EXPECT_EQ(raw.toDouble(), 3.0);
    }
}

// A field of 8 bits at bit 0 of an eight-byte big-endian value. Bit 0 counts from the most
// significant end here, so the field is the first byte in memory.
TEST(SensorDecoding, ExtractionStepOfABigEndianField)
{
    zdm::RawValueFormat format;
    format.size = 8;
    format.byteOrder = 2;
    format.startBit = 0;
    format.bitLength = 8;
    const zdm::SampleExtractStep step = zdm::SampleExtractStep::fromRawFormat(format, 0);
    // Each selection byte names the source byte that goes to its place. With 00 on top, the lowest
    // source byte moves to the top and the order is reversed.
    EXPECT_EQ(step.byteSelection, 0x0001020304050607ull);
    EXPECT_EQ(step.andMask, 0xFF00000000000000ull);
    EXPECT_EQ(step.rightShift, 56);
    EXPECT_EQ(step.leftShift, 0);
    // The word is reversed to 0x0102030405060708, the mask keeps the top 0x01, and the shift by 56
    // brings it down to 1. The mask applies to the reordered word, so the steps cannot change
    // places.
    EXPECT_EQ(step.apply(0x0807060504030201ull), 0x01u) << "the first byte of the raw value";
}

TEST(SensorInfo, DefaultsCopiesAndBinaryScale)
{
    LogSensorInfo d;
    EXPECT_EQ(d.reductionCode, 10);
    EXPECT_EQ(d.multiplier, 1.0);
    EXPECT_EQ(d.offset, 0.0);
    // Tests that assign flags drop this default bit, while those that use |= keep it.
    EXPECT_EQ(d.flags, 0x800u);
    EXPECT_EQ(d.formatter, nullptr);
    EXPECT_EQ(d.bookmark, -1);

    // The scale is two to the power code - 1 for codes 1 to 9, so 2 gives 2 and 9 gives 256. Codes
    // outside that range, negative ones included, give 1.
    const struct
    {
        std::int8_t code;
        double scale;
    } scales[] = { { 0, 1 }, { 10, 1 }, { -4, 1 }, { 1, 1 }, { 2, 2 }, { 9, 256 } };
    for (const auto& s : scales)
        EXPECT_EQ(LogSensorInfo::binaryScale(s.code), s.scale) << int(s.code);

    vork::RCPtr<LogSensorInfo> original(new LogSensorInfo);
    original->name = "Oil";
    original->formatText = "0.0";
    original->formatter = new zdm::UserFormatter("0.0");
    original->bookmark = 12;
    // Setting all 32 bits makes visible which ones a copy keeps.
    original->flags = 0xFFFFFFFFu;
    const vork::RCPtr<LogSensorInfo> copy = original->copy();
    EXPECT_EQ(copy->formatter, original->formatter) << "shared";
    // The bookmark is not taken over; the copy starts from the default -1 although the original
    // holds 12.
    EXPECT_EQ(copy->bookmark, -1);
    EXPECT_EQ(copy->flags, 0x1FFFu) << "bits 0 to 12";
    copy->name = "Water";
    EXPECT_EQ(original->name, vork::String("Oil"));
    const vork::RCPtr<zdm::SensorRecord> clone = original->clone();
    // The clone comes back as the base record type, so it is attached to a channel descriptor and
    // read through sensorOf. The descriptor the lambda returns is a temporary that lives to the
    // end of the full expression, long enough for the name to be compared.
    EXPECT_EQ(zdm::sensorOf(*[&] {
        zdm::LogChannelInfoPtr info = zdm::LogChannelInfo::create();
        info->sensor = clone;
        return info;
    }())->name,
        vork::String("Oil"));
}

TEST(SensorInfo, DescriptionOfAnEcuItem)
{
    zdm::EcuSensorItem item;
    item.name = "Boost";
    item.numberType = 1;
    item.minimum = Number::fromUnsigned(0, Number::U8);
    item.maximum = Number::fromUnsigned(250, Number::U8);
    item.hasScaling = true;
    // Read as first over second plus third: a gain of 1 / 10 and an offset of 5.
    item.scaling = { Number::fromSigned(1, Number::S32), Number::fromSigned(10, Number::S32),
        Number::fromSigned(5, Number::S32) };
    item.bytePosition = 4;
    const LogSensorInfo scalar(zdm::EcuValueStorage { 0, 1 }, item);
    EXPECT_DOUBLE_EQ(scalar.multiplier, 0.1);
    EXPECT_EQ(scalar.offset, 5.0);
    EXPECT_EQ(scalar.reductionCode, 1);
    EXPECT_EQ(scalar.itemType, TID_SCALAR);
    EXPECT_EQ(scalar.maximum, 250.0);
    EXPECT_EQ(scalar.name, vork::String("Boost"));

    // Storage kind 2 whose byte lies where the item's does: code 9 and its binary scale.
    item.storageKind = 2;
    item.bytePosition = 4;
    const LogSensorInfo high(zdm::EcuValueStorage { 3, 1 }, item);
    EXPECT_EQ(high.reductionCode, 9);
    // Code 9 reads the upper byte, one step of which is worth 256 steps of the whole word, so the
    // gain 0.1 becomes 0.1 * 256 = 25.6.
    EXPECT_DOUBLE_EQ(high.multiplier, 25.6);

    // A bit position moves the mask and scales the gain.
    item.storageKind = 0;
    item.bitMask = 0xF0;
    item.bitPosition = 4;
    const LogSensorInfo shifted(zdm::EcuValueStorage { 0, 2 }, item);
    EXPECT_EQ(shifted.bitMask, 0x0Fu);
    EXPECT_EQ(shifted.reductionCode, 0);
    // Moving the mask down by 4 bits makes the raw number 16 times smaller, and the gain makes up
    // for it: 0.1 * 16 = 1.6.
    EXPECT_DOUBLE_EQ(shifted.multiplier, 1.6);
    // The other way, and shifts of a whole word or more, which leave no mask bits.
    const struct
    {
        std::int16_t position;
        // 0xF0 moved up by 4 is 0xF00. C++ leaves a 64-bit shift by 64 or more undefined, so those
        // positions need handling of their own in both directions and must yield 0.
        std::uint64_t mask;
    } positions[] = { { -4, 0xF00 }, { 63, 0 }, { 64, 0 }, { -64, 0 }, { 70, 0 }, { -70, 0 } };
    for (const auto& p : positions) {
        SCOPED_TRACE(p.position);
        item.bitPosition = p.position;
        EXPECT_EQ(LogSensorInfo(zdm::EcuValueStorage { 0, 2 }, item).bitMask, p.mask);
    }
    // The loop leaves the last position, -70, in the item, so it is set again before the gain is
    // checked. Moving up by 4 bits divides the gain by 16.
    item.bitPosition = -4;
    EXPECT_DOUBLE_EQ(LogSensorInfo(zdm::EcuValueStorage { 0, 2 }, item).multiplier, 0.1 / 16);

    // A function table: outputs through the extra gain and offset.
    vork::RCPtr<vorkcom::FunctionTable> table(new vorkcom::FunctionTable);
    table->points = { { Number::fromUnsigned(0, Number::U8), Number::fromDouble(1.0) } };
    item.functionTable = table;
    // Clears the position left from the check above, so that no bit shift takes part in the table
    // case.
    item.bitPosition = 0;
    item.extraGain = Number::fromDouble(2.0);
    item.extraOffset = Number::fromDouble(3.0);
    const LogSensorInfo withTable(zdm::EcuValueStorage { 0, 4 }, item);
    EXPECT_EQ(withTable.itemType, TID_FUNCTION);
    EXPECT_TRUE(withTable.flags & LogSensorInfo::FlagFunctionTable);
    EXPECT_FALSE(withTable.flags & LogSensorInfo::FlagScalar);
    ASSERT_EQ(withTable.functionTable.points.size(), 1u);
    // The output 1 passes through the extra gain and offset: 1 * 2 + 3 = 5.
    EXPECT_EQ(withTable.functionTable.points[0].output.toDouble(), 5.0);
    EXPECT_EQ(table->points[0].output.toDouble(), 1.0) << "the item's table is copied";
}

// Gives each test a session of its own, since the framework builds a new fixture object per test.
// Stored items therefore never carry over from one test to the next, and the reference taken in
// the constructor is given back in the destructor.
class SensorStore : public ::testing::Test
{
protected:
    SensorStore()
        : session(CBX_newSession())
    {
        CBX_addRefCount(session);
    }
    ~SensorStore() override { CBX_remRefCount(session); }

    // Appends a new item of the given type under the root and returns it. Calls with the same type
    // yield separate items, so a loop can start each pass without values from the pass before.
    StoreItem* item(std::uint32_t tid)
    {
        StoreItem* root = CBX_getRoot(session);
        CBX_appendItems(root, tid, 1);
        // Indices count from zero, so the item just appended sits at count - 1.
        return CBX_getItem(root, tid, CBX_getItemCount(root, tid) - 1);
    }

    StoreSession* session;
};

TEST_F(SensorStore, WithoutADataTypeTheGainGivesTheWidthClass)
{
    // gain 0: two bytes; any other gain: one byte
    const struct
    {
        std::uint8_t gain;
        std::int32_t widthClass;
    } cases[] = { { 0, 2 }, { 3, 1 }, { 10, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.gain));
        StoreItem* stored = item(TID_SCALAR);
        CBX_setUtf8(stored, VID_NAME, "Raw");
        CBX_setValue(stored, VID_GAIN, &c.gain, 1);
        LogSensorInfo loaded;
        ASSERT_TRUE(loaded.load(stored));
        EXPECT_EQ(loaded.widthClass, c.widthClass);
        // The stored gain byte is taken over as the reduction code unchanged; without a data type
        // nothing adjusts it.
        EXPECT_EQ(loaded.reductionCode, c.gain);
    }
}

TEST_F(SensorStore, AStoredDataTypeSetsTheWidthClassAndAReductionToMatch)
{
    // Stored gain and data type with the pair they must load as. Code 0 cuts a word to 16 bits,
    // which does not suit one-byte or four-byte data, so there it is replaced by 10, which cuts
    // nothing. A two-byte type forces code 0 whatever the gain. Data type 12 decodes to no type,
    // so the gain alone decides: 3 gives one byte and code 3.
    const struct
    {
        const char* name;
        std::uint8_t gain, dataType;
        std::int32_t widthClass, reductionCode;
    } cases[] = {
        { "a byte under gain 0 takes reduction 10", 0, 11, 1, 10 },
        { "a byte keeps another reduction", 3, 11, 1, 3 },
        { "a word has no reduction", 3, 7, 2, 0 },
        { "four bytes under gain 0", 0, 3, 4, 10 },
        { "an unknown code is ignored", 3, 12, 1, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreItem* stored = item(TID_SCALAR);
        CBX_setUtf8(stored, VID_NAME, "Raw");
        CBX_setValue(stored, VID_GAIN, &c.gain, 1);
        CBX_setValue(stored, VID_DATA_TYPE, &c.dataType, 1);
        LogSensorInfo loaded;
        ASSERT_TRUE(loaded.load(stored));
        EXPECT_EQ(loaded.widthClass, c.widthClass);
        EXPECT_EQ(loaded.reductionCode, c.reductionCode);
    }
}

TEST_F(SensorStore, MasksByWidthAndTheCountOfACountedString)
{
    // A bit-mask item reads the 16-bit mask; a wider stored mask replaces it.
    StoreItem* bits = item(TID_BITMASK);
    CBX_setUtf8(bits, VID_NAME, "Bits");
    const std::uint16_t mask16 = 0x0FF0;
    CBX_setValue(bits, VID_BITMASK, &mask16, 2);
    LogSensorInfo loaded;
    ASSERT_TRUE(loaded.load(bits));
    EXPECT_EQ(loaded.bitMask, 0x0FF0u);
    const std::uint32_t mask32 = 0x00F0000Fu;
    CBX_setValue(bits, VID_LONG_BITMASK, &mask32, 4);
    // The same object is loaded again while the item still holds the 16-bit mask, so this shows
    // both that the wider mask wins and that a second load replaces the earlier result.
    ASSERT_TRUE(loaded.load(bits));
    EXPECT_EQ(loaded.bitMask, 0x00F0000Fu);

    // Other sensors ignore the 16-bit mask.
    StoreItem* scalar = item(TID_SCALAR);
    CBX_setUtf8(scalar, VID_NAME, "Scalar");
    CBX_setValue(scalar, VID_BITMASK, &mask16, 2);
    LogSensorInfo plain;
    ASSERT_TRUE(plain.load(scalar));
    EXPECT_EQ(plain.bitMask, 0u);

    // A counted string reads its count; other sensors do not.
    const std::uint16_t count = 12;
    StoreItem* text = item(TID_COMSTR);
    CBX_setUtf8(text, VID_NAME, "Text");
    CBX_setValue(text, VID_COUNT, &count, 2);
    LogSensorInfo counted;
    ASSERT_TRUE(counted.load(text));
    EXPECT_EQ(counted.count, 12u);
    CBX_setValue(scalar, VID_COUNT, &count, 2);
    LogSensorInfo uncounted;
    ASSERT_TRUE(uncounted.load(scalar));
    // The check asks only that the stored 12 was not taken; it does not fix what the default count
    // is.
    EXPECT_NE(uncounted.count, 12u);
}

TEST_F(SensorStore, LoadAndSaveRoundTrip)
{
    StoreItem* stored = item(TID_SCALAR);
    CBX_setUtf8(stored, VID_NAME, "Oil Pressure");
    // The text is split at the colon into the quantity, pressure, and the unit's key, kPa.
    CBX_setUtf8(stored, VID_UNITS, "pressure:kPa");
    CBX_setUtf8(stored, VID_FORMAT, "0.00");
    const std::uint8_t gain = 0;
    CBX_setValue(stored, VID_GAIN, &gain, 1);
    const std::uint8_t one = 1;
    // The stored sign contradicts the unsigned data type set below, so the load has to choose
    // between them.
    CBX_setValue(stored, VID_SIGNED, &one, 1);
    CBX_setValue(stored, VID_LITTLE_ENDIAN, &one, 1);
    const double multiplier = 0.25;
    CBX_setValue(stored, VID_MULTIPLIER, &multiplier, 8);
    const double low = -12.5, high = 250.0;
    CBX_setValue(stored, VID_MIN, &low, 8);
    CBX_setValue(stored, VID_MAX, &high, 8);
    const std::uint64_t mask = 0xFFF0;
    CBX_setValue(stored, VID_BITMASK_64, &mask, 8);
    const std::uint8_t dataType = 7; // unsigned 16-bit, not swapped
    CBX_setValue(stored, VID_DATA_TYPE, &dataType, 1);

    LogSensorInfo loaded;
    ASSERT_TRUE(loaded.load(stored));
    EXPECT_EQ(loaded.name, vork::String("Oil Pressure"));
    EXPECT_EQ(loaded.unit.quantityId, vork::String("pressure"));
    EXPECT_EQ(loaded.unit.key, vork::String("kPa"));
    EXPECT_NE(loaded.formatter, nullptr);
    EXPECT_EQ(loaded.multiplier, 0.25);
    EXPECT_EQ(loaded.minimum, -12.5);
    EXPECT_EQ(loaded.maximum, 250.0);
    EXPECT_EQ(loaded.bitMask, 0xFFF0u);
    EXPECT_EQ(loaded.dataType, 2u);
    EXPECT_EQ(loaded.widthClass, 2);
    EXPECT_EQ(loaded.reductionCode, 0);
    EXPECT_FALSE(loaded.isSigned()) << "the data type decides the sign";
    EXPECT_TRUE(loaded.isLittleEndian());
    // KindFlags masks out everything but the kind bits, so equality proves that scalar is set and
    // that no other kind is set along with it.
    EXPECT_EQ(loaded.flags & LogSensorInfo::KindFlags, std::uint32_t(LogSensorInfo::FlagScalar));
    // Loading gives the sensor a bookmark; a newly made one has -1.
    EXPECT_GE(loaded.bookmark, 0);

    // Saving into a fresh item and loading that into a fresh object means that a field missing
    // from the save comes back as its default and fails the comparison. The bookmark is left out
    // of the comparison.
    StoreItem* copy = item(TID_SCALAR);
    EXPECT_TRUE(loaded.save(copy));
    LogSensorInfo again;
    ASSERT_TRUE(again.load(copy));
    EXPECT_EQ(again.name, loaded.name);
    EXPECT_EQ(again.unit, loaded.unit);
    EXPECT_EQ(again.multiplier, loaded.multiplier);
    EXPECT_EQ(again.minimum, loaded.minimum);
    EXPECT_EQ(again.maximum, loaded.maximum);
    EXPECT_EQ(again.bitMask, loaded.bitMask);
    EXPECT_EQ(again.dataType, loaded.dataType);
    EXPECT_EQ(again.flags, loaded.flags);
    EXPECT_EQ(again.formatText, loaded.formatText);

    // Without a byte order both flags are cleared; a group is no sensor.
    CBX_deleteValue(copy, VID_LITTLE_ENDIAN);
    // The object still has both byte order flags from the previous load, so the load must clear
    // them actively and not merely skip a missing value.
    ASSERT_TRUE(again.load(copy));
    EXPECT_FALSE(again.flags & (LogSensorInfo::FlagByteOrderGiven | LogSensorInfo::FlagLittleEndian));
    LogSensorInfo group;
    EXPECT_FALSE(group.load(item(TID_GROUP)));

    // A maths item holding a long text is refused.
    StoreItem* maths = item(TID_MATHS);
    CBX_setUtf8(maths, VID_MATH_FUNCTION, "'a' * 2");
    LogSensorInfo m;
    ASSERT_TRUE(m.load(maths));
    EXPECT_EQ(m.mathText, vork::String("'a' * 2"));
    CBX_setUtf8(maths, VID_LONG_VARSTR, "long");
    // The function text is still stored in the item, so the long text alone causes the refusal.
    EXPECT_FALSE(m.load(maths));
}

TEST(SensorDataTypes, CodesBothWays)
{
    for (std::uint8_t code = 0; code < 40; ++code) {
        // Starts as true so that the check for unknown codes proves decodeDataType writes false
        // itself and does not leave the caller's variable alone.
        bool swap = true;
        const std::uint32_t type = zdm::decodeDataType(code, swap);
        if (type == 0) {
            EXPECT_FALSE(swap);
            continue;
        }
        bool again = false;
        // Encoding need not return the code it started from, since the swap is not passed on; it
        // must return one that decodes to the same type.
        EXPECT_EQ(zdm::decodeDataType(zdm::encodeDataType(type), again), type) << int(code);
    }
    bool swap = false;
    EXPECT_EQ(zdm::decodeDataType(4, swap), 0x84u);
    EXPECT_TRUE(swap);
    EXPECT_EQ(zdm::decodeDataType(12, swap), 0u);
}

// Follows decodeSamples through a descriptor without a sensor, one with a sensor, and one derived
// from another descriptor.
TEST(SensorDecoding, DescriptorsDecodeThroughTheirDescription)
{
    zdm::LogChannelInfoPtr info = zdm::LogChannelInfo::create();
    SampleBlock plain = rawBlock(4, { 7 });
    zdm::decodeSamples(*info, plain);
    EXPECT_EQ(plain.values[0], Number::fromUnsigned(7, Number::U32)) << "the block's own reader";

    vork::RCPtr<LogSensorInfo> sensor(new LogSensorInfo);
    sensor->multiplier = 3.0;
    info->sensor = sensor;
    SampleBlock scaled = rawBlock(4, { 7 });
    zdm::decodeSamples(*info, scaled);
    EXPECT_EQ(scaled.values[0].toDouble(), 21.0);
    EXPECT_EQ(zdm::convertRaw(*info, Number::fromSigned(2, Number::S64)).toDouble(), 6.0);

    // Derived from a source descriptor without the availability flag: the source decodes first.
    zdm::LogChannelInfoPtr parent = zdm::LogChannelInfo::create();
    vork::RCPtr<LogSensorInfo> parentSensor(new LogSensorInfo);
    parentSensor->offset = 1.0;
    parent->sensor = parentSensor;
    // With this flag on, the parent would not be in the state the test is about: the child relies
    // on the parent's conversion only while the parent is marked as not available.
    parent->setFlag(zdm::LogChannelInfo::FlagAvailable, false);
    zdm::LogChannelInfoPtr child = zdm::LogChannelInfo::create();
    ASSERT_TRUE(parent->appendChild(child));
    vork::RCPtr<LogSensorInfo> childSensor(new LogSensorInfo);
    childSensor->multiplier = 10.0;
    child->sensor = childSensor;
    SampleBlock derived = rawBlock(4, { 7 });
    zdm::decodeSamples(*child, derived);
    // The parent's offset comes first, then the child's multiplier: (7 + 1) * 10 = 80. The child
    // alone would give 70, and the opposite order 71.
    EXPECT_EQ(derived.values[0].toDouble(), 80.0);
}

TEST_F(SensorStore, BitStringsLoadInAnyMaskWidthAndSaveBack)
{
    // Rows with a 16-bit, a 32-bit and a 64-bit mask (the widest one given wins); sorted by code.
    StoreItem* stored = item(TID_BIT_STRING);
    CBX_setUtf8(stored, VID_NAME, "Gear");
    // A row to store, with the number of bytes its mask is written in. The rows stand in the order
    // 3, 1, 2, so a load that kept the stored order would fail the check.
    struct Row
    {
        std::uint16_t code;
        std::uint32_t maskBytes;
        std::uint64_t mask;
        const char* text;
    } rows[] = {
        { 3, 2, 0x0004, "third" },
        { 1, 4, 0x00010000, "first" },
        { 2, 8, 0x100000000ull, "second" },
    };
    for (const Row& r : rows) {
        StoreItem* row = stf_test::child(stored, TID_GROUP);
        CBX_setValue(row, VID_PRIORITY, &r.code, 2);
        const std::uint32_t vid = r.maskBytes == 2 ? VID_BITMASK : r.maskBytes == 4 ? VID_LONG_BITMASK : VID_BITMASK_64;
        // Passes the address of a 64-bit mask but a size of 2, 4 or 8 bytes. This takes the low
        // part of the mask on a little-endian host, and each mask must fit its size: 0x00010000
        // already needs four bytes.
        CBX_setValue(row, vid, &r.mask, r.maskBytes);
        CBX_setUtf8(row, VID_VARSTR, r.text);
    }
    // A row with two masks of different widths. The narrow one has a bit of its own, so choosing
    // it or merging the two would give a value other than the expected top bit.
    StoreItem* both = stf_test::child(stored, TID_GROUP);
    const std::uint16_t code = 4, narrow = 0x0001;
    const std::uint64_t wide = 0x8000000000000000ull;
    CBX_setValue(both, VID_PRIORITY, &code, 2);
    CBX_setValue(both, VID_BITMASK, &narrow, 2);
    CBX_setValue(both, VID_BITMASK_64, &wide, 8);
    CBX_setUtf8(both, VID_VARSTR, "top");

    LogSensorInfo loaded;
    ASSERT_TRUE(loaded.load(stored));
    EXPECT_TRUE(loaded.flags & LogSensorInfo::FlagBitString);
    // Used for both the first load and the reloaded copy. The codes run from 1 to 4 without gaps,
    // so the sorted position i must hold code i + 1. A failed size check leaves only this lambda,
    // before any row is indexed.
    const auto check = [](const LogSensorInfo& s) {
        ASSERT_EQ(s.bitStrings.sorted.size(), 4u);
        const std::vector<std::pair<std::uint64_t, std::string>> expected { { 0x00010000, "first" },
            { 0x100000000ull, "second" }, { 0x0004, "third" }, { 0x8000000000000000ull, "top" } };
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(s.bitStrings.sorted[i].code, i + 1);
            EXPECT_EQ(s.bitStrings.sorted[i].value, expected[i].first);
            EXPECT_EQ(s.bitStrings.sorted[i].text, vork::String(expected[i].second.c_str()));
        }
    };
    check(loaded);

    // Saved into an item that holds other rows: only the table's rows remain.
    StoreItem* copy = item(TID_BIT_STRING);
    // An empty row that the save has to remove; if it stayed, the count below would be 5 instead
    // of 4.
    stf_test::child(copy, TID_GROUP);
    ASSERT_TRUE(loaded.save(copy));
    EXPECT_EQ(CBX_getItemCount(copy, TID_GROUP), 4u);
    LogSensorInfo again;
    ASSERT_TRUE(again.load(copy));
    check(again);
}


} // namespace
