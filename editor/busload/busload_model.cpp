// Frame lengths, keys, names and the network tables of a timing analysis.
#include "editor/busload/busload_model.h"

#include "editor/settings/editor_settings.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <numeric>

namespace editor {

namespace {

// Stuff bits of a standard frame, DLC 0 to 8.
constexpr std::uint32_t kStandardStuffBits[9] = { 6, 7, 9, 12, 14, 15, 18, 21, 22 };

} // namespace

// Computes frame lengths and arbitration keys, and keeps the tables that map network nodes to
// simulation stations. Options are copied field by field from and to the editor settings. Nodes
// enter through AddNodeInfo, whose index is the handle for RegisterStation and then GetStation, in
// that order. ScheduleNmRing and BusloadLcmOfPeriods work on the finished simulation records.
VBusloadOptions VBusloadOptions::FromSettings(const VSgbEditorSettings& s)
{
    VBusloadOptions o;
    o.mBaudRate = static_cast<std::uint32_t>(s.baudRate);
    o.mSenderDelay = static_cast<std::uint32_t>(s.senderDelay);
    o.mReceiverDelay = static_cast<std::uint32_t>(s.receiverDelay);
    o.mReceiverBuffer = s.receiverBuffer;
    o.mUseNM = s.useNM;
    o.mNMCycleTime = static_cast<std::uint32_t>(s.nmCycleTime);
    o.mNMLatency = s.nmLatency;
    o.mUseTP = s.useTP;
    o.mTPMsgDistance = s.tpMsgDistance;
    o.mTPBurstLength = s.tpBurstLength;
    o.mTPBurstDistance = s.tpBurstDistance;
    o.mUseSpontaneous = s.useSpontaneous;
    o.mDefCycleTime = static_cast<std::uint32_t>(s.defCycleTime);
    o.mAbsoluteLatency = s.absoluteLatency;
    o.mDefLatency = s.defLatency;
    o.mUseDiag = s.useDiag;
    o.mSendRegPurgeable = s.sendRegPurgeable;
    return o;
}

// The mirror of FromSettings: a new option needs a line in both, or it is lost between load and
// save.
void VBusloadOptions::ToSettings(VSgbEditorSettings& s) const
{
    s.baudRate = static_cast<int>(mBaudRate);
    s.senderDelay = static_cast<int>(mSenderDelay);
    s.receiverDelay = static_cast<int>(mReceiverDelay);
    s.receiverBuffer = mReceiverBuffer;
    s.useNM = mUseNM;
    s.nmCycleTime = static_cast<int>(mNMCycleTime);
    s.nmLatency = mNMLatency;
    s.useTP = mUseTP;
    s.tpMsgDistance = mTPMsgDistance;
    s.tpBurstLength = mTPBurstLength;
    s.tpBurstDistance = mTPBurstDistance;
    s.useSpontaneous = mUseSpontaneous;
    s.defCycleTime = static_cast<int>(mDefCycleTime);
    s.absoluteLatency = mAbsoluteLatency;
    s.defLatency = mDefLatency;
    s.useDiag = mUseDiag;
    s.sendRegPurgeable = mSendRegPurgeable;
}

std::string GetMessageTypeName(int code)
{
    // Indexed by VBusloadMessageType, so the order must follow the enum. Codes outside 0 to 6,
    // including kBusloadUnknownType, get the fallback text.
    static constexpr unsigned ids[] = { 33798, 33097, 33924, 33925, 33926, 33989, 34042 };
    if (code >= 0 && code < 7)
        return VResString(ids[code]).str();
    return VResString(33927).str();
}

std::string GetMessageStatusName(int code)
{
    // Indexed by VBusloadMessageStatus in the same way.
    static constexpr unsigned ids[] = { 33928, 33931, 33929, 33930, 34025, 34041, 34268 };
    if (code >= 0 && code < 7)
        return VResString(ids[code]).str();
    return VResString(33927).str();
}

std::string FormatPercent(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %%", value);
    return text;
}

// With DLC 8 a standard frame has 111 bits, or 133 with stuffing; any other format has 131 or 160.
std::uint32_t BusloadFrameBits(unsigned dlc, bool standard, bool worstCaseStuffing)
{
    if (standard) {
        const std::uint32_t bits = 47 + 8 * dlc;
        // The table ends at DLC 8, so larger values use its last entry.
        return worstCaseStuffing ? bits + kStandardStuffBits[std::min(dlc, 8u)] : bits;
    }
    return worstCaseStuffing ? 80 + 10 * dlc : 67 + 8 * dlc;
}

// The product is formed in 64 bits, as 4295 bits would already exceed 32. The baud rate must not
// be 0.
std::uint32_t BusloadTransmitTime(std::uint32_t bits, std::uint32_t baudRate)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(bits) * 1000000u / baudRate);
}

