// The built program's modal dialogs against every way a run of one can end: F1 and the help closed
// again (by its close box and by Escape), Escape, an exit request over the automation socket while
// the dialog (and its help) run, and the main window closed as a window manager closes it. Whatever
// the way, the program neither crashes nor keeps running without its windows: the test reads the
// exit status, the unclean-end marker and the toolkit's complaints.
#include "trelliq/app/tests/program_run_steps.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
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
    const char* page; // the sidebar page shown first ("" for none)
    bool addChannel; // a change to the setup first, so that the action asks to save it
    bool hasHelp; // F1 opens the help book
};

const DialogRow kDialogs[] = {
    { "About", "actions/about", "", false, true },
    { "OpenSetup", "actions/fileOpen", "", false, true },
    { "SaveSetup", "actions/fileSaveAs", "", false, true },
    { "SaveChanges", "actions/closeSetup", "channels.x100.png", true, true },
    { "SaveScreenPackage", "actions/screenExport", "display.x100.png", false, true },
    { "UpdateMessage", "actions/checkForUpdate", "", false, false },
};

struct Case
{
    DialogRow dialog;
    Ending ending;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.dialog.name << "/" << endingName(c.ending);
}

class DialogMatrix : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        programrun::firstRunWithTheme(false);
    }

    std::string shot(const std::string& what) const
    {
        return std::string("dialog-matrix-") + GetParam().dialog.name + "-" + endingName(GetParam().ending) + "-" + what;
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

    /// The first dialog window of the program that is none of `known`.
    std::optional<XWindow> newDialog(pid_t pid, const std::vector<unsigned long>& known, std::chrono::milliseconds timeout)
    {
        return screen.waitForWindow(pid,
            [&](const XWindow& w) {
                return !isMainWindow(w) && std::find(known.begin(), known.end(), w.id) == known.end() && w.width > 50;
            },
            timeout);
    }

    bool shown(pid_t pid, unsigned long id)
    {
        for (const XWindow& w : screen.windowsOf(pid))
            if (w.id == id)
                return true;
        return false;
    }

    XSession& screen = qor::testing::sharedXSession();
};

TEST_P(DialogMatrix, TheProgramEndsCleanlyOrGoesOnWithItsWindows)
{
    const Case& c = GetParam();
    ProgramRun program(TRELLIQ_PROGRAM, {});
    std::optional<XWindow> main;
    ASSERT_TRUE(main = screen.waitForWindow(program.pid(), isMainWindow, 120s)) << program.output();
    ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 60s)) << "no automation socket";
    // the pointer off the window (a tile's tooltip would stand for a window of the program); the
    // splash goes by itself; the dialogs are looked for once it has gone
    screen.clickAt(1, 1);
    waitUntil([&] {
        for (const XWindow& w : screen.windowsOf(program.pid()))
            if (!isMainWindow(w))
                return false;
        return true;
    }, 30s);
    screen.activate(*main);
    if (*c.dialog.page) {
        ASSERT_TRUE(clickIcon(fs::path(TRELLIQ_ICONS) / c.dialog.page)) << "no page " << c.dialog.page;
    }
    if (c.dialog.addChannel) {
        ASSERT_TRUE(clickIcon(fs::path(TRELLIQ_TEST_DATA) / "add-button-light.png")) << "no add button";
    }
    screen.sync();

    std::optional<XWindow> dialog;
    {
        AsyncAction opening(c.dialog.action);
        ASSERT_TRUE(dialog = newDialog(program.pid(), { main->id }, 30s)) << "no dialog for " << c.dialog.action;
        std::this_thread::sleep_for(300ms); // its first drawing
        screen.screenshot(*dialog, shot("dialog"));
        screen.activate(*dialog);

        std::optional<XWindow> help;
        if (c.ending == Ending::HelpClosed || c.ending == Ending::HelpThenAutomationExit) {
            screen.key("F1");
            help = newDialog(program.pid(), { main->id, dialog->id }, c.dialog.hasHelp ? 30s : 3s);
            if (!c.dialog.hasHelp) {
                EXPECT_FALSE(help) << "a help window '" << help->title << "' for a box without a help page";
            } else {
                ASSERT_TRUE(help) << "F1 opened no help";
                std::this_thread::sleep_for(300ms);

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
                EXPECT_TRUE(waitUntil([&] { return !shown(program.pid(), help->id); }, 10s)) << "the close box left the help";

                screen.activate(*dialog);
                screen.keyUntil("F1", [&] { return (help = newDialog(program.pid(), { main->id, dialog->id }, 0ms)).has_value(); },
                    30s, 3s);
                ASSERT_TRUE(help) << "F1 opened no help the second time";
                screen.activate(*help);
                screen.key("Escape");
                EXPECT_TRUE(waitUntil([&] { return !shown(program.pid(), help->id); }, 10s)) << "Escape left the help";
            }
            [[fallthrough]];
        case Ending::Escape:
            // the dialog takes its keys again
            screen.activate(*dialog);
            EXPECT_TRUE(screen.keyUntil("Escape", [&] { return !shown(program.pid(), dialog->id); }, 20s, 2s))
                << "Escape did not end the dialog";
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
        case Ending::MainWindowClosed:
            screen.closeWindow(*main);
            screen.activate(*main);
            // either the program ends as its Exit ends it, or it stays with both windows
            waitUntil([&] { return !program.running(); }, 5s);
            if (program.running()) {
                EXPECT_TRUE(shown(program.pid(), main->id)) << "the main window went but the program runs on";
                screen.activate(*dialog);
                screen.keyUntil("Escape", [&] { return !shown(program.pid(), dialog->id); }, 20s, 2s);
            }
            break;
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
            ASSERT_TRUE(newDialog(program.pid(), { main->id }, 30s)) << "no dialog";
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

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const DialogRow& row : kDialogs)
        for (Ending ending : { Ending::HelpClosed, Ending::Escape, Ending::AutomationExit,
                 Ending::HelpThenAutomationExit, Ending::MainWindowClosed })
            if (row.hasHelp || ending != Ending::HelpThenAutomationExit)
                cases.push_back({ row, ending });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogMatrix, ::testing::ValuesIn(allCases()),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.dialog.name) + "_" + endingName(info.param.ending);
    });

} // namespace dialogmatrix
