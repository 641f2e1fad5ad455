// The result detail dialog and the self-sorting list in real windows.
#include "editor/gui/object_status_dialog.h"
#include "editor/gui/report_lists.h"
#include "editor/gui/help.h"

#include "mfc/tests/list_layout_words.h"
#include "platform/ui/scripted_ui.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using namespace vork::gui::wx::testing;

// Reads one column from top to bottom, so the result shows the rows in their present order. An
// empty list gives an empty vector.
std::vector<std::string> columnTexts(const editor::CListCtrl& list, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, column));
    return texts;
}

// Three rows of kind, description, state bits and a callback that supplies the explanation. Each
// callback holds a copy of token, so its use count tells how many copies of the rows are still
// alive.
editor::ObjectStatusInfo threeEntries(const std::shared_ptr<int>& token)
{
    editor::ObjectStatusInfo info;
    info.caption = "Object Status Of Engine";
    info.rows = {
        { "Warning", "Multiple warnings", 0x6000, [token] { return std::string("Check the message layout."); } },
        { "Error", "Name is not unique", 0x7000, [token] { return std::string("The name 'A' is already being used."); } },
        { "Information", "Attribute missing", 0x2000, [token] { return std::string("-"); } },
    };
    return info;
}

// The handler installed below opens a modal dialog, and the answerer's function works on it while
// ShowObjectStatusDialog waits. Findings go into these locals and are compared once the dialog has
// closed.
TEST(ObjectStatusDialog, ListsTheEntriesAndExplainsTheSelectedOne)
{
    auto token = std::make_shared<int>(0);
    std::vector<std::string> kinds;
    std::vector<unsigned> states;
    std::string explanation;
    std::vector<std::vector<std::string>> sorts;
    std::size_t copiesWhileOpen = 0;
    editor::InstallObjectStatusDialog();
    DialogAnswerer answerer("object-status", [&](wxDialog* shown) {
        auto* dialog = dynamic_cast<editor::VSgbObjectStatusInfoDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        editor::CListCtrlEx* list = dialog->GetStatusList();
        kinds = columnTexts(*list, 0);
        // Read before any sorting, so the states can be compared in the order in which the rows
        // were given. The mask leaves out other bits, such as the selection.
        for (int row = 0; row < list->GetItemCount(); ++row)
            states.push_back(list->GetItemState(row, editor::LVIS_STATEIMAGEMASK));
        copiesWhileOpen = dialog->GetRowCopyCount();
        // The column has to be wide enough for this description, or the text would be cut off.
        EXPECT_GE(list->GetColumnWidth(1), list->GetTextExtent("Name is not unique").x);
        // Selecting the row is what fills the explanation field. It is read straight afterwards,
        // so the update has to happen within this call.
        list->SetItemState(1, editor::LVIS_SELECTED, editor::LVIS_SELECTED);
        explanation = dynamic_cast<wxTextCtrl*>(shown->FindWindow(editor::VSgbObjectStatusInfoDialog::kExplanation))
                          ->GetValue()
                          .utf8_string();
        // Two clicks on the kind column give both directions, then one on the description column.
        // Descending there, "Name is not unique" comes before "Multiple warnings" and "Attribute
        // missing".
        for (int column : { 0, 0, 1 }) {
            list->onColumnClick(column);
            sorts.push_back(columnTexts(*list, 0));
        }
        // the selected entry moved with its row
        const int selected = list->GetNextSelectedItem(-1);
        // Error was selected at row 1 and stands at row 0 after the last sort, so a selection tied
        // to the row number would now point at Warning.
        EXPECT_EQ(list->GetItemText(selected, 0), "Error");
        clickButton(shown, wxID_OK);
    });
    editor::ShowObjectStatusDialog(threeEntries(token));
    // Takes the handler out again, so that it doesn't stay installed for other tests.
    editor::SetObjectStatusDialogHandler({});

    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.titles(), (std::vector<std::string> { "Object Status Of Engine" }));
    EXPECT_EQ(kinds, (std::vector<std::string> { "Warning", "Error", "Information" }));
    EXPECT_EQ(states, (std::vector<unsigned> { 0x6000, 0x7000, 0x2000 }));
    EXPECT_EQ(copiesWhileOpen, 3u);
    EXPECT_EQ(explanation, "The name 'A' is already being used.");
    ASSERT_EQ(sorts.size(), 3u);
    EXPECT_EQ(sorts[0], (std::vector<std::string> { "Error", "Information", "Warning" })); // first click: ascending
    EXPECT_EQ(sorts[1], (std::vector<std::string> { "Warning", "Information", "Error" })); // again: descending
    // another column keeps the direction: descending by description
    EXPECT_EQ(sorts[2], (std::vector<std::string> { "Error", "Warning", "Information" }));
    // The test's own pointer is the last one left. A row copy outliving the dialog would keep the
    // count above 1.
    EXPECT_EQ(token.use_count(), 1); // every row's copy went with the dialog
}

