// The object sheets and the explorer as a keyboard user meets them: every label, check box and
// button shows its whole text on every page, the DLC field's up-down control has the room it needs,
// and the keyboard works in the list at start and in a view just opened.
#include "editor/app/tests/program_fixture.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/app/editor_app.h"
#include "editor/app/main_win.h"
#include "mfc/frames.h"
#include "editor/data/database.h"
#include "editor/data/data_ad_list.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/document/sgb_document.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/data/attribute_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/propdlg.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor::testing::ProgramTest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

bool ShowsText(wxWindow* child)
{
    return dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxCheckBox*>(child)
        || dynamic_cast<wxRadioButton*>(child) || dynamic_cast<wxButton*>(child);
}

/// Every page of the sheet in turn: "page: text" for each shown control whose text is cut, and the
/// spin buttons smaller than they ask to be.
std::vector<std::string> CutTexts(wxPropertySheetDialog* sheet, const std::string& name)
{
    std::vector<std::string> cut;
    wxBookCtrlBase* book = sheet->GetBookCtrl();
    for (std::size_t page = 0; page < book->GetPageCount(); ++page) {
        book->SetSelection(page);
        wxTheApp->ProcessPendingEvents();
        wxWindow* panel = book->GetPage(page);
        const std::string where = name + " / " + book->GetPageText(page).utf8_string() + ": ";
        vork::gui::wx::testing::saveScreenshot(sheet, "program_sheet_" + name + "_page" + std::to_string(page));
        for (wxWindow* child : panel->GetChildren()) {
            if (!child->IsShown())
                continue;
            const wxSize best = child->GetBestSize();
            const wxSize shown = child->GetSize();
            if (ShowsText(child) && !child->GetLabel().empty() && best.x > shown.x)
                cut.push_back(where + child->GetLabel().utf8_string() + " needs " + std::to_string(best.x) + " has "
                    + std::to_string(shown.x));
            if (dynamic_cast<wxSpinButton*>(child) && (best.x > shown.x || best.y > shown.y))
                cut.push_back(where + "spin button " + std::to_string(shown.x) + "x" + std::to_string(shown.y));
        }
    }
    return cut;
}

struct SheetCase
{
    const char* name;
    std::function<void(editor::VSgbDatabaseDocument&)> open;
};

/// The sheets of the database's first message, signal, placed signal, node, network and attribute
/// definition, as their list rows open them; count of them, from the first.
std::vector<SheetCase> ObjectSheets(editor::VSgbDatabase& database, std::size_t count)
{
    std::vector<SheetCase> cases = {
        { "message",
            [&database](editor::VSgbDatabaseDocument& doc) {
                editor::VSgbViewMessage view(*database.GetMessageList().front(), doc, 30);
                view.EditProperties();
            } },
        { "signal",
            [&database](editor::VSgbDatabaseDocument& doc) {
                editor::VSgbViewSignal view(*database.GetSignalList().front(), doc, 30);
                view.EditProperties();
            } },
        { "message_signal",
            [&database](editor::VSgbDatabaseDocument& doc) {
                editor::VSgbViewMessageSignal view(*database.GetMessageSignalList().front(), doc, 22, 30);
                view.EditProperties();
            } },
        { "node",
            [&database](editor::VSgbDatabaseDocument& doc) {
                editor::VSgbViewNode view(*database.GetNodeList().front(), doc, 30);
                view.EditProperties();
            } },
        { "network",
            [&database](editor::VSgbDatabaseDocument& doc) {
                editor::VSgbViewNetwork view(*database.GetNetworkList().front(), doc, 30);
                view.EditProperties();
            } },
        { "attribute_definition",
            [&database](editor::VSgbDatabaseDocument& doc) {
                editor::VSgbViewAttrDef view(*database.GetAttrDefList().front(), doc, 30);
                view.EditProperties();
            } },
    };
    cases.resize(std::min(count, cases.size()));
    return cases;
}

