/*
 * Reads and edits J1939 data in a CAN database through its COM interfaces. Lookups walk
 * collections with forEachItem and compare names, identifiers or database ids. Address changes
 * split a message identifier, replace the source or destination with a node's station address and
 * compose it again. Duplicating messages and nodes builds on these steps: the new identifier is
 * worked out first, then the object is created, filled and linked. Functions that return an int
 * share codes: 0 for success, 1 for a taken or refused identifier, 2 for a missing station
 * address, 3 for an unreadable identifier and 4 for missing arguments.
 */
#include "plugins/j1939/j1939_database.h"

#include "plugins/j1939/j1939_id.h"
#include "plugins/j1939/j1939_names.h"
#include "plugins/j1939/j1939_texts.h"

#include "platform/com/bstr.h"
#include "platform/com/variant.h"

#include <cctype>
#include <cstdio>
#include <set>
#include <utility>

namespace j1939 {

using editor::ISigbaseAttrDef;
using editor::ISigbaseDisplayOptions;
using editor::ISigbaseEnvVar;
using editor::ISigbaseMessage3;
using editor::ISigbaseNetwork;
using editor::ISigbaseSignal;

namespace {

// The IdFormat value by which IsJ1939Message recognises a J1939 message.
constexpr long kJ1939IdFormat = 9;
constexpr long kNumberFormatHex = 2;

/// A BSTR of narrow text, freed at the end of the statement's scope.
class AnsiBstr
{
public:
    explicit AnsiBstr(const std::string& text)
        : mText(com::BstrFromAnsi(text))
    {
    }
    ~AnsiBstr() { com::SysFreeString(mText); }
    // Copying is ruled out because two owners would free the same string twice.
    AnsiBstr(const AnsiBstr&) = delete;
    AnsiBstr& operator=(const AnsiBstr&) = delete;
    // The pointer is borrowed. A temporary lives to the end of the full expression, long enough
    // for the call it is passed to, but the pointer must not be kept.
    com::BSTR get() const { return mText; }

private:
    com::BSTR mText;
};

// Takes over the string and frees it, so the caller must not use or free it afterwards.
std::string takeAnsi(com::BSTR text)
{
    std::string result = com::AnsiFromUtf16(com::bstrView(text));
    com::SysFreeString(text);
    return result;
}

bool sameNameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Compares byte by byte; the cast matters because tolower is undefined for negative char
    // values such as accented letters.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An empty optional means the name could not be read, which callers can tell apart from an empty
// name.
std::optional<std::string> nameOf(ISigbaseDataRoot* object)
{
    com::BSTR name = nullptr;
    if (!object || com::FAILED(object->get_Name(&name)))
        return std::nullopt;
    return takeAnsi(name);
}

// Two empty optionals compare equal, so code that compares two results first makes sure that at
// least one holds a value.
std::optional<long> databaseIdOf(ISigbaseDataRoot* object)
{
    com::LONG id = 0;
    if (!object || com::FAILED(object->get_Id(&id)))
        return std::nullopt;
    return id;
}

// The interface hands out a signed LONG; the cast keeps the bits, so an identifier with its top
// bit set compares correctly as unsigned.
std::optional<std::uint32_t> canIdOf(ISigbaseMessage* message)
{
    com::LONG id = 0;
    if (!message || com::FAILED(message->get_CanId(&id)))
        return std::nullopt;
    return static_cast<std::uint32_t>(id);
}

/// Calls visit with every item of the collection that answers I, until it returns true.
template <class I, class Visit> void forEachItem(ISigbaseCollection* collection, Visit visit)
{
    // A null collection or an unreadable count means no visits, so lookups built on this simply
    // find nothing.
    com::LONG count = 0;
    if (!collection || com::FAILED(collection->get_Count(&count)))
        return;
    // Collection indexes start at 1, and the count is read once before the first visit.
    for (com::LONG index = 1; index <= count; ++index) {
        com::Variant item;
        // An unreadable item is skipped and does not end the walk.
        if (com::FAILED(collection->get_Item(index, item.get())))
            continue;
        // Borrowed from the variant without a reference of its own, so it is used only while item
        // is alive.
        com::IUnknown* unknown = nullptr;
        if (item.get()->vt == com::VT_UNKNOWN)
            unknown = item.get()->punkVal;
        else if (item.get()->vt == com::VT_DISPATCH)
            unknown = item.get()->pdispVal;
        ComPtr<I> typed;
        // Items that lack the wanted interface are passed over, so a visitor gets a non-null
        // pointer of type I.
        if (!unknown || com::FAILED(unknown->QueryInterface(I::iid, typed.putVoid())) || !typed)
            continue;
        if (visit(typed.get()))
            return;
    }
}

// Calls the given getter and turns a null owner or a failed call into a null collection, which
// forEachItem treats as empty. Callers therefore need no check of their own.
template <class Owner, class Getter> ComPtr<ISigbaseCollection> collectionOf(Owner* owner, Getter getter)
{
    ComPtr<ISigbaseCollection> collection;
    if (owner && com::FAILED((owner->*getter)(collection.put())))
        collection.reset();
    return collection;
}

// Accepts null and answers null on failure, so it can be chained with messageSignalOf and canIdOf;
// a break anywhere in the chain ends as an empty optional.
ComPtr<ISigbaseMessage> messageOfSignal(ISigbaseMessageSignal* messageSignal)
{
    ComPtr<ISigbaseMessage> message;
    if (!messageSignal || com::FAILED(messageSignal->get_Message(message.put())))
        message.reset();
    return message;
}

ComPtr<ISigbaseMessageSignal> messageSignalOf(ISigbaseNodeRxMappedSignal* relation)
{
    ComPtr<ISigbaseMessageSignal> messageSignal;
    if (!relation || com::FAILED(relation->get_MessageSignal(messageSignal.put())))
        messageSignal.reset();
    return messageSignal;
}

// Compares database ids instead of pointers. An object whose id cannot be read equals nothing, so
// a search that excludes a node does not skip it in that case.
bool sameObject(ISigbaseDataRoot* a, ISigbaseDataRoot* b)
{
    if (!a || !b)
        return false;
    const auto first = databaseIdOf(a);
    const auto second = databaseIdOf(b);
    return first && second && *first == *second;
}

/// Whether one of the relations belongs to a message with the identifier.
bool relationsReachMessage(ISigbaseCollection* relations, std::uint32_t id)
{
    // Overwritten at each visit, but the walk stops at the first true, so a hit is not lost.
    bool found = false;
    forEachItem<ISigbaseNodeRxMappedSignal>(relations, [&](ISigbaseNodeRxMappedSignal* relation) {
        const auto messageId = canIdOf(messageOfSignal(messageSignalOf(relation).get()).get());
        found = messageId && *messageId == id;
        return found;
    });
    return found;
}

void reportDuplicationFailure(int result, ISigbaseDatabase* database, std::uint32_t id)
{
    if (result == 1) {
        const ComPtr<ISigbaseMessage> holder = FindMessageById(database, id);
        const std::string holderName = holder ? nameOf(holder.get()).value_or("???") : "???";
        Report(FormatText(2002, {IdentifierText(database, id), holderName}));
    } else if (result == 2) {
        Report(Text(2001));
    } else {
        Report(Text(2000));
    }
}

/// The copy of a message with its identifier set, or null (reported, copy deleted again).
ComPtr<ISigbaseMessage> makeMessageCopy(bool sourceSide, const std::string& newName, ISigbaseMessage* message,
    ISigbaseNode* node, ISigbaseDatabase* database)
{
    if (!database || !node || !message)
        return nullptr;
    std::uint32_t newId = 0;
    // Checked before anything is created, so a conflict leaves nothing to undo. sourceSide is
    // passed twice: a transmit copy takes the node's address as source and loses its destination,
    // while a receive copy takes it as destination and keeps its source.
    const int prepared = PrepareMessageAddress(sourceSide, sourceSide, database, message, node, &newId);
    if (prepared != 0) {
        reportDuplicationFailure(prepared, database, newId);
        return nullptr;
    }
    ComPtr<ISigbaseMessage> copy;
    com::LONG created = 0;
    if (com::FAILED(database->CreateMessage(copy.put(), &created)) || !created || !copy)
        return nullptr;
    com::LONG accepted = 0;
    copy->SetName(AnsiBstr(newName).get(), &accepted);
    // Comes before the identifier is set, so the copy already has the source's identifier format
    // by then.
    CopyMessageProperties(database, message, copy.get());
    // The database can still refuse the identifier; the half-made message is then deleted again.
    const int set = SetMessageId(copy.get(), newId);
    if (set != 0) {
        reportDuplicationFailure(set, database, newId);
        com::LONG deleted = 0;
        database->DeleteMessage(copy.get(), &deleted);
        return nullptr;
    }
    return copy;
}

} // namespace

// Null stands for a missing object as well as a failed lookup; the read functions below turn it
// into an empty optional.
ComPtr<ISigbaseAttribute> AttributeOf(ISigbaseDataRoot* object, const std::string& name)
{
    ComPtr<ISigbaseAttribute> attribute;
    if (!object || com::FAILED(object->GetAttribute(AnsiBstr(name).get(), attribute.put())))
        attribute.reset();
    return attribute;
}

std::optional<long long> ReadNumberAttribute(ISigbaseDataRoot* object, const std::string& name)
{
    const ComPtr<ISigbaseAttribute> attribute = AttributeOf(object, name);
    double value = 0;
    if (!attribute || com::FAILED(attribute->get_NumberValue(&value)))
        return std::nullopt;
    // The fraction is cut off, so 3.9 reads as 3.
    return static_cast<long long>(value);
}

std::optional<std::string> ReadTextAttribute(ISigbaseDataRoot* object, const std::string& name)
{
    const ComPtr<ISigbaseAttribute> attribute = AttributeOf(object, name);
    com::BSTR text = nullptr;
    if (!attribute || com::FAILED(attribute->get_ValueText(&text)))
        return std::nullopt;
    return takeAnsi(text);
}

namespace {

// Stops at the first definition that matches. exactCase decides whether "vframeformat" may stand
// for "VFrameFormat".
ComPtr<ISigbaseAttrDef> findAttrDef(ISigbaseDatabase* database, const std::string& name, bool exactCase)
{
    ComPtr<ISigbaseAttrDef> result;
    const auto definitions = collectionOf(database, &ISigbaseDatabase::get_AttrDefs);
    forEachItem<ISigbaseAttrDef>(definitions.get(), [&](ISigbaseAttrDef* definition) {
        const auto defName = nameOf(definition);
        if (defName && (exactCase ? *defName == name : sameNameIgnoringCase(*defName, name)))
            result = definition;
        return static_cast<bool>(result);
    });
    return result;
}

} // namespace

bool HasAttrDef(ISigbaseDatabase* database, const std::string& name, bool exactCase)
{
    return static_cast<bool>(findAttrDef(database, name, exactCase));
}

std::optional<std::string> AttrDefDefaultText(ISigbaseDatabase* database, const std::string& name)
{
    const ComPtr<ISigbaseAttrDef> definition = findAttrDef(database, name, false);
    com::BSTR text = nullptr;
    if (!definition || com::FAILED(definition->get_DefaultText(&text)))
        return std::nullopt;
    return takeAnsi(text);
}

// A true result means that the definition was created; whether the setters accepted their values
// is not part of it.
bool CreateAttrDef(ISigbaseDatabase* database, const std::string& name, long objectType, long valueType,
    const std::vector<std::string>& enumValues, const std::string& defaultText)
{
    ComPtr<ISigbaseAttrDef> definition;
    com::LONG created = 0;
    if (!database || com::FAILED(database->CreateAttrDef(definition.put(), &created)) || !created || !definition)
        return false;
    com::LONG accepted = 0;
    definition->SetName(AnsiBstr(name).get(), &accepted);
    definition->SetObjectType(objectType, &accepted);
    definition->SetValueType(valueType, &accepted);
    // Value type 3 takes a value list, passed as one string with a line break between entries:
    // "StandardCAN", CR LF, "ExtendedCAN" and so on. The default text is set after it, since it
    // may name one of these entries.
    if (valueType == 3) {
        std::string joined;
        for (const auto& value : enumValues)
            joined += (joined.empty() ? "" : "\r\n") + value;
        definition->SetEnumValues(AnsiBstr(joined).get(), &accepted);
    }
    definition->SetDefaultText(AnsiBstr(defaultText).get(), &accepted);
    return true;
}

// Can be called repeatedly, as an existing definition is left alone. The name must match in case
// to count as existing.
void EnsureFrameFormatDefinition(ISigbaseDatabase* database)
{
    if (!HasAttrDef(database, "VFrameFormat", true))
        CreateAttrDef(database, "VFrameFormat", 8, 3, {"StandardCAN", "ExtendedCAN", "reserved", "J1939PG"}, "J1939PG");
}

// Visits all networks and collects both flags over them: one network with ProtocolType "j1939" and
// another with IsNMEA set to 1 switch on both modes. A missing attribute counts as not set.
ProtocolModes DetectProtocolModes(ISigbaseDatabase* database)
{
    ProtocolModes modes;
    const auto networks = collectionOf(database, &ISigbaseDatabase::get_Networks);
    forEachItem<ISigbaseNetwork>(networks.get(), [&](ISigbaseNetwork* network) {
        if (const auto protocol = ReadTextAttribute(network, "ProtocolType")) {
            for (const char* name : {"J1939", "NMEA2000", "ISO11783"})
                if (sameNameIgnoringCase(*protocol, name))
                    modes.protocolType = true;
        }
        for (const char* flag : {"J1939PGN", "IsNMEA"})
            if (const auto value = ReadNumberAttribute(network, flag); value && *value > 0)
                modes.legacy = true;
        return false;
    });
    return modes;
}

// Keeps the low byte of the attribute, so 0x1FE becomes 0xFE. An empty result means that the
// attribute could not be read, which differs from the valid address 0.
std::optional<std::uint8_t> GetNodeStationAddress(ISigbaseDataRoot* node)
{
    const auto value = ReadNumberAttribute(node, "NmStationAddress");
    if (!value)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value & 0xFF);
}

