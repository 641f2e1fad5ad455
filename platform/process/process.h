// Child processes on POSIX: command-line splitting, posix_spawn with chosen standard descriptors,
// waiting through a pidfd, and exit statuses as 32-bit exit codes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform::process {

/// Splits a single command line into arguments with the quoting rules of a Windows C runtime:
/// the first token (the program) ends at a blank outside double quotes and its quotes are dropped;
/// in later tokens 2n backslashes before a quote give n backslashes and the quote opens or closes
/// quoting, 2n+1 give n backslashes and a literal quote, "" inside quotes gives one quote, and other
/// backslashes are literal. Never fails; an empty or blank line gives no arguments.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

/// Standard descriptors for a child: each one >= 0 becomes the child's 0, 1 or 2; -1 keeps the parent's.
struct SpawnOptions
{
    int stdinFd = -1;
    int stdoutFd = -1;
    int stderrFd = -1;
    /// New session; standard input from /dev/null unless stdinFd is given.
    bool detached = false;
};

/// Starts argv[0] (searched in PATH when it holds no '/') with the given arguments and the parent's
/// environment. The child gets no descriptor above 2 and default signal handling.
/// Throws std::system_error with the errno (ENOENT for a missing program, EACCES, ...).
pid_t spawn(const std::vector<std::string>& argv, const SpawnOptions& options = {});

/// Starts a program that nobody waits for: detached, and reaped in the background so that it never
/// stays a zombie. Throws std::system_error like spawn().
void spawnDetached(const std::vector<std::string>& argv);

/// A descriptor that becomes readable when the child ends (Linux pidfd), or -1 when the kernel has none.
/// The caller closes it.
int openExitDescriptor(pid_t pid);

/// True when the child has ended; does not reap it. False also when pid is not a child of ours.
bool hasExited(pid_t pid);

/// Waits for the child to end and reaps it; returns the raw wait status, or -1 when pid is not
/// (or no longer) a child of ours.
int reap(pid_t pid);

/// The child's exit code as a 32-bit number: the exit status for a normal end, and crashCodeBase plus
/// the signal number for a death by signal (so 0xC000000B for SIGSEGV). -1 maps to 0xFFFFFFFF.
std::uint32_t exitCodeFromWaitStatus(int waitStatus);

/// Exit codes from crashCodeBase up to 0xCFFFFFFF count as crashes; every signal death lands there.
inline constexpr std::uint32_t crashCodeBase = 0xC0000000u;

/// Whether an exit code counts as a crash: 0x80000000 to 0xCFFFFFFF inclusive.
constexpr bool isCrashCode(std::uint32_t code)
{
    return static_cast<std::uint32_t>(code + 0x80000000u) <= 0x4FFFFFFFu;
}

/// Sends a signal; false when the child no longer exists.
bool sendSignal(pid_t pid, int signal);

/// Writes all bytes to a (blocking) descriptor. A reader that went away gives EPIPE instead of
/// SIGPIPE. Returns the errno of a failure, empty on success.
std::error_code writeAll(int fd, const void* data, std::size_t size);

} // namespace platform::process
