// The display model choice: rows, selection, OK state, and the frame's use of it.
#include "trelliq/app/new_setup_dialog.h"

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/display/display_model.h"
#include "vork/grid/standard_item_grid.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/controls.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

TEST(NewSetupDialogs, OneRowPerDescribedModel)
{
    NewSetupDialog dialog(nullptr);
    const auto& models = DisplayModelTable::newSetupModels();
    int described = 0;
    for (std::int16_t code : models)
        if (DisplayModelTable::byCode(code))
            ++described;
    EXPECT_EQ(dialog.grid()->itemModel()->rowCount(), described);
    EXPECT_EQ(dialog.GetTitle(), "New Setup");
    dialog.Show();
    qor::testing::pumpFor(50);
    vork::gui::wx::testing::saveScreenshot(&dialog, "new-setup-dialog");
}

// the model list with its one row chosen and the buttons
TEST(NewSetupDialogs, LayoutTable)
{
    NewSetupDialog dialog(nullptr);
    dialog.Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(dialog, QOR_TEST_DATA "/layouts/new_setup_dialog.txt"));
}

TEST(NewSetupDialogs, SelectionAndOkState)
{
    NewSetupDialog dialog(nullptr);
    dialog.Show();
    const auto& models = DisplayModelTable::newSetupModels();
    ASSERT_EQ(dialog.grid()->itemModel()->rowCount(), 1); // the table offers one model
    // the one model is chosen from the start, so Ok works without a click
    const std::uint16_t model = static_cast<std::uint16_t>(models.front());
    EXPECT_EQ(dialog.selectedModel(), model);
    EXPECT_TRUE(dialog.okButton()->IsEnabled());
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dialog.okButton()->IsEnabled());
    for (const std::uint16_t absent : { std::uint16_t(1234), std::uint16_t(0) }) { // no such row: nothing changes
        SCOPED_TRACE(absent);
        dialog.selectModel(absent);
        EXPECT_EQ(dialog.selectedModel(), model);
    }
    vork::gui::wx::testing::saveScreenshot(&dialog, "new-setup-dialog-one-model");
}

TEST(NewSetupDialogs, EnterInTheListTakesTheChosenModelOnly)
{
    for (bool chosen : { true, false }) {
        SCOPED_TRACE(chosen ? "a model chosen" : "none chosen");
        NewSetupDialog dialog(nullptr);
        if (!chosen)
            dialog.grid()->clearSelection();
        ASSERT_EQ(dialog.selectedModel() != 0, chosen);
        vork::gui::wx::testing::DialogAnswerer answer("new-setup-enter", [&](wxDialog* d) {
            wxKeyEvent enter(wxEVT_CHAR_HOOK);
            enter.m_keyCode = WXK_RETURN;
            enter.SetEventObject(dialog.grid());
            dialog.grid()->GetEventHandler()->ProcessEvent(enter);
            if (d->IsModal())
                d->EndModal(wxID_CANCEL); // Enter did not end it
        });
        EXPECT_EQ(dialog.ShowModal(), chosen ? wxID_OK : wxID_CANCEL);
        EXPECT_EQ(answer.count(), 1);
    }
}
