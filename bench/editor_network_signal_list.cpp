// The signal list of the network of the large generated DBC file (one row per message signal):
// every row built as a transmitted network-signal grid, then every cell's text and owner asked once.
// The anchor opens the same file into a document through its open path.
//
//   editor_grids_bench              Google Benchmark, warm
//   editor_grids_bench --compare N  open and list in N fresh processes each and N warm runs: median
//                                   processor time and peak memory (also of N processes that only
//                                   open), one clock
#include "bench/editor_open.h"
#include "bench/fresh_process.h"
#include "bench/generated_input.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/grids/grid_factory.h"
#include "editor/grids/signal_list_context_grids.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

/// Builds the network's rows and asks each cell's text and owner; the number of cells (0 when the
/// document has no network).
std::size_t FillNetworkSignalList(editor::VSgbDatabaseDocument& document, std::size_t& rows)
{
    editor::VSgbDatabase& database = document.GetDatabase();
    if (database.GetNetworkList().empty())
        return 0;
    editor::VNetworkAd* network = database.GetNetworkList().front();
    std::vector<std::unique_ptr<editor::VSgbGridMSTxForNetworkSignals>> list;
    list.reserve(database.GetMessageSignalList().size());
    for (editor::VMessageSignalAd* relation : database.GetMessageSignalList())
        list.push_back(editor::CreateGridMSTxForNetworkSignals(document, *relation, network, relation));
    std::size_t cells = 0;
    std::size_t length = 0;
    for (const auto& row : list) {
        const unsigned columns = static_cast<unsigned>(row->GetPropertyColumnCount() + row->GetPlugInColumnCount())
            + static_cast<unsigned>(database.CollectAttrDefsOfObjectType(9).size() + database.CollectAttrDefsOfObjectType(10).size());
        for (unsigned column = 0; column < columns; ++column) {
            length += row->GetColumnText(column).size();
            length += static_cast<std::size_t>(row->GetColumnOwner(column));
            ++cells;
        }
    }
    rows = list.size();
    benchmark::DoNotOptimize(length);
    return cells;
}

void BM_DocumentOpenAnchor(benchmark::State& state)
{
    bench::installBenchSettings();
    const std::string& path = bench::standardDbcFile();
    for (auto _ : state)
        if (!bench::openEditorDocument(path))
            state.SkipWithError("open failed");
}
BENCHMARK(BM_DocumentOpenAnchor)->Unit(benchmark::kMillisecond);

void BM_NetworkSignalList(benchmark::State& state)
{
    bench::installBenchSettings();
    auto document = bench::openEditorDocument(bench::standardDbcFile());
    if (!document) {
        state.SkipWithError("open failed");
        return;
    }
    std::size_t rows = 0;
    for (auto _ : state)
        if (FillNetworkSignalList(*document, rows) == 0)
            state.SkipWithError("no cells");
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_NetworkSignalList)->Unit(benchmark::kMillisecond);

struct ListPhases
{
    double open = 0;
    double list = 0;
    std::size_t rows = 0;
    std::size_t cells = 0;
};

ListPhases RunListOnce(const std::string& path)
{
    bench::installBenchSettings();
    ListPhases phases;
    double start = bench::processCpuSeconds();
    auto document = bench::openEditorDocument(path);
    phases.open = bench::processCpuSeconds() - start;
    if (!document) {
        std::fprintf(stderr, "open failed\n");
        std::exit(1);
    }
    start = bench::processCpuSeconds();
    phases.cells = FillNetworkSignalList(*document, phases.rows);
    phases.list = bench::processCpuSeconds() - start;
    if (phases.cells == 0) {
        std::fprintf(stderr, "no cells\n");
        std::exit(1);
    }
    return phases;
}

int CompareList(const char* self, int runs)
{
    const std::string& path = bench::standardDbcFile();
    std::vector<double> fresh[2], warm[2], peak;
    ListPhases last;
    for (int i = 0; i < runs; ++i) {
        const bench::FreshRun run = bench::runFresh(self, { "--phase", path });
        ListPhases p;
        if (std::sscanf(run.output.c_str(), "%lf %lf %zu %zu", &p.open, &p.list, &p.rows, &p.cells) != 4) {
            std::fprintf(stderr, "bad phase output\n");
            return 1;
        }
        fresh[0].push_back(p.open);
        fresh[1].push_back(p.list);
        peak.push_back(static_cast<double>(run.peakKiB));
        last = p;
    }
    const double openPeak = bench::medianOpenOnlyPeakKiB(self, path, runs);
    RunListOnce(path);
    for (int i = 0; i < runs; ++i) {
        const ListPhases p = RunListOnce(path);
        warm[0].push_back(p.open);
        warm[1].push_back(p.list);
    }
    std::printf("file %s: %zu rows, %zu cells, %d runs\n", path.c_str(), last.rows, last.cells, runs);
    const char* names[2] = { "open (anchor)", "signal list" };
    for (int phase = 0; phase < 2; ++phase)
        std::printf("%-14s fresh process %8.1f ms CPU; warm %8.1f ms CPU\n", names[phase],
            bench::median(fresh[phase]) * 1e3, bench::median(warm[phase]) * 1e3);
    std::printf("peak of a fresh process: open only %.0f KiB; open and list %.0f KiB\n", openPeak,
        bench::median(peak));
    std::printf("list / open: fresh %.2fx, warm %.2fx\n", bench::median(fresh[1]) / bench::median(fresh[0]),
        bench::median(warm[1]) / bench::median(warm[0]));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (int code = 0; bench::runOpenOnly(argc, argv, code))
        return code;
    if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0) {
        const ListPhases p = RunListOnce(argv[2]);
        std::printf("%.6f %.6f %zu %zu\n", p.open, p.list, p.rows, p.cells);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return CompareList("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
