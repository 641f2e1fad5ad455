// Editing in the program as a user does it: keys and clicks on the explorer's list, the questions'
// buttons and the title's mark of unsaved changes.
#include "editor/app/tests/program_fixture.h"

#include "editor/adapters/message_ad.h"
#include "editor/app/editor_app.h"
#include "editor/app/main_win.h"
#include "editor/app/tool_icons.h"
#include "editor/data/database.h"
#include "editor/dialogs/confirm_dialogs.h"
#include "editor/msgsheet/definition_page.h"
#include "editor/msgsheet/message_sheet.h"
#include "editor/plugins/plugin_menu.h"
#include "editor/shell/settings.h"
#include "mfc/menu_resource.h"
#include "editor/sigsheet/signal_definition_page.h"
#include "editor/sigsheet/signal_sheet.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "vork/widgets/tests/gui_util.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <wx/splitter.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace editor {
namespace {

namespace fs = std::filesystem;
using testing::ProgramTest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// The tests rely on these names and sizes: two messages, each with one signal, no comments, and
// every name used once. M1 has 8 bytes, which leaves room to move the 8-bit Gear; M2 starts with a
// length of 2.
constexpr char kEditingDatabase[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: N1\n"
                             "BO_ 100 M1: 8 N1\n"
                             " SG_ Gear : 0|8@1+ (1,0) [0|255] \"rpm\" N1\n"
                             "BO_ 200 M2: 2 N1\n"
                             " SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" N1\n";

fs::path WriteEditingDatabase()
{
    // Each call writes the full text again, so a test that starts the program more than once
    // begins with the same database every time.
    const fs::path dbc = qor::testing::scratchFolder() / "editing.dbc";
    qor::testing::writeFile(dbc, kEditingDatabase);
    return dbc;
}

/// The texts of the dialog's static texts, one a line.
std::string DialogText(wxDialog* dialog)
{
    std::string text;
    // Looks at direct children only; a label inside a nested panel is not collected.
    for (wxWindow* child : dialog->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            text += label->GetLabel().utf8_string() + "\n";
    return text;
}

class ProgramEditing : public ProgramTest
{
protected:
    // What the test changed is not saved.
    void TearDown() override { TearDownUnsaved("program_editing_close"); }

    std::string CellText(const std::string& row, const std::string& title)
    {
        // Both lookups give a negative number when nothing matches. The marker text then takes the
        // place of a cell read with a bad index, and a failed comparison shows what went wrong.
        const int r = RowNamed(row), c = ColumnTitled(title);
        return r < 0 || c < 0 ? std::string("<missing>") : ExplorerList()->Logic().GetCellText(r, c);
    }

    /// The open in-place editor of the list; null when there is none.
    wxTextCtrl* CellEditor()
    {
        // The search runs anew on every call, so waits can poll it for both the opening and the
        // closing of an editor. A hidden text control counts as none.
        for (wxWindow* child : ExplorerList()->viewport()->GetChildren())
            if (auto* editor = dynamic_cast<wxTextCtrl*>(child); editor && editor->IsShown())
                return editor;
        return nullptr;
    }
};

// With F2 alone the row is selected by code and no click picks a column, so only the Name case
// uses it. The other two gestures click the cell and thereby say which column is meant.
enum class Gesture { F2, ClickThenF2, SlowSecondClick };

struct EditCase
{
    // Becomes part of the test's name and of the screenshot's name, so it has to be unique and
    // made of letters, digits and underscores.
    const char* name;
    const char* branch;
    const char* below; ///< the tree item below the branch ("" for the branch itself)
    const char* row;
    const char* title;
    Gesture gesture;
    const char* typed;
    const char* shownRow; ///< the row after the edit

    // GoogleTest finds this through the argument's type and prints the case's name instead of the
    // bytes of the struct.
    friend void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }
};

class InPlaceEdit : public ProgramEditing, public ::testing::WithParamInterface<EditCase>
{
};

// F2 or a slow second click opens the cell's editor; Enter stores what was typed.
TEST_P(InPlaceEdit, OpensOnTheCellAndStoresTheEntry)
{
    const EditCase& c = GetParam();
    std::string asked;
    // Set up before the program starts, so that a question coming up at any later step is
    // cancelled and does not hold the test in a modal loop. The text it collects into is declared
    // first and therefore outlives it.
    DialogAnswerer answerer(std::string("program_in_place_question_") + c.name, [&](wxDialog* dialog) {
        asked += DialogText(dialog);
        dialog->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(Start({ WriteEditingDatabase().string() }));
    ASSERT_TRUE(Open(c.branch, c.below));
    VSgbExplListView* list = ExplorerList();
    const int row = RowNamed(c.row), column = ColumnTitled(c.title);
    ASSERT_GE(row, 0);
    ASSERT_GE(column, 0);
    PaintEveryColumn(); // every cell on the screen
    // The simulator sends its keys to whatever window has the focus, so without this they would
    // not reach the list.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
    wxUIActionSimulator sim;
    switch (c.gesture) {
    case Gesture::F2:
        // The second argument is the mask of the bits to change; naming both bits in both
        // arguments makes the row selected and focused.
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        sim.Char(WXK_F2);
        break;
    case Gesture::ClickThenF2:
        ClickCell(row, column);
        sim.Char(WXK_F2);
        break;
    case Gesture::SlowSecondClick:
        ClickCellSlowlyTwice(row, column);
        break;
    }
    // Simulated input arrives through the event loop, and the slow click opens the editor only
    // after a delay, so the test pumps events until the editor is there.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return CellEditor() != nullptr; }, 5000));
    wxTextCtrl* editor = CellEditor();
    editor->SetFocus();
    // With the old text selected, typing replaces it: "M1" becomes "Engine" and not "M1Engine".
    editor->SelectAll();
    sim.Text(c.typed);
    // Enter may follow only when every character has arrived; otherwise a part of the entry could
    // be stored.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return editor->GetValue() == c.typed; }, 5000)) << editor->GetValue();
    sim.Char(WXK_RETURN);
    // From here on the editor pointer must not be used, since the control may be gone.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return CellEditor() == nullptr; }, 5000));
    wxTheApp->ProcessPendingEvents();
    // The row is looked up by its name after the edit. In the rename case "M1" no longer exists,
    // so the cell is found under "Engine".
    EXPECT_EQ(CellText(c.shownRow, c.title), c.typed);
    vork::gui::wx::testing::saveScreenshot(Editor().GetMainWin(), std::string("program_in_place_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Cells, InPlaceEdit,
    ::testing::Values(EditCase { "message_name_f2", "Messages", "", "M1", "Name", Gesture::F2, "Engine", "Engine" },
        EditCase { "message_comment", "Messages", "", "M2", "Comment", Gesture::ClickThenF2, "note", "M2" },
        EditCase { "message_dlc_slow_click", "Messages", "", "M2", "DLC [Byte]", Gesture::SlowSecondClick, "4", "M2" },
        EditCase { "signal_start_bit_f2", "Messages", "M1", "Gear", "Startbit", Gesture::ClickThenF2, "8", "Gear" },
        EditCase { "signal_unit_slow_click", "Messages", "M1", "Gear", "Unit", Gesture::SlowSecondClick, "km", "Gear" }),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// The Delete key takes the selected message, as the context menu's Delete does.
TEST_F(ProgramEditing, TheDeleteKeyDeletesTheSelectedObject)
{
    ASSERT_TRUE(Start({ WriteEditingDatabase().string() }));
    std::string asked;
    // Answers Yes where the dialog has such a button and falls back to OK for one that has none.
    // The texts are kept so that a timeout below can show what was asked.
    DialogAnswerer answerer("program_delete_key", [&](wxDialog* dialog) {
        asked += DialogText(dialog);
        if (!clickButton(dialog, platform::ui::IDYES))
            clickButton(dialog, wxID_OK);
    });
    ASSERT_TRUE(Open("Messages", ""));
    VSgbExplListView* list = ExplorerList();
    const int row = RowNamed("M2");
    ASSERT_GE(row, 0);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    wxUIActionSimulator sim;
    sim.Char(WXK_DELETE);
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    // The deletion runs while events are pumped, so the test waits for the count to fall from 2 to
    // 1 instead of checking at once.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return document->GetDatabase().GetMessageList().size() == 1; }, 5000))
        << asked;
    // The remaining message proves that the selected one was taken, and the row check after it
    // that the list followed the database.
    EXPECT_EQ(document->GetDatabase().GetMessageList().front()->GetName(), "M1");
    EXPECT_EQ(RowNamed("M2"), -1);
}

struct QuestionCase
{
    const char* name;
    // Shows the question and returns its result; it blocks until the dialog is closed.
    std::function<int()> ask;
    int enterAnswer; ///< what Enter answers
    std::vector<std::string> labels;
};

// The questions offer Yes and No with mnemonics, and Enter gives the answer that changes nothing
// where the other one destroys.
TEST_F(ProgramEditing, EnterGivesTheSafeAnswer)
{
    ASSERT_TRUE(Start({}));
    // MB_DEFBUTTON2 makes the second button the default, so Enter answers No; without it the first
    // button, Yes, is the default. The delete question answers Enter with IDCANCEL although its
    // buttons read Yes and No.
    const QuestionCase cases[] = {
        { "message box, No the default",
            [] {
                return platform::ui::messageBox("Remove it?", {},
                    platform::ui::MB_YESNO | platform::ui::MB_ICONWARNING | platform::ui::MB_DEFBUTTON2);
            },
            platform::ui::IDNO, { "&Yes", "&No" } },
        { "message box, Yes the default", [] { return platform::ui::messageBox("Go on?", {}, platform::ui::MB_YESNO); },
            platform::ui::IDYES, { "&Yes", "&No" } },
        { "delete question",
            [] {
                VSgbDelConfirmDialog dialog("The object is in use. Delete it?");
                return static_cast<int>(dialog.DoModal());
            },
            platform::ui::IDCANCEL, { "&Yes", "&No" } },
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> labels;
        DialogAnswerer answerer(std::string("program_question_") + c.name, [&](wxDialog* dialog) {
            // Collects the button texts in the order of the children, with their mnemonic marks,
            // before the key press can close the dialog.
            for (wxWindow* child : dialog->GetChildren())
                if (auto* button = dynamic_cast<wxButton*>(child))
                    labels.push_back(button->GetLabel().utf8_string());
            // The dialog may be destroyed while events are pumped, and the weak reference then
            // turns null. If Enter has not closed it in time, it is ended with wxID_ABORT, so that
            // the question returns and the comparison fails instead of the test hanging.
            wxWeakRef<wxDialog> weak(dialog);
            vork::gui::wx::testing::pressKey(dialog, WXK_RETURN);
            if (!qor::testing::pumpUntil([&] { return !weak || !weak->IsModal(); }, 3000) && weak)
                weak->EndModal(wxID_ABORT);
        });
        // Has to come before the labels are compared, because the answerer fills them while this
        // call is blocked.
        EXPECT_EQ(c.ask(), c.enterAnswer);
        EXPECT_EQ(labels, c.labels);
    }
}

/// The id of the menu item with that text (mnemonics left out); 0 when there is none.
int ItemIdNamed(const VSgbMenu& menu, const std::string& text)
{
    // Searches the top level only, without going into submenus, and returns the first match.
    for (const VSgbMenuItem& item : menu.Items()) {
        std::string plain = item.text;
        // std::remove moves the kept characters to the front and erase cuts off the rest: "&Edit"
        // becomes "Edit".
        plain.erase(std::remove(plain.begin(), plain.end(), '&'), plain.end());
        if (plain == text)
            return item.id;
    }
    return 0;
}

struct RenameCase
{
    const char* name;
    const char* branch;
    const char* row;
    const char* command;
    std::function<wxTextCtrl*(wxDialog*)> nameEdit; ///< of the sheet; null for another dialog
    // This text and the one after the rename are compared with the beginning of the title only, so
    // more may follow them there.
    const char* before;
    const char* newName;
    const char* after;
};

// Apply with a new name on the definition page gives the sheet the new name in its title.
TEST_F(ProgramEditing, TheSheetsTitleFollowsARename)
{
    const RenameCase cases[] = {
        { "message", "Messages", "M1", "Edit Message...",
            [](wxDialog* d) -> wxTextCtrl* {
                auto* sheet = dynamic_cast<VSgbMessageSheet*>(d);
                return sheet ? sheet->DefinitionPage().NameEdit() : nullptr;
            },
            "Message 'M1'", "Engine", "Message 'Engine'" },
        { "signal", "Signals", "Gear", "Edit Signal...",
            [](wxDialog* d) -> wxTextCtrl* {
                auto* sheet = dynamic_cast<VSgbSignalSheet*>(d);
                return sheet ? sheet->DefinitionPage().Edit(VSgbSignalDialog::kName) : nullptr;
            },
            "Signal 'Gear'", "Speed", "Signal 'Speed'" },
    };
    ASSERT_TRUE(Start({ WriteEditingDatabase().string() }));
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open(c.branch, ""));
        VSgbExplListView* list = ExplorerList();
        const int row = RowNamed(c.row);
        ASSERT_GE(row, 0);
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        const std::optional<VSgbMenu> menu = list->Commands().ContextMenu();
        ASSERT_TRUE(menu.has_value());
        const int edit = ItemIdNamed(*menu, c.command);
        ASSERT_NE(edit, 0);
        std::string before, after;
        // Serves every dialog that opens during the command. The cast in nameEdit recognises the
        // sheet; any other dialog, such as a question that comes up on Apply, gives null and is
        // answered with OK.
        DialogAnswerer answerer(std::string("program_rename_") + c.name, [&](wxDialog* dialog) {
            wxTextCtrl* name = c.nameEdit(dialog);
            if (!name) {
                clickButton(dialog, platform::ui::IDOK);
                return;
            }
            before = dialog->GetTitle().utf8_string();
            // ChangeValue sends no text event, so one is built and sent by hand below. Without it
            // the page's handlers would not learn of the new name.
            name->ChangeValue(wxString::FromUTF8(c.newName));
            wxCommandEvent changed(wxEVT_TEXT, name->GetId());
            changed.SetEventObject(name);
            name->GetEventHandler()->ProcessEvent(changed);
            // Apply leaves the sheet open, which is what lets the test read the new title from the
            // same dialog. Pending events are handled first, so that updates posted by Apply are
            // included.
            clickButton(dialog, wxID_APPLY);
            wxTheApp->ProcessPendingEvents();
            after = dialog->GetTitle().utf8_string();
            vork::gui::wx::testing::saveScreenshot(dialog, std::string("program_rename_") + c.name);
            // The sheet is closed with Cancel only after the title and the screenshot have been
            // taken; the command below returns after that.
            dialog->EndModal(wxID_CANCEL);
        });
        list->Commands().Execute(static_cast<unsigned>(edit));
        wxTheApp->ProcessPendingEvents();
        // A search from the end limited to position 0 finds the text only at the very start, so a
        // result of 0 means that the title begins with it.
        EXPECT_EQ(before.rfind(c.before, 0), 0u) << before;
        EXPECT_EQ(after.rfind(c.after, 0), 0u) << after;
    }
}

struct BarCase
{
    const char* name;
    bool withDatabase;
};

// The View menu's Toolbar and Status Bar carry a check mark while their bar is shown, with and
// without an open database (each has its own menu).
TEST_F(ProgramEditing, TheViewMenuChecksTheBarsShown)
{
    const BarCase cases[] = { { "without a database", false }, { "with a database", true } };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withDatabase)
            ASSERT_TRUE(Start({ WriteEditingDatabase().string() }));
        else
            ASSERT_TRUE(Start({}));
        VSgbMainWin* main = Editor().GetMainWin();
        // An empty result means that the item is missing or cannot be checked, which is thus told
        // apart from an item without its mark. The menu bar is fetched on each call, so it is the
        // one in use at that moment.
        const auto checked = [main](unsigned id) -> std::optional<bool> {
            wxMenuBar* bar = main->GetCurrentMenuBar();
            // Sends the menu's update events, which set the check marks, without having to open
            // the menu on the screen.
            for (std::size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
                bar->GetMenu(i)->UpdateUI(main);
            wxMenuItem* item = bar ? bar->FindItem(ToToolkitId(id)) : nullptr;
            if (!item || !item->IsCheckable())
                return std::nullopt;
            return item->IsChecked();
        };
        // Each command runs twice, shown to hidden and back, so that both directions are checked
        // and the bar is shown again for the next case.
        for (unsigned id : { 32843u, 59393u }) {
            SCOPED_TRACE(id);
            EXPECT_EQ(checked(id), std::optional<bool>(true));
            Editor().OnCommand(id);
            EXPECT_EQ(checked(id), std::optional<bool>(false));
            Editor().OnCommand(id);
            EXPECT_EQ(checked(id), std::optional<bool>(true));
        }
        // Ends the program so that the next case can start it anew, this time with a database.
        Stop();
    }
}

// Every toolbar button shows a drawn picture of its own, not a lettered tile: a picture with some
// colour on it, different from every other button's.
TEST_F(ProgramEditing, TheToolbarButtonsShowTheirOwnPictures)
{
    ASSERT_TRUE(Start({ WriteEditingDatabase().string() }));
    wxToolBar* bar = Editor().GetMainWin()->GetMainToolBar();
    ASSERT_NE(bar, nullptr);
    // Holds each picture's pixel bytes; equal pictures fall together, so the set is as large as
    // the number of buttons only if no two are alike.
    std::set<std::string> pictures;
    int buttons = 0;
    for (std::size_t i = 0; i < bar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        if (tool->IsSeparator())
            continue;
        ++buttons;
        const unsigned command = FromToolkitId(tool->GetId());
        SCOPED_TRACE(command);
        EXPECT_FALSE(ToolIconSvg(command).empty());
        const wxImage image = tool->GetNormalBitmap().ConvertToImage();
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), wxSize(16, 16));
        int coloured = 0;
        // Counts pixels that are mostly opaque and not grey. With full opacity (200, 0, 0) counts,
        // while (200, 200, 200) has three equal parts and does not.
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if ((!image.HasAlpha() || image.GetAlpha(x, y) > 128)
                    && (image.GetRed(x, y) != image.GetGreen(x, y) || image.GetGreen(x, y) != image.GetBlue(x, y)))
                    ++coloured;
        EXPECT_GT(coloured, 8);
        // wxImage keeps three colour bytes per pixel and its alpha apart, so a 16 by 16 picture
        // has 768 bytes. Transparency therefore plays no part in telling two pictures apart.
        pictures.insert(std::string(reinterpret_cast<const char*>(image.GetData()), 16 * 16 * 3));
    }
    // Has to be changed together with the toolbar when a button is added or removed.
    EXPECT_EQ(buttons, 16);
    EXPECT_EQ(pictures.size(), static_cast<std::size_t>(buttons));
    vork::gui::wx::testing::saveScreenshot(Editor().GetMainWin(), "program_toolbar");
}

// The title marks a database with unsaved changes until it is saved.
TEST_F(ProgramEditing, TheTitleMarksUnsavedChanges)
{
    const fs::path dbc = WriteEditingDatabase();
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbMainWin* main = Editor().GetMainWin();
    // Runs the idle handlers before reading, so that a title refreshed there is up to date.
    const auto title = [main] {
        wxTheApp->ProcessIdle();
        return main->GetTitle().utf8_string();
    };
    const std::string clean = "Sigbase++ - " + dbc.string();
    EXPECT_EQ(title(), clean);
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    // Changes the document without a save, so the title must gain " *" while the rest of it stays
    // the same.
    ASSERT_TRUE(SetSignalFactor(*document, "Gear", "2"));
    EXPECT_EQ(title(), clean + " *");
    Editor().OnCommand(57603); // Save
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(title(), clean);
}

// A menu that opens while a list cell is being edited ends the edit first: what was typed is kept,
// and no editor stays open over the list.
TEST_F(ProgramEditing, AMenuOpeningEndsTheCellEditKeepingTheEntry)
{
    ASSERT_TRUE(Start({ WriteEditingDatabase().string() }));
    ASSERT_TRUE(Open("Messages", ""));
    VSgbExplListView* list = ExplorerList();
    const int row = RowNamed("M2"), column = ColumnTitled("Comment");
    ASSERT_GE(row, 0);
    ASSERT_GE(column, 0);
    PaintEveryColumn();
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
    // The click makes Comment the column that F2 opens; the row's selection alone would not say
    // which cell is meant.
    ClickCell(row, column);
    wxUIActionSimulator sim;
    sim.Char(WXK_F2);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return CellEditor() != nullptr; }, 5000));
    wxTextCtrl* editor = CellEditor();
    editor->SetFocus();
    editor->SelectAll();
    sim.Text("typed before the menu");
    // The whole entry must be in the editor before the menu event, or only a part of it could be
    // kept.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return editor->GetValue() == "typed before the menu"; }, 5000));
    VSgbMainWin* main = Editor().GetMainWin();
    wxMenuBar* bar = main->GetCurrentMenuBar();
    ASSERT_NE(bar, nullptr);
    // The event is built by hand and given to the main window, which runs its handlers without
    // showing a popup that would wait for input.
    wxMenuEvent opening(wxEVT_MENU_OPEN, 0, bar->GetMenu(0));
    opening.SetEventObject(main);
    main->ProcessWindowEvent(opening);
    wxTheApp->ProcessPendingEvents();
    // Enter was never sent, so the closed editor and the stored text cannot come from it.
    EXPECT_EQ(CellEditor(), nullptr);
    EXPECT_EQ(CellText("M2", "Comment"), "typed before the menu");
    // Shows that the entry reached the database and not only the cell on the screen.
    EXPECT_TRUE(Editor().GetFirstDocument()->IsModified());
}

