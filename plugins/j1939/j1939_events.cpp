#include "plugins/j1939/j1939_events.h"

#include "plugins/j1939/j1939_id.h"
#include "plugins/j1939/j1939_names.h"
#include "plugins/j1939/j1939_texts.h"

#include "platform/com/bstr.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace j1939 {

using editor::ISigbaseCommandSequence;
using editor::ISigbaseNodeData;
using editor::ISigbaseNodeRxMappedSignalData;
using editor::ISigbaseNodeTxMessageData;

J1939Dialogs::~J1939Dialogs() = default;

namespace {

constexpr std::uint64_t kRepetitionWindowMs = 1000;

TickSource& tickSource()
{
    static TickSource source;
    return source;
}

std::uint64_t nowMs()
{
    if (tickSource())
        return tickSource()();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

std::string quotedNameOf(ISigbaseDataRoot* object)
{
    com::BSTR name = nullptr;
    if (!object || com::FAILED(object->get_Name(&name)))
        return {};
    std::string text = com::AnsiFromUtf16(com::bstrView(name));
    com::SysFreeString(name);
    return "'" + text + "'";
}

std::string plainNameOf(ISigbaseDataRoot* object)
{
    const std::string quoted = quotedNameOf(object);
    return quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : std::string();
}

std::optional<std::uint32_t> identifierOf(ISigbaseMessage* message)
{
    com::LONG id = 0;
    if (!message || com::FAILED(message->get_CanId(&id)))
        return std::nullopt;
    return static_cast<std::uint32_t>(id);
}

std::optional<long> objectIdOf(ISigbaseDataRoot* object)
{
    com::LONG id = 0;
    if (!object || com::FAILED(object->get_Id(&id)))
        return std::nullopt;
    return id;
}

bool isReadOnly(ISigbaseDatabase* database)
{
    com::LONG readOnly = 0;
    return database && com::SUCCEEDED(database->get_ReadOnly(&readOnly)) && readOnly;
}

/// Opens a command sequence on the database for its lifetime, when the database has them.
class SequenceScope
{
public:
    explicit SequenceScope(ISigbaseDatabase* database)
    {
        if (database && com::SUCCEEDED(database->QueryInterface(ISigbaseCommandSequence::iid, mSequence.putVoid()))
            && mSequence)
            mSequence->BeginSequence();
        else
            mSequence.reset();
    }
    ~SequenceScope()
    {
        if (mSequence)
            mSequence->EndSequence();
    }
    SequenceScope(const SequenceScope&) = delete;
    SequenceScope& operator=(const SequenceScope&) = delete;

private:
    ComPtr<ISigbaseCommandSequence> mSequence;
};

std::string proposedMessageName(ISigbaseDatabase* database, ISigbaseMessage* message, const std::string& quotedNode)
{
    return MakeUniqueMessageName(database, quotedNode, plainNameOf(message)).value_or("???");
}

/// The Tx assignment question with its memory: false when cancelled.
bool askTxAssignment(J1939Dialogs& dialogs, AssignQuestion& question)
{
    DialogMemory::Assign& memory = Memory().tx;
    if (memory.onlyWithShift && !dialogs.ShiftHeld()) {
        question.choice = memory.lastChoice;
        return true;
    }
    question.choice = memory.lastChoice;
    if (question.usedElsewhere && question.sourceSet && question.choice == 1)
        question.choice = 0;
    question.onlyWithShift = memory.onlyWithShift;
    if (!dialogs.ShowTxAssign(question))
        return false;
    memory.lastChoice = question.choice;
    memory.onlyWithShift = question.onlyWithShift;
    return true;
}

/// The Rx assignment question: the answer is left in the memory (choice 4 when cancelled).
void askRxAssignment(J1939Dialogs& dialogs, AssignQuestion& question)
{
    DialogMemory::Assign& memory = Memory().rx;
    // A cancel is no answer to repeat: without it every later assignment would be refused unseen.
    if (memory.onlyWithShift && !dialogs.ShiftHeld() && memory.lastChoice != 4)
        return;
    question.choice = memory.lastChoice >= 0 && memory.lastChoice <= 3 ? memory.lastChoice : 3;
    question.onlyWithShift = false;
    if (!dialogs.ShowRxAssign(question)) {
        memory.lastChoice = 4;
        memory.lastName.clear();
        return;
    }
    memory.lastChoice = question.choice;
    memory.onlyWithShift = question.onlyWithShift;
    memory.lastName = question.choice == 0 ? question.newName : std::string();
}

/// A removal question of the case; true for Yes.
bool askRemoval(J1939Dialogs& dialogs, bool receiveSide, int removalCase, ISigbaseMessage* message, ISigbaseNode* node)
{
    DialogMemory::Removal& entry = (receiveSide ? Memory().rxRemoval : Memory().txRemoval)[removalCase];
    if (!entry.show && !dialogs.ShiftHeld())
        return entry.answeredYes;
    bool dontShow = false;
    const bool yes = dialogs.ShowRemoval(receiveSide, removalCase, quotedNameOf(message), quotedNameOf(node), dontShow);
    entry.answeredYes = yes;
    entry.show = !dontShow;
    return yes;
}

void informUnused(J1939Dialogs& dialogs, bool receiveSide, ISigbaseMessage* message, ISigbaseNode* node)
{
    if (!Memory().showUnused && !dialogs.ShiftHeld())
        return;
    bool dontShow = false;
    dialogs.ShowUnusedMessage(receiveSide, quotedNameOf(message), quotedNameOf(node), dontShow);
    Memory().showUnused = !dontShow;
}

/// Reports a failed address update as the address command does; true when it was done.
bool updateAddressReported(Direction direction, ISigbaseDatabase* database, ISigbaseNode* node, ISigbaseMessage* message)
{
    return ReportAddressUpdate(direction, database, node, message) == 0;
}

bool deleteTransmission(ISigbaseDatabase* database, ISigbaseNodeTxMessage* relation)
{
    com::LONG deleted = 0;
    return com::SUCCEEDED(database->DeleteNodeTxMessage(relation, &deleted)) && deleted;
}

bool moveTxMessageToNode(ISigbaseDatabase* database, ISigbaseNode* node, ISigbaseMessage* message,
    ISigbaseNodeTxMessage* found, bool usedElsewhere)
{
    if (!updateAddressReported(Direction::transmit, database, node, message))
        return false;
    if (usedElsewhere && found) {
        ComPtr<ISigbaseMessage> foundMessage;
        if (com::FAILED(found->get_Message(foundMessage.put())))
            foundMessage.reset();
        const auto id = identifierOf(foundMessage.get());
        deleteTransmission(database, found);
        // This node becomes the only transmitter once the editor adds its relation.
        while (id) {
            const ComPtr<ISigbaseNodeTxMessage> other = TransmissionByOtherNode(database, *id, node);
            if (!other || !deleteTransmission(database, other.get()))
                break;
        }
    }
    return true;
}

bool setGlobalDestination(ISigbaseDatabase* database, ISigbaseMessage* message)
{
    std::uint32_t id = 0;
    const int result = SetMessageDestination(message, static_cast<std::uint8_t>(kGlobalAddress), &id);
    if (result == 0)
        return true;
    if (result == 1) {
        const ComPtr<ISigbaseMessage> holder = FindMessageById(database, id);
        Report(FormatText(2003, {IdentifierText(database, id), holder ? plainNameOf(holder.get()) : std::string()}));
    } else {
        Report(Text(2000));
    }
    return false;
}

bool moveRxMessageToNode(ISigbaseDatabase* database, ISigbaseNode* node, ISigbaseMessage* message, long messageId)
{
    if (!updateAddressReported(Direction::receive, database, node, message))
        return false;
    std::vector<ComPtr<ISigbaseNodeRxMappedSignal>> mappings;
    CollectRxMappingsOfMessage(database, messageId, mappings);
    for (const ComPtr<ISigbaseNodeRxMappedSignal>& mapping : mappings) {
        com::LONG deleted = 0;
        database->DeleteNodeRxMappedSignal(mapping.get(), &deleted);
    }
    return true;
}

/// The identifier with the given addresses (PGN, priority and data page kept).
std::uint32_t withAddresses(std::uint32_t id, std::uint32_t source, std::uint32_t destination)
{
    SplitId parts = SplitJ1939Id(id);
    parts.source = source;
    parts.destination = destination;
    return ComposeJ1939Id(parts);
}

/// The last step of both removals: nobody is left on the other side.
void offerNullIdentifier(J1939Dialogs& dialogs, bool receiveSide, ISigbaseDatabase* database, ISigbaseMessage* message,
    ISigbaseNode* node, std::uint32_t id)
{
    const SplitId parts = SplitJ1939Id(id);
    const std::uint32_t nullId = withAddresses(id, kNullAddress, kNullAddress);
    if (FindMessageById(database, nullId)) {
        informUnused(dialogs, receiveSide, message, node);
        return;
    }
    if (parts.source == kNullAddress && parts.destination == kNullAddress)
        return;
    if (askRemoval(dialogs, receiveSide, 2, message, node) && nullId != id)
        ChangeMessageIdChecked(message, nullId, database);
}

template <class T, class Getter> ComPtr<T> fetch(Getter getter)
{
    ComPtr<T> object;
    if (com::FAILED(getter(object.put())))
        object.reset();
    return object;
}

} // namespace

DialogMemory& Memory()
{
    static DialogMemory memory;
    return memory;
}

void ResetMemory()
{
    Memory() = DialogMemory{};
}

void SetTickSource(TickSource source)
{
    tickSource() = std::move(source);
}

int CheckNewMessageName(ISigbaseDatabase* database, const std::string& name)
{
    switch (CheckObjectName(name)) {
    case 1:
        return 2006;
    case 2:
        return 2008;
    case 3:
        return 2009;
    default:
        break;
    }
    return FindMessageByName(database, name) ? 2007 : 0;
}

bool ReadNodeAddressText(const std::string& text, std::uint16_t& address)
{
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    if (!*begin)
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 0);
    if (end == begin || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end || value < 0 || value > 0xFFFF)
        return false;
    address = static_cast<std::uint16_t>(value);
    return true;
}

