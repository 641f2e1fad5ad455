// The simulation input, the load estimates and the evaluation of a timing analysis run.
#include "editor/busload/busload_computation.h"

#include "editor/bussim/bus_sim.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace editor {

namespace {

// Turns a network model into simulation input, estimates the bus load, runs the simulation and
// spreads its records over charts and results. PrepareModel comes first: it fills the input and
// results through BuildSimulationInput, then checks load and step count. Evaluate hands that input
// to the kernel through BusloadKernelInput and reads the outcome back by index. The link between
// the two is order: the k-th considered result belongs to the k-th input record and to the
// kernel's message k. Times are µs in the input and simulation, but ms in charts and sendings.
constexpr std::uint64_t kMaxSendingsPerMessage = 60000;

// Used where zero has a special meaning or would be a divisor: a receiver delay of 0 marks a
// station that does not receive, and the load estimate divides by the period.
std::uint32_t atLeastOne(std::uint32_t value) { return value == 0 ? 1 : value; }

// Two quotients at once where the processor divides pairs; each is the correctly rounded quotient
// it would be alone.
using TwoDoubles = double __attribute__((vector_size(16)));
// Both lanes hold 1000, the divisor from µs to ms.
constexpr TwoDoubles kTwoThousands = { 1000.0, 1000.0 };

// Rounds half up: 499 gives 0, 1499 gives 1 and 1500 gives 2. The sum is 64-bit because adding 500
// to a value near the 32-bit limit would wrap.
std::uint32_t roundedMs(std::uint32_t us) { return static_cast<std::uint32_t>((static_cast<std::uint64_t>(us) + 500) / 1000); }

} // namespace

// Appends the messages in record order, so the kernel's message index equals the record index;
// Evaluate relies on this when it asks for the instances of message k. The input itself stays
// unchanged, and Evaluate still needs its transmit times after the set is freed.
void BusloadKernelInput(const VBusloadSimInput& input, BusSimMessageSet& set)
{
    set = {};
    set.nodeCount = input.stationCount;
    set.bufferReplacement = input.sendRegPurgeable;
    set.messages.reserve(input.records.size());
    for (const VBusloadSimMessage& record : input.records) {
        BusSimMessage m;
        m.cycle = record.period;
        m.maxLatency = record.requiredLatency;
        m.identifier = record.key;
        m.sender = static_cast<std::int32_t>(record.senderStation);
        m.offset = record.startOffset;
        m.burstPeriod = record.burstPeriod;
        m.burstCount = record.burstLength;
        m.frameFormat = record.frameByte;
        m.preparationTime = record.senderDelay;
        m.transmissionTime = record.transmitTime;
        m.receiveTimes = record.receiverDelays;
        set.messages.push_back(std::move(m));
    }
}

// The two pointers are stored as given and the class has no destructor that deletes them, so the
// caller keeps ownership.
VBusloadComputation::VBusloadComputation(VNetworkAd* network, VVehicleAd* vehicle)
    : mIdlePhases(VResString(36902).str(), true, "ms", 0.1, 25)
    , mBusyPhases(VResString(36903).str(), true, "ms", 0.1, 25)
    , mRelativeLatencies(VResString(36904).str(), false, "ms", 0.1, 25)
    , mPriorityInversions(VResString(36905).str(), false, "ms", 0.1, 25)
    , mNetwork(network)
    , mVehicle(vehicle)
{
    mIdlePhases.SetResolution(1.0);
    mBusyPhases.SetResolution(1.0);
    mPriorityInversions.SetResolution(1.0);
    mPriorityInversions.SetBasketCount(15);
}

