// The validators' verdicts, one table for every validator.
#include "vork/widgets/validators.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace vork::gui::wx;
using S = Validator::State;

// Each case holds a function that makes its validator, so it gets a fresh one and no setting
// carries over from another case.
struct Case
{
    const char* name;
    std::function<Validator*()> make;
    const char* text;
    S expected;
};

IntValidator* intDefault()
{
    return new IntValidator(10);
}
// A range around zero. A number beyond either end is refused at once, because further digits only
// take it further away: -50 cannot come back to -10.
IntValidator* minusTenToTen()
{
    auto* v = new IntValidator(10);
    v->minimum = -10;
    v->maximum = 10;
    return v;
}
// A range wholly below zero. "-1" is short of it but can still become "-10", so it is
// Intermediate; "-21" is already past the minimum, and more digits only lead further down.
IntValidator* minusTwentyToMinusFive()
{
    auto* v = new IntValidator(10);
    v->minimum = -20;
    v->maximum = -5;
    return v;
}
// Maximum 255, base 16, at least two digits. "F" is in range but one digit short, so it is
// Intermediate, and "100" is 256 and so Invalid.
UIntValidator* hexByte()
{
    return new UIntValidator(255, 16, 2);
}
// 5 lies below the minimum but can grow to 50, which makes it Intermediate, while 100 is past the
// maximum and cannot shrink by typing.
UIntValidator* tenToNinetyNine()
{
    auto* v = new UIntValidator(10);
    v->minimum = 10;
    v->maximum = 99;
    return v;
}
DoubleValidator* doubleDefault()
{
    return new DoubleValidator();
}
// Sets rangeEnabled together with the bounds. The cases that need other bounds start from here and
// replace them, so the range stays switched on.
DoubleValidator* doubleRange()
{
    auto* v = new DoubleValidator();
    v->rangeEnabled = true;
    v->minimum = -5;
    v->maximum = 10;
    return v;
}

