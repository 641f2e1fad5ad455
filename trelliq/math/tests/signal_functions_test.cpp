// Built-in functions that read other samples of their argument: integrators, derivative and
// differences, previous values, lookups at other samples and times, de-clicking and filters. Each
// case runs over whole logs in blocks of 64 and of 2 or 3 lanes, so that values across block edges
// come from the call site's state and evaluations elsewhere.
#include "builtin_test_support.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "trelliq/logdata/laps.h"

namespace {

using namespace builtintest;

void expectLanes(
    const std::vector<double>& actual, const std::vector<double>& expected, double tolerance = 1e-12)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "sample " << i;
}

struct Case
{
    const wchar_t* text;
    std::vector<double> expected;
};

void checkAll(const std::vector<Case>& cases, zdm::LogDataSource* source, double tolerance = 1e-12)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        for (std::uint64_t block : { 64u, 2u, 3u }) {
            SCOPED_TRACE(block);
            expectLanes(evaluateAll(c.text, source, block), c.expected, tolerance);
        }
    }
}

TEST(SignalFunctions, Integrators)
{
    auto times = makeSource({ { "t", -1, { 2, 4, 6 }, { 0, 500000, 1000000 } } });
    checkAll(
        {
            { L"integrate_add('t')", { 0, 2, 5 } },
            { L"integrate_sum('t')", { 0, 4, 10 } },
            { L"integrate('t')", { 0, 1.5, 4 } },
        },
        times.get());
    auto uneven = makeSource({ { "u", -1, { 1, 1, 1 }, { 0, 1000000, 3000000 } } });
    checkAll({ { L"integrate('u' * 0 + 1)", { 0, 1, 3 } } }, uneven.get());
    auto steady = makeSource({ { "x", 1000000, { 1, 1, 1, 1, 1 } } });
    checkAll({ { L"integrate('x', sample_pos() == 2)", { 0, 1, 0, 1, 2 } } }, steady.get());
}

TEST(SignalFunctions, IntegrationOfARampFromAnyBlock)
{
    // trapezoids are exact for a straight line: 100 per second integrates to 50 t^2
    auto source = makeSource({ { "x", 10000, ramp(400) } });
    auto p = prepared(L"integrate('x')", builtInInfo(), { source.get() });
    MathVM vm;
    for (std::uint64_t first : { 300u, 260u, 17u, 399u, 0u, 128u }) {
        const zdm::MathFrame f = runBlock(*p, vm, std::min<std::uint64_t>(64, 400 - first), first);
        for (std::uint64_t i = 0; i < f.count; ++i) {
            const double k = double(first + i);
            ASSERT_NEAR(realLane(f, i), 0.005 * k * k, 1e-9) << first << "+" << i;
        }
    }
}

// The integrators over a 400-sample log, worked out sample by sample as a reference.
struct IntegratorCase
{
    const wchar_t* text;
    int rule; // 0 trapezoid, 1 rectangle, 2 sum
    std::int64_t resetAt;
};

const IntegratorCase kIntegratorCases[] = {
    { L"integrate('x')", 0, -1 },
    { L"integrate_add('x')", 1, -1 },
    { L"integrate_sum('x')", 2, -1 },
    { L"integrate('x', sample_pos() == 200)", 0, 200 },
};

std::vector<double> wavyLog()
{
    std::vector<double> x(400);
    for (std::size_t k = 0; k < x.size(); ++k)
        x[k] = 10.0 * std::sin(double(k) * 0.05) + 0.1 * double(k);
    return x;
}

std::vector<double> integrated(const IntegratorCase& c, const std::vector<double>& x, double dt)
{
    std::vector<double> r(x.size(), 0.0);
    for (std::size_t k = 1; k < x.size(); ++k) {
        const double step = c.rule == 0 ? (x[k - 1] + x[k]) * dt * 0.5 : c.rule == 1 ? x[k] * dt : x[k];
        r[k] = std::int64_t(k) == c.resetAt ? 0.0 : r[k - 1] + step;
    }
    return r;
}

// The integrator is the program's last call (a reset condition may call functions before it).
zdm::CallSiteState& integratorState(MathProgram& program)
{
    const std::vector<zdm::MathInstruction>& code = program.instructions();
    for (auto in = code.rbegin(); in != code.rend(); ++in)
        if (in->type() == zdm::MathInstructionType::Call)
            return program.callSiteState(&*in);
    throw std::logic_error("no call");
}

