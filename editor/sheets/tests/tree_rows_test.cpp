// The tree grid's rows, the three-state check boxes, row reordering and the customize-columns order.
#include "editor/sheets/tree_rows.h"

#include "editor/shell/assertion.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

std::vector<std::string> shownTexts(const VSgbTreeRows& rows)
{
    std::vector<std::string> texts;
    for (const VSgbTreeRows::Node* node : rows.Rows()) {
        texts.push_back(node->text);
        EXPECT_EQ(rows.FindRow(*node), node->row) << node->text;
    }
    return texts;
}

using Texts = std::vector<std::string>;

// Two roots of two children each; the first child of R1 has a child of its own.
class TreeRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        r1 = &rows.InsertRoot("R1");
        a = &rows.Insert(*r1, "A", true);
        rows.Insert(*a, "A1", false);
        rows.Insert(*r1, "B", true);
        r2 = &rows.InsertRoot("R2");
        rows.Insert(*r2, "C", false);
        rows.Insert(*r2, "D", false);
    }
    VSgbTreeRows rows;
    VSgbTreeRows::Node* r1 = nullptr;
    VSgbTreeRows::Node* r2 = nullptr;
    VSgbTreeRows::Node* a = nullptr;
};

TEST_F(TreeRowsTest, CountsEveryNodeShownOrNotAndShowsOnlyExpandedChildren)
{
    EXPECT_EQ(rows.GetCount(), 7u);
    EXPECT_EQ(shownTexts(rows), (Texts { "R1", "A", "B", "R2" }));
    EXPECT_TRUE(r2->collapsed); // children inserted without showing
    EXPECT_EQ(rows.Expand(*r2), 5);
    EXPECT_EQ(shownTexts(rows), (Texts { "R1", "A", "B", "R2", "C", "D" }));
    EXPECT_EQ(rows.FindRow(*a->children.front()), -1); // inside a collapsed node
    // A root is at level 1, each child one below its parent.
    rows.Expand(*a);
    std::vector<int> levels;
    for (const VSgbTreeRows::Node* node : rows.Rows())
        levels.push_back(node->level);
    EXPECT_EQ(shownTexts(rows), (Texts { "R1", "A", "A1", "B", "R2", "C", "D" }));
    EXPECT_EQ(levels, (std::vector<int> { 1, 2, 3, 2, 1, 2, 2 }));

    VSgbTreeRows plain;
    for (const char* root : { "X", "Y" }) {
        VSgbTreeRows::Node& node = plain.InsertRoot(root);
        plain.Insert(node, "1", false);
        plain.Insert(node, "2", false);
    }
    EXPECT_EQ(plain.GetCount(), 6u);
}

TEST_F(TreeRowsTest, CollapsingCollapsesExpandedChildrenAndExpandingShowsOnlyDirectOnes)
{
    rows.Expand(*a);
    EXPECT_EQ(shownTexts(rows), (Texts { "R1", "A", "A1", "B", "R2" }));
    rows.Collapse(*r1);
    EXPECT_TRUE(a->collapsed);
    EXPECT_FALSE(r1->children[1]->collapsed); // a leaf has nothing to collapse
    EXPECT_FALSE(a->children.front()->collapsed);
    EXPECT_EQ(shownTexts(rows), (Texts { "R1", "R2" }));
    rows.Expand(*r1);
    EXPECT_EQ(shownTexts(rows), (Texts { "R1", "A", "B", "R2" }));
    // Expanding an open node, or one inside a closed node, changes nothing.
    EXPECT_EQ(rows.Expand(*r1), 0);
    EXPECT_EQ(shownTexts(rows), (Texts { "R1", "A", "B", "R2" }));
    rows.Collapse(*r1);
    rows.Expand(*a);
    EXPECT_EQ(shownTexts(rows), (Texts { "R1", "R2" }));
}

