// Test fill of the cluster index from the elements of the document.
#include "index_fill.h"

#include <libxml/tree.h>

#include <map>
#include <string>

using Fibex::XmlNode;

namespace fibextest {

namespace {

std::string idOf(XmlNode* node)
{
    std::string id;
    Fibex::SelectText(node, "./@ID", id);
    return id;
}

std::string referenceOf(XmlNode* node, const char* path)
{
    std::string id;
    Fibex::SelectText(node, std::string(path) + "/@ID-REF", id);
    return id;
}

XmlNode* ancestor(XmlNode* node, int levels)
{
    for (int i = 0; node && i < levels; ++i) {
        node = node->parent;
        if (node && node->type != XML_ELEMENT_NODE)
            return nullptr;
    }
    return node;
}

void byId(XmlNode* root, const char* xpath, VFibexElementMap& map)
{
    for (XmlNode* node : Fibex::SelectNodes(root, xpath)) {
        std::string id = idOf(node);
        if (!id.empty())
            map.emplace(id, node);
    }
}

} // namespace

void FillIndex(VFibexClusterIndex& index, XmlNode* cluster)
{
    XmlNode* root = index.Root();
    if (!root || !cluster)
        return;
    byId(root, "//*[@ID]", index.elementsById);
    byId(root, "//fx:ECUS/fx:ECU", index.ecus);
    byId(root, "//fx:FRAMES/fx:FRAME", index.frames);
    byId(root, "//fx:SUB-FRAME", index.subFrames);
    byId(root, "//fx:PDUS/fx:PDU", index.pdus);
    byId(root, "//fx:SIGNALS/fx:SIGNAL", index.signals);
    byId(root, "//fx:SIGNAL-GROUP", index.signalGroups);
    byId(root, "//fx:CODING", index.codings);
    byId(root, "//ho:UNIT", index.units);

    // Channels of the cluster with their triggerings.
    std::map<std::string, std::int32_t> frameTriggeringChannel;
    std::map<std::string, std::pair<std::int32_t, std::string>> pduTriggeringChannel;
    for (XmlNode* reference : Fibex::SelectNodes(cluster, "./fx:CHANNEL-REFS/fx:CHANNEL-REF")) {
        std::string id = referenceOf(reference, ".");
        XmlNode* channel = FindElement(index.elementsById, id);
        if (!channel)
            continue;
        index.channels.emplace(id, channel);
        std::int32_t number = 0;
        if (!Fibex::ReadChannelLetter(channel, number))
            continue;
        index.channelsByNumber.emplace(number, channel);
        for (XmlNode* triggering :
            Fibex::SelectNodes(channel, "./fx:FRAME-TRIGGERINGS/fx:FRAME-TRIGGERING")) {
            std::string triggeringId = idOf(triggering);
            index.frameTriggerings.emplace(triggeringId, triggering);
            frameTriggeringChannel[triggeringId] = number;
            std::string frameId = referenceOf(triggering, "./fx:FRAME-REF");
            if (frameId.empty()) {
                XmlNode* subFrame
                    = FindElement(index.subFrames, referenceOf(triggering, "./fx:SUB-FRAME-REF"));
                frameId = subFrame ? idOf(ancestor(subFrame, 5)) : "";
            }
            if (!frameId.empty())
                index.frameTriggeringIds[frameId].push_back(triggeringId);
        }
        for (XmlNode* triggering : Fibex::SelectNodes(channel, "./fx:PDU-TRIGGERINGS/fx:PDU-TRIGGERING")) {
            std::string pduId = referenceOf(triggering, "./fx:PDU-REF");
            index.pduTriggerings[number - 1][pduId].push_back(triggering);
            pduTriggeringChannel[idOf(triggering)] = { number, pduId };
        }
    }

    // Ports by their connector, and who sends and receives each triggering.
    for (XmlNode* port : Fibex::SelectNodes(
             root, "//fx:CONNECTOR/fx:INPUTS/fx:INPUT-PORT | //fx:CONNECTOR/fx:OUTPUTS/fx:OUTPUT-PORT")) {
        std::string portId = idOf(port);
        index.ports.emplace(portId, ancestor(port, 2));
        bool output = std::string(reinterpret_cast<const char*>(port->name)) == "OUTPUT-PORT";
        auto frame = frameTriggeringChannel.find(referenceOf(port, "./fx:FRAME-TRIGGERING-REF"));
        if (frame != frameTriggeringChannel.end()) {
            auto& list = output ? index.triggeringSenders : index.triggeringReceivers;
            list[frame->second - 1][frame->first].push_back(portId);
        }
        auto pdu = pduTriggeringChannel.find(referenceOf(port, "./fx:PDU-TRIGGERING-REF"));
        if (pdu != pduTriggeringChannel.end()) {
            auto& list = output ? index.pduSenders : index.pduReceivers;
            list[pdu->second.first - 1][pdu->second.second].push_back(portId);
        }
    }

    // Signal groups that a frame or PDU holds.
    for (XmlNode* carrier : Fibex::SelectNodes(root, "//fx:FRAMES/fx:FRAME | //fx:PDUS/fx:PDU")) {
        for (XmlNode* group : Fibex::SelectNodes(carrier, "./fx:SIGNAL-GROUPS/fx:SIGNAL-GROUP"))
            index.carrierSignalGroups[idOf(carrier)].push_back(idOf(group));
    }
}

} // namespace fibextest
