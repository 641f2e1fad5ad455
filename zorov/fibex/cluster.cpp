// Cluster, controller, wake-up and channel-reference parameters read from their FIBEX elements.
#include "zorov/fibex/internal/cluster.h"

#include <initializer_list>

using namespace Fibex;

namespace {

// Writes the stored value whatever its status, so the caller has to check the result before using
// it. A null out pointer asks for the status alone.
template <class T, class Out> int valueOut(const VFibexValue<T>& value, Out* out)
{
    if (out)
        *out = static_cast<Out>(value.value);
    return value.status;
}

// Hands out a pointer into the stored string, not a copy; it lasts no longer than the object that
// holds the text. As with valueOut(), the text is set even when the status is not OK.
int textOut(const VFibexText& value, const char** text)
{
    if (text)
        *text = value.value.c_str();
    return value.status;
}

// A required value passes only when present; an optional one fails only when invalid.
bool passes(std::initializer_list<std::int32_t> required, std::initializer_list<std::int32_t> optional)
{
    // Absent counts as a failure here, just like invalid.
    for (std::int32_t status : required) {
        if (status != XMLNodeReadOk)
            return false;
    }
    // XMLNodeReadNotFound passes: leaving out an optional element is fine, giving it an unreadable
    // value is not.
    for (std::int32_t status : optional) {
        if (status == XMLNodeReadNoContext)
            return false;
    }
    return true;
}

} // namespace

// ---- channel references ----

VFibexChannelRefID::VFibexChannelRefID(XmlNode* node, VFibexCluster* cluster)
    : mData(std::make_unique<Data>())
{
    // A plain back pointer, not ownership: the cluster owns its references. The link to the next
    // reference is set by the cluster once its whole list exists.
    mData->cluster = cluster;
    VAttributeXMLNodeReader reader(node);
    mData->channelRef.Read(reader, "ID-REF");
}

// Copies the data as it is, so next and the cluster pointer still lead to the source's objects.
// Whoever copies a reference has to reset both, as the copy constructor of VFibexCluster does.
VFibexChannelRefID::VFibexChannelRefID(const VFibexChannelRefID& other)
    : IFibexChannelRefID(other)
    , mData(std::make_unique<Data>(*other.mData))
{
}

// Null at the last reference. The result belongs to the cluster and must not be deleted.
IFibexChannelRefID* VFibexChannelRefID::GetNext()
{
    return mData->next;
}

// Gives an empty string, not null, when there is no text; valid as long as this reference lives.
const char* VFibexChannelRefID::GetChannelRef()
{
    return mData->channelRef.value.c_str();
}

// ---- wake-up ----

VFibexWakeUp::VFibexWakeUp(XmlNode* node)
    : mData(std::make_unique<Data>())
{
    // Reading does not fail as a whole: each value carries its own status, and IsValid() judges
    // them together.
    VTextXMLNodeReader reader(node);
    Data& d = *mData;
    d.rxIdle.Read(reader, "flexray:WAKE-UP-SYMBOL-RX-IDLE");
    d.rxLow.Read(reader, "flexray:WAKE-UP-SYMBOL-RX-LOW");
    d.rxWindow.Read(reader, "flexray:WAKE-UP-SYMBOL-RX-WINDOW");
    d.txIdle.Read(reader, "flexray:WAKE-UP-SYMBOL-TX-IDLE");
    d.txLow.Read(reader, "flexray:WAKE-UP-SYMBOL-TX-LOW");
    // The ranges come after the reads because they are applied to the values just read.
    d.rxIdle.CheckRange(14, 59);
    d.rxLow.CheckRange(14, 59);
    d.rxWindow.CheckRange(76, 301);
    d.txIdle.CheckRange(45, 180);
    d.txLow.CheckRange(15, 60);
}

// The data block is duplicated, so copy and source can live and die independently.
VFibexWakeUp::VFibexWakeUp(const VFibexWakeUp& other)
    : IFibexWakeUp(other)
    , mData(std::make_unique<Data>(*other.mData))
{
}

int VFibexWakeUp::GetWakeUpSymbolTxIdle(unsigned short* value)
{
    return valueOut(mData->txIdle, value);
}

int VFibexWakeUp::GetWakeUpSymbolTxLow(unsigned short* value)
{
    return valueOut(mData->txLow, value);
}

