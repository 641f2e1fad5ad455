// The kernel as it was before its scans were replaced by indexes: one full pass over every message
// and node per step. Kept only as the model the faster kernel must agree with, result for result.
#include "editor/bussim/tests/bus_sim_reference.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace editor::busref {

namespace {

constexpr std::uint32_t kRefNone = 0xFFFFFFFFu;

// A node does one job at a time and stores no end time for it. The end is recognised by comparing
// the instance's bufferRequest or processing end with the current time, so a step has to run at
// exactly that time: whoever starts a job must also add its end as an event.
enum class RefActivity { idle, preparing, processing };

struct RefNode
{
    RefActivity activity = RefActivity::idle;
    int message = -1; ///< of the activity
    // Names the message only; the instance is the one at that message's Transmission next. A frame
    // keeps its place here while it is on the bus and leaves when the transmission ends.
    int bufferMessage = -1; ///< the transmit buffer; -1 when empty
    // Counted up on reception and down when processing starts, so the frame being processed takes
    // no room.
    std::uint32_t fill = 0; ///< received frames held
};

// One run's state: the bus, the nodes and the future event times.
class RefKernel
{
public:
    // Keeps references to both arguments, so they must outlive the kernel. BusSimInit has to run
    // before the first Step, since it sizes the nodes and the result arrays.
    RefKernel(const BusSimMessageSet& set, BusSimResult& result)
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
    // An instance passes through three counters. Its release raises preparation.last; entering the
    // buffer raises preparation.next and transmission.last; the end of transmission raises
    // transmission.next and each receiver's reception.last; the end of processing, or the skipping
    // of a lost frame, raises reception.next.
    BusSimCounter& Preparation(int m) { return mResult.preparation[static_cast<std::size_t>(m)]; }
    BusSimCounter& Transmission(int m) { return mResult.transmission[static_cast<std::size_t>(m)]; }
    BusSimCounter& Reception(int m, int n)
    {
        return mResult.reception[static_cast<std::size_t>(m) * mN + static_cast<std::size_t>(n)];
    }
    /// Instance indexes beyond the records are never touched.
    bool Recorded(std::int32_t k) const { return k >= 0 && k < mK; }
    // Takes 64 bits so that a release time past the 32-bit range is dropped here instead of
    // wrapping to an early time.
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
    // Not cleared when a transmission ends: from then on it names the last message sent, and
    // mBusBusy tells whether it is still on the bus.
    int mBusMessage = -1;
    // A set, because the same time is often added repeatedly: each step adds every message's next
    // release again.
    std::set<std::uint32_t> mEvents;
    std::vector<RefNode> mNodes;
};

void RefKernel::BusSimInit()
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
    // K records for every message, whether released or not.
    mResult.AssignInstances(
        std::vector<std::uint32_t>(static_cast<std::size_t>(mM), static_cast<std::uint32_t>(mK)));
    // Sized and filled whatever keepStationTimes says, because the steps below use these times to
    // recognise lost frames and the end of processing.
    mResult.receptionTimes.assign(records * static_cast<std::size_t>(mN), 0);
    mResult.processingEnds.assign(records * static_cast<std::size_t>(mN), 0);
    mResult.preparation.assign(static_cast<std::size_t>(mM), BusSimCounter {});
    mResult.transmission.assign(static_cast<std::size_t>(mM), BusSimCounter {});
    mResult.reception.assign(static_cast<std::size_t>(mM) * static_cast<std::size_t>(mN), BusSimCounter {});

    mNodes.assign(static_cast<std::size_t>(mN), RefNode {});
    mBusBusy = false;
    mBusMessage = -1;
    mEvents.clear();
}

// Ends come before starts, so a node or bus freed at this time can be used again in the same step.
// Scheduling runs twice because a node whose choice was a lost frame only skips it and stays idle;
// the second pass lets it choose again. Arbitration is last so that it sees the buffers loaded in
// this step.
void RefKernel::Step(std::uint32_t now)
{
    BusSimFinishReception(now);
    BusSimEndTransmission(now);
    BusSimLoadBuffer(now);
    BusSimRelease(now);
    BusSimScheduleNodes(now);
    BusSimScheduleNodes(now);
    BusSimArbitrate(now);
}

