// The ways to an edit besides a sheet's fields and a list's cells, in the running program: copy and
// paste of a signal by keyboard with its receivers kept, the keyboard's context menu, F1 in a sheet,
// the network's Signal Mapping, and the export into DBC files beside the open one.
#include "editor/app/tests/program_fixture.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/app/editor_app.h"
#include "editor/app/help_book.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/dialogs/confirm_dialogs.h"
#include "editor/explorer/gui/internal/context_menu.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/gui/help.h"
#include "editor/options/export_dialogs.h"
#include "editor/plugins/plugin_menu.h"
#include "editor/viewdata/signal_views.h"
#include "vork/widgets/tests/gui_util.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace editor {
namespace {

namespace fs = std::filesystem;
using testing::DialogText;
using testing::ProgramTest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// N1 sends M1 and M3; Gear has three receivers.
constexpr char kCopyDbc[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: N1 N2 N3 N4\n"
                            "BO_ 100 M1: 8 N1\n"
                            " SG_ Gear : 0|8@1+ (1,0) [0|255] \"\" N2,N3,N4\n"
                            "BO_ 300 M3: 8 N1\n"
                            " SG_ Other : 0|8@1+ (1,0) [0|255] \"\" N2\n";

// The file's only message has no transmitter.
constexpr char kUntransmittedDbc[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: N1 N2\n"
                                     "BO_ 300 Lonely: 8 Korvid__XXX\n"
                                     " SG_ Level : 8|8@1+ (1,0) [0|255] \"%\" N2\n"
                                     "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;\n"
                                     "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;\n"
                                     "BA_ \"GenMsgCycleTime\" BO_ 300 50;\n"
                                     "VAL_ 300 Level 0 \"empty\" 255 \"full\" ;\n";

// The file goes into the test's scratch folder under the given name. The folder matters as well as
// the file: the export test expects its proposed target to have the same parent path.
fs::path Write(const std::string& name, const std::string& text)
{
    const fs::path path = qor::testing::scratchFolder() / name;
    qor::testing::writeFile(path, text);
    return path;
}

class ProgramEditPaths : public ProgramTest
{
protected:
    // The observer is removed before the program closes, because the one WatchMenus sets captures
    // this fixture and writes into its menus field.
    void TearDown() override
    {
        SetContextMenuObserver(nullptr);
        TearDownUnsaved("program_paths_close");
    }

    /// The labels of the next context menu shown; the menu is closed with Escape.
    std::vector<std::string>& WatchMenus()
    {
        // The observer stays set after the first menu, so one call covers a whole test. It appends
        // one entry per menu, and a test can wait on the size of menus to learn that its key press
        // has opened one.
        SetContextMenuObserver([this](wxWindow&, wxMenu& menu) {
            std::vector<std::string> labels;
            // Separators carry no text and are skipped. GetItemLabelText drops the mnemonic
            // ampersand and the accelerator, so an item written as "&Copy\tCtrl+C" is recorded as
            // "Copy".
            for (wxMenuItem* item : menu.GetMenuItems())
                if (!item->IsSeparator())
                    labels.push_back(item->GetItemLabelText().utf8_string());
            menus.push_back(labels);
            // Escape is queued, not sent from here, so that the observer can return first. An open
            // popup menu holds its own event loop; the queued call runs from there, waits 100 ms
            // for the menu to be up and then closes it. Without it the test would hang on the open
            // menu.
            wxTheApp->CallAfter([] {
                qor::testing::pumpFor(100);
                wxUIActionSimulator().Char(WXK_ESCAPE);
            });
        });
        return shownLabels;
    }

    // One inner list per menu, in the order in which the menus were opened; the tests pair the
    // entries with their key presses by index.
    std::vector<std::vector<std::string>> menus;
    std::vector<std::string> shownLabels;
};

// Collects the names of the nodes that receive one signal of one message. An unknown message, an
// unknown signal and a signal without receivers each give an empty set. Being a set, the result
// compares equal whatever order the receptions are stored in.
std::set<std::string> ReceiversOf(VSgbDatabase& database, const std::string& message, const std::string& signal)
{
    std::set<std::string> names;
    VMessageAd* m = database.FindMessage(message);
    if (!m)
        return names;
    // The message is compared by address and the signal by name. The name alone is not enough:
    // after a paste, both M1 and M3 have a signal called Gear.
    for (VMessageSignalAd* ms : database.GetMessageSignalList())
        if (&ms->GetMessageAd() == m && ms->GetSignalAd().GetName() == signal)
            for (VNodeRxSignalAd* reception : database.CollectNodeRxSignalsOfMessageSignal(*ms))
                names.insert(reception->GetNodeAd().GetName());
    return names;
}

// Ctrl+C on a signal of M1's list and Ctrl+V in M3's list copy it (the question answered Copy); the
// copy keeps the three receivers, in the program and in the saved file.
TEST_F(ProgramEditPaths, CtrlCAndCtrlVCopyASignalWithItsReceivers)
{
    const fs::path dbc = Write("copy.dbc", kCopyDbc);
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    std::string asked;
    // The answerer must exist before the keys are sent, since a modal dialog would otherwise wait
    // for a user. It gathers the text of each dialog in asked, which is printed if the pasted row
    // does not appear.
    DialogAnswerer answerer("program_paths_copy", [&](wxDialog* dialog) {
        asked += DialogText(dialog);
        if (auto* question = dynamic_cast<VSgbCopyMoveConfirmDialog*>(dialog)) {
            question->CopyButton()->SetValue(true);
            // SetValue changes the radio button without raising an event, so the event a real
            // click would raise is sent by hand; the dialog's handler then learns of the choice
            // before OK is pressed.
            wxCommandEvent chosen(wxEVT_RADIOBUTTON, question->CopyButton()->GetId());
            chosen.SetEventObject(question->CopyButton());
            question->CopyButton()->GetEventHandler()->ProcessEvent(chosen);
            clickButton(dialog, wxID_OK);
            return;
        }
        // clickButton returns false when the dialog lacks that button, so a question with Yes gets
        // Yes and a plain message gets OK.
        if (!clickButton(dialog, platform::ui::IDYES))
            clickButton(dialog, wxID_OK);
    });
    ASSERT_TRUE(Open("Messages", "M1"));
    int row = RowNamed("Gear");
    ASSERT_GE(row, 0);
    VSgbExplListView* list = ExplorerList();
    // Simulated keys go to whichever window has the focus, so the list's viewport must have it
    // before Ctrl+C is sent.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    wxUIActionSimulator sim;
    sim.Char('c', wxMOD_CONTROL);
    // The key press only enters the event queue. It has to be handled while M1's list is still
    // shown, before the next line changes the selection to M3.
    qor::testing::pumpFor(100);
    ASSERT_TRUE(Open("Messages", "M3"));
    list = ExplorerList();
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
    sim.Char('v', wxMOD_CONTROL);
    // The paste arrives through the event loop, so the row is polled for up to five seconds. M3
    // starts with Other alone, so a row named Gear there can only be the copy.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return RowNamed("Gear") >= 0; }, 5000)) << asked;
    EXPECT_EQ(ReceiversOf(document->GetDatabase(), "M3", "Gear"), (std::set<std::string> { "N2", "N3", "N4" }));
    // The source keeps its receivers too, which tells a copy from a move.
    EXPECT_EQ(ReceiversOf(document->GetDatabase(), "M1", "Gear"), (std::set<std::string> { "N2", "N3", "N4" }));
    Editor().OnCommand(57603);
    const std::string saved = qor::testing::readFile(dbc);
    // The search for the signal starts at M3's line. Started at the beginning of the file, it
    // would find M1's own Gear and pass without any copy.
    const std::size_t m3 = saved.find("BO_ 300 M3:");
    ASSERT_NE(m3, std::string::npos) << saved;
    const std::size_t copy = saved.find("SG_ Gear :", m3);
    ASSERT_NE(copy, std::string::npos) << saved;
    // Cutting the text at the line end ties the receivers to this one signal. If no line end
    // followed, the length would be larger than what remains and substr would stop at the end of
    // the text.
    const std::string line = saved.substr(copy, saved.find('\n', copy) - copy);
    EXPECT_NE(line.find("N2,N3,N4"), std::string::npos) << line;
}

// Shift+F10 and the Menu key open the list's and the tree's context menu; a network's menu offers
// Signal Mapping, which opens its dialog.
TEST_F(ProgramEditPaths, TheKeyboardOpensTheContextMenusAndTheNetworkOffersSignalMapping)
{
    ASSERT_TRUE(Start({ Write("menus.dbc", kCopyDbc).string() }));
    WatchMenus();
    ASSERT_TRUE(Open("Messages", ""));
    VSgbExplListView* list = ExplorerList();
    ASSERT_GE(RowNamed("M1"), 0);
    list->SetItemState(RowNamed("M1"), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
    wxUIActionSimulator sim;
    sim.Char(WXK_F10, wxMOD_SHIFT);
    // Each menu is waited for before the next key is sent, which keeps the order of the entries
    // equal to the order of the keys: list, list, tree.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return menus.size() == 1; }, 5000));
    sim.Char(WXK_MENU);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return menus.size() == 2; }, 5000));
    VSgbExplTreeView* tree = ExplorerTree();
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(tree));
    sim.Char(WXK_F10, wxMOD_SHIFT);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return menus.size() == 3; }, 5000));
    // The rows' menus offer Copy, the branch's menu New.
    const char* expected[] = { "Copy", "Copy", "New..." };
    for (std::size_t i = 0; i < menus.size(); ++i) {
        std::string all;
        for (const std::string& label : menus[i])
            all += "[" + label + "]";
        // The match is on the whole label, so "New..." needs its three dots; on failure the labels
        // found are printed in brackets.
        EXPECT_NE(std::find(menus[i].begin(), menus[i].end(), expected[i]), menus[i].end()) << all;
    }

    ASSERT_TRUE(Open("Networks", ""));
    list = ExplorerList();
    ASSERT_GT(list->GetItemCount(), 0);
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // This menu is read as data and not popped up, so its text still has the ampersand that the
    // recorded labels lack.
    const std::optional<VSgbMenu> menu = list->Commands().ContextMenu();
    ASSERT_TRUE(menu.has_value());
    bool offered = false;
    // Id and text must belong to the same item; the id is the one executed below.
    for (const VSgbMenuItem& item : menu->Items())
        offered = offered || (item.id == 34168 && item.text == "Signal &Mapping...");
    EXPECT_TRUE(offered);
    std::vector<std::string> titles;
    DialogAnswerer answerer("program_paths_signal_mapping", [&](wxDialog* dialog) {
        // Title and text are joined, so the phrase looked for later may stand in either of them.
        titles.push_back(dialog->GetTitle().utf8_string() + ": " + DialogText(dialog));
        vork::gui::wx::testing::saveScreenshot(dialog, "program_paths_signal_mapping");
        dialog->EndModal(wxID_CANCEL);
    });
    // No answer from IsEnabled counts as enabled; just an explicit false fails here.
    EXPECT_EQ(list->Commands().IsEnabled(34168).value_or(true), true);
    list->Commands().Execute(34168);
    // Runs events that the command may have posted, so that a dialog opened that way has been
    // answered before titles is read.
    wxTheApp->ProcessPendingEvents();
    ASSERT_FALSE(titles.empty());
    // The mapping runs: its dialog, or its refusal of a database it cannot map.
    std::string shown = titles.front();
    // The comparison ignores case. The parameter is an unsigned char because tolower is undefined
    // for negative values, which bytes of non-ASCII text could give.
    std::transform(shown.begin(), shown.end(), shown.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(shown.find("signal mapping"), std::string::npos) << titles.front();
}

