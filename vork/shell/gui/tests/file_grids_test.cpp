// The file list and folder tree grids in real windows: the selection kept by path over refreshes,
// activation, renaming in place, the shell menu, dragging out, dropping in, new folders, and the
// tree revealing a path level by level.
#include "vork/shell/gui/file_grids.h"

#include "vork/grid/header_view.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/model/sort_proxy.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textdlg.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vork::gui::wx {
namespace {

namespace fs = std::filesystem;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

String str(const fs::path& p)
{
    return String(p.wstring());
}

// Goes through the file system path, so a folder below a known place such as Documents is compared
// in the same form as the grids produce it.
ShellPath pathOf(const fs::path& p)
{
    return ShellPath::fromFileSystemPath(str(p));
}

/// A list grid whose drag source only records what it would carry.
class RecordingListGrid : public FileListGrid
{
public:
    using FileListGrid::FileListGrid;
    // One entry for each drag started, holding the file names it carried.
    std::vector<std::vector<String>> drags;
    String folderName;

protected:
    // Replaces the native drag loop, which would hold the test until a mouse button came up. The
    // file names are copied out because the data object belongs to the caller. The answer is that
    // of a completed move.
    wxDragResult runDragSource(wxFileDataObject& data) override
    {
        std::vector<String> files;
        for (const wxString& f : data.GetFilenames())
            files.emplace_back(f);
        drags.push_back(files);
        return wxDragMove;
    }
};

// Each test gets its own frame, and the grid is the frame's child and goes with it.
class ListGridTest : public ::testing::Test
{
protected:
    // The grid has no path yet after this; a test first makes its files and then calls show.
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        frame = new wxFrame(nullptr, wxID_ANY, "file list", wxPoint(40, 40));
        grid = new RecordingListGrid(frame);
        frame->SetClientSize(wxSize(520, 260));
        grid->SetSize(frame->GetClientSize());
        frame->Show();
        grid->showFoldersAndFiles();
    }
    void TearDown() override { frame->Destroy(); }

    // Returns only when the folder's rows are in the grid, so a test may look up rows straight
    // away.
    void show(const fs::path& path)
    {
        grid->setPath(pathOf(path));
        settle();
    }
    /// Waits for the newest listing to be in the grid.
    void settle()
    {
        FileListModel* m = grid->fileModel();
        // Each request for a listing raises the generation. The two numbers agree only when the
        // last one asked for is shown, so an older listing that arrives late does not end the
        // wait.
        EXPECT_TRUE(pumpUntil([&] { return m->shownGeneration() == m->generation(); }));
        pumpFor(20);
    }
    // The row in the file model, not on the screen, and -1 if the name is not listed. Rows change
    // with each new listing, so the result should not be kept over a refresh.
    int modelRow(const std::string& name) const
    {
        FileListModel* m = grid->fileModel();
        for (int row = 0; row < m->rowCount(); ++row)
            if (m->text(ModelIndex(row, 0), RoleDisplay).utf8_string() == name)
                return row;
        return -1;
    }
    /// Selects the items of the names, as a user's clicks would.
    void select(const std::vector<std::string>& names)
    {
        ModelSelection selection;
        // Column -1 stands for the whole row. The indexes are the file model's, which is what
        // selectSource takes.
        for (const std::string& n : names)
            selection.add(ModelIndex(modelRow(n), -1));
        grid->selectSource(selection);
    }
    std::set<std::string> selectedNames() const
    {
        // A set, so the comparison does not depend on the order in which the items were selected.
        std::set<std::string> out;
        for (const ModelIndex& i : grid->sourceSelection())
            out.insert(grid->rowName(i.row()).utf8_string());
        return out;
    }
    /// The viewport point over the grid row that shows the item.
    wxPoint pointOver(const std::string& name) const
    {
        // The model row is mapped to the sorted row that the grid draws. The cell's rectangle is
        // in the scrolled content, so the start of the view is subtracted to get a viewport point:
        // a cell at y 100 in a view scrolled by 40 is at 60.
        const ModelIndex shown = grid->model()->mapFromBase(ModelIndex(modelRow(name), 0));
        const wxRect cell = grid->cellRect(shown.row(), 0);
        return wxPoint(cell.x + 5, cell.y + cell.height / 2) - grid->viewStartPixels();
    }

