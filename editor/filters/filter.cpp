/*
 * Decides, for each kind of database object, whether it passes a filter. Two filters give a
 * constant answer, one compares an attribute definition's object type, and the scope filter
 * derives its answers from the relations in mDatabase. There a relation object is judged by asking
 * again about the objects it links, while signals, messages and signal groups pass as soon as one
 * related object passes. Many of these chains end in a question about a node. The signal rule can
 * come back to a signal already being asked about, so mSignalsInTest holds the signals in progress
 * and must be emptied again as each question ends.
 */
#include "editor/filters/filter.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/filters/internal/filter_failure.h"

#include <set>
#include <vector>

namespace editor {

// Everything and nothing.

#define EDITOR_CONSTANT_FILTER(CLASS, ANSWER)                                                                \
    bool CLASS::operator()(const VMultiplexExtAd&) const                                                     \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VVTEntryAd&) const                                                          \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VGatewaySignalAd&) const                                                    \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VVirtMessageSignalAd&) const                                                \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VSignalSubsignalAd&) const                                                  \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VSignalGroupSignalGroupAd&) const                                           \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VMessageSignalGroupAd&) const                                               \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VSignalGroupSignalAd&) const                                                \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VSignalGroupAd&) const                                                      \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VNetworkNodeGroupAd&) const                                                 \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VNodeGroupNodeAd&) const                                                    \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VNodeGroupAd&) const                                                        \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VVehicleControlUnitGroupAd&) const                                          \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VControlUnitGroupControlUnitAd&) const                                      \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VControlUnitGroupAd&) const                                                 \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VAttrDefAd&) const                                                          \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VControlUnitNodeAd&) const                                                  \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VControlUnitEnvVarAd&) const                                                \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VObjectValueTableAd&) const                                                 \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VMessageSignalAd&) const                                                    \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VNodeTxMsgAd&) const                                                        \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VNodeTxSigAd&) const                                                        \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VNodeRxSigAd&) const                                                        \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VNodeRxSignalAd&) const                                                     \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VNetworkNodeAd&) const                                                      \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VVehicleControlUnitAd&) const                                               \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VVehicleNetworkAd&) const                                                   \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VValueDescriptionAd&) const                                                 \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VSignalAd&) const                                                           \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VMessageAd&, bool) const                                                    \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VNodeAd&) const                                                             \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VControlUnitAd&) const                                                      \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VNetworkAd&) const                                                          \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VVehicleAd&) const                                                          \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VValueTableAd&) const                                                       \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }                                                                                                        \
    bool CLASS::operator()(const VEnvVarAd&) const                                                           \
    {                                                                                                        \
        return ANSWER;                                                                                       \
    }

// Each use defines the whole set of overloads for one class, all returning the same constant
// without looking at the object. The message overload ignores its receiver flag too. A new object
// kind needs its overload in the macro, which then serves both classes at once.
EDITOR_CONSTANT_FILTER(VSgbFilterAll, true)
EDITOR_CONSTANT_FILTER(VSgbFilterNone, false)
#undef EDITOR_CONSTANT_FILTER

bool VSgbFilterAttrDef::operator()(const VAttrDefAd& object) const
{
    // The definition's object type alone decides; an exact match passes and nothing else about the
    // definition is looked at.
    return object.GetAttrObjectType() == mObjectType;
}

// The shared rules.

bool VSgbScopeFilter::operator()(const VMultiplexExtAd& object) const
{
    // Both sides must pass. The multiplexor is asked only after the multiplexed side has passed,
    // because && stops at the first false.
    return (*this)(object.GetMultiplexedSignalAd()) && (*this)(object.GetMultiplexorAd());
}

// An entry passes only if everything it ties together passes: the sending node, the receiving
// node, the message and signal of its mapping, and the value description. One part outside the
// scope is enough to reject it.
bool VSgbScopeFilter::operator()(const VVTEntryAd& object) const
{
    const auto* txNode = static_cast<const VNodeAd*>(object.GetTxNodeAd());
    const auto* rxNode = static_cast<const VNodeAd*>(object.GetRxNodeAd());
    const auto* mapping = static_cast<const VMessageSignalAd*>(object.GetMessageSignalAd());
    const VValueDescriptionAd* description = object.GetDescriptionAd();
    // The casts above keep a null pointer null, so testing after them still catches a missing
    // part. An entry with any of the four missing is rejected here, before the references below
    // are formed.
    if (!txNode || !rxNode || !mapping || !description)
        return false;
    // The message is asked with its receivers included, so an entry can still pass when its
    // message is linked to the scope only through a receiving node. The description is judged
    // through its value table, and comes last.
    return (*this)(*txNode) && (*this)(*rxNode) && (*this)(mapping->GetMessageAd(), true)
        && (*this)(mapping->GetSignalAd()) && (*this)(*description);
}

