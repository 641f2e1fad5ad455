// A save of the built program after an edit, driven as a user drives it under the test's X server:
// a signal added on its sheet and saved with Ctrl+S; the file keeps every line it had, unchanged and
// in its order, and gains only the new signal's statements. The file is checked from outside.
#include "testing/testsupport.h"
#include "editor/app/tests/sigbase_run.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor::testing::SigbaseRun;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;
using namespace std::chrono_literals;

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

class SigbaseEditedSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qor::testing::freshUserFolders();
        folder = qor::testing::scratchFolder();
        original = folder / "socialledge.dbc";
        fs::copy_file(fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools/socialledge.dbc", original);
        fs::permissions(original, fs::perms::owner_write, fs::perm_options::add);
        source = qor::testing::readFile(original);
        ProgramRun registering(REGISTER_PROGRAM, {});
        ASSERT_EQ(registering.waitForExit(60s), 0) << registering.output();
    }

    std::optional<XWindow> Window(ProgramRun& program, const std::string& part, std::chrono::milliseconds timeout = 60s)
    {
        return screen.waitForWindow(
            program.pid(), [&](const XWindow& w) { return w.title.find(part) != std::string::npos; }, timeout);
    }

    std::string Titles(ProgramRun& program)
    {
        std::string titles;
        for (const XWindow& w : screen.windowsOf(program.pid()))
            titles += "[" + w.title + "] ";
        return titles;
    }

    bool Gone(ProgramRun& program, const std::string& part)
    {
        return qor::testing::waitFor(
            [&] {
                for (const XWindow& w : screen.windowsOf(program.pid()))
                    if (w.title.find(part) != std::string::npos)
                        return false;
                return true;
            },
            30s);
    }

    void Exit(ProgramRun& program)
    {
        const std::optional<XWindow> main = Window(program, "Sigbase++");
        ASSERT_TRUE(main);
        screen.activate(*main);
        screen.key("Escape");
        screen.key("alt+f");
        screen.key("x");
        EXPECT_EQ(program.waitForExit(60s), 0) << Titles(program) << program.output();
    }

    XSession& screen = qor::testing::sharedXSession();
    fs::path folder;
    fs::path original;
    std::string source;
};

// The explorer's Signals branch, N for a new signal, OK on its sheet, Ctrl+S: the new signal is saved
// in the message of signals without a message (identifier 3221225472, with its comment). Every line of the file before is in the saved file
// as it was and in its order; the lines between them are the new message's and the new signal's.
TEST_F(SigbaseEditedSave, ANewSignalAddsOnlyItsOwnLines)
{
    {
        SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
        const std::optional<XWindow> main = Window(program, "socialledge");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        screen.activate(*main);
        screen.click(*main, 80, 210); // the explorer's "Signals" branch
        qor::testing::waitFor(
            [&] {
                screen.click(*main, 80, 210, 3);
                screen.key("n");
                return Window(program, "Signal 'New_Signal_20'", 3s).has_value();
            },
            60s);
        const std::optional<XWindow> sheet = Window(program, "Signal 'New_Signal_20'");
        ASSERT_TRUE(sheet) << Titles(program);
        screen.activate(*sheet);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // OK, the right one of the buttons along the sheet's bottom.
        screen.click(*sheet, sheet->width - 45, sheet->height - 22);
        ASSERT_TRUE(Gone(program, "Signal '")) << Titles(program);
        screen.activate(*main);
        screen.key("ctrl+s");
        ASSERT_TRUE(qor::testing::waitFor(
            [&] { return qor::testing::readFile(original).find("New_Signal_20") != std::string::npos; }, 30s))
            << Titles(program);
        Exit(program);
        EXPECT_EQ(program.toolkitComplaints(), "");
    }
    const std::string saved = qor::testing::readFile(original);
    const std::vector<std::string> before = linesOf(source);
    const std::vector<std::string> after = linesOf(saved);
    // The lines of the file before, matched in order; what lies between them is new.
    std::size_t next = 0;
    std::vector<std::string> added;
    for (const std::string& line : after) {
        if (next < before.size() && line == before[next])
            ++next;
        else
            added.push_back(line);
    }
    EXPECT_EQ(next, before.size()) << "first line not kept: " << (next < before.size() ? before[next] : "")
                                   << "\n" << saved;
    ASSERT_FALSE(added.empty());
    for (const std::string& line : added) {
        const bool own = line.find("New_Signal_20") != std::string::npos
            || line.find("KORVID__INDEPENDENT_SIG_MSG") != std::string::npos
            || line.find(" 3221225472 ") != std::string::npos || line == "\n" || line == "\r\n";
        EXPECT_TRUE(own) << "added line: " << line << saved;
    }
    EXPECT_LE(added.size(), 6u) << saved;
    std::cout << "lines of " << before.size() << " kept, " << added.size() << " added\n";
}

} // namespace
