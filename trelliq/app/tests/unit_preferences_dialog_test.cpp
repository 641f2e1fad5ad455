// The "Unit Preferences" dialog over a setup shown in the main frame: rows following the presets,
// the auto-apply confirmation and its undo, one dialog per frame, and its remembered layout.
#include "trelliq/app/unit_preferences_dialog.h"

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/app/command_history.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/unit_preferences.h"
#include "vork/base/exception.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_help.h"
#include "vork/model/sort_proxy.h"
#include "vork/undo/command_history.h"
#include "vork/widgets/controls.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/choice.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <wx/uiaction.h>

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using vork::gui::wx::testing::DialogAnswerer;

// Drives the dialog in a real main frame with a new setup for each test, through the preferences
// object, the grid's editors or simulated mouse clicks. The results are checked on several sides:
// the text in the cells, the units in the store and the entries in the undo history. Window events
// arrive through the event loop, so the tests pump it until a condition holds before they look.
// The command history and the user settings are shared beyond one test, so command counts are
// compared with an earlier count and stored layouts are cleared where the first size matters.
std::string U(const vork::String& s)
{
    return vork::toUtf8(s);
}

// Holds the frame, its setup and that setup's preferences. The frame is a plain pointer because
// wxWidgets deletes windows itself after Destroy; the other two are shared with the program.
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
        // The dialog goes first, while the setup it shows is still in the frame; then the setup is
        // taken out and the frame destroyed. Destroy only queues a top-level window for deletion,
        // so the pumping at the end gives the event loop time to carry it out.
        if (UnitPreferencesDialog* dialog = frame->unitPreferencesDialog())
            dialog->Destroy();
        frame->setSetup(nullptr);
        frame->Destroy();
        pumpFor(50);
    }
    // Shows the dialog and waits until it is on the screen, which clicks and screenshots need.
    // Returns null when the frame has no dialog, and the one already there when it is open.
    UnitPreferencesDialog* open()
    {
        frame->showUnitPreferences();
        UnitPreferencesDialog* dialog = frame->unitPreferencesDialog();
        if (dialog)
            pumpUntil([&] { return dialog->IsShownOnScreen(); });
        return dialog;
    }
    // The row is counted as shown, which differs from the row in the store once the list is
    // sorted.
    std::string cell(UnitPreferencesDialog* dialog, int row, int column)
    {
        return U(dialog->grid()->cellText(row, column));
    }
    // Clicks the check box as a user does.
    void clickBox(UnitPreferencesDialog* dialog)
    {
        vork::gui::wx::CheckBox* box = dialog->autoApplyBox();
        wxUIActionSimulator sim;
        // Eight pixels in from the left edge at half height, so a box 20 pixels high is hit at (8,
        // 10). The short pumping lets the move arrive before the click.
        sim.MouseMove(box->GetScreenPosition() + wxPoint(8, box->GetSize().y / 2));
        pumpFor(30);
        // Does not wait for the effect of the click; the caller pumps until it sees it.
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
    // Row 2 is the speed, as the stored texts below show. Its US text is kept to compare with
    // after the preset and after the undo.
    const std::string usSpeed = cell(dialog, 2, 1);
    pumpFor(150);
    vork::gui::wx::testing::saveScreenshot(dialog, "unit-preferences");

    vork::CommandHistory& history = appCommandHistory();
    const int before = history.commandCount();
    prefs->applyPresetSi();
    EXPECT_EQ(history.commandCount(), before + 1);
    // The newest command stands in row commandCount, not one below it: with one command it is row
    // 1.
    EXPECT_EQ(U(history.text(vork::ModelIndex(history.commandCount(), 0), vork::RoleDisplay)), "Set units preset (SI)");
    EXPECT_NE(cell(dialog, 2, 1), usSpeed);
    EXPECT_EQ(U(prefs->model().at(2)->units().text()), "speed:kph");
    history.undo();
    // The undo has to reach both the cell and the store, so both are compared.
    EXPECT_EQ(cell(dialog, 2, 1), usSpeed);
    EXPECT_EQ(U(prefs->model().at(2)->units().text()), "speed:mph");
}