// Unlike most relations here, one passing end is enough. Only parts 0 and 4 are consulted, and
// both must be signals when they are set, since the cast does not check it.
bool VSgbScopeFilter::operator()(const VGatewaySignalAd& object) const
{
    const VGatewaySignalAd::Parts& parts = object.GetParts();
    // An unset part is skipped rather than counted as a failure. With part 0 null and part 4 a
    // passing signal the answer is true; with both null the loop finds nothing and the answer is
    // false.
    for (const VDataAdRoot* signal : { parts[0], parts[4] })
        if (signal && (*this)(static_cast<const VSignalAd&>(*signal)))
            return true;
    return false;
}

// Takes over the verdict of the packet's message signal, which in turn needs both its message and
// its signal to pass. Without such a mapping the object is rejected.
bool VSgbScopeFilter::operator()(const VVirtMessageSignalAd& object) const
{
    const VMessageSignalAd* mapping = object.GetPacketMessageSignalAd();
    return mapping && (*this)(*mapping);
}

// Packet signal and member signal must both pass. The member's own question may climb back to the
// same packet signal; that works because the first question has already removed its entry from
// mSignalsInTest when the second one starts.
bool VSgbScopeFilter::operator()(const VSignalSubsignalAd& object) const
{
    return (*this)(object.GetPacketSignalAd()) && (*this)(object.GetSignalAd());
}

// Only the containing group is asked. The nested group has no say, so a nesting shows up wherever
// its parent does.
bool VSgbScopeFilter::operator()(const VSignalGroupSignalGroupAd& object) const
{
    return (*this)(object.GetParentGroupAd());
}

// The message decides alone, and its receivers are left out: a transmitting node has to pass. The
// signal group on the other end of the link is not asked.
bool VSgbScopeFilter::operator()(const VMessageSignalGroupAd& object) const
{
    return (*this)(object.GetMessageAd(), false);
}

// Needs both the group and the message signal. The group question leaves receivers out while the
// message signal question allows them, so a member reached only through a receiver can pass the
// second test and still fail on its group.
bool VSgbScopeFilter::operator()(const VSignalGroupSignalAd& object) const
{
    return (*this)(object.GetSignalGroupAd()) && (*this)(object.GetMessageSignalAd());
}

// A group has no node of its own, so it passes through a message that carries it or, failing that,
// through a group that contains it. For example, if G has no message but lies in P, and P is
// linked to a passing message, then asking G asks P, which finds the message, and both pass.
bool VSgbScopeFilter::operator()(const VSignalGroupAd& object) const
{
    for (const VMessageSignalGroupAd* link : mDatabase.CollectMessageRelsOfSignalGroup(object))
        if ((*this)(link->GetMessageAd(), false))
            return true;
    // The climb to the parents is recursive. A group listed as its own parent is skipped, as
    // asking it would repeat this very call without end; the comparison is with this group only.
    for (const VSignalGroupSignalGroupAd* nesting : mDatabase.CollectGroupsContainingGroup(object))
        if (&nesting->GetParentGroupAd() != &object && (*this)(nesting->GetParentGroupAd()))
            return true;
    return false;
}

// The assignment stores the kind and key of its object, not a pointer, so the object has to be
// looked up first. The verdict is that of the signal or environment variable found; the value
// table itself is not asked.
bool VSgbScopeFilter::operator()(const VObjectValueTableAd& object) const
{
    switch (object.GetLinkedObjectType()) {
    // Kind 10 is looked up among the signals and kind 20 among the environment variables. If the
    // key finds nothing, the assignment fails the filter instead of raising an error. The key
    // pointer is dereferenced unchecked, so it has to be set.
    case 10: {
        const VSignalAd* signal = mDatabase.FindSignalByKey(*object.GetObjectKey());
        return signal && (*this)(*signal);
    }
    case 20: {
        const VEnvVarAd* envVar = mDatabase.FindEnvVarByKey(*object.GetObjectKey());
        return envVar && (*this)(*envVar);
    }
    // Any other kind is reported as a failure and gets no answer. No return statement follows, so
    // FailOnObjectType must not come back to this function.
    default:
        filters::FailOnObjectType(object.GetLinkedObjectType(), "objectValueTable.GetObjectType()", __LINE__);
    }
}

