// What the program's lists and sheets show under each title, on a small database with comments,
// units, a value table and attribute values of messages and signals.
#include "editor/app/tests/program_fixture.h"

#include "editor/adapters/signal_ad.h"
#include "editor/app/editor_app.h"
#include "editor/app/main_win.h"
#include "editor/data/database.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/plugins/plugin_menu.h"
#include "editor/sheets/attribute_page.h"
#include "editor/shell/settings.h"
#include "editor/sigsheet/message_signal_sheet.h"
#include "editor/sigsheet/signal_sheet.h"
#include "editor/sheets/object_sheet.h"
#include "editor/data/attribute_ad.h"
#include "mfc/grid_list_ctrl.h"
#include "vork/widgets/tests/gui_util.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/dialog.h>

#include <map>
#include <string>

namespace editor {
namespace {

namespace fs = std::filesystem;
using testing::ProgramTest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// One message with two signals: one with unit, value table, comment and a signal attribute value,
// one with none of them; the message has a cycle time attribute of its own, another message the
// definition's default.
constexpr char kListsDatabase[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: N1\n"
                                  "VAL_TABLE_ Gears 0 \"N\" 1 \"D\" ;\n"
                                  "BO_ 100 M1: 8 N1\n"
                                  " SG_ Gear : 0|8@1+ (1,0) [0|255] \"rpm\" N1\n"
                                  " SG_ Mode : 8|4@1+ (1,0) [0|15] \"\" N1\n"
                                  "BO_ 200 M2: 2 N1\n"
                                  " SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" N1\n"
                                  "CM_ SG_ 100 Gear \"the gear\";\n"
                                  "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\n"
                                  "BA_DEF_ SG_ \"FieldType\" STRING ;\n"
                                  "BA_DEF_DEF_ \"GenMsgCycleTime\" 250;\n"
                                  "BA_DEF_DEF_ \"FieldType\" \"\";\n"
                                  "BA_ \"GenMsgCycleTime\" BO_ 100 1000;\n"
                                  "BA_ \"FieldType\" SG_ 100 Gear \"gear_t\";\n"
                                  "VAL_ 100 Gear 0 \"N\" 1 \"D\" ;\n";

fs::path WriteListsDatabase()
{
    const fs::path dbc = qor::testing::scratchFolder() / "lists.dbc";
    qor::testing::writeFile(dbc, kListsDatabase);
    return dbc;
}

/// The profile of the next start: attribute mode on or off.
void WriteProfile(bool attributeMode)
{
    std::string profile;
    GetSettingsFile(profile);
    qor::testing::writeFile(profile, std::string("[Attribute_Settings]\nPropsFromUserAttrs=") + (attributeMode ? "1" : "0") + "\n");
}

class ProgramLists : public ProgramTest
{
protected:
    void TearDown() override
    {
        // What the test changed is not saved.
        DialogAnswerer closing("program_lists_close", [](wxDialog* dialog) {
            if (!clickButton(dialog, platform::ui::IDNO))
                dialog->EndModal(wxID_CANCEL);
        });
        ProgramTest::TearDown();
        WriteProfile(false);
    }

    /// Selects the tree item of that text (or that text and its identifier) below the top-level item whose text begins with branch.
    bool SelectBelow(const std::string& branch, const std::string& text)
    {
        VSgbExplTreeView* tree = ExplorerTree();
        if (!tree || !SelectTreeItem(branch))
            return false;
        const wxTreeItemId top = tree->GetSelection();
        tree->wxTreeCtrl::Expand(top);
        wxTheApp->ProcessPendingEvents();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(top, cookie); item.IsOk(); item = tree->GetNextChild(top, cookie))
            if (const std::string shown = tree->GetItemText(item).utf8_string(); shown == text || shown.rfind(text + " (", 0) == 0) {
                tree->SelectItem(item);
                wxTheApp->ProcessPendingEvents();
                return true;
            }
        return false;
    }

    /// The row's text under each column title of the explorer's list; empty without the row.
    std::map<std::string, std::string> RowOf(const std::string& name)
    {
        std::map<std::string, std::string> shown;
        VSgbExplListView* list = ExplorerList();
        for (int row = 0; list && row < list->GetItemCount(); ++row)
            if (list->Logic().GetCellText(row, 0) == name)
                for (int column = 0; column < list->GetColumnCount(); ++column)
                    shown[list->GetColumnTitle(column)] = list->Logic().GetCellText(row, column);
        return shown;
    }
};

struct CellCase
{
    const char* row;
    const char* title;
    const char* text;
};

// A message's own list of signals: every text stands under its own title, the signal's attribute
// values after the fifteen columns of the signal.
TEST_F(ProgramLists, AMessagesSignalsStandUnderTheirTitles)
{
    const fs::path dbc = WriteListsDatabase();
    ASSERT_TRUE(Start({ dbc.string() }));
    ASSERT_TRUE(SelectBelow("Messages", "M1"));
    const CellCase cases[] = {
        { "Gear", "Name", "Gear" },
        { "Gear", "Message", "M1" },
        { "Gear", "Startbit", "0" },
        { "Gear", "Length [Bit]", "8" },
        { "Gear", "Unit", "rpm" },
        { "Gear", "Value Table", "VtSig_Gear" }, // the table the file's VAL_ gives the signal
        { "Gear", "Comment", "the gear" },
        { "Gear", "FieldType", "gear_t" },
        { "Mode", "Startbit", "8" },
        { "Mode", "Unit", "" },
        { "Mode", "Value Table", "<none>" },
        { "Mode", "Comment", "" },
    };
    std::map<std::string, std::map<std::string, std::string>> rows { { "Gear", RowOf("Gear") }, { "Mode", RowOf("Mode") } };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " / " + c.title);
        ASSERT_TRUE(rows[c.row].count(c.title)) << ::testing::PrintToString(rows[c.row]);
        EXPECT_EQ(rows[c.row][c.title], c.text);
    }
    vork::gui::wx::testing::saveScreenshot(Editor().GetMainWin(), "program_message_signal_list");
}

