// The run log: level mapping of toolkit messages, forwarding, file names per start, old files.
#include "trelliq/app/run_log.h"

#include "platform/crash/crash_report.h"
#include "testing/testsupport.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/gui/tests/log_capture.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <csignal>
#include <filesystem>
#include <regex>

using vork::gui::wx::testing::LogCapture;

// Calls the run log's functions and checks their effect in the lines a LogCapture collected and in
// the files left on disk. The toolkit's active log target and the log stream are process-wide, so
// a test that installs a target also removes and deletes it before it ends. The tests that call
// setupRunLog() set the stream back to null as well, or later tests would go on writing into their
// log file.
TEST(RunLog, ToolkitLevelsMapByTable)
{
    struct Row
    {
        const char* name;
        unsigned long level;
        int expected;
    };
    // A smaller number is more severe. The last row takes a level from the range the toolkit
    // leaves to applications: wxLOG_User + 3 ends at 4, as trace does.
    const Row rows[] = {
        { "fatal", wxLOG_FatalError, 1 },
        { "error", wxLOG_Error, 1 },
        { "warning", wxLOG_Warning, 2 },
        { "message", wxLOG_Message, 3 },
        { "info", wxLOG_Info, 3 },
        { "status", wxLOG_Status, 4 },
        { "debug", wxLOG_Debug, 4 },
        { "trace", wxLOG_Trace, 4 },
        { "progress", wxLOG_Progress, 4 },
        { "user level", wxLOG_User + 3, 4 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(runLogLevelFor(row.level), row.expected);
    }
}

TEST(RunLog, ToolkitMessagesReachTheRunLog)
{
    LogCapture capture;
    installAppWxLog();
    wxLogWarning("disk %s", "full");
    wxLogError("no way");
    // A log target may hold messages back until it is flushed, so this comes before the captured
    // lines are read.
    wxLog::FlushActive();
    EXPECT_EQ(capture.matching("disk full"), std::vector<std::string> { "Warning: disk full" });
    EXPECT_EQ(capture.matching("no way"), std::vector<std::string> { "Error: no way" });
    // SetActiveTarget hands the previous target over to the caller, who has to delete it.
    delete wxLog::SetActiveTarget(nullptr);
}

TEST(RunLog, NoRunLogDropsToolkitMessages)
{
    // With no stream the messages have nowhere to go; the test passes by getting to its end
    // without a crash.
    vork::logging::setLogStream(nullptr);
    installAppWxLog();
    wxLogWarning("nobody listens");
    wxLog::FlushActive();
    delete wxLog::SetActiveTarget(nullptr);
    SUCCEED();
}

TEST(RunLog, TwoStartsInOneSecondGetTwoFiles)
{
    const vork::String first = setupRunLog();
    const vork::String second = setupRunLog();
    vork::logging::setLogStream(nullptr);
    delete wxLog::SetActiveTarget(nullptr);
    EXPECT_NE(first, second);
    // regex_match compares the whole name: 12345678T123456-2.log fits, the same name with anything
    // after .log does not.
    const std::regex name(R"(\d{8}T\d{6}-\d+\.log)");
    EXPECT_TRUE(std::regex_match(vork::toUtf8(vork::fileNameOf(first)), name));
    EXPECT_TRUE(std::regex_match(vork::toUtf8(vork::fileNameOf(second)), name));
    EXPECT_TRUE(vork::pathExists(first));
    EXPECT_TRUE(vork::pathExists(second));
    EXPECT_EQ(vork::parentPathOf(first), logFolder());
}

TEST(RunLog, LogsOfFifteenDaysAreDeleted)
{
    namespace fs = std::filesystem;
    const fs::path folder = qor::testing::scratchFolder();
    const auto now = fs::file_time_type::clock::now();
    struct Row
    {
        const char* name;
        fs::file_time_type::duration age;
        bool kept;
    };
    using std::chrono::hours;
    // The two rows nearest the limit enclose it: 14 days and 23 hours stays, 15 days and a minute
    // goes. The 40 days old .txt file stays because of its extension.
    const Row rows[] = {
        { "fifteen.log", hours(24 * 15) + std::chrono::minutes(1), false },
        { "thirty.log", hours(24 * 30), false },
        { "fourteen-23.log", hours(24 * 14 + 23), true },
        { "today.log", hours(0), true },
        { "old.txt", hours(24 * 40), true },
    };
    for (const Row& row : rows) {
        qor::testing::writeFile(folder / row.name, "x");
        // Writing a file sets its time to the present, so the age is set afterwards.
        fs::last_write_time(folder / row.name, now - row.age);
    }
    LogCapture capture;
    DeleteOldLogFiles(vork::fromNativePath(folder));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fs::exists(folder / row.name), row.kept);
        const std::string line = "Info: Delete log file: " + (folder / row.name).string();
        const auto lines = capture.matching(row.name);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), row.kept ? 0 : 1);
    }
    // These two lines frame the whole run and come once, however many files are deleted.
    EXPECT_EQ(capture.matching("Deleting old log files...").size(), 1u);
    EXPECT_EQ(capture.matching("done.").size(), 1u);
}

// A crash report holds a copy of the run log as it was when the crash came.
TEST(RunLog, ACrashReportCarriesACopyOfTheRunLog)
{
    namespace crash = platform::crash;
    namespace fs = std::filesystem;
    crash::InstallInfo info;
    info.appName = "run-log-test";
    info.reportFolder = qor::testing::scratchFolder() / "reports";
    ASSERT_EQ(crash::install(info), 0) << crash::lastErrorMessage();
    const vork::String log = setupRunLog();
    // The report is asked for directly and no signal is raised, so the test goes on afterwards.
    const fs::path report = crash::writeReport(SIGSEGV);
    vork::logging::setLogStream(nullptr);
    delete wxLog::SetActiveTarget(nullptr);
    // The cleanup stands before the ASSERT, which would leave the test at once when it fails.
    crash::uninstall();
    ASSERT_FALSE(report.empty());
    EXPECT_TRUE(fs::is_regular_file(report / vork::nativePath(log).filename())) << report;
}
