/*
 * Drives the built editor from outside, the way a user does, with clicks and keys sent to its
 * windows. A step finds a window of the program by its title, gives it input and then polls the
 * screen, the titles or the saved file until the effect shows; input that a busy window may drop
 * is sent again until then. Window and Gone carry most steps: one waits for a title to come up,
 * the other for it to leave. Click positions are pixels inside a window, so a changed layout means
 * changed numbers here. SetUp gives a test empty settings, a writable sample and a registered
 * provider before its first step.
 */
#include "editor/app/tests/binary_run_steps.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace editor::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string programFromEnvironment(const char* name, const char* built)
{
    const char* chosen = std::getenv(name);
    // A variable that is set but empty counts as not set, so the built program runs then too.
    return chosen && *chosen ? chosen : built;
}

} // namespace

std::string sigbaseProgram()
{
    return programFromEnvironment("QOR_SIGBASE_PROGRAM", SIGBASE_PROGRAM);
}

// The assertion only returns from this function. SetUp calls it last, and googletest skips the
// test body after a fatal failure there, so no test goes on without the provider.
void registerProvider()
{
    qor::testing::ProgramRun registering(programFromEnvironment("QOR_REGISTER_PROGRAM", REGISTER_PROGRAM), {});
    ASSERT_EQ(registering.waitForExit(60s), 0) << registering.output();
}

fs::path writableCopy(const fs::path& from, const fs::path& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    // copy_file takes the permissions along, so a sample from a read-only source tree would
    // otherwise give a copy the program cannot save to.
    fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
    return to;
}

