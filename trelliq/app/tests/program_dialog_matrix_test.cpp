// The built program's modal dialogs against every way a run of one can end: F1 and the help closed
// again (by its close box and by Escape), Escape, an exit request over the automation socket while
// the dialog (and its help) run, and the main window closed as a window manager closes it (taken as
// an exit request: the dialogs end and the program ends, or asks about unsaved changes). Whatever
// the way, the program neither crashes nor keeps running without its windows: the test reads the
// exit status, the unclean-end marker and the toolkit's complaints.
#include "trelliq/app/tests/program_edit_steps.h"
#include "trelliq/app/tests/program_run_steps.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace dialogmatrix {

namespace fs = std::filesystem;
namespace com = platform::com;
using automationtest::AutomationClient;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

using namespace std::chrono_literals;

using programrun::AsyncAction;
using programrun::dataFolder;
using programrun::isMainWindow;
using programrun::slurp;
using programrun::socketPath;
using programrun::waitUntil;

/// The program's run logs, for a failure's message.
std::string runLogs()
{
    std::string text;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dataFolder() / "log", error))
        text += slurp(entry.path());
    return text;
}

/// The simulator host the program started, 0 for none.
pid_t simulatorHostOf(pid_t program)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = slurp(entry.path() / "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        std::error_code unread;
        if (parent == program && fs::read_symlink(entry.path() / "exe", unread).filename() == "Simrunner")
            return static_cast<pid_t>(std::stoi(name));
    }
    return 0;
}

/// Whether the program shows the window.
bool shownBy(XSession& screen, pid_t pid, unsigned long id)
{
    for (const XWindow& w : screen.windowsOf(pid))
        if (w.id == id)
            return true;
    return false;
}

/// Waits until the program has handled what was sent to it and the window has stopped changing
/// (but for the outline that runs round a chosen gauge, 2000 pixels at most): what a user sees
/// before the next step.
void settle(XSession& screen, const XWindow& window)
{
    screen.settled(window, 2000);
}

/// Waits until the program has handled what was sent to it and what its handlers put off to its
/// loop's later turns, its log written out: the toolkit answers a ping once it has dispatched the
/// input before it, an automation call runs after the calls queued before it, and the loop's turn
/// after that has written the log.
void caughtUp(XSession& screen, const XWindow& main)
{
    screen.inputHandled(main);
    try {
        AutomationClient client(socketPath());
        const com::AutomationReply made = client.create(u"QorTrelliq.Application");
        if (made.hr == com::S_OK)
            client.release(made.result.integer);
    } catch (const std::exception&) {
        // the program has gone
    }
    screen.inputHandled(main);
}

/// Escape in the window until the window has gone; false when it stays. Each key is sent once the
/// program has handled the one before (asked through the main window, which stays), so no key
/// reaches the window behind.
bool escapeUntilGone(XSession& screen, pid_t pid, const XWindow& main, const XWindow& window)
{
    for (int tries = 0; tries < 5 && shownBy(screen, pid, window.id); ++tries) {
        screen.activate(window);
        screen.key("Escape");
        if (!screen.inputHandled(main))
            break;
        // a dialog may end its run on its loop's next turn
        waitUntil([&] { return !shownBy(screen, pid, window.id); }, 2s);
    }
    return !shownBy(screen, pid, window.id);
}

/// The help window that F1 opens beside a dialog that is not modal (its title names the program too).
bool isHelpWindow(const XWindow& w)
{
    return w.title.rfind("Help: ", 0) == 0;
}

/// A height in the window: `y` itself, or for a negative one that far above its bottom edge.
int fromTop(const XWindow& window, int y)
{
    return y < 0 ? window.height + y : y;
}

/// How a run of the dialog is ended.
enum class Ending { HelpClosed, Escape, AutomationExit, HelpThenAutomationExit, MainWindowClosed };

const char* endingName(Ending ending)
{
    switch (ending) {
    case Ending::HelpClosed:
        return "HelpClosed";
    case Ending::Escape:
        return "Escape";
    case Ending::AutomationExit:
        return "AutomationExit";
    case Ending::HelpThenAutomationExit:
        return "HelpThenAutomationExit";
    case Ending::MainWindowClosed:
        return "MainWindowClosed";
    }
    return "?";
}

/// A modal dialog of the program and what opens it.
struct DialogRow
{
    const char* name;
    const char* action;
    const char* page; // the sidebar page shown first by its icon, or "row:N" by its row ("" for none)
    bool addChannel; // a new item through the page's add button first (a change an action asks to save)
    bool hasHelp; // F1 opens the help book
    // without an action: the click in the main window that opens it (a negative height counts from
    // the window's bottom edge: the page's controls there stand as high above it whatever the height
    // a window manager's frame leaves the window)
    int clickX = -1;
    int clickY = 0;
    bool dark = true; // run in the dark theme too
    int menuItemY = -1; // the click opens a menu: then the item at this height in it
    // a file (under the home folder) typed into the opened chooser with Return: the dialog under
    // test is the box that comes next
    const char* typedFile = nullptr;
    enum class File { None, Saved, Damaged, Dbc, BigPicture, Obdbc } file = File::None; // the typed file made first
    const char* keys = nullptr; // without an action: the keys in the main window that open it
    // the steps in the opened dialog, each opening the next window, the last one the dialog under
    // test: keys ("alt+s"), or "click:X,Y" at a point of the window
    std::vector<const char*> steps = {};
    bool takesF1 = false; // F1 is a key it records: it ends, and the question it may bring is answered by Escape
    // the steps in the main window after the page and the new item, before the dialog is opened:
    // keys ("Tab*13" presses Tab 13 times), "click:X,Y" (a negative Y as for clickY), "type:TEXT", or
    // "place:TILE" (the gauge of the palette's tile dragged onto the screen)
    std::vector<const char*> before = {};
    const char* title = nullptr; // the title of the dialog under test, when the row names it
    int clickButton = 1; // the mouse button of the click
    const char* heldKey = nullptr; // a key held down while the click is made (until its menu opens)
    bool simulatorRunning = false; // the simulator started first by the page's Start button
};

