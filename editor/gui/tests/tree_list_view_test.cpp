// The tree with columns in a real window: columns from the delegate, widths that fit their titles,
// clicks right of the tree that leave the selection alone, and check-box cells.
#include "editor/gui/tree_list_view.h"

#include "testing/testsupport.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/settings.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/time.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using editor::HTREEITEM;
using editor::VTreeListView;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using namespace vork::gui::wx::testing;

// Rows of a small transmit and receive matrix: a text and two check boxes per node.
class MatrixDelegate : public VTreeListView::VDelegate
{
public:
    // What FillColumns hands to the view. A test edits this list and calls SyncColumns for the
    // tree to follow it.
    std::vector<VTreeListView::VColumn> columns;
    // The first flag ticks column 1, the second column 2. An item without an entry gets no check
    // boxes, which is the case for the root.
    std::map<HTREEITEM, std::pair<bool, bool>> ticks;
    std::map<HTREEITEM, std::string> comments;
    // Left presses only, as item and column; every forwarded message goes into "messages" as well.
    std::vector<std::pair<HTREEITEM, int>> clicks;

    // Replaces the caller's list only when the number of columns differs. With equal counts just
    // the titles are renewed, so widths set in the meantime survive: {120, 60} set on two columns
    // is still there after the next sync.
    void FillColumns(std::vector<VTreeListView::VColumn>& out) override
    {
        if (out.size() != columns.size()) {
            out = columns;
            return;
        }
        for (std::size_t i = 0; i < columns.size(); ++i)
            out[i].title = columns[i].title;
    }
    // Fills four cells however many columns are set, so the tests with two or seven columns use
    // the same rows. The lookups in "names" and "comments" add an empty text for an item they
    // don't hold, so painting an unknown item doesn't fail.
    void FillRow(HTREEITEM item, std::vector<VTreeListView::VCell>& cells) override
    {
        // The size comes first, because the cells are reached by index below.
        cells.resize(4);
        cells[0].kind = VTreeListView::kText;
        cells[0].text = names[item];
        const auto tick = ticks.find(item);
        // Without an entry, cells 1 and 2 stay as the caller and the resize left them.
        if (tick != ticks.end()) {
            cells[1].kind = VTreeListView::kCheckBox;
            cells[1].ticked = tick->second.first;
            cells[2].kind = VTreeListView::kCheckBox;
            cells[2].ticked = tick->second.second;
        }
        cells[3].kind = VTreeListView::kText;
        cells[3].text = comments[item];
    }
    // Notes each message and reports it as handled, whatever the cell is, so a test can tell from
    // the lists what the view forwarded and in which order.
    bool OnCellMouse(HTREEITEM item, int column, int message) override
    {
        if (message == VTreeListView::kLeftButtonDown)
            clicks.emplace_back(item, column);
        messages.push_back({ item, column, message });
        return true;
    }
    std::map<HTREEITEM, std::string> names;
    struct Message
    {
        HTREEITEM item;
        int column;
        int message;
        // Lets a whole vector of messages be compared with the expected one in a single check.
        bool operator==(const Message& other) const = default;
    };
    std::vector<Message> messages;
};

// Sends the button's click as the toolkit does.
bool clickButtonWindow(wxWindow* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    // The event goes straight to the button's handlers without any mouse input. The result says
    // whether a handler took it, so a button that nobody listens to makes the caller's assertion
    // fail.
    return button->GetEventHandler()->ProcessEvent(click);
}

