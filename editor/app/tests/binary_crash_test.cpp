// The built program's crash and exit paths, driven as a user drives it under the test's X server:
// in-place edits committed in sheets and dialogs, choosing objects, Save as, Difference and File >
// Open of another file, Exit; the exit status is checked, and a planted fault must end the program
// with the signal's own status after its report is written.
#include "editor/app/tests/binary_run_steps.h"
#include "editor/app/tests/sigbase_run.h"

#include "platform/crash/tests/report_stack.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor::testing::contentsOf;
using editor::testing::SigbaseRun;
using qor::testing::XWindow;
using namespace std::chrono_literals;

class SigbaseCrashes : public ::testing::Test, protected editor::testing::SigbaseSteps
{
protected:
    void SetUp() override
    {
        // the program keeps its settings in the per-user folders: each test starts it as on a first run
        qor::testing::freshUserFolders();
        folder = qor::testing::scratchFolder();
        editor::testing::registerProvider();
    }

    /// A copy of a fixture of the editor's tests in the test's folder, writable.
    fs::path Fixture(const std::string& name)
    {
        return editor::testing::writableCopy(fs::path(QOR_TEST_DATA) / name, folder / name);
    }

    /// The report folders the crash reporter wrote below the program's settings folder.
    std::vector<fs::path> CrashReports()
    {
        std::vector<fs::path> reports;
        const char* data = std::getenv("XDG_DATA_HOME");
        const fs::path root = fs::path(data ? data : "") / "Korvid" / "Sigbase++ 3.1" / "CrashReports";
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(root, error))
            reports.push_back(entry.path());
        return reports;
    }

    /// A copy of a sample file of the shared test data in the test's folder, writable.
    fs::path Sample(const std::string& relative, const std::string& name)
    {
        return editor::testing::writableCopy(fs::path(QOR_SHARED_TESTDATA) / relative, folder / name);
    }

    /// The message's sheet from the Messages list (View > Messages, a double click on its row).
    std::optional<XWindow> OpenMessageSheet(ProgramRun& program, const XWindow& main, const std::string& message, int rowY)
    {
        const std::string title = "Message '" + message + "'";
        int tries = 0;
        qor::testing::waitFor(
            [&] {
                // View > Messages, again now and then while a busy start drops the keys
                if (tries++ % 8 == 0) {
                    screen.activate(main);
                    screen.key("Escape");
                    screen.key("alt+v");
                    screen.key("m");
                    screen.inputHandled(main);
                }
                screen.click(main, 63, rowY, 1, 2);
                return screen.waitForWindow(program.pid(), [&](const XWindow& w) { return w.title == title; }, 2s).has_value();
            },
            30s);
        return Window(program, title, 5s);
    }

    /// The file dialog titled `title`: the file name typed into its Name field (the dialog opens in
    /// the folder it is about; a name long enough to reach the middle of the field, where the
    /// typed text is looked for), then Return until it closes. False when a step fails.
    bool AnswerFileDialog(ProgramRun& program, const std::string& title, const std::string& name, bool opening = false)
    {
        const std::optional<XWindow> dialog
            = screen.waitForWindow(program.pid(), [&](const XWindow& w) { return w.title == title; }, 60s);
        if (!dialog)
            return false;
        if (opening) {
            // an open dialog shows its location field on Ctrl+L
            Settled(*dialog); // the folder read
            screen.activate(*dialog);
            screen.key("ctrl+l");
            screen.inputHandled(*dialog);
            screen.key("ctrl+a");
            screen.type(name);
            Settled(*dialog);
            screen.screenshot(*dialog, "binary_crash_open_dialog_" + title);
        } else if (!TypeIntoNameField(*dialog, name))
            return false;
        const auto closed = [&] {
            for (const XWindow& w : screen.windowsOf(program.pid()))
                if (w.title == title)
                    return false;
            return true;
        };
        return screen.keyUntil("Return", closed, 60s);
    }

    /// A menu command of the main window by its keys ("alt+f", "a"), until the window titled
    /// `title` is up.
    bool MenuUntil(ProgramRun& program, const std::string& menu, const std::string& item, const std::string& title)
    {
        return qor::testing::waitFor(
            [&] {
                if (const std::optional<XWindow> main = Window(program, "Sigbase++", 5s))
                    screen.activate(*main);
                screen.key("Escape");
                screen.key(menu);
                screen.key(item);
                return screen.waitForWindow(program.pid(), [&](const XWindow& w) { return w.title == title; }, 10s).has_value();
            },
            90s);
    }

    /// The sheet page's Add... (at the page's bottom left): Choose Objects comes up without a failure
    /// box, is photographed, and OK takes its first row. False when a step fails.
    bool ChooseFirstThroughAdd(ProgramRun& program, const XWindow& sheet, const std::string& shot)
    {
        std::optional<XWindow> chooser;
        qor::testing::waitFor(
            [&] {
                screen.activate(sheet);
                // Add..., a row above the buttons along the sheet's bottom: a window manager's
                // frame takes its title bar from the sheet's height
                screen.click(sheet, 74, sheet.height - 81);
                chooser = screen.waitForWindow(program.pid(), [](const XWindow& w) { return w.title == "Choose Objects"; }, 5s);
                return chooser.has_value();
            },
            30s);
        if (!chooser || !NoFailureBox(program))
            return false;
        Settled(*chooser);
        screen.screenshot(*chooser, shot);
        screen.activate(*chooser);
        screen.click(*chooser, 70, 127); // the first row
        screen.inputHandled(*chooser);
        screen.click(*chooser, chooser->width * 43 / 100, chooser->height - 29); // OK
        return Gone(program, "Choose Objects");
    }

    fs::path folder;
};