    fs::path folder;
    wxFrame* frame = nullptr;
    RecordingListGrid* grid = nullptr;
};

// The larger file has the later name, so sorting by name and sorting by size give different
// orders.
TEST_F(ListGridTest, ColumnsAndSortingFromTheHeader)
{
    fs::create_directories(folder / "zeta");
    qor::testing::writeFile(folder / "b.txt", std::string(5000, 'b'));
    qor::testing::writeFile(folder / "a.txt", std::string(3000, 'a'));
    show(folder);
    ASSERT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->columnAlignment(1), 2) << "sizes are right-aligned";
    EXPECT_EQ(grid->sortProxy()->sortColumn(), 0);
    EXPECT_EQ(grid->sortProxy()->sortMode(), ModelSortMode::Ascending);
    // Reads the rows as the grid shows them, after sorting, not as the model holds them.
    auto column0 = [&] {
        std::vector<std::string> out;
        for (int row = 0; row < grid->rowCount(); ++row)
            out.push_back(grid->cellText(row, 0).utf8_string());
        return out;
    };
    // By name, folders come before files, so zeta stands above a.txt.
    EXPECT_EQ(column0(), (std::vector<std::string> { "zeta", "a.txt", "b.txt" }));
    // the header's first sort of the size column is descending
    EXPECT_EQ(grid->headerView()->preferredSort(1), VorkWxHeaderSortDown);
    EXPECT_EQ(grid->headerView()->preferredSort(2), VorkWxHeaderSortUp);
    // Setting the header's indicator is what sorts the grid, and the new order can be read at
    // once. The folder goes to the end, after 5000 and 3000 bytes.
    grid->headerView()->setSortIndicator(1, VorkWxHeaderSortDown);
    EXPECT_EQ(column0(), (std::vector<std::string> { "b.txt", "a.txt", "zeta" }));
    grid->Refresh();
    grid->Update();
    testing::saveScreenshot(frame, "file-list-grid");
}