TEST(SignalFunctions, IntegratorsGiveTheSameResultsFromAnyBlockOfALog)
{
    const std::vector<double> x = wavyLog();
    auto source = makeSource({ { "x", 10000, x } });
    for (const IntegratorCase& c : kIntegratorCases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        const std::vector<double> expected = integrated(c, x, 0.01);
        expectLanes(evaluateAll(c.text, source.get()), expected, 1e-9);
        auto p = prepared(c.text, builtInInfo(), { source.get() });
        MathVM vm;
        for (std::uint64_t first : { 300u, 260u, 17u, 390u, 0u, 128u, 199u, 129u, 255u }) {
            const zdm::MathFrame f = runBlock(*p, vm, std::min<std::uint64_t>(64, 400 - first), first);
            for (std::uint64_t i = 0; i < f.count; ++i)
                ASSERT_NEAR(realLane(f, i), expected[first + i], 1e-9) << first << "+" << i;
        }
    }
}

TEST(SignalFunctions, IntegratorsRestartFromTheStridedCheckpoints)
{
    const std::vector<double> x = wavyLog();
    auto source = makeSource({ { "x", 10000, x } });
    for (const IntegratorCase& c : kIntegratorCases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        const std::vector<double> expected = integrated(c, x, 0.01);
        auto p = prepared(c.text, builtInInfo(), { source.get() });
        MathVM vm;
        runBlock(*p, vm, 64, 300);
        // samples 0 to 363 were worked through: every 128th result is kept, and only those
        zdm::StridedSampleCache& kept = integratorState(*p).strided;
        ASSERT_EQ(kept.cache().ranges().size(), 1u);
        EXPECT_EQ(kept.cache().ranges()[0].start, 0u);
        EXPECT_EQ(kept.cache().ranges()[0].count, 3u);
        for (std::uint64_t k : { 0u, 128u, 256u }) {
            double value = -1.0;
            ASSERT_TRUE(kept.find(k, value)) << k;
            EXPECT_NEAR(value, expected[k], 1e-9) << k;
        }
        // a later block starts from the checkpoint before it: a changed checkpoint shows
        kept.store(256, expected[256] + 1000.0);
        const zdm::MathFrame later = runBlock(*p, vm, 8, 260);
        const double shift = c.resetAt >= 256 && c.resetAt < 268 ? 0.0 : 1000.0;
        for (std::uint64_t i = 0; i < later.count; ++i)
            EXPECT_NEAR(realLane(later, i), expected[260 + i] + shift, 1e-9) << 260 + i;
        // a block from the start does not need it
        const zdm::MathFrame start = runBlock(*p, vm, 4, 0);
        for (std::uint64_t i = 0; i < start.count; ++i)
            EXPECT_NEAR(realLane(start, i), expected[i], 1e-9) << i;
    }
}

TEST(SignalFunctions, IntegrationTimeOrdering)
{
    auto source = makeSource({ { "t", -1, { 1, 1, 1 }, { 0, 10, 10 } } });
    EXPECT_EQ(
        mathError([&] { evaluateAll(L"integrate('t')", source.get()); }), "Integration time ordering error.");
    EXPECT_EQ(mathError([&] { evaluateAll(L"integrate_sum('t')", source.get(), 1); }),
        "Integration time ordering error.");
}

TEST(SignalFunctions, IntegrationResetsAtLaps)
{
    auto source = makeSource({ { "x", 10000, std::vector<double>(10, 1.0) } });
    std::vector<zdm::LogDataLap> laps(3);
    const std::int64_t bounds[] = { 0, 30000, 70000, 100000 };
    for (int i = 0; i < 3; ++i) {
        laps[i].start = bounds[i];
        laps[i].end = bounds[i + 1];
        laps[i].duration = bounds[i + 1] - bounds[i];
    }
    source->setLaps(laps);
    checkAll({ { L"integrate_lap('x')", { 0, 0.01, 0.02, 0, 0.01, 0.02, 0.03, 0, 0.01, 0.02 } } },
        source.get(), 1e-15);
}

