// The standard item grid: items, the item under a point, and sorting that leaves the model alone.
#include "vork/grid/cell_renderer.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"
#include "vork/grid/standard_item_grid.h"
#include "vork/model/tests/test_models.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "vork/widgets/icon.h"

#include <algorithm>

namespace vork::gui::wx::testing {
namespace {

// In the dark theme the list and its column header are drawn dark, as the scroll bars are: no light
// grid inside a dark window.
TEST(StandardItemGrid, DarkThemeDrawsHeaderAndGridDark)
{
    // The scope is declared before the frame and grid and so outlives every step below: the
    // widgets are created, shown and painted while it is in effect.
    ThemeScope dark(1);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dark list", wxPoint(40, 40));
    auto* grid = new StandardItemGrid(frame);
    grid->itemModel()->setColumnTitles({ String("Name"), String("Size") });
    // The header view is created explicitly after the titles are set; the assertion on
    // columnHeader() further down depends on it.
    createHeaderView(grid);
    for (const char* name : { "pear", "apple" })
        grid->addItem(RCPtr<StandardModelItem>(new StandardModelItem(String(name))));
    frame->SetClientSize(wxSize(300, 200));
    grid->SetSize(frame->GetClientSize());
    frame->Show();
    frame->Raise();
    // The colours are read back from the real screen, so the viewport must be visible first. The
    // extra pumping and the Update() then give the paint events time to finish before the pixels
    // are grabbed.
    qor::testing::pumpUntil([&] { return grid->viewport()->IsShownOnScreen(); });
    qor::testing::pumpFor(60);
    grid->viewport()->Update();
    saveScreenshot(frame, "standard-item-grid-dark");
    // Mean of the three channels, rounded down: (60, 63, 65) gives 188 / 3 = 62, which is under
    // the limit of 0x50 (80), while white gives 255.
    auto brightness = [](const wxImage& image, int x, int y) {
        return (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3;
    };
    // an empty spot below the rows, and the header's face beside its titles
    const wxRect view = grid->viewport()->GetScreenRect();
    // A single pixel at half the width and five above the last pixel row. Two short rows in a list
    // 200 pixels high do not reach that far down, so this is background and not a cell.
    const wxImage below = grabScreen(wxRect(view.x + view.width / 2, view.GetBottom() - 5, 1, 1));
    ASSERT_TRUE(grid->columnHeader());
    const wxRect header = grid->columnHeader()->window()->GetScreenRect();
    const wxImage face = grabScreen(wxRect(header.GetRight() - 3, header.y + header.height / 2, 1, 1));
    // A screen grab can come back without a valid image. The brightness is compared only when both
    // grabs worked, otherwise the test ends without judging the colours.
    if (below.IsOk() && face.IsOk()) {
        EXPECT_LT(brightness(below, 0, 0), 0x50) << "grid";
        EXPECT_LT(brightness(face, 0, 0), 0x50) << "header";
    }
    // Destroying the frame also destroys the grid, which is its child window, so the grid is not
    // deleted separately.
    frame->Destroy();
}

TEST(StandardItemGrid, ItemsPointsAndSorting)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "items", wxPoint(40, 40));
    auto* grid = new StandardItemGrid(frame);
    frame->SetClientSize(wxSize(300, 200));
    grid->SetSize(frame->GetClientSize());
    frame->Show();
    // The recorder is attached before the first item is added, so that its log begins with that
    // insertion.
    modeltest::SignalRecorder record(*grid->itemModel());
    grid->addItem(RCPtr<StandardModelItem>(new StandardModelItem(String("pear"))));
    const std::vector<std::string> log = record.take();
    ASSERT_FALSE(log.empty());
    // Only the first entry is pinned down; further signals may follow it. Row 0 to row 0 under the
    // root is the one item added to an empty model.
    EXPECT_EQ(log.front(), "rowsInserted(root,0,0)");
    // The order of insertion matters: row 1 is "apple" now and "fig" once sorted. The same point
    // therefore gives different answers before and after the sort, and a lookup that ignored the
    // sort would be noticed.
    grid->addItem(RCPtr<StandardModelItem>(new StandardModelItem(String("apple"))));
    grid->addItem(RCPtr<StandardModelItem>(new StandardModelItem(String("fig"))));
    EXPECT_EQ(grid->rowCount(), 3);

    // This rectangle is used again after sorting. It marks the second row by position, whatever
    // item is shown there, and two pixels in from its corner lies inside the cell.
    const wxRect second = grid->cellRect(1, 0);
    StandardModelItem* item = grid->itemAt(wxPoint(second.x + 2, second.y + 2));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->value(RoleDisplay).toString(), String("apple"));
    // Three pixels below the summed height of the rows there is no cell, and the answer must be
    // null instead of the last item.
    EXPECT_EQ(grid->itemAt(wxPoint(2, grid->rowAxis()->totalSize() + 3)), nullptr);

