// The tree control in a real window: its column titles and the grid's columns that follow them.
#include "mfc/tree_ctrl.h"

#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>
#include <vector>

namespace {

class TreeFrame : public testing::Test
{
protected:
    TreeFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(40, 40), wxSize(360, 220));
        tree = new editor::CTreeCtrl(frame, 1148);
        tree->SetSize(frame->GetClientSize());
        frame->Show();
    }
    ~TreeFrame() override { frame->Destroy(); }
    wxFrame* frame;
    editor::CTreeCtrl* tree;
};

// A position or a size given on creation is taken alone or together.
TEST(TreeCtrlPlacement, APositionOrASizeGivenOnCreationIsTaken)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "trees", wxPoint(40, 40), wxSize(400, 300));
    auto* placed = new editor::CTreeCtrl(frame, 1150, wxPoint(5, 7));
    auto* sized = new editor::CTreeCtrl(frame, 1151, wxDefaultPosition, wxSize(100, 80));
    auto* both = new editor::CTreeCtrl(frame, 1152, wxPoint(150, 20), wxSize(120, 90));
    EXPECT_EQ(placed->GetPosition(), wxPoint(5, 7));
    EXPECT_EQ(sized->GetSize(), wxSize(100, 80));
    EXPECT_EQ(both->GetPosition(), wxPoint(150, 20));
    EXPECT_EQ(both->GetSize(), wxSize(120, 90));
    EXPECT_EQ(placed->GetId(), 1150);
    frame->Destroy();
}

// Growing and shrinking the titles: the grid has one column per title, the columns kept keep their
// widths, and the items stay on their rows.
TEST_F(TreeFrame, TheGridHasAColumnPerTitleAndKeptColumnsKeepTheirWidths)
{
    editor::HTREEITEM first = tree->InsertItem("First");
    editor::HTREEITEM second = tree->InsertItem("Second");
    tree->SetColumnTitles({ "Tree", "Value" });
    tree->SetColumnWidth(0, 120);
    tree->SetColumnWidth(1, 70);
    const struct
    {
        const char* name;
        std::vector<std::string> titles;
        std::vector<int> keptWidths;
    } steps[] = {
        { "two more", { "Tree", "Value", "Unit", "Note" }, { 120, 70 } },
        { "one fewer", { "Tree", "Value", "Unit" }, { 120, 70 } },
        { "the tree's own only", { "Tree" }, { 120 } },
        { "one more", { "Tree", "Min" }, { 120 } },
        { "three more", { "Tree", "Min", "Max", "Step", "Unit" }, { 120 } },
        { "the same again", { "Name", "Min", "Max", "Step", "Unit" }, { 120 } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const std::vector<int> widthsBefore = [&] {
            std::vector<int> w;
            for (int c = 0; c < tree->GetColumnCount(); ++c)
                w.push_back(tree->GetColumnWidth(c));
            return w;
        }();
        tree->SetColumnTitles(step.titles);
        const int n = static_cast<int>(step.titles.size());
        EXPECT_EQ(tree->GetColumnCount(), n);
        EXPECT_EQ(tree->columnCount(), n) << "the grid's columns";
        for (int c = 0; c < n; ++c)
            EXPECT_EQ(tree->GetColumnTitle(c), step.titles[static_cast<std::size_t>(c)]) << c;
        for (std::size_t c = 0; c < step.keptWidths.size(); ++c)
            EXPECT_EQ(tree->GetColumnWidth(static_cast<int>(c)), step.keptWidths[c]) << c;
        for (int c = 0; c < std::min<int>(n, static_cast<int>(widthsBefore.size())); ++c)
            EXPECT_EQ(tree->GetColumnWidth(c), widthsBefore[static_cast<std::size_t>(c)]) << c;
        EXPECT_EQ(tree->RowOfItem(first), 0);
        EXPECT_EQ(tree->RowOfItem(second), 1);
        EXPECT_EQ(tree->ItemAtRow(1), second);
    }
}

// Only items with children carry an expander, whatever their depth: a leaf at the top, a leaf
// under a parent and an item whose children were all deleted have none, and toggling a leaf opens
// nothing.
TEST_F(TreeFrame, OnlyItemsWithChildrenCanBeExpanded)
{
    editor::HTREEITEM parent = tree->InsertItem("Parent");
    editor::HTREEITEM inner = tree->InsertItem("Inner", -1, -1, parent);
    editor::HTREEITEM innerLeaf = tree->InsertItem("Inner leaf", -1, -1, inner);
    editor::HTREEITEM sibling = tree->InsertItem("Sibling leaf", -1, -1, parent);
    editor::HTREEITEM top = tree->InsertItem("Top leaf");
    editor::HTREEITEM emptied = tree->InsertItem("Emptied");
    tree->DeleteItem(tree->InsertItem("Gone", -1, -1, emptied));
    tree->Expand(parent, true);
    tree->Expand(inner, true);
    const struct
    {
        const char* name;
        editor::HTREEITEM item;
        int row;
        bool children;
    } cases[] = {
        { "parent at the top", parent, 0, true },
        { "parent inside", inner, 1, true },
        { "leaf two levels down", innerLeaf, 2, false },
        { "leaf under the parent", sibling, 3, false },
        { "leaf at the top", top, 4, false },
        { "item whose children were deleted", emptied, 5, false },
    };
    ASSERT_EQ(tree->rowCount(), 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(tree->RowOfItem(c.item), c.row);
        EXPECT_EQ(tree->ItemHasChildren(c.item), c.children);
        EXPECT_EQ(tree->model()->hasChildren(tree->index(c.row, 0)), c.children) << "the expander";
        if (c.children)
            continue;
        tree->toggle(tree->index(c.row, 0));
        EXPECT_FALSE(tree->isExpanded(tree->index(c.row, 0)));
        EXPECT_EQ(tree->rowCount(), 6);
        EXPECT_EQ(tree->RowOfItem(c.item), c.row);
    }
    // the parents still fold away their rows
    tree->toggle(tree->index(0, 0));
    EXPECT_EQ(tree->rowCount(), 3);
    EXPECT_EQ(tree->ItemAtRow(1), top);
}

} // namespace

