// The document's deletes of messages, signals, signal groups and nodes with everything that depends
// on them, in an order that lets one undo step bring it all back; and the generic delete entry.
#include "editor/document/sgb_document.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/commands/assignment_command.h"
#include "editor/commands/delete_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/internal/delete_frame.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include <list>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace editor {
namespace {

using deleting::kDeleteSource;

/// Does a command at once: registered by itself when there is no list, else appended to it.
VValidationResultSet DoByRegistrationRule(VSgbCommand& command, VSgbDoneCommands* doneCommands)
{
    if (!doneCommands)
        return command.Do(true);
    VValidationResultSet result;
    try {
        result = command.Do(false);
    } catch (...) {
        doneCommands->AddCommand(command);
        throw;
    }
    doneCommands->AddCommand(command);
    return result;
}

/// The deletes of a group and of its nested groups, each group once (a cycle read from a file ends).
void AddGroupDeletes(VSgbDatabaseDocument& document, VSignalGroupAd& group, VSgbComposedCommand& composed,
    std::set<const VDataAdRoot*>& visited)
{
    if (!visited.insert(&group).second)
        return;
    VSgbDatabase& database = document.GetDatabase();
    document.DeleteAttributeValues(17, *group.GetDbID(), composed, NoKey(), NoKey());
    auto done = std::make_unique<VSgbDoneCommands>(TheCommandManager());
    // The members leave the group's multiplexing at once; the list takes that back on Undo.
    for (VSignalGroupSignalAd* member : database.CollectSignalGroupMembers(group)) {
        composed.AddCommand(*new VSgbDeleteSignalGroupSignalCommand(document, *member));
        VMessageSignalAd& mapping = member->GetMessageSignalAd();
        VMessageSignalAd copy(mapping);
        copy.SetMultiplexed(false);
        copy.SetMultiplexValue(0);
        auto* assign = new VSgbAssignmentCommand<VMessageSignalAd>(mapping, copy, document, true);
        assign->Do(false);
        done->AddCommand(*assign);
    }
    for (VMessageSignalGroupAd* link : database.CollectMessageRelsOfSignalGroup(group)) {
        composed.AddCommand(*new VSgbDeleteMessageSignalGroupCommand(document, *link));
        if (VMessageSignalAd* multiplexor = link->LookupMultiplexorSignal(database)) {
            VMessageSignalAd copy(*multiplexor);
            copy.SetMultiplexor(false);
            auto* assign = new VSgbAssignmentCommand<VMessageSignalAd>(*multiplexor, copy, document, true);
            assign->Do(false);
            done->AddCommand(*assign);
        }
    }
    composed.AddCommand(*done.release());
    const int code = document.CanModify();
    if (code < 120) {
        for (VSignalGroupSignalGroupAd* parentLink : database.CollectGroupsContainingGroup(group))
            composed.AddCommand(*new VSgbDeleteSignalGroupSignalGroupCommand(document, *parentLink));
    } else {
        TraceCommandResult(33155, code, "CanModify()", kDeleteSource, 3000);
    }
    for (VSignalGroupSignalGroupAd* childLink : database.CollectGroupsOf(group))
        AddGroupDeletes(document, childLink->GetChildGroupAd(), composed, visited);
    composed.AddCommand(*new VSgbDeleteSignalGroupCommand(document, group));
}

} // namespace

void VSgbDatabaseDocument::AddSignalGroupDeletes(VSignalGroupAd& group, VSgbComposedCommand& composed)
{
    std::set<const VDataAdRoot*> visited;
    AddGroupDeletes(*this, group, composed, visited);
}

