// FlexRay buffers: the frames that occupy a slot in a set of cycles, built from the placements of
// messages and PDUs, with the update bits of the messages they carry.
#include "zorov/fibex/internal/database_reader.h"

#include "zorov/core/heap.h"
#include "zorov/fibex/internal/cluster.h"
#include "zorov/fibex/internal/document.h"

#include <algorithm>
#include <cstring>

namespace Fibex {

namespace {

// 5 becomes 6 and 6 stays 6. The sum is formed in 64 bits so that adding 1 cannot overflow.
std::int32_t roundUpToEven(std::int64_t length)
{
    return static_cast<std::int32_t>((length + 1) / 2 * 2);
}

// Cycles base, base + repetition, ... below 64; nothing for a repetition that is not positive.
template <class Visit> void forEachCycle(std::int32_t base, std::int32_t repetition, Visit visit)
{
    // A repetition of 0 would divide by zero in the modulo and keep the loop from advancing.
    if (repetition <= 0 || base < 0)
        return;
    // Base 5 with repetition 4 starts at cycle 1 and ends at 61, so the visited cycles cover the
    // whole pattern even when the base is not below the repetition.
    for (std::int32_t cycle = base % repetition; cycle <= 63; cycle += repetition)
        visit(cycle);
}

// Copies by size and not up to a terminator, so a zero byte inside the text survives;
// NameNormalizedBuffer() depends on that. The extra bytes behind the text are not written here.
// Returns null when the allocation fails.
char* heapName(const std::string& text, std::size_t extra)
{
    auto* name = static_cast<char*>(sig_db_malloc(text.size() + extra));
    if (name)
        std::memcpy(name, text.data(), text.size());
    return name;
}

} // namespace

// Slot 10, base cycle 1, repetition 4 on channel 2 gives "FlexRay_Frame_[10|1|4]", with "_Ch_B"
// added when both channels are in use. Without the suffix, equal timings on the two channels would
// produce the same name.
std::string VFibexDatabaseReader::MakeBufferName(std::int32_t slot, std::int32_t baseCycle,
    std::int32_t repetition, std::int32_t channel, bool bothChannels)
{
    std::string name = "FlexRay_Frame_[" + std::to_string(slot) + "|" + std::to_string(baseCycle) + "|"
        + std::to_string(repetition) + "]";
    if (bothChannels && channel == 1)
        name += "_Ch_A";
    else if (bothChannels && channel == 2)
        name += "_Ch_B";
    return name;
}

// One source frame as ";1;4;Name". The leading separator lets several of these be appended to each
// other directly.
std::string VFibexDatabaseReader::FormatBufferSource(
    std::int32_t baseCycle, std::int32_t repetition, const std::string& frameName)
{
    return ";" + std::to_string(baseCycle) + ";" + std::to_string(repetition) + ";" + frameName;
}

// Payload length in bytes; needs a cluster. A dynamic slot is sized by its content: the end of the
// PDU with the largest offset plus one update bit per entry. Offset 8, length 5 and 9 entries give
// 8 + 5 + 2 = 15, rounded up to 16. A static slot ignores the content and takes the cluster's
// static payload length doubled, so 16 gives 32.
std::int32_t VFibexDatabaseReader::BufferPayloadLength(
    std::int32_t slot, std::int32_t largestOffset, std::int32_t lengthAtLargest, std::int32_t entries) const
{
    if (slot > mDb.mCluster->GetNumberOfStaticSlots()) {
        // Bits rounded up to whole bytes: 8 entries need 1 byte, 9 need 2.
        std::int64_t bytes = entries / 8 + (entries % 8 != 0 ? 1 : 0);
        return roundUpToEven(static_cast<std::int64_t>(largestOffset) + lengthAtLargest + bytes);
    }
    return 2 * mDb.mCluster->GetPayloadLengthStatic();
}

// The FIBEX+ switch decides only when the document is both older than version 3 and marked as
// FIBEX+; otherwise the plain FIBEX switch does.
bool VFibexDatabaseReader::UpdateBitsOn() const
{
    VFibexVersion& version = mDocument.Version();
    if (version.IsPreVersion3() && version.HasFibexPlusVersion())
        return mDb.mSettings.UpdateBitsFibexPlusOn();
    return mDb.mSettings.UpdateBitsFibexOn();
}

// Unpacks the key into the buffer and gives it one timing with the same slot, base cycle and
// repetition, so both views agree. Name, payload length and PDUs are left to the caller.
VFibexFlexRayFrame* VFibexDatabaseReader::NewBuffer(std::uint32_t bufferKey)
{
    auto* buffer = new VFibexFlexRayFrame(nullptr);
    // Registered under its msgblk address. The cast matters because a base class pointer may
    // differ from the pointer to the full object.
    mDb.mOwnRecords.insert(static_cast<msgblk*>(buffer));
    buffer->SetSlotID(KeySlot(bufferKey));
    buffer->SetBaseCycle(KeyBaseCycle(bufferKey));
    buffer->SetCycleRepetition(KeyRepetition(bufferKey));
    buffer->SetChannel(KeyChannel(bufferKey));
    auto timing = std::make_unique<VFibexAbsolutelyScheduledTiming>();
    timing->SetSlotTiming(static_cast<std::uint16_t>(KeySlot(bufferKey)),
        static_cast<std::uint16_t>(KeyBaseCycle(bufferKey)),
        static_cast<std::uint16_t>(KeyRepetition(bufferKey)));
    buffer->AddAbsolutelyScheduledTiming(std::move(timing));
    return buffer;
}

// ---- buffers per slot and cycle ----

void VFibexDatabaseReader::CreateBuffersFromSlotCycles(VFibexMessageChain& frames)
{
    // Holds pointers into the slot-cycle registry, which therefore must not change until the
    // buffers below are built.
    std::map<std::uint32_t, const std::vector<VFibexSlotCycle>*> groups;
    // Reduces each occupied cycle of a slot to one timing. A message alone in slot 10 with base 1
    // and repetition 4 is met in cycles 1, 5, 9 and so on, and each of them leads to the same key
    // and so to one buffer.
    for (const auto& [slotCycleKey, pairs] : mRegistries.slotCycleFrames) {
        std::uint32_t base = 0;
        std::uint32_t repetition = 1;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            std::int32_t slot = 0;
            std::int32_t pairBase = 0;
            std::int32_t pairRepetition = 0;
            // A pair without a readable slot timing has no say in the key but remains in the
            // group, so its message still goes into the buffer.
            if (!GetSlotTiming(*pairs[i].second, slot, pairBase, pairRepetition))
                continue;
            if (i == 0) {
                base = static_cast<std::uint32_t>(pairBase);
                repetition = static_cast<std::uint32_t>(pairRepetition);
            } else {
                // The largest base and repetition win, since the messages meet only as often as
                // the rarest of them is sent. Where base 1, repetition 4 shares cycle 5 with base
                // 5, repetition 8, the buffer gets base 5 and repetition 8.
                base = std::max(base, static_cast<std::uint32_t>(pairBase));
                repetition = std::max(repetition, static_cast<std::uint32_t>(pairRepetition));
            }
            // 64 spans the whole cycle count, so no later pair can raise the repetition further.
            if (pairRepetition == 64)
                break;
        }
        // Slot (low 11 bits) and channel (bits 18 and 19) are carried over from the slot-cycle
        // key; base and repetition are the values found above.
        std::uint32_t key = FrameKey(slotCycleKey & 0x7FFu, base, repetition, slotCycleKey >> 18 & 0x3u);
        // Cycles with the same key share one entry, and the last of them supplies the pairs.
        groups[key] = &pairs;
    }
    for (const auto& [key, pairs] : groups) {
        VFibexFlexRayFrame* buffer = CreateBufferFromGroup(mDb.mBothChannels, key, *pairs);
        RegisterFrameSlots(*buffer);
        frames.Append(buffer);
    }
}

