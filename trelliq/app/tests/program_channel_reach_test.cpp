// Every kind of channel a setup holds can be chosen wherever the program chooses channels: a setup
// with CAN signals with and without value tables (the text and the number of a described signal), GPS,
// a timer, a maths channel and the spare inputs, asked of each chooser; and a Value gauge on the number
// of a described CAN signal shows the signal's physical value in the simulator, not the raw number.
#include "trelliq/app/tests/program_harness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/choice.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "setupvocab/vocabulary.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/alarm_condition_model.h"
#include "trelliq/alarms/alarm_editor.h"
#include "trelliq/alarms/alarm_editor_page_alarm.h"
#include "trelliq/alarms/shift_light_model.h"
#include "trelliq/app/configure/alarms_tab.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/logger_tab.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/configure/setup_tab.h"
#include "trelliq/app/configure/simulator_tab.h"
#include "trelliq/app/setup_pages/shift_light_setup_panel.h"
#include "trelliq/can/gui/can_receive_tab.h"
#include "trelliq/can/gui/can_tab.h"
#include "trelliq/can/gui/import_dialogs.h"
#include "trelliq/channels/channel_list_panel.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/channels/channel_picker_model.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "trelliq/display/display_model.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/gauge_types.h"
#include "trelliq/screens/gui/gauge_property_rows.h"
#include "trelliq/screens/gui/property_form.h"
#include "trelliq/screens/gui/screen_editor.h"
#include "trelliq/screens/gui/screen_panel.h"
#include "trelliq/settings/themes.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/shift_light_setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/tests/store_tree_compare.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "trelliq/simulator/gui/sim_channels_panel.h"
#include "trelliq/simulator/gui/plugin_selector.h"
#include "trelliq/simulator/gui/simulator_screen.h"
#include "trelliq/simulator/plugin_locator.h"
#include "vork/files/paths.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/tab_control.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

namespace fs = std::filesystem;

extern char** environ;

