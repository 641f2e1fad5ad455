// Transport-protocol objects of the manufacturer extension.
#include "zorov/fibex/internal/transport_protocol.h"

using namespace Fibex;

namespace {

auto always = [](const auto&) { return true; };

std::int32_t codeOf(const std::string& text, std::initializer_list<const char*> names)
{
    std::int32_t code = 1;
    for (const char* name : names) {
        if (text == name)
            return code;
        ++code;
    }
    return 0;
}

// The text of the child element, coded; an absent element codes as the empty text.
std::int32_t readCode(IXMLNodeReader& reader, const char* name, std::int32_t (*code)(const std::string&))
{
    VFibexText text;
    text.Read(reader, name);
    return code(text.value);
}

} // namespace

std::int32_t FrtpAckTypeCode(const std::string& text)
{
    return codeOf(text, { "FRTP-NO", "FRTP-ACK-WITHOUT-RT", "FRTP-ACK-WITH-RT" });
}

std::int32_t FrtpAdrTypeCode(const std::string& text)
{
    return codeOf(text, { "FRTP-OB", "FRTP-TB" });
}

std::int32_t FrtpLmCode(const std::string& text)
{
    return codeOf(text, { "FRTP-ISO", "FRTP-ISO6", "FRTP-L4G" });
}

// ---- PDU usages and references ----

VPDUUsage::VPDUUsage(XmlNode* node)
{
    VAttributeXMLNodeReader attribute(node);
    mId.Read(attribute, "ID");
    VChildAttributeXMLNodeReader reference(node, "fx:FRAME-TRIGGERING-REF");
    mFrameTriggeringRef.Read(reference, "ID-REF");
}

const char* VPDUUsage::GetId()
{
    return TextOrNull(mId);
}

const char* VPDUUsage::GetFrameTriggeringRef()
{
    return TextOrNull(mFrameTriggeringRef);
}

VFibexItemRef::VFibexItemRef(XmlNode* node)
{
    VAttributeXMLNodeReader attribute(node);
    VFibexText reference;
    reference.Read(attribute, "REF-ID");
    mRef = reference.value;
}

// ---- connections ----

VFRTPConnectionNode::VFRTPConnectionNode(XmlNode* node)
{
    VTextXMLNodeReader text(node);
    mAddress.Read(text, "fx:FRTP-CON-NODE-ADDRESS");
    VChildAttributeXMLNodeReader controller(node, "fx:CONTROLLER-REF");
    mControllerRef.Read(controller, "ID-REF");
}

int VFRTPConnectionNode::GetConNodeAddress(int* value)
{
    return ValueOut(mAddress, value);
}

const char* VFRTPConnectionNode::GetControllerRef()
{
    return TextOrNull(mControllerRef);
}

VFRTPConnection::VFRTPConnection(XmlNode* node, VFRTPChannel* owner)
    : mOwner(owner)
{
    VTextXMLNodeReader text(node);
    VFibexValue<bool> multipleReceivers;
    multipleReceivers.Read(text, "fx:FRTP-MULT-REC");
    mMultipleReceivers = multipleReceivers.value;
    VChildAttributeXMLNodeReader frame(node, "fx:FRAME-REF");
    mFrameRef.Read(frame, "ID-REF");
    ReadElementList(
        node, "fx:FRTP-PDU-USAGE-REFS", mPduUsageRefs,
        [](XmlNode* found) { return std::make_unique<VFibexItemRef>(found); }, always);
    ReadElementList(
        node, "fx:FRTP-CONNECTION-NODES", mNodes,
        [](XmlNode* found) { return std::make_unique<VFRTPConnectionNode>(found); }, always);
}

IFibexItemRef* VFRTPConnection::GetFirstPduUsageRef()
{
    return mPduUsageRefs.empty() ? nullptr : mPduUsageRefs.front().get();
}

const char* VFRTPConnection::GetFrameRef()
{
    return TextOrNull(mFrameRef);
}

IFRTPConnectionNode* VFRTPConnection::GetFirstConnectionNode()
{
    return mNodes.empty() ? nullptr : mNodes.front().get();
}

// ---- channel nodes ----

VFRTPChannelNode::VFRTPChannelNode(XmlNode* node, VFRTPChannel* owner)
    : mOwner(owner)
{
    VAttributeXMLNodeReader attribute(node);
    mId.Read(attribute, "ID");
    VTextXMLNodeReader text(node);
    static const char* const names[kNumberCount]
        = { "fx:FRTP-CHANNEL-ID", "fx:FRTP-MAX-AR", "fx:FRTP-MAX-AS", "fx:FRTP-MAX-BS", "fx:FRTP-MAX-FRIF",
              "fx:FRTP-STMIN", "fx:FRTP-TIME-FRIF", "fx:FRTP-TIMEOUT-AR", "fx:FRTP-TIMEOUT-AS" };
    for (int i = 0; i < kNumberCount; ++i)
        mNumbers[i].Read(text, names[i]);
    mUsePduFc.Read(text, "fx:FRTP-USE-PDU-FC");
    VChildAttributeXMLNodeReader controller(node, "fx:CONTROLLER-REF");
    mControllerRef.Read(controller, "ID-REF");
    if (XmlNode* flowControl = node ? SelectNode(node, "fx:FRTP-PDU-FC") : nullptr)
        mPduFc = std::make_unique<VPDUUsage>(flowControl);
}

