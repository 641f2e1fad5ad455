// Tests of child processes: output, input, outcomes, errors, pipe names and clean-up.
#include "vork/process/process.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <regex>
#include <set>
#include <unistd.h>

using namespace vork;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
namespace fs = std::filesystem;

using qor::testing::openDescriptorCount;
using qor::testing::zombieChildren;

namespace {

std::size_t runtimeEntries()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(std::getenv("XDG_RUNTIME_DIR")))
        ++n;
    return n;
}

String helper(const std::string& arguments)
{
    const std::string line = "\"" CHILD_HELPER "\" " + arguments;
    return String::fromUtf8(line.data(), line.size());
}

// Records what a process reports.
class Watcher : public GuardedObject
{
public:
    explicit Watcher(Process& p)
    {
        p.finished().connect(this, &Watcher::onFinished);
        p.stdoutAvailable().connect(this, &Watcher::onStdout);
        p.stderrAvailable().connect(this, &Watcher::onStderr);
    }
    void onFinished(int code, ProcessStatus status)
    {
        ++finishedCount;
        exitCode = code;
        endStatus = status;
    }
    void onStdout() { ++stdoutNotices; }
    void onStderr() { ++stderrNotices; }
    bool waitFinished(int ms = 10000)
    {
        return pumpUntil([this] { return finishedCount > 0; }, ms);
    }

    int finishedCount = 0;
    int exitCode = 0;
    ProcessStatus endStatus = ProcessStatus::NotStarted;
    int stdoutNotices = 0;
    int stderrNotices = 0;
};

class ProcessTest : public ::testing::Test
{
protected:
    // One process run first, so that the toolkit's own lazily made descriptors (the event loop's
    // wake-up pipe) exist before any count is taken.
    static void SetUpTestSuite()
    {
        Process p;
        p.start(helper("exit 0"));
        pumpUntil([&] { return p.status() == ProcessStatus::Exited; });
    }
    void SetUp() override
    {
        fdsBefore_ = openDescriptorCount();
        runtimeBefore_ = runtimeEntries();
    }
    void TearDown() override
    {
        pumpFor(20);
        EXPECT_EQ(openDescriptorCount(), fdsBefore_) << "descriptors leaked";
        EXPECT_EQ(zombieChildren(), 0);
        EXPECT_EQ(runtimeEntries(), runtimeBefore_) << "pipe names left behind";
    }

    int fdsBefore_ = 0;
    std::size_t runtimeBefore_ = 0;
};

} // namespace

TEST_F(ProcessTest, OutputArrivesAndTheEndIsReported)
{
    Process p;
    Watcher w(p);
    p.start(helper("out \"hello world\" 3"));
    EXPECT_EQ(p.status(), ProcessStatus::Running);
    EXPECT_GT(p.processId(), 0u);
    EXPECT_EQ(p.commandLine(), helper("out \"hello world\" 3"));
    ASSERT_TRUE(w.waitFinished());
    EXPECT_EQ(w.finishedCount, 1);
    EXPECT_EQ(w.exitCode, 3);
    EXPECT_EQ(w.endStatus, ProcessStatus::Exited);
    EXPECT_EQ(p.status(), ProcessStatus::Exited);
    EXPECT_EQ(p.exitCode(), 3u);
    EXPECT_EQ(w.stdoutNotices, 1);
    EXPECT_EQ(p.takeStdout(), "hello world");
    EXPECT_EQ(p.takeStdout(), "");
    EXPECT_EQ(p.takeStderr(), "");
    pumpFor(50);
    EXPECT_EQ(w.finishedCount, 1);
}

TEST_F(ProcessTest, StandardErrorSeparateOrMerged)
{
    {
        Process p;
        Watcher w(p);
        p.start(helper("both"));
        ASSERT_TRUE(w.waitFinished());
        EXPECT_EQ(p.takeStdout(), "out1\nout2\n");
        EXPECT_EQ(p.takeStderr(), "err\n");
        EXPECT_EQ(w.stderrNotices, 1);
    }
    {
        Process p;
        Watcher w(p);
        p.setMergeStderr(true);
        p.start(helper("both"));
        EXPECT_TRUE(p.stderrPipeName().empty()); // no error pipe exists
        ASSERT_TRUE(w.waitFinished());
        EXPECT_EQ(p.takeStdout(), "out1\nerr\nout2\n");
        EXPECT_EQ(p.takeStderr(), "");
        EXPECT_EQ(w.stderrNotices, 0);
    }
}