TEST_F(UnitDialogFixture, AutoApplyIsConfirmedAndUndone)
{
    // Starts from off, so that the first click asks to switch on. This comes before the commands
    // are counted, so the count below does not include it.
    prefs->setAutoApply(false);
    UnitPreferencesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->autoApplyBox()->GetValue());
    vork::CommandHistory& history = appCommandHistory();
    const int before = history.commandCount();

    std::string text;
    {
        // The handler has to end the dialog, otherwise its modal loop would go on. The block ends
        // this answerer before the next one is made, so the two answers cannot mix.
        DialogAnswerer cancel("unit-preferences-confirm", [&](wxDialog* d) {
            text = shelltest::dialogText(d);
            d->EndModal(wxID_CANCEL);
        });
        clickBox(dialog);
        ASSERT_TRUE(pumpUntil([&] { return cancel.count() == 1; }));
        // The handler runs inside the modal loop; the extra pumping lets the code that opened the
        // dialog finish before the results are read.
        pumpFor(30);
    }
    EXPECT_NE(text.find("Automatically apply units?"), std::string::npos) << text;
    EXPECT_NE(text.find("Apply"), std::string::npos) << text;
    // The click itself ticks the box, so after a cancel it has to be set back, with no command
    // added.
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
    // One confirmed click makes exactly one command, so a single undo takes it back.
    ASSERT_EQ(history.commandCount(), before + 1);
    EXPECT_EQ(U(history.text(vork::ModelIndex(history.commandCount(), 0), vork::RoleDisplay)),
        "Auto-apply unit preferences: true");

    history.undo();
    EXPECT_FALSE(prefs->autoApply());
    // Here the preference changes without a click, and the box has to follow it.
    EXPECT_FALSE(dialog->autoApplyBox()->GetValue());

    // Switching off asks nothing.
    history.redo();
    EXPECT_TRUE(dialog->autoApplyBox()->GetValue());
    // Stands ready in case a question does come: it would be cancelled instead of holding up the
    // test, and the count checked at the end would give it away.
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
    // Any entry other than the current one will do: 1 when 0 is selected, otherwise 0. That is why
    // at least two entries are required above.
    const int other = current == 0 ? 1 : 0;
    // SetSelection sends no event, so the one a user's pick would cause is built and delivered by
    // hand.
    choice->SetSelection(other);
    wxCommandEvent pick(wxEVT_CHOICE, choice->GetId());
    pick.SetInt(other);
    pick.SetEventObject(choice);
    choice->ProcessWindowEvent(pick);
    EXPECT_NE(U(prefs->model().at(2)->units().text()), "speed:mph");
    // The editor stays open and unchanged.
    EXPECT_EQ(dialog->grid()->editor(), editor);
    EXPECT_EQ(choice->GetSelection(), other);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this prefix. The rest depends on the unit picked.
    EXPECT_EQ(U(appCommandHistory().text(vork::ModelIndex(appCommandHistory().commandCount(), 0), vork::RoleDisplay))
                  .rfind("Change unit preference: ", 0),
        0u);

    // A preset applied while the editor is open reopens it on the same cell.
    prefs->applyPresetUs();
    ASSERT_NE(dialog->grid()->editor(), nullptr);
    EXPECT_EQ(dialog->grid()->currentRow(), 2);
    EXPECT_EQ(dialog->grid()->currentColumn(), 1);
    // Fetched again from the grid, because the earlier pointer belongs to the editor the preset
    // closed.
    auto* reopened = dynamic_cast<wxChoice*>(dialog->grid()->editor());
    ASSERT_NE(reopened, nullptr);
    // The setup began with the US units, so the preset leads back to the entry selected at first.
    EXPECT_EQ(reopened->GetSelection(), current);
}

TEST_F(UnitDialogFixture, TheEditorOpensOnTheUnitOfItsRowInEveryStoredForm)
{
    UnitPreferencesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    vork::gui::wx::ModelGridAuto* grid = dialog->grid();
    const int rows = prefs->model().size();
    int temperature = -1;
    for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE(row);
        // A null result means that the cell has no editor.
        EXPECT_EQ(grid->editCell(row, 0, true), nullptr) << "the quantity column is not edited";
        auto* choice = dynamic_cast<wxChoice*>(grid->editCell(row, 1, true));
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(U(choice->GetStringSelection()), cell(dialog, row, 1));
        // The temperature row is recognised by its list of units, so the test does not rely on its
        // position.
        if (choice->FindString(wxString::FromUTF8("\u00b0C")) != wxNOT_FOUND)
            temperature = row;
        // Cancel closes the editor without taking a value from it, so the loop leaves the units as
        // they were.
        grid->endEdit(vork::CloseEditorAction::Cancel);
    }
    ASSERT_GE(temperature, 0);
    // a setup may name the unit by its symbol or its name instead of its plain key
    std::shared_ptr<UnitPreference> row = prefs->model().at(temperature);
    // All three forms must select the same entry. The length is passed in bytes: the degree sign
    // takes two in UTF-8, so the first form is 3 long.
    for (const char* form : { "\u00b0C", "Celsius", "C" }) {
        SCOPED_TRACE(form);
        // Changes a copy, so the quantity stays as it was and just the unit's spelling differs.
        vork::UnitAndQuantity units = row->units();
        units.unit = vork::String::fromUtf8(form, std::strlen(form));
        row->setUnits(units);
        auto* choice = dynamic_cast<wxChoice*>(grid->editCell(temperature, 1, true));
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->GetStringSelection(), wxString::FromUTF8("\u00b0C"));
        grid->endEdit(vork::CloseEditorAction::Cancel);
    }
}

