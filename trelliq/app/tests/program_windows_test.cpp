// The started program's windows as a keyboard user meets them: Return takes what a dialog's
// controls picked, every list of a dialog is reached by Tab, a click that only changes what is
// selected is no step of the undo history, and the texts the windows propose and show.
#include "trelliq/app/tests/program_harness.h"
#include "trelliq/app/tests/text_contrast.h"
#include "trelliq/app/tests/x_popups.h"

#include "setupvocab/vocabulary.h"
#include "trelliq/alarms/timer_channel.h"
#include "trelliq/alarms/timer_editor.h"
#include "trelliq/alarms/trigger_selector.h"
#include "trelliq/app/action_config_dialog.h"
#include "trelliq/app/configure/alarms_tab.h"
#include "trelliq/app/configure/channels_tab.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/configure/simulator_tab.h"
#include "trelliq/app/panels/browse_setup_dialog.h"
#include "trelliq/app/panels/file_browser.h"
#include "trelliq/app/panels/setup_check_frame.h"
#include "trelliq/app/panels/undo_history_panel.h"
#include "trelliq/app/status_bar.h"
#include "trelliq/app/unit_preferences_dialog.h"
#include "trelliq/channels/channel_editor.h"
#include "trelliq/channels/channel_list_panel.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/screens/gui/library_dialog.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/library/library_model.h"
#include "vork/model/hide_proxy.h"
#include "trelliq/screens/gui/screen_editor.h"
#include "trelliq/screens/gui/screen_panel.h"
#include "trelliq/settings/temp_folder.h"
#include "trelliq/settings/themes.h"
#include "trelliq/setup/screen.h"
#include "trelliq/simulator/gui/plugin_selector.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/undo/command_history.h"
#include "vork/widgets/bitmap_button.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/selector_strip.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/scrolwin.h>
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
        [&](std::shared_ptr<::Setup> package) { return package->saveAs(vork::fromNativePath(file)); });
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