// Paints single cells through the renderer and looks at the bitmap it has set for each.
TEST_F(ListGridTest, OnlyTheNameCellOfAnItemCarriesItsIcon)
{
    qor::testing::writeFile(folder / "a.txt", "a");
    show(folder);
    ASSERT_EQ(grid->rowCount(), 1);
    ASSERT_EQ(grid->columnCount(), 4);
    FileListModelRenderer renderer(grid->fileModel());
    // An off-screen target, so the cells are painted without a paint event and whatever the window
    // shows.
    wxBitmap bitmap(200, 24, 24);
    wxMemoryDC dc(bitmap);
    const struct
    {
        const char* name;
        int row;
        int column;
        bool icon;
    } cases[] = {
        { "the name of an item", 0, 0, true },
        { "its size", 0, 1, false },
        { "its type", 0, 2, false },
        { "its date", 0, 3, false },
        { "a name past the items", 3, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The renderer keeps the bitmap of the last cell it painted. Without this reset the size
        // cell would appear to have the icon of the name cell before it.
        renderer.policy.bitmap = wxBitmap();
        // The row and column are chosen freely here, which allows row 3 in a list that holds a
        // single item.
        GridCellPaintContext context(grid, dc, wxRect(0, 0, 200, 24), c.row, c.column, 0);
        renderer.paint(context);
        EXPECT_EQ(renderer.policy.bitmap.IsOk(), c.icon);
    }
}

// Rows move when a listing changes, so the selection has to be found again by path. The test adds
// a file that shifts the rows and then removes a selected one.
TEST_F(ListGridTest, ARefreshKeepsTheSelectionByPath)
{
    for (const char* name : { "b.txt", "c.txt", "d.txt" })
        qor::testing::writeFile(folder / name, "x");
    show(folder);
    select({ "c.txt" });
    std::vector<String> announced;
    // Connected after the first selection, so only the second one is counted below.
    grid->selectedPathTextChanged.connect(nullptr, [&](const String& t) { announced.push_back(t); });
    select({ "c.txt", "d.txt" });
    ASSERT_EQ(announced.size(), 1u);
    // With several items selected the text is the path of the first, so c.txt is announced again
    // although only d.txt was added.
    EXPECT_EQ(announced[0], str(folder / "c.txt"));
    EXPECT_EQ(grid->currentPathText(), str(folder / "c.txt"));
    // c.txt is at row 1 among b, c and d. The new a.txt pushes it to row 2.
    const int before = grid->model()->mapFromBase(ModelIndex(modelRow("c.txt"), 0)).row();
    // a new file that sorts first moves the rows down; the selection stays on the same files
    qor::testing::writeFile(folder / "a.txt", "x");
    grid->refresh();
    settle();
    EXPECT_EQ(selectedNames(), (std::set<std::string> { "c.txt", "d.txt" }));
    EXPECT_EQ(grid->model()->mapFromBase(ModelIndex(modelRow("c.txt"), 0)).row(), before + 1);
    std::vector<ShellPath> paths;
    // Fills the vector in the order of the selection, with c.txt still first after the restore.
    grid->selectedPaths(paths);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_TRUE(paths[0] == pathOf(folder / "c.txt"));
    EXPECT_EQ(announced.size(), 1u) << "restoring is not a user's change";
    // a selected file that goes leaves the selection
    fs::remove(folder / "d.txt");
    grid->refresh();
    settle();
    EXPECT_EQ(selectedNames(), (std::set<std::string> { "c.txt" }));
}

// Covers both Enter keys and both kinds of item, then shows that a listener of itemActivated takes
// the place of the two signals by name.
TEST_F(ListGridTest, EnterActivatesTheCurrentItem)
{
    fs::create_directories(folder / "sub");
    qor::testing::writeFile(folder / "file.txt", "x");
    show(folder);
    std::vector<std::string> log;
    grid->folderActivated.connect(
        nullptr, [&](const String& n) { log.push_back("folder " + n.utf8_string()); });
    grid->fileActivated.connect(nullptr, [&](const String& n) { log.push_back("file " + n.utf8_string()); });
    const struct
    {
        const char* name;
        int key;
    } presses[] = { { "sub", WXK_RETURN }, { "file.txt", WXK_NUMPAD_ENTER } };
    for (const auto& p : presses) {
        select({ p.name });
        // The event is made by hand and given to the handler, so the grid needs no keyboard focus.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = p.key;
        grid->onViewportKeyDown(key);
    }
    EXPECT_EQ(log, (std::vector<std::string> { "folder sub", "file file.txt" }));
    // a listener of itemActivated takes every activation
    std::vector<ShellPath> items;
    // The earlier listeners stay connected. That the log remains at 2 entries shows that they are
    // passed over once this signal has a listener.
    grid->itemActivated.connect(nullptr, [&](ShellPath p) { items.push_back(p); });
    select({ "sub" });
    grid->activateCurrent();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0] == pathOf(folder / "sub"));
    EXPECT_EQ(log.size(), 2u);
}

