// The built program itself, started as a user starts it under the test's X server and driven by the
// server's test input: its menus by keyboard, its file dialog by typing a path; what it does is
// checked from outside (its windows, its exit status, the files it writes).
#include "editor/app/tests/binary_run_steps.h"
#include "editor/app/tests/sigbase_run.h"

#include "platform/files/kept_work.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <cstdlib>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using editor::testing::contentsOf;
using editor::testing::SigbaseRun;
using qor::testing::ProgramRun;
using qor::testing::XWindow;
using namespace std::chrono_literals;

class SigbaseProgram : public editor::testing::SigbaseSampleTest
{
protected:
    /// Where the program's windows are, the one a test holds and the keyboard focus, for failure messages.
    std::string Placement(ProgramRun& program, const XWindow& held)
    {
        const auto place = [](const XWindow& w) {
            return std::to_string(w.id) + " " + std::to_string(w.width) + "x" + std::to_string(w.height) + "+"
                + std::to_string(w.x) + "+" + std::to_string(w.y);
        };
        std::string text = "held " + place(held) + "; now:";
        for (const XWindow& w : screen.windowsOf(program.pid()))
            text += " [" + w.title + " " + place(w) + "]";
        text += "; focus " + std::to_string(screen.focusWindow());
        text += screen.keyboardGrabbed() ? "; keyboard grabbed" : "; keyboard free";
        return text;
    }
};

// Register the provider, open a real database, list every signal from the explorer's "Signals"
// branch, ask File > Save as... by keyboard: its file dialog comes up in the database's folder with no
// failure box on the way; a second start compares the database with another file.
TEST_F(SigbaseProgram, OpensListsSignalsAsksSaveAsAndCompares)
{
    const fs::path other = folder / "other.dbc";
    fs::copy_file(original, other);
    {
        SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
        const std::optional<XWindow> main = Window(program, "socialledge");
        if (!main)
            screen.screenshot("binary_no_main_window");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        // Writable: the title does not say read only.
        EXPECT_EQ(main->title.find("read only"), std::string::npos) << main->title;
        screen.activate(*main);
        // A click on the explorer's "Signals" branch lists every signal; its count shows below.
        screen.click(*main, 80, 210);
        // File > Save as..., asked again while the window still drops keys.
        const std::optional<XWindow> dialog
            = MenuUntilWindow(program, *main, { "alt+f", "a" }, "Save As", 10s);
        if (!dialog)
            screen.screenshot("binary_no_save_dialog");
        ASSERT_TRUE(dialog) << Titles(program) << program.output();
        // Its Name field at the top, once drawn (white).
        const int nameX = dialog->width / 2;
        const int nameY = 27;
        ASSERT_TRUE(qor::testing::waitFor(
            [&] {
                const qor::testing::Picture shown = screen.pixels(*dialog);
                return shown.width > nameX && shown.height > nameY && (shown.at(nameX, nameY) & 0xFFFFFF) == 0xFFFFFF;
            },
            60s));
        screen.screenshot("binary_signals_and_save_as");
        EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
        EXPECT_NE(program.stop(30s), -1);
    }
    EXPECT_EQ(contentsOf(original), source);
    {
        SigbaseRun program(SIGBASE_PROGRAM, { original.string(), "-compareTo", other.string() });
        ASSERT_TRUE(Window(program, "socialledge")) << Titles(program) << program.output();
        EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
        screen.screenshot("binary_compare");
        EXPECT_NE(program.stop(30s), -1);
    }
    EXPECT_EQ(contentsOf(original), source);
}

