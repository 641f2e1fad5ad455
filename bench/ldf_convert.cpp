// Reading LDF files of about 1.2, 2.5 and 5 MB: the parse alone, and the parse with the conversion
// to DBC text. The files come from bench/gen_ldf.py at scales 0.25, 0.5 and 1.
#include "zorov/ldf/converter.h"
#include "zorov/ldf/internal/converter_internal.h"
#include "zorov/ldf/internal/run_state.h"
#include "zorov/ldf/internal/write_interface.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

const std::string& benchFile(int quarter)
{
    static std::map<int, std::string> paths;
    auto it = paths.find(quarter);
    if (it != paths.end())
        return it->second;
    fs::path folder = fs::temp_directory_path() / "qor_ldf_convert_bench";
    fs::create_directories(folder);
    fs::path file = folder / ("bench_" + std::to_string(quarter) + ".ldf");
    if (!fs::exists(file)) {
        const std::string command = std::string("python3 ") + QOR_SOURCE_DIR + "/bench/gen_ldf.py "
            + file.string() + " " + std::to_string(quarter / 4.0);
        if (std::system(command.c_str()) != 0)
            file.clear();
    }
    return paths.emplace(quarter, file.string()).first->second;
}

class StringSink final : public zorov_ldf::OutputSink
{
public:
    void write(const std::string& part) override { text += part; }
    std::string text;
};

void report(benchmark::State& state, const std::string& path)
{
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
    struct rusage usage
    {
    };
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
    state.counters["file_kb"] = static_cast<double>(fs::file_size(path)) / 1024;
}

void BM_ParseLdf(benchmark::State& state)
{
    const std::string& path = benchFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (zorov_ldf::ParseFile(path.c_str()) != 0)
            state.SkipWithError("parse failed");
        zorov_ldf::cleanupRun();
    }
    report(state, path);
}
BENCHMARK(BM_ParseLdf)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_LdfToDbcText(benchmark::State& state)
{
    const std::string& path = benchFile(static_cast<int>(state.range(0)));
    std::size_t written = 0;
    for (auto _ : state) {
        if (zorov_ldf::ParseFile(path.c_str()) != 0)
            state.SkipWithError("parse failed");
        StringSink sink;
        if (zorov_ldf::PrintDBToSink(&sink, "Korvid") != 0)
            state.SkipWithError("conversion failed");
        written = sink.text.size();
    }
    report(state, path);
    state.counters["dbc_kb"] = static_cast<double>(written) / 1024;
}
BENCHMARK(BM_LdfToDbcText)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