// The edit is ended from the grid here, with endEdit; the test after this one ends it from the
// field.
TEST_F(ListGridTest, RenamingInPlace)
{
    qor::testing::writeFile(folder / "old.txt", "data");
    show(folder);
    // Takes the file model's row, selects it and opens the editor over its name.
    grid->rename(modelRow("old.txt"));
    TextEdit* editor = grid->nameEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getValue(), String("old.txt"));
    EXPECT_EQ(selectedNames(), (std::set<std::string> { "old.txt" }));
    testing::saveScreenshot(frame, "file-list-grid-rename");
    // Selecting the whole text makes WriteText replace the old name instead of adding to it.
    editor->SelectAll();
    editor->WriteText("new.txt");
    grid->endEdit(CloseEditorAction::Commit);
    // The renamed file comes back in a new listing. Until that is shown, modelRow would not find
    // it under the new name.
    settle();
    EXPECT_FALSE(fs::exists(folder / "old.txt"));
    EXPECT_EQ(qor::testing::readFile(folder / "new.txt"), "data");
    EXPECT_EQ(grid->editor(), nullptr);
    EXPECT_EQ(grid->nameEditor(), nullptr) << "the editor is destroyed at once";
    // a name with a separator is refused and the file stays
    grid->rename(modelRow("new.txt"));
    ASSERT_NE(grid->nameEditor(), nullptr);
    grid->nameEditor()->SelectAll();
    grid->nameEditor()->WriteText("../escaped.txt");
    grid->endEdit(CloseEditorAction::Commit);
    settle();
    EXPECT_TRUE(fs::exists(folder / "new.txt"));
    // The name would lead one level above the folder, so that is where a wrongly accepted one
    // would turn up.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "escaped.txt"));
    // The same renaming without an editor, given by path, and it reports success directly.
    EXPECT_TRUE(grid->renameItem(pathOf(folder / "new.txt"), "third.txt"));
    EXPECT_TRUE(fs::exists(folder / "third.txt"));
}

// A commit from the name field itself (Return, or its own commit) renames the file and then closes
// the field on a later pass of the event loop; a refused name closes it too and leaves the file.
TEST_F(ListGridTest, ACommitFromTheFieldRenamesAndClosesIt)
{
    struct Case
    {
        const char* name;
        bool viaReturn;
        const char* newName;
        bool renamed;
    };
    const Case cases[] = {
        { "Return in the field", true, "by-return.txt", true },
        { "a refused name by Return", true, "../escaped.txt", false },
        { "the field's own commit", false, "by-commit.txt", true },
        { "a refused name by its own commit", false, "a/b.txt", false },
    };
    qor::testing::writeFile(folder / "start.txt", "data");
    show(folder);
    // The file's name at this moment. It moves on only after a case that renames, because the next
    // case has to find the row by it.
    std::string current = "start.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->rename(modelRow(current));
        TextEdit* editor = grid->nameEditor();
        ASSERT_NE(editor, nullptr);
        // The grid's general editor and its name field are one and the same window.
        ASSERT_EQ(grid->editor(), static_cast<wxWindow*>(editor));
        editor->SelectAll();
        editor->WriteText(c.newName);
        if (c.viaReturn) {
            // Sent to the field's own handler, as a Return typed in it would be, without needing
            // the focus.
            wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->GetId());
            enter.SetEventObject(editor);
            editor->GetEventHandler()->ProcessEvent(enter);
        } else {
            editor->commit();
        }
        // The field is still handling its own event when the commit is made, so it is gone only
        // after the event loop has run again.
        EXPECT_TRUE(pumpUntil([&] { return grid->nameEditor() == nullptr; })) << "the field closes";
        EXPECT_EQ(grid->editor(), nullptr);
        settle();
        if (c.renamed) {
            EXPECT_FALSE(fs::exists(folder / current));
            EXPECT_EQ(qor::testing::readFile(folder / c.newName), "data");
            current = c.newName;
        } else {
            EXPECT_EQ(qor::testing::readFile(folder / current), "data");
            EXPECT_FALSE(fs::exists(folder.parent_path() / "escaped.txt"));
        }
        // The next case looks the row up by this name, so the list must show it by now.
        ASSERT_GE(modelRow(current), 0);
    }
}

