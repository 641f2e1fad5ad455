// The CAN receive page with 2,000 receive signals on one port: a refresh after a value-only change
// (the rows stay, the texts are drawn again) and a full rebuild of the rows, each followed by the
// grid's repaint. Targets: under 16 ms and under 200 ms.
// Usage (under an X server, e.g. testing/with_display.sh):
//        can_receive_tab_bench [--benchmark_...]   repeated runs in one process (Google Benchmark)
//        can_receive_tab_bench --fresh [N]          each measurement in a fresh process, N rounds
//                                                   (default 5): processor time and peak memory
//        can_receive_tab_bench --phase value|rebuild   one measurement in this process (for --fresh)
#include "bench/fresh_process.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/app/app.h"
#include "trelliq/app/resources.h"
#include "trelliq/can/gui/can_receive_tab.h"
#include "trelliq/can/gui/can_signals_model.h"
#include "trelliq/can/import_can.h"
#include "trelliq/can/import_tree_models.h"
#include "trelliq/can/sdb/dbc_reader.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/settings/user_settings.h"
#include "vork/files/special_folders.h"
#include "vork/grid/model_grid.h"
#include "vork/undo/command_history.h"

#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

class ReceiveBenchApp : public App
{
public:
    bool OnInit() override
    {
        vork::initAppFolder();
        registerStockResources();
        UserSettings::instance();
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(ReceiveBenchApp);

namespace {

constexpr int kSignals = 2000;

/// Messages of 10 signals each, names unique.
std::string signalsText(int signals)
{
    std::string text;
    for (int m = 0; m * 10 < signals; ++m) {
        text += "BO_ " + std::to_string(0x100 + m) + " M" + std::to_string(m) + ": 8 N\n";
        for (int s = 0; s < 10 && m * 10 + s < signals; ++s)
            text += " SG_ S" + std::to_string(m) + "_" + std::to_string(s) + " : " + std::to_string(s * 6)
                + "|6@1+ (1,0) [0|63] \"\" X\n";
    }
    return text;
}

struct Page
{
    std::shared_ptr<SetupModel> setup;
    vork::CommandHistory history;
    wxFrame* frame = nullptr;
    CanReceiveTab* tab = nullptr;

    Page()
    {
        setup = SetupModel::createNew(8);
        setup->setUndoHandler(&history);
        const std::string text = signalsText(kSignals);
        vork::RefCountedGuardedPtr<ImportDbcModel> model(new ImportDbcModel);
        model->setDatabase(sdbapi::loadDbcText(text.data(), static_cast<std::uint32_t>(text.size())), false);
        ImportTask task;
        task.setup = setup.get();
        ImportDbc import(*model, 0, task);
        import.run();
        setup->flushNodeEvents();
        frame = new wxFrame(nullptr, wxID_ANY, "receive page", wxDefaultPosition, wxSize(1300, 800));
        tab = new CanReceiveTab(frame);
        frame->Show();
        frame->Layout();
        tab->setSetup(setup);
        tab->refresh();
        // the page as the user sees it before the change: shown and painted once
        wxYield();
        frame->Update();
    }
    ~Page()
    {
        tab->setSetup(nullptr);
        frame->Destroy();
        setup->setUndoHandler(nullptr);
    }

    /// A value of one signal changes, its CAN id (outside the measurement): only value-changed
    /// node events.
    void changeValue(int i)
    {
        CanSignalsModel& rows = tab->signalsModel();
        CanSetupSignal s = rows.at(i % rows.rowCount());
        s.setCanId(0x600 + static_cast<vork::CanId>(i % 64));
        setup->flushNodeEvents();
    }
    /// The rows are gone and a change of the tree is pending (outside the measurement).
    void prepareRebuild()
    {
        tab->signalsModel().clearRows();
        SetupGroupPtr group = setup->rootChildren(TID_CONNECTION);
        tab->onNodeEvent(SetupNodeEvent(group.get(), NodeInserted));
    }
    /// The measured part: the update-UI pass and the grid's repaint.
    void pass()
    {
        tab->refresh();
        tab->signalsGrid()->Refresh();
        tab->signalsGrid()->Update();
    }
};

Page& page()
{
    static Page* shared = new Page;
    return *shared;
}

void BM_ValueOnlyRefresh(benchmark::State& state)
{
    Page& p = page();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.changeValue(i++);
        state.ResumeTiming();
        p.pass();
    }
    if (p.tab->signalsModel().rowCount() != kSignals)
        state.SkipWithError("rows missing");
}
BENCHMARK(BM_ValueOnlyRefresh)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_FullRebuild(benchmark::State& state)
{
    Page& p = page();
    for (auto _ : state) {
        state.PauseTiming();
        p.prepareRebuild();
        state.ResumeTiming();
        p.pass();
    }
    if (p.tab->signalsModel().rowCount() != kSignals)
        state.SkipWithError("rows missing");
}
BENCHMARK(BM_FullRebuild)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

/// One measurement: processor seconds of the measured part, printed. One pass of the same kind on
/// another row goes first, so that the page has been painted as it stands.
int phase(const std::string& which)
{
    Page& p = page();
    p.changeValue(1000);
    p.pass();
    if (which == "value")
        p.changeValue(3);
    else if (which == "rebuild")
        p.prepareRebuild();
    else
        return 2;
    const double start = bench::processCpuSeconds();
    p.tab->refresh();
    const double refreshed = bench::processCpuSeconds();
    p.tab->signalsGrid()->Refresh();
    p.tab->signalsGrid()->Update();
    const double painted = bench::processCpuSeconds();
    if (p.tab->signalsModel().rowCount() != kSignals)
        return 3;
    // the whole pass, then its two parts
    std::printf("%.6f %.6f %.6f\n", painted - start, refreshed - start, painted - refreshed);
    return 0;
}

int fresh(const char* self, int rounds)
{
    std::printf("processor time of the measured pass, median of %d fresh processes; peak = largest peak RSS\n", rounds);
    std::printf("%10s %12s %10s %10s\n", "phase", "ms", "peak MiB", "target ms");
    for (const char* which : { "value", "rebuild" }) {
        std::vector<double> times;
        long peak = 0;
        for (int r = 0; r < rounds; ++r) {
            const bench::FreshRun run = bench::runFresh(self, { "--phase", which });
            times.push_back(std::atof(run.output.c_str()));
            peak = std::max(peak, run.peakKiB);
        }
        std::printf("%10s %12.2f %10.1f %10d\n", which, bench::median(times) * 1e3, peak / 1024.0,
            std::strcmp(which, "value") == 0 ? 16 : 200);
    }
    return 0;
}

/// The user folders of this run: a fresh temporary folder, never the real home.
void isolateHome()
{
    char pattern[] = "/tmp/can-receive-bench-XXXXXX";
    if (const char* dir = mkdtemp(pattern)) {
        setenv("HOME", dir, 1);
        for (const char* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
            setenv(name, (std::string(dir) + "/" + name).c_str(), 1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    isolateHome();
    // also the parent of the fresh runs holds the display, which ends with its last client
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv) || !wxTheApp || !wxTheApp->CallOnInit())
        return 1;
    int result = 0;
    if (argc >= 2 && std::strcmp(argv[1], "--fresh") == 0) {
        result = fresh("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    } else if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0) {
        result = phase(argv[2]);
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::fflush(stdout);
    // the page and the toolkit go with the process
    std::_Exit(result);
}
