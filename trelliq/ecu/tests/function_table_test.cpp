// Function tables and strings: lookups and inverse lookups worked out by hand, the stored form on
// store items (with a round trip through a saved store) and the archive form.
#include "trelliq/ecu/function_table.h"

#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "calbrin/calbrin.h"
#include "trelliq/setup/calbrin_session.h"
#include "setupvocab/vocabulary.h"
#include "vork/stream/archive.h"

namespace {

using vork::Number;
using vorkcom::FunctionString;
using vorkcom::FunctionTable;

// Checks FunctionTable and FunctionString in memory, on store items and in an archive. The lookup
// tests build their tables with table(), which fills the points and then computes the extremes,
// and compare results as strings made by show(). The store tests share a fixture that writes to a
// live session, saves it to memory and opens the bytes as a second session, so loaded values have
// passed through the stored form. The archive tests write and read with the same format number,
// since it decides which fields travel.
Number d(double v)
{
    return Number::fromDouble(v);
}

// Points stay in the order given, without sorting, so callers list them by rising input. With
// interpolate false the table answers with the nearest point.
FunctionTable table(std::initializer_list<std::pair<double, double>> points, bool interpolate = true)
{
    FunctionTable t;
    for (const auto& [x, y] : points)
        t.points.push_back({ d(x), d(y) });
    t.interpolate = interpolate;
    // Has to follow the last point, because the extremes are fields derived from the points and do
    // not follow a push_back.
    t.computeExtremes();
    return t;
}

// Floating values print without their type, so a float and a double of one value look alike here;
// integers carry the type number in front, as in "132:3".
std::string show(const Number& n)
{
    if (n.type() == Number::None)
        return "none";
    if (n.isFloating())
        return std::to_string(n.toDouble());
    // The cast shows the payload as signed, so an S16 of -3 reads "130:-3" and not as a huge
    // number.
    return std::to_string(n.type()) + ":" + std::to_string(static_cast<long long>(n.payload()));
}

// The two ends differ. Below the first point the first segment is extended, so -10 gives -100.
// Past the last point the table gives its default output if it has one, nothing if it has an
// output text, and otherwise the largest output: the falling table gives 100 at 20, although its
// last point holds 0.
TEST(FunctionTable, Lookup)
{
    const FunctionTable rising = table({ { 0, 0 }, { 10, 100 } });
    const FunctionTable nearest = table({ { 0, 0 }, { 10, 100 } }, false);
    const FunctionTable falling = table({ { 0, 100 }, { 10, 0 } });
    FunctionTable texts = table({ { 0, 0 }, { 10, 100 } });
    texts.outputText = "on";
    FunctionTable withDefault = table({ { 0, 0 }, { 10, 100 } });
    withDefault.defaultOutput = d(-1);
    const FunctionTable empty;
    struct Case
    {
        const char* name;
        // A reference, so the tables have to be named locals that live as long as the cases.
        const FunctionTable& t;
        double x;
        std::string expected;
    } cases[] = {
        { "midpoint", rising, 5, show(d(50)) },
        { "first point", rising, 0, show(d(0)) },
        { "last point", rising, 10, show(d(100)) },
        { "past the end gives the largest output", rising, 20, show(d(100)) },
        { "below the start extrapolates", rising, -10, show(d(-100)) },
        { "nearest at half takes the earlier point", nearest, 5, show(d(0)) },
        { "nearest past half", nearest, 5.1, show(d(100)) },
        { "falling past the end gives the largest output", falling, 20, show(d(100)) },
        { "falling inside", falling, 2.5, show(d(75)) },
        { "text table past the end", texts, 20, "none" },
        { "default output past the end", withDefault, 20, show(d(-1)) },
        { "no points", empty, 3, "none" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(c.t.lookup(d(c.x))), c.expected);
    }
    // Integer points interpolate in double.
    FunctionTable integers;
    integers.points = { { Number::fromUnsigned(0, Number::U8), Number::fromUnsigned(0, Number::U8) },
        { Number::fromUnsigned(4, Number::U8), Number::fromUnsigned(10, Number::U8) } };
    integers.computeExtremes();
    // 1 is a quarter of the way from 0 to 4, and a quarter of 10 is 2.5, which integer arithmetic
    // would cut to 2.
    EXPECT_EQ(show(integers.lookup(Number::fromUnsigned(1, Number::U8))), show(d(2.5)));
}

// Outputs beyond the limits are held at the end points in both directions, unlike in lookup: 150
// gives 10 and -50 gives 0.
TEST(FunctionTable, InverseLookup)
{
    const FunctionTable rising = table({ { 0, 0 }, { 10, 100 } });
    // The first segment is flat and has no slope to divide by. 10 lies halfway between 5 and 15 in
    // the second one, hence 1.5.
    const FunctionTable flatStart = table({ { 0, 5 }, { 1, 5 }, { 2, 15 } });
    EXPECT_EQ(show(rising.inverseLookup(d(50))), show(d(5)));
    EXPECT_EQ(show(rising.inverseLookup(d(150))), show(d(10)));
    EXPECT_EQ(show(rising.inverseLookup(d(-50))), show(d(0)));
    // Without interpolation the nearest output decides: 70 is 30 away from 100 but 70 away from 0.
    EXPECT_EQ(show(table({ { 0, 0 }, { 10, 100 } }, false).inverseLookup(d(70))), show(d(10)));
    EXPECT_EQ(show(flatStart.inverseLookup(d(10))), show(d(1.5)));
    // The end of a segment belongs to it, before a flat run and a falling segment that start there.
    EXPECT_EQ(show(table({ { 0, 0 }, { 1, 10 }, { 2, 10 }, { 3, 0 } }).inverseLookup(d(10))), show(d(1)));
    // An empty table gives an integer 0 here, whereas lookup on an empty table gives an empty
    // Number.
    EXPECT_EQ(show(FunctionTable().inverseLookup(d(3))), "132:0");
    // A single point answers with its own input even when the output asked for is not its own.
    EXPECT_EQ(show(table({ { 7, 1 } }).inverseLookup(d(3))), show(d(7)));
    EXPECT_EQ(show(rising.minimumOutput()), show(d(0)));
    EXPECT_EQ(show(rising.maximumOutput()), show(d(100)));
}

// The cases with all points on one side of zero would fail if the search started from 0: the
// smallest of 30, 10 and 20 is 10, and the largest of -1, -7 and -4 is -1.
TEST(FunctionTable, ExtremesAreTheSmallestAndLargestOfThePoints)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<double, double>> points;
        std::string minInput, maxInput, minOutput, maxOutput;
    } cases[] = {
        { "all above zero", { { 2, 30 }, { 4, 10 }, { 9, 20 } }, show(d(2)), show(d(9)), show(d(10)),
            show(d(30)) },
        { "all below zero", { { -9, -1 }, { -5, -7 }, { -3, -4 } }, show(d(-9)), show(d(-3)), show(d(-7)),
            show(d(-1)) },
        { "across zero", { { -2, 5 }, { 0, -6 }, { 3, 8 } }, show(d(-2)), show(d(3)), show(d(-6)),
            show(d(8)) },
        { "one point", { { 7, 70 } }, show(d(7)), show(d(7)), show(d(70)), show(d(70)) },
        { "inputs out of order", { { 5, 1 }, { 1, 2 }, { 8, 3 }, { 3, 4 } }, show(d(1)), show(d(8)), show(d(1)),
            show(d(4)) },
        { "the extremes in the middle", { { 1, 50 }, { 2, 90 }, { 3, 10 }, { 4, 50 } }, show(d(1)), show(d(4)),
            show(d(10)), show(d(90)) },
        { "no points", {}, "none", "none", "none", "none" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionTable t;
        // The preset 1000 lies above every point, so a maximum that kept the old value would show.
        // It also proves that a table without points has its extremes cleared.
        t.minInput = t.maxInput = t.minOutput = t.maxOutput = d(1000); // left from before
        for (const auto& [x, y] : c.points)
            t.points.push_back({ d(x), d(y) });
        t.computeExtremes();
        EXPECT_EQ(show(t.minInput), c.minInput);
        EXPECT_EQ(show(t.maxInput), c.maxInput);
        EXPECT_EQ(show(t.minOutput), c.minOutput);
        EXPECT_EQ(show(t.maxOutput), c.maxOutput);
    }
}

