// Function tables and sensor value conversion.
#include "trelliq/setup/function_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "document_helpers.h"
#include "trelliq/setup/sensor_conversion.h"
#include "trelliq/setup/setup_undo_scope.h"

namespace {

using setuptest::Document;

// A pair of numbers whose meaning depends on the use: a stored point or a lookup holds input and
// output, while a reverse lookup holds the output asked for in "in" and the input expected in
// "out".
struct Point
{
    double in;
    double out;
};

// Builds function items in a real document and loads tables from them, so these tests cover the
// reading of the store as well as the arithmetic. Each test gets its own fixture object, and with
// it a new document and an empty set of tables.
class Tables : public ::testing::Test
{
protected:
    /// A TID_FUNCTION item with the points (VID_FTI_DOUBLE, VID_FTO_DOUBLE) in the given order.
    SetupItemPtr function(std::initializer_list<Point> points, std::optional<bool> interpolate = {})
    {
        // The scope stays open until the helper returns, so the item and all its pairs are built
        // inside it. A test that adds more values afterwards opens a scope of its own.
        SetupUndoScope scope(setup(), vork::String("table"));
        SetupItemPtr item = setup().setupItem()->appendChild(TID_FUNCTION);
        for (const Point& p : points) {
            SetupItemPtr pair = item->appendChild(TID_FT_IOPAIR);
            pair->insertValueT<double>(VID_FTI_DOUBLE, p.in);
            pair->insertValueT<double>(VID_FTO_DOUBLE, p.out);
        }
        // The value is left out unless the caller asks for it, because an item without it has to
        // load as interpolating. Passing false is what selects step mode.
        if (interpolate)
            item->insertValueT<std::uint8_t>(VID_INTERPOLATE, *interpolate ? 1 : 0);
        return item;
    }

    FunctionTable load(const SetupItemPtr& item)
    {
        FunctionTable table;
        table.load(item.get());
        return table;
    }

    SetupModel& setup() { return *doc.setup; }

    Document doc;
};

// Asks with a Double and reduces the answer to a double, so the number type of the answer is lost.
// Tests that care about the type call lookup directly.
double at(const FunctionTable& table, double x)
{
    return table.lookup(vork::Number::fromDouble(x)).toDouble();
}

double inputFor(const FunctionTable& table, double y)
{
    return table.reverseLookup(vork::Number::fromDouble(y)).toDouble();
}

// Between two points the output follows the straight line: 25 is a quarter of the way from 0 to
// 100 and gives 250. Outside the points the end output is held, so -10 gives 0 and 250 gives 1000
// instead of 2500.
TEST_F(Tables, LookupInterpolatesAndClampsToTheRange)
{
    const FunctionTable t = load(function({ { 0, 0 }, { 100, 1000 } }));
    struct Case
    {
        double x;
        double y;
    };
    for (const Case c : { Case { 50, 500 }, Case { -10, 0 }, Case { 250, 1000 }, Case { 0, 0 },
             Case { 100, 1000 }, Case { 25, 250 } }) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(at(t, c.x), c.y);
    }
}

// No value between the stored points is ever answered here. The switch lies halfway: 50 is as near
// to 0 as to 100 and takes the lower point, while 50.1 already takes the upper one.
TEST_F(Tables, StepModeTakesTheNearerPointAndTheLowerOneAtTheMiddle)
{
    const FunctionTable t = load(function({ { 0, 0 }, { 100, 1000 } }, false));
    EXPECT_FALSE(t.interpolate());
    EXPECT_DOUBLE_EQ(at(t, 50), 0);
    EXPECT_DOUBLE_EQ(at(t, 50.1), 1000);
    EXPECT_DOUBLE_EQ(at(t, 49.9), 0);
    // The reverse lookup steps the same way.
    EXPECT_DOUBLE_EQ(inputFor(t, 400), 0);
    // The middle is now taken between the outputs 0 and 1000, so 500 still answers the lower input
    // and 600 is nearer to 1000 and answers 100.
    EXPECT_DOUBLE_EQ(inputFor(t, 500), 0);
    EXPECT_DOUBLE_EQ(inputFor(t, 600), 100);
}