bool SetNodeStationAddress(ISigbaseDataRoot* node, std::uint8_t address)
{
    const ComPtr<ISigbaseAttribute> attribute = AttributeOf(node, "NmStationAddress");
    com::LONG accepted = 0;
    // A call can succeed and still be refused, so the accepted flag is tested besides the result
    // code.
    return attribute && com::SUCCEEDED(attribute->SetNumberValue(address, &accepted)) && accepted;
}

// Compares the whole 32-bit identifier, so messages that differ only in priority or source are
// different here. The first match in collection order wins.
ComPtr<ISigbaseMessage> FindMessageById(ISigbaseDatabase* database, std::uint32_t id)
{
    ComPtr<ISigbaseMessage> result;
    const auto messages = collectionOf(database, &ISigbaseDatabase::get_Messages);
    forEachItem<ISigbaseMessage>(messages.get(), [&](ISigbaseMessage* message) {
        const auto canId = canIdOf(message);
        if (canId && *canId == id)
            result = message;
        return static_cast<bool>(result);
    });
    return result;
}

// Ignores case, so the unique-name search treats names that differ only in case as taken.
ComPtr<ISigbaseMessage> FindMessageByName(ISigbaseDatabase* database, const std::string& name)
{
    ComPtr<ISigbaseMessage> result;
    const auto messages = collectionOf(database, &ISigbaseDatabase::get_Messages);
    forEachItem<ISigbaseMessage>(messages.get(), [&](ISigbaseMessage* message) {
        const auto messageName = nameOf(message);
        if (messageName && sameNameIgnoringCase(*messageName, name))
            result = message;
        return static_cast<bool>(result);
    });
    return result;
}