// a namespace of its own: the program's test files are compiled together
namespace reachtest {

using namespace programtest;

// --- driving the program

AppPanel* page(ConfigurePage place)
{
    AppPanel* shown = configureTab().page(place);
    configureTab().selectPage(shown);
    waitUntil([&] { return shown && shown->IsShownOnScreen(); });
    return shown;
}

ScreensTabPanel* designPage()
{
    ScreensTabPanel* design = configureTab().designTab();
    configureTab().selectPage(design);
    waitUntil([&] { return design->IsShownOnScreen(); });
    return design;
}

/// A new item through the list's Add button; null when none came.
vork::GuardedPtr<Channel> addThroughList(ChannelListPanel* list)
{
    const int before = list->channelModel() ? list->channelModel()->rowCount() : 0;
    clickOn(list->addButton());
    waitUntil([&] { return list->channelModel() && list->channelModel()->rowCount() > before && list->selectedChannel(); }, 3000);
    return list->selectedChannel();
}

/// The signals of a small DBC file (scaled, described, signed and big-endian signals) imported into
/// CAN port 1 through the Import dialog.
bool importCanSignals()
{
    CanTab* can = configureTab().canTab();
    configureTab().selectPage(can);
    can->tabs()->selectPage(can->receivePage());
    can->importCanFile(vork::String(QOR_SOURCE_DIR "/trelliq/can/tests/data/scaled_tables.dbc"));
    ImportDbcDialog* dialog = nullptr;
    if (!waitUntil([&] { return (dialog = shownTopLevel<ImportDbcDialog>()) != nullptr; }))
        return false;
    vork::gui::wx::testing::clickButton(dialog, wxID_OK);
    CanReceiveTab* receive = can->receivePage();
    return waitUntil([&] { return !shownTopLevel<ImportDbcDialog>() && receive->signalsGrid()->model()
                               && receive->signalsGrid()->model()->rowCount() > 2; });
}

/// The form's editor of a property of the Design page's selection.
wxWindow* formEditor(ScreensTabPanel* design, const char* key)
{
    for (const auto& category : design->propertyForm()->categories())
        for (const auto& row : category->properties)
            if (auto* p = dynamic_cast<GaugePropertyRow*>(row->property.get()); p && p->name() == vork::String(key))
                return row->editor;
    return nullptr;
}

/// A list's entry, by the channel's name alone or followed by its units.
bool namesChannel(const std::string& text, const std::string& channel)
{
    return text == channel || text.rfind(channel + " [", 0) == 0;
}

bool offers(const std::vector<std::string>& listed, const std::string& channel)
{
    return std::any_of(listed.begin(), listed.end(), [&](const std::string& t) { return namesChannel(t, channel); });
}

/// Picks the entry of a choice box as a user's pick does: selected, then announced.
bool pick(wxChoice* box, const std::string& channel)
{
    for (unsigned i = 0; i < box->GetCount(); ++i)
        if (namesChannel(box->GetString(i).utf8_string(), channel)) {
            box->SetSelection(static_cast<int>(i));
            wxCommandEvent event(wxEVT_CHOICE, box->GetId());
            event.SetEventObject(box);
            event.SetInt(static_cast<int>(i));
            box->ProcessWindowEvent(event);
            return true;
        }
    return false;
}

/// The Design page's input list of the selected gauge.
wxChoice* inputList()
{
    ScreensTabPanel* design = designPage();
    wxChoice* box = nullptr;
    waitUntil([&] { return (box = dynamic_cast<wxChoice*>(formEditor(design, "gauge/input"))) != nullptr; });
    return box;
}

/// A Value gauge placed on the Design page at the point, its input picked from its list.
std::shared_ptr<Gauge> valueGaugeOn(const std::string& channel, GaugePoint at)
{
    std::shared_ptr<Gauge> gauge = designPage()->editor()->canvas().addGaugeAt(gauge_code::value, at);
    wxChoice* box = gauge ? inputList() : nullptr;
    if (!box || !pick(box, channel))
        return nullptr;
    waitUntil([] { return false; }, 150);
    return gauge;
}

/// The texts of a model's first column.
std::vector<std::string> listedTexts(vork::Model& rows)
{
    std::vector<std::string> out;
    for (int row = 0; row < rows.rowCount(); ++row)
        out.push_back(vork::toUtf8(rows.text(rows.index(row, 0), vork::RoleDisplay)));
    return out;
}

/// Chooses the channel of that name in the picker's Channel Selection dialog and presses OK, as a
/// user does; the picker's channel afterwards ("(none)" without one).
std::string chooseInSelection(ChannelPicker* picker, const std::string& name, const std::string& shot = {})
{
    picker->openSelectionDialog();
    ChannelSelectionDialog* selection = picker->selectionDialog();
    if (!selection)
        return "(no Channel Selection)";
    waitUntil([&] { return selection->IsShownOnScreen(); }, 2000);
    for (int row = 0; row < selection->pickerModel().rowCount(); ++row)
        if (vork::GuardedPtr<Channel> c = selection->pickerModel().channelAt(row); c && vork::toUtf8(c->getName()) == name)
            selection->setCurrentChannel(c);
    if (!shot.empty()) {
        waitUntil([] { return false; }, 200);
        vork::gui::wx::testing::saveScreenshot(selection, shot + (isDarkTheme() ? "-dark" : "-light"));
    }
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    selection->runGuarded(ok);
    waitUntil([&] { return picker->selectionDialog() == nullptr; }, 2000);
    return picker->channel() ? vork::toUtf8(picker->channel()->getName()) : std::string("(none)");
}

/// The shift lights' page of the Setup page.
ShiftLightSetupPanel* shiftLightsPage()
{
    auto* features = dynamic_cast<SetupTab*>(page(ConfigurePage::Setup));
    if (!features)
        return nullptr;
    for (SetupPanel* panel : features->panels())
        if (auto* p = dynamic_cast<ShiftLightSetupPanel*>(panel))
            return p;
    return nullptr;
}

// --- a saved setup read again by a program of its own

constexpr const char* kReadBackFile = "TRELLIQ_READ_BACK_FILE";
constexpr const char* kReadBackFolder = "TRELLIQ_READ_BACK_FOLDER";

/// The whole store tree below an item, one line per value (its id and bytes in hex) and per child,
/// children by type and in order.
void describeTree(StoreItem* item, const std::string& at, std::string& out)
{
    static const char digits[] = "0123456789abcdef";
    out += at + " tid " + std::to_string(CBX_getTid(item, nullptr)) + "\n";
    for (std::uint16_t vid : storetest::valueIds(item)) {
        out += at + " " + std::to_string(vid) + "=";
        for (std::uint8_t b : storetest::valueBytes(item, vid)) {
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        out += "\n";
    }
    for (std::uint16_t tid : storetest::typeIds(item))
        for (std::uint32_t i = 0, n = CBX_getItemCount(item, tid); i < n; ++i)
            describeTree(CBX_getItem(item, tid, i), at + "/" + std::to_string(tid) + ":" + std::to_string(i), out);
}

std::string describeTree(StoreItem* root)
{
    std::string out;
    if (root)
        describeTree(root, "", out);
    return out;
}

/// The first line where two descriptions differ, both sides; empty when they are equal.
std::string firstDifference(const std::string& a, const std::string& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size()) {
        const std::size_t endA = a.find('\n', at);
        const std::size_t endB = b.find('\n', at);
        if (a.compare(at, endA - at, b, at, endB - at) != 0)
            return "here:  " + a.substr(at, endA - at) + "\nthere: " + b.substr(at, endB - at);
        at = endA + 1;
    }
    return a.size() == b.size() ? std::string() : "one description is longer (" + std::to_string(a.size()) + " and "
            + std::to_string(b.size()) + " bytes)";
}

/// What a fresh program read from a saved setup: the file's whole tree as the data store reads it
/// alone, and lines "what=channel" of what the program shows after opening it.
struct ReadBack
{
    std::string error;
    std::string tree;
    std::map<std::string, std::string> shown;

