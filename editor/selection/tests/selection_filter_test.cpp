// The choosers' order of names and their filter rule.
#include "editor/selection/selection_filter.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

std::vector<std::string> inOrder(const std::vector<std::string>& names)
{
    std::vector<std::string> sorted;
    for (std::size_t index : SortedNameOrder(names))
        sorted.push_back(names[index]);
    return sorted;
}

TEST(SelectionOrder, NamesSortWithoutCaseAndEqualNamesKeepTheirOrder)
{
    EXPECT_EQ(inOrder({ "b", "A", "a" }), (std::vector<std::string> { "A", "a", "b" }));
    EXPECT_EQ(inOrder({ "a", "A", "b" }), (std::vector<std::string> { "a", "A", "b" }));
    EXPECT_EQ(inOrder({ "Node_10", "node_1", "NODE_1_X", "" }),
        (std::vector<std::string> { "", "node_1", "Node_10", "NODE_1_X" }));
    // letters fold to lower case, so "_" (0x5F) comes before them
    EXPECT_LT(CompareNamesNoCase("A_", "Aa"), 0);
    EXPECT_EQ(CompareNamesNoCase("Engine", "ENGINE"), 0);
    // both ends of the letters fold: "Z" sorts after "_" like "z"
    EXPECT_EQ(CompareNamesNoCase("Zone", "zONE"), 0);
    EXPECT_GT(CompareNamesNoCase("Z", "_"), 0);
    EXPECT_LT(CompareNamesNoCase("@", "a"), 0);
    EXPECT_TRUE(SortedNameOrder({}).empty());
}

TEST(SelectionFilter, PassesByTheBeginningOfTheChosenColumn)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> texts;
        int column;
        std::string value;
        bool passes;
    };
    const Case cases[] = {
        { "same case prefix", { "ab" }, 0, "ab", true },
        { "other case prefix", { "ABC" }, 0, "ab", true },
        { "last letter folds", { "ZONE" }, 0, "zo", true },
        { "inside the text", { "Xab" }, 0, "ab", false },
        { "value longer than text", { "a" }, 0, "ab", false },
        { "empty value", { "anything" }, 0, "", true },
        { "second column", { "Motor", "0x1F0" }, 1, "0x1f", true },
        { "second column misses", { "Motor", "0x2F0" }, 1, "0x1", false },
        { "column past the texts", { "Motor" }, 1, "", false },
        { "no column", { "Motor" }, -1, "", false },
        { "bytes past ASCII compare exactly", { "\xc3\xa4x" }, 0, "\xc3\xa4", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PassesSelectFilter(c.texts, c.column, c.value), c.passes);
    }
}

} // namespace
} // namespace editor
