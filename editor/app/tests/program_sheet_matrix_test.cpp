// The sheets' cells and the dialogs that hand a value back to a sheet, in the running program, driven
// by the keyboard and the mouse of the test's X server: each edit is started and ended in every way a
// user does it, the sheet confirmed, the file saved and read by a fresh run of the program, and
// exactly the edited value differs. Escape cancels and leaves the document unmodified.
#include "editor/app/tests/sheet_pages.h"
#include "editor/app/tests/program_fixture.h"
#include "editor/app/tests/program_file_dump.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/app/editor_app.h"
#include "editor/app/help_book.h"
#include "editor/automation/application_server.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/gui/editor_lists.h"
#include "editor/gui/help.h"
#include "editor/gui/number_controls.h"
#include "editor/matrix/id_dialogs.h"
#include "editor/msgsheet/definition_page.h"
#include "editor/msgsheet/message_sheet.h"
#include "editor/msgsheet/signals_page.h"
#include "editor/options/export_dialogs.h"
#include "editor/options/options_sheet.h"
#include "editor/options/template_dialog.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/plugins/plugin_menu.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/sheets/attr_def_sheet.h"
#include "editor/sheets/attribute_page.h"
#include "editor/sheets/value_description_page.h"
#include "editor/sigsheet/signal_definition_page.h"
#include "editor/sigsheet/signal_sheet.h"
#include "editor/tooldialogs/busload_dialogs.h"
#include "editor/tooldialogs/scenario_dialog.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/signal_views.h"
#include "mfc/dialog_keys.h"
#include "mfc/grid_list_ctrl.h"
#include "vork/widgets/tests/gui_util.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/propdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace editor {
namespace sheet_matrix {
namespace {

namespace fs = std::filesystem;
namespace pcom = platform::com;
using testing::DialogText;
using testing::Joined;
using testing::ProgramTest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// A signal with an attribute value of its own (SigLevel 3) and one at its default (SigNote), value
// descriptions, and a message whose signal fills its one byte.
constexpr char kSheetDbc[] = "VERSION \"\"\n"
                             "NS_ :\n"
                             "BS_:\n"
                             "BU_: N1 N2\n"
                             "BO_ 100 M1: 8 N1\n"
                             " SG_ Gear : 0|8@1+ (1,0) [0|255] \"\" N2\n"
                             "BO_ 200 Short: 1 N1\n"
                             " SG_ Low : 0|8@1+ (1,0) [0|255] \"\" N2\n"
                             "BO_ 300 Spare: 8 N2\n"
                             " SG_ Loose : 0|8@1+ (1,0) [0|255] \"\" N1\n"
                             "BA_DEF_ SG_ \"SigLevel\" INT 0 99;\n"
                             "BA_DEF_ SG_ \"SigNote\" STRING ;\n"
                             "BA_DEF_DEF_ \"SigLevel\" 0;\n"
                             "BA_DEF_DEF_ \"SigNote\" \"\";\n"
                             "BA_ \"SigLevel\" SG_ 100 Gear 3;\n"
                             "VAL_ 100 Gear 0 \"idle\" 1 \"first\" ;\n";

std::uint32_t Extended(std::uint32_t id)
{
    return id | 0x80000000u;
}

// A J1939 network: EEC1 is PGN 0xFEF1 with priority 3 from source 0.
std::string J1939Dbc()
{
    return std::string("VERSION \"\"\nNS_ :\nBS_:\nBU_: Eng Brake\n")
        + "BO_ " + std::to_string(Extended(0x0CFEF100)) + " EEC1: 8 Eng\n"
        + " SG_ Speed : 0|16@1+ (1,0) [0|65535] \"\" Brake\n"
        + "BA_DEF_ \"ProtocolType\" STRING ;\n"
        + "BA_DEF_DEF_ \"ProtocolType\" \"\";\n"
        + "BA_ \"ProtocolType\" \"J1939\";\n";
}

/// The screen point in the middle of a grid cell's left part.
wxPoint CellPoint(CGridListCtrl& grid, int row, int column)
{
    const wxRect cell = grid.CellClientRect(row, column);
    return grid.viewport()->ClientToScreen(cell.GetPosition() + wxPoint(std::min(12, cell.width / 2), cell.height / 2));
}

void MoveTo(const wxPoint& point)
{
    wxUIActionSimulator().MouseMove(point);
    qor::testing::pumpUntil([point] { return wxGetMousePosition() == point; }, 2000);
    qor::testing::pumpFor(50);
}

/// A click with the mouse in the middle of the window, as a user gives it.
void ClickOn(wxWindow* window)
{
    MoveTo(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    wxUIActionSimulator().MouseClick();
    qor::testing::pumpFor(150);
}

/// Any other dialog answered No, else OK, else cancelled.
void AnswerNoOrOk(wxDialog* dialog)
{
    if (!clickButton(dialog, platform::ui::IDNO) && !clickButton(dialog, platform::ui::IDOK))
        dialog->EndModal(wxID_CANCEL);
}

/// A box answered OK, else cancelled.
void AnswerOk(wxDialog* dialog)
{
    if (!clickButton(dialog, platform::ui::IDOK))
        dialog->EndModal(wxID_CANCEL);
}

/// The dialog must end within 3 seconds; else a failure that names it (`what`), and it is cancelled.
void ExpectEnded(wxWeakRef<wxDialog>& weak, const char* what)
{
    if (!qor::testing::pumpUntil([&] { return !weak || !weak->IsModal(); }, 3000) && weak) {
        ADD_FAILURE() << what << " stayed open";
        weak->EndModal(wxID_CANCEL);
    }
}

/// The boxes a sheet shows over itself: their texts, and whether each offers Cancel.
struct Boxes
{
    std::vector<std::string> texts;
    std::vector<bool> hasCancel;

    /// Notes the box, then answers it OK (else cancels it).
    void Answer(wxDialog* dialog)
    {
        texts.push_back(DialogText(dialog));
        hasCancel.push_back(dialog->FindWindow(platform::ui::IDCANCEL) != nullptr);
        AnswerOk(dialog);
    }
};

/// A click on the sheet's OK; true when the sheet is still open 1.5 seconds later.
bool OkLeavesOpen(wxDialog* dialog, wxWeakRef<wxDialog>& weak)
{
    ClickOn(dialog->FindWindow(wxID_OK));
    qor::testing::pumpUntil([&] { return !weak || !weak->IsModal(); }, 1500);
    return weak && weak->IsModal();
}

/// The text typed into the field over its whole text, as a user types it; false when the field
/// cannot take the keyboard.
bool TypeOver(wxTextCtrl* field, const char* text)
{
    if (!vork::gui::wx::testing::focusForTyping(field))
        return false;
    field->SetFocus();
    field->SelectAll();
    wxUIActionSimulator().Text(text);
    qor::testing::pumpUntil([&] { return field->GetValue() == text; }, 3000);
    return true;
}

/// The gestures that start an in-place edit of a cell, and those that end it.
enum class Begin { SecondClick, DoubleClick, F2, Return, TypedKey };
enum class Finish { Return, Tab, ClickElsewhere, SheetOk, Escape };

const Begin kBegins[] = { Begin::SecondClick, Begin::DoubleClick, Begin::F2, Begin::Return, Begin::TypedKey };
const Finish kFinishes[]
    = { Finish::Return, Finish::Tab, Finish::ClickElsewhere, Finish::SheetOk, Finish::Escape };

const char* NameOf(Begin b)
{
    static const char* const names[] = { "second_click", "double_click", "f2", "return", "typed_key" };
    return names[static_cast<int>(b)];
}

const char* NameOf(Finish f)
{
    static const char* const names[] = { "return", "tab", "click_elsewhere", "ok", "escape" };
    return names[static_cast<int>(f)];
}

/// The shown edit box of the grid, null when none is open.
wxTextCtrl* OpenBox(CGridListCtrl& grid)
{
    for (wxWindow* child : grid.viewport()->GetChildren())
        if (auto* box = dynamic_cast<wxTextCtrl*>(child); box && box->IsShown() && !box->IsBeingDeleted())
            return box;
    return nullptr;
}

/// Starts the edit of the cell by the gesture and types the text (after the typed key, the rest of
/// it); the box must open over that cell, keep the focus and show no question before the typing.
/// `asked` counts the boxes shown meanwhile.
void BeginAndType(CGridListCtrl& grid, int row, int column, Begin begin, const std::string& text, const int& asked)
{
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(grid.viewport()));
    wxUIActionSimulator sim;
    const wxPoint cell = CellPoint(grid, row, column);
    const int before = asked;
    switch (begin) {
    case Begin::SecondClick:
        // the first click selects the row and makes the cell current; the second, slower than a
        // double click, starts the edit
        MoveTo(cell);
        sim.MouseClick();
        qor::testing::pumpFor(700);
        ASSERT_EQ(OpenBox(grid), nullptr) << "the first click opened an edit box";
        sim.MouseClick();
        break;
    case Begin::DoubleClick:
        MoveTo(cell);
        sim.MouseDblClick();
        break;
    case Begin::F2:
    case Begin::Return:
    case Begin::TypedKey:
        grid.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        qor::testing::pumpFor(50);
        if (begin == Begin::TypedKey)
            sim.Text(text.substr(0, 1).c_str());
        else
            sim.Char(begin == Begin::F2 ? WXK_F2 : WXK_RETURN);
        break;
    }
    wxTextCtrl* box = nullptr;
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return (box = OpenBox(grid)) && wxWindow::FindFocus() == box; }, 3000))
        << "no edit box with the focus";
    // the box stays, with the focus, and nothing is asked before a key is typed
    qor::testing::pumpFor(500);
    ASSERT_EQ(OpenBox(grid), box) << "the edit box closed by itself";
    ASSERT_EQ(wxWindow::FindFocus(), box);
    ASSERT_EQ(asked, before) << "a question before any typing";
    const wxRect over = grid.CellClientRect(row, column);
    EXPECT_LT(std::abs(box->GetPosition().x - over.x), 12) << "the box is not over the cell";
    if (begin == Begin::TypedKey) {
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return box->GetValue() == wxString::FromUTF8(text.substr(0, 1)); }, 2000))
            << box->GetValue();
        if (text.size() > 1)
            sim.Text(text.substr(1).c_str());
    } else {
        box->SelectAll();
        sim.Text(text.c_str());
    }
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return box->GetValue() == wxString::FromUTF8(text); }, 3000)) << box->GetValue();
}

