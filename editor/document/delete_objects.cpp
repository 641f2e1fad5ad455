// The document's deletes of objects: the dependent rows collected ahead of the object's own delete in
// one composed command, the user's confirmation where others still use the object, and the relation
// and attribute-value collectors the deletes share.
#include "editor/document/sgb_document.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/commands/delete_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/document/internal/delete_frame.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <string>
#include <vector>

namespace editor {
namespace {

/// The attribute-value object type of each relation kind the collector handles.
template <typename Ad> constexpr int RelationValueType()
{
    if constexpr (std::is_same_v<Ad, VControlUnitEnvVarAd>)
        return 21;
    else if constexpr (std::is_same_v<Ad, VControlUnitNodeAd>)
        return 5;
    else if constexpr (std::is_same_v<Ad, VGatewaySignalAd>)
        return 40;
    else if constexpr (std::is_same_v<Ad, VNodeRxSigAd>)
        return 33;
    else if constexpr (std::is_same_v<Ad, VNodeTxSigAd>)
        return 34;
    else if constexpr (std::is_same_v<Ad, VObjectValueTableAd>)
        return 24;
    else if constexpr (std::is_same_v<Ad, VSignalGroupSignalAd>)
        return 18;
    else if constexpr (std::is_same_v<Ad, VSignalSubsignalAd>)
        return 39;
    else if constexpr (std::is_same_v<Ad, VVTEntryAd>)
        return 41;
    else if constexpr (std::is_same_v<Ad, VVehicleControlUnitAd>)
        return 13;
    else if constexpr (std::is_same_v<Ad, VVehicleNetworkAd>)
        return 1;
    else if constexpr (std::is_same_v<Ad, VNetworkNodeAd>)
        return 3;
    else
        return ObjectTypeOf<Ad>();
}

/// The delete command of a relation kind.
template <typename Ad> VSgbCommand* NewRelationDelete(VSgbDocument& document, Ad& object)
{
    if constexpr (std::is_same_v<Ad, VControlUnitEnvVarAd>)
        return new VSgbDeleteControlUnitEnvVarCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VControlUnitNodeAd>)
        return new VSgbDeleteControlUnitNodeCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VGatewaySignalAd>)
        return new VSgbDeleteGatewaySignalCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VNodeRxSigAd>)
        return new VSgbDeleteNodeRxSigCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VNodeTxSigAd>)
        return new VSgbDeleteNodeTxSigCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VObjectValueTableAd>)
        return new VSgbDeleteObjectValueTableCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VSignalGroupSignalAd>)
        return new VSgbDeleteSignalGroupSignalCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VSignalSubsignalAd>)
        return new VSgbDeleteSignalSubsignalCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VVTEntryAd>)
        return new VSgbDeleteVTEntryCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VVehicleControlUnitAd>)
        return new VSgbDeleteVehicleControlUnitCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VVehicleNetworkAd>)
        return new VSgbDeleteVehicleNetworkCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VNetworkNodeAd>)
        return new VSgbDeleteNetworkNodeCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VNetworkNodeGroupAd>)
        return new VSgbDeleteNetworkNodeGroupCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VNodeGroupNodeAd>)
        return new VSgbDeleteNodeGroupNodeCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VValueDescriptionAd>)
        return new VSgbDeleteValueDescriptionCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VSignalGroupSignalGroupAd>)
        return new VSgbDeleteSignalGroupSignalGroupCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VMessageSignalGroupAd>)
        return new VSgbDeleteMessageSignalGroupCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VNodeRxSignalAd>)
        return new VSgbDeleteNodeRxSignalCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VNodeTxMsgAd>)
        return new VSgbDeleteNodeTxMsgCommand(document, object);
    else if constexpr (std::is_same_v<Ad, VMultiplexExtAd>)
        return new VSgbDeleteMultiplexExtCommand(document, object);
    else
        static_assert(sizeof(Ad) == 0, "no delete command for the relation kind");
}

} // namespace

