// Comparing the large generated DBC file with a copy in which every hundredth signal has another
// factor, through to the first difference list (the database record with every object below it
// compared). The anchor opens the file into a document.
//
//   editor_compare_bench              Google Benchmark, warm
//   editor_compare_bench --compare N  N fresh processes and N warm runs of each phase: median processor
//                                     time and peak memory, one clock
#include "bench/editor_open.h"
#include "bench/fresh_process.h"
#include "bench/generated_input.h"
#include "editor/compare/diff_kinds.h"
#include "editor/data/database.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

/// The file opened into a new document named by its path; null when that fails.
std::unique_ptr<editor::VSgbDatabaseDocument> OpenDocument(const std::string& path)
{
    auto document = bench::openEditorDocument(path);
    if (document)
        document->SetPathName(path, false);
    return document;
}

/// The standard file with the factor of every hundredth signal changed, beside it.
const std::string& ReferenceFile()
{
    static const std::string path = [] {
        const std::string source = bench::standardDbcFile();
        const std::string target = source.substr(0, source.size() - 4) + "_changed.dbc";
        // Written under a name of this process and renamed into place: a benchmark running at the
        // same time never reads a half-written file.
        const std::string part = target + "." + std::to_string(::getpid()) + ".part";
        {
            std::ifstream in(source);
            std::ofstream out(part);
            std::string line;
            long signal = 0;
            while (std::getline(in, line)) {
                if (line.rfind(" SG_ ", 0) == 0 && signal++ % 100 == 0) {
                    const auto open = line.find('(');
                    const auto comma = line.find(',', open);
                    if (open != std::string::npos && comma != std::string::npos)
                        line = line.substr(0, open + 1) + "7.5" + line.substr(comma);
                }
                out << line << '\n';
            }
        }
        std::error_code error;
        std::filesystem::rename(part, target, error);
        if (error)
            std::filesystem::remove(part, error);
        return target;
    }();
    return path;
}

std::size_t CountDifferentLines(const editor::VSgbDiffDataRoot& record)
{
    std::size_t count = 0;
    for (std::size_t line = 0; line < record.GetLineCount(); ++line)
        count += record.GetLineCompareStatus(line).mDifferent ? 1 : 0;
    return count;
}

void BM_DocumentOpenAnchor(benchmark::State& state)
{
    bench::installBenchSettings();
    for (auto _ : state)
        if (!OpenDocument(bench::standardDbcFile()))
            state.SkipWithError("open failed");
}
BENCHMARK(BM_DocumentOpenAnchor)->Unit(benchmark::kMillisecond);

void BM_CompareDatabases(benchmark::State& state)
{
    bench::installBenchSettings();
    auto database = OpenDocument(bench::standardDbcFile());
    auto reference = OpenDocument(ReferenceFile());
    if (!database || !reference) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state) {
        editor::VSgbDiffContext context;
        auto record = editor::CompareDatabases(*database, *reference, context);
        benchmark::DoNotOptimize(record.get());
    }
}
BENCHMARK(BM_CompareDatabases)->Unit(benchmark::kMillisecond);

struct Phases
{
    double open = 0; // the database alone
    double openBoth = 0; // the reference after it
    double compare = 0;
};

/// phase "open": opening one file only (its peak is the anchor's); "both": both files, no comparison
/// (what the comparison itself adds to the peak); "compare": both and the comparison.
Phases RunOnce(bool withComparison, bool withReference = true)
{
    bench::installBenchSettings();
    Phases phases;
    double start = bench::processCpuSeconds();
    auto database = OpenDocument(bench::standardDbcFile());
    phases.open = bench::processCpuSeconds() - start;
    if (!database)
        std::exit(1);
    if (!withComparison && !withReference)
        return phases;
    start = bench::processCpuSeconds();
    auto reference = OpenDocument(ReferenceFile());
    phases.openBoth = bench::processCpuSeconds() - start;
    if (!reference)
        std::exit(1);
    if (!withComparison)
        return phases;
    start = bench::processCpuSeconds();
    editor::VSgbDiffContext context;
    auto record = editor::CompareDatabases(*database, *reference, context);
    phases.compare = bench::processCpuSeconds() - start;
    if (!record || CountDifferentLines(*record) == 0) {
        std::fprintf(stderr, "no difference found\n");
        std::exit(1);
    }
    return phases;
}

int Compare(const char* self, int runs)
{
    ReferenceFile();
    std::printf("file %s against %s, %d runs\n", bench::standardDbcFile().c_str(), ReferenceFile().c_str(), runs);
    std::vector<double> freshOpen, freshCompare, warmOpen, warmCompare, peakOpen, peakBoth, peakCompare;
    for (int i = 0; i < runs; ++i) {
        const bench::FreshRun open = bench::runFresh(self, { "--phase", "open" });
        Phases p;
        std::sscanf(open.output.c_str(), "%lf", &p.open);
        freshOpen.push_back(p.open);
        peakOpen.push_back(static_cast<double>(open.peakKiB));
        peakBoth.push_back(static_cast<double>(bench::runFresh(self, { "--phase", "both" }).peakKiB));
        const bench::FreshRun both = bench::runFresh(self, { "--phase", "compare" });
        std::sscanf(both.output.c_str(), "%lf %lf %lf", &p.open, &p.openBoth, &p.compare);
        freshCompare.push_back(p.compare);
        peakCompare.push_back(static_cast<double>(both.peakKiB));
    }
    RunOnce(true);
    for (int i = 0; i < runs; ++i) {
        const Phases p = RunOnce(true);
        warmOpen.push_back(p.open);
        warmCompare.push_back(p.compare);
    }
    std::printf("open (anchor)  fresh process %8.1f ms CPU; warm %8.1f ms CPU\n", bench::median(freshOpen) * 1e3,
        bench::median(warmOpen) * 1e3);
    std::printf("compare        fresh process %8.1f ms CPU; warm %8.1f ms CPU\n", bench::median(freshCompare) * 1e3,
        bench::median(warmCompare) * 1e3);
    std::printf("compare / open: fresh %.2fx, warm %.2fx\n", bench::median(freshCompare) / bench::median(freshOpen),
        bench::median(warmCompare) / bench::median(warmOpen));
    const double one = bench::median(peakOpen);
    const double both = bench::median(peakCompare);
    const double opened = bench::median(peakBoth);
    std::printf("peak: one file opened %.0f KiB; both opened %.0f KiB (%.2fx); both opened and compared %.0f KiB "
                "(%.2fx one file)\n",
        one, opened, opened / one, both, both / one);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0) {
        const Phases p = RunOnce(std::strcmp(argv[2], "compare") == 0, std::strcmp(argv[2], "open") != 0);
        std::printf("%.6f %.6f %.6f\n", p.open, p.openBoth, p.compare);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return Compare("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
