// Running one phase of a benchmark program in a fresh process of the same program: its output line,
// processor time and peak memory (from the kernel), and the median of a series.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

struct FreshRun
{
    std::string output;
    double cpuSeconds = 0; // user + system of the whole child
    long peakKiB = 0; // never below the caller's own peak: the kernel carries it across the exec
};

// Runs `self args...` with stdout captured; exits the caller when the child fails.
inline FreshRun runFresh(const char* self, const std::vector<std::string>& args)
{
    int fds[2];
    if (::pipe(fds) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> owned(args);
    std::vector<char*> argv { const_cast<char*>(self) };
    for (std::string& a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    FreshRun run;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        run.output.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    struct rusage usage
    {
    };
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "fresh process %s failed\n", args.empty() ? "" : args.front().c_str());
        std::exit(1);
    }
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.peakKiB = usage.ru_maxrss;
    return run;
}

// Peak resident memory of this process (VmHWM) in KiB, 0 when unknown: for a fresh process to
// report itself when its parent may have grown larger than it.
inline long ownPeakKiB()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
            break;
    std::fclose(status);
    return kib;
}

// Processor time of this process in seconds.
inline double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// One side's fresh runs: the seconds each printed and the largest peak.
struct SideSeries
{
    std::vector<double> seconds;
    long peakKiB = 0;
};

/// `self --phase SIDE arg` for each side in turn, `rounds` times over, each in a fresh process that
/// prints "seconds peakKiB"; false when a run printed something else.
inline bool runSidesAlternately(const char* self, const std::vector<std::string>& sides, const std::string& arg,
    int rounds, std::vector<SideSeries>& series)
{
    series.assign(sides.size(), SideSeries());
    for (int r = 0; r < rounds; ++r)
        for (std::size_t s = 0; s < sides.size(); ++s) {
            const FreshRun run = runFresh(self, { "--phase", sides[s], arg });
            double t = 0;
            long peak = 0;
            if (std::sscanf(run.output.c_str(), "%lf %ld", &t, &peak) != 2)
                return false;
            series[s].seconds.push_back(t);
            series[s].peakKiB = std::max(series[s].peakKiB, peak);
        }
    return true;
}

/// The processors this process may run on, in order.
inline std::vector<int> allowedProcessors()
{
    std::vector<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set))
                cpus.push_back(c);
    }
    return cpus;
}

/// Runs this process, and the processes it starts from now on, on these processors only: the two
/// sides of a round then run on the same processor, whatever its speed (virtual processors of one
/// machine can differ twofold). False when the system refuses.
inline bool runOn(const std::vector<int>& cpus)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cpus)
        CPU_SET(c, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

/// The load average of the last minute, or -1.
inline double loadAverage()
{
    double load = -1;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

} // namespace bench
