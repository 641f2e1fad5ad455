#include "editor/bussim/bus_sim.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace editor {

namespace {

constexpr std::uint16_t kMaxInstances = 60000;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// The least common multiple of the cycles; nothing when it does not fit a signed 64-bit number.
std::optional<std::int64_t> cycleLcm(const BusSimMessageSet& set)
{
    std::int64_t lcm = 1;
    for (const BusSimMessage& message : set.messages) {
        const std::int64_t cycle = message.cycle;
        const std::int64_t divided
            = lcm / static_cast<std::int64_t>(BusSimGcd(static_cast<std::uint64_t>(lcm), message.cycle));
        if (__builtin_mul_overflow(divided, cycle, &lcm))
            return std::nullopt;
    }
    return lcm;
}

enum class Activity { idle, preparing, processing };

struct Node
{
    Activity activity = Activity::idle;
    int message = -1; ///< of the activity
    int bufferMessage = -1; ///< the transmit buffer; -1 when empty
    std::uint32_t fill = 0; ///< received frames held
};

// One run's state: the bus, the nodes and the future event times.
class Kernel
{
public:
    Kernel(const BusSimMessageSet& set, BusSimResult& result)
        : mSet(set)
        , mResult(result)
    {
    }

    void BusSimInit();
    void Step(std::uint32_t now);
    bool Busy() const { return mBusBusy; }
    /// The next event time after now, removing the ones passed; none when the set runs empty.
    std::optional<std::uint32_t> NextTime(std::uint32_t now);
    void BusSimFreeNodeState() { mNodes.clear(); }

private:
    void BusSimFinishReception(std::uint32_t now);
    void BusSimEndTransmission(std::uint32_t now);
    void BusSimLoadBuffer(std::uint32_t now);
    void BusSimRelease(std::uint32_t now);
    void BusSimScheduleNodes(std::uint32_t now);
    void BusSimArbitrate(std::uint32_t now);

    const BusSimMessage& Message(int m) const { return mSet.messages[static_cast<std::size_t>(m)]; }
    std::uint32_t Id(int m) const { return Message(m).identifier; }
    std::uint32_t ReceiveTime(int m, int n) const
    {
        return Message(m).receiveTimes[static_cast<std::size_t>(n)];
    }
    BusSimCounter& Preparation(int m) { return mResult.preparation[static_cast<std::size_t>(m)]; }
    BusSimCounter& Transmission(int m) { return mResult.transmission[static_cast<std::size_t>(m)]; }
    BusSimCounter& Reception(int m, int n)
    {
        return mResult.reception[static_cast<std::size_t>(m) * mN + static_cast<std::size_t>(n)];
    }
    /// Instance indexes beyond the records are never touched.
    bool Recorded(std::int32_t k) const { return k >= 0 && k < mK; }
    void AddEvent(std::uint64_t time)
    {
        if (time <= std::numeric_limits<std::uint32_t>::max())
            mEvents.insert(static_cast<std::uint32_t>(time));
    }

