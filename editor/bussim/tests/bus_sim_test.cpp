// The kernel against runs traced by hand: every expected time below follows from the rules of release,
// preparation, arbitration, transmission and processing, step by step.
#include "editor/bussim/bus_sim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace editor {
namespace {

// Checks the bus simulation kernel by running small message sets and comparing the results with
// times worked out in advance. The helpers build a message that is prepared for 1 and sent for 10
// time units unless told otherwise, gather messages into a set and run it into a new result. Early
// tests call the period and release arithmetic directly; later ones read whole runs, addressing an
// instance by its index first and its message second. The last ones cover reuse, freeing and
// refused sets. A message carries one receive time per node, and 0 there means the node does not
// receive it.
BusSimMessage message(std::uint32_t id, int sender, std::uint32_t cycle,
    std::vector<std::uint32_t> receiveTimes, std::uint32_t offset = 0, std::uint32_t transmission = 10)
{
    BusSimMessage m;
    m.identifier = id;
    m.sender = sender;
    m.cycle = cycle;
    m.offset = offset;
    m.preparationTime = 1;
    m.transmissionTime = transmission;
    m.maxLatency = 1000;
    m.receiveTimes = std::move(receiveTimes);
    return m;
}

// A message's position in the vector is the message index used throughout the results. The node
// count must equal the length of each message's receive times, or the run refuses the set.
BusSimMessageSet setOf(std::uint16_t nodes, std::vector<BusSimMessage> messages, bool replacement = false)
{
    BusSimMessageSet set;
    set.nodeCount = nodes;
    set.messages = std::move(messages);
    set.bufferReplacement = replacement;
    return set;
}

// The kernel takes the receive buffer capacity from the result, so it is set before the run.
// EXPECT is used because gtest's ASSERT macros cannot return from a function that has a return
// value.
BusSimResult run(const BusSimMessageSet& set, std::uint32_t capacity = 5)
{
    BusSimResult result;
    result.receiveBufferCapacity = capacity;
    EXPECT_EQ(BusSimRun(set, result) % 1000, 0);
    return result;
}

// K is the least common multiple divided by the smallest cycle, at most 60000, and the end time is
// K times that cycle. For 7 and 600000 the quotient is 600000, so K is cut to 60000 and the run
// ends at 60000 * 7 = 420000. For 100000 and 99999 even 60000 instances would pass 32 bits, so K
// drops to 42950, the last value whose product with 99999 still fits.
TEST(BusSim, Hyperperiod)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> cycles;
        double lcm;
        std::uint16_t k;
        std::uint32_t endTime;
    };
    const Case cases[] = {
        { "10 and 15", { 10, 15 }, 30, 3, 30 },
        { "7 and 600000", { 7, 600000 }, 4200000, 60000, 420000 },
        { "one message", { 100 }, 100, 1, 100 },
        { "smallest cycle not first", { 600000, 7 }, 4200000, 60000, 420000 },
        { "just below the cap", { 1, 59999 }, 59999, 59999, 59999 },
        { "end time beyond 32 bits keeps fewer instances", { 100000, 99999 }, 9999900000.0, 42950,
            4294957050u },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusSimMessageSet set;
        for (std::uint32_t cycle : c.cycles)
            set.messages.push_back(message(1, 0, cycle, { 0 }));
        set.nodeCount = 1;
        // Starts at 0, a value no case expects, so a K that was not written is noticed.
        std::uint16_t k = 0;
        EXPECT_EQ(BusSimHyperperiod(set, k), c.endTime);
        EXPECT_EQ(k, c.k);
        EXPECT_DOUBLE_EQ(BusSimCycleLcm(set, 1.0), c.lcm);
    }
    BusSimMessageSet set;
    set.messages.push_back(message(1, 0, 2000000, { 0 }));
    set.messages.push_back(message(1, 0, 3000000, { 0 }));
    // The second argument divides the result: the multiple of 2000000 and 3000000 is 6000000,
    // which reads as 6 in units of a million.
    EXPECT_DOUBLE_EQ(BusSimCycleLcm(set, 1000000.0), 6.0);
}

