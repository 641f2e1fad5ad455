// The text of a failed open: the file's line, then the reasons, each line shortened out of its middle
// at character bounds, and bytes that are no UTF-8 named by their numbers.
#include "tools/common/open_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The count is of pieces, not bytes: 59 two-byte letters make 118 bytes. A count of zero or less
// gives an empty string.
std::string times(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

TEST(OpenFailureText, NamesTheFileThenEachReasonLine)
{
    const std::string head = "Failed to open File /d/a.dbc";
    struct Case
    {
        const char* name;
        std::vector<std::string> reasons;
        std::string text;
    };
    // An empty reason counts as none, so no blank line follows the head. Otherwise one blank line
    // parts the head from the reasons, however many line breaks the first reason starts with, and
    // two reasons are joined by a single line break.
    const Case cases[] = {
        { "no reason", {}, head },
        { "an empty reason", { "" }, head },
        { "one line", { "Line 3: syntax error" }, head + "\n\nLine 3: syntax error" },
        { "leading blank lines go, later ones stay", { "\n\nfirst\n\nsecond" }, head + "\n\nfirst\n\nsecond" },
        { "two reasons", { "one", "two\nthree" }, head + "\n\none\ntwo\nthree" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tools::openFailureText("/d/a.dbc", c.reasons), c.text);
    }
    // An empty path still leaves the space after "File", which is what the attribute tools show
    // when started without an argument.
    EXPECT_EQ(tools::openFailureText("", {}), "Failed to open File ");
}

// 240 bytes at most: 118 from the start, "...", 118 from the end, each cut moved to a character's
// start; the end of a reason (what is wrong) is always kept.
TEST(OpenFailureText, LongLinesLoseTheirMiddleAtCharacterBounds)
{
    const std::string e = "\xC3\xA9"; // two bytes
    struct Case
    {
        const char* name;
        std::string line;
        std::string shown;
    };
    // The limit counts bytes, not letters. Of the 241 bytes the front keeps 100 a and 18 m, the
    // end 18 m and 100 z: 5 m go and 239 bytes show. With x before two-byte letters, offset 118
    // falls inside the 59th letter, so the front keeps x and 58 letters, 117 bytes. Continuation
    // bytes alone offer no character start, so both parts shrink to nothing.
    const Case cases[] = {
        { "240 bytes stay whole", std::string(240, 'x'), std::string(240, 'x') },
        { "241 bytes are cut", std::string(100, 'a') + std::string(41, 'm') + std::string(100, 'z'),
            std::string(100, 'a') + std::string(18, 'm') + "..." + std::string(18, 'm') + std::string(100, 'z') },
        { "the reason at the end stays", "Line 1: " + std::string(1000, 'X') + " syntax error",
            "Line 1: " + std::string(110, 'X') + "..." + std::string(105, 'X') + " syntax error" },
        { "two-byte letters, cuts on their starts", times(e, 200), times(e, 59) + "..." + times(e, 59) },
        { "a cut inside a letter moves back, the other forward", "x" + times(e, 200),
            "x" + times(e, 58) + "..." + times(e, 59) },
        { "nothing but continuation bytes", std::string(300, '\x80'), "..." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = tools::openFailureText("f", { c.line });
        // The head is 23 bytes: 20 for the fixed words and their spaces, 1 for f, 2 line breaks. A
        // mismatch has to end the test here, since substr throws on a text shorter than that.
        ASSERT_TRUE(text.starts_with("Failed to open File f\n\n"));
        EXPECT_EQ(text.substr(23), c.shown);
    }
}

TEST(OpenFailureText, BytesThatAreNoUtf8AreNamed)
{
    struct Case
    {
        const char* name;
        std::string line;
        std::string shown;
    };
    // The line itself stays unchanged, and each bad byte value is named once, in order of first
    // appearance: F8 88 80 80 names 0x80 once. F4 8F BF BF is U+10FFFF and passes, F4 90 80 80
    // would be 0x110000; ED 9F BF is U+D7FF, ED A0 80 the first surrogate. A byte the line already
    // names in brackets is not named again, so the last case adds just 0xFE.
    const Case cases[] = {
        { "valid letters of every length", "a\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "a\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80" },
        { "one byte", "Line 2: N\x8B", "Line 2: N\x8B (byte 0x8B is no UTF-8 text)" },
        { "one byte twice", "\xF5x\xF5", "\xF5x\xF5 (byte 0xF5 is no UTF-8 text)" },
        { "a letter cut short at the end", "ab\xC3", "ab\xC3 (byte 0xC3 is no UTF-8 text)" },
        { "a lead byte before a plain one", "\xE2(\xA1", "\xE2(\xA1 (bytes 0xE2, 0xA1 are no UTF-8 text)" },
        { "an overlong form", "\xC0\x80", "\xC0\x80 (bytes 0xC0, 0x80 are no UTF-8 text)" },
        { "past the last code point", "\xF8\x88\x80\x80", "\xF8\x88\x80\x80 (bytes 0xF8, 0x88, 0x80 are no UTF-8 text)" },
        { "the last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF" },
        { "one past the last code point", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80 (bytes 0xF4, 0x90, 0x80 are no UTF-8 text)" },
        { "the edges of the three-byte forms", "\xE0\xA0\x80\xED\x9F\xBF\xF0\x90\x80\x80", "\xE0\xA0\x80\xED\x9F\xBF\xF0\x90\x80\x80" },
        { "an overlong three-byte form", "\xE0\x9F\xBF", "\xE0\x9F\xBF (bytes 0xE0, 0x9F, 0xBF are no UTF-8 text)" },
        { "a surrogate", "\xED\xA0\x80", "\xED\xA0\x80 (bytes 0xED, 0xA0, 0x80 are no UTF-8 text)" },
        { "an overlong four-byte form", "\xF0\x8F\xBF\xBF", "\xF0\x8F\xBF\xBF (bytes 0xF0, 0x8F, 0xBF are no UTF-8 text)" },
        { "already named by the reader", "M\x8B :\x8B (byte 0x8B is no character of a name)",
            "M\x8B :\x8B (byte 0x8B is no character of a name)" },
        { "one named, one not", "\x8B\xFE (byte 0x8B is no character of a name)",
            "\x8B\xFE (byte 0x8B is no character of a name) (byte 0xFE is no UTF-8 text)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tools::openFailureText("f", { c.line }), "Failed to open File f\n\n" + c.shown);
    }
}

} // namespace
