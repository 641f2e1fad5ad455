// Network-management objects of the manufacturer extension.
#include "zorov/fibex/internal/network_management.h"

using namespace Fibex;

namespace {
auto always = [](const auto&) { return true; };
} // namespace

// ---- generic NM clusters ----

VGNMNode::VGNMNode(XmlNode* node, VGNMClusterChannel* owner)
    : mOwner(owner)
{
    VTextXMLNodeReader text(node);
    mChannelId.Read(text, "fx:NM-CHANNEL-ID");
    mChannelActive.Read(text, "fx:NM-CHANNEL-ACTIVE");
    mBusLoadReductionActive.Read(text, "fx:NM-BUS-LOAD-REDUCTION-ACTIVE");
    VChildAttributeXMLNodeReader controller(node, "fx:CONTROLLER-REF");
    mControllerRef.Read(controller, "ID-REF");
}

int VGNMNode::GetNmChannelId(int* value)
{
    return ValueOut(mChannelId, value);
}

int VGNMNode::GetNmChannelActive(bool* value)
{
    return ValueOut(mChannelActive, value);
}

int VGNMNode::GetNmBusLoadReductionActive(bool* value)
{
    return ValueOut(mBusLoadReductionActive, value);
}

const char* VGNMNode::GetControllerRef()
{
    return TextOrNull(mControllerRef);
}

VGNMClusterChannel::VGNMClusterChannel(XmlNode* node, VGNMCluster* owner)
    : mOwner(owner)
{
    VChildAttributeXMLNodeReader reference(node, "fx:FRNM-CHANNEL-REF");
    mFrNmChannelRef.Read(reference, "ID-REF");
    ReadElementList(
        node, "fx:GNM-NODES", mNodes,
        [this](XmlNode* found) { return std::make_unique<VGNMNode>(found, this); }, always);
}

IGNMNode* VGNMClusterChannel::GetFirstNode()
{
    return mNodes.empty() ? nullptr : mNodes.front().get();
}

const char* VGNMClusterChannel::GetFrNmChannelRef()
{
    return TextOrNull(mFrNmChannelRef);
}

VGNMCluster::VGNMCluster(XmlNode* node)
{
    VAttributeXMLNodeReader attribute(node);
    mId.Read(attribute, "ID");
    VTextXMLNodeReader text(node);
    mShortName.Read(text, "ho:SHORT-NAME");
    mDescription.Read(text, "ho:DESC");
    static const char* const names[kNumberCount] = { "fx:NM-MAX-NUMBER-OF-NODES", "fx:NM-TIMEOUT-TIME",
        "fx:NM-WAIT-BUS-SLEEP-TIME", "fx:NM-REPEAT-MESSAGE-TIME", "fx:NM-REMOTE-SLEEP-IND-TIME",
        "fx:NM-NODE-DETECTION-LOCK-TIME", "fx:NM-REDECISION-TIME", "fx:NM-BS-RM", "fx:NM-PBS-RM",
        "fx:NM-RS-RM", "fx:NM-NO-RM", "fx:NM-RM-NO", "fx:NM-RS-NO" };
    for (int i = 0; i < kNumberCount; ++i)
        mNumbers[i].Read(text, names[i]);
    ReadElementList(
        node, "fx:GNM-CLUSTER-CHANNELS", mChannels,
        [this](XmlNode* found) { return std::make_unique<VGNMClusterChannel>(found, this); }, always);
}

int VGNMCluster::number(Number which, int* value) const
{
    return ValueOut(mNumbers[which], value);
}

const char* VGNMCluster::GetId()
{
    return TextOrNull(mId);
}

const char* VGNMCluster::GetShortName()
{
    return TextOrNull(mShortName);
}

const char* VGNMCluster::GetDescription()
{
    return TextOrNull(mDescription);
}

int VGNMCluster::GetMaxNumberOfNodes(int* value)
{
    return number(kMaxNodes, value);
}

int VGNMCluster::GetTimeoutTime(int* value)
{
    return number(kTimeout, value);
}

