// Importing every object of a large DBC file (every kind and every attribute value) into an empty
// database, against opening that file into a document. Both sides are processor time, each side in
// fresh processes taking turns, and warm (the same step again in the process); peak memory of each.
//
//   editor_import_bench DBC [N]            N rounds (default 5): medians, ratio, peaks
//   editor_import_bench --phase open DBC   one fresh run of a side (prints "fresh warm peakKiB")
//   editor_import_bench --phase import DBC
#include "bench/editor_open.h"
#include "editor/commands/command.h"
#include "editor/data/data_ad_list.h"
#include "editor/options/import_choices.h"
#include "editor/options/import_log.h"
#include "editor/options/import_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

/// An empty DBC file of this process's own.
std::string emptyDbc(int round)
{
    const std::string path
        = "/tmp/editor_import_bench_" + std::to_string(::getpid()) + "_" + std::to_string(round) + ".dbc";
    std::ofstream(path) << "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_:\n";
    return path;
}

/// Seconds of one import of the whole source into a new empty database; negative on failure.
double importOnce(editor::VSgbDatabaseDocument& source, int round, std::size_t& messages)
{
    const std::string empty = emptyDbc(round);
    auto destination = bench::openEditorDocument(empty);
    if (!destination)
        return -1;
    editor::VSgbImportLog log;
    const double start = bench::processCpuSeconds();
    editor::VSgbImportRun run(*destination, source, editor::VImportChoices(), log);
    const bool done = run.Run();
    const double seconds = bench::processCpuSeconds() - start;
    messages = destination->GetDatabase().GetMessageList().size();
    editor::TheCommandManager().RemoveCommandsOf(*destination);
    std::remove(empty.c_str());
    return done ? seconds : -1;
}

int phase(const std::string& side, const std::string& path)
{
    bench::installBenchSettings();
    double fresh = 0;
    double warm = 0;
    if (side == "open") {
        double start = bench::processCpuSeconds();
        auto first = bench::openEditorDocument(path);
        fresh = bench::processCpuSeconds() - start;
        if (!first)
            return 1;
        first.reset();
        start = bench::processCpuSeconds();
        auto second = bench::openEditorDocument(path);
        warm = bench::processCpuSeconds() - start;
        if (!second)
            return 1;
    } else if (side == "import") {
        auto source = bench::openEditorDocument(path);
        if (!source)
            return 1;
        std::size_t messages = 0;
        fresh = importOnce(*source, 0, messages);
        if (messages != source->GetDatabase().GetMessageList().size()) {
            std::fprintf(stderr, "%zu of %zu messages imported\n", messages,
                source->GetDatabase().GetMessageList().size());
            return 1;
        }
        warm = importOnce(*source, 1, messages);
        if (fresh < 0 || warm < 0)
            return 1;
    } else {
        return 2;
    }
    std::printf("%.6f %.6f %ld\n", fresh, warm, bench::ownPeakKiB());
    return 0;
}

int compare(const char* self, const std::string& path, int rounds)
{
    const char* sides[] = { "open", "import" };
    std::vector<double> fresh[2], warm[2];
    long peak[2] = { 0, 0 };
    for (int r = 0; r < rounds; ++r)
        for (int s = 0; s < 2; ++s) {
            const bench::FreshRun run = bench::runFresh(self, { "--phase", sides[s], path });
            double f = 0;
            double w = 0;
            long kib = 0;
            if (std::sscanf(run.output.c_str(), "%lf %lf %ld", &f, &w, &kib) != 3)
                return 1;
            fresh[s].push_back(f);
            warm[s].push_back(w);
            peak[s] = std::max(peak[s], kib);
        }
    const double openFresh = bench::median(fresh[0]);
    const double openWarm = bench::median(warm[0]);
    const double importFresh = bench::median(fresh[1]);
    const double importWarm = bench::median(warm[1]);
    std::printf(
        "%s, %d rounds, medians of processor time, load %.2f\n", path.c_str(), rounds, bench::loadAverage());
    std::printf("  open of the file        fresh %8.1f ms  warm %8.1f ms  peak %.1f MiB (two opens)\n",
        openFresh * 1e3, openWarm * 1e3, static_cast<double>(peak[0]) / 1024.0);
    std::printf(
        "  import into empty file  fresh %8.1f ms  warm %8.1f ms  peak %.1f MiB (source and two imports)\n",
        importFresh * 1e3, importWarm * 1e3, static_cast<double>(peak[1]) / 1024.0);
    std::printf("  import / open           fresh %.2fx  warm %.2fx  peak %.2fx\n",
        openFresh > 0 ? importFresh / openFresh : 0, openWarm > 0 ? importWarm / openWarm : 0,
        peak[0] > 0 ? static_cast<double>(peak[1]) / static_cast<double>(peak[0]) : 0);
    // The ratio of each round's pair (the sides ran one after the other): its spread over the rounds.
    const auto spread = [rounds](const std::vector<double>* sides) {
        double low = 0;
        double high = 0;
        for (int r = 0; r < rounds; ++r) {
            const double ratio = sides[0][r] > 0 ? sides[1][r] / sides[0][r] : 0;
            low = r == 0 ? ratio : std::min(low, ratio);
            high = r == 0 ? ratio : std::max(high, ratio);
        }
        return std::pair<double, double>(low, high);
    };
    const auto [freshLow, freshHigh] = spread(fresh);
    const auto [warmLow, warmHigh] = spread(warm);
    std::printf(
        "  per round               fresh %.2f-%.2fx  warm %.2f-%.2fx\n", freshLow, freshHigh, warmLow, warmHigh);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--phase") == 0)
        return phase(argv[2], argv[3]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DBC [N] | --phase open|import DBC\n", argv[0]);
        return 2;
    }
    return compare("/proc/self/exe", argv[1], argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
}