TEST_F(ProgramTest, EveryTextOfTheObjectSheetsIsWhole)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    ASSERT_TRUE(Start({ dbc.string() }));
    editor::VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    editor::VSgbDatabase& database = document->GetDatabase();
    ASSERT_FALSE(database.GetMessageList().empty());
    ASSERT_FALSE(database.GetMessageSignalList().empty());
    const std::vector<SheetCase> cases = ObjectSheets(database, 3);
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> cut;
        bool seen = false;
        DialogAnswerer answerer(std::string("program_sheet_") + c.name, [&](wxDialog* dialog) {
            auto* sheet = dynamic_cast<wxPropertySheetDialog*>(dialog);
            if (!sheet) {
                clickButton(dialog, platform::ui::IDOK);
                return;
            }
            seen = true;
            cut = CutTexts(sheet, c.name);
            sheet->EndModal(wxID_CANCEL);
        });
        c.open(*document);
        EXPECT_TRUE(seen);
        EXPECT_EQ(cut, std::vector<std::string>());
    }
}

} // namespace

namespace {

/// The explorer list panes under the window that are on the screen.
void CollectShownListViews(wxWindow* window, std::vector<editor::VSgbExplListView*>& found)
{
    if (auto* list = dynamic_cast<editor::VSgbExplListView*>(window); list && list->IsShownOnScreen())
        found.push_back(list);
    for (wxWindow* child : window->GetChildren())
        CollectShownListViews(child, found);
}

/// Whether the window that has the keyboard focus is the window or one of its children.
bool HasFocusWithin(wxWindow* window)
{
    for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
        if (focus == window)
            return true;
    return false;
}

// The keyboard works at once: at start in the explorer's list (its tree while the list is empty),
// and in the list of a view the user opens.
TEST_F(ProgramTest, TheKeyboardIsInTheListAtStartAndInANewView)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    ASSERT_TRUE(Start({ dbc.string() }));
    editor::VSgbExplListView* list = ExplorerList();
    ASSERT_NE(list, nullptr);
    wxWindow* expected = list->GetItemCount() > 0 ? static_cast<wxWindow*>(list) : ExplorerTree();
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return HasFocusWithin(expected); }))
        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : L"none");

    ASSERT_TRUE(SelectTreeItem("Signals"));
    wxTheApp->ProcessPendingEvents();
    Editor().OnCommand(32786); // View > Messages
    wxTheApp->ProcessPendingEvents();
    editor::VSgbExplListView* view = nullptr;
    ASSERT_TRUE(qor::testing::pumpUntil([&] {
        view = nullptr;
        std::vector<editor::VSgbExplListView*> shown;
        CollectShownListViews(Editor().GetMainWin(), shown);
        for (editor::VSgbExplListView* pane : shown)
            if (pane != list)
                view = pane;
        return view != nullptr && view->GetItemCount() > 0;
    }));
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return HasFocusWithin(view); }));

    // Right gives the focused row its current cell and moves it on; Down keeps its column; Left goes
    // back to no current cell and no further.
    const auto press = [&](int key) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.SetEventObject(view->viewport());
        view->viewport()->GetEventHandler()->ProcessEvent(event);
        wxTheApp->ProcessPendingEvents();
    };
    const auto focusedRow = [&] {
        for (int row = 0; row < view->GetItemCount(); ++row)
            if (view->GetItemState(row, editor::LVIS_FOCUSED))
                return row;
        return -1;
    };
    ASSERT_GE(view->GetItemCount(), 2);
    press(WXK_DOWN); // nothing selected: the first row
    EXPECT_EQ(focusedRow(), 0);
    EXPECT_EQ(view->GetSelectedCount(), 1);
    EXPECT_EQ(view->GetCurColumn(), -1);
    press(WXK_RIGHT);
    EXPECT_EQ(view->GetCurColumn(), 0);
    press(WXK_RIGHT);
    EXPECT_EQ(view->GetCurColumn(), 1);
    press(WXK_DOWN);
    EXPECT_EQ(focusedRow(), 1);
    EXPECT_EQ(view->GetNextSelectedItem(-1), 1);
    EXPECT_EQ(view->GetSelectedCount(), 1);
    EXPECT_EQ(view->GetCurColumn(), 1);
    for (int i = 0; i < 4; ++i)
        press(WXK_LEFT);
    EXPECT_EQ(view->GetCurColumn(), -1);
    for (int i = 0; i < view->GetColumnCount() + 3; ++i)
        press(WXK_RIGHT);
    EXPECT_EQ(view->GetCurColumn(), view->GetColumnCount() - 1);
    press(WXK_UP);
    EXPECT_EQ(focusedRow(), 0);
    press(WXK_UP); // stays on the first row
    EXPECT_EQ(focusedRow(), 0);
    EXPECT_EQ(view->GetSelectedCount(), 1);
    EXPECT_EQ(view->GetNextSelectedItem(-1), 0);
    vork::gui::wx::testing::saveScreenshot(Editor().GetMainWin(), "program_focus_messages_view");
}

} // namespace

