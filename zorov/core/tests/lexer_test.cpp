// DBC tokens: numbers by size, strings with escaped quotes, comments and keywords.
#include "zorov/core/internal/dbc_lexer.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zorov_core::Lexer;
using zorov_core::Tok;
using zorov_core::Token;

namespace {

// Reads the text to its end and returns its tokens. The End token is left out, so sizes count only
// what stands in the text, while an Error token is kept as the last element for the caller to
// check. An exception from the lexer passes through to the test.
std::vector<Token> tokens(const std::string& text)
{
    Lexer lexer;
    lexer.openMemory(text);
    std::vector<Token> result;
    while (true) {
        // A new token for each round, so no field of the token before it can reach the result.
        Token t;
        lexer.next(t);
        if (t.kind == Tok::End)
            break;
        result.push_back(t);
        // Stops after the error has been stored; the loop does not depend on the lexer reaching
        // End once it has failed.
        if (t.kind == Tok::Error)
            break;
    }
    return result;
}

} // namespace

// Texts of every length up to 24 are equal only with every byte the same: a byte changed at any
// place, or a text one byte shorter, makes them differ.
TEST(DbcLexer, TextsCompareByEveryByte)
{
    for (std::size_t n = 0; n <= 24; ++n) {
        SCOPED_TRACE("length " + std::to_string(n));
        std::string a;
        // The letters run from 'A' to at most 'X' (k up to 23), so the 'z' written further down
        // always differs from the byte it replaces.
        for (std::size_t k = 0; k < n; ++k)
            a.push_back(static_cast<char>('A' + k));
        // The extra '#' puts a foreign byte right behind the n compared ones, so a comparison that
        // reads past the given length would find a difference.
        const std::string copy = a + "#";
        EXPECT_TRUE(zorov_core::sameText(a, std::string_view(copy).substr(0, n)));
        // Length 0 has no shorter text: n - 1 would wrap around to the largest size, and substr
        // would return the same empty text.
        if (n > 0)
            EXPECT_FALSE(zorov_core::sameText(a, std::string_view(a).substr(0, n - 1)));
        for (std::size_t k = 0; k < n; ++k) {
            std::string b = a;
            b[k] = 'z';
            // Both argument orders are checked, since the result must not depend on which text
            // holds the changed byte.
            EXPECT_FALSE(zorov_core::sameText(a, b)) << "byte " << k;
            EXPECT_FALSE(zorov_core::sameText(b, a)) << "byte " << k;
        }
    }
}

TEST(DbcLexer, Numbers)
{
    // One double holds the expected value of each kind, as every 32-bit integer is exact in a
    // double. For Error rows the value is not compared.
    struct Case
    {
        const char* name;
        const char* text;
        Tok kind;
        double value;
    };
    // A leading zero makes the octal value decide the size: 0777 is 511, below 32768, so it is
    // Small, yet its value reads as decimal 777. 0100000 is 32768 in octal, so it is Large and
    // carries that octal value. In 0999999 the octal reading stops at the first 9, which leaves it
    // Small with the decimal value.
    const Case cases[] = {
        { "small", "32767", Tok::Small, 32767 },
        { "large", "32768", Tok::Large, 32768 },
        { "largest unsigned", "4294967295", Tok::Large, 4294967295.0 },
        { "digit run above 32 bits", "4294967296", Tok::Real, 4294967296.0 },
        { "trailing point", "1.", Tok::Real, 1 },
        { "exponent", "1e5", Tok::Real, 1e5 },
        { "signed exponent", "1E+5", Tok::Real, 1e5 },
        { "negative exponent", "25e-1", Tok::Real, 2.5 },
        { "octal size test, decimal value", "0777", Tok::Small, 777 },
        { "octal size test gives large", "0100000", Tok::Large, 32768 },
        { "digits 8 and 9 end the octal reading", "0999999", Tok::Small, 999999 },
        { "huge real keeps a finite value", "1e999", Tok::Real, 1.7976931348623157e308 },
        { "tiny real", "1e-999", Tok::Real, 0 },
        { "subnormal real", "5e-324", Tok::Real, 4.9406564584124654e-324 },
        { "short fraction", "0.39215686274509803", Tok::Real, 0.39215686274509803 },
        { "exponent without digits", "1e", Tok::Error, 0 },
        { "exponent sign without digits", "1e+", Tok::Error, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Token> t = tokens(c.text);
        // Exactly one token means the number was taken whole: "1." must not fall apart into 1 and
        // a point. The assertion also guards the t[0] below.
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].kind, c.kind);
        if (c.kind == Tok::Small) {
            EXPECT_EQ(static_cast<double>(t[0].small), c.value);
        } else if (c.kind == Tok::Large) {
            EXPECT_EQ(static_cast<double>(t[0].large), c.value);
        } else if (c.kind == Tok::Real) {
            // Compared without tolerance, so the conversion must give exactly the double that the
            // compiler makes of the same digits, down to the smallest subnormal.
            EXPECT_EQ(t[0].real, c.value);
        }
    }
}