ComPtr<ISigbaseNode> FindNodeByName(ISigbaseDatabase* database, const std::string& name)
{
    ComPtr<ISigbaseNode> result;
    bool reported = false;
    const auto nodes = collectionOf(database, &ISigbaseDatabase::get_Nodes);
    forEachItem<ISigbaseNode>(nodes.get(), [&](ISigbaseNode* node) {
        const auto nodeName = nameOf(node);
        if (!nodeName) {
            // exchange returns the old flag while setting it, so several unreadable nodes lead to
            // one report per search, and the search goes on.
            if (!std::exchange(reported, true))
                Report(Text(2000));
            return false;
        }
        if (sameNameIgnoringCase(*nodeName, name))
            result = node;
        return static_cast<bool>(result);
    });
    return result;
}

// The address is 16 bits wide but station addresses are 8, so a value above 255 matches no node.
// Nodes without a readable address are reported once per search and skipped.
ComPtr<ISigbaseNode> FindNodeByAddress(ISigbaseDatabase* database, std::uint16_t address)
{
    ComPtr<ISigbaseNode> result;
    bool reported = false;
    const auto nodes = collectionOf(database, &ISigbaseDatabase::get_Nodes);
    forEachItem<ISigbaseNode>(nodes.get(), [&](ISigbaseNode* node) {
        const auto nodeAddress = GetNodeStationAddress(node);
        if (!nodeAddress) {
            if (!std::exchange(reported, true))
                Report(Text(2000));
            return false;
        }
        if (*nodeAddress == address)
            result = node;
        return static_cast<bool>(result);
    });
    return result;
}

