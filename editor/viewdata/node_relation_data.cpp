/*
 * Routes an event about a node's link to a message or signal to the matching plug-in call and
 * reports whether that call returned non-zero. The generic objects are first cast to the adapter
 * type the event requires.
 */
#include "editor/viewdata/node_relation_data.h"

#include "editor/adapters/node_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/relation_ad.h"
#include "editor/automation/automation.h"
#include "editor/data/data_ad.h"
#include "editor/document/sgb_document.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/shell/assertion.h"

namespace editor {

namespace {

constexpr char kNodeLinkSource[] = "COMSigbaseLib\\SgbCOMNodeTxMessageData";

// The cast yields null for a null object as well as for one of another type, so both cases reach
// the assertion, which names the part concerned.
template <typename Ad> Ad& nodeLinkPart(VDataAdRoot* object, const char* what)
{
    Ad* part = dynamic_cast<Ad*>(object);
    SgbAssert(part != nullptr, what, kNodeLinkSource, 0);
    return *part;
}

} // namespace

// Assignments read the other object and removals read the relation, so the argument an event does
// not use may be null. The node must be a node adapter for every event, and any event not listed
// is offered as a node copy.
bool PlugInTookOverNodeLink(
    int event, VSgbDatabaseDocument& document, VDataAdRoot& node, VDataAdRoot* other, VDataAdRoot* relation)
{
    VNodeAd& theNode = nodeLinkPart<VNodeAd>(&node, "node");
    switch (event) {
    case kEventAssignTxMsg:
        return OfferTxMessageAssignment(document, theNode, nodeLinkPart<VMessageAd>(other, "message")) != 0;
    case kEventRemoveTxMsg:
        return AnnounceTxMessageRemoval(document, nodeLinkPart<VNodeTxMsgAd>(relation, "relation")) != 0;
    case kEventAssignRxSignal:
        return OfferRxSignalAssignment(document, theNode, nodeLinkPart<VMessageSignalAd>(other, "messageSignal")) != 0;
    case kEventRemoveRxSignal:
        return AnnounceRxSignalRemoval(document, nodeLinkPart<VNodeRxSignalAd>(relation, "relation")) != 0;
    default:
        return OfferNodeCopy(document, theNode) != 0;
    }
}

} // namespace editor