// The three receive values must be present. The two transmit values may be missing but not
// invalid. The cluster constructor drops a wake-up that fails here.
bool VFibexWakeUp::IsValid() const
{
    const Data& d = *mData;
    return passes(
        { d.rxIdle.status, d.rxLow.status, d.rxWindow.status }, { d.txIdle.status, d.txLow.status });
}

// ---- cluster ----

VFibexCluster::VFibexCluster(XmlNode* node)
    : mData(std::make_unique<Data>())
{
    // The order matters: values are read first, then range-checked, then turned into codes.
    // Wake-up and channel references follow as objects owned by the cluster.
    Data& d = *mData;
    VTextXMLNodeReader reader(node);
    // The ID is an attribute of the cluster element, while the other values are text of child
    // elements; hence two readers on the same node.
    VAttributeXMLNodeReader attributes(node);
    d.speed.Read(reader, "fx:SPEED");
    d.highLowBitOrder.Read(reader, "fx:IS-HIGH-LOW-BIT-ORDER");
    d.bitCountingPolicy.Read(reader, "fx:BIT-COUNTING-POLICY");
    d.protocol.Read(reader, "fx:PROTOCOL");
    d.protocolVersion.Read(reader, "fx:PROTOCOL-VERSION");
    d.medium.Read(reader, "fx:MEDIUM");
    // Number of cycles, macrotick, dynamic slot idle phase and maximum frame length are read
    // without a range check below.
    d.numberOfCycles.Read(reader, "fx:NUMBER-OF-CYCLES");
    d.coldStartAttempts.Read(reader, "flexray:COLD-START-ATTEMPTS");
    d.actionPointOffset.Read(reader, "flexray:ACTION-POINT-OFFSET");
    d.dynamicSlotIdlePhase.Read(reader, "flexray:DYNAMIC-SLOT-IDLE-PHASE");
    d.minislot.Read(reader, "flexray:MINISLOT");
    d.minislotActionPointOffset.Read(reader, "flexray:MINISLOT-ACTION-POINT-OFFSET");
    d.nit.Read(reader, "flexray:N-I-T");
    d.sampleClockPeriod.Read(reader, "flexray:SAMPLE-CLOCK-PERIOD");
    d.staticSlot.Read(reader, "flexray:STATIC-SLOT");
    d.symbolWindow.Read(reader, "flexray:SYMBOL-WINDOW");
    d.tssTransmitter.Read(reader, "flexray:T-S-S-TRANSMITTER");
    d.listenNoise.Read(reader, "flexray:LISTEN-NOISE");
    d.macroPerCycle.Read(reader, "flexray:MACRO-PER-CYCLE");
    d.macrotick.Read(reader, "flexray:MACROTICK");
    d.maxInitializationError.Read(reader, "flexray:MAX-INITIALIZATION-ERROR");
    d.maxWithoutClockCorrectionFatal.Read(reader, "flexray:MAX-WITHOUT-CLOCK-CORRECTION-FATAL");
    d.maxWithoutClockCorrectionPassive.Read(reader, "flexray:MAX-WITHOUT-CLOCK-CORRECTION-PASSIVE");
    d.networkManagementVectorLength.Read(reader, "flexray:NETWORK-MANAGEMENT-VECTOR-LENGTH");
    d.numberOfMinislots.Read(reader, "flexray:NUMBER-OF-MINISLOTS");
    d.numberOfStaticSlots.Read(reader, "flexray:NUMBER-OF-STATIC-SLOTS");
    d.offsetCorrectionStart.Read(reader, "flexray:OFFSET-CORRECTION-START");
    d.offsetCorrectionMax.Read(reader, "flexray:OFFSET-CORRECTION-MAX");
    d.payloadLengthStatic.Read(reader, "flexray:PAYLOAD-LENGTH-STATIC");
    d.syncNodeMax.Read(reader, "flexray:SYNC-NODE-MAX");
    d.macroInitialOffset.Read(reader, "flexray:MACRO-INITIAL-OFFSET");
    d.casRxLowMax.Read(reader, "flexray:CAS-RX-LOW-MAX");
    d.casRxLowMin.Read(reader, "flexray:CAS-RX-LOW-MIN");
    d.bit.Read(reader, "flexray:BIT");
    d.cycle.Read(reader, "flexray:CYCLE");
    d.clusterDriftDamping.Read(reader, "flexray:CLUSTER-DRIFT-DAMPING");
    d.id.Read(attributes, "ID");
    d.shortName.Read(reader, "ho:SHORT-NAME");
    d.maxFrameLength.Read(reader, "fx:MAX-FRAME-LENGTH");

    // Each call takes the lower and the upper limit. A value given here without a place in
    // IsValid(), such as the maximum offset correction, does not affect whether the cluster is
    // accepted.
    d.coldStartAttempts.CheckRange(2, 31);
    d.actionPointOffset.CheckRange(1, 63);
    d.minislot.CheckRange(2, 63);
    d.minislotActionPointOffset.CheckRange(1, 31);
    d.nit.CheckRange(2, 767);
    d.sampleClockPeriod.CheckRange(0.0125, 0.05);
    d.staticSlot.CheckRange(4, 659);
    d.symbolWindow.CheckRange(0, 139);
    d.tssTransmitter.CheckRange(3, 15);
    d.listenNoise.CheckRange(2, 16);
    d.macroPerCycle.CheckRange(10, 16000);
    d.maxInitializationError.CheckRange(0.0, 11.7);
    d.maxWithoutClockCorrectionFatal.CheckRange(1, 15);
    d.maxWithoutClockCorrectionPassive.CheckRange(1, 15);
    d.networkManagementVectorLength.CheckRange(0, 12);
    d.numberOfMinislots.CheckRange(0, 7994);
    d.numberOfStaticSlots.CheckRange(2, 1023);
    d.offsetCorrectionStart.CheckRange(11, 15999);
    d.offsetCorrectionMax.CheckRange(0.5, 381.1);
    d.payloadLengthStatic.CheckRange(0, 127);
    d.syncNodeMax.CheckRange(2, 15);
    d.macroInitialOffset.CheckRange(1, 37);
    d.casRxLowMax.CheckRange(67, 99);
    d.casRxLowMin.CheckRange(29, 44);
    d.bit.CheckRange(0.1, 0.4);
    d.cycle.CheckRange(10, 16000);
    d.clusterDriftDamping.CheckRange(0, 5);
    // Has to follow the reads, since the codes are derived from the texts.
    computeCodes();

    // An invalid wake-up is dropped and leaves the pointer null, just as if the element were
    // missing; it does not make the cluster invalid.
    if (XmlNode* wakeUpNode = SelectNode(node, "flexray:WAKE-UP")) {
        auto wakeUp = std::make_unique<VFibexWakeUp>(wakeUpNode);
        // Asked before the move, which leaves the local pointer null.
        if (wakeUp->IsValid())
            d.wakeUp = std::move(wakeUp);
    }
    // Each reference gets this cluster as its back pointer.
    for (XmlNode* reference : SelectNodes(node, "fx:CHANNEL-REFS/fx:CHANNEL-REF"))
        d.channelRefs.push_back(std::make_unique<VFibexChannelRefID>(reference, this));
    // Linked only after the list is complete. The vector holds pointers, so its growth moves no
    // reference; the last one gets null. Three references give 0 to 1, 1 to 2 and 2 to null.
    for (std::size_t i = 0; i < d.channelRefs.size(); ++i)
        d.channelRefs[i]->SetNext(i + 1 < d.channelRefs.size() ? d.channelRefs[i + 1].get() : nullptr);
}