TEST(Validators, Verdicts)
{
    // Invalid is for text that typing on cannot mend, and TextEdit refuses such a key.
    // Intermediate is for text that is unfinished but may stay while typing, such as "-" or "1e".
    // Acceptable can be committed as it stands.
    const Case cases[] = {
        { "space in int", intDefault, " 12", S::Invalid },
        { "space in uint", [] { return new UIntValidator(10); }, "1 2", S::Invalid },
        { "space in double", doubleDefault, "12 ", S::Invalid },
        { "int lone minus", intDefault, "-", S::Intermediate },
        { "int plus five", intDefault, "+5", S::Acceptable },
        { "int lowest", intDefault, "-2147483648", S::Acceptable },
        { "int five minus", intDefault, "5-", S::Intermediate },
        { "int too large", intDefault, "2147483648", S::Invalid },
        { "int empty", intDefault, "", S::Intermediate },
        { "int letter never enters", intDefault, "1a", S::Invalid },
        { "int underscore never enters", intDefault, "1_", S::Invalid },
        { "int hex digits", [] { return new IntValidator(16); }, "0x7F", S::Acceptable },
        { "int hex prefix alone", [] { return new IntValidator(16); }, "0x", S::Intermediate },
        { "int hex letter g", [] { return new IntValidator(16); }, "1g", S::Invalid },
        { "int negative when minimum is 0",
            [] {
                // With a minimum of 0 no negative number can ever fit, so the sign alone decides
                // and "-3" is Invalid rather than unfinished.
                auto* v = new IntValidator(10);
                v->minimum = 0;
                return v;
            },
            "-3", S::Invalid },
        { "int below a positive minimum",
            [] {
                // Too small is not the same as wrong: 5 may become 50, so it must stay in the
                // field while the user types.
                auto* v = new IntValidator(10);
                v->minimum = 10;
                v->maximum = 99;
                return v;
            },
            "5", S::Intermediate },
        { "int -10..10 inside", minusTenToTen, "-7", S::Acceptable },
        { "int -10..10 far below", minusTenToTen, "-50", S::Invalid },
        { "int -10..10 far above", minusTenToTen, "50", S::Invalid },
        { "int -20..-5 short of the range", minusTwentyToMinusFive, "-1", S::Intermediate },
        { "int -20..-5 past the range", minusTwentyToMinusFive, "-21", S::Invalid },
        { "int -20..-5 positive", minusTwentyToMinusFive, "3", S::Invalid },
        { "hex byte F one digit short", hexByte, "F", S::Intermediate },
        { "hex byte FF", hexByte, "FF", S::Acceptable },
        { "hex byte 100", hexByte, "100", S::Invalid },
        { "hex byte letter z", hexByte, "z", S::Invalid },
        { "uint 10..99 five", tenToNinetyNine, "5", S::Intermediate },
        { "uint 10..99 hundred", tenToNinetyNine, "100", S::Invalid },
        { "uint empty", [] { return new UIntValidator(10); }, "", S::Intermediate },
        { "uint empty acceptable",
            [] {
                // Empty text is normally Intermediate, so it may stand while typing but not be
                // committed. The flag turns the same text into Acceptable.
                auto* v = new UIntValidator(10);
                v->emptyAcceptable = true;
                return v;
            },
            "", S::Acceptable },
        { "uint minus", [] { return new UIntValidator(10); }, "-1", S::Invalid },
        { "uint letters never enter", [] { return new UIntValidator(10); }, "abc", S::Invalid },
        { "double 1e-3", doubleDefault, "1e-3", S::Acceptable },
        { "double 1e", doubleDefault, "1e", S::Intermediate },
        { "double lone point", doubleDefault, ".", S::Intermediate },
        { "double lone minus", doubleDefault, "-", S::Intermediate },
        { "double lone plus", doubleDefault, "+", S::Intermediate },
        { "double 1.2.3", doubleDefault, "1.2.3", S::Invalid },
        { "double empty", doubleDefault, "", S::Intermediate },
        { "double letter never enters", doubleDefault, "1x", S::Invalid },
        { "double underscore never enters", doubleDefault, "_", S::Invalid },
        { "double -2.5", doubleDefault, "-2.5", S::Acceptable },
        { "range inside", doubleRange, "3.5", S::Acceptable },
        { "range above", doubleRange, "11", S::Invalid },
        { "range below", doubleRange, "-6", S::Invalid },
        { "range negative inside", doubleRange, "-4", S::Acceptable },
        { "range at its minimum", doubleRange, "-5", S::Acceptable },
        { "range at its maximum", doubleRange, "10", S::Acceptable },
        { "range just above its maximum", doubleRange, "10.001", S::Invalid },
        { "range just below its minimum", doubleRange, "-5.001", S::Invalid },
        { "range positive short of a positive range",
            [] {
                // The double validator follows the same rule as the integer ones: 5 can still grow
                // into 10 to 99.
                auto* v = doubleRange();
                v->minimum = 10;
                v->maximum = 99;
                return v;
            },
            "5", S::Intermediate },
        { "range zero short of a positive range",
            [] {
                // Zero, too, is short of a positive range and not outside it for good.
                auto* v = doubleRange();
                v->minimum = 10;
                v->maximum = 99;
                return v;
            },
            "0", S::Intermediate },
        { "range zero above a negative range",
            [] {
                // Without a minus sign a number cannot get down to -20 to -5 however many digits
                // follow, so zero is Invalid here although it was Intermediate for the positive
                // range.
                auto* v = doubleRange();
                v->minimum = -20;
                v->maximum = -5;
                return v;
            },
            "0", S::Invalid },
        { "range negative when the minimum is 0",
            [] {
                // The maximum of 10 stays from doubleRange, and only the minimum changes.
                auto* v = doubleRange();
                v->minimum = 0;
                return v;
            },
            "-1", S::Invalid },
        { "range negative short of a negative range",
            [] {
                // The mirror image of the positive range: -1 can still become -10.
                auto* v = doubleRange();
                v->minimum = -20;
                v->maximum = -5;
                return v;
            },
            "-1", S::Intermediate },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counted pointer takes the new validator and releases it at the end of each pass.
        vork::RCPtr<Validator> v(c.make());
        // Text and caret are made anew for each case, so whatever a validator does to them cannot
        // reach the next verdict.
        vork::String text(c.text);
        int pos = 0;
        EXPECT_EQ(v->validate(text, pos), c.expected);
    }
}

// "F" alone would be Intermediate because two digits are asked for. fixup puts a zero in front,
// and the result then passes validate. A text that already has its two digits comes back
// unchanged.
TEST(Validators, UIntFixupPadsToMinDigits)
{
    UIntValidator v(255, 16, 2);
    vork::String text("F");
    v.fixup(text);
    EXPECT_EQ(text, "0F");
    int pos = 0;
    EXPECT_EQ(v.validate(text, pos), S::Acceptable);
    vork::String full("FF");
    v.fixup(full);
    EXPECT_EQ(full, "FF");
}

// The same object judges the same text before and after the change of base. "FF" has no decimal
// digits but is 255 in base 16, so a pattern kept from base 10 would still refuse it.
TEST(Validators, SetBaseRebuildsPatterns)
{
    UIntValidator v(10);
    vork::String text("FF");
    int pos = 0;
    EXPECT_EQ(v.validate(text, pos), S::Invalid);
    v.setBase(16);
    EXPECT_EQ(v.validate(text, pos), S::Acceptable);
}

} // namespace
