// Calculated, statistics, filter and condition outputs, made directly and fed through their inputs.
#include "firmware_fixture.h"
#include "output_rig.h"

#include "displaysim/calc_outputs.h"
#include "displaysim/singletons.h"
#include "displaysim/stat_outputs.h"
#include "displaysim/store.h"
#include "displaysim/system_clock.h"

#include "setupvocab/vocabulary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace displaysim;
using dstest::Rig;

// Boots the simulated firmware before each fixture test, then drives calculated outputs without a
// whole setup around them. A Rig wraps one output: settings go in as tagged values, with the
// verdict on each load kept in `loaded`, inputs are linked by role, and start() must come before
// values count. After that value() feeds a number with its own time stamp, update() lets the
// output publish, and `reader` holds what came out. The math evaluator and the comparators are
// called directly and need no boot, so their tests use plain TEST.
class ComputedTest : public dstest::FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        boot();
    }
    // Sets the clock the outputs read. It is separate from the stamps given to Rig::value, so a
    // test of delays or ages has to keep the two consistent itself; stamps alone do not make time
    // pass.
    static void at(std::uint32_t ms) { fw().clock->nowMs = ms; }
};

// Scaling and tables

TEST_F(ComputedTest, ScalarSourcesAndScaling)
{
    struct Row
    {
        const char* name;
        std::uint8_t kind;
        bool isSigned;
        bool reciprocal;
        double input;
        double expected;
    };
    // The kind picks the part of the input that is used before any scaling. Kind 1 keeps the low
    // byte, so 0x1FF gives 0xFF, or -1 when signed; kind 0 reads 0xFFFE as a signed 16-bit -2;
    // kind 3 turns 0x0F0 (240) into 0x3C (60). A reciprocal of 0 is defined as 0, so no infinity
    // reaches a reader.
    const Row rows[] = {
        { "kind 1 signed 0x1FF", 1, true, false, 0x1FF, -1 },
        { "kind 1 unsigned 0x1FF", 1, false, false, 0x1FF, 0xFF },
        { "kind 0 signed", 0, true, false, 0xFFFE, -2 },
        { "kind 3", 3, false, false, 0x0F0, 0x3C },
        { "kind 9 high byte", 9, false, false, 0xAB12, 0xAB },
        { "kind 10 the value itself", 10, true, false, 2.75, 2.75 },
        { "reciprocal of 0 is 0", 10, false, true, 0, 0 },
        { "reciprocal", 10, false, true, 4, 0.25 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new rig for each row, so no value or setting of the row before can satisfy the checks.
        Rig<ScalarOutput> r;
        r.u8(VID_GAIN, row.kind).u8(VID_SIGNED, row.isSigned).u8(VID_RECIPROCAL, row.reciprocal).input(1);
        ASSERT_TRUE(r.start());
        EXPECT_FALSE(r.update()) << "nothing before a value";
        r.value(row.input, 5);
        ASSERT_TRUE(r.update());
        EXPECT_DOUBLE_EQ(r.reader.last(), row.expected);
    }
    Rig<ScalarOutput> linear;
    // Multiplier first, then offset: 3 * 2 + 10 = 16. The other order would give 26.
    linear.f64(VID_MULTIPLIER, 2).f64(VID_OFFSET, 10).input(1);
    linear.value(3, 6);
    EXPECT_FALSE(linear.update()) << "nothing before the start";
    ASSERT_TRUE(linear.start());
    EXPECT_FALSE(linear.update()) << "the start drops a value taken before it";
    // The same number as before the start but with stamp 7, so the stamp check below tells this
    // value from the dropped one of stamp 6.
    linear.value(3, 7);
    ASSERT_TRUE(linear.update());
    EXPECT_EQ(linear.reader.last(), 16);
    EXPECT_EQ(linear.reader.valueTimes.back(), 7u);
    // The same value again moves the stamp; a new one is scaled afresh.
    linear.value(3, 9);
    // An unchanged number still has to make update() return true, because readers judge the age of
    // a value by its stamp.
    ASSERT_TRUE(linear.update());
    EXPECT_EQ(linear.reader.last(), 16);
    EXPECT_EQ(linear.reader.valueTimes.back(), 9u);
    linear.value(5, 11);
    ASSERT_TRUE(linear.update());
    EXPECT_EQ(linear.reader.last(), 20);
    EXPECT_EQ(linear.reader.valueTimes.back(), 11u);
}

TEST_F(ComputedTest, FunctionTablesInterpolateOrTakeTheNearestPoint)
{
    struct Row
    {
        bool interpolate;
        double input;
        double expected;
    };
    // The points are (0, 0), (10, 100) and (20, 0). Between points the line is followed: 12.5 is a
    // quarter of the way down from 100 to 0, so 75. Outside the table the end point's output
    // holds: 25 gives 0, where extending the last line would give -50. Without interpolation the
    // nearer point wins, and the tie at 15 goes to the lower point, giving 100.
    const Row rows[] = { { true, 5, 50 }, { true, 25, 0 }, { true, -3, 0 }, { true, 10, 100 },
        { true, 15, 50 }, { true, 12.5, 75 }, { false, 14, 100 }, { false, 15, 100 }, { false, 16, 0 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.interpolate ? "interpolated " : "nearest ") << row.input);
        Rig<FunctionOutput> r;
        r.i16(VID_COUNT, 3);
        // Inputs and outputs are two lists paired by position: the first output belongs to the
        // first input, although all the inputs are loaded before any output.
        for (double x : { 0.0, 10.0, 20.0 })
            r.f64(VID_FTI_DOUBLE, x);
        for (double y : { 0.0, 100.0, 0.0 })
            r.f64(VID_FTO_DOUBLE, y);
        r.u8(VID_INTERPOLATE, row.interpolate).input(1);
        ASSERT_TRUE(r.start());
        r.value(row.input, 1);
        ASSERT_TRUE(r.update());
        EXPECT_DOUBLE_EQ(r.reader.last(), row.expected);
    }
}

TEST_F(ComputedTest, FunctionTablesWithMissingPoints)
{
    Rig<FunctionOutput> partial;
    // The count allows three points but two are loaded. The input 25 lies past the last loaded
    // point (10, 100), so that point's output is the answer; the unfilled third place must not act
    // as a point.
    partial.i16(VID_COUNT, 3).f64(VID_FTI_DOUBLE, 0).f64(VID_FTI_DOUBLE, 10).f64(VID_FTO_DOUBLE, 0).f64(VID_FTO_DOUBLE, 100);
    partial.input(1);
    ASSERT_TRUE(partial.start());
    partial.value(25, 1);
    ASSERT_TRUE(partial.update());
    EXPECT_EQ(partial.reader.last(), 100) << "only the loaded points count";

    Rig<FunctionOutput> empty;
    // A table without points is still a valid setting: start() succeeds, and it is update() that
    // holds back.
    empty.i16(VID_COUNT, 4).input(1);
    ASSERT_TRUE(empty.start());
    empty.value(3, 1);
    EXPECT_FALSE(empty.update()) << "no point: nothing published";

    // Each list is checked against the count on its own. With a count of 1 the first point of
    // either tag fits and the second is refused, whether or not the other list holds anything.
    for (std::uint16_t tag : { VID_FTI_DOUBLE, VID_FTO_DOUBLE }) {
        SCOPED_TRACE(tag == VID_FTI_DOUBLE ? "inputs" : "outputs");
        Rig<FunctionOutput> over;
        over.i16(VID_COUNT, 1).f64(tag, 1).f64(tag, 2);
        EXPECT_EQ(over.loaded, (std::vector<bool> { true, true, false })) << "a point beyond the count is refused";
    }
}

