// Math channels over in-memory logs: the lazy compile and its failures, constant and fixed-rate
// channels, reading samples with and without caches, runtime errors, following changes, derived
// channels, the adjustment script, and reading from several threads at once.
#include "builtin_test_support.h"

#include <filesystem>
#include <regex>
#include <thread>

#include <unistd.h>

#include "trelliq/logdata/sample_block.h"
#include "trelliq/math/math_channel.h"
#include "trelliq/math/math_channel_evaluator.h"
#include "trelliq/mathbase/sample_cache.h"
#include "vork/thread/rw_mutex.h"

namespace {

using namespace builtintest;
using zdm::MathChannel;

// The context goes in last, once the channel is in its source, because the channel cannot compile
// without it: until then status() answers "Waiting for math context...". Nothing is compiled here,
// so a test can still look at the uncompiled state before its first call to status(). The source
// gets its own counted pointer to the same channel, beside the one returned.
vork::RCPtr<MathChannel> addMath(zdm::LogDataSource* source, const wchar_t* name, const wchar_t* script)
{
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = name;
    info->script = script;
    vork::RCPtr<MathChannel> channel(new MathChannel(info, source));
    source->addChannel(zdm::LogChannelPtr(channel.get()));
    channel->setMathContext(builtInInfo());
    return channel;
}

// What one read delivered: values[i] belongs to times[i], and next is the index the channel gave
// for going on. For 20 samples read from index 5, next is 25.
struct Samples
{
    std::vector<double> values;
    std::vector<std::int64_t> times;
    std::uint64_t next = 0;
};

// Reads through readBlock() and keeps just the samples it reports as delivered. A short read
// therefore shows as short vectors, not as zeros at the end: asking for 100 samples from index 990
// of 1000 gives vectors of 10.
Samples read(zdm::LogChannel& channel, std::uint64_t start, std::uint64_t count)
{
    zdm::SampleBlock block;
    block.startIndex = start;
    block.count = count;
    // Both vectors get their full size first, as the loop below indexes them up to the returned
    // count.
    block.values.resize(count);
    block.times.resize(count);
    Samples out;
    const std::uint64_t n = channel.readBlock(block, out.next);
    for (std::uint64_t i = 0; i < n; ++i) {
        out.values.push_back(block.values[i].toDouble());
        out.times.push_back(block.times[i]);
    }
    return out;
}

// The math channel takes its time base from the source channel, so its times, indexes and end must
// match the source's sample for sample, whichever kind of program computes the values.
TEST(MathChannel, OverAVariableRateChannelTimesAndIndexesAreTheSources)
{
    // Samples at uneven times; a plain and a complex program (a variable makes it one) over them.
    const std::vector<std::int64_t> times { 0, 1000, 5000, 6000, 20000 };
    auto source = makeSource({ { "v", -1, { 1, 2, 3, 4, 5 }, times } });
    for (const wchar_t* script : { L"'v' * 2", L"$s = 'v' * 2; $s" }) {
        SCOPED_TRACE(vork::String(script).utf8_string());
        // The two programs get different names because both channels stay in the same source for
        // the rest of the test.
        auto m = addMath(source.get(), script[0] == L'$' ? L"complex" : L"plain", script);
        ASSERT_TRUE(m->status().ok);
        EXPECT_EQ(m->info()->timeBase().period, -1);
        EXPECT_EQ(m->endTime(), source->findChannel(vork::String("v"))->endTime());
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_EQ(m->timeAtIndex(i), times[i]) << i;
            // 99 is no valid index here, so a call that returned true without setting the index
            // would show.
            std::uint64_t index = 99;
            EXPECT_TRUE(m->indexAtTime(times[i], index)) << i;
            EXPECT_EQ(index, i);
        }
        std::uint64_t index = 99;
        // A time between two samples belongs to the earlier one: 5500 lies between 5000 (index 2)
        // and 6000 (index 3), so the index is 2.
        EXPECT_TRUE(m->indexAtTime(5500, index));
        EXPECT_EQ(index, 2u);
        // Read twice: the second read comes from what the first kept.
        for (int pass = 0; pass < 2; ++pass) {
            // Starting at index 1 shows up a mix-up between places in the block and places in the
            // channel: the first value is 2 * 2 = 4 at time 1000, not 2 at time 0.
            const Samples s = read(*m, 1, 4);
            EXPECT_EQ(s.values, (std::vector<double> { 4, 6, 8, 10 })) << pass;
            EXPECT_EQ(s.times, (std::vector<std::int64_t> { 1000, 5000, 6000, 20000 })) << pass;
        }
    }
}

TEST(MathChannel, AComplexProgramOverAVariableRateChannelReadsOnPastWhatItKept)
{
    std::vector<std::int64_t> times;
    std::vector<double> values;
    for (int i = 0; i < 40; ++i) {
        // The steps between samples are 1100, 1100 and 800 in turn, so times worked out from an
        // even rate would not match.
        times.push_back(i * 1000 + (i % 3) * 100);
        values.push_back(i);
    }
    auto source = makeSource({ { "v", -1, values, times } });
    auto m = addMath(source.get(), L"sum", L"$s = 'v' * 2; $s");
    ASSERT_TRUE(m->status().ok);
    // The first read keeps 10 samples; the next starts inside them and runs on past them.
    const Samples first = read(*m, 0, 10);
    ASSERT_EQ(first.values.size(), 10u);
    // Samples 5-9 were kept by the first read and 10-24 have to be computed. The caller must not
    // notice the seam between them, in values or in times.
    const Samples on = read(*m, 5, 20);
    ASSERT_EQ(on.values.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(on.values[i], 2.0 * double(i + 5)) << i;
        EXPECT_EQ(on.times[i], times[i + 5]) << i;
    }
    EXPECT_EQ(on.next, 25u);
}

TEST(MathChannel, AComplexProgramOverAFixedRateChannelGivesTheSampleTimes)
{
    // a lap function makes the program one whose samples are kept: computed, then stored ones
    auto source = makeSource({ { "x", 10000, ramp(20) } });
    // lap() * 0 adds nothing to the value but makes this a program that keeps its samples, so the
    // expected numbers stay those of 'x' * 2. The same trick serves in the tests with kept runs
    // further down.
    auto m = addMath(source.get(), L"m", L"'x' * 2 + lap() * 0");
    ASSERT_TRUE(m->status().ok);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // Times follow from index and period: sample 5 is at 5 * 10000 = 50000. The first pass
        // computes them and the second takes them from the kept samples, and both must agree.
        const Samples some = read(*m, 5, 3);
        EXPECT_EQ(some.values, (std::vector<double> { 10, 12, 14 }));
        EXPECT_EQ(some.times, (std::vector<std::int64_t> { 50000, 60000, 70000 }));
    }
}