const DialogRow kDialogs[] = {
    { "About", "actions/about", "", false, true },
    { "OpenSetup", "actions/fileOpen", "", false, true },
    { "SaveSetup", "actions/fileSaveAs", "", false, true },
    { "SaveChanges", "actions/closeSetup", "channels.x100.png", true, true },
    { "SaveScreenPackage", "actions/screenExport", "display.x100.png", false, true },
    { "UpdateMessage", "actions/checkForUpdate", "", false, false },
    { "UnitPreferences", "actions/unitPreferences", "", false, true },
    { "KeyboardShortcuts", "actions/keyboardShortcuts", "", false, true },
    { "ImportScreen", "actions/screenImport", "display.x100.png", false, true },
    { "UploadSetup", "actions/uploadToDisplay", "", false, true },
    { "DownloadSetup", "actions/downloadFromDisplay", "", false, true },
    { "ProgramClock", "actions/programClock", "", false, true },
    { "UploadFirmware", "actions/uploadFirmware", "", false, true },
    { "ScanVehicle", "actions/scanVehicleObdii", "", false, true },
    { "RenameView", "actions/context/renameView", "display.x100.png", false, true },
    // the buttons beside a new channel's Display Units and Primary Input fields (the page lays its
    // rows out 12 pixels lower at times: each point is inside its button either way)
    { "SelectUnits", "", "channels.x100.png", true, true, 794, 140 },
    { "ChannelSelection", "", "channels.x100.png", true, true, 1141, 105 },
    // the CAN page's Import button: a popup menu, which has no help
    { "CanImportMenu", "", "can-bus.x100.png", false, false, 91, 467 },
    // Import CAN/DBC... of the CAN page's Import menu: the toolkit's file chooser, which has no help
    { "ImportCanFile", "", "can-bus.x100.png", false, false, 91, 467, true, 16 },
    // a new timer's Reset trigger link (light theme only: the Timers page's dark icon is not told
    // apart from the others)
    { "SelectResetTrigger", "", "timer.x100.png", true, true, 434, 486, false },
    // Save As onto a setup file that is there: the question whether to overwrite it
    { .name = "OverwriteQuestion", .action = "actions/fileSaveAs", .page = "", .addChannel = false, .hasHelp = false,
        .typedFile = "there.qorvx7", .file = DialogRow::File::Saved },
    // File > Open of a damaged setup file: the box that says it cannot be opened
    // (opened by its keys: a failure of an open asked over automation is the caller's answer, not a box)
    { .name = "OpenErrorBox", .action = "", .page = "", .addChannel = false, .hasHelp = false,
        .typedFile = "damaged.qorvx7", .file = DialogRow::File::Damaged, .keys = "ctrl+o" },
    // Import CAN/DBC... of a damaged CAN file: the box that says the import failed
    { .name = "ImportErrorBox", .action = "", .page = "can-bus.x100.png", .addChannel = false, .hasHelp = false,
        .clickX = 91, .clickY = 467, .menuItemY = 16, .typedFile = "damaged.dbc", .file = DialogRow::File::Damaged },
    // Import CAN/DBC... of a CAN file: the Import DBC dialog with its messages and signals
    { .name = "ImportDbc", .action = "", .page = "can-bus.x100.png", .addChannel = false, .hasHelp = true,
        .clickX = 91, .clickY = 467, .menuItemY = 16, .typedFile = "engine.dbc", .file = DialogRow::File::Dbc },
    // inside Keyboard Shortcuts: Setup... of the chosen action waits for its keys
    { .name = "KeyCapture", .action = "actions/keyboardShortcuts", .page = "", .addChannel = false, .hasHelp = false,
        .steps = { "~Down", "alt+s" }, .takesF1 = true },
    // its Configure Schemes..., whose Import... and Export... run the toolkit's file chooser
    { .name = "ConfigureSchemes", .action = "actions/keyboardShortcuts", .page = "", .addChannel = false, .hasHelp = true,
        .steps = { "alt+g" } },
    // its Import...: the toolkit's file chooser, which has no help
    { .name = "ImportSchemeChooser", .action = "actions/keyboardShortcuts", .page = "", .addChannel = false,
        .hasHelp = false, .steps = { "alt+g", "click:238,182" } },
    // --- channel editor and gauge form
    // (a new channel's kind is chosen by its keys: Tab from the name to the channel types, Down to the
    // kind; the page's points are inside their controls whether the rows above lie 12 pixels lower or not)
    // a Linear channel's Calculate button: the scaling worked out from two points
    { .name = "CalculateScaling", .action = "", .page = "channels.x100.png", .addChannel = true, .hasHelp = true,
        .clickX = 1099, .clickY = 482, .before = { "Tab*13", "Down" }, .title = "Calculate Scaling Function" },
    // a Text channel's list in the advanced form with a mask the simple form cannot hold, then
    // "Advanced" cleared: the question whether to simplify it
    { .name = "SimplifyQuestion", .action = "", .page = "channels.x100.png", .addChannel = true, .hasHelp = true,
        .clickX = 400, .clickY = -50,
        .before = { "Tab*13", "Down*3", "click:400,-50", "click:505,-50", "click:505,-50", "click:600,650", "Down*2",
            "Left*2", "F2", "ctrl+a", "type:6", "Return" }, .title = "Text Channel" },
    // a Filter channel's first filter edited (F2), then F4 in its editor (as its button): Configure Filter
    { .name = "FilterPicker", .action = "", .page = "channels.x100.png", .addChannel = true, .hasHelp = true,
        .keys = "F4", .before = { "Tab*13", "Down*4", "click:600,590", "F2" }, .title = "Configure Filter" },
    // a text gauge's font: the button after the face, bold and italic (by Tab from the face)
    { .name = "GaugeFont", .action = "", .page = "display.x100.png", .addChannel = false, .hasHelp = true,
        .keys = "space", .before = { "place:gauge-text.16x16.x100.png", "click:950,291", "Tab*3" },
        .title = "Font" },
    // a text gauge's Text Color: the button after its field
    { .name = "GaugeColourPicker", .action = "", .page = "display.x100.png", .addChannel = false, .hasHelp = true,
        .keys = "space", .before = { "place:gauge-text.16x16.x100.png", "click:1060,318", "Tab" },
        .title = "Pick Color" },
    // a text gauge of a display model with direct colour (a setup whose name says so, reopened) with its
    // layout unlocked and Color Mode set to Direct: its Colour Map button (by Shift+Tab from the
    // Color Preview field)
    { .name = "GaugeColourMap", .action = "", .page = "display.x100.png", .addChannel = false, .hasHelp = true,
        .keys = "space",
        .before = { "reopen:colour.vx34", "click:470,71", "place:gauge-text.16x16.x100.png", "click:1062,419", "Down*2",
            "Return", "click:1062,522", "shift+Tab" }, .title = "Configure Color Map" },
    // its Custom... (by its mnemonic): the toolkit's colour chooser, which has no help
    { .name = "GaugeCustomColour", .action = "", .page = "display.x100.png", .addChannel = false, .hasHelp = false,
        .keys = "space", .steps = { "alt+c" },
        .before = { "place:gauge-text.16x16.x100.png", "click:1060,318", "Tab" } },
    // a needle's Background Image: its ... button (by Tab from the Line Color field)
    { .name = "GaugeGraphicPick", .action = "", .page = "display.x100.png", .addChannel = false, .hasHelp = true,
        .keys = "space", .before = { "place:gauge-needle.16x16.x100.png", "click:1060,733", "Tab*3" },
        .title = "Select Graphic" },
    // its folder button: the toolkit's file chooser, which has no help
    { .name = "GaugeGraphicFile", .action = "", .page = "display.x100.png", .addChannel = false, .hasHelp = false,
        .keys = "space", .before = { "place:gauge-needle.16x16.x100.png", "click:1060,733", "Tab*5" },
        .title = "Select Image File" },
    // a picture larger than the screen loaded through it: the dialog that resizes it to fit
    { .name = "GaugeGraphicResize", .action = "", .page = "display.x100.png", .addChannel = false, .hasHelp = true,
        .typedFile = "large.png", .file = DialogRow::File::BigPicture, .keys = "space",
        .before = { "place:gauge-needle.16x16.x100.png", "click:1060,733", "Tab*5" },
        .title = "Resize to fit screen" },
    // --- logger, simulator, timers, alarms, access, downloads, OBD-II
    // the Logger page's Save, Load and Merge of a log setup: the toolkit's file chooser, which has no
    // help (each point is inside its button with the rows 12 pixels lower too)
    { .name = "LoggerSaveSetup", .action = "", .page = "row:8", .addChannel = false, .hasHelp = false,
        .clickX = 82, .clickY = 301 },
    { .name = "LoggerLoadSetup", .action = "", .page = "row:8", .addChannel = false, .hasHelp = false,
        .clickX = 172, .clickY = 301 },
    { .name = "LoggerMergeSetup", .action = "", .page = "row:8", .addChannel = false, .hasHelp = false,
        .clickX = 262, .clickY = 301 },
    // Bind CAN1 of the Simulator page's menu (a right click with Home held, the simulator running):
    // Select CAN Port
    { .name = "SelectCanPort", .action = "", .page = "simulator.x100.png", .addChannel = false, .hasHelp = true,
        .clickX = 150, .clickY = -140, .menuItemY = 16, .clickButton = 3, .heldKey = "Home",
        .simulatorRunning = true },
    // a new timer's Quick Setup menu: Distance Timer... and Speed Range Timer... (the Logger and
    // Timers pages by their rows: their icons are not told apart in one of the themes)
    { .name = "DistanceTimer", .action = "", .page = "row:6", .addChannel = true, .hasHelp = true,
        .clickX = 533, .clickY = 181, .menuItemY = 16 },
    { .name = "SpeedTimer", .action = "", .page = "row:6", .addChannel = true, .hasHelp = true,
        .clickX = 533, .clickY = 181, .menuItemY = 42 },
    // Add Channel: the Add... of the list of trigger channels that the + of a new timer's Reset
    // trigger opens (the Alarms page itself adds its channels without a dialog)
    { .name = "AddAlarmChannel", .action = "", .page = "row:6", .addChannel = true, .hasHelp = true,
        .clickX = 434, .clickY = 486, .steps = { "click:409,207", "alt+a" } },
    // a new timer of a setup whose display has no stopwatch source (saved as such and opened, the
    // timer chosen): Stopwatch clicked, the box that says the setup cannot give it
    { .name = "TimerTypeRefused", .action = "", .page = "row:6", .addChannel = true, .hasHelp = false,
        .clickX = 484, .clickY = 120, .before = { "without-timer-sources:timers.vx34", "click:120,88" } },
    // (no row for the access password, which only a log reader asks and no window starts one, nor
    // for Save Downloaded Setup, which follows a download from a display on the USB bus)
    // Import OBDII PID Scan... of the CAN page's Import menu: the toolkit's file chooser
    { .name = "ImportObdiiScanChooser", .action = "", .page = "can-bus.x100.png", .addChannel = false,
        .hasHelp = false, .clickX = 91, .clickY = 467, .menuItemY = 42 },
    // Import OBDII Database... of an OBD-II database: the Import OBDII dialog with its ECU and PIDs
    { .name = "ImportObdii", .action = "", .page = "can-bus.x100.png", .addChannel = false, .hasHelp = true,
        .clickX = 91, .clickY = 467, .menuItemY = 67, .typedFile = "engine.obdbc", .file = DialogRow::File::Obdbc },
};

