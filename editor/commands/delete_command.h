// Delete commands: remove one object or relation, keeping a full copy so that Undo can put it back.
#pragma once

#include "editor/commands/create_command.h"

#include <new>
#include <type_traits>
#include <vector>

namespace editor {

/// The adapters a relation ties, as the copy holds them, in the order its create operation takes them.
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
    else if constexpr (std::is_same_v<Ad, VVTEntryAd>)
        return { copy.GetTxNodeAd(), copy.GetMessageSignalAd(), copy.GetDescriptionAd(), copy.GetRxNodeAd() };
    else if constexpr (std::is_same_v<Ad, VObjectValueTableAd>) {
        // The link holds keys only: its two ends as the database has them now.
        const VSgbDatabase& database = *copy.GetDatabase();
        return { database.FindObjectByKey(copy.GetLinkedObjectType(), *copy.GetObjectKey()),
            database.FindValueTable(*copy.GetValueTableKey()) };
    } else if constexpr (std::is_same_v<Ad, VValueDescriptionAd>)
        return { copy.GetDatabase()->FindValueTable(*copy.GetValueTableKey()) };
    else
        return {};
}

/// The adapter the database holds now under the keys of the given one (which may be an adapter the
/// database let go when its row was deleted), or null.
VDataAdRoot* FindCurrentAdapter(const VSgbDatabase& database, const VDataAdRoot* end);

/// What a relation's restore asserts: the text of each end (null: not asserted) and of the new row.
struct VSgbRestoreTexts
{
    std::vector<const char*> ends;
    const char* newObject = nullptr;
    /// Whether the copy's columns are written onto the new row.
    bool assign = true;
};

/// The restore texts of a relation class.
template <typename Ad> VSgbRestoreTexts RestoreTextsOf();