TEST(SignalFunctions, DerivativesDifferencesAndPrevious)
{
    // x = k^2 at one sample a second: slopes between k and k+1 are 2k+1
    auto source = makeSource({ { "x", 1000000, { 0, 1, 4, 9, 16, 25 } } });
    checkAll(
        {
            { L"derivative('x')", { 2, 3, 4, 6, 7, 8 } },
            { L"derivative('x', 0)", { 0, 1, 3, 5, 7, 9 } },
            { L"derivative('x', 1)", { 1, 2, 4, 6, 8, 9 } },
            { L"delta('x')", { 0, 1, 3, 5, 7, 9 } },
            { L"abs_delta(-'x')", { 0, 1, 3, 5, 7, 9 } },
            { L"prev('x')", { 0, 0, 1, 4, 9, 16 } },
            { L"'x' + 0.5 * prev()", { 0, 1, 4.5, 11.25, 21.625, 35.8125 } },
            { L"at_sample('x', 2)", { 4, 4, 4, 4, 4, 4 } },
            { L"at_sample('x', -5)", { 0, 0, 0, 0, 0, 0 } },
            { L"at_sample('x', 5 - sample_pos())", { 25, 16, 9, 4, 1, 0 } },
            { L"at_seconds('x', 3)", { 9, 9, 9, 9, 9, 9 } },
            { L"at_seconds('x', -1)", { 0, 0, 0, 0, 0, 0 } },
            { L"at_seconds_lerp('x', 2.5)", { 6.5, 6.5, 6.5, 6.5, 6.5, 6.5 } },
            { L"at_seconds_lerp('x', seconds() + 0.5)", { 0.5, 2.5, 6.5, 12.5, 20.5, 25 } },
        },
        source.get());
}

