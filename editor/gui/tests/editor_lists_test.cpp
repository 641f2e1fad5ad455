// The editor's object list: rows that own their view data, texts cut at a line break, the selected
// rows' iteration, column sets with and without a column manager, and sorting.
#include "editor/gui/editor_lists.h"

#include "editor/data/database.h"
#include "editor/gui/image_lists.h"
#include "editor/gui/object_status_dialog.h"
#include "editor/document/sgb_document.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/view_data_root.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>

namespace editor {
namespace {

// Exercises the list and grid controls in a real frame, on rows whose view data counts its own
// deletions. A fixture builds the frame, the control and its columns; a test puts rows in through
// the add calls and reads texts, images, states and order back through the control's getters.
// Whether a row kept, let go of or deleted its object is read from the fixture's counter, which
// the views reach by reference. That counter and the document must therefore outlive the window,
// and the destructors pump events until the frame is gone.
class RowAd : public VDataAdRoot
{
public:
    using VDataAdRoot::VDataAdRoot;
    bool IsRelation() const override { return false; }
};

// A row object that counts its deletions and answers fixed texts and images.
class CountingView : public VSgbViewDataRoot
{
public:
    // The counter is kept as a reference and written in the destructor, so the int passed here
    // must still be alive when the view is deleted.
    CountingView(VDataAdRoot& adapter, VSgbDatabaseDocument& document, std::vector<std::string> texts, int& deletions)
        : VSgbViewDataRoot(adapter, document)
        , mTexts(std::move(texts))
        , mDeletions(deletions)
    {
    }
    // An override may not have a looser exception specification than the destructor it overrides,
    // so noexcept(false) compiles only because the base destructor allows throwing as well.
    ~CountingView() noexcept(false) override { ++mDeletions; }
    void GetItemTexts(VSgbTextList& texts, int) override { texts = mTexts; }
    int GetIconIndex(bool) const override { return icon; }
    int GetStatusIconIndex(const VSgbCheckOptions*) override { return status; }
    // Set it before the view is handed to a row: the update test sets 5 ahead of UpdateItemTexts
    // and then finds image 5 in the row.
    int icon = 8;
    // The value already stands in the bits of LVIS_STATEIMAGEMASK, the image index shifted left by
    // 12: 0x5000 is index 5, and 0 leaves the row without a status image.
    int status = 0;
    std::string GetName() const override { return mTexts.empty() ? std::string() : mTexts[0]; }
    void FillListView(VSgbExplorerList&, const VSgbUpdateHint*) override { }
    void UpdateListView(VSgbExplorerList&, const VSgbUpdateHint*) override { }
    void GetAllColumnTitles(VSgbColumnTitles&) override { }
    void StoreColumnWidths(const std::vector<int>&) override { }
    int GetPropertyColumnCount() const override { return 0; }
    int GetPlugInColumnCount() const override { return 0; }
    void EditProperties() override { }
    bool EditNewObject(VSgbDoneCommands&) override { return false; }
    void Serialize(CArchive&) override { }
    bool CanEditColumn(unsigned) override { return false; }
    bool GetColumnValueList(unsigned, VSgbTextList&, bool) override { return false; }
    // Every query is counted, even one for a column past the texts, which answers an empty string.
    // The callback test reads the count to see how often the list asks.
    std::string GetColumnText(unsigned column) override
    {
        ++asked;
        return column < mTexts.size() ? mTexts[column] : std::string();
    }
    int asked = 0;
    VValidationResultSet SetColumnText(unsigned, const std::string&, VSgbDoneCommands*) override { return {}; }
    std::string GetAdName() const override { return {}; }
    std::string GetMemberName() const override { return {}; }
    std::string GetComment() const override { return {}; }
    int GetTreeMenuId() const override { return 0; }
    int GetListMenuId() const override { return 0; }
    // Identity is the address of the adapter, not the texts: two views with equal texts on
    // different adapters are different objects.
    bool IsSameObject(const VSgbViewDataRoot& other) const override { return &other.GetData() == &GetData(); }

private:
    std::vector<std::string> mTexts;
    int& mDeletions;
};

class EditorListTest : public testing::Test
{
protected:
    EditorListTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "objects", wxPoint(40, 40), wxSize(400, 240));
        list = new VSgbListCtrlEx(frame, 1200);
        list->SetSize(frame->GetClientSize());
        // Two titles but one width: the second column gets its width from the list itself.
        list->InsertListColumns({ "Name", "Value" }, { 120 });
    }
    ~EditorListTest() override
    {
        // the rows' view data count into this fixture: the window goes before its members
        if (frame)
            frame->Destroy();
        // Destroy only queues a top-level window for deletion, so events are pumped until the
        // frame has left the toolkit's window list. When a test has set frame to null, Find
        // returns nothing and the wait ends at once.
        qor::testing::pumpUntil([this] { return !wxTopLevelWindows.Find(frame); });
    }
    // The caller gets a bare pointer. A row that takes it becomes its owner; a view that no row
    // holds, or that a row has let go of, must be deleted by the test.
    CountingView* view(std::vector<std::string> texts)
    {
        return new CountingView(*new RowAd(document.GetDatabase()), document, std::move(texts), deletions);
    }
    void addRows(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        // Inserting at the current count appends, so the rows stand in the order given until
        // something sorts them.
        for (const auto& row : rows)
            list->AddViewItem(list->GetItemCount(), view({ row.first, row.second }), 0);
    }
    // Reads the first column from top to bottom, so one comparison covers both which rows are left
    // and their order.
    std::vector<std::string> names() const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts.push_back(list->GetItemText(row, 0));
        return texts;
    }

    // Members are destroyed after the destructor's body, so the document and the counter are still
    // there while the pumped deletion of the frame takes the views with it.
    VSgbDatabaseDocument document;
    int deletions = 0;
    // A test that destroys the frame itself sets this to null, which keeps the destructor from
    // destroying it a second time.
    wxFrame* frame = nullptr;
    VSgbListCtrlEx* list = nullptr;
};

