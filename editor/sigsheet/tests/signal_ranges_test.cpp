// The definition page's rules: the calculate button's ranges, BCD texts, lengths per value type, the
// offered value types and the number texts.
#include "editor/sigsheet/signal_ranges.h"

#include "editor/shell/assertion.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// Each row feeds the three field texts to CalculateMinMaxTexts and states the two texts it gives,
// or that it gives none. The ends are raw limit times factor plus offset: for signed 8 bits, -128
// * -0.5 + 10 = 74 and 127 * -0.5 + 10 = -53.5, so the smaller result must be written as the
// minimum.
TEST(SignalRanges, TheCalculateButtonWritesTheseRanges)
{
    struct Case
    {
        const char* name;
        int type;
        // Texts as typed, because blanks, a plus sign, letters and values too large for an int are
        // part of what is tested.
        std::string length, factor, offset;
        // False means that no texts come back at all, and minimum and maximum are then not
        // compared.
        bool changes;
        std::string minimum, maximum;
    };
    // The very long lengths guard against narrowing before the range check: 4294967297 is 2^32 +
    // 1, which cut to 32 bits would pass as a length of 1, and 2147483648 is one above the largest
    // 32-bit int. For BCD, 9 to 64 digits are accepted but give the same maximum as 8.
    const Case cases[] = {
        { "signed 8 bits, negative factor exchanges the ends", kValueSigned, "8", "-0.5", "10", true, "-53.5", "74" },
        { "unsigned 12 bits", kValueUnsigned, "12", "0.1", "-40", true, "-40", "369.5" },
        { "BCD 1 digit", kValueBcd, "1", "1", "0", true, "0", "9" },
        { "BCD 2 digits: 153 shown as 99", kValueBcd, "2", "1", "0", true, "0", "99" },
        { "BCD 8 digits", kValueBcd, "8", "1", "0", true, "0", "99999999" },
        { "BCD 9 digits: 2576980377", kValueBcd, "9", "1", "0", true, "0", "99999999" },
        { "BCD 0 digits", kValueBcd, "0", "1", "0", true, "0", "0" },
        { "length 65 changes nothing", kValueSigned, "65", "1", "0", false, "", "" },
        { "factor 0 writes the offset into both", kValueSigned, "8", "0", "7", true, "7", "7" },
        { "blanks around the length", kValueUnsigned, " \t4 ", "1", "0", true, "0", "15" },
        { "length with letters", kValueUnsigned, "4b", "1", "0", false, "", "" },
        { "unreadable factor", kValueSigned, "8", "x", "0", false, "", "" },
        { "float", kValueFloat, "", "1", "0", true, "-3.4e+38", "3.4e+38" },
        { "double", kValueDouble, "", "1", "0", true, "-1.7e+308", "1.7e+308" },
        { "float with an offset", kValueFloat, "", "1e-30", "5", true, "-339999995", "340000005" },
        { "double with an offset", kValueDouble, "", "1e-300", "5", true, "-169999995", "170000005" },
        { "unsigned 64 bits", kValueUnsigned, "64", "1", "0", true, "0", "1.84467440737096e+19" },
        { "a plus sign before the length", kValueUnsigned, "+4", "1", "0", true, "0", "15" },
        { "a sign alone", kValueUnsigned, "-", "1", "0", false, "", "" },
        { "BCD -1 digits", kValueBcd, "-1", "1", "0", false, "", "" },
        { "BCD 64 digits", kValueBcd, "64", "1", "0", true, "0", "99999999" },
        { "BCD 65 digits changes nothing", kValueBcd, "65", "1", "0", false, "", "" },
        { "BCD 2147483648 digits changes nothing", kValueBcd, "2147483648", "1", "0", false, "", "" },
        { "BCD 4294967297 digits changes nothing", kValueBcd, "4294967297", "1", "0", false, "", "" },
        { "signed 2147483648 bits changes nothing", kValueSigned, "2147483648", "1", "0", false, "", "" },
        { "no calculator for Ascii", kValueAscii, "2", "1", "0", false, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<VMinMaxTexts> texts = CalculateMinMaxTexts(c.type, c.length, c.factor, c.offset);
        // Must stop here on a mismatch, since the next lines read the optional. It ends the whole
        // test, so later rows do not run.
        ASSERT_EQ(texts.has_value(), c.changes);
        if (texts) {
            EXPECT_EQ(texts->minimum, c.minimum);
            EXPECT_EQ(texts->maximum, c.maximum);
        }
    }
}

// A BCD maximum is a raw code with a 9 in every four bits: 2 digits give 0x99 = 153, and 8 digits
// give 0x99999999 = 2576980377. From 8 digits on the code stays the same.
TEST(SignalRanges, BcdCalculatorGivesTheCodesOfNines)
{
    struct Case
    {
        int digits;
        double maximum;
    };
    for (const Case& c : { Case { 0, 0 }, Case { 1, 9 }, Case { 2, 153 }, Case { 8, 2576980377.0 }, Case { 9, 2576980377.0 },
             Case { 20, 2576980377.0 } }) {
        SCOPED_TRACE(c.digits);
        // Both start at -1, a value no row expects, so a result that was not written shows up even
        // where 0 is right.
        double minimum = -1;
        double maximum = -1;
        EXPECT_TRUE(CalcBcdRange(minimum, maximum, c.digits));
        EXPECT_EQ(minimum, 0);
        EXPECT_EQ(maximum, c.maximum);
    }
    platform::ui::ScriptedUi ui;
    double minimum = 0;
    double maximum = 0;
    // At this level a length out of range is a caller's mistake and throws. CalculateMinMaxTexts
    // answers the same lengths, -1 BCD digits and 65 signed bits, with no texts instead.
    EXPECT_THROW(CalcBcdRange(minimum, maximum, -1), VSgbAssertException);
    EXPECT_THROW(CalcSignedRange(minimum, maximum, 65, 1, 0), VSgbAssertException);
}

TEST(SignalRanges, BcdTextsAreDigitsWithinTheSignalsLength)
{
    struct Case
    {
        const char* text;
        int digits;
        int code;
        // Compared only when the code is 0; for a refused text the row's 0 is just a filler.
        double value;
    };
    // Code 181 stands for a text that is no BCD number and 182 for too many digits. "12A" with 2
    // digits is both too long and malformed, and gives 181. "/" and ":" are the ASCII neighbours
    // of "0" and "9", so they test both edges of the digit check. Nine digits are refused with 181
    // even where the signal has nine.
    const Case cases[] = {
        { "99", 2, 0, 153 },
        { "10", 2, 0, 16 },
        { "/1", 2, 181, 0 },
        { "1:", 2, 181, 0 },
        { "123", 2, 182, 0 },
        { "12A", 2, 181, 0 },
        { "", 2, 181, 0 },
        { "123456789", 9, 181, 0 },
        { "-1", 2, 181, 0 },
        { "12345678", 8, 0, 0x12345678 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 0;
        EXPECT_EQ(ReadBcdValue(c.text, c.digits, value), c.code);
        if (c.code == 0)
            EXPECT_EQ(value, c.value);
    }
    // Writing is the reverse of reading, four bits per character: 153 is 0x99 and gives "99". A
    // code with digits above 9 is still written, as lower case hex.
    EXPECT_EQ(FormatBcdValue(153), "99");
    EXPECT_EQ(FormatBcdValue(0x12ab), "12ab");
}

TEST(SignalRanges, NumbersAreWrittenBackWithFifteenDigits)
{
    // Fifteen significant digits hide the binary rounding of 0.1, trailing zeros are dropped, and
    // large values change to exponent form.
    EXPECT_EQ(FormatPageNumber(2.50), "2.5");
    EXPECT_EQ(FormatPageNumber(0.1), "0.1");
    EXPECT_EQ(FormatPageNumber(-40), "-40");
    EXPECT_EQ(FormatPageNumber(1e20), "1e+20");
}

TEST(SignalRanges, LengthsFollowTheValueType)
{
    struct Case
    {
        int type;
        bool fixed;
        // Stays 0 for types whose length the user chooses.
        int fixedLength;
        // Bits per unit of the length shown on the page: 8 BCD digits are 8 * 4 = 32 bits, 2
        // Unicode characters are 2 * 16 = 32.
        int unitBits;
        const char* label;
    };
    const Case cases[] = {
        { kValueSigned, false, 0, 1, "Length [Bit]:" },
        { kValueFloat, true, 32, 1, "Length [Bit]:" },
        { kValueDouble, true, 64, 1, "Length [Bit]:" },
        { kValueBoolean, true, 1, 1, "Length [Bit]:" },
        { kValueAscii, false, 0, 8, "Length [Char]:" },
        { kValueBcd, false, 0, 4, "Length [Digit]:" },
        { kValueUnicode, false, 0, 16, "Length [Char]:" },
        { kValuePacket, false, 0, 1, "Length [Bit]:" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ValueTypeText(c.type));
        EXPECT_EQ(IsFixedLengthType(c.type), c.fixed);
        EXPECT_EQ(FixedLengthOf(c.type), c.fixedLength);
        EXPECT_EQ(LengthUnitBits(c.type), c.unitBits);
        EXPECT_EQ(LengthLabel(c.type), c.label);
        EXPECT_EQ(ValueTypeFromText(ValueTypeText(c.type)), c.type);
    }
    // A number without a type shares one text with -1, and that text reads back as -1, so the
    // round trip holds only for real types.
    EXPECT_EQ(ValueTypeText(11), "Unspecified");
    EXPECT_EQ(ValueTypeFromText("Unspecified"), -1);
    // Three codes are exchanged for others where the page counts in its own unit; a code such as
    // 164 passes through unchanged.
    EXPECT_EQ(LengthCodeInPageUnit(171), 168);
    EXPECT_EQ(LengthCodeInPageUnit(174), 169);
    EXPECT_EQ(LengthCodeInPageUnit(175), 170);
    EXPECT_EQ(LengthCodeInPageUnit(164), 164);
    // The accepted lengths are 1 to 8 digits for BCD and 1 to 64 bits for signed, each tested at
    // both edges. This is narrower than the calculate button, which still gives a range for 0 and
    // for 9 to 64 BCD digits.
    EXPECT_EQ(CheckShownLength(kValueBcd, 9), 168);
    EXPECT_EQ(CheckShownLength(kValueBcd, 8), 0);
    EXPECT_EQ(CheckShownLength(kValueSigned, 65), 164);
    EXPECT_EQ(CheckShownLength(kValueSigned, 0), 164);
    EXPECT_EQ(CheckShownLength(kValueSigned, 1), 0);
    EXPECT_EQ(CheckShownLength(kValueSigned, 64), 0);
    EXPECT_EQ(CheckShownLength(kValueBcd, 1), 0);
    EXPECT_EQ(CheckShownLength(kValueBcd, 0), 168);
    EXPECT_EQ(ValueTypeText(-1), "Unspecified");
    EXPECT_EQ(ValueTypeText(kValueBcdUnsigned), "BCD Unsigned");
    // Every type's text names it again, the last one too.
    for (int type = 0; type <= kValueBcdUnsigned; ++type)
        EXPECT_EQ(ValueTypeFromText(ValueTypeText(type)), type) << type;
}

// The factor and offset fields are read from their first 31 characters.
TEST(SignalRanges, TheCalculatorReadsTheFirst31CharactersOfAField)
{
    // Returns "none" when nothing was calculated, so a refused text cannot be mistaken for a
    // number.
    const auto maximum = [](const std::string& factor, const std::string& offset) {
        const std::optional<VMinMaxTexts> texts = CalculateMinMaxTexts(kValueUnsigned, "8", factor, offset);
        return texts ? texts->maximum : std::string("none");
    };
    // With 30 ones in front, the next character is the 31st and still counts: the factor grows
    // tenfold, and 255 times it goes from about 2.83e31 to 2.83e32. One more character is the 32nd
    // and must change nothing.
    const std::string ones30(30, '1');
    EXPECT_NE(maximum(ones30 + "1", "0"), maximum(ones30, "0"));
    EXPECT_EQ(maximum(ones30 + "11", "0"), maximum(ones30 + "1", "0"));
    EXPECT_NE(maximum("1", ones30 + "1"), maximum("1", ones30));
    EXPECT_EQ(maximum("1", ones30 + "11"), maximum("1", ones30 + "1"));
}

TEST(SignalRanges, ADbcFileOffersOnlyTheFourNumberTypes)
{
    // The vectors are compared with their order, so the order in which the types are offered is
    // fixed here too.
    const std::vector<int> dbc { kValueSigned, kValueUnsigned, kValueFloat, kValueDouble };
    EXPECT_EQ(OfferedValueTypes(true, false), dbc);
    const std::vector<int> arinc { kValueSigned, kValueUnsigned, kValueBcdSigned, kValueBcdUnsigned };
    EXPECT_EQ(OfferedValueTypes(true, true), arinc);
    // The general list has plain BCD but not the signed and unsigned BCD types, which come only
    // with both flags set.
    const std::vector<int> all { kValueSigned, kValueUnsigned, kValueFloat, kValueDouble, kValueBoolean, kValueAscii,
        kValueUnicode, kValueBcd, kValuePacket };
    EXPECT_EQ(OfferedValueTypes(false, false), all);
}

TEST(SignalRanges, InitialValuesConvertBetweenRawAndPhysical)
{
    // Physical is raw * factor + offset: 20 * 0.5 - 3 = 7, and back (7 + 3) / 0.5 = 20. A factor
    // of 0 cannot be inverted and gives 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(PhysicalFromRaw(20, 0.5, -3), 7);
    EXPECT_DOUBLE_EQ(RawFromPhysical(7, 0.5, -3), 20);
    EXPECT_DOUBLE_EQ(RawFromPhysical(7, 0, -3), 0);
}

} // namespace
} // namespace editor
