// Edits a user makes in the started program are kept: a selection change after an undo leaves the
// redo step, a new item takes the keyboard in its name field, a gauge's input chosen from the Design
// page's list stays (and the list says so when the layout lock forbids it), a renamed timer keeps its
// row, a channel gets a log rate on the Logger page, and Save As of a new setup never offers
// another setup's file.
#include "trelliq/app/tests/program_harness.h"
#include "trelliq/screens/gui/graphic_picker.h"
#include "trelliq/app/tests/x_popups.h"
#include "vork/grid/cell_tip.h"

#include "setupvocab/vocabulary.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/alarm_editor.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/alarms/alarm_editor_page_alarm.h"
#include "trelliq/alarms/alarm_condition_model.h"
#include "trelliq/alarms/timer_editor.h"
#include "trelliq/alarms/alarm_info.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/app/configure/alarms_tab.h"
#include "trelliq/app/configure/channels_tab.h"
#include "trelliq/can/gui/can_receive_tab.h"
#include "trelliq/can/gui/can_request_model.h"
#include "trelliq/can/gui/can_request_tab.h"
#include "trelliq/can/gui/can_tab.h"
#include <wx/display.h>
#include <wx/image.h>
#include "trelliq/can/gui/can_transmit_tab.h"
#include "trelliq/can/gui/import_dialogs.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/graphic_selector_panel.h"
#include "trelliq/app/configure/logger_tab.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/panels/browse_setup_dialog.h"
#include "trelliq/app/panels/file_browser.h"
#include "trelliq/app/panels/undo_history_panel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/setup_check_model.h"
#include "trelliq/setup/shift_light_setup.h"
#include "trelliq/app/panels/setup_check_frame.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/channels/channel_editor.h"
#include "trelliq/channels/channel_list_panel.h"
#include "trelliq/display/display_model.h"
#include "trelliq/dock/dock_caption.h"
#include "trelliq/dock/docked_window.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/graphic.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/gauges/graphic_source.h"
#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/gauges/gauge_types.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/gauges/page_properties.h"
#include "trelliq/screens/gui/gauge_property_rows.h"
#include "trelliq/screens/gui/layout_locked_warning.h"
#include "trelliq/screens/gui/library_dialog.h"
#include "trelliq/screens/gui/property_form.h"
#include "trelliq/screens/gui/screen_editor.h"
#include "trelliq/screens/gui/screen_panel.h"
#include "trelliq/settings/themes.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_node.h"
#include "trelliq/setup/store_xml.h"
#include "trelliq/setup/unit_preferences.h"
#include "trelliq/channels/channel_sensor_type_selector.h"
#include "vork/files/paths.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/undo/command_history.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/radio_button.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using namespace programtest;
using vork::gui::wx::testing::DialogAnswerer;
namespace fs = std::filesystem;

vork::CommandHistory& history()
{
    auto* h = dynamic_cast<vork::CommandHistory*>(frame().setup()->undoHandler());
    if (!h)
        throw std::logic_error("the setup has no command history");
    return *h;
}

std::string stepText(int i)
{
    return vork::toUtf8(history().text(vork::ModelIndex(i + 1, 0), vork::RoleDisplay));
}

AppPanel* page(ConfigurePage place)
{
    AppPanel* shown = configureTab().page(place);
    configureTab().selectPage(shown);
    waitUntil([&] { return shown && shown->IsShownOnScreen(); });
    return shown;
}

/// Types into the focused window and presses Return.
void typeAndReturn(const std::string& text)
{
    wxUIActionSimulator sim;
    sim.Text(text.c_str());
    sim.Char(WXK_RETURN);
    waitUntil([] { return false; }, 150);
}

ScreensTabPanel* designPage()
{
    ScreensTabPanel* design = configureTab().designTab();
    configureTab().selectPage(design);
    waitUntil([&] { return design->IsShownOnScreen(); });
    return design;
}

/// A gauge of the type on the Design page's shown page, selected.
std::shared_ptr<Gauge> placeGauge(std::uint16_t type, GaugePoint at = { 40, 40 })
{
    return designPage()->editor()->canvas().addGaugeAt(type, at);
}

/// Clicks the gauge on the canvas with the simulated mouse.
void clickGauge(Gauge& gauge)
{
    ScreenPanel& canvas = designPage()->editor()->canvas();
    const wxRect shown = canvas.toWindow(gauge.rect());
    wxUIActionSimulator sim;
    sim.MouseMove(canvas.ClientToScreen(shown.GetPosition() + shown.GetSize() / 2));
    waitUntil([] { return false; }, 80);
    sim.MouseClick();
    waitUntil([] { return false; }, 150);
}

// --- a selection change after undo

TEST(ProgramEdits, ASelectionChangeBetweenUndoAndRedoKeepsTheRedoStep)
{
    newSetup();
    std::shared_ptr<Gauge> gauge = placeGauge(4);
    ASSERT_TRUE(gauge);
    auto* alarms = dynamic_cast<AlarmsTab*>(page(ConfigurePage::Alarms));
    ASSERT_TRUE(alarms);
    const int before = history().commandCount();
    clickOn(alarms->list()->addButton());
    ASSERT_TRUE(waitUntil([&] { return history().commandCount() > before; })) << "Add made no step";
    const int steps = history().commandCount();
    const std::string added = stepText(steps - 1);
    EXPECT_NE(added.find("Alarm"), std::string::npos) << added;
    trigger("actions/undo");
    ASSERT_TRUE(history().canRedo());
    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        { "a click on a gauge of the canvas", [&] { clickGauge(*gauge); } },
        { "a click on the empty canvas",
            [&] {
                ScreenPanel& canvas = designPage()->editor()->canvas();
                canvas.clickAt(canvas.toWindow(GaugeRect { 300, 200, 1, 1 }).GetPosition(), false);
            } },
        { "a jump in the history and a click",
            [&] {
                history().setPosition(history().position());
                clickGauge(*gauge);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(history().commandCount(), steps) << "the step list is cut";
        EXPECT_EQ(stepText(steps - 1), added);
        ASSERT_TRUE(history().canRedo());
    }
    trigger("actions/redo");
    EXPECT_FALSE(history().canRedo());
    EXPECT_EQ(history().position(), steps);
}

// A jump several steps back through a click in the History panel, then clicks on the canvas: every
// later step stays listed and comes back with Redo.
TEST(ProgramEdits, ACanvasClickAfterAJumpInTheHistoryKeepsEveryLaterStep)
{
    const ClosePanelsAtEnd closed; // the panels it opens
    newSetup();
    std::shared_ptr<Gauge> gauge = placeGauge(4);
    ASSERT_TRUE(gauge);
    const int placed = history().position();
    auto* alarms = dynamic_cast<AlarmsTab*>(page(ConfigurePage::Alarms));
    ASSERT_TRUE(alarms);
    for (int i = 0; i < 4; ++i) {
        const int before = history().commandCount();
        clickOn(alarms->list()->addButton());
        ASSERT_TRUE(waitUntil([&] { return history().commandCount() > before; })) << "Add made no step";
    }
    const int steps = history().commandCount();
    ASSERT_GE(steps - placed, 4);
    std::vector<std::string> texts;
    for (int i = 0; i < steps; ++i)
        texts.push_back(stepText(i));
    const int alarmRows = alarms->list()->grid()->model()->rowCount();

    trigger("actions/undoHistory");
    UndoHistoryPanel* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (panel = UndoHistoryPanel::existing()) && panel->IsShownOnScreen(); }, 3000));
    vork::gui::wx::ModelGrid* grid = panel->grid();
    // the row of the last step before the alarms: every alarm undone at once
    grid->ensureIndexVisible(grid->index(placed, 0));
    waitUntil([] { return false; }, 80);
    const wxRect row = grid->cellRect(placed, 0);
    wxUIActionSimulator sim;
    sim.MouseMove(grid->viewport()->ClientToScreen(row.GetPosition() + wxPoint(10, row.height / 2)));
    waitUntil([] { return false; }, 80);
    sim.MouseClick();
    ASSERT_TRUE(waitUntil([&] { return history().position() == placed; }, 3000))
        << "the click moved the history to " << history().position();
    vork::gui::wx::testing::saveScreenshot(
        &frame(), std::string("program-edit-history-jump-") + (isDarkTheme() ? "dark" : "light"));

    clickGauge(*gauge);
    ScreenPanel& canvas = designPage()->editor()->canvas();
    canvas.clickAt(canvas.toWindow(GaugeRect { 300, 200, 1, 1 }).GetPosition(), false);
    clickGauge(*gauge);
    ASSERT_EQ(history().commandCount(), steps) << "the clicks cut the step list";
    for (int i = 0; i < steps; ++i)
        EXPECT_EQ(stepText(i), texts[static_cast<std::size_t>(i)]) << "step " << i;
    EXPECT_EQ(history().position(), placed);
    for (int i = placed; i < steps && history().canRedo(); ++i)
        trigger("actions/redo");
    EXPECT_EQ(history().position(), steps);
    EXPECT_FALSE(history().canRedo());
    alarms = dynamic_cast<AlarmsTab*>(page(ConfigurePage::Alarms));
    EXPECT_EQ(alarms->list()->grid()->model()->rowCount(), alarmRows) << "every alarm back";
}

// --- a new item takes the keyboard in its name field

/// Types into the focused window and ends the edit with a key, or with a click on another window.
void typeAndCommit(const std::string& text, int key, wxWindow* clickTarget)
{
    wxUIActionSimulator sim;
    sim.Text(text.c_str());
    if (clickTarget)
        clickOn(clickTarget);
    else
        sim.Char(key);
    waitUntil([] { return false; }, 150);
}

bool hasChannel(const std::string& name)
{
    return frame().setup()->channelGuardByName(vork::String::fromUtf8(name.data(), name.size()), 0).get() != nullptr;
}

// Add, then the name typed at once and committed by Return, Tab or a click elsewhere, on a page that
// shows nothing yet and on one that shows another item: the new item is selected, shown, named, and
// the other keeps its name.
TEST(ProgramEdits, ANewItemIsNamedByTypingRightAway)
{
    struct Page
    {
        const char* name;
        ConfigurePage place;
        std::function<wxWindow*(AppPanel*)> nameField;
        std::function<ChannelListPanel*(AppPanel*)> list;
    };
    const Page pages[] = {
        { "Alarms", ConfigurePage::Alarms,
            [](AppPanel* p) -> wxWindow* { return static_cast<AlarmsTab*>(p)->editor()->nameEdit(); },
            [](AppPanel* p) { return static_cast<AlarmsTab*>(p)->list(); } },
        { "Warning Messages", ConfigurePage::Warnings,
            [](AppPanel* p) -> wxWindow* { return static_cast<WarningsTab*>(p)->editor()->nameEdit(); },
            [](AppPanel* p) { return static_cast<WarningsTab*>(p)->list(); } },
        { "Timers", ConfigurePage::Timers,
            [](AppPanel* p) -> wxWindow* { return static_cast<TimersTab*>(p)->editor()->nameEdit(); },
            [](AppPanel* p) { return static_cast<TimersTab*>(p)->list(); } },
        { "Channels", ConfigurePage::Channels,
            [](AppPanel* p) -> wxWindow* { return static_cast<ChannelsTab*>(p)->editor()->nameEdit(); },
            [](AppPanel* p) { return static_cast<ChannelsTab*>(p)->list(); } },
    };
    struct Commit
    {
        const char* name;
        int key; // 0: a click on the item list
    };
    const Commit commits[] = { { "Return", WXK_RETURN }, { "Tab", WXK_TAB }, { "a click on the list", 0 } };
    for (const Page& c : pages)
        for (const bool otherShown : { false, true })
            for (const Commit& commit : commits) {
                SCOPED_TRACE(std::string(c.name) + (otherShown ? ", another item shown" : ", nothing shown")
                    + ", committed by " + commit.name);
                newSetup();
                AppPanel* shown = page(c.place);
                ASSERT_TRUE(shown);
                ChannelListPanel* list = c.list(shown);
                wxWindow* field = c.nameField(shown);
                const auto add = [&]() -> vork::GuardedPtr<Channel> {
                    // the keyboard is on the Add button, as after a click on it
                    EXPECT_TRUE(vork::gui::wx::testing::focusForTyping(list->addButton()));
                    const vork::GuardedPtr<Channel> before = list->selectedChannel();
                    const int steps = history().commandCount();
                    clickOn(list->addButton());
                    EXPECT_TRUE(waitUntil([&] {
                        return history().commandCount() > steps && list->selectedChannel()
                            && list->selectedChannel() != before;
                    })) << "Add selected no new item";
                    EXPECT_TRUE(waitUntil([&] { return wxWindow::FindFocus() == field; }, 3000))
                        << "the focus is on "
                        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName().utf8_string() : "nothing")
                        << "; the field is " << (field->IsEnabled() ? "enabled" : "disabled")
                        << (field->IsShownOnScreen() ? ", shown" : ", hidden");
                    // a moment for a late selection change to show up
                    waitUntil([] { return false; }, 200);
                    return list->selectedChannel();
                };
                if (otherShown) {
                    const vork::GuardedPtr<Channel> gear = add();
                    ASSERT_TRUE(gear);
                    typeAndReturn("Gear");
                    ASSERT_TRUE(waitUntil([&] { return gear && vork::toUtf8(gear->getName()) == "Gear"; }));
                    ASSERT_EQ(list->selectedChannel(), gear) << "the named item shown";
                }
                const vork::GuardedPtr<Channel> added = add();
                ASSERT_TRUE(added);
                EXPECT_EQ(list->selectedChannel(), added) << "the new item stays selected";
                if (auto* entry = dynamic_cast<wxTextEntry*>(field)) {
                    EXPECT_EQ(entry->GetValue().utf8_string(), vork::toUtf8(added->getName())) << "the field shows the new item";
                }
                const int steps = history().commandCount();
                typeAndCommit("Low Oil Pressure", commit.key, commit.key ? nullptr : list->grid()->viewport());
                EXPECT_TRUE(waitUntil([&] { return added && vork::toUtf8(added->getName()) == "Low Oil Pressure"; }))
                    << "the typed name is the new item's";
                EXPECT_LE(history().commandCount(), steps + 1) << "typing added nothing else";
                if (otherShown) {
                    EXPECT_TRUE(hasChannel("Gear")) << "the item shown before keeps its name";
                }
                EXPECT_EQ(stepText(history().commandCount() - 1).find("'Gear'"), std::string::npos)
                    << stepText(history().commandCount() - 1);
            }
}

