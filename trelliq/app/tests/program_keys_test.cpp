// The keyboard and the dialogs of the started program as GTK users expect them: the main window's
// shortcuts and menu letters from every focus, the shortcut list with the menu's keys, Escape and a
// Close button on About and Unit Preferences, dialogs that keep their size and open over the main
// window, Enter for Ok in Select Units and mouse clicks on the Import CAN tree's check boxes.
#include "trelliq/app/tests/program_harness.h"
#include "trelliq/app/tests/x_popups.h"

#include "trelliq/app/about_box.h"
#include "trelliq/app/action_config_dialog.h"
#include "trelliq/app/action_schemes.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/main_window_keys.h"
#include "trelliq/alarms/timer_quick_setup_dialogs.h"
#include "trelliq/app/unit_preferences_dialog.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/screens/gui/library_dialog.h"
#include "trelliq/setup/screen.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/gui/screen_panel.h"
#include "trelliq/screens/gui/screen_editor.h"
#include "trelliq/can/gui/can_tab.h"
#include "trelliq/can/gui/import_dialogs.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/setup/setup.h"
#include "vork/grid/model_grid.h"
#include "trelliq/settings/themes.h"
#include "vork/grid/abstract_grid.h"
#include "vork/grid/tree_grid.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/gui/ui_action.h"
#include "vork/model/model.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace programtest;
using vork::gui::wx::testing::DialogAnswerer;

std::string idOf(const vork::gui::wx::UiAction* action)
{
    return action ? vork::toUtf8(action->helpId()) : "<none>";
}

TEST(ProgramKeys, ShortcutsAreFoundByTheirKeys)
{
    const AppActions& actions = *frame().actions();
    struct Row
    {
        int modifiers;
        int key;
        // Passed on as the last argument of the lookup. With it set, Ctrl+O still finds its
        // action, while the copy, paste and redo keys below must find none.
        bool inEntry;
        const char* action;
    };
    // The letter's case does not matter: Ctrl with 'o' and with 'O' both give fileOpen. Shift
    // counts through the modifiers alone, which is how Ctrl+S and Ctrl+Shift+S reach different
    // actions.
    const Row rows[] = {
        { wxMOD_CONTROL, 'N', false, "actions/fileNew" },
        { wxMOD_CONTROL, 'o', false, "actions/fileOpen" },
        { wxMOD_CONTROL, 'O', true, "actions/fileOpen" },
        // the main window's Exit before the context action of the same key
        { wxMOD_CONTROL, 'Q', false, "actions/exit" },
        { wxMOD_CONTROL, 'S', false, "actions/fileSave" },
        { wxMOD_CONTROL | wxMOD_SHIFT, 'S', false, "actions/fileSaveAs" },
        { wxMOD_NONE, WXK_F7, false, "actions/uploadToDisplay" },
        // plain keys, other modifiers and an entry's editing keys are no shortcuts here
        { wxMOD_NONE, 'N', false, "<none>" },
        { wxMOD_SHIFT, 'N', false, "<none>" },
        { wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT, 'N', false, "<none>" },
        { wxMOD_CONTROL, 'C', true, "<none>" },
        { wxMOD_CONTROL, 'V', true, "<none>" },
        { wxMOD_CONTROL | wxMOD_SHIFT, 'Z', true, "<none>" },
    };
    newSetup();
    // the window's actions follow the new setup when it next updates them, as before a user's key
    vork::gui::wx::UiAction* save = actions.find("actions/fileSave");
    // Without this wait the Ctrl+S row could fail, because a disabled action is not found by its
    // key, as the check after the loop shows.
    ASSERT_TRUE(waitUntil([save] { return save->isEnabled(); })) << "Save never followed the new setup";
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " " + std::to_string(row.modifiers) + "+" + std::to_string(row.key));
        vork::gui::wx::UiAction* found = shortcutAction(actions, row.modifiers, row.key, row.inEntry);
        EXPECT_EQ(idOf(found), row.action);
    }
    // a disabled action takes no key
    const bool enabled = save->isEnabled();
    save->setEnabled(false);
    EXPECT_EQ(shortcutAction(actions, wxMOD_CONTROL, 'S', false), nullptr);
    // The main window and its actions are shared with the other tests, so the state read before is
    // put back instead of leaving Save disabled.
    save->setEnabled(enabled);
    // the menus' letters
    EXPECT_EQ(vork::gui::wx::menuOfMnemonic(frame().GetMenuBar(), 'F'), 0);
    EXPECT_EQ(vork::gui::wx::menuOfMnemonic(frame().GetMenuBar(), 'f'), 0);
    // A character that is no menu's letter and a key code of 0 both give -1, since 0 is already
    // the index of the first menu.
    EXPECT_EQ(vork::gui::wx::menuOfMnemonic(frame().GetMenuBar(), '#'), -1);
    EXPECT_EQ(vork::gui::wx::menuOfMnemonic(frame().GetMenuBar(), 0), -1);
}