// A fault in the running program: the report is written, with the crashing thread's stack, then
// the process ends with the signal's own status, so a script or launcher sees the crash.
TEST_F(SigbaseCrashes, APlantedFaultEndsWithTheSignalsStatusAfterItsReport)
{
    const std::size_t before = CrashReports().size();
    SigbaseRun program(SIGBASE_PROGRAM, {}, { { "QOR_TEST_PLANTED_FAULT", "segv" } });
    const std::optional<int> status = program.waitForExit(90s);
    ASSERT_TRUE(status) << Titles(program) << CrashReports().size() - before << " new reports; " << program.output();
    EXPECT_EQ(*status, 128 + SIGSEGV) << program.output();
    const std::vector<fs::path> reports = CrashReports();
    ASSERT_EQ(reports.size(), before + 1);
    const std::string report = contentsOf(reports.back() / "crash.txt");
    EXPECT_NE(report.find("Signal: 11"), std::string::npos);
    // the crashing thread's stack, each frame resolvable in the program's own file
    EXPECT_EQ(platform::crash::testing::unreadableStack(report, "platform::crash::faultIfPlanted"), "");
}

// An attribute value typed into a message sheet's Attributes page and committed with Return, then
// with Tab, in one start each: no crash, each value is saved (the file is read back after the
// program ended), and the sheet opens at each start as large as the last one left it.
TEST_F(SigbaseCrashes, AnAttributeValueCommittedInASheetIsSaved)
{
    const fs::path file = Sample("dbc/cantools/socialledge.dbc", "attributes.dbc");
    const struct
    {
        const char* name;
        const char* value;
        const char* commit;
    } commits[] = { { "Return", "50", "Return" }, { "Tab", "60", "Tab" }, { "Return again", "70", "Return" } };
    std::vector<std::pair<int, int>> sheetSizes; // the sheet at each start, which must keep its size
    for (const auto& c : commits) {
        SCOPED_TRACE(c.name);
        const std::string before = contentsOf(file); // as the last start left it
        SigbaseRun program(SIGBASE_PROGRAM, { file.string() });
        const std::optional<XWindow> main = Window(program, "attributes");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        const std::optional<XWindow> sheet = OpenMessageSheet(program, *main, "MOTOR_CMD", 183);
        if (!sheet)
            screen.screenshot(std::string("binary_crash_no_sheet_") + c.name);
        ASSERT_TRUE(sheet) << Titles(program);
        sheetSizes.emplace_back(sheet->width, sheet->height);
        screen.activate(*sheet);
        ASSERT_TRUE(NextPages(program, "Message 'MOTOR_CMD'", 5));
        // GenMsgCycleTime's row chosen with a click, its value made the current cell, F2 edits it.
        screen.click(*sheet, 120, 118);
        screen.inputHandled(*sheet);
        screen.key("Right");
        screen.key("Right");
        screen.key("F2");
        Settled(*sheet); // the cell's editor shown
        screen.key("ctrl+a");
        screen.type(c.value);
        screen.screenshot(*sheet, std::string("binary_crash_attribute_typed_") + c.name);
        screen.key(c.commit);
        Settled(*sheet);
        ASSERT_TRUE(program.running()) << program.output();
        screen.screenshot(*sheet, std::string("binary_crash_attribute_committed_") + c.name);
        EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
        screen.click(*sheet, sheet->width - 59, sheet->height - 22); // OK, the right one of the buttons along the bottom
        ASSERT_TRUE(Gone(program, "Message '")) << Titles(program);
        screen.activate(*main);
        screen.key("ctrl+s");
        ASSERT_TRUE(qor::testing::waitFor([&] { return contentsOf(file) != before; }, 30s))
            << Titles(program);
        Exit(program);
        const std::string saved = contentsOf(file);
        EXPECT_NE(saved.find(std::string("BA_ \"GenMsgCycleTime\" BO_ 101 ") + c.value + ";"), std::string::npos) << saved;
    }
    for (const auto& size : sheetSizes)
        EXPECT_EQ(size, sheetSizes.front()) << "the sheet opens at the size it was left";
}