struct Case
{
    DialogRow dialog;
    Ending ending;
    bool dark = false; // the dark theme
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.dialog.name << "/" << endingName(c.ending) << (c.dark ? "/dark" : "");
}

class DialogMatrix : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        // (the terminate test shares the fixture without a parameter)
        const bool parameterised = ::testing::UnitTest::GetInstance()->current_test_info()->value_param() != nullptr;
        programrun::firstRunWithTheme(parameterised && GetParam().dark);
    }

    std::string shot(const std::string& what) const
    {
        return std::string("dialog-matrix-") + GetParam().dialog.name + "-" + endingName(GetParam().ending) + "-" + what
            + (GetParam().dark ? "-dark" : "");
    }

    bool clickIcon(const fs::path& file)
    {
        const qor::testing::Picture icon = qor::testing::readPng(file);
        std::optional<std::pair<int, int>> at;
        if (!waitUntil([&] { return (at = qor::testing::findImage(screen.grabScreen(), icon)).has_value(); }, 30s))
            return false;
        screen.clickAt(at->first, at->second);
        return true;
    }

    /// The first dialog window of the program that is none of `known` (a tooltip is none).
    std::optional<XWindow> newDialog(pid_t pid, const std::vector<unsigned long>& known, std::chrono::milliseconds timeout)
    {
        return screen.waitForWindow(pid,
            [&](const XWindow& w) {
                // (a dialog of any size: the key prompt is a line high)
                return (!isMainWindow(w) || isHelpWindow(w)) && std::find(known.begin(), known.end(), w.id) == known.end()
                    && w.width > 50 && (w.dialog || w.height > 40);
            },
            timeout);
    }

    /// The program's windows, for a failure's message: title, size and whether it is a dialog.
    std::string windowsShown(pid_t pid)
    {
        std::ostringstream out;
        out << "the keyboard's focus #" << screen.focusWindow() << (screen.keyboardGrabbed() ? ", the keyboard grabbed" : "")
            << "; the program's windows:";
        for (const XWindow& w : screen.windowsOf(pid))
            out << "\n  \"" << w.title << "\" " << w.width << "x" << w.height << (w.dialog ? " dialog" : "") << " #" << w.id;
        return out.str();
    }

    bool shown(pid_t pid, unsigned long id)
    {
        for (const XWindow& w : screen.windowsOf(pid))
            if (w.id == id)
                return true;
        return false;
    }

    void settle(const XWindow& window) { dialogmatrix::settle(screen, window); }
    bool escapeUntilGone(pid_t pid, const XWindow& main, const XWindow& window)
    {
        return dialogmatrix::escapeUntilGone(screen, pid, main, window);
    }

    /// One of a row's steps in the main window (DialogRow::before); false when it cannot be taken.
    bool mainWindowStep(const XWindow& main, const std::string& step)
    {
        if (step.rfind("click:", 0) == 0) {
            const std::size_t comma = step.find(',');
            screen.click(main, std::stoi(step.substr(6, comma - 6)), fromTop(main, std::stoi(step.substr(comma + 1))));
        } else if (step.rfind("type:", 0) == 0) {
            screen.type(step.substr(5));
        } else if (step.rfind("reopen:", 0) == 0) {
            // saved, renamed to that name (whose extension names the display model) and opened
            const fs::path home = std::getenv("HOME");
            const fs::path saved = home / "reopened.qorvx7";
            const fs::path renamed = home / step.substr(7);
            AutomationClient client(socketPath());
            const com::AutomationReply made = client.create(u"QorTrelliq.Application");
            if (made.hr != com::S_OK)
                return false;
            const com::AutomationReply save
                = client.method(made.result.integer, u"SaveSetupAs", { automationtest::wireText(saved.u16string()) });
            EXPECT_EQ(save.hr, com::S_OK) << com::Utf8FromUtf16(save.description);
            std::error_code error;
            fs::rename(saved, renamed, error);
            const com::AutomationReply open
                = client.method(made.result.integer, u"OpenSetup", { automationtest::wireText(renamed.u16string()) });
            EXPECT_EQ(open.hr, com::S_OK) << com::Utf8FromUtf16(open.description);
            client.release(made.result.integer);
            if (save.hr != com::S_OK || error || open.hr != com::S_OK)
                return false;
        } else if (step.rfind("without-timer-sources:", 0) == 0) {
            // saved, made a setup for a display without the timers' sources under that name, opened
            const fs::path home = std::getenv("HOME");
            const fs::path saved = home / "with-sources.qorvx7";
            const fs::path made = home / step.substr(22);
            AutomationClient client(socketPath());
            const com::AutomationReply created = client.create(u"QorTrelliq.Application");
            if (created.hr != com::S_OK)
                return false;
            const com::AutomationReply save
                = client.method(created.result.integer, u"SaveSetupAs", { automationtest::wireText(saved.u16string()) });
            EXPECT_EQ(save.hr, com::S_OK) << com::Utf8FromUtf16(save.description);
            const bool written = save.hr == com::S_OK && editsteps::withoutTimerSources(saved, made);
            EXPECT_TRUE(written) << "no setup without the timers' sources";
            const com::AutomationReply open = written
                ? client.method(created.result.integer, u"OpenSetup", { automationtest::wireText(made.u16string()) })
                : com::AutomationReply {};
            EXPECT_EQ(open.hr, com::S_OK) << com::Utf8FromUtf16(open.description);
            client.release(created.result.integer);
            if (!written || open.hr != com::S_OK)
                return false;
        } else if (step.rfind("place:", 0) == 0) {
            if (!programrun::dropFromTile(screen, main, fs::path(TRELLIQ_ICONS) / step.substr(6))) {
                screen.screenshot(shot("no-tile"));
                return false;
            }
        } else {
            programrun::pressKeyStep(screen, main, step);
        }
        settle(main);
        return true;
    }

    XSession& screen = qor::testing::sharedXSession();
};

