// Creating objects of the open database: the new adapter over its table's rowset, the values the
// database settles itself, the row's insertion, the adapter's list and its links; attribute values
// checked against their definitions; the polymorphic create entry point of the commands.
#include "editor/data/database.h"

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
#include "editor/data/checks.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/internal/list_created.h"
#include "editor/database/internal/source_name.h"
#include "editor/database/session.h"
#include "editor/globals/code_texts.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace editor {

namespace {

using Result = VValidationResult;

[[noreturn]] void BrokenCreatedKey(const std::string& table, const std::string& referenced, DB_ID id, int line)
{
    VResString text(33253);
    text.Arg(table).Arg(referenced).Arg(std::to_string(id)).Arg(kDatabaseSource).Arg(std::to_string(line));
    platform::ui::messageBox(text.str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
    AssertFailed("0", kDatabaseSource, line);
}

/// The open table of a wrapper, or null when the database has no such table.
template <typename Rowset> Rowset* OpenTable(Rowset& rowset)
{
    return rowset.GetRowset() ? &rowset : nullptr;
}

} // namespace

template <typename Ad> VValidationResultSet VSgbDatabase::StoreCreated(Ad* created, Ad*& newDataAd)
{
    // Taken by the first row stored: a create that makes further rows gives them their defaults.
    const VDataAdRoot* values = std::exchange(mCreateValues, nullptr);
    if constexpr (!std::is_same_v<Ad, VAttrDefAd>)
        if (const auto* typed = dynamic_cast<const Ad*>(values))
            TakeCreateValues(*created, *typed);
    VValidationResultSet valResSet = InsertDataAdImp(*created);
    if (valResSet.Type() != VValidationResult::Info_Ok) {
        // Never listed: the adapter goes now.
        created->AddRef();
        created->Release();
        TraceValidationResult(valResSet.ValidationResult(), "valResSet", kDatabaseSource, __LINE__);
        return valResSet;
    }
    ListCreated(*created);
    newDataAd = created;
    return valResSet;
}

namespace {

/// A database of the editor's own provider stores signal groups only: its file has no node or
/// control-unit groups.
bool StoresOnlySignalGroups(const VSgbDatabase& database)
{
    return database.ProviderCanSave();
}

} // namespace

// Objects of their own.

VValidationResultSet VSgbDatabase::CreateDataAdImp(VAttrDefAd*& newDataAd, int objectType)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetAttrDef());
    if (!rowset)
        return Result(VValidationResult::UserError_TableAttrDefNotExists);
    auto* created = new VAttrDefAd(rowset, *this);
    created->SetObjectType(objectType);
    return StoreCreated(created, newDataAd);
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VControlUnitAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetControlUnit());
    if (!rowset)
        return Result(VValidationResult::UserError_TableControlUnitNotExists);
    return StoreCreated(new VControlUnitAd(rowset, *this), newDataAd);
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VControlUnitGroupAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetGroup());
    if (!rowset || StoresOnlySignalGroups(*this))
        return Result(VValidationResult::Warning_TableControlUnitGroupNotExists);
    return StoreCreated(new VControlUnitGroupAd(rowset, *this), newDataAd);
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VEnvVarAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetEnvVar());
    if (!rowset)
        return Result(VValidationResult::UserError_TableEnvVarNotExists);
    return StoreCreated(new VEnvVarAd(rowset, *this), newDataAd);
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VMessageAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetMessage());
    if (!rowset)
        return Result(VValidationResult::UserError_TableMessageNotExists);
    auto* created = new VMessageAd(rowset, *this);
    // Values to take bring their own identifier: the search for a free one is not needed.
    if (!dynamic_cast<const VMessageAd*>(mCreateValues))
        created->SetCanId(GetFreeMessageId(), *this);
    return StoreCreated(created, newDataAd);
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VNetworkAd*& newDataAd, bool restoring)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetNetwork());
    if (!rowset || (!restoring && !CanWriteNetworkProtocol()))
        return Result(VValidationResult::UserError_TableNetworkNotExists);
    return StoreCreated(new VNetworkAd(rowset, *this), newDataAd);
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VNodeAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetNode());
    if (!rowset)
        return Result(VValidationResult::UserError_TableNodeNotExists);
    return StoreCreated(new VNodeAd(rowset, *this), newDataAd);
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VNodeGroupAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetGroup());
    if (!rowset || StoresOnlySignalGroups(*this))
        return Result(VValidationResult::Warning_TableNodeGroupNotExists);
    return StoreCreated(new VNodeGroupAd(rowset, *this), newDataAd);
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VSignalAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetSignal());
    if (!rowset)
        return Result(VValidationResult::UserError_TableSignalNotExists);
    // Values to take that bring a name of their own: the default name would be written over.
    const bool named = dynamic_cast<const VSignalAd*>(mCreateValues) && rowset->IsBound(1);
    return StoreCreated(new VSignalAd(rowset, *this, !named), newDataAd);
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VSignalGroupAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetGroup());
    if (!rowset)
        return Result(VValidationResult::Warning_TableSignalGroupNotExists);
    return StoreCreated(new VSignalGroupAd(rowset, *this), newDataAd);
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VValueTableAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetValueTable());
    if (!rowset)
        return Result(VValidationResult::UserError_TableValueTableNotExists);
    return StoreCreated(new VValueTableAd(rowset, *this), newDataAd);
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VVehicleAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetVehicle());
    if (!rowset)
        return Result(VValidationResult::UserError_TableVehicleNotExists);
    return StoreCreated(new VVehicleAd(rowset, *this), newDataAd);
}