TEST(SignalFunctions, Declick)
{
    auto spike = makeSource({ { "x", 1000, { 1, 1, 1, 1, 9, 1, 1, 1, 1, 1 } } });
    checkAll({ { L"declick('x', 3, 2)", { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } } }, spike.get());
    auto step = makeSource({ { "x", 1000, { 1, 1, 1, 9, 9, 9, 9, 9, 9, 9 } } });
    checkAll({ { L"declick('x', 3, 2)", { 1, 1, 1, 9, 9, 9, 9, 9, 9, 9 } } }, step.get());
    // Shapes that are no click stay as they are.
    const struct
    {
        const char* what;
        std::vector<double> values;
    } kept[] = {
        // two steps up with a level between are one rise, longer than the width
        { "stairs", { 0, 0, 0, 5, 5, 10, 0, 0, 0, 0 } },
        // the window ends at the last sample: nothing after it can be a trailing edge
        { "spike at the last sample", { 5, 5, 5, 5, 5, 5, 5, 20 } },
        // a second step the same way with no edge before the first one: still one rise
        { "rising in two steps from the first sample", { -20, -10, 0, 0, 0, 0 } },
    };
    for (const auto& c : kept) {
        SCOPED_TRACE(c.what);
        auto source = makeSource({ { "x", 1000, c.values } });
        checkAll({ { L"declick('x', 3, 2)", c.values } }, source.get());
    }
    // At threshold 0 every step is an edge, a flat one a falling edge: a lone spike goes, and of a
    // two-sample plateau only its first sample lies between a rise and a "fall".
    auto lone = makeSource({ { "x", 1000, { 1, 1, 1, 1, 9, 1, 1, 1, 1, 1 } } });
    checkAll({ { L"declick('x', 0, 2)", { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } } }, lone.get());
    auto plateau = makeSource({ { "x", 1000, { 1, 1, 5, 5, 1, 1, 1 } } });
    checkAll({ { L"declick('x', 0, 2)", { 1, 1, 3, 5, 1, 1, 1 } } }, plateau.get());
    // Clicks of other shapes within the width go entirely.
    const struct
    {
        const char* what;
        std::vector<double> values;
        const wchar_t* text;
    } clicks[] = {
        { "rising from the first sample", { 0, 10, 0, 0, 0, 0 }, L"declick('x', 3, 2)" },
        { "steps of just the threshold", { 1, 1, 1, 1, 4, 1, 1, 1, 1, 1 }, L"declick('x', 3, 2)" },
        { "falling at the last sample", { 1, 1, 1, 1, 1, 1, 9, 1 }, L"declick('x', 3, 2)" },
        { "a small step on top", { 1, 1, 1, 1, 9, 10, 1, 1, 1, 1 }, L"declick('x', 3, 3)" },
        { "falling in two steps with a level between", { 1, 1, 1, 1, 20, 10, 10, 1, 1, 1 },
            L"declick('x', 3, 4)" },
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.what);
        auto source = makeSource({ { "x", 1000, c.values } });
        std::vector<double> flat(c.values.size(), c.values.back());
        checkAll({ { c.text, flat } }, source.get());
    }
    // A spike is kept when it lies nearer the mean of the window's smooth stretches than the levels
    // around it; a pair of samples counts only when the two differ by at most the threshold.
    const struct
    {
        const char* what;
        std::vector<double> values;
        double atSpike;
    } nearMean[] = {
        { "high start in the mean", { 40, 40, 0, 0, 10, 0, 0, 0, 0, 0 }, 10 },
        { "rough start left out", { 0, 40, 0, 0, 10, 0, 0, 0, 0, 0 }, 0 },
        // the same windows raised by 100: the distances are from the mean, not the level's size
        { "raised high start", { 140, 140, 100, 100, 110, 100, 100, 100, 100, 100 }, 110 },
        { "raised rough start", { 100, 140, 100, 100, 110, 100, 100, 100, 100, 100 }, 100 },
        // mean 6: nearer than one of the levels around it is enough
        { "nearer one level", { 9, 9, 9, 0, 10, 4, 4, 4, 4, 4 }, 10 },
        { "nearer the level after", { 15, 15, 15, 4, 10, 0, 0, 0, 0, 0 }, 10 },
        // mean 5: as far as both levels is not nearer
        { "as far as the levels", { 12.5, 12.5, 12.5, 0, 10, 0, 0, 0, 0, 0 }, 0 },
        { "a pair the threshold apart counts", { 35, 40, 0, 0, 10, 0, 0, 0, 0, 0 }, 10 },
    };
    for (const auto& c : nearMean) {
        SCOPED_TRACE(c.what);
        auto source = makeSource({ { "x", 1000, c.values } });
        EXPECT_EQ(evaluateAll(L"declick('x', 5, 2)", source.get()).at(4), c.atSpike);
    }
    // A spike that is not kept becomes the line from the level before to the level after, at its
    // time: here halfway, also when the window starts later in the log.
    for (std::size_t at : { 4u, 8u }) {
        SCOPED_TRACE(at);
        std::vector<double> values(at - 4, 0.0);
        values.insert(values.end(), { 0, 0, 0, 0, 10, 4, 4, 4, 4, 4 });
        auto source = makeSource({ { "x", 1000, values } });
        EXPECT_EQ(evaluateAll(L"declick('x', 5, 2)", source.get()).at(at), 2);
    }
    // With stored times the line is read at the spike's time: a quarter of the way.
    auto uneven = makeSource({ { "x", -1, { 0, 0, 0, 0, 10, 4, 4, 4, 4, 4 },
        { 0, 1000, 2000, 3000, 4000, 7000, 8000, 9000, 10000, 11000 } } });
    EXPECT_EQ(evaluateAll(L"declick('x', 5, 2)", uneven.get()).at(4), 1);
    EXPECT_NO_THROW(evaluateAll(L"declick('x', 3, 1048576)", step.get()));
    EXPECT_EQ(mathError([&] { evaluateAll(L"declick('x', 3, 1048577)", step.get()); }),
        "Maximum window size of 1048576 exceeded in declick() at sample 0");
}

TEST(SignalFunctions, DeclickGivesTheSameAnswerInBlocksOfAnySize)
{
    // Within one block every window sample comes from the block itself; in small blocks the window
    // comes from the last call's window and from the argument read elsewhere.
    std::vector<double> values;
    for (int i = 0; i < 60; ++i)
        values.push_back(std::round(10 * std::sin(i / 5.0)) + (i % 11 == 4 ? 30 : 0) - (i % 13 == 7 ? 25 : 0));
    auto source = makeSource({ { "x", 1000, values } });
    for (const wchar_t* text : { L"declick('x', 5, 3)", L"declick('x', 4, 2)" }) {
        SCOPED_TRACE(vork::String(text).utf8_string());
        const std::vector<double> whole = evaluateAll(text, source.get(), 64);
        EXPECT_NE(whole, values) << "some clicks go";
        for (std::uint64_t block : { 1u, 2u, 3u, 5u }) {
            SCOPED_TRACE(block);
            expectLanes(evaluateAll(text, source.get(), block), whole);
        }
    }
    // A window reaches twice the width back: the high stretch before it is left out of the mean,
    auto beforeWindow = makeSource({ { "x", 1000, { 100, 100, 100, 100, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0 } } });
    EXPECT_EQ(evaluateAll(L"declick('x', 5, 2)", beforeWindow.get()).at(8), 0);
    // and as far forward: so is the high stretch after it.
    auto afterWindow = makeSource(
        { { "x", 1000, { 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 100, 100, 100, 100, 100, 100 } } });
    EXPECT_EQ(evaluateAll(L"declick('x', 5, 2)", afterWindow.get()).at(8), 0);
}

