#include "editor/commands/create_command.h"

namespace editor {

VSgbCreateNodeRxSignalWithTxNodeCommand::VSgbCreateNodeRxSignalWithTxNodeCommand(
    VSgbDocument& document, VNodeAd& node, VMessageSignalAd& messageSignal, VNodeAd& txNode)
    : VSgbCreateCommand(document)
    , mNode(&node)
    , mMessageSignal(&messageSignal)
    , mTxNode(&txNode)
{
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
    VSgbCreateRequest request;
    request.parts = { mNode, mMessageSignal, mTxNode };
    return CreateThrough(request, newObject, "GetDatabase().CreateDataAdImp(mNode, mMessageSignal, mTxNode, newDataAd)");
}

VValidationResultSet VSgbCreateNodeRxSignalWithTxNodeCommand::Undo()
{
    // A Do that created nothing has nothing to delete.
    if (!mNewObject)
        return VValidationResultSet();
    const VValidationResult entry = GetDatabase().DeleteDataAdImp(*mNewObject, mTxNode);
    TraceCommandResult(33165, entry.Code(), "GetDatabase().DeleteDataAdImp(*mNewObject, mTxNode)",
        "Database\\SgbCommand", 520);
    return VValidationResultSet(entry);
}

VSgbCreateMessageSignalCommand::VSgbCreateMessageSignalCommand(
    VSgbDocument& document, VMessageAd& message, VSignalAd& signal)
    : VSgbCreateCommand(document)
    , mMessage(&message)
    , mSignal(&signal)
{
}

VValidationResult VSgbCreateMessageSignalCommand::CreateObject(VMessageSignalAd*& newObject)
{
    VSgbCreateRequest request;
    request.parts = { mMessage, mSignal };
    request.integer = -1;
    return CreateThrough(request, newObject, "GetDatabase().CreateDataAdImp(mMessage, mSignal, -1, newDataAd )");
}

VValidationResultSet VSgbCreateMessageSignalCommand::Do(bool registerCommand)
{
    VValidationResultSet result = VSgbCreateCommand::Do(registerCommand);
    if (result.Type() == 0)
        GetDatabase().AddVirtualMessageSignals(*mMessage, *mSignal);
    return result;
}

VValidationResultSet VSgbCreateMessageSignalCommand::Undo()
{
    VMessageSignalAd* live = mCopiedObject
        ? dynamic_cast<VMessageSignalAd*>(GetDatabase().FindLiveObject(*mCopiedObject))
        : nullptr;
    if (live)
        GetDatabase().RemoveVirtualMessageSignals(*live);
    return VSgbCreateCommand::Undo();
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
    if (result.Type() == 0) {
        GetDatabase().AddSubsignalMessageSignals(*mPacketSignal, *mSubSignal);
        GetDatabase().AddSubsignalNodeRxSignals(*mPacketSignal, *mSubSignal);
    }
    return result;
}

VValidationResultSet VSgbCreateSignalSubsignalCommand::Undo()
{
    if (mCopiedObject) {
        GetDatabase().RemoveSubsignalMessageSignals(*mCopiedObject);
        GetDatabase().RemoveSubsignalNodeRxSignals(*mCopiedObject);
    }
    return VSgbCreateCommand::Undo();
}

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

VSgbCreateGatewaySignalCommand::VSgbCreateGatewaySignalCommand(
    VSgbDocument& document, const VGatewaySignalAd::Parts& parts)
    : VSgbCreateCommand(document)
    , mParts(parts)
{
}

VValidationResult VSgbCreateGatewaySignalCommand::CreateObject(VGatewaySignalAd*& newObject)
{
    VSgbCreateRequest request;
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
    request.integer = mValue;
    request.text = mText;
    return CreateThrough(request, newObject, "GetDatabase().CreateDataAdImp( mValueTableAd, mValue, mText, newDataAd )");
}

} // namespace editor