TEST(FunctionTable, ExtremesEqualInValueGiveOneLimit)
{
    // Extremes as an archive may hold them: the same value, of different types (and -0 beside 0).
    // Both limits are then the same number, the stored maximum.
    const struct
    {
        const char* name;
        Number low;
        Number high;
    } cases[] = {
        { "integer and double", Number::fromSigned(5, Number::S32), d(5) },
        { "double and integer", d(5), Number::fromUnsigned(5, Number::U8) },
        { "negative and positive zero", d(-0.0), d(0.0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionTable t;
        // Both points hold the upper number, so no output lies beyond the stored limits and moves
        // them.
        t.points = { { d(0), c.high }, { d(1), c.high } };
        // Set by hand, because computeExtremes would replace the pair with numbers taken from the
        // points.
        t.minOutput = c.low;
        t.maxOutput = c.high;
        const Number low = t.minimumOutput();
        const Number high = t.maximumOutput();
        EXPECT_EQ(low.type(), c.high.type());
        // The payload is compared as well as the type, because -0.0 and 0.0 are equal as doubles
        // and differ in their bits.
        EXPECT_EQ(low.payload(), c.high.payload());
        EXPECT_EQ(high.type(), c.high.type());
        EXPECT_EQ(high.payload(), c.high.payload());
    }
}

// The limits returned start from the stored ones and widen for outputs strictly beyond them. With
// an output of 2 the lower limit remains the stored byte 2; with an output of 1 it becomes that
// point's 32-bit 1.
TEST(FunctionTable, APointEqualToAStoredLimitLeavesItAndOnePastItTakesOver)
{
    // the stored limits are a byte and a double; the points' outputs are 32-bit integers
    const Number storedLow = Number::fromUnsigned(2, Number::U8);
    const Number storedHigh = d(9);
    auto s32 = [](std::int64_t v) { return Number::fromSigned(v, Number::S32); };
    const struct
    {
        const char* name;
        std::vector<Number> outputs;
        std::string lowest, highest;
    } cases[] = {
        { "inside the limits", { s32(3), s32(8) }, show(storedLow), show(storedHigh) },
        { "on both limits", { s32(2), s32(9) }, show(storedLow), show(storedHigh) },
        { "on the limits in the other order", { s32(9), s32(2) }, show(storedLow), show(storedHigh) },
        { "below the lower limit", { s32(1), s32(9) }, show(s32(1)), show(storedHigh) },
        { "above the upper limit", { s32(2), s32(10) }, show(storedLow), show(s32(10)) },
        { "two points past each limit", { s32(0), s32(-1), s32(11), s32(12) }, show(s32(-1)), show(s32(12)) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionTable t;
        // The index serves as input; the limits asked for here depend on the outputs alone.
        for (std::size_t i = 0; i < c.outputs.size(); ++i)
            t.points.push_back({ d(static_cast<double>(i)), c.outputs[i] });
        t.minOutput = storedLow;
        t.maxOutput = storedHigh;
        EXPECT_EQ(show(t.minimumOutput()), c.lowest);
        EXPECT_EQ(show(t.maximumOutput()), c.highest);
        // the limits stored the other way round give the same answers
        std::swap(t.minOutput, t.maxOutput);
        // The two stored limits are thus put in order by value before the points are compared with
        // them.
        EXPECT_EQ(show(t.minimumOutput()), c.lowest);
        EXPECT_EQ(show(t.maximumOutput()), c.highest);
    }
}

// Holds the session that tests write to, the bytes saved from it and the session opened on those
// bytes. The buffer is a member so that it outlives the call that fills it.
class StoreFixture : public ::testing::Test
{
protected:
    // Each call appends another function item under the root. reopenedFirst returns the item at
    // index 0, so a test that uses it must create the item it wants back first.
    StoreItem* newItem() { return Calbrin5::appendItem(CBX_getRoot(session.handle()), TID_FUNCTION); }

    // The session saved to memory and opened again.
    StoreItem* reopenedFirst(std::uint16_t tid)
    {
        StoreOpenParams p {};
        p.flags = CBX_TARGET_MEMORY;
        // The size is asked for before the target is set, because resizing can move the buffer and
        // the pointer must be taken afterwards.
        saved.resize(CBX_saveSize(session.handle(), &p));
        p.target = saved.data();
        p.memorySize = saved.size();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(CBX_save(session.handle(), &p), 0);
        EXPECT_TRUE(reopened.open(Calbrin5::memoryParams(saved.data(), saved.size())).ok());
        return CBX_getItem(CBX_getRoot(reopened.handle()), tid, 0);
    }

    Calbrin5::Session session;
    Calbrin5::Session reopened;
    std::vector<std::uint8_t> saved;
};

using FunctionTableStore = StoreFixture;

TEST_F(FunctionTableStore, SavesWordAndRawValueAndRoundTrips)
{
    FunctionTable t;
    // The larger input comes first, so the order found after loading shows that load sorts. 70000
    // needs more than 16 bits, which tells the word from the raw value.
    t.points = { { Number::fromUnsigned(70000, Number::U32), d(1.5) },
        { Number::fromSigned(-3, Number::S16), d(-2) } };
    t.interpolate = false;
    t.isSigned = true;
    t.outputText = "Text";
    t.defaultOutput = Number::fromSigned(7, Number::S32);
    StoreItem* item = newItem();
    t.save(item);

    ASSERT_EQ(CBX_getItemCount(item, TID_FT_IOPAIR), 2u);
    StoreItem* first = CBX_getItem(item, TID_FT_IOPAIR, 0);
    std::uint16_t word = 0;
    ASSERT_EQ(CBX_getValue(first, VID_FTI_WORD, &word, 2), 2u);
    // The word keeps the low 16 bits: 70000 - 65536 = 4464. The full input is in the raw value, so
    // the word alone cannot restore it.
    EXPECT_EQ(word, 4464);
    std::uint64_t raw = 0;
    ASSERT_EQ(CBX_getValue(first, VID_RAW_VALUE_64, &raw, 8), 8u);
    EXPECT_EQ(raw, 70000u);
    std::uint8_t rawType = 0;
    ASSERT_EQ(CBX_getValue(first, VID_RAW_DATA_TYPE, &rawType, 1), 1u);
    // Stored type codes differ from Number's own: an unsigned 32-bit input is 3 in the store and
    // shows as type 4 once loaded.
    EXPECT_EQ(rawType, 3); // unsigned 32-bit
    // An integer input writes no double.
    EXPECT_EQ(CBX_getValueSize(first, VID_FTI_DOUBLE), 0u);
    StoreItem* second = CBX_getItem(item, TID_FT_IOPAIR, 1);
    ASSERT_EQ(CBX_getValue(second, VID_FTI_WORD, &word, 2), 2u);
    // -3 in 16-bit two's complement.
    EXPECT_EQ(word, 0xFFFD);

    FunctionTable loaded;
    loaded.load(reopenedFirst(TID_FUNCTION));
    EXPECT_FALSE(loaded.interpolate);
    EXPECT_TRUE(loaded.isSigned);
    EXPECT_EQ(loaded.outputText, vork::String("Text"));
    // The default output is stored as a double, so the integer 7 comes back as a floating 7.
    EXPECT_EQ(show(loaded.defaultOutput), show(d(7)));
    ASSERT_EQ(loaded.points.size(), 2u);
    // Sorted by input: -3 before 70000.
    EXPECT_EQ(show(loaded.points[0].input), "130:-3");
    EXPECT_EQ(show(loaded.points[0].output), show(d(-2)));
    EXPECT_EQ(show(loaded.points[1].input), "4:70000");
    EXPECT_EQ(show(loaded.points[1].output), show(d(1.5)));
    // The extremes were not computed on the saved table, so load has to derive them from the
    // points.
    EXPECT_EQ(show(loaded.minInput), "130:-3");
    EXPECT_EQ(show(loaded.maxInput), "4:70000");
    EXPECT_EQ(show(loaded.minOutput), show(d(-2)));
    EXPECT_EQ(show(loaded.maxOutput), show(d(1.5)));

    // Saving again replaces the children and drops the cleared values.
    loaded.outputText = vork::String();
    loaded.defaultOutput = Number();
    // Drops the point with input 70000, since loading has put -3 first.
    loaded.points.pop_back();
    // Goes to the original item, which still holds two pairs, the text and the default output from
    // the first save.
    loaded.save(item);
    EXPECT_EQ(CBX_getItemCount(item, TID_FT_IOPAIR), 1u);
    EXPECT_EQ(CBX_getValueSize(item, VID_FTO_STRING), 0u);
    EXPECT_EQ(CBX_getValueSize(item, VID_FTO_DOUBLE), 0u);
}

// An input is taken from the typed raw value if there is one, else from the double, else from the
// word. All pairs with a value carry the word 9, so -7 and -0.5 prove that the word gives way to
// the others.
TEST_F(FunctionTableStore, LoadFallsBackOnMissingOrOddValues)
{
    StoreItem* item = newItem();
    StoreItem* word = Calbrin5::appendItem(item, TID_FT_IOPAIR);
    const std::uint16_t w = 9;
    CBX_setValue(word, VID_FTI_WORD, &w, 2);
    StoreItem* real = Calbrin5::appendItem(item, TID_FT_IOPAIR);
    const double x = -0.5, y = 4;
    CBX_setValue(real, VID_FTI_WORD, &w, 2);
    CBX_setValue(real, VID_FTI_DOUBLE, &x, 8);
    CBX_setValue(real, VID_FTO_DOUBLE, &y, 8);
    StoreItem* typed = Calbrin5::appendItem(item, TID_FT_IOPAIR);
    const std::uint8_t type = 10; // signed 8-bit
    // The payload is the 64-bit two's complement form of -7, and the stored type tells load to
    // read it as a signed 8-bit number.
    const std::uint64_t payload = static_cast<std::uint64_t>(-7);
    CBX_setValue(typed, VID_FTI_WORD, &w, 2);
    CBX_setValue(typed, VID_RAW_DATA_TYPE, &type, 1);
    CBX_setValue(typed, VID_RAW_VALUE_64, &payload, 8);
    Calbrin5::appendItem(item, TID_FT_IOPAIR); // nothing: input U16 0, output 0.0

    FunctionTable t;
    t.load(item);
    // The item has neither flag nor a default output, so these are the values load gives when they
    // are absent.
    EXPECT_TRUE(t.interpolate);
    EXPECT_FALSE(t.isSigned);
    EXPECT_EQ(t.defaultOutput.type(), 0u);
    ASSERT_EQ(t.points.size(), 4u);
    // The results are in input order, -7, -0.5, 0, 9, and not in the order the pairs were
    // appended.
    EXPECT_EQ(show(t.points[0].input), "129:-7");
    EXPECT_EQ(show(t.points[1].input), show(d(-0.5)));
    EXPECT_EQ(show(t.points[1].output), show(d(4)));
    EXPECT_EQ(show(t.points[2].input), "2:0");
    EXPECT_EQ(show(t.points[2].output), show(d(0)));
    EXPECT_EQ(show(t.points[3].input), "2:9");
}

// A missing byte means interpolation on and signed off, and any nonzero byte turns a flag on, as 2
// does here.
TEST_F(FunctionTableStore, FlagsFollowTheirStoredBytes)
{
    const struct
    {
        int stored; // -1: no value
        bool interpolate, isSigned;
    } cases[] = {
        { -1, true, false },
        { 0, false, false },
        { 1, true, true },
        { 2, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new item for each case, so that the case without a value does not meet bytes from an
        // earlier one.
        StoreItem* item = newItem();
        if (c.stored >= 0) {
            const auto byte = static_cast<std::uint8_t>(c.stored);
            CBX_setValue(item, VID_INTERPOLATE, &byte, 1);
            CBX_setValue(item, VID_SIGNED, &byte, 1);
        }
        FunctionTable t;
        // Both flags start opposite to the expected result, so load has to write them even when
        // the item holds no value.
        t.interpolate = !c.interpolate;
        t.isSigned = !c.isSigned;
        t.load(item);
        EXPECT_EQ(t.interpolate, c.interpolate);
        EXPECT_EQ(t.isSigned, c.isSigned);
    }
}

using FunctionStringStore = StoreFixture;

// An entry without an output stores none and loads as an empty Number, whereas a FunctionTable
// pair without one loads as 0.0.
TEST_F(FunctionStringStore, EntriesRoundTripSorted)
{
    FunctionString s;
    s.defaultText = "?";
    s.entries = { { d(2.5), Number(), "high" }, { d(-1), d(10), "low" } };
    StoreItem* item = newItem();
    s.save(item);
    // save keeps the order given, so the first pair is the one with input 2.5; the sorting happens
    // on load.
    StoreItem* first = CBX_getItem(item, TID_FT_IOPAIR, 0);
    EXPECT_EQ(CBX_getValueSize(first, VID_FTO_DOUBLE), 0u);
    double input = 0;
    ASSERT_EQ(CBX_getValue(first, VID_FTI_DOUBLE, &input, 8), 8u);
    EXPECT_EQ(input, 2.5);

    FunctionString loaded;
    loaded.load(reopenedFirst(TID_FUNCTION));
    EXPECT_EQ(loaded.defaultText, vork::String("?"));
    ASSERT_EQ(loaded.entries.size(), 2u);
    EXPECT_EQ(loaded.entries[0].entryText, vork::String("low"));
    EXPECT_EQ(show(loaded.entries[0].output), show(d(10)));
    EXPECT_EQ(loaded.entries[1].entryText, vork::String("high"));
    EXPECT_EQ(loaded.entries[1].output.type(), 0u);
    EXPECT_EQ(show(loaded.entries[1].input), show(d(2.5)));

    s.entries = { { d(3), Number(), "c" }, { d(1), Number(), "a" } };
    s.sort();
    EXPECT_EQ(s.entries[0].entryText, vork::String("a"));
}

// The format number decides what travels. Interpolation and output text are carried from 33 on,
// the signed flag from 34 on; in older formats the reader keeps its defaults, which is why
// interpolate reads true up to 32 although false was written.
TEST(FunctionTable, ArchiveFormsByFormat)
{
    FunctionTable t = table({ { 1, 10 }, { 3, 30 } }, false);
    t.isSigned = true;
    t.outputText = "x";
    for (int format : { 34, 33, 32, 31, 30 }) {
        SCOPED_TRACE(format);
        std::stringstream stream;
        {
            // The inner block ends the writing archive before the reading one is made on the same
            // stream.
            vork::Archive out(static_cast<std::ostream*>(&stream), 0);
            out.setFormatNumber(format);
            t.serialize(out);
        }
        vork::Archive in(static_cast<std::istream*>(&stream), vork::ArchiveLoad);
        // Must be set before serialize and match the writer's number, or the fields would be read
        // at the wrong places.
        in.setFormatNumber(format);
        FunctionTable read;
        read.serialize(in);
        // Nothing may be left over: reading has to consume exactly the bytes that writing
        // produced.
        EXPECT_EQ(stream.peek(), EOF);
        ASSERT_EQ(read.points.size(), 2u);
        EXPECT_EQ(read.interpolate, format <= 32);
        EXPECT_EQ(read.isSigned, format > 33);
        EXPECT_EQ(read.outputText, vork::String(format > 32 ? "x" : ""));
        EXPECT_EQ(show(read.points[1].output), show(d(30)));
        // Up to format 30 inputs travel as 32-bit integers.
        EXPECT_EQ(show(read.points[1].input), format > 30 ? show(d(3)) : "132:3");
        EXPECT_EQ(show(read.maxOutput), show(d(30)));
    }
}

TEST(FunctionTable, ArchiveWithAHugeCountStopsAtTheData)
{
    std::stringstream stream;
    {
        vork::Archive out(static_cast<std::ostream*>(&stream), 0);
        // In this format no flags or output text are carried, so the stream can be built by hand
        // from numbers and a count.
        out.setFormatNumber(31);
        Number n = d(0);
        for (int i = 0; i < 4; ++i)
            n.exchangeBinary(out);
        // Announces 4294967280 points with no bytes behind them, so reading has to end in an
        // exception at the end of the data.
        std::uint32_t count = 0xFFFFFFF0u;
        out.exchange(count);
    }
    vork::Archive in(static_cast<std::istream*>(&stream), vork::ArchiveLoad);
    in.setFormatNumber(31);
    FunctionTable read;
    EXPECT_THROW(read.serialize(in), vork::ArchiveException);
}

} // namespace