TEST(SignalFunctions, DeclickIf)
{
    auto source = makeSource({ { "x", 1000, { 5, 6, 7, 100, 9, 200 } } });
    checkAll(
        {
            { L"declick_if('x', 'x' > 50)", { 5, 6, 7, 8, 9, 9 } },
            { L"declick_if('x', sample_pos() < 2)", { 7, 7, 7, 100, 9, 200 } },
            { L"declick_if('x', sample_pos() > 0)", { 5, 5, 5, 5, 5, 5 } }, // only the first sample kept
        },
        source.get());
    EXPECT_EQ(mathError([&] { evaluateAll(L"declick_if('x', 1)", source.get()); }),
        "declick_if: condition is never true");
    // Samples between the first and the last one are drawn on the line between them.
    auto between = makeSource({ { "x", 1000, { 0, 50, 50, 30 } } });
    checkAll({ { L"declick_if('x', 'x' == 50)", { 0, 10, 20, 30 } } }, between.get());
    // Evaluated again from the start, the line is drawn from the first sample anew, not from the
    // sample before the last run of true conditions.
    auto twice = makeSource({ { "x", 1000, { 0, 50, 50, 30, 50, 60 } } });
    const std::vector<double> expected = { 0, 10, 20, 30, 45, 60 };
    for (std::uint64_t block : { 64u, 2u }) {
        SCOPED_TRACE(block);
        auto p = prepared(L"declick_if('x', 'x' == 50)", builtInInfo(), { twice.get() });
        MathVM vm;
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            std::vector<double> out;
            for (std::uint64_t first = 0; first < expected.size(); first += block) {
                const zdm::MathFrame f = runBlock(*p, vm, std::min<std::uint64_t>(block, expected.size() - first), first);
                for (std::uint64_t i = 0; i < f.count; ++i)
                    out.push_back(realLane(f, i));
            }
            expectLanes(out, expected);
        }
    }
}

TEST(SignalFunctions, Filters)
{
    auto constant = makeSource({ { "x", 10000, std::vector<double>(200, 3.0) } });
    for (const wchar_t* text : { L"filter_lp('x', 10)", L"filter_gaussian('x')", L"filter_avg('x', 7)",
             L"filter_bs('x', 10, 20)", L"filter_bs('x', 20, 10, 31)" }) {
        SCOPED_TRACE(vork::String(text).utf8_string());
        const std::vector<double> out = evaluateAll(text, constant.get(), 17);
        for (std::size_t i = 30; i < 170; ++i)
            ASSERT_NEAR(out[i], 3.0, 1e-12) << i;
    }
    for (const wchar_t* text : { L"filter_hp('x', 10)", L"filter_bp('x', 10, 20)" }) {
        SCOPED_TRACE(vork::String(text).utf8_string());
        const std::vector<double> out = evaluateAll(text, constant.get(), 17);
        for (std::size_t i = 30; i < 170; ++i)
            ASSERT_NEAR(out[i], 0.0, 1e-12) << i;
    }
    // pass-through and blocked bands (nyquist 50 Hz)
    checkAll({ { L"filter_lp('x', 50)", std::vector<double>(200, 3.0) },
                 { L"filter_lp('x', 0)", std::vector<double>(200, 0.0) },
                 { L"filter_hp('x', 50)", std::vector<double>(200, 0.0) },
                 { L"filter_hp('x', 0)", std::vector<double>(200, 3.0) },
                 { L"filter_bs('x', 0, 50)", std::vector<double>(200, 0.0) },
                 { L"filter_bp('x', 0, 50)", std::vector<double>(200, 3.0) },
                 // a band from 0 Hz is decided before the tap count: one tap would pass or block it all
                 { L"filter_lp('x', 0, 1)", std::vector<double>(200, 0.0) },
                 { L"filter_hp('x', 0, 1)", std::vector<double>(200, 3.0) },
                 { L"filter_bs('x', 0, 50, 1)", std::vector<double>(200, 0.0) },
                 { L"filter_bp('x', 0, 50, 1)", std::vector<double>(200, 3.0) } },
        constant.get());
}