TEST(MathChannel, AnEditedChannelHasNoDataUntilItCompilesAgain)
{
    // Samples from the last compile, but out of date after an edit.
    auto source = makeSource({ { "x", 10000, ramp(10) } });
    auto m = addMath(source.get(), L"m", L"'x' * 2");
    ASSERT_TRUE(m->status().ok);
    ASSERT_TRUE(m->hasData());
    // The edit is made on a deep copy, since applyDefinition() finds out what changed by comparing
    // with the definition the channel still holds.
    LogChannelInfoPtr edited = m->info()->cloneDeep();
    edited->script = L"'x' * 3";
    m->applyDefinition(*edited);
    ASSERT_TRUE(m->isOutOfDate());
    // The count of the last compile stays in the info after an edit, so a sample count above zero
    // alone does not mean there is data to read. hasData() also has to take the out-of-date state
    // into account.
    EXPECT_EQ(m->info()->sampleCount, 10);
    EXPECT_FALSE(m->hasData());
}

TEST(MathChannel, CompilesLazilyOverAFixedRateChannel)
{
    auto source = makeSource({ { "x", 10000, ramp(1000) } });
    auto m = addMath(source.get(), L"m", L"'x' * 2");
    // These three checks must come before status(), because that call is what compiles the script.
    EXPECT_TRUE(m->isOutOfDate());
    EXPECT_TRUE(m->needsValidation());
    EXPECT_FALSE(m->hasData());
    // The first status() compiles and fills in the sample count and time base, taken from 'x':
    // 1000 samples with a period of 10000.
    const zdm::MathParseResult s = m->status();
    EXPECT_TRUE(s.ok) << s.message.utf8_string();
    EXPECT_FALSE(m->isOutOfDate());
    EXPECT_TRUE(m->hasData());
    EXPECT_EQ(m->info()->sampleCount, 1000);
    EXPECT_EQ(m->info()->timeBase().period, 10000);
    std::uint64_t index = 0;
    // 25000 / 10000 is 2.5, and the index is rounded down to the sample already begun, number 2.
    EXPECT_TRUE(m->indexAtTime(25000, index));
    EXPECT_EQ(index, 2u);
    // The last sample, 999, starts at 9990000 and its period ends at 10000000. That time is the
    // end of the channel and no longer belongs to a sample, so there is no index for it.
    EXPECT_FALSE(m->indexAtTime(10000000, index));
    EXPECT_EQ(m->endTime(), 10000000);
    const Samples first = read(*m, 0, 3);
    EXPECT_EQ(first.values, (std::vector<double> { 0, 2, 4 }));
    EXPECT_EQ(first.times, (std::vector<std::int64_t> { 0, 10000, 20000 }));
    // Just 10 of the 100 samples asked for exist. The read is cut short, next stops at 1000, and
    // the last value is 2 * 999 = 1998.
    const Samples tail = read(*m, 990, 100);
    EXPECT_EQ(tail.values.size(), 10u);
    EXPECT_EQ(tail.next, 1000u);
    EXPECT_EQ(tail.values.back(), 1998.0);
    // asking again without a change returns the stored status
    EXPECT_TRUE(m->status().ok);
}

TEST(MathChannel, AReadPastTheSamplesItsTimeBaseHasGivesTheRunsThatStartOnThem)
{
    // The time base lists 400 samples but holds 200: a read from 150 computes one run of 64.
    auto source = makeSource({ { "x", 10000, ramp(200) } });
    const zdm::LogChannelPtr x = source->findChannel(vork::String("x"));
    {
        // The channel's lock is held while its info is replaced, and let go at the end of this
        // scope, before the math channel compiles against it.
        zdm::LogChannelLock hold(*x);
        LogChannelInfoPtr listed = x->info()->cloneDeep();
        listed->setSampleCount(400);
        x->setInfo(listed);
    }
    auto m = addMath(source.get(), L"m", L"'x' * 2");
    ASSERT_TRUE(m->status().ok);
    // The compile believes the count listed in the info, not the number of samples really there.
    ASSERT_EQ(m->info()->sampleCount, 400);
    const Samples s = read(*m, 150, 250);
    // The run 150-213 begins on a real sample and is delivered whole. The next one would begin at
    // 214, past the 200 samples there are, so the read ends with 64 samples instead of 250. Just
    // the first 50, indexes 150-199, have a source sample behind them, and their values are the
    // ones checked.
    ASSERT_EQ(s.values.size(), 64u);
    for (std::size_t i = 0; i < 50; ++i)
        EXPECT_EQ(s.values[i], 2.0 * double(150 + i)) << i;
    EXPECT_EQ(s.times.front(), 1500000);
    EXPECT_EQ(s.next, 214u);
}

TEST(MathChannel, TimesOfItsSamplesAtEveryFixedRate)
{
    // Periods of 1 and 2 are the smallest steps, where rounding or an off-by-one in the time
    // calculation would show at once. Sample 9 is the last of the ten.
    for (const std::int64_t period : { 1, 2, 10000 }) {
        SCOPED_TRACE(period);
        auto source = makeSource({ { "x", period, ramp(10) } });
        auto m = addMath(source.get(), L"m", L"'x' + 1");
        ASSERT_TRUE(m->status().ok);
        EXPECT_EQ(m->info()->timeBase().period, period);
        EXPECT_EQ(m->timeAtIndex(0), 0);
        EXPECT_EQ(m->timeAtIndex(3), 3 * period);
        EXPECT_EQ(m->timeAtIndex(9), 9 * period);
    }
}

TEST(MathChannel, SelfReferenceAndCycles)
{
    auto source = makeSource({ { "x", 10000, ramp(10) } });
    // The channel is already in the source when it compiles, so the name in its script finds the
    // channel itself.
    auto self = addMath(source.get(), L"self", L"'self' + 1");
    const zdm::MathParseResult s = self->status();
    EXPECT_FALSE(s.ok);
    // The position is -1 because this failure is not tied to a place in the script.
    EXPECT_EQ(s.position, -1);
    EXPECT_EQ(s.message.utf8_string(), "Recursive channel reference [self]");
    // A failed compile is still a finished one: the channel is not out of date any more, and the
    // next status() reports failure again.
    EXPECT_FALSE(self->isOutOfDate());
    EXPECT_FALSE(self->status().ok);

    auto a = addMath(source.get(), L"a", L"'b' + 1");
    // Both channels are added before either is compiled. Otherwise the first status() would fail
    // because a name is missing and not because of the cycle.
    auto b = addMath(source.get(), L"b", L"'a' + 1");
    EXPECT_FALSE(a->status().ok);
    EXPECT_FALSE(b->status().ok);
}

