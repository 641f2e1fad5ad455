// The explorer's commands in real windows: Ctrl+A in the list, typing a cell's default text, the
// list's and the tree's context menus as shown (with screenshots), the routing of the active pane,
// and the list window's title landing on its own frame.
#include "editor/explorer/gui/explorer_window.h"

#include "editor/clipboard/clipboard_manager.h"
#include "editor/clipboard/gui/system_clipboard.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/explorer/gui/internal/context_menu.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/explorer_list.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "mfc/menu_resource.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor {
namespace {

// Three messages give the list rows 0 to 2, and the tests rely on their order: M1 is row 0, M2 is
// row 1. Only M1 carries an explicit Level, 5; M2 and M3 fall back to the default, 1. The ids are
// decimal here but hexadecimal in the tree, so 100 reads as "M1 (0x64)" and 200 as "M2 (0xC8)". A
// change to this text moves the row numbers, counts and texts that the tests expect.
constexpr char kCommandWindowBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 Korvid__XXX
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 Korvid__XXX
BO_ 300 M3: 8 Korvid__XXX
BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 1;
BA_ "Level" BO_ 100 5;
)";

// What a menu held when it was about to be shown. The two vectors run in parallel: enabled[i] is
// the state of texts[i]. Both stay empty when no menu opened, which the key tests read as "no
// menu".
struct ShownMenu
{
    std::vector<std::string> texts;
    std::vector<bool> enabled;
};

// Opens the database text for each test and holds the frame that the test puts its window in. A
// test creates the frame itself, mostly through OpenExplorer; until then frame and window are
// null.
class ExplorerCommandsGuiTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The settings are written before a test creates the window, so the splitter width does
        // not depend on what an earlier test or a user left behind.
        SetExplorerSplitterWidth(200);
        WriteAppProfileString("Explorer", "TreeState", "");
        OpenBody(kCommandWindowBody, "commandwindow.dbc");
        InstallSystemClipboard();
    }
    void TearDown() override
    {
        // The observer that WatchNextMenu installs captures this fixture and a ShownMenu local to
        // the test, so it must not outlive the test.
        SetContextMenuObserver(nullptr);
        TheClipboardManager().ClearCopyList();
        TheClipboardManager().ClearDragList();
        // Null in a test that builds its own windows and never sets the member.
        if (frame) {
            frame->Destroy();
            // Destroy only marks a top-level window for deletion; the event loop deletes it later.
            // Pumping until the toolkit no longer lists the frame makes sure that the window is
            // really gone.
            qor::testing::pumpUntil([this] { return !wxTopLevelWindows.Find(frame); });
        }
        // Comes last because the explorer window was created on the fixture's document: the window
        // has to go first.
        ViewFixture::TearDown();
    }
    // Creates the explorer in a new frame and returns once it is on screen and laid out. Tests
    // that simulate the mouse need this, since they turn cell positions into screen positions.
    VSgbExplorerWindow& OpenExplorer()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Explorer commands", wxPoint(30, 30), wxSize(700, 400));
        // The cast is unchecked: it holds as long as CreateExplorerWindow builds a
        // VSgbExplorerWindow.
        window = static_cast<VSgbExplorerWindow*>(CreateExplorerWindow(frame, *document));
        frame->Show();
        qor::testing::pumpUntil([this] { return window->IsShownOnScreen(); });
        frame->Layout();
        qor::testing::pumpFor(50);
        return *window;
    }
    // Fills the list by selecting the messages branch in the tree, the way a user would. A failing
    // ASSERT in here leaves only this helper; the calling test goes on.
    void ShowMessages()
    {
        window->TreeView().Select(window->Tree().BranchItem(VSgbExplBranch::Messages));
        qor::testing::pumpFor(20);
        ASSERT_EQ(window->ListView().GetItemCount(), 3);
    }
    int SelectedCount() { return static_cast<int>(window->ListView().SelectedRows().size()); }
    // Finds the display position of the Level column, or -1. A column id counts property columns
    // first, then plug-in columns, then attributes, so taking off the first two counts leaves the
    // attribute's index. With 4 property columns and 1 plug-in column, id 6 would be attribute 1,
    // and ids 0 to 4 come out negative and are passed over before the cast to unsigned.
    int LevelColumn()
    {
        VSgbExplListView& list = window->ListView();
        VSgbViewDataRoot& row = *list.GetViewData(0);
        for (int display = 0; display < list.GetColumnCount(); ++display) {
            const int index = list.Logic().ColumnIdOf(display) - row.GetPropertyColumnCount() - row.GetPlugInColumnCount();
            VSgbAttribute* attribute = index >= 0 ? row.GetAttribute(static_cast<unsigned>(index)) : nullptr;
            if (attribute && attribute->GetAttrDefAd()->GetName() == "Level")
                return display;
        }
        return -1;
    }
    /// Records the next context menu, saves a screenshot of the screen around the frame while it is
    /// shown, and dismisses it.
    void WatchNextMenu(ShownMenu& shown, const std::string& screenshot)
    {
        // The observer keeps a reference to shown, so the caller's ShownMenu must live until the
        // observer is replaced or cleared. It stays installed after the first menu, and also when
        // no menu opens at all.
        SetContextMenuObserver([this, &shown, screenshot](wxWindow&, wxMenu& menu) {
            for (wxMenuItem* item : menu.GetMenuItems()) {
                if (item->IsSeparator())
                    continue;
                // GetItemLabelText drops the mnemonic marks and the accelerator, so tests compare
                // with the plain "Copy".
                shown.texts.push_back(item->GetItemLabelText().utf8_string());
                shown.enabled.push_back(item->IsEnabled());
            }
            // The observer runs before the menu is on screen. The deferred call is handled by the
            // event loop while the menu is open; sent directly from here, the Escape would come
            // too early to close it.
            wxTheApp->CallAfter([this, screenshot] {
                // Leaves the menu time to be painted before the screen is grabbed.
                qor::testing::pumpFor(150);
                wxRect area = frame->GetScreenRect();
                // A menu can reach beyond the frame, so the area grows by 200 pixels above and 200
                // below: a frame 400 high gives a picture 800 high.
                area.Inflate(0, 200);
                vork::gui::wx::testing::saveImage(vork::gui::wx::testing::grabScreen(area), screenshot);
                wxUIActionSimulator().Char(WXK_ESCAPE);
            });
        });
    }
    // The whole text has to match, dots included: "Edit Message" is not found where the menu shows
    // "Edit Message...".
    static bool Shows(const ShownMenu& menu, const std::string& text)
    {
        for (const std::string& shown : menu.texts)
            if (shown == text)
                return true;
        return false;
    }

    wxFrame* frame = nullptr;
    VSgbExplorerWindow* window = nullptr;
};

