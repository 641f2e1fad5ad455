// Tests of command-line splitting, spawning, exit codes and reaping.
#include "platform/process/process.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pp = platform::process;
using Args = std::vector<std::string>;

using qor::testing::openDescriptorCount;
using qor::testing::zombieChildren;

namespace {

std::string readAll(int fd)
{
    std::string out;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

struct RunResult
{
    std::string out;
    std::uint32_t code = 0;
};

RunResult run(const Args& argv)
{
    int fds[2];
    EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    pp::SpawnOptions options;
    options.stdoutFd = fds[1];
    pid_t pid = pp::spawn(argv, options);
    close(fds[1]);
    RunResult r;
    r.out = readAll(fds[0]);
    close(fds[0]);
    r.code = pp::exitCodeFromWaitStatus(pp::reap(pid));
    return r;
}

} // namespace

TEST(ProcessCommandLine, FollowsTheRuntimeQuotingRules)
{
    struct Case
    {
        const char* name;
        const char* line;
        Args args;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"blank", "  \t ", {}},
        {"single", "prog", {"prog"}},
        {"blanks between", "  prog   a\tb  ", {"prog", "a", "b"}},
        {"quoted program with blank", "\"/opt/my tools/prog\" x", {"/opt/my tools/prog", "x"}},
        {"program keeps backslashes", "C:\\dir\\prog.exe a", {"C:\\dir\\prog.exe", "a"}},
        {"program quote joins", "\"a b\"c d", {"a bc", "d"}},
        {"quoted argument", "p \"a b\" c", {"p", "a b", "c"}},
        {"empty quoted argument", "p \"\" c", {"p", "", "c"}},
        {"doubled quote inside quotes", "p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},
        {"escaped quote", "p a\\\"b", {"p", "a\"b"}},
        {"even backslashes before quote", "p \"a\\\\\" b", {"p", "a\\", "b"}},
        {"odd backslashes before quote", "p a\\\\\\\"b", {"p", "a\\\"b"}},
        {"backslashes without quote", "p a\\\\b\\", {"p", "a\\\\b\\"}},
        {"unterminated quote", "p \"a b", {"p", "a b"}},
        {"quote in the middle", "p a\"b c\"d", {"p", "ab cd"}},
        {"utf-8 passes through", "p \xc3\xa4\xe2\x82\xac", {"p", "\xc3\xa4\xe2\x82\xac"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pp::splitCommandLine(c.line), c.args);
    }
}

TEST(ProcessCommandLine, ArgumentsReachTheChildUnchanged)
{
    Args argv = pp::splitCommandLine(std::string("\"") + CHILD_HELPER +
                                     "\" args \"two words\" \"q\"\"uote\" back\\\\slash \"\"");
    RunResult r = run(argv);
    EXPECT_EQ(r.out, "[two words]\n[q\"uote]\n[back\\\\slash]\n[]\n");
    EXPECT_EQ(r.code, 0u);
}

TEST(ProcessExitCodes, MapWaitStatusesAndClassifyCrashes)
{
    struct Case
    {
        const char* name;
        Args argv;
        std::uint32_t code;
        bool crash;
    };
    const Case cases[] = {
        {"success", {CHILD_HELPER, "exit", "0"}, 0, false},
        {"code 1", {CHILD_HELPER, "exit", "1"}, 1, false},
        {"code -1 is 255 on this system", {CHILD_HELPER, "exit", "-1"}, 255, false},
        {"segmentation fault", {CHILD_HELPER, "crash"}, pp::crashCodeBase + SIGSEGV, true},
        {"abort", {CHILD_HELPER, "abort"}, pp::crashCodeBase + SIGABRT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run(c.argv);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(pp::isCrashCode(r.code), c.crash);
    }
}

TEST(ProcessExitCodes, CrashRangeBoundaries)
{
    struct Case
    {
        std::uint32_t code;
        bool crash;
    };
    const Case cases[] = {{0, false},           {1, false},          {0x7FFFFFFF, false}, {0x80000000, true},
                          {0xC0000005, true},   {0xCFFFFFFF, true},  {0xD0000000, false}, {0xFFFFFFFF, false},
                          {0xFACE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(pp::isCrashCode(c.code), c.crash);
    }
    EXPECT_EQ(pp::exitCodeFromWaitStatus(-1), 0xFFFFFFFFu);
}

TEST(ProcessSpawn, MissingProgramThrowsWithErrno)
{
    int before = openDescriptorCount();
    for (const Args& argv : {Args{"/nonexistent/program"}, Args{"no-such-program-anywhere-xyz"}, Args{""}, Args{}}) {
        try {
            pp::spawn(argv);
            ADD_FAILURE() << "no exception";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code().value(), ENOENT);
        }
    }
    EXPECT_EQ(openDescriptorCount(), before);
    EXPECT_EQ(zombieChildren(), 0);
}

TEST(ProcessSpawn, ChildSeesOnlyItsStandardDescriptors)
{
    // An extra descriptor without close-on-exec must not reach the child.
    int leaky = open("/dev/null", O_RDONLY);
    ASSERT_GE(leaky, 0);
    RunResult r = run({CHILD_HELPER, "fds"});
    close(leaky);
    EXPECT_EQ(r.out, "3\n");
}

// A standard descriptor given as itself reaches the child even when it is marked close-on-exec.
TEST(ProcessSpawn, AStandardDescriptorInPlaceReachesTheChild)
{
    for (const bool closeOnExec : { true, false }) {
        SCOPED_TRACE(closeOnExec ? "close-on-exec" : "inherited");
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        const pid_t tester = fork();
        ASSERT_GE(tester, 0);
        if (tester == 0) {
            // The pipe becomes this process's standard output, then the child is given fd 1 as it is.
            if (dup3(p[1], 1, closeOnExec ? O_CLOEXEC : 0) != 1)
                _exit(3);
            close(p[0]);
            close(p[1]);
            try {
                platform::process::SpawnOptions options;
                options.stdoutFd = 1;
                const int status = platform::process::reap(platform::process::spawn({ "/bin/echo", "through" }, options));
                _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 4);
            } catch (...) {
                _exit(5);
            }
        }
        close(p[1]);
        std::string out;
        char buffer[64];
        ssize_t n;
        while ((n = read(p[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        close(p[0]);
        int status = 0;
        ASSERT_EQ(waitpid(tester, &status, 0), tester);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(out, "through\n");
    }
}

TEST(ProcessSpawn, ExitDescriptorAndReapLeaveNothingBehind)
{
    int before = openDescriptorCount();
    pid_t pid = pp::spawn({CHILD_HELPER, "sleep"});
    int exitFd = pp::openExitDescriptor(pid);
    EXPECT_FALSE(pp::hasExited(pid));
    if (exitFd >= 0) {
        pollfd p{exitFd, POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 50), 0);
    }
    EXPECT_TRUE(pp::sendSignal(pid, SIGKILL));
    if (exitFd >= 0) {
        pollfd p{exitFd, POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 5000), 1);
        close(exitFd);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pp::hasExited(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(pp::hasExited(pid));
    EXPECT_EQ(pp::exitCodeFromWaitStatus(pp::reap(pid)), pp::crashCodeBase + SIGKILL);
    EXPECT_EQ(pp::reap(pid), -1);
    EXPECT_FALSE(pp::sendSignal(pid, 0));
    EXPECT_EQ(openDescriptorCount(), before);
    EXPECT_EQ(zombieChildren(), 0);
}

TEST(ProcessSpawn, DetachedChildRunsAndIsReaped)
{
    auto marker = qor::testing::scratchFolder() / "started";
    pp::spawnDetached({CHILD_HELPER, "touch", marker.string()});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((!std::filesystem::exists(marker) || zombieChildren() != 0) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_EQ(zombieChildren(), 0);
    EXPECT_THROW(pp::spawnDetached({"/nonexistent/program"}), std::system_error);
}

TEST(ProcessSpawn, WriteAllDeliversEverythingAndSurvivesAGoneReader)
{
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    std::string sent(1 << 20, 'x');
    std::string received;
    std::thread reader([&] {
        received = readAll(fds[0]);
        close(fds[0]);
    });
    EXPECT_FALSE(pp::writeAll(fds[1], sent.data(), sent.size()));
    close(fds[1]);
    reader.join();
    EXPECT_EQ(received.size(), sent.size());

    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    close(fds[0]);
    EXPECT_EQ(pp::writeAll(fds[1], "x", 1), std::error_code(EPIPE, std::generic_category()));
    close(fds[1]);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST(ProcessSignals, OnlyAChildOfItsOwnNumberIsSignalled)
{
    // Signal 0 asks only whether the target exists: 0 and negative numbers would name whole
    // process groups, which are never a child.
    for (pid_t pid : { pid_t(0), pid_t(-1), pid_t(-getpgrp()) }) {
        SCOPED_TRACE(pid);
        EXPECT_FALSE(pp::sendSignal(pid, 0));
    }
    pid_t child = pp::spawn({CHILD_HELPER, "sleep"});
    EXPECT_TRUE(pp::sendSignal(child, 0));
    EXPECT_TRUE(pp::sendSignal(child, SIGKILL));
    EXPECT_EQ(pp::exitCodeFromWaitStatus(pp::reap(child)), pp::crashCodeBase + SIGKILL);
}