// Works in three passes: register stations, fill one record per message, then append one result
// per message. Results already in the vector stay in front, and the records are replaced.
void VBusloadComputation::BuildSimulationInput(VBusloadNetworkModel& model, const VBusloadOptions& options,
    bool worstCaseStuffing, std::vector<VBusloadMessageResult>& results, VBusloadSimInput& input)
{
    // Every station must be known before the first record is filled: the count sizes each
    // receiverDelays array, and GetStation asserts on an unregistered index.
    for (const VBusloadMessageInfo& info : model.messages) {
        model.RegisterStation(info.sender);
        for (std::uint16_t receiver : info.receivers)
            model.RegisterStation(receiver);
    }
    input.messageCount = static_cast<std::uint16_t>(model.messages.size());
    input.stationCount = static_cast<std::uint16_t>(model.stations.size());
    input.sendRegPurgeable = options.mSendRegPurgeable;
    input.records.assign(model.messages.size(), VBusloadSimMessage());
    // Points into input.records, which already has its final size here; resizing it before
    // ScheduleNmRing runs would leave these pointers dangling.
    std::vector<VBusloadSimMessage*> nmRing;
    for (std::size_t i = 0; i < model.messages.size(); ++i) {
        const VBusloadMessageInfo& info = model.messages[i];
        VBusloadSimMessage& record = input.records[i];
        record.receiverDelays.assign(input.stationCount, 0);
        // DLC 8 gives 0x08 for a standard frame and 0x88 for any other format.
        record.frameByte = static_cast<std::uint8_t>((info.dlc & 0x7F) | (info.standard ? 0 : 0x80));
        // A standard frame with DLC 8 and worst-case stuffing has 47 + 64 + 22 = 133 bits, which
        // is 1330 µs at 100000 bit/s.
        record.transmitTime
            = BusloadTransmitTime(BusloadFrameBits(info.dlc, info.standard, worstCaseStuffing), options.mBaudRate);
        record.senderDelay = options.mSenderDelay;
        record.period = info.cycleTime * 1000;
        record.key = info.key;
        // TP has no latency requirement. Its 0 is raised to 1 µs below, which roundedMs turns back
        // into 0 ms in the result, and Evaluate takes that 0 as "no relative latency". NM records
        // get their latency later from the ring.
        if (info.type == kBusloadTp)
            record.requiredLatency = 0;
        else if (info.type == kBusloadNm)
            nmRing.push_back(&record);
        else
            record.requiredLatency = record.period;
        record.senderStation = model.GetStation(info.sender);
        record.transmitTime = atLeastOne(record.transmitTime);
        record.senderDelay = atLeastOne(record.senderDelay);
        record.period = atLeastOne(record.period);
        record.requiredLatency = atLeastOne(record.requiredLatency);
        // Stations not listed keep the 0 from the assign above. A configured delay of 0 becomes 1,
        // so a receiver stays distinguishable from them.
        for (std::uint16_t receiver : info.receivers)
            record.receiverDelays[model.GetStation(receiver)] = atLeastOne(options.mReceiverDelay);
    }
    // Needs the complete set of NM records, since the ring period depends on their number. It
    // overwrites the period and latency written in the loop.
    ScheduleNmRing(nmRing, options.mNMCycleTime * 1000);
    results.reserve(results.size() + model.messages.size());
    // A separate pass, because the values shown must be those after the NM ring was scheduled.
    for (std::size_t i = 0; i < model.messages.size(); ++i) {
        const VBusloadMessageInfo& info = model.messages[i];
        const VBusloadSimMessage& record = input.records[i];
        VBusloadMessageResult result(info.message, info.name, info.standard, info.key, info.type, true);
        result.mCycleTime = roundedMs(record.period);
        result.mStartDelay = roundedMs(record.startOffset);
        result.mRequiredLatency = roundedMs(record.requiredLatency);
        result.mTransferTime = record.transmitTime;
        const VBusloadNodeInfo& sender = model.NodeInfo(info.sender);
        result.mSenderNode = sender.nodeName;
        result.mSenderEcu = sender.controlUnitName;
        // A message without receivers still has its record, so it counts in the load and is
        // simulated.
        result.mStatus = info.receivers.empty() ? kBusloadNoReceivers : kBusloadAccepted;
        results.push_back(std::move(result));
    }
}

