// The keyboard and the focus in the running program: what a click, Tab, Shift+F10 and the arrow keys
// show in the explorer's list, where the keyboard is after a dialog, the recent-file entries and
// their keys.
#include "editor/app/tests/program_fixture.h"

#include "editor/app/editor_app.h"
#include "editor/data/database.h"
#include "editor/options/import_dialog.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "vork/grid/header_view.h"
#include "vork/widgets/tests/gui_util.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <map>
#include <string>

namespace editor {
namespace {

namespace fs = std::filesystem;
using testing::ProgramTest;
using vork::gui::wx::testing::DialogAnswerer;

constexpr char kKeysDbc[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: N1 N2\n"
                            "BO_ 100 First: 8 N1\n"
                            " SG_ Alpha : 0|8@1+ (1,0) [0|255] \"\" N2\n"
                            " SG_ Beta : 8|8@1+ (1,0) [0|255] \"\" N2\n"
                            "BO_ 200 Second: 8 N2\n"
                            " SG_ Gamma : 0|8@1+ (1,0) [0|255] \"\" N1\n";

class ProgramKeys : public ProgramTest
{
protected:
    void TearDown() override { TearDownUnsaved("program_keys_close"); }

    fs::path Database(const std::string& name, const std::string& text = kKeysDbc)
    {
        const fs::path dbc = qor::testing::scratchFolder() / (name + ".dbc");
        qor::testing::writeFile(dbc, text);
        return dbc;
    }
};

/// The colour most of the image's pixels have.
wxColour MostCommon(const wxImage& image)
{
    std::map<unsigned long, long> counts;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            ++counts[(static_cast<unsigned long>(image.GetRed(x, y)) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y)];
    unsigned long most = 0;
    long seen = -1;
    for (const auto& [rgb, count] : counts)
        if (count > seen) {
            most = rgb;
            seen = count;
        }
    return wxColour(static_cast<unsigned char>(most >> 16), static_cast<unsigned char>(most >> 8), static_cast<unsigned char>(most));
}

/// What the screen shows of a cell of the explorer's list.
wxImage CellOnScreen(VSgbExplListView& list, int row, int column)
{
    const wxRect cell = list.clientCellRect(row, column);
    return vork::gui::wx::testing::grabScreen(wxRect(list.viewport()->ClientToScreen(cell.GetPosition()), cell.GetSize()));
}

/// The share of the image's pixels that are within a few steps of the colour.
double ShareOf(const wxImage& image, const wxColour& colour)
{
    if (!image.IsOk() || image.GetWidth() == 0 || image.GetHeight() == 0)
        return 0;
    long near = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (std::abs(image.GetRed(x, y) - colour.Red()) < 12 && std::abs(image.GetGreen(x, y) - colour.Green()) < 12
                && std::abs(image.GetBlue(x, y) - colour.Blue()) < 12)
                ++near;
    return static_cast<double>(near) / (static_cast<double>(image.GetWidth()) * image.GetHeight());
}

// One click on the name of the first signal: the row is selected and its name cell is the current
// one, marked on the row's own highlight; no white box with a frame that looks like an editor (which
// would take no keys) covers the name.
TEST_F(ProgramKeys, OneClickMarksTheCurrentCellOnTheRowsHighlight)
{
    ASSERT_TRUE(Start({ Database("current_cell").string() }));
    ASSERT_TRUE(Open("Signals", ""));
    VSgbExplListView* list = ExplorerList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetItemCount(), 0);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
    ClickCell(0, 0);
    ASSERT_TRUE(qor::testing::pumpUntil(
        [&] { return list->GetItemState(0, LVIS_SELECTED) && list->GetCurColumn() == 0; }, 3000));
    EXPECT_EQ(list->GetCellEditor(), nullptr) << "one click opened an editor";
    list->viewport()->Refresh();
    list->viewport()->Update();
    qor::testing::pumpFor(100);
    const wxImage shown = CellOnScreen(*list, 0, 0);
    // the row's highlight, as a cell of it that is not the current one shows it
    const wxColour highlight = MostCommon(CellOnScreen(*list, 0, 2));
    vork::gui::wx::testing::saveScreenshot(wxGetTopLevelParent(list), "program_keys_current_cell");
    ASSERT_NE(highlight, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)) << "the row shows no highlight";
    EXPECT_LT(ShareOf(shown, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)), 0.2) << "the current cell is a white box";
    EXPECT_GT(ShareOf(shown, highlight), 0.5) << "the current cell does not keep the row's highlight";
}

template <typename T> T* ChildOf(wxWindow* window)
{
    if (auto* found = dynamic_cast<T*>(window))
        return found;
    for (wxWindow* child : window->GetChildren())
        if (T* found = ChildOf<T>(child))
            return found;
    return nullptr;
}