// A chosen item runs its command once; a menu dismissed with Escape runs nothing.
TEST_F(ExplorerCommandsGuiTest, TheChosenItemOfAContextMenuRunsAndEscapeRunsNothing)
{
    frame = new wxFrame(nullptr, wxID_ANY, "Context menu", wxPoint(30, 30), wxSize(300, 200));
    frame->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([this] { return frame->IsShownOnScreen(); }));
    VSgbMenu menu;
    menu.AppendItem(32801, "First");
    menu.AppendItem(32802, "Second");
    const struct {
        const char* name;
        // With nothing highlighted at first, the first Down goes to "First" and the second Down to
        // "Second", which Return then chooses.
        std::vector<int> keys;
        std::vector<unsigned> run;
    } cases[] = {
        { "the second item chosen", { WXK_DOWN, WXK_DOWN, WXK_RETURN }, { 32802 } },
        { "dismissed", { WXK_ESCAPE }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> keys = c.keys;
        SetContextMenuObserver([keys](wxWindow&, wxMenu& shown) {
            // The keys have to reach the open menu, not the frame. They are therefore sent from a
            // call deferred out of the menu's own open event, and the lambdas hold copies of the
            // keys because they run later.
            shown.Bind(wxEVT_MENU_OPEN, [keys](wxMenuEvent& event) {
                wxTheApp->CallAfter([keys] {
                    wxUIActionSimulator sim;
                    for (int key : keys)
                        sim.Char(key);
                });
                event.Skip();
            });
        });
        std::vector<unsigned> run;
        // The state rule and the routing both say yes to every command, so neither item is
        // disabled and only the keys decide what runs. The result is compared right after the
        // call, so a chosen command must have run by the time it returns.
        TrackContextMenu(*frame, menu, wxPoint(20, 20), [](unsigned) { return std::optional<bool>(true); },
            [](unsigned) { return true; }, [&run](unsigned command) { run.push_back(command); });
        EXPECT_EQ(run, c.run);
    }
}

TEST_F(ExplorerCommandsGuiTest, CtrlASelectsAllRowsAndAAloneDoesNot)
{
    OpenExplorer();
    ShowMessages();
    VSgbExplListView& list = window->ListView();
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list.viewport()));
    wxUIActionSimulator sim;
    sim.Char('a');
    qor::testing::pumpFor(50);
    EXPECT_LE(SelectedCount(), 1) << "A alone selects nothing more";
    sim.Char('a', wxMOD_CONTROL);
    // The wait ends early once all three rows are selected. Its result is not used: the check
    // below reports the actual count if the time runs out.
    qor::testing::pumpUntil([this] { return SelectedCount() == 3; });
    EXPECT_EQ(SelectedCount(), 3);
    EXPECT_TRUE(window->IsListActive()) << "the list took the focus";
}

