// The tree grid's cell layout, glyph presses and expansion.
#include "vork/grid/tree_grid.h"
#include "vork/model/tests/test_models.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>

namespace vork::gui::wx::testing {
namespace {

// Drives a TreeGrid in a real, shown frame and checks its geometry, toggling, signals and
// scrolling against numbers worked out by hand. TreeFixture builds the chain a > b > c > d plus a
// top-level e, so the fully expanded rows are a 0, b 1, c 2, d 3 and e 4. The order of its setup
// matters: expandAll is passed to the proxy alone, so relayout has to follow before rows and
// rectangles are read. Tests that need two columns or forty top-level rows build their own frame,
// grid and model.
struct TreeFixture
{
    TreeFixture()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(40, 40));
        grid = new TreeGrid(frame, wxHSCROLL | wxVSCROLL);
        frame->SetClientSize(wxSize(320, 240));
        grid->SetSize(frame->GetClientSize());
        frame->Show();
        model.reset(new modeltest::TreeModel);
        const ModelIndex a = model->add(ModelIndex(), { "a" });
        const ModelIndex b = model->add(a, { "b" });
        const ModelIndex c = model->add(b, { "c" });
        model->add(c, { "d" });
        model->add(ModelIndex(), { "e" });
        grid->setModel(model.get());
        // A fixed size takes the place of the theme's expander size, which would make the expected
        // offsets differ between desktops.
        grid->setGlyphSize(wxSize(16, 16));
        grid->expandAll(true);
        grid->relayout();
    }
    ~TreeFixture() { frame->Destroy(); }
    /// A press at a logical point on a cell of column 0.
    void press(int row, const wxPoint& at)
    {
        // The event goes straight to the grid, so row and column are taken as given. e points at
        // the local down event, which lives no longer than this call.
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        GridCellEvent e;
        e.row = row;
        e.column = 0;
        e.position = at;
        e.event = &down;
        grid->onCellMouseDown(e);
    }

    wxFrame* frame;
    TreeGrid* grid;
    RefCountedGuardedPtr<modeltest::TreeModel> model;
};

TEST(TreeGrid, IndentationGlyphAndText)
{
    TreeFixture f;
    // The offsets below are sums of unscaled pixels, so the test stops here when the indentation
    // is not 10.
    ASSERT_EQ(f.grid->indentation(), 10); // 96 dpi
    ASSERT_EQ(f.grid->rowCount(), 5);
    EXPECT_EQ(f.grid->depth(f.grid->index(3, 0)), 3);
    const wxRect cell = f.grid->cellRect(3, 0);
    const auto layout = f.grid->cellLayout(3, 0, cell);
    // d is at depth 3: 3 * 10 of indentation plus the gap of 3 gives 33.
    EXPECT_EQ(layout.glyph.x - cell.x, 33);
    // The text overlaps the last pixel of the gap after the glyph: 33 + 16 + 3 - 1 = 51.
    EXPECT_EQ(layout.text.x - cell.x, 51);
    // a row without children keeps the indentation and the text offset
    const auto top = f.grid->cellLayout(4, 0, f.grid->cellRect(4, 0));
    EXPECT_EQ(top.text.x - f.grid->cellRect(4, 0).x, 3 + 16 + 3 - 1);
    f.grid->Update();
    saveScreenshot(f.frame, "tree-grid");
}

