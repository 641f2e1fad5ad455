// The name, text, identifier and number checks and the hexadecimal-or-decimal reader.
#include "editor/data/checks.h"

#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace editor {
namespace {

// Feeds literal inputs to the check and number-reading functions and compares the returned codes,
// 0 meaning accepted. Where a case is just a call and its code, the table holds lambdas and
// RunCases executes them; where a case has more columns, the test declares a local struct and
// loops itself. The two multibyte tests change the process-wide LC_CTYPE, so they gather results
// in locals, put the old locale back and only then state expectations. The strict identifier test
// needs application settings installed while it runs. The reading tests preset their target to 77,
// so a missing or unwanted write shows.
struct CodeCase
{
    const char* name;
    std::function<int()> check;
    int expected;
};

// The lambdas run here, not while the table is built, so whatever they capture by reference must
// still be alive during this call. EXPECT_EQ does not end the test, so one wrong row does not hide
// the rows after it, and the trace names the row that failed.
void RunCases(const std::vector<CodeCase>& cases)
{
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.check(), c.expected);
    }
}

TEST(Checks, TextAndName)
{
    const std::string s255(255, 'a'), s256(256, 'a'), s32(32, 'a'), s33(33, 'a');
    // The flag tells a symbol from free text: an empty text gives 0 without it and 199 with it,
    // and 33 characters give 23 only with it. The length passed to CheckTextMaxLength counts for
    // symbols alone: six characters against 5 give 188 with the flag and 0 without. It cannot
    // raise the general limit, since 256 characters against 300 still give 187. CheckObjectName
    // refuses an empty name even without the flag.
    RunCases({
        { "empty comment passes", [] { return CheckText("", false); }, 0 },
        { "empty symbol", [] { return CheckText("", true); }, 199 },
        { "255 characters pass", [&] { return CheckText(s255, false); }, 0 },
        { "256 characters", [&] { return CheckText(s256, false); }, 187 },
        { "double quote in a comment", [] { return CheckText("a\"b", false); }, 192 },
        { "33-character symbol", [&] { return CheckText(s33, true); }, 23 },
        { "32-character symbol", [&] { return CheckText(s32, true); }, 0 },
        { "max length: longer symbol", [] { return CheckTextMaxLength("abcdef", 5, true); }, 188 },
        { "max length: not a symbol", [] { return CheckTextMaxLength("abcdef", 5, false); }, 0 },
        { "max length: 256 characters", [&] { return CheckTextMaxLength(s256, 300, true); }, 187 },
        { "object name empty, no symbol", [] { return CheckObjectName("", false); }, 199 },
        { "object name", [] { return CheckObjectName("Engine speed", false); }, 0 },
    });
}

// A unit holds the 32 characters of its record: a longer one is refused with a message that says so,
// after the text rules.
TEST(Checks, UnitsHoldThirtyTwoCharacters)
{
    struct UnitCase
    {
        const char* name;
        std::string unit;
        int code;
    };
    // The last two rows fix the order of the rules. 256 characters also break the unit limit but
    // report 187, and 40 characters followed by a quote report 192, so 229 appears only when the
    // text rules have nothing to say.
    const UnitCase cases[] = {
        { "empty", "", 0 },
        { "a short unit", "km/h", 0 },
        { "32 characters", std::string(32, 'u'), 0 },
        { "33 characters", std::string(33, 'u'), 229 },
        { "255 characters", std::string(255, 'u'), 229 },
        { "256 characters", std::string(256, 'u'), 187 },
        { "a quote", "in\"", 192 },
        { "a quote beyond 32 characters", std::string(40, 'u') + "\"", 192 },
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const VValidationResult result = CheckUnit(c.unit);
        EXPECT_EQ(result.Code(), c.code);
        // Code 229 takes its wording from its parameters, a title and a sentence, so both strings
        // are part of the expected result.
        if (c.code == 229) {
            EXPECT_EQ(result.Params(), (std::vector<std::string> { "Unit too long", "A unit holds 32 characters at most." }));
            EXPECT_GE(result.Code(), 120) << "refused";
        } else {
            // The remaining codes need no parameters; one that came along here would be left over
            // from the unit rule.
            EXPECT_TRUE(result.Params().empty());
        }
    }
}