// Lookups walk neighbouring points, so they rely on ascending inputs whatever order the store
// holds. Each output moves with its input: 25 stays with 2. An index at or past the size is
// allowed and answers the last point's values.
TEST_F(Tables, PointsAreSortedOnLoadAndRangesFollow)
{
    const FunctionTable t = load(function({ { 3, 30 }, { 1, 10 }, { 2, 25 } }));
    ASSERT_EQ(t.points().size(), 3u);
    EXPECT_DOUBLE_EQ(t.inputAt(0).toDouble(), 1);
    EXPECT_DOUBLE_EQ(t.inputAt(1).toDouble(), 2);
    EXPECT_DOUBLE_EQ(t.inputAt(2).toDouble(), 3);
    EXPECT_DOUBLE_EQ(t.inputAt(7).toDouble(), 3); // past the end: maxInput
    EXPECT_DOUBLE_EQ(t.outputAt(7).toDouble(), 30);
    EXPECT_DOUBLE_EQ(t.inputAt(3).toDouble(), 3); // just past the last point
    EXPECT_DOUBLE_EQ(t.outputAt(3).toDouble(), 30);
    EXPECT_DOUBLE_EQ(t.minInput().toDouble(), 1);
    EXPECT_DOUBLE_EQ(t.minOutput().toDouble(), 10);
    EXPECT_DOUBLE_EQ(t.maxOutput().toDouble(), 30);
    EXPECT_DOUBLE_EQ(t.lowestOutput().toDouble(), 10);
    EXPECT_DOUBLE_EQ(t.highestOutput().toDouble(), 30);
}

// Points on the same input (a step in the curve) keep the order they were stored or entered in.
TEST_F(Tables, PointsOnTheSameInputKeepTheirOrder)
{
    auto outputs = [](const FunctionTable& t) {
        std::vector<double> out;
        for (const FunctionTable::Entry& e : t.points())
            out.push_back(e.output.toDouble());
        return out;
    };
    // The stored inputs run 2, 1, 2, 1, 2. Sorting by input alone must leave 11 before 12 and 20,
    // 21, 22 in that order; a sort that may swap equal inputs would change the shape of the step.
    FunctionTable t = load(function({ { 2, 20 }, { 1, 11 }, { 2, 21 }, { 1, 12 }, { 2, 22 } }));
    EXPECT_EQ(outputs(t), (std::vector<double> { 11, 12, 20, 21, 22 }));
    // points() hands out the list itself, and editing it does not sort it, so sort() has to
    // follow. The new point is put in front of the others on input 1 and therefore stays first
    // among them.
    t.points().insert(t.points().begin(),
        FunctionTable::Entry { vork::Number::fromDouble(1), vork::Number::fromDouble(13) });
    t.sort();
    EXPECT_EQ(outputs(t), (std::vector<double> { 13, 11, 12, 20, 21, 22 }));
}

// The search has to accept outputs that fall from point to point. 75 is halfway from 100 to 50 and
// gives 5, and 25 is halfway from 50 to 0 and gives 15.
TEST_F(Tables, ReverseLookupOfADescendingCurve)
{
    const FunctionTable t = load(function({ { 0, 100 }, { 10, 50 }, { 20, 0 } }));
    EXPECT_DOUBLE_EQ(inputFor(t, 75), 5);
    EXPECT_DOUBLE_EQ(inputFor(t, 25), 15);
    EXPECT_DOUBLE_EQ(inputFor(t, 120), 0); // beyond the first output: clamped to the first input
    EXPECT_DOUBLE_EQ(inputFor(t, -30), 20);
    EXPECT_DOUBLE_EQ(inputFor(t, 100), 0);
}

TEST_F(Tables, ReverseLookupSkipsAFlatPair)
{
    // the flat pair (10, 5)-(20, 5) would answer 10 for any output if it were tried
    const FunctionTable t = load(function({ { 0, 0 }, { 10, 5 }, { 20, 5 }, { 30, 10 } }));
    // The answer comes from the rising pair (20, 5)-(30, 10): 20 + (7 - 5) / (10 - 5) * 10 = 24.
    EXPECT_DOUBLE_EQ(inputFor(t, 7), 24);
}

