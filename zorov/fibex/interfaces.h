// Exported interfaces of the FlexRay objects of a FIBEX database. Operations are in their fixed slot
// order. Clients never destroy these objects: their owners do, through the implementation classes.
// Getters with a status write the value through the pointer and return 0 present, 1 invalid, 3 absent.
#pragma once

#include "zorov/core/records.h"
#include "zorov/fibex/api.h"

// Each interface has exported default and copy construction and copy assignment and nothing else.
#define ZOROV_FIBEX_INTERFACE(Name)                                                                          \
public:                                                                                                      \
    Name();                                                                                                  \
    Name(const Name& other);                                                                                 \
    Name& operator=(const Name& other);                                                                      \
                                                                                                             \
protected:                                                                                                   \
    ~Name() = default;                                                                                       \
                                                                                                             \
public:

class IFibexController;
class IFibexFrameType;
class IFibexWakeUp;
class IFibexChannelRefID;
class IFlexRayFrameList;
class IXCPECUExtension;
class IXCPFrameExtension;

namespace Fibex {

/// The version of a FIBEX file.
class ZOROV_FIBEX_API IFibexVersion
{
    ZOROV_FIBEX_INTERFACE(IFibexVersion)
    virtual bool IsUnknownVersion() = 0;
    virtual bool IsVersion1_1() = 0;
    virtual bool IsVersion1_2() = 0;
    virtual bool IsVersion2_0() = 0;
    virtual bool IsVersion3_0() = 0;
    virtual bool HasFibexPlusVersion() = 0;
    /// The version, with a FIBEX-plus version joined by "/"; valid until the next call.
    virtual const char* GetVersionText() = 0;
};

} // namespace Fibex

class ZOROV_FIBEX_API IFibexCluster
{
    ZOROV_FIBEX_INTERFACE(IFibexCluster)
    virtual int GetSpeed() = 0;
    virtual bool IsHighLowBitOrder() = 0;
    /// 0 monotone, 1 any other policy.
    virtual int GetBitCountingPolicy() = 0;
    virtual const char* GetProtocol() = 0;
    virtual int GetProtocolVersion(const char** text) = 0;
    /// Writes 0 electrical, 1 optical, 2 other; returns the status of the medium text.
    virtual int GetMedium(int* medium) = 0;
    virtual int GetNumberOfCycles(unsigned short* value) = 0;
    virtual unsigned short GetColdStartAttempts() = 0;
    virtual unsigned short GetActionPointOffset() = 0;
    virtual unsigned short GetDynamicSlotIdlePhase() = 0;
    virtual unsigned short GetMinislot() = 0;
    virtual unsigned short GetMinislotActionPointOffset() = 0;
    virtual unsigned short GetNIT() = 0;
    virtual int GetSampleClockPeriod(double* value) = 0;
    virtual unsigned short GetStaticSlot() = 0;
    virtual unsigned short GetSymbolWindow() = 0;
    virtual unsigned short GetTSSTransmitter() = 0;
    /// Null when the cluster has no valid wake-up block.
    virtual IFibexWakeUp* GetWakeUp() = 0;
    virtual unsigned short GetListenNoise() = 0;
    virtual unsigned short GetMacroPerCycle() = 0;
    virtual double GetMacrotick() = 0;
    virtual double GetMaxInitializationError() = 0;
    virtual unsigned short GetMaxWithoutClockCorrectionFatal() = 0;
    virtual unsigned short GetMaxWithoutClockCorrectionPassive() = 0;
    virtual int GetNetworkManagementVectorLength(unsigned short* value) = 0;
    virtual unsigned short GetNumberOfMinislots() = 0;
    virtual unsigned short GetNumberOfStaticSlots() = 0;
    virtual unsigned short GetOffsetCorrectionStart() = 0;
    virtual int GetOffsetCorrectionMax(double* value) = 0;
    virtual unsigned short GetPayloadLengthStatic() = 0;
    virtual unsigned short GetSyncNodeMax() = 0;
    virtual int GetCasRxLowMax(unsigned short* value) = 0;
    virtual int GetCasRxLowMin(unsigned short* value) = 0;
    virtual int GetBit(double* value) = 0;
    virtual unsigned short GetCycle() = 0;
    virtual unsigned short GetClusterDriftDamping() = 0;
    virtual const char* GetID() = 0;
    virtual const char* GetShortName() = 0;
    virtual IFibexChannelRefID* GetFirstChannelRef() = 0;
    virtual int GetMaxFrameLength(unsigned short* value) = 0;
};