namespace {

// --- the texts windows propose

// Save Screen Package proposes the setup's name, or for a setup never saved the screen's name
// (characters a file name cannot hold made "_"), with the package's extension; never the name of
// the temporary copy the package is made from.
TEST(ProgramWindows, SaveScreenPackageProposesTheSetupsOrTheScreensName)
{
    struct Case
    {
        const char* name;
        const char* savedAs; // the setup saved first under this name in the home folder; null: untitled
        const char* screen; // the screen's own name; null: none
        const char* proposed;
    };
    const Case cases[] = {
        { "an untitled setup", nullptr, nullptr, "Screen 1.vxscreen" },
        { "an untitled setup, a named screen", nullptr, "Qwil Laps", "Qwil Laps.vxscreen" },
        { "a screen name with a slash", nullptr, "Oil/Water 1.5", "Oil_Water 1.5.vxscreen" },
        { "a saved setup", "race day.qorvx7", "Qwil Laps", "race day.vxscreen" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newSetup();
        ScreensTabPanel* design = configureTab().designTab();
        configureTab().selectPage(design);
        ASSERT_TRUE(waitUntil([&] { return design->IsShownOnScreen(); }));
        ScreenPanel& canvas = design->editor()->canvas();
        ASSERT_NE(canvas.page(), nullptr);
        if (c.screen) {
            SetupUndoScope macro(*frame().setup(), vork::String("rename"));
            canvas.page()->setName(vork::String(c.screen));
        }
        if (c.savedAs) {
            ASSERT_TRUE(frame().saveSetup(vork::fromNativePath(fs::path(std::getenv("HOME")) / c.savedAs)));
        }
        std::string proposed;
        vork::gui::wx::testing::DialogAnswerer answer("windows-screen-package-" + theme(), [&](wxDialog* d) {
            if (auto* browser = dynamic_cast<BrowseSetupDialog*>(d))
                proposed = vork::toUtf8(browser->browser()->fileName());
            d->EndModal(wxID_CANCEL);
        });
        frame().updateActionStates();
        trigger("actions/screenExport");
        EXPECT_TRUE(waitUntil([&] { return answer.count() == 1; }, 10000)) << "no Save Screen Package";
        EXPECT_EQ(proposed, c.proposed);
    }
}

} // namespace

namespace {

// Opening a setup that a newer program wrote says so and names the file; the setup shown before
// stays.
TEST(ProgramWindows, TheUpgradeRequiredBoxNamesTheFile)
{
    newSetup();
    const fs::path file = fs::path(std::getenv("HOME")) / "from a newer program.qorvx7";
    {
        SetupUndoScope macro(*frame().setup(), vork::String("mark"));
        frame().setup()->setupItem()->insertValueT<std::uint32_t>(VID_COMPATIBILITY_VERSION, 1);
    }
    ASSERT_TRUE(frame().saveSetup(vork::fromNativePath(file)));
    newSetup();
    const std::shared_ptr<::Setup> before = frame().setup();
    std::string text;
    vork::gui::wx::testing::DialogAnswerer answer("windows-upgrade-required-" + theme(), [&](wxDialog* d) {
        text = dialogText(d);
        d->EndModal(wxID_OK);
    });
    EXPECT_FALSE(frame().openSetupFile(vork::fromNativePath(file)));
    EXPECT_EQ(answer.count(), 1);
    EXPECT_NE(text.find("Upgrade required"), std::string::npos) << text;
    EXPECT_NE(text.find(file.string()), std::string::npos) << "the box names no file:\n" << text;
    EXPECT_NE(text.find("Setup was previously edited with version "), std::string::npos) << text;
    EXPECT_EQ(frame().setup(), before);
    fs::remove(file);
}

} // namespace

namespace {

/// The screen page of the Design page with one gauge more, saved in the folder Import Screen lists
/// first: as a screen package or (whole) as a setup.
bool saveScreenFile(const std::string& name, bool package)
{
    ScreenPanel& canvas = configureTab().designTab()->editor()->canvas();
    const fs::path folder = vork::nativePath(ScreenLibraryDialog::defaultFolder());
    fs::create_directories(folder);
    if (!package)
        return frame().setup()->saveCopyTo(vork::fromNativePath(folder / (name + ".qorvx7")));
    const fs::path file = folder / (name + ".vxscreen");
    return saveScreenPackage(*canvas.page(),
        [&](std::shared_ptr<::Setup> copy) { return copy->saveAs(vork::fromNativePath(file)); });
}

// The note under Import Screen's options shows exactly while they hide every screen of a list that
// has screens, also once the screens' pictures have been read in the background.
TEST(ProgramWindows, ImportScreenSaysTheOptionsHideEveryScreenOnlyWhenTheyDo)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, bool>> files; // name, screen package (else a whole setup)
        bool showFullSetups; // Hide full setup files cleared
        bool hidesAll; // what the options hide then
    };
    const Case cases[] = {
        { "a screen package", { { "Qwil", true } }, false, false },
        { "a whole setup", { { "Qwil", false } }, false, true },
        { "a whole setup, full setups shown", { { "Qwil", false } }, true, false },
        { "two packages of the same screen", { { "Qwil", true }, { "Zeta", true } }, false, false },
        { "a package and the setup it came from, full setups shown", { { "Qwil", false }, { "Zeta", true } }, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newSetup();
        ScreensTabPanel* design = configureTab().designTab();
        configureTab().selectPage(design);
        ASSERT_TRUE(waitUntil([&] { return design->IsShownOnScreen(); }));
        ASSERT_TRUE(design->editor()->canvas().addGaugeAt(3, GaugePoint { 40, 40 }));
        const fs::path folder = vork::nativePath(ScreenLibraryDialog::defaultFolder());
        fs::remove_all(folder);
        for (const auto& [name, package] : c.files)
            ASSERT_TRUE(saveScreenFile(name, package));
        trigger("actions/screenImport");
        ScreenLibraryDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<ScreenLibraryDialog>()) != nullptr; }));
        ScreenLibraryPanel* panel = dialog->panel();
        ASSERT_TRUE(waitUntil([&] { return panel->model().rowCount() > 0 && !panel->isBusy(); }, 20000));
        // the boxes as the case has them (the last case's are remembered), set by clicks
        for (const auto& setting : { std::pair { panel->hideFullSetupsBox(), !c.showFullSetups },
                 std::pair { panel->hideDuplicatesBox(), true } }) {
            auto* const box = setting.first;
            const bool ticked = setting.second;
            ASSERT_NE(box, nullptr);
            if (box->GetValue() != ticked)
                clickOn(box);
            ASSERT_TRUE(waitUntil([&] { return box->GetValue() == ticked; }));
        }
        // every screen's picture read in the background (which tells the duplicates)
        const auto allRead = [&] {
            for (int row = 0; row < panel->model().rowCount(); ++row)
                if (panel->model().pageData(row).image_hash.empty())
                    return false;
            return !panel->isBusy();
        };
        EXPECT_TRUE(waitUntil(allRead, 20000)) << "the screens were not read";
        const bool hidesAll = panel->hideProxy().rowCount() == 0;
        EXPECT_EQ(hidesAll, c.hidesAll);
        EXPECT_EQ(panel->grid()->model()->rowCount() > 0, !hidesAll) << "the tiles and the proxy disagree";
        EXPECT_EQ(panel->hiddenNote()->IsShown(), hidesAll) << panel->hideProxy().rowCount() << " screens listed";
        vork::gui::wx::testing::clickButton(dialog, wxID_CANCEL);
        waitUntil([] { return shownTopLevel<ScreenLibraryDialog>() == nullptr; }, 3000);
        fs::remove_all(folder);
    }
}

} // namespace

