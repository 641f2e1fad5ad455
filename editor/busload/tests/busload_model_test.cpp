// Timing analysis from prepared models: frame lengths, keys, periods and the evaluation of small
// simulations whose outcome follows from the arbitration rules by hand.
#include "editor/busload/busload_computation.h"
#include "editor/busload/busload_list.h"
#include "editor/busload/tests/busload_test_support.h"
#include "editor/bussim/bus_sim.h"

#include "editor/shell/assertion.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace editor {
namespace {

using testing::BusloadRun;
using testing::ModelBuilder;
using testing::prepare;

// Copies a chart's values into an ordinary vector so that EXPECT_EQ can compare them with a
// std::vector the test built. That comparison is exact, so the order of the values and the last
// bit of each double count.
std::vector<double> plain(const VKeptVector<double>& values) { return { values.begin(), values.end() }; }

// Without stuffing a frame grows by 8 bits per data byte: the extended frame has 67 bits at length
// 0 and 67 + 8 * 8 = 131 at length 8. The worst case adds stuff bits on top, 133 - 111 = 22 for a
// standard frame of 8 bytes and 160 - 131 = 29 for an extended one.
TEST(BusloadFrames, BitsByFormatAndStuffing)
{
    struct Case
    {
        const char* name;
        unsigned dlc;
        bool standard;
        bool stuffing;
        std::uint32_t bits;
    };
    // The worst-case steps between neighbouring lengths are uneven (53, 62, 72, 83, 93, 102), so
    // each standard length up to 8 has its own row. Past 8 the stuff bits stay at 22 and just the
    // data grows: 133 + 8 = 141 for code 9 and 133 + 7 * 8 = 189 for code 15.
    const Case cases[] = {
        { "standard 8 worst case", 8, true, true, 133 },
        { "standard 8 without stuffing", 8, true, false, 111 },
        { "extended 8 worst case", 8, false, true, 160 },
        { "extended 8 without stuffing", 8, false, false, 131 },
        { "standard 0 worst case", 0, true, true, 53 },
        { "standard 3 worst case", 3, true, true, 83 },
        { "extended 0 without stuffing", 0, false, false, 67 },
        { "standard 1 worst case", 1, true, true, 62 },
        { "standard 2 worst case", 2, true, true, 72 },
        { "standard 4 worst case", 4, true, true, 93 },
        { "standard 5 worst case", 5, true, true, 102 },
        { "standard 6 worst case", 6, true, true, 113 },
        { "standard 7 worst case", 7, true, true, 124 },
        // A length code above 8 stuffs as eight bytes do.
        { "standard 9 worst case", 9, true, true, 141 },
        { "standard 15 worst case", 15, true, true, 189 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BusloadFrameBits(c.dlc, c.standard, c.stuffing), c.bits);
    }
}

// The time is bits * 1000000 / baud rate in whole microseconds, with the fraction dropped. 160
// bits at 300000 bit/s take 533.33 us and give 533; the last case sits just below 1099 us, so
// rounding to nearest would show there.
TEST(BusloadFrames, TransmitTimeTruncates)
{
    EXPECT_EQ(BusloadTransmitTime(133, 500000), 266u);
    EXPECT_EQ(BusloadTransmitTime(131, 125000), 1048u);
    EXPECT_EQ(BusloadTransmitTime(111, 1000000), 111u);
    EXPECT_EQ(BusloadTransmitTime(160, 300000), 533u);
    EXPECT_EQ(BusloadTransmitTime(111, 101001), 1098u) << "1098.999 us";
}

// Keys order frames as arbitration does, the smaller one winning. A standard identifier is shifted
// up by 19 bits. An extended one is doubled with the lowest bit set, which lines its upper 11 bits
// up with a standard identifier.
TEST(BusloadKeys, ArbitrationKeys)
{
    EXPECT_EQ(BusloadArbitrationKey(0, 0x7FF, 0), 0x7FFu << 19);
    EXPECT_EQ(BusloadArbitrationKey(1, 0x7FF, 0), 0x7FFu * 2 + 1);
    // Both identifiers share the base 0x100, so the upper key bits are equal: 0x100 << 19 is
    // 0x08000000 and the extended key is 0x08000001. The set lowest bit alone decides the order.
    EXPECT_LT(BusloadArbitrationKey(0, 0x100, 0), BusloadArbitrationKey(1, 0x100u << 18, 0))
        << "a standard frame ranks ahead of an extended one with the same base";
    // For format 3 the third argument is a priority placed above the 18 bits of the parameter
    // group. The factor 512 leaves eight free address bits plus the lowest bit that marks an
    // extended key.
    EXPECT_EQ(BusloadArbitrationKey(3, 0xEA00, 6), ((6u << 18) | 0xEA00u) * 512 + 1);
    EXPECT_EQ(BusloadArbitrationKey(8, 0x1FFF, 7), ((7u << 26) | (0x1FFFu << 13)) * 2 + 1);
    // In J1939 a parameter group is PDU1 when its format byte is below 0xF0, so 0xEA00 qualifies
    // and 0xF004 does not. The frame format counts as well: the same key is refused for format 1
    // and accepted for formats 3 and 9.
    EXPECT_TRUE(IsPdu1Key(3, BusloadArbitrationKey(3, 0xEA00, 6)));
    EXPECT_FALSE(IsPdu1Key(3, BusloadArbitrationKey(3, 0xF004, 3)));
    EXPECT_FALSE(IsPdu1Key(1, BusloadArbitrationKey(3, 0xEA00, 6)));
    EXPECT_TRUE(IsPdu1Key(9, BusloadArbitrationKey(3, 0xEA00, 6)));
    EXPECT_FALSE(IsPdu1Key(9, BusloadArbitrationKey(3, 0xF004, 3)));
}

TEST(BusloadNames, TypesStatusesAndPercent)
{
    EXPECT_EQ(GetMessageTypeName(0), "Periodic");
    EXPECT_EQ(GetMessageTypeName(3), "NM");
    EXPECT_EQ(GetMessageTypeName(6), "Scenario");
    EXPECT_EQ(GetMessageTypeName(9), "unknown");
    EXPECT_EQ(GetMessageStatusName(0), "accepted");
    EXPECT_EQ(GetMessageStatusName(6), "not sent");
    EXPECT_EQ(GetMessageStatusName(7), "unknown");
    EXPECT_EQ(FormatPercent(12.345), "12.3 %");
}

TEST(BusloadNames, EveryTypeAndStatus)
{
    // The position in each array is the code, so inserting or reordering a name here changes what
    // the loop expects for the codes after it.
    const char* const types[] = { "Periodic", "Spontaneous", "TP", "NM", "Diagnostics", "NetworkInit",
        "Scenario" };
    const char* const statuses[] = { "accepted", "no receivers", "option off", "type always excluded",
        "attribute error", "Scenario-deactivated", "not sent" };
    // Runs one step past either end of the seven codes, so -1 and 7 check the fallback text. The
    // arrays are read only when the code is known, which keeps those two steps from indexing
    // outside them.
    for (int code = -1; code <= 7; ++code) {
        SCOPED_TRACE(code);
        const bool known = code >= 0 && code < 7;
        EXPECT_EQ(GetMessageTypeName(code), known ? types[code] : "unknown");
        EXPECT_EQ(GetMessageStatusName(code), known ? statuses[code] : "unknown");
    }
}

// Periods whose least common multiple passes 64 bits give the largest hyperperiod instead of a
// wrapped one.
TEST(BusloadPrepare, AHyperPeriodBeyondSixtyFourBitsIsTheLargest)
{
    ModelBuilder builder(2);
    // Distinct primes share no factor, so their least common multiple is their product. Seven of
    // about 1000 give roughly 1e21, while 64 bits end near 1.8e19, and that is before the periods
    // are turned into microseconds.
    const std::uint32_t primes[] = { 1009, 1013, 1019, 1021, 1031, 1033, 1039 };
    for (std::uint32_t i = 0; i < 7; ++i)
        builder.Message("P" + std::to_string(i), 0x10 + i, primes[i], 0, { 1 });
    VBusloadOptions options;
    options.mBaudRate = 500000;
    BusloadRun run;
    prepare(run, builder, options);
    ASSERT_EQ(run.code, kBusloadReady) << run.status;
    const std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(BusloadLcmOfPeriods(run.input), largest);
    // The hyperperiod is reported in seconds while the periods are in microseconds, hence the
    // division by 1e6. The saturated value is passed on like an ordinary one, and preparation
    // still ends as ready.
    EXPECT_DOUBLE_EQ(run.computation.mHyperPeriod, static_cast<double>(largest) / 1e6);
}

// Two messages of 10 ms and 15 ms repeat together after 30 ms. The model takes cycles in
// milliseconds, the simulation input holds microseconds and the computation reports seconds, so
// this test also pins the conversions between the three.
TEST(BusloadPrepare, PeriodsGiveTheHyperPeriodAndLoads)
{
    ModelBuilder builder(2);
    builder.Message("A", 0x10, 10, 0, { 1 }).Message("B", 0x20, 15, 1, { 0 });
    VBusloadOptions options;
    options.mBaudRate = 500000;
    BusloadRun run;
    prepare(run, builder, options);
    ASSERT_EQ(run.code, kBusloadReady) << run.status;
    EXPECT_DOUBLE_EQ(run.computation.mHyperPeriod, 0.03);
    // Each message adds its frame time over its period. The worst case uses 133 bits, which is 266
    // us at 500 kbit/s; the optimistic load uses the 111 bits without stuffing, which is 222 us.
    EXPECT_DOUBLE_EQ(run.computation.mBusload, 266.0 / 10000 + 266.0 / 15000);
    EXPECT_DOUBLE_EQ(run.computation.mOptimisticBusload, 222.0 / 10000 + 222.0 / 15000);
    EXPECT_EQ(run.computation.mStepLimit, 3u * 2u) << "30 ms over the shortest 10 ms, two messages";
    ASSERT_EQ(run.input.records.size(), 2u);
    EXPECT_EQ(run.input.stationCount, 2);
    EXPECT_EQ(run.input.records[0].period, 10000u);
    // The builder was given no required latency here, and the record then carries the period in
    // its place.
    EXPECT_EQ(run.input.records[0].requiredLatency, 10000u);
    EXPECT_EQ(run.input.records[0].transmitTime, 266u);
    EXPECT_EQ(run.input.records[0].senderDelay, 40u);
    EXPECT_EQ(run.input.records[0].frameByte, 8);
    // Receiver delays are indexed by station. Message A is received by station 1, which gets the
    // default 100 us, and the entry of station 0, its sender, stays 0.
    EXPECT_EQ(run.input.records[0].receiverDelays, (std::vector<std::uint32_t>{ 0, 100 }));
    ASSERT_EQ(run.results.size(), 2u);
    EXPECT_EQ(run.results[1].mCycleTime, 15u);
    EXPECT_EQ(run.results[1].mTransferTime, 266u);
    EXPECT_EQ(run.results[1].mSenderNode, "N1");
}

// The two messages have no cycle time of their own; as NM messages they share one ring. The 100 ms
// cycle is divided by two messages, so each gets a step of 50 ms, which is also its required
// latency.
TEST(BusloadPrepare, NmRingOrderedByKey)
{
    ModelBuilder builder(3);
    builder.Message("NmHigh", 0x420, 0, 0, { 1, 2 }, kBusloadNm).Message("NmLow", 0x410, 0, 1, { 0, 2 }, kBusloadNm);
    VBusloadOptions options;
    BusloadRun run;
    prepare(run, builder, options);
    ASSERT_EQ(run.code, kBusloadReady) << run.status;
    ASSERT_EQ(run.results.size(), 2u);
    // Results keep the order in which the messages were added. Just the start delays follow the
    // keys, so NmHigh stays at index 0 although it starts second.
    const VBusloadMessageResult& high = run.results[0];
    const VBusloadMessageResult& low = run.results[1];
    EXPECT_EQ(low.mCycleTime, 100u);
    EXPECT_EQ(high.mCycleTime, 100u);
    EXPECT_EQ(low.mStartDelay, 0u) << "the lower key starts first";
    EXPECT_EQ(high.mStartDelay, 50u);
    EXPECT_EQ(low.mRequiredLatency, 50u);
    EXPECT_EQ(high.mRequiredLatency, 50u);
    // The simulation gets the ring in microseconds: 50 ms steps of the default 100 ms cycle.
    ASSERT_EQ(run.input.records.size(), 2u);
    EXPECT_EQ(run.input.records[0].startOffset, 50000u);
    EXPECT_EQ(run.input.records[0].period, 100000u);
    EXPECT_EQ(run.input.records[0].requiredLatency, 50000u);
    EXPECT_EQ(run.input.records[1].startOffset, 0u);
}

TEST(BusloadPrepare, NmRecordsOfOneKeyKeepTheirOrderInTheRing)
{
    // Records of equal keys take their ring places in the order they come.
    std::vector<VBusloadSimMessage> records(4);
    // The ring takes key 3 first and then the three sevens as they stand: indices 1, 0, 2, 3 start
    // at 0, 20, 40 and 60. An unstable sort could swap the sevens.
    const std::uint32_t keys[] = { 7, 3, 7, 7 };
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].key = keys[i];
    // The ring holds pointers into the records vector, so ScheduleNmRing can order the pointers
    // and write its results into the records while those keep their places. The vector must not
    // grow while the ring is in use.
    std::vector<VBusloadSimMessage*> ring;
    for (VBusloadSimMessage& record : records)
        ring.push_back(&record);
    ScheduleNmRing(ring, 20);
    const std::uint32_t offsets[] = { 20, 0, 40, 60 };
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].startOffset, offsets[i]);
        // Each member comes round again after one full ring: four members of 20 each make a period
        // of 80, and each has one step in which to get its frame out.
        EXPECT_EQ(records[i].period, 80u);
        EXPECT_EQ(records[i].requiredLatency, 20u);
    }
}

