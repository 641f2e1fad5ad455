// One fill of the consistency check (every object checked, the maker's rules, the rows of every kind)
// over the large generated DBC file, against the anchor: opening the same file into a document.
//
//   editor_check_fill_bench              Google Benchmark, warm
//   editor_check_fill_bench --compare N  open and fill in N fresh processes each and N warm runs:
//                                        median processor time and peak memory, one clock
#include "bench/editor_phases.h"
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
bench::EditorPhases RunCheckOnce(const std::string& path)
{
    bench::installBenchSettings();
    std::unique_ptr<editor::VSgbDatabaseDocument> document;
    bench::EditorPhases phases;
    phases.seconds.push_back(bench::timedStep(
        [&] { return (document = bench::openEditorDocument(path)) != nullptr; }, "open failed"));
    int rows = 0;
    phases.seconds.push_back(bench::timedStep([&] { return (rows = FillOnce(*document)) >= 0; }, "fill failed"));
    phases.detail = std::to_string(rows) + " rows of a fill (target: 2x the open at most)";
    return phases;
}

} // namespace

int main(int argc, char** argv)
{
    if (int code = 0; bench::runEditorPhases(argc, argv, { "open (anchor)", "check fill" }, RunCheckOnce, code))
        return code;
    bench::registerOpenAnchorBenchmark([] { bench::installBenchSettings(); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