// Relations between two objects.

#define EDITOR_CREATE_RELATION(Ad, FirstType, SecondType, getRowset, missing, extraCondition)              \
    VValidationResultSet VSgbDatabase::CreateDataAdImp(FirstType& first, SecondType& second, Ad*& newDataAd) \
    {                                                                                                        \
        newDataAd = nullptr;                                                                                 \
        auto* rowset = OpenTable(mSigbaseSession->getRowset());                                              \
        if (!rowset || (extraCondition))                                                                     \
            return Result(VValidationResult::missing);                                                       \
        return StoreCreated(new Ad(rowset, first, second, *this), newDataAd);                                \
    }

EDITOR_CREATE_RELATION(VControlUnitEnvVarAd, VControlUnitAd, VEnvVarAd, GetRowsetControlUnitEnvVar,
    UserError_TableControlUnitEnvVarNotExists, false)
EDITOR_CREATE_RELATION(VControlUnitNodeAd, VControlUnitAd, VNodeAd, GetRowsetControlUnitNode,
    UserError_TableControlUnitNodeNotExists, false)
EDITOR_CREATE_RELATION(VControlUnitGroupControlUnitAd, VControlUnitGroupAd, VControlUnitAd, GetRowsetGroupObject,
    Warning_TableControlUnitGroupControlUnitNotExists, StoresOnlySignalGroups(*this))
EDITOR_CREATE_RELATION(VMessageSignalGroupAd, VMessageAd, VSignalGroupAd, GetRowsetGroupObject,
    Warning_TableMessageSignalGroupNotExists, false)
EDITOR_CREATE_RELATION(VNetworkNodeAd, VNetworkAd, VNodeAd, GetRowsetNetworkNode,
    UserError_TableNetworkNodeNotExists, false)
EDITOR_CREATE_RELATION(VNetworkNodeGroupAd, VNetworkAd, VNodeGroupAd, GetRowsetGroupObject,
    Warning_TableNetworkNodeGroupNotExists, StoresOnlySignalGroups(*this))
EDITOR_CREATE_RELATION(VNodeTxMsgAd, VNodeAd, VMessageAd, GetRowsetNodeTxMsg, Warning_TableNodeTxMsgNotExists, false)
EDITOR_CREATE_RELATION(VNodeRxSigAd, VNodeAd, VSignalAd, GetRowsetNodeRxSig, Warning_TableNodeRxSigNotExists, false)
EDITOR_CREATE_RELATION(VNodeTxSigAd, VNodeAd, VSignalAd, GetRowsetNodeTxSig, Warning_TableNodeTxSigNotExists, false)
EDITOR_CREATE_RELATION(VNodeGroupNodeAd, VNodeGroupAd, VNodeAd, GetRowsetGroupObject,
    Warning_TableNodeGroupNodeNotExists, StoresOnlySignalGroups(*this))