// Starts with fresh data and copies field by field, because the block owns objects through unique
// pointers and cannot be copied whole. A value added to the data has to be added here as well, or
// copies of the cluster lose it.
VFibexCluster::VFibexCluster(const VFibexCluster& other)
    : IFibexCluster(other)
    , mData(std::make_unique<Data>())
{
    Data& d = *mData;
    const Data& source = *other.mData;
    // Every typed value; the owned objects are copied below.
    d.speed = source.speed;
    d.highLowBitOrder = source.highLowBitOrder;
    d.bitCountingPolicy = source.bitCountingPolicy;
    d.protocol = source.protocol;
    d.protocolVersion = source.protocolVersion;
    d.medium = source.medium;
    d.numberOfCycles = source.numberOfCycles;
    d.coldStartAttempts = source.coldStartAttempts;
    d.actionPointOffset = source.actionPointOffset;
    d.dynamicSlotIdlePhase = source.dynamicSlotIdlePhase;
    d.minislot = source.minislot;
    d.minislotActionPointOffset = source.minislotActionPointOffset;
    d.nit = source.nit;
    d.sampleClockPeriod = source.sampleClockPeriod;
    d.staticSlot = source.staticSlot;
    d.symbolWindow = source.symbolWindow;
    d.tssTransmitter = source.tssTransmitter;
    d.listenNoise = source.listenNoise;
    d.macroPerCycle = source.macroPerCycle;
    d.macrotick = source.macrotick;
    d.maxInitializationError = source.maxInitializationError;
    d.maxWithoutClockCorrectionFatal = source.maxWithoutClockCorrectionFatal;
    d.maxWithoutClockCorrectionPassive = source.maxWithoutClockCorrectionPassive;
    d.networkManagementVectorLength = source.networkManagementVectorLength;
    d.numberOfMinislots = source.numberOfMinislots;
    d.numberOfStaticSlots = source.numberOfStaticSlots;
    d.offsetCorrectionStart = source.offsetCorrectionStart;
    d.offsetCorrectionMax = source.offsetCorrectionMax;
    d.payloadLengthStatic = source.payloadLengthStatic;
    d.syncNodeMax = source.syncNodeMax;
    d.macroInitialOffset = source.macroInitialOffset;
    d.casRxLowMax = source.casRxLowMax;
    d.casRxLowMin = source.casRxLowMin;
    d.bit = source.bit;
    d.cycle = source.cycle;
    d.clusterDriftDamping = source.clusterDriftDamping;
    d.id = source.id;
    d.shortName = source.shortName;
    d.maxFrameLength = source.maxFrameLength;
    // Each reference is duplicated, so the two clusters share none.
    for (const auto& reference : source.channelRefs) {
        d.channelRefs.push_back(std::make_unique<VFibexChannelRefID>(*reference));
        // The duplicated reference still names the source cluster, which may be destroyed before
        // this one.
        d.channelRefs.back()->SetCluster(this);
    }
    // The copied next pointers lead into the source's list, so the chain is built again over the
    // new objects.
    for (std::size_t i = 0; i < d.channelRefs.size(); ++i)
        d.channelRefs[i]->SetNext(i + 1 < d.channelRefs.size() ? d.channelRefs[i + 1].get() : nullptr);
    // The codes are not among the copied fields; they are derived again from the copied texts.
    computeCodes();
    // A source without a wake-up leaves the pointer null here too.
    if (source.wakeUp)
        d.wakeUp = std::make_unique<VFibexWakeUp>(*source.wakeUp);
}

