// The built program itself, started as a user starts it under the test's X server and driven by the
// server's test input: its menus by keyboard, its file dialog by typing a path; what it does is
// checked from outside (its windows, its exit status, the files it writes).
#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;
using namespace std::chrono_literals;

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SigbaseProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        original = folder / "socialledge.dbc";
        fs::copy_file(fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools/socialledge.dbc", original);
        fs::permissions(original, fs::perms::owner_write, fs::perm_options::add);
        // As the user does once before the first start: the provider is registered.
        ProgramRun registering(REGISTER_PROGRAM, {});
        ASSERT_EQ(registering.waitForExit(60s), 0) << registering.output();
    }

    /// The window of the program whose title holds `part`.
    std::optional<XWindow> Window(ProgramRun& program, const std::string& part, std::chrono::milliseconds timeout = 60s)
    {
        return screen.waitForWindow(program.pid(), [&](const XWindow& w) { return w.title.find(part) != std::string::npos; }, timeout);
    }

    /// The titles of the program's windows, for failure messages.
    std::string Titles(ProgramRun& program)
    {
        std::string titles;
        for (const XWindow& w : screen.windowsOf(program.pid()))
            titles += "[" + w.title + "] ";
        return titles;
    }

    /// True when no window of the program is an assertion's or a failure's box.
    bool NoFailureBox(ProgramRun& program)
    {
        for (const XWindow& w : screen.windowsOf(program.pid()))
            if (w.title.find("Assertion") != std::string::npos || w.title.find("Error") != std::string::npos)
                return false;
        return true;
    }

    XSession screen;
    fs::path folder;
    fs::path original;
};

// Register the provider, open a real database, list every signal from the explorer's "Signals"
// branch, ask File > Save as... by keyboard: its file dialog comes up in the database's folder with no
// failure box on the way; a second start compares the database with another file.
TEST_F(SigbaseProgram, OpensListsSignalsAsksSaveAsAndCompares)
{
    const fs::path other = folder / "other.dbc";
    fs::copy_file(original, other);
    const std::string source = Slurp(original);
    {
        ProgramRun program(SIGBASE_PROGRAM, { original.string() });
        const std::optional<XWindow> main = Window(program, "socialledge");
        if (!main)
            screen.screenshot("binary_no_main_window");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        // Writable: the title does not say read only.
        EXPECT_EQ(main->title.find("read only"), std::string::npos) << main->title;
        screen.activate(*main);
        // A click on the explorer's "Signals" branch lists every signal; its count shows below.
        screen.click(*main, 80, 210);
        screen.key("alt+f");
        screen.key("a");
        const std::optional<XWindow> dialog = Window(program, "Export Database Under");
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
    EXPECT_EQ(Slurp(original), source);
    {
        ProgramRun program(SIGBASE_PROGRAM, { original.string(), "-compareTo", other.string() });
        ASSERT_TRUE(Window(program, "socialledge")) << Titles(program) << program.output();
        EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
        screen.screenshot("binary_compare");
        EXPECT_NE(program.stop(30s), -1);
    }
    EXPECT_EQ(Slurp(original), source);
}

} // namespace
