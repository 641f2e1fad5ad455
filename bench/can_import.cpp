// The display program's DBC reader against the database library's on the common 5 MB DBC file
// (time and memory per file byte), and importing 1,000 and 2,000 signals into a CAN port.
//   can_import_bench                   Google Benchmark, processor time
//   can_import_bench --compare [N]     imports of 1,000 and 2,000 signals alternately, each in a fresh
//                                      process, N rounds (default 5): medians, peak memory, ratio
//   can_import_bench --phase import SIGNALS   one import in this process (for --compare)
#include "bench/fresh_process.h"
#include "bench/generated_input.h"
#include "trelliq/can/import_can.h"
#include "trelliq/can/import_tree_models.h"
#include "trelliq/can/sdb/dbc_reader.h"
#include "trelliq/document/setup_model.h"
#include "zorov/core/tests/dbc_test_support.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Bytes in use on the heap.
double heapBytes()
{
    // Large blocks are mapped separately by glibc and are missing from uordblks, so hblkhd has to
    // be added.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void BM_OwnDbcRead(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    const double fileSize = static_cast<double>(fs::file_size(path));
    // Google Benchmark may call this function several times while it looks for an iteration count.
    // The static runs the memory measurement once, before the timed loop of the first call.
    static const double growth = [&] {
        const double before = heapBytes();
        vork::RCPtr<sdbapi::SignalDatabase> db = sdbapi::loadDbcFile(fs::path(path).wstring());
        // db is still alive while this is computed, since locals are destroyed after the return
        // value; the difference therefore covers the loaded database.
        return heapBytes() - before;
    }();
    for (auto _ : state) {
        if (!sdbapi::loadDbcFile(fs::path(path).wstring()))
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fileSize));
    // Growth of 20 MB for a 5 MB file would show as 4.
    state.counters["memory_per_file_byte"] = growth / fileSize;
}
BENCHMARK(BM_OwnDbcRead)->Unit(benchmark::kMillisecond);

void BM_LibraryDbcRead(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    const double fileSize = static_cast<double>(fs::file_size(path));
    for (auto _ : state) {
        // Constructed and destroyed inside the loop, so the time covers setting up and freeing the
        // database as well as reading it.
        zorov_test::Db db;
        if (db.read(path) != 0)
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fileSize));
}
BENCHMARK(BM_LibraryDbcRead)->Unit(benchmark::kMillisecond);

/// A DBC text of messages with 10 signals each, signal names unique.
std::string signalsText(int signals)
{
    std::string text;
    // Rounds the message count up: 25 signals give three messages with 10, 10 and 5 signals.
    for (int m = 0; m * 10 < signals; ++m) {
        // For 2,000 signals the ids run from 256 to 455, which still fits the 11 bits of a
        // standard CAN id.
        text += "BO_ " + std::to_string(0x100 + m) + " M" + std::to_string(m) + ": 8 N\n";
        // Signals are 6 bits wide and start at s * 6, so the tenth takes bits 54 to 59 and stays
        // within the 8 bytes of the message.
        for (int s = 0; s < 10 && m * 10 + s < signals; ++s)
            text += " SG_ S" + std::to_string(m) + "_" + std::to_string(s) + " : " + std::to_string(s * 6)
                + "|6@1+ (1,0) [0|63] \"\" X\n";
    }
    return text;
}

void BM_ImportSignals(benchmark::State& state)
{
    const int signals = static_cast<int>(state.range(0));
    const std::string text = signalsText(signals);
    for (auto _ : state) {
        // The import changes the setup, so each iteration gets a new one. Creating it and parsing
        // the text happen while the clock is stopped, which leaves run() as the timed part.
        state.PauseTiming();
        std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
        vork::RefCountedGuardedPtr<ImportDbcModel> model(new ImportDbcModel);
        model->setDatabase(sdbapi::loadDbcText(text.data(), static_cast<std::uint32_t>(text.size())), false);
        ImportTask task;
        // The task holds a plain pointer, so setup must stay alive until the import has run.
        task.setup = setup.get();
        ImportDbc import(*model, 0, task);
        state.ResumeTiming();
        import.run();
        // Stops the clock again so that releasing the model and the setup is not counted.
        state.PauseTiming();
        model = nullptr;
        setup.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * signals);
}
BENCHMARK(BM_ImportSignals)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// One import in this process; prints the processor seconds of the import alone.
int phase(int signals)
{
    // The same preparation as in BM_ImportSignals, done once and before the clock is read.
    const std::string text = signalsText(signals);
    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    vork::RefCountedGuardedPtr<ImportDbcModel> model(new ImportDbcModel);
    model->setDatabase(sdbapi::loadDbcText(text.data(), static_cast<std::uint32_t>(text.size())), false);
    ImportTask task;
    task.setup = setup.get();
    ImportDbc import(*model, 0, task);
    const double t0 = bench::processCpuSeconds();
    import.run();
    // A single number on the line, which compare reads back with atof.
    std::printf("%.6f\n", bench::processCpuSeconds() - t0);
    return 0;
}

int compare(const char* self, int rounds)
{
    const int sizes[2] = { 1000, 2000 };
    std::vector<double> times[2];
    long peak[2] = { 0, 0 };
    // The sizes alternate inside a round, so a change in the machine's load affects both about
    // equally. It also puts the two times of one round at the same index, which the ratios below
    // rely on.
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < 2; ++k) {
            const bench::FreshRun run
                = bench::runFresh(self, { "--phase", "import", std::to_string(sizes[k]) });
            times[k].push_back(std::atof(run.output.c_str()));
            peak[k] = std::max(peak[k], run.peakKiB);
        }
    std::printf("processor time of the import, median of %d fresh processes each, run alternately\n", rounds);
    for (int k = 0; k < 2; ++k)
        std::printf("%5d signals %10.1f ms %8.1f MiB peak\n", sizes[k], bench::median(times[k]) * 1e3,
            peak[k] / 1024.0);
    std::vector<double> ratios;
    for (std::size_t r = 0; r < times[0].size(); ++r)
        ratios.push_back(times[1][r] / times[0][r]);
    // About 2 means the time grows in proportion to the signals, about 4 that it grows with their
    // square. The second figure pairs runs of the same round and is less sensitive to drift.
    std::printf("2,000 / 1,000 signals: %.2fx (median of the rounds' ratios %.2fx)\n",
        bench::median(times[1]) / bench::median(times[0]), bench::median(ratios));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--phase") == 0 && std::strcmp(argv[2], "import") == 0)
        return phase(std::atoi(argv[3]));
    // A count that is zero, negative or no number becomes one round, so the medians have at least
    // one value.
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return compare("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