// F1 in a sheet asks the help for the sheet's own page.
TEST_F(ProgramEditPaths, F1InASheetAsksForItsHelp)
{
    ASSERT_TRUE(Start({ Write("help.dbc", kCopyDbc).string() }));
    std::vector<std::string> pages;
    // The first call takes the current handler out so that it can be put back; the second installs
    // the recorder. The page is worked out inside the recorder, while the sheet that asked is
    // still open.
    HelpHandler shown = SetHelpHandler({});
    SetHelpHandler([&](const std::string&, unsigned) { pages.push_back(HelpPageFor(HelpRequestWindow())); });
    DialogAnswerer answerer("program_paths_f1", [&](wxDialog* dialog) {
        // F1 is sent for the first dialog only, and the wait of up to three seconds takes place
        // before the sheet ends. The sheet is cancelled even if no page came, so EditProperties
        // returns and the count below reports the failure.
        if (pages.empty()) {
            vork::gui::wx::testing::focusForTyping(dialog);
            wxUIActionSimulator().Char(WXK_F1);
            qor::testing::pumpUntil([&] { return !pages.empty(); }, 3000);
        }
        dialog->EndModal(wxID_CANCEL);
    });
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    VSgbViewSignal view(*document->GetDatabase().GetSignalList().front(), *document, 30);
    view.EditProperties();
    // The handler is restored before the first assertion: the recorder refers to the local pages,
    // and a failing ASSERT would leave the test with it still installed.
    SetHelpHandler(std::move(shown));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front(), "sheet_signal.html");
}

