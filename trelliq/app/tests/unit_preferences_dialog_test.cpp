// The "Unit Preferences" dialog over a setup shown in the main frame: rows following the presets,
// the auto-apply confirmation and its undo, one dialog per frame, and its remembered layout.
#include "trelliq/app/unit_preferences_dialog.h"

#include "testing/testsupport.h"
#include "trelliq/app/command_history.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/app/unit_preferences.h"
#include "trelliq/app/user_settings.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_model.h"
#include "vork/base/exception.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_help.h"
#include "vork/undo/command_history.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/uiaction.h>

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using vork::gui::wx::testing::DialogAnswerer;

std::string U(const vork::String& s)
{
    return vork::toUtf8(s);
}

struct UnitDialogFixture : ::testing::Test
{
    void SetUp() override
    {
        frame = shelltest::makeFrame();
        setup = SetupModel::createNew(8);
        frame->setSetup(setup);
        prefs = setup->unitPreferences();
    }
    void TearDown() override
    {
        if (UnitPreferencesDialog* dialog = frame->unitPreferencesDialog())
            dialog->Destroy();
        frame->setSetup(nullptr);
        frame->Destroy();
        pumpFor(50);
    }
    UnitPreferencesDialog* open()
    {
        frame->showUnitPreferences();
        UnitPreferencesDialog* dialog = frame->unitPreferencesDialog();
        if (dialog)
            pumpUntil([&] { return dialog->IsShownOnScreen(); });
        return dialog;
    }
    std::string cell(UnitPreferencesDialog* dialog, int row, int column)
    {
        return U(dialog->grid()->cellText(row, column));
    }
    // Clicks the check box as a user does.
    void clickBox(UnitPreferencesDialog* dialog)
    {
        vork::gui::wx::CheckBox* box = dialog->autoApplyBox();
        wxUIActionSimulator sim;
        sim.MouseMove(box->GetScreenPosition() + wxPoint(8, box->GetSize().y / 2));
        pumpFor(30);
        sim.MouseClick();
    }

    AppMainFrame* frame = nullptr;
    std::shared_ptr<SetupModel> setup;
    std::shared_ptr<UnitPreferences> prefs;
};

TEST_F(UnitDialogFixture, RowsFollowThePresetAndItsUndo)
{
    UnitPreferencesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(U(dialog->GetTitle()), "Unit Preferences");
    EXPECT_EQ(dialog->grid()->model()->rowCount(vork::ModelIndex()), 6);
    const std::string usSpeed = cell(dialog, 2, 1);
    pumpFor(150);
    vork::gui::wx::testing::saveScreenshot(dialog, "unit-preferences");

    vork::CommandHistory& history = appCommandHistory();
    const int before = history.commandCount();
    prefs->applyPresetSi();
    EXPECT_EQ(history.commandCount(), before + 1);
    EXPECT_EQ(U(history.text(vork::ModelIndex(history.commandCount(), 0), vork::RoleDisplay)), "Set units preset (SI)");
    EXPECT_NE(cell(dialog, 2, 1), usSpeed);
    EXPECT_EQ(U(prefs->model().at(2)->units().text()), "speed:kph");
    history.undo();
    EXPECT_EQ(cell(dialog, 2, 1), usSpeed);
    EXPECT_EQ(U(prefs->model().at(2)->units().text()), "speed:mph");
}