EDITOR_CREATE_RELATION(VSignalGroupSignalGroupAd, VSignalGroupAd, VSignalGroupAd, GetRowsetGroupObject,
    Warning_TableSignalGroupSignalGroupNotExists, false)
EDITOR_CREATE_RELATION(VSignalGroupSignalAd, VSignalGroupAd, VMessageSignalAd, GetRowsetGroupObject,
    Warning_TableSignalGroupSignalNotExists, false)
EDITOR_CREATE_RELATION(VVehicleControlUnitAd, VVehicleAd, VControlUnitAd, GetRowsetVehicleControlUnit,
    UserError_TableVehicleControlUnitNotExists, false)
EDITOR_CREATE_RELATION(VVehicleControlUnitGroupAd, VVehicleAd, VControlUnitGroupAd, GetRowsetGroupObject,
    Warning_TableVehicleControlUnitGroupNotExists, StoresOnlySignalGroups(*this))
EDITOR_CREATE_RELATION(VVehicleNetworkAd, VVehicleAd, VNetworkAd, GetRowsetVehicleNetwork,
    UserError_TableVehicleNetworkNotExists, false)
#undef EDITOR_CREATE_RELATION

VValidationResultSet VSgbDatabase::CreateDataAdImp(
    VNodeAd& node, VMessageSignalAd& messageSignal, VNodeRxSignalAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetNodeRxSignal());
    if (!rowset)
        return Result(VValidationResult::UserError_TableNodeRxSignalNotExists);
    return StoreCreated(new VNodeRxSignalAd(rowset, node, messageSignal, *this), newDataAd);
}