/// How often `text` holds `what`.
std::size_t occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

TEST_P(DialogMatrix, TheProgramEndsCleanlyOrGoesOnWithItsWindows)
{
    const Case& c = GetParam();
    ProgramRun program(TRELLIQ_PROGRAM, {});
    std::optional<XWindow> main;
    ASSERT_EQ(programrun::waitPastSplash(screen, program, main), "") << program.output() << runLogs();
    settle(*main);
    if (std::string(c.dialog.page).rfind("row:", 0) == 0) {
        // an icon that is not told apart from the others in a theme: its row of the sidebar
        const qor::testing::Picture before = screen.pixels(*main);
        for (int tries = 0; tries < 3; ++tries) {
            screen.click(*main, 16, 67 + 34 * std::stoi(c.dialog.page + 4));
            if (screen.inputHandled(*main) && waitUntil([&] { return screen.pixels(*main).pixels != before.pixels; }, 10s))
                break;
        }
        settle(*main);
    } else if (*c.dialog.page) {
        ASSERT_TRUE(clickIcon(fs::path(TRELLIQ_ICONS) / c.dialog.page)) << "no page " << c.dialog.page;
        settle(*main);
    }
    if (c.dialog.addChannel) {
        // the add button under the list of the Channels and Timers pages
        screen.click(*main, 213, main->height - 39);
        settle(*main);
    }
    for (const std::string step : c.dialog.before)
        ASSERT_TRUE(mainWindowStep(*main, step)) << "the step " << step;
    // the pointer off what it clicked: the tooltip of a page's icon would come over the dialog
    screen.clickAt(1, 1);
    screen.activate(*main);
    settle(*main);
    screen.screenshot(*main, shot("main"));

    const fs::path file = c.dialog.typedFile ? fs::path(std::getenv("HOME")) / c.dialog.typedFile : fs::path();
    if (c.dialog.file == DialogRow::File::Saved) {
        AutomationClient client(socketPath());
        const com::AutomationReply made = client.create(u"QorTrelliq.Application");
        ASSERT_EQ(made.hr, com::S_OK);
        const com::AutomationReply save
            = client.method(made.result.integer, u"SaveSetupAs", { automationtest::wireText(file.u16string()) });
        client.release(made.result.integer);
        ASSERT_EQ(save.hr, com::S_OK) << com::Utf8FromUtf16(save.description);
        ASSERT_TRUE(fs::is_regular_file(file));
    } else if (c.dialog.file == DialogRow::File::Damaged) {
        std::ofstream(file, std::ios::binary) << "PK\x03\x04 not what it says it is \x01\x02\xff";
    } else if (c.dialog.file == DialogRow::File::Dbc) {
        std::ofstream(file) << "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: Korvid__XXX Engine\n\n"
                               "BO_ 256 EngineData: 8 Engine\n"
                               " SG_ EngineSpeed : 0|16@1+ (0.25,0) [0|16383.75] \"rpm\" Korvid__XXX\n"
                               " SG_ CoolantTemp : 16|8@1+ (1,-40) [-40|215] \"degC\" Korvid__XXX\n";
    } else if (c.dialog.file == DialogRow::File::BigPicture) {
        qor::testing::Picture large;
        large.width = 2000;
        large.height = 1500;
        large.pixels.assign(static_cast<std::size_t>(large.width) * large.height, 0xff3070c0u);
        ASSERT_TRUE(qor::testing::writePng(large, file));
    } else if (c.dialog.file == DialogRow::File::Obdbc) {
        fs::copy_file(fs::path(TRELLIQ_TEST_DATA) / "engine.obdbc", file, fs::copy_options::overwrite_existing);
    }
    if (c.dialog.simulatorRunning) {
        // its Start button (at the page's foot), then the host it starts
        screen.click(*main, 234, fromTop(*main, -140));
        ASSERT_TRUE(waitUntil([&] { return simulatorHostOf(program.pid()) != 0; }, 60s)) << "no simulator host";
        settle(*main);
        screen.activate(*main);
    }

    std::optional<XWindow> dialog;
    std::vector<XWindow> behind; // the windows the dialog under test came from, first one first
    {
        std::optional<AsyncAction> opening;
        // a key held for the click is let go once its menu is there (or the test ends)
        struct Held
        {
            XSession& screen;
            const char* key;
            ~Held() { release(); }
            void release()
            {
                if (key)
                    screen.hold(key, false);
                key = nullptr;
            }
        } held { screen, c.dialog.heldKey };
        if (*c.dialog.action)
            opening.emplace(c.dialog.action);
        else if (c.dialog.keys)
            screen.key(c.dialog.keys);
        else {
            if (held.key) {
                screen.hold(held.key, true);
                screen.inputHandled(*main);
            }
            screen.click(*main, c.dialog.clickX, fromTop(*main, c.dialog.clickY), c.dialog.clickButton);
        }
        if (c.dialog.menuItemY >= 0) {
            std::optional<XWindow> menu = newDialog(program.pid(), { main->id }, 60s);
            held.release();
            ASSERT_TRUE(menu) << "no menu for " << c.dialog.name << "\n" << windowsShown(program.pid());
            settle(*menu);
            screen.click(*menu, 40, c.dialog.menuItemY);
            ASSERT_TRUE(waitUntil([&] { return !shown(program.pid(), menu->id); }, 30s)) << "the menu stays";
        }
        ASSERT_TRUE(dialog = newDialog(program.pid(), { main->id }, 60s)) << "no dialog for " << c.dialog.name << "\n"
                                                                           << windowsShown(program.pid());
        // the windows that are there before the dialog under test opens
        const auto known = [&] {
            std::vector<unsigned long> ids { main->id, dialog->id };
            for (const XWindow& w : behind)
                ids.push_back(w.id);
            return ids;
        };
        for (const std::string step : c.dialog.steps) {
            behind.push_back(*dialog);
            settle(*dialog);
            screen.activate(*dialog);
            if (step[0] == '~') {
                // a key that opens nothing (a choice in the dialog)
                behind.pop_back();
                screen.key(step.substr(1));
                settle(*dialog);
                continue;
            }
            if (step.rfind("click:", 0) == 0) {
                const std::size_t comma = step.find(',');
                screen.click(*dialog, std::stoi(step.substr(6, comma - 6)), std::stoi(step.substr(comma + 1)));
            } else {
                screen.key(step);
            }
            const XWindow from = *dialog;
            dialog = newDialog(program.pid(), known(), 60s);
            if (!dialog)
                screen.screenshot(from, shot("no-window-after-" + std::to_string(behind.size())));
            ASSERT_TRUE(dialog) << "no window after the step " << step << "\n" << windowsShown(program.pid());
        }
        if (c.dialog.typedFile) {
            // the file's path typed into the chooser, then Return: the box that answers it
            behind.push_back(*dialog);
            settle(*dialog);
            screen.activate(*dialog);
            screen.type(file.string());
            settle(*dialog);
            // a chooser still reading a folder takes no Return: again while it stays without an answer
            const XWindow from = *dialog;
            screen.keyUntil("Return",
                [&] {
                    return !shown(program.pid(), from.id)
                        || newDialog(program.pid(), known(), std::chrono::milliseconds(0)).has_value();
                },
                60s, 5s);
            dialog = newDialog(program.pid(), known(), 60s);
            if (!dialog)
                screen.screenshot(from, shot("chooser"));
            ASSERT_TRUE(dialog) << "no box after " << file << "\n" << windowsShown(program.pid()) << "\n" << runLogs();
        }
        if (c.dialog.title) {
            EXPECT_EQ(dialog->title, c.dialog.title) << "another window than the dialog under test";
        }
        settle(*dialog); // its first drawing
        screen.screenshot(*dialog, shot("dialog"));
        screen.activate(*dialog);

        std::optional<XWindow> help;
        if (c.ending == Ending::HelpClosed || c.ending == Ending::HelpThenAutomationExit) {
            screen.key("F1");
            if (c.dialog.takesF1) {
                EXPECT_TRUE(waitUntil([&] { return !shown(program.pid(), dialog->id); }, 30s)) << "F1 was not taken";
                if (std::optional<XWindow> asked = newDialog(program.pid(), known(), 3s)) {
                    screen.screenshot(*asked, shot("question"));
                    screen.activate(*asked);
                    EXPECT_TRUE(escapeUntilGone(program.pid(), *main, *asked)) << "Escape did not end \"" << asked->title << "\"";
                }
            } else
                help = newDialog(program.pid(), known(), c.dialog.hasHelp ? 60s : 3s);
            if (c.dialog.takesF1) {
                // nothing more: the dialog has ended
            } else if (!c.dialog.hasHelp) {
                EXPECT_FALSE(help) << "a help window '" << help->title << "' for a box without a help page";
            } else {
                ASSERT_TRUE(help) << "F1 opened no help\n" << windowsShown(program.pid()) << "\n" << program.output();
                settle(*help);

                screen.screenshot(*help, shot("help"));
            }
        }
        switch (c.ending) {
        case Ending::HelpClosed:
            if (help) {
                // its close box (or Alt+F4) gives the dialog back; F1 again, and Escape does too
                screen.closeWindow(*help);
                // the window manager's close comes with the pointer and the focus moving
                screen.activate(*dialog);
                EXPECT_TRUE(waitUntil([&] { return !shown(program.pid(), help->id); }, 30s)) << "the close box left the help";

                screen.activate(*dialog);
                screen.keyUntil("F1", [&] { return (help = newDialog(program.pid(), known(), 0ms)).has_value(); },
                    60s, 5s);
                if (!help)
                    screen.screenshot(*dialog, shot("no-help-again"));
                ASSERT_TRUE(help) << "F1 opened no help the second time\n" << windowsShown(program.pid()) << "\n" << runLogs() << program.output();
                screen.activate(*help);
                settle(*help);
                screen.screenshot(*help, shot("help-again"));
                screen.key("Escape");
                EXPECT_TRUE(waitUntil([&] { return !shown(program.pid(), help->id); }, 30s))
                    << "Escape left the help \"" << help->title << "\"\n" << windowsShown(program.pid());
            }
            [[fallthrough]];
        case Ending::Escape:
            // the dialog takes its keys again
            EXPECT_TRUE(escapeUntilGone(program.pid(), *main, *dialog)) << "Escape did not end the dialog\n"
                                                                           << windowsShown(program.pid());
            break;
        case Ending::AutomationExit:
        case Ending::HelpThenAutomationExit: {
            AutomationClient client(socketPath());
            const com::AutomationReply made = client.create(u"QorTrelliq.Application");
            ASSERT_EQ(made.hr, com::S_OK);
            const com::AutomationReply exit
                = client.method(made.result.integer, u"InvokeAction", { automationtest::wireText(u"actions/exit") });
            EXPECT_EQ(exit.hr, com::S_OK) << com::Utf8FromUtf16(exit.description);
            const std::optional<int> status = program.waitForExit(60s);
            ASSERT_TRUE(status) << "the program runs on after the exit request\n" << runLogs();
            EXPECT_EQ(*status, 0) << program.output();
            break;
        }
        case Ending::MainWindowClosed: {
            screen.closeWindow(*main);
            screen.activate(*main);
            // the close is taken as File > Exit takes it, whatever runs: the modal dialogs end, then
            // the program ends, or asks first when the setup has changes (a dialog beside the main
            // window waits with it for the answer)
            std::optional<XWindow> asked;
            const bool taken = waitUntil([&] {
                if (!program.running())
                    return true;
                asked = newDialog(program.pid(), known(), 0ms);
                return asked.has_value();
            }, 60s);
            if (!taken)
                screen.screenshot(shot("close-ignored"));
            EXPECT_TRUE(taken) << "the main window's close box was ignored\n" << windowsShown(program.pid());
            if (asked) {
                screen.screenshot(*asked, shot("close-question"));
                EXPECT_TRUE(asked->title.find("Qor Trelliq Studio") != std::string::npos)
                    << "not the save question: \"" << asked->title << "\"";
                // Cancel: the program goes on with its main window
                screen.activate(*asked);
                EXPECT_TRUE(screen.keyUntil("Escape", [&] { return !shown(program.pid(), asked->id); }, 20s, 2s))
                    << "Escape did not end the question (keyboard focus 0x" << std::hex << screen.focusWindow() << std::dec
                    << " on the question 0x" << std::hex << asked->id << std::dec << ", keyboard grabbed "
                    << screen.keyboardGrabbed() << ", pointer grabbed " << screen.pointerGrabbed() << ")\n"
                    << windowsShown(program.pid());
                EXPECT_TRUE(shown(program.pid(), main->id));
            }
            if (program.running() && shown(program.pid(), dialog->id)) {
                screen.activate(*dialog);
                screen.keyUntil("Escape", [&] { return !shown(program.pid(), dialog->id); }, 20s, 2s);
            }
            break;
        }
        }
        // the windows the dialog came back to take their keys again, the last one first (and the
        // action that opened them ends before the scope does)
        for (auto w = behind.rbegin(); w != behind.rend(); ++w) {
            if (!program.running() || shown(program.pid(), dialog->id) || !shown(program.pid(), w->id))
                continue;
            EXPECT_TRUE(escapeUntilGone(program.pid(), *main, *w))
                << "Escape did not end \"" << w->title << "\" after the dialog\n" << windowsShown(program.pid());
        }
    }
    if (program.running()) {
        // a user's Exit ends what is left
        ASSERT_TRUE(shown(program.pid(), main->id)) << "the program runs on without its main window";
        EXPECT_FALSE(shown(program.pid(), dialog->id)) << "the dialog stays";

        AutomationClient client(socketPath());
        const com::AutomationReply made = client.create(u"QorTrelliq.Application");
        ASSERT_EQ(made.hr, com::S_OK);
        client.method(made.result.integer, u"InvokeAction", { automationtest::wireText(u"actions/exit") });
        const std::optional<int> status = program.waitForExit(60s);
        ASSERT_TRUE(status) << "the program runs on after Exit\n" << runLogs();
        EXPECT_EQ(*status, 0) << program.output();
    }
    EXPECT_FALSE(program.running());
    // ended cleanly: no run is left marked as unfinished
    std::string marks = slurp(dataFolder() / "shutdown_check.txt");
    marks.erase(std::remove(marks.begin(), marks.end(), '\n'), marks.end());
    EXPECT_EQ(marks, "") << "the run is marked as not ended cleanly";
    EXPECT_EQ(program.toolkitComplaints(), "");
}

