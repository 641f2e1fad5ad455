// The plug-in's J1939 operations on the editor's automation objects: attribute values and
// definitions, lookups, address rules, names for copies and the duplication of messages. Objects
// handed out carry their own reference (ComPtr).
#pragma once

#include "editor/adapters/sigbase_automation.h"

#include "platform/com/unknown.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace j1939 {

namespace com = platform::com;
using com::ComPtr;
using editor::ISigbaseAttribute;
using editor::ISigbaseCollection;
using editor::ISigbaseDatabase;
using editor::ISigbaseDataRoot;
using editor::ISigbaseMessage;
using editor::ISigbaseMessageSignal;
using editor::ISigbaseNode;
using editor::ISigbaseNodeRxMappedSignal;
using editor::ISigbaseNodeTxMessage;

// Attribute values.

/// The attribute of the object, or null when it has none.
ComPtr<ISigbaseAttribute> AttributeOf(ISigbaseDataRoot* object, const std::string& name);
/// The value cut to an integer; none when the object has no such attribute or it cannot be read.
std::optional<long long> ReadNumberAttribute(ISigbaseDataRoot* object, const std::string& name);
std::optional<std::string> ReadTextAttribute(ISigbaseDataRoot* object, const std::string& name);

// Attribute definitions.

/// Whether the database has a definition of the name (letter case ignored unless exactCase).
bool HasAttrDef(ISigbaseDatabase* database, const std::string& name, bool exactCase = false);
std::optional<std::string> AttrDefDefaultText(ISigbaseDatabase* database, const std::string& name);
/// Creates a definition; enumValues are joined with "\r\n" (enumerations only). False when the
/// database refused to create one.
bool CreateAttrDef(ISigbaseDatabase* database, const std::string& name, long objectType, long valueType,
    const std::vector<std::string>& enumValues, const std::string& defaultText);
/// Creates the message definition "VFrameFormat" when the database has none of exactly that name;
/// silent on failure.
void EnsureFrameFormatDefinition(ISigbaseDatabase* database);

// Protocol modes of an open database.

struct ProtocolModes
{
    bool protocolType = false; ///< full 29-bit identifiers
    bool legacy = false; ///< PGN-form identifiers
};
ProtocolModes DetectProtocolModes(ISigbaseDatabase* database);

// Nodes and their addresses.

std::optional<std::uint8_t> GetNodeStationAddress(ISigbaseDataRoot* node);
bool SetNodeStationAddress(ISigbaseDataRoot* node, std::uint8_t address);

// Lookups (first match in collection order).

ComPtr<ISigbaseMessage> FindMessageById(ISigbaseDatabase* database, std::uint32_t id);
ComPtr<ISigbaseMessage> FindMessageByName(ISigbaseDatabase* database, const std::string& name);
/// Shows text 2000 once when a node's name cannot be read.
ComPtr<ISigbaseNode> FindNodeByName(ISigbaseDatabase* database, const std::string& name);
/// Shows text 2000 once when a node's address cannot be read.
ComPtr<ISigbaseNode> FindNodeByAddress(ISigbaseDatabase* database, std::uint16_t address);
ComPtr<ISigbaseNodeTxMessage> FindNodeTxMessageById(ISigbaseCollection* relations, std::uint32_t id);
bool FindEnvVarByName(ISigbaseDatabase* database, const std::string& name);
/// The lowest address 0-253 that no node has.
std::optional<std::uint8_t> FindFreeNodeAddress(ISigbaseDatabase* database);

// Questions about messages and nodes; a null node to exclude excludes none.

bool IsJ1939Message(ISigbaseMessage* message);
bool NodeReceivesMessage(ISigbaseNode* node, std::uint32_t id);
bool IsReceivedByOtherNode(ISigbaseDatabase* database, std::uint32_t id, ISigbaseNode* excluded);
ComPtr<ISigbaseNodeTxMessage> TransmissionByOtherNode(
    ISigbaseDatabase* database, std::uint32_t id, ISigbaseNode* excluded);
bool IsLastRxSignalOfMessage(ISigbaseNode* node, ISigbaseMessage* message, ISigbaseMessageSignal* messageSignal);
void CollectRxMappingsOfMessage(
    ISigbaseDatabase* database, long messageId, std::vector<ComPtr<ISigbaseNodeRxMappedSignal>>& mappings);

// Identifier changes: 0 done or nothing to do, 1 refused, 3 identifier unreadable.

int SetMessageId(ISigbaseMessage* message, std::uint32_t id);
int SetMessageDestination(ISigbaseMessage* message, std::uint8_t destination, std::uint32_t* newId);
/// Refuses (text 2005) an identifier another message holds.
void ChangeMessageIdChecked(ISigbaseMessage* message, std::uint32_t id, ISigbaseDatabase* database);

/// "0x%X" when the database shows numbers in hexadecimal or cannot tell, else decimal.
std::string IdentifierText(ISigbaseDatabase* database, std::uint32_t id);

// Node addresses in message identifiers.

enum class Direction { transmit, receive };

/// 0 done or nothing to change, 1 identifier refused, 2 no station address, 3 identifier unreadable.
int UpdateMessageAddress(Direction direction, ISigbaseMessage* message, ISigbaseDataRoot* node, std::uint32_t* newId);
/// Runs UpdateMessageAddress and reports a failure in a message box; its result.
int ReportAddressUpdate(Direction direction, ISigbaseDatabase* database, ISigbaseDataRoot* node, ISigbaseMessage* message);
/// Writes the node's address into its transmitted messages (source) and, once per message, into the
/// messages it receives signals of (destination).
void AssignNodeAddresses(ISigbaseDatabase* database, ISigbaseNode* node);

// Names.

std::optional<std::string> MakeUniqueMessageName(
    ISigbaseDatabase* database, const std::string& suffix, const std::string& base);
std::optional<std::string> MakeUniqueNodeName(ISigbaseDatabase* database, const std::string& base);

// Copies of messages.

/// 0 ready, 1 identifier taken, 2 no station address, 3 identifier unreadable, 4 nothing to work on.
int PrepareMessageAddress(bool sourceSide, bool clearDestination, ISigbaseDatabase* database,
    ISigbaseMessage* message, ISigbaseDataRoot* node, std::uint32_t* newId);
void CopyMessageProperties(ISigbaseDatabase* database, ISigbaseMessage* source, ISigbaseMessage* target);
bool CopyMessageAttribute(ISigbaseMessage* source, ISigbaseMessage* target, const std::string& name);
/// A copy named newName that the node transmits, with the node's address as source and the null
/// address as destination.
ComPtr<ISigbaseMessage> DuplicateTxMessage(
    const std::string& newName, ISigbaseMessage* message, ISigbaseNode* node, ISigbaseDatabase* database);
/// A copy with the node's address as destination; with mapAllSignals the node receives its signals.
ComPtr<ISigbaseMessage> DuplicateRxMessage(const std::string& newName, ISigbaseMessage* message, ISigbaseNode* node,
    ISigbaseDatabase* database, bool mapAllSignals);

/// A new node named newName with the source node's attribute values and the address; its J1939
/// transmitted messages are copies addressed from it, the others are shared. The new node, or null.
ComPtr<ISigbaseNode> InsertNodeCopy(
    ISigbaseNode* source, const std::string& newName, std::uint8_t address, ISigbaseDatabase* database);

} // namespace j1939
