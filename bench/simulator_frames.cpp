// The simulator screen's work per new frame: an 800 x 480 frame copied out of the shared frame block
// under its lock into a 32-bit bitmap, then painted at zoom 1 with the frame-rate text, as the screen
// paints it. The block is the host's own, a new frame published before each iteration (not timed).
// Needs a display (run it under xvfb-run). Processor time of the process, warm; --fresh runs the
// same in new processes and prints the median per frame and the peak memory.
#include "bench/fresh_process.h"
#include "simrunner/frame_memory.h"
#include "trelliq/screens/gui/zoom_painter.h"
#include "trelliq/simulator/gui/simulator_screen.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstring>

namespace {

struct Scene
{
    Scene()
        : host(layout(), nullptr, 0)
        , target(800, 480, 24)
    {
    }
    static simrunner::DisplayLayout layout()
    {
        simrunner::DisplayLayout l;
        l.panel = { 0, 0, 800, 480 };
        return l;
    }
    void publish()
    {
        std::uint32_t pitch = 0;
        std::uint32_t* pixels = host.frameBuffer(&pitch, 0);
        pixels[0] = ++n;
        host.presentFrame({});
    }
    /// One frame as the screen handles it.
    void paint()
    {
        copyFrameToBitmap(block(), host.geometry().blockSize, last, frame);
        wxMemoryDC dc(target);
        {
            ZoomPainter painter(dc);
            painter.clear(*wxWHITE);
            painter.setTransform(1.0, 0, 0);
            painter.drawBitmap(frame);
            painter.endGraphics();
        }
        dc.DrawText("FPS: 24.0", 10, 460);
    }
    std::uint8_t* block() { return host.block(); }

    simrunner::SharedFrameMemory host;
    wxBitmap target;
    wxBitmap frame;
    std::uint32_t last = 0;
    std::uint32_t n = 0;
};

void BM_FrameCopyAndPaint(benchmark::State& state)
{
    wxLogNull quiet;
    Scene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.publish();
        state.ResumeTiming();
        scene.paint();
    }
}
BENCHMARK(BM_FrameCopyAndPaint)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2.0);

// 100 frames in this process: prints the processor seconds per frame.
int phase()
{
    wxLogNull quiet;
    Scene scene;
    double spent = 0;
    for (int i = 0; i < 100; ++i) {
        scene.publish();
        const double t0 = bench::processCpuSeconds();
        scene.paint();
        spent += bench::processCpuSeconds() - t0;
    }
    std::printf("%.6f\n", spent / 100);
    return 0;
}

int fresh(const char* self)
{
    std::vector<double> perFrame;
    long peak = 0;
    for (int i = 0; i < 5; ++i) {
        const bench::FreshRun run = bench::runFresh(self, { "--phase" });
        perFrame.push_back(std::atof(run.output.c_str()));
        peak = std::max(peak, run.peakKiB);
    }
    std::printf("fresh processes: %.3f ms per frame (median of 5, processor time), peak %ld KiB\n",
        bench::median(perFrame) * 1000, peak);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 1;
    int result = 0;
    if (argc >= 2 && std::strcmp(argv[1], "--phase") == 0) {
        result = phase();
    } else if (argc >= 2 && std::strcmp(argv[1], "--fresh") == 0) {
        result = fresh("/proc/self/exe");
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    wxEntryCleanup();
    return result;
}