// Database into DBC Databases: the target proposed is beside the open file and not the open file;
// the export keeps the file's only message, which no node sends, with its signal, value
// descriptions and attribute value; a target that is the open file is refused with its name.
TEST_F(ProgramEditPaths, TheDbcExportKeepsUntransmittedMessagesAndNamesTheFilesItReplaces)
{
    const fs::path dbc = Write("lonely.dbc", kUntransmittedDbc);
    // The text is kept to show after each export that the open file is unchanged.
    const std::string before = qor::testing::readFile(dbc);
    ASSERT_TRUE(Start({ dbc.string() }));
    std::vector<std::string> proposed, questions;
    bool pointAtOpenFile = false;
    // One answerer serves both exports; pointAtOpenFile selects whether the proposed target is
    // kept or replaced by the open file.
    DialogAnswerer answerer("program_paths_export", [&](wxDialog* dialog) {
        if (auto* exporting = dynamic_cast<VSgbExportDbcNetworkDialog*>(dialog)) {
            for (long row = 0; row < exporting->List()->GetItemCount(); ++row)
                proposed.push_back(exporting->List()->GetItemText(row, 1).utf8_string());
            if (pointAtOpenFile) {
                // Replaces the file selection with a fixed answer: it sets the path to the open
                // database and returns true for a file chosen.
                exporting->chooseFile = [&](const std::string&, std::string& path) {
                    path = dbc.string();
                    return true;
                };
                // The row is selected and the list named as last focused before the file button is
                // clicked, so that the button has a row to act on.
                exporting->List()->Select(0);
                exporting->SetLastFocus(VSgbExportDbcNetworkDialog::kList);
                clickButton(dialog, VSgbExportDbcNetworkDialog::kFile);
            }
            vork::gui::wx::testing::saveScreenshot(dialog, "program_paths_export_dialog");
            exporting->OnOK();
            // A dialog still modal after OnOK did not accept the target. It is cancelled so that
            // the command can return to the test.
            if (exporting->IsModal())
                dialog->EndModal(wxID_CANCEL);
            return;
        }
        questions.push_back(DialogText(dialog));
        vork::gui::wx::testing::saveScreenshot(dialog, "program_paths_export_question");
        // No is tried first, so a question about replacing a file would not be agreed to; a
        // message without No is closed with OK.
        if (!clickButton(dialog, platform::ui::IDNO) && !clickButton(dialog, platform::ui::IDOK))
            clickButton(dialog, wxID_OK);
    });
    Editor().OnCommand(33399);
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(proposed.size(), 1u);
    const fs::path target = proposed.front();
    EXPECT_TRUE(target.is_absolute()) << target;
    EXPECT_EQ(target.parent_path(), dbc.parent_path());
    EXPECT_NE(target, dbc);
    // The text after << is evaluated only on failure, when questions has an entry, so front() is
    // not called on an empty list.
    EXPECT_TRUE(questions.empty()) << questions.front();
    ASSERT_TRUE(fs::exists(target));
    const std::string exported = qor::testing::readFile(target);
    EXPECT_NE(exported.find("BO_ 300 Lonely: 8"), std::string::npos) << exported;
    EXPECT_NE(exported.find("SG_ Level : 8|8@1+ (1,0) [0|255] \"%\""), std::string::npos) << exported;
    EXPECT_NE(exported.find("VAL_ 300 Level 0 \"empty\" 255 \"full\" ;"), std::string::npos) << exported;
    EXPECT_NE(exported.find("BA_ \"GenMsgCycleTime\" BO_ 300 50;"), std::string::npos) << exported;
    EXPECT_EQ(exported.find("BO_ 3221225472"), std::string::npos) << "no generated message: " << exported;
    EXPECT_EQ(qor::testing::readFile(dbc), before);

    // The target made the open file: it is refused, named as the open database, and kept as it was.
    proposed.clear();
    pointAtOpenFile = true;
    Editor().OnCommand(33399);
    wxTheApp->ProcessPendingEvents();
    // Exactly one message is expected from the second export, since the first one is required to
    // ask nothing.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions.front().find(dbc.string()), std::string::npos) << questions.front();
    EXPECT_NE(questions.front().find("is the open database"), std::string::npos) << questions.front();
    EXPECT_NE(questions.front().find("Choose another file"), std::string::npos) << questions.front();
    EXPECT_EQ(qor::testing::readFile(dbc), before);
}

