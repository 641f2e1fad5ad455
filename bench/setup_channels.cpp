// A setup document with many channels: adding 500 to 4,000 channels one undoable step at a time,
// and opening the saved setup for editing. The time per channel should stay flat as the count grows.
// Usage: setup_channels_bench [--benchmark_...]   repeated runs in one process (Google Benchmark)
//        setup_channels_bench --compare [N]        each phase in a fresh process, N rounds (default 5)
//                                                  of every channel count in turn: processor time, time
//                                                  per channel, peak memory; fresh (the first run in a
//                                                  new process) and warm (the second); the time per
//                                                  channel of the largest count against the smallest,
//                                                  round by round
//        setup_channels_bench --phase add|open COUNT [FILE] [warm]   one run in this process (for
//                                                  --compare); warm: once untimed, then timed again
//        setup_channels_bench --phase add-full COUNT   the same adds with every channel's links refreshed
//                                                  at each step (what the incremental refresh saves)
//        setup_channels_bench --profile add|open COUNT ROUNDS [FILE] [fresh]   the measured part ROUNDS
//                                                  times in this process after one warm-up (none when
//                                                  fresh); prints the time and allocations
//                                                  per round; with PERF_CTL_FD (and PERF_ACK_FD) set to the
//                                                  descriptors of perf record --control fd:..., only the
//                                                  measured parts are recorded
#include "bench/fresh_process.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/master_channel_model.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/undo/command_history.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Allocations through operator new, counted while `counting` is set.
bool counting = false;
std::size_t allocations = 0;
std::size_t allocatedBytes = 0;

} // namespace