TEST(MathChannel, ConstantScript)
{
    auto source = makeSource({ { "x", 10000, ramp(10) } });
    auto c = addMath(source.get(), L"c", L"5");
    ASSERT_TRUE(c->status().ok);
    // A constant has a single sample at time 0, however long the other channels of the log are.
    // Its time base carries negative marks in place of a real period.
    EXPECT_EQ(c->info()->sampleCount, 1);
    EXPECT_EQ(c->info()->timeBase().period, -3);
    EXPECT_EQ(c->info()->timeBase().raw, -2);
    // Asking for 10 samples gives the one there is. A read from index 1 gives none, and it must
    // not spoil a later read from 0.
    const Samples one = read(*c, 0, 10);
    EXPECT_EQ(one.values, std::vector<double> { 5.0 });
    EXPECT_EQ(one.times, std::vector<std::int64_t> { 0 });
    EXPECT_TRUE(read(*c, 1, 10).values.empty());
    EXPECT_EQ(read(*c, 0, 10).values, std::vector<double> { 5.0 });
}

TEST(MathChannel, EvaluationErrorsStopReadsUntilInvalidated)
{
    auto source = makeSource({ { "x", 10000, ramp(10) } });
    // 'x' * 0 is always 0, which is outside the domain of acosh (1 and above). The script itself
    // is valid, so it compiles, and the error comes up only when samples are computed.
    auto m = addMath(source.get(), L"m", L"acosh('x' * 0)");
    ASSERT_TRUE(m->status().ok);
    EXPECT_TRUE(read(*m, 0, 10).values.empty());
    vork::String text, detail;
    zdm::MathParseResult status;
    // The failed read returns no samples and no reason, so the reason is asked for separately.
    // Position 0 is where the acosh call starts in the script.
    m->describeProblem(text, detail, status);
    EXPECT_EQ(text.utf8_string(), "Invalid value passed to acosh function");
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.position, 0);
    EXPECT_TRUE(read(*m, 0, 10).values.empty());
    // New script text makes the channel out of date, and the next compile clears the runtime
    // error. Without such a change the reads go on giving nothing, as the second read above shows.
    m->setScriptText(L"'x' + 1");
    EXPECT_TRUE(m->isOutOfDate());
    ASSERT_TRUE(m->status().ok);
    EXPECT_EQ(read(*m, 0, 2).values, (std::vector<double> { 1, 2 }));
}

TEST(MathChannel, CompileFailures)
{
    auto source = makeSource({ { "x", 10000, ramp(10) } });
    auto bad = addMath(source.get(), L"bad", L"'x' +");
    EXPECT_FALSE(bad->status().ok);
    // A script that does not parse leaves the channel with no samples.
    EXPECT_EQ(bad->info()->sampleCount, 0);
    // A channel that had samples has none once its script fails.
    auto good = addMath(source.get(), L"good", L"'x' * 2");
    ASSERT_TRUE(good->status().ok);
    EXPECT_EQ(good->info()->sampleCount, 10);
    LogChannelInfoPtr broken = good->info()->cloneDeep();
    broken->script = L"'x' +";
    // applyDefinition() returns true because the definition differs. It does not say whether the
    // new script is any good: that is found by the status() call after it.
    EXPECT_TRUE(good->applyDefinition(*broken));
    EXPECT_FALSE(good->status().ok);
    // The 10 samples counted by the earlier compile must not outlive the failure, or readers would
    // go on asking for data that cannot be computed.
    EXPECT_EQ(good->info()->sampleCount, 0);
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = L"waiting";
    info->script = L"1";
    // This channel is built without addMath() so that it never gets a context.
    vork::RCPtr<MathChannel> waiting(new MathChannel(info, source.get()));
    EXPECT_EQ(waiting->status().message.utf8_string(), "Waiting for math context...");
    // The script is a plain constant and the context is set below, so the flag is the one thing
    // left that can stop this compile.
    info->setFlag(LogChannelInfo::FlagMathsAllowed, false);
    vork::RCPtr<MathChannel> forbidden(new MathChannel(info, source.get()));
    forbidden->setMathContext(builtInInfo());
    EXPECT_EQ(forbidden->status().message.utf8_string(), "Maths is not allowed on this file");
}

/// Counts the channel changes a source tells its host.
struct ChangeCountingHost : zdm::LogDataSourceHost
{
    void channelSetChanged() override { }
    // Keeps the channel pointers in order of the calls, for comparison only. The other notices are
    // ignored, so they cannot disturb the count.
    void channelChanged(zdm::LogChannel* c) override { changed.push_back(c); }
    void channelUpdated(zdm::LogChannel*) override { }
    void channelEventA(zdm::LogChannel*, std::int64_t, std::int64_t) override { }
    void channelEventB(zdm::LogChannel*, std::int64_t, std::int64_t) override { }
    vork::RCPtr<zdm::LogDataLapInfo> lapInfo() override { return {}; }
    vork::String sourcePath() override { return vork::String("memory"); }
    std::vector<zdm::LogChannel*> changed;
};

TEST(MathChannel, AFailureThatReadsDifferentlyIsAChange)
{
    // Scripts that fail at the same place over the same length: the edit alone is one change; a
    // failure with a new message is one more, the same failure again is not.
    ChangeCountingHost host;
    vork::RCPtr<zdm::MemoryLogDataSource> source(new zdm::MemoryLogDataSource(&host));
    ASSERT_TRUE(source->open(L"memory", nullptr));
    auto m = addMath(source.get(), L"m", L"1 +");
    // The first failure is the yardstick for the edits below, and its own notices come before they
    // start counting.
    const zdm::MathParseResult first = m->status();
    ASSERT_FALSE(first.ok);
    // Counts the notices of one edit together with the compile that follows it. The status() call
    // belongs inside, since a failure with a new message is noticed only then. Each notice must
    // also name this channel.
    const auto changesOfEdit = [&](const wchar_t* script, zdm::MathParseResult& status) {
        const std::size_t before = host.changed.size();
        LogChannelInfoPtr edited = m->info()->cloneDeep();
        edited->script = script;
        EXPECT_TRUE(m->applyDefinition(*edited));
        status = m->status();
        for (std::size_t i = before; i < host.changed.size(); ++i)
            EXPECT_EQ(host.changed[i], m.get());
        return host.changed.size() - before;
    };
    zdm::MathParseResult same, other;
    const std::size_t again = changesOfEdit(L"2 +", same);
    EXPECT_EQ(same.message, first.message);
    const std::size_t renewed = changesOfEdit(L"2 *", other);
    ASSERT_FALSE(other.ok);
    // Place and length are equal for both failures, so the message is the only thing that can
    // account for the second notice. A comparison of place and length alone would miss it.
    EXPECT_EQ(other.position, first.position);
    EXPECT_EQ(other.length, first.length);
    EXPECT_NE(other.message, first.message);
    EXPECT_EQ(again, 1u);
    EXPECT_EQ(renewed, 2u);
    source->close();
}

