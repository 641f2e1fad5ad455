// The kernel against the earlier scan-based kernel on generated message sets of different shapes:
// every instance record, per-node time, counter, timeline entry and list entry must be the same.
#include "editor/bussim/bus_sim.h"
#include "editor/bussim/tests/bus_sim_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace editor {
namespace {

// A small deterministic generator, so that a set is the same on every standard library.
class SimRandom
{
public:
    explicit SimRandom(std::uint64_t seed)
        : mState(seed)
    {
    }
    std::uint64_t Next()
    {
        std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [low, high].
    std::uint32_t Between(std::uint32_t low, std::uint32_t high)
    {
        return low + static_cast<std::uint32_t>(Next() % (static_cast<std::uint64_t>(high) - low + 1));
    }
    bool Chance(int percent) { return Next() % 100 < static_cast<std::uint64_t>(percent); }

private:
    std::uint64_t mState;
};

struct SimShape
{
    const char* name;
    std::uint64_t seed;
    std::uint16_t nodes;
    std::uint16_t messages;
    std::vector<std::uint32_t> cycles; ///< each message takes one
    std::uint32_t minTransmission, maxTransmission;
    std::uint32_t maxPreparation;
    int receiverPercent;
    std::uint32_t maxReceiveTime;
    std::uint32_t maxOffset;
    std::uint32_t maxLatency;
    std::uint32_t identifierRange; ///< small: many equal identifiers
    int burstPercent;
    int overlappingBurstPercent; ///< of the bursts: later bursts start before earlier ones end
    std::uint32_t capacity;
    // What the set must provoke, so that the comparison covers those paths.
    bool expectLost;
    bool expectLate;
    bool expectBlocked;
};

BusSimMessageSet generateSimSet(const SimShape& shape, bool replacement)
{
    SimRandom random(shape.seed);
    BusSimMessageSet set;
    set.nodeCount = shape.nodes;
    set.bufferReplacement = replacement;
    for (std::uint16_t i = 0; i < shape.messages; ++i) {
        BusSimMessage m;
        // Every cycle once, then at random.
        m.cycle = i < shape.cycles.size()
            ? shape.cycles[i]
            : shape.cycles[random.Between(0, static_cast<std::uint32_t>(shape.cycles.size() - 1))];
        m.identifier = random.Between(0, shape.identifierRange);
        m.sender = static_cast<std::int32_t>(random.Between(0, shape.nodes - 1u));
        m.offset = random.Between(0, shape.maxOffset);
        m.maxLatency = random.Between(0, shape.maxLatency);
        m.preparationTime = random.Between(1, shape.maxPreparation);
        m.transmissionTime = random.Between(shape.minTransmission, shape.maxTransmission);
        m.frameFormat = static_cast<std::uint8_t>(random.Between(0, 8) | (random.Chance(30) ? 0x80 : 0));
        if (random.Chance(shape.burstPercent)) {
            m.burstCount = static_cast<std::uint8_t>(random.Between(1, 5));
            constexpr std::uint64_t kLargest = 0xFFFFFFFFu;
            const std::uint64_t span = static_cast<std::uint64_t>(m.cycle) * m.burstCount;
            m.burstPeriod = random.Chance(shape.overlappingBurstPercent)
                ? random.Between(1, static_cast<std::uint32_t>(std::min(span, kLargest)))
                : random.Between(static_cast<std::uint32_t>(std::min(span, kLargest)),
                    static_cast<std::uint32_t>(std::min(3 * span, kLargest)));
        }
        m.receiveTimes.resize(shape.nodes);
        for (std::uint32_t& time : m.receiveTimes)
            time = random.Chance(shape.receiverPercent) ? random.Between(1, shape.maxReceiveTime) : 0;
        set.messages.push_back(std::move(m));
    }
    return set;
}

bool sameRecord(const BusSimInstance& a, const BusSimInstance& b)
{
    return a.release == b.release && a.bufferRequest == b.bufferRequest && a.bufferEntry == b.bufferEntry
        && a.transmissionEnd == b.transmissionEnd && a.blockingStart == b.blockingStart
        && a.blockingEnd == b.blockingEnd && a.blocked == b.blocked;
}
template <typename T> bool sameRecord(const T& a, const T& b)
{
    return a == b;
}

// The first difference of two vectors, described; empty when equal.
template <typename T, typename Describe>
std::string firstDifference(
    const char* what, const std::vector<T>& actual, const std::vector<T>& expected, Describe describe)
{
    if (actual.size() != expected.size())
        return std::string(what) + ": size " + std::to_string(actual.size()) + " instead of "
            + std::to_string(expected.size());
    const auto pair = std::mismatch(actual.begin(), actual.end(), expected.begin(),
        [](const T& a, const T& b) { return sameRecord(a, b); });
    if (pair.first == actual.end())
        return {};
    const std::size_t i = static_cast<std::size_t>(pair.first - actual.begin());
    return std::string(what) + " [" + std::to_string(i) + "]: " + describe(*pair.first) + " instead of "
        + describe(*pair.second);
}

std::string describeInstance(const BusSimInstance& i)
{
    std::ostringstream out;
    out << "release " << i.release << " request " << i.bufferRequest << " entry " << i.bufferEntry << " end "
        << i.transmissionEnd << " blocking " << i.blockingStart << "-" << i.blockingEnd << " blocked "
        << i.blocked;
    return out.str();
}

// Instance k of message m at k * M + m, for every k below K: the records of two runs compared whatever
// each of them kept (the reference keeps K per message).
std::vector<BusSimInstance> everyInstance(const BusSimResult& result)
{
    std::vector<BusSimInstance> all;
    for (std::uint32_t k = 0; k < result.instanceCount; ++k)
        for (std::uint32_t m = 0; m < result.messageCount; ++m)
            all.push_back(result.Instance(k, m));
    return all;
}

std::vector<std::string> differences(const BusSimResult& actual, const BusSimResult& expected)
{
    std::vector<std::string> found;
    auto note = [&](std::string text) {
        if (!text.empty())
            found.push_back(std::move(text));
    };
    if (actual.instanceCount != expected.instanceCount || actual.messageCount != expected.messageCount
        || actual.nodeCount != expected.nodeCount || actual.endTime != expected.endTime)
        note("sizes or end time");
    note(firstDifference("instances", everyInstance(actual), everyInstance(expected), describeInstance));
    auto number = [](std::uint32_t v) { return std::to_string(v); };
    note(firstDifference("reception times", actual.receptionTimes, expected.receptionTimes, number));
    auto counter = [](const BusSimCounter& c) {
        return "(" + std::to_string(c.next) + ", " + std::to_string(c.last) + ")";
    };
    note(firstDifference("processing ends", actual.processingEnds, expected.processingEnds, number));
    note(firstDifference("preparation", actual.preparation, expected.preparation, counter));
    note(firstDifference("transmission", actual.transmission, expected.transmission, counter));
    note(firstDifference("reception", actual.reception, expected.reception, counter));
    note(firstDifference("busy timeline",
        std::vector<std::uint32_t>(actual.busyTimeline.begin(), actual.busyTimeline.end()),
        std::vector<std::uint32_t>(expected.busyTimeline.begin(), expected.busyTimeline.end()), number));
    note(firstDifference("lost frames", actual.lostFrames, expected.lostFrames, [](const BusSimLostFrame& f) {
        return std::to_string(f.time) + " node " + std::to_string(f.node) + " message "
            + std::to_string(f.message) + " instance " + std::to_string(f.instance);
    }));
    note(firstDifference("late frames", actual.lateFrames, expected.lateFrames, [](const BusSimLateFrame& f) {
        return std::to_string(f.time) + " limit " + std::to_string(f.limit) + " node "
            + std::to_string(f.node) + " message " + std::to_string(f.message) + " instance "
            + std::to_string(f.instance);
    }));
    return found;
}

// Both kernels from the same caller state: a stale timeline, lists that already hold entries.
BusSimResult startedResult(std::uint32_t capacity)
{
    BusSimResult result;
    result.receiveBufferCapacity = capacity;
    result.busyTimeline = { 3, 4, 5 };
    result.lostFrames.push_back({ 9, 1, 2, 3 });
    result.lateFrames.push_back({ 9, 8, 1, 2, 3 });
    return result;
}

// The set run stepped and with repeated stretches from the same caller state: every difference fails
// the test; the repeated run's result.
BusSimResult expectRepeatedAsStepped(const BusSimMessageSet& set, std::uint32_t capacity)
{
    BusSimResult stepped = startedResult(capacity);
    stepped.repeatStretches = false;
    BusSimRun(set, stepped);
    BusSimResult repeated = startedResult(capacity);
    BusSimRun(set, repeated);
    for (const std::string& difference : differences(repeated, stepped))
        ADD_FAILURE() << difference;
    return repeated;
}

void expectSameAsReference(const BusSimMessageSet& set, std::uint32_t capacity, const SimShape* shape)
{
    BusSimResult expected = startedResult(capacity);
    busref::ReferenceBusSimRun(set, expected);
    BusSimResult actual = startedResult(capacity);
    EXPECT_EQ(BusSimRun(set, actual) % 1000, 0);
    for (const std::string& difference : differences(actual, expected))
        ADD_FAILURE() << difference;
    const std::size_t lost = expected.lostFrames.size() - 1;
    EXPECT_EQ(actual.lostFrameCount, lost);

    // Without the station times, the lost-frame list and the timeline set the run is the same.
    BusSimResult slim = startedResult(capacity);
    slim.keepStationTimes = false;
    slim.listLostFrames = false;
    slim.keepTimelineSet = false;
    slim.busyTimes = { 1, 2 };
    BusSimRun(set, slim);
    EXPECT_TRUE(slim.receptionTimes.empty());
    EXPECT_TRUE(slim.processingEnds.empty());
    EXPECT_EQ(slim.lostFrames.size(), 1u);
    EXPECT_EQ(slim.lostFrameCount, lost);
    EXPECT_TRUE(slim.busyTimeline.empty());
    EXPECT_EQ(slim.busyTimes,
        std::vector<std::uint32_t>(expected.busyTimeline.begin(), expected.busyTimeline.end()));
    EXPECT_TRUE(actual.busyTimes.empty());
    slim.busyTimeline = expected.busyTimeline;
    slim.receptionTimes = expected.receptionTimes;
    slim.processingEnds = expected.processingEnds;
    slim.lostFrames = expected.lostFrames;
    for (const std::string& difference : differences(slim, expected))
        ADD_FAILURE() << "without station times: " << difference;
    if (!shape)
        return;
    if (shape->expectLost) {
        EXPECT_GT(expected.lostFrames.size(), 1u) << "the set loses no frame";
    }
    if (shape->expectLate) {
        EXPECT_GT(expected.lateFrames.size(), 1u) << "the set has no late frame";
    }
    if (shape->expectBlocked && !set.bufferReplacement) {
        const std::vector<BusSimInstance> all = everyInstance(expected);
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const BusSimInstance& i) {
            return i.blockingStart != 0xFFFFFFFFu;
        })) << "no instance is blocked";
    }
}

