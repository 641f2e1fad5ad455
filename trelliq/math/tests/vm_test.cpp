// The math machine: values of operators and casts, failures and their texts, the stack limit,
// variables across runs, channel lanes at their times, layers per lane, and runs that allocate
// nothing once warm.
#include "math_test_support.h"
#include "builtin_test_support.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>

#include "testing/alloc_counter.h"
#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/distance_channel.h"

namespace {

using namespace mathtest;
using zdm::MathFrame;
using zdm::MathValue;

// The expected quotient of a division by zero, whatever the signs of the two operands.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Expected where an integer has no answer: a remainder by zero, and the cast of NaN or of a real
// out of range.
constexpr std::int64_t kIntMin = std::numeric_limits<std::int64_t>::min();

// An expected result as tag and payload bits. Comparing bits tells 2 as a real from 2 as an
// integer, and a minus zero from a plain one.
struct Value
{
    std::uint32_t tag;
    std::uint64_t bits;
};
Value real(double v)
{
    return { zdm::TagReal, std::bit_cast<std::uint64_t>(v) };
}
Value integer(std::int64_t v)
{
    return { zdm::TagInt, static_cast<std::uint64_t>(v) };
}

/// The first lane of a run of the text on a log without channels.
MathValue value(const wchar_t* text, const MathInfoPtr& info)
{
    // Static, so that the log outlives each program prepared on its raw pointer and is built once
    // for all the rows of the tables.
    static auto source = makeSource({});
    auto p = prepared(text, info, { source.get() });
    // A new machine for each text, since variables stay in a machine after a run and one row could
    // otherwise read what an earlier one assigned.
    MathVM vm;
    MathFrame result;
    vm.run(result, *p, 1);
    return result.lanes[0];
}

// Operands mostly pass through variables, which leaves the operator to the machine at run time; a
// text of literals alone could be folded to a constant before the run.
TEST(MathVM, OperatorValues)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    // Dividing by zero gives plus infinity even for -1 / 0 and 0 / 0. For % the left kind decides:
    // 0x7 % 2.5 cuts the right side to 2 and gives 1, 2.5 % 0x2 stays real and gives 0.5. Shift
    // counts wrap at 64, so 5 << 65 is 5 << 1 = 10, and >> keeps the sign. Bit operators cut reals
    // first: 6.9 & 3 is 6 & 3 = 2. ! does too, so !0.5 is 1.
    const struct
    {
        const wchar_t* text;
        Value expected;
    } cases[] = {
        { L"(2 > 1) + 1", real(2) },
        { L"$n = nan; $n == $n", integer(0) },
        { L"$n = nan; $n != $n", integer(1) },
        { L"$n = nan; $n > 0", integer(0) },
        { L"$n = nan; !$n", integer(0) }, // NaN is true
        { L"$h = 0.5; !$h", integer(1) },
        { L"$h = -1; !$h", integer(0) },
        { L"$h = 2 ** 31; !$h", integer(0) },
        { L"$z = 0; 1 / $z", real(kInf) },
        { L"$z = 0; -1 / $z", real(kInf) },
        { L"$z = 0; $z / $z", real(kInf) },
        { L"$z = -0.0; -1 / $z", real(kInf) },
        { L"$z = 0; -1 / $z + 0", real(kInf) },
        { L"$a = 0x7; $a % 0x0", integer(kIntMin) },
        { L"$a = 7.5; $a % 2", real(1.5) },
        // Values from variables take the rules of constants: the left kind decides.
        { L"$a = 0x7; $b = 2.5; $a % $b", integer(1) },
        { L"$a = 0x7; $a % 2.5", integer(1) },
        { L"$a = 2.5; $b = 0x2; $a % $b", real(0.5) },
        { L"$a = -(0x7); $a % 0x2", integer(-1) },
        { L"$a = 0x1 << 0x3F; $a % -(0x1)", integer(0) },
        { L"$a = 0x7; $a %= 0x0; $a", integer(kIntMin) },
        { L"$a = 0x1 << 0x3F; $a %= -(0x1); $a", integer(0) },
        { L"$x = -(0x2); $x >> 0x1", integer(-1) },
        { L"$x = -(0x8); $x >> 1", integer(-4) },
        { L"$x = -(0x2); $x >>= 1; $x", integer(-1) },
        { L"$x = 0x5; $x << 65", integer(10) },
        { L"$x = 0x5; $x <<= 0x41; $x", integer(10) },
        { L"$a = 2; $a ** 0.5", real(1.4142135623730951) },
        { L"$a = 0x6; $a & 0x3", integer(2) },
        { L"$a = 0x6; $a | 0x3", integer(7) },
        { L"$a = 0x6; $a ^ 0x3", integer(5) },
        { L"$a = 6.9; $a & 3", integer(2) },
        { L"$a = 3; $a += 2; $a", real(5) },
        { L"$a = 3; $a -= 2; $a", real(1) },
        { L"$a = 3; $a *= 2; $a", real(6) },
        { L"$a = 3; $a /= 0; $a", real(kInf) },
        { L"$a = 0x3; $a <<= 2; $a", integer(12) },
        { L"$a = 0xF; $a &= 0x5; $a", integer(5) },
        { L"$a = 0x1; $a |= 0x4; $a", integer(5) },
        { L"$a = 0x7; $a ^= 0x2; $a", integer(5) },
        // A compound assignment turns the variable's own value to the operator's kind first.
        { L"$a = 0x3; $a += 2; $a", real(5) },
        { L"$a = 0x7; $a /= 2; $a", real(3.5) },
        { L"$a = 5.5; $a &= 0x3; $a", integer(1) },
        { L"$a = 5; $b = $a; $b", real(5) },
        { L"$a = 5; $a = $a + 1; $a", real(6) },
        { L"$a = 1; $a && 0", integer(0) },
        { L"$a = 0; $a || 2", integer(1) },
        { L"$a = 2; -$a", real(-2) },
        { L"$a = -(0x2); -$a", integer(2) },
        { L"$a = 2; 1 - $a", real(-1) },
        { L"$a = 2; 10 / $a", real(5) },
        { L"$a = 2; $a * 3 + 1", real(7) },
        { L"$a = 9; neg($a)", real(-9) },
        { L"$a = 1; $b = 2; plus($a, $b) == 3", integer(1) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        const MathValue v = value(c.text, info);
        EXPECT_EQ(v.type, c.expected.tag);
        // The message shows the payload both as a real and as an integer, since a wrong tag makes
        // one of the two unreadable.
        EXPECT_EQ(v.payload, c.expected.bits) << std::bit_cast<double>(v.payload) << " " << v.asInt();
    }
    // Kept out of the table because the bits of a NaN are not fixed. It also shows that a NaN
    // divisor is not treated like a zero.
    EXPECT_TRUE(std::isnan(value(L"$x = nan; 1 / $x", info).asReal()));
}

// Covers errors a text can cause, then instructions put into a prepared program by hand, then
// programs that are empty or not prepared.
TEST(MathVM, FailuresAndTheirTexts)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    // A plain and a compound assignment to a number fail with different texts. A variable that is
    // read before it has a value is named in the message, also when the reading is done by +=.
    const struct
    {
        const wchar_t* text;
        const char* message;
    } cases[] = {
        { L"1 = 2", "operator=: assignment to a non-variable is not allowed." },
        { L"$a = 1; 2 = $a", "operator=: assignment to a non-variable is not allowed." },
        { L"$q", "Variable '$q' does not have a value" },
        { L"$a = 1; $a + $b", "Variable '$b' does not have a value" },
        { L"$q += 1", "Variable '$q' does not have a value" },
        { L"1 += 2", "Internal error: assigning to non-variable." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        EXPECT_EQ(mathError([&] { value(c.text, info); }), c.message);
    }

    // A Units instruction or an unknown instruction reaching the machine.
    auto source = makeSource({});
    // The program is a carrier whose first instruction is replaced below. That instruction ends
    // the run before $a, which has no value, is reached.
    auto p = prepared(L"1 + $a", info, { source.get() });
    p->instructions()[0].cell.type = 29;
    // The handler decides what is executed; the later steps replace it alone and leave the cell as
    // it is.
    p->instructions()[0].handler = MathVM::handlerFor(29);
    MathVM vm;
    MathFrame result;
    EXPECT_EQ(mathError([&] { vm.run(result, *p, 1); }), "Unresolved Units.");
    p->instructions()[0].handler = MathVM::handlerFor(77);
    EXPECT_EQ(mathError([&] { vm.run(result, *p, 1); }), "Unhandled Instruction.");
    p->instructions()[0].handler = MathVM::handlerFor(2); // Halt: stops with an empty stack
    vm.run(result, *p, 1);
    EXPECT_EQ(result.count, 0u);

    // The machine takes no instruction before it is prepared, and nothing from an empty program.
    MathProgram empty(info);
    vm.run(result, empty, 10);
    EXPECT_EQ(result.count, 0u);
    auto unprepared = build(L"1", info);
    EXPECT_THROW(vm.run(result, *unprepared, 1), vork::InternalException);
}

// Puts a stop behind a call that runs the program again, and tells the two kinds of stop apart by
// whether the run fails.
TEST(MathVM, AStopInsideAReRunOfTheProgramIsAnErrorOnlyForAnEnd)
{
    // prev() runs the program again at the earlier samples; the instruction after it stops that run.
    const struct
    {
        const char* what;
        std::int32_t type;
        const char* message;
    } cases[] = {
        { "end of program", 51, "Unexpected program termination" },
        { "halt", 2, "" },
    };
    auto source = makeSource({ { "x", 1000, ramp(10) } });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = prepared(L"prev() + 'x'", builtintest::builtInInfo(), { source.get() });
        // Guards the index used below: if the text compiled to another sequence, replacing
        // instruction 2 would no longer hit the addition.
        ASSERT_EQ(p->instructions().size(), 4u); // the call, the channel, the addition, the end
        p->instructions()[2].cell.type = c.type;
        // Cell and handler are changed together, so the instruction is the same one whether it is
        // looked at by type or executed.
        p->instructions()[2].handler = MathVM::handlerFor(c.type);
        MathVM vm;
        // One lane at sample 3, which leaves earlier samples for prev() to go to. An empty text
        // from mathError() means that nothing was thrown.
        EXPECT_EQ(mathError([&] { runBlock(*p, vm, 1, 3); }), c.message);
    }
}

