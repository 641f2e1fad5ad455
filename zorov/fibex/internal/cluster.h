// The cluster, controller, wake-up and channel-reference objects with their FlexRay parameters.
#pragma once

#include "zorov/fibex/interfaces.h"
#include "zorov/fibex/internal/values.h"

#include <memory>
#include <vector>

class VFibexCluster;

class VFibexChannelRefID final : public IFibexChannelRefID
{
public:
    VFibexChannelRefID(Fibex::XmlNode* node, VFibexCluster* cluster);
    /// A new data record with the other's link, reference and owner.
    VFibexChannelRefID(const VFibexChannelRefID& other);
    VFibexChannelRefID& operator=(const VFibexChannelRefID&) = delete;
    IFibexChannelRefID* GetNext() override;
    const char* GetChannelRef() override;
    void SetNext(VFibexChannelRefID* next) { mData->next = next; }
    void SetCluster(VFibexCluster* cluster) { mData->cluster = cluster; }

private:
    struct Data
    {
        VFibexChannelRefID* next = nullptr;
        Fibex::VFibexText channelRef;
        VFibexCluster* cluster = nullptr;
    };
    std::unique_ptr<Data> mData;
};

class VFibexWakeUp final : public IFibexWakeUp
{
public:
    explicit VFibexWakeUp(Fibex::XmlNode* node);
    VFibexWakeUp(const VFibexWakeUp& other);
    VFibexWakeUp& operator=(const VFibexWakeUp&) = delete;
    unsigned short GetWakeUpSymbolRxIdle() override { return mData->rxIdle.value; }
    unsigned short GetWakeUpSymbolRxLow() override { return mData->rxLow.value; }
    unsigned short GetWakeUpSymbolRxWindow() override { return mData->rxWindow.value; }
    int GetWakeUpSymbolTxIdle(unsigned short* value) override;
    int GetWakeUpSymbolTxLow(unsigned short* value) override;
    bool IsValid() const;

private:
    struct Data
    {
        Fibex::VFibexValue<std::uint16_t> rxIdle, rxLow, rxWindow, txIdle, txLow;
    };
    std::unique_ptr<Data> mData;
};

class VFibexCluster final : public IFibexCluster
{
public:
    explicit VFibexCluster(Fibex::XmlNode* node);
    VFibexCluster(const VFibexCluster& other);
    VFibexCluster& operator=(const VFibexCluster&) = delete;
    ~VFibexCluster();

    int GetSpeed() override { return d().speed.value; }
    bool IsHighLowBitOrder() override { return d().highLowBitOrder.value; }
    int GetBitCountingPolicy() override { return d().bitCountingPolicyCode; }
    const char* GetProtocol() override { return d().protocol.value.c_str(); }
    int GetProtocolVersion(const char** text) override;
    int GetMedium(int* medium) override;
    int GetNumberOfCycles(unsigned short* value) override;
    unsigned short GetColdStartAttempts() override { return d().coldStartAttempts.value; }
    unsigned short GetActionPointOffset() override { return d().actionPointOffset.value; }
    unsigned short GetDynamicSlotIdlePhase() override { return d().dynamicSlotIdlePhase.value; }
    unsigned short GetMinislot() override { return d().minislot.value; }
    unsigned short GetMinislotActionPointOffset() override { return d().minislotActionPointOffset.value; }
    unsigned short GetNIT() override { return d().nit.value; }
    int GetSampleClockPeriod(double* value) override;
    unsigned short GetStaticSlot() override { return d().staticSlot.value; }
    unsigned short GetSymbolWindow() override { return d().symbolWindow.value; }
    unsigned short GetTSSTransmitter() override { return d().tssTransmitter.value; }
    IFibexWakeUp* GetWakeUp() override { return d().wakeUp.get(); }
    unsigned short GetListenNoise() override { return d().listenNoise.value; }
    unsigned short GetMacroPerCycle() override { return d().macroPerCycle.value; }
    double GetMacrotick() override { return d().macrotick.value; }
    double GetMaxInitializationError() override { return d().maxInitializationError.value; }
    unsigned short GetMaxWithoutClockCorrectionFatal() override
    {
        return d().maxWithoutClockCorrectionFatal.value;
    }
    unsigned short GetMaxWithoutClockCorrectionPassive() override
    {
        return d().maxWithoutClockCorrectionPassive.value;
    }
    int GetNetworkManagementVectorLength(unsigned short* value) override;
    unsigned short GetNumberOfMinislots() override { return d().numberOfMinislots.value; }
    unsigned short GetNumberOfStaticSlots() override { return d().numberOfStaticSlots.value; }
    unsigned short GetOffsetCorrectionStart() override { return d().offsetCorrectionStart.value; }
    int GetOffsetCorrectionMax(double* value) override;
    unsigned short GetPayloadLengthStatic() override { return d().payloadLengthStatic.value; }
    unsigned short GetSyncNodeMax() override { return d().syncNodeMax.value; }
    int GetCasRxLowMax(unsigned short* value) override;
    int GetCasRxLowMin(unsigned short* value) override;
    int GetBit(double* value) override;
    unsigned short GetCycle() override { return d().cycle.value; }
    unsigned short GetClusterDriftDamping() override { return d().clusterDriftDamping.value; }
    const char* GetID() override { return d().id.value.c_str(); }
    const char* GetShortName() override { return d().shortName.value.c_str(); }
    IFibexChannelRefID* GetFirstChannelRef() override;
    int GetMaxFrameLength(unsigned short* value) override;

