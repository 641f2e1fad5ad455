// A save of the built program after an edit, driven as a user drives it under the test's X server:
// a signal added on its sheet and saved with Ctrl+S; the file keeps every line it had, unchanged and
// in its order, and gains only the new signal's statements. The file is checked from outside.
#include "editor/app/tests/binary_run_steps.h"
#include "editor/app/tests/edited_save_checks.h"
#include "editor/app/tests/sigbase_run.h"

#include "testing/testsupport.h"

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
using qor::testing::XWindow;
using namespace std::chrono_literals;

class SigbaseEditedSave : public editor::testing::SigbaseSampleTest
{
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
        const std::optional<XWindow> sheet = NewSignalSheet(program, *main);
        ASSERT_TRUE(sheet) << Titles(program);
        screen.activate(*sheet);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(OkOnSignalSheet(program, *sheet)) << Titles(program);
        ASSERT_TRUE(SaveSignalsOfNoMessage(program, *main, original, "New_Signal_20")) << Titles(program);
        Exit(program);
        EXPECT_EQ(program.toolkitComplaints(), "");
    }
    const std::string saved = qor::testing::readFile(original);
    const std::vector<std::string> before = editor::testing::linesOf(source);
    const std::vector<std::string> after = editor::testing::linesOf(saved);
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