namespace {

/// The titles of the program's windows in the main window's tabs.
std::vector<std::string> TabTitles(wxWindow* window)
{
    std::vector<std::string> titles;
    if (auto* child = dynamic_cast<editor::CMDIChildWnd*>(window))
        titles.push_back(child->GetTitle().utf8_string());
    for (wxWindow* inner : window->GetChildren())
        for (std::string& title : TabTitles(inner))
            titles.push_back(std::move(title));
    return titles;
}

// A list opened from the View menu while it is open already comes to the front: no second tab. Another
// list gets its own tab, and a list closed and opened again gets one again.
TEST_F(ProgramTest, AViewOpenedTwiceKeepsOneTab)
{
    ASSERT_TRUE(Start({ CopyOfSample("cantools/socialledge.dbc").string() }));
    editor::VSgbMainWin* main = Editor().GetMainWin();
    ASSERT_NE(main, nullptr);
    const std::size_t atStart = TabTitles(main).size();
    const auto open = [&](unsigned command) {
        Editor().OnCommand(command);
        wxTheApp->ProcessPendingEvents();
        qor::testing::pumpFor(100);
        editor::CMDIChildWnd* active = main->MDIGetActive();
        return active ? active->GetTitle().utf8_string() : std::string();
    };
    const std::string messages = open(32786); // View > Messages
    ASSERT_EQ(TabTitles(main).size(), atStart + 1);
    const std::string nodes = open(32785); // View > Nodes
    EXPECT_NE(nodes, messages);
    ASSERT_EQ(TabTitles(main).size(), atStart + 2);
    EXPECT_EQ(open(32786), messages) << "the open Messages list comes to the front";
    EXPECT_EQ(TabTitles(main).size(), atStart + 2) << ::testing::PrintToString(TabTitles(main));
    EXPECT_EQ(open(32785), nodes);
    EXPECT_EQ(TabTitles(main).size(), atStart + 2);
    vork::gui::wx::testing::saveScreenshot(main, "program_view_opened_twice");

    main->MDIGetActive()->Close(true); // the Nodes list
    wxTheApp->ProcessPendingEvents();
    qor::testing::pumpFor(100);
    ASSERT_EQ(TabTitles(main).size(), atStart + 1);
    EXPECT_EQ(open(32785), nodes);
    EXPECT_EQ(TabTitles(main).size(), atStart + 2) << "closed, it opens again";
}

} // namespace

