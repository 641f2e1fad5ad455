// Exported interfaces of the manufacturer-extension objects: network management, transport protocol
// and XCP. Operations are in their fixed slot order; getters with a pointer write the value and return
// 0 present or 3 absent (1 invalid where a typed value can be invalid).
#pragma once

#include "zorov/fibex/interfaces.h"

// Gives callers read-only access to manufacturer-extension data through abstract classes alone, so
// they depend on neither the XML nor the objects behind it. Control runs from container to
// content: a parent hands out its first child, and where a child type can repeat, its GetNext
// leads to the following sibling. Links that cross this tree, such as those to controllers or
// frame triggerings, mostly come back as text which the caller has to look up. These early
// declarations let a parent return pointers to types defined further down.
class IGNMClusterChannel;
class IGNMNode;
class IFRNMNode;
class IPDUUsage;
class IFibexItemRef;
class IFRTPChannelNode;
class IFRTPConnection;
class IFRTPConnectionNode;
class IXCPLoggingConfiguration;
class IXCPProtectedResource;
class IXCPAssignedFrame;
class IXCPFrameTypeExtension;
class IXCPDAQConfiguration;
class IXCPDAQTimestamp;
class IXCPSubFrameExtension;

// Callers reach each operation by its position in the virtual table. Inserting, removing or
// swapping one here shifts those behind it, and a caller built against the earlier order would
// then run the wrong operation without any link error.
class ZOROV_FIBEX_API IGNMCluster
{
    ZOROV_FIBEX_INTERFACE(IGNMCluster)
    virtual IGNMCluster* GetNext() = 0;
    virtual const char* GetId() = 0;
    virtual const char* GetShortName() = 0;
    virtual const char* GetDescription() = 0;
    // The success code is 0, so a plain truth test on the result reads backwards: if
    // (GetMaxNumberOfNodes(&n)) is entered when the value is absent. Compare with the code
    // explicitly, and use n only after 0.
    virtual int GetMaxNumberOfNodes(int* value) = 0;
    virtual int GetTimeoutTime(int* value) = 0;
    virtual int GetWaitBusSleepTime(int* value) = 0;
    virtual int GetRepeatMessageTime(int* value) = 0;
    virtual int GetRemoteSleepIndTime(int* value) = 0;
    virtual int GetNodeDetectionLockTime(int* value) = 0;
    virtual int GetRedecisionTime(int* value) = 0;
    virtual int GetBsRm(int* value) = 0;
    virtual int GetPbsRm(int* value) = 0;
    virtual int GetRsRm(int* value) = 0;
    virtual int GetNoRm(int* value) = 0;
    virtual int GetRmNo(int* value) = 0;
    virtual int GetRsNo(int* value) = 0;
    virtual IGNMClusterChannel* GetFirstClusterChannel() = 0;
};

class ZOROV_FIBEX_API IGNMClusterChannel
{
    ZOROV_FIBEX_INTERFACE(IGNMClusterChannel)
    virtual IGNMClusterChannel* GetNext() = 0;
    virtual const char* GetId() = 0;
    virtual const char* GetShortName() = 0;
    virtual const char* GetDescription() = 0;
    virtual IGNMNode* GetFirstNode() = 0;
    // Yields text instead of an IFRNMChannel pointer, so a caller who wants that object has to
    // match the reference against the channels it already holds.
    virtual const char* GetFrNmChannelRef() = 0;
};

class ZOROV_FIBEX_API IGNMNode
{
    ZOROV_FIBEX_INTERFACE(IGNMNode)
    virtual IGNMNode* GetNext() = 0;
    virtual const char* GetId() = 0;
    virtual const char* GetShortName() = 0;
    virtual const char* GetDescription() = 0;
    virtual int GetNmChannelId(int* value) = 0;
    // Passing the flag through a pointer keeps three answers apart: present and true, present and
    // false, and absent. Returning the bool directly would merge the last two.
    virtual int GetNmChannelActive(bool* value) = 0;
    virtual int GetNmBusLoadReductionActive(bool* value) = 0;
    virtual const char* GetControllerRef() = 0;
};

class ZOROV_FIBEX_API IFRNMChannel
{
    ZOROV_FIBEX_INTERFACE(IFRNMChannel)
    virtual IFRNMChannel* GetNext() = 0;
    virtual const char* GetId() = 0;
    virtual const char* GetShortName() = 0;
    virtual const char* GetDescription() = 0;
    virtual int GetMsgTimeoutTime(int* value) = 0;
    virtual IFRNMNode* GetFirstNode() = 0;
};

