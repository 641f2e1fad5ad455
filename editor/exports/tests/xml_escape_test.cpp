// The XML text rules: markup characters, control characters, the zero byte and Windows-1252 bytes.
#include "editor/exports/xml_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace editor {
namespace {

struct EscapeCase
{
    const char* name;
    std::string text;
    std::string expected;
};

class XmlEscapeTest : public ::testing::TestWithParam<EscapeCase>
{
};

TEST_P(XmlEscapeTest, Text)
{
    EXPECT_EQ(XmlEscape(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, XmlEscapeTest,
    ::testing::Values(EscapeCase { "Plain", "Engine_1", "Engine_1" },
        EscapeCase { "Markup", "a<b&c", "a&lt;b&amp;c" },
        EscapeCase { "Quotes", "\"x\" 'y' >", "&quot;x&quot; &apos;y&apos; &gt;" },
        EscapeCase { "ControlBecomesBlank", "a\tb\nc\x7f", "a b c " },
        EscapeCase { "ZeroByteEndsText", std::string("ab\0cd", 5), "ab" },
        EscapeCase { "Latin1Letter", "\xe4", "&#228;" },
        // Windows-1252, not Latin-1: 0x80 is the euro sign, 0x9F the Y with diaeresis.
        EscapeCase { "EuroSign", "\x80", "&#8364;" },
        EscapeCase { "Quotation", "\x93x\x94", "&#8220;x&#8221;" },
        EscapeCase { "YDiaeresis", "\x9f", "&#376;" },
        EscapeCase { "Empty", "", "" }),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST(XmlEscapeOutput, HoldsAsciiOnly)
{
    std::string every;
    for (int byte = 1; byte < 256; ++byte)
        every += static_cast<char>(byte);
    for (const char c : XmlEscape(every)) {
        const auto value = static_cast<unsigned char>(c);
        EXPECT_TRUE(value >= 0x20 && value < 0x7F) << static_cast<int>(value);
    }
}

} // namespace
} // namespace editor