// Add... on a message sheet's Signals page on a file with signal attribute definitions: Choose Objects
// lists the signals, the chosen one is placed in the message, and the saved file has it there.
TEST_F(SigbaseCrashes, ASignalAddedThroughChooseObjectsIsSaved)
{
    const fs::path file = Sample("dbc/cantools/socialledge.dbc", "choose.dbc");
    const std::string before = contentsOf(file);
    SigbaseRun program(SIGBASE_PROGRAM, { file.string() });
    const std::optional<XWindow> main = Window(program, "choose");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    const std::optional<XWindow> sheet = OpenMessageSheet(program, *main, "MOTOR_CMD", 183);
    ASSERT_TRUE(sheet) << Titles(program);
    screen.activate(*sheet);
    ASSERT_TRUE(NextPages(program, "Message 'MOTOR_CMD'", 1));
    Settled(*sheet);
    ASSERT_TRUE(ChooseFirstThroughAdd(program, *sheet, "binary_crash_choose_objects")) << Titles(program);
    // the placed signal asks for the message's length (the run's first adaption): Yes fits it
    if (const std::optional<XWindow> question = screen.waitForTitle(program.pid(), "Sigbase++", 5s)) {
        screen.screenshot(*question, "binary_crash_length_question");
        screen.activate(*question);
        screen.key("alt+y");
        EXPECT_TRUE(qor::testing::waitFor(
            [&] {
                for (const XWindow& window : screen.windowsOf(program.pid()))
                    if (window.title == "Sigbase++")
                        return false;
                return true;
            },
            10s))
            << Titles(program);
    }
    EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
    Settled(*sheet);
    screen.screenshot(*sheet, "binary_crash_signal_added");
    screen.click(*sheet, sheet->width - 59, sheet->height - 22); // OK, the right one of the buttons along the bottom
    ASSERT_TRUE(Gone(program, "Message '")) << Titles(program);
    screen.activate(*main);
    screen.key("ctrl+s");
    ASSERT_TRUE(qor::testing::waitFor([&] { return contentsOf(file) != before; }, 30s)) << Titles(program);
    Exit(program);
    // MOTOR_CMD (id 101) holds a third signal now, after its own two.
    const std::string saved = contentsOf(file);
    const std::size_t message = saved.find("BO_ 101 MOTOR_CMD");
    ASSERT_NE(message, std::string::npos) << saved;
    const std::size_t next = saved.find("BO_ ", message + 4);
    const std::string block = saved.substr(message, next - message);
    int signals = 0;
    for (std::size_t at = block.find(" SG_ "); at != std::string::npos; at = block.find(" SG_ ", at + 1))
        ++signals;
    EXPECT_EQ(signals, 3) << block;
}