// F1 asks for the help the Help button asks for.
TEST(ObjectStatusDialog, F1AsksForTheHelpOfTheHelpButton)
{
    auto token = std::make_shared<int>(0);
    platform::ui::ScriptedUi ui;
    std::vector<unsigned> asked;
    // The new handler refers to the local vector, so the previous one is kept here and put back
    // before the test ends.
    const editor::HelpHandler previous
        = editor::SetHelpHandler([&asked](const std::string&, unsigned context) { asked.push_back(context); });
    editor::InstallObjectStatusDialog();
    DialogAnswerer answerer("object-status-f1", [&](wxDialog* shown) {
        clickButton(shown, wxID_HELP);
        // The result of the wait isn't checked at this point; a missing request shows up in the
        // size check after the dialog has closed.
        pumpUntil([&asked] { return asked.size() == 1; }, 2000);
        auto* explanation = shown->FindWindow(editor::VSgbObjectStatusInfoDialog::kExplanation);
        // F1 goes to the window with the focus, so it is only sent once the explanation field has
        // it. Otherwise the size check reports the missing second request.
        if (focusForTyping(explanation)) {
            wxUIActionSimulator sim;
            sim.Char(WXK_F1);
            pumpUntil([&asked] { return asked.size() == 2; }, 2000);
        }
        // Ends the modal loop; ShowObjectStatusDialog returns only after that.
        shown->EndModal(wxID_OK);
    });
    editor::ShowObjectStatusDialog(threeEntries(token));
    editor::SetObjectStatusDialogHandler({});
    editor::SetHelpHandler(previous);
    ASSERT_EQ(asked.size(), 2u) << "the button, then F1";
    // Compares the two requests with each other, so the test doesn't depend on which help context
    // the dialog uses.
    EXPECT_EQ(asked[1], asked[0]);
}

// A row that leaves the selection leaves the explanation alone: it explains the entry chosen last.
TEST(ObjectStatusDialog, ARowLeavingTheSelectionKeepsTheExplanation)
{
    auto token = std::make_shared<int>(0);
    std::vector<std::string> explanations;
    editor::InstallObjectStatusDialog();
    DialogAnswerer answerer("object-status-deselect", [&](wxDialog* shown) {
        auto* dialog = dynamic_cast<editor::VSgbObjectStatusInfoDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        editor::CListCtrlEx* list = dialog->GetStatusList();
        auto* text = dynamic_cast<wxTextCtrl*>(shown->FindWindow(editor::VSgbObjectStatusInfoDialog::kExplanation));
        ASSERT_NE(text, nullptr);
        list->SetItemState(0, editor::LVIS_SELECTED, editor::LVIS_SELECTED);
        explanations.push_back(text->GetValue().utf8_string());
        // Row 0 is not deselected first, so the explanation has to follow the entry selected last.
        list->SetItemState(1, editor::LVIS_SELECTED, editor::LVIS_SELECTED);
        explanations.push_back(text->GetValue().utf8_string());
        // State 0 under the mask LVIS_SELECTED takes the selection from row 0. The event this
        // causes concerns row 0, yet the text has to remain that of row 1.
        list->SetItemState(0, 0, editor::LVIS_SELECTED);
        explanations.push_back(text->GetValue().utf8_string());
        clickButton(shown, wxID_OK);
    });
    editor::ShowObjectStatusDialog(threeEntries(token));
    editor::SetObjectStatusDialogHandler({});
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(explanations,
        (std::vector<std::string> { "Check the message layout.", "The name 'A' is already being used.",
            "The name 'A' is already being used." }));
}

// every control's place, size and words as the user sees them
TEST(ObjectStatusDialog, LayoutTable)
{
    auto token = std::make_shared<int>(0);
    // Set up before DoModal, which doesn't return until something closes the dialog.
    DialogAnswerer answerer("object-status-layout", [&](wxDialog* shown) {
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/object_status_dialog.txt"));
        clickButton(shown, wxID_OK);
    });
    // Built directly instead of through ShowObjectStatusDialog, so no handler has to be installed.
    editor::VSgbObjectStatusInfoDialog dialog(threeEntries(token), nullptr);
    dialog.DoModal();
    EXPECT_EQ(answerer.count(), 1);
}