// Math programs

std::vector<MathItem> program(std::initializer_list<std::pair<char, double>> items)
{
    std::vector<MathItem> out;
    // Index given to the next input item. Inputs are numbered by their place in the program, so
    // the number paired with 'i' is ignored.
    double input = 0;
    for (const auto& [kind, v] : items) {
        MathItem item;
        // 'c' makes a constant with value v, 'i' an input token holding its index, and any other
        // letter an operator or function token whose code is v.
        if (kind == 'c') {
            item.kind = 1;
            item.value = v;
        } else if (kind == 'i') {
            item.token = MathInput;
            // Post-increment: the first input item gets index 0, the second index 1.
            item.value = input++;
        } else {
            item.token = static_cast<std::uint16_t>(v);
        }
        out.push_back(item);
    }
    return out;
}

TEST(MathPrograms, EvaluateLeftToRight)
{
    // `a` and `b` are equal pairs; the names only help reading. Which input either one reads
    // depends on its position in the program.
    const std::pair<char, double> a { 'i', 0 }, b { 'i', 0 }, add { 't', MathAdd }, sub { 't', MathSubtract },
        mul { 't', MathMultiply }, div { 't', MathDivide }, open { 't', MathOpen }, close { 't', MathClose },
        sqrt { 't', MathSqrt }, pi { 't', MathPi }, invalid { 't', 18 }, ignored { 't', 8 },
        invalid24 { 't', 24 }, above { 't', 25 };
    const auto c = [](double v) { return std::pair<char, double> { 'c', v }; };
    struct Row
    {
        const char* name;
        std::vector<MathItem> items;
        double expected;
        bool complete;
    };
    // There is no operator precedence: 1 + 2 * 2 runs as (1 + 2) * 2 = 6, not 5. Errors come out
    // as the number 2147483647 and can be calculated with, as in 2147483647 - 7 = 2147483640.
    // `complete` is a separate verdict: a division by zero or two operands in a row leaves it
    // true, while an invalid token, a function without its bracket or a stray close bracket makes
    // it false.
    const Row rows[] = {
        { "(a add b) multiply 2", program({ open, a, add, b, close, mul, c(2) }), 6, true },
        { "a add b multiply 2", program({ a, add, b, mul, c(2) }), 6, true },
        { "subtract a multiply 3", program({ sub, a, mul, c(3) }), -3, true },
        { "a b", program({ a, b }), 2147483647, true },
        { "division by zero", program({ a, div, c(0) }), 2147483647, true },
        { "an error goes on as an operand", program({ a, div, c(0), add, c(1) }), 2147483648.0, true },
        { "sqrt(4) add 1", program({ sqrt, open, c(4), close, add, c(1) }), 3, true },
        { "a function last", program({ a, add, sqrt }), 3333, true },
        { "a function without bracket", program({ sqrt, c(4) }), 2147483647, false },
        { "pi", program({ pi }), 3.141592654, true },
        { "an invalid token", program({ a, add, invalid }), 2147483647, false },
        { "ignored tokens", program({ a, ignored, add, c(2) }), 3, true },
        { "the other invalid token", program({ a, add, invalid24 }), 2147483647, false },
        { "tokens above 24 are ignored", program({ a, above, add, c(2) }), 3, true },
        { "a close bracket outside brackets", program({ a, close }), 2147483647, false },
        { "an error in brackets is an operand", program({ open, a, b, close, sub, c(7) }), 2147483640, true },
        { "empty brackets", program({ open, close }), 0, true },
    };
    // These are the values of `a` and `b` in the rows where both appear in that order: a is 1, b
    // is 2.
    const std::vector<double> inputs { 1, 2 };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts as false, so the rows expecting true prove that evaluate() sets it.
        bool complete = false;
        EXPECT_DOUBLE_EQ(MathOutput::evaluate(row.items, inputs, complete), row.expected);
        EXPECT_EQ(complete, row.complete);
    }
    // The first input token reads the first linked input: with b linked first it is -6.
    bool complete = false;
    // `b` is the sole input item here, so it gets index 0 and reads the 2: -2 * 3 = -6. Indexing
    // by name would read the 1 and give -3.
    EXPECT_DOUBLE_EQ(MathOutput::evaluate(program({ sub, b, mul, c(3) }), { 2, 1 }, complete), -6);
}

TEST(MathPrograms, DeepBracketsAreAnErrorNotACrash)
{
    // 20000 open brackets with none closed. The evaluator has to give up at its nesting limit and
    // return the error number; going one call deeper for each bracket could exhaust the stack.
    std::vector<MathItem> items;
    for (int i = 0; i < 20000; ++i) {
        MathItem open;
        open.token = MathOpen;
        items.push_back(open);
    }
    bool complete = false;
    EXPECT_EQ(MathOutput::evaluate(items, {}, complete), 2147483647.0);
}