// A J1939 message's Transmitters page on a file with a node attribute: Add... lists the nodes in
// Choose Objects, and the chosen node gets the message (the plug-in's copy with its source address).
TEST_F(SigbaseCrashes, AJ1939TransmitterAddedThroughChooseObjectsIsSaved)
{
    const fs::path file = Fixture("j1939_transmitters.dbc");
    const std::string before = contentsOf(file);
    SigbaseRun program(SIGBASE_PROGRAM, { file.string() });
    const std::optional<XWindow> main = Window(program, "j1939_transmitters");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    const std::optional<XWindow> sheet = OpenMessageSheet(program, *main, "EEC1", 142);
    ASSERT_TRUE(sheet) << Titles(program);
    screen.activate(*sheet);
    ASSERT_TRUE(NextPages(program, "Message 'EEC1'", 2));
    Settled(*sheet);
    // Brake, the first in name order
    ASSERT_TRUE(ChooseFirstThroughAdd(program, *sheet, "binary_crash_choose_transmitter")) << Titles(program);
    Settled(*sheet);
    EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
    screen.screenshot(*sheet, "binary_crash_transmitter_added");
    screen.click(*sheet, sheet->width - 59, sheet->height - 22); // OK, the right one of the buttons along the bottom
    ASSERT_TRUE(Gone(program, "Message '")) << Titles(program);
    // The plug-in asks how the message goes to the node: its proposal, a copy for the node.
    const std::optional<XWindow> assign = Window(program, "Assign J1939 Tx Message", 30s);
    ASSERT_TRUE(assign) << Titles(program);
    Settled(*assign);
    screen.screenshot(*assign, "binary_crash_j1939_assign");
    screen.click(*assign, assign->width * 86 / 100, assign->height - 27); // OK
    ASSERT_TRUE(Gone(program, "Assign J1939")) << Titles(program);
    EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
    screen.activate(*main);
    screen.key("ctrl+s");
    if (!qor::testing::waitFor([&] { return contentsOf(file) != before; }, 30s))
        screen.screenshot("binary_crash_j1939_not_saved");
    Exit(program);
    const std::string saved = contentsOf(file);
    // The copy with the node's source address (11), sent by the node; the original as it was.
    EXPECT_NE(saved.find("BO_ 2566844683 EEC1_Brake: 8 Brake"), std::string::npos) << saved;
    EXPECT_NE(saved.find("BO_ 2566844672 EEC1: 8 Eng"), std::string::npos) << saved;
}

// Timing Analysis > Define scenarios... > New..., then a double click on a cycle time and a time typed
// into its cell: no crash, and after Cancel the program ends normally with the file unchanged.
TEST_F(SigbaseCrashes, ACycleTimeEditedInTheScenarios)
{
    const fs::path file = Sample("dbc/cantools/socialledge.dbc", "timing.dbc");
    const std::string before = contentsOf(file);
    SigbaseRun program(SIGBASE_PROGRAM, { file.string() });
    const std::optional<XWindow> main = Window(program, "timing");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    std::optional<XWindow> scenarios = NewTimingScenario(program, *main, "EndToEnd");
    ASSERT_TRUE(scenarios);
    screen.screenshot(*scenarios, "binary_crash_scenario_new");
    // A double click on MOTOR_CMD's cycle time, as the user did, then its cell edited with F2.
    screen.activate(*scenarios);
    screen.click(*scenarios, 180, 102, 1, 2);
    Settled(*scenarios);
    screen.key("Escape");
    screen.inputHandled(*scenarios);
    ASSERT_TRUE(program.running()) << program.output();
    screen.click(*scenarios, 80, 102);
    screen.inputHandled(*scenarios);
    screen.key("Right");
    screen.key("Right");
    screen.key("F2");
    Settled(*scenarios);
    screen.key("ctrl+a");
    screen.type("25");
    screen.key("Return");
    Settled(*scenarios);
    ASSERT_TRUE(program.running()) << program.output();
    screen.screenshot(*scenarios, "binary_crash_scenario_cell_edited");
    EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
    scenarios = Window(program, "Timing Analysis - Scenarios", 10s);
    ASSERT_TRUE(scenarios) << Titles(program);
    screen.click(*scenarios, 450, 367); // Cancel
    ASSERT_TRUE(Gone(program, "Timing Analysis - Scenarios")) << Titles(program);
    // the options again: Close
    const auto closed = [&] {
        for (const XWindow& w : screen.windowsOf(program.pid()))
            if (w.title == "Timing Analysis")
                return false;
        return true;
    };
    const std::optional<XWindow> options = Window(program, "Timing Analysis", 10s);
    if (options && options->title == "Timing Analysis")
        screen.click(*options, 325, 427); // Close
    ASSERT_TRUE(qor::testing::waitFor(closed, 30s)) << Titles(program);
    Exit(program);
    EXPECT_EQ(contentsOf(file), before) << "nothing saved";
}