TEST(DbcLexer, StringsCommentsAndWords)
{
    // Unescaped, the text starts with "a\"b" and "a\b". The comment holds an unpaired quote, which
    // would open a string running to the end of the text if the comment were not skipped up to its
    // line feed.
    const std::vector<Token> t
        = tokens("\"a\\\"b\" \"a\\b\" // comment \"x\n/ ENVVAR_DATA_ EV_DATA_ Name_1 -+:");
    ASSERT_EQ(t.size(), 9u);
    EXPECT_EQ(t[0].kind, Tok::String);
    EXPECT_EQ(t[0].text, "a\"b");
    // Only a backslash before a quote is dropped; before another character it stays, so this text
    // has three characters.
    EXPECT_EQ(t[1].text, "a\\b");
    EXPECT_EQ(t[2].kind, Tok::Char);
    // A single slash with a blank after it is an ordinary character and starts no comment.
    EXPECT_EQ(t[2].ch, '/');
    EXPECT_EQ(t[3].kind, Tok::Keyword);
    EXPECT_EQ(t[3].keyword, zorov_core::kwEV_DATA); // two spellings of one keyword
    EXPECT_EQ(t[4].keyword, zorov_core::kwEV_DATA);
    EXPECT_EQ(t[5].kind, Tok::Name);
    EXPECT_EQ(t[5].text, "Name_1");
    // Signs with no digit after them come out as single characters, one token each.
    EXPECT_EQ(t[6].ch, '-');
    EXPECT_EQ(t[7].ch, '+');
    EXPECT_EQ(t[8].ch, ':');
    EXPECT_EQ(t.back().kind, Tok::Char);
}

