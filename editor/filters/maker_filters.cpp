/*
 * Decides what two maker-specific exports contain. The control-unit selection walks the database
 * in its constructor and stores the partner units, their nodes, the diagnostic messages, the
 * network and its attribute definitions; its tests combine these with lookups of the unit's own
 * nodes at the time of the question. Changes made to the database afterwards do not reach the
 * stored sets, so they call for a new filter. The message selection keeps its state in the
 * caller's map: asking about a message writes to it and the relation and group tests read it, so
 * their answers depend on the messages asked before.
 */
#include "editor/filters/maker_filters.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/filters/internal/filter_failure.h"
#include "editor/shell/assertion.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace editor {

namespace {

// The size test comes first because std::equal with three iterators would read past the end of a
// shorter second string. The casts are needed because std::tolower is undefined for negative char
// values.
bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    const std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

VSgbFilterControlUnitForQb::VSgbFilterControlUnitForQb(VSgbDatabase& database, VControlUnitAd& controlUnit)
    : VSgbFilterControlUnit(database, controlUnit)
{
    // Partners and diagnostic messages.
    for (VControlUnitAd* other : mDatabase.GetControlUnitList())
        for (VNodeAd* node : mDatabase.CollectNodesOfControlUnit(*other)) {
            std::vector<VNodeTxMsgAd*> relations;
            // A set, so that a message named by several transmit relations of the node is examined
            // once.
            std::set<VMessageAd*> sent;
            for (VNodeTxMsgAd* relation : mDatabase.CollectNodeTxMsgsOfNode(*node, relations))
                sent.insert(&relation->GetMessageAd());
            for (VMessageAd* message : sent) {
                if (!IsDiagnosticMessage(message))
                    continue;
                // The loop over all control units includes the filter's own one. Reception is
                // tested first, so a sender counts as a partner exactly when an own node receives
                // one of its diagnostic messages.
                if (IsReceivedByOwnNodes(*message)) {
                    mDiagMessages.insert(message);
                    mPartnerControlUnits.insert(other);
                } else if (IsTransmittedByOwnNodes(*message)) {
                    // Mainly reached when the sender is the own unit: its diagnostic messages join
                    // the set, but the units receiving them do not become partners through this.
                    mDiagMessages.insert(message);
                }
            }
        }
    // Runs after the partner set is complete, so it gathers every node of a partner, including
    // those that send no diagnostic message.
    for (VControlUnitAd* partner : mPartnerControlUnits)
        for (VNodeAd* node : mDatabase.CollectNodesOfControlUnit(*partner))
            mPartnerNodes.insert(node);
    // The network: the first network of the last node on any, stopping at a node on exactly one.
    for (VNodeAd* node : mDatabase.CollectNodesOfControlUnit(*mControlUnit)) {
        std::vector<VNetworkNodeAd*> relations;
        mDatabase.CollectNetworkNodesOf(*node, relations);
        if (relations.empty())
            continue;
        // Each node that is on a network replaces the earlier choice. With A on N1 and N2, then B
        // on N2 and N3, the result is N2; with B on N3 alone it is N3 and later nodes are not
        // looked at.
        mNetwork = &relations.front()->GetNetworkAd();
        if (relations.size() == 1)
            break;
    }
    if (mNetwork) {
        // The list holds definitions of type 2 that the network admits. Without a network it stays
        // empty, although the attribute-definition test below then lets type 2 through.
        const VSgbFilterNetwork onNetwork(mDatabase, *mNetwork);
        for (VAttrDefAd* definition : mDatabase.GetAttrDefList()) {
            SgbAssert(definition != nullptr, "attrDef", filters::kFilterSource, __LINE__);
            if (definition->GetAttrObjectType() == 2 && onNetwork(*definition))
                mNetworkAttrDefs.push_back(definition);
        }
    } else {
        std::string text = "The ECU %s seems not to be connected to a network!";
        text.replace(text.find("%s"), 2, mControlUnit->GetName());
        platform::ui::messageBox(text, {}, platform::ui::MB_OK);
    }
}

// The qualified call bypasses this class's own node test, which also accepts partner nodes. A
// plain call would turn partners into own nodes and recurse without end, as that test calls this
// method first.
bool VSgbFilterControlUnitForQb::IsOwnNode(const VNodeAd& node) const
{
    return VSgbFilterControlUnit::operator()(node);
}

// Compares addresses against the set stored at construction; the node test below also compares
// keys.
bool VSgbFilterControlUnitForQb::IsPartnerNode(const VNodeAd& node) const
{
    return mPartnerNodes.count(const_cast<VNodeAd*>(&node)) != 0;
}

// One of the three attributes is enough. A definition the database lacks is skipped, and an
// attribute without a value object does not count, whatever its text.
bool VSgbFilterControlUnitForQb::IsDiagnosticMessage(const VMessageAd* message) const
{
    if (!message)
        return false;
    for (const char* name : { "DiagState", "DiagRequest", "DiagResponse" }) {
        VAttrDefAd* definition = mDatabase.FindAttrDef(name);
        if (!definition)
            continue;
        const VSgbAttribute* attribute = const_cast<VMessageAd*>(message)->FindAttribute(*definition);
        if (attribute && attribute->GetAttrValAd()
            && EqualsIgnoringCase(attribute->GetValueText(false), "Yes"))
            return true;
    }
    return false;
}

// Reception is found through the signals: one received signal of the message is enough. The key
// comparison also matches a message represented by a different object.
bool VSgbFilterControlUnitForQb::IsReceivedByOwnNodes(const VMessageAd& message) const
{
    for (const VNodeAd* node : mDatabase.CollectNodesOfControlUnit(*mControlUnit))
        for (const VNodeRxSignalAd* reception : mDatabase.CollectNodeRxSignalsOfNode(*node))
            if (&reception->GetMessageSignalAd().GetMessageAd() == &message
                || reception->GetMessageKey() == *message.GetDbID())
                return true;
    return false;
}

// Looks at the transmit relations and not at the message's transmitter column; the message test
// checks that column itself.
bool VSgbFilterControlUnitForQb::IsTransmittedByOwnNodes(const VMessageAd& message) const
{
    std::vector<VNodeTxMsgAd*> relations;
    for (const VNodeTxMsgAd* relation : mDatabase.CollectNodeTxMsgsOfMessage(message, relations))
        if (IsOwnNode(relation->GetNodeAd()))
            return true;
    return false;
}

void VSgbFilterControlUnitForQb::CollectNodes(
    const VControlUnitAd* controlUnit, std::vector<VNodeAd*>& list) const
{
    list.clear();
    if (controlUnit)
        mDatabase.CollectNodesOfControlUnit(*controlUnit, list);
}

bool VSgbFilterControlUnitForQb::operator()(const VControlUnitAd& object) const
{
    return VSgbFilterControlUnit::operator()(object)
        || mPartnerControlUnits.count(const_cast<VControlUnitAd*>(&object)) != 0;
}

bool VSgbFilterControlUnitForQb::operator()(const VNodeAd& object) const
{
    if (IsOwnNode(object))
        return true;
    for (const VControlUnitAd* partner : mPartnerControlUnits)
        for (const VNodeAd* node : mDatabase.CollectNodesOfControlUnit(*partner))
            if (node == &object || *node->GetDbID() == *object.GetDbID())
                return true;
    return false;
}

// The own unit's nodes decide, not the partners' nodes. A partner's ordinary message therefore
// passes only if an own node also transmits it or, with withReceivers, receives it, while a stored
// diagnostic message passes regardless of withReceivers.
bool VSgbFilterControlUnitForQb::operator()(const VMessageAd& object, bool withReceivers) const
{
    if (const VDataAdRoot* transmitter = object.GetTransmitterAd(mDatabase))
        if (IsOwnNode(static_cast<const VNodeAd&>(*transmitter)))
            return true;
    if (IsTransmittedByOwnNodes(object) || mDiagMessages.count(const_cast<VMessageAd*>(&object)) != 0)
        return true;
    if (!withReceivers)
        return false;
    std::set<VNodeAd*> receivers;
    for (const VNodeAd* node : mDatabase.CollectRxNodesOfMessage(object, receivers))
        if (IsOwnNode(*node))
            return true;
    return false;
}

// Own nodes keep all their transmissions, partner nodes just those of stored diagnostic messages.
bool VSgbFilterControlUnitForQb::operator()(const VNodeTxMsgAd& object) const
{
    if (IsOwnNode(object.GetNodeAd()))
        return true;
    return (*this)(object.GetNodeAd()) && mDiagMessages.count(&object.GetMessageAd()) != 0;
}

bool VSgbFilterControlUnitForQb::operator()(const VNodeRxSignalAd& object) const
{
    if (IsOwnNode(object.GetNodeAd()))
        return true;
    return IsPartnerNode(object.GetNodeAd())
        && mDiagMessages.count(&object.GetMessageSignalAd().GetMessageAd()) != 0;
}

bool VSgbFilterControlUnitForQb::operator()(const VNodeTxSigAd&) const
{
    return false;
}

bool VSgbFilterControlUnitForQb::operator()(const VNodeRxSigAd&) const
{
    return false;
}

// Differs from the inherited rule in two ways: type 2 can pass, and types 2, 4, 6, 8 and 10 depend
// on the network found at construction, passing freely when there is none. The default branch does
// not return, so no value is needed after the switch.
bool VSgbFilterControlUnitForQb::operator()(const VAttrDefAd& object) const
{
    switch (object.GetAttrObjectType()) {
    case -1:
    case 0:
    case 1:
    case 3:
    case 13:
        return false;
    case 2:
    case 4:
    case 6:
    case 8:
    case 10:
        return !mNetwork || NetworkAdmitsAttrDef(mDatabase, *mNetwork, object);
    case 5:
    case 7:
    case 9:
    case 14:
    case 17:
    case 20:
    case 21:
    case 22:
    case 33:
    case 34:
    case 35:
        return true;
    default:
        filters::FailOnObjectType(object.GetAttrObjectType(), "attrDef.GetObjectType()", __LINE__);
    }
}

// The first message of each identifier.

bool VSgbTormundMsgFilter::IsAccepted(const VMessageAd& message) const
{
    // Searches by object, not by identifier: a refused duplicate shares its identifier with an
    // entry of the map but is not that entry's message.
    for (const auto& entry : mMessagesByCanId)
        if (entry.second == &message)
            return true;
    return false;
}

bool VSgbTormundMsgFilter::operator()(const VMessageAd& object, bool) const
{
    // emplace leaves an existing entry alone and reports whether it inserted. If A and B both have
    // identifier 256 and A is asked first, A gives true, B gives false, and asking A again gives
    // false too. Identifiers already in the map when the filter is created count as taken.
    return mMessagesByCanId.emplace(object.GetCanId(), const_cast<VMessageAd*>(&object)).second;
}

bool VSgbTormundMsgFilter::operator()(const VMessageSignalAd& object) const
{
    return IsAccepted(object.GetMessageAd());
}

bool VSgbTormundMsgFilter::operator()(const VMessageSignalGroupAd& object) const
{
    return IsAccepted(object.GetMessageAd());
}

bool VSgbTormundMsgFilter::operator()(const VSignalGroupSignalAd& object) const
{
    return IsAccepted(object.GetMessageSignalAd().GetMessageAd());
}

// A group passes through an accepted message of its own or through a parent group that passes. A
// group listed as its own parent is skipped, since the recursion would come straight back to it.
bool VSgbTormundMsgFilter::operator()(const VSignalGroupAd& object) const
{
    for (const VMessageSignalGroupAd* link : mDatabase.CollectMessageRelsOfSignalGroup(object))
        if (IsAccepted(link->GetMessageAd()))
            return true;
    for (const VSignalGroupSignalGroupAd* nesting : mDatabase.CollectGroupsContainingGroup(object))
        if (&nesting->GetParentGroupAd() != &object && (*this)(nesting->GetParentGroupAd()))
            return true;
    return false;
}

bool VSgbTormundMsgFilter::operator()(const VSignalGroupSignalGroupAd& object) const
{
    return (*this)(object.GetParentGroupAd());
}

// This test and those below it pass without looking at the object. A signal passes even if its
// message was refused; the message-signal relation is what tells the two cases apart.
bool VSgbTormundMsgFilter::operator()(const VSignalSubsignalAd&) const
{
    return true;
}

bool VSgbTormundMsgFilter::operator()(const VAttrDefAd&) const
{
    return true;
}

bool VSgbTormundMsgFilter::operator()(const VValueDescriptionAd&) const
{
    return true;
}

bool VSgbTormundMsgFilter::operator()(const VSignalAd&) const
{
    return true;
}

bool VSgbTormundMsgFilter::operator()(const VValueTableAd&) const
{
    return true;
}

} // namespace editor
