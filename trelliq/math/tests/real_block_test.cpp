// The real-only form of programs: which programs it takes, and a random differential test against
// the machine (every sample, bit for bit but for which NaN) over channels of awkward values, also
// through a math channel's reads.
#include "builtin_test_support.h"

#include <cstring>
#include <random>

#include "trelliq/logdata/sample_block.h"
#include "trelliq/math/math_arithmetic.h"
#include "trelliq/math/internal/math_real_block.h"
#include "trelliq/math/math_channel.h"
#include "trelliq/math/math_channel_evaluator.h"

namespace {

using namespace builtintest;
using zdm::MathChannel;
using zdm::MathRealBlock;

constexpr std::size_t kSamples = 700;

std::vector<double> awkward(std::uint32_t seed, std::size_t n)
{
    const double pool[] = { 0.0, -0.0, 1.0, -1.0, 0.5, -2.5, 6500.0, 7000.0, 1e300, -1e-300,
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 9.81, 3.0 };
    std::mt19937 random(seed);
    std::vector<double> v(n);
    for (double& x : v) {
        const std::uint32_t r = random() % 24;
        x = r < 16 ? pool[r] : std::uniform_real_distribution<double>(-100.0, 100.0)(random);
    }
    return v;
}

OpenSource awkwardSource()
{
    // 'c' ends early (NaN past its end), 'one' has one sample, 'slow' runs at half the rate, 't' is
    // in degrees C (read in F through a scale).
    return makeSource({ { "a", 1000, awkward(1, kSamples) }, { "b", 1000, awkward(2, kSamples) },
        { "c", 1000, awkward(3, kSamples - 150) }, { "one", 1000, { 2.5 } },
        { "slow", 2000, awkward(4, kSamples / 2) }, { "t", 1000, awkward(5, kSamples), {}, "temperature:C" } });
}

/// The machine's samples over the whole time base, read in blocks of `block` samples, each in runs of
/// 64 as the evaluator makes them (lanes read one by one may depend on where runs start).
std::vector<double> machineSamples(const wchar_t* text, zdm::LogDataSource* source, std::uint64_t block = 64)
{
    auto p = prepared(text, builtInInfo(), { source });
    MathVM vm;
    std::vector<double> out;
    const std::uint64_t n = p->timeBase()->sampleCount();
    for (std::uint64_t start = 0; start < n; start += block) {
        const std::uint64_t end = std::min(n, start + block);
        for (std::uint64_t first = start; first < end; first += 64) {
            const zdm::MathFrame f = runBlock(*p, vm, std::min<std::uint64_t>(64, end - first), first);
            for (std::uint64_t i = 0; i < f.count; ++i)
                out.push_back(realLane(f, i));
        }
    }
    return out;
}

std::uint64_t bits(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, 8);
    return b;
}

/// The bits, except that every NaN is one value: which NaN an operation on two NaNs gives (sign and
/// payload) is up to the compiler's order of the operands, in the machine as much as here.
std::uint64_t valueBits(double x)
{
    return std::isnan(x) ? bits(std::numeric_limits<double>::quiet_NaN()) : bits(x);
}

TEST(MathRules, MaximumAndMinimumChooseAsFmaxAndFmin)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        double a, b, max, min;
    } cases[] = {
        { "ordered", 1.0, 2.0, 2.0, 1.0 },
        { "reversed", 2.0, 1.0, 2.0, 1.0 },
        { "zeros keep the first", 0.0, -0.0, 0.0, 0.0 },
        { "zeros keep the first, negative", -0.0, 0.0, -0.0, -0.0 },
        { "NaN first loses", nan, -3.0, -3.0, -3.0 },
        { "NaN second loses", -3.0, nan, -3.0, -3.0 },
        { "infinities", -INFINITY, INFINITY, INFINITY, -INFINITY },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bits(zdm::math_rules::maximum(c.a, c.b)), bits(c.max));
        EXPECT_EQ(bits(zdm::math_rules::minimum(c.a, c.b)), bits(c.min));
    }
    const double negativeNaN = -nan;
    EXPECT_EQ(bits(zdm::math_rules::maximum(negativeNaN, nan)), bits(negativeNaN)); // both NaN: the first
}

