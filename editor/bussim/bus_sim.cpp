#include "editor/bussim/bus_sim.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace editor {

namespace {

constexpr std::uint16_t kMaxInstances = 60000;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
/// What the stored stretches of traffic may take at most; past it no more are recorded.
constexpr std::size_t kMaxStretchBytes = std::size_t { 8 } << 20;
/// Stretches kept per key (the releases at their start and the frames left to pass over).
constexpr std::size_t kMaxStretchesPerKey = 8;
/// After this many quiet points, stretches are no longer looked for when fewer than one in
/// kGiveUpRatio of them started a repeat: each look costs about as much as a release.
constexpr std::size_t kGiveUpAfter = 256;
constexpr std::size_t kGiveUpRatio = 4;
/// The timeline times a run makes room for at its start at most.
constexpr std::size_t kMaxReservedTimes = std::size_t { 1 } << 22;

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

/// Frees a vector's memory (clear() and assigning {} keep it).
template <typename T> void releaseSimVector(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

// The indexes a run takes from its input (senders, receive times per node, the message count) are
// checked once when it starts (BusSimRun); every other index the run makes itself below the sizes it
// gave its arrays (messages by rank, nodes by mask bit, ranks by set member, instances below their
// message's record count), so the step checks none. The kernel's tests and builds without NDEBUG
// check each one: one out of range stops the program there.
#if defined(QOR_CHECKED_SIM_ACCESS) || !defined(NDEBUG)
#define SIM_EXPECT(condition) ((condition) ? void(0) : std::abort())
#else
#define SIM_EXPECT(condition) void(0)
#endif

/// A run's array seen through its start and size, its accesses checked by SIM_EXPECT.
template <typename T> class SimView
{
public:
    SimView() = default;
    SimView(T* data, std::size_t size)
        : mData(data)
        , mSize(size)
    {
    }
    T& operator[](std::size_t i) const
    {
        SIM_EXPECT(i < mSize);
        return mData[i];
    }
    std::size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    T* begin() const { return mData; }
    T* end() const { return mData + mSize; }

private:
    T* mData = nullptr;
    std::size_t mSize = 0;
};

/// A run's array, of one size from one assignment to the next, indexed as a SimView.
template <typename T> class SimArray
{
public:
    SimArray() = default;
    SimArray(const SimArray& other)
        : mStore(other.mStore)
    {
        Refresh();
    }
    SimArray(SimArray&& other) noexcept
        : mStore(std::move(other.mStore))
    {
        Refresh();
        other.Refresh();
    }
    SimArray& operator=(const SimArray& other)
    {
        mStore = other.mStore;
        Refresh();
        return *this;
    }
    SimArray& operator=(SimArray&& other) noexcept
    {
        mStore = std::move(other.mStore);
        Refresh();
        other.Refresh();
        return *this;
    }
    void assign(std::size_t size, const T& value)
    {
        mStore.assign(size, value);
        Refresh();
    }
    void resize(std::size_t size)
    {
        mStore.resize(size);
        Refresh();
    }
    T& operator[](std::size_t i) { return mView[i]; }
    const T& operator[](std::size_t i) const { return mView[i]; }
    std::size_t size() const { return mView.size(); }
    bool empty() const { return mView.empty(); }
    T* begin() { return mView.begin(); }
    T* end() { return mView.end(); }
    const T* begin() const { return mView.begin(); }
    const T* end() const { return mView.end(); }

private:
    void Refresh() { mView = SimView<T>(mStore.data(), mStore.size()); }

    std::vector<T> mStore;
    SimView<T> mView;
};

enum class Activity { idle, preparing, processing };

struct Node
{
    Activity activity = Activity::idle;
    int message = -1; ///< of the activity
    std::uint32_t until = 0; ///< end of the activity: the buffer request or processing end it recorded
    int bufferMessage = -1; ///< the transmit buffer; -1 when empty
    std::uint32_t fill = 0; ///< received frames held
};

// A set of small integers with its smallest member found by a word scan: one bit per member and one
// summary bit per non-empty word.
class SimRankSet
{
public:
    void Reset(std::size_t size)
    {
        mWords.assign((size + 63) / 64, 0);
        mSummary.assign((mWords.size() + 63) / 64, 0);
        mCount = 0;
        mFirst = -1;
    }
    void Assign(std::size_t i, bool member)
    {
        std::uint64_t& word = mWords[i >> 6];
        const std::uint64_t bit = std::uint64_t { 1 } << (i & 63);
        if (((word & bit) != 0) == member)
            return;
        const std::uint64_t wordBit = std::uint64_t { 1 } << ((i >> 6) & 63);
        if (member) {
            word |= bit;
            mSummary[i >> 12] |= wordBit;
            ++mCount;
            if (mFirst < 0 || static_cast<std::int64_t>(i) < mFirst)
                mFirst = static_cast<std::int64_t>(i);
        } else {
            word &= ~bit;
            if (word == 0)
                mSummary[i >> 12] &= ~wordBit;
            --mCount;
            if (static_cast<std::int64_t>(i) == mFirst)
                mFirst = Scan();
        }
    }
    bool Empty() const { return mCount == 0; }
    /// Visits the members in ascending order.
    template <typename Visit> void ForEach(Visit visit) const
    {
        for (std::size_t w = 0; w < mWords.size(); ++w)
            for (std::uint64_t bits = mWords[w]; bits != 0; bits &= bits - 1)
                visit(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }
    /// The smallest member; -1 when empty.
    std::int64_t First() const { return mFirst; }

private:
    std::int64_t Scan() const
    {
        for (std::size_t s = 0; s < mSummary.size(); ++s)
            if (mSummary[s] != 0) {
                const std::size_t w = s * 64 + static_cast<std::size_t>(std::countr_zero(mSummary[s]));
                return static_cast<std::int64_t>(
                    w * 64 + static_cast<std::size_t>(std::countr_zero(mWords[w])));
            }
        return -1;
    }

    SimArray<std::uint64_t> mWords;
    SimArray<std::uint64_t> mSummary;
    std::size_t mCount = 0;
    std::int64_t mFirst = -1;
};

// One bit per node, visited in index order. The visit may change the bit of the node it is at.
class SimNodeMask
{
public:
    void Reset(std::size_t size) { mWords.assign((size + 63) / 64, 0); }
    void Clear() { std::fill(mWords.begin(), mWords.end(), 0); }
    void Assign(std::size_t n, bool member)
    {
        const std::uint64_t bit = std::uint64_t { 1 } << (n & 63);
        mWords[n >> 6] = member ? mWords[n >> 6] | bit : mWords[n >> 6] & ~bit;
    }
    template <typename Visit> void ForEach(const SimNodeMask* also, Visit visit) const
    {
        for (std::size_t w = 0; w < mWords.size(); ++w) {
            std::uint64_t bits = also ? mWords[w] & also->mWords[w] : mWords[w];
            while (bits != 0) {
                visit(static_cast<int>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
                bits &= bits - 1;
            }
        }
    }

private:
    SimArray<std::uint64_t> mWords;
};

// The ends of node activities in time order. Of two activities of one duration the later one ends
// later, so the ends of each duration form a queue in time order; a heap holds the queue heads.
class SimEndQueue
{
public:
    void Reset(std::size_t queueCount)
    {
        mQueues.assign(queueCount, {});
        mHeads.assign(queueCount, 0);
        mHeap.clear();
    }
    /// An end of queue q: at or after every end pushed to that queue before.
    void Push(std::size_t q, std::uint32_t time, int node)
    {
        std::vector<Entry>& queue = mQueues[q];
        const std::size_t head = mHeads[q];
        if (head == queue.size() || (head >= 32 && 2 * head >= queue.size()))
            Restart(q, time);
        queue.push_back({ time, node });
    }
    /// The earliest end; all bits set when empty.
    std::uint64_t Smallest() const
    {
        return mHeap.empty() ? std::numeric_limits<std::uint64_t>::max() : mHeap.front() >> 32;
    }
    /// Removes the ends at now (none lies before), calling take with each one's node.
    template <typename Take> void TakeDue(std::uint32_t now, Take take)
    {
        while (!mHeap.empty() && (mHeap.front() >> 32) == now) {
            const auto q = static_cast<std::size_t>(mHeap.front() & 0xFFFFFFFFu);
            const std::vector<Entry>& queue = mQueues[q];
            std::size_t& head = mHeads[q];
            while (head < queue.size() && queue[head].time == now)
                take(queue[head++].node);
            if (head < queue.size()) {
                ReplaceFirst(static_cast<std::uint64_t>(queue[head].time) << 32 | q);
            } else {
                std::pop_heap(mHeap.begin(), mHeap.end(), std::greater<>());
                mHeap.pop_back();
            }
        }
    }

private:
    struct Entry
    {
        std::uint32_t time;
        int node;
    };
    /// Before time is pushed to queue q: an empty queue starts again at its front and gets its place
    /// in the heap with time as its head; one mostly taken drops what was taken.
    void Restart(std::size_t q, std::uint32_t time);
    /// Puts key in the place of the heap's smallest one, at or after it.
    void ReplaceFirst(std::uint64_t key)
    {
        const SimView<std::uint64_t> heap(mHeap.data(), mHeap.size());
        std::size_t i = 0;
        for (;;) {
            std::size_t child = 2 * i + 1;
            if (child >= heap.size())
                break;
            if (child + 1 < heap.size() && heap[child + 1] < heap[child])
                ++child;
            if (heap[child] >= key)
                break;
            heap[i] = heap[child];
            i = child;
        }
        heap[i] = key;
    }

    SimArray<std::vector<Entry>> mQueues; ///< per duration
    SimArray<std::size_t> mHeads; ///< per queue: its first entry not taken
    std::vector<std::uint64_t> mHeap; ///< head time x 2^32 + queue, of every queue holding ends
};

void SimEndQueue::Restart(std::size_t q, std::uint32_t time)
{
    std::vector<Entry>& queue = mQueues[q];
    std::size_t& head = mHeads[q];
    if (head == queue.size()) {
        queue.clear();
        head = 0;
        mHeap.push_back(static_cast<std::uint64_t>(time) << 32 | q);
        std::push_heap(mHeap.begin(), mHeap.end(), std::greater<>());
        return;
    }
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(head));
    head = 0;
}

/// Node n's reception of one message: the next of its frames to take, the first of those its receive
/// buffer holds (the others up to it were lost there; -1: none held) with the slots of the first and
/// the last held one, and how long the node processes one (0: it does not receive the message) with the
/// end queue of that duration.
struct SimReception
{
    std::int32_t next = 0;
    std::int32_t held = -1;
    std::int32_t firstSlot = -1;
    std::int32_t lastSlot = -1;
    std::uint32_t time = 0;
    std::uint32_t queue = 0;
};

/// A frame a receive buffer holds: its instance and the slot of the next one held of the same message
/// at the same node (of a free slot: the next free one); -1 for none.
struct SimHeldFrame
{
    std::int32_t instance;
    std::int32_t next;
};

/// A message by its rank: the message and the frames of it that arrived at its receivers (every
/// transmission reaches them all).
struct SimRankInfo
{
    int message = 0;
    std::int32_t arrived = 0;
    std::size_t receivers = 0; ///< how many nodes receive it
};

// One run's state: the bus, the nodes and the future event times. Every choice "lowest identifier,
// first in message order" is a rank: the messages sorted by identifier, then index. The jobs a node
// can take, the frames waiting for each sender's buffer and the frames arbitration may pass over are
// kept as sets of ranks, updated whenever a counter they depend on moves.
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
    /// The next event time after now, removing the ones passed; none when no event is left. Inlined
    /// into the run's loop, which asks for it after every step.
    [[gnu::always_inline]] inline std::optional<std::uint32_t> NextTime(std::uint32_t now);
    /// Writes the counters kept implicitly during the run: a receiver's last arrived frame of a message
    /// is its last transmitted one.
    void CloseCounters();
    void BusSimFreeNodeState();
    /// Adds a time to the busy timeline; times come in order, one already held is not added again.
    void AddTime(std::uint32_t time)
    {
        if (mResult.keepTimelineSet)
            mResult.busyTimeline.insert(mResult.busyTimeline.end(), time);
        else if (mResult.busyTimes.empty() || mResult.busyTimes.back() < time)
            mResult.busyTimes.push_back(time);
    }
    /// AddTime for each of the times, ascending and each once, shifted.
    void AddTimes(const std::vector<std::uint32_t>& times, std::uint32_t shift);

    /// Nothing is under way after the step at now: every node idle and holding no received frame, no
    /// frame waiting for its preparation, every transmit buffer and counter empty, the bus idle and its
    /// free time passed. Only releases are to come, so what follows depends on nothing but them, the
    /// lost frames the nodes have still to pass over and the last message on the bus.
    bool Quiet(std::uint32_t now) const;
    /// Stretches can be repeated when every release group releases in order, and are looked for until
    /// too few of the quiet points turn out to start a repeat.
    bool CanRepeat() const { return mUnorderedReleases.empty() && !mGaveUp; }
    /// At a quiet point after the step at now, next being the next release: repeats a recorded stretch
    /// of traffic that starts with the same releases from the same state and returns the time of its
    /// last step (quiet again); otherwise starts recording the stretch that begins at next.
    std::optional<std::uint32_t> AtQuiet(std::uint32_t now, std::uint32_t next);
    /// Moves the receivers of the repeated stretches past their frames; before the next step.
    void FlushArrivals();

private:
    /// Marks the nodes whose activity ends now; false when there is none.
    bool CollectDueNodes(std::uint32_t now);
    /// Node n's processing or preparation ends now.
    void BusSimFinishReception(int n, std::uint32_t now);
    void BusSimEndTransmission(std::uint32_t now);
    void BusSimLoadBuffer(int n, std::uint32_t now);
    void BusSimRelease(std::uint32_t now);
    void BusSimScheduleNodes(std::uint32_t now);
    /// The two visits of an idle node with jobs in one step.
    void VisitNode(int n, std::uint32_t now);
    void BusSimArbitrate(std::uint32_t now);
    /// Releases the messages of group g due at now. known: the instance released at now when the
    /// caller knows it, else -1.
    void ReleaseGroup(std::size_t g, std::uint32_t now, std::int64_t known);
    void SetActivity(int n, Activity activity)
    {
        const auto i = static_cast<std::size_t>(n);
        mNodes[i].activity = activity;
        mIdle.Assign(i, activity == Activity::idle);
    }
    /// Node n's transmit buffer; m -1 empties it.
    void SetBuffer(int n, int m)
    {
        Node& node = mNodes[static_cast<std::size_t>(n)];
        if (node.bufferMessage >= 0)
            mBuffered.Assign(mBufferRank[static_cast<std::size_t>(node.bufferMessage)], false);
        node.bufferMessage = m;
        if (m >= 0)
            mBuffered.Assign(mBufferRank[static_cast<std::size_t>(m)], true);
    }

    const BusSimMessage& Message(int m) const { return mMessages[static_cast<std::size_t>(m)]; }
    std::uint32_t Id(int m) const { return Message(m).identifier; }
    std::size_t Rank(int m) const { return mRank[static_cast<std::size_t>(m)]; }
    std::uint32_t ReceiveTime(int m, int n) const
    {
        return Message(m).receiveTimes[static_cast<std::size_t>(n)];
    }
    BusSimCounter& Preparation(int m) { return mPreparation[static_cast<std::size_t>(m)]; }
    BusSimCounter& Transmission(int m) { return mTransmission[static_cast<std::size_t>(m)]; }
    /// The record of instance k of message m; k below the message's record count (HasRecord).
    BusSimInstance& Record(std::uint32_t k, std::uint32_t m) { return mRecords[m][k]; }
    /// Message m keeps a record of instance k: released before the end time. An instance below K
    /// that is not is never touched either.
    bool HasRecord(std::int32_t k, int m) const
    {
        return static_cast<std::uint32_t>(k) < mRecords[static_cast<std::size_t>(m)].size();
    }
    BusSimCounter& Reception(int m, int n)
    {
        return mResult.reception[static_cast<std::size_t>(m) * mN + static_cast<std::size_t>(n)];
    }
    /// Node n's reception of the message of rank r.
    SimReception& ReceptionAt(std::size_t r, int n)
    {
        return mReceptions[r * static_cast<std::size_t>(mN) + static_cast<std::size_t>(n)];
    }
    /// Node masks of mMaskWords words each: word w holds nodes 64 w to 64 w + 63.
    std::uint64_t* ReceiverMask(int m) { return &mReceiverMasks[static_cast<std::size_t>(m) * mMaskWords]; }
    std::uint64_t* EmptyQueueMask(int m) { return &mEmptyQueues[static_cast<std::size_t>(m) * mMaskWords]; }
    /// A slot of the receive buffers' frames: the free ones are chained, the others from a reception.
    SimHeldFrame& Held(std::int32_t slot)
    {
        return SimView<SimHeldFrame>(mHeldFrames.data(), mHeldFrames.size())[static_cast<std::size_t>(slot)];
    }
    /// Instance k of the message of rank r enters node n's receive buffer, after every one held before.
    void Hold(std::size_t r, int n, std::int32_t k)
    {
        std::int32_t slot = mFreeHeld;
        if (slot >= 0) {
            mFreeHeld = Held(slot).next;
            Held(slot) = { k, -1 };
        } else {
            slot = static_cast<std::int32_t>(mHeldFrames.size());
            mHeldFrames.push_back({ k, -1 });
        }
        SimReception& reception = ReceptionAt(r, n);
        if (reception.lastSlot >= 0) {
            Held(reception.lastSlot).next = slot;
        } else {
            reception.firstSlot = slot;
            reception.held = k;
        }
        reception.lastSlot = slot;
    }
    /// Node n starts processing the first frame its buffer holds of the message of rank r.
    void TakeHeld(std::size_t r, int n)
    {
        SimReception& reception = ReceptionAt(r, n);
        const std::int32_t slot = reception.firstSlot;
        SimHeldFrame& frame = Held(slot);
        const std::int32_t following = frame.next;
        frame.next = mFreeHeld;
        mFreeHeld = slot;
        reception.firstSlot = following;
        if (following < 0) {
            reception.lastSlot = -1;
            reception.held = -1;
        } else {
            reception.held = Held(following).instance;
        }
    }
    /// Node n holds as many unprocessed frames as its receive buffer takes.
    void SetFull(int n, bool full)
    {
        const std::uint64_t bit = std::uint64_t { 1 } << (n & 63);
        std::uint64_t& word = mFull[static_cast<std::size_t>(n) >> 6];
        word = full ? word | bit : word & ~bit;
    }
    /// Instance indexes beyond the records are never touched.
    bool Recorded(std::int32_t k) const
    {
        return static_cast<std::uint32_t>(k) < static_cast<std::uint32_t>(mK);
    }
    void AddEvent(std::uint64_t time)
    {
        if (time <= std::numeric_limits<std::uint32_t>::max())
            mEvents.push(static_cast<std::uint32_t>(time));
    }
    /// The bus's own future times: the end of its transmission and the time just after it ended.
    void SetBusEvent(std::uint64_t& event, std::uint64_t time, std::uint32_t now)
    {
        event = time > now && time <= std::numeric_limits<std::uint32_t>::max() ? time : kNever;
    }

    // Set updates after a counter of message m changed. A node's jobs: own job of m at 2 x rank,
    // reception job at 2 x rank + 1, so that an own job comes before the reception of the same message.
    void UpdateOwnJob(int m)
    {
        const auto n = static_cast<std::size_t>(Message(m).sender);
        const bool waiting = Preparation(m).Waiting();
        mJobs[n].Assign(2 * Rank(m), waiting);
        mWithJobs.Assign(n, !mJobs[n].Empty());
        std::uint8_t& was = mOwnWaiting[static_cast<std::size_t>(m)];
        if ((was != 0) != waiting) {
            was = waiting ? 1 : 0;
            mOwnWaitingCount = waiting ? mOwnWaitingCount + 1 : mOwnWaitingCount - 1;
        }
    }
    /// After node n took a frame of the message of rank r off its queue.
    void UpdateReceptionJob(std::size_t r, int n)
    {
        const SimRankInfo& info = mRankInfo[r];
        if (ReceptionAt(r, n).next < info.arrived)
            return;
        const auto i = static_cast<std::size_t>(n);
        mJobs[i].Assign(2 * r + 1, false);
        mWithJobs.Assign(i, !mJobs[i].Empty());
        EmptyQueueMask(info.message)[i >> 6] |= std::uint64_t { 1 } << (i & 63);
    }
    void UpdateTransmitWaiting(int m)
    {
        mTransmitWaiting[static_cast<std::size_t>(Message(m).sender)].Assign(
            Rank(m), Transmission(m).Waiting());
    }
    /// Released and not passed over yet at its next instance to transmit.
    void UpdateCandidate(int m)
    {
        const std::int32_t k = Transmission(m).next;
        mCandidates.Assign(Rank(m),
            Preparation(m).Waiting() && HasRecord(k, m)
                && Record(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(m)).blockingStart
                    == kNone);
    }

    /// A node's preparation or processing that ends at time; one that wrapped past the 32-bit end
    /// (before now) never comes.
    void AddActivityEnd(std::size_t queue, std::uint32_t time, int node, std::uint32_t now)
    {
        if (time > now)
            mEnds.Push(queue, time, node);
    }

    /// Frames lost at a node that it has not passed over yet: the only jobs a quiet point may hold.
    struct Lingering
    {
        std::size_t rank;
        int node;
        std::int32_t pending;
        bool operator==(const Lingering&) const = default;
    };
    struct StretchMessage
    {
        int message;
        std::uint32_t count; ///< instances released
        std::size_t first; ///< into records
    };
    struct StretchGroup
    {
        std::size_t group;
        std::uint32_t count;
        std::size_t first; ///< into releases
    };
    struct StretchFrame
    {
        std::uint32_t time;
        std::int32_t node;
        std::int32_t message;
        std::uint32_t instance; ///< from the stretch's first instance of the message
    };
    /// A stretch of traffic between two quiet points: what it did, by instance offsets from the
    /// first instance of each message it released and by times as they were.
    struct Stretch
    {
        std::uint32_t start = 0; ///< its first step
        std::uint32_t span = 0; ///< to its last step
        /// The last message on the bus before: only a buffered message compared with it before the
        /// stretch's first transmission can tell one from another.
        int busBefore = -1;
        std::vector<int> busCompared;
        bool transmitted = false; ///< else the last message on the bus stays
        int busAfter = -1;
        std::vector<StretchMessage> messages;
        std::vector<BusSimInstance> records;
        std::vector<std::uint32_t> stationTimes; ///< per record: N reception times, N processing ends
        std::vector<Lingering> lingeringBefore;
        std::vector<Lingering> lingeringAfter;
        std::vector<StretchGroup> groups; ///< by group index, those that released
        std::vector<std::uint32_t> releases; ///< from start
        std::vector<StretchFrame> lost;
        std::vector<StretchFrame> late;
        std::vector<std::uint32_t> timeline;
        std::size_t lostCount = 0;
    };
    /// A release group's next release; time kNever when none comes.
    struct GroupNext
    {
        std::uint64_t time;
        std::uint64_t instance;
    };
    /// The lost frames the nodes still have to pass over, by node, then rank.
    void CollectLingering(std::vector<Lingering>& lingering) const;
    std::uint64_t StretchKey(std::uint32_t start) const;
    void StartRecording(std::uint64_t key, std::uint32_t start);
    void FinishRecording(std::uint32_t now);
    bool Matches(const Stretch& stretch, std::uint32_t start) const;
    void Repeat(const Stretch& stretch, std::uint32_t start);
    /// The release after next of a group whose member is message.
    static GroupNext Following(const BusSimMessage& message, GroupNext next)
    {
        const std::uint64_t instance = next.instance + 1;
        if (instance > std::numeric_limits<std::uint32_t>::max())
            return { kNever, instance };
        const std::uint64_t time = BusSimReleaseTime(message, static_cast<std::uint32_t>(instance));
        return { time > std::numeric_limits<std::uint32_t>::max() ? kNever : time, instance };
    }

    struct PendingRelease
    {
        std::uint64_t time;
        std::size_t group;
        std::int64_t instance; ///< released at time; -1: to be looked up
        bool operator>(const PendingRelease& other) const { return time > other.time; }
    };

    const BusSimMessageSet& mSet;
    BusSimResult& mResult;
    // The messages, the result's records (per message) and counters, whose sizes the run keeps.
    SimView<const BusSimMessage> mMessages;
    SimArray<SimView<BusSimInstance>> mRecords;
    SimView<BusSimCounter> mPreparation;
    SimView<BusSimCounter> mTransmission;
    int mM = 0;
    int mN = 0;
    std::int32_t mK = 0;
    bool mBusBusy = false;
    int mBusMessage = -1;
    bool mKeepTimes = true;
    std::size_t mMaskWords = 0;
    SimArray<std::uint64_t> mReceiverMasks; ///< per message: the nodes with a receive time
    /// Per message: the receivers that have taken every frame of it that arrived.
    SimArray<std::uint64_t> mEmptyQueues;
    SimArray<std::uint64_t> mFull; ///< the nodes whose receive buffer is full
    /// The frames the receive buffers hold, chained per message and node from its reception, and the
    /// first free slot. A frame a node has not taken yet and does not hold was lost there.
    std::vector<SimHeldFrame> mHeldFrames;
    std::int32_t mFreeHeld = -1;
    /// Future release times of the messages looked at in every step; a time may be held more than once.
    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> mEvents;
    static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t mBusEnd = kNever; ///< end of the running transmission
    std::uint64_t mBusFree = kNever; ///< the step after a transmission ended
    SimEndQueue mEnds;
    /// The end queue of each message's preparation (per message).
    SimArray<std::uint32_t> mPreparationQueue;
    SimArray<SimReception> mReceptions; ///< rank r, node n at r * N + n
    SimArray<SimRankInfo> mRankInfo; ///< per rank
    /// The nodes whose activity ends in this step.
    SimNodeMask mDue;
    bool mAnyDue = false;
    SimArray<Node> mNodes;
    SimArray<std::uint32_t> mRank; ///< per message
    SimArray<int> mByRank;
    SimArray<SimRankSet> mJobs; ///< per node
    /// Per message: a frame waits for its preparation (the own job its sender holds); how many do.
    /// Every change of a preparation counter's waiting goes through UpdateOwnJob.
    SimArray<std::uint8_t> mOwnWaiting;
    std::size_t mOwnWaitingCount = 0;
    SimArray<SimRankSet> mTransmitWaiting; ///< per sender
    SimRankSet mCandidates;
    /// The frames in transmit buffers, by identifier, then sender (a buffer holds its node's frames).
    SimRankSet mBuffered;
    SimArray<std::uint32_t> mBufferRank; ///< per message
    SimArray<int> mByBufferRank;
    SimNodeMask mIdle, mWithJobs;
    /// Messages released at the same times (same cycle, offset and bursts), in message order; a
    /// message whose releases do not come in order is a group of its own.
    std::vector<std::vector<int>> mReleaseGroups;
    /// Groups whose releases come in order (no overlapping bursts), by their next release time.
    std::priority_queue<PendingRelease, std::vector<PendingRelease>, std::greater<>> mReleases;
    /// The others: looked at in every step.
    std::vector<std::size_t> mUnorderedReleases;
    /// Per group in order: its pending release.
    std::vector<GroupNext> mGroupNext;
    /// No stretch may reach this time: the end time, or earlier the first release without a record.
    std::uint64_t mHorizon = 0;

    std::vector<Stretch> mStretches;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> mStretchIndex;
    std::size_t mStretchBytes = 0;
    std::size_t mQuietPoints = 0;
    bool mGaveUp = false;
    bool mRecording = false;
    std::uint64_t mRecordKey = 0;
    std::uint32_t mRecordStart = 0;
    int mRecordBus = -1;
    /// While recording, up to the first transmission: the buffered messages compared with the last
    /// message on the bus.
    bool mWatchBus = false;
    std::vector<int> mBusCompared;
    std::size_t mRecordLost = 0;
    std::size_t mRecordLate = 0;
    std::size_t mRecordLostCount = 0;
    std::vector<Lingering> mLingering; ///< at the quiet point being looked at
    std::vector<Lingering> mRecordLingering;
    /// Per message: frames that repeated stretches brought to its receivers, whose reception counters
    /// have not been moved past them yet (FlushArrivals); the messages with any.
    SimArray<std::int32_t> mDeferredArrivals;
    std::vector<int> mDeferredMessages;
    /// Per message: its first instance in the stretch being recorded or repeated.
    SimArray<std::int32_t> mFirstInstance;
};

/// Why a run cannot take the set, naming the message; empty when the set meets the preconditions.
std::string setError(const BusSimMessageSet& set)
{
    if (set.messages.size() > std::numeric_limits<std::uint16_t>::max())
        return std::to_string(set.messages.size()) + " messages, at most "
            + std::to_string(std::numeric_limits<std::uint16_t>::max());
    for (std::size_t i = 0; i < set.messages.size(); ++i) {
        const BusSimMessage& message = set.messages[i];
        const std::string name = "message " + std::to_string(i) + ": ";
        if (message.sender < 0 || message.sender >= set.nodeCount)
            return name + "sender " + std::to_string(message.sender) + " is not below the node count "
                + std::to_string(set.nodeCount);
        if (message.receiveTimes.size() != set.nodeCount)
            return name + std::to_string(message.receiveTimes.size()) + " receive times for "
                + std::to_string(set.nodeCount) + " nodes";
        for (const auto& [value, what] :
            { std::pair { message.cycle, "cycle" }, std::pair { message.preparationTime, "preparation time" },
                std::pair { message.transmissionTime, "transmission time" } })
            if (value == 0)
                return name + what + " 0, at least 1";
    }
    return {};
}

/// BusSimReleaseTime, inlined into the step.
inline std::uint64_t releaseTime(const BusSimMessage& message, std::uint32_t k)
{
    if (message.burstCount == 0 || message.burstPeriod == 0)
        return static_cast<std::uint64_t>(message.cycle) * k + message.offset;
    return static_cast<std::uint64_t>(message.burstPeriod) * (k / message.burstCount)
        + static_cast<std::uint64_t>(message.cycle) * (k % message.burstCount) + message.offset;
}

// Releases come in time order unless a burst starts before the previous one has released all its
// instances; only then can the instance at a time be released without being the next one.
bool releasesInOrder(const BusSimMessage& message)
{
    if (message.burstCount == 0 || message.burstPeriod == 0)
        return true;
    return static_cast<std::uint64_t>(message.cycle) * (message.burstCount - 1u) < message.burstPeriod;
}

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

    // Only instances released before the end time are ever touched: each message keeps records for
    // those alone (a message of a long cycle needs far fewer than K).
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(mM));
    for (std::size_t i = 0; i < counts.size(); ++i)
        counts[i] = BusSimReleasedInstances(mSet.messages[i], mResult.endTime, k);
    mResult.AssignInstances(counts);
    mMessages = SimView<const BusSimMessage>(mSet.messages.data(), mSet.messages.size());
    mRecords.resize(counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i)
        mRecords[i] = SimView<BusSimInstance>(mResult.instances[i].data(), mResult.instances[i].size());
    mHorizon = mResult.endTime;
    for (std::size_t i = 0; i < counts.size(); ++i)
        mHorizon = std::min(mHorizon, BusSimReleaseTime(mSet.messages[i], counts[i]));
    mFirstInstance.assign(counts.size(), 0);
    mDeferredArrivals.assign(counts.size(), 0);
    mDeferredMessages.clear();
    const std::size_t stationRecords
        = static_cast<std::size_t>(mK) * static_cast<std::size_t>(mM) * static_cast<std::size_t>(mN);
    mKeepTimes = mResult.keepStationTimes;
    if (mKeepTimes) {
        mResult.receptionTimes.assign(stationRecords, 0);
        mResult.processingEnds.assign(stationRecords, 0);
    } else {
        releaseSimVector(mResult.receptionTimes);
        releaseSimVector(mResult.processingEnds);
    }
    mMaskWords = (static_cast<std::size_t>(mN) + 63) / 64;
    mHeldFrames.clear();
    mFreeHeld = -1;
    mReceiverMasks.assign(static_cast<std::size_t>(mM) * mMaskWords, 0);
    for (int i = 0; i < mM; ++i)
        for (int n = 0; n < mN; ++n)
            if (ReceiveTime(i, n) != 0)
                ReceiverMask(i)[static_cast<std::size_t>(n) >> 6] |= std::uint64_t { 1 } << (n & 63);
    mEmptyQueues = mReceiverMasks;
    // A buffer of no frames is full from the start.
    mFull.assign(mMaskWords, 0);
    if (mResult.receiveBufferCapacity == 0)
        for (int n = 0; n < mN; ++n)
            SetFull(n, true);
    mResult.lostFrameCount = 0;
    mResult.preparation.assign(static_cast<std::size_t>(mM), BusSimCounter {});
    mResult.transmission.assign(static_cast<std::size_t>(mM), BusSimCounter {});
    mResult.reception.assign(static_cast<std::size_t>(mM) * static_cast<std::size_t>(mN), BusSimCounter {});
    mPreparation = SimView<BusSimCounter>(mResult.preparation.data(), mResult.preparation.size());
    mTransmission = SimView<BusSimCounter>(mResult.transmission.data(), mResult.transmission.size());