TEST(SignalFunctions, FilterKernels)
{
    std::vector<double> impulse(60, 0.0);
    impulse[30] = 1.0;
    auto source = makeSource({ { "x", 10000, impulse } });
    // taps 10 uses 11: an average over 11 samples around the impulse
    std::vector<double> average(60, 0.0);
    for (int i = 25; i <= 35; ++i)
        average[std::size_t(i)] = 1.0 / 11.0;
    // Gaussian of 5 taps, sigma 2/3, worked out by hand
    std::vector<double> gaussian(60, 0.0);
    const double g[] = { 0.006646032999923536, 0.1942255544092176, 0.5982568251817179, 0.1942255544092176,
        0.006646032999923536 };
    for (int i = 0; i < 5; ++i)
        gaussian[std::size_t(28 + i)] = g[i];
    // a tap count below 0 takes 51 taps
    std::vector<double> average51(60, 0.0);
    for (int i = 5; i <= 55; ++i)
        average51[std::size_t(i)] = 1.0 / 51.0;
    checkAll({ { L"filter_avg('x', 10)", average }, { L"filter_gaussian('x')", gaussian },
                 { L"filter_gaussian('x', -3) * 0", std::vector<double>(60, 0.0) },
                 { L"filter_avg('x', -1)", average51 }, { L"filter_avg('x', 0)", impulse } },
        source.get(), 1e-15);
    // One tap (0 taps make one): low-pass and band-stop pass the signal, high-pass and band-pass
    // take it all away.
    checkAll({ { L"filter_lp('x', 10, 1)", impulse }, { L"filter_lp('x', 10, 0)", impulse },
                 { L"filter_hp('x', 10, 1)", std::vector<double>(60, 0.0) },
                 { L"filter_hp('x', 10, 0)", std::vector<double>(60, 0.0) },
                 { L"filter_bs('x', 10, 20, 1)", impulse },
                 { L"filter_bp('x', 10, 20, 1)", std::vector<double>(60, 0.0) },
                 { L"filter_gaussian('x', 1)", impulse }, { L"filter_avg('x', 1)", impulse },
                 { L"filter_hp('x', 0)", impulse }, { L"filter_hp('x', -1)", impulse },
                 // a band from the Nyquist frequency up: nothing to pass, nothing to stop
                 { L"filter_bp('x', 50, 60)", std::vector<double>(60, 0.0) },
                 { L"filter_bs('x', 50, 60)", impulse } },
        source.get(), 1e-15);
    // Cutoffs of exactly 0 Hz or the Nyquist frequency decide without a kernel.
    const std::vector<double> none(60, 0.0);
    checkAll({ { L"filter_lp('x', 50)", impulse }, { L"filter_hp('x', 50)", none },
                 { L"filter_lp('x', 0)", none }, { L"filter_hp('x', 0)", impulse },
                 { L"filter_bs('x', 0, 50)", none }, { L"filter_bp('x', 0, 50)", impulse },
                 { L"filter_bs('x', 50, 60)", impulse }, { L"filter_bp('x', 50, 60)", none } },
        source.get(), 0.0);
    // A band from below 0 Hz is still a band to filter: the two kernels add up to the impulse.
    const std::vector<double> stop = evaluateAll(L"filter_bs('x', -5, 20)", source.get(), 64);
    const std::vector<double> pass = evaluateAll(L"filter_bp('x', -5, 20)", source.get(), 64);
    EXPECT_NEAR(stop[30], 0.70021191860048448, 1e-12);
    EXPECT_NEAR(stop[29], -0.20284409049825572, 1e-12);
    EXPECT_NEAR(pass[30], 0.29978808139951552, 1e-12);
    EXPECT_NEAR(pass[31], 0.20284409049825572, 1e-12);
    // 51-tap Blackman windowed sinc at 0.1 of the rate: centre and neighbours
    const std::vector<double> lp = evaluateAll(L"filter_lp('x', 10)", source.get(), 64);
    EXPECT_NEAR(lp[30], 0.20004433077534287, 1e-15);
    EXPECT_NEAR(lp[29], 0.18593115688710565, 1e-15);
    EXPECT_NEAR(lp[31], 0.18593115688710565, 1e-15);
    EXPECT_NEAR(lp[25], 6.622355359188143e-18, 1e-15);
}