VValidationResult VSgbDatabase::CreateDataAdImp(
    VNodeAd& node, VMessageSignalAd& messageSignal, VNodeAd& txNode, VNodeRxSignalAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetNodeRxSignal());
    if (!rowset || !rowset->IsBound(3))
        return Result(VValidationResult::UserError_TableNodeRxSignalNotExists);
    // The base object first: it is made when missing and marked as one with transmitters.
    VNodeRxSignalAd* base = FindSubObject(node, messageSignal);
    if (!base) {
        VValidationResultSet made = CreateDataAdImp(node, messageSignal, base);
        if (made.Type() != VValidationResult::Info_Ok)
            return made.ValidationResult();
    }
    if (base->GetTxNodeDbID().id != VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes) {
        VNodeRxSignalAd marked(*base);
        marked.SetBaseObjKind(true);
        const VValidationResult written = AssignRow(*base, marked, true);
        if (written.Code() >= 120)
            return written;
    }
    auto* created = new VNodeRxSignalAd(rowset, node, messageSignal, *this);
    created->SetTxNode(txNode);
    VValidationResultSet valResSet = InsertDataAdImp(*created);
    if (valResSet.Type() != VValidationResult::Info_Ok) {
        created->AddRef();
        created->Release();
        return valResSet.ValidationResult();
    }
    mNodeRxSignalSubObjList->AddDataAd(*created);
    newDataAd = created;
    return VValidationResult();
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VMessageAd& message, VSignalAd& signal, int startBit,
    VMessageSignalAd*& newDataAd, const std::vector<VMessageSignalAd*>* occupied, bool doNotStore)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetMessageSignal());
    if (!rowset)
        return Result(VValidationResult::UserError_TableMessageSignalNotExists);
    auto* created = new VMessageSignalAd(message, signal, rowset, *this);
    // A row to be stored with values of its own takes their start bit: no place is looked for.
    if (doNotStore || !dynamic_cast<const VMessageSignalAd*>(mCreateValues)) {
        if (startBit == -1)
            startBit = FindFreeStartBit(
                *created, occupied, GetCheckSmallSignalsByteBorder(), GetCheckLargeSignalsByteBorder());
        created->SetOffset(startBit, *this);
    }
    if (doNotStore) {
        newDataAd = created;
        return VValidationResultSet();
    }
    VValidationResultSet valResSet;
    valResSet.Append(StoreCreated(created, newDataAd));
    return valResSet;
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VMessageSignalAd& multiplexed, VMessageSignalAd& multiplexor,
    const std::string& valueRanges, VMultiplexExtAd*& newDataAd, bool doNotStore)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetMultiplexExt());
    if (!rowset)
        return Result(VValidationResult::Warning_TableMultiplexExtNotExists);
    auto* created = new VMultiplexExtAd(multiplexed, multiplexor, valueRanges, rowset, *this);
    if (doNotStore) {
        newDataAd = created;
        return VValidationResultSet();
    }
    VValidationResultSet valResSet;
    valResSet.Append(StoreCreated(created, newDataAd));
    return valResSet;
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(VNodeAd& txNode, VMessageSignalAd& messageSignal,
    VValueDescriptionAd& description, VNodeAd& rxNode, VVTEntryAd*& newDataAd, bool doNotStore)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetVTEntry());
    if (!rowset)
        return Result(VValidationResult::Warning_TableVTEntryNotExists);
    auto* created = new VVTEntryAd(rowset, txNode, messageSignal, description, rxNode, *this);
    if (doNotStore) {
        newDataAd = created;
        return VValidationResultSet();
    }
    VValidationResultSet valResSet;
    valResSet.Append(StoreCreated(created, newDataAd));
    return valResSet;
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(
    VSignalAd& packetSignal, VSignalAd& subSignal, int startBit, VSignalSubsignalAd*& newDataAd, bool doNotStore)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetGroupObject());
    if (!rowset)
        return Result(VValidationResult::Warning_TableMessageSignalGroupNotExists);
    auto* created = new VSignalSubsignalAd(rowset, packetSignal, subSignal, *this);
    if (CheckSubsignalRange(startBit, subSignal).Code() < 120)
        created->SetBitOffset(startBit);
    if (doNotStore) {
        newDataAd = created;
        return VValidationResultSet();
    }
    VValidationResultSet valResSet;
    valResSet.Append(StoreCreated(created, newDataAd));
    return valResSet;
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(
    const std::array<VDataAdRoot*, 7>& parts, VGatewaySignalAd*& newDataAd, bool doNotStore)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetGatewaySignal());
    if (!rowset)
        return Result(VValidationResult::Warning_TableGatewaySignalNotExists);
    auto* created = new VGatewaySignalAd(rowset, parts, *this);
    if (doNotStore) {
        newDataAd = created;
        return VValidationResultSet();
    }
    VValidationResultSet valResSet;
    valResSet.Append(StoreCreated(created, newDataAd));
    return valResSet;
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(
    VDataAdRoot& object, VValueTableAd& valueTable, VObjectValueTableAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetObjectValueTable());
    if (!rowset)
        return Result(VValidationResult::UserError_TableObjectValueTableNotExists);
    auto* created = new VObjectValueTableAd(rowset, *this);
    if (object.GetObjectType() == 10 || object.GetObjectType() == 20)
        created->SetObjectType(object.GetObjectType());
    created->SetObjectKey(*object.GetDbID());
    created->SetValueTableKey(*valueTable.GetDbID());
    VValidationResultSet valResSet = InsertDataAdImp(*created);
    if (valResSet.Type() != VValidationResult::Info_Ok) {
        created->AddRef();
        created->Release();
        return valResSet;
    }
    // Both ends must be this database's.
    if (!FindValueTable(*created->GetValueTableKey()))
        BrokenCreatedKey(rowset->GetTableName(), mSigbaseSession->GetRowsetValueTable().GetTableName(),
            created->GetValueTableKey()->id, __LINE__);
    if (!FindObjectByKey(created->GetLinkedObjectType(), *created->GetObjectKey()))
        BrokenCreatedKey(rowset->GetTableName(), GetObjectTypeText(created->GetLinkedObjectType()),
            created->GetObjectKey()->id, __LINE__);
    ListCreated(*created);
    newDataAd = created;
    return valResSet;
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(
    VValueTableAd& valueTable, std::int32_t value, const std::string& text, VValueDescriptionAd*& newDataAd)
{
    newDataAd = nullptr;
    auto* rowset = OpenTable(mSigbaseSession->GetRowsetValueDescription());
    if (!rowset)
        return Result(VValidationResult::UserError_TableValueDescriptionNotExists);
    auto* created = new VValueDescriptionAd(rowset, *this);
    created->SetValueTableKey(*valueTable.GetDbID());
    created->GetRow().value.Set(value, DBSTATUS_S_OK);
    created->GetRow().description.Set(text, DBSTATUS_S_OK);
    created->SetValueTableAd(&valueTable);
    return StoreCreated(created, newDataAd);
}