    mNodes.assign(static_cast<std::size_t>(mN), Node {});
    mBusBusy = false;
    mBusMessage = -1;
    mEvents = {};
    mBusEnd = mBusFree = kNever;
    mAnyDue = false;
    std::vector<std::uint32_t> durations;
    for (const BusSimMessage& message : mSet.messages) {
        durations.push_back(message.preparationTime);
        for (std::uint32_t time : message.receiveTimes)
            if (time != 0)
                durations.push_back(time);
    }
    std::sort(durations.begin(), durations.end());
    durations.erase(std::unique(durations.begin(), durations.end()), durations.end());
    auto queueOf = [&durations](std::uint32_t duration) {
        return static_cast<std::uint32_t>(
            std::lower_bound(durations.begin(), durations.end(), duration) - durations.begin());
    };
    mEnds.Reset(durations.size());
    mPreparationQueue.resize(static_cast<std::size_t>(mM));
    for (int i = 0; i < mM; ++i)
        mPreparationQueue[static_cast<std::size_t>(i)] = queueOf(Message(i).preparationTime);

    const auto m = static_cast<std::size_t>(mM);
    mByRank.resize(m);
    for (std::size_t i = 0; i < m; ++i)
        mByRank[i] = static_cast<int>(i);
    std::stable_sort(mByRank.begin(), mByRank.end(), [this](int a, int b) { return Id(a) < Id(b); });
    mRank.resize(m);
    for (std::size_t r = 0; r < m; ++r)
        mRank[static_cast<std::size_t>(mByRank[r])] = static_cast<std::uint32_t>(r);
    mRankInfo.resize(m);
    mReceptions.assign(m * static_cast<std::size_t>(mN), SimReception {});
    for (std::size_t r = 0; r < m; ++r) {
        const int i = mByRank[r];
        mRankInfo[r] = { i, 0, 0 };
        for (int n = 0; n < mN; ++n)
            if (const std::uint32_t time = ReceiveTime(i, n)) {
                ReceptionAt(r, n) = { 0, -1, -1, -1, time, queueOf(time) };
                ++mRankInfo[r].receivers;
            }
    }