template <> inline VSgbRestoreTexts RestoreTextsOf<VMessageSignalAd>()
{
    return { { "message", "signal" }, "newMessageSignal" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VMessageSignalGroupAd>()
{
    return { { "message", "signalGroup" }, "newMessageSignalGroup" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VMultiplexExtAd>()
{
    return { { "multiplexedMsgSignal", "multiplexorMsgSignal" }, "newMultiplexExt != 0" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VSignalGroupSignalAd>()
{
    return { { "signalGroup", "messageSignal" }, "newSignalGroupSignal" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VSignalGroupSignalGroupAd>()
{
    return { { "parentGroup", "childGroup" }, "newSignalGroupSignalGroup" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VSignalSubsignalAd>()
{
    return { { "packetSignal", "subSignal" }, "newSignalSubsignal" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VGatewaySignalAd>()
{
    return { { "mDestSignal", "mDestNetwork", "mDestTransmitter", "mGatewayECU", "mSourceSignal",
                 "mSourceNetwork", "mSourceReceiver" },
        "newGatewaySignal" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VVTEntryAd>()
{
    return { { "txNode != 0", "msgSignal != 0", "valDescr != 0", "rxNode != 0" }, "newVTEntryAd != 0" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VAttrValAd>()
{
    return { {}, "attrVal" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VObjectValueTableAd>()
{
    return { {}, nullptr, false };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VValueDescriptionAd>()
{
    return { {}, nullptr, false };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VControlUnitEnvVarAd>()
{
    return { {}, "controlUnitEnvVar" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VControlUnitNodeAd>()
{
    return { {}, "controlUnitNode" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VNetworkNodeAd>()
{
    return { { "network", "node" }, "newNetworkNode" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VNetworkNodeGroupAd>()
{
    return { { "network", "nodeGroup" }, "newNetworkNodeGroup" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VNodeGroupNodeAd>()
{
    return { { "nodeGroup", "node" }, "newNodeGroupNode" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VNodeRxSigAd>()
{
    return { { "node", "signal" }, "newNodeRxSig" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VNodeTxSigAd>()
{
    return { { "node", "signal" }, "newNodeTxSig" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VNodeRxSignalAd>()
{
    return { { "node", "messageSignal" }, "newNodeRxSignal" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VNodeTxMsgAd>()
{
    return { { "node", "message" }, "newNodeTxMsg" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VVehicleControlUnitAd>()
{
    return { { "vehicle", "controlUnit" }, "newVehicleControlUnit" };
}
template <> inline VSgbRestoreTexts RestoreTextsOf<VVehicleNetworkAd>()
{
    return { { "vehicle", "network" }, "newVehicleNetwork" };
}

/// One counted reference on an adapter for the holder's life.
class VSgbHeldAdapter
{
public:
    explicit VSgbHeldAdapter(VDataAdRoot& adapter)
        : mAdapter(adapter)
    {
        mAdapter.AddRef();
    }
    ~VSgbHeldAdapter() noexcept(false) { mAdapter.Release(); }
    VSgbHeldAdapter(const VSgbHeldAdapter&) = delete;
    VSgbHeldAdapter& operator=(const VSgbHeldAdapter&) = delete;

private:
    VDataAdRoot& mAdapter;
};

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
        // The database lets the adapter go with its row; the command keeps it until Do ends.
        const VSgbHeldAdapter held(*mDeletedObject);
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

    /// Creates the object again (a relation between the adapters the database now holds under the
    /// keys of its ends), writes the copy's values onto it with its keys and tells the views. A
    /// refused creation is returned at once; an end that cannot be found raises the assertion.
    VValidationResultSet RestoreThrough(Ad& copy, const VSgbRestoreTexts& texts, int integer = 0)
    {
        VSgbCreateRequest request;
        request.objectType = ObjectTypeOf<Ad>();
        request.integer = integer;
        request.restoring = true;
        std::vector<VDataAdRoot*> parts = RelatedPartsOf(copy);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if constexpr (!std::is_same_v<Ad,
                              VObjectValueTableAd> && !std::is_same_v<Ad, VValueDescriptionAd>)
                parts[i] = FindCurrentAdapter(GetDatabase(), parts[i]);
            if (i < texts.ends.size() && texts.ends[i])
                SgbAssert(parts[i] != nullptr, texts.ends[i], "Database\\SgbCommand", 650);
        }
        request.parts = std::move(parts);
        if constexpr (std::is_same_v<Ad, VAttrValAd>) {
            // A value is created by its object, definition and optional keys, with its number and text
            // (a null text as the empty one).
            const VAttrVal& row = copy.GetRow();
            request.keys = { row.objectId, row.attributeDefinition, row.optObjectId1, row.optObjectId2 };
            request.number = copy.GetNumberValue();
            request.text = copy.GetStringValue();
        } else if constexpr (std::is_same_v<Ad, VValueDescriptionAd>) {
            request.integer = copy.GetValue();
            request.text = copy.GetDescription();
        } else if constexpr (std::is_same_v<Ad, VMultiplexExtAd>) {
            request.text = copy.GetValueRangesText();
        } else {
            request.keys = { *copy.GetDbID(), *copy.GetOptID1(), *copy.GetOptID2() };
        }
        if constexpr (std::is_same_v<Ad, VAttrDefAd>)
            request.integer = 8;
        VDataAdRoot* created = nullptr;
        VValidationResultSet valResSet(GetDatabase().CreateDataAdImp(request, created));
        if (valResSet.Type() >= 120) {
            TraceCommandResult(33165, valResSet.Type(), "valResSet", "Database\\SgbCommand", 655);
            return valResSet;
        }
        if (texts.newObject) {
            SgbAssert(created != nullptr, texts.newObject, "Database\\SgbCommand", 660);
        } else if (!created) {
            // An accepted creation that kept no row restores nothing: say so instead of succeeding.
            if (texts.assign)
                valResSet.Add(VValidationResult(VValidationResult::RuntimeError_Unspecified));
            TraceCommandResult(33165, valResSet.Type(), "valResSet", "Database\\SgbCommand", 665);
            return valResSet;
        }
        if (texts.assign)
            valResSet.Add(GetDatabase().AssignDataAdImp(*created, copy, true));
        RestoreExtras(static_cast<Ad&>(*created), valResSet);
        SendUpdateHint(*mDocument, VSgbUpdateHint::Created, *created);
        TraceCommandResult(33165, valResSet.Type(), "valResSet", "Database\\SgbCommand", 670);
        return valResSet;
    }
    /// What a class rebuilds beside the restored row (virtual entries of packet signals).
    virtual void RestoreExtras(Ad& /*created*/, const VValidationResultSet& /*valResSet*/) { }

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
    VValidationResultSet RestoreObject(Ad& copy) override
    {
        return this->RestoreThrough(copy, VSgbRestoreTexts());
    }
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
            return RestoreThrough(copy, RestoreTextsOf<Ad>());                                               \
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

/// A mapping; its virtual subsignal entries go whatever the delete answers and come back with it.
class VSgbDeleteMessageSignalCommand : public VSgbDeleteMessageSignalBase
{
public:
    using VSgbDeleteMessageSignalBase::VSgbDeleteMessageSignalBase;
    VValidationResultSet Do(bool registerCommand) override
    {
        VSgbDatabase& database = GetDatabase();
        const VSgbHeldAdapter held(*mDeletedObject);
        VMessageSignalAd& mapping = *mDeletedObject;
        VValidationResultSet result = VSgbDeleteCommand::Do(registerCommand);
        database.RemoveVirtualMessageSignals(mapping);
        TraceCommandResult(33165, result.Type(), "valResSet", "Database\\SgbCommand", 700);
        return result;
    }

protected:
    VValidationResultSet RestoreObject(VMessageSignalAd& copy) override
    {
        return RestoreThrough(copy, RestoreTextsOf<VMessageSignalAd>(), copy.GetStartBit());
    }
    void RestoreExtras(VMessageSignalAd& created, const VValidationResultSet&) override
    {
        GetDatabase().AddVirtualMessageSignals(created.GetMessageAd(), created.GetSignalAd());
    }
};

/// A reception; the virtual receptions of its subsignals go whatever the delete answers and come back
/// with it.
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

protected:
    void RestoreExtras(VNodeRxSignalAd& created, const VValidationResultSet&) override
    {
        GetDatabase().AddVirtualNodeRxSignals(created.GetNodeAd(), created.GetMessageSignalAd());
    }
};

/// A subsignal link; its virtual entries go only after a clean delete and come back only after a
/// clean restore.
class VSgbDeleteSignalSubsignalCommand : public VSgbDeleteSignalSubsignalBase
{
public:
    using VSgbDeleteSignalSubsignalBase::VSgbDeleteSignalSubsignalBase;
    VValidationResultSet Do(bool registerCommand) override
    {
        const VSgbHeldAdapter held(*mDeletedObject);
        VSignalSubsignalAd& link = *mDeletedObject;
        VValidationResultSet result = VSgbDeleteCommand::Do(registerCommand);
        if (result.Type() == 0) {
            GetDatabase().RemoveSubsignalMessageSignals(link);
            GetDatabase().RemoveSubsignalNodeRxSignals(link);
        }
        return result;
    }

protected:
    VValidationResultSet RestoreObject(VSignalSubsignalAd& copy) override
    {
        return RestoreThrough(copy, RestoreTextsOf<VSignalSubsignalAd>(), copy.GetBitOffset());
    }
    void RestoreExtras(VSignalSubsignalAd& created, const VValidationResultSet& valResSet) override
    {
        if (valResSet.Type() != 0)
            return;
        GetDatabase().AddSubsignalMessageSignals(created.GetPacketSignalAd(), created.GetSignalAd());
        GetDatabase().AddSubsignalNodeRxSignals(created.GetPacketSignalAd(), created.GetSignalAd());
    }
};

/// A reception for one transmitting node: registered and marked, no hint, no trace. The restore
/// recreates it for the very transmitter adapter the command was given, without assigning the copy.
class VSgbDeleteNodeRxSignalWithTxNodeCommand : public VSgbDeleteCommand<VNodeRxSignalAd>
{
public:
    VSgbDeleteNodeRxSignalWithTxNodeCommand(VSgbDocument& document, VNodeRxSignalAd& object, VNodeAd* txNode)
        : VSgbDeleteCommand(document, object)
        , mTxNode(txNode)
    {
        if (mTxNode)
            mTxNode->AddRef();
    }
    ~VSgbDeleteNodeRxSignalWithTxNodeCommand() noexcept(false) override
    {
        if (mTxNode)
            mTxNode->Release();
    }
    /// The transmitter, held with a counted reference.
    VNodeAd* mTxNode = nullptr;

    VValidationResultSet Do(bool registerCommand) override
    {
        if (registerCommand)
            RegisterWithManager();
        mDocument->SetModifiedFlag(true);
        const VSgbHeldAdapter held(*mDeletedObject);
        const VValidationResultSet result(GetDatabase().DeleteDataAdImp(*mDeletedObject, mTxNode));
        mDoFailed = result.Type() >= 120;
        return result;
    }

protected:
    VValidationResultSet RestoreObject(VNodeRxSignalAd& copy) override;
};

inline VValidationResultSet VSgbDeleteNodeRxSignalWithTxNodeCommand::RestoreObject(VNodeRxSignalAd& copy)
{
    VSgbRestoreTexts texts = RestoreTextsOf<VNodeRxSignalAd>();
    texts.assign = false;
    VSgbDatabase& database = GetDatabase();
    VDataAdRoot* node = FindCurrentAdapter(database, &copy.GetNodeAd());
    SgbAssert(node != nullptr, "node", "Database\\SgbCommand", 720);
    VDataAdRoot* mapping = FindCurrentAdapter(database, &copy.GetMessageSignalAd());
    SgbAssert(mapping != nullptr, "messageSignal", "Database\\SgbCommand", 721);
    VSgbCreateRequest request;
    request.objectType = ObjectTypeOf<VNodeRxSignalAd>();
    request.parts = { node, mapping, mTxNode };
    VDataAdRoot* created = nullptr;
    VValidationResultSet result(database.CreateDataAdImp(request, created));
    if (result.Type() < 120) {
        SgbAssert(created != nullptr, "newNodeRxSignal", "Database\\SgbCommand", 725);
        SendUpdateHint(*mDocument, VSgbUpdateHint::Created, *created);
    }
    TraceCommandResult(33165, result.Type(), "valResSet", "Database\\SgbCommand", 730);
    return result;
}

// Factories: a new command of the name for the document and the object, or null without memory.
#define SGB_DELETE_FACTORY(Name, Ad)                                                                         \
    inline Name* New##Name(VSgbDocument& document, Ad& object)                                               \
    {                                                                                                        \
        return new (std::nothrow) Name(document, object);                                                    \
    }
SGB_DELETE_FACTORY(VSgbDeleteControlUnitEnvVarCommand, VControlUnitEnvVarAd)
SGB_DELETE_FACTORY(VSgbDeleteControlUnitNodeCommand, VControlUnitNodeAd)
SGB_DELETE_FACTORY(VSgbDeleteGatewaySignalCommand, VGatewaySignalAd)
SGB_DELETE_FACTORY(VSgbDeleteMessageSignalCommand, VMessageSignalAd)
SGB_DELETE_FACTORY(VSgbDeleteNetworkNodeCommand, VNetworkNodeAd)
SGB_DELETE_FACTORY(VSgbDeleteNetworkNodeGroupCommand, VNetworkNodeGroupAd)
SGB_DELETE_FACTORY(VSgbDeleteNodeGroupNodeCommand, VNodeGroupNodeAd)
SGB_DELETE_FACTORY(VSgbDeleteNodeRxSigCommand, VNodeRxSigAd)
SGB_DELETE_FACTORY(VSgbDeleteNodeRxSignalCommand, VNodeRxSignalAd)
SGB_DELETE_FACTORY(VSgbDeleteNodeTxMsgCommand, VNodeTxMsgAd)
SGB_DELETE_FACTORY(VSgbDeleteNodeTxSigCommand, VNodeTxSigAd)
SGB_DELETE_FACTORY(VSgbDeleteObjectValueTableCommand, VObjectValueTableAd)
SGB_DELETE_FACTORY(VSgbDeleteSignalCommand, VSignalAd)
SGB_DELETE_FACTORY(VSgbDeleteSignalGroupSignalCommand, VSignalGroupSignalAd)
SGB_DELETE_FACTORY(VSgbDeleteSignalGroupSignalGroupCommand, VSignalGroupSignalGroupAd)
SGB_DELETE_FACTORY(VSgbDeleteSignalSubsignalCommand, VSignalSubsignalAd)
SGB_DELETE_FACTORY(VSgbDeleteVTEntryCommand, VVTEntryAd)
SGB_DELETE_FACTORY(VSgbDeleteValueDescriptionCommand, VValueDescriptionAd)
SGB_DELETE_FACTORY(VSgbDeleteVehicleControlUnitCommand, VVehicleControlUnitAd)
SGB_DELETE_FACTORY(VSgbDeleteVehicleNetworkCommand, VVehicleNetworkAd)
#undef SGB_DELETE_FACTORY

} // namespace editor