namespace {

// A sheet opened again opens as large as it was left: closed with Cancel and with OK, after a look at
// every page, each of the object sheets keeps its size and place from one opening to the next, and
// a size the user gave it is the size of the next opening.
TEST_F(ProgramTest, AnObjectSheetOpensAgainAtTheSizeItWasLeft)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    ASSERT_TRUE(Start({ dbc.string() }));
    editor::VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    editor::VSgbDatabase& database = document->GetDatabase();
    ASSERT_FALSE(database.GetMessageSignalList().empty());
    ASSERT_FALSE(database.GetNodeList().empty());
    ASSERT_FALSE(database.GetNetworkList().empty());
    ASSERT_FALSE(database.GetAttrDefList().empty());
    const std::vector<SheetCase> cases = ObjectSheets(database, 6);
    const std::string before = qor::testing::readFile(dbc);
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<wxRect> shown;
        std::vector<std::string> others;
        int closing = 0;
        DialogAnswerer answerer(std::string("program_sheet_size_") + c.name, [&](wxDialog* dialog) {
            if (!dynamic_cast<wxPropertySheetDialog*>(dialog)) {
                others.push_back(dialog->GetTitle().utf8_string());
                if (!clickButton(dialog, platform::ui::IDNO))
                    dialog->EndModal(wxID_CANCEL);
                return;
            }
            qor::testing::pumpFor(50);
            shown.push_back(dialog->GetScreenRect());
            // every page seen once, as a user looks through a sheet
            wxBookCtrlBase* book = static_cast<wxPropertySheetDialog*>(dialog)->GetBookCtrl();
            for (std::size_t page = 0; page < book->GetPageCount(); ++page) {
                book->SetSelection(page);
                qor::testing::pumpFor(20);
            }
            book->SetSelection(0);
            qor::testing::pumpFor(20);
            EXPECT_EQ(dialog->GetScreenRect(), shown.back()) << "after a look at every page, opening " << shown.size();
            if (shown.size() == 3) { // the user makes it larger
                dialog->SetSize(dialog->GetSize() + wxSize(40, 30));
                qor::testing::pumpFor(50);
                shown.back() = dialog->GetScreenRect();
            }
            clickButton(dialog, closing++ % 2 == 0 ? wxID_CANCEL : wxID_OK);
        });
        for (int opening = 0; opening < 6; ++opening)
            c.open(*document);
        ASSERT_EQ(shown.size(), 6u) << ::testing::PrintToString(others);
        const auto text = [](const wxRect& r) {
            return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x"
                + std::to_string(r.height);
        };
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_EQ(text(shown[i]), text(shown[i < 2 ? 0 : 2])) << "opening " << i + 1;
        EXPECT_EQ(shown[2].GetSize(), shown[0].GetSize() + wxSize(40, 30));
    }
    // OK on the unchanged sheets changed nothing: saved, the file is as it was.
    Editor().OnCommand(57603); // File > Save
    EXPECT_EQ(qor::testing::readFile(dbc), before);
}

} // namespace

namespace {

// Tab and Shift+Tab move the keyboard between the explorer's tree and its list, and the pane that
// has it shows it; Down in the tree selects the next branch.
TEST_F(ProgramTest, TabMovesBetweenTheTreeAndTheListAndDownMovesTheTreesSelection)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    ASSERT_TRUE(Start({ dbc.string() }));
    editor::VSgbExplListView* list = ExplorerList();
    editor::VSgbExplTreeView* tree = ExplorerTree();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(SelectTreeItem("Signals"));
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return list->GetItemCount() > 0; }));
    tree->SetFocus();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return HasFocusWithin(tree); }));
    wxUIActionSimulator sim;
    const auto focusName = [] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus ? wxString(focus->GetClassInfo()->GetClassName()).utf8_string() : std::string("none");
    };
    ASSERT_EQ(list->GetSelectedCount(), 0);
    sim.Char(WXK_TAB);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return HasFocusWithin(list); })) << focusName();
    // The list shows where the keyboard is: its first row is focused and selected.
    EXPECT_EQ(list->GetFocusedRow(), 0);
    EXPECT_EQ(list->GetSelectedCount(), 1);
    qor::testing::pumpFor(200);
    vork::gui::wx::testing::saveScreenshot(Editor().GetMainWin(), "program_tab_to_list");
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return HasFocusWithin(tree); })) << focusName();
    qor::testing::pumpFor(200);
    vork::gui::wx::testing::saveScreenshot(Editor().GetMainWin(), "program_shift_tab_to_tree");
    // From the Messages branch (Signals follows it), the tree's own keyboard.
    ASSERT_TRUE(SelectTreeItem("Messages"));
    wxTheApp->ProcessPendingEvents();
    tree->SetFocus();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return HasFocusWithin(tree); }));
    const wxTreeItemId before = tree->GetSelection();
    ASSERT_TRUE(before.IsOk());
    const wxTreeItemId next = tree->GetNextSibling(before);
    ASSERT_TRUE(next.IsOk());
    sim.Char(WXK_DOWN);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return tree->GetSelection() == next; }))
        << tree->GetItemText(tree->GetSelection()).utf8_string() << " instead of " << tree->GetItemText(next).utf8_string();
}

} // namespace