TEST(MathChannel, CachedComplexProgram)
{
    auto source = makeSource({ { "x", 10000, ramp(300) } });
    // A running total depends on all the samples before it, so this program keeps its results.
    // Sample k is 0 + 1 + ... + k = k * (k + 1) / 2, for example 31375 at k = 250.
    auto m = addMath(source.get(), L"m", L"integrate_sum('x')");
    ASSERT_TRUE(m->status().ok);
    ASSERT_TRUE(m->evaluator().usesCaches());
    const Samples all = read(*m, 0, 300);
    ASSERT_EQ(all.values.size(), 300u);
    for (std::size_t k = 0; k < 300; ++k)
        ASSERT_EQ(all.values[k], double(k * (k + 1) / 2)) << k;
    // A read from the middle must give the same totals as the full read. If the sum started afresh
    // at 250, the first value would be 250 instead of 31375.
    EXPECT_EQ(
        read(*m, 250, 10).values, std::vector<double>(all.values.begin() + 250, all.values.begin() + 260));
}

/// An in-memory log that counts the reads of its channels' samples.
struct CountingSource : zdm::MemoryLogDataSource
{
    // Counts the call and then reads as usual. This and readDoubles() are both counted, so it does
    // not matter by which of the two a program fetches its input.
    std::uint64_t readSamples(std::uint64_t channelIndex, zdm::SampleBlock& block, std::uint64_t& nextIndex) override
    {
        ++reads;
        return MemoryLogDataSource::readSamples(channelIndex, block, nextIndex);
    }
    bool readDoubles(std::uint64_t channelIndex, std::uint64_t start, std::uint64_t n, double* out,
        std::uint64_t& got) override
    {
        ++reads;
        return MemoryLogDataSource::readDoubles(channelIndex, start, n, out, got);
    }
    // Atomic, so the count holds even if samples are fetched from more than one thread.
    std::atomic<int> reads { 0 };
};

TEST(MathChannel, ACachedChannelReadAgainReadsNothingFromTheLog)
{
    // A complex program, and a plain one told to keep its samples, both keep what they computed.
    const struct
    {
        const wchar_t* script;
        bool alwaysCache;
    } cases[] = { { L"integrate_sum('x')", false }, { L"'x' * 2", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.script).utf8_string());
        vork::RCPtr<CountingSource> source(new CountingSource);
        source->addDoubles("x", 1000, ramp(20000));
        ASSERT_TRUE(source->open("memory", nullptr));
        LogChannelInfoPtr info = LogChannelInfo::create();
        info->name = L"m";
        info->script = c.script;
        info->setFlag(LogChannelInfo::FlagAlwaysCache, c.alwaysCache);
        // Built by hand instead of with addMath(), because the flag has to be in the info before
        // the channel compiles.
        vork::RCPtr<MathChannel> m(new MathChannel(info, source.get()));
        source->addChannel(zdm::LogChannelPtr(m.get()));
        m->setMathContext(builtInInfo());
        ASSERT_TRUE(m->status().ok);
        ASSERT_TRUE(m->evaluator().usesCaches());
        const Samples first = read(*m, 0, 20000);
        ASSERT_EQ(first.values.size(), 20000u);
        // The first read must have been counted. Otherwise the zero after the second read would
        // prove nothing.
        ASSERT_GT(source->reads.load(), 0);
        // Set back to zero after the first read, so that only the second one is measured.
        source->reads = 0;
        const Samples again = read(*m, 0, 20000);
        EXPECT_EQ(again.values, first.values);
        EXPECT_EQ(source->reads.load(), 0);
        source->close();
    }
}

TEST(MathChannel, AKeptChannelTooLargeForMemoryIsKeptInATemporaryFile)
{
    // 200000 doubles are more than the 1 MiB kept in memory: a kept channel of that length gets a
    // cache file when its program is installed; a small one and an unkept one get none.
    const struct
    {
        const char* name;
        const wchar_t* script;
        bool alwaysCache;
        std::size_t samples;
        int files;
    } cases[] = {
        { "complex", L"integrate_sum('x')", false, 200000, 1 },
        { "told to keep", L"'x' * 2", true, 200000, 1 },
        { "complex and told to keep", L"integrate_sum('x')", true, 200000, 1 },
        { "plain", L"'x' * 2", false, 200000, 0 },
        { "kept but small", L"'x' * 2", true, 1000, 0 },
    };
    // The hooks go back to the defaults however the test ends.
    struct Hooks
    {
        // A failing ASSERT leaves the test early, so the reset sits in a destructor. The path
        // maker refers to a local counter of this test and must not stay installed for the tests
        // after it.
        ~Hooks()
        {
            zdm::setTempFilePathMaker(nullptr);
            zdm::setFreeSpaceQuery(nullptr);
        }
    } hooks;
    int files = 0;
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    zdm::setTempFilePathMaker([&files, folder](const vork::String& prefix) {
        // Only requests with the sample cache's prefix are counted, so temporary files made for
        // another purpose would not change the result.
        if (prefix == vork::String(L"SampleCache"))
            ++files;
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for the files of one run.
        return vork::String(
            (folder / ("kept-channel-" + std::to_string(::getpid()) + "-" + std::to_string(files) + ".tmp")).string());
    });
    zdm::setFreeSpaceQuery([](const vork::String&, std::uint64_t& bytes) {
        // Reports 2^40 bytes free, so the real state of the disk cannot decide whether a file is
        // made.
        bytes = std::uint64_t(1) << 40;
        return true;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files = 0;
        auto source = makeSource({ { "x", 1000, ramp(c.samples) } });
        LogChannelInfoPtr info = LogChannelInfo::create();
        info->name = L"m";
        info->script = c.script;
        info->setFlag(LogChannelInfo::FlagAlwaysCache, c.alwaysCache);
        vork::RCPtr<MathChannel> m(new MathChannel(info, source.get()));
        source->addChannel(zdm::LogChannelPtr(m.get()));
        m->setMathContext(builtInInfo());
        ASSERT_TRUE(m->status().ok);
        const Samples s = read(*m, 0, 3);
        // Compared before the script is edited below, so that only the first program's file is
        // counted.
        EXPECT_EQ(files, c.files);
        ASSERT_EQ(s.values.size(), 3u);
        // For the inputs 0, 1, 2 the running sum gives 0, 1, 3 and the doubling gives 0, 2, 4.
        const bool summed = std::wstring(c.script).find(L"integrate_sum") != std::wstring::npos;
        const std::vector<double> expected = summed ? std::vector<double> { 0, 1, 3 } : std::vector<double> { 0, 2, 4 };
        EXPECT_EQ(s.values, expected);
        // the same channel made a constant computes its one sample afresh, whatever it kept before
        m->setScriptText(L"7");
        ASSERT_TRUE(m->status().ok);
        EXPECT_EQ(read(*m, 0, 10).values, std::vector<double> { 7.0 });
        vork::String text, detail;
        zdm::MathParseResult status;
        m->describeProblem(text, detail, status);
        EXPECT_EQ(text.utf8_string(), "");
        m->setScriptText(c.script);
        ASSERT_TRUE(m->status().ok);
        EXPECT_EQ(read(*m, 0, 3).values, expected);
        source->close();
    }
}

TEST(MathChannel, AReadAcrossKeptRunsAndAGapGivesWhatWasAsked)
{
    // Samples 0-9 and 74-119 are kept; a read of 5-99 takes five, computes one run of 64 over the
    // gap, then takes 26 kept ones.
    auto source = makeSource({ { "x", 10000, ramp(200) } });
    auto m = addMath(source.get(), L"m", L"'x' * 2 + lap() * 0");
    ASSERT_TRUE(m->status().ok);
    ASSERT_TRUE(m->evaluator().usesCaches());
    ASSERT_EQ(read(*m, 0, 10).values.size(), 10u);
    // The second kept run starts at 74 = 10 + 64, so the gap 10-73 is exactly one run long. The
    // read then adds up to 5 + 64 + 26 = 95 samples.
    ASSERT_EQ(read(*m, 74, 46).values.size(), 46u);
    const Samples s = read(*m, 5, 95);
    ASSERT_EQ(s.values.size(), 95u);
    for (std::size_t i = 0; i < 95; ++i) {
        EXPECT_EQ(s.values[i], 2.0 * double(5 + i)) << i;
        EXPECT_EQ(s.times[i], std::int64_t(5 + i) * 10000) << i;
    }
    // next follows the last sample delivered, 99, and not the end of the kept run at 119.
    EXPECT_EQ(s.next, 100u);
}

TEST(MathChannel, AComplexProgramOverAVariableRateChannelReadsAcrossKeptRunsAndAGap)
{
    // As over a fixed rate, but the kept samples carry the times of the source.
    std::vector<std::int64_t> times;
    for (int i = 0; i < 200; ++i)
        times.push_back(i * 1000 + (i % 3) * 100);
    auto source = makeSource({ { "v", -1, ramp(200), times } });
    auto m = addMath(source.get(), L"m", L"'v' * 2 + lap() * 0");
    ASSERT_TRUE(m->status().ok);
    ASSERT_TRUE(m->evaluator().usesCaches());
    ASSERT_EQ(m->info()->timeBase().period, -1);
    ASSERT_EQ(read(*m, 0, 10).values.size(), 10u);
    ASSERT_EQ(read(*m, 74, 46).values.size(), 46u);
    // The first pass has to fill the gap. The second finds the whole range kept and must give the
    // same values and times.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const Samples s = read(*m, 5, 95);
        ASSERT_EQ(s.values.size(), 95u);
        for (std::size_t i = 0; i < 95; ++i) {
            EXPECT_EQ(s.values[i], 2.0 * double(5 + i)) << i;
            EXPECT_EQ(s.times[i], times[5 + i]) << i;
        }
        EXPECT_EQ(s.next, 100u);
    }
    // Five kept samples, then fifteen computed after them.
    const Samples on = read(*m, 115, 20);
    ASSERT_EQ(on.values.size(), 20u);
    EXPECT_EQ(on.values.back(), 268.0);
    EXPECT_EQ(on.times.back(), times[134]);
    // Only 190-199 are left, so the read stops after 10 samples, and the last time must still be
    // the source's own.
    const Samples tail = read(*m, 190, 50);
    EXPECT_EQ(tail.values.size(), 10u);
    EXPECT_EQ(tail.times.back(), times[199]);
}