// Places the identifiers of all formats on one scale, with bit 0 set for the extended ones.
// Standard 0x100 gives 0x08000000; an extended identifier with the same leading 11 bits,
// 0x04000000, gives 0x08000001, so the standard frame wins.
std::uint32_t BusloadArbitrationKey(int format, std::uint32_t identifier, int priority)
{
    switch (format) {
    case 0:
        return identifier << 19;
    case 3:
        // Leaves the eight source address bits at 0: priority 6 with 0xFEF1 gives 0x31FDE201, the
        // key of identifier 0x18FEF100.
        return ((static_cast<std::uint32_t>(priority) << 18) | identifier) * 512u + 1u;
    case 8: {
        // Qb: priority in bits 26-28, parameter id in 13-25, source id 0.
        const std::uint32_t prio = static_cast<std::uint32_t>(priority) & 0x7u;
        const std::uint32_t id29 = (prio << 26) | ((identifier & 0x1FFFu) << 13);
        return id29 * 2u + 1u;
    }
    default:
        return identifier * 2u + 1u;
    }
}

bool IsPdu1Key(int format, std::uint32_t key)
{
    // Key bits are one higher than identifier bits because of the format bit. For 0x31FDE201 the
    // field is 254, so the result is false.
    return (format == 3 || format == 9) && ((key >> 17) & 0xFFu) < 240;
}

std::string VBusloadNodeInfo::DisplayName() const
{
    return controlUnitName.empty() ? nodeName : nodeName + "::" + controlUnitName;
}

void VBusloadNetworkModel::Clear() { *this = VBusloadNetworkModel(); }

// The index is the entry's position in mNodeInfos, so entries must not be removed or reordered.
// Unlike the pair mapping, byAddress keeps every entry of an address.
std::uint16_t VBusloadNetworkModel::AddNodeInfo(VNodeAd* node, VControlUnitAd* controlUnit, std::int16_t address,
    const std::string& nodeName, const std::string& controlUnitName)
{
    const auto index = static_cast<std::uint16_t>(mNodeInfos.size());
    VBusloadNodeInfo info;
    info.node = node;
    info.controlUnit = controlUnit;
    info.address = address;
    info.nodeName = nodeName;
    // An equal name stays empty, so DisplayName does not show it twice.
    if (controlUnit && controlUnitName != nodeName)
        info.controlUnitName = controlUnitName;
    mNodeInfos.push_back(info);
    nodeIndex[{ node, controlUnit }] = index;
    byAddress.emplace(static_cast<std::uint8_t>(address), index);
    return index;
}

// The reference points into the vector, and a later AddNodeInfo may invalidate it.
const VBusloadNodeInfo& VBusloadNetworkModel::NodeInfo(std::uint16_t nodeIter) const
{
    SgbAssert(mNodeInfos.size() > nodeIter, "mNodeInfos.size() > nodeIter", __FILE__, __LINE__);
    return mNodeInfos[nodeIter];
}

void VBusloadNetworkModel::RegisterStation(std::uint16_t nodeIter)
{
    const VBusloadNodeInfo& info = NodeInfo(nodeIter);
    // Entries with the same control unit share one station. New stations are numbered by the map's
    // size before insertion, so numbers run from 0 without gaps and can index receiverDelays.
    const void* owner = info.controlUnit ? static_cast<const void*>(info.controlUnit) : info.node;
    auto found = stations.find(owner);
    if (found == stations.end())
        found = stations.emplace(owner, static_cast<std::uint16_t>(stations.size())).first;
    mNodeIterStationMap[nodeIter] = found->second;
}

std::uint16_t VBusloadNetworkModel::GetStation(std::uint16_t nodeIter) const
{
    const auto found = mNodeIterStationMap.find(nodeIter);
    SgbAssert(found != mNodeIterStationMap.end(), "mNodeIterStationMap.find( nodeIter) != mNodeIterStationMap.end()",
        __FILE__, __LINE__);
    return found->second;
}

// Three records with a step of 50000 µs start at 0, 50000 and 100000, each with period 150000 and
// required latency 50000. Equal keys keep their incoming order, and an empty list changes nothing.
void ScheduleNmRing(std::vector<VBusloadSimMessage*>& nmRecords, std::uint32_t step)
{
    std::stable_sort(nmRecords.begin(), nmRecords.end(),
        [](const VBusloadSimMessage* a, const VBusloadSimMessage* b) { return a->key < b->key; });
    const auto count = static_cast<std::uint32_t>(nmRecords.size());
    for (std::uint32_t k = 0; k < count; ++k) {
        nmRecords[k]->startOffset = k * step;
        nmRecords[k]->period = step * count;
        nmRecords[k]->requiredLatency = step;
    }
}

std::uint64_t BusloadLcmOfPeriods(const VBusloadSimInput& input)
{
    std::uint64_t lcm = 0;
    for (const VBusloadSimMessage& record : input.records) {
        const std::uint64_t period = record.period;
        if (lcm == 0) {
            lcm = period;
            continue;
        }
        // Dividing before multiplying keeps the values small: 10000 and 15000 share 5000, so the
        // factor is 3 and the result 30000. The limit is tested by division, since the product
        // itself could already have wrapped.
        const std::uint64_t factor = period / std::gcd(lcm, period);
        if (factor != 0 && lcm > std::numeric_limits<std::uint64_t>::max() / factor)
            return std::numeric_limits<std::uint64_t>::max();
        lcm *= factor;
    }
    return lcm;
}

} // namespace editor
