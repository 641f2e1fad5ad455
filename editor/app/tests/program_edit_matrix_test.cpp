// Every edit a user makes reaches the file: each case edits one property of one object through its
// sheet or through its list cell in the running program, saves, and reads the saved file back. The
// file must differ from the original by exactly the lines the edit stands for, and a database opened
// afresh on it must answer the new value.
#include "editor/app/tests/program_fixture.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/app/editor_app.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/gui/report_lists.h"
#include "editor/msgsheet/definition_page.h"
#include "editor/msgsheet/message_sheet.h"
#include "editor/sheets/comment_page.h"
#include "editor/sheets/value_description_page.h"
#include "editor/sigsheet/signal_definition_page.h"
#include "editor/sigsheet/signal_sheet.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/signal_views.h"
#include "mfc/grid_list_ctrl.h"
#include "vork/widgets/tests/gui_util.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace editor {
namespace {

namespace fs = std::filesystem;
using testing::ProgramTest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// One network, two nodes, messages with and without signals' receivers, a value table, attribute
// definitions of messages and nodes; no start-value definition.
constexpr char kPlain[] = "VERSION \"\"\n"
                          "NS_ :\n"
                          "\tNS_DESC_\n\tCM_\n\tBA_DEF_\n\tBA_\n\tVAL_\n\tCAT_DEF_\n\tCAT_\n\tFILTER\n\tBA_DEF_DEF_\n"
                          "\tEV_DATA_\n\tENVVAR_DATA_\n\tSGTYPE_\n\tSGTYPE_VAL_\n\tBA_DEF_SGTYPE_\n\tBA_SGTYPE_\n\tSIG_TYPE_REF_\n\tVAL_TABLE_\n\tSIG_GROUP_\n"
                          "\tSIG_VALTYPE_\n\tSIGTYPE_VALTYPE_\n\tBO_TX_BU_\n\tBA_DEF_REL_\n\tBA_REL_\n\tBA_DEF_DEF_REL_\n\tBU_SG_REL_\n\tBU_EV_REL_\n\tBU_BO_REL_\n\tSG_MUL_VAL_\n"
                          "BS_:\n"
                          "BU_: N1 N2\n"
                          "VAL_TABLE_ Onoff 0 \"off\" 1 \"on\" ;\n"
                          "BO_ 100 M1: 8 N1\n"
                          " SG_ Gear : 0|8@1+ (0.5,10) [10|137.5] \"rpm\" N2\n"
                          " SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2\n"
                          "BO_ 200 M2: 2 N1\n"
                          " SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" N2\n"
                          "CM_ BO_ 100 \"engine\";\n"
                          "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;\n"
                          "BA_DEF_ BU_ \"Role\" STRING ;\n"
                          "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;\n"
                          "BA_DEF_DEF_ \"Role\" \"\";\n"
                          "BA_ \"GenMsgCycleTime\" BO_ 100 10;\n"
                          "VAL_ 100 Temp 0 \"cold\" 1 \"warm\" ;\n";

// The same with the start-value definition.
std::string WithStartValue()
{
    std::string text = kPlain;
    const std::string anchor = "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;\n";
    text.insert(text.find(anchor), "BA_DEF_ SG_ \"GenSigStartValue\" INT 0 1000;\n");
    text.insert(text.find(anchor) + anchor.size(), "BA_DEF_DEF_ \"GenSigStartValue\" 0;\n");
    return text;
}

/// A line with its runs of blanks made one, and without blanks at its ends.
std::string Normal(const std::string& line)
{
    std::string out;
    bool blank = false;
    for (char c : line) {
        if (c == '\r')
            continue;
        if (c == ' ' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

std::multiset<std::string> Lines(const std::string& text)
{
    std::multiset<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (const std::string normal = Normal(line); !normal.empty())
            lines.insert(normal);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

/// The lines of b that a lacks, and the lines of a that b lacks.
std::pair<std::vector<std::string>, std::vector<std::string>> Difference(const std::string& a, const std::string& b)
{
    const std::multiset<std::string> before = Lines(a), after = Lines(b);
    std::vector<std::string> added, removed;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(removed));
    return { added, removed };
}

/// The saved file as a database opened afresh from disk reads it.
class Reread
{
public:
    explicit Reread(const fs::path& path)
    {
        VSgbDataSourceDesc description;
        opened = description.InitFromFilePath(path.string()) && database.Open(description, false).Type() == 0;
    }
    ~Reread() { database.Close(); }
    VSignalAd* Signal(const std::string& name)
    {
        for (VSignalAd* s : database.GetSignalList())
            if (s->GetName() == name)
                return s;
        return nullptr;
    }
    VMessageAd* Message(const std::string& name) { return database.FindMessage(name); }
    VNodeAd* Node(const std::string& name) { return database.FindNode(name); }
    /// The value texts of the descriptions of the signal's value table, "value=text" each.
    std::vector<std::string> Descriptions(const std::string& signal)
    {
        std::vector<std::string> texts;
        VSignalAd* s = Signal(signal);
        VValueTableAd* table = s ? database.FindValueTableOfObject(*s) : nullptr;
        if (!table)
            return texts;
        std::vector<VValueDescriptionAd*> descriptions;
        database.CollectValueDescriptionsSorted(*table, descriptions);
        for (const VValueDescriptionAd* d : descriptions)
            texts.push_back(std::to_string(d->GetValue()) + "=" + d->GetDescription());
        return texts;
    }
    VSgbDatabase database;
    bool opened = false;
};

enum class Way { Sheet, Cell };

struct MatrixCase
{
    const char* name;
    bool startValueDefined; ///< the fixture with the start-value definition
    Way way;
    // Sheet: the object's sheet is opened and this edits it (the answerer then presses OK).
    std::function<void(VSgbDatabaseDocument&)> open;
    std::function<void(wxDialog*)> edit;
    // Cell: the tree item (branch, item below it), the row and the column title, and the typed text.
    const char* branch;
    const char* below;
    const char* row;
    const char* title;
    const char* typed;
    // The saved file: the lines it gains and loses, and the value a fresh read answers.
    std::vector<std::string> added;
    std::vector<std::string> removed;
    std::function<std::string(Reread&)> read;
    const char* expected;

    friend void PrintTo(const MatrixCase& c, std::ostream* out) { *out << c.name; }
};

class EditMatrix : public ProgramTest, public ::testing::WithParamInterface<MatrixCase>
{
protected:
    void TearDown() override
    {
        DialogAnswerer closing("program_matrix_close", [](wxDialog* dialog) {
            if (!clickButton(dialog, platform::ui::IDNO))
                dialog->EndModal(wxID_CANCEL);
        });
        ProgramTest::TearDown();
    }

    bool Open(const std::string& branch, const std::string& below)
    {
        if (!SelectTreeItem(branch))
            return false;
        if (below.empty())
            return true;
        VSgbExplTreeView* tree = ExplorerTree();
        const wxTreeItemId top = tree->GetSelection();
        tree->wxTreeCtrl::Expand(top);
        wxTheApp->ProcessPendingEvents();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(top, cookie); item.IsOk(); item = tree->GetNextChild(top, cookie))
            if (const std::string shown = tree->GetItemText(item).utf8_string(); shown == below || shown.rfind(below + " (", 0) == 0) {
                tree->SelectItem(item);
                wxTheApp->ProcessPendingEvents();
                return true;
            }
        return false;
    }

    std::string Titles()
    {
        std::string titles;
        VSgbExplListView* list = ExplorerList();
        for (int column = 0; column < list->GetColumnCount(); ++column)
            titles += "[" + list->GetColumnTitle(column) + "] ";
        return titles;
    }

    /// Types the text into the cell's in-place editor as a user does and commits it with Return.
    void TypeIntoCell(const MatrixCase& c)
    {
        ASSERT_TRUE(Open(c.branch, c.below)) << c.branch << " / " << c.below;
        VSgbExplListView* list = ExplorerList();
        int row = -1, column = -1;
        for (int r = 0; r < list->GetItemCount(); ++r)
            if (list->Logic().GetCellText(r, 0) == c.row)
                row = r;
        for (int col = 0; col < list->GetColumnCount(); ++col)
            if (list->GetColumnTitle(col) == c.title)
                column = col;
        ASSERT_GE(row, 0) << c.row;
        ASSERT_GE(column, 0) << c.title << " among " << Titles();
        PaintEveryColumn();
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ASSERT_TRUE(list->StartCellEdit(row, column)) << "the cell opens no editor";
        wxTextCtrl* editor = nullptr;
        ASSERT_TRUE(qor::testing::pumpUntil(
            [&] {
                for (wxWindow* child : list->viewport()->GetChildren())
                    if (auto* e = dynamic_cast<wxTextCtrl*>(child); e && e->IsShown())
                        editor = e;
                return editor != nullptr;
            },
            5000));
        editor->SetFocus();
        editor->SelectAll();
        wxUIActionSimulator sim;
        sim.Text(c.typed);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return editor->GetValue() == c.typed; }, 5000)) << editor->GetValue();
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(qor::testing::pumpUntil(
            [&] {
                for (wxWindow* child : list->viewport()->GetChildren())
                    if (auto* e = dynamic_cast<wxTextCtrl*>(child); e && e->IsShown())
                        return false;
                return true;
            },
            5000));
        wxTheApp->ProcessPendingEvents();
    }
};