TEST(MathChannel, AReadIntoABlockWithoutRoomSizesItsValues)
{
    auto source = makeSource({ { "x", 10000, ramp(300) } });
    auto m = addMath(source.get(), L"m", L"'x' * 2");
    ASSERT_TRUE(m->status().ok);
    // Only start and count are set here, unlike in read(), which sizes the vectors itself. The
    // channel has to make room for the values before writing them.
    zdm::SampleBlock block;
    block.startIndex = 100;
    block.count = 150;
    std::uint64_t next = 0;
    ASSERT_EQ(m->readBlock(block, next), 150u);
    ASSERT_EQ(block.values.size(), 150u);
    for (std::size_t i = 0; i < 150; ++i)
        EXPECT_EQ(block.values[i].toDouble(), 2.0 * double(100 + i)) << i;
    EXPECT_EQ(next, 250u);
}

TEST(MathChannel, FixedRateIndexesAndTimesDownToAPeriodOfOne)
{
    for (const std::int64_t period : { 1, 3, 10000 }) {
        SCOPED_TRACE(period);
        auto source = makeSource({ { "x", period, ramp(10) } });
        auto m = addMath(source.get(), L"m", L"'x' * 2");
        ASSERT_TRUE(m->status().ok);
        ASSERT_EQ(m->info()->timeBase().period, period);
        std::uint64_t index = 0;
        EXPECT_TRUE(m->indexAtTime(4 * period, index));
        // For a period of 3, sample 4 starts at 12 and the channel ends at 30. Time 30 and times
        // below 0 have no index, so a failed lookup is how a caller learns it is outside the
        // channel.
        EXPECT_EQ(index, 4u);
        EXPECT_FALSE(m->indexAtTime(10 * period, index));
        EXPECT_FALSE(m->indexAtTime(-1, index));
        EXPECT_EQ(m->timeAtIndex(7), 7 * period);
        EXPECT_EQ(m->endTime(), 10 * period);
    }
}

TEST(MathChannel, AVariableKeepsItsValueFromSampleToSampleUntilSetAgain)
{
    // $hi is set at the first sample and from the fourth on; the samples between read the first's.
    auto source = makeSource({ { "x", 10000, ramp(8) } });
    // The if() picks which variable the assignment writes to. At x = 1 and x = 2 the values 11 and
    // 12 go to $lo, so $hi still holds the 10 from the first sample. From x = 3 on it is written
    // each time: 13, 14 and so on.
    auto m = addMath(source.get(), L"m", L"if('x' < 1 || 'x' >= 3, $hi, $lo) = 'x' + 10; $hi");
    ASSERT_TRUE(m->status().ok) << m->status().message.utf8_string();
    const Samples all = read(*m, 0, 8);
    EXPECT_EQ(all.values, (std::vector<double> { 10, 10, 10, 13, 14, 15, 16, 17 }));
}

TEST(MathChannel, ATimeBaseMarkedDeletedLeavesNoTimesOrIndexes)
{
    // Over a variable-rate channel the times come from it, as long as it is there.
    auto source = makeSource({ { "v", -1, { 1, 2, 3 }, { 0, 1000, 5000 } } });
    auto m = addMath(source.get(), L"m", L"'v' * 2");
    ASSERT_TRUE(m->status().ok);
    ASSERT_EQ(m->info()->timeBase().period, -1);
    std::uint64_t index = 0;
    EXPECT_EQ(m->timeAtIndex(2), 5000);
    EXPECT_TRUE(m->indexAtTime(1500, index));
    EXPECT_NE(m->endTime(), 0);
    // The math channel is not compiled again after this. Times, indexes and the end are asked of
    // the source channel at each call, so they must fall back to 0 and false as soon as it is
    // marked deleted.
    source->findChannel(vork::String(L"v"))->markDeleted();
    EXPECT_EQ(m->timeAtIndex(2), 0);
    EXPECT_FALSE(m->indexAtTime(1500, index));
    EXPECT_EQ(m->endTime(), 0);
}