bool VSgbDatabaseDocument::DeleteMessageWithDependents(VMessageAd& message, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = GetDatabase();
    std::set<VNodeAd*> nodes;
    database.CollectNodesOfMessage(message, nodes);
    if (!deleting::ConfirmObjectDeletion(33402, message.GetName(), nodes.size()))
        return false;
    const VSgbHeldAdapter held(message);
    auto* composed = new VSgbComposedCommand(TheCommandManager());
    try {
        for (VNodeRxSignalAd* reception : database.CollectNodeRxSignalsOfMessage(message))
            DeleteDataAd(*reception, doneCommands);
        std::vector<VVTEntryAd*> entries;
        DeleteRelations(database.CollectVTEntriesOfMessage(message, entries), *composed, false);
        std::set<const VDataAdRoot*> visited;
        for (VMessageSignalGroupAd* link : database.CollectGroupsContaining(message))
            AddGroupDeletes(*this, link->GetSignalGroupAd(), *composed, visited);
        std::vector<VMessageSignalAd*> mappings;
        database.CollectSignalsOfMessage(message, mappings);
        for (VMultiplexExtAd* row : database.GetMultiplexExtList())
            if (&row->GetMultiplexedSignalAd().GetMessageAd() == &message)
                composed->AddCommand(*new VSgbDeleteMultiplexExtCommand(*this, *row));
        const int code = CanModify();
        if (code < 120) {
            for (VMessageSignalAd* mapping : mappings) {
                DeleteAttributeValues(
                    9, *mapping->GetDbID(), *composed, *mapping->GetOptID1(), *mapping->GetOptID2());
                composed->AddCommand(*new VSgbDeleteMessageSignalCommand(*this, *mapping));
            }
        } else {
            TraceCommandResult(33155, code, "CanModify()", kDeleteSource, 3100);
        }
        std::vector<VNodeTxMsgAd*> senders;
        for (VNodeTxMsgAd* sender : database.CollectNodeTxMsgsOfMessage(message, senders))
            DeleteDataAd(*sender, doneCommands);
        DeleteAttributeValues(8, *message.GetDbID(), *composed, NoKey(), NoKey());
        composed->AddCommand(*new VSgbDeleteMessageCommand(*this, message));
    } catch (...) {
        delete composed;
        throw;
    }
    DoByRegistrationRule(*composed, doneCommands);
    return true;
}