    mOwnWaiting.assign(m, 0);
    mOwnWaitingCount = 0;
    mJobs.assign(static_cast<std::size_t>(mN), {});
    for (SimRankSet& jobs : mJobs)
        jobs.Reset(2 * m);
    mTransmitWaiting.assign(static_cast<std::size_t>(mN), {});
    for (SimRankSet& waiting : mTransmitWaiting)
        waiting.Reset(m);
    mCandidates.Reset(m);
    mByBufferRank = mByRank;
    std::stable_sort(mByBufferRank.begin(), mByBufferRank.end(), [this](int a, int b) {
        return Id(a) != Id(b) ? Id(a) < Id(b) : Message(a).sender < Message(b).sender;
    });
    mBufferRank.resize(m);
    for (std::size_t r = 0; r < m; ++r)
        mBufferRank[static_cast<std::size_t>(mByBufferRank[r])] = static_cast<std::uint32_t>(r);
    mBuffered.Reset(m);
    for (SimNodeMask* mask : { &mIdle, &mWithJobs, &mDue })
        mask->Reset(static_cast<std::size_t>(mN));
    for (int n = 0; n < mN; ++n)
        SetActivity(n, Activity::idle);

    mReleases = {};
    mUnorderedReleases.clear();
    mReleaseGroups.clear();
    std::map<std::array<std::uint32_t, 4>, std::size_t> groupOf;
    for (int i = 0; i < mM; ++i) {
        const BusSimMessage& message = Message(i);
        if (!releasesInOrder(message)) {
            mUnorderedReleases.push_back(mReleaseGroups.size());
            mReleaseGroups.push_back({ i });
            continue;
        }
        const bool bursts = message.burstCount != 0 && message.burstPeriod != 0;
        const std::array<std::uint32_t, 4> timing { message.cycle, message.offset,
            bursts ? message.burstPeriod : 0, bursts ? message.burstCount : 0u };
        const auto [entry, added] = groupOf.emplace(timing, mReleaseGroups.size());
        if (added) {
            mReleases.push({ 0, entry->second, -1 }); // every group is looked at in the first step
            mReleaseGroups.emplace_back();
        }
        mReleaseGroups[entry->second].push_back(i);
    }
    mGroupNext.assign(mReleaseGroups.size(), GroupNext { 0, 0 });
    mStretches.clear();
    mStretchIndex.clear();
    mStretchBytes = 0;
    mQuietPoints = 0;
    mGaveUp = false;
    mRecording = false;
    mWatchBus = false;
}

