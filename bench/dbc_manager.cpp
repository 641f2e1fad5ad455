// Opening, sharing and writing a large DBC file through the database managers.
#include "bench/generated_input.h"
#include "zorov/db/write_manager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

void BM_OpenThroughManager(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    for (auto _ : state) {
        // Each iteration has a manager of its own, so its construction, the open, the close and
        // its destruction are all timed.
        SigbaseManager manager(static_cast<void*>(nullptr));
        const char* name = nullptr;
        if (manager.OpenDatabase(path.c_str(), &name, 0) != kSigbaseOk)
            state.SkipWithError("open failed");
        manager.CloseDatabase(false);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_OpenThroughManager)->Unit(benchmark::kMillisecond);

void BM_SharedOpen(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    // This manager keeps the file open for the whole benchmark, so each open in the loop meets a
    // file that is already open in the process. BM_OpenThroughManager has no such holder.
    SigbaseManager holder(static_cast<void*>(nullptr));
    const char* held = nullptr;
    holder.OpenDatabase(path.c_str(), &held, 0);
    for (auto _ : state) {
        SigbaseManager manager(static_cast<void*>(nullptr));
        const char* name = nullptr;
        if (manager.OpenDatabase(path.c_str(), &name, 0) != kSigbaseOk)
            state.SkipWithError("open failed");
        manager.CloseDatabase(false);
    }
}
BENCHMARK(BM_SharedOpen)->Unit(benchmark::kMicrosecond);

void BM_WriteThroughWriteManager(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    const std::string target = (fs::path(path).parent_path() / "written.dbc").string();
    // Removes what an earlier run left, so the first write below starts without a target file.
    fs::remove(target);
    SigbaseWriteManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    // The first write names the target and stays outside the timing. The timed writes pass a null
    // path instead and rely on this one having succeeded.
    if (manager.OpenDatabase(path.c_str(), &name, 0) != kSigbaseOk
        || manager.WriteDatabase(name, target.c_str()))
        state.SkipWithError("open or first write failed");
    for (auto _ : state) {
        if (manager.WriteDatabase(name, nullptr) != kSigbaseOk)
            state.SkipWithError("write failed");
    }
    // Throughput is counted in bytes of the source file, not of the written one.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_WriteThroughWriteManager)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