// Each statement leaves its value on the stack until the program ends, so the number of statements
// is the depth reached.
TEST(MathVM, TheStackHolds511Values)
{
    const MathInfoPtr info = makeInfo();
    auto source = makeSource({});
    // statements(3) is "1; 2; 3". The result of a program is its last statement, so the expected
    // value is also the count.
    auto statements = [](int n) {
        std::wstring text = L"1";
        for (int i = 1; i < n; ++i)
            text += L"; " + std::to_wstring(i + 1);
        return text;
    };
    MathVM vm;
    MathFrame result;
    auto fits = prepared(statements(511), info, { source.get() });
    vm.run(result, *fits, 64);
    // The last of 64 lanes is checked, as the limit counts frames of lanes and not single lanes.
    EXPECT_EQ(result.lanes[63].asReal(), 511.0);
    auto over = prepared(statements(512), info, { source.get() });
    // One statement more has to fail with an error and must not write past the stack.
    EXPECT_EQ(mathError([&] { vm.run(result, *over, 64); }), "Stack overflow error");
    // The machine runs again afterwards.
    vm.run(result, *fits, 2);
    EXPECT_EQ(result.lanes[1].asReal(), 511.0);
}

// Variables belong to the machine, not to the program: one program stores $w and another reads it,
// as long as the same MathVM runs both.
TEST(MathVM, VariablesLastAcrossRunsOfOneMachine)
{
    const MathInfoPtr info = makeInfo();
    auto source = makeSource({});
    auto set = prepared(L"$w = 2; $w", info, { source.get() });
    auto use = prepared(L"$w * 5", info, { source.get() });
    MathVM vm;
    MathFrame result;
    // The run that fails here must not spoil the machine, which goes on to run both programs.
    EXPECT_EQ(mathError([&] { vm.run(result, *use, 1); }), "Variable '$w' does not have a value");
    vm.run(result, *set, 1);
    vm.run(result, *use, 1);
    EXPECT_EQ(result.lanes[0].asReal(), 10.0);
    // A second machine knows nothing of the value the first one stored.
    MathVM fresh;
    EXPECT_EQ(mathError([&] { fresh.run(result, *use, 1); }), "Variable '$w' does not have a value");
}

// Without a channel there is no time base to set the number of lanes, so the requested count
// decides, held between 1 and 64.
TEST(MathVM, ConstantsFillTheBlock)
{
    const MathInfoPtr info = makeInfo();
    auto source = makeSource({});
    auto p = prepared(L"5", info, { source.get() });
    MathVM vm;
    MathFrame result;
    vm.run(result, *p, 10);
    EXPECT_EQ(result.count, 10u);
    EXPECT_EQ(result.uniform, 1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(result.lanes[i].asReal(), 5.0);
    // A request for no lanes still yields one.
    vm.run(result, *p, 0);
    EXPECT_EQ(result.count, 1u);
    // A request for more than a frame can hold is cut to its 64 lanes.
    vm.run(result, *p, 1000);
    EXPECT_EQ(result.count, 64u);
}

// Each cast changes the frame in place and returns whether it could. Frames are made both with the
// uniform flag and without, as the flag changes what a cast accepts.
TEST(MathVM, Casts)
{
    MathVM vm;
    // The flag is taken from the caller and not worked out from the lanes, so a test must pass one
    // that fits them.
    auto frameOf = [](std::vector<MathValue> lanes, bool uniform) {
        MathFrame f;
        for (std::size_t i = 0; i < lanes.size(); ++i)
            f.lanes[i] = lanes[i];
        f.count = lanes.size();
        f.uniform = uniform ? 1 : 0;
        return f;
    };
    // 2^63, the first real beyond the signed 64-bit range, and exact as a double.
    const double two63 = 9223372036854775808.0;
    {
        // The fraction is dropped before the test for zero: 0.5 and 0.999 are false, -1.0 is true.
        // NaN is true. 2147483648.0 is 2^31, past a signed 32-bit integer, and still has to count
        // as true.
        MathFrame f = frameOf(
            { MathValue::ofReal(0.5), MathValue::ofReal(-1.0), MathValue::ofReal(NAN),
                MathValue::ofReal(2147483648.0), MathValue::ofReal(0.999), MathValue::ofReal(-0.0) },
            true);
        ASSERT_TRUE(vm.castBool(f));
        const std::int64_t expected[] = { 0, 1, 1, 1, 0, 0 };
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(f.lanes[i].type, zdm::TagInt);
            EXPECT_EQ(f.lanes[i].asInt(), expected[i]) << i;
        }
    }
    {
        // Rounds toward zero. NaN and 1e300 fall back to the smallest integer, which is also the
        // correct result for -2^63, the last value that fits.
        MathFrame f = frameOf({ MathValue::ofReal(1.9), MathValue::ofReal(-1.9), MathValue::ofReal(NAN),
                                  MathValue::ofReal(1e300), MathValue::ofReal(-two63) },
            true);
        ASSERT_TRUE(vm.castInt(f));
        const std::int64_t expected[] = { 1, -1, kIntMin, kIntMin, kIntMin };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(f.lanes[i].asInt(), expected[i]) << i;
    }
    {
        // 2^64 and NaN fall back to the pattern of 2^63, and -1.0 wraps to all one bits. Doubles
        // near 2^63 are 2048 apart, so adding 4096 is exact and shows that the low bits survive
        // the cast.
        MathFrame f
            = frameOf({ MathValue::ofReal(two63), MathValue::ofReal(two63 * 2), MathValue::ofReal(-1.0),
                          MathValue::ofReal(NAN), MathValue::ofReal(two63 + 4096.0) },
                true);
        ASSERT_TRUE(vm.castUInt(f));
        const std::uint64_t expected[] = { 0x8000000000000000ull, 0x8000000000000000ull,
            0xFFFFFFFFFFFFFFFFull, 0x8000000000000000ull, 0x8000000000001000ull };
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(f.lanes[i].type, zdm::TagRaw);
            EXPECT_EQ(f.lanes[i].payload, expected[i]) << i;
        }
    }
    {
        // Lane by lane, as the tags differ. The unsigned maximum must become about 1.8e19 and not
        // -1. Afterwards the lanes share one tag and the uniform flag is set.
        MathFrame f
            = frameOf({ MathValue::ofRaw(~0ull), MathValue::ofInt(-3), MathValue::ofReal(2.5) }, false);
        ASSERT_TRUE(vm.castReal(f));
        EXPECT_EQ(f.lanes[0].asReal(), 18446744073709551615.0);
        EXPECT_EQ(f.lanes[1].asReal(), -3.0);
        EXPECT_EQ(f.lanes[2].asReal(), 2.5);
        EXPECT_EQ(f.uniform, 1);
    }
    {
        MathFrame f = frameOf({ MathValue::ofRaw(7), MathValue::ofRaw(9) }, true);
        ASSERT_TRUE(vm.castInt(f)); // a uniform unsigned frame is retagged
        EXPECT_EQ(f.lanes[1].type, zdm::TagInt);
        // The raw cast makes a signed integer of a real, cutting -2.7 to -2, and leaves an
        // unsigned lane with its own tag.
        MathFrame raw = frameOf({ MathValue::ofReal(-2.7), MathValue::ofRaw(5) }, false);
        ASSERT_TRUE(vm.castRaw(raw));
        EXPECT_EQ(raw.lanes[0].type, zdm::TagInt);
        EXPECT_EQ(raw.lanes[0].asInt(), -2);
        EXPECT_EQ(raw.lanes[1].type, zdm::TagRaw);
    }
    // Lanes a cast cannot take.
    MathFrame none = frameOf({ MathValue {}, MathValue {} }, true);
    EXPECT_FALSE(vm.castInt(none));
    EXPECT_FALSE(vm.castReal(none));
    EXPECT_FALSE(vm.castBool(none));
    EXPECT_FALSE(vm.castRaw(none));
    MathVM fresh;
    // The same unsigned kind that a uniform frame had retagged above is refused here, beside a
    // signed lane.
    MathFrame mixed = frameOf({ MathValue::ofInt(1), MathValue::ofRaw(2) }, false);
    EXPECT_FALSE(fresh.castInt(mixed)); // an unsigned lane of a mixed frame
}

// unifyTypes follows two rules: frames with mixed lanes are matched pair by pair, two uniform
// frames take the type of the first.
TEST(MathVM, MixedLanesOfTwoOperandsMeetInTheWiderType)
{
    MathVM vm;
    // As in the cast test, the uniform flag is the caller's word and selects the rule that
    // applies.
    auto frameOf = [](std::vector<MathValue> lanes, bool uniform) {
        MathFrame f;
        for (std::size_t i = 0; i < lanes.size(); ++i)
            f.lanes[i] = lanes[i];
        f.count = lanes.size();
        f.uniform = uniform ? 1 : 0;
        return f;
    };
    // Lane by lane: a real meets an integer as a real, an unsigned meets a signed as unsigned.
    MathFrame a = frameOf({ MathValue::ofReal(0.5), MathValue::ofInt(-2), MathValue::ofRaw(3), MathValue::ofInt(4),
                              MathValue::ofInt(-5), MathValue::ofRaw(~0ull), MathValue::ofReal(1.5) },
        false);
    MathFrame b = frameOf({ MathValue::ofInt(-1), MathValue::ofReal(1.5), MathValue::ofInt(2), MathValue::ofRaw(6),
                              MathValue::ofInt(7), MathValue::ofReal(0.25), MathValue::ofRaw(8) },
        false);
    ASSERT_TRUE(vm.unifyTypes(a, b));
    // What each pair turns into. Lane 1 pairs the integer -2 with the real 1.5 and both become
    // real; lane 2 pairs an unsigned 3 with a signed 2 and both become unsigned. Two signed
    // integers stay as they are, and the largest unsigned value becomes a real near 1.8e19.
    struct Lane
    {
        std::uint32_t aType, bType;
        double aValue, bValue; ///< reals as they are, integers as their numbers
    } lanes[] = {
        { zdm::TagReal, zdm::TagReal, 0.5, -1.0 },
        { zdm::TagReal, zdm::TagReal, -2.0, 1.5 },
        { zdm::TagRaw, zdm::TagRaw, 3, 2 },
        { zdm::TagRaw, zdm::TagRaw, 4, 6 },
        { zdm::TagInt, zdm::TagInt, -5, 7 },
        { zdm::TagReal, zdm::TagReal, 18446744073709551615.0, 0.25 },
        { zdm::TagReal, zdm::TagReal, 1.5, 8 },
    };
    // Reads a lane by its own tag, so that one column of doubles can hold the expectations for the
    // three kinds.
    auto number = [](const MathValue& v) {
        return v.type == zdm::TagReal ? v.asReal() : v.type == zdm::TagInt ? double(v.asInt()) : double(v.payload);
    };
    for (std::size_t i = 0; i < std::size(lanes); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.lanes[i].type, lanes[i].aType);
        EXPECT_EQ(b.lanes[i].type, lanes[i].bType);
        EXPECT_EQ(number(a.lanes[i]), lanes[i].aValue);
        EXPECT_EQ(number(b.lanes[i]), lanes[i].bValue);
    }
    // The pairs agree within themselves, but the lanes of one frame still have different tags.
    EXPECT_EQ(a.uniform, 0);

    // Two uniform frames take the first one's type.
    struct Uniform
    {
        MathValue first, second;
        std::uint32_t type;
        double secondValue;
    } uniforms[] = {
        { MathValue::ofReal(0.5), MathValue::ofInt(3), zdm::TagReal, 3.0 },
        { MathValue::ofInt(2), MathValue::ofReal(-1.5), zdm::TagInt, -1.0 },
        { MathValue::ofRaw(2), MathValue::ofReal(4.5), zdm::TagRaw, 4.0 },
    };
    for (const Uniform& u : uniforms) {
        SCOPED_TRACE(u.type);
        // Two lanes each, and the second is checked, so a conversion that stopped after the first
        // lane would show.
        MathFrame x = frameOf({ u.first, u.first }, true);
        MathFrame y = frameOf({ u.second, u.second }, true);
        ASSERT_TRUE(vm.unifyTypes(x, y));
        EXPECT_EQ(x.lanes[1].type, u.type);
        EXPECT_EQ(y.lanes[1].type, u.type);
        EXPECT_EQ(number(y.lanes[1]), u.secondValue);
    }
}

