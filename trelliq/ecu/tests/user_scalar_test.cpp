// User scalars: linear and computed coefficients, function tables, base chains and their cycle
// check, selectors, copies and dependencies.
#include <gtest/gtest.h>

#include "ecu_fixtures.h"
#include "memory_calibration.h"
#include "trelliq/ecu/qin.h"

namespace {

using namespace vorkcom;
using namespace ecutest;
using vork::String;

// Appends a scalar to qin, which owns it from then on. Scalars are numbered from 0 in the order
// they are added, and the tests rely on that: setBase(1) means the second scalar added. Passing
// false for active merely leaves out setActive().
UserScalar& addScalar(Qin& qin, const char* name, Number scale, Number shift, bool active = true)
{
    auto u = std::make_unique<UserScalar>(nullptr, name);
    u->setScale(scale);
    u->setShift(shift);
    if (active)
        u->setActive();
    return qin.addUserScalar(std::move(u));
}

TEST(UserScalar, LinearWithBase)
{
    Qin qin;
    UserScalar& own = addScalar(qin, "own", s32(2), s32(1));
    // show() puts the number's type code before its value, so "132:7" checks both 3 x 2 + 1 = 7
    // and that the result is still a signed 32-bit number.
    EXPECT_EQ(show(own.apply(s32(3), nullptr)), "132:7");
    EXPECT_EQ(show(own.unapply(s32(7), nullptr)), "132:3");
    UserScalar& base = addScalar(qin, "base", d(10), d(0.5));
    base.unitsPair().units = "kPa";
    base.setFractional(true);
    own.setBase(1);
    EXPECT_EQ(own.base(nullptr), &base);
    // own gives 3 x 2 + 1 = 7, then base gives 7 x 10 + 0.5 = 70.5; the doubles in base make the
    // result a double.
    EXPECT_EQ(show(own.apply(s32(3), nullptr)), show(d(70.5)));
    // The base is undone first: (70.5 - 0.5) / 10 = 7, then (7 - 1) / 2 = 3.
    EXPECT_EQ(show(own.unapply(d(70.5), nullptr)), show(d(3)));
    // Units and the fractional flag were set on base alone, so own can only have got them through
    // the chain.
    EXPECT_EQ(own.units(nullptr), String("kPa"));
    EXPECT_TRUE(own.isFractional(nullptr));
    EXPECT_TRUE(own.isIncreasing(nullptr));

    Number scale, shift;
    // Both lines folded into one: scale 2 x 10 = 20, shift 1 x 10 + 0.5 = 10.5.
    own.coefficients(scale, shift, nullptr);
    EXPECT_EQ(show(scale), show(d(20)));
    EXPECT_EQ(show(shift), show(d(10.5)));
    // With a base scale of 0 the own scale is reported unmultiplied, still signed 32-bit, and the
    // two shifts are added: 1 + 0.5 = 1.5.
    base.setScale(d(0));
    own.coefficients(scale, shift, nullptr);
    EXPECT_EQ(show(scale), "132:2");
    EXPECT_EQ(show(shift), show(d(1.5)));
}

TEST(UserScalar, InactivePassesThrough)
{
    Qin qin;
    UserScalar& own = addScalar(qin, "own", s32(2), s32(1), false);
    addScalar(qin, "base", s32(10), s32(0));
    own.setBase(1);
    // An inactive scalar hands the number back before it looks at its base, so the base's factor
    // of 10 must not show up in either direction.
    EXPECT_EQ(show(own.apply(s32(3), nullptr)), "132:3");
    EXPECT_EQ(show(own.unapply(s32(3), nullptr)), "132:3");
    bool ok = false;
    // With a base the text is read as a floating number and passed back through unapply.
    EXPECT_EQ(show(own.textToRaw("4", {}, &ok, nullptr)), show(d(4)));
    EXPECT_TRUE(ok);
    UserScalar& alone = addScalar(qin, "alone", s32(2), s32(0), false);
    // Inactive and without a base, the text is parsed as a double and returned as it is; the scale
    // of 2 plays no part.
    EXPECT_EQ(show(alone.textToRaw("1.5", {}, &ok, nullptr)), show(d(1.5)));
    UserScalar& whole = addScalar(qin, "whole", s32(2), s32(0));
    // Active, whole-numbered and without a base, the text is parsed as a signed 32-bit number and
    // then unapplied: 8 / 2 = 4.
    EXPECT_EQ(show(whole.textToRaw("8", {}, &ok, nullptr)), "132:4");
    // Unreadable text clears ok, but a number still comes back; only its type is compared.
    EXPECT_EQ(show(whole.textToRaw("x", {}, &ok, nullptr)).substr(0, 3), "132");
    EXPECT_FALSE(ok);
}

TEST(UserScalar, ChainLengthAndCycles)
{
    Qin qin;
    // Indexes 0 to 257: scalar 0 is the one whose base is tried out, 1 to 256 make the chain and
    // 257 stays outside it.
    for (int i = 0; i <= 257; ++i)
        addScalar(qin, "u", s32(1), s32(0));
    // Scalars 1..256 form a chain, each based on the next; built from the end.
    for (int i = 255; i >= 1; --i)
        qin.userScalarAt(i)->setBase(i + 1);
    UserScalar& first = *qin.userScalarAt(0);
    const std::int32_t counter = qin.changeCounter();
    first.setBase(2); // 2..256: 255 scalars
    EXPECT_EQ(first.baseIndex(), 2);
    EXPECT_GT(qin.changeCounter(), counter);
    try {
        // One scalar more than the accepted chain. The walk in setBase() gives up at 256 links, so
        // this chain is refused with the circular-reference error although it does end.
        first.setBase(1); // 1..256: 256 scalars
        FAIL();
    } catch (const RecursiveUserScalarException& e) {
        EXPECT_EQ(e.message(), String("Cannot set a circular user scalar reference"));
    }
    // The refused index was rolled back to the last accepted one.
    EXPECT_EQ(first.baseIndex(), 2);

    UserScalar& a = *qin.userScalarAt(257);
    a.setBase(-1);
    Qin small;
    UserScalar& x = addScalar(small, "x", s32(1), s32(0));
    UserScalar& y = addScalar(small, "y", s32(1), s32(0));
    UserScalar& z = addScalar(small, "z", s32(1), s32(0));
    x.setBase(1);
    y.setBase(2);
    // x leads to y and y to z, so closing z onto x is found at the third scalar of the walk. z
    // keeps its -1, which the renumbering below then matches.
    EXPECT_THROW(z.setBase(0), RecursiveUserScalarException);
    EXPECT_EQ(z.baseIndex(), -1);
    EXPECT_THROW(x.setBase(0), RecursiveUserScalarException);
    z.replaceUserScalar(-1, 0); // renumbering does not check
    EXPECT_EQ(z.baseIndex(), 0);
}

// Two options at addresses 0x10 and 0x11, with option indexes 0 and 1, and an active scalar at
// index 0. The calibration is made the Qin's current one, so a test can write a byte and pass
// nullptr as the calibration. In the formulas of the tests, A is the reading of the first option
// and B that of the second.
class OptionScalarFixture : public ::testing::Test
{
protected:
    OptionScalarFixture()
    {
        option = &qin.addOption(located<Option>("Scale input", 0x10, 1));
        shiftOption = &qin.addOption(located<Option>("Shift input", 0x11, 1));
        scalar = &addScalar(qin, "computed", s32(1), s32(0));
        qin.setCalibration(&calibration);
    }

