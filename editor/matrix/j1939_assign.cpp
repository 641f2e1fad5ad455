/*
 * Keeps the addresses inside J1939 identifiers in step with the nodes that send and receive a
 * message while the matrix is edited. The editing functions split the identifier, work out a new
 * source or destination, and gather the identifier change and the relation changes in one composed
 * command, so that one undo takes back the whole step. Done lists record changes as they are made,
 * whereas the reception commands wait for the composed command's Do. Result types or codes from
 * 120 up are treated as refusals. RemoveTransmitter and DuplicateMessageForNode are the shared
 * building blocks for moving, copying and deleting.
 */
#include "editor/matrix/j1939_assign.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/command.h"
#include "editor/commands/create_command.h"
#include "editor/commands/delete_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/utilities/j1939_id.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace editor::J1939Util {

namespace {

// 254 is J1939's null address, used here where a message has no sender or no single receiver left.
// It also bounds the addresses FindFreeNodeAddress hands out, 0 to 253.
constexpr std::uint32_t kNull = 254;
constexpr std::uint32_t kGlobal = 255;
constexpr std::uint32_t kAddressClaim = 0xEE00;
constexpr int kListKind = 30;

bool sameObject(const VDataAdRoot& a, const VDataAdRoot& b)
{
    // Two different adapters with equal database ids count as the same object.
    return &a == &b || *a.GetDbID() == *b.GetDbID();
}

std::uint32_t addressOf(const VNodeAd& node)
{
    // Cut to the one byte an identifier has room for, so an address of -1 becomes 255.
    return static_cast<std::uint32_t>(node.GetAddress()) & 0xFF;
}

// The caller owns the list until AddCommand passes it to a composed command; on a failure before
// that the caller must delete it.
VSgbDoneCommands* newDoneList()
{
    return new VSgbDoneCommands(TheCommandManager());
}

// A composed command that owns its sub-commands until it is handed on; failures undo what its done
// lists already did.
std::unique_ptr<VSgbComposedCommand> newComposed()
{
    return std::make_unique<VSgbComposedCommand>(TheCommandManager());
}

// Takes the command by value, so it is destroyed on return together with its sub-commands.
void undoAndDrop(std::unique_ptr<VSgbComposedCommand> composed)
{
    composed->Undo();
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The "_xxxx" suffix of a copy's name, read as one "_%hx" conversion with nothing behind it.
bool readCopySuffix(const std::string& tail, unsigned& counter)
{
    // The underscore and four more characters, no more and no fewer. Blanks, a sign and "0x" may
    // use up some of the four: "_0x1f" and "_ +1f" both read as 0x1f.
    if (tail.size() != 5 || tail[0] != '_')
        return false;
    std::size_t pos = 1;
    while (pos < tail.size() && (tail[pos] == ' ' || tail[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < tail.size() && (tail[pos] == '+' || tail[pos] == '-'))
        negative = tail[pos++] == '-';
    // The prefix is skipped only when a hexadecimal digit follows it.
    if (pos + 2 < tail.size() && tail[pos] == '0' && (tail[pos + 1] == 'x' || tail[pos + 1] == 'X')
        && isHexDigit(tail[pos + 2]))
        pos += 2;
    if (pos >= tail.size() || !isHexDigit(tail[pos]))
        return false;
    unsigned value = 0;
    for (; pos < tail.size(); ++pos) {
        if (!isHexDigit(tail[pos]))
            return false;
        const char c = tail[pos];
        // Setting bit 0x20 folds upper case to lower, so 'F' and 'f' both give 15.
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    // A minus wraps within 16 bits: "_-001" gives 0xFFFF.
    counter = (negative ? 0x10000 - value : value) & 0xFFFF;
    return true;
}

std::vector<VNodeAd*> receiversOver(
    const std::vector<VNetworkAd*>& networks, const VMessageAd& message, VSgbDatabase& database)
{
    // Nodes are appended network by network without removing repeats, so a node found in two of
    // the networks counts twice in the result's size.
    std::vector<VNodeAd*> receivers;
    for (VNetworkAd* network : networks)
        CollectReceivers(database.CollectNodesOfNetwork(*network), message, receivers, database);
    return receivers;
}

// Makes the node a transmitter of the message; the done list joins composed on success.
VValidationResultSet addTransmitter(
    VMessageAd& message, VNodeAd& node, VSgbComposedCommand& composed, VSgbDatabaseDocument& document)
{
    auto* done = newDoneList();
    VSgbViewMessage messageView(message, document, kListKind);
    VSgbViewNode nodeView(node, document, kListKind);
    VValidationResultSet result = messageView.AddTransmitterNode(nodeView, done);
    // composed has not taken the list yet, so it is undone and deleted here; the caller undoes
    // only what composed already holds.
    if (result.Type() >= 120) {
        done->Undo();
        delete done;
        return result;
    }
    composed.AddCommand(*done);
    return result;
}

// Hands a filled composed command to the outer list, or registers it.
VValidationResultSet carryOut(std::unique_ptr<VSgbComposedCommand> composed, VSgbDoneCommands* outer)
{
    // An empty command is dropped, which avoids an undo step that does nothing.
    if (composed->Size() == 0)
        return {};
    // The command registers for undo by itself only when there is no outer list. With one, it
    // becomes part of that larger step and is released to it below.
    VValidationResultSet result = composed->Do(outer == nullptr);
    VSgbComposedCommand* handed = composed.release();
    if (outer)
        outer->AddCommand(*handed);
    return result;
}

} // namespace

// A PDU format byte below 0xF0 means the next byte is a destination, not part of the group.
// 0x18EF2A01 splits into group 0xEF00, priority 6, source 1 and destination 0x2A; 0x18FEF101 into
// group 0xFEF1, source 1 and destination 255, since it addresses everyone.
CanIdParts SplitCanId(std::uint32_t id)
{
    CanIdParts parts;
    parts.pdu1 = (id & 0xFF0000) < 0xF00000;
    parts.pgn16 = (id >> 8) & (parts.pdu1 ? 0xFF00u : 0xFFFFu);
    parts.pages = (id >> 24) & 3;
    parts.priority = (id >> 26) & 7;
    parts.source = id & 0xFF;
    parts.destination = parts.pdu1 ? (id >> 8) & 0xFF : kGlobal;
    return parts;
}

bool IsJ1939Message(const VMessageAd& message)
{
    return message.GetIdFormat() == 9;
}

// The inverse of SplitCanId: 0xEF00 with source 5, destination 0x2A and priority 6 gives
// 0x18EF2A05. For groups from 0xF000 up the destination is ignored, because its byte belongs to
// the group. Page bits may come from pages or from bits 16 and 17 of pgn16; both are combined.
std::uint32_t MakeCanId(
    std::uint32_t pgn16, std::uint32_t sa, std::uint32_t dest, std::uint32_t priority, std::uint32_t pages)
{
    std::uint32_t id = ((priority & 7) << 26) | (sa & 0xFF);
    const std::uint32_t body
        = (pgn16 & 0xFF00) < 0xF000 ? (pgn16 & 0x3FF00) | (dest & 0xFF) : pgn16 & 0x3FFFF;
    id |= body << 8;
    if ((pages & 0xFF) != 0)
        id |= (pages & 3) << 24;
    return id;
}

// Compares what MakeFullCanId makes of number and format on both sides. No message is exempt, so a
// caller giving a message its present identifier would get that message reported; the drop
// functions therefore ask only when the identifier changes.
VValidationResult CheckCanIdUnused(std::uint32_t id, int format, VSgbDatabase& database)
{
    if (!database.ProviderCanSave())
        return VValidationResult(0);
    const std::uint32_t raw = MakeFullCanId(static_cast<std::int32_t>(id), format);
    for (VMessageAd* message : database.GetMessageList()) {
        if (MakeFullCanId(message->GetCanId(), message->GetRow().messageFormat.value) == raw) {
            // The drop functions test for this code, 139, to recognise an identifier already in
            // use.
            VValidationResult used(139);
            used.AddParam(FormatIdValue(id, GetNumberFormat()));
            used.AddParam(message->GetName());
            return used;
        }
    }
    return VValidationResult(0);
}

VValidationResultSet ChangeCanId(
    VMessageAd& message, std::uint32_t id, VSgbDatabaseDocument& document, VSgbComposedCommand& composed)
{
    // The new identifier is tried on a copy, so a refusal leaves the message untouched.
    VMessageAd copy(message);
    const VValidationResult set = copy.SetCanId(static_cast<std::int32_t>(id), document.GetDatabase());
    if (set.Code() >= 120)
        return VValidationResultSet(set);
    // No change adds no command, which keeps composed empty if nothing else follows.
    if (copy.IsEqual(message))
        return {};
    auto* done = newDoneList();
    VValidationResultSet result = document.AssignObject(message, copy, done);
    if (result.Type() >= 120) {
        delete done;
        return result;
    }
    composed.AddCommand(*done);
    return {};
}

// Reception is stored per signal, so one command is added for each signal of the message, and a
// message without signals gains no receiver. With a composed command the caller must run it;
// without one the commands run at once as their own undo step.
void AddReceiver(
    VNodeAd& node, VMessageAd& message, VSgbDatabaseDocument& document, VSgbComposedCommand* composed)
{
    std::unique_ptr<VSgbComposedCommand> own;
    if (!composed) {
        own = newComposed();
        composed = own.get();
    }
    for (VMessageSignalAd* mapping : message.GetMessageSignals())
        composed->AddCommand(*new VSgbCreateNodeRxSignalCommand(document, node, *mapping));
    if (own)
        ExecuteComposed(own.release(), true);
}

void RemoveReceiver(
    VNodeAd& node, VMessageAd& message, VSgbDatabaseDocument& document, VSgbComposedCommand* composed)
{
    std::unique_ptr<VSgbComposedCommand> own;
    if (!composed) {
        own = newComposed();
        composed = own.get();
    }
    // The commands are only queued here, so the receptions still exist while the loops run.
    for (VNodeRxSignalAd* reception : document.GetDatabase().CollectNodeRxSignalsOfNode(node))
        for (VMessageSignalAd* mapping : message.GetMessageSignals())
            if (reception->IsOfMessageSignal(*mapping))
                composed->AddCommand(*new VSgbDeleteNodeRxSignalCommand(document, *reception));
    if (own)
        ExecuteComposed(own.release(), true);
}

// Takes ownership of the command in every case. A registered one lives on for undo, an
// unregistered one is deleted after its run, and an empty one is deleted without being run or
// registered.
VValidationResultSet ExecuteComposed(VSgbComposedCommand* command, bool registerCommand)
{
    if (!command)
        return {};
    std::unique_ptr<VSgbComposedCommand> owned(command);
    if (command->Size() == 0)
        return {};
    VValidationResultSet result = command->Do(registerCommand);
    if (registerCommand)
        owned.release();
    return result;
}

// Appends to receivers without clearing it, which is what lets receiversOver gather several
// networks in one list.
void CollectReceivers(const std::vector<VNodeAd*>& nodes, const VMessageAd& message,
    std::vector<VNodeAd*>& receivers, VSgbDatabase& database)
{
    for (VNodeAd* node : nodes) {
        std::vector<VMessageAd*> received;
        database.CollectRxMessagesOfOwnerNode(*node, received);
        for (VMessageAd* candidate : received)
            if (sameObject(*candidate, message))
                receivers.push_back(node);
    }
}

bool NodeReceivesMessage(const VNodeAd& node, const VMessageAd& message, VSgbDatabase& database)
{
    // Receiving a single signal of the message is enough.
    for (VNodeRxSignalAd* reception : database.CollectNodeRxSignalsOfNode(node))
        if (sameObject(reception->GetMessageSignalAd().GetMessageAd(), message))
            return true;
    return false;
}

int FindFreeNodeAddress(const VNetworkAd& network, VSgbDatabase& database)
{
    // Addresses outside 0 to 253 occupy nothing. With 0, 1 and 3 taken the result is 2; with all
    // 254 taken it is the null address 254.
    bool used[kNull] = {};
    for (VNodeAd* node : database.CollectNodesOfNetwork(network)) {
        const int address = node->GetAddress();
        if (address >= 0 && address < static_cast<int>(kNull))
            used[address] = true;
    }
    for (int address = 0; address < static_cast<int>(kNull); ++address)
        if (!used[address])
            return address;
    return static_cast<int>(kNull);
}

VValidationResult MakeUniqueMessageName(const std::string& base, std::string& name, VSgbDatabase& database)
{
    std::string stem = base;
    // The counter is raised before its first use, so 0xFFFF makes the first suffix "_0000".
    unsigned counter = 0xFFFF;
    // "Speed_0009" continues as "Speed_000a", while "Speed" becomes "Speed_0000". The length test
    // keeps size() - 5 from going below zero.
    if (base.size() > 4 && readCopySuffix(base.substr(base.size() - 5), counter))
        stem = base.substr(0, base.size() - 5);
    else
        counter = 0xFFFF;
    // 0x10000 tries go through every suffix once, wrapping from ffff to 0000.
    for (unsigned tries = 0; tries < 0x10000; ++tries) {
        counter = (counter + 1) & 0xFFFF;
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "_%04x", counter);
        std::string candidate = stem + suffix;
        // Names over 255 characters lose their beginning, since the counter at the end is what
        // makes them differ.
        if (candidate.size() > 255)
            candidate = candidate.substr(candidate.size() - 255);
        if (!database.FindMessage(candidate)) {
            name = candidate;
            return VValidationResult(0);
        }
    }
    const VValidationResult refused(VValidationResult::RuntimeError_CanNotCreateNewName);
    TraceValidationResult(refused, "MakeUniqueMessageName", "View\\J1939Util", 0);
    return refused;
}

VValidationResultSet DuplicateMessageForNode(
    VMessageAd& message, VNodeAd& node, VSgbComposedCommand& composed, VSgbDatabaseDocument& document)
{
    VSgbDatabase& database = document.GetDatabase();
    auto* done = newDoneList();
    // composed gets the list before anything is recorded in it, so after any early return below
    // the caller can undo the partial work through composed.
    composed.AddCommand(*done);
    const CanIdParts parts = SplitCanId(static_cast<std::uint32_t>(message.GetCanId()));
    // The copy is sent from the node's own address and, if its group carries a destination, to the
    // null address.
    const std::uint32_t id = MakeCanId(parts.pgn16, addressOf(node), kNull, parts.priority, parts.pages);
    // Tested before copying, so a taken identifier is refused with nothing to undo.
    const VValidationResult unused = CheckCanIdUnused(id, message.GetIdFormat(), database);
    if (unused.Code() != 0)
        return VValidationResultSet(unused);
    VMessageAd* copy = nullptr;
    VValidationResultSet result = document.CopyDataAd(message, copy, done);
    if (result.Type() >= 120 || !copy)
        return result;
    std::string name;
    const VValidationResult named = MakeUniqueMessageName(message.GetName(), name, database);
    if (named.Code() >= 120)
        return VValidationResultSet(named);
    // Name and identifier go into the copy's row together, as one assignment.
    VMessageAd edited(*copy);
    edited.SetName(name);
    const VValidationResult set = edited.SetCanId(static_cast<std::int32_t>(id), database);
    if (set.Code() >= 120)
        return VValidationResultSet(set);
    auto* assigned = newDoneList();
    const VValidationResultSet assignment = document.AssignObject(*copy, edited, assigned);
    if (assignment.Type() >= 120) {
        delete assigned;
        return assignment;
    }
    composed.AddCommand(*assigned);
    result.Append(addTransmitter(*copy, node, composed, document));
    // Results below 120 are dropped, because the drop functions undo everything on any type other
    // than 0.
    return result.Type() >= 120 ? result : VValidationResultSet();
}

// With copy set the node gets a duplicate of the message; otherwise it becomes a transmitter of
// the message itself, whose source address then changes to the node's. The finished step goes to
// outer if given, else it is registered for undo.
VValidationResultSet DropMessageOnNode(
    VMessageAd& message, VNodeAd& node, bool copy, VSgbDoneCommands* outer, VSgbDatabaseDocument& document)
{
    // No plug-in is asked anything while the matrix rearranges the objects.
    const VSgbPlugInEventPause quiet;
    VSgbDatabase& database = document.GetDatabase();
    auto composed = newComposed();
    VValidationResultSet result;
    if (copy) {
        result = DuplicateMessageForNode(message, node, *composed, document);
        if (result.Type() != 0) {
            undoAndDrop(std::move(composed));
            return result;
        }
    } else {
        const std::uint32_t old = static_cast<std::uint32_t>(message.GetCanId());
        const CanIdParts parts = SplitCanId(old);
        const std::uint32_t id
            = MakeCanId(parts.pgn16, addressOf(node), parts.destination, parts.priority, parts.pages);
        // An unchanged identifier is not tested, since the message would be found as its own user.
        // Nothing has been done yet at this point, so the refusal can return without an undo.
        if (id != old) {
            const VValidationResult unused = CheckCanIdUnused(id, message.GetIdFormat(), database);
            if (unused.Code() == 139)
                return VValidationResultSet(unused);
        }
        result = addTransmitter(message, node, *composed, document);
        if (result.Type() >= 120) {
            undoAndDrop(std::move(composed));
            return result;
        }
        // The identifier change is a command of the same step, so Undo and saving see it.
        result.Append(ChangeCanId(message, id, document, *composed));
    }
    result.Append(carryOut(std::move(composed), outer));
    return result;
}

VValidationResultSet DropTxMessageOnNode(
    VNodeTxMsgAd& relation, VNodeAd& node, bool move, VSgbDoneCommands* outer, VSgbDatabaseDocument& document)
{
    // No plug-in is asked anything while the matrix rearranges the objects.
    const VSgbPlugInEventPause quiet;
    VSgbDatabase& database = document.GetDatabase();
    VMessageAd& message = relation.GetMessageAd();
    // The message is still needed after RemoveTransmitter has deleted the relation it was read
    // from, so it is held for the whole step.
    const VSgbHeldAdapter heldMessage(message);
    auto composed = newComposed();
    VValidationResultSet result;
    if (move) {
        const std::uint32_t old = static_cast<std::uint32_t>(message.GetCanId());
        const CanIdParts parts = SplitCanId(old);
        const std::uint32_t id
            = MakeCanId(parts.pgn16, addressOf(node), parts.destination, parts.priority, parts.pages);
        if (id != old) {
            const VValidationResult unused = CheckCanIdUnused(id, message.GetIdFormat(), database);
            if (unused.Code() == 139)
                return VValidationResultSet(unused);
        }
        // The new sender goes in before the old one is removed. In the other order
        // RemoveTransmitter could take the message for one without senders and null its addresses
        // or delete it.
        result = addTransmitter(message, node, *composed, document);
        if (result.Type() >= 120) {
            undoAndDrop(std::move(composed));
            return result;
        }
        RemoveTransmitter(relation, *composed, document);
        result.Append(ChangeCanId(message, id, document, *composed));
    } else {
        result = DuplicateMessageForNode(message, node, *composed, document);
        if (result.Type() != 0) {
            undoAndDrop(std::move(composed));
            return result;
        }
    }
    result.Append(carryOut(std::move(composed), outer));
    return result;
}

// Makes the node a receiver of the relation's message, or stops it being one. For a group with a
// destination byte the identifier follows: without Shift the new receiver replaces the present
// ones, with Shift it joins them and the message goes to everyone.
VValidationResultSet ToggleReceiver(VNodeAd& node, VNodeTxMsgAd* relation,
    const std::vector<VNetworkAd*>& networks, VSgbDatabaseDocument& document, bool shiftDown)
{
    if (!relation)
        return {};
    VSgbDatabase& database = document.GetDatabase();
    VMessageAd& message = relation->GetMessageAd();
    // Collected before any change, so the list and its size describe the state before the toggle
    // and include the node when it is leaving.
    const std::vector<VNodeAd*> receivers = receiversOver(networks, message, database);
    const CanIdParts parts = SplitCanId(static_cast<std::uint32_t>(message.GetCanId()));
    const VSgbDeferredUpdates deferred(document);

    if (NodeReceivesMessage(node, message, database)) {
        std::uint32_t destination = parts.destination;
        // The last receiver leaving makes the destination null. When one of two leaves, the
        // message is addressed to the other: with receivers at 0x10 and 0x20, removing 0x10 sets
        // 0x20. Shift, address claims and larger groups keep the destination.
        if (parts.pdu1) {
            if (receivers.size() == 1) {
                destination = kNull;
            } else if (receivers.size() == 2 && parts.pgn16 != kAddressClaim && !shiftDown) {
                for (VNodeAd* receiver : receivers)
                    if (!sameObject(*receiver, node))
                        destination = addressOf(*receiver);
            }
        }
        auto composed = newComposed();
        VValidationResultSet result;
        if (parts.pdu1 && destination != parts.destination) {
            result = ChangeCanId(message,
                MakeCanId(parts.pgn16, parts.source, destination, parts.priority, parts.pages), document,
                *composed);
            // The receptions are not queued yet, so a refused identifier leaves the receivers as
            // they were.
            if (result.Type() >= 120) {
                Beep();
                return result;
            }
        }
        RemoveReceiver(node, message, document, composed.get());
        ExecuteComposed(composed.release(), true);
        return result;
    }

    // With no signals there is nothing a reception could refer to.
    if (message.GetMessageSignals().empty()) {
        Beep();
        return VValidationResultSet(VValidationResult(114));
    }
    auto composed = newComposed();
    // These groups have no destination byte, so receivers come and go without touching the
    // identifier.
    if (!parts.pdu1) {
        AddReceiver(node, message, document, composed.get());
        ExecuteComposed(composed.release(), true);
        return {};
    }
    // Addressed to the new receiver alone, unless Shift adds it to existing receivers or the group
    // is the address claim; both use the global address 255.
    std::uint32_t destination = addressOf(node);
    if ((!receivers.empty() && shiftDown) || parts.pgn16 == kAddressClaim)
        destination = kGlobal;
    VValidationResultSet result = ChangeCanId(message,
        MakeCanId(parts.pgn16, parts.source, destination, parts.priority, parts.pages), document, *composed);
    if (result.Type() >= 120) {
        Beep();
        return result;
    }
    AddReceiver(node, message, document, composed.get());
    if (!receivers.empty() && !shiftDown)
        for (VNodeAd* receiver : receivers)
            RemoveReceiver(*receiver, message, document, composed.get());
    ExecuteComposed(composed.release(), true);
    return result;
}

// Removes one sender and tidies up what that leaves behind. If others still send the message, only
// the relation goes. If this was the last one, the message loses its receptions and gets null
// addresses, or is deleted when another message already has that null identifier. Recorded changes
// join composed; running it is left to the caller.
void RemoveTransmitter(VNodeTxMsgAd& relation, VSgbComposedCommand& composed, VSgbDatabaseDocument& document)
{
    VSgbDatabase& database = document.GetDatabase();
    VMessageAd& message = relation.GetMessageAd();
    const VSgbHeldAdapter heldMessage(message);
    auto* done = newDoneList();
    std::vector<VNodeTxMsgAd*> transmitters;
    database.CollectNodeTxMsgsOfMessage(message, transmitters);
    bool deleteMessage = false;
    if (transmitters.size() <= 1) {
        const CanIdParts parts = SplitCanId(static_cast<std::uint32_t>(message.GetCanId()));
        // Nothing to change if the source is null already and, where the group has a destination,
        // that is null too.
        const bool alreadyNull = parts.source == kNull && (!parts.pdu1 || parts.destination == kNull);
        if (!alreadyNull) {
            // 0x18EF2A05 becomes 0x18EFFEFE, and 0x18FEF105 becomes 0x18FEF1FE.
            const std::uint32_t id = MakeCanId(parts.pgn16, kNull, kNull, parts.priority, parts.pages);
            VMessageAd* other = database.FindMessageById(static_cast<std::int32_t>(id));
            if (other && other != &message) {
                deleteMessage = true;
            } else {
                const VValidationResultSet changed = ChangeCanId(message, id, document, composed);
                // The identifier may also be refused as taken by the change itself, reported as an
                // entry or as the overall type; both lead to deletion.
                for (const VValidationResult& entry : changed.GetEntries())
                    if (entry.Code() == 139)
                        deleteMessage = true;
                if (changed.Type() == 139)
                    deleteMessage = true;
            }
        }
        for (VNodeRxSignalAd* reception : database.CollectNodeRxSignalsOfMessage(message))
            document.DeleteDataAd(*reception, done).ShowDialog(5);
    }
    {
        VSgbViewNodeTxMsg view(relation, document, kListKind);
        view.Delete(done).ShowDialog(5);
    }
    if (deleteMessage) {
        // Collected before the message is deleted, since its signals can no longer be found
        // through it afterwards.
        std::vector<VSignalAd*> signals;
        if (database.ProviderCanSave())
            database.CollectSignalsInMessage(message, signals);
        std::vector<std::unique_ptr<VSgbHeldAdapter>> heldSignals;
        for (VSignalAd* signal : signals)
            heldSignals.push_back(std::make_unique<VSgbHeldAdapter>(*signal));
        document.DeleteDataAd(message, done).ShowDialog(5);
        for (VSignalAd* signal : signals) {
            std::vector<VMessageSignalAd*> referring;
            // A signal goes with the message only if its name still leads to this very object and
            // no other message refers to it.
            if (database.FindSignal(signal->GetName()) == signal
                && database.CollectReferencing(*signal, referring).empty())
                document.DeleteDataAd(*signal, done).ShowDialog(5);
        }
    }
    // Added after the identifier change that ChangeCanId put into composed, which matches the
    // order in which the changes were made.
    composed.AddCommand(*done);
}

VValidationResultSet CopyNode(VNodeAd& node, VNodeAd*& newNode, const std::vector<VNetworkAd*>& networks,
    VSgbDoneCommands& commands, VSgbDatabaseDocument& document)
{
    VSgbDatabase& database = document.GetDatabase();
    const int modifiable = document.CanModify();
    if (modifiable >= 120)
        return VValidationResultSet(VValidationResult(modifiable));
    VValidationResultSet result = document.CopyDataAd(node, newNode, &commands);
    if (result.Type() >= 120 || !newNode)
        return result;
    // A free address can only be chosen within one definite network; with none or several the copy
    // keeps the address it was copied with.
    if (networks.size() == 1) {
        const int address = FindFreeNodeAddress(*networks.front(), database);
        VSgbViewNode view(*newNode, document, kListKind);
        result.Append(view.SetNodeIdText(FormatIdValueStd(address, GetNumberFormat()), &commands));
    }
    // The copy sends copies of the source's parameter groups, addressed from its own address; other
    // messages it sends as the source does.
    std::vector<VNodeTxMsgAd*> sent;
    database.CollectNodeTxMsgsOfNode(*newNode, sent);
    for (VNodeTxMsgAd* relation : sent) {
        VMessageAd& message = relation->GetMessageAd();
        if (!IsJ1939Message(message))
            continue;
        // The relation is deleted next, but the message it led to is still to be duplicated.
        const VSgbHeldAdapter heldMessage(message);
        result.Append(document.DeleteDataAd(*relation, &commands));
        auto composed = newComposed();
        const VValidationResultSet duplicated
            = DuplicateMessageForNode(message, *newNode, *composed, document);
        result.Append(duplicated);
        // Runs even after a refused duplication, so that whatever was already recorded reaches
        // commands and can be undone. Do(false) leaves registration to the owner of commands.
        if (composed->Size() != 0) {
            composed->Do(false);
            commands.AddCommand(*composed.release());
        }
    }
    if (!database.ProviderCanSave() && networks.size() == 1) {
        VNetworkNodeAd* joined = nullptr;
        result.Append(document.CreateDataAd(*networks.front(), *newNode, joined, &commands));
    }
    return result;
}

// Redirects the messages the node receives, removes it as a sender and then deletes it, all as one
// undo step. Messages are treated one by one because each may need a different new destination.
void DeleteNodeFromMatrix(
    VNodeAd& node, const std::vector<VNetworkAd*>& networks, VSgbDatabaseDocument& document)
{
    // No plug-in is asked anything while the matrix rearranges the objects.
    const VSgbPlugInEventPause quiet;
    VSgbDatabase& database = document.GetDatabase();
    const VSgbHeldAdapter heldNode(node);
    const VSgbDeferredUpdates deferred(document);
    auto composed = newComposed();
    auto* done = newDoneList();
    std::vector<VMessageAd*> handled;
    for (VNodeRxSignalAd* reception : database.CollectNodeRxSignalsOfNode(node)) {
        VMessageAd& message = reception->GetMessageSignalAd().GetMessageAd();
        // A message with several signals appears once per received signal, but its identifier
        // needs handling only once.
        if (std::find(handled.begin(), handled.end(), &message) != handled.end())
            continue;
        handled.push_back(&message);
        const CanIdParts parts = SplitCanId(static_cast<std::uint32_t>(message.GetCanId()));
        if (!parts.pdu1)
            continue;
        const std::vector<VNodeAd*> receivers = receiversOver(networks, message, database);
        std::uint32_t destination = parts.destination;
        // With the node gone, a message it alone received goes to the null address and one with a
        // single other receiver goes to that receiver. Three or more receivers leave the
        // destination as it is.
        if (receivers.empty()) {
            destination = kNull;
        } else if (receivers.size() == 1) {
            if (sameObject(*receivers.front(), node))
                destination = kNull;
        } else if (receivers.size() == 2) {
            const bool firstIsNode = sameObject(*receivers[0], node);
            const bool secondIsNode = sameObject(*receivers[1], node);
            // Exactly one of the two must be the node. If both or neither are, there is no
            // remaining receiver to address.
            if (firstIsNode != secondIsNode)
                destination = addressOf(firstIsNode ? *receivers[1] : *receivers[0]);
        }
        if (destination != parts.destination)
            ChangeCanId(message,
                MakeCanId(parts.pgn16, parts.source, destination, parts.priority, parts.pages), document,
                *composed);
    }
    std::vector<VNodeTxMsgAd*> sent;
    database.CollectNodeTxMsgsOfNode(node, sent);
    for (VNodeTxMsgAd* relation : sent)
        RemoveTransmitter(*relation, *composed, document);
    // Added behind the identifier and sender changes, so the node's own deletion stands last in
    // the step.
    composed->AddCommand(*done);
    document.DeleteDataAd(node, done).ShowDialog(5);
    composed->Do(true);
    // After Do(true) the registered command is kept for undo, so it must not be deleted here.
    composed.release();
}

void DeleteTxMessageFromMatrix(VNodeTxMsgAd& relation, VSgbDatabaseDocument& document)
{
    // No plug-in is asked anything while the matrix rearranges the objects.
    const VSgbPlugInEventPause quiet;
    const VSgbDeferredUpdates deferred(document);
    auto composed = newComposed();
    // Decides whether the message itself survives: it stays while other nodes send it.
    RemoveTransmitter(relation, *composed, document);
    composed->AddCommand(*newDoneList());
    const VValidationResultSet result = composed->Do(true);
    composed.release();
    result.ShowDialog(5);
}

} // namespace editor::J1939Util
