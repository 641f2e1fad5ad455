// Math channels recomputed over whole in-memory logs of 10 million samples: the three expressions and
// input values of the shared muparser anchor (../shared/bench/muparser_eval.cpp), each channel read
// in blocks as a view reads it. The program is compiled before timing; the figure is ns/sample.
// With muparser installed the anchor runs here too (BM_Muparser*), on the same clock: processor time.
// Usage: math_channel_bench [--benchmark_...]   warm, repeated in one process (Google Benchmark)
//        math_channel_bench --compare [N]        each expression on both sides in N alternating pairs
//                                                of fresh processes (default 11): time and peak
//        math_channel_bench --phase ours|muparser 1|2|3   one computation here (for --compare)
// Ahead of the project's headers, one of which turns on the toolkit's wide-text mode.
#if defined(QOR_BENCH_MUPARSER)
#include <muParser.h>

#include <cstring>
#endif

#include "bench/fresh_process.h"
#include "trelliq/logdata/memory_source.h"
#include "trelliq/logdata/sample_block.h"
#include "trelliq/math/math_channel.h"
#include "trelliq/math/math_functions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kSamples = 10000000;
constexpr std::int64_t kPeriod = 1000;

/// The anchor's input values at sample i.
double (*inputOf(const std::string& n))(std::int64_t)
{
    if (n == "rpm")
        return [](std::int64_t i) { return 1000.0 + double(i % 7000); };
    if (n == "tps")
        return [](std::int64_t i) { return double(i % 100); };
    if (n == "speed")
        return [](std::int64_t i) { return double(i % 300) * 0.5; };
    if (n == "lat")
        return [](std::int64_t i) { return double(i) * 1e-6; };
    if (n == "oil_t")
        return [](std::int64_t i) { return 80.0 + double(i % 40); };
    if (n == "ax")
        return [](std::int64_t i) { return double(i % 19) * 0.1; };
    return [](std::int64_t i) { return double(i % 23) * 0.1; }; // ay
}

struct Log
{
    Log(std::initializer_list<const char*> names, const wchar_t* script)
        : source(new zdm::MemoryLogDataSource)
    {
        for (const char* name : names) {
            std::vector<double> v(kSamples);
            const auto input = inputOf(name);
            for (std::int64_t i = 0; i < kSamples; ++i)
                v[std::size_t(i)] = input(i);
            source->addDoubles(vork::String(name), kPeriod, v);
        }
        source->open(L"memory", nullptr);
        zdm::LogChannelInfoPtr info = zdm::LogChannelInfo::create();
        info->name = L"math";
        info->script = script;
        channel = vork::RCPtr<zdm::MathChannel>(new zdm::MathChannel(info, source.get()));
        source->addChannel(zdm::LogChannelPtr(channel.get()));
        zdm::MathInfoPtr context(new zdm::MathInfo);
        context->functions = zdm::builtInMathFunctionModel();
        context->units = zdm::unitsCatalogueSnapshot();
        channel->setMathContext(context);
        ok = channel->status().ok;
    }
    vork::RCPtr<zdm::MemoryLogDataSource> source;
    vork::RCPtr<zdm::MathChannel> channel;
    bool ok = false;
};

/// One read of the whole channel in blocks of 4096; a checksum of some values.
double readPass(Log& log, zdm::SampleBlock& block)
{
    double checksum = 0.0;
    for (std::uint64_t start = 0; start < std::uint64_t(kSamples); start += 4096) {
        block.startIndex = start;
        std::uint64_t next = 0;
        const std::uint64_t n = log.channel->readBlock(block, next);
        for (std::uint64_t i = 0; i < n; i += 1024)
            checksum += block.values[i].toDouble();
    }
    return checksum;
}

zdm::SampleBlock readingBlock()
{
    zdm::SampleBlock block;
    block.count = 4096;
    block.values.resize(4096);
    return block;
}