/// Ends the open edit by the gesture; `elsewhere` clicks a place of the page that takes the focus and
/// does nothing else; `ok` is the sheet's OK button. The box is gone afterwards.
void EndEdit(CGridListCtrl& grid, Finish finish, const std::function<void()>& elsewhere, wxWindow* ok)
{
    wxUIActionSimulator sim;
    switch (finish) {
    case Finish::Return:
        sim.Char(WXK_RETURN);
        break;
    case Finish::Tab:
        sim.Char(WXK_TAB);
        break;
    case Finish::ClickElsewhere:
        elsewhere();
        break;
    case Finish::SheetOk:
        ClickOn(ok);
        break;
    case Finish::Escape:
        sim.Char(WXK_ESCAPE);
        break;
    }
    if (finish != Finish::SheetOk) {
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return OpenBox(grid) == nullptr; }, 3000)) << "the edit box stayed";
    }
}

/// Ends the sheet after an edit: the OK the edit ended with is waited for, else OK is clicked, and a
/// sheet that stays open after that is cancelled. True when OK left it open.
bool EndSheet(wxWeakRef<wxDialog>& sheet, Finish finish)
{
    bool stayedOpen = false;
    if (sheet && sheet->IsModal() && finish == Finish::SheetOk)
        qor::testing::pumpUntil([&] { return !sheet || !sheet->IsModal(); }, 3000);
    if (sheet && sheet->IsModal()) {
        if (finish == Finish::SheetOk)
            stayedOpen = true;
        clickButton(sheet.get(), wxID_OK);
    }
    if (sheet && sheet->IsModal()) {
        stayedOpen = true;
        sheet->EndModal(wxID_CANCEL);
    }
    return stayedOpen;
}

/// The labels of the dialog's texts, one a line.
/// The fresh reads of the two files differ by exactly the changed values ("key=value" lines of the
/// second), their keys' old values the only ones gone.
void ExpectChangedExactly(const fs::path& original, const fs::path& saved, std::vector<std::string> changed)
{
    const std::vector<std::string> before = testing::FreshDump(original);
    const std::vector<std::string> after = testing::FreshDump(saved);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    std::vector<std::string> gained, lost;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(gained));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(gained, changed) << "read anew:\n" << Joined(gained);
    std::set<std::string> keys;
    for (const std::string& line : changed)
        keys.insert(testing::KeyOf(line));
    for (const std::string& line : lost)
        EXPECT_TRUE(keys.count(testing::KeyOf(line))) << "read no more: " << line;
}

using editor::testing::ShowPage;

class SheetMatrix : public ProgramTest
{
protected:
    void TearDown() override { TearDownUnsaved("program_sheet_matrix_close"); }

    /// The file written from the text, and an untouched copy of it for the fresh read.
    fs::path Files(const std::string& name, const std::string& text)
    {
        mFile = qor::testing::scratchFolder() / (name + ".dbc");
        // the same name in another folder: a file without a network names its network after itself
        fs::create_directories(qor::testing::scratchFolder() / "original");
        mUntouched = qor::testing::scratchFolder() / "original" / (name + ".dbc");
        qor::testing::writeFile(mFile, text);
        qor::testing::writeFile(mUntouched, text);
        return mFile;
    }

    VSgbDatabaseDocument& Document() { return *Editor().GetFirstDocument(); }

    /// The object's sheet through its view, as the explorer opens it; returns once the sheet ended.
    template <typename View, typename Object> void EditProperties(Object& object)
    {
        View view(object, Document(), 30);
        view.EditProperties();
        wxTheApp->ProcessPendingEvents();
    }

    /// Saves and checks the fresh read: exactly `changed` differs; with nothing changed the
    /// document must be unmodified and the file the original byte for byte.
    void SaveAndExpect(const std::vector<std::string>& changed)
    {
        if (changed.empty()) {
            EXPECT_FALSE(Document().IsModified()) << "a cancelled edit modified the document";
            Editor().OnCommand(57603);
            EXPECT_EQ(qor::testing::readFile(mFile), qor::testing::readFile(mUntouched));
            return;
        }
        ASSERT_TRUE(Document().IsModified()) << "the edit changed nothing";
        Editor().OnCommand(57603); // Save
        ASSERT_FALSE(Document().IsModified());
        ExpectChangedExactly(mUntouched, mFile, changed);
    }

    fs::path mFile, mUntouched;
};

// ---- cells of a sheet: the attribute value and the value description, every start x every end

enum class CellKind { Attribute, Description };

struct CellCase
{
    CellKind kind;
    Begin begin;
    Finish finish;
};

std::string CaseName(const CellCase& c)
{
    return std::string(c.kind == CellKind::Attribute ? "attribute_" : "description_") + NameOf(c.begin) + "_then_"
        + NameOf(c.finish);
}

class SheetCells : public SheetMatrix, public ::testing::WithParamInterface<CellCase>
{
};

TEST_P(SheetCells, TheCellKeepsWhatIsTypedOrNothingOnEscape)
{
    const CellCase& c = GetParam();
    Files("cells_" + CaseName(c), kSheetDbc);
    ASSERT_TRUE(Start({ mFile.string() }));
    VSignalAd* gear = Document().GetDatabase().FindSignal("Gear");
    ASSERT_NE(gear, nullptr);
    int asked = 0;
    std::vector<std::string> boxes;
    bool shown = false, stayedOpen = false;
    const std::string typed = c.kind == CellKind::Attribute ? "47" : "neutral";
    DialogAnswerer answerer("program_sheet_cells_" + CaseName(c), [&](wxDialog* dialog) {
        if (!dynamic_cast<VSgbSignalSheet*>(dialog)) {
            ++asked;
            boxes.push_back(dialog->GetTitle().utf8_string());
            AnswerNoOrOk(dialog);
            return;
        }
        shown = true;
        wxWeakRef<wxDialog> sheet(dialog);
        CGridListCtrl* grid = nullptr;
        std::function<void()> elsewhere;
        int row = -1, column = -1;
        if (c.kind == CellKind::Attribute) {
            auto* page = ShowPage<VSgbUserAttributeListDialog>(dialog, "Attributes");
            if (page) {
                grid = page->Grid();
                row = page->RowOf("SigLevel");
                column = 1;
                elsewhere = [page] { ClickOn(page->GetSafeWnd()->FindWindow(VSgbUserAttributeListDialog::kDefinition)); };
            }
        } else {
            auto* page = ShowPage<VSgbValueDescriptionDialog>(dialog, "Value Descriptions");
            if (page) {
                grid = page->List();
                row = 1;
                column = 1;
                // a click on the other pair's value
                elsewhere = [list = page->List()] {
                    MoveTo(CellPoint(*list, 0, 0));
                    wxUIActionSimulator().MouseClick();
                    qor::testing::pumpFor(150);
                };
            }
        }
        if (grid && row >= 0) {
            BeginAndType(*grid, row, column, c.begin, typed, asked);
            if (!HasFatalFailure())
                EndEdit(*grid, c.finish, elsewhere, dialog->FindWindow(wxID_OK));
        } else {
            ADD_FAILURE() << "no page";
        }
        vork::gui::wx::testing::saveScreenshot(dialog, "program_sheet_cells_" + CaseName(c));
        stayedOpen = EndSheet(sheet, c.finish);
    });
    EditProperties<VSgbViewSignal>(*gear);
    ASSERT_TRUE(shown) << "no sheet";
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(stayedOpen) << "OK left the sheet open";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    if (c.finish == Finish::Escape)
        SaveAndExpect({});
    else if (c.kind == CellKind::Attribute)
        SaveAndExpect({ "signal Gear attribute SigLevel=47" });
    else
        SaveAndExpect({ "valuetable VtSig_Gear entries=0:idle;1:neutral;" });
}

std::vector<CellCase> AllCellCases()
{
    std::vector<CellCase> cases;
    for (CellKind kind : { CellKind::Attribute, CellKind::Description })
        for (Begin begin : kBegins)
            for (Finish finish : kFinishes)
                cases.push_back({ kind, begin, finish });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Gestures, SheetCells, ::testing::ValuesIn(AllCellCases()),
    [](const ::testing::TestParamInfo<CellCase>& info) { return CaseName(info.param); });

// ---- the enumeration attribute cells of the Attributes page: every gesture opens a choice list of
// the definition's values over the cell; a value chosen there is kept however the edit ends

constexpr char kEnumDbc[] = "VERSION \"\"\n"
                            "NS_ :\n"
                            "BS_:\n"
                            "BU_: N1 N2\n"
                            "BO_ 100 M1: 8 N1\n"
                            " SG_ Gear : 0|8@1+ (1,0) [0|255] \"\" N2\n"
                            "BA_DEF_ SG_ \"SigMode\" ENUM \"off\",\"on\",\"auto\";\n"
                            "BA_DEF_ SG_ \"SigLevel\" INT 0 99;\n"
                            "BA_DEF_DEF_ \"SigMode\" \"off\";\n"
                            "BA_DEF_DEF_ \"SigLevel\" 0;\n"
                            "BA_ \"SigMode\" SG_ 100 Gear 1;\n";

enum class ChoiceBegin { SecondClick, DoubleClick, F2, Space, AltDown, TypedKey };

struct EnumCase
{
    ChoiceBegin begin;
    Finish finish;
    bool dropDown = false; ///< the value chosen in the list's drop-down (Down, Return), which ends the edit
};

std::string CaseName(const EnumCase& c)
{
    static const char* const begins[] = { "second_click", "double_click", "f2", "space", "alt_down", "typed_key" };
    return std::string(begins[static_cast<int>(c.begin)]) + (c.dropDown ? "_then_drop_down" : "_then_" + std::string(NameOf(c.finish)));
}

/// The shown choice list over the grid, null when none is open.
wxComboBox* OpenChoice(CGridListCtrl& grid)
{
    for (wxWindow* child : grid.viewport()->GetChildren())
        if (auto* list = dynamic_cast<wxComboBox*>(child); list && list->IsShown() && !list->IsBeingDeleted())
            return list;
    return nullptr;
}

