// The report list in a real window: column and row helpers, item data and states, selection.
#include "mfc/list_ctrl.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include "vork/grid/cell_renderer_interface.h"
#include "vork/model/model.h"

#include <functional>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;

// Each test gets a new frame and a new, empty list, because gtest builds the fixture afresh for
// each TEST_F. The frame stays hidden unless a test shows it, so most checks here run on a list
// that has never been painted.
class ListFrame : public testing::Test
{
protected:
    ListFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(40, 40), wxSize(360, 220));
        list = new editor::CListCtrlEx(frame, 1147);
        list->SetSize(frame->GetClientSize());
    }
    // Only the frame is destroyed: the list was created as its child, and wxWidgets deletes
    // children with their parent. Deleting the list here as well would free it twice.
    ~ListFrame() override { frame->Destroy(); }
    // Goes through GetItemText row by row, so stored texts and texts supplied by onGetItemText are
    // read the same way.
    std::vector<std::string> column(int c) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts.push_back(list->GetItemText(row, c));
        return texts;
    }

    wxFrame* frame;
    editor::CListCtrlEx* list;
};

TEST_F(ListFrame, ColumnsAreAsWideAsTheirTitlePlusFifteen)
{
    EXPECT_EQ(list->GetId(), 1147);
    // An empty title has no text extent, so the width checked next is the bare margin of 15.
    EXPECT_EQ(list->AddColumn(""), 0);
    EXPECT_EQ(list->GetColumnWidth(0), 15);
    EXPECT_EQ(list->AddColumn("Description"), 1);
    // The expected width has to be measured in the list's own font; another font would give a
    // different extent for the same title.
    wxClientDC dc(list);
    dc.SetFont(list->GetFont());
    EXPECT_EQ(list->GetColumnWidth(1), dc.GetTextExtent("Description").x + 15);
    const int descriptionWidth = list->GetColumnWidth(1);
    // Inserting at 0 shifts the others right: the untitled column becomes 1 and "Description"
    // becomes 2, each taking its width along.
    EXPECT_EQ(list->AddColumn("First", 0), 0);
    EXPECT_EQ(list->GetColumnTitle(0), "First");
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(list->GetColumnWidth(1), 15); // the others keep their widths
    EXPECT_EQ(list->GetColumnWidth(2), descriptionWidth);
    // The 9 shows that GetColumnOrder appends to the vector it is given and doesn't replace its
    // contents. A caller that reuses a vector must clear it first, as happens below.
    std::vector<int> order { 9 };
    list->GetColumnOrder(order);
    EXPECT_EQ(order, (std::vector<int> { 9, 0, 1, 2 }));
    // An empty order is kept as given: the next read adds nothing, rather than falling back to 0,
    // 1, 2.
    list->SetColumnOrder({});
    order.clear();
    list->GetColumnOrder(order);
    EXPECT_TRUE(order.empty());

    EXPECT_TRUE(list->DeleteColumn(0));
    EXPECT_FALSE(list->DeleteColumn(7));
    EXPECT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(list->GetColumnWidth(1), descriptionWidth);
    EXPECT_TRUE(list->SetColumnTitle(0, "Renamed"));
    EXPECT_EQ(list->GetColumnTitle(0), "Renamed");
}

TEST_F(ListFrame, AddItemInsertsRowsAndSetsCells)
{
    list->AddColumn("Name");
    list->AddColumn("Value");
    const struct
    {
        const char* name;
        int item;
        int column;
        const char* text;
        int result;
    } cases[] = {
        { "first row", 0, 0, "b", 0 },
        { "past the end appends", 7, 0, "c", 1 },
        { "before the first", 0, 0, "a", 0 },
        { "a cell", 1, 1, "one", 1 },
        { "a cell of a missing row", 5, 1, "none", 0 },
    };
    // The cases build on each other and must run in this order. Column 0 inserts a row and answers
    // its index: "b" makes [b], "c" at 7 is appended as row 1, "a" at 0 gives [a, b, c]. Another
    // column writes into an existing row and answers 1, or 0 when the row is missing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list->AddItem(c.item, c.column, c.text), c.result);
    }
    // The number is stored as the text "42". The answer is 1 for success, not the row, which is 2.
    EXPECT_EQ(list->AddItem(2, 1, 42L), 1);
    EXPECT_EQ(column(0), (std::vector<std::string> { "a", "b", "c" }));
    EXPECT_EQ(column(1), (std::vector<std::string> { "", "one", "42" }));
}

