// The built-in functions that work value by value: elementary functions, casts, extremes and means,
// conditions, bit functions and CAN decoding, with reference values worked out by hand or with an
// independent calculator.
#include "builtin_test_support.h"

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

using namespace builtintest;

// As an expected value this makes check() ask std::isnan, because NaN compares unequal to itself
// and no comparison of numbers would pass.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Picks both the comparison check() makes and the field of Case that holds the expectation. Int
// and Raw share one field and differ in the tag the result must carry, so 5 as a signed and 5 as
// an unsigned result are different expectations.
enum class Kind { Real, Int, Raw, Error };

// One row of a table. The default member values let each of the four helpers below fill the fields
// its kind reads and leave the rest.
struct Case
{
    const wchar_t* text;
    Kind kind;
    double real = 0.0; ///< Real
    // A signed expectation is kept as its two's complement pattern, -1 as sixty-four one bits, and
    // check() casts it back.
    std::uint64_t bits = 0; ///< Int and Raw
    const char* error = "";
};

// Infinity, NaN and the sign of a zero are all legal here: 0.0 and -0.0 are two different
// expectations in check().
Case R(const wchar_t* t, double v)
{
    return { t, Kind::Real, v };
}
// The conversion to unsigned is modulo 2^64, so even the smallest 64-bit integer comes back
// unchanged.
Case I(const wchar_t* t, std::int64_t v)
{
    return { t, Kind::Int, 0.0, std::uint64_t(v) };
}
Case U(const wchar_t* t, std::uint64_t v)
{
    return { t, Kind::Raw, 0.0, v };
}
// The whole message has to match, not a part of it.
Case E(const wchar_t* t, const char* message)
{
    return { t, Kind::Error, 0.0, 0, message };
}

// Runs each text on the source and compares the first lane with its row; the other lanes are left
// to the channel tests further down. An ASSERT that fails returns from this function, so the rows
// after it are not run.
void check(const std::vector<Case>& cases, zdm::LogDataSource* source)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        // Error rows are finished before a frame is evaluated outside mathError(), since their
        // text is expected to throw.
        if (c.kind == Kind::Error) {
            EXPECT_EQ(mathError([&] { evaluate(c.text, source); }), c.error);
            continue;
        }
        // Declared ahead of the assertion so that the result outlives the macro's statement; v
        // below refers into it.
        zdm::MathFrame f;
        ASSERT_NO_THROW(f = evaluate(c.text, source));
        const zdm::MathValue& v = f.lanes[0];
        switch (c.kind) {
        case Kind::Real:
            // The tag is asserted before the payload is read as a double, as the bits of an
            // integer would make a meaningless real.
            ASSERT_EQ(v.type, zdm::TagReal);
            // Infinity is compared exactly because a difference of two infinities is NaN, and zero
            // by its bits because 0.0 == -0.0. Other values get a relative tolerance: around 1.0
            // the next double is 2.2e-16 away and passes, the second, at 4.4e-16, does not.
            if (std::isnan(c.real))
                EXPECT_TRUE(std::isnan(v.asReal()));
            else if (std::isinf(c.real))
                EXPECT_EQ(v.asReal(), c.real);
            else if (c.real == 0.0)
                EXPECT_EQ(v.payload, std::bit_cast<std::uint64_t>(c.real)) << v.asReal(); // sign of zero
            else
                EXPECT_NEAR(v.asReal(), c.real, std::fabs(c.real) * 4e-16);
            break;
        case Kind::Int:
            EXPECT_EQ(v.type, zdm::TagInt);
            EXPECT_EQ(v.asInt(), std::int64_t(c.bits));
            break;
        case Kind::Raw:
            EXPECT_EQ(v.type, zdm::TagRaw);
            EXPECT_EQ(v.payload, c.bits) << std::hex << v.payload;
            break;
        // Kind::Error has already left the loop body by its continue.
        default:
            break;
        }
    }
}

// Built on the first call and shared by the tests that need no channels. The static reference
// keeps the log alive after the temporary pointer behind .get() is gone, so a test must not change
// it.
vork::RCPtr<zdm::MemoryLogDataSource> emptyLog()
{
    static auto source = makeSource({});
    return source;
}

