// Delete commands: remove one object or relation, keeping a full copy so that Undo can put it back.
#pragma once

#include "editor/commands/create_command.h"

#include <type_traits>
#include <vector>

namespace editor {

/// The adapters a relation ties, in the order its create operation takes them.
template <typename Ad> std::vector<VDataAdRoot*> RelatedPartsOf(const Ad& copy)
{
    if constexpr (requires { copy.GetFirstAd(); })
        return { copy.GetFirstAd(), copy.GetSecondAd() };
    else if constexpr (requires { copy.GetParentObjectAd(); })
        return { copy.GetParentObjectAd(), copy.GetMemberObjectAd() };
    else if constexpr (std::is_same_v<Ad, VNodeRxSignalAd>)
        return { &copy.GetNodeAd(), &copy.GetMessageSignalAd() };
    else if constexpr (std::is_same_v<Ad, VMessageSignalAd>)
        return { &copy.GetMessageAd(), &copy.GetSignalAd() };
    else if constexpr (std::is_same_v<Ad, VMultiplexExtAd>)
        return { &copy.GetMultiplexedSignalAd(), &copy.GetMultiplexorAd() };
    else if constexpr (std::is_same_v<Ad, VGatewaySignalAd>)
        return { copy.GetParts().begin(), copy.GetParts().end() };
    else if constexpr (std::is_same_v<Ad, VObjectValueTableAd>) {
        // The link holds keys only: its two ends as the database has them now.
        const VSgbDatabase& database = *copy.GetDatabase();
        return { database.FindObjectByKey(copy.GetLinkedObjectType(), *copy.GetObjectKey()),
            database.FindValueTable(*copy.GetValueTableKey()) };
    }
    else
        return {};
}

template <typename Ad> class VSgbDeleteCommand : public VSgbDocumentCommand
{
public:
    /// Copies the object now: construct the command right before it is done.
    VSgbDeleteCommand(VSgbDocument& document, Ad& object)
        : VSgbDocumentCommand(document)
        , mDeletedObject(&object)
        , mCopiedObject(object)
    {
    }

    /// Registers when asked, marks the document modified, tells the views the object goes and deletes
    /// it. A delete that fails leaves the object in the database: the views get it back with a created
    /// hint and Undo restores nothing.
    VValidationResultSet Do(bool registerCommand) override
    {
        VValidationResultSet valResSet;
        VSgbDocumentCommand::Do(registerCommand);
        {
            const VSgbUpdateHint hint(VSgbUpdateHint::Deleted, *mDeletedObject, GetDatabase());
            mDocument->UpdateAllViews(hint);
            valResSet.Add(GetDatabase().DeleteDataAdImp(*mDeletedObject));
            mDoFailed = valResSet.Type() >= 120;
            if (mDoFailed)
                SendUpdateHint(*mDocument, VSgbUpdateHint::Created, *mDeletedObject);
        }
        TraceCommandResult(valResSet.Type() >= 120 ? 33164 : 33165, valResSet.Type(), "valResSet",
            "Database\\SgbCommand", 600);
        return valResSet;
    }

    /// Puts the modified flag back and re-creates the object from the copy (nothing after a failed Do).
    VValidationResultSet Undo() override
    {
        VSgbDocumentCommand::Undo();
        if (mDoFailed)
            return VValidationResultSet();
        VValidationResultSet result = RestoreObject(mCopiedObject);
        TraceCommandResult(33165, result.Type(), "RestoreObject(mCopiedObject)", "Database\\SgbCommand", 640);
        return result;
    }

    const Ad& GetCopiedObject() const { return mCopiedObject; }
    /// Whether the last Do left the object in the database.
    bool DoFailed() const { return mDoFailed; }

protected:
    virtual VValidationResultSet RestoreObject(Ad& copy) = 0;

    /// Creates the object again (relations with the adapters the copy holds), writes the copy's values
    /// onto it with its keys and tells the views.
    VValidationResultSet RestoreThrough(Ad& copy, std::vector<VDataAdRoot*> parts)
    {
        VSgbCreateRequest request;
        request.objectType = ObjectTypeOf<Ad>();
        request.parts = std::move(parts);
        if constexpr (std::is_same_v<Ad, VAttrValAd>) {
            // A value is created by its object, definition and optional keys, with its number and text.
            const VAttrVal& row = copy.GetRow();
            request.keys = { row.objectId, row.attributeDefinition, row.optObjectId1, row.optObjectId2 };
            request.number = copy.GetNumberValue();
            request.text = copy.GetStringValue();
        } else {
            request.keys = { *copy.GetDbID(), *copy.GetOptID1(), *copy.GetOptID2() };
        }
        VDataAdRoot* created = nullptr;
        VValidationResultSet valResSet(GetDatabase().CreateDataAdImp(request, created));
        SgbAssert(created != nullptr, "newObject", "Database\\SgbCommand", 660);
        valResSet.Add(GetDatabase().AssignDataAdImp(*created, copy, true));
        SendUpdateHint(*mDocument, VSgbUpdateHint::Created, *created);
        TraceCommandResult(33165, valResSet.Type(), "valResSet", "Database\\SgbCommand", 670);
        return valResSet;
    }

    Ad* mDeletedObject;
    Ad mCopiedObject;
    bool mDoFailed = false;
};

/// The main tables: restored from a default row.
template <typename Ad> class VSgbDeleteCommandEx : public VSgbDeleteCommand<Ad>
{
public:
    using VSgbDeleteCommand<Ad>::VSgbDeleteCommand;

protected:
    VValidationResultSet RestoreObject(Ad& copy) override { return this->RestoreThrough(copy, {}); }
};

using VSgbDeleteAttrDefCommand = VSgbDeleteCommandEx<VAttrDefAd>;
using VSgbDeleteControlUnitCommand = VSgbDeleteCommandEx<VControlUnitAd>;
using VSgbDeleteEnvVarCommand = VSgbDeleteCommandEx<VEnvVarAd>;
using VSgbDeleteMessageCommand = VSgbDeleteCommandEx<VMessageAd>;
using VSgbDeleteNetworkCommand = VSgbDeleteCommandEx<VNetworkAd>;
using VSgbDeleteNodeCommand = VSgbDeleteCommandEx<VNodeAd>;
using VSgbDeleteNodeGroupCommand = VSgbDeleteCommandEx<VNodeGroupAd>;
using VSgbDeleteSignalCommand = VSgbDeleteCommandEx<VSignalAd>;
using VSgbDeleteSignalGroupCommand = VSgbDeleteCommandEx<VSignalGroupAd>;
using VSgbDeleteValueTableCommand = VSgbDeleteCommandEx<VValueTableAd>;
using VSgbDeleteVehicleCommand = VSgbDeleteCommandEx<VVehicleAd>;

// Relations: restored with the adapters the copy holds.
#define SGB_DELETE_RELATION_COMMAND(Name, Ad)                                                                \
    class Name : public VSgbDeleteCommand<Ad>                                                                \
    {                                                                                                        \
    public:                                                                                                  \
        using VSgbDeleteCommand<Ad>::VSgbDeleteCommand;                                                      \
                                                                                                             \
    protected:                                                                                               \
        VValidationResultSet RestoreObject(Ad& copy) override                                                \
        {                                                                                                    \
            return RestoreThrough(copy, RelatedPartsOf(copy));                                               \
        }                                                                                                    \
    };

SGB_DELETE_RELATION_COMMAND(VSgbDeleteAttrValCommand, VAttrValAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteControlUnitEnvVarCommand, VControlUnitEnvVarAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteControlUnitNodeCommand, VControlUnitNodeAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteGatewaySignalCommand, VGatewaySignalAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteMessageSignalBase, VMessageSignalAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteMessageSignalGroupCommand, VMessageSignalGroupAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteMultiplexExtCommand, VMultiplexExtAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteNetworkNodeCommand, VNetworkNodeAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteNetworkNodeGroupCommand, VNetworkNodeGroupAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteNodeGroupNodeCommand, VNodeGroupNodeAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteNodeRxSigCommand, VNodeRxSigAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteNodeRxSignalBase, VNodeRxSignalAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteNodeTxMsgCommand, VNodeTxMsgAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteNodeTxSigCommand, VNodeTxSigAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteObjectValueTableCommand, VObjectValueTableAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteSignalGroupSignalCommand, VSignalGroupSignalAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteSignalGroupSignalGroupCommand, VSignalGroupSignalGroupAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteSignalSubsignalBase, VSignalSubsignalAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteVTEntryCommand, VVTEntryAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteValueDescriptionCommand, VValueDescriptionAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteVehicleControlUnitCommand, VVehicleControlUnitAd)
SGB_DELETE_RELATION_COMMAND(VSgbDeleteVehicleNetworkCommand, VVehicleNetworkAd)
#undef SGB_DELETE_RELATION_COMMAND

/// A mapping; its virtual subsignal entries go whatever the delete answers.
class VSgbDeleteMessageSignalCommand : public VSgbDeleteMessageSignalBase
{
public:
    using VSgbDeleteMessageSignalBase::VSgbDeleteMessageSignalBase;
    VValidationResultSet Do(bool registerCommand) override
    {
        VSgbDatabase& database = GetDatabase();
        VMessageSignalAd* mapping = mDeletedObject;
        mapping->AddRef();
        VValidationResultSet result = VSgbDeleteCommand::Do(registerCommand);
        database.RemoveVirtualMessageSignals(*mapping);
        mapping->Release();
        TraceCommandResult(33165, result.Type(), "valResSet", "Database\\SgbCommand", 700);
        return result;
    }
};

/// A reception; the virtual receptions of its subsignals go whatever the delete answers.
class VSgbDeleteNodeRxSignalCommand : public VSgbDeleteNodeRxSignalBase
{
public:
    using VSgbDeleteNodeRxSignalBase::VSgbDeleteNodeRxSignalBase;
    VValidationResultSet Do(bool registerCommand) override
    {
        VNodeAd& node = mCopiedObject.GetNodeAd();
        VMessageSignalAd& mapping = mCopiedObject.GetMessageSignalAd();
        VValidationResultSet result = VSgbDeleteCommand::Do(registerCommand);
        GetDatabase().RemoveVirtualNodeRxSignals(node, mapping);
        return result;
    }
};

/// A subsignal link; its virtual entries go only after a clean delete.
class VSgbDeleteSignalSubsignalCommand : public VSgbDeleteSignalSubsignalBase
{
public:
    using VSgbDeleteSignalSubsignalBase::VSgbDeleteSignalSubsignalBase;
    VValidationResultSet Do(bool registerCommand) override
    {
        VSignalSubsignalAd* link = mDeletedObject;
        link->AddRef();
        VValidationResultSet result = VSgbDeleteCommand::Do(registerCommand);
        if (result.Type() == 0) {
            GetDatabase().RemoveSubsignalMessageSignals(*link);
            GetDatabase().RemoveSubsignalNodeRxSignals(*link);
        }
        link->Release();
        return result;
    }
};

/// A reception for one transmitting node: registered and marked, no hint, no trace.
class VSgbDeleteNodeRxSignalWithTxNodeCommand : public VSgbDeleteCommand<VNodeRxSignalAd>
{
public:
    using VSgbDeleteCommand::VSgbDeleteCommand;
    VNodeAd* mTxNode = nullptr;

    VValidationResultSet Do(bool registerCommand) override
    {
        if (registerCommand)
            RegisterWithManager();
        mDocument->SetModifiedFlag(true);
        const VValidationResultSet result(GetDatabase().DeleteDataAdImp(*mDeletedObject, mTxNode));
        mDoFailed = result.Type() >= 120;
        return result;
    }

protected:
    VValidationResultSet RestoreObject(VNodeRxSignalAd& copy) override
    {
        std::vector<VDataAdRoot*> parts = RelatedPartsOf(copy);
        if (mTxNode)
            parts.push_back(mTxNode);
        return RestoreThrough(copy, parts);
    }
};

} // namespace editor