TEST_F(ExplorerCommandsGuiTest, UpAndDownSelectTheRowNextToTheFocusedOne)
{
    OpenExplorer();
    ShowMessages();
    VSgbExplListView& list = window->ListView();
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list.viewport()));
    struct Case
    {
        const char* name;
        int focused; // -1: none
        int selected; // -1: none
        int key;
        int expected;
    };
    // Each case gives the focused and the selected row before the key and the one row that must be
    // both afterwards. The two -1 cases for the focus show the order of precedence: the focused
    // row first, then the selected one, then row 0.
    const Case cases[] = {
        { "down from the focused row", 1, 1, WXK_DOWN, 2 },
        { "up from the focused row", 1, 1, WXK_UP, 0 },
        { "down stays on the last row", 2, 2, WXK_DOWN, 2 },
        { "up stays on the first row", 0, 0, WXK_UP, 0 },
        { "the first row focused but not selected", 0, -1, WXK_DOWN, 1 },
        { "without a focus the selection counts", -1, 0, WXK_DOWN, 1 },
        { "neither: the first row", -1, -1, WXK_DOWN, 0 },
    };
    // A key's release comes after its press was handled: each case waits for it.
    const auto released = std::make_shared<int>(0);
    // The handler stays bound until the frame is destroyed in TearDown, after this test's locals
    // are gone, so it shares ownership of the counter. Skip lets the list go on handling the
    // event.
    list.viewport()->Bind(wxEVT_KEY_UP, [released](wxKeyEvent& event) {
        ++*released;
        event.Skip();
    });
    wxUIActionSimulator sim;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the mask of bits to change. With both bits in it, every row is set
        // afresh, so nothing of the previous case remains: for focused 0 and selected -1, row 0
        // gets the focus alone and rows 1 and 2 get nothing.
        for (int row = 0; row < list.GetItemCount(); ++row)
            list.SetItemState(row, (row == c.focused ? LVIS_FOCUSED : 0u) | (row == c.selected ? LVIS_SELECTED : 0u),
                LVIS_FOCUSED | LVIS_SELECTED);
        // Checks the starting state first, so that a failure further down can be put down to the
        // key.
        ASSERT_EQ(list.GetFocusedRow(), c.focused);
        ASSERT_EQ(list.SelectedRows(), c.selected < 0 ? std::vector<int> {} : std::vector<int> { c.selected });
        // The counter runs on through all cases, so each one waits for a value above its own
        // starting point, not for a fixed number.
        const int before = *released;
        sim.Char(c.key);
        qor::testing::pumpUntil([&] { return *released > before; });
        ASSERT_GT(*released, before);
        EXPECT_EQ(list.SelectedRows(), std::vector<int> { c.expected });
        EXPECT_EQ(list.GetFocusedRow(), c.expected);
    }
}

// Left and Right move the current cell along the row, from the name back to none and no further than
// the last column.
TEST_F(ExplorerCommandsGuiTest, LeftAndRightMoveTheCurrentColumnWithinTheRow)
{
    OpenExplorer();
    ShowMessages();
    VSgbExplListView& list = window->ListView();
    const int last = list.GetColumnCount() - 1;
    // The cases need at least three columns: "right" goes from 1 to 2, so index 2 has to exist.
    ASSERT_GE(last, 2);
    const struct
    {
        const char* name;
        int current;
        int key;
        int expected;
    } cases[] = {
        { "right", 1, WXK_RIGHT, 2 },
        { "left", 1, WXK_LEFT, 0 },
        { "left of the first: none", 0, WXK_LEFT, -1 },
        { "left of none stays none", -1, WXK_LEFT, -1 },
        { "right of none: the first", -1, WXK_RIGHT, 0 },
        { "right of the last stays", last, WXK_RIGHT, last },
        { "left of the last", last, WXK_LEFT, last - 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.SetCurColumn(c.current);
        // The press goes to the list directly and is handled at once.
        wxKeyEvent press(wxEVT_KEY_DOWN);
        // Key events have no public setter for the key code, so the field is filled in directly.
        press.m_keyCode = c.key;
        press.SetEventObject(list.viewport());
        list.viewport()->GetEventHandler()->ProcessEvent(press);
        EXPECT_EQ(list.GetCurColumn(), c.expected);
    }
}

TEST_F(ExplorerCommandsGuiTest, TypingTheDefaultTextAsksAndYesShowsItMarked)
{
    OpenExplorer();
    ShowMessages();
    VSgbExplListView& list = window->ListView();
    const int level = LevelColumn();
    ASSERT_GE(level, 0);
    ASSERT_TRUE(list.StartCellEdit(0, level));
    wxTextCtrl* editor = list.GetCellEditor();
    ASSERT_NE(editor, nullptr);
    // M1 has its own Level in the database text, so the editor starts with 5 and not with the
    // default.
    EXPECT_EQ(editor->GetValue(), "5");
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(editor));
    // The answer is laid ready before Return is sent, because the question comes up while the edit
    // is being finished.
    ui.answer(platform::ui::IDYES);
    wxUIActionSimulator sim;
    // One Backspace empties the field: the value is a single character.
    sim.Char(WXK_BACK);
    sim.Text("1");
    qor::testing::pumpUntil([editor] { return editor->GetValue() == "1"; });
    vork::gui::wx::testing::saveScreenshot(frame, "explorer-cell-edit");
    sim.Char(WXK_RETURN);
    // The editor disappears only after the question has been answered, so the checks below wait
    // for that.
    qor::testing::pumpUntil([&list] { return list.GetCellEditor() == nullptr; });
    qor::testing::pumpFor(20);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("corresponds to the attribute default"), std::string::npos);
    // The attribute is still found after the edit, but without a value object of its own: Yes
    // takes M1's explicit 5 away instead of storing an explicit 1.
    const VSgbAttribute* attribute = db().FindMessage("M1")->FindAttribute(*db().FindAttrDef("Level"));
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->GetAttrValAd(), nullptr) << "the explicit value is gone";
    // The star marks a value that comes from the default, as opposed to a 1 stored on the message.
    EXPECT_EQ(list.Logic().GetCellText(0, level), "1*");
}