template <typename Ad>
VValidationResult VSgbDatabaseDocument::DeleteRelations(
    const std::vector<Ad*>& objects, VSgbComposedCommand& composed, bool withAttributeValues)
{
    const int code = CanModify();
    if (code >= 120) {
        TraceCommandResult(33155, code, "CanModify()", deleting::kDeleteSource, 1500);
        return VValidationResult(code);
    }
    for (Ad* object : objects) {
        if (withAttributeValues)
            DeleteAttributeValues(RelationValueType<Ad>(), *object->GetDbID(), composed, *object->GetOptID1(),
                *object->GetOptID2());
        VSgbCommand* command = NewRelationDelete(*this, *object);
        SgbAssert(command != nullptr, "delCommand", deleting::kDeleteSource, 1510);
        composed.AddCommand(*command);
    }
    return VValidationResult();
}

#define EDITOR_DELETE_RELATIONS(Ad)                                                                          \
    template VValidationResult VSgbDatabaseDocument::DeleteRelations<Ad>(                                    \
        const std::vector<Ad*>&, VSgbComposedCommand&, bool);
EDITOR_DELETE_RELATIONS(VControlUnitEnvVarAd)
EDITOR_DELETE_RELATIONS(VControlUnitNodeAd)
EDITOR_DELETE_RELATIONS(VGatewaySignalAd)
EDITOR_DELETE_RELATIONS(VNodeRxSigAd)
EDITOR_DELETE_RELATIONS(VNodeTxSigAd)
EDITOR_DELETE_RELATIONS(VObjectValueTableAd)
EDITOR_DELETE_RELATIONS(VSignalGroupSignalAd)
EDITOR_DELETE_RELATIONS(VSignalSubsignalAd)
EDITOR_DELETE_RELATIONS(VVTEntryAd)
EDITOR_DELETE_RELATIONS(VVehicleControlUnitAd)
EDITOR_DELETE_RELATIONS(VVehicleNetworkAd)
EDITOR_DELETE_RELATIONS(VNetworkNodeAd)
EDITOR_DELETE_RELATIONS(VNetworkNodeGroupAd)
EDITOR_DELETE_RELATIONS(VNodeGroupNodeAd)
EDITOR_DELETE_RELATIONS(VValueDescriptionAd)
EDITOR_DELETE_RELATIONS(VSignalGroupSignalGroupAd)
EDITOR_DELETE_RELATIONS(VMessageSignalGroupAd)
EDITOR_DELETE_RELATIONS(VNodeRxSignalAd)
EDITOR_DELETE_RELATIONS(VNodeTxMsgAd)
EDITOR_DELETE_RELATIONS(VMultiplexExtAd)
#undef EDITOR_DELETE_RELATIONS