    /// What the fresh program's page showed for `what`; "(not read)" when it reported nothing.
    std::string shownFor(const std::string& what) const
    {
        const auto at = shown.find(what);
        return at == shown.end() ? std::string("(not read)") : at->second;
    }
};

/// Runs this test program once more, on the saved file alone: a process of its own, with its own
/// folders, that starts the program, opens the file and writes what it read.
ReadBack readInFreshProgram(const fs::path& saved, const std::string& shot)
{
    ReadBack back;
    const fs::path folder = qor::testing::scratchFolder();
    const std::string fileVar = std::string(kReadBackFile) + "=" + saved.string();
    const std::string folderVar = std::string(kReadBackFolder) + "=" + folder.string();
    const std::string shotVar = "TRELLIQ_READ_BACK_SHOT=" + shot;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(const_cast<char*>(fileVar.c_str()));
    env.push_back(const_cast<char*>(folderVar.c_str()));
    env.push_back(const_cast<char*>(shotVar.c_str()));
    env.push_back(nullptr);
    // this very program, even when a build has replaced its file meanwhile
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=ProgramChannelReach.DISABLED_ReadsASavedSetupBack";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* args[] = { self.data(), filter.data(), disabled.data(), nullptr };
    const std::string log = (folder / "output.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, args, env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        back.error = "the program could not be started again";
        return back;
    }
    int status = 0;
    // the event loop goes on meanwhile: this program's windows stay answered
    const bool ended = waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 300000);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    const auto output = [&] { return fs::exists(log) ? qor::testing::readFile(log) : std::string(); };
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(folder / "tree.txt")) {
        back.error = "the fresh program did not read the setup back:\n" + output();
        return back;
    }
    back.tree = qor::testing::readFile(folder / "tree.txt");
    std::istringstream lines(qor::testing::readFile(folder / "shown.txt"));
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t eq = line.find('='); eq != std::string::npos)
            back.shown[line.substr(0, eq)] = line.substr(eq + 1);
    return back;
}

/// The saved file read in a fresh program (readInFreshProgram), its whole tree compared with the one
/// of the setup in memory: a program that never saw it made reads it as saved.
ReadBack readBackWhole(const fs::path& saved, StoreItem* root, const std::string& shot)
{
    ReadBack back = readInFreshProgram(saved, shot);
    if (!back.error.empty())
        ADD_FAILURE() << back.error;
    else
        EXPECT_EQ(firstDifference(describeTree(root), back.tree), "") << "the setup read back differs from the one saved";
    return back;
}

/// The name of a channel, "(none)" without one.
std::string nameOr(Channel* channel)
{
    return channel ? vork::toUtf8(channel->getName()) : std::string("(none)");
}

/// The name a reference of an item points at, "(none)" without it.
std::string referenceName(SetupItem* item, std::uint16_t rid)
{
    SetupItemPtr target = item ? item->getReference(rid) : SetupItemPtr();
    return target ? vork::toUtf8(target->getString(VID_NAME)) : std::string("(none)");
}

// --- the reach table

/// One kind of channel of the setup and the name a chooser lists it by.
struct Kind
{
    std::string kind;
    std::string channel;
};

/// Where a chooser leaves a kind out, and the reason the program has for it.
struct Absence
{
    std::string chooser;
    std::string kind;
    const char* reason;
};

// Every chooser offers every kind, but for these:
const std::vector<Absence> kAbsent = {
    // the display logs outputs whose input it can read; the spare inputs are its button inputs
    // (analogue inputs numbered above 255 without a log index), which it cannot log
    { "logger list", "spare input 1", "a button input of the display" },
    { "logger list", "spare input 2", "a button input of the display" },
    // a log rate belongs to an input and to the channels read from it; a timer is counted by the
    // display itself, so its channel carries no rate
    { "logger list", "timer", "no input of its own to log" },
};

bool expectedAbsent(const std::string& chooser, const std::string& kind)
{
    return std::any_of(kAbsent.begin(), kAbsent.end(), [&](const Absence& a) { return a.chooser == chooser && a.kind == kind; });
}