// The system's terminate signal (a logout, a shutdown) ends the program as its Exit does, without a
// question, whatever dialog runs: status 0, no run left marked as unfinished, so the next start asks
// nothing about a crash.
TEST_F(DialogMatrix, TheTerminateSignalEndsTheProgramAsExitDoes)
{
    const struct
    {
        const char* name;
        const char* action; // a dialog open when the signal comes; null for none
    } cases[] = { { "no dialog", nullptr }, { "About open", "actions/about" }, { "Save Changes open", "actions/closeSetup" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qor::testing::freshUserFolders();
        ProgramRun program(TRELLIQ_PROGRAM, {});
        std::optional<XWindow> main;
        ASSERT_TRUE(main = screen.waitForWindow(program.pid(), isMainWindow, 120s)) << program.output();
        ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 60s));
        screen.clickAt(1, 1);
        screen.activate(*main);
        // a change that a clean exit would ask about
        ASSERT_TRUE(clickIcon(fs::path(TRELLIQ_ICONS) / "channels.x100.png"));
        ASSERT_TRUE(clickIcon(fs::path(TRELLIQ_TEST_DATA) / "add-button-light.png"));
        // the change made before the signal comes: the title says so
        ASSERT_TRUE(waitUntil([&] {
            for (const XWindow& w : screen.windowsOf(program.pid()))
                if (isMainWindow(w) && w.title.find("[Modified]") != std::string::npos)
                    return true;
            return false;
        }, 30s)) << "the setup is not modified";
        std::optional<AsyncAction> opening;
        if (c.action) {
            opening.emplace(c.action);
            ASSERT_TRUE(newDialog(program.pid(), { main->id }, 60s)) << "no dialog";
        }
        ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
        const std::optional<int> status = program.waitForExit(30s);
        ASSERT_TRUE(status) << "the program runs on after the terminate signal\n" << runLogs();
        EXPECT_EQ(*status, 0) << program.output();
        std::string marks = slurp(dataFolder() / "shutdown_check.txt");
        marks.erase(std::remove(marks.begin(), marks.end(), '\n'), marks.end());
        EXPECT_EQ(marks, "") << "the run is marked as not ended cleanly";
        EXPECT_NE(runLogs().find("Terminate signal"), std::string::npos);
        // the unsaved change is kept in the backup copy, which opens as a setup
        const std::string logs = runLogs();
        const std::string kept = "the unsaved changes are kept in ";
        const std::size_t at = logs.find(kept);
        ASSERT_NE(at, std::string::npos) << logs;
        std::string backup = logs.substr(at + kept.size());
        backup = backup.substr(0, backup.find_first_of("\r\n"));
        EXPECT_TRUE(fs::is_regular_file(backup)) << backup;
        EXPECT_GT(fs::file_size(backup), 0u) << backup;
        EXPECT_EQ(program.toolkitComplaints(), "");
    }
}

