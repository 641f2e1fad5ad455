// PDUs as messages and their placement in frames; signal instances, multiplexers and signal groups
// of a frame or PDU.
#include "zorov/fibex/internal/database_reader.h"

#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/fibex/internal/attribute_definitions.h"
#include "zorov/fibex/internal/document.h"
#include "zorov/fibex/internal/messages.h"

#include <map>

namespace Fibex {

namespace {

const std::vector<std::string>& listed(const VFibexIdListMap& map, const std::string& id)
{
    static const std::vector<std::string> none;
    auto found = map.find(id);
    return found == map.end() ? none : found->second;
}

std::string idOf(XmlNode* node)
{
    std::string id;
    if (node)
        ReadOwnNameItem(node, id, kFibexIdentifier);
    return id;
}

bool highLowAt(XmlNode* node)
{
    unsigned char value = 0;
    SelectBool(node, "./fx:IS-HIGH-LOW-BYTE-ORDER/text()", value);
    return value != 0;
}

std::int32_t intAt(XmlNode* node, const char* xpath)
{
    std::int32_t value = 0;
    SelectInt(node, xpath, value);
    return value;
}

void appendGroup(VFibexFlexRayFrame& message, VFlexRaySignalGroup* group)
{
    siggroupblk** link = &message.groups;
    while (*link)
        link = &(*link)->next;
    *link = group;
}

// A group named after its element, in the message, with the signals as members in order.
VFlexRaySignalGroup* newGroup(
    XmlNode* element, VFibexFlexRayFrame& message, const std::vector<VFibexFlexRaySignalInstance*>& members)
{
    auto* group = new VFlexRaySignalGroup;
    std::string text;
    ReadOwnNameItem(element, text, kFibexShortName);
    group->SetName(text.c_str());
    ReadOwnNameItem(element, text, kFibexDescription);
    group->SetComment(text.c_str());
    group->message = &message;
    group->SetBitLength(intAt(element, "./ho:BIT-LENGTH/text()"));
    siglistblk** link = &group->signals;
    for (VFibexFlexRaySignalInstance* member : members) {
        siglistblk* entry = sig_db_create_siglist(member);
        if (!entry)
            continue;
        *link = entry;
        link = &entry->next;
    }
    return group;
}

attr* newValue(attr_def* definition)
{
    auto* value = definition ? static_cast<attr*>(sig_db_malloc(sizeof(attr))) : nullptr;
    if (value)
        value->def = definition;
    return value;
}

} // namespace

std::int32_t VFibexDatabaseReader::ReadPduUpdateBitPosition(XmlNode* pduInstance)
{
    std::int32_t position = 0;
    return SelectInt(pduInstance, "./fx:PDU-UPDATE-BIT-POSITION/text()", position) ? position : -1;
}

// ---- PDU messages ----

VFibexFlexRayFrame* VFibexDatabaseReader::CreatePduMessage(bool bothChannels, std::int32_t channel,
    const std::string& pduId, const std::vector<XmlNode*>& triggerings, bool highLow)
{
    VFibexClusterIndex* clusterIndex = index();
    XmlNode* element = clusterIndex ? FindElement(clusterIndex->pdus, pduId) : nullptr;
    std::string shortName;
    if (!element || !ReadOwnNameItem(element, shortName, kFibexShortName))
        return nullptr;
    std::uint32_t byteLength = 0;
    SelectUnsigned(element, "./fx:BYTE-LENGTH/text()", byteLength);
    if (byteLength == 0 || byteLength >= 255) {
        mDb.mMessages->Add(VFibexImportMessages::kPduLength, shortName.c_str());
        return nullptr;
    }
    auto* pdu = new VFibexFlexRayFrame(element);
    mDb.mOwnRecords.insert(static_cast<msgblk*>(pdu));
    pdu->SetPlusFlag(true);
    pdu->SetNames(shortName, channel, bothChannels, 2);
    pdu->SetChannel(channel);
    pdu->SetLength(static_cast<std::uint16_t>(byteLength));
    pdu->SetFrameTypeCode(FrameTypeCodeAt(element, "./fx:PDU-TYPE/text()"));
    std::string description;
    ReadOwnNameItem(element, description, kFibexDescription);
    pdu->comment = sig_db_strdup(description.c_str());
    for (XmlNode* triggering : triggerings)
        AddTriggeringTimings(*pdu, triggering);
    pdu->SetAttributes("", pdu->EventControlledTimings(), *mDb.mAttributeDefinitions);
    AddSenders(*pdu, listed(clusterIndex->pduSenders[channel - 1], pduId));
    std::vector<IFibexExportedECU*> receivers
        = PortEcus(listed(clusterIndex->pduReceivers[channel - 1], pduId));
    pdu->SetReceivers(receivers);
    std::vector<VFibexCollectedInstance> entries = CollectSignalInstances(element);
    CreateSignals(*pdu, entries, element, receivers);
    for (sigblk* signal = pdu->signals; signal; signal = signal->next) {
        if (((signal->flags & kSigFlagMotorola) != 0) != highLow) {
            std::string text = std::string("Mixed endianess of the PDU \" ") + (pdu->name ? pdu->name : "")
                + " \" and signal instance(s) inside of the PDU may cause conflicts with signal start "
                  "position.";
            mDb.mMessages->Add(VFibexImportMessages::kGeneral, text.c_str());
            break;
        }
    }
    return pdu;
}

bool VFibexDatabaseReader::CheckPduPosition(VFibexFlexRayFrame* pdu, std::int32_t& byteOffset)
{
    if (!pdu)
        return false;
    if (byteOffset >= 0)
        return true;
    std::string text = std::string("The PDU \"") + (pdu->name ? pdu->name : "")
        + "\" has an invalid position that cannot be applied to the frame!";
    mDb.mMessages->AddError(text.c_str());
    byteOffset = 0;
    return false;
}

VFibexFlexRayFrame* VFibexDatabaseReader::PduMessageFor(bool bothChannels, std::int32_t channel,
    const std::string& pduId, bool highLow, VFibexMessageChain& messages)
{
    auto& byChannel = mRegistries.pduMessageById[pduId];
    auto known = byChannel.find(channel);
    if (known != byChannel.end())
        return known->second;
    const VFibexNodeListMap& triggerings = index()->pduTriggerings[channel - 1];
    auto listedTriggerings = triggerings.find(pduId);
    if (listedTriggerings == triggerings.end() || listedTriggerings->second.empty())
        return nullptr;
    VFibexFlexRayFrame* pdu
        = CreatePduMessage(bothChannels, channel, pduId, listedTriggerings->second, highLow);
    if (!pdu)
        return nullptr;
    messages.Append(pdu);
    mDb.mPduList.push_back(pdu);
    byChannel[channel] = pdu;
    return pdu;
}

void VFibexDatabaseReader::PlacePduInstances(bool bothChannels, VFibexFlexRayFrame& frame,
    XmlNode* frameElement, XmlNode* timing, VFibexMessageChain& messages)
{
    const VFibexBitPositionConverter positions = converter();
    for (XmlNode* instance : SelectNodes(frameElement, "./fx:PDU-INSTANCES/fx:PDU-INSTANCE")) {
        std::string instanceId;
        std::string pduId;
        if (!ReadOwnNameItem(instance, instanceId, kFibexIdentifier)
            || !SelectText(instance, "./fx:PDU-REF/@ID-REF", pduId))
            continue;
        bool highLow = highLowAt(instance);
        VFibexFlexRayFrame* pdu = PduMessageFor(bothChannels, frame.GetChannel(), pduId, highLow, messages);
        if (!pdu)
            continue;
        std::unique_ptr<VFibexAbsolutelyScheduledTiming> placed = ReadAbsoluteTiming(timing);
        if (placed) {
            std::int32_t slot = 0;
            std::int32_t base = 0;
            std::int32_t repetition = 0;
            GetSlotTiming(*placed, slot, base, repetition);
            pdu->SetSlotID(slot);
            pdu->id = static_cast<std::uint32_t>(slot);
            pdu->SetBaseCycle(base);
            pdu->SetCycleRepetition(repetition);
        }
        std::uint32_t position = 0;
        SelectUnsigned(instance, "./fx:BIT-POSITION/text()", position);
        std::int32_t updateBit = ReadPduUpdateBitPosition(instance);
        if (updateBit >= 0)
            updateBit = MirrorBit(updateBit);
        std::int32_t offset = positions.PduByteOffset(static_cast<std::int32_t>(position), pdu->dlc, highLow);
        CheckPduPosition(pdu, offset);
        if (placed) {
            placed->SetPlacement(offset, updateBit);
            pdu->AddAbsolutelyScheduledTiming(std::move(placed));
        }
        pdu->AddContainingFrame(&frame, offset, updateBit);
        frame.AddContainedPdu(pdu, updateBit, offset);
    }
}

void VFibexDatabaseReader::CollectPduPlacements(bool bothChannels, const std::string& /*frameId*/,
    XmlNode* frame, const std::vector<std::string>& triggeringIds, VFibexMessageChain& messages)
{
    const VFibexBitPositionConverter positions = converter();
    for (XmlNode* instance : SelectNodes(frame, "./fx:PDU-INSTANCES/fx:PDU-INSTANCE")) {
        std::string instanceId;
        std::string pduId;
        if (!ReadOwnNameItem(instance, instanceId, kFibexIdentifier)
            || !SelectText(instance, "./fx:PDU-REF/@ID-REF", pduId))
            continue;
        std::uint32_t position = 0;
        SelectUnsigned(instance, "./fx:BIT-POSITION/text()", position);
        bool highLow = highLowAt(instance);
        std::int32_t updateBit = ReadPduUpdateBitPosition(instance);
        if (updateBit >= 0)
            updateBit = MirrorBit(updateBit);
        for (const std::string& triggeringId : triggeringIds) {
            XmlNode* triggering = FindElement(index()->frameTriggerings, triggeringId);
            std::int32_t channel = TriggeringChannel(triggering);
            if (channel == 0)
                continue;
            VFibexFlexRayFrame* pdu = PduMessageFor(bothChannels, channel, pduId, highLow, messages);
            if (!pdu)
                continue;
            std::int32_t offset
                = positions.PduByteOffset(static_cast<std::int32_t>(position), pdu->dlc, highLow);
            CheckPduPosition(pdu, offset);
            bool first = true;
            for (XmlNode* timing : SelectNodes(triggering, "./fx:TIMINGS/fx:ABSOLUTELY-SCHEDULED-TIMING")) {
                std::uint32_t slot = 0;
                std::uint32_t base = 0;
                std::uint32_t repetition = 0;
                std::uint32_t pduPosition = 0;
                if (!ReadScheduledTiming(timing, slot, base, repetition, pduPosition))
                    continue;
                auto s = static_cast<std::int32_t>(slot);
                auto b = static_cast<std::int32_t>(base);
                auto r = static_cast<std::int32_t>(repetition);
                AddFrameOccupancy(s, b, r, channel, frame);
                AddPduPlacement(*pdu, s, b, r, offset, updateBit);
                if (first) {
                    first = false;
                    pdu->SetSlotID(s);
                    pdu->id = slot;
                    pdu->SetBaseCycle(b);
                    pdu->SetCycleRepetition(r);
                }
            }
        }
    }
}

// ---- signal instances ----

std::vector<VFibexCollectedInstance> VFibexDatabaseReader::CollectSignalInstances(XmlNode* element)
{
    std::vector<VFibexCollectedInstance> entries;
    VFibexClusterIndex* clusterIndex = index();
    if (!clusterIndex)
        return entries;
    VFibexReferenceResolver& resolver = mDocument.ReferenceResolver();
    for (XmlNode* instance : SelectNodes(element, "./fx:SIGNAL-INSTANCES/fx:SIGNAL-INSTANCE")) {
        XmlNode* subFrame = nullptr;
        if (NodeExists(instance, "./fx:SUB-FRAME-REF"))
            subFrame = resolver.ResolveIdRef(instance, "./fx:SUB-FRAME-REF", clusterIndex->subFrames);
        if (NodeExists(instance, "./fx:SIGNAL-REF")) {
            VFibexCollectedInstance entry;
            entry.kind = 1;
            entry.carrier = element;
            entry.signal = resolver.ResolveIdRef(instance, "./fx:SIGNAL-REF", clusterIndex->signals);
            entry.instance = instance;
            entry.subFrame = subFrame;
            entries.push_back(entry);
            continue;
        }
        std::string groupId;
        if (!SelectText(instance, "./fx:SIGNAL-GROUP-REF/@ID-REF", groupId))
            continue;
        XmlNode* group = FindElement(clusterIndex->signalGroups, groupId);
        if (!group)
            continue;
        for (XmlNode* ordered : SelectNodes(group, "./fx:ORDERED-SIGNALS/fx:ORDERED-SIGNAL")) {
            VFibexCollectedInstance entry;
            entry.kind = 0;
            entry.carrier = element;
            entry.signal = resolver.ResolveIdRef(ordered, "./fx:SIGNAL-REF", clusterIndex->signals);
            entry.instance = instance;
            entry.group = group;
            entry.orderedSignal = ordered;
            entry.subFrame = subFrame;
            entries.push_back(entry);
        }
    }
    return entries;
}

void VFibexDatabaseReader::CreateSignals(VFibexFlexRayFrame& message,
    std::vector<VFibexCollectedInstance>& entries, XmlNode* carrier,
    const std::vector<IFibexExportedECU*>& receivers)
{
    VFibexChainBuilder<sigblk, &sigblk::next> signals;
    const VFibexBitPositionConverter positions = converter();
    std::map<std::uint32_t, VFibexFlexRaySignalInstance*> multiplexors;
    for (XmlNode* multiplexer : SelectNodes(carrier, "./fx:MULTIPLEXERS/fx:MULTIPLEXER")) {
        XmlNode* switchNode = SelectNode(multiplexer, "./fx:SWITCH");
        XmlNode* data = SelectNode(multiplexer, "./fx:DATA");
        if (!switchNode || !data)
            continue;
        auto* multiplexor = new VFibexFlexRaySignalInstance;
        multiplexor->ReadPlain(positions, switchNode, message);
        for (XmlNode* subFrame : SelectNodes(data, "./fx:SUB-FRAMES/fx:SUB-FRAME")) {
            std::string id;
            if (!ReadOwnNameItem(subFrame, id, kFibexIdentifier))
                continue;
            std::uint32_t code = 0;
            SelectUnsigned(subFrame, "./fx:SWITCH-CODE/text()", code);
            multiplexors[code] = multiplexor;
        }
        signals.Append(multiplexor);
    }

    std::map<std::string, VFibexFlexRaySignalInstance*> bySignalId;
    bool groupMembers = false;
    for (VFibexCollectedInstance& entry : entries) {
        if (entry.subFrame) {
            std::uint32_t code = 0;
            std::string signalId = idOf(entry.signal);
            if (!SelectUnsigned(entry.subFrame, "./fx:SWITCH-CODE/text()", code) || signalId.empty())
                continue;
            auto mapped = multiplexors.find(code);
            VFibexFlexRaySignalInstance* multiplexor
                = mapped == multiplexors.end() ? nullptr : mapped->second;
            auto known = bySignalId.find(signalId);
            if (known != bySignalId.end()) {
                known->second->SetMultiplexor(multiplexor, code);
                continue;
            }
            VFibexFlexRaySignalInstance* signal = CreateMessageSignal(entry, message, receivers);
            if (!signal)
                continue;
            bySignalId[signalId] = signal;
            signal->SetMultiplexor(multiplexor, code);
            signals.Append(signal);
            entry.created = signal;
        } else {
            VFibexFlexRaySignalInstance* signal = CreateMessageSignal(entry, message, receivers);
            if (!signal)
                continue;
            signals.Append(signal);
            entry.created = signal;
        }
        if (entry.orderedSignal)
            groupMembers = true;
    }

    if (!index()->signalGroups.empty()) {
        if (groupMembers)
            CreateInstanceSignalGroups(entries, message);
        else
            CreatePduSignalGroups(entries, carrier, message);
    }
    if (signals.Last())
        signals.Last()->next = nullptr;
    sigblk** link = &message.signals;
    while (*link)
        link = &(*link)->next;
    *link = signals.Head();
}

VFibexFlexRaySignalInstance* VFibexDatabaseReader::CreateMessageSignal(const VFibexCollectedInstance& entry,
    VFibexFlexRayFrame& message, const std::vector<IFibexExportedECU*>& receivers)
{
    if (!entry.signal)
        return nullptr;
    VFibexSignalInstanceContext context;
    context.signal = entry.signal;
    context.position = entry.instance;
    if (entry.orderedSignal) {
        context.directPosition = false;
        context.containerPosition = entry.orderedSignal;
        context.containerLength = entry.group;
    }
    VFibexFlexRaySignalInstance* signal = VFibexFlexRaySignalInstance::CreateSignalInstance(
        converter(), mDocument, context, message, *mDb.mMessages);
    if (!signal)
        return nullptr;
    signal->SetReceivers(receivers);
    auto type = mRegistries.signalTypeById.find(idOf(entry.signal));
    if (type != mRegistries.signalTypeById.end())
        signal->sig_type = type->second;

    VFibexAttributeDefinitions& definitions = *mDb.mAttributeDefinitions;
    VFibexChainBuilder<attr, &attr::next> values;
    auto number = [&values](attr_def* definition, double value) {
        if (attr* entryValue = newValue(definition)) {
            entryValue->value.number = value;
            values.Append(entryValue);
        }
    };
    number(definitions.DefaultValueDefinition(), signal->mDefaultValue);
    number(definitions.LowerLimitDefinition(), signal->mNotValidLowerLimit);
    number(definitions.UpperLimitDefinition(), signal->mNotValidUpperLimit);
    std::string subFrameName;
    if (entry.subFrame && ReadOwnNameItem(entry.subFrame, subFrameName, kFibexShortName)) {
        if (attr* text = newValue(definitions.SubframeNameDefinition())) {
            text->value.text = sig_db_strdup(subFrameName.c_str());
            values.Append(text);
        }
    }
    if (values.Last())
        values.Last()->next = nullptr;
    signal->attrs = values.Head();
    return signal;
}

// ---- signal groups ----

void VFibexDatabaseReader::CreatePduSignalGroups(
    const std::vector<VFibexCollectedInstance>& entries, XmlNode* carrier, VFibexFlexRayFrame& message)
{
    VFibexClusterIndex& clusterIndex = *index();
    const VFibexBitPositionConverter positions = converter();
    struct Member
    {
        VFibexFlexRaySignalInstance* signal;
        std::int32_t orderedPosition;
        std::int32_t instancePosition;
        bool highLow;
    };
    for (const std::string& groupId : listed(clusterIndex.carrierSignalGroups, idOf(carrier))) {
        XmlNode* group = FindElement(clusterIndex.signalGroups, groupId);
        if (!group)
            continue;
        std::vector<XmlNode*> ordered = SelectNodes(group, "./fx:ORDERED-SIGNALS/fx:ORDERED-SIGNAL");
        std::vector<Member> members;
        for (XmlNode* orderedSignal : ordered) {
            if (members.size() >= ordered.size())
                break;
            std::string reference;
            SelectText(orderedSignal, "./fx:SIGNAL-REF/@ID-REF", reference);
            for (const VFibexCollectedInstance& entry : entries) {
                if (!entry.created || idOf(entry.signal) != reference)
                    continue;
                members.push_back({ entry.created, intAt(orderedSignal, "./fx:BIT-POSITION/text()"),
                    intAt(entry.instance, "./fx:BIT-POSITION/text()"), highLowAt(entry.instance) });
                break;
            }
        }
        std::vector<VFibexFlexRaySignalInstance*> signals;
        for (const Member& member : members)
            signals.push_back(member.signal);
        VFlexRaySignalGroup* created = newGroup(group, message, signals);
        const Member* smallest = nullptr;
        std::uint32_t smallestKey = 0;
        for (const Member& member : members) {
            std::int32_t order = member.highLow ? 1 : 2;
            auto key = static_cast<std::uint32_t>(positions.OrderedKey(order, member.orderedPosition));
            created->SetHighLowByteOrder(member.highLow);
            if (!smallest || key <= smallestKey) {
                smallest = &member;
                smallestKey = key;
            }
        }
        if (smallest)
            created->SetStartBit(positions.GroupStartBit(
                smallest->highLow ? 1 : 2, smallest->orderedPosition, smallest->instancePosition));
        appendGroup(message, created);
    }
}

void VFibexDatabaseReader::CreateInstanceSignalGroups(
    const std::vector<VFibexCollectedInstance>& entries, VFibexFlexRayFrame& message)
{
    const VFibexBitPositionConverter positions = converter();
    std::map<std::pair<std::string, std::uint32_t>, std::vector<const VFibexCollectedInstance*>> byPlacement;
    for (const VFibexCollectedInstance& entry : entries) {
        std::string groupId;
        std::uint32_t position = 0;
        if (!entry.created || !SelectText(entry.instance, "./fx:SIGNAL-GROUP-REF/@ID-REF", groupId)
            || !SelectUnsigned(entry.instance, "./fx:BIT-POSITION/text()", position))
            continue;
        byPlacement[{ groupId, position }].push_back(&entry);
    }
    for (const auto& [placement, members] : byPlacement) {
        const VFibexCollectedInstance& first = *members.front();
        if (!first.group)
            continue;
        std::vector<VFibexFlexRaySignalInstance*> signals;
        for (const VFibexCollectedInstance* member : members)
            signals.push_back(member->created);
        VFlexRaySignalGroup* created = newGroup(first.group, message, signals);
        bool highLow = highLowAt(first.instance);
        created->SetStartBit(positions.SignalStartBit(
            static_cast<std::int32_t>(placement.second), created->GetBitLength(), highLow));
        created->SetHighLowByteOrder(highLow);
        appendGroup(message, created);
    }
}

} // namespace Fibex