TEST(ProgramKeys, TheShortcutListShowsTheMenusKeysForNewOpenAndExit)
{
    trigger("actions/keyboardShortcuts");
    ActionConfigDialog* keys = nullptr;
    // The condition stores the dialog and tests it in one step. The assertion ends the test on a
    // timeout, so the lines below do not run with a null pointer.
    ASSERT_TRUE(waitUntil([&] { return (keys = shownTopLevel<ActionConfigDialog>()) != nullptr; }));
    struct Row
    {
        const char* id;
        const char* shortcut;
    };
    for (const Row& row : { Row { "actions/fileNew", "Ctrl+N" }, Row { "actions/fileOpen", "Ctrl+O" },
             Row { "actions/exit", "Ctrl+Q" }, Row { "actions/fileSave", "Ctrl+S" } }) {
        SCOPED_TRACE(row.id);
        ActionInfo* info = keys->model().find(row.id);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(vork::toUtf8(info->shortcutText()), row.shortcut);
        // The shown key must also be the action's default one. A key that had been reassigned to
        // the same text would not be enough if the entry no longer counted as default.
        EXPECT_TRUE(info->isDefault());
        // the menu shows the same key
        const vork::gui::wx::UiAction* action = frame().actions()->find(row.id);
        // The action's id doubles as the menu item's id, which ties the entry of the shortcut list
        // to its item in the bar.
        wxMenuItem* item = frame().GetMenuBar()->FindItem(action->id());
        ASSERT_NE(item, nullptr);
        // GetItemLabel returns the full label with its accelerator, for example a name followed by
        // a tab and "Ctrl+N". GetItemLabelText would strip that part and the search would find
        // nothing.
        EXPECT_NE(item->GetItemLabel().Find(wxString::FromUTF8(row.shortcut)), wxNOT_FOUND)
            << item->GetItemLabel().utf8_string();
    }
    vork::gui::wx::testing::saveScreenshot(keys, "keys-shortcut-list");
    keys->Close();
}

// Every command of the shortcut list but the context menus' is in a menu of the bar, where the user
// sees its key.
TEST(ProgramKeys, EveryCommandOfTheShortcutListIsInTheMenus)
{
    newSetup();
    for (const auto& [category, ids] : ActionGroupModel::categoryIds()) {
        if (category == vork::String("Context Menu"))
            continue;
        for (const std::string& id : ids) {
            SCOPED_TRACE(id);
            const vork::gui::wx::UiAction* action = frame().actions()->find(id.c_str());
            ASSERT_NE(action, nullptr);
            // FindItem on the menu bar also looks inside submenus, so a command may sit at any
            // depth and still pass.
            EXPECT_NE(frame().GetMenuBar()->FindItem(action->id()), nullptr) << "not in the menus";
        }
    }
}

/// Where the keyboard is before a key: the page and the window in it that has the focus.
struct Focus
{
    const char* name;
    ConfigurePage page;
    bool sidebar; ///< the sidebar instead of the page's grid
};

// Puts the keyboard focus at the place the parameter names before the test's body runs. A failed
// assertion in SetUp makes GoogleTest skip the body, so no key is sent from an unknown focus.
class KeysFromEveryFocus : public ::testing::TestWithParam<Focus>
{
protected:
    void SetUp() override
    {
        newSetup();
        ConfigureTab& tab = configureTab();
        AppPanel* page = tab.page(GetParam().page);
        ASSERT_NE(page, nullptr);
        tab.selectPage(page);
        // Focus can't be given to a window that is not on screen yet, so the page must have
        // appeared before its grid or the sidebar is focused.
        ASSERT_TRUE(waitUntil([&] { return page->IsShownOnScreen(); }));
        // A null target means that the page's grid is wanted. If the page has no grid either, the
        // target stays null and the assertion below reports it.
        wxWindow* target = GetParam().sidebar ? static_cast<wxWindow*>(tab.sidebar()) : nullptr;
        if (!target)
            if (auto* grid = descendant<vork::gui::wx::AbstractGrid>(page))
                target = grid->viewport();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(target));
    }
};