// Brackets and function calls nest up to the limit; one level more is a syntax error.
TEST(MathPrograms, NestingStopsAtItsLimit)
{
    const auto token = [](std::uint16_t t) {
        MathItem item;
        item.token = t;
        return item;
    };
    const auto constant = [](double v) {
        MathItem item;
        item.kind = 1;
        item.value = v;
        return item;
    };
    // `brackets` open brackets around sqrt(4), or around 4 alone.
    const auto nested = [&](int brackets, bool function) {
        std::vector<MathItem> items(static_cast<std::size_t>(brackets), token(MathOpen));
        if (function) {
            items.push_back(token(MathSqrt));
            items.push_back(token(MathOpen));
        }
        items.push_back(constant(4));
        if (function)
            items.push_back(token(MathClose));
        // Closes the outer brackets only; the bracket of the function was closed just above.
        items.insert(items.end(), static_cast<std::size_t>(brackets), token(MathClose));
        return items;
    };
    constexpr int limit = MathOutput::kMaxDepth;
    struct Row
    {
        const char* name;
        int brackets;
        bool function;
        double expected;
        bool complete;
    };
    // A function uses up one level through its own bracket. With limit - 1 brackets around it,
    // that bracket is exactly at the limit and still works; with `limit` brackets it is one too
    // deep.
    const Row rows[] = {
        { "brackets one below the limit", limit - 1, false, 4, true },
        { "brackets at the limit", limit, false, 4, true },
        { "brackets one above the limit", limit + 1, false, 2147483647, false },
        { "a function one below the limit", limit - 2, true, 2, true },
        { "a function whose bracket reaches the limit", limit - 1, true, 2, true },
        { "a function whose bracket passes the limit", limit, true, 2147483647, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts as true, the reverse of the table test above, so the rows expecting false prove
        // that evaluate() clears it.
        bool complete = true;
        EXPECT_DOUBLE_EQ(MathOutput::evaluate(nested(row.brackets, row.function), {}, complete), row.expected);
        EXPECT_EQ(complete, row.complete);
    }
}

TEST_F(ComputedTest, MathOutputsWaitForEveryInput)
{
    Rig<MathOutput> r;
    // Constants and tokens share one list and one count, and their load order is the program.
    // These five items read (input 1 + input 2) * 2.
    r.i16(VID_COUNT, 5).i16(VID_OPERATOR, MathInput).i16(VID_OPERATOR, MathAdd).i16(VID_OPERATOR, MathInput);
    r.i16(VID_OPERATOR, MathMultiply).f64(VID_DOUBLE, 2).input(1).input(2);
    ASSERT_TRUE(r.start());
    r.value(1, 40, 1);
    // One of two inputs has a value, so nothing may be calculated yet.
    EXPECT_FALSE(r.update());
    r.value(2, 30, 2);
    ASSERT_TRUE(r.update());
    // (1 + 2) * 2 = 6. Of the stamps 40 and 30 the older one is published, since a result is no
    // fresher than its oldest operand.
    EXPECT_EQ(r.reader.last(), 6);
    EXPECT_EQ(r.reader.valueTimes.back(), 30u) << "the oldest input's stamp";
    // A changed input is worked in; the same value again only moves its stamp.
    r.value(4, 50, 1);
    // (4 + 2) * 2 = 12: the second input's earlier 2 is kept and used again.
    ASSERT_TRUE(r.update());
    EXPECT_EQ(r.reader.last(), 12);
    r.value(4, 60, 1);
    // Both inputs are refreshed, with stamps 60 and 70, so the published stamp moves on to the
    // older of these, 60, while the result stays 12.
    r.value(2, 70, 2);
    ASSERT_TRUE(r.update());
    EXPECT_EQ(r.reader.last(), 12);
    EXPECT_EQ(r.reader.valueTimes.back(), 60u);

    Rig<MathOutput> missing;
    missing.i16(VID_COUNT, 3).i16(VID_OPERATOR, MathInput).i16(VID_OPERATOR, MathAdd).i16(VID_OPERATOR, MathInput);
    missing.input(1);
    ASSERT_TRUE(missing.start());
    // The single linked input has a value, yet the second input token has nothing to read, so the
    // program must stay silent instead of using a made-up operand.
    missing.value(1, 1, 1);
    EXPECT_FALSE(missing.update()) << "two input tokens, one input";

    // No more items than the count: a constant or token past it is refused.
    Rig<MathOutput> full;
    // The count of 2 is used up by the constant 2 and the input token. The constant 3 and the add
    // token after them are both refused, so neither kind of item has room of its own.
    full.i16(VID_COUNT, 2).f64(VID_DOUBLE, 2).i16(VID_OPERATOR, MathInput).f64(VID_DOUBLE, 3).i16(VID_OPERATOR, MathAdd);
    EXPECT_EQ(full.loaded, (std::vector<bool> { true, true, true, false, false }));
    // A count of none is a program of no items; a negative count is refused.
    Rig<MathOutput> none;
    none.i16(VID_COUNT, 0).f64(VID_DOUBLE, 2);
    EXPECT_EQ(none.loaded, (std::vector<bool> { true, false }));
    Rig<MathOutput> negative;
    negative.i16(VID_COUNT, -1);
    EXPECT_EQ(negative.loaded, (std::vector<bool> { false }));

    Rig<MathOutput> constant;
    constant.i16(VID_COUNT, 1).f64(VID_DOUBLE, 9);
    ASSERT_TRUE(constant.start());
    // There is no input stamp to pass on, so the clock is set to a recognisable time before the
    // update.
    at(1234);
    ASSERT_TRUE(constant.update());
    EXPECT_EQ(constant.reader.last(), 9);
    EXPECT_EQ(constant.reader.valueTimes.back(), 1234u) << "without inputs the current time";
}

TEST_F(ComputedTest, BitsAndBitTexts)
{
    Rig<BitOutput> bits;
    bits.u16(VID_BITMASK, 0x0F).input(1);
    ASSERT_TRUE(bits.start());
    EXPECT_FALSE(bits.update());
    bits.value(0x1234, 3);
    ASSERT_TRUE(bits.update());
    // 0x1234 & 0x0F = 4.
    EXPECT_EQ(bits.reader.last(), 4);
    bits.value(0, 4);
    bits.update();
    EXPECT_EQ(bits.reader.last(), 0);

    // Only the first role carries the value.
    Rig<BitOutput> twoRoles;
    twoRoles.u16(VID_BITMASK, 0x0F).input(1).input(2);
    ASSERT_TRUE(twoRoles.start());
    twoRoles.value(0x1234, 3);
    // Were role 2 read as well, 0x0F0F & 0x0F would publish 15 in place of 4.
    twoRoles.value(0x0F0F, 4, 2);
    ASSERT_TRUE(twoRoles.update());
    EXPECT_EQ(twoRoles.reader.last(), 4);

    // A count of 0 is accepted as an empty list; a negative one is refused when it is loaded,
    // before start().
    EXPECT_TRUE(Rig<BitStringOutput>().i16(VID_COUNT, 0).loaded[0]) << "no entries";
    EXPECT_FALSE(Rig<BitStringOutput>().i16(VID_COUNT, -1).loaded[0]);

    Rig<BitStringOutput> texts;
    // An entry is a mask followed by its text, and two entries fill the count. The third entry is
    // refused in all its parts: the short mask, the long mask and the text.
    texts.i16(VID_COUNT, 2).u16(VID_BITMASK, 0x01).text(VID_VARSTR, "ONE").u16(VID_BITMASK, 0x03).text(VID_VARSTR, "THREE");
    EXPECT_EQ(texts.loaded, std::vector<bool>(5, true));
    texts.u16(VID_BITMASK, 0x04).u32(VID_LONG_BITMASK, 0x04).text(VID_VARSTR, "FOUR");
    EXPECT_EQ(texts.loaded, (std::vector<bool> { true, true, true, true, true, false, false, false }))
        << "no more entries than the count";
    texts.input(1);
    ASSERT_TRUE(texts.start());
    EXPECT_FALSE(texts.update()) << "no value yet";
    EXPECT_TRUE(texts.reader.texts.empty());
    // 3 contains all the bits of both masks, 0x01 and 0x03, so the load order decides.
    texts.value(3, 1);
    ASSERT_TRUE(texts.update());
    EXPECT_EQ(texts.reader.texts.back(), "ONE") << "the first match wins";
    // 2 lacks bit 0, which both masks need. Sharing bit 1 with 0x03 is not enough for a match.
    texts.value(2, 2);
    texts.update();
    // The empty text has to be published; keeping quiet would leave "ONE" showing.
    EXPECT_EQ(texts.reader.texts.back(), "") << "no match: an empty text";
}

// A long bit mask keeps its bits above 15; a text needs every bit of its mask.
TEST_F(ComputedTest, BitTextsOfLongMasksNeedTheirHighBits)
{
    Rig<BitStringOutput> texts;
    texts.i16(VID_COUNT, 2).u32(VID_LONG_BITMASK, 0x30000).text(VID_VARSTR, "HIGH");
    texts.u16(VID_BITMASK, 0x0001).text(VID_VARSTR, "LOW");
    ASSERT_EQ(texts.loaded, std::vector<bool>(5, true));
    texts.input(1);
    ASSERT_TRUE(texts.start());
    const struct
    {
        double value;
        // "HIGH" needs bits 16 and 17 together, so 0x10001 and 0x20001 fall through to "LOW" on
        // bit 0, and 0x10000 matches neither. A mask cut to 16 bits would become 0, which any
        // value satisfies, and each row would then read "HIGH".
        const char* text;
    } rows[] = { { 0x30000, "HIGH" }, { 0x10001, "LOW" }, { 0x20001, "LOW" }, { 1, "LOW" }, { 0x10000, "" } };
    // Each row gets a new stamp, so update() has something new to publish even when the text
    // repeats.
    std::uint32_t stamp = 1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        texts.value(row.value, stamp++);
        ASSERT_TRUE(texts.update());
        EXPECT_EQ(texts.reader.texts.back(), row.text);
    }
}

