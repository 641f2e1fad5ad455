// The screen library over a folder of 200 screen files, opened in a library panel until every
// tile shows its picture: once with an empty preview cache (every file is opened and its pages
// drawn) and once with the records and pictures cached. Reports the time to the last tile on the
// wall clock and in processor time, the longest step of the GUI thread and the peak memory, each
// open in a fresh process, the cached one also warm (a second open in the same process). Needs a
// display (run it under xvfb-run).
//
//   trelliq_screens_library_bench --compare [folder]   the figures above (target: cached open
//                                                      within 1 s, no GUI step above 16 ms)
//   trelliq_screens_library_bench --generate folder    only writes the 200 files
//   trelliq_screens_library_bench --phase folder cache cold|warm   one open (twice for warm)
//   trelliq_screens_library_bench                      a Google Benchmark of the warm cached open
#include "bench/fresh_process.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/app/cache_context.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/library/dir_source.h"
#include "trelliq/screens/library/file_source.h"
#include "trelliq/setup/screen.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 200;
using Clock = std::chrono::steady_clock;

vork::String S(const std::string& text)
{
    return vork::String::fromUtf8(text.data(), text.size());
}

fs::path benchBase()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? fs::path(dir) : fs::path("/tmp");
}

/// 200 screen files of the default setup, each page named after its file so no two look alike.
void generate(const fs::path& folder)
{
    fs::create_directories(folder);
    for (int i = 0; i < kFiles; ++i) {
        std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
        for (std::uint16_t number : setup->screen().numbers()) {
            ScreenPage& page = *setup->screen().page(number);
            page.setName(S("File " + std::to_string(i) + " page " + std::to_string(number)));
            page.item()->insertUtf16(VID_TAGS, S(i % 2 ? "Race" : "Road;Night"));
        }
        char name[32];
        std::snprintf(name, sizeof name, "screens%03d.vxscreen", i);
        if (!setup->saveCopyTo(S((folder / name).string())))
            std::exit(1);
    }
}

struct OpenResult
{
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double longestStepMs = 0;    // wall clock: includes time the thread waited for a processor
    double longestStepCpuMs = 0; // the GUI thread's own processor time
    std::size_t tiles = 0;
};

double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// Shows the folder in a library panel and runs the event loop one step at a time until every
/// item of every file has its picture.
OpenResult openFolder(CacheContext& context, const fs::path& folder)
{
    OpenResult result;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1200, 900));
    auto* panel = new ScreenLibraryPanel(frame, ScreenLibraryPanel::FileSortModes);
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    frame->GetSizer()->Add(panel, 1, wxEXPAND);
    frame->Show();
    wxTheApp->Yield(true);

    const double cpu0 = bench::processCpuSeconds();
    const Clock::time_point t0 = Clock::now();
    auto source = std::make_shared<ScreenLibrarySourceDir>(&context, S(folder.string()), 0);
    {
        const Clock::time_point s0 = Clock::now();
        const double c0 = threadCpuMs();
        panel->setSource(source);
        panel->refresh();
        result.longestStepMs = std::chrono::duration<double, std::milli>(Clock::now() - s0).count();
        result.longestStepCpuMs = threadCpuMs() - c0;
    }
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // items whose picture was there once (they keep it in the memory cache)
    std::set<const ScreenLibraryItem*> shown;
    auto allShown = [&] {
        if (source->entries().size() != static_cast<std::size_t>(kFiles))
            return false;
        for (const ScreenLibraryDirEntry& entry : source->entries())
            if (!entry.source || entry.source->count() == 0)
                return false;
        wxBitmap picture;
        bool all = true;
        for (std::size_t row = 0; row < source->count(); ++row) {
            ScreenLibraryItemPtr item = source->getItem(static_cast<int>(row));
            if (shown.count(item.get()))
                continue;
            if (item->getThumbnail(picture, wxSize(200, -1)))
                shown.insert(item.get());
            else
                all = false;
        }
        return all;
    };
    bool done = false;
    while (!done && Clock::now() - t0 < std::chrono::seconds(600)) {
        // each of the loop's three kinds of work is one step
        const Clock::time_point s0 = Clock::now();
        const double c0 = threadCpuMs();
        if (loop)
            loop->DispatchTimeout(2);
        const Clock::time_point s1 = Clock::now();
        const double c1 = threadCpuMs();
        wxTheApp->ProcessPendingEvents();
        const Clock::time_point s2 = Clock::now();
        const double c2 = threadCpuMs();
        wxTheApp->ProcessIdle();
        const Clock::time_point s3 = Clock::now();
        const double c3 = threadCpuMs();
        result.longestStepCpuMs = std::max({ result.longestStepCpuMs, c1 - c0, c2 - c1, c3 - c2 });
        auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        result.longestStepMs = std::max({ result.longestStepMs, ms(s0, s1), ms(s1, s2), ms(s2, s3) });
        if (std::getenv("QOR_BENCH_STEPS") && std::max({ c1 - c0, c2 - c1, c3 - c2 }) > 16)
            std::fprintf(stderr, "slow step (CPU): dispatch %.1f pending %.1f idle %.1f ms\n", c1 - c0, c2 - c1, c3 - c2);
        done = allShown();
    }
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    result.cpuSeconds = bench::processCpuSeconds() - cpu0;
    result.tiles = source->count();
    panel->setSource(nullptr);
    source.reset();
    frame->Destroy();
    wxTheApp->Yield(true);
    return result;
}

