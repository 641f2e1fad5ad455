// The colour texts: the hexadecimal and decimal forms, written and read, with the inputs that fail.
#include "vork/value/colour_text.h"

#include <gtest/gtest.h>

namespace vork {
namespace {

// Alpha is the last member but the first pair in the hexadecimal form, and both forms leave it out
// at 255. Alpha 128 therefore gives #80FF0000 in one form and a fourth number in the other.
TEST(ColourText, Writing)
{
    const struct
    {
        const char* name;
        ColourBytes colour;
        const wchar_t* html;
        const wchar_t* decimal;
    } cases[] = {
        { "opaque red", { 255, 0, 0, 255 }, L"#FF0000", L"255, 0, 0" },
        { "orange", { 255, 128, 0, 255 }, L"#FF8000", L"255, 128, 0" },
        { "half transparent red", { 255, 0, 0, 128 }, L"#80FF0000", L"255, 0, 0, 128" },
        { "small values keep two digits", { 1, 2, 3, 4 }, L"#04010203", L"1, 2, 3, 4" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content shows that the writers replace the string and do not append to it.
        String out = "old";
        colourToHtml(c.colour, out);
        EXPECT_EQ(out, String(c.html));
        out = "old";
        colourToDecimalText(c.colour, out);
        EXPECT_EQ(out, String(c.decimal));
    }
}

TEST(ColourText, Reading)
{
    // The odd alpha tells the two forms apart: three hexadecimal pairs set alpha to 255, three
    // decimal numbers leave the caller's 77.
    const ColourBytes start { 9, 9, 9, 77 };
    const struct
    {
        const char* name;
        const wchar_t* text;
        bool ok;
        ColourBytes colour;
    } cases[] = {
        { "#ff8000", L"#ff8000", true, { 255, 128, 0, 255 } },
        { "#FF8000", L"#FF8000", true, { 255, 128, 0, 255 } },
        { "eight digits read alpha first", L"#80112233", true, { 0x11, 0x22, 0x33, 0x80 } },
        { "text after the last pair is ignored", L"#FF00007", true, { 255, 0, 0, 255 } },
        { "a fifth pair is ignored", L"#80112233ff", true, { 0x11, 0x22, 0x33, 0x80 } },
        { "a hash and three digits", L"#fff", false, start },
        { "a hash and two pairs", L"#ffff", false, start },
        { "a bad pair ends the reading", L"#ff00zz00", false, start },
        { "no hash", L"ff8000", false, start },
        { "empty", L"", false, start },
        { "two decimal numbers", L"1, 2", false, start },
        { "three numbers keep the alpha", L"10,20,30", true, { 10, 20, 30, 77 } },
        { "four numbers with blanks", L" 10 , 20 ,30,  40 ", true, { 10, 20, 30, 40 } },
        { "later parts are ignored", L"1,2,3,4,zz", true, { 1, 2, 3, 4 } },
        { "empty parts are dropped", L"1,,2,3", true, { 1, 2, 3, 77 } },
        { "a number keeps its low 8 bits", L"300, 0, -1", true, { 44, 0, 255, 77 } },
        { "a bad second number keeps the first", L"12, x, 3", false, { 12, 9, 9, 77 } },
        { "a blank part is no number", L"1, ,2,3", false, { 1, 9, 9, 77 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColourBytes colour = start;
        EXPECT_EQ(colourFromText(c.text, colour), c.ok);
        // Failing rows are compared too. The hexadecimal reader changes nothing unless it
        // succeeds, while the decimal reader stores numbers as it goes, so "12, x, 3" leaves 12
        // behind. 300 is 256 + 44 and is stored as 44; -1 becomes 255.
        EXPECT_EQ(colour, c.colour);
    }
    ColourBytes colour = start;
    EXPECT_FALSE(colourFromHtml(L"1, 2, 3", colour)) << "the hexadecimal reader takes no decimal text";
    EXPECT_EQ(colour, start);
    // The hash has to be the first character; one further in, as in the last text, does not count.
    for (const wchar_t* text : { L"ff8000ff", L"0ff8000", L"", L"ff#8000" }) {
        SCOPED_TRACE(toUtf8(String(text)));
        EXPECT_FALSE(colourFromHtml(text, colour)) << "no hash first";
        EXPECT_EQ(colour, start);
    }
}

TEST(ColourText, RoundTrips)
{
    for (const ColourBytes& c : { ColourBytes { 0, 0, 0, 255 }, ColourBytes { 255, 128, 0, 255 },
             ColourBytes { 12, 34, 56, 0 }, ColourBytes { 255, 255, 255, 254 } }) {
        String text;
        colourToHtml(c, text);
        // Alpha starts at 1, so reading an opaque colour back has to set 255 itself.
        ColourBytes back { 1, 1, 1, 1 };
        EXPECT_TRUE(colourFromText(text, back));
        EXPECT_EQ(back, c) << text.utf8_string();
        colourToDecimalText(c, text);
        // Here alpha has to start at 255: the decimal text of an opaque colour omits it and the
        // reader keeps what the caller had. Starting from 1 would fail for the opaque colours.
        back = { 1, 1, 1, 255 };
        EXPECT_TRUE(colourFromText(text, back));
        EXPECT_EQ(back, c) << text.utf8_string();
    }
}

} // namespace
} // namespace vork
