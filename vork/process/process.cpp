// Child processes on named pipes with a monitor thread; the end is handled on the GUI thread.
#include "vork/process/process.h"

#include "platform/error_text/error_text.h"
#include "platform/pipe/pipe.h"
#include "platform/process/process.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/thread/delegate_server.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vork {
namespace {

namespace pp = platform::process;
namespace pl = platform::pipe;

constexpr std::size_t kPipeBufferSize = 0x100000;
constexpr std::uint32_t kErrorPipeBusy = 231;
constexpr std::uint32_t kErrorInvalidHandle = 6;
constexpr unsigned kMaxPipeNameAttempts = 1024;
constexpr int kNoPidFdPollMs = 50;   // how often the end is checked when the kernel has no pidfd
constexpr int kMaxDrainReads = 64;   // reads of leftover output once the child has ended

// Low 32 bits of the system time as a FILETIME (100 ns units since 1601, millisecond resolution),
// both halves XORed with the process id.
std::uint32_t pipeNameStamp()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::uint64_t fileTime = static_cast<std::uint64_t>(ms) * 10000u + 116444736000000000ull;
    return static_cast<std::uint32_t>(fileTime >> 32) ^ static_cast<std::uint32_t>(fileTime) ^
           static_cast<std::uint32_t>(getpid());
}

// Creates one pipe under the first free name "\\.\pipe\vork-<stamp>-<n>".
void createPipe(pl::Direction direction, pl::ChildPipe& out)
{
    const std::uint32_t stamp = pipeNameStamp();
    for (unsigned counter = 0; counter < kMaxPipeNameAttempts; ++counter) {
        String name = FormatArgs(L"\\\\.\\pipe\\vork-%0-%1").argNumber(stamp, 8, 16, L'0').argNumber(counter).str();
        std::error_code ec = pl::ChildPipe::create(toUtf8(name), direction, kPipeBufferSize, out);
        if (!ec)
            return;
        if (ec != std::errc::file_exists)
            throw WinApiException(String(L"CreateNamedPipe"), platform::error_text::fromErrno(ec.value()));
    }
    throw WinApiException(String(L"CreateNamedPipe"), kErrorPipeBusy);
}

// Emits the signal on the GUI thread later.
void post(Signal<>& signal)
{
    MessageDelegateServer::instance().postSignal(signal.impl());
}

} // namespace

struct Process::Pipes
{
    pl::ChildPipe in;
    pl::ChildPipe out;
    pl::ChildPipe err; // not made when standard error is merged
    std::vector<char> buffer[2];
};

// ProcessMonitorThread

