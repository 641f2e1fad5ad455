// The simulator host's run loop with the test plug-in, headless in standalone mode, with an
// unthrottled clock: every pass is one simulated millisecond (one tick, one step) and nothing waits.
// The plug-in draws its 800 x 480 pattern every 33 ms, which the host composes and publishes.
// One iteration is one simulated second. Counters:
//   x_real_time    simulated seconds per wall second
//   frames/s       frames composed and published per wall second
//   compose_share  part of the wall time spent composing and publishing (the host's presentFrame,
//                  timed alone for as many frames afterwards)
// Argument 0: the bare panel; 1: inside a 1040 x 600 shell picture with 4 LEDs, corners and border.
//
// BM_DisplayFirmware runs the display firmware plug-in the same way on a busy screen: 30 value gauges
// and 10 bars bound to 8 CAN signals, 8 math outputs and 8 statistics outputs, with CAN frames of
// changing data fed every millisecond (argument: frames per millisecond, over 8 identifiers). The
// firmware composes a frame every 32 ms (31.25 frames per second at real time). Counters as above; compose_share here is the part of the wall time spent in
// the passes that composed and published a frame, beyond the cost of an ordinary pass.
#include "simrunner/orpin_host.h"
#include "simrunner/tests/sound_image.h"

#ifdef DISPLAY_PLUGIN
#include "displaysim/tests/gauge_fixture.h"
#include "displaysim/tests/image_writer.h"
#include "setupvocab/vocabulary.h"
#endif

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
        // A sound setup image of 64 KiB; bytes 10-13 are filled in by the host.
        std::ofstream(folder / "setup.img", std::ios::binary) << simtest::soundImage(65536);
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

#ifdef DISPLAY_PLUGIN

constexpr std::uint16_t stdReg(std::uint32_t id) { return static_cast<std::uint16_t>(((id >> 3) & 0xFF) | ((id & 7) << 13)); }

// The busy setup image: CAN port 0, the outputs and screen 0 with its 40 gauges, the font behind it.
std::string busyImage()
{
    using dstest::TagList;
    std::vector<std::string> outputs;
    for (int i = 0; i < 8; ++i)
        outputs.push_back(dstest::record(
            TagList().u16(1040, 19).u16(VID_CANCODE, stdReg(0x100 + std::uint32_t(i))).u8(VID_CANMASK, 3)));
    for (int i = 0; i < 8; ++i)
        outputs.push_back(dstest::record(TagList()
                .u16(1040, 18)
                .u16(VID_COUNT, 5)
                .u16(VID_OPERATOR, 0)
                .u16(VID_OPERATOR, 1)
                .u16(VID_OPERATOR, 0)
                .u16(VID_OPERATOR, 3)
                .f64(VID_DOUBLE, 2.0)
                .outputInput("A", static_cast<std::uint16_t>(i), 1)
                .outputInput("B", static_cast<std::uint16_t>((i + 1) % 8), 2)));
    for (int i = 0; i < 8; ++i)
        outputs.push_back(dstest::record(
            TagList().u16(1040, i < 4 ? 4 : 6).outputInput("In", static_cast<std::uint16_t>(i), 1)));
    const auto image = [&](std::uint32_t font) {
        std::vector<std::string> gauges;
        for (int i = 0; i < 40; ++i) {
            const auto x = static_cast<std::uint16_t>(5 + 200 * (i % 4));
            const auto y = static_cast<std::uint16_t>(4 + 48 * (i / 4));
            const auto output = static_cast<std::uint16_t>(i % 24);
            if (i % 4 == 3)
                gauges.push_back(dstest::gauge(4,
                    TagList().u16(1022, x).u16(1023, y).u16(1020, 180).u16(1021, 20).f64(1005, 0).f64(1006, 140000)
                        .f64(1035, 20000).u16(1032, 0xFFFF).u16(1033, 0x0000).u16(1034, 0x07E0),
                    { { output } }));
            else
                gauges.push_back(dstest::gauge(6,
                    TagList().u16(1022, x).u16(1023, y).u16(1043, 0xFFFF).u16(1061, 0xF800).u8(1107, 0)
                        .text(1016, "#").u32(10012, font).f64(1045, 100000.0),
                    { { output } }));
        }
        TagList top;
        top.count(143, 1).count(105, 1).count(107, static_cast<std::uint16_t>(outputs.size()));
        std::string outputList;
        for (const std::string& o : outputs)
            outputList += o;
        return dstest::setupImage(top,
            { dstest::record(TagList().u8(VID_CONNECTION, 2)), dstest::screenRecord(0, 0x0010, gauges), outputList });
    };
    // the font table after the records, at the next multiple of 4
    const std::size_t fontAt = (image(0).size() + 3) / 4 * 4;
    std::string full = image(static_cast<std::uint32_t>(fontAt));
    full.resize(fontAt, '\0');
    const std::vector<std::uint8_t> font = dstest::readableFontBytes();
    full += dstest::runLength(std::string(font.begin(), font.end()));
    return full;
}

void BM_DisplayFirmware(benchmark::State& state)
{
    Workspace workspace;
    std::ofstream(workspace.folder / "busy.bin", std::ios::binary) << busyImage();
    unsetenv("SIMTEST_SHELL");
    std::uint32_t now = 0;
    simrunner::OrpinHost host({ DISPLAY_PLUGIN, "", (workspace.folder / "busy.bin").string() }, [&] { return now; });
    host.loadSetupFile();
    host.start();
    simrunner::HostImpl& impl = host.host();
    auto framesPublished = [&] {
        std::uint32_t counter = 0;
        std::memcpy(&counter, impl.sharedMemory().block() + 8, 4);
        return counter;
    };
    // Past the boot: the screen is loaded and its gauges drawn once.
    for (int pass = 0; pass < 3000; ++pass) {
        ++now;
        host.runPass();
    }

    simrunner::CanFrameRecord frame;
    frame.length = 8;
    std::uint32_t sent = 0;
    double framePasses = 0, otherPasses = 0;
    std::uint64_t framePassCount = 0, otherPassCount = 0;
    const std::uint32_t framesBefore = framesPublished();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int pass = 0; pass < 1000; ++pass) {
            for (std::int64_t k = 0; k < state.range(0); ++k, ++sent) {
                frame.id = 0x100 + sent % 8;
                const std::uint32_t value = (sent * 37) & 0xFFFF;
                frame.data[0] = static_cast<std::uint8_t>(value >> 8);
                frame.data[1] = static_cast<std::uint8_t>(value);
                impl.queueCanFrame(frame);
            }
            ++now;
            const std::uint32_t before = framesPublished();
            const auto passStart = std::chrono::steady_clock::now();
            host.runPass();
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - passStart).count();
            if (framesPublished() != before) {
                framePasses += took;
                ++framePassCount;
            } else {
                otherPasses += took;
                ++otherPassCount;
            }
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::uint32_t frames = framesPublished() - framesBefore;
    const double ordinary = otherPassCount ? otherPasses / double(otherPassCount) : 0.0;
    const double compose = framePasses - ordinary * double(framePassCount);

    state.counters["x_real_time"] = benchmark::Counter(double(state.iterations()) / wall);
    state.counters["frames/s"] = benchmark::Counter(double(frames) / wall);
    state.counters["compose_share"] = benchmark::Counter(compose / wall);
}

#endif

} // namespace

#ifdef DISPLAY_PLUGIN
BENCHMARK(BM_DisplayFirmware)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif
BENCHMARK(BM_StandaloneRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
