/*
 * Checks a database's objects kind by kind and gathers those with findings. Each entry point
 * appends to the caller's vector, without clearing it first, and returns the same vector. Most go
 * through CollectFindings, which runs an object's own Validate, then a check for repeated names
 * where asked, then the extra checks passed in, and stores the resulting set on the object.
 * Messages, node receptions and sent messages have walks of their own, because plug-ins or passes
 * over whole networks also write entries onto the objects. Names are counted or numbered once for
 * a run, which keeps the comparisons cheap on large files.
 */
#include "editor/collectors/collectors.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/query_objects.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/pointer_set.h"
#include "editor/database/attribute_value_index.h"
#include "editor/filters/filter.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace editor {

namespace {

constexpr int kValidateMessageEvent = 25;
constexpr int kValidateNodeTxMessageEvent = 26;

template <typename Ad> bool AdmittedBy(const VSgbFilter& filter, const Ad& object)
{
    return filter(object);
}

template <> bool AdmittedBy<VMessageAd>(const VSgbFilter& filter, const VMessageAd& object)
{
    return filter(object, true);
}

void NoFurtherChecks(VDataAdRoot&, VValidationResultSet&) { }

/// The common walk: own check, the name check where asked, further checks; stores and lists what is
/// not clean.
/// How often each name occurs in a list, counted once for all its objects: asking the list for every
/// object would compare each name with every other.
class CollectorNameCounts
{
public:
    template <typename Ad> explicit CollectorNameCounts(const std::vector<Ad*>& objects)
    {
        for (const Ad* object : objects)
            if (object)
                ++mCounts[object->GetName()];
    }
    /// Whether one object of the list carries the name (the asking object itself).
    bool IsUnique(const std::string& name) const
    {
        const auto found = mCounts.find(name);
        // With the names A, B, A the count of A is 2 and both objects called A are reported. A
        // name that was not counted passes as unique.
        return found == mCounts.end() || found->second < 2;
    }

private:
    std::unordered_map<std::string, int> mCounts;
};

/// A number per distinct signal name; each signal's name is read once. The signals sit in an open
/// addressed table: the node check asks for one per reception and per signal of a received message.
class SignalNameIds
{
public:
    /// Room for about as many signals as given without growing.
    explicit SignalNameIds(std::size_t expected)
    {
        // Doubles from 1024 until there are at least two slots per expected signal: 3000 signals
        // need 6000, so 8192. The size must stay a power of two, since SlotOf masks instead of
        // dividing.
        std::size_t size = 1024;
        while (size < expected * 2)
            size *= 2;
        Rehash(size);
        mByName.reserve(expected);
    }
    // Signals named Speed, Temp, Speed get 0, 1, 0: two signals with one name share a number. Only
    // a signal's first call reads its name; later ones find its address in the table.
    std::size_t IdOf(const VSignalAd& signal)
    {
        std::size_t slot = SlotOf(&signal);
        if (mSlots[slot].signal)
            return mSlots[slot].id;
        // emplace leaves an existing name's number alone; a new name gets the count of names
        // before it, so numbers run from 0 without gaps and can index a vector.
        const std::size_t id = mByName.emplace(signal.GetName(), mByName.size()).first->second;
        // Keeps the table at most half full: with 1024 slots the 513th signal makes it 2048.
        // SlotOf stops only at a match or a free slot, so a full table would make it loop for
        // ever.
        if ((mUsed + 1) * 2 > mSlots.size()) {
            Rehash(mSlots.size() * 2);
            // The free slot found before belongs to the old table size.
            slot = SlotOf(&signal);
        }
        mSlots[slot] = { &signal, id };
        ++mUsed;
        return id;
    }
    std::size_t Count() const { return mByName.size(); }
    /// Marks the name in the set (grown as needed); false when it was marked already.
    static bool Mark(std::vector<bool>& marks, std::size_t id)
    {
        // Numbers may be given out after the vector was sized.
        if (id >= marks.size())
            marks.resize(id + 1);
        if (marks[id])
            return false;
        marks[id] = true;
        return true;
    }

private:
    // A null signal marks a free slot.
    struct Slot
    {
        const VSignalAd* signal = nullptr;
        std::size_t id = 0;
    };