// Statistics

TEST_F(ComputedTest, AMaximumRestartsOnARisingReset)
{
    Rig<MaxOutput> r;
    r.u16(VID_RESET_TYPE, 0).input(1).input(StatisticOutput::kResetRole);
    ASSERT_TRUE(r.start());
    // Feeds one sample and returns the maximum published last. The samples all carry stamp 1, so a
    // statistic has to take them by arrival, not by a newer stamp.
    const auto feed = [&](double v) {
        r.value(v, 1, 1);
        r.update();
        return r.reader.last();
    };
    EXPECT_EQ(feed(5), 5);
    EXPECT_EQ(feed(3), 5);
    // The 0 gives the following 1 something to rise from. The restart only drops the old maximum;
    // the new one begins with the next sample, which is why 2 is then the maximum although 5 was
    // seen before.
    r.value(0, 1, StatisticOutput::kResetRole);
    r.value(1, 2, StatisticOutput::kResetRole);
    EXPECT_EQ(feed(2), 2) << "restarted at the next value";
    // The reset input goes from 1 to 1, which is no rise. The maximum stays 2, and the smaller
    // sample 1 does not replace it.
    r.value(1, 3, StatisticOutput::kResetRole);
    EXPECT_EQ(feed(1), 2) << "staying at 1 does not restart it";
    EXPECT_FALSE(Rig<MaxOutput>().u16(VID_RESET_TYPE, 4).loaded[0]) << "reset types above 3 are refused";
}

TEST_F(ComputedTest, EachResetTypeRestartsAMaximumOnItsOwnChange)
{
    // Works as a marker because no row uses -1 as a real reset value.
    constexpr double kNone = -1; // no reset value before
    struct Row
    {
        std::uint16_t type;
        double before, now;
        bool restarts;
    };
    // Types 0 and 1 look at a change: 0 to 1 restarts type 0, 1 to 0 restarts type 1, and a first
    // reset value with nothing before it restarts neither. Types 2 and 3 look at the arriving
    // value alone: non-zero for type 2, zero for type 3, even when it repeats the value before or
    // is the first one.
    const Row rows[] = {
        { 0, 0, 1, true }, { 0, 1, 2, false }, { 0, 0, 0, false }, { 0, kNone, 1, false },
        { 1, 1, 0, true }, { 1, 0, 0, false }, { 1, 1, 2, false }, { 1, kNone, 0, false },
        { 2, 1, 1, true }, { 2, kNone, 3, true }, { 2, 1, 0, false },
        { 3, 0, 0, true }, { 3, kNone, 0, true }, { 3, 0, 1, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << ", " << row.before << " to " << row.now);
        Rig<MaxOutput> r;
        r.u16(VID_RESET_TYPE, row.type).input(1).input(StatisticOutput::kResetRole);
        ASSERT_TRUE(r.loaded[0]);
        ASSERT_TRUE(r.start());
        // Sent before any sample, so whatever restart it may cause has no maximum to drop.
        if (row.before != kNone)
            r.value(row.before, 1, StatisticOutput::kResetRole);
        // The reset value arrives between the samples 10 and 5. After a restart the maximum knows
        // only the 5; without one it is still 10.
        r.value(10, 2, 1);
        r.value(row.now, 3, StatisticOutput::kResetRole);
        r.value(5, 4, 1);
        ASSERT_TRUE(r.update());
        EXPECT_EQ(r.reader.last(), row.restarts ? 5 : 10);
    }
}

TEST_F(ComputedTest, AveragesAndTheirLongRun)
{
    Rig<AverageOutput> r;
    r.input(1);
    ASSERT_TRUE(r.start());
    for (double v : { 2.0, 4.0, 6.0 })
        r.value(v, 1, 1);
    ASSERT_TRUE(r.update());
    EXPECT_DOUBLE_EQ(r.reader.last(), 4);

    Rig<AverageOutput> longRun;
    // Sets the running average and its count as if many samples had been taken. The next sample
    // moves the average by difference / count: (1048576 - 0) / 1048576 = 1.
    longRun.f64(VID_AVERAGE, 0).i32(VID_LONG_COUNT, 1048576).input(1);
    ASSERT_TRUE(longRun.start());
    longRun.value(1048576, 1, 1);
    ASSERT_TRUE(longRun.update());
    EXPECT_DOUBLE_EQ(longRun.reader.last(), 1) << "a 1/1048576 step";
    EXPECT_EQ(longRun.out->sampleCount(), 1048576) << "the count stops";
}

TEST_F(ComputedTest, AMinimumKeepsItsValueInItsSlot)
{
    // Clears the valid mark first, so the framIsValid() check below shows that the output itself
    // set it.
    framSetValid(0);
    {
        // The scope ends the first output before the second one opens the same slot, like a
        // restart: the value can only pass through the persistent memory.
        Rig<MinOutput> r;
        r.input(1);
        // Has to come before start(), because the start is where a stored value is read back.
        r.out->setPersistent(true, 3216);
        ASSERT_TRUE(r.start());
        r.value(7, 1, 1);
        r.value(3, 2, 1);
        r.value(9, 3, 1);
        // No update() has run, so the slot is written as samples arrive and not when the result is
        // published.
        EXPECT_DOUBLE_EQ(framReadDouble(3216), 3);
        EXPECT_TRUE(framIsValid());
    }
    Rig<MinOutput> again;
    again.input(1);
    again.out->setPersistent(true, 3216);
    ASSERT_TRUE(again.start());
    // No sample has been fed to this output; the stored 3 alone must be enough to publish.
    ASSERT_TRUE(again.update()) << "read back: it has a value";
    EXPECT_DOUBLE_EQ(again.reader.last(), 3);
}

// Filters

TEST_F(ComputedTest, NoiseLimitsDropValuesOutside)
{
    Rig<NoiseLimitOutput> r;
    r.f64(VID_MIN, 0).f64(VID_MAX, 100).input(1);
    ASSERT_TRUE(r.start());
    r.value(50, 1);
    // Dropped entirely: neither the number nor its stamp is kept, so the published 50 still
    // carries stamp 1 and goes on ageing.
    r.value(150, 2);
    ASSERT_TRUE(r.update());
    EXPECT_EQ(r.reader.last(), 50);
    EXPECT_EQ(r.reader.valueTimes.back(), 1u);
}

