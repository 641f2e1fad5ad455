// The document's deletes of relation rows: each with the rows that name it (gateway signals, VT
// entries, per-transmitter receptions, attribute values) ahead of its own delete in one step, the
// message signal's receptions, memberships and multiplexing, and the multiplexing clean-ups.
#include "editor/document/sgb_document.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/commands/delete_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/internal/delete_frame.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"

#include <deque>
#include <functional>
#include <vector>

namespace editor {
namespace {

using deleting::kDeleteSource;

/// The per-transmitter entries of receptions, deleted with the reception or the transmission.
class NodeRxSignalDeleteCollector
{
public:
    NodeRxSignalDeleteCollector(VSgbDatabase& database, VSgbDocument& document, VSgbComposedCommand& composed)
        : mDatabase(database)
        , mDocument(document)
        , mComposed(composed)
    {
    }

    /// One delete per entry of the reception for a single transmitting node (which must exist).
    void AddForNodeRxSignal(const VNodeRxSignalAd& relation)
    {
        std::vector<VNodeRxSignalAd*> entries;
        for (VNodeRxSignalAd* entry : mDatabase.CollectSubObjects(relation, entries)) {
            VNodeAd* txNode = mDatabase.FindNodeByKey(entry->GetTxNodeDbID());
            SgbAssert(txNode != nullptr, "txNode", kDeleteSource, 2000);
            Add(*entry, *txNode);
        }
    }
    /// One delete per reception entry that names the transmission's node as transmitter of its message.
    void AddForNodeTxMsg(const VNodeTxMsgAd& relation)
    {
        VNodeAd& node = relation.GetNodeAd();
        for (VNodeRxSignalAd* entry : mDatabase.GetNodeRxSignalSubObjList())
            if (entry->GetTxNodeDbID() == relation.GetNodeKey()
                && entry->GetMessageKey() == relation.GetMessageKey())
                Add(*entry, node);
    }

private:
    void Add(VNodeRxSignalAd& entry, VNodeAd& txNode)
    {
        auto* command = new VSgbDeleteNodeRxSignalWithTxNodeCommand(mDocument, entry, &txNode);
        mComposed.AddCommand(*command);
    }