    Qin qin;
    // Has to be declared after qin, whose address it takes on construction.
    MemoryCalibration calibration { &qin };
    // These three pointers do not own anything: qin holds the options and the scalar.
    Option* option = nullptr;
    Option* shiftOption = nullptr;
    UserScalar* scalar = nullptr;
};

TEST_F(OptionScalarFixture, ComputedCoefficients)
{
    scalar->setScaleOption(0, d(6), d(0), false); // scale = 6 / A
    scalar->setShiftOption(1, d(1), d(2), true); // shift = B x 1 + 2
    calibration.set(0x10, { 4 });
    calibration.set(0x11, { 3 });
    // scale = 6 / 4 = 1.5 and shift = 3 x 1 + 2 = 5, so 2 becomes 8 and 8 goes back to 2.
    EXPECT_EQ(show(scalar->apply(d(2), nullptr)), show(d(2 * 1.5 + 5)));
    EXPECT_EQ(show(scalar->unapply(d(8), nullptr)), show(d(2)));
    // A of 0 divides by 1.
    calibration.set(0x10, { 0 });
    // Coefficients already worked out are kept, so the new byte counts only once the change is
    // announced.
    calibration.announceChange();
    EXPECT_EQ(show(scalar->apply(d(1), nullptr)), show(d(6 + 5)));
    EXPECT_EQ(show(scalar->scaleFactor()), show(d(6)));
    // A computed scale of zero becomes 1.
    scalar->setScaleOption(0, d(6), d(0), true);
    // The stored scale is still 6 at this point; after the announcement apply() computes 0 x 6 + 0
    // = 0 and puts 1 in its place.
    calibration.announceChange();
    EXPECT_EQ(show(scalar->apply(d(1), nullptr)), show(d(1 + 5)));
    EXPECT_EQ(show(scalar->unapply(d(6), nullptr)), show(d(1)));
    // Without a calibration the default inputs stand in.
    qin.setCalibration(nullptr);
    scalar->setDefaultInputs(d(2), d(10));
    // The defaults replace the option readings, not the coefficients: scale 2 x 6 + 0 = 12, shift
    // 10 x 1 + 2 = 12.
    EXPECT_EQ(show(scalar->apply(d(1), nullptr)), show(d(12 + 12)));
    EXPECT_EQ(scalar->scaleOptionItem(), option);
    EXPECT_EQ(scalar->getDependency(2, nullptr), option);
    EXPECT_EQ(scalar->getDependency(3, nullptr), shiftOption);
    // Number 4 is the base selector, unset here, so null stands for an empty slot. Numbers above 4
    // throw, while negative ones give null.
    EXPECT_EQ(scalar->getDependency(4, nullptr), nullptr);
    EXPECT_EQ(scalar->getDependency(-1, nullptr), nullptr);
    EXPECT_THROW(scalar->getDependency(5, nullptr), std::out_of_range);
}

// Each computed coefficient is its option's input times or into its factor, plus its addend: the
// addends shift the line, a sum of zero makes the scale 1, and the direction follows the sum.
TEST_F(OptionScalarFixture, ComputedCoefficientsAddTheirAddends)
{
    struct Case
    {
        const char* name;
        double scaleFactor, scaleAddend;
        bool scaleMultiplies;
        double shiftFactor, shiftAddend;
        bool shiftMultiplies;
        double scale, shift; // with A = 4, B = 2
        bool increasing;
    };
    // With A = 4 and B = 2 the scales are 4 x 3 + 1 = 13, 12 / 4 + 2 = 5, 4 - 7 = -3, 8 / 4 - 2 =
    // 0 taken as 1, and 0 - 0.25 = -0.25. The shifts are 2 x 5 = 10, 6 / 2 - 1 = 2, 2 + 4 = 6, 0 +
    // 0.5 = 0.5 and 10 / 2 + 10 = 15.
    const Case cases[] = {
        { "A x 3 + 1, B x 5 + 0", 3, 1, true, 5, 0, true, 13, 10, true },
        { "12 / A + 2, 6 / B - 1", 12, 2, false, 6, -1, false, 5, 2, true },
        { "A x 1 - 7, B x 1 + 4", 1, -7, true, 1, 4, true, -3, 6, false },
        { "8 / A - 2 is zero: scale 1", 8, -2, false, 0, 0.5, true, 1, 0.5, true },
        { "A x 0 - 0.25, 10 / B + 10", 0, -0.25, true, 10, 10, false, -0.25, 15, false },
    };
    calibration.set(0x10, { 4 });
    calibration.set(0x11, { 2 });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scalar->setScaleOption(0, d(c.scaleFactor), d(c.scaleAddend), c.scaleMultiplies);
        scalar->setShiftOption(1, d(c.shiftFactor), d(c.shiftAddend), c.shiftMultiplies);
        // One scalar serves all rows, so the coefficients stored for the row before have to be
        // dropped first.
        calibration.announceChange();
        // Applying 0 leaves just the shift, which tells a wrong shift from a wrong scale.
        EXPECT_EQ(show(scalar->apply(d(0), nullptr)), show(d(c.shift)));
        for (const double x : { 1.0, -2.0, 3.0 }) {
            SCOPED_TRACE(x);
            EXPECT_EQ(show(scalar->apply(d(x), nullptr)), show(d(x * c.scale + c.shift)));
            // These scales and shifts are exact in binary, so the round trip can be compared as
            // text without a tolerance.
            EXPECT_EQ(show(scalar->unapply(d(x * c.scale + c.shift), nullptr)), show(d(x)));
        }
        EXPECT_EQ(scalar->isIncreasing(nullptr), c.increasing);
        EXPECT_EQ(show(scalar->scaleAddend()), show(d(c.scaleAddend)));
        EXPECT_EQ(show(scalar->shiftAddend()), show(d(c.shiftAddend)));
    }
}

