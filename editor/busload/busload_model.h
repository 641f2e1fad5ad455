// The plain records of one timing analysis: frames and their lengths, arbitration keys, the node and
// message tables of the network, and the input of the bus simulation. No database access here.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace editor {

class VDataAdRoot;
class VMessageAd;
class VNodeAd;
class VControlUnitAd;
struct VSgbEditorSettings;

/// The settings of a run; the application keeps them in the registry section "BusloadOptions".
struct VBusloadOptions
{
    std::uint32_t mBaudRate = 100000; ///< bit/s
    std::uint32_t mSenderDelay = 40; ///< µs
    std::uint32_t mReceiverDelay = 100; ///< µs
    std::int32_t mReceiverBuffer = 2;
    bool mUseNM = false;
    std::uint32_t mNMCycleTime = 50; ///< ms
    std::int32_t mNMLatency = 4;
    bool mUseTP = false;
    std::int32_t mTPMsgDistance = 10;
    std::int32_t mTPBurstLength = 5;
    std::int32_t mTPBurstDistance = 100;
    bool mUseSpontaneous = true;
    std::uint32_t mDefCycleTime = 1000; ///< ms
    bool mAbsoluteLatency = false;
    std::int32_t mDefLatency = 80;
    bool mUseDiag = false;
    bool mSendRegPurgeable = false;

    static VBusloadOptions FromSettings(const VSgbEditorSettings& settings);
    void ToSettings(VSgbEditorSettings& settings) const;
};

/// Message type codes.
enum VBusloadMessageType : int {
    kBusloadPeriodic = 0,
    kBusloadSpontaneous = 1,
    kBusloadTp = 2,
    kBusloadNm = 3,
    kBusloadDiagnostics = 4,
    kBusloadNetworkInit = 5,
    kBusloadScenario = 6,
    kBusloadUnknownType = 7,
};

/// Message status codes.
enum VBusloadMessageStatus : int {
    kBusloadAccepted = 0,
    kBusloadNoReceivers = 1,
    kBusloadOptionOff = 2,
    kBusloadTypeExcluded = 3,
    kBusloadAttributeError = 4,
    kBusloadScenarioDeactivated = 5,
    kBusloadNotSent = 6,
    kBusloadUnknownStatus = 7,
};

std::string GetMessageTypeName(int code);
std::string GetMessageStatusName(int code);
/// "%.1f %%" of the value.
std::string FormatPercent(double value);

/// Frame bits of a classic frame (DLC 0 to 8 for standard identifiers): standard 47 + 8 DLC plus the
/// stuff bits of the worst case, every other format 67 + 8 DLC, or 80 + 10 DLC in the worst case.
std::uint32_t BusloadFrameBits(unsigned dlc, bool standard, bool worstCaseStuffing);
/// Bits * 1000000 / baud rate in µs, truncated.
std::uint32_t BusloadTransmitTime(std::uint32_t bits, std::uint32_t baudRate);
/// The arbitration key of an identifier of a format (0 standard, 3 J1939, 8 Qb extended, other
/// extended); a lower key wins. priority is read for format 3 only.
std::uint32_t BusloadArbitrationKey(int format, std::uint32_t identifier, int priority);
/// Formats 3 and 9 whose PDU format (key bits 17-24) is below 240.
bool IsPdu1Key(int format, std::uint32_t key);
/// Formats whose identifier carries the sender's address: 3, 8, 9.
inline bool CarriesSenderAddress(int format) { return format == 3 || format == 8 || format == 9; }

/// One (node, control unit) entry of the network.
struct VBusloadNodeInfo
{
    VNodeAd* node = nullptr;
    VControlUnitAd* controlUnit = nullptr;
    std::int16_t address = -2; ///< 0..255, -1 defined without value, -2 not defined
    std::string nodeName;
    std::string controlUnitName; ///< empty without a control unit or when it equals the node name

    /// Node name, or node name "::" control unit name.
    std::string DisplayName() const;
};

/// One transmitted copy of a message, with what the simulation input needs of its message.
struct VBusloadMessageInfo
{
    VMessageAd* message = nullptr;
    std::string name;
    std::uint32_t key = 0;
    std::uint32_t cycleTime = 0; ///< ms
    int type = kBusloadPeriodic;
    std::set<std::uint16_t> receivers;
    std::uint16_t sender = 0;
    unsigned dlc = 0;
    bool standard = true;
};

/// The tables of one run.
struct VBusloadNetworkModel
{
    std::map<std::pair<const VNodeAd*, const VControlUnitAd*>, std::uint16_t> nodeIndex;
    std::vector<VBusloadNodeInfo> mNodeInfos;
    std::multimap<std::uint8_t, std::uint16_t> byAddress;
    std::map<const void*, std::uint16_t> stations; ///< owner (control unit, else node) -> station
    std::map<std::uint16_t, std::uint16_t> mNodeIterStationMap;
    std::vector<VBusloadMessageInfo> messages;

    void Clear();
    /// Appends an entry; the pair maps to it (a later entry of the pair replaces the mapping).
    std::uint16_t AddNodeInfo(VNodeAd* node, VControlUnitAd* controlUnit, std::int16_t address,
        const std::string& nodeName, const std::string& controlUnitName);
    /// The entry; an index outside the table fails the assertion "mNodeInfos.size() > nodeIter".
    const VBusloadNodeInfo& NodeInfo(std::uint16_t nodeIter) const;
    /// Gives the entry's owner a station when it has none.
    void RegisterStation(std::uint16_t nodeIter);
    /// An unregistered index fails "mNodeIterStationMap.find( nodeIter) != mNodeIterStationMap.end()".
    std::uint16_t GetStation(std::uint16_t nodeIter) const;
};

/// The per-message record of the simulation input; times in µs.
struct VBusloadSimMessage
{
    std::uint32_t period = 0;
    std::uint32_t requiredLatency = 0;
    std::uint32_t key = 0;
    std::uint32_t senderStation = 0;
    std::uint32_t startOffset = 0;
    std::uint32_t burstPeriod = 0;
    std::uint8_t burstLength = 0;
    std::uint8_t frameByte = 0; ///< DLC in bits 0-6, bit 7 for every format but standard
    std::uint32_t senderDelay = 0;
    std::uint32_t transmitTime = 0;
    std::vector<std::uint32_t> receiverDelays; ///< per station; 0 for a station that does not receive
};

struct VBusloadSimInput
{
    std::uint16_t messageCount = 0;
    std::uint16_t stationCount = 0;
    std::vector<VBusloadSimMessage> records;
    bool sendRegPurgeable = false;
};

/// Gives the k-th NM record (by ascending key) the offset k * step, every NM record the period
/// step * count and the required latency step.
void ScheduleNmRing(std::vector<VBusloadSimMessage*>& nmRecords, std::uint32_t step);

/// The least common multiple of all periods (µs), 64-bit; 0 without records. An overflow gives the
/// largest 64-bit value.
std::uint64_t BusloadLcmOfPeriods(const VBusloadSimInput& input);

} // namespace editor