// The checks run from cheap to costly, and each early return leaves the members of later steps
// untouched: after an overload both loads are set, but the hyperperiod is not.
int VBusloadComputation::PrepareModel(VBusloadNetworkModel& model, const VBusloadOptions& options,
    bool worstCaseStuffing, std::string& status, std::vector<VBusloadMessageResult>& results, VBusloadSimInput& input)
{
    BuildSimulationInput(model, options, worstCaseStuffing, results, input);
    if (std::none_of(results.begin(), results.end(), [](const VBusloadMessageResult& r) { return r.IsConsidered(); })) {
        status = VResString(36929).str();
        return kBusloadNoMessages;
    }
    // Each record adds the share of time it occupies the bus: 1330 µs every 10000 µs adds 0.133.
    // The optimistic sum leaves out stuff bits and does not truncate to whole µs, so the same
    // frame adds 111 bits, or 0.111.
    mBusload = 0;
    mOptimisticBusload = 0;
    for (const VBusloadSimMessage& record : input.records) {
        const double period = record.period;
        mBusload += record.transmitTime / period;
        // Takes DLC and format back out of frameByte; a clear bit 7 means standard.
        const std::uint32_t bits = BusloadFrameBits(record.frameByte & 0x0F, (record.frameByte & 0x80) == 0, false);
        mOptimisticBusload += bits * 1000000.0 / options.mBaudRate / period;
    }
    if (mBusload >= 1.0) {
        status = VResString(36930).ArgDouble(mBusload * 100).str();
        return kBusloadOverload;
    }
    // Periods of 10000 and 15000 µs repeat after 30000 µs, giving a hyperperiod of 0.03 s. The
    // shortest period then fits 3 times, and two messages make 6 steps. The cap on sendings keeps
    // the product small even when the multiple saturates at the largest 64-bit value.
    const std::uint64_t lcm = BusloadLcmOfPeriods(input);
    mHyperPeriod = static_cast<double>(lcm) / 1000000.0;
    std::uint32_t shortest = 0xFFFFFFFFu;
    for (const VBusloadSimMessage& record : input.records)
        shortest = std::min(shortest, record.period);
    const std::uint64_t sendings = std::min<std::uint64_t>(lcm / shortest, kMaxSendingsPerMessage);
    const std::uint64_t steps = sendings * input.messageCount;
    // Both branches store this run's count as the new limit, so a later run on the same object
    // asks only if it needs more steps than this one.
    if (steps > mStepLimit) {
        mStepLimit = static_cast<std::uint32_t>(std::min<std::uint64_t>(steps, 0xFFFFFFFFu));
        const std::string question = VResString(36931).ArgInt(static_cast<int>(steps)).str();
        if (platform::ui::messageBox(question, {}, platform::ui::MB_YESNO) != platform::ui::IDYES)
            return kBusloadStepsDeclined;
    } else {
        mStepLimit = static_cast<std::uint32_t>(steps);
    }
    return kBusloadReady;
}