    /// The signal's slot, or the free one where it belongs.
    std::size_t SlotOf(const VSignalAd* signal) const
    {
        const std::size_t mask = mSlots.size() - 1;
        std::uint64_t hash = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(signal));
        hash *= 0x9E3779B97F4A7C15ull;
        // Folding the upper half in matters because the mask keeps only low bits, and the lowest
        // address bits of aligned objects are equal.
        std::size_t slot = static_cast<std::size_t>(hash ^ (hash >> 32)) & mask;
        // Linear probing that wraps from the last slot to the first. It relies on entries not
        // being removed one by one, which would break the chains.
        while (mSlots[slot].signal && mSlots[slot].signal != signal)
            slot = (slot + 1) & mask;
        return slot;
    }
    /// A table of the size (a power of two) holding the same signals.
    void Rehash(std::size_t size)
    {
        // The new empty table is swapped in first, so mSlots already has its new size when SlotOf
        // places the earlier entries again. Their slots depend on the mask and have to be found
        // anew; mUsed and the numbers stay as they are.
        std::vector<Slot> old(size);
        old.swap(mSlots);
        for (const Slot& entry : old)
            if (entry.signal)
                mSlots[SlotOf(entry.signal)] = entry;
    }

    std::vector<Slot> mSlots;
    std::size_t mUsed = 0;
    std::unordered_map<std::string, std::size_t> mByName;
};

/// The message signals of each message with their signal name numbers, gathered once per message:
/// a message is sent or received by many nodes.
class MessageSignalNames
{
public:
    struct Entry
    {
        const VMessageSignalAd* mapping;
        std::size_t nameId;
    };

    // Keeps references, so the database and the names must outlive this object.
    MessageSignalNames(const VSgbDatabase& database, SignalNameIds& names)
        : mDatabase(database)
        , mNames(names)
    {
    }
    /// As the database collects the message's signals, in its order.
    const std::vector<Entry>& Of(const VMessageAd& message)
    {
        // The entry is made before the signals are known, so a message without signals is also
        // remembered, as an empty list. References into an unordered_map stay valid when it grows,
        // so a returned list can be held while other messages are added.
        const auto [it, added] = mByMessage.try_emplace(&message);
        if (added) {
            std::vector<VMessageSignalAd*> mappings;
            for (const VMessageSignalAd* mapping : mDatabase.CollectSignalsOfMessage(message, mappings))
                it->second.push_back({ mapping, mNames.IdOf(mapping->GetSignalAd()) });
        }
        return it->second;
    }

private:
    const VSgbDatabase& mDatabase;
    SignalNameIds& mNames;
    std::unordered_map<const VMessageAd*, std::vector<Entry>> mByMessage;
};

template <typename Ad, typename Further>
std::vector<Ad*>& CollectFindings(VSgbDatabase& database, VSgbDataAdList<Ad>& list, std::vector<Ad*>& out,
    const VSgbFilter& filter, bool uniqueNames, Further further)
{
    // A copy, so that a check that changes the database's list does not disturb the walk. Names
    // are counted over all of it, including objects the filter leaves out.
    const std::vector<Ad*> walked(list.begin(), list.end());
    const CollectorNameCounts names(uniqueNames ? walked : std::vector<Ad*>());
    // Every object's attributes are loaded, each looking for its values of every definition.
    const VAttributeValueIndexScope attributeIndex(database);
    for (Ad* object : walked) {
        if (!object || !AdmittedBy(filter, *object))
            continue;
        VValidationResultSet result = object->Validate(database);
        if (uniqueNames && !names.IsUnique(object->GetName()))
            result.Add(VValidationResult(193).AddParam(object->GetName()));
        // Runs last and adds to the same set, so its entries alone are enough to get an otherwise
        // clean object listed.
        further(*object, result);
        if (result.Type() != 0) {
            object->SetValidationResult(result);
            out.push_back(object);
        }
    }
    return out;
}

