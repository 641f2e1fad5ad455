// The page canvas with 500 gauges: a full repaint (the page drawn again, then shown) at 100 % and
// 400 % zoom, and one move step of a 50-gauge selection. Needs a display (run it under xvfb-run).
// With --fresh each operation also runs once in fresh processes (processor time of that first
// run, peak memory of the process), after the warm series.
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/gauges/tests/gauge_test_helpers.h"
#include "trelliq/screens/gui/screen_panel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/fresh_process.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

// Needs wx already started, since it makes windows and calls wxTheApp. It selects every tenth
// gauge (indices 0, 10, up to 490), which gives the 50 that the move operation shifts.
struct Scene
{
    gaugetest::GaugePage page;
    // The frame must be declared before the panel, whose initializer uses it as parent. Both are
    // plain pointers because wx owns windows: destroying the frame deletes the panel with it.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1400, 1040));
    ScreenPanel* panel = new ScreenPanel(frame);
    std::vector<std::shared_ptr<Gauge>> gauges;

    Scene()
    {
        // The gauges overlap, but no two share a position: x repeats after 300 steps and y after
        // 220, so a pair repeats only after 3300. Gauge 24, for example, lands at x 312 % 300 =
        // 12, y 168.
        for (int i = 0; i < 500; ++i)
            gauges.push_back(page.add<gaugetest::TestGauge>({ (i * 13) % 300, (i * 7) % 220, 18, 18 }));
        panel->SetSize(frame->GetClientSize());
        frame->Show();
        panel->setSetup(page.sharedSetup());
        panel->showPage(1);
        for (int i = 0; i < 50; ++i)
            panel->selection().add(gauges[static_cast<std::size_t>(i * 10)]);
        // Handles the events that showing the frame has queued, so that less of that work falls
        // into the measured part.
        wxTheApp->Yield(true);
    }
    ~Scene()
    {
        // The panel lets go of the setup first: Destroy may delete a top-level window later, while
        // the page member goes as soon as this body ends.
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
        // Opened and closed within each iteration, so the cost of the undo scope counts as part of
        // the step.
        SetupUndoScope macro(scene.page.setup(), vork::String("Move Gauges"));
        selection.beginTransform();
        selection.moveBy({ direction, 0 });
        selection.refreshTransform();
        // Turning back each time keeps the gauges within one unit of their start, however many
        // iterations run.
        direction = -direction;
    }
}
BENCHMARK(BM_MoveFiftyGauges)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// One first run of the operation in this process: its processor time in ms and the peak memory.
int runPhase(const std::string& phase)
{
    wxLogNull quiet;
    Scene scene;
    // Taken after the scene is built, so the time leaves the setup out; the peak memory printed
    // below still includes it.
    const double start = bench::processCpuSeconds();
    if (phase == "repaint100" || phase == "repaint400") {
        scene.panel->setScale(phase == "repaint100" ? 1.0 : 4.0);
        wxBitmap shown = scene.panel->renderToBitmap();
        benchmark::DoNotOptimize(shown);
    } else if (phase == "move") {
        GaugeSelection& selection = scene.panel->selection();
        selection.setSnapSettings(false, 5);
        SetupUndoScope macro(scene.page.setup(), vork::String("Move Gauges"));
        selection.beginTransform();
        selection.moveBy({ 1, 0 });
        selection.refreshTransform();
    } else {
        // Prints nothing, so reportFresh finds no numbers to parse.
        return 2;
    }
    const double ms = (bench::processCpuSeconds() - start) * 1000.0;
    std::printf("%.3f %ld\n", ms, bench::ownPeakKiB());
    return 0;
}

void reportFresh(const char* self)
{
    for (const char* phase : { "repaint100", "repaint400", "move" }) {
        std::vector<double> times;
        long peak = 0;
        for (int i = 0; i < 5; ++i) {
            bench::FreshRun run = bench::runFresh(self, { std::string("--phase=") + phase });
            double ms = 0;
            long kib = 0;
            // A run that does not print both numbers is dropped, so the count in the report can be
            // below 5. Times are reduced to a median, memory to the largest peak.
            if (std::sscanf(run.output.c_str(), "%lf %ld", &ms, &kib) == 2) {
                times.push_back(ms);
                peak = std::max(peak, kib);
            }
        }
        std::printf("fresh %-10s first run %.3f ms CPU (median of %zu), peak %ld KiB\n", phase,
            bench::median(times), times.size(), peak);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string phase;
    bool fresh = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--phase=", 8) == 0)
            phase = argv[i] + 8;
        else if (std::strcmp(argv[i], "--fresh") == 0)
            fresh = true;
    }
    wxApp::SetInstance(new wxApp);
    // wx sees only the program name, not this program's or the benchmark library's options; argc
    // itself stays intact for benchmark::Initialize.
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 1;
    wxTheApp->CallOnInit();
    if (!phase.empty()) {
        const int rc = runPhase(phase);
        wxEntryCleanup();
        return rc;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (fresh) {
        std::printf("warm peak %ld KiB\n", bench::ownPeakKiB());
        reportFresh(argv[0]);
    }
    wxEntryCleanup();
    return 0;
}