// Checks which sample or interpolated value a lane gets when channels differ in rate, have stored
// times or sit in a variable.
TEST(MathVM, ChannelLanesAtTheirTimes)
{
    const MathInfoPtr info = makeInfo();
    std::vector<std::int64_t> times;
    std::vector<double> values;
    for (int i = 0; i < 200; ++i) {
        times.push_back(i * 1500);
        values.push_back(i * 3.0);
    }
    // Periods are in microseconds: 'a' has a sample each 10 ms, 'b' and 'b2' each 1 ms. 'c' has
    // the period -1 and brings its own times, 1.5 ms apart.
    auto source = makeSource({ { "a", 10000, ramp(100) }, { "b", 1000, ramp(1000, 0.0, 0.1) },
        { "c", -1, values, times }, { "b2", 1000, ramp(1000, 5.0) } });
    MathVM vm;
    // The faster channel 'b' is the time base, and 'a' is interpolated between its samples. At
    // sample 64, 64 ms in, 'a' gives 6.4 and 'b' 6.4, in all 12.8.
    auto sum = prepared(L"'a' + 'b'", info, { source.get() });
    // The last block ends at sample 963, where 'a' stands at 96.3, still before its last sample.
    for (std::uint64_t block : { 0ull, 64ull, 900ull }) {
        const MathFrame f = runBlock(*sum, vm, 64, block);
        ASSERT_EQ(f.count, 64u);
        for (std::uint64_t i = 0; i < 64; ++i) {
            const double t = double(block + i) * 1000.0; // microseconds
            const double expected = t / 10000.0 + 0.1 * double(block + i);
            EXPECT_NEAR(f.lanes[i].asReal(), expected, 1e-9) << block + i;
        }
    }
    // The time base is read by stepping, a channel of the same period by index.
    auto same = prepared(L"'b2' - 'b'", info, { source.get() });
    const MathFrame s = runBlock(*same, vm, 64, 100);
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR(s.lanes[i].asReal(), 100.0 + i + 5.0 - 0.1 * (100 + i), 1e-9);

    // Stored times: the lanes follow the time base's own samples.
    auto stored = prepared(L"'a' + 'c' * 2", info, { source.get() });
    const MathFrame v = runBlock(*stored, vm, 10, 3);
    for (int i = 0; i < 10; ++i) {
        // Sample 4 of 'c' lies at 6 ms: 'c' is 12 there, doubled 24, and 'a' is 0.6 at that time.
        const double t = (3 + i) * 1500.0;
        EXPECT_NEAR(v.lanes[i].asReal(), (3 + i) * 6.0 + t / 10000.0, 1e-9) << i;
    }

    // A variable holding a channel reads it at each lane's time.
    auto held = prepared(L"$v = 'b'; $v * 10", info, { source.get() });
    const MathFrame h = runBlock(*held, vm, 64, 500);
    // 'b' rises by 0.1 per sample, so ten times its value is the sample's index.
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR(h.lanes[i].asReal(), double(500 + i), 1e-9);
}

// The reference is a cursor asked for one time after another, so the test holds for whatever the
// modes compute and needs no formula for them.
TEST(MathVM, ChannelLanesAtOtherTimesAreTheCursorsValuesInEveryMode)
{
    // A channel of 3 ms read at the lanes of a 1 ms time base, or of one with uneven stored times:
    // every lane is the cursor's value at the lane's time, bit for bit, in every interpolation mode,
    // for whole and short blocks, over the ends of the channel cursor's blocks and past its last sample.
    std::vector<double> slow;
    for (int i = 0; i < 700; ++i)
        slow.push_back(std::sin(i * 0.7) * 40.0 + (i % 3) * 0.25);
    // 2200 lanes of 1 ms go past the last sample of the slow channel, which is number 699 at 2097
    // ms.
    std::vector<double> fast;
    std::vector<std::int64_t> stored;
    for (int i = 0; i < 2200; ++i) {
        fast.push_back(1.0 + i);
        // The times step 0, 1230, 2460, 3690, 4000 microseconds and so on: uneven, but still
        // rising, with 310 microseconds for the shortest step.
        stored.push_back(std::int64_t(i) * 1000 + (i % 4) * 230);
    }
    // A period of -1 goes with a list of stored times; the fixed period leaves the list empty.
    const struct
    {
        const char* name;
        std::int64_t period;
        std::vector<std::int64_t> times;
    } bases[] = { { "1 ms", 1000, {} }, { "stored times", -1, stored } };
    for (const auto& base : bases)
        for (const std::int32_t mode : { 0, 1, 2, 3 })
            for (const std::uint64_t lanes : { 64ull, 7ull }) {
                SCOPED_TRACE(
                    testing::Message() << base.name << ", mode " << mode << ", " << lanes << " lanes");
                auto source
                    = makeSource({ { "slow", 3000, slow }, { "fast", base.period, fast, base.times } });
                const zdm::LogChannelPtr channel = source->findChannel(vork::String("slow"));
                {
                    // The channel is locked while its definition is exchanged, and the change is
                    // made on a deep copy, so the definition that others may hold is not altered
                    // in place.
                    zdm::LogChannelLock guard(*channel);
                    zdm::LogChannelInfoPtr copy = channel->info()->cloneDeep();
                    copy->interpolation = mode;
                    channel->setInfo(copy);
                }
                // 'fast' is there to supply the time base. Its values are positive and finite, so
                // the product is plus zero.
                auto p = prepared(L"'slow' + 'fast' * 0", makeInfo(), { source.get() });
                // Without this check a different choice of time base would compare lanes with the
                // wrong times.
                ASSERT_EQ(p->timeBase()->channel(), source->findChannel(vork::String("fast")).get());
                MathVM vm;
                // A cursor apart from the one the program uses, so that neither moves the other's
                // position.
                zdm::SampleCursor reference(channel.get());
                // Advancing by three blocks leaves gaps, so each run has to jump forward instead
                // of going on where the last one ended.
                for (std::uint64_t first = 0; first < 2200; first += lanes * 3) {
                    const MathFrame f = runBlock(*p, vm, lanes, first);
                    const std::uint64_t n = std::min<std::uint64_t>(lanes, 2200 - first);
                    ASSERT_EQ(f.count, n) << first;
                    for (std::uint64_t i = 0; i < n; ++i) {
                        // The time of the lane, from the fixed period or out of the stored list.
                        const std::int64_t t
                            = base.period > 0 ? std::int64_t(first + i) * 1000 : stored[first + i];
                        // The text adds a plus zero, which turns a minus zero into a plain one.
                        // The same addition here keeps the bits comparable.
                        const double expected = reference.realAt(t) + 0.0;
                        ASSERT_EQ(f.lanes[i].type, zdm::TagReal) << first + i;
                        // The bits of a NaN may differ after the addition, so here it is enough
                        // that both are NaN.
                        if (std::isnan(expected))
                            ASSERT_TRUE(std::isnan(f.lanes[i].asReal())) << first + i;
                        else
                            ASSERT_EQ(std::bit_cast<std::uint64_t>(f.lanes[i].asReal()),
                                std::bit_cast<std::uint64_t>(expected))
                                << first + i;
                    }
                }
            }
}