TEST_P(KeysFromEveryFocus, CtrlOOpensTheOpenDialog)
{
    std::vector<std::string> titles;
    // The handler has to exist before the key is sent, because the Open dialog is modal. It notes
    // the title as proof that a dialog came up and cancels it so that its modal loop ends.
    DialogAnswerer answer("keys-open", [&](wxDialog* d) {
        titles.push_back(d->GetTitle().utf8_string());
        d->EndModal(wxID_CANCEL);
    });
    // The simulator sends a real key press to whatever has the focus, so the key takes the same
    // way through the focused window as a user's. Calling the action directly would prove nothing
    // about the focus.
    wxUIActionSimulator sim;
    sim.Char('o', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return !titles.empty(); }, 5000)) << "Ctrl+O opened nothing";
}

TEST_P(KeysFromEveryFocus, AltFOpensTheFileMenu)
{
    int opened = 0;
    // Kept in a named variable because Unbind must be given the same function object that was
    // bound. A second lambda with the same text would not match.
    auto onOpen = [&](wxMenuEvent& event) {
        ++opened;
        // Skip lets the window's other handlers of this event run too, so that counting does not
        // change how the menu opens.
        event.Skip();
    };
    frame().Bind(wxEVT_MENU_OPEN, onOpen);
    wxUIActionSimulator sim;
    sim.Char('f', wxMOD_ALT);
    EXPECT_TRUE(waitUntil([&] { return opened > 0; }, 5000)) << "Alt+F opened no menu";
    vork::gui::wx::testing::saveScreenshot(&frame(), std::string("keys-file-menu-") + GetParam().name);
    sim.Char(WXK_ESCAPE);
    sim.Char(WXK_ESCAPE);
    // The condition is never true, so this is a plain pause of 100 ms that gives the Escape keys
    // time to act. The result is ignored on purpose.
    waitUntil([] { return false; }, 100);
    // The handler holds a reference to the local counter. Left bound, it would write to a dead
    // variable when a menu opens in a later test.
    frame().Unbind(wxEVT_MENU_OPEN, onOpen);
}

// One Escape closes an open menu of the bar, whatever key its items hold.
TEST(ProgramKeys, EscapeClosesAnOpenMenu)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    tab.selectPage(tab.designTab());
    ASSERT_TRUE(waitUntil([&] { return tab.designTab()->IsShownOnScreen(); }));
    struct Way
    {
        const char* name;
        char letter; // Alt and the menu's letter, else a click on its title
        int titleX; // where the title is on the bar
    };
    // A letter of 0 selects the mouse branch, and titleX counts there in pixels from the bar's
    // left edge: 18 lies on File and 55 on Edit. The keyboard rows leave titleX unused.
    for (const Way way : { Way { "File by Alt+F", 'f', 0 }, Way { "Edit by Alt+E", 'e', 0 },
             Way { "File by a click", 0, 18 }, Way { "Edit by a click", 0, 55 } }) {
        SCOPED_TRACE(way.name);
        // Focus returns to the canvas for each way, so the four start from the same place whatever
        // the previous menu left behind.
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(&tab.designTab()->editor()->canvas()));
        wxUIActionSimulator sim;
        if (way.letter) {
            sim.Char(way.letter, wxMOD_ALT);
        } else {
            const wxRect bar = frame().GetMenuBar()->GetScreenRect();
            // Half the bar's height keeps the click in the middle of the title's row. With the bar
            // at x 100, for instance, the Edit click lands at x 155.
            const wxPoint title(bar.x + way.titleX, bar.y + bar.height / 2);
            sim.MouseMove(title);
            // The click happens wherever the pointer is at that moment, so the move has to have
            // arrived first.
            waitUntil([&] { return wxGetMousePosition() == title; }, 2000);
            sim.MouseClick();
        }
        ASSERT_TRUE(waitUntil([] { return !viewablePopups().empty(); }, 5000)) << "the menu did not open";
        waitUntil([] { return false; }, 200);
        // Counted after the pause, when the menu's popups have settled. The check after Escape
        // compares with this number and asks for fewer, so with two popups open one closing is
        // enough.
        const std::size_t open = viewablePopups().size();
        // Gathered while the menu is still up, for the failure message: the sizes help to tell
        // which popup stayed open.
        std::string sizes;
        for (const PopupRect& r : viewablePopups())
            sizes += std::to_string(r.width) + "x" + std::to_string(r.height) + " ";
        sim.Char(WXK_ESCAPE);
        EXPECT_TRUE(waitUntil([open] { return viewablePopups().size() < open; }, 3000)) << "Escape left the menu open " << sizes;
        // Clears what is left after a failed check, with at most three more Escapes, so that the
        // next way does not take an old popup for its own menu. When the first Escape closed
        // everything the loop does not run.
        for (int more = 0; more < 3 && !viewablePopups().empty(); ++more) {
            sim.Char(WXK_ESCAPE);
            waitUntil([] { return viewablePopups().empty(); }, 1000);
        }
    }
}