// The signal keyword reads as a keyword however it ends, and a longer word that starts with it as a
// name; the token after it reads whole.
TEST(DbcLexer, SignalKeywordAndWordsStartingWithIt)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<std::string> expected; ///< "kw" for the signal keyword, names as they are, "c:" chars
    };
    const Case cases[] = {
        { "before a space", "SG_ Qwil", { "kw", "Qwil" } },
        { "before a tab", "SG_\tQwil", { "kw", "Qwil" } },
        { "before a line end", "SG_\nQwil", { "kw", "Qwil" } },
        { "at the end", "SG_", { "kw" } },
        { "before a colon", "SG_: Qwil", { "kw", "c::", "Qwil" } },
        { "a longer name", "SG_Qwil SG_1 SG_", { "SG_Qwil", "SG_1", "kw" } },
        { "lower case", "sg_ Qwil", { "sg_", "Qwil" } },
        { "another keyword", "SGTYPE_ SG_MUL_VAL_ ", { "other", "other" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> seen;
        for (const Token& t : tokens(c.text)) {
            // Each token becomes one string, so a whole row compares at once: a colon gives "c::",
            // a keyword other than the signal keyword gives "other", and the remaining kinds give
            // their text.
            if (t.kind == Tok::Keyword)
                seen.push_back(t.keyword == zorov_core::kwSG ? "kw" : "other");
            else if (t.kind == Tok::Char)
                seen.push_back(std::string("c:") + t.ch);
            else
                seen.push_back(t.text);
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(DbcLexer, LinesCountLineFeedsAndBytesAbove127AreBlanks)
{
    Lexer lexer;
    // The space after \xA0 also ends the hex escape in the C++ literal; without it the B would be
    // read as another hex digit.
    const std::string text = "A\n\xA0 B\r\n\"two\nlines\" C";
    lexer.openMemory(text);
    Token t;
    lexer.next(t);
    // The line feed after A has not been read yet, so the count is still 1.
    EXPECT_EQ(lexer.line(), 1);
    lexer.next(t);
    EXPECT_EQ(t.text, "B");
    EXPECT_EQ(lexer.line(), 2);
    lexer.next(t);
    EXPECT_EQ(t.text, "two\nlines");
    EXPECT_EQ(lexer.line(), 4);
    lexer.next(t);
    EXPECT_EQ(t.text, "C");
}

// Names and numbers of up to 1023 characters are tokens; one more ends the read, also when the token
// runs across two blocks of a file.
TEST(DbcLexer, TheLongestNameAndNumber)
{
    struct Case
    {
        const char* name;
        std::string token;
        Tok kind;
    };
    // The lengths include every character of the token: "0." with 1021 digits is 1023, and so are
    // 1019 digits with the four of "e-99". Only the kind is checked for the integers' size, as
    // 1023 digits are far above 32 bits.
    const Case cases[] = {
        { "name of 1023", std::string(1023, 'n'), Tok::Name },
        { "name of 1024", std::string(1024, 'n'), Tok::Error },
        { "name of 1022 after a letter", "X" + std::string(1022, '7'), Tok::Name },
        { "integer of 1023 digits", std::string(1023, '1'), Tok::Real },
        { "integer of 1024 digits", std::string(1024, '1'), Tok::Error },
        { "fraction of 1023", "0." + std::string(1021, '5'), Tok::Real },
        { "fraction of 1024", "0." + std::string(1022, '5'), Tok::Error },
        { "exponent form of 1023", std::string(1019, '2') + "e-99", Tok::Real },
        { "exponent form of 1024", std::string(1020, '2') + "e-99", Tok::Error },
    };
    const auto path = qor::testing::scratchFolder() / "long.dbc";
    for (const Case& c : cases) {
        for (const bool acrossBlocks : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (acrossBlocks ? ", across blocks" : ", in memory"));
            // Across blocks the token starts at offset 65236, so its first 300 characters lie
            // before offset 65536 and the rest behind it. The blank and semicolon behind the token
            // show where the lexer stopped.
            const std::string text = (acrossBlocks ? std::string(65536 - 300, ' ') : std::string(" ")) + c.token + " ;";
            Lexer lexer;
            if (acrossBlocks) {
                qor::testing::writeFile(path, text);
                ASSERT_TRUE(lexer.openFile(path.c_str()));
            } else {
                lexer.openMemory(text);
            }
            Token t;
            if (c.kind == Tok::Error) {
                // Error in a row stands for the exception: a token that is too long throws instead
                // of being returned, and the lexer keeps the error on record.
                EXPECT_THROW(lexer.next(t), zorov_core::ReadFailure);
                EXPECT_TRUE(lexer.errorRecorded());
                continue;
            }
            ASSERT_NO_THROW(lexer.next(t));
            EXPECT_EQ(t.kind, c.kind);
            if (c.kind == Tok::Name || t.digits) {
                EXPECT_EQ(t.text, c.token);
            }
            // The semicolon must come next, which proves that the long token was consumed to its
            // last character and nothing beyond it.
            Token semicolon;
            lexer.next(semicolon);
            EXPECT_EQ(semicolon.kind, Tok::Char);
            EXPECT_EQ(semicolon.ch, ';');
        }
    }
    // The number scanner declines numbers longer than a token.
    for (const std::size_t length : { 1022u, 1023u, 1024u, 1025u }) {
        SCOPED_TRACE(length);
        const std::string text = std::string(length, '9') + " ";
        zorov_core::NumberToken number;
        // The result is the count of characters taken, without the trailing blank: 1023 digits
        // give 1023, while 1024 give 0.
        EXPECT_EQ(zorov_core::scanNumber(text.data(), text.data() + text.size(), number), length <= 1023 ? length : 0u);
    }
}