// --- the setup check after an undo, and its panel from the View menu

// A step that the setup check answers with messages (shift lights set to follow a light of their
// own), undone: the messages about it go with it, and the status bar's count says so; redo is kept.
// View > Setup Check shows the panel.
TEST(ProgramEdits, AnUndoneStepTakesItsCheckMessagesAlongAndTheViewMenuShowsTheCheck)
{
    const ClosePanelsAtEnd closed; // the panels it opens
    newSetup();
    ::Setup& setup = *frame().setup();
    ShiftLightSetup& lights = setup.shiftLightSetup();
    if (!lights.hasShiftLights())
        GTEST_SKIP() << "no shift lights on this display model";
    SetupCheckModel& checks = setup.setupCheckModel();
    vork::GuardedPtr<Channel> rpm = setup.channelGuardByName(vork::String("RPM"), 1024);
    if (!rpm)
        rpm = setup.channelGuardByName(vork::String("GPSi_Speed"), 1024);
    ASSERT_TRUE(rpm);
    SetupItemPtr rpmItem = rpm->getMainChannel() ? rpm->getMainChannel()->item() : SetupItemPtr();
    ASSERT_TRUE(rpmItem);
    {
        SetupUndoScope scope(setup, vork::String("populate"));
        lights.populateShiftLights(5000, 200, rpmItem.get());
    }
    checks.recheck();
    waitUntil([] { return false; }, 200);
    const std::array<int, 5> clean = checks.countBySeverity();
    const int cleanRows = checks.rowCount();
    const int steps = history().commandCount();
    SetupItemPtr own = setup.setupItem()->findShallowUtf16(TID_OUTPUT, VID_NAME, ShiftLightSetup::autoShiftLightName(6));
    ASSERT_TRUE(own);
    {
        SetupUndoScope scope(setup, vork::String("follow a light"));
        lights.setShiftLightSource(own.get());
    }
    ASSERT_TRUE(waitUntil([&] { return checks.rowCount() > cleanRows; }, 3000)) << "the check says nothing";
    trigger("actions/undo");
    EXPECT_TRUE(waitUntil([&] { return checks.rowCount() == cleanRows; }, 3000))
        << checks.rowCount() << " messages stay after the undo";
    EXPECT_EQ(checks.countBySeverity(), clean);
    EXPECT_TRUE(history().canRedo()) << "the check after the undo keeps the redo step";
    EXPECT_EQ(history().commandCount(), steps + 1);
    // the View menu's item shows the panel
    trigger("actions/setupCheck");
    EXPECT_TRUE(waitUntil([] { return SetupCheckFrame::existing() && SetupCheckFrame::existing()->IsShownOnScreen(); }))
        << "no Setup Check panel";
}

// --- the Design page's input list

/// The form's editor of a property of the shown selection.
wxWindow* formEditor(ScreensTabPanel* design, const char* key)
{
    for (const auto& category : design->propertyForm()->categories())
        for (const auto& row : category->properties)
            if (auto* p = dynamic_cast<GaugePropertyRow*>(row->property.get());
                p && p->name() == vork::String(key))
                return row->editor;
    return nullptr;
}

/// Picks the entry of a choice box as a user's pick does: selected, then announced.
bool pick(wxChoice* box, const std::string& startingWith)
{
    for (unsigned i = 0; i < box->GetCount(); ++i)
        if (const std::string text = box->GetString(i).utf8_string();
            text == startingWith || text.rfind(startingWith + " [", 0) == 0) {
            box->SetSelection(static_cast<int>(i));
            wxCommandEvent event(wxEVT_CHOICE, box->GetId());
            event.SetEventObject(box);
            event.SetInt(static_cast<int>(i));
            box->ProcessWindowEvent(event);
            return true;
        }
    return false;
}

/// Types a value into a form's text field and commits it with Tab.
void typeInto(wxWindow* field, const std::string& text)
{
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(field));
    auto* entry = dynamic_cast<wxTextEntry*>(field);
    ASSERT_TRUE(entry);
    entry->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(text.c_str());
    sim.Char(WXK_TAB);
    waitUntil([] { return false; }, 150);
}

fs::path savedCopy(const std::string& name)
{
    const fs::path path = fs::path(std::getenv("HOME")) / name;
    fs::remove(path);
    EXPECT_TRUE(frame().saveSetup(vork::fromNativePath(path)));
    return path;
}

/// The input of each gauge of a type on page 1 of a saved setup, read in a fresh document.
std::vector<std::string> savedInputs(const fs::path& file, std::uint16_t type)
{
    std::shared_ptr<SetupModel> reopened = SetupModel::openForEditing(vork::fromNativePath(file));
    std::vector<std::string> out;
    ScreenPage* page = reopened->screen().page(1);
    if (!page)
        return out;
    GaugeRoot& root = page->gaugeModel().root();
    for (int i = 0; i < root.childCount(); ++i)
        if (Gauge* g = root.child(i); g && g->typeCode() == type) {
            vork::GuardedPtr<Channel> input = g->resolveInput();
            out.push_back(input ? vork::toUtf8(input->getDisplayName()) : std::string());
        }
    return out;
}

TEST(ProgramEdits, AnInputPickedFromTheListIsKeptThroughAnEditBesideItAndASave)
{
    struct Case
    {
        const char* name;
        const char* channel;
    };
    const Case cases[] = {
        { "a GPS channel", "GPSi_Speed" },
        { "another GPS channel", "GPSi_Altitude" },
        { "a channel of the setup", "RPM" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newSetup();
        std::shared_ptr<Gauge> gauge = placeGauge(4);
        ASSERT_TRUE(gauge);
        ScreensTabPanel* design = designPage();
        wxWindow* editor = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (editor = formEditor(design, "gauge/input")) != nullptr; }));
        auto* box = dynamic_cast<wxChoice*>(editor);
        ASSERT_TRUE(box);
        const bool offered = pick(box, c.channel);
        if (!offered && std::string(c.channel) == "RPM")
            continue; // no such channel in this model's new setup
        ASSERT_TRUE(offered) << "not in the list";
        waitUntil([] { return false; }, 100);
        ASSERT_TRUE(gauge->resolveInput()) << "the pick was not taken";
        EXPECT_EQ(vork::toUtf8(gauge->resolveInput()->getDisplayName()), c.channel);
        // an edit beside it leaves the input and the list's pick
        wxWindow* end = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (end = formEditor(design, "gauge/endValue")) != nullptr; }));
        typeInto(end, "180");
        ASSERT_TRUE(gauge->resolveInput());
        EXPECT_EQ(vork::toUtf8(gauge->resolveInput()->getDisplayName()), c.channel);
        box = dynamic_cast<wxChoice*>(formEditor(design, "gauge/input"));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->GetStringSelection().utf8_string().rfind(c.channel, 0), 0u)
            << "the list shows the input";
        // undo takes the end value back, not the input; redo brings it again
        trigger("actions/undo");
        EXPECT_TRUE(gauge->resolveInput());
        trigger("actions/undo");
        EXPECT_FALSE(gauge->resolveInput());
        trigger("actions/redo");
        trigger("actions/redo");
        const fs::path saved = savedCopy("input.qorvx7");
        EXPECT_EQ(savedInputs(saved, 4), std::vector<std::string> { c.channel });
    }
}

/// What the Design page's form shows of its row (the list's pick, the field's text).
std::string formText(ScreensTabPanel* design, const char* key)
{
    wxWindow* editor = formEditor(design, key);
    if (auto* box = dynamic_cast<wxChoice*>(editor))
        return box->GetStringSelection().utf8_string();
    if (auto* entry = dynamic_cast<wxTextEntry*>(editor))
        return entry->GetValue().utf8_string();
    return "(no editor)";
}

// A gauge's input follows a change of the unit preferences: the list names the units the channel
// has now. The form's Name field follows the gauge's automatic name through a new input.
TEST(ProgramEdits, AGaugesInputFollowsTheUnitPreferencesAndItsNameTheInput)
{
    for (const std::uint16_t type : { std::uint16_t(4), gauge_code::value }) {
        SCOPED_TRACE(type);
        newSetup();
        std::shared_ptr<UnitPreferences> prefs = frame().setup()->unitPreferences();
        ASSERT_TRUE(prefs);
        prefs->setAutoApply(true);
        prefs->applyPresetUs();
        std::shared_ptr<Gauge> gauge = placeGauge(type);
        ASSERT_TRUE(gauge);
        ScreensTabPanel* design = designPage();
        wxChoice* box = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (box = dynamic_cast<wxChoice*>(formEditor(design, "gauge/input"))) != nullptr; }));
        ASSERT_TRUE(pick(box, "GPSi_Longitude"));
        waitUntil([] { return false; }, 150);
        box = dynamic_cast<wxChoice*>(formEditor(design, "gauge/input"));
        ASSERT_TRUE(box && pick(box, "GPSi_Speed"));
        waitUntil([] { return false; }, 150);
        ASSERT_TRUE(gauge->resolveInput());
        EXPECT_EQ(formText(design, "gauge/input"), "GPSi_Speed [mph]");
        const std::string named = formText(design, "gauge/name");
        EXPECT_EQ(named, vork::toUtf8(gauge->name())) << "the form shows the gauge's name";
        EXPECT_EQ(named.find("Longitude"), std::string::npos) << named;

        prefs->applyPresetSi();
        waitUntil([] { return false; }, 300);
        ASSERT_TRUE(gauge->resolveInput()) << "the input stays";
        EXPECT_EQ(vork::toUtf8(gauge->resolveInput()->getLabel()), "GPSi_Speed [km/h]");
        EXPECT_EQ(formText(design, "gauge/input"), "GPSi_Speed [km/h]") << "the list names the units the input has now";
        box = dynamic_cast<wxChoice*>(formEditor(design, "gauge/input"));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->FindString("GPSi_Speed [mph]"), wxNOT_FOUND) << "no entry keeps the old units";
        // the list and the name once more after the gauge is selected again
        ScreenPanel& canvas = design->editor()->canvas();
        canvas.clickAt(canvas.toWindow(GaugeRect { 300, 200, 1, 1 }).GetPosition(), false);
        waitUntil([] { return false; }, 150);
        clickGauge(*gauge);
        ASSERT_TRUE(waitUntil([&] { return formEditor(design, "gauge/input") != nullptr; }));
        EXPECT_EQ(formText(design, "gauge/input"), "GPSi_Speed [km/h]");
        EXPECT_EQ(formText(design, "gauge/name"), vork::toUtf8(gauge->name()));
    }
}

TEST(ProgramEdits, WhileTheLayoutIsLockedTheInputListSaysWhetherItTakesAPick)
{
    newSetup();
    std::shared_ptr<Gauge> gauge = placeGauge(4);
    ASSERT_TRUE(gauge);
    ScreensTabPanel* design = designPage();
    trigger("actions/lockLayout");
    ASSERT_TRUE(waitUntil([&] { return design->lockWarning()->isLocked(); }));
    design->editor()->canvas().selection().beginRecording();
    design->editor()->canvas().selection().clear();
    design->editor()->canvas().selection().endRecording();
    clickGauge(*gauge);
    ASSERT_TRUE(gauge->isSelected());
    clickGauge(*gauge); // a second click on the selected gauge, as before a pick
    waitUntil([] { return false; }, 200);
    ASSERT_TRUE(gauge->isSelected());
    wxWindow* editor = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (editor = formEditor(design, "gauge/input")) != nullptr; }));
    auto* box = dynamic_cast<wxChoice*>(editor);
    ASSERT_TRUE(box);
    vork::gui::wx::testing::saveScreenshot(
        &frame(), std::string("program-edit-locked-input-") + (isDarkTheme() ? "dark" : "light"));
    if (!box->IsEnabled()) {
        EXPECT_FALSE(box->GetToolTipText().empty()) << "a disabled list says why";
    } else {
        ASSERT_TRUE(pick(box, "GPSi_Speed"));
        waitUntil([] { return false; }, 100);
        ASSERT_TRUE(gauge->resolveInput()) << "an enabled list takes the pick";
        wxWindow* end = formEditor(design, "gauge/endValue");
        ASSERT_TRUE(end);
        typeInto(end, "150");
        EXPECT_TRUE(gauge->resolveInput()) << "and keeps it";
        EXPECT_EQ(savedInputs(savedCopy("locked.qorvx7"), 4), std::vector<std::string> { "GPSi_Speed" });
    }
    trigger("actions/lockLayout");
}

// --- timers

/// The texts of the list's highlighted rows, as the grid shows them.
std::vector<std::string> highlighted(ChannelListPanel* list)
{
    std::vector<std::string> out;
    for (const vork::ModelIndex& index : list->grid()->selection())
        out.push_back(vork::toUtf8(list->grid()->cellText(index.row(), 0)));
    return out;
}