TEST(SignalFunctions, FiltersFollowACutoffThatChangesDuringTheRun)
{
    // From the sample where the cutoff steps on, each output is the fixed-cutoff filter's.
    std::vector<double> impulses(120, 0.0);
    impulses[50] = 1.0;
    impulses[75] = -2.0;
    auto source = makeSource({ { "x", 10000, impulses } });
    const struct
    {
        const wchar_t* stepping;
        const wchar_t* fixed;
    } cases[] = {
        { L"filter_lp('x', 12 + 15 * (sample_pos() >= 43))", L"filter_lp('x', 27)" },
        { L"filter_hp('x', 12 + 15 * (sample_pos() >= 43))", L"filter_hp('x', 27)" },
        { L"filter_bp('x', 6 + 5 * (sample_pos() >= 43), 31)", L"filter_bp('x', 11, 31)" },
        { L"filter_bs('x', 6, 21 + 10 * (sample_pos() >= 43))", L"filter_bs('x', 6, 31)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.stepping).utf8_string());
        const std::vector<double> stepping = evaluateAll(c.stepping, source.get(), 16);
        const std::vector<double> fixed = evaluateAll(c.fixed, source.get(), 16);
        ASSERT_EQ(stepping.size(), fixed.size());
        double before = 0.0; // the first cutoff did apply before the step
        for (std::size_t i = 0; i < 43; ++i)
            before = std::max(before, std::fabs(stepping[i] - fixed[i]));
        EXPECT_GT(before, 1e-3);
        for (std::size_t i = 43; i < fixed.size(); ++i)
            ASSERT_NEAR(stepping[i], fixed[i], 1e-12) << i;
        EXPECT_GT(std::fabs(fixed[43]), 1e-4);
    }
}

TEST(SignalFunctions, AFilterWhoseTapsShrinkSumsOnlyItsOwnWindow)
{
    // Huge samples inside the early wide windows; the narrow windows later hold only zeros, so
    // their sums are exactly 0 whatever the wide ones left behind.
    std::vector<double> x(80, 0.0);
    x[16] = 1e300;
    x[17] = -1e300;
    x[18] = 1e300;
    auto source = makeSource({ { "x", 10000, x } });
    for (const wchar_t* text : { L"filter_avg('x', 11 - 8 * (sample_pos() >= 20))",
             L"filter_gaussian('x', 11 - 8 * (sample_pos() >= 20))",
             L"filter_lp('x', 10, 11 - 8 * (sample_pos() >= 20))" }) {
        SCOPED_TRACE(vork::String(text).utf8_string());
        for (std::uint64_t block : { 64u, 2u, 3u }) {
            SCOPED_TRACE(block);
            const std::vector<double> out = evaluateAll(text, source.get(), block);
            ASSERT_EQ(out.size(), x.size());
            EXPECT_NE(out[15], 0.0);
            for (std::size_t i = 21; i < out.size(); ++i)
                ASSERT_EQ(out[i], 0.0) << i;
        }
    }
}

TEST(SignalFunctions, FiltersNeedAFixedRate)
{
    // a program without a time base has no rate; a variable-rate input gets a fixed-rate time base
    auto empty = makeSource({});
    for (const wchar_t* text : { L"filter_lp(5, 10)", L"filter_hp(5, 10, 5)", L"filter_bs(5, 1, 2)",
             L"filter_bp(5, 1, 2, 5)", L"filter_gaussian(5)", L"filter_avg(5, 3)" }) {
        SCOPED_TRACE(vork::String(text).utf8_string());
        EXPECT_EQ(mathError([&] { evaluate(text, empty.get()); }), "Cannot filter variable rate maths.");
    }
    auto variable = makeSource({ { "v", -1, { 1, 1, 1 }, { 0, 5000, 30000 } } });
    const std::vector<double> out = evaluateAll(L"filter_avg('v', 3)", variable.get());
    ASSERT_EQ(out.size(), 3u); // 10 ms steps over 30 ms
    EXPECT_DOUBLE_EQ(out[1], 1.0);
}

} // namespace