template <typename Ad>
std::vector<Ad*>& CollectFindings(VSgbDatabase& database, VSgbDataAdList<Ad>& list, std::vector<Ad*>& out,
    const VSgbFilter& filter, bool uniqueNames)
{
    return CollectFindings(database, list, out, filter, uniqueNames,
        [](Ad& object, VValidationResultSet& result) { NoFurtherChecks(object, result); });
}

// Messages of these types are left out where ValidateControlUnits and ValidateNodes look for
// signals received twice; what a node sends is checked without this exception.
bool IsSkippedTxType(const VMessageAd& message)
{
    const int type = message.GetTxType();
    return type == 6 || type == 7 || type == 8;
}

// Follows the number format setting: identifier 100 reads 0x64 with format 2 and 100 otherwise.
// Either text fits the 32 characters.
std::string IdentifierText(const VMessageAd& message)
{
    char text[32];
    if (GetNumberFormat() == 2)
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(message.GetCanId()));
    else
        std::snprintf(text, sizeof text, "%d", static_cast<int>(message.GetCanId()));
    return text;
}

} // namespace

std::vector<VAttrDefAd*>& ValidateAttrDefs(
    VSgbDatabase& database, std::vector<VAttrDefAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetAttrDefList(), out, filter, true);
}

std::vector<VControlUnitEnvVarAd*>& ValidateControlUnitEnvVars(
    VSgbDatabase& database, std::vector<VControlUnitEnvVarAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetControlUnitEnvVarList(), out, filter, false);
}

std::vector<VControlUnitNodeAd*>& ValidateControlUnitNodes(
    VSgbDatabase& database, std::vector<VControlUnitNodeAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetControlUnitNodeList(), out, filter, false);
}

std::vector<VControlUnitAd*>& ValidateControlUnits(
    VSgbDatabase& database, std::vector<VControlUnitAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetControlUnitList(), out, filter, true,
        [&database](VControlUnitAd& controlUnit, VValidationResultSet& result) {
            // A set: a control unit's nodes may receive thousands of signals.
            VPointerSet seen;
            // One set serves all nodes of the control unit, so a message signal received by two of
            // its nodes is reported at the second one, and by three nodes twice. The next control
            // unit starts with an empty set.
            for (const VControlUnitNodeAd* relation : database.CollectRelationsOf(controlUnit))
                for (const VNodeRxSignalAd* reception :
                    database.CollectNodeRxSignalsOfNode(relation->GetNodeAd())) {
                    const VMessageSignalAd& mapping = reception->GetMessageSignalAd();
                    if (IsSkippedTxType(mapping.GetMessageAd()))
                        continue;
                    if (!seen.Insert(&mapping))
                        result.Add(VValidationResult(88)
                                       .AddParam(mapping.GetMessageAd().GetName())
                                       .AddParam(mapping.GetName()));
                }
        });
}

std::vector<VEnvVarAd*>& ValidateEnvVars(
    VSgbDatabase& database, std::vector<VEnvVarAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetEnvVarList(), out, filter, true);
}

std::vector<VMessageSignalAd*>& ValidateMessageSignals(
    VSgbDatabase& database, std::vector<VMessageSignalAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetMessageSignalList(), out, filter, false,
        [](VMessageSignalAd& mapping, VValidationResultSet& result) {
            // Each check is switched by its own setting. The Check calls return 0 when there is
            // nothing to report, otherwise the finding's code.
            if (GetCheckSmallSignalsByteBorder())
                if (const int code = mapping.CheckWithinByte())
                    result.Add(VValidationResult(code));
            if (GetCheckLargeSignalsByteBorder())
                if (const int code = mapping.CheckByteAligned())
                    result.Add(VValidationResult(code));
        });
}