// A cycle time of 0 would make the load a division by zero. The record gets a period of 1 us
// instead, far shorter than any frame, so the load passes 100 % and the run ends as an overload.
TEST(BusloadPrepare, CycleTimeZeroOverloads)
{
    ModelBuilder builder(2);
    builder.Message("Zero", 0x10, 0, 0, { 1 });
    BusloadRun run;
    prepare(run, builder, VBusloadOptions());
    EXPECT_EQ(run.code, kBusloadOverload);
    EXPECT_EQ(run.input.records[0].period, 1u);
    // Searching with rfind from position 0 can match at the start only, so this is a prefix test.
    // The figures after the first line are left unchecked.
    EXPECT_EQ(run.status.rfind("Error: The worst-case bus load estimated at\n", 0), 0u) << run.status;
}

// The six steps of 30 ms over the shortest 10 ms for two messages: asked about above the limit only.
TEST(BusloadPrepare, StepQuestion)
{
    struct Case
    {
        const char* name;
        std::uint32_t limit;
        int answer; ///< 0: nothing is asked
        int code;
    };
    const Case cases[] = { { "Yes goes on", 5, platform::ui::IDYES, kBusloadReady },
        { "No declines", 5, platform::ui::IDNO, kBusloadStepsDeclined }, { "At the limit", 6, 0, kBusloadReady } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::ScriptedUi ui;
        // An answer is queued just for the cases that expect a question. The case at the limit
        // goes without one, and the empty list of texts then proves that nothing was asked.
        if (c.answer != 0)
            ui.answer(c.answer);
        ModelBuilder builder(2);
        builder.Message("A", 0x10, 10, 0, { 1 }).Message("B", 0x20, 15, 1, { 0 });
        BusloadRun run;
        // mStepLimit goes in as the threshold for asking and comes out as the number of steps
        // needed, 3 * 2 = 6. The threshold has to be set before preparing, and a later run must
        // set it again because it was overwritten.
        run.computation.mStepLimit = c.limit;
        prepare(run, builder, VBusloadOptions());
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.computation.mStepLimit, 6u);
        EXPECT_EQ(run.results.size(), 2u) << "the results stay available";
        // The question comes up only when the need exceeds the limit: 6 steps against a limit of 5
        // ask, 6 against 6 do not.
        if (c.answer == 0) {
            EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
            continue;
        }
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_EQ(ui.texts()[0], "About 6 computation steps are needed.\n\nContinue?");
    }
}