TEST_F(ListFrame, ItemDataStatesAndSelection)
{
    list->AddColumn("Name");
    std::vector<int> changed;
    list->onItemChanged = [&](int row) { changed.push_back(row); };
    for (int i = 0; i < 4; ++i) {
        list->InsertItem(i, "row " + std::to_string(i));
        list->SetItemData(i, 100 + i);
    }
    EXPECT_EQ(list->GetItemData(2), 102);
    list->SetItemState(1, editor::LVIS_SELECTED, editor::LVIS_SELECTED);
    // The mask names the bits to write and the state gives their values, so selection and state
    // image change in one call.
    list->SetItemState(3, editor::LVIS_SELECTED | 0x3000, editor::LVIS_SELECTED | editor::LVIS_STATEIMAGEMASK);
    EXPECT_EQ(list->GetSelectedCount(), 2);
    EXPECT_EQ(list->GetNextSelectedItem(-1), 1);
    EXPECT_EQ(list->GetNextSelectedItem(1), 3);
    EXPECT_EQ(list->GetItemState(3, editor::LVIS_STATEIMAGEMASK), 0x3000u);
    // One notice per SetItemState call, even for row 3 where two kinds of state changed. Inserting
    // the rows and setting their data gave none.
    EXPECT_EQ(changed, (std::vector<int> { 1, 3 }));
    const std::vector<int> rows = list->selection().rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), 3), rows.end());

    std::vector<std::intptr_t> deleted;
    list->onDeleteItem = [&](int, std::intptr_t data) { deleted.push_back(data); };
    // Removing row 1 moves the selected row 3 up to 2, which is where the selection is found
    // below.
    EXPECT_TRUE(list->DeleteItem(1));
    EXPECT_FALSE(list->DeleteItem(9));
    EXPECT_EQ(list->GetSelectedCount(), 1);
    EXPECT_EQ(list->GetNextSelectedItem(-1), 2);
    list->DeleteAllItems();
    // 101 comes from the single delete. DeleteAllItems then reports the remaining rows from last
    // to first: 103, 102, 100. The refused delete of row 9 reports nothing.
    EXPECT_EQ(deleted, (std::vector<std::intptr_t> { 101, 103, 102, 100 }));
    EXPECT_EQ(list->GetItemCount(), 0);
}

// The selection the list keeps between changes follows every change of its rows and their states:
// each read agrees with the states read row by row, and the stamp moves with each change.
TEST_F(ListFrame, TheSelectionKeptFollowsEveryChangeOfTheRows)
{
    list->AddColumn("Name");
    for (int i = 0; i < 6; ++i)
        list->InsertItem(i, "row " + std::to_string(i));
    // The reference for the kept selection: it asks each row for its state and uses none of the
    // list's selection calls.
    const auto byRows = [&] {
        std::vector<int> rows;
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemState(row, editor::LVIS_SELECTED))
                rows.push_back(row);
        return rows;
    };
    const auto focusedByRows = [&] {
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemState(row, editor::LVIS_FOCUSED))
                return row;
        return -1;
    };
    // Each step starts from the rows the previous one left. The selection goes {2}, {2, 4}, then
    // {3, 5} after the insert at 0, {4} after row 3 is deleted, {1} when the six rows are
    // reversed, and {3} when two rows go in at 1.
    const struct
    {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        { "a row selected", [&] { list->SetItemState(2, editor::LVIS_SELECTED, editor::LVIS_SELECTED); } },
        { "another selected and focused",
            [&] { list->SetItemState(4, editor::LVIS_SELECTED | editor::LVIS_FOCUSED, editor::LVIS_SELECTED | editor::LVIS_FOCUSED); } },
        { "a row inserted before them", [&] { list->InsertItem(0, "new"); } },
        { "a selected row deleted", [&] { list->DeleteItem(3); } },
        { "the rows reordered", [&] {
             std::vector<int> order(static_cast<std::size_t>(list->GetItemCount()));
             for (std::size_t i = 0; i < order.size(); ++i)
                 order[i] = static_cast<int>(order.size() - 1 - i);
             list->ReorderItems(order);
         } },
        { "rows inserted at once", [&] { list->InsertCallbackItems(1, { 7, 8 }, { -1, -1 }); } },
        { "every row selected", [&] { list->SetAllItemStates(editor::LVIS_SELECTED, editor::LVIS_SELECTED); } },
        { "the grid's own selection", [&] { list->setSelection(vork::ModelSelection(vork::ModelIndex(1, -1))); } },
        { "item data replaced", [&] { list->SetItemData(1, 99); } },
        { "every row deleted", [&] { list->DeleteAllItems(); } },
    };
    std::uint64_t stamp = list->GetRowsStamp();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Compared with the stamp of the step before, so each change must move it, including one
        // that leaves the selection alone, such as replacing item data.
        EXPECT_NE(list->GetRowsStamp(), stamp);
        stamp = list->GetRowsStamp();
        const std::vector<int> expected = byRows();
        EXPECT_EQ(list->GetSelectedRows(), expected);
        EXPECT_EQ(list->GetSelectedCount(), static_cast<int>(expected.size()));
        EXPECT_EQ(list->GetNextSelectedItem(-1), expected.empty() ? -1 : expected.front());
        if (expected.size() > 1)
            EXPECT_EQ(list->GetNextSelectedItem(expected.front()), expected[1]);
        // Starting at the row count, one past the last row, finds nothing instead of wrapping to
        // the top. After the last step this also covers an empty list, where the start is 0.
        EXPECT_EQ(list->GetNextSelectedItem(list->GetItemCount()), -1);
        EXPECT_EQ(list->GetFocusedRow(), focusedByRows());
    }
}

