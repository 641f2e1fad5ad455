// The built program at the size it takes on a 1366 by 768 screen (and at its least size), in each
// theme: every page of the sidebar shown in turn by the keyboard, as a user walks them; the run ends
// cleanly without a toolkit complaint on its standard error. A screenshot of each page.
#include "trelliq/app/tests/program_run_steps.h"
#include "trelliq/app/tests/program_edit_steps.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace program_squeeze_e2e {

namespace fs = std::filesystem;
namespace com = platform::com;
using automationtest::AutomationClient;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

struct SizeRun
{
    const char* name;
    const char* geometry; // the main window's kept geometry: x, y, width, height, display, -, maximized
    int width, height; // the window's size with its frame; at the least size, without it
    bool dark;
    bool least; ///< the kept size is below the window's least
};


class ProgramSqueezeEndToEnd : public ::testing::TestWithParam<SizeRun>
{
};

TEST_P(ProgramSqueezeEndToEnd, EveryPageIsShownWithoutAToolkitComplaint)
{
    const SizeRun& run = GetParam();
    programrun::firstRunWithTheme(run.dark);
    XSession& screen = qor::testing::sharedXSession();
    // under a window manager a window wider than the test's screen is narrowed to it by the manager:
    // the wide case then takes the screen's width
    int width = run.width;
    std::string geometry = run.geometry;
    if (!run.least && !screen.windowManager().empty() && screen.grabScreen().width < run.width) {
        width = screen.grabScreen().width;
        geometry = "0,0," + std::to_string(width) + "," + std::to_string(run.height) + ",0,0,0";
    }
    std::ofstream(programrun::dataFolder() / "user_settings.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><user_settings><kvp><![CDATA[{\"geometry/main\":\""
        << geometry << "\"}]]></kvp></user_settings>";
    ProgramRun program(TRELLIQ_PROGRAM, { "-embedding" });
    ASSERT_TRUE(qor::testing::waitFor([&] { return fs::exists(programrun::socketPath()); }, std::chrono::seconds(120)))
        << "no automation socket\n" << program.output();
    std::optional<AutomationClient> client(std::in_place, programrun::socketPath());
    const com::AutomationReply created = client->create(u"QorTrelliq.Application");
    ASSERT_EQ(created.hr, com::S_OK);
    const std::int64_t app = created.result.integer;
    ASSERT_EQ(client->method(app, u"NewSetup").hr, com::S_OK);
    com::WireValue shown;
    shown.vt = com::VT_I4;
    shown.integer = 1;
    ASSERT_EQ(client->put(app, u"Visible", shown).hr, com::S_OK);
    std::optional<XWindow> main = screen.waitForStillWindow(program.pid(), programrun::isMainWindow, std::chrono::seconds(60));
    ASSERT_TRUE(main) << "no main window";
    if (run.least) {
        // the least size is the window's own area: a manager's frame comes on top of it
        EXPECT_EQ(main->width, run.width);
        EXPECT_EQ(main->height, run.height);
    } else {
        EXPECT_EQ(main->outerWidth(), width);
        EXPECT_EQ(main->outerHeight(), run.height);
    }
    screen.activate(*main);
    // each step once the program has handled it and the window has stopped changing (but for the
    // outline that runs round a chosen gauge)
    screen.settled(*main, 2000);

    // the first page of the sidebar clicked, then each next one by the Down key
    screen.click(*main, 16, 67);
    screen.settled(*main, 2000);
    const std::string prefix = std::string("e2e-squeeze-") + (run.dark ? "dark-" : "light-") + run.name + "-page-";
    for (int row = 0; row < 12; ++row) {
        if (row > 0)
            screen.key("Down");
        screen.settled(*main, 2000);
        screen.screenshot(*main, prefix + std::to_string(row));
    }

    EXPECT_EQ(client->release(app).hr, com::S_OK);
    client.reset();
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(60)), 0) << program.output();
    EXPECT_EQ(program.toolkitComplaints(), "");
}