// Return in each text field of a new timer's Distance Timer and Speed Timer presses Ok: the dialog
// ends and the timer takes the typed limits (the setup saved afterwards holds them).
TEST_F(DialogMatrix, ReturnInTheTimerQuickSetupFieldsPressesOk)
{
    const struct
    {
        const char* name;
        int menuItemY; // of the Quick Setup menu
        int tabs; // from the first field, which has the keyboard when the dialog opens
        const char* typed; // nullptr: Return in the field as it is
        double low, high; // the timer's start and stop limits then
    } cases[] = {
        { "Speed Timer, From", 42, 2, "10", 10, 60 },
        { "Speed Timer, To", 42, 3, "50", 0, 50 },
        { "Speed Timer, Speed units", 42, 0, nullptr, 0, 60 },
        { "Distance Timer, Distance", 16, 0, "0.5", 0, 0.5 },
    };
    ProgramRun program(TRELLIQ_PROGRAM, {});
    std::optional<XWindow> main;
    ASSERT_TRUE(main = screen.waitForWindow(program.pid(), isMainWindow, 120s)) << program.output();
    ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 120s)) << "no automation socket\n" << program.output() << runLogs();
    screen.clickAt(1, 1);
    // the splash goes by itself
    waitUntil([&] {
        for (const XWindow& w : screen.windowsOf(program.pid()))
            if (!isMainWindow(w))
                return false;
        return true;
    }, 60s);
    screen.activate(*main);
    settle(*main);
    // the Timers page and a new timer on it
    const qor::testing::Picture before = screen.pixels(*main);
    for (int tries = 0; tries < 3; ++tries) {
        screen.click(*main, 16, 67 + 34 * 6);
        if (screen.inputHandled(*main) && waitUntil([&] { return screen.pixels(*main).pixels != before.pixels; }, 10s))
            break;
    }
    settle(*main);
    screen.click(*main, 213, main->height - 39);
    settle(*main);
    screen.clickAt(1, 1);
    const auto limit = [](double value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        return editsteps::hexText(bytes, sizeof bytes);
    };
    int saves = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.activate(*main);
        screen.click(*main, 533, 181);
        // the menu (again, when it is shown anew before it takes the click), then the dialog
        std::optional<XWindow> dialog;
        for (int tries = 0; tries < 3; ++tries) {
            dialog = newDialog(program.pid(), { main->id }, 60s);
            ASSERT_TRUE(dialog) << "no Quick Setup menu or dialog";
            if (dialog->height > 70)
                break;
            settle(*dialog);
            screen.click(*dialog, 40, c.menuItemY);
            const unsigned long menu = dialog->id;
            ASSERT_TRUE(waitUntil([&] { return !shown(program.pid(), menu); }, 30s)) << "the menu stays";
        }
        ASSERT_GT(dialog->height, 70) << "the menu item opened no dialog";
        settle(*dialog);
        screen.activate(*dialog);
        for (int tab = 0; tab < c.tabs; ++tab)
            screen.key("Tab");
        screen.inputHandled(*dialog);
        if (c.typed) {
            screen.key("ctrl+a");
            screen.type(c.typed);
        }
        screen.key("Return");
        const bool ended = screen.inputHandled(*main) && waitUntil([&] { return !shown(program.pid(), dialog->id); }, 30s);
        EXPECT_TRUE(ended) << "Return did not press Ok";
        if (!ended) {
            screen.screenshot(*dialog, std::string("timer-quick-setup-return-") + std::to_string(saves));
            escapeUntilGone(program.pid(), *main, *dialog);
            continue;
        }
        // the timer's limits in the setup saved now
        const fs::path file = fs::path(std::getenv("HOME")) / ("quick-setup-" + std::to_string(++saves) + ".qorvx7");
        AutomationClient client(socketPath());
        const com::AutomationReply made = client.create(u"QorTrelliq.Application");
        ASSERT_EQ(made.hr, com::S_OK);
        const com::AutomationReply save
            = client.method(made.result.integer, u"SaveSetupAs", { automationtest::wireText(file.u16string()) });
        client.release(made.result.integer);
        ASSERT_EQ(save.hr, com::S_OK) << com::Utf8FromUtf16(save.description);
        editsteps::SavedSetup saved(file);
        ASSERT_TRUE(saved.opened());
        std::optional<editsteps::SavedSetup::Line> timer;
        for (const editsteps::SavedSetup::Line& line : saved.lines())
            if ((line.name == "Timer 1" || line.owner == "Timer 1") && line.values.count(VID_HIGH))
                timer = line;
        ASSERT_TRUE(timer) << "no limits of Timer 1 in the saved setup\n" << saved.dump();
        EXPECT_EQ(timer->values[VID_LOW], limit(c.low)) << "start limit";
        EXPECT_EQ(timer->values[VID_HIGH], limit(c.high)) << "stop limit";
    }
    AutomationClient client(socketPath());
    const com::AutomationReply made = client.create(u"QorTrelliq.Application");
    ASSERT_EQ(made.hr, com::S_OK);
    client.method(made.result.integer, u"InvokeAction", { automationtest::wireText(u"actions/exit") });
    const std::optional<int> status = program.waitForExit(60s);
    ASSERT_TRUE(status) << "the program runs on after Exit\n" << runLogs();
    EXPECT_EQ(*status, 0) << program.output();
    EXPECT_EQ(program.toolkitComplaints(), "");
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const DialogRow& row : kDialogs)
        for (Ending ending : { Ending::HelpClosed, Ending::Escape, Ending::AutomationExit,
                 Ending::HelpThenAutomationExit, Ending::MainWindowClosed })
            if (row.hasHelp || ending != Ending::HelpThenAutomationExit)
                cases.push_back({ row, ending });
    // the dialogs and their help once more in the dark theme
    for (const DialogRow& row : kDialogs)
        if (row.dark)
            cases.push_back({ row, Ending::HelpClosed, true });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogMatrix, ::testing::ValuesIn(allCases()),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.dialog.name) + "_" + endingName(info.param.ending) + (info.param.dark ? "_dark" : "");
    });

