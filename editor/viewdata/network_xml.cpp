/*
 * Writes one network as indented XML text to a stream, walking from the network to its nodes, from
 * each node to its sent and received messages, and from those to their signals. WriteNetwork
 * drives the walk; each level prints its own element and hands a deeper indentation to the next.
 * The network filter set during that walk is state shared with WriteSignal, which needs it to list
 * receivers. BuildNetworkXml runs the walk into a string, and InstallNetworkXmlWriter registers
 * that function for the export.
 */
#include "editor/viewdata/network_xml.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/exports/exact_number.h"
#include "editor/exports/xml_escape.h"
#include "editor/filters/filter.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/signal_views.h"

#include <map>
#include <sstream>
#include <utility>

namespace editor {

namespace {

constexpr int kXmlListKind = 30;
constexpr int kSignalObjectType = 10;

// Needs an object that has a database key. An id of 42 gives the digits with their double quotes,
// so callers append the result directly after DB_ID=.
std::string QuotedId(const VDataAdRoot& object)
{
    return "\"" + std::to_string(object.GetDbID()->id) + "\"";
}

} // namespace

// Keeps references only, so the document, its database and the stream must outlive the writer.
VXmlWriter::VXmlWriter(VSgbDatabaseDocument& document, std::ostream& stream)
    : mDocument(document)
    , mDatabase(document.GetDatabase())
    , mStream(stream)
{
}

void VXmlWriter::WriteLine(int indent, const std::string& text)
{
    // The CR LF is written explicitly; a stream that translates line ends itself, such as a
    // text-mode file on Windows, would double the CR. The indentation must not be negative,
    // because the cast would turn it into a huge length.
    mStream << std::string(static_cast<std::size_t>(indent), ' ') << text << "\r\n";
}

void VXmlWriter::WriteElement(const std::string& name, const std::string& value, int indent)
{
    const std::string tag = XmlEscape(name);
    WriteLine(indent, "<" + tag + ">" + XmlEscape(value) + "</" + tag + ">");
}

void VXmlWriter::WriteAttributes(VDataAdRoot& object, int indent)
{
    const VSgbAttributeList attributes = object.GetAttributeList();
    for (const VSgbAttribute& attribute : attributes) {
        WriteLine(indent, "<Attribute>");
        // An attribute without a definition still gets its element, with an empty name.
        WriteElement("Name", attribute.GetAttrDefAd() ? attribute.GetAttrDefAd()->GetName() : std::string(), indent + 2);
        const std::string plain = attribute.GetValueText(false);
        WriteElement("Value", plain, indent + 2);
        // Yes is written when the two value texts differ, No when they are equal; the Value
        // element holds the plain text in both cases.
        WriteElement("DefaultUsed", attribute.GetValueText(true) != plain ? "Yes" : "No", indent + 2);
        WriteLine(indent, "</Attribute>");
    }
}

bool VXmlWriter::WriteNetwork(const VNetworkAd& network)
{
    // The walk uses the database's own object, looked up by key, rather than the one passed in.
    // The declaration is written before the result is tested, so an unknown network leaves just
    // the declaration and an empty line in the stream.
    VNetworkAd* found = mDatabase.FindNetworkByKey(*network.GetDbID());
    WriteLine(0, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>");
    WriteLine(0, "");
    if (!found)
        return false;
    // The filter lives on this stack frame while the member only points to it. The pointer is
    // therefore cleared before the function returns, and no return may be added in between without
    // clearing it.
    const VSgbFilterNetwork filter(mDatabase, *found);
    mNetworkFilter = &filter;
    WriteLine(0, "<Network DB_ID=" + QuotedId(*found) + ">");
    WriteElement("Name", found->GetName(), 2);
    WriteAttributes(*found, 2);
    // Nodes that come through a node group are written first, without link attributes, since no
    // network/node relation is at hand for them. Directly linked nodes follow.
    for (VNetworkNodeGroupAd* groupLink : mDatabase.CollectNetworkNodeGroupsOfNetwork(*found))
        for (VNodeGroupNodeAd* member : mDatabase.CollectByOwner(groupLink->GetNodeGroupAd()))
            WriteNodeByGroup(member->GetNodeAd(), 2);
    std::vector<VNetworkNodeAd*> work;
    for (VNetworkNodeAd* relation : mDatabase.CollectNetworkRelations(*found, work))
        WriteNodeByRelation(*relation, 2);
    WriteLine(0, "</Network>");
    mNetworkFilter = nullptr;
    // Stream error states persist until cleared, so this one test at the end also catches a
    // failure in an earlier line.
    return mStream.good();
}

void VXmlWriter::WriteNodeByGroup(VNodeAd& node, int indent)
{
    WriteLine(indent, "<Node DB_ID=" + QuotedId(node) + ">");
    WriteElement("Name", node.GetName(), indent + 2);
    WriteAttributes(node, indent + 2);
    WriteNodeBody(node, indent);
}

// The attributes of the link come before those of the node, in one flat run of Attribute elements;
// only their order tells the two sources apart.
void VXmlWriter::WriteNodeByRelation(VNetworkNodeAd& relation, int indent)
{
    VNodeAd& node = relation.GetNodeAd();
    WriteLine(indent, "<Node DB_ID=" + QuotedId(node) + ">");
    WriteElement("Name", node.GetName(), indent + 2);
    WriteAttributes(relation, indent + 2);
    WriteAttributes(node, indent + 2);
    WriteNodeBody(node, indent);
}

// Also closes the Node element that both callers have opened, so a new caller must write the
// opening tag first.
void VXmlWriter::WriteNodeBody(VNodeAd& node, int indent)
{
    std::vector<VNodeTxMsgAd*> sent;
    for (VNodeTxMsgAd* relation : mDatabase.CollectNodeTxMsgsOfNode(node, sent))
        WriteTxMessage(*relation, indent + 2);
    // Received messages in the order of their first reception.
    std::vector<std::pair<VMessageAd*, std::vector<VNodeRxSignalAd*>>> received;
    // Maps a message to its index in the vector. Iterating the map instead would order messages by
    // pointer value, which can change between runs. Receptions of messages A, B, A give A index 0
    // and B index 1; the third finds index 0 and joins A's list.
    std::map<VMessageAd*, std::size_t> position;
    for (VNodeRxSignalAd* reception : mDatabase.CollectNodeRxSignalsOfNode(node)) {
        VMessageAd* message = &reception->GetMessageSignalAd().GetMessageAd();
        const auto [entry, added] = position.emplace(message, received.size());
        if (added)
            received.emplace_back(message, std::vector<VNodeRxSignalAd*>());
        received[entry->second].second.push_back(reception);
    }
    for (const auto& entry : received)
        WriteRxMessage(*entry.first, entry.second, indent + 2);
    WriteLine(indent, "</Node>");
}

void VXmlWriter::WriteMessageTexts(VMessageAd& message, int indent)
{
    const VSgbViewMessage view(message, mDocument, kXmlListKind);
    WriteElement("Name", message.GetName(), indent);
    WriteElement("ID", view.GetIdText(), indent);
    WriteElement("Frametype", view.GetIdFormatText(), indent);
    WriteElement("DLC", view.GetDlcText(), indent);
    WriteElement("Comment", view.GetComment(), indent);
}

void VXmlWriter::WriteTxMessage(VNodeTxMsgAd& relation, int indent)
{
    VMessageAd& message = relation.GetMessageAd();
    WriteLine(indent, "<TxMessage  DB_ID=" + QuotedId(message) + ">");
    WriteMessageTexts(message, indent + 2);
    WriteAttributes(relation, indent + 2);
    WriteAttributes(message, indent + 2);
    for (VMessageSignalAd* messageSignal : message.GetMessageSignals())
        WriteSignal(*messageSignal, indent + 2, true);
    WriteLine(indent, "</TxMessage>");
}

// Writes just the signals the node receives, whereas a sent message lists all of its signals. The
// receptions must all belong to this message, as the caller's grouping ensures. Senders are listed
// without passing the network filter.
void VXmlWriter::WriteRxMessage(VMessageAd& message, const std::vector<VNodeRxSignalAd*>& receptions, int indent)
{
    WriteLine(indent, "<RxMessage  DB_ID=" + QuotedId(message) + ">");
    WriteMessageTexts(message, indent + 2);
    WriteAttributes(message, indent + 2);
    std::vector<VNodeTxMsgAd*> senders;
    for (VNodeTxMsgAd* relation : mDatabase.CollectNodeTxMsgsOfMessage(message, senders))
        WriteNodeRef("Transmitter", relation->GetNodeAd(), indent);
    for (VNodeRxSignalAd* reception : receptions)
        WriteSignal(reception->GetMessageSignalAd(), indent + 2, false);
    WriteLine(indent, "</RxMessage>");
}

void VXmlWriter::WriteSignal(VMessageSignalAd& messageSignal, int indent, bool withReceivers)
{
    VSignalAd& signal = messageSignal.GetSignalAd();
    // The opening tag is collected in a string because the multiplexing attributes are optional. A
    // multiplexed signal whose multiplexor is not found gets neither the multiplexor's name nor
    // the value.
    std::string open = "<Signal DB_ID=" + QuotedId(signal);
    if (messageSignal.IsMultiplexor())
        open += " Multiplexer=\"true\"";
    if (messageSignal.IsMultiplexedSignal())
        if (VMessageSignalAd* multiplexor = messageSignal.GetMultiplexor())
            open += " MultiplexerSignal=\"" + XmlEscape(multiplexor->GetName()) + "\" MultiplexerValue=\""
                + std::to_string(static_cast<unsigned>(messageSignal.GetMultiplexValue())) + "\"";
    WriteLine(indent, open + ">");
    {
        const VSgbViewMessageSignal view(messageSignal, mDocument, 14, kXmlListKind);
        const VSgbViewSignal& signalView = view.GetSignalView();
        const int inner = indent + 2;
        WriteElement("Name", messageSignal.GetName(), inner);
        WriteElement("Bitposition", view.GetStartBitText(), inner);
        WriteElement("Bitsize", view.GetLengthText(), inner);
        WriteElement("Byteorder", signalView.GetByteOrderText(), inner);
        WriteElement("Valuetype", signalView.GetValueTypeName(), inner);
        // The numbers as the database holds them (the lists round the factor); a packet signal's "-" and
        // a BCD range's digits as the lists show them.
        const bool packet = signal.IsPacketSignal();
        const bool bcd = signal.GetValueType() == 6;
        // A packet signal takes the view's text for all four numbers, a BCD signal just for
        // minimum and maximum; its factor and offset stay exact.
        WriteElement("Factor", packet ? view.GetFactorText() : ExactNumberText(signal.GetFactor()), inner);
        WriteElement("Offset", packet ? signalView.GetOffsetText() : ExactNumberText(signal.GetOffset()), inner);
        WriteElement("Minimum", packet || bcd ? signalView.GetMinimumText() : ExactNumberText(signal.GetMinimum()), inner);
        WriteElement("Maximum", packet || bcd ? signalView.GetMaximumText() : ExactNumberText(signal.GetMaximum()), inner);
        WriteElement("Unit", view.GetUnitText(), inner);
        WriteElement("Comment", view.GetComment(), inner);
    }
    WriteAttributes(messageSignal, indent + 2);
    WriteAttributes(signal, indent + 2);
    WriteValueDescriptions(messageSignal, indent + 2);
    // Receivers appear under sent messages only, and only nodes that pass the filter of the
    // network being written. Without a filter, outside WriteNetwork, none are listed.
    if (withReceivers && mNetworkFilter) {
        std::vector<VNodeRxSignalAd*> receptions;
        for (VNodeRxSignalAd* reception : mDatabase.CollectNodeRxSignalsOfMessageSignal(messageSignal, receptions))
            if ((*mNetworkFilter)(reception->GetNodeAd()))
                WriteNodeRef("Receiver", reception->GetNodeAd(), indent);
    }
    WriteLine(indent, "</Signal>");
}

// Writes id and name without descending into the node, which keeps the walk from running in
// circles between nodes and messages. The tag is not escaped, so it must be a valid XML name.
void VXmlWriter::WriteNodeRef(const char* tag, VNodeAd& node, int indent)
{
    WriteLine(indent, std::string("<") + tag + " DB_ID=" + QuotedId(node) + ">");
    WriteElement("Name", node.GetName(), indent);
    WriteLine(indent, std::string("</") + tag + ">");
}

// Value tables hang on the signal, so every message that carries the signal repeats the same
// descriptions. Links of another object type and links whose table is not found are skipped.
void VXmlWriter::WriteValueDescriptions(VMessageSignalAd& messageSignal, int indent)
{
    std::vector<VObjectValueTableAd*> links;
    for (VObjectValueTableAd* link : mDatabase.CollectObjectValueTablesOf(messageSignal.GetSignalAd(), links)) {
        if (link->GetLinkedObjectType() != kSignalObjectType)
            continue;
        VValueTableAd* table = mDatabase.FindValueTable(*link->GetValueTableKey());
        if (!table)
            continue;
        std::vector<VValueDescriptionAd*> descriptions;
        for (VValueDescriptionAd* description : mDatabase.CollectMatching(*table, descriptions)) {
            WriteLine(indent, "<ValueDescription>");
            WriteElement("Value", std::to_string(description->GetValue()), indent + 2);
            WriteElement("Desc", description->GetDescription(), indent + 2);
            WriteLine(indent, "</ValueDescription>");
        }
    }
}

// The text is replaced even when the result is false and then holds whatever was written up to
// that point, so callers must test the result before using it.
bool BuildNetworkXml(VSgbDatabaseDocument& document, const VNetworkAd& network, std::string& text)
{
    std::ostringstream stream;
    VXmlWriter writer(document, stream);
    const bool written = writer.WriteNetwork(network);
    text = stream.str();
    return written;
}

void InstallNetworkXmlWriter()
{
    SetNetworkXmlWriter(&BuildNetworkXml);
}

} // namespace editor