std::vector<std::string> listed(ChannelListPanel* list)
{
    std::vector<std::string> out;
    vork::Model* shown = list->grid()->model();
    for (int row = 0; shown && row < shown->rowCount(); ++row)
        out.push_back(vork::toUtf8(list->grid()->cellText(row, 0)));
    return out;
}

TEST(ProgramEdits, ARenamedTimerKeepsItsRowAndItsNameAfterReopening)
{
    newSetup();
    auto* timers = dynamic_cast<TimersTab*>(page(ConfigurePage::Timers));
    ASSERT_TRUE(timers);
    ChannelListPanel* list = timers->list();
    clickOn(list->addButton());
    clickOn(list->addButton());
    ASSERT_TRUE(waitUntil([&] { return listed(list).size() >= 2; }));
    const std::vector<std::string> before = listed(list);
    // the first timer, chosen by a click on its row
    list->grid()->setSelection(vork::ModelSelection(vork::ModelIndex(0, 0)));
    ASSERT_TRUE(waitUntil([&] { return timers->editor()->nameEdit()->IsEnabled(); }));
    const std::string renamed = before[0];
    typeInto(timers->editor()->nameEdit(), "Zero To Hundred");
    EXPECT_EQ(vork::toUtf8(timers->editor()->nameEdit()->GetValue()), "Zero To Hundred");
    EXPECT_EQ(highlighted(list), std::vector<std::string> { "Zero To Hundred" })
        << "the highlight stays with the timer";
    ASSERT_TRUE(list->selectedChannel());
    EXPECT_EQ(vork::toUtf8(list->selectedChannel()->getName()), "Zero To Hundred");

    const fs::path saved = savedCopy("timers.qorvx7");
    ASSERT_TRUE(frame().openSetupFile(vork::fromNativePath(saved)));
    timers = dynamic_cast<TimersTab*>(page(ConfigurePage::Timers));
    list = timers->list();
    ASSERT_TRUE(waitUntil([&] { return listed(list).size() == before.size(); }));
    std::vector<std::string> expected = before;
    expected[0] = "Zero To Hundred";
    std::vector<std::string> now = listed(list);
    std::sort(expected.begin(), expected.end());
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, expected) << "the list after reopening";
    // what the page shows first: the editor names the highlighted timer, or none when none is
    waitUntil([] { return false; }, 100);
    const std::vector<std::string> first = highlighted(list);
    EXPECT_EQ(
        vork::toUtf8(timers->editor()->nameEdit()->GetValue()), first.size() == 1 ? first[0] : std::string());
    for (int row = 0; row < static_cast<int>(now.size()); ++row) {
        list->grid()->setSelection(vork::ModelSelection(vork::ModelIndex(row, 0)));
        waitUntil([] { return false; }, 50);
        SCOPED_TRACE(vork::toUtf8(list->grid()->cellText(row, 0)));
        EXPECT_EQ(vork::toUtf8(timers->editor()->nameEdit()->GetValue()),
            vork::toUtf8(list->grid()->cellText(row, 0)))
            << "the editor names the row's timer";
    }
}

// A setup opened while the Timers page shows a timer on the row the opened setup's timer takes: the
// editor is the opened timer's (the last setup's is gone with it), shows it, and its type buttons
// write to it.
TEST(ProgramEdits, AfterAnOpenTheTimerPageEditsTheOpenedSetupsTimer)
{
    newSetup();
    auto* timers = dynamic_cast<TimersTab*>(page(ConfigurePage::Timers));
    ASSERT_TRUE(timers);
    ChannelListPanel* list = timers->list();
    clickOn(list->addButton());
    ASSERT_TRUE(waitUntil([&] { return listed(list).size() == 1; }));
    list->grid()->setSelection(vork::ModelSelection(vork::ModelIndex(0, 0)));
    ASSERT_TRUE(waitUntil([&] { return timers->editor()->channel() != nullptr; }));
    const fs::path saved = savedCopy("timer-open.qorvx7");
    // the page shows the timer of this setup while the other opens
    clickOn(timers->editor()->typeButton(TimerType::CountDown));
    ASSERT_TRUE(waitUntil([&] { return timers->editor()->isInitialValueShown(); }));
    savedCopy("timer-open-other.qorvx7");
    ASSERT_TRUE(frame().openSetupFile(vork::fromNativePath(saved)));
    timers = dynamic_cast<TimersTab*>(page(ConfigurePage::Timers));
    ASSERT_TRUE(timers);
    waitUntil([] { return false; }, 100);
    list = timers->list();
    ASSERT_EQ(highlighted(list).size(), 1u) << "the row stays highlighted";
    Channel* shown = timers->editor()->channel();
    ASSERT_NE(shown, nullptr) << "the editor lost its timer";
    EXPECT_EQ(&shown->getSetup(), frame().setup().get()) << "the editor edits the last setup's timer";
    EXPECT_EQ(shown, list->selectedChannel().get());
    EXPECT_TRUE(timers->editor()->typeButton(TimerType::Performance)->GetValue()) << "the last setup's type shows";
    EXPECT_FALSE(timers->editor()->isInitialValueShown());
    clickOn(timers->editor()->typeButton(TimerType::Stopwatch));
    ASSERT_TRUE(waitUntil([&] { return !timers->editor()->isPerformanceShown(); }));
    SetupChannel* stored = primarySetupChannel(shown);
    ASSERT_TRUE(stored && stored->item());
    EXPECT_EQ(stored->item()->getReferenceId(), static_cast<std::uint16_t>(TimerType::Stopwatch));
}

// The timer list's rows take every click while their tips show: the tip sits above the row the
// pointer rests on, never over the next one, and no tip of the toolkit's shows beside it.
TEST(ProgramEdits, TheTimerListTakesEveryClickWhileItsTipsShow)
{
    newSetup();
    auto* timers = dynamic_cast<TimersTab*>(page(ConfigurePage::Timers));
    ASSERT_TRUE(timers);
    ChannelListPanel* list = timers->list();
    for (int i = 0; i < 4; ++i)
        clickOn(list->addButton());
    ASSERT_TRUE(waitUntil([&] { return listed(list).size() >= 4; }));
    auto* grid = list->grid();
    const int rows = static_cast<int>(listed(list).size());
    auto rowCentre = [&](int row) {
        const wxRect r = grid->clientCellRect(row, 0);
        return grid->viewport()->ClientToScreen(wxPoint(r.x + std::min(r.width / 2, 40), r.y + r.height / 2));
    };
    auto screenRow = [&](int row) {
        const wxRect r = grid->clientCellRect(row, 0);
        return wxRect(grid->viewport()->ClientToScreen(r.GetTopLeft()), wxSize(grid->viewport()->GetClientSize().x, r.height));
    };
    wxUIActionSimulator sim;
    for (int from = 0; from + 1 < rows; ++from) {
        SCOPED_TRACE("from row " + std::to_string(from));
        sim.MouseMove(timers->editor()->GetScreenRect().GetTopLeft() + wxPoint(5, 5));
        waitUntil([] { return false; }, 60);
        sim.MouseMove(rowCentre(from) + wxPoint(3, 0));
        waitUntil([] { return false; }, 60);
        sim.MouseMove(rowCentre(from));
        ASSERT_TRUE(waitUntil([&] { return grid->cellTip() && grid->cellTip()->isShown(); }, 5000))
            << "no tip came; pointer " << wxGetMousePosition().x << "," << wxGetMousePosition().y << " row at "
            << rowCentre(from).x << "," << rowCentre(from).y << ", window there "
            << (wxFindWindowAtPoint(wxGetMousePosition()) ? wxFindWindowAtPoint(wxGetMousePosition())->GetName().utf8_string() : "none")
            << ", tip " << (grid->cellTip() ? grid->cellTip()->text().utf8_string() : "none") << ", capture "
            << (wxWindow::GetCapture() ? wxWindow::GetCapture()->GetName().utf8_string() : "none") << ", viewport tip \""
            << grid->viewport()->GetToolTipText().utf8_string() << "\", cell tip \"" << grid->cellToolTip(from, 0).utf8_string()
            << "\", enabled "
            << grid->viewport()->IsEnabled() << ", shown " << grid->viewport()->IsShownOnScreen();
        waitUntil([] { return false; }, 100);
        const std::vector<PopupRect> popups = viewablePopups();
        EXPECT_EQ(popups.size(), 1u) << "the toolkit shows a tip of its own";
        for (const PopupRect& p : popups) {
            const wxRect shown(p.x, p.y, p.width, p.height);
            EXPECT_FALSE(shown.Intersects(screenRow(from))) << "a tip covers the pointer's row";
            EXPECT_FALSE(shown.Intersects(screenRow(from + 1))) << "a tip covers the next row";
        }
        if (from == 1)
            vork::gui::wx::testing::saveImage(vork::gui::wx::testing::grabScreen(
                grid->GetScreenRect().Union(grid->cellTip()->shownRect()).Inflate(4)), "program-timers-list-tip");
        sim.MouseMove(rowCentre(from + 1));
        sim.MouseClick();
        const std::string wanted = vork::toUtf8(grid->cellText(from + 1, 0));
        EXPECT_TRUE(waitUntil([&] { return highlighted(list) == std::vector<std::string> { wanted }; }, 3000))
            << "the click on \"" << wanted << "\" went nowhere";
    }
}

// --- Save As of a new setup

TEST(ProgramEdits, SaveAsOfANewSetupOffersNoOtherFileAndAsksBeforeReplacingOne)
{
    newSetup();
    const fs::path other = fs::path(std::getenv("HOME")) / "a.qorvx7";
    fs::remove(other);
    placeGauge(4);
    ASSERT_TRUE(frame().saveSetup(vork::fromNativePath(other)));
    const std::string kept = qor::testing::readFile(other);
    newSetup();
    placeGauge(3);
    struct Seen
    {
        std::string title, name, question;
        bool noFocused = false;
    };
    {
        std::vector<Seen> seen;
        bool returnAnswered = false;
        DialogAnswerer answerer { "program-edit-saveas",
            [&](wxDialog* d) {
                Seen s;
                s.title = d->GetTitle().utf8_string();
                if (auto* browser = dynamic_cast<BrowseSetupDialog*>(d)) {
                    s.name = browser->browser()->nameField()->GetValue().utf8_string();
                    seen.push_back(s);
                    // the other setup's name typed without its extension, then Return
                    browser->browser()->nameField()->ChangeValue("a");
                    browser->acceptSelection();
                    if (d->IsModal())
                        d->EndModal(wxID_CANCEL);
                    return;
                }
                s.question = dialogText(d);
                wxWindow* focus = wxWindow::FindFocus();
                s.noFocused = focus && focus->GetId() == wxID_NO;
                seen.push_back(s);
                vork::gui::wx::testing::saveScreenshot(
                    d, std::string("program-edit-overwrite-question-") + (isDarkTheme() ? "dark" : "light"));
                wxWeakRef<wxDialog> weak(d);
                vork::gui::wx::testing::pressKey(d, WXK_RETURN);
                returnAnswered = waitUntil([&] { return !weak || !weak->IsModal(); }, 3000);
                if (weak && weak->IsModal())
                    weak->EndModal(wxID_CANCEL);
            } };
        trigger("actions/fileSaveAs");
        ASSERT_EQ(seen.size(), 2u) << "the Save dialog, then the question";
        EXPECT_TRUE(seen[0].name.empty() || seen[0].name == "Untitled") << "offered: " << seen[0].name;
        EXPECT_NE(seen[1].question.find("a.qorvx7"), std::string::npos) << seen[1].question;
        EXPECT_TRUE(seen[1].noFocused) << "No has the focus";
        EXPECT_TRUE(returnAnswered) << "Return answers the question";
        EXPECT_TRUE(qor::testing::readFile(other) == kept) << "Return kept the other setup";
        EXPECT_FALSE(fs::exists(fs::path(std::getenv("HOME")) / "a")) << "no file without the extension";
    }

    // a bare name gets the extension even beside a file of that bare name, which stays as it was
    const fs::path bare = fs::path(std::getenv("HOME")) / "b";
    qor::testing::writeFile(bare, "not a setup");
    fs::remove(bare.string() + ".qorvx7");
    int questions = 0;
    DialogAnswerer named { "program-edit-saveas-bare", [&](wxDialog* d) {
                              if (auto* browser = dynamic_cast<BrowseSetupDialog*>(d)) {
                                  browser->browser()->nameField()->ChangeValue("b");
                                  browser->acceptSelection();
                                  if (d->IsModal())
                                      d->EndModal(wxID_CANCEL);
                                  return;
                              }
                              ++questions;
                              d->EndModal(wxID_NO);
                          } };
    trigger("actions/fileSaveAs");
    EXPECT_EQ(questions, 0) << "nothing to replace";
    EXPECT_EQ(qor::testing::readFile(bare), "not a setup");
    EXPECT_EQ(savedInputs(bare.string() + ".qorvx7", 3).size(), 1u) << "the setup went to b.qorvx7";
}