// The last argument turns the parameter's name into the test's suffix, such as ChannelList.
// GoogleTest accepts letters, digits and underscores there and needs the names to be unique. Three
// places and two tests give six runs.
INSTANTIATE_TEST_SUITE_P(Focus, KeysFromEveryFocus,
    ::testing::Values(Focus { "ChannelList", ConfigurePage::Channels, false },
        Focus { "Sidebar", ConfigurePage::Channels, true }, Focus { "AlarmList", ConfigurePage::Alarms, false }),
    [](const ::testing::TestParamInfo<Focus>& info) { return std::string(info.param.name); });

TEST(ProgramKeys, EscapeAndCloseEndAboutAndUnitPreferences)
{
    newSetup();
    // About: Escape, then its Close button
    for (const bool escape : { true, false }) {
        SCOPED_TRACE(escape ? "Escape" : "Close");
        bool closed = false;
        bool hasClose = false;
        DialogAnswerer answer("keys-about", [&](wxDialog* d) {
            // The cast also yields null when a window has the id but is not a button, so the check
            // asks for a real button.
            hasClose = dynamic_cast<wxButton*>(d->FindWindow(wxID_CLOSE)) != nullptr;
            if (escape) {
                vork::gui::wx::testing::pressKey(d, WXK_ESCAPE);
            } else if (!vork::gui::wx::testing::clickButton(d, wxID_CLOSE)) {
                // Without a button to click the dialog would stay modal and the test would hang,
                // so it is ended here. closed remains false and the expectation below fails.
                d->EndModal(wxID_ABORT);
                return;
            }
            // Waiting inside the handler shows whether the key or the button ended the dialog by
            // itself. The forced end that follows a timeout comes after closed is set, so it can't
            // be mistaken for a success.
            closed = waitUntil([d] { return !d->IsModal(); }, 3000);
            if (!closed)
                d->EndModal(wxID_ABORT);
        });
        trigger("actions/about");
        EXPECT_TRUE(hasClose) << "About has no Close button";
        EXPECT_TRUE(closed);
    }
    // Unit Preferences: Escape with the focus in its grid, then the Close button
    for (const bool escape : { true, false }) {
        SCOPED_TRACE(escape ? "Escape" : "Close");
        trigger("actions/unitPreferences");
        UnitPreferencesDialog* units = nullptr;
        // This dialog is looked for among the shown windows and driven from the test itself, while
        // About is driven from within a DialogAnswerer handler.
        ASSERT_TRUE(waitUntil([&] { return (units = shownTopLevel<UnitPreferencesDialog>()) != nullptr; }));
        auto* close = dynamic_cast<wxButton*>(units->FindWindow(wxID_CLOSE));
        ASSERT_NE(close, nullptr) << "Unit Preferences has no Close button";
        EXPECT_EQ(close->GetLabel(), "Close");
        if (escape) {
            // The grid's viewport is the window that takes its keys. Escape has to get from there
            // to the dialog instead of ending in the grid.
            ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(units->grid()->viewport()));
            wxUIActionSimulator().Char(WXK_ESCAPE);
        } else {
            vork::gui::wx::testing::clickButton(units, wxID_CLOSE);
        }
        EXPECT_TRUE(waitUntil([] { return shownTopLevel<UnitPreferencesDialog>() == nullptr; }, 3000));
        // A dialog that did not close is destroyed here. Otherwise the second pass would find the
        // old one through shownTopLevel and test that.
        if (UnitPreferencesDialog* still = shownTopLevel<UnitPreferencesDialog>())
            still->Destroy();
    }
}