/// The id of the menu item with that text (mnemonics left out); 0 when there is none.
int MenuIdNamed(const VSgbMenu& menu, const std::string& text)
{
    for (const VSgbMenuItem& item : menu.Items()) {
        std::string plain = item.text;
        plain.erase(std::remove(plain.begin(), plain.end(), '&'), plain.end());
        if (plain == text)
            return item.id;
        if (item.submenu)
            if (const int id = MenuIdNamed(*item.submenu, text))
                return id;
    }
    return 0;
}

struct SheetCase
{
    const char* name;
    const char* branch;
    const char* below; ///< the tree item below the branch ("" for the branch itself)
    const char* command; ///< of the row's context menu

    friend void PrintTo(const SheetCase& c, std::ostream* out) { *out << c.name; }
};

class SignalAttributesOfASheet : public ProgramLists, public ::testing::WithParamInterface<SheetCase>
{
};

/// The signal's attribute page of a sheet: the signal sheet's own, the mapped signal's beside the
/// placement's; null when the dialog is neither.
VSgbUserAttributeListDialog* SignalAttributesOf(wxDialog* dialog)
{
    if (auto* sheet = dynamic_cast<VSgbSignalSheet*>(dialog))
        return &sheet->AttributesPage();
    if (auto* sheet = dynamic_cast<VSgbMessageSignalSheet*>(dialog))
        return &sheet->SignalAttributesPage();
    return nullptr;
}