namespace {

// The Unit column's editor of Unit Preferences shows its unit whole: every row's list is as wide
// and as tall as its longest unit needs, "mph" too.
TEST(ProgramWindows, TheUnitPreferencesEditorShowsItsUnitWhole)
{
    newSetup();
    trigger("actions/unitPreferences");
    UnitPreferencesDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<UnitPreferencesDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return dialog->IsShownOnScreen(); }));
    vork::gui::wx::ModelGridAuto* grid = dialog->grid();
    const int rows = grid->model()->rowCount();
    ASSERT_GT(rows, 0);
    bool sawMph = false;
    for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE("row " + std::to_string(row) + " " + vork::toUtf8(grid->cellText(row, 0)));
        grid->editCell(row, 1, true);
        wxChoice* editor = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (editor = dynamic_cast<wxChoice*>(grid->editor())) != nullptr && editor->IsShownOnScreen(); }));
        int widest = 0;
        for (unsigned i = 0; i < editor->GetCount(); ++i) {
            widest = std::max(widest, editor->GetTextExtent(editor->GetString(i)).x);
            sawMph = sawMph || editor->GetString(i) == "mph";
        }
        const wxSize best = editor->GetBestSize();
        EXPECT_GE(editor->GetSize().x, best.x) << "the list is cut: " << editor->GetSize().x << " of " << best.x;
        EXPECT_GE(editor->GetSize().y, best.y) << "the list is cut: " << editor->GetSize().y << " of " << best.y;
        EXPECT_GT(editor->GetClientSize().x, widest);
        if (vork::toUtf8(grid->cellText(row, 0)) == "Speed")
            vork::gui::wx::testing::saveScreenshot(dialog, "windows-unit-preferences-editor-" + theme());
        grid->endEdit(vork::CloseEditorAction::Cancel);
    }
    EXPECT_TRUE(sawMph);
    dialog->Close();
    waitUntil([] { return shownTopLevel<UnitPreferencesDialog>() == nullptr; }, 3000);
}

} // namespace