// Answers the relation between node and message, not the message. Relations whose message or
// identifier cannot be read are skipped.
ComPtr<ISigbaseNodeTxMessage> FindNodeTxMessageById(ISigbaseCollection* relations, std::uint32_t id)
{
    ComPtr<ISigbaseNodeTxMessage> result;
    forEachItem<ISigbaseNodeTxMessage>(relations, [&](ISigbaseNodeTxMessage* relation) {
        ComPtr<ISigbaseMessage> message;
        if (com::FAILED(relation->get_Message(message.put())))
            return false;
        const auto canId = canIdOf(message.get());
        if (canId && *canId == id)
            result = relation;
        return static_cast<bool>(result);
    });
    return result;
}

bool FindEnvVarByName(ISigbaseDatabase* database, const std::string& name)
{
    bool found = false;
    const auto variables = collectionOf(database, &ISigbaseDatabase::get_EnvVars);
    forEachItem<ISigbaseEnvVar>(variables.get(), [&](ISigbaseEnvVar* variable) {
        const auto variableName = nameOf(variable);
        found = variableName && sameNameIgnoringCase(*variableName, name);
        return found;
    });
    return found;
}

// Tries addresses upwards and returns the lowest that no node has: with 0, 1 and 3 in use it is 2.
// The range ends at 253 because J1939 reserves 254 as the null address and 255 as the global one.
// Empty when all 254 are taken.
std::optional<std::uint8_t> FindFreeNodeAddress(ISigbaseDatabase* database)
{
    for (unsigned address = 0; address <= 253; ++address)
        if (!FindNodeByAddress(database, static_cast<std::uint16_t>(address)))
            return static_cast<std::uint8_t>(address);
    return std::nullopt;
}

bool IsJ1939Message(ISigbaseMessage* message)
{
    com::LONG format = 0;
    return message && com::SUCCEEDED(message->get_IdFormat(&format)) && format == kJ1939IdFormat;
}

// Reception is known only through mapped signals, so a message with none of its signals mapped to
// the node counts as not received.
bool NodeReceivesMessage(ISigbaseNode* node, std::uint32_t id)
{
    return relationsReachMessage(collectionOf(node, &ISigbaseNode::get_MappedRxSignals).get(), id);
}