// As a user copies with the mouse and the keys: M1 chosen in the tree with a click, one click on its
// signal (which selects it and opens no edit box), Ctrl+C; M3 chosen with a click, a click on its
// own signal, Ctrl+V: the question comes although a row of the list is selected, Copy places the
// signal in M3 with its three receivers, and the saved file has it there.
TEST_F(ProgramEditPaths, CtrlVWithARowOfTheTargetListSelectedPastesIntoItsMessage)
{
    const fs::path dbc = Write("click.dbc", kCopyDbc);
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    // Opening M3 selects its item in the tree, so the parent of the selection is the branch that
    // holds both messages.
    ASSERT_TRUE(Open("Messages", "M3"));
    VSgbExplTreeView* tree = ExplorerTree();
    const wxTreeItemId messages = tree->GetItemParent(tree->GetSelection());
    wxTreeItemId m1;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(messages, cookie); item.IsOk(); item = tree->GetNextChild(messages, cookie))
        if (tree->GetItemText(item).StartsWith("M1"))
            m1 = item;
    ASSERT_TRUE(m1.IsOk());
    // Takes M3 as the item right after M1; choosing it below confirms this, as its list must show
    // Other.
    const wxTreeItemId m3 = tree->GetNextSibling(m1);
    wxUIActionSimulator sim;
    // The pauses let the program handle the move before the click, and the click before the next
    // step.
    const auto clickAt = [&](wxWindow* window, const wxPoint& point) {
        sim.MouseMove(window->ClientToScreen(point));
        qor::testing::pumpFor(100);
        sim.MouseClick();
        qor::testing::pumpFor(300);
    };
    // Clicks inside the item's label, 10 pixels from its left edge at half height, then waits
    // until the list has exactly one row with the expected signal. This keeps later clicks from
    // landing on the previous message's list. EXPECT is used since ASSERT cannot stand in a
    // function that returns a value.
    const auto choose = [&](const wxTreeItemId& item, const std::string& signal) {
        wxRect inTree;
        EXPECT_TRUE(tree->GetBoundingRect(item, inTree, true));
        clickAt(tree, inTree.GetPosition() + wxPoint(10, inTree.height / 2));
        return qor::testing::pumpUntil(
            [&] { return ExplorerList()->GetItemCount() == 1 && ExplorerList()->Logic().GetCellText(0, 0) == signal; }, 3000);
    };
    ASSERT_TRUE(choose(m1, "Gear"));
    // The point lies near the top of the viewport, where the single row is; the selected count of
    // 1 below confirms the hit.
    clickAt(ExplorerList()->viewport(), wxPoint(40, 8));
    EXPECT_EQ(ExplorerList()->GetCellEditor(), nullptr) << "one click opened the edit box";
    EXPECT_EQ(ExplorerList()->GetSelectedCount(), 1);
    sim.Char('c', wxMOD_CONTROL);
    qor::testing::pumpFor(300);

    bool asked = false;
    DialogAnswerer answerer("program_paths_click_paste", [&](wxDialog* dialog) {
        if (auto* question = dynamic_cast<VSgbCopyMoveConfirmDialog*>(dialog)) {
            asked = true;
            vork::gui::wx::testing::saveScreenshot(dialog, "program_paths_click_paste_question");
            question->CopyButton()->SetValue(true);
            wxCommandEvent chosen(wxEVT_RADIOBUTTON, question->CopyButton()->GetId());
            chosen.SetEventObject(question->CopyButton());
            question->CopyButton()->GetEventHandler()->ProcessEvent(chosen);
            clickButton(dialog, wxID_OK);
            return;
        }
        if (!clickButton(dialog, platform::ui::IDYES))
            clickButton(dialog, wxID_OK);
    });
    ASSERT_TRUE(choose(m3, "Other"));
    clickAt(ExplorerList()->viewport(), wxPoint(40, 8));
    ASSERT_EQ(ExplorerList()->GetSelectedCount(), 1);
    sim.Char('v', wxMOD_CONTROL);
    // Both conditions are needed: the row shows that the paste was done, and asked shows that the
    // question came first.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return asked && RowNamed("Gear") >= 0; }, 5000));
    vork::gui::wx::testing::saveScreenshot(wxGetTopLevelParent(ExplorerList()), "program_paths_click_paste_done");
    EXPECT_EQ(ReceiversOf(document->GetDatabase(), "M3", "Gear"), (std::set<std::string> { "N2", "N3", "N4" }));
    // The signal that was selected during the paste keeps its single receiver and takes none from
    // the copy.
    EXPECT_EQ(ReceiversOf(document->GetDatabase(), "M3", "Other"), (std::set<std::string> { "N2" }));
    Editor().OnCommand(57603);
    const std::string saved = qor::testing::readFile(dbc);
    const std::size_t at = saved.find("BO_ 300 M3:");
    ASSERT_NE(at, std::string::npos) << saved;
    const std::size_t copy = saved.find("SG_ Gear :", at);
    ASSERT_NE(copy, std::string::npos) << saved;
    EXPECT_NE(saved.substr(copy, saved.find('\n', copy) - copy).find("N2,N3,N4"), std::string::npos) << saved;
}

} // namespace
} // namespace editor