// Links buffer and messages in both directions, then sets the length and last of all the update
// bits, which are counted back from the end of the payload.
VFibexFlexRayFrame* VFibexDatabaseReader::CreateBufferFromGroup(
    bool bothChannels, std::uint32_t bufferKey, const std::vector<VFibexSlotCycle>& pairs)
{
    VFibexFlexRayFrame* buffer = NewBuffer(bufferKey);
    std::string name = MakeBufferName(KeySlot(bufferKey), KeyBaseCycle(bufferKey), KeyRepetition(bufferKey),
        KeyChannel(bufferKey), bothChannels);
    buffer->SetName(heapName(name, 2), "");
    std::int32_t largest = 0;
    std::int32_t lengthAtLargest = 0;
    for (const auto& [message, timing] : pairs) {
        // A timing without PDU position places its message at the start, as the normalised path does.
        int offset = 0;
        int updateBit = -1;
        if (timing->GetPduPosition(&offset) != XMLNodeReadOk)
            offset = 0;
        timing->GetUpdateBitPosition(&updateBit);
        // With >= a single message at offset 0 still supplies its length, where > would leave it
        // at 0. Among equal offsets the last one counts.
        if (static_cast<std::uint32_t>(offset) >= static_cast<std::uint32_t>(largest)) {
            largest = offset;
            lengthAtLargest = message->dlc;
        }
        buffer->AddContainedPdu(message, updateBit, offset);
        message->AddContainingFrame(buffer, offset, updateBit);
    }
    buffer->SetLength(static_cast<std::uint16_t>(BufferPayloadLength(
        KeySlot(bufferKey), largest, lengthAtLargest, static_cast<std::int32_t>(pairs.size()))));
    // This path asks the FIBEX+ switch directly, while normalised buffers go through
    // UpdateBitsOn().
    if (mDb.mSettings.UpdateBitsFibexPlusOn())
        CalculateUpdateBits(buffer->ContainedPdus(), *buffer);
    return buffer;
}