// The File menu is filled (recent files, save items, plug-ins) before it is opened: opening it
// changes none of its items, so the menu the toolkit measured is the menu shown.
TEST_F(ProgramEditing, TheFileMenuIsReadyBeforeItOpens)
{
    const fs::path dbc = WriteEditingDatabase();
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbMainWin* main = Editor().GetMainWin();
    // Lets idle handlers finish before the first snapshot, so that their work on the menu counts
    // as done before the opening.
    wxTheApp->ProcessIdle();
    wxMenuBar* bar = main->GetCurrentMenuBar();
    ASSERT_NE(bar, nullptr);
    wxMenu* file = bar->GetMenu(0);
    // Records id and text in menu order, so an item added, removed, moved, relabelled or given
    // another id makes the two snapshots differ.
    const auto items = [](wxMenu& menu) {
        std::vector<std::string> labels;
        for (wxMenuItem* item : menu.GetMenuItems())
            labels.push_back(std::to_string(item->GetId()) + " " + item->GetItemLabel().utf8_string());
        return labels;
    };
    const std::vector<std::string> before = items(*file);
    // Looks for the file name alone, which also matches an entry that shows more of the path or a
    // number in front.
    EXPECT_NE(std::find_if(before.begin(), before.end(),
                  [&](const std::string& label) { return label.find(dbc.filename().string()) != std::string::npos; }),
        before.end())
        << "the recent file is listed already";
    wxMenuEvent opening(wxEVT_MENU_OPEN, 0, file);
    opening.SetEventObject(main);
    main->ProcessWindowEvent(opening);
    EXPECT_EQ(items(*file), before);
}