// The flag true lets the message pass through a receiving node. The signal has to pass as well,
// and its rule looks at the receptions of that signal itself.
bool VSgbScopeFilter::operator()(const VMessageSignalAd& object) const
{
    return (*this)(object.GetMessageAd(), true) && (*this)(object.GetSignalAd());
}

// A transmission concerns the sending side, so the message is asked without its receivers. The
// node must pass too, even when the message already passes through another transmitter.
bool VSgbScopeFilter::operator()(const VNodeTxMsgAd& object) const
{
    return (*this)(object.GetNodeAd()) && (*this)(object.GetMessageAd(), false);
}

// The relation hands out its ends untyped: the first is taken as the node, the second as the
// signal. Both are dereferenced without a test, so a relation must have both ends set and in this
// order.
bool VSgbScopeFilter::operator()(const VNodeTxSigAd& object) const
{
    return (*this)(static_cast<const VNodeAd&>(*object.GetFirstAd()))
        && (*this)(static_cast<const VSignalAd&>(*object.GetSecondAd()));
}

// Same layout of ends as for the transmitted signal: node first, signal second, both required.
bool VSgbScopeFilter::operator()(const VNodeRxSigAd& object) const
{
    return (*this)(static_cast<const VNodeAd&>(*object.GetFirstAd()))
        && (*this)(static_cast<const VSignalAd&>(*object.GetSecondAd()));
}

// All three objects behind the reception must pass: the receiving node, the message and the
// signal. The node is asked by the general node rule here, not by SignalNodePasses as in the
// signal rule, and the message may pass through its receivers.
bool VSgbScopeFilter::operator()(const VNodeRxSignalAd& object) const
{
    const VMessageSignalAd& mapping = object.GetMessageSignalAd();
    return (*this)(object.GetNodeAd()) && (*this)(mapping.GetMessageAd(), true)
        && (*this)(mapping.GetSignalAd());
}

// A description is as visible as the value table it belongs to. The table is found by key, and a
// description whose table is not found is rejected.
bool VSgbScopeFilter::operator()(const VValueDescriptionAd& object) const
{
    const VValueTableAd* table = mDatabase.FindValueTable(*object.GetValueTableKey());
    return table && (*this)(*table);
}

// A signal passes if any one of these does: a message carrying it, a node receiving it, a node
// sending it, or a packet signal containing it. The first hit ends the search. While the search
// runs, the signal stays in mSignalsInTest, so even this const question changes the filter for its
// duration.
bool VSgbScopeFilter::operator()(const VSignalAd& object) const
{
    // A subsignal that contains its own packet signal would recurse for ever.
    if (!mSignalsInTest.insert(&object).second)
        return false;
    // Removes the signal on every way out, including the early returns and an exception. If an
    // entry stayed behind, the next question about that signal would be answered false at once.
    // The guard is created only after a successful insert, so a repeated question, refused above,
    // does not remove the entry of the outer one.
    struct Leave
    {
        std::set<const VSignalAd*>& set;
        const VSignalAd* signal;
        ~Leave() { set.erase(signal); }
    } leave { mSignalsInTest, &object };

    // The messages are asked without receivers because the signal's own receptions are examined
    // next. With true, a node receiving the message could let the signal pass through
    // ReceiverPasses instead of SignalNodePasses.
    for (const VMessageAd* message : mDatabase.CollectMessagesOfSignal(object))
        if ((*this)(*message, false))
            return true;
    // Receptions are held in two kinds of relation. This one goes through a message signal; the
    // next loop covers those that link node and signal directly. A node found in either counts.
    for (const VNodeRxSignalAd* reception : mDatabase.CollectNodeRxSignalsBySignal(object))
        if (SignalNodePasses(reception->GetNodeAd()))
            return true;
    // The collector is given this vector to work with and the loop runs over what it returns, so
    // the vector is declared outside the loop and outlives it.
    std::vector<VNodeRxSigAd*> receptions;
    for (const VNodeRxSigAd* reception : mDatabase.CollectNodeRxSigsReferring(object, receptions))
        if (SignalNodePasses(static_cast<const VNodeAd&>(*reception->GetFirstAd())))
            return true;
    std::vector<VNodeTxSigAd*> transmissions;
    for (const VNodeTxSigAd* transmission : mDatabase.CollectNodeTxSigsReferring(object, transmissions))
        if (SignalNodePasses(static_cast<const VNodeAd&>(*transmission->GetFirstAd())))
            return true;
    // The packet question below re-enters this function. Each level has its own vector, so the
    // inner search cannot disturb the list the outer loop is still walking.
    std::vector<VSignalSubsignalAd*> packets;
    // Climbs from a member to the signals that contain it. Suppose A and B contain each other and
    // nothing else passes: asking A asks B, B asks A again, and that is refused because A is in
    // the set. B then answers false and A goes on with its remaining packets. The refusal means
    // only that this path adds nothing; it is not a final verdict on A.
    for (const VSignalSubsignalAd* link : mDatabase.CollectSubsignalRelationsOfMember(object, packets))
        if ((*this)(link->GetPacketSignalAd()))
            return true;
    return false;
}

