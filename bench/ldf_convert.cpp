// Reading LDF files of about 1.2, 2.5 and 5 MB: the parse alone, the parse with the conversion to
// DBC text, and the parse with the passes that the database import will run. The files come from
// bench/gen_ldf.py at scales 0.25, 0.5 and 1.
#include "bench/generated_input.h"
#include "bench/ldf_discarding_writer.h"
#include "bench/ldf_text_sink.h"
#include "zorov/ldf/converter.h"
#include "zorov/ldf/internal/converter_internal.h"
#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/run_state.h"
#include "zorov/ldf/internal/write_interface.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Called after the timing loop, so reading the file size and the memory use adds nothing to the
// measured time.
void report(benchmark::State& state, const std::string& path)
{
    // The total over all iterations, from which the library works out the rate: 10 iterations over
    // a 1,200,000-byte file count as 12,000,000 bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
    struct rusage usage
    {
    };
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this in KiB as the peak of the whole process, which does not fall again: a small
    // input run after a larger one shows at least the larger one's peak.
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
    state.counters["file_kb"] = static_cast<double>(fs::file_size(path)) / 1024;
}

void BM_ParseLdf(benchmark::State& state)
{
    // The file is generated, if need be, before the loop, so the Python script is not timed.
    const std::string& path = bench::ldfFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (zorov_ldf::ParseFile(path.c_str()) != 0)
            state.SkipWithError("parse failed");
        // Ending the run is inside the loop, so its cost counts towards the parse.
        zorov_ldf::cleanupRun();
    }
    report(state, path);
}
// The arguments are quarters of the full scale: 1, 2 and 4 give 0.25, 0.5 and 1.
BENCHMARK(BM_ParseLdf)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_LdfToDbcText(benchmark::State& state)
{
    const std::string& path = bench::ldfFile(static_cast<int>(state.range(0)));
    std::size_t written = 0;
    for (auto _ : state) {
        if (zorov_ldf::ParseFile(path.c_str()) != 0)
            state.SkipWithError("parse failed");
        // A new sink for each iteration, so that the text starts empty and its memory is timed
        // too.
        bench::TextSink sink;
        if (zorov_ldf::PrintDBToSink(&sink, "Korvid") != 0)
            state.SkipWithError("conversion failed");
        written = sink.text().size();
    }
    report(state, path);
    state.counters["dbc_kb"] = static_cast<double>(written) / 1024;
}
BENCHMARK(BM_LdfToDbcText)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_ParseAndPassesForADatabase(benchmark::State& state)
{
    const std::string& path = bench::ldfFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Set before the passes run, so that PrintDB hands its calls to a writer that keeps
        // nothing.
        zorov_ldf::SetDatabaseWriterFactory(
            [](const zorov_ldf::WriterSetup&) { return std::make_unique<bench::DiscardingWriter>(); });
        if (zorov_ldf::ParseFile(path.c_str()) != 0)
            state.SkipWithError("parse failed");
        zorov_ldf::PrintDB("Zurividid", "Korvid");
    }
    report(state, path);
}
BENCHMARK(BM_ParseAndPassesForADatabase)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