// Updating a row rewrites its texts (first lines only), its picture and its view data; without view
// data the picture stays as it was.
TEST_F(EditorListTest, UpdatingARowRewritesItsTextsPictureAndViewData)
{
    CountingView* first = view({ "Engine", "0x10" });
    list->AddItemTexts(0, first, { "Engine", "0x10" });
    CountingView* second = view({ "Brake", "0x20" });
    second->icon = 5;
    // The return value is 1 for the row changed. The text is cut at the line break and marked with
    // three dots, and the row now holds second instead of first.
    EXPECT_EQ(list->UpdateItemTexts(0, second, { "Brake\r\nsecond line", "0x20" }), 1);
    EXPECT_EQ(list->GetItemText(0, 0), "Brake...");
    EXPECT_EQ(list->GetItemText(0, 1), "0x20");
    EXPECT_EQ(list->GetItemImage(0), 5);
    EXPECT_EQ(list->GetViewData(0), second);
    delete first; // the row let go of it

    // One text for two columns: only column 0 is rewritten, and column 1 keeps the 0x20 of the
    // previous update.
    EXPECT_EQ(list->UpdateItemTexts(0, nullptr, { "Plain" }), 1);
    EXPECT_EQ(list->GetItemText(0, 0), "Plain");
    EXPECT_EQ(list->GetItemText(0, 1), "0x20");
    EXPECT_EQ(list->GetItemImage(0), 5);
    EXPECT_EQ(list->GetViewData(0), nullptr);
    // The update with a null view detached second without deleting it, so it has to be freed here.
    delete second;
    // The picture and a single text can be set directly, without any view data behind the row.
    EXPECT_EQ(list->SetItemIcon(0, 3), 1);
    EXPECT_EQ(list->GetItemImage(0), 3);
    EXPECT_EQ(list->SetSubItemText(0, 1, "0x30"), 1);
    EXPECT_EQ(list->GetItemText(0, 1), "0x30");

    // A row added without view data has no picture.
    EXPECT_EQ(list->AddItemTexts(1, nullptr, { "Loose" }), 1);
    EXPECT_EQ(list->GetItemText(1, 0), "Loose");
    EXPECT_EQ(list->GetItemImage(1), -1);
}

