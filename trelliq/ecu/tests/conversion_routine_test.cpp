// The conversion routines bound to com types: a property test against the general rule over random
// scalings and values, the edge cases of each shape, and the life of a binding.
#include <cmath>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "ecu_fixtures.h"
#include "memory_calibration.h"
#include "trelliq/ecu/qin.h"

namespace {

using namespace vorkcom;
using namespace ecutest;
using vork::String;

// Checks the conversions of an Option, whose toEngineering and toRaw run through bound routines,
// against generalToEngineering and generalToRaw, which compute the same results by the general
// rule. A Scaling describes one option, and a Bench turns it into a live Qin with that option and
// a calibration. The property test draws scalings and values from one seeded generator and demands
// identical type and payload, or approximate agreement for the shapes that compute in double. The
// remaining tests pin worked numbers per shape, clamping, the raw mask, the inverse of a function
// table, and when a binding appears and disappears.
bool sameNumber(const Number& a, const Number& b)
{
    if (a.type() != b.type())
        return false;
    // Two NaNs count as equal before the payloads are compared, because NaN has many bit patterns
    // and two ways of computing need not end in the same one.
    if (a.isFloating() && std::isnan(a.toDouble()) && std::isnan(b.toDouble()))
        return true;
    return a.payload() == b.payload();
}

// The shapes whose routines compute in double precision where the general rule keeps the operands'
// types: the one difference between the two that the routines are allowed.
bool computesInDouble(ConversionShape shape)
{
    return shape == ConversionShape::Floating || shape == ConversionShape::ReciprocalFloating;
}

// Agreement of a double-precision result with the general rule's: within float precision, and by
// one unit where rounding to whole numbers may fall on the other side of a half.
bool closeEnough(const Number& routine, const Number& general)
{
    // A missing result only matches a missing result; a tolerance must not hide that one side
    // found no value.
    if (routine.type() == Number::None || general.type() == Number::None)
        return routine.type() == general.type();
    const double a = routine.toDouble();
    const double b = general.toDouble();
    // Once one side is NaN or infinite the difference below says nothing, so such a pair passes
    // without a comparison of the values.
    if (std::isnan(a) || std::isnan(b) || std::isinf(a) || std::isinf(b))
        return true;
    // The 1.0 covers a rounding that tips the other way, the relative part covers float precision:
    // for results near 1,000,000 the allowed distance is about 11, for results near 0 about 1.
    return std::fabs(a - b) <= 1.0 + 1e-5 * std::max(std::fabs(a), std::fabs(b));
}

// One option's setup as plain data. The tests fill it by position, so the order of the fields
// matters: width, signedness and float flag, then gain, offset and divisor, then the switches from
// reciprocal to table.
struct Scaling
{
    std::uint32_t width = 1;
    bool isSigned = false;
    bool floatingRaw = false;
    Number gain, offset, divisor;
    bool reciprocal = false;
    bool fractional = false;
    bool enumeration = false;
    bool scalar = false;
    bool table = false;
};

std::string describe(const Scaling& s)
{
    return "width " + std::to_string(s.width) + (s.isSigned ? " signed" : "") + (s.floatingRaw ? " float" : "")
        + " gain " + show(s.gain) + " offset " + show(s.offset) + " divisor " + show(s.divisor)
        + (s.reciprocal ? " reciprocal" : "") + (s.fractional ? " fractional" : "")
        + (s.enumeration ? " enumeration" : "") + (s.scalar ? " scalar" : "") + (s.table ? " table" : "");
}

// A Qin holding one option with the scaling, a calibration attached.
struct Bench
{
    // The calibration is built from the address of the Qin, so the Qin has to be declared first;
    // it is then also destroyed last. The Qin in turn gets the calibration's address, which ties a
    // Bench to the place where it was built.
    Qin qin;
    MemoryCalibration calibration { &qin };
    // Points into the Qin, which owns the option; valid as long as the Bench lives.
    Option* item = nullptr;