// An input of zero divides its factor by 1, for the scale and the shift alike; a multiplying input of
// zero leaves only the addend.
TEST_F(OptionScalarFixture, ADividingInputOfZeroDividesByOne)
{
    struct Case
    {
        const char* name;
        unsigned char a, b;
        bool shiftMultiplies;
        double scale, shift; // scale = 6 / A + 1; shift = 10 / B + 3, or B x 10 + 3
    };
    // The scale divides in every row: A = 0 and A = 1 both give 6 / 1 + 1 = 7, A = 2 gives 4 and A
    // = 3 gives 3. For the shift, B = 0 gives 10 / 1 + 3 = 13 when dividing but 0 x 10 + 3 = 3
    // when multiplying.
    const Case cases[] = {
        { "both zero", 0, 0, false, 7, 13 },
        { "A zero", 0, 5, false, 7, 5 },
        { "B zero", 2, 0, false, 4, 13 },
        { "both one, as zero", 1, 1, false, 7, 13 },
        { "neither zero", 3, 4, false, 3, 5.5 },
        { "B zero multiplies", 2, 0, true, 4, 3 },
        { "B two multiplies", 2, 2, true, 4, 23 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scalar->setScaleOption(0, d(6), d(1), false);
        scalar->setShiftOption(1, d(10), d(3), c.shiftMultiplies);
        calibration.set(0x10, { c.a });
        calibration.set(0x11, { c.b });
        calibration.announceChange();
        EXPECT_EQ(show(scalar->apply(d(0), nullptr)), show(d(c.shift)));
        // With the shift known from apply(0), a second point pins the scale; for "both zero" it is
        // 2 x 7 + 13 = 27.
        EXPECT_EQ(show(scalar->apply(d(2), nullptr)), show(d(2 * c.scale + c.shift)));
        EXPECT_EQ(show(scalar->unapply(d(2 * c.scale + c.shift), nullptr)), show(d(2)));
    }
}

TEST_F(OptionScalarFixture, EitherCoefficientMayComeFromTheFirstOption)
{
    scalar->setScaleOption(1, d(6), d(0), false); // scale = 6 / B
    scalar->setShiftOption(0, d(1), d(2), true); // shift = A x 1 + 2
    calibration.set(0x10, { 4 });
    calibration.set(0x11, { 3 });
    // 6 / 3 = 2 for the scale and 4 x 1 + 2 = 6 for the shift, so 2 becomes 10.
    EXPECT_EQ(show(scalar->apply(d(2), nullptr)), show(d(2 * 2 + 6)));
    EXPECT_EQ(scalar->scaleOptionItem(), shiftOption);
    EXPECT_EQ(scalar->shiftOptionItem(), option);
}

// The coefficients computed from the options hold until the calibration announces a change, so
// apply and unapply agree while a write is still unannounced.
TEST_F(OptionScalarFixture, ComputedCoefficientsHoldUntilTheChangeIsAnnounced)
{
    scalar->setScaleOption(0, d(6), d(0), false); // scale = 6 / A
    scalar->setShiftOption(1, d(1), d(2), true); // shift = B x 1 + 2
    calibration.set(0x10, { 4 });
    calibration.set(0x11, { 3 });
    EXPECT_EQ(show(scalar->apply(d(2), nullptr)), show(d(8)));
    // Read at once, A = 2 would make the scale 6 / 2 = 3; the stored pair still gives (8 - 5) /
    // 1.5 = 2.
    calibration.set(0x10, { 2 });
    EXPECT_EQ(show(scalar->unapply(d(8), nullptr)), show(d(2))) << "scale 1.5 until announced";
    EXPECT_EQ(show(scalar->apply(d(2), nullptr)), show(d(8)));
    calibration.announceChange();
    // Now 6 / 2 = 3 applies and (11 - 5) / 3 = 2. This time unapply() is the call that computes
    // the pair, and apply() reuses it below.
    EXPECT_EQ(show(scalar->unapply(d(11), nullptr)), show(d(2))) << "scale 3 once announced";
    // A scale of 6 / 6 = 1 would turn 2 into 7; the 11 expected next shows that 3 is still in
    // force.
    calibration.set(0x10, { 6 });
    EXPECT_EQ(show(scalar->apply(d(2), nullptr)), show(d(11)));
    EXPECT_EQ(show(scalar->unapply(d(11), nullptr)), show(d(2)));
}

TEST_F(OptionScalarFixture, DirectionAndSelector)
{
    scalar->setScale(d(-2));
    EXPECT_FALSE(scalar->isIncreasing(nullptr));
    // falling gets index 1 and rising index 2. Their names matter as well, since the selector
    // finds the base by name.
    UserScalar& falling = addScalar(qin, "falling", d(-1), d(0));
    UserScalar& rising = addScalar(qin, "rising", d(3), d(0));
    scalar->setBase(1);
    EXPECT_TRUE(scalar->isIncreasing(nullptr));
    // A scale option reading 0 uses a1 + b1.
    scalar->setScaleOption(0, d(-1), d(-1), true);
    calibration.set(0x10, { 0 });
    // -1 + -1 = -2 falls, and the falling base turns that over.
    EXPECT_TRUE(scalar->isIncreasing(nullptr));

    // The selector option's text names the base, whatever the letter case.
    auto e = std::make_unique<Enumeration>(nullptr, "Bases");
    e->entries = { { "RISING", u8(1), Number() }, { "nobody", u8(2), Number() } };
    qin.addEnumeration(std::move(e));
    option->setEnumerationIndex(0);
    scalar->setBaseSelector(0);
    // No announcement is needed for the base: base() reads the selector's raw value on each call.
    calibration.set(0x10, { 1 });
    EXPECT_EQ(scalar->base(nullptr), &rising);
    calibration.set(0x10, { 2 });
    EXPECT_EQ(scalar->base(nullptr), &falling); // no such scalar: the base index
    // Dependency 1 is the base in force, so it follows the fallback to the index; 4 is the option
    // that selects it.
    EXPECT_EQ(scalar->getDependency(1, nullptr), &falling);
    EXPECT_EQ(scalar->getDependency(4, nullptr), option);
}

// A flat scale counts as rising: the direction is that of the scale's sign with zero on the rising
// side, turned over by a falling base; with the scale option reading 0, its factor plus addend decide.
TEST_F(OptionScalarFixture, AFlatScaleCountsAsRising)
{
    addScalar(qin, "falling", d(-1), d(0)); // index 1
    struct Case
    {
        const char* name;
        double scale;
        bool overFallingBase;
        bool increasing;
    };
    const Case cases[] = {
        { "scale 0.5", 0.5, false, true },
        { "scale 0", 0, false, true },
        { "scale -0.5", -0.5, false, false },
        { "scale 0 over a falling base", 0, true, false },
        { "scale -0.5 over a falling base", -0.5, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row adds a scalar of its own at the end, so index 1 stays the falling one.
        UserScalar& u = addScalar(qin, c.name, d(c.scale), d(3));
        if (c.overFallingBase)
            u.setBase(1);
        EXPECT_EQ(u.isIncreasing(nullptr), c.increasing);
    }
    struct Computed
    {
        double factor, addend;
        bool increasing;
    };
    calibration.set(0x10, { 0 });
    // The option multiplies, yet factor plus addend is what counts at a reading of 0: 2 - 2 = 0
    // rises, 2 - 3 = -1 falls, -1 + 1.5 = 0.5 rises. By the multiplying formula the first would be
    // 0 x 2 - 2 = -2 and fall.
    for (const Computed c : { Computed { 2, -2, true }, Computed { 2, -3, false }, Computed { -1, 1.5, true } }) {
        SCOPED_TRACE(c.factor + c.addend);
        scalar->setScaleOption(0, d(c.factor), d(c.addend), true);
        calibration.announceChange();
        EXPECT_EQ(scalar->isIncreasing(nullptr), c.increasing);
    }
}

// The base found for a selector value is kept until the selector reads another value: an entry's text
// edited meanwhile takes effect at the next change of value.
TEST_F(OptionScalarFixture, TheBaseFoundIsKeptUntilTheSelectorReadsAnotherValue)
{
    UserScalar& falling = addScalar(qin, "falling", d(-1), d(0));
    UserScalar& rising = addScalar(qin, "rising", d(3), d(0));
    // The index points to falling, so an answer of rising can only come from the selector.
    scalar->setBase(1);
    auto e = std::make_unique<Enumeration>(nullptr, "Bases");
    e->entries = { { "rising", u8(1), Number() }, { "nobody", u8(2), Number() } };
    Enumeration& bases = qin.addEnumeration(std::move(e));
    option->setEnumerationIndex(0);
    scalar->setBaseSelector(0);
    calibration.set(0x10, { 1 });
    ASSERT_EQ(scalar->base(nullptr), &rising);
    bases.entries[0].text = "nobody";
    EXPECT_EQ(scalar->base(nullptr), &rising) << "the same value: the base found before";
    calibration.set(0x10, { 2 });
    EXPECT_EQ(scalar->base(nullptr), &falling) << "no scalar of that name: the base index";
    // Going from 1 to 2 and back makes the value 1 a changed one, so its entry is looked up again,
    // now with the edited text.
    calibration.set(0x10, { 1 });
    EXPECT_EQ(scalar->base(nullptr), &falling) << "the edited text names no scalar either";
}

TEST_F(OptionScalarFixture, RenumberingMovesOnlyTheOptionsOfTheOldIndex)
{
    // Gets index 2, after the two options of the fixture; the three links of the scalar thus start
    // as 0, 1 and 2.
    Option* selector = &qin.addOption(located<Option>("Selector", 0x12, 1));
    scalar->setScaleOption(0, d(1), d(0), true);
    scalar->setShiftOption(1, d(1), d(0), true);
    scalar->setBaseSelector(2);
    // The rows run in order on the same scalar. After 2 -> 0 the scale and selector links share
    // index 0, so 0 -> 2 moves both; then 1 -> 0 moves the shift alone, and 5 matches nothing.
    const struct
    {
        std::int32_t from, to;
        Option *scale, *shift, *base;
    } steps[] = {
        { 2, 0, option, shiftOption, option },
        { 0, 2, selector, shiftOption, selector },
        { 1, 0, selector, option, selector },
        { 5, 1, selector, option, selector },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.from << " -> " << s.to);
        scalar->replaceOption(s.from, s.to);
        EXPECT_EQ(scalar->scaleOptionItem(), s.scale);
        EXPECT_EQ(scalar->shiftOptionItem(), s.shift);
        EXPECT_EQ(scalar->baseSelectorItem(), s.base);
    }
}

TEST(UserScalar, FunctionTableAndFormats)
{
    Qin qin;
    UserScalar& u = addScalar(qin, "curve", s32(1), s32(0));
    vork::RCPtr<FunctionTable> table(new FunctionTable);
    table->points = { { d(0), d(0) }, { d(10), d(100) } };
    // The points are filled in by hand, so the extremes are worked out before the table is put to
    // use.
    table->computeExtremes();
    u.setFunctionTable(table, true);
    // 5 lies halfway between the two points, hence 50, halfway between 0 and 100.
    EXPECT_EQ(show(u.apply(d(5), nullptr)), show(d(50)));
    EXPECT_EQ(show(u.unapply(d(50), nullptr)), show(d(5)));
    EXPECT_EQ(u.functionTable(nullptr), table.get());
    // The same table again, but switched off: functionTable() gives null and the line x 1 + 0
    // returns 5 unchanged.
    u.setFunctionTable(table, false);
    EXPECT_EQ(u.functionTable(nullptr), nullptr);
    EXPECT_EQ(show(u.apply(d(5), nullptr)), show(d(5)));

    String out;
    u.formatValue(out, d(1.25));
    EXPECT_EQ(out, String("-"));
    EXPECT_EQ(u.decimalPlaces(nullptr), -1);
    u.setFormatText("#.#");
    // out still holds the dash, so the next check also shows that the text is replaced and not
    // appended to.
    u.formatValue(out, d(1.25));
    EXPECT_EQ(out, String("1.3"));
    EXPECT_EQ(u.decimalPlaces(nullptr), 1);
    EXPECT_EQ(u.formatString(), String("#.#"));
    EXPECT_EQ(u.kind(), 13);
    EXPECT_EQ(u.rawType(nullptr), 72u);
}

TEST(UserScalar, OnlyATableInUseConvertsBothWays)
{
    // 2x + 1 when linear; the table maps 0..10 onto 0..100.
    struct Case
    {
        const char* name;
        bool withTable, use;
        double x, y; ///< apply(x) gives y, unapply(y) gives x back
    } cases[] = {
        { "a table in use", true, true, 5, 50 },
        { "a table kept but not in use", true, false, 5, 11 },
        { "in use without a table", false, true, 5, 11 },
        { "neither", false, false, 4, 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qin qin;
        UserScalar& u = addScalar(qin, "curve", d(2), d(1));
        vork::RCPtr<FunctionTable> table;
        // Without a table the pointer stays null, and asking for its use has no effect: 2 x 5 + 1
        // = 11 comes from the line.
        if (c.withTable) {
            table = vork::RCPtr<FunctionTable>(new FunctionTable);
            table->points = { { d(0), d(0) }, { d(10), d(100) } };
            table->computeExtremes();
        }
        u.setFunctionTable(table, c.use);
        EXPECT_EQ(show(u.apply(d(c.x), nullptr)), show(d(c.y)));
        EXPECT_EQ(show(u.unapply(d(c.y), nullptr)), show(d(c.x)));
    }
}

TEST(UserScalar, DecimalsComeFromTheFirstFormatAlongTheChain)
{
    // The base is asked first, and 0 decimals is an answer like any other: "#.##" over "#" gives
    // 0. Only a base that reports -1 leaves the choice to the own format.
    struct Case
    {
        const char* name;
        const char* ownFormat; ///< empty: none
        const char* baseFormat;
        int decimals;
    } cases[] = {
        { "the base's whole numbers", "#.##", "#", 0 },
        { "the base's tenths", "#.##", "#.#", 1 },
        { "a base without a format leaves the own", "#.##", "", 2 },
        { "neither has one", "", "", -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qin qin;
        UserScalar& own = addScalar(qin, "own", s32(2), s32(1));
        UserScalar& base = addScalar(qin, "base", s32(10), s32(0));
        own.setBase(1);
        if (*c.ownFormat)
            own.setFormatText(c.ownFormat);
        if (*c.baseFormat)
            base.setFormatText(c.baseFormat);
        EXPECT_EQ(own.decimalPlaces(nullptr), c.decimals);
    }
}

TEST(UserScalar, Copies)
{
    Qin qin;
    UserScalar& base = addScalar(qin, "base", s32(10), s32(0));
    UserScalar& u = addScalar(qin, "source", s32(3), s32(4));
    u.setBase(0);
    u.setFormatText("#.##");
    // A successor is hung on u to show further down that a copy does not take it along.
    u.next() = std::make_unique<UserScalar>();
    const std::int32_t counter = qin.changeCounter();
    UserScalar& same = u;
    // Assigning a scalar to itself returns before anything is touched, so the change counter
    // stands still.
    u = same;
    EXPECT_EQ(qin.changeCounter(), counter);

    UserScalar copy(u);
    EXPECT_EQ(copy.qin(), &qin);
    EXPECT_EQ(copy.baseIndex(), 0);
    // The copy was not passed to addUserScalar(), but it has the same Qin and so finds its base
    // there by index.
    EXPECT_EQ(copy.base(nullptr), &base);
    EXPECT_EQ(copy.next(), nullptr);
    EXPECT_TRUE(copy.hasOwnFormat());
    // (1 x 3 + 4) x 10 = 70, so the scale, the shift, the active flag and the base all came
    // across.
    EXPECT_EQ(show(copy.apply(s32(1), nullptr)), "132:70");
    EXPECT_GT(qin.changeCounter(), counter);
    auto cloned = u.clone();
    EXPECT_EQ(cloned->asUserScalar()->baseIndex(), 0);

    // -1 is matched like any other index, so a name option that is unset becomes 3.
    u.replaceOption(-1, 3);
    EXPECT_EQ(u.nameOption(), 3);
}

} // namespace
