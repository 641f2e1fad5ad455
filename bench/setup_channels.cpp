// A setup document with many channels: adding 500 to 4,000 channels one undoable step at a time,
// and opening the saved setup for editing. The time per channel should stay flat as the count grows.
// Usage: setup_channels_bench [--benchmark_...]   repeated runs in one process (Google Benchmark)
//        setup_channels_bench --compare [N]        each phase in a fresh process, N rounds (default 5):
//                                                  processor time, time per channel, peak memory; fresh
//                                                  (the first run in a new process) and warm (the second)
//        setup_channels_bench --phase add|open COUNT [FILE] [warm]   one run in this process (for
//                                                  --compare); warm: once untimed, then timed again
//        setup_channels_bench --phase add-full COUNT   the same adds with every channel's links refreshed
//                                                  at each step (what the incremental refresh saves)
#include "bench/fresh_process.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/master_channel_model.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/undo/command_history.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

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
                "fresh: the first run in a new process, warm: the second run in one\n",
        rounds);
    std::printf("%8s %9s %9s %8s %9s %9s %8s | %9s %9s %8s %9s %9s %8s | %11s\n", "channels", "add ms", "add us/ch",
        "peak MiB", "open ms", "open us/ch", "peak MiB", "add ms", "add us/ch", "peak MiB", "open ms", "open us/ch",
        "peak MiB", "add-full ms");
    double first[4] = {}, worst[4] = {};
    for (int count : kCounts) {
        const std::string file = setupFile(count);
        const std::string n = std::to_string(count);
        bench::runFresh(self, { "--phase", "save", n, file });
        Series add, open, warmAdd, warmOpen, full;
        for (int r = 0; r < rounds; ++r) {
            add.add(bench::runFresh(self, { "--phase", "add", n }));
            open.add(bench::runFresh(self, { "--phase", "open", n, file }));
            warmAdd.add(bench::runFresh(self, { "--phase", "add", n, "", "warm" }));
            warmOpen.add(bench::runFresh(self, { "--phase", "open", n, file, "warm" }));
            full.add(bench::runFresh(self, { "--phase", "add-full", n }));
        }
        const double per[4] = { add.usPer(count), open.usPer(count), warmAdd.usPer(count), warmOpen.usPer(count) };
        for (int k = 0; k < 4; ++k) {
            if (first[k] == 0)
                first[k] = per[k];
            worst[k] = std::max(worst[k], per[k] / first[k]);
        }
        std::printf("%8d %9.1f %9.1f %8.1f %9.1f %9.1f %8.1f | %9.1f %9.1f %8.1f %9.1f %9.1f %8.1f | %11.1f\n", count,
            add.ms(), per[0], add.peakKiB / 1024.0, open.ms(), per[1], open.peakKiB / 1024.0, warmAdd.ms(), per[2],
            warmAdd.peakKiB / 1024.0, warmOpen.ms(), per[3], warmOpen.peakKiB / 1024.0, full.ms());
    }
    std::printf("time per channel, largest vs 500 channels: fresh add %.2fx, open %.2fx; warm add %.2fx, open %.2fx\n",
        worst[0], worst[1], worst[2], worst[3]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--phase") == 0)
        return phase(argv[2], std::atoi(argv[3]), argc >= 5 ? argv[4] : std::string(),
            argc >= 6 && std::strcmp(argv[5], "warm") == 0);
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return compare("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