// A message passes through its transmitter, through any further sending node, or, if allowed,
// through a receiver. Take a message sent by A and received by B, with only B in scope: asked with
// false it fails; asked with true it passes, provided AsksReceivers() is true and ReceiverPasses
// accepts B.
bool VSgbScopeFilter::operator()(const VMessageAd& object, bool withReceivers) const
{
    // The transmitter may be absent, in which case the search simply moves on to the transmission
    // relations. When present it is taken to be a node without a check.
    if (const VDataAdRoot* transmitter = object.GetTransmitterAd(mDatabase))
        if ((*this)(static_cast<const VNodeAd&>(*transmitter)))
            return true;
    std::vector<VNodeTxMsgAd*> relations;
    for (const VNodeTxMsgAd* relation : mDatabase.CollectNodeTxMsgsOfMessage(object, relations))
        if ((*this)(relation->GetNodeAd()))
            return true;
    // Two consents are needed: the caller's flag for this question and the filter's own
    // AsksReceivers(). If either is missing, the receivers are not even collected.
    if (!withReceivers || !AsksReceivers())
        return false;
    // A set of node pointers, so a node that turns up as receiver more than once is kept once.
    // Receivers are judged by ReceiverPasses, not by the node overload used for the senders above.
    std::set<VNodeAd*> receivers;
    for (const VNodeAd* node : mDatabase.CollectRxNodesOfMessage(object, receivers))
        if (ReceiverPasses(*node))
            return true;
    return false;
}

// Tells whether some user of the table passes the filter given as plain. The users are put to
// plain and not to this object, so the caller chooses the rule that applies to them. A table
// without any use is not within any scope and yields false.
bool VSgbScopeFilter::ValueTableUsedWithin(const VValueTableAd& table, const VSgbFilter& plain) const
{
    // Environment variables are tried first, and a hit spares the pass over the signals. A use
    // whose key finds no object is passed over. Uses of kinds other than 20 and 10 match neither
    // loop and are ignored, whereas asking about such an assignment directly ends in
    // FailOnObjectType.
    for (const VObjectValueTableAd* use : mDatabase.GetObjectValueTableList())
        if (use->GetLinkedObjectType() == 20 && use->IsOfValueTable(table))
            if (const VEnvVarAd* envVar = mDatabase.FindEnvVarByKey(*use->GetObjectKey());
                envVar && plain(*envVar))
                return true;
    for (const VObjectValueTableAd* use : mDatabase.GetObjectValueTableList())
        if (use->GetLinkedObjectType() == 10 && use->IsOfValueTable(table))
            if (const VSignalAd* signal = mDatabase.FindSignalByKey(*use->GetObjectKey());
                signal && plain(*signal))
                return true;
    return false;
}

// Differs from ValueTableUsedWithin in two ways: uses by environment variables do not count, and
// the signals are judged by this filter's own rule. A table assigned only to an environment
// variable therefore yields false here, whatever the scope.
bool VSgbScopeFilter::ValueTableUsedBySignal(const VValueTableAd& table) const
{
    // Each signal question is complete in itself and clears its entry from mSignalsInTest, so a
    // signal that failed for one use does not affect the ones after it.
    for (const VObjectValueTableAd* use : mDatabase.GetObjectValueTableList())
        if (use->GetLinkedObjectType() == 10 && use->IsOfValueTable(table))
            if (const VSignalAd* signal = mDatabase.FindSignalByKey(*use->GetObjectKey());
                signal && (*this)(*signal))
                return true;
    return false;
}

} // namespace editor