// A worst-case load of exactly 100 % is an overload already: 133 bits at 133 kbit/s every 1 ms.
TEST(BusloadPrepare, AFullBusOverloads)
{
    ModelBuilder builder(2);
    builder.Message("Full", 0x10, 1, 0, { 1 });
    VBusloadOptions options;
    options.mBaudRate = 133000;
    BusloadRun run;
    prepare(run, builder, options);
    // These three checks secure the premise before the verdict is tested: 133 bits at 133000 bit/s
    // take exactly 1000 us, equal to the period. A frame time truncated to 999 us would put the
    // load below 1 and test something else.
    ASSERT_EQ(run.input.records.size(), 1u);
    ASSERT_EQ(run.input.records[0].transmitTime, 1000u);
    ASSERT_EQ(run.input.records[0].period, 1000u);
    EXPECT_EQ(run.code, kBusloadOverload);
    EXPECT_DOUBLE_EQ(run.computation.mBusload, 1.0);
}

TEST(BusloadPrepare, NoConsideredMessage)
{
    ModelBuilder builder(1);
    BusloadRun run;
    // The old text must be gone afterwards: preparation replaces the status and does not append to
    // it.
    run.status = "earlier text";
    prepare(run, builder, VBusloadOptions());
    EXPECT_EQ(run.code, kBusloadNoMessages);
    EXPECT_EQ(run.status, "Error: No messages found for calculation!\nAborting.\n");
}

TEST(BusloadPrepare, StationsOfOneControlUnitAreShared)
{
    VBusloadNetworkModel model;
    // These pointers are plain numbers that lead to no object. The model may compare them to tell
    // nodes and control units apart, but code that follows one would break this test.
    auto* unit = reinterpret_cast<VControlUnitAd*>(0x2000);
    model.AddNodeInfo(reinterpret_cast<VNodeAd*>(0x1000), unit, 1, "A", "Ecu");
    model.AddNodeInfo(reinterpret_cast<VNodeAd*>(0x1001), unit, 2, "B", "B");
    model.AddNodeInfo(reinterpret_cast<VNodeAd*>(0x1002), nullptr, 3, "C", "");
    // Stations come into being by registration, in the order of the calls. Nodes 0 and 1 name the
    // same control unit and share a station; node 2 has none and gets a station to itself, which
    // makes two stations for three nodes.
    for (std::uint16_t i = 0; i < 3; ++i)
        model.RegisterStation(i);
    EXPECT_EQ(model.GetStation(0), model.GetStation(1));
    EXPECT_NE(model.GetStation(0), model.GetStation(2));
    EXPECT_EQ(model.stations.size(), 2u);
    EXPECT_EQ(model.NodeInfo(0).DisplayName(), "A::Ecu");
    EXPECT_EQ(model.NodeInfo(1).DisplayName(), "B") << "a control unit named as its node is not shown";
    platform::ui::ScriptedUi ui;
    // Three nodes were added, so index 3 is the first one out of range, and the lookup answers
    // with an assertion exception.
    EXPECT_THROW(model.NodeInfo(3), VSgbAssertException);
    VBusloadNetworkModel empty;
    empty.AddNodeInfo(reinterpret_cast<VNodeAd*>(0x1000), nullptr, 1, "A", "");
    // Adding a node is not enough to give it a station. Asking before RegisterStation has run for
    // that node is a programming error and throws.
    EXPECT_THROW(empty.GetStation(0), VSgbAssertException);
}

// The four charts of a computation as the results window names and divides them.
TEST(BusloadEvaluate, TheChartsTitlesUnitsAndBaskets)
{
    BusloadRun run;
    struct Case
    {
        // The chart is held by reference, so the run declared above has to outlive the table and
        // no chart is copied.
        const VHistogramChart& chart;
        const char* title;
        bool fromData;
        double resolution;
        unsigned baskets;
    };
    const Case cases[] = {
        { run.computation.mIdlePhases, "Idle phases", true, 1.0, 25 },
        { run.computation.mBusyPhases, "Busy phases", true, 1.0, 25 },
        { run.computation.mRelativeLatencies, "Relative latencies", false, 0.1, 25 },
        { run.computation.mPriorityInversions, "Total observed priority inversions", false, 1.0, 15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.chart.Title(), c.title);
        EXPECT_EQ(c.chart.Unit(), "ms");
        EXPECT_EQ(c.chart.FromData(), c.fromData);
        EXPECT_DOUBLE_EQ(c.chart.Resolution(), c.resolution);
        EXPECT_EQ(c.chart.BasketCount(), c.baskets);
        // A new computation has empty charts; names, units and baskets are settled before anything
        // is evaluated.
        EXPECT_EQ(c.chart.Count(), 0u);
    }
}

TEST(BusloadEvaluate, NoTrafficIsOneIdlePhase)
{
    ModelBuilder builder(2);
    builder.Message("Late", 0x7FF, 1, 0, { 1 });
    VBusloadOptions options;
    options.mBaudRate = 1000000;
    BusloadRun run;
    prepare(run, builder, options);
    ASSERT_EQ(run.code, kBusloadReady);
    // The offset is changed in the prepared input, after prepare has derived the periods. The
    // first release then falls at 5 ms, while the run ends after one hyperperiod of 1 ms.
    run.input.records[0].startOffset = 5000; // after the considered period of 1 ms
    EXPECT_EQ(run.computation.Evaluate(options, run.status, run.results, run.input), 0);
    EXPECT_EQ(run.computation.mBusload, 0);
    ASSERT_EQ(run.computation.mIdlePhases.Count(), 1u);
    // The whole 1 ms counts as a single idle phase, and with no busy phase the measured load is
    // exactly 0.
    EXPECT_EQ(run.computation.mIdlePhases.Min(), 1.0);
    EXPECT_EQ(run.computation.mBusyPhases.Count(), 0u);
    EXPECT_DOUBLE_EQ(run.computation.mConsideredPeriod, 0.001);
    const VBusloadMessageResult& late = run.results[0];
    EXPECT_EQ(late.GetColumnText(1), "0x7ff");
    // Column 6 counts the sendings and shows 0. Columns 7 to 16 are built from sendings and stay
    // blank, so a message that was not sent cannot be mistaken for one with a latency of 0.
    EXPECT_EQ(late.GetColumnText(6), "0");
    for (int column = 7; column <= 16; ++column)
        EXPECT_EQ(late.GetColumnText(column), "") << column;
    // A message that takes part but was not sent is shown in dark red, unlike the black of a sent
    // one and the grey of an excluded one.
    EXPECT_EQ(late.GetTextColor(), (VBusloadColour{ 0x80, 0, 0 }));
    EXPECT_NE(run.status.find("Info: Calculation was performed in "), std::string::npos);
    EXPECT_NE(run.status.find("Info: 0 Messages have been lost.\n"), std::string::npos);
}

// An input the simulation refuses ends the run with its reason, nothing measured.
TEST(BusloadEvaluate, ARefusedInputIsAFailureWithItsReason)
{
    ModelBuilder builder(2);
    builder.Message("Wild", 0x123, 10, 0, { 1 });
    VBusloadOptions options;
    options.mBaudRate = 500000;
    BusloadRun run;
    prepare(run, builder, options);
    ASSERT_EQ(run.code, kBusloadReady);
    // Stations count from 0, so the station count itself is the smallest number that is out of
    // range.
    run.input.records[0].senderStation = run.input.stationCount;
    EXPECT_EQ(run.computation.Evaluate(options, run.status, run.results, run.input), kBusloadSetRefused);
    EXPECT_NE(run.status.find("sender " + std::to_string(run.input.stationCount) + " is not below the node count"),
        std::string::npos)
        << run.status;
    // A refused run must leave the charts and sendings empty, so that no figure is shown for a
    // simulation that did not take place.
    EXPECT_FALSE(run.computation.mSimulated);
    EXPECT_EQ(run.computation.mBusyPhases.Count(), 0u);
    EXPECT_TRUE(run.results[0].mSendings.empty());
}