// A user's session from start to end: the Signals view, a message sheet page by page, a new signal
// with its factor set in its sheet, Save as... into a new file through the file dialog, a comparison
// of the new file with the original, then the new file opened again. The files are checked after
// each start: the original never changes, the new file holds the new signal with its factor.
TEST_F(SigbaseProgram, EditsSavesAsComparesAndReopens)
{
    const fs::path saved = folder / "edited_with_a_new_signal.dbc";
    const auto exitByMenu = [&](ProgramRun& program) {
        const std::optional<XWindow> main = Window(program, "Sigbase++");
        ASSERT_TRUE(main);
        screen.activate(*main);
        screen.key("alt+f");
        screen.key("x");
        EXPECT_EQ(program.waitForExit(60s), 0) << Titles(program) << program.output();
    };
    {
        SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
        const std::optional<XWindow> main = Window(program, "socialledge");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        // The branch's own menu makes a signal; its sheet comes up with the name the program gave.
        const std::optional<XWindow> sheet = NewSignalSheet(program, *main);
        if (!sheet)
            screen.screenshot("binary_edit_no_signal_sheet");
        ASSERT_TRUE(sheet) << Titles(program);
        screen.click(*sheet, 224, 67, 1, 3);
        screen.key("ctrl+a");
        screen.type("E2E_NEW");
        screen.click(*sheet, 180, 250, 1, 3); // Factor
        screen.key("ctrl+a");
        screen.type("0.25");
        screen.screenshot("binary_edit_new_signal");
        screen.key("Return"); // OK, the sheet's default button
        ASSERT_TRUE(Gone(program, "Signal '")) << Titles(program);
        screen.screenshot("binary_edit_signals");
        EXPECT_TRUE(NoFailureBox(program)) << Titles(program);

        // The messages list, and the sheet of one message with each of its pages in turn.
        screen.activate(*main);
        screen.key("alt+v");
        screen.key("m");
        ASSERT_TRUE(qor::testing::waitFor(
            [&] {
                screen.click(*main, 63, 183, 1, 2);
                return screen.waitForWindow(program.pid(), [](const XWindow& w) { return w.title == "Message 'MOTOR_CMD'"; }, 2s)
                    .has_value();
            },
            30s))
            << Titles(program);
        const std::optional<XWindow> message = Window(program, "Message 'MOTOR_CMD'");
        ASSERT_TRUE(message);
        // The tab strip shows which page is in front (the caret of a field blinks below it). The sheet
        // may still move to its remembered place after it is first listed: its place is read each time.
        screen.activate(*message);
        constexpr int kPages = 7; // Definition, Signals, Transmitters, Receivers, Layout, Attributes, Comment
        for (int page = 0; page < kPages; ++page) {
            SCOPED_TRACE(page);
            if (page > 0) {
                ASSERT_TRUE(NextPages(program, "Message 'MOTOR_CMD'", 1));
            }
            if (const std::optional<XWindow> now = Window(program, "Message 'MOTOR_CMD'"))
                screen.screenshot(*now, "binary_edit_message_page" + std::to_string(page));
            EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
        }
        screen.key("Escape");
        ASSERT_TRUE(Gone(program, "Message '")) << Titles(program);
        EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
        EXPECT_EQ(contentsOf(original), source);

        // Save as... into a new file, typed into the dialog's Name field.
        screen.activate(*main);
        screen.key("Escape");
        screen.key("alt+f");
        screen.key("a");
        const std::optional<XWindow> dialog = Window(program, "Save As");
        ASSERT_TRUE(dialog) << Titles(program);
        // Without a window manager nobody hands the new window the keyboard focus. The name alone
        // (long enough to reach the part of the field read): the dialog opens in the document's
        // folder. A typed path opens the field's completion list at "/tmp/q" where other tests'
        // folders match, and that list takes the keys.
        const bool typed = TypeIntoNameField(*dialog, saved.filename().string());
        if (!typed)
            screen.screenshot("binary_edit_save_as_untyped");
        ASSERT_TRUE(typed) << Titles(program) << Placement(program, *dialog);
        // The dialog takes no Return while it still reads the folder the typed path names.
        const auto closed = [&] {
            for (const XWindow& w : screen.windowsOf(program.pid()))
                if (w.title == "Save As")
                    return false;
            return true;
        };
        if (!screen.keyUntil("Return", closed, 60s))
            screen.screenshot("binary_edit_save_as_stuck");
        ASSERT_TRUE(closed()) << Titles(program);
        ASSERT_TRUE(Window(program, "edited_with_a_new_signal.dbc")) << Titles(program);
        ASSERT_TRUE(qor::testing::waitFor([&] { return fs::exists(saved); }, 30s));
        screen.screenshot("binary_edit_saved");
        EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
        exitByMenu(program);
    }
    EXPECT_EQ(contentsOf(original), source);
    const std::string written = contentsOf(saved);
    EXPECT_NE(written.find("SG_ E2E_NEW : "), std::string::npos) << written;
    EXPECT_NE(written.find("(0.25,0)"), std::string::npos) << written;
    // Everything else of the original is still there.
    EXPECT_NE(written.find("SG_ MOTOR_CMD_steer : 0|4@1- (1,-5)"), std::string::npos) << written;
    EXPECT_EQ(written.find("New_Signal_20"), std::string::npos) << written;
    {
        SigbaseRun program(SIGBASE_PROGRAM, { saved.string(), "-compareTo", original.string() });
        // The difference list opens as a page of the main window.
        ASSERT_TRUE(Window(program, "edited_with_a_new_signal.dbc")) << Titles(program) << program.output();
        EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
        screen.screenshot("binary_edit_compare");
        exitByMenu(program);
    }
    {
        SigbaseRun program(SIGBASE_PROGRAM, { saved.string() });
        const std::optional<XWindow> main = Window(program, "edited_with_a_new_signal.dbc");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        screen.activate(*main);
        screen.click(*main, 80, 210);
        screen.screenshot("binary_edit_reopened");
        EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
        exitByMenu(program);
    }
    EXPECT_EQ(contentsOf(original), source);
    EXPECT_EQ(contentsOf(saved), written);
}