// The rows cover ways to reach a channel other than naming it directly, and the flags say how the
// expectation for each row is built.
TEST(MathVM, ChannelsReadLaneByLaneAreTheCursorsValuesInEveryMode)
{
    // Channels reached through variables, chosen lane by lane, and the distance channel, read at the
    // lanes of a 1 ms time base: each lane is what a cursor of its own channel answers at the lane's
    // time, bit for bit (the distance: its last sample from that sample's time on), in every
    // interpolation mode, for whole and short blocks, past the slow channels' last samples.
    std::vector<double> slow, other, fast;
    for (int i = 0; i < 700; ++i) {
        slow.push_back(std::sin(i * 0.7) * 40.0 + (i % 3) * 0.25);
        other.push_back(std::cos(i * 0.3) * 25.0 - (i % 5) * 0.5);
    }
    for (int i = 0; i < 2200; ++i)
        fast.push_back(1.0 + i);
    // The condition of the texts in C++: 'fast' is 1 + index, so at t = 0 it is 1 and chooses
    // 'slow', at 1 ms it is 2 and chooses 'other', and at 4 ms it is 5 with the remainder 0 and
    // chooses 'slow' again.
    const auto chosen = [](std::int64_t t) { return (1 + t / 1000) % 5 < 2; }; // 'fast' % 5 < 2
    const struct
    {
        const char* name;
        const wchar_t* text;
        bool distance; // the slow channel as the distance, its last sample held
        bool choice; // lanes choose the slow channel or the other one
    } cases[] = {
        { "variable", L"$v = 'slow'; $v + 'fast' * 0", false, false },
        { "assigned from a variable", L"$v = 'slow'; $w = $v; $w + 'fast' * 0", false, false },
        { "chosen per lane", L"if('fast' % 5 < 2, 'slow', 'other') + 'fast' * 0", false, true },
        { "chosen per lane, through a variable", L"$v = if('fast' % 5 < 2, 'slow', 'other'); $v + 'fast' * 0",
            false, true },
        { "distance", L"metres_abs() + 'fast' * 0", true, false },
        { "lap distance", L"lap_metres() + 'fast' * 0", true, false },
        { "layer distance", L"layer_metres() + 'fast' * 0", true, false },
    };
    for (const auto& c : cases)
        for (const std::int32_t mode : { 0, 1, 2, 3 })
            for (const std::uint64_t lanes : { 64ull, 7ull }) {
                SCOPED_TRACE(testing::Message() << c.name << ", mode " << mode << ", " << lanes << " lanes");
                auto source = makeSource({ { "slow", 3000, slow }, { "other", 3000, other }, { "fast", 1000, fast } });
                // With no laps set, lap_metres() is expected to equal the plain distance.
                // layer_metres() is too, since the first sample of 'slow' is 0 and a distance
                // counted from the start is the same number.
                source->setLaps({});
                zdm::LogChannelPtr channels[2]
                    = { source->findChannel(vork::String("slow")), source->findChannel(vork::String("other")) };
                // Both channels get the same mode, so a lane's expectation does not depend on
                // which of the two it chose.
                for (const zdm::LogChannelPtr& channel : channels) {
                    zdm::LogChannelLock guard(*channel);
                    zdm::LogChannelInfoPtr copy = channel->info()->cloneDeep();
                    copy->interpolation = mode;
                    channel->setInfo(copy);
                }
                // Makes 'slow' the distance of the log, in the rows that ask for metres.
                if (c.distance) {
                    zdm::DistanceSettings settings;
                    settings.useDistanceChannel = true;
                    settings.distanceNames = { "slow" };
                    ASSERT_NE(source->setDistanceSource(settings), nullptr);
                }
                auto p = prepared(c.text, builtintest::builtInInfo(), { source.get() });
                ASSERT_EQ(p->timeBase()->channel(), source->findChannel(vork::String("fast")).get());
                MathVM vm;
                // One cursor per channel, so that a choice that alternates from lane to lane
                // leaves each at its own place.
                zdm::SampleCursor reference[2] = { zdm::SampleCursor(channels[0].get()),
                    zdm::SampleCursor(channels[1].get()) };
                for (std::uint64_t first = 0; first < 2200; first += lanes * 3) {
                    const MathFrame f = runBlock(*p, vm, lanes, first);
                    const std::uint64_t n = std::min<std::uint64_t>(lanes, 2200 - first);
                    ASSERT_EQ(f.count, n) << first;
                    for (std::uint64_t i = 0; i < n; ++i) {
                        const std::int64_t t = std::int64_t(first + i) * 1000;
                        // The second cursor serves just those lanes of the choosing rows where the
                        // condition is false; the other rows stay with 'slow'.
                        zdm::SampleCursor& cursor = reference[c.choice && !chosen(t) ? 1 : 0];
                        double expected = cursor.realAt(t) + 0.0;
                        // 699 * 3000 microseconds is the time of the last sample. From there the
                        // distance holds its value, whatever the cursor answers in the current
                        // mode.
                        if (c.distance && t >= 699 * 3000)
                            expected = slow.back();
                        ASSERT_EQ(f.lanes[i].type, zdm::TagReal) << first + i;
                        if (std::isnan(expected))
                            ASSERT_TRUE(std::isnan(f.lanes[i].asReal())) << first + i;
                        else
                            ASSERT_EQ(std::bit_cast<std::uint64_t>(f.lanes[i].asReal()),
                                std::bit_cast<std::uint64_t>(expected))
                                << first + i;
                    }
                }
            }
}

// The choice yields a variable for each lane, and the assignment goes through it. Lane 29 writes
// 29 to $lo and leaves $hi at 0, result 29; lane 30 writes to $hi, result 30000.
TEST(MathVM, AnAssignmentToAChoiceOfVariablesStoresEachLaneInItsOwn)
{
    auto source = makeSource({ { "a", 1000, ramp(200) } });
    auto p = prepared(L"$lo = 0; $hi = 0; if('a' >= 30, $hi, $lo) = 'a'; $hi * 1000 + $lo",
        builtintest::builtInInfo(), { source.get() });
    MathVM vm;
    // Sixty-four lanes cross the limit of 30 and split between the two variables. Seven lanes stay
    // below it and choose the same one.
    for (std::uint64_t lanes : { 64ull, 7ull }) {
        SCOPED_TRACE(lanes);
        const MathFrame f = runBlock(*p, vm, lanes, 0);
        ASSERT_EQ(f.count, lanes);
        for (std::uint64_t i = 0; i < lanes; ++i)
            EXPECT_EQ(realLane(f, i), i >= 30 ? double(i) * 1000.0 : double(i)) << i;
    }
    // A lane that chose a number is no place to store to.
    auto bad
        = prepared(L"$hi = 0; if('a' >= 30, $hi, 2) = 'a'", builtintest::builtInInfo(), { source.get() });
    // Lanes 0 to 29 chose the number 2, and that is enough to refuse the whole assignment.
    EXPECT_EQ(mathError([&] { runBlock(*bad, vm, 64, 0); }),
        "operator=: assignment to a non-variable is not allowed.");
}

// A conversion is a factor and an offset applied to each lane: 10 degrees C become 10 * 1.8 + 32 =
// 50 F, and 36 km/h become 10 m/s.
TEST(MathVM, UnitConversionsScaleAndShiftEachLane)
{
    const MathInfoPtr info = makeInfo();
    auto source = makeSource({ { "t", 10000, ramp(100), {}, "temperature:C" },
        { "v", 10000, ramp(100), {}, "speed:km/h" } });
    const struct
    {
        const wchar_t* text;
        double factor, offset;
    } cases[] = {
        { L"'t' [F]", 1.8, 32.0 },
        { L"'v' [m/s]", 1.0 / 3.6, 0.0 },
        { L"'v' [km/h]", 1.0, 0.0 },
    };
    MathVM vm;
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        auto p = prepared(c.text, info, { source.get() });
        const MathFrame f = runBlock(*p, vm, 64, 10);
        ASSERT_EQ(f.count, 64u);
        for (int i = 0; i < 64; ++i)
            EXPECT_NEAR(f.lanes[i].asReal(), (10 + i) * c.factor + c.offset, 1e-9) << i;
    }
}

// Layers are numbered from 1 in a text and from 0 in the program's layer(): layer(2) in the text
// is layer(1) in C++. The main log is the first.
TEST(MathVM, LayersPerLane)
{
    const MathInfoPtr info = makeInfo();
    auto main = makeSource({ { "ch", 10000, ramp(100), {}, "speed:km/h" } });
    auto overlay = makeSource({ { "ch", 10000, ramp(100, 1000.0), {}, "speed:m/s" } });
    MathVM vm;
    // The units of the two logs differ, but no text asks for a conversion, so the plain numbers
    // are subtracted.
    auto difference = prepared(L"(layer(2) 'ch') - 'ch'", info, { main.get(), overlay.get() });
    const MathFrame d = runBlock(*difference, vm, 64, 0);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(d.lanes[i].asReal(), 1000.0) << i;

    // The comparison yields 0 or 1 and so picks layer 1 or 2 per lane: lane 30 reads the main log,
    // lane 31 the overlay.
    auto perLane = prepared(L"layer(1 + ('ch' > 30)) 'ch'", info, { main.get(), overlay.get() });
    const MathFrame p = runBlock(*perLane, vm, 64, 0);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(p.lanes[i].asReal(), i > 30 ? 1000.0 + i : double(i)) << i;

    // Units inside the body convert per layer.
    auto converted = prepared(L"layer(1 + ('ch' > 30)) ('ch' [m/s])", info, { main.get(), overlay.get() });
    // One pair of factor and offset per layer: km/h needs 1 / 3.6, while the overlay is in m/s
    // already and gets the pair that changes nothing.
    EXPECT_NE(listing(*converted).find("LayerScale (0.2777777777777778 0) (1 0)"), std::string::npos)
        << listing(*converted);
    const MathFrame c = runBlock(*converted, vm, 64, 0);
    for (int i = 0; i < 64; ++i)
        EXPECT_DOUBLE_EQ(c.lanes[i].asReal(), i > 30 ? 1000.0 + i : double(i) / 3.6) << i;
    // Without units in any layer there is nothing to convert.
    auto plainMain = makeSource({ { "n", 10000, ramp(100) } });
    auto plainOverlay = makeSource({ { "n", 10000, ramp(100, 1000.0) } });
    auto unitless
        = prepared(L"layer(1 + ('n' > 30)) ('n' [m/s])", info, { plainMain.get(), plainOverlay.get() });
    // The conversion must be gone from the program altogether, not kept as one that multiplies by
    // 1.
    EXPECT_EQ(listing(*unitless).find("LayerScale"), std::string::npos) << listing(*unitless);

    // A time offset shifts the overlay.
    zdm::MathLayerDefinition later(overlay.get());
    later.timeOffset = 20000;
    auto shifted = build(L"(layer(2) 'ch') - 'ch'", info);
    // Prepared by hand, since the offset belongs to the layer definition and the helper used
    // elsewhere takes just the logs.
    ASSERT_TRUE(shifted->prepare({ zdm::MathLayerDefinition(main.get()), later }, nullptr, false));
    const MathFrame s = runBlock(*shifted, vm, 10, 0);
    // 20000 microseconds are two samples of 10 ms: lane 0 reads the overlay's sample 2, 1002, and
    // subtracts the main log's 0.
    EXPECT_EQ(s.lanes[0].asReal(), 1002.0);
    EXPECT_EQ(shifted->layer(1).timeShift, 20000);

    MathFrame result;
    // The layer number is checked when the program runs, not when it is prepared, and a number
    // above the last layer and one below the first have different messages.
    auto beyond = prepared(L"layer(3) 'ch'", info, { main.get(), overlay.get() });
    beyond->seekTimebase(0);
    EXPECT_EQ(mathError([&] { vm.run(result, *beyond, 4); }), "Invalid layer: '3'");
    auto below = prepared(L"layer(0) 'ch'", info, { main.get(), overlay.get() });
    EXPECT_EQ(mathError([&] { vm.run(result, *below, 4); }), "Invalid layer '0'.");
    // The smallest integer has no layer before it: refused like any other layer out of range.
    auto smallest = prepared(L"layer(-9223372036854775807 - 1) 'ch'", info, { main.get(), overlay.get() });
    // Asks just for some message, without fixing which.
    EXPECT_NE(mathError([&] { vm.run(result, *smallest, 4); }), "");
}