TEST(ProgramEdits, ClosingANamedSetupWithChangesOffersSave)
{
    newSetup();
    const fs::path file = fs::path(std::getenv("HOME")) / "named.qorvx7";
    fs::remove(file);
    ASSERT_TRUE(frame().saveSetup(vork::fromNativePath(file)));
    std::shared_ptr<Gauge> gauge = placeGauge(4);
    ASSERT_TRUE(frame().setup()->isModified());
    std::string question;
    DialogAnswerer answerer { "program-edit-close", [&](wxDialog* d) {
                                 question = dialogText(d);
                                 if (!vork::gui::wx::testing::clickButton(d, wxID_SAVE))
                                     d->EndModal(wxID_CANCEL);
                             } };
    ASSERT_TRUE(frame().newSetupOfCurrentModel());
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_NE(question.find("Save"), std::string::npos) << question;
    EXPECT_NE(question.find("named.qorvx7"), std::string::npos) << "the Save choice names the file\n"
                                                                << question;
    EXPECT_EQ(savedInputs(file, 4).size(), 1u) << "the gauge placed before closing was saved";
}

// --- Logger

/// The rate texts of the logger page's rows by channel name.
std::map<std::string, std::string> loggerRates(LoggerTab* logger)
{
    std::map<std::string, std::string> out;
    LoggerChannelModel& model = logger->model();
    for (int row = 0; row < model.rowCount(); ++row)
        out[vork::toUtf8(model.text(model.index(row, 0), vork::RoleDisplay))]
            = vork::toUtf8(model.text(model.index(row, 1), vork::RoleDisplay));
    return out;
}

/// The entries that differ, "name: shown, expected" each; empty when none does.
std::string differences(
    const std::map<std::string, std::string>& shown, const std::map<std::string, std::string>& expected)
{
    std::string out;
    for (const auto& [name, rate] : expected) {
        const auto it = shown.find(name);
        const std::string now = it == shown.end() ? "<no row>" : it->second;
        if (now != rate)
            out += name + ": " + now + ", expected " + rate + "\n";
    }
    for (const auto& [name, rate] : shown)
        if (!expected.count(name))
            out += name + ": " + rate + ", not expected\n";
    return out;
}

/// Opens the editor of a row's rate cell with the mouse, as a user does; null when none opens.
vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>* openRateEditor(LoggerTab* logger, int row)
{
    vork::gui::wx::ModelGridAuto* grid = logger->grid();
    grid->ensureIndexVisible(grid->index(row, 1));
    waitUntil([] { return false; }, 50);
    const wxRect cell = grid->cellRect(row, 1);
    wxUIActionSimulator sim;
    sim.MouseMove(grid->viewport()->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
    waitUntil([] { return false; }, 80);
    sim.MouseClick();
    vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>* box = nullptr;
    waitUntil(
        [&] {
            return (box = descendant<vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>>(grid)) != nullptr
                && box->IsShown();
        },
        1000);
    return box && box->IsShown() ? box : nullptr;
}

TEST(ProgramEdits, ALoggerRateIsSetInItsCellAndKeptForThatChannelAlone)
{
    struct Case
    {
        const char* name;
        int row;
        std::uint8_t rate;
        const char* text;
    };
    const Case cases[] = {
        { "the first row at 10Hz", 0, 6, "10Hz" },
        { "a GPS speed at 1kHz", 3, 0, "1kHz" },
        { "a height at 5Hz", 4, 7, "5Hz" },
        { "a course at 1Hz", 5, 9, "1Hz" },
    };
    // a channel computed from another logs with it: the speed input reads the GPS speed
    const std::map<std::string, std::string> followers { { "GPSi_Speed", "Speed Input" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newSetup();
        auto* logger = dynamic_cast<LoggerTab*>(page(ConfigurePage::Logger));
        ASSERT_TRUE(logger);
        ASSERT_TRUE(waitUntil([&] { return logger->model().rowCount() > 4; }));
        const int row = c.row;
        const std::string channel
            = vork::toUtf8(logger->model().text(logger->model().index(row, 0), vork::RoleDisplay));
        std::map<std::string, std::string> expected = loggerRates(logger);
        expected[channel] = c.text;
        if (const auto follower = followers.find(channel); follower != followers.end())
            expected[follower->second] = c.text;
        auto* box = openRateEditor(logger, row);
        ASSERT_TRUE(box) << "one click on the rate cell opens its list";
        ASSERT_TRUE(box->selectValue(c.rate));
        waitUntil([] { return false; }, 100);
        EXPECT_EQ(differences(loggerRates(logger), expected), "");
        trigger("actions/undo");
        waitUntil([&] { return !logger->pending(); });
        EXPECT_EQ(loggerRates(logger)[channel], "-") << "undone";
        trigger("actions/redo");
        waitUntil([&] { return !logger->pending(); });
        EXPECT_EQ(differences(loggerRates(logger), expected), "") << "redone";
        if (c.row == 0)
            vork::gui::wx::testing::saveScreenshot(
                &frame(), std::string("program-edit-logger-rate-") + (isDarkTheme() ? "dark" : "light"));
        const fs::path saved = savedCopy("logger.qorvx7");
        ASSERT_TRUE(frame().openSetupFile(vork::fromNativePath(saved)));
        logger = dynamic_cast<LoggerTab*>(page(ConfigurePage::Logger));
        waitUntil([&] { return !logger->pending() && logger->model().rowCount() > 4; });
        EXPECT_EQ(differences(loggerRates(logger), expected), "") << "after reopening: that channel alone";
    }
}

TEST(ProgramEdits, TheLoggerRateCellTakesATypedRateAndTheKeyboard)
{
    struct Case
    {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        { "10", "10Hz" }, { "10Hz", "10Hz" }, { "1k", "1kHz" }, { "1000", "1kHz" }, { "2 hz", "2Hz" },
        { "-", "-" }, { "7", "-" }, // no such rate: nothing changes
    };
    newSetup();
    auto* logger = dynamic_cast<LoggerTab*>(page(ConfigurePage::Logger));
    ASSERT_TRUE(logger);
    ASSERT_TRUE(waitUntil([&] { return logger->model().rowCount() > 2; }));
    const std::string channel
        = vork::toUtf8(logger->model().text(logger->model().index(1, 0), vork::RoleDisplay));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* box = openRateEditor(logger, 1);
        ASSERT_TRUE(box);
        const std::string before = loggerRates(logger)[channel];
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(box));
        typeAndReturn(c.typed);
        waitUntil([&] { return !logger->pending(); });
        EXPECT_EQ(loggerRates(logger)[channel], std::string(c.typed) == "7" ? before : c.shown);
        // leave the cell for the next case
        logger->grid()->setSelection(vork::ModelSelection(logger->grid()->index(0, 0)));
        waitUntil([] { return false; }, 100);
    }
    // Space on a row opens the list of its rate cell
    logger->grid()->setSelection(vork::ModelSelection(logger->grid()->index(2, 0)));
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(logger->grid()->viewport()));
    wxUIActionSimulator sim;
    sim.Char(' ');
    EXPECT_TRUE(waitUntil(
        [&] {
            auto* box = descendant<vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>>(logger->grid());
            return box && box->IsShown();
        },
        2000))
        << "Space opened no rate list";
}

// --- docked panels

/// The shown captions of docked panels below a window.
void dockCaptions(wxWindow* parent, std::vector<DockCaption*>& out)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* caption = dynamic_cast<DockCaption*>(child); caption && caption->IsShownOnScreen() && caption->dockedWindow())
            out.push_back(caption);
        dockCaptions(child, out);
    }
}

// A docked panel of the main window floats at a double click on its caption or when its caption is
// dragged to where no dock site is, and docks back at another double click.
TEST(ProgramDocking, APanelFloatsByADoubleClickOrADragOfItsCaptionAndDocksBack)
{
    const ClosePanelsAtEnd closed; // the panels it opens
    newSetup();
    trigger("actions/undoHistory"); // a docked panel of the main window
    std::vector<DockCaption*> captions;
    waitUntil([&] {
        captions.clear();
        dockCaptions(&frame(), captions);
        return !captions.empty();
    }, 3000);
    if (captions.empty())
        GTEST_SKIP() << "no docked panel shown in this layout";
    wxWeakRef<DockCaption> caption(captions.front());
    DockedWindow* panel = caption->dockedWindow();
    const wxPoint title = caption->GetScreenRect().GetPosition() + wxPoint(20, caption->GetSize().y / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(title);
    waitUntil([] { return false; }, 100);
    // two clicks as a hand makes them: each ends before the next begins
    const auto doubleClick = [&] {
        for (int i = 0; i < 2; ++i) {
            sim.MouseClick();
            waitUntil([] { return false; }, 40);
        }
    };
    doubleClick();
    const bool floated = waitUntil([&] { return panel->isFloating(); }, 3000);
    ASSERT_TRUE(floated) << "a double click floats it";
    ASSERT_TRUE(waitUntil([&] { return panel->floatFrame()->IsShownOnScreen() && caption && caption->IsShownOnScreen(); }, 3000));
    vork::gui::wx::testing::saveScreenshot(&frame(), std::string("program-docking-floating-") + (isDarkTheme() ? "dark" : "light"));
    // its frame's close box docks it back (a double click on its caption too, as the docking tests show)
    panel->floatFrame()->Close();
    ASSERT_TRUE(waitUntil([&] { return !panel->isFloating(); }, 3000)) << "closing its frame docks it back";
    waitUntil([] { return false; }, 300);
    // dragged by its caption to a point with no dock site: it floats there
    const wxPoint start = caption->GetScreenRect().GetPosition() + wxPoint(20, caption->GetSize().y / 2);
    sim.MouseMove(start);
    waitUntil([] { return false; }, 100);
    sim.MouseDown();
    waitUntil([] { return false; }, 100);
    const wxRect main = frame().GetScreenRect();
    const wxPoint away(main.GetRight() + 40, main.GetBottom() + 40);
    for (int i = 1; i <= 8; ++i) {
        sim.MouseMove(start + wxPoint((away.x - start.x) * i / 8, (away.y - start.y) * i / 8));
        waitUntil([] { return false; }, 40);
    }
    sim.MouseUp();
    EXPECT_TRUE(waitUntil([&] { return panel->isFloating(); }, 3000)) << "let go outside the window: it floats";
    if (panel->isFloating()) {
        EXPECT_TRUE(panel->dockBack());
    }
    waitUntil([] { return false; }, 200);
    EXPECT_FALSE(panel->isFloating());
}

// --- the edit matrix of the Design page's form: every gauge type's properties and the screen's

/// One value a row of the form offers, set as a user sets it.
struct FormEdit
{
    std::string key;
    std::string before;
    std::string after; // as the form shows it once committed
};

/// The form's rows that a user edits by typing, ticking or picking, by key.
std::vector<std::string> editableKeys(ScreensTabPanel* design)
{
    std::vector<std::string> keys;
    for (const auto& category : design->propertyForm()->categories())
        for (const auto& row : category->properties) {
            auto* p = dynamic_cast<GaugePropertyRow*>(row->property.get());
            if (!p || !p->isEditable() || !row->editor)
                continue;
            const bool typed = dynamic_cast<vork::gui::wx::TextEdit*>(row->editor) != nullptr;
            const bool ticked = dynamic_cast<wxCheckBox*>(row->editor) != nullptr;
            const bool picked = dynamic_cast<wxChoice*>(row->editor) != nullptr;
            const std::string key = vork::toUtf8(p->name());
            if ((typed || ticked || picked) && std::find(keys.begin(), keys.end(), key) == keys.end())
                keys.push_back(key);
        }
    return keys;
}

GaugePropertyRow* formRow(ScreensTabPanel* design, const std::string& key, wxWindow** editor = nullptr)
{
    for (const auto& category : design->propertyForm()->categories())
        for (const auto& row : category->properties)
            if (auto* p = dynamic_cast<GaugePropertyRow*>(row->property.get());
                p && vork::toUtf8(p->name()) == key) {
                if (editor)
                    *editor = row->editor;
                return p;
            }
    return nullptr;
}

/// Types into a field of the main window and commits with Tab.
void quickType(wxWindow* field, const std::string& text, int commitKey = WXK_TAB)
{
    field->SetFocus();
    waitUntil([&] { return wxWindow::FindFocus() == field; }, 1000);
    if (auto* entry = dynamic_cast<wxTextEntry*>(field))
        entry->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(text.c_str());
    sim.Char(commitKey);
    waitUntil([] { return false; }, 60);
}

/// Picks an entry of a combo box as its list does.
void pickInCombo(wxComboBox* combo, int entry)
{
    combo->SetSelection(entry);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(entry);
    combo->ProcessWindowEvent(event);
}

/// A value other than the shown one: a number moved by 3, a text with a letter more, the other
/// state of a check box, the next entry of a list.
void changeThroughTheForm(ScreensTabPanel* design, const std::string& key)
{
    wxWindow* editor = nullptr;
    GaugePropertyRow* row = formRow(design, key, &editor);
    if (!row || !editor || !row->isEditable() || !editor->IsEnabled())
        return; // not offered in this state (an edit before hid it)
    const std::string now = vork::toUtf8(row->valueText());
    if (auto* box = dynamic_cast<wxCheckBox*>(editor)) {
        clickOn(box);
        return;
    }
    if (auto* list = dynamic_cast<wxChoice*>(editor)) {
        const int next = (list->GetSelection() + 1) % static_cast<int>(std::max(1u, list->GetCount()));
        if (list->GetCount() > 0)
            pick(list, list->GetString(static_cast<unsigned>(next)).utf8_string());
        return;
    }
    char* end = nullptr;
    const double number = std::strtod(now.c_str(), &end);
    std::string typed;
    if (!now.empty() && end && *end == '\0') {
        const bool whole = now.find('.') == std::string::npos;
        typed = whole ? std::to_string(static_cast<long long>(number) + 3) : std::to_string(number + 3.5);
        if (!whole)
            typed.erase(typed.find_last_not_of('0') + 1);
    } else {
        typed = now + "Q";
    }
    quickType(editor, typed);
}

/// Every property's value text of a gauge (or, for none, of the page), by key.
std::map<std::string, std::string> propertyTexts(const Properties& properties)
{
    std::map<std::string, std::string> out;
    for (const auto& p : properties.list())
        if (p && p->isAlive() && p->kind() != GaugePropertyKind::InputFilter
            && p->key() != vork::String("gauge/inputPreviewValue")) // the designer's preview, no setup value
            out[vork::toUtf8(p->key())] = vork::toUtf8(p->valueText());
    return out;
}

/// The values of the last gauge of a type on page 1 (type 0: the page's own) of a saved setup, read
/// in a fresh document over the file.
std::map<std::string, std::string> savedProperties(const fs::path& file, std::uint16_t type)
{
    std::shared_ptr<SetupModel> reopened = SetupModel::openForEditing(vork::fromNativePath(file));
    ScreenPage* page = reopened->screen().page(1);
    if (!page)
        return {};
    if (type == 0) {
        Properties own(reopened.get());
        buildPageProperties(*page, own);
        return propertyTexts(own);
    }
    Gauge* last = nullptr;
    GaugeRoot& root = page->gaugeModel().root();
    for (int i = 0; i < root.childCount(); ++i)
        if (Gauge* g = root.child(i); g && g->typeCode() == type)
            last = g;
    if (!last)
        return {};
    last->rebuildProperties();
    return propertyTexts(last->properties());
}

class EditMatrix : public ::testing::TestWithParam<std::uint16_t>
{
};

std::string PrintGaugeType(const ::testing::TestParamInfo<std::uint16_t>& info)
{
    return info.param == 0 ? std::string("Screen") : "Gauge" + std::to_string(info.param);
}

// Each value the form offers: set through its control, undone, a click on the canvas, redone, saved,
// and read back from a fresh document over the file with every other value as it was.
TEST_P(EditMatrix, EveryValueOfTheFormIsKeptThroughUndoASelectionChangeRedoAndReopening)
{
    const std::uint16_t type = GetParam();
    newSetup();
    // a value the program refuses is said in a box: noted, answered and the next value tried
    std::vector<std::string> refusals;
    DialogAnswerer refused { "program-edit-matrix-refused", [&](wxDialog* d) {
                                refusals.push_back(dialogText(d));
                                d->EndModal(wxID_OK);
                            } };
    ScreensTabPanel* design = designPage();
    ScreenPanel& canvas = design->editor()->canvas();
    std::shared_ptr<Gauge> gauge = type == 0 ? nullptr : placeGauge(type, GaugePoint { 60, 60 });
    // a selection change as the canvas takes a click: off the gauges, then on the gauge
    const auto select = [&] {
        canvas.clickAt(canvas.toWindow(GaugeRect { 2, 2, 1, 1 }).GetPosition(), false);
        if (gauge) {
            const wxRect shown = canvas.toWindow(gauge->rect());
            canvas.clickAt(shown.GetPosition() + shown.GetSize() / 2, false);
        }
        waitUntil([&] { return !design->propertyForm()->categories().empty(); }, 1000);
    };
    if (type != 0) {
        ASSERT_TRUE(gauge);
    }
    select();
    const auto current = [&] {
        if (!gauge) {
            Properties own(frame().setup().get());
            buildPageProperties(*canvas.page(), own);
            return propertyTexts(own);
        }
        gauge->rebuildProperties();
        return propertyTexts(gauge->properties());
    };
    std::map<std::string, std::string> expected = current();
    std::vector<std::string> keys = editableKeys(design);
    ASSERT_FALSE(keys.empty());
    std::vector<std::string> kept;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        select();
        const int steps = history().position();
        changeThroughTheForm(design, key);
        waitUntil([] { return false; }, 50);
        std::map<std::string, std::string> now = current();
        if (history().position() == steps || now == expected)
            continue; // a value the form refuses from this state (the next test of its kind covers it)
        kept.push_back(key);
        const std::map<std::string, std::string> after = now;
        trigger("actions/undo");
        waitUntil([] { return false; }, 50);
        EXPECT_EQ(differences(current(), expected), "") << "undo gives the value back";
        select(); // a selection change between undo and redo
        ASSERT_TRUE(history().canRedo()) << "the redo step stays";
        trigger("actions/redo");
        waitUntil([] { return false; }, 50);
        EXPECT_EQ(differences(current(), after), "") << "redo sets it again";
        expected = after;
    }
    EXPECT_FALSE(kept.empty());
    const fs::path saved = savedCopy("matrix-" + PrintGaugeType({ type, 0 }) + ".qorvx7");
    const std::map<std::string, std::string> reopened = savedProperties(saved, type);
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        const auto it = reopened.find(key);
        ASSERT_NE(it, reopened.end()) << "no such value after reopening";
        EXPECT_EQ(it->second, value);
    }
    std::string list;
    for (const std::string& k : kept)
        list += k + " ";
    RecordProperty("kept", list);
    for (const std::string& r : refusals)
        std::printf("refused: %s\n", r.c_str());
}