namespace {

/// The pointer brought onto the point from just below it (the toolkit sees it arrive): whether a
/// tooltip shows then within the time.
bool tooltipComesAt(wxUIActionSimulator& sim, const wxPoint& at, int milliseconds)
{
    sim.MouseMove(at + wxPoint(0, 2));
    waitUntil([&] { return wxGetMousePosition() == at + wxPoint(0, 2); }, 2000);
    sim.MouseMove(at);
    return waitUntil([] { return !viewablePopups().empty(); }, milliseconds);
}

/// The pointer off to the main window's far corner; true once no tooltip shows.
bool pointerAway(wxUIActionSimulator& sim)
{
    sim.MouseMove(frame().GetScreenRect().GetBottomRight() - wxPoint(20, 20));
    return waitUntil([] { return viewablePopups().empty(); }, 5000);
}

// While a modal dialog runs, the windows under it show no tooltips over it: the pointer resting on
// a toolbar button of the main window beside the dialog brings none.
TEST(ProgramWindows, NoTooltipOfTheMainWindowComesWhileADialogRuns)
{
    newSetup();
    wxAuiToolBar* tools = frame().toolBar();
    ASSERT_NE(tools, nullptr);
    ASSERT_GT(tools->GetToolCount(), 2u);
    wxAuiToolBarItem* tool = tools->FindToolByIndex(1);
    ASSERT_NE(tool, nullptr);
    const wxRect shown = tool->GetSizerItem() ? tool->GetSizerItem()->GetRect() : wxRect();
    const wxPoint at = tools->ClientToScreen(shown.GetPosition() + shown.GetSize() / 2);
    wxUIActionSimulator sim;
    // the tool's tooltip comes while nothing runs
    ASSERT_TRUE(tooltipComesAt(sim, at, 5000)) << "the tool has no tooltip";
    ASSERT_TRUE(pointerAway(sim));
    bool came = false;
    vork::gui::wx::testing::DialogAnswerer answer("windows-no-tooltip-over-dialog-" + theme(), [&](wxDialog* d) {
        ASSERT_FALSE(d->GetScreenRect().Contains(at)) << "the dialog covers the tool";
        came = tooltipComesAt(sim, at, 3000);
        d->EndModal(wxID_OK);
    });
    trigger("actions/about");
    EXPECT_EQ(answer.count(), 1);
    EXPECT_FALSE(came) << "a tooltip of the main window came while the dialog ran";
    pointerAway(sim);
}

// A tooltip that shows when a modal dialog opens from the keyboard (the pointer resting on a toolbar
// button, Ctrl+O) goes at once: none stands over the dialog.
TEST(ProgramWindows, AShownTooltipGoesWhenADialogOpens)
{
    newSetup();
    wxAuiToolBar* tools = frame().toolBar();
    ASSERT_NE(tools, nullptr);
    wxAuiToolBarItem* tool = tools->FindToolByIndex(1);
    ASSERT_NE(tool, nullptr);
    const wxRect shown = tool->GetSizerItem() ? tool->GetSizerItem()->GetRect() : wxRect();
    const wxPoint at = tools->ClientToScreen(shown.GetPosition() + shown.GetSize() / 2);
    wxUIActionSimulator sim;
    ASSERT_TRUE(pointerAway(sim));
    ASSERT_TRUE(tooltipComesAt(sim, at, 5000)) << "the tool has no tooltip";
    bool stood = true;
    vork::gui::wx::testing::DialogAnswerer answer("windows-tooltip-when-dialog-opens-" + theme(), [&](wxDialog* d) {
        stood = !waitUntil([] { return viewablePopups().empty(); }, 3000);
        d->EndModal(wxID_CANCEL);
    });
    trigger("actions/about");
    EXPECT_EQ(answer.count(), 1);
    EXPECT_FALSE(stood) << "the tooltip stood over the dialog";
    pointerAway(sim);
}

// A window of the main window that sets a new tooltip while a dialog runs (the setup check's summary
// in the status bar, as the check runs) shows it only once the dialog has ended, the newest.
TEST(ProgramWindows, ATooltipSetWhileADialogRunsComesOnceItEnds)
{
    newSetup();
    SetupCheckStatusPanel* summary = SetupCheckStatusPanel::instance();
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(waitUntil([&] { return summary->IsShownOnScreen(); }));
    const wxPoint at = summary->GetScreenRect().GetPosition() + summary->GetSize() / 2;
    wxUIActionSimulator sim;
    ASSERT_TRUE(pointerAway(sim));
    const wxString tip = "Qwil Zeta: the check's newest summary";
    bool held = false;
    bool came = false;
    vork::gui::wx::testing::DialogAnswerer answer("windows-tooltip-set-under-dialog-" + theme(), [&](wxDialog* d) {
        ASSERT_FALSE(d->GetScreenRect().Contains(at)) << "the dialog covers the summary";
        summary->SetToolTip(tip);
        held = waitUntil([&] { return summary->GetToolTip() == nullptr; }, 5000);
        came = tooltipComesAt(sim, at, 3000);
        d->EndModal(wxID_OK);
    });
    trigger("actions/about");
    EXPECT_EQ(answer.count(), 1);
    EXPECT_TRUE(held) << "the tooltip set while the dialog ran stayed on its window";
    EXPECT_FALSE(came) << "the tooltip set while the dialog ran came over it";
    EXPECT_EQ(summary->GetToolTipText(), tip) << "the newest tooltip is given back";
    ASSERT_TRUE(pointerAway(sim));
    EXPECT_TRUE(tooltipComesAt(sim, at, 5000)) << "the summary's tooltip does not come once the dialog has ended";
    pointerAway(sim);
}

} // namespace