// Attribute values.

namespace {

/// The definition's check of the value: the number for the numeric and enumeration types, the text
/// for the text types (a text over the column's 255 bytes is refused like a long one).
VValidationResult CheckAttributeValue(const VAttrDefAd& definition, double number, const std::string& text)
{
    switch (definition.GetValueType()) {
    case 0:
    case 1:
    case 3:
    case 4:
        return VAttrValAd::ValidateNumberValue(definition, number, definition.GetName());
    case 2:
    case 5: {
        int code = CheckText(text, false);
        if (code < 120 && text.size() > 255)
            code = 187;
        return VValidationResult(code);
    }
    default: {
        char trace[256];
        std::snprintf(trace, sizeof trace, VResString(33167).c_str(), definition.GetValueType(),
            "attrDefAd->GetValueType()", kDatabaseSource, __LINE__);
        OutputDebugText(trace);
        VValidationResult unexpected(VValidationResult::RuntimeError_UnexpectedCase);
        TraceValidationResult(unexpected, "valRes", kDatabaseSource, __LINE__);
        return unexpected;
    }
    }
}

} // namespace

bool VSgbDatabase::HasAttrValTableFor(const VDataAdRoot& object, const VAttrDefAd& definition)
{
    return GetAttrValRowset(object, definition).GetRowset() != nullptr;
}

VValidationResultSet VSgbDatabase::MakeDefaultAttrValAd(const VSgbKey& object, const VSgbKey& definition,
    VAttrValAd*& newDataAd, const VSgbKey& optKey1, const VSgbKey& optKey2)
{
    newDataAd = nullptr;
    auto& valueRowset = mSigbaseSession->GetRowsetAttrVal();
    VAttrDefAd* def = FindAttrDefByKey(definition);
    if (!def)
        BrokenCreatedKey(valueRowset.GetTableName(), mSigbaseSession->GetRowsetAttrDef().GetTableName(),
            definition.id, __LINE__);
    VDataAdRoot* target = FindObject(def->GetAttrObjectType(), object, optKey1, optKey2);
    if (!target)
        BrokenCreatedKey(valueRowset.GetTableName(), GetObjectTypeText(def->GetAttrObjectType()), object.id, __LINE__);
    VSgbRowsetAttrVal& rowset = GetAttrValRowset(*target, *def);
    if (!rowset.GetRowset())
        return Result(81).AddParam(def->GetName()).AddParam(GetObjectTypeText(def->GetAttrObjectType()));
    newDataAd = new VAttrValAd(*target, *def, def->GetNumberValue(), def->GetDefaultString(), &rowset, *this);
    return VValidationResultSet();
}

VValidationResultSet VSgbDatabase::CreateDataAdImp(const VSgbKey& object, const VSgbKey& definition,
    double number, const std::string& text, VAttrValAd*& newDataAd, const VSgbKey& optKey1, const VSgbKey& optKey2)
{
    newDataAd = nullptr;
    auto& valueRowset = mSigbaseSession->GetRowsetAttrVal();
    VAttrDefAd* def = FindAttrDefByKey(definition);
    if (!def)
        BrokenCreatedKey(valueRowset.GetTableName(), mSigbaseSession->GetRowsetAttrDef().GetTableName(),
            definition.id, __LINE__);
    const VValidationResult checked = CheckAttributeValue(*def, number, text);
    if (checked.Code() >= 120)
        return checked;
    VDataAdRoot* target = FindObject(def->GetAttrObjectType(), object, optKey1, optKey2);
    if (!target)
        BrokenCreatedKey(valueRowset.GetTableName(), GetObjectTypeText(def->GetAttrObjectType()), object.id, __LINE__);
    VSgbRowsetAttrVal& rowset = GetAttrValRowset(*target, *def);
    if (!rowset.GetRowset())
        return Result(81).AddParam(def->GetName()).AddParam(GetObjectTypeText(def->GetAttrObjectType()));
    auto* created = new VAttrValAd(*target, *def, number, text, &rowset, *this);
    VValidationResultSet valResSet = InsertDataAdImp(*created);
    if (valResSet.Type() != VValidationResult::Info_Ok) {
        created->AddRef();
        created->Release();
        return valResSet;
    }
    if (VSgbAttribute* attribute = target->FindAttribute(*def))
        attribute->SetAttrValAd(created);
    mAttrVals->AddDataAd(*created);
    def->AddValue(*created);
    newDataAd = created;
    return valResSet;
}