class EnumCells : public SheetMatrix, public ::testing::WithParamInterface<EnumCase>
{
};

TEST_P(EnumCells, TheChoiceListTakesTheChosenValueOrNothingOnEscape)
{
    const EnumCase& c = GetParam();
    Files("enum_" + CaseName(c), kEnumDbc);
    ASSERT_TRUE(Start({ mFile.string() }));
    VSignalAd* gear = Document().GetDatabase().FindSignal("Gear");
    ASSERT_NE(gear, nullptr);
    std::vector<std::string> boxes;
    bool shown = false, stayedOpen = false;
    std::string opened;
    DialogAnswerer answerer("program_enum_cells_" + CaseName(c), [&](wxDialog* dialog) {
        if (!dynamic_cast<VSgbSignalSheet*>(dialog)) {
            boxes.push_back(dialog->GetTitle().utf8_string() + ": " + DialogText(dialog));
            AnswerNoOrOk(dialog);
            return;
        }
        shown = true;
        wxWeakRef<wxDialog> sheet(dialog);
        auto* page = ShowPage<VSgbUserAttributeListDialog>(dialog, "Attributes");
        if (!page) {
            ADD_FAILURE() << "no page";
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        CGridListCtrl& grid = *page->Grid();
        const int row = page->RowOf("SigMode");
        // the steps return at their first fatal failure; the sheet is ended after them in any case
        const auto drive = [&] {
        ASSERT_GE(row, 0);
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(grid.viewport()));
        wxUIActionSimulator sim;
        const wxPoint cell = CellPoint(grid, row, 1);
        switch (c.begin) {
        case ChoiceBegin::SecondClick:
            MoveTo(cell);
            sim.MouseClick();
            qor::testing::pumpFor(700);
            ASSERT_EQ(OpenChoice(grid), nullptr) << "the first click opened a list";
            sim.MouseClick();
            break;
        case ChoiceBegin::DoubleClick:
            MoveTo(cell);
            sim.MouseDblClick();
            break;
        default:
            grid.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            qor::testing::pumpFor(50);
            if (c.begin == ChoiceBegin::F2)
                sim.Char(WXK_F2);
            else if (c.begin == ChoiceBegin::Space)
                sim.Char(WXK_SPACE);
            else if (c.begin == ChoiceBegin::AltDown)
                sim.Char(WXK_DOWN, wxMOD_ALT);
            else
                sim.Text("a");
            break;
        }
        wxComboBox* list = nullptr;
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return (list = OpenChoice(grid)) != nullptr; }, 3000)) << "no choice list";
        // the list stays open and nothing is asked before a value is chosen
        qor::testing::pumpFor(500);
        ASSERT_EQ(OpenChoice(grid), list) << "the choice list closed by itself";
        ASSERT_TRUE(boxes.empty()) << boxes.front();
        opened = list->GetStringSelection().utf8_string();
        if (c.begin == ChoiceBegin::AltDown && !c.dropDown) {
            // Escape in the dropped-down list closes it and ends the edit with nothing changed
            sim.Char(WXK_ESCAPE);
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return OpenChoice(grid) == nullptr; }, 3000)) << "the list stayed";
            EXPECT_EQ(grid.GetItemText(row, 1), "on");
            return;
        }
        if (c.dropDown) {
            // as with the mouse: a click opens the drop-down, the value is picked in it
            if (c.begin != ChoiceBegin::AltDown)
                ClickOn(list);
            qor::testing::pumpFor(400);
            ASSERT_EQ(OpenChoice(grid), list) << "the list closed when its drop-down opened";
            if (opened != "auto")
                sim.Char(WXK_DOWN);
            qor::testing::pumpFor(200);
            sim.Char(WXK_RETURN);
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return OpenChoice(grid) == nullptr; }, 3000)) << "the list stayed";
            EXPECT_EQ(grid.GetItemText(row, 1), "auto");
            return;
        }
        if (list->GetStringSelection() != "auto") {
            list->SetFocus();
            qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == list; }, 2000);
            wxWeakRef<wxComboBox> alive(list);
            for (int step = 0; step < 4 && alive && list->GetStringSelection() != "auto"; ++step) {
                sim.Char(WXK_DOWN);
                qor::testing::pumpUntil([&] { return !alive || list->GetStringSelection() == "auto"; }, 300);
            }
            ASSERT_TRUE(alive) << "the list closed while a value was chosen";
        }
        ASSERT_EQ(list->GetStringSelection().utf8_string(), "auto");
        vork::gui::wx::testing::saveScreenshot(dialog, "program_enum_cells_" + CaseName(c));
        switch (c.finish) {
        case Finish::Return: sim.Char(WXK_RETURN); break;
        case Finish::Tab: sim.Char(WXK_TAB); break;
        case Finish::ClickElsewhere: ClickOn(page->GetSafeWnd()->FindWindow(VSgbUserAttributeListDialog::kDefinition)); break;
        case Finish::SheetOk: ClickOn(dialog->FindWindow(wxID_OK)); break;
        case Finish::Escape: sim.Char(WXK_ESCAPE); break;
        }
        if (c.finish != Finish::SheetOk) {
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return OpenChoice(grid) == nullptr; }, 3000)) << "the list stayed";
            EXPECT_EQ(grid.GetItemText(row, 1), c.finish == Finish::Escape ? "on" : "auto");
        }
        };
        drive();
        stayedOpen = EndSheet(sheet, c.finish);
    });
    EditProperties<VSgbViewSignal>(*gear);
    ASSERT_TRUE(shown) << "no sheet";
    if (HasFatalFailure())
        return;
    EXPECT_EQ(opened, c.begin == ChoiceBegin::TypedKey ? "auto" : "on") << "the value the list opened on";
    EXPECT_FALSE(stayedOpen) << "OK left the sheet open";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    if (c.finish == Finish::Escape && !c.dropDown)
        SaveAndExpect({});
    else
        SaveAndExpect({ "signal Gear attribute SigMode=auto" });
}