TEST(ProgramChannelReach, EveryKindOfChannelIsOfferedInEachChooserItsUseAllows)
{
    newSetup();
    ASSERT_TRUE(importCanSignals()) << "no CAN signals imported";
    auto* timers = dynamic_cast<TimersTab*>(page(ConfigurePage::Timers));
    ASSERT_TRUE(timers);
    vork::GuardedPtr<Channel> timer = addThroughList(timers->list());
    ASSERT_TRUE(timer) << "no timer";
    const std::string timerName = vork::toUtf8(timer->getName());
    ::Setup& setup = *frame().setup();
    {
        // a maths channel as the channel editor makes it
        SetupUndoScope scope(setup, vork::String("maths"));
        ASSERT_TRUE(setup.addChannelUndoable(4, vork::String("Reach Maths")));
    }
    UnifiedChannel* maths = setup.channelModel().findByName(vork::String("Reach Maths"));
    ASSERT_TRUE(maths);
    {
        // reading a CAN signal, so that the logger can log it
        SetupUndoScope scope(setup, vork::String("maths sensor"));
        maths->setSensorType(TID_MATHS);
        UnifiedChannel* throttle = setup.channelModel().findByName(vork::String("Throttle"));
        ASSERT_TRUE(throttle && throttle->getMainChannel());
        maths->getMainChannel()->item()->createReference(1, VID_NAME, throttle->getMainChannel()->item().get());
    }
    setup.channelModel().refreshDirty();
    waitUntil([] { return false; }, 200);

    const std::vector<Kind> kinds = {
        { "CAN signal", "Throttle" },
        { "signed CAN signal", "Torque" },
        { "CAN signal's text", "Coolant" },
        { "CAN signal's number", "Coolant:Value" },
        { "signed CAN signal's text", "Slip" },
        { "signed CAN signal's number", "Slip:Value" },
        { "GPS", "GPSi_Speed" },
        { "timer", timerName },
        { "maths", "Reach Maths" },
        { "spare input 1", "Spare 1 Status" },
        { "spare input 2", "Spare 2 Status" },
    };

    // what each chooser offers, read as the user sees it
    std::map<std::string, std::vector<std::string>> offered;

    // the Design page's input list of a gauge
    ASSERT_TRUE(designPage()->editor()->canvas().addGaugeAt(gauge_code::value, { 40, 40 }));
    wxChoice* box = inputList();
    ASSERT_TRUE(box) << "no input list";
    for (unsigned i = 0; i < box->GetCount(); ++i)
        offered["gauge input list"].push_back(box->GetString(i).utf8_string());

    // an alarm's condition input: its picker's completion list and its Channel Selection dialog
    auto* alarms = dynamic_cast<AlarmsTab*>(page(ConfigurePage::Alarms));
    ASSERT_TRUE(alarms);
    ASSERT_TRUE(addThroughList(alarms->list())) << "no alarm";
    AlarmConditionModel& conditions = alarms->editor()->alarmPage()->conditionModel();
    ASSERT_GT(conditions.rowCount(), 0);
    wxWindow* cell = conditions.createEditor(alarms, &conditions, conditions.index(0, AlarmConditionModel::Input), {}, nullptr);
    auto* picker = dynamic_cast<ChannelPicker*>(cell);
    ASSERT_TRUE(picker) << "the input cell is no channel picker";
    offered["alarm input"] = listedTexts(picker->hideProxy());
    picker->openSelectionDialog();
    ChannelSelectionDialog* selection = picker->selectionDialog();
    ASSERT_TRUE(selection) << "no Channel Selection";
    waitUntil([&] { return selection->IsShownOnScreen(); }, 2000);
    ASSERT_TRUE(selection->grid()->model());
    offered["Channel Selection"] = listedTexts(*selection->grid()->model());
    selection->Destroy();
    waitUntil([&] { return picker->selectionDialog() == nullptr; }, 2000);
    // chosen there, the number is the condition's input, kept by the setup
    EXPECT_EQ(chooseInSelection(picker, "Coolant:Value", "channel-reach-selection"), "Coolant:Value");
    cell->Destroy();
    SetupChannel* alarm = alarms->list()->selectedChannel() ? alarms->list()->selectedChannel()->getMainChannel().get() : nullptr;
    ASSERT_TRUE(alarm && alarm->item());
    const vork::String alarmName = alarms->list()->selectedChannel()->getName();
    SetupItemPtr input = alarm->item()->getReference(1);
    EXPECT_EQ(input ? vork::toUtf8(input->getString(VID_NAME)) : std::string("(none)"), "Coolant:Value")
        << "the condition compares the number";

    // the logger: its list of channels and its trigger channel
    auto* logger = dynamic_cast<LoggerTab*>(page(ConfigurePage::Logger));
    ASSERT_TRUE(logger);
    ASSERT_TRUE(waitUntil([&] { return !logger->pending() && logger->model().rowCount() > 2; }));
    offered["logger list"] = listedTexts(logger->model());
    offered["logger trigger"] = listedTexts(logger->triggerPicker(1)->hideProxy());

    // the shift lights' channel to follow, where the display has shift lights
    ShiftLightSetupPanel* shift = shiftLightsPage();
    ASSERT_TRUE(shift);
    const bool lights = setup.displayModel().hasShiftLed();
    if (lights)
        offered["shift lights input"] = listedTexts(shift->channelPicker()->hideProxy());
    else
        std::printf("the display model has no shift lights: their chooser is not asked\n");

    for (const auto& [chooser, listed] : offered) {
        SCOPED_TRACE(chooser);
        EXPECT_FALSE(listed.empty());
        for (const Kind& k : kinds) {
            SCOPED_TRACE(k.kind + ": " + k.channel);
            if (expectedAbsent(chooser, k.kind))
                EXPECT_FALSE(offers(listed, k.channel)) << "offered where the program cannot use it";
            else
                EXPECT_TRUE(offers(listed, k.channel)) << "not offered";
        }
        // the number is offered by its own name, once
        EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const std::string& t) { return namesChannel(t, "Coolant:Value"); }), 1);
    }
    EXPECT_NE(logger->leftOutNote()->GetLabel().utf8_string().find("Spare 2 Status"), std::string::npos)
        << "the Logger page names what it leaves out";

    // the number chosen as the logger's trigger and the channel the shift lights follow, then the
    // setup saved and opened again from the file: each choice reads back as the number
    page(ConfigurePage::Logger);
    EXPECT_EQ(chooseInSelection(logger->triggerPicker(1), "Coolant:Value"), "Coolant:Value");
    if (lights) {
        // the lights keep the channel they follow: made first on Rpm, then set to follow the number
        UnifiedChannel* rpm = setup.channelModel().findByName(vork::String("Rpm"));
        ASSERT_TRUE(rpm && rpm->getMainChannel());
        {
            SetupUndoScope scope(setup, vork::String("populate"));
            setup.shiftLightSetup().populateShiftLights(5000, 200, rpm->getMainChannel()->item().get());
        }
        shiftLightsPage();
        EXPECT_EQ(chooseInSelection(shift->channelPicker(), "Coolant:Value"), "Coolant:Value");
    }
    const fs::path saved = fs::path(std::getenv("HOME")) / "channel-reach.qorvx7";
    fs::remove(saved);
    ASSERT_TRUE(frame().saveSetup(vork::fromNativePath(saved)));
    const ReadBack back = readBackWhole(saved, setup.rootItem()->storeItem(), "channel-reach-logger");
    const auto shown = [&](const std::string& what) { return back.shownFor(what); };
    EXPECT_EQ(shown("input of " + vork::toUtf8(alarmName)), "Coolant:Value") << "the alarm's input after reopening";
    EXPECT_EQ(shown("logger trigger"), "Coolant:Value") << "the logger's trigger after reopening";
    EXPECT_EQ(shown("logger trigger text").rfind("Coolant:Value", 0), 0u) << "the picker shows it: " << shown("logger trigger text");
    if (lights) {
        EXPECT_EQ(shown("shift lights follow"), "Coolant:Value") << "the shift lights' channel after reopening";
        for (int i = 0; i < ShiftLightSetup::shiftLightCount; ++i)
            EXPECT_EQ(shown("light " + std::to_string(i)), std::to_string(5000 + 200 * i) + " Coolant:Value") << i;
    }
}

