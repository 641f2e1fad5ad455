// The readers that fill a FlexRay database from its document: nodes, frame and signal types, frames
// from frame triggerings, PDUs with their signals, FlexRay buffers with update bits and the buffer
// dump. They find their elements through the document's cluster index and keep what later stages
// need in the database's registries.
#pragma once

#include "zorov/fibex/database.h"
#include "zorov/fibex/internal/elements.h"
#include "zorov/fibex/internal/helpers.h"
#include "zorov/fibex/internal/xml.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class VFibexCluster;
class VFibexClusterIndex;
class VFibexDocument;

/// One message placed at a byte offset of a slot.
struct VFibexPduPlacement
{
    VFibexFlexRayFrame* message = nullptr;
    std::int32_t byteOffset = 0;
    std::int32_t baseCycle = 0;
    std::int32_t repetition = 0;
    std::int32_t updateBit = -1;
    bool operator==(const VFibexPduPlacement&) const = default;
};

/// The frame that occupies a slot in one cycle.
struct VFibexFrameOccupancy
{
    std::uint32_t timingKey = 0;
    Fibex::XmlNode* frame = nullptr;
    bool operator==(const VFibexFrameOccupancy&) const = default;
};

/// Placements of one cycle by byte offset.
using VFibexCyclePlacements = std::map<std::int32_t, VFibexPduPlacement>;
using VFibexSlotCycle = std::pair<VFibexFlexRayFrame*, VFibexAbsolutelyScheduledTiming*>;

/// What the readers of one load register for the later stages; emptied by the database's clear.
struct VFibexRegistries
{
    std::map<std::string, VFibexExportedECU*> ecuById;
    std::map<std::string, VFibexFrameType*> frameTypeById;
    std::map<std::string, VFibexSignalType*> signalTypeById;
    FrameByTriggeringId frameByTriggeringId;
    /// PDU messages by PDU ID and channel.
    std::map<std::string, std::map<std::int32_t, VFibexFlexRayFrame*>> pduMessageById;
    /// (message, timing) pairs by slot-cycle key.
    std::map<std::uint32_t, std::vector<VFibexSlotCycle>> slotCycleFrames;
    /// Per channel (0 A, 1 B): the 64 cycles of each slot.
    std::map<std::int32_t, std::array<VFibexCyclePlacements, 64>> pduPlacements[2];
    std::map<std::int32_t, std::array<VFibexFrameOccupancy, 64>> frameOccupancy[2];

    void Clear();
};

/// One signal instance collected from a frame or PDU.
struct VFibexCollectedInstance
{
    std::int32_t kind = 1; ///< 1 SIGNAL-REF, 0 member of a referenced signal group
    Fibex::XmlNode* carrier = nullptr;
    Fibex::XmlNode* signal = nullptr;
    Fibex::XmlNode* instance = nullptr;
    Fibex::XmlNode* group = nullptr;
    Fibex::XmlNode* orderedSignal = nullptr;
    Fibex::XmlNode* subFrame = nullptr;
    VFibexFlexRaySignalInstance* created = nullptr;
};

namespace Fibex {

using VFibexMessageChain = VFibexChainBuilder<msgblk, &msgblk::next>;

/// Works on one database during its load (and for its buffer dump).
class VFibexDatabaseReader
{
public:
    explicit VFibexDatabaseReader(VFlexRayFibexDatabase& database);

    // Nodes, frame types and signal types.
    void CreateBusTypeAttribute();
    std::unique_ptr<VFibexCluster> CreateCluster();
    symblk* CreateExportedEcus();
    VFibexExportedECU* CreateExportedEcu(Fibex::XmlNode* ecu, std::int32_t channels,
        std::int32_t wakeUpChannel, const std::set<std::string>& controllers);
    void CreateFrameTypes();
    sigtype* CreateSignalTypes();

    // Frames from frame triggerings.
    msgblk* CreateFramesFromTriggerings();
    VFibexFlexRayFrame* CreateFrame(bool bothChannels, const std::string& triggeringId, XmlNode* triggering);
    msgblk* CreatePlusFrames();
    VFibexFlexRayFrame* CreatePlusFrame(
        bool bothChannels, const std::string& triggeringId, XmlNode* triggering);
    void CreateFramesWithPdus(VFibexMessageChain& frames, VFibexMessageChain& messages);
    VFibexFlexRayFrame* CreateFrameWithPdus(bool bothChannels, const std::string& triggeringId,
        XmlNode* triggering, XmlNode* timing, VFibexMessageChain& messages);
    void NumberMessages();
    void RegisterFrameSlots(VFibexFlexRayFrame& frame);
    void AddTriggeringTimings(VFibexFlexRayFrame& frame, XmlNode* triggering);
    void ReadCyclicTimings(XmlNode* element, std::vector<std::unique_ptr<VFibexCyclicTiming>>& timings);
    void ReadEventTimings(
        XmlNode* element, std::vector<std::unique_ptr<VFibexEventControlledTiming>>& timings);
    std::size_t ReadAbsoluteTimings(
        XmlNode* element, std::vector<std::unique_ptr<VFibexAbsolutelyScheduledTiming>>& timings);
    std::unique_ptr<VFibexAbsolutelyScheduledTiming> ReadAbsoluteTiming(XmlNode* timing);
    static bool GetSlotTiming(IFibexAbsolutelyScheduledTiming& timing, std::int32_t& slot,
        std::int32_t& baseCycle, std::int32_t& repetition);
    void RegisterTriggeringFrame(const std::string& triggeringId, VFibexFlexRayFrame* frame);