TEST_F(ComputedTest, NoiseLimitsKeepValuesOnTheirBoundsAndOnlyTheSetSides)
{
    struct Row
    {
        const char* name;
        bool low, high;
        double value;
        bool taken;
    };
    // The bounds belong to the accepted range: 0 and 100 pass, -0.5 and 100.5 do not. A bound that
    // was not loaded must not act as a limit of 0 or any other number, so -1e6 passes when only
    // the high bound is set.
    const Row rows[] = {
        { "on the low bound", true, true, 0, true },
        { "just below the low bound", true, true, -0.5, false },
        { "on the high bound", true, true, 100, true },
        { "just above the high bound", true, true, 100.5, false },
        { "far below without a low bound", false, true, -1e6, true },
        { "above the high bound without a low one", false, true, 101, false },
        { "far above without a high bound", true, false, 1e6, true },
        { "below the low bound without a high one", true, false, -1, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig<NoiseLimitOutput> r;
        if (row.low)
            r.f64(VID_MIN, 0);
        if (row.high)
            r.f64(VID_MAX, 100);
        r.input(1);
        ASSERT_TRUE(r.start());
        // A value inside both bounds, taken in each row. It is what remains published when the
        // second value is dropped.
        r.value(50, 1);
        r.value(row.value, 2);
        ASSERT_TRUE(r.update());
        EXPECT_EQ(r.reader.last(), row.taken ? row.value : 50);
        EXPECT_EQ(r.reader.valueTimes.back(), row.taken ? 2u : 1u);
    }
}

TEST_F(ComputedTest, NoiseRatesDropFastJumpsOnceSettled)
{
    Rig<NoiseRateOutput> r;
    r.f64(VID_FILTER_RATE, 10).input(1);
    ASSERT_TRUE(r.start());
    // Two steps within the rate settle the filter: 0.5 in 100 ms is 5 per second against a limit
    // of 10. After the first of them it is still settling; update() then returns true, but the
    // reader receives nothing.
    r.value(0, 1000);
    r.value(0.5, 1100);
    EXPECT_TRUE(r.out->settling());
    EXPECT_TRUE(r.update());
    EXPECT_TRUE(r.reader.values.empty()) << "nothing while settling";
    r.value(1.0, 1200);
    EXPECT_FALSE(r.out->settling());
    // 5 in 100 ms is 50 per second, so the value is dropped and 1.0 stays published.
    r.value(6.0, 1300);
    r.update();
    EXPECT_EQ(r.reader.last(), 1.0) << "5 in 100 ms is too fast";
    // 1100 ms after the last value taken, the same jump of 5 is about 4.5 per second, below the
    // limit of 10.
    r.value(6.0, 2300);
    r.update();
    EXPECT_EQ(r.reader.last(), 6.0) << "the same jump over more than a second is taken";
}

TEST_F(ComputedTest, ARateAtTheLimitIsNotTooFast)
{
    Rig<NoiseRateOutput> r;
    r.f64(VID_FILTER_RATE, 10).input(1);
    ASSERT_TRUE(r.start());
    r.value(0, 1000);
    r.value(1.0, 1100); // 10 per second
    r.value(2.0, 1200);
    EXPECT_FALSE(r.out->settling()) << "two steps at the limit settle it";
    r.value(3.0, 1300);
    r.update();
    EXPECT_EQ(r.reader.last(), 3.0);
    // A drop of 1.0 in 100 ms is again exactly 10 per second; the size of the step counts, not its
    // sign.
    r.value(2.0, 1400);
    r.update();
    EXPECT_EQ(r.reader.last(), 2.0) << "downwards too";
}

TEST_F(ComputedTest, TimeFiltersOverARollingWindow)
{
    Rig<TimeFilterOutput> r;
    // Modifier 2 averages over the rolling window, weighted by how long each value stood.
    r.u16(VID_UPDATE_PERIOD, 1000).u16(VID_ROLLING_PERIOD, 1000).u16(VID_ROLLING_MODIFIER, 2).input(1);
    ASSERT_TRUE(r.start());
    r.value(0, 1000);
    ASSERT_TRUE(r.update());
    EXPECT_EQ(r.reader.last(), 0) << "the first sample is published first";
    r.value(10, 1500);
    EXPECT_FALSE(r.update());
    r.value(10, 2000);
    // 0 stood from 1000 to 1500 and 10 from 1500 to 2000: (0 * 500 + 10 * 500) / 1000 = 5. A plain
    // mean of the three samples would be 6.67.
    ASSERT_TRUE(r.update());
    EXPECT_DOUBLE_EQ(r.reader.last(), 5) << "time-weighted over 1000..2000";

    Rig<TimeFilterOutput> maximum;
    // Modifier 0 publishes the maximum. The first sample goes out at stamp 10, so the next result
    // is due from 110 on, and the 7 of stamp 50 must be remembered until then.
    maximum.u16(VID_UPDATE_PERIOD, 100).u16(VID_ROLLING_MODIFIER, 0).input(1);
    ASSERT_TRUE(maximum.start());
    maximum.value(1, 10);
    maximum.update();
    for (auto [v, t] : { std::pair { 7.0, 50u }, { 3.0, 90u }, { 2.0, 110u } })
        maximum.value(v, t);
    ASSERT_TRUE(maximum.update());
    EXPECT_EQ(maximum.reader.last(), 7);

    // Modifier 3: the latest value, at most once a period from the last one published.
    Rig<TimeFilterOutput> latest;
    latest.u16(VID_UPDATE_PERIOD, 100).u16(VID_ROLLING_MODIFIER, 3).input(1);
    ASSERT_TRUE(latest.start());
    const struct
    {
        double value;
        std::uint32_t stamp;
        // 7 goes out at 120, so the next value is due from 220 on. 215 is therefore too early,
        // though it would be late enough if periods were counted from the first stamp (10, 110,
        // 210). The 9 of stamp 60 is never published: values between two publications are passed
        // over.
        bool published;
    } rows[] = { { 1, 10, true }, { 5, 50, false }, { 9, 60, false }, { 7, 120, true }, { 3, 215, false },
        { 4, 230, true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stamp);
        latest.value(row.value, row.stamp);
        EXPECT_EQ(latest.update(), row.published);
        if (row.published) {
            EXPECT_EQ(latest.reader.last(), row.value);
        }
    }
}

// A rolling window longer than the update period keeps its samples over several updates: the
// maximum of 300 ms stays until its sample has left the window.
TEST_F(ComputedTest, ARollingMaximumKeepsItsSamplesForTheWholeWindow)
{
    Rig<TimeFilterOutput> r;
    r.u16(VID_UPDATE_PERIOD, 100).u16(VID_ROLLING_PERIOD, 300).u16(VID_ROLLING_MODIFIER, 0).input(1);
    ASSERT_TRUE(r.start());
    const struct
    {
        double value;
        std::uint32_t stamp;
        // At 450 the window reaches back to 150. The 9 of stamp 10 and the 1 of stamp 120 have
        // left it, so the 2 of stamp 230 is the maximum. At 230 the window still covers the 9.
        double published;
    } rows[] = { { 9, 10, 9 }, { 1, 120, 9 }, { 2, 230, 9 }, { 0, 450, 2 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stamp);
        r.value(row.value, row.stamp);
        ASSERT_TRUE(r.update());
        EXPECT_EQ(r.reader.last(), row.published);
    }
}

// Only the values of role 1 are filtered, numbers and integers alike.
TEST_F(ComputedTest, TimeFiltersTakeOnlyTheirFirstRole)
{
    for (const bool integer : { false, true }) {
        SCOPED_TRACE(integer ? "integer" : "number");
        Rig<TimeFilterOutput> r;
        r.u16(VID_UPDATE_PERIOD, 1000).u16(VID_ROLLING_PERIOD, 1000).u16(VID_ROLLING_MODIFIER, 2).input(1);
        ASSERT_TRUE(r.start());
        // Integers enter through a callback of their own, so the role has to be checked on both
        // paths; role 2 is not linked here.
        if (integer)
            r.out->onInputInteger(50, 1000, 2);
        else
            r.value(50, 1000, 2);
        EXPECT_FALSE(r.update()) << "nothing to filter yet";
        // Role 1 by default. It is published at once as the first sample, which shows that the 50
        // neither entered the average nor started a period.
        r.value(4, 1000);
        ASSERT_TRUE(r.update());
        EXPECT_EQ(r.reader.last(), 4);
    }
}

TEST_F(ComputedTest, TimeOutsPublishTheirDefault)
{
    Rig<TimeOutOutput> r;
    r.f64(VID_DOUBLE, -1).u16(VID_MILLISECS, 50).input(1);
    EXPECT_EQ(r.out->timeout(), 100) << "below 100 becomes 100";
    ASSERT_TRUE(r.start());
    // The value is already 50 ms old on arrival. Age runs from the stamp: at 1051 it is 101 ms,
    // over the timeout of 100, while only 51 ms have passed since it arrived.
    at(1000);
    r.value(5, 950);
    ASSERT_TRUE(r.update());
    EXPECT_EQ(r.reader.last(), 5);
    at(1051);
    r.update();
    EXPECT_EQ(r.reader.last(), -1);
    // The default carries the current time as its stamp, not the 950 of the value it replaces.
    EXPECT_EQ(r.reader.valueTimes.back(), 1051u);
}

TEST_F(ComputedTest, OnChangeFlagsFollowChanges)
{
    Rig<OnChangeOutput> r;
    // The first setting is the hold time of the flag, the second the quiet time after the start.
    r.u16(VID_MILLISECS, 1000).u16(VID_TIME_DELAY_MS, 2000).input(1);
    at(0);
    ASSERT_TRUE(r.start());
    r.value(1, 100);
    // A real change from 1 to 2, but at 1500, inside the quiet time that began with the start at
    // 0. It must not be signalled later either: the next publication belongs to the change at
    // 3000.
    r.value(2, 1500);
    at(1600);
    EXPECT_FALSE(r.update()) << "changes in the first 2000 ms are not signalled";
    r.value(3, 3000);
    at(3000);
    ASSERT_TRUE(r.update());
    EXPECT_EQ(r.reader.last(), 1);
    at(3900);
    // 900 ms after the change the flag is still held, and an unchanged flag is not published
    // again.
    EXPECT_FALSE(r.update());
    at(4001);
    ASSERT_TRUE(r.update());
    EXPECT_EQ(r.reader.last(), 0) << "holdTime after the last change";
}

// Direction 1 turns the flag over: set while the input keeps still for the hold time, clear on a change.
TEST_F(ComputedTest, OnChangeDirectionTurnsTheFlagOver)
{
    struct Row
    {
        std::uint8_t direction;
        std::vector<double> published;
    };
    // Direction 0 has nothing to report at 1101, shows 1 for the change at 1200 and 0 at 2300,
    // once the hold time is over. Direction 1 starts with 1 at 1101 because the input has been
    // still for 1001 ms, then gives 0 and 1 at the same later times. Direction 2 behaves like 1.
    const Row rows[] = { { 0, { 1, 0 } }, { 1, { 1, 0, 1 } }, { 2, { 1, 0, 1 } } };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.direction));
        Rig<OnChangeOutput> r;
        r.u16(VID_MILLISECS, 1000).u16(VID_TIME_DELAY_MS, 0).u8(VID_DIRECTION, row.direction).input(1);
        at(0);
        ASSERT_TRUE(r.start());
        r.value(5, 100);
        std::vector<double> published;
        // 0.0 marks a step in which only time passes; no value is sent for it.
        for (const auto& [value, time] : { std::pair { 0.0, 1101u }, std::pair { 6.0, 1200u }, std::pair { 0.0, 2300u } }) {
            if (value != 0)
                r.value(value, time);
            at(time);
            // Collects real publications only, so a flag published twice without a change would
            // show up as an extra entry.
            if (r.update())
                published.push_back(r.reader.last());
        }
        EXPECT_EQ(published, row.published);
    }
}