TEST_F(UnitDialogFixture, AutoApplyIsConfirmedAndUndone)
{
    prefs->setAutoApply(false);
    UnitPreferencesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->autoApplyBox()->GetValue());
    vork::CommandHistory& history = appCommandHistory();
    const int before = history.commandCount();

    std::string text;
    {
        DialogAnswerer cancel("unit-preferences-confirm", [&](wxDialog* d) {
            text = shelltest::dialogText(d);
            d->EndModal(wxID_CANCEL);
        });
        clickBox(dialog);
        ASSERT_TRUE(pumpUntil([&] { return cancel.count() == 1; }));
        pumpFor(30);
    }
    EXPECT_NE(text.find("Automatically apply units?"), std::string::npos) << text;
    EXPECT_NE(text.find("Apply"), std::string::npos) << text;
    EXPECT_FALSE(dialog->autoApplyBox()->GetValue());
    EXPECT_FALSE(prefs->autoApply());
    EXPECT_EQ(history.commandCount(), before);

    {
        DialogAnswerer apply("unit-preferences-apply", [&](wxDialog* d) { d->EndModal(wxID_OK); });
        clickBox(dialog);
        ASSERT_TRUE(pumpUntil([&] { return apply.count() == 1; }));
        pumpFor(30);
    }
    EXPECT_TRUE(dialog->autoApplyBox()->GetValue());
    EXPECT_TRUE(prefs->autoApply());
    ASSERT_EQ(history.commandCount(), before + 1);
    EXPECT_EQ(U(history.text(vork::ModelIndex(history.commandCount(), 0), vork::RoleDisplay)),
        "Auto-apply unit preferences: true");

    history.undo();
    EXPECT_FALSE(prefs->autoApply());
    EXPECT_FALSE(dialog->autoApplyBox()->GetValue());

    // Switching off asks nothing.
    history.redo();
    EXPECT_TRUE(dialog->autoApplyBox()->GetValue());
    DialogAnswerer none("unit-preferences-none", [&](wxDialog* d) { d->EndModal(wxID_CANCEL); });
    clickBox(dialog);
    ASSERT_TRUE(pumpUntil([&] { return !prefs->autoApply(); }));
    EXPECT_EQ(none.count(), 0);
}

TEST_F(UnitDialogFixture, PickingAUnitInTheEditorWritesIt)
{
    UnitPreferencesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    wxWindow* editor = dialog->grid()->editCell(2, 1, true);
    ASSERT_NE(editor, nullptr);
    auto* choice = dynamic_cast<wxChoice*>(editor);
    ASSERT_NE(choice, nullptr);
    ASSERT_GE(choice->GetCount(), 2u);
    const int current = choice->GetSelection();
    const int other = current == 0 ? 1 : 0;
    choice->SetSelection(other);
    wxCommandEvent pick(wxEVT_CHOICE, choice->GetId());
    pick.SetInt(other);
    pick.SetEventObject(choice);
    choice->ProcessWindowEvent(pick);
    EXPECT_NE(U(prefs->model().at(2)->units().text()), "speed:mph");
    // The editor stays open and unchanged.
    EXPECT_EQ(dialog->grid()->editor(), editor);
    EXPECT_EQ(choice->GetSelection(), other);
    EXPECT_EQ(U(appCommandHistory().text(vork::ModelIndex(appCommandHistory().commandCount(), 0), vork::RoleDisplay))
                  .rfind("Change unit preference: ", 0),
        0u);

    // A preset applied while the editor is open reopens it on the same cell.
    prefs->applyPresetUs();
    ASSERT_NE(dialog->grid()->editor(), nullptr);
    EXPECT_EQ(dialog->grid()->currentRow(), 2);
    EXPECT_EQ(dialog->grid()->currentColumn(), 1);
    auto* reopened = dynamic_cast<wxChoice*>(dialog->grid()->editor());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetSelection(), current);
}

TEST_F(UnitDialogFixture, OneDialogAndItsLayoutIsKept)
{
    UnitPreferencesDialog* first = open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(open(), first);

    first->SetSize(first->FromDIP(wxSize(520, 460)));
    pumpFor(50);
    const wxSize size = first->GetSize();
    first->Close();
    ASSERT_TRUE(pumpUntil([&] { return frame->unitPreferencesDialog() == nullptr; }));
    EXPECT_FALSE(U(UserSettings::instance().getValue("UnitPreferencesDialog/geometry", vork::String()).toString()).empty());
    const std::string columns
        = U(UserSettings::instance().getValue("UnitPreferencesDialog/grid/columns", vork::String()).toString());
    EXPECT_FALSE(columns.empty());

    UnitPreferencesDialog* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetSize(), size);
    EXPECT_EQ(U(second->grid()->saveColumnWidths()), columns);
}

TEST_F(UnitDialogFixture, HelpOfAnUnknownIdFails)
{
    UnitPreferencesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    try {
        vork::gui::wx::setWindowHelp("UnitPreferencesDialog/nothing", dialog->grid());
        ADD_FAILURE() << "no exception";
    } catch (const vork::HelpIdNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Help ID not found: UnitPreferencesDialog/nothing");
    }
}

} // namespace