// The unique pointers take the wake-up and the channel references with them, so a reference
// obtained from GetFirstChannelRef() must not be used after this.
VFibexCluster::~VFibexCluster() = default;

// Turns two texts into numbers for clients. Bit counting is 0 for "MONOTONE" and 1 for anything
// else, absent included. The medium is 0 for "ELECTRICAL", 1 for "OPTICAL" and 2 for anything
// else.
void VFibexCluster::computeCodes()
{
    Data& d = *mData;
    d.bitCountingPolicyCode
        = d.bitCountingPolicy.IsPresent() && d.bitCountingPolicy.value == "MONOTONE" ? 0 : 1;
    // The comparison is exact, so "electrical" in lower case gives 2.
    if (d.medium.IsPresent() && d.medium.value == "ELECTRICAL")
        d.mediumCode = 0;
    else if (d.medium.IsPresent() && d.medium.value == "OPTICAL")
        d.mediumCode = 1;
    else
        d.mediumCode = 2;
}

// The text stays owned by the cluster; copy it if it has to outlive the cluster.
int VFibexCluster::GetProtocolVersion(const char** text)
{
    return textOut(d().protocolVersion, text);
}

// Code and status are independent: a medium that was read but is not one of the two known texts
// gives code 2 together with an OK status.
int VFibexCluster::GetMedium(int* medium)
{
    if (medium)
        *medium = d().mediumCode;
    return d().medium.status;
}

// Optional for IsValid(), so a valid cluster may still answer with a status other than OK.
int VFibexCluster::GetNumberOfCycles(unsigned short* value)
{
    return valueOut(d().numberOfCycles, value);
}