TEST_F(ExplorerCommandsGuiTest, TheListContextMenuOfMessagesShowsTheirCommandsWithStates)
{
    OpenExplorer();
    ShowMessages();
    VSgbExplListView& list = window->ListView();
    // Row 0 gets the focus and the selection, row 1 the selection alone. Two selected rows are
    // what must disable "Edit Message...", which works on a single one.
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    ShownMenu shown;
    WatchNextMenu(shown, "explorer-list-context-menu");
    // The menu is shown and dismissed within this call, so shown can be read straight after it.
    list.ShowContextMenu(wxPoint(40, 30));
    ASSERT_FALSE(shown.texts.empty());
    for (const char* text : { "Edit Message...", "Copy", "Reset to Default", "Edit Common Attributes..." })
        EXPECT_TRUE(Shows(shown, text)) << text;
    for (const char* absent : { "New Signal Group", "New Multiplexor Group", "Remove" })
        EXPECT_FALSE(Shows(shown, absent)) << absent;
    for (std::size_t i = 0; i < shown.texts.size(); ++i) {
        SCOPED_TRACE(shown.texts[i]);
        if (shown.texts[i] == "Edit Message...")
            EXPECT_FALSE(shown.enabled[i]) << "two rows are selected";
        if (shown.texts[i] == "Copy")
            EXPECT_TRUE(shown.enabled[i]);
        if (shown.texts[i] == "Paste")
            EXPECT_FALSE(shown.enabled[i]) << "nothing is copied";
    }
}

TEST_F(ExplorerCommandsGuiTest, TheTreeContextMenuOfAMessageHasNoMultiplexorGroup)
{
    OpenExplorer();
    VSgbExplTreeView& tree = window->TreeView();
    const std::vector<VSgbTreeItem> messages = tree.Children(window->Tree().BranchItem(VSgbExplBranch::Messages));
    ASSERT_FALSE(messages.empty());
    tree.Select(messages.front());
    qor::testing::pumpFor(20);
    ShownMenu shown;
    WatchNextMenu(shown, "explorer-tree-context-menu");
    tree.ShowContextMenu(wxPoint(60, 40));
    ASSERT_FALSE(shown.texts.empty());
    EXPECT_TRUE(Shows(shown, "New Signal Group"));
    EXPECT_FALSE(Shows(shown, "New Multiplexor Group"));
    // Copy of a message is offered and enabled; Paste with nothing copied is not.
    for (std::size_t i = 0; i < shown.texts.size(); ++i) {
        if (shown.texts[i] == "Copy")
            EXPECT_TRUE(shown.enabled[i]);
        if (shown.texts[i] == "Paste")
            EXPECT_FALSE(shown.enabled[i]);
    }
}

TEST_F(ExplorerCommandsGuiTest, TheTreeContextMenuOfANodeShowsItsCommandsWithTheirStates)
{
    OpenExplorer();
    VSgbExplTreeView& tree = window->TreeView();
    const std::vector<VSgbTreeItem> nodes = tree.Children(window->Tree().BranchItem(VSgbExplBranch::Nodes));
    ASSERT_FALSE(nodes.empty());
    tree.Select(nodes.front());
    qor::testing::pumpFor(20);
    ShownMenu shown;
    WatchNextMenu(shown, "explorer-tree-node-context-menu");
    tree.ShowContextMenu(wxPoint(60, 40));
    ASSERT_FALSE(shown.texts.empty());
    for (const char* text : { "Edit Node...", "New...", "Copy", "Delete", "Object Status...", "Compare" })
        EXPECT_TRUE(Shows(shown, text)) << text;
    // Walks the texts by index, because the state of an item is found at the same index in
    // enabled.
    for (std::size_t i = 0; i < shown.texts.size(); ++i) {
        SCOPED_TRACE(shown.texts[i]);
        if (shown.texts[i] == "Edit Node..." || shown.texts[i] == "Copy")
            EXPECT_TRUE(shown.enabled[i]);
        if (shown.texts[i] == "Paste")
            EXPECT_FALSE(shown.enabled[i]) << "nothing is copied";
        if (shown.texts[i] == "Compare")
            EXPECT_FALSE(shown.enabled[i]) << "the tree does not compare";
    }
}