TEST(BusSim, HyperperiodBeyond64Bits)
{
    BusSimMessageSet set;
    set.nodeCount = 1;
    // Three different primes just below 2^32 have their product, about 2^96, as least common
    // multiple. A double could hold that, yet the result is infinity once the multiple leaves 64
    // bits.
    for (std::uint32_t prime : { 4294967291u, 4294967279u, 4294967231u })
        set.messages.push_back(message(1, 0, prime, { 0 }));
    EXPECT_TRUE(std::isinf(BusSimCycleLcm(set, 1.0)));
    std::uint16_t k = 0;
    // Twice the smallest cycle no longer fits in 32 bits, so a single instance remains and the run
    // lasts exactly one cycle.
    EXPECT_EQ(BusSimHyperperiod(set, k), 4294967231u);
    EXPECT_EQ(k, 1);
}

// Release time and instance lookup are inverses: the lookup gives the latest instance released at
// or before a time, and nothing before the first release.
TEST(BusSim, ReleasePattern)
{
    BusSimMessage periodic = message(1, 0, 10, { 0 }, 5);
    EXPECT_EQ(BusSimInstanceAt(periodic, 4), std::nullopt);
    EXPECT_EQ(BusSimInstanceAt(periodic, 5), 0u);
    // One tick before the next release still belongs to the running instance; the release at 15
    // switches to the next one.
    EXPECT_EQ(BusSimInstanceAt(periodic, 14), 0u);
    EXPECT_EQ(BusSimInstanceAt(periodic, 15), 1u);
    EXPECT_EQ(BusSimInstanceAt(periodic, 25), 2u);
    for (std::uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(BusSimReleaseTime(periodic, k), 5u + 10u * k);

    // Instance k of a burst message is released at (k / 3) * 100 + (k % 3) * 10 here: k = 4 is the
    // second release of the second burst, at 100 + 10 = 110.
    BusSimMessage burst = message(1, 0, 10, { 0 });
    burst.burstCount = 3;
    burst.burstPeriod = 100;
    const std::uint64_t releases[] = { 0, 10, 20, 100, 110, 120 };
    for (std::uint32_t k = 0; k < 6; ++k)
        EXPECT_EQ(BusSimReleaseTime(burst, k), releases[k]) << k;
    EXPECT_EQ(BusSimInstanceAt(burst, 25), 2u);
    // In the gap between bursts the last release of the finished burst stays current, here the one
    // at 20.
    EXPECT_EQ(BusSimInstanceAt(burst, 95), 2u);
    EXPECT_EQ(BusSimInstanceAt(burst, 100), 3u);
    EXPECT_EQ(BusSimInstanceAt(burst, 119), 4u);

    // Offset plus cycle is just under 2^33, so release times have to be computed in 64 bits even
    // though the inputs have 32.
    BusSimMessage huge = message(1, 0, 0xFFFFFFFFu, { 0 }, 0xFFFFFFFFu);
    EXPECT_EQ(BusSimReleaseTime(huge, 1), 0x1FFFFFFFEull);
    EXPECT_EQ(BusSimGcd(12, 18), 6u);
    EXPECT_EQ(BusSimGcd(7, 600000), 1u);
}

// A burst count without a burst period, or a period without a count, makes no bursts: the message is
// released every cycle from its offset.
TEST(BusSim, HalfABurstSettingReleasesEveryCycle)
{
    struct Case
    {
        const char* name;
        std::uint8_t count;
        std::uint32_t period;
    };
    for (const Case c : { Case { "count without period", 3, 0 }, Case { "period without count", 0, 100 },
             Case { "neither", 0, 0 } }) {
        SCOPED_TRACE(c.name);
        BusSimMessage m = message(1, 0, 10, { 0 }, 5);
        m.burstCount = c.count;
        m.burstPeriod = c.period;
        for (std::uint32_t k = 0; k < 12; ++k)
            EXPECT_EQ(BusSimReleaseTime(m, k), 5u + 10u * k) << k;
        EXPECT_EQ(BusSimInstanceAt(m, 4), std::nullopt);
        // A step of 7 against a cycle of 10 visits times at different distances from a release,
        // not only the releases themselves.
        for (std::uint32_t t = 5; t < 130; t += 7)
            EXPECT_EQ(BusSimInstanceAt(m, t), (t - 5) / 10) << t;
        // The releases are 5, 15, up to 125, and 125 is still before the end time 126: 13
        // instances, well under the limit of 100.
        EXPECT_EQ(BusSimReleasedInstances(m, 126, 100), 13u);
    }
}

// One more than the largest index below k released before the end time, found by trying every index.
std::uint32_t releasedByTrying(const BusSimMessage& m, std::uint32_t endTime, std::uint32_t k)
{
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < k; ++i)
        if (BusSimReleaseTime(m, i) < endTime)
            count = i + 1;
    return count;
}