TEST_F(EditorListTest, RowsShowTheirFirstLineAndOwnTheirViewData)
{
    CountingView* first = view({ "Engine\r\nsecond line", "0x10" });
    EXPECT_EQ(list->AddItemTexts(0, first, { "Engine\r\nsecond line", "0x10" }), 1); // one row, not its index
    EXPECT_EQ(list->GetItemText(0, 0), "Engine...");
    EXPECT_EQ(list->GetItemText(0, 1), "0x10");
    EXPECT_EQ(list->GetItemImage(0), 8);
    EXPECT_EQ(list->GetViewData(0), first);
    EXPECT_EQ(list->GetColumnWidth(0), 120);
    EXPECT_GT(list->GetColumnWidth(1), 0); // fitted to the title
    EXPECT_EQ(list->FindItemOfAdapter(first->GetData()), 0);
    // This view has an adapter of its own and never enters the list, so the lookup gives -1 and
    // the unique_ptr, not a row, frees it.
    const std::unique_ptr<CountingView> stranger(view({ "elsewhere" }));
    EXPECT_EQ(list->FindItemOfAdapter(stranger->GetData()), -1);

    list->RefreshItem(0, nullptr);
    EXPECT_EQ(list->GetItemState(0, LVIS_STATEIMAGEMASK), 0u); // code 0: no status image
    // Adding, looking up and refreshing leave the view alive. The stranger is not counted yet, as
    // it goes only at the end of the test's scope.
    EXPECT_EQ(deletions, 0);
}

TEST_F(EditorListTest, CallbackRowsAskTheirViewDataEachTime)
{
    // A single carriage return cuts the text as well, not just the pair with a line feed.
    CountingView* row = view({ "Gear\rshift", "3" });
    EXPECT_EQ(list->AddCallbackItem(0, row), 1); // one row, not its index
    EXPECT_EQ(list->GetItemImage(0), 8);
    EXPECT_EQ(list->GetItemText(0, 0), "Gear...");
    EXPECT_EQ(list->GetItemText(0, 1), "3");
    // Two texts read, two questions: neither adding the row nor reading its image has asked for a
    // text.
    EXPECT_EQ(row->asked, 2);
    list->GetItemText(0, 1);
    EXPECT_EQ(row->asked, 3); // asked again, not kept
    // Once set, the owner's callback comes before the view data: column 1 now reads owner 1 where
    // the view would answer 3.
    list->onGetItemText = [](int, int column) { return "owner " + std::to_string(column); };
    EXPECT_EQ(list->GetItemText(0, 1), "owner 1");
}

TEST_F(EditorListTest, DeletingSelectedRowsDeletesTheirViewData)
{
    addRows({ { "a", "1" }, { "b", "2" }, { "c", "3" }, { "d", "4" }, { "e", "5" }, { "f", "6" } });
    // Starts at -1 so that the 0 expected after an empty search must have been written by the
    // call.
    int position = -1;
    EXPECT_EQ(list->GetFirstSelectedViewData(position), nullptr);
    EXPECT_EQ(position, 0);
    list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(5, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<std::string> walked;
    // The position is the cursor between the two calls and must be passed on unchanged. A null
    // result ends the walk, and the position is then back at 0.
    for (VSgbViewDataRoot* selected = list->GetFirstSelectedViewData(position); selected;
         selected = list->GetNextSelectedViewData(position))
        walked.push_back(selected->GetName());
    EXPECT_EQ(walked, (std::vector<std::string> { "c", "f" }));
    EXPECT_EQ(position, 0);

    // The rows below close up as each one goes: with c at index 2 removed, f moves from 5 to 4.
    // The remaining names show that the right rows went.
    EXPECT_TRUE(list->DeleteSelectedItems());
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(names(), (std::vector<std::string> { "a", "b", "d", "e" }));
    EXPECT_TRUE(list->DeleteRow(0));
    EXPECT_EQ(deletions, 3);
}

TEST_F(EditorListTest, DestroyingTheListDeletesEveryViewDataOnce)
{
    addRows({ { "a", "1" }, { "b", "2" }, { "c", "3" } });
    // Deletes the three views and clears the pointers in their rows, so that destroying the list
    // later cannot delete them again.
    list->ReleaseViewData();
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(list->GetViewData(0), nullptr);
    addRows({ { "d", "4" }, { "e", "5" } });
    frame->Destroy();
    // The fixture's destructor must not touch a window that is already on its way out.
    frame = nullptr;
    qor::testing::pumpFor(50); // the toolkit deletes the window
    // 3 released earlier plus the 2 added afterwards; freeing the released ones again would push
    // the count beyond 5.
    EXPECT_EQ(deletions, 5);
}

TEST_F(EditorListTest, ClearingRowsAndColumns)
{
    addRows({ { "a", "1" }, { "b", "2" } });
    EXPECT_TRUE(list->DeleteAllRows());
    EXPECT_EQ(deletions, 2);
    addRows({ { "c", "3" } });
    // Goes further than DeleteAllRows: the columns are removed too, and the view data of the
    // remaining row is deleted with it.
    EXPECT_TRUE(list->DeleteAllItemsAndColumns());
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetColumnCount(), 0);
}