class ZOROV_FIBEX_API IFRNMNode
{
    ZOROV_FIBEX_INTERFACE(IFRNMNode)
    virtual int GetNodeId(int* value) = 0;
    virtual int GetEnableCwmCallback(bool* value) = 0;
    virtual const char* GetFrIfAccessMode() = 0;
    virtual int GetMsgCycleOffset(int* value) = 0;
    virtual int GetMsgCycleRepeat(int* value) = 0;
    virtual const char* GetControllerRef() = 0;
};

// Root of a small tree with three separate child lists: PDU usages, channel nodes and connections.
// A connection has its own node list in turn, so walking the channel nodes does not visit the
// connection nodes.
class ZOROV_FIBEX_API IFRTPChannel
{
    ZOROV_FIBEX_INTERFACE(IFRTPChannel)
    virtual IFRTPChannel* GetNext() = 0;
    virtual const char* GetId() = 0;
    virtual const char* GetShortName() = 0;
    virtual const char* GetDescription() = 0;
    // Without a pointer argument the returned int is the value itself and not a status, so the 0
    // and 3 codes of the neighbouring getters must not be applied to it. The same holds for
    // GetAdrType and GetLm.
    virtual int GetAckType() = 0;
    virtual int GetAdrType() = 0;
    virtual int GetGrpSeg(bool* value) = 0;
    virtual int GetLm() = 0;
    virtual int GetMaxBufReq(int* value) = 0;
    virtual int GetMaxRn(int* value) = 0;
    virtual int GetTc(bool* value) = 0;
    virtual int GetTimeBuffer(int* value) = 0;
    virtual int GetTimeoutBs(int* value) = 0;
    virtual int GetTimeoutCr(int* value) = 0;
    virtual IPDUUsage* GetFirstPduUsage() = 0;
    virtual IFRTPChannelNode* GetFirstChannelNode() = 0;
    virtual IFRTPConnection* GetFirstConnection() = 0;
};

class ZOROV_FIBEX_API IFRTPConnection
{
    ZOROV_FIBEX_INTERFACE(IFRTPConnection)
    virtual IFRTPConnection* GetNext() = 0;
    // Returns the flag directly, so unlike GetGrpSeg on the channel it offers no way to tell an
    // absent setting from the value returned.
    virtual bool GetMultRec() = 0;
    // The list holds references and not the usages themselves: step through it with
    // IFibexItemRef::GetNext and compare each GetRef text with the GetId of the usages listed by
    // the channel.
    virtual IFibexItemRef* GetFirstPduUsageRef() = 0;
    virtual const char* GetFrameRef() = 0;
    virtual IFRTPConnectionNode* GetFirstConnectionNode() = 0;
};

class ZOROV_FIBEX_API IFRTPChannelNode
{
    ZOROV_FIBEX_INTERFACE(IFRTPChannelNode)
    virtual IFRTPChannelNode* GetNext() = 0;
    virtual const char* GetId() = 0;
    virtual int GetChannelId(int* value) = 0;
    virtual int GetMaxAr(int* value) = 0;
    virtual int GetMaxAs(int* value) = 0;
    virtual int GetMaxBs(int* value) = 0;
    virtual int GetMaxFrIf(int* value) = 0;
    virtual int GetStMin(int* value) = 0;
    virtual int GetTimeFrIf(int* value) = 0;
    virtual int GetTimeoutAr(int* value) = 0;
    virtual int GetTimeoutAs(int* value) = 0;
    virtual int GetUsePduFc(bool* value) = 0;
    // Hands out one usage of the same type that IFRTPChannel::GetFirstPduUsage lists. Here it is a
    // single item belonging to the node, so it should not be taken for the start of the channel's
    // list.
    virtual IPDUUsage* GetPduFc() = 0;
    virtual const char* GetControllerRef() = 0;
};

class ZOROV_FIBEX_API IFRTPConnectionNode
{
    ZOROV_FIBEX_INTERFACE(IFRTPConnectionNode)
    virtual IFRTPConnectionNode* GetNext() = 0;
    virtual int GetConNodeAddress(int* value) = 0;
    virtual const char* GetControllerRef() = 0;
};

class ZOROV_FIBEX_API IPDUUsage
{
    ZOROV_FIBEX_INTERFACE(IPDUUsage)
    virtual IPDUUsage* GetNext() = 0;
    virtual const char* GetId() = 0;
    virtual const char* GetFrameTriggeringRef() = 0;
};

