// The screen library over a folder of 200 screen files, opened in a library panel until every
// tile shows its picture: once with an empty preview cache (every file is opened and its pages
// drawn) and once with the records and pictures cached. Reports the time to the last tile on the
// wall clock and in processor time, the longest step of the GUI thread and the peak memory, each
// open in a fresh process, the cached one also warm (a second open in the same process). Needs a
// display (run it under xvfb-run).
//
//   trelliq_screens_library_bench --compare [folder]   the figures above (target: cached open
//                                                      within 1 s, no GUI step above 16 ms)
//   trelliq_screens_library_bench                      a Google Benchmark of the warm cached open
#include "bench/fresh_process.h"
#include "trelliq/app/cache_context.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/library/dir_source.h"
#include "trelliq/screens/library/file_source.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup_model.h"
#include "trelliq/setup/vocabulary.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
    double longestStepMs = 0;
    std::size_t tiles = 0;
};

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
        panel->setSource(source);
        panel->refresh();
        result.longestStepMs = std::chrono::duration<double, std::milli>(Clock::now() - s0).count();
    }
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    auto allShown = [&] {
        if (source->entries().size() != static_cast<std::size_t>(kFiles))
            return false;
        for (const ScreenLibraryDirEntry& entry : source->entries())
            if (!entry.source || entry.source->count() == 0)
                return false;
        wxBitmap picture;
        for (std::size_t row = 0; row < source->count(); ++row)
            if (!source->getItem(static_cast<int>(row))->getThumbnail(picture, wxSize(200, -1)))
                return false;
        return true;
    };
    bool done = false;
    while (!done && Clock::now() - t0 < std::chrono::seconds(600)) {
        const Clock::time_point s0 = Clock::now();
        if (loop)
            loop->DispatchTimeout(2);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        const double step = std::chrono::duration<double, std::milli>(Clock::now() - s0).count();
        result.longestStepMs = std::max(result.longestStepMs, step);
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
    std::printf("%s %.3f %.3f %.1f %zu\n", what, r.wallSeconds, r.cpuSeconds, r.longestStepMs, r.tiles);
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
        std::sscanf(output.c_str() + at + std::strlen(what) + 1, "%lf %lf %lf %zu", &r.wallSeconds, &r.cpuSeconds,
            &r.longestStepMs, &r.tiles);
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
    std::printf("open of %d screen files      wall(s)  CPU(s)  longest GUI step(ms)  tiles  peak(MiB)\n", kFiles);
    std::printf("empty cache, fresh process  %7.2f  %6.2f  %20.1f  %5zu  %9.1f\n", a.wallSeconds, a.cpuSeconds,
        a.longestStepMs, a.tiles, empty.peakKiB / 1024.0);
    std::printf("cached, fresh process       %7.2f  %6.2f  %20.1f  %5zu  %9.1f\n", b.wallSeconds, b.cpuSeconds,
        b.longestStepMs, b.tiles, cached.peakKiB / 1024.0);
    std::printf("cached, warm (same process) %7.2f  %6.2f  %20.1f  %5zu\n", c.wallSeconds, c.cpuSeconds,
        c.longestStepMs, c.tiles);
    std::printf("process CPU: empty cache %.2f s, cached %.2f s (both fresh, user + system)\n", empty.cpuSeconds,
        cached.cpuSeconds);
    const bool met = b.wallSeconds <= 1.0 && a.longestStepMs <= 16.0 && b.longestStepMs <= 16.0;
    std::printf("target (cached within 1 s, no GUI step above 16 ms): %s\n", met ? "met" : "not met");
    fs::remove_all(base / "screen-library-bench");
    return 0;
}

void BM_CachedOpenWarm(benchmark::State& state)
{
    wxLogNull quiet;
    const fs::path folder = benchBase() / "screen-library-gbench" / "files";
    const fs::path cache = benchBase() / "screen-library-gbench" / "cache";
    fs::remove_all(benchBase() / "screen-library-gbench");
    generate(folder);
    CacheContextDefault context(S(cache.string()));
    openFolder(context, folder); // fills the cache
    for (auto _ : state) {
        const OpenResult r = openFolder(context, folder);
        state.counters["longest_step_ms"] = r.longestStepMs;
    }
    fs::remove_all(benchBase() / "screen-library-gbench");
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
    if (argc >= 6 && std::strcmp(argv[1], "--phase") == 0) {
        rc = phase(argv[2], argv[3], std::strcmp(argv[4], "warm") == 0);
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
