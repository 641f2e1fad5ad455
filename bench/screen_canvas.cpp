// The page canvas with 500 gauges: a full repaint (the page drawn again, then shown) at 100 % and
// 400 % zoom, and one move step of a 50-gauge selection. Needs a display (run it under xvfb-run).
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/gauges/tests/gauge_test_helpers.h"
#include "trelliq/screens/gui/screen_panel.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

struct Scene
{
    gaugetest::GaugePage page;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1400, 1040));
    ScreenPanel* panel = new ScreenPanel(frame);
    std::vector<std::shared_ptr<Gauge>> gauges;

    Scene()
    {
        for (int i = 0; i < 500; ++i)
            gauges.push_back(page.add<gaugetest::TestGauge>({ (i * 13) % 300, (i * 7) % 220, 18, 18 }));
        panel->SetSize(frame->GetClientSize());
        frame->Show();
        panel->setSetup(page.sharedSetup());
        panel->showPage(1);
        for (int i = 0; i < 50; ++i)
            panel->selection().add(gauges[static_cast<std::size_t>(i * 10)]);
        wxTheApp->Yield(true);
    }
    ~Scene()
    {
        panel->setSetup(nullptr);
        frame->Destroy();
        wxTheApp->Yield(true);
    }
};

void BM_CanvasRepaint(benchmark::State& state)
{
    wxLogNull quiet;
    Scene scene;
    const double scale = state.range(0) / 100.0;
    for (auto _ : state) {
        scene.panel->setScale(scale); // the page is drawn again
        wxBitmap shown = scene.panel->renderToBitmap();
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_CanvasRepaint)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MoveFiftyGauges(benchmark::State& state)
{
    wxLogNull quiet;
    Scene scene;
    GaugeSelection& selection = scene.panel->selection();
    selection.setSnapSettings(false, 5);
    int direction = 1;
    for (auto _ : state) {
        SetupUndoScope macro(scene.page.setup(), vork::String("Move Gauges"));
        selection.beginTransform();
        selection.moveBy({ direction, 0 });
        selection.refreshTransform();
        direction = -direction;
    }
}
BENCHMARK(BM_MoveFiftyGauges)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
