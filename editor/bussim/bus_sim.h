// The bus traffic simulation kernel of the bus-load computation: a discrete-event simulation of
// priority arbitration on one CAN bus with a fixed number of nodes. Each node prepares its own frames
// and processes received ones, one job at a time, lowest identifier first; each node has one transmit
// buffer; the bus sends the buffered frame with the lowest identifier. Times are unsigned 32-bit counts
// of a unit the caller chooses.
//
// Preconditions of a run: at most 65535 messages (without any nothing happens); every cycle,
// preparation time and transmission time at least 1; sender indexes below the node count; each
// message's receive times given for every node.
#pragma once

#include "editor/bussim/kept_arrays.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace editor {

struct BusSimMessage
{
    std::uint32_t cycle = 1; ///< spacing of releases (within a burst)
    std::uint32_t maxLatency = 0; ///< a receiver must finish processing before release + this
    std::uint32_t identifier = 0; ///< arbitration priority, lower wins
    std::int32_t sender = 0; ///< node index
    std::uint32_t offset = 0; ///< release time of the first instance
    std::uint32_t burstPeriod = 0; ///< spacing of bursts; 0: no bursts
    std::uint8_t burstCount = 0; ///< instances per burst; 0: no bursts
    std::uint8_t frameFormat
        = 0; ///< data length in bits 0-3, bit 7 for an extended identifier; not read here
    std::uint32_t preparationTime = 1; ///< before the frame enters the sender's transmit buffer
    std::uint32_t transmissionTime = 1; ///< bus time of one frame
    std::vector<std::uint32_t>
        receiveTimes; ///< per node: 0 when it does not receive, else its processing time
};

struct BusSimMessageSet
{
    std::uint16_t nodeCount = 0;
    std::vector<BusSimMessage> messages; ///< at most 65535
    /// A node may take a waiting frame of lower priority out of its transmit buffer for one of higher
    /// priority.
    bool bufferReplacement = false;
};

/// What happened to one instance (release) of a message. Times unsigned 32-bit.
struct BusSimInstance
{
    std::uint32_t release = 0;
    std::uint32_t bufferRequest = 0; ///< end of its preparation
    std::uint32_t bufferEntry = 0;
    std::uint32_t transmissionEnd = 0;
    std::uint32_t blockingStart = 0xFFFFFFFFu; ///< all bits set: none
    std::uint32_t blockingEnd = 0; ///< 0: none
    bool blocked = false; ///< had to wait behind a frame of lower priority in its sender's buffer
};

/// Next instance to handle and the last instance that arrived; an instance waits when last >= next.
struct BusSimCounter
{
    std::int32_t next = 0;
    std::int32_t last = -1;
    bool Waiting() const { return last >= next; }
    bool operator==(const BusSimCounter&) const = default;
};

struct BusSimLostFrame
{
    std::uint32_t time;
    std::int32_t node;
    std::int32_t message;
    std::int32_t instance;
    bool operator==(const BusSimLostFrame&) const = default;
};

struct BusSimLateFrame
{
    std::uint32_t time;
    std::uint32_t limit;
    std::int32_t node;
    std::int32_t message;
    std::int32_t instance;
    bool operator==(const BusSimLateFrame&) const = default;
};

struct BusSimResult
{
    std::uint16_t instanceCount = 0; ///< K: instances recorded per message
    std::uint16_t messageCount = 0; ///< M
    std::uint16_t nodeCount = 0; ///< N
    std::uint32_t endTime = 0;
    std::uint32_t receiveBufferCapacity = 0; ///< set by the caller: received frames a node holds unprocessed
    /// Set by the caller: false leaves receptionTimes and processingEnds empty (for callers that read
    /// neither; the run is the same).
    bool keepStationTimes = true;
    /// Set by the caller: false only counts the lost frames (lostFrameCount) instead of listing them.
    bool listLostFrames = true;
    /// Set by the caller: false fills busyTimes instead of busyTimeline, with the same times.
    bool keepTimelineSet = true;
    /// Set by the caller: false steps through every stretch of traffic even where an earlier one of the
    /// same releases from the same idle state can be repeated (the run is the same).
    bool repeatStretches = true;
    /// Set by the run: the stretches of traffic it repeated instead of stepping through them.
    std::size_t repeatedStretches = 0;

    /// Instance records per message: instance k of message m at instances[m][k], for the instances the
    /// message can release before the end time (at most K). Read them through Instance().
    std::vector<VTakingVector<BusSimInstance>> instances;
    std::vector<std::uint32_t> receptionTimes; ///< per instance and node: when received, 0 when not
    std::vector<std::uint32_t> processingEnds; ///< per instance and node: when processed, 0 when skipped
    std::vector<BusSimCounter> preparation; ///< per message: next to prepare, last released
    std::vector<BusSimCounter> transmission; ///< per message: next to transmit, last that entered a buffer
    std::vector<BusSimCounter> reception; ///< message m, node n at m * N + n: next to process, last arrived