/// A channel whose reads fail.
class BrokenChannel : public zdm::NullChannel
{
public:
    using zdm::NullChannel::NullChannel;
    // Fails at the first block that is asked for, whatever the position, so preparing the program
    // can still succeed and the run cannot.
    std::uint64_t readBlock(zdm::SampleBlock&, std::uint64_t&) override
    {
        throw vork::Exception(L"broken read");
    }
};

// An exception out of a channel must reach the caller as it was thrown, and the machine must let
// go of its program on the way.
TEST(MathVM, WhatAChannelReadThrowsLeavesTheRun)
{
    auto source = makeSource({ { "x", 1000, ramp(100) } });
    LogChannelInfoPtr definition = LogChannelInfo::create();
    definition->name = L"broken";
    // A period of 2 ms beside the 1 ms of 'x', so the failing channel is not the faster one of the
    // two.
    definition->ownTimeBase = zdm::SampleRate { 2000, -2 };
    definition->sampleCount = 10;
    definition->format.typeCode = 72;
    definition->format.size = 8;
    source->addChannel(zdm::LogChannelPtr(new BrokenChannel(definition)));
    auto p = prepared(L"'x' + 'broken'", makeInfo(), { source.get() });
    MathVM vm;
    MathFrame result;
    try {
        runBlock(*p, vm, 64, 0);
        ADD_FAILURE() << "no exception";
    } catch (const zdm::MathVMException&) {
        ADD_FAILURE() << "the channel's own exception was replaced";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), vork::String(L"broken read"));
    }
    // After the failed run no pointer to the program may remain, as the program can be destroyed
    // before the machine.
    EXPECT_EQ(vm.program(), nullptr);
}

// Memory may be taken on the first pass over the log. Once buffers and cursors exist, going over
// the same samples again must manage without.
TEST(MathVM, WarmRunsAllocateNothing)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    // 4096 samples make 64 full blocks, so each pass loads many blocks of the channels, and the
    // next pass has to return to the start.
    auto main = makeSource({ { "a", 1000, ramp(4096) }, { "b", 2000, ramp(2048, 1.0) } });
    auto overlay = makeSource({ { "a", 1000, ramp(4096, 100.0) } });
    // Puts variables, a function call, a compound assignment and a layer chosen per lane into one
    // text, so that the paths which might need memory are all run.
    auto p = prepared(
        L"$s = 'a' * 2 + 'b' / 3; $t = ($s > 100) + neg($s) % 7; $t += layer(1 + ($s > 50)) 'a'; $t - 1",
        info, { main.get(), overlay.get() });
    MathVM vm;
    // Frame and machine live outside the pass and are reused by all of them.
    MathFrame result;
    auto pass = [&] {
        for (std::uint64_t block = 0; block < 4096; block += 64) {
            p->seekTimebase(block);
            vm.run(result, *p, 64);
        }
    };
    const std::int64_t cold = qor::testing::allocationCount();
    pass();
    // Also shows that the counter counts at all; without this a dead counter would make the zero
    // below worthless.
    EXPECT_GT(qor::testing::allocationCount() - cold, 0); // binding the overlay, reading blocks
    const std::int64_t before = qor::testing::allocationCount();
    // Two passes, so that memory taken just on every other pass would show as well.
    pass();
    pass();
    EXPECT_EQ(qor::testing::allocationCount() - before, 0);
    EXPECT_EQ(result.count, 64u);
}

/// Random trees over two channels and literals, run as 64-lane blocks: each lane equals the constant
/// that the same tree folds to with the channels' samples of that lane written in as literals.
TEST(MathVM, BlocksAgreeWithTheirLanesFolded)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    std::vector<double> xs(128);
    std::vector<double> ys(128);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // Multiples of 0.75 from -8.25 to 8.25, zero among them; ys below are whole numbers from
        // -3 to 3. Negative, fractional and zero operands reach the special cases of division,
        // remainder, power and shift.
        xs[i] = (double((i * 37) % 23) - 11.0) * 0.75;
        ys[i] = double(i % 7) - 3.0;
    }
    auto source = makeSource({ { "x", 1000, xs }, { "y", 1000, ys } });
    // The channels appear twice to be drawn more often: four of the ten entries are channels.
    const char* const leaves[] = { "'x'", "'y'", "'x'", "'y'", "0x3", "-(0x8)", "2.5", "0", "-1", "inf" };
    const char* const binary[]
        = { "+", "-", "*", "/", "%", "**", "&", "|", "^", "<<", ">>", "&&", "||", "==", "!=", ">", "<=" };
    // The fixed seed gives the same trees on each run, and the plain remainder in pick() keeps
    // them the same across standard libraries, whose distributions may differ.
    std::mt19937 random(64);
    auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    // A std::function, as the lambda calls itself. Depth 0 takes a leaf, which ends the recursion;
    // above it one shape in six is a leaf, one a unary operator and four are binary.
    std::function<std::string(int)> tree = [&](int depth) -> std::string {
        const std::size_t shape = depth == 0 ? 0 : pick(6);
        if (shape == 0)
            return leaves[pick(std::size(leaves))];
        if (shape == 1)
            return std::string(pick(2) ? "-" : "!") + "(" + tree(depth - 1) + ")";
        const std::string op = binary[pick(std::size(binary))];
        // The left side is drawn in a statement of its own. Both calls in one expression could be
        // evaluated in either order, and the seed would no longer fix the tree.
        const std::string a = tree(depth - 1);
        return "(" + a + ") " + op + " (" + tree(depth - 1) + ")";
    };
    auto literal = [](double v) {
        char text[40];
        // Seventeen digits are enough to read the same double back. The brackets keep a negative
        // number together as one operand, as in (-8.25) ** 2.
        std::snprintf(text, sizeof text, "(%.17g)", v);
        return std::string(text);
    };
    auto replaced = [](std::string text, const std::string& name, const std::string& by) {
        // The search goes on behind the inserted text, so what was put in is not searched again.
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + by.size()))
            text.replace(at, name.size(), by);
        return text;
    };
    MathVM vm;
    for (int n = 0; n < 60; ++n) {
        // The depth goes through 1, 2 and 3.
        const std::string text = tree(1 + n % 3);
        SCOPED_TRACE(text);
        auto program = prepared(vork::String(text.c_str()), info, { source.get() });
        // Odd rounds take the second half of the 128 samples, so a block that does not start at
        // the beginning is covered too.
        const std::uint64_t first = std::uint64_t(n % 2) * 64;
        const zdm::MathFrame block = runBlock(*program, vm, 64, first);
        ASSERT_EQ(block.count, 64u);
        // Each seventh lane, ten of the 64, as every one of them needs a program built and folded
        // of its own.
        for (std::uint64_t i = 0; i < 64; i += 7) {
            const std::string lane
                = replaced(replaced(text, "'x'", literal(xs[first + i])), "'y'", literal(ys[first + i]));
            auto folded = prepared(vork::String(lane.c_str()), info, { source.get() });
            // A constant and the end of the program. More would mean that the tree was not folded,
            // and machine would be compared with machine.
            ASSERT_EQ(folded->instructions().size(), 2u) << lane;
            zdm::MathFrame one;
            vm.run(one, *folded, 1);
            EXPECT_EQ(block.lanes[i].type, one.lanes[0].type) << lane;
            // Two NaNs count as equal whatever their bits; the tags are still compared above.
            const bool bothNaN = one.lanes[0].type == zdm::TagReal && std::isnan(one.lanes[0].asReal())
                && std::isnan(block.lanes[i].asReal());
            if (!bothNaN) {
                EXPECT_EQ(block.lanes[i].payload, one.lanes[0].payload)
                    << lane << ": " << realLane(block, i) << " " << realLane(one, 0);
            }
        }
    }
}

/// Every lane of a run of the text over the main layer's time base, in blocks of `block` lanes.
std::vector<double> lanesOf(const wchar_t* text, const std::vector<zdm::LogDataSource*>& layers, std::uint64_t block)
{
    auto p = prepared(text, builtintest::builtInInfo(), layers);
    MathVM vm;
    std::vector<double> out;
    // The number of lanes comes from the time base, so the text has to read a channel. Texts about
    // laps alone add 'x' * 0 for this.
    const std::uint64_t n = p->timeBase()->sampleCount();
    for (std::uint64_t first = 0; first < n; first += block) {
        // The last block is cut to the samples that are left: 150 samples in blocks of 64 run as
        // 64, 64 and 22.
        const MathFrame f = runBlock(*p, vm, std::min(block, n - first), first);
        for (std::uint64_t i = 0; i < f.count; ++i)
            out.push_back(realLane(f, i));
    }
    return out;
}

// Makes laps that touch: each bound ends one lap and starts the next, so the four bounds 0, 30000,
// 70000, 100000 give three laps. The list must not be empty, as its size less one is the number of
// laps.
std::vector<zdm::LogDataLap> lapsAt(const std::vector<std::int64_t>& bounds)
{
    std::vector<zdm::LogDataLap> laps(bounds.size() - 1);
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        laps[i].start = bounds[i];
        laps[i].end = bounds[i + 1];
        laps[i].duration = bounds[i + 1] - bounds[i];
    }
    return laps;
}