class ZOROV_FIBEX_API IFibexController
{
    ZOROV_FIBEX_INTERFACE(IFibexController)
    virtual IFibexController* GetNext() = 0;
    /// Null when the identifier is empty.
    virtual const char* GetID() = 0;
    virtual const char* GetShortName() = 0;
    virtual int GetVendorName(const char** text) = 0;
    virtual int GetChipName(const char** text) = 0;
    virtual int GetTerminationImpedance(int* value) = 0;
    virtual int GetTransceiver(const char** text) = 0;
    /// 1 sync key slot, 0 startup-sync key slot, 2 none.
    virtual int GetKeySlotUsage() = 0;
    virtual unsigned short GetMaxDynamicPayloadLength() = 0;
    virtual unsigned short GetClusterDriftDamping() = 0;
    virtual int GetListenTimeout(int* value) = 0;
    virtual unsigned short GetMaxDrift() = 0;
    virtual unsigned short GetExternOffsetCorrection() = 0;
    virtual unsigned short GetExternRateCorrection() = 0;
    virtual unsigned short GetLatestTx() = 0;
    virtual int GetMicroPerCycle() = 0;
    virtual unsigned short GetOffsetCorrectionOut() = 0;
    virtual unsigned short GetRateCorrectionOut() = 0;
    virtual int GetSamplesPerMicrotick(unsigned short* value) = 0;
    virtual unsigned short GetDelayCompensationA() = 0;
    virtual unsigned short GetDelayCompensationB() = 0;
    virtual unsigned short GetWakeUpPattern() = 0;
    virtual bool GetAllowHaltDueToClock() = 0;
    virtual unsigned short GetAllowPassiveToActive() = 0;
    virtual unsigned short GetAcceptedStartupRange() = 0;
    virtual int GetMicroInitialOffsetA(unsigned short* value) = 0;
    virtual int GetMicroInitialOffsetB(unsigned short* value) = 0;
    virtual bool GetSingleSlotEnabled() = 0;
    virtual int GetMicrotick(double* value) = 0;
    virtual int GetMicroPerMacroNom(double* value) = 0;
    virtual unsigned short GetMacroInitialOffsetA() = 0;
    virtual unsigned short GetMacroInitialOffsetB() = 0;
    /// The sync key slot, else the startup-sync one: 0; 3 (nothing written) when neither is given.
    virtual int GetKeySlotID(unsigned short* slot) = 0;
    virtual unsigned short GetDecodingCorrection() = 0;
    virtual int GetWakeUpChannel() = 0;
    virtual int GetIsLeadingColdStarter(bool* value) = 0;
};

class ZOROV_FIBEX_API IFibexWakeUp
{
    ZOROV_FIBEX_INTERFACE(IFibexWakeUp)
    virtual unsigned short GetWakeUpSymbolRxIdle() = 0;
    virtual unsigned short GetWakeUpSymbolRxLow() = 0;
    virtual unsigned short GetWakeUpSymbolRxWindow() = 0;
    virtual int GetWakeUpSymbolTxIdle(unsigned short* value) = 0;
    virtual int GetWakeUpSymbolTxLow(unsigned short* value) = 0;
};

class ZOROV_FIBEX_API IFibexChannelRefID
{
    ZOROV_FIBEX_INTERFACE(IFibexChannelRefID)
    virtual IFibexChannelRefID* GetNext() = 0;
    /// The ID-REF text; empty, never null, without the attribute.
    virtual const char* GetChannelRef() = 0;
};

class ZOROV_FIBEX_API IFibexFrameType
{
    ZOROV_FIBEX_INTERFACE(IFibexFrameType)
    virtual IFibexFrameType* GetNext() = 0;
    virtual const char* GetID() = 0;
    virtual const char* GetShortName() = 0;
    virtual int GetFrameTypeCode() = 0;
    virtual unsigned GetByteLength() = 0;
    virtual const char* GetFrameTypeString() = 0;
    virtual const char* GetFrameTypeExtension() = 0;
};

