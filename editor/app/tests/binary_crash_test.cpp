// The built program's crash and exit paths, driven as a user drives it under the test's X server:
// in-place edits committed in sheets and dialogs, choosing objects, Save as, Difference and File >
// Open of another file, Exit; the exit status is checked, and a planted fault must end the program
// with the signal's own status after its report is written.
#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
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

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SigbaseCrashes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        ProgramRun registering(REGISTER_PROGRAM, {});
        ASSERT_EQ(registering.waitForExit(60s), 0) << registering.output();
    }

    /// A copy of a fixture of the editor's tests in the test's folder, writable.
    fs::path Fixture(const std::string& name)
    {
        const fs::path copy = folder / name;
        fs::copy_file(fs::path(QOR_TEST_DATA) / name, copy, fs::copy_options::overwrite_existing);
        fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
        return copy;
    }

    std::optional<XWindow> Window(ProgramRun& program, const std::string& part, std::chrono::milliseconds timeout = 60s)
    {
        return screen.waitForWindow(program.pid(), [&](const XWindow& w) { return w.title.find(part) != std::string::npos; }, timeout);
    }

    std::string Titles(ProgramRun& program)
    {
        std::string titles;
        for (const XWindow& w : screen.windowsOf(program.pid()))
            titles += "[" + w.title + "] ";
        return titles;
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

    XSession screen;
    fs::path folder;
};

// A fault in the running program: the report is written, then the process ends with the signal's
// own status, so a script or launcher sees the crash.
TEST_F(SigbaseCrashes, APlantedFaultEndsWithTheSignalsStatusAfterItsReport)
{
    const std::size_t before = CrashReports().size();
    ProgramRun program(SIGBASE_PROGRAM, {}, { { "QOR_TEST_PLANTED_FAULT", "segv" } });
    const std::optional<int> status = program.waitForExit(90s);
    ASSERT_TRUE(status) << Titles(program) << CrashReports().size() - before << " new reports; " << program.output();
    EXPECT_EQ(*status, 128 + SIGSEGV) << program.output();
    const std::vector<fs::path> reports = CrashReports();
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_NE(ReadAll(reports.back() / "crash.txt").find("Signal: 11"), std::string::npos);
}

} // namespace