// An input without records runs as an empty bus: nothing sent, nothing measured, no record read.
TEST(BusloadEvaluate, AnInputWithoutRecordsMeasuresNothing)
{
    BusloadRun run;
    VBusloadOptions options;
    options.mBaudRate = 500000;
    // Prepare is not called, so the input is still as it was constructed. The load must come out
    // as 0 here and not as a quotient of 0 by 0.
    run.computation.Evaluate(options, run.status, run.results, run.input);
    EXPECT_EQ(run.computation.mBusload, 0);
    EXPECT_EQ(run.computation.mBusyPhases.Count(), 0u);
    EXPECT_EQ(run.computation.mRelativeLatencies.Count(), 0u);
    EXPECT_TRUE(run.results.empty());
}

// One frame per period: 266 µs at 500 kbit/s after the sender's 40 µs.
TEST(BusloadEvaluate, OneFramePerPeriod)
{
    ModelBuilder builder(2);
    builder.Message("A", 0x100, 10, 0, { 1 });
    VBusloadOptions options;
    options.mBaudRate = 500000;
    BusloadRun run;
    prepare(run, builder, options);
    ASSERT_EQ(run.code, kBusloadReady);
    run.computation.Evaluate(options, run.status, run.results, run.input);
    const VBusloadMessageResult& a = run.results[0];
    ASSERT_EQ(a.mSendings.size(), 1u);
    // Times are in milliseconds. The frame is queued at 0, leaves after 0.04 and ends at 0.04 +
    // 0.266 = 0.306; the latency in column 7 adds the receiver's 0.1 and gives 0.406.
    EXPECT_DOUBLE_EQ(a.mSendings[0].start, 0.04);
    EXPECT_DOUBLE_EQ(a.mSendings[0].end, 0.306);
    EXPECT_EQ(run.computation.mBusyPhases.Count(), 1u);
    // The bus is idle before the frame, from 0 to 0.04 ms, and after it, from 0.306 to the end of
    // the period at 10 ms. The load is 0.266 / 10 = 0.0266.
    EXPECT_EQ(run.computation.mIdlePhases.Count(), 2u);
    EXPECT_NEAR(run.computation.mBusload, 0.0266, 1e-9);
    EXPECT_EQ(a.GetColumnText(6), "1");
    EXPECT_EQ(a.GetColumnText(7), "0.406") << "latency: end - queued plus the receiver's 0.1 ms";
    // The delay in column 9 counts from the moment the frame is ready at its sender, after the 40
    // us of preparation. On a free bus it starts at once, so the delay is 0.
    EXPECT_EQ(a.GetColumnText(9), "0");
    EXPECT_EQ(a.GetColumnText(17), "0.266");
    EXPECT_EQ(a.GetTextColor(), (VBusloadColour{ 0, 0, 0 }));
}

// A TP message keeps no required latency: its sendings add no relative latency and its relative
// columns stay empty, so the chart's statistics stay numbers.
TEST(BusloadEvaluate, NoRequiredLatencyGivesNoRelativeValue)
{
    ModelBuilder builder(2);
    builder.Message("A", 0x100, 20, 0, { 1 }).Message("B", 0x200, 10, 0, { 1 }, kBusloadTp, 0);
    VBusloadOptions options;
    options.mBaudRate = 1000000;
    BusloadRun run;
    prepare(run, builder, options);
    ASSERT_EQ(run.code, kBusloadReady) << run.status;
    run.computation.Evaluate(options, run.status, run.results, run.input);
    const VBusloadMessageResult& tp = run.results[1];
    ASSERT_GT(tp.mLatencyChart.Count(), 0u);
    EXPECT_EQ(tp.mRequiredLatency, 0u);
    // These four columns divide by the required latency. With a required latency of 0 the quotient
    // would be infinite or, for a delay of 0, not a number, and one such value would spoil the
    // minimum, mean and median of the shared chart.
    for (int column : { 11, 12, 15, 16 })
        EXPECT_EQ(tp.GetColumnText(column), "") << column;
    EXPECT_EQ(tp.GetColumnText(9), "0") << "the absolute delay stays";
    EXPECT_NE(run.results[0].GetColumnText(11), "") << "a message with a required latency keeps its value";
    const VHistogramChart& relative = run.computation.mRelativeLatencies;
    EXPECT_EQ(relative.Count(), run.results[0].mLatencyChart.Count()) << "only A's sendings";
    for (double value : { relative.Min(), relative.Max(), relative.Mean(), relative.Median() })
        EXPECT_TRUE(std::isfinite(value)) << value;
}

// Station 0 holds the low-priority frame Low in its one send register while the bus carries Busy;
// High of the same station arrives and has to wait behind Low: a priority inversion, unless the
// register may be overwritten.
TEST(BusloadEvaluate, PurgeableSendRegistersGiveNoInversions)
{
    for (bool purgeable : { false, true }) {
        SCOPED_TRACE(purgeable ? "purgeable" : "fixed registers");
        ModelBuilder builder(2);
        builder.Message("Busy", 0x001, 10, 1, { 0 }).Message("Low", 0x300, 10, 0, { 1 }).Message("High", 0x200, 10, 0, { 1 });
        VBusloadOptions options;
        // At 125 kbit/s a frame takes 133 * 8 = 1064 us, long enough for High to arrive while Busy
        // is still being sent.
        options.mBaudRate = 125000;
        options.mSendRegPurgeable = purgeable;
        BusloadRun run;
        prepare(run, builder, options);
        ASSERT_EQ(run.code, kBusloadReady);
        // High is queued at 100 us and ready at 140 us. Low is ready at 40 us, so it has taken the
        // register by then; with equal offsets High would not find it occupied.
        run.input.records[2].startOffset = 100;
        run.computation.Evaluate(options, run.status, run.results, run.input);
        unsigned inversions = 0;
        for (const VBusloadMessageResult& r : run.results)
            inversions += r.mPriorityInversionChart.Count();
        if (purgeable) {
            EXPECT_EQ(inversions, 0u);
            EXPECT_EQ(run.computation.mPriorityInversions.Count(), 0u);
        } else {
            EXPECT_GT(inversions, 0u);
            EXPECT_EQ(run.results[2].GetColumnText(13), "1");
        }
    }
}

// An inversion lasts from the blocking's start to its end, as the simulation recorded them: the
// message's chart and start list hold exactly those, and the whole run's chart the same values.
TEST(BusloadEvaluate, AnInversionLastsFromItsStartToItsEnd)
{
    ModelBuilder builder(2);
    builder.Message("Busy", 0x001, 10, 1, { 0 })
        .Message("Low", 0x300, 10, 0, { 1 })
        .Message("High", 0x200, 10, 0, { 1 });
    VBusloadOptions options;
    options.mBaudRate = 125000;
    BusloadRun run;
    prepare(run, builder, options);
    ASSERT_EQ(run.code, kBusloadReady);
    // The offset must be changed before BusloadKernelInput copies the input into the set. The
    // direct simulation and the later evaluation then see the same traffic, and the one can serve
    // as the reference for the other.
    run.input.records[2].startOffset = 100;

    BusSimMessageSet set;
    BusloadKernelInput(run.input, set);
    BusSimResult listed;
    BusSimRun(set, listed);
    std::vector<double> starts;
    // The starting values lie beyond any real duration, so the first inversion sets both. The
    // check below that starts is not empty keeps them from being compared as if they were results.
    double shortest = std::numeric_limits<double>::max();
    double longest = 0;
    for (std::uint32_t i = 0; i < listed.instanceCount; ++i) {
        const BusSimInstance& entry = listed.Instance(i, 2);
        // An end of 0 means that the instance was not transmitted. Instances are stored in order
        // of release, so the first such entry closes the list of this message's sendings.
        if (entry.transmissionEnd == 0)
            break;
        // A frame can be marked as blocked without its blocking ever having begun; the start then
        // holds the largest 32-bit value. Such an entry must be skipped, or it would count as an
        // inversion beginning after about 4295 seconds.
        if (!entry.blocked || entry.blockingStart == 0xFFFFFFFFu)
            continue;
        ASSERT_NE(entry.blockingEnd, 0u) << "every blocking of this run ends within it";
        starts.push_back(entry.blockingStart / 1000.0);
        const double lasted = (static_cast<double>(entry.blockingEnd) - entry.blockingStart) / 1000.0;
        shortest = std::min(shortest, lasted);
        longest = std::max(longest, lasted);
    }
    ASSERT_FALSE(starts.empty());

    run.computation.Evaluate(options, run.status, run.results, run.input);
    const VBusloadMessageResult& high = run.results[2];
    EXPECT_EQ(high.mPriorityInversionStarts, starts);
    ASSERT_EQ(high.mPriorityInversionChart.Count(), starts.size());
    EXPECT_DOUBLE_EQ(high.mPriorityInversionChart.Min(), shortest);
    EXPECT_DOUBLE_EQ(high.mPriorityInversionChart.Max(), longest);
    EXPECT_EQ(run.computation.mPriorityInversions.Count(), starts.size());
    EXPECT_DOUBLE_EQ(run.computation.mPriorityInversions.Max(), longest);
}

