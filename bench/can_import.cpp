// The display program's DBC reader against the database library's on the common 5 MB DBC file
// (time and memory per file byte), and importing 1,000 and 2,000 signals into a CAN port.
#include "bench/generated_input.h"
#include "trelliq/can/import_can.h"
#include "trelliq/can/import_tree_models.h"
#include "trelliq/can/sdb/dbc_reader.h"
#include "trelliq/setup/setup_model.h"
#include "zorov/core/tests/dbc_test_support.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Bytes in use on the heap.
double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void BM_OwnDbcRead(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    const double fileSize = static_cast<double>(fs::file_size(path));
    static const double growth = [&] {
        const double before = heapBytes();
        vork::RCPtr<sdbapi::SignalDatabase> db = sdbapi::loadDbcFile(fs::path(path).wstring());
        return heapBytes() - before;
    }();
    for (auto _ : state) {
        if (!sdbapi::loadDbcFile(fs::path(path).wstring()))
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fileSize));
    state.counters["memory_per_file_byte"] = growth / fileSize;
}
BENCHMARK(BM_OwnDbcRead)->Unit(benchmark::kMillisecond);

void BM_LibraryDbcRead(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    const double fileSize = static_cast<double>(fs::file_size(path));
    for (auto _ : state) {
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
    for (int m = 0; m * 10 < signals; ++m) {
        text += "BO_ " + std::to_string(0x100 + m) + " M" + std::to_string(m) + ": 8 N\n";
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
        state.PauseTiming();
        std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
        vork::RefCountedGuardedPtr<ImportDbcModel> model(new ImportDbcModel);
        model->setDatabase(sdbapi::loadDbcText(text.data(), static_cast<std::uint32_t>(text.size())), false);
        ImportTask task;
        task.setup = setup.get();
        ImportDbc import(*model, 0, task);
        state.ResumeTiming();
        import.run();
        state.PauseTiming();
        model = nullptr;
        setup.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * signals);
}
BENCHMARK(BM_ImportSignals)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
