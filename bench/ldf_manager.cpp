// Opening LDF files of about 1.2, 2.5 and 5 MB as LIN databases through the manager, to set beside
// dbc_manager_bench's open of the 5 MB DBC file. The files come from bench/gen_ldf.py at scales
// 0.25, 0.5 and 1 (the same files as ldf_convert_bench).
#include "bench/generated_input.h"
#include "zorov/db/manager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

void BM_OpenLdfThroughManager(benchmark::State& state)
{
    const std::string& path = bench::ldfFile(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("no input");
        return;
    }
    for (auto _ : state) {
        SigbaseManager manager(static_cast<void*>(nullptr));
        const char* name = nullptr;
        if (manager.OpenDatabase(path.c_str(), &name, 0) != kSigbaseOk)
            state.SkipWithError("open failed");
        manager.CloseDatabase(false);
    }
    struct rusage usage
    {
    };
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
    state.counters["file_kb"] = static_cast<double>(fs::file_size(path)) / 1024;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_OpenLdfThroughManager)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