TEST(MathRealBlock, TakesOnlyProgramsWithARealForm)
{
    auto source = awkwardSource();
    struct Case
    {
        const wchar_t* text;
        bool taken;
    } cases[] = {
        { L"'a'", true },
        { L"('a' * 0.5 + 'b') / max('c', 1) + sin('a')", true },
        { L"if('a' > 6500, 1, 0) * ('b' - 20) * 1.8 + 32", true },
        { L"sqrt('a' * 'a' + 'b' * 'b') / 9.81", true },
        { L"-'a' + 2 / 'b' - 3 - 'c' / 4", true },
        { L"'t' [F] * 2", true },
        { L"if('a', 2, 'a' <= 'b') + min('a', 'b', 3)", true },
        { L"'a' % 2", false }, // remainders follow the operands' kinds
        { L"-('a' > 1)", false }, // an integer negated
        { L"if('a' > 1, 'b', 0)", false }, // a branch that is a channel reference
        { L"max('a', 0x2)", false }, // integer constants
        { L"abs('a')", false },
        { L"'a' & 3", false },
        { L"$v = 'a'; $v + 1", false }, // variables
        { L"derivative('a')", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        auto p = prepared(c.text, builtInInfo(), { source.get() });
        MathRealBlock block;
        EXPECT_EQ(block.compile(*p), c.taken);
        EXPECT_EQ(block.isCompiled(), c.taken);
    }
}

TEST(MathRealBlock, ChannelsAtAnotherRateAreLeftToTheMachine)
{
    auto source = awkwardSource();
    auto p = prepared(L"'a' + 'slow'", builtInInfo(), { source.get() });
    MathRealBlock block;
    ASSERT_TRUE(block.compile(*p));
    EXPECT_FALSE(block.channelsAtTimeBaseRate());
    auto q = prepared(L"'a' + 'c' * 'one'", builtInInfo(), { source.get() });
    ASSERT_TRUE(block.compile(*q));
    EXPECT_TRUE(block.channelsAtTimeBaseRate());
}

/// A random expression over the channels, constants and the operators and functions, some of them
/// outside the real form.
std::wstring randomExpression(std::mt19937& random, int depth)
{
    const wchar_t* leaves[] = { L"'a'", L"'b'", L"'c'", L"'one'", L"'t' [F]", L"0", L"1", L"2.5", L"-3", L"0.0",
        L"1e300", L"6500", L"0x3", L"'slow'" };
    const std::size_t leafCount = std::size(leaves) - (random() % 8 == 0 ? 0 : 1);
    if (depth == 0 || random() % 5 == 0)
        return leaves[random() % leafCount];
    auto sub = [&] { return randomExpression(random, depth - 1); };
    const wchar_t* binaries[]
        = { L" + ", L" - ", L" * ", L" / ", L" > ", L" < ", L" >= ", L" <= ", L" == ", L" != ", L" % " };
    const wchar_t* unaries[] = { L"sin", L"cos", L"sqrt", L"exp", L"ln", L"floor", L"ceil", L"abs", L"tanh" };
    switch (random() % 7) {
    case 0:
    case 1:
    case 2:
        return L"(" + sub() + binaries[random() % std::size(binaries)] + sub() + L")";
    case 3:
        return std::wstring(unaries[random() % std::size(unaries)]) + L"(" + sub() + L")";
    case 4: {
        std::wstring call = random() % 2 ? L"max(" : L"min(";
        const int n = 1 + int(random() % 3);
        for (int i = 0; i < n; ++i)
            call += (i ? L", " : L"") + sub();
        return call + L")";
    }
    case 5:
        return L"if(" + sub() + L", " + sub() + L", " + sub() + L")";
    default:
        return L"-(" + sub() + L")";
    }
}

TEST(MathRealBlock, EachOperatorBetweenChannelsComputesWhatTheMachineComputes)
{
    auto source = awkwardSource();
    for (const wchar_t* text : { L"'a' + 'b'", L"'a' - 'b'", L"'b' - 'a'", L"'a' * 'b'", L"'a' / 'b'",
             L"'a' > 'b'", L"'a' < 'b'", L"'a' >= 'b'", L"'a' <= 'b'", L"'a' == 'b'", L"'a' != 'b'",
             L"sin('a') - 'b' * 'a'", L"-('a' - 'b')" }) {
        SCOPED_TRACE(vork::String(text).utf8_string());
        auto p = prepared(text, builtInInfo(), { source.get() });
        MathRealBlock block;
        ASSERT_TRUE(block.compile(*p));
        ASSERT_TRUE(block.channelsAtTimeBaseRate());
        const std::vector<double> expected = machineSamples(text, source.get());
        std::vector<double> got(expected.size());
        block.run(0, got.size(), got.data());
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(valueBits(got[i]), valueBits(expected[i])) << "sample " << i;
    }
}

TEST(MathRealBlock, ComputesWhatTheMachineComputes)
{
    auto source = awkwardSource();
    std::mt19937 random(20);
    int taken = 0;
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        const std::wstring text = randomExpression(random, 4);
        SCOPED_TRACE(vork::String(text.c_str()).utf8_string());
        auto p = prepared(text.c_str(), builtInInfo(), { source.get() });
        if (!p->timeBase())
            continue; // a constant: one sample, computed once by the machine
        const std::vector<double> expected = machineSamples(text.c_str(), source.get());
        MathRealBlock block;
        if (block.compile(*p) && block.channelsAtTimeBaseRate()) {
            ++taken;
            // from several starts and in pieces that end inside a chunk
            for (const std::uint64_t start : { std::uint64_t(0), std::uint64_t(3), std::uint64_t(257) }) {
                const std::uint64_t n = expected.size() - start;
                std::vector<double> got(n);
                block.run(start, n, got.data());
                for (std::uint64_t i = 0; i < n; ++i)
                    ASSERT_EQ(valueBits(got[i]), valueBits(expected[start + i])) << "sample " << start + i;
            }
        } else {
            ++refused;
        }

        // through a math channel, whichever way it computes, in blocks that are not whole runs
        const std::vector<double> byBlocks = machineSamples(text.c_str(), source.get(), 300);
        LogChannelInfoPtr info = LogChannelInfo::create();
        info->name = L"m" + std::to_wstring(round);
        info->script = text;
        vork::RCPtr<MathChannel> m(new MathChannel(info, source.get()));
        source->addChannel(zdm::LogChannelPtr(m.get()));
        m->setMathContext(builtInInfo());
        ASSERT_TRUE(m->status().ok);
        for (std::uint64_t start = 0; start < expected.size(); start += 300) {
            zdm::SampleBlock b;
            b.startIndex = start;
            b.count = 300;
            b.values.resize(300);
            std::uint64_t next = 0;
            const std::uint64_t n = m->readBlock(b, next);
            ASSERT_EQ(n, std::min<std::uint64_t>(300, expected.size() - start));
            for (std::uint64_t i = 0; i < n; ++i)
                ASSERT_EQ(valueBits(b.values[i].toDouble()), valueBits(byBlocks[start + i]))
                    << "sample " << start + i;
        }
        source->removeChannel(zdm::LogChannelPtr(m.get()));
    }
    // both ways were taken often
    EXPECT_GT(taken, 40);
    EXPECT_GT(refused, 40);
}

} // namespace