// Works in passes that meet in the results stored on the messages: first each message by itself,
// then each admitted network, then the messages received without a sender. Listing comes last,
// since a message that is clean by itself can still get an entry from a network pass.
std::vector<VMessageAd*>& ValidateMessages(
    VSgbDatabase& database, std::vector<VMessageAd*>& out, const VSgbFilter& filter)
{
    VSgbDataAdList<VMessageAd>& messages = database.GetMessageList();
    const std::vector<VMessageAd*> walked(messages.begin(), messages.end());
    const CollectorNameCounts messageNames(walked);
    {
        // Each message's identifier is compared with every other message's.
        const VMessageIdIndexScope idIndex(database);
        const VAttributeValueIndexScope attributeIndex(database);
        for (VMessageAd* message : walked) {
            if (!message || !filter(*message, true))
                continue;
            // Plug-ins write their entries onto the message itself. It is emptied first so that no
            // entry of an earlier run comes along; what they leave is then read back and joined
            // with the message's own check.
            message->SetValidationResult(VValidationResultSet());
            LetPlugInsValidate(kValidateMessageEvent, *message);
            VValidationResultSet result = message->GetValidationResult();
            result.Append(message->Validate(database));
            if (!messageNames.IsUnique(message->GetName()))
                result.Add(VValidationResult(193).AddParam(message->GetName()));
            if (GetCheckMessageByteOrderMix())
                if (const int code = message->CheckByteOrderMix())
                    result.Add(VValidationResult(code));
            message->CheckDuplicateSignalNames(result);
            // Stored even when clean: the later passes add to it and the final listing reads it.
            message->SetValidationResult(result);
        }
    }

    // Hashed: every reception of the network is looked up.
    std::unordered_set<VMessageAd*> receivedNotSent;
    for (VNetworkAd* network : database.CopyNetworkList()) {
        if (!network || !filter(*network))
            continue;
        // Identifiers used twice on the network.
        const VSgbFilterNetwork onNetwork(database, *network);
        // Rebuilt for each network, so the same identifier on two different networks is no clash.
        std::multimap<std::uint32_t, VMessageAd*> byId;
        for (VMessageAd* message : walked)
            if (message && onNetwork(*message, true))
                byId.emplace(message->GetFullCanId(), message);
        for (auto& [id, message] : byId) {
            if (byId.count(id) < 2)
                continue;
            // Names one partner only. Equal keys keep their insertion order, so with A, B and C on
            // one identifier, A names B, while B and C name A.
            const VMessageAd* other = nullptr;
            const auto range = byId.equal_range(id);
            for (auto it = range.first; it != range.second && !other; ++it)
                if (it->second != message)
                    other = it->second;
            SgbAssert(other != nullptr, "otherMsg != NULL", "Database\\SgbDatabase", __LINE__);
            message->AddValidationEntry(VValidationResult(138)
                                            .AddParam(IdentifierText(*message))
                                            .AddParam(network->GetName())
                                            .AddParam(other->GetName()));
        }
        // Frame types the network's protocol does not take.
        if (!database.ProviderCanSave()) {
            const int protocol = network->GetProtocolType();
            const std::string protocolText = network->GetProtocolTypeAttribute();
            std::set<VMessageAd*> sent;
            for (VMessageAd* message : database.CollectMessagesSentOnNetwork(*network, sent))
                if (!message->IsFormatCompatible(protocol, protocolText))
                    message->AddValidationEntry(VValidationResult(32).AddParam(network->GetName()));
        }
        // Messages received on the network that no node of it transmits.
        std::unordered_set<const VMessageAd*> transmitted;
        std::vector<VNodeTxMsgAd*> transmissions;
        for (const VNodeTxMsgAd* relation : database.CollectNodeTxMsgsOfNetwork(*network, transmissions))
            transmitted.insert(&relation->GetMessageAd());
        std::vector<VNodeAd*> nodes;
        for (const VNodeAd* node : database.CollectNetworkNodePartners(*network, nodes))
            for (const VNodeRxSignalAd* reception : database.CollectNodeRxSignalsOfNode(*node)) {
                VMessageAd& message = reception->GetMessageSignalAd().GetMessageAd();
                // Judged per network: a message sent on network 1 but received on networks 1 and 2
                // enters the set because of network 2. The set holds it once, so it gets a single
                // entry 35 however many nodes receive it.
                if (!transmitted.count(&message))
                    receivedNotSent.insert(&message);
            }
    }
    for (VMessageAd* message : receivedNotSent)
        message->AddValidationEntry(VValidationResult(35));

    // The network passes can add entries to messages the filter leaves out, so it is asked again.
    // Walking the copied list keeps the output in the database's order.
    for (VMessageAd* message : walked)
        if (message && message->GetValidationResult().Type() != 0 && filter(*message, true))
            out.push_back(message);
    return out;
}