/// An ECU of the cluster; its node record follows the virtual table.
class ZOROV_FIBEX_API IFibexExportedECU : public symblk
{
    ZOROV_FIBEX_INTERFACE(IFibexExportedECU)
    virtual IFibexExportedECU* GetNext() = 0;
    virtual const char* GetID() = 0;
    virtual const char* GetShortName() = 0;
    virtual const char* GetDescription() = 0;
    virtual IFibexController* GetFirstController() = 0;
    /// Bit 0: a connector on channel A; bit 1: on channel B.
    virtual int GetChannels() = 0;
    virtual IXCPECUExtension* GetXCPECUExtension() = 0;
};

/// A signal type; its signal-type record follows the virtual table.
class ZOROV_FIBEX_API IFibexSignalType : public sigtype
{
    ZOROV_FIBEX_INTERFACE(IFibexSignalType)
    virtual IFibexSignalType* GetNext() = 0;
    virtual const char* GetShortName() = 0;
    virtual int GetClamp15OffState() = 0;
};

class IFibexCyclicTiming;
class IFibexAbsolutelyScheduledTiming;

/// A frame or PDU; its message record follows the virtual table.
class ZOROV_FIBEX_API IFibexFlexRayFrame : public msgblk
{
    ZOROV_FIBEX_INTERFACE(IFibexFlexRayFrame)
    virtual IFibexFlexRayFrame* GetNext() = 0;
    virtual int GetSlotID() = 0;
    virtual int GetBaseCycle() = 0;
    virtual int GetCycleRepetition() = 0;
    virtual unsigned GetCyclicTimingCount() = 0;
    /// Null for an index at or above the count.
    virtual IFibexCyclicTiming* GetCyclicTiming(unsigned index) = 0;
    virtual unsigned GetAbsolutelyScheduledTimingCount() = 0;
    virtual IFibexAbsolutelyScheduledTiming* GetAbsolutelyScheduledTiming(unsigned index) = 0;
    virtual int GetLength() = 0;
    /// The record name, with the channel suffix.
    virtual const char* GetName() = 0;
    virtual const char* GetShortName() = 0;
    /// 1 channel A, 2 channel B.
    virtual int GetChannel() = 0;
    virtual rxblk* GetFirstTransmitter() = 0;
    virtual rxblk* GetFirstReceiver() = 0;
    virtual IFibexFrameType* GetFrameType() = 0;
    virtual int GetFrameTypeCode() = 0;
    virtual bool GetPlusFlag() = 0;
    virtual IFlexRayFrameList* GetFirstPdu() = 0;
    virtual IFlexRayFrameList* GetFirstContainingFrame() = 0;
    virtual bool IsDynamic() = 0;
    virtual IXCPFrameExtension* GetXCPFrameExtension() = 0;
};

/// A signal instance of a frame; its signal record follows the virtual table.
class ZOROV_FIBEX_API IFibexFlexRaySignalInstance : public sigblk
{
    ZOROV_FIBEX_INTERFACE(IFibexFlexRaySignalInstance)
    virtual IFibexFlexRaySignalInstance* GetNext() = 0;
    virtual const char* GetName() = 0;
    virtual int GetBitPosition() = 0;
    virtual int GetUpdateBitPosition() = 0;
};

/// A signal group of a frame; its group record follows the virtual table.
class ZOROV_FIBEX_API IFlexRaySignalGroup : public siggroupblk
{
    ZOROV_FIBEX_INTERFACE(IFlexRaySignalGroup)
    virtual const char* GetName() = 0;
    virtual int GetStartBit() = 0;
    virtual int GetBitLength() = 0;
    virtual bool IsHighLowByteOrder() = 0;
};

/// An entry of a frame's contained PDUs or of a PDU's carrying frames.
class ZOROV_FIBEX_API IFlexRayFrameList
{
    ZOROV_FIBEX_INTERFACE(IFlexRayFrameList)
    virtual IFibexFlexRayFrame* GetFrame() = 0;
    virtual IFlexRayFrameList* GetNext() = 0;
    virtual int GetByteOffset() = 0;
    virtual int GetUpdateBit() = 0;
};
