/*
 * Runs the editor inside the test process and works its explorer as a user would. One application
 * object serves all the tests: Start launches the program on it and Stop, called from TearDown,
 * closes the main window and finishes the program. The explorer helpers look up the tree and list
 * anew in the active frame at each call, so they follow whichever frame is in front and need a
 * started program with an explorer open. Selections and clicks let events run before they return,
 * so that a test can look at the result.
 */
#include "editor/app/tests/program_fixture.h"

#include "editor/adapters/signal_ad.h"
#include "editor/app/editor_app.h"
#include "editor/app/main_win.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/app/doc_templates.h"
#include "editor/grids/signal_list_grid.h"
#include "editor/shell/settings.h"
#include "editor/tests/table_reader.h"

#include "platform/com/types.h"
#include "platform/ui/ui.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>

#include <wx/stattext.h>

// Makes this class the one wx creates as its application but defines no main, which leaves the
// entry point to the test program.
wxIMPLEMENT_APP_NO_MAIN(editor::testing::ProgramTestApp);

namespace editor::testing {

namespace fs = std::filesystem;

ProgramTestApp& TheProgram()
{
    // The cast holds because the macro above names ProgramTestApp as the application class. wx
    // must already be initialised, as wxTheApp is dereferenced.
    return static_cast<ProgramTestApp&>(*wxTheApp);
}

void ProgramTest::SetUp()
{
    // A fatal failure here makes googletest skip the test's body but not TearDown, so Stop has to
    // cope with a program that was never started.
    ASSERT_EQ(RegisterSigbaseProvider(), platform::com::S_OK);
    // What an earlier test left open or wide must not carry over.
    WriteAppProfileString("Explorer", "TreeState", "");
    WriteAppProfileInt("Explorer", "Splitterwidth", 200);
}

void ProgramTest::TearDown()
{
    Stop();
}

bool ProgramTest::Start(std::vector<std::string> arguments)
{
    // The program's path goes in as argument zero, so Start({}) launches it with no arguments of
    // its own.
    arguments.insert(arguments.begin(), ProgramPath());
    return TheProgram().Start(std::move(arguments));
}

void ProgramTest::Stop()
{
    ProgramTestApp& program = TheProgram();
    // Close(true) tells the window's close handler that it can't veto. Without an editor or main
    // window this step is skipped and the rest still runs.
    if (VSgbEditorApp* editor = program.Editor())
        if (auto* main = dynamic_cast<wxWindow*>(editor->m_pMainWnd))
            main->Close(true);
    // wx destroys closed top-level windows during idle time, not at once, so pending events and
    // one idle pass come before Finish.
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    program.Finish();
}

VSgbEditorApp& ProgramTest::Editor() const
{
    // There is no null check: call it only between a successful Start and Stop.
    return *TheProgram().Editor();
}

namespace {

// Searches depth first, the window itself before its children, and returns the first match. Null
// in gives null out, so callers can pass ActiveExplorer() unchecked.
template <typename T> T* FindChild(wxWindow* window)
{
    if (!window)
        return nullptr;
    if (auto* found = dynamic_cast<T*>(window))
        return found;
    for (wxWindow* child : window->GetChildren())
        if (T* found = FindChild<T>(child))
            return found;
    return nullptr;
}

wxWindow* ActiveExplorer()
{
    // Any missing link gives null: no editor, no main window, or an active child that isn't an
    // explorer frame.
    VSgbMainWin* main = TheProgram().Editor() ? TheProgram().Editor()->GetMainWin() : nullptr;
    auto* frame = main ? dynamic_cast<VSgbExplFrame*>(main->MDIGetActive()) : nullptr;
    return frame ? frame->GetExplorerWindow() : nullptr;
}

} // namespace

VSgbExplTreeView* ProgramTest::ExplorerTree() const
{
    return FindChild<VSgbExplTreeView>(ActiveExplorer());
}

VSgbExplListView* ProgramTest::ExplorerList() const
{
    return FindChild<VSgbExplListView>(ActiveExplorer());
}

bool ProgramTest::SelectTreeItem(const std::string& text)
{
    VSgbExplTreeView* tree = ExplorerTree();
    if (!tree)
        return false;
    wxTreeItemIdValue cookie;
    const wxTreeItemId root = tree->GetRootItem();
    for (wxTreeItemId item = tree->GetFirstChild(root, cookie); item.IsOk(); item = tree->GetNextChild(root, cookie))
        if (tree->GetItemText(item).utf8_string().rfind(text, 0) == 0) {
            tree->SelectItem(item);
            wxTheApp->ProcessPendingEvents();
            return true;
        }
    return false;
}

bool ProgramTest::Open(const std::string& branch, const std::string& below)
{
    if (!SelectTreeItem(branch))
        return false;
    if (below.empty())
        return true;
    VSgbExplTreeView* tree = ExplorerTree();
    const wxTreeItemId top = tree->GetSelection();
    // The qualified call runs wxTreeCtrl's own Expand, not an override in the tree's class.
    tree->wxTreeCtrl::Expand(top);
    wxTheApp->ProcessPendingEvents();
    wxTreeItemIdValue cookie;
    // The " (" after the name keeps longer names apart: "Eng" matches "Eng" and "Eng (3)" but not
    // "Engine".
    for (wxTreeItemId item = tree->GetFirstChild(top, cookie); item.IsOk();
         item = tree->GetNextChild(top, cookie))
        if (const std::string shown = tree->GetItemText(item).utf8_string();
            shown == below || shown.rfind(below + " (", 0) == 0) {
            tree->SelectItem(item);
            wxTheApp->ProcessPendingEvents();
            return true;
        }
    return false;
}

int ProgramTest::RowNamed(const std::string& name) const
{
    // The list is used unchecked, so an explorer must be active. Column 0 holds the name.
    VSgbExplListView* list = ExplorerList();
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->Logic().GetCellText(row, 0) == name)
            return row;
    return -1;
}