    const BusSimMessageSet& mSet;
    BusSimResult& mResult;
    int mM = 0;
    int mN = 0;
    std::int32_t mK = 0;
    bool mBusBusy = false;
    int mBusMessage = -1;
    std::set<std::uint32_t> mEvents;
    std::vector<Node> mNodes;
};

void Kernel::BusSimInit()
{
    std::uint16_t k = 0;
    mResult.endTime = BusSimHyperperiod(mSet, k);
    mResult.instanceCount = k;
    mResult.messageCount = static_cast<std::uint16_t>(mSet.messages.size());
    mResult.nodeCount = mSet.nodeCount;
    mK = k;
    mM = mResult.messageCount;
    mN = mResult.nodeCount;

    const std::size_t records = static_cast<std::size_t>(mK) * static_cast<std::size_t>(mM);
    mResult.instances.assign(records, BusSimInstance {});
    mResult.receptionTimes.assign(records * static_cast<std::size_t>(mN), 0);
    mResult.processingEnds.assign(records * static_cast<std::size_t>(mN), 0);
    mResult.preparation.assign(static_cast<std::size_t>(mM), BusSimCounter {});
    mResult.transmission.assign(static_cast<std::size_t>(mM), BusSimCounter {});
    mResult.reception.assign(static_cast<std::size_t>(mM) * static_cast<std::size_t>(mN), BusSimCounter {});

    mNodes.assign(static_cast<std::size_t>(mN), Node {});
    mBusBusy = false;
    mBusMessage = -1;
    mEvents.clear();
}

void Kernel::Step(std::uint32_t now)
{
    BusSimFinishReception(now);
    BusSimEndTransmission(now);
    BusSimLoadBuffer(now);
    BusSimRelease(now);
    BusSimScheduleNodes(now);
    BusSimScheduleNodes(now);
    BusSimArbitrate(now);
}

std::optional<std::uint32_t> Kernel::NextTime(std::uint32_t now)
{
    while (!mEvents.empty()) {
        const std::uint32_t time = *mEvents.begin();
        mEvents.erase(mEvents.begin());
        if (time > now)
            return time;
    }
    return std::nullopt;
}

void Kernel::BusSimFinishReception(std::uint32_t now)
{
    for (int n = 0; n < mN; ++n) {
        Node& node = mNodes[static_cast<std::size_t>(n)];
        if (node.activity != Activity::processing)
            continue;
        const int m = node.message;
        BusSimCounter& counter = Reception(m, n);
        const std::int32_t k = counter.next;
        if (!Recorded(k)
            || mResult.ProcessingEnd(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(m),
                   static_cast<std::uint32_t>(n))
                != now)
            continue;
        counter.next = k + 1;
        node.activity = Activity::idle;
        // In 64 bits, so that a large latency never wraps into an early limit.
        const std::uint64_t limit
            = BusSimReleaseTime(Message(m), static_cast<std::uint32_t>(k)) + Message(m).maxLatency;
        if (now >= limit)
            mResult.lateFrames.push_back({ now, static_cast<std::uint32_t>(limit), n, m, k });
    }
}

void Kernel::BusSimEndTransmission(std::uint32_t now)
{
    if (!mBusBusy)
        return;
    const int m = mBusMessage;
    const std::int32_t k = Transmission(m).next;
    if (!Recorded(k)
        || mResult.Instance(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(m)).transmissionEnd
            != now)
        return;
    const auto uk = static_cast<std::uint32_t>(k);
    const auto um = static_cast<std::uint32_t>(m);
    for (int n = 0; n < mN; ++n) {
        if (ReceiveTime(m, n) == 0)
            continue;
        ++Reception(m, n).last;
        Node& node = mNodes[static_cast<std::size_t>(n)];
        if (node.fill >= mResult.receiveBufferCapacity) {
            mResult.lostFrames.push_back({ now, n, m, k });
            mResult.ReceptionTime(uk, um, static_cast<std::uint32_t>(n)) = 0;
        } else {
            ++node.fill;
            mResult.ReceptionTime(uk, um, static_cast<std::uint32_t>(n)) = now;
        }
    }
    ++Transmission(m).next;
    mBusBusy = false;
    AddEvent(static_cast<std::uint64_t>(now) + 1);

    // The sender's buffer takes its waiting frame of the highest priority.
    Node& sender = mNodes[static_cast<std::size_t>(Message(m).sender)];
    sender.bufferMessage = -1;
    for (int other = 0; other < mM; ++other) {
        if (Message(other).sender != Message(m).sender || !Transmission(other).Waiting())
            continue;
        if (sender.bufferMessage < 0 || Id(other) < Id(sender.bufferMessage))
            sender.bufferMessage = other;
    }
}

void Kernel::BusSimLoadBuffer(std::uint32_t now)
{
    for (Node& node : mNodes) {
        if (node.activity != Activity::preparing)
            continue;
        const int m = node.message;
        BusSimCounter& preparation = Preparation(m);
        const std::int32_t k = preparation.next;
        if (!Recorded(k))
            continue;
        BusSimInstance& instance
            = mResult.Instance(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(m));
        if (instance.bufferRequest != now)
            continue;
        ++Transmission(m).last;
        instance.bufferEntry = now;
        node.bufferMessage = m;
        ++preparation.next;
        node.activity = Activity::idle;
    }
}

void Kernel::BusSimRelease(std::uint32_t now)
{
    for (int m = 0; m < mM; ++m) {
        const std::optional<std::uint32_t> k = BusSimInstanceAt(Message(m), now);
        if (k && Recorded(static_cast<std::int32_t>(*k)) && BusSimReleaseTime(Message(m), *k) == now) {
            ++Preparation(m).last;
            mResult.Instance(*k, static_cast<std::uint32_t>(m)).release = now;
        }
        AddEvent(BusSimReleaseTime(Message(m), k ? *k + 1 : 0));
    }
}

void Kernel::BusSimScheduleNodes(std::uint32_t now)
{
    for (int n = 0; n < mN; ++n) {
        Node& node = mNodes[static_cast<std::size_t>(n)];
        if (node.activity != Activity::idle)
            continue;
        int chosen = -1;
        bool own = false;
        for (int m = 0; m < mM; ++m) {
            if (Message(m).sender == n && Preparation(m).Waiting() && (chosen < 0 || Id(m) < Id(chosen))) {
                chosen = m;
                own = true;
            }
            if (ReceiveTime(m, n) != 0 && Reception(m, n).Waiting() && (chosen < 0 || Id(m) < Id(chosen))) {
                chosen = m;
                own = false;
            }
        }
        if (chosen < 0)
            continue;
        const int m = chosen;
        const auto um = static_cast<std::uint32_t>(m);

        if (own) {
            int b = node.bufferMessage;
            if (mSet.bufferReplacement && b >= 0 && b != mBusMessage && Id(b) > Id(m)) {
                node.bufferMessage = -1; // the displaced frame waits in its transmit counter
                b = -1;
            }
            const std::int32_t k = Preparation(m).next;
            if (!Recorded(k))
                continue;
            BusSimInstance& instance = mResult.Instance(static_cast<std::uint32_t>(k), um);
            if (b >= 0) {
                if (b != mBusMessage && Id(b) > Id(m))
                    instance.blocked = true;
                continue;
            }
            const std::uint32_t t = now + Message(m).preparationTime;
            instance.bufferRequest = t;
            node.activity = Activity::preparing;
            node.message = m;
            AddEvent(t);
            continue;
        }

        BusSimCounter& reception = Reception(m, n);
        const std::int32_t k = reception.next;
        if (!Recorded(k))
            continue;
        const auto uk = static_cast<std::uint32_t>(k);
        const auto un = static_cast<std::uint32_t>(n);
        if (mResult.ReceptionTime(uk, um, un) == 0) {
            // Lost at this node: skipped without processing.
            reception.next = k + 1;
            mResult.ProcessingEnd(uk, um, un) = 0;
            continue;
        }
        const std::uint32_t t = now + ReceiveTime(m, n);
        node.activity = Activity::processing;
        node.message = m;
        AddEvent(t);
        --node.fill;
        mResult.ProcessingEnd(uk, um, un) = t;
    }
}

void Kernel::BusSimArbitrate(std::uint32_t now)
{
    if (mBusBusy)
        return;
    // The released frame of the highest priority that has not been passed over yet.
    int candidate = -1;
    for (int m = 0; m < mM; ++m) {
        if (!Preparation(m).Waiting() || !Recorded(Transmission(m).next))
            continue;
        const BusSimInstance& instance = mResult.Instance(
            static_cast<std::uint32_t>(Transmission(m).next), static_cast<std::uint32_t>(m));
        if (instance.blockingStart == kNone && (candidate < 0 || Id(m) < Id(candidate)))
            candidate = m;
    }
    int winner = -1;
    for (const Node& node : mNodes)
        if (node.bufferMessage >= 0 && (winner < 0 || Id(node.bufferMessage) < Id(winner)))
            winner = node.bufferMessage;

    if (candidate >= 0 && (winner < 0 || Id(candidate) < Id(winner))) {
        BusSimInstance& instance = mResult.Instance(
            static_cast<std::uint32_t>(Transmission(candidate).next), static_cast<std::uint32_t>(candidate));
        if (instance.blocked)
            instance.blockingStart = now;
    }
    if (winner < 0)
        return;
    const std::int32_t k = Transmission(winner).next;
    if (!Recorded(k))
        return;
    BusSimInstance& instance
        = mResult.Instance(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(winner));
    if (instance.blocked)
        instance.blockingEnd = now;
    instance.transmissionEnd = now + Message(winner).transmissionTime;
    mBusBusy = true;
    mBusMessage = winner;
    AddEvent(instance.transmissionEnd);
}

} // namespace

