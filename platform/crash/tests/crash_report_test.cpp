// The crash reporter: its version record, installation and a real crash in a child process.
#include "platform/crash/crash_report.h"
#include "platform/crash/tests/report_stack.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Global because the crash callback takes no arguments; it is set only in the forked child that
// crashes.
std::FILE* childLog = nullptr;

// Used as the crash callback. It must run before the report copies its files, or text still in the
// stream's buffer would be missing from the copy. The reporter ignores the returned value.
int flushChildLog()
{
    std::fflush(childLog);
    return 1;
}

std::string readAll(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, so a missing report file shows up as
    // a failed text comparison in the tests.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CrashReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders; remove_all then drops what an earlier run with the same id left.
        folder = fs::path(::testing::TempDir()) / ("crash-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // The reporter's state is shared by the whole process, so a leftover installation would
        // make the next test's install fail. When nothing is installed this only returns -1.
        // Forked children end by a signal or _exit and do not get here.
        platform::crash::uninstall();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(CrashReport, InstallsOnceAndNeedsAFolder)
{
    platform::crash::InstallInfo info;
    // The record has no report folder yet, and an empty one is refused.
    EXPECT_EQ(platform::crash::install(info), -1);
    EXPECT_FALSE(platform::crash::lastErrorMessage().empty());
    EXPECT_EQ(platform::crash::addFile(folder / "x.log", "Log File", 1), -1);
    info.reportFolder = folder / "reports";
    ASSERT_EQ(platform::crash::install(info), 0);
    // A successful installation also erases the reason left by the two failures above.
    EXPECT_TRUE(platform::crash::lastErrorMessage().empty());
    // A second installation is refused rather than replacing the first, which stays active until
    // the uninstall below.
    EXPECT_EQ(platform::crash::install(info), -1);
    EXPECT_EQ(platform::crash::uninstall(), 0);
    EXPECT_EQ(platform::crash::uninstall(), -1);
}

TEST_F(CrashReport, AReportFolderThatCannotBeMadeIsRefused)
{
    // A regular file in the middle of the path makes creating the folder below it fail, whatever
    // rights the test runs with.
    std::ofstream(folder / "plain") << "a file, not a folder\n";
    platform::crash::InstallInfo info;
    info.reportFolder = folder / "plain" / "reports";
    EXPECT_EQ(platform::crash::install(info), -1);
    EXPECT_EQ(platform::crash::lastErrorMessage(),
        "Could not create the crash report folder " + info.reportFolder.string() + ".");
    // The refused installation must leave the reporter uninstalled, so adding a file and
    // uninstalling both fail.
    EXPECT_EQ(platform::crash::addFile(folder / "x.log", "Log File", 1), -1) << "not installed";
    EXPECT_EQ(platform::crash::uninstall(), -1);
    info.reportFolder = folder / "reports";
    EXPECT_EQ(platform::crash::install(info), 0) << "a usable folder is taken after a refused one";
}

// A path of exactly size bytes below base, made of nested folders.
fs::path pathOfSize(const fs::path& base, std::size_t size)
{
    std::string path = base.string();
    // Each round adds a slash and at most 200 letters, which stays below the usual limit of 255
    // bytes for one name. From a 40-byte base to 4000, nineteen rounds of 201 bytes reach 3859,
    // and a last one adds a slash and 140 letters. If exactly one byte were left the loop would
    // stop short, since a lone slash makes no folder; the caller therefore checks the size.
    while (path.size() + 1 < size)
        path += "/" + std::string(std::min<std::size_t>(200, size - path.size() - 1), 'd');
    return fs::path(path);
}

// The report folder leaves room for a report's own folder and file names below it: up to 4031 bytes
// it is taken and a report is written into it, from 4032 bytes on it is refused.
TEST_F(CrashReport, TheReportFolderMustLeaveRoomForTheReport)
{
    const struct
    {
        std::size_t size;
        // The limit is the 4096-byte path buffer less 64 bytes, so 4032 is the first size refused.
        // At 4031, "/crash-", a ten-digit time, a dash and a seven-digit process id bring the
        // folder to 4056 bytes, and "/crash.txt" to 4066, still inside the buffer.
        bool taken;
    } rows[] = { { 4000, true }, { 4031, true }, { 4032, false }, { 4095, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        platform::crash::InstallInfo info;
        info.reportFolder = pathOfSize(folder, row.size);
        ASSERT_EQ(info.reportFolder.native().size(), row.size);
        if (!row.taken) {
            EXPECT_EQ(platform::crash::install(info), -1);
            EXPECT_EQ(platform::crash::lastErrorMessage(), "No usable folder for crash reports was given.");
            // The length is checked before any folder is created, so a refusal leaves nothing on
            // disk.
            EXPECT_FALSE(fs::exists(info.reportFolder));
            continue;
        }
        ASSERT_EQ(platform::crash::install(info), 0);
        const fs::path report = platform::crash::writeReport(SIGABRT);
        ASSERT_FALSE(report.empty());
        // A report path cut off by a full buffer would not have this parent, or its summary could
        // not be read below.
        EXPECT_EQ(report.parent_path(), info.reportFolder);
        EXPECT_NE(readAll(report / "crash.txt").find("Signal: 6"), std::string::npos);
        // Needed before the next row, whose install would otherwise fail as already installed.
        EXPECT_EQ(platform::crash::uninstall(), 0);
    }
}

// An added file's path is kept whole: up to 4095 bytes it is taken, from 4096 bytes on refused.
TEST_F(CrashReport, AnAddedFilesPathMustFitItsRecord)
{
    platform::crash::InstallInfo info;
    info.reportFolder = folder / "reports";
    ASSERT_EQ(platform::crash::install(info), 0);
    const struct
    {
        std::size_t size;
        int result;
    } rows[] = { { 4095, 0 }, { 4096, -1 }, { 5000, -1 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        // The leading slash counts as one byte, hence one letter fewer than the wanted size.
        const std::string path = "/" + std::string(row.size - 1, 'f');
        // With flags 0 the file is only listed and never opened, so it need not exist; a single
        // name this long could not be created anyway.
        EXPECT_EQ(platform::crash::addFile(path, "Long", 0), row.result);
    }
    const fs::path report = platform::crash::writeReport(SIGSEGV);
    ASSERT_FALSE(report.empty());
    const std::string summary = readAll(report / "crash.txt");
    // 4094 letters and the slash make the 4095 bytes of the one accepted path, followed by its
    // description in brackets.
    EXPECT_NE(summary.find("File: /" + std::string(4094, 'f') + " (Long)\n"), std::string::npos);
    // Searches on from the first description: a second "File: " would mean that a refused path had
    // still been recorded.
    EXPECT_EQ(summary.find("File: ", summary.find("(Long)")), std::string::npos) << "one file listed";
}

// Sixteen files may be added; the seventeenth is refused and no report lists it. A new installation
// starts with none.
TEST_F(CrashReport, SixteenFilesAreListedAndNoMore)
{
    platform::crash::InstallInfo info;
    info.reportFolder = folder / "reports";
    // The second round shows that the count starts again: if the sixteen files of the first were
    // kept, its first addFile would already fail.
    for (int installation = 0; installation < 2; ++installation) {
        SCOPED_TRACE(installation);
        ASSERT_EQ(platform::crash::install(info), 0);
        for (int i = 1; i <= 17; ++i)
            EXPECT_EQ(platform::crash::addFile(folder / ("f" + std::to_string(i) + ".log"), "Log", 0),
                i <= 16 ? 0 : -1)
                << i;
        // The reason comes from the seventeenth file, as the accepted ones do not set or clear it.
        EXPECT_FALSE(platform::crash::lastErrorMessage().empty());
        const fs::path report = platform::crash::writeReport(SIGSEGV);
        ASSERT_FALSE(report.empty());
        const std::string summary = readAll(report / "crash.txt");
        std::size_t listed = 0;
        // Counts the "File: " labels, continuing one character past each match until none is left.
        for (std::size_t at = summary.find("File: "); at != std::string::npos;
             at = summary.find("File: ", at + 1))
            ++listed;
        EXPECT_EQ(listed, 16u);
        EXPECT_NE(summary.find("f16.log (Log)"), std::string::npos);
        EXPECT_EQ(summary.find("f17.log"), std::string::npos);
        EXPECT_EQ(platform::crash::uninstall(), 0);
        // Report folders are named by the time in seconds and the process id, so two reports
        // within one second share a folder. Removing it gives the next round a fresh one.
        fs::remove_all(report);
    }
}

TEST_F(CrashReport, TheSummaryNamesTheSignalInDecimal)
{
    platform::crash::InstallInfo info;
    info.reportFolder = folder / "reports";
    ASSERT_EQ(platform::crash::install(info), 0);
    // writeReport only records the number and raises nothing, so values that are no real signal
    // work too. The handler produces digits from the last to the first and then reverses them; 10,
    // 100 and 12345 would show a lost zero or a wrong order.
    for (const int signal : { 1, 9, 10, 19, 64, 100, 12345 }) {
        SCOPED_TRACE(signal);
        const fs::path report = platform::crash::writeReport(signal);
        ASSERT_FALSE(report.empty());
        // The line end belongs to the search, otherwise "Signal: 1" would also be found in
        // "Signal: 10".
        EXPECT_NE(readAll(report / "crash.txt").find("Signal: " + std::to_string(signal) + "\n"), std::string::npos)
            << readAll(report / "crash.txt");
        fs::remove_all(report);
    }
}

TEST_F(CrashReport, AReportCopiesTheAddedFiles)
{
    platform::crash::InstallInfo info;
    info.appName = "Trelliq Studio";
    info.appVersion = "2.2.3.200";
    info.reportFolder = folder / "reports";
    ASSERT_EQ(platform::crash::install(info), 0);
    // The unnamed stream is closed at the end of the statement, so the content is on disk before
    // the report copies it.
    std::ofstream(folder / "run.log") << "line one\n";
    std::ofstream(folder / "listed.txt") << "not copied\n";
    // Bit 1 of the flags asks for a copy of the content; with 0, as for the next file, only the
    // path and description are written to the summary.
    ASSERT_EQ(platform::crash::addFile(folder / "run.log", "Log File", 1), 0);
    ASSERT_EQ(platform::crash::addFile(folder / "listed.txt", "Listed", 0), 0);
    const fs::path report = platform::crash::writeReport(SIGSEGV);
    ASSERT_FALSE(report.empty());
    // The copy keeps the file's own name, without its folders, directly inside the report folder.
    EXPECT_EQ(readAll(report / "run.log"), "line one\n");
    EXPECT_FALSE(fs::exists(report / "listed.txt"));
    const std::string summary = readAll(report / "crash.txt");
    EXPECT_NE(summary.find("Application: Trelliq Studio\nVersion: 2.2.3.200\n"), std::string::npos);
    EXPECT_NE(summary.find("Signal: 11"), std::string::npos);
    EXPECT_NE(summary.find("(Log File)"), std::string::npos);
}

TEST_F(CrashReport, ACrashedChildLeavesItsLogAsItWasAndSaysWhereOnItsStandardError)
{
    const fs::path log = folder / "child.log";
    const fs::path errors = folder / "stderr.txt";
    // The crash has to end a process, so it happens in a child while the parent inspects what is
    // left. The child leaves with _exit on its error paths, which skips the test framework's
    // shutdown and this fixture's TearDown; the codes 5, 3 and 4 tell which step went wrong.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Sends the child's standard error to a file, so that the handler's message can be
        // compared afterwards.
        std::FILE* err = std::freopen(errors.c_str(), "w", stderr);
        if (!err)
            ::_exit(5);
        platform::crash::InstallInfo info;
        info.appName = "Sigbase++";
        info.reportFolder = folder / "reports";
        // Without this callback the log would still be empty on disk when the handler copies it.
        info.callback = flushChildLog;
        if (platform::crash::install(info) != 0)
            ::_exit(3);
        childLog = std::fopen(log.c_str(), "w");
        std::fputs("before the crash\n", childLog); // still in the stream's buffer
        // Added after the log is opened; the copy is made at crash time, so it holds what the
        // callback has flushed by then.
        platform::crash::addFile(log, "Log File", 1);
        ::raise(SIGSEGV);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The handler restores the default action and raises the signal again, so the parent must see
    // a death by signal and not an exit code.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(folder / "reports"))
        reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    // The text was only in the stream's buffer at the crash, so finding it here proves that the
    // callback ran before the copying.
    EXPECT_EQ(readAll(reports[0] / "child.log"), "before the crash\n");
    EXPECT_NE(readAll(reports[0] / "crash.txt").find("Signal: 11"), std::string::npos);
    // Compares the whole file, so the handler must write exactly this one line and nothing
    // besides.
    EXPECT_EQ(readAll(errors), "Sigbase++: fatal signal 11; crash report in " + reports[0].string() + "\n");
}

// A crash's report holds the crashing thread's stack, each frame as a module and an offset that
// addr2line resolves (the faulting function's frame among them), and the process's thread count;
// the lines before them are as they were.
TEST_F(CrashReport, TheReportHoldsTheCrashingThreadsStackAndTheThreadCount)
{
    const struct
    {
        const char* name;
        bool planted; ///< the planted fault, else an abort
        const char* function; ///< the function a frame resolves to
    } cases[] = { { "planted fault", true, "platform::crash::faultIfPlanted" }, { "abort", false, "TestBody" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so the count of one report below is not disturbed by the
        // other case.
        const fs::path reports = folder / (std::string("stack-") + (c.planted ? "segv" : "abort"));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::crash::InstallInfo info;
            info.appName = "Qwil";
            info.appVersion = "1.2";
            info.reportFolder = reports;
            if (platform::crash::install(info) != 0)
                ::_exit(3);
            // a second thread, waiting
            std::thread([] { ::pause(); }).detach();
            if (c.planted) {
                ::setenv("QOR_TEST_PLANTED_FAULT", "segv", 1);
                // The variable is set after the fork, so the parent and the later cases do not see
                // it.
                platform::crash::faultIfPlanted();
            } else {
                std::abort();
            }
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(reports))
            folders.push_back(entry.path());
        ASSERT_EQ(folders.size(), 1u);
        const std::string text = readAll(folders[0] / "crash.txt");
        const std::string signal = std::to_string(c.planted ? SIGSEGV : SIGABRT);
        // rfind from position 0 matches only at the start of the text, so this fixes the order of
        // the opening lines with nothing in between. A forked child starts with just the thread
        // that called fork; the waiting thread makes it two.
        EXPECT_EQ(text.rfind("Application: Qwil\nVersion: 1.2\nSignal: " + signal + "\nThreads: 2\nStack:\n#0 ", 0), 0u) << text;
        EXPECT_EQ(platform::crash::testing::unreadableStack(text, c.function), "");
        const std::vector<platform::crash::testing::ReportFrame> frames = platform::crash::testing::reportFrames(text);
        // A frame without a module cannot be resolved to a function, so none may occur.
        EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const auto& f) { return f.module.empty(); }), 0) << text;
        // nothing after the stack
        ASSERT_FALSE(frames.empty());
        // Takes as many characters from the end as the last frame's line has, plus one for its
        // line end; any text after the stack would shift the comparison.
        EXPECT_EQ(text.substr(text.size() - frames.back().line.size() - 1), frames.back().line + "\n") << text;
    }
}

// Whatever the program's callback leaves behind (here the fatal signal blocked), a crash ends the
// process with the signal's own status after its report, never with a normal exit.
int blockFatalSignals()
{
    sigset_t all;
    ::sigemptyset(&all);
    // The callback runs on the crashing thread, so the mask it sets applies where the handler
    // later raises the signal again. A blocked signal would merely stay pending there, and the
    // handler would go on to its _exit: status 139 for SIGSEGV instead of a death by signal.
    for (const int signal : { SIGSEGV, SIGABRT, SIGBUS })
        ::sigaddset(&all, signal);
    ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
    return 0;
}

TEST_F(CrashReport, ACrashEndsWithTheSignalsStatusEvenWhenTheSignalIsBlocked)
{
    // Both signals start from raise, so the cases differ only in the signal number.
    for (const int fatal : { SIGSEGV, SIGABRT }) {
        SCOPED_TRACE(fatal);
        const fs::path reports = folder / ("blocked-" + std::to_string(fatal));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::crash::InstallInfo info;
            info.reportFolder = reports;
            info.callback = blockFatalSignals;
            if (platform::crash::install(info) != 0)
                ::_exit(3);
            ::raise(fatal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // On failure the message shows the exit status, which tells a failed installation (3) from
        // a signal that did not end the process.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        EXPECT_EQ(WTERMSIG(status), fatal);
        // Exactly one entry shows that raising the signal again did not enter the handler a second
        // time and write another report.
        EXPECT_EQ(std::distance(fs::directory_iterator(reports), fs::directory_iterator()), 1);
    }
}

TEST(CrashReporterVersion, IsTheOneTheProgramExpects)
{
    const platform::crash::Version v = platform::crash::reporterVersion();
    EXPECT_EQ((v.major * 10 + v.minor) * 100 + v.revision, 1403);
}

// The planted fault of the test builds: only the exact word "segv" makes the call fault.
TEST(PlantedFault, FaultsOnlyWhenPlanted)
{
    const struct
    {
        const char* value; // null: not set
        // "seg" and "segv2" rule out a comparison by prefix in either direction, "SEGV" one that
        // ignores case, and the empty text a mere check that the variable is set.
        bool faults;
    } cases[] = { { nullptr, false }, { "segv", true }, { "", false }, { "segv2", false }, { "seg", false },
        { "SEGV", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Setting or removing the variable explicitly keeps a value inherited from the test
            // run from deciding the result.
            if (c.value)
                ::setenv("QOR_TEST_PLANTED_FAULT", c.value, 1);
            else
                ::unsetenv("QOR_TEST_PLANTED_FAULT");
            // The default action, also where a sanitizer keeps a handler of its own.
            ::signal(SIGSEGV, SIG_DFL);
            // No reporter is installed in this child, so a fault ends it directly by the default
            // action.
            platform::crash::faultIfPlanted();
            ::_exit(7);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (c.faults) {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), SIGSEGV);
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            // Status 7 is reached only when the call returns, so it tells a harmless call from any
            // other way of ending.
            EXPECT_EQ(WEXITSTATUS(status), 7);
        }
    }
}

} // namespace