// Shift+F10 and the Menu keys open the selected node's menu in the tree; F10 alone or Shift+F9 open
// none and go on.
TEST_F(ExplorerCommandsGuiTest, ShiftF10AndTheMenuKeysOpenTheTreesMenu)
{
    OpenExplorer();
    VSgbExplTreeView& tree = window->TreeView();
    const std::vector<VSgbTreeItem> nodes = tree.Children(window->Tree().BranchItem(VSgbExplBranch::Nodes));
    ASSERT_FALSE(nodes.empty());
    tree.Select(nodes.front());
    qor::testing::pumpFor(20);
    const struct
    {
        const char* name;
        int key;
        int modifiers;
        bool menu;
    } cases[] = {
        { "Shift+F10", WXK_F10, wxMOD_SHIFT, true },
        { "Menu", WXK_MENU, wxMOD_NONE, true },
        { "Windows Menu", WXK_WINDOWS_MENU, wxMOD_NONE, true },
        { "F10 alone", WXK_F10, wxMOD_NONE, false },
        { "Ctrl+F10", WXK_F10, wxMOD_CONTROL, false },
        { "Shift+F9", WXK_F9, wxMOD_SHIFT, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownMenu shown;
        // A fresh ShownMenu for each case keeps a menu of an earlier key from counting for this
        // one.
        WatchNextMenu(shown, "explorer-tree-key-menu");
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = c.key;
        // The modifiers are set on the event itself, since it goes straight to the tree's handler
        // and no real key is held down.
        press.SetShiftDown((c.modifiers & wxMOD_SHIFT) != 0);
        press.SetControlDown((c.modifiers & wxMOD_CONTROL) != 0);
        press.SetEventObject(&tree);
        tree.GetEventHandler()->ProcessEvent(press);
        qor::testing::pumpFor(20);
        // Shown ends with this pass of the loop, and after a key that opens no menu the observer
        // would still be waiting with a reference to it.
        SetContextMenuObserver(nullptr);
        // When no menu opened, shown is empty and Shows gives false, so the same line covers both
        // outcomes.
        EXPECT_EQ(Shows(shown, "Edit Node..."), c.menu);
    }
}

// Ctrl+C in the tree copies the selected message; Ctrl+V on the messages branch pastes it as a new
// message; C or V without Ctrl do neither.
TEST_F(ExplorerCommandsGuiTest, CtrlCAndCtrlVInTheTreeCopyAndPaste)
{
    OpenExplorer();
    VSgbExplTreeView& tree = window->TreeView();
    const VSgbTreeItem branch = window->Tree().BranchItem(VSgbExplBranch::Messages);
    const std::vector<VSgbTreeItem> messages = tree.Children(branch);
    ASSERT_FALSE(messages.empty());
    VSgbClipboardManager& clipboard = TheClipboardManager();
    // Hands a key press to the tree directly, so the test depends neither on the keyboard focus
    // nor on the state of the real Ctrl key.
    const auto press = [&tree](int key, bool ctrl) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.SetControlDown(ctrl);
        event.SetEventObject(&tree);
        tree.GetEventHandler()->ProcessEvent(event);
        qor::testing::pumpFor(20);
    };
    tree.Select(messages.front());
    qor::testing::pumpFor(20);
    ASSERT_EQ(tree.GetText(messages.front()), "M1 (0x64)");
    press('C', false);
    EXPECT_EQ(clipboard.CopyList().Size(), 0u);
    press('C', true);
    ASSERT_EQ(clipboard.CopyList().Size(), 1u);
    EXPECT_EQ(clipboard.CopyList().At(0).GetData().GetName(), "M1");
    tree.Select(branch);
    qor::testing::pumpFor(20);
    // Counted after the copy and before both V presses, so one number serves both: unchanged after
    // V alone, one more after Ctrl+V.
    const std::size_t before = db().GetMessageList().size();
    press('V', false);
    EXPECT_EQ(db().GetMessageList().size(), before);
    press('V', true);
    EXPECT_EQ(db().GetMessageList().size(), before + 1);
    // Pasting does not use up the copy list: M1 can be pasted again.
    EXPECT_EQ(clipboard.CopyList().Size(), 1u);
}

// Activating the selected item (Return, a double click) opens its sheet; an activation that names an
// item other than the selected one opens nothing.
TEST_F(ExplorerCommandsGuiTest, ActivatingTheSelectedTreeItemOpensItsSheet)
{
    OpenExplorer();
    VSgbExplTreeView& tree = window->TreeView();
    const std::vector<VSgbTreeItem> messages = tree.Children(window->Tree().BranchItem(VSgbExplBranch::Messages));
    ASSERT_GE(messages.size(), 2u);
    std::vector<std::string> opened;
    // Replaces the opening of the sheet by a note of the message's name, so no dialog appears. The
    // lambda refers to a local vector, so the opener is set back to null before the test ends.
    SetSheetOpener<VSgbViewMessage>(
        [&opened](VSgbViewMessage& view, VSgbDoneCommands*, bool) { opened.push_back(view.GetAdName()); });
    ASSERT_EQ(tree.GetText(messages[1]), "M2 (0xC8)");
    tree.Select(messages[1]);
    qor::testing::pumpFor(20);
    const auto activate = [&tree](VSgbTreeItem item) {
        wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, &tree, wxTreeItemId(item));
        tree.GetEventHandler()->ProcessEvent(event);
        qor::testing::pumpFor(20);
    };
    // M2 is selected while the event names M1, so nothing may open.
    activate(messages[0]);
    EXPECT_TRUE(opened.empty());
    activate(messages[1]);
    SetSheetOpener<VSgbViewMessage>(nullptr);
    EXPECT_EQ(opened, std::vector<std::string> { "M2" });
}

// F2 edits the current cell of the one selected row; before any click that is the name, which is
// not edited in place; with two rows or none selected it edits nothing.
TEST_F(ExplorerCommandsGuiTest, F2EditsTheCurrentCellOfTheOneSelectedRow)
{
    OpenExplorer();
    ShowMessages();
    VSgbExplListView& list = window->ListView();
    const int level = LevelColumn();
    ASSERT_GE(level, 0);
    // The level column shows M1's explicit 5 in row 0 and the default 1 in row 1, so the text in
    // the editor also tells which row is being edited.
    const struct
    {
        const char* name;
        std::vector<int> selected;
        int column;
        const char* edited; // null: no editor
    } cases[] = {
        { "one row, the level column", { 0 }, level, "5" },
        { "one row, no current column", { 1 }, -1, nullptr },
        { "two rows", { 0, 1 }, level, nullptr },
        { "no row", {}, level, nullptr },
        { "the other row, the level column", { 1 }, level, "1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the focus as well as the selection. The case then sets the selection alone, so F2
        // has to go by the selected rows.
        for (int row = 0; row < list.GetItemCount(); ++row)
            list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int row : c.selected)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        list.SetCurColumn(c.column);
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = WXK_F2;
        press.SetEventObject(list.viewport());
        list.viewport()->GetEventHandler()->ProcessEvent(press);
        qor::testing::pumpFor(20);
        wxTextCtrl* editor = list.GetCellEditor();
        if (!c.edited) {
            EXPECT_EQ(editor, nullptr);
            continue;
        }
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetValue().utf8_string(), c.edited);
        // Closes the editor so that the next case starts without one; otherwise a case that
        // expects none would find this one.
        list.FinishCellEdit(false);
        ASSERT_EQ(list.GetCellEditor(), nullptr);
    }
    EXPECT_EQ(db().FindMessage("M2")->GetName(), "M2");
}