void Kernel::CloseCounters()
{
    for (int m = 0; m < mM; ++m)
        for (int n = 0; n < mN; ++n) {
            const SimReception& reception = ReceptionAt(Rank(m), n);
            Reception(m, n).next = reception.next;
            if (reception.time != 0)
                Reception(m, n).last = mRankInfo[Rank(m)].arrived - 1;
        }
}

void Kernel::BusSimFreeNodeState()
{
    mNodes = {};
    mJobs = {};
    mOwnWaiting = {};
    mTransmitWaiting = {};
    mCandidates = {};
    mBuffered = {};
    mIdle = mWithJobs = mDue = {};
    mReceiverMasks = {};
    mEmptyQueues = {};
    mFull = {};
    mReleases = {};
    mReleaseGroups = {};
    mEvents = {};
    mEnds = {};
    mPreparationQueue = {};
    releaseSimVector(mHeldFrames);
    mReceptions = {};
    mRankInfo = {};
    mGroupNext = {};
    mStretches = {};
    mStretchIndex = {};
    mFirstInstance = {};
    mDeferredArrivals = {};
    mRecords = {};
    mDeferredMessages = {};
}

// Flattened: the step runs millions of times a run, and the bounds-checked element accesses of its
// helpers were left as calls.
[[gnu::flatten]] void Kernel::Step(std::uint32_t now)
{
    // The ends of receptions and preparations touch other nodes and messages than the end of the
    // transmission (a preparing node has no frame on the bus), so they are taken in one pass.
    if (CollectDueNodes(now))
        mDue.ForEach(nullptr, [&](int n) {
            const Node& node = mNodes[static_cast<std::size_t>(n)];
            if (node.until != now)
                return;
            if (node.activity == Activity::processing)
                BusSimFinishReception(n, now);
            else if (node.activity == Activity::preparing)
                BusSimLoadBuffer(n, now);
        });
    BusSimEndTransmission(now);
    BusSimRelease(now);
    BusSimScheduleNodes(now);
    BusSimArbitrate(now);
}

