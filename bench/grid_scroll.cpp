// Scrolling by one screen and repainting: a model grid over a 1,000,000-row model beside the
// toolkit's grid in virtual mode over the same texts. Needs a display (run it under xvfb-run).
// Usage: grid_scroll_bench [--benchmark_...]   warm, repeated in one process (Google Benchmark)
//        grid_scroll_bench --compare [N]        both sides in N alternating pairs of fresh processes
//                                               (the first pages after the window shows) and N
//                                               alternating warm runs in this process: processor time
//                                               per page, medians of the pairs, peak memory
//        grid_scroll_bench --phase model|wx     one fresh run in this process (for --compare)
#include "bench/fresh_process.h"
#include "vork/grid/model_grid.h"
#include "vork/model/model.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int rows = 1000000;
constexpr int columns = 4;

wxString cellText(int row, int column)
{
    return wxString::Format("row %d, column %d", row, column);
}

class BigModel : public vork::Model
{
public:
    vork::String text(const vork::ModelIndex& i, int kind) const override
    {
        if (kind != vork::RoleDisplay || i.row() < 0 || i.column() < 0)
            return vork::String();
        return vork::String(cellText(i.row(), i.column()));
    }
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override
    {
        return parent.isValid() ? 0 : rows;
    }
    int columnCount(const vork::ModelIndex& = vork::ModelIndex()) const override { return columns; }
};

class BigTable : public wxGridTableBase
{
public:
    int GetNumberRows() override { return rows; }
    int GetNumberCols() override { return columns; }
    wxString GetValue(int row, int col) override { return cellText(row, col); }
    void SetValue(int, int, const wxString&) override { }
};

wxFrame* newFrame()
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(800, 600));
    frame->Show();
    return frame;
}

void settle(wxWindow* w)
{
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        w->Update();
    }
}

/// One side of the comparison: a grid in its own frame, scrolled down a page at a time.
class Side
{
public:
    virtual ~Side() { closeFrame(); }
    /// Scrolls one page further (back to the top near the end) and repaints.
    virtual void page() = 0;
    virtual int rowsPerPage() const = 0;

protected:
    /// Destroys the frame with its grid (a side whose grid looks at its members closes it first).
    void closeFrame()
    {
        if (!frame_)
            return;
        frame_->Destroy();
        frame_ = nullptr;
        wxTheApp->Yield(true);
    }
    wxFrame* frame_ = newFrame();
};

class ModelGridSide : public Side
{
public:
    ModelGridSide()
        : model_(new BigModel)
        , grid_(new vork::gui::wx::ModelGrid(frame_, wxHSCROLL | wxVSCROLL))
    {
        grid_->SetSize(frame_->GetClientSize());
        grid_->setModel(model_.get());
        const int sizes[] = { 180, 180, 180, 180 };
        grid_->setColumnSizes(sizes, columns);
        grid_->relayout();
        settle(grid_);
        int ux = 1;
        int uy = 1;
        grid_->GetScrollPixelsPerUnit(&ux, &uy);
        page_ = grid_->viewport()->GetClientSize().y / uy;
        y_ = rows / 2;
    }
    ~ModelGridSide() override { closeFrame(); }
    void page() override
    {
        y_ = y_ + page_ < rows - page_ ? y_ + page_ : 0;
        grid_->Scroll(0, y_);
        grid_->viewport()->Update();
    }
    int rowsPerPage() const override { return page_; }

private:
    vork::RefCountedGuardedPtr<BigModel> model_;
    vork::gui::wx::ModelGrid* grid_;
    int page_ = 1;
    int y_ = 0;
};

class WxGridSide : public Side
{
public:
    WxGridSide()
        : grid_(new wxGrid(frame_, wxID_ANY))
    {
        grid_->SetTable(new BigTable, true);
        grid_->SetSize(frame_->GetClientSize());
        for (int c = 0; c < columns; ++c)
            grid_->SetColSize(c, 180);
        settle(grid_);
        int ux = 1;
        int uy = 1;
        grid_->GetScrollPixelsPerUnit(&ux, &uy);
        const int rowHeight = grid_->GetDefaultRowSize();
        pageRows_ = grid_->GetGridWindow()->GetClientSize().y / rowHeight;
        pageUnits_ = pageRows_ * rowHeight / std::max(uy, 1);
        lastUnit_ = rows * rowHeight / std::max(uy, 1);
        y_ = lastUnit_ / 2;
    }
    void page() override
    {
        y_ = y_ + pageUnits_ < lastUnit_ - pageUnits_ ? y_ + pageUnits_ : 0;
        grid_->Scroll(0, y_);
        grid_->GetGridWindow()->Update();
        grid_->GetGridRowLabelWindow()->Update();
    }
    int rowsPerPage() const override { return pageRows_; }

private:
    wxGrid* grid_;
    int pageRows_ = 1;
    int pageUnits_ = 1;
    int lastUnit_ = 1;
    int y_ = 0;
};

