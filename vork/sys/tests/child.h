// Starting the test helper process and waiting for it.
#pragma once

#include "platform/process/process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vork::testing {

/// Runs the helper to its end; its exit code, or -1 when it did not exit normally.
inline int runChild(const std::vector<std::string>& args)
{
    std::vector<std::string> argv { CHILD_HELPER };
    argv.insert(argv.end(), args.begin(), args.end());
    int status = platform::process::reap(platform::process::spawn(argv));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// A helper that runs until killed; constructed once it reported "ready".
class RunningChild
{
public:
    explicit RunningChild(const std::vector<std::string>& args)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            throw std::runtime_error("pipe");
        std::vector<std::string> argv { CHILD_HELPER };
        argv.insert(argv.end(), args.begin(), args.end());
        platform::process::SpawnOptions options;
        options.stdoutFd = fds[1];
        pid_ = platform::process::spawn(argv, options);
        ::close(fds[1]);
        char line[6] = {};
        ready_ = ::read(fds[0], line, sizeof line) == 6;
        ::close(fds[0]);
    }
    ~RunningChild() { kill(); }
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    bool ready() const { return ready_; }
    /// Ends the child at once, as a crash would.
    void kill()
    {
        if (pid_ > 0) {
            platform::process::sendSignal(pid_, SIGKILL);
            platform::process::reap(pid_);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

} // namespace vork::testing