TEST(MathChannel, FollowsChangesOfWhatItReads)
{
    auto source = makeSource({ { "x", 10000, ramp(10) }, { "y", 10000, ramp(10) } });
    auto m = addMath(source.get(), L"m", L"'x' * 2");
    ASSERT_TRUE(m->status().ok);
    // A channel does not react to notices about itself, or it would make itself out of date again
    // and again.
    EXPECT_FALSE(m->onChannelChanged(m.get()));
    // y is in the same source but the script does not read it, so its changes must not cost a
    // recompile.
    EXPECT_FALSE(m->onChannelChanged(source->findChannel(vork::String(L"y")).get()));
    EXPECT_FALSE(m->isOutOfDate());
    // The channels a program reads are known from its compile, which is why status() was called
    // first.
    EXPECT_TRUE(m->onChannelChanged(source->findChannel(vork::String(L"x")).get()));
    EXPECT_TRUE(m->isOutOfDate());
    EXPECT_TRUE(m->status().ok);
}

TEST(MathChannel, AdjustmentScript)
{
    LogChannelInfo info;
    info.baseChannelName = L"Oil Pressure";
    info.offset = vork::Number::fromDouble(1.5);
    info.declickKind = LogChannelInfo::DeclickOn;
    info.declickThreshold = vork::Number::fromDouble(0.25);
    info.declickMaxWidth = 2;
    info.filterKind = LogChannelInfo::FilterLowpass;
    info.filterHz1 = 10;
    info.filterTaps = 51;
    // The parts nest from the inside out: the offset is added first, then the declick works on
    // that sum, and the filter is applied last. The order matters, since a filter run first would
    // smear the clicks.
    EXPECT_EQ(MathChannel::adjustmentScript(info).utf8_string(),
        "filter_lp(declick('Oil Pressure' + 1.5,0.25,2),10,51)");
    info.filterKind = LogChannelInfo::FilterBandstop;
    info.filterHz2 = 1000000;
    info.filterTaps = 0;
    info.declickKind = LogChannelInfo::DeclickNone;
    info.offset = vork::Number::fromSigned(-3);
    // A band filter takes two frequencies, and a tap count of 0 leaves that argument out. A
    // negative offset is still written after a plus sign, and large numbers may come out in
    // exponent form, as 1e+06.
    EXPECT_EQ(MathChannel::adjustmentScript(info).utf8_string(), "filter_bs('Oil Pressure' + -3,10,1e+06)");
    info.baseChannelName = L"";
    // Without a base channel there is nothing to adjust, so the script is empty whatever else is
    // set.
    EXPECT_EQ(MathChannel::adjustmentScript(info).utf8_string(), "");

    // Every filter kind, with taps and without; no offset adds nothing.
    const struct
    {
        std::int32_t kind;
        std::int32_t taps;
        const char* script;
    } filters[] = {
        { LogChannelInfo::FilterAverage, 7, "filter_avg('P',7)" },
        { LogChannelInfo::FilterAverage, 0, "filter_avg('P')" },
        { LogChannelInfo::FilterLowpass, 0, "filter_lp('P',2.5)" },
        { LogChannelInfo::FilterHighpass, 9, "filter_hp('P',2.5,9)" },
        { LogChannelInfo::FilterHighpass, 0, "filter_hp('P',2.5)" },
        { LogChannelInfo::FilterBandpass, 9, "filter_bp('P',2.5,40,9)" },
        { LogChannelInfo::FilterBandpass, 0, "filter_bp('P',2.5,40)" },
        { LogChannelInfo::FilterBandstop, 3, "filter_bs('P',2.5,40,3)" },
        { LogChannelInfo::FilterGuassian, 5, "filter_gaussian('P',5)" },
        { LogChannelInfo::FilterGuassian, 0, "filter_gaussian('P')" },
        { LogChannelInfo::FilterNone, 5, "'P'" },
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(f.script);
        LogChannelInfo plain;
        plain.baseChannelName = L"P";
        plain.filterKind = f.kind;
        plain.filterHz1 = 2.5;
        plain.filterHz2 = 40;
        plain.filterTaps = f.taps;
        EXPECT_EQ(MathChannel::adjustmentScript(plain).utf8_string(), f.script);
    }
}

TEST(DerivedMathChannel, ForwardsToItsMathAncestor)
{
    auto source = makeSource({ { "x", 10000, ramp(10) } });
    LogChannelInfoPtr parent = LogChannelInfo::create();
    parent->name = L"m";
    parent->script = L"'x' + 100";
    parent->setFlag(LogChannelInfo::FlagMath, true);
    // The derived channel points to its ancestor by this id, so it has to be set before the
    // derived channel is built.
    parent->guid = vork::Uuid(true);
    LogChannelInfoPtr child = LogChannelInfo::create();
    child->name = L"shown";
    // The child must hang under its parent before the derived channel is made from it, because the
    // ancestor is found by way of the parent.
    parent->appendChild(child);
    vork::RCPtr<zdm::DerivedMathChannel> derived(new zdm::DerivedMathChannel(source.get(), child));
    EXPECT_EQ(derived->targetId(), parent->guid);
    // the ancestor is not in the source yet
    EXPECT_TRUE(read(*derived, 0, 5).values.empty());
    EXPECT_FALSE(derived->hasData());
    EXPECT_EQ(derived->endTime(), 0);
    std::uint64_t index = 99;
    EXPECT_FALSE(derived->indexAtTime(25000, index));
    EXPECT_EQ(derived->timeAtIndex(3), 0);

    vork::RCPtr<MathChannel> m(new MathChannel(parent, source.get()));
    source->addChannel(zdm::LogChannelPtr(m.get()));
    m->setMathContext(builtInInfo());
    ASSERT_TRUE(m->status().ok);
    // The derived channel was not touched after its ancestor was added, so it looks the ancestor
    // up when it is read instead of once at construction.
    EXPECT_EQ(read(*derived, 0, 2).values, (std::vector<double> { 100, 101 }));
    EXPECT_TRUE(derived->hasData());
    EXPECT_TRUE(derived->indexAtTime(25000, index));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(derived->timeAtIndex(3), 30000);
    // x is read by the ancestor and not by the derived channel, so a change of x is none of its
    // business. It follows only the notice about the ancestor itself.
    EXPECT_FALSE(derived->onChannelChanged(source->findChannel(vork::String(L"x")).get()));
    // Reads are forwarded at once, but the sample count and time base in the derived channel's own
    // info are brought up to date only by the ancestor's change notice below.
    EXPECT_NE(derived->info()->sampleCount, 10);
    EXPECT_TRUE(derived->onChannelChanged(m.get()));
    EXPECT_EQ(derived->info()->sampleCount, 10);
    EXPECT_EQ(derived->info()->ownTimeBase.period, 10000);
}

