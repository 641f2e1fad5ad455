// The signal list of the network of the large generated DBC file (one row per message signal):
// every row built as a transmitted network-signal grid, then every cell's text and owner asked once.
// The anchor opens the same file into a document through its open path.
//
//   editor_grids_bench              Google Benchmark, warm
//   editor_grids_bench --compare N  open and list in N fresh processes each and N warm runs: median
//                                   processor time and peak memory (also of N processes that only
//                                   open), one clock
#include "bench/editor_phases.h"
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

/// The processor seconds of opening and of building and reading the list, in this process.
bench::EditorPhases RunListOnce(const std::string& path)
{
    bench::installBenchSettings();
    std::unique_ptr<editor::VSgbDatabaseDocument> document;
    bench::EditorPhases phases;
    phases.seconds.push_back(bench::timedStep(
        [&] { return (document = bench::openEditorDocument(path)) != nullptr; }, "open failed"));
    std::size_t rows = 0;
    std::size_t cells = 0;
    phases.seconds.push_back(bench::timedStep(
        [&] { return (cells = FillNetworkSignalList(*document, rows)) != 0; }, "no cells"));
    phases.detail = std::to_string(rows) + " rows, " + std::to_string(cells) + " cells";
    return phases;
}

} // namespace

int main(int argc, char** argv)
{
    if (int code = 0; bench::runEditorPhases(argc, argv, { "open (anchor)", "signal list" }, RunListOnce, code))
        return code;
    bench::registerOpenAnchorBenchmark([] { bench::installBenchSettings(); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