    unsigned short GetMacroInitialOffset() { return d().macroInitialOffset.value; }
    void Reserved(int) { }
    /// True when every required parameter is present and valid and no optional one is invalid.
    bool IsValid() const;

private:
    struct Data
    {
        Fibex::VFibexValue<std::int32_t> speed;
        Fibex::VFibexValue<bool> highLowBitOrder;
        Fibex::VFibexText bitCountingPolicy;
        std::int32_t bitCountingPolicyCode = 1;
        Fibex::VFibexText protocol, protocolVersion, medium;
        std::int32_t mediumCode = 2;
        Fibex::VFibexValue<std::uint16_t> numberOfCycles, coldStartAttempts, actionPointOffset,
            dynamicSlotIdlePhase, minislot, minislotActionPointOffset, nit;
        Fibex::VFibexValue<double> sampleClockPeriod;
        Fibex::VFibexValue<std::uint16_t> staticSlot, symbolWindow, tssTransmitter, listenNoise,
            macroPerCycle;
        Fibex::VFibexValue<double> macrotick, maxInitializationError;
        Fibex::VFibexValue<std::uint16_t> maxWithoutClockCorrectionFatal, maxWithoutClockCorrectionPassive,
            networkManagementVectorLength, numberOfMinislots, numberOfStaticSlots, offsetCorrectionStart;
        Fibex::VFibexValue<double> offsetCorrectionMax;
        Fibex::VFibexValue<std::uint16_t> payloadLengthStatic, syncNodeMax, macroInitialOffset, casRxLowMax,
            casRxLowMin;
        Fibex::VFibexValue<double> bit;
        Fibex::VFibexValue<std::uint16_t> cycle, clusterDriftDamping;
        Fibex::VFibexText id, shortName;
        Fibex::VFibexValue<std::uint16_t> maxFrameLength;
        std::vector<std::unique_ptr<VFibexChannelRefID>> channelRefs;
        std::unique_ptr<VFibexWakeUp> wakeUp;
    };
    Data& d() const { return *mData; }
    void computeCodes();

    std::unique_ptr<Data> mData;
};

class VFibexController final : public IFibexController
{
public:
    explicit VFibexController(Fibex::XmlNode* node);
    VFibexController(const VFibexController&) = delete;
    VFibexController& operator=(const VFibexController&) = delete;