// Every sending, latency, transmit delay, relative latency and inversion of an evaluation, against the
// same values worked out one sending at a time from the simulation's records: networks with
// inversions, with lost frames, with a message of no required latency and with sendings cut off by
// the end of the considered period.
TEST(BusloadEvaluate, EverySendingAndChartValueFromItsRecord)
{
    struct Case
    {
        const char* name;
        ModelBuilder builder;
        VBusloadOptions options;
        std::function<void(VBusloadSimInput&)> adjust;
    };
    // Builds an adjustment that moves the first release of the message added last, so the order in
    // which a case adds its messages matters.
    auto lastOffset = [](std::uint32_t offset) {
        return [offset](VBusloadSimInput& input) { input.records.back().startOffset = offset; };
    };
    auto options = [](std::uint32_t baudRate, std::uint32_t receiverDelay, std::int32_t buffer) {
        VBusloadOptions o;
        o.mBaudRate = baudRate;
        o.mReceiverDelay = receiverDelay;
        o.mReceiverBuffer = buffer;
        return o;
    };
    std::vector<Case> cases;
    cases.push_back({ "inversions", ModelBuilder(2), options(125000, 100, 2), lastOffset(100) });
    cases.back().builder.Message("Busy", 0x001, 10, 1, { 0 }).Message("Low", 0x300, 10, 0, { 1 }).Message(
        "High", 0x200, 10, 0, { 1 });
    cases.push_back({ "lost frames and a transport message", ModelBuilder(3), options(1000000, 700, 1), lastOffset(0) });
    cases.back()
        .builder.Message("A", 0x100, 1, 0, { 1, 2 })
        .Message("B", 0x101, 2, 0, { 1, 2 })
        .Message("T", 0x180, 3, 1, { 2 }, kBusloadTp)
        .Message("C", 0x102, 5, 2, { 0, 1 });
    // The run lasts 12 ms, the common period of 4 ms and 3 ms. Late is released at 2.99, 5.99,
    // 8.99 and 11.99 ms, and the fourth frame, needing 1.064 ms, cannot end in time. It is
    // recorded but must not become a sending.
    cases.push_back({ "cut off at the end", ModelBuilder(2), options(125000, 100, 2), lastOffset(2990) });
    cases.back().builder.Message("Slow", 0x010, 4, 0, { 1 }).Message("Late", 0x020, 3, 1, { 0 });
    // High waits behind Low while Busy is on the bus; Top, released just before Busy ends and still in
    // its preparation, is the frame of the highest priority when Low wins: High's blocking never starts.
    cases.push_back({ "a blocking that never starts", ModelBuilder(3), options(125000, 100, 2),
        [](VBusloadSimInput& input) {
            input.records[2].startOffset = 100;
            // Busy occupies the bus from 40 to 40 + 1064 = 1104 us. Top is released at 1084 us and
            // is ready only at 1124 us, 20 us after Low has won the bus.
            input.records[3].startOffset = input.records[0].senderDelay + input.records[0].transmitTime - 20;
        } });
    cases.back()
        .builder.Message("Busy", 0x001, 10, 1, { 0 })
        .Message("Low", 0x300, 10, 0, { 1 })
        .Message("High", 0x200, 10, 0, { 1 })
        .Message("Top", 0x050, 10, 2, { 0 });
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusloadRun run;
        prepare(run, c.builder, c.options);
        ASSERT_EQ(run.code, kBusloadReady) << run.status;
        // Adjustments come after prepare, which creates the records, and before the input is
        // copied for the reference run, so that both simulations include them.
        c.adjust(run.input);

        BusSimMessageSet set;
        BusloadKernelInput(run.input, set);
        BusSimResult sim;
        // The reference run needs the same buffer size as the evaluation, which takes it from the
        // options; a different size would change which frames are lost.
        sim.receiveBufferCapacity = static_cast<std::uint32_t>(c.options.mReceiverBuffer);
        BusSimRun(set, sim);
        run.computation.Evaluate(c.options, run.status, run.results, run.input);
        ASSERT_EQ(run.results.size(), run.input.records.size());

        std::vector<double> relative;
        std::vector<double> inversions;
        std::size_t inversionCount = 0;
        for (std::uint32_t m = 0; m < run.results.size(); ++m) {
            const VBusloadMessageResult& result = run.results[m];
            SCOPED_TRACE(result.mName);
            const std::uint32_t transmit = run.input.records[m].transmitTime;
            std::vector<double> latencies;
            std::vector<double> delays;
            std::vector<double> starts;
            std::vector<double> blockings;
            std::size_t i = 0;
            for (; i < sim.RecordedInstances(m); ++i) {
                const BusSimInstance& entry = sim.Instance(static_cast<std::uint32_t>(i), m);
                if (entry.transmissionEnd == 0)
                    break;
                ASSERT_LT(i, result.mSendings.size());
                const VBusloadSending& sending = result.mSendings[i];
                // The record holds the end of the transmission but not its start, so the start is
                // the end less the frame time.
                const double start = entry.transmissionEnd - transmit;
                EXPECT_EQ(sending.queued, entry.release / 1000.0) << i;
                EXPECT_EQ(sending.ready, entry.bufferEntry / 1000.0) << i;
                EXPECT_EQ(sending.start, start / 1000.0) << i;
                EXPECT_EQ(sending.end, entry.transmissionEnd / 1000.0) << i;
                // The latency runs from release to the end of the frame plus the receiver's delay.
                // The transmit delay below runs from entry into the send buffer to the start,
                // which leaves out the sender's own preparation.
                latencies.push_back(
                    (entry.transmissionEnd - entry.release) / 1000.0 + c.options.mReceiverDelay / 1000.0);
                delays.push_back((start - entry.bufferEntry) / 1000.0);
                if (result.mRequiredLatency > 0)
                    relative.push_back(delays.back() / result.mRequiredLatency);
                if (entry.blocked && entry.blockingStart != 0xFFFFFFFFu) {
                    // A blocking end of 0 means the blocking was still going on when the
                    // simulation stopped; it is then counted up to the end time.
                    const double end = entry.blockingEnd == 0 ? sim.endTime : entry.blockingEnd;
                    starts.push_back(entry.blockingStart / 1000.0);
                    // The message's chart takes the difference of two values already in
                    // milliseconds, the whole run's chart divides the difference in microseconds.
                    // The two can differ in the last bit, and since the comparisons are exact,
                    // each sum has to be formed in its own way.
                    blockings.push_back(end / 1000.0 - entry.blockingStart / 1000.0);
                    inversions.push_back((end - entry.blockingStart) / 1000.0);
                }
            }
            // After the loop i is the number of transmitted instances, so a sending too many in
            // the results is found here as well.
            EXPECT_EQ(result.mSendings.size(), i);
            // Charts give their values in ascending order, so the expected ones are sorted before
            // comparing. The inversion starts stay in order of time, as the result keeps them.
            std::sort(latencies.begin(), latencies.end());
            std::sort(delays.begin(), delays.end());
            std::sort(blockings.begin(), blockings.end());
            EXPECT_EQ(plain(result.mLatencyChart.Values()), latencies);
            EXPECT_EQ(plain(result.mTxDelayChart.Values()), delays);
            EXPECT_EQ(result.mPriorityInversionStarts, starts);
            EXPECT_EQ(plain(result.mPriorityInversionChart.Values()), blockings);
            inversionCount += starts.size();
        }
        std::sort(relative.begin(), relative.end());
        std::sort(inversions.begin(), inversions.end());
        EXPECT_EQ(plain(run.computation.mRelativeLatencies.Values()), relative);
        EXPECT_EQ(plain(run.computation.mPriorityInversions.Values()), inversions);
        EXPECT_EQ(inversionCount, inversions.size());
        // The checks by case name make sure that a network still produces the situation it stands
        // for. Without them a change in timing could leave the comparisons passing on empty lists.
        if (std::string(c.name) == "inversions")
            EXPECT_GT(inversionCount, 0u);
        if (std::string(c.name) == "a blocking that never starts") {
            std::size_t neverStarted = 0;
            for (std::uint32_t i = 0; i < sim.RecordedInstances(2); ++i)
                neverStarted += sim.Instance(i, 2).blocked && sim.Instance(i, 2).blockingStart == 0xFFFFFFFFu
                    && sim.Instance(i, 2).transmissionEnd != 0;
            EXPECT_GT(neverStarted, 0u);
        }
        if (std::string(c.name) == "cut off at the end")
            EXPECT_LT(run.results.back().mSendings.size(),
                sim.RecordedInstances(static_cast<std::uint32_t>(run.results.size() - 1)));
    }
}

