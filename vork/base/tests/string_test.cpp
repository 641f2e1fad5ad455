// vork::String construction, helpers and conversions.
#include "vork/base/string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/base/stringstream.h"

using vork::String;

namespace {

// Copies by pointer and length, so a NUL inside or at the end of the text stays in the result and
// makes a comparison with a shorter literal fail.
std::wstring wide(const String& s)
{
    return std::wstring(s.wc_str(), s.length());
}

TEST(BaseString, NullPointersCountAsEmpty)
{
    // The typed variables choose the narrow or the wide overload; a bare nullptr would not say
    // which one is meant.
    const char* nullNarrow = nullptr;
    const wchar_t* nullWide = nullptr;
    EXPECT_TRUE(String(nullNarrow).empty());
    EXPECT_TRUE(String(nullWide).empty());
    // Starts with text because a null must behave differently by operation: appending it leaves
    // "abc" alone, while assigning it clears the string.
    String s(L"abc");
    s.append(nullNarrow);
    s += nullWide;
    EXPECT_EQ(wide(s), L"abc");
    s = nullNarrow;
    EXPECT_TRUE(s.empty());
    s = L"x";
    s = nullWide;
    EXPECT_TRUE(s.empty());
}

TEST(BaseString, NarrowTextIsReadInTheAnsiCodePage)
{
    // Byte 0x80 tells the code page apart from Latin-1: Windows-1252 maps it to the euro sign,
    // Latin-1 to the control character U+0080.
    EXPECT_EQ(wide(String("\x80 caf\xE9")), L"\u20AC caf\u00E9");
    String s("a");
    s += "\x93";
    s.append("\x94");
    EXPECT_EQ(wide(s), L"a\u201C\u201D");
    // The narrow operand stands once on each side, since each order needs its own operator and
    // both must convert through the code page.
    EXPECT_EQ(wide("\x80" + String(L"x")), L"\u20ACx");
    EXPECT_EQ(wide(String(L"x") + "\x80"), L"x\u20AC");
    EXPECT_EQ(wide(String(L"x") + L"y" + String("z")), L"xyz");
}

TEST(BaseString, JoinsWithToolkitStringsOnEitherSide)
{
    const vork::String mine(L"\u00e9t\u00e9");
    const wxString theirs(L" and \u20ac");
    // One operand is a plain wxString, so these sums exercise the mixed operators in both orders,
    // with an empty operand on each side too.
    EXPECT_EQ(theirs + mine, vork::String(L" and \u20ac\u00e9t\u00e9"));
    EXPECT_EQ(mine + theirs, vork::String(L"\u00e9t\u00e9 and \u20ac"));
    EXPECT_EQ(wxString() + mine, mine);
    EXPECT_EQ(theirs + vork::String(), vork::String(theirs));
}

TEST(BaseString, AssignAndSwap)
{
    String a(L"one"), b(L"two");
    // Self-assignment must keep the text; clearing the target before copying would lose "one"
    // here.
    a.assign(a);
    EXPECT_EQ(wide(a), L"one");
    a.assign(b);
    EXPECT_EQ(wide(a), L"two");
    String c(L"three");
    a.swap(c);
    EXPECT_EQ(wide(a), L"three");
    EXPECT_EQ(wide(c), L"two");
}

TEST(BaseString, Mid)
{
    const String abc(L"abc");
    // A start beyond the end gives empty text, where std::wstring::substr would throw for 5 > 3.
    EXPECT_EQ(wide(abc.mid(5)), L"");
    EXPECT_EQ(wide(abc.mid(3)), L"");
    EXPECT_EQ(wide(abc.mid(0)), L"abc");
    EXPECT_EQ(wide(abc.mid(1, 1)), L"b");
    // The count is clipped to what is left: from index 1 of three units, 99 yields the two units
    // "bc".
    EXPECT_EQ(wide(abc.mid(1, 99)), L"bc");
    EXPECT_EQ(wide(abc.mid(3, 1)), L"");
}

TEST(BaseString, ToLowerChangesOnlyUnitsUpTo255)
{
    EXPECT_EQ(wide(String(L"ABC xYz 09").toLower()), L"abc xyz 09");
    // U+0100 and U+0391 do have lower-case forms but lie above 255, so they stay; the Z after them
    // shows that the walk goes on.
    EXPECT_EQ(wide(String(L"\u0100\u0391Z").toLower()), L"\u0100\u0391z");
}

TEST(BaseString, StartsAndEndsWith)
{
    const String ab(L"ab");
    EXPECT_TRUE(ab.startsWith(String()));
    EXPECT_TRUE(ab.endsWith(String()));
    EXPECT_TRUE(ab.startsWith(L"a"));
    EXPECT_TRUE(ab.endsWith(L"ab"));
    // The suffix is longer than the text, so lengths must be compared first: 2 - 3 would wrap
    // around as an unsigned offset.
    EXPECT_FALSE(ab.endsWith(L"xab"));
    EXPECT_FALSE(ab.startsWith(L"abc"));
    EXPECT_FALSE(ab.startsWith(L"A"));
}

TEST(BaseString, TrimmedDropsWhiteSpaceAndTrailingNuls)
{
    EXPECT_EQ(wide(String(L" \t a b \r\n").trimmed()), L"a b");
    // The explicit count of 4 carries the NULs into the string. They sit before a blank, so
    // trimming the end has to take NULs and white space in any mix.
    EXPECT_EQ(wide(String(std::wstring(L"x\0\0 ", 4)).trimmed()), L"x");
    // A leading NUL is not trimmed; only the end of the text loses them.
    EXPECT_EQ(wide(String(std::wstring(L"\0x", 2)).trimmed()), std::wstring(L"\0x", 2));
    EXPECT_EQ(wide(String(L"   ").trimmed()), L"");
}

TEST(BaseString, FindFirstOf)
{
    const String text(L"a,b;c");
    EXPECT_EQ(text.findFirstOf(L",;"), 1u);
    // The start index limits the search but the result still counts from the beginning: from 2 the
    // comma at 1 is skipped and the semicolon at 3 is found.
    EXPECT_EQ(text.findFirstOf(L",;", 2), 3u);
    EXPECT_EQ(text.findFirstOf(L"xyz"), String::npos);
    EXPECT_EQ(text.findFirstOf(String()), String::npos);
    EXPECT_EQ(text.findFirstOf(L"a", 5), String::npos);
    EXPECT_EQ(String::npos, static_cast<std::size_t>(-1));
}

// The sign of the width picks the side and its magnitude the minimum length: 3 fills on the left
// ("007"), -3 on the right ("7" and two blanks). Longer text is never cut.
struct PadCase
{
    const char* name;
    const wchar_t* text;
    int width;
    wchar_t fill;
    const wchar_t* result;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const PadCase& c, std::ostream* os)
{
    *os << c.name;
}

const PadCase padCases[] = {
    { "right_aligned_zeros", L"7", 3, L'0', L"007" },
    { "left_aligned_blanks", L"7", -3, L' ', L"7  " },
    { "exact_width_unchanged", L"42", 2, L'0', L"42" },
    { "wider_value_kept_whole", L"123", 2, L'0', L"123" },
    { "wider_value_kept_whole_left", L"123", -1, L' ', L"123" },
    { "zero_width_keeps_text", L"abc", 0, L' ', L"abc" },
    { "empty_text_filled", L"", 2, L'*', L"**" },
};

class BasePad : public ::testing::TestWithParam<PadCase>
{
};

TEST_P(BasePad, PadAndPadded)
{
    const PadCase& c = GetParam();
    String s(c.text);
    // Has to run before pad, which changes s itself; the next check would otherwise have no
    // untouched receiver to look at.
    const String copy = s.padded(c.width, c.fill);
    EXPECT_EQ(wide(s), c.text) << "padded changed its receiver";
    EXPECT_EQ(wide(copy), c.result);
    // Compares addresses, because pad must return its own receiver and not a copy for calls to be
    // chained.
    EXPECT_EQ(&s.pad(c.width, c.fill), &s);
    EXPECT_EQ(wide(s), c.result);
}

// The case name becomes part of the test name, so names must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BasePad, ::testing::ValuesIn(padCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BaseString, Prepend)
{
    String s(L"world");
    s.prepend(L"hello ");
    s.prepend(nullptr);
    EXPECT_EQ(wide(s), L"hello world");
}

struct SplitCase
{
    const char* name;
    const wchar_t* text;
    bool keepEmpty;
    std::vector<std::wstring> parts;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

// With empty parts kept, n separators give n + 1 parts: the three commas of "a,,b," give four.
// Empty text is the exception and gives none, not one empty part.
const SplitCase splitCases[] = {
    { "keep_empty", L"a,,b,", true, { L"a", L"", L"b", L"" } },
    { "drop_empty", L"a,,b,", false, { L"a", L"b" } },
    { "empty_text_keep", L"", true, {} },
    { "empty_text_drop", L"", false, {} },
    { "only_separator_keep", L",", true, { L"", L"" } },
    { "leading_separator_keep", L",a", true, { L"", L"a" } },
    { "no_separator", L"abc", false, { L"abc" } },
};

class BaseSplit : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(BaseSplit, Parts)
{
    const SplitCase& c = GetParam();
    // The stale entry shows that splitString replaces the list's content; the cases without parts
    // fail if it is not cleared.
    std::list<String> parts { String(L"stale") };
    vork::splitString(parts, c.text, L',', c.keepEmpty);
    std::vector<std::wstring> got;
    for (const String& p : parts)
        got.push_back(wide(p));
    EXPECT_EQ(got, c.parts);
}

INSTANTIATE_TEST_SUITE_P(Cases, BaseSplit, ::testing::ValuesIn(splitCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BaseString, NarrowConversions)
{
    EXPECT_EQ(vork::toWide(nullptr), L"");
    EXPECT_EQ(vork::toWide("\x80"), L"\u20AC");
    // A NUL at the end of the counted text is dropped, while one in the middle, as in the next
    // check, is kept.
    EXPECT_EQ(vork::toWideN("ab\0", 3), L"ab");
    EXPECT_EQ(vork::toWideN("a\0b", 3), std::wstring(L"a\0b", 3));
    // U+4E2D has no byte in the code page and becomes a question mark; the euro sign maps back to
    // 0x80.
    EXPECT_EQ(vork::toNarrow(L"\u20AC\u4E2D", 2), "\x80?");
    EXPECT_EQ(vork::toNarrow(L"ab\0", 3), "ab");
    EXPECT_EQ(vork::toUtf8(String(L"\u00E9\U0001F600")), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(wide(String::fromUtf8("\xC3\xA9", 2)), L"\u00E9");
    EXPECT_EQ(wide(String::fromUtf8(nullptr, 4)), L"");
    const std::uint8_t bytes[] = { 0xE2, 0x82, 0xAC };
    EXPECT_EQ(wide(String::fromUtf8Bytes(bytes, bytes + 3)), L"\u20AC");
    EXPECT_EQ(wide(String::fromUtf8Bytes(bytes, bytes)), L"");
    EXPECT_EQ(wide(String::fromCodePage(437, "\xC9")), L"\u2554");
    EXPECT_EQ(wide(String::fromCodePageText(65001, nullptr)), L"");
}

// A null text converts to nothing, whatever count comes with it; so does a count of 0.
TEST(BaseString, NullOrEmptyTextConvertsToNothing)
{
    // The counts above 0 matter most: the pointer has to be tested before the count is used to
    // read anything.
    for (std::size_t count : { std::size_t(0), std::size_t(1), std::size_t(3) }) {
        SCOPED_TRACE(count);
        EXPECT_EQ(vork::toNarrow(nullptr, count), "");
        EXPECT_EQ(vork::toWideN(nullptr, count), L"");
    }
    EXPECT_EQ(vork::toNarrow(L"ab", 0), "");
    EXPECT_EQ(vork::toWideN("ab", 0), L"");
}

TEST(BaseString, InvalidCodePageBytesAreReplacedNotRejected)
{
    // 0xFF can never occur in UTF-8 and 0xC3 lacks its second byte at the end, so each becomes one
    // U+FFFD.
    EXPECT_EQ(wide(String::fromUtf8("a\xFF\xC3", 3)), L"a\uFFFD\uFFFD");
    // 0xE2 announces a continuation byte but 0x28 is a plain parenthesis. Only the lead byte is
    // replaced, the parenthesis survives, and the stray 0xA1 is replaced on its own.
    EXPECT_EQ(wide(String::fromCodePage(65001, std::string("\xE2\x28\xA1"))), L"\uFFFD(\uFFFD");
}

struct EncodeCase
{
    const char* name;
    const wchar_t* text;
    unsigned codePage;
    std::vector<std::uint8_t> bytes;
    const wchar_t* decoded; // the text decoded back from the bytes without their terminator
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Code page 1200 is little-endian UTF-16, 28591 Latin-1 and 65001 UTF-8. U+1F600 becomes the pair
// D83D DE00, hence the bytes 3D D8 00 DE. Text gets a terminator of one unit, but empty text gives
// no bytes at all.
const EncodeCase encodeCases[] = {
    { "utf16_with_terminator", L"AB", 1200, { 0x41, 0, 0x42, 0, 0, 0 }, L"AB" },
    { "utf16_surrogate_pair", L"\U0001F600", 1200, { 0x3D, 0xD8, 0x00, 0xDE, 0, 0 }, L"\U0001F600" },
    { "latin1_with_nul", L"\u00E9", 28591, { 0xE9, 0 }, L"\u00E9" },
    { "latin1_unmappable", L"\u20AC", 28591, { '?', 0 }, L"?" },
    { "utf8_with_nul", L"\u20AC", 65001, { 0xE2, 0x82, 0xAC, 0 }, L"\u20AC" },
    { "empty_utf16", L"", 1200, {}, L"" },
    { "empty_utf8", L"", 65001, {}, L"" },
};

class BaseEncodeString : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(BaseEncodeString, EncodesAndDecodesBack)
{
    const EncodeCase& c = GetParam();
    // The leftover byte must vanish, since encodeString replaces the vector's content.
    std::vector<std::uint8_t> out { 0xEE };
    vork::encodeString(c.text, out, c.codePage);
    EXPECT_EQ(out, c.bytes);
    // Without a terminator the subtraction below would wrap around to a huge size.
    if (out.empty())
        return;
    std::wstring back(L"stale");
    // The terminator is one code unit: two bytes in UTF-16, one in the others. For "AB" in UTF-16,
    // 6 - 2 leaves 4 bytes to decode.
    const std::size_t terminator = c.codePage == 1200 ? 2 : 1;
    vork::decodeString(out.data(), out.size() - terminator, c.codePage, back);
    EXPECT_EQ(back, c.decoded);
}

INSTANTIATE_TEST_SUITE_P(Cases, BaseEncodeString, ::testing::ValuesIn(encodeCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BaseString, DecodeUtf16CopiesEveryUnitOfTheCount)
{
    const std::uint8_t bytes[] = { 0x41, 0, 0x42, 0, 0, 0 };
    std::wstring out;
    vork::decodeString(bytes, 4, 1200, out);
    EXPECT_EQ(out, L"AB");
    // The count is in bytes and nothing is stripped: 6 bytes give three units, the last a NUL.
    // Decoding 0 bytes afterwards must clear what this call left in out.
    vork::decodeString(bytes, 6, 1200, out);
    EXPECT_EQ(out, std::wstring(L"AB\0", 3));
    vork::decodeString(bytes, 0, 1200, out);
    EXPECT_EQ(out, L"");
}

TEST(BaseString, UnsupportedEncodingThrowsNamedMessage)
{
    std::vector<std::uint8_t> out;
    std::wstring text;
    try {
        vork::encodeString(L"x", out, 1252);
        // FAIL returns from the test, so the decodeString half runs only if encodeString threw.
        FAIL() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(wide(e.message()), L"Unsupported character encoding in 'EncodeString' function");
    }
    try {
        vork::decodeString("x", 1, 437, text);
        FAIL() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(wide(e.message()), L"Unsupported character encoding in 'DecodeString' function");
    }
}

TEST(BaseString, ReadTextFileUtf8)
{
    const auto folder = qor::testing::scratchFolder();
    const auto path = folder / "text.txt";
    // Holds each kind of line end: CR LF is read as LF, while a lone CR and a lone LF stay as they
    // are.
    qor::testing::writeFile(path, "line \xC3\xA9\r\nnext\rlast\n");
    const String pathText = String::fromUtf8(path.native().data(), path.native().size());
    EXPECT_EQ(wide(vork::readTextFileUtf8(pathText)), L"line \u00E9\nnext\rlast\n");
    // A file that does not exist reads as empty text and raises no exception.
    EXPECT_EQ(wide(vork::readTextFileUtf8(pathText + L".missing")), L"");
}

TEST(BaseString, StringStreamAppendsToTarget)
{
    // The inner scope destroys the stream before the target is read, so the check does not depend
    // on when text is written through. The initial "n=" must survive.
    String target(L"n=");
    {
        vork::StringStream stream(target);
        stream << 42 << L' ' << 2.5 << L" ok";
    }
    EXPECT_EQ(wide(target), L"n=42 2.5 ok");
}

TEST(BaseString, WorksAsToolkitString)
{
    String s(L"Hello");
    EXPECT_EQ(s.Upper(), wxString(L"HELLO"));
    EXPECT_EQ(s.Find(L'l'), 2);
    // Goes through the base class and back, which must lose nothing.
    const wxString base = s;
    String back = base;
    EXPECT_EQ(back, s);
    String sum = s + base;
    EXPECT_EQ(wide(sum), L"HelloHello");
}

} // namespace

// Natural order: digit runs by value, the rest by character; equal values with more leading zeros
// after, so only equal texts are equal.
TEST(NaturalOrder, DigitRunsCompareByValue)
{
    // Equal runs fall back on zeros only when the rest ties: in "x07y" and "x7z" both runs are 7,
    // so y before z decides. The case of a text against itself must be false, as std::sort needs a
    // strict order. The twenty-digit run exceeds a signed 64-bit integer.
    const struct
    {
        const wchar_t* a;
        const wchar_t* b;
        bool less;
    } cases[] = {
        { L"counter (2)", L"counter (10)", true },
        { L"counter (10)", L"counter (2)", false },
        { L"counter (2)", L"counter (2)", false },
        { L"a9", L"a10", true },
        { L"a10b", L"a10c", true },
        { L"a", L"a1", true },
        { L"a1", L"a", false },
        { L"", L"a", true },
        { L"a", L"", false },
        { L"b", L"a10", false },
        { L"007", L"7", false },
        { L"7", L"007", true },
        { L"x7", L"x007", true },
        { L"x007", L"x7", false },
        { L"x07y", L"x7z", true }, // the letters decide before the zeros
        { L"x2y10", L"x2y9", false },
        { L"x10", L"x9y", false },
        { L"12345678901234567890", L"99", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(vork::String(c.a).utf8_str()) + " < " + std::string(vork::String(c.b).utf8_str()));
        EXPECT_EQ(vork::naturalLess(c.a, c.b), c.less);
    }
    // Plain character order would put "counter (10)" before "counter (2)"; the sort also checks
    // that the comparison holds together over several names.
    std::vector<std::wstring> names { L"counter (10)", L"counter (2)", L"counter (1)", L"counter", L"alpha 3" };
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) { return vork::naturalLess(a, b); });
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(names, (std::vector<std::wstring> { L"alpha 3", L"counter", L"counter (1)", L"counter (2)", L"counter (10)" }));
}