TEST_F(EditorListTest, SetColumnsReplacesTheListsColumns)
{
    const std::vector<std::string> seven { "c0", "c1", "c2", "c3", "c4", "c5", "c6" };
    list->SetColumns(seven, {}, nullptr);
    EXPECT_EQ(list->GetColumnCount(), 7);
    // The new set takes the place of the seven columns instead of being appended to them, so 5 are
    // left and not 12.
    list->SetColumns({ "t0", "t1", "t2", "t3", "t4" }, { 50, 60, 70, 80, 90 }, nullptr);
    // Fatal on purpose of the lines below, which index columns 3 and 4.
    ASSERT_EQ(list->GetColumnCount(), 5);
    EXPECT_EQ(list->GetColumnTitle(3), "t3");
    EXPECT_EQ(list->GetColumnWidth(4), 90);

    VSgbColumnManager columns({ "t0", "t1", "t2", "t3", "t4" }, "View_Test");
    columns.HideColumn(1, false);
    // Titles and widths are given for all five columns, and the hidden one is skipped in both:
    // shown column 1 is t2 with width 70, not t1 with 60.
    list->SetColumns({ "t0", "t1", "t2", "t3", "t4" }, { 50, 60, 70, 80, 90 }, &columns);
    ASSERT_EQ(list->GetColumnCount(), 4);
    EXPECT_EQ(list->GetColumnTitle(1), "t2");
    EXPECT_EQ(list->GetColumnWidth(1), 70);
    std::vector<int> widths;
    // Yields one width for each shown column, four here, so these indexes are those of the list
    // and not of the full set.
    list->GetColumnWidths(widths);
    EXPECT_EQ(widths, (std::vector<int> { 50, 70, 80, 90 }));
}

TEST_F(EditorListTest, SortingByClickedColumns)
{
    // As plain text, column 1 would sort 0x0A, 10, 9, which is c, b, a. The expected a, b, c puts
    // 9 ahead of the other two, so the values are not compared as text.
    addRows({ { "b", "10" }, { "a", "9" }, { "c", "0x0A" } });
    EXPECT_EQ(list->SortByColumn(1), 1); // first click: ascending
    EXPECT_EQ(names(), (std::vector<std::string> { "a", "b", "c" }));
    list->SortByColumn(1);
    EXPECT_FALSE(list->IsSortAscending());
    EXPECT_EQ(names(), (std::vector<std::string> { "c", "b", "a" }));
    list->SortByColumn(0); // another column keeps the direction
    EXPECT_EQ(names(), (std::vector<std::string> { "c", "b", "a" }));
    // Resort uses the column and direction of the last sort, here column 0 descending, so d comes
    // first.
    list->AddViewItem(0, view({ "d", "1" }), 0);
    EXPECT_EQ(list->Resort(), 1);
    EXPECT_EQ(names(), (std::vector<std::string> { "d", "c", "b", "a" }));
    EXPECT_EQ(list->GetSortColumn(), 0);
    EXPECT_EQ(list->GetViewData(0)->GetName(), "d"); // view data moved with the rows
}