// A new signal (the create command), Ctrl+S (Yes to the question about a signal of no message), then
// Ctrl+Z past the save: the title marks the document modified again, File > Exit asks, and Yes writes
// the state the undo left.
TEST_F(SigbaseProgram, UndoPastTheSaveMarksTheDocumentAndExitAsks)
{
    SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
    const std::optional<XWindow> main = Window(program, "socialledge");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    const std::optional<XWindow> sheet = NewSignalSheet(program, *main);
    ASSERT_TRUE(sheet) << Titles(program);
    screen.key("Return"); // OK
    const auto titled = [&](bool marked) {
        return qor::testing::waitFor(
            [&] {
                const std::optional<XWindow> now = Window(program, "socialledge", 2s);
                return now && now->title.find("Signal '") == std::string::npos
                    && (now->title.size() > 2 && now->title.compare(now->title.size() - 2, 2, " *") == 0) == marked;
            },
            30s);
    };
    ASSERT_TRUE(titled(true)) << Titles(program);
    // A window that just got the keyboard back may drop the first keys: each is pressed until it shows.
    ASSERT_TRUE(SaveSignalsOfNoMessage(program, *main, original, "New_Signal_20")) << Titles(program);
    ASSERT_TRUE(titled(false)) << Titles(program);
    screen.activate(*main);
    ASSERT_TRUE(screen.keyUntil(
        "ctrl+z",
        [&] {
            const std::optional<XWindow> now = Window(program, "socialledge", 1s);
            return now && now->title.size() > 2 && now->title.compare(now->title.size() - 2, 2, " *") == 0;
        },
        30s))
        << Titles(program);
    screen.screenshot("binary_undo_past_the_save");
    // File > Exit asks; Return answers Yes.
    screen.activate(*main);
    screen.key("Escape");
    screen.key("alt+f");
    screen.key("x");
    const std::optional<XWindow> question = screen.waitForWindow(
        program.pid(), [&](const XWindow& w) { return w.id != main->id && w.title.find("socialledge") == std::string::npos; },
        30s);
    ASSERT_TRUE(question) << Titles(program);
    screen.screenshot(*question, "binary_undo_exit_asks");
    screen.activate(*question);
    screen.key("Return");
    EXPECT_EQ(program.waitForExit(60s), 0) << Titles(program) << program.output();
    EXPECT_EQ(contentsOf(original).find("New_Signal_20"), std::string::npos);
}

// The session's end (SIGTERM at a logout or shutdown): the program ends at once and cleanly, with
// status 0 and no crash report; the file keeps what was saved and the unsaved change is kept in
// the program's settings folder. The program's open-file limit is raised to the hard limit at its start.
TEST_F(SigbaseProgram, TheSessionsEndKeepsUnsavedWorkAndEndsCleanly)
{
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = std::min<rlim_t>(saved.rlim_max, 256);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::optional<SigbaseRun> run;
    run.emplace(SIGBASE_PROGRAM, std::vector<std::string> { original.string() });
    ::setrlimit(RLIMIT_NOFILE, &saved);
    SigbaseRun& program = *run;
    const std::optional<XWindow> main = Window(program, "socialledge");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    const auto limits = [&] {
        std::ifstream in("/proc/" + std::to_string(program.pid()) + "/limits");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Max open files", 0) == 0)
                return line;
        return std::string();
    };
    std::istringstream fields(limits().substr(std::string("Max open files").size()));
    std::string soft, hard;
    fields >> soft >> hard;
    EXPECT_EQ(soft, hard) << limits();
    EXPECT_NE(soft, "256") << limits();

    ASSERT_TRUE(NewSignalSheet(program, *main)) << Titles(program);
    screen.key("Return");
    ASSERT_TRUE(TitledModified(program, "socialledge")) << Titles(program);
    const char* data = std::getenv("XDG_DATA_HOME");
    const fs::path reports = fs::path(data ? data : "") / "Korvid" / "Sigbase++ 3.1" / "CrashReports";
    std::error_code error;
    const auto reportCount = [&] {
        std::size_t n = 0;
        for (auto it = fs::directory_iterator(reports, error); !error && it != fs::directory_iterator(); ++it)
            ++n;
        return n;
    };
    const std::size_t before = reportCount();
    ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
    EXPECT_EQ(program.waitForExit(30s), 0) << Titles(program) << program.output();
    EXPECT_EQ(reportCount(), before);
    EXPECT_EQ(contentsOf(original), source);
    // the unsaved change is kept in the settings folder's kept work, nothing beside the file
    const std::vector<platform::files::KeptPiece> kept
        = platform::files::KeptWorkFolder(fs::path(data ? data : "") / "Korvid" / "Sigbase++ 3.1" / "Kept work").piecesOf(original);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(contentsOf(kept[0].copy).find("New_Signal_20"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::path(original).replace_extension(".bak")));
}