// The explorer's tree pane starts at its stored width, not at the few pixels the splitter had
// before its frame was laid out.
TEST_F(ProgramEditing, TheTreePaneStartsAtItsStoredWidth)
{
    // Two widths are tried because a fixed starting width could match one of them but not both.
    for (const int width : { 200, 260 }) {
        SCOPED_TRACE(width);
        // Written before the start, so that the program finds the width when it builds its panes.
        WriteAppProfileInt("Explorer", "Splitterwidth", width);
        ASSERT_TRUE(Start({ WriteEditingDatabase().string() }));
        wxSplitterWindow* splitter = nullptr;
        ASSERT_TRUE(qor::testing::pumpUntil(
            [&] {
                // The tree may not exist yet in the first rounds, so it and its splitter are
                // looked up in each round until the sash is at the stored position.
                splitter = ExplorerTree() ? dynamic_cast<wxSplitterWindow*>(ExplorerTree()->GetParent()) : nullptr;
                return splitter && splitter->GetSashPosition() == width;
            },
            5000))
            << (splitter ? splitter->GetSashPosition() : -1);
        // The tree pane must not take its width by squeezing the list to almost nothing.
        EXPECT_GT(ExplorerList()->GetSize().x, 40);
        Stop();
    }
}

} // namespace
} // namespace editor