// The glyph sits after the gap, centred in the row's height (at the top when the row is lower than
// the glyph); the text follows the glyph and takes the rest of the cell.
TEST(TreeGrid, GlyphIsCentredInTheRowAndTheTextFollows)
{
    TreeFixture f;
    const struct
    {
        int height;
        // The expected value is max(0, (height - 16) / 2) in whole pixels: 21 gives 5 / 2 = 2, and
        // 10 gives -3, raised to 0.
        int glyphY; // from the cell's top
    } cases[] = { { 16, 0 }, { 17, 0 }, { 18, 1 }, { 20, 2 }, { 21, 2 }, { 30, 7 }, { 40, 12 }, { 10, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // The rectangle is invented: cellLayout takes just the depth from the row. An origin other
        // than 0, 0 exposes a result that forgets the cell's position.
        const wxRect cell(5, 100, 200, c.height);
        const auto top = f.grid->cellLayout(4, 0, cell); // depth 0
        EXPECT_EQ(top.indented, cell);
        EXPECT_EQ(top.glyph, wxRect(5 + 3, 100 + c.glyphY, 16, 16));
        // The text is moved in by 3 + 16 + 3 - 1 = 21, so it starts at 26 and keeps 179 of the 200
        // pixels.
        EXPECT_EQ(top.text, wxRect(5 + 3 + 16 + 3 - 1, 100, 200 - (3 + 16 + 3 - 1), c.height));
        const auto deep = f.grid->cellLayout(3, 0, cell); // depth 3
        EXPECT_EQ(deep.indented, wxRect(5 + 30, 100, 200 - 30, c.height));
        EXPECT_EQ(deep.glyph, wxRect(5 + 30 + 3, 100 + c.glyphY, 16, 16));
    }
}

// An editor in the first column starts where the text does, after the indentation and the glyph; in
// the other columns it takes the whole cell.
TEST(TreeGrid, EditorsSitOverTheTextOfTheFirstColumnAndTheWholeOtherCells)
{
    struct TwoColumns : modeltest::TreeModel
    {
        int columnCount(const ModelIndex& = ModelIndex()) const override { return 2; }
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(40, 40));
    auto* grid = new TreeGrid(frame, wxHSCROLL | wxVSCROLL);
    frame->SetClientSize(wxSize(320, 240));
    grid->SetSize(frame->GetClientSize());
    frame->Show();
    RefCountedGuardedPtr<TwoColumns> model(new TwoColumns);
    const ModelIndex a = model->add(ModelIndex(), { "a" });
    const ModelIndex b = model->add(a, { "b" });
    model->add(b, { "c" });
    model->add(ModelIndex(), { "e" });
    grid->setModel(model.get());
    grid->setGlyphSize(wxSize(16, 16));
    grid->expandAll(true);
    grid->relayout();
    ASSERT_EQ(grid->rowCount(), 4);
    ASSERT_EQ(grid->columnCount(), 2);
    const struct
    {
        const char* name;
        int row;
        int column;
        int offset; // from the cell's left edge
    } cases[] = {
        { "first column, depth 2", 2, 0, 2 * 10 + 3 + 16 + 3 - 1 },
        { "first column, top level", 3, 0, 3 + 16 + 3 - 1 },
        { "second column, depth 2", 2, 1, 0 },
        { "second column, top level", 3, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxRect cell = grid->cellRect(c.row, c.column);
        // cellLayout cuts the text width off at 0, so a cell narrower than the offset would not
        // have the width expected below.
        ASSERT_GT(cell.width, c.offset);
        wxMemoryDC dc;
        // editorRect overwrites the cell and content rectangles of its context, so each case
        // starts with a new one.
        GridCellPaintContext context(grid, dc, cell, c.row, c.column, 0);
        // For c in column 0 the offset is 20 + 21 = 41; in column 1 neither depth nor glyph counts
        // and the rectangle is the cell itself.
        EXPECT_EQ(grid->editorRect(context), wxRect(cell.x + c.offset, cell.y, cell.width - c.offset, cell.height));
    }
    frame->Destroy();
}

// Rectangles of the first column are moved in by the depth of their row, those of other columns not;
// the check box of the first column sits in its text area, of other columns in the indented cell.
TEST(TreeGrid, IndentedRectanglesAndCheckAreas)
{
    struct TwoColumns : modeltest::TreeModel
    {
        int columnCount(const ModelIndex& = ModelIndex()) const override { return 2; }
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(40, 40));
    auto* grid = new TreeGrid(frame, wxHSCROLL | wxVSCROLL);
    frame->SetClientSize(wxSize(320, 240));
    grid->SetSize(frame->GetClientSize());
    frame->Show();
    RefCountedGuardedPtr<TwoColumns> model(new TwoColumns);
    const ModelIndex a = model->add(ModelIndex(), { "a" });
    const ModelIndex b = model->add(a, { "b" });
    model->add(b, { "c" });
    grid->setModel(model.get());
    grid->setGlyphSize(wxSize(16, 16));
    grid->expandAll(true);
    grid->relayout();
    ASSERT_EQ(grid->rowCount(), 3);
    const wxRect rect(5, 7, 200, 20);
    const struct
    {
        // The indent is 10 per level in column 0 and 0 elsewhere: row 2 at depth 2 gives 20 in
        // column 0 but 0 in column 1.
        int row, column, indent;
    } cases[] = { { 0, 0, 0 }, { 1, 0, 10 }, { 2, 0, 20 }, { 2, 1, 0 }, { 1, 1, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(grid->indentedRect(rect, grid->index(c.row, c.column)),
            wxRect(5 + c.indent, 7, 200 - c.indent, 20));
        const wxRect cell = grid->cellRect(c.row, c.column);
        const auto layout = grid->cellLayout(c.row, c.column, cell);
        EXPECT_EQ(grid->checkArea(c.row, c.column), c.column == 0 ? layout.text : layout.indented);
        if (c.column == 0) {
            EXPECT_EQ(grid->checkArea(c.row, c.column).x, cell.x + c.indent + 3 + 16 + 3 - 1);
        } else {
            EXPECT_EQ(grid->checkArea(c.row, c.column), cell);
        }
    }
    frame->Destroy();
}

// A double click on a row opens or closes it.
TEST(TreeGrid, DoubleClickToggles)
{
    TreeFixture f;
    ASSERT_TRUE(f.grid->isExpanded(f.grid->index(1, 0)));
    // b starts expanded, so the first click must close it and the second must open it again.
    for (const bool expanded : { false, true }) {
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        GridCellEvent e;
        e.row = 1;
        e.column = 0;
        // 60 pixels in is clear of the glyph, which spans 13 to 28 in this row at depth 1, so the
        // press area around it plays no part.
        e.position = f.grid->cellRect(1, 0).GetPosition() + wxPoint(60, 3);
        e.event = &click;
        f.grid->onCellDoubleClick(e);
        EXPECT_EQ(f.grid->isExpanded(f.grid->index(1, 0)), expanded);
        EXPECT_EQ(f.grid->rowCount(), expanded ? 5 : 3);
    }
}

// In a one-column tree Right opens the selected row and Left closes it.
TEST(TreeGrid, SidewaysKeysOpenAndCloseTheSelectedRow)
{
    TreeFixture f;
    ASSERT_EQ(f.grid->columnCount(), 1);
    f.grid->setSelection(ModelSelection(f.grid->index(1, 0)));
    const struct
    {
        // Left on a closed row leaves it closed, which the repeated first step checks: the keys
        // set a state where a double click flips it.
        int key;
        bool expanded;
        int rows;
    } steps[] = { { WXK_LEFT, false, 3 }, { WXK_LEFT, false, 3 }, { WXK_RIGHT, true, 5 },
        { WXK_NUMPAD_LEFT, false, 3 }, { WXK_NUMPAD_RIGHT, true, 5 } };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key);
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = s.key;
        f.grid->onViewportKeyDown(key);
        EXPECT_EQ(f.grid->isExpanded(f.grid->index(1, 0)), s.expanded);
        EXPECT_EQ(f.grid->rowCount(), s.rows);
        ASSERT_EQ(f.grid->selection().size(), 1);
        EXPECT_EQ(f.grid->selection().at(0).row(), 1);
    }
}

TEST(TreeGrid, PressNearTheGlyphToggles)
{
    struct Case
    {
        const char* name;
        // The press area is the glyph grown by 3 pixels on each side, so -2 falls inside it and -4
        // outside.
        int dx;
        bool toggles;
    };
    const Case cases[]
        = { { "2 pixels left of the glyph", -2, true }, { "4 pixels left of the glyph", -4, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case, so that c is expanded again before each press.
        TreeFixture f;
        const ModelIndex row2 = f.grid->index(2, 0);
        ASSERT_TRUE(f.grid->isExpanded(row2));
        const auto layout = f.grid->cellLayout(2, 0, f.grid->cellRect(2, 0));
        f.press(2, wxPoint(layout.glyph.x + c.dx, layout.glyph.y + layout.glyph.height / 2));
        EXPECT_EQ(f.grid->isExpanded(f.grid->index(2, 0)), !c.toggles);
        EXPECT_EQ(f.grid->rowCount(), c.toggles ? 4 : 5);
    }
}

TEST(TreeGrid, ExpansionIsAnnounced)
{
    TreeFixture f;
    std::vector<std::string> log;
    f.grid->expansionChanged.connect(nullptr, [&](const ModelIndex& i, bool on) {
        log.push_back(std::to_string(i.row()) + (on ? " open" : " closed"));
    });
    f.grid->setExpanded(f.grid->index(0, 0), false);
    EXPECT_EQ(f.grid->rowCount(), 2);
    f.grid->setExpanded(f.grid->index(0, 0), false); // no change, no signal
    f.grid->toggle(f.grid->index(0, 0));
    // Three calls but two entries: the second setExpanded finds the row closed already and returns
    // before it notifies.
    EXPECT_EQ(log, (std::vector<std::string> { "0 closed", "0 open" }));
    // b and c kept their expanded state while a was closed, so reopening a brings back all five
    // rows.
    EXPECT_EQ(f.grid->rowCount(), 5);
}

TEST(TreeGrid, EnsureSourceVisibleExpandsTheAncestorsFirst)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(40, 40));
    auto* grid = new TreeGrid(frame, wxHSCROLL | wxVSCROLL);
    frame->SetClientSize(wxSize(320, 240));
    grid->SetSize(frame->GetClientSize());
    frame->Show();
    RefCountedGuardedPtr<modeltest::TreeModel> model(new modeltest::TreeModel);
    ModelIndex deep, other, top3, top35;
    // Each top node t has one chain below it, t > m > l, and nothing is expanded, so the grid
    // begins with 40 rows.
    for (int i = 0; i < 40; ++i) {
        const ModelIndex top = model->add(ModelIndex(), { "t" + std::to_string(i) });
        const ModelIndex mid = model->add(top, { "m" + std::to_string(i) });
        const ModelIndex leaf = model->add(mid, { "l" + std::to_string(i) });
        if (i == 35) {
            deep = leaf;
            top35 = top;
        }
        if (i == 3) {
            other = mid;
            top3 = top;
        }
    }
    grid->setModel(model.get());
    grid->relayout();
    ASSERT_EQ(grid->rowCount(), 40);
    ASSERT_FALSE(grid->isSourceExpanded(top35));

    grid->ensureSourceIndexVisible(deep);
    EXPECT_TRUE(grid->isSourceExpanded(top35));
    EXPECT_TRUE(grid->isSourceExpanded(model->parent(deep)));
    // Opening t35 adds m35 and opening m35 adds l35: 40 + 2.
    EXPECT_EQ(grid->rowCount(), 42);
    const ModelIndex shown = grid->model()->mapFromBase(deep);
    ASSERT_TRUE(shown.isValid());
    EXPECT_EQ(shown.row(), 37); // t0..t35, m35, l35
    EXPECT_TRUE(grid->isCellVisible(shown.row(), 0));

    // a selection: every index's ancestors, then the first index is scrolled to
    ModelSelection both;
    // other goes in first because the first index decides where the grid scrolls to.
    both.add(other);
    both.add(deep);
    grid->ensureSourceSelectionVisible(both);
    EXPECT_TRUE(grid->isSourceExpanded(top3));
    // m3 needs only t3 open, so one row is added; m3 itself stays closed and l3 hidden.
    EXPECT_EQ(grid->rowCount(), 43);
    EXPECT_EQ(grid->model()->mapFromBase(other).row(), 4);
    EXPECT_TRUE(grid->isCellVisible(4, 0));
    frame->Destroy();
}

} // namespace
} // namespace vork::gui::wx::testing