// Builds a shown frame with the view in it and a root with two children, expanded. Each test gets
// a fresh set, so it may change the delegate, the widths and the selection freely.
class TreeListTest : public testing::Test
{
protected:
    TreeListTest()
    {
        // "Comment" has width 0, so its width is worked out from its title; the other three bring
        // their own.
        delegate.columns = { { "Node", 150, true, 0 }, { "Tx", 50, true, 0 }, { "Rx", 50, true, 0 }, { "Comment", 0, false, 0 } };
        frame = new wxFrame(nullptr, wxID_ANY, "matrix", wxPoint(40, 40), wxSize(420, 220));
        view = new VTreeListView();
        // The delegate is set before the window is created, so it is already there for anything
        // the view asks from then on.
        view->SetDelegate(&delegate);
        // A constructor can't use the ASSERT macros, as they return from the function, so a
        // failure here is recorded and the set-up goes on.
        EXPECT_TRUE(view->Create(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize()));
        // This text is shown for the first root item in place of the delegate's "root";
        // TextsOfTheTreeColumnAndCells relies on the two being different.
        view->SetRootItemText("Matrix");
        editor::CTreeCtrl& tree = view->GetTreeCtrl();
        root = tree.InsertItem("root");
        engine = tree.InsertItem("Engine", -1, -1, root);
        brake = tree.InsertItem("Brake", -1, -1, root);
        // The item handles are the keys of these maps, so they can be filled only after the items
        // have been inserted.
        delegate.names = { { root, "root" }, { engine, "Engine" }, { brake, "Brake" } };
        delegate.ticks = { { engine, { true, false } }, { brake, { false, true } } };
        delegate.comments = { { engine, "front" }, { brake, "rear" } };
        // Expanded, the tree has the rows root, Engine and Brake as 0, 1 and 2. The tests that ask
        // for the row or cell of a child need them visible.
        tree.Expand(root, true);
        frame->Show();
        pumpUntil([this] { return view->IsShownOnScreen(); });
        // Takes the columns over here, so that the tests find them without depending on when the
        // view is painted.
        view->SyncColumns();
    }
    // The frame is a toolkit window, so it goes through Destroy and not delete, and it takes its
    // child, the view, with it.
    ~TreeListTest() override { frame->Destroy(); }

    // The view is given only the address of this object, so changes to its fields need no second
    // SetDelegate.
    MatrixDelegate delegate;
    wxFrame* frame;
    VTreeListView* view;
    HTREEITEM root;
    HTREEITEM engine;
    HTREEITEM brake;
};

// Follows the widths through both directions: from the delegate to the tree on a sync, and from
// SetColumnWidths through the view's own list to the tree.
TEST_F(TreeListTest, ColumnsComeFromTheDelegate)
{
    editor::CTreeCtrl& tree = view->GetTreeCtrl();
    ASSERT_EQ(tree.GetColumnCount(), 4);
    EXPECT_EQ(tree.GetColumnTitle(3), "Comment");
    EXPECT_EQ(tree.GetColumnWidth(0), 150);
    // width 0: the title's width and the margin
    wxClientDC dc(&tree);
    // The tree's font has to be selected before measuring, or the expected width would be that of
    // the device context's font.
    dc.SetFont(tree.GetFont());
    EXPECT_EQ(tree.GetColumnWidth(3), dc.GetTextExtent("Comment").x + view->GetTextMargin());
    // the margin: twice the window frame (4 pixels when the toolkit reports none) and 8
    const int frameSize = wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_X, view);
    // A reported frame of 4 pixels gives 2 * 4 + 8 = 16, the same as the fallback.
    EXPECT_EQ(view->GetTextMargin(), frameSize > 0 ? 2 * frameSize + 8 : 16);
    // the check box: 3 pixels less than a row up to 16 pixels high, else 16
    const int rowHeight = static_cast<int>(tree.rowAxis()->defaultSize());
    // A row 16 pixels high gives a box of 13, a row of 17 gives 16. The row height is printed on
    // failure, as the expected value depends on it.
    EXPECT_EQ(view->GetCheckBoxSize(), rowHeight > 0 && rowHeight <= 16 ? rowHeight - 3 : 16) << rowHeight;
    EXPECT_EQ(view->Columns()[3].width, tree.GetColumnWidth(3));
    // The flag is down once the width has been handed to the tree.
    EXPECT_FALSE(view->Columns()[0].applyWidth);

    // fewer columns from the delegate: the surplus goes
    delegate.columns.resize(2);
    // Four columns against two: the counts differ, so FillColumns replaces the view's list and the
    // widths start again from the delegate's 150 and 50.
    view->SyncColumns();
    EXPECT_EQ(tree.GetColumnCount(), 2);
    EXPECT_EQ(tree.GetColumnWidth(1), 50);

    std::vector<int> widths;
    view->GetColumnWidths(widths);
    EXPECT_EQ(widths, (std::vector<int> { 150, 50 }));
    view->SetColumnWidths({ 120, 60 });
    // The count is still two, so this sync renews the titles only and brings the new widths to the
    // tree.
    view->SyncColumns();
    EXPECT_EQ(tree.GetColumnWidth(0), 120);
    EXPECT_EQ(tree.GetColumnWidth(1), 60);

    // Widths for more columns than the view has are kept for the columns still to come.
    view->SetColumnWidths({ 125, 65, 85 });
    widths.clear();
    view->GetColumnWidths(widths);
    // The view reports three widths although the tree has two columns.
    EXPECT_EQ(widths, (std::vector<int> { 125, 65, 85 }));
}