// ---- normalised buffers ----

void VFibexDatabaseReader::AddPduPlacement(VFibexFlexRayFrame& message, std::int32_t slot,
    std::int32_t baseCycle, std::int32_t repetition, std::int32_t byteOffset, std::int32_t updateBit)
{
    // Channels 1 and 2 index the registry as 0 and 1; a message on any other channel value is left
    // out.
    std::int32_t channel = message.GetChannel();
    if (channel != 1 && channel != 2)
        return;
    auto& cycles = mRegistries.pduPlacements[channel - 1][slot];
    VFibexPduPlacement placement { &message, byteOffset, baseCycle, repetition, updateBit };
    // The placement is entered in each cycle it occupies, which lets NormalizeTimings() compare
    // whole cycles. A later placement at the same offset of the same cycle replaces the earlier
    // one.
    forEachCycle(baseCycle, repetition, [&](std::int32_t cycle) { cycles[cycle][byteOffset] = placement; });
}

// Records which source frame occupies a slot in each cycle, for NameNormalizedBuffer() to look up.
// A later frame in the same cycle replaces the earlier one.
void VFibexDatabaseReader::AddFrameOccupancy(
    std::int32_t slot, std::int32_t baseCycle, std::int32_t repetition, std::int32_t channel, XmlNode* frame)
{
    if (channel != 1 && channel != 2)
        return;
    auto& items = mRegistries.frameOccupancy[channel - 1][slot];
    VFibexFrameOccupancy item { FrameKey(slot, baseCycle, repetition, channel), frame };
    forEachCycle(baseCycle, repetition, [&](std::int32_t cycle) { items[cycle] = item; });
}