// Shift+F10 and the Menu key open the list's menu for the selected rows; F10 alone opens none.
TEST_F(ExplorerCommandsGuiTest, ShiftF10OpensTheListsMenu)
{
    OpenExplorer();
    ShowMessages();
    VSgbExplListView& list = window->ListView();
    const struct
    {
        const char* name;
        int key;
        bool shift;
        int focused;
        bool menu;
    } cases[] = {
        { "Shift+F10 on a focused row", WXK_F10, true, 1, true },
        { "Menu without a focused row", WXK_MENU, false, -1, true },
        { "F10 alone", WXK_F10, false, 1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int row = 0; row < list.GetItemCount(); ++row)
            list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
        // Row 1 is selected in all cases; only the focus differs. The second case has none, so the
        // selection must be enough for the menu to open.
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        if (c.focused >= 0)
            list.SetItemState(c.focused, LVIS_FOCUSED, LVIS_FOCUSED);
        ShownMenu shown;
        WatchNextMenu(shown, "explorer-list-key-menu");
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = c.key;
        press.SetShiftDown(c.shift);
        press.SetEventObject(list.viewport());
        list.viewport()->GetEventHandler()->ProcessEvent(press);
        qor::testing::pumpFor(20);
        SetContextMenuObserver(nullptr);
        EXPECT_EQ(Shows(shown, "Edit Message..."), c.menu);
    }
}

// The toolkit's own menu request of the keyboard (Shift+F10 or the Menu key that no key handler
// took, as when the list's frame rather than its rows holds the keyboard) carries no point: it opens
// the rows' menu, never the header's column menu; a request with a point above the rows still opens
// the column menu.
TEST_F(ExplorerCommandsGuiTest, AMenuRequestWithoutAPointOpensTheRowsMenu)
{
    OpenExplorer();
    ShowMessages();
    VSgbExplListView& list = window->ListView();
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The rows' viewport begins below the titles, so half its y offset is a point inside the title
    // strip: an offset of 24 gives y 12. The point is turned into screen coordinates because a
    // context menu event carries those.
    const wxPoint aboveTheRows = list.ClientToScreen(wxPoint(20, list.viewport()->GetPosition().y / 2));
    const struct
    {
        const char* name;
        wxWindow* from;
        wxPoint at;
        bool rows;
    } cases[] = {
        { "from the rows without a point", list.viewport(), wxDefaultPosition, true },
        { "from the list without a point", &list, wxDefaultPosition, true },
        { "at a point of the titles", &list, aboveTheRows, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownMenu shown;
        WatchNextMenu(shown, "explorer-list-keyboard-menu");
        // wxDefaultPosition in the event means that the request came without a point.
        wxContextMenuEvent request(wxEVT_CONTEXT_MENU, c.from->GetId(), c.at);
        request.SetEventObject(c.from);
        c.from->GetEventHandler()->ProcessEvent(request);
        qor::testing::pumpFor(20);
        SetContextMenuObserver(nullptr);
        EXPECT_EQ(Shows(shown, "Edit Message..."), c.rows);
        // Together with the line above, this asks for exactly one of the two menus: the rows' menu
        // without the column item, or the column menu without the edit item.
        EXPECT_EQ(Shows(shown, "Customize columns..."), !c.rows);
    }
}

// The header column under an x: each column from its left edge to before its right one, none
// beyond the last.
TEST_F(ExplorerCommandsGuiTest, TheHeaderColumnUnderAPointFollowsTheColumnWidths)
{
    OpenExplorer();
    ShowMessages();
    VSgbExplListView& list = window->ListView();
    ASSERT_GE(list.GetColumnCount(), 2);
    // The first column starts where the viewport does, and left then moves on by each width in
    // display order.
    int left = list.viewport()->GetPosition().x;
    for (int position = 0; position < list.GetColumnCount(); ++position) {
        SCOPED_TRACE(position);
        // Widths are kept by column and the loop runs over display positions, so the position is
        // translated first.
        const int width = list.GetColumnWidth(list.ColumnAtPosition(position));
        // With a width above 1, the first and the last pixel tested below are two different
        // points.
        ASSERT_GT(width, 1);
        EXPECT_EQ(list.HeaderColumnAt(left), position);
        // The right edge belongs to the next column: a column from 0 with width 80 covers 0 to 79,
        // and 80 is already the following one.
        EXPECT_EQ(list.HeaderColumnAt(left + width - 1), position);
        left += width;
    }
    EXPECT_EQ(list.HeaderColumnAt(left), -1);
    EXPECT_EQ(list.HeaderColumnAt(list.viewport()->GetPosition().x - 1), -1);
}

TEST_F(ExplorerCommandsGuiTest, ALeftClickSelectsTheRowAndMakesItsColumnCurrent)
{
    OpenExplorer();
    ShowMessages();
    VSgbExplListView& list = window->ListView();
    // Starts without a current column, so the 1 expected below can only come from the click.
    list.SetCurColumn(-1);
    const wxRect cell = list.cellRect(1, 1);
    wxUIActionSimulator sim;
    sim.MouseMove(list.viewport()->ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2)));
    sim.MouseClick();
    qor::testing::pumpUntil([&list] { return list.GetCurColumn() == 1; });
    EXPECT_EQ(list.GetCurColumn(), 1);
    EXPECT_EQ(list.SelectedRows(), std::vector<int> { 1 });
    EXPECT_EQ(list.GetCellEditor(), nullptr) << "a first click edits nothing";
}