// Setting a state on every row at once: the rows whose state changes are told in order, the grid's
// selection is the rows' as one change, the other state bits stay, and the focus can only go.
TEST_F(ListFrame, AStateForEveryRowAtOnce)
{
    list->AddColumn("Name");
    for (int i = 0; i < 5; ++i)
        list->InsertItem(i, "row " + std::to_string(i));
    // Row 2 starts out different from the rest, and the callbacks are attached only afterwards, so
    // this setup isn't counted.
    list->SetItemState(2, editor::LVIS_SELECTED | editor::LVIS_FOCUSED | 0x2000,
        editor::LVIS_SELECTED | editor::LVIS_FOCUSED | editor::LVIS_STATEIMAGEMASK);
    std::vector<int> changed;
    list->onItemChanged = [&](int row) { changed.push_back(row); };
    int selections = 0;
    list->selectionChanged.connect(list, [&](const vork::ModelSelection&) { ++selections; });
    struct Case
    {
        const char* name;
        unsigned state;
        unsigned mask;
        std::vector<int> changed;
        int selected;
        int focused;
    };
    // Only rows whose bits really change are reported. Row 2 is already selected, so selecting all
    // tells 0, 1, 3 and 4. Asking for focus everywhere gives it to no row and takes it from row 2,
    // hence { 2 } and a focus of -1 from then on.
    const Case cases[] = {
        { "select all", editor::LVIS_SELECTED, editor::LVIS_SELECTED, { 0, 1, 3, 4 }, 5, 2 },
        { "again: nothing changes", editor::LVIS_SELECTED, editor::LVIS_SELECTED, {}, 5, 2 },
        { "a focus is not given to every row", editor::LVIS_FOCUSED, editor::LVIS_FOCUSED, { 2 }, 5, -1 },
        { "select none", 0, editor::LVIS_SELECTED, { 0, 1, 2, 3, 4 }, 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changed.clear();
        selections = 0;
        list->SetAllItemStates(c.state, c.mask);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(list->GetSelectedCount(), c.selected);
        EXPECT_EQ(list->selection().rows().size(), static_cast<std::size_t>(c.selected));
        // At most one, not exactly one, since the repeated select-all has nothing to announce.
        EXPECT_LE(selections, 1) << "one selection change for all rows";
        EXPECT_EQ(list->GetFocusedRow(), c.focused);
        // The masks leave out the state image bits, so row 2 must keep its 0x2000 throughout.
        EXPECT_EQ(list->GetItemState(2, editor::LVIS_STATEIMAGEMASK), 0x2000u);
    }
    // The lambda refers to a local vector that ends with this body, while the list lives until the
    // fixture is torn down.
    list->onItemChanged = nullptr;
}

TEST_F(ListFrame, ARowsTextColourIsWhatItsCellsAreDrawnWith)
{
    list->AddColumn("Name");
    list->AddColumn("Value");
    for (int i = 0; i < 3; ++i) {
        list->InsertItem(i, "row " + std::to_string(i));
        list->SetItemText(i, 1, "v");
    }
    EXPECT_EQ(list->GetItemTextColour(0), editor::CLR_DEFAULT);
    EXPECT_TRUE(list->SetItemTextColour(1, 0x808080));
    // Grey has equal bytes and would look right in either byte order; this value is the one that
    // pins the order down.
    EXPECT_TRUE(list->SetItemTextColour(2, 0x0000FF)); // red in the low byte
    EXPECT_FALSE(list->SetItemTextColour(7, 0x808080));
    EXPECT_EQ(list->GetItemTextColour(1), 0x808080u);
    EXPECT_EQ(list->GetItemTextColour(7), editor::CLR_DEFAULT);

    wxBitmap bitmap(40, 20);
    wxMemoryDC dc(bitmap);
    // Asks the list for a cell's colours through a paint context on a memory bitmap, so no window
    // has to be shown or painted.
    const auto drawnWith = [&](int row, int column, int state) {
        vork::gui::wx::GridCellPaintContext context(list, dc, wxRect(0, 0, 40, 20), row, column, state);
        wxColour background;
        wxColour text;
        list->cellColours(context, &background, &text);
        return text;
    };
    const wxColour plain = drawnWith(0, 0, 0);
    // If the default text were this same grey, the comparisons below would pass without the row
    // colour being used.
    EXPECT_NE(plain, wxColour(128, 128, 128));
    EXPECT_EQ(drawnWith(1, 0, 0), wxColour(128, 128, 128));
    EXPECT_EQ(drawnWith(1, 1, 0), wxColour(128, 128, 128)); // the whole row
    EXPECT_EQ(drawnWith(2, 0, 0), wxColour(255, 0, 0));
    EXPECT_NE(drawnWith(1, 0, vork::gui::wx::CellSelected), wxColour(128, 128, 128)); // selection colours win

    // moving rows moves their colours; the default comes back
    list->DeleteItem(0);
    EXPECT_EQ(list->GetItemTextColour(0), 0x808080u);
    EXPECT_TRUE(list->SetItemTextColour(0, editor::CLR_DEFAULT));
    // Row 0 is now the former row 1, so its grey has gone and the default text colour is back.
    EXPECT_EQ(drawnWith(0, 0, 0), plain);
}

TEST_F(ListFrame, ShowsItsRowsUnderTheHeader)
{
    list->AddColumn("Object Status");
    list->AddColumn("Description");
    list->AddItem(0, 0, "Error");
    list->AddItem(0, 1, "Name is not unique");
    list->AddItem(1, 0, "Warning");
    list->AddItem(1, 1, "Multiple warnings");
    list->SetColumnWidth(0, editor::LVSCW_AUTOSIZE_USEHEADER);
    list->SetColumnWidth(1, editor::LVSCW_AUTOSIZE_USEHEADER);
    frame->Show();
    ASSERT_TRUE(pumpUntil([this] { return list->IsShownOnScreen(); }));
    pumpFor(100);
    vork::gui::wx::testing::saveScreenshot(frame, "report-list");
    // The longest cell text is wider than the title "Description", so sizing to the header alone
    // would fail here.
    EXPECT_GE(list->GetColumnWidth(1), list->GetTextExtent("Name is not unique").x);
}


TEST_F(ListFrame, CallbackRowsGoInAtOnceAndMoveWholeWhenReordered)
{
    list->AddColumn("Name");
    list->AddColumn("Value");
    // Answers with the row's current number, so a text shows which position was asked for.
    list->onGetItemText = [](int row, int column) { return "r" + std::to_string(row) + "c" + std::to_string(column); };
    list->InsertItem(0, "fixed");
    list->InsertItem(1, "last");
    EXPECT_EQ(list->InsertCallbackItems(1, { 10, 11, 12 }, { 0, 1, 2 }), 1);
    ASSERT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(column(0), (std::vector<std::string> { "fixed", "r1c0", "r2c0", "r3c0", "last" }));
    // Rows added with InsertItem don't ask the callback: their unset second cell stays empty,
    // while the three callback rows answer for both columns.
    EXPECT_EQ(column(1), (std::vector<std::string> { "", "r1c1", "r2c1", "r3c1", "" }));
    const std::intptr_t data[] = { 0, 10, 11, 12, 0 };
    const int images[] = { -1, 0, 1, 2, -1 };
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list->GetItemData(row), data[row]);
        EXPECT_EQ(list->GetItemImage(row), images[row]);
    }

    // Where rows go, and what is refused: the index of the first, -1 when the lists differ in length.
    const struct
    {
        int at;
        std::vector<std::intptr_t> data;
        std::vector<int> images;
        int answer;
        int count;
    } inserts[] = {
        { 99, { 20 }, { 3 }, 5, 6 },
        { -1, { 21 }, { 3 }, 6, 7 },
        { 0, {}, {}, 0, 7 },
        { 0, { 22, 23 }, { 1 }, -1, 7 },
    };
    // The rows add up from case to case. Both 99 and -1 append, giving rows 5 and 6; empty lists
    // answer the position and add nothing; lists of unequal length are refused whole.
    for (const auto& insert : inserts) {
        SCOPED_TRACE(insert.at);
        EXPECT_EQ(list->InsertCallbackItems(insert.at, insert.data, insert.images), insert.answer);
        EXPECT_EQ(list->GetItemCount(), insert.count);
    }
    EXPECT_EQ(list->GetItemData(5), 20);
    EXPECT_EQ(list->GetItemData(6), 21);
    EXPECT_EQ(list->GetItemText(6, 1), "r6c1");

    // A reorder moves a row's data, image, state and texts together and keeps one selection.
    list->SetItemState(1, editor::LVIS_SELECTED | editor::LVIS_FOCUSED, editor::LVIS_SELECTED | editor::LVIS_FOCUSED);
    // Reversing seven rows sends row r to 6 - r: the selected row 1 with data 10 goes to 5, "last"
    // from 4 to 2, "fixed" from 0 to 6, and row 3 stays.
    ASSERT_TRUE(list->ReorderItems({ 6, 5, 4, 3, 2, 1, 0 }));
    EXPECT_EQ(list->GetItemData(5), 10);
    EXPECT_EQ(list->GetItemImage(5), 0);
    EXPECT_EQ(list->GetItemText(2, 0), "last");
    EXPECT_EQ(list->GetItemText(6, 0), "fixed");
    EXPECT_EQ(list->GetItemText(3, 0), "r3c0");
    EXPECT_EQ(list->GetSelectedCount(), 1);
    EXPECT_EQ(list->GetNextSelectedItem(-1), 5);
    EXPECT_EQ(list->GetItemState(5, editor::LVIS_FOCUSED), editor::LVIS_FOCUSED);
    EXPECT_EQ(list->selection().rows(), std::vector<int> { 5 });
    // An order must name each row exactly once. These are too short, repeat 5, go past the end
    // with 7, and go below zero; after each refusal rows 0 and 5 still hold the data they had.
    for (const std::vector<int>& bad : { std::vector<int> { 0, 1, 2 }, std::vector<int> { 0, 1, 2, 3, 4, 5, 5 },
             std::vector<int> { 0, 1, 2, 3, 4, 5, 7 }, std::vector<int> { -1, 1, 2, 3, 4, 5, 6 } }) {
        SCOPED_TRACE(bad.back());
        EXPECT_FALSE(list->ReorderItems(bad));
        EXPECT_EQ(list->GetItemData(5), 10);
        EXPECT_EQ(list->GetItemData(0), 21);
    }
}