    // The sort is set on the proxy and not on the item model, which is why the two lists of names
    // checked next differ.
    grid->sortProxy()->setSort(0, HeaderView::toSortMode(VorkWxHeaderSortUp));
    EXPECT_EQ(modeltest::rowNames(*grid->sortProxy()), (std::vector<std::string> { "apple", "fig", "pear" }));
    EXPECT_EQ(modeltest::rowNames(*grid->itemModel()), (std::vector<std::string> { "pear", "apple", "fig" }));
    // the item under a point follows the sorted rows
    item = grid->itemAt(wxPoint(second.x + 2, second.y + 2));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->value(RoleDisplay).toString(), String("fig"));
    // The sort is still in force here, so the clearing has to reach the grid through the sorted
    // proxy as well.
    grid->clear();
    EXPECT_EQ(grid->rowCount(), 0);
    frame->Destroy();
}

// With column items each cell's point finds that column's item; a row without them answers only in
// its first column, and a column past a row's column items finds nothing.
TEST(StandardItemGrid, ThePointFindsTheColumnItemOfItsCell)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "columns", wxPoint(40, 40));
    auto* grid = new StandardItemGrid(frame);
    grid->itemModel()->setColumnTitles({ String("Name"), String("Size"), String("Kind") });
    frame->SetClientSize(wxSize(400, 200));
    grid->SetSize(frame->GetClientSize());
    frame->Show();
    // The first text is used twice: as the text of the row item itself and as that of its first
    // column item. These are two separate objects with equal text, so only comparing pointers
    // tells which one was found. The list must not be empty, because its first element is read
    // unconditionally.
    auto withColumns = [](std::initializer_list<const char*> texts) {
        RCPtr<StandardModelItem> row(new StandardModelItem(String(*texts.begin())));
        for (const char* text : texts)
            row->addColumnItem(RCPtr<StandardModelItem>(new StandardModelItem(String(text))));
        return row;
    };
    // The test holds its own references to the rows, which keeps the raw pointers in the table
    // below valid.
    const RCPtr<StandardModelItem> full = withColumns({ "pear", "3 kg", "fruit" });
    const RCPtr<StandardModelItem> two = withColumns({ "leek", "1 kg" });
    const RCPtr<StandardModelItem> plain(new StandardModelItem(String("fig")));
    grid->addItem(full);
    grid->addItem(two);
    grid->addItem(plain);
    ASSERT_EQ(grid->columnCount(), 3);

    // The expected values are compared by identity. For a row with column items, column 0 must
    // give the column item and not the row item; the plain row answers with itself.
    const struct
    {
        const char* name;
        int row;
        int column;
        StandardModelItem* expected;
    } cases[] = {
        { "first column of a row with column items", 0, 0, full->columnItems()[0].get() },
        { "second column", 0, 1, full->columnItems()[1].get() },
        { "last column", 0, 2, full->columnItems()[2].get() },
        { "first column of a shorter row", 1, 0, two->columnItems()[0].get() },
        { "its last column item", 1, 1, two->columnItems()[1].get() },
        { "a column past its column items", 1, 2, nullptr },
        { "first column of a row without column items", 2, 0, plain.get() },
        { "its second column", 2, 1, nullptr },
        { "its third column", 2, 2, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxRect cell = grid->cellRect(c.row, c.column);
        // An empty rectangle would put the probed point outside the intended cell, and a null
        // answer would then prove nothing.
        ASSERT_FALSE(cell.IsEmpty());
        EXPECT_EQ(grid->itemAt(wxPoint(cell.x + 2, cell.y + 2)), c.expected);
    }
    frame->Destroy();
}

// Rows with fewer column items than the grid has columns find nothing in every column past their
// items, however many items they have.
TEST(StandardItemGrid, ColumnsPastARowsItemsFindNothing)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "columns", wxPoint(40, 40));
    auto* grid = new StandardItemGrid(frame);
    std::vector<String> titles;
    for (int i = 0; i < 9; ++i)
        titles.push_back(String(wxString::Format("C%d", i)));
    grid->itemModel()->setColumnTitles(titles);
    frame->SetClientSize(wxSize(1200, 300));
    grid->SetSize(frame->GetClientSize());
    frame->Show();
    // Each count is below the nine columns, so every row has at least one column without an item:
    // the row of 8 lacks only column 8, the row of 1 lacks columns 1 to 8.
    const int counts[] = { 1, 2, 3, 5, 6, 7, 8 };
    std::vector<RCPtr<StandardModelItem>> rows;
    for (int n : counts) {
        RCPtr<StandardModelItem> row(new StandardModelItem(String(wxString::Format("row %d", n))));
        for (int i = 0; i < n; ++i)
            row->addColumnItem(RCPtr<StandardModelItem>(new StandardModelItem(String(wxString::Format("%d.%d", n, i)))));
        grid->addItem(row);
        rows.push_back(row);
    }
    ASSERT_EQ(grid->columnCount(), 9);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int column = 0; column < 9; ++column) {
            SCOPED_TRACE(::testing::Message() << "row " << r << " column " << column);
            const wxRect cell = grid->cellRect(r, column);
            ASSERT_FALSE(cell.IsEmpty());
            const auto& items = rows[std::size_t(r)]->columnItems();
            // In the row of 5 items, r is 3: columns 0 to 4 expect the items "5.0" to "5.4",
            // columns 5 to 8 expect null.
            StandardModelItem* expected = column < static_cast<int>(items.size()) ? items[std::size_t(column)].get() : nullptr;
            EXPECT_EQ(grid->itemAt(wxPoint(cell.x + 2, cell.y + 2)), expected);
        }
    }
    frame->Destroy();
}