TEST_F(ProcessTest, InputIsWrittenToTheChild)
{
    Process p;
    Watcher w(p);
    p.start(helper("cat"));
    std::string big;
    for (int i = 0; big.size() < 300000; ++i)
        big += "line " + std::to_string(i) + "\n";
    p.writeStdin("first\n");
    p.writeStdin(big);
    p.closeStdin();
    ASSERT_TRUE(w.waitFinished());
    EXPECT_EQ(w.endStatus, ProcessStatus::Exited);
    std::string out = p.takeStdout();
    EXPECT_EQ(out.size(), 6 + big.size());
    EXPECT_TRUE(out == "first\n" + big);
    EXPECT_THROW(p.writeStdin("x"), WinApiException);
}

TEST_F(ProcessTest, OutcomesAndExitCodes)
{
    struct Case
    {
        const char* name;
        const char* args;
        std::uint32_t code;
        ProcessStatus status;
    };
    const Case cases[] = {
        {"success", "exit 0", 0, ProcessStatus::Exited},
        {"failure", "exit 1", 1, ProcessStatus::Exited},
        {"minus one", "exit -1", 255, ProcessStatus::Exited},
        {"segmentation fault", "crash", 0xC0000000u + SIGSEGV, ProcessStatus::Crashed},
        {"abort", "abort", 0xC0000000u + SIGABRT, ProcessStatus::Crashed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Process p;
        Watcher w(p);
        p.start(helper(c.args));
        ASSERT_TRUE(w.waitFinished());
        EXPECT_EQ(w.endStatus, c.status);
        EXPECT_EQ(static_cast<std::uint32_t>(w.exitCode), c.code);
        EXPECT_EQ(p.exitCode(), c.code);
    }
}

TEST_F(ProcessTest, KillCloseAndStubbornChildren)
{
    struct Case
    {
        const char* name;
        const char* args;
        bool closeFirst;
        int closeWaitMs; // how long a close request gets before the kill
        ProcessStatus status;
        std::uint32_t code;
    };
    const Case cases[] = {
        {"killed", "sleep", false, 0, ProcessStatus::Killed, kKilledExitCode},
        {"closed", "sleep", true, 10000, ProcessStatus::Closed, 0xC0000000u + SIGTERM},
        {"ignores close, then killed", "stubborn", true, 300, ProcessStatus::Killed, kKilledExitCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Process p;
        Watcher w(p);
        p.start(helper(c.args));
        ASSERT_TRUE(pumpUntil([&] { return w.stdoutNotices > 0; }));
        EXPECT_EQ(p.takeStdout(), "ready\n");
        if (c.closeFirst) {
            p.close();
            EXPECT_EQ(p.status(), ProcessStatus::Closing);
            pumpUntil([&] { return w.finishedCount > 0; }, c.closeWaitMs);
        }
        if (w.finishedCount == 0) {
            p.terminate();
            EXPECT_EQ(p.status(), ProcessStatus::Killing);
        }
        ASSERT_TRUE(w.waitFinished());
        EXPECT_EQ(w.endStatus, c.status);
        EXPECT_EQ(static_cast<std::uint32_t>(w.exitCode), c.code);
    }
}

TEST_F(ProcessTest, StartErrorsAreExceptions)
{
    struct Case
    {
        const char* name;
        String commandLine;
        std::uint32_t code;
    };
    const Case cases[] = {
        {"missing program", String("/nonexistent/program --flag"), 2},
        {"not in the search path", String("no-such-program-xyz"), 2},
        {"empty command line", String(""), 2},
        {"a folder", String("/tmp"), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Process p;
        Watcher w(p);
        try {
            p.start(c.commandLine);
            ADD_FAILURE() << "started";
        } catch (const WinApiException& e) {
            EXPECT_TRUE(e.message().StartsWith(L"CreateProcess"));
            EXPECT_EQ(e.code(), c.code);
        }
        EXPECT_EQ(p.status(), ProcessStatus::StartFailed);
        pumpFor(20);
        EXPECT_EQ(w.finishedCount, 0);
        // The object stays usable.
        p.start(helper("exit 4"));
        ASSERT_TRUE(w.waitFinished());
        EXPECT_EQ(w.exitCode, 4);
    }
    EXPECT_THROW(startDetached(String("/nonexistent/program")), WinApiException);
}

TEST_F(ProcessTest, StartingTwiceKeepsTheRunningChild)
{
    Process p;
    Watcher w(p);
    p.start(helper("sleep"));
    const std::uint32_t pid = p.processId();
    try {
        p.start(helper("exit 0"));
        ADD_FAILURE() << "second start accepted";
    } catch (const WinApiException&) {
        ADD_FAILURE() << "wrong exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), String("Process already running"));
    }
    EXPECT_EQ(p.status(), ProcessStatus::Running);
    EXPECT_EQ(p.processId(), pid);
    EXPECT_EQ(kill(static_cast<pid_t>(pid), 0), 0);
    ASSERT_TRUE(pumpUntil([&] { return w.stdoutNotices > 0; }));
    EXPECT_EQ(p.takeStdout(), "ready\n");

    // After a kill the object starts again; the old end is reported first.
    p.terminate();
    p.start(helper("out again"));
    EXPECT_EQ(w.finishedCount, 1);
    EXPECT_EQ(w.endStatus, ProcessStatus::Killed);
    EXPECT_NE(p.processId(), pid);
    ASSERT_TRUE(pumpUntil([&] { return w.finishedCount == 2; }));
    EXPECT_EQ(w.endStatus, ProcessStatus::Exited);
    EXPECT_EQ(p.takeStdout(), "again");

    // A restart while a close request is ignored does not wait for ever.
    p.start(helper("stubborn"));
    ASSERT_TRUE(pumpUntil([&] { return w.stdoutNotices > 2; }));
    p.close();
    p.start(helper("exit 0"));
    EXPECT_EQ(w.finishedCount, 3);
    EXPECT_EQ(w.endStatus, ProcessStatus::Killed);
    ASSERT_TRUE(pumpUntil([&] { return w.finishedCount == 4; }));
}

TEST_F(ProcessTest, OneNoticePerBurstAndAllLinesOnce)
{
    Process p;
    Watcher w(p);
    p.start(helper("lines 10"));
    ASSERT_TRUE(w.waitFinished());
    EXPECT_EQ(w.stdoutNotices, 1); // nobody took the text, so no second notice
    std::string expected;
    for (int i = 0; i < 10; ++i)
        expected += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(p.takeStdout(), expected);
    EXPECT_EQ(p.takeStdout(), "");

    // Three megabytes pass through the 1 MiB reads unchanged.
    p.start(helper("big 3000000"));
    ASSERT_TRUE(pumpUntil([&] { return w.finishedCount == 2; }));
    std::string big = p.takeStdout();
    ASSERT_EQ(big.size(), 3000000u);
    bool pattern = true;
    for (std::size_t i = 0; i < big.size() && pattern; ++i)
        pattern = big[i] == static_cast<char>('a' + i % 26);
    EXPECT_TRUE(pattern);
}

TEST_F(ProcessTest, PipeNamesFollowTheScheme)
{
    const std::regex scheme(R"(\\\\\.\\pipe\\vork-([0-9A-F]{8})-([0-9]+))");
    Process a, b;
    Watcher wa(a), wb(b);
    a.start(helper("sleep"));
    b.start(helper("sleep"));
    std::vector<std::string> names;
    for (const String& n : {a.stdinPipeName(), a.stdoutPipeName(), a.stderrPipeName(), b.stdinPipeName(),
                            b.stdoutPipeName(), b.stderrPipeName()}) {
        std::string name = toUtf8(n);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(name, m, scheme)) << name;
        names.push_back(name);
        EXPECT_TRUE(fs::exists(fs::path(std::getenv("XDG_RUNTIME_DIR")) / name.substr(9)));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "two pipes share a name";

    // Pipes made within the same millisecond share the stamp and count up through the busy names.
    std::smatch in, out, err;
    std::string si = toUtf8(a.stdinPipeName()), so = toUtf8(a.stdoutPipeName()), se = toUtf8(a.stderrPipeName());
    std::regex_match(si, in, scheme);
    std::regex_match(so, out, scheme);
    std::regex_match(se, err, scheme);
    if (in[1] == out[1] && out[1] == err[1]) {
        EXPECT_EQ(in[2], "0");
        EXPECT_EQ(out[2], "1");
        EXPECT_EQ(err[2], "2");
    }
    a.terminate();
    b.terminate();
    ASSERT_TRUE(wa.waitFinished());
    ASSERT_TRUE(wb.waitFinished());
}

// The stamp: the system time in 100 ns units since 1601 (whole milliseconds), its two 32-bit halves
// and the process id XORed together.
TEST_F(ProcessTest, PipeStampComesFromTheClockAndTheProcessId)
{
    using namespace std::chrono;
    auto nowMs = [] { return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(); };
    const std::int64_t before = nowMs();
    Process p;
    Watcher w(p);
    p.start(helper("sleep"));
    const std::int64_t after = nowMs();
    std::set<std::string> stamps;
    for (std::int64_t ms = before; ms <= after; ++ms) {
        const std::uint64_t units = std::uint64_t(ms) * 10000u + 11644473600ull * 10000000u;
        const std::uint32_t stamp = std::uint32_t(units >> 32) ^ std::uint32_t(units & 0xFFFFFFFFu) ^ std::uint32_t(getpid());
        char text[9];
        std::snprintf(text, sizeof text, "%08X", stamp);
        stamps.insert(text);
    }
    const std::string name = toUtf8(p.stdinPipeName());
    const std::string prefix = "\\\\.\\pipe\\vork-";
    ASSERT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
    EXPECT_EQ(stamps.count(name.substr(prefix.size(), 8)), 1u) << name;
    p.terminate();
    ASSERT_TRUE(w.waitFinished());
}

TEST_F(ProcessTest, PollFinishedEndsSynchronously)
{
    Process p;
    Watcher w(p);
    p.start(helper("out done 7"));
    for (int i = 0; i < 50 && w.finishedCount == 0; ++i)
        p.pollFinished(); // no event loop runs here
    ASSERT_EQ(w.finishedCount, 1);
    EXPECT_EQ(w.exitCode, 7);
    EXPECT_EQ(p.takeStdout(), "done");
    pumpFor(100);
    EXPECT_EQ(w.finishedCount, 1); // the monitor's late notice is dropped

    Process idle;
    idle.pollFinished();
    idle.close();
    idle.terminate();
    EXPECT_EQ(idle.status(), ProcessStatus::NotStarted);
}

TEST_F(ProcessTest, DestroyingARunningProcessKillsAndReapsTheChild)
{
    pid_t pid;
    {
        RefCountedGuardedPtr<Process> p(new Process);
        p->start(helper("sleep"));
        pid = static_cast<pid_t>(p->processId());
        EXPECT_EQ(kill(pid, 0), 0);
    }
    EXPECT_NE(kill(pid, 0), 0);

    // A receiver may drop the last reference from inside the end notice.
    RefCountedGuardedPtr<Process> held(new Process);
    GuardedPtr<Process> watch(held.get());
    bool called = false;
    held->finished().connect(nullptr, [&](int, ProcessStatus) {
        called = true;
        held.reset();
    });
    held->start(helper("exit 0"));
    ASSERT_TRUE(pumpUntil([&] { return called; }));
    EXPECT_FALSE(watch);
}

TEST_F(ProcessTest, DetachedProgramsRunOnTheirOwn)
{
    fs::path marker = qor::testing::scratchFolder() / "detached ran";
    startDetached(helper("touch \"" + marker.string() + "\""));
    EXPECT_TRUE(pumpUntil([&] { return fs::exists(marker) && zombieChildren() == 0; }));
}