TEST_F(UnitDialogFixture, AColumnHeaderClickSortsTheRowsNotTheStore)
{
    UnitPreferencesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    UnitPreferencesModel& model = prefs->model();
    const int n = model.size();
    ASSERT_EQ(n, 6);
    // Taken before any click, to show at the end that sorting left the store alone.
    std::vector<std::string> storeOrder;
    for (int r = 0; r < n; ++r)
        storeOrder.push_back(U(model.at(r)->units().text()));
    // until a header is clicked the rows stand in store order
    for (int r = 0; r < n; ++r)
        EXPECT_EQ(cell(dialog, r, 0), U(model.text(vork::ModelIndex(r, 0), vork::RoleDisplay)));

    auto shownColumn = [&](int column) {
        std::vector<std::string> out;
        for (int r = 0; r < n; ++r)
            out.push_back(cell(dialog, r, column));
        return out;
    };
    // Works out the sorted column from the store's own texts, independently of the proxy under
    // test. Upper and lower case count as equal.
    auto expected = [&](int column, bool ascending) {
        std::vector<std::string> out;
        for (int r = 0; r < n; ++r)
            out.push_back(U(model.text(vork::ModelIndex(r, column), vork::RoleDisplay)));
        auto lower = [](std::string t) {
            // The cast matters for bytes outside ASCII, such as those of a degree sign: as a
            // negative char they would be out of range for tolower.
            for (char& ch : t)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return t;
        };
        // Descending swaps the operands instead of reversing the result, so equal texts keep their
        // store order in both directions.
        std::stable_sort(out.begin(), out.end(), [&](const std::string& a, const std::string& b) {
            return ascending ? lower(a) < lower(b) : lower(b) < lower(a);
        });
        return out;
    };

    // A std::function, because the search calls itself by name. It goes depth first and returns
    // the first header it meets, or null.
    std::function<vork::gui::wx::HeaderView*(wxWindow*)> findHeader = [&](wxWindow* w) -> vork::gui::wx::HeaderView* {
        if (auto* h = dynamic_cast<vork::gui::wx::HeaderView*>(w))
            return h;
        for (wxWindow* child : w->GetChildren())
            if (vork::gui::wx::HeaderView* h = findHeader(child))
                return h;
        return nullptr;
    };
    vork::gui::wx::HeaderView* header = findHeader(dialog);
    ASSERT_NE(header, nullptr);
    wxUIActionSimulator sim;
    // Twelve pixels in from either end falls into the first and the last column without knowing
    // their widths.
    const wxPoint quantity = header->GetScreenPosition() + wxPoint(12, header->GetSize().y / 2);
    const wxPoint unit = header->GetScreenPosition() + wxPoint(header->GetSize().x - 12, header->GetSize().y / 2);
    struct Step
    {
        const char* name;
        wxPoint at;
        int column;
        bool ascending;
    };
    // The order matters, as each step starts from the sorting the one before left: the second
    // click on the same header turns the direction round.
    const Step steps[] = {
        { "Quantity ascending", quantity, 0, true },
        { "Quantity descending", quantity, 0, false },
        { "Unit ascending", unit, 1, true },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        sim.MouseMove(step.at);
        // The click lands wherever the pointer is, so its arrival is awaited first.
        pumpUntil([&] { return wxGetMousePosition() == step.at; });
        // Read before the click so that the wait can see a change. A second click on the same
        // header changes just the mode, a click on another header the column, so either one ends
        // the wait.
        const int column = dialog->sortProxy().sortColumn();
        const vork::ModelSortMode mode = dialog->sortProxy().sortMode();
        sim.MouseClick();
        pumpUntil([&] { return dialog->sortProxy().sortColumn() != column || dialog->sortProxy().sortMode() != mode; });
        pumpFor(30);
        EXPECT_EQ(shownColumn(step.column), expected(step.column, step.ascending));
    }
    // the store keeps its order, and an edit in the sorted list reaches the row shown
    std::vector<std::string> after;
    for (int r = 0; r < n; ++r)
        after.push_back(U(model.at(r)->units().text()));
    EXPECT_EQ(after, storeOrder);
    int shownSpeed = -1;
    // Looks for the shown row that carries the quantity of store row 2. After sorting by unit it
    // may stand anywhere in the list.
    for (int r = 0; r < n; ++r)
        if (cell(dialog, r, 0) == U(model.text(vork::ModelIndex(2, 0), vork::RoleDisplay)))
            shownSpeed = r;
    ASSERT_GE(shownSpeed, 0);
    auto* choice = dynamic_cast<wxChoice*>(dialog->grid()->editCell(shownSpeed, 1, true));
    ASSERT_NE(choice, nullptr);
    // The editor is opened by shown row and must offer that row's unit, which fails if the row is
    // not mapped back through the sorting.
    EXPECT_EQ(U(choice->GetStringSelection()), cell(dialog, shownSpeed, 1));
    dialog->grid()->endEdit(vork::CloseEditorAction::Cancel);
}