const std::vector<SimShape>& simShapes()
{
    static const std::vector<SimShape> shapes = {
        // name, seed, nodes, messages, cycles, transmission, preparation, receivers %, receive time,
        // offset, latency, identifiers, bursts %, overlapping %, capacity, lost, late, blocked
        { "many nodes", 11, 48, 60, { 1000, 1500, 2000, 2500, 3000 }, 5, 40, 20, 25, 400, 3000, 8000, 0x7FF,
            0, 0, 2, true, true, false },
        { "wide network, no receive buffer", 22, 24, 150, { 1000, 2000, 5000, 10000 }, 3, 12, 20, 40, 100,
            2000, 6000, 0x7FF, 10, 0, 0, true, false, true },
        { "few nodes, many messages each", 12, 3, 90, { 500, 1000, 2500, 5000 }, 2, 12, 10, 60, 200, 2000,
            3000, 0x7FF, 0, 0, 4, true, true, true },
        { "bursts", 13, 6, 30, { 100, 300, 700, 1100 }, 3, 15, 8, 40, 50, 300, 1500, 0x3FF, 70, 0, 3, true,
            true, true },
        { "overlapping bursts", 14, 5, 24, { 100, 300, 700 }, 2, 6, 6, 40, 30, 100, 800, 0x3FF, 80, 60, 3,
            true, true, true },
        { "high load", 15, 4, 25, { 400, 600, 1000 }, 20, 60, 30, 50, 80, 400, 500, 0x7FF, 10, 20, 1, true,
            true, true },
        { "overloaded bus", 16, 5, 30, { 200, 300, 500 }, 15, 40, 10, 40, 30, 200, 300, 0x7FF, 0, 0, 2, true,
            true, true },
        { "equal identifiers", 17, 7, 40, { 300, 700, 900 }, 3, 12, 8, 50, 40, 400, 1200, 3, 20, 30, 2, true,
            true, true },
        { "slow receivers", 18, 10, 30, { 1000, 3000, 7000 }, 3, 10, 5, 70, 600, 500, 2000, 0x1FFFFFFF, 0, 0,
            1, true, true, false },
        { "offsets beyond the end", 19, 4, 12, { 100, 200, 300 }, 2, 8, 4, 50, 30, 2000, 600, 0x7FF, 20, 30,
            2, false, false, false },
        { "instance count capped", 20, 3, 4, { 7, 11, 13, 600001 }, 1, 3, 2, 60, 4, 20, 30, 0x7FF, 25, 50, 2,
            false, true, true },
        // Hundreds of thousands of lost frames.
        { "instance count capped, no receive buffer", 23, 3, 4, { 7, 11, 13, 600001 }, 1, 3, 2, 80, 4, 20, 30,
            0x7FF, 25, 50, 0, true, false, false },
        { "times near the 32-bit end", 21, 3, 8, { 1431655765u, 2863311530u }, 1, 1500000000u, 1500000000u,
            60, 2000000000u, 1000000000u, 4000000000u, 0x7FF, 20, 50, 1, false, false, false },
        // Node masks of three words: frames lost and held at nodes beyond the first 64.
        { "more nodes than one mask word", 24, 130, 40, { 500, 1000, 1500 }, 2, 6, 8, 30, 60, 200, 1500,
            0x7FF, 10, 0, 1, true, true, false },
        // Messages released together (no offsets, shared cycles and bursts): released as groups.
        { "shared release times", 25, 6, 60, { 1000, 2000, 4000 }, 2, 8, 10, 40, 30, 0, 2000, 0x7FF, 30, 0, 2,
            true, true, false },
        // Long idle gaps between short frames.
        { "idle gaps", 26, 5, 6, { 50000, 100000 }, 1, 3, 4, 60, 20, 40000, 100000, 0x7FF, 20, 0, 2, false,
            false, false },
        // More than 2048 messages: a node's jobs (two per message) fill more than one summary word.
        { "jobs beyond one summary word", 28, 4, 2100, { 100000 }, 2, 8, 5, 20, 30, 0, 100000,
            0x7FF, 0, 0, 2, false, false, false },
        // Every preparation and processing of one duration: many activities end at the same time.
        { "one duration", 27, 8, 40, { 300, 600, 900 }, 2, 6, 1, 70, 1, 100, 400, 0x7FF, 20, 30, 0, true,
            false, true },
    };
    return shapes;
}