// Lap functions must use the lap table of the layer a lane is on, at that lane's time, however the
// samples are cut into blocks.
TEST(MathVM, LapsOfEachLaneOnItsLayer)
{
    // Ten samples 10 ms apart; the main log has laps from 30 and 70 ms, the overlay from 45 ms (between two samples).
    auto main = makeSource({ { "x", 10000, ramp(10) } });
    auto overlay = makeSource({ { "x", 10000, ramp(10) } });
    main->setLaps(lapsAt({ 0, 30000, 70000, 100000 }));
    overlay->setLaps(lapsAt({ 0, 45000, 100000 }));
    const std::vector<zdm::LogDataSource*> layers { main.get(), overlay.get() };
    // Laps count from 0, and a sample on a bound belongs to the lap that starts there: 30 ms is
    // lap 1. The overlay's bound at 45 ms has no sample, so the first one after it, at 50 ms,
    // counts as the lap start, and lap_seconds() is 0.005 there. Without a distance channel
    // layer_metres() is 0.
    struct Case
    {
        const wchar_t* text;
        std::vector<double> expected;
    } cases[] = {
        { L"'x' * 0 + lap()", { 0, 0, 0, 1, 1, 1, 1, 2, 2, 2 } },
        { L"layer(2) ('x' * 0 + lap())", { 0, 0, 0, 0, 0, 1, 1, 1, 1, 1 } },
        { L"'x' * 0 + is_lap_start()", { 1, 0, 0, 1, 0, 0, 0, 1, 0, 0 } },
        { L"layer(2) ('x' * 0 + is_lap_start())", { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0 } },
        { L"layer(2) ('x' * 0 + lap_seconds())", { 0, 0.01, 0.02, 0.03, 0.04, 0.005, 0.015, 0.025, 0.035, 0.045 } },
        { L"layer(2) ('x' * 0 + lap_start_seconds())", { 0, 0, 0, 0, 0, 0.045, 0.045, 0.045, 0.045, 0.045 } },
        { L"layer(2) ('x' * 0 + lap_end_seconds())", { 0.045, 0.045, 0.045, 0.045, 0.045, 0.1, 0.1, 0.1, 0.1, 0.1 } },
        { L"'x' * 0 + layer_seconds()", { 0, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09 } },
        { L"'x' * 0 + layer_metres()", std::vector<double>(10, 0.0) },
    };
    for (const Case& c : cases) {
        // The sizes put a lap start in different places: lane 3 opens a block of three and stands
        // inside one of five or ten. is_lap_start() must come out the same each time.
        for (std::uint64_t block : { 1u, 3u, 5u, 10u }) {
            SCOPED_TRACE(testing::Message() << vork::String(c.text).utf8_string() << " in blocks of " << block);
            const std::vector<double> got = lanesOf(c.text, layers, block);
            ASSERT_EQ(got.size(), c.expected.size());
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], c.expected[i], 1e-12) << i;
        }
    }
}

TEST(MathVM, WholeBlocksOfOperatorsGiveWhatSingleLanesGive)
{
    // 150 samples: two full blocks of 64 and a part, against the same text run one lane at a time.
    const std::size_t n = 150;
    std::vector<double> x, y;
    for (std::size_t i = 0; i < n; ++i) {
        // x lies between -9 and 9 and is 0 at the first sample; y below runs through whole numbers
        // from -4 to 6. The zeros in y give the divisions and remainders their special case within
        // a block.
        x.push_back(std::sin(double(i) * 0.13) * 9.0);
        y.push_back(double(i % 11) - 4.0);
    }
    auto source = makeSource({ { "x", 10000, x }, { "y", 10000, y } });
    const std::vector<zdm::LogDataSource*> layers { source.get() };
    // The last two texts keep a block in a variable between statements, so the stored lanes have
    // to match as well.
    const wchar_t* const texts[] = {
        L"'x' + 'y'", L"'x' - 'y'", L"'x' * 'y'", L"'x' / 'y'", L"'x' % 'y'", L"'x' ** 2", L"-'x'", L"!'y'",
        L"'x' * 3", L"'x' / 4", L"10 - 'x'", L"1 + 'x'", L"8 / 'x'", L"'x' > 'y'", L"'x' >= 'y'", L"'x' < 'y'",
        L"'x' <= 'y'", L"'x' == 'y'", L"'x' != 'y'", L"'x' && 'y'", L"'x' || 'y'", L"int('x') & int('y')",
        L"int('x') | int('y')", L"int('x') ^ int('y')", L"int('x') << 0x2", L"int('x') >> 0x1",
        L"int('x') % int('y')", L"-int('x')", L"$a = 'x' * 2; $a + 'y'", L"$a = 'x'; $b = $a * 'y'; $b - $a",
    };
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(vork::String(text).utf8_string());
        // Both runs use machines of their own inside lanesOf(), so nothing is carried from one to
        // the other.
        const std::vector<double> whole = lanesOf(text, layers, 64);
        const std::vector<double> single = lanesOf(text, layers, 1);
        expectSameLanes(whole, single, n);
    }
}

// A machine with read-ahead and one without run the same blocks side by side, and their lanes have
// to agree bit for bit.
TEST(MathVM, ReadAheadAndArgumentsAtOtherSamplesAgreeWithPlainRuns)
{
    // Channels read ahead once and copied, and functions that evaluate their argument at other
    // samples: the same lanes as a machine that reads each block as it comes.
    std::vector<double> wave;
    for (int i = 0; i < 150; ++i)
        wave.push_back(std::sin(i * 0.37) * 10 + i * 0.5);
    // Beside them channels at another rate and at stored times with a gap, read ahead at the time
    // base's times, past their last samples, in every interpolation mode.
    std::vector<double> slow, stored;
    std::vector<std::int64_t> storedTimes;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::cos(i * 0.9) * 7 - i);
        stored.push_back(i % 3 == 0 ? -2.5 * i : 1.25 * i);
        // Twenty times from 15 ms to 414 ms, then twenty from 880 ms to 1051 ms. The first two
        // lanes of the 10 ms time base come before the first sample, and the last ones after the
        // last.
        storedTimes.push_back(i < 20 ? 15000 + i * 21000 : 700000 + i * 9000);
    }
    auto source = makeSource({ { "x", 10000, wave }, { "y", 10000, ramp(150) }, { "one", 10000, { 4.0 } },
        { "slow", 30000, slow }, { "stored", -1, stored, storedTimes } });
    const MathInfoPtr info = builtintest::builtInInfo();
    // The channel definitions are shared by all rounds, so the mode is set again for each text
    // before the two programs are prepared.
    for (const std::int32_t mode : { 1, 0, 2, 3 })
        for (const wchar_t* text : { L"'x' + 'x' * 2 - 'y'", L"derivative('y')", L"integrate('x')",
                 L"'x' * 0 + 'one'", L"derivative('x') + 'y'", L"'x' + 'slow' * 3 - 'stored'",
                 L"$a = 'slow'; $a * 2 + 'stored' + 'x'", L"derivative('slow') + 'stored' * 'slow' + 'y'",
                 L"$a = 'slow'; $b = $a; $b + $a * 'stored' + 'x'",
                 L"if('y' % 3 < 1, 'slow', 'stored') + if('y' % 4 < 2, 'x', 'slow')" }) {
            for (const char* name : { "slow", "stored" }) {
                zdm::LogChannelPtr channel = source->findChannel(vork::String(name));
                zdm::LogChannelLock guard(*channel);
                zdm::LogChannelInfoPtr copy = channel->info()->cloneDeep();
                copy->interpolation = mode;
                channel->setInfo(copy);
            }
            for (std::uint64_t block : { 1u, 7u, 64u }) {
                SCOPED_TRACE(testing::Message()
                    << vork::String(text).utf8_string() << " in blocks of " << block << ", mode " << mode);
                // Two programs and two machines, so the plain run cannot profit from what the
                // other has read ahead.
                auto plain = prepared(text, info, { source.get() });
                auto ahead = prepared(text, info, { source.get() });
                MathVM plainVm;
                MathVM aheadVm;
                // Covers the whole log: 150 is the number of samples in the time base.
                aheadVm.setReadAhead(150);
                for (std::uint64_t first = 0; first < 150; first += block) {
                    const std::uint64_t n = std::min<std::uint64_t>(block, 150 - first);
                    const MathFrame a = runBlock(*plain, plainVm, n, first);
                    const MathFrame b = runBlock(*ahead, aheadVm, n, first);
                    ASSERT_EQ(a.count, b.count);
                    for (std::uint64_t i = 0; i < a.count; ++i)
                        ASSERT_EQ(std::bit_cast<std::uint64_t>(realLane(a, i)),
                            std::bit_cast<std::uint64_t>(realLane(b, i)))
                            << first + i;
                }
                aheadVm.clearReadAhead();
            }
        }
    // The slope of a ramp of one per 10 ms is 100 per second.
    const std::vector<double> slope = lanesOf(L"derivative('y')", { source.get() }, 64);
    ASSERT_EQ(slope.size(), 150u);
    // The first and the last sample are left out, as they have a neighbour on one side only.
    for (std::size_t i = 1; i + 1 < slope.size(); ++i)
        EXPECT_NEAR(slope[i], 100.0, 1e-9) << i;
}

// Distances at lap bounds come from the distance channel at the time of the bound, not from the
// samples' positions in the lap.
TEST(MathVM, DistancesOfLapsAndLayersFollowTheDistanceChannel)
{
    // 5 m per 10 ms sample from 100 m; laps from 30 and 70 ms.
    std::vector<double> metres;
    for (int i = 0; i < 10; ++i)
        metres.push_back(100.0 + 5.0 * i);
    auto source = makeSource({ { "x", 10000, ramp(10) }, { "dist", 10000, metres } });
    source->setLaps(lapsAt({ 0, 30000, 70000, 100000 }));
    zdm::DistanceSettings settings;
    settings.useDistanceChannel = true;
    settings.distanceNames = { "dist" };
    ASSERT_NE(source->setDistanceSource(settings), nullptr);
    // At 30 ms the channel stands at 115 m and at 70 ms at 135 m. The last lap ends at 100 ms,
    // after the last sample at 90 ms, and takes that sample's 145 m. lap_metres() is the
    // difference from the lap's start: at 50 ms 125 - 115 = 10.
    struct Case
    {
        const wchar_t* text;
        std::vector<double> expected;
    } cases[] = {
        { L"'x' * 0 + lap_start_metres()", { 100, 100, 100, 115, 115, 115, 115, 135, 135, 135 } },
        { L"'x' * 0 + lap_end_metres()", { 115, 115, 115, 135, 135, 135, 135, 145, 145, 145 } },
        { L"'x' * 0 + lap_metres()", { 0, 5, 10, 0, 5, 10, 15, 0, 5, 10 } },
    };
    for (const Case& c : cases) {
        for (std::uint64_t block : { 1u, 4u, 10u }) {
            SCOPED_TRACE(testing::Message() << vork::String(c.text).utf8_string() << " in blocks of " << block);
            const std::vector<double> got = lanesOf(c.text, { source.get() }, block);
            ASSERT_EQ(got.size(), c.expected.size());
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], c.expected[i], 1e-9) << i;
        }
    }

    // An overlay started 17.5 m further on: its start time lies between the samples of 115 and 120 m.
    const MathInfoPtr info = builtintest::builtInInfo();
    zdm::MathLayerDefinition later(source.get());
    later.distanceOffset = 17.5;
    auto shifted = build(L"(layer(2) 'x') - 'x'", info);
    // Prepared with mapping by distance off: the offset in metres is turned once into a time shift
    // that holds for the whole run.
    ASSERT_TRUE(shifted->prepare({ zdm::MathLayerDefinition(source.get()), later }, nullptr, false));
    // 100 + 17.5 = 117.5 m is halfway between 115 m at 30 ms and 120 m at 40 ms, so the overlay
    // starts at 35 ms.
    EXPECT_EQ(shifted->layer(1).alignedStart, 35000);
    EXPECT_EQ(shifted->layer(1).timeShift, 35000);
    MathVM vm;
    const MathFrame f = runBlock(*shifted, vm, 4, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(f.lanes[i].asReal(), 3.5, 1e-9) << i;
}