std::vector<VNetworkNodeGroupAd*>& ValidateNetworkNodeGroups(
    VSgbDatabase& database, std::vector<VNetworkNodeGroupAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetNetworkNodeGroupList(), out, filter, false);
}

std::vector<VNetworkNodeAd*>& ValidateNetworkNodes(
    VSgbDatabase& database, std::vector<VNetworkNodeAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetNetworkNodeList(), out, filter, false);
}

std::vector<VNetworkAd*>& ValidateNetworks(
    VSgbDatabase& database, std::vector<VNetworkAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetNetworkList(), out, filter, true);
}

std::vector<VNodeGroupNodeAd*>& ValidateNodeGroupNodes(
    VSgbDatabase& database, std::vector<VNodeGroupNodeAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetNodeGroupNodeList(), out, filter, false);
}

std::vector<VNodeGroupAd*>& ValidateNodeGroups(
    VSgbDatabase& database, std::vector<VNodeGroupAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetNodeGroupList(), out, filter, true);
}

std::vector<VNodeRxSignalAd*>& ValidateNodeRxSignals(
    VSgbDatabase& database, std::vector<VNodeRxSignalAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetNodeRxSignalList(), out, filter, false);
}

// Two passes: the first checks each reception itself and whether the database has the node
// receiving the signal, finding 39; the second looks on each network for receptions of signals
// that none of its nodes sends, finding 34.
std::vector<VNodeRxSigAd*>& ValidateNodeRxSigs(
    VSgbDatabase& database, std::vector<VNodeRxSigAd*>& out, const VSgbFilter& filter)
{
    VSgbDataAdList<VNodeRxSigAd>& list = database.GetNodeRxSigList();
    const std::vector<VNodeRxSigAd*> walked(list.begin(), list.end());
    for (VNodeRxSigAd* reception : walked) {
        if (!reception || !filter(*reception))
            continue;
        VValidationResultSet result = reception->Validate(database);
        const VDataAdRoot& node = *reception->GetFirstAd();
        if (!database.IsSignalReceivedBy(node, static_cast<const VSignalAd&>(*reception->GetSecondAd())))
            result.Add(VValidationResult(39).AddParam(node.GetName()));
        // Stored even when clean, because the second pass reads the type to tell whether the
        // reception is listed already.
        reception->SetValidationResult(result);
        if (result.Type() != 0)
            out.push_back(reception);
    }
    std::map<VNodeRxSigAd*, VNetworkAd*> notSent;
    for (VNetworkAd* network : database.GetNetworkAds()) {
        if (!network || !filter(*network))
            continue;
        std::vector<VNodeAd*> nodes;
        database.CollectNetworkNodePartners(*network, nodes);
        // Senders are gathered from all nodes of the network, before the filter is asked; leaving
        // filtered nodes out here would report signals they do send.
        std::vector<VSignalAd*> sentList;
        for (const VNodeAd* node : nodes)
            database.CollectTxSignalsOfNode(*node, sentList);
        const std::set<const VSignalAd*> sent(sentList.begin(), sentList.end());
        for (const VNodeAd* node : nodes) {
            if (!filter(*node))
                continue;
            // The map holds a reception once, with the first network it was found on; a second
            // network without a sender adds no further entry.
            for (VNodeRxSigAd* reception : database.CollectNodeRxSigsMatching(*node))
                if (!sent.count(static_cast<const VSignalAd*>(reception->GetSecondAd())))
                    notSent.emplace(reception, network);
        }
    }
    for (auto& [reception, network] : notSent) {
        // Has to come before the entry is added: a nonzero type here means the reception was
        // listed by the first pass, and afterwards the type would no longer tell.
        if (reception->GetValidationResult().Type() == 0)
            out.push_back(reception);
        reception->AddValidationEntry(VValidationResult(34).AddParam(network->GetName()));
    }
    return out;
}

