// The keyboard-shortcut dialog: schemes in the selector, categories and their rows, shortcuts
// captured from the keyboard (with the question when another row holds them), clearing, and "&Ok".
#include "trelliq/app/action_config_dialog.h"

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "vork/files/paths.h"
#include "vork/gui/icon_label.h"
#include "vork/gui/ui_action.h"
#include "vork/grid/model_grid.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using vork::gui::wx::testing::DialogAnswerer;

// Gives each test its own main frame and starts it without scheme files or a stored user file.
// Tests open the dialog through the frame's command, change the dialog's model, and then compare
// it with the frame's live actions and the files on disk.
struct ShortcutsDialog : ::testing::Test
{
    void SetUp() override
    {
        frame = shelltest::makeFrame();
        // A missing folder is no error for remove_all. Schemes left by an earlier run would add
        // entries to the selector and shift the indexes the tests select by.
        fs::remove_all(fs::path(actionSchemesFolder().utf8_string()));
        fs::remove(fs::path(ActionGroupModel::userActionsPath().utf8_string()));
    }
    void TearDown() override
    {
        // The frame is asked for the dialog instead of a kept pointer, because a test may have
        // closed it with Ok or Cancel already.
        if (wxDialog* d = frame->actionConfigDialog())
            d->Destroy();
        fs::remove_all(fs::path(actionSchemesFolder().utf8_string()));
        fs::remove(fs::path(ActionGroupModel::userActionsPath().utf8_string()));
        // the frame's actions go with it; later frames start from the defaults again
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    ActionConfigDialog* open()
    {
        frame->onActionConfig();
        // EXPECT records a failure but goes on, so this can return null. The tests therefore
        // assert the result before they use it.
        auto* dialog = dynamic_cast<ActionConfigDialog*>(frame->actionConfigDialog());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // The row of that action among the shown rows, selected.
    int selectRowOf(ActionConfigDialog& dialog, int category, const char* id)
    {
        // A negative category means "find it". The loops do not stop at the first hit, so if
        // several categories listed the action, the last of them would be taken.
        if (category < 0) { // the category holding the action
            const auto ids = ActionGroupModel::categoryIds();
            for (std::size_t c = 0; c < ids.size(); ++c)
                for (const std::string& each : ids[c].second)
                    if (each == id)
                        category = int(c);
        }
        dialog.selectCategory(category);
        // The rows are those of the category just selected, so the returned index is good only
        // while that category is shown.
        for (int r = 0; r < dialog.actionRows().size(); ++r)
            if (dialog.actionRows().at(r)->id() == id) {
                dialog.selectAction(r);
                return r;
            }
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // -1 returned.
        ADD_FAILURE() << "no row " << id;
        return -1;
    }
    AppMainFrame* frame = nullptr;
};

} // namespace

TEST_F(ShortcutsDialog, OpensOnceWithTheFileRowsAndTheSchemes)
{
    ActionGroupModel other(*frame->actions());
    // Saved before the dialog opens, so that the selector has a scheme file to list after its two
    // fixed entries.
    other.save(actionSchemePath("Race"), "Race");
    ActionConfigDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    frame->onActionConfig();
    EXPECT_EQ(frame->actionConfigDialog(), dialog) << "a second command shows the same dialog";
    EXPECT_FALSE(dialog->IsModal());

    wxComboBox* selector = dialog->schemeSelector();
    // The order matters to other tests here: "Custom" is 0, "Default" is 1 and the scheme files
    // start at 2, and they pass these indexes to onSchemeSelected.
    ASSERT_EQ(selector->GetCount(), 3u);
    EXPECT_EQ(selector->GetString(0), "Custom");
    EXPECT_EQ(selector->GetString(1), "Default");
    EXPECT_EQ(selector->GetString(2), "Race");
    EXPECT_EQ(selector->GetValue(), "Default");
    ASSERT_GT(dialog->actionRows().size(), 0);
    EXPECT_EQ(dialog->actionRows().at(0)->id(), "actions/fileNew") << "File is shown, its first row selected";
    EXPECT_EQ(dialog->selectedAction(), dialog->actionRows().at(0));
    EXPECT_EQ(dialog->shownShortcut(), dialog->actionRows().at(0)->shortcutText());
    EXPECT_TRUE(dialog->setupButton()->IsEnabled());
    // -1 takes the selection away. Set-up and clear act on the selected row, so both buttons must
    // go grey and the shown shortcut must empty.
    dialog->selectAction(-1);
    EXPECT_FALSE(dialog->setupButton()->IsEnabled());
    EXPECT_FALSE(dialog->clearButton()->IsEnabled());
    EXPECT_TRUE(dialog->shownShortcut().empty());
    // the categories stand left of the actions, the two lists of one height
    const wxRect categories = dialog->categoriesGrid()->GetScreenRect();
    // Screen coordinates can be compared even if the two grids have different parents; positions
    // within a parent could not.
    const wxRect actions = dialog->actionsGrid()->GetScreenRect();
    EXPECT_EQ(categories.y, actions.y);
    EXPECT_EQ(categories.height, actions.height);
    EXPECT_LT(categories.GetRight(), actions.x);
    vork::gui::wx::testing::saveScreenshot(dialog, "keyboard-shortcuts-dialog");
}

// the categories and the File actions with the first selected, its shortcut and the scheme choice
TEST_F(ShortcutsDialog, LayoutTable)
{
    ActionConfigDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Compares the dialog with a stored table, so an intended change of the layout needs the table
    // changed as well.
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*dialog, QOR_TEST_DATA "/layouts/action_config_dialog.txt"));
}