    // PDUs, signal instances, multiplexers and signal groups.
    VFibexFlexRayFrame* CreatePduMessage(bool bothChannels, std::int32_t channel, const std::string& pduId,
        const std::vector<XmlNode*>& triggerings, bool highLow);
    bool CheckPduPosition(VFibexFlexRayFrame* pdu, std::int32_t& byteOffset);
    void CollectPduPlacements(bool bothChannels, const std::string& frameId, XmlNode* frame,
        const std::vector<std::string>& triggeringIds, VFibexMessageChain& messages);
    std::vector<VFibexCollectedInstance> CollectSignalInstances(XmlNode* element);
    void CreateSignals(VFibexFlexRayFrame& message, std::vector<VFibexCollectedInstance>& entries,
        XmlNode* carrier, const std::vector<IFibexExportedECU*>& receivers);
    VFibexFlexRaySignalInstance* CreateMessageSignal(const VFibexCollectedInstance& entry,
        VFibexFlexRayFrame& message, const std::vector<IFibexExportedECU*>& receivers);
    void CreatePduSignalGroups(
        const std::vector<VFibexCollectedInstance>& entries, XmlNode* carrier, VFibexFlexRayFrame& message);
    void CreateInstanceSignalGroups(
        const std::vector<VFibexCollectedInstance>& entries, VFibexFlexRayFrame& message);
    static std::int32_t ReadPduUpdateBitPosition(XmlNode* pduInstance);

    // FlexRay buffers and update bits.
    void CreateBuffersFromSlotCycles(VFibexMessageChain& frames);
    VFibexFlexRayFrame* CreateBufferFromGroup(
        bool bothChannels, std::uint32_t bufferKey, const std::vector<VFibexSlotCycle>& pairs);
    void AddPduPlacement(VFibexFlexRayFrame& message, std::int32_t slot, std::int32_t baseCycle,
        std::int32_t repetition, std::int32_t byteOffset, std::int32_t updateBit);
    void AddFrameOccupancy(std::int32_t slot, std::int32_t baseCycle, std::int32_t repetition,
        std::int32_t channel, XmlNode* frame);
    void NormalizeTimings(std::int32_t channel, VFibexMessageChain& frames);
    VFibexFlexRayFrame* CreateNormalizedBuffer(
        bool bothChannels, std::uint32_t bufferKey, const std::vector<VFibexPduPlacement>& placements);
    /// 0 when a frame occupancy named the buffer; 1 when the slot has none.
    int NameNormalizedBuffer(VFibexFlexRayFrame& buffer, bool bothChannels);
    void CalculateUpdateBits(const std::vector<VFlexRayFrameList*>& entries, VFibexFlexRayFrame& buffer);
    std::int32_t BufferPayloadLength(std::int32_t slot, std::int32_t largestOffset,
        std::int32_t lengthAtLargest, std::int32_t entries) const;
    static std::string MakeBufferName(std::int32_t slot, std::int32_t baseCycle, std::int32_t repetition,
        std::int32_t channel, bool bothChannels);
    static std::string FormatBufferSource(
        std::int32_t baseCycle, std::int32_t repetition, const std::string& frameName);

    /// Writes the buffer report to path (or buffers.txt beside the program) when the setting is on and
    /// the frame chain holds a buffer. A file that cannot be written is left alone.
    void WriteBufferDump(const char* path);

    /// The settings of the database, for the stages that read them.
    VFibexImportSettings& Settings();

private:
    VFibexClusterIndex* index() const;
    VFibexBitPositionConverter converter() const;
    /// 1 (A) or 2 (B) of the channel element that holds the triggering; 0 for anything else.
    std::int32_t TriggeringChannel(XmlNode* triggering) const;
    XmlNode* TriggeredFrame(XmlNode* triggering) const;
    std::int32_t FramePayloadLength(std::int32_t slot, std::uint32_t byteLength) const;
    std::vector<IFibexExportedECU*> PortEcus(const std::vector<std::string>& ports) const;
    void AddSenders(VFibexFlexRayFrame& frame, const std::vector<std::string>& ports) const;
    void PlacePduInstances(bool bothChannels, VFibexFlexRayFrame& frame, XmlNode* frameElement,
        XmlNode* timing, VFibexMessageChain& messages);
    VFibexFlexRayFrame* PduMessageFor(bool bothChannels, std::int32_t channel, const std::string& pduId,
        bool highLow, VFibexMessageChain& messages);
    VFibexFlexRayFrame* NewBuffer(std::uint32_t bufferKey);
    bool UpdateBitsOn() const;

    VFlexRayFibexDatabase& mDb;
    VFibexDocument& mDocument;
    VFibexRegistries& mRegistries;
};

/// Buffer key parts (the frame-key packing).
std::int32_t KeySlot(std::uint32_t key);
std::int32_t KeyBaseCycle(std::uint32_t key);
std::int32_t KeyRepetition(std::uint32_t key);
std::int32_t KeyChannel(std::uint32_t key);

} // namespace Fibex