TEST_F(TreeRowsTest, DropsThatWouldBreakTheTreeDoNothing)
{
    rows.Expand(*a);
    rows.Expand(*r2); // R1 A A1 B R2 C D
    const struct
    {
        const char* name;
        int drag;
        int drop;
    } refused[] = {
        { "a root", 0, 4 },
        { "onto itself", 1, 1 },
        { "onto its parent", 1, 0 },
        { "into its own subtree", 1, 2 },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(rows.Drop(c.drag, c.drop));
        EXPECT_EQ(shownTexts(rows), (Texts { "R1", "A", "A1", "B", "R2", "C", "D" }));
    }
    EXPECT_TRUE(rows.Drop(1, 4)); // A (with A1) under R2, collapsed
    EXPECT_EQ(shownTexts(rows), (Texts { "R1", "B", "R2", "C", "D", "A" }));
    EXPECT_EQ(rows.NodeAt(5)->level, 2);
    EXPECT_EQ(a->children.front()->level, 3) << "the moved row's children follow it";
    EXPECT_EQ(rows.GetCount(), 7u);
}

TEST_F(TreeRowsTest, ADropOntoAnOpenRowShowsTheRowAndOntoAClosedOneHidesIt)
{
    // R1 A B R2, R2 closed: B goes under R2 and out of sight.
    EXPECT_TRUE(rows.Drop(2, 3));
    EXPECT_EQ(shownTexts(rows), (Texts { "R1", "A", "R2" }));
    EXPECT_TRUE(r2->collapsed);
    rows.Expand(*r2);
    EXPECT_EQ(shownTexts(rows), (Texts { "R1", "A", "R2", "C", "D", "B" }));
    // D onto the first row, which is open: shown as R1's last child.
    EXPECT_TRUE(rows.Drop(4, 0));
    EXPECT_EQ(shownTexts(rows), (Texts { "R1", "A", "D", "R2", "C", "B" }));
    EXPECT_FALSE(r1->collapsed);
    EXPECT_EQ(rows.GetCount(), 7u);
}

TEST(CheckStates, GreyRowsCycleThroughThreeStatesOthersToggle)
{
    const struct
    {
        const char* name;
        int initial;
        std::vector<int> afterClicks;
    } cases[] = {
        { "added grey", 2, { 1, 2, 0 } }, // from 0: checked, grey, unchecked
        { "added unchecked", 0, { 1, 0, 1 } },
        { "no check box", -1, { -1, -1, -1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int state = c.initial == -1 ? -1 : 0;
        for (int expected : c.afterClicks) {
            state = NextCheckState(c.initial, state);
            EXPECT_EQ(state, expected);
        }
    }
    EXPECT_EQ(NextCheckStateFixedGrey(2), 2);
    EXPECT_EQ(NextCheckStateFixedGrey(1), 0);
    EXPECT_EQ(NextCheckStateFixedGrey(0), 1);
    EXPECT_EQ(NextCheckStateFixedGrey(-1), -1);
    platform::ui::ScriptedUi ui;
    EXPECT_THROW(NextCheckState(0, 7), VSgbAssertException);
}

TEST(MoveRow, ADroppedRowTakesThePlaceOfTheRowItIsDroppedOn)
{
    const struct
    {
        const char* name;
        int from;
        int to;
        std::string result;
        bool moved;
    } cases[] = {
        { "0 onto 2", 0, 2, "BACD", true },
        { "D onto B", 3, 1, "ADBC", true },
        { "A below the last row", 0, 4, "BCDA", true },
        { "onto itself", 2, 2, "ABCD", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> rows = { 'A', 'B', 'C', 'D' };
        EXPECT_EQ(MoveRow(rows, c.from, c.to), c.moved);
        EXPECT_EQ(std::string(rows.begin(), rows.end()), c.result);
    }
}

TEST(ColumnOrder, HiddenColumnsAreLeftOutOfThePositions)
{
    std::vector<int> hidden;
    // columns 0..5: 1, 3 and 4 unchecked, the others shown in the order 0, 2, 5
    const std::vector<int> order = ColumnOrderFromRows({ { 0, 2 }, { 2, 1 }, { 5, 1 }, { 1, 0 }, { 3, 0 }, { 4, 0 } }, {}, hidden);
    EXPECT_EQ(order, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(hidden, (std::vector<int> { 1, 3, 4 }));

    // column 0 stays in the order wherever it was dragged; a column hidden for good counts as hidden
    const std::vector<int> dragged = ColumnOrderFromRows({ { 2, 1 }, { 0, 0 }, { 3, 1 } }, { 1 }, hidden);
    EXPECT_EQ(dragged, (std::vector<int> { 1, 0, 2 }));
    EXPECT_TRUE(hidden.empty());
}

} // namespace
} // namespace editor