std::vector<EnumCase> AllEnumCases()
{
    std::vector<EnumCase> cases;
    for (ChoiceBegin begin : { ChoiceBegin::SecondClick, ChoiceBegin::DoubleClick, ChoiceBegin::F2, ChoiceBegin::Space,
             ChoiceBegin::AltDown, ChoiceBegin::TypedKey }) {
        // Alt+Down drops the list down: a value is picked in it, or Escape closes it
        if (begin == ChoiceBegin::AltDown)
            cases.push_back({ begin, Finish::Escape });
        else
            for (Finish finish : kFinishes)
                cases.push_back({ begin, finish });
        cases.push_back({ begin, Finish::Return, true });
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Gestures, EnumCells, ::testing::ValuesIn(AllEnumCases()),
    [](const ::testing::TestParamInfo<EnumCase>& info) { return CaseName(info.param); });

// ---- the scenario editor's cycle time cells

constexpr char kTimingDbc[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: Engine Brake\n"
                              "BO_ 256 EngineData: 8 Engine\n SG_ Speed : 0|16@1+ (1,0) [0|65535] \"\" Brake\n"
                              "BO_ 512 BrakeData: 8 Brake\n SG_ Pressure : 0|8@1+ (1,0) [0|255] \"\" Engine\n"
                              "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;\nBA_DEF_DEF_ \"GenMsgCycleTime\" 0;\n"
                              "BA_ \"GenMsgCycleTime\" BO_ 256 10;\nBA_ \"GenMsgCycleTime\" BO_ 512 20;\n";

struct ScenarioCase
{
    Begin begin;
    Finish finish;
};

std::string CaseName(const ScenarioCase& c)
{
    return std::string(NameOf(c.begin)) + "_then_" + NameOf(c.finish);
}

class ScenarioCells : public SheetMatrix, public ::testing::WithParamInterface<ScenarioCase>
{
};

// Timing Analysis > Define scenarios... > New...: the new scenario's Cycle time cell of BrakeData
// takes 45 by every gesture (and its row shows it), the other row keeps its default ("10*"), and the
// saved file gains the scenario with exactly that value; Escape leaves the default ("20*").
TEST_P(ScenarioCells, TheCycleTimeCellTakesTheTypedTime)
{
    const ScenarioCase& c = GetParam();
    Files("scenario_" + CaseName(c), kTimingDbc);
    ASSERT_TRUE(Start({ mFile.string() }));
    int asked = 0;
    std::vector<std::string> boxes, rows;
    bool edited = false;
    DialogAnswerer answerer("program_scenario_cells_" + CaseName(c), [&](wxDialog* dialog) {
        if (auto* options = dynamic_cast<VSgbBusloadOptionsDialog*>(dialog)) {
            clickButton(options, VSgbBusloadOptionsDialog::kDefineScenarios);
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        if (auto* ask = dynamic_cast<VSimpleEditDialog*>(dialog)) {
            static_cast<wxTextCtrl*>(ask->FindWindow(VSimpleEditDialog::kText))->SetValue("Fast");
            clickButton(dialog, wxID_OK);
            return;
        }
        auto* editor = dynamic_cast<VSgbScenarioEditDialog*>(dialog);
        if (!editor || edited) {
            ++asked;
            boxes.push_back(dialog->GetTitle().utf8_string());
            AnswerNoOrOk(dialog);
            return;
        }
        edited = true;
        wxWeakRef<wxDialog> weak(dialog);
        editor->OnNew();
        CGridListCheckBox& grid = editor->List();
        const int row = editor->RowOf("BrakeData");
        EXPECT_GE(row, 0);
        if (row >= 0) {
            BeginAndType(grid, row, VSgbScenarioEditDialog::kColumnCycleTime, c.begin, "45", asked);
            if (!HasFatalFailure())
                EndEdit(grid, c.finish, [editor] { ClickOn(editor->FindWindow(VSgbScenarioEditDialog::kComment)); },
                    editor->FindWindow(wxID_OK));
        }
        vork::gui::wx::testing::saveScreenshot(dialog, "program_scenario_cells_" + CaseName(c));
        if (weak && weak->IsModal() && c.finish != Finish::SheetOk) {
            for (int r = 0; r < grid.GetItemCount(); ++r)
                rows.push_back(grid.GetItemText(r, 0) + " " + grid.GetItemText(r, 1));
            clickButton(weak.get(), wxID_OK);
        }
        if (c.finish == Finish::SheetOk)
            qor::testing::pumpUntil([&] { return !weak || !weak->IsModal(); }, 3000);
        if (weak && weak->IsModal()) {
            ADD_FAILURE() << "the scenario editor stayed open";
            weak->EndModal(wxID_CANCEL);
        }
    });
    ASSERT_TRUE(SelectTreeItem("Networks"));
    VSgbExplListView* list = ExplorerList();
    ASSERT_GT(list->GetItemCount(), 0);
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->Commands().Execute(33674);
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(edited) << "no scenario editor";
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const bool typed = c.finish != Finish::Escape;
    if (c.finish != Finish::SheetOk) {
        EXPECT_EQ(rows, (std::vector<std::string> { "EngineData 10*", typed ? "BrakeData 45" : "BrakeData 20*" }));
    }
    // the scenario's definition, its default, and BrakeData's own entry when one was typed
    std::vector<std::string> changed = { "definition _Sgb_Sc_CTm_Fast comment=", "definition _Sgb_Sc_CTm_Fast default=0",
        "definition _Sgb_Sc_CTm_Fast enums=", "definition _Sgb_Sc_CTm_Fast maximum=2.14748e+09",
        "definition _Sgb_Sc_CTm_Fast minimum=-1", "definition _Sgb_Sc_CTm_Fast object=8",
        "definition _Sgb_Sc_CTm_Fast type=0", "message EngineData attribute _Sgb_Sc_CTm_Fast=0",
        std::string("message BrakeData attribute _Sgb_Sc_CTm_Fast=") + (typed ? "45" : "0") };
    SaveAndExpect(changed);
}

std::vector<ScenarioCase> AllScenarioCases()
{
    std::vector<ScenarioCase> cases;
    for (Begin begin : kBegins)
        for (Finish finish : kFinishes)
            cases.push_back({ begin, finish });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Gestures, ScenarioCells, ::testing::ValuesIn(AllScenarioCases()),
    [](const ::testing::TestParamInfo<ScenarioCase>& info) { return CaseName(info.param); });

// ---- typing into a scenario cell as a user does: over the old text without selecting it first, or
// after Ctrl+A inside the cell's box; then the scenario editor opened again in the same run

enum class ScenarioStart { SecondClick, DoubleClick, F2, SecondClickOnName };

struct ScenarioTypingCase
{
    const char* name;
    ScenarioStart start;
    bool ctrlA; ///< Ctrl+A pressed inside the box before typing
};

class ScenarioTyping : public SheetMatrix, public ::testing::WithParamInterface<ScenarioTypingCase>
{
};

// The box opens with the old cycle time selected: typed digits replace it (120 over 20* is 120, not
// 12020*); Ctrl+A in the box selects its text, not every row of the list, so Return changes only that
// row. The scenario editor opened again shows the typed time, and the saved file keeps it.
TEST_P(ScenarioTyping, TheTypedTimeReplacesTheOldOneInItsRowOnly)
{
    const ScenarioTypingCase& c = GetParam();
    Files(std::string("scenario_typing_") + c.name, kTimingDbc);
    ASSERT_TRUE(Start({ mFile.string() }));
    std::vector<std::string> boxes, rows, reopened;
    int editors = 0;
    bool selectedAll = false;
    DialogAnswerer answerer(std::string("program_scenario_typing_") + c.name, [&](wxDialog* dialog) {
        if (auto* options = dynamic_cast<VSgbBusloadOptionsDialog*>(dialog)) {
            clickButton(options, VSgbBusloadOptionsDialog::kDefineScenarios);
            clickButton(options, VSgbBusloadOptionsDialog::kDefineScenarios);
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        if (auto* ask = dynamic_cast<VSimpleEditDialog*>(dialog)) {
            static_cast<wxTextCtrl*>(ask->FindWindow(VSimpleEditDialog::kText))->SetValue("Fast");
            clickButton(dialog, wxID_OK);
            return;
        }
        auto* editor = dynamic_cast<VSgbScenarioEditDialog*>(dialog);
        if (!editor) {
            boxes.push_back(dialog->GetTitle().utf8_string());
            AnswerNoOrOk(dialog);
            return;
        }
        wxWeakRef<wxDialog> weak(dialog);
        CGridListCheckBox& grid = editor->List();
        if (++editors == 2) {
            editor->OnScenarioChosen("Fast");
            for (int r = 0; r < grid.GetItemCount(); ++r)
                reopened.push_back(grid.GetItemText(r, 0) + " " + grid.GetItemText(r, 1));
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        editor->OnNew();
        const int row = editor->RowOf("BrakeData");
        // the steps return at their first fatal failure; the editor is ended after them in any case
        const auto drive = [&] {
        ASSERT_GE(row, 0);
        const int column = VSgbScenarioEditDialog::kColumnCycleTime;
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(grid.viewport()));
        wxUIActionSimulator sim;
        // on the name, right of the row's check box
        const wxRect name = grid.CellClientRect(row, 0);
        const wxPoint cell = c.start == ScenarioStart::SecondClickOnName
            ? grid.viewport()->ClientToScreen(wxPoint(name.x + name.width / 2, name.y + name.height / 2))
            : CellPoint(grid, row, column);
        switch (c.start) {
        case ScenarioStart::SecondClick:
        case ScenarioStart::SecondClickOnName:
            MoveTo(cell);
            sim.MouseClick();
            qor::testing::pumpFor(700);
            sim.MouseClick();
            break;
        case ScenarioStart::DoubleClick:
            MoveTo(cell);
            sim.MouseDblClick();
            break;
        case ScenarioStart::F2:
            grid.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            qor::testing::pumpFor(50);
            sim.Char(WXK_F2);
            break;
        }
        wxTextCtrl* box = nullptr;
        if (c.start == ScenarioStart::SecondClickOnName) {
            // only the cycle time is edited in place, and only by a gesture on its own cell
            qor::testing::pumpFor(800);
            EXPECT_EQ(OpenBox(grid), nullptr) << "a click on the name opened an edit box";
            for (int r = 0; r < grid.GetItemCount(); ++r)
                rows.push_back(grid.GetItemText(r, 0) + " " + grid.GetItemText(r, 1));
            return;
        }
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return (box = OpenBox(grid)) && wxWindow::FindFocus() == box; }, 3000))
            << "no edit box with the focus";
        qor::testing::pumpFor(300);
        ASSERT_EQ(OpenBox(grid), box);
        // the cycle time is the row's only cell to edit: the box stands over it, not over the name
        EXPECT_LT(std::abs(box->GetPosition().x - grid.CellClientRect(row, column).x), 12) << "the box is not over the cycle time";
        if (c.ctrlA) {
            sim.Char('a', wxMOD_CONTROL);
            qor::testing::pumpFor(200);
            selectedAll = grid.GetSelectedCount() > 1;
        }
        sim.Text("120");
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return box->GetValue() == "120"; }, 3000)) << box->GetValue();
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return OpenBox(grid) == nullptr; }, 3000)) << "the box stayed";
        for (int r = 0; r < grid.GetItemCount(); ++r)
            rows.push_back(grid.GetItemText(r, 0) + " " + grid.GetItemText(r, 1));
        vork::gui::wx::testing::saveScreenshot(dialog, std::string("program_scenario_typing_") + c.name);
        };
        drive();
        if (OpenBox(grid))
            wxUIActionSimulator().Char(WXK_ESCAPE);
        clickButton(weak.get(), wxID_OK);
        if (weak && weak->IsModal()) {
            ADD_FAILURE() << "the scenario editor stayed open";
            weak->EndModal(wxID_CANCEL);
        }
    });
    ASSERT_TRUE(SelectTreeItem("Networks"));
    VSgbExplListView* list = ExplorerList();
    ASSERT_GT(list->GetItemCount(), 0);
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->Commands().Execute(33674);
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(editors, 2) << "the scenario editor did not open twice";
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_FALSE(selectedAll) << "Ctrl+A in the box selected every row";
    const bool typed = c.start != ScenarioStart::SecondClickOnName;
    EXPECT_EQ(rows, (std::vector<std::string> { "EngineData 10*", typed ? "BrakeData 120" : "BrakeData 20*" }));
    EXPECT_EQ(reopened, rows) << "the scenario editor opened again shows other times";
    if (!typed) {
        // the scenario is stored with no time of its own
        SaveAndExpect({ "definition _Sgb_Sc_CTm_Fast comment=", "definition _Sgb_Sc_CTm_Fast default=0",
            "definition _Sgb_Sc_CTm_Fast enums=", "definition _Sgb_Sc_CTm_Fast maximum=2.14748e+09",
            "definition _Sgb_Sc_CTm_Fast minimum=-1", "definition _Sgb_Sc_CTm_Fast object=8",
            "definition _Sgb_Sc_CTm_Fast type=0", "message EngineData attribute _Sgb_Sc_CTm_Fast=0",
            "message BrakeData attribute _Sgb_Sc_CTm_Fast=0" });
        return;
    }
    SaveAndExpect({ "definition _Sgb_Sc_CTm_Fast comment=", "definition _Sgb_Sc_CTm_Fast default=0",
        "definition _Sgb_Sc_CTm_Fast enums=", "definition _Sgb_Sc_CTm_Fast maximum=2.14748e+09",
        "definition _Sgb_Sc_CTm_Fast minimum=-1", "definition _Sgb_Sc_CTm_Fast object=8",
        "definition _Sgb_Sc_CTm_Fast type=0", "message EngineData attribute _Sgb_Sc_CTm_Fast=0",
        "message BrakeData attribute _Sgb_Sc_CTm_Fast=120" });
}

const ScenarioTypingCase kScenarioTypingCases[] = {
    { "second_click_over_the_old_text", ScenarioStart::SecondClick, false },
    { "double_click_over_the_old_text", ScenarioStart::DoubleClick, false },
    { "f2_over_the_old_text", ScenarioStart::F2, false },
    { "f2_ctrl_a_in_the_box", ScenarioStart::F2, true },
    { "double_click_ctrl_a_in_the_box", ScenarioStart::DoubleClick, true },
    { "second_click_on_the_name", ScenarioStart::SecondClickOnName, false },
};