// Folds cycles with equal content back into base and repetition, one buffer for each pattern
// found. It works on what AddPduPlacement() has collected, so the placements and the frame
// occupancy have to be complete before.
void VFibexDatabaseReader::NormalizeTimings(std::int32_t channel, VFibexMessageChain& frames)
{
    if (channel != 1 && channel != 2)
        return;
    for (const auto& [slot, cycles] : mRegistries.pduPlacements[channel - 1]) {
        // Cycles already covered by a buffer of this slot, so that no cycle ends up in two
        // patterns.
        bool taken[64] = {};
        for (std::int32_t i = 0; i < 64; ++i) {
            if (taken[i] || cycles[i].empty())
                continue;
            // The smallest power of two above i, doubled while a cycle in the pattern differs.
            std::int32_t repetition = 1;
            // A base cycle has to be below its repetition: cycle 0 starts with 1, cycle 1 with 2
            // and cycle 5 with 8.
            while (repetition <= i)
                repetition *= 2;
            std::int32_t j = i + repetition;
            // With equal content in cycles 1, 5, 9 up to 61, i is 1 and repetition starts at 2.
            // Cycle 3 differs, so repetition becomes 4; cycles 5 to 61 then match and the result
            // is base 1, repetition 4.
            while (j < 64 && repetition < 64) {
                if (taken[j] || cycles[j] != cycles[i]) {
                    repetition *= 2;
                    // Back to the base, so that the step below lands on the first cycle of the
                    // doubled pattern and the comparison starts afresh.
                    j = i;
                }
                j += repetition;
            }
            // At 64 the pattern is cycle i alone, which the outer loop does not visit again, so
            // there is nothing to mark.
            if (repetition < 64) {
                for (std::int32_t k = i; k < 64; k += repetition)
                    taken[k] = true;
            }
            std::vector<VFibexPduPlacement> placements;
            for (const auto& [offset, placement] : cycles[i])
                placements.push_back(placement);
            VFibexFlexRayFrame* buffer = CreateNormalizedBuffer(
                mDb.mBothChannels, FrameKey(slot, i, repetition, channel), placements);
            RegisterFrameSlots(*buffer);
            frames.Append(buffer);
        }
    }
}

// Besides linking buffer and messages, this gives each message a timing with the buffer's base and
// repetition. A message whose cycles were split over several buffers thus gets one timing for each
// of them.
VFibexFlexRayFrame* VFibexDatabaseReader::CreateNormalizedBuffer(
    bool bothChannels, std::uint32_t bufferKey, const std::vector<VFibexPduPlacement>& placements)
{
    VFibexFlexRayFrame* buffer = NewBuffer(bufferKey);
    std::int32_t slot = KeySlot(bufferKey);
    std::int32_t largest = 0;
    std::int32_t lengthAtLargest = 0;
    for (const VFibexPduPlacement& placement : placements) {
        // Equal offsets count too, so a lone PDU at offset 0 supplies its length.
        if (static_cast<std::uint32_t>(placement.byteOffset) >= static_cast<std::uint32_t>(largest)) {
            largest = placement.byteOffset;
            lengthAtLargest = placement.message->dlc;
        }
        buffer->AddContainedPdu(placement.message, placement.updateBit, placement.byteOffset);
        auto timing = std::make_unique<VFibexAbsolutelyScheduledTiming>();
        timing->SetSlotTiming(static_cast<std::uint16_t>(slot),
            static_cast<std::uint16_t>(KeyBaseCycle(bufferKey)),
            static_cast<std::uint16_t>(KeyRepetition(bufferKey)));
        timing->SetPlacement(placement.byteOffset, placement.updateBit);
        placement.message->AddAbsolutelyScheduledTiming(std::move(timing));
        placement.message->AddContainingFrame(buffer, placement.byteOffset, placement.updateBit);
    }
    // Non-zero means that no source frame entry was found for the slot and only the name was set;
    // the length then has to come from the placements.
    if (NameNormalizedBuffer(*buffer, bothChannels) != 0)
        buffer->SetLength(static_cast<std::uint16_t>(BufferPayloadLength(
            slot, largest, lengthAtLargest, static_cast<std::int32_t>(placements.size()))));
    // Has to follow the length, because the bits are handed out from the end of the payload.
    if (UpdateBitsOn())
        CalculateUpdateBits(buffer->ContainedPdus(), *buffer);
    return buffer;
}