void* operator new(std::size_t size)
{
    if (counting) {
        ++allocations;
        allocatedBytes += size;
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kCounts[] = { 500, 1000, 2000, 4000 };

// Every channel count, in milliseconds of the whole process's processor time.
void channelCounts(benchmark::internal::Benchmark* b)
{
    for (int count : kCounts)
        b->Arg(count);
    b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}

std::string setupFile(int count)
{
    const fs::path dir = fs::temp_directory_path() / "qor_bench";
    fs::create_directories(dir);
    return (dir / ("setup_channels_" + std::to_string(count) + ".qorvx7")).string();
}

/// A new setup with an undo history, as the editor has it.
struct Document
{
    Document()
        : setup(SetupModel::createNew(8))
    {
        setup->setUndoHandler(&history);
    }
    ~Document() { setup->setUndoHandler(nullptr); }
    std::shared_ptr<SetupModel> setup;
    vork::CommandHistory history;
};

/// Adds `count` scalar channels, one undo step each; false when one was refused.
bool addChannels(Setup& setup, int count)
{
    for (int i = 0; i < count; ++i)
        if (!setup.addChannelUndoable(6, vork::String(L"Bench " + std::to_wstring(i + 1))))
            return false;
    return true;
}

/// The saved setup with `count` added channels, made once per run of the program.
const std::string& savedSetup(int count)
{
    static std::map<int, std::string> made;
    auto it = made.find(count);
    if (it != made.end())
        return it->second;
    const std::string path = setupFile(count);
    Document doc;
    if (!addChannels(*doc.setup, count) || !doc.setup->saveAs(vork::String(fs::path(path).wstring())))
        std::abort();
    return made.emplace(count, path).first->second;
}

void BM_AddChannels(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<Document>();
        state.ResumeTiming();
        if (!addChannels(*doc->setup, count))
            state.SkipWithError("channel refused");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddChannels)->Apply(channelCounts);

// The same adds with every channel's links refreshed at each step.
void BM_AddChannelsFullRefresh(benchmark::State& state)
{
    MasterChannelModel::setIncrementalRefresh(false);
    BM_AddChannels(state);
    MasterChannelModel::setIncrementalRefresh(true);
}
BENCHMARK(BM_AddChannelsFullRefresh)->Apply(channelCounts);

void BM_OpenForEditing(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const vork::String path(fs::path(savedSetup(count)).wstring());
    for (auto _ : state) {
        std::shared_ptr<SetupModel> setup = SetupModel::openForEditing(path);
        if (setup->channelModel().size() < count)
            state.SkipWithError("channels missing");
        state.PauseTiming();
        setup.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OpenForEditing)->Apply(channelCounts);

// One phase in this process; prints the processor seconds of the measured part.
int phase(const std::string& what, int count, const std::string& file, bool warm)
{
    if (what == "add" || what == "add-full") {
        MasterChannelModel::setIncrementalRefresh(what == "add");
        if (warm) {
            Document first;
            if (!addChannels(*first.setup, count))
                return 1;
        }
        Document doc;
        const double t0 = bench::processCpuSeconds();
        if (!addChannels(*doc.setup, count))
            return 1;
        std::printf("%.6f\n", bench::processCpuSeconds() - t0);
        return 0;
    }
    if (what == "save") {
        Document doc;
        return addChannels(*doc.setup, count) && doc.setup->saveAs(vork::String(fs::path(file).wstring()))
            ? 0
            : 1;
    }
    if (what == "open") {
        if (warm && SetupModel::openForEditing(vork::String(fs::path(file).wstring()))->channelModel().size() < count)
            return 1;
        const double t0 = bench::processCpuSeconds();
        std::shared_ptr<SetupModel> setup
            = SetupModel::openForEditing(vork::String(fs::path(file).wstring()));
        const double t1 = bench::processCpuSeconds();
        if (setup->channelModel().size() < count)
            return 1;
        std::printf("%.6f\n", t1 - t0);
        return 0;
    }
    return 2;
}

/// Writes a command to perf record's control descriptor named by PERF_CTL_FD, and waits for its
/// answer on PERF_ACK_FD when that is set; nothing without them.
void perfControl(const char* command)
{
    static const int ctl = std::getenv("PERF_CTL_FD") ? std::atoi(std::getenv("PERF_CTL_FD")) : -1;
    static const int ack = std::getenv("PERF_ACK_FD") ? std::atoi(std::getenv("PERF_ACK_FD")) : -1;
    if (ctl < 0)
        return;
    if (::write(ctl, command, std::strlen(command)) < 0)
        return;
    char answer[16];
    if (ack >= 0 && ::read(ack, answer, sizeof answer) < 0)
        return;
}

/// The measured part `rounds` times after one unmeasured run (none when fresh); prints the time and
/// the allocations per round.
int profile(const std::string& what, int count, int rounds, const std::string& file, bool fresh)
{
    const vork::String path(fs::path(file).wstring());
    double seconds = 0;
    for (int r = fresh ? 0 : -1; r < rounds; ++r) {
        const bool measured = r >= 0;
        if (what == "add") {
            Document doc;
            counting = measured;
            if (measured)
                perfControl("enable\n");
            const double t0 = bench::processCpuSeconds();
            const bool added = addChannels(*doc.setup, count);
            if (measured) {
                seconds += bench::processCpuSeconds() - t0;
                perfControl("disable\n");
            }
            counting = false;
            if (!added)
                return 1;
        } else if (what == "open") {
            counting = measured;
            if (measured)
                perfControl("enable\n");
            const double t0 = bench::processCpuSeconds();
            std::shared_ptr<SetupModel> setup = SetupModel::openForEditing(path);
            if (measured) {
                seconds += bench::processCpuSeconds() - t0;
                perfControl("disable\n");
            }
            counting = false;
            if (setup->channelModel().size() < count)
                return 1;
        } else {
            return 2;
        }
    }
    std::printf("%s %d: %.3f ms a round, %.1f allocations (%.0f bytes) per channel\n", what.c_str(), count,
        seconds / rounds * 1e3, double(allocations) / rounds / count, double(allocatedBytes) / rounds / count);
    return 0;
}

/// Medians and peaks of one phase over the rounds.
struct Series
{
    std::vector<double> seconds;
    long peakKiB = 0;
    void add(const bench::FreshRun& run)
    {
        seconds.push_back(std::atof(run.output.c_str()));
        peakKiB = std::max(peakKiB, run.peakKiB);
    }
    double ms() const { return bench::median(seconds) * 1e3; }
    double usPer(int count) const { return bench::median(seconds) / count * 1e6; }
};

int compare(const char* self, int rounds)
{
    std::printf("processor time, median of %d fresh processes each; peak = largest peak RSS of the process;\n"
                "fresh: the first run in a new process, warm: the second run in one; every round runs each "
                "channel count in turn (load %.1f)\n",
        rounds, bench::loadAverage());
    std::printf("%8s %9s %9s %8s %9s %9s %8s | %9s %9s %8s %9s %9s %8s | %11s\n", "channels", "add ms", "add us/ch",
        "peak MiB", "open ms", "open us/ch", "peak MiB", "add ms", "add us/ch", "peak MiB", "open ms", "open us/ch",
        "peak MiB", "add-full ms");
    constexpr std::size_t kKinds = std::size(kCounts);
    std::string files[kKinds];
    for (std::size_t c = 0; c < kKinds; ++c) {
        files[c] = setupFile(kCounts[c]);
        bench::runFresh(self, { "--phase", "save", std::to_string(kCounts[c]), files[c] });
    }
    Series add[kKinds], open[kKinds], warmAdd[kKinds], warmOpen[kKinds], full[kKinds];
    for (int r = 0; r < rounds; ++r)
        for (std::size_t c = 0; c < kKinds; ++c) {
            const std::string n = std::to_string(kCounts[c]);
            add[c].add(bench::runFresh(self, { "--phase", "add", n }));
            open[c].add(bench::runFresh(self, { "--phase", "open", n, files[c] }));
            warmAdd[c].add(bench::runFresh(self, { "--phase", "add", n, "", "warm" }));
            warmOpen[c].add(bench::runFresh(self, { "--phase", "open", n, files[c], "warm" }));
            full[c].add(bench::runFresh(self, { "--phase", "add-full", n }));
        }
    for (std::size_t c = 0; c < kKinds; ++c) {
        const int count = kCounts[c];
        std::printf("%8d %9.1f %9.1f %8.1f %9.1f %9.1f %8.1f | %9.1f %9.1f %8.1f %9.1f %9.1f %8.1f | %11.1f\n", count,
            add[c].ms(), add[c].usPer(count), add[c].peakKiB / 1024.0, open[c].ms(), open[c].usPer(count),
            open[c].peakKiB / 1024.0, warmAdd[c].ms(), warmAdd[c].usPer(count), warmAdd[c].peakKiB / 1024.0,
            warmOpen[c].ms(), warmOpen[c].usPer(count), warmOpen[c].peakKiB / 1024.0, full[c].ms());
    }
    // Time per channel of the largest count against the smallest, round by round (the two ran in
    // the same round, close in time), and the median of those ratios.
    const Series* kinds[4] = { add, open, warmAdd, warmOpen };
    const char* names[4] = { "fresh add", "fresh open", "warm add", "warm open" };
    const std::size_t last = kKinds - 1;
    const double scale = double(kCounts[0]) / double(kCounts[last]);
    std::printf("time per channel, %d vs %d channels, by round:\n", kCounts[last], kCounts[0]);
    for (int k = 0; k < 4; ++k) {
        std::vector<double> ratios;
        std::printf("  %-10s", names[k]);
        for (int r = 0; r < rounds; ++r) {
            const double small = kinds[k][0].seconds[std::size_t(r)];
            const double large = kinds[k][last].seconds[std::size_t(r)];
            ratios.push_back(small > 0 ? large / small * scale : 0);
            std::printf(" %.2f", ratios.back());
        }
        std::printf("; median %.2fx\n", bench::median(ratios));
    }
    std::printf("load %.1f at the end\n", bench::loadAverage());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--phase") == 0)
        return phase(argv[2], std::atoi(argv[3]), argc >= 5 ? argv[4] : std::string(),
            argc >= 6 && std::strcmp(argv[5], "warm") == 0);
    if (argc >= 5 && std::strcmp(argv[1], "--profile") == 0)
        return profile(argv[2], std::atoi(argv[3]), std::max(1, std::atoi(argv[4])),
            argc >= 6 && argv[5][0] ? argv[5]
                : std::strcmp(argv[2], "open") == 0 ? savedSetup(std::atoi(argv[3]))
                                                    : std::string(),
            argc >= 7 && std::strcmp(argv[6], "fresh") == 0);
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return compare("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