std::vector<VNodeTxMsgAd*>& ValidateNodeTxMsgs(
    VSgbDatabase& database, std::vector<VNodeTxMsgAd*>& out, const VSgbFilter& filter)
{
    VSgbDataAdList<VNodeTxMsgAd>& list = database.GetNodeTxMsgList();
    const std::vector<VNodeTxMsgAd*> walked(list.begin(), list.end());
    for (VNodeTxMsgAd* relation : walked) {
        if (!relation || !filter(*relation))
            continue;
        // The same exchange with the plug-ins as for messages: empty, let them write, read back,
        // then add the relation's own findings.
        relation->SetValidationResult(VValidationResultSet());
        LetPlugInsValidate(kValidateNodeTxMessageEvent, *relation);
        VValidationResultSet result = relation->GetValidationResult();
        result.Append(relation->Validate(database));
        if (result.Type() != 0) {
            relation->SetValidationResult(result);
            out.push_back(relation);
        }
    }
    return out;
}

std::vector<VNodeTxSigAd*>& ValidateNodeTxSigs(
    VSgbDatabase& database, std::vector<VNodeTxSigAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetNodeTxSigList(), out, filter, false,
        [&database](VNodeTxSigAd& transmission, VValidationResultSet& result) {
            std::vector<VNodeTxMsgAd*> carriers;
            const VDataAdRoot& node = *transmission.GetFirstAd();
            // A signal the node sends needs one of the node's own sent messages to carry it; an
            // empty result means that none does.
            if (database.CollectNodeTxMsgsOfNodeForSignal(node, *transmission.GetSecondAd(), carriers)
                    .empty())
                result.Add(VValidationResult(40).AddParam(node.GetName()));
        });
}

std::vector<VNodeAd*>& ValidateNodes(
    VSgbDatabase& database, std::vector<VNodeAd*>& out, const VSgbFilter& filter)
{
    // Signal names as numbers, each signal's name read once: every node of a large file sends and
    // receives thousands of signals, compared by name.
    std::size_t signalCount = 0;
    for (const VSignalAd* signal : database.GetSignalList())
        signalCount += signal ? 1 : 0;
    SignalNameIds names(signalCount);
    // Numbering the listed signals up front makes names.Count() cover them, so the mark vectors
    // made for each node start at full size.
    for (const VSignalAd* signal : database.GetSignalList())
        if (signal)
            names.IdOf(*signal);
    MessageSignalNames signalsOf(database, names);
    return CollectFindings(database, database.GetNodeList(), out, filter, true,
        [&database, &names, &signalsOf](VNodeAd& node, VValidationResultSet& result) {
            std::vector<bool> sentNames(names.Count());
            std::set<VMessageAd*> sentMessages;
            // Compared by name across all messages the node sends: if two of them carry a signal
            // called Speed, the one walked second gets entry 87, even when the two are different
            // signals.
            for (const VMessageAd* message : database.CollectMessageSetOfNodeTxMsgs(node, sentMessages))
                for (const MessageSignalNames::Entry& entry : signalsOf.Of(*message))
                    if (!SignalNameIds::Mark(sentNames, entry.nameId))
                        result.Add(VValidationResult(87)
                                       .AddParam(message->GetName())
                                       .AddParam(entry.mapping->GetSignalAd().GetName()));
            // Sorted and without repeats, as a set of them would be, built without a tree.
            std::vector<VMessageAd*> receivedMessages;
            receivedMessages.reserve(node.GetRxSignals().size());
            std::vector<bool> receivedNames(names.Count());
            for (const VNodeRxSignalAd* reception : node.GetRxSignals()) {
                if (!(reception->GetNodeKey() == *node.GetDbID()))
                    continue;
                const VMessageSignalAd& mapping = reception->GetMessageSignalAd();
                receivedMessages.push_back(&mapping.GetMessageAd());
                SignalNameIds::Mark(receivedNames, names.IdOf(mapping.GetSignalAd()));
            }
            // std::less orders any two pointers, and std::unique below removes only neighbours, so
            // repeats must first be brought together.
            std::sort(receivedMessages.begin(), receivedMessages.end(), std::less<VMessageAd*>());
            receivedMessages.erase(
                std::unique(receivedMessages.begin(), receivedMessages.end()), receivedMessages.end());
            // One message has no second one to clash with; the return ends this node's further
            // checks, not the walk.
            if (receivedMessages.size() < 2)
                return;
            std::vector<bool> seen(names.Count());
            for (const VMessageAd* message : receivedMessages) {
                if (IsSkippedTxType(*message))
                    continue;
                // Walks the whole message, not only what the node receives of it. If the node
                // takes Speed from M1 and Temp from M2, and M2 also carries a Speed, the second
                // Speed met is reported with 88, because the name is among the received ones.
                for (const MessageSignalNames::Entry& entry : signalsOf.Of(*message)) {
                    const std::size_t id = entry.nameId;
                    // The size test covers numbers given out after receivedNames was last grown.
                    if (id >= receivedNames.size() || !receivedNames[id])
                        continue;
                    if (!SignalNameIds::Mark(seen, id))
                        result.Add(VValidationResult(88)
                                       .AddParam(message->GetName())
                                       .AddParam(entry.mapping->GetName()));
                }
            }
        });
}

