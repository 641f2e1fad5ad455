// Code-page conversions: known mappings, replacement of bad input, UTF-16 helpers.
#include "platform/codepage/codepage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace cp = platform::codepage;

namespace {

// A row of the decoding table; GivesExpectedText runs once for each row.
struct DecodeCase
{
    // Becomes the suffix of the test's name, where GoogleTest takes only letters, digits and
    // underscores and wants no repeats.
    const char* name;
    unsigned codePage;
    // A std::string and not a pointer, because several rows hold NUL bytes and give their length;
    // a C string would end at the first NUL.
    std::string bytes;
    std::wstring text;
};

// The number of U+FFFD is part of what is expected. E2 82 is a good start of a three-byte sequence
// that is cut short, so both bytes together give one. In ED A0 80 the A0 may not follow ED, so no
// longer start exists and the three bytes give three. In the UTF-16LE pair, 3D D8 00 DE reads as
// D83D DE00, which joins to 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
const DecodeCase decodeCases[] = {
    { "ansi_ascii", 1252, "Hello", L"Hello" },
    { "ansi_euro_and_quotes", 1252, "\x80\x93\x94", L"\u20AC\u201C\u201D" },
    { "ansi_latin_letters", 1252, "\xE9\xFC\xDF", L"\u00E9\u00FC\u00DF" },
    { "ansi_unassigned_bytes_keep_value", 1252, "\x81\x8D\x8F\x90\x9D", L"\u0081\u008D\u008F\u0090\u009D" },
    { "ansi_embedded_nul", 1252, std::string("a\0b", 3), std::wstring(L"a\0b", 3) },
    { "oem_box_drawing", 437, "\xC9\xCD\xBB", L"\u2554\u2550\u2557" },
    { "oem_letters", 437, "\x81\xE1", L"\u00FC\u00DF" },
    { "latin1_all_high", 28591, "\x80\xFF", L"\u0080\u00FF" },
    { "utf8_two_three_four_bytes", 65001, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", L"\u00E9\u20AC\U0001F600" },
    { "utf8_stray_continuation", 65001, "a\x80z", L"a\uFFFDz" },
    { "utf8_truncated_sequence", 65001, "a\xE2\x82", L"a\uFFFD" },
    { "utf8_truncated_then_ascii", 65001, "\xE2\x82x", L"\uFFFDx" },
    { "utf8_overlong", 65001, "\xC0\xAF", L"\uFFFD\uFFFD" },
    { "utf8_encoded_surrogate", 65001, "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD" },
    { "utf8_beyond_unicode", 65001, "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD" },
    { "utf8_invalid_lead", 65001, "\xFF", L"\uFFFD" },
    { "utf16le_pair", 1200, std::string("A\0\x3D\xD8\x00\xDE", 6), L"A\U0001F600" },
    { "utf16le_lone_surrogate", 1200,
        std::string("\x00\xD8"
                    "B\0",
            4),
        L"\uFFFDB" },
    { "utf16le_odd_byte", 1200, std::string("A\0B", 3), L"A\uFFFD" },
    { "utf16be", 1201, std::string("\0A\0B", 4), L"AB" },
    // both bytes of every unit count, in the page's order
    { "utf16le_high_bytes", 1200, std::string("\xAC\x20\xE9\x00\x01\x01\xFF\xFE", 8), L"\u20AC\u00E9\u0101\uFEFF" },
    { "utf16be_high_bytes", 1201, std::string("\x20\xAC\x00\xE9\x01\x01\xFE\xFF", 8), L"\u20AC\u00E9\u0101\uFEFF" },
    { "utf16be_top_bits", 1201, std::string("\x80\x00\x7F\xFF", 4), L"\u8000\u7FFF" },
    { "utf16be_pair", 1201, std::string("\0A\xD8\x3D\xDE\x00", 6), L"A\U0001F600" },
    { "utf16be_lone_surrogate", 1201, std::string("\xDC\x00\0B", 4), L"\uFFFDB" },
    { "utf16be_odd_byte", 1201, std::string("\0A\0", 3), L"A\uFFFD" },
    { "cp1250_letters", 1250, "\x8A\xB9", L"\u0160\u0105" },
    { "shift_jis_double_byte", 932, "\x82\xA0", L"\u3042" },
    { "shift_jis_truncated", 932, "a\x82", L"a\uFFFD" },
    // a bad byte inside the text is replaced and the rest still read
    { "cp1250_unassigned_inside", 1250, "a\x81\x8Az", L"a\uFFFD\u0160z" },
    { "shift_jis_bad_lead_inside", 932, "a\xFF\x82\xA0z", L"a\uFFFD\u3042z" },
    { "unsupported_code_page", 12345, "abc", L"" },
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase. Failures then show the row's name and not a dump of the struct's bytes.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class CodepageDecode : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(CodepageDecode, GivesExpectedText)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(cp::toWide(c.codePage, c.bytes), c.text);
}

// The lambda names each instance after its row, so that a single row can be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Cases, CodepageDecode, ::testing::ValuesIn(decodeCases),
    [](const auto& info) { return std::string(info.param.name); });

// The opposite direction: wide text given to fromWide and the exact bytes it must return.
struct EncodeCase
{
    const char* name;
    unsigned codePage;
    std::wstring text;
    std::string bytes;
};

// Some literals are split because a hex escape takes in all hex digits that follow: "\x80" "5" is
// two bytes, while "\x805" would be one escape. The same holds before the letter b. Rows with an
// unmappable character inside check that only this character becomes '?' and its neighbours are
// still encoded.
const EncodeCase encodeCases[] = {
    { "ansi_ascii", 1252, L"Hello", "Hello" },
    { "ansi_euro", 1252, L"\u20AC5",
        "\x80"
        "5" },
    { "ansi_unmappable_becomes_question_mark", 1252, L"a\u4E2Db", "a?b" },
    { "ansi_c1_control_round_trips", 1252, L"\u0081", "\x81" },
    { "oem_box", 437, L"\u2554", "\xC9" },
    { "oem_unmappable", 437, L"\u20AC", "?" },
    { "latin1_unmappable", 28591, L"\u0100", "?" },
    { "utf8_astral", 65001, L"\U0001F600", "\xF0\x9F\x98\x80" },
    { "utf8_lone_surrogate", 65001, std::wstring(1, static_cast<wchar_t>(0xD800)), "\xEF\xBF\xBD" },
    { "utf8_beyond_unicode", 65001, std::wstring(1, static_cast<wchar_t>(0x110000)), "\xEF\xBF\xBD" },
    { "utf16le_astral", 1200, L"A\U0001F600", std::string("A\0\x3D\xD8\x00\xDE", 6) },
    { "shift_jis", 932, L"\u3042", "\x82\xA0" },
    { "shift_jis_unmappable", 932, L"\u20AC", "?" },
    { "shift_jis_unmappable_inside", 932, L"a\u20AC\u3042b\u20AC", "a?\x82\xA0" "b?" },
    { "cp1250_unmappable_inside", 1250, L"\u0160\u4E2D\u0105", "\x8A?\xB9" },
    { "unsupported_code_page", 12345, L"abc", "" },
};

// Same purpose as the overload for DecodeCase; it must stay beside EncodeCase to be found.
void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class CodepageEncode : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(CodepageEncode, GivesExpectedBytes)
{
    const EncodeCase& c = GetParam();
    EXPECT_EQ(cp::fromWide(c.codePage, c.text), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, CodepageEncode, ::testing::ValuesIn(encodeCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Codepage, EverySingleByteOfTheAnsiAndOemPagesRoundTrips)
{
    for (unsigned page : { cp::ansi, cp::oem, cp::latin1 }) {
        SCOPED_TRACE(page);
        // Holds the values 0 to 255 in order, NUL included, so a position in the text equals the
        // byte it came from.
        std::string all;
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        const std::wstring wide = cp::toWide(page, all);
        // These pages are single-byte, so 256 bytes must give 256 characters. An assertion,
        // because the checks below mean little once the lengths differ.
        ASSERT_EQ(wide.size(), 256u);
        // No byte may be undecodable, not even the five that Windows-1252 leaves unassigned; a
        // replacement character would also lose the byte on the way back.
        EXPECT_EQ(wide.find(L'\uFFFD'), std::wstring::npos);
        EXPECT_EQ(cp::fromWide(page, wide), all);
    }
}

TEST(Codepage, Utf16HelpersCountAndJoinPairs)
{
    const std::wstring text = L"a\U0001F600b";
    // Three characters but four units: U+1F600 lies beyond U+FFFF and takes two.
    EXPECT_EQ(cp::utf16Length(text), 4u);
    const std::u16string units = cp::toUtf16(text);
    // 0x1F600 - 0x10000 = 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200,
    // give 0xDE00.
    EXPECT_EQ(units, (std::u16string { u'a', 0xD83D, 0xDE00, u'b' }));
    EXPECT_EQ(cp::fromUtf16(units), text);
    // A low surrogate with nothing before it is replaced alone; the x after it must not be
    // swallowed.
    EXPECT_EQ(cp::fromUtf16(std::u16string { 0xDE00, u'x' }), L"\uFFFDx");
}

TEST(Codepage, AppendUtf8WritesEachLength)
{
    // The values sit on both sides of the points where the length changes: 0x7F and 0x80, 0x7FF
    // and 0x800, then 0x10000 for four bytes. Worked out for 0x20AC: the bits split into 2, 2 and
    // 0x2C, giving E2, 82 and AC.
    const struct
    {
        char32_t c;
        const char* bytes;
    } cases[] = {
        { U'A', "A" },
        { 0x7F, "\x7F" },
        { 0x80, "\xC2\x80" },
        { 0xE9, "\xC3\xA9" },
        { 0x7FF, "\xDF\xBF" },
        { 0x800, "\xE0\xA0\x80" },
        { 0x20AC, "\xE2\x82\xAC" },
        { 0xFFFD, "\xEF\xBF\xBD" },
        { 0x10000, "\xF0\x90\x80\x80" },
        { 0x10FFFF, "\xF4\x8F\xBF\xBF" },
        { 0xD800, "\xEF\xBF\xBD" }, // no scalar value: the replacement character
        { 0x110000, "\xEF\xBF\xBD" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        // Starts with text already in it, to show that the function appends and leaves earlier
        // content alone.
        std::string out = "<";
        platform::codepage::appendUtf8(out, c.c);
        EXPECT_EQ(out, std::string("<") + c.bytes);
    }
}

// The DOS pages each read their own letters: the same byte is a different character in each.
TEST(Codepage, EachDosPageHasItsOwnLetters)
{
    // Byte 0x9B stands in two rows with different letters, so a page that fell back to another
    // page's table would be noticed.
    const struct
    {
        unsigned page;
        const char* bytes;
        const wchar_t* text;
    } cases[] = {
        { 437, "\x9B", L"\u00A2" },
        { 850, "\x9B", L"\u00F8" },
        { 866, "\x80\xE0", L"\u0410\u0440" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // Stops here if the page is missing, since toWide would then give empty text and the
        // comparisons would only repeat that.
        ASSERT_TRUE(cp::isSupported(c.page));
        EXPECT_EQ(cp::toWide(c.page, c.bytes), std::wstring(c.text));
        EXPECT_EQ(cp::fromWide(c.page, c.text), std::string(c.bytes));
    }
}

TEST(Codepage, SupportedPages)
{
    for (unsigned page : { 437u, 1200u, 1252u, 28591u, 65001u })
        EXPECT_TRUE(cp::isSupported(page)) << page;
    // The same number that the decoding and encoding tables use for a page that gives empty
    // results.
    EXPECT_FALSE(cp::isSupported(12345));
}

// A file name's bytes survive the UTF-16 form whatever they are: valid UTF-8 as its characters,
// every byte of an ill-formed sequence as a lone surrogate of its own; for a person the name reads
// with U+FFFD where the bytes are no UTF-8.
TEST(Codepage, FileNamesKeepTheirBytesThroughUtf16)
{
    // A stray byte becomes 0xDC00 plus its value: E9 gives 0xDCE9. The units keep more than the
    // readable form does: "a" E2 82 carries two surrogates, one for each byte, but reads as a
    // single U+FFFD.
    const struct
    {
        const char* name;
        std::string bytes;
        std::u16string units;
        bool valid;
        std::string readable;
    } cases[] = {
        { "plain", "car.dbc", u"car.dbc", true, "car.dbc" },
        { "UTF-8", "r\xc3\xa9glage", u"r\u00e9glage", true, "r\xc3\xa9glage" },
        { "four bytes", "\xf0\x9f\x98\x80.dbc", u"\U0001F600.dbc", true, "\xf0\x9f\x98\x80.dbc" },
        { "the first and the last beyond sixteen bits", "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", u"\U00010000\U0010FFFF", true,
            "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf" },
        { "Latin-1", "r\xe9glage", u"r\xdce9glage", false, "r\xef\xbf\xbdglage" },
        { "mixed", "\xc3\xa9\xe9", u"\u00e9\xdce9", false, "\xc3\xa9\xef\xbf\xbd" },
        { "cut short at the end", "a\xe2\x82", u"a\xdce2\xdc82", false, "a\xef\xbf\xbd" },
        { "overlong", "\xc0\xaf", u"\xdcc0\xdcaf", false, "\xef\xbf\xbd\xef\xbf\xbd" },
        { "an encoded surrogate", "\xed\xa0\x80", u"\xdced\xdca0\xdc80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "beyond the last character", "\xf4\x90\x80\x80", u"\xdcf4\xdc90\xdc80\xdc80", false,
            "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "a lead byte before a good one", "\xe9" "a", u"\xdce9" "a", false, "\xef\xbf\xbd" "a" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp::fileNameToUtf16(c.bytes), c.units);
        // The way back must give the original bytes for valid and ill-formed names alike.
        EXPECT_EQ(cp::fileNameFromUtf16(c.units), c.bytes);
        EXPECT_EQ(cp::isValidUtf8(c.bytes), c.valid);
        EXPECT_EQ(cp::readableUtf8(c.bytes), c.readable);
    }
    // a lone surrogate of text (not one of a byte) is no byte: it reads as U+FFFD
    EXPECT_EQ(cp::fileNameFromUtf16(u"a\xd800" "b\xdc10"), "a\xef\xbf\xbd" "b\xef\xbf\xbd");
    // every byte value round trips alone and after a lead byte
    for (int b = 1; b < 256; ++b) {
        // The loop starts at 1 because a path cannot contain a NUL byte.
        SCOPED_TRACE(b);
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(cp::fileNameFromUtf16(cp::fileNameToUtf16(one)), one);
        // E2 opens a three-byte sequence, so two bytes never complete it. E2 82 must come back
        // from two surrogates, E2 41 from one surrogate and a plain A.
        const std::string two = std::string("\xe2") + one;
        EXPECT_EQ(cp::fileNameFromUtf16(cp::fileNameToUtf16(two)), two);
    }
}

} // namespace
