// Cursor reads between the samples of an in-memory fixed-rate channel, once per interpolation mode,
// beside the same interpolation done by a plain loop over a vector of doubles that steps its sample
// index with the time (the anchor, BM_SteppingLoop), and by one that divides the time on every read
// (BM_DividingLoop). Each run makes 10 million reads in time order, ten between every two samples,
// into blocks of 64 values as the math engine consumes them; the cursor's reads are
// SampleCursor::realsAt, 64 doubles a call as the math engine reads a channel's lanes
// (BM_CursorSingleReads: realAt, one call a value; BM_ReaderSingleReads: a RealReader the loop
// holds, one call a value). The math kinds read a user's math channel of the channel resampled at
// ten samples per interval, its samples 64 a call as a graph does, the program plain ('x',
// BM_MathChannel), on a layer ('layer(1) 'x'', BM_MathLayer) and through a variable, which runs one
// lane at a time ('$v = 'x'; $v', BM_MathVariable).
// Usage: log_cursor_bench [--benchmark_...]   warm, repeated in one process (Google Benchmark)
//        log_cursor_bench --compare [N] [OTHER]  every side of every mode in N alternating rounds of
//                                              fresh processes (default 21), each side fresh (its
//                                              first run) and warm (a second run in the process):
//                                              processor time of the reads, the ratio to the stepping
//                                              loop of the same round and program (median [min-max]),
//                                              peak; OTHER: another build of this program whose sides
//                                              run in the same rounds (its sides marked "other")
//        log_cursor_bench --compare-math [N] [OTHER]   the math kinds beside the stepping loop, alike
//        log_cursor_bench --phase SIDE MODE [warm]     one run in this process (for the comparisons);
//                                              SIDE cursor|single|reader|stepping|math|mathlayer|mathvar
// Steadiness: every round runs all its processes on one processor (the next allowed one each round),
// so that a round's ratios compare runs on the same processor whatever the others' speed; every loop
// here starts on a 64-byte line, the cursor's and the anchors' alike, so that a change elsewhere in
// the program does not move the figures; and the cursor and the output block lie at fixed places of
// one page (the cursor a kilobyte past the block), as the stack's placement of them moved the
// one-value reads by up to 40 % (loads of the cursor's state 4 KiB from the stores before them).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("align-loops=64")
#endif
#include "bench/fresh_process.h"
#include "trelliq/logdata/memory_source.h"
#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/math/math_channel.h"
#include "trelliq/math/math_functions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kPeriod = 1000;
constexpr std::int64_t kReads = 10000000;
constexpr std::int64_t kStep = 100; // ten reads per sample interval
constexpr std::size_t kSamples = std::size_t(kReads * kStep / kPeriod) + 1;

double sampleValue(std::size_t i)
{
    return std::sin(double(i) * 0.001) * 100.0 + double(i % 7);
}

const std::vector<double>& samples()
{
    static const std::vector<double> values = [] {
        std::vector<double> v(kSamples);
        for (std::size_t i = 0; i < kSamples; ++i)
            v[i] = sampleValue(i);
        return v;
    }();
    return values;
}

/// The samples as a channel of doubles of the source, made straight into the source's own bytes so
/// that the cursor's side, like the anchor's, holds one copy of them.
struct Channel
{
    Channel()
        : source(new zdm::MemoryLogDataSource)
    {
        std::vector<std::uint8_t> raw(kSamples * sizeof(double));
        for (std::size_t i = 0; i < kSamples; ++i) {
            const double v = sampleValue(i);
            std::memcpy(raw.data() + i * sizeof(double), &v, sizeof(double));
        }
        zdm::LogChannelInfoPtr info = zdm::LogChannelInfo::create();
        info->name = "x";
        info->format.typeCode = 72;
        info->format.size = 8;
        info->ownTimeBase = zdm::SampleRate { kPeriod, -2 };
        info->interpolation = zdm::LogChannelInfo::InterpolationLinear;
        source->addData(info, std::move(raw));
        source->open("memory", nullptr);
        channel = source->findChannel(vork::String("x"));
    }
    vork::RCPtr<zdm::MemoryLogDataSource> source;
    zdm::LogChannelPtr channel;
};

Channel& channel()
{
    static Channel c;
    return c;
}