bool IsReceivedByOtherNode(ISigbaseDatabase* database, std::uint32_t id, ISigbaseNode* excluded)
{
    bool found = false;
    const auto nodes = collectionOf(database, &ISigbaseDatabase::get_Nodes);
    forEachItem<ISigbaseNode>(nodes.get(), [&](ISigbaseNode* node) {
        // With no excluded node, the search covers all nodes.
        if (excluded && sameObject(node, excluded))
            return false;
        ComPtr<ISigbaseCollection> relations;
        if (com::FAILED(database->GetMappedRxSignalsOfNode(node, relations.put())))
            return false;
        found = relationsReachMessage(relations.get(), id);
        return found;
    });
    return found;
}

// Returns the first matching relation of a node other than excluded, from which the caller can
// reach both sides.
ComPtr<ISigbaseNodeTxMessage> TransmissionByOtherNode(
    ISigbaseDatabase* database, std::uint32_t id, ISigbaseNode* excluded)
{
    ComPtr<ISigbaseNodeTxMessage> result;
    const auto nodes = collectionOf(database, &ISigbaseDatabase::get_Nodes);
    forEachItem<ISigbaseNode>(nodes.get(), [&](ISigbaseNode* node) {
        if (excluded && sameObject(node, excluded))
            return false;
        result = FindNodeTxMessageById(collectionOf(node, &ISigbaseNode::get_TxMessages).get(), id);
        return static_cast<bool>(result);
    });
    return result;
}

// True when the node maps this signal and no other signal of the message, so removing it would end
// the node's reception of that message. If signals A and B of one message are mapped, the answer
// for A is false; once B is gone it is true. An unreadable id answers false.
bool IsLastRxSignalOfMessage(ISigbaseNode* node, ISigbaseMessage* message, ISigbaseMessageSignal* messageSignal)
{
    ComPtr<ISigbaseSignal> signal;
    if (!messageSignal || com::FAILED(messageSignal->get_Signal(signal.put())))
        return false;
    const auto signalId = databaseIdOf(signal.get());
    const auto messageId = databaseIdOf(message);
    if (!signalId || !messageId)
        return false;
    bool found = false;
    bool other = false;
    forEachItem<ISigbaseNodeRxMappedSignal>(
        collectionOf(node, &ISigbaseNode::get_MappedRxSignals).get(), [&](ISigbaseNodeRxMappedSignal* relation) {
            const ComPtr<ISigbaseMessageSignal> placed = messageSignalOf(relation);
            ComPtr<ISigbaseSignal> placedSignal;
            if (!placed || com::FAILED(placed->get_Signal(placedSignal.put())))
                return false;
            // messageId and signalId were checked above, so an unreadable id in a relation cannot
            // match here or below.
            if (databaseIdOf(placedSignal.get()) == signalId) {
                found = true;
                return false;
            }
            // One further signal of the same message settles the answer, so the walk ends there.
            other = databaseIdOf(messageOfSignal(placed.get()).get()) == messageId;
            return other;
        });
    return found && !other;
}

// Appends to mappings without clearing it first. messageId is the database id, not the CAN
// identifier; a relation whose message id is unreadable is left out.
void CollectRxMappingsOfMessage(
    ISigbaseDatabase* database, long messageId, std::vector<ComPtr<ISigbaseNodeRxMappedSignal>>& mappings)
{
    const auto nodes = collectionOf(database, &ISigbaseDatabase::get_Nodes);
    forEachItem<ISigbaseNode>(nodes.get(), [&](ISigbaseNode* node) {
        forEachItem<ISigbaseNodeRxMappedSignal>(collectionOf(node, &ISigbaseNode::get_MappedRxSignals).get(),
            [&](ISigbaseNodeRxMappedSignal* relation) {
                if (databaseIdOf(messageOfSignal(messageSignalOf(relation).get()).get()) == messageId)
                    mappings.emplace_back(relation);
                return false;
            });
        return false;
    });
}

// Answers 0 without writing if the identifier is already right. Otherwise it relies on the
// database to refuse, since it does not search for duplicates itself.
int SetMessageId(ISigbaseMessage* message, std::uint32_t id)
{
    const auto current = canIdOf(message);
    if (!current)
        return 3;
    if (*current == id)
        return 0;
    com::LONG accepted = 0;
    if (com::FAILED(message->SetCanId(static_cast<com::LONG>(id), &accepted)) || !accepted)
        return 1;
    return 0;
}

int SetMessageDestination(ISigbaseMessage* message, std::uint8_t destination, std::uint32_t* newId)
{
    const auto current = canIdOf(message);
    if (!current)
        return 3;
    SplitId parts = SplitJ1939Id(*current);
    parts.destination = destination;
    const std::uint32_t id = ComposeJ1939Id(parts);
    // Filled in before the write, so a caller can name the wanted identifier even if setting it
    // fails.
    if (newId)
        *newId = id;
    return SetMessageId(message, id);
}

void ChangeMessageIdChecked(ISigbaseMessage* message, std::uint32_t id, ISigbaseDatabase* database)
{
    // A taken identifier is reported with its holder's name and the message stays as it was.
    if (const ComPtr<ISigbaseMessage> holder = FindMessageById(database, id)) {
        Report(FormatText(2005,
            {IdentifierText(database, id), nameOf(holder.get()).value_or(""), nameOf(message).value_or("")}));
        return;
    }
    com::LONG accepted = 0;
    if (message)
        message->SetCanId(static_cast<com::LONG>(id), &accepted);
}

