/*
 * Turns the arguments of relation, attribute value and description commands into database create
 * requests, and takes the created rows back on Undo. Do runs through the base template: it marks
 * the document modified and calls CreateObject, which fills a request and sends it through
 * CreateThrough; the new row's keys then stay in mCreatedKeys. Undo looks the live row up by those
 * keys instead of relying on the adapter pointer from Do. Where subsignals are involved, virtual
 * entries are added after the create and removed again on Undo. The factories at the end only
 * build commands; the caller still has to do them.
 */
#include "editor/commands/create_command.h"

#include "editor/commands/copy_command.h"

#include <new>

namespace editor {

VSgbCreateNodeRxSignalWithTxNodeCommand::VSgbCreateNodeRxSignalWithTxNodeCommand(
    VSgbDocument& document, VNodeAd& node, VMessageSignalAd& messageSignal, VNodeAd& txNode)
    : VSgbCreateCommand(document)
    , mNode(&node)
    , mMessageSignal(&messageSignal)
    , mTxNode(&txNode)
{
    // Undo still passes mTxNode to the database long after Do, so the parts are counted for the
    // whole life of the command; the destructor gives back one reference for each taken here.
    mNode->AddRef();
    mMessageSignal->AddRef();
    mTxNode->AddRef();
}

VSgbCreateNodeRxSignalWithTxNodeCommand::~VSgbCreateNodeRxSignalWithTxNodeCommand() noexcept(false)
{
    mNode->Release();
    mMessageSignal->Release();
    mTxNode->Release();
}

VValidationResult VSgbCreateNodeRxSignalWithTxNodeCommand::CreateObject(VNodeRxSignalAd*& newObject)
{
    // The object type is not set here: CreateThrough fills it in from the adapter type. The third
    // part is what sets this request apart from the two-part one the list command sends for the
    // same table.
    VSgbCreateRequest request;
    request.parts = { mNode, mMessageSignal, mTxNode };
    return CreateThrough(request, newObject, "GetDatabase().CreateDataAdImp(mNode, mMessageSignal, mTxNode, newDataAd)");
}

// Replaces the base Undo entirely, so neither VSgbDocumentCommand::Undo nor SendUpdateHint runs on
// this path.
VValidationResultSet VSgbCreateNodeRxSignalWithTxNodeCommand::Undo()
{
    // A Do that created nothing has nothing to delete.
    if (!mCreatedKeys)
        return VValidationResultSet();
    // The transmitter's own row, found by its keys: it lives in the list of per-transmitter rows,
    // which the general lookup of live objects does not search.
    const VNodeRxSignal& keys = *mCreatedKeys;
    VNodeRxSignalAd* live = nullptr;
    // Base objects are skipped, and the transmitter is compared along with node, message and
    // signal: receptions of one signal by one node from two transmitters differ in that column
    // alone.
    for (VNodeRxSignalAd* candidate : GetDatabase().GetNodeRxSignalAds())
        if (!candidate->IsBaseObj() && candidate->GetNodeKey() == keys.node
            && candidate->GetMessageKey() == keys.message && candidate->GetSignalKey() == keys.signal
            && candidate->GetTxNodeDbID() == keys.txNode) {
            live = candidate;
            break;
        }
    SgbAssert(live != nullptr, "object", "Database\\SgbCommand", 515);
    // The overload with the transmitter deletes the row for that node; the assertion has to come
    // first because live is dereferenced here.
    const VValidationResult entry = GetDatabase().DeleteDataAdImp(*live, mTxNode);
    TraceCommandResult(33165, entry.Code(), "GetDatabase().DeleteDataAdImp(*mNewObject, mTxNode)",
        "Database\\SgbCommand", 520);
    return VValidationResultSet(entry);
}

VSgbCreateNodeRxSignalsCommand::VSgbCreateNodeRxSignalsCommand(VSgbDocument& document)
    : VSgbCreateCommand(document)
{
}

VSgbCreateNodeRxSignalsCommand::~VSgbCreateNodeRxSignalsCommand() noexcept(false)
{
    // Add took two references for each held entry, and refused receptions were never entered, so
    // walking the entries releases exactly what was counted.
    for (const Entry& entry : mEntries) {
        entry.node->Release();
        entry.messageSignal->Release();
    }
}

VValidationResultSet VSgbCreateNodeRxSignalsCommand::Do(bool registerCommand)
{
    // Calls the root command's Do, past the create template: mNode and mMessageSignal are still
    // null before the first Add, so nothing may be created here, and the document is not marked
    // modified by registering an empty list.
    return VSgbCommand::Do(registerCommand);
}

bool VSgbCreateNodeRxSignalsCommand::Takes(const VSgbDocument& document) const
{
    // With none or one held, any flag is accepted. From two on it must equal the flag the second
    // one found: after receptions that found false, then true, a third joins only while the
    // document is still modified.
    return &document == mDocument && mFlags.Takes(mEntries.size(), document.IsModified());
}

VValidationResult VSgbCreateNodeRxSignalsCommand::CreateObject(VNodeRxSignalAd*& newObject)
{
    VSgbCreateRequest request;
    request.parts = { mNode, mMessageSignal };
    return CreateThrough(request, newObject, "GetDatabase().CreateDataAdImp(mNode, mMessageSignal, newDataAd)");
}

// Runs the template's Do for one reception, using the members as its arguments: CreateObject reads
// mNode and mMessageSignal, and the outcome comes back in mNewObject and mCreatedKeys. When the
// create is refused, newObject keeps the value the caller gave it.
VValidationResultSet VSgbCreateNodeRxSignalsCommand::Add(
    VNodeAd& node, VMessageSignalAd& messageSignal, VNodeRxSignalAd*& newObject)
{
    // The flag a reception's own command would have kept when made now.
    const bool wasModified = mDocument->IsModified();
    // Has to be read before Do, which marks the document modified and would otherwise hide the
    // earlier state.
    mWasModified = wasModified;
    mNode = &node;
    mMessageSignal = &messageSignal;
    mNewObject = nullptr;
    // Cleared so that keys left in mCreatedKeys below can only come from this create.
    mCreatedKeys.reset();
    // Passes false because the list itself is what gets registered; a reception must not appear as
    // an undo step of its own.
    VValidationResultSet result = VSgbCreateCommand::Do(false);
    if (result.Type() == 0)
        GetDatabase().AddVirtualNodeRxSignals(node, messageSignal);
    if (result.Type() < 120 && mCreatedKeys) {
        // Must come before push_back: a count of 0 is how Note recognises the first reception. On
        // an unmodified document three receptions find false, true, true, which is stored as first
        // false, later true.
        mFlags.Note(mEntries.size(), wasModified);
        mEntries.push_back(Entry { &node, &messageSignal, *mCreatedKeys });
        node.AddRef();
        messageSignal.AddRef();
        newObject = mNewObject;
    }
    // The keys now live in the entry. Leaving them here as well would make GetCreatedKeys report a
    // single row for a command that holds many.
    mCreatedKeys.reset();
    return result;
}

VValidationResultSet VSgbCreateNodeRxSignalsCommand::Undo()
{
    VValidationResultSet result;
    for (auto entry = mEntries.rbegin(); entry != mEntries.rend(); ++entry) {
        // The last step of the reverse walk is the oldest entry and gets the first flag. With
        // flags false, true, true the document goes back to true, true and finally false. A single
        // entry takes the first flag at once, so the unset later flag is not read.
        mWasModified = mFlags.Of(entry + 1 == mEntries.rend());
        // FindCreated searches by mCreatedKeys, so each entry's keys are put there in turn.
        mCreatedKeys.emplace(entry->keys);
        VValidationResultSet undone = UndoFound(FindCreated());
        // Runs after the row is deleted, which works because node and mapping are held by the
        // entry's references and not by the row.
        if (undone.Type() == 0)
            GetDatabase().RemoveVirtualNodeRxSignals(*entry->node, *entry->messageSignal);
        // A refused step does not end the loop; its result is collected and the older receptions
        // are still taken back.
        result.Append(undone);
    }
    mCreatedKeys.reset();
    return result;
}

VSgbCreateMessageSignalCommand::VSgbCreateMessageSignalCommand(
    VSgbDocument& document, VMessageAd& message, VSignalAd& signal, const VMessageSignalAd* values)
    : VSgbCreateCommand(document)
    , mMessage(&message)
    , mSignal(&signal)
    , mValues(values)
{
}

VValidationResult VSgbCreateMessageSignalCommand::CreateObject(VMessageSignalAd*& newObject)
{
    VSgbCreateRequest request;
    request.parts = { mMessage, mSignal };
    request.integer = -1;
    // The pointer is used up by the first create, so the caller's object need not outlive it; a
    // further Do would send no values.
    request.values = std::exchange(mValues, nullptr);
    return CreateThrough(request, newObject, "GetDatabase().CreateDataAdImp(mMessage, mSignal, -1, newDataAd )");
}

VValidationResultSet VSgbCreateMessageSignalCommand::Do(bool registerCommand)
{
    VValidationResultSet result = VSgbCreateCommand::Do(registerCommand);
    // Only a result of 0 adds the virtual entries. A result above 0 but below 120 keeps the
    // mapping and its keys without them.
    if (result.Type() == 0)
        GetDatabase().AddVirtualMessageSignals(*mMessage, *mSignal);
    return result;
}

VValidationResultSet VSgbCreateMessageSignalCommand::Undo()
{
    if (!mCreatedKeys)
        return VValidationResultSet();
    VMessageSignalAd* live = FindCreated();
    // Done before UndoFound because the removal needs the mapping while it is still live. A null
    // is passed on, and UndoFound asserts on it.
    if (live)
        GetDatabase().RemoveVirtualMessageSignals(*live);
    return UndoFound(live);
}

VSgbCreateSignalSubsignalCommand::VSgbCreateSignalSubsignalCommand(
    VSgbDocument& document, VSignalAd& packetSignal, VSignalAd& subSignal)
    : VSgbCreateCommand(document)
    , mPacketSignal(&packetSignal)
    , mSubSignal(&subSignal)
{
}

VValidationResult VSgbCreateSignalSubsignalCommand::CreateObject(VSignalSubsignalAd*& newObject)
{
    VSgbCreateRequest request;
    request.parts = { mPacketSignal, mSubSignal };
    request.integer = -1;
    return CreateThrough(
        request, newObject, "GetDatabase().CreateDataAdImp(mPacketSignal, mSubSignal, -1, newDataAd )");
}

VValidationResultSet VSgbCreateSignalSubsignalCommand::Do(bool registerCommand)
{
    VValidationResultSet result = VSgbCreateCommand::Do(registerCommand);
    // Both parts are needed: the subsignal has to appear in the mappings of the packet signal and
    // also in its receptions.
    if (result.Type() == 0) {
        GetDatabase().AddSubsignalMessageSignals(*mPacketSignal, *mSubSignal);
        GetDatabase().AddSubsignalNodeRxSignals(*mPacketSignal, *mSubSignal);
    }
    return result;
}

VValidationResultSet VSgbCreateSignalSubsignalCommand::Undo()
{
    if (!mCreatedKeys)
        return VValidationResultSet();
    // The live link has the keys and the values it was made with: later changes were taken back first.
    VSignalSubsignalAd* live = FindCreated();
    if (live) {
        GetDatabase().RemoveSubsignalMessageSignals(*live);
        GetDatabase().RemoveSubsignalNodeRxSignals(*live);
    }
    return UndoFound(live);
}

// Holds keys and copied values, not adapters, so nothing has to stay alive for it, but Undo must
// look up the definition and the object again.
VSgbCreateAttrValCommand::VSgbCreateAttrValCommand(VSgbDocument& document, const VSgbKey& objectDbId,
    const VSgbKey& attrDefDbId, double numberValue, const std::string& stringValue, const VSgbKey& optDbId1,
    const VSgbKey& optDbId2)
    : VSgbCreateCommand(document)
    , mObjectDbID(objectDbId)
    , mAttrDefDbID(attrDefDbId)
    , mNumberValue(numberValue)
    , mStringValue(stringValue)
    , mOptDbId1(optDbId1)
    , mOptDbId2(optDbId2)
{
}

VValidationResult VSgbCreateAttrValCommand::CreateObject(VAttrValAd*& newObject)
{
    VSgbCreateRequest request;
    request.keys = { mObjectDbID, mAttrDefDbID, mOptDbId1, mOptDbId2 };
    request.number = mNumberValue;
    request.text = mStringValue;
    return CreateThrough(request, newObject,
        "GetDatabase().CreateDataAdImp( mObjectDbID, mAttrDefDbID, mNumberValue, mStringValue, newDataAd, "
        "mOptDbId1, mOptDbId2)");
}

VValidationResultSet VSgbCreateAttrValCommand::Undo()
{
    if (!mCreatedKeys)
        return VValidationResultSet();
    VSgbDatabase& database = GetDatabase();
    // The definition comes first because it tells which object type mObjectDbID belongs to.
    VAttrDefAd* definition = database.FindAttrDefByKey(mAttrDefDbID);
    VDataAdRoot* object = definition
        ? database.FindObject(definition->GetAttrObjectType(), mObjectDbID, mOptDbId1, mOptDbId2)
        : nullptr;
    // Leaves before the base Undo, so the value stays and the modified flag is not put back.
    if (!object) {
        TraceCommandResult(33165, 282, "object", "Database\\SgbCommand", 610);
        return VValidationResultSet(VValidationResult(282));
    }
    // The attribute is detached before the value is deleted; otherwise it would go on referring to
    // a deleted value. The list is reached as const, hence the cast.
    for (const VSgbAttribute& attribute : object->GetAttributeList()) {
        if (attribute.GetAttrDefAd() == definition) {
            const_cast<VSgbAttribute&>(attribute).SetAttrValAd(nullptr);
            break;
        }
    }
    return VSgbCreateCommand::Undo();
}

VSgbCreateGatewaySignalCommand::VSgbCreateGatewaySignalCommand(
    VSgbDocument& document, const VGatewaySignalAd::Parts& parts)
    : VSgbCreateCommand(document)
    , mParts(parts)
{
}

VValidationResult VSgbCreateGatewaySignalCommand::CreateObject(VGatewaySignalAd*& newObject)
{
    VSgbCreateRequest request;
    // The array's order is passed on unchanged, so mParts must already be in the order the
    // database expects.
    request.parts.assign(mParts.begin(), mParts.end());
    return CreateThrough(request, newObject,
        "GetDatabase().CreateDataAdImp(mDestSignal, mDestNetwork, mDestTransmitter, mGatewayECU, "
        "mSourceSignal, mSourceNetwork, mSourceReceiver, newDataAd )");
}

VSgbCreateMultiplexExtCommand::VSgbCreateMultiplexExtCommand(VSgbDocument& document,
    VMessageSignalAd& multiplexed, VMessageSignalAd& multiplexor, const std::string& valueRanges)
    : VSgbCreateCommand(document)
    , mMultiplexedMsgSignal(&multiplexed)
    , mMultiplexorMsgSignal(&multiplexor)
    , mMultiplexorValueRanges(valueRanges)
{
}

VValidationResult VSgbCreateMultiplexExtCommand::CreateObject(VMultiplexExtAd*& newObject)
{
    VSgbCreateRequest request;
    request.parts = { mMultiplexedMsgSignal, mMultiplexorMsgSignal };
    request.text = mMultiplexorValueRanges;
    request.flag = false;
    return CreateThrough(request, newObject,
        "GetDatabase().CreateDataAdImp(mMultiplexedMsgSignal, mMultiplexorMsgSignal, mMultiplexorValueRanges, "
        "newDataAd, false )");
}

// Takes no references: the four objects must be alive when Do calls CreateObject. Undo goes by the
// created row's keys and does not use these pointers.
VSgbCreateVTEntryCommand::VSgbCreateVTEntryCommand(VSgbDocument& document, VNodeAd& txNode,
    VMessageSignalAd& msgSignal, VValueDescriptionAd& valDescr, VNodeAd& rxNode)
    : VSgbCreateCommand(document)
    , mTxNode(&txNode)
    , mMsgSignal(&msgSignal)
    , mValDescr(&valDescr)
    , mRxNode(&rxNode)
{
}

VValidationResult VSgbCreateVTEntryCommand::CreateObject(VVTEntryAd*& newObject)
{
    VSgbCreateRequest request;
    request.parts = { mTxNode, mMsgSignal, mValDescr, mRxNode };
    return CreateThrough(
        request, newObject, "GetDatabase().CreateDataAdImp(mTxNode, mMsgSignal, mValDescr, mRxNode, newDataAd )");
}

VSgbCreateValueDescriptionCommand::VSgbCreateValueDescriptionCommand(
    VSgbDocument& document, VValueTableAd& valueTable, std::int32_t value, const std::string& text)
    : VSgbCreateCommand(document)
    , mValueTableAd(&valueTable)
    , mValue(value)
    , mText(text)
{
}

VValidationResult VSgbCreateValueDescriptionCommand::CreateObject(VValueDescriptionAd*& newObject)
{
    VSgbCreateRequest request;
    request.parts = { mValueTableAd };
    // Here the integer is the described value itself, whereas the mapping and subsignal commands
    // send -1 in the same field.
    request.integer = mValue;
    request.text = mText;
    return CreateThrough(request, newObject, "GetDatabase().CreateDataAdImp( mValueTableAd, mValue, mText, newDataAd )");
}

// The nothrow form yields null when the command cannot be allocated, so callers must test the
// pointer. The modified flag is remembered at construction, so a command built long before its Do
// may put back an outdated flag.
#define SGB_NEW_CREATE_COMMAND(Factory, Class)                                                              \
    VSgbCommand* Factory(VSgbDocument& document) { return new (std::nothrow) Class(document); }
// These use the constructor without a values object, so the new row starts with the defaults.
SGB_NEW_CREATE_COMMAND(NewCreateVehicleCommand, VSgbCreateVehicleCommand)
SGB_NEW_CREATE_COMMAND(NewCreateNetworkCommand, VSgbCreateNetworkCommand)
SGB_NEW_CREATE_COMMAND(NewCreateControlUnitCommand, VSgbCreateControlUnitCommand)
SGB_NEW_CREATE_COMMAND(NewCreateNodeCommand, VSgbCreateNodeCommand)
SGB_NEW_CREATE_COMMAND(NewCreateNodeGroupCommand, VSgbCreateNodeGroupCommand)
SGB_NEW_CREATE_COMMAND(NewCreateMessageCommand, VSgbCreateMessageCommand)
SGB_NEW_CREATE_COMMAND(NewCreateSignalCommand, VSgbCreateSignalCommand)
SGB_NEW_CREATE_COMMAND(NewCreateSignalGroupCommand, VSgbCreateSignalGroupCommand)
SGB_NEW_CREATE_COMMAND(NewCreateEnvVarCommand, VSgbCreateEnvVarCommand)
SGB_NEW_CREATE_COMMAND(NewCreateValueTableCommand, VSgbCreateValueTableCommand)
SGB_NEW_CREATE_COMMAND(NewCreateAttrDefCommand, VSgbCreateAttrDefCommand)
#undef SGB_NEW_CREATE_COMMAND

#define SGB_NEW_COPY_COMMAND(Factory, Class, Ad)                                                            \
    VSgbCommand* Factory(VSgbDocument& document, Ad& source) { return new (std::nothrow) Class(document, &source); }
SGB_NEW_COPY_COMMAND(NewCopyAttrDefCommand, VSgbCopyAttrDefCommand, VAttrDefAd)
SGB_NEW_COPY_COMMAND(NewCopyControlUnitCommand, VSgbCopyControlUnitCommand, VControlUnitAd)
SGB_NEW_COPY_COMMAND(NewCopyEnvVarCommand, VSgbCopyEnvVarCommand, VEnvVarAd)
SGB_NEW_COPY_COMMAND(NewCopyMessageCommand, VSgbCopyMessageCommand, VMessageAd)
SGB_NEW_COPY_COMMAND(NewCopyNetworkCommand, VSgbCopyNetworkCommand, VNetworkAd)
SGB_NEW_COPY_COMMAND(NewCopyNodeCommand, VSgbCopyNodeCommand, VNodeAd)
SGB_NEW_COPY_COMMAND(NewCopyNodeGroupCommand, VSgbCopyNodeGroupCommand, VNodeGroupAd)
SGB_NEW_COPY_COMMAND(NewCopySignalCommand, VSgbCopySignalCommand, VSignalAd)
SGB_NEW_COPY_COMMAND(NewCopySignalGroupCommand, VSgbCopySignalGroupCommand, VSignalGroupAd)
SGB_NEW_COPY_COMMAND(NewCopyValueTableCommand, VSgbCopyValueTableCommand, VValueTableAd)
SGB_NEW_COPY_COMMAND(NewCopyVehicleCommand, VSgbCopyVehicleCommand, VVehicleAd)
#undef SGB_NEW_COPY_COMMAND

} // namespace editor