// The Messages list narrower than its columns: a click on the first row, Escape, then Right until
// the list has scrolled: the column titles scroll with the cells, each title stays over its column.
TEST_F(ProgramKeys, TheTitlesFollowTheCellsScrolledByTheKeys)
{
    ASSERT_TRUE(Start({ Database("header_scroll").string() }));
    ASSERT_TRUE(Open("Messages", ""));
    VSgbExplListView* list = ExplorerList();
    ASSERT_NE(list, nullptr);
    auto* titles = ChildOf<vork::gui::wx::HeaderView>(list);
    ASSERT_NE(titles, nullptr);
    // narrower than the columns, as on a small screen
    wxWindow* top = wxGetTopLevelParent(list);
    top->SetSize(wxSize(520, top->GetSize().y));
    qor::testing::pumpUntil([&] { return list->GetClientSize().x < 360; }, 3000);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
    ClickCell(0, 0);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return list->GetItemState(0, LVIS_SELECTED) != 0; }, 3000));
    wxUIActionSimulator sim;
    sim.Char(WXK_ESCAPE);
    qor::testing::pumpFor(100);
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        sim.Char(WXK_RIGHT);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return list->GetCurColumn() == std::min(step + 1, list->GetColumnCount() - 1); }, 3000));
        qor::testing::pumpFor(30);
        EXPECT_EQ(titles->GetOffset(), list->viewStartPixels().x) << "the titles stand over other columns";
    }
    EXPECT_GT(list->viewStartPixels().x, 0) << "the list did not scroll";
    vork::gui::wx::testing::saveScreenshot(top, "program_keys_titles_scrolled");
}

/// The colour of most of what the screen shows of the tree's selected item.
wxColour SelectedItemColour(VSgbExplTreeView& tree)
{
    wxRect item;
    if (!tree.GetBoundingRect(tree.GetSelection(), item, true))
        return wxColour();
    return MostCommon(vork::gui::wx::testing::grabScreen(wxRect(tree.ClientToScreen(item.GetPosition()), item.GetSize())));
}

bool Near(const wxColour& a, const wxColour& b)
{
    return std::abs(a.Red() - b.Red()) < 12 && std::abs(a.Green() - b.Green()) < 12 && std::abs(a.Blue() - b.Blue()) < 12;
}

// Tab from the tree to the list and Shift+Tab back: the pane with the keyboard shows its selection
// in the selection colour, the other one paler.
TEST_F(ProgramKeys, TabAndShiftTabShowWhichPaneHasTheKeyboard)
{
    ASSERT_TRUE(Start({ Database("tab_focus").string() }));
    ASSERT_TRUE(Open("Messages", ""));
    VSgbExplTreeView* tree = ExplorerTree();
    VSgbExplListView* list = ExplorerList();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(tree));
    const wxColour selection = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    wxUIActionSimulator sim;
    const struct
    {
        const char* name;
        int modifiers;
        bool listHasIt;
    } steps[] = {
        { "Tab to the list", wxMOD_NONE, true },
        { "Shift+Tab back to the tree", wxMOD_SHIFT, false },
        { "Tab to the list again", wxMOD_NONE, true },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        sim.Char(WXK_TAB, step.modifiers);
        ASSERT_TRUE(qor::testing::pumpUntil(
            [&] { return wxWindow::FindFocus() == (step.listHasIt ? static_cast<wxWindow*>(list->viewport()) : tree); }, 3000));
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return list->GetSelectedCount() == 1; }, 3000));
        const int row = list->GetNextSelectedItem(-1);
        const auto shows = [&](bool listStrong) {
            return Near(MostCommon(CellOnScreen(*list, row, 0)), selection) == listStrong
                && Near(SelectedItemColour(*tree), selection) == !listStrong;
        };
        const bool shown = qor::testing::pumpUntil([&] { return shows(step.listHasIt); }, 3000);
        vork::gui::wx::testing::saveScreenshot(wxGetTopLevelParent(list), std::string("program_keys_tab_") + (step.listHasIt ? "list" : "tree"));
        EXPECT_TRUE(shown) << "list row " << MostCommon(CellOnScreen(*list, row, 0)).GetAsString().utf8_string() << ", tree item "
                           << SelectedItemColour(*tree).GetAsString().utf8_string() << ", selection colour "
                           << selection.GetAsString().utf8_string();
    }
}