INSTANTIATE_TEST_SUITE_P(Types, EditMatrix,
    ::testing::Values<std::uint16_t>(0, 5, 6, 7, 28, 9, 12, 13, 4, 3, 2, 1, 14, 8, 15, 23, 11),
    PrintGaugeType);

// --- the edit matrix of the other pages: every control of each page's form

/// The setup's whole store tree as text.
std::string setupText(::Setup& setup)
{
    std::ostringstream out;
    writeStoreItemXml(setup.rootItem()->storeItem(), out);
    return out.str();
}

/// The lines of a that b lacks and those b has that a lacks, "-" and "+" each; empty when none.
std::string lineDifferences(const std::string& a, const std::string& b)
{
    // a line with its attributes in name order: the store's order of an item's values is no setting
    const auto canonical = [](const std::string& line) {
        static const std::regex attribute(R"( [^ =]+="[^"]*")");
        std::vector<std::string> attributes;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), attribute); it != std::sregex_iterator(); ++it)
            attributes.push_back(it->str());
        if (attributes.empty())
            return line;
        std::sort(attributes.begin(), attributes.end());
        std::string out = line.substr(0, line.find(' ', line.find_first_not_of(' ')));
        for (const std::string& a : attributes)
            out += a;
        return out + line.substr(line.find_last_of('"') + 1);
    };
    const auto lines = [&](const std::string& text) {
        std::multiset<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.insert(canonical(line));
        return out;
    };
    const std::multiset<std::string> la = lines(a), lb = lines(b);
    std::vector<std::string> gone, come;
    std::set_difference(la.begin(), la.end(), lb.begin(), lb.end(), std::back_inserter(gone));
    std::set_difference(lb.begin(), lb.end(), la.begin(), la.end(), std::back_inserter(come));
    std::string out;
    for (const std::string& l : gone)
        out += "- " + l + "\n";
    for (const std::string& l : come)
        out += "+ " + l + "\n";
    return out;
}

/// A user's name for a control: its label, tooltip or window name, and its class.
std::string controlName(wxWindow* w)
{
    std::string name = dynamic_cast<wxTextEntry*>(w) || dynamic_cast<wxChoice*>(w) ? "" : w->GetLabel().utf8_string();
    if (name.empty())
        name = w->GetToolTipText().utf8_string();
    if (name.empty() && w->GetParent()) {
        // the label before it
        wxWindow* before = nullptr;
        for (wxWindow* sibling : w->GetParent()->GetChildren()) {
            if (sibling == w)
                break;
            if (!dynamic_cast<wxTextEntry*>(sibling) && !sibling->GetLabel().empty() && sibling->IsShown())
                before = sibling;
        }
        if (before)
            name = before->GetLabel().utf8_string();
    }
    if (name.empty())
        name = w->GetName().utf8_string() + " in " + w->GetParent()->GetName().utf8_string();
    return name + " (" + wxString(w->GetClassInfo()->GetClassName()).utf8_string() + ")";
}

/// The shown, enabled controls below the form a user changes by typing, ticking or picking, in
/// window order; the list and its buttons are not part of the form.
void formControls(wxWindow* parent, wxWindow* skip, std::vector<wxWindow*>& out,
    std::vector<vork::gui::wx::AbstractModelGrid*>* grids = nullptr)
{
    for (wxWindow* child : parent->GetChildren()) {
        // the channel's kind is the case's own: its buttons are no value of this form
        if (child == skip || !child->IsShownOnScreen() || child->IsTopLevel()
            || dynamic_cast<ChannelSensorTypeSelector*>(child))
            continue;
        const bool typed = dynamic_cast<wxTextCtrl*>(child) && !(child->GetWindowStyle() & wxTE_READONLY)
            && dynamic_cast<wxTextCtrl*>(child)->IsEditable();
        const bool control = typed || dynamic_cast<wxCheckBox*>(child) || dynamic_cast<wxChoice*>(child)
            || dynamic_cast<wxComboBox*>(child) || dynamic_cast<wxRadioButton*>(child);
        if (control) {
            if (child->IsEnabled() && !dynamic_cast<wxComboBox*>(child->GetParent()))
                out.push_back(child);
            continue;
        }
        if (auto* grid = dynamic_cast<vork::gui::wx::AbstractModelGrid*>(child)) {
            if (grids && grid->IsEnabled())
                grids->push_back(grid);
            continue;
        }
        formControls(child, skip, out, grids);
    }
}

/// Sets a control to a value other than its own, as a user does; false when it offers none.
bool changeControl(wxWindow* w)
{
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
        if (radio->GetValue())
            return false;
        clickOn(radio);
        return true;
    }
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) {
        clickOn(box);
        return true;
    }
    if (auto* combo = dynamic_cast<wxComboBox*>(w); combo && combo->GetCount() > 0) {
        if (combo->GetCount() < 2)
            return false;
        pickInCombo(combo, (combo->GetSelection() + 1) % static_cast<int>(combo->GetCount()));
        return true;
    }
    if (auto* list = dynamic_cast<wxChoice*>(w)) {
        if (list->GetCount() < 2)
            return false;
        pick(list, list->GetString((list->GetSelection() + 1) % list->GetCount()).utf8_string());
        return true;
    }
    auto* entry = dynamic_cast<wxTextEntry*>(w);
    if (!entry)
        return false;
    const std::string now = entry->GetValue().utf8_string();
    char* end = nullptr;
    const double number = std::strtod(now.c_str(), &end);
    std::string typed;
    if (controlName(w).rfind("Math Function ", 0) == 0)
        typed = now.empty() ? "$1 * 3" : now + " + 2"; // a script the page compiles
    else if (!now.empty() && end && *end == '\0')
        typed = now.find('.') == std::string::npos ? std::to_string(static_cast<long long>(number) + 3)
                                                   : vork::toUtf8(vork::String::number(number + 0.5));
    else
        typed = now + "Q";
    quickType(w, typed);
    return true;
}

/// The choice a check box, combo box or choice shows (its value or selection); -1 for other controls.
int choiceOf(wxWindow* w)
{
    if (auto* box = dynamic_cast<wxCheckBox*>(w))
        return box->GetValue() ? 1 : 0;
    if (auto* combo = dynamic_cast<wxComboBox*>(w))
        return combo->GetSelection();
    if (auto* list = dynamic_cast<wxChoice*>(w))
        return list->GetSelection();
    return -1;
}

/// Puts a check box, combo box or choice back to the choice it showed, as a user does.
void putBack(wxWindow* w, int choice)
{
    if (choice < 0 || choiceOf(w) == choice)
        return;
    if (dynamic_cast<wxCheckBox*>(w)) {
        clickOn(w);
    } else if (auto* combo = dynamic_cast<wxComboBox*>(w)) {
        pickInCombo(combo, choice);
    } else if (auto* list = dynamic_cast<wxChoice*>(w)) {
        pick(list, list->GetString(static_cast<unsigned>(choice)).utf8_string());
    }
}

/// Edits a cell of a grid as a user does: the cell chosen, its editor opened, a value other than its
/// own typed or picked and taken with Return; false when the cell opens no editor.
bool changeCell(vork::gui::wx::AbstractModelGrid* grid, int row, int column)
{
    grid->setSelection(vork::ModelSelection(grid->index(row, column)));
    grid->ensureIndexVisible(grid->index(row, column));
    waitUntil([] { return false; }, 40);
    grid->beginEdit(true);
    wxWindow* editor = nullptr;
    waitUntil([&] { return (editor = grid->editor()) != nullptr && editor->IsShown(); }, 500);
    if (!editor || !editor->IsShown())
        return false;
    wxWindow* field = editor;
    if (!dynamic_cast<wxTextEntry*>(field) && !dynamic_cast<wxChoice*>(field) && !dynamic_cast<wxComboBox*>(field))
        if (auto* inner = descendant<wxTextCtrl>(editor))
            field = inner;
    if (auto* combo = dynamic_cast<wxComboBox*>(field); combo && combo->GetCount() > 1) {
        changeControl(combo);
    } else if (auto* entry = dynamic_cast<wxTextEntry*>(field)) {
        const std::string now = entry->GetValue().utf8_string();
        char* end = nullptr;
        const double number = std::strtod(now.c_str(), &end);
        const std::string typed = !now.empty() && end && *end == '\0'
            ? (now.find('.') == std::string::npos ? std::to_string(static_cast<long long>(number) + 3)
                                                  : vork::toUtf8(vork::String::number(number + 0.5)))
            : now + "Q";
        quickType(field, typed, WXK_RETURN);
    } else if (!changeControl(field)) {
        return false;
    }
    waitUntil([] { return false; }, 80);
    return true;
}