// At and around the points of tables that fall, start flat, end flat or hold one point: a
// lookup at the last input gives that point's output, and a reverse lookup gives the first input
// that reaches the output.
TEST_F(Tables, LookupsAtThePointsOfUnevenTables)
{
    struct Case
    {
        const char* name;
        std::initializer_list<Point> points;
        std::vector<Point> lookups; ///< input -> output
        std::vector<Point> reverses; ///< output -> input
    };
    // Where a flat stretch holds the output asked for, the first input wins: 5 gives 0 in the
    // table that starts flat and 10 in the one that ends flat. With a single point there is no
    // pair to work between, so any lookup gives 3 and any reverse lookup gives 7. In the falling
    // table an input of 15 lies past the end and holds the last output, 50.
    const Case cases[] = {
        { "falling", { { 0, 100 }, { 10, 50 } }, { { 10, 50 }, { 15, 50 }, { -5, 100 }, { 5, 75 } },
            { { 50, 10 }, { 100, 0 } } },
        { "flat at the start", { { 0, 5 }, { 10, 5 }, { 20, 8 } }, { { 20, 8 }, { 10, 5 }, { 15, 6.5 } },
            { { 5, 0 }, { 6.5, 15 }, { 8, 20 } } },
        { "flat at the end", { { 0, 1 }, { 10, 5 }, { 20, 5 } }, { { 20, 5 }, { 5, 3 } },
            { { 5, 10 }, { 3, 5 }, { 1, 0 } } },
        { "one point", { { 7, 3 } }, { { 1, 3 }, { 7, 3 }, { 20, 3 } }, { { 3, 7 }, { 9, 7 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FunctionTable t = load(function(c.points));
        for (const Point& p : c.lookups)
            EXPECT_DOUBLE_EQ(at(t, p.in), p.out) << "lookup of " << p.in;
        for (const Point& p : c.reverses)
            EXPECT_DOUBLE_EQ(inputFor(t, p.in), p.out) << "reverse lookup of " << p.in;
    }
}

// The two directions answer an empty table with different number types: a lookup gives a Double 0
// and a reverse lookup a signed 32-bit 0. Code that goes by the type of the answer depends on
// this.
TEST_F(Tables, EmptyTableAnswersTypedZeros)
{
    const FunctionTable t = load(function({}));
    const vork::Number y = t.lookup(vork::Number::fromDouble(3));
    EXPECT_EQ(y.type(), vork::Number::Double);
    EXPECT_DOUBLE_EQ(y.toDouble(), 0);
    const vork::Number x = t.reverseLookup(vork::Number::fromDouble(3));
    EXPECT_EQ(x.type(), vork::Number::S32);
    EXPECT_EQ(x.toInt64(), 0);
    FunctionTable unloaded;
    // Loading from no item is allowed and leaves an empty, interpolating, unsigned table.
    unloaded.load(nullptr);
    EXPECT_TRUE(unloaded.points().empty());
    EXPECT_TRUE(unloaded.interpolate());
    EXPECT_FALSE(unloaded.isSigned());
}

// Saving writes every point in order, appending pairs for new points and dropping the pairs of
// points taken away; loading the item again gives the same points.
TEST_F(Tables, SavingGrowsAndShrinksTheStoredPairs)
{
    SetupItemPtr item = function({ { 0, 10 }, { 5, 20 } });
    FunctionTable table = load(item);
    // Captures by reference, so each call saves the table as it has been edited up to then.
    // Reloading from the item, not looking at the table in memory, is what shows that the pairs
    // reached the store.
    const auto saveAndReload = [&] {
        table.save(item.get());
        return load(item);
    };
    const auto pairsOf = [](const FunctionTable& t) {
        std::vector<std::pair<double, double>> out;
        for (const FunctionTable::Entry& e : t.points())
            out.emplace_back(e.input.toDouble(), e.output.toDouble());
        return out;
    };
    using Pairs = std::vector<std::pair<double, double>>;
    // The new points continue the ascending order, so the order compared after loading is also the
    // order they were saved in.
    table.points().push_back({ vork::Number::fromDouble(7), vork::Number::fromDouble(30) });
    table.points().push_back({ vork::Number::fromDouble(9), vork::Number::fromDouble(35) });
    FunctionTable grown = saveAndReload();
    EXPECT_EQ(item->childCount(TID_FT_IOPAIR), 4);
    EXPECT_EQ(pairsOf(grown), (Pairs { { 0, 10 }, { 5, 20 }, { 7, 30 }, { 9, 35 } }));
    // Removes all points but the first. The item still holds four pairs from the save before, so
    // this save has to take away three.
    table.points().erase(table.points().begin() + 1, table.points().end());
    FunctionTable shrunk = saveAndReload();
    EXPECT_EQ(item->childCount(TID_FT_IOPAIR), 1);
    EXPECT_EQ(pairsOf(shrunk), (Pairs { { 0, 10 } }));
}

// The strongest form of an input is a raw value together with its raw type, then the double, then
// the word; with none of them the input is an unsigned 16-bit 0. Each pair below differs in which
// forms it carries, and the sorted result shows which one was used.
TEST_F(Tables, InputFormsAndTheirPrecedence)
{
    SetupItemPtr item;
    {
        SetupUndoScope scope(setup(), vork::String("forms"));
        item = setup().setupItem()->appendChild(TID_FUNCTION);
        // The flag is only reported through isSigned(); the word input below still loads as an
        // unsigned 16-bit number.
        item->insertValueT<std::uint8_t>(VID_SIGNED, 1);
        SetupItemPtr both = item->appendChild(TID_FT_IOPAIR); // word and double: the double
        both->insertValueT<std::uint16_t>(VID_FTI_WORD, 7);
        both->insertValueT<double>(VID_FTI_DOUBLE, 2.5);
        SetupItemPtr word = item->appendChild(TID_FT_IOPAIR); // an unsigned 16-bit 2
        word->insertValueT<std::uint16_t>(VID_FTI_WORD, 2);
        SetupItemPtr low = item->appendChild(TID_FT_IOPAIR);
        low->insertValueT<double>(VID_FTI_DOUBLE, 1.5);
        SetupItemPtr raw = item->appendChild(TID_FT_IOPAIR); // raw type 7: unsigned 16-bit
        // 99 must not show up in the result: the raw type and raw value are both present, so 300
        // is used as the input.
        raw->insertValueT<double>(VID_FTI_DOUBLE, 99.0);
        raw->insertValueT<std::uint8_t>(VID_RAW_DATA_TYPE, 7);
        raw->insertValueT<std::uint64_t>(VID_RAW_VALUE_64, 300);
        raw->insertValueT<double>(VID_FTO_DOUBLE, 4.0);
        SetupItemPtr bare = item->appendChild(TID_FT_IOPAIR); // nothing: unsigned 0 to 0.0
        (void)bare;
        // a raw type without its raw value, or a raw value without its type: the double
        SetupItemPtr typeOnly = item->appendChild(TID_FT_IOPAIR);
        typeOnly->insertValueT<double>(VID_FTI_DOUBLE, 3.5);
        typeOnly->insertValueT<std::uint8_t>(VID_RAW_DATA_TYPE, 7);
        SetupItemPtr valueOnly = item->appendChild(TID_FT_IOPAIR);
        valueOnly->insertValueT<double>(VID_FTI_DOUBLE, 5.5);
        valueOnly->insertValueT<std::uint64_t>(VID_RAW_VALUE_64, 400);
    }
    const FunctionTable t = load(item);
    EXPECT_TRUE(t.isSigned());
    // A pair that carries no values still becomes a point, so seven pairs give seven points.
    ASSERT_EQ(t.points().size(), 7u);
    struct Expected
    {
        std::uint32_t type;
        double value;
    };
    // Sorting compares values across number types: the unsigned 2 falls between the doubles 1.5
    // and 2.5.
    const Expected order[] = { { vork::Number::U16, 0 }, { vork::Number::Double, 1.5 }, { vork::Number::U16, 2 },
        { vork::Number::Double, 2.5 }, { vork::Number::Double, 3.5 }, { vork::Number::Double, 5.5 },
        { vork::Number::U16, 300 } };
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.points()[i].input.type(), order[i].type);
        EXPECT_DOUBLE_EQ(t.points()[i].input.toDouble(), order[i].value);
    }
    // After sorting, the raw pair is last with its input of 300, and the output stored with it has
    // moved along. The pair without values is first, and its missing output counts as a Double.
    EXPECT_DOUBLE_EQ(t.points()[6].output.toDouble(), 4.0);
    EXPECT_EQ(t.points()[0].output.type(), vork::Number::Double);
}

// Several codes share a number type, for instance 6 and 7 are both unsigned 16-bit, so a type
// cannot be turned back into one code. A code outside the list, such as 12 or 255, gives None
// instead of falling back to a default type.
TEST(RawDataTypes, MapToNumberTypes)
{
    const std::pair<int, std::uint32_t> cases[] = { { 0, vork::Number::Double }, { 1, vork::Number::Float },
        { 2, vork::Number::U32 }, { 3, vork::Number::U32 }, { 4, vork::Number::S32 },
        { 5, vork::Number::S32 }, { 6, vork::Number::U16 }, { 7, vork::Number::U16 },
        { 8, vork::Number::S16 }, { 9, vork::Number::S16 }, { 10, vork::Number::S8 },
        { 11, vork::Number::U8 }, { 19, vork::Number::U64 }, { 20, vork::Number::U64 },
        { 12, vork::Number::None }, { 255, vork::Number::None } };
    for (const auto& [code, type] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(numberTypeOfRawDataType(static_cast<std::uint8_t>(code)), type);
    }
}

// --- conversion

class Conversion : public Tables
{
protected:
    // Stores the five scaling values of a sensor; the gain is what SensorConversion reads as its
    // selector. All five are written every time, so a test that needs one missing has to delete it
    // afterwards.
    SetupItemPtr scalar(std::uint8_t gain, bool isSigned, double multiplier, double offset, bool reciprocal)
    {
        SetupUndoScope scope(setup(), vork::String("scalar"));
        SetupItemPtr item = setup().setupItem()->appendChild(TID_SCALAR);
        item->insertValueT<std::uint8_t>(VID_GAIN, gain);
        item->insertValueT<std::uint8_t>(VID_SIGNED, isSigned ? 1 : 0);
        item->insertValueT<double>(VID_MULTIPLIER, multiplier);
        item->insertValueT<double>(VID_OFFSET, offset);
        item->insertValueT<std::uint8_t>(VID_RECIPROCAL, reciprocal ? 1 : 0);
        return item;
    }
};

TEST_F(Conversion, WithoutSensorValuesPassUnchanged)
{
    SensorConversion c;
    c.load(nullptr);
    EXPECT_DOUBLE_EQ(c.toValue(1234.7), 1234.7);
    EXPECT_DOUBLE_EQ(c.toRaw(1234.7), 1234.7);
    EXPECT_FALSE(c.lookupTable);
    EXPECT_FALSE(c.textTable);
    EXPECT_EQ(c.selector, 10);

    // a sensor without a gain of its own reads as selector 10, whatever was loaded before
    SetupItemPtr bare = scalar(3, true, 2, 1, true);
    {
        // The deletion is made in a closed scope before the item is loaded, so the load sees the
        // item without its gain.
        SetupUndoScope scope(setup(), vork::String("no gain"));
        bare->deleteValue(VID_GAIN);
    }
    // Loads selector 0 first so that a value left over from the previous load would be noticed:
    // the next load has to bring back 10 instead of keeping 0.
    c.load(scalar(0, false, 1, 0, false).get());
    ASSERT_EQ(c.selector, 0);
    c.load(bare.get());
    EXPECT_EQ(c.selector, 10);
    EXPECT_TRUE(c.isSigned);
    EXPECT_TRUE(c.reciprocal);
    // Loading no sensor must also undo the signed and reciprocal flags and the scaling taken from
    // the item before, so that one object can be reused for different sensors.
    c.load(nullptr);
    EXPECT_EQ(c.selector, 10);
    EXPECT_FALSE(c.isSigned);
    EXPECT_FALSE(c.reciprocal);
    EXPECT_EQ(c.multiplier, 1.0);
    EXPECT_EQ(c.offset, 0.0);
}

// The selector decides which bits of the raw word are used. Selector 0 takes the low 16 bits, 1
// the low byte and 9 the high byte. Selector 3 takes the eight bits above the lowest two: 0x0F0C
// >> 2 is 0x3C3, cut to 0xC3. Signed, that byte is 195 - 256 = -61. Selector 10 passes the number
// through with its fraction.
TEST_F(Conversion, RawFieldRules)
{
    struct Case
    {
        const char* name;
        std::uint8_t selector;
        bool isSigned;
        double raw;
        double decoded;
    };
    const Case cases[] = {
        { "wordSigned", 0, true, 65535, -1 },
        { "wordUnsigned", 0, false, 65535, 65535 },
        { "wordCutTo16Bits", 0, false, 0x12345, 0x2345 },
        { "selector3", 3, false, 0x0F0C, 0xC3 },
        { "selector3Signed", 3, true, 0x0F0C, -61 },
        { "selector1LowByte", 1, false, 0x1234, 0x34 },
        { "selector9HighByte", 9, false, 0x1234, 0x12 },
        { "truncatedTowardsZero", 0, false, 12.9, 12 },
        { "selector10PassesFractions", 10, false, 12.9, 12.9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensorConversion conv;
        conv.load(scalar(c.selector, c.isSigned, 1, 0, false).get());
        EXPECT_DOUBLE_EQ(conv.decodeRaw(c.raw), c.decoded);
    }
    SensorConversion conv;
    conv.load(scalar(3, false, 1, 0, false).get());
    // Encoding shifts the byte back to its place, 0xC3 << 2 = 0x30C. The bits outside the field
    // are not restored, so 0x0F0C decodes to 0xC3 but does not come back as 0x0F0C.
    EXPECT_DOUBLE_EQ(conv.encodeRaw(0xC3), 0x30C);
    EXPECT_DOUBLE_EQ(conv.toValue(0x0F0C), 0xC3);
    EXPECT_DOUBLE_EQ(conv.toRaw(0xC3), 0x30C);
}

TEST_F(Conversion, ReciprocalOfZeroIsZero)
{
    SensorConversion c;
    c.load(scalar(10, false, 2, 1, true).get());
    EXPECT_DOUBLE_EQ(c.toValue(4), 1.5); // 1/4 * 2 + 1
    // A raw 0 has no reciprocal, and the whole result is 0 then: the offset of 1 is not added.
    EXPECT_DOUBLE_EQ(c.toValue(0), 0);
    // Backwards the offset and multiplier are removed first, (1.5 - 1) / 2 = 0.25, and the
    // reciprocal is taken last, giving 4.
    EXPECT_DOUBLE_EQ(c.toRaw(1.5), 4);
    EXPECT_DOUBLE_EQ(c.toRaw(1), 0); // (1 - 1) / 2 = 0: no reciprocal of zero
}

// Dividing by the stored 0 is avoided by using 1 on the way back. The two directions do not undo
// each other then: 7 becomes 1, and 1 converts back to 0.
TEST_F(Conversion, ZeroMultiplierConvertsBackAsOne)
{
    SensorConversion c;
    c.load(scalar(10, false, 0, 1, false).get());
    EXPECT_DOUBLE_EQ(c.toValue(7), 1); // 7 * 0 + 1
    EXPECT_DOUBLE_EQ(c.toRaw(5), 4); // 5 / 1 - 1 / 1
}

TEST_F(Conversion, FunctionSensorIgnoresScaling)
{
    // The scaling values are added to the same item so that the table and the scaling compete. The
    // table wins in toValue and toRaw, while toValueNoTable still applies the scaling: 1/2 * 5 + 3
    // = 5.5.
    SetupItemPtr table = function({ { 0, 0 }, { 100, 1000 } });
    {
        SetupUndoScope scope(setup(), vork::String("scaling"));
        table->insertValueT<double>(VID_MULTIPLIER, 5.0);
        table->insertValueT<double>(VID_OFFSET, 3.0);
        table->insertValueT<std::uint8_t>(VID_RECIPROCAL, 1);
    }
    SensorConversion c;
    c.load(table.get());
    ASSERT_TRUE(c.lookupTable);
    EXPECT_DOUBLE_EQ(c.toValue(50), 500);
    EXPECT_DOUBLE_EQ(c.toRaw(500), 50);
    EXPECT_DOUBLE_EQ(c.toValueNoTable(2), 5 * 0.5 + 3);
    // Loading a sensor without a table must drop the one held before, or its values would still go
    // through the old curve.
    c.load(scalar(10, false, 1, 0, false).get());
    EXPECT_FALSE(c.lookupTable);
}

// The two tables behave differently on assignment. The lookup table is reference counted, so
// source keeps its pointer and the count becomes 2. The text table has one owner, so it leaves
// source empty. Reading source after the move is intended here.
TEST_F(Conversion, MoveAssignmentSharesTheTableAndTakesTheTexts)
{
    SensorConversion source;
    source.load(function({ { 0, 0 }, { 1, 2 } }).get());
    source.textTable = std::make_unique<vork::BitStringTable>();
    source.multiplier = 4;
    source.stamp = 17;
    SensorConversion target;
    // The target starts with a text table of its own, so the assignment has to replace one and not
    // just fill an empty pointer.
    target.textTable = std::make_unique<vork::BitStringTable>();
    target = std::move(source);
    EXPECT_EQ(target.multiplier, 4.0);
    EXPECT_EQ(target.stamp, 17);
    ASSERT_TRUE(target.lookupTable);
    EXPECT_EQ(target.lookupTable, source.lookupTable);
    EXPECT_EQ(target.lookupTable->referenceCount(), 2);
    EXPECT_TRUE(target.textTable);
    EXPECT_FALSE(source.textTable);
}

TEST_F(Conversion, TextSensorGetsItsTextTable)
{
    SetupItemPtr texts;
    {
        SetupUndoScope scope(setup(), vork::String("texts"));
        texts = setup().setupItem()->appendChild(TID_BIT_STRING);
        // The rows are stored against their priority, so only sorting can put High (1) before Low
        // (2). The mask is 16 times the priority, which ties each value to its row: 16 belongs to
        // High.
        const std::pair<const char*, std::uint16_t> rows[] = { { "Low", 2 }, { "High", 1 } };
        for (const auto& [text, priority] : rows) {
            SetupItemPtr row = texts->appendChild(TID_GROUP);
            row->insertUtf16(VID_VARSTR, vork::String(text));
            row->insertValueT<std::uint16_t>(VID_PRIORITY, priority);
            row->insertValueT<std::uint32_t>(VID_LONG_BITMASK, priority * 16u);
        }
    }
    SensorConversion c;
    c.load(texts.get());
    ASSERT_TRUE(c.textTable);
    ASSERT_EQ(c.textTable->sorted.size(), 2u);
    EXPECT_EQ(c.textTable->sorted[0].text, vork::String("High"));
    EXPECT_EQ(c.textTable->sorted[0].value, 16u);
    EXPECT_EQ(c.textTable->sorted[1].text, vork::String("Low"));
    c.load(nullptr);
    EXPECT_FALSE(c.textTable);
}


// Writes each point as "(input@type, output@type)". The type number is included so that an integer
// 0 and a double 0, which print alike, are told apart: the first input of a pasted table reads
// 0@132, and after saving and loading it reads 0@72.
std::string pointsOf(const FunctionTable& table)
{
    std::string out;
    for (const FunctionTable::Entry& e : table.points()) {
        if (!out.empty())
            out += " ";
        out += "(" + e.input.toString().utf8_string() + "@" + std::to_string(e.input.type()) + ", "
            + e.output.toString().utf8_string() + "@" + std::to_string(e.output.type()) + ")";
    }
    return out;
}

// Up to four leading lines that do not start with a digit are skipped as headers; a fifth leaves
// the table empty. That is why -5 is a header at the top but a valid input after the first row.
// Blank lines are passed over, fields after the second are ignored, and one row that cannot be
// read empties the whole table. The "/" and ":" rows test the characters on either side of the
// digits.
TEST(TableText, CopiedRowsBecomePoints)
{
    const struct
    {
        const char* name;
        const wchar_t* text;
        const char* points;
    } cases[] = {
        { "header then rows", L"Raw\tReal\n0\t1.5\n100\t2\n", "(0@132, 1.5@72) (100@132, 2@72)" },
        { "carriage returns and blank lines", L"Raw\tReal\r\n\r\n0\t1.5\r\n\r\n100\t2", "(0@132, 1.5@72) (100@132, 2@72)" },
        { "comma and space together", L"0, 1.5\n7 ,\t-2.25", "(0@132, 1.5@72) (7@132, -2.25@72)" },
        { "further fields ignored", L"1\t2\t3\n", "(1@132, 2@72)" },
        { "four header lines", L"a\nb\nc\nd\n5\t6", "(5@132, 6@72)" },
        { "a first row that starts with nine", L"9\t1\n10\t2", "(9@132, 1@72) (10@132, 2@72)" },
        { "headers that start next to the digits", L"/a\n:b\n1\t2", "(1@132, 2@72)" },
        { "five lines of letters", L"a\nb\nc\nd\ne\n5\t6", "" },
        { "negative first input is a header", L"-5\t1\n3\t4", "(3@132, 4@72)" },
        { "negative input after the first", L"3\t4\n-5\t1", "(3@132, 4@72) (-5@132, 1@72)" },
        { "one number empties everything", L"0\t1\n5\n7\t8", "" },
        // The input is read as the integer it starts with.
        { "fractional input", L"0\t1\n1.5\t2", "(0@132, 1@72) (1@132, 2@72)" },
        { "input that is no number", L"0\t1\n1x\t2\nx\t3", "" },
        { "output that is no number", L"0\tx", "" },
        { "input beyond 32 bits", L"0\t1\n4294967296\t2", "" },
        { "nothing", L"", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FunctionTable table = FunctionTable::fromText(c.text);
        EXPECT_EQ(pointsOf(table), c.points);
        EXPECT_TRUE(table.interpolate());
        EXPECT_FALSE(table.isSigned());
        // fromText fills the points but not the range, so maxInput() is still 0 here even when
        // rows were read. The range is there after a load, as the next test shows with 100.
        EXPECT_EQ(table.maxInput().toDouble(), 0.0);
    }
}

// The item starts with three pairs and the table has two points, so saving has to overwrite two
// pairs and remove the third.
TEST_F(Tables, SavedTableLoadsBackAndDropsSurplusPairs)
{
    SetupItemPtr item = function({ { 1, 10 }, { 2, 20 }, { 3, 30 } });
    FunctionTable table = FunctionTable::fromText(L"0\t0.5\n100\t12.25");
    table.setInterpolate(false);
    table.setSigned(true);
    const int before = doc.history.commandCount();
    {
        // The count is taken after the block, when the scope has closed. Whatever save does inside
        // the open scope must end up as one command, so that a caller can combine it with edits of
        // its own.
        SetupUndoScope scope(setup(), vork::String("outer"));
        table.save(item.get());
    }
    EXPECT_EQ(doc.history.commandCount(), before + 1);
    EXPECT_EQ(item->childCount(TID_FT_IOPAIR), 2);
    const FunctionTable loaded = load(item);
    // The pasted inputs were integers, but they are stored as doubles, so both sides of each point
    // have type 72 after loading.
    EXPECT_EQ(pointsOf(loaded), "(0@72, 0.5@72) (100@72, 12.25@72)");
    EXPECT_FALSE(loaded.interpolate());
    EXPECT_TRUE(loaded.isSigned());
    EXPECT_EQ(loaded.maxInput().toDouble(), 100.0);

    // Saving the same table again changes nothing.
    const int saved = doc.history.commandCount();
    {
        SetupUndoScope scope(setup(), vork::String("again"));
        // The scope is opened and closed as before, yet no command may be added: writing equal
        // values leaves nothing to undo.
        loaded.save(item.get());
    }
    EXPECT_EQ(doc.history.commandCount(), saved);
}

} // namespace