// Expects the results and input just as PrepareModel left them. Status text is appended here,
// whereas PrepareModel replaces it.
int VBusloadComputation::Evaluate(const VBusloadOptions& options, std::string& status,
    std::vector<VBusloadMessageResult>& results, VBusloadSimInput& input)
{
    BusSimMessageSet set;
    BusloadKernelInput(input, set);
    BusSimResult sim;
    // A negative setting would turn into a huge capacity when cast to unsigned, so it is raised to
    // 0 first.
    sim.receiveBufferCapacity = static_cast<std::uint32_t>(std::max(options.mReceiverBuffer, 0));
    // Only the number of lost frames, the instance records and the timeline's times in order are read
    // here.
    sim.keepStationTimes = false;
    sim.listLostFrames = false;
    sim.keepTimelineSet = false;
    std::int32_t runTime = 0;
    try {
        runTime = BusSimRun(set, sim);
    } catch (const std::invalid_argument& refused) {
        BusSimFreeMessages(set);
        status += std::string(refused.what()) + "\n";
        return kBusloadSetRefused;
    }
    // Set only once the run has returned, so a refused set does not count as simulated.
    mSimulated = true;
    BusSimFreeMessages(set);
    status += VResString(36935).ArgInt(runTime).str();

    // Ascending, each time once.
    std::vector<std::uint32_t> transitions = std::move(sim.busyTimes);
    if (transitions.size() % 2 == 1)
        status += VResString(36936).str() + "\n";
    const std::uint32_t considered = sim.endTime;
    // The simulation closes the timeline at its last step, which may lie past the considered period.
    transitions.erase(
        std::upper_bound(transitions.begin(), transitions.end(), considered), transitions.end());
    // Ends the list exactly at the considered period, so the last phase is counted up to there. It
    // also guarantees at least one entry, without which the size minus one below would wrap.
    if (transitions.empty() || transitions.back() != considered)
        transitions.push_back(considered);
    // The phases between the times, idle first: an idle and a busy one divided at once, gathered in
    // blocks and added a block at a time.
    mIdlePhases.ReserveValues(transitions.size() / 2);
    mBusyPhases.ReserveValues(transitions.size() / 2);
    constexpr std::size_t kPhaseBlock = 256;
    double idlePhases[kPhaseBlock];
    double busyPhases[kPhaseBlock];
    double busy = 0;
    const std::size_t phases = transitions.size() - 1;
    // Times 0, 1000, 3000 and a considered period of 5000 give idle 1 ms, busy 2 ms, idle 2 ms.
    // The inner loop takes the first two phases as a pair and the check after it takes the odd
    // idle one. The load is then 2 / 5 = 0.4.
    for (std::size_t i = 0; i < phases;) {
        std::size_t idleCount = 0;
        std::size_t busyCount = 0;
        for (; i + 1 < phases && busyCount < kPhaseBlock; i += 2) {
            const TwoDoubles pair = TwoDoubles { static_cast<double>(transitions[i + 1] - transitions[i]),
                                        static_cast<double>(transitions[i + 2] - transitions[i + 1]) }
                / kTwoThousands;
            idlePhases[idleCount++] = pair[0];
            busyPhases[busyCount++] = pair[1];
            busy += pair[1];
        }
        // A full block has no free slot for the last idle phase; it is then left to the next
        // round, which starts with empty counts.
        if (busyCount < kPhaseBlock && i < phases) {
            idlePhases[idleCount++] = (transitions[i + 1] - transitions[i]) / 1000.0;
            ++i;
        }
        mIdlePhases.AddValues(idlePhases, idleCount);
        mBusyPhases.AddValues(busyPhases, busyCount);
    }
    // Clearing would keep the capacity; the swap gives the memory back before the per-message
    // arrays are allocated.
    std::vector<std::uint32_t>().swap(transitions);
    mBusload = considered == 0 ? 0 : busy / (considered / 1000.0);
    // Rounded to whole ms, then given in seconds: 1234567 µs becomes 1.235.
    mConsideredPeriod = static_cast<double>((static_cast<std::uint64_t>(considered) + 500) / 1000) / 1000.0;
    status += VResString(36937).ArgUInt(static_cast<unsigned>(sim.lostFrameCount)).str();
    status += VResString(36938).ArgUInt(static_cast<unsigned>(sim.lateFrames.size())).str();

    // The sendings of each record: its instances up to the first one never transmitted. Each
    // message's records are read in one pass; its chart values are gathered and added at once.
    const std::size_t recordCount = std::min<std::size_t>(input.records.size(), sim.messageCount);
    std::size_t allRecorded = 0;
    std::uint32_t mostRecorded = 0;
    for (std::size_t m = 0; m < recordCount; ++m) {
        const std::uint32_t recorded = sim.RecordedInstances(static_cast<std::uint32_t>(m));
        allRecorded += recorded;
        mostRecorded = std::max(mostRecorded, recorded);
    }
    mRelativeLatencies.ReserveValues(allRecorded);
    // One scratch buffer for all messages, sized for the one with the most records.
    std::vector<double> relativeLatencies(mostRecorded);

    const double receiverDelay = options.mReceiverDelay / 1000.0;
    std::uint32_t k = 0;
    for (VBusloadMessageResult& result : results) {
        // Excluded results have no record, so k must not advance for them. With two excluded
        // results in front, the third result belongs to record 0.
        if (!result.IsConsidered())
            continue;
        if (k >= input.records.size())
            break;
        const VBusloadSimMessage& record = input.records[k];
        const std::uint32_t recorded = sim.RecordedInstances(k);
        // Without records there is no element whose address could be taken. Otherwise the
        // message's instances are read as one contiguous array.
        const BusSimInstance* entries = recorded == 0 ? nullptr : &sim.Instance(0, k);
        // Room for every record, taken in the one pass that finds the first one never transmitted.
        result.mSendings.reserve(result.mSendings.size() + recorded);
        // The message's own charts take these arrays instead of a copy.
        VKeptVector<double> latencies(recorded);
        VKeptVector<double> txDelays(recorded);
        double* const latency = latencies.data();
        double* const txDelay = txDelays.data();
        const double requiredLatency = result.mRequiredLatency;
        std::uint32_t sent = 0;
        bool anyBlocked = false;
        // An end time of 0 marks an instance that was never transmitted; it and everything after
        // it are left out.
        for (; sent < recorded && entries[sent].transmissionEnd != 0; ++sent) {
            const std::uint32_t i = sent;
            const BusSimInstance& entry = entries[i];
            anyBlocked |= entry.blocked;
            const std::uint32_t start = entry.transmissionEnd - record.transmitTime;
            const double release = entry.release;
            const double ready = entry.bufferEntry;
            const double end = entry.transmissionEnd;
            const TwoDoubles queuedReady = TwoDoubles { release, ready } / kTwoThousands;
            const TwoDoubles startEnd = TwoDoubles { static_cast<double>(start), end } / kTwoThousands;
            // Release 2000, buffer entry 2040, end 3870 and a transmit time of 1330 give a start
            // of 2540. The latency is 1.87 ms plus the receiver delay, and the transmit delay is
            // 0.5 ms. The second difference is taken in doubles, so it can go negative without
            // wrapping.
            const TwoDoubles delays
                = TwoDoubles { static_cast<double>(entry.transmissionEnd - entry.release),
                      static_cast<double>(start) - ready }
                / kTwoThousands;
            result.mSendings.push_back({ queuedReady[0], queuedReady[1], startEnd[0], startEnd[1] });
            latency[i] = delays[0] + receiverDelay;
            txDelay[i] = delays[1];
            // With a required latency of 0 this is no finite number; it stays in the scratch
            // buffer, because the check after the loop does not add it.
            relativeLatencies[i] = delays[1] / requiredLatency;
        }
        // Both arrays were sized for every record; cutting them to the transmitted ones keeps
        // unwritten slots out of the charts. This has to precede the moves, after which the raw
        // pointers must not be used.
        latencies.resize(sent);
        txDelays.resize(sent);
        result.mLatencyChart.AddValues(std::move(latencies));
        result.mTxDelayChart.AddValues(std::move(txDelays));
        // A required latency under 0.5 ms (TP messages have none) gives no relative latency.
        if (result.mRequiredLatency > 0)
            mRelativeLatencies.AddValues(relativeLatencies.data(), sent);
        for (std::uint32_t i = 0; anyBlocked && i < sent; ++i) {
            const BusSimInstance& entry = entries[i];
            // The largest 32-bit value stands for a blocking that has no start time.
            if (!entry.blocked || entry.blockingStart == 0xFFFFFFFFu)
                continue;
            // An end of 0 means no end was recorded, so the inversion is counted up to the end of
            // the considered period: a start at 4000000 with 5000000 considered gives 1000 ms.
            const std::uint32_t end = entry.blockingEnd == 0 ? considered : entry.blockingEnd;
            mPriorityInversions.AddValue((static_cast<double>(end) - entry.blockingStart) / 1000.0);
            result.mPriorityInversionStarts.push_back(entry.blockingStart / 1000.0);
            result.mPriorityInversionChart.AddValue(end / 1000.0 - entry.blockingStart / 1000.0);
        }
        // Read once: freed at once, so that the sendings and chart values of the next records reuse the
        // memory instead of adding to the peak.
        sim.FreeInstances(k);
        ++k;
    }
    BusSimFreeResult(sim);
    // Arrays of earlier results this run did not take back are of other sizes, and those it freed
    // while growing are not needed again: none is kept past it.
    VKeptArrays::Shared().Release();
    return 0;
}

} // namespace editor
