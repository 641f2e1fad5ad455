// The started program's windows as a keyboard user meets them: Return takes what a dialog's
// controls picked, every list of a dialog is reached by Tab, a click that only changes what is
// selected is no step of the undo history, and the texts the windows propose and show.
#include "trelliq/app/tests/program_harness.h"

#include "setupvocab/vocabulary.h"
#include "trelliq/alarms/timer_channel.h"
#include "trelliq/alarms/timer_editor.h"
#include "trelliq/alarms/trigger_selector.h"
#include "trelliq/app/action_config_dialog.h"
#include "trelliq/app/configure/alarms_tab.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/channels/channel_list_panel.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/screens/gui/library_dialog.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/gui/screen_editor.h"
#include "trelliq/screens/gui/screen_panel.h"
#include "trelliq/settings/themes.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/undo/command_history.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/selector_strip.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

using namespace programtest;
namespace fs = std::filesystem;

std::string theme()
{
    return isDarkTheme() ? "dark" : "light";
}

AppPanel* shownPage(ConfigurePage place)
{
    AppPanel* shown = configureTab().page(place);
    configureTab().selectPage(shown);
    waitUntil([&] { return shown && shown->IsShownOnScreen(); });
    return shown;
}

/// The keyboard on the window, for the keys that follow.
bool focusOn(wxWindow* window)
{
    return vork::gui::wx::testing::focusForTyping(window);
}

/// A new timer on the Timers page, shown in its editor.
TimerEditor* newTimer()
{
    auto* timers = dynamic_cast<TimersTab*>(shownPage(ConfigurePage::Timers));
    if (!timers)
        return nullptr;
    clickOn(timers->list()->addButton());
    if (!waitUntil([&] { return timers->editor()->channel() != nullptr; }))
        return nullptr;
    return timers->editor();
}

/// The screen page of the Design page with one gauge more, saved as a screen package in the folder
/// Import Screen lists first; the page itself is cleared again.
fs::path screenFileWithAGauge(const std::string& name)
{
    ScreensTabPanel* design = configureTab().designTab();
    configureTab().selectPage(design);
    waitUntil([&] { return design->IsShownOnScreen(); });
    ScreenPanel& canvas = design->editor()->canvas();
    const int before = canvas.page()->item()->childCount(TID_GAUGE);
    if (!canvas.addGaugeAt(3, GaugePoint { 40, 40 }))
        return {};
    const fs::path folder = vork::nativePath(ScreenLibraryDialog::defaultFolder());
    fs::create_directories(folder);
    const fs::path file = folder / (name + ".vxscreen");
    const bool saved = saveScreenPackage(*canvas.page(),
        [&](std::shared_ptr<Setup> package) { return package->saveAs(vork::fromNativePath(file)); });
    if (!saved)
        return {};
    frame().setup()->undoHandler()->undo();
    if (!waitUntil([&] { return canvas.page()->item()->childCount(TID_GAUGE) == before; }))
        return {};
    return file;
}

// --- Return takes what was picked