    std::set<std::uint32_t> busyTimeline; ///< emptied at the start of a run
    /// Without keepTimelineSet: the timeline's times in ascending order, each once; emptied at the start
    /// of a run.
    std::vector<std::uint32_t> busyTimes;
    std::vector<BusSimLostFrame> lostFrames; ///< appended to
    std::size_t lostFrameCount = 0; ///< frames lost in the last run, listed or not
    std::vector<BusSimLateFrame> lateFrames; ///< appended to

    /// The records kept for message m: its instances 0 to RecordedInstances(m) - 1.
    std::uint32_t RecordedInstances(std::uint32_t m) const
    {
        return m < instances.size() ? static_cast<std::uint32_t>(instances[m].size()) : 0;
    }
    /// Instance k of message m, for any k: one without a record was never released and reads as untouched.
    const BusSimInstance& Instance(std::uint32_t k, std::uint32_t m) const
    {
        static const BusSimInstance untouched;
        return k < RecordedInstances(m) ? instances[m][k] : untouched;
    }
    /// The record of instance k of message m to fill; k below RecordedInstances(m).
    BusSimInstance& Record(std::uint32_t k, std::uint32_t m) { return instances[m][k]; }
    /// Sizes the records, counts[m] untouched ones for message m (one count per message).
    void AssignInstances(const std::vector<std::uint32_t>& counts);
    /// Frees message m's records once read: its instances read as untouched from then on.
    void FreeInstances(std::uint32_t m)
    {
        if (m < instances.size())
            VTakingVector<BusSimInstance>().swap(instances[m]);
    }
    // Only with keepStationTimes.
    std::uint32_t& ReceptionTime(std::uint32_t k, std::uint32_t m, std::uint32_t n)
    {
        return receptionTimes[(static_cast<std::size_t>(k) * messageCount + m) * nodeCount + n];
    }
    std::uint32_t ReceptionTime(std::uint32_t k, std::uint32_t m, std::uint32_t n) const
    {
        return receptionTimes[(static_cast<std::size_t>(k) * messageCount + m) * nodeCount + n];
    }
    std::uint32_t& ProcessingEnd(std::uint32_t k, std::uint32_t m, std::uint32_t n)
    {
        return processingEnds[(static_cast<std::size_t>(k) * messageCount + m) * nodeCount + n];
    }
    std::uint32_t ProcessingEnd(std::uint32_t k, std::uint32_t m, std::uint32_t n) const
    {
        return processingEnds[(static_cast<std::size_t>(k) * messageCount + m) * nodeCount + n];
    }
};

/// Runs one simulation into the result (its receive buffer capacity set by the caller) and returns
/// the elapsed wall-clock time in milliseconds, measured in whole seconds. A set that breaks a
/// precondition is refused before the result is touched: std::invalid_argument naming the message.
std::int32_t BusSimRun(const BusSimMessageSet& set, BusSimResult& result);

/// The instance count K and the end time a run uses: K is the largest hyperperiod / cycle over the
/// messages, at most 60000 (and at most what keeps the end time within 32 bits); the end time is K times
/// the smallest cycle.
std::uint32_t BusSimHyperperiod(const BusSimMessageSet& set, std::uint16_t& instanceCount);

/// The least common multiple of all cycles divided by the divisor; infinity when it exceeds 64 bits.
double BusSimCycleLcm(const BusSimMessageSet& set, double divisor);

/// Release time of instance k: offset + cycle * k, or with bursts offset + burst period * (k div burst
/// count) + cycle * (k mod burst count). Computed without wrapping.
std::uint64_t BusSimReleaseTime(const BusSimMessage& message, std::uint32_t k);
/// The last instance released at or before t; none before the offset.
std::optional<std::uint32_t> BusSimInstanceAt(const BusSimMessage& message, std::uint32_t t);
/// How many instances of the message a run of end time endTime releases at most, at most k: one more
/// than the largest index released before endTime, 0 when none is.
std::uint32_t BusSimReleasedInstances(const BusSimMessage& message, std::uint32_t endTime, std::uint32_t k);
/// Greatest common divisor.
std::uint64_t BusSimGcd(std::uint64_t a, std::uint64_t b);

/// Frees every message and its receive times.
void BusSimFreeMessages(BusSimMessageSet& set);
/// Frees the instance records, their per-node times and the counters (not the timeline or the lists).
void BusSimFreeResult(BusSimResult& result);

} // namespace editor
