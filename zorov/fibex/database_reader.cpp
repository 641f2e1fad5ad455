// The reader of one database load: shared lookups, and the nodes, frame types and signal types that
// frames and signals refer to.
#include "zorov/fibex/internal/database_reader.h"

#include "zorov/core/heap.h"
#include "zorov/fibex/internal/attribute_definitions.h"
#include "zorov/fibex/internal/cluster.h"
#include "zorov/fibex/internal/document.h"

#include <libxml/tree.h>

#include <cstring>

void VFibexRegistries::Clear()
{
    ecuById.clear();
    frameTypeById.clear();
    signalTypeById.clear();
    frameByTriggeringId.clear();
    pduMessageById.clear();
    slotCycleFrames.clear();
    for (auto& slots : pduPlacements)
        slots.clear();
    for (auto& slots : frameOccupancy)
        slots.clear();
}

namespace Fibex {

std::int32_t KeySlot(std::uint32_t key)
{
    return static_cast<std::int32_t>(key & 0x7FFu);
}

std::int32_t KeyBaseCycle(std::uint32_t key)
{
    return static_cast<std::int32_t>(key >> 11 & 0x3Fu);
}

std::int32_t KeyRepetition(std::uint32_t key)
{
    return static_cast<std::int32_t>(key >> 17 & 0x7Fu);
}

std::int32_t KeyChannel(std::uint32_t key)
{
    return static_cast<std::int32_t>(key >> 24 & 0x3u);
}

VFibexDatabaseReader::VFibexDatabaseReader(VFlexRayFibexDatabase& database)
    : mDb(database)
    , mDocument(*database.mDocument)
    , mRegistries(*database.mRegistries)
{
}

VFibexClusterIndex* VFibexDatabaseReader::index() const
{
    return mDocument.ClusterIndex();
}

VFibexBitPositionConverter VFibexDatabaseReader::converter() const
{
    return VFibexBitPositionConverter(mDb.mCluster ? mDb.mCluster->GetBitCountingPolicy() : 1);
}

VFibexImportSettings& VFibexDatabaseReader::Settings()
{
    return mDb.mSettings;
}

namespace {

// The parent element, or null at the top.
XmlNode* parentElement(XmlNode* node)
{
    XmlNode* parent = node ? node->parent : nullptr;
    return parent && parent->type == XML_ELEMENT_NODE ? parent : nullptr;
}

} // namespace

std::int32_t VFibexDatabaseReader::TriggeringChannel(XmlNode* triggering) const
{
    std::int32_t channel = 0;
    XmlNode* channelElement = parentElement(parentElement(triggering));
    return channelElement && ReadChannelLetter(channelElement, channel) ? channel : 0;
}

XmlNode* VFibexDatabaseReader::TriggeredFrame(XmlNode* triggering) const
{
    VFibexClusterIndex* clusterIndex = index();
    if (!clusterIndex)
        return nullptr;
    VFibexReferenceResolver& resolver = mDocument.ReferenceResolver();
    if (XmlNode* frame = resolver.ResolveIdRef(triggering, "./fx:FRAME-REF", clusterIndex->frames))
        return frame;
    XmlNode* node = resolver.ResolveIdRef(triggering, "./fx:SUB-FRAME-REF", clusterIndex->subFrames);
    // SUB-FRAME, SUB-FRAMES, DATA, MULTIPLEXER, MULTIPLEXERS, FRAME.
    for (int level = 0; node && level < 5; ++level)
        node = parentElement(node);
    return node;
}

std::int32_t VFibexDatabaseReader::FramePayloadLength(std::int32_t slot, std::uint32_t byteLength) const
{
    if (slot > mDb.mCluster->GetNumberOfStaticSlots())
        return static_cast<std::int32_t>((byteLength + 1) & ~1u);
    return 2 * mDb.mCluster->GetPayloadLengthStatic();
}

std::vector<IFibexExportedECU*> VFibexDatabaseReader::PortEcus(const std::vector<std::string>& ports) const
{
    std::vector<IFibexExportedECU*> ecus;
    VFibexClusterIndex* clusterIndex = index();
    for (const std::string& port : ports) {
        IFibexExportedECU* ecu = nullptr;
        XmlNode* element = clusterIndex ? FindElement(clusterIndex->ports, port) : nullptr;
        std::string id;
        if (element && ReadOwnNameItem(parentElement(parentElement(element)), id, kFibexIdentifier)) {
            auto found = mRegistries.ecuById.find(id);
            if (found != mRegistries.ecuById.end())
                ecu = found->second;
        }
        ecus.push_back(ecu);
    }
    return ecus;
}

void VFibexDatabaseReader::AddSenders(VFibexFlexRayFrame& frame, const std::vector<std::string>& ports) const
{
    for (IFibexExportedECU* ecu : PortEcus(ports))
        frame.AddTransmitter(ecu);
}

// ---- nodes, frame types and signal types ----

void VFibexDatabaseReader::CreateBusTypeAttribute()
{
    attr_def* definition = mDb.mAttributeDefinitions->Find("BusType");
    if (!definition)
        return;
    auto* value = static_cast<attr*>(sig_db_malloc(sizeof(attr)));
    char* text = static_cast<char*>(sig_db_malloc(kSigDbNameSize));
    if (!value || !text) {
        sig_db_mfree(value);
        sig_db_mfree(text);
        return;
    }
    std::strcpy(text, "FlexRay");
    value->def = definition;
    value->value.text = text;
    value->next = mDb.mAttrList;
    mDb.mAttrList = value;
}

std::unique_ptr<VFibexCluster> VFibexDatabaseReader::CreateCluster()
{
    XmlNode* node = mDocument.ClusterNode();
    return node ? std::make_unique<VFibexCluster>(node) : nullptr;
}

symblk* VFibexDatabaseReader::CreateExportedEcus()
{
    VFibexClusterIndex* clusterIndex = index();
    XmlNode* cluster = mDocument.ClusterNode();
    if (!clusterIndex || !cluster)
        return nullptr;
    VFibexChainBuilder<symblk, &symblk::next> nodes;
    for (const auto& [id, ecu] : clusterIndex->ecus) {
        std::int32_t channels = 0;
        std::int32_t wakeUpChannel = 0;
        std::set<std::string> controllers;
        for (XmlNode* connector : SelectNodes(ecu, "./fx:CONNECTORS/fx:CONNECTOR")) {
            std::string channelId;
            if (!SelectText(connector, "./fx:CHANNEL-REF/@ID-REF", channelId))
                continue;
            if (!SelectNode(
                    cluster, "./fx:CHANNEL-REFS/fx:CHANNEL-REF[@ID-REF=" + XPathLiteral(channelId) + "]"))
                continue;
            std::int32_t channel = 0;
            XmlNode* channelElement = FindElement(clusterIndex->channels, channelId);
            if (!channelElement || !ReadChannelLetter(channelElement, channel))
                continue;
            channels |= channel == 1 ? 1 : 2;
            std::string controller;
            if (SelectText(connector, "./fx:CONTROLLER-REF/@ID-REF", controller))
                controllers.insert(controller);
            unsigned char wakeUp = 0;
            if (SelectBool(connector, "./flexray:WAKE-UP-CHANNEL/text()", wakeUp) && wakeUp)
                wakeUpChannel = channel;
        }
        if (channels == 0)
            continue;
        VFibexExportedECU* node = CreateExportedEcu(ecu, channels, wakeUpChannel, controllers);
        mRegistries.ecuById[id] = node;
        nodes.Append(node);
    }
    if (nodes.Last())
        nodes.Last()->next = nullptr;
    return nodes.Head();
}

VFibexExportedECU* VFibexDatabaseReader::CreateExportedEcu(
    XmlNode* ecu, std::int32_t channels, std::int32_t wakeUpChannel, const std::set<std::string>& controllers)
{
    auto* node = new VFibexExportedECU(ecu, &mRegistries.frameByTriggeringId);
    mDb.mOwnRecords.insert(static_cast<symblk*>(node));
    node->Read(mDocument, channels, wakeUpChannel, controllers);
    return node;
}

void VFibexDatabaseReader::CreateFrameTypes()
{
    VFibexClusterIndex* clusterIndex = index();
    if (!clusterIndex)
        return;
    mDb.mFrameTypes.reserve(clusterIndex->frames.size());
    VFibexFrameType* previous = nullptr;
    for (const auto& [id, frame] : clusterIndex->frames) {
        auto type = std::make_unique<VFibexFrameType>();
        type->Read(frame);
        mRegistries.frameTypeById[id] = type.get();
        if (previous)
            previous->SetNext(type.get());
        previous = type.get();
        mDb.mFrameTypes.push_back(std::move(type));
    }
}

sigtype* VFibexDatabaseReader::CreateSignalTypes()
{
    VFibexClusterIndex* clusterIndex = index();
    if (!clusterIndex)
        return nullptr;
    VFibexChainBuilder<sigtype, &sigtype::next> types;
    VFibexChainBuilder<valtable, &valtable::next> tables;
    for (const auto& [id, signal] : clusterIndex->signals) {
        auto* type = new VFibexSignalType;
        mDb.mOwnRecords.insert(static_cast<sigtype*>(type));
        type->Read(signal, mDocument);
        mRegistries.signalTypeById[id] = type;
        if (type->value_list)
            tables.Append(type->value_list);
        types.Append(type);
    }
    if (tables.Last())
        tables.Last()->next = nullptr;
    if (types.Last())
        types.Last()->next = nullptr;
    mDb.mValueTableList = tables.Head();
    return types.Head();
}

} // namespace Fibex