// The distance at a lap's start or end is read on first request and kept in the layer's
// definition. The test asks for them directly, without a machine.
TEST(MathVM, LapDistancesOfTheCurrentLayerAreReadOnceAndKept)
{
    // The main log covers 5 m per 10 ms sample from 100 m with laps from 30 and 70 ms; the overlay
    // 10 m per sample from 0 m with a lap from 45 ms, between two samples.
    auto main = makeSource({ { "x", 10000, ramp(10) }, { "dist", 10000, ramp(10, 100.0, 5.0) } });
    auto overlay = makeSource({ { "x", 10000, ramp(10) }, { "dist", 10000, ramp(10, 0.0, 10.0) } });
    main->setLaps(lapsAt({ 0, 30000, 70000, 100000 }));
    overlay->setLaps(lapsAt({ 0, 45000, 100000 }));
    zdm::DistanceSettings settings;
    settings.useDistanceChannel = true;
    settings.distanceNames = { "dist" };
    ASSERT_NE(main->setDistanceSource(settings), nullptr);
    ASSERT_NE(overlay->setDistanceSource(settings), nullptr);
    const MathInfoPtr info = builtintest::builtInInfo();

    // Before prepare there is no layer: no table and no distances.
    auto unprepared = build(L"layer(2) 'x'", info);
    // These calls must answer without a layer: no table, a distance of 0 and the layer index -1,
    // and a clone is in the same state.
    EXPECT_EQ(unprepared->currentLapTable().get(), nullptr);
    EXPECT_EQ(unprepared->lapStartDistance(0), 0.0);
    EXPECT_EQ(unprepared->lapEndDistance(0), 0.0);
    EXPECT_EQ(unprepared->currentLayer(), -1);
    EXPECT_EQ(unprepared->clone()->currentLayer(), -1);

    auto p = prepared(L"layer(2) 'x'", info, { main.get(), overlay.get() });
    // The overlay covers 1 m per ms, so its bound at 45 ms lies at 45 m, between two samples. A
    // lap number outside the table, -1 included, gives 0.
    const struct
    {
        int layer, lap;
        double start, end;
    } rows[] = {
        { 0, 0, 100, 115 },
        { 0, 1, 115, 135 },
        { 0, 2, 135, 145 }, // the lap ends after the last sample: its distance
        { 0, 3, 0, 0 }, // no such lap
        { 0, -1, 0, 0 },
        { 1, 0, 0, 45 },
        { 1, 1, 45, 90 },
        { 1, 2, 0, 0 },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "layer " << r.layer << " lap " << r.lap);
        // Does what a layer instruction would do in a run. The lap distances are those of the
        // layer selected last.
        p->selectLayer(r.layer);
        EXPECT_EQ(p->currentLapTable().get(), (r.layer == 0 ? main : overlay)->lapInfo().get());
        EXPECT_EQ(p->lapStartDistance(r.lap), r.start);
        EXPECT_EQ(p->lapEndDistance(r.lap), r.end);
    }
    // The rows above have filled the cache, one entry per lap of the layer.
    EXPECT_EQ(p->layer(0).definition.lapStartDistances, (std::vector<double> { 100, 115, 135 }));
    EXPECT_EQ(p->layer(0).definition.lapEndDistances, (std::vector<double> { 115, 135, 145 }));

    // A distance in the cache is not read again, 0 m included; a negative one is still unread.
    p->layer(0).definition.lapStartDistances = { 0.0, 50.0, -1.0 };
    p->selectLayer(0);
    EXPECT_EQ(p->lapStartDistance(0), 0.0);
    EXPECT_EQ(p->lapStartDistance(1), 50.0);
    EXPECT_NEAR(p->lapStartDistance(2), 135.0, 1e-9);

    // Cache entries past the lap table, or with no table at all, have no lap to read: they stay.
    p->selectLayer(1);
    // Four entries for a table of two laps. Entries 2 and 3 are marked unread but have no lap, so
    // the mark itself comes back; entry 1 has one and is read.
    p->layer(1).definition.lapEndDistances.assign(4, -1.0);
    EXPECT_EQ(p->lapEndDistance(2), -1.0);
    EXPECT_EQ(p->lapEndDistance(3), -1.0);
    EXPECT_NEAR(p->lapEndDistance(1), 90.0, 1e-9);
    // With the lap table gone an unread entry cannot be filled, even for lap 0, which existed
    // before.
    p->layer(1).definition.laps = nullptr;
    EXPECT_EQ(p->lapEndDistance(0), -1.0);
    EXPECT_EQ(p->currentLapTable().get(), nullptr);
}

// With mapping by distance a lane reads the overlay where it has covered the same distance from
// its own start, not at the same time.
TEST(MathVM, LayersMappedByDistanceMeetAtTheSameMetres)
{
    // The main log covers 5 m per 10 ms sample from 100 m, the overlay 10 m per sample from 0 m: a lane
    // t ms into the main log is 0.5 t m on, which the overlay reached at t / 2 ms.
    auto main = makeSource({ { "x", 10000, ramp(10) }, { "dist", 10000, ramp(10, 100.0, 5.0) } });
    auto overlay = makeSource({ { "x", 10000, ramp(10) }, { "dist", 10000, ramp(10, 0.0, 10.0) } });
    zdm::DistanceSettings settings;
    settings.useDistanceChannel = true;
    settings.distanceNames = { "dist" };
    ASSERT_NE(main->setDistanceSource(settings), nullptr);
    ASSERT_NE(overlay->setDistanceSource(settings), nullptr);
    auto plain = makeSource({ { "x", 10000, ramp(10) } });
    const MathInfoPtr info = builtintest::builtInInfo();
    const wchar_t* text = L"layer(2) 'x'";
    for (std::uint64_t block : { 1u, 4u }) {
        SCOPED_TRACE(block);
        // The last argument switches the mapping on. Each block size gets a fresh program and
        // machine.
        auto byDistance = prepared(text, info, { main.get(), overlay.get() }, nullptr, true);
        MathVM vm;
        std::vector<double> got;
        for (std::uint64_t first = 0; first < 8; first += block) {
            const MathFrame f = runBlock(*byDistance, vm, block, first);
            for (std::uint64_t i = 0; i < f.count; ++i)
                got.push_back(realLane(f, i));
        }
        ASSERT_EQ(got.size(), 8u);
        // Lane 3 is 15 m into the main log. The overlay covers 10 m per sample and gets there at
        // its sample 1.5, which is also the value of its 'x'.
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], 0.5 * double(i), 1e-9) << i;
    }
    // By time the same lanes read the overlay's own samples.
    EXPECT_EQ(lanesOf(text, { main.get(), overlay.get() }, 4), ramp(10));

    // Mapping by distance needs a distance channel on both layers.
    const struct
    {
        const char* name;
        zdm::LogDataSource* main;
        zdm::LogDataSource* overlay;
        const char* message;
    } failures[] = {
        { "overlay without", main.get(), plain.get(), "Invalid distance channel on layer 2" },
        { "main without", plain.get(), overlay.get(), "Invalid distance channel on main layer" },
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.name);
        auto p = prepared(text, info, { c.main, c.overlay }, nullptr, true);
        MathVM vm;
        EXPECT_EQ(mathError([&] { runBlock(*p, vm, 4, 0); }), c.message);
    }
}