// Slow receivers with a one-frame buffer lose frames: the status counts as many as the simulation
// lists when asked to, and every transmitted instance becomes a sending.
TEST(BusloadEvaluate, LostFramesAndSendingsAsTheSimulationHasThem)
{
    ModelBuilder builder(3);
    builder.Message("A", 0x100, 1, 0, { 1, 2 }).Message("B", 0x101, 1, 0, { 1, 2 }).Message("C", 0x102, 2, 1, { 2 });
    VBusloadOptions options;
    options.mBaudRate = 1000000;
    // A frame takes 133 us at 1 Mbit/s but keeps a receiver busy for 700 us. Station 1 gets A and
    // B each millisecond, 1400 us of work in 1000 us, so a buffer of one frame must overflow.
    options.mReceiverDelay = 700;
    options.mReceiverBuffer = 1;
    BusloadRun run;
    prepare(run, builder, options);
    ASSERT_EQ(run.code, kBusloadReady);

    BusSimMessageSet set;
    BusloadKernelInput(run.input, set);
    BusSimResult listed;
    listed.receiveBufferCapacity = 1;
    BusSimRun(set, listed);
    ASSERT_GT(listed.lostFrames.size(), 2u);
    EXPECT_EQ(listed.lostFrameCount, listed.lostFrames.size());

    run.computation.Evaluate(options, run.status, run.results, run.input);
    EXPECT_NE(run.status.find("Info: " + std::to_string(listed.lostFrames.size()) + " Messages have been lost.\n"),
        std::string::npos)
        << run.status;
    ASSERT_EQ(run.results.size(), 3u);
    for (std::uint32_t m = 0; m < 3; ++m) {
        SCOPED_TRACE(run.results[m].GetColumnText(0));
        std::size_t sent = 0;
        // The index is checked before the instance is read: when all recorded instances were sent,
        // no entry with an end of 0 stops the loop.
        while (sent < listed.instanceCount && listed.Instance(static_cast<std::uint32_t>(sent), m).transmissionEnd != 0)
            ++sent;
        EXPECT_GT(sent, 0u);
        ASSERT_EQ(run.results[m].mSendings.size(), sent);
        EXPECT_EQ(run.results[m].mLatencyChart.Count(), sent);
        EXPECT_EQ(run.results[m].mSendings.back().end,
            listed.Instance(static_cast<std::uint32_t>(sent - 1), m).transmissionEnd / 1000.0);
    }
}

// Every phase between two times of the simulation's timeline goes to its chart, idle first, and the
// busy ones add up to the measured load in their order: timelines of a few phases to some thousands.
TEST(BusloadEvaluate, PhasesAndLoadFromEveryTimelineTime)
{
    for (const std::uint32_t longCycle : { 3u, 127u, 128u, 129u, 255u, 256u, 257u, 700u }) {
        SCOPED_TRACE(longCycle);
        ModelBuilder builder(2);
        builder.Message("A", 0x100, 1, 0, { 1 }).Message("B", 0x200, longCycle, 1, { 0 });
        VBusloadOptions options;
        // A is sent once per millisecond and B once per long cycle, so the hyperperiod equals the
        // long cycle and the number of phases grows with it.
        options.mBaudRate = 500000;
        BusloadRun run;
        prepare(run, builder, options);
        ASSERT_EQ(run.code, kBusloadReady);

        BusSimMessageSet set;
        BusloadKernelInput(run.input, set);
        BusSimResult sim;
        sim.receiveBufferCapacity = static_cast<std::uint32_t>(options.mReceiverBuffer);
        sim.keepTimelineSet = false;
        BusSimRun(set, sim);
        std::vector<std::uint32_t> times = sim.busyTimes;
        // The last frame may end after the simulated time. Later times are dropped and the end
        // time is added unless it is already there, so that the phases cover exactly the span from
        // the first time to the end.
        times.erase(std::upper_bound(times.begin(), times.end(), sim.endTime), times.end());
        if (times.back() != sim.endTime)
            times.push_back(sim.endTime);
        std::vector<double> idle;
        std::vector<double> busy;
        double busySum = 0;
        for (std::size_t i = 1; i < times.size(); ++i) {
            const double phase = (times[i] - times[i - 1]) / 1000.0;
            // Times alternate between the start and the end of a busy stretch, beginning with an
            // idle one. The phase ending at an odd index is therefore idle and the one ending at
            // an even index busy.
            if (i % 2 == 1) {
                idle.push_back(phase);
            } else {
                busy.push_back(phase);
                // The sum is formed in order of time, before the sorting below. Adding doubles in
                // another order can change the last bit, and the load is compared exactly.
                busySum += phase;
            }
        }
        ASSERT_GE(busy.size(), longCycle) << "a busy phase per frame of A at least";

        run.computation.Evaluate(options, run.status, run.results, run.input);
        EXPECT_EQ(run.computation.mIdlePhases.Count(), idle.size());
        EXPECT_EQ(run.computation.mBusyPhases.Count(), busy.size());
        std::sort(idle.begin(), idle.end());
        std::sort(busy.begin(), busy.end());
        EXPECT_EQ(plain(run.computation.mIdlePhases.Values()), idle);
        EXPECT_EQ(plain(run.computation.mBusyPhases.Values()), busy);
        EXPECT_EQ(run.computation.mBusload, busySum / (sim.endTime / 1000.0));
        // Whole ms, rounded half up, in s.
        EXPECT_EQ(run.computation.mConsideredPeriod, ((sim.endTime + 500) / 1000) / 1000.0);
        EXPECT_EQ(run.computation.mConsideredPeriod, longCycle / 1000.0);
        EXPECT_EQ(run.status.find("Warning"), std::string::npos) << "the timeline is closed: " << run.status;
    }
}