int VFibexCluster::GetSampleClockPeriod(double* value)
{
    return valueOut(d().sampleClockPeriod, value);
}

// Optional as well, but range-checked from 0 to 12 in the constructor.
int VFibexCluster::GetNetworkManagementVectorLength(unsigned short* value)
{
    return valueOut(d().networkManagementVectorLength, value);
}

// IsValid() does not look at this value, so the status returned here is the only sign of a missing
// or invalid one.
int VFibexCluster::GetOffsetCorrectionMax(double* value)
{
    return valueOut(d().offsetCorrectionMax, value);
}

// This limit and the lower one below are optional, so a valid cluster may have neither.
int VFibexCluster::GetCasRxLowMax(unsigned short* value)
{
    return valueOut(d().casRxLowMax, value);
}

int VFibexCluster::GetCasRxLowMin(unsigned short* value)
{
    return valueOut(d().casRxLowMin, value);
}

int VFibexCluster::GetBit(double* value)
{
    return valueOut(d().bit, value);
}

// Null for a cluster without references. The others follow through GetNext(), in document order
// for a cluster read from a file.
IFibexChannelRefID* VFibexCluster::GetFirstChannelRef()
{
    return d().channelRefs.empty() ? nullptr : d().channelRefs.front().get();
}

// Neither range-checked nor part of IsValid(), so the caller has to go by the status.
int VFibexCluster::GetMaxFrameLength(unsigned short* value)
{
    return valueOut(d().maxFrameLength, value);
}

// The first list must be present, the second may be absent. A cluster without a medium therefore
// passes, and one without a macrotick does not. The ID, the short name, the maximum offset
// correction and the maximum frame length are not consulted.
bool VFibexCluster::IsValid() const
{
    const Data& d = *mData;
    return passes(
        { d.speed.status, d.highLowBitOrder.status, d.bitCountingPolicy.status, d.protocol.status,
            d.coldStartAttempts.status, d.actionPointOffset.status, d.dynamicSlotIdlePhase.status,
            d.minislot.status, d.minislotActionPointOffset.status, d.nit.status, d.staticSlot.status,
            d.symbolWindow.status, d.tssTransmitter.status, d.listenNoise.status, d.macroPerCycle.status,
            d.macrotick.status, d.maxInitializationError.status, d.maxWithoutClockCorrectionFatal.status,
            d.maxWithoutClockCorrectionPassive.status, d.numberOfMinislots.status,
            d.numberOfStaticSlots.status, d.offsetCorrectionStart.status, d.payloadLengthStatic.status,
            d.syncNodeMax.status, d.macroInitialOffset.status, d.cycle.status, d.clusterDriftDamping.status },
        { d.protocolVersion.status, d.medium.status, d.numberOfCycles.status, d.sampleClockPeriod.status,
            d.networkManagementVectorLength.status, d.casRxLowMax.status, d.casRxLowMin.status,
            d.bit.status });
}

// ---- controller ----