std::optional<std::uint32_t> RefKernel::NextTime(std::uint32_t now)
{
    while (!mEvents.empty()) {
        const std::uint32_t time = *mEvents.begin();
        mEvents.erase(mEvents.begin());
        if (time > now)
            return time;
    }
    return std::nullopt;
}

void RefKernel::BusSimFinishReception(std::uint32_t now)
{
    for (int n = 0; n < mN; ++n) {
        RefNode& node = mNodes[static_cast<std::size_t>(n)];
        if (node.activity != RefActivity::processing)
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
        node.activity = RefActivity::idle;
        // In 64 bits, so that a large latency never wraps into an early limit.
        const std::uint64_t limit
            = BusSimReleaseTime(Message(m), static_cast<std::uint32_t>(k)) + Message(m).maxLatency;
        // Finishing exactly at the limit is late: released at 100 with a latency of 50, an end at
        // 149 is in time and one at 150 is not. The narrowing loses nothing, as limit is at most
        // now here.
        if (now >= limit)
            mResult.lateFrames.push_back({ now, static_cast<std::uint32_t>(limit), n, m, k });
    }
}

void RefKernel::BusSimEndTransmission(std::uint32_t now)
{
    if (!mBusBusy)
        return;
    const int m = mBusMessage;
    const std::int32_t k = Transmission(m).next;
    if (!Recorded(k)
        || mResult.Record(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(m)).transmissionEnd
            != now)
        return;
    const auto uk = static_cast<std::uint32_t>(k);
    const auto um = static_cast<std::uint32_t>(m);
    for (int n = 0; n < mN; ++n) {
        if (ReceiveTime(m, n) == 0)
            continue;
        // Raised for a lost frame too, so that the counter stays in step with the instance index.
        // The reception time of 0 then marks the loss for the scheduler.
        ++Reception(m, n).last;
        RefNode& node = mNodes[static_cast<std::size_t>(n)];
        // Waiting frames leave the count only in the scheduling that follows. With a capacity of 1
        // and one frame waiting, a frame arriving just as the node finishes its job is still lost,
        // though the waiting one starts processing in this same step.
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
    // Forces a step one unit later even if nothing else is due then, giving nodes that are still
    // idle another chance to choose.
    AddEvent(static_cast<std::uint64_t>(now) + 1);

    // The sender's buffer takes its waiting frame of the highest priority.
    RefNode& sender = mNodes[static_cast<std::size_t>(Message(m).sender)];
    sender.bufferMessage = -1;
    // Finds frames displaced earlier, which entered the buffer but were not sent. On equal
    // identifiers the lower message index wins.
    for (int other = 0; other < mM; ++other) {
        if (Message(other).sender != Message(m).sender || !Transmission(other).Waiting())
            continue;
        if (sender.bufferMessage < 0 || Id(other) < Id(sender.bufferMessage))
            sender.bufferMessage = other;
    }
}

void RefKernel::BusSimLoadBuffer(std::uint32_t now)
{
    for (RefNode& node : mNodes) {
        if (node.activity != RefActivity::preparing)
            continue;
        const int m = node.message;
        BusSimCounter& preparation = Preparation(m);
        const std::int32_t k = preparation.next;
        if (!Recorded(k))
            continue;
        BusSimInstance& instance
            = mResult.Record(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(m));
        if (instance.bufferRequest != now)
            continue;
        ++Transmission(m).last;
        instance.bufferEntry = now;
        // The buffer is empty at this point, because preparation only starts with an empty one.
        node.bufferMessage = m;
        ++preparation.next;
        node.activity = RefActivity::idle;
    }
}

void RefKernel::BusSimRelease(std::uint32_t now)
{
    for (int m = 0; m < mM; ++m) {
        const std::optional<std::uint32_t> k = BusSimInstanceAt(Message(m), now);
        if (k && Recorded(static_cast<std::int32_t>(*k)) && BusSimReleaseTime(Message(m), *k) == now) {
            ++Preparation(m).last;
            mResult.Record(*k, static_cast<std::uint32_t>(m)).release = now;
        }
        // Before the offset there is no instance yet, so the first release is scheduled. With
        // offset 10 and cycle 20, a step at 30 finds instance 1 and adds 50.
        AddEvent(BusSimReleaseTime(Message(m), k ? *k + 1 : 0));
    }
}

void RefKernel::BusSimScheduleNodes(std::uint32_t now)
{
    for (int n = 0; n < mN; ++n) {
        RefNode& node = mNodes[static_cast<std::size_t>(n)];
        if (node.activity != RefActivity::idle)
            continue;
        int chosen = -1;
        bool own = false;
        for (int m = 0; m < mM; ++m) {
            // The strict comparisons keep the first match, so the lower message index wins among
            // equal identifiers, and a node's own preparation wins over a reception of the same
            // message.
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
            BusSimInstance& instance = mResult.Record(static_cast<std::uint32_t>(k), um);
            // The node stays idle while its buffer is taken; it does not fall back to a received
            // frame of lower priority. Only waiting behind a lower-priority frame that is not
            // mBusMessage counts as blocked.
            if (b >= 0) {
                if (b != mBusMessage && Id(b) > Id(m))
                    instance.blocked = true;
                continue;
            }
            const std::uint32_t t = now + Message(m).preparationTime;
            instance.bufferRequest = t;
            node.activity = RefActivity::preparing;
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
        node.activity = RefActivity::processing;
        node.message = m;
        AddEvent(t);
        --node.fill;
        mResult.ProcessingEnd(uk, um, un) = t;
    }
}

void RefKernel::BusSimArbitrate(std::uint32_t now)
{
    if (mBusBusy)
        return;
    // The released frame of the highest priority that has not been passed over yet.
    int candidate = -1;
    for (int m = 0; m < mM; ++m) {
        if (!Preparation(m).Waiting() || !Recorded(Transmission(m).next))
            continue;
        const BusSimInstance& instance
            = mResult.Record(static_cast<std::uint32_t>(Transmission(m).next), static_cast<std::uint32_t>(m));
        // A set blockingStart excludes the instance, so the start of its blocking is recorded once
        // and not moved by later arbitrations.
        if (instance.blockingStart == kRefNone && (candidate < 0 || Id(m) < Id(candidate)))
            candidate = m;
    }
    int winner = -1;
    for (const RefNode& node : mNodes)
        if (node.bufferMessage >= 0 && (winner < 0 || Id(node.bufferMessage) < Id(winner)))
            winner = node.bufferMessage;

    // Example: identifier 5 is blocked by 9 in its sender's buffer. The bus is free at 200 and 9
    // wins, so blockingStart is 200; when 5 itself gets the bus at 300, blockingEnd becomes 300.
    if (candidate >= 0 && (winner < 0 || Id(candidate) < Id(winner))) {
        BusSimInstance& instance = mResult.Record(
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
        = mResult.Record(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(winner));
    if (instance.blocked)
        instance.blockingEnd = now;
    instance.transmissionEnd = now + Message(winner).transmissionTime;
    mBusBusy = true;
    mBusMessage = winner;
    AddEvent(instance.transmissionEnd);
}

} // namespace

void ReferenceBusSimRun(const BusSimMessageSet& set, BusSimResult& result)
{
    RefKernel kernel(set, result);
    kernel.BusSimInit();

    result.busyTimeline.clear();
    result.busyTimeline.insert(0);
    bool busy = false;
    std::uint32_t now = 0;
    while (now < result.endTime) {
        kernel.Step(now);
        // Only changes between steps are recorded, so a frame that starts in the step where
        // another ends extends the same busy stretch.
        if (kernel.Busy() != busy) {
            result.busyTimeline.insert(now);
            busy = kernel.Busy();
        }
        const std::optional<std::uint32_t> next = kernel.NextTime(now);
        if (!next)
            break;
        now = *next;
    }
    // Entries alternate between the start of an idle and of a busy stretch, beginning idle at 0.
    // An odd count means the run ended idle, and the last stretch is closed: 0, 5, 12 becomes 0,
    // 5, 12, 100 when now is 100. That time can lie past endTime, being the first event that ended
    // the loop.
    if (result.busyTimeline.size() % 2 == 1)
        result.busyTimeline.insert(now);
    kernel.BusSimFreeNodeState();
}

} // namespace editor::busref