// Under a multibyte code page (the program takes the user's) the limits count characters, not bytes.
TEST(Checks, LimitsCountCharactersOfTheCodePage)
{
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied before the locale is changed.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    // A failed setlocale returns null and leaves the locale as it was, so skipping here leaves
    // nothing to restore.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no UTF-8 code page";
    // Each character takes two bytes, so 255 of them fill 510 bytes. A check that counted bytes
    // would already refuse this text, which must pass.
    std::string e255;
    for (int i = 0; i < 255; ++i)
        e255 += "\xC3\xA9"; // e acute
    const std::string e256 = e255 + "\xC3\xA9";
    // The calls must happen while the UTF-8 locale is set. Their results wait in locals until the
    // old locale is back, since the setting is shared by the whole process and would reach later
    // tests.
    const int comment255 = CheckText(e255, false);
    const int comment256 = CheckText(e256, false);
    const int fiveOfFive = CheckTextMaxLength("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 5, true);
    std::setlocale(LC_CTYPE, saved.c_str());
    EXPECT_EQ(comment255, 0);
    EXPECT_EQ(comment256, 187);
    EXPECT_EQ(fiveOfFive, 0);
}

// A byte that starts no character of the code page, or a character cut off at the end, counts as one.
TEST(Checks, BrokenCharactersCountAsOneEach)
{
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no UTF-8 code page";
    struct Case
    {
        const char* name;
        std::string text;
        unsigned maxLength;
        int expected;
    };
    // Worked example: in "\xC3" "ab" the first byte announces a two-byte character, but 'a' cannot
    // continue it, so the byte counts alone and the text has 1 + 2 = 3 characters: 188 against 2,
    // 0 against 3. The literal is split because a hexadecimal escape takes in every hex digit
    // after it, and 'a' and 'b' are such digits. "\xC3\xA9\xFF" is one whole character and one
    // stray byte, so 2.
    const Case cases[] = {
        { "three stray bytes within 3", "\xFF\xFF\xFF", 3, 0 },
        { "three stray bytes beyond 2", "\xFF\xFF\xFF", 2, 188 },
        { "a lead byte before letters", "\xC3" "ab", 2, 188 },
        { "a lead byte before letters within 3", "\xC3" "ab", 3, 0 },
        { "a character cut off at the end", "ab\xC3", 2, 188 },
        { "a stray byte after a character", "\xC3\xA9\xFF", 1, 188 },
        { "a stray byte after a character within 2", "\xC3\xA9\xFF", 2, 0 },
    };
    // Filled in the order of the table while the locale is switched; the loop after the restore
    // pairs codes[i] with cases[i] by position.
    std::vector<int> codes;
    for (const Case& c : cases)
        codes.push_back(CheckTextMaxLength(c.text, c.maxLength, true));
    // The general limit of 255 counts stray bytes in the same way: 255 of them pass, and one more
    // gives 187.
    const int stray255 = CheckText(std::string(255, '\xFF'), false);
    const int stray256 = CheckText(std::string(256, '\xFF'), false);
    std::setlocale(LC_CTYPE, saved.c_str());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(codes[i], cases[i].expected);
    }
    EXPECT_EQ(stray255, 0);
    EXPECT_EQ(stray256, 187);
}

TEST(Checks, Identifier)
{
    const std::string s33(33, 'a');
    struct Case
    {
        const char* text;
        int normal;
        int warning;
    };
    // The first offending character decides: "a b-c" meets the blank first and gives 202, "a-b c"
    // meets the minus first and gives 203. A leading blank breaks the rule for the first
    // character, hence 201 and not 202. The warning column holds the codes returned when the last
    // argument is true; it turns 201, 202 and 203 into 24, 25 and 26 but leaves the reserved word
    // code 200 as it is.
    const Case cases[] = {
        { "VERSION", 200, 200 },
        { "version", 0, 0 },
        { "BA_DEF_", 200, 200 },
        { "BA_DEF", 0, 0 },
        { "_x9", 0, 0 },
        { "1abc", 201, 24 },
        { " abc", 201, 24 },
        { "ab c", 202, 25 },
        { "ab-c", 203, 26 },
        { "a b-c", 202, 25 },
        { "a-b c", 203, 26 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckIdentifier(c.text, true, false), c.normal);
        EXPECT_EQ(CheckIdentifier(c.text, true, true), c.warning);
    }
    // The second argument switches the symbol rules on. With it an empty text is 199 and 33
    // characters are 23. Without it length does not matter, and an empty text fails as one without
    // a valid first character, 201 or 24.
    EXPECT_EQ(CheckIdentifier("", true, false), 199);
    EXPECT_EQ(CheckIdentifier("", false, false), 201);
    EXPECT_EQ(CheckIdentifier("", false, true), 24);
    EXPECT_EQ(CheckIdentifier(s33, true, false), 23);
    EXPECT_EQ(CheckIdentifier(s33, false, false), 0);
}