TEST(MathChannelEvaluator, RecursiveLockNamesTheThread)
{
    auto source = makeSource({ { "x", 10000, ramp(10) } });
    auto m = addMath(source.get(), L"m", L"'x'");
    ASSERT_TRUE(m->status().ok);
    // The compile must be over before this, as the evaluator's lock is held from here on.
    // usesLaps() takes the same lock in the same thread, which is reported as an exception instead
    // of hanging.
    vork::RwMutexSharedGuard hold(m->evaluator().lock());
    try {
        m->evaluator().usesLaps();
        FAIL() << "no exception";
    } catch (const vork::RwMutexRecursiveLockException& e) {
        EXPECT_TRUE(std::regex_match(
            e.message().utf8_string(), std::regex("Recursive lock of RwMutex in thread 0x[0-9A-F]{8}")))
            << e.message().utf8_string();
    }
}

TEST(MathChannelEvaluator, LockOrderIsChecked)
{
    auto source = makeSource({ { "x", 10000, ramp(10) } });
    auto m = addMath(source.get(), L"m", L"'x'");
    zdm::LogChannelLock hold(*m);
    try {
        // The evaluator's lock may not be taken while the channel's lock is held. Code that needs
        // both must take the evaluator's first, or it runs into this exception.
        m->evaluator().reset();
        FAIL() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message().utf8_string(), "Lock ordering violation");
    }
}

TEST(MathChannelEvaluator, ThreadsComputeTheSameSamples)
{
    const std::size_t n = 20000;
    std::vector<double> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
        // x is never negative, so 'x' + 1 cannot be zero. y runs from -50 to 62, so max('y', 1)
        // picks each of its arms for some samples.
        x[i] = double(i % 977) * 0.25;
        y[i] = double(i % 113) - 50.0;
    }
    auto source = makeSource({ { "x", 1000, x }, { "y", 1000, y } });
    auto m = addMath(source.get(), L"m", L"sin('x') * 'y' + max('y', 1) / ('x' + 1)");
    ASSERT_TRUE(m->status().ok);
    // Without caches no thread can pick up a result another one left, so each computes all the
    // samples itself.
    ASSERT_FALSE(m->evaluator().usesCaches());
    auto readAll = [&](std::vector<double>& out) {
        out.clear();
        for (std::uint64_t start = 0; start < n; start += 1000) {
            const Samples s = read(*m, start, 1000);
            out.insert(out.end(), s.values.begin(), s.values.end());
        }
    };
    std::vector<double> alone;
    // One thread reads everything first. Its values are checked against the formula at every
    // 1237th sample, and then serve as the yardstick for the eight threads.
    readAll(alone);
    ASSERT_EQ(alone.size(), n);
    for (std::size_t i = 0; i < n; i += 1237)
        EXPECT_DOUBLE_EQ(alone[i], std::sin(x[i]) * y[i] + std::max(y[i], 1.0) / (x[i] + 1.0)) << i;
    // Sized before the threads start, because each thread keeps a reference to its own element,
    // and a growing vector would move them.
    std::vector<std::vector<double>> results(8);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&readAll, &r] { readAll(r); });
    for (auto& t : threads)
        t.join();
    // The comparison is exact: the same program over the same input must give the same bits in
    // each thread.
    for (const auto& r : results)
        EXPECT_EQ(r, alone);
    // Reading leaves per-thread state in the registry under the evaluator's address. reset() has
    // to remove all of it, also what belongs to threads that have ended.
    EXPECT_GE(zdm::MathChannelTlsRegistry::instance().count(&m->evaluator()), 1u);
    m->evaluator().reset();
    EXPECT_EQ(zdm::MathChannelTlsRegistry::instance().count(&m->evaluator()), 0u);
}

} // namespace

namespace {

TEST(MathChannelEvaluator, ThreadsShareTheCachesOfAComplexProgram)
{
    auto source = mathtest::makeSource({ { "x", 1000, mathtest::ramp(5000) } });
    // Both parts look back: sample k is the sum up to k plus the value before it, k * (k + 1) / 2
    // + (k - 1). For k = 499 that is 124750 + 498 = 125248. Sample 0 has no predecessor, and prev
    // gives 0 there.
    auto m = addMath(source.get(), L"m", L"integrate_sum('x') + prev('x')");
    ASSERT_TRUE(m->status().ok);
    ASSERT_TRUE(m->evaluator().usesCaches());
    std::vector<std::vector<double>> results(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            // each thread walks the channel from another starting block
            for (std::uint64_t k = 0; k < 5; ++k) {
                // Thread 3 reads the blocks at 3000, 4000, 0, 1000 and 2000. Many threads thus
                // begin in the middle, where the sum needs samples that nobody may have computed
                // yet, and with eight threads on five blocks some start on the same one.
                const std::uint64_t start = ((t + k) % 5) * 1000;
                const Samples s = read(*m, start, 1000);
                // Filled with -1, which no sample can be, so a part that was never delivered shows
                // up in the comparison.
                if (results[t].empty())
                    results[t].assign(5000, -1.0);
                for (std::size_t i = 0; i < s.values.size(); ++i)
                    results[t][start + i] = s.values[i];
            }
        });
    for (auto& th : threads)
        th.join();
    for (const auto& r : results)
        for (std::size_t k = 0; k < 5000; k += 499)
            EXPECT_EQ(r[k], double(k * (k + 1) / 2) + (k == 0 ? 0.0 : double(k - 1))) << k;
}

} // namespace