INSTANTIATE_TEST_SUITE_P(Typing, ScenarioTyping, ::testing::ValuesIn(kScenarioTypingCases),
    [](const ::testing::TestParamInfo<ScenarioTypingCase>& info) { return std::string(info.param.name); });

// ---- the identifier dialog of the message sheet

struct IdCase
{
    const char* name;
    const char* typed; ///< the PGN typed into the dialog's field
    bool withOk; ///< confirmed with a click on OK, else with Return
    const char* shown; ///< the sheet's ID field afterwards
    const char* pgnInfo; ///< the "PGN:" row of the "Add. Info:" block afterwards
    std::uint32_t saved; ///< the message's identifier read from the saved file
};

class IdentifierDialog : public SheetMatrix, public ::testing::WithParamInterface<IdCase>
{
};

// Message sheet > "..." beside the ID: the J1939 dialog opens with the PGN field focused; the PGN
// typed there and confirmed with Return or OK is the sheet's: its ID field, its "Add. Info:" block,
// Apply enabled, and after OK and a save exactly the message's identifier is new in the file.
TEST_P(IdentifierDialog, ThePgnSetThereIsStored)
{
    const IdCase& c = GetParam();
    Files(std::string("id_") + c.name, J1939Dbc());
    ASSERT_TRUE(Start({ mFile.string() }));
    VMessageAd* message = Document().GetDatabase().FindMessage("EEC1");
    ASSERT_NE(message, nullptr);
    std::vector<std::string> boxes;
    bool sheetShown = false, editorShown = false, focused = false, applyEnabled = false;
    std::string shown, info;
    DialogAnswerer answerer(std::string("program_id_dialog_") + c.name, [&](wxDialog* dialog) {
        if (auto* editor = dynamic_cast<VJ1939MsgDlg*>(dialog)) {
            editorShown = true;
            wxWeakRef<wxDialog> weak(dialog);
            focused = qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == editor->PgnEdit(); }, 2000);
            editor->PgnEdit()->SetFocus();
            editor->PgnEdit()->SelectAll();
            wxUIActionSimulator sim;
            sim.Text(c.typed);
            qor::testing::pumpUntil([&] { return editor->PgnEdit()->GetValue() == c.typed; }, 2000);
            if (c.withOk)
                ClickOn(dialog->FindWindow(wxID_OK));
            else
                sim.Char(WXK_RETURN);
            ExpectEnded(weak, "the identifier dialog");
            return;
        }
        auto* sheet = dynamic_cast<VSgbMessageSheet*>(dialog);
        if (!sheet) {
            boxes.push_back(dialog->GetTitle().utf8_string());
            AnswerNoOrOk(dialog);
            return;
        }
        sheetShown = true;
        wxWeakRef<wxDialog> weak(dialog);
        VSgbMessageDialog& page = sheet->DefinitionPage();
        ASSERT_NE(page.IdEditorButton(), nullptr);
        ASSERT_TRUE(page.IdEditorButton()->IsShown());
        ClickOn(page.IdEditorButton());
        qor::testing::pumpUntil([&] { return editorShown; }, 3000);
        qor::testing::pumpFor(200);
        shown = page.IdEdit()->GetValue().utf8_string();
        for (const auto& [label, value] : page.InfoRows())
            if (label == "PGN:")
                info = value;
        applyEnabled = dialog->FindWindow(wxID_APPLY) && dialog->FindWindow(wxID_APPLY)->IsEnabled();
        vork::gui::wx::testing::saveScreenshot(dialog, std::string("program_id_dialog_sheet_") + c.name);
        ClickOn(dialog->FindWindow(wxID_OK));
        ExpectEnded(weak, "the sheet");
    });
    EditProperties<VSgbViewMessage>(*message);
    ASSERT_TRUE(sheetShown);
    ASSERT_TRUE(editorShown) << "\"...\" opened no dialog";
    EXPECT_TRUE(focused) << "the dialog opens with the focus elsewhere than on the PGN";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(info, c.pgnInfo);
    EXPECT_TRUE(applyEnabled) << "Apply stays disabled";
    // The edited message is written with its frame format, which the file left to the network's
    // protocol: the definition of that attribute comes with it.
    SaveAndExpect({ "message EEC1 id=" + std::to_string(c.saved), "definition VFrameFormat comment=",
        "definition VFrameFormat default=J1939PG", "definition VFrameFormat enums=StandardCAN,ExtendedCAN,reserved,J1939PG",
        "definition VFrameFormat maximum=0", "definition VFrameFormat minimum=0", "definition VFrameFormat object=8",
        "definition VFrameFormat type=3", "message EEC1 attribute VFrameFormat=J1939PG" });
}

// EEC1 is 0x0CFEF100 (a J1939 message shown in hexadecimal): PGN 0xFEF1, priority 3, source 0;
// the new group keeps the priority and the source.
const IdCase kIdCases[] = {
    { "pdu2_return", "65266", false, "0xCFEF200", "0xFEF2", 0x0CFEF200u },
    { "pdu2_ok", "0xFECA", true, "0xCFECA00", "0xFECA", 0x0CFECA00u },
    { "pdu1_return", "0xEF00", false, "0xCEFFF00", "0xEF00", 0x0CEFFF00u }, // to every node
};

INSTANTIATE_TEST_SUITE_P(Confirmations, IdentifierDialog, ::testing::ValuesIn(kIdCases),
    [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.name); });

// ---- Signals > Add... of the message sheet and the message's length

struct AddCase
{
    const char* name;
    bool withOk; ///< Choose Objects confirmed with OK, else with Return
    bool adapt; ///< the length question answered Yes
};

class AddSignal : public SheetMatrix, public ::testing::WithParamInterface<AddCase>
{
};

// A one-byte message gets a second signal through its sheet's Signals > Add...: it lands at bit 8,
// and the length question comes as on the other paths that place a signal: Yes makes the DLC 2 on
// the sheet and in the file; No keeps 1 byte and turns the adaption off.
TEST_P(AddSignal, ThePlacedSignalAsksForTheLength)
{
    const AddCase& c = GetParam();
    Files(std::string("add_") + c.name, kSheetDbc);
    ASSERT_TRUE(Start({ mFile.string() }));
    ASSERT_TRUE(GetAutomaticDlcAdaption());
    VMessageAd* message = Document().GetDatabase().FindMessage("Short");
    ASSERT_NE(message, nullptr);
    std::vector<std::string> questions, others;
    bool chosen = false, sheetShown = false;
    std::string dlcShown;
    DialogAnswerer answerer(std::string("program_add_signal_") + c.name, [&](wxDialog* dialog) {
        if (auto* choose = dynamic_cast<VSgbDataSelectDialog*>(dialog)) {
            wxWeakRef<wxDialog> weak(dialog);
            VSgbListCtrlEx* list = choose->List();
            int row = -1;
            for (int r = 0; r < list->GetItemCount(); ++r)
                if (list->GetItemText(r, 0) == "Loose")
                    row = r;
            EXPECT_GE(row, 0);
            if (row >= 0) {
                MoveTo(list->viewport()->ClientToScreen(list->cellRect(row, 0).GetPosition() + wxPoint(10, 6)));
                wxUIActionSimulator().MouseClick();
                chosen = qor::testing::pumpUntil([&] { return list->GetItemState(row, LVIS_SELECTED) != 0; }, 2000);
            }
            if (c.withOk)
                ClickOn(dialog->FindWindow(wxID_OK));
            else
                wxUIActionSimulator().Char(WXK_RETURN);
            ExpectEnded(weak, "Choose Objects");
            return;
        }
        auto* sheet = dynamic_cast<VSgbMessageSheet*>(dialog);
        if (!sheet || sheetShown) {
            const std::string text = DialogText(dialog);
            if (text.find("DLC") != std::string::npos) {
                questions.push_back(text);
                clickButton(dialog, c.adapt ? platform::ui::IDYES : platform::ui::IDNO);
                return;
            }
            others.push_back(dialog->GetTitle().utf8_string() + ": " + text);
            AnswerNoOrOk(dialog);
            return;
        }
        sheetShown = true;
        wxWeakRef<wxDialog> weak(dialog);
        // the definition page was shown first: its DLC field must follow
        auto* signals = ShowPage<VSgbMessageSignalListSignalsDialog>(dialog, "Signals");
        ASSERT_NE(signals, nullptr);
        ClickOn(signals->AddButton());
        qor::testing::pumpFor(300);
        dlcShown = sheet->DefinitionPage().DlcEdit()->GetValue().utf8_string();
        vork::gui::wx::testing::saveScreenshot(dialog, std::string("program_add_signal_") + c.name);
        ClickOn(dialog->FindWindow(wxID_OK));
        ExpectEnded(weak, "the sheet");
    });
    EditProperties<VSgbViewMessage>(*message);
    ASSERT_TRUE(sheetShown);
    EXPECT_TRUE(chosen) << "no row of Choose Objects selected";
    EXPECT_EQ(questions.size(), 1u) << "the length question";
    EXPECT_TRUE(others.empty()) << others.front();
    EXPECT_EQ(dlcShown, c.adapt ? "2" : "1");
    EXPECT_EQ(GetAutomaticDlcAdaption(), c.adapt);
    // the file keeps a signal per message: Short's copy of Loose is read as a second signal Loose
    std::vector<std::string> changed = { "placement Short.Loose multiplexing=-", "placement Short.Loose receivers=",
        "placement Short.Loose startbit=8", "signal Loose attribute SigLevel=0", "signal Loose attribute SigNote=",
        "signal Loose byteorder=0", "signal Loose comment=", "signal Loose factor=1", "signal Loose initial=0",
        "signal Loose length=8", "signal Loose maximum=255", "signal Loose minimum=0", "signal Loose offset=0",
        "signal Loose unit=", "signal Loose valuetable=<none>", "signal Loose valuetype=1" };
    if (c.adapt)
        changed.push_back("message Short dlc=2");
    SaveAndExpect(changed);
    GetEditorAppSettings().Settings().automaticDlcAdaption = true;
}

const AddCase kAddCases[] = {
    { "ok_yes", true, true },
    { "return_yes", false, true },
    { "ok_no", true, false },
};