inline std::optional<std::uint32_t> Kernel::NextTime(std::uint32_t now)
{
    while (!mEvents.empty() && mEvents.top() <= now)
        mEvents.pop();
    // The step took every release and activity end up to now; every time held fits 32 bits.
    std::uint64_t next = mEnds.Smallest();
    if (!mEvents.empty())
        next = std::min<std::uint64_t>(next, mEvents.top());
    if (mBusEnd > now)
        next = std::min(next, mBusEnd);
    if (mBusFree > now)
        next = std::min(next, mBusFree);
    if (!mReleases.empty())
        next = std::min(next, mReleases.top().time);
    if (next == kNever)
        return std::nullopt;
    return static_cast<std::uint32_t>(next);
}

void Kernel::AddTimes(const std::vector<std::uint32_t>& times, std::uint32_t shift)
{
    if (times.empty())
        return;
    if (mResult.keepTimelineSet) {
        for (std::uint32_t time : times)
            mResult.busyTimeline.insert(mResult.busyTimeline.end(), time + shift);
        return;
    }
    // Ascending: those held already, if any, come first.
    std::vector<std::uint32_t>& held = mResult.busyTimes;
    std::size_t from = 0;
    while (!held.empty() && from < times.size() && times[from] + shift <= held.back())
        ++from;
    const std::size_t size = held.size();
    held.resize(size + times.size() - from);
    std::uint32_t* out = held.data() + size;
    for (std::size_t i = from; i < times.size(); ++i)
        *out++ = times[i] + shift;
}

bool Kernel::Quiet(std::uint32_t now) const
{
    if (mBusBusy || mEnds.Smallest() != kNever || !mBuffered.Empty() || !mCandidates.Empty()
        || (mBusFree != kNever && mBusFree > now) || !mEvents.empty())
        return false;
    for (std::size_t n = 0; n < mNodes.size(); ++n)
        if (mNodes[n].activity != Activity::idle || mNodes[n].fill != 0 || !mTransmitWaiting[n].Empty())
            return false;
    // No frame waits for its preparation. A node holding no frame may still have frames lost at it to
    // pass over (each visit passes over one): those are part of the state a stretch starts from.
    return mOwnWaitingCount == 0;
}

void Kernel::CollectLingering(std::vector<Lingering>& lingering) const
{
    lingering.clear();
    mWithJobs.ForEach(nullptr, [&](int n) {
        mJobs[static_cast<std::size_t>(n)].ForEach([&](std::size_t job) {
            const std::size_t r = job / 2;
            const SimRankInfo& info = mRankInfo[r];
            lingering.push_back({ r, n,
                info.arrived - mDeferredArrivals[static_cast<std::size_t>(info.message)]
                    - mReceptions[r * static_cast<std::size_t>(mN) + static_cast<std::size_t>(n)].next });
        });
    });
}

std::optional<std::uint32_t> Kernel::AtQuiet(std::uint32_t now, std::uint32_t next)
{
    CollectLingering(mLingering);
    if (mRecording)
        FinishRecording(now);
    if (++mQuietPoints >= kGiveUpAfter && mResult.repeatedStretches * kGiveUpRatio < mQuietPoints) {
        mGaveUp = true;
        return std::nullopt;
    }
    if (next >= mHorizon)
        return std::nullopt;
    const std::uint64_t key = StretchKey(next);
    const auto found = mStretchIndex.find(key);
    if (found != mStretchIndex.end())
        for (std::size_t i : found->second)
            if (Matches(mStretches[i], next)) {
                Repeat(mStretches[i], next);
                ++mResult.repeatedStretches;
                return next + mStretches[i].span;
            }
    if (mStretchBytes < kMaxStretchBytes
        && (found == mStretchIndex.end() || found->second.size() < kMaxStretchesPerKey))
        StartRecording(key, next);
    return std::nullopt;
}

std::uint64_t Kernel::StretchKey(std::uint32_t start) const
{
    std::uint64_t key = 0xCBF29CE484222325ull;
    auto add = [&key](std::uint64_t value) { key = (key ^ value) * 0x100000001B3ull; };
    for (std::size_t g = 0; g < mGroupNext.size(); ++g)
        if (mGroupNext[g].time == start)
            add(g);
    for (const Lingering& l : mLingering) {
        add(l.rank);
        add(static_cast<std::uint64_t>(l.node));
        add(static_cast<std::uint64_t>(l.pending));
    }
    return key;
}

