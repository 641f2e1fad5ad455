// The attribute categories dialog in a real window over the column layouts of a document: which
// categories are listed with which state, and what OK hides and shows in every list.
#include "editor/sheets/categories_dialog.h"

#include "editor/userinfo/user_infos.h"

#include "mfc/grid_list_ctrl.h"
#include "mfc/tests/list_layout_words.h"
#include "platform/ui/scripted_ui.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// The message list (object type 8) with two fixed columns and three attribute columns.
class CategoriesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<int> widths(5, 80);
        messages().Setup(5, { 11, 12, 13 }, widths);
    }
    VSgbColumnManager& messages() { return *infos.GetColumnManager(8); }
    int run(const VSgbAttrCategories& categories, const std::function<void(VSgbAttrCategoriesDialog&)>& work)
    {
        VSgbAttrCategoriesDialog dialog(infos, categories, definitions, nullptr);
        DialogAnswerer answerer("attribute-categories", [&](wxDialog* shown) {
            work(dialog);
            clickButton(shown, wxID_OK);
        });
        return dialog.DoModal();
    }

    platform::ui::ScriptedUi ui;
    VSgbUserInfos infos { nullptr };
    std::vector<VSgbAttrCategoriesDialog::Definition> definitions
        = { { "GenMsgCycle", 11 }, { "GenMsgType", 12 }, { "Delay", 13 }, { "NoColumn", 99 } };
};

TEST_F(CategoriesDialogTest, UncheckingHidesTheCategoryEverywhereAndCheckingShowsItAgain)
{
    const VSgbAttrCategories categories = { { "Generic", { "Gen*" } }, { "Orphan", { "NoColumn" } } };
    EXPECT_EQ(run(categories,
                  [](VSgbAttrCategoriesDialog& dialog) {
                      ASSERT_EQ(dialog.RowCount(), 2); // "Orphan" has no column in any list
                      EXPECT_EQ(dialog.TextOf(0), "Generic");
                      EXPECT_EQ(dialog.StateOf(0), 1);
                      EXPECT_EQ(dialog.TextOf(1), "No category assigned");
                      // The check box image the row shows: 1 unchecked, 2 checked.
                      auto* list = dynamic_cast<CGridListCtrlEx*>(dialog.FindWindow(VSgbAttrCategoriesDialog::kList));
                      ASSERT_NE(list, nullptr);
                      EXPECT_EQ(list->GetItemState(0, LVIS_STATEIMAGEMASK), 2u << 12);
                      dialog.ClickCheckBox(0);
                      EXPECT_EQ(dialog.StateOf(0), 0);
                      EXPECT_EQ(list->GetItemState(0, LVIS_STATEIMAGEMASK), 1u << 12);
                  }),
        IDOK);
    EXPECT_TRUE(messages().IsAttributeColumnHiddenByCategory(11));
    EXPECT_TRUE(messages().IsAttributeColumnHiddenByCategory(12));
    EXPECT_EQ(messages().GetAttributeColumnVisibility(13), 1);

    run(categories, [](VSgbAttrCategoriesDialog& dialog) {
        EXPECT_EQ(dialog.StateOf(0), 0);
        dialog.ClickCheckBox(0);
    });
    EXPECT_EQ(messages().GetAttributeColumnVisibility(11), 1);
    EXPECT_EQ(messages().GetAttributeColumnVisibility(12), 1);
}

// OK, Cancel and Help are one size, in one row ending at the list's right edge.
TEST_F(CategoriesDialogTest, TheButtonsAreOneSizeInOneRowUnderTheList)
{
    std::map<int, wxRect> buttons;
    wxRect list;
    run({ { "Generic", { "Gen*" } } }, [&](VSgbAttrCategoriesDialog& dialog) {
        for (int id : { wxID_OK, wxID_CANCEL, wxID_HELP })
            buttons[id] = dialog.FindWindow(id)->GetRect();
        list = dialog.FindWindow(VSgbAttrCategoriesDialog::kList)->GetRect();
    });
    ASSERT_EQ(buttons.size(), 3u);
    for (const auto& [id, rect] : buttons) {
        SCOPED_TRACE(id);
        EXPECT_EQ(rect.GetSize(), buttons[wxID_OK].GetSize());
        EXPECT_EQ(rect.y, buttons[wxID_OK].y);
        EXPECT_GT(rect.y, list.GetBottom());
    }
    EXPECT_EQ(buttons[wxID_HELP].GetRight(), list.GetRight());
}

TEST_F(CategoriesDialogTest, AMixedCategoryIsGreyAndStaysAsItIs)
{
    messages().HideAttributeColumn(11, true);
    run({ { "Generic", { "Gen*" } } }, [](VSgbAttrCategoriesDialog& dialog) {
        ASSERT_EQ(dialog.RowCount(), 2);
        EXPECT_EQ(dialog.StateOf(0), 2);
        dialog.ClickCheckBox(0);
        dialog.ClickCheckBox(0);
        dialog.ClickCheckBox(0); // unchecked, checked, grey
        EXPECT_EQ(dialog.StateOf(0), 2);
    });
    EXPECT_TRUE(messages().IsAttributeColumnHiddenByCategory(11));
    EXPECT_EQ(messages().GetAttributeColumnVisibility(12), 1);
}

TEST_F(CategoriesDialogTest, WithoutCategoriesOnlyTheLastRowIsListed)
{
    run({}, [](VSgbAttrCategoriesDialog& dialog) {
        ASSERT_EQ(dialog.RowCount(), 1);
        EXPECT_EQ(dialog.TextOf(0), "No category assigned");
        EXPECT_EQ(dialog.StateOf(0), 1);
    });
    // every definition in a category: the last row has no check box
    run({ { "All", { "Gen*", "Delay", "NoColumn" } } }, [](VSgbAttrCategoriesDialog& dialog) {
        ASSERT_EQ(dialog.RowCount(), 2);
        EXPECT_EQ(dialog.StateOf(1), -1);
        dialog.ClickCheckBox(1);
        EXPECT_EQ(dialog.StateOf(1), -1);
    });
}

// the list of rows with their boxes and the buttons as the dialog opens
TEST_F(CategoriesDialogTest, LayoutTable)
{
    messages().HideAttributeColumn(11, true);
    const VSgbAttrCategories categories = { { "Cycle", { "GenMsgCycle" } }, { "Generic", { "Gen*" } },
        { "Type", { "GenMsgType" } } };
    run(categories, [](VSgbAttrCategoriesDialog& dialog) {
        ASSERT_EQ(dialog.RowCount(), 4);
        // hidden, mixed, shown and the rest
        EXPECT_TRUE(qor::testing::matchesLayoutTable(dialog, QOR_TEST_DATA "/layouts/categories_dialog.txt"));
        auto* list = dynamic_cast<CGridListCtrlEx*>(dialog.FindWindow(VSgbAttrCategoriesDialog::kList));
        ASSERT_NE(list, nullptr);
        list->Refresh();
        list->Update();
        const wxImage image = list->bufferImage().ConvertToImage();
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(compareGolden(image, "categories_dialog_boxes.png", 8), "");
    });
}

} // namespace
} // namespace editor