TEST_F(ComputedTest, OnChangeTakesNoValueBeforeItsStartOrOfARoleItLacks)
{
    Rig<OnChangeOutput> r;
    r.u16(VID_MILLISECS, 1000).u16(VID_TIME_DELAY_MS, 0).input(1);
    at(0);
    // Had this been kept, the 5 after the start would count as a change from 1 and raise the flag.
    r.value(1, 100); // not started yet
    ASSERT_TRUE(r.start());
    r.value(5, 200); // the first value: nothing to compare with
    // Role 2 is not linked. Taken as an input, the 7 would look like a change from 5.
    r.value(7, 300, 2);
    at(300);
    EXPECT_FALSE(r.update()) << "no change signalled";
    r.value(6, 400);
    at(400);
    ASSERT_TRUE(r.update());
    EXPECT_EQ(r.reader.last(), 1);
}

TEST_F(ComputedTest, ConditionsJoinedByLogicWithADelay)
{
    struct Row
    {
        std::uint8_t logic;
        bool a, b, expected;
    };
    // Logic 1 needs both conditions, 2 is content with either, 3 turns two false ones into true,
    // and 4 and 5 turn two true ones into false. For 9 the result is true, the same as the first
    // condition by itself.
    const Row rows[] = { { 1, true, false, false }, { 1, true, true, true }, { 2, false, true, true },
        { 3, false, false, true }, { 3, true, false, false }, { 4, true, true, false }, { 4, true, false, true },
        { 5, true, false, true }, { 5, true, true, false }, { 9, true, false, true } };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.logic) << " " << row.a << row.b);
        Rig<OOROutput> r;
        // Comparator 2 means above, so 11 holds against the limit 10 and 9 does not. Two
        // conditions need one logic operation, the one that joins the second to the first.
        r.i16(VID_COUNT, 2).f64(VID_DOUBLE, 10).u8(VID_COMPARATOR, 2).f64(VID_DOUBLE, 10).u8(VID_COMPARATOR, 2);
        r.u8(VID_LOGIC, row.logic).input(1).input(2);
        ASSERT_TRUE(r.start());
        r.value(row.a ? 11 : 9, 1, 1);
        r.value(row.b ? 11 : 9, 1, 2);
        r.update();
        EXPECT_EQ(r.out->active(), row.expected);
    }

    // A condition with no logic operation of its own leaves the result as it stands. A second count
    // starts the lists afresh (with the old operations still in the list's memory).
    for (const bool second : { false, true }) {
        SCOPED_TRACE(second ? "third condition true" : "third condition false");
        Rig<OOROutput> r;
        // The first count is followed by two operations of type 2 (or); the second count drops
        // them, and a single operation 1 (and) is loaded. If the old "or" still applied to the
        // third condition, a true third condition would make the result true.
        r.i16(VID_COUNT, 3).u8(VID_LOGIC, 2).u8(VID_LOGIC, 2).i16(VID_COUNT, 3).u8(VID_LOGIC, 1);
        for (int k = 0; k < 3; ++k)
            r.f64(VID_DOUBLE, 10).u8(VID_COMPARATOR, 2);
        r.input(1).input(2).input(3);
        ASSERT_TRUE(r.start());
        r.value(11, 1, 1);
        r.value(9, 1, 2);
        r.value(second ? 11 : 9, 1, 3);
        r.update();
        EXPECT_FALSE(r.out->active()) << "true and false, and nothing for the third";
    }

    Rig<OOROutput> full;
    full.i16(VID_COUNT, 1).f64(VID_DOUBLE, 10).u8(VID_COMPARATOR, 2).f64(VID_DOUBLE, 20).u8(VID_COMPARATOR, 2);
    EXPECT_EQ(full.loaded, (std::vector<bool> { true, true, true, false, false })) << "no more conditions than the count";

    Rig<OOROutput> delayed;
    // Comparator 6 holds at or above the limit 0. active() is the bare condition, while the
    // published value follows 500 ms later and needs the condition to hold all that time.
    delayed.i16(VID_COUNT, 1).f64(VID_DOUBLE, 0).u8(VID_COMPARATOR, 6).u16(VID_TIME_DELAY_MS, 500).input(1);
    ASSERT_TRUE(delayed.start());
    at(1000);
    delayed.value(0, 1000);
    delayed.update();
    EXPECT_TRUE(delayed.out->active()) << "a first value of 0 counts too";
    at(1300);
    delayed.update();
    EXPECT_EQ(delayed.reader.last(), 0);
    // Ends the condition after 300 ms, so the delay has to begin again. If it still ran from 1000,
    // the 1 would be due at 1500.
    delayed.value(-1, 1300);
    delayed.update();
    at(1600);
    delayed.update();
    EXPECT_EQ(delayed.reader.last(), 0) << "true for 300 ms never shows 1";
    // True again from 1600: at 2099 that is 499 ms, one short; at 2100 it is 500, and the 1
    // appears.
    delayed.value(5, 1600);
    delayed.update();
    at(2099);
    delayed.update();
    EXPECT_EQ(delayed.reader.last(), 0);
    at(2100);
    delayed.update();
    EXPECT_EQ(delayed.reader.last(), 1);
}