struct PageEditCase
{
    const char* name;
    ConfigurePage place;
    /// The page's item list (null: none).
    std::function<ChannelListPanel*(AppPanel*)> list;
    /// Makes the page's item to edit and a second one to select between undo and redo; false when the
    /// page cannot have one in this setup (the reason printed).
    std::function<bool(AppPanel*)> prepare;
    /// Another selection on the page and the edited item's again (none: through the item list).
    std::function<void(AppPanel*)> reselect = {};
    /// The display model of the new setup (0: the one File > New makes); File > New keeps the model
    /// of the setup open, so a user reaches another model's pages by opening one of its setups.
    std::uint16_t model = 0;
};

/// Adds an item through the list's Add button and selects it; null when none came.
vork::GuardedPtr<Channel> addThroughList(ChannelListPanel* list)
{
    const int before = history().commandCount();
    clickOn(list->addButton());
    waitUntil([&] { return history().commandCount() > before && list->selectedChannel(); }, 3000);
    return list->selectedChannel();
}

bool addTwo(ChannelListPanel* list)
{
    return addThroughList(list) && addThroughList(list);
}

/// A new channel of a kind, chosen through the editor's type buttons.
std::function<bool(AppPanel*)> channelOfKind(SensorKind kind)
{
    return [kind](AppPanel* shown) {
        auto* tab = static_cast<ChannelsTab*>(shown);
        if (!addTwo(tab->list()))
            return false;
        if (!tab->editor()->typeSelector()->isAvailable(kind)) {
            std::printf("not offered by this display model\n");
            if (kind == SensorKind::Math) {
                wxWindow* note = tab->editor()->typeSelector()->mathNote();
                EXPECT_TRUE(note->IsShownOnScreen()) << "the page says why there is no Maths";
                // the program speaks its language: "Maths" or "Math"
                EXPECT_NE(note->GetLabel().utf8_string().find("Math"), std::string::npos) << note->GetLabel().utf8_string();
            }
            return false;
        }
        wxRadioButton* button = static_cast<wxRadioButton*>(tab->editor()->typeSelector()->button(kind));
        if (!button->GetValue())
            clickOn(button);
        waitUntil([] { return false; }, 200);
        return tab->editor()->typeSelector()->selectedType() == kind;
    };
}

void PrintTo(const PageEditCase& c, std::ostream* os)
{
    *os << c.name;
}

class PageEditMatrix : public ::testing::TestWithParam<PageEditCase>
{
};

// Each control of a page's form: changed as a user changes it, undone (the whole setup as before),
// another item selected and this one again, redone (the whole setup as after the change), and at the
// end saved and read in a fresh document over the file: exactly the setup the window showed.
TEST_P(PageEditMatrix, EveryControlOfTheFormIsKeptThroughUndoASelectionChangeRedoAndReopening)
{
    const PageEditCase& c = GetParam();
    if (c.model != 0) {
        vork::gui::wx::testing::DialogAnswerer discard("program-discard", [](wxDialog* d) { d->EndModal(wxID_NO); });
        ASSERT_TRUE(frame().newSetup(c.model));
        ASSERT_EQ(frame().setup()->displayModel().code, c.model);
    } else {
        newSetup();
    }
    std::vector<std::string> boxes;
    DialogAnswerer answered { std::string("program-page-matrix-") + c.name, [&](wxDialog* d) {
                                 boxes.push_back(dialogText(d));
                                 if (d->IsModal())
                                     d->EndModal(wxID_CANCEL);
                             } };
    AppPanel* shown = page(c.place);
    ASSERT_TRUE(shown);
    ChannelListPanel* list = c.list ? c.list(shown) : nullptr;
    if (!c.prepare(shown))
        GTEST_SKIP() << "the page has no item of this kind in this setup";
    ::Setup& setup = *frame().setup();
    vork::GuardedPtr<Channel> edited = list ? list->selectedChannel() : vork::GuardedPtr<Channel>();
    const auto reselect = [&] {
        if (c.reselect) {
            c.reselect(shown);
            return;
        }
        if (!list || !edited)
            return;
        vork::Model* rows = list->grid()->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            list->grid()->setSelection(vork::ModelSelection(list->grid()->index(row, 0)));
            waitUntil([] { return false; }, 30);
            if (list->selectedChannel() != edited)
                break;
        }
        ASSERT_NE(list->selectedChannel(), edited) << "no other item to select";
        for (int row = 0; row < rows->rowCount() && list->selectedChannel() != edited; ++row) {
            list->grid()->setSelection(vork::ModelSelection(list->grid()->index(row, 0)));
            waitUntil([] { return false; }, 30);
        }
        ASSERT_EQ(list->selectedChannel(), edited) << "the edited item selected again";
    };
    std::vector<wxWindow*> controls;
    std::vector<vork::gui::wx::AbstractModelGrid*> grids;
    formControls(shown, list, controls, &grids);
    ASSERT_FALSE(controls.empty());
    std::vector<wxWeakRef<wxWindow>> alive(controls.begin(), controls.end());
    std::string expected = setupText(setup);
    std::vector<std::string> kept, untaken;
    for (wxWeakRef<wxWindow>& control : alive) {
        if (!control || !control->IsShownOnScreen() || !control->IsEnabled())
            continue; // an edit before hid it
        const std::string name = controlName(control);
        SCOPED_TRACE(name);
        const int steps = history().position();
        const int choice = choiceOf(control);
        if (!changeControl(control))
            continue;
        waitUntil([] { return false; }, 60);
        const std::string after = setupText(setup);
        if (history().position() == steps) {
            EXPECT_EQ(lineDifferences(expected, after), "") << "a change without an undo step";
            untaken.push_back(name);
            // a choice of what the page shows (the port, hexadecimal numbers): back, so that the rest
            // of the form is that of the same item
            putBack(control, choice);
            waitUntil([] { return false; }, 60);
            continue;
        }
        kept.push_back(name);
        // one step an edit; the maths script is taken at every text that compiles, so typing one
        // makes a step for each ("$1", "$1 ", "$1 * 3")
        const int made = history().position() - steps;
        if (name.rfind("Math Function ", 0) != 0)
            EXPECT_EQ(made, 1) << "the edit's undo steps";
        for (int i = 0; i < made; ++i)
            trigger("actions/undo");
        waitUntil([] { return false; }, 60);
        EXPECT_EQ(lineDifferences(setupText(setup), expected), "") << "undo gives the setup back";
        reselect();
        ASSERT_TRUE(history().canRedo()) << "the redo step stays";
        for (int i = 0; i < made; ++i)
            trigger("actions/redo");
        waitUntil([] { return false; }, 60);
        EXPECT_EQ(lineDifferences(setupText(setup), after), "") << "redo sets it again";
        expected = setupText(setup);
    }
    // the cells of the form's tables (calibration points, texts, conditions, signals): each column of
    // the first two rows
    std::vector<wxWeakRef<vork::gui::wx::AbstractModelGrid>> tables(grids.begin(), grids.end());
    for (wxWeakRef<vork::gui::wx::AbstractModelGrid>& grid : tables)
        for (int row = 0; grid && row < std::min(2, grid->rowCount()); ++row)
            for (int column = 0; grid && column < grid->columnCount(); ++column) {
                if (!grid->IsShownOnScreen())
                    break;
                const std::string name = controlName(grid->GetParent()) + " cell " + std::to_string(row) + ","
                    + std::to_string(column);
                SCOPED_TRACE(name);
                const int steps = history().position();
                if (!changeCell(grid, row, column))
                    continue;
                const std::string after = setupText(setup);
                if (history().position() == steps) {
                    EXPECT_EQ(lineDifferences(expected, after), "") << "a change without an undo step";
                    untaken.push_back(name);
                    continue;
                }
                kept.push_back(name);
                trigger("actions/undo");
                waitUntil([] { return false; }, 60);
                EXPECT_EQ(lineDifferences(setupText(setup), expected), "") << "undo gives the setup back";
                reselect();
                ASSERT_TRUE(history().canRedo()) << "the redo step stays";
                trigger("actions/redo");
                waitUntil([] { return false; }, 60);
                EXPECT_EQ(lineDifferences(setupText(setup), after), "") << "redo sets it again";
                expected = setupText(setup);
            }
    EXPECT_FALSE(kept.empty());
    // under its model's extension: the open takes the model from the extension
    const DisplayModelRow* model = DisplayModelTable::byCode(frame().setup()->displayModel().code);
    const fs::path saved = savedCopy(std::string("page-matrix-") + c.name + "."
        + (model ? vork::toUtf8(model->extension) : std::string("qorvx7")));
    const std::string live = setupText(setup);
    std::shared_ptr<SetupModel> reopened = SetupModel::openForEditing(vork::fromNativePath(saved));
    EXPECT_EQ(lineDifferences(live, setupText(*reopened)), "") << "the reopened setup is the one shown";
    std::string line;
    for (const std::string& k : kept)
        line += k + "; ";
    RecordProperty("kept", line);
    std::printf("kept: %s\n", line.c_str());
    line.clear();
    for (const std::string& k : untaken)
        line += k + "; ";
    std::printf("no step: %s\n", line.c_str());
    for (const std::string& b : boxes)
        std::printf("box: %s\n", b.c_str());
}

/// A selection of the grid's second row, then of its first.
void selectTwoRows(vork::gui::wx::AbstractModelGrid* grid)
{
    for (const int row : { 1, 0 }) {
        grid->setSelection(vork::ModelSelection(grid->index(row, 0)));
        waitUntil([] { return false; }, 60);
    }
}

/// The CAN receive page over the signals of a small DBC file (scaled, described, extended and
/// big-endian signals), the first signal selected.
bool importedCanSignals(AppPanel*)
{
    CanTab* can = configureTab().canTab();
    can->tabs()->selectPage(can->receivePage());
    can->importCanFile(vork::String(QOR_SOURCE_DIR "/trelliq/can/tests/data/scaled_tables.dbc"));
    ImportDbcDialog* dialog = nullptr;
    if (!waitUntil([&] { return (dialog = shownTopLevel<ImportDbcDialog>()) != nullptr; }))
        return false;
    vork::gui::wx::testing::clickButton(dialog, wxID_OK);
    CanReceiveTab* receive = can->receivePage();
    waitUntil([&] { return !shownTopLevel<ImportDbcDialog>() && receive->signalsGrid()->model()
                        && receive->signalsGrid()->model()->rowCount() > 2; });
    selectTwoRows(receive->signalsGrid());
    return receive->signalsGrid()->model()->rowCount() > 2;
}

/// The CAN transmit page with the GPS messages its button adds, the first selected.
bool gpsTransmitMessages(AppPanel*)
{
    CanTab* can = configureTab().canTab();
    CanTransmitTab* transmit = can->transmitPage();
    can->tabs()->selectPage(transmit);
    waitUntil([&] { return transmit->IsShownOnScreen(); }, 2000);
    if (!transmit->gpsiButton()->IsShownOnScreen() || !transmit->gpsiButton()->IsEnabled()) {
        std::printf("no GPS messages to send on this display model\n");
        return false;
    }
    clickOn(transmit->gpsiButton());
    waitUntil([&] { return transmit->messageGrid()->model() && transmit->messageGrid()->model()->rowCount() > 1; });
    selectTwoRows(transmit->messageGrid());
    return transmit->messageGrid()->model()->rowCount() > 1;
}

/// The CAN request page with two requests its Add button made, the first sent at start-up with a
/// length of 2, the first selected.
bool twoCanRequests(AppPanel*)
{
    CanTab* can = configureTab().canTab();
    CanRequestTab* requests = can->requestPage();
    can->tabs()->selectPage(requests);
    waitUntil([&] { return requests->IsShownOnScreen(); }, 2000);
    wxWindow* add = requests->editor().button(vork::gui::wx::GenericModelEditor::Add);
    if (!add->IsShownOnScreen() || !add->IsEnabled()) {
        std::printf("no CAN requests on this display model\n");
        return false;
    }
    for (int made = 1; made <= 2; ++made) {
        clickOn(add);
        waitUntil([&] { return requests->grid()->model() && requests->grid()->model()->rowCount() >= made; });
    }
    // the first one sent once at start-up, picked in its When cell, so that the port's transmit delay
    // applies and is part of the form
    vork::gui::wx::AbstractModelGrid* grid = requests->grid();
    const auto first = [&] { return requests->model().at(requests->modelRowOf(0)); }; // the grid may be sorted
    grid->setSelection(vork::ModelSelection(grid->index(0, 1)));
    grid->beginEdit(true);
    wxComboBox* when = nullptr;
    waitUntil([&] { return (when = dynamic_cast<wxComboBox*>(grid->editor())) != nullptr && when->IsShown(); }, 500);
    if (!when || when->FindString("Startup Only") == wxNOT_FOUND) {
        ADD_FAILURE() << "no When list in the request's cell";
        return false;
    }
    pickInCombo(when, when->FindString("Startup Only"));
    grid->endEdit(vork::CloseEditorAction::Commit); // the list stays open after a pick
    waitUntil([&] { return !grid->editor() && requests->delayEdit()->IsEnabled(); }, 2000);
    // its length below the top of the range, so that the form's length edit has room to go up
    grid->setSelection(vork::ModelSelection(grid->index(0, 3)));
    grid->beginEdit(true);
    wxTextCtrl* length = nullptr;
    waitUntil([&] { return grid->editor() && (length = descendant<wxTextCtrl>(grid->editor())) != nullptr; }, 500);
    if (!length) {
        ADD_FAILURE() << "no length edit in the request's cell";
        return false;
    }
    quickType(length, "2", WXK_RETURN);
    waitUntil([&] { return first().length() == 2; }, 2000);
    selectTwoRows(grid);
    return grid->model()->rowCount() > 1 && requests->delayEdit()->IsEnabled() && first().length() == 2;
}