bool ReadNodeAddress(const std::string& text, std::uint8_t& address)
{
    std::uint16_t read = 0;
    if (!ReadNodeAddressText(text, read))
        return false;
    address = static_cast<std::uint8_t>(read & 0xFF);
    return true;
}

int CheckInsertNode(ISigbaseDatabase* database, const std::string& name, const std::string& addressText)
{
    switch (CheckObjectName(name)) {
    case 1:
        return 2011;
    case 2:
        return 2013;
    case 3:
        return 2014;
    default:
        break;
    }
    if (FindNodeByName(database, name))
        return 2012;
    // The text is checked as typed; a node taking it keeps its low 8 bits.
    std::uint16_t address = 0;
    if (!ReadNodeAddressText(addressText, address))
        return 2016;
    return FindNodeByAddress(database, address) ? 2015 : 0;
}

void OnAssignTxMessage(ISigbaseNodeTxMessageData* data, bool protocolType, J1939Dialogs& dialogs)
{
    if (!protocolType || !data)
        return;
    const auto database = fetch<ISigbaseDatabase>([&](ISigbaseDatabase** out) { return data->get_Database(out); });
    const auto message = fetch<ISigbaseMessage>([&](ISigbaseMessage** out) { return data->get_Message(out); });
    const auto node = fetch<ISigbaseNode>([&](ISigbaseNode** out) { return data->get_Node(out); });
    if (!database || !message || !node || isReadOnly(database.get()))
        return;
    const auto id = identifierOf(message.get());
    if (!IsJ1939Message(message.get()) || !id) {
        data->put_Succeeded(0);
        return;
    }
    const SplitId parts = SplitJ1939Id(*id);
    const auto address = GetNodeStationAddress(node.get());
    if (address && *address == parts.source) {
        data->put_Succeeded(0);
        return;
    }
    const ComPtr<ISigbaseNodeTxMessage> found = TransmissionByOtherNode(database.get(), *id, nullptr);
    const bool usedElsewhere = found || IsReceivedByOtherNode(database.get(), *id, nullptr);

    AssignQuestion question;
    question.database = database.get();
    question.messageName = quotedNameOf(message.get());
    question.nodeName = quotedNameOf(node.get());
    question.usedElsewhere = usedElsewhere;
    question.sourceSet = parts.source != kNullAddress;
    question.newName = proposedMessageName(database.get(), message.get(), question.nodeName);
    if (!askTxAssignment(dialogs, question)) {
        data->put_Succeeded(1);
        return;
    }
    SequenceScope sequence(database.get());
    switch (question.choice) {
    case 0:
        DuplicateTxMessage(question.newName, message.get(), node.get(), database.get());
        data->put_Succeeded(1);
        break;
    case 2:
        data->put_Succeeded(
            moveTxMessageToNode(database.get(), node.get(), message.get(), found.get(), usedElsewhere) ? 0 : 1);
        break;
    default:
        data->put_Succeeded(0);
        break;
    }
}