VValidationResultSet VSgbDatabase::ConvertMultiplexorGroupsToValueTables(
    VSgbDatabase& source, const MessageSignalTest& filter, const MessageSignalTest& secondFilter)
{
    VValidationResultSet result;
    const VSgbDataAdList<VMessageSignalGroupAd>& groupRows = source.GetMessageSignalGroupList();
    const bool anyMultiplexorGroup = std::any_of(groupRows.begin(), groupRows.end(),
        [](const VMessageSignalGroupAd* row) { return row->IsMultiplexorGroup(); });
    if (!anyMultiplexorGroup || !ProviderCanSave())
        return result;
    std::vector<VMessageSignalAd*> accepted;
    for (VMessageSignalAd* ms : source.GetMessageSignalList())
        if (filter(*ms))
            accepted.push_back(ms);
    std::vector<VMessageSignalAd*> kept;
    for (VMessageSignalAd* ms : accepted)
        if (secondFilter(*ms))
            kept.push_back(ms);
    std::set<DB_ID> converted;
    for (VMessageSignalAd* ms : kept) {
        if (!ms->IsMultiplexor())
            continue;
        VSignalAd& sourceSignal = ms->GetSignalAd();
        const DB_ID signalId = sourceSignal.GetDbID()->id;
        VSignalAd* signal = FindInSignalCounterparts(signalId);
        if (!signal || converted.count(signalId) || source.FindValueTableOfObject(sourceSignal))
            continue;
        // The first group row of the message, whatever its group's type.
        const auto row = std::find_if(groupRows.begin(), groupRows.end(),
            [ms](const VMessageSignalGroupAd* r) { return r->IsParent(ms->GetMessageAd()); });
        if (row == groupRows.end())
            continue;
        VSignalGroupAd& group = (*row)->GetSignalGroupAd();
        VValueTableAd* table = nullptr;
        result.Append(CreateDataAdImp(table));
        if (!table)
            continue;
        converted.insert(signalId);
        // A name that is no valid symbol leaves the table's own.
        table->SetName(group.GetName());
        result.Add(AssignDataAd(*table, *table, true));
        for (VSignalGroupSignalGroupAd* nested : source.GetSignalGroupSignalGroupList()) {
            if (!nested->IsParent(group))
                continue;
            VValueDescriptionAd* description = nullptr;
            result.Append(
                CreateDataAdImp(*table, nested->GetObjectValue(), nested->GetChildGroupAd().GetName(), description));
        }
        VObjectValueTableAd* link = nullptr;
        result.Append(CreateDataAdImp(*signal, *table, link));
    }
    return result;
}

bool VSgbDatabase::HasExtendedMultiplexing() const
{
    return ProviderCanSave() ? mHasExtMultiplexingData : !mMultiplexExtensions->empty();
}

// The polymorphic create entry point: the request's table and parts in the order of the command's
// fields.

namespace {

template <typename T> T* PartAs(const VSgbCreateRequest& request, std::size_t index)
{
    if (index >= request.parts.size())
        return nullptr;
    return dynamic_cast<T*>(request.parts[index]);
}

/// The set's summary and the made object; made is read only here, after the creation ran.
template <typename Ad>
VValidationResult Summary(const VValidationResultSet& set, Ad* const& made, VDataAdRoot*& newObject)
{
    newObject = made;
    return set.ValidationResult();
}

} // namespace