int ProgramTest::ColumnTitled(const std::string& title) const
{
    VSgbExplListView* list = ExplorerList();
    for (int column = 0; column < list->GetColumnCount(); ++column)
        if (list->GetColumnTitle(column) == title)
            return column;
    return -1;
}

void ProgramTest::ClickCell(int row, int column)
{
    VSgbExplListView* list = ExplorerList();
    // Scrolling comes first because the cell's rectangle, read below, depends on the scroll
    // position.
    list->ensureCellVisible(row, column);
    list->Update();
    wxTheApp->ProcessPendingEvents();
    const wxRect cell = list->clientCellRect(row, column);
    const wxPoint spot
        = list->viewport()->ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(spot);
    // The simulated move takes effect with a delay, so the click waits until the pointer is
    // reported at the spot.
    qor::testing::pumpUntil([spot] { return wxGetMousePosition() == spot; }, 2000);
    sim.MouseClick();
    qor::testing::pumpFor(50);
}

void ProgramTest::ClickCellSlowlyTwice(int row, int column)
{
    ClickCell(row, column);
    // With a double-click time of 500 ms this waits 700 ms, enough for the second click to count
    // as a single one.
    qor::testing::pumpFor(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) + 200);
    ClickCell(row, column);
}

void ProgramTest::TearDownUnsaved(const std::string& shot)
{
    // The answerer must live while TearDown runs, as the save questions come up during the
    // closing.
    vork::gui::wx::testing::DialogAnswerer closing(shot, [](wxDialog* dialog) {
        if (!vork::gui::wx::testing::clickButton(dialog, platform::ui::IDNO))
            dialog->EndModal(wxID_CANCEL);
    });
    ProgramTest::TearDown();
}

void ProgramTest::PaintEveryColumn()
{
    VSgbExplListView* list = ExplorerList();
    if (!list)
        return;
    const int columns = list->GetColumnCount();
    // 40 pixels are held back and the rest is shared out: 640 pixels and 10 columns give 60 each,
    // and never less than 8. The inner max avoids dividing by zero in a list without columns.
    const int width = std::max(8, (list->GetClientSize().x - 40) / std::max(1, columns));
    for (int column = 0; column < columns; ++column)
        list->SetColumnWidth(column, width);
    list->Refresh();
    list->Update();
    wxTheApp->ProcessPendingEvents();
    for (int row = 0; row < list->GetItemCount(); ++row)
        for (int column = 0; column < columns; ++column) {
            // The results are dropped; the calls only make sure that every cell can answer,
            // including rows that the painting didn't reach.
            list->Logic().GetCellText(row, column);
            list->Logic().GetCellStyle(row, column, false, false);
            list->Logic().GetCellStyle(row, column, true, column == 0);
        }
}

fs::path ProgramTest::CopyOfSample(const std::string& name) const
{
    // Only the file name is kept, so "cantools/socialledge.dbc" becomes "socialledge.dbc" in the
    // scratch folder, and samples of the same name share one copy.
    const fs::path copy = qor::testing::scratchFolder() / fs::path(name).filename();
    qor::testing::writeFile(copy, qor::testing::readFile(fs::path(QOR_SHARED_TESTDATA) / "dbc" / name));
    return copy;
}

fs::path ProgramTest::SharedWithDeathTest(const std::string& name)
{
    const std::string variable = "SIGBASE_PROGRAM_TEST_" + name;
    // The child of a death test finds the variable set and gets the parent's folder. A second call
    // with the same name in the parent does too.
    if (const char* given = std::getenv(variable.c_str()))
        return given;
    const fs::path folder = qor::testing::scratchFolder() / name;
    fs::create_directories(folder);
    ::setenv(variable.c_str(), folder.c_str(), 1);
    return folder;
}

bool ProgramTest::SetSignalFactor(VSgbDatabaseDocument& document, const std::string& signal, const std::string& factor)
{
    for (VSignalAd* adapter : document.GetDatabase().GetSignalList())
        if (adapter->GetName() == signal) {
            // The write goes through the grid's row object, so it takes the path of a cell edit.
            // Column 5 is the factor, and a result of type 0 means it was accepted.
            auto row = CreateGridSignalForSignals(document, *adapter);
            return row->SetColumnText(5, factor, nullptr).Type() == 0;
        }
    return false;
}

std::string DialogText(wxWindow* window)
{
    std::string text;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            text += label->GetLabel().utf8_string() + "\n";
        // Each label is followed by the labels inside it, in child order. The text of the window
        // passed in is not included.
        text += DialogText(child);
    }
    return text;
}

} // namespace editor::testing