TEST_F(ListFrame, AStateImageAskedWhenDrawnReplacesTheStoredOne)
{
    list->AddColumn("Name");
    wxBitmap small(8, 8);
    wxBitmap large(12, 12);
    list->SetStateImages({ small, large });
    list->InsertItem(0, "a");
    list->InsertItem(1, "b");
    // The state image bits count from one in steps of 0x1000: 0x1000 picks the first image, 8
    // wide, 0x2000 the second, 12 wide, and 0 means no image.
    list->SetItemState(0, 0x1000, editor::LVIS_STATEIMAGEMASK);
    list->SetItemState(1, 0x1000, editor::LVIS_STATEIMAGEMASK);
    // Reads the icon through the model, as a cell's icon role, and gives 0 when there is none.
    const auto iconWidth = [this](int row) {
        const vork::Variant value = list->model()->data(list->index(row, 0), vork::RoleIcon);
        return vork::isBlank(value) ? 0 : value.toBitmap().GetWidth();
    };
    EXPECT_EQ(iconWidth(0), 8);
    EXPECT_EQ(iconWidth(1), 8);
    std::vector<int> asked;
    list->onGetStateImage = [&asked](int row) {
        asked.push_back(row);
        return row == 1 ? 0x2000u : 0x0000u;
    };
    // An answer of 0 from the callback hides the image even though the row still stores 0x1000.
    EXPECT_EQ(iconWidth(0), 0);
    EXPECT_EQ(iconWidth(1), 12);
    // Each read of the icon asks once, for that row only; setting the callback asks nothing by
    // itself.
    EXPECT_EQ(asked, (std::vector<int> { 0, 1 }));
    list->onGetStateImage = nullptr;
}

} // namespace