void readWhole(benchmark::State& state, Log& log)
{
    if (!log.ok) {
        state.SkipWithError("the script does not compile");
        return;
    }
    zdm::SampleBlock block = readingBlock();
    double checksum = 0.0;
    for (auto _ : state)
        checksum += readPass(log, block);
    benchmark::DoNotOptimize(checksum);
    // shown as seconds per sample with an SI prefix (n: nanoseconds), CPU time
    state.counters["per_sample"] = benchmark::Counter(
        double(kSamples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

Log& expressionLog(int which)
{
    if (which == 1) {
        static Log log({ "rpm", "tps", "speed", "lat" }, L"('rpm' * 0.5 + 'tps') / max('speed', 1) + sin('lat')");
        return log;
    }
    if (which == 2) {
        static Log log({ "rpm", "oil_t" }, L"if('rpm' > 6500, 1, 0) * ('oil_t' - 20) * 1.8 + 32");
        return log;
    }
    static Log log({ "ax", "ay" }, L"sqrt('ax' * 'ax' + 'ay' * 'ay') / 9.81");
    return log;
}

void BM_Expression1(benchmark::State& state)
{
    readWhole(state, expressionLog(1));
}

// Expression 1 taken apart: without its sine, and its sine alone.
void BM_Expression1WithoutSine(benchmark::State& state)
{
    static Log log({ "rpm", "tps", "speed", "lat" }, L"('rpm' * 0.5 + 'tps') / max('speed', 1) + 'lat'");
    readWhole(state, log);
}

void BM_Expression1SineOnly(benchmark::State& state)
{
    static Log log({ "lat" }, L"sin('lat')");
    readWhole(state, log);
}

void BM_Expression2(benchmark::State& state)
{
    readWhole(state, expressionLog(2));
}

void BM_Expression3(benchmark::State& state)
{
    readWhole(state, expressionLog(3));
}

/// The floor: one channel read through and delivered.
void BM_ChannelOnly(benchmark::State& state)
{
    static Log log({ "ax" }, L"'ax'");
    readWhole(state, log);
}

/// One of two channels chosen sample by sample, each read lane by lane.
void BM_ChannelChosenPerSample(benchmark::State& state)
{
    static Log log({ "ax", "ay" }, L"if('ax' > 1, 'ax', 'ay') + 0");
    readWhole(state, log);
}

#if defined(QOR_BENCH_MUPARSER)
// muparser's text type, narrow or wide as the library was built.
mu::string_type muText(const char* text)
{
    return mu::string_type(text, text + std::strlen(text));
}

const char* const kMuparserExpressions[] = { "(rpm * 0.5 + tps) / max(speed, 1) + sin(lat)",
    "if(rpm > 6500, 1, 0) * (oil_t - 20) * 1.8 + 32", "sqrt(ax*ax + ay*ay) / 9.81" };

// The anchor as the shared program runs it: the inputs set per sample, one Eval each.
struct MuparserAnchor
{
    explicit MuparserAnchor(const char* expression)
    {
        parser.DefineVar(muText("rpm"), &rpm);
        parser.DefineVar(muText("tps"), &tps);
        parser.DefineVar(muText("speed"), &speed);
        parser.DefineVar(muText("lat"), &lat);
        parser.DefineVar(muText("oil_t"), &oil_t);
        parser.DefineVar(muText("ax"), &ax);
        parser.DefineVar(muText("ay"), &ay);
        parser.DefineFun(muText("if"), [](double c, double a, double b) { return c != 0 ? a : b; });
        parser.SetExpr(muText(expression));
    }
    double pass()
    {
        double checksum = 0;
        for (long i = 0; i < long(kSamples); ++i) {
            rpm = 1000 + double(i % 7000);
            tps = double(i % 100);
            speed = double(i % 300) * 0.5;
            lat = double(i) * 1e-6;
            oil_t = 80 + double(i % 40);
            ax = double(i % 19) * 0.1;
            ay = double(i % 23) * 0.1;
            checksum += parser.Eval();
        }
        return checksum;
    }
    double rpm = 0, tps = 0, speed = 0, lat = 0, oil_t = 0, ax = 0, ay = 0;
    mu::Parser parser;
};

void muparserEvaluate(benchmark::State& state, int which)
{
    MuparserAnchor anchor(kMuparserExpressions[which - 1]);
    double checksum = 0;
    for (auto _ : state)
        checksum += anchor.pass();
    benchmark::DoNotOptimize(checksum);
    state.counters["per_sample"] = benchmark::Counter(
        double(kSamples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MuparserExpression1(benchmark::State& state)
{
    muparserEvaluate(state, 1);
}
void BM_MuparserExpression2(benchmark::State& state)
{
    muparserEvaluate(state, 2);
}
void BM_MuparserExpression3(benchmark::State& state)
{
    muparserEvaluate(state, 3);
}
BENCHMARK(BM_MuparserExpression1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MuparserExpression2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MuparserExpression3)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

BENCHMARK(BM_ChannelOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ChannelChosenPerSample)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Expression1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Expression1WithoutSine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Expression1SineOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Expression2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Expression3)->Unit(benchmark::kMillisecond)->Iterations(3);

/// One whole computation of an expression in this process, after its inputs are made (and the
/// program compiled): processor seconds, then the peak.
int phase(const std::string& side, int which)
{
    if (which < 1 || which > 3)
        return 2;
    double seconds = 0;
    double checksum = 0;
    if (side == "ours") {
        Log& log = expressionLog(which);
        if (!log.ok)
            return 3;
        zdm::SampleBlock block = readingBlock();
        const double t0 = bench::processCpuSeconds();
        checksum = readPass(log, block);
        seconds = bench::processCpuSeconds() - t0;
    } else {
#if defined(QOR_BENCH_MUPARSER)
        if (side != "muparser")
            return 2;
        MuparserAnchor anchor(kMuparserExpressions[which - 1]);
        const double t0 = bench::processCpuSeconds();
        checksum = anchor.pass();
        seconds = bench::processCpuSeconds() - t0;
#else
        return 2;
#endif
    }
    benchmark::DoNotOptimize(checksum);
    std::printf("%.6f %ld\n", seconds, bench::ownPeakKiB());
    return 0;
}

/// Every expression on both sides in alternating pairs of fresh processes.
int compare(const char* self, int rounds)
{
    std::printf("%lld samples; processor time of the computation, median of %d fresh processes per side, "
                "alternating\n",
        static_cast<long long>(kSamples), rounds);
    std::printf("%-10s %12s %12s %7s %10s %12s\n", "expression", "ours ns", "muparser ns", "ratio", "ours MiB",
        "muparser MiB");
    std::vector<std::string> sides = { "ours" };
#if defined(QOR_BENCH_MUPARSER)
    sides.push_back("muparser");
#endif
    for (int which = 1; which <= 3; ++which) {
        std::vector<bench::SideSeries> series;
        if (!bench::runSidesAlternately(self, sides, std::to_string(which), rounds, series))
            return 1;
        series.resize(2);
        const double ours = bench::median(series[0].seconds) / double(kSamples) * 1e9;
        const double anchor = bench::median(series[1].seconds) / double(kSamples) * 1e9;
        std::printf("%-10d %12.2f %12.2f %7.2f %10.1f %12.1f\n", which, ours, anchor,
            anchor > 0 ? ours / anchor : 0.0, series[0].peakKiB / 1024.0, series[1].peakKiB / 1024.0);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--phase") == 0)
        return phase(argv[2], std::atoi(argv[3]));
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return compare("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 11);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
