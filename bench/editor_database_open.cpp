// Opening a large DBC file into the editor's database: the provider created through COM, its session,
// every table read into adapter lists. The anchor reads the same rows through the provider alone: a
// data source and session, every table with GetData, each column by its own type.
//
//   editor_database_bench              Google Benchmark, both sides warm
//   editor_database_bench --compare N  both sides in N fresh processes each and N warm runs each:
//                                      median processor time and peak memory, one clock
#include "bench/editor_open.h"
#include "bench/fresh_process.h"
#include "bench/generated_input.h"
#include "bench/provider_tables.h"
#include "editor/adapters/message_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "provider/data_source.h"
#include "provider/module.h"
#include "provider/sigbase_ids.h"
#include "provider/table_rows.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/oledb/rowset_interfaces.h"
#include "platform/oledb/session_interfaces.h"
#include "platform/ui/ui.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace platform::com;
using namespace platform::oledb;

/// Every row of every table the provider serves; the row count, or 0 when something fails.
std::size_t ReadThroughProvider(const std::string& path)
{
    return bench::readAllProviderTables(path).value_or(0);
}

/// The file opened into a database; its message count, or 0 when the opening fails.
std::size_t OpenInEditor(const std::string& path)
{
    const std::unique_ptr<editor::VSgbDatabase> database = bench::openEditorDatabase(path);
    return database ? database->GetMessageList().size() : 0;
}

void BM_ProviderReadAllTablesAnchor(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    std::size_t rows = 0;
    for (auto _ : state)
        if ((rows = ReadThroughProvider(path)) == 0)
            state.SkipWithError("read failed");
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ProviderReadAllTablesAnchor)->Unit(benchmark::kMillisecond);

void BM_EditorDatabaseOpen(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    std::size_t messages = 0;
    for (auto _ : state)
        if ((messages = OpenInEditor(path)) == 0)
            state.SkipWithError("open failed");
    state.counters["messages"] = static_cast<double>(messages);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_EditorDatabaseOpen)->Unit(benchmark::kMillisecond);

/// One run of a side in this process: its processor seconds.
double RunOnce(const std::string& side, const std::string& path)
{
    const double start = bench::processCpuSeconds();
    const std::size_t n = side == "anchor" ? ReadThroughProvider(path) : OpenInEditor(path);
    if (n == 0) {
        std::fprintf(stderr, "%s failed\n", side.c_str());
        std::exit(1);
    }
    return bench::processCpuSeconds() - start;
}

int Compare(const char* self, int runs)
{
    const std::string& path = bench::standardDbcFile();
    std::printf("file %s (%ju bytes), %d runs per side, the sides taking turns\n", path.c_str(),
        static_cast<std::uintmax_t>(std::filesystem::file_size(path)), runs);
    // Fresh processes, anchor and editor one after the other, so both see the machine alike.
    std::vector<double> freshCpu[2], peak[2], freshRatio;
    for (int i = 0; i < runs; ++i) {
        for (int side = 0; side < 2; ++side) {
            const bench::FreshRun run = bench::runFresh(self, { "--phase", side == 0 ? "anchor" : "editor", path });
            freshCpu[side].push_back(run.cpuSeconds);
            peak[side].push_back(static_cast<double>(run.peakKiB));
        }
        freshRatio.push_back(freshCpu[1].back() / freshCpu[0].back());
    }
    // Warm: both sides once to warm up, then in turns in this process.
    std::vector<double> warmCpu[2], warmRatio;
    RunOnce("anchor", path);
    RunOnce("editor", path);
    for (int i = 0; i < runs; ++i) {
        warmCpu[0].push_back(RunOnce("anchor", path));
        warmCpu[1].push_back(RunOnce("editor", path));
        warmRatio.push_back(warmCpu[1].back() / warmCpu[0].back());
    }
    const char* names[2] = { "anchor", "editor" };
    for (int side = 0; side < 2; ++side)
        std::printf("%-7s fresh process %8.1f ms CPU, peak %7.0f KiB; warm %8.1f ms CPU\n", names[side],
            bench::median(freshCpu[side]) * 1e3, bench::median(peak[side]), bench::median(warmCpu[side]) * 1e3);
    std::printf("editor / anchor (median of the pairs): fresh %.2fx, warm %.2fx\n", bench::median(freshRatio),
        bench::median(warmRatio));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--phase") == 0) {
        RunOnce(argv[2], argv[3]);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return Compare("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
