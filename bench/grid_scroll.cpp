// Scrolling by one screen and repainting: a model grid over a 1,000,000-row model beside the
// toolkit's grid in virtual mode over the same texts. Needs a display (run it under xvfb-run).
#include "vork/grid/model_grid.h"
#include "vork/model/model.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/init.h>

#include <string>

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

void BM_ModelGridScrollPage(benchmark::State& state)
{
    wxFrame* frame = newFrame();
    vork::RefCountedGuardedPtr<BigModel> model(new BigModel);
    auto* grid = new vork::gui::wx::ModelGrid(frame, wxHSCROLL | wxVSCROLL);
    grid->SetSize(frame->GetClientSize());
    grid->setModel(model.get());
    const int sizes[] = { 180, 180, 180, 180 };
    grid->setColumnSizes(sizes, columns);
    grid->relayout();
    settle(grid);
    int ux = 1;
    int uy = 1;
    grid->GetScrollPixelsPerUnit(&ux, &uy);
    const int page = grid->viewport()->GetClientSize().y / uy;
    int y = rows / 2;
    for (auto _ : state) {
        y = y + page < rows - page ? y + page : 0;
        grid->Scroll(0, y);
        grid->viewport()->Update();
    }
    state.counters["rows_per_page"] = page;
    frame->Destroy();
    wxTheApp->Yield(true);
}
BENCHMARK(BM_ModelGridScrollPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WxGridVirtualScrollPage(benchmark::State& state)
{
    wxFrame* frame = newFrame();
    auto* grid = new wxGrid(frame, wxID_ANY);
    grid->SetTable(new BigTable, true);
    grid->SetSize(frame->GetClientSize());
    for (int c = 0; c < columns; ++c)
        grid->SetColSize(c, 180);
    settle(grid);
    int ux = 1;
    int uy = 1;
    grid->GetScrollPixelsPerUnit(&ux, &uy);
    const int rowHeight = grid->GetDefaultRowSize();
    const int pageRows = grid->GetGridWindow()->GetClientSize().y / rowHeight;
    const int pageUnits = pageRows * rowHeight / std::max(uy, 1);
    const int lastUnit = rows * rowHeight / std::max(uy, 1);
    int y = lastUnit / 2;
    for (auto _ : state) {
        y = y + pageUnits < lastUnit - pageUnits ? y + pageUnits : 0;
        grid->Scroll(0, y);
        grid->GetGridWindow()->Update();
        grid->GetGridRowLabelWindow()->Update();
    }
    state.counters["rows_per_page"] = pageRows;
    frame->Destroy();
    wxTheApp->Yield(true);
}
BENCHMARK(BM_WxGridVirtualScrollPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 1;
    wxTheApp->CallOnInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
