// Reading and writing a large DBC file with the record-level reader and writer.
#include "bench/generated_input.h"
#include "zorov/core/tests/dbc_test_support.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Resident memory in bytes.
double residentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) * 1024;
    }
    return 0;
}

void BM_ReadDbc(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    const double fileSize = static_cast<double>(fs::file_size(path));
    // The first read in the process shows what the records take.
    static const double growth = [&] {
        const double before = residentBytes();
        zorov_test::Db db;
        db.read(path);
        return residentBytes() - before;
    }();
    for (auto _ : state) {
        zorov_test::Db db;
        if (db.read(path) != 0)
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fileSize));
    state.counters["memory_per_file_byte"] = growth / fileSize;
}
BENCHMARK(BM_ReadDbc)->Unit(benchmark::kMillisecond);

void BM_WriteDbc(benchmark::State& state)
{
    zorov_test::Db db;
    if (db.read(bench::standardDbcFile()) != 0)
        state.SkipWithError("read failed");
    const std::string out = (fs::temp_directory_path() / "qor_dbc_read_write_bench" / "written.dbc").string();
    for (auto _ : state) {
        if (db.write(out) != 0)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(out)));
}
BENCHMARK(BM_WriteDbc)->Unit(benchmark::kMillisecond);

void BM_WriteDbcText(benchmark::State& state)
{
    zorov_test::Db db;
    if (db.read(bench::standardDbcFile()) != 0)
        state.SkipWithError("read failed");
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = db.writeText();
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_WriteDbcText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