namespace {

TEST(MathChannel, LayersAndEditedDefinitions)
{
    auto source = mathtest::makeSource({ { "x", 10000, mathtest::ramp(10) } });
    auto m = addMath(source.get(), L"m", L"'x' * 2");
    ASSERT_TRUE(m->status().ok);
    // layers equal in times, offsets and source but with other lap tables change nothing
    std::vector<zdm::MathLayerDefinition> layers(1, zdm::MathLayerDefinition(source.get()));
    // Giving the channel its layers for the first time is a change in itself. The compile after it
    // sets the state the next two calls are compared with.
    m->setLayers(layers, false);
    EXPECT_TRUE(m->isOutOfDate());
    ASSERT_TRUE(m->status().ok);
    layers[0].laps = vork::RCPtr<zdm::LogDataLapInfo>(new zdm::LogDataLapInfo);
    m->setLayers(layers, false);
    EXPECT_FALSE(m->isOutOfDate());
    // A time offset shifts which samples are read, so here the program has to be compiled again.
    layers[0].timeOffset = 5;
    m->setLayers(layers, false);
    EXPECT_TRUE(m->isOutOfDate());
    ASSERT_TRUE(m->status().ok);

    // an unchanged definition changes nothing; a new script or name invalidates
    LogChannelInfoPtr edited = m->info()->cloneDeep();
    // The return value tells whether the definition changed, which is not the same as having to
    // recompile: the display maximum below gives true, yet the channel stays up to date.
    EXPECT_FALSE(m->applyDefinition(*edited));
    EXPECT_FALSE(m->isOutOfDate());
    edited->script = L"'x' * 3";
    EXPECT_TRUE(m->applyDefinition(*edited));
    EXPECT_TRUE(m->isOutOfDate());
    ASSERT_TRUE(m->status().ok);
    EXPECT_EQ(read(*m, 1, 1).values, std::vector<double> { 3.0 });
    // This copy still has the script 'x' * 3, which the channel now has too, so the display
    // maximum is the only difference.
    edited->displayMaximum = 50.0;
    EXPECT_TRUE(m->applyDefinition(*edited));
    EXPECT_FALSE(m->isOutOfDate());
    EXPECT_EQ(m->info()->displayMaximum, 50.0);
}

TEST(MathChannel, EditedAdjustmentsRecomputeOnlyWhenTheyDiffer)
{
    auto source = mathtest::makeSource({ { "x", 10000, mathtest::ramp(10) }, { "y", 10000, mathtest::ramp(10) } });
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = L"adjusted";
    info->setFlag(LogChannelInfo::FlagAdjustment, true);
    info->baseChannelName = L"x";
    info->offset = vork::Number::fromSigned(2);
    // The script is derived from the adjustment fields, so it is built after they are set.
    info->script = MathChannel::adjustmentScript(*info);
    vork::RCPtr<MathChannel> m(new MathChannel(info, source.get()));
    source->addChannel(zdm::LogChannelPtr(m.get()));
    m->setMathContext(builtInInfo());
    ASSERT_TRUE(m->status().ok);
    ASSERT_EQ(read(*m, 3, 1).values, std::vector<double> { 5.0 });

    // The cases run in order on one channel, each starting from what the one before left. That is
    // why the offset 7 counts as a change the first time and not the second.
    struct Case
    {
        const char* what;
        void (*edit)(LogChannelInfo&);
        bool changed;
        double valueAt3;
    };
    const Case cases[] = {
        { "unchanged", [](LogChannelInfo&) {}, false, 5.0 },
        { "new offset", [](LogChannelInfo& e) { e.offset = vork::Number::fromSigned(7); }, true, 10.0 },
        { "same offset again", [](LogChannelInfo& e) { e.offset = vork::Number::fromSigned(7); }, false, 10.0 },
        { "other base channel", [](LogChannelInfo& e) { e.baseChannelName = L"y"; }, true, 10.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogChannelInfoPtr edited = m->info()->cloneDeep();
        c.edit(*edited);
        EXPECT_EQ(m->applyDefinition(*edited), c.changed);
        EXPECT_EQ(m->isOutOfDate(), c.changed);
        ASSERT_TRUE(m->status().ok);
        // The offset 7 turns the input 3 into 10. y holds the same ramp as x, so the value stays
        // 10 with the other base channel, and only the change flags can show that case.
        EXPECT_EQ(read(*m, 3, 1).values, std::vector<double> { c.valueAt3 });
        // applyDefinition() rebuilds the script from the edited fields: the edits above never
        // touch the script themselves.
        EXPECT_EQ(m->info()->script, MathChannel::adjustmentScript(*m->info()));
    }
}

/// Counts the limits notices a channel sends.
struct CountingMathChannel : MathChannel
{
    using MathChannel::MathChannel;
    // Still calls the base class, so counting does not change how the channel behaves.
    void notifyLimitsChanged() override
    {
        ++limitsNotices;
        MathChannel::notifyLimitsChanged();
    }
    int limitsNotices = 0;
};

TEST(MathChannel, NewUnitsNoticeLimitsOnlyWhenTheProgramIsCurrent)
{
    // A compiled channel keeps its limits and must tell of new units; an out-of-date one
    // recomputes its limits anyway.
    struct Case
    {
        const char* what;
        bool compiled;
        void (*edit)(LogChannelInfo&);
        int notices;
    };
    const Case cases[] = {
        { "compiled, new scale", true, [](LogChannelInfo& e) { e.scale1 = 2.0; }, 1 },
        { "out of date, new scale", false, [](LogChannelInfo& e) { e.scale1 = 2.0; }, 0 },
        { "compiled, same definition", true, [](LogChannelInfo&) {}, 0 },
        { "out of date, new display range", false, [](LogChannelInfo& e) { e.displayMaximum = 9.0; }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = mathtest::makeSource({ { "x", 10000, mathtest::ramp(10) } });
        LogChannelInfoPtr info = LogChannelInfo::create();
        info->name = L"m";
        info->script = L"'x' * 2";
        info->setFlag(LogChannelInfo::FlagAutoRange, false); // fixed limits are told, not recomputed
        vork::RCPtr<CountingMathChannel> m(new CountingMathChannel(info, source.get()));
        source->addChannel(zdm::LogChannelPtr(m.get()));
        m->setMathContext(builtInInfo());
        // Leaving out status() is what keeps the channel out of date in the other cases.
        if (c.compiled) {
            ASSERT_TRUE(m->status().ok);
        }
        ASSERT_EQ(m->isOutOfDate(), !c.compiled);
        // Cleared here, because setting up and compiling may have sent notices of their own.
        m->limitsNotices = 0;
        LogChannelInfoPtr edited = m->info()->cloneDeep();
        c.edit(*edited);
        m->applyDefinition(*edited);
        // Checked before status() is called again, so notices from a recompile are not mixed in. A
        // new scale is told only by a compiled channel, while a new display range is told even by
        // an out-of-date one.
        EXPECT_EQ(m->limitsNotices, c.notices);
    }
}

TEST(MathChannel, LapChangesReachOnlyLapPrograms)
{
    auto source = mathtest::makeSource({ { "x", 10000, mathtest::ramp(10) } });
    auto plain = addMath(source.get(), L"plain", L"'x'");
    auto lapped = addMath(source.get(), L"lapped", L"'x' * 0 + lap()");
    // Both must be compiled first. A channel that was never compiled is out of date anyway, and
    // the last two checks would then say nothing about laps.
    ASSERT_TRUE(plain->status().ok);
    ASSERT_TRUE(lapped->status().ok);
    EXPECT_FALSE(plain->onLapsChanged());
    EXPECT_TRUE(lapped->onLapsChanged());
    EXPECT_TRUE(lapped->isOutOfDate());
    EXPECT_FALSE(plain->isOutOfDate());
}

} // namespace
