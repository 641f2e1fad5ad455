// The editor benchmarks that open the large generated file and then time one or more steps on it:
// the open as the anchor benchmark, and the command-line side that measures every phase in fresh
// processes and warm runs on one clock (processor time) with the peaks of both sides.
#pragma once

#include "bench/editor_open.h"
#include "bench/fresh_process.h"
#include "bench/generated_input.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench {

/// One run of the phases in this process: the processor seconds of each, the open first, and a
/// short text of what the run did (rows, cells), printed with the report.
struct EditorPhases
{
    std::vector<double> seconds;
    std::string detail;
};
using EditorPhaseRun = std::function<EditorPhases(const std::string& path)>;

/// Registers "BM_DocumentOpenAnchor": the standard file opened into a document, warm, after the
/// settings the benchmark uses were installed.
inline void registerOpenAnchorBenchmark(std::function<void()> installSettings)
{
    benchmark::RegisterBenchmark("BM_DocumentOpenAnchor", [installSettings](benchmark::State& state) {
        installSettings();
        const std::string& path = standardDbcFile();
        for (auto _ : state)
            if (!openEditorDocument(path))
                state.SkipWithError("open failed");
    })->Unit(benchmark::kMillisecond);
}

namespace detail {

inline int compareEditorPhases(
    const char* self, int runs, const std::vector<std::string>& names, const EditorPhaseRun& run)
{
    const std::string& path = standardDbcFile();
    const std::size_t count = names.size();
    std::vector<std::vector<double>> fresh(count), warm(count);
    std::vector<double> peak;
    std::string detail;
    for (int i = 0; i < runs; ++i) {
        const FreshRun child = runFresh(self, { "--phase", path });
        const std::string& out = child.output;
        const std::size_t bar = out.find('|');
        const char* cursor = out.c_str();
        for (std::size_t phase = 0; phase < count; ++phase) {
            char* end = nullptr;
            const double seconds = std::strtod(cursor, &end);
            if (end == cursor) {
                std::fprintf(stderr, "bad phase output: %s\n", out.c_str());
                return 1;
            }
            fresh[phase].push_back(seconds);
            cursor = end;
        }
        if (bar != std::string::npos)
            detail = out.substr(bar + 1, out.find('\n', bar) - bar - 1);
        peak.push_back(static_cast<double>(child.peakKiB));
    }
    const double openPeak = medianOpenOnlyPeakKiB(self, path, runs);
    run(path);
    for (int i = 0; i < runs; ++i) {
        const EditorPhases phases = run(path);
        for (std::size_t phase = 0; phase < count; ++phase)
            warm[phase].push_back(phases.seconds.at(phase));
    }
    std::printf("file %s%s%s, %d runs\n", path.c_str(), detail.empty() ? "" : ": ", detail.c_str(), runs);
    for (std::size_t phase = 0; phase < count; ++phase)
        std::printf("%-14s fresh process %8.1f ms CPU; warm %8.1f ms CPU\n", names[phase].c_str(),
            median(fresh[phase]) * 1e3, median(warm[phase]) * 1e3);
    std::printf("peak of a fresh process: open only %.0f KiB; every phase %.0f KiB\n", openPeak, median(peak));
    for (std::size_t phase = 1; phase < count; ++phase)
        std::printf("%s / open: fresh %.2fx, warm %.2fx\n", names[phase].c_str(),
            median(fresh[phase]) / median(fresh[0]), median(warm[phase]) / median(warm[0]));
    return 0;
}

} // namespace detail

/// The command-line side of a phased benchmark: "--open-only PATH" (the anchor's peak), "--phase PATH"
/// (one run, printed for the parent) and "--compare N" (N fresh processes and N warm runs after one
/// to warm up: each phase's median processor time, each later phase against the open, and the
/// median peaks of fresh processes that only open and that run every phase). names[0] is the open.
/// False when argv asks for none of them.
inline bool runEditorPhases(
    int argc, char** argv, const std::vector<std::string>& names, const EditorPhaseRun& run, int& code)
{
    if (runOpenOnly(argc, argv, code))
        return true;
    if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0) {
        const EditorPhases phases = run(argv[2]);
        for (double seconds : phases.seconds)
            std::printf("%.6f ", seconds);
        std::printf("|%s\n", phases.detail.c_str());
        code = 0;
        return true;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0) {
        code = detail::compareEditorPhases("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5, names, run);
        return true;
    }
    return false;
}

/// Runs step, which answers whether it succeeded, and returns its processor seconds; a failed step
/// ends the process with the message.
template <typename Step>
inline double timedStep(Step&& step, const char* failure)
{
    const double start = processCpuSeconds();
    if (!step()) {
        std::fprintf(stderr, "%s\n", failure);
        std::exit(1);
    }
    return processCpuSeconds() - start;
}

} // namespace bench