TEST_P(EditMatrix, TheSavedFileChangesByExactlyTheEdit)
{
    const MatrixCase& c = GetParam();
    const std::string original = c.startValueDefined ? WithStartValue() : std::string(kPlain);
    const fs::path dbc = qor::testing::scratchFolder() / (std::string(c.name) + ".dbc");
    qor::testing::writeFile(dbc, original);
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    std::vector<std::string> boxes;
    if (c.way == Way::Sheet) {
        bool edited = false;
        DialogAnswerer answerer(std::string("program_matrix_") + c.name, [&](wxDialog* dialog) {
            if (!edited && dynamic_cast<wxPropertySheetDialog*>(dialog)) {
                edited = true;
                c.edit(dialog);
                vork::gui::wx::testing::saveScreenshot(dialog, std::string("program_matrix_") + c.name);
                clickButton(dialog, wxID_OK);
                return;
            }
            boxes.push_back(dialog->GetTitle().utf8_string());
            if (!clickButton(dialog, platform::ui::IDOK))
                dialog->EndModal(wxID_CANCEL);
        });
        c.open(*document);
        wxTheApp->ProcessPendingEvents();
        ASSERT_TRUE(edited);
    } else {
        DialogAnswerer answerer(std::string("program_matrix_") + c.name, [&](wxDialog* dialog) {
            boxes.push_back(dialog->GetTitle().utf8_string());
            if (!clickButton(dialog, platform::ui::IDYES) && !clickButton(dialog, platform::ui::IDOK))
                dialog->EndModal(wxID_CANCEL);
        });
        TypeIntoCell(c);
        if (HasFatalFailure())
            return;
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_TRUE(document->IsModified()) << "the edit changed nothing";
    Editor().OnCommand(57603); // Save
    ASSERT_FALSE(document->IsModified());
    const std::string saved = qor::testing::readFile(dbc);
    const auto [added, removed] = Difference(original, saved);
    std::vector<std::string> wantAdded, wantRemoved;
    for (const std::string& line : c.added)
        wantAdded.push_back(Normal(line));
    for (const std::string& line : c.removed)
        wantRemoved.push_back(Normal(line));
    std::sort(wantAdded.begin(), wantAdded.end());
    std::sort(wantRemoved.begin(), wantRemoved.end());
    EXPECT_EQ(added, wantAdded) << "gained:\n" << Joined(added) << "saved:\n" << saved;
    EXPECT_EQ(removed, wantRemoved) << "lost:\n" << Joined(removed) << "saved:\n" << saved;
    Reread fresh(dbc);
    ASSERT_TRUE(fresh.opened);
    EXPECT_EQ(c.read(fresh), c.expected);
}

/// The sheet of the named signal, opened as its list row's Edit does.
std::function<void(VSgbDatabaseDocument&)> SignalSheet(const std::string& name)
{
    return [name](VSgbDatabaseDocument& document) {
        for (VSignalAd* signal : document.GetDatabase().GetSignalList())
            if (signal->GetName() == name) {
                VSgbViewSignal view(*signal, document, 30);
                view.EditProperties();
                return;
            }
        ADD_FAILURE() << name;
    };
}

std::function<void(VSgbDatabaseDocument&)> MessageSheet(const std::string& name)
{
    return [name](VSgbDatabaseDocument& document) {
        VMessageAd* message = document.GetDatabase().FindMessage(name);
        ASSERT_NE(message, nullptr) << name;
        VSgbViewMessage view(*message, document, 30);
        view.EditProperties();
    };
}

/// Types into a field of the signal's definition page.
std::function<void(wxDialog*)> SignalField(int id, const std::string& text)
{
    return [id, text](wxDialog* dialog) {
        auto* sheet = dynamic_cast<VSgbSignalSheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        sheet->DefinitionPage().Edit(id)->SetValue(wxString::FromUTF8(text));
    };
}

std::function<void(wxDialog*)> MessageField(int id, const std::string& text)
{
    return [id, text](wxDialog* dialog) {
        auto* sheet = dynamic_cast<VSgbMessageSheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        auto* field = dynamic_cast<wxTextCtrl*>(sheet->DefinitionPage().GetSafeWnd()->FindWindow(id));
        ASSERT_NE(field, nullptr) << id;
        field->SetValue(wxString::FromUTF8(text));
    };
}

/// Adds a pair on the signal's Value Descriptions page with the button and types its description.
std::function<void(wxDialog*)> AddValueDescription(const std::string& description)
{
    return [description](wxDialog* dialog) {
        auto* sheet = dynamic_cast<VSgbSignalSheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        VSgbValueDescriptionDialog& page = sheet->DescriptionsPage();
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (sheet->GetPage(i) == &page)
                sheet->SetActivePage(i);
        wxTheApp->ProcessPendingEvents();
        ASSERT_NE(page.AddButton(), nullptr);
        ASSERT_TRUE(page.AddButton()->IsShown()) << "no Add button";
        ASSERT_TRUE(page.AddButton()->IsEnabled());
        wxCommandEvent click(wxEVT_BUTTON, page.AddButton()->GetId());
        click.SetEventObject(page.AddButton());
        page.AddButton()->GetEventHandler()->ProcessEvent(click);
        ASSERT_EQ(page.List()->GetItemCount(), 1);
        ASSERT_TRUE(page.CommitCell(0, 1, description));
    };
}

std::string Number(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::function<std::string(Reread&)> InitialValueOf(const std::string& signal)
{
    return [signal](Reread& r) { return r.Signal(signal) ? Number(r.Signal(signal)->GetInitialValue()) : "<none>"; };
}
std::function<std::string(Reread&)> FactorOf(const std::string& signal)
{
    return [signal](Reread& r) { return r.Signal(signal) ? Number(r.Signal(signal)->GetFactor()) : "<none>"; };
}
std::function<std::string(Reread&)> UnitOf(const std::string& signal)
{
    return [signal](Reread& r) { return r.Signal(signal) ? r.Signal(signal)->GetUnit() : "<none>"; };
}
std::function<std::string(Reread&)> DescriptionsOf(const std::string& signal)
{
    return [signal](Reread& r) {
        std::string text;
        for (const std::string& entry : r.Descriptions(signal))
            text += entry + ";";
        return text;
    };
}
std::function<std::string(Reread&)> DlcOf(const std::string& message)
{
    return [message](Reread& r) { return r.Message(message) ? std::to_string(r.Message(message)->GetDlc()) : "<none>"; };
}
std::function<std::string(Reread&)> MessageCommentOf(const std::string& message)
{
    return [message](Reread& r) { return r.Message(message) ? r.Message(message)->GetComment() : "<none>"; };
}

const MatrixCase kCases[] = {
    // The initial value lives in the start-value attribute as a raw value: (30 - 10) / 0.5.
    { "signal_initial_value_sheet_defined", true, Way::Sheet, SignalSheet("Gear"),
        SignalField(VSgbSignalDialog::kInitialValue, "30"), "", "", "", "", "",
        { "BA_ \"GenSigStartValue\" SG_ 100 Gear 40;" }, {}, InitialValueOf("Gear"), "30" },
    { "signal_initial_value_sheet_undefined", false, Way::Sheet, SignalSheet("Gear"),
        SignalField(VSgbSignalDialog::kInitialValue, "30"), "", "", "", "", "",
        { "BA_DEF_ SG_ \"GenSigStartValue\" FLOAT 0 0;", "BA_DEF_DEF_ \"GenSigStartValue\" 0;",
            "BA_ \"GenSigStartValue\" SG_ 100 Gear 40;" },
        {}, InitialValueOf("Gear"), "30" },
    { "signal_initial_value_cell_defined", true, Way::Cell, {}, {}, "Signals", "", "Temp", "Initial Value", "7",
        { "BA_ \"GenSigStartValue\" SG_ 100 Temp 7;" }, {}, InitialValueOf("Temp"), "7" },
    { "signal_initial_value_cell_undefined", false, Way::Cell, {}, {}, "Signals", "", "Temp", "Initial Value", "-7",
        { "BA_DEF_ SG_ \"GenSigStartValue\" FLOAT 0 0;", "BA_DEF_DEF_ \"GenSigStartValue\" 0;",
            "BA_ \"GenSigStartValue\" SG_ 100 Temp -7;" },
        {}, InitialValueOf("Temp"), "-7" },
    { "signal_factor_sheet", false, Way::Sheet, SignalSheet("Temp"), SignalField(VSgbSignalDialog::kFactor, "2"), "", "",
        "", "", "", { "SG_ Temp : 8|8@1- (2,0) [-50|100] \"degC\" N2" },
        { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" }, FactorOf("Temp"), "2" },
    // The range follows the new factor: an 8-bit signed raw range times 2.
    { "signal_factor_cell", false, Way::Cell, {}, {}, "Signals", "", "Temp", "Factor", "2",
        { "SG_ Temp : 8|8@1- (2,0) [-256|254] \"degC\" N2" }, { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" },
        FactorOf("Temp"), "2" },
    { "signal_unit_sheet", false, Way::Sheet, SignalSheet("Temp"), SignalField(VSgbSignalDialog::kUnit, "K"), "", "",
        "", "", "", { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"K\" N2" },
        { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" }, UnitOf("Temp"), "K" },
    { "signal_unit_cell", false, Way::Cell, {}, {}, "Signals", "", "Gear", "Unit", "km/h",
        { "SG_ Gear : 0|8@1+ (0.5,10) [10|137.5] \"km/h\" N2" }, { "SG_ Gear : 0|8@1+ (0.5,10) [10|137.5] \"rpm\" N2" },
        UnitOf("Gear"), "km/h" },
    // A signal without a value table gets one of its own from its sheet.
    { "value_description_added_sheet", false, Way::Sheet, SignalSheet("Flag"), AddValueDescription("raised"), "", "",
        "", "", "", { "VAL_ 200 Flag 0 \"raised\" ;" }, {}, DescriptionsOf("Flag"), "0=raised;" },
    { "message_dlc_sheet", false, Way::Sheet, MessageSheet("M2"), MessageField(VSgbMessageDialog::kDlcEdit, "4"), "", "", "",
        "", "", { "BO_ 200 M2: 4 N1" }, { "BO_ 200 M2: 2 N1" }, DlcOf("M2"), "4" },
    { "message_dlc_cell", false, Way::Cell, {}, {}, "Messages", "", "M2", "DLC [Byte]", "4", { "BO_ 200 M2: 4 N1" },
        { "BO_ 200 M2: 2 N1" }, DlcOf("M2"), "4" },
    { "message_comment_cell", false, Way::Cell, {}, {}, "Messages", "", "M1", "Comment", "gearbox",
        { "CM_ BO_ 100 \"gearbox\";" }, { "CM_ BO_ 100 \"engine\";" }, MessageCommentOf("M1"), "gearbox" },
};

INSTANTIATE_TEST_SUITE_P(Edits, EditMatrix, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace editor