void Kernel::StartRecording(std::uint64_t key, std::uint32_t start)
{
    mRecording = true;
    mRecordKey = key;
    mRecordStart = start;
    mRecordBus = mBusMessage;
    mWatchBus = true;
    mBusCompared.clear();
    mRecordLost = mResult.lostFrames.size();
    mRecordLate = mResult.lateFrames.size();
    mRecordLostCount = mResult.lostFrameCount;
    mRecordLingering = mLingering;
    for (int m = 0; m < mM; ++m)
        mFirstInstance[static_cast<std::size_t>(m)] = Preparation(m).next;
}

void Kernel::FinishRecording(std::uint32_t now)
{
    mRecording = false;
    const bool transmitted = !mWatchBus;
    mWatchBus = false;
    if (now >= mHorizon)
        return;
    Stretch stretch;
    stretch.start = mRecordStart;
    stretch.span = now - mRecordStart;
    stretch.busBefore = mRecordBus;
    stretch.busCompared = mBusCompared;
    stretch.transmitted = transmitted;
    stretch.busAfter = mBusMessage;
    stretch.lingeringBefore = std::move(mRecordLingering);
    stretch.lingeringAfter = mLingering;
    // Quiet: every instance released since the start went all the way, so next-to-prepare counts them.
    const auto n = static_cast<std::uint32_t>(mN);
    for (int m = 0; m < mM; ++m) {
        const std::int32_t first = mFirstInstance[static_cast<std::size_t>(m)];
        const auto count = static_cast<std::uint32_t>(Preparation(m).next - first);
        if (count == 0)
            continue;
        stretch.messages.push_back({ m, count, stretch.records.size() });
        const auto um = static_cast<std::uint32_t>(m);
        for (std::uint32_t j = 0; j < count; ++j) {
            const auto k = static_cast<std::uint32_t>(first) + j;
            stretch.records.push_back(Record(k, um));
            if (!mKeepTimes)
                continue;
            for (std::uint32_t i = 0; i < n; ++i)
                stretch.stationTimes.push_back(mResult.ReceptionTime(k, um, i));
            for (std::uint32_t i = 0; i < n; ++i)
                stretch.stationTimes.push_back(mResult.ProcessingEnd(k, um, i));
        }
    }
    for (std::size_t g = 0; g < mReleaseGroups.size(); ++g) {
        const int m = mReleaseGroups[g].front();
        const std::int32_t first = mFirstInstance[static_cast<std::size_t>(m)];
        const auto count = static_cast<std::uint32_t>(Preparation(m).next - first);
        if (count == 0)
            continue;
        stretch.groups.push_back({ g, count, stretch.releases.size() });
        for (std::uint32_t j = 0; j < count; ++j)
            stretch.releases.push_back(
                Record(static_cast<std::uint32_t>(first) + j, static_cast<std::uint32_t>(m)).release
                - mRecordStart);
    }
    for (std::size_t i = mRecordLost; i < mResult.lostFrames.size(); ++i) {
        const BusSimLostFrame& f = mResult.lostFrames[i];
        stretch.lost.push_back({ f.time, f.node, f.message,
            static_cast<std::uint32_t>(f.instance - mFirstInstance[static_cast<std::size_t>(f.message)]) });
    }
    for (std::size_t i = mRecordLate; i < mResult.lateFrames.size(); ++i) {
        const BusSimLateFrame& f = mResult.lateFrames[i];
        stretch.late.push_back({ f.time, f.node, f.message,
            static_cast<std::uint32_t>(f.instance - mFirstInstance[static_cast<std::size_t>(f.message)]) });
    }
    if (mResult.keepTimelineSet)
        stretch.timeline.assign(mResult.busyTimeline.lower_bound(mRecordStart), mResult.busyTimeline.end());
    else
        stretch.timeline.assign(
            std::lower_bound(mResult.busyTimes.begin(), mResult.busyTimes.end(), mRecordStart),
            mResult.busyTimes.end());
    stretch.lostCount = mResult.lostFrameCount - mRecordLostCount;
    mStretchBytes += sizeof(Stretch) + stretch.messages.size() * sizeof(StretchMessage)
        + stretch.records.size() * sizeof(BusSimInstance)
        + stretch.stationTimes.size() * sizeof(std::uint32_t) + stretch.groups.size() * sizeof(StretchGroup)
        + stretch.releases.size() * sizeof(std::uint32_t)
        + (stretch.lost.size() + stretch.late.size()) * sizeof(StretchFrame)
        + stretch.timeline.size() * sizeof(std::uint32_t) + stretch.busCompared.size() * sizeof(int)
        + (stretch.lingeringBefore.size() + stretch.lingeringAfter.size()) * sizeof(Lingering);
    mStretchIndex[mRecordKey].push_back(mStretches.size());
    mStretches.push_back(std::move(stretch));
}

void Kernel::FlushArrivals()
{
    for (int m : mDeferredMessages) {
        std::int32_t& count = mDeferredArrivals[static_cast<std::size_t>(m)];
        const std::size_t r = Rank(m);
        const std::uint64_t* receivers = ReceiverMask(m);
        for (std::size_t w = 0; w < mMaskWords; ++w)
            for (std::uint64_t bits = receivers[w]; bits != 0; bits &= bits - 1)
                ReceptionAt(r, static_cast<int>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))))
                    .next
                    += count;
        count = 0;
    }
    mDeferredMessages.clear();
}

bool Kernel::Matches(const Stretch& stretch, std::uint32_t start) const
{
    auto compared = [&stretch](int m) {
        return std::find(stretch.busCompared.begin(), stretch.busCompared.end(), m)
            != stretch.busCompared.end();
    };
    if (stretch.busBefore != mBusMessage && (compared(stretch.busBefore) || compared(mBusMessage)))
        return false;
    if (stretch.lingeringBefore != mLingering)
        return false;
    const std::uint64_t end = static_cast<std::uint64_t>(start) + stretch.span;
    if (end >= mHorizon)
        return false;
    // Every group releases at the same times from start as the stretch's did, and none more up to its end.
    std::size_t released = 0;
    for (std::size_t g = 0; g < mGroupNext.size(); ++g) {
        GroupNext next = mGroupNext[g];
        if (released < stretch.groups.size() && stretch.groups[released].group == g) {
            const StretchGroup& group = stretch.groups[released++];
            const BusSimMessage& message = Message(mReleaseGroups[g].front());
            for (std::uint32_t j = 0; j < group.count; ++j) {
                if (next.time != static_cast<std::uint64_t>(start) + stretch.releases[group.first + j])
                    return false;
                next = Following(message, next);
            }
        }
        if (next.time <= end)
            return false;
    }
    return true;
}