bool VSgbDatabaseDocument::DeleteSignalWithDependents(
    VSignalAd& signal, VSgbDoneCommands* doneCommands, bool interactive)
{
    VSgbDatabase& database = GetDatabase();
    std::vector<VMessageSignalAd*> mappings;
    database.CollectReferencing(signal, mappings);
    if (interactive && !deleting::ConfirmObjectDeletion(33812, signal.GetName(), mappings.size()))
        return false;
    std::vector<VNodeTxSigAd*> txSigs;
    if (!deleting::ConfirmObjectDeletion(
            33813, signal.GetName(), database.CollectNodeTxSigsReferring(signal, txSigs).size()))
        return false;
    std::vector<VNodeRxSigAd*> rxSigs;
    if (!deleting::ConfirmObjectDeletion(
            33815, signal.GetName(), database.CollectNodeRxSigsReferring(signal, rxSigs).size()))
        return false;
    const bool isSubsignal = database.IsSubsignal(signal);
    if (isSubsignal) {
        std::vector<VSignalAd*> packets;
        database.CollectPacketSignalsOfSignal(signal, packets);
        const std::string packet = packets.size() == 1 ? packets.front()->GetName() : VResString(33993).str();
        VResString question(33965);
        question.Arg(signal.GetName()).Arg(packet);
        if (!deleting::ConfirmDeletionQuestion(question.str()))
            return false;
    }
    std::vector<VGatewaySignalAd*> gateways;
    database.CollectGatewaySignalsOfSourceSignal(signal, gateways);
    database.CollectGatewaySignalsOfDestSignal(signal, gateways);
    gateways = deleting::DistinctGatewaySignals(std::move(gateways));

    const VSgbHeldAdapter held(signal);
    RemoveSignalMultiplexing(signal, doneCommands);
    mappings.clear();
    for (VMessageSignalAd* mapping : database.CollectReferencing(signal, mappings)) {
        const VSgbHeldAdapter heldMapping(*mapping);
        // What names the mapping goes before it, at once: memberships and VT entries (of a delete the
        // user asked for), then the receptions, then the mapping.
        if (interactive) {
            auto* before = new VSgbComposedCommand(TheCommandManager());
            const int code = CanModify();
            if (code < 120)
                for (VSignalGroupSignalAd* member :
                    database.CollectSignalGroupSignalsOfMessageSignal(*mapping))
                    before->AddCommand(*new VSgbDeleteSignalGroupSignalCommand(*this, *member));
            else
                TraceCommandResult(33155, code, "CanModify()", kDeleteSource, 3200);
            std::vector<VVTEntryAd*> entries;
            DeleteRelations(database.CollectVTEntriesOfMessageSignal(*mapping, entries), *before, false);
            if (before->Size() == 0)
                delete before;
            else
                DoByRegistrationRule(*before, doneCommands);
        }
        for (VNodeRxSignalAd* reception : database.CollectNodeRxSignalsOfMessageSignal(*mapping))
            DeleteDataAd(*reception, doneCommands);
        DoByRegistrationRule(*new VSgbDeleteMessageSignalCommand(*this, *mapping), doneCommands);
    }
    auto* composed = new VSgbComposedCommand(TheCommandManager());
    try {
        std::vector<VObjectValueTableAd*> tables;
        DeleteRelations(database.CollectObjectValueTablesOf(signal, tables), *composed, false);
        rxSigs.clear();
        DeleteRelations(database.CollectNodeRxSigsReferring(signal, rxSigs), *composed, true);
        txSigs.clear();
        DeleteRelations(database.CollectNodeTxSigsReferring(signal, txSigs), *composed, true);
        if (isSubsignal) {
            std::vector<VSignalSubsignalAd*> links;
            DeleteRelations(database.CollectSubsignalRelationsOfMember(signal, links), *composed, false);
        }
        if (signal.IsPacketSignal()) {
            std::vector<VSignalSubsignalAd*> members;
            DeleteRelations(database.CollectMembersOf(signal, members), *composed, false);
        }
        DeleteRelations(gateways, *composed, false);
        DeleteAttributeValues(10, *signal.GetDbID(), *composed, NoKey(), NoKey());
        composed->AddCommand(*new VSgbDeleteSignalCommand(*this, signal));
    } catch (...) {
        delete composed;
        throw;
    }
    DoByRegistrationRule(*composed, doneCommands);
    return true;
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VMessageAd& object, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet refusal;
    if (deleting::RefusedByGate(*this, refusal))
        return refusal;
    VSgbDeferredUpdates deferred(*this);
    const deleting::GroupScope group(doneCommands);
    if (!DeleteMessageWithDependents(object, &*group))
        return VValidationResultSet(VValidationResult(3));
    return VValidationResultSet();
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VSignalAd& object, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet refusal;
    if (deleting::RefusedByGate(*this, refusal))
        return refusal;
    VSgbDeferredUpdates deferred(*this);
    const deleting::GroupScope groupScope(doneCommands);
    VSgbDoneCommands& group = *groupScope;
    if (!DeleteSignalWithDependents(object, &group, true)) {
        group.Undo();
        group.DeleteCommands();
        return VValidationResultSet(VValidationResult(3));
    }
    return VValidationResultSet();
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VSignalGroupAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        AddSignalGroupDeletes(object, composed);
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VMessageSignalGroupAd& object, VSgbDoneCommands*)
{
    return DeleteDataAd(object.GetSignalGroupAd(), nullptr);
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VSignalGroupSignalGroupAd& object, VSgbDoneCommands*)
{
    return DeleteDataAd(object.GetChildGroupAd(), nullptr);
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VNodeAd& object, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet refusal;
    if (deleting::RefusedByGate(*this, refusal))
        return refusal;
    VSgbDeferredUpdates deferred(*this);
    const deleting::GroupScope groupScope(doneCommands);
    VSgbDoneCommands& group = *groupScope;
    VSgbDatabase& database = GetDatabase();
    const VSgbHeldAdapter held(object);
    auto* composed = new VSgbComposedCommand(TheCommandManager());
    // The transmitter-less copies the assignments read when the composed command runs.
    std::list<VMessageAd> untransmitted;
    VValidationResultSet result;
    try {
        const std::vector<VControlUnitNodeAd*> units = database.CollectRelationsReferring(object);
        if (!deleting::ConfirmObjectDeletion(33404, object.GetName(), units.size())) {
            delete composed;
            return VValidationResultSet(VValidationResult(3));
        }
        DeleteRelations(units, *composed, true);
        std::vector<VGatewaySignalAd*> gateways;
        database.CollectGatewaySignalsOfSourceReceiver(object, gateways);
        database.CollectGatewaySignalsOfDestTransmitter(object, gateways);
        gateways = deleting::DistinctGatewaySignals(std::move(gateways));
        std::vector<VNetworkNodeAd*> networks;
        for (VNetworkNodeAd* link : database.CollectNetworkNodesOf(object, networks))
            composed->AddCommand(*new VSgbDeleteNetworkNodeCommand(*this, *link));
        for (VNodeRxSignalAd* reception : database.CollectNodeRxSignalsOfNode(object))
            DeleteDataAd(*reception, &group);
        std::vector<VNodeTxMsgAd*> sent;
        for (VNodeTxMsgAd* transmission : database.CollectNodeTxMsgsOfNode(object, sent))
            DeleteDataAd(*transmission, &group);
        std::vector<VVTEntryAd*> entries;
        DeleteRelations(database.CollectVTEntriesOfNode(object, entries), *composed, false);
        std::vector<VMessageAd*> messages;
        for (VMessageAd* message : database.CollectMessagesTransmittedByOwnerNode(object, messages)) {
            VMessageAd& copy = untransmitted.emplace_back(*message);
            copy.SetTransmitter(nullptr);
            composed->AddCommand(*new VSgbAssignmentCommand<VMessageAd>(*message, copy, *this, true));
        }
        DeleteRelations(database.CollectNodeGroupRelsOfNode(object), *composed, false);
        if (database.ProviderCanSave())
            for (VControlUnitNodeAd* unit : units)
                composed->AddCommand(*new VSgbDeleteControlUnitCommand(*this, unit->GetControlUnitAd()));
        DeleteRelations(database.CollectNodeRxSigsMatching(object), *composed, true);
        DeleteRelations(database.CollectNodeTxSigsMatching(object), *composed, true);
        DeleteRelations(gateways, *composed, false);
        DeleteAttributeValues(6, *object.GetDbID(), *composed, NoKey(), NoKey());
        composed->AddCommand(*new VSgbDeleteNodeCommand(*this, object));
    } catch (...) {
        delete composed;
        throw;
    }
    result = deleting::RunComposed(*composed, &group);
    return result;
}