VFibexController::VFibexController(XmlNode* node)
    : mData(std::make_unique<Data>())
{
    // Same pattern as the cluster: read everything, then check the ranges, and leave the verdict
    // to IsValid().
    Data& d = *mData;
    VTextXMLNodeReader reader(node);
    VAttributeXMLNodeReader attributes(node);
    // Fallbacks handed to some of the reads below by address: the short name, both extern
    // corrections, passive-to-active and single-slot. The other elements are read without one.
    const std::string empty;
    const std::uint16_t zero = 0;
    const bool no = false;
    d.id.Read(attributes, "ID");
    d.shortName.Read(reader, "ho:SHORT-NAME", &empty);
    d.vendorName.Read(reader, "fx:VENDOR-NAME");
    d.chipName.Read(reader, "fx:CHIP-NAME");
    d.terminationImpedance.Read(reader, "fx:TERMINATION-IMPEDANCE");
    d.transceiver.Read(reader, "fx:TRANSCEIVER");
    d.maxDynamicPayloadLength.Read(reader, "flexray:MAX-DYNAMIC-PAYLOAD-LENGTH");
    d.clusterDriftDamping.Read(reader, "flexray:CLUSTER-DRIFT-DAMPING");
    d.listenTimeout.Read(reader, "flexray:LISTEN-TIMEOUT");
    d.maxDrift.Read(reader, "flexray:MAX-DRIFT");
    d.externOffsetCorrection.Read(reader, "flexray:EXTERN-OFFSET-CORRECTION", &zero);
    d.externRateCorrection.Read(reader, "flexray:EXTERN-RATE-CORRECTION", &zero);
    d.latestTx.Read(reader, "flexray:LATEST-TX");
    d.microPerCycle.Read(reader, "flexray:MICRO-PER-CYCLE");
    d.offsetCorrectionOut.Read(reader, "flexray:OFFSET-CORRECTION-OUT");
    d.rateCorrectionOut.Read(reader, "flexray:RATE-CORRECTION-OUT");
    d.samplesPerMicrotick.Read(reader, "flexray:SAMPLES-PER-MICROTICK");
    d.delayCompensationA.Read(reader, "flexray:DELAY-COMPENSATION-A");
    d.delayCompensationB.Read(reader, "flexray:DELAY-COMPENSATION-B");
    d.wakeUpPattern.Read(reader, "flexray:WAKE-UP-PATTERN");
    d.allowHaltDueToClock.Read(reader, "flexray:ALLOW-HALT-DUE-TO-CLOCK");
    d.allowPassiveToActive.Read(reader, "flexray:ALLOW-PASSIVE-TO-ACTIVE", &zero);
    d.acceptedStartupRange.Read(reader, "flexray:ACCEPTED-STARTUP-RANGE");
    d.microInitialOffsetA.Read(reader, "flexray:MICRO-INITIAL-OFFSET-A");
    d.microInitialOffsetB.Read(reader, "flexray:MICRO-INITIAL-OFFSET-B");
    d.singleSlotEnabled.Read(reader, "flexray:SINGLE-SLOT-ENABLED", &no);
    d.microtick.Read(reader, "flexray:MICROTICK");
    d.microPerMacroNom.Read(reader, "flexray:MICRO-PER-MACRO-NOM");
    d.macroInitialOffsetA.Read(reader, "flexray:MACRO-INITIAL-OFFSET-A");
    d.macroInitialOffsetB.Read(reader, "flexray:MACRO-INITIAL-OFFSET-B");
    // The key slot is given by one of two alternative child elements, and its number is the text
    // of the one used.
    d.keySlotSync.Read(reader, "flexray:KEY-SLOT-USAGE/flexray:SYNC");
    d.keySlotStartupSync.Read(reader, "flexray:KEY-SLOT-USAGE/flexray:STARTUP-SYNC");
    d.decodingCorrection.Read(reader, "flexray:DECODING-CORRECTION");
    d.isLeadingColdStarter.Read(reader, "fx:MANUFACTURER-EXTENSION/fx:IS-LEADING-COLD-STARTER");
    // 1 for a sync slot, 0 for a startup-sync slot, 2 for neither. Sync wins when both are
    // present, and GetKeySlotID() has to keep the same precedence or usage and number would not
    // match.
    d.keySlotUsage = d.keySlotSync.IsPresent() ? 1 : d.keySlotStartupSync.IsPresent() ? 0 : 2;

    d.maxDynamicPayloadLength.CheckRange(0, 127);
    d.clusterDriftDamping.CheckRange(0, 20);
    d.listenTimeout.CheckRange(1284, 1283846);
    d.maxDrift.CheckRange(2, 1923);
    d.externOffsetCorrection.CheckRange(0, 7);
    d.externRateCorrection.CheckRange(0, 7);
    d.latestTx.CheckRange(0, 7992);
    d.microPerCycle.CheckRange(640, 640000);
    d.offsetCorrectionOut.CheckRange(1, 15266);
    d.rateCorrectionOut.CheckRange(2, 1923);
    d.samplesPerMicrotick.CheckRange(1, 4);
    d.delayCompensationA.CheckRange(0, 200);
    d.delayCompensationB.CheckRange(0, 200);
    d.wakeUpPattern.CheckRange(2, 63);
    d.allowPassiveToActive.CheckRange(0, 31);
    d.acceptedStartupRange.CheckRange(0, 1875);
    d.microInitialOffsetA.CheckRange(0, 240);
    d.microInitialOffsetB.CheckRange(0, 240);
    d.microPerMacroNom.CheckRange(20.0, 240.0);
    // The two macro offsets and the decoding correction are checked here, but their statuses are
    // not among those IsValid() looks at.
    d.macroInitialOffsetA.CheckRange(1, 72);
    d.macroInitialOffsetB.CheckRange(1, 72);
    d.decodingCorrection.CheckRange(14, 143);
}