/// Puts the main window at one of three places, none of them over the screen's middle.
void moveMainWindow(int place)
{
    // Places 0, 1 and 2 give the top left corners (30,20), (100,60) and (170,100).
    const wxPoint at(30 + 70 * place, 20 + 40 * place);
    frame().SetSize(wxRect(at, wxSize(900, 640)));
    // The window manager may move the window some time after SetSize returns, and a dialog centred
    // before that would be measured against the wrong place.
    waitUntil([at] { return frame().GetScreenRect().GetTopLeft() == at; }, 2000);
}

/// The distance of a window's centre from its parent's.
int offCentre(wxWindow* window, wxWindow* parent)
{
    const wxRect a = window->GetScreenRect();
    const wxRect b = parent->GetScreenRect();
    // Both centres are in screen coordinates, so the parent's own position drops out of the
    // difference.
    const wxPoint d = (a.GetTopLeft() + a.GetSize() / 2) - (b.GetTopLeft() + b.GetSize() / 2);
    // The larger of the two axis distances, not the straight line: an offset of 3 across and -7
    // down gives 7. A limit on the result therefore holds for both axes.
    return std::max(std::abs(d.x), std::abs(d.y));
}

TEST(ProgramKeys, SelectUnitsKeepsItsSizeOpensOverTheWindowAndTakesEnterForOk)
{
    KeepMainWindowPlace keep;
    newSetup();
    wxSize first;
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening + 1));
        // the main window away from the screen's middle, elsewhere at each opening: a dialog over it
        // is neither over the screen's middle nor where it was last time
        moveMainWindow(opening);
        auto* dialog = new UnitSelectorDialog(&frame(), "Select Units", frame().setup()->unitQuantityModel(), "");
        int answer = 0;
        wxSize size;
        // Starts far above the tolerance of 8 pixels, so the position check fails if the handler
        // never measures the dialog.
        int off = 1 << 20;
        bool cancelShown = false;
        // ShowModal does not return while the dialog is open, so its size and position are read in
        // here and checked afterwards from the captured variables.
        DialogAnswerer watch("keys-select-units", [&](wxDialog* d) {
            waitUntil([d] { return d->IsShownOnScreen(); }, 2000);
            size = d->GetSize();
            off = offCentre(d, &frame());
            wxWindow* cancel = d->FindWindow(wxID_CANCEL);
            // The button's whole rectangle has to lie inside the client area. One that is cut off
            // at an edge by a single pixel counts as not shown.
            cancelShown = cancel && d->GetClientRect().Contains(wxRect(cancel->GetPosition(), cancel->GetSize()));
            // The first two openings serve the size and position checks and are cancelled. The
            // third one goes on to Enter.
            if (opening < 2) {
                d->EndModal(wxID_CANCEL);
                return;
            }
            // Enter with the focus in the units list answers Ok
            auto* units = descendant<vork::gui::wx::AbstractGrid>(d);
            if (!units || !vork::gui::wx::testing::focusForTyping(units->viewport())) {
                // Any answer other than wxID_OK makes the Enter check below fail, so a missing
                // list or a refused focus is reported there instead of leaving the dialog open.
                d->EndModal(wxID_ABORT);
                return;
            }
            wxUIActionSimulator().Char(WXK_RETURN);
            if (!waitUntil([d] { return !d->IsModal(); }, 3000))
                d->EndModal(wxID_ABORT);
        });
        answer = dialog->ShowModal();
        dialog->Destroy();
        // The first opening sets the size that the second and third are compared with.
        if (opening == 0)
            first = size;
        EXPECT_EQ(size, first) << "the dialog changed its size";
        EXPECT_LE(off, 8) << "the dialog is not over the main window";
        EXPECT_TRUE(cancelShown) << "Cancel is cut off";
        if (opening == 2) {
            EXPECT_EQ(answer, wxID_OK) << "Enter did not answer Ok";
        }
    }
}