    IFibexController* GetNext() override { return d().next; }
    const char* GetID() override;
    const char* GetShortName() override { return d().shortName.value.c_str(); }
    int GetVendorName(const char** text) override;
    int GetChipName(const char** text) override;
    int GetTerminationImpedance(int* value) override;
    int GetTransceiver(const char** text) override;
    int GetKeySlotUsage() override { return d().keySlotUsage; }
    unsigned short GetMaxDynamicPayloadLength() override { return d().maxDynamicPayloadLength.value; }
    unsigned short GetClusterDriftDamping() override { return d().clusterDriftDamping.value; }
    int GetListenTimeout(int* value) override;
    unsigned short GetMaxDrift() override { return d().maxDrift.value; }
    unsigned short GetExternOffsetCorrection() override { return d().externOffsetCorrection.value; }
    unsigned short GetExternRateCorrection() override { return d().externRateCorrection.value; }
    unsigned short GetLatestTx() override { return d().latestTx.value; }
    int GetMicroPerCycle() override { return d().microPerCycle.value; }
    unsigned short GetOffsetCorrectionOut() override { return d().offsetCorrectionOut.value; }
    unsigned short GetRateCorrectionOut() override { return d().rateCorrectionOut.value; }
    int GetSamplesPerMicrotick(unsigned short* value) override;
    unsigned short GetDelayCompensationA() override { return d().delayCompensationA.value; }
    unsigned short GetDelayCompensationB() override { return d().delayCompensationB.value; }
    unsigned short GetWakeUpPattern() override { return d().wakeUpPattern.value; }
    bool GetAllowHaltDueToClock() override { return d().allowHaltDueToClock.value; }
    unsigned short GetAllowPassiveToActive() override { return d().allowPassiveToActive.value; }
    unsigned short GetAcceptedStartupRange() override { return d().acceptedStartupRange.value; }
    int GetMicroInitialOffsetA(unsigned short* value) override;
    int GetMicroInitialOffsetB(unsigned short* value) override;
    bool GetSingleSlotEnabled() override { return d().singleSlotEnabled.value; }
    int GetMicrotick(double* value) override;
    int GetMicroPerMacroNom(double* value) override;
    unsigned short GetMacroInitialOffsetA() override { return d().macroInitialOffsetA.value; }
    unsigned short GetMacroInitialOffsetB() override { return d().macroInitialOffsetB.value; }
    int GetKeySlotID(unsigned short* slot) override;
    unsigned short GetDecodingCorrection() override { return d().decodingCorrection.value; }
    int GetWakeUpChannel() override { return d().wakeUpChannel; }
    int GetIsLeadingColdStarter(bool* value) override;

    bool IsValid() const;
    void SetNext(VFibexController* next) { d().next = next; }
    void SetWakeUpChannel(int channel) { d().wakeUpChannel = channel; }
    void SetMacroInitialOffsetA(std::uint16_t value) { d().macroInitialOffsetA.value = value; }
    void SetMacroInitialOffsetB(std::uint16_t value) { d().macroInitialOffsetB.value = value; }

private:
    struct Data
    {
        Fibex::VFibexText id, shortName, vendorName, chipName;
        Fibex::VFibexValue<std::int32_t> terminationImpedance;
        Fibex::VFibexText transceiver;
        std::int32_t keySlotUsage = 2;
        Fibex::VFibexValue<std::uint16_t> maxDynamicPayloadLength, clusterDriftDamping;
        Fibex::VFibexValue<std::int32_t> listenTimeout;
        Fibex::VFibexValue<std::uint16_t> maxDrift, externOffsetCorrection, externRateCorrection, latestTx;
        Fibex::VFibexValue<std::int32_t> microPerCycle;
        Fibex::VFibexValue<std::uint16_t> offsetCorrectionOut, rateCorrectionOut, samplesPerMicrotick,
            delayCompensationA, delayCompensationB, wakeUpPattern;
        Fibex::VFibexValue<bool> allowHaltDueToClock;
        Fibex::VFibexValue<std::uint16_t> allowPassiveToActive, acceptedStartupRange, microInitialOffsetA,
            microInitialOffsetB;
        Fibex::VFibexValue<bool> singleSlotEnabled;
        Fibex::VFibexValue<double> microtick, microPerMacroNom;
        Fibex::VFibexValue<std::uint16_t> macroInitialOffsetA, macroInitialOffsetB, keySlotSync,
            keySlotStartupSync, decodingCorrection;
        Fibex::VFibexValue<bool> isLeadingColdStarter;
        std::int32_t wakeUpChannel = 0;
        VFibexController* next = nullptr;
    };
    Data& d() const { return *mData; }

    std::unique_ptr<Data> mData;
};