std::uint64_t BusSimGcd(std::uint64_t a, std::uint64_t b)
{
    if (b == 0)
        return a;
    for (;;) {
        const std::uint64_t r = a % b;
        if (r == 0)
            return b;
        a = b;
        b = r;
    }
}

std::uint64_t BusSimReleaseTime(const BusSimMessage& message, std::uint32_t k)
{
    if (message.burstCount == 0 || message.burstPeriod == 0)
        return static_cast<std::uint64_t>(message.cycle) * k + message.offset;
    return static_cast<std::uint64_t>(message.burstPeriod) * (k / message.burstCount)
        + static_cast<std::uint64_t>(message.cycle) * (k % message.burstCount) + message.offset;
}

std::optional<std::uint32_t> BusSimInstanceAt(const BusSimMessage& message, std::uint32_t t)
{
    if (t < message.offset)
        return std::nullopt;
    const std::uint32_t d = t - message.offset;
    if (message.burstCount == 0 || message.burstPeriod == 0)
        return d / message.cycle;
    const std::uint32_t q = d / message.burstPeriod;
    const std::uint32_t j = (d % message.burstPeriod) / message.cycle;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(message.burstCount) * q
        + std::min<std::uint32_t>(message.burstCount - 1u, j));
}

std::uint32_t BusSimHyperperiod(const BusSimMessageSet& set, std::uint16_t& instanceCount)
{
    const std::optional<std::int64_t> lcm = cycleLcm(set);
    std::uint32_t minCycle = set.messages.empty() ? 1 : set.messages.front().cycle;
    std::int64_t largest = 0;
    for (const BusSimMessage& message : set.messages) {
        minCycle = std::min(minCycle, message.cycle);
        if (lcm)
            largest = std::max(largest, *lcm / message.cycle);
    }
    std::uint64_t k = !lcm || largest >= kMaxInstances ? kMaxInstances : static_cast<std::uint64_t>(largest);
    // The end time is a 32-bit time: fewer instances where K cycles would not fit.
    const std::uint64_t fitting
        = std::numeric_limits<std::uint32_t>::max() / std::max<std::uint32_t>(minCycle, 1);
    k = std::min(k, fitting);
    instanceCount = static_cast<std::uint16_t>(k);
    return static_cast<std::uint32_t>(k * minCycle);
}

