// Menu and accelerator resources: the text form, its errors and the compiled-in tables.
#include "mfc/menu_resource.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

TEST(MenuResource, ParsesPopupsItemsSeparatorsAndEscapes)
{
    const CMenuTemplate menu = ParseMenuTemplate("POPUP \"&File\"\n"
                                                 "  MENUITEM 57600 \"Create\\tCtrl+N\"\n"
                                                 "  ; a comment\n"
                                                 "\n"
                                                 "  SEPARATOR\n"
                                                 "  POPUP \"&Export\"\n"
                                                 "    MENUITEM 33447 \"Say \\\"hi\\\" \\\\\"\n"
                                                 "  END\n"
                                                 "END\n"
                                                 "POPUP \"&Help\"\nEND");
    ASSERT_EQ(menu.items.size(), 2u);
    const CMenuItem& file = menu.items[0];
    EXPECT_TRUE(file.popup);
    EXPECT_EQ(file.text, "&File");
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].id, 57600u);
    EXPECT_EQ(file.items[0].text, "Create\tCtrl+N");
    EXPECT_TRUE(file.items[1].separator);
    ASSERT_TRUE(file.items[2].popup);
    ASSERT_EQ(file.items[2].items.size(), 1u);
    EXPECT_EQ(file.items[2].items[0].text, "Say \"hi\" \\");
    EXPECT_TRUE(menu.items[1].popup);
    EXPECT_TRUE(menu.items[1].items.empty());
    EXPECT_EQ(FindMenuItemById(file.items, 57600), 0);
    EXPECT_EQ(FindMenuItemById(file.items, 33447), -1); // only the popup's own items
}