INSTANTIATE_TEST_SUITE_P(Lengths, AddSignal, ::testing::ValuesIn(kAddCases),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

// ---- a definition's name and its 32 characters

struct NameCase
{
    const char* name;
    const char* typed;
    bool refused;
};

class DefinitionName : public SheetMatrix, public ::testing::WithParamInterface<NameCase>
{
};

// The definition sheet refuses a name the file cannot keep: longer than 32 characters it shows the
// length box with OK only and stays open on the name (nothing changes); 32 characters are kept
// whole through the save and a fresh read.
TEST_P(DefinitionName, WhatTheListShowsIsWhatIsSaved)
{
    const NameCase& c = GetParam();
    Files(std::string("name_") + c.name, kSheetDbc);
    ASSERT_TRUE(Start({ mFile.string() }));
    VAttrDefAd* definition = Document().GetDatabase().FindAttrDef("SigNote");
    ASSERT_NE(definition, nullptr);
    Boxes boxes;
    bool sheetShown = false, stayedOpen = false, focusOnName = false;
    DialogAnswerer answerer(std::string("program_definition_name_") + c.name, [&](wxDialog* dialog) {
        if (!dynamic_cast<VSgbAttrDefSheet*>(dialog) || sheetShown) {
            boxes.Answer(dialog);
            return;
        }
        sheetShown = true;
        wxWeakRef<wxDialog> weak(dialog);
        auto* name = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(VSgbAttrDefDialog::kName));
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(TypeOver(name, c.typed));
        if (OkLeavesOpen(dialog, weak)) {
            stayedOpen = true;
            focusOnName = wxWindow::FindFocus() == name;
            vork::gui::wx::testing::saveScreenshot(dialog, std::string("program_definition_name_") + c.name);
            weak->EndModal(wxID_CANCEL);
        }
    });
    EditProperties<VSgbViewAttrDef>(*definition);
    ASSERT_TRUE(sheetShown);
    EXPECT_EQ(stayedOpen, c.refused);
    if (c.refused) {
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts.front().find("must not be longer than 32 characters"), std::string::npos)
            << boxes.texts.front();
        EXPECT_FALSE(boxes.hasCancel.front()) << "the box offers to go on";
        EXPECT_TRUE(focusOnName);
        EXPECT_EQ(definition->GetName(), "SigNote");
        SaveAndExpect({});
        return;
    }
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_EQ(definition->GetName(), c.typed);
    Editor().OnCommand(57603);
    const std::vector<std::string> read = testing::FreshDump(mFile);
    EXPECT_NE(std::find(read.begin(), read.end(), std::string("definition ") + c.typed + " type=2"), read.end())
        << "the name read back whole";
}

const NameCase kNameCases[] = {
    { "thirty_three", "SigNoteWithAVeryLongNameOf33Chars", true },
    { "forty", "SigNoteWithAVeryLongNameOfFortyCharacter", true },
    { "thirty_two", "SigNoteWithAVeryLongNameOf32Char", false },
};

INSTANTIATE_TEST_SUITE_P(Lengths, DefinitionName, ::testing::ValuesIn(kNameCases),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// ---- the initial value on the signal's sheet

// Volt's raw start value 0 is 250 V (factor 1, offset 250); its range is 229.53 to 270.47.
constexpr char kInitialDbc[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: N1 N2\n"
                               "BO_ 100 M1: 8 N1\n"
                               " SG_ Volt : 0|16@1+ (1,250) [229.53|270.47] \"V\" N2\n"
                               " SG_ Level : 16|8@1+ (1,0) [0|0] \"\" N2\n"
                               "BA_DEF_ SG_ \"GenSigStartValue\" INT 0 100000;\n"
                               "BA_DEF_DEF_ \"GenSigStartValue\" 0;\n";

struct InitialCase
{
    const char* name;
    const char* signal;
    std::vector<std::pair<int, const char*>> typed; ///< fields of the Definition page and their texts
    bool refused; ///< the "Invalid initial value" box comes and the sheet stays open
    std::vector<std::string> changed;
};

class InitialValue : public SheetMatrix, public ::testing::WithParamInterface<InitialCase>
{
};

TEST_P(InitialValue, TheBoxComesForAValueOutsideTheRangeAndItsOkKeepsTheSheet)
{
    const InitialCase& c = GetParam();
    Files(std::string("initial_") + c.name, kInitialDbc);
    ASSERT_TRUE(Start({ mFile.string() }));
    VSignalAd* signal = Document().GetDatabase().FindSignal(c.signal);
    ASSERT_NE(signal, nullptr);
    Boxes boxes;
    bool sheetShown = false, stayedOpen = false;
    DialogAnswerer answerer(std::string("program_initial_") + c.name, [&](wxDialog* dialog) {
        if (!dynamic_cast<VSgbSignalSheet*>(dialog) || sheetShown) {
            boxes.Answer(dialog);
            return;
        }
        sheetShown = true;
        wxWeakRef<wxDialog> weak(dialog);
        for (const auto& entry : c.typed) {
            // named copies: not every compiler lets a lambda capture a structured binding
            const auto id = entry.first;
            const auto text = entry.second;
            auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
            ASSERT_NE(field, nullptr) << id;
            ASSERT_TRUE(TypeOver(field, text));
        }
        if (OkLeavesOpen(dialog, weak)) {
            stayedOpen = true;
            vork::gui::wx::testing::saveScreenshot(dialog, std::string("program_initial_") + c.name);
            weak->EndModal(wxID_CANCEL);
        }
    });
    EditProperties<VSgbViewSignal>(*signal);
    ASSERT_TRUE(sheetShown);
    EXPECT_EQ(stayedOpen, c.refused);
    if (c.refused) {
        ASSERT_FALSE(boxes.texts.empty());
        EXPECT_NE(boxes.texts.front().find("Invalid initial value"), std::string::npos)
            << boxes.texts.front();
        EXPECT_FALSE(boxes.hasCancel.front()) << "the box offers to go on with the value it refuses";
    } else {
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    }
    SaveAndExpect(c.changed);
}

const InitialCase kInitialCases[] = {
    // 250 V stays 250 V with the finer factor: raw 0 becomes raw 0 still, inside the range
    { "finer_factor", "Volt", { { VSgbSignalDialog::kFactor, "0.01" } }, false, { "signal Volt factor=0.01" } },
    { "inside_typed", "Volt", { { VSgbSignalDialog::kInitialValue, "260" } }, false,
        { "signal Volt attribute GenSigStartValue=10", "signal Volt initial=260" } },
    { "outside_typed", "Volt", { { VSgbSignalDialog::kInitialValue, "300" } }, true, {} },
    // a range that leaves the unchanged initial value outside it
    { "range_leaves_it_outside", "Level", { { VSgbSignalDialog::kMinimum, "10" }, { VSgbSignalDialog::kMaximum, "20" } },
        true, {} },
};

INSTANTIATE_TEST_SUITE_P(Checks, InitialValue, ::testing::ValuesIn(kInitialCases),
    [](const ::testing::TestParamInfo<InitialCase>& info) { return std::string(info.param.name); });

// A file without the start-value definition keeps no initial value: the sheet of a signal whose
// range leaves out the 0 it shows (an offset of 250) asks nothing at a page change, after another
// field's edit or at OK, and only what was typed changes.
TEST_F(SheetMatrix, AnInitialValueTheFileDoesNotKeepIsNotJudged)
{
    Files("initial_not_kept", "VERSION \"\"\nNS_ :\nBS_:\nBU_: N1 N2\nBO_ 100 M1: 8 N1\n"
                              " SG_ S : 0|16@1+ (1,250) [250|2000] \"\" N2\n");
    ASSERT_TRUE(Start({ mFile.string() }));
    VSignalAd* signal = Document().GetDatabase().FindSignal("S");
    ASSERT_NE(signal, nullptr);
    for (const bool typed : { false, true }) {
        SCOPED_TRACE(typed ? "the unit typed" : "untouched");
        Boxes boxes;
        bool sheetShown = false, stayedOpen = false;
        DialogAnswerer answerer("program_initial_not_kept", [&](wxDialog* dialog) {
            if (!dynamic_cast<VSgbSignalSheet*>(dialog) || sheetShown) {
                boxes.Answer(dialog);
                return;
            }
            sheetShown = true;
            wxWeakRef<wxDialog> weak(dialog);
            if (typed) {
                auto* unit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(VSgbSignalDialog::kUnit));
                if (unit)
                    TypeOver(unit, "V");
                else
                    ADD_FAILURE() << "no unit field";
            }
            // the first page change, where the box came
            ShowPage<VSgbUserAttributeListDialog>(dialog, "Attributes");
            qor::testing::pumpFor(200);
            if (OkLeavesOpen(dialog, weak)) {
                stayedOpen = true;
                weak->EndModal(wxID_CANCEL);
            }
        });
        EditProperties<VSgbViewSignal>(*signal);
        ASSERT_TRUE(sheetShown);
        EXPECT_FALSE(stayedOpen) << "OK left the sheet open";
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    }
    SaveAndExpect({ "signal S unit=V" });
}

// ---- the dialogs themselves: the first field focused, F1, Escape and a close request

/// Runs the plug-in's first message feature, "Edit J1939 Properties...", on the message.
void EditJ1939Properties(VSgbEditorApp& editor, VSgbDatabaseDocument& document, VMessageAd& message)
{
    VSgbPlugInManager& plugIns = editor.GetPlugInManager();
    VSgbMenu menu;
    plugIns.AddFeatureMenuItems(8, menu, VSgbPlugInManager::kContextGroup);
    plugIns.ExecuteFeature(VSgbPlugInManager::kFirstCommandId[VSgbPlugInManager::kContextGroup], { &message }, document,
        VSgbPlugInManager::kContextGroup);
    wxTheApp->ProcessPendingEvents();
}

constexpr int kPluginPgnField = 3002;

// Edit J1939 Properties opens with the PGN field focused and its number selected: typed digits
// replace it, OK stores the new group, and the saved file has exactly the new identifier.
TEST_F(SheetMatrix, EditJ1939PropertiesOpensOnThePgn)
{
    Files("j1939_properties", J1939Dbc());
    ASSERT_TRUE(Start({ mFile.string() }));
    VMessageAd* message = Document().GetDatabase().FindMessage("EEC1");
    ASSERT_NE(message, nullptr);
    bool shown = false, focused = false;
    std::string typedInto;
    std::vector<std::string> others;
    DialogAnswerer answerer("program_j1939_properties", [&](wxDialog* dialog) {
        wxWindow* pgn = dialog->FindWindow(kPluginPgnField);
        if (!pgn || shown) {
            others.push_back(dialog->GetTitle().utf8_string() + ": " + DialogText(dialog));
            AnswerOk(dialog);
            return;
        }
        shown = true;
        wxWeakRef<wxDialog> weak(dialog);
        focused = qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == pgn; }, 2000);
        vork::gui::wx::testing::saveScreenshot(dialog, "program_j1939_properties_opened");
        wxUIActionSimulator().Text("FEF2"); // the editor's number format is hexadecimal
        qor::testing::pumpFor(300);
        if (auto* field = dynamic_cast<wxTextCtrl*>(pgn))
            typedInto = field->GetValue().utf8_string();
        ClickOn(dialog->FindWindow(wxID_OK));
        ExpectEnded(weak, "the dialog");
    });
    EditJ1939Properties(Editor(), Document(), *message);
    ASSERT_TRUE(shown) << "no J1939 dialog";
    EXPECT_TRUE(focused) << "the dialog opens with the focus elsewhere than on the PGN";
    EXPECT_EQ(typedInto, "FEF2") << "the typed digits did not replace the PGN";
    EXPECT_TRUE(others.empty()) << others.front();
    Editor().OnCommand(57603);
    const std::vector<std::string> read = testing::FreshDump(mFile);
    EXPECT_NE(std::find(read.begin(), read.end(), "message EEC1 id=" + std::to_string(0x0CFEF200u)), read.end())
        << Joined(read);
}