// The tracker stands in for the popup: it sees the built menu and returns the id of the entry to
// choose, so no menu opens on the screen.
TEST_F(ListGridTest, TheShellMenuOffersRenamingOfOneItem)
{
    qor::testing::writeFile(folder / "a.txt", "a");
    qor::testing::writeFile(folder / "b.txt", "b");
    show(folder);
    std::vector<std::string> menus;
    // The lambda refers to a local vector, so the earlier tracker has to be put back before the
    // test ends.
    const ShellMenuTracker old = setShellMenuTracker([&](wxWindow*, wxMenu& menu, const wxPoint&) {
        std::string labels;
        // Stays 0 in a menu without a Rename entry, which chooses nothing.
        int rename = 0;
        for (wxMenuItem* item : menu.GetMenuItems()) {
            if (item->IsSeparator())
                continue;
            // The semicolon closes each label, so a search for Rename; cannot match the start of a
            // longer label.
            labels += item->GetItemLabelText().utf8_string() + ";";
            if (item->GetItemLabelText() == "Rename")
                rename = item->GetId();
        }
        menus.push_back(labels);
        return rename;
    });
    select({ "a.txt" });
    EXPECT_FALSE(grid->showContextMenu(wxPoint(100, 100), grid)) << "the rename hand-off carries nothing out";
    ASSERT_NE(grid->nameEditor(), nullptr) << "Rename starts in-place editing";
    EXPECT_NE(menus.back().find("Rename;"), std::string::npos);
    // Ends the edit started by the menu without renaming, so the next selection starts with no
    // editor open.
    grid->endEdit(CloseEditorAction::Cancel);
    select({ "a.txt", "b.txt" });
    grid->showContextMenu(wxPoint(100, 100), grid);
    EXPECT_EQ(menus.back().find("Rename;"), std::string::npos) << "no renaming of two items";
    // nothing selected: the folder's own menu
    grid->selectSource(ModelSelection());
    // The folder's own menu answers true although the tracker chose nothing from it, unlike the
    // hand-off to the rename editor above.
    EXPECT_TRUE(grid->showContextMenu(wxPoint(100, 100), grid));
    EXPECT_NE(menus.back().find("Paste"), std::string::npos);
    setShellMenuTracker(old);
}

