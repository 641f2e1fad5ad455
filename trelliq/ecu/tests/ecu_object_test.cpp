// ECU-located items: raw types and limits, steps, overlaps, element addresses, reads and writes
// through a calibration with byte orders and bit masks, and the stored form by format.
#include <sstream>

#include <gtest/gtest.h>

#include "ecu_fixtures.h"
#include "memory_calibration.h"
#include "trelliq/ecu/qin.h"
#include "vork/base/exception.h"
#include "vork/stream/archive.h"

namespace {

using namespace vorkcom;
using namespace ecutest;
using vork::String;

// The raw type is the element size plus an offset: 128 for signed integers, 64 for floating
// values, 32 for addresses. A signed three-byte item gives 128 + 3 = 131 and a float 64 + 4 = 68.
// Address wins over floating, since the four-byte case with both flags gives 36, and floating wins
// over sign, since the signed float gives 68.
TEST(EcuObject, RawTypes)
{
    struct Case
    {
        const char* name;
        std::uint32_t size;
        bool isSigned, floating, address;
        // A flag that does not fit the size is ignored: floating with three bytes gives plain 3,
        // an address of one byte gives plain 1. Five bytes match no type at all and give 0, which
        // the other tests meet again as an item of size 0.
        std::uint32_t type;
    } cases[] = {
        { "byte", 1, false, false, false, 1 },
        { "signed byte", 1, true, false, false, 129 },
        { "three bytes", 3, false, false, false, 3 },
        { "signed three bytes", 3, true, false, false, 131 },
        { "eight bytes", 8, true, false, false, 136 },
        { "float", 4, true, true, false, 68 },
        { "double", 8, false, true, false, 72 },
        { "floating three bytes fall through", 3, false, true, false, 3 },
        { "address of two bytes", 2, false, false, true, 34 },
        { "address of four bytes", 4, false, true, true, 36 },
        { "address of one byte falls through", 1, false, false, true, 1 },
        { "five bytes", 5, false, false, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = located<Option>("x", 0, c.size, c.isSigned);
        item->setFloating(c.floating);
        item->setAddressValue(c.address);
        // rawType is asked without a prior prepareCodec, so it has to work from the size and the
        // flags alone.
        EXPECT_EQ(item->rawType(nullptr), c.type);
    }
}

// Without a mask the limits are those of the raw type, except that floating types use -1e10 and
// 1e10. With a mask they shrink to values the masked bits can hold: unsigned 0xF0 ends at 240, and
// signed 0xF0 runs from -128 (bits 0x80) to 112 (bits 0x70).
TEST(EcuObject, RawLimits)
{
    struct Case
    {
        const char* name;
        std::uint32_t size;
        bool isSigned, floating;
        std::uint64_t mask;
        // Both limits are kept in the form show() produces, so a limit with the right value but
        // the wrong raw type fails as well.
        std::string low, high;
    } cases[] = {
        { "unsigned byte", 1, false, false, 0, "1:0", "1:255" },
        { "signed word", 2, true, false, 0, "130:-32768", "130:32767" },
        { "float is not its extremes", 4, true, true, 0, show(Number::fromFloat(-1e10f)),
            show(Number::fromFloat(1e10f)) },
        { "double", 8, false, true, 0, show(d(-1e10)), show(d(1e10)) },
        { "unsigned high nibble", 1, false, false, 0xF0, "1:0", "1:240" },
        { "signed high nibble", 1, true, false, 0xF0, "129:-128", "129:112" },
        { "signed low nibble", 1, true, false, 0x0F, "129:0", "129:7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = located<Option>("x", 0, c.size, c.isSigned);
        item->setFloating(c.floating);
        item->setBitMask(c.mask);
        // Size, sign, floating flag and mask are all set before prepareCodec. Keep that order when
        // adding a setter here, because the limits are read right after it.
        item->prepareCodec(nullptr);
        Number low, high;
        item->rawLimits(&low, &high, {}, nullptr);
        EXPECT_EQ(show(low), c.low);
        EXPECT_EQ(show(high), c.high);
    }
}

// A step never wraps: at the end of the range the value stays where it is. With a mask of several
// bits, one step adds the lowest mask bit, so 0x10 under mask 0xF0 becomes 0x20 = 32. Under the
// same mask 0xF0 + 0x10 would leave the byte, so 240 stays.
TEST(EcuObject, RawSteps)
{
    struct Case
    {
        const char* name;
        bool isSigned, floating;
        std::uint64_t mask;
        Number value;
        // Zero steps return the value untouched, even its bits outside the mask: 0x13 under mask
        // 0xF0 stays 19. Floating values move by one percent of themselves per step, 100 to 101.
        int steps;
        // The type before the colon matters for the single-bit mask. There the result does not
        // keep the element's type 1: switching the bit on gives type 8 and switching it off gives
        // type 4.
        std::string expected;
    } cases[] = {
        { "unsigned at 0 down", false, false, 0, u8(0), -1, "1:0" },
        { "signed at -128 down stays", true, false, 0, Number::fromSigned(-128, Number::S8), -1, "129:-128" },
        { "signed at 127 up stays", true, false, 0, Number::fromSigned(127, Number::S8), 1, "129:127" },
        { "unsigned at 255 up stays", false, false, 0, u8(255), 1, "1:255" },
        { "unsigned by five", false, false, 0, u8(10), 5, "1:15" },
        { "float by one percent", true, true, 0, Number::fromFloat(100), 1, show(Number::fromFloat(101)) },
        { "no steps", false, false, 0xF0, u8(0x13), 0, "1:19" },
        { "single bit up", false, false, 0x04, u8(0), 1, "8:4" },
        { "single bit down", false, false, 0x04, u8(4), -1, "4:0" },
        { "mask steps by its lowest bit", false, false, 0xF0, u8(0x10), 1, "1:32" },
        { "mask down to zero", false, false, 0xF0, u8(0x10), -1, "1:0" },
        { "mask below the unit", false, false, 0xF0, u8(0x00), -1, "1:0" },
        { "mask top stays", false, false, 0xF0, u8(0xF0), 1, "1:240" },
        { "mask keeps its bits", false, false, 0x30, u8(0x10), 1, "1:32" },
        { "signed mask stops at its maximum", true, false, 0xF0, Number::fromSigned(0x70, Number::S8), 1,
            "129:112" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Floating cases need four bytes to get a floating raw type; the others use one byte, so
        // that the limits of 255, 127 and -128 are within one step.
        auto item = located<Option>("x", 0, c.floating ? 4 : 1, c.isSigned);
        item->setFloating(c.floating);
        item->setBitMask(c.mask);
        item->prepareCodec(nullptr);
        // The qualified name calls the EcuObject version directly and bypasses virtual dispatch,
        // so an override in Option cannot change the result.
        EXPECT_EQ(show(item->EcuObject::stepRaw(c.value, c.steps, {}, nullptr)), c.expected);
    }
}

// With an enumeration attached, steps go from entry to entry instead of by one unit. From 5 the
// next entry is -1, whose low byte is 0xFF, so the result is 255.
TEST(EcuObject, EnumerationStepsKeepTheWholeElement)
{
    // Odd values and one that fills the byte: a step lands on the entry itself, cut to the element.
    struct Case
    {
        const char* name;
        Number value;
        int steps;
        std::string expected;
    } cases[] = {
        { "up to an odd entry", u8(1), 1, "1:3" },
        { "down to an odd entry", u8(5), -1, "1:3" },
        { "up to the top of the byte", u8(5), 1, "1:255" },
        { "two up from the first", u8(1), 2, "1:5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qin qin;
        auto e = std::make_unique<Enumeration>(nullptr, "Modes");
        // Entry values are signed 32-bit numbers while the element is one unsigned byte, so both
        // the match with the current value and the result have to be made in terms of that byte.
        e->entries = { { "One", s32(1), Number() }, { "Three", s32(3), Number() }, { "Five", s32(5), Number() },
            { "All", s32(-1), Number() } };
        qin.addEnumeration(std::move(e));
        auto o = located<Option>("Mode", 0x10, 1);
        // The item refers to its enumeration by position. Index 0 is the one just added, and it
        // can be found once the item belongs to the same Qin.
        o->setEnumerationIndex(0);
        // addOption takes over the pointer, so from here on the item is reached through the
        // returned reference and lives as long as qin.
        Option& option = qin.addOption(std::move(o));
        option.prepareCodec(nullptr);
        EXPECT_EQ(show(option.EcuObject::stepRaw(c.value, c.steps, {}, nullptr)), c.expected);
    }
}

// Entries are walked in list order, not in order of value. In one byte the list reads 0xFE, 0x01,
// 0x00, 0xFF after cutting, and one step down from 1 still gives 0xFE while one step up gives
// 0x00.
TEST(EcuObject, EnumerationStepsCutEntriesWiderThanTheElement)
{
    // Entries outside an unsigned element's range keep only the element's own bytes.
    struct Case
    {
        const char* name;
        std::uint32_t bytes;
        Number value;
        int steps;
        std::uint64_t expected;
    } cases[] = {
        { "one byte, down to minus two", 1, u8(1), -1, 0xFE },
        { "one byte, up to the ninth bit", 1, u8(1), 1, 0x00 },
        { "one byte, up past it to the top", 1, u8(1), 2, 0xFF },
        { "two bytes, down to minus two", 2, u8(1), -1, 0xFFFE },
        { "two bytes, the ninth bit kept", 2, u8(1), 1, 0x100 },
        { "two bytes, up to the seventeenth bit", 2, u8(1), 2, 0x0000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qin qin;
        auto e = std::make_unique<Enumeration>(nullptr, "Wide");
        // The last entry is chosen so that cutting shows at either width: -1 becomes 0xFF in one
        // byte, and 0x10000 loses its only set bit in two bytes and becomes 0.
        const Number top = c.bytes == 1 ? s32(-1) : s32(0x10000);
        e->entries = { { "Minus two", s32(-2), Number() }, { "One", s32(1), Number() },
            { "Ninth bit", s32(0x100), Number() }, { "Top", top, Number() } };
        qin.addEnumeration(std::move(e));
        auto o = located<Option>("Mode", 0x10, c.bytes);
        o->setEnumerationIndex(0);
        Option& option = qin.addOption(std::move(o));
        option.prepareCodec(nullptr);
        const Number raw = option.EcuObject::stepRaw(c.value, c.steps, {}, nullptr);
        // The bits are compared and the type is left out; show() adds the type to the message when
        // the comparison fails.
        EXPECT_EQ(raw.payload(), c.expected) << show(raw);
    }
}

// Two questions are kept apart: addressOverlaps asks whether the byte ranges meet, overlaps
// whether the masks share a bit there too. Masks 0x0F and 0xF0 on one byte meet by address but not
// by bits, while 0x0F and 0x1F meet in both ways.
TEST(EcuObject, Overlaps)
{
    auto low = located<Option>("low", 0x100, 1);
    low->setBitMask(0x0F);
    auto high = located<Option>("high", 0x100, 1);
    high->setBitMask(0xF0);
    auto wide = located<Option>("wide", 0x100, 1);
    wide->setBitMask(0x1F);
    // This item covers 0x0FF and 0x100, so it reaches the byte items at 0x100 but not the one at
    // 0x102. It has no mask and therefore counts with all its bits.
    auto word = located<Option>("word", 0x0FF, 2);
    auto next = located<Option>("next", 0x102, 1);
    auto elsewhere = located<Option>("page 1", 0x100, 1);
    // The extension is part of the address: equal offsets with different extensions are different
    // places.
    elsewhere->dataRef().addressExtension = 1;
    // 0xFFFFFFFF marks an item that has no address, so it overlaps nothing.
    auto nowhere = located<Option>("nowhere", 0xFFFFFFFF, 1);
    // Five bytes give raw type 0, and the size used for the range is then 0. The item starts on
    // the same byte as the others but covers none.
    auto odd = located<Option>("odd width", 0x100, 5);
    struct Case
    {
        const char* name;
        EcuObject& a;
        EcuObject& b;
        bool address;
        bool bits;
    } cases[] = {
        { "nibbles of one byte", *low, *high, true, false },
        { "masks sharing a bit", *low, *wide, true, true },
        { "mask and a whole word", *high, *word, true, true },
        { "adjacent", *word, *next, false, false },
        { "other extension", *low, *elsewhere, false, false },
        { "no address", *nowhere, *nowhere, false, false },
        { "itself", *low, *low, false, false },
        { "without a raw type the size is 0", *odd, *low, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.addressOverlaps(c.b), c.address);
        // The address test has to be symmetric, so it is asked in both directions. An item
        // compared with itself gives false both times.
        EXPECT_EQ(c.b.addressOverlaps(c.a), c.address);
        EXPECT_EQ(c.a.overlaps(c.b), c.bits);
    }
}

// An axis stand-in: only its point count matters here.
class CountAxis : public Profile
{
public:
    explicit CountAxis(std::uint32_t count)
        : count_(count)
    {
    }
    std::uint32_t pointCount(ICalibration*) override { return count_; }

private:
    std::uint32_t count_;
};

// A two-axis item: 3 x 4 elements of two bytes with one byte between elements, at 0x1000.
class GridItem : public EcuObject
{
public:
    // Two data bytes and one byte of padding put neighbouring elements three bytes apart. The
    // tests below derive their addresses from that distance.
    GridItem()
    {
        dataRef() = { 0x1000, 2, 0 };
        setElementPadding(1);
    }
    std::unique_ptr<MetaObject> clone() const override { return nullptr; }
    int kind() override { return 10; }
    std::uint32_t dependencyCount(ICalibration*) override { return 0; }
    MetaObject* getDependency(int, ICalibration*) override { return nullptr; }
    std::uint32_t dimensionCount(ICalibration*) override { return 2; }
    // The axes are members of the item, so callers get a pointer they must not delete. An index
    // other than 0 or 1 gives null, which the item reads as an axis of one point.
    MetaObject* axisObject(int i) override { return i == 0 ? &x_ : i == 1 ? &y_ : nullptr; }
    // Replaces the size of an axis when it is not zero and the item uses axis strides. Zero falls
    // back to the point count.
    std::uint32_t stride = 0;

protected:
    std::uint32_t axisSize(int i, ICalibration* calibration) override
    {
        return usesAxisStride() && stride ? stride : EcuObject::axisSize(i, calibration);
    }

private:
    CountAxis x_ { 3 };
    CountAxis y_ { 4 };
};

// The view range is given in raw units. It is first cut to the raw limits, 0 to 65535 for this
// two-byte item, and then converted, so an upper bound of 70000 becomes 65535 and then 131070.
TEST(EcuObject, ViewLimitsAreTheRawLimitsNarrowedToTheViewRange)
{
    // Engineering values are twice the raw ones.
    struct Doubled : GridItem
    {
        // Because the conversion doubles the value, a limit that skipped it, or was cut after it,
        // would show a different number.
        Number toEngineering(const Number& raw, const ElementIndexes&, ICalibration*) override
        {
            return d(raw.toDouble() * 2);
        }
    };
    struct Case
    {
        const char* name;
        Number viewLow, viewHigh;
        double low, high;
    } cases[] = {
        { "inside", u8(10), u8(20), 20, 40 },
        { "below the raw minimum", s32(-5), u8(20), 0, 40 },
        { "above the raw maximum", u8(10), s32(70000), 20, 131070 },
        { "wider on both sides", s32(-5), s32(70000), 0, 131070 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doubled item;
        item.prepareCodec(nullptr);
        item.viewMinimum() = c.viewLow;
        item.viewMaximum() = c.viewHigh;
        Number low, high;
        item.viewLimits(&low, &high, nullptr);
        EXPECT_EQ(show(low), show(d(c.low)));
        EXPECT_EQ(show(high), show(d(c.high)));
    }
}

// With the second axis null the grid has 3 x 1 elements. Index 1 on that axis is then out of
// range, which elementNumber reports as -1.
TEST(EcuObject, AMissingAxisHasOnePoint)
{
    struct FirstAxisOnly : GridItem
    {
        MetaObject* axisObject(int i) override { return i == 0 ? GridItem::axisObject(0) : nullptr; }
    } item;
    EXPECT_EQ(item.pointCount(nullptr), 3u);
    EXPECT_EQ(item.elementNumber(ElementIndexes::of(2, 0), nullptr), 2);
    EXPECT_EQ(item.elementNumber(ElementIndexes::of(0, 1), nullptr), -1);
}

// An item with an axis of no points still holds one element with its padding.
TEST(EcuObject, AnItemWithoutPointsHoldsOneElementAndItsPadding)
{
    // Zero points on one axis make the product 0, yet the size is not 0. It is one element plus
    // its padding, 2 + 5 = 7 in the last case, whereas an item with points leaves the final
    // padding out.
    struct NoPoints : GridItem
    {
        CountAxis none { 0 };
        MetaObject* axisObject(int i) override { return i == 0 ? &none : GridItem::axisObject(i); }
    };
    const struct
    {
        std::uint16_t padding;
        std::uint32_t size;
    } cases[] = { { 0, 2 }, { 1, 3 }, { 5, 7 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.padding);
        NoPoints item;
        item.setElementPadding(c.padding);
        ASSERT_EQ(item.pointCount(nullptr), 0u);
        EXPECT_EQ(item.dataSize(nullptr), c.size);
    }
}

// The element number is first index * 4 + second index, and the address is the start plus three
// bytes per element. Indexes (1, 2) give element 6 and address 0x1000 + 18 = 0x1012.
TEST(EcuObject, ElementAddressesAndIndexes)
{
    GridItem grid;
    EXPECT_EQ(grid.pointCount(nullptr), 12u);
    EXPECT_EQ(grid.dataSize(nullptr), 35u); // 12 elements of 3 bytes less the last padding
    struct Case
    {
        const char* name;
        ElementIndexes indexes;
        // An index out of range makes the element number -1, and elementAddress does not stop at
        // that: it computes 0x1000 - 3 = 0x0FFD. Callers that need a valid address must check the
        // element number first.
        std::int64_t element;
        std::uint32_t address;
    } cases[] = {
        { "none", {}, 0, 0x1000 },
        { "last axis varies fastest", ElementIndexes::of(0, 1), 1, 0x1003 },
        { "first axis", ElementIndexes::of(1, 2), 6, 0x1012 },
        { "index at the axis size", ElementIndexes::of(0, 4), -1, 0x0FFD },
        { "negative index", ElementIndexes::of(-1, 0), -1, 0x0FFD },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid.elementNumber(c.indexes, nullptr), c.element);
        const EcuDataRef where = grid.elementAddress(c.indexes, nullptr);
        EXPECT_EQ(where.address, c.address);
        // The size of a single element leaves out the padding, although the distance between
        // elements includes it.
        EXPECT_EQ(where.byteCount, 2u);
    }
    ElementIndexes out;
    grid.indicesOfAddress(0x1000 + 3 * 3, out, nullptr);
    EXPECT_EQ(out.count, 2u);
    EXPECT_EQ(out.at[0], 0);
    EXPECT_EQ(out.at[1], 3);
    // An address inside an element finds that element: offset 22 is element 7 with one byte left
    // over, which is (1, 3).
    grid.indicesOfAddress(0x1000 + 7 * 3 + 1, out, nullptr);
    EXPECT_EQ(out.at[0], 1);
    EXPECT_EQ(out.at[1], 3);
    // An address before the start belongs to no element, and the count is set to 0 to say so,
    // although the earlier calls had left 2 there.
    grid.indicesOfAddress(0x0FFF, out, nullptr);
    EXPECT_EQ(out.count, 0u);
    // indicesOfElement fills only an index set whose count matches the number of axes. One index
    // for two axes does not, so the 9 must survive.
    ElementIndexes wrongCount = ElementIndexes::of(9);
    grid.indicesOfElement(5, wrongCount, nullptr);
    EXPECT_EQ(wrongCount.at[0], 9);

    grid.setUsesAxisStride(true);
    // With a stride of 5, (1, 2) becomes 1 * 5 + 2 = 7. The range check uses the stride as well,
    // so (0, 4), refused before, is now element 4.
    grid.stride = 5;
    EXPECT_EQ(grid.elementNumber(ElementIndexes::of(1, 2), nullptr), 7);
    EXPECT_EQ(grid.elementNumber(ElementIndexes::of(0, 4), nullptr), 4);

    // The stride is still in use here, yet the size stays 35: it follows the 12 points and not the
    // stride.
    EcuDataRef whole = grid.locationAndSize();
    EXPECT_EQ(whole.address, 0x1000u);
    EXPECT_EQ(whole.byteCount, 35u);
}

// Items added here find their calibration through the Qin, which is why the tests can pass null
// for the calibration argument and still reach the memory.
class CalibrationFixture : public ::testing::Test
{
protected:
    CalibrationFixture() { qin.setCalibration(&calibration); }

    // Parameters go to the channels and other types to the options. if constexpr drops the branch
    // not taken, so T need not fit both functions. The Qin owns the item, and the reference is
    // good as long as the fixture.
    template <class T> T& add(std::unique_ptr<T> item)
    {
        if constexpr (std::is_same_v<T, Parameter>)
            return qin.addChannel(std::move(item));
        else
            return qin.addOption(std::move(item));
    }

    Qin qin;
    // Takes the address of qin, which is declared first. Members are built in declaration order
    // and destroyed in reverse, so qin exists for the whole life of the calibration.
    MemoryCalibration calibration { &qin };
};

using EcuObjectIo = CalibrationFixture;

// The stored bytes 1, 2, 3, 4 tell the two mixed orders apart. Mode 3 puts the low word first with
// its high byte first and reads 0x03040102 = 50594050; mode 4 puts the high word first with its
// low byte first and reads 0x02010403 = 33620995.
TEST_F(EcuObjectIo, ReadsAndWritesInEachByteOrder)
{
    struct Case
    {
        const char* name;
        std::uint8_t mode;
        std::uint32_t size;
        bool isSigned;
        std::vector<std::uint8_t> stored;
        std::string value;
    } cases[] = {
        { "little-endian word", 1, 2, false, { 0x12, 0x34 }, "2:13330" },
        { "big-endian word", 2, 2, false, { 0x12, 0x34 }, "2:4660" },
        { "swapped bytes", 3, 4, false, { 1, 2, 3, 4 }, "4:50594050" },
        { "reversed words", 4, 4, false, { 1, 2, 3, 4 }, "4:33620995" },
        { "signed big-endian three bytes", 2, 3, true, { 0xFF, 0xFF, 0xFE }, "131:-2" },
        { "signed byte", 1, 1, true, { 0x80 }, "129:-128" },
    };
    std::uint32_t address = 0x100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Option& item = add(located<Option>(c.name, address, c.size, c.isSigned));
        item.setEndianMode(c.mode);
        item.prepareCodec(nullptr);
        calibration.set(address, c.stored);
        // Starts at a value that success does not give, so the 0 checked below must have been
        // written by readRaw.
        std::uint8_t status = 99;
        const Number raw = item.readRaw({}, &status, nullptr);
        EXPECT_EQ(show(raw), c.value);
        EXPECT_EQ(status, 0);
        // Writing the value back gives the same bytes.
        calibration.set(address, std::vector<std::uint8_t>(c.size, 0));
        EXPECT_TRUE(item.writeRaw(raw, {}, 0, nullptr));
        EXPECT_EQ(calibration.get(address, c.size), c.stored);
        // Items lie 16 bytes apart and are at most four bytes long, so no case sees the bytes of
        // another.
        address += 0x10;
    }
}

// One memory is shared by all the steps here, so their order matters: later steps at 0x330 start
// from what earlier ones left, and the write filter applies from the point where it is set.
TEST_F(EcuObjectIo, MasksShiftsAndFilters)
{
    Option& nibble = add(located<Option>("nibble", 0x300, 1));
    nibble.setBitMask(0xF0);
    nibble.prepareCodec(nullptr);
    calibration.set(0x300, { 0x0F });
    // Writing through a mask keeps the other bits of the byte: 0x0F in memory and 0xA0 written
    // give 0xAF. The value stays in its masked position and is not moved down, so it reads back as
    // 160. The 3 is handed on to the calibration with the write.
    EXPECT_TRUE(nibble.writeRaw(u8(0xA0), {}, 3, nullptr));
    EXPECT_EQ(calibration.get(0x300, 1), std::vector<std::uint8_t> { 0xAF });
    EXPECT_EQ(show(nibble.readRaw({}, nullptr, nullptr)), "1:160");
    EXPECT_EQ(calibration.flag(0x300), 3);

    // A big-endian word whose mask is kept in the item's own byte layout.
    Option& bits = add(located<Option>("bits", 0x310, 2));
    bits.setEndianMode(2);
    bits.setBitMask(0x0FF0);
    bits.prepareCodec(nullptr);
    EXPECT_EQ(bits.writeMask(), EcuRaw(0xF00F, 2));
    calibration.set(0x310, { 0xAB, 0xCD });
    // From the stored 0xABCD the bits outside 0x0FF0 are kept, 0xA00D. Adding 0x0120 gives 0xA12D,
    // stored high byte first.
    EXPECT_TRUE(bits.writeRaw(Number::fromUnsigned(0x0120, Number::U16), {}, 0, nullptr));
    EXPECT_EQ(calibration.get(0x310, 2), (std::vector<std::uint8_t> { 0xA1, 0x2D }));

    // A negative shift takes the value from bit 4 up.
    Option& shifted = add(located<Option>("shifted", 0x320, 2));
    shifted.setBitShift(-4);
    shifted.prepareCodec(nullptr);
    // Read low byte first this is 0x035A, and four bits to the right leave 0x35 = 53.
    calibration.set(0x320, { 0x5A, 0x03 });
    EXPECT_EQ(show(shifted.readRaw({}, nullptr, nullptr)), "2:53");
    // A shift of a whole word either way leaves nothing.
    for (std::int16_t shift : { -64, 64 }) {
        SCOPED_TRACE(shift);
        Option& gone = add(located<Option>("gone", 0x320, 2));
        // In C++ shifting a 64-bit integer by 64 or more is undefined, so a result of 0 for these
        // two values cannot be left to the shift operator alone.
        gone.setBitShift(shift);
        gone.prepareCodec(nullptr);
        EXPECT_EQ(show(gone.readRaw({}, nullptr, nullptr)), "2:0");
    }

    // Values are clamped to the raw type before they are written.
    Option& plain = add(located<Option>("plain", 0x330, 1));
    plain.prepareCodec(nullptr);
    // Clamping gives 255; merely cutting 300 to one byte would have stored 44.
    EXPECT_TRUE(plain.writeRaw(Number::fromUnsigned(300, Number::U32), {}, 0, nullptr));
    EXPECT_EQ(calibration.get(0x330, 1), std::vector<std::uint8_t> { 255 });

    // The write filter may change the value or refuse.
    calibration.setWriteFilter([](const Number& value, MetaObject&, const ElementIndexes&) {
        ICalibration::FilterResult result;
        // What the filter returns is what gets written, so the incoming value has to be copied
        // into the result even when nothing changes.
        result.value = value;
        if (value.payload() == 7)
            result.value = u8(8);
        // A refusal takes both flags. For 9 the write returns false and the calibration sees no
        // write at all; for 10, with one flag, the value is stored as usual.
        if (value.payload() == 9)
            result.refused = result.refusalConfirmed = true;
        if (value.payload() == 10)
            result.refused = true; // one flag alone does not refuse
        return result;
    });
    EXPECT_TRUE(plain.writeRaw(u8(7), {}, 0, nullptr));
    EXPECT_EQ(calibration.get(0x330, 1), std::vector<std::uint8_t> { 8 });
    const int writes = calibration.writeCount;
    EXPECT_FALSE(plain.writeRaw(u8(9), {}, 0, nullptr));
    EXPECT_EQ(calibration.writeCount, writes);
    EXPECT_TRUE(plain.writeRaw(u8(10), {}, 0, nullptr));
    EXPECT_EQ(calibration.get(0x330, 1), std::vector<std::uint8_t> { 10 });

    // The reference bytes are separate from the working memory. The item still holds 10 at this
    // address, and readOriginalRaw must return 42.
    calibration.setReference(0x330, { 42 });
    EXPECT_EQ(show(plain.readOriginalRaw({}, nullptr)), "1:42");
}

// Outside a Qin and with a null calibration there is nothing to read from. Reading then gives a
// number of type 0 and status 7, and writing returns false; neither throws.
TEST(EcuObjectIoWithout, NoCalibration)
{
    auto item = located<Option>("x", 0x10, 1);
    std::uint8_t status = 0;
    EXPECT_EQ(item->readRaw({}, &status, nullptr).type(), 0u);
    EXPECT_EQ(status, 7);
    EXPECT_FALSE(item->writeRaw(u8(1), {}, 0, nullptr));
    EXPECT_EQ(item->readOriginalRaw({}, nullptr).type(), 0u);
    // The qualified names reach the base class codec. Its encodeRaw throws, while its decodeRaw
    // still turns two raw bytes into an unsigned number of type 2.
    EXPECT_THROW(item->MetaObject::encodeRaw(Number::fromBits(0x0F, 1)), std::domain_error);
    EXPECT_EQ(item->MetaObject::decodeRaw(EcuRaw(0x1234, 2)).type(), 2u);
}

// The order in effect is looked up in three places: the item's own mode, then the region that
// holds its address, then the default of the Qin. A region without an order passes the question
// on, so the item at 0x4010 gets the default 2.
TEST(EcuObjectByteOrder, ItemRegionQin)
{
    // Three different orders, so that each answer names where it came from.
    Qin qin;
    qin.defaultByteOrder = 2;
    auto region = std::make_unique<Region>(nullptr, "r");
    region->size = 0x100;
    region->startAddress = 0x1000;
    region->checksumAddress = 0x10FE;
    region->checksumWidth = 2;
    region->byteOrder = 1;
    qin.addRegion(std::move(region));
    auto plain = std::make_unique<Region>(nullptr, "plain"); // no order of its own
    plain->size = 0x100;
    plain->startAddress = 0x4000;
    plain->checksumAddress = 0x4100;
    qin.addRegion(std::move(plain));
    Option& inRegion = qin.addOption(located<Option>("in", 0x1010, 2));
    Option& outside = qin.addOption(located<Option>("out", 0x2000, 2));
    Option& own = qin.addOption(located<Option>("own", 0x1010, 2));
    Option& inPlain = qin.addOption(located<Option>("in plain", 0x4010, 2));
    // This item lies in the region with order 1 and must still answer 3, since its own mode comes
    // first.
    own.setEndianMode(3);
    EXPECT_EQ(inRegion.byteOrderInEffect(), 1u);
    EXPECT_EQ(outside.byteOrderInEffect(), 2u);
    EXPECT_EQ(own.byteOrderInEffect(), 3u);
    EXPECT_EQ(inPlain.byteOrderInEffect(), 2u);
    EXPECT_TRUE(inRegion.isInRegion(nullptr));
    EXPECT_FALSE(outside.isInRegion(nullptr));
    // An item without an address lies in no region, and the question may be asked of an item that
    // is in no Qin.
    EXPECT_FALSE(located<Option>("none", 0xFFFFFFFF, 1)->isInRegion(nullptr));
    // Each block is an address, a byte count and an address extension. The item at 0x2000 starts
    // the first block; 0x1010 lies in neither.
    qin.addressBlocks = { { 0x2000, 4, 0 }, { 0x3000, 4, 1 } };
    EXPECT_TRUE(outside.isInAddressBlock(nullptr));
    EXPECT_FALSE(inRegion.isInAddressBlock(nullptr));
}

// Writes an item in the given format and returns the bytes. The handler is connected before
// serialize, so texts raised during writing end up in warnings.
std::string saved(EcuObject& item, int format, std::vector<std::string>* warnings = nullptr)
{
    std::ostringstream stream;
    vork::Archive out(&stream, 0);
    out.setFormatNumber(format);
    if (warnings)
        out.errorSignal().connect(
            nullptr, [warnings](const String& text) { warnings->push_back(vork::toUtf8(text)); });
    item.serialize(out);
    return stream.str();
}

// The format must be the one the bytes were written with. The check for the end of the stream
// catches a load that reads fewer bytes than were stored, even if the fields it did read look
// right.
void load(EcuObject& item, const std::string& bytes, int format)
{
    std::istringstream stream(bytes);
    vork::Archive in(&stream, vork::ArchiveLoad);
    in.setFormatNumber(format);
    item.serialize(in);
    EXPECT_EQ(stream.peek(), EOF);
}

// Nearly all fields get a value that differs from its neighbours, so two fields swapped in the
// stored form would show. The valid maximum is left unset on purpose and must come back as type 0.
TEST(EcuObjectArchive, CurrentFormatRoundTrip)
{
    EcuRegister item(nullptr, "Register");
    item.dataRef() = { 0x12345, 4, 3 };
    item.setSigned(true);
    item.setReadOnly(true);
    item.setExtraFlag(true);
    item.setHidden(true);
    item.setFloating(true);
    item.setDiscrete(true);
    item.setUsesAxisStride(true);
    item.setElementPadding(2);
    item.setBitShift(-3);
    item.setEndianMode(2);
    item.profileIndexes() = { 1, 4 };
    item.oldNames() = { "Old" };
    item.byteList() = { 9, 8 };
    item.validMinimum() = d(-1.5);
    item.viewMaximum() = s32(77);
    item.attributes()[L"k"] = "v";
    item.categoryIndexes() = { 2 };
    EcuRegister read;
    load(read, saved(item, 34), 34);
    EXPECT_EQ(read.QinItem::storedName(), String("Register"));
    EXPECT_EQ(read.dataRef(), (EcuDataRef { 0x12345, 4, 3 }));
    EXPECT_TRUE(read.isSigned() && read.isReadOnly() && read.extraFlag() && read.isHidden());
    EXPECT_TRUE(read.isFloating() && read.isDiscrete() && read.usesAxisStride());
    EXPECT_EQ(read.elementPadding(), 2);
    EXPECT_EQ(read.bitShift(), -3);
    EXPECT_EQ(read.endianMode(), 2);
    EXPECT_EQ(read.profileIndexes(), (std::vector<std::int32_t> { 1, 4 }));
    EXPECT_EQ(read.oldName(0), String("Old"));
    EXPECT_EQ(read.byteList(), (std::vector<std::uint8_t> { 9, 8 }));
    EXPECT_EQ(show(read.validMinimum()), show(d(-1.5)));
    EXPECT_EQ(read.validMaximum().type(), 0u);
    // 132 is the signed offset 128 plus four bytes: the bound keeps its integer type next to the
    // double in validMinimum.
    EXPECT_EQ(show(read.viewMaximum()), "132:77");
    EXPECT_EQ(read.attribute(L"k"), String("v"));
    EXPECT_EQ(read.categoryIndexes(), (std::vector<std::int32_t> { 2 }));
    EXPECT_EQ(read.rawType(nullptr), 68u);
}

// Version 3.29 stores bounds as signed 32-bit integers: 2.7 is cut to 2, a 16-bit -5 comes back as
// 32 bits wide, and 3e9 exceeds 2147483647 and is dropped, leaving no bound.
TEST(EcuObjectArchive, OlderFormats)
{
    EcuRegister item(nullptr, "R");
    item.dataRef() = { 0x200, 2, 5 };
    item.viewMinimum() = d(2.7);
    item.viewMaximum() = d(3e9);
    item.validMinimum() = Number::fromSigned(-5, Number::S16);
    item.setDiscrete(true);
    item.setFloating(true);
    item.attributes()[L"a"] = "b";
    std::vector<std::string> warnings;
    const std::string bytes = saved(item, formatOfVersion3(29), &warnings);
    // The list is compared whole, order included. The lost address extension and discrete flag
    // give a warning each; the lost floating flag and the changed bounds give none.
    EXPECT_EQ(warnings,
        (std::vector<std::string> { "Address extension can't be stored in Qin versions prior to 3.32",
            "DISCRETE specifier not supported in Qin verions < 3.32." }));
    EcuRegister read;
    load(read, bytes, formatOfVersion3(29));
    EXPECT_EQ(show(read.viewMinimum()), "132:2");
    EXPECT_EQ(read.viewMaximum().type(), 0u);
    EXPECT_EQ(show(read.validMinimum()), "132:-5");
    EXPECT_EQ(read.validMaximum().type(), 0u);
    EXPECT_EQ(read.dataRef(), (EcuDataRef { 0x200, 2, 0 }));
    EXPECT_FALSE(read.isDiscrete());
    EXPECT_FALSE(read.isFloating()); // floating comes with 3.30
    EXPECT_EQ(read.attribute(L"a"), String("b")); // stored by the item itself before 3.32
}

// One item is written in six versions to pin where each field starts: hidden with 3.27, floating
// and unrounded bounds with 3.30, discrete and the address extension with 3.32. The attributes
// survive in all six.
TEST(EcuObjectArchive, WhatEachVersionKeeps)
{
    EcuRegister item(nullptr, "R");
    item.dataRef() = { 0x200, 2, 5 };
    item.viewMinimum() = d(2.7);
    item.setFloating(true);
    item.setHidden(true);
    item.setDiscrete(true);
    item.attributes()[L"key"] = "unique value";
    const struct
    {
        int minor;
        bool binaryBounds, floating, hidden, current;
    } cases[] = {
        { 26, false, false, false, false },
        { 27, false, false, true, false },
        { 29, false, false, true, false },
        { 30, true, true, true, false },
        { 31, true, true, true, false },
        { 32, true, true, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minor);
        const std::string bytes = saved(item, formatOfVersion3(c.minor));
        EcuRegister read;
        load(read, bytes, formatOfVersion3(c.minor));
        EXPECT_EQ(show(read.viewMinimum()), c.binaryBounds ? show(d(2.7)) : "132:2");
        EXPECT_EQ(read.isFloating(), c.floating);
        EXPECT_EQ(read.isHidden(), c.hidden);
        EXPECT_EQ(read.isDiscrete(), c.current);
        EXPECT_EQ(read.dataRef().addressExtension, c.current ? 5u : 0u);
        EXPECT_EQ(read.attribute(L"key"), String("unique value"));
        std::size_t copies = 0;
        // The text is searched in one-byte and two-byte characters, since its form may depend on
        // the version. The explicit length 12 keeps the zero bytes, at which the string would
        // otherwise end.
        for (const std::string& form : { std::string("unique value"), std::string("u\0n\0i\0q\0u\0e\0", 12) })
            for (auto at = bytes.find(form); at != std::string::npos; at = bytes.find(form, at + 1))
                ++copies;
        // The place where attributes are stored changes at 3.32. A count of 2 would mean that both
        // places wrote them, which reading back alone might not reveal.
        EXPECT_EQ(copies, 1u) << "the attributes are stored once";
    }
}

// Before 3.16 the low two address bytes are stored as separate 16-bit words, 0x12 and 0x34,
// followed by a flag for two bytes and two words of 1. That makes ten bytes, where the newer form
// needs eight.
TEST(EcuObjectArchive, OldComCodeForm)
{
    EcuRegister item;
    item.dataRef() = { 0x1234, 2, 0 };
    std::ostringstream out;
    {
        vork::Archive a(&out, 0);
        a.setFormatNumber(formatOfVersion3(15));
        item.serializeComCode(a);
    }
    EXPECT_EQ(out.str(), std::string("\x12\0\x34\0\x01\0\x01\0\x01\0", 10));
    // From 3.16 on: the address and the byte count as they are.
    std::ostringstream newer;
    {
        vork::Archive a(&newer, 0);
        a.setFormatNumber(formatOfVersion3(16));
        item.serializeComCode(a);
    }
    EXPECT_EQ(newer.str(), std::string("\x34\x12\0\0\x02\0\0\0", 8));

    EcuRegister read;
    // The old form holds just 16 address bits. Loading replaces the low half and keeps the high
    // half already in the item, so 0xAB000000 with the words 0x56 and 0x78 becomes 0xAB005678. The
    // flag 0 sets the byte count to 1.
    read.dataRef() = { 0xAB000000, 4, 0 };
    std::istringstream in(std::string("\x56\0\x78\0\0\0\x01\0\x01\0", 10));
    vork::Archive a(&in, vork::ArchiveLoad);
    a.setFormatNumber(formatOfVersion3(15));
    read.serializeComCode(a);
    EXPECT_EQ(read.dataRef().address, 0xAB005678u);
    EXPECT_EQ(read.dataRef().byteCount, 1u);

    // The flag can tell one byte from two and nothing more, so four bytes must be refused.
    item.dataRef().byteCount = 4;
    std::ostringstream refused;
    vork::Archive b(&refused, 0);
    b.setFormatNumber(formatOfVersion3(15));
    try {
        item.serializeComCode(b);
        FAIL();
    } catch (const vork::ArchiveException& e) {
        EXPECT_EQ(e.message(),
            String("Cannot write old style com code for data references that are larger than 2 bytes"));
    }
    // The size is checked before the first word is written, so a refused item leaves no partial
    // data in the stream.
    EXPECT_TRUE(refused.str().empty());
}

// Only the low byte of each address word counts: 0x7F12 and 0x8034 give 0x1234. The flag is tested
// for non-zero as a whole word, so 0x0100 means two bytes although its low byte is 0.
TEST(EcuObjectArchive, OldComCodeFormReadBack)
{
    // words: address high, address low, two-byte flag, two ones; each as a little-endian 16-bit word
    struct Case {
        const char* name;
        std::uint16_t words[3];
        std::uint32_t address;
        std::uint32_t byteCount;
    };
    const Case cases[] = {
        { "one byte", { 0x12, 0x34, 0 }, 0xCDEF1234u, 1 },
        { "two bytes", { 0x12, 0x34, 1 }, 0xCDEF1234u, 2 },
        { "any non-zero flag is two bytes", { 0x00, 0xFF, 2 }, 0xCDEF00FFu, 2 },
        { "all flag bits", { 0xFF, 0x00, 0xFFFF }, 0xCDEFFF00u, 2 },
        { "high byte of each address word ignored", { 0x7F12, 0x8034, 0x0100 }, 0xCDEF1234u, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (std::uint16_t w : { c.words[0], c.words[1], c.words[2], std::uint16_t(1), std::uint16_t(1) }) {
            bytes.push_back(static_cast<char>(w & 0xFF));
            bytes.push_back(static_cast<char>(w >> 8));
        }
        EcuRegister read;
        // The low half 0x5555 must disappear and the high half 0xCDEF must stay. The byte count of
        // 4 cannot come from the old form, so it shows whether the load set it.
        read.dataRef() = { 0xCDEF5555u, 4, 0 };
        std::istringstream in(bytes);
        vork::Archive a(&in, vork::ArchiveLoad);
        a.setFormatNumber(formatOfVersion3(15));
        read.serializeComCode(a);
        EXPECT_EQ(read.dataRef().address, c.address);
        EXPECT_EQ(read.dataRef().byteCount, c.byteCount);
        EXPECT_EQ(read.dataRef().addressExtension, 0u);
    }
    // Both sizes the old form can hold come back as they were written.
    for (std::uint32_t size : { 1u, 2u }) {
        SCOPED_TRACE(size);
        EcuRegister item;
        item.dataRef() = { 0x9ABC, size, 0 };
        std::ostringstream out;
        {
            vork::Archive a(&out, 0);
            a.setFormatNumber(formatOfVersion3(15));
            item.serializeComCode(a);
        }
        EcuRegister read;
        // The high half comes from the item being loaded, not from the one written: 0x9ABC read
        // over 0x00770000 gives 0x00779ABC.
        read.dataRef() = { 0x00770000u, 4, 0 };
        std::istringstream in(out.str());
        vork::Archive a(&in, vork::ArchiveLoad);
        a.setFormatNumber(formatOfVersion3(15));
        read.serializeComCode(a);
        EXPECT_EQ(read.dataRef().address, 0x00779ABCu);
        EXPECT_EQ(read.dataRef().byteCount, size);
    }
}

// Data that ends early has to raise ArchiveException instead of leaving a half-filled item
// unnoticed. The cuts cover an empty stream, one that stops near the start, one that stops in the
// middle and one short by a single byte, so even the last byte is required.
TEST(EcuObjectArchive, ShortDataEndsTheLoad)
{
    EcuRegister item(nullptr, "R");
    const std::string bytes = saved(item, 34);
    for (std::size_t cut : { std::size_t(0), std::size_t(3), bytes.size() / 2, bytes.size() - 1 }) {
        SCOPED_TRACE(cut);
        EcuRegister read;
        std::istringstream stream(bytes.substr(0, cut));
        vork::Archive in(&stream, vork::ArchiveLoad);
        in.setFormatNumber(34);
        EXPECT_THROW(read.serialize(in), vork::ArchiveException);
    }
}

} // namespace
