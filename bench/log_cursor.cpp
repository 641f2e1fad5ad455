// Cursor reads between the samples of an in-memory fixed-rate channel, once per interpolation mode,
// beside the same interpolation done by a plain loop over a vector of doubles that steps its sample
// index with the time (the anchor, BM_SteppingLoop), and by one that divides the time on every read
// (BM_DividingLoop). Each run makes 10 million reads in time order, ten between every two samples,
// into blocks of 64 values as the math engine consumes them; the cursor's reads are
// SampleCursor::realsAt, 64 doubles a call as the math engine reads a channel's lanes
// (BM_CursorSingleReads: realAt, one call a value). The math kinds read a user's math channel of
// the channel resampled at ten samples per interval, its samples 64 a call as a graph does, the
// program plain ('x', BM_MathChannel) and on a layer ('layer(1) 'x'', BM_MathLayer).
// Usage: log_cursor_bench [--benchmark_...]   warm, repeated in one process (Google Benchmark)
//        log_cursor_bench --compare [N]        both sides of every mode, and the cursor read one value a
//                                              call, in N alternating rounds of fresh processes (default
//                                              11), each side fresh (its first run) and warm (a second
//                                              run in the process): processor time of the reads, peak
//        log_cursor_bench --compare-math [N]   the math kinds beside the stepping loop, in the same way
//        log_cursor_bench --phase cursor|single|stepping|math|mathlayer MODE [warm]   one run in this
//                                              process (for --compare and --compare-math)
// Loops of a few cycles per read run at half speed or full speed depending on where they fall in
// the instruction fetch lines: every loop here starts on a 64-byte line, the cursor's and the
// anchors' alike, so that a change elsewhere in the program does not move the figures. The blocks
// the reads go into start on a 64-byte line too: with the same instructions, where the block lay on
// the stack moved the one-value reads by 40 %.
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

/// One run of a math channel's samples, 64 a call; false when it had fewer than the reads.
bool mathPass(zdm::SampleCursor& cursor)
{
    alignas(64) double block[64];
    for (std::int64_t k = 0; k < kReads; k += 64) {
        if (cursor.readReals(std::uint64_t(k), block, 64) != 64)
            return false;
        benchmark::DoNotOptimize(block);
    }
    return true;
}

const wchar_t* mathScript(const std::string& side)
{
    return side == "mathlayer" ? L"layer(1) 'x'" : L"'x'";
}