/// A user's math channel over the channel in one interpolation mode, resampled at the reads' step: its
/// samples are the reads' times, 50 past the channel's samples dropped (the program reads at them).
struct MathSide
{
    MathSide(const wchar_t* script, std::int32_t mode)
    {
        zdm::LogChannel* x = channel().channel.get();
        {
            zdm::LogChannelLock guard(*x);
            zdm::LogChannelInfoPtr copy = x->info()->cloneDeep();
            copy->interpolation = mode;
            x->setInfo(copy);
        }
        zdm::LogChannelInfoPtr info = zdm::LogChannelInfo::create();
        info->name = "m";
        info->script = script;
        info->setFlag(zdm::LogChannelInfo::FlagResample, true);
        info->resamplePeriod = double(kStep) / 1000.0;
        math = vork::RCPtr<zdm::MathChannel>(new zdm::MathChannel(info, channel().source.get()));
        channel().source->addChannel(zdm::LogChannelPtr(math.get()));
        zdm::MathInfoPtr context(new zdm::MathInfo);
        context->functions = zdm::builtInMathFunctionModel();
        context->units = zdm::unitsCatalogueSnapshot();
        math->setMathContext(context);
        // a program on layers is given the log as its main layer, as the host gives it
        if (std::wcsstr(script, L"layer(") != nullptr)
            math->setLayers({ zdm::MathLayerDefinition(channel().source.get()) }, false);
        math->validate();
    }
    vork::RCPtr<zdm::MathChannel> math;
};

/// The output block and the cursor of a run at fixed places of one page.
struct alignas(4096) Placement
{
    double block[64];
    alignas(1024) unsigned char cursor[sizeof(zdm::SampleCursor)];
};
static_assert(sizeof(zdm::SampleCursor) <= 2048);

Placement& placement()
{
    static Placement p;
    return p;
}

/// A cursor of the channel constructed in the placement's room for one.
struct PlacedCursor
{
    explicit PlacedCursor(zdm::LogChannel* channel)
        : cursor(*new (placement().cursor) zdm::SampleCursor(channel))
    {
    }
    ~PlacedCursor() { cursor.~SampleCursor(); }
    PlacedCursor(const PlacedCursor&) = delete;
    PlacedCursor& operator=(const PlacedCursor&) = delete;
    zdm::SampleCursor& cursor;
};

/// The stores of a full block are kept.
inline void keep(double* block)
{
    benchmark::DoNotOptimize(block);
    benchmark::ClobberMemory();
}

/// One run of a math channel's samples, 64 a call; false when it had fewer than the reads.
bool mathPass(zdm::SampleCursor& cursor)
{
    double* block = placement().block;
    for (std::int64_t k = 0; k < kReads; k += 64) {
        if (cursor.readReals(std::uint64_t(k), block, 64) != 64)
            return false;
        keep(block);
    }
    return true;
}

const wchar_t* mathScript(const std::string& side)
{
    if (side == "mathlayer")
        return L"layer(1) 'x'";
    if (side == "mathvar")
        return L"$v = 'x'; $v";
    return L"'x'";
}

void mathBenchmark(benchmark::State& state, const wchar_t* script)
{
    MathSide side(script, std::int32_t(state.range(0)));
    PlacedCursor placed(side.math.get());
    zdm::SampleCursor& cursor = placed.cursor;
    for (auto _ : state)
        if (!mathPass(cursor))
            state.SkipWithError("the math channel has fewer samples than the reads");
    state.SetItemsProcessed(state.iterations() * kReads);
}

void BM_MathChannel(benchmark::State& state)
{
    mathBenchmark(state, L"'x'");
}

void BM_MathLayer(benchmark::State& state)
{
    mathBenchmark(state, L"layer(1) 'x'");
}

void BM_MathVariable(benchmark::State& state)
{
    mathBenchmark(state, L"$v = 'x'; $v");
}

/// One run of the cursor's reads, a block of 64 a call.
void cursorPass(zdm::SampleCursor& cursor)
{
    static_assert(kReads % 64 == 0);
    double* block = placement().block;
    for (std::int64_t k = 0; k < kReads; k += 64) {
        cursor.realsAt(50 + k * kStep, kStep, block, 64);
        keep(block);
    }
}