std::unique_ptr<Side> makeSide(const std::string& name)
{
    if (name == "model")
        return std::make_unique<ModelGridSide>();
    return std::make_unique<WxGridSide>();
}

void scrollPages(benchmark::State& state, Side& side)
{
    for (auto _ : state)
        side.page();
    state.counters["rows_per_page"] = side.rowsPerPage();
}

void BM_ModelGridScrollPage(benchmark::State& state)
{
    ModelGridSide side;
    scrollPages(state, side);
}
BENCHMARK(BM_ModelGridScrollPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WxGridVirtualScrollPage(benchmark::State& state)
{
    WxGridSide side;
    scrollPages(state, side);
}
BENCHMARK(BM_WxGridVirtualScrollPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

constexpr int kPages = 100;

/// Processor seconds per page over kPages pages of the side.
double secondsPerPage(Side& side)
{
    const double start = bench::processCpuSeconds();
    for (int i = 0; i < kPages; ++i)
        side.page();
    return (bench::processCpuSeconds() - start) / kPages;
}

/// The fresh side: the first pages after the window shows; prints "seconds peakKiB".
int phase(const std::string& name)
{
    const std::unique_ptr<Side> side = makeSide(name);
    std::printf("%.9f %ld\n", secondsPerPage(*side), bench::ownPeakKiB());
    return 0;
}

int compare(const char* self, int rounds)
{
    std::printf(
        "%d pages of %d rows by %d columns per run; processor time per page, %d fresh processes per side "
        "taking turns, then %d warm runs per side in this process taking turns\n",
        kPages, rows, columns, rounds, rounds);
    std::vector<double> fresh[2], ratioFresh;
    long peak[2] = { 0, 0 };
    const char* names[2] = { "model", "wx" };
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 2; ++k) {
            const bench::FreshRun run = bench::runFresh(self, { "--phase", names[k] });
            double seconds = 0;
            long kib = 0;
            if (std::sscanf(run.output.c_str(), "%lf %ld", &seconds, &kib) != 2)
                return 1;
            fresh[k].push_back(seconds);
            peak[k] = std::max(peak[k], kib);
        }
        ratioFresh.push_back(fresh[0].back() / fresh[1].back());
    }
    // Warm: each run's grid alone on the screen, after both kinds have drawn in this process and
    // after pages of its own.
    std::vector<double> warm[2], ratioWarm;
    int rowsPerPage[2] = { 0, 0 };
    for (int r = -1; r < rounds; ++r) {
        for (int k = 0; k < 2; ++k) {
            const std::unique_ptr<Side> side = makeSide(names[k]);
            rowsPerPage[k] = side->rowsPerPage();
            secondsPerPage(*side);
            const double seconds = secondsPerPage(*side);
            if (r >= 0)
                warm[k].push_back(seconds);
        }
        if (r >= 0)
            ratioWarm.push_back(warm[0].back() / warm[1].back());
    }
    for (int k = 0; k < 2; ++k)
        std::printf(
            "%-6s %2d rows per page: fresh %7.3f ms, warm %7.3f ms per page; fresh process peak %7.1f MiB\n",
            k == 0 ? "model" : "wxGrid", rowsPerPage[k], bench::median(fresh[k]) * 1e3,
            bench::median(warm[k]) * 1e3, peak[k] / 1024.0);
    std::printf("model grid / wxGrid per page (median of the pairs): fresh %.2fx, warm %.2fx; peak %.2fx\n",
        bench::median(ratioFresh), bench::median(ratioWarm),
        static_cast<double>(peak[0]) / static_cast<double>(peak[1]));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 1;
    wxTheApp->CallOnInit();
    int code = 0;
    if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0) {
        code = phase(argv[2]);
    } else if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0) {
        code = compare("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 11);
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    wxEntryCleanup();
    return code;
}