// Null when the ID is empty, unlike the text getters below, which hand out an empty string and
// report through their status.
const char* VFibexController::GetID()
{
    return d().id.value.empty() ? nullptr : d().id.value.c_str();
}

// Optional text, owned by the controller; the pointer ends with it.
int VFibexController::GetVendorName(const char** text)
{
    return textOut(d().vendorName, text);
}

int VFibexController::GetChipName(const char** text)
{
    return textOut(d().chipName, text);
}

// Read without a range check, so an OK status says nothing about the size of the value.
int VFibexController::GetTerminationImpedance(int* value)
{
    return valueOut(d().terminationImpedance, value);
}

int VFibexController::GetTransceiver(const char** text)
{
    return textOut(d().transceiver, text);
}

// An int and not a short like its neighbours: the permitted range reaches 1283846, far above
// 65535.
int VFibexController::GetListenTimeout(int* value)
{
    return valueOut(d().listenTimeout, value);
}

int VFibexController::GetSamplesPerMicrotick(unsigned short* value)
{
    return valueOut(d().samplesPerMicrotick, value);
}

// Optional on each channel separately; one of A and B may be present without the other.
int VFibexController::GetMicroInitialOffsetA(unsigned short* value)
{
    return valueOut(d().microInitialOffsetA, value);
}

int VFibexController::GetMicroInitialOffsetB(unsigned short* value)
{
    return valueOut(d().microInitialOffsetB, value);
}

int VFibexController::GetMicrotick(double* value)
{
    return valueOut(d().microtick, value);
}

// A floating-point value, since the nominal ratio need not be a whole number.
int VFibexController::GetMicroPerMacroNom(double* value)
{
    return valueOut(d().microPerMacroNom, value);
}

// Unlike the other getters this leaves the output untouched when there is no key slot, so a caller
// must not read it after XMLNodeReadNotFound. A null pointer just asks whether there is one.
int VFibexController::GetKeySlotID(unsigned short* slot)
{
    const Data& data = d();
    // Sync before startup-sync, as in the constructor's keySlotUsage.
    const VFibexValue<std::uint16_t>* chosen = data.keySlotSync.IsPresent() ? &data.keySlotSync
        : data.keySlotStartupSync.IsPresent()                               ? &data.keySlotStartupSync
                                                                            : nullptr;
    if (!chosen)
        return XMLNodeReadNotFound;
    if (slot)
        *slot = chosen->value;
    return XMLNodeReadOk;
}

// Comes from the manufacturer extension and plays no part in IsValid(), so expect a status other
// than OK in files without it.
int VFibexController::GetIsLeadingColdStarter(bool* value)
{
    return valueOut(d().isLeadingColdStarter, value);
}

// Works like the cluster's check: a controller without a chip name passes, one without a wake-up
// pattern does not. The ID and the key slot are not consulted, so callers that need them have to
// test GetID() and GetKeySlotID() themselves.
bool VFibexController::IsValid() const
{
    const Data& d = *mData;
    return passes({ d.shortName.status, d.maxDynamicPayloadLength.status, d.clusterDriftDamping.status,
                      d.maxDrift.status, d.externOffsetCorrection.status, d.externRateCorrection.status,
                      d.latestTx.status, d.microPerCycle.status, d.offsetCorrectionOut.status,
                      d.rateCorrectionOut.status, d.delayCompensationA.status, d.delayCompensationB.status,
                      d.wakeUpPattern.status, d.allowHaltDueToClock.status, d.allowPassiveToActive.status,
                      d.acceptedStartupRange.status, d.singleSlotEnabled.status },
        { d.vendorName.status, d.chipName.status, d.terminationImpedance.status, d.transceiver.status,
            d.listenTimeout.status, d.samplesPerMicrotick.status, d.microInitialOffsetA.status,
            d.microInitialOffsetB.status, d.microtick.status, d.microPerMacroNom.status });
}