// Plain numbers need equal tags alone, while lanes that refer to a channel or a variable must also
// refer to the same one.
TEST(MathFrames, UniformWhenEveryLaneHasTheFirstsTagAndReferencesItsTarget)
{
    // Sets tag and payload directly to make references. The ids need no channel or variable behind
    // them, as they are just compared.
    const auto lane = [](std::uint32_t type, std::uint64_t payload) {
        zdm::MathValue v;
        v.type = type;
        v.payload = payload;
        return v;
    };
    // In the row of two variables the odd lane is the last of three, so a scan that stopped after
    // the second would wrongly find it uniform.
    const struct
    {
        const char* name;
        std::vector<zdm::MathValue> lanes;
        bool uniform;
    } cases[] = {
        { "reals of other values", { zdm::MathValue::ofReal(1.0), zdm::MathValue::ofReal(2.0) }, true },
        { "a real and an int", { zdm::MathValue::ofReal(1.0), zdm::MathValue::ofInt(1) }, false },
        { "one channel", { lane(zdm::TagChannelBound, 7), lane(zdm::TagChannelBound, 7) }, true },
        { "two channels", { lane(zdm::TagChannelBound, 7), lane(zdm::TagChannelBound, 8) }, false },
        { "two variables", { lane(zdm::TagVariable, 1), lane(zdm::TagVariable, 1), lane(zdm::TagVariable, 2) },
            false },
        { "one lane", { lane(zdm::TagChannelByName, 3) }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zdm::MathFrame frame;
        frame.count = c.lanes.size();
        for (std::size_t i = 0; i < c.lanes.size(); ++i)
            frame.lanes[i] = c.lanes[i];
        // Starts from the opposite of the expected answer, so a refresh that left the flag alone
        // would fail.
        frame.uniform = c.uniform ? 0 : 1;
        zdm::MathVM::refreshUniform(frame);
        EXPECT_EQ(frame.uniform, c.uniform ? 1 : 0);
    }
}

// Outside their domain the functions differ: ln(0) and ln(-1) give minus infinity and NaN, while
// acosh, atanh and asinh stop the run with a message.
TEST(ValueFunctions, ElementaryFunctions)
{
    // Halves round away from zero, so -2.5 gives -3, and round(-0.4) must be a zero without a
    // minus sign, as check() compares its bits. frac keeps the sign of its argument: -1.25 gives
    // -0.25. An integer argument of ceil or round still gives a real.
    check(
        {
            R(L"sin(1)", 0.8414709848078965),
            R(L"cos(1)", 0.5403023058681398),
            R(L"tan(1)", 1.5574077246549023),
            R(L"asin(0.5)", 0.5235987755982989),
            R(L"acos(0.5)", 1.0471975511965979),
            R(L"atan(1)", 0.7853981633974483),
            R(L"atan2(1, -1)", 2.356194490192345),
            R(L"sinh(1)", 1.1752011936438014),
            R(L"cosh(1)", 1.5430806348152437),
            R(L"tanh(1)", 0.7615941559557649),
            R(L"asinh(1)", 0.881373587019543),
            R(L"acosh(2)", 1.3169578969248166),
            R(L"atanh(0.5)", 0.5493061443340548),
            R(L"pow(2, 10)", 1024.0),
            R(L"exp(1)", 2.718281828459045),
            R(L"ln(10)", 2.302585092994046),
            R(L"ln(0)", -std::numeric_limits<double>::infinity()),
            R(L"ln(-1)", kNaN),
            R(L"log(100)", 2.0),
            R(L"floor(-1.5)", -2.0),
            R(L"ceil(-1.5)", -1.0),
            R(L"ceil(0x3)", 3.0),
            R(L"frac(-1.25)", -0.25),
            R(L"frac(2.75)", 0.75),
            R(L"sqr(-3)", 9.0),
            R(L"sqrt(2)", 1.4142135623730951),
            R(L"round(-2.5)", -3.0),
            R(L"round(2.5)", 3.0),
            R(L"round(-0.4)", 0.0),
            R(L"round(0x7)", 7.0),
            R(L"degtorad(180)", 3.141592653589793),
            R(L"radtodeg(1)", 57.29577951308232),
            E(L"acosh(0.5)", "Invalid value passed to acosh function"),
            E(L"atanh(2)", "Invalid value passed to atanh function"),
            E(L"$n = nan; asinh($n)", "Invalid value passed to asinh function"),
        },
        emptyLog().get());
}

// At exactly 1 and -1 the result would be infinite. That arrives as std::overflow_error, unlike
// atanh(2) above, which is reported by a message of its own.
TEST(ValueFunctions, InverseHyperbolicOverflowPassesOut)
{
    EXPECT_THROW(evaluate(L"atanh(1)", emptyLog().get()), std::overflow_error);
    EXPECT_THROW(evaluate(L"atanh(-1)", emptyLog().get()), std::overflow_error);
}

// abs and sgn keep the kind of their argument, signed, unsigned or real. The smallest integer has
// no positive counterpart, so abs leaves it as it is.
TEST(ValueFunctions, ValuesCastsAndConditions)
{
    const double negZero = -0.0;
    // log2 is the position of the highest set bit: 0x8000 gives 15, -1 gives 63, and 5.9 is cut to
    // 5 first and gives 2. bool(0.5) is 0, yet if(0.5, ...) takes its first branch, as does NaN.
    // avg_nonzero divides by the number of nonzero arguments, (2 + 4) / 2 = 3. Infinity counts as
    // valid, NaN does not.
    check(
        {
            I(L"abs(-(0x3))", 3),
            R(L"abs(-2.5)", 2.5),
            R(L"$z = -0.0; abs($z)", 0.0),
            I(L"abs(0x1 << 0x3F)", std::numeric_limits<std::int64_t>::min()),
            U(L"abs(uint(5))", 5),
            I(L"log2(0x1)", 0),
            I(L"log2(0x0)", 0),
            I(L"log2(0x8000)", 15),
            I(L"log2(-(0x1))", 63),
            I(L"log2(5.9)", 2),
            I(L"int(-2.7)", -2),
            U(L"uint(3.9)", 3),
            I(L"bool(0.5)", 0),
            I(L"bool(-3)", 1),
            R(L"real(0x5)", 5.0),
            I(L"raw(7.9)", 7),
            I(L"$z = -0.0; sgn($z)", 0),
            I(L"sgn(-3.5)", -1),
            I(L"sgn(0x7)", 1),
            I(L"sgn(-(0x7))", -1),
            U(L"sgn(uint(9))", 1),
            U(L"sgn(uint(0))", 0),
            R(L"mod(7.5, 2)", 1.5),
            I(L"mod(0x7, 0x3)", 1),
            R(L"max()", 0.0),
            R(L"avg()", 0.0),
            R(L"avg_nonzero(0, 0)", 0.0),
            R(L"avg_nonzero(2, 0, 4)", 3.0),
            R(L"avg(1, 2, 3, 4, 5, 6, 7, 8)", 4.5),
            R(L"$n = nan; avg(1, $n)", kNaN),
            R(L"$n = nan; avg_nonzero(1, $n)", kNaN),
            R(L"max(1, 2, 3)", 3.0),
            R(L"min(4, -2, 3)", -2.0),
            // NaN arguments are skipped, as fmax and fmin do
            R(L"$n = nan; max(5, $n, 9)", 9.0),
            R(L"$n = nan; max($n, 5)", 5.0),
            R(L"$n = nan; min($n, 1)", 1.0),
            R(L"$n = nan; max($n)", kNaN),
            R(L"$n = nan; if($n, 1, 2)", 1.0),
            R(L"if(0, 1, 2)", 2.0),
            I(L"if(0.5, 0x1, 0x2)", 1),
            R(L"invalid()", kNaN),
            I(L"is_valid(invalid())", 0),
            I(L"$z = 0; is_valid(1 / $z)", 1),
            I(L"is_valid(3)", 1),
        },
        emptyLog().get());
    (void)negZero;
}

// Fields are cut to their width before use: combine(0x12, 0x345, 8) keeps 0x45 of the second value
// and gives 0x1245, and bitrev8(0x1F0) reverses just 0xF0.
TEST(ValueFunctions, BitFunctions)
{
    // mask takes a bit count and a shift and stays within 32 bits: eight bits moved up by 28 leave
    // 0xF0000000, and a count of 0 means all 32. complement extends the sign from the given width,
    // so 0x800 at width 12 becomes -2048.
    check(
        {
            U(L"mask(0x0)", 0xFFFFFFFFu),
            U(L"mask(0x8)", 0xFF),
            U(L"mask(4)", 0xF),
            U(L"mask(0x4, 0x4)", 0xF0),
            U(L"mask(4, 4)", 0xF0),
            U(L"mask(0x4, 4.9)", 0xF0),
            U(L"mask(0x8, 0x1C)", 0xF0000000u),
            U(L"combine(0x12, 0x345, 8)", 0x1245),
            U(L"combine(0x1, 0x0, 40)", std::uint64_t(1) << 40),
            U(L"combine8(0x12, 0x1FF)", 0x12FF),
            U(L"combine16(0x1, 0x2)", 0x10002),
            R(L"combine16_float32(0x3F80, 0x0)", 1.0),
            R(L"combine16_float32(0xC120, 0x0)", -10.0),
            R(L"reinterpret_float32(0x3FC00000)", 1.5),
            R(L"reinterpret_float64(0x3FF00000 << 32)", 1.0),
            R(L"reinterpret_float32(0x1234 << 32)", 0.0),
            I(L"reinterpret_int(uint(0xFFFFFFFF) << 32 | uint(0xFFFFFFFF))", -1),
            U(L"reinterpret_uint(-(0x1))", 0xFFFFFFFFFFFFFFFFull),
            I(L"complement(0xFF, 8)", -1),
            I(L"complement(0x7F, 8)", 0x7F),
            I(L"complement(0x800, 12)", std::int64_t(0xFFFFFFFFFFFFF800ull)),
            I(L"complement(0x80000000, 32)", std::int64_t(0xFFFFFFFF80000000ull)),
            // widths 0 and 64 leave the value
            I(L"complement(-(0x2), 0)", -2),
            I(L"complement(-(0x2), 64)", -2),
            I(L"eswap16(0x1234)", 0x3412),
            I(L"eswap16(0xAB1234)", 0x3412),
            I(L"eswap32(0x12345678)", 0x78563412),
            I(L"eswap32(0x1 << 32 | 0x12345678)", 0x78563412),
            I(L"eswap64(0x01020304 << 32 | 0x05060708)", 0x0807060504030201),
            I(L"bitrev8(0x1)", 0x80),
            I(L"bitrev8(0x1F0)", 0x0F),
            I(L"bitrev16(0x1)", 0x8000),
            I(L"bitrev16(0x1 << 16 | 0x1)", 0x8000),
            I(L"bitrev32(0x3)", 0xC0000000),
            I(L"bitrev64(0x1)", std::int64_t(0x8000000000000000ull)),
        },
        emptyLog().get());
}

// Arguments are the start bit, the bit count, four 16-bit words and a flag that swaps the two
// bytes of each word. Byte 0 is the low byte of the first word unless the flag is set. Counts of 1
// to 64 fit; 0 and 65 are refused.
TEST(ValueFunctions, CanDecoding)
{
    // Little-endian from bit 8 for 16 bits: the words 0x1234, 0x5678 are the bytes 34 12 78 56, so
    // 12 is the low byte and 78 the high one, 0x7812. Big-endian starts at its top bit: from bit
    // 11, the low half of byte 1 (0x12) is 2, followed by byte 2 (0x78), 0x278.
    check(
        {
            I(L"can_decode_le(0, 8, 0x1234, 0, 0, 0, 0)", 0x34),
            I(L"can_decode_le(0, 8, 0x1234, 0, 0, 0, 1)", 0x12),
            I(L"can_decode_le(8, 16, 0x1234, 0x5678, 0, 0, 0)", 0x7812),
            I(L"can_decode_le(60, 4, 0, 0, 0, 0xA000, 0)", 0xA),
            I(L"can_decode_le(0, 64, 0x1111, 0x2222, 0x3333, 0x4444, 0)", 0x4444333322221111),
            I(L"can_decode_be(7, 8, 0x1234, 0, 0, 0, 0)", 0x34),
            I(L"can_decode_be(7, 16, 0x3412, 0, 0, 0, 0)", 0x1234),
            I(L"can_decode_be(7, 16, 0x1234, 0, 0, 0, 1)", 0x1234),
            // bits 3..0 of byte 1 then all of byte 2: 0x5 then 0x78
            I(L"can_decode_be(11, 12, 0x1234, 0x5678, 0, 0, 0)", 0x278),
            E(L"can_decode_le(0, 65, 0, 0, 0, 0, 0)", "Invalid CAN bit count (65)"),
            E(L"can_decode_be(0, 0, 0, 0, 0, 0, 0)", "Invalid CAN bit count (0)"),
        },
        emptyLog().get());
}

// Lanes of one frame that differ in value and kind, as in the second row, where some lanes hold an
// integer and others the channel.
TEST(ValueFunctions, WholeFramesOverAChannel)
{
    auto source = makeSource({ { "x", 10000, { -2.0, -1.0, 0.0, 1.5, 2.0, 3.0 } } });
    const struct
    {
        const wchar_t* text;
        std::vector<double> expected;
    } cases[] = {
        { L"abs('x')", { 2, 1, 0, 1.5, 2, 3 } },
        { L"abs(if('x' > 0, -(0x7), 'x'))", { 2, 1, 0, 7, 7, 7 } },
        { L"max('x', 1)", { 1, 1, 1, 1.5, 2, 3 } },
        { L"min('x', 0, 1)", { -2, -1, 0, 0, 0, 0 } },
        { L"avg('x', 1)", { -0.5, 0, 0.5, 1.25, 1.5, 2 } },
        { L"if('x' > 0, 'x', 0x7)", { 7, 7, 7, 1.5, 2, 3 } },
        { L"sgn('x')", { -1, -1, 0, 1, 1, 1 } },
        { L"combine8(int('x' + 2), 0x1)", { 1, 257, 513, 769, 1025, 1281 } },
        { L"atan2('x', 1) * 0", { -0.0, -0.0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        // Exact comparison works since these results are representable. In the combine8 row 1.5 +
        // 2 is cut to 3, then 3 * 256 + 1 = 769. A minus zero equals a plain one here.
        EXPECT_EQ(evaluateAll(c.text, source.get()), c.expected);
    }
}

// Sample i of the ramp has the value i, so each expectation is computed from the sample's index.
// The ramp runs to 149, past 128, so complement at width 8 meets both signs: 127 stays, 128
// becomes -128.
TEST(ValueFunctions, BitFunctionsOverWholeBlocksOfAChannel)
{
    // 150 samples in blocks of 64: two full blocks, and every lane worked out here.
    const std::size_t n = 150;
    auto source = makeSource({ { "x", 10000, ramp(n) } });
    // Bit b moves to bit 7 - b: 149 is 10010101 and becomes 10101001, 169.
    const auto reversedByte = [](std::uint64_t v) {
        std::uint64_t r = 0;
        for (int b = 0; b < 8; ++b)
            r |= ((v >> b) & 1) << (7 - b);
        return r;
    };
    const struct
    {
        const wchar_t* text;
        std::function<double(std::uint64_t)> lane;
    } cases[] = {
        { L"combine(int('x'), 0x5, 4)", [](std::uint64_t i) { return double((i << 4) | 5); } },
        { L"combine8(int('x'), 0x1)", [](std::uint64_t i) { return double((i << 8) | 1); } },
        { L"combine16(int('x'), 0x2)", [](std::uint64_t i) { return double((i << 16) | 2); } },
        { L"eswap16(int('x'))", [](std::uint64_t i) { return double(((i & 0xFF) << 8) | (i >> 8)); } },
        { L"bitrev8(int('x'))", [&](std::uint64_t i) { return double(reversedByte(i)); } },
        { L"complement(int('x'), 8)",
            [](std::uint64_t i) { return i < 128 ? double(i) : double(std::int64_t(i) - 256); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        const std::vector<double> out = evaluateAll(c.text, source.get(), 64);
        ASSERT_EQ(out.size(), n);
        for (std::uint64_t i = 0; i < n; ++i)
            ASSERT_EQ(out[i], c.lane(i)) << i;
    }
}

// Compares two ways of running and no reference values: an error common to both would pass here
// and has to be caught by the tables above.
TEST(BuiltInFunctions, WholeBlocksGiveWhatSingleLanesGive)
{
    // 150 samples: two full blocks of 64 and a part, against the same text run one lane at a time.
    const std::size_t n = 150;
    std::vector<double> x, y;
    for (std::size_t i = 0; i < n; ++i) {
        // Stays within -0.9 and 0.9, inside the domain of asin, acos and atanh.
        x.push_back(std::sin(double(i) * 0.13) * 0.9);
        // Runs from -4.5 to 5.5 in whole steps, never zero and never whole. That makes 'y' + 5
        // positive for the logarithms and roots, and 'y' + 6 at least 1.5 for acosh.
        y.push_back(double(i % 11) - 4.5);
    }
    auto source = makeSource({ { "x", 10000, x }, { "y", 10000, y } });
    // Texts about time, laps or samples add 'x' * 0, which gives them a time base without changing
    // the value. The shifts by 0x17 and 0x34 put the small integer into the exponent bits of a
    // float and a double, so the patterns are finite numbers.
    const wchar_t* const texts[] = {
        L"abs('y')", L"sin('x')", L"cos('x')", L"tan('x')", L"asin('x')", L"acos('x')", L"atan('x')",
        L"atan2('y', 'x')", L"sinh('x')", L"cosh('x')", L"tanh('x')", L"asinh('y')", L"acosh('y' + 6)", L"atanh('x')",
        L"pow('y', 2)", L"exp('x')", L"ln('y' + 5)", L"log('y' + 5)", L"log2('y' + 5)", L"floor('y')", L"ceil('x')",
        L"frac('y')", L"sqr('y')", L"sqrt('y' + 5)", L"int('y')", L"uint('y' + 5)", L"bool('y')", L"real(int('y'))",
        L"raw('y' + 5)", L"round('x' * 10)", L"degtorad('y')", L"radtodeg('x')", L"max('x', 'y', 0.1)",
        L"min('x', 'y')", L"sgn('y')", L"mod('y', 3)", L"mask(int('y' + 5))", L"mask(int('y' + 5), 0x3)",
        L"combine16_float32(int('y' + 5), 0x7)", L"reinterpret_float32(int('y' + 5) << 0x17)",
        L"reinterpret_float64(int('y' + 5) << 0x34)", L"reinterpret_int(int('y'))", L"reinterpret_uint(int('y'))",
        L"eswap32(int('y' + 5))", L"eswap64(int('y' + 5))", L"bitrev16(int('y' + 5))", L"bitrev32(int('y' + 5))",
        L"bitrev64(int('y' + 5))", L"is_valid('x')", L"can_decode_le(0x4, 0xC, int('y' + 5), 0x1234, 0x0, 0x0, 0x0)",
        L"can_decode_be(0x4, 0xC, int('y' + 5), 0x1234, 0x0, 0x0, 0x0)", L"avg('x', 'y')", L"avg_nonzero('x', 'y', 0)",
        L"if('y' > 0, 'x', 'y')", L"'x' * 0 + usecs()", L"'x' * 0 + msecs()", L"'x' * 0 + seconds()", L"'x' * 0 + sample_pos()", L"'x' * 0 + sample_count()",
        L"'x' * 0 + rate_hz()", L"'x' * 0 + rate_seconds()", L"'x' * 0 + lap()", L"'x' * 0 + lap_seconds()", L"'x' * 0 + is_lap_start()", L"integrate('x')",
        L"integrate_add('x')", L"integrate_sum('x')", L"derivative('x')", L"derivative('x', 5)", L"delta('x')",
        L"abs_delta('x')", L"declick('y', 3, 2)", L"declick_if('y', 'y' < 2)", L"prev('x')", L"at_sample('x', 3)",
        L"at_seconds('x', 0.5)", L"at_seconds_lerp('x', 0.505)", L"filter_avg('x', 5)", L"filter_lp('x', 10, 9)",
    };
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(vork::String(text).utf8_string());
        const std::vector<double> whole = evaluateAll(text, source.get(), 64);
        const std::vector<double> single = evaluateAll(text, source.get(), 1);
        expectSameLanes(whole, single, n);
    }
}

} // namespace