// The program's size on a 1366 by 768 screen: the whole screen, there being no window manager here
// (under one, as wide as the test's screen if that is narrower).
INSTANTIATE_TEST_SUITE_P(ProgramSize, ProgramSqueezeEndToEnd,
    ::testing::Values(SizeRun { "1366x768-light", "0,0,1366,768,0,0,0", 1366, 768, false, false },
        SizeRun { "1366x768-dark", "0,0,1366,768,0,0,0", 1366, 768, true, false }),
    [](const ::testing::TestParamInfo<SizeRun>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

// A kept size below the window's least: the window opens at its least size (its menu bar's width,
// 200 pixels high, a window manager's frame around that) and every page scrolls rather than squeezes: no scrolling pane is laid out below
// what its scroll bars need (a bar that fades in is laid out again at every step).
INSTANTIATE_TEST_SUITE_P(LeastSize, ProgramSqueezeEndToEnd,
    ::testing::Values(SizeRun { "least-light", "0,0,200,200,0,0,0", 361, 200, false, true },
        SizeRun { "least-dark", "0,0,200,200,0,0,0", 361, 200, true, true }),
    [](const ::testing::TestParamInfo<SizeRun>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

// --- the Channels page with the undo history and the setup check docked

/// A user's own keys for the setup check and for Reset Workspace Layout (the program binds none to
/// them; the undo history has Ctrl+H).
void bindSetupCheckKey()
{
    std::ofstream(programrun::dataFolder() / "user_actions.qortqact")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?>\n<actions name=\"Qwil\">\n"
           "    <group name=\"View\">\n        <action name=\"actions/setupCheck\" accel=\"Ctrl+Alt+K\"/>\n"
           "        <action name=\"actions/resetWorkspaceLayout\" accel=\"Ctrl+Alt+R\"/>\n    </group>\n"
           "</actions>\n";
}

/// The rectangle of the picture (inside it).
qor::testing::Picture partOf(const qor::testing::Picture& picture, int x, int y, int width, int height)
{
    qor::testing::Picture part;
    part.width = width;
    part.height = height;
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            part.pixels.push_back(picture.at(column, row));
    return part;
}

/// The main window's title as the server has it now (empty once it has gone).
std::string titleOf(XSession& screen, pid_t pid, const XWindow& main)
{
    for (const XWindow& w : screen.windowsOf(pid))
        if (w.id == main.id)
            return w.title;
    return std::string();
}

/// Clicks the sidebar's row, the pointer then off onto the status bar, again until the window has
/// changed from `first` (a click before the sidebar takes its events is lost); the page then shown,
/// settled, or nothing when it never changed.
std::optional<qor::testing::Picture> showPage(XSession& screen, const XWindow& main, int row, const qor::testing::Picture& first)
{
    qor::testing::Picture shown;
    const bool changed = qor::testing::waitFor(
        [&] {
            screen.click(main, 16, 67 + 34 * row);
            screen.click(main, 400, main.height - 12);
            screen.inputHandled(main);
            shown = screen.settledPixels(main);
            return shown.pixels != first.pixels;
        },
        std::chrono::seconds(60));
    if (!changed)
        return std::nullopt;
    return shown;
}

class ProgramDockedPanelsEndToEnd : public ::testing::TestWithParam<bool>
{
};

// At the program's first size, a channel in the Channels page's editor, and both panels docked (the
// undo history at the left, the setup check below), the page no longer fits the window: its list's
// add button, seen before the panels came, is out of view, and the page's own scroll bar, dragged to
// its end, brings it back, where a click adds a channel. The run ends cleanly without a toolkit
// complaint.
TEST_P(ProgramDockedPanelsEndToEnd, TheChannelListsButtonsAreReachedByThePagesScrollBar)
{
    const bool dark = GetParam();
    programrun::firstRunWithTheme(dark);
    bindSetupCheckKey();
    programrun::ShownProgram shown;
    ASSERT_TRUE(shown.main()) << "no main window\n" << shown.program().output();
    XSession& screen = shown.screen;
    const XWindow main = *shown.main();
    const std::string prefix = std::string("e2e-docked-panels-") + (dark ? "dark" : "light") + "-channels-";
    const auto title = [&] { return titleOf(screen, shown.program().pid(), main); };
    screen.settled(main, 2000);
    // the Channels page by its row of the sidebar, the pointer then moved off onto the status bar
    screen.click(main, 16, 67 + 34 * 3);
    screen.settled(main, 2000);
    screen.click(main, 400, main.height - 12);
    screen.settled(main, 2000);
    // a channel added and named: the editor shows its pages
    screen.click(main, 213, main.height - 39);
    screen.settled(main, 2000);
    screen.type("Qwil");
    screen.key("Return");
    screen.click(main, 400, main.height - 12);
    screen.settled(main, 2000);
    ASSERT_TRUE(qor::testing::waitFor([&] { return title().rfind("*", 0) == 0; }, std::chrono::seconds(60))) << title();
    // the picture of the list's add and remove buttons side by side, at the foot of the list while
    // no panel is docked (the calibration table's buttons, one above the other, look alike one by one)
    const qor::testing::Picture alone = screen.settledPixels(main);
    screen.screenshot(main, prefix + "alone");
    const qor::testing::Picture buttons = partOf(alone, 213 - 10, main.height - 39 - 7, 110, 14);
    ASSERT_TRUE(qor::testing::findImage(alone, buttons));

    // each panel by its key: docking while the key is on its way gave a toolkit complaint
    screen.key("ctrl+h");
    screen.settled(main, 2000);
    screen.key("ctrl+alt+k");
    screen.settled(main, 2000);
    screen.screenshot(main, prefix + "docked");
    ASSERT_FALSE(qor::testing::findImage(screen.settledPixels(main), buttons))
        << "the buttons are in view with both panels docked: the page needs no bar";

    // the bar's thumb, at the top of the page's right edge, dragged to the bottom
    screen.drag(main, main.width - 7, 60, main.width - 7, main.height - 4);
    screen.settled(main, 2000);
    screen.screenshot(main, prefix + "scrolled");
    const std::optional<std::pair<int, int>> at = qor::testing::findImage(screen.settledPixels(main), buttons);
    ASSERT_TRUE(at) << "the page's scroll bar does not bring the add button into view";
    const qor::testing::Picture before = screen.settledPixels(main);
    // (the centre of the picture found; the add button's lies 45 pixels to its left)
    screen.click(main, at->first - 45, at->second);
    // a second channel in the list, its name open for typing
    EXPECT_TRUE(qor::testing::waitFor([&] { return screen.pixels(main).pixels != before.pixels; }, std::chrono::seconds(60)))
        << "the add button added no channel";
    // typed once the click is handled and the new row's name is open (keys before it went to the list)
    screen.settled(main, 2000);
    screen.type("Zeta");
    screen.key("Return");
    screen.settled(main, 2000);
    screen.screenshot(main, prefix + "added");
    // saved: both channels in the file
    const fs::path saved = fs::path(std::getenv("HOME")) / (prefix + "saved.qorvx7");
    ASSERT_EQ(shown.client()->method(shown.app(), u"SaveSetupAs", { automationtest::wireText(saved.u16string()) }).hr,
        com::S_OK);
    const editsteps::SavedSetup file(saved);
    ASSERT_TRUE(file.opened());
    EXPECT_TRUE(file.hasChannel("Qwil"));
    EXPECT_TRUE(file.hasChannel("Zeta")) << "the add button reached by the bar added no channel";

    EXPECT_EQ(shown.release(), 0) << shown.program().output();
    EXPECT_EQ(shown.program().toolkitComplaints(), "");
}

// At the window's least size both panels docked by their keys: the window grows to what the docked
// layout needs (its panels' and pages' scroll bars their room) instead of laying them out below it,
// and the run ends cleanly without a toolkit complaint.
TEST_P(ProgramDockedPanelsEndToEnd, AtTheLeastSizeTheWindowGrowsToWhatTheDockedPanelsNeed)
{
    const bool dark = GetParam();
    programrun::firstRunWithTheme(dark);
    bindSetupCheckKey();
    std::ofstream(programrun::dataFolder() / "user_settings.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><user_settings><kvp><![CDATA[{\"geometry/main\":\""
           "0,0,200,200,0,0,0\"}]]></kvp></user_settings>";
    programrun::ShownProgram shown;
    ASSERT_TRUE(shown.main()) << "no main window\n" << shown.program().output();
    XSession& screen = shown.screen;
    const XWindow main = *shown.main();
    const auto now = [&] {
        for (const XWindow& w : screen.windowsOf(shown.program().pid()))
            if (w.id == main.id)
                return w;
        return main;
    };
    const std::string prefix = std::string("e2e-docked-panels-") + (dark ? "dark" : "light") + "-least-";
    screen.settled(main, 2000);
    const int heightAlone = now().height;
    // the Channels page by its row of the sidebar
    screen.click(main, 16, 67 + 34 * 3);
    screen.settled(main, 2000);
    screen.key("ctrl+h");
    screen.settled(main, 2000);
    // (the undo history at the left may fit the height; the setup check below it does not)
    const int heightWithUndo = std::max(now().height, heightAlone);
    screen.key("ctrl+alt+k");
    ASSERT_TRUE(qor::testing::waitFor([&] { return now().height > heightWithUndo; }, std::chrono::seconds(60)))
        << "the window stays " << now().width << "x" << now().height << " with both panels docked";
    const XWindow grown = now();
    screen.settled(grown, 2000);
    screen.screenshot(grown, prefix + "docked");

    EXPECT_EQ(shown.release(), 0) << shown.program().output();
    EXPECT_EQ(shown.program().toolkitComplaints(), "");
}

INSTANTIATE_TEST_SUITE_P(Themes, ProgramDockedPanelsEndToEnd, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "dark" : "light"); });

// --- Reset Workspace Layout right after the panels were docked or floated

struct ResetCase
{
    const char* name;
    bool floated; ///< the undo history floated (a double click on its caption) before the reset
    bool settledFirst; ///< the docking has settled before the reset is asked for
    bool byMenu; ///< View > Reset Workspace Layout by the keyboard, else the user's key
};

class ProgramResetLayoutEndToEnd : public ::testing::TestWithParam<ResetCase>
{
};

/// View > Reset Workspace Layout by the keyboard (or the user's key), its question answered Yes by
/// Return; returns once the question has gone (a fatal failure where it never came or stays).
void resetLayout(programrun::ShownProgram& shown, bool byMenu, const std::string& prefix)
{
    XSession& screen = shown.screen;
    const pid_t pid = shown.program().pid();
    std::vector<unsigned long> before;
    for (const XWindow& w : screen.windowsOf(pid))
        before.push_back(w.id);
    if (byMenu) {
        // the menu's keys only once it is open (an arrow before that moves the sidebar's page)
        screen.key("alt+v");
        ASSERT_TRUE(qor::testing::waitFor([&] { return screen.pointerGrabbed(); }, std::chrono::seconds(60)))
            << "the View menu did not open";
        screen.key("Down");
        screen.key("Return");
    } else {
        screen.key("ctrl+alt+r");
    }
    // (a floated panel's frame is a dialog too; the menu on its way to the question is none)
    const std::optional<XWindow> question = screen.waitForWindow(
        pid, [&](const XWindow& w) { return w.dialog && !w.popup && std::find(before.begin(), before.end(), w.id) == before.end(); },
        std::chrono::seconds(60));
    ASSERT_TRUE(question) << "no question\n" << shown.program().toolkitComplaints();
    screen.settled(*question, 400);
    screen.screenshot(*question, prefix + "question");
    screen.activate(*question);
    const auto gone = [&] {
        for (const XWindow& w : screen.windowsOf(pid))
            if (w.id == question->id)
                return false;
        return true;
    };
    ASSERT_TRUE(screen.keyUntil("Return", gone, std::chrono::seconds(60))) << "the question stays";
}

// The undo history and the setup check docked by their keys (the undo history floated then in one
// case), then View > Reset Workspace Layout by its key or by the menu and the question answered Yes
// by Return: the window shows the configure tab alone as before the panels came (its sidebar and
// the page's right part as they were), the floated panel has gone, and the run ends cleanly
// without a toolkit complaint.
TEST_P(ProgramResetLayoutEndToEnd, TheLayoutIsResetWithoutAToolkitComplaint)
{
    const ResetCase& c = GetParam();
    programrun::firstRunWithTheme(false);
    bindSetupCheckKey();
    programrun::ShownProgram shown;
    ASSERT_TRUE(shown.main()) << "no main window\n" << shown.program().output();
    XSession& screen = shown.screen;
    const XWindow main = *shown.main();
    const pid_t pid = shown.program().pid();
    const std::string prefix = std::string("e2e-reset-layout-") + c.name + "-";
    screen.settled(main, 2000);
    // the Channels page by its row of the sidebar
    const std::optional<qor::testing::Picture> page = showPage(screen, main, 3, screen.settledPixels(main));
    ASSERT_TRUE(page) << "the Channels page did not show";
    const qor::testing::Picture alone = *page;
    screen.screenshot(main, prefix + "alone");
    const auto others = [&] {
        std::size_t count = 0;
        for (const XWindow& w : screen.windowsOf(pid))
            if (w.id != main.id && !w.popup)
                ++count;
        return count;
    };
    ASSERT_EQ(others(), 0u);

    screen.key("ctrl+h");
    if (c.settledFirst)
        screen.settled(main, 2000);
    screen.key("ctrl+alt+k");
    if (c.settledFirst)
        screen.settled(main, 2000);
    if (c.floated) {
        // a double click on the undo history's caption, at the top of the panel docked at the left:
        // two clicks, each ended before the next begins (sent at once, the caption takes them for
        // no double click); again once the program has handled them and the window has settled
        // with no panel floating (on a busy machine the second click can come later than the
        // double-click time: two single clicks)
        ASSERT_TRUE(qor::testing::waitFor(
            [&] {
                if (others() == 1)
                    return true;
                screen.click(main, 40, 62);
                screen.click(main, 40, 62);
                screen.inputHandled(main);
                screen.settled(main, 2000);
                return others() == 1;
            },
            std::chrono::seconds(60)))
            << "the undo history did not float";
        // back in the main window (the floated frame came up under the pointer and took the keys)
        screen.click(main, 400, main.height - 12);
    }
    screen.screenshot(main, prefix + "docked");
    resetLayout(shown, c.byMenu, prefix);
    if (::testing::Test::HasFatalFailure())
        return;
    // the configure tab alone again, as before the panels came
    ASSERT_TRUE(qor::testing::waitFor([&] { return others() == 0; }, std::chrono::seconds(60)))
        << "a floated panel stays";
    screen.click(main, 400, main.height - 12);
    const qor::testing::Picture reset = screen.settledPixels(main);
    screen.screenshot(main, prefix + "reset");
    // (the list may show the keyboard's frame now, the sidebar's chosen row another shade)
    const int sidebar = 34, right = 360;
    EXPECT_TRUE(partOf(reset, 0, 52, sidebar, 100).pixels == partOf(alone, 0, 52, sidebar, 100).pixels)
        << "the sidebar is not at the window's left edge";
    EXPECT_TRUE(partOf(reset, right, 120, main.width - right - 10, main.height - 150).pixels
        == partOf(alone, right, 120, main.width - right - 10, main.height - 150).pixels)
        << "a panel is still docked";

    EXPECT_EQ(shown.release(), 0) << shown.program().output();
    EXPECT_EQ(shown.program().toolkitComplaints(), "");
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramResetLayoutEndToEnd,
    ::testing::Values(ResetCase { "key-after-docking", false, true, false }, ResetCase { "menu-after-docking", false, true, true },
        ResetCase { "key-while-docking", false, false, false }, ResetCase { "menu-after-floating", true, true, true },
        ResetCase { "key-after-floating", true, true, false }),
    [](const ::testing::TestParamInfo<ResetCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

// --- a grid of several columns squeezed by the docked panels, then given its room back

/// A grid of the Alarms page: where it lies in the window alone, and a place in its header's row.
struct GridPlace
{
    int x, y, width, height;
    int divider; ///< the x of the divider after its first column
};

struct SqueezedGridCase
{
    const char* name;
    bool dark;
    bool alarmList; ///< the list of alarm channels (its columns share its width), else an alarm's conditions
    bool sizedByUser; ///< the divider after the first column dragged in the header before the panels came
                      ///< (the conditions only: the list fits its proportions again at every size)
};

class ProgramSqueezedGridEndToEnd : public ::testing::TestWithParam<SqueezedGridCase>
{
};

// Alarm channels added on the Alarms page, the undo history docked at the left and the setup check
// below, then Reset Workspace Layout: every column of the grid and its header come back exactly as
// they were (the grid's region the same to the pixel once it has stopped changing), and the run
// ends cleanly without a toolkit complaint. The list of alarm channels (three columns sharing its
// width in the list's own proportions, fitted again at every size) gets a scroll bar, its rows no
// longer fitting above the setup check; an alarm's Conditions grid (four columns of their own
// widths, the user's to size) is narrowed by the undo history.
TEST_P(ProgramSqueezedGridEndToEnd, TheColumnsComeBackExactlyWhenTheDockedPanelsHaveGone)
{
    const SqueezedGridCase& c = GetParam();
    programrun::firstRunWithTheme(c.dark);
    bindSetupCheckKey();
    programrun::ShownProgram shown;
    ASSERT_TRUE(shown.main()) << "no main window\n" << shown.program().output();
    XSession& screen = shown.screen;
    const XWindow main = *shown.main();
    const std::string prefix = std::string("e2e-squeezed-grid-") + c.name + "-";
    const auto title = [&] { return titleOf(screen, shown.program().pid(), main); };
    screen.settled(main, 2000);
    // the Alarms page by its row of the sidebar
    ASSERT_TRUE(showPage(screen, main, 4, screen.settledPixels(main))) << "the Alarms page did not show";
    // alarm channels added by the list's add button, each name taken by Return: one for its
    // conditions; for the list, more than fit above the docked setup check and fewer than fill it
    const int alarms = c.alarmList ? 26 : 1;
    for (int added = 0; added < alarms; ++added) {
        const qor::testing::Picture before = screen.settledPixels(main);
        screen.click(main, 213, main.height - 39);
        ASSERT_TRUE(qor::testing::waitFor([&] { return screen.settledPixels(main).pixels != before.pixels; },
            std::chrono::seconds(60)))
            << "the add button added no alarm channel after " << added;
        screen.key("Return");
        screen.inputHandled(main);
    }
    ASSERT_TRUE(qor::testing::waitFor([&] { return title().rfind("*", 0) == 0; }, std::chrono::seconds(60))) << title();
    // the header and the rows of the grid (for the list, those above its chosen last row, whose shade
    // follows the focus); the list's header row at 61, the conditions' at 125
    const GridPlace grid = c.alarmList ? GridPlace { 35, 52, 310, 550, 172 } : GridPlace { 356, 115, 590, 530, 590 };
    const int headerMiddle = c.alarmList ? 61 : 125;
    const auto region = [&] { return screen.settledPixels(main, grid.x, grid.y, grid.width, grid.height); };
    if (c.sizedByUser) {
        // the divider after the first column dragged 40 pixels to the left
        const qor::testing::Picture unsized = region();
        screen.drag(main, grid.divider, headerMiddle, grid.divider - 40, headerMiddle);
        ASSERT_TRUE(qor::testing::waitFor([&] { return region().pixels != unsized.pixels; }, std::chrono::seconds(60)))
            << "the header's divider did not move";
    }
    // the caret out of the name's box
    screen.click(main, 400, main.height - 12);
    const qor::testing::Picture alone = region();
    screen.screenshot(main, prefix + "alone");

    screen.key("ctrl+h");
    screen.settled(main, 2000);
    screen.key("ctrl+alt+k");
    screen.settled(main, 2000);
    screen.screenshot(main, prefix + "docked");

    resetLayout(shown, false, prefix);
    if (HasFatalFailure())
        return;
    screen.click(main, 400, main.height - 12);
    // the grid back at its place, its header's dividers where they were
    const qor::testing::Picture back = region();
    screen.screenshot(main, prefix + "reset");
    std::vector<int> moved; // the columns of the header's row whose pixels differ
    for (int x = 0; x < grid.width; ++x)
        if (back.at(x, headerMiddle - grid.y) != alone.at(x, headerMiddle - grid.y))
            moved.push_back(grid.x + x);
    EXPECT_TRUE(moved.empty()) << "the header differs at " << ::testing::PrintToString(moved);
    EXPECT_TRUE(back.pixels == alone.pixels) << "the grid does not come back as it was";

    EXPECT_EQ(shown.release(), 0) << shown.program().output();
    EXPECT_EQ(shown.program().toolkitComplaints(), "");
}

INSTANTIATE_TEST_SUITE_P(Grids, ProgramSqueezedGridEndToEnd,
    ::testing::Values(SqueezedGridCase { "list-light", false, true, false }, SqueezedGridCase { "list-dark", true, true, false },
        SqueezedGridCase { "conditions-dark", true, false, false }, SqueezedGridCase { "conditions-sized-light", false, false, true }),
    [](const ::testing::TestParamInfo<SqueezedGridCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

} // namespace program_squeeze_e2e