// A selection can still name rows that the list no longer has. Those are dropped first, and what
// remains decides between the item's menu and the folder's.
TEST_F(ListGridTest, TheShellMenuSkipsSelectedRowsWithoutAnItem)
{
    qor::testing::writeFile(folder / "a.txt", "a");
    show(folder);
    std::vector<std::string> menus;
    const ShellMenuTracker old = setShellMenuTracker([&](wxWindow*, wxMenu& menu, const wxPoint&) {
        std::string labels;
        for (wxMenuItem* item : menu.GetMenuItems())
            if (!item->IsSeparator())
                labels += item->GetItemLabelText().utf8_string() + ";";
        menus.push_back(labels);
        return 0;
    });
    const struct
    {
        const char* name;
        // The list holds one item at row 0, so 5, 7 and 9 are all past its end.
        std::vector<int> rows;
        bool itemMenu;
    } cases[] = {
        { "the item and a row past the end", { modelRow("a.txt"), 7 }, true },
        { "only rows past the end", { 5, 9 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelSelection selection;
        for (int row : c.rows)
            selection.add(ModelIndex(row, -1));
        grid->selectSource(selection);
        // Emptied for each case, so the size check below proves that one menu was built for this
        // call.
        menus.clear();
        grid->showContextMenu(wxPoint(100, 100), grid);
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus.back().find("Rename;") != std::string::npos, c.itemMenu)
            << "one item's menu offers renaming; the folder's menu does not";
        EXPECT_EQ(menus.back().find("Paste") != std::string::npos, !c.itemMenu) << menus.back();
    }
    setShellMenuTracker(old);
}

// The paths come from the selection, so the event needs no position. They are compared as a set
// because their order does not matter.
TEST_F(ListGridTest, DraggingOutCarriesTheSelectedPaths)
{
    fs::create_directories(folder / "sub");
    qor::testing::writeFile(folder / "a.txt", "a");
    show(folder);
    select({ "a.txt", "sub" });
    GridCellEvent event;
    grid->emitCellDragStarted(event);
    ASSERT_EQ(grid->drags.size(), 1u);
    const std::set<String> carried(grid->drags[0].begin(), grid->drags[0].end());
    EXPECT_EQ(carried, (std::set<String> { str(folder / "a.txt"), str(folder / "sub") }));
}

// Runs refused and accepted drops on the same folders, and the order counts: the refused cases
// check that everything is still in place before the later ones move the files away.
TEST_F(ListGridTest, DroppingFiles)
{
    const fs::path outside = qor::testing::scratchFolder() / "outside";
    struct Case
    {
        const char* name;
        std::string over; ///< the item under the drop point; empty: the empty area
        std::vector<fs::path> files;
        bool result;
        std::vector<fs::path> thereAfter;
    };
    // The first two refusals compare real locations: here.txt already lies in the folder it is
    // dropped on, and sub/.. is the listed folder itself, which cannot go into its own sub-folder.
    const Case cases[] = {
        { "onto the files' own folder", "", { folder / "here.txt" }, false, { folder / "here.txt" } },
        { "a folder onto its own sub-folder", "sub", { folder / "sub" / ".." }, false,
            { folder / "sub" / "inner" } },
        { "a folder onto itself", "sub", { folder / "sub" }, false, { folder / "sub" / "inner" } },
        { "a relative path", "sub", { "relative.txt" }, false, { folder / "sub" / "inner" } },
        { "nothing dropped", "sub", {}, false, { folder / "sub" / "inner" } },
        { "one bad file spoils the drop", "sub", { outside / "one.txt", folder / "sub" }, false,
            { outside / "one.txt", folder / "sub" } },
        { "into the folder under the point", "sub", { outside / "one.txt", outside / "two.txt" }, true,
            { folder / "sub" / "one.txt", folder / "sub" / "two.txt" } },
        { "onto a file: into its folder", "here.txt", { outside / "three.txt" }, true,
            { folder / "three.txt" } },
        { "onto the empty area: the current folder", "", { outside / "four.txt" }, true,
            { folder / "four.txt" } },
    };
    fs::create_directories(folder / "sub" / "inner");
    qor::testing::writeFile(folder / "here.txt", "h");
    for (const char* f : { "one.txt", "two.txt", "three.txt", "four.txt" })
        qor::testing::writeFile(outside / f, f);
    show(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted drop changes the folder and leads to a new listing. The rows must have
        // settled before a point over an item is worked out.
        settle();
        // Three pixels above the viewport's bottom edge, well below the few rows of this list,
        // counts as the empty area.
        const wxPoint at
            = c.over.empty() ? wxPoint(10, grid->viewport()->GetClientSize().y - 3) : pointOver(c.over);
        std::vector<String> files;
        for (const fs::path& f : c.files)
            files.push_back(str(f));
        // One result for the whole drop: a single unusable path makes it false, and the good file
        // listed before it is not moved either.
        EXPECT_EQ(grid->dropFiles(at, files), c.result);
        for (const fs::path& p : c.thereAfter)
            EXPECT_TRUE(fs::exists(p)) << p;
    }
    // The accepted drop took the file from its old place, so it was moved and not copied.
    EXPECT_FALSE(fs::exists(outside / "one.txt"));
}

// Calls the drop target's own functions, as wx would during a drag, with no real drag going on.
TEST_F(ListGridTest, DraggingOverAnyRowReportsACopy)
{
    fs::create_directories(folder / "sub");
    qor::testing::writeFile(folder / "a.txt", "a");
    show(folder);
    // The viewport owns its drop target, so the test only borrows the pointer.
    auto* target = dynamic_cast<FileListGridDropTarget*>(grid->viewport()->GetDropTarget());
    ASSERT_NE(target, nullptr);
    for (const char* name : { "sub", "a.txt" }) {
        SCOPED_TRACE(name);
        const wxPoint at = pointOver(name);
        // The suggested result is a move and the answer is still a copy, over a folder and over a
        // file alike.
        EXPECT_EQ(target->OnDragOver(at.x, at.y, wxDragMove), wxDragCopy);
        // The marked drop row is in the grid's sorted numbering, so it is mapped back before it is
        // compared with the model's row.
        EXPECT_EQ(grid->model()->mapToBase(grid->dropTargetIndex()).row(), modelRow(name));
    }
    target->OnLeave();
    // Leaving takes the mark off, so no row stays highlighted after a drag that went elsewhere.
    EXPECT_FALSE(grid->dropTargetIndex().isValid());
    // wxWidgets asks for the dropped data only after a true answer here.
    EXPECT_TRUE(target->OnDrop(1, 1));
}

// Answers the name dialog four times: three names that are refused and one that is taken.
TEST_F(ListGridTest, NewFolderTakesOnlyAPlainName)
{
    show(folder);
    std::string typed;
    // Called for each dialog that opens. The name is captured by reference, so it has to be set
    // before createNewFolder runs.
    testing::DialogAnswerer answerer("file-list-new-folder", [&](wxDialog* d) {
        auto* entry = dynamic_cast<wxTextEntryDialog*>(d);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetTitle(), "New Folder");
        entry->SetValue(typed);
        d->EndModal(wxID_OK);
    });
    for (const char* name : { "../escape", "a/b", "" }) {
        SCOPED_TRACE(name);
        typed = name;
        grid->createNewFolder();
        // Both wrong places are looked at each time: beside the folder for ../escape, and a for
        // a/b, whose first part would have had to be made.
        EXPECT_FALSE(fs::exists(folder.parent_path() / "escape"));
        EXPECT_FALSE(fs::exists(folder / "a"));
        EXPECT_TRUE(grid->currentFolder() == pathOf(folder));
    }
    typed = "made";
    grid->createNewFolder();
    EXPECT_TRUE(fs::is_directory(folder / "made"));
    EXPECT_TRUE(grid->currentFolder() == pathOf(folder / "made")) << "it moves into the new folder";
    // One dialog for each of the four calls, so a refused name is not asked for again and no
    // further dialog follows it.
    EXPECT_EQ(answerer.count(), 4);
}