class ZOROV_FIBEX_API IFibexItemRef
{
    ZOROV_FIBEX_INTERFACE(IFibexItemRef)
    virtual IFibexItemRef* GetNext() = 0;
    /// Never null; empty without the attribute.
    virtual const char* GetRef() = 0;
};

class ZOROV_FIBEX_API IXCPECUExtension
{
    ZOROV_FIBEX_INTERFACE(IXCPECUExtension)
    virtual IXCPLoggingConfiguration* GetFirstLoggingConfiguration() = 0;
};

// GetNext is the last operation here, as in the other XCP types that form lists, whereas the
// network-management and transport types have it first. Moving it into a common base class would
// therefore change the slot order of one group or the other.
class ZOROV_FIBEX_API IXCPLoggingConfiguration
{
    ZOROV_FIBEX_INTERFACE(IXCPLoggingConfiguration)
    virtual const char* GetId() = 0;
    virtual int GetTimeout(unsigned* value) = 0;
    virtual int GetPidOffset(unsigned* value) = 0;
    virtual const char* GetConnectSequence() = 0;
    virtual const char* GetPreMeasurementSequence() = 0;
    virtual const char* GetStartMeasurementCommand() = 0;
    virtual const char* GetStopMeasurementCommand() = 0;
    virtual const char* GetPostMeasurementSequence() = 0;
    virtual const char* GetDisconnectSequence() = 0;
    virtual IXCPProtectedResource* GetFirstProtectedResource() = 0;
    virtual IXCPAssignedFrame* GetFirstAssignedFrame() = 0;
    virtual IXCPLoggingConfiguration* GetNext() = 0;
};

class ZOROV_FIBEX_API IXCPProtectedResource
{
    ZOROV_FIBEX_INTERFACE(IXCPProtectedResource)
    virtual const char* GetId() = 0;
    virtual const char* GetMode() = 0;
    virtual const char* GetValue() = 0;
    virtual IXCPProtectedResource* GetNext() = 0;
};

class ZOROV_FIBEX_API IXCPAssignedFrame
{
    ZOROV_FIBEX_INTERFACE(IXCPAssignedFrame)
    virtual const char* GetType() = 0;
    // Gives the frame object directly, so no lookup by identifier is needed, unlike the
    // GetFrameRef text of a transport connection.
    virtual IFibexFlexRayFrame* GetFrame() = 0;
    virtual IXCPAssignedFrame* GetNext() = 0;
};

class ZOROV_FIBEX_API IXCPFrameExtension
{
    ZOROV_FIBEX_INTERFACE(IXCPFrameExtension)
    virtual IXCPFrameTypeExtension* GetFrameTypeExtension() = 0;
    virtual IXCPSubFrameExtension* GetFirstSubFrameExtension() = 0;
};

class ZOROV_FIBEX_API IXCPFrameTypeExtension
{
    ZOROV_FIBEX_INTERFACE(IXCPFrameTypeExtension)
    virtual IXCPDAQConfiguration* GetDAQConfiguration() = 0;
    virtual int GetNax(unsigned* value) = 0;
    virtual int GetAlignmentBitBased(int* value) = 0;
    virtual int GetConcatenation(bool* value) = 0;
    virtual int GetPacketCounter(bool* value) = 0;
    // Reads like a yes-or-no question, but the return value is the status and the answer is in
    // value. A result of 0 means that the order is known, not that it is low-high.
    virtual int IsHighLowByteOrder(bool* value) = 0;
};

class ZOROV_FIBEX_API IXCPDAQConfiguration
{
    ZOROV_FIBEX_INTERFACE(IXCPDAQConfiguration)
    virtual const char* GetPidType() = 0;
    virtual int GetDaqTimeout(unsigned* value) = 0;
    virtual IXCPDAQTimestamp* GetTimestamp() = 0;
};

class ZOROV_FIBEX_API IXCPDAQTimestamp
{
    ZOROV_FIBEX_INTERFACE(IXCPDAQTimestamp)
    virtual int GetSize(unsigned* value) = 0;
    virtual int GetUnit(double* value) = 0;
    virtual const char* GetOperator() = 0;
    virtual int GetTicks(unsigned* value) = 0;
};

class ZOROV_FIBEX_API IXCPSubFrameExtension
{
    ZOROV_FIBEX_INTERFACE(IXCPSubFrameExtension)
    virtual int GetDaqNumber(unsigned* value) = 0;
    virtual int GetOdtNumber(unsigned* value) = 0;
    virtual int GetSwitchCode(unsigned* value) = 0;
    virtual IXCPSubFrameExtension* GetNext() = 0;
};