ProcessMonitorThread::ProcessMonitorThread(Process* process) : process_(process)
{
    stopEvent_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopEvent_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

ProcessMonitorThread::~ProcessMonitorThread()
{
    stop();
    ::close(stopEvent_);
}

void ProcessMonitorThread::start()
{
    std::uint64_t value;
    while (::read(stopEvent_, &value, sizeof value) > 0) {
    }
    Thread::start();
}

void ProcessMonitorThread::requestStop()
{
    const std::uint64_t one = 1;
    ssize_t n = ::write(stopEvent_, &one, sizeof one);
    (void)n;
}

void ProcessMonitorThread::run()
{
    Process& p = *process_;
    const int exitFd = p.exitFd_;
    int outputs[2] = {p.pipes_->out.parentEnd(), p.pipes_->err.parentEnd()};
    for (;;) {
        pollfd fds[4] = {{stopEvent_, POLLIN, 0}, {exitFd, POLLIN, 0}, {outputs[0], POLLIN, 0}, {outputs[1], POLLIN, 0}};
        int rc = ::poll(fds, 4, exitFd >= 0 ? -1 : kNoPidFdPollMs);
        if (rc < 0 && errno != EINTR)
            std::this_thread::sleep_for(std::chrono::milliseconds(kNoPidFdPollMs));
        if (rc < 0)
            continue;
        if (fds[0].revents)
            return;
        for (int i = 0; i < 2; ++i)
            if (outputs[i] >= 0 && fds[2 + i].revents && p.readOutput(i) == 0)
                outputs[i] = -1; // end of that output: stop watching it
        const bool ended = exitFd >= 0 ? fds[1].revents != 0 : pp::hasExited(p.pid_);
        if (ended) {
            // What the child wrote before it ended is already in the pipes.
            for (int i = 0; i < 2; ++i)
                for (int n = 0; outputs[i] >= 0 && n < kMaxDrainReads && p.readOutput(i) > 0; ++n) {
                }
            post(childEnded_);
            return;
        }
    }
}

// Process

Process::Process() = default;

Process::~Process()
{
    if (pid_ > 0 && pp::sendSignal(pid_, SIGKILL))
        status_ = ProcessStatus::Killing;
    joinMonitor();
    if (pid_ > 0)
        pp::reap(pid_);
    releaseChild();
}

String Process::stdinPipeName() const
{
    return pipes_ ? String::fromUtf8(pipes_->in.name().data(), pipes_->in.name().size()) : String();
}

String Process::stdoutPipeName() const
{
    return pipes_ ? String::fromUtf8(pipes_->out.name().data(), pipes_->out.name().size()) : String();
}

String Process::stderrPipeName() const
{
    return pipes_ ? String::fromUtf8(pipes_->err.name().data(), pipes_->err.name().size()) : String();
}

void Process::start(const String& commandLine)
{
    if (pid_ > 0) {
        if (status_ < ProcessStatus::Closing)
            throw Exception(translate(String(L"Process already running")));
        // A child that ignores the close request would make the wait below endless.
        if (status_ == ProcessStatus::Closing && !pp::hasExited(pid_) && pp::sendSignal(pid_, SIGKILL))
            status_ = ProcessStatus::Killing;
        onChildEnded();
    }

    status_ = ProcessStatus::Starting;
    try {
        auto pipes = std::make_unique<Pipes>();
        createPipe(pl::Direction::ToChild, pipes->in);
        createPipe(pl::Direction::FromChild, pipes->out);
        if (!mergeStderr_)
            createPipe(pl::Direction::FromChild, pipes->err);

        pp::SpawnOptions options;
        options.stdinFd = pipes->in.childEnd();
        options.stdoutFd = pipes->out.childEnd();
        options.stderrFd = mergeStderr_ ? pipes->out.childEnd() : pipes->err.childEnd();
        commandLine_ = commandLine;
        pid_t pid = -1;
        try {
            pid = pp::spawn(pp::splitCommandLine(toUtf8(commandLine)), options);
        } catch (const std::system_error& e) {
            throw WinApiException(String(L"CreateProcess"), platform::error_text::fromErrno(e.code().value()));
        }
        pipes->in.closeChildEnd();
        pipes->out.closeChildEnd();
        pipes->err.closeChildEnd();

        pid_ = pid;
        processId_ = mainThreadId_ = static_cast<std::uint32_t>(pid);
        exitFd_ = pp::openExitDescriptor(pid);
        pipes->buffer[0].assign(kPipeBufferSize, 0);
        if (!mergeStderr_)
            pipes->buffer[1].assign(kPipeBufferSize, 0);
        pipes_ = std::move(pipes);

        try {
            monitor_ = std::make_unique<ProcessMonitorThread>(this);
            monitor_->childEnded().connect(this, &Process::onChildEnded);
            monitor_->start();
        } catch (...) {
            // No monitor: take the child down again rather than leave it unwatched.
            monitor_.reset();
            pp::sendSignal(pid_, SIGKILL);
            pp::reap(pid_);
            releaseChild();
            throw;
        }
        status_ = ProcessStatus::Running;
    } catch (...) {
        status_ = ProcessStatus::StartFailed;
        throw;
    }
}

int Process::readOutput(int which)
{
    const int fd = which == 0 ? pipes_->out.parentEnd() : pipes_->err.parentEnd();
    std::vector<char>& buffer = pipes_->buffer[which];
    OutputRecord& record = which == 0 ? stdout_ : stderr_;
    if (fd < 0 || buffer.empty())
        return 0;
    ssize_t n;
    do
        n = ::read(fd, buffer.data(), buffer.size());
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return errno == EAGAIN ? -1 : 0;
    if (n == 0)
        return 0;
    bool wasEmpty;
    {
        MutexLocker locker(lock_);
        wasEmpty = record.text.empty();
        record.text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    if (wasEmpty)
        post(record.dataAvailable);
    return static_cast<int>(n);
}

std::string Process::takeStdout()
{
    MutexLocker locker(lock_);
    return std::exchange(stdout_.text, std::string());
}

std::string Process::takeStderr()
{
    MutexLocker locker(lock_);
    return std::exchange(stderr_.text, std::string());
}

void Process::writeStdin(const std::string& bytes)
{
    const int fd = pipes_ ? pipes_->in.parentEnd() : -1;
    if (fd < 0)
        throw WinApiException(String(L"WriteFile"), kErrorInvalidHandle);
    if (std::error_code ec = pp::writeAll(fd, bytes.data(), bytes.size()))
        throw WinApiException(String(L"WriteFile"), platform::error_text::fromErrno(ec.value()));
}

void Process::closeStdin()
{
    if (pipes_)
        pipes_->in.closeParentEnd();
}

void Process::close()
{
    if (pid_ <= 0)
        return;
    status_ = ProcessStatus::Closing;
    pp::sendSignal(pid_, SIGTERM);
}

void Process::terminate()
{
    if (pid_ <= 0)
        return;
    status_ = ProcessStatus::Killing;
    pp::sendSignal(pid_, SIGKILL);
}

void Process::pollFinished()
{
    if (pid_ <= 0)
        return;
    bool ended = false;
    if (exitFd_ >= 0) {
        pollfd p{exitFd_, POLLIN, 0};
        ended = ::poll(&p, 1, 200) > 0;
    } else {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (!(ended = pp::hasExited(pid_)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (ended)
        onChildEnded();
}

void Process::joinMonitor()
{
    if (monitor_) {
        monitor_->stop();
        monitor_.reset();
    }
}

void Process::releaseChild()
{
    if (exitFd_ >= 0)
        ::close(exitFd_);
    exitFd_ = -1;
    pid_ = -1;
    if (pipes_) {
        pipes_->out = pl::ChildPipe();
        pipes_->err = pl::ChildPipe();
        pipes_->buffer[0] = {};
        pipes_->buffer[1] = {};
    }
}

void Process::onChildEnded()
{
    if (status_ >= ProcessStatus::StartFailed || pid_ <= 0)
        return;

    // The monitor may still be reading; from here on this thread owns the pipes.
    joinMonitor();
    const int waitStatus = pp::reap(pid_);
    std::uint32_t code = pp::exitCodeFromWaitStatus(waitStatus);
    ProcessStatus end;
    if (status_ == ProcessStatus::Killing) {
        end = ProcessStatus::Killed;
        if (waitStatus != -1 && WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGKILL)
            code = kKilledExitCode;
    } else if (status_ == ProcessStatus::Closing) {
        end = ProcessStatus::Closed;
    } else {
        end = pp::isCrashCode(code) ? ProcessStatus::Crashed : ProcessStatus::Exited;
    }
    exitCode_ = code;
    status_ = end;

    // Output the monitor had no time to read (the end was noticed here first); its notice is
    // posted like any other, so no receiver runs before finished.
    for (int i = 0; i < 2; ++i)
        for (int n = 0; n < kMaxDrainReads && readOutput(i) > 0; ++n) {
        }
    releaseChild();
    finished_.emit(static_cast<int>(code), end);
}

void startDetached(const String& commandLine)
{
    try {
        pp::spawnDetached(pp::splitCommandLine(toUtf8(commandLine)));
    } catch (const std::system_error& e) {
        throw WinApiException(String(L"CreateProcess"), platform::error_text::fromErrno(e.code().value()));
    }
}

} // namespace vork