// Select Units opens with the keyboard in its list, so the arrows choose at once.
TEST(ProgramKeys, SelectUnitsOpensWithTheFocusInItsList)
{
    newSetup();
    for (const char* quantity : { "", "speed" }) {
        SCOPED_TRACE(*quantity ? "one quantity" : "every quantity");
        auto* dialog = new UnitSelectorDialog(&frame(), "Select Units", frame().setup()->unitQuantityModel(), quantity);
        bool inList = false;
        DialogAnswerer answer("keys-select-units-focus", [&](wxDialog* d) {
            // Polled, since the focus may arrive shortly after the dialog appears.
            inList = waitUntil(
                [d] {
                    wxWindow* focus = wxWindow::FindFocus();
                    auto* viewport = dynamic_cast<vork::gui::wx::GridViewport*>(focus);
                    // The main window has grids with viewports of their own, so the focused one
                    // must also belong to this dialog.
                    return viewport && wxGetTopLevelParent(viewport) == d;
                },
                3000);
            d->EndModal(wxID_CANCEL);
        });
        dialog->ShowModal();
        dialog->Destroy();
        EXPECT_TRUE(inList) << "the focus is not in a list";
    }
}

// The screen library dialog: Tab reaches its tiles, the tile the keyboard is on shows selected, and
// Return takes it.
TEST(ProgramKeys, TheScreenLibraryTakesTheKeyboard)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    tab.selectPage(tab.designTab());
    ASSERT_TRUE(waitUntil([&] { return tab.designTab()->IsShownOnScreen(); }));
    // a screen with a gauge, which the library lists
    ScreenPanel& canvas = tab.designTab()->editor()->canvas();
    ASSERT_NE(canvas.addGaugeAt(3, GaugePoint { 40, 40 }), nullptr);
    // Taken before the library opens, for the comparison after the screen has been replaced by the
    // chosen tile.
    const int gauges = canvas.page()->item()->childCount(TID_GAUGE);
    waitUntil([] { return false; }, 200);
    canvas.duplicateScreen();
    ScreenLibraryDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<ScreenLibraryDialog>()) != nullptr; }));
    // Taking a tile may destroy the dialog, and the plain pointer would then dangle. The weak
    // reference becomes null instead and can still be asked afterwards.
    wxWeakRef<ScreenLibraryDialog> alive(dialog);
    vork::gui::wx::ModelGrid* tiles = dialog->panel()->grid();
    // The tiles can come after the dialog is shown, and the grid may have no model at first, which
    // is why the model is tested before its rows. In the message, -1 stands for a missing source
    // or model.
    ASSERT_TRUE(waitUntil([&] { return tiles->model() && tiles->model()->rowCount() > 0; }, 10000))
        << "no tiles: " << (dialog->panel()->source() ? dialog->panel()->source()->count() : -1) << " items, "
        << (tiles->model() ? tiles->model()->rowCount() : -1) << " rows";
    // Tab starts from a known button, so the number of presses needed does not depend on where the
    // dialog first puts the focus.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(dialog->cancelButton()));
    // Stands ready before Return is sent, to answer Yes to a question that choosing the tile may
    // raise.
    DialogAnswerer yes("keys-library-question", [](wxDialog* d) { vork::gui::wx::testing::clickButton(d, wxID_YES); });
    wxUIActionSimulator sim;
    bool reached = false;
    // Thirteen presses bound the walk, so a tab order that leaves out the tiles ends in a failure
    // and not in an endless loop.
    for (int press = 0; press < 13 && !reached; ++press) {
        sim.Char(WXK_TAB);
        // The focus moves when the key is processed, not when it is sent. Without the pause the
        // comparison below could still see the previous control.
        waitUntil([] { return false; }, 80);
        reached = wxWindow::FindFocus() == tiles->viewport();
    }
    ASSERT_TRUE(reached) << "Tab never reached the tiles";
    EXPECT_TRUE(waitUntil([&] { return !tiles->selection().isEmpty(); }, 2000)) << "no tile shows where the keyboard is";
    EXPECT_TRUE(dialog->okButton()->IsEnabled());
    vork::gui::wx::testing::saveScreenshot(dialog, std::string("keys-screen-library-") + (isDarkTheme() ? "dark" : "light"));
    sim.Char(WXK_RETURN);
    // The order of the test matters: a destroyed dialog leaves alive null, and IsShown is called
    // just when it is not.
    EXPECT_TRUE(waitUntil([&] { return !alive || !alive->IsShown(); }, 5000)) << "Return did not take the tile";
    // the screen taken onto itself keeps what it had
    EXPECT_EQ(canvas.page()->item()->childCount(TID_GAUGE), gauges);
    if (alive && alive->IsShown())
        alive->Close();
}