wxBitmap solidBitmap(const wxColour& colour, int size)
{
    wxBitmap b(size, size, 24);
    wxMemoryDC dc(b);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    // The bitmap is released from the drawing context before it is returned, since wxWidgets does
    // not want a bitmap used elsewhere while it is selected into one.
    dc.SelectObject(wxNullBitmap);
    return b;
}

TEST(StandardItemGrid, CellsDrawTheItemsIconOrBitmapThroughTheModelsRenderer)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "items", wxPoint(40, 40));
    auto* grid = new StandardItemGrid(frame);
    frame->SetClientSize(wxSize(300, 200));
    grid->SetSize(frame->GetClientSize());
    frame->Show();
    // the grid's renderer is the one the model keeps
    ASSERT_NE(grid->itemModel()->cachedRenderer(), nullptr);
    // The cast brings both pointers to the same base type, so the comparison is about one shared
    // object and not two equal ones.
    EXPECT_EQ(static_cast<RCObject*>(grid->renderer()), grid->itemModel()->cachedRenderer());

    // A null icon leaves the role unset, which differs from the last item below, whose role is set
    // to a value that is no picture.
    auto add = [&](const char* name, const Variant& icon) {
        RCPtr<StandardModelItem> item(new StandardModelItem(String(name)));
        if (!icon.isNull())
            item->setValue(RoleIcon, icon);
        grid->addItem(item);
    };
    add("red bitmap", Variant(solidBitmap(*wxRED, 8)));
    add("blue icon", Variant(Icon::fixed(solidBitmap(*wxBLUE, 12))));
    add("none", Variant::null());
    add("text value", Variant(String("no picture")));
    // sorted the other way round, the rows still find their items
    grid->sortProxy()->setSort(0, HeaderView::toSortMode(VorkWxHeaderSortDown));
    // The order reverses the names, so the rows in the table below are view rows. The red bitmap
    // is model row 0 but view row 1; using view rows directly on the model would fetch the wrong
    // pictures.
    ASSERT_EQ(modeltest::rowNames(*grid->sortProxy()),
        (std::vector<std::string> { "text value", "red bitmap", "none", "blue icon" }));

    auto* r = static_cast<AbstractBitmapGridCellRenderer*>(grid->renderer());
    struct Case
    {
        const char* name;
        int row;
        const char* colour;
        int iconWidth;
    };
    const Case cases[] = {
        { "a bitmap value", 1, "#FF0000", 8 },
        { "an icon reference", 3, "#0000FF", 12 },
        { "no value", 2, "#FFFFFF", 0 },
        { "a value holding no picture", 0, "#FFFFFF", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxBitmap target(100, 20, 24);
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(grid->GetFont());
        GridCellPaintContext paint(grid, dc, wxRect(0, 0, 100, 20), c.row, 0, 0);
        paint.background = *wxWHITE;
        paint.foreground = *wxBLACK;
        r->paint(paint);
        dc.SelectObject(wxNullBitmap);
        const wxImage image = target.ConvertToImage();
        // Three pixels past the margin is inside even the smaller picture: with a margin of 2, the
        // 8-pixel icon covers columns 2 to 9 and column 5 is sampled.
        const int x = r->policy.marginX + 3;
        EXPECT_EQ(wxColour(image.GetRed(x, 10), image.GetGreen(x, 10), image.GetBlue(x, 10))
                      .GetAsString(wxC2S_HTML_SYNTAX)
                      .ToStdString(),
            c.colour);

        // width: text width and margin, plus the picture's width less the margin
        wxMemoryDC measure;
        // Text width depends on the font, so the measuring context needs the grid's own font for
        // the expected and the returned width to agree.
        measure.SetFont(grid->GetFont());
        GridCellPaintContext size(grid, measure, wxRect(0, 0, 100, 20), c.row, 0, 0);
        size.text = grid->cellText(c.row, 0);
        const int margin = r->policy.marginX;
        const int text = measure.GetTextExtent(size.text).x + 2 * 5 + 2 * margin; // 5-pixel gaps at 96 dpi
        // With a margin of 2, the 12-pixel icon adds 2 + 10 = 12 to the text width, the 8-pixel
        // bitmap adds 8, and a cell without a picture still adds the margin of 2. The max keeps a
        // picture narrower than the margin from reducing the width.
        EXPECT_EQ(r->preferredWidth(size), text + margin + (c.iconWidth ? std::max(0, c.iconWidth - margin) : 0));
    }
    frame->Destroy();
}

} // namespace
} // namespace vork::gui::wx::testing
