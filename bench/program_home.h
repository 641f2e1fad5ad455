// What the benchmarks that drive a built program share: a fresh per-user home, as on a first run, with
// the input file copied into it and the program's file types registered, and the processor time of
// all of a process's threads.
#pragma once

#include "testing/x_program.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace bench {

/// A new folder made from `pattern` (a mkdtemp pattern) whose subfolders HOME, XDG_CONFIG_HOME,
/// XDG_DATA_HOME and XDG_CACHE_HOME the environment names from then on; `input` copied into it as
/// `name` and `registerProgram` run there. The copy's path; nothing (with the reason on standard
/// error) when `input` is missing, the folder cannot be made or the registration fails.
inline std::optional<std::filesystem::path> freshHomeWith(std::string pattern, const std::string& input,
    const std::string& name, const std::string& registerProgram)
{
    namespace fs = std::filesystem;
    if (input.empty() || !fs::exists(input)) {
        std::fprintf(stderr, "the input file could not be made or found\n");
        return std::nullopt;
    }
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "no folder %s\n", pattern.c_str());
        return std::nullopt;
    }
    const fs::path home = pattern;
    for (const char* variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" }) {
        const fs::path folder = home / variable;
        fs::create_directories(folder);
        setenv(variable, folder.c_str(), 1);
    }
    const fs::path file = home / name;
    fs::copy_file(input, file);
    qor::testing::ProgramRun registering(registerProgram, {});
    if (registering.waitForExit(std::chrono::seconds(60)) != 0) {
        std::fprintf(stderr, "registration failed: %s\n", registering.output().c_str());
        return std::nullopt;
    }
    return file;
}

/// Nanoseconds every thread of the process has run, from /proc/PID/task/*/schedstat.
inline long long processNanoseconds(pid_t pid)
{
    namespace fs = std::filesystem;
    long long sum = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        long long ran = 0;
        if (in >> ran)
            sum += ran;
    }
    return sum;
}

} // namespace bench
