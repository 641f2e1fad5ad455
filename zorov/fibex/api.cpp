// The exported result records and the construction of the exported interfaces.
#include "zorov/fibex/api.h"

#include "zorov/fibex/extension_interfaces.h"
#include "zorov/fibex/interfaces.h"
#include "zorov/fibex/timing_interfaces.h"

VFibexDBIdentifier& VFibexDBIdentifier::operator=(const VFibexDBIdentifier& other) = default;

VFibexDBIdentifier::~VFibexDBIdentifier()
{
    delete[] clusterId;
    delete[] clusterName;
    delete[] protocol;
    delete[] channelRef;
    delete[] channelName;
}

VFibexElement& VFibexElement::operator=(const VFibexElement& other) = default;

VFibexElement::~VFibexElement()
{
    delete[] path;
    delete[] elementName;
    delete[] elementText;
}

VFibexAttribute& VFibexAttribute::operator=(const VFibexAttribute& other) = default;

VFibexAttribute::~VFibexAttribute()
{
    delete[] path;
    delete[] attributeName;
    delete[] attributeValue;
    delete[] elementName;
}

// Construction sets up the interface; copies copy the carried record and nothing else.
#define ZOROV_FIBEX_INTERFACE_DEFINITIONS(Name)                                                              \
    Name::Name() = default;                                                                                  \
    Name::Name(const Name& other) = default;                                                                 \
    Name& Name::operator=(const Name& other) = default;

namespace Fibex {
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexVersion)
} // namespace Fibex
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexCluster)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexController)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexWakeUp)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexChannelRefID)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexFrameType)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexExportedECU)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexSignalType)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexFlexRayFrame)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexFlexRaySignalInstance)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFlexRaySignalGroup)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFlexRayFrameList)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexTimeRange)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexCyclicTiming)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexEventControlledTiming)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexRequestControlledTiming)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexRelativelyScheduledTiming)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexAbsolutelyScheduledTiming)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IGNMCluster)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IGNMClusterChannel)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IGNMNode)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFRNMChannel)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFRNMNode)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFRTPChannel)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFRTPConnection)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFRTPChannelNode)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFRTPConnectionNode)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IPDUUsage)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IFibexItemRef)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IXCPECUExtension)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IXCPLoggingConfiguration)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IXCPProtectedResource)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IXCPAssignedFrame)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IXCPFrameExtension)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IXCPFrameTypeExtension)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IXCPDAQConfiguration)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IXCPDAQTimestamp)
ZOROV_FIBEX_INTERFACE_DEFINITIONS(IXCPSubFrameExtension)