// A double click on a row runs Edit: the row's sheet opens.
TEST_F(ExplorerCommandsGuiTest, ADoubleClickOnARowOpensItsSheet)
{
    OpenExplorer();
    ShowMessages();
    std::vector<std::string> opened;
    SetSheetOpener<VSgbViewMessage>(
        [&opened](VSgbViewMessage& view, VSgbDoneCommands*, bool) { opened.push_back(view.GetAdName()); });
    VSgbExplListView& list = window->ListView();
    const wxRect cell = list.cellRect(1, 0);
    wxUIActionSimulator sim;
    const wxPoint centre
        = list.viewport()->ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    sim.MouseMove(centre);
    // The simulated move takes effect through the event system, so the double click waits until
    // the pointer has arrived at the row.
    qor::testing::pumpUntil([centre] { return wxGetMousePosition() == centre; });
    sim.MouseDblClick();
    EXPECT_TRUE(qor::testing::pumpUntil([&opened] { return !opened.empty(); }));
    SetSheetOpener<VSgbViewMessage>(nullptr);
    // Row 1 is M2, and a single entry shows that the double click opened the sheet once.
    EXPECT_EQ(opened, std::vector<std::string> { "M2" });
}

TEST_F(ExplorerCommandsGuiTest, DraggingAMessageOntoItsBranchWithCtrlCopiesIt)
{
    OpenExplorer();
    ShowMessages();
    VSgbExplListView& list = window->ListView();
    VSgbExplTreeView& tree = window->TreeView();
    wxRect branch;
    // The last argument asks for the rectangle of the item's text alone, so its centre lies on the
    // label. The call fails when the item is not visible, and then there would be no place to drop
    // on.
    ASSERT_TRUE(tree.GetBoundingRect(wxTreeItemId(window->Tree().BranchItem(VSgbExplBranch::Messages)), branch, true));
    const wxPoint from = list.viewport()->ClientToScreen(list.cellRect(0, 0).GetPosition() + wxPoint(12, 6));
    const wxPoint to = tree.ClientToScreen(wxPoint(branch.x + branch.width / 2, branch.y + branch.height / 2));
    const std::size_t messages = db().GetMessageList().size();
    const std::size_t steps = UndoSteps();
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    qor::testing::pumpFor(30);
    sim.MouseDown();
    qor::testing::pumpFor(30);
    // A drag begins only when the pointer moves with the button down, and the target follows it by
    // motion events, so the way is made in twelve pumped steps. Multiplying before dividing keeps
    // the integer positions accurate: step 6 is half way and step 12 is exactly the target.
    for (int step = 1; step <= 12; ++step) {
        sim.MouseMove(from + (to - from) * step / 12);
        qor::testing::pumpFor(40);
    }
    // Ctrl goes down only over the target, so the press that began the drag was a plain one on the
    // row.
    sim.KeyDown(WXK_CONTROL);
    qor::testing::pumpFor(30);
    // Moves by one pixel so that the target gets a motion while Ctrl is held and can turn the move
    // into a copy.
    sim.MouseMove(to + wxPoint(1, 0));
    qor::testing::pumpFor(60);
    sim.MouseUp();
    qor::testing::pumpFor(60);
    // Ctrl is released only after the drop, because the key has to be down when the button comes
    // up for the drop to copy.
    sim.KeyUp(WXK_CONTROL);
    qor::testing::pumpUntil([this, messages] { return db().GetMessageList().size() > messages; }, 2000);
    EXPECT_EQ(db().GetMessageList().size(), messages + 1);
    EXPECT_EQ(UndoSteps(), steps + 1) << "the drop is one undo step";
    EXPECT_TRUE(TheClipboardManager().DragList().IsEmpty());
}

TEST_F(ExplorerCommandsGuiTest, ARightClickSelectsAnUnselectedRowAloneAndKeepsASelectedOnes)
{
    OpenExplorer();
    ShowMessages();
    VSgbExplListView& list = window->ListView();
    const auto rightClick = [this, &list](int row) {
        ShownMenu shown;
        WatchNextMenu(shown, "explorer-list-right-click");
        wxUIActionSimulator sim;
        sim.MouseMove(list.viewport()->ClientToScreen(list.cellRect(row, 0).GetPosition() + wxPoint(30, 6)));
        qor::testing::pumpFor(30);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        // The real click travels through the event queue, so the menu opens some time after the
        // call; the texts appear as soon as the observer has run.
        qor::testing::pumpUntil([&shown] { return !shown.texts.empty(); }, 2000);
        // The texts are filled in before the menu is shown. The further wait leaves time for the
        // screenshot and the Escape, so the selection is read after the menu has closed.
        qor::testing::pumpFor(200);
        return !shown.texts.empty();
    };
    struct Case
    {
        const char* name;
        std::vector<int> before;
        int clicked;
        std::vector<int> after;
    };
    // A click outside the selection replaces it: rows 0 and 1 give way to row 2. A click inside
    // keeps it, so that the menu works on both rows.
    const Case cases[] = {
        { "unselected row", { 0, 1 }, 2, { 2 } },
        { "selected row", { 0, 1 }, 1, { 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int row = 0; row < list.GetItemCount(); ++row)
            list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int row : c.before)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_TRUE(rightClick(c.clicked)) << "the object menu opened";
        EXPECT_EQ(list.SelectedRows(), c.after);
    }
}

