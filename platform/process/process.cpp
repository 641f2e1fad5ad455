// posix_spawn based child processes.
#include "platform/process/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform::process {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

class SpawnSetup
{
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attr_);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attr_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attr_;
};

void check(int rc, const char* what)
{
    if (rc != 0)
        throw std::system_error(rc, std::generic_category(), what);
}

} // namespace

std::vector<std::string> splitCommandLine(std::string_view line)
{
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && isBlank(line[i]))
        ++i;
    if (i == n)
        return args;

    // The program name: quotes only group, backslashes are literal.
    std::string program;
    bool quoted = false;
    for (; i < n; ++i) {
        char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && isBlank(c))
            break;
        program += c;
    }
    args.push_back(std::move(program));

    for (;;) {
        while (i < n && isBlank(line[i]))
            ++i;
        if (i == n)
            break;
        std::string arg;
        quoted = false;
        while (i < n) {
            char c = line[i];
            if (c == '\\') {
                std::size_t slashes = 0;
                while (i < n && line[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
                continue;
            }
            if (c == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            if (!quoted && isBlank(c))
                break;
            arg += c;
            ++i;
        }
        args.push_back(std::move(arg));
    }
    return args;
}

pid_t spawn(const std::vector<std::string>& argv, const SpawnOptions& options)
{
    if (argv.empty() || argv[0].empty())
        throw std::system_error(ENOENT, std::generic_category(), "posix_spawn");

    SpawnSetup setup;
    const int fds[3] = {options.stdinFd, options.stdoutFd, options.stderrFd};
    for (int target = 0; target < 3; ++target) {
        if (fds[target] < 0)
            continue;
        // A descriptor already in place needs no dup2, which would keep its close-on-exec flag.
        if (fds[target] == target) {
            int flags = fcntl(target, F_GETFD);
            if (flags >= 0 && (flags & FD_CLOEXEC))
                fcntl(target, F_SETFD, flags & ~FD_CLOEXEC);
            continue;
        }
        check(posix_spawn_file_actions_adddup2(&setup.actions_, fds[target], target), "posix_spawn");
    }
    if (options.detached && options.stdinFd < 0)
        check(posix_spawn_file_actions_addopen(&setup.actions_, 0, "/dev/null", O_RDONLY, 0), "posix_spawn");
    check(posix_spawn_file_actions_addclosefrom_np(&setup.actions_, 3), "posix_spawn");

    sigset_t defaults;
    sigfillset(&defaults);
    sigdelset(&defaults, SIGKILL);
    sigdelset(&defaults, SIGSTOP);
    sigset_t noMask;
    sigemptyset(&noMask);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (options.detached)
        flags |= POSIX_SPAWN_SETSID;
    check(posix_spawnattr_setsigdefault(&setup.attr_, &defaults), "posix_spawn");
    check(posix_spawnattr_setsigmask(&setup.attr_, &noMask), "posix_spawn");
    check(posix_spawnattr_setflags(&setup.attr_, flags), "posix_spawn");

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    check(posix_spawnp(&pid, args[0], &setup.actions_, &setup.attr_, args.data(), environ), "posix_spawn");
    return pid;
}

void spawnDetached(const std::vector<std::string>& argv)
{
    SpawnOptions options;
    options.detached = true;
    pid_t pid = spawn(argv, options);
    std::thread([pid] { reap(pid); }).detach();
}

int openExitDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    long fd = syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#else
    (void)pid;
#endif
    return -1;
}

bool hasExited(pid_t pid)
{
    siginfo_t info{};
    for (;;) {
        int rc = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (rc == 0)
            return info.si_pid == pid;
        if (errno != EINTR)
            return false;
    }
}

int reap(pid_t pid)
{
    int status = 0;
    for (;;) {
        pid_t rc = waitpid(pid, &status, 0);
        if (rc == pid)
            return status;
        if (rc < 0 && errno == EINTR)
            continue;
        return -1;
    }
}

std::uint32_t exitCodeFromWaitStatus(int status)
{
    if (status == -1)
        return 0xFFFFFFFFu;
    if (WIFEXITED(status))
        return static_cast<std::uint32_t>(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return crashCodeBase + static_cast<std::uint32_t>(WTERMSIG(status));
    return 0xFFFFFFFFu;
}

bool sendSignal(pid_t pid, int signal)
{
    return pid > 0 && ::kill(pid, signal) == 0;
}

std::error_code writeAll(int fd, const void* data, std::size_t size)
{
    // SIGPIPE is held back on this thread; one raised by our own write is taken away again.
    sigset_t pipeSignal, old, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);

    std::error_code result;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.assign(errno, std::generic_category());
            break;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    if (result.value() == EPIPE && !wasPending) {
        timespec zero{};
        while (sigtimedwait(&pipeSignal, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return result;
}

} // namespace platform::process