void Kernel::Repeat(const Stretch& stretch, std::uint32_t start)
{
    // Every time of the stretch lies below the horizon, so no shifted time wraps.
    const std::uint32_t shift = start - stretch.start;
    const auto n = static_cast<std::uint32_t>(mN);
    for (const StretchMessage& entry : stretch.messages) {
        const int m = entry.message;
        const auto um = static_cast<std::uint32_t>(m);
        const std::int32_t first = Preparation(m).next;
        mFirstInstance[um] = first;
        // The records written: the stretch ends below the horizon, which no release without a record
        // comes before (Matches).
        const SimView<BusSimInstance> records = mRecords[um];
        SIM_EXPECT(static_cast<std::uint32_t>(first) + entry.count <= records.size());
        BusSimInstance* const to = records.begin() + first;
        const BusSimInstance* const source = &stretch.records[entry.first];
        static_cast<void>(stretch.records[entry.first + entry.count - 1]);
        const std::size_t ahead = records.size() - static_cast<std::uint32_t>(first);
        for (std::uint32_t j = 0; j < entry.count; ++j) {
            // Written field by field: a shifted copy assembled first and then stored whole waited for
            // its own parts.
            const BusSimInstance& from = source[j];
            const auto k = static_cast<std::uint32_t>(first) + j;
            BusSimInstance& record = to[j];
            record.release = from.release + shift;
            record.bufferRequest = from.bufferRequest + shift;
            record.bufferEntry = from.bufferEntry + shift;
            record.transmissionEnd = from.transmissionEnd + shift;
            record.blockingStart = from.blockingStart == kNone ? kNone : from.blockingStart + shift;
            record.blockingEnd = from.blockingEnd == 0 ? 0 : from.blockingEnd + shift;
            record.blocked = from.blocked;
            // The records of one message lie apart from those of the others: the cache line a later
            // repeat writes is asked for now, so that the write does not wait for it.
            if (j + 4 < ahead)
                __builtin_prefetch(to + j + 4, 1);
            if (!mKeepTimes)
                continue;
            const std::uint32_t* times = &stretch.stationTimes[(entry.first + j) * 2 * n];
            for (std::uint32_t i = 0; i < n; ++i) {
                mResult.ReceptionTime(k, um, i) = times[i] == 0 ? 0 : times[i] + shift;
                mResult.ProcessingEnd(k, um, i) = times[n + i] == 0 ? 0 : times[n + i] + shift;
            }
        }
        const auto count = static_cast<std::int32_t>(entry.count);
        Preparation(m).next += count;
        Preparation(m).last += count;
        Transmission(m).next += count;
        Transmission(m).last += count;
        mRankInfo[Rank(m)].arrived += count;
        // Every receiver takes the frames (passed over or processed): its counter moves at the next
        // flush, once for a run of repeated stretches.
        if (mDeferredArrivals[um] == 0)
            mDeferredMessages.push_back(m);
        mDeferredArrivals[um] += count;
    }
    // The lost frames left to pass over: those of the start passed over, those of the end left. At a
    // quiet point no receive buffer holds a frame, so every frame left is a lost one.
    auto setLingering = [this](const Lingering& l, bool lingering) {
        const auto n = static_cast<std::size_t>(l.node);
        mJobs[n].Assign(2 * l.rank + 1, lingering);
        mWithJobs.Assign(n, !mJobs[n].Empty());
        std::uint64_t& empty = EmptyQueueMask(mRankInfo[l.rank].message)[n >> 6];
        const std::uint64_t bit = std::uint64_t { 1 } << (n & 63);
        empty = lingering ? empty & ~bit : empty | bit;
    };
    for (const Lingering& l : mLingering) {
        ReceptionAt(l.rank, l.node).next += l.pending;
        setLingering(l, false);
    }
    for (const Lingering& l : stretch.lingeringAfter) {
        ReceptionAt(l.rank, l.node).next -= l.pending;
        setLingering(l, true);
    }
    for (const StretchFrame& f : stretch.lost)
        mResult.lostFrames.push_back({ f.time + shift, f.node, f.message,
            mFirstInstance[static_cast<std::size_t>(f.message)] + static_cast<std::int32_t>(f.instance) });
    for (const StretchFrame& f : stretch.late) {
        const std::int32_t k
            = mFirstInstance[static_cast<std::size_t>(f.message)] + static_cast<std::int32_t>(f.instance);
        const BusSimMessage& message = Message(f.message);
        const std::uint64_t limit
            = BusSimReleaseTime(message, static_cast<std::uint32_t>(k)) + message.maxLatency;
        mResult.lateFrames.push_back(
            { f.time + shift, static_cast<std::uint32_t>(limit), f.node, f.message, k });
    }
    mResult.lostFrameCount += stretch.lostCount;
    AddTimes(stretch.timeline, shift);
    if (stretch.transmitted)
        mBusMessage = stretch.busAfter;
    mBusEnd = mBusFree = kNever;

    for (const StretchGroup& group : stretch.groups) {
        const BusSimMessage& message = Message(mReleaseGroups[group.group].front());
        for (std::uint32_t j = 0; j < group.count; ++j)
            mGroupNext[group.group] = Following(message, mGroupNext[group.group]);
    }
    std::vector<PendingRelease> pending;
    pending.reserve(mGroupNext.size());
    for (std::size_t g = 0; g < mGroupNext.size(); ++g)
        if (mGroupNext[g].time != kNever)
            pending.push_back({ mGroupNext[g].time, g, static_cast<std::int64_t>(mGroupNext[g].instance) });
    mReleases = decltype(mReleases)(std::greater<>(), std::move(pending));
}

bool Kernel::CollectDueNodes(std::uint32_t now)
{
    if (mAnyDue)
        mDue.Clear();
    mAnyDue = false;
    // An activity's end is its node's until for as long as the activity lasts.
    mEnds.TakeDue(now, [this](int n) {
        mDue.Assign(static_cast<std::size_t>(n), true);
        mAnyDue = true;
    });
    return mAnyDue;
}

void Kernel::BusSimFinishReception(int n, std::uint32_t now)
{
    const Node& node = mNodes[static_cast<std::size_t>(n)];
    const int m = node.message;
    const std::size_t r = Rank(m);
    SimReception& reception = ReceptionAt(r, n);
    const std::int32_t k = reception.next;
    if (!Recorded(k))
        return;
    reception.next = k + 1;
    UpdateReceptionJob(r, n);
    SetActivity(n, Activity::idle);
    // In 64 bits, so that a large latency never wraps into an early limit.
    const std::uint64_t limit
        = releaseTime(Message(m), static_cast<std::uint32_t>(k)) + Message(m).maxLatency;
    if (now >= limit)
        mResult.lateFrames.push_back({ now, static_cast<std::uint32_t>(limit), n, m, k });
}

void Kernel::BusSimEndTransmission(std::uint32_t now)
{
    // The end of the running transmission is the bus's event (none when it wrapped past the 32-bit end).
    if (!mBusBusy || mBusEnd != now)
        return;
    const int m = mBusMessage;
    const std::int32_t k = Transmission(m).next;
    if (!HasRecord(k, m)
        || Record(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(m)).transmissionEnd != now)
        return;
    const auto uk = static_cast<std::uint32_t>(k);
    const auto um = static_cast<std::uint32_t>(m);
    // The frame reaches every receiver at once: lost where the receive buffer is full, held elsewhere.
    // A receiver whose queue of m was empty gets the reception job.
    const std::uint64_t* receivers = ReceiverMask(m);
    std::uint64_t* emptyQueues = EmptyQueueMask(m);
    const std::uint32_t rank = static_cast<std::uint32_t>(Rank(m));
    SimRankInfo& info = mRankInfo[rank];
    std::size_t held = 0;
    for (std::size_t w = 0; w < mMaskWords; ++w) {
        const std::uint64_t lost = receivers[w] & mFull[w];
        for (std::uint64_t bits = emptyQueues[w]; bits != 0; bits &= bits - 1) {
            const std::size_t n = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            mJobs[n].Assign(2 * rank + 1, true);
            mWithJobs.Assign(n, true);
        }
        emptyQueues[w] = 0;
        for (std::uint64_t bits = mResult.listLostFrames || mKeepTimes ? receivers[w] : 0; bits != 0;
             bits &= bits - 1) {
            const int n = static_cast<int>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
            const bool isLost = (lost >> (n & 63) & 1) != 0;
            if (isLost && mResult.listLostFrames)
                mResult.lostFrames.push_back({ now, n, m, k });
            if (mKeepTimes)
                mResult.ReceptionTime(uk, um, static_cast<std::uint32_t>(n)) = isLost ? 0 : now;
        }
        for (std::uint64_t bits = receivers[w] & ~lost; bits != 0; bits &= bits - 1) {
            const int n = static_cast<int>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
            Node& node = mNodes[static_cast<std::size_t>(n)];
            if (++node.fill >= mResult.receiveBufferCapacity)
                SetFull(n, true);
            Hold(rank, n, k);
            ++held;
        }
    }
    mResult.lostFrameCount += info.receivers - held;
    ++Transmission(m).next;
    ++info.arrived;
    UpdateTransmitWaiting(m);
    UpdateCandidate(m);
    mBusBusy = false;
    SetBusEvent(mBusFree, static_cast<std::uint64_t>(now) + 1, now);

    // The sender's buffer takes its waiting frame of the highest priority.
    const int sender = Message(m).sender;
    const std::int64_t next = mTransmitWaiting[static_cast<std::size_t>(sender)].First();
    SetBuffer(sender, next < 0 ? -1 : mByRank[static_cast<std::size_t>(next)]);
}

void Kernel::BusSimLoadBuffer(int n, std::uint32_t now)
{
    const Node& node = mNodes[static_cast<std::size_t>(n)];
    const int m = node.message;
    BusSimCounter& preparation = Preparation(m);
    const std::int32_t k = preparation.next;
    if (!HasRecord(k, m))
        return;
    BusSimInstance& instance = Record(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(m));
    ++Transmission(m).last;
    instance.bufferEntry = now;
    SetBuffer(n, m);
    ++preparation.next;
    SetActivity(n, Activity::idle);
    UpdateTransmitWaiting(m);
    UpdateOwnJob(m);
    UpdateCandidate(m);
}

void Kernel::ReleaseGroup(std::size_t g, std::uint32_t now, std::int64_t known)
{
    const std::vector<int>& members = mReleaseGroups[g];
    const BusSimMessage& message = Message(members.front());
    std::optional<std::uint32_t> k;
    bool due = true;
    if (known >= 0) {
        k = static_cast<std::uint32_t>(known);
    } else {
        k = BusSimInstanceAt(message, now);
        due = k && BusSimReleaseTime(message, *k) == now;
    }
    // The members release at the same times, so each keeps as many records as the first.
    if (due && HasRecord(static_cast<std::int32_t>(*k), members.front()))
        for (int m : members) {
            ++Preparation(m).last;
            Record(*k, static_cast<std::uint32_t>(m)).release = now;
            UpdateOwnJob(m);
            UpdateCandidate(m);
        }
    const std::uint64_t nextInstance = k ? std::uint64_t { *k } + 1 : 0;
    const std::uint64_t next = nextInstance > std::numeric_limits<std::uint32_t>::max()
        ? std::numeric_limits<std::uint64_t>::max()
        : BusSimReleaseTime(message, static_cast<std::uint32_t>(nextInstance));
    if (!releasesInOrder(message)) {
        AddEvent(next);
    } else if (next <= std::numeric_limits<std::uint32_t>::max()) {
        // Release times grow with the instance: the one at next is the next instance.
        mReleases.push({ next, g, static_cast<std::int64_t>(nextInstance) });
        mGroupNext[g] = { next, nextInstance };
    } else {
        mGroupNext[g] = { kNever, nextInstance };
    }
}