namespace {

// The picture buttons above the Design page's canvas (the screen before and after, zoom) stand out
// from their face by 3:1 at least in either theme: none looks disabled while it acts.
TEST(ProgramWindows, TheDesignBarsPictureButtonsStandOutFromTheirFace)
{
    newSetup();
    ScreensTabPanel* design = configureTab().designTab();
    configureTab().selectPage(design);
    ASSERT_TRUE(waitUntil([&] { return design->IsShownOnScreen(); }));
    ScreenEditor* editor = design->editor();
    const std::pair<const char*, wxWindow*> buttons[] = {
        { "the screen before", editor->previousPageButton() },
        { "the screen after", editor->nextPageButton() },
    };
    for (const auto& entry : buttons) {
        const char* const name = entry.first;
        wxWindow* const button = entry.second;
        SCOPED_TRACE(name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(waitUntil([&] { return button->IsShownOnScreen(); }));
        EXPECT_TRUE(button->IsEnabled());
        // once the picture is drawn at all
        wxImage shown;
        EXPECT_TRUE(waitUntil([&] {
            shown = vork::gui::wx::testing::grabScreen(button->GetScreenRect());
            return shown.IsOk() && textContrast(shown) > 1.05;
        }));
        EXPECT_GE(textContrast(shown), 3.0);
    }
    vork::gui::wx::testing::saveScreenshot(&frame(), "windows-design-bar-" + theme());
}

} // namespace

namespace {

std::set<std::string> filesIn(const std::string& folder)
{
    std::set<std::string> out;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        out.insert(entry.path().filename().string());
    return out;
}

// What the simulator's start puts in the temporary folder (the setup's copy, the image made of it)
// goes when the run ends: the copy once the image is made, the image when the run is stopped.
TEST(ProgramWindows, TheSimulatorsTemporaryFilesGoWhenItsRunEnds)
{
    auto* tab = dynamic_cast<SimulatorTab*>(configureTab().page(ConfigurePage::Simulator));
    ASSERT_TRUE(tab && tab->firmwareSelector());
    const SimPluginLocator& found = tab->firmwareSelector()->locator();
    const bool ready = tab->firmwareSelector()->selectedPlugin() && fs::is_regular_file(vork::toUtf8(found.hostPath()));
    if (!ready && !TRELLIQ_SIMULATOR_BUILT)
        GTEST_SKIP() << "this build makes no simulator host and plug-in";
    ASSERT_TRUE(ready) << "no simulator host or plug-in in " << vork::toUtf8(found.pluginFolder());
    newSetup();
    const std::string folder = vork::toUtf8(temp_folder::tempFolder());
    ASSERT_FALSE(folder.empty());
    const std::set<std::string> before = filesIn(folder);
    const auto made = [&] {
        std::set<std::string> now = filesIn(folder);
        for (const std::string& old : before)
            now.erase(old);
        return now;
    };
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        tab->startSimulator();
        ASSERT_TRUE(waitUntil([&] { return tab->running(); }, 60000)) << "the simulator did not start";
        EXPECT_LE(made().size(), 1u) << "more than the image stays while the simulator runs";
        tab->stopSimulator();
        EXPECT_TRUE(waitUntil([&] { return made().empty(); }, 5000))
            << "left in the temporary folder: " << (made().empty() ? std::string() : *made().begin());
    }
}

} // namespace