TEST(Checks, ReservedWordsAreExactAndCaseSensitive)
{
    EXPECT_TRUE(IsReservedWord("BA_"));
    EXPECT_TRUE(IsReservedWord("VERSION"));
    EXPECT_TRUE(IsReservedWord("FILTER"));
    // Neither a part of a reserved word nor another case of it matches: "BA" lacks the underscore
    // of "BA_", and "filter" differs from "FILTER" in case alone.
    EXPECT_FALSE(IsReservedWord("BA"));
    EXPECT_FALSE(IsReservedWord("filter"));
    EXPECT_FALSE(IsReservedWord(""));
}

TEST(Checks, StrictIdentifierUsesTheSignalNameLength)
{
    platform::ui::ScriptedUi ui;
    // Installs the settings for the length of the test. The destructor body runs before the member
    // app is destroyed, so the global pointer is cleared while its target still exists, even if
    // the test ends early.
    struct Installed
    {
        Installed() { SetEditorAppSettings(&app); }
        ~Installed() { SetEditorAppSettings(nullptr); }
        VSgbAppSettings app;
    } installed;
    // Sets the length that CheckStrictIdentifier applies when its second argument is true: 40
    // characters then give 188 and 32 pass, while with false the same 40 pass.
    installed.app.Settings().signalNameLen = 32;
    const std::string s40(40, 'x');
    EXPECT_EQ(CheckStrictIdentifier("", false), 199);
    EXPECT_EQ(CheckStrictIdentifier("", true), 199);
    EXPECT_EQ(CheckStrictIdentifier("VERSION", false), 200);
    EXPECT_EQ(CheckStrictIdentifier("9x", false), 201);
    EXPECT_EQ(CheckStrictIdentifier("x y", false), 202);
    EXPECT_EQ(CheckStrictIdentifier("x.y", false), 203);
    EXPECT_EQ(CheckStrictIdentifier(s40, false), 0);
    EXPECT_EQ(CheckStrictIdentifier(s40, true), 188);
    EXPECT_EQ(CheckStrictIdentifier(std::string(32, 'x'), true), 0);
}