// The result arrays outlive their results: a rerun of the same network, whose simulation records take
// the kept arrays first, takes far less new memory than the first run and keeps no more after it, with
// the same sendings and chart values.
TEST(BusloadEvaluate, ARerunTakesBackTheArraysOfTheResultsBefore)
{
    VKeptArrays& kept = VKeptArrays::Shared();
    // The store is shared by the whole process, so arrays left by earlier tests are released
    // first; otherwise the first run could draw on them and the byte counts would mean nothing.
    kept.Release();
    ModelBuilder builder(4);
    // Messages of equal cycles have records and sendings of equal sizes.
    for (std::uint16_t i = 0; i < 8; ++i)
        builder.Message("M" + std::to_string(i), 0x100 + i, i < 4 ? 2 : 10, static_cast<std::uint16_t>(i % 4),
            { static_cast<std::uint16_t>((i + 1) % 4) });
    VBusloadOptions options;
    options.mBaudRate = 500000;
    auto evaluate = [&] {
        auto run = std::make_unique<BusloadRun>();
        prepare(*run, builder, options);
        EXPECT_EQ(run->code, kBusloadReady);
        run->computation.Evaluate(options, run->status, run->results, run->input);
        return run;
    };
    // Each result's sendings and its two charts' values.
    auto valuesOf = [](const BusloadRun& run) {
        std::vector<std::vector<double>> arrays;
        for (const VBusloadMessageResult& result : run.results) {
            std::vector<double> ends;
            for (const VBusloadSending& sending : result.mSendings)
                ends.push_back(sending.end);
            arrays.push_back(ends);
            for (const VHistogramChart* chart : { &result.mLatencyChart, &result.mTxDelayChart })
                arrays.push_back(plain(chart->Values()));
        }
        return arrays;
    };
    std::vector<std::vector<double>> before;
    // FreshBytes is a running total. The variable first holds the reading before the run and
    // becomes the difference once the run is over.
    std::size_t firstFresh = kept.FreshBytes();
    {
        const std::unique_ptr<BusloadRun> first = evaluate();
        ASSERT_EQ(first->results.size(), 8u);
        before = valuesOf(*first);
        for (const std::vector<double>& values : before)
            ASSERT_FALSE(values.empty());
        EXPECT_EQ(kept.KeptCount(), 0u) << "nothing is kept at a run's end";
    }
    firstFresh = kept.FreshBytes() - firstFresh;
    const std::size_t keptBytes = kept.KeptBytes();
    EXPECT_GT(keptBytes, 0u);

    std::size_t secondFresh = kept.FreshBytes();
    {
        const std::unique_ptr<BusloadRun> second = evaluate();
        secondFresh = kept.FreshBytes() - secondFresh;
        EXPECT_EQ(valuesOf(*second), before);
    }
    // The second run may take at most half the new memory of the first. The exact share depends on
    // which arrays fit, so no fixed number is expected.
    EXPECT_LE(secondFresh * 2, firstFresh) << "first " << firstFresh << ", second " << secondFresh;
    // An equal amount afterwards shows that the store does not grow from one run to the next.
    EXPECT_EQ(kept.KeptBytes(), keptBytes);
}

// What a run does not take back (arrays of another network's results, of other sizes) is freed at its
// end: no more stays kept than the last run's results hold.
TEST(BusloadEvaluate, ArraysARunDoesNotTakeBackAreFreedAtItsEnd)
{
    VKeptArrays& kept = VKeptArrays::Shared();
    kept.Release();
    VBusloadOptions options;
    options.mBaudRate = 500000;
    std::size_t lastCount = 0;
    // The common periods with B are 7, 21 and 7 ms, so B is sent once, three times and once. The
    // arrays one run leaves behind do not all suit the next.
    for (const std::uint32_t cycle : { 1u, 3u, 1u }) {
        SCOPED_TRACE(cycle);
        ModelBuilder builder(2);
        builder.Message("A", 0x100, cycle, 0, { 1 }).Message("B", 0x200, 7, 1, { 0 });
        {
            auto run = std::make_unique<BusloadRun>();
            prepare(*run, builder, options);
            ASSERT_EQ(run->code, kBusloadReady);
            run->computation.Evaluate(options, run->status, run->results, run->input);
            // While the run is still alive its own arrays are in use, so a count of 0 means that
            // the leftovers of the previous run have been freed.
            EXPECT_EQ(kept.KeptCount(), 0u);
            lastCount = 0;
            // Counts one for each array that really holds memory, up to three per result. An empty
            // vector has a capacity of 0 and leaves nothing to keep.
            for (const VBusloadMessageResult& result : run->results)
                lastCount += (result.mSendings.capacity() != 0) + (result.mLatencyChart.Values().capacity() != 0)
                    + (result.mTxDelayChart.Values().capacity() != 0);
        }
        // The results' arrays and the computation's charts'.
        EXPECT_GE(kept.KeptCount(), lastCount);
    }
    kept.Release();
    EXPECT_EQ(kept.KeptCount(), 0u);
    EXPECT_EQ(kept.KeptBytes(), 0u);
}

TEST(BusloadResult, ColumnsOfExcludedAndExtendedResults)
{
    // The key is built as for an extended frame, identifier times two plus one. The column text
    // undoes this and shows eight digits with an x at the end. The last argument marks the message
    // as not considered, which leaves the value columns blank.
    VBusloadMessageResult extended(nullptr, "Ext", false, 0x123u * 2 + 1, kBusloadSpontaneous, false);
    extended.mStatus = kBusloadOptionOff;
    EXPECT_EQ(extended.GetColumnText(0), "Ext");
    EXPECT_EQ(extended.GetColumnText(1), "0x00000123x");
    EXPECT_EQ(extended.GetColumnText(2), "Spontaneous");
    for (int column = 3; column <= 17; ++column)
        EXPECT_EQ(extended.GetColumnText(column), "") << column;
    EXPECT_EQ(extended.GetColumnText(18), "option off");
    EXPECT_EQ(extended.GetColumnText(21), "");
    EXPECT_EQ(extended.GetTextColor(), (VBusloadColour{ 0x84, 0x84, 0x84 }));
    VBusloadMessageResult silent(nullptr, "S", true, 1u << 19, kBusloadPeriodic, true);
    silent.mStatus = kBusloadNoReceivers;
    silent.mLatencyChart.AddValue(1);
    // A message without receivers is still simulated but shown in blue. Having a sending and no
    // inversions, it shows a rate of 0 in column 14 and not a blank.
    EXPECT_EQ(silent.GetTextColor(), (VBusloadColour{ 0, 0, 0xFF }));
    EXPECT_EQ(silent.GetColumnText(14), "0");
}

// A considered result of two sendings with two inversions: every column's text, the charts' titles
// and their baskets.
TEST(BusloadResult, ColumnsOfAConsideredResult)
{
    VBusloadMessageResult r(nullptr, "Engine", true, 0x100u << 19, kBusloadPeriodic, true);
    r.mStatus = kBusloadAccepted;
    r.mCycleTime = 20;
    r.mStartDelay = 3;
    r.mRequiredLatency = 10;
    r.mTransferTime = 266;
    r.mSenderNode = "N1";
    r.mSenderEcu = "Gateway";
    // Columns 11, 12, 15 and 16 are percentages of the required 10 ms: delays of 0.5 and 2.5 give
    // 5 and 25, inversions of 1 and 3 give 10 and 30. The transfer time of 266 us is shown as
    // 0.266 ms.
    for (double latency : { 1.0, 2.0 })
        r.mLatencyChart.AddValue(latency);
    for (double delay : { 0.5, 2.5 })
        r.mTxDelayChart.AddValue(delay);
    for (double inversion : { 1.0, 3.0 })
        r.mPriorityInversionChart.AddValue(inversion);
    std::vector<std::string> texts;
    for (int column = 0; column < GetBusloadColumnCount(); ++column)
        texts.push_back(r.GetColumnText(column));
    // Relative columns over the required 10 ms; two inversions per two sendings are 100 %.
    EXPECT_EQ(texts, (std::vector<std::string> { "Engine", "0x100", "Periodic", "20", "3", "10", "2", "1", "2", "0.5",
                         "2.5", "5", "25", "2", "100", "10", "30", "0.266", "accepted", "N1", "Gateway" }));
    EXPECT_EQ(r.mLatencyChart.Title(), "Engine");
    EXPECT_EQ(r.mTxDelayChart.Title(), "Engine");
    EXPECT_EQ(r.mPriorityInversionChart.Title(), "priority inversions");
    for (const VHistogramChart* chart : { &r.mLatencyChart, &r.mTxDelayChart, &r.mPriorityInversionChart })
        EXPECT_EQ(chart->BasketCount(), 25u);
}