namespace {

// At the program's size with the undo history and the setup check docked, the Channels page's add
// and remove buttons are in view, or a scroll bar of the page brings them there.
TEST(ProgramWindows, TheChannelListsButtonsAreReachedWithBothPanelsDocked)
{
    newSetup();
    const ClosePanelsAtEnd closed;
    ASSERT_TRUE(dockBothPanels()) << "the panels do not show";
    auto* channels = dynamic_cast<ChannelsTab*>(configureTab().page(ConfigurePage::Channels));
    ASSERT_TRUE(channels);
    configureTab().selectPage(channels);
    ASSERT_TRUE(waitUntil([&] { return channels->IsShownOnScreen(); }, 3000));
    for (const char* state : { "no channel", "a channel in the editor" }) {
        SCOPED_TRACE(state);
        if (state[0] == 'a') {
            channels->list()->addChannel();
            ASSERT_TRUE(waitUntil([&] { return channels->editor()->channel() != nullptr; }, 3000));
        }
        // laid out: the buttons stay where they are
        qor::testing::pumpUntilSteady([&] {
            const wxRect r = channels->list()->removeButton()->GetScreenRect();
            return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + ","
                + std::to_string(r.height);
        });
        vork::gui::wx::testing::saveScreenshot(&frame(), "windows-channels-docked-panels-" + theme());
        const wxRect page = frame().GetScreenRect();
        for (wxWindow* button : { static_cast<wxWindow*>(channels->list()->addButton()),
                 static_cast<wxWindow*>(channels->list()->removeButton()) }) {
            SCOPED_TRACE(button->GetName().utf8_string());
            ASSERT_TRUE(button->IsShown());
            // every window above it shows it, or one of them scrolls to it
            wxRect view = page;
            wxWindow* scroller = nullptr;
            for (wxWindow* w = button->GetParent(); w && !w->IsTopLevel(); w = w->GetParent()) {
                view.Intersect(w->GetScreenRect());
                if (!scroller && dynamic_cast<wxScrollHelperBase*>(w))
                    scroller = w;
            }
            if (view.Contains(button->GetScreenRect()))
                continue;
            ASSERT_NE(scroller, nullptr) << "the button is out of view and nothing scrolls to it";
            EXPECT_GT(scroller->GetScrollRange(wxVERTICAL), scroller->GetScrollThumb(wxVERTICAL))
                << "the button is out of view and the page does not scroll to it";
            // a bar of its own beside the page, not one that shows only while the pointer moves
            EXPECT_LT(scroller->GetClientSize().x, scroller->GetSize().x) << "the page shows no scroll bar";
        }
    }
}

} // namespace

