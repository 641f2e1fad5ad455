#include "editor/strings/res_string.h"

#include "editor/shell/assertion.h"
#include "editor/strings/placeholder_text.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace editor {
namespace {

TEST(VResString, LoadsAndFillsPlaceholders)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        { "int", VResString(33177).ArgInt(3).str(), "New_Network_3" },
        { "convenience constructor", VResString(33177, 3).str(), "New_Network_3" },
        { "negative int", VResString(33177).ArgInt(-5).str(), "New_Network_-5" },
        { "largest unsigned", VResString(33177).ArgUInt(UINT_MAX).str(), "New_Network_4294967295" },
        { "double", VResString(33177).ArgDouble(0.5).str(), "New_Network_0.500000" },
        { "double with six decimals", VResString(33177, -1234.5678901).str(), "New_Network_-1234.567890" },
        { "text", VResString(33177, "CAN").str(), "New_Network_CAN" },
        { "empty text closes the gap", VResString(33177).Arg("").str(), "New_Network_" },
        { "chained", VResString(33365).Arg("Engine").ArgInt(2).str(),
            "The ECU 'Engine' is being used in 2 vehicle(s).\r\nShould the ECU be deleted anyway?" },
        { "argument holding the next placeholder stays as it is",
            VResString(33345).Arg("<VarArg2>").Arg("x.dbc").str(),
            "Database '<VarArg2>'\n     File:   x.dbc\n" },
        { "printf format left to the caller", VResString(33152).str(),
            "ERROR: Error detected in file '%s', line %d, function returns %i!\n" },
        { "unknown id gives the empty text", VResString(1).str(), "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(VResString, GrowsForLongArguments)
{
    const std::string longName(300, 'n');
    VResString text(33345);
    text.Arg(longName);
    EXPECT_EQ(text.str(), "Database '" + longName + "'\n     File:   <VarArg2>\n");
    const std::string longer(1000, 'f');
    text.Arg(longer);
    EXPECT_EQ(text.str(), "Database '" + longName + "'\n     File:   " + longer + "\n");
    EXPECT_EQ(std::string(static_cast<const char*>(text)), text.str());
}

TEST(VResString, WritesToStreams)
{
    std::ostringstream stream;
    stream << VResString(33177, 7) << '!';
    EXPECT_EQ(stream.str(), "New_Network_7!");
}

TEST(VResString, MissingPlaceholderRaisesTheAssertion)
{
    platform::ui::ScriptedUi ui;
    VResString text(33177);
    text.ArgInt(1);
    try {
        text.ArgInt(2);
        FAIL() << "no assertion";
    } catch (const VSgbAssertException& e) {
        EXPECT_FALSE(e.quit);
    }
    EXPECT_EQ(text.str(), "New_Network_1");
    EXPECT_EQ(text.ArgCount(), 2u);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(
        ui.boxes()[0].text.find("\nFile: utilities\\SgbStringUtil\nLine: 247\n\nExpression: patternPos"),
        std::string::npos);

    // Cancel asks to end the program.
    ui.answer(platform::ui::IDCANCEL);
    try {
        VResString(1).ArgInt(1);
        FAIL() << "no assertion";
    } catch (const VSgbAssertException& e) {
        EXPECT_TRUE(e.quit);
    }
}

TEST(VResString, LoadStartsCountingAgain)
{
    VResString text(33177, 1);
    text.Load(33177);
    text.ArgInt(9);
    EXPECT_EQ(text.str(), "New_Network_9");
}

TEST(PlaceholderText, FillsInOnePassOverTheTemplate)
{
    struct Case
    {
        const char* name;
        const char* templateText;
        std::vector<std::string> values; ///< for <VarArg1>, <VarArg2> ...
        const char* expected;
        std::vector<bool> found;
    };
    const Case cases[] = {
        { "twice the same placeholder: first only, the second call looks for <VarArg2>",
            "a<VarArg1>b<VarArg1>c", { "X", "Y" }, "aXb<VarArg1>c", { true, false } },
        { "number, not position, decides", "<VarArg2>-<VarArg1>", { "one", "two" }, "two-one",
            { true, true } },
        { "value holding the next placeholder is not searched", "<VarArg1> and <VarArg2>",
            { "<VarArg2>", "B" }, "<VarArg2> and B", { true, true } },
        { "value holding the next placeholder when the template has none", "<VarArg1>", { "<VarArg2>", "B" },
            "<VarArg2>", { true, false } },
        { "placeholder made by joining template around a value", "<VarArg<VarArg1>2>", { "", "Z" },
            "<VarArg2>", { true, false } },
        { "tenth placeholder", "<VarArg1><VarArg10>", { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" },
            "aj", { true, false, false, false, false, false, false, false, false, true } },
        { "empty value", "x<VarArg1>y", { "" }, "xy", { true } },
        { "placeholders without value stay", "<VarArg1><VarArg2>", { "a" }, "a<VarArg2>", { true } },
        { "placeholder just before a value filled earlier", "<VarArg2><VarArg1>", { "X", "Y" }, "YX",
            { true, true } },
        { "placeholder just after a value filled earlier", "<VarArg1><VarArg2>", { "X", "Y" }, "XY",
            { true, true } },
        { "placeholder just before an empty value filled earlier", "<VarArg2><VarArg1>", { "", "Y" }, "Y",
            { true, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceholderText text(c.templateText);
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(text.Fill(static_cast<unsigned>(i + 1), c.values[i]), c.found[i]) << i + 1;
        EXPECT_EQ(text.Text(), c.expected);
    }
}

TEST(PlaceholderText, FilledPartsAreNeverSearched)
{
    PlaceholderText text;
    text.AppendFilled("<VarArg1>");
    text.AppendTemplate(" <VarArg1>");
    EXPECT_TRUE(text.Fill(1, "v"));
    EXPECT_EQ(text.Text(), "<VarArg1> v");
    EXPECT_FALSE(text.Fill(1, "w"));

    PlaceholderText whole("<VarArg2>|");
    whole.Append(text);
    whole.AppendTemplate("|<VarArg1>");
    EXPECT_TRUE(whole.Fill(1, "A"));
    EXPECT_TRUE(whole.Fill(2, "B"));
    EXPECT_EQ(whole.Text(), "B|<VarArg1> v|A");

    // A filled value behind a fill of another length moves with its text.
    PlaceholderText moved("<VarArg2>|<VarArg1>");
    EXPECT_TRUE(moved.Fill(1, "<VarArg2>"));
    EXPECT_TRUE(moved.Fill(2, "B"));
    moved.AppendTemplate("<VarArg2>");
    EXPECT_TRUE(moved.Fill(2, "C"));
    EXPECT_EQ(moved.Text(), "B|<VarArg2>C");
}

} // namespace
} // namespace editor