TEST(Checks, Numbers)
{
    // Protocols with a fixed limit are tried at the limit and one above it. For 7 and 9 the rate
    // is unsigned but judged as a signed number: 0x7FFFFFFF passes, while 0x80000000 and the bits
    // of -5 (0xFFFFFFFB) count as negative and give 97 and 96. Protocols 8 and -1 accept even
    // 0xFFFFFFFF. Protocol 10 shares the limit and the code of protocol 0. CheckProtocol accepts
    // -1 and 11 and refuses the numbers just outside them.
    RunCases({
        { "min = max", [] { return CheckMinMax(5, 5); }, 0 },
        { "min > max", [] { return CheckMinMax(6, 5); }, 196 },
        { "CAN limit passes", [] { return CheckBaudrate(1000000, 0); }, 0 },
        { "CAN above", [] { return CheckBaudrate(1000001, 0); }, 89 },
        { "protocol 10 above", [] { return CheckBaudrate(1000001, 10); }, 89 },
        { "low speed", [] { return CheckBaudrate(250001, 1); }, 90 },
        { "low speed limit", [] { return CheckBaudrate(250000, 1); }, 0 },
        { "VAN", [] { return CheckBaudrate(1000001, 2); }, 91 },
        { "LIN", [] { return CheckBaudrate(20001, 3); }, 92 },
        { "MOST", [] { return CheckBaudrate(25000001, 4); }, 93 },
        { "FlexRay", [] { return CheckBaudrate(10000001, 5); }, 94 },
        { "BEAN", [] { return CheckBaudrate(10001, 6); }, 95 },
        { "protocol 10 limit", [] { return CheckBaudrate(1000000, 10); }, 0 },
        { "VAN limit", [] { return CheckBaudrate(1000000, 2); }, 0 },
        { "LIN limit", [] { return CheckBaudrate(20000, 3); }, 0 },
        { "MOST limit", [] { return CheckBaudrate(25000000, 4); }, 0 },
        { "FlexRay limit", [] { return CheckBaudrate(10000000, 5); }, 0 },
        { "BEAN limit", [] { return CheckBaudrate(10000, 6); }, 0 },
        { "Ethernet largest", [] { return CheckBaudrate(0x7FFFFFFFu, 7); }, 0 },
        { "AFDX largest", [] { return CheckBaudrate(0x7FFFFFFFu, 9); }, 0 },
        { "Ethernet 0", [] { return CheckBaudrate(0, 7); }, 0 },
        { "Ethernet negative", [] { return CheckBaudrate(static_cast<unsigned>(-5), 7); }, 96 },
        { "AFDX negative", [] { return CheckBaudrate(0x80000000u, 9); }, 97 },
        { "protocol 8 any", [] { return CheckBaudrate(0xFFFFFFFFu, 8); }, 0 },
        { "protocol -1 any", [] { return CheckBaudrate(0xFFFFFFFFu, -1); }, 0 },
        { "protocol -1", [] { return CheckProtocol(-1); }, 0 },
        { "protocol 11", [] { return CheckProtocol(11); }, 0 },
        { "protocol -2", [] { return CheckProtocol(-2); }, 5 },
        { "protocol 12", [] { return CheckProtocol(12); }, 5 },
    });
}

TEST(Checks, RangeAndDigitsCarryTheirParameters)
{
    // The arguments are minimum, maximum, value and name. With both limits 0 nothing is bounded,
    // so 1e9 passes.
    EXPECT_EQ(CheckValueInRange(0, 0, 1e9, "A").Code(), 0);
    const VValidationResult below = CheckValueInRange(1, 10, 0.5, "Speed");
    EXPECT_EQ(below.Code(), 197);
    // The parameters are the name and the limit that was crossed, written without decimals: 0.5
    // against 1 to 10 reports "1", and 11 reports "10".
    EXPECT_EQ(below.Params(), (std::vector<std::string> { "Speed", "1" }));
    const VValidationResult above = CheckValueInRange(1, 10, 11, "Speed");
    EXPECT_EQ(above.Code(), 198);
    EXPECT_EQ(above.Params(), (std::vector<std::string> { "Speed", "10" }));
    EXPECT_EQ(CheckValueInRange(1, 10, 1, "Speed").Code(), 0);
    EXPECT_EQ(CheckValueInRange(1, 10, 10, "Speed").Code(), 0);

    // The second argument is the largest number of digits, and 0 sets no limit. Too many digits
    // and a character that is no digit share code 181.
    EXPECT_EQ(CheckDecimalDigits("0123", 0).Code(), 0);
    EXPECT_EQ(CheckDecimalDigits("12a", 0).Code(), 181);
    EXPECT_EQ(CheckDecimalDigits("12345", 4).Code(), 181);
    // A BCD value holds one decimal digit in four bits, so 0x12345678 has eight valid digits and
    // 0x1a fails on its last one. Zero fits into one digit. A value that is too long has a code of
    // its own, 182, which carries the permitted count.
    EXPECT_EQ(CheckBcdValue(0x12345678, 8).Code(), 0);
    EXPECT_EQ(CheckBcdValue(0x1a, 0).Code(), 181);
    EXPECT_EQ(CheckBcdValue(0, 1).Code(), 0);
    const VValidationResult longBcd = CheckBcdValue(0x123, 2);
    EXPECT_EQ(longBcd.Code(), 182);
    EXPECT_EQ(longBcd.Params(), std::vector<std::string> { "2" });
    EXPECT_TRUE(CheckBcdValue(0x123, 2).Params().size() == 1);
}