/// Types a limit into a row of the shift lights' grid as a user does: the cell chosen, its editor
/// opened, the number typed and taken with Return; false when no editor came.
bool typeLimit(vork::gui::wx::AbstractModelGrid* grid, int row, const std::string& text)
{
    grid->setSelection(vork::ModelSelection(grid->index(row, ShiftLightModel::Limit)));
    grid->ensureIndexVisible(grid->index(row, ShiftLightModel::Limit));
    waitUntil([] { return false; }, 40);
    grid->beginEdit(true);
    wxWindow* editor = nullptr;
    if (!waitUntil([&] { return (editor = grid->editor()) != nullptr && editor->IsShown(); }, 2000))
        return false;
    auto* entry = dynamic_cast<wxTextEntry*>(editor);
    if (!entry || !vork::gui::wx::testing::focusForTyping(editor))
        return false;
    entry->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(text.c_str());
    sim.Char(WXK_RETURN);
    return waitUntil([&] { return grid->editor() == nullptr; }, 2000);
}

// The channel the shift lights follow, picked before any light has a limit, stays picked through
// edits elsewhere in the setup; the lights given limits afterwards follow it, and so does the setup
// read back by a fresh program.
TEST(ProgramChannelReach, TheShiftLightsFollowTheChannelPickedBeforeAnyLimit)
{
    newSetup();
    ::Setup& setup = *frame().setup();
    if (!setup.displayModel().hasShiftLed())
        GTEST_SKIP() << "the display model has no shift lights";
    ShiftLightSetupPanel* shift = shiftLightsPage();
    ASSERT_TRUE(shift);
    for (int i = 0; i < ShiftLightSetup::shiftLightCount; ++i)
        ASSERT_TRUE(std::isnan(setup.shiftLightSetup().shiftLightLimit(i))) << "a new setup's light " << i << " has a limit";
    ASSERT_EQ(chooseInSelection(shift->channelPicker(), "GPSi_Speed"), "GPSi_Speed");
    // an edit elsewhere: the Shift Lights page reads the setup again
    auto* timers = dynamic_cast<TimersTab*>(page(ConfigurePage::Timers));
    ASSERT_TRUE(timers);
    ASSERT_TRUE(addThroughList(timers->list())) << "no timer";
    shift = shiftLightsPage();
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(nameOr(shift->channelPicker()->channel().get()), "GPSi_Speed") << "the pick is lost";
    ASSERT_TRUE(typeLimit(shift->valuesGrid(), 0, "6000")) << "no limit editor";
    ASSERT_TRUE(typeLimit(shift->valuesGrid(), ShiftLightSetup::flashLightIndex, "7400")) << "no limit editor";
    EXPECT_EQ(nameOr(shift->channelPicker()->channel().get()), "GPSi_Speed");
    vork::gui::wx::testing::saveScreenshot(&frame(), std::string("shift-lights-picked-first-") + (isDarkTheme() ? "dark" : "light"));

    const fs::path saved = fs::path(std::getenv("HOME")) / "shift-lights.qorvx7";
    fs::remove(saved);
    ASSERT_TRUE(frame().saveSetup(vork::fromNativePath(saved)));
    const ReadBack back = readBackWhole(saved, setup.rootItem()->storeItem(), "");
    const auto shown = [&](const std::string& what) { return back.shownFor(what); };
    EXPECT_EQ(shown("shift lights follow"), "GPSi_Speed");
    for (int i = 0; i < ShiftLightSetup::shiftLightCount; ++i) {
        const std::string wanted = i == 0 ? "6000 GPSi_Speed" : i == ShiftLightSetup::flashLightIndex ? "7400 GPSi_Speed" : "none (none)";
        EXPECT_EQ(shown("light " + std::to_string(i)), wanted) << "light " << i;
    }
}

