// A unit typed into the program holds 32 characters at most, as the database records hold it: a
// longer one, typed into a list's Unit cell (then Escape) or a sheet's unit field, is refused with a
// message that says so and leaves the object as it was; one of 32 characters is saved whole.
#include "editor/app/tests/program_fixture.h"

#include "editor/app/editor_app.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "vork/widgets/tests/gui_util.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace editor {
// Named, so that the helpers do not meet those of the other tests in one unity file.
namespace unit_length {

namespace fs = std::filesystem;
using testing::ProgramTest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

constexpr char kDatabase[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: N1 N2\n"
                             "BO_ 100 M1: 8 N1\n"
                             " SG_ Gear : 0|8@1+ (1,0) [0|255] \"km\" N2\n"
                             "EV_ Level: 0 [0|100] \"%\" 0 1 DUMMY_NODE_KORVID0 N1;\n";

constexpr char kRefusal[] = "A unit holds 32 characters at most.";

enum class Way { ListCell, Sheet };

struct UnitCase
{
    const char* name;
    const char* branch; ///< the explorer's tree item whose list holds the object
    const char* row;
    Way way;
    std::size_t length; ///< of the unit typed
    const char* oldUnit; ///< as the file gives it
    const char* line; ///< the start of the object's line in the file, before its unit

    friend void PrintTo(const UnitCase& c, std::ostream* out) { *out << c.name; }
};

// The dialog's texts, one a line.
void collectTexts(wxWindow* window, std::string& text)
{
    if (auto* label = dynamic_cast<wxStaticText*>(window))
        text += label->GetLabel().utf8_string() + "\n";
    for (wxWindow* child : window->GetChildren())
        collectTexts(child, text);
}

// A unit of that length: "u" and digits.
std::string unitOf(std::size_t length)
{
    std::string unit = "u";
    while (unit.size() < length)
        unit += static_cast<char>('0' + unit.size() % 10);
    return unit;
}

class UnitLength : public ProgramTest, public ::testing::WithParamInterface<UnitCase>
{
protected:
    void TearDown() override { TearDownUnsaved("program_unit_length_close"); }
};

TEST_P(UnitLength, TypedUnitsHoldThirtyTwoCharacters)
{
    const UnitCase& c = GetParam();
    const fs::path file = qor::testing::scratchFolder() / "units.dbc";
    qor::testing::writeFile(file, kDatabase);
    const std::string unit = unitOf(c.length);
    std::vector<std::string> boxes;
    bool sheetStayed = false;
    DialogAnswerer answerer(std::string("program_unit_length_") + c.name, [&](wxDialog* dialog) {
        if (auto* unitField = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(1042)); unitField && c.way == Way::Sheet) {
            // The sheet: the unit typed over, then OK.
            unitField->SetFocus();
            unitField->SelectAll();
            wxUIActionSimulator sim;
            sim.Text(unit.c_str());
            qor::testing::pumpUntil([&] { return unitField->GetValue().utf8_string() == unit; }, 5000);
            EXPECT_EQ(unitField->GetValue().utf8_string(), unit);
            clickButton(dialog, wxID_OK);
            if (dialog->IsModal()) {
                sheetStayed = true;
                dialog->EndModal(wxID_CANCEL);
            }
            return;
        }
        std::string text = dialog->GetTitle().utf8_string() + ": ";
        collectTexts(dialog, text);
        boxes.push_back(text);
        if (!clickButton(dialog, platform::ui::IDOK))
            dialog->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(Start({ file.string() }));
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(SelectTreeItem(c.branch));
    VSgbExplListView* list = ExplorerList();
    const int row = RowNamed(c.row), column = ColumnTitled("Unit");
    ASSERT_GE(row, 0) << c.row;
    ASSERT_GE(column, 0);
    if (c.way == Way::ListCell) {
        PaintEveryColumn();
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ASSERT_TRUE(list->StartCellEdit(row, column));
        wxTextCtrl* editor = list->GetCellEditor();
        ASSERT_NE(editor, nullptr);
        editor->SetFocus();
        editor->SelectAll();
        wxUIActionSimulator sim;
        sim.Text(unit.c_str());
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return editor->GetValue().utf8_string() == unit; }, 5000));
        sim.Char(WXK_RETURN);
        if (c.length > 32) {
            // A refused value keeps the editor open with it, for a correction or Escape.
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return !boxes.empty(); }, 10000)) << "no word";
            wxTheApp->ProcessPendingEvents();
            ASSERT_NE(list->GetCellEditor(), nullptr);
            EXPECT_EQ(list->GetCellEditor()->GetValue().utf8_string(), unit);
            list->GetCellEditor()->SetFocus();
            sim.Char(WXK_ESCAPE);
        }
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return list->GetCellEditor() == nullptr; }, 10000));
        wxTheApp->ProcessPendingEvents();
    } else {
        VSgbViewDataRoot* data = list->GetViewData(row);
        ASSERT_NE(data, nullptr);
        data->EditProperties();
        wxTheApp->ProcessPendingEvents();
    }
    const int shownRow = RowNamed(c.row);
    ASSERT_GE(shownRow, 0);
    const std::string shown = list->Logic().GetCellText(shownRow, column);
    if (c.length > 32) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes.front().find(kRefusal), std::string::npos) << boxes.front();
        EXPECT_EQ(sheetStayed, c.way == Way::Sheet) << "OK with a refused unit ends the sheet";
        EXPECT_EQ(shown, c.oldUnit);
        EXPECT_FALSE(document->IsModified());
        return;
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_FALSE(sheetStayed);
    EXPECT_EQ(shown, unit);
    ASSERT_TRUE(document->IsModified());
    Editor().OnCommand(57603); // File > Save
    EXPECT_FALSE(document->IsModified());
    Stop();
    const std::string saved = qor::testing::readFile(file);
    EXPECT_NE(saved.find(c.line + ("\"" + unit + "\"")), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(Ways, UnitLength,
    ::testing::Values(UnitCase { "signal_cell_33", "Signals", "Gear", Way::ListCell, 33, "km", "" },
        UnitCase { "signal_cell_32", "Signals", "Gear", Way::ListCell, 32, "km", " SG_ Gear : 0|8@1+ (1,0) [0|255] " },
        UnitCase { "signal_sheet_40", "Signals", "Gear", Way::Sheet, 40, "km", "" },
        UnitCase { "signal_sheet_32", "Signals", "Gear", Way::Sheet, 32, "km", " SG_ Gear : 0|8@1+ (1,0) [0|255] " },
        UnitCase { "variable_cell_33", "Environment variables", "Level", Way::ListCell, 33, "%", "" },
        UnitCase { "variable_cell_32", "Environment variables", "Level", Way::ListCell, 32, "%", "EV_ Level: 0 [0|100] " },
        UnitCase { "variable_sheet_33", "Environment variables", "Level", Way::Sheet, 33, "%", "" },
        UnitCase { "variable_sheet_32", "Environment variables", "Level", Way::Sheet, 32, "%", "EV_ Level: 0 [0|100] " }),
    [](const ::testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.name); });

} // namespace unit_length
} // namespace editor