void OnRemoveTxMessage(ISigbaseNodeTxMessageData* data, bool protocolType, J1939Dialogs& dialogs)
{
    if (!protocolType || !data)
        return;
    const auto database = fetch<ISigbaseDatabase>([&](ISigbaseDatabase** out) { return data->get_Database(out); });
    const auto message = fetch<ISigbaseMessage>([&](ISigbaseMessage** out) { return data->get_Message(out); });
    const auto relation
        = fetch<ISigbaseNodeTxMessage>([&](ISigbaseNodeTxMessage** out) { return data->get_NodeTxMessage(out); });
    const auto node = fetch<ISigbaseNode>([&](ISigbaseNode** out) { return data->get_Node(out); });
    if (!database || !message || !relation || !node || isReadOnly(database.get()))
        return;
    data->put_Succeeded(0);
    const auto id = identifierOf(message.get());
    if (!IsJ1939Message(message.get()) || !id)
        return;
    if (TransmissionByOtherNode(database.get(), *id, node.get()))
        return;
    const SplitId parts = SplitJ1939Id(*id);
    if (IsReceivedByOtherNode(database.get(), *id, nullptr)) {
        if (parts.source == kNullAddress)
            return;
        const std::uint32_t newId = withAddresses(*id, kNullAddress, parts.destination);
        if (askRemoval(dialogs, false, 0, message.get(), node.get()) && newId != *id)
            ChangeMessageIdChecked(message.get(), newId, database.get());
        return;
    }
    offerNullIdentifier(dialogs, false, database.get(), message.get(), node.get(), *id);
}