// The other half of readInFreshProgram, run by it alone in a process of its own: the saved file read
// through the data store, then opened by the program and read as its pages show it.
TEST(ProgramChannelReach, DISABLED_ReadsASavedSetupBack)
{
    const char* file = std::getenv(kReadBackFile);
    const char* folder = std::getenv(kReadBackFolder);
    if (!file || !folder)
        GTEST_SKIP() << "run by the read-back of another test";
    const fs::path out(folder);
    {
        const std::string narrow(file);
        const std::u16string path(narrow.begin(), narrow.end());
        Calbrin5::LegacySession alone;
        ASSERT_TRUE(alone.open(Calbrin5::pathParams(path.c_str())).ok()) << "the data store cannot read " << narrow;
        qor::testing::writeFile(out / "tree.txt", describeTree(alone.root()));
    }
    ASSERT_TRUE(frame().openSetupFile(vork::fromNativePath(fs::path(file))));
    waitUntil([] { return false; }, 300);
    ::Setup& setup = *frame().setup();
    std::string shown;
    const auto add = [&](const std::string& what, const std::string& value) { shown += what + "=" + value + "\n"; };
    SetupItemPtr top = setup.setupItem();
    for (int i = 0, n = top ? top->childCount(TID_OUTPUT) : 0; i < n; ++i)
        if (SetupItemPtr channel = top->childItem(TID_OUTPUT, i); channel && channel->getReference(1))
            add("input of " + vork::toUtf8(channel->getString(VID_NAME)), referenceName(channel.get(), 1));
    auto* logger = dynamic_cast<LoggerTab*>(page(ConfigurePage::Logger));
    ASSERT_TRUE(logger);
    waitUntil([&] { return !logger->pending(); });
    add("logger trigger", nameOr(logger->triggerPicker(1)->channel().get()));
    add("logger trigger text", logger->triggerPicker(1)->textBox()->getValue().utf8_string());
    // the number's row of the list in view, chosen
    const int numberRow = logger->model().findRow(0, vork::String("Coolant:Value"), true);
    if (numberRow >= 0) {
        const vork::ModelIndex row = logger->grid()->model()->mapFromModel(&logger->model(), logger->model().index(numberRow, 0));
        logger->grid()->setSelection(vork::ModelSelection(row));
        logger->grid()->ensureSelectionVisible();
        waitUntil([] { return false; }, 200);
    }
    if (const char* shot = std::getenv("TRELLIQ_READ_BACK_SHOT"); shot && *shot)
        vork::gui::wx::testing::saveScreenshot(&frame(), std::string(shot) + "-" + (isDarkTheme() ? "dark" : "light"));
    if (setup.displayModel().hasShiftLed()) {
        ShiftLightSetupPanel* shift = shiftLightsPage();
        ASSERT_TRUE(shift);
        waitUntil([] { return false; }, 200);
        add("shift lights follow", nameOr(shift->channelPicker()->channel().get()));
        ShiftLightSetup& lights = setup.shiftLightSetup();
        for (int i = 0; i < ShiftLightSetup::shiftLightCount; ++i) {
            const double limit = lights.shiftLightLimit(i);
            SetupItemPtr source = lights.lightSource(i);
            add("light " + std::to_string(i),
                (std::isnan(limit) ? std::string("none") : std::to_string(static_cast<long long>(std::llround(limit)))) + " "
                    + (source ? vork::toUtf8(source->getString(VID_NAME)) : std::string("(none)")));
        }
    }
    qor::testing::writeFile(out / "shown.txt", shown);
}