    VSgbDatabase& mDatabase;
    VSgbDocument& mDocument;
    VSgbComposedCommand& mComposed;
};

/// The relation's own attribute values, by its object type and its keys.
template <typename Ad>
void AddRelationValueDeletes(
    VSgbDatabaseDocument& document, int type, const Ad& relation, VSgbComposedCommand& composed)
{
    document.DeleteAttributeValues(
        type, *relation.GetDbID(), composed, *relation.GetOptID1(), *relation.GetOptID2());
}

/// Only a refusal of a clean-up step breaks the clean-up; warnings are carried in the result.
void CheckCleanupStep(const VValidationResultSet& result)
{
    SgbAssert(result.Type() < 120, "valResSet.IsOk()", kDeleteSource, 2100);
}

/// Deletes the extended-multiplexing rows one of whose sides matches, last first; with extended
/// multiplexing in use, the multiplexed side of a row whose multiplexor matches loses its flag first.
VValidationResultSet RemoveMultiplexingRows(VSgbDatabaseDocument& document,
    const std::function<bool(const VMessageSignalAd&)>& matches, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = document.GetDatabase();
    const bool inUse = database.IsExtMultiplexing();
    VValidationResultSet result;
    std::vector<VMultiplexExtAd*> collected;
    const std::vector<VMultiplexExtAd*> rows(
        database.GetMultiplexExtList().begin(), database.GetMultiplexExtList().end());
    for (VMultiplexExtAd* row : rows) {
        if (matches(row->GetMultiplexedSignalAd())) {
            collected.push_back(row);
        } else if (matches(row->GetMultiplexorAd())) {
            collected.push_back(row);
            if (!inUse)
                continue;
            const VMessageSignalAd& multiplexed = row->GetMultiplexedSignalAd();
            if (VMessageSignalAd* found
                = database.FindItem(*multiplexed.GetDbID(), *multiplexed.GetOptID1())) {
                VMessageSignalAd copy(*found);
                copy.SetMultiplexed(false);
                result.Append(document.AssignObject(*found, copy, doneCommands));
                CheckCleanupStep(result);
            }
        }
    }
    // Held while they go: each delete lets its row's adapter go.
    std::deque<VSgbHeldAdapter> held;
    for (VMultiplexExtAd* row : collected)
        held.emplace_back(*row);
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
        result.Append(document.DeleteDataAd(**it, doneCommands));
        CheckCleanupStep(result);
    }
    return result;
}

} // namespace

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VAttrValAd& object, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet refusal;
    if (deleting::RefusedByGate(*this, refusal))
        return refusal;
    VSgbDeferredUpdates deferred(*this);
    auto* command = new VSgbDeleteAttrValCommand(*this, object);
    if (!doneCommands)
        return command->Do(true);
    VValidationResultSet result;
    try {
        result = command->Do(false);
    } catch (...) {
        doneCommands->AddCommand(*command);
        throw;
    }
    doneCommands->AddCommand(*command);
    return result;
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VControlUnitEnvVarAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        AddRelationValueDeletes(*this, 21, object, composed);
        composed.AddCommand(*new VSgbDeleteControlUnitEnvVarCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VControlUnitNodeAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        std::vector<VGatewaySignalAd*> gateways;
        DeleteRelations(
            GetDatabase().CollectGatewaySignalsOfControlUnitNode(object, gateways), composed, false);
        AddRelationValueDeletes(*this, 5, object, composed);
        composed.AddCommand(*new VSgbDeleteControlUnitNodeCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VGatewaySignalAd& object, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet refusal;
    if (deleting::RefusedByGate(*this, refusal))
        return refusal;
    VSgbDeferredUpdates deferred(*this);
    auto* composed = new VSgbComposedCommand(TheCommandManager());
    composed->AddCommand(*new VSgbDeleteGatewaySignalCommand(*this, object));
    const deleting::GroupScope group(doneCommands);
    return deleting::RunComposed(*composed, &*group);
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VMultiplexExtAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        composed.AddCommand(*new VSgbDeleteMultiplexExtCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VNetworkNodeAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        std::vector<VGatewaySignalAd*> gateways;
        DeleteRelations(GetDatabase().CollectGatewaySignalsOfNetworkNode(object, gateways), composed, false);
        AddRelationValueDeletes(*this, 3, object, composed);
        composed.AddCommand(*new VSgbDeleteNetworkNodeCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VNetworkNodeGroupAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        composed.AddCommand(*new VSgbDeleteNetworkNodeGroupCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VNodeGroupNodeAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        composed.AddCommand(*new VSgbDeleteNodeGroupNodeCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VNodeRxSigAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        VSgbDatabase& database = GetDatabase();
        std::vector<VGatewaySignalAd*> gateways;
        DeleteRelations(database.CollectGatewaySignalsOfSourceNodeSignal(object, gateways), composed, false);
        std::vector<VVTEntryAd*> entries;
        DeleteRelations(database.CollectVTEntriesOfNodeRxSig(object, entries), composed, false);
        AddRelationValueDeletes(*this, 33, object, composed);
        composed.AddCommand(*new VSgbDeleteNodeRxSigCommand(*this, object));
        // The node's receptions of mappings of the same signal go after it.
        std::vector<VNodeRxSignalAd*> receptions;
        auto* node = static_cast<VNodeAd*>(object.GetFirstAd());
        database.CollectNodeRxSignalsOfNodeForSignal(*node, *object.GetSecondAd(), receptions);
        NodeRxSignalDeleteCollector collector(database, *this, composed);
        for (VNodeRxSignalAd* reception : receptions)
            collector.AddForNodeRxSignal(*reception);
        for (VNodeRxSignalAd* reception : receptions)
            composed.AddCommand(*new VSgbDeleteNodeRxSignalCommand(*this, *reception));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VNodeRxSignalAd& object, VNodeAd& txNode, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        composed.AddCommand(*new VSgbDeleteNodeRxSignalWithTxNodeCommand(*this, object, &txNode));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VNodeRxSignalAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        VSgbDatabase& database = GetDatabase();
        std::vector<VVTEntryAd*> entries;
        DeleteRelations(database.CollectVTEntriesOfNodeRxSignal(object, entries), composed, false);
        NodeRxSignalDeleteCollector(database, *this, composed).AddForNodeRxSignal(object);
        if (object.GetMessageSignalAd().GetSignalAd().IsPacketSignal()) {
            std::vector<VVirtNodeRxSignalAd*> virtuals;
            for (VVirtNodeRxSignalAd* virt : database.CollectVirtNodeRxSignalsOf(object, virtuals)) {
                SgbAssert(virt != nullptr, "pVirtObj", kDeleteSource, 2200);
                AddRelationValueDeletes(*this, virt->GetObjectType(), *virt, composed);
            }
        }
        AddRelationValueDeletes(*this, 7, object, composed);
        composed.AddCommand(*new VSgbDeleteNodeRxSignalCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VNodeTxMsgAd& object, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet refusal;
    if (deleting::RefusedByGate(*this, refusal))
        return refusal;
    VSgbDeferredUpdates deferred(*this);
    VSgbDatabase& database = GetDatabase();
    auto* composed = new VSgbComposedCommand(TheCommandManager());
    VValidationResultSet result;
    try {
        AddRelationValueDeletes(*this, 35, object, *composed);
        std::vector<VVTEntryAd*> entries;
        DeleteRelations(database.CollectVTEntriesOfNodeTxMsg(object, entries), *composed, false);
        NodeRxSignalDeleteCollector(database, *this, *composed).AddForNodeTxMsg(object);
        composed->AddCommand(*new VSgbDeleteNodeTxMsgCommand(*this, object));
        // The message loses its transmitter only when it names this node; that is done first.
        VMessageAd& message = object.GetMessageAd();
        if (message.IsTransmitter(object.GetNodeAd())) {
            const deleting::GroupScope groupScope(doneCommands);
            VSgbDoneCommands& group = *groupScope;
            VMessageAd copy(message);
            result.Append(VValidationResultSet(copy.SetTransmitter(nullptr)));
            result.Append(AssignObject(message, copy, &group));
        }
    } catch (...) {
        delete composed;
        throw;
    }
    result.Append(deleting::RunComposed(*composed, doneCommands));
    return result;
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VNodeTxSigAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        std::vector<VGatewaySignalAd*> gateways;
        DeleteRelations(
            GetDatabase().CollectGatewaySignalsOfDestNodeSignal(object, gateways), composed, false);
        AddRelationValueDeletes(*this, 34, object, composed);
        composed.AddCommand(*new VSgbDeleteNodeTxSigCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VObjectValueTableAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        composed.AddCommand(*new VSgbDeleteObjectValueTableCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VSignalGroupSignalAd& object, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet refusal;
    if (deleting::RefusedByGate(*this, refusal))
        return refusal;
    const deleting::GroupScope groupScope(doneCommands);
    VSgbDoneCommands& group = *groupScope;
    VMessageSignalAd& mapping = object.GetMessageSignalAd();
    const VSgbHeldAdapter held(mapping);
    auto* command = new VSgbDeleteSignalGroupSignalCommand(*this, object);
    VValidationResultSet result;
    try {
        result = command->Do(false);
    } catch (...) {
        group.AddCommand(*command);
        throw;
    }
    group.AddCommand(*command);
    // The mapping leaves the group's multiplexing whatever kind of group it was.
    VMessageSignalAd copy(mapping);
    copy.SetMultiplexed(false);
    copy.SetMultiplexValue(0);
    result.Append(AssignObject(mapping, copy, &group));
    UpdateAllViews(nullptr);
    return result;
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VSignalSubsignalAd& object, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet refusal;
    if (deleting::RefusedByGate(*this, refusal))
        return refusal;
    VSgbDeferredUpdates deferred(*this);
    VSgbDatabase& database = GetDatabase();
    auto* composed = new VSgbComposedCommand(TheCommandManager());
    try {
        std::vector<VVirtMessageSignalAd*> mappings;
        for (VVirtMessageSignalAd* virt : database.CollectVirtMessageSignalsOfSubsignal(object, mappings)) {
            SgbAssert(virt != nullptr, "pVirtObj", kDeleteSource, 2300);
            AddRelationValueDeletes(*this, virt->GetObjectType(), *virt, *composed);
        }
        std::vector<VVirtNodeRxSignalAd*> receptions;
        for (VVirtNodeRxSignalAd* virt : database.CollectVirtNodeRxSignalsOfSubsignal(object, receptions)) {
            SgbAssert(virt != nullptr, "pVirtObj", kDeleteSource, 2310);
            AddRelationValueDeletes(*this, virt->GetObjectType(), *virt, *composed);
        }
        composed->AddCommand(*new VSgbDeleteSignalSubsignalCommand(*this, object));
    } catch (...) {
        delete composed;
        throw;
    }
    const deleting::GroupScope group(doneCommands);
    return deleting::RunComposed(*composed, &*group);
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VVTEntryAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        composed.AddCommand(*new VSgbDeleteVTEntryCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VValueDescriptionAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        // The entries go first: their restore finds the description again, so it must be back by then.
        std::vector<VVTEntryAd*> entries;
        DeleteRelations(GetDatabase().CollectVTEntriesOfValueDescription(object, entries), composed, false);
        composed.AddCommand(*new VSgbDeleteValueDescriptionCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VVehicleControlUnitAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        AddRelationValueDeletes(*this, 13, object, composed);
        composed.AddCommand(*new VSgbDeleteVehicleControlUnitCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VVehicleNetworkAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        AddRelationValueDeletes(*this, 1, object, composed);
        composed.AddCommand(*new VSgbDeleteVehicleNetworkCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VMessageSignalAd& object, VSgbDoneCommands* doneCommands, bool noConfirm)
{
    VValidationResultSet refusal;
    if (deleting::RefusedByGate(*this, refusal))
        return refusal;
    VMessageAd& message = object.GetMessageAd();
    const VSgbHeldAdapter heldMessage(message);
    const VSgbHeldAdapter heldMapping(object);
    VSgbDeferredUpdates deferred(*this);
    VSgbDatabase& database = GetDatabase();
    auto* composed = new VSgbComposedCommand(TheCommandManager());
    VValidationResultSet result;
    try {
        const std::vector<VNodeRxSignalAd*> receptions = database.CollectNodeRxSignalsOfMessageSignal(object);
        if (!receptions.empty()) {
            if (!noConfirm && !deleting::ConfirmObjectDeletion(33403, object.GetName(), receptions.size())) {
                delete composed;
                return VValidationResultSet(VValidationResult(3));
            }
            // Each reception through its own delete, done at once.
            for (VNodeRxSignalAd* reception : receptions)
                DeleteDataAd(*reception, doneCommands);
            const std::vector<VNodeRxSignalAd*> left = database.CollectNodeRxSignalsOfMessageSignal(object);
            NodeRxSignalDeleteCollector collector(database, *this, *composed);
            for (VNodeRxSignalAd* reception : left)
                collector.AddForNodeRxSignal(*reception);
            for (VNodeRxSignalAd* reception : left)
                composed->AddCommand(*new VSgbDeleteNodeRxSignalCommand(*this, *reception));
        }
        std::vector<VVTEntryAd*> entries;
        DeleteRelations(database.CollectVTEntriesOfMessageSignal(object, entries), *composed, false);
        DeleteRelations(database.CollectSignalGroupSignalsOfMessageSignal(object), *composed, false);
        if (database.IsExtMultiplexing() || database.ProviderCanSave())
            result.Append(RemoveMessageSignalExtMultiplexing(object, doneCommands));
        else
            result.Append(RemoveMultiplexorReferences(object, doneCommands));
        AddRelationValueDeletes(*this, 9, object, *composed);
        composed->AddCommand(*new VSgbDeleteMessageSignalCommand(*this, object));
    } catch (...) {
        delete composed;
        throw;
    }
    const deleting::GroupScope groupScope(doneCommands);
    VSgbDoneCommands& group = *groupScope;
    result.Append(deleting::RunComposed(*composed, &group));
    if (GetAutomaticDlcAdaption() && result.Type() == 0)
        result.Append(AdaptMessageDlc(message, group));
    TraceCommandResult(33165, result.Type(), "valResSet", kDeleteSource, 2400);
    return result;
}

VValidationResultSet VSgbDatabaseDocument::RemoveMessageSignalExtMultiplexing(
    VMessageSignalAd& messageSignal, VSgbDoneCommands* doneCommands)
{
    const VSgbKey message = *messageSignal.GetDbID();
    const VSgbKey signal = *messageSignal.GetOptID1();
    return RemoveMultiplexingRows(
        *this,
        [&](const VMessageSignalAd& side) {
            return *side.GetDbID() == message && *side.GetOptID1() == signal;
        },
        doneCommands);
}

VValidationResultSet VSgbDatabaseDocument::RemoveSignalMultiplexing(
    VSignalAd& signal, VSgbDoneCommands* doneCommands)
{
    const VSgbKey key = *signal.GetDbID();
    return RemoveMultiplexingRows(
        *this, [&](const VMessageSignalAd& side) { return *side.GetOptID1() == key; }, doneCommands);
}

VValidationResultSet VSgbDatabaseDocument::RemoveMultiplexorReferences(
    VMessageSignalAd& messageSignal, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet result;
    if (!messageSignal.IsMultiplexor())
        return result;
    VSgbDatabase& database = GetDatabase();
    std::vector<VMessageSignalGroupAd*> groups;
    database.CollectKindTwoSignalGroupRelsOfMessage(messageSignal.GetMessageAd(), groups);
    for (VMessageSignalGroupAd* row : groups) {
        VMessageSignalAd* multiplexor = row->LookupMultiplexorSignal(database);
        if (!multiplexor || !(*multiplexor->GetOptID1() == *messageSignal.GetOptID1()))
            continue;
        VMessageSignalGroupAd copy(*row);
        result.Append(VValidationResultSet(copy.SetMultiplexorSignal(nullptr)));
        result.Append(AssignObject(*row, copy, doneCommands));
    }
    return result;
}

} // namespace editor