TEST(ProgramKeys, ImportCanKeepsItsSizeOpensOverTheWindowAndClicksToggleItsBoxes)
{
    KeepMainWindowPlace keep;
    newSetup();
    CanTab* can = configureTab().canTab();
    ASSERT_NE(can, nullptr);
    wxSize first;
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening + 1));
        moveMainWindow(opening);
        can->importCanFile(vork::String(QOR_SHARED_TESTDATA "/dbc/opendbc/hongqi_hs5.dbc"));
        ImportDbcDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<ImportDbcDialog>()) != nullptr; }));
        waitUntil([&] { return dialog->IsShownOnScreen(); }, 2000);
        if (opening == 0)
            first = dialog->GetSize();
        // Trivially true at the first opening, which has just set the reference. The later two are
        // the real comparison.
        EXPECT_EQ(dialog->GetSize(), first) << "the dialog changed its size";
        EXPECT_LE(offCentre(dialog, &frame()), 8) << "the dialog is not over the main window";
        if (opening == 2) {
            // a click on the first row's check box toggles it, a second click back
            auto* tree = descendant<vork::gui::wx::AbstractTreeGrid>(dialog);
            ASSERT_NE(tree, nullptr);
            vork::Model* model = tree->model();
            ASSERT_NE(model, nullptr);
            const vork::ModelIndex row = tree->index(0, 0);
            const bool before = model->data(row, vork::RoleCheckState).toBool();
            const wxRect area = tree->checkArea(0, 0);
            // The box's place within its area depends on the column's alignment, so the renderer
            // is asked with the same alignment as the grid's column.
            const vork::gui::wx::CheckBoxQuery query { tree->columnAlignment(0), tree };
            const wxRect box = tree->renderer()->checkBoxRect(area, query);
            // The renderer works in the viewport's coordinates while the simulator wants screen
            // coordinates. Aiming at the box's centre keeps the click off its border.
            const wxPoint at = tree->viewport()->ClientToScreen(box.GetTopLeft() + box.GetSize() / 2);
            wxUIActionSimulator sim;
            // The expected state is relative to the one found: an unticked box must become ticked
            // and then unticked again, a ticked one the reverse. This leaves the row as it was.
            for (const bool expected : { !before, before }) {
                sim.MouseMove(at);
                waitUntil([&] { return wxGetMousePosition() == at; }, 2000);
                sim.MouseClick();
                EXPECT_TRUE(waitUntil([&] { return model->data(tree->index(0, 0), vork::RoleCheckState).toBool() == expected; }, 3000))
                    << "the click did not toggle the box";
            }
            vork::gui::wx::testing::saveScreenshot(dialog, "keys-import-can");
        }
        vork::gui::wx::testing::clickButton(dialog, wxID_CANCEL);
        // The old dialog must be gone before the next file is imported, or shownTopLevel could
        // return it instead of the new one.
        ASSERT_TRUE(waitUntil([] { return shownTopLevel<ImportDbcDialog>() == nullptr; }));
    }
}