// Save as..., Edit > Difference... against the original, then File > Open of another file while the
// difference window is open; again Save as... and Difference..., then File > Exit while it is open:
// the program ends normally each time, and the files are as they were saved.
TEST_F(SigbaseCrashes, SaveAsDifferenceOpenAndExit)
{
    const fs::path first = Sample("dbc/cantools/socialledge.dbc", "the_first_database_of_this_test.dbc");
    const fs::path third = Sample("dbc/cantools/socialledge.dbc", "the_third_database_of_this_test.dbc");
    const std::string original = contentsOf(first);
    SigbaseRun program(SIGBASE_PROGRAM, { first.string() });
    ASSERT_TRUE(Window(program, "the_first_database_of_this_test.dbc")) << Titles(program) << program.output();
    const auto saveAsAndCompare = [&](const std::string& saved, const std::string& against) {
        ASSERT_TRUE(MenuUntil(program, "alt+f", "a", "Save As")) << Titles(program);
        ASSERT_TRUE(AnswerFileDialog(program, "Save As", saved)) << Titles(program);
        ASSERT_TRUE(Window(program, saved)) << Titles(program);
        ASSERT_TRUE(qor::testing::waitFor([&] { return fs::exists(folder / saved); }, 30s));
        ASSERT_TRUE(MenuUntil(program, "alt+e", "i", "Compare")) << Titles(program);
        ASSERT_TRUE(AnswerFileDialog(program, "Compare", against, true)) << Titles(program);
        ASSERT_TRUE(Window(program, "Difference")) << Titles(program);
        EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
    };
    saveAsAndCompare("the_second_database_of_this_test.dbc", "the_first_database_of_this_test.dbc");
    if (const std::optional<XWindow> main = Window(program, "Sigbase++")) {
        Settled(*main);
        screen.screenshot(*main, "binary_crash_difference");
    }
    // File > Open while the difference window is open.
    ASSERT_TRUE(MenuUntil(program, "alt+f", "o", "Open")) << Titles(program);
    ASSERT_TRUE(AnswerFileDialog(program, "Open", "the_third_database_of_this_test.dbc", true)) << Titles(program);
    ASSERT_TRUE(Window(program, "the_third_database_of_this_test.dbc")) << Titles(program) << program.output();
    ASSERT_TRUE(program.running()) << program.output();
    EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
    saveAsAndCompare("the_fourth_database_of_this_test.dbc", "the_first_database_of_this_test.dbc");
    Exit(program);
    EXPECT_EQ(contentsOf(first), original);
    EXPECT_EQ(contentsOf(third), original);
    EXPECT_NE(contentsOf(folder / "the_second_database_of_this_test.dbc").find("BO_ 101 MOTOR_CMD: 1 DRIVER"),
        std::string::npos);
    EXPECT_NE(contentsOf(folder / "the_fourth_database_of_this_test.dbc").find("BO_ 101 MOTOR_CMD: 1 DRIVER"),
        std::string::npos);
}

// Save as...: the name typed into the question's Name field and one Return save the file.
TEST_F(SigbaseCrashes, OneReturnInTheSaveAsNameFieldSaves)
{
    const fs::path file = Sample("dbc/cantools/socialledge.dbc", "return_saves.dbc");
    SigbaseRun program(SIGBASE_PROGRAM, { file.string() });
    ASSERT_TRUE(Window(program, "return_saves.dbc")) << Titles(program) << program.output();
    ASSERT_TRUE(MenuUntil(program, "alt+f", "a", "Save As")) << Titles(program);
    const std::optional<XWindow> dialog = Window(program, "Save As");
    ASSERT_TRUE(dialog);
    const std::string saved = "return_saves_also_here.dbc"; // begins as the open file's name
    ASSERT_TRUE(TypeIntoNameField(*dialog, saved));
    Settled(*dialog);
    screen.screenshot(*dialog, "binary_save_as_name_typed");
    screen.key("Return");
    EXPECT_TRUE(Gone(program, "Save As", 10s)) << Titles(program);
    EXPECT_TRUE(qor::testing::waitFor([&] { return fs::exists(folder / saved); }, 10s));
    Exit(program);
}

} // namespace