double BusSimCycleLcm(const BusSimMessageSet& set, double divisor)
{
    const std::optional<std::int64_t> lcm = cycleLcm(set);
    if (!lcm)
        return std::numeric_limits<double>::infinity();
    return static_cast<double>(*lcm) / divisor;
}

std::int32_t BusSimRun(const BusSimMessageSet& set, BusSimResult& result)
{
    const std::time_t start = std::time(nullptr);
    Kernel kernel(set, result);
    kernel.BusSimInit();

    result.busyTimeline.clear();
    result.busyTimeline.insert(0);
    bool busy = false;
    std::uint32_t now = 0;
    while (now < result.endTime) {
        kernel.Step(now);
        if (kernel.Busy() != busy) {
            result.busyTimeline.insert(now);
            busy = kernel.Busy();
        }
        const std::optional<std::uint32_t> next = kernel.NextTime(now);
        if (!next)
            break;
        now = *next;
    }
    if (result.busyTimeline.size() % 2 == 1)
        result.busyTimeline.insert(now);
    kernel.BusSimFreeNodeState();
    return static_cast<std::int32_t>((std::time(nullptr) - start) * 1000);
}

void BusSimFreeMessages(BusSimMessageSet& set)
{
    set.messages.clear();
    set.messages.shrink_to_fit();
}

void BusSimFreeResult(BusSimResult& result)
{
    result.instances = {};
    result.receptionTimes = {};
    result.processingEnds = {};
    result.preparation = {};
    result.transmission = {};
    result.reception = {};
}

} // namespace editor
