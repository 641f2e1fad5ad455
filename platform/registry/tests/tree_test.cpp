// The store file form: the exact text written, lossless round trips and rejection of damaged files.
#include "platform/registry/internal/tree.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

using namespace platform::registry::detail;

namespace {

// Builds a value directly, without the registry calls, so that tests can combine any type with any
// bytes, even ones that do not fit together. The type numbers are those of Windows: 1 string, 2
// expandable string, 3 binary, 4 dword.
Value makeValue(std::wstring name, std::uint32_t type, std::vector<std::uint8_t> data)
{
    Value v;
    v.name = std::move(name);
    v.type = type;
    v.data = std::move(data);
    return v;
}

// Gives the stored form of a string: two bytes for each unit, low byte first, then a zero unit.
// u"top" becomes eight bytes. It is written out here so that the expected data does not depend on
// the code being tested.
std::vector<std::uint8_t> utf16z(std::u16string_view text)
{
    std::vector<std::uint8_t> out;
    for (char16_t c : text) {
        out.push_back(std::uint8_t(c & 0xFF));
        out.push_back(std::uint8_t(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

} // namespace

// Compares the whole text, so any change to indentation, attribute order or escaping shows up
// here.
TEST(RegistryTree, WritesTheExpectedText)
{
    Key root;
    root.values.push_back(makeValue(L"", 1, utf16z(u"top")));
    Key* software = root.addSubKey(L"Software");
    Key* qor = software->addSubKey(L"Qor");
    // The bytes 7, 1, 0, 0 are read with the lowest first: 7 + 1 * 256 = 263, the decimal number
    // in the expected text.
    qor->values.push_back(makeValue(L"run", 4, { 7, 1, 0, 0 }));
    // The name has each kind of character that needs escaping in an attribute, and a tab, which is
    // written as a reference because an XML reader may turn a raw tab into a space.
    qor->values.push_back(makeValue(L"a\"<&>\tb", 2, utf16z(u"%HOME%\\x")));
    qor->values.push_back(makeValue(L"bin", 3, { 0x00, 0xAB }));
    // Added after Qor but expected before it: sub-keys are kept in sorted order, while values stay
    // in the order they were added.
    software->addSubKey(L"Empty");
    const char* expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<registry root=\"HKEY_CURRENT_USER\">\n"
                           "  <value name=\"\" type=\"1\" text=\"top\"/>\n"
                           "  <key name=\"Software\">\n"
                           "    <key name=\"Empty\">\n"
                           "    </key>\n"
                           "    <key name=\"Qor\">\n"
                           "      <value name=\"run\" type=\"4\" dword=\"263\"/>\n"
                           "      <value name=\"a&quot;&lt;&amp;&gt;&#9;b\" type=\"2\" text=\"%HOME%\\x\"/>\n"
                           "      <value name=\"bin\" type=\"3\" hex=\"00ab\"/>\n"
                           "    </key>\n"
                           "  </key>\n"
                           "</registry>\n";
    EXPECT_EQ(writeTree(root, "HKEY_CURRENT_USER"), expected);
}

// Writes a tree with one value, reads it back and compares name, type and raw bytes. The written
// form is left open here; what counts is that nothing is lost.
TEST(RegistryTree, EveryValueComesBackByteForByte)
{
    struct Case
    {
        const char* name;
        Value value;
    };
    // Several cases have a type that promises more than their bytes keep. The text form leaves out
    // the terminator, so a string stored without one would come back two bytes longer if it were
    // written as text. In the same way three bytes of type 4 would not come back as three from a
    // number.
    const Case cases[] = {
        { "plain string", makeValue(L"s", 1, utf16z(u"hello")) },
        { "empty string", makeValue(L"e", 1, { 0, 0 }) },
        { "outside the basic plane", makeValue(L"u", 1, utf16z(u"a\U0001F600b\u00e9")) },
        { "control characters", makeValue(L"c", 1, utf16z(u"l1\r\nl2\x01")) },
        { "string without terminator", makeValue(L"t", 1, { 'a', 0, 'b', 0 }) },
        { "odd byte count", makeValue(L"o", 1, { 'a', 0, 0 }) },
        { "inner zero", makeValue(L"z", 1, { 'a', 0, 0, 0, 'b', 0, 0, 0 }) },
        { "lone surrogate", makeValue(L"l", 1, { 0x00, 0xD8, 0, 0 }) },
        { "dword", makeValue(L"d", 4, { 0xFF, 0xFF, 0xFF, 0xFF }) },
        { "short dword", makeValue(L"d3", 4, { 1, 2, 3 }) },
        { "empty binary", makeValue(L"b0", 3, {}) },
        { "unusual type", makeValue(L"x", 0xFFFFFFFFu, { 1 }) },
        { "name outside the basic plane", makeValue(L"n\U0001F600", 3, { 9 }) },
        { "three-byte characters", makeValue(L"n\u20ac\u0800", 1, utf16z(u"\u0800\u20ac\ufffd\u07ff")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Key root;
        root.addSubKey(L"k")->values.push_back(c.value);
        std::string text = writeTree(root, "R");
        std::string error;
        auto back = readTree(text, &error);
        ASSERT_TRUE(back) << error;
        // The key was added as "k" and is looked up as "K", so the search without regard to case
        // is tested on a tree that was read from text.
        Key* k = back->findSubKey(L"K");
        ASSERT_NE(k, nullptr);
        ASSERT_EQ(k->values.size(), 1u);
        EXPECT_EQ(k->values[0].name, c.value.name);
        EXPECT_EQ(k->values[0].type, c.value.type);
        EXPECT_EQ(k->values[0].data, c.value.data);
    }
}

// A byte order mark before the text is skipped; hex digits are read in either case; characters are
// written as UTF-8 of their own length.
TEST(RegistryTree, ReadsAMarkAndHexOfEitherCase)
{
    Key root;
    // These bytes use all the letters from a to f as digits, which the changes of case below need.
    root.values.push_back(makeValue(L"\u20ac", 3, { 0xAB, 0xCD, 0xEF, 0x09 }));
    const std::string text = writeTree(root, "R");
    EXPECT_NE(text.find("name=\"\xE2\x82\xAC\""), std::string::npos) << text;
    // Positions are taken from the text without a mark. The writer uses small letters, so the
    // search is for those.
    const std::size_t at = text.find("hex=\"abcdef09\"");
    ASSERT_NE(at, std::string::npos) << text;
    for (const std::string& hex : { std::string("ABCDEF09"), std::string("aBcDeF09") }) {
        SCOPED_TRACE(hex);
        std::string changed = "\xEF\xBB\xBF" + text;
        // Skips the three bytes of the mark put in front and the five characters of hex=" to reach
        // the eight digits.
        changed.replace(at + 3 + 5, 8, hex);
        std::string error;
        auto back = readTree(changed, &error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(back->values.size(), 1u);
        EXPECT_EQ(back->values[0].name, L"\u20ac");
        EXPECT_EQ(back->values[0].data, (std::vector<std::uint8_t> { 0xAB, 0xCD, 0xEF, 0x09 }));
    }
    // Each bad digit is a direct neighbour of a valid range: G and g follow F and f, @ and ` come
    // before A and a, / comes before 0 and : follows 9. A range check that is off by one would let
    // one of them through.
    for (const char* bad : { "ABCDEG09", "abcdeg09", "ABCDE@09", "abcde`09", "abcde/09", "abcde:09" }) {
        SCOPED_TRACE(bad);
        std::string changed = text;
        // No mark is put in front this time, so only the five characters of hex=" are skipped.
        changed.replace(at + 5, 8, bad);
        std::string error;
        EXPECT_FALSE(readTree(changed, &error));
    }
}

// Character references of either base stand for their character wherever a file (written by hand or by
// another tool) has them; the writer itself uses decimal ones only for control characters.
TEST(RegistryTree, CharacterReferencesOfEitherBaseAreRead)
{
    // Each reference is tried in two places: inside a key name, between two letters, and as the
    // whole name of a value.
    const struct
    {
        const char* name;
        const char* reference;
        std::wstring expected;
    } cases[] = {
        { "decimal", "&#65;", L"A" },
        { "hexadecimal", "&#x41;", L"A" },
        { "hexadecimal with small letters", "&#x20ac;", L"\u20ac" },
        { "hexadecimal with capitals", "&#x20AC;", L"\u20ac" },
        { "hexadecimal outside the basic plane", "&#x1F600;", L"\U0001F600" },
        { "hexadecimal with leading zeros", "&#x0041;", L"A" },
        { "decimal with leading zeros", "&#0065;", L"A" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The letters a and b on either side show that decoding takes exactly the reference and
        // leaves its neighbours alone. The empty hex attribute is there because a value must have
        // data, even if it is empty.
        const std::string text = std::string("<registry root=\"R\"><key name=\"a") + c.reference
            + "b\"><value name=\"" + c.reference + "\" type=\"1\" hex=\"\"/></key></registry>";
        std::string error;
        auto tree = readTree(text, &error);
        ASSERT_TRUE(tree) << error;
        ASSERT_EQ(tree->subKeys.size(), 1u);
        EXPECT_EQ(tree->subKeys[0]->name, L"a" + c.expected + L"b");
        ASSERT_EQ(tree->subKeys[0]->values.size(), 1u);
        EXPECT_EQ(tree->subKeys[0]->values[0].name, c.expected);
    }
}

// Reads a file that the writer did not produce in this test, and finds its keys and values under
// names in different case.
TEST(RegistryTree, ReadsTheSampleFile)
{
    std::string error;
    auto tree = readTree(qor::testing::readFile(QOR_TEST_DATA "/small.xml"), &error);
    ASSERT_TRUE(tree) << error;
    Key* qor = tree->findSubKey(L"software")->findSubKey(L"QOR");
    ASSERT_NE(qor, nullptr);
    ASSERT_NE(qor->findValue(L"RUN"), nullptr);
    EXPECT_EQ(qor->findValue(L"run")->data, (std::vector<std::uint8_t> { 7, 0, 0, 0 }));
    ASSERT_EQ(qor->subKeys.size(), 1u);
    // The name holds & and <, which can only stand in an attribute in escaped form, so this shows
    // that they were decoded.
    EXPECT_EQ(qor->subKeys[0]->name, L"Trelliq & <more>");
}

// Takes one kind of damage at a time. Each text must be refused as a whole, and the caller must
// get a message.
TEST(RegistryTree, DamagedFilesAreRejectedWithAReason)
{
    // A correct beginning for most cases, so that the reader gets past the document element and
    // fails at the damage meant.
    const std::string head = "<registry root=\"R\">";
    const struct
    {
        const char* name;
        // A std::string and not a pointer, because one case has a NUL in the middle. Some cases
        // sit just past a limit: 4294967296 is 2 to the power of 32, one more than a dword can
        // hold, and &#x110000; is one past the last Unicode character.
        std::string text;
    } cases[] = {
        { "empty", "" },
        { "not XML", "garbage" },
        { "other document element", "<settings></settings>" },
        { "cut short", head + "<key name=\"a\">" },
        { "mismatched end", head + "<key name=\"a\"></value></registry>" },
        { "key without name", head + "<key/></registry>" },
        { "key name with backslash", head + "<key name=\"a\\b\"/></registry>" },
        { "duplicate key ignoring case", head + "<key name=\"a\"/><key name=\"A\"/></registry>" },
        { "duplicate value",
            head
                + "<value name=\"v\" type=\"1\" hex=\"\"/><value name=\"V\" type=\"1\" "
                  "hex=\"\"/></registry>" },
        { "value without data", head + "<value name=\"v\" type=\"1\"/></registry>" },
        { "bad hex", head + "<value name=\"v\" type=\"3\" hex=\"0g\"/></registry>" },
        { "odd hex", head + "<value name=\"v\" type=\"3\" hex=\"012\"/></registry>" },
        { "dword too large", head + "<value name=\"v\" type=\"4\" dword=\"4294967296\"/></registry>" },
        { "type not a number", head + "<value name=\"v\" type=\"x\" hex=\"\"/></registry>" },
        { "unknown entity", head + "<key name=\"&nbsp;\"/></registry>" },
        { "reference to zero", head + "<key name=\"&#0;\"/></registry>" },
        { "raw NUL", head + "<key name=\"a" + std::string(1, '\0') + "b\"/></registry>" },
        { "reference to a surrogate", head + "<key name=\"&#xD800;\"/></registry>" },
        { "hexadecimal reference without digits", head + "<key name=\"&#x;\"/></registry>" },
        { "hexadecimal reference with a letter past f", head + "<key name=\"&#x4G;\"/></registry>" },
        { "hexadecimal reference with a capital X", head + "<key name=\"&#X41;\"/></registry>" },
        { "reference past the last character", head + "<key name=\"&#x110000;\"/></registry>" },
        { "decimal reference with a letter", head + "<key name=\"&#6a;\"/></registry>" },
        { "invalid UTF-8", head + "<key name=\"\xC3\x28\"/></registry>" },
        { "overlong UTF-8", head + "<key name=\"\xC0\xAF\"/></registry>" },
        { "text content", head + "hello</registry>" },
        { "trailing element", head + "</registry><registry/>" },
        { "unknown element", head + "<group/></registry>" },
        { "end tag closed like an empty tag", head + "<key name=\"a\"></key/></registry>" },
        { "document end tag closed like an empty tag", head + "</registry/>" },
        { "slash not followed by >", head + "<key name=\"a\"/ ></registry>" },
        { "stray character after a slash", head + "<key name=\"a\"/x<key name=\"b\"/></registry>" },
        { "slash before an attribute", head + "<key /name=\"a\"></key></registry>" },
        { "attributes in an end tag", head + "<key name=\"a\"></key name=\"a\"></registry>" },
        { "missing element name", head + "<></registry>" },
        { "end tag without a name", head + "<key name=\"a\"></></registry>" },
        { "unterminated tag", head + "<key name=\"a\"" },
        { "attribute without value", head + "<key name/></registry>" },
        { "attribute value without quotes", head + "<key name=a/></registry>" },
        { "unterminated attribute value", head + "<key name=\"a/></registry>" },
        { "'<' in an attribute value", head + "<key name=\"a<b\"/></registry>" },
        { "duplicate attribute", head + "<key name=\"a\" name=\"b\"/></registry>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(readTree(c.text, &error));
        // A refusal without a message would leave the caller with nothing to report.
        EXPECT_FALSE(error.empty());
    }
}

// The counterpart of the test above: harmless variations in spacing, quotes and comments that
// another tool or a person may write must not be taken for damage.
TEST(RegistryTree, TagSpellingsThatWellFormedFilesUseAreRead)
{
    const struct
    {
        const char* name;
        std::string text;
        // Number of keys expected directly below the document element.
        std::size_t keys;
    } cases[] = {
        { "empty document element", "<registry root=\"R\"/>", 0 },
        { "space before the empty-tag slash", "<registry root=\"R\"><key name=\"a\" /></registry>", 1 },
        { "space inside end tags", "<registry root=\"R\"><key name=\"a\"></key ></registry >", 1 },
        { "single quotes and spaces around =", "<registry root = 'R'><key name = 'a'/></registry>", 1 },
        { "comments between elements", "<registry root=\"R\"><!-- x --><key name=\"a\"/><!----></registry>",
            1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto tree = readTree(c.text, &error);
        ASSERT_TRUE(tree) << error;
        ASSERT_EQ(tree->subKeys.size(), c.keys);
        // The empty document has no first key to look at.
        if (c.keys == 1) {
            EXPECT_EQ(tree->subKeys[0]->name, L"a");
            // An end tag or comment read wrongly could leave the key open and put later elements
            // inside it.
            EXPECT_TRUE(tree->subKeys[0]->subKeys.empty());
        }
    }
}

// Strict UTF-8: each form at its bounds is read; a byte that starts no sequence, an overlong form, a
// surrogate, a value past U+10FFFF, a missing or foreign continuation byte is refused.
TEST(RegistryTree, Utf8IsReadStrictly)
{
    // The valid cases are the lowest and highest characters of each length. The overlong ones
    // spell a character that fits a shorter form: C1 BF would be 0x7F, which takes one byte, and
    // E0 9F BF would be 0x7FF, which takes two. F4 90 80 80 would be 0x110000, one past the end.
    const struct
    {
        const char* name;
        std::string bytes;
        std::wstring text; // empty: refused
    } cases[] = {
        { "ASCII", "a\x7F", L"a\x7F" },
        { "two bytes, lowest", "\xC2\x80", L"\x80" },
        { "two bytes, highest", "\xDF\xBF", L"\x7FF" },
        { "three bytes, lowest", "\xE0\xA0\x80", L"\x800" },
        { "three bytes, below the surrogates", "\xED\x9F\xBF", L"\xD7FF" },
        { "three bytes, highest", "\xEF\xBF\xBF", L"\xFFFF" },
        { "four bytes, lowest", "\xF0\x90\x80\x80", std::wstring(1, wchar_t(0x10000)) },
        { "four bytes, highest", "\xF4\x8F\xBF\xBF", std::wstring(1, wchar_t(0x10FFFF)) },
        { "overlong two bytes", "\xC1\xBF", L"" },
        { "overlong three bytes", "\xE0\x9F\xBF", L"" },
        { "overlong four bytes", "\xF0\x8F\xBF\xBF", L"" },
        { "surrogate", "\xED\xA0\x80", L"" },
        { "past U+10FFFF", "\xF4\x90\x80\x80", L"" },
        { "cut short", "\xE2\x82", L"" },
        { "foreign continuation", "\xE2\x82\x41", L"" },
        { "continuation without a lead", "a\x80", L"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring out;
        // The expected result follows from the table: a case with text must be read, one without
        // must be refused.
        EXPECT_EQ(fromUtf8(c.bytes, out), !c.text.empty());
        if (!c.text.empty())
            EXPECT_EQ(out, c.text);
    }
    // Every byte that can start no sequence, whatever continuation bytes follow it.
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        // Leaves out the bytes C2 to F4, which are looked at in the table above. What remains is
        // 80 to C1, that is continuation bytes and leads that could only be overlong, and F5 to
        // FF, which would lead past the last character.
        if (lead >= 0xC2 && lead <= 0xF4)
            continue;
        SCOPED_TRACE(lead);
        // Tries zero to three following bytes, once with the lowest and once with the highest
        // continuation byte, so that the refusal must come from the first byte and not from a
        // missing tail.
        for (std::size_t tail = 0; tail <= 3; ++tail) {
            std::wstring out;
            EXPECT_FALSE(fromUtf8(std::string(1, char(lead)) + std::string(tail, '\x80'), out));
            EXPECT_FALSE(fromUtf8(std::string(1, char(lead)) + std::string(tail, '\xBF'), out));
        }
    }
}

// The keys are never closed, so the limit has to take effect while the start tags are being read.
// A reader that calls itself for each level without a limit could run out of stack.
TEST(RegistryTree, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    std::string text = "<registry root=\"R\">";
    for (int i = 0; i < 100000; ++i)
        text += "<key name=\"k\">";
    std::string error;
    EXPECT_FALSE(readTree(text, &error));
    // The text is also cut short, which is an error too. Looking for this word makes sure that the
    // depth was the reason.
    EXPECT_NE(error.find("deeply"), std::string::npos) << error;
}

// Keys nest up to 512 deep below the root element; one more is refused.
TEST(RegistryTree, KeysNestUpToTheirLimit)
{
    // One below the limit, the limit itself and one above it.
    for (const int depth : { 511, 512, 513 }) {
        SCOPED_TRACE(depth);
        std::string text = "<registry root=\"R\">";
        for (int i = 0; i < depth; ++i)
            text += "<key name=\"k\">";
        for (int i = 0; i < depth; ++i)
            text += "</key>";
        // All tags are closed, so depth is the only thing that can be wrong with the text.
        text += "</registry>";
        std::string error;
        const bool read = readTree(text, &error).has_value();
        // The document element does not count as a level: 512 keys below it are read and 513 are
        // not.
        EXPECT_EQ(read, depth <= 512) << error;
        if (!read)
            EXPECT_NE(error.find("deeply"), std::string::npos) << error;
    }
}

// The result of compareNames works like that of strcmp: negative, zero or positive. Sub-keys are
// put in place by the same kind of order when they are added.
TEST(RegistryTree, NamesCompareWithoutCaseAndSortSubKeys)
{
    EXPECT_EQ(compareNames(L"abc", L"ABC"), 0);
    EXPECT_LT(compareNames(L"abc", L"abd"), 0);
    // When one name is the beginning of the other, the shorter one comes first.
    EXPECT_LT(compareNames(L"ab", L"abc"), 0);
    // The direction of folding matters for the characters between the two alphabets: folded to
    // lower case, 'a' (97) would come after '_' (95) and the sign would turn round.
    EXPECT_GT(compareNames(L"_", L"A"), 0); // letters fold to upper case: 'A' (65) < '_' (95)
    Key root;
    // Added in mixed order and mixed case; no separate call sorts them afterwards, and the names
    // keep their spelling.
    for (const wchar_t* n : { L"delta", L"Alpha", L"charlie", L"Bravo" })
        root.addSubKey(n);
    std::vector<std::wstring> order;
    for (const auto& k : root.subKeys)
        order.push_back(k->name);
    EXPECT_EQ(order, (std::vector<std::wstring> { L"Alpha", L"Bravo", L"charlie", L"delta" }));
}

// Surrogate pairs at the edges of both ranges are text; a unit just outside a range makes the data hex.
TEST(RegistryTree, StringsAtTheEdgesOfTheSurrogateRanges)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> data;
        // The attribute expected in the output, which also tells whether the writer chose text or
        // hex.
        const char* written;
    };
    // D800 DC00 is U+10000, the first character outside the basic plane, and DBFF DFFF is
    // U+10FFFF, the last. D800 DFFF gives U+103FF, written as F0 90 8F BF. D7FF and E000 lie just
    // outside the surrogates and are ordinary characters. A unit that has no partner cannot be
    // expressed in UTF-8, so the bytes are written as hex, terminator included.
    const Case cases[] = {
        { "first pair", { 0x00, 0xD8, 0x00, 0xDC, 0, 0 }, "text=\"\xF0\x90\x80\x80\"" },
        { "last pair", { 0xFF, 0xDB, 0xFF, 0xDF, 0, 0 }, "text=\"\xF4\x8F\xBF\xBF\"" },
        { "high edge, low edge", { 0x00, 0xD8, 0xFF, 0xDF, 0, 0 }, "text=\"\xF0\x90\x8F\xBF\"" },
        { "below the high range", { 0xFF, 0xD7, 0, 0 }, "text=\"\xED\x9F\xBF\"" },
        { "above the low range", { 0x00, 0xE0, 0, 0 }, "text=\"\xEE\x80\x80\"" },
        { "high then a unit below the low range", { 0x00, 0xD8, 0xFF, 0xDB, 0, 0 }, "hex=\"00d8ffdb0000\"" },
        { "high then a unit above the low range", { 0x00, 0xD8, 0x00, 0xE0, 0, 0 }, "hex=\"00d800e00000\"" },
        { "lone low at the top", { 0xFF, 0xDF, 0, 0 }, "hex=\"ffdf0000\"" },
        { "lone low at the bottom", { 0x00, 0xDC, 0, 0 }, "hex=\"00dc0000\"" },
        { "high before the terminator", { 0xFF, 0xDB, 0, 0 }, "hex=\"ffdb0000\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Key root;
        root.values.push_back(makeValue(L"v", 1, c.data));
        const std::string text = writeTree(root, "R");
        // Searching from the type up to the closing of the tag makes sure that this attribute is
        // the only one holding data.
        EXPECT_NE(text.find(std::string("type=\"1\" ") + c.written + "/>"), std::string::npos) << text;
        std::string error;
        auto back = readTree(text, &error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(back->values.size(), 1u);
        // Whichever form was chosen, the same bytes must come back.
        EXPECT_EQ(back->values[0].data, c.data);
    }
}