TEST(BusloadResult, ColumnTitlesAndWidths)
{
    EXPECT_EQ(GetBusloadColumnCount(), 21);
    EXPECT_EQ(GetBusloadColumnTitle(0), "Message");
    EXPECT_EQ(GetBusloadColumnTitle(3), "Cycle Time [ms]");
    EXPECT_EQ(GetBusloadColumnTitle(20), "ECU");
    // Column 21 is one past the last and -1 lies before the first; both give an empty title.
    EXPECT_EQ(GetBusloadColumnTitle(21), "");
    EXPECT_EQ(GetBusloadColumnTitle(-1), "");
    EXPECT_EQ(GetBusloadColumnWidth(0), 250);
    EXPECT_EQ(GetBusloadColumnWidth(1), 55);
    EXPECT_EQ(GetBusloadColumnWidth(18), 100);
    EXPECT_EQ(GetBusloadColumnWidth(5), 50);
    // Each column a list shows, with its neighbours.
    const std::pair<int, int> widths[] { { 2, 100 }, { 3, 50 }, { 17, 50 }, { 19, 250 }, { 20, 250 } };
    for (const auto& [column, width] : widths)
        EXPECT_EQ(GetBusloadColumnWidth(column), width) << "column " << column;
}

TEST(BusloadResult, ListOrder)
{
    // Each result gets latencies 1, 2, 3 and so on, one per sending, so its greatest latency
    // equals its number of sendings. The key serves to recognise it in the expected orders.
    auto make = [](const std::string& name, std::uint32_t key, int status, unsigned sendings) {
        VBusloadMessageResult r(nullptr, name, true, key, 0, true);
        r.mStatus = status;
        for (unsigned i = 0; i < sendings; ++i)
            r.mLatencyChart.AddValue(1.0 + i);
        return r;
    };
    std::vector<VBusloadMessageResult> all = { make("b", 3, 0, 2), make("a", 2, 2, 0), make("c", 1, 0, 0),
        make("ab", 4, 0, 1), make("b", 5, 1, 3) };
    auto order = [&](int column, bool ascending) {
        std::vector<const VBusloadMessageResult*> list;
        for (const auto& r : all)
            list.push_back(&r);
        // The direction is passed to the comparison, and the sorted list is not reversed. Equal
        // names therefore stay in their order both ways: the two b come as 3, 5 in either
        // direction.
        std::stable_sort(list.begin(), list.end(), [&](const auto* x, const auto* y) {
            return BusloadResultLess(*x, *y, column, ascending);
        });
        std::vector<std::uint32_t> keys;
        for (const auto* r : list)
            keys.push_back(r->mKey);
        return keys;
    };
    EXPECT_EQ(order(0, true), (std::vector<std::uint32_t>{ 2, 4, 3, 5, 1 })) << "names, stable for the two b";
    EXPECT_EQ(order(0, false), (std::vector<std::uint32_t>{ 1, 3, 5, 4, 2 }));
    // The message with key 2 has status 2 and is excluded, so it stays last in both directions.
    // Status 1, without receivers, still counts as simulated, and key 5 is sorted by its three
    // sendings.
    EXPECT_EQ(order(6, true), (std::vector<std::uint32_t>{ 1, 4, 3, 5, 2 })) << "excluded last";
    EXPECT_EQ(order(6, false), (std::vector<std::uint32_t>{ 5, 3, 4, 1, 2 })) << "excluded last either way";
    EXPECT_EQ(order(8, true), (std::vector<std::uint32_t>{ 4, 3, 5, 1, 2 })) << "without sendings after";
    std::vector<const VBusloadMessageResult*> list;
    for (const auto& r : all)
        list.push_back(&r);
    // The default order is by status and then by key: 1, 3 and 4 with status 0, then 5 with status
    // 1, then 2 with status 2.
    SortBusloadResults(list);
    std::vector<std::uint32_t> keys;
    for (const auto* r : list)
        keys.push_back(r->mKey);
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{ 1, 3, 4, 5, 2 }));
}

// Every sortable column in both directions; equal values keep their order (B and D share a key, a
// type and a sender, A and C a cycle time), so a comparison that also answers true for equals shows.
TEST(BusloadResult, EachColumnSortsBothWaysAndKeepsEqualsInOrder)
{
    struct Row
    {
        const char* name;
        std::uint32_t key;
        int type;
        std::uint32_t cycle;
        std::uint32_t transfer;
        int status;
        const char* node;
        const char* ecu;
        std::vector<double> latencies;
    };
    const Row rows[] = { { "A", 7, 2, 20, 3000, 0, "b", "y", { 4, 6 } }, { "B", 5, 0, 10, 1000, 1, "a", "y", {} },
        { "C", 9, 1, 20, 2000, 0, "c", "x", { 2 } }, { "D", 5, 2, 5, 500, 3, "a", "z", {} } };
    std::vector<VBusloadMessageResult> all;
    for (const Row& row : rows) {
        VBusloadMessageResult r(nullptr, row.name, true, row.key, row.type, true);
        r.mCycleTime = row.cycle;
        r.mTransferTime = row.transfer;
        r.mStatus = row.status;
        r.mSenderNode = row.node;
        r.mSenderEcu = row.ecu;
        for (double latency : row.latencies)
            r.mLatencyChart.AddValue(latency);
        all.push_back(r);
    }
    struct Case
    {
        int column;
        bool ascending;
        const char* order;
    };
    // D has status 3 and was not simulated. In the columns of cycle time, latency, inversions and
    // transfer time it comes last in either direction, although its cycle of 5 is the smallest. By
    // identifier, type, status, node and ECU it is placed by its value.
    const Case cases[] = {
        { 1, true, "BDAC" }, { 1, false, "CABD" }, // identifier
        { 2, true, "BCAD" }, { 2, false, "ADCB" }, // type
        { 3, true, "BACD" }, { 3, false, "ACBD" }, // cycle time, D not simulated stays last
        { 7, true, "CABD" }, { 7, false, "ACBD" }, // least latency, B without sendings after the sent
        { 16, true, "ACBD" }, // inversions all 0: sent before unsent
        { 17, true, "BCAD" }, { 17, false, "ACBD" }, // transfer time, sendings do not matter
        { 18, true, "ACBD" }, { 18, false, "DBAC" }, // status
        { 19, true, "BDAC" }, { 19, false, "CABD" }, // sending node
        { 20, true, "CABD" }, { 20, false, "DABC" }, // sending ECU
        { 21, true, "ABCD" }, { 21, false, "ABCD" }, // no such column: kept as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "column " << c.column << (c.ascending ? " up" : " down"));
        std::vector<const VBusloadMessageResult*> list;
        for (const auto& r : all)
            list.push_back(&r);
        std::stable_sort(list.begin(), list.end(),
            [&](const auto* x, const auto* y) { return BusloadResultLess(*x, *y, c.column, c.ascending); });
        std::string names;
        // Each name is a single letter, so the joined text can be compared directly with the
        // expected order.
        for (const auto* r : list)
            names += r->mName;
        EXPECT_EQ(names, c.order);
    }
}

TEST(BusloadList, FirstOrderAndHeaderClicks)
{
    auto make = [](const std::string& name, std::uint32_t key, int status) {
        VBusloadMessageResult r(nullptr, name, true, key, 0, true);
        r.mStatus = status;
        return r;
    };
    const std::vector<VBusloadMessageResult> results = { make("x", 3, 2), make("b", 2, 0), make("a", 9, 0),
        make("c", 1, 1) };
    // The model starts without a sort column, so the first order seen is the one that
    // FillBusloadList gives it.
    VFastListModel model(VFastListModel::kNoSortColumn, false);
    auto lines = FillBusloadList(model, results);
    ASSERT_EQ(model.Count(), 4u);
    auto names = [&] {
        std::string text;
        for (std::size_t i = 0; i < model.Count(); ++i)
            text += model.CellText(static_cast<long>(i), 0);
        return text;
    };
    EXPECT_EQ(names(), "bacx") << "status, then key";
    // The first click on a column sorts upwards and the second click on the same column turns the
    // direction round. Excluded lines are not held at the end when sorting by name, so x comes
    // first after the second click.
    model.ClickColumn(0);
    EXPECT_EQ(names(), "abcx");
    model.ClickColumn(0);
    EXPECT_EQ(names(), "xcba");
    EXPECT_EQ(static_cast<const VBusloadResultLine&>(model.Line(0)).TextColour(), (VListColour{ 0x84, 0x84, 0x84 }));
    const auto columns = BusloadListColumns();
    ASSERT_EQ(columns.size(), 21u);
    EXPECT_EQ(columns[0].title, "Message");
    EXPECT_EQ(columns[0].width, 250);
}

} // namespace
} // namespace editor
