// One fill of the consistency check (every object checked, the maker's rules, the rows of every kind)
// over the large generated DBC file, against the anchor: opening the same file into a document.
//
//   editor_check_fill_bench              Google Benchmark, warm
//   editor_check_fill_bench --compare N  open and fill in N fresh processes each and N warm runs:
//                                        median processor time and peak memory, one clock
#include "bench/editor_open.h"
#include "bench/fresh_process.h"
#include "bench/generated_input.h"
#include "editor/checkview/check_list.h"
#include "editor/checkview/check_results.h"
#include "editor/viewdata/view_data_root.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The rows as a list would keep them: five texts, the view data and the state image.
class BenchCheckList : public editor::VSgbCheckList
{
public:
    struct Row
    {
        std::string texts[5];
        std::unique_ptr<editor::VSgbViewDataRoot> data;
        int state = 0;
    };

    int AddItem(int row, int column, const std::string& text, int) override
    {
        if (column == 0) {
            rows.insert(rows.begin() + std::min<std::size_t>(static_cast<std::size_t>(row), rows.size()), Row());
            rows[static_cast<std::size_t>(row)].texts[0] = text;
            return row;
        }
        rows[static_cast<std::size_t>(row)].texts[column] = text;
        return 1;
    }
    bool SetItemData(int row, std::unique_ptr<editor::VSgbViewDataRoot> data) override
    {
        rows[static_cast<std::size_t>(row)].data = std::move(data);
        return true;
    }
    bool SetItemStateImage(int row, int state) override
    {
        rows[static_cast<std::size_t>(row)].state = state;
        return true;
    }
    int GetItemCount() const override { return static_cast<int>(rows.size()); }
    void DeleteAllItemsAndColumns() override { rows.clear(); }
    void InsertListColumns(const std::vector<std::string>&, const std::vector<int>& w) override { widths = w; }
    std::vector<int> GetColumnWidths() const override { return widths; }
    void SetTitle(const std::string& text) override { title = text; }
    void RedrawNow() override { }

    std::vector<Row> rows;
    std::vector<int> widths;
    std::string title;
};

/// One fill of a new check over the document; the rows shown.
int FillOnce(editor::VSgbDatabaseDocument& document)
{
    editor::VSgbCheckResults results(document);
    BenchCheckList list;
    return results.Fill(list, editor::VSgbCheckOptions()).shown;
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

void BM_CheckFill(benchmark::State& state)
{
    bench::installBenchSettings();
    auto document = bench::openEditorDocument(bench::standardDbcFile());
    if (!document) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(FillOnce(*document));
}
BENCHMARK(BM_CheckFill)->Unit(benchmark::kMillisecond);

/// The processor seconds of opening and of one fill, in this process, and the rows.
struct CheckPhases
{
    double open = 0;
    double fill = 0;
    int rows = 0;
};

CheckPhases RunCheckOnce(const std::string& path)
{
    bench::installBenchSettings();
    CheckPhases phases;
    double start = bench::processCpuSeconds();
    auto document = bench::openEditorDocument(path);
    phases.open = bench::processCpuSeconds() - start;
    if (!document) {
        std::fprintf(stderr, "open failed\n");
        std::exit(1);
    }
    start = bench::processCpuSeconds();
    phases.rows = FillOnce(*document);
    phases.fill = bench::processCpuSeconds() - start;
    return phases;
}

int CompareCheck(const char* self, int runs)
{
    const std::string& path = bench::standardDbcFile();
    std::printf("file %s, %d runs\n", path.c_str(), runs);
    std::vector<double> freshOpen, freshFill, warmOpen, warmFill, peak;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        const bench::FreshRun run = bench::runFresh(self, { "--phase", path });
        CheckPhases p;
        if (std::sscanf(run.output.c_str(), "%lf %lf %d", &p.open, &p.fill, &p.rows) != 3) {
            std::fprintf(stderr, "bad phase output\n");
            return 1;
        }
        freshOpen.push_back(p.open);
        freshFill.push_back(p.fill);
        peak.push_back(static_cast<double>(run.peakKiB));
        rows = p.rows;
    }
    const double openPeak = bench::medianOpenOnlyPeakKiB(self, path, runs);
    RunCheckOnce(path);
    for (int i = 0; i < runs; ++i) {
        const CheckPhases p = RunCheckOnce(path);
        warmOpen.push_back(p.open);
        warmFill.push_back(p.fill);
    }
    std::printf("rows of a fill: %d\n", rows);
    std::printf("open (anchor)  fresh process %8.1f ms CPU; warm %8.1f ms CPU\n", bench::median(freshOpen) * 1e3,
        bench::median(warmOpen) * 1e3);
    std::printf("check fill     fresh process %8.1f ms CPU; warm %8.1f ms CPU\n", bench::median(freshFill) * 1e3,
        bench::median(warmFill) * 1e3);
    std::printf("peak of a fresh process: open only %.0f KiB; open and fill %.0f KiB\n", openPeak, bench::median(peak));
    std::printf("fill / open: fresh %.2fx, warm %.2fx (target: 2x at most)\n",
        bench::median(freshFill) / bench::median(freshOpen), bench::median(warmFill) / bench::median(warmOpen));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (int code = 0; bench::runOpenOnly(argc, argv, code))
        return code;
    if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0) {
        const CheckPhases p = RunCheckOnce(argv[2]);
        std::printf("%.6f %.6f %d\n", p.open, p.fill, p.rows);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return CompareCheck("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
