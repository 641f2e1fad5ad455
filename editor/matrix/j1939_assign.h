// The rules by which the J1939 communication matrix changes who transmits and who receives a
// parameter group (a message of the format "J1939 PG (ext. ID)"): every change keeps the identifier's
// source address that of the transmitter and the destination of a destination-specific group that of
// its one receiver (255 for several, 254 for none). Each operation is one undo step.
#pragma once

#include "editor/validate/validation_result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

class VMessageAd;
class VNetworkAd;
class VNodeAd;
class VNodeTxMsgAd;
class VSgbComposedCommand;
class VSgbDatabase;
class VSgbDatabaseDocument;
class VSgbDoneCommands;

namespace J1939Util {

/// An identifier taken apart as every operation does it.
struct CanIdParts
{
    bool pdu1 = false;
    std::uint32_t pgn16 = 0; ///< PF and PS, PS cleared for PDU1, without the page bits
    std::uint32_t pages = 0;
    std::uint32_t priority = 0;
    std::uint32_t source = 0;
    std::uint32_t destination = 0; ///< 255 for PDU2
};
CanIdParts SplitCanId(std::uint32_t id);

/// The identifier format is 9 ("J1939 PG (ext. ID)").
bool IsJ1939Message(const VMessageAd& message);
/// For PDU2 the destination is ignored.
std::uint32_t MakeCanId(
    std::uint32_t pgn16, std::uint32_t sa, std::uint32_t dest, std::uint32_t priority, std::uint32_t pages);
/// 139 (with the identifier and the message's name) when, with the provider's save interface, a message
/// of the database has this identifier in this format; else 0.
VValidationResult CheckCanIdUnused(std::uint32_t id, int format, VSgbDatabase& database);
/// Assigns a copy with the new identifier through the document at once; the done list goes into
/// composed. Nothing for an unchanged identifier; a refusal (120 or more) changes nothing.
VValidationResultSet ChangeCanId(
    VMessageAd& message, std::uint32_t id, VSgbDatabaseDocument& document, VSgbComposedCommand& composed);
/// One create (or delete) command per message signal into composed; without one, a composed command of
/// its own is done and registered when it got commands.
void AddReceiver(
    VNodeAd& node, VMessageAd& message, VSgbDatabaseDocument& document, VSgbComposedCommand* composed);
void RemoveReceiver(
    VNodeAd& node, VMessageAd& message, VSgbDatabaseDocument& document, VSgbComposedCommand* composed);
/// Takes the command over: done (and registered when asked) when it has sub-commands, else deleted.
/// An unregistered done command is deleted too.
VValidationResultSet ExecuteComposed(VSgbComposedCommand* command, bool registerCommand);
/// Appends every node of the list that receives the message.
void CollectReceivers(const std::vector<VNodeAd*>& nodes, const VMessageAd& message,
    std::vector<VNodeAd*>& receivers, VSgbDatabase& database);
bool NodeReceivesMessage(const VNodeAd& node, const VMessageAd& message, VSgbDatabase& database);
/// The lowest address 0..253 no node of the network uses; 254 when all are used.
int FindFreeNodeAddress(const VNetworkAd& network, VSgbDatabase& database);
/// "<stem>_%04x" with the first free counter after the base's own "_xxxx" suffix; 279 when all are
/// taken.
VValidationResult MakeUniqueMessageName(const std::string& base, std::string& name, VSgbDatabase& database);
/// A copy of the message sent by the node (SA its address, destination 254), named uniquely.
VValidationResultSet DuplicateMessageForNode(
    VMessageAd& message, VNodeAd& node, VSgbComposedCommand& composed, VSgbDatabaseDocument& document);
/// A parameter group dropped on a node: a copy it sends, or (copy false) the node as a further
/// transmitter with its address as SA. Appended to outer, else registered.
VValidationResultSet DropMessageOnNode(
    VMessageAd& message, VNodeAd& node, bool copy, VSgbDoneCommands* outer, VSgbDatabaseDocument& document);
/// A node's transmitted parameter group dropped on another node: moved there, or copied for it.
VValidationResultSet DropTxMessageOnNode(VNodeTxMsgAd& relation, VNodeAd& node, bool move,
    VSgbDoneCommands* outer, VSgbDatabaseDocument& document);
/// A click in a receiver cell: the node stops or starts receiving the relation's message, and the
/// destination follows. shiftDown keeps the other receivers when one is added (destination 255).
/// 114 (with a beep) for a message without signals; a refused identifier change beeps.
VValidationResultSet ToggleReceiver(VNodeAd& node, VNodeTxMsgAd* relation,
    const std::vector<VNetworkAd*>& networks, VSgbDatabaseDocument& document, bool shiftDown);
/// Takes the transmitter away; the last one also sets the null addresses and removes the receivers,
/// or deletes the message (with its signals nothing else refers to) when another message already has
/// the null identifier. Deletion results are shown at once.
void RemoveTransmitter(VNodeTxMsgAd& relation, VSgbComposedCommand& composed, VSgbDatabaseDocument& document);
/// A copy of the node with a free address (one network listed) that sends copies of its parameter
/// groups; every step goes into commands.
VValidationResultSet CopyNode(VNodeAd& node, VNodeAd*& newNode, const std::vector<VNetworkAd*>& networks,
    VSgbDoneCommands& commands, VSgbDatabaseDocument& document);
/// The node deleted, the destinations of the groups it received and the groups it sent put right, as
/// one registered step.
void DeleteNodeFromMatrix(
    VNodeAd& node, const std::vector<VNetworkAd*>& networks, VSgbDatabaseDocument& document);
void DeleteTxMessageFromMatrix(VNodeTxMsgAd& relation, VSgbDatabaseDocument& document);

} // namespace J1939Util
} // namespace editor
