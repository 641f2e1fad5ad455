// Decoding every signal of 10,000,000 CAN frames of the 4000-message benchmark database.
#include "bench/generated_input.h"
#include "zorov/db/iterators.h"
#include "zorov/db/manager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One benchmark iteration decodes this many frames, which is why both benchmarks are registered
// with Iterations(1).
constexpr std::int64_t kFrames = 10'000'000;
// Number of 8-byte payloads that the frames share in turn: frame 1023 reads the last block and
// frame 1024 reads block 0 again.
constexpr std::size_t kDataBlocks = 1024;

// The two vectors run in parallel: masks[s] belongs to signals[s]. The pointers are borrowed from
// the database opened by the fixture's manager.
struct Frame
{
    const msgblk* message;
    std::vector<const sigblk*> signals;
    std::vector<sig_db_sig_mask_t> masks;
};

struct Fixture
{
    // Stays open for the fixture's whole life, because the frames point into its database. Being
    // declared before them, it is also destroyed after them.
    SigbaseManager manager { static_cast<void*>(nullptr) };
    std::vector<Frame> frames;
    std::vector<unsigned char> data;
    // Becomes true only when the database opened and holds at least one message. Both benchmarks
    // check it first, since they take a remainder by frames.size().
    bool ok = false;

    Fixture()
    {
        const char* name = nullptr;
        if (manager.OpenDatabase(bench::standardDbcFile().c_str(), &name, 0) != kSigbaseOk)
            return;
        for (SigbaseIterator<const msgblk> it = manager.GetMessageIterator(name); it; ++it) {
            Frame frame { *it, {}, {} };
            for (const sigblk* signal = (*it)->signals; signal; signal = signal->next) {
                frame.signals.push_back(signal);
                sig_db_sig_mask_t mask {};
                // The mask is worked out once here, so the benchmark with masks pays only for the
                // decoding.
                SigbaseManager::GetSignalAccessMask(*signal, mask);
                frame.masks.push_back(mask);
            }
            frames.push_back(std::move(frame));
        }
        // The fixed seed gives the same payload bytes in every run, so timings of different runs
        // cover the same values.
        std::mt19937 random(7);
        data.resize(kDataBlocks * 8);
        for (unsigned char& byte : data)
            byte = static_cast<unsigned char>(random());
        ok = !frames.empty();
    }
};

Fixture& fixture()
{
    // Built on the first call and then shared by both benchmarks. They call this ahead of their
    // timed loops, so opening the file is not measured.
    static Fixture instance;
    return instance;
}

void BM_DecodeFrames(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("benchmark database not available");
        return;
    }
    for (auto _ : state) {
        double sum = 0;
        for (std::int64_t i = 0; i < kFrames; ++i) {
            // Messages and payloads rotate independently: with 4000 messages, frame 5000 takes
            // message 1000 and payload block 904.
            const Frame& frame = f.frames[static_cast<std::size_t>(i) % f.frames.size()];
            const unsigned char& bytes = f.data[(static_cast<std::size_t>(i) % kDataBlocks) * 8];
            for (const sigblk* signal : frame.signals) {
                std::uint32_t raw;
                double physical;
                SigbaseManager::GetSignalValue(bytes, *signal, *frame.message, raw, physical);
                sum += physical;
            }
        }
        // Every decoded value goes into the sum, and marking the sum as used keeps the compiler
        // from dropping the decoding.
        benchmark::DoNotOptimize(sum);
    }
    // A rate counter is divided by the measured time: one iteration taking 2 s is shown as
    // 5,000,000 frames per second.
    state.counters["frames/s"]
        = benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DecodeFramesWithMasks(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("benchmark database not available");
        return;
    }
    for (auto _ : state) {
        double sum = 0;
        for (std::int64_t i = 0; i < kFrames; ++i) {
            const Frame& frame = f.frames[static_cast<std::size_t>(i) % f.frames.size()];
            const unsigned char& bytes = f.data[(static_cast<std::size_t>(i) % kDataBlocks) * 8];
            for (std::size_t s = 0; s < frame.signals.size(); ++s) {
                std::uint32_t raw;
                double physical;
                // Same frames and payloads as in BM_DecodeFrames, but this overload is handed the
                // prepared mask, so the two results differ by the cost of the mask.
                SigbaseManager::GetSignalValue(
                    bytes, frame.masks[s], *frame.signals[s], *frame.message, raw, physical);
                sum += physical;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["frames/s"]
        = benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeFramesWithMasks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
