// Transport-protocol objects of the manufacturer extension: FlexRay TP channels with their PDU usages,
// channel nodes and connections. Each reads itself from its element at construction and owns its lists.
#pragma once

#include "zorov/fibex/extension_interfaces.h"
#include "zorov/fibex/internal/values.h"

#include <memory>
#include <string>
#include <vector>

class VFRTPChannel;

/// FRTP-ACKTYPE: "FRTP-NO" 1, "FRTP-ACK-WITHOUT-RT" 2, "FRTP-ACK-WITH-RT" 3, else 0.
std::int32_t FrtpAckTypeCode(const std::string& text);
/// FRTP-ADRTYPE: "FRTP-OB" 1, "FRTP-TB" 2, else 0.
std::int32_t FrtpAdrTypeCode(const std::string& text);
/// FRTP-LM: "FRTP-ISO" 1, "FRTP-ISO6" 2, "FRTP-L4G" 3, else 0.
std::int32_t FrtpLmCode(const std::string& text);

class VPDUUsage final : public IPDUUsage
{
public:
    explicit VPDUUsage(Fibex::XmlNode* node);
    IPDUUsage* GetNext() override { return mNext; }
    const char* GetId() override;
    const char* GetFrameTriggeringRef() override;
    void SetNext(VPDUUsage* next) { mNext = next; }

private:
    VPDUUsage* mNext = nullptr;
    Fibex::VFibexText mId;
    Fibex::VFibexText mFrameTriggeringRef;
};

class VFibexItemRef final : public IFibexItemRef
{
public:
    explicit VFibexItemRef(Fibex::XmlNode* node);
    IFibexItemRef* GetNext() override { return mNext; }
    const char* GetRef() override { return mRef.c_str(); }
    void SetNext(VFibexItemRef* next) { mNext = next; }

private:
    VFibexItemRef* mNext = nullptr;
    std::string mRef;
};

class VFRTPConnectionNode final : public IFRTPConnectionNode
{
public:
    explicit VFRTPConnectionNode(Fibex::XmlNode* node);
    IFRTPConnectionNode* GetNext() override { return mNext; }
    int GetConNodeAddress(int* value) override;
    const char* GetControllerRef() override;
    void SetNext(VFRTPConnectionNode* next) { mNext = next; }

private:
    VFRTPConnectionNode* mNext = nullptr;
    Fibex::VFibexValue<std::int32_t> mAddress;
    Fibex::VFibexText mControllerRef;
};

class VFRTPConnection final : public IFRTPConnection
{
public:
    VFRTPConnection(Fibex::XmlNode* node, VFRTPChannel* owner);
    IFRTPConnection* GetNext() override { return mNext; }
    bool GetMultRec() override { return mMultipleReceivers; }
    IFibexItemRef* GetFirstPduUsageRef() override;
    const char* GetFrameRef() override;
    IFRTPConnectionNode* GetFirstConnectionNode() override;
    void SetNext(VFRTPConnection* next) { mNext = next; }

private:
    [[maybe_unused]] VFRTPChannel* mOwner;
    VFRTPConnection* mNext = nullptr;
    bool mMultipleReceivers = false;
    std::vector<std::unique_ptr<VFibexItemRef>> mPduUsageRefs;
    Fibex::VFibexText mFrameRef;
    std::vector<std::unique_ptr<VFRTPConnectionNode>> mNodes;
};

class VFRTPChannelNode final : public IFRTPChannelNode
{
public:
    VFRTPChannelNode(Fibex::XmlNode* node, VFRTPChannel* owner);
    IFRTPChannelNode* GetNext() override { return mNext; }
    const char* GetId() override;
    int GetChannelId(int* value) override;
    int GetMaxAr(int* value) override;
    int GetMaxAs(int* value) override;
    int GetMaxBs(int* value) override;
    int GetMaxFrIf(int* value) override;
    int GetStMin(int* value) override;
    int GetTimeFrIf(int* value) override;
    int GetTimeoutAr(int* value) override;
    int GetTimeoutAs(int* value) override;
    int GetUsePduFc(bool* value) override;
    IPDUUsage* GetPduFc() override { return mPduFc.get(); }
    const char* GetControllerRef() override;
    void SetNext(VFRTPChannelNode* next) { mNext = next; }

private:
    enum Number {
        kChannelId,
        kMaxAr,
        kMaxAs,
        kMaxBs,
        kMaxFrIf,
        kStMin,
        kTimeFrIf,
        kTimeoutAr,
        kTimeoutAs,
        kNumberCount
    };
    int number(Number which, int* value) const;

    [[maybe_unused]] VFRTPChannel* mOwner;
    VFRTPChannelNode* mNext = nullptr;
    Fibex::VFibexText mId;
    Fibex::VFibexValue<std::int32_t> mNumbers[kNumberCount];
    Fibex::VFibexValue<bool> mUsePduFc;
    std::unique_ptr<VPDUUsage> mPduFc;
    Fibex::VFibexText mControllerRef;
};

class VFRTPChannel final : public IFRTPChannel
{
public:
    explicit VFRTPChannel(Fibex::XmlNode* node);
    IFRTPChannel* GetNext() override { return mNext; }
    const char* GetId() override;
    const char* GetShortName() override;
    const char* GetDescription() override;
    int GetAckType() override { return mAckType; }
    int GetAdrType() override { return mAdrType; }
    int GetGrpSeg(bool* value) override;
    int GetLm() override { return mLm; }
    int GetMaxBufReq(int* value) override;
    int GetMaxRn(int* value) override;
    int GetTc(bool* value) override;
    int GetTimeBuffer(int* value) override;
    int GetTimeoutBs(int* value) override;
    int GetTimeoutCr(int* value) override;
    IPDUUsage* GetFirstPduUsage() override;
    IFRTPChannelNode* GetFirstChannelNode() override;
    IFRTPConnection* GetFirstConnection() override;
    void SetNext(VFRTPChannel* next) { mNext = next; }

private:
    VFRTPChannel* mNext = nullptr;
    Fibex::VFibexText mId;
    Fibex::VFibexText mShortName;
    Fibex::VFibexText mDescription;
    std::int32_t mAckType = 0;
    std::int32_t mAdrType = 0;
    Fibex::VFibexValue<bool> mGrpSeg;
    std::int32_t mLm = 0;
    Fibex::VFibexValue<std::int32_t> mMaxBufReq;
    Fibex::VFibexValue<std::int32_t> mMaxRn;
    Fibex::VFibexValue<bool> mTc;
    Fibex::VFibexValue<std::int32_t> mTimeBuffer;
    Fibex::VFibexValue<std::int32_t> mTimeoutBs;
    Fibex::VFibexValue<std::int32_t> mTimeoutCr;
    std::vector<std::unique_ptr<VPDUUsage>> mPduUsages;
    std::vector<std::unique_ptr<VFRTPChannelNode>> mChannelNodes;
    std::vector<std::unique_ptr<VFRTPConnection>> mConnections;
};