// Hexadecimal is the fallback: decimal appears only if the database offers display options and
// they give another format than 2. Identifier 256 shows as "0x100" or "256".
std::string IdentifierText(ISigbaseDatabase* database, std::uint32_t id)
{
    com::LONG format = kNumberFormatHex;
    ComPtr<ISigbaseDisplayOptions> options;
    if (database && com::SUCCEEDED(database->QueryInterface(ISigbaseDisplayOptions::iid, options.putVoid()))
        && options && com::FAILED(options->get_NumberFormat(&format)))
        format = kNumberFormatHex;
    char text[16];
    std::snprintf(text, sizeof text, format == kNumberFormatHex ? "0x%X" : "%u", static_cast<unsigned>(id));
    return text;
}

// Puts the node's station address into the source for transmit or the destination for receive,
// leaving the other parts alone. newId is written only when a change was attempted; with result 2
// or 3, or an identifier that already fits, it keeps the caller's value.
int UpdateMessageAddress(Direction direction, ISigbaseMessage* message, ISigbaseDataRoot* node, std::uint32_t* newId)
{
    const auto current = canIdOf(message);
    if (!current)
        return 3;
    SplitId parts = SplitJ1939Id(*current);
    const auto address = GetNodeStationAddress(node);
    if (!address)
        return 2;
    if (direction == Direction::transmit)
        parts.source = *address;
    else
        parts.destination = *address;
    const std::uint32_t id = ComposeJ1939Id(parts);
    const auto again = canIdOf(message);
    if (!again)
        return 3;
    if (*again == id)
        return 0;
    com::LONG accepted = 0;
    const com::HRESULT hr = message->SetCanId(static_cast<com::LONG>(id), &accepted);
    if (newId)
        *newId = id;
    // A failed call and a refused value both answer 1, which ReportAddressUpdate takes as a
    // possible conflict.
    return com::FAILED(hr) || !accepted ? 1 : 0;
}

int ReportAddressUpdate(Direction direction, ISigbaseDatabase* database, ISigbaseDataRoot* node, ISigbaseMessage* message)
{
    std::uint32_t id = 0;
    const int result = UpdateMessageAddress(direction, message, node, &id);
    if (result == 0)
        return result;
    if (result == 1) {
        // The conflict is reported only if a holder is found; otherwise the result code alone
        // tells the caller.
        if (const ComPtr<ISigbaseMessage> holder = FindMessageById(database, id))
            Report(FormatText(2003, {IdentifierText(database, id), nameOf(holder.get()).value_or("")}));
        return result;
    }
    Report(Text(result == 2 ? 2001 : 2000));
    return result;
}

// Carries a node's station address into its messages, so it has to run after the address was set.
// Sent messages get it as source and received ones as destination, and a failure with one message
// does not stop the others.
void AssignNodeAddresses(ISigbaseDatabase* database, ISigbaseNode* node)
{
    forEachItem<ISigbaseNodeTxMessage>(
        collectionOf(node, &ISigbaseNode::get_TxMessages).get(), [&](ISigbaseNodeTxMessage* relation) {
            ComPtr<ISigbaseMessage> message;
            if (com::SUCCEEDED(relation->get_Message(message.put())) && message)
                ReportAddressUpdate(Direction::transmit, database, node, message.get());
            return false;
        });
    // A received message turns up once per mapped signal. insert tells whether its id is new, so a
    // message with three mapped signals is updated, and a failure reported, once.
    std::set<long> updated;
    forEachItem<ISigbaseNodeRxMappedSignal>(
        collectionOf(node, &ISigbaseNode::get_MappedRxSignals).get(), [&](ISigbaseNodeRxMappedSignal* relation) {
            const ComPtr<ISigbaseMessage> message = messageOfSignal(messageSignalOf(relation).get());
            const auto id = databaseIdOf(message.get());
            if (id && updated.insert(*id).second)
                ReportAddressUpdate(Direction::receive, database, node, message.get());
            return false;
        });
}

std::optional<std::string> MakeUniqueMessageName(
    ISigbaseDatabase* database, const std::string& suffix, const std::string& base)
{
    // The predicate tells the name builder whether a candidate is taken; it searches the database
    // again for each candidate.
    return MakeUniqueMessageName(
        suffix, base, [&](const std::string& name) { return static_cast<bool>(FindMessageByName(database, name)); });
}

std::optional<std::string> MakeUniqueNodeName(ISigbaseDatabase* database, const std::string& base)
{
    return MakeUniqueNodeName(
        base, [&](const std::string& name) { return static_cast<bool>(FindNodeByName(database, name)); },
        Text(3106));
}

