// The customize-columns dialog in a real window over a column manager: the rows it lists, grey
// column 0, reordering and the order and hidden set OK stores.
#include "editor/sheets/columns_dialog.h"

#include "editor/userinfo/column_manager.h"

#include "mfc/grid_list_ctrl.h"
#include "mfc/tests/list_layout_words.h"

#include "platform/ui/scripted_ui.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <functional>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

const std::vector<std::string> kNames = { "Name", "ID", "DLC", "Cycle", "Comment", "Sender" };

// Columns 0 to 5 with 1, 3 and 4 hidden (4 by a category when asked) and 0, 2, 5 shown.
class ColumnsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<int> widths(6, 80);
        manager.Setup(6, {}, widths);
        manager.HideColumn(1, false);
        manager.HideColumn(3, false);
    }
    void hideFourForGood(bool byCategory) { manager.HideColumn(4, byCategory); }
    int run(const std::function<void(VSgbCustomizeColumnsDialog&)>& work, int button,
        const std::vector<std::string>& names = kNames)
    {
        VSgbCustomizeColumnsDialog dialog(manager, names, nullptr);
        DialogAnswerer answerer("customize-columns", [&](wxDialog* shown) {
            work(dialog);
            clickButton(shown, button);
        });
        return dialog.DoModal();
    }

    platform::ui::ScriptedUi ui;
    VSgbColumnManager manager { kNames, "Messages" };
};

TEST_F(ColumnsDialogTest, OKStoresThePositionsAmongTheShownColumns)
{
    hideFourForGood(false);
    ASSERT_EQ(manager.GetDisplayColumns(), (std::vector<int> { 0, 2, 5 }));
    EXPECT_EQ(run(
                  [](VSgbCustomizeColumnsDialog& dialog) {
                      ASSERT_EQ(dialog.RowCount(), 6);
                      EXPECT_EQ(dialog.ColumnOf(0), 0);
                      EXPECT_EQ(dialog.StateOf(0), 2); // grey: it cannot be hidden
                      dialog.ClickCheckBox(0);
                      EXPECT_EQ(dialog.StateOf(0), 2);
                  },
                  wxID_OK),
        IDOK);
    EXPECT_EQ(manager.GetDisplayOrder(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(manager.GetHiddenColumns(), (std::vector<int> { 1, 3, 4 }));
    EXPECT_EQ(manager.GetDisplayColumns(), (std::vector<int> { 0, 2, 5 }));
}

TEST_F(ColumnsDialogTest, DraggingAndUncheckingChangeOrderAndHiddenSetAndColumnZeroStays)
{
    hideFourForGood(true);
    run(
        [](VSgbCustomizeColumnsDialog& dialog) {
            ASSERT_EQ(dialog.RowCount(), 5); // the category's column is not listed
            dialog.DropRow(2, 0); // Sender above Name
            EXPECT_TRUE(dialog.IsOrderChanged());
            EXPECT_EQ(dialog.ColumnOf(0), 5);
            dialog.ClickCheckBox(3); // ID (hidden) shown
            dialog.ClickCheckBox(2); // DLC hidden
        },
        wxID_OK);
    EXPECT_EQ(manager.GetDisplayColumns(), (std::vector<int> { 5, 0, 1 }));
    EXPECT_TRUE(manager.IsHiddenByCategory(4)); // still hidden for good
    EXPECT_FALSE(manager.IsColumnVisible(2));
}

// The first row's box answers a click like any other once a column that can be hidden stands there.
TEST_F(ColumnsDialogTest, AColumnDraggedToTheTopIsHiddenByItsBox)
{
    hideFourForGood(true);
    run(
        [](VSgbCustomizeColumnsDialog& dialog) {
            dialog.DropRow(2, 0); // Sender above Name
            ASSERT_EQ(dialog.ColumnOf(0), 5);
            const int before = dialog.StateOf(0);
            dialog.ClickCheckBox(0);
            EXPECT_NE(dialog.StateOf(0), before);
        },
        wxID_OK);
    EXPECT_FALSE(manager.IsColumnVisible(5));
}

// Each row's box shows its state: column 0 grey, a shown column ticked, a hidden one empty; a click
// changes the box with the state.
TEST_F(ColumnsDialogTest, EachRowsBoxShowsItsState)
{
    const unsigned kEmpty = 1u << 12, kTicked = 2u << 12, kGrey = 3u << 12;
    run(
        [&](VSgbCustomizeColumnsDialog& dialog) {
            ASSERT_EQ(dialog.RowCount(), 6);
            const unsigned shown[]
                = { kGrey, kTicked, kTicked, kTicked, kEmpty, kEmpty }; // 0 2 4 5, then 1 3
            for (int row = 0; row < dialog.RowCount(); ++row)
                EXPECT_EQ(dialog.List()->GetItemState(row, LVIS_STATEIMAGEMASK), shown[row]) << row;
            dialog.ClickCheckBox(1);
            EXPECT_EQ(dialog.List()->GetItemState(1, LVIS_STATEIMAGEMASK), kEmpty);
            dialog.ClickCheckBox(4);
            EXPECT_EQ(dialog.List()->GetItemState(4, LVIS_STATEIMAGEMASK), kTicked);
        },
        wxID_CANCEL);
}

// Fewer titles than the manager has columns: the columns without one are listed without a name.
TEST_F(ColumnsDialogTest, AColumnWithoutATitleIsListedWithoutAName)
{
    run(
        [](VSgbCustomizeColumnsDialog& dialog) {
            ASSERT_EQ(dialog.RowCount(), 6);
            for (int row = 0; row < dialog.RowCount(); ++row) {
                const int column = dialog.ColumnOf(row);
                SCOPED_TRACE(column);
                EXPECT_EQ(dialog.List()->GetItemText(row, 0), column < 3 ? kNames[column] : "");
            }
        },
        wxID_CANCEL, { kNames[0], kNames[1], kNames[2] });
}

TEST_F(ColumnsDialogTest, CancelLeavesTheManagerAlone)
{
    run(
        [](VSgbCustomizeColumnsDialog& dialog) {
            // a click on the focused row's name works its box
            dialog.List()->SetItemState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
            dialog.List()->HandleCellClick(1, 0);
            dialog.List()->HandleCellClick(1, 0);
            EXPECT_EQ(dialog.StateOf(1), 0);
        },
        wxID_CANCEL);
    EXPECT_EQ(manager.GetDisplayColumns(), (std::vector<int> { 0, 2, 4, 5 }));
}

// the list of rows with their boxes and the buttons as the dialog opens
TEST_F(ColumnsDialogTest, LayoutTable)
{
    hideFourForGood(false);
    run(
        [](VSgbCustomizeColumnsDialog& dialog) {
            EXPECT_TRUE(qor::testing::matchesLayoutTable(dialog, QOR_TEST_DATA "/layouts/columns_dialog.txt"));
            // the boxes as drawn: column 0 grey, the shown ones ticked, the hidden ones empty
            CGridListCtrlEx* list = dialog.List();
            list->Refresh();
            list->Update();
            const wxImage image = list->bufferImage().ConvertToImage();
            ASSERT_TRUE(image.IsOk());
            EXPECT_EQ(compareGolden(image, "columns_dialog_boxes.png", 8), "");
        },
        wxID_CANCEL);
}

} // namespace
} // namespace editor