// --- the simulator

/// The part of a picture inside the rectangle (clipped to the picture).
wxImage cut(const wxImage& picture, const wxRect& r)
{
    const wxRect inside = r.Intersect(wxRect(0, 0, picture.GetWidth(), picture.GetHeight()));
    return inside.IsEmpty() ? wxImage() : picture.GetSubImage(inside);
}

/// Pixels not black.
int drawn(const wxImage& picture)
{
    int n = 0;
    if (!picture.IsOk())
        return 0;
    const unsigned char* p = picture.GetData();
    for (int i = 0; i < picture.GetWidth() * picture.GetHeight(); ++i, p += 3)
        if (p[0] > 40 || p[1] > 40 || p[2] > 40)
            ++n;
    return n;
}

/// Pixels that differ between two pictures of one size; every pixel when the sizes differ.
int differing(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return a.IsOk() ? a.GetWidth() * a.GetHeight() : 1;
    int n = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3)
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60)
            ++n;
    return n;
}

/// Where the display's screen stands in the simulator's frame (the shell layout's panel), or (-1, -1).
wxPoint panelOrigin()
{
    const fs::path layout = fs::path(QOR_BINARY_DIR) / "trelliq" / "sim" / "Qor_Vx.shell" / "layout.json";
    std::string text;
    if (FILE* f = std::fopen(layout.string().c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            text.append(buffer, n);
        std::fclose(f);
    }
    const std::size_t panel = text.find("\"panel_rect\"");
    if (panel == std::string::npos)
        return { -1, -1 };
    const auto number = [&](const char* key) {
        const std::size_t at = text.find(key, panel);
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + text.find(':', at) + 1);
    };
    return { number("\"x\""), number("\"y\"") };
}

/// The simulated channel of that name on the Simulator page, or null.
SimChannel* simulated(SimChannelsPanel& panel, const std::string& name)
{
    for (int r = 0; r < panel.model().rowCount(); ++r)
        if (vork::toUtf8(panel.model().at(r)->name()) == name)
            return panel.model().at(r).get();
    return nullptr;
}

