// Network-management objects of the manufacturer extension: generic NM clusters with their channels
// and nodes, and FlexRay NM channels with their nodes. Each reads itself from its element at
// construction and owns its lists.
#pragma once

#include "zorov/fibex/extension_interfaces.h"
#include "zorov/fibex/internal/values.h"

#include <memory>
#include <vector>

class VGNMClusterChannel;
class VFRNMChannel;

class VGNMNode final : public IGNMNode
{
public:
    VGNMNode(Fibex::XmlNode* node, VGNMClusterChannel* owner);
    IGNMNode* GetNext() override { return mNext; }
    const char* GetId() override { return nullptr; }
    const char* GetShortName() override { return nullptr; }
    const char* GetDescription() override { return nullptr; }
    int GetNmChannelId(int* value) override;
    int GetNmChannelActive(bool* value) override;
    int GetNmBusLoadReductionActive(bool* value) override;
    const char* GetControllerRef() override;
    void SetNext(VGNMNode* next) { mNext = next; }

private:
    VGNMNode* mNext = nullptr;
    Fibex::VFibexValue<std::int32_t> mChannelId;
    Fibex::VFibexValue<bool> mChannelActive;
    Fibex::VFibexValue<bool> mBusLoadReductionActive;
    Fibex::VFibexText mControllerRef;
    [[maybe_unused]] VGNMClusterChannel* mOwner;
};

class VGNMCluster;

class VGNMClusterChannel final : public IGNMClusterChannel
{
public:
    VGNMClusterChannel(Fibex::XmlNode* node, VGNMCluster* owner);
    IGNMClusterChannel* GetNext() override { return mNext; }
    const char* GetId() override { return nullptr; }
    const char* GetShortName() override { return nullptr; }
    const char* GetDescription() override { return nullptr; }
    IGNMNode* GetFirstNode() override;
    const char* GetFrNmChannelRef() override;
    void SetNext(VGNMClusterChannel* next) { mNext = next; }

private:
    VGNMClusterChannel* mNext = nullptr;
    Fibex::VFibexText mFrNmChannelRef;
    std::vector<std::unique_ptr<VGNMNode>> mNodes;
    [[maybe_unused]] VGNMCluster* mOwner;
};

class VGNMCluster final : public IGNMCluster
{
public:
    explicit VGNMCluster(Fibex::XmlNode* node);
    IGNMCluster* GetNext() override { return mNext; }
    const char* GetId() override;
    const char* GetShortName() override;
    const char* GetDescription() override;
    int GetMaxNumberOfNodes(int* value) override;
    int GetTimeoutTime(int* value) override;
    int GetWaitBusSleepTime(int* value) override;
    int GetRepeatMessageTime(int* value) override;
    int GetRemoteSleepIndTime(int* value) override;
    int GetNodeDetectionLockTime(int* value) override;
    int GetRedecisionTime(int* value) override;
    int GetBsRm(int* value) override;
    int GetPbsRm(int* value) override;
    int GetRsRm(int* value) override;
    int GetNoRm(int* value) override;
    int GetRmNo(int* value) override;
    int GetRsNo(int* value) override;
    IGNMClusterChannel* GetFirstClusterChannel() override;
    void SetNext(VGNMCluster* next) { mNext = next; }

private:
    enum Number {
        kMaxNodes,
        kTimeout,
        kWaitBusSleep,
        kRepeatMessage,
        kRemoteSleepInd,
        kNodeDetectionLock,
        kRedecision,
        kBsRm,
        kPbsRm,
        kRsRm,
        kNoRm,
        kRmNo,
        kRsNo,
        kNumberCount
    };
    int number(Number which, int* value) const;

    VGNMCluster* mNext = nullptr;
    Fibex::VFibexText mId;
    Fibex::VFibexText mShortName;
    Fibex::VFibexText mDescription;
    Fibex::VFibexValue<std::int32_t> mNumbers[kNumberCount];
    std::vector<std::unique_ptr<VGNMClusterChannel>> mChannels;
};

class VFRNMNode final : public IFRNMNode
{
public:
    VFRNMNode(Fibex::XmlNode* node, VFRNMChannel* owner);
    int GetNodeId(int* value) override;
    int GetEnableCwmCallback(bool* value) override;
    const char* GetFrIfAccessMode() override;
    int GetMsgCycleOffset(int* value) override;
    int GetMsgCycleRepeat(int* value) override;
    const char* GetControllerRef() override;
    void SetNext(VFRNMNode* next) { mNext = next; }

private:
    VFRNMNode* mNext = nullptr;
    [[maybe_unused]] VFRNMChannel* mOwner;
    Fibex::VFibexValue<std::int32_t> mNodeId;
    Fibex::VFibexValue<bool> mEnableCwmCallback;
    Fibex::VFibexText mFrIfAccessMode;
    Fibex::VFibexValue<std::int32_t> mMsgCycleOffset;
    Fibex::VFibexValue<std::int32_t> mMsgCycleRepeat;
    Fibex::VFibexText mControllerRef;
};

class VFRNMChannel final : public IFRNMChannel
{
public:
    explicit VFRNMChannel(Fibex::XmlNode* node);
    IFRNMChannel* GetNext() override { return mNext; }
    const char* GetId() override;
    const char* GetShortName() override;
    const char* GetDescription() override;
    int GetMsgTimeoutTime(int* value) override;
    IFRNMNode* GetFirstNode() override;
    void SetNext(VFRNMChannel* next) { mNext = next; }

private:
    VFRNMChannel* mNext = nullptr;
    Fibex::VFibexText mId;
    Fibex::VFibexText mShortName;
    Fibex::VFibexText mDescription;
    Fibex::VFibexValue<std::int32_t> mMsgTimeoutTime;
    std::vector<std::unique_ptr<VFRNMNode>> mNodes;
};