// Works out the identifier a copy would get, without touching the message. newId is filled in
// before the conflict check, so it is valid for results 0 and 1 and can be used in a report.
int PrepareMessageAddress(bool sourceSide, bool clearDestination, ISigbaseDatabase* database,
    ISigbaseMessage* message, ISigbaseDataRoot* node, std::uint32_t* newId)
{
    if (!database || !message)
        return 4;
    const auto current = canIdOf(message);
    if (!current)
        return 3;
    SplitId parts = SplitJ1939Id(*current);
    const auto address = GetNodeStationAddress(node);
    if (!address)
        return 2;
    if (sourceSide) {
        parts.source = *address;
        // clearDestination has an effect on the source side alone; on the other side the
        // destination is the node's address.
        if (clearDestination)
            parts.destination = kNullAddress;
    } else {
        parts.destination = *address;
    }
    const std::uint32_t id = ComposeJ1939Id(parts);
    if (newId)
        *newId = id;
    // The original counts too: if the node's address leaves the identifier unchanged, the search
    // finds the original message, and a copy would duplicate its identifier.
    if (!FindMessageById(database, id))
        return 0;
    com::LONG dbType = 0;
    if (com::FAILED(database->get_DbType(&dbType)))
        dbType = 0;
    // A duplicate is a conflict in databases of type 0 only. An unreadable type counts as 0, the
    // stricter case.
    return dbType == 0 ? 1 : 0;
}

// Copies everything but the name and identifier, which makeMessageCopy sets itself. The steps are
// independent: a property that cannot be read is skipped and the rest still follow.
void CopyMessageProperties(ISigbaseDatabase* database, ISigbaseMessage* source, ISigbaseMessage* target)
{
    (void)database;
    if (!source || !target)
        return;
    com::LONG accepted = 0;
    com::BSTR comment = nullptr;
    if (com::SUCCEEDED(source->get_Comment(&comment))) {
        target->SetComment(comment, &accepted);
        // The getter hands the string over to the caller, so it is freed here once the target has
        // been given it.
        com::SysFreeString(comment);
    }
    com::LONG format = 0;
    if (com::SUCCEEDED(source->get_IdFormat(&format)))
        target->SetIdFormat(format, &accepted);
    const ComPtr<ISigbaseAttribute> sourceFrame = AttributeOf(source, "VFrameFormat");
    const ComPtr<ISigbaseAttribute> targetFrame = AttributeOf(target, "VFrameFormat");
    com::BSTR frameText = nullptr;
    if (sourceFrame && targetFrame && com::SUCCEEDED(sourceFrame->get_ValueText(&frameText))) {
        targetFrame->SetValueText(frameText, &accepted);
        com::SysFreeString(frameText);
    }
    com::LONG dlc = 0;
    if (com::SUCCEEDED(source->get_Dlc(&dlc)))
        target->SetDlc(dlc, &accepted);
    ComPtr<ISigbaseMessage3> layoutTarget;
    // Copying the layout needs the newer message interface. DuplicateRxMessage depends on this
    // step, because it maps the signals it finds on the copy.
    if (com::SUCCEEDED(target->QueryInterface(ISigbaseMessage3::iid, layoutTarget.putVoid())) && layoutTarget)
        layoutTarget->CopyLayout(source, &accepted);
    for (const char* name : {"GenMsgRequestable", "GenMsgSendType", "GenMsgCycleTime", "SingleFrame"})
        CopyMessageAttribute(source, target, name);
}

// An attribute missing on the source leaves nothing to copy and counts as success; one missing on
// the target is a failure.
bool CopyMessageAttribute(ISigbaseMessage* source, ISigbaseMessage* target, const std::string& name)
{
    const ComPtr<ISigbaseAttribute> from = AttributeOf(source, name);
    if (!from)
        return true;
    const ComPtr<ISigbaseAttribute> to = AttributeOf(target, name);
    if (!to)
        return false;
    // A default is carried over as a default. Copying its text instead would give the target a
    // value of its own that merely looks the same.
    com::LONG isDefault = 0;
    if (com::SUCCEEDED(from->get_IsDefault(&isDefault)) && isDefault)
        return com::SUCCEEDED(to->ResetToDefault());
    com::BSTR text = nullptr;
    if (com::FAILED(from->get_ValueText(&text)))
        return false;
    com::LONG accepted = 0;
    const com::HRESULT hr = to->SetValueText(text, &accepted);
    com::SysFreeString(text);
    return com::SUCCEEDED(hr) && accepted;
}

// The copy gets the node's address as source and the null address as destination, and the node
// becomes its sender.
ComPtr<ISigbaseMessage> DuplicateTxMessage(
    const std::string& newName, ISigbaseMessage* message, ISigbaseNode* node, ISigbaseDatabase* database)
{
    ComPtr<ISigbaseMessage> copy = makeMessageCopy(true, newName, message, node, database);
    if (!copy)
        return nullptr;
    ComPtr<ISigbaseNodeTxMessage> relation;
    com::LONG created = 0;
    if (com::FAILED(database->CreateNodeTxMessage(node, copy.get(), relation.put(), &created)) || !created)
        return nullptr;
    return copy;
}