/// How the dialog is left, or its database asked away by an automation client while it is open.
enum class Leave { F1, HelpButton, Return, Escape, CloseRequest, ReplacedByAutomation, ClosedByAutomation };

/// The dialogs left by a key: the plug-in's message dialog, the message sheet's identifier dialog,
/// the scenario editor, Choose Objects of Signals > Add..., the attribute definition sheet, the
/// message sheet itself, the timing analysis, the network's DBC export and the Settings.
enum class Which
{
    Plugin,
    Identifier,
    Scenarios,
    ChooseObjects,
    DefinitionSheet,
    MessageSheet,
    TimingAnalysis,
    ExportDbc,
    Settings,
    CreateDatabase
};

/// The help page about the dialog, and whether it has a Help button.
struct DialogHelpPage
{
    const char* page;
    bool button;
};

DialogHelpPage HelpOf(Which which)
{
    switch (which) {
    case Which::Plugin:
        return { "dialogs_j1939.html#message", true };
    case Which::Identifier:
        return { "dialog_identifiers.html#j1939", false };
    case Which::Scenarios:
        return { "dialog_scenarios.html", true };
    case Which::ChooseObjects:
        return { "dialog_choose_objects.html", true };
    case Which::DefinitionSheet:
        return { "sheet_attribute_definition.html", false };
    case Which::MessageSheet:
        return { "sheet_message.html", false };
    case Which::TimingAnalysis:
        return { "dialog_timing_analysis.html#options", true };
    case Which::ExportDbc:
        return { "dialog_export_dbc.html#networks", true };
    case Which::Settings:
        return { "sheet_settings.html", true };
    case Which::CreateDatabase:
        return { "dialog_new_database.html", true };
    }
    return { "", false };
}

/// Whether the book holds the page ("file.html#section": the file, with that section).
::testing::AssertionResult BookHolds(const std::string& page)
{
    const std::size_t hash = page.find('#');
    const std::string file = page.substr(0, hash);
    std::ifstream in(std::string(QOR_SOURCE_DIR) + "/editor/app/help/" + file);
    if (!in)
        return ::testing::AssertionFailure() << "the book has no page " << file;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (hash != std::string::npos && text.find("<a name=\"" + page.substr(hash + 1) + "\"") == std::string::npos)
        return ::testing::AssertionFailure() << file << " has no section " << page.substr(hash + 1);
    return ::testing::AssertionSuccess();
}

struct AutomationAnswer
{
    pcom::HRESULT hr = pcom::S_OK;
    pcom::Variant result;
    std::string description;
};

/// A member of an automation object called by name as a client's call reaches it: the arguments
/// first to last.
AutomationAnswer AutomationCall(pcom::IDispatch* object, const char16_t* name, std::vector<pcom::Variant> args)
{
    AutomationAnswer answer;
    std::u16string member = name;
    pcom::OLECHAR* names[] = { member.data() };
    pcom::DISPID id = 0;
    answer.hr = object->GetIDsOfNames(pcom::IID_NULL, names, 1, pcom::LOCALE_SYSTEM_DEFAULT, &id);
    if (pcom::FAILED(answer.hr))
        return answer;
    std::vector<pcom::VARIANT> reversed;
    for (auto at = args.rbegin(); at != args.rend(); ++at)
        reversed.push_back(at->v);
    pcom::DISPPARAMS params;
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<pcom::UINT>(reversed.size());
    pcom::EXCEPINFO exception;
    answer.hr = object->Invoke(id, pcom::IID_NULL, pcom::LOCALE_SYSTEM_DEFAULT, pcom::DISPATCH_METHOD, &params,
        &answer.result.v, &exception, nullptr);
    if (answer.hr == pcom::DISP_E_EXCEPTION) {
        answer.hr = exception.scode;
        answer.description = pcom::Utf8FromUtf16(pcom::bstrView(exception.bstrDescription));
    }
    pcom::SysFreeString(exception.bstrDescription);
    return answer;
}

pcom::Variant AutomationText(const std::string& text)
{
    return pcom::Variant(std::u16string_view(pcom::Utf16FromUtf8(text)));
}

/// The buttons of the dialog pressed while it watches, in order, whoever handles them.
class ButtonWatch : public wxEventFilter
{
public:
    explicit ButtonWatch(wxWindow& dialog)
        : mDialog(&dialog)
    {
        wxEvtHandler::AddFilter(this);
    }
    ~ButtonWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_BUTTON && mDialog)
            if (auto* button = dynamic_cast<wxWindow*>(event.GetEventObject()); button && mDialog->IsDescendant(button))
                pressed.push_back(button->GetId());
        return Event_Skip;
    }
    std::vector<int> pressed;

private:
    wxWeakRef<wxWindow> mDialog;
};

struct LeaveCase
{
    const char* name;
    Which which;
    Leave leave;
};

class DialogLeave : public SheetMatrix, public ::testing::WithParamInterface<LeaveCase>
{
};