// A DBC file imported through the program's dialog, saved and read in a fresh document: every
// channel with its kind, scaling, unit and value descriptions as the file gives them.
TEST(ProgramCanImport, EveryChannelOfADbcFileIsKeptWithItsKindScaleUnitAndDescriptions)
{
    newSetup();
    page(ConfigurePage::Can);
    ASSERT_TRUE(importedCanSignals(nullptr));
    const fs::path saved = savedCopy("can-import.qorvx7");
    std::shared_ptr<SetupModel> reopened = SetupModel::openForEditing(vork::fromNativePath(saved));
    struct Expected
    {
        const char* name;
        bool text;
        double factor, offset;
        const char* unit;
        const char* descriptions; // "raw=text;" of a text channel
    };
    const Expected expected[] = {
        { "VehicleSpeed", true, 0, 0, "", "65535=SNA;" },
        { "VehicleSpeed:Value", false, 0.1, 0, "kph", "" },
        { "Coolant", true, 0, 0, "", "254=Error;255=SNA;" },
        { "Coolant:Value", false, 0.04, -15, "degC", "" },
        { "GearPos", true, 0, 0, "", "0=Neutral;1=First;2=Second;15=SNA;" },
        { "GearPos:Value", false, 1, 0, "", "" },
        { "Mode", true, 0, 0, "", "0=Off;1=Sport;2=Race;" },
        { "Mode:Value", false, 1, 0, "state", "" },
        { "Throttle", false, 0.5, 0, "%", "" },
        { "Rpm", false, 1, 0, "rpm", "" },
        { "OilPress", false, 0.01, 0, "bar", "" },
        { "Torque", false, 0.5, -100, "Nm", "" },
        { "Fault", true, 0, 0, "", "0=None;1=Low;2=High;" },
        { "Fault:Value", false, 1, 0, "", "" },
        { "Slip", true, 0, 0, "", "4294967168=SNA;4294967169=Fault;" },
        { "Slip:Value", false, 0.5, 0, "%", "" },
        { "Level", true, 0, 0, "", "0=Empty;100=Full;4294967295=Unknown;" },
        { "Level:Value", false, 1, 0, "", "" },
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        SetupItemPtr channel = reopened->setupItem()->findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String(e.name));
        ASSERT_TRUE(channel);
        SetupItemPtr sensor = channel->getReference(65);
        ASSERT_TRUE(sensor);
        if (e.text) {
            EXPECT_EQ(sensor->tid(), TID_BIT_STRING);
            std::string said;
            for (int i = 0; i < sensor->childCount(TID_GROUP); ++i) {
                SetupItemPtr entry = sensor->childItem(TID_GROUP, i);
                said += std::to_string(entry->getValueT<std::uint32_t>(VID_LONG_BITMASK, 0)) + "="
                    + vork::toUtf8(entry->getString(VID_VARSTR)) + ";";
            }
            EXPECT_EQ(said, e.descriptions);
            continue;
        }
        EXPECT_EQ(sensor->tid(), TID_SCALAR);
        EXPECT_DOUBLE_EQ(sensor->getValueT<double>(VID_MULTIPLIER, 1), e.factor);
        EXPECT_DOUBLE_EQ(sensor->getValueT<double>(VID_OFFSET, 0), e.offset);
        EXPECT_EQ(vork::toUtf8(channel->getString(VID_UNITS)), e.unit);
    }
}

/// The texts a model lists in its first column.
std::vector<std::string> listedTexts(vork::Model& rows)
{
    std::vector<std::string> out;
    for (int row = 0; row < rows.rowCount(); ++row)
        out.push_back(vork::toUtf8(rows.text(rows.index(row, 0), vork::RoleDisplay)));
    return out;
}

/// Whether a list names the channel: its name alone or followed by its units in brackets.
bool names(const std::vector<std::string>& listed, const std::string& channel)
{
    return std::any_of(listed.begin(), listed.end(),
        [&](const std::string& t) { return t == channel || t.rfind(channel + " [", 0) == 0; });
}

// A setup with every kind of channel (CAN signals with and without a value table, GPS, a timer, the
// spare inputs): each chooser offers every channel its use allows, and a gauge on the number of a CAN
// signal with a value table shows the signal's physical value, kept through a save.
TEST(ProgramChannelReach, EveryChannelIsOfferedWhereItsUseAllowsAndAGaugeShowsAValueTablesNumber)
{
    newSetup();
    page(ConfigurePage::Can);
    ASSERT_TRUE(importedCanSignals(nullptr));
    auto* timers = dynamic_cast<TimersTab*>(page(ConfigurePage::Timers));
    ASSERT_TRUE(timers);
    vork::GuardedPtr<Channel> timer = addThroughList(timers->list());
    ASSERT_TRUE(timer);
    const std::string timerName = vork::toUtf8(timer->getName());
    ::Setup& setup = *frame().setup();

    // the Design page's input list: every channel, and the number beside a text channel
    std::shared_ptr<Gauge> gauge = placeGauge(gauge_code::value);
    ASSERT_TRUE(gauge);
    ScreensTabPanel* design = designPage();
    wxChoice* box = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (box = dynamic_cast<wxChoice*>(formEditor(design, "gauge/input"))) != nullptr; }));
    std::vector<std::string> inputs;
    for (unsigned i = 0; i < box->GetCount(); ++i)
        inputs.push_back(box->GetString(i).utf8_string());
    for (const std::string& channel :
        { std::string("GPSi_Speed"), std::string("Spare 1 Status"), std::string("Spare 2 Status"), std::string("Coolant"),
            std::string("Coolant:Value"), std::string("Throttle"), std::string("Slip:Value"), timerName }) {
        SCOPED_TRACE(channel);
        EXPECT_TRUE(names(inputs, channel)) << "not in the gauge's input list";
    }

    // picked, the gauge shows the signal's physical value: raw 1000 at 0.04 and -15 is 25 degC
    ASSERT_TRUE(pick(box, "Coolant:Value"));
    waitUntil([] { return false; }, 150);
    vork::GuardedPtr<Channel> input = gauge->resolveInput();
    ASSERT_TRUE(input);
    EXPECT_EQ(vork::toUtf8(input->getName()), "Coolant:Value");
    EXPECT_EQ(formText(design, "gauge/input").rfind("Coolant:Value", 0), 0u) << "the list shows the pick";
    auto* model = dynamic_cast<SetupModel*>(frame().setup().get());
    ASSERT_TRUE(model);
    SetupItemPtr sourceItem = model->findSourceItem(vork::String("Coolant"));
    ASSERT_TRUE(sourceItem);
    vork::GuardedPtr<Channel> source = setup.channelForItem(sourceItem.get());
    ASSERT_TRUE(source && source->asSetupChannel());
    source->asSetupChannel()->setValue(vork::Variant(std::int64_t(1000)), 0);
    ASSERT_TRUE(input->asSetupChannel());
    EXPECT_NEAR(input->asSetupChannel()->computeValue().toDouble(), 25.0, 1e-9);
    const fs::path saved = savedCopy("reach.qorvx7");
    std::shared_ptr<SetupModel> reopened = SetupModel::openForEditing(vork::fromNativePath(saved));
    ScreenPage* reopenedPage = reopened->screen().page(1);
    ASSERT_TRUE(reopenedPage);
    std::string kept;
    GaugeRoot& root = reopenedPage->gaugeModel().root();
    for (int i = 0; i < root.childCount(); ++i)
        if (Gauge* g = root.child(i); g && g->typeCode() == gauge_code::value && g->resolveInput())
            kept = vork::toUtf8(g->resolveInput()->getName());
    EXPECT_EQ(kept, "Coolant:Value") << "the number is the gauge's input after reopening";

    // an alarm's condition input: every channel (a text channel's condition compares its number)
    auto* alarms = dynamic_cast<AlarmsTab*>(page(ConfigurePage::Alarms));
    ASSERT_TRUE(alarms);
    ASSERT_TRUE(addThroughList(alarms->list()));
    AlarmConditionModel& conditions = alarms->editor()->alarmPage()->conditionModel();
    ASSERT_GT(conditions.rowCount(), 0);
    wxWindow* cell = conditions.createEditor(alarms, &conditions, conditions.index(0, AlarmConditionModel::Input), {}, nullptr);
    auto* picker = dynamic_cast<ChannelPicker*>(cell);
    ASSERT_TRUE(picker);
    const std::vector<std::string> alarmInputs = listedTexts(picker->hideProxy());
    cell->Destroy();
    for (const std::string& channel :
        { std::string("GPSi_Speed"), std::string("Spare 2 Status"), std::string("Coolant"), std::string("Throttle"), timerName }) {
        SCOPED_TRACE(channel);
        EXPECT_TRUE(names(alarmInputs, channel)) << "not offered as an alarm's input";
    }

    // the logger: every channel the display can log; the button inputs' channels are named as left out
    auto* logger = dynamic_cast<LoggerTab*>(page(ConfigurePage::Logger));
    ASSERT_TRUE(logger);
    ASSERT_TRUE(waitUntil([&] { return !logger->pending() && logger->model().rowCount() > 2; }));
    const std::vector<std::string> logged = listedTexts(logger->model());
    for (const std::string& channel : { std::string("GPSi_Speed"), std::string("Coolant"), std::string("Throttle"), std::string("Slip") }) {
        SCOPED_TRACE(channel);
        EXPECT_TRUE(names(logged, channel)) << "not in the logger's list";
    }
    EXPECT_FALSE(names(logged, "Spare 2 Status"));
    EXPECT_NE(logger->leftOutNote()->GetLabel().utf8_string().find("Spare 2 Status"), std::string::npos)
        << "the page names what it leaves out";
}

ChannelListPanel* channelsList(AppPanel* p)
{
    return static_cast<ChannelsTab*>(p)->list();
}

INSTANTIATE_TEST_SUITE_P(Pages, PageEditMatrix,
    ::testing::Values(PageEditCase { "ChannelLinear", ConfigurePage::Channels, channelsList,
                          channelOfKind(SensorKind::Linear) },
        PageEditCase { "ChannelFunction", ConfigurePage::Channels, channelsList, channelOfKind(SensorKind::NonLinear) },
        PageEditCase { "ChannelText", ConfigurePage::Channels, channelsList, channelOfKind(SensorKind::Text) },
        PageEditCase { "ChannelFilter", ConfigurePage::Channels, channelsList, channelOfKind(SensorKind::Filter) },
        PageEditCase { "ChannelLibrary", ConfigurePage::Channels, channelsList, channelOfKind(SensorKind::Library) },
        PageEditCase { "ChannelMaths", ConfigurePage::Channels, channelsList, channelOfKind(SensorKind::Math) },
        // the model File > New makes computes no maths: a model that does
        PageEditCase { "ChannelMathsVx34", ConfigurePage::Channels, channelsList, channelOfKind(SensorKind::Math), {},
            4 },
        PageEditCase { "Alarm", ConfigurePage::Alarms,
            [](AppPanel* p) { return static_cast<AlarmsTab*>(p)->list(); },
            [](AppPanel* p) { return addTwo(static_cast<AlarmsTab*>(p)->list()); } },
        PageEditCase { "WarningMessage", ConfigurePage::Warnings,
            [](AppPanel* p) { return static_cast<WarningsTab*>(p)->list(); },
            [](AppPanel* p) { return addTwo(static_cast<WarningsTab*>(p)->list()); } },
        PageEditCase { "Timer", ConfigurePage::Timers, [](AppPanel* p) { return static_cast<TimersTab*>(p)->list(); },
            [](AppPanel* p) { return addTwo(static_cast<TimersTab*>(p)->list()); } },
        PageEditCase { "CanReceive", ConfigurePage::Can, nullptr, importedCanSignals,
            [](AppPanel*) { selectTwoRows(configureTab().canTab()->receivePage()->signalsGrid()); } },
        PageEditCase { "CanTransmit", ConfigurePage::Can, nullptr, gpsTransmitMessages,
            [](AppPanel*) { selectTwoRows(configureTab().canTab()->transmitPage()->messageGrid()); } },
        PageEditCase { "CanRequest", ConfigurePage::Can, nullptr, twoCanRequests,
            [](AppPanel*) { selectTwoRows(configureTab().canTab()->requestPage()->grid()); } },
        PageEditCase { "Logger", ConfigurePage::Logger, nullptr,
            [](AppPanel* p) {
                auto* logger = static_cast<LoggerTab*>(p);
                return waitUntil([&] { return !logger->pending() && logger->model().rowCount() > 2; });
            },
            [](AppPanel* p) { selectTwoRows(static_cast<LoggerTab*>(p)->grid()); } }),
    [](const ::testing::TestParamInfo<PageEditCase>& info) { return std::string(info.param.name); });

// --- the changed windows in this run's theme (the program tests run once more in the light one)

TEST(ProgramEditLooks, TheChannelTypesSayWhyThereIsNoMaths)
{
    newSetup();
    auto* channels = dynamic_cast<ChannelsTab*>(page(ConfigurePage::Channels));
    ASSERT_TRUE(channels);
    ASSERT_TRUE(addThroughList(channels->list()));
    ChannelSensorTypeSelector* types = channels->editor()->typeSelector();
    ASSERT_TRUE(waitUntil([&] { return types->IsShownOnScreen(); }));
    EXPECT_FALSE(types->button(SensorKind::Math)->IsShown());
    EXPECT_TRUE(types->mathNote()->IsShownOnScreen());
    vork::gui::wx::testing::saveScreenshot(
        &frame(), std::string("program-edit-channels-no-maths-") + (isDarkTheme() ? "dark" : "light"));
}