// Two ways to write the same conversion that compile differently and must give the same number,
// 100 C = 212 F.
TEST(MathVM, AConstantConvertedAlikeOnEveryLayerIsFolded)
{
    // One conversion with an offset for every layer: the constant folds to its converted value; a
    // value that differs per layer stays a conversion at run time.
    const MathInfoPtr info = makeInfo();
    auto main = makeSource({ { "x", 10000, ramp(10) } });
    auto overlay = makeSource({ { "x", 10000, ramp(10) } });
    // The first ConstReal 2 is the number of the layer. In the first row both conversions stand
    // inside the layer body and end up in the constant; in the second the target unit is applied
    // outside it, leaving a LayerScale with one pair for each of the two layers.
    const struct
    {
        const wchar_t* text;
        const char* listing;
    } cases[] = {
        { L"layer(2) ((100 [C]) [F])", "ConstReal 2; LayerBegin; ConstReal 212; LayerEnd; End" },
        { L"(layer(2) (100 [C])) [F]",
            "ConstReal 2; LayerBegin; ConstReal 100; LayerEnd; LayerScale (1.8 32) (1.8 32); End" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        auto p = prepared(c.text, info, { main.get(), overlay.get() });
        // The listing is compared as a whole, so any additional or missing instruction fails too.
        EXPECT_EQ(listing(*p), c.listing);
        MathVM vm;
        const MathFrame f = runBlock(*p, vm, 2, 0);
        ASSERT_EQ(f.count, 2u);
        EXPECT_DOUBLE_EQ(realLane(f, 0), 212.0);
        EXPECT_DOUBLE_EQ(realLane(f, 1), 212.0);
    }
}

// Raw reads give a stored sample without interpolation and keep its sign.
TEST(MathVM, RawReadsOfSignedChannelsStayIntegers)
{
    // Signed 32-bit samples: one channel on the time base's period, one at half its rate.
    OpenSource source(new zdm::MemoryLogDataSource);
    source->addDoubles("x", 10000, ramp(8));
    // Copies the integers byte by byte into the channel's storage. The format's size of 4 has to
    // match the width of the values, as it says where each sample begins.
    const auto addInts = [&](const char* name, std::int64_t period, std::vector<std::int32_t> values) {
        LogChannelInfoPtr info = LogChannelInfo::create();
        info->name = vork::String(name);
        info->format.typeCode = 132;
        info->format.size = 4;
        info->ownTimeBase = zdm::SampleRate { period, -2 };
        std::vector<std::uint8_t> raw(values.size() * 4);
        std::memcpy(raw.data(), values.data(), raw.size());
        source->addData(info, std::move(raw), {});
    };
    addInts("same", 10000, { -5, 6, -7, 8, -9, 10, -11, 12 });
    addInts("half", 20000, { -5, -7, -9, -11 });
    // Opened after the channels have been added by hand; the read-outs below work on the open log.
    ASSERT_TRUE(source->open(L"memory", nullptr));
    const struct
    {
        const wchar_t* text;
        std::vector<double> expected;
    } cases[] = {
        { L"'x' * 0 + raw('same')", { -5, 6, -7, 8, -9, 10, -11, 12 } },
        { L"'x' * 0 + raw('half')", { -5, -5, -7, -7, -9, -9, -11, -11 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        EXPECT_EQ(builtintest::evaluateAll(c.text, source.get()), c.expected);
    }
}

} // namespace

/// Two logs for the read-path comparison: a 1 ms time base, slow and other channels at 3 ms, an
/// integer-valued channel, a channel of stored times with a gap, and metres as the distance channel.
namespace {

// Main log and overlay get the same channels apart from where the metres start, so a difference
// between the layers comes from offsets and distances.
std::vector<ChannelSpec> readPathChannels(double metresStart)
{
    std::vector<double> slow, other, counts, stored, metres;
    std::vector<std::int64_t> storedTimes;
    for (int i = 0; i < 700; ++i) {
        slow.push_back(std::sin(i * 0.7) * 40.0 + (i % 3) * 0.25);
        other.push_back(std::cos(i * 0.3) * 25.0 - (i % 5) * 0.5);
        // Whole numbers from 0 to 999, for the texts that use the bits of a channel.
        counts.push_back(double((i * 37) % 1000));
        // Rises at every step, by 1.625 three times and then by 1.125, so each distance is reached
        // at one time alone.
        metres.push_back(metresStart + 1.5 * i + (i % 4) * 0.125);
    }
    // 2 ms apart, a gap of 400 ms after the first 300
    for (int i = 0; i < 600; ++i) {
        // Sample 299 lies at 598 ms and sample 300 at 1000 ms.
        storedTimes.push_back(std::int64_t(i) * 2000 + (i >= 300 ? 400000 : 0));
        stored.push_back(std::sin(i * 0.11) * 9.0);
    }
    // 'fast' starts at 1 and never reaches 0, so 'fast' * 0 is a plain zero.
    return { { "slow", 3000, slow }, { "other", 3000, other }, { "fast", 1000, ramp(2200, 1.0) },
        { "counts", 3000, counts }, { "stored", -1, stored, storedTimes }, { "metres", 3000, metres } };
}

// Sets laps, interpolation and distance channel on a log that already has its channels, since they
// are looked up by name. 'counts' and 'metres' keep their own mode.
void setUpReadPathLog(zdm::MemoryLogDataSource* source, std::int32_t mode)
{
    source->setLaps(lapsAt({ 0, 500000, 1300000, 2200000 }));
    for (const char* name : { "slow", "other", "stored" }) {
        zdm::LogChannelPtr channel = source->findChannel(vork::String(name));
        zdm::LogChannelLock guard(*channel);
        zdm::LogChannelInfoPtr copy = channel->info()->cloneDeep();
        copy->interpolation = mode;
        channel->setInfo(copy);
    }
    zdm::DistanceSettings settings;
    settings.useDistanceChannel = true;
    settings.distanceNames = { "metres" };
    EXPECT_NE(source->setDistanceSource(settings), nullptr);
}

} // namespace

// The machine that reads one value a call is the reference, and the rows name the ways a lane can
// come to its channel.
TEST(MathVM, ChannelsReadInBlocksGiveWhatOneValueACallGives)
{
    // Every program that reads channels, run over the same logs by two machines, one reading each
    // channel lane in a cursor call of its own and one reading a cursor's lanes in one call: every
    // lane agrees in tag and bits, for whole and short blocks that cross the cursors' blocks and run
    // past the slow channels' last samples, with the interpolation changed mid-run.
    const struct
    {
        const char* name;
        const wchar_t* text;
        bool layers; // main and overlay
        bool byDistance;
    } cases[] = {
        { "plain", L"'slow' + 'fast' * 0", false, false },
        { "scaled", L"'slow' * 3.5 - 'other' / 7 + 'fast' * 0", false, false },
        { "stored times", L"'stored' + 'fast' * 0", false, false },
        { "raw", L"('counts' & 255) + ('fast' | 0)", false, false },
        { "raw by time", L"('stored' & 7) + ('slow' | 1)", false, false },
        { "raw of a variable", L"$c = 'counts'; ($c ^ 5) + 'fast' * 0", false, false },
        { "variable", L"$v = 'slow'; $w = $v; $w + 'fast' * 0", false, false },
        { "chosen per lane", L"if('fast' % 5 < 2, 'slow', 'other') + 'fast' * 0", false, false },
        { "no neighbour", L"if('fast' % 2 == 0, 'slow', 'stored') + 'fast' * 0", false, false },
        { "chosen raw", L"if('fast' % 3 == 0, 'counts', 'slow') & 63", false, false },
        { "chosen through a variable", L"$v = if('fast' % 5 < 2, 'slow', 'other'); $v + 'fast' * 0", false,
            false },
        { "distance", L"metres_abs() + lap_metres() + layer_metres() + 'fast' * 0", false, false },
        { "overlay", L"(layer(2) 'slow') - 'slow' + 'fast' * 0", true, false },
        { "overlay per lane", L"layer(1 + ('fast' % 4 > 1)) ('slow' + 'stored') + 'fast' * 0", true, false },
        { "overlay chosen", L"layer(1 + ('fast' % 3 == 0)) if('fast' % 2 == 0, 'other', 'slow')", true,
            false },
        { "overlay raw", L"layer(1 + ('fast' % 4 > 1)) ('counts' & 127)", true, false },
        { "overlay by distance", L"(layer(2) 'slow') - 'slow' + layer_metres() + 'fast' * 0", true, true },
        { "overlay by distance per lane", L"layer(1 + ('fast' % 4 > 1)) ('other' + 'stored' + lap_metres())",
            true, true },
        { "assigned on layers", L"$v = 'slow'; $w = $v; $w + (layer(2) 'other') + 'fast' * 0", true, false },
        { "assigned per lane",
            L"$v = 'stored'; $x = layer(1 + ('fast' % 4 > 1)) ($w = $v); $w + $x + 'fast' * 0", true, false },
        { "distances per lane",
            L"layer(1 + ('fast' % 3 > 0)) (metres_abs() + layer_metres() * 2 + lap_metres() * 3) + 'fast' * "
            L"0",
            true, false },
        { "distances per lane by distance",
            L"layer(1 + ('fast' % 3 > 0)) (metres_abs() + layer_metres() * 2 + lap_metres() * 3) + 'fast' * "
            L"0",
            true, true },
    };
    for (const auto& c : cases)
        for (const std::int32_t mode : { 0, 1, 3 })
            for (const std::uint64_t lanes : { 64ull, 7ull }) {
                SCOPED_TRACE(testing::Message() << c.name << ", mode " << mode << ", " << lanes << " lanes");
                // New logs for each combination, because the change of mode in the middle of the
                // run alters the main one.
                auto main = makeSource(readPathChannels(100.0));
                auto overlay = makeSource(readPathChannels(96.5));
                setUpReadPathLog(main.get(), mode);
                setUpReadPathLog(overlay.get(), mode);
                std::vector<zdm::MathLayerDefinition> layers { zdm::MathLayerDefinition(main.get()) };
                if (c.layers) {
                    layers.emplace_back(overlay.get());
                    // The overlay is moved either by 20 ms or by 12.25 m, never both, so each kind
                    // of mapping is tested with an offset of its own.
                    layers.back().timeOffset = c.byDistance ? 0 : 20000;
                    layers.back().distanceOffset = c.byDistance ? 12.25 : 0.0;
                }
                const MathInfoPtr info = builtintest::builtInInfo();
                // Two programs of the same text, so each machine works with the reading positions
                // of its own program.
                std::unique_ptr<MathProgram> programs[2] = { build(c.text, info), build(c.text, info) };
                MathVM machines[2];
                // Puts the first machine into the mode with one cursor call per value before it
                // has read anything. The second stays with its default.
                machines[0].setOneValueReads(true);
                for (auto& p : programs)
                    ASSERT_TRUE(p->prepare(layers, nullptr, c.byDistance));
                ASSERT_NE(programs[0]->timeBase(), nullptr);
                const std::uint64_t count = programs[0]->timeBase()->sampleCount();
                // Texts without 'fast' run over a slower channel; the shortest one has 600
                // samples. A small count would leave block ends and the middle of the run
                // unvisited.
                ASSERT_GE(count, 600u);
                // Skips half a block after each run, 32 samples for 64 lanes and 3 for 7, so
                // positions have to move forward between runs.
                for (std::uint64_t first = 0; first < count; first += lanes + lanes / 2) {
                    // The window is as wide as one step, so exactly one round falls into it: with
                    // 2200 samples and 64 lanes the steps are 96, and the round at 1152 is the one
                    // between 1100 and 1195.
                    if (first >= count / 2 && first < count / 2 + lanes + lanes / 2) {
                        // mid-run the slow channel of the main log changes its interpolation
                        zdm::LogChannelPtr channel = main->findChannel(vork::String("slow"));
                        zdm::LogChannelLock guard(*channel);
                        zdm::LogChannelInfoPtr copy = channel->info()->cloneDeep();
                        // Picks a mode different from the current one: 0 becomes 1, and 1 or 3
                        // becomes 0. The lock ends with this block, before the machines read.
                        copy->interpolation = mode == 0 ? 1 : 0;
                        channel->setInfo(copy);
                    }
                    MathFrame f[2];
                    // Both machines run the same block after any change of mode, so they have to
                    // notice it at the same sample.
                    for (int k = 0; k < 2; ++k)
                        f[k] = runBlock(*programs[k], machines[k], lanes, first);
                    ASSERT_EQ(f[1].count, f[0].count) << first;
                    for (std::uint64_t i = 0; i < f[0].count; ++i) {
                        ASSERT_EQ(f[1].lanes[i].type, f[0].lanes[i].type) << first + i;
                        // No exception is made for NaN: even its bits must agree between the two
                        // ways of reading.
                        ASSERT_EQ(f[1].lanes[i].payload, f[0].lanes[i].payload)
                            << first + i << ": " << realLane(f[1], i) << " " << realLane(f[0], i);
                    }
                }
            }
}