void print(const char* what, const OpenResult& r)
{
    std::printf("%s %.3f %.3f %.1f %.1f %zu\n", what, r.wallSeconds, r.cpuSeconds, r.longestStepMs, r.longestStepCpuMs,
        r.tiles);
}

/// One open in this process; with "warm" a second one after it.
int phase(const fs::path& folder, const fs::path& cache, bool warm)
{
    wxLogNull quiet;
    CacheContextDefault context(S(cache.string()));
    print("first", openFolder(context, folder));
    if (warm)
        print("warm", openFolder(context, folder));
    return 0;
}

OpenResult parse(const std::string& output, const char* what)
{
    OpenResult r;
    const std::size_t at = output.find(std::string(what) + " ");
    if (at != std::string::npos)
        std::sscanf(output.c_str() + at + std::strlen(what) + 1, "%lf %lf %lf %lf %zu", &r.wallSeconds,
            &r.cpuSeconds, &r.longestStepMs, &r.longestStepCpuMs, &r.tiles);
    return r;
}

int compare(const char* self, const fs::path& base)
{
    const fs::path folder = base / "screen-library-bench" / "files";
    const fs::path cache = base / "screen-library-bench" / "cache";
    fs::remove_all(base / "screen-library-bench");
    generate(folder);
    const bench::FreshRun empty = bench::runFresh(self, { "--phase", folder.string(), cache.string(), "cold" });
    const bench::FreshRun cached = bench::runFresh(self, { "--phase", folder.string(), cache.string(), "warm" });
    const OpenResult a = parse(empty.output, "first");
    const OpenResult b = parse(cached.output, "first");
    const OpenResult c = parse(cached.output, "warm");
    std::printf("open of %d screen files      to last tile: wall(s) CPU(s)  longest GUI step: wall(ms) "
                "CPU(ms)  tiles  peak(MiB)\n",
        kFiles);
    std::printf("empty cache, fresh process  %20.2f %6.2f  %23.1f %7.1f  %5zu  %9.1f\n", a.wallSeconds, a.cpuSeconds,
        a.longestStepMs, a.longestStepCpuMs, a.tiles, empty.peakKiB / 1024.0);
    std::printf("cached, fresh process       %20.2f %6.2f  %23.1f %7.1f  %5zu  %9.1f\n", b.wallSeconds, b.cpuSeconds,
        b.longestStepMs, b.longestStepCpuMs, b.tiles, cached.peakKiB / 1024.0);
    std::printf("cached, warm (same process) %20.2f %6.2f  %23.1f %7.1f  %5zu\n", c.wallSeconds, c.cpuSeconds,
        c.longestStepMs, c.longestStepCpuMs, c.tiles);
    std::printf("process CPU: empty cache %.2f s, cached %.2f s (both fresh, user + system)\n", empty.cpuSeconds,
        cached.cpuSeconds);
    const bool met = b.wallSeconds <= 1.0 && a.longestStepCpuMs <= 16.0 && b.longestStepCpuMs <= 16.0;
    std::printf("target (cached within 1 s, no GUI step above 16 ms of the GUI thread's CPU): %s\n",
        met ? "met" : "not met");
    std::error_code ignored;
    fs::remove_all(base / "screen-library-bench", ignored);
    return 0;
}

void BM_CachedOpenWarm(benchmark::State& state)
{
    wxLogNull quiet;
    const fs::path folder = benchBase() / "screen-library-gbench" / "files";
    const fs::path cache = benchBase() / "screen-library-gbench" / "cache";
    fs::remove_all(benchBase() / "screen-library-gbench");
    generate(folder);
    {
        CacheContextDefault context(S(cache.string()));
        openFolder(context, folder); // fills the cache
        for (auto _ : state) {
            const OpenResult r = openFolder(context, folder);
            state.counters["longest_step_ms"] = r.longestStepMs;
        }
    }
    std::error_code ignored;
    fs::remove_all(benchBase() / "screen-library-gbench", ignored);
}
BENCHMARK(BM_CachedOpenWarm)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 1;
    wxTheApp->CallOnInit();
    int rc = 0;
    if (argc >= 5 && std::strcmp(argv[1], "--phase") == 0) {
        rc = phase(argv[2], argv[3], std::strcmp(argv[4], "warm") == 0);
    } else if (argc >= 3 && std::strcmp(argv[1], "--generate") == 0) {
        generate(argv[2]);
    } else if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0) {
        rc = compare(argv[0], argc >= 3 ? fs::path(argv[2]) : benchBase());
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    wxEntryCleanup();
    return rc;
}