// Every sheet that edits a signal lists the signal attributes the file defines, with the signal's
// own value or the default; a value changed there is the signal's after OK.
TEST_P(SignalAttributesOfASheet, ListsAndWritesTheSignalsAttributes)
{
    const SheetCase& c = GetParam();
    const fs::path dbc = WriteListsDatabase();
    ASSERT_TRUE(Start({ dbc.string() }));
    if (*c.below)
        ASSERT_TRUE(SelectBelow(c.branch, c.below));
    else
        ASSERT_TRUE(SelectTreeItem(c.branch));
    VSgbExplListView* list = ExplorerList();
    ASSERT_NE(list, nullptr);
    struct Seen
    {
        int row = -1;
        std::string value;
        std::string caption;
    };
    std::map<std::string, Seen> seen;
    for (const char* name : { "Gear", "Mode" }) {
        SCOPED_TRACE(name);
        int row = -1;
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->Logic().GetCellText(i, 0) == name)
                row = i;
        ASSERT_GE(row, 0);
        for (int i = 0; i < list->GetItemCount(); ++i)
            list->SetItemState(i, i == row ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
        const std::optional<VSgbMenu> menu = list->Commands().ContextMenu();
        ASSERT_TRUE(menu.has_value());
        const int edit = MenuIdNamed(*menu, c.command);
        ASSERT_NE(edit, 0);
        bool sheetShown = false;
        const bool change = std::string(name) == "Mode";
        DialogAnswerer answerer(std::string("program_signal_sheet_") + c.name + "_" + name, [&](wxDialog* dialog) {
            VSgbUserAttributeListDialog* attributes = SignalAttributesOf(dialog);
            auto* sheet = dynamic_cast<VSgbObjectSheet*>(dialog);
            if (!attributes || !sheet) {
                if (!clickButton(dialog, platform::ui::IDOK))
                    dialog->EndModal(wxID_CANCEL);
                return;
            }
            sheetShown = true;
            wxBookCtrlBase* book = sheet->GetBookCtrl();
            for (std::size_t page = 0; page < book->GetPageCount(); ++page)
                if (book->GetPageText(page).utf8_string() == attributes->GetCaption())
                    book->SetSelection(page);
            wxTheApp->ProcessPendingEvents();
            Seen& entry = seen[name];
            entry.caption = attributes->GetCaption();
            entry.row = attributes->RowOf("FieldType");
            if (entry.row >= 0)
                entry.value = attributes->Grid()->GetItemText(entry.row, 1);
            vork::gui::wx::testing::saveScreenshot(sheet, std::string("program_signal_sheet_attributes_") + c.name + "_" + name);
            if (change && entry.row >= 0 && attributes->CommitValue(entry.row, "mode_t"))
                clickButton(sheet, wxID_OK);
            else
                sheet->EndModal(wxID_CANCEL);
        });
        list->Commands().Execute(static_cast<unsigned>(edit));
        wxTheApp->ProcessPendingEvents();
        EXPECT_TRUE(sheetShown) << ::testing::PrintToString(answerer.titles());
    }
    EXPECT_GE(seen["Gear"].row, 0);
    EXPECT_EQ(seen["Gear"].value, "gear_t");
    EXPECT_GE(seen["Mode"].row, 0);
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    std::string stored;
    for (VSignalAd* signal : document->GetDatabase().GetSignalList())
        if (signal->GetName() == "Mode")
            for (const VSgbAttribute& attribute : signal->GetAttributeList())
                if (attribute.GetAttrDefAd()->GetName() == "FieldType")
                    stored = attribute.GetValueText(false);
    EXPECT_EQ(stored, "mode_t");
}

INSTANTIATE_TEST_SUITE_P(Openers, SignalAttributesOfASheet,
    ::testing::Values(SheetCase { "signals_list", "Signals", "", "Edit Signal..." },
        SheetCase { "message_signal", "Messages", "M1", "Edit Signal..." },
        SheetCase { "mapped_signal", "Messages", "M1", "Edit mapped Signal..." }),
    [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

struct CycleTimeCase
{
    const char* name;
    bool attributeMode;
    const char* m1;
    const char* m2;

    friend void PrintTo(const CycleTimeCase& c, std::ostream* out) { *out << c.name; }
};

class CycleTimeColumn : public ProgramLists, public ::testing::WithParamInterface<CycleTimeCase>
{
};

// The Cycle Time column of the messages: in attribute mode the cycle time attribute's value (the
// message's own, else the default); otherwise the message row's own cycle time, which a file read
// leaves unknown: the cell then shows what the attribute gives, the default marked as inherited.
TEST_P(CycleTimeColumn, ShowsWhereTheCycleTimeComesFrom)
{
    WriteProfile(GetParam().attributeMode);
    const fs::path dbc = WriteListsDatabase();
    ASSERT_TRUE(Start({ dbc.string() }));
    ASSERT_TRUE(SelectTreeItem("Messages"));
    std::map<std::string, std::string> m1 = RowOf("M1"), m2 = RowOf("M2");
    ASSERT_TRUE(m1.count("Cycle Time")) << ::testing::PrintToString(m1);
    EXPECT_EQ(m1["Cycle Time"], GetParam().m1);
    EXPECT_EQ(m2["Cycle Time"], GetParam().m2);
    EXPECT_EQ(m1["GenMsgCycleTime"], "1000");
}

INSTANTIATE_TEST_SUITE_P(Modes, CycleTimeColumn,
    ::testing::Values(CycleTimeCase { "attribute_mode", true, "1000", "250" },
        CycleTimeCase { "row_mode", false, "1000", "250*" }),
    [](const ::testing::TestParamInfo<CycleTimeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace editor
