// Help documents: the merge rules, line breaks and nested text, translation, the error texts and the
// registry's lookups.
#include "vork/gui/help.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vork::String;
using vork::gui::wx::HelpEntry;
using vork::gui::wx::HelpRegistry;
using vork::gui::wx::loadHelp;

void load(HelpRegistry& registry, const std::string& text)
{
    loadHelp(registry, text.data(), text.data() + text.size());
}

std::string messageOf(HelpRegistry& registry, const std::string& text)
{
    try {
        load(registry, text);
    } catch (const vork::Exception& e) {
        return e.what();
    }
    return "no exception";
}

// Uppercases every text while it lives.
class ShoutingTranslator
{
public:
    ShoutingTranslator()
    {
        vork::setTranslationHook([](const String& text) { return String(text.Upper()); });
    }
    ~ShoutingTranslator() { vork::setTranslationHook({}); }
};

const std::string base = R"(<?xml version="1.0"?>
<resources>
  <item id="save">
    <title>Save</title>
    <tip>Save the file</tip>
    <status>Saves<br/>the file</status>
    <help>Writes <b>everything</b>.</help>
    <context>42</context>
  </item>
</resources>)";

TEST(Help, ItemFieldsAndLineBreaks)
{
    HelpRegistry registry;
    load(registry, base);
    HelpEntry& e = registry.get("save");
    EXPECT_EQ(e.id, "save");
    EXPECT_EQ(e.title, String("Save"));
    EXPECT_EQ(e.tip, String("Save the file"));
    EXPECT_EQ(e.status, String("Saves\nthe file"));
    EXPECT_EQ(e.help, String("<help>Writes&nbsp;<b>everything</b>.</help>"));
    EXPECT_EQ(e.context, 42);
}

TEST(Help, NestedElementsGiveTheirText)
{
    HelpRegistry registry;
    load(registry, R"(<resources><item id="a"><tip>one <b>two <i>three</i><br/></b>four</tip>
                      <unknown>x</unknown></item></resources>)");
    EXPECT_EQ(registry.get("a").tip, String("one two three\nfour"));
    EXPECT_TRUE(registry.get("a").title.empty());
    EXPECT_EQ(registry.get("a").context, -1);
}

TEST(Help, MergeRules)
{
    struct Case
    {
        const char* name;
        std::string overlay;
        String title, tip, status;
        int context;
    };
    const Case cases[] = {
        { "only a tip changes the tip", R"(<item id="save"><tip>Store</tip></item>)", "Save", "Store",
            "Saves\nthe file", 42 },
        { "empty texts keep the old ones", R"(<item id="save"><title></title><tip/></item>)", "Save",
            "Save the file", "Saves\nthe file", 42 },
        { "context 0 replaces", R"(<item id="save"><context>0</context></item>)", "Save", "Save the file",
            "Saves\nthe file", 0 },
        { "no context keeps the old one", R"(<item id="save"><status>Now</status></item>)", "Save",
            "Save the file", "Now", 42 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpRegistry registry;
        load(registry, base);
        load(registry, "<resources>" + c.overlay + "</resources>");
        const HelpEntry& e = registry.get("save");
        EXPECT_EQ(e.title, c.title);
        EXPECT_EQ(e.tip, c.tip);
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.context, c.context);
        EXPECT_EQ(e.help, String("<help>Writes&nbsp;<b>everything</b>.</help>"));
    }
}

TEST(Help, UnknownIdsWhileRejected)
{
    HelpRegistry registry;
    load(registry, base);
    registry.rejectUnknownIds = true;
    EXPECT_EQ(messageOf(registry, R"(<resources><item id="save"><tip>ok</tip></item>
                                    <item id="sav&#233;"><tip>new</tip></item></resources>)"),
        std::string("Help ID 'sav\xE9' is invalid")); // what() is in the ANSI code page
    EXPECT_EQ(registry.get("save").tip, String("ok")); // the item before it was merged
    EXPECT_EQ(registry.find("sav\xC3\xA9"), nullptr);
    registry.rejectUnknownIds = false;
    load(registry, R"(<resources><item id="new"><tip>new</tip></item></resources>)");
    EXPECT_EQ(registry.get("new").tip, String("new"));
}

TEST(Help, ErrorTexts)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        { "no resources section", "<help><item id=\"a\"/></help>",
            "Failed to parse help xml: resources section not found" },
        { "item without id", R"(<resources><item id="a"><tip>A</tip></item><item><tip>B</tip></item>
                                <item id="c"><tip>C</tip></item></resources>)",
            "Help system parse error: <item> is missing id attibute" },
        { "translate that does not read", R"(<resources translate="perhaps"/>)",
            "Converting: \"perhaps\" to type: bool" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpRegistry registry;
        EXPECT_EQ(messageOf(registry, c.text), c.message);
    }
    HelpRegistry registry;
    messageOf(registry, cases[1].text);
    EXPECT_NE(registry.find("a"), nullptr); // merged before the faulty item
    EXPECT_EQ(registry.find("c"), nullptr); // never read
}

TEST(Help, ParseErrorsCarryLineAndColumn)
{
    HelpRegistry registry;
    // lines and columns count from 0: on line 2 the space at column 5 cannot start a tag name
    const std::string text = "<resources>\n  <item id=\"a\">\n    < tip/>\n  </item>\n</resources>";
    const std::string message = messageOf(registry, text);
    EXPECT_EQ(message.rfind("Failed to parse help xml line ", 0), 0u) << message;
    EXPECT_EQ(message, "Failed to parse help xml line 2 col 5");
    EXPECT_TRUE(registry.entries().empty());
    EXPECT_EQ(messageOf(registry, ""), "Failed to parse help xml line 0 col 0");
}

TEST(Help, TranslationFollowsTheDocumentsFlag)
{
    ShoutingTranslator shout;
    const std::string item = R"(<item id="a"><tip>Open <b>file</b></tip><status>x<br/>y</status></item>)";
    struct Case
    {
        const char* name;
        std::string open;
        String tip, status;
    };
    const Case cases[] = {
        { "default: translated", "<resources>", "OPEN file", "X\nY" },
        { "true", "<resources translate=\"true\">", "OPEN file", "X\nY" },
        { "false", "<resources translate=\"false\">", "Open file", "x\ny" },
        { "no", "<resources translate=\"No\">", "Open file", "x\ny" },
        { "0", "<resources translate=\"0\">", "Open file", "x\ny" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpRegistry registry;
        load(registry, c.open + item + "</resources>");
        EXPECT_EQ(registry.get("a").tip, c.tip); // only text directly inside the field is translated
        EXPECT_EQ(registry.get("a").status, c.status);
    }
}

TEST(Help, LookupsAndTheProcessRegistry)
{
    HelpRegistry registry;
    try {
        registry.get("missing");
        FAIL() << "no exception";
    } catch (const vork::HelpIdNotFoundException& e) {
        EXPECT_EQ(std::string(e.what()), "Help ID not found: missing");
    }
    EXPECT_EQ(registry.find("missing"), nullptr);

    HelpEntry& declared = vork::gui::wx::helpEntryFor("tool.zoom");
    EXPECT_EQ(declared.id, "tool.zoom");
    declared.tip = "Zoom";
    EXPECT_EQ(&vork::gui::wx::getHelp("tool.zoom"), &declared);
    EXPECT_EQ(&vork::gui::wx::helpRegistry(), &vork::gui::wx::helpRegistry());
    EXPECT_THROW(vork::gui::wx::getHelp("tool.none"), vork::HelpIdNotFoundException);
}

} // namespace