// F1 in the dialog asks the help and leaves it open; Escape and a close request end it with
// nothing changed.
TEST_P(DialogLeave, TheDialogSurvivesTheKey)
{
    const LeaveCase& c = GetParam();
    const std::string text = c.which == Which::Plugin || c.which == Which::Identifier ? J1939Dbc()
        : c.which == Which::Scenarios || c.which == Which::TimingAnalysis || c.which == Which::ExportDbc
        ? std::string(kTimingDbc)
                                                                                    : std::string(kSheetDbc);
    Files(std::string("leave_") + c.name, text);
    const fs::path other = qor::testing::scratchFolder() / "other" / "other.dbc";
    fs::create_directories(other.parent_path());
    qor::testing::writeFile(other, kSheetDbc);
    ASSERT_TRUE(Start({ mFile.string() }));
    // the program's automation object, as a client in another process reaches it, and the open
    // database's object (the file opened again through it)
    pcom::ComPtr<pcom::IDispatch> application;
    ASSERT_EQ(pcom::CoCreateInstance(automation::kApplicationClassId, nullptr, pcom::CLSCTX_LOCAL_SERVER,
                  pcom::IDispatch::iid, application.putVoid()),
        pcom::S_OK);
    AutomationAnswer opened = AutomationCall(application.get(), u"OpenDatabase", { AutomationText(mFile.string()) });
    ASSERT_EQ(opened.hr, pcom::S_OK) << opened.description;
    ASSERT_EQ(opened.result.v.vt, pcom::VT_DISPATCH);
    // each request with the page it opens, seen while the dialog asking is still open
    std::vector<unsigned> helps;
    std::vector<std::string> helpPages;
    HelpHandler kept = SetHelpHandler([&](const std::string& file, unsigned context) {
        helps.push_back(context);
        helpPages.push_back(file.empty() ? HelpPageOfRequest(context) : file);
    });
    bool shown = false, openAfter = false, ended = false, hasHelpButton = false;
    // Return: the dialog's default button as it opened, and the buttons pressed then
    int defaultButton = wxID_NONE, returnCode = wxID_NONE;
    std::vector<int> pressed;
    std::string focusedKind;
    int focusedButton = wxID_NONE; // the button that has the keyboard as the dialog opens
    std::string focusedLabel;
    std::string title;
    AutomationAnswer refusal;
    const auto leave = [&](wxDialog* dialog) {
        shown = true;
        wxWeakRef<wxDialog> weak(dialog);
        title = dialog->GetTitle().utf8_string();
        hasHelpButton = dialog->FindWindow(wxID_HELP) != nullptr;
        // a key goes where the keyboard is: the dialog has it once the pointer rests on it (without
        // a window manager) or the manager has given it the focus, some time after it opened
        if (c.leave == Leave::F1 || c.leave == Leave::Return || c.leave == Leave::Escape) {
            const wxRect area = dialog->GetScreenRect();
            wxUIActionSimulator().MouseMove(area.x + 3, area.y + 3);
            qor::testing::pumpUntil(
                [&] {
                    return dialog->IsActive();
                },
                30000);
        }
        switch (c.leave) {
        case Leave::F1:
        case Leave::HelpButton:
            if (c.leave == Leave::F1)
                vork::gui::wx::testing::pressKey(dialog, WXK_F1);
            else if (hasHelpButton)
                ClickOn(dialog->FindWindow(wxID_HELP));
            qor::testing::pumpUntil([&] { return !helps.empty(); }, 2000);
            openAfter = weak && weak->IsModal();
            if (weak)
                clickButton(weak.get(), wxID_CANCEL);
            break;
        case Leave::Return: {
            // from the control focused as the dialog opened
            wxWindow* button = DefaultButtonOf(*dialog);
            defaultButton = button ? button->GetId() : wxID_NONE;
            if (auto* focusButton = dynamic_cast<wxButton*>(wxWindow::FindFocus())) {
                focusedButton = focusButton->GetId();
                focusedLabel = focusButton->GetLabel().utf8_string();
            }
            if (wxWindow* focus = wxWindow::FindFocus())
                focusedKind = wxString(focus->GetClassInfo()->GetClassName()).utf8_string() + " "
                    + std::to_string(focus->GetId()) + " " + focus->GetLabel().utf8_string();
            {
                ButtonWatch watch(*dialog);
                vork::gui::wx::testing::pressKey(dialog, WXK_RETURN);
                if (button)
                    qor::testing::pumpUntil([&] { return !watch.pressed.empty() || !weak || !weak->IsModal(); }, 2000);
                else
                    wxTheApp->ProcessPendingEvents();
                pressed = watch.pressed;
            }
            if (weak && !weak->IsModal())
                returnCode = weak->GetReturnCode();
            // what the default button leaves open (a question answered No, a finished analysis) is cancelled
            if (weak && weak->IsModal())
                clickButton(weak.get(), wxID_CANCEL);
            break;
        }
        case Leave::Escape:
            vork::gui::wx::testing::pressKey(dialog, WXK_ESCAPE);
            break;
        case Leave::CloseRequest:
            dialog->Close();
            break;
        case Leave::ReplacedByAutomation:
        case Leave::ClosedByAutomation:
            refusal = c.leave == Leave::ReplacedByAutomation
                ? AutomationCall(application.get(), u"OpenDatabase", { AutomationText(other.string()) })
                : AutomationCall(opened.result.v.pdispVal, u"Close", { pcom::Variant::boolean(true) });
            wxTheApp->ProcessPendingEvents();
            openAfter = weak && weak->IsModal();
            if (weak)
                clickButton(weak.get(), wxID_CANCEL);
            break;
        }
        ended = qor::testing::pumpUntil([&] { return !weak || !weak->IsModal(); }, 3000);
        if (!ended && weak)
            weak->EndModal(wxID_CANCEL);
    };
    const auto isLeft = [&](wxDialog* dialog) {
        switch (c.which) {
        case Which::Plugin:
            return dialog->FindWindow(kPluginPgnField) != nullptr;
        case Which::Identifier:
            return dynamic_cast<VJ1939MsgDlg*>(dialog) != nullptr;
        case Which::Scenarios:
            return dynamic_cast<VSgbScenarioEditDialog*>(dialog) != nullptr;
        case Which::ChooseObjects:
            return dynamic_cast<VSgbDataSelectDialog*>(dialog) != nullptr;
        case Which::DefinitionSheet:
            return dynamic_cast<VSgbAttrDefSheet*>(dialog) != nullptr;
        case Which::MessageSheet:
            return dynamic_cast<VSgbMessageSheet*>(dialog) != nullptr;
        case Which::TimingAnalysis:
            return dynamic_cast<VSgbBusloadOptionsDialog*>(dialog) != nullptr;
        case Which::ExportDbc:
            return dynamic_cast<VSgbExportDbcNetworkDialog*>(dialog) != nullptr;
        case Which::Settings:
            return dynamic_cast<VSgbOptionsDialog*>(dialog) != nullptr;
        case Which::CreateDatabase:
            return dynamic_cast<VTemplateListDialog*>(dialog) != nullptr;
        }
        return false;
    };
    DialogAnswerer answerer(std::string("program_dialog_leave_") + c.name, [&](wxDialog* dialog) {
        if (isLeft(dialog) && !shown) {
            leave(dialog);
            return;
        }
        wxWeakRef<wxDialog> weak(dialog);
        if (auto* sheet = dynamic_cast<VSgbMessageSheet*>(dialog)) {
            if (c.which == Which::Identifier) {
                ClickOn(sheet->DefinitionPage().IdEditorButton());
            } else if (auto* signals = ShowPage<VSgbMessageSignalListSignalsDialog>(dialog, "Signals")) {
                ClickOn(signals->AddButton());
            }
            qor::testing::pumpUntil([&] { return shown; }, 3000);
            qor::testing::pumpFor(100);
            if (weak)
                clickButton(weak.get(), wxID_CANCEL);
            return;
        }
        if (auto* options = dynamic_cast<VSgbBusloadOptionsDialog*>(dialog)) {
            clickButton(options, VSgbBusloadOptionsDialog::kDefineScenarios);
            if (weak)
                dialog->EndModal(wxID_CANCEL);
            return;
        }
        AnswerNoOrOk(dialog);
    });
    VSgbDatabase& database = Document().GetDatabase();
    switch (c.which) {
    case Which::Plugin:
        ASSERT_NE(database.FindMessage("EEC1"), nullptr);
        EditJ1939Properties(Editor(), Document(), *database.FindMessage("EEC1"));
        break;
    case Which::Identifier:
    case Which::ChooseObjects: {
        VMessageAd* message = database.FindMessage(c.which == Which::Identifier ? "EEC1" : "Short");
        ASSERT_NE(message, nullptr);
        VSgbViewMessage view(*message, Document(), 30);
        view.EditProperties();
        break;
    }
    case Which::MessageSheet: {
        ASSERT_NE(database.FindMessage("M1"), nullptr);
        VSgbViewMessage view(*database.FindMessage("M1"), Document(), 30);
        view.EditProperties();
        break;
    }
    case Which::Scenarios:
    case Which::TimingAnalysis:
    case Which::ExportDbc: {
        ASSERT_TRUE(SelectTreeItem("Networks"));
        VSgbExplListView* list = ExplorerList();
        ASSERT_GT(list->GetItemCount(), 0);
        list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list->Commands().Execute(c.which == Which::ExportDbc ? 33723u : 33674u);
        break;
    }
    case Which::DefinitionSheet: {
        ASSERT_NE(database.FindAttrDef("SigNote"), nullptr);
        VSgbViewAttrDef view(*database.FindAttrDef("SigNote"), Document(), 30);
        view.EditProperties();
        break;
    }
    case Which::Settings:
        Editor().OnSettings(VSgbOptionsDialog::kDisplayPage);
        break;
    case Which::CreateDatabase:
        Editor().OnCommand(57600); // File > Create Database...
        break;
    }
    wxTheApp->ProcessPendingEvents();
    SetHelpHandler(std::move(kept));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(ended) << "the dialog stayed open";
    if (c.leave == Leave::F1 || c.leave == Leave::HelpButton) {
        // the dialog's own page, not the general one
        if (c.leave == Leave::HelpButton) {
            ASSERT_TRUE(hasHelpButton) << "the dialog has no Help button";
        }
        ASSERT_EQ(helps.size(), 1u) << "no help was asked";
        EXPECT_EQ(helpPages.front(), HelpOf(c.which).page);
        EXPECT_TRUE(BookHolds(helpPages.front()));
        EXPECT_TRUE(openAfter) << "asking help closed the dialog";
    } else if (c.leave == Leave::Return) {
        // Return presses the default button and nothing else (no chooser, no list opened first)
        // (a field that answers Return itself ends the dialog as its default button does)
        // (a button that has the keyboard presses itself, as it shows; none opens another window)
        const int answer = !pressed.empty() ? pressed.front() : returnCode;
        EXPECT_FALSE(focusedLabel.ends_with("...")) << "the dialog opens on " << focusedLabel;
        if (focusedButton != wxID_NONE)
            EXPECT_EQ(answer, focusedButton) << "Return on " << focusedLabel;
        else if (defaultButton != wxID_NONE)
            EXPECT_EQ(answer, defaultButton) << "Return from " << focusedKind;
        else
            EXPECT_TRUE(answer == wxID_NONE || answer == wxID_CANCEL) << "Return pressed " << answer;
    } else if (c.leave == Leave::Escape) {
        EXPECT_EQ(hasHelpButton, HelpOf(c.which).button) << "a Help button where none was expected, or none";
    }
    if (c.leave == Leave::ReplacedByAutomation || c.leave == Leave::ClosedByAutomation) {
        // the client is told why, the dialog stays, and its database with it
        EXPECT_EQ(refusal.hr, pcom::E_FAIL);
        EXPECT_NE(refusal.description.find("\"" + title + "\""), std::string::npos) << refusal.description;
        EXPECT_TRUE(openAfter) << "the dialog went with its database";
        ASSERT_NE(Editor().GetFirstDocument(), nullptr) << "the database was closed";
        EXPECT_EQ(Document().GetPathName(), mFile.string()) << "the database was replaced";
        const AutomationAnswer path = AutomationCall(opened.result.v.pdispVal, u"Path", {});
        EXPECT_NE(path.hr, pcom::E_UNEXPECTED) << "the database's object no longer answers";
    }
    if (c.leave != Leave::Return) {
        EXPECT_FALSE(Document().IsModified()) << "leaving the dialog changed the document";
    }
}

std::vector<LeaveCase> AllLeaveCases()
{
    std::vector<LeaveCase> cases;
    const std::pair<Which, const char*> dialogs[] = { { Which::Plugin, "plugin" }, { Which::Identifier, "identifier" },
        { Which::Scenarios, "scenarios" }, { Which::ChooseObjects, "choose_objects" },
        { Which::DefinitionSheet, "definition_sheet" }, { Which::MessageSheet, "message_sheet" },
        { Which::TimingAnalysis, "timing_analysis" }, { Which::ExportDbc, "export_dbc" },
        { Which::Settings, "settings" }, { Which::CreateDatabase, "create_database" } };
    const std::pair<Leave, const char*> leaves[] = { { Leave::F1, "f1" }, { Leave::HelpButton, "help_button" },
        { Leave::Return, "return" }, { Leave::Escape, "escape" },
        { Leave::CloseRequest, "close" }, { Leave::ReplacedByAutomation, "replaced_by_automation" },
        { Leave::ClosedByAutomation, "closed_by_automation" } };
    static std::vector<std::string> names;
    names.reserve(std::size(dialogs) * std::size(leaves));
    for (const auto& [which, dialog] : dialogs)
        for (const auto& [how, key] : leaves) {
            if (how == Leave::HelpButton && !HelpOf(which).button)
                continue;
            names.push_back(std::string(dialog) + "_" + key);
            cases.push_back({ names.back().c_str(), which, how });
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogLeave, ::testing::ValuesIn(AllLeaveCases()),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace sheet_matrix
} // namespace editor
