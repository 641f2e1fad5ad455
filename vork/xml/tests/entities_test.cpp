// Character references: which characters are encoded and how, and what the decoder accepts.
#include "vork/xml/entities.h"

#include <gtest/gtest.h>

namespace {

using vork::String;

// Tables of input and expected output drive the encoder and the decoder apart, then one long
// string goes through both in turn. A row's name goes into SCOPED_TRACE, so a failed EXPECT names
// its row while the loop carries on with the next one.
struct Case
{
    const char* name;
    const wchar_t* input;
    const wchar_t* output;
};

TEST(CharacterEntities, Encoding)
{
    const Case cases[] = {
        {"less-than", L"<", L"&lt;"},
        {"the five markup characters", L"\"&'<>", L"&quot;&amp;&apos;&lt;&gt;"},
        {"e acute by name", L"\u00E9", L"&eacute;"},
        {"160 has no name", L"\u00A0", L"&#xA0;"},
        {"control character 1", L"\u0001", L"&#x1;"},
        {"space, dollar and 127 stay", L" $\u007F", L" $\u007F"},
        {"tab, line feed, carriage return stay", L"\t\n\r", L"\t\n\r"},
        {"euro by name", L"\u20AC", L"&euro;"},
        {"greek by name", L"\u03A9\u03C9", L"&Omega;&omega;"},
        {"beyond U+FFFF as surrogates", L"\U0001F600", L"&#xD83D;&#xDE00;"},
        {"unchanged runs are copied", L"ab<cd", L"ab&lt;cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vork::encodeCharacterEntities(String(c.input)), String(c.output));
    }
}

TEST(CharacterEntities, Decoding)
{
    const Case cases[] = {
        {"nbsp is a space", L"&nbsp;", L" "},
        {"decimal", L"&#65;", L"A"},
        {"hexadecimal lower-case x", L"&#x41;", L"A"},
        {"upper-case X is copied", L"&#X41;", L"&#X41;"},
        {"unknown name is copied", L"&bogus;x", L"&bogus;x"},
        {"names are case-sensitive", L"&EACUTE;&Eacute;", L"&EACUTE;\u00C9"},
        {"no semicolon copies the rest", L"a&amp b &lt", L"a&amp b &lt"},
        {"empty number is copied", L"&#;&#x;", L"&#;&#x;"},
        {"dollar and apos", L"&dollar;&apos;", L"$'"},
        {"codes beyond U+FFFF are whole characters", L"&#x1F600;&#128512;", L"\U0001F600\U0001F600"},
        {"codes beyond Unicode are copied", L"&#x110000;&#-1;", L"&#x110000;&#-1;"},
        {"surrogate pair joins", L"&#xD83D;&#xDE00;", L"\U0001F600"},
        {"lone surrogate is replaced", L"&#xD83D;x", L"\uFFFDx"},
        {"decoding goes on after the semicolon", L"&lt;&lt;;", L"<<;"},
        {"trailing text after a number is ignored", L"&#65xyz;", L"A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vork::decodeCharacterEntities(String(c.input)), String(c.output));
    }
}

// U+00A0 gets through because it is encoded as a number: written as &nbsp; it would come back as a
// plain space.
TEST(CharacterEntities, DecodingUndoesEncodingForEveryBmpCharacter)
{
    String all;
    // The two loops leave out 0xD800 to 0xDFFF, since a lone surrogate decodes to U+FFFD and could
    // not match. Stopping at 0xFFFD also lets the second loop end where wchar_t has 16 bits; there
    // c <= 0xFFFF would hold for every value.
    for (wchar_t c = 1; c < 0xD800; ++c)
        all.append(1, c);
    for (wchar_t c = 0xE000; c <= 0xFFFD; ++c)
        all.append(1, c);
    // Characters beyond U+FFFF are encoded as two references, which the decoder has to join again.
    all.append(L"\U0001F600\U00010000");
    EXPECT_EQ(vork::decodeCharacterEntities(vork::encodeCharacterEntities(all)), all);
}

} // namespace