TEST(MenuResource, CheckedItemsAreCheckItems)
{
    struct Case
    {
        const char* line;
        const char* text;
        bool checkable;
    };
    const Case cases[] = {
        { "MENUITEM 1 \"&Toolbar\" CHECKED", "&Toolbar", true },
        { "MENUITEM 1 \"&Toolbar\"", "&Toolbar", false },
        { "MENUITEM 1 \"CHECKED\"", "CHECKED", false },
        { "MENUITEM 1 \"a CHECKED\"", "a CHECKED", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CMenuTemplate menu = ParseMenuTemplate(std::string("POPUP \"&View\"\n") + c.line + "\nEND\n");
        ASSERT_EQ(menu.items.size(), 1u);
        ASSERT_EQ(menu.items[0].items.size(), 1u);
        EXPECT_EQ(menu.items[0].items[0].text, c.text);
        EXPECT_EQ(menu.items[0].items[0].checkable, c.checkable);
    }
}

TEST(MenuResource, MalformedMenusNameTheirLine)
{
    struct Case
    {
        const char* name;
        const char* text;
        int line;
    };
    const Case cases[] = {
        { "unclosed popup", "POPUP \"&File\"\n MENUITEM 1 \"a\"\n", 2 },
        { "stray end", "MENUITEM 1 \"a\"\nEND\n", 2 },
        { "unknown statement", "POPUP \"a\"\nITEM 1 \"b\"\nEND\n", 2 },
        { "id not a number", "MENUITEM x1 \"a\"\n", 1 },
        { "id out of range", "MENUITEM 70000 \"a\"\n", 1 },
        { "text not quoted", "MENUITEM 1 a\n", 1 },
        { "bad escape", "MENUITEM 1 \"a\\q\"\n", 1 },
        { "inner quote", "MENUITEM 1 \"a\"b\"\n", 1 },
        { "text after separator", "\n\nSEPARATOR x\n", 3 },
        { "checked without text", "MENUITEM 1 CHECKED\n", 1 },
        { "unknown word after the text", "MENUITEM 1 \"a\" GRAYED\n", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseMenuTemplate(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const ResourceSyntaxError& error) {
            EXPECT_EQ(error.line(), c.line) << error.what();
        }
    }
}

TEST(MenuResource, CommandIdsRunFromZeroToFFFF)
{
    const struct
    {
        const char* id;
        bool valid;
        unsigned value;
    } cases[] = {
        { "0", true, 0 },
        { "1", true, 1 },
        { "65534", true, 65534 },
        { "65535", true, 65535 },
        { "065535", true, 65535 },
        { "65536", false, 0 },
        { "65540", false, 0 },
        { "99999999999", false, 0 },
        { "-1", false, 0 },
        { "+1", false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string item = std::string("POPUP \"a\"\nMENUITEM ") + c.id + " \"b\"\nEND\n";
        const std::string key = std::string("KEY F2 ") + c.id + "\n";
        if (c.valid) {
            const CMenuTemplate menu = ParseMenuTemplate(item);
            ASSERT_EQ(menu.items.size(), 1u);
            ASSERT_EQ(menu.items[0].items.size(), 1u);
            EXPECT_EQ(menu.items[0].items[0].id, c.value);
            const auto table = ParseAcceleratorTable(key);
            ASSERT_EQ(table.size(), 1u);
            EXPECT_EQ(table[0].id, c.value);
        } else {
            EXPECT_THROW(ParseMenuTemplate(item), ResourceSyntaxError);
            EXPECT_THROW(ParseAcceleratorTable(key), ResourceSyntaxError);
        }
    }
}

TEST(MenuResource, AcceleratorKeysAndModifiers)
{
    const auto table = ParseAcceleratorTable("KEY Ctrl+N 57600\nKEY F1 57670\nKEY Ctrl+Alt+Shift+C 32809\n"
                                             "KEY Alt+Back 57643\nKEY F11 34099\n");
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0].modifiers, unsigned(CAccelEntry::Ctrl));
    EXPECT_EQ(table[0].key, "N");
    EXPECT_EQ(table[0].id, 57600u);
    EXPECT_EQ(table[1].modifiers, 0u);
    EXPECT_EQ(table[1].key, "F1");
    EXPECT_EQ(table[2].modifiers, unsigned(CAccelEntry::Ctrl | CAccelEntry::Alt | CAccelEntry::Shift));
    EXPECT_EQ(table[2].key, "C");
    EXPECT_EQ(table[3].key, "Back");
    EXPECT_EQ(table[4].key, "F11");

    const char* bad[] = { "KEY Meta+N 1", "KEY Ctrl+ 1", "KEY F0 1", "KEY F25 1", "KEY n 1", "KEY Ctrl+N", "ACCEL N 1",
        "KEY N 1 2" };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseAcceleratorTable(text), ResourceSyntaxError);
    }
}

TEST(MenuResource, CompiledInTablesLoadByNumber)
{
    const auto menu = LoadMenuTemplate(7);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 2u);
    EXPECT_EQ(menu->items[0].items[3].text, "Sa&ve \"all\"");
    const auto accelerators = LoadAcceleratorTable(7);
    ASSERT_TRUE(accelerators);
    EXPECT_EQ(accelerators->size(), 3u);
    EXPECT_FALSE(LoadMenuTemplate(8));
    EXPECT_FALSE(LoadAcceleratorTable(0));
}

} // namespace
} // namespace editor

namespace editor {
namespace {

TEST(MenuResource, ToolkitIdsStayBelowTheToolkitsLimitAndComeBack)
{
    const unsigned commands[] = { 290, 313, 5999, 32768, 32788, 33579, 34363, 57600, 57664, 57671, 59393 };
    for (unsigned command : commands) {
        SCOPED_TRACE(command);
        const int id = ToToolkitId(command);
        EXPECT_GE(id, 0);
        EXPECT_LT(id, 32767);
        EXPECT_EQ(FromToolkitId(id), command);
    }
    EXPECT_EQ(ToToolkitId(290), 290);
    EXPECT_EQ(ToToolkitId(32768), 6000);
    EXPECT_EQ(FromToolkitId(-5), unsigned(-5));
}

} // namespace
} // namespace editor