// Return presses Ok wherever the keyboard is in Select Start Trigger and Import Screen, also on
// a strip of button events and on a check box: what was picked is taken, never un-picked or
// toggled.
TEST(ProgramWindows, ReturnTakesWhatTheTriggerAndImportDialogsPicked)
{
    wxUIActionSimulator sim;
    {
        SCOPED_TRACE("Select Start Trigger, a button event picked with Space");
        newSetup();
        TimerEditor* editor = newTimer();
        ASSERT_NE(editor, nullptr);
        TriggerSelectorUI* start = editor->triggerRow(TimerStart);
        ASSERT_NE(start, nullptr);
        start->openDialog();
        TriggerSelectorDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = start->dialog()) != nullptr && dialog->IsShownOnScreen(); }));
        EXPECT_EQ(vork::toUtf8(dialog->GetTitle()), "Select Start Trigger");
        ASSERT_FALSE(dialog->buttonRows().empty());
        vork::gui::wx::ItemSelectorStrip* strip = dialog->buttonRows().front().strip;
        ASSERT_TRUE(focusOn(strip));
        sim.Char(WXK_SPACE);
        ASSERT_TRUE(waitUntil([&] { return strip->selectedItems().size() == 1; })) << "Space picked nothing";
        vork::gui::wx::testing::saveScreenshot(dialog, "windows-start-trigger-" + theme());
        sim.Char(WXK_RETURN);
        EXPECT_TRUE(waitUntil([&] { return start->dialog() == nullptr || !start->dialog()->IsShown(); }, 5000))
            << "Return did not press Ok";
        SetupItemPtr item = start->targetItem();
        ASSERT_TRUE(item);
        EXPECT_NE(vork::toUtf8(start->description(*item)), "") << "the picked event was not taken";
        if (start->dialog())
            start->closeDialog();
    }
    enum class From { Tiles, CheckBox, FirstControl };
    struct Case
    {
        const char* name;
        From from;
        const char* file;
    };
    for (const Case& c : { Case { "Import Screen, a tile chosen, Down in the tiles, Return", From::Tiles, "Qwil" },
             Case { "Import Screen, a tile chosen, Return on Hide Duplicates", From::CheckBox, "Zeta" },
             Case { "Import Screen, a tile chosen, Down from the first control, Return", From::FirstControl, "Wumbo" } }) {
        SCOPED_TRACE(c.name);
        newSetup();
        const fs::path file = screenFileWithAGauge(c.file);
        ASSERT_FALSE(file.empty());
        ScreenPanel& canvas = configureTab().designTab()->editor()->canvas();
        const int gauges = canvas.page()->item()->childCount(TID_GAUGE);
        trigger("actions/screenImport");
        ScreenLibraryDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<ScreenLibraryDialog>()) != nullptr; }));
        wxWeakRef<ScreenLibraryDialog> alive(dialog);
        vork::gui::wx::ModelGrid* tiles = dialog->panel()->grid();
        ASSERT_TRUE(waitUntil([&] { return tiles->model() && tiles->model()->rowCount() > 0; }, 20000))
            << "the screen file is not listed";
        ASSERT_EQ(tiles->model()->rowCount(), 1) << "the package holds one screen";
        vork::gui::wx::CheckBox* duplicates = dialog->panel()->hideDuplicatesBox();
        ASSERT_NE(duplicates, nullptr);
        const bool ticked = duplicates->GetValue();
        tiles->setSelection(vork::ModelSelection(vork::ModelIndex(0, 0)));
        ASSERT_TRUE(waitUntil([&] { return dialog->okButton()->IsEnabled(); }));
        switch (c.from) {
        case From::Tiles:
            ASSERT_TRUE(focusOn(tiles->viewport()));
            sim.Char(WXK_DOWN);
            break;
        case From::CheckBox:
            ASSERT_TRUE(focusOn(duplicates));
            break;
        case From::FirstControl: {
            ASSERT_TRUE(focusOn(dialog->firstShownControl()));
            wxWindow* first = wxWindow::FindFocus();
            sim.Char(WXK_DOWN);
            waitUntil([&] { return wxWindow::FindFocus() != first; }, 2000);
            break;
        }
        }
        sim.Char(WXK_RETURN);
        EXPECT_TRUE(waitUntil([&] { return !alive || !alive->IsShown(); }, 5000)) << "Return did not import";
        EXPECT_TRUE(waitUntil([&] { return canvas.page()->item()->childCount(TID_GAUGE) == gauges + 1; }))
            << "the screen was not imported: " << canvas.page()->item()->childCount(TID_GAUGE) << " gauges";
        if (alive) {
            EXPECT_EQ(duplicates->GetValue(), ticked) << "Return toggled Hide Duplicates";
            if (alive->IsShown())
                vork::gui::wx::testing::clickButton(alive, wxID_CANCEL);
        }
        waitUntil([] { return shownTopLevel<ScreenLibraryDialog>() == nullptr; }, 3000);
        fs::remove(file);
    }
}

// --- every list reached by keyboard