void OnAssignRxSignal(ISigbaseNodeRxMappedSignalData* data, bool protocolType, J1939Dialogs& dialogs)
{
    if (!protocolType || !data)
        return;
    const auto database = fetch<ISigbaseDatabase>([&](ISigbaseDatabase** out) { return data->get_Database(out); });
    const auto node = fetch<ISigbaseNode>([&](ISigbaseNode** out) { return data->get_Node(out); });
    const auto messageSignal
        = fetch<ISigbaseMessageSignal>([&](ISigbaseMessageSignal** out) { return data->get_MessageSignal(out); });
    if (!messageSignal || !node || !database || isReadOnly(database.get()))
        return;
    const auto message = fetch<ISigbaseMessage>([&](ISigbaseMessage** out) { return messageSignal->get_Message(out); });
    if (!message)
        return;
    DialogMemory& memory = Memory();
    const auto id = identifierOf(message.get());
    if (!IsJ1939Message(message.get()) || !id || !IsPdu1Format(SplitJ1939Id(*id).pgn >> 8)) {
        memory.rxMessageId = 0;
        return;
    }
    const SplitId parts = SplitJ1939Id(*id);
    const auto address = GetNodeStationAddress(node.get());
    if ((address && *address == parts.destination) || NodeReceivesMessage(node.get(), *id)) {
        memory.rxMessageId = 0;
        data->put_Succeeded(0);
        return;
    }
    bool repeated = false;
    const auto messageId = objectIdOf(message.get());
    if (messageId) {
        repeated = memory.rxMessageId != 0 && *messageId == memory.rxMessageId
            && nowMs() - memory.rxFinishedAt < kRepetitionWindowMs;
        memory.rxMessageId = *messageId;
    }
    if (!repeated) {
        AssignQuestion question;
        question.database = database.get();
        question.messageName = quotedNameOf(message.get());
        question.nodeName = quotedNameOf(node.get());
        question.usedElsewhere = IsReceivedByOtherNode(database.get(), *id, nullptr);
        question.newName = proposedMessageName(database.get(), message.get(), question.nodeName);
        askRxAssignment(dialogs, question);
    }
    switch (memory.rx.lastChoice) {
    case 0:
        if (!repeated)
            DuplicateRxMessage(memory.rx.lastName, message.get(), node.get(), database.get(), true);
        data->put_Succeeded(1);
        break;
    case 1:
        data->put_Succeeded(0);
        break;
    case 2:
        if (!repeated)
            memory.rxGlobalResult = setGlobalDestination(database.get(), message.get()) ? 0 : 1;
        data->put_Succeeded(memory.rxGlobalResult);
        break;
    case 3:
        if (!repeated)
            memory.rxMoveResult
                = moveRxMessageToNode(database.get(), node.get(), message.get(), messageId.value_or(0)) ? 0 : 1;
        data->put_Succeeded(memory.rxMoveResult);
        break;
    default: // cancelled
        data->put_Succeeded(1);
        break;
    }
    memory.rxFinishedAt = nowMs();
}