TEST_F(ShortcutsDialog, AssigningAShortcutHeldElsewhereAsksFirst)
{
    ActionConfigDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ActionGroupModel& model = dialog->model();
    ActionInfo* ungroup = model.find("actions/ungroup");
    ASSERT_NE(ungroup, nullptr);
    ASSERT_TRUE(ungroup->hasShortcut());
    // Copied as plain values, because the row belongs to the dialog's model and loses its keys
    // once the question is answered with Yes.
    const int heldModifiers = ungroup->modifiers;
    const int heldKey = ungroup->keyCode;
    selectRowOf(*dialog, 0, "actions/fileNew");
    std::vector<std::string> seen;
    // The callback refers to this variable, so the same answerer says No at first and Yes after
    // the value is changed below.
    int answer = wxID_NO;
    DialogAnswerer answerer("shortcut-in-use", [&](wxDialog* d) {
        seen.push_back(shelltest::dialogText(d));
        d->EndModal(answer);
    });

    // The question is modal and answered within this call. No makes it return false.
    EXPECT_FALSE(dialog->assignShortcut(heldModifiers, heldKey));
    ASSERT_EQ(seen.size(), 1u);
    // rfind with position 0 can match just at the start, so this tests the beginning of the
    // message and leaves the name of the holding action open.
    EXPECT_EQ(seen[0].rfind("The shortcut \"" + ungroup->shortcutText().utf8_string() + "\" is in use by the action: ", 0), 0u)
        << seen[0];
    EXPECT_NE(seen[0].find("\n\nClear the existing entry and set up this item?"), std::string::npos);
    EXPECT_TRUE(ungroup->sameKeys(heldModifiers, heldKey)) << "No changes nothing";

    answer = wxID_YES;
    EXPECT_TRUE(dialog->assignShortcut(heldModifiers, heldKey));
    // After Yes the keys have moved: the old holder has none and the selected row has them, so no
    // two of these rows share a shortcut.
    EXPECT_FALSE(ungroup->hasShortcut());
    EXPECT_TRUE(model.find("actions/fileNew")->sameKeys(heldModifiers, heldKey));
    // The dialog opened with "Default" shown. Assigning a key by hand makes the scheme "Custom".
    EXPECT_EQ(dialog->schemeSelector()->GetValue(), "Custom");
    EXPECT_EQ(dialog->shownShortcut(), model.find("actions/fileNew")->shortcutText());

    // F1 belongs to help, outside every category: no question
    seen.clear();
    EXPECT_TRUE(dialog->assignShortcut(0, WXK_F1));
    EXPECT_TRUE(seen.empty());
}