/// One run of the cursor's reads, one value a call.
void cursorSinglePass(zdm::SampleCursor& cursor)
{
    double* block = placement().block;
    for (std::int64_t k = 0; k < kReads; ++k) {
        block[k & 63] = cursor.realAt(50 + k * kStep);
        if ((k & 63) == 63)
            keep(block);
    }
}

/// One run of the cursor's reads through a reader, one value a call.
void readerSinglePass(zdm::SampleCursor& cursor)
{
    double* block = placement().block;
    zdm::SampleCursor::RealReader reader(cursor);
    for (std::int64_t k = 0; k < kReads; ++k) {
        block[k & 63] = reader.at(50 + k * kStep);
        if ((k & 63) == 63)
            keep(block);
    }
}

template <void (*Pass)(zdm::SampleCursor&)> void cursorBenchmark(benchmark::State& state)
{
    PlacedCursor placed(channel().channel.get());
    placed.cursor.setInterpolationOverride(std::int32_t(state.range(0)));
    for (auto _ : state)
        Pass(placed.cursor);
    state.SetItemsProcessed(state.iterations() * kReads);
}

void BM_CursorRead(benchmark::State& state)
{
    cursorBenchmark<cursorPass>(state);
}

void BM_CursorSingleReads(benchmark::State& state)
{
    cursorBenchmark<cursorSinglePass>(state);
}

void BM_ReaderSingleReads(benchmark::State& state)
{
    cursorBenchmark<readerSinglePass>(state);
}

// The value between two samples as the cursor computes it: from the smaller end, scaled down above
// 1e24.
double between(double y0, double y1, double f)
{
    const bool reversed = y0 > y1;
    double low = reversed ? y1 : y0;
    double high = reversed ? y0 : y1;
    if (reversed)
        f = 1.0 - f;
    if (high > 1e24) {
        low /= 1000.0;
        high /= 1000.0;
        return (low + (high - low) * f) * 1000.0;
    }
    return low + (high - low) * f;
}

// The anchor: the same interpolation over a vector of doubles. The period is data here as it is for
// the cursor (a channel's period is not known when the program is compiled).
double interpolate(const std::vector<double>& v, std::int64_t period, std::int64_t t, std::int32_t mode)
{
    const auto i = std::size_t(t / period);
    const double m = double(t - std::int64_t(i) * period) / double(period);
    const double y0 = v[i];
    const double y1 = v[i + 1];
    switch (mode) {
    case 0:
        return y0;
    case 1:
        return between(y0, y1, m);
    case 2:
        return between(y0, y1, (1.0 - std::cos(m * std::numbers::pi)) / 2.0);
    default: {
        const double yp = v[i > 0 ? i - 1 : 0];
        const double y2 = v[i + 2 < v.size() ? i + 2 : i + 1];
        const double a0 = y2 - y1 - yp + y0;
        const double a1 = yp - y0 - a0;
        const double a2 = y1 - yp;
        return ((a0 * m + a1) * m + a2) * m + y0;
    }
    }
}

// The anchor: the sample index and the time past it are stepped with the time, no division of the
// time; the fraction is the cursor's, the time past the sample over the period. One loop per mode, as
// a program that knows its mode would write it.
template <std::int32_t Mode>
double interpolateAt(const double* v, std::size_t n, std::size_t i, std::int64_t within, double period)
{
    const double y0 = v[i];
    if constexpr (Mode == 0) {
        return y0;
    } else {
        const double y1 = v[i + 1];
        const double m = double(within) / period;
        if constexpr (Mode == 1) {
            return between(y0, y1, m);
        } else if constexpr (Mode == 2) {
            return between(y0, y1, (1.0 - std::cos(m * std::numbers::pi)) / 2.0);
        } else {
            const double yp = v[i > 0 ? i - 1 : 0];
            const double y2 = v[i + 2 < n ? i + 2 : i + 1];
            const double a0 = y2 - y1 - yp + y0;
            const double a1 = yp - y0 - a0;
            const double a2 = y1 - yp;
            return ((a0 * m + a1) * m + a2) * m + y0;
        }
    }
}

