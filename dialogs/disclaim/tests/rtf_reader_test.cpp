// The rich-text reader of the terms view and the stream that hands the text out in pieces.
#include "dialogs/disclaim/rtf_reader.h"

#include <gtest/gtest.h>

namespace {

using disclaim::readRtf;

TEST(RtfReader, PlainTextOfDocuments)
{
    // The rows share one check, so a new case needs a row and no code.
    struct Case
    {
        const char* name;
        const char* rtf;
        // Expected text in UTF-8: \'e4 is a single code page byte in the input but two bytes here.
        const char* text;
    };
    const Case cases[] = {
        { "paragraphs", R"({\rtf1\ansi Hello\par World\par})", "Hello\nWorld\n" },
        { "tables skipped", R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl ;\red1\green2\blue3;}{\stylesheet{\s0 Normal;}}Text})",
            "Text" },
        { "optional destination skipped", R"({\rtf1{\*\generator Writer;}A})", "A" },
        { "an empty optional destination", R"({\rtf1 A{\*}B})", "AB" },
        { "code page bytes", R"({\rtf1\ansi gef\'e4hrlich \'fcber})", "gefährlich über" },
        { "escaped characters", R"({\rtf1 a\{b\}c\\d})", "a{b}c\\d" },
        { "delimiter blank dropped", R"({\rtf1\b bold\b0  plain})", "bold plain" },
        { "unicode with fallback", R"({\rtf1\uc1\u8364?\u-3913 ?x})", "€\xEF\x82\xB7x" },
        { "one fallback character unless told", R"({\rtf1 A\u252?B})", "AüB" },
        { "two fallback bytes", R"({\rtf1\uc2\u8364\'80\'80 y})", "€ y" },
        { "a quote after the fallback character is text", R"({\rtf1 \u8364?'ok})", "€'ok" },
        { "tabs and line breaks", R"({\rtf1 a\tab b\line c})", "a\tb\nc" },
        { "source line ends ignored", "{\\rtf1 one\r\ntwo}", "onetwo" },
        { "text after the closing brace ignored", R"({\rtf1 in}out)", "in" },
        { "unbalanced", R"({\rtf1 open{\b more)", "openmore" },
        { "empty", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readRtf(c.rtf).plainText(), c.text);
    }
}

// A text handed over as part of a longer buffer is read up to its end and no further.
TEST(RtfReader, ATextCutShortIsReadToItsEndOnly)
{
    struct Case
    {
        const char* name;
        const char* buffer;
        // Bytes handed over, counted from the start of the buffer. The 10 of the first row ends
        // just after the backslash, so the brace it would escape is out of reach.
        std::size_t length;
        const char* text;
    };
    const Case cases[] = {
        { "after a backslash", R"({\rtf1 ab\}cd)", 10, "ab" },
        { "a code page byte at the very end", R"({\rtf1 a\'e4}x)", 12, "aä" },
        { "inside a control word", R"({\rtf1 a\par b})", 11, "a" },
        { "after a character's number", R"({\rtf1 a\u66?b})", 12, "aB" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view has no terminator at its end and the buffer goes on behind it, so a reader
        // looking ahead without checking the length would pick up text that must not appear.
        EXPECT_EQ(readRtf(std::string_view(c.buffer).substr(0, c.length)).plainText(), c.text);
    }
}

TEST(RtfReader, FormatsAndColours)
{
    // The two literals join without a break into \par\pard. The second \pard ends the centring and
    // \b0 the bold, so the body must carry neither.
    const auto document = readRtf(
        R"({\rtf1{\colortbl ;\red192\green0\blue0;\red0\green0\blue0;}\pard\qc\cf1\b\fs28 Title\b0\par)"
        R"(\pard\cf2\fs18 body {\i it}\par})");
    // The empty entry before the first semicolon stays in the list as -1, so \cf numbers index it
    // directly: \cf1 is 0xC00000, with red 192 in the high byte.
    ASSERT_EQ(document.colours, (std::vector<long> { -1, 0xC00000, 0 }));
    ASSERT_GE(document.runs.size(), 3u);
    EXPECT_EQ(document.runs[0].text, "Title");
    EXPECT_TRUE(document.runs[0].bold);
    EXPECT_TRUE(document.runs[0].centred);
    EXPECT_EQ(document.runs[0].halfPoints, 28);
    EXPECT_EQ(document.runs[0].colour, 1);
    // The italic run is looked up by its text because its position is not fixed; if no run has
    // that text the flag stays false and the test fails.
    bool italic = false;
    for (const auto& run : document.runs) {
        if (run.text == "it") {
            italic = run.italic && !run.bold && !run.centred && run.halfPoints == 18 && run.colour == 2;
        }
    }
    EXPECT_TRUE(italic);
    EXPECT_EQ(document.plainText(), "Title\nbody it\n");
}

TEST(RtfStream, HandsOutWholeBuffersThenTheRest)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::size_t capacity;
        std::vector<std::size_t> pieces;
    };
    const Case cases[] = {
        { "shorter than the buffer", "abc", 8, { 3 } },
        { "exactly one buffer", "abcd", 4, { 4 } },
        { "several buffers and a rest", "abcdefghij", 4, { 4, 4, 2 } },
        { "empty", "", 4, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        disclaim::RtfStream stream(c.text);
        std::vector<std::size_t> pieces;
        std::string joined;
        // Has to hold the largest capacity in the table, which is 8.
        char buffer[16];
        // A read of zero bytes means the end, so a zero handed out too early would show up as
        // missing text in the joined string.
        while (std::size_t got = stream.read(buffer, c.capacity)) {
            pieces.push_back(got);
            joined.append(buffer, got);
        }
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(joined, c.text);
        EXPECT_TRUE(stream.empty());
        // Reading on after the end must keep answering zero.
        EXPECT_EQ(stream.read(buffer, c.capacity), 0u);
    }
}

} // namespace
