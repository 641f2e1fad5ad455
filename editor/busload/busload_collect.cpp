// Reading a network for a timing analysis: its node entries with their addresses, and one message copy
// per (message, sender) pair, with type, cycle time, receivers and arbitration key.
#include "editor/busload/busload_computation.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/globals/code_texts.h"
#include "editor/scenarios/scenario_set.h"
#include "editor/strings/res_string.h"

#include <algorithm>
#include <functional>
#include <set>

namespace editor {

namespace {

// Object type codes under which attribute definitions are looked up. One attribute name can be
// defined for several types: GenMsgDelayTime is tried for 35 first and then for 8.
constexpr int kObjectNode = 6;
constexpr int kObjectControlUnit = 4;
constexpr int kObjectMessage = 8;
constexpr int kObjectNodeTxMessage = 35;

// The first of "NmStationAddress", "Source", "SourceId" with a value gives its low byte; -1 when some
// definition exists without a value, -2 without any definition.
std::int16_t collectNodeAddress(VSgbDatabase& database, const VDataAdRoot& object, int objectType)
{
    bool defined = false;
    for (const char* name : { "NmStationAddress", "Source", "SourceId" }) {
        VAttrDefAd* definition = database.FindAttrDefsByName(objectType, name);
        if (!definition)
            continue;
        // A definition without a value does not end the search. If NmStationAddress is defined but
        // unset and Source holds 0x123, the result is 0x23. The mask keeps a found address within
        // 0 to 255, so it cannot be mistaken for -1 or -2; a stored -1 becomes 255.
        defined = true;
        if (const VAttrValAd* value
            = database.FindAttributeValue(*object.GetDbID(), *definition->GetDbID(), NoKey(), NoKey()))
            return static_cast<std::int16_t>(static_cast<std::int64_t>(value->GetNumberValue()) & 0xFF);
    }
    return defined ? -1 : -2;
}

int collectMessageType(const VNetworkAd& network, const VMessageAd& message, const VNodeTxMsgAd* relation)
{
    int source = 0;
    const int code = relation ? relation->GetTxType(&source) : message.GetTxType(&source);
    // Only source 1 makes the code decisive, and then it is final: code 3 is periodic, while 9
    // gives the unknown type without trying the tests below. With another source the code is
    // ignored and the message's own properties decide.
    if (source == 1) {
        switch (code) {
        case 2:
        case 3:
        case 4:
            return kBusloadPeriodic;
        case 5:
            return kBusloadSpontaneous;
        case 6:
            return kBusloadNm;
        case 7:
            return kBusloadDiagnostics;
        case 8:
            return kBusloadNetworkInit;
        default:
            return kBusloadUnknownType;
        }
    }
    // The order sets the precedence: a message that passes both this test and the next counts as
    // TP, not NM.
    if (message.IsTpMessage(network))
        return kBusloadTp;
    if (message.IsNmMessage(network))
        return kBusloadNm;
    if (message.IsDiagnostic())
        return kBusloadDiagnostics;
    if (message.IsNetworkInitialization())
        return kBusloadNetworkInit;
    // Cycle time is the last resort. A time of 100 makes the message periodic, while 0 or less
    // makes it spontaneous.
    const int cycle = relation ? relation->GetCycleTime() : message.GetCycleTime();
    return cycle <= 0 ? kBusloadSpontaneous : kBusloadPeriodic;
}

void collectNodeTable(VSgbDatabase& database, const std::vector<VNodeAd*>& nodes, VVehicleAd* vehicle,
    VBusloadNetworkModel& model)
{
    model.Clear();
    std::vector<VControlUnitAd*> vehicleUnits;
    if (vehicle)
        database.ListControlUnitsOfVehicle(*vehicle, vehicleUnits);
    for (VNodeAd* node : nodes) {
        const std::int16_t address = collectNodeAddress(database, *node, kObjectNode);
        std::vector<VControlUnitAd*> units = database.CollectControlUnitsOfNode(*node);
        // With a vehicle chosen, only its own control units count. A node left without units then
        // gets no entry at all, and CollectMessages skips the messages it sends.
        if (vehicle)
            std::erase_if(units, [&](VControlUnitAd* unit) {
                return std::find(vehicleUnits.begin(), vehicleUnits.end(), unit) == vehicleUnits.end();
            });
        for (VControlUnitAd* unit : units) {
            // The node's own address wins; the control unit is asked only when the node gave -1 or
            // -2, and its answer then replaces the node's even if it is negative too. A node with
            // two units gets two entries, possibly with different addresses.
            const std::int16_t entryAddress
                = address >= 0 ? address : collectNodeAddress(database, *unit, kObjectControlUnit);
            model.AddNodeInfo(node, unit, entryAddress, node->GetName(), unit->GetName());
        }
        // Without a vehicle a node lacking units still takes part, with a null control unit. Code
        // that walks the table has to allow for that null.
        if (units.empty() && !vehicle)
            model.AddNodeInfo(node, nullptr, address, node->GetName(), std::string());
    }
}

/// The node table's entries by node, each node's in table order: looked up for every sender and
/// receiver instead of scanning the table.
class EntriesByNode
{
public:
    explicit EntriesByNode(const VBusloadNetworkModel& model)
    {
        // Holds positions, not references, so the table must not be reordered or shortened while
        // this index is in use. For a table of nodes A, B, A, with A sorting first, the entries
        // become A:0, A:2, B:1, and a visit to A yields 0 and 2. Positions are 16 bits wide here
        // and in the receiver sets.
        mEntries.reserve(model.mNodeInfos.size());
        for (std::size_t i = 0; i < model.mNodeInfos.size(); ++i)
            mEntries.push_back({ model.mNodeInfos[i].node, static_cast<std::uint16_t>(i) });
        // Stable: a node's entries stay in table order.
        std::stable_sort(mEntries.begin(), mEntries.end(),
            [](const Entry& a, const Entry& b) { return std::less<const VNodeAd*>()(a.node, b.node); });
    }
    /// Calls visit with each entry of the node, in table order.
    template <typename Visit> void ForEach(const VNodeAd* node, Visit visit) const
    {
        // Must compare just as the sort does. std::less is used because it orders unrelated
        // pointers consistently, which a plain < does not promise.
        auto at = std::lower_bound(mEntries.begin(), mEntries.end(), node,
            [](const Entry& e, const VNodeAd* n) { return std::less<const VNodeAd*>()(e.node, n); });
        // For a node without entries the search stops at another node or at the end, so nothing is
        // visited.
        for (; at != mEntries.end() && at->node == node; ++at)
            visit(at->index);
    }
    std::vector<std::uint16_t> Of(const VNodeAd* node) const
    {
        std::vector<std::uint16_t> entries;
        ForEach(node, [&entries](std::uint16_t i) { entries.push_back(i); });
        return entries;
    }

private:
    struct Entry
    {
        const VNodeAd* node;
        std::uint16_t index;
    };
    std::vector<Entry> mEntries;
};

// A message read from a file keeps no cycle time or send type in its row, only in attributes: then
// the analysis reads them as attribute mode does. A row that holds either (a new message, or one
// whose sheet wrote them) is read as it is; the other messages are not affected by it.
bool transmissionInAttributes(const VMessageAd& message)
{
    // In attribute mode the values already come from attributes, so there is nothing to switch.
    if (IsAttributeMode())
        return false;
    return message.GetRow().cycletime.status != DBSTATUS_S_OK && message.GetRow().transmissionType.status != DBSTATUS_S_OK;
}

} // namespace

int VBusloadComputation::Prepare(VSgbDatabase& database, const VBusloadOptions& options, bool worstCaseStuffing,
    std::string& status, std::vector<VBusloadMessageResult>& results, VBusloadSimInput& input,
    const VSgbScenarioSet* scenarios)
{
    const int protocol = mNetwork->GetProtocolType();
    // The cast lets one comparison refuse both ends: 2 is too large, and -1 turns into a huge
    // unsigned number.
    if (static_cast<unsigned>(protocol) > 1) {
        status += VResString(36928).Arg(GetNetworkProtocolText(protocol)).str();
        return kBusloadProtocolNotSupported;
    }
    VBusloadNetworkModel model;
    // A nonzero code ends the preparation, but results may already hold rows for messages excluded
    // before the problem was met.
    if (const int code = CollectMessages(database, status, results, scenarios, model))
        return code;
    return PrepareModel(model, options, worstCaseStuffing, status, results, input);
}

int VBusloadComputation::CollectMessages(VSgbDatabase& database, std::string& status,
    std::vector<VBusloadMessageResult>& results, const VSgbScenarioSet* scenarios, VBusloadNetworkModel& model)
{
    VAttrDefAd* delayDefinition = database.FindAttrDefsByName(kObjectNodeTxMessage, "GenMsgDelayTime");
    // Remembers where the definition was found, since the value must later be looked up with
    // matching keys: node and message together for a relation, the message alone otherwise.
    const bool delayOnRelation = delayDefinition != nullptr;
    if (!delayDefinition)
        delayDefinition = database.FindAttrDefsByName(kObjectMessage, "GenMsgDelayTime");

    const std::vector<VNodeAd*> nodes = database.CollectNodesOfNetwork(*mNetwork);
    struct Pair
    {
        VMessageAd* message;
        VNodeAd* node;
        VNodeTxMsgAd* relation;
    };
    std::vector<Pair> pairs;
    // Pairs taken from the table have a relation. Those built in the other branch may have a null
    // one, which is why the code below tests pair.relation and falls back to the message's own
    // values.
    if (database.HasNodeTxMsgTable()) {
        std::vector<VNodeTxMsgAd*> relations;
        database.CollectNodeTxMsgsOfNetwork(*mNetwork, relations);
        for (VNodeTxMsgAd* relation : relations)
            pairs.push_back({ &relation->GetMessageAd(), &relation->GetNodeAd(), relation });
    } else {
        for (VNodeAd* node : nodes) {
            std::vector<VMessageAd*> sent;
            database.CollectMessagesOfNodeTxMsgs(*node, sent);
            // The transmitter list is a substitute for nodes without sent relations, not an
            // addition to them.
            if (sent.empty())
                for (VMessageAd* message : database.CollectMessagesTransmittedBy(*node))
                    sent.push_back(message);
            for (VMessageAd* message : sent)
                pairs.push_back({ message, node, database.FindRelationByIds(*node, *message) });
        }
    }
    // Must run before the index is built, because it clears the model and fills the table that the
    // index is made from.
    collectNodeTable(database, nodes, mVehicle, model);
    const EntriesByNode entriesByNode(model);

    std::vector<VMessageSignalAd*> signals;
    std::vector<VNodeAd*> receivingNodes;
    for (const Pair& pair : pairs) {
        // One pair can have several sending entries, one per control unit of the node. With none,
        // as for a node outside the chosen vehicle, the pair is dropped without a result row.
        const std::vector<std::uint16_t> senders = entriesByNode.Of(pair.node);
        if (senders.empty())
            continue;
        VMessageAd& message = *pair.message;
        // Lasts until the end of this iteration and has to stand before the first read of the
        // message, so that id format, type, cycle time and DLC are all read in the same mode.
        const VScopedAttributeMode attributeMode(transmissionInAttributes(message));
        const int format = message.GetIdFormat();
        const bool standard = format == 0;
        const std::uint32_t baseKey = BusloadArbitrationKey(
            format, static_cast<std::uint32_t>(message.GetCanId()), format == 3 || format == 8 ? message.GetPriority() : 0);
        int type = collectMessageType(*mNetwork, message, pair.relation);
        // Template for the result rows written here: it serves messages that are refused as well
        // as sender entries that have no destination. Its type and cycle time are brought up to
        // date after the scenarios.
        VBusloadMessageResult excluded(&message, message.GetName(), standard, baseKey, type, false);

        std::set<std::uint16_t> receiverSet;
        if (pair.relation) {
            // The receivers of every signal of the message, each node once.
            signals.clear();
            receivingNodes.clear();
            for (VMessageSignalAd* signal : database.CollectSignalsOfMessage(message, signals))
                database.CollectRxNodesOfMessageSignal(*signal, receivingNodes);
            // Sorting is needed because unique drops only neighbouring duplicates. A node that
            // receives three signals of the message then counts once.
            std::sort(receivingNodes.begin(), receivingNodes.end());
            receivingNodes.erase(std::unique(receivingNodes.begin(), receivingNodes.end()), receivingNodes.end());
            for (VNodeAd* receiver : receivingNodes)
                entriesByNode.ForEach(receiver, [&receiverSet](std::uint16_t entry) { receiverSet.insert(entry); });
        }
        // What this holds depends on the type: the cycle time for periodic messages, the delay
        // time for spontaneous ones, and 0 for the rest unless a scenario sets it.
        std::uint32_t cycleTime = 0;
        if (type == kBusloadPeriodic) {
            cycleTime = static_cast<std::uint32_t>(
                std::max(0, pair.relation ? pair.relation->GetCycleTime() : message.GetCycleTime()));
        } else if (type == kBusloadSpontaneous && delayDefinition) {
            // The definition's number is the default and stands when no attribute value is found,
            // or when the delay belongs to relations and this pair has none.
            double delay = delayDefinition->GetNumberValue();
            const VAttrValAd* value = nullptr;
            if (delayOnRelation && pair.relation)
                value = database.FindAttributeValue(
                    pair.relation->GetNodeKey(), *delayDefinition->GetDbID(), pair.relation->GetMessageKey(), NoKey());
            else if (!delayOnRelation)
                value = database.FindAttributeValue(*message.GetDbID(), *delayDefinition->GetDbID(), NoKey(), NoKey());
            if (value)
                delay = value->GetNumberValue();
            // A delay of 2.7 becomes 2, and a negative one becomes 0. The test comes before the
            // conversion because turning a negative double into an unsigned number is undefined.
            cycleTime = delay > 0 ? static_cast<std::uint32_t>(delay) : 0;
        } else if (type == kBusloadNm) {
            // Receivers found through signals are discarded: network management goes to every
            // other node, but to each control unit once. With entries 0 (A, U1), 1 (B, U1), 2 (C,
            // U1) and 3 (D, no unit) and A sending, entry 0 is skipped, 1 takes U1, 2 is dropped
            // and 3 is added, giving 1 and 3.
            receiverSet.clear();
            std::set<const VControlUnitAd*> unitsTaken;
            for (std::size_t i = 0; i < model.mNodeInfos.size(); ++i) {
                const VBusloadNodeInfo& info = model.mNodeInfos[i];
                if (info.node == pair.node)
                    continue;
                if (!info.controlUnit)
                    receiverSet.insert(static_cast<std::uint16_t>(i));
                else if (unitsTaken.insert(info.controlUnit).second)
                    receiverSet.insert(static_cast<std::uint16_t>(i));
            }
        }
        excluded.mCycleTime = cycleTime;
        int resultStatus = kBusloadAccepted;
        if (scenarios)
            ApplyScenarios(*scenarios, &message, type, cycleTime, resultStatus);
        // Copied again because the scenarios may have altered both values. The result row then
        // shows what the analysis would have used.
        excluded.mType = type;
        excluded.mCycleTime = cycleTime;
        // Tested only while the message is still accepted, so a status set by a scenario is kept.
        // A standard message with DLC 8 passes; one with 9 is excluded and noted in the status
        // text.
        if (resultStatus == kBusloadAccepted && standard && message.GetDlc() > 8) {
            status += VResString(36939).Arg(message.GetName()).ArgInt(message.GetDlc()).str();
            resultStatus = kBusloadTypeExcluded;
        }
        if (resultStatus != kBusloadAccepted) {
            excluded.mStatus = resultStatus;
            results.push_back(std::move(excluded));
            continue;
        }

        // Address problems are gathered over all senders and receivers of the pair and judged
        // after the loop, where a missing definition takes precedence over a missing value. For
        // missing values the name seen last is the one reported.
        bool undefinedAddress = false;
        std::string missingName;
        auto checkAddress = [&](std::uint16_t entry) {
            const VBusloadNodeInfo& info = model.NodeInfo(entry);
            if (info.address == -2)
                undefinedAddress = true;
            else if (info.address == -1)
                missingName = info.DisplayName();
            return info.address >= 0;
        };
        for (std::size_t s = 0; s < senders.size(); ++s) {
            const std::uint16_t sender = senders[s];
            // The last sender takes the set itself.
            std::set<std::uint16_t> receivers
                = s + 1 == senders.size() ? std::move(receiverSet) : receiverSet;
            // An entry does not receive its own message, though other entries of the same node may
            // stay in the set.
            receivers.erase(sender);
            // A negative address would turn into 0xFF or 0xFE here. The branches that put it into
            // a key call checkAddress for the sender first, which records the problem.
            const auto address = static_cast<std::uint32_t>(model.NodeInfo(sender).address) & 0xFFu;
            VBusloadMessageInfo info;
            info.message = &message;
            info.name = message.GetName();
            info.cycleTime = cycleTime;
            info.type = type;
            info.sender = sender;
            info.dlc = static_cast<unsigned>(std::max(0, message.GetDlc()));
            info.standard = standard;
            // In this format the key names a destination, so one message becomes a separate copy
            // for each distinct receiver address. Receivers without a usable address are left out
            // of the map.
            if (IsPdu1Key(format, baseKey)) {
                checkAddress(sender);
                std::map<std::uint32_t, std::set<std::uint16_t>> byDestination;
                for (std::uint16_t receiver : receivers)
                    if (checkAddress(receiver))
                        byDestination[static_cast<std::uint32_t>(model.NodeInfo(receiver).address)].insert(receiver);
                // With no destination the sender gets a result row instead of a model message. Its
                // key carries the sender address in bits 1 to 8 and keeps the other bits of
                // baseKey.
                if (byDestination.empty()) {
                    VBusloadMessageResult notSent = excluded;
                    notSent.mKey = (baseKey & ~0x1FEu) | (address << 1);
                    notSent.mStatus = kBusloadNotSent;
                    results.push_back(std::move(notSent));
                    continue;
                }
                for (const auto& [destination, group] : byDestination) {
                    // Replaces bits 1 to 16 and keeps bit 0 and everything above. Destination 0x10
                    // and sender 0x21 give 0x1021, shifted left by one to 0x2042.
                    info.key = (baseKey & ~0x1FFFEu) | (((destination << 8) | address) << 1);
                    // The same info is reused for each destination, so the previous receivers must
                    // go. The new ones are all table entries with that address, not just the
                    // group, which merely showed that the destination is wanted.
                    info.receivers.clear();
                    for (std::size_t i = 0; i < model.mNodeInfos.size(); ++i)
                        if (model.mNodeInfos[i].address >= 0
                            && static_cast<std::uint32_t>(model.mNodeInfos[i].address) == destination)
                            info.receivers.insert(static_cast<std::uint16_t>(i));
                    model.messages.push_back(info);
                }
            } else {
                info.key = baseKey;
                // Only formats that carry the sender address have bits 1 to 8 replaced, so two
                // entries of one node get different keys if their addresses differ. For other
                // formats the address is not checked and may be missing.
                if (CarriesSenderAddress(format)) {
                    checkAddress(sender);
                    info.key = (baseKey & ~0x1FEu) | (address << 1);
                }
                info.receivers = std::move(receivers);
                model.messages.push_back(std::move(info));
            }
        }
        // Assigns the status instead of appending, so this text replaces notes collected earlier,
        // and ends the collection for the whole network, not just for this pair.
        if (undefinedAddress) {
            status = VResString(36932).str() + VResString(36933).str();
            return kBusloadAddressProblem;
        }
        if (!missingName.empty()) {
            status = VResString(36934).Arg(missingName).str();
            return kBusloadAddressProblem;
        }
    }
    // Reached with an empty model when each pair was skipped, excluded or not sent. The rows in
    // results still tell which messages were left out.
    if (model.messages.empty()) {
        status = VResString(36929).str();
        return kBusloadNoMessages;
    }
    return 0;
}

} // namespace editor