// Names the buffer and, where the slot has recorded source frames, also sets its length from them.
// Returns 0 when the length was set and 1 when the caller still has to do so.
int VFibexDatabaseReader::NameNormalizedBuffer(VFibexFlexRayFrame& buffer, bool bothChannels)
{
    std::int32_t slot = buffer.GetSlotID();
    std::int32_t channel = buffer.GetChannel();
    std::string base
        = MakeBufferName(slot, buffer.GetBaseCycle(), buffer.GetCycleRepetition(), channel, bothChannels);
    if (channel != 1 && channel != 2) {
        buffer.SetName(heapName(base, 2), "");
        return 1;
    }
    const auto& occupancy = mRegistries.frameOccupancy[channel - 1];
    auto items = occupancy.find(slot);
    if (items == occupancy.end()) {
        buffer.SetName(heapName(base, 2), "");
        return 1;
    }
    std::uint32_t largestLength = 0;
    std::string trailer;
    std::vector<VFibexFrameOccupancy> met;
    forEachCycle(buffer.GetBaseCycle(), buffer.GetCycleRepetition(), [&](std::int32_t cycle) {
        const VFibexFrameOccupancy& item = items->second[cycle];
        // The return skips one cycle, not the walk. An item already met is passed over, so a frame
        // that occupies all 64 cycles is measured and listed once.
        if (!item.frame || std::find(met.begin(), met.end(), item) != met.end())
            return;
        std::uint32_t length = 0;
        SelectUnsigned(item.frame, "./fx:BYTE-LENGTH/text()", length);
        largestLength = std::max(largestLength, length);
        std::string frameName;
        ReadOwnNameItem(item.frame, frameName, kFibexShortName);
        trailer += FormatBufferSource(KeyBaseCycle(item.timingKey), KeyRepetition(item.timingKey), frameName);
        met.push_back(item);
    });
    // In a dynamic slot the longest source frame decides, made even: 13 bytes become 14. Static
    // slots have the cluster's fixed length.
    if (slot > mDb.mCluster->GetNumberOfStaticSlots())
        buffer.SetLength(static_cast<std::uint16_t>(roundUpToEven(largestLength)));
    else
        buffer.SetLength(static_cast<std::uint16_t>(2 * mDb.mCluster->GetPayloadLengthStatic()));
    // Read as text the name is the base name; the source frames follow behind its terminator.
    std::string name = base + '\0' + trailer;
    // Two source frames give the base name, a zero byte and then, for example,
    // ";1;4;FrameA;5;8;FrameB".
    buffer.SetName(heapName(name, 2), "");
    return 0;
}

// Hands out update bits from the last payload bit downwards, in order of byte offset. A payload of
// 4 bytes starts at bit 31, so three entries get 31, 30 and 29, each converted by MirrorBit().
void VFibexDatabaseReader::CalculateUpdateBits(
    const std::vector<VFlexRayFrameList*>& entries, VFibexFlexRayFrame& buffer)
{
    std::int64_t last = 8 * static_cast<std::int64_t>(buffer.dlc) - 1;
    // Gives up without changing an entry when the payload is empty or has too few bits: 1 byte
    // gives a last bit of 7, so seven or more entries are refused.
    if (buffer.dlc == 0 || static_cast<std::int64_t>(entries.size()) >= last)
        return;
    // Sorts a copy, so the buffer keeps its own PDU order; the stable sort keeps entries with
    // equal offsets in that order too.
    std::vector<VFlexRayFrameList*> sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](VFlexRayFrameList* a, VFlexRayFrameList* b) { return a->GetByteOffset() < b->GetByteOffset(); });
    for (VFlexRayFrameList* entry : sorted) {
        std::int32_t updateBit = MirrorBit(static_cast<std::int32_t>(last));
        --last;
        entry->SetUpdateBit(updateBit);
        auto* message = static_cast<VFibexFlexRayFrame*>(entry->GetFrame());
        // The message has its own entry for this buffer, made by AddContainingFrame(). Both must
        // carry the same bit, or the answer would depend on the side that is asked.
        if (VFlexRayFrameList* carried = message ? message->FindContainingFrame(&buffer) : nullptr)
            carried->SetUpdateBit(updateBit);
    }
}

} // namespace Fibex