// The count is the highest released index plus one, cut to K, and the end time itself is excluded:
// a cycle of 10 ending at 100 gives 10 instances, as the release at 100 is out. With cycle 3,
// offset 1 and a burst period of 1, burst 18 starts at 19, the last start before 20, and its
// second release at 22 is too late, hence 18 * 255 + 1.
TEST(BusSim, InstancesReleasedBeforeTheEnd)
{
    struct Case
    {
        const char* name;
        std::uint32_t cycle, offset, burstPeriod;
        std::uint8_t burstCount;
        std::uint32_t endTime, k;
        std::uint32_t count;
    };
    const Case cases[] = {
        { "one release per cycle", 10, 0, 0, 0, 100, 60000, 10 },
        { "a release at the end time is not in the run", 10, 0, 0, 0, 101, 60000, 11 },
        { "offset", 10, 5, 0, 0, 100, 60000, 10 },
        { "offset just before the end", 10, 99, 0, 0, 100, 60000, 1 },
        { "offset at the end", 10, 100, 0, 0, 100, 60000, 0 },
        { "offset beyond the end", 10, 4000, 0, 0, 100, 60000, 0 },
        { "capped at K", 1, 0, 0, 0, 100, 7, 7 },
        { "end time 0", 10, 0, 0, 0, 0, 60000, 0 },
        { "burst count without a period", 10, 0, 0, 3, 100, 60000, 10 },
        { "bursts", 10, 0, 100, 3, 130, 60000, 6 },
        { "bursts, the end inside a burst", 10, 0, 100, 3, 115, 60000, 5 },
        { "bursts, the end between bursts", 10, 0, 100, 3, 95, 60000, 3 },
        { "overlapping bursts", 2, 0, 5, 3, 10, 60000, 6 },
        { "overlapping bursts, one step a cycle", 3, 1, 1, 255, 20, 60000, 18 * 255 + 1 },
        { "largest times", 1, 0, 1, 255, 0xFFFFFFFFu, 60000, 60000 },
        { "largest cycle", 0xFFFFFFFFu, 0, 0, 0, 0xFFFFFFFFu, 60000, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusSimMessage m = message(1, 0, c.cycle, { 0 }, c.offset);
        m.burstPeriod = c.burstPeriod;
        m.burstCount = c.burstCount;
        EXPECT_EQ(BusSimReleasedInstances(m, c.endTime, c.k), c.count);
        // Checks the table as well as the kernel, since the expected count must also be what the
        // plain search finds.
        EXPECT_EQ(releasedByTrying(m, c.endTime, c.k), c.count);
    }
}

TEST(BusSim, RecordsKeptPerMessageUpToItsReleases)
{
    // K = 10 from the cycles 10 and 100; the slow message releases once, the late one never.
    const BusSimMessageSet set = setOf(2,
        { message(0x10, 0, 10, { 0, 1 }, 0, 2), message(0x20, 1, 100, { 1, 0 }, 0, 2),
            message(0x30, 1, 100, { 1, 0 }, 100, 2) });
    // The end time is 100, so the message with offset 100 would first be released exactly at the
    // end and gets no record.
    BusSimResult result = run(set);
    ASSERT_EQ(result.instanceCount, 10);
    EXPECT_EQ(result.RecordedInstances(0), 10u);
    EXPECT_EQ(result.RecordedInstances(1), 1u);
    EXPECT_EQ(result.RecordedInstances(2), 0u);
    EXPECT_EQ(result.instances.size(), 3u);
    // The tenth release of the fast message, 9 * 10, is the last one before the end time.
    EXPECT_EQ(result.Instance(9, 0).release, 90u);
    EXPECT_EQ(result.Instance(0, 1).transmissionEnd, 5u); // after message 0's first frame
    // Beyond the records an instance reads as never released.
    for (std::uint32_t m : { 1u, 2u }) {
        const BusSimInstance& none = result.Instance(3, m);
        EXPECT_EQ(none.release, 0u);
        EXPECT_EQ(none.transmissionEnd, 0u);
        // The highest 32-bit value stands for a blocking that never began, because 0 is a valid
        // time.
        EXPECT_EQ(none.blockingStart, 0xFFFFFFFFu);
        EXPECT_FALSE(none.blocked);
    }
    // A message's records freed once read.
    result.FreeInstances(0);
    result.FreeInstances(7); // no such message
    EXPECT_EQ(result.RecordedInstances(0), 0u);
    EXPECT_EQ(result.instances[0].capacity(), 0u); // the memory goes back, not only the size
    EXPECT_EQ(result.Instance(9, 0).release, 0u);
    EXPECT_EQ(result.RecordedInstances(1), 1u);
    // Rerun into the same result: the records are sized and filled afresh.
    result.Record(0, 1).release = 77;
    BusSimRun(set, result);
    EXPECT_EQ(result.RecordedInstances(0), 10u);
    EXPECT_EQ(result.Instance(9, 0).release, 90u);
    EXPECT_EQ(result.Instance(0, 1).release, 0u);
    EXPECT_EQ(result.Instance(0, 1).transmissionEnd, 5u);
    // A smaller set into the same result: with one message, K falls to 1, and the records of the
    // messages that are gone must disappear too.
    BusSimRun(setOf(2, { message(0x10, 0, 10, { 0, 1 }, 0, 2) }), result);
    EXPECT_EQ(result.RecordedInstances(0), 1u);
    EXPECT_EQ(result.RecordedInstances(1), 0u);
    EXPECT_EQ(result.instances.size(), 1u);
    EXPECT_EQ(result.Instance(0, 0).transmissionEnd, 3u);
    EXPECT_EQ(BusSimResult {}.Instance(0, 0).transmissionEnd, 0u); // before any run
}

TEST(BusSim, BurstsAreReleasedInARun)
{
    BusSimMessage burst = message(0x10, 0, 10, { 0 });
    burst.burstCount = 3;
    burst.burstPeriod = 100;
    burst.transmissionTime = 2;
    // The second message stretches the run to 130 (K = 13).
    const BusSimMessageSet set = setOf(1, { burst, message(0x20, 0, 130, { 0 }, 0, 2) });
    // Both messages are ready at 1 and the burst message has the lower identifier, so the other
    // frame goes out from 3 to 5 and delays no burst frame.
    const BusSimResult result = run(set);
    EXPECT_EQ(result.instanceCount, 13);
    EXPECT_EQ(result.endTime, 130u);
    const std::uint32_t releases[] = { 0, 10, 20, 100, 110, 120 };
    for (std::uint32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(result.Instance(k, 0).release, releases[k]) << k;
        EXPECT_EQ(result.Instance(k, 0).transmissionEnd, releases[k] + 3) << k; // prepared for 1, sent for 2
    }
    // Instance 6 would start the third burst at 200, after the end time 130, so it reads as never
    // sent.
    EXPECT_EQ(result.Instance(6, 0).transmissionEnd, 0u);
    // Six instances were prepared and the last index is 5, so the counter holds a number of events
    // followed by the latest instance.
    EXPECT_EQ(result.preparation[0], (BusSimCounter { 6, 5 }));
    EXPECT_EQ(result.transmission[0], (BusSimCounter { 6, 5 }));
}

TEST(BusSim, ReleasesBeyondTheRecordsAreLeftOut)
{
    // Overlapping bursts release six instances before the end time 10, but K is 5.
    BusSimMessage burst = message(0x10, 0, 2, { 0 }, 0, 1);
    burst.burstCount = 3;
    burst.burstPeriod = 5;
    // The smallest cycle is 2 and the common multiple 10, giving K = 10 / 2 = 5. Bursts are not
    // part of that calculation, which is how a message can have more releases than records.
    const BusSimResult result = run(setOf(1, { burst, message(0x20, 0, 10, { 0 }, 0, 1) }));
    EXPECT_EQ(result.instanceCount, 5);
    EXPECT_EQ(result.endTime, 10u);
    const std::uint32_t releases[] = { 0, 2, 4, 5, 7 };
    for (std::uint32_t k = 0; k < 5; ++k)
        EXPECT_EQ(result.Instance(k, 0).release, releases[k]) << k;
    // The sixth release, at 5 + 2 * 2 = 9, comes before the end time but has no record, so index 4
    // is the last one prepared.
    EXPECT_EQ(result.preparation[0].last, 4);
    // Records up to K for the burst message, one for the other (released at 0 only).
    EXPECT_EQ(result.RecordedInstances(0), 5u);
    EXPECT_EQ(result.RecordedInstances(1), 1u);
    EXPECT_EQ(result.instances.size(), 2u);
}

// Both frames are released at 0 and enter their buffers at 1. The lower identifier takes the bus
// from 1 to 11 and the other follows from 11 to 21.
TEST(BusSim, LowerIdentifierWinsAndTheNextFrameFollowsAtOnce)
{
    // Node 0 sends 0x200, node 1 sends 0x100; each receives the other's frame.
    BusSimMessage high = message(0x100, 1, 100, { 1, 0 });
    high.maxLatency = 12;
    const BusSimMessageSet set = setOf(2, { message(0x200, 0, 100, { 0, 1 }), high });
    const BusSimResult result = run(set);
    EXPECT_EQ(result.endTime, 100u);

    const BusSimInstance& low = result.Instance(0, 0);
    const BusSimInstance& first = result.Instance(0, 1);
    EXPECT_EQ(first.bufferRequest, 1u);
    EXPECT_EQ(first.bufferEntry, 1u);
    EXPECT_EQ(first.transmissionEnd, 11u);
    EXPECT_EQ(low.bufferEntry, 1u);
    EXPECT_EQ(low.transmissionEnd, 21u); // started at 11, when the first ended
    EXPECT_FALSE(low.blocked);
    EXPECT_EQ(result.ReceptionTime(0, 1, 0), 11u);
    // Processing at the receiver starts with the reception at 11 and takes the receive time 1.
    EXPECT_EQ(result.ProcessingEnd(0, 1, 0), 12u);
    EXPECT_EQ(result.ReceptionTime(0, 0, 1), 21u);
    EXPECT_EQ(result.ProcessingEnd(0, 0, 1), 22u);
    EXPECT_EQ(result.ReceptionTime(0, 0, 0), 0u); // not a receiver

    // Busy from 1 to 21 without a break at 11; the end time closes the list.
    EXPECT_EQ(result.busyTimeline, (std::set<std::uint32_t> { 0, 1, 21, 100 }));
    // Processed at 12 = release 0 + latency 12: late.
    EXPECT_EQ(result.lateFrames, (std::vector<BusSimLateFrame> { { 12, 12, 0, 1, 0 } }));
    EXPECT_TRUE(result.lostFrames.empty());
    // Counters per receiver lie in one flat array at message * node count + node, so this is
    // message 1 at node 0.
    EXPECT_EQ(result.reception[1 * 2 + 0], (BusSimCounter { 1, 0 }));
}

// With equal identifiers the sender's node number decides, whatever the order in the set: message
// 1 comes from node 0 and is sent first.
TEST(BusSim, EqualIdentifiersGoToTheLowerNode)
{
    // The message of node 1 comes first in the list; node 0's frame still wins.
    const BusSimMessageSet set
        = setOf(2, { message(0x100, 1, 100, { 0, 0 }), message(0x100, 0, 100, { 0, 0 }) });
    const BusSimResult result = run(set);
    EXPECT_EQ(result.Instance(0, 1).transmissionEnd, 11u);
    EXPECT_EQ(result.Instance(0, 0).transmissionEnd, 21u);
}

// A node prepares its next frame only after its last one has left the bus, so the frames end at
// 11, 22 and 33 with a gap of 1 between them. Node 1 processes the first from 11 to 61 and holds
// the second from 22. The third finds the one place taken at 33 and is lost.
TEST(BusSim, FullReceiveBufferLosesTheFrame)
{
    // Node 0 sends three frames to node 1, which holds one received frame while it processes another.
    std::vector<BusSimMessage> messages
        = { message(1, 0, 1000, { 0, 50 }), message(2, 0, 1000, { 0, 50 }), message(3, 0, 1000, { 0, 50 }) };
    messages[0].maxLatency = 61;
    messages[1].maxLatency = 112;
    const BusSimResult result = run(setOf(2, messages), 1);

    EXPECT_EQ(result.Instance(0, 0).transmissionEnd, 11u);
    EXPECT_EQ(result.Instance(0, 1).transmissionEnd, 22u);
    EXPECT_EQ(result.Instance(0, 2).transmissionEnd, 33u);
    // The entry reads time 33, node 1, message 2, instance 0.
    EXPECT_EQ(result.lostFrames, (std::vector<BusSimLostFrame> { { 33, 1, 2, 0 } }));
    EXPECT_EQ(result.ReceptionTime(0, 2, 1), 0u);
    EXPECT_EQ(result.ProcessingEnd(0, 0, 1), 61u);
    // The held frame starts only when the first is finished: 61 + 50 = 111.
    EXPECT_EQ(result.ProcessingEnd(0, 1, 1), 111u);
    EXPECT_EQ(result.ProcessingEnd(0, 2, 1), 0u); // skipped without processing
    // The lost frame still counts as an arrival at the node, though it has neither a reception
    // time nor a processing end.
    EXPECT_EQ(result.reception[2 * 2 + 1], (BusSimCounter { 1, 0 }));
    // 61 is exactly release 0 + latency 61: late; 111 is before 0 + 112.
    EXPECT_EQ(result.lateFrames, (std::vector<BusSimLateFrame> { { 61, 61, 1, 0, 0 } }));
    // Each change of the bus, and the end time because the last change left it idle.
    EXPECT_EQ(result.busyTimeline, (std::set<std::uint32_t> { 0, 1, 11, 12, 22, 23, 33, 1000 }));
    // The times pair up as start and end of each idle stretch, here 0 to 1, 11 to 12, 22 to 23 and
    // 33 to 1000, so their number is even.
    EXPECT_EQ(result.busyTimeline.size() % 2, 0u);
}

// Node 1 keeps the bus busy from 1 to 21; node 0's low-priority frame waits in its buffer when its
// high-priority frame is released at 5.
BusSimMessageSet blockingSet(bool replacement)
{
    return setOf(2,
        { message(0x050, 1, 1000, { 0, 0 }, 0, 20), message(0x300, 0, 1000, { 0, 0 }),
            message(0x100, 0, 1000, { 0, 0 }, 5) },
        replacement);
}

// Without replacement the low frame keeps the buffer, wins the bus at 21 and ends at 31. Only then
// is the high frame prepared, for 1, so it enters the buffer at 32, finds the bus free and ends at
// 42.
TEST(BusSim, FrameBlockedBehindALowerPriorityFrame)
{
    const BusSimResult result = run(blockingSet(false));
    const BusSimInstance& busy = result.Instance(0, 0);
    const BusSimInstance& low = result.Instance(0, 1);
    const BusSimInstance& high = result.Instance(0, 2);
    EXPECT_EQ(busy.transmissionEnd, 21u);
    EXPECT_EQ(high.release, 5u);
    EXPECT_TRUE(high.blocked);
    EXPECT_EQ(high.blockingStart, 21u); // passed over when the low frame won at 21
    EXPECT_EQ(low.transmissionEnd, 31u);
    EXPECT_EQ(high.bufferEntry, 32u);
    EXPECT_EQ(high.blockingEnd, 32u); // when it won
    EXPECT_EQ(high.transmissionEnd, 42u);
    // The low frame also waited, from 1 to 21, but behind another node's frame of higher priority.
    // That is ordinary arbitration and does not count as blocking.
    EXPECT_FALSE(low.blocked);
    EXPECT_EQ(low.blockingStart, 0xFFFFFFFFu);
    EXPECT_EQ(low.blockingEnd, 0u);
}

// With replacement the high frame takes the buffer at 6 and wins as soon as the bus is free, at
// 21. The low frame follows from 31 to 41.
TEST(BusSim, BufferReplacementLetsTheHigherPriorityFrameIn)
{
    const BusSimResult result = run(blockingSet(true));
    const BusSimInstance& low = result.Instance(0, 1);
    const BusSimInstance& high = result.Instance(0, 2);
    EXPECT_FALSE(high.blocked);
    EXPECT_EQ(high.bufferRequest, 6u);
    EXPECT_EQ(high.bufferEntry, 6u);
    EXPECT_EQ(high.transmissionEnd, 31u); // wins at 21
    // The displaced frame keeps its first entry time and is not prepared again; otherwise the bus
    // would fall idle after 31.
    EXPECT_EQ(low.bufferEntry, 1u);
    EXPECT_EQ(low.transmissionEnd, 41u); // offered again after the high frame
    EXPECT_EQ(result.busyTimeline, (std::set<std::uint32_t> { 0, 1, 41, 1000 }));
}

TEST(BusSim, TimelineEndingBusyNeedsNoClosingTime)
{
    // One long frame that is still on the bus when the run ends.
    const BusSimResult result = run(setOf(1, { message(1, 0, 50, { 0 }, 0, 60) }));
    EXPECT_EQ(result.endTime, 50u);
    EXPECT_EQ(result.busyTimeline, (std::set<std::uint32_t> { 0, 1 }));
}

TEST(BusSim, RunStartsFromAFreshStateAndFreeReleasesTheRecords)
{
    const BusSimMessageSet set = blockingSet(false);
    BusSimResult result;
    result.receiveBufferCapacity = 5;
    // Leftovers in two lists, because a run treats them differently: the timeline starts over,
    // while late frames add up over several runs. A caller who wants one run's late frames has to
    // empty that list first.
    result.busyTimeline = { 7, 8, 9 };
    result.lateFrames.push_back({ 1, 1, 0, 0, 0 });
    BusSimRun(set, result);
    const BusSimResult fresh = run(set);
    EXPECT_EQ(result.busyTimeline, fresh.busyTimeline); // emptied first
    EXPECT_EQ(result.lateFrames.size(), fresh.lateFrames.size() + 1); // appended to
    BusSimRun(set, result);
    EXPECT_EQ(result.Instance(0, 2).transmissionEnd, fresh.Instance(0, 2).transmissionEnd);
    EXPECT_EQ(result.preparation, fresh.preparation);

    // Freeing drops the records and the arrays per receiver but leaves the busy timeline, which
    // can still be read afterwards.
    BusSimFreeResult(result);
    EXPECT_TRUE(result.instances.empty());
    // Freed, not only emptied.
    EXPECT_EQ(result.instances.capacity(), 0u);
    EXPECT_EQ(result.receptionTimes.capacity(), 0u);
    EXPECT_EQ(result.processingEnds.capacity(), 0u);
    EXPECT_EQ(result.reception.capacity(), 0u);
    EXPECT_EQ(result.RecordedInstances(0), 0u);
    EXPECT_TRUE(result.receptionTimes.empty());
    EXPECT_TRUE(result.reception.empty());
    EXPECT_FALSE(result.busyTimeline.empty());
    // Frees a copy, since the set itself is const.
    BusSimMessageSet owned = set;
    BusSimFreeMessages(owned);
    EXPECT_TRUE(owned.messages.empty());
}

// Each case makes one change to a valid set and compares the whole error text, which names the
// first message that breaks a rule. With a node count of 0, message 0 also has too many receive
// times, but its sender is checked first, so that is the error reported.
TEST(BusSim, SetBreakingAPreconditionIsRefusedBeforeTheRun)
{
    // Two nodes; the second message is changed by each case.
    struct Case
    {
        const char* name;
        // A lambda without captures converts to a plain function pointer, so the cases can stand
        // in a constant table.
        void (*change)(BusSimMessageSet&);
        const char* error; ///< nullptr: the set runs
    };
    const Case cases[] = {
        { "sender the last node", [](BusSimMessageSet& s) { s.messages[1].sender = 1; }, nullptr },
        { "sender the node count", [](BusSimMessageSet& s) { s.messages[1].sender = 2; },
            "bus simulation: message 1: sender 2 is not below the node count 2" },
        { "sender far out", [](BusSimMessageSet& s) { s.messages[1].sender = 70000; },
            "bus simulation: message 1: sender 70000 is not below the node count 2" },
        { "negative sender", [](BusSimMessageSet& s) { s.messages[1].sender = -1; },
            "bus simulation: message 1: sender -1 is not below the node count 2" },
        { "no nodes", [](BusSimMessageSet& s) { s.nodeCount = 0; },
            "bus simulation: message 0: sender 0 is not below the node count 0" },
        { "a receive time short", [](BusSimMessageSet& s) { s.messages[1].receiveTimes = { 3 }; },
            "bus simulation: message 1: 1 receive times for 2 nodes" },
        { "a receive time more",
            [](BusSimMessageSet& s) {
                s.messages[1].receiveTimes = { 3, 0, 2 };
            },
            "bus simulation: message 1: 3 receive times for 2 nodes" },
        { "more nodes than receive times", [](BusSimMessageSet& s) { s.nodeCount = 3; },
            "bus simulation: message 0: 2 receive times for 3 nodes" },
        { "cycle 0", [](BusSimMessageSet& s) { s.messages[1].cycle = 0; },
            "bus simulation: message 1: cycle 0, at least 1" },
        { "preparation time 0", [](BusSimMessageSet& s) { s.messages[1].preparationTime = 0; },
            "bus simulation: message 1: preparation time 0, at least 1" },
        { "transmission time 0", [](BusSimMessageSet& s) { s.messages[1].transmissionTime = 0; },
            "bus simulation: message 1: transmission time 0, at least 1" },
        { "65536 messages", [](BusSimMessageSet& s) { s.messages.resize(65536, s.messages[0]); },
            "bus simulation: 65536 messages, at most 65535" },
        { "no messages", [](BusSimMessageSet& s) { s.messages.clear(); }, nullptr },
    };
    const BusSimMessageSet good
        = setOf(2, { message(0x10, 0, 100, { 0, 5 }), message(0x20, 0, 100, { 0, 5 }) });
    // A finished run with real values; compared with an empty result, a refused run that cleared
    // something could pass unnoticed.
    const BusSimResult before = run(good);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusSimMessageSet set = good;
        c.change(set);
        BusSimResult result = before;
        if (!c.error) {
            EXPECT_NO_THROW(BusSimRun(set, result));
            // A set that runs replaces the old values, so the comparison with the earlier result
            // applies only to refused sets.
            continue;
        }
        try {
            BusSimRun(set, result);
            // Reached only when no exception came; without it a set that was wrongly accepted
            // would pass as long as the result looked the same.
            ADD_FAILURE() << "ran";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        // Refused before anything of the result was touched.
        EXPECT_EQ(result.endTime, before.endTime);
        EXPECT_EQ(result.busyTimeline, before.busyTimeline);
        EXPECT_EQ(result.preparation, before.preparation);
        EXPECT_EQ(result.reception, before.reception);
        EXPECT_EQ(result.Instance(0, 1).transmissionEnd, before.Instance(0, 1).transmissionEnd);
        EXPECT_EQ(result.receptionTimes, before.receptionTimes);
    }
}

} // namespace
} // namespace editor
