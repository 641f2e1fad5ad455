// The channel choosers over a setup of 5,000 channels: one keystroke in the channel picker (the
// completion filters the channels and shows the list) and one rebuild of the channel list panel
// (as "Show Predefined" toggles it: the other filtered model sorted and shown, the selection restored). Targets: 16 ms and 100 ms.
// Needs a display (run it under xvfb-run).
// Usage: channel_choosers_bench [--benchmark_...]   warm, repeated in one process (Google Benchmark)
//        channel_choosers_bench --compare [N]        each phase in N fresh processes (default 5):
//                                                  processor time of the first and of later runs, peak memory
//        channel_choosers_bench --phase keystroke|rebuild   one phase in this process (for --compare)
#include "bench/fresh_process.h"
#include "trelliq/channels/channel_list_panel.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/common/help_ids.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/auto_complete.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/undo/command_history.h"
#include "vork/widgets/controls.h"

#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kChannels = 5000;

class BenchApp : public vork::gui::wx::App
{
public:
    bool OnInit() override
    {
        trelliq_help::helpIds(); // the program registers its help ids at start
        return true;
    }
    vork::Settings& settings() override { return settings_; }
    vork::String makeTempFileName(const vork::String& prefix) override { return prefix + ".tmp"; }

private:
    vork::Settings settings_;
};

struct Scene
{
    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    vork::CommandHistory history;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(800, 600));
    ChannelPicker* picker = nullptr;
    ChannelListPanel* list = nullptr;

    Scene()
    {
        setup->setUndoHandler(&history);
        for (int i = 0; i < kChannels; ++i)
            setup->channelModel().addChannelNamed(4, vork::String(L"Bench " + std::to_wstring(i + 1)));
        picker = new ChannelPicker(frame);
        picker->SetSize(10, 10, 300, 30);
        picker->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup->channelFilterModel(16)));
        list = new ChannelListPanel(frame, 0);
        list->SetSize(10, 50, 300, 500);
        list->setSetup(setup);
        list->selectChannels({ vork::GuardedPtr<Channel>(setup->channelModel().findByName(L"Bench 2500")) });
        frame->Show();
        wxTheApp->Yield(true);
    }
    ~Scene()
    {
        picker->completion()->hidePopup();
        picker->setModel({});
        list->setSetup({});
        frame->Destroy();
        wxTheApp->Yield(true);
        setup->setUndoHandler(nullptr);
    }
    /// One keystroke: the typed text grows by a digit or loses it again.
    void keystroke(int i)
    {
        static const wchar_t* const texts[] = { L"Bench 2", L"Bench 25", L"Bench 250", L"Bench 25" };
        picker->completion()->showPopup(texts[i % 4], picker->GetScreenRect());
        picker->completion()->grid()->Update();
    }
    /// One rebuild as "Show Predefined" toggles it: the other filtered model, sorted, the selection kept.
    void rebuild(int i)
    {
        list->showPredefinedBox()->SetValue(i % 2 == 0);
        list->rebuild();
        list->grid()->Update();
    }
};

void BM_PickerKeystroke(benchmark::State& state)
{
    Scene scene;
    int i = 0;
    for (auto _ : state)
        scene.keystroke(i++);
    state.counters["listed"] = static_cast<double>(scene.picker->completion()->matches().size());
}
BENCHMARK(BM_PickerKeystroke)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ListPanelRebuild(benchmark::State& state)
{
    Scene scene;
    int i = 0;
    for (auto _ : state)
        scene.rebuild(i++);
    state.counters["rows"] = static_cast<double>(scene.list->grid()->model()->rowCount());
}
BENCHMARK(BM_ListPanelRebuild)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

/// Prints the processor seconds of the first run and the median of the next 20.
int phase(const std::string& what)
{
    Scene scene;
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const double t0 = bench::processCpuSeconds();
        if (what == "keystroke")
            scene.keystroke(i);
        else if (what == "rebuild")
            scene.rebuild(i);
        else
            return 2;
        times.push_back(bench::processCpuSeconds() - t0);
    }
    const double first = times.front();
    times.erase(times.begin());
    std::printf("%.6f %.6f\n", first, bench::median(times));
    return 0;
}

int compare(const char* self, int rounds)
{
    std::printf("%d channels; processor time, median of %d fresh processes; peak = largest peak RSS\n", kChannels,
        rounds);
    std::printf("%-10s %10s %10s %10s %10s\n", "phase", "first ms", "later ms", "target ms", "peak MiB");
    struct Target
    {
        const char* name;
        double ms;
    };
    for (const Target& t : { Target { "keystroke", 16 }, Target { "rebuild", 100 } }) {
        std::vector<double> first, later;
        long peak = 0;
        for (int r = 0; r < rounds; ++r) {
            const bench::FreshRun run = bench::runFresh(self, { "--phase", t.name });
            double a = 0, b = 0;
            if (std::sscanf(run.output.c_str(), "%lf %lf", &a, &b) != 2)
                return 1;
            first.push_back(a);
            later.push_back(b);
            peak = std::max(peak, run.peakKiB);
        }
        std::printf("%-10s %10.2f %10.2f %10.0f %10.1f\n", t.name, bench::median(first) * 1e3,
            bench::median(later) * 1e3, t.ms, peak / 1024.0);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new BenchApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 1;
    wxTheApp->CallOnInit();
    int result = 0;
    if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0) {
        result = phase(argv[2]);
    } else if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0) {
        result = compare("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    wxEntryCleanup();
    return result;
}