void PrintTo(const SimShape& shape, std::ostream* out)
{
    *out << shape.name;
}

class BusSimSameResults : public testing::TestWithParam<SimShape>
{
};

TEST_P(BusSimSameResults, AsTheScanningKernel)
{
    for (bool replacement : { false, true }) {
        SCOPED_TRACE(replacement ? "buffer replacement" : "no buffer replacement");
        const BusSimMessageSet set = generateSimSet(GetParam(), replacement);
        expectSameAsReference(set, GetParam().capacity, &GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BusSimSameResults, testing::ValuesIn(simShapes()),
    [](const testing::TestParamInfo<SimShape>& info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
            '_');
        return name;
    });

// Many small random sets mixing every shape's features.
TEST(BusSimSameResults, RandomSmallSets)
{
    SimRandom pick(2024);
    for (int i = 0; i < 150; ++i) {
        SimShape shape { "random", pick.Next(), static_cast<std::uint16_t>(pick.Between(1, 12)),
            static_cast<std::uint16_t>(pick.Between(1, 20)), {}, 1, pick.Between(1, 60), pick.Between(1, 30),
            static_cast<int>(pick.Between(0, 100)), pick.Between(1, 80), pick.Between(0, 500),
            pick.Between(0, 2000), pick.Between(0, 40), static_cast<int>(pick.Between(0, 100)),
            static_cast<int>(pick.Between(0, 100)), pick.Between(0, 4), false, false, false };
        const std::uint32_t base = pick.Between(20, 200);
        for (std::uint32_t factor : { 1, 2, 3, 4, 6 })
            if (pick.Chance(60) || shape.cycles.empty())
                shape.cycles.push_back(base * factor);
        SCOPED_TRACE("random set " + std::to_string(i));
        expectSameAsReference(generateSimSet(shape, pick.Chance(50)), shape.capacity, nullptr);
    }
}

// Periodic traffic as a timing analysis builds it: cycles that are multiples of one base and few
// distinct offsets, so that the same stretch of traffic between two idle points comes back many times.
struct PeriodicShape
{
    const char* name;
    std::uint64_t seed;
    std::uint16_t nodes;
    std::uint16_t messages;
    std::uint32_t base;
    std::vector<std::uint32_t> multipliers; ///< each cycle is base x one of them
    std::vector<std::uint32_t> offsets; ///< each message takes one
    std::uint32_t minTransmission, maxTransmission;
    std::uint32_t maxPreparation;
    int receiverPercent;
    std::uint32_t maxReceiveTime;
    std::uint32_t maxLatency;
    std::uint32_t identifierRange;
    int burstPercent; ///< bursts that end before the next one starts
    std::uint32_t capacity;
    bool replacement;
    // What the set must provoke, so that the comparison covers those paths.
    bool expectLost;
    bool expectLate;
    bool expectBlocked;
};

void PrintTo(const PeriodicShape& shape, std::ostream* out)
{
    *out << shape.name;
}

BusSimMessageSet generatePeriodicSet(const PeriodicShape& shape)
{
    SimRandom random(shape.seed);
    auto pick = [&random](const std::vector<std::uint32_t>& values) {
        return values[random.Between(0, static_cast<std::uint32_t>(values.size() - 1))];
    };
    BusSimMessageSet set;
    set.nodeCount = shape.nodes;
    set.bufferReplacement = shape.replacement;
    for (std::uint16_t i = 0; i < shape.messages; ++i) {
        BusSimMessage m;
        m.cycle
            = shape.base * (i < shape.multipliers.size() ? shape.multipliers[i] : pick(shape.multipliers));
        m.offset = pick(shape.offsets);
        m.identifier = random.Between(0, shape.identifierRange);
        m.sender = static_cast<std::int32_t>(random.Between(0, shape.nodes - 1u));
        m.maxLatency = random.Between(1, shape.maxLatency);
        m.preparationTime = random.Between(1, shape.maxPreparation);
        m.transmissionTime = random.Between(shape.minTransmission, shape.maxTransmission);
        if (random.Chance(shape.burstPercent)) {
            m.burstCount = static_cast<std::uint8_t>(random.Between(2, 4));
            m.burstPeriod = m.cycle * m.burstCount * random.Between(1, 2);
        }
        m.receiveTimes.resize(shape.nodes);
        for (std::uint32_t& time : m.receiveTimes)
            time = random.Chance(shape.receiverPercent) ? random.Between(1, shape.maxReceiveTime) : 0;
        set.messages.push_back(std::move(m));
    }
    return set;
}

const std::vector<PeriodicShape>& periodicShapes()
{
    static const std::vector<PeriodicShape> shapes = {
        // name, seed, nodes, messages, base, multipliers, offsets, transmission, preparation,
        // receivers %, receive time, latency, identifiers, bursts %, capacity, replacement, lost, late,
        // blocked
        { "light load, no offsets", 31, 8, 40, 1000, { 1, 2, 3, 4, 5, 6 }, { 0 }, 2, 6, 8, 30, 60, 3000,
            0x7FF, 0, 2, false, true, true, false },
        { "receivers losing frames", 32, 6, 50, 1000, { 1, 2, 3, 4, 5 }, { 0 }, 3, 8, 5, 70, 200, 1500, 0x7FF,
            0, 1, false, true, true, false },
        { "no receive buffer", 33, 5, 30, 500, { 1, 2, 4, 6 }, { 0 }, 2, 6, 4, 60, 40, 800, 0x7FF, 0, 0,
            false, true, false, false },
        { "few offsets", 34, 7, 40, 1000, { 1, 2, 3, 6 }, { 0, 250, 500 }, 2, 9, 12, 40, 80, 2000, 0x7FF, 0,
            2, false, true, true, false },
        { "buffer replacement", 35, 4, 40, 800, { 1, 2, 3, 4 }, { 0, 100 }, 3, 10, 30, 40, 50, 600, 0x7FF, 0,
            2, true, true, true, false },
        { "equal identifiers", 36, 6, 36, 600, { 1, 2, 4, 5 }, { 0, 60 }, 2, 8, 10, 50, 40, 900, 3, 10, 2,
            false, true, true, false },
        { "equal identifiers, buffer replacement", 37, 5, 36, 600, { 1, 2, 4, 5 }, { 0, 60 }, 2, 8, 10, 50,
            40, 900, 3, 10, 2, true, true, true, false },
        { "bursts", 38, 6, 30, 400, { 1, 3, 4, 5 }, { 0, 40 }, 2, 6, 6, 40, 30, 700, 0x7FF, 50, 2, false,
            true, true, false },
        // Traffic that runs into the next release: stretches reach over more than one base cycle.
        { "busy bus", 39, 5, 40, 300, { 1, 2, 4, 5, 7 }, { 0 }, 4, 8, 6, 30, 20, 400, 0x7FF, 0, 2, false,
            true, true, false },
        { "late frames", 40, 4, 30, 400, { 1, 2, 3, 5 }, { 0, 20 }, 3, 9, 20, 60, 25, 40, 0x7FF, 0, 3, true,
            true, true, false },
        // Few senders of many messages each, released a little apart: frames wait behind frames of
        // lower priority in their sender's buffer.
        { "blocked frames", 42, 3, 30, 500, { 1, 2, 3, 5 }, { 0, 3, 7, 11 }, 5, 10, 3, 20, 10, 300, 0x7FF, 0,
            2, false, false, true, true },
        { "blocked frames, buffer replacement", 43, 3, 30, 500, { 1, 2, 3, 5 }, { 0, 3, 7, 11 }, 5, 10, 3, 20,
            10, 300, 0x7FF, 0, 2, true, false, true, false },
        // Node masks of three words.
        { "more nodes than one mask word", 41, 130, 40, 1000, { 1, 2, 4, 5 }, { 0, 300 }, 2, 6, 8, 20, 60,
            1500, 0x7FF, 10, 1, false, true, true, false },
    };
    return shapes;
}

class BusSimRepeatedStretches : public testing::TestWithParam<PeriodicShape>
{
};

// Repeating the stretches changes nothing: every record, per-node time, counter, timeline entry and
// list entry is the same as when every step is taken, and the same as the scanning kernel's.
TEST_P(BusSimRepeatedStretches, GiveTheResultsOfEveryStep)
{
    const PeriodicShape& shape = GetParam();
    const BusSimMessageSet set = generatePeriodicSet(shape);
    expectSameAsReference(set, shape.capacity, nullptr);

    struct Keep
    {
        const char* name;
        bool stationTimes, lostList, timelineSet;
    };
    for (const Keep keep : { Keep { "everything kept", true, true, true },
             Keep { "slim", false, false, false }, Keep { "lost frames listed", false, true, false } }) {
        SCOPED_TRACE(keep.name);
        auto runWith = [&](bool repeat) {
            BusSimResult result = startedResult(shape.capacity);
            result.keepStationTimes = keep.stationTimes;
            result.listLostFrames = keep.lostList;
            result.keepTimelineSet = keep.timelineSet;
            result.repeatStretches = repeat;
            BusSimRun(set, result);
            return result;
        };
        const BusSimResult stepped = runWith(false);
        const BusSimResult repeated = runWith(true);
        for (const std::string& difference : differences(repeated, stepped))
            ADD_FAILURE() << difference;
        EXPECT_EQ(repeated.busyTimes, stepped.busyTimes);
        EXPECT_EQ(repeated.lostFrameCount, stepped.lostFrameCount);
        EXPECT_EQ(stepped.repeatedStretches, 0u);
        // Each shape repeats most of its stretches, so the comparison covers the repeats.
        EXPECT_GE(repeated.repeatedStretches, 5u);
        EXPECT_EQ(repeated.lostFrameCount > 0, shape.expectLost);
        EXPECT_EQ(repeated.lateFrames.size() > 1, shape.expectLate);
        const std::vector<BusSimInstance> all = everyInstance(repeated);
        EXPECT_EQ(std::any_of(all.begin(), all.end(),
                      [](const BusSimInstance& i) { return i.blockingStart != 0xFFFFFFFFu; }),
            shape.expectBlocked);
    }
}

// Sparse traffic of coprime cycles and offsets of their own: the stretches are mostly lone frames,
// each of which comes back whenever it is released alone.
TEST(BusSimRepeatedStretches, OfLoneFramesInSparseTraffic)
{
    const PeriodicShape shape { "sparse traffic", 44, 6, 12, 100, { 7, 11, 13, 17 },
        { 0, 3, 5, 9, 14, 22, 31, 40 }, 1, 3, 2, 40, 5, 300, 0x7FF, 0, 2, false, false, false, false };
    const BusSimResult repeated = expectRepeatedAsStepped(generatePeriodicSet(shape), shape.capacity);
    EXPECT_GT(repeated.repeatedStretches, 1000u);
}

// A random shape's multipliers and offsets taken from pick, then its repeated run checked against the
// stepped one: whether a stretch was repeated.
bool repeatsAsStepped(SimRandom& pick, PeriodicShape& shape)
{
    for (std::uint32_t factor : { 1, 2, 3, 4, 5, 6 })
        if (pick.Chance(50) || shape.multipliers.empty())
            shape.multipliers.push_back(factor);
    for (std::uint32_t n = pick.Between(1, 3); n > 0; --n)
        shape.offsets.push_back(pick.Between(0, shape.base / 2));
    return expectRepeatedAsStepped(generatePeriodicSet(shape), shape.capacity).repeatedStretches > 0;
}

// Many small random periodic sets mixing every shape's features: repeated or stepped, the same run (idle
// nodes that hold a frame behind lost ones they have not passed over are rare: it takes thousands).
TEST(BusSimRepeatedStretches, RandomPeriodicSets)
{
    SimRandom pick(77);
    int repeating = 0;
    for (int i = 0; i < 3000; ++i) {
        PeriodicShape shape { "random", pick.Next(), static_cast<std::uint16_t>(pick.Between(1, 8)),
            static_cast<std::uint16_t>(pick.Between(2, 30)), pick.Between(50, 600), {}, {}, 1,
            pick.Between(1, 20), pick.Between(1, 10), static_cast<int>(pick.Between(0, 90)),
            pick.Between(1, 120), pick.Between(1, 600), pick.Chance(30) ? 3u : 0x7FFu,
            static_cast<int>(pick.Between(0, 40)), pick.Between(0, 3), pick.Chance(50), false, false, false };
        SCOPED_TRACE("random periodic set " + std::to_string(i));
        if (repeatsAsStepped(pick, shape))
            ++repeating;
    }
    EXPECT_GT(repeating, 1500);
}

// Sets of 33 to 60 messages on few nodes with receive buffers of at most one frame: some quiet points
// find frames of messages of rank 32 and up still to pass over, jobs beyond the first word of a node's
// job set, which a repeated stretch takes from there.
TEST(BusSimRepeatedStretches, RandomSetsOfManyMessages)
{
    SimRandom pick(91);
    int repeating = 0;
    for (int i = 0; i < 40; ++i) {
        PeriodicShape shape { "random", pick.Next(), static_cast<std::uint16_t>(pick.Between(1, 4)),
            static_cast<std::uint16_t>(pick.Between(33, 60)), pick.Between(200, 600), {}, {}, 1,
            pick.Between(1, 4), pick.Between(1, 40), static_cast<int>(pick.Between(30, 90)),
            pick.Between(1, 120), pick.Between(1, 600), 0x7FFu, static_cast<int>(pick.Between(0, 40)),
            pick.Between(0, 1), pick.Chance(50), false, false, false };
        SCOPED_TRACE("random set of many messages " + std::to_string(i));
        if (repeatsAsStepped(pick, shape))
            ++repeating;
    }
    EXPECT_GT(repeating, 20);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BusSimRepeatedStretches, testing::ValuesIn(periodicShapes()),
    [](const testing::TestParamInfo<PeriodicShape>& info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
            '_');
        return name;
    });

} // namespace
} // namespace editor