template <typename Ad>
VValidationResultSet VSgbDatabaseDocument::DeleteObject(Ad& object, VSgbDoneCommands* doneCommands)
{
    if constexpr (std::is_same_v<Ad, VMessageAd>) {
        VValidationResultSet refusal;
        if (deleting::RefusedByGate(*this, refusal))
            return refusal;
        VSgbDeferredUpdates deferred(*this);
        const deleting::GroupScope groupScope(doneCommands);
        VSgbDoneCommands& group = *groupScope;
        std::vector<VSignalAd*> signals;
        for (VMessageSignalAd* mapping : object.GetMessageSignals())
            signals.push_back(&mapping->GetSignalAd());
        std::vector<std::unique_ptr<VSgbHeldAdapter>> held;
        for (VSignalAd* signal : signals)
            held.push_back(std::make_unique<VSgbHeldAdapter>(*signal));
        DeleteMessageWithDependents(object, &group);
        for (VSignalAd* signal : signals)
            if (GetDatabase().FindSignalByKey(*signal->GetDbID()) == signal
                && GetDatabase().CollectMessagesOfSignal(*signal).empty())
                DeleteSignalWithDependents(*signal, &group, false);
        return VValidationResultSet();
    } else {
        return DeleteDataAd(object, doneCommands);
    }
}

#define EDITOR_DELETE_OBJECT(Ad)                                                                             \
    template VValidationResultSet VSgbDatabaseDocument::DeleteObject<Ad>(Ad&, VSgbDoneCommands*);
EDITOR_DELETE_OBJECT(VAttrDefAd)
EDITOR_DELETE_OBJECT(VAttrValAd)
EDITOR_DELETE_OBJECT(VControlUnitAd)
EDITOR_DELETE_OBJECT(VControlUnitEnvVarAd)
EDITOR_DELETE_OBJECT(VControlUnitNodeAd)
EDITOR_DELETE_OBJECT(VEnvVarAd)
EDITOR_DELETE_OBJECT(VMessageAd)
EDITOR_DELETE_OBJECT(VMessageSignalGroupAd)
EDITOR_DELETE_OBJECT(VNetworkAd)
EDITOR_DELETE_OBJECT(VNetworkNodeGroupAd)
EDITOR_DELETE_OBJECT(VNodeAd)
EDITOR_DELETE_OBJECT(VNodeGroupAd)
EDITOR_DELETE_OBJECT(VNodeGroupNodeAd)
EDITOR_DELETE_OBJECT(VSignalAd)
EDITOR_DELETE_OBJECT(VSignalGroupAd)
EDITOR_DELETE_OBJECT(VSignalGroupSignalAd)
EDITOR_DELETE_OBJECT(VSignalGroupSignalGroupAd)
EDITOR_DELETE_OBJECT(VValueDescriptionAd)
EDITOR_DELETE_OBJECT(VValueTableAd)
EDITOR_DELETE_OBJECT(VVehicleAd)
#undef EDITOR_DELETE_OBJECT

} // namespace editor
