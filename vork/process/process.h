// A child program with its standard input, output and error on named pipes, a monitor thread that
// collects the output and notices the end, and a detached start without pipes.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/thread/mutex.h"
#include "vork/thread/thread.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vork {

enum class ProcessStatus : std::int32_t {
    NotStarted = 0,
    Starting = 1,
    Running = 2,
    Closing = 3, ///< close() asked the child to end
    Killing = 4, ///< terminate() killed the child
    StartFailed = 6,
    Closed = 7,
    Killed = 8,
    Crashed = 9, ///< ended by itself with an exit code from 0x80000000 to 0xCFFFFFFF
    Exited = 10, ///< ended by itself with any other exit code
};

/// Exit code reported for a child ended by Process::terminate().
inline constexpr std::uint32_t kKilledExitCode = 0xFACE;

class Process;

/// Waits for the child's end and for output on its pipes; one per running child.
class ProcessMonitorThread : public Thread
{
public:
    /// Throws std::system_error when the stop event cannot be made.
    explicit ProcessMonitorThread(Process* process);
    ~ProcessMonitorThread() override;

    /// Clears the stop event, then starts the thread.
    void start() override;
    /// Posted to the GUI thread once the child has ended.
    Signal<>& childEnded() { return childEnded_; }

protected:
    void run() override;
    void requestStop() override;

private:
    Process* process_;
    Signal<> childEnded_;
    int stopEvent_ = -1;
};

/// A child process. Signals reach their receivers on the GUI thread. Not copyable; usually held
/// through RefCountedGuardedPtr.
class Process : public RefCountedGuardedObject
{
public:
    Process();
    /// Kills a child that still runs, waits for the monitor and releases every pipe.
    ~Process() override;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    /// Starts the program named by the command line's first token (quoted when it holds blanks;
    /// the line is split like a Windows command line, no shell involved). Throws vork::Exception
    /// "Process already running" while a child runs and no close or kill was asked for, and
    /// vork::WinApiException "CreateNamedPipe" or "CreateProcess" with the system error when the
    /// pipes or the child cannot be made; the status is then StartFailed.
    void start(const String& commandLine);

    /// The output received so far, handed over and cleared. Any thread.
    std::string takeStdout();
    std::string takeStderr();
    /// Emitted when output arrives while the taken text is empty: one notice per burst.
    Signal<>& stdoutAvailable() { return stdout_.dataAvailable; }
    Signal<>& stderrAvailable() { return stderr_.dataAvailable; }
    /// Emitted once the child has ended, with its exit code and final status.
    Signal<int, ProcessStatus>& finished() { return finished_; }

    /// Writes bytes to the child's standard input, waiting until all are taken.
    /// Throws vork::WinApiException "WriteFile" when there is no child input or the child closed it.
    void writeStdin(const std::string& bytes);
    /// Closes the child's standard input so that it reads the end of the input.
    void closeStdin();

    /// Asks the child to end (SIGTERM); nothing when there is no child.
    void close();
    /// Kills the child (SIGKILL); it ends as Killed with exit code kKilledExitCode.
    void terminate();
    /// Waits up to 200 ms for the child; when it has ended, finishes at once (finished is emitted
    /// before this returns).
    void pollFinished();

    ProcessStatus status() const { return status_; }
    std::uint32_t exitCode() const { return exitCode_; }
    std::uint32_t processId() const { return processId_; }
    std::uint32_t mainThreadId() const { return mainThreadId_; }
    const String& commandLine() const { return commandLine_; }
    /// When set before start, the child's standard error goes to the standard output pipe.
    void setMergeStderr(bool merge) { mergeStderr_ = merge; }
    bool mergeStderr() const { return mergeStderr_; }
    /// Names of the pipes of the last start ("\\.\pipe\vork-XXXXXXXX-N"); empty when not made.
    String stdinPipeName() const;
    String stdoutPipeName() const;
    String stderrPipeName() const;

private:
    friend class ProcessMonitorThread;
    struct Pipes;
    struct OutputRecord
    {
        std::string text;
        Signal<> dataAvailable;
    };

    void onChildEnded();
    void releaseChild();
    void joinMonitor();
    /// Reads what waits on output pipe 0 (standard output) or 1 (standard error): the byte count,
    /// -1 when nothing waits, 0 at the end of the output or on an error.
    int readOutput(int which);

    Mutex lock_;
    bool mergeStderr_ = false;
    String commandLine_;
    int pid_ = -1;
    int exitFd_ = -1;
    std::unique_ptr<Pipes> pipes_;
    OutputRecord stdout_;
    OutputRecord stderr_;
    Signal<int, ProcessStatus> finished_;
    std::uint32_t mainThreadId_ = 0;
    std::uint32_t processId_ = 0;
    ProcessStatus status_ = ProcessStatus::NotStarted;
    std::unique_ptr<ProcessMonitorThread> monitor_;
    std::uint32_t exitCode_ = 0;
};

/// Starts a program without pipes that nobody waits for. Throws vork::WinApiException
/// "CreateProcess" with the system error.
void startDetached(const String& commandLine);

} // namespace vork