void VSgbDatabaseDocument::DeleteAttributeValues(int objectType, const VSgbKey& objectKey,
    VSgbComposedCommand& composed, const VSgbKey& optKey1, const VSgbKey& optKey2)
{
    std::vector<VAttrValAd*> values;
    std::vector<VAttrDefAd*> unset;
    for (VAttrValAd* value :
        GetDatabase().CollectAttrValuesOfObject(objectType, objectKey, values, unset, optKey1, optKey2))
        composed.AddCommand(*new VSgbDeleteAttrValCommand(*this, *value));
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(
    VControlUnitAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        VSgbDatabase& database = GetDatabase();
        const std::vector<VVehicleControlUnitAd*> vehicles
            = database.CollectVehicleControlUnitsOfControlUnit(object);
        if (!deleting::ConfirmObjectDeletion(33365, object.GetName(), vehicles.size()))
            return false;
        if (!vehicles.empty())
            DeleteRelations(vehicles, composed, true);
        std::vector<VControlUnitEnvVarAd*> envVars;
        DeleteRelations(database.CollectControlUnitEnvVars(object, envVars), composed, true);
        std::vector<VControlUnitNodeAd*> nodes;
        DeleteRelations(database.CollectRelationsOf(object, nodes), composed, true);
        std::vector<VGatewaySignalAd*> gateways;
        DeleteRelations(
            database.CollectGatewaySignalsOfControlUnit(object, gateways, nullptr), composed, false);
        DeleteAttributeValues(4, *object.GetDbID(), composed, NoKey(), NoKey());
        composed.AddCommand(*new VSgbDeleteControlUnitCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VVehicleAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        VSgbDatabase& database = GetDatabase();
        DeleteRelations(database.CollectVehicleNetworksOfVehicle(object), composed, true);
        DeleteRelations(database.CollectVehicleControlUnitsOfVehicle(object), composed, true);
        DeleteAttributeValues(0, *object.GetDbID(), composed, NoKey(), NoKey());
        composed.AddCommand(*new VSgbDeleteVehicleCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VAttrDefAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        std::vector<VAttrValAd*> values;
        for (VAttrValAd* value : GetDatabase().CollectAttrValuesOfDef(*object.GetDbID(), values))
            composed.AddCommand(*new VSgbDeleteAttrValCommand(*this, *value));
        composed.AddCommand(*new VSgbDeleteAttrDefCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VEnvVarAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        VSgbDatabase& database = GetDatabase();
        std::vector<VObjectValueTableAd*> tables;
        DeleteRelations(database.CollectObjectValueTablesOf(object, tables), composed, false);
        std::vector<VControlUnitEnvVarAd*> units;
        database.CollectEnvVarControlUnitRels(object, units);
        if (!deleting::ConfirmObjectDeletion(33363, object.GetName(), units.size()))
            return false;
        DeleteRelations(units, composed, true);
        DeleteAttributeValues(20, *object.GetDbID(), composed, NoKey(), NoKey());
        composed.AddCommand(*new VSgbDeleteEnvVarCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VNetworkAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        VSgbDatabase& database = GetDatabase();
        const std::vector<VVehicleNetworkAd*> vehicles = database.CollectVehicleNetworksOfNetwork(object);
        if (!deleting::ConfirmObjectDeletion(33414, object.GetName(), vehicles.size()))
            return false;
        if (!vehicles.empty())
            DeleteRelations(vehicles, composed, true);
        std::vector<VGatewaySignalAd*> gateways;
        database.CollectGatewaySignalsOfSourceNetwork(object, gateways);
        database.CollectGatewaySignalsOfDestNetwork(object, gateways);
        gateways = deleting::DistinctGatewaySignals(std::move(gateways));
        std::vector<VNetworkNodeAd*> work;
        DeleteRelations(database.CollectNetworkRelations(object, work), composed, true);
        DeleteRelations(database.CollectNetworkNodeGroupsOfNetwork(object), composed, false);
        DeleteRelations(gateways, composed, false);
        DeleteAttributeValues(2, *object.GetDbID(), composed, NoKey(), NoKey());
        composed.AddCommand(*new VSgbDeleteNetworkCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VNodeGroupAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        VSgbDatabase& database = GetDatabase();
        DeleteAttributeValues(14, *object.GetDbID(), composed, NoKey(), NoKey());
        DeleteRelations(database.CollectByOwner(object), composed, false);
        DeleteRelations(database.CollectNetworkNodeGroupsOfNodeGroup(object), composed, false);
        composed.AddCommand(*new VSgbDeleteNodeGroupCommand(*this, object));
        return true;
    });
}

VValidationResultSet VSgbDatabaseDocument::DeleteDataAd(VValueTableAd& object, VSgbDoneCommands* doneCommands)
{
    return deleting::RunDeleteFrame(*this, doneCommands, [&](VSgbComposedCommand& composed) {
        VSgbDatabase& database = GetDatabase();
        DeleteAttributeValues(22, *object.GetDbID(), composed, NoKey(), NoKey());
        std::vector<VObjectValueTableAd*> users;
        database.CollectObjectValueTablesOfValueTable(object, users);
        if (!deleting::ConfirmObjectDeletion(33364, object.GetName(), users.size()))
            return false;
        DeleteRelations(users, composed, false);
        std::vector<VVTEntryAd*> entries;
        DeleteRelations(database.CollectVTEntriesOfValueTable(object, entries), composed, false);
        std::vector<VValueDescriptionAd*> descriptions;
        DeleteRelations(database.CollectMatching(object, descriptions), composed, false);
        composed.AddCommand(*new VSgbDeleteValueTableCommand(*this, object));
        return true;
    });
}

} // namespace editor