namespace {

TEST(MathChannelEvaluator, BlocksWithLessRoomKeepEverySample)
{
    // A complex program (cached, emitted one sample at a time) into blocks of 1 and of 50 values.
    auto source = makeSource({ { "x", 10000, ramp(200) } });
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = L"d";
    info->script = L"integrate_sum('x')";
    vork::RCPtr<MathChannel> m(new MathChannel(info, source.get()));
    source->addChannel(zdm::LogChannelPtr(m.get()));
    m->setMathContext(builtInInfo());
    ASSERT_TRUE(m->status().ok);
    ASSERT_TRUE(m->evaluator().usesCaches());
    std::vector<double> full, small;
    for (std::size_t room : { std::size_t(50), std::size_t(1) }) {
        zdm::SampleBlock b;
        b.startIndex = 0;
        b.count = 50;
        b.values.resize(room);
        std::uint64_t next = 0;
        ASSERT_EQ(m->readBlock(b, next), 50u);
        ASSERT_GE(b.values.size(), 50u);
        for (std::size_t i = 0; i < 50; ++i)
            (room == 50 ? full : small).push_back(b.values[i].toDouble());
    }
    EXPECT_EQ(small, full);
    EXPECT_EQ(full[10], 55.0); // 0 + 1 + ... + 10
    EXPECT_EQ(full[49], 1225.0); // ... + 49
}

} // namespace