// Raw 100 on the described signal Coolant (factor 0.04, offset -15) is -11 degC: a Value gauge on
// Coolant:Value draws what a Value gauge on Torque fed -11 degC's worth draws, and not what one on
// Rpm fed the raw 100 draws.
TEST(ProgramChannelReach, AValueGaugeOnADescribedSignalsNumberShowsItsPhysicalValueInTheSimulator)
{
    // the simulator's host and plug-in beside the program, or the start shows a box and ends there
    {
        auto* tab = dynamic_cast<SimulatorTab*>(configureTab().page(ConfigurePage::Simulator));
        ASSERT_TRUE(tab && tab->firmwareSelector());
        const SimPluginLocator& found = tab->firmwareSelector()->locator();
        const std::string where = vork::toUtf8(found.pluginFolder());
        const bool ready = tab->firmwareSelector()->selectedPlugin() && fs::is_regular_file(vork::toUtf8(found.hostPath()));
        if (!ready && !TRELLIQ_SIMULATOR_BUILT)
            GTEST_SKIP() << "this build makes no simulator host and plug-in";
        ASSERT_TRUE(tab->firmwareSelector()->selectedPlugin()) << "no simulator plug-in in " << where;
        ASSERT_TRUE(fs::is_regular_file(vork::toUtf8(found.hostPath()))) << "no simulator host program " << vork::toUtf8(found.hostPath());
    }
    newSetup();
    ASSERT_TRUE(importCanSignals()) << "no CAN signals imported";
    struct Placed
    {
        const char* channel;
        const char* fed;    // the simulated channel given a value
        double value;       // the value given to it
        GaugePoint at;
        std::shared_ptr<Gauge> gauge;
    };
    Placed placed[] = {
        { "Coolant:Value", "Coolant", 100, { 160, 60 }, {} },
        { "Torque", "Torque", -11, { 160, 160 }, {} },
        { "Rpm", "Rpm", 100, { 160, 260 }, {} },
    };
    for (Placed& p : placed) {
        SCOPED_TRACE(p.channel);
        p.gauge = valueGaugeOn(p.channel, p.at);
        ASSERT_TRUE(p.gauge) << "no Value gauge on it";
        ASSERT_TRUE(p.gauge->resolveInput());
        EXPECT_EQ(vork::toUtf8(p.gauge->resolveInput()->getName()), p.channel);
    }
    // the number reads the signal's scale and units
    vork::GuardedPtr<Channel> number = placed[0].gauge->resolveInput();
    ASSERT_TRUE(number->asSetupChannel());
    EXPECT_EQ(vork::toUtf8(number->asSetupChannel()->item()->getString(VID_UNITS)), "degC") << "the number has the signal's unit";

    auto* simulator = dynamic_cast<SimulatorTab*>(page(ConfigurePage::Simulator));
    ASSERT_TRUE(simulator);
    SimChannelsPanel* panel = simulator->channelsPanel();
    panel->setUsedOnly(false);
    panel->setShowPredefined(true);
    ASSERT_TRUE(waitUntil([&] { return simulated(*panel, "Coolant") && simulated(*panel, "Torque") && simulated(*panel, "Rpm"); }, 5000))
        << "the CAN signals are not simulated";
    for (const Placed& p : placed)
        simulated(*panel, p.fed)->setValue(vork::Variant(p.value));
    waitUntil([] { return false; }, 200);
    // in the setup, before the display: raw 100 at 0.04 and -15
    ASSERT_TRUE(number->asSetupChannel());
    EXPECT_NEAR(number->asSetupChannel()->computeValue().toDouble(), -11.0, 1e-9);

    simulator->startSimulator();
    ASSERT_TRUE(waitUntil([&] { return simulator->running(); }, 60000)) << "the simulator did not start";
    SimulatorScreen* screen = simulator->screenView()->screen();
    const wxPoint origin = panelOrigin();
    ASSERT_GE(origin.x, 0) << "no panel in the shell layout";
    // a value is drawn about its anchor: a box around it either way it is justified
    const auto box = [&](const Placed& p) { return wxRect(origin.x + p.at.x - 70, origin.y + p.at.y - 4, 140, 32); };
    wxImage frameShot;
    const bool shown = waitUntil([&] {
        if (!screen->hasFrame())
            return false;
        frameShot = screen->frame().ConvertToImage();
        for (const Placed& p : placed)
            if (drawn(cut(frameShot, box(p))) < 10)
                return false;
        return true;
    }, 60000);
    waitUntil([] { return false; }, 1500); // the values have reached the display
    if (screen->hasFrame())
        frameShot = screen->frame().ConvertToImage();
    simulator->stopSimulator();
    waitUntil([&] { return !simulator->running(); }, 30000);
    ASSERT_TRUE(shown) << "the gauges are not in the simulator's frames";
    const fs::path shots = fs::path(QOR_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    frameShot.SaveFile(wxString((shots / "channel-reach-simulator-frame.png").string()), wxBITMAP_TYPE_PNG);
    const wxImage scaled = cut(frameShot, box(placed[0]));
    const wxImage physical = cut(frameShot, box(placed[1]));
    const wxImage raw = cut(frameShot, box(placed[2]));
    EXPECT_EQ(differing(scaled, physical), 0) << "the number does not draw as -11 does";
    EXPECT_GT(differing(scaled, raw), 10) << "the number draws as the raw 100 does";
}

} // namespace reachtest