// Tab and Shift+Tab go through every control of Configure Keyboard Shortcuts, its category and
// action lists too, and the arrows there move the chosen row.
TEST(ProgramWindows, TabReachesBothListsOfTheKeyboardShortcuts)
{
    trigger("actions/keyboardShortcuts");
    ActionConfigDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<ActionConfigDialog>()) != nullptr; }));
    wxWeakRef<ActionConfigDialog> alive(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->IsShownOnScreen(); }));
    const auto isIn = [](wxWindow* focus, wxWindow* list) {
        for (wxWindow* w = focus; w; w = w->GetParent())
            if (w == list)
                return true;
        return false;
    };
    wxUIActionSimulator sim;
    for (const bool backwards : { false, true }) {
        SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
        ASSERT_TRUE(focusOn(dialog->schemeSelector()));
        bool categories = false;
        bool actions = false;
        for (int press = 0; press < 16 && !(categories && actions); ++press) {
            wxWindow* before = wxWindow::FindFocus();
            sim.Char(WXK_TAB, backwards ? wxMOD_SHIFT : wxMOD_NONE);
            waitUntil([&] { return wxWindow::FindFocus() != before; }, 2000);
            categories = categories || isIn(wxWindow::FindFocus(), dialog->categoriesGrid());
            actions = actions || isIn(wxWindow::FindFocus(), dialog->actionsGrid());
        }
        EXPECT_TRUE(categories) << "the category list is never reached";
        EXPECT_TRUE(actions) << "the action list is never reached";
    }
    // Down in the category list chooses the next category, whose actions the other list shows
    ASSERT_TRUE(focusOn(dialog->categoriesGrid()->viewport()));
    const int first = dialog->categoriesGrid()->selection().isEmpty() ? -1 : dialog->categoriesGrid()->selection().at(0).row();
    sim.Char(WXK_DOWN);
    EXPECT_TRUE(waitUntil([&] {
        const vork::ModelSelection& s = dialog->categoriesGrid()->selection();
        return !s.isEmpty() && s.at(0).row() == first + 1;
    })) << "Down in the categories chose nothing";
    vork::gui::wx::testing::saveScreenshot(dialog, "windows-keyboard-shortcuts-" + theme());
    if (alive)
        vork::gui::wx::testing::clickButton(dialog, wxID_CANCEL);
    waitUntil([] { return shownTopLevel<ActionConfigDialog>() == nullptr; }, 3000);
}

// --- selection is no edit

// Clicks on the Design page that only choose other gauges add no step to the undo history: undo
// then takes back the last edit, and a save question does not come for them.
TEST(ProgramWindows, ChoosingGaugesIsNoUndoStep)
{
    newSetup();
    ScreensTabPanel* design = configureTab().designTab();
    configureTab().selectPage(design);
    ASSERT_TRUE(waitUntil([&] { return design->IsShownOnScreen(); }));
    ScreenPanel& canvas = design->editor()->canvas();
    std::shared_ptr<Gauge> a = canvas.addGaugeAt(3, GaugePoint { 20, 20 });
    std::shared_ptr<Gauge> b = canvas.addGaugeAt(3, GaugePoint { 200, 120 });
    ASSERT_TRUE(a && b);
    auto* history = dynamic_cast<vork::CommandHistory*>(frame().setup()->undoHandler());
    ASSERT_NE(history, nullptr);
    const int steps = history->commandCount();
    const vork::String last = history->text(vork::ModelIndex(steps, 0), vork::RoleDisplay);
    wxUIActionSimulator sim;
    const auto click = [&](Gauge& gauge) {
        const wxRect shown = canvas.toWindow(gauge.rect());
        const wxPoint at = canvas.ClientToScreen(shown.GetPosition() + shown.GetSize() / 2);
        sim.MouseMove(at);
        waitUntil([&] { return wxGetMousePosition() == at; }, 2000);
        sim.MouseClick();
        return waitUntil([&] { return canvas.selection().gauges().size() == 1 && canvas.selection().first().get() == &gauge; });
    };
    EXPECT_TRUE(click(*a));
    EXPECT_TRUE(click(*b));
    EXPECT_TRUE(click(*a));
    EXPECT_EQ(history->commandCount(), steps) << "a click made a step: \""
        << vork::toUtf8(history->text(vork::ModelIndex(history->commandCount(), 0), vork::RoleDisplay)) << "\"";
    EXPECT_EQ(history->text(vork::ModelIndex(history->commandCount(), 0), vork::RoleDisplay), last);
    // undo takes back the second gauge, not a click
    trigger("actions/undo");
    EXPECT_TRUE(waitUntil([&] { return canvas.page()->item()->childCount(TID_GAUGE) == 2; }))
        << "undo did not take back the last gauge";
}

} // namespace
