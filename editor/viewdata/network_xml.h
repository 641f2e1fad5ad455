// One network with its nodes, their sent and received messages, the messages' signals with value
// descriptions and receivers, and every object's attributes, as an XML file of one element per line.
// The texts are those of the editor's lists (the view data of the fullest list kind).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace editor {

class VDataAdRoot;
class VMessageAd;
class VMessageSignalAd;
class VNetworkAd;
class VNetworkNodeAd;
class VNodeAd;
class VNodeRxSignalAd;
class VNodeTxMsgAd;
class VSgbDatabase;
class VSgbDatabaseDocument;
class VSgbFilterNetwork;

class VXmlWriter
{
public:
    VXmlWriter(VSgbDatabaseDocument& document, std::ostream& stream);

    /// The declaration, an empty line and the Network element of the network found again by its key;
    /// false when the stream failed somewhere (writing goes on to the end regardless) or the network is
    /// not in the database.
    bool WriteNetwork(const VNetworkAd& network);
    /// One value line: indentation, <name>value</name>, both escaped.
    void WriteElement(const std::string& name, const std::string& value, int indent);
    /// One Attribute element per attribute of the object's list (definition order).
    void WriteAttributes(VDataAdRoot& object, int indent);

private:
    void WriteLine(int indent, const std::string& text);
    void WriteNodeByGroup(VNodeAd& node, int indent);
    void WriteNodeByRelation(VNetworkNodeAd& relation, int indent);
    void WriteNodeBody(VNodeAd& node, int indent);
    void WriteMessageTexts(VMessageAd& message, int indent);
    void WriteTxMessage(VNodeTxMsgAd& relation, int indent);
    void WriteRxMessage(VMessageAd& message, const std::vector<VNodeRxSignalAd*>& receptions, int indent);
    void WriteSignal(VMessageSignalAd& messageSignal, int indent, bool withReceivers);
    void WriteNodeRef(const char* tag, VNodeAd& node, int indent);
    void WriteValueDescriptions(VMessageSignalAd& messageSignal, int indent);

    VSgbDatabaseDocument& mDocument;
    VSgbDatabase& mDatabase;
    std::ostream& mStream;
    const VSgbFilterNetwork* mNetworkFilter = nullptr;
};

/// The whole file of the network as text; false as WriteNetwork.
bool BuildNetworkXml(VSgbDatabaseDocument& document, const VNetworkAd& network, std::string& text);
/// Lets the document's XML export use this writer.
void InstallNetworkXmlWriter();

} // namespace editor