// A new signal saved with Ctrl+S (Yes to the question about a signal of no message), then File >
// Import Database... of the file just saved: the window
// that wrote it keeps it open while the import reads it, and the import's dialog comes up with no
// failure box. The saved file is given the time it had when the program read it, as a file system
// with a coarse clock gives a save that follows the read closely.
TEST_F(SigbaseProgram, TheFileJustSavedOpensAgainForAnImport)
{
    SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
    const std::optional<XWindow> main = Window(program, "socialledge");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    const auto readTime = fs::last_write_time(original);
    ASSERT_TRUE(NewSignalSheet(program, *main)) << Titles(program);
    screen.key("Return"); // OK
    ASSERT_TRUE(Gone(program, "Signal '")) << Titles(program);
    ASSERT_TRUE(SaveSignalsOfNoMessage(program, *main, original, "New_Signal_20")) << Titles(program);
    fs::last_write_time(original, readTime);

    // "i" is the mnemonic of Import Database... and of Plug-Ins: the first press marks the first.
    const std::optional<XWindow> files
        = MenuUntilWindow(program, *main, { "alt+f", "i", "Return" }, "Import Database", 10s);
    if (!files)
        screen.screenshot("binary_import_no_file_dialog");
    ASSERT_TRUE(files) << Titles(program);
    // The open dialog starts in the document's folder; its location field takes the name.
    TypeIntoLocation(*files, original.filename().string());
    const auto imported = [&] {
        for (const XWindow& w : screen.windowsOf(program.pid()))
            if (w.title.find("Import Sigbase++ Data") != std::string::npos)
                return true;
        return false;
    };
    if (!screen.keyUntil("Return", imported, 60s))
        screen.screenshot("binary_import_of_the_saved_file_not_shown");
    ASSERT_TRUE(imported()) << Titles(program);
    EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
    if (const std::optional<XWindow> dialog = Window(program, "Import Sigbase++ Data"))
        screen.screenshot(*dialog, "binary_import_of_the_saved_file");
    screen.key("Escape");
    ASSERT_TRUE(Gone(program, "Import Sigbase++ Data")) << Titles(program);
    EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
    EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
    EXPECT_NE(contentsOf(original).find("New_Signal_20"), std::string::npos);
}

// -p and -pt open the database as a plain file argument does and print nothing; the help says so.
TEST_F(SigbaseProgram, ThePrintSwitchesOpenTheDatabaseAsTheHelpSays)
{
    {
        ProgramRun help(SIGBASE_PROGRAM, { "--help" });
        ASSERT_EQ(help.waitForExit(30s), 0);
        EXPECT_NE(help.output().find("the database opens as FILE.dbc alone opens it;\n"
                                     "                        nothing is printed"),
            std::string::npos)
            << help.output();
    }
    const std::vector<std::vector<std::string>> runs {
        { "-p", original.string() },
        { "-pt", original.string(), "Printer", "Driver", "Port" },
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(args.front());
        SigbaseRun program(SIGBASE_PROGRAM, args);
        const std::optional<XWindow> main = Window(program, "socialledge");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
        EXPECT_EQ(program.stop(30s), 0) << program.output();
    }
}

// The session's end while a sheet is open over the main window: the sheet is cancelled and the
// program still ends at once with status 0; the file keeps what was saved.
TEST_F(SigbaseProgram, TheSessionsEndCancelsAnOpenSheetAndEndsCleanly)
{
    SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
    const std::optional<XWindow> main = Window(program, "socialledge");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    ASSERT_TRUE(NewSignalSheet(program, *main)) << Titles(program);
    ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
    EXPECT_EQ(program.waitForExit(30s), 0) << Titles(program) << program.output();
    EXPECT_EQ(contentsOf(original), source);
}

} // namespace