TEST_F(ExplorerCommandsGuiTest, CommandsGoToTheActivePane)
{
    OpenExplorer();
    ShowMessages();
    // Makes the tree the active pane; the same command is asked for again below with the list
    // active, and only the answer in routed may differ.
    window->SetListActive(false);
    bool routed = false;
    // The tree routes New Signal Group; the list does not.
    EXPECT_TRUE(ExplorerCommandState(window, 32859, routed).has_value());
    EXPECT_TRUE(routed);
    window->SetListActive(true);
    ExplorerCommandState(window, 32859, routed);
    EXPECT_FALSE(routed);
    // Hide belongs to the list's header menu.
    ExplorerCommandState(window, 33669, routed);
    EXPECT_TRUE(routed);
    EXPECT_FALSE(RouteExplorerCommand(window, 57600)) << "File New is not the explorer's";
}

TEST_F(ExplorerCommandsGuiTest, AMenuCommandAPaneDoesNotKnowGoesOnToTheFrame)
{
    OpenExplorer();
    ShowMessages();
    std::vector<int> reached;
    // Bound on the frame, the parent of the explorer window: it sees a menu command only if the
    // panes and the window let it pass.
    frame->Bind(wxEVT_MENU, [&reached](wxCommandEvent& event) { reached.push_back(event.GetId()); });
    const int fileNew = ToToolkitId(57600);
    for (wxWindow* pane : { static_cast<wxWindow*>(&window->TreeView()), static_cast<wxWindow*>(&window->ListView()) }) {
        SCOPED_TRACE(pane == &window->TreeView() ? "tree" : "list");
        // Emptied for each pane, so the comparison below shows that the command arrived exactly
        // once from this pane.
        reached.clear();
        wxCommandEvent command(wxEVT_MENU, fileNew);
        command.SetEventObject(pane);
        pane->ProcessWindowEvent(command);
        EXPECT_EQ(reached, std::vector<int> { fileNew });
    }
}

TEST_F(ExplorerCommandsGuiTest, AListWindowTitlesItsOwnFrameNotTheMainWindow)
{
    // These two frames are the test's own and are not held by the fixture, so the test destroys
    // them itself. Destroying the parent takes the child and its list window along.
    auto* parent = new wxMDIParentFrame(nullptr, wxID_ANY, "Main caption", wxPoint(20, 20), wxSize(600, 400));
    auto* child = new wxMDIChildFrame(parent, wxID_ANY, "List");
    parent->Show();
    child->Show();
    // as the program's frames do, the list window starts with the frame's room, not the toolkit's
    // default size its scroll bars have no room in
    ASSERT_TRUE(qor::testing::pumpUntil([child] { return child->GetClientSize().x > 80; }));
    wxWindow* listWindow = nullptr;
    VSgbExplorerList* list = CreateExplorerListWindow(child, *document, &listWindow);
    ASSERT_NE(list, nullptr);
    // A frame fits its only child window to its client area when it handles a size event; the list
    // window was created after the last one, so another is sent.
    child->SendSizeEvent();
    EXPECT_EQ(listWindow->GetSize(), child->GetClientSize());
    qor::testing::pumpFor(50);
    list->SetWindowTitle("Signals of M1");
    qor::testing::pumpFor(20);
    EXPECT_EQ(child->GetTitle(), "Signals of M1");
    // The main window's title must stay as it was, since the new title belongs to the child frame
    // alone.
    EXPECT_EQ(parent->GetTitle(), "Main caption");
    parent->Destroy();
    qor::testing::pumpUntil([parent] { return !wxTopLevelWindows.Find(parent); });
}

// Runs without the fixture, as it needs neither a database nor a window: the states are read from
// the menu items directly.
TEST(ContextMenuStates, ARuleDecidesElseARoutedCommandIsEnabled)
{
    struct Case
    {
        const char* name;
        unsigned command;
        bool enabled;
    };
    // Commands 100 and 101 have a rule; the others go by the routing alone. Command 101 is routed
    // as well, so it being disabled shows that the rule wins. The last two cases show that items
    // of a submenu are updated too.
    const Case cases[] = {
        { "a rule enables", 100, true },
        { "a rule disables a routed command", 101, false },
        { "no rule, routed", 200, true },
        { "no rule, not routed", 300, false },
        { "in a submenu, routed", 400, true },
        { "in a submenu, not routed", 500, false },
    };
    wxMenu menu;
    // Created with new because the menu it is appended to takes ownership and deletes it.
    auto* sub = new wxMenu;
    for (const Case& c : cases)
        (c.command == 400 || c.command == 500 ? *sub : menu).Append(ToToolkitId(c.command), c.name);
    menu.AppendSubMenu(sub, "More");
    const auto state = [](unsigned command) -> std::optional<bool> {
        if (command == 100)
            return true;
        if (command == 101)
            return false;
        // An empty optional means that there is no rule for the command, which is different from a
        // rule that says false: 200 ends up enabled through its routing, 101 disabled in spite of
        // it.
        return std::nullopt;
    };
    const auto routed = [](unsigned command) { return command == 101 || command == 200 || command == 400; };
    UpdateToolkitMenu(menu, state, routed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FindItem searches submenus as well, so commands 400 and 500 are found from the outer
        // menu.
        const wxMenuItem* item = menu.FindItem(ToToolkitId(c.command));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->IsEnabled(), c.enabled);
    }
}

} // namespace
} // namespace editor