// The copy is addressed to the node and keeps the original's source. Without mapAllSignals it
// comes back unmapped, and the node does not count as its receiver until a signal is mapped.
ComPtr<ISigbaseMessage> DuplicateRxMessage(const std::string& newName, ISigbaseMessage* message, ISigbaseNode* node,
    ISigbaseDatabase* database, bool mapAllSignals)
{
    ComPtr<ISigbaseMessage> copy = makeMessageCopy(false, newName, message, node, database);
    if (!copy || !mapAllSignals)
        return copy;
    ComPtr<ISigbaseCollection> placements;
    // The copy already exists, so it is returned even if its signals cannot be listed.
    if (com::FAILED(database->GetMessageSignalsOfMessage(copy.get(), placements.put())))
        return copy;
    forEachItem<ISigbaseMessageSignal>(placements.get(), [&](ISigbaseMessageSignal* placement) {
        ComPtr<ISigbaseSignal> signal;
        com::LONG subsignal = 0;
        // Subsignals are left out. A signal whose kind cannot be read is treated as an ordinary
        // one and mapped.
        if (com::SUCCEEDED(placement->get_Signal(signal.put())) && signal
            && com::SUCCEEDED(signal->get_IsSubsignal(&subsignal)) && subsignal)
            return false;
        ComPtr<ISigbaseNodeRxMappedSignal> relation;
        com::LONG created = 0;
        database->CreateNodeRxMappedSignal(node, placement, relation.put(), &created);
        return false;
    });
    return copy;
}

// Creates the node, copies its attribute values, then sets name and address, and finally takes
// over what the source sends. Receive mappings are not copied. Messages that cannot be duplicated
// are skipped and the node is still returned.
ComPtr<ISigbaseNode> InsertNodeCopy(
    ISigbaseNode* source, const std::string& newName, std::uint8_t address, ISigbaseDatabase* database)
{
    if (!database || !source)
        return nullptr;
    ComPtr<ISigbaseNode> copy;
    com::LONG created = 0;
    if (com::FAILED(database->CreateNode(copy.put(), &created)) || !copy)
        return nullptr;
    const auto definitions = collectionOf(database, &ISigbaseDatabase::get_AttrDefs);
    // Walks the database's definitions and asks both nodes for each one; a definition for which
    // either node has no attribute is passed over.
    forEachItem<ISigbaseAttrDef>(definitions.get(), [&](ISigbaseAttrDef* definition) {
        ComPtr<ISigbaseAttribute> from;
        ComPtr<ISigbaseAttribute> to;
        if (com::FAILED(source->GetAttributeByDef(definition, from.put())) || !from
            || com::FAILED(copy->GetAttributeByDef(definition, to.put())) || !to)
            return false;
        com::BSTR text = nullptr;
        if (com::FAILED(from->get_ValueText(&text)))
            return false;
        ComPtr<ISigbaseAttrDef> own;
        com::LONG isDefault = 0;
        com::LONG accepted = 0;
        // As in CopyMessageAttribute, a default value stays a default. The text was read before
        // this choice, so it is freed below on both paths.
        if (com::SUCCEEDED(to->get_AttrDef(own.put())) && own && com::SUCCEEDED(from->get_IsDefault(&isDefault))
            && isDefault)
            to->ResetToDefault();
        else
            to->SetValueText(text, &accepted);
        com::SysFreeString(text);
        return false;
    });
    com::LONG accepted = 0;
    copy->SetName(AnsiBstr(newName).get(), &accepted);
    // Must come after the attribute loop, which can copy the source's NmStationAddress, and before
    // the messages, because DuplicateTxMessage reads the address from the new node.
    SetNodeStationAddress(copy.get(), address);
    ComPtr<ISigbaseCollection> sent;
    if (com::FAILED(database->GetTxMessagesOfNode(source, sent.put())))
        return copy;
    forEachItem<ISigbaseNodeTxMessage>(sent.get(), [&](ISigbaseNodeTxMessage* relation) {
        ComPtr<ISigbaseMessage> message;
        if (com::FAILED(relation->get_Message(message.put())) || !message)
            return false;
        // A J1939 identifier contains the sender's address, so the new node needs a message of its
        // own. Other messages are shared: the same message gets the new node as a further sender.
        if (IsJ1939Message(message.get())) {
            const auto name = MakeUniqueMessageName(database, newName, nameOf(message.get()).value_or(""));
            // Without a free name this message is left out and the next one is tried.
            if (!name)
                return false;
            // The duplicate was made with the null address as destination, so this normally finds
            // the identifier unchanged and writes nothing.
            if (const ComPtr<ISigbaseMessage> duplicate = DuplicateTxMessage(*name, message.get(), copy.get(), database))
                SetMessageDestination(duplicate.get(), static_cast<std::uint8_t>(kNullAddress), nullptr);
        } else {
            ComPtr<ISigbaseNodeTxMessage> shared;
            com::LONG made = 0;
            database->CreateNodeTxMessage(copy.get(), message.get(), shared.put(), &made);
        }
        return false;
    });
    return copy;
}

} // namespace j1939