TEST(ObjectStatusDialog, AResultWithoutEntriesShowsTwoEmptyColumns)
{
    editor::ObjectStatusInfo info;
    info.caption = "Object Status";
    int columns = 0;
    int width = 0;
    // Starts with a text of its own, so that the empty result expected below can only have been
    // read from the dialog.
    std::string explanation = "unset";
    DialogAnswerer answerer("object-status-empty", [&](wxDialog* shown) {
        auto* dialog = dynamic_cast<editor::VSgbObjectStatusInfoDialog*>(shown);
        columns = dialog->GetStatusList()->GetColumnCount();
        width = dialog->GetStatusList()->GetColumnWidth(0);
        explanation = dynamic_cast<wxTextCtrl*>(shown->FindWindow(editor::VSgbObjectStatusInfoDialog::kExplanation))
                          ->GetValue()
                          .utf8_string();
        escapeOrEnd(shown, wxID_OK);
    });
    editor::VSgbObjectStatusInfoDialog dialog(info, nullptr);
    EXPECT_EQ(dialog.DoModal(), editor::IDOK);
    EXPECT_EQ(columns, 2);
    // With no rows to measure, the first column still needs room for these words.
    EXPECT_GE(width, dialog.GetTextExtent("Object Status").x);
    EXPECT_EQ(explanation, "");
}

TEST(SortableList, SortsByClickedColumnsAndDeletesTheSelectedRows)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "sortable", wxPoint(40, 40), wxSize(300, 200));
    auto* list = new editor::VSortableListCtrl(frame, 1500);
    list->SetSize(frame->GetClientSize());
    list->AddColumn("Value");
    list->AddColumn("Name");
    // 0x0A and 10 are the same number in two spellings, and ten and Ten differ only in case. These
    // pairs show how equal rows are ordered.
    const char* values[] = { "9", "0x0A", "10", "2" };
    const char* names[] = { "nine", "ten", "Ten", "two" };
    for (int i = 0; i < 4; ++i) {
        list->AddItem(i, 0, values[i]);
        list->AddItem(i, 1, names[i]);
        // Numbers the rows 10 to 13 in the order of insertion, so that a row can be recognised
        // after it has moved.
        list->SetItemData(i, 10 + i);
    }
    EXPECT_EQ(list->SortByColumn(0), 1); // the first sort is descending
    // Values are compared as numbers: as text, 9 would come before 10. In this first descending
    // sort the two equal rows come out the other way round than they were inserted, 10 before
    // 0x0A.
    EXPECT_EQ(columnTexts(*list, 0), (std::vector<std::string> { "10", "0x0A", "9", "2" }));
    list->SortByColumn(0); // equal values keep the order they have now
    EXPECT_EQ(columnTexts(*list, 0), (std::vector<std::string> { "2", "9", "10", "0x0A" }));
    // Case doesn't count here: nine comes before Ten, which it wouldn't by character code. Ten and
    // ten are equal and keep the order left by the sort on values.
    list->SortByColumn(1); // another column keeps the direction
    EXPECT_EQ(columnTexts(*list, 1), (std::vector<std::string> { "nine", "Ten", "ten", "two" }));
    // There is no column 5, so the call returns 0 and the rows stay put: row 0 is still nine, with
    // its data 10.
    EXPECT_EQ(list->SortByColumn(5), 0);
    EXPECT_EQ(list->GetItemData(0), 10);

    list->DeleteSelectedItems(); // nothing selected
    EXPECT_EQ(list->GetItemCount(), 4);
    // Rows on both sides of row 1 are chosen, so deletion has to cope with row numbers that shift
    // as rows go. Only Ten may remain.
    for (int row : { 0, 2, 3 })
        list->SetItemState(row, editor::LVIS_SELECTED, editor::LVIS_SELECTED);
    EXPECT_EQ(list->DeleteSelectedItems(), 0);
    EXPECT_EQ(columnTexts(*list, 1), (std::vector<std::string> { "Ten" }));
    // The list is a child of the frame and is destroyed with it.
    frame->Destroy();
}

// The sort sees every column of a list and one column of a list without any; a row copy holds one
// text per column.
TEST(SortableList, RowsHoldOneTextPerColumn)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "columns", wxPoint(40, 40), wxSize(300, 200));
    for (const int columns : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(columns);
        // The lists share one frame until the end, so each gets its own id, from 1501 to 1504.
        auto* list = new editor::VSortableListCtrl(frame, 1501 + columns);
        for (int column = 0; column < columns; ++column)
            list->AddColumn("C" + std::to_string(column));
        const editor::VListCtrlRows rows(*list);
        // A list without columns counts as having one, so the expected numbers are 1, 1, 2 and 3.
        EXPECT_EQ(rows.ColumnCount(), std::max(columns, 1));
        if (columns > 0) {
            // The row is added after rows was built, so ReadRow has to read the list as it is at
            // the time of the call.
            list->AddItem(0, 0, "first");
            EXPECT_EQ(rows.ReadRow(0).texts.size(), static_cast<std::size_t>(columns));
            EXPECT_EQ(rows.ReadRow(0).texts.front(), "first");
        }
    }
    frame->Destroy();
}

} // namespace