// --- the boxes that say a typed text is refused
//
// Each field that refuses a typed text in a box (the gauge form's numbers, its colour field, an
// alarm's times, a timer's numbers, a shift light's limit) against the ways a run of the box can end: F1, Escape, an exit
// request over the automation socket while the box runs, and the main window closed as a window
// manager closes it. The program neither crashes nor keeps running without its windows; when it
// goes on, the field kept its value: the setup saved afterwards is the one saved before the typing.

/// A field that refuses a typed text, and how a user gets to it.
struct RefusedField
{
    const char* name;
    int page; // the sidebar row of its page
    bool gauge; // a horizontal bar placed on the Design page and chosen first
    bool add; // a new item from the page's list first
    int x, y; // the field in the main window; x from the right edge, y from the bottom one when negative
    const char* start; // the key that opens its editor after the click ("" for none)
    const char* typed;
    const char* end; // the key that ends the edit
};

const RefusedField kRefusedFields[] = {
    { "GaugeNumber", 1, true, false, -80, 595, "", "abc", "Return" },
    { "GaugeColour", 1, true, false, -110, 451, "", "Zzz", "Return" },
    { "AlarmDelay", 4, false, true, 590, -90, "", "100", "Return" },
    { "TimerStartLimit", 6, false, true, 767, 305, "", "abc", "Tab" },
    { "ShiftLightLimit", 11, false, false, 920, 149, "F2", "abc", "Return" },
};

/// How a run of the box is ended.
enum class BoxEnding { F1, Escape, AutomationExit, MainWindowClosed };

const char* boxEndingName(BoxEnding ending)
{
    switch (ending) {
    case BoxEnding::F1:
        return "F1";
    case BoxEnding::Escape:
        return "Escape";
    case BoxEnding::AutomationExit:
        return "AutomationExit";
    case BoxEnding::MainWindowClosed:
        return "MainWindowClosed";
    }
    return "?";
}

struct RefusedCase
{
    RefusedField field;
    BoxEnding ending;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.field.name << "/" << boxEndingName(c.ending);
}

class RefusedBoxMatrix : public ::testing::TestWithParam<RefusedCase>
{
protected:
    void SetUp() override { programrun::firstRunWithTheme(false); }

    std::string shot(const std::string& what) const
    {
        return std::string("refused-box-matrix-") + GetParam().field.name + "-" + boxEndingName(GetParam().ending) + "-"
            + what;
    }
    void settle(const XWindow& window) { dialogmatrix::settle(screen, window); }
    bool shown(pid_t pid, unsigned long id)
    {
        for (const XWindow& w : screen.windowsOf(pid))
            if (w.id == id)
                return true;
        return false;
    }
    /// The first window of the program that is none of `known`: a box or a help window, not a list,
    /// a tip or a field's one-line editor window (200x23 under a window manager).
    std::optional<XWindow> newWindow(pid_t pid, const std::vector<unsigned long>& known, std::chrono::milliseconds timeout)
    {
        return screen.waitForWindow(pid,
            [&](const XWindow& w) {
                return !isMainWindow(w) && !w.popup && std::find(known.begin(), known.end(), w.id) == known.end()
                    && w.width > 50 && w.height > 50;
            },
            timeout);
    }
    /// Shows a page by a click on its row of the sidebar, again until the window changes.
    void showPage(const XWindow& main, int row)
    {
        const qor::testing::Picture before = screen.pixels(main);
        for (int tries = 0; tries < 3; ++tries) {
            screen.click(main, 16, 67 + 34 * row);
            if (screen.inputHandled(main) && waitUntil([&] { return screen.pixels(main).pixels != before.pixels; }, 10s))
                break;
        }
        screen.click(main, 400, main.height - 12);
        settle(main);
    }
    /// The setup saved over automation as `file`, read through the data store.
    std::string savedSetup(const fs::path& file)
    {
        AutomationClient client(socketPath());
        const com::AutomationReply made = client.create(u"QorTrelliq.Application");
        if (made.hr != com::S_OK)
            return "no automation";
        const com::AutomationReply save
            = client.method(made.result.integer, u"SaveSetupAs", { automationtest::wireText(file.u16string()) });
        client.release(made.result.integer);
        if (save.hr != com::S_OK)
            return "not saved";
        editsteps::SavedSetup read(file);
        return read.opened() ? read.dump() : "not readable";
    }

    XSession& screen = qor::testing::sharedXSession();
};