std::vector<VSignalSubsignalAd*>& ValidateSignalSubsignals(
    VSgbDatabase& database, std::vector<VSignalSubsignalAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetSignalSubsignalList(), out, filter, false);
}

std::vector<VSignalAd*>& ValidateSignals(
    VSgbDatabase& database, std::vector<VSignalAd*>& out, const VSgbFilter& filter)
{
    // A repeated signal name alone is no finding here; ValidateNodes reports repeats within what
    // one node sends or receives.
    return CollectFindings(database, database.GetSignalList(), out, filter, false);
}

std::vector<VValueDescriptionAd*>& ValidateValueDescriptions(
    VSgbDatabase& database, std::vector<VValueDescriptionAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetValueDescriptionList(), out, filter, false);
}

std::vector<VValueTableAd*>& ValidateValueTables(
    VSgbDatabase& database, std::vector<VValueTableAd*>& out, const VSgbFilter& filter)
{
    // The duplicate check compares the text of a table's id followed by its name, so equal names
    // under different id texts give different keys.
    auto keyOf = [&database](const VValueTableAd& table) {
        return database.GetIdText(table.GetDbID()->id, "") + table.GetName();
    };
    // Filled from the whole list before the walk, so a table is also compared with those the
    // filter leaves out.
    std::multiset<std::string> keys;
    for (const VValueTableAd* table : database.GetValueTableList())
        if (table)
            keys.insert(keyOf(*table));
    // Each table's check looks for its value descriptions.
    const VValueDescriptionIndexScope descriptionIndex(database);
    return CollectFindings(database, database.GetValueTableList(), out, filter, false,
        [&keys, &keyOf](VValueTableAd& table, VValidationResultSet& result) {
            // The table's own key is counted too, so 2 means one other table.
            if (keys.count(keyOf(table)) >= 2)
                result.Add(VValidationResult(193).AddParam(table.GetName()));
        });
}

std::vector<VVehicleControlUnitAd*>& ValidateVehicleControlUnits(
    VSgbDatabase& database, std::vector<VVehicleControlUnitAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetVehicleControlUnitList(), out, filter, false);
}

std::vector<VVehicleNetworkAd*>& ValidateVehicleNetworks(
    VSgbDatabase& database, std::vector<VVehicleNetworkAd*>& out, const VSgbFilter& filter)
{
    return CollectFindings(database, database.GetVehicleNetworkList(), out, filter, false);
}

std::vector<VVehicleAd*>& ValidateVehicles(
    VSgbDatabase& database, std::vector<VVehicleAd*>& out, const VSgbFilter& filter)
{
    // Two vehicles with one name count as a repeat even when the filter admits only one of them;
    // that one alone then gets finding 193.
    return CollectFindings(database, database.GetVehicleList(), out, filter, true);
}

} // namespace editor