void Kernel::BusSimRelease(std::uint32_t now)
{
    // A message in order has nothing to release before its next release time, which NextTime makes
    // the time of a step.
    while (!mReleases.empty() && mReleases.top().time <= now) {
        const PendingRelease pending = mReleases.top();
        mReleases.pop();
        ReleaseGroup(pending.group, now, pending.time == now ? pending.instance : -1);
    }
    for (std::size_t g : mUnorderedReleases)
        ReleaseGroup(g, now, -1);
}

void Kernel::BusSimScheduleNodes(std::uint32_t now)
{
    // Two passes over the idle nodes with jobs. Only node n changes while node n is visited, so each
    // node takes both of its visits in turn.
    mIdle.ForEach(&mWithJobs, [&](int n) { VisitNode(n, now); });
}

void Kernel::VisitNode(int n, std::uint32_t now)
{
    Node& node = mNodes[static_cast<std::size_t>(n)];
    SimRankSet& jobs = mJobs[static_cast<std::size_t>(n)];
    int visits = 2;
    while (visits > 0) {
        const std::int64_t job = jobs.First();
        if (job < 0)
            return;
        const int m = mByRank[static_cast<std::size_t>(job / 2)];
        const auto um = static_cast<std::uint32_t>(m);

        if (job % 2 == 0) {
            // Its own frame: prepared when the transmit buffer is free, else the node waits; a second
            // visit finds the same.
            int b = node.bufferMessage;
            if (mWatchBus && b >= 0)
                mBusCompared.push_back(b);
            if (mSet.bufferReplacement && b >= 0 && b != mBusMessage && Id(b) > Id(m)) {
                SetBuffer(n, -1); // the displaced frame waits in its transmit counter
                b = -1;
            }
            const std::int32_t k = Preparation(m).next;
            if (!HasRecord(k, m))
                return;
            BusSimInstance& instance = Record(static_cast<std::uint32_t>(k), um);
            if (b >= 0) {
                if (b != mBusMessage && Id(b) > Id(m))
                    instance.blocked = true;
                return;
            }
            const std::uint32_t t = now + Message(m).preparationTime;
            instance.bufferRequest = t;
            SetActivity(n, Activity::preparing);
            node.message = m;
            node.until = t;
            AddActivityEnd(mPreparationQueue[um], t, n, now);
            return;
        }

        // A received frame: the frames of m stay the first job for as long as some wait, each visit
        // skipping one lost here, until one to process comes.
        const auto r = static_cast<std::size_t>(job / 2);
        const SimRankInfo& info = mRankInfo[r];
        SimReception& reception = ReceptionAt(r, n);
        const auto un = static_cast<std::uint32_t>(n);
        while (visits > 0 && reception.next < info.arrived) {
            const std::int32_t k = reception.next;
            if (!Recorded(k))
                return;
            const auto uk = static_cast<std::uint32_t>(k);
            if (k == reception.held) {
                TakeHeld(r, n);
                const std::uint32_t t = now + reception.time;
                SetActivity(n, Activity::processing);
                node.message = m;
                node.until = t;
                AddActivityEnd(reception.queue, t, n, now);
                if (--node.fill < mResult.receiveBufferCapacity)
                    SetFull(n, false);
                if (mKeepTimes)
                    mResult.ProcessingEnd(uk, um, un) = t;
                return;
            }
            // Its processing end stays 0: only a processing start writes it, once per instance and node.
            reception.next = k + 1;
            --visits;
        }
        UpdateReceptionJob(r, n);
    }
}

void Kernel::BusSimArbitrate(std::uint32_t now)
{
    if (mBusBusy)
        return;
    // The released frame of the highest priority that has not been passed over yet.
    const std::int64_t rank = mCandidates.First();
    const int candidate = rank < 0 ? -1 : mByRank[static_cast<std::size_t>(rank)];
    // The buffered frame of the highest priority, on equal identifiers the one of the lower node.
    const std::int64_t buffered = mBuffered.First();
    const int winner = buffered < 0 ? -1 : mByBufferRank[static_cast<std::size_t>(buffered)];

    if (candidate >= 0 && (winner < 0 || Id(candidate) < Id(winner))) {
        // A candidate's next instance to transmit has a record (UpdateCandidate).
        SIM_EXPECT(HasRecord(Transmission(candidate).next, candidate));
        BusSimInstance& instance = Record(
            static_cast<std::uint32_t>(Transmission(candidate).next), static_cast<std::uint32_t>(candidate));
        if (instance.blocked) {
            instance.blockingStart = now;
            UpdateCandidate(candidate);
        }
    }
    if (winner < 0)
        return;
    const std::int32_t k = Transmission(winner).next;
    if (!HasRecord(k, winner))
        return;
    BusSimInstance& instance
        = Record(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(winner));
    if (instance.blocked)
        instance.blockingEnd = now;
    instance.transmissionEnd = now + Message(winner).transmissionTime;
    mBusBusy = true;
    mBusMessage = winner;
    mWatchBus = false;
    SetBusEvent(mBusEnd, instance.transmissionEnd, now);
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
    return releaseTime(message, k);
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

std::uint32_t BusSimReleasedInstances(const BusSimMessage& message, std::uint32_t endTime, std::uint32_t k)
{
    if (endTime == 0 || endTime - 1 < message.offset)
        return 0;
    // The last instance released at or before endTime - 1. With bursts it lies in the last burst
    // begun by then, even when bursts overlap: a later burst holds higher indexes.
    const std::uint64_t d = endTime - 1u - message.offset;
    std::uint64_t last = 0;
    if (message.burstCount == 0 || message.burstPeriod == 0) {
        last = d / message.cycle;
    } else {
        const std::uint64_t q = d / message.burstPeriod;
        last = message.burstCount * q
            + std::min<std::uint64_t>(message.burstCount - 1u, (d - q * message.burstPeriod) / message.cycle);
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(last + 1, k));
}

void BusSimResult::AssignInstances(const std::vector<std::uint32_t>& counts)
{
    instances.resize(counts.size());
    instances.shrink_to_fit();
    for (std::size_t m = 0; m < counts.size(); ++m) {
        instances[m].assign(counts[m], BusSimInstance {});
        instances[m].shrink_to_fit();
    }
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
    // The only indexes the run takes from its input: it checks none of its accesses after this.
    if (const std::string error = setError(set); !error.empty())
        throw std::invalid_argument("bus simulation: " + error);
    const std::time_t start = std::time(nullptr);
    Kernel kernel(set, result);
    kernel.BusSimInit();

    result.busyTimeline.clear();
    result.busyTimes.clear();
    if (!result.keepTimelineSet) {
        // Each busy phase holds a transmission of a recorded instance and adds two times; with the first
        // and the closing one, room for all of them at once instead of growing (memory not written
        // is never taken from the system), up to a bound.
        std::size_t records = 0;
        for (const VTakingVector<BusSimInstance>& message : result.instances)
            records += message.size();
        result.busyTimes.reserve(std::min<std::size_t>(2 * records + 2, kMaxReservedTimes));
    }
    result.repeatedStretches = 0;
    kernel.AddTime(0);
    bool busy = false;
    std::uint32_t now = 0;
    while (now < result.endTime) {
        kernel.Step(now);
        if (kernel.Busy() != busy) {
            kernel.AddTime(now);
            busy = kernel.Busy();
        }
        std::optional<std::uint32_t> next = kernel.NextTime(now);
        // Between two quiet points the traffic depends only on the releases and the last message on the
        // bus: a stretch seen before is repeated, shifted, instead of stepped through.
        while (result.repeatStretches && next && kernel.CanRepeat() && kernel.Quiet(now)) {
            const std::optional<std::uint32_t> last = kernel.AtQuiet(now, *next);
            if (!last)
                break;
            now = *last;
            next = kernel.NextTime(now);
        }
        kernel.FlushArrivals();
        if (!next)
            break;
        now = *next;
    }
    if ((result.keepTimelineSet ? result.busyTimeline.size() : result.busyTimes.size()) % 2 == 1)
        kernel.AddTime(now);
    kernel.CloseCounters();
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
    // Swapped with empty vectors: assigning {} would keep the memory.
    releaseSimVector(result.instances);
    releaseSimVector(result.receptionTimes);
    releaseSimVector(result.processingEnds);
    releaseSimVector(result.preparation);
    releaseSimVector(result.transmission);
    releaseSimVector(result.reception);
}

} // namespace editor