/// One run of the stepping loop.
template <std::int32_t Mode> void steppingPass()
{
    const std::vector<double>& v = samples();
    std::int64_t period = kPeriod;
    std::int64_t step = kStep;
    benchmark::DoNotOptimize(period);
    benchmark::DoNotOptimize(step);
    const double periodReal = double(period);
    double* block = placement().block;
    std::size_t i = 0;
    std::int64_t within = 50;
    for (std::int64_t k = 0; k < kReads; ++k) {
        block[k & 63] = interpolateAt<Mode>(v.data(), v.size(), i, within, periodReal);
        if ((k & 63) == 63)
            keep(block);
        within += step;
        while (within >= period) {
            within -= period;
            ++i;
        }
    }
}

void steppingPassOfMode(std::int64_t mode)
{
    switch (mode) {
    case 0:
        return steppingPass<0>();
    case 1:
        return steppingPass<1>();
    case 2:
        return steppingPass<2>();
    default:
        return steppingPass<3>();
    }
}

void BM_SteppingLoop(benchmark::State& state)
{
    for (auto _ : state)
        steppingPassOfMode(state.range(0));
    state.SetItemsProcessed(state.iterations() * kReads);
}

void BM_DividingLoop(benchmark::State& state)
{
    const auto mode = std::int32_t(state.range(0));
    const std::vector<double>& v = samples();
    std::int64_t period = kPeriod;
    benchmark::DoNotOptimize(period);
    double* block = placement().block;
    for (auto _ : state) {
        for (std::int64_t k = 0; k < kReads; ++k) {
            block[k & 63] = interpolate(v, period, 50 + k * kStep, mode);
            if ((k & 63) == 63)
                keep(block);
        }
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}

/// One run of a side in this process: its processor seconds (the data made before) and peak. Warm:
/// a first run untimed, then the timed one.
int phase(const std::string& side, std::int32_t mode, bool warm)
{
    double seconds = 0;
    auto timed = [&](auto&& pass) {
        if (warm)
            pass();
        const double t0 = bench::processCpuSeconds();
        pass();
        seconds = bench::processCpuSeconds() - t0;
    };
    if (side == "cursor" || side == "single" || side == "reader") {
        PlacedCursor placed(channel().channel.get());
        zdm::SampleCursor& cursor = placed.cursor;
        cursor.setInterpolationOverride(mode);
        void (*pass)(zdm::SampleCursor&) = side == "cursor" ? cursorPass
            : side == "single"                              ? cursorSinglePass
                                                            : readerSinglePass;
        timed([&] { pass(cursor); });
    } else if (side == "math" || side == "mathlayer" || side == "mathvar") {
        MathSide math(mathScript(side), mode);
        PlacedCursor placed(math.math.get());
        bool complete = true;
        timed([&] { complete = mathPass(placed.cursor) && complete; });
        if (!complete)
            return 3;
    } else if (side == "stepping") {
        samples();
        timed([&] { steppingPassOfMode(mode); });
    } else {
        return 2;
    }
    std::printf("%.6f %ld\n", seconds, bench::ownPeakKiB());
    return 0;
}

/// One side's run in a fresh process of a build of this program; false when it printed something
/// else.
bool runPhase(const char* binary, const char* side, int mode, bool warm, double& seconds, long& peak)
{
    std::vector<std::string> args = { "--phase", side, std::to_string(mode) };
    if (warm)
        args.push_back("warm");
    const bench::FreshRun run = bench::runFresh(binary, args);
    return std::sscanf(run.output.c_str(), "%lf %ld", &seconds, &peak) == 2;
}

/// A side of a comparison: a phase of one build, measured against the stepping loop of the same
/// build in the same round.
struct Side
{
    const char* label;
    const char* phase;
    bool other; ///< of the other build
};

struct SideFigures
{
    std::vector<double> seconds[2]; ///< fresh, warm
    std::vector<double> ratios[2];
    long peakKiB = 0;
};

double smallest(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

double largest(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

/// Every side (and each build's stepping loop) of the modes in alternating rounds, each round on one
/// processor: the median processor time of each side fresh and warm, the median and range of its
/// ratios to the stepping loop of its build in the same round, and its peak.
int compareSides(const char* self, const char* other, const std::vector<Side>& wanted,
    const std::vector<int>& modes, int rounds, const char* what)
{
    std::vector<Side> sides;
    for (const Side& side : wanted)
        if (!side.other || other)
            sides.push_back(side);
    const std::vector<int> cpus = bench::allowedProcessors();
    std::printf(
        "%s; processor time, median of %d fresh processes per side and kind in alternating rounds, each "
        "round on one processor (%zu in turn); fresh: the first run in a new process, warm: the "
        "second; ratio: to the stepping loop of the same build and round, median [min-max] (load "
        "%.1f)\n",
        what, rounds, cpus.size(), bench::loadAverage());
    if (other)
        std::printf("other build: %s\n", other);
    std::printf("%-4s %-20s %9s %22s %9s %22s %9s\n", "mode", "side", "fresh ms", "ratio", "warm ms", "ratio",
        "peak MiB");
    for (const int mode : modes) {
        std::vector<SideFigures> figures(sides.size());
        for (int r = 0; r < rounds; ++r) {
            if (!cpus.empty())
                bench::runOn({ cpus[std::size_t(r) % cpus.size()] });
            for (int kind = 0; kind < 2; ++kind) {
                double stepping[2] = { 0, 0 }; // this build, the other
                for (int build = 0; build < (other ? 2 : 1); ++build) {
                    long peak = 0;
                    if (!runPhase(build ? other : self, "stepping", mode, kind == 1, stepping[build], peak))
                        return 1;
                }
                for (std::size_t s = 0; s < sides.size(); ++s) {
                    double t = 0;
                    long peak = 0;
                    if (!runPhase(sides[s].other ? other : self, sides[s].phase, mode, kind == 1, t, peak))
                        return 1;
                    figures[s].seconds[kind].push_back(t);
                    const double anchor = stepping[sides[s].other ? 1 : 0];
                    figures[s].ratios[kind].push_back(anchor > 0 ? t / anchor : 0);
                    figures[s].peakKiB = std::max(figures[s].peakKiB, peak);
                }
            }
        }
        for (std::size_t s = 0; s < sides.size(); ++s) {
            const SideFigures& f = figures[s];
            char ratio[2][40];
            for (int kind = 0; kind < 2; ++kind)
                std::snprintf(ratio[kind], sizeof ratio[kind], "%.2f [%.2f-%.2f]",
                    bench::median(f.ratios[kind]), smallest(f.ratios[kind]), largest(f.ratios[kind]));
            std::printf("%-4d %-20s %9.2f %22s %9.2f %22s %9.1f\n", mode, sides[s].label,
                bench::median(f.seconds[0]) * 1e3, ratio[0], bench::median(f.seconds[1]) * 1e3, ratio[1],
                f.peakKiB / 1024.0);
        }
    }
    bench::runOn(cpus);
    std::printf("load %.1f at the end\n", bench::loadAverage());
    return 0;
}

/// The cursor's block and one-value reads beside the stepping loop in every mode.
int compare(const char* self, const char* other, int rounds)
{
    const std::vector<Side> sides = {
        { "stepping", "stepping", false },
        { "block", "cursor", false },
        { "single: realAt", "single", false },
        { "single: reader", "reader", false },
        { "other stepping", "stepping", true },
        { "other block", "cursor", true },
        { "other single", "single", true },
    };
    const std::string what = std::to_string(kReads) + " reads; block: 64 values a call, single: one a call";
    return compareSides(self, other, sides, { 0, 1, 2, 3 }, rounds, what.c_str());
}

/// The math kinds beside the stepping loop in modes 0 and 1.
int compareMath(const char* self, const char* other, int rounds)
{
    const std::vector<Side> sides = {
        { "math", "math", false },
        { "math layer", "mathlayer", false },
        { "math variable", "mathvar", false },
        { "other math", "math", true },
        { "other math layer", "mathlayer", true },
    };
    const std::string what = std::to_string(kReads)
        + " samples of a math channel read 64 a call (the program compiled before the run)";
    return compareSides(self, other, sides, { 0, 1 }, rounds, what.c_str());
}

} // namespace

BENCHMARK(BM_MathChannel)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MathLayer)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorRead)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MathVariable)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorSingleReads)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderSingleReads)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteppingLoop)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DividingLoop)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--phase") == 0)
        return phase(
            argv[2], std::int32_t(std::atoi(argv[3])), argc >= 5 && std::strcmp(argv[4], "warm") == 0);
    const int rounds = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 21;
    const char* other = argc >= 4 ? argv[3] : nullptr;
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return compare("/proc/self/exe", other, rounds);
    if (argc >= 2 && std::strcmp(argv[1], "--compare-math") == 0)
        return compareMath("/proc/self/exe", other, rounds);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
