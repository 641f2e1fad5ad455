// Deleting one node of the large generated DBC file through the editor's document, with everything
// that depends on it, as one step, and undoing that step. The anchor opens the same file through the
// document's open path.
//
//   editor_delete_bench              Google Benchmark, warm
//   editor_delete_bench --compare N  open, delete and undo in N fresh processes each and N warm runs:
//                                    median processor time and peak memory, one clock
#include "bench/editor_open.h"
#include "bench/fresh_process.h"
#include "bench/generated_input.h"
#include "editor/adapters/node_ad.h"
#include "editor/commands/command.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr char kNode[] = "ECU_00";

/// The settings of the editor, without questions.
void InstallQuietSettings()
{
    editor::VSgbAppSettings& settings = bench::installBenchSettings();
    settings.Settings().noConfirmForObjectsDeletion = false; // no questions
    settings.Settings().automaticDlcAdaption = false;
}

/// Deletes the node as one undo step; false when it is missing or refused.
bool DeleteNode(editor::VSgbDatabaseDocument& document)
{
    editor::VNodeAd* node = document.GetDatabase().FindNode(kNode);
    return node && document.DeleteDataAd(*node).Type() < 120 && !document.GetDatabase().FindNode(kNode);
}

/// Takes the newest step back; false when the node is not there afterwards.
bool UndoDelete(editor::VSgbDatabaseDocument& document)
{
    return editor::TheCommandManager().Undo().Type() < 120 && document.GetDatabase().FindNode(kNode);
}

void BM_DocumentOpenAnchor(benchmark::State& state)
{
    InstallQuietSettings();
    const std::string& path = bench::standardDbcFile();
    for (auto _ : state)
        if (!bench::openEditorDocument(path))
            state.SkipWithError("open failed");
}
BENCHMARK(BM_DocumentOpenAnchor)->Unit(benchmark::kMillisecond);

void BM_DeleteNodeThenUndo(benchmark::State& state)
{
    InstallQuietSettings();
    auto document = bench::openEditorDocument(bench::standardDbcFile());
    if (!document) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state)
        if (!DeleteNode(*document) || !UndoDelete(*document))
            state.SkipWithError("delete or undo failed");
}
BENCHMARK(BM_DeleteNodeThenUndo)->Unit(benchmark::kMillisecond);

/// The processor seconds of opening, of the delete and of its undo, in this process.
struct Phases
{
    double open = 0;
    double remove = 0;
    double undo = 0;
};

Phases RunOnce(const std::string& path)
{
    InstallQuietSettings();
    Phases phases;
    double start = bench::processCpuSeconds();
    auto document = bench::openEditorDocument(path);
    phases.open = bench::processCpuSeconds() - start;
    if (!document) {
        std::fprintf(stderr, "open failed\n");
        std::exit(1);
    }
    start = bench::processCpuSeconds();
    if (!DeleteNode(*document)) {
        std::fprintf(stderr, "delete failed\n");
        std::exit(1);
    }
    phases.remove = bench::processCpuSeconds() - start;
    start = bench::processCpuSeconds();
    if (!UndoDelete(*document)) {
        std::fprintf(stderr, "undo failed\n");
        std::exit(1);
    }
    phases.undo = bench::processCpuSeconds() - start;
    return phases;
}

int Compare(const char* self, int runs)
{
    const std::string& path = bench::standardDbcFile();
    std::printf("file %s, node %s, %d runs\n", path.c_str(), kNode, runs);
    std::vector<double> fresh[3], warm[3], peak;
    for (int i = 0; i < runs; ++i) {
        const bench::FreshRun run = bench::runFresh(self, { "--phase", path });
        Phases p;
        if (std::sscanf(run.output.c_str(), "%lf %lf %lf", &p.open, &p.remove, &p.undo) != 3) {
            std::fprintf(stderr, "bad phase output\n");
            return 1;
        }
        fresh[0].push_back(p.open);
        fresh[1].push_back(p.remove);
        fresh[2].push_back(p.undo);
        peak.push_back(static_cast<double>(run.peakKiB));
    }
    const double openPeak = bench::medianOpenOnlyPeakKiB(self, path, runs);
    RunOnce(path);
    for (int i = 0; i < runs; ++i) {
        const Phases p = RunOnce(path);
        warm[0].push_back(p.open);
        warm[1].push_back(p.remove);
        warm[2].push_back(p.undo);
    }
    const char* names[3] = { "open (anchor)", "delete", "undo" };
    for (int phase = 0; phase < 3; ++phase)
        std::printf("%-14s fresh process %8.1f ms CPU; warm %8.1f ms CPU\n", names[phase],
            bench::median(fresh[phase]) * 1e3, bench::median(warm[phase]) * 1e3);
    std::printf("peak of a fresh process: open only %.0f KiB; open, delete and undo %.0f KiB\n", openPeak,
        bench::median(peak));
    std::printf("delete / open: fresh %.2fx, warm %.2fx; undo / open: fresh %.2fx, warm %.2fx\n",
        bench::median(fresh[1]) / bench::median(fresh[0]), bench::median(warm[1]) / bench::median(warm[0]),
        bench::median(fresh[2]) / bench::median(fresh[0]), bench::median(warm[2]) / bench::median(warm[0]));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (int code = 0; bench::runOpenOnly(argc, argv, code))
        return code;
    if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0) {
        const Phases p = RunOnce(argv[2]);
        std::printf("%.6f %.6f %.6f\n", p.open, p.remove, p.undo);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return Compare("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