// Read in binary, so line ends compare byte for byte. A file that cannot be opened gives an empty
// string, which lets the save steps poll a path without checking it first.
std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void SigbaseSampleTest::SetUp()
{
    // the program keeps its settings in the per-user folders: each test starts it as on a first run
    qor::testing::freshUserFolders();
    folder = qor::testing::scratchFolder();
    original = writableCopy(
        fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools/socialledge.dbc", folder / "socialledge.dbc");
    source = qor::testing::readFile(original);
    registerProvider();
}

// Matches any part of the title, so "words" finds the main window whatever stands around the file
// name. Nothing within the timeout gives an empty optional.
std::optional<qor::testing::XWindow> SigbaseSteps::Window(
    ProgramRun& program, const std::string& part, std::chrono::milliseconds timeout)
{
    return screen.waitForWindow(
        program.pid(), [&](const XWindow& w) { return w.title.find(part) != std::string::npos; }, timeout);
}

std::string SigbaseSteps::Titles(ProgramRun& program)
{
    std::string titles;
    for (const XWindow& w : screen.windowsOf(program.pid()))
        titles += "[" + w.title + (w.dialog ? " (dialog)" : "") + "] ";
    return titles;
}

bool SigbaseSteps::TitledModified(ProgramRun& program, const std::string& part)
{
    return qor::testing::waitFor(
        [&] {
            const std::optional<XWindow> now = Window(program, part, 2s);
            // True for a title that ends in " *", such as "words.dbc *". The size check keeps
            // size() - 2 from wrapping round on a very short title. The window is looked up again
            // on each try because an XWindow holds the title it had when found.
            return now && now->title.size() > 2 && now->title.compare(now->title.size() - 2, 2, " *") == 0;
        },
        30s);
}

// A title that was never up counts as gone at once, so callers find the window first and only then
// wait here.
bool SigbaseSteps::Gone(ProgramRun& program, const std::string& part, std::chrono::milliseconds timeout)
{
    return qor::testing::waitFor(
        [&] {
            for (const XWindow& w : screen.windowsOf(program.pid()))
                if (w.title.find(part) != std::string::npos)
                    return false;
            return true;
        },
        timeout);
}

bool SigbaseSteps::NoDialog(ProgramRun& program, std::chrono::milliseconds timeout)
{
    return qor::testing::waitFor(
        [&] {
            for (const XWindow& w : screen.windowsOf(program.pid()))
                if (w.dialog)
                    return false;
            return true;
        },
        timeout);
}

bool SigbaseSteps::NoFailureBox(ProgramRun& program)
{
    // One look without waiting: it tells only what is up at this moment, so it belongs after a
    // step whose end was waited for.
    for (const XWindow& w : screen.windowsOf(program.pid()))
        if (w.title.find("Assertion") != std::string::npos || w.title.find("Error") != std::string::npos)
            return false;
    return true;
}

std::vector<std::uint32_t> SigbaseSteps::Tabs(ProgramRun& program, const std::string& title)
{
    const std::optional<XWindow> now = Window(program, title, 5s);
    if (!now)
        return {};
    // The top 45 rows stand for the tabs. Pixels lie row by row, so cutting the vector to width *
    // 45 drops what is below: a sheet 600 wide leaves 27000 values. A lower window is kept whole.
    qor::testing::Picture shown = screen.pixels(*now);
    shown.height = std::min(shown.height, 45);
    shown.pixels.resize(static_cast<std::size_t>(shown.width) * shown.height);
    return shown.pixels;
}

bool SigbaseSteps::NextPages(ProgramRun& program, const std::string& title, int pages)
{
    for (int page = 0; page < pages; ++page) {
        // Taken once per page, outside the retries, so each try is compared with the page the step
        // began on.
        const auto before = Tabs(program, title);
        const bool turned = qor::testing::waitFor(
            [&] {
                // the sheet has the keyboard again before each try
                if (const std::optional<XWindow> now = Window(program, title, 5s))
                    screen.activate(*now);
                screen.key("ctrl+Next");
                return qor::testing::waitFor([&] { return Tabs(program, title) != before; }, 3s);
            },
            60s);
        if (!turned)
            return false;
    }
    return true;
}

bool SigbaseSteps::TypeIntoNameField(const XWindow& dialog, const std::string& name)
{
    // the Name field at the top, once drawn (white)
    const int nameX = dialog.width / 2;
    const int nameY = 27;
    if (!qor::testing::waitFor(
            [&] {
                const qor::testing::Picture shown = screen.pixels(dialog);
                return shown.width > nameX && shown.height > nameY
                    && (shown.at(nameX, nameY) & 0xFFFFFF) == 0xFFFFFF;
            },
            60s))
        return false;
    const auto nameShowsText = [&] {
        // Looks for one dark pixel, all three colour parts below 0x80, in rows 20 to 34 from
        // column 200 to the middle. 0x202020 counts as text, pure blue 0x0000FF does not. A dialog
        // 400 wide or less leaves no columns to search and never passes.
        const qor::testing::Picture shown = screen.pixels(dialog);
        for (int y = 20; y < 35 && y < shown.height; ++y)
            for (int x = 200; x < shown.width / 2; ++x) {
                const std::uint32_t p = shown.at(x, y);
                if ((p & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && ((p >> 16) & 0xFF) < 0x80)
                    return true;
            }
        return false;
    };
    return qor::testing::waitFor(
        [&] {
            screen.activate(dialog);
            // a click into the Name field, so the keys reach it even where the dialog gave the
            // keyboard to its file list
            screen.click(dialog, nameX, nameY);
            // Selects what an earlier try typed, so the name replaces it and is not added to it.
            screen.key("ctrl+a");
            screen.type(name);
            return qor::testing::waitFor(nameShowsText, 3s);
        },
        60s);
}

// The title is fixed, so the open file must hold 19 signals, as the placeholder test's 8 + 8 + 3
// do. The result of the retry loop is dropped: the wait after it decides, and gives an empty
// optional when no sheet came.
std::optional<qor::testing::XWindow> SigbaseSteps::NewSignalSheet(ProgramRun& program, const XWindow& main)
{
    screen.activate(main);
    screen.click(main, 80, 210); // the explorer's "Signals" branch
    // The sheet is modal: a repeated menu after a slow start reaches nothing.
    qor::testing::waitFor(
        [&] {
            screen.click(main, 80, 210, 3);
            screen.key("n");
            return Window(program, "Signal 'New_Signal_20'", 3s).has_value();
        },
        60s);
    return screen.waitForStillWindow(
        program.pid(), [](const XWindow& w) { return w.title.find("Signal 'New_Signal_20'") != std::string::npos; },
        60s);
}

std::optional<qor::testing::XWindow> SigbaseSteps::MenuUntilWindow(ProgramRun& program, const XWindow& main,
    const std::vector<std::string>& keys, const std::string& part, std::chrono::milliseconds perTry)
{
    qor::testing::waitFor(
        [&] {
            screen.activate(main);
            // Closes a menu left open by the try before, so the keys start from the same state
            // each time.
            screen.key("Escape");
            for (const std::string& key : keys)
                screen.key(key);
            return Window(program, part, perTry).has_value();
        },
        90s);
    return Window(program, part);
}

std::optional<qor::testing::XWindow> SigbaseSteps::NewTimingScenario(
    ProgramRun& program, const XWindow& main, const std::string& name)
{
    const auto titled = [&](const std::string& title, std::chrono::milliseconds timeout) {
        // The whole title must match: "Timing Analysis" is also the start of the two other titles
        // used below, which a search by part would take for it.
        return screen.waitForWindow(program.pid(), [&](const XWindow& w) { return w.title == title; }, timeout);
    };
    // each step again until the window of the next is up: a window still busy with its start drops
    // input
    const auto stepUntilTitled = [&](const std::string& title, std::chrono::milliseconds timeout,
                                     const std::function<void()>& step) {
        // Keeps the window found by the last try. The step runs again on each try, so it must bear
        // being repeated.
        std::optional<XWindow> shown;
        qor::testing::waitFor(
            [&] {
                step();
                shown = titled(title, 5s);
                return shown.has_value();
            },
            timeout);
        if (!shown)
            ADD_FAILURE() << "no \"" << title << "\": " << Titles(program);
        return shown;
    };
    const std::optional<XWindow> options = stepUntilTitled("Timing Analysis", 60s, [&] {
        screen.activate(main);
        screen.key("Escape");
        screen.click(main, 16, 118);
        screen.inputHandled(main);
        screen.click(main, 100, 141, 3);
        screen.inputHandled(main); // its menu up
        screen.key("t");
    });
    if (!options)
        return std::nullopt;
    std::optional<XWindow> scenarios = stepUntilTitled("Timing Analysis - Scenarios", 30s, [&] {
        screen.activate(*options);
        screen.click(*options, 102, 377); // Define scenarios...
    });
    if (!scenarios)
        return std::nullopt;
    const std::optional<XWindow> naming = stepUntilTitled("Timing Analysis - New Scenario", 30s, [&] {
        screen.activate(*scenarios);
        screen.click(*scenarios, 471, 21); // New...
    });
    if (!naming)
        return std::nullopt;
    // the name field's strip differs from the empty one above it once the name shows
    const auto strip = [&](int top) {
        // Up to 150 by 20 pixels from the given row down. strip(42) covers rows 42 to 61, with the
        // click at row 52 inside it, and strip(2) the rows 2 to 21. Comparing the two needs no
        // fixed text colour.
        const qor::testing::Picture shown = screen.pixels(*naming);
        std::vector<std::uint32_t> pixels;
        for (int y = top; y < top + 20 && y < shown.height; ++y)
            for (int x = 150; x < 300 && x < shown.width; ++x)
                pixels.push_back(shown.at(x, y));
        return pixels;
    };
    if (!qor::testing::waitFor(
            [&] {
                screen.activate(*naming);
                screen.click(*naming, 210, 52);
                screen.key("ctrl+a");
                screen.type(name);
                return qor::testing::waitFor([&] { return strip(42) != strip(2); }, 2s);
            },
            30s)) {
        ADD_FAILURE() << "the name does not show";
        return std::nullopt;
    }
    screen.click(*naming, 207, 96); // OK
    if (!Gone(program, "New Scenario")) {
        ADD_FAILURE() << "New Scenario stays: " << Titles(program);
        return std::nullopt;
    }
    // the dialog may have moved to its remembered place meanwhile
    scenarios = titled("Timing Analysis - Scenarios", 10s);
    if (!scenarios)
        ADD_FAILURE() << "no scenarios after the name: " << Titles(program);
    return scenarios;
}

bool SigbaseSteps::OkOnSignalSheet(ProgramRun& program, const XWindow& sheet)
{
    // Placed on where the sheet stands now: a window manager may still move or size it after it
    // first showed (the place and size it was found at are stale then).
    const std::optional<XWindow> still = screen.waitForStillWindow(
        program.pid(), [&](const XWindow& w) { return w.id == sheet.id; }, 60s);
    if (!still)
        return false;
    screen.inputHandled(*still);
    // Counted from the lower right corner, so it follows the sheet's size: 800 by 600 gives a
    // click at 755, 578.
    screen.click(*still, still->width - 45, still->height - 22);
    return Gone(program, "Signal '");
}

// The shortcut is sent once and only the file is polled. The text must not be in the file
// beforehand, or this returns true before anything is saved.
bool SigbaseSteps::SaveUntilFileHolds(const XWindow& main, const fs::path& file, const std::string& text)
{
    screen.activate(main);
    screen.key("ctrl+s");
    return qor::testing::waitFor([&] { return contentsOf(file).find(text) != std::string::npos; }, 30s);
}

bool SigbaseSteps::SaveSignalsOfNoMessage(
    ProgramRun& program, const XWindow& main, const fs::path& file, const std::string& text)
{
    screen.activate(main);
    if (!screen.keyUntil("ctrl+s", [&] { return Window(program, "Warning", 1s).has_value(); }, 30s))
        return false;
    const bool answered = qor::testing::waitFor(
        [&] {
            const std::optional<XWindow> question = Window(program, "Warning", 1s);
            // No question left means that an earlier Yes took effect after its own 3 s wait had
            // run out.
            if (!question)
                return true;
            screen.activate(*question);
            screen.key("alt+y");
            return Gone(program, "Warning", 3s);
        },
        30s);
    return answered && qor::testing::waitFor([&] { return contentsOf(file).find(text) != std::string::npos; }, 30s);
}

std::optional<int> SigbaseSteps::ExitByMenu(ProgramRun& program)
{
    const std::optional<XWindow> main = Window(program, "Sigbase++");
    if (!main)
        return std::nullopt;
    screen.activate(*main);
    screen.key("Escape");
    screen.key("alt+f");
    screen.key("x");
    return program.waitForExit(60s);
}

void SigbaseSteps::Exit(ProgramRun& program)
{
    // An empty optional is not equal to 0, so a main window that is not found fails here just as a
    // bad exit code does.
    EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
}

} // namespace editor::testing