    explicit Bench(const Scaling& s)
    {
        // The user scalar and the enumeration are registered for each bench at index 0, but the
        // option refers to them only if the scaling asks for it. The scalar computes 2.5 x raw -
        // 7, numbers that the last test relies on.
        auto scalar = std::make_unique<UserScalar>(nullptr, "user");
        scalar->setScale(d(2.5));
        scalar->setShift(s32(-7));
        scalar->setFractional(true);
        scalar->setActive();
        qin.addUserScalar(std::move(scalar));
        qin.addEnumeration(std::make_unique<Enumeration>(nullptr, "states"));
        auto option = located<Option>("x", 0x100, s.width, s.isSigned);
        option->setFloating(s.floatingRaw);
        option->setGain(s.gain);
        option->setOffset(s.offset);
        option->setDivisor(s.divisor);
        option->setReciprocal(s.reciprocal);
        option->setShowFraction(s.fractional);
        if (s.scalar)
            option->setUserScalarIndex(0);
        if (s.enumeration)
            option->setEnumerationIndex(0);
        if (s.table) {
            vork::RCPtr<FunctionTable> table(new FunctionTable);
            // Two segments of different slope, 0.6 and 0.505 per raw step, both rising, so that an
            // output belongs to one input. The extremes are computed after the points are in
            // place, since they derive from them.
            table->points = { { d(0), d(-50) }, { d(100), d(10) }, { d(200), d(60.5) } };
            table->computeExtremes();
            option->setFunctionTable(table);
        }
        item = &qin.addOption(std::move(option));
        // Makes this the owner's calibration, the one that conversions called with a null
        // calibration use and for which routines are bound.
        qin.setCalibration(&calibration);
    }
};

Number randomGain(std::mt19937_64& random)
{
    switch (random() % 7) {
    case 0:
        // The generator yields unsigned numbers; without the cast, subtracting 10 from a smaller
        // remainder would wrap around to a huge value. The range -10 to 10 includes a gain of 0.
        return s32(static_cast<std::int64_t>(random() % 21) - 10);
    case 1:
        return u8(random() % 5 + 1);
    case 2:
        return d(std::uniform_real_distribution<double>(-4, 4)(random));
    case 3:
        return Number::fromFloat(std::uniform_real_distribution<float>(-4, 4)(random));
    // The last three cases are a gain of 1 in three number types. Such a gain is needed for the
    // identity shapes, which random fractions would hardly ever hit.
    case 4:
        return d(1.0);
    case 5:
        return s32(1);
    default:
        return Number::fromFloat(1.0f);
    }
}

Number randomOffset(std::mt19937_64& random)
{
    switch (random() % 6) {
    case 0:
        return s32(static_cast<std::int64_t>(random() % 201) - 100);
    case 1:
        return d(std::uniform_real_distribution<double>(-100, 100)(random));
    case 2:
        return Number::fromFloat(std::uniform_real_distribution<float>(-100, 100)(random));
    // Half of the cases are a zero offset, again in three types, so that a gain of 1 often meets
    // an offset of 0.
    case 3:
        return d(0.0);
    case 4:
        return Number::fromFloat(0.0f);
    default:
        return s32(0);
    }
}

Number randomDivisor(std::mt19937_64& random)
{
    switch (random() % 5) {
    case 0:
        // Yields 1 to 9. Zero is left to the default case, where it stands for no division: three
        // draws in five have no divisor.
        return s32(static_cast<std::int64_t>(random() % 9) + 1);
    case 1:
        return d(std::uniform_real_distribution<double>(0.5, 8)(random));
    default:
        return s32(0);
    }
}

Scaling randomScaling(std::mt19937_64& random)
{
    static const std::uint32_t widths[] = { 1, 2, 3, 4, 8 };
    Scaling s;
    s.width = widths[random() % 5];
    s.isSigned = random() % 2;
    // Only widths of 4 and 8 bytes can hold a float or double. For other widths the last draw is
    // skipped, so the sequence of random numbers depends on the values drawn before; adding or
    // reordering draws changes the scalings that follow.
    s.floatingRaw = (s.width == 4 || s.width == 8) && random() % 4 == 0;
    s.gain = randomGain(random);
    s.offset = randomOffset(random);
    s.divisor = randomDivisor(random);
    s.reciprocal = random() % 6 == 0;
    s.fractional = random() % 2;
    s.enumeration = random() % 8 == 0;
    // An option gets an enumeration or a user scalar, not both. A function table can still be
    // combined with either.
    s.scalar = !s.enumeration && random() % 5 == 0;
    s.table = random() % 10 == 0;
    return s;
}

// A raw value of the item's raw type: any bit pattern of an integer type, a finite value of a
// floating one (never -0.0, whose zero test the two rules word differently).
Number randomRaw(std::mt19937_64& random, std::uint32_t type)
{
    if (type == Number::Double || type == Number::Float) {
        double x = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
        if (random() % 4 == 0)
            x = std::round(x / 1000);
        // Rounding a small negative number gives -0.0, which compares equal to 0 and is replaced
        // by a positive zero here.
        if (x == 0)
            x = 0.0;
        return type == Number::Double ? d(x) : Number::fromFloat(static_cast<float>(x));
    }
    Number n = Number::fromBits(Number::U64, random());
    // A third of the integers come from -256 to 255, because 64 random bits seldom give small
    // values for the wide types.
    if (random() % 3 == 0)
        n = Number::fromSigned(static_cast<std::int64_t>(random() % 512) - 256, Number::S64);
    n.convertTo(type);
    return n;
}

Number randomEngineering(std::mt19937_64& random)
{
    // These ranges reach well beyond what a one-byte raw type holds, so toRaw also has to clamp.
    switch (random() % 4) {
    case 0:
        return s32(static_cast<std::int64_t>(random() % 2001) - 1000);
    case 1:
        return d(std::uniform_real_distribution<double>(-1e5, 1e5)(random));
    case 2:
        return d(std::uniform_real_distribution<double>(-300, 300)(random));
    default:
        return Number::fromFloat(std::uniform_real_distribution<float>(-1000, 1000)(random));
    }
}

TEST(ConversionRoutines, AgreeWithTheGeneralRuleOverRandomScalings)
{
    // A fixed seed repeats the same run, so a failure can be reproduced and the coverage checks at
    // the end do not depend on luck.
    std::mt19937_64 random(2201);
    std::set<ConversionShape> shapes;
    int compared = 0;
    int doubleDifferences = 0;
    for (int round = 0; round < 1500; ++round) {
        const Scaling s = randomScaling(random);
        Bench bench(s);
        Option& item = *bench.item;
        const ConversionShape shape = item.conversionShape(&bench.calibration);
        shapes.insert(shape);
        const std::uint32_t type = item.rawType(nullptr);
        for (int k = 0; k < 40; ++k) {
            const Number raw = randomRaw(random, type);
            const Number routine = item.toEngineering(raw, {}, nullptr);
            // If nothing were bound, toEngineering would have run the general rule and the
            // comparison would test that rule against itself.
            ASSERT_TRUE(item.toEngineeringRoutine().isBound());
            const Number general = item.generalToEngineering(raw, {}, &bench.calibration);
            // Drawn independently of the raw value: the two directions are each compared with the
            // general rule, not with each other as a round trip.
            const Number value = randomEngineering(random);
            const Number routineRaw = item.toRaw(value, {}, nullptr);
            const Number generalRaw = item.generalToRaw(value, {}, &bench.calibration);
            ++compared;
            SCOPED_TRACE(describe(s) + " raw " + show(raw) + " value " + show(value));
            if (computesInDouble(shape)) {
                // Counts the pairs that differ in at least one direction, to prove later that the
                // tolerant branch is really needed.
                doubleDifferences += !sameNumber(routine, general) || !sameNumber(routineRaw, generalRaw);
                EXPECT_TRUE(closeEnough(routine, general)) << show(routine) << " vs " << show(general);
                EXPECT_TRUE(closeEnough(routineRaw, generalRaw)) << show(routineRaw) << " vs " << show(generalRaw);
                continue;
            }
            EXPECT_TRUE(sameNumber(routine, general)) << show(routine) << " vs " << show(general);
            EXPECT_TRUE(sameNumber(routineRaw, generalRaw)) << show(routineRaw) << " vs " << show(generalRaw);
        }
    }
    // 1500 scalings with 40 values each make 60000 comparisons if the loops run to the end.
    EXPECT_GT(compared, 50000);
    EXPECT_GT(doubleDifferences, 0); // the expected difference does occur
    // A shape the generator no longer reaches would go untested without notice; this makes it a
    // failure.
    for (ConversionShape shape : { ConversionShape::FunctionTable, ConversionShape::ReciprocalFloating,
             ConversionShape::Reciprocal, ConversionShape::Identity, ConversionShape::IdentityWithDivisor,
             ConversionShape::Divisor, ConversionShape::Floating, ConversionShape::General })
        EXPECT_TRUE(shapes.count(shape)) << static_cast<int>(shape);
}

TEST(ConversionRoutines, EdgeCasesOfTheShapes)
{
    struct Case
    {
        const char* name;
        Scaling scaling;
        Number raw;
        std::string expected;
        // Separate from the routine's result because the float gain gives a double in one and a
        // float in the other.
        std::string expectedGeneral;
    };
    Scaling identity { 2, false, false, d(1.0), s32(0), s32(0) };
    // 2 x 3 is 6, plus 0.5 is 6.5. Without the fractional flag the result is rounded to 7 but
    // stays a double.
    Scaling productSum { 1, false, false, u8(2), d(0.5), s32(0) };
    Scaling productSumFractional = productSum;
    productSumFractional.fractional = true;
    Scaling floatGain { 2, false, false, Number::fromFloat(0.1f), Number::fromFloat(0.0f), s32(0) };
    floatGain.fractional = true;
    // Computes 100 / (raw + 5): raw -5 divides by zero and has no result, raw 15 gives 100 / 20 =
    // 5.
    Scaling reciprocal { 2, true, false, s32(100), s32(5), s32(0), true, true };
    // Raw 5 gives 2.5 and -5 gives -2.5; both round away from zero, to 3 and -3.
    Scaling halves { 1, true, false, d(0.5), s32(0), s32(0) };
    Number fifteen = Number::fromUnsigned(15, Number::U16);
    const Case cases[] = {
        { "identity keeps an unsigned 16-bit raw value", identity, Number::fromUnsigned(1000, Number::U16),
            "2:1000", "2:1000" },
        { "integer product, floating sum", productSumFractional, u8(3), show(d(6.5)), show(d(6.5)) },
        { "integer product, floating sum rounded", productSum, u8(3), show(d(7)), show(d(7)) },
        { "float gain in double", floatGain, fifteen, show(d(static_cast<double>(0.1f) * 15)),
            show(Number::fromFloat(0.1f * 15)) },
        { "reciprocal at the pole", reciprocal, Number::fromSigned(-5, Number::S16), "none", "none" },
        { "reciprocal away from the pole", reciprocal, Number::fromSigned(15, Number::S16), "132:5", "132:5" },
        { "half rounds up", halves, Number::fromSigned(5, Number::S8), show(d(3)), show(d(3)) },
        { "negative half rounds down", halves, Number::fromSigned(-5, Number::S8), show(d(-3)), show(d(-3)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench(c.scaling);
        EXPECT_EQ(show(bench.item->toEngineering(c.raw, {}, nullptr)), c.expected);
        EXPECT_EQ(show(bench.item->generalToEngineering(c.raw, {}, &bench.calibration)), c.expectedGeneral);
    }
    // The float gain's routine answers a double, the general rule a float.
    Bench floating(floatGain);
    EXPECT_EQ(floating.item->toEngineering(fifteen, {}, nullptr).type(), Number::Double);
    EXPECT_EQ(floating.item->generalToEngineering(fifteen, {}, &floating.calibration).type(), Number::Float);
    // Reciprocal: an engineering value 0 has no raw value.
    Bench pole(reciprocal);
    // 100 / (raw + 5) is not 0 for any raw value.
    EXPECT_EQ(show(pole.item->toRaw(s32(0), {}, nullptr)), "none");
}

TEST(ConversionRoutines, RawValuesAreClampedToTheRawType)
{
    struct Case
    {
        const char* name;
        bool isSigned;
        // For example 600.8 becomes 300.4 and stops at 255 in an unsigned byte, while 5.0 becomes
        // 2.5 and rounds to 3.
        double value; // gain 2: the raw value is half of it
        std::string expected;
    } cases[] = {
        { "unsigned below zero", false, -6.4, "1:0" },
        { "unsigned above the top", false, 600.8, "1:255" },
        { "signed rounds toward the nearer", true, -6.4, "129:-3" },
        { "signed below the bottom", true, -600, "129:-128" },
        { "unsigned in range rounds half away", false, 5.0, "1:3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench(Scaling { 1, c.isSigned, false, s32(2), s32(0), s32(0) });
        // Fixes which shape's clamping is under test; a different shape would run other code.
        ASSERT_EQ(bench.item->conversionShape(nullptr), ConversionShape::General);
        EXPECT_EQ(show(bench.item->toRaw(d(c.value), {}, nullptr)), c.expected);
    }
}

TEST(ConversionRoutines, EnumerationOfAnUnsignedByteMasksTheRawValue)
{
    Scaling s { 1, false, false, s32(1), s32(0), s32(0) };
    s.enumeration = true;
    Bench bench(s);
    Option& item = *bench.item;
    EXPECT_EQ(show(item.toEngineering(u8(0x80), {}, nullptr)), "1:128");
    ASSERT_TRUE(item.toEngineeringRoutine().isBound());
    EXPECT_EQ(item.rawMask(), 0xFFu);
    // A raw value that arrives sign-extended to 64 bits counts as 0x80.
    const Number extended = Number::fromBits(Number::U8, 0xFFFFFFFFFFFFFF80ull);
    // Calls the bound routine directly, so that the extended bits reach it as they are. Only the
    // mask of 0xFF reduces them to 0x80, which is 128.
    EXPECT_EQ(show(item.toEngineeringRoutine().routine(item, extended, {}, &bench.calibration)), "1:128");
}

TEST(ConversionRoutines, FunctionTableInverseRoundsLikeTheGeneralRule)
{
    Scaling s { 1, false, false, s32(1), s32(0), s32(0) };
    s.table = true;
    Bench bench(s);
    // The table maps 0..100 onto -50..10: 7.0 lies at input 95.
    EXPECT_EQ(show(bench.item->toRaw(d(7.0), {}, nullptr)), "1:95");
    // 7.3 lies at 95.5: rounded half away, not truncated.
    EXPECT_EQ(show(bench.item->toRaw(d(7.3), {}, nullptr)), "1:96");
    EXPECT_EQ(show(bench.item->generalToRaw(d(7.3), {}, &bench.calibration)), "1:96");
    // Below the table: an unsigned raw value stops at 0.
    EXPECT_EQ(show(bench.item->toRaw(d(-80), {}, nullptr)), "1:0");
}

TEST(ConversionRoutines, BindingLifecycle)
{
    Bench bench(Scaling { 2, false, false, s32(3), s32(1), s32(0) });
    Option& item = *bench.item;
    EXPECT_FALSE(item.toEngineeringRoutine().isBound());
    EXPECT_EQ(item.toEngineeringRoutine().marker, -1);

    // Another calibration runs the general rule and binds nothing.
    MemoryCalibration other(&bench.qin);
    EXPECT_EQ(show(item.toEngineering(Number::fromUnsigned(2, Number::U16), {}, &other)), "132:7");
    EXPECT_FALSE(item.toEngineeringRoutine().isBound());

    // The owner's calibration binds both routines.
    EXPECT_EQ(show(item.toEngineering(Number::fromUnsigned(2, Number::U16), {}, nullptr)), "132:7");
    EXPECT_TRUE(item.toEngineeringRoutine().isBound());
    EXPECT_TRUE(item.toRawRoutine().isBound());
    EXPECT_EQ(item.toEngineeringRoutine().marker, 0);
    EXPECT_EQ(item.toEngineeringRoutine().adjustment, 0);

    // A change of the scaling only counts once the binding is dropped: the Qin's counter moves.
    item.setGain(s32(5));
    // 5 x 2 + 1 = 11: the new gain already shows although the counter has not moved.
    EXPECT_EQ(show(item.toEngineering(Number::fromUnsigned(2, Number::U16), {}, nullptr)), "132:11");
    bench.qin.markChanged();
    item.setGain(d(1.0));
    item.setOffset(s32(0));
    // The type shows that a new routine was chosen: the identity shape hands back the unsigned
    // 16-bit raw value, where the earlier results were signed 32-bit numbers.
    EXPECT_EQ(show(item.toEngineering(Number::fromUnsigned(2, Number::U16), {}, nullptr)), "2:2");

    // Setting an enumeration or user scalar index, resetCaches and updateLinks drop it.
    item.setUserScalarIndex(-1);
    EXPECT_FALSE(item.toEngineeringRoutine().isBound());
    // Binds again, so that the next call has something to drop. One conversion to engineering
    // binds both directions, which is why the checks below may look at the raw routine.
    item.toEngineering(Number::fromUnsigned(2, Number::U16), {}, nullptr);
    item.resetCaches();
    EXPECT_FALSE(item.toRawRoutine().isBound());
    item.toEngineering(Number::fromUnsigned(2, Number::U16), {}, nullptr);
    item.updateLinks();
    EXPECT_FALSE(item.toRawRoutine().isBound());

    // Without any calibration toEngineering runs the general rule, toRaw binds.
    bench.qin.setCalibration(nullptr);
    item.toEngineering(Number::fromUnsigned(2, Number::U16), {}, nullptr);
    EXPECT_FALSE(item.toEngineeringRoutine().isBound());
    EXPECT_EQ(show(item.toRaw(s32(9), {}, nullptr)), "2:9");
    EXPECT_TRUE(item.toRawRoutine().isBound());
}

TEST(ConversionRoutines, ActiveUserScalarIsChosenAtBinding)
{
    Scaling s { 2, false, false, s32(1), s32(0), s32(0) };
    s.scalar = true;
    Bench bench(s);
    // 2.5 x 10 - 7 = 18, fractional through the user scalar.
    EXPECT_EQ(show(bench.item->toEngineering(Number::fromUnsigned(10, Number::U16), {}, nullptr)), show(d(18)));
    EXPECT_EQ(show(bench.item->toRaw(d(18), {}, nullptr)), "2:10");
}

} // namespace