// A condition without a comparator of its own never holds, even with the comparators of an
// earlier count still in the list's memory; one without a limit compares with 0.
TEST_F(ComputedTest, AConditionWithoutAComparatorNeverHolds)
{
    Rig<OOROutput> r;
    r.i16(VID_COUNT, 2).f64(VID_DOUBLE, 10).u8(VID_COMPARATOR, 2).f64(VID_DOUBLE, 10).u8(VID_COMPARATOR, 2);
    // The second count starts the lists again, and this time only the first condition gets a
    // comparator. The 11 fed to the second input would pass the earlier "above 10" and, through
    // the "or", make the result true, so a leftover comparator would show.
    r.i16(VID_COUNT, 2).f64(VID_DOUBLE, 10).u8(VID_COMPARATOR, 2).f64(VID_DOUBLE, 10).u8(VID_LOGIC, 2);
    r.input(1).input(2);
    ASSERT_TRUE(r.start());
    r.value(9, 1, 1);
    r.value(11, 1, 2);
    r.update();
    EXPECT_FALSE(r.out->active()) << "9 is not above 10, and the second condition has no comparator";
    r.value(11, 2, 1);
    r.update();
    EXPECT_TRUE(r.out->active());

    // Likewise a condition without a limit of its own compares with 0.
    Rig<OOROutput> noLimit;
    // The first load gives both conditions the limit 10. After the second count just the first one
    // has a limit, so 5 is compared with 0 and holds; against a leftover 10 neither 9 nor 5 would.
    noLimit.i16(VID_COUNT, 2).f64(VID_DOUBLE, 10).u8(VID_COMPARATOR, 2).f64(VID_DOUBLE, 10);
    noLimit.u8(VID_COMPARATOR, 2);
    noLimit.i16(VID_COUNT, 2).f64(VID_DOUBLE, 10).u8(VID_COMPARATOR, 2).u8(VID_COMPARATOR, 2);
    noLimit.u8(VID_LOGIC, 2);
    noLimit.input(1).input(2);
    ASSERT_TRUE(noLimit.start());
    noLimit.value(9, 1, 1);
    noLimit.value(5, 1, 2);
    noLimit.update();
    EXPECT_TRUE(noLimit.out->active()) << "5 is above 0";
}

// With an auto-clear time a condition that stays true on one screen drops for one pass after that
// time, then comes back as a fresh activation.
TEST_F(ComputedTest, AnAutoClearedConditionDropsOnceAfterItsTime)
{
    Rig<OOROutput> r;
    r.i16(VID_COUNT, 1).f64(VID_DOUBLE, 0).u8(VID_COMPARATOR, 2).u32(VID_LONG, 1000).input(1);
    ASSERT_TRUE(r.start());
    at(1000);
    r.value(5, 1000);
    const struct
    {
        std::uint32_t now;
        double shown;
    } rows[] = { { 1000, 1 }, { 1500, 1 }, { 2500, 1 }, { 2501, 0 }, { 2502, 1 }, { 3502, 1 }, { 3503, 0 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.now);
        at(row.now);
        ASSERT_TRUE(r.update());
        EXPECT_EQ(r.reader.last(), row.shown);
    }
}

TEST_F(ComputedTest, ErrorMessagesFlashAndFillTheirPlaceholder)
{
    Rig<ErrorOutput> r;
    // "@" is the place for the value, and the format says how to write it. Flags use the roles
    // from kFirstFlagRole upwards, leaving role 1 for the value.
    r.i16(VID_COUNT, 1).text(VID_VARSTR, "OIL @ BAR").text(VID_FORMAT, "##.#");
    r.f64(VID_ON_TIME, 1000).f64(VID_OFF_TIME, 500);
    r.input(ErrorOutput::kFirstFlagRole);
    ASSERT_TRUE(r.start());
    at(2000);
    r.value(1, 2000, ErrorOutput::kFirstFlagRole);
    ASSERT_TRUE(r.update());
    EXPECT_EQ(r.reader.texts.back(), "OIL - BAR") << "no value input: a hyphen";
    // On from 2000 for 1000 ms, off from 3000 for 500 ms, on again at 3500. Between these points
    // the text does not change, so update() has nothing to publish.
    at(2999);
    EXPECT_FALSE(r.update()) << "shown for onTime";
    at(3000);
    ASSERT_TRUE(r.update());
    EXPECT_EQ(r.reader.texts.back(), "") << "then off";
    at(3500);
    ASSERT_TRUE(r.update());
    EXPECT_EQ(r.reader.texts.back(), "OIL - BAR");

    Rig<ErrorOutput> valued;
    valued.i16(VID_COUNT, 1).text(VID_VARSTR, "T=@").text(VID_FORMAT, "##.#").input(1).input(ErrorOutput::kFirstFlagRole);
    ASSERT_TRUE(valued.start());
    at(5000);
    // The value is fed before the flag and both before the update, so the first message shown
    // already has its number: 12.34 in "##.#" reads 12.3.
    valued.value(12.34, 5000, 1);
    valued.value(1, 5000, ErrorOutput::kFirstFlagRole);
    ASSERT_TRUE(valued.update());
    EXPECT_EQ(valued.reader.texts.back(), "T=12.3");

    Rig<ErrorOutput> longText;
    // With 70 characters before it the placeholder lies beyond the cut, so no part of its
    // replacement appears.
    longText.i16(VID_COUNT, 1).text(VID_VARSTR, std::string(70, 'x') + "@").input(ErrorOutput::kFirstFlagRole);
    ASSERT_TRUE(longText.start());
    longText.value(1, 5000, ErrorOutput::kFirstFlagRole);
    ASSERT_TRUE(longText.update());
    EXPECT_EQ(longText.reader.texts.back(), std::string(63, 'x')) << "cut to the 63-character buffer";
}