TEST_P(RefusedBoxMatrix, TheProgramEndsCleanlyOrGoesOnWithTheValueKept)
{
    const RefusedCase& c = GetParam();
    ProgramRun program(TRELLIQ_PROGRAM, {});
    std::optional<XWindow> main;
    ASSERT_TRUE(main = screen.waitForWindow(program.pid(), isMainWindow, 120s)) << program.output();
    ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 120s)) << "no automation socket\n" << program.output() << runLogs();
    screen.clickAt(1, 1);
    waitUntil([&] {
        for (const XWindow& w : screen.windowsOf(program.pid()))
            if (!isMainWindow(w))
                return false;
        return true;
    }, 60s);
    screen.activate(*main);
    settle(*main);
    showPage(*main, c.field.page);
    if (c.field.gauge) {
        const qor::testing::Picture tile = qor::testing::readPng(fs::path(TRELLIQ_ICONS) / "gauge-bar-hs.16x16.x100.png");
        std::optional<std::pair<int, int>> at;
        ASSERT_TRUE(waitUntil([&] { return (at = qor::testing::findImage(screen.grabScreen(), tile)).has_value(); }, 30s))
            << "no horizontal bar in the palette";
        screen.drag(*main, at->first - main->x, at->second - main->y, at->first - main->x, at->second - main->y + 330);
        settle(*main);
        screen.click(*main, 127, 114); // the gauge's row of the structure tree
        settle(*main);
    }
    if (c.field.add) {
        screen.click(*main, 213, main->height - 39);
        settle(*main);
        screen.key("Return");
        settle(*main);
        screen.click(*main, 120, 88); // the new item's row
        settle(*main);
    }
    // saved in two folders under one name: the setup keeps its file's name
    const fs::path folder = fs::path(std::getenv("HOME")) / "refused";
    fs::create_directories(folder / "before");
    fs::create_directories(folder / "after");
    const std::string before = savedSetup(folder / "before" / "setup.qorvx7");
    screen.screenshot(*main, shot("before"));

    const int x = c.field.x < 0 ? main->width + c.field.x : c.field.x;
    screen.click(*main, x, fromTop(*main, c.field.y));
    screen.inputHandled(*main);
    if (*c.field.start) {
        screen.key(c.field.start);
        settle(*main);
    }
    screen.key("ctrl+a");
    screen.type(c.field.typed);
    screen.key(c.field.end);
    std::optional<XWindow> box;
    ASSERT_TRUE(box = newWindow(program.pid(), { main->id }, 60s)) << "no box says the text is refused";
    settle(*box);
    screen.screenshot(*box, shot("box"));
    screen.activate(*box);

    bool closeEndsLate = false; ///< the main window's close may still end the program
    switch (c.ending) {
    case BoxEnding::F1: {
        // the box has no help page: F1 opens nothing, or a help that closes again and gives it back
        screen.key("F1");
        if (std::optional<XWindow> help = newWindow(program.pid(), { main->id, box->id }, 3s)) {
            screen.activate(*help);
            screen.key("Escape");
            EXPECT_TRUE(waitUntil([&] { return !shown(program.pid(), help->id); }, 30s)) << "Escape left the help";
        }
        EXPECT_TRUE(shown(program.pid(), box->id)) << "F1 ended the box";
        [[fallthrough]];
    }
    case BoxEnding::Escape:
        EXPECT_TRUE(escapeUntilGone(screen, program.pid(), *main, *box)) << "Escape did not end the box";
        break;
    case BoxEnding::AutomationExit: {
        AutomationClient client(socketPath());
        const com::AutomationReply made = client.create(u"QorTrelliq.Application");
        ASSERT_EQ(made.hr, com::S_OK);
        const com::AutomationReply exit
            = client.method(made.result.integer, u"InvokeAction", { automationtest::wireText(u"actions/exit") });
        EXPECT_EQ(exit.hr, com::S_OK) << com::Utf8FromUtf16(exit.description);
        // the setup was saved before the typing: the exit asks nothing
        const std::optional<int> status = program.waitForExit(60s);
        ASSERT_TRUE(status) << "the program runs on after the exit request\n" << runLogs();
        EXPECT_EQ(*status, 0) << program.output();
        break;
    }
    case BoxEnding::MainWindowClosed: {
        // either the program ends as its Exit ends it, or it stays with both windows (a main window
        // under a modal dialog takes no close): its log says which once it has caught up
        const std::size_t exits = occurrences(runLogs(), "AppMainFrame::requestExit");
        screen.closeWindow(*main);
        screen.activate(*main);
        caughtUp(screen, *main);
        if (program.running() && occurrences(runLogs(), "AppMainFrame::requestExit") > exits)
            ASSERT_TRUE(program.waitForExit(60s)) << "the program runs on after the close\n" << runLogs();
        if (program.running()) {
            EXPECT_TRUE(shown(program.pid(), main->id)) << "the main window went but the program runs on";
            escapeUntilGone(screen, program.pid(), *main, *box);
            // the exit the close asked for may come only now, the box gone (the log is written late)
            caughtUp(screen, *main);
            closeEndsLate = true;
        }
        break;
    }
    }
    if (program.running()) {
        ASSERT_TRUE(shown(program.pid(), main->id)) << "the program runs on without its main window";
        EXPECT_FALSE(shown(program.pid(), box->id)) << "the box stays";
        settle(*main);
        screen.screenshot(*main, shot("after"));
        // the field kept its value: the setup saved now is the one saved before the typing
        std::string after;
        try {
            after = savedSetup(folder / "after" / "setup.qorvx7");
        } catch (const std::exception& gone) {
            ASSERT_TRUE(closeEndsLate) << gone.what();
        }
        // the close's exit may end the program meanwhile (its automation then refuses or has gone):
        // it must end cleanly; otherwise the setup is the one saved before the typing
        if (!(closeEndsLate && (after.empty() || after == "no automation" || after == "not saved")))
            EXPECT_EQ(editsteps::lineDifferences(before, after), "");
    }
    if (program.running()) {
        try {
            AutomationClient client(socketPath());
            const com::AutomationReply made = client.create(u"QorTrelliq.Application");
            if (!closeEndsLate)
                ASSERT_EQ(made.hr, com::S_OK);
            if (made.hr == com::S_OK)
                client.method(made.result.integer, u"InvokeAction", { automationtest::wireText(u"actions/exit") });
        } catch (const std::exception& gone) {
            ASSERT_TRUE(closeEndsLate) << gone.what();
        }
        const std::optional<int> status = program.waitForExit(60s);
        ASSERT_TRUE(status) << "the program runs on after Exit\n" << runLogs();
        EXPECT_EQ(*status, 0) << program.output();
    }
    EXPECT_FALSE(program.running());
    std::string marks = slurp(dataFolder() / "shutdown_check.txt");
    marks.erase(std::remove(marks.begin(), marks.end(), '\n'), marks.end());
    EXPECT_EQ(marks, "") << "the run is marked as not ended cleanly";
    EXPECT_EQ(program.toolkitComplaints(), "");
}

std::vector<RefusedCase> allRefusedCases()
{
    std::vector<RefusedCase> cases;
    for (const RefusedField& field : kRefusedFields)
        for (BoxEnding ending : { BoxEnding::F1, BoxEnding::Escape, BoxEnding::AutomationExit, BoxEnding::MainWindowClosed })
            cases.push_back({ field, ending });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RefusedBoxes, RefusedBoxMatrix, ::testing::ValuesIn(allRefusedCases()),
    [](const ::testing::TestParamInfo<RefusedCase>& info) {
        return std::string(info.param.field.name) + "_" + boxEndingName(info.param.ending);
    });

} // namespace dialogmatrix