TEST_F(UnitDialogFixture, OneDialogAndItsLayoutIsKept)
{
    UnitPreferencesDialog* first = open();
    ASSERT_NE(first, nullptr);
    // Asking again while the dialog is open must give the same window, not a second one.
    EXPECT_EQ(open(), first);

    // A size set here on purpose, so that finding it again later shows it was restored.
    first->SetSize(first->FromDIP(wxSize(520, 460)));
    pumpFor(50);
    const wxSize size = first->GetSize();
    first->Close();
    // Once the frame no longer has the dialog, first must not be used any more; the values needed
    // later were copied before.
    ASSERT_TRUE(pumpUntil([&] { return frame->unitPreferencesDialog() == nullptr; }));
    EXPECT_FALSE(U(UserSettings::instance().getValue("UnitPreferencesDialog/geometry", vork::String()).toString()).empty());
    const std::string columns
        = U(UserSettings::instance().getValue("UnitPreferencesDialog/grid/columns", vork::String()).toString());
    EXPECT_FALSE(columns.empty());

    UnitPreferencesDialog* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetSize(), size);
    // The widths are compared in the form in which they are stored.
    EXPECT_EQ(U(second->grid()->saveColumnWidths()), columns);
}

// the six quantities of a new setup with their units, the check box and the buttons, at the first size
TEST_F(UnitDialogFixture, LayoutTable)
{
    // at the first size: not at the one an earlier test left stored
    UserSettings::instance().setValue("UnitPreferencesDialog/geometry", vork::String());
    // The column widths are cleared along with the size, since stored ones would shift the cells
    // in the table.
    UserSettings::instance().setValue("UnitPreferencesDialog/grid/columns", vork::String());
    UnitPreferencesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*dialog, QOR_TEST_DATA "/layouts/unit_preferences_dialog.txt"));
}

// the quantity column narrows to 48 px and no further; the unit column takes what it gives up
TEST_F(UnitDialogFixture, TheQuantityColumnNarrowsToFortyEightPixels)
{
    UserSettings::instance().setValue("UnitPreferencesDialog/grid/columns", vork::String());
    UnitPreferencesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    vork::gui::GridAxis* columns = dialog->grid()->columnAxis();
    ASSERT_EQ(columns->count(), 2);
    // Measured before any change, because narrowing one column has to leave this sum as it is.
    const float total = columns->size(0) + columns->size(1);
    const float start = columns->size(0);
    dialog->grid()->setColumnSize(0, float(dialog->FromDIP(100)));
    EXPECT_LT(columns->size(0), start);
    // A width above the floor is taken as asked: 100 must not fall straight to 48.
    EXPECT_GT(columns->size(0), float(dialog->FromDIP(60)));
    const struct
    {
        const char* name;
        // 48 is accepted as it stands, while 47 and 5 both have to end at 48.
        int asked;
    } floors[] = { { "at the floor", 48 }, { "below the floor", 47 }, { "far below", 5 } };
    for (const auto& c : floors) {
        SCOPED_TRACE(c.name);
        // Widens the column again first. Otherwise the later cases would start at 48 and pass even
        // if the call did nothing.
        dialog->grid()->setColumnSize(0, float(dialog->FromDIP(100)));
        dialog->grid()->setColumnSize(0, float(dialog->FromDIP(c.asked)));
        EXPECT_NEAR(columns->size(0), float(dialog->FromDIP(48)), 0.01f);
        EXPECT_NEAR(columns->size(0) + columns->size(1), total, 0.01f);
    }
}

TEST_F(UnitDialogFixture, HelpOfAnUnknownIdFails)
{
    UnitPreferencesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    try {
        vork::gui::wx::setWindowHelp("UnitPreferencesDialog/nothing", dialog->grid());
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test through the framework.
        ADD_FAILURE() << "no exception";
    } catch (const vork::HelpIdNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Help ID not found: UnitPreferencesDialog/nothing");
    }
}

} // namespace