namespace {

// Presses right of the tree go to cellMouse, which may keep them from the tree; presses on the
// tree's own column never do.
TEST_F(TreeFrame, PressesRightOfTheTreeGoToTheCellHandler)
{
    editor::HTREEITEM first = tree->InsertItem("First");
    editor::HTREEITEM second = tree->InsertItem("Second");
    tree->SetColumnTitles({ "Tree", "Value", "Unit" });
    std::vector<std::pair<editor::HTREEITEM, int>> cells;
    std::vector<editor::HTREEITEM> rows;
    tree->cellMouse = [&](editor::HTREEITEM item, int column, const wxMouseEvent*) {
        cells.emplace_back(item, column);
        return true;
    };
    tree->rowPressed = [&](editor::HTREEITEM item) { rows.push_back(item); };
    ASSERT_TRUE(tree->SelectItem(first));
    for (int column : { 1, 2 }) {
        SCOPED_TRACE(column);
        cells.clear();
        rows.clear();
        vork::gui::wx::GridCellEvent press;
        press.row = 1;
        press.column = column;
        tree->onCellMouseDown(press);
        EXPECT_EQ(cells, (std::vector<std::pair<editor::HTREEITEM, int>> { { second, column } }));
        EXPECT_EQ(rows, std::vector<editor::HTREEITEM> { second });
        EXPECT_EQ(tree->GetSelectedItem(), first) << "the handler took the press";
    }
    cells.clear();
    vork::gui::wx::GridCellEvent press;
    press.row = 1;
    press.column = 0;
    tree->onCellMouseDown(press);
    EXPECT_TRUE(cells.empty());
}

} // namespace