// A J1939 network: EEC1 is PGN 0xFEF1 with priority 3 from source 0.
constexpr char kJ1939Dbc[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: Eng Brake\n"
                             "BO_ 2365518080 EEC1: 8 Eng\n" // 0x8CFEF100: extended 0x0CFEF100
                             " SG_ Speed : 0|16@1+ (1,0) [0|65535] \"\" Brake\n"
                             "BA_DEF_ \"ProtocolType\" STRING ;\n"
                             "BA_DEF_DEF_ \"ProtocolType\" \"\";\n"
                             "BA_ \"ProtocolType\" \"J1939\";\n";

// File > Import Database of a database without J1939 networks into a J1939 one, answered with Return
// in the import dialog and in its results: the keyboard is back in the explorer (Ctrl+S saves), and
// the J1939 columns still show the J1939 message's identifier parts, as after opening the file again.
TEST_F(ProgramKeys, AfterAnImportTheKeyboardIsBackAndTheJ1939ColumnsShowTheirValues)
{
    const fs::path target = Database("import_target", kJ1939Dbc);
    const fs::path source = Database("import_source");
    ASSERT_TRUE(Start({ target.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(Open("Messages", ""));
    VSgbExplListView* list = ExplorerList();
    const int pgn = ColumnTitled("PGN");
    ASSERT_GE(pgn, 0) << "no J1939 columns";
    ASSERT_EQ(list->Logic().GetCellText(RowNamed("EEC1"), pgn), "0xFEF1");
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
    std::vector<std::string> seen;
    wxUIActionSimulator sim;
    DialogAnswerer answerer("program_keys_import", [&](wxDialog* dialog) {
        seen.push_back(dialog->GetTitle().utf8_string());
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            files->SetPath(wxString::FromUTF8(source.string()));
            qor::testing::pumpUntil([&] { return files->GetPath().utf8_string() == source.string(); }, 5000);
            files->EndModal(wxID_OK);
            return;
        }
        wxWeakRef<wxDialog> weak(dialog);
        // the import dialog and its results both end with Return, wherever they put the keyboard
        if (dynamic_cast<VSgbImportConfigurationDialog*>(dialog) || dynamic_cast<VSgbImportLogDialog*>(dialog)) {
            if (auto* results = dynamic_cast<VSgbImportLogDialog*>(dialog))
                qor::testing::pumpUntil([&] { return results->FindWindow(wxID_OK)->IsEnabled(); }, 10000);
            vork::gui::wx::testing::pressKey(dialog, WXK_RETURN);
            if (qor::testing::pumpUntil([&] { return !weak || !weak->IsModal(); }, 5000))
                return;
            seen.push_back("Return did not end it");
        }
        if (weak)
            weak->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(document->OnDatabaseCommand(33647)); // File > Import Database...
    wxTheApp->ProcessPendingEvents();
    EXPECT_NE(document->GetDatabase().FindMessage("First"), nullptr) << ::testing::PrintToString(seen);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Return did not end it"), 0) << ::testing::PrintToString(seen);
    wxWindow* main = wxGetTopLevelParent(list);
    ASSERT_TRUE(qor::testing::pumpUntil(
        [&] { return wxWindow::FindFocus() && wxGetTopLevelParent(wxWindow::FindFocus()) == main; }, 3000))
        << "the main window has no keyboard after the import";
    ASSERT_TRUE(document->IsModified());
    sim.Char('s', wxMOD_CONTROL);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !document->IsModified(); }, 5000)) << "Ctrl+S saved nothing";
    // the J1939 message keeps its parts; the imported standard messages have none
    ASSERT_TRUE(Open("Messages", ""));
    list = ExplorerList();
    EXPECT_EQ(list->Logic().GetCellText(RowNamed("EEC1"), ColumnTitled("PGN")), "0xFEF1");
    EXPECT_EQ(list->Logic().GetCellText(RowNamed("First"), ColumnTitled("PGN")), "");
}

// Delete of a node that sends a message asks first; the question takes its answers as typed keys
// without Alt, as the system's questions do: Y deletes, N and Escape keep the node.
TEST_F(ProgramKeys, TheDeleteQuestionTakesItsLettersWithoutAlt)
{
    const struct
    {
        const char* node;
        int key;
        bool deleted;
    } cases[] = {
        { "Zeta", 'y', true },
        { "Qwil", 'n', false },
        { "Orm", WXK_ESCAPE, false },
    };
    ASSERT_TRUE(Start({ Database("delete_letters",
        "VERSION \"\"\nNS_ :\nBS_:\nBU_: Zeta Qwil Orm\n"
        "BO_ 100 FromZeta: 8 Zeta\n SG_ A : 0|8@1+ (1,0) [0|255] \"\" Qwil\n"
        "BO_ 200 FromQwil: 8 Qwil\n SG_ B : 0|8@1+ (1,0) [0|255] \"\" Zeta\n"
        "BO_ 300 FromOrm: 8 Orm\n SG_ C : 0|8@1+ (1,0) [0|255] \"\" Zeta\n")
                           .string() }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        ASSERT_TRUE(SelectTreeItem("Network nodes"));
        VSgbExplListView* list = ExplorerList();
        ASSERT_NE(list, nullptr);
        const int row = RowNamed(c.node);
        ASSERT_GE(row, 0);
        for (int r = 0; r < list->GetItemCount(); ++r)
            list->SetItemState(r, r == row ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
        bool asked = false;
        DialogAnswerer answerer(std::string("program_keys_delete_") + c.node, [&](wxDialog* dialog) {
            if (asked) {
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            asked = true;
            wxWeakRef<wxDialog> weak(dialog);
            vork::gui::wx::testing::pressKey(dialog, c.key);
            if (!qor::testing::pumpUntil([&] { return !weak || !weak->IsModal(); }, 3000) && weak) {
                ADD_FAILURE() << "the key did not answer the question";
                weak->EndModal(wxID_CANCEL);
            }
        });
        list->Commands().Execute(32779); // Delete
        wxTheApp->ProcessPendingEvents();
        EXPECT_TRUE(asked) << "no question before deleting a node that sends a message";
        EXPECT_EQ(Editor().GetFirstDocument()->GetDatabase().FindNode(c.node) == nullptr, c.deleted);
    }
}

} // namespace
} // namespace editor