int VGNMCluster::GetWaitBusSleepTime(int* value)
{
    return number(kWaitBusSleep, value);
}

int VGNMCluster::GetRepeatMessageTime(int* value)
{
    return number(kRepeatMessage, value);
}

int VGNMCluster::GetRemoteSleepIndTime(int* value)
{
    return number(kRemoteSleepInd, value);
}

int VGNMCluster::GetNodeDetectionLockTime(int* value)
{
    return number(kNodeDetectionLock, value);
}

int VGNMCluster::GetRedecisionTime(int* value)
{
    return number(kRedecision, value);
}

int VGNMCluster::GetBsRm(int* value)
{
    return number(kBsRm, value);
}

int VGNMCluster::GetPbsRm(int* value)
{
    return number(kPbsRm, value);
}

int VGNMCluster::GetRsRm(int* value)
{
    return number(kRsRm, value);
}

int VGNMCluster::GetNoRm(int* value)
{
    return number(kNoRm, value);
}

int VGNMCluster::GetRmNo(int* value)
{
    return number(kRmNo, value);
}

int VGNMCluster::GetRsNo(int* value)
{
    return number(kRsNo, value);
}

IGNMClusterChannel* VGNMCluster::GetFirstClusterChannel()
{
    return mChannels.empty() ? nullptr : mChannels.front().get();
}

// ---- FlexRay NM channels ----

VFRNMNode::VFRNMNode(XmlNode* node, VFRNMChannel* owner)
    : mOwner(owner)
{
    VTextXMLNodeReader text(node);
    mNodeId.Read(text, "fx:FRNM-NODE-ID");
    mEnableCwmCallback.Read(text, "fx:FRNM-ENABLE-CWM-CALLBACK");
    mFrIfAccessMode.Read(text, "fx:FRNM-FRIF-ACCESS-MODE");
    mMsgCycleOffset.Read(text, "fx:FRNM-MSG-CYCLE-OFFSET");
    mMsgCycleRepeat.Read(text, "fx:FRNM-MSG-CYCLE-REPEAT");
    VChildAttributeXMLNodeReader controller(node, "fx:CONTROLLER-REF");
    mControllerRef.Read(controller, "ID-REF");
}

int VFRNMNode::GetNodeId(int* value)
{
    return ValueOut(mNodeId, value);
}

int VFRNMNode::GetEnableCwmCallback(bool* value)
{
    return ValueOut(mEnableCwmCallback, value);
}

const char* VFRNMNode::GetFrIfAccessMode()
{
    return TextOrNull(mFrIfAccessMode);
}

int VFRNMNode::GetMsgCycleOffset(int* value)
{
    return ValueOut(mMsgCycleOffset, value);
}

int VFRNMNode::GetMsgCycleRepeat(int* value)
{
    return ValueOut(mMsgCycleRepeat, value);
}

const char* VFRNMNode::GetControllerRef()
{
    return TextOrNull(mControllerRef);
}

VFRNMChannel::VFRNMChannel(XmlNode* node)
{
    VAttributeXMLNodeReader attribute(node);
    mId.Read(attribute, "ID");
    VTextXMLNodeReader text(node);
    mShortName.Read(text, "ho:SHORT-NAME");
    mDescription.Read(text, "ho:DESC");
    mMsgTimeoutTime.Read(text, "fx:NM-MSG-TIMEOUT-TIME");
    ReadElementList(
        node, "fx:FRNM-NODES", mNodes,
        [this](XmlNode* found) { return std::make_unique<VFRNMNode>(found, this); }, always);
}

const char* VFRNMChannel::GetId()
{
    return TextOrNull(mId);
}

const char* VFRNMChannel::GetShortName()
{
    return TextOrNull(mShortName);
}

const char* VFRNMChannel::GetDescription()
{
    return TextOrNull(mDescription);
}

int VFRNMChannel::GetMsgTimeoutTime(int* value)
{
    return ValueOut(mMsgTimeoutTime, value);
}

IFRNMNode* VFRNMChannel::GetFirstNode()
{
    return mNodes.empty() ? nullptr : mNodes.front().get();
}