TEST(ProgramEditLooks, TheRoundTachoIsTheDisplaysDialBesideAValueGauge)
{
    newSetup();
    ASSERT_TRUE(placeGauge(11, GaugePoint { 40, 40 }));
    ASSERT_TRUE(placeGauge(6, GaugePoint { 240, 80 }));
    waitUntil([] { return false; }, 300);
    vork::gui::wx::testing::saveScreenshot(
        &frame(), std::string("program-edit-round-tacho-") + (isDarkTheme() ? "dark" : "light"));
}

// The gauges, panels and pages mended together: the picture gauges over a picture, the tachos and
// the value as the display draws them, a selected row, a floated panel kept on the screen, the image
// selectors' grid, the timers' units box, the CAN mask's button and the two screen dialogs.
TEST(ProgramEditLooks, TheMendedGaugesPanelsAndPages)
{
    const ClosePanelsAtEnd closed; // the panels it opens
    const std::string theme = isDarkTheme() ? "dark" : "light";
    newSetup();
    // a picture in the setup: white with a blue quarter
    wxImage dial(100, 100);
    dial.SetRGB(wxRect(0, 0, 100, 100), 255, 255, 255);
    dial.SetRGB(wxRect(0, 0, 50, 50), 40, 90, 200);
    const fs::path file = fs::path(std::getenv("HOME")) / "dial.png";
    ASSERT_TRUE(dial.SaveFile(file.string(), wxBITMAP_TYPE_PNG));
    vork::GuardedPtr<GraphicSource> source = frame().setup()->graphicModel().addFromFile(vork::fromNativePath(file));
    ASSERT_TRUE(source);
    std::shared_ptr<Gauge> needle = placeGauge(28, GaugePoint { 30, 30 });
    std::shared_ptr<Gauge> cross = placeGauge(15, GaugePoint { 30, 180 });
    ASSERT_TRUE(placeGauge(11, GaugePoint { 180, 30 }));
    ASSERT_TRUE(placeGauge(5, GaugePoint { 330, 40 }));
    ASSERT_TRUE(placeGauge(6, GaugePoint { 400, 140 }));
    for (const std::shared_ptr<Gauge>& g : { needle, cross }) {
        ASSERT_TRUE(g);
        g->rebuildProperties();
        auto* picture = dynamic_cast<GaugePropertyT<vork::GuardedPtr<Graphic>>*>(g->properties().find("gauge/backgroundImage"));
        ASSERT_NE(picture, nullptr) << "Background Image is offered";
        picture->setValue(source->graphicAt(0));
    }
    clickGauge(*needle);
    ASSERT_TRUE(waitUntil([&] { return formEditor(designPage(), "gauge/backgroundImage") != nullptr; }));
    waitUntil([] { return false; }, 300);
    vork::gui::wx::testing::saveScreenshot(&frame(), "tqgauge-design-" + theme);
    // the picture's name is read whole beside the picker's buttons
    auto* picker = dynamic_cast<GraphicPicker*>(formEditor(designPage(), "gauge/backgroundImage"));
    ASSERT_NE(picker, nullptr);
    vork::gui::wx::TextEdit* name = picker->edit()->edit();
    EXPECT_EQ(name->getValue().utf8_string(), "dial.png");
    EXPECT_GE(name->GetClientSize().x, name->GetTextExtent(name->GetValue()).x) << "the picture's name is cut";

    // Import Screen (a window of its own) and Save Screen Package (proposing the setup's name as a
    // package), photographed and closed
    designPage()->importScreen();
    ScreenLibraryDialog* import = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (import = shownTopLevel<ScreenLibraryDialog>()) != nullptr; }));
    waitUntil([] { return false; }, 2500); // its folders are listed in the background
    vork::gui::wx::testing::saveScreenshot(import, "tqgauge-import-screen-" + theme);
    import->Close();
    waitUntil([] { return !shownTopLevel<ScreenLibraryDialog>(); }, 3000);
    ASSERT_TRUE(frame().saveSetup(vork::fromNativePath(fs::path(std::getenv("HOME")) / "race day.qorvx7")));
    std::string proposed;
    DialogAnswerer package { "tqgauge-screen-package-" + theme, [&](wxDialog* d) {
                                if (auto* browser = dynamic_cast<BrowseSetupDialog*>(d))
                                    proposed = vork::toUtf8(browser->browser()->fileName());
                                d->EndModal(wxID_CANCEL);
                            } };
    frame().saveScreenPackage(frame().setup());
    EXPECT_EQ(package.count(), 1);
    EXPECT_EQ(proposed, "race day.vxscreen");

    // the undo history floated low on the screen stays on it
    trigger("actions/undoHistory");
    UndoHistoryPanel* history = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (history = descendant<UndoHistoryPanel>(&frame())) != nullptr; }));
    DockComponent* component = DockPanel::findComponentOfPanel(history);
    DockedWindow* window = component ? component->asDockedWindow() : nullptr;
    ASSERT_NE(window, nullptr);
    const wxRect area = wxDisplay(0u).GetClientArea();
    ASSERT_TRUE(window->floatAt(wxPoint(area.x + 60, area.GetBottom() - 80), wxSize(320, 400)));
    ASSERT_TRUE(waitUntil([&] { return window->isFloating() && window->floatFrame()->IsShownOnScreen(); }));
    EXPECT_TRUE(area.Contains(window->floatFrame()->GetRect()));
    waitUntil([] { return false; }, 200);
    vork::gui::wx::testing::saveScreenshot(window->floatFrame(), "tqgauge-floating-undo-history-" + theme);
    window->dockBack();

    // an image selector's grid whole
    auto* selectors = dynamic_cast<GraphicSelectorPanel*>(page(ConfigurePage::ImageSelectors));
    ASSERT_TRUE(selectors);
    selectors->addSelector();
    waitUntil([] { return false; }, 300);
    vork::gui::wx::testing::saveScreenshot(&frame(), "tqgauge-image-selectors-" + theme);

    // a performance timer's units box
    auto* timers = dynamic_cast<TimersTab*>(page(ConfigurePage::Timers));
    ASSERT_TRUE(timers);
    ASSERT_TRUE(addThroughList(timers->list()));
    clickOn(timers->editor()->typeButton(TimerType::Performance));
    waitUntil([&] { return timers->editor()->isPerformanceShown(); });
    waitUntil([] { return false; }, 300);
    vork::gui::wx::testing::saveScreenshot(&frame(), "tqgauge-timers-" + theme);

    // the CAN receive page with its mask's button
    ASSERT_TRUE(page(ConfigurePage::Can));
    waitUntil([] { return false; }, 300);
    vork::gui::wx::testing::saveScreenshot(&frame(), "tqgauge-can-" + theme);
}

TEST(ProgramEditLooks, TheLoggerWithARateTheLockedInputAndTheOverwriteQuestion)
{
    const std::string theme = isDarkTheme() ? "dark" : "light";
    newSetup();
    auto* logger = dynamic_cast<LoggerTab*>(page(ConfigurePage::Logger));
    ASSERT_TRUE(logger);
    ASSERT_TRUE(waitUntil([&] { return logger->model().rowCount() > 2; }));
    auto* box = openRateEditor(logger, 1);
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->selectValue(6));
    logger->grid()->setSelection(vork::ModelSelection(logger->grid()->index(1, 0)));
    waitUntil([&] { return !logger->pending(); });
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(loggerRates(
                  logger)[vork::toUtf8(logger->model().text(logger->model().index(1, 0), vork::RoleDisplay))],
        "10Hz");
    vork::gui::wx::testing::saveScreenshot(&frame(), "program-edit-logger-" + theme);

    std::shared_ptr<Gauge> gauge = placeGauge(4);
    ASSERT_TRUE(gauge);
    ScreensTabPanel* design = designPage();
    trigger("actions/lockLayout");
    ASSERT_TRUE(waitUntil([&] { return design->lockWarning()->isLocked(); }));
    clickGauge(*gauge);
    wxWindow* input = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (input = formEditor(design, "gauge/input")) != nullptr; }));
    ASSERT_TRUE(pick(dynamic_cast<wxChoice*>(input), "GPSi_Speed"));
    waitUntil([] { return false; }, 200);
    vork::gui::wx::testing::saveScreenshot(&frame(), "program-edit-locked-input-" + theme);
    trigger("actions/lockLayout");

    const fs::path other = fs::path(std::getenv("HOME")) / "looks.qorvx7";
    ASSERT_TRUE(frame().saveSetup(vork::fromNativePath(other)));
    newSetup();
    DialogAnswerer answerer { "program-edit-question-" + theme, [&](wxDialog* d) {
                                 if (auto* browser = dynamic_cast<BrowseSetupDialog*>(d)) {
                                     browser->browser()->nameField()->ChangeValue("looks");
                                     browser->acceptSelection();
                                     if (d->IsModal())
                                         d->EndModal(wxID_CANCEL);
                                     return;
                                 }
                                 d->EndModal(wxID_NO);
                             } };
    trigger("actions/fileSaveAs");
    EXPECT_EQ(answerer.count(), 2) << "the Save dialog and its question, photographed";
}


// The mended pages in this run's theme: the CAN list with a value table's scaling, the gauge's input
// list with a signal's number, the alarm page saying a limit was converted, the logger's notes, the
// simulator's two values of a button channel, the View menu's Setup Check.
TEST(ProgramEditLooks, TheMendedPagesOfChannelsAndTheirValues)
{
    const ClosePanelsAtEnd closed; // the panels it opens
    const std::string theme = isDarkTheme() ? "dark" : "light";
    newSetup();
    page(ConfigurePage::Can);
    ASSERT_TRUE(importedCanSignals(nullptr));
    CanReceiveTab* receive = configureTab().canTab()->receivePage();
    vork::gui::wx::AbstractModelGrid* signalRows = receive->signalsGrid();
    for (int row = 0; row < signalRows->rowCount(); ++row)
        if (vork::toUtf8(signalRows->model()->text(signalRows->model()->index(row, 0), vork::RoleDisplay)) == "Coolant")
            signalRows->setSelection(vork::ModelSelection(signalRows->index(row, 0)));
    waitUntil([] { return false; }, 300);
    vork::gui::wx::testing::saveScreenshot(&frame(), "program-mended-can-" + theme);

    std::shared_ptr<Gauge> gauge = placeGauge(gauge_code::value);
    ASSERT_TRUE(gauge);
    ScreensTabPanel* design = designPage();
    wxChoice* box = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (box = dynamic_cast<wxChoice*>(formEditor(design, "gauge/input"))) != nullptr; }));
    ASSERT_TRUE(pick(box, "Coolant:Value"));
    waitUntil([] { return false; }, 300);
    vork::gui::wx::testing::saveScreenshot(&frame(), "program-mended-gauge-input-" + theme);

    // an alarm on a pressure in bar, then on one in psi
    auto* channels = dynamic_cast<ChannelsTab*>(page(ConfigurePage::Channels));
    ASSERT_TRUE(channels);
    ::Setup& setup = *frame().setup();
    std::vector<vork::GuardedPtr<Channel>> pressures;
    for (const char* units : { "pressure:bar", "pressure:psi" }) {
        vork::GuardedPtr<Channel> made = addThroughList(channels->list());
        ASSERT_TRUE(made);
        {
            SetupUndoScope scope(setup, vork::String("units"));
            made->setUnits(vork::UnitAndQuantity::fromText(vork::String(units)));
        }
        pressures.push_back(made);
    }
    auto* alarms = dynamic_cast<AlarmsTab*>(page(ConfigurePage::Alarms));
    ASSERT_TRUE(alarms);
    ASSERT_TRUE(addThroughList(alarms->list()));
    AlarmConditionModel& conditions = alarms->editor()->alarmPage()->conditionModel();
    ASSERT_GT(conditions.rowCount(), 0);
    conditions.setInput(0, pressures[0]);
    conditions.setLimit(0, 1.5);
    conditions.setInput(0, pressures[1]);
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(alarms->editor()->alarmPage()->limitNote()->IsShownOnScreen());
    vork::gui::wx::testing::saveScreenshot(&frame(), "program-mended-alarm-limit-" + theme);

    // the logger: a rate shared through an input, the button channels left out
    auto* logger = dynamic_cast<LoggerTab*>(page(ConfigurePage::Logger));
    ASSERT_TRUE(logger);
    ASSERT_TRUE(waitUntil([&] { return !logger->pending() && logger->model().rowCount() > 2; }));
    for (int row = 0; row < logger->model().rowCount(); ++row) {
        const LoggerChannel& r = logger->model().at(row);
        if (r.sharingRate(logger->model().elements()).empty())
            continue;
        wxWindow* editor = logger->rateEditors().createEditor(logger, &logger->model(), logger->model().index(row, 1), {}, nullptr);
        if (auto* rate = dynamic_cast<vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>*>(editor))
            rate->selectValue(6);
        if (editor)
            editor->Destroy();
        break;
    }
    waitUntil([] { return false; }, 300);
    vork::gui::wx::testing::saveScreenshot(&frame(), "program-mended-logger-" + theme);

    trigger("actions/setupCheck");
    waitUntil([] { return SetupCheckFrame::existing() && SetupCheckFrame::existing()->IsShownOnScreen(); });
    waitUntil([] { return false; }, 300);
    vork::gui::wx::testing::saveScreenshot(&frame(), "program-mended-setup-check-" + theme);
}

} // namespace