void OnRemoveRxSignal(ISigbaseNodeRxMappedSignalData* data, bool protocolType, J1939Dialogs& dialogs)
{
    if (!protocolType || !data)
        return;
    const auto database = fetch<ISigbaseDatabase>([&](ISigbaseDatabase** out) { return data->get_Database(out); });
    const auto node = fetch<ISigbaseNode>([&](ISigbaseNode** out) { return data->get_Node(out); });
    const auto relation = fetch<ISigbaseNodeRxMappedSignal>(
        [&](ISigbaseNodeRxMappedSignal** out) { return data->get_NodeRxMappedSignal(out); });
    const auto messageSignal
        = fetch<ISigbaseMessageSignal>([&](ISigbaseMessageSignal** out) { return data->get_MessageSignal(out); });
    if (!database || !node || !relation || !messageSignal || isReadOnly(database.get()))
        return;
    const auto message = fetch<ISigbaseMessage>([&](ISigbaseMessage** out) { return messageSignal->get_Message(out); });
    if (!message)
        return;
    data->put_Succeeded(0);
    const auto id = identifierOf(message.get());
    if (!IsJ1939Message(message.get()) || !id || !IsPdu1Format(SplitJ1939Id(*id).pgn >> 8))
        return;
    if (IsReceivedByOtherNode(database.get(), *id, node.get())
        || !IsLastRxSignalOfMessage(node.get(), message.get(), messageSignal.get()))
        return;
    const SplitId parts = SplitJ1939Id(*id);
    if (TransmissionByOtherNode(database.get(), *id, nullptr)) {
        if (parts.destination == kNullAddress)
            return;
        const std::uint32_t newId = withAddresses(*id, parts.source, kNullAddress);
        if (askRemoval(dialogs, true, 0, message.get(), node.get()) && newId != *id)
            ChangeMessageIdChecked(message.get(), newId, database.get());
        return;
    }
    offerNullIdentifier(dialogs, true, database.get(), message.get(), node.get(), *id);
}

void OnInsertNode(ISigbaseNodeData* data, bool protocolType, J1939Dialogs& dialogs)
{
    if (!protocolType || !data)
        return;
    const auto database = fetch<ISigbaseDatabase>([&](ISigbaseDatabase** out) { return data->get_Database(out); });
    if (isReadOnly(database.get()))
        return;
    const auto node = fetch<ISigbaseNode>([&](ISigbaseNode** out) { return data->get_Node(out); });
    if (!node || !database)
        return;

    InsertNodeQuestion question;
    question.database = database.get();
    question.nodeName = quotedNameOf(node.get());
    question.newName = MakeUniqueNodeName(database.get(), plainNameOf(node.get())).value_or("???");
    std::uint8_t proposed = static_cast<std::uint8_t>(kNullAddress);
    if (GetNodeStationAddress(node.get()))
        proposed = FindFreeNodeAddress(database.get()).value_or(static_cast<std::uint8_t>(kNullAddress));
    question.addressText = IdentifierText(database.get(), proposed);

    DialogMemory::Assign& memory = Memory().insertNode;
    question.choice = memory.lastChoice;
    if (!memory.onlyWithShift || dialogs.ShiftHeld()) {
        question.onlyWithShift = memory.onlyWithShift;
        if (!dialogs.ShowInsertNode(question)) {
            data->put_Succeeded(1);
            return;
        }
        memory.lastChoice = question.choice;
        memory.onlyWithShift = question.onlyWithShift;
    }
    SequenceScope sequence(database.get());
    std::uint8_t address = proposed;
    if (question.choice == 0 && ReadNodeAddress(question.addressText, address)) {
        InsertNodeCopy(node.get(), question.newName, address, database.get());
        data->put_Succeeded(1);
    } else {
        data->put_Succeeded(0);
    }
}

} // namespace j1939