TEST(Checks, ReadHexOrDecimal)
{
    struct Case
    {
        const char* text;
        int mode;
        std::int32_t expected;
    };
    // Mode 1 takes hexadecimal only after 0x, so "1F" and "12x" end as 0. Mode 2 needs no prefix:
    // "-12" is minus 0x12, which is -18, and "1-2" stops at the minus and keeps 1. A decimal
    // number beyond the range becomes INT32_MAX, while 0xFFFFFFFF fills the 32 bits and reads as
    // -1.
    const Case cases[] = {
        { "0x1F", 1, 31 },
        { "0X1f", 0, 31 },
        { "1F", 1, 0 },
        { "-12", 1, -12 },
        { "1F", 2, 31 },
        { "0xFFFFFFFF", 1, -1 },
        { "12x", 1, 0 },
        { "", 1, 0 },
        { "99999999999", 1, INT32_MAX },
        { "-12", 2, -18 },
        { "1-2", 2, 1 },
        { "0x1FFFFFFFF", 1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode));
        std::istringstream in(c.text);
        // A flag that is off by default is switched on, so the comparison after the read also
        // notices a reader that resets the stream to its defaults instead of keeping its flags.
        in.setf(std::ios::showbase);
        const auto flags = in.flags();
        // No row expects 77, so the rows expecting 0 prove that unreadable text still writes the
        // target.
        std::int32_t value = 77;
        in >> HexOrDecimal<std::int32_t> { &value, c.mode };
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(in.flags(), flags);
    }
    // The target type decides the range: into an unsigned target the same digits read as
    // 4294967295, and decimal 4000000000, above INT32_MAX, is kept whole.
    std::istringstream in("0xFFFFFFFF");
    std::uint32_t u = 0;
    in >> HexOrDecimal<std::uint32_t> { &u, 1 };
    EXPECT_EQ(u, 0xFFFFFFFFu);
    std::istringstream dec("4000000000");
    dec >> HexOrDecimal<std::uint32_t> { &u, 1 };
    EXPECT_EQ(u, 4000000000u);
}

// A number field's whole text: anything but a whole number of its kind is refused, the target kept.
TEST(Checks, ReadWholeNumber)
{
    struct Case
    {
        const char* text;
        int mode;
        bool isSigned;
        bool read;
        std::uint32_t bits;
    };
    // Results are compared as 32 bits, so -7 is expected as 0xFFFFFFF9. Decimal text must fit the
    // signed or unsigned range, but hexadecimal text only has to fit 32 bits, so "0xFFFFFFFF" is
    // accepted as signed. "123456789" in mode 2 has nine hex digits, needs 33 bits and is refused.
    // Blanks may stand around the number but not inside it, and a sign before 0x is refused.
    // Refused rows carry a 0 that is not compared.
    const Case cases[] = {
        { "0", 1, true, true, 0 },
        { "42", 1, true, true, 42 },
        { " 42\t", 1, true, true, 42 },
        { "-7", 1, true, true, static_cast<std::uint32_t>(-7) },
        { "-7", 1, false, false, 0 },
        { "2147483647", 1, true, true, 2147483647u },
        { "2147483648", 1, true, false, 0 },
        { "2147483648", 1, false, true, 2147483648u },
        { "-2147483648", 1, true, true, 0x80000000u },
        { "-2147483649", 1, true, false, 0 },
        { "4294967295", 1, false, true, 4294967295u },
        { "4294967296", 1, false, false, 0 },
        { "99999999999", 1, true, false, 0 },
        { "0x1f", 1, true, true, 31 },
        { "0XFF", 0, false, true, 255 },
        { "FF", 2, true, true, 255 },
        { "0xFFFFFFFF", 2, true, true, 0xFFFFFFFFu },
        { "123456789", 2, true, false, 0 },
        { "0x", 1, true, false, 0 },
        { "", 1, true, false, 0 },
        { "   ", 2, true, false, 0 },
        { "-", 1, true, false, 0 },
        { "12a", 1, true, false, 0 },
        { "1F", 1, true, false, 0 },
        { "0xG", 2, true, false, 0 },
        { "1 2", 1, true, false, 0 },
        { "-0x10", 1, true, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" mode " + std::to_string(c.mode) + (c.isSigned ? " signed" : " unsigned"));
        std::uint32_t bits = 77;
        EXPECT_EQ(ReadWholeNumber(c.text, c.mode, c.isSigned, bits), c.read);
        // A refused text must leave the target at 77, so a caller can keep the former value
        // without saving it first.
        EXPECT_EQ(bits, c.read ? c.bits : 77u);
    }
}

} // namespace
} // namespace editor
