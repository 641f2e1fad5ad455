// Frames from frame triggerings: frames only, FIBEX-plus frames, and frames that carry PDUs.
#include "zorov/fibex/internal/database_reader.h"

#include "zorov/core/heap.h"
#include "zorov/fibex/internal/attribute_definitions.h"
#include "zorov/fibex/internal/cluster.h"
#include "zorov/fibex/internal/document.h"
#include "zorov/fibex/internal/messages.h"

#include <algorithm>
#include <string_view>

namespace Fibex {

namespace {
// Begins with "./", so it selects below whichever triggering element is passed in. The normalized
// and the plain paths share it and thus visit the same timing nodes.
const char* const kAbsoluteTimings = "./fx:TIMINGS/fx:ABSOLUTELY-SCHEDULED-TIMING";

// Looks up without operator[], which would add an empty entry to the map for each unknown id. The
// static empty list gives the returned reference something lasting to refer to when the id is
// missing.
const std::vector<std::string>& listed(const VFibexIdListMap& map, const std::string& id)
{
    static const std::vector<std::string> none;
    auto found = map.find(id);
    return found == map.end() ? none : found->second;
}
} // namespace

// ---- timings and registries ----

void VFibexDatabaseReader::ReadCyclicTimings(
    XmlNode* element, std::vector<std::unique_ptr<VFibexCyclicTiming>>& timings)
{
    for (XmlNode* node : SelectNodes(element, "./fx:TIMINGS/fx:CYCLIC-TIMING"))
        timings.push_back(std::make_unique<VFibexCyclicTiming>(node));
}

void VFibexDatabaseReader::ReadEventTimings(
    XmlNode* element, std::vector<std::unique_ptr<VFibexEventControlledTiming>>& timings)
{
    for (XmlNode* node : SelectNodes(element, "./fx:TIMINGS/fx:EVENT-CONTROLLED-TIMING"))
        timings.push_back(std::make_unique<VFibexEventControlledTiming>(node));
}

// Returns the size of the whole vector, not the number added by this call; the two agree only if
// the caller passes an empty vector, as the callers here do. Timings that cannot be read are
// dropped, so 0 can also mean that nodes existed but none was readable.
std::size_t VFibexDatabaseReader::ReadAbsoluteTimings(
    XmlNode* element, std::vector<std::unique_ptr<VFibexAbsolutelyScheduledTiming>>& timings)
{
    for (XmlNode* node : SelectNodes(element, kAbsoluteTimings)) {
        if (auto timing = ReadAbsoluteTiming(node))
            timings.push_back(std::move(timing));
    }
    return timings.size();
}

std::unique_ptr<VFibexAbsolutelyScheduledTiming> VFibexDatabaseReader::ReadAbsoluteTiming(XmlNode* timing)
{
    auto read = std::make_unique<VFibexAbsolutelyScheduledTiming>();
    if (!read->Read(timing, mDocument.Version()))
        return nullptr;
    return read;
}

// Fills the three outputs even when it returns false, so callers have to test the result before
// using them. If the base cycle cannot be read, the && stops there and the repetition is reported
// as its initial 0.
bool VFibexDatabaseReader::GetSlotTiming(IFibexAbsolutelyScheduledTiming& timing, std::int32_t& slot,
    std::int32_t& baseCycle, std::int32_t& repetition)
{
    slot = timing.GetSlotId();
    unsigned short base = 0;
    unsigned short cycles = 0;
    bool valid
        = timing.GetBaseCycle(&base) == XMLNodeReadOk && timing.GetCycleRepetition(&cycles) == XMLNodeReadOk;
    baseCycle = base;
    repetition = cycles;
    return valid;
}

// Enters the frame under two kinds of key: once per timing in mFrames, which the duplicate checks
// query, and once per cycle in mCyclicMessages. The channel is taken from the frame, so SetChannel
// must have run before. If a key is already taken, the later frame replaces the earlier one.
void VFibexDatabaseReader::RegisterFrameSlots(VFibexFlexRayFrame& frame)
{
    for (unsigned i = 0; i < frame.GetAbsolutelyScheduledTimingCount(); ++i) {
        std::int32_t slot = 0;
        std::int32_t base = 0;
        std::int32_t repetition = 0;
        // A repetition of 0 would divide by zero in the modulo below, and a negative one would
        // keep the loop from moving forward.
        if (!GetSlotTiming(*frame.GetAbsolutelyScheduledTiming(i), slot, base, repetition) || repetition <= 0)
            continue;
        auto channel = static_cast<std::uint32_t>(frame.GetChannel());
        mDb.mFrames[FrameKey(slot, base, repetition, channel)] = &frame;
        // FlexRay counts its cycles from 0 to 63. With base 1 and repetition 4 the loop enters 1,
        // 5, 9 and so on up to 61, sixteen keys in all; a base of 5 with the same repetition is
        // first reduced to 1 and gives the same keys.
        for (std::int32_t cycle = base % repetition; cycle <= 63; cycle += repetition)
            mDb.mCyclicMessages[CyclicMessageKey(slot, cycle, channel)] = &frame;
    }
}

void VFibexDatabaseReader::RegisterTriggeringFrame(const std::string& triggeringId, VFibexFlexRayFrame* frame)
{
    mRegistries.frameByTriggeringId[triggeringId] = frame;
}

// Adds only cyclic and event-controlled timings to a frame that already exists. Absolute timings
// are left out, because the caller found this frame through a slot timing that it already has
// registered.
void VFibexDatabaseReader::AddTriggeringTimings(VFibexFlexRayFrame& frame, XmlNode* triggering)
{
    std::vector<std::unique_ptr<VFibexCyclicTiming>> cyclic;
    std::vector<std::unique_ptr<VFibexEventControlledTiming>> events;
    ReadCyclicTimings(triggering, cyclic);
    ReadEventTimings(triggering, events);
    for (auto& timing : cyclic)
        frame.AddCyclicTiming(std::move(timing));
    for (auto& timing : events)
        frame.AddEventControlledTiming(std::move(timing));
}

// Sorts by name and then gives out consecutive numbers, overwriting both the id and the slot id of
// each message. Names B, A and null become null 2048, A 2049 and B 2050, since null counts as an
// empty name. The table is rebuilt in the same order, so a message sits at index id - 2048.
void VFibexDatabaseReader::NumberMessages()
{
    std::vector<VFibexFlexRayFrame*>& sequence = mDb.mPduList;
    // The stable sort keeps messages of equal name in the order in which they were listed, so
    // their numbers do not depend on how the sort works internally.
    std::stable_sort(sequence.begin(), sequence.end(), [](VFibexFlexRayFrame* a, VFibexFlexRayFrame* b) {
        return std::string_view(a->name ? a->name : "") < std::string_view(b->name ? b->name : "");
    });
    mDb.mPduTable.clear();
    std::uint32_t identifier = 2048;
    for (VFibexFlexRayFrame* message : sequence) {
        message->id = identifier;
        message->SetSlotID(static_cast<std::int32_t>(identifier));
        mDb.mPduTable.push_back(message);
        ++identifier;
    }
}

// ---- frames only ----

msgblk* VFibexDatabaseReader::CreateFramesFromTriggerings()
{
    // Makes one frame per triggering, except that triggerings with a sub-frame reference can share
    // one. The result is a linked chain of the frames in the order of the triggering index.
    VFibexClusterIndex* clusterIndex = index();
    if (!clusterIndex)
        return nullptr;
    VFibexMessageChain messages;
    for (const auto& [id, triggering] : clusterIndex->frameTriggerings) {
        std::int32_t channel = TriggeringChannel(triggering);
        if (channel == 0)
            continue;
        VFibexFlexRayFrame* frame = nullptr;
        if (NodeExists(triggering, "./fx:SUB-FRAME-REF")) {
            std::uint32_t slot = 0;
            std::uint32_t base = 0;
            std::uint32_t repetition = 0;
            // Only the first scheduled timing decides whether a sub-frame belongs to an existing
            // frame. Without it there is no key to compare, and the triggering is left out.
            if (!ReadFirstScheduledTiming(triggering, slot, base, repetition))
                continue;
            auto registered
                = mDb.mFrames.find(FrameKey(slot, base, repetition, static_cast<std::uint32_t>(channel)));
            if (registered != mDb.mFrames.end()) {
                // Sub-frames of one multiplexed frame in one slot make one message.
                AddTriggeringTimings(*registered->second, triggering);
                continue;
            }
        }
        frame = CreateFrame(mDb.mBothChannels, id, triggering);
        if (!frame)
            continue;
        // Has to happen before the next triggering is examined: the sub-frame lookup above finds
        // this frame only once its slots are in mFrames.
        RegisterFrameSlots(*frame);
        messages.Append(frame);
    }
    if (messages.Last())
        messages.Last()->next = nullptr;
    return messages.Head();
}

// Every check that can reject the triggering comes before the frame is allocated, so a null result
// leaves no half-built record behind. From the allocation onwards the method runs through to the
// end.
VFibexFlexRayFrame* VFibexDatabaseReader::CreateFrame(
    bool bothChannels, const std::string& triggeringId, XmlNode* triggering)
{
    std::int32_t channel = TriggeringChannel(triggering);
    XmlNode* element = channel ? TriggeredFrame(triggering) : nullptr;
    if (!element)
        return nullptr;
    std::string frameId;
    ReadOwnNameItem(element, frameId, kFibexIdentifier);
    // A registered but null type is refused as well, because the frame type code and the byte
    // length are read through this pointer further down.
    auto type = mRegistries.frameTypeById.find(frameId);
    if (type == mRegistries.frameTypeById.end() || !type->second)
        return nullptr;
    std::string shortName;
    ReadOwnNameItem(element, shortName, kFibexShortName);
    std::vector<std::unique_ptr<VFibexAbsolutelyScheduledTiming>> absolute;
    // Requiring at least one readable timing is also what makes absolute.front() below valid.
    if (ReadAbsoluteTimings(triggering, absolute) == 0)
        return nullptr;
    std::vector<std::unique_ptr<VFibexCyclicTiming>> cyclic;
    std::vector<std::unique_ptr<VFibexEventControlledTiming>> events;
    ReadCyclicTimings(triggering, cyclic);
    ReadEventTimings(triggering, events);
    std::int32_t slot = 0;
    std::int32_t base = 0;
    std::int32_t repetition = 0;
    // The first timing supplies the frame's own slot, base cycle and repetition. It must be read
    // here, before the loop below moves the timings out and leaves null pointers in the vector.
    // The other timings are still attached and registered, but do not alter these three fields.
    if (!GetSlotTiming(*absolute.front(), slot, base, repetition))
        return nullptr;

    auto* frame = new VFibexFlexRayFrame(element);
    mDb.mOwnRecords.insert(static_cast<msgblk*>(frame));
    frame->SetSlotID(slot);
    frame->id = static_cast<std::uint32_t>(slot);
    frame->SetBaseCycle(base);
    frame->SetCycleRepetition(repetition);
    frame->SetNames(shortName, channel, bothChannels, 2);
    frame->SetChannel(channel);
    frame->SetFrameType(type->second);
    frame->SetFrameTypeCode(type->second->GetFrameTypeCode());
    std::string description;
    ReadOwnNameItem(element, description, kFibexDescription);
    frame->comment = sig_db_strdup(description.c_str());
    VFibexClusterIndex& clusterIndex = *index();
    // Channels are numbered from 1 and the sender and receiver arrays from 0, so channel 1 uses
    // entry 0. Channel 0 would index before the array, but it was already turned away at the top,
    // where it leaves element null.
    AddSenders(*frame, listed(clusterIndex.triggeringSenders[channel - 1], triggeringId));
    for (auto& timing : cyclic)
        frame->AddCyclicTiming(std::move(timing));
    for (auto& timing : absolute)
        frame->AddAbsolutelyScheduledTiming(std::move(timing));
    for (auto& timing : events)
        frame->AddEventControlledTiming(std::move(timing));
    frame->SetLength(static_cast<std::uint16_t>(FramePayloadLength(slot, type->second->GetByteLength())));
    // Is given the frame's own event-controlled timings, so it has to follow the loop that adds
    // them; called earlier, it would work on an empty list.
    frame->SetAttributes(triggeringId, frame->EventControlledTimings(), *mDb.mAttributeDefinitions);
    std::vector<IFibexExportedECU*> receivers
        = PortEcus(listed(clusterIndex.triggeringReceivers[channel - 1], triggeringId));
    frame->SetReceivers(receivers);
    std::vector<VFibexCollectedInstance> entries = CollectSignalInstances(element);
    CreateSignals(*frame, entries, element, receivers);
    RegisterTriggeringFrame(triggeringId, frame);
    return frame;
}

// ---- FIBEX-plus frames ----

msgblk* VFibexDatabaseReader::CreatePlusFrames()
{
    // Unlike CreateFramesFromTriggerings, this neither merges sub-frames nor calls
    // RegisterFrameSlots. Each frame is also put on mPduList, the list that NumberMessages sorts
    // and renumbers.
    VFibexClusterIndex* clusterIndex = index();
    if (!clusterIndex)
        return nullptr;
    VFibexMessageChain messages;
    std::uint32_t created = 0;
    for (const auto& [id, triggering] : clusterIndex->frameTriggerings) {
        VFibexFlexRayFrame* frame = CreatePlusFrame(mDb.mBothChannels, id, triggering);
        if (!frame)
            continue;
        ++mDb.mMessageChainCount;
        // Replaces the slot number that CreatePlusFrame stored as id, while the frame's slot id
        // stays as it was. The counter advances only for frames that were created, so a rejected
        // triggering leaves no gap: the first two frames get 2048 and 2049.
        frame->id = 2048 + created++;
        mDb.mPduList.push_back(frame);
        messages.Append(frame);
    }
    if (messages.Last())
        messages.Last()->next = nullptr;
    return messages.Head();
}

// Stricter than CreateFrame: the short name must be present and the byte length must be in range.
// As there, all rejections come before the allocation.
VFibexFlexRayFrame* VFibexDatabaseReader::CreatePlusFrame(
    bool bothChannels, const std::string& triggeringId, XmlNode* triggering)
{
    std::int32_t channel = TriggeringChannel(triggering);
    XmlNode* element = channel ? TriggeredFrame(triggering) : nullptr;
    if (!element)
        return nullptr;
    std::string frameId;
    ReadOwnNameItem(element, frameId, kFibexIdentifier);
    auto type = mRegistries.frameTypeById.find(frameId);
    if (type == mRegistries.frameTypeById.end() || !type->second)
        return nullptr;
    std::string shortName;
    if (!ReadOwnNameItem(element, shortName, kFibexShortName))
        return nullptr;
    std::uint32_t byteLength = type->second->GetByteLength();
    // A FlexRay payload has at most 127 two-byte words, hence 254 bytes. Lengths of 0 or 255 are
    // refused, and this is the one rejection in the method that reports a message; the others
    // return null silently.
    if (byteLength < 1 || byteLength > 254) {
        mDb.mMessages->Add(VFibexImportMessages::kPduLength, shortName.c_str());
        return nullptr;
    }
    std::uint32_t slot = 0;
    std::uint32_t base = 0;
    std::uint32_t repetition = 0;
    std::uint32_t position = 0;
    // Supplies the slot, base cycle and repetition stored in the frame. The same base, repetition
    // and position variables serve as scratch outputs in the normalized branch later, which is
    // harmless to the frame because its values have been set by then.
    if (!ReadScheduledTimingOf(triggering, slot, base, repetition, position))
        return nullptr;
    std::vector<std::unique_ptr<VFibexCyclicTiming>> cyclic;
    std::vector<std::unique_ptr<VFibexEventControlledTiming>> events;
    ReadCyclicTimings(triggering, cyclic);
    ReadEventTimings(triggering, events);

    auto* frame = new VFibexFlexRayFrame(element);
    mDb.mOwnRecords.insert(static_cast<msgblk*>(frame));
    frame->SetSlotID(static_cast<std::int32_t>(slot));
    frame->id = slot;
    frame->SetBaseCycle(static_cast<std::int32_t>(base));
    frame->SetCycleRepetition(static_cast<std::int32_t>(repetition));
    std::string description;
    ReadOwnNameItem(element, description, kFibexDescription);
    frame->comment = sig_db_strdup(description.c_str());
    frame->SetNames(shortName, channel, bothChannels, 2);
    frame->SetChannel(channel);
    frame->SetFrameType(type->second);
    frame->SetFrameTypeCode(type->second->GetFrameTypeCode());
    frame->SetLength(static_cast<std::uint16_t>(byteLength));
    VFibexClusterIndex& clusterIndex = *index();
    AddSenders(*frame, listed(clusterIndex.triggeringSenders[channel - 1], triggeringId));
    for (auto& timing : cyclic)
        frame->AddCyclicTiming(std::move(timing));
    for (auto& timing : events)
        frame->AddEventControlledTiming(std::move(timing));

    if (mDb.mSettings.NormalizeTimingsOn()) {
        for (XmlNode* timing : SelectNodes(triggering, kAbsoluteTimings)) {
            std::uint32_t timingSlot = 0;
            std::int32_t updateBit = -1;
            if (!ReadScheduledTimingWithUpdateBit(timing, timingSlot, base, repetition, position, updateBit))
                continue;
            // -1 stands for no update bit, since 0 is a usable position. Mirroring is limited to
            // real positions so that the marker reaches AddPduPlacement unchanged.
            if (updateBit >= 0)
                updateBit = MirrorBit(updateBit);
            AddPduPlacement(*frame, static_cast<std::int32_t>(timingSlot), static_cast<std::int32_t>(base),
                static_cast<std::int32_t>(repetition), static_cast<std::int32_t>(position), updateBit);
        }
    } else {
        std::vector<std::unique_ptr<VFibexAbsolutelyScheduledTiming>> absolute;
        ReadAbsoluteTimings(triggering, absolute);
        for (auto& timing : absolute) {
            // The plain pointer is taken before the move empties the unique_ptr. Moving hands over
            // the timing without relocating it, so the pointer can still be used below and stored
            // in slotCycleFrames.
            VFibexAbsolutelyScheduledTiming* read = timing.get();
            frame->AddAbsolutelyScheduledTiming(std::move(timing));
            std::int32_t timingSlot = 0;
            std::int32_t timingBase = 0;
            std::int32_t timingRepetition = 0;
            // A timing without a usable base or repetition stays attached to the frame but is
            // entered for no cycle.
            if (!GetSlotTiming(*read, timingSlot, timingBase, timingRepetition) || timingRepetition <= 0)
                continue;
            // Collects a list of frame and timing pairs per slot, cycle and channel, so several
            // frames can share a cycle, whereas mCyclicMessages keeps just one. Base 2 with
            // repetition 8 adds the pair at cycles 2, 10, 18 and so on up to 58.
            for (std::int32_t cycle = timingBase % timingRepetition; cycle <= 63; cycle += timingRepetition)
                mRegistries.slotCycleFrames[CyclicMessageKey(timingSlot, cycle, channel)].emplace_back(
                    frame, read);
        }
    }
    frame->SetPlusFlag(true);
    unsigned char dynamic = 0;
    SelectBool(element, "./fx:MANUFACTURER-EXTENSION/fx:IS-DYNAMIC-FRAME", dynamic);
    frame->SetDynamic(dynamic != 0);
    frame->SetAttributes(triggeringId, frame->EventControlledTimings(), *mDb.mAttributeDefinitions);
    std::vector<IFibexExportedECU*> receivers
        = PortEcus(listed(clusterIndex.triggeringReceivers[channel - 1], triggeringId));
    frame->SetReceivers(receivers);
    std::vector<VFibexCollectedInstance> entries = CollectSignalInstances(element);
    CreateSignals(*frame, entries, element, receivers);
    RegisterTriggeringFrame(triggeringId, frame);
    return frame;
}

// ---- frames with PDUs ----

void VFibexDatabaseReader::CreateFramesWithPdus(VFibexMessageChain& frames, VFibexMessageChain& messages)
{
    // Walks by frame and then by its triggerings, where the other two creators walk the
    // triggerings directly. Frames go to one chain and the PDU messages found inside them to the
    // other, both owned by the caller's scope.
    VFibexClusterIndex* clusterIndex = index();
    if (!clusterIndex)
        return;
    for (const auto& [frameId, triggeringIds] : clusterIndex->frameTriggeringIds) {
        XmlNode* element = FindElement(clusterIndex->frames, frameId);
        if (!element || triggeringIds.empty())
            continue;
        // Normalized timings need all triggerings of the frame together, so the whole id list is
        // passed on at once. In this mode nothing is appended to the frames chain.
        if (mDb.mSettings.NormalizeTimingsOn()) {
            CollectPduPlacements(mDb.mBothChannels, frameId, element, triggeringIds, messages);
            continue;
        }
        for (const std::string& triggeringId : triggeringIds) {
            XmlNode* triggering = FindElement(clusterIndex->frameTriggerings, triggeringId);
            std::int32_t channel = TriggeringChannel(triggering);
            if (channel == 0)
                continue;
            // Each absolute timing gets a frame of its own, whereas CreateFrame attaches all
            // timings of a triggering to one frame. A triggering with timings in slots 10 and 12
            // can thus yield two frames.
            for (XmlNode* timing : SelectNodes(triggering, kAbsoluteTimings)) {
                std::uint32_t slot = 0;
                std::uint32_t base = 0;
                std::uint32_t repetition = 0;
                std::uint32_t position = 0;
                if (!ReadScheduledTiming(timing, slot, base, repetition, position))
                    continue;
                // The first frame for a combination of slot, base cycle, repetition and channel
                // wins. A second timing with slot 10, base 0 and repetition 1 on the same channel
                // is skipped, while the same timing on another channel has a different key.
                if (mDb.mFrames.count(FrameKey(slot, base, repetition, static_cast<std::uint32_t>(channel))))
                    continue;
                VFibexFlexRayFrame* frame
                    = CreateFrameWithPdus(mDb.mBothChannels, triggeringId, triggering, timing, messages);
                if (!frame)
                    continue;
                // Makes the duplicate check above see this frame when the next timing is examined.
                RegisterFrameSlots(*frame);
                frames.Append(frame);
            }
        }
    }
}

// Builds the frame for exactly one timing node, which is read again here as an object that the
// frame can keep. An unknown frame type is no reason to reject: the frame then simply has no type
// set.
VFibexFlexRayFrame* VFibexDatabaseReader::CreateFrameWithPdus(bool bothChannels,
    const std::string& triggeringId, XmlNode* triggering, XmlNode* timing, VFibexMessageChain& messages)
{
    std::int32_t channel = TriggeringChannel(triggering);
    XmlNode* element = channel ? TriggeredFrame(triggering) : nullptr;
    if (!element)
        return nullptr;
    std::string frameId;
    ReadOwnNameItem(element, frameId, kFibexIdentifier);
    auto type = mRegistries.frameTypeById.find(frameId);
    std::string shortName;
    ReadOwnNameItem(element, shortName, kFibexShortName);
    std::unique_ptr<VFibexAbsolutelyScheduledTiming> read = ReadAbsoluteTiming(timing);
    std::int32_t slot = 0;
    std::int32_t base = 0;
    std::int32_t repetition = 0;
    if (!read || !GetSlotTiming(*read, slot, base, repetition))
        return nullptr;

    auto* frame = new VFibexFlexRayFrame(element);
    mDb.mOwnRecords.insert(static_cast<msgblk*>(frame));
    frame->SetSlotID(slot);
    frame->id = static_cast<std::uint32_t>(slot);
    frame->SetBaseCycle(base);
    frame->SetCycleRepetition(repetition);
    frame->AddAbsolutelyScheduledTiming(std::move(read));
    frame->SetNames(shortName, channel, bothChannels, 2);
    frame->SetChannel(channel);
    if (type != mRegistries.frameTypeById.end())
        frame->SetFrameType(type->second);
    // Read from the element's own text and not from the type object, which may be missing here.
    // The byte length below comes from the element for the same reason.
    frame->SetFrameTypeCode(FrameTypeCodeAt(element, "./fx:FRAME-TYPE/text()"));
    std::string description;
    ReadOwnNameItem(element, description, kFibexDescription);
    frame->comment = sig_db_strdup(description.c_str());
    VFibexClusterIndex& clusterIndex = *index();
    AddSenders(*frame, listed(clusterIndex.triggeringSenders[channel - 1], triggeringId));
    std::uint32_t byteLength = 0;
    SelectUnsigned(element, "./fx:BYTE-LENGTH/text()", byteLength);
    frame->SetLength(static_cast<std::uint16_t>(FramePayloadLength(slot, byteLength)));
    frame->SetReceivers(PortEcus(listed(clusterIndex.triggeringReceivers[channel - 1], triggeringId)));
    // Comes after the slot, cycles, channel, length and receivers are set, because it is handed
    // the frame itself and places the PDUs in it.
    PlacePduInstances(bothChannels, *frame, element, timing, messages);
    // Works on the PDUs that PlacePduInstances has just put into the frame, so the two calls
    // cannot change places.
    if (mDb.mSettings.UpdateBitsFibexOn())
        CalculateUpdateBits(frame->ContainedPdus(), *frame);
    return frame;
}

} // namespace Fibex