TEST_F(ShortcutsDialog, ThePromptRecordsTheFirstRealKey)
{
    ActionConfigDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    struct Case
    {
        const char* name;
        std::vector<int> keys; // pressed in order; 0: Escape through the dialog's own handling
        bool recorded;
        int keyCode;
    };
    const Case cases[] = {
        { "a function key", { WXK_F7 }, true, WXK_F7 },
        { "a lone modifier waits for the next key", { WXK_SHIFT, WXK_F8 }, true, WXK_F8 },
        { "Escape cancels", { 0 }, false, 0 },
        // the help key is a key like any other here: it is recorded, no help opens
        { "the help key", { WXK_F1 }, true, WXK_F1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This runs while captureKeys is still waiting in the prompt's modal loop, so the keys
        // pressed here reach the prompt, and captureKeys returns after the prompt ends.
        DialogAnswerer answerer("key-prompt", [&c](wxDialog* d) {
            EXPECT_EQ(d->GetTitle(), "Waiting For Key Sequence");
            for (int key : c.keys) {
                if (key == 0) {
                    vork::gui::wx::testing::pressKey(d, WXK_ESCAPE);
                    EXPECT_TRUE(qor::testing::pumpUntil([d] { return !d->IsModal(); }, 2000)) << "Escape left the prompt";
                    // A prompt that ignored Escape would block the test for good. It is ended by
                    // force after two seconds, once the failure has been recorded.
                    if (d->IsModal())
                        d->EndModal(wxID_ABORT);
                    return;
                }
                vork::gui::wx::testing::pressKey(d, key);
                // Lets the prompt handle one key before the next is sent. After the lone Shift it
                // has to be open still, to receive F8.
                qor::testing::pumpFor(50);
            }
            qor::testing::pumpUntil([d] { return !d->IsModal(); }, 2000);
            if (d->IsModal())
                d->EndModal(wxID_ABORT); // nothing was recorded
        });
        const std::optional<ActionConfigDialog::Captured> keys = dialog->captureKeys();
        EXPECT_EQ(answerer.count(), 1);
        // Asserted because the checks below look into the optional, and Escape leaves it empty.
        ASSERT_EQ(keys.has_value(), c.recorded);
        if (keys) {
            EXPECT_EQ(keys->keyCode, c.keyCode);
            // Holds for Shift followed by F8 as well: the result is F8 with modifiers 0, so the
            // earlier Shift leaves no trace.
            EXPECT_EQ(keys->modifiers, 0);
        }
    }
}

TEST_F(ShortcutsDialog, ThePromptKeepsFivePixelsAroundItsText)
{
    ActionConfigDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Filled from inside the callback, as the prompt can be measured only while it is shown.
    wxRect text;
    wxSize client;
    DialogAnswerer answerer("key-prompt-margins", [&](wxDialog* d) {
        for (wxWindow* child : d->GetChildren())
            if (dynamic_cast<vork::gui::wx::IconLabel*>(child))
                text = child->GetRect();
        client = d->GetClientSize();
        d->EndModal(wxID_CANCEL);
    });
    // Ending the prompt with Cancel records no keys, so the optional is empty.
    EXPECT_FALSE(dialog->captureKeys().has_value());
    ASSERT_EQ(answerer.count(), 1);
    // An empty rectangle would mean that the prompt has no icon label, and the distances below
    // would say nothing.
    ASSERT_FALSE(text.IsEmpty());
    // the same gap on every side: the dialog is fitted to the text and its border
    EXPECT_EQ(text.GetPosition(), wxPoint(5, 5));
    // GetRight is the last column inside the text. In a client area 200 wide with the text ending
    // at column 194, 200 - 194 - 1 leaves 5.
    EXPECT_EQ(client.x - text.GetRight() - 1, 5);
    EXPECT_EQ(client.y - text.GetBottom() - 1, 5);
}

TEST_F(ShortcutsDialog, SchemesClearAndOk)
{
    ActionGroupModel race(*frame->actions());
    // 3 is the toolkit's Alt bit (1) and Control bit (2) together.
    race.find("actions/fileOpen")->modifiers = 3;
    race.find("actions/fileOpen")->keyCode = 'J';
    // The name inside differs from the file name on purpose, so the check below can tell which of
    // the two the dialog takes.
    race.save(actionSchemePath("Race"), "Inside name");
    ActionConfigDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ActionGroupModel& model = dialog->model();

    // 2 is the first scheme file, after "Custom" and "Default".
    dialog->onSchemeSelected(2);
    EXPECT_EQ(model.schemeName(), "Race") << "the file's name, not the name inside";
    EXPECT_EQ(model.find("actions/fileOpen")->keyCode, 'J');
    selectRowOf(*dialog, 0, "actions/fileOpen");
    EXPECT_EQ(dialog->shownShortcut(), model.find("actions/fileOpen")->shortcutText());
    EXPECT_FALSE(dialog->shownShortcut().empty());

    // -1 searches for the category, since this action's place is not fixed by the test.
    selectRowOf(*dialog, -1, "actions/ungroup");
    ASSERT_TRUE(model.find("actions/ungroup")->hasShortcut());
    dialog->onClear();
    EXPECT_FALSE(model.find("actions/ungroup")->hasShortcut());
    EXPECT_TRUE(dialog->shownShortcut().empty());
    EXPECT_EQ(model.schemeName(), "Race") << "clearing keeps the scheme's name";

    // nothing reaches the actions before Ok
    vork::gui::wx::UiAction* ungroup = frame->actions()->find("actions/ungroup");
    vork::gui::wx::UiAction* fileOpen = frame->actions()->find("actions/fileOpen");
    EXPECT_NE(ungroup->accelerator().keyCode, 0);
    EXPECT_NE(fileOpen->accelerator().keyCode, 'J');
    // Ok closes the dialog, and the frame has none after the events have run. The dialog pointer
    // and the model reference must not be used from here on.
    dialog->onOk();
    qor::testing::pumpFor(20);
    EXPECT_EQ(frame->actionConfigDialog(), nullptr);
    EXPECT_EQ(ungroup->accelerator().keyCode, 0);
    EXPECT_EQ(fileOpen->accelerator().keyCode, 'J');
    EXPECT_EQ(frame->actions()->activeSchemeName(), "Race");
    ActionGroupModel stored(*frame->actions());
    // Reads the user's action file back, so the name, the cleared row and the changed key are
    // checked after a trip through the disk.
    ASSERT_TRUE(stored.loadUserFile());
    EXPECT_EQ(stored.schemeName(), "Race");
    EXPECT_FALSE(stored.find("actions/ungroup")->hasShortcut());
    EXPECT_EQ(stored.find("actions/fileOpen")->keyCode, 'J');
}

TEST_F(ShortcutsDialog, DefaultThenOkStoresNoNameAndNoRows)
{
    ActionConfigDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Gives the choice of "Default" something to undo; with an untouched model the test could not
    // show that the rows are reset.
    dialog->model().find("actions/fileOpen")->keyCode = 'J';
    dialog->onSchemeSelected(1);
    EXPECT_TRUE(dialog->model().isDefault());
    dialog->onOk();
    // The raw text is read, not a loaded model, because a row missing from the file and a row
    // stored with its default keys would look alike after loading.
    std::ifstream in(fs::path(ActionGroupModel::userActionsPath().utf8_string()), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("name=\"\""), std::string::npos) << text;
    EXPECT_EQ(text.find("<action "), std::string::npos) << text;
}

TEST_F(ShortcutsDialog, CancelChangesNothing)
{
    ActionConfigDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // This local hides the fixture's open() for the rest of the test, so the dialog has to be
    // opened before it.
    vork::gui::wx::UiAction* open = frame->actions()->find("actions/ungroup");
    const int before = open->accelerator().keyCode;
    // Needed for the test to mean anything: an action without a key would look unchanged after
    // clearing too.
    ASSERT_NE(before, 0);
    selectRowOf(*dialog, -1, "actions/ungroup");
    dialog->onClear();
    ASSERT_TRUE(vork::gui::wx::testing::clickButton(dialog, wxID_CANCEL));
    qor::testing::pumpFor(20);
    EXPECT_EQ(frame->actionConfigDialog(), nullptr);
    EXPECT_EQ(open->accelerator().keyCode, before);
    // SetUp removed this file, so finding none proves that Cancel wrote nothing.
    EXPECT_FALSE(vork::pathExists(ActionGroupModel::userActionsPath()));
}

TEST_F(ShortcutsDialog, ActionCellsShowTheIconBeforeTheText)
{
    ActionConfigDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    vork::gui::wx::ModelGridAuto* grid = dialog->actionsGrid();
    ASSERT_NE(dialog->actionRenderer(), nullptr);
    EXPECT_EQ(grid->renderer(), dialog->actionRenderer());
    const int withIcon = selectRowOf(*dialog, 0, "actions/fileNew");
    // Both actions are in category 0, so the first index stays good after this second selection.
    const int withoutIcon = selectRowOf(*dialog, 0, "actions/fileSaveNewVersion");
    dialog->selectAction(-1); // no selection colours
    const int offset = ActionGridCellRenderPolicy::textOffset(grid);
    // The text starts after an inset of 2 and the scaled width of a 16 pixel icon: 18 at normal
    // scale, 2 + 24 = 26 at 150 percent.
    EXPECT_EQ(offset, 2 + int(vork::gui::wx::dpiScale(grid, 16)));
    // paints one "Action" cell of a row on white; the icon's room is the 16 pixels after the inset
    auto iconRoomIsBlank = [&](int row, int column) {
        wxBitmap bitmap(240, 24, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        vork::gui::wx::GridCellPaintContext context(grid, dc, wxRect(0, 0, 240, 24), row, column, 0);
        dialog->actionRenderer()->paint(context);
        // The bitmap has to leave the device context before it is converted, as its contents are
        // not reliably readable while selected.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        bool plain = true;
        // The corner lies in the inset, outside the icon's room, so its colour serves as the
        // cell's background. Any pixel in the room that differs from it counts as drawn.
        const unsigned char r0 = image.GetRed(0, 0), g0 = image.GetGreen(0, 0), b0 = image.GetBlue(0, 0);
        for (int y = 2; y < 18; ++y)
            for (int x = 2; x < offset; ++x)
                if (image.GetRed(x, y) != r0 || image.GetGreen(x, y) != g0 || image.GetBlue(x, y) != b0)
                    plain = false;
        return plain;
    };
    EXPECT_FALSE(iconRoomIsBlank(withIcon, 0)) << "the icon at the top left";
    EXPECT_TRUE(iconRoomIsBlank(withoutIcon, 0)) << "no icon: the room stays empty, the text starts after it";
    const float total = float(grid->columnAxis()->totalSize());
    ASSERT_GT(total, 0.f);
    // The tolerance leaves room for whole pixels: at a total width of 300, anything from about 204
    // to 216 passes for the ideal 210.
    EXPECT_NEAR(grid->columnAxis()->size(0) / total, 0.7f, 0.02f) << "the \"Action\" column takes 0.7 of the width";
}

namespace {

TEST(ActionRowList, TwoColumnTitles)
{
    // The list is built without a dialog, since the titles depend on the column number alone.
    // Numbers on either side of 0 and 1 give an empty title and no failure.
    vork::RefCountedGuardedPtr<ActionRowList> rows(new ActionRowList);
    EXPECT_EQ(rows->columnCount(), 2);
    EXPECT_EQ(rows->columnTitle(0), vork::String("Action"));
    EXPECT_EQ(rows->columnTitle(1), vork::String("Shortcut"));
    EXPECT_EQ(rows->columnTitle(2), vork::String()) << "a further column has no title";
    EXPECT_EQ(rows->columnTitle(-1), vork::String());
}

} // namespace

// A category row outside the list keeps the category that is shown.
TEST_F(ShortcutsDialog, ACategoryOutsideTheListKeepsTheShownOne)
{
    ActionConfigDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    const int count = int(ActionGroupModel::categoryIds().size());
    ASSERT_GE(count, 2);
    // Not the category shown on opening, so a dialog that fell back to the first one would be
    // noticed.
    dialog->selectCategory(1);
    ASSERT_GT(dialog->actionRows().size(), 0);
    // A copy of the id, as selecting a category may replace the rows.
    const std::string first = dialog->actionRows().at(0)->id();
    // With five categories, for example, the valid rows are 0 to 4, so this tries -1, 5 and 6.
    for (const int row : { -1, count, count + 1 }) {
        SCOPED_TRACE(row);
        dialog->selectCategory(row);
        ASSERT_GT(dialog->actionRows().size(), 0);
        EXPECT_EQ(dialog->actionRows().at(0)->id(), first);
        // The grid's highlight is checked apart from the rows, because it could move to another
        // category while the rows stay.
        const vork::ModelSelection highlighted = dialog->categoriesGrid()->selection();
        ASSERT_EQ(highlighted.size(), 1);
        EXPECT_EQ(highlighted.at(0).row(), 1) << "the shown category stays highlighted";
    }
}