// With several flags set the messages take turns in input order, the first flagged input first.
TEST_F(ComputedTest, ErrorMessagesOfSeveralFlagsTakeTurnsFromTheFirst)
{
    Rig<ErrorOutput> r;
    r.i16(VID_COUNT, 3).text(VID_VARSTR, "A").text(VID_VARSTR, "B").text(VID_VARSTR, "C");
    r.f64(VID_ON_TIME, 1000).f64(VID_OFF_TIME, 0);
    // Consecutive roles: the flag at kFirstFlagRole + k selects message k.
    for (std::uint16_t k = 0; k < 3; ++k)
        r.input(static_cast<std::uint16_t>(ErrorOutput::kFirstFlagRole + k));
    ASSERT_TRUE(r.start());
    at(1000);
    for (std::uint16_t k = 0; k < 3; ++k)
        r.value(1, 1000, static_cast<std::uint16_t>(ErrorOutput::kFirstFlagRole + k));
    std::string shown;
    // With an off time of 0 one message follows the other without a blank, each for 1000 ms: A at
    // 1000, B at 2000, C at 3000 and A again at 4000.
    for (std::uint32_t now = 1000; now <= 4000; now += 1000) {
        at(now);
        ASSERT_TRUE(r.update()) << now;
        shown += r.out->message();
    }
    EXPECT_EQ(shown, "ABCA");
}

// Flags count as active while non-zero; with none left the message stays for the clear time after
// it was last shown, then goes.
TEST_F(ComputedTest, AnErrorMessageGoesTheClearTimeAfterItsFlagDropped)
{
    Rig<ErrorOutput> r;
    // On this output VID_MIN carries the clear time, here 2000 ms.
    r.i16(VID_COUNT, 1).text(VID_VARSTR, "OIL").f64(VID_ON_TIME, 1000).f64(VID_OFF_TIME, 500).f64(VID_MIN, 2000);
    r.input(ErrorOutput::kFirstFlagRole);
    ASSERT_TRUE(r.start());
    at(1000);
    // A value of 0 arriving on a flag role is no activation, even as the first one.
    r.value(0, 1000, ErrorOutput::kFirstFlagRole);
    EXPECT_EQ(r.out->activeCount(), 0);
    r.value(1, 1000, ErrorOutput::kFirstFlagRole);
    EXPECT_EQ(r.out->activeCount(), 1);
    r.update();
    EXPECT_STREQ(r.out->message(), "OIL");
    // Going from 1 to 2 the same flag stays set; it must not be counted a second time.
    r.value(2, 1100, ErrorOutput::kFirstFlagRole);
    EXPECT_EQ(r.out->activeCount(), 1) << "still set";
    r.value(0, 1200, ErrorOutput::kFirstFlagRole);
    EXPECT_EQ(r.out->activeCount(), 0);
    // The message was last shown by the update at 1000, so it goes at 1000 + 2000 = 3000; counting
    // from the flag's drop at 1200 would give 3200. At 2999 the on time is long over and the text
    // still stands.
    at(2999);
    r.update();
    EXPECT_STREQ(r.out->message(), "OIL");
    at(3000);
    r.update();
    EXPECT_STREQ(r.out->message(), "");
    // After clearing, the flag can be raised again and counts from 0 to 1 as before.
    r.value(1, 3100, ErrorOutput::kFirstFlagRole);
    EXPECT_EQ(r.out->activeCount(), 1);
}

TEST(Comparators, EachComparesTheValueWithTheLimit)
{
    struct Row
    {
        std::uint8_t comparator;
        bool below, equal, above; // value 1, 2 and 3 against the limit 2
    };
    // 1 is below, 2 above, 3 equal, 4 not equal, 5 at most and 6 at least. Numbers outside 1 to 6
    // hold for no value, so an unset comparator cannot switch a condition on.
    const Row rows[] = {
        { 1, true, false, false },
        { 2, false, false, true },
        { 3, false, true, false },
        { 4, true, false, true },
        { 5, true, true, false },
        { 6, false, true, true },
        { 0, false, false, false },
        { 7, false, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.comparator));
        EXPECT_EQ(compareBy(row.comparator, 1, 2), row.below);
        EXPECT_EQ(compareBy(row.comparator, 2, 2), row.equal);
        EXPECT_EQ(compareBy(row.comparator, 3, 2), row.above);
    }
}

// Each statistic takes the start value of its own kind only.
TEST_F(ComputedTest, StatisticsTakeTheSettingsOfTheirKind)
{
    struct Row
    {
        std::uint16_t tag;
        bool minimum, maximum, average;
    };
    // The count belongs to the average alone, because a minimum or maximum has no use for the
    // number of samples. VID_IDNUM stands for a tag that none of the three accepts.
    const Row rows[] = {
        { VID_MIN, true, false, false },
        { VID_MAX, false, true, false },
        { VID_AVERAGE, false, false, true },
        { VID_LONG_COUNT, false, false, true },
        { VID_IDNUM, false, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        Rig<MinOutput> minimum;
        Rig<MaxOutput> maximum;
        Rig<AverageOutput> average;
        // All three get the same tag, and back() reads the verdict on that load.
        minimum.f64(row.tag, 5);
        maximum.f64(row.tag, 5);
        average.f64(row.tag, 5);
        EXPECT_EQ(minimum.loaded.back(), row.minimum);
        EXPECT_EQ(maximum.loaded.back(), row.maximum);
        EXPECT_EQ(average.loaded.back(), row.average);
    }
    Rig<MinOutput> reset;
    for (std::uint16_t type : { 0, 3, 4 })
        reset.u16(VID_RESET_TYPE, type);
    EXPECT_EQ(reset.loaded, (std::vector<bool> { true, true, false })) << "reset types 0 to 3";

}

TEST_F(ComputedTest, AnAverageCountsUpTo1048576Samples)
{
    Rig<AverageOutput> r;
    // One below the largest count, so the next sample is the last one that raises it.
    r.f64(VID_AVERAGE, 10).i32(VID_LONG_COUNT, 1048575).input(1);
    ASSERT_TRUE(r.start());
    // The count becomes 1048576 and the average moves by 1048576 / 1048576 = 1, from 10 to 11.
    r.value(10 + 1048576, 1, 1);
    EXPECT_EQ(r.out->sampleCount(), 1048576);
    ASSERT_TRUE(r.update());
    EXPECT_DOUBLE_EQ(r.reader.last(), 11);
    // The divisor stays at 1048576, so the step is again exactly 1. A count that went on to
    // 1048577 would leave the result slightly below 12.
    r.value(11 + 1048576, 2, 1);
    EXPECT_EQ(r.out->sampleCount(), 1048576);
    EXPECT_DOUBLE_EQ(r.out->result(), 12);
}

TEST_F(ComputedTest, AnAverageKeepsItsValueAndCountInItsSlot)
{
    framSetValid(0);
    {
        Rig<AverageOutput> r;
        r.input(1);
        r.out->setPersistent(true, 3216);
        ASSERT_TRUE(r.start());
        // Samples 10 and 20 leave an average of 15 and a count of 2 in the slot.
        r.value(10, 1, 1);
        r.value(20, 2, 1);
    }
    Rig<AverageOutput> again;
    again.input(1);
    again.out->setPersistent(true, 3216);
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.out->sampleCount(), 2);
    // 15 + (30 - 15) / 3 = 20. This needs both stored numbers: with the average restored but the
    // count lost, the 30 would be weighted as a first sample.
    again.value(30, 3, 1);
    ASSERT_TRUE(again.update());
    EXPECT_DOUBLE_EQ(again.reader.last(), 20) << "the third sample of three";
}

} // namespace
