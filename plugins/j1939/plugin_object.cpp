/*
 * Gives the database editor its J1939 commands, list columns and reactions to edits through one
 * COM object. That object hands out two enumerators: features, run through Execute, and event
 * handlers, run through Fire. Column set-up has to come first, because it detects a database's
 * modes and stores them both as the current ones and under the database's file. Commands and cell
 * requests look the modes up by their own database, while the remaining events go by the current
 * ones. The column indexes recorded at set-up later tell a cell request which part of the
 * identifier to show.
 */
#include "plugins/j1939/plugin_object.h"

#include "plugins/j1939/j1939_columns.h"
#include "plugins/j1939/j1939_database.h"
#include "plugins/j1939/j1939_dialogs.h"
#include "plugins/j1939/j1939_envvar_dialog.h"
#include "plugins/j1939/j1939_help.h"
#include "plugins/j1939/j1939_events.h"
#include "plugins/j1939/j1939_id.h"
#include "plugins/j1939/j1939_message_dialog.h"
#include "plugins/j1939/j1939_numbers.h"
#include "plugins/j1939/j1939_texts.h"

#include "platform/com/bstr.h"
#include "platform/com/enum_variant.h"
#include "platform/com/server.h"
#include "platform/ui/ui.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace j1939 {

namespace {

using editor::ISigbaseDatabase2;
using editor::ISigbasePlugInEvent;
using editor::ISigbasePlugInFeature;
using editor::ISigbasePlugIns;

/// Set by the column set-up event of the document being opened; read by the features.
ProtocolModes& currentModes()
{
    // Being local to the function, the object is built on first use, and the set-up event writes
    // through the returned reference.
    static ProtocolModes modes;
    return modes;
}

/// The modes of every database set up so far, by its file: another document opened for a moment (an
/// import's source, a comparison's other side) is the last one set up, but it is not the database a
/// list cell or a command belongs to.
std::map<std::string, ProtocolModes>& modesByFile()
{
    static std::map<std::string, ProtocolModes> modes;
    return modes;
}

// Gives the key used by modesByFile. A null database or an unreadable path gives an empty name, so
// such databases share one key.
std::string databaseFile(ISigbaseDatabase* database)
{
    com::BSTR path = nullptr;
    if (!database || com::FAILED(database->get_DatabasePath(&path)))
        return {};
    // The path is copied into the string before the BSTR is freed, since bstrView only looks into
    // the BSTR's own memory.
    const std::string file = com::AnsiFromUtf16(com::bstrView(path));
    com::SysFreeString(path);
    return file;
}

/// The modes of the database set up under that file; the last set up for one not set up.
ProtocolModes modesOf(ISigbaseDatabase* database)
{
    // The copy returned here stays as it is even when a later set-up event changes the stored
    // modes, so a command keeps one view of them while its dialog is open.
    const auto found = modesByFile().find(databaseFile(database));
    return found == modesByFile().end() ? currentModes() : found->second;
}

/// The plug-in's list columns by object type and the editor's column index. Entries are only added;
/// an index keeps the kind it got first.
/// (Kinds are kept as numbers: a map over the enumeration would be instantiated visibly.)
std::map<std::pair<long, long>, int>& columnTable()
{
    // The key needs both numbers because the editor numbers columns per AddColumn call and list:
    // index 5 of type 8 and index 5 of type 35 may be different columns.
    static std::map<std::pair<long, long>, int> table;
    return table;
}

// The editor's object type numbers. The same values place a feature on a kind of object, name the
// list a column is added to, and tell a cell request what its row holds, so they have to match the
// editor's.
constexpr long kMessageType = 8;
constexpr long kNodeTxMessageType = 35;

/// What every feature answers: its flags, object type and menu text.
template <long Flags, long ObjectType, int NameId>
class Feature : public com::ObjectRoot, public com::NoMemberDispatch<ISigbasePlugInFeature>
{
public:
    com::IUnknown* GetInterface(com::REFIID iid)
    {
        // The interfaces listed here are the ones a query can reach; a feature that implements a
        // further interface has to add it to such a list.
        return com::interfaceOf<ISigbasePlugInFeature, com::IDispatch>(this, iid);
    }
    com::HRESULT get_Flags(com::LONG* flags) override
    {
        if (!flags)
            return com::E_POINTER;
        *flags = Flags;
        return com::S_OK;
    }
    com::HRESULT get_Placement(com::LONG* placement) override
    {
        if (!placement)
            return com::E_POINTER;
        *placement = ObjectType;
        return com::S_OK;
    }
    com::HRESULT get_Name(com::BSTR* name) override
    {
        if (!name)
            return com::E_POINTER;
        // A null BSTR counts as an empty string in COM, so an empty text answers S_OK with null.
        // Null for a text that is not empty means the allocation failed, and only that gives
        // E_OUTOFMEMORY.
        const std::string text = Text(NameId);
        *name = text.empty() ? nullptr : com::BstrFromAnsi(text);
        return text.empty() || *name ? com::S_OK : com::E_OUTOFMEMORY;
    }
};

/// The nodes of the selection, in its order.
std::vector<ComPtr<ISigbaseNode>> selectedNodes(com::IEnumVARIANT* selection)
{
    // Items that are not nodes are skipped, while a failed or empty Next ends the walk. A null
    // selection gives an empty list. The selection's position moves on, so a second call on the
    // same enumerator continues where this one stopped.
    std::vector<ComPtr<ISigbaseNode>> nodes;
    while (selection) {
        // A fresh variant for each pass lets the previous item's reference go before Next writes
        // the new one.
        com::Variant item;
        com::ULONG fetched = 0;
        if (com::FAILED(selection->Next(1, item.get(), &fetched)) || fetched < 1)
            break;
        ComPtr<ISigbaseNode> node;
        if (item.get()->vt == com::VT_UNKNOWN && item.get()->punkVal
            && item.get()->punkVal->QueryInterface(ISigbaseNode::iid, node.putVoid()) == com::S_OK && node)
            nodes.push_back(node);
    }
    return nodes;
}

// The editor's object type for nodes, on which the address and environment variable commands are
// placed.
constexpr long kNodeType = 6;

/// Opens the J1939 message dialog on the selected message and writes the identifier back.
template <long ObjectType>
class MessageDialogFeature : public Feature<editor::kFeatureProviderCanSave | editor::kFeatureProviderCannotSave
                                                | editor::kFeatureJ1939,
                                 ObjectType, 3001>
{
public:
    com::HRESULT Execute(com::IEnumVARIANT* selection, ISigbaseDatabase2* database) override
    {
        // Either mode lets the dialog open. From here on protocolType alone decides how the
        // identifier is stored, so a database with both modes set is treated as ProtocolType.
        const ProtocolModes modes = modesOf(database);
        if (!modes.protocolType && !modes.legacy) {
            Report(Text(1007));
            return com::S_OK;
        }
        const ComPtr<ISigbaseMessage> message = selectedMessage(selection);
        if (!message || !database)
            return com::S_OK;
        // Format 2 means hexadecimal here and is the choice when the database offers no display
        // options or reading them fails. The value is set again after a failure, in case the call
        // changed it.
        com::LONG format = 2;
        ComPtr<editor::ISigbaseDisplayOptions> options;
        if (com::SUCCEEDED(database->QueryInterface(editor::ISigbaseDisplayOptions::iid, options.putVoid())) && options
            && com::FAILED(options->get_NumberFormat(&format)))
            format = 2;
        const bool hex = format == 2;
        com::LONG canId = 0;
        com::LONG dlc = 0;
        com::LONG idFormat = 0;
        com::BSTR nameText = nullptr;
        if (com::FAILED(message->get_CanId(&canId)) || com::FAILED(message->get_Dlc(&dlc))
            || com::FAILED(message->get_Name(&nameText)) || com::FAILED(message->get_IdFormat(&idFormat)))
            return com::S_OK;
        const std::string name = com::AnsiFromUtf16(com::bstrView(nameText));
        com::SysFreeString(nameText);
        // Each mode accepts one identifier format: 9 with ProtocolType, 3 in the legacy mode.
        // Another format is reported and the message left alone, because the conversions below
        // would misread its identifier.
        if (modes.protocolType && idFormat != 9) {
            Report(Text(3003));
            return com::S_OK;
        }
        if (!modes.protocolType && idFormat != 3) {
            Report(Text(3004));
            return com::S_OK;
        }
        std::uint32_t id = static_cast<std::uint32_t>(canId);
        // In the legacy mode the priority lives in this attribute and not in the identifier.
        // FromLegacyId joins the two, so the dialog works on one full identifier in both modes; a
        // missing or unreadable attribute counts as priority 0.
        const ComPtr<editor::ISigbaseAttribute> priority = AttributeOf(message.get(), "J1939PGPrio");
        if (!modes.protocolType) {
            double value = 0;
            if (!priority || com::FAILED(priority->get_NumberValue(&value)))
                value = 0;
            id = FromLegacyId(id, static_cast<std::uint32_t>(value));
        }
        bool sourceReset = false;
        OpenMessageFields(id, &sourceReset);
        if (sourceReset)
            Report(Text(2010)); // the dialog shows source 0; OK writes it
        MessageDialog dialog(nullptr, database, id, name, idFormat == 3, hex);
        if (dialog.ShowModal() != wxID_OK)
            return com::S_OK;
        // The sequence is optional: without that interface the changes are still written, just not
        // bracketed. No return may come between BeginSequence and EndSequence, or the sequence
        // would stay open.
        ComPtr<editor::ISigbaseCommandSequence> sequence;
        if (com::FAILED(database->QueryInterface(editor::ISigbaseCommandSequence::iid, sequence.putVoid())))
            sequence.reset();
        if (sequence)
            sequence->BeginSequence();
        const std::uint32_t result = dialog.ResultId();
        com::LONG accepted = 0;
        // OK without a change writes nothing. Otherwise the legacy mode splits the result again:
        // the priority is bits 26 to 28, so 0x18FEF121 gives 6 and 0x0CF00421 gives 3.
        if (result != id) {
            if (!modes.protocolType) {
                if (priority)
                    priority->SetNumberValue((result >> 26) & 7, &accepted);
                // Compared in legacy form, so a change that this form does not carry, such as one
                // of the priority alone, leaves the message's identifier unwritten.
                if (ToLegacyId(result) != ToLegacyId(id))
                    message->SetCanId(static_cast<com::LONG>(ToLegacyId(result)), &accepted);
            } else {
                message->SetCanId(static_cast<com::LONG>(result), &accepted);
            }
        }
        if (sequence)
            sequence->EndSequence();
        return com::S_OK;
    }

private:
    // Takes the first selected item alone. The item may be a message or a node's relation to a
    // message, since the feature is registered for both lists; a relation is followed to its
    // message. Anything else gives null, and Execute then does nothing.
    static ComPtr<ISigbaseMessage> selectedMessage(com::IEnumVARIANT* selection)
    {
        com::Variant item;
        com::ULONG fetched = 0;
        if (!selection || com::FAILED(selection->Next(1, item.get(), &fetched)) || fetched != 1
            || item.get()->vt != com::VT_UNKNOWN || !item.get()->punkVal)
            return nullptr;
        ComPtr<ISigbaseMessage> message;
        if (com::SUCCEEDED(item.get()->punkVal->QueryInterface(ISigbaseMessage::iid, message.putVoid())) && message)
            return message;
        ComPtr<ISigbaseNodeTxMessage> relation;
        // The failed query was given this pointer's storage, so it is cleared before get_Message
        // uses it again.
        message.reset();
        if (com::SUCCEEDED(item.get()->punkVal->QueryInterface(ISigbaseNodeTxMessage::iid, relation.putVoid()))
            && relation && com::FAILED(relation->get_Message(message.put())))
            message.reset();
        return message;
    }
};

// Writes the station addresses of the selected nodes into the identifiers of their messages. It
// runs in the ProtocolType mode only; the legacy mode gets the same report as no J1939 mode at
// all.
class AddressFeature : public Feature<editor::kFeatureMultipleSelection | editor::kFeatureProviderCanSave
                                          | editor::kFeatureJ1939ProtocolType,
                           kNodeType, 4000>
{
public:
    com::HRESULT Execute(com::IEnumVARIANT* selection, ISigbaseDatabase2* database) override
    {
        if (!modesOf(database).protocolType) {
            Report(Text(1007));
            return com::S_OK;
        }
        if (!database)
            return com::S_OK;
        ComPtr<editor::ISigbaseCommandSequence> sequence;
        if (com::FAILED(database->QueryInterface(editor::ISigbaseCommandSequence::iid, sequence.putVoid())))
            sequence.reset();
        if (sequence)
            sequence->BeginSequence();
        // The returned vector lives until the loop ends, so the raw node pointers handed on stay
        // valid. All nodes share one command sequence.
        for (const ComPtr<ISigbaseNode>& node : selectedNodes(selection))
            AssignNodeAddresses(database, node.get());
        if (sequence)
            sequence->EndSequence();
        // Done once after the last node, so the views are not redrawn for each message changed.
        database->UpdateAllViews();
        return com::S_OK;
    }
};

/// Environment variables for the signals the selected nodes send and receive, after the user saw the
/// list. The naming texts of an earlier run stay where a definition is missing now.
class EnvVarFeature : public Feature<editor::kFeatureMultipleSelection | editor::kFeatureProviderCanSave
                                         | editor::kFeatureProviderCannotSave | editor::kFeatureJ1939ProtocolType,
                          kNodeType, 6000>
{
public:
    com::HRESULT Execute(com::IEnumVARIANT* selection, ISigbaseDatabase2* database) override
    {
        if (!modesOf(database).protocolType) {
            Report(Text(1007));
            return com::S_OK;
        }
        if (!database)
            return com::S_OK;
        // Has to come before the naming is read: ReadEnvVarNaming may create a missing template
        // definition, which a read-only database refuses. A failed read of the flag counts as
        // writable.
        com::LONG readOnly = 0;
        if (com::SUCCEEDED(database->get_ReadOnly(&readOnly)) && readOnly) {
            platform::ui::messageBox(Text(1015), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
            return com::S_OK;
        }
        // Its return value is not needed, because mNaming holds usable texts either way. The
        // member outlives the run, as the plug-in object keeps its features in one enumerator.
        ReadEnvVarNaming(database, mNaming);
        // Candidates of every selected node are gathered first, so the user answers one list;
        // declining it creates no variable.
        std::vector<EnvVarCandidate> candidates;
        for (const ComPtr<ISigbaseNode>& node : selectedNodes(selection))
            CollectEnvVarCandidates(database, node.get(), mNaming, candidates);
        if (AskToCreateEnvVars(candidates))
            CreateEnvVars(database, candidates);
        return com::S_OK;
    }

private:
    EnvVarNaming mNaming;
};

/// A handler of one event kind.
template <int Kind> class EventHandler : public com::ObjectRoot, public com::NoMemberDispatch<ISigbasePlugInEvent>
{
public:
    com::IUnknown* GetInterface(com::REFIID iid)
    {
        return com::interfaceOf<ISigbasePlugInEvent, com::IDispatch>(this, iid);
    }
    com::HRESULT get_Kind(com::LONG* kind) override
    {
        if (!kind)
            return com::E_POINTER;
        *kind = Kind;
        return com::S_OK;
    }
    // Declared without a general body: each kind needs its own specialisation below, placed before
    // get_Events instantiates the handlers. A kind without one fails at link time.
    com::HRESULT Fire(com::IUnknown* argument) override;
};

// Null for a null argument, an argument that is no configuration, or a configuration whose
// database cannot be had. Callers test the pointer and nothing else.
ComPtr<ISigbaseDatabase> databaseOfConfiguration(com::IUnknown* argument)
{
    ComPtr<editor::ISigbaseConfigurate> configuration;
    ComPtr<ISigbaseDatabase> database;
    if (argument && com::SUCCEEDED(argument->QueryInterface(editor::ISigbaseConfigurate::iid, configuration.putVoid()))
        && configuration && com::FAILED(configuration->get_Database(database.put())))
        database.reset();
    return database;
}

/// Column set-up comes first while a document opens: the modes of its database, and in the
/// ProtocolType mode the four J1939 columns of the message and node-transmitted-message lists.
template <> com::HRESULT EventHandler<editor::kEventInitColumns>::Fire(com::IUnknown* argument)
{
    const ComPtr<ISigbaseDatabase> database = databaseOfConfiguration(argument);
    // Without a database the modes are cleared, so those of an earlier document do not carry over.
    // Opening a file again replaces its entry, which picks up a changed ProtocolType.
    currentModes() = database ? DetectProtocolModes(database.get()) : ProtocolModes{};
    if (database)
        modesByFile()[databaseFile(database.get())] = currentModes();
    if (!currentModes().protocolType)
        return com::S_OK;
    ComPtr<editor::ISigbasePlugInColumns> columns;
    // The argument cannot be null at this point: the ProtocolType mode is set only after a
    // database was read from it.
    if (com::FAILED(argument->QueryInterface(editor::ISigbasePlugInColumns::iid, columns.putVoid())) || !columns)
        return com::S_OK;
    for (int k = 0; k < kColumnKinds; ++k) {
        const ColumnKind kind = static_cast<ColumnKind>(k);
        const std::string title = Text(ColumnTitleId(kind));
        if (title.empty())
            continue;
        const com::Bstr name = com::Bstr::attach(com::BstrFromAnsi(title));
        for (long type : {kMessageType, kNodeTxMessageType}) {
            // Starting at -1 keeps out an index the editor did not fill in. The index is stored
            // with its list type, and emplace leaves an entry from an earlier document untouched.
            com::LONG index = -1;
            if (com::SUCCEEDED(columns->AddColumn(name.get(), type, &index)) && index >= 0)
                columnTable().emplace(std::make_pair(type, static_cast<long>(index)), k);
        }
    }
    return com::S_OK;
}

/// One cell of a J1939 column: a part of the row's message identifier.
template <> com::HRESULT EventHandler<editor::kEventGetColumnValue>::Fire(com::IUnknown* argument)
{
    if (!argument)
        return com::S_OK;
    ComPtr<editor::ISigbasePlugInColumnData> cell;
    if (com::FAILED(argument->QueryInterface(editor::ISigbasePlugInColumnData::iid, cell.putVoid())) || !cell)
        return com::S_OK;
    ComPtr<ISigbaseDatabase> database;
    if (com::FAILED(cell->get_Database(database.put())))
        database.reset();
    // Asked of the cell's own database, since another document may have been set up after the one
    // whose list is being drawn.
    if (!modesOf(database.get()).protocolType)
        return com::S_OK;
    ComPtr<com::IUnknown> object;
    com::LONG type = 0;
    if (com::FAILED(cell->get_Object(object.put())) || !object || com::FAILED(cell->get_ObjectType(&type)))
        return com::S_OK;
    ComPtr<ISigbaseMessage> message;
    // Both lists end in a message: a message row is one itself, a node-transmitted row points to
    // one. Rows of other types get no text.
    if (type == kMessageType) {
        if (com::FAILED(object->QueryInterface(ISigbaseMessage::iid, message.putVoid())))
            return com::S_OK;
    } else if (type == kNodeTxMessageType) {
        ComPtr<ISigbaseNodeTxMessage> relation;
        if (com::FAILED(object->QueryInterface(ISigbaseNodeTxMessage::iid, relation.putVoid())) || !relation
            || com::FAILED(relation->get_Message(message.put())))
            return com::S_OK;
    } else {
        return com::S_OK;
    }
    com::LONG id = 0;
    com::LONG index = 0;
    if (!message || com::FAILED(message->get_CanId(&id)) || com::FAILED(cell->get_ColumnIndex(&index)))
        return com::S_OK;
    // An index that set-up did not record belongs to no J1939 column, so the cell stays untouched.
    const auto column = columnTable().find(std::make_pair(static_cast<long>(type), static_cast<long>(index)));
    if (column == columnTable().end())
        return com::S_OK;
    com::LONG format = 2;
    ComPtr<editor::ISigbaseDisplayOptions> options;
    if (database && com::SUCCEEDED(database->QueryInterface(editor::ISigbaseDisplayOptions::iid, options.putVoid()))
        && options)
        options->get_NumberFormat(&format);
    const std::string text
        = ColumnText(static_cast<ColumnKind>(column->second), static_cast<std::uint32_t>(id), IsJ1939Message(message.get()), format);
    const com::Bstr value = com::Bstr::attach(com::BstrFromAnsi(text));
    cell->put_Text(value.get());
    return com::S_OK;
}

/// An opened database gets the message definition "VFrameFormat" in the ProtocolType mode.
template <> com::HRESULT EventHandler<editor::kEventOpenDatabase>::Fire(com::IUnknown* argument)
{
    if (!currentModes().protocolType)
        return com::S_OK;
    // Repeated opening does no harm, because the definition is created only where it is absent.
    if (const ComPtr<ISigbaseDatabase> database = databaseOfConfiguration(argument))
        EnsureFrameFormatDefinition(database.get());
    return com::S_OK;
}

// A null argument or one without the wanted interface gives an empty pointer, which the handlers
// below pass on as null.
template <class Data> ComPtr<Data> argumentAs(com::IUnknown* argument)
{
    ComPtr<Data> data;
    if (!argument || com::FAILED(argument->QueryInterface(Data::iid, data.putVoid())))
        data.reset();
    return data;
}

// One set of dialogs serves all five edit handlers, built when the first of them fires.
WindowDialogs& windowDialogs()
{
    static WindowDialogs dialogs;
    return dialogs;
}

// This handler and the four after it share a pattern: fetch the typed data, let the matching On
// function decide and ask the user, and answer S_OK whatever came of it.
template <> com::HRESULT EventHandler<editor::kEventAssignTxMsg>::Fire(com::IUnknown* argument)
{
    const auto data = argumentAs<editor::ISigbaseNodeTxMessageData>(argument);
    OnAssignTxMessage(data.get(), currentModes().protocolType, windowDialogs());
    return com::S_OK;
}

template <> com::HRESULT EventHandler<editor::kEventRemoveTxMsg>::Fire(com::IUnknown* argument)
{
    const auto data = argumentAs<editor::ISigbaseNodeTxMessageData>(argument);
    OnRemoveTxMessage(data.get(), currentModes().protocolType, windowDialogs());
    return com::S_OK;
}

template <> com::HRESULT EventHandler<editor::kEventAssignRxSignal>::Fire(com::IUnknown* argument)
{
    const auto data = argumentAs<editor::ISigbaseNodeRxMappedSignalData>(argument);
    OnAssignRxSignal(data.get(), currentModes().protocolType, windowDialogs());
    return com::S_OK;
}

template <> com::HRESULT EventHandler<editor::kEventRemoveRxSignal>::Fire(com::IUnknown* argument)
{
    const auto data = argumentAs<editor::ISigbaseNodeRxMappedSignalData>(argument);
    OnRemoveRxSignal(data.get(), currentModes().protocolType, windowDialogs());
    return com::S_OK;
}

template <> com::HRESULT EventHandler<editor::kEventInsertNode>::Fire(com::IUnknown* argument)
{
    const auto data = argumentAs<editor::ISigbaseNodeData>(argument);
    OnInsertNode(data.get(), currentModes().protocolType, windowDialogs());
    return com::S_OK;
}

// The reference that CreateInstance returns passes to the variant, so nothing is released here. If
// creation fails the list simply lacks that entry; the callers do not look at the result.
template <class T> bool appendObject(std::vector<com::Variant>& items)
{
    com::IDispatch* object = nullptr;
    if (com::FAILED(com::Object<T>::CreateInstance(nullptr, com::IDispatch::iid, reinterpret_cast<void**>(&object))))
        return false;
    com::Variant item;
    item.get()->vt = com::VT_DISPATCH;
    item.get()->pdispVal = object;
    items.push_back(std::move(item));
    return true;
}

/// The host's services, kept while the module is loaded (the plug-in object may go before its dialogs).
ComPtr<editor::ISigbasePlugInHost>& hostServices()
{
    static ComPtr<editor::ISigbasePlugInHost> host;
    return host;
}

class J1939PlugInObject : public com::ObjectRoot, public com::NoMemberDispatch<editor::ISigbasePlugIns2>
{
public:
    com::IUnknown* GetInterface(com::REFIID iid)
    {
        return com::interfaceOf<editor::ISigbasePlugIns2, ISigbasePlugIns, com::IDispatch>(this, iid);
    }
    com::HRESULT putref_Host(editor::ISigbasePlugInHost* host) override
    {
        // The function given to SetHelpRequest captures nothing and asks for the host at each
        // call. A host set later is therefore used at once, and with a null host a help request
        // does nothing.
        hostServices() = host;
        // The dialogs' help opens the editor's help at their contexts.
        SetHelpRequest([](long context) {
            if (hostServices())
                hostServices()->ShowHelp(static_cast<com::LONG>(context));
        });
        return com::S_OK;
    }
    com::HRESULT get_Features(com::IEnumVARIANT** features) override
    {
        return Enumerator(mFeatures, features, [](std::vector<com::Variant>& items) {
            // Two objects of the same dialog, because get_Placement can name just one object type
            // per feature.
            appendObject<MessageDialogFeature<kMessageType>>(items);
            appendObject<MessageDialogFeature<kNodeTxMessageType>>(items);
            appendObject<AddressFeature>(items);
            appendObject<EnvVarFeature>(items);
        });
    }
    com::HRESULT get_Events(com::IEnumVARIANT** events) override
    {
        return Enumerator(mEvents, events, [](std::vector<com::Variant>& items) {
            appendObject<EventHandler<editor::kEventInitColumns>>(items);
            appendObject<EventHandler<editor::kEventGetColumnValue>>(items);
            appendObject<EventHandler<editor::kEventAssignRxSignal>>(items);
            appendObject<EventHandler<editor::kEventAssignTxMsg>>(items);
            appendObject<EventHandler<editor::kEventOpenDatabase>>(items);
            appendObject<EventHandler<editor::kEventRemoveTxMsg>>(items);
            appendObject<EventHandler<editor::kEventRemoveRxSignal>>(items);
            appendObject<EventHandler<editor::kEventInsertNode>>(items);
        });
    }

private:
    /// The enumerator is built on the first request and handed out again on every later one, at the
    /// position its last user left. It holds copies of the items, so it needs no owner.
    template <class Build> com::HRESULT Enumerator(ComPtr<com::IEnumVARIANT>& kept, com::IEnumVARIANT** out, Build build)
    {
        if (!out)
            return com::E_POINTER;
        *out = nullptr;
        // A failed build leaves the kept pointer empty, so the next request tries again.
        if (!kept) {
            std::vector<com::Variant> items;
            build(items);
            if (com::FAILED(com::Object<com::VariantListEnum>::CreateInstance(nullptr, com::IEnumVARIANT::iid,
                    kept.putVoid(), std::move(items), static_cast<com::IUnknown*>(nullptr))))
                return com::E_FAIL;
        }
        // This reference is the caller's; the kept one stays with the plug-in object.
        kept->AddRef();
        *out = kept.get();
        return com::S_OK;
    }

    ComPtr<com::IEnumVARIANT> mFeatures;
    ComPtr<com::IEnumVARIANT> mEvents;
};

} // namespace

com::HRESULT GetPlugInClassObject(com::REFCLSID clsid, com::REFIID iid, void** object)
{
    // The table maps the class identifier to a function that makes the factory, and it is built at
    // the first request. A further class of this module would get its own row.
    static com::ClassTable table{{CLSID_J1939PlugInObject, &com::makeClassFactory<J1939PlugInObject>}};
    return table.GetClassObject(clsid, iid, object);
}

} // namespace j1939
