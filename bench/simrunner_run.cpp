// The simulator host's run loop with the test plug-in, headless in standalone mode, with an
// unthrottled clock: every pass is one simulated millisecond (one tick, one step) and nothing waits.
// The plug-in draws its 800 x 480 pattern every 33 ms, which the host composes and publishes.
// One iteration is one simulated second. Counters:
//   x_real_time    simulated seconds per wall second
//   frames/s       frames composed and published per wall second
//   compose_share  part of the wall time spent composing and publishing (the host's presentFrame,
//                  timed alone for as many frames afterwards)
// Argument 0: the bare panel; 1: inside a 1040 x 600 shell picture with 4 LEDs, corners and border.
#include "simrunner/orpin_host.h"

#include <benchmark/benchmark.h>

#include <stb/stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

struct Workspace
{
    Workspace()
    {
        std::random_device random;
        folder = fs::temp_directory_path() / ("simrunner-bench-" + std::to_string(random()));
        fs::create_directories(folder);
        plugin = folder / "plugin.so";
        fs::copy_file(TEST_PLUGIN, plugin);
        // A setup image of 64 KiB; bytes 10-13 are filled in by the host.
        std::ofstream(folder / "setup.img", std::ios::binary) << std::string(65536, '\x5A');
    }
    ~Workspace()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void addShell()
    {
        fs::create_directories(folder / "Shell");
        std::ofstream(folder / "Shell" / "layout.json")
            << "{layout:{panel_rect:{x:120,y:60,w:800,h:480},panel_corner_size:8,panel_border:2,"
               "buttons:[{x:10,y:10,w:60,h:40},{x:970,y:10,w:60,h:40}],"
               "leds:[{x:300,y:20,w:12,h:12},{x:400,y:20,w:12,h:12},{x:500,y:20,w:12,h:12},{x:600,y:20,w:12,"
               "h:12}]}}";
        // Opaque grey housing, a transparent panel window and half-transparent LED windows.
        std::vector<std::uint8_t> rgba(1040 * 600 * 4);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 1040; ++x) {
                std::uint8_t* p = &rgba[4 * (std::size_t(y) * 1040 + x)];
                const bool panel = x >= 120 && x < 920 && y >= 60 && y < 540;
                const bool led = y >= 20 && y < 32 && x >= 300 && x < 612 && (x - 300) % 100 < 12;
                p[0] = p[1] = p[2] = 0x40;
                p[3] = panel ? 0 : (led ? 0x80 : 0xFF);
            }
        stbi_write_png((folder / "Shell" / "background.png").c_str(), 1040, 600, 4, rgba.data(), 1040 * 4);
        setenv("SIMTEST_SHELL", "Shell", 1);
    }

    fs::path folder;
    fs::path plugin;
};

void BM_StandaloneRun(benchmark::State& state)
{
    Workspace workspace;
    if (state.range(0) == 1)
        workspace.addShell();
    else
        unsetenv("SIMTEST_SHELL");
    std::uint32_t now = 0;
    simrunner::OrpinHost host(
        { workspace.plugin.string(), "", (workspace.folder / "setup.img").string() }, [&] { return now; });
    unsetenv("SIMTEST_SHELL");
    host.loadSetupFile();
    host.start();
    simrunner::HostImpl& impl = host.host();
    for (std::uint32_t led = 0; led < 4; ++led) {
        impl.setLedColour(led, 0xFF8000);
        impl.setLedLevel(led, led % 2 ? 1.0 : 0.0);
    }
    auto framesPublished = [&] {
        std::uint32_t counter = 0;
        std::memcpy(&counter, impl.sharedMemory().block() + 8, 4);
        return counter;
    };

    const std::uint32_t framesBefore = framesPublished();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int pass = 0; pass < 1000; ++pass) {
            ++now;
            host.runPass();
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::uint32_t frames = framesPublished() - framesBefore;

    // The host's share: the same number of frames composed and published without the plug-in.
    const auto composeStart = std::chrono::steady_clock::now();
    for (std::uint32_t i = 0; i < frames; ++i) {
        std::uint32_t pitch = 0;
        benchmark::DoNotOptimize(impl.frameBuffer(&pitch));
        impl.presentFrame();
    }
    const double compose
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - composeStart).count();

    state.counters["x_real_time"] = benchmark::Counter(double(state.iterations()) / wall);
    state.counters["frames/s"] = benchmark::Counter(double(frames) / wall);
    state.counters["compose_share"] = benchmark::Counter(compose / wall);
}

} // namespace

BENCHMARK(BM_StandaloneRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
