// Message names from patterns, worked out by hand from the piece rules.
#include "editor/sigmap/message_name.h"

#include "editor/shell/assertion.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// Checks FormatMappedMessageName against a table of patterns, a bound on huge widths and the
// inputs that end in an assertion. A call passes the pattern, the counter, the sender's name and a
// pointer to the receiver's name, which may be null as long as the pattern has no r field.
TEST(FormatMappedMessageName, Patterns)
{
    const std::string receiver = "Brake";
    struct Case
    {
        const char* name;
        const char* pattern;
        std::uint16_t counter;
        const char* expected;
    };
    // In the default pattern #s gives Engine, the 2 is plain text, #4r cuts Brake to Brak and #d
    // gives the counter, so 3 makes sgmEngine2Brak_3.
    const Case cases[] = {
        { "default pattern", "sgm#s2#4r_#d", 3, "sgmEngine2Brak_3" },
        { "zero padded", "Msg#3d", 3, "Msg003" },
        { "double hash copies the next piece", "A##s", 3, "As" },
        { "width cuts a longer counter", "M#2d", 123, "M12" },
        { "no width", "#d", 65535, "65535" },
        { "width cuts the sender", "#3s_x", 1, "Eng_x" },
        { "unknown letter is kept", "a#3q", 1, "aq" },
        { "width alone selects nothing", "a#3", 1, "a" },
        { "empty last piece", "a#", 1, "a" },
        { "trailing double hash", "a##", 1, "a" },
        { "hex width", "#0x3d", 7, "" }, // strtoul takes the d as a hex digit: width 0x3d, nothing selected
        { "octal width", "#010d", 7, "00000007" },
        { "wide field grows the string", "#40d", 5, "0000000000000000000000000000000000000005" },
        { "plain text", "Message", 1, "Message" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatMappedMessageName(c.pattern, c.counter, "Engine", &receiver), c.expected);
    }
}

TEST(FormatMappedMessageName, HugeWidthIsBounded)
{
    EXPECT_EQ(FormatMappedMessageName("#99999999d", 1, "S", nullptr).size(), 4096u);
}

TEST(FormatMappedMessageName, Assertions)
{
    // Collects the boxes of the failed assertions. The two throwing calls leave one each, and the
    // #s call between them and the count adds none.
    platform::ui::ScriptedUi ui;
    EXPECT_THROW(FormatMappedMessageName("", 1, "S", nullptr), VSgbAssertException);
    EXPECT_THROW(FormatMappedMessageName("#r", 1, "S", nullptr), VSgbAssertException);
    EXPECT_EQ(FormatMappedMessageName("#s", 1, "S", nullptr), "S") << "no receiver needed without an r field";
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_NE(ui.boxes()[0].text.find("!format.empty()"), std::string::npos);
    EXPECT_NE(ui.boxes()[1].text.find("node"), std::string::npos);
}

} // namespace
} // namespace editor
