// Copying a named object within its database: a free copy name, a new object of the kind, the source's
// row values under the new key and name, written to the new row. Relations, attribute values and
// version information of the source are not copied. Copying the attribute values of an object from
// another database.
#include "editor/data/database.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/internal/source_name.h"
#include "editor/database/session.h"
#include "editor/globals/code_texts.h"
#include "editor/shell/assertion.h"

#include <string>
#include <type_traits>

namespace editor {

namespace {

/// Codes from here on are errors.
constexpr int kCopyErrorCode = 120;

/// How the write of the copied values is judged.
enum class CopyWriteCheck {
    Collected, ///< added to the result, not judged (attribute definitions)
    WriteOk, ///< the write itself must answer Info_Ok (networks, vehicles)
    SetOk, ///< added to the result, which must then be empty (the other kinds)
};

/// The copy of one kind: create makes the new object (its set), check judges the final write.
template <typename Ad, typename Create>
VValidationResultSet CopyNamedObject(VSgbDatabase& database, const Ad& source, Ad*& newDataAd, Create&& create,
    CopyWriteCheck check, const char* checkText)
{
    newDataAd = nullptr;
    std::string newName;
    const int nameCode = database.DataAdList(source).MakeCopyName(source.GetName(), newName);
    if (nameCode >= kCopyErrorCode) {
        const VValidationResult refused(nameCode);
        TraceValidationResult(refused, "valRes", kDatabaseSource, __LINE__);
        return VValidationResultSet(refused);
    }

    VValidationResultSet valResSet;
    Ad* made = nullptr;
    valResSet.Append(create(made));
    if (valResSet.Type() >= kCopyErrorCode || !made) {
        TraceValidationResult(valResSet.ValidationResult(), "valResSet", kDatabaseSource, __LINE__);
        return valResSet;
    }

    // Takes back what could not be completed: the new row and adapter go again.
    const auto createdRow = made->GetRow();
    auto withdraw = [&database, made, &createdRow] {
        made->GetRow() = createdRow;
        database.DeleteDataAdImp(*made);
    };

    const VSgbKey key = *made->GetDbID();
    made->GetRow() = source.GetRow();
    made->SetKey(key.id, key.status);
    const VValidationResultSet named = made->SetName(newName);
    if (named.Type() >= kCopyErrorCode) {
        // A name cut to its last characters that the kind's rules refuse: no copy under the source's
        // name is left behind.
        withdraw();
        valResSet.Append(named);
        return valResSet;
    }
    if constexpr (std::is_same_v<Ad, VMessageAd>)
        if (database.HasNodeTxMsgTable())
            made->SetTransmitter(nullptr);

    const VValidationResult written = database.AssignDataAdImp(*made, *made, true);
    switch (check) {
    case CopyWriteCheck::Collected:
        valResSet.Add(written);
        if (written.Code() >= kCopyErrorCode) {
            withdraw();
            return valResSet;
        }
        break;
    case CopyWriteCheck::WriteOk:
        if (written.Code() != VValidationResult::Info_Ok) {
            withdraw();
            AssertFailed(checkText, kDatabaseSource, __LINE__);
        }
        break;
    case CopyWriteCheck::SetOk:
        valResSet.Add(written);
        if (valResSet.Type() != VValidationResult::Info_Ok) {
            withdraw();
            AssertFailed(checkText, kDatabaseSource, __LINE__);
        }
        break;
    }
    newDataAd = made;
    TraceValidationResult(valResSet.ValidationResult(), "valResSet", kDatabaseSource, __LINE__);
    return valResSet;
}

constexpr const char* kCopySetCheck = "valResSet.IsOk()";

} // namespace

VValidationResultSet VSgbDatabase::CopyDataAdImp(const VAttrDefAd& source, VAttrDefAd*& newDataAd)
{
    const int objectType = source.GetAttrObjectType();
    return CopyNamedObject(
        *this, source, newDataAd, [this, objectType](VAttrDefAd*& made) { return CreateDataAdImp(made, objectType); },
        CopyWriteCheck::Collected, "");
}

#define EDITOR_COPY_NAMED(Ad, check, text)                                                                   \
    VValidationResultSet VSgbDatabase::CopyDataAdImp(const Ad& source, Ad*& newDataAd)                       \
    {                                                                                                        \
        return CopyNamedObject(                                                                              \
            *this, source, newDataAd, [this](Ad*& made) { return CreateDataAdImp(made); }, check, text);     \
    }
EDITOR_COPY_NAMED(VControlUnitAd, CopyWriteCheck::SetOk, kCopySetCheck)
EDITOR_COPY_NAMED(VControlUnitGroupAd, CopyWriteCheck::SetOk, kCopySetCheck)
EDITOR_COPY_NAMED(VEnvVarAd, CopyWriteCheck::SetOk, kCopySetCheck)
EDITOR_COPY_NAMED(VMessageAd, CopyWriteCheck::SetOk, kCopySetCheck)
EDITOR_COPY_NAMED(VNetworkAd, CopyWriteCheck::WriteOk,
    "AssignDataAdImp( *newNetworkAd, *newNetworkAd ) == VValidationResult::Info_Ok")
EDITOR_COPY_NAMED(VNodeAd, CopyWriteCheck::SetOk, kCopySetCheck)
EDITOR_COPY_NAMED(VNodeGroupAd, CopyWriteCheck::SetOk, kCopySetCheck)
EDITOR_COPY_NAMED(VSignalAd, CopyWriteCheck::SetOk, kCopySetCheck)
EDITOR_COPY_NAMED(VSignalGroupAd, CopyWriteCheck::SetOk, kCopySetCheck)
EDITOR_COPY_NAMED(VValueTableAd, CopyWriteCheck::SetOk, kCopySetCheck)
EDITOR_COPY_NAMED(VVehicleAd, CopyWriteCheck::WriteOk,
    "AssignDataAdImp( *newVehicleAd, *newVehicleAd ) == VValidationResult::Info_Ok")
#undef EDITOR_COPY_NAMED

namespace {

/// The typed copy of the source's class, its summary and the made object.
template <typename Ad>
VValidationResult CopyOfClass(VSgbDatabase& database, const VDataAdRoot& source, VDataAdRoot*& newObject)
{
    // A relation may share its object type with a kind of named objects: it has no copy.
    const auto* typed = dynamic_cast<const Ad*>(&source);
    if (!typed)
        return VValidationResult(VValidationResult::RuntimeError_Unspecified);
    Ad* made = nullptr;
    const VValidationResultSet set = database.CopyDataAdImp(*typed, made);
    newObject = made;
    return set.ValidationResult();
}

} // namespace

VValidationResult VSgbDatabase::CopyDataAdImp(const VDataAdRoot& source, VDataAdRoot*& newObject)
{
    newObject = nullptr;
    switch (source.GetObjectType()) {
    case 0:
        return CopyOfClass<VVehicleAd>(*this, source, newObject);
    case 2:
        return CopyOfClass<VNetworkAd>(*this, source, newObject);
    case 4:
        return CopyOfClass<VControlUnitAd>(*this, source, newObject);
    case 6:
        return CopyOfClass<VNodeAd>(*this, source, newObject);
    case 8:
        return CopyOfClass<VMessageAd>(*this, source, newObject);
    case 10:
        return CopyOfClass<VSignalAd>(*this, source, newObject);
    case 11:
        return CopyOfClass<VAttrDefAd>(*this, source, newObject);
    case 14:
        return CopyOfClass<VNodeGroupAd>(*this, source, newObject);
    case 17:
        return CopyOfClass<VSignalGroupAd>(*this, source, newObject);
    case 20:
        return CopyOfClass<VEnvVarAd>(*this, source, newObject);
    case 22:
        return CopyOfClass<VValueTableAd>(*this, source, newObject);
    case 29:
        return CopyOfClass<VControlUnitGroupAd>(*this, source, newObject);
    default:
        return VValidationResult(VValidationResult::RuntimeError_Unspecified);
    }
}

// Attribute values from another database.

VValidationResultSet VSgbDatabase::CopyAttrValues(VSgbDatabase& source, std::int32_t objectType,
    const VSgbKey& object, const VSgbKey& optKey1, const VSgbKey& optKey2, VDataAdRoot& destination)
{
    VValidationResultSet valResSet;
    if (source.GetAttrDefList().empty())
        return valResSet;
    for (VAttrDefAd* sourceDef : source.GetAttrDefList()) {
        if (sourceDef->GetAttrObjectType() != objectType)
            continue;
        VAttrDefAd* definition = FindAttrDefByKey(*sourceDef->GetDbID());
        if (!definition || !(*definition->GetDbID() == *sourceDef->GetDbID()))
            continue;
        VAttrValAd* value = source.FindAttributeValue(object, *sourceDef->GetDbID(), optKey1, optKey2);
        VAttrValAd* created = nullptr;
        if (value) {
            VSgbRowsetAttrVal& rowset = GetAttrValRowset(destination, *definition);
            if (!rowset.GetRowset())
                return VValidationResultSet(VValidationResult(81)
                        .AddParam(sourceDef->GetName())
                        .AddParam(GetObjectTypeText(objectType)));
            // The source's row carries the keys, the number and the text with their statuses.
            created = new VAttrValAd(value->GetRow(), *definition, &rowset, *this);
            created->SetObjectAd(&destination);
            VValidationResultSet inserted = InsertDataAdImp(*created);
            if (inserted.Type() != VValidationResult::Info_Ok) {
                created->AddRef();
                created->Release();
                return inserted;
            }
            if (definition->GetValueType() == AttrValueType_File && !ProviderCanSave())
                value->CopyFileContent(*created);
            mAttrVals->AddDataAd(*created);
            definition->AddValue(*created);
        }
        destination.AddAttribute(VSgbAttribute(definition, created));
    }
    return valResSet;
}

VValidationResultSet VSgbDatabase::CopyAttrValuesOfObject(
    VSgbDatabase& source, std::int32_t objectType, const VSgbKey& object, VDataAdRoot& destination)
{
    return CopyAttrValues(source, objectType, object, NoKey(), NoKey(), destination);
}

VValidationResultSet VSgbDatabase::CopyAttrValuesOfNodeRxSig(
    VSgbDatabase& source, const VNodeRxSigAd& relation, VDataAdRoot& destination)
{
    VValidationResultSet valResSet;
    valResSet.Append(CopyAttrValues(source, 33, *relation.GetDbID(), *relation.GetOptID1(), NoKey(), destination));
    return valResSet;
}

VValidationResultSet VSgbDatabase::CopyAttrValuesOfNodeTxSig(
    VSgbDatabase& source, const VNodeTxSigAd& relation, VDataAdRoot& destination)
{
    VValidationResultSet valResSet;
    valResSet.Append(CopyAttrValues(source, 34, *relation.GetDbID(), *relation.GetOptID1(), NoKey(), destination));
    return valResSet;
}

} // namespace editor