// The same arrangement for the grid control, with status images set. The destructor destroys
// whatever frame points to, so a test that destroys the frame early must put another one in its
// place.
class ObjectGridTest : public testing::Test
{
protected:
    ObjectGridTest()
    {
        SetStatusImages(VSgbImageListStatus(false).Images());
        frame = new wxFrame(nullptr, wxID_ANY, "object grid", wxPoint(40, 40), wxSize(400, 160));
        grid = new VSgbGridListCtrl(frame, 1300);
        grid->SetGridStyle();
        grid->SetSize(frame->GetClientSize());
        grid->InsertColumn(0, "Name", 150);
        grid->InsertColumn(1, "Id", 80);
        grid->InsertColumn(2, "Comment", 140);
    }
    ~ObjectGridTest() override
    {
        frame->Destroy();
        qor::testing::pumpUntil([this] { return !wxTopLevelWindows.Find(frame); });
        // The images are set through a free function and not on the grid, so they would otherwise
        // stay set for the tests that follow.
        SetStatusImages({});
    }
    CountingView* add(const std::string& name, const std::string& id, int icon, int status)
    {
        auto* row = new CountingView(*new RowAd(document.GetDatabase()), document, { name, id, "" }, deletions);
        // Icon and status are filled in before AddViewItem, so the row has them from the moment it
        // is added.
        row->icon = icon;
        row->status = status;
        EXPECT_EQ(grid->AddViewItem(grid->GetItemCount(), row, 0), 1); // one row, not its index
        return row;
    }

    VSgbDatabaseDocument document;
    int deletions = 0;
    wxFrame* frame;
    VSgbGridListCtrl* grid;
};

TEST_F(ObjectGridTest, RowsCarryTheirStatusImageAndOwnTheirViewData)
{
    add("Engine", "0x100", 8, 0x5000); // warning
    add("Brake", "0x200", 8, 0x7000); // error
    add("Door", "0x300", 4, 0); // code 0: no status image
    EXPECT_EQ(grid->GetItemState(0, LVIS_STATEIMAGEMASK), 0x5000u);
    EXPECT_EQ(grid->GetItemState(2, LVIS_STATEIMAGEMASK), 0u);
    EXPECT_EQ(grid->GetItemImage(2), 4);
    // The first call sorts the Id column ascending, the second turns it round, which brings 0x300,
    // Door, to the top.
    grid->SortByColumn(1);
    grid->SortByColumn(1);
    EXPECT_EQ(grid->GetItemText(0, 0), "Door");
    EXPECT_EQ(grid->GetViewData(0)->GetName(), "Door");
    EXPECT_EQ(grid->GetSortColumn(), 1);
    // The order is now Door, Brake, Engine, so this removes Brake and its view data.
    grid->DeleteItem(1);
    EXPECT_EQ(deletions, 1);
    frame->Destroy();
    // Gives the fixture's destructor a live window to destroy; the pumping below then deletes the
    // old frame and its last two views, making 3.
    frame = new wxFrame(nullptr, wxID_ANY, "placeholder");
    qor::testing::pumpFor(50);
    EXPECT_EQ(deletions, 3);
}

TEST_F(ObjectGridTest, TheFramedCurrentCellBesideTheStatusImages)
{
    add("Engine", "0x100", 8, 0x5000);
    add("Brake", "0x200", 12, 0x7000);
    add("Door", "0x300", 4, 0x1000);
    // Focus on row 1 and current column 1 together make the Id cell of Brake the current cell.
    grid->SetItemState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    grid->SetCurColumn(1);
    frame->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([this] { return grid->IsShownOnScreen(); }));
    // Refresh only marks the area as dirty; Update has it painted now, before the buffer is read.
    grid->viewport()->Refresh();
    grid->viewport()->Update();
    qor::testing::pumpFor(100);
    vork::gui::wx::testing::saveScreenshot(frame, "object-grid");
    // The comparison takes the grid's own buffer and not the screen, so the window's decoration
    // plays no part in it.
    const wxImage image = grid->bufferImage().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "object_grid_status_images.png", 8), "");
}

} // namespace
} // namespace editor
