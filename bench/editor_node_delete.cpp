// Deleting one node of the large generated DBC file through the editor's document, with everything
// that depends on it, as one step, and undoing that step. The anchor opens the same file through the
// document's open path.
//
//   editor_delete_bench              Google Benchmark, warm
//   editor_delete_bench --compare N  open, delete and undo in N fresh processes each and N warm runs:
//                                    median processor time and peak memory, one clock
#include "bench/editor_phases.h"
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
bench::EditorPhases RunOnce(const std::string& path)
{
    InstallQuietSettings();
    std::unique_ptr<editor::VSgbDatabaseDocument> document;
    bench::EditorPhases phases;
    phases.seconds.push_back(bench::timedStep(
        [&] { return (document = bench::openEditorDocument(path)) != nullptr; }, "open failed"));
    phases.seconds.push_back(bench::timedStep([&] { return DeleteNode(*document); }, "delete failed"));
    phases.seconds.push_back(bench::timedStep([&] { return UndoDelete(*document); }, "undo failed"));
    phases.detail = std::string("node ") + kNode;
    return phases;
}

} // namespace

int main(int argc, char** argv)
{
    if (int code = 0; bench::runEditorPhases(argc, argv, { "open (anchor)", "delete", "undo" }, RunOnce, code))
        return code;
    bench::registerOpenAnchorBenchmark(InstallQuietSettings);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