// A bare * anywhere among the patterns makes the rest pointless, so *.daq;* reads as All Files.
// The empty entry between two semicolons is skipped.
TEST(DescribePatterns, Texts)
{
    const struct
    {
        const char* pattern;
        const char* text;
    } cases[] = { { "", "All Files" }, { "*.txt", "*.txt" }, { "*.txt;;*.log", "*.txt, *.log" },
        { "*.daq;*", "All Files" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(describePatterns(c.pattern), String(c.text));
    }
}

// ---- the folder tree ------------------------------------------------------------------------------

class TreeGridTest : public ::testing::Test
{
protected:
    // The folders lie under Documents because the tree is revealed from the Desktop down and has
    // to pass through that node to reach them.
    void SetUp() override
    {
        const fs::path home(std::getenv("HOME"));
        qor::testing::writeFile(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs",
            "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
        // The test's name is part of the folder's name, so the tests do not meet in one tree.
        root = home / "Documents"
            / ("grid-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The folder is not one of the scratch folders, so what an earlier run left in it, such as
        // a dropped file, is removed first.
        fs::remove_all(root);
        fs::create_directories(root / "one" / "two" / "three");
        frame = new wxFrame(nullptr, wxID_ANY, "folder tree", wxPoint(40, 40));
        grid = new FileTreeGrid(frame);
        frame->SetClientSize(wxSize(300, 320));
        grid->SetSize(frame->GetClientSize());
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    FileTreeGrid* grid = nullptr;
    fs::path root;
};

// The target lies several levels below anything loaded at the start. Each level must be loaded
// before the next can be found, and the selection moves down along with them.
TEST_F(TreeGridTest, RevealingAPathLevelByLevel)
{
    const ShellPath target = pathOf(root / "one" / "two" / "three");
    std::vector<String> announced;
    grid->pathTextSelected.connect(nullptr, [&](const String& t) { announced.push_back(t); });
    std::vector<std::string> selections; // the folder selected each time the tree changed
    // Samples the selection on each change of the tree, which records the folders passed on the
    // way to the target.
    grid->treeModel()->dataChanged.connect(nullptr, [&] {
        const ModelSelection& s = grid->sourceSelection();
        if (!s.isEmpty())
            selections.push_back(grid->treeModel()->pathAt(s.at(0)).displayName().utf8_string());
    });
    grid->setPath(target, true);
    // setPath only starts the work. While the reveal is pending, the selection is still somewhere
    // above the target.
    EXPECT_TRUE(grid->revealPending());
    ASSERT_TRUE(pumpUntil([&] { return !grid->revealPending(); }, 10000));
    const ModelSelection& s = grid->sourceSelection();
    ASSERT_EQ(s.size(), 1);
    EXPECT_TRUE(grid->treeModel()->pathAt(s.at(0)) == target);
    EXPECT_TRUE(grid->isSourceExpanded(s.at(0))) << "expand was asked for";
    // The one announcement is that of the requested path. The folders passed on the way are
    // selected without being announced.
    ASSERT_EQ(announced.size(), 1u) << "revealing announces nothing more";
    EXPECT_EQ(announced[0], str(root / "one" / "two" / "three"));
    // one level per load, from the Desktop down
    for (const char* level : { "Documents", "one", "two" })
        EXPECT_NE(std::find(selections.begin(), selections.end(), level), selections.end()) << level;
    // Gives the column time to be widened to the viewport after the last rows have come in.
    pumpFor(50);
    EXPECT_GE(grid->columnAxis()->size(0), float(grid->viewport()->GetClientSize().x))
        << "the column is never narrower than the viewport";
    grid->Refresh();
    grid->Update();
    testing::saveScreenshot(frame, "file-tree-grid");

    // going up selects the parent and announces it
    grid->goUp();
    ASSERT_TRUE(pumpUntil([&] { return !grid->revealPending(); }, 10000));
    // The parent's path is current and announced once the reveal has ended, just as for a path
    // that was set.
    EXPECT_TRUE(grid->currentPath() == pathOf(root / "one" / "two"));
    EXPECT_EQ(announced.back(), str(root / "one" / "two"));
    // a user's choice of another folder becomes the current path
    const ModelIndex documents = grid->treeModel()->indexOf(grid->treeModel()->findNode(pathOf(root)));
    grid->selectSource(ModelSelection(documents));
    // A selection needs no loading here, so the current path and the announcement can be read at
    // once.
    EXPECT_TRUE(grid->currentPath() == pathOf(root));
    EXPECT_EQ(announced.back(), str(root));
}

// All refused drops come before the accepted one and use the same point over the folder one.
TEST_F(TreeGridTest, DropsAndDragsOfFolders)
{
    const fs::path outside = qor::testing::scratchFolder();
    qor::testing::writeFile(outside / "moved.txt", "m");
    grid->setPath(pathOf(root / "one"), true);
    // The row can only be mapped and measured once the folder is revealed and selected.
    ASSERT_TRUE(pumpUntil([&] { return !grid->revealPending(); }, 10000));
    pumpFor(100);
    const ModelIndex one = grid->model()->mapFromBase(grid->sourceSelection().at(0));
    const wxRect cell = grid->cellRect(one.row(), 0);
    // Thirty pixels into the cell at half its height, converted from the scrolled content to the
    // viewport.
    const wxPoint at = wxPoint(cell.x + 30, cell.y + cell.height / 2) - grid->viewStartPixels();
    auto* target = dynamic_cast<FileTreeGridDropTarget*>(grid->viewport()->GetDropTarget());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->OnDragOver(at.x, at.y, wxDragMove), wxDragCopy);
    EXPECT_FALSE(grid->dropFiles(at, { str(root / "one") })) << "a folder onto itself";
    // The dropped folder contains the one under the point, so it would have to move into itself.
    EXPECT_FALSE(grid->dropFiles(at, { str(root) })) << "a folder onto its sub-folder";
    // Far below the last row. The tree has no current folder to fall back on there, unlike the
    // list's empty area.
    EXPECT_FALSE(grid->dropFiles(wxPoint(5, 3000), { str(outside / "moved.txt") })) << "no folder there";
    EXPECT_FALSE(grid->dropFiles(at, {})) << "nothing dropped";
    EXPECT_FALSE(grid->dropFiles(at, { String() })) << "an empty path";
    EXPECT_TRUE(grid->dropFiles(at, { str(outside / "moved.txt") }));
    EXPECT_TRUE(fs::exists(root / "one" / "moved.txt"));
    // The selected folder is what a drag would carry, and the drop before has not changed the
    // selection.
    EXPECT_EQ(grid->dragPaths(), (std::vector<String> { str(root / "one") }));
}

} // namespace
} // namespace vork::gui::wx