VValidationResult VSgbDatabase::CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject)
{
    newObject = nullptr;
    // Served by the kind's create below; whatever it leaves untaken goes with this request.
    struct ValuesScope
    {
        const VDataAdRoot*& slot;
        ~ValuesScope() { slot = nullptr; }
    } const valuesScope { mCreateValues };
    mCreateValues = request.values;
    const auto& r = request;
    // Two parts of the named kinds, or null.
    auto pair = [&r]<typename A, typename B>(A*& a, B*& b) {
        a = PartAs<A>(r, 0);
        b = PartAs<B>(r, 1);
        return a && b;
    };
    switch (r.objectType) {
    case 11: {
        VAttrDefAd* made = nullptr;
        return Summary(CreateDataAdImp(made, r.integer), made, newObject);
    }
    case 4: {
        if (r.parts.empty()) {
            VControlUnitAd* made = nullptr;
            return Summary(CreateDataAdImp(made), made, newObject);
        }
        break;
    }
    case 20: {
        VEnvVarAd* made = nullptr;
        return Summary(CreateDataAdImp(made), made, newObject);
    }
    case 8: {
        VMessageAd* made = nullptr;
        return Summary(CreateDataAdImp(made), made, newObject);
    }
    case 2: {
        VNetworkAd* made = nullptr;
        return Summary(CreateDataAdImp(made, r.restoring), made, newObject);
    }
    case 6: {
        VNodeAd* made = nullptr;
        return Summary(CreateDataAdImp(made), made, newObject);
    }
    case 14: {
        VNodeGroupAd* made = nullptr;
        return Summary(CreateDataAdImp(made), made, newObject);
    }
    case 10: {
        VSignalAd* made = nullptr;
        return Summary(CreateDataAdImp(made), made, newObject);
    }
    case 17: {
        VSignalGroupAd *parent = nullptr, *child = nullptr;
        if (pair(parent, child)) {
            VSignalGroupSignalGroupAd* made = nullptr;
            return Summary(CreateDataAdImp(*parent, *child, made), made, newObject);
        }
        VSignalGroupAd* made = nullptr;
        return Summary(CreateDataAdImp(made), made, newObject);
    }
    case 22: {
        VValueTableAd* made = nullptr;
        return Summary(CreateDataAdImp(made), made, newObject);
    }
    case 0: {
        VVehicleAd* made = nullptr;
        return Summary(CreateDataAdImp(made), made, newObject);
    }
    case 29: {
        VControlUnitGroupAd* made = nullptr;
        return Summary(CreateDataAdImp(made), made, newObject);
    }
#define EDITOR_CREATE_PAIR_CASE(type, Ad, A, B)                                                              \
    case type: {                                                                                             \
        A* a = nullptr;                                                                                      \
        B* b = nullptr;                                                                                      \
        if (!pair(a, b))                                                                                     \
            break;                                                                                           \
        Ad* made = nullptr;                                                                                  \
        return Summary(CreateDataAdImp(*a, *b, made), made, newObject);                                      \
    }
        EDITOR_CREATE_PAIR_CASE(21, VControlUnitEnvVarAd, VControlUnitAd, VEnvVarAd)
        EDITOR_CREATE_PAIR_CASE(5, VControlUnitNodeAd, VControlUnitAd, VNodeAd)
        EDITOR_CREATE_PAIR_CASE(30, VControlUnitGroupControlUnitAd, VControlUnitGroupAd, VControlUnitAd)
        EDITOR_CREATE_PAIR_CASE(19, VMessageSignalGroupAd, VMessageAd, VSignalGroupAd)
        EDITOR_CREATE_PAIR_CASE(3, VNetworkNodeAd, VNetworkAd, VNodeAd)
        EDITOR_CREATE_PAIR_CASE(16, VNetworkNodeGroupAd, VNetworkAd, VNodeGroupAd)
        EDITOR_CREATE_PAIR_CASE(35, VNodeTxMsgAd, VNodeAd, VMessageAd)
        EDITOR_CREATE_PAIR_CASE(33, VNodeRxSigAd, VNodeAd, VSignalAd)
        EDITOR_CREATE_PAIR_CASE(34, VNodeTxSigAd, VNodeAd, VSignalAd)
        EDITOR_CREATE_PAIR_CASE(15, VNodeGroupNodeAd, VNodeGroupAd, VNodeAd)
        EDITOR_CREATE_PAIR_CASE(18, VSignalGroupSignalAd, VSignalGroupAd, VMessageSignalAd)
        EDITOR_CREATE_PAIR_CASE(13, VVehicleControlUnitAd, VVehicleAd, VControlUnitAd)
        EDITOR_CREATE_PAIR_CASE(31, VVehicleControlUnitGroupAd, VVehicleAd, VControlUnitGroupAd)
        EDITOR_CREATE_PAIR_CASE(1, VVehicleNetworkAd, VVehicleAd, VNetworkAd)
        EDITOR_CREATE_PAIR_CASE(24, VObjectValueTableAd, VDataAdRoot, VValueTableAd)
#undef EDITOR_CREATE_PAIR_CASE
    case 7: {
        VNodeAd* node = nullptr;
        VMessageSignalAd* ms = nullptr;
        if (!pair(node, ms))
            break;
        VNodeRxSignalAd* made = nullptr;
        if (VNodeAd* tx = PartAs<VNodeAd>(r, 2)) {
            const VValidationResult result = CreateDataAdImp(*node, *ms, *tx, made);
            newObject = made;
            return result;
        }
        return Summary(CreateDataAdImp(*node, *ms, made), made, newObject);
    }
    case 9: {
        VMessageAd* message = nullptr;
        VSignalAd* signal = nullptr;
        if (!pair(message, signal))
            break;
        VMessageSignalAd* made = nullptr;
        return Summary(CreateDataAdImp(*message, *signal, r.integer, made), made, newObject);
    }
    case 39: {
        VSignalAd *packet = nullptr, *sub = nullptr;
        if (!pair(packet, sub))
            break;
        VSignalSubsignalAd* made = nullptr;
        return Summary(CreateDataAdImp(*packet, *sub, r.integer, made), made, newObject);
    }
    case 45: {
        VMessageSignalAd *multiplexed = nullptr, *multiplexor = nullptr;
        if (!pair(multiplexed, multiplexor))
            break;
        VMultiplexExtAd* made = nullptr;
        return Summary(CreateDataAdImp(*multiplexed, *multiplexor, r.text, made, r.flag), made, newObject);
    }
    case 41: {
        VNodeAd* tx = PartAs<VNodeAd>(r, 0);
        VMessageSignalAd* ms = PartAs<VMessageSignalAd>(r, 1);
        VValueDescriptionAd* description = PartAs<VValueDescriptionAd>(r, 2);
        VNodeAd* rx = PartAs<VNodeAd>(r, 3);
        if (!tx || !ms || !description || !rx)
            break;
        VVTEntryAd* made = nullptr;
        return Summary(CreateDataAdImp(*tx, *ms, *description, *rx, made), made, newObject);
    }
    case 40: {
        if (r.parts.size() != 7)
            break;
        std::array<VDataAdRoot*, 7> parts {};
        std::copy(r.parts.begin(), r.parts.end(), parts.begin());
        VGatewaySignalAd* made = nullptr;
        return Summary(CreateDataAdImp(parts, made), made, newObject);
    }
    case 23: {
        VValueTableAd* table = PartAs<VValueTableAd>(r, 0);
        if (!table)
            break;
        VValueDescriptionAd* made = nullptr;
        return Summary(CreateDataAdImp(*table, r.integer, r.text, made), made, newObject);
    }
    case 12: {
        if (r.keys.size() < 2)
            break;
        VAttrValAd* made = nullptr;
        const VSgbKey& opt1 = r.keys.size() > 2 ? r.keys[2] : NoKey();
        const VSgbKey& opt2 = r.keys.size() > 3 ? r.keys[3] : NoKey();
        return Summary(CreateDataAdImp(r.keys[0], r.keys[1], r.number, r.text, made, opt1, opt2), made, newObject);
    }
    default:
        break;
    }
    VValidationResult unexpected(VValidationResult::RuntimeError_Unspecified);
    TraceValidationResult(unexpected, "CreateDataAdImp", kDatabaseSource, __LINE__);
    return unexpected;
}

} // namespace editor