// Return presses OK from the dialogs' lists and fields; a field's typed text counts.
TEST(ProgramKeys, ReturnPressesOkInChannelSelectionImportCanAndSpeedTimer)
{
    newSetup();
    ::Setup& setup = *frame().setup();
    wxUIActionSimulator sim;
    // Returns false without sending the key when the focus could not be placed, so Return does not
    // go to some other window. The callers treat that as a failure.
    auto pressReturn = [&](wxWindow* target) {
        if (!vork::gui::wx::testing::focusForTyping(target))
            return false;
        sim.Char(WXK_RETURN);
        return true;
    };
    {
        SCOPED_TRACE("Channel Selection");
        auto* dialog = new ChannelSelectionDialog(
            &frame(), vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup.channelFilterModel(0)), 0);
        bool chosen = false;
        DialogAnswerer answer("keys-return-channels", [&](wxDialog* d) {
            auto* channels = static_cast<ChannelSelectionDialog*>(d);
            // Selects the first row, so that OK has a channel to return.
            channels->grid()->setSelection(vork::ModelSelection(vork::ModelIndex(0, 0)));
            if (!pressReturn(channels->grid()->viewport()) || !waitUntil([d] { return !d->IsModal(); }, 3000))
                d->EndModal(wxID_ABORT);
            chosen = channels->chosenChannel().get() != nullptr;
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_OK) << "Return did not press OK";
        EXPECT_TRUE(chosen);
        dialog->Destroy();
    }
    // The first pass types into the To field, the second presses Return in the units field and
    // leaves the number alone.
    for (const bool inUnits : { false, true }) {
        SCOPED_TRACE(inUnits ? "Speed Timer, its units field" : "Speed Timer, its To field");
        auto* dialog = new SpeedTimerDialog(&frame(), setup);
        DialogAnswerer answer("keys-return-speed-timer", [&](wxDialog* d) {
            auto* timer = static_cast<SpeedTimerDialog*>(d);
            wxWindow* field = timer->toEdit();
            if (inUnits)
                field = descendant<wxTextCtrl>(timer->unitSelector());
            if (!field || !vork::gui::wx::testing::focusForTyping(field)) {
                d->EndModal(wxID_ABORT);
                return;
            }
            if (!inUnits) {
                // The typed digits replace a selection. Without it they would be added to the
                // number already in the field.
                timer->toEdit()->SelectAll();
                sim.Text("80");
                waitUntil([&] { return timer->toEdit()->GetValue() == "80"; }, 2000);
            }
            sim.Char(WXK_RETURN);
            if (!waitUntil([d] { return !d->IsModal(); }, 3000))
                d->EndModal(wxID_ABORT);
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_OK) << "Return did not press OK";
        // 80 is the number typed in the first pass. In the second, where nothing is typed, the
        // dialog's initial 60 must come back unchanged.
        EXPECT_EQ(dialog->toSpeed(), inUnits ? 60.0 : 80.0) << "the typed number was not taken";
        dialog->Destroy();
    }
    {
        SCOPED_TRACE("Import CAN");
        CanTab* can = configureTab().canTab();
        ASSERT_NE(can, nullptr);
        const int before = setup.channelFilterModel(0).rowCount();
        // a file of one message whose names the setup does not have yet
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "return-import.dbc";
        {
            // The stream lives in its own block, so the file is flushed and closed before the
            // import reads it.
            std::ofstream out(file);
            // One message with id 291 and 8 bytes, holding one unsigned 16-bit signal scaled by
            // 0.1: a raw value of 800 means 80.0 kph.
            out << "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: Ecu\n\n"
                   "BO_ 291 ReturnTest: 8 Ecu\n SG_ ReturnSpeed : 0|16@1+ (0.1,0) [0|6553.4] \"kph\" Ecu\n";
        }
        can->importCanFile(vork::String(file.string()));
        ImportDbcDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<ImportDbcDialog>()) != nullptr; }));
        waitUntil([&] { return dialog->IsShownOnScreen(); }, 2000);
        auto* tree = descendant<vork::gui::wx::AbstractTreeGrid>(dialog);
        ASSERT_NE(tree, nullptr);
        // the first message ticked, so that OK has something to import
        vork::Model* model = tree->model();
        model->setData(tree->index(0, 0), vork::RoleCheckState, vork::Variant(true));
        ASSERT_TRUE(pressReturn(tree->viewport()));
        EXPECT_TRUE(waitUntil([] { return shownTopLevel<ImportDbcDialog>() == nullptr; }, 5000))
            << "Return did not press OK";
        // Compared with the count from before the import, so the test does not depend on how many
        // channels a new setup brings along.
        EXPECT_GT(setup.channelFilterModel(0).rowCount(), before) << "nothing was imported";
        if (ImportDbcDialog* still = shownTopLevel<ImportDbcDialog>())
            vork::gui::wx::testing::clickButton(still, wxID_CANCEL);
        std::filesystem::remove(file);
    }
}

} // namespace
