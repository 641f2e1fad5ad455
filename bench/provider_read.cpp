// Opening a large DBC file through the provider (data source, session, table rowsets) and reading rows
// with GetData: the Sgb_Signal rowset alone, and every row of every table (the anchor of the editor's
// opening, editor_database_bench); the anchor is the library alone opening the file and walking its
// signals.
//   provider_read_bench                      Google Benchmark, processor time
//   provider_read_bench --compare [N]        provider and library alternately, each in a fresh
//                                            process, N rounds (default 5): medians, peak memory, ratios
//   provider_read_bench --phase provider|library   one run in this process (for --compare)
#include "bench/fresh_process.h"
#include "bench/generated_input.h"
#include "bench/provider_tables.h"
#include "provider/data_source.h"
#include "provider/table_rows.h"
#include "zorov/db/write_manager.h"

#include "platform/com/activation.h"
#include "platform/oledb/rowset_interfaces.h"
#include "platform/oledb/session_interfaces.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform::com;
using namespace platform::oledb;

namespace {

// Opens the file through a new data source and session and reads every Sgb_Signal row; the row count,
// 0 when something fails (reported to the benchmark when there is one).
std::size_t readSignals(const std::string& path, benchmark::State* state)
{
    auto open = bench::openProviderSession(path);
    auto rows = open ? bench::readProviderTable(open.get(), provider::SigbaseTable(provider::VSigbaseTableId::Signal))
                     : std::nullopt;
    if (!rows && state)
        state->SkipWithError("read failed");
    return rows.value_or(0);
}

// The same for every table the provider serves; the rows of all tables.
std::size_t readAllTables(const std::string& path, benchmark::State* state)
{
    auto rows = bench::readAllProviderTables(path);
    if (!rows && state)
        state->SkipWithError("read failed");
    return rows.value_or(0);
}

void BM_ProviderReadSignals(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    std::size_t rows = 0;
    for (auto _ : state)
        rows = readSignals(path, &state);
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_ProviderReadSignals)->Unit(benchmark::kMillisecond);

void BM_ProviderReadAllTables(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    std::size_t rows = 0;
    for (auto _ : state)
        rows = readAllTables(path, &state);
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_ProviderReadAllTables)->Unit(benchmark::kMillisecond);

// The anchor: the library opens the file and every signal of every message is looked at.
std::size_t walkSignals(const std::string& path)
{
    SigbaseManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    if (manager.OpenDatabase(path.c_str(), &name, 0) != kSigbaseOk)
        return 0;
    std::size_t signals = 0;
    double sum = 0;
    for (auto message = manager.GetMessageIterator(name); *message; ++message) {
        for (auto signal = manager.GetSignalIterator(**message, name); *signal; ++signal) {
            const sigblk& s = **signal;
            sum += s.factor + s.offset + static_cast<double>(std::strlen(s.name));
            ++signals;
        }
    }
    benchmark::DoNotOptimize(sum);
    manager.CloseDatabase(false);
    return signals;
}

void BM_LibraryWalkSignals(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    std::size_t signals = 0;
    for (auto _ : state)
        signals = walkSignals(path);
    state.counters["rows"] = static_cast<double>(signals);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_LibraryWalkSignals)->Unit(benchmark::kMillisecond);

// One run in this process; prints the rows and the processor seconds of the open and read.
int phase(const std::string& what)
{
    const std::string& path = bench::standardDbcFile();
    const double t0 = bench::processCpuSeconds();
    const std::size_t rows = what == "provider" ? readSignals(path, nullptr) : walkSignals(path);
    const double t1 = bench::processCpuSeconds();
    if (rows == 0)
        return 1;
    std::printf("%zu %.6f\n", rows, t1 - t0);
    return 0;
}

int compare(const char* self, int rounds)
{
    bench::standardDbcFile();
    std::vector<double> part[2], whole[2];
    long peak[2] = { 0, 0 };
    const char* names[2] = { "provider", "library" };
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 2; ++k) {
            const bench::FreshRun run = bench::runFresh(self, { "--phase", names[k] });
            std::size_t rows = 0;
            double seconds = 0;
            std::sscanf(run.output.c_str(), "%zu %lf", &rows, &seconds);
            part[k].push_back(seconds);
            whole[k].push_back(run.cpuSeconds);
            peak[k] = std::max(peak[k], run.peakKiB);
        }
    }
    std::printf(
        "processor time, median of %d fresh processes each, run alternately; peak = largest peak RSS\n",
        rounds);
    std::printf("%-10s %14s %16s %10s\n", "", "open+read ms", "whole process ms", "peak MiB");
    for (int k = 0; k < 2; ++k)
        std::printf("%-10s %14.1f %16.1f %10.1f\n", names[k], bench::median(part[k]) * 1e3,
            bench::median(whole[k]) * 1e3, peak[k] / 1024.0);
    // Each round's two processes run one after the other: the ratio within a round follows the
    // machine's load less than the ratio of the medians does.
    std::vector<double> ratios;
    for (std::size_t r = 0; r < part[0].size(); ++r)
        ratios.push_back(part[0][r] / part[1][r]);
    std::printf("provider / library: open+read %.2fx (median of the rounds' ratios %.2fx), whole process "
                "%.2fx, peak memory %.2fx\n",
        bench::median(part[0]) / bench::median(part[1]), bench::median(ratios),
        bench::median(whole[0]) / bench::median(whole[1]),
        static_cast<double>(peak[0]) / static_cast<double>(peak[1]));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0)
        return phase(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return compare("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