// A delegate that gives no columns leaves the tree's columns, titles and widths as they are.
TEST_F(TreeListTest, NoColumnsFromTheDelegateKeepTheTreesColumns)
{
    editor::CTreeCtrl& tree = view->GetTreeCtrl();
    delegate.columns.clear();
    view->SyncColumns();
    ASSERT_EQ(tree.GetColumnCount(), 4);
    // The view's own list follows the delegate and is empty, while the tree keeps its four
    // columns; the two may differ in this one case.
    EXPECT_TRUE(view->Columns().empty());
    const std::vector<std::string> titles { "Node", "Tx", "Rx", "Comment" };
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(tree.GetColumnTitle(c), titles[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(tree.GetColumnWidth(0), 150);
    EXPECT_EQ(tree.GetColumnWidth(1), 50);
    // This time both lists are empty, so FillColumns goes through its title loop without a step.
    // The tree must survive this path too.
    view->SyncColumns();
    EXPECT_EQ(tree.GetColumnCount(), 4);
}

// Auto-sizing fits a column to its cells (mode 0) or to its cells and its title (mode 1); column
// -1 does every column, any other only that one.
TEST_F(TreeListTest, AutoSizeFitsTheCellsOrAlsoTheTitle)
{
    editor::CTreeCtrl& tree = view->GetTreeCtrl();
    wxClientDC dc(&tree);
    dc.SetFont(tree.GetFont());
    const int margin = view->GetTextMargin();
    // The root has no comment, so the wider of the two children's texts decides.
    const int cells = std::max(dc.GetTextExtent("front").x, dc.GetTextExtent("rear").x) + margin;
    const int title = dc.GetTextExtent("Comment").x + margin;
    // If the cells were as wide as the title, modes 0 and 1 would give the same width and the
    // checks below would prove nothing.
    ASSERT_LT(cells, title);

    view->AutoSizeColumn(3, 0);
    EXPECT_EQ(tree.GetColumnWidth(3), cells);
    EXPECT_EQ(tree.GetColumnWidth(0), 150);
    EXPECT_EQ(tree.GetColumnWidth(1), 50);
    view->AutoSizeColumn(3, 1);
    EXPECT_EQ(tree.GetColumnWidth(3), title);
    EXPECT_EQ(tree.GetColumnWidth(0), 150);

    view->AutoSizeColumn(0, 0);
    // Only bounds are checked for the tree's own column, as its cells hold more than the measured
    // text.
    EXPECT_LT(tree.GetColumnWidth(0), 150);
    EXPECT_EQ(tree.GetColumnWidth(1), 50);
    EXPECT_EQ(tree.GetColumnWidth(3), title);

    view->AutoSizeColumn(-1, 0);
    EXPECT_EQ(tree.GetColumnWidth(3), cells);
    EXPECT_LT(tree.GetColumnWidth(0), 150);
    EXPECT_GT(tree.GetColumnWidth(0), dc.GetTextExtent("Engine").x);
    // Check-box cells carry no text, yet fitting to them must still bring the column below its 50
    // pixels.
    EXPECT_LT(tree.GetColumnWidth(1), 50);
    view->AutoSizeColumn(-1, 1);
    EXPECT_EQ(tree.GetColumnWidth(3), title);
    // A lower bound, since the check box and not the title may be what decides the width in this
    // column.
    EXPECT_GE(tree.GetColumnWidth(1), dc.GetTextExtent("Tx").x + margin);
    ASSERT_EQ(tree.GetColumnCount(), 4);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // Auto-sizing has to update the view's list together with the tree, or a later sync would
        // work with old widths.
        EXPECT_EQ(view->Columns()[static_cast<std::size_t>(c)].width, tree.GetColumnWidth(c));
        EXPECT_FALSE(view->Columns()[static_cast<std::size_t>(c)].applyWidth);
    }
}

TEST_F(TreeListTest, TextsOfTheTreeColumnAndCells)
{
    editor::CTreeCtrl& tree = view->GetTreeCtrl();
    // The root and its two children; a collapsed root would leave only one row and the indexes
    // below would not exist.
    ASSERT_EQ(tree.rowCount(), 3);
    EXPECT_EQ(tree.cellText(0, 0).utf8_string(), "Matrix"); // the first root item
    EXPECT_EQ(tree.cellText(1, 0).utf8_string(), "Engine");
    EXPECT_EQ(tree.cellText(1, 3).utf8_string(), "front");
    EXPECT_EQ(tree.cellText(1, 1).utf8_string(), ""); // a check box has no text
}

TEST_F(TreeListTest, AClickRightOfTheTreeNeverChangesTheSelection)
{
    editor::CTreeCtrl& tree = view->GetTreeCtrl();
    ASSERT_TRUE(tree.SelectItem(engine));
    EXPECT_EQ(tree.GetSelectedItem(), engine);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    // The cell event is filled by hand and passed to the tree directly, so row and column are
    // exactly those given here and no hit test takes part.
    vork::gui::wx::GridCellEvent press;
    press.row = tree.RowOfItem(brake);
    press.column = 2;
    press.event = &down;
    tree.onCellMouseDown(press);
    EXPECT_EQ(tree.GetSelectedItem(), engine);
    // The press left the selection on Engine but still reached the delegate, once.
    ASSERT_EQ(delegate.clicks.size(), 1u);
    EXPECT_EQ(delegate.clicks[0], (std::pair<HTREEITEM, int>(brake, 2)));

    EXPECT_EQ(view->GetHotItem(), brake); // the pressed row is the hot one
    press.column = 0; // in the tree's own column the click selects
    const wxRect cell = tree.cellRect(press.row, 0);
    // Five pixels inside the right edge, so 145 pixels into the 150 of the column: the press need
    // not hit the label to select the row.
    press.position = wxPoint(cell.x + cell.width - 5, cell.y + cell.height / 2);
    tree.onCellMouseDown(press);
    EXPECT_EQ(tree.GetSelectedItem(), brake);
}

TEST_F(TreeListTest, PressAndReleaseInACellBothReachTheDelegate)
{
    editor::CTreeCtrl& tree = view->GetTreeCtrl();
    const struct
    {
        const char* name;
        int column;
        bool forwarded;
    } cases[] = { { "a check box column", 2, true }, { "the comment column", 3, true }, { "the tree's column", 0, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by all the cases, so it is emptied before each.
        delegate.messages.clear();
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        wxMouseEvent up(wxEVT_LEFT_UP);
        vork::gui::wx::GridCellEvent cell;
        cell.row = tree.RowOfItem(brake);
        cell.column = c.column;
        cell.event = &down;
        tree.onCellMouseDown(cell);
        cell.event = &up;
        tree.onCellMouseUp(cell);
        using Message = decltype(delegate.messages)::value_type;
        // Press before release, both for the same cell. The tree's own column forwards neither, as
        // its clicks belong to the tree.
        const std::vector<Message> expected = c.forwarded
            ? std::vector<Message> { { brake, c.column, VTreeListView::kLeftButtonDown },
                  { brake, c.column, VTreeListView::kLeftButtonUp } }
            : std::vector<Message> {};
        EXPECT_EQ(delegate.messages, expected);
    }
    // a release of another button is not a click's release
    delegate.messages.clear();
    wxMouseEvent rightUp(wxEVT_RIGHT_UP);
    vork::gui::wx::GridCellEvent cell;
    cell.row = tree.RowOfItem(brake);
    cell.column = 2;
    cell.event = &rightUp;
    tree.onCellMouseUp(cell);
    EXPECT_TRUE(delegate.messages.empty());
}

// The row pressed last is the hot row: a light grey behind it, the others keep the list's own.
TEST_F(TreeListTest, ThePressedRowGetsALightGreyBackground)
{
    editor::CTreeCtrl& tree = view->GetTreeCtrl();
    // Both are callbacks that can be unset; the test stops here rather than call an empty one.
    ASSERT_TRUE(tree.rowPressed);
    ASSERT_TRUE(tree.rowBackground);
    // A colour that is not valid means that the row has no background of its own.
    EXPECT_FALSE(tree.rowBackground(brake).IsOk());
    tree.rowPressed(brake);
    EXPECT_EQ(tree.rowBackground(brake), wxColour(235, 235, 235));
    EXPECT_FALSE(tree.rowBackground(engine).IsOk());
    tree.rowPressed(engine);
    // There is one hot row at a time: pressing Engine takes the grey from Brake.
    EXPECT_FALSE(tree.rowBackground(brake).IsOk());
    EXPECT_EQ(tree.rowBackground(engine), wxColour(235, 235, 235));
}

// The box is drawn only in a column at least one pixel wider than the box. With a box of 13
// pixels, a width of 13 stays blank and 14 is painted.
TEST_F(TreeListTest, ACheckBoxNarrowerThanItsColumnDrawsNothing)
{
    const int box = view->GetCheckBoxSize();
    const struct
    {
        const char* name;
        int width;
        bool drawn;
    } cases[] = { { "as wide as the box", box, false }, { "one pixel wider", box + 1, true }, { "wide", 60, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxBitmap bitmap(c.width, 24, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Engine's cell in column 1 is a ticked box, so anything drawn shows up against the white.
        view->PaintCell(engine, 1, dc, wxRect(0, 0, c.width, 24));
        // The bitmap has to be released from the device context before it is read, so that the
        // drawing is complete in it.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        bool painted = false;
        // One pixel that is not white is enough; both loops end as soon as it is found.
        for (int y = 0; y < image.GetHeight() && !painted; ++y)
            for (int x = 0; x < image.GetWidth() && !painted; ++x)
                painted = image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255;
        EXPECT_EQ(painted, c.drawn);
    }
}

TEST_F(TreeListTest, ColumnsWiderThanTheViewScrollByWholeColumns)
{
    editor::CTreeCtrl& tree = view->GetTreeCtrl();
    EXPECT_FALSE(view->ColumnsOverflow()); // 150 + 50 + 50 + the comment fit into 420
    // With nothing to scroll a step is refused and reported as false.
    EXPECT_FALSE(view->StepColumnsRight());
    // 650 pixels of columns in a frame of 420.
    view->SetColumnWidths({ 200, 150, 150, 150 });
    view->SyncColumns();
    ASSERT_TRUE(view->ColumnsOverflow());
    EXPECT_FALSE(view->CanStepLeft()); // grey until the first step right
    ASSERT_NE(view->GetRightScrollButton(), nullptr);
    EXPECT_TRUE(view->GetRightScrollButton()->IsShown());
    EXPECT_FALSE(view->GetLeftScrollButton()->IsEnabled());
    saveScreenshot(frame, "tree-list-column-scroll");
    // A step right hides the first column after the tree's own one, which stays in place.
    ASSERT_TRUE(clickButtonWindow(view->GetRightScrollButton()));
    EXPECT_TRUE(view->IsColumnHidden(1));
    // Hiding sets the tree's width to 0 while the view remembers the 150, which the step left
    // brings back below.
    EXPECT_EQ(tree.GetColumnWidth(1), 0);
    EXPECT_TRUE(view->CanStepLeft());
    EXPECT_TRUE(view->GetLeftScrollButton()->IsEnabled());
    view->SyncColumns(); // a repaint keeps the hidden column hidden
    EXPECT_EQ(tree.GetColumnWidth(1), 0);
    ASSERT_TRUE(view->StepColumnsLeft());
    EXPECT_FALSE(view->IsColumnHidden(1));
    EXPECT_EQ(tree.GetColumnWidth(1), 150);
}

TEST_F(TreeListTest, ALabelPastTheTreesColumnGetsATooltipInsideIt)
{
    editor::CTreeCtrl& tree = view->GetTreeCtrl();
    // Only the delegate's text changes and no sync follows; the tooltip must use the new text all
    // the same.
    delegate.names[brake] = "Brake control unit of the rear axle";
    const wxRect engineCell = tree.cellRect(tree.RowOfItem(engine), 0);
    const wxRect brakeCell = tree.cellRect(tree.RowOfItem(brake), 0);
    EXPECT_EQ(view->LabelTooltipAt(wxPoint(engineCell.x + 40, engineCell.y + 3)), ""); // fits
    EXPECT_EQ(view->LabelTooltipAt(wxPoint(brakeCell.x + 40, brakeCell.y + 3)), "Brake control unit of the rear axle");
    // Ten pixels beyond the right edge of the tree's column, but still in Brake's row.
    const int pastColumn = brakeCell.x + tree.GetColumnWidth(0) + 10;
    EXPECT_EQ(view->LabelTooltipAt(wxPoint(pastColumn, brakeCell.y + 3)), ""); // outside the tree's column
}

TEST_F(TreeListTest, AHeldScrollButtonKeepsSteppingAtItsRepeatRate)
{
    // seven columns, far wider than the view: four steps right before the rest fits
    delegate.columns = { { "Node", 120, true, 0 }, { "A", 150, true, 0 }, { "B", 150, true, 0 }, { "C", 150, true, 0 },
        { "D", 150, true, 0 }, { "E", 150, true, 0 }, { "F", 150, true, 0 } };
    // Together 1020 pixels, so several steps are needed to reach the end.
    view->SetColumnWidths({ 120, 150, 150, 150, 150, 150, 150 });
    view->SyncColumns();
    ASSERT_TRUE(view->ColumnsOverflow());
    // Each step hides or shows one column, so the number of hidden columns serves as the scroll
    // position.
    const auto hidden = [this] {
        int count = 0;
        for (int column = 0; column < 7; ++column)
            count += view->IsColumnHidden(column) ? 1 : 0;
        return count;
    };
    const auto mouse = [](wxWindow* button, wxEventType type) {
        wxMouseEvent event(type);
        event.SetEventObject(button);
        event.SetPosition(wxPoint(3, 3));
        // The left button counts as down in every event but the release, as in real input.
        event.m_leftDown = type != wxEVT_LEFT_UP;
        button->GetEventHandler()->ProcessEvent(event);
    };
    // The cases build on each other. "right" takes the press and three repeats, 4 columns hidden;
    // "left" takes the press and two repeats, which leaves 1 hidden and so room for the last hold
    // to the right.
    const struct
    {
        const char* name;
        bool right;
        int steps; ///< steps to wait for while held
    } cases[] = {
        { "right", true, 3 },
        { "left", false, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxWindow* button = c.right ? view->GetRightScrollButton() : view->GetLeftScrollButton();
        ASSERT_NE(button, nullptr);
        const int before = hidden();
        const int direction = c.right ? 1 : -1;
        std::vector<wxLongLong> times;
        const wxLongLong pressed = wxGetLocalTimeMillis();
        mouse(button, wxEVT_LEFT_DOWN);
        EXPECT_EQ(hidden(), before + direction) << "the press steps at once";
        ASSERT_TRUE(view->IsColumnScrollRepeating());
        // Read after the step made by the press itself, so "times" holds only the repeats.
        int seen = hidden();
        ASSERT_TRUE(pumpUntil([&] {
            // The position is polled while events are pumped, and each change is stamped with the
            // time it was seen.
            if (hidden() != seen) {
                seen = hidden();
                times.push_back(wxGetLocalTimeMillis());
            }
            return static_cast<int>(times.size()) >= c.steps;
        })) << "a held button keeps stepping";
        mouse(button, wxEVT_LEFT_UP);
        EXPECT_FALSE(view->IsColumnScrollRepeating());
        // The repeats and the one step of the press: 0 + 4 for "right", 4 - 3 = 1 for "left".
        EXPECT_EQ(hidden(), before + direction * (c.steps + 1));
        // the first repeat waits the long delay, the others the short one
        EXPECT_GE((times[0] - pressed).ToLong(), VTreeListView::kColumnScrollDelayMs - 20);
        // The 20 milliseconds allow for the coarseness of timer and clock. Only the lower limit is
        // checked, as a busy machine may be late.
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_GE((times[i] - times[i - 1]).ToLong(), VTreeListView::kColumnScrollRepeatMs - 20);
        // the toolkit's click that ends the held press steps no more
        ASSERT_TRUE(clickButtonWindow(button));
        // The press has already stepped, so counting the click as well would move one column too
        // far.
        EXPECT_EQ(hidden(), before + direction * (c.steps + 1));
        pumpFor(10);
    }
    // held to the end: the timer stops once the button has nothing more to scroll
    mouse(view->GetRightScrollButton(), wxEVT_LEFT_DOWN);
    // The button is still held here, so the repeating must end by itself and not through a
    // release.
    EXPECT_TRUE(pumpUntil([this] { return !view->IsColumnScrollRepeating(); }));
    EXPECT_FALSE(view->CanStepRight());
    mouse(view->GetRightScrollButton(), wxEVT_LEFT_UP);
    // an inactive button does nothing
    mouse(view->GetRightScrollButton(), wxEVT_LEFT_DOWN);
    EXPECT_FALSE(view->IsColumnScrollRepeating());
    mouse(view->GetRightScrollButton(), wxEVT_LEFT_UP);
}

TEST_F(TreeListTest, ATruncatedColumnTitleShowsItsFullTextOverTheHeader)
{
    delegate.columns[1].title = "Transmitted by the node";
    delegate.columns[2].title = "Rx";
    view->SyncColumns();
    // The tree hands out its header through a general interface; the cast reaches the real header
    // window, which the test needs for item rectangles and for sending mouse events.
    auto* adapter = dynamic_cast<vork::gui::wx::HeaderViewGridAdapter*>(view->GetTreeCtrl().columnHeader());
    ASSERT_NE(adapter, nullptr);
    vork::gui::wx::HeaderView& header = *adapter->view();
    const auto move = [&header](const wxPoint& at) {
        wxMouseEvent event(wxEVT_MOTION);
        event.SetEventObject(&header);
        event.SetPosition(at);
        header.GetEventHandler()->ProcessEvent(event);
    };
    const auto middle = [&header](int column) {
        const wxRect rect = header.ItemRect(column);
        return wxPoint(rect.x + rect.width / 2, rect.height / 2);
    };
    const struct
    {
        const char* name;
        int column;
        std::string tip;
    } cases[] = {
        { "a title wider than its column", 1, "Transmitted by the node" },
        { "a title that fits", 2, "" },
        { "the tree's column", 0, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view->HeaderTooltipAt(middle(c.column)), c.tip);
        move(middle(c.column));
        // The tip follows the motion event only after events have been handled, so the test waits.
        // The wait also covers the change from the previous case's tip.
        ASSERT_TRUE(pumpUntil([&] { return view->GetTitleTooltipText() == c.tip; }));
        if (!c.tip.empty()) {
            // over the title, from the column's left edge
            const wxRect tip = view->GetTitleTooltip()->GetScreenRect();
            // The tip is a window of its own in screen coordinates, so the title's corner has to
            // be converted from the header's.
            EXPECT_EQ(tip.GetTopLeft(), header.ClientToScreen(header.ItemRect(c.column).GetTopLeft()));
            EXPECT_GT(tip.width, header.ItemRect(c.column).width);
            EXPECT_GT(tip.height, 8);
            // the text 2 pixels in from the left and 1 from the top, with as much room on the other sides
            const wxWindow* label = view->GetTitleTooltip()->GetChildren().GetFirst()->GetData();
            EXPECT_EQ(label->GetPosition(), wxPoint(2, 1));
            // Twice the margins of 2 and 1: a label of 120 by 15 needs a client area of 124 by 17.
            EXPECT_EQ(view->GetTitleTooltip()->GetClientSize(), label->GetSize() + wxSize(4, 2));
            saveScreenshot(frame, "tree-list-title-tooltip");
        }
    }
    // a title whose end runs under the scroll buttons: the last shown column of an overflowing header
    view->SetColumnWidths({ 150, 50, 150, 300 });
    delegate.columns[3].title = "Comment of the node";
    view->SyncColumns();
    ASSERT_TRUE(view->ColumnsOverflow());
    const int buttonsLeft = view->GetLeftScrollButton()->GetPosition().x;
    const wxRect comment = header.ItemRect(3);
    // These three conditions leave the buttons as the only reason for a tip: the column starts
    // left of them, its title ends beneath them, and the column alone is wide enough for the
    // title.
    ASSERT_LT(comment.x + 20, buttonsLeft);
    ASSERT_GT(comment.x + header.GetTextExtent("Comment of the node").x + 6, buttonsLeft);
    ASSERT_GE(comment.width, header.GetTextExtent("Comment of the node").x + 12); // wide enough itself
    EXPECT_EQ(view->HeaderTooltipAt(wxPoint(comment.x + 10, comment.height / 2)), "Comment of the node");
    EXPECT_EQ(view->HeaderTooltipAt(wxPoint(buttonsLeft + 2, comment.height / 2)), ""); // over the buttons
    // Moves off the header and then leaves it, after which the tip has to go.
    move(wxPoint(-1, -1));
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(&header);
    leave.SetPosition(wxPoint(-5, -5));
    header.GetEventHandler()->ProcessEvent(leave);
    EXPECT_TRUE(pumpUntil([this] { return view->GetTitleTooltipText().empty(); }));
}

TEST_F(TreeListTest, ATitleGetsItsTipOnlyWhenItsColumnLacksTheTitlesMargin)
{
    delegate.columns[1].title = "Sent";
    delegate.columns[2].title = "Sent";
    view->SyncColumns();
    auto* adapter = dynamic_cast<vork::gui::wx::HeaderViewGridAdapter*>(view->GetTreeCtrl().columnHeader());
    ASSERT_NE(adapter, nullptr);
    vork::gui::wx::HeaderView& header = *adapter->view();
    // Measured with the header's own font, which need not be the tree's.
    const int text = header.GetTextExtent("Sent").x;
    // twelve pixels beside the text are enough, eleven are not
    view->SetColumnWidths({ 150, text + 12, text + 11, 60 });
    view->SyncColumns();
    // Scroll buttons could cover a title and cause a tip of their own, so the columns must all
    // fit.
    ASSERT_FALSE(view->ColumnsOverflow());
    // Makes sure that the widths arrived unchanged, since a single pixel decides the result.
    ASSERT_EQ(header.ItemRect(1).width, text + 12);
    ASSERT_EQ(header.ItemRect(2).width, text + 11);
    const auto middle = [&header](int column) {
        const wxRect rect = header.ItemRect(column);
        return wxPoint(rect.x + rect.width / 2, rect.height / 2);
    };
    EXPECT_EQ(view->HeaderTooltipAt(middle(1)), "");
    EXPECT_EQ(view->HeaderTooltipAt(middle(2)), "Sent");
}

TEST_F(TreeListTest, RowsShowTheirCheckBoxesAndTexts)
{
    editor::CTreeCtrl& tree = view->GetTreeCtrl();
    // A selected row is part of the picture, so its check boxes and texts are compared on the
    // selection's background too.
    tree.SelectItem(brake);
    tree.viewport()->Refresh();
    // Update paints at once what Refresh has only marked, so the buffer read below holds the new
    // selection.
    tree.viewport()->Update();
    pumpFor(100);
    saveScreenshot(frame, "tree-list-view");
    // The picture comes from the tree's own buffer and not from the screen, so other windows can't
    // get into it.
    const wxImage image = tree.bufferImage().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(compareGolden(image, "tree_list_check_boxes.png", 8), "");
}

} // namespace