void mathBenchmark(benchmark::State& state, const wchar_t* script)
{
    MathSide side(script, std::int32_t(state.range(0)));
    zdm::SampleCursor cursor(side.math.get());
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

/// One run of the cursor's reads, a block of 64 a call.
void cursorPass(zdm::SampleCursor& cursor)
{
    static_assert(kReads % 64 == 0);
    alignas(64) double block[64];
    for (std::int64_t k = 0; k < kReads; k += 64) {
        cursor.realsAt(50 + k * kStep, kStep, block, 64);
        benchmark::DoNotOptimize(block);
    }
}

/// One run of the cursor's reads, one value a call.
void cursorSinglePass(zdm::SampleCursor& cursor)
{
    alignas(64) double block[64];
    for (std::int64_t k = 0; k < kReads; ++k) {
        block[k & 63] = cursor.realAt(50 + k * kStep);
        if ((k & 63) == 63)
            benchmark::DoNotOptimize(block);
    }
}

void BM_CursorRead(benchmark::State& state)
{
    zdm::SampleCursor cursor(channel().channel.get());
    cursor.setInterpolationOverride(std::int32_t(state.range(0)));
    for (auto _ : state)
        cursorPass(cursor);
    state.SetItemsProcessed(state.iterations() * kReads);
}

void BM_CursorSingleReads(benchmark::State& state)
{
    zdm::SampleCursor cursor(channel().channel.get());
    cursor.setInterpolationOverride(std::int32_t(state.range(0)));
    for (auto _ : state)
        cursorSinglePass(cursor);
    state.SetItemsProcessed(state.iterations() * kReads);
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
    alignas(64) double block[64];
    std::size_t i = 0;
    std::int64_t within = 50;
    for (std::int64_t k = 0; k < kReads; ++k) {
        block[k & 63] = interpolateAt<Mode>(v.data(), v.size(), i, within, periodReal);
        if ((k & 63) == 63)
            benchmark::DoNotOptimize(block);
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
    alignas(64) double block[64];
    for (auto _ : state) {
        for (std::int64_t k = 0; k < kReads; ++k) {
            block[k & 63] = interpolate(v, period, 50 + k * kStep, mode);
            if ((k & 63) == 63)
                benchmark::DoNotOptimize(block);
        }
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}

/// One run of a side in this process: its processor seconds (the data made before) and peak. Warm:
/// a first run untimed, then the timed one.
int phase(const std::string& side, std::int32_t mode, bool warm)
{
    double seconds = 0;
    if (side == "cursor") {
        zdm::SampleCursor cursor(channel().channel.get());
        cursor.setInterpolationOverride(mode);
        if (warm)
            cursorPass(cursor);
        const double t0 = bench::processCpuSeconds();
        cursorPass(cursor);
        seconds = bench::processCpuSeconds() - t0;
    } else if (side == "single") {
        zdm::SampleCursor cursor(channel().channel.get());
        cursor.setInterpolationOverride(mode);
        if (warm)
            cursorSinglePass(cursor);
        const double t0 = bench::processCpuSeconds();
        cursorSinglePass(cursor);
        seconds = bench::processCpuSeconds() - t0;
    } else if (side == "math" || side == "mathlayer") {
        MathSide math(mathScript(side), mode);
        zdm::SampleCursor cursor(math.math.get());
        if (warm && !mathPass(cursor))
            return 3;
        const double t0 = bench::processCpuSeconds();
        if (!mathPass(cursor))
            return 3;
        seconds = bench::processCpuSeconds() - t0;
    } else if (side == "stepping") {
        samples();
        if (warm)
            steppingPassOfMode(mode);
        const double t0 = bench::processCpuSeconds();
        steppingPassOfMode(mode);
        seconds = bench::processCpuSeconds() - t0;
    } else {
        return 2;
    }
    std::printf("%.6f %ld\n", seconds, bench::ownPeakKiB());
    return 0;
}

/// One side's run in a fresh process: false when it printed something else.
bool runPhase(const char* self, const char* side, int mode, bool warm, bench::SideSeries& series)
{
    std::vector<std::string> args = { "--phase", side, std::to_string(mode) };
    if (warm)
        args.push_back("warm");
    const bench::FreshRun run = bench::runFresh(self, args);
    double t = 0;
    long peak = 0;
    if (std::sscanf(run.output.c_str(), "%lf %ld", &t, &peak) != 2)
        return false;
    series.seconds.push_back(t);
    series.peakKiB = std::max(series.peakKiB, peak);
    return true;
}

/// Both sides of every mode, fresh and warm, in alternating rounds of fresh processes; beside them the
/// cursor read one value a call.
int compare(const char* self, int rounds)
{
    std::printf("%lld reads; processor time of the reads, median of %d processes per side and kind, "
                "alternating; fresh: the first run in a new process, warm: the second; block: 64 values a "
                "call, single: one a call (load %.1f)\n",
        static_cast<long long>(kReads), rounds, bench::loadAverage());
    std::printf("%-5s %10s %10s %10s %7s %7s %10s %10s %10s %7s %7s %11s %11s\n", "mode", "block ms", "single ms",
        "stepping", "ratio", "single", "warm block", "single", "stepping", "ratio", "single", "cursor MiB",
        "step MiB");
    const char* sides[3] = { "cursor", "single", "stepping" };
    for (int mode = 0; mode <= 3; ++mode) {
        bench::SideSeries fresh[3], warm[3];
        for (int r = 0; r < rounds; ++r)
            for (int kind = 0; kind < 2; ++kind)
                for (int s = 0; s < 3; ++s)
                    if (!runPhase(self, sides[s], mode, kind == 1, kind == 1 ? warm[s] : fresh[s]))
                        return 1;
        double f[3], w[3];
        for (int s = 0; s < 3; ++s) {
            f[s] = bench::median(fresh[s].seconds);
            w[s] = bench::median(warm[s].seconds);
        }
        const long cursorPeak = std::max({ fresh[0].peakKiB, warm[0].peakKiB, fresh[1].peakKiB, warm[1].peakKiB });
        std::printf("%-5d %10.2f %10.2f %10.2f %7.2f %7.2f %10.2f %10.2f %10.2f %7.2f %7.2f %11.1f %11.1f\n", mode,
            f[0] * 1e3, f[1] * 1e3, f[2] * 1e3, f[0] / f[2], f[1] / f[2], w[0] * 1e3, w[1] * 1e3, w[2] * 1e3,
            w[0] / w[2], w[1] / w[2], cursorPeak / 1024.0, std::max(fresh[2].peakKiB, warm[2].peakKiB) / 1024.0);
    }
    std::printf("load %.1f at the end\n", bench::loadAverage());
    return 0;
}

/// The math kinds beside the stepping loop in modes 0 and 1, as compare does.
int compareMath(const char* self, int rounds)
{
    std::printf("%lld samples of a math channel read 64 a call; processor time, median of %d processes per "
                "side and kind, alternating; fresh: the first run in a new process (the program compiled "
                "before), warm: the second (load %.1f)\n",
        static_cast<long long>(kReads), rounds, bench::loadAverage());
    std::printf("%-5s %10s %10s %10s %7s %7s %10s %10s %10s %7s %7s %9s %9s %9s\n", "mode", "math ms", "layer ms",
        "stepping", "ratio", "layer", "warm math", "layer", "stepping", "ratio", "layer", "math MiB", "layer MiB",
        "step MiB");
    const char* sides[3] = { "math", "mathlayer", "stepping" };
    for (int mode = 0; mode <= 1; ++mode) {
        bench::SideSeries fresh[3], warm[3];
        for (int r = 0; r < rounds; ++r)
            for (int kind = 0; kind < 2; ++kind)
                for (int s = 0; s < 3; ++s)
                    if (!runPhase(self, sides[s], mode, kind == 1, kind == 1 ? warm[s] : fresh[s]))
                        return 1;
        double f[3], w[3];
        long peak[3];
        for (int s = 0; s < 3; ++s) {
            f[s] = bench::median(fresh[s].seconds);
            w[s] = bench::median(warm[s].seconds);
            peak[s] = std::max(fresh[s].peakKiB, warm[s].peakKiB);
        }
        std::printf("%-5d %10.2f %10.2f %10.2f %7.2f %7.2f %10.2f %10.2f %10.2f %7.2f %7.2f %9.1f %9.1f %9.1f\n", mode,
            f[0] * 1e3, f[1] * 1e3, f[2] * 1e3, f[0] / f[2], f[1] / f[2], w[0] * 1e3, w[1] * 1e3, w[2] * 1e3,
            w[0] / w[2], w[1] / w[2], peak[0] / 1024.0, peak[1] / 1024.0, peak[2] / 1024.0);
    }
    std::printf("load %.1f at the end\n", bench::loadAverage());
    return 0;
}

} // namespace

BENCHMARK(BM_MathChannel)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MathLayer)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorRead)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorSingleReads)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteppingLoop)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DividingLoop)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--phase") == 0)
        return phase(
            argv[2], std::int32_t(std::atoi(argv[3])), argc >= 5 && std::strcmp(argv[4], "warm") == 0);
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return compare("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 11);
    if (argc >= 2 && std::strcmp(argv[1], "--compare-math") == 0)
        return compareMath("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 11);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