int VFRTPChannelNode::number(Number which, int* value) const
{
    return ValueOut(mNumbers[which], value);
}

const char* VFRTPChannelNode::GetId()
{
    return TextOrNull(mId);
}

int VFRTPChannelNode::GetChannelId(int* value)
{
    return number(kChannelId, value);
}

int VFRTPChannelNode::GetMaxAr(int* value)
{
    return number(kMaxAr, value);
}

int VFRTPChannelNode::GetMaxAs(int* value)
{
    return number(kMaxAs, value);
}

int VFRTPChannelNode::GetMaxBs(int* value)
{
    return number(kMaxBs, value);
}

int VFRTPChannelNode::GetMaxFrIf(int* value)
{
    return number(kMaxFrIf, value);
}

int VFRTPChannelNode::GetStMin(int* value)
{
    return number(kStMin, value);
}

int VFRTPChannelNode::GetTimeFrIf(int* value)
{
    return number(kTimeFrIf, value);
}

int VFRTPChannelNode::GetTimeoutAr(int* value)
{
    return number(kTimeoutAr, value);
}

int VFRTPChannelNode::GetTimeoutAs(int* value)
{
    return number(kTimeoutAs, value);
}

int VFRTPChannelNode::GetUsePduFc(bool* value)
{
    return ValueOut(mUsePduFc, value);
}

const char* VFRTPChannelNode::GetControllerRef()
{
    return TextOrNull(mControllerRef);
}

// ---- channels ----

VFRTPChannel::VFRTPChannel(XmlNode* node)
{
    VAttributeXMLNodeReader attribute(node);
    mId.Read(attribute, "ID");
    VTextXMLNodeReader text(node);
    mShortName.Read(text, "ho:SHORT-NAME");
    mDescription.Read(text, "ho:DESC");
    mAckType = readCode(text, "fx:FRTP-ACKTYPE", FrtpAckTypeCode);
    mAdrType = readCode(text, "fx:FRTP-ADRTYPE", FrtpAdrTypeCode);
    mGrpSeg.Read(text, "fx:FRTP-GRPSEG");
    mLm = readCode(text, "fx:FRTP-LM", FrtpLmCode);
    mMaxBufReq.Read(text, "fx:FRTP-MAX-BUFREQ");
    mMaxRn.Read(text, "fx:FRTP-MAX-RN");
    mTc.Read(text, "fx:FRTP-TC");
    mTimeBuffer.Read(text, "fx:FRTP-TIME-BUFFER");
    mTimeoutBs.Read(text, "fx:FRTP-TIMEOUT-BS");
    mTimeoutCr.Read(text, "fx:FRTP-TIMEOUT-CR");
    ReadElementList(
        node, "fx:FRTP-PDU-USAGES", mPduUsages,
        [](XmlNode* found) { return std::make_unique<VPDUUsage>(found); }, always);
    ReadElementList(
        node, "fx:FRTP-CHANNEL-NODES", mChannelNodes,
        [this](XmlNode* found) { return std::make_unique<VFRTPChannelNode>(found, this); }, always);
    ReadElementList(
        node, "fx:FRTP-CONNECTIONS", mConnections,
        [this](XmlNode* found) { return std::make_unique<VFRTPConnection>(found, this); }, always);
}

const char* VFRTPChannel::GetId()
{
    return TextOrNull(mId);
}

const char* VFRTPChannel::GetShortName()
{
    return TextOrNull(mShortName);
}

const char* VFRTPChannel::GetDescription()
{
    return TextOrNull(mDescription);
}

int VFRTPChannel::GetGrpSeg(bool* value)
{
    return ValueOut(mGrpSeg, value);
}

int VFRTPChannel::GetMaxBufReq(int* value)
{
    return ValueOut(mMaxBufReq, value);
}

int VFRTPChannel::GetMaxRn(int* value)
{
    return ValueOut(mMaxRn, value);
}

int VFRTPChannel::GetTc(bool* value)
{
    return ValueOut(mTc, value);
}

int VFRTPChannel::GetTimeBuffer(int* value)
{
    return ValueOut(mTimeBuffer, value);
}

int VFRTPChannel::GetTimeoutBs(int* value)
{
    return ValueOut(mTimeoutBs, value);
}

int VFRTPChannel::GetTimeoutCr(int* value)
{
    return ValueOut(mTimeoutCr, value);
}

IPDUUsage* VFRTPChannel::GetFirstPduUsage()
{
    return mPduUsages.empty() ? nullptr : mPduUsages.front().get();
}

IFRTPChannelNode* VFRTPChannel::GetFirstChannelNode()
{
    return mChannelNodes.empty() ? nullptr : mChannelNodes.front().get();
}

IFRTPConnection* VFRTPChannel::GetFirstConnection()
{
    return mConnections.empty() ? nullptr : mConnections.front().get();
}
