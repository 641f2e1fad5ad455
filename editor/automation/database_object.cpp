// The database object: file and state of the open database, its collections, forwarding operations,
// creations, and the command sequence, display settings and export interfaces.
#include "editor/automation/automation.h"

#include "editor/automation/internal/object_impl.h"
#include "editor/automation/internal/topology_objects.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/env_var_ad.h"
#include "editor/commands/command.h"
#include "editor/plugins/modify_rights.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/settings/accessors.h"
#include "editor/shell/settings.h"

namespace editor::automation {

namespace {

// Every check in this file reports under the name the class itself declares, so the free helpers
// and the members agree.
constexpr const char* kDbFile = VSgbCOMDatabase::kFile;

/// Asks object for I and calls one of its operations; E_INVALIDARG when it is not such an object.
template <class I, class Call> pcom::HRESULT ForwardTo(pcom::IUnknown* object, Call&& call)
{
    // A null object is an ordinary client mistake here and is answered with a code, unlike in the
    // creations, where it is a broken precondition.
    if (!object)
        return pcom::E_INVALIDARG;
    pcom::ComPtr<I> typed;
    // The interface is asked for again although the parameter is already typed, since the pointer
    // comes from a client. The ComPtr releases the extra reference on return.
    if (FAILED(object->QueryInterface(I::iid, typed.putVoid())))
        return pcom::E_INVALIDARG;
    // A failing getter counts as a broken precondition, so its own code is not returned to the
    // client as such. Any success code becomes S_OK.
    Require(SUCCEEDED(call(*typed.get())), "(((HRESULT)(hr)) >= 0)", kDbFile);
    return pcom::S_OK;
}

// Walks the list once, lets make wrap each adapter and hands the finished collection out at the
// end. The result is filled during this call, so rows created later are not added to it by this
// code. An empty list still hands out a collection.
template <class List, class Make> void FillFromList(List& list, ISigbaseCollection** collection, Make&& make)
{
    Require(collection != nullptr, "collection != 0", kDbFile);
    CollectionBuilder builder(kDbFile);
    for (auto* adapter : list)
        builder.Add(make(*adapter));
    builder.HandOut(collection);
}

} // namespace

// Keeps plain pointers without owning them. The link is bound to the document because Op relies on
// it to tell whether the pointers may still be followed.
void VSgbCOMDatabase::Init(VSgbDatabase* database, VSgbDatabaseDocument* document)
{
    mDatabase = database;
    mDocument = document;
    mLink.Bind(document);
}

// The gate in front of every operation of the class. The two flags name the members the body is
// going to follow: Save needs both, get_DatabasePath only the database, get_ReadOnly only the
// document. The link comes first, since a pointer that is not null may still belong to a closed
// document.
template <class Body> pcom::HRESULT VSgbCOMDatabase::Op(bool checkDatabase, bool checkDocument, Body&& body)
{
    if (!mLink.Alive())
        return pcom::E_UNEXPECTED;
    return Guarded([&]() -> pcom::HRESULT {
        if (checkDatabase)
            Require(mDatabase != nullptr, "mpDatabase != 0", kDbFile);
        if (checkDocument)
            Require(mDocument != nullptr, "mpDocument != 0", kDbFile);
        return body();
    });
}

// Document and connection.

pcom::HRESULT VSgbCOMDatabase::get_DatabasePath(pcom::BSTR* databasePath)
{
    return Op(true, false, [&]() -> pcom::HRESULT {
        Require(databasePath != nullptr, "databasePath != 0", kDbFile);
        *databasePath = ToBstr(mDatabase->GetFilePath());
        return pcom::S_OK;
    });
}

// A failed save is not an error of the call: it answers S_OK and reports through *success, which
// may be null. The document keeps its modified flag then, so unsaved changes stay marked.
pcom::HRESULT VSgbCOMDatabase::Save(pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        const bool saved = mDatabase->Save();
        if (saved)
            mDocument->SetModifiedFlag(false);
        if (success)
            *success = Flag(saved);
        return pcom::S_OK;
    });
}

// Closes the database but keeps this object ready for ReopenConnection. The document is optional
// here, which is why Op checks the database alone and the body tests mDocument itself.
pcom::HRESULT VSgbCOMDatabase::CloseConnection()
{
    return Op(true, false, [&]() -> pcom::HRESULT {
        if (mDocument) {
            // The list layouts are dealt with while the database is still connected and the links
            // still hold; both end further down.
            mDocument->SaveListLayouts();
            mDocument->LoadListLayouts();
            // Every object of the document loses its links; this one stays usable.
            mDocument->DropLifeToken();
            // Dropping the life token ends the link of this object too. Binding it again gives it
            // the document's present token; without this step the next call, ReopenConnection
            // included, would stop in Op with E_UNEXPECTED.
            mLink.Bind(mDocument);
        }
        mDatabase->Disconnect();
        return pcom::S_OK;
    });
}

// The call answers S_OK whether or not the connection was made, so *success is where a client sees
// the difference. It may be null when the client does not care.
pcom::HRESULT VSgbCOMDatabase::ReopenConnection(pcom::LONG readOnly, pcom::LONG* success)
{
    return Op(true, false, [&]() -> pcom::HRESULT {
        // Only the value 1 asks for read-only. Any other value, such as the -1 that COM uses for a
        // true VARIANT_BOOL, passes false to Connect. A result of type 0 means success, as in the
        // creations and deletions below.
        const VValidationResultSet result = mDatabase->Connect(readOnly == 1);
        if (success)
            *success = Flag(result.Type() == 0);
        if (mDocument)
            mDocument->LoadListLayouts();
        // The plug-ins learn of the reopened database through the editor's first document.
        if (VSgbDocument* first = GetFirstDocument())
            FireDocumentEvent(kEventOpenDatabase, *first);
        return pcom::S_OK;
    });
}

// Answers 0 when the provider of the database can save and 1 when it cannot.
pcom::HRESULT VSgbCOMDatabase::get_DbType(pcom::LONG* dbType)
{
    return Op(true, false, [&]() -> pcom::HRESULT {
        Require(dbType != nullptr, "dbType != 0", kDbFile);
        *dbType = mDatabase->ProviderCanSave() ? 0 : 1;
        return pcom::S_OK;
    });
}

// The state comes from the document and not from the database, so only the document is checked.
pcom::HRESULT VSgbCOMDatabase::get_ReadOnly(pcom::LONG* readOnly)
{
    return Op(false, true, [&]() -> pcom::HRESULT {
        Require(readOnly != nullptr, "ReadOnly != 0", kDbFile);
        *readOnly = Flag(mDocument->IsReadOnly());
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMDatabase::get_IsModified(pcom::LONG* isModified)
{
    return Op(false, true, [&]() -> pcom::HRESULT {
        Require(isModified != nullptr, "isModified != 0", kDbFile);
        *isModified = Flag(mDocument->IsModified());
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMDatabase::UpdateAllViews()
{
    return Op(false, true, [&]() -> pcom::HRESULT {
        // No sender and no hint are passed, so a client cannot narrow the update to some of the
        // views.
        mDocument->UpdateAllViews(nullptr, 0, nullptr);
        return pcom::S_OK;
    });
}

// Collections.

pcom::HRESULT VSgbCOMDatabase::get_Signals(ISigbaseCollection** collection)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        // Signals and messages go through their own typed helpers, while the collections made by
        // the macro below use CreateObjectOfType with a type number.
        FillFromList(mDatabase->GetSignalList(), collection,
            [&](VSignalAd& ad) { return SignalObject(ad, mDocument, kDbFile); });
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMDatabase::get_Messages(ISigbaseCollection** collection)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        FillFromList(mDatabase->GetMessageList(), collection,
            [&](VMessageAd& ad) { return MessageObject(ad, mDocument, kDbFile); });
        return pcom::S_OK;
    });
}

// Writes one getter per list. The type number is fixed for the whole list and is not read from the
// adapters, so it has to fit the class of the adapters the list holds. A number without an
// automation class is the editor's assertion in CreateObjectOfType.
#define SIGBASE_GENERIC_COLLECTION(operation, list, type)                                                  \
    pcom::HRESULT VSgbCOMDatabase::operation(ISigbaseCollection** collection)                             \
    {                                                                                                      \
        return Op(true, true, [&]() -> pcom::HRESULT {                                                     \
            FillFromList(mDatabase->list(), collection,                                                    \
                [&](VDataAdRoot& ad) { return CreateObjectOfType(type, ad, *mDocument); });                \
            return pcom::S_OK;                                                                             \
        });                                                                                                \
    }
// The number is the object type of the rows: 6 stands for nodes here just as it does in
// InternalCell of column_objects.cpp.
SIGBASE_GENERIC_COLLECTION(get_Nodes, GetNodeList, 6)
SIGBASE_GENERIC_COLLECTION(get_EnvVars, GetEnvVarList, 20)
SIGBASE_GENERIC_COLLECTION(get_Networks, GetNetworkList, 2)
SIGBASE_GENERIC_COLLECTION(get_ControlUnits, GetControlUnitList, 4)
SIGBASE_GENERIC_COLLECTION(get_Vehicles, GetVehicleList, 0)
SIGBASE_GENERIC_COLLECTION(get_NodeGroups, GetNodeGroupList, 14)
#undef SIGBASE_GENERIC_COLLECTION

pcom::HRESULT VSgbCOMDatabase::get_AttrDefs(ISigbaseCollection** collection)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        // The object of an attribute definition needs the database besides the document, so it
        // cannot be made by the macro above, which passes only the document.
        FillFromList(mDatabase->GetAttrDefList(), collection,
            [&](VAttrDefAd& ad) { return AttrDefObject(ad, mDatabase, mDocument, kDbFile); });
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMDatabase::get_ValueTables(ISigbaseCollection** collection)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        FillFromList(mDatabase->GetValueTableList(), collection,
            [&](VValueTableAd& ad) { return ValueTableObject(ad, mDocument, kDbFile); });
        return pcom::S_OK;
    });
}

// Forwarding: each asks the object for the interface the operation expects.

pcom::HRESULT VSgbCOMDatabase::GetValueTableOf(ISigbaseDataRoot* object, ISigbaseValueTable** table)
{
    return Op(true, true, [&]() {
        // An object that does not answer as ISigbaseDataRoot gives E_INVALIDARG and the getter is
        // not called. The same holds for each forwarding below with its own interface.
        return ForwardTo<ISigbaseDataRoot>(object, [&](ISigbaseDataRoot& o) { return o.get_ValueTable(table); });
    });
}
// The collection is the one the message object itself hands out; nothing is looked up in this
// database, so the object is not tested for belonging to it. This applies to the whole group of
// forwarding operations.
pcom::HRESULT VSgbCOMDatabase::GetMessageSignalsOfMessage(ISigbaseMessage* message, ISigbaseCollection** collection)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseMessage>(message, [&](ISigbaseMessage& o) { return o.get_MessageSignals(collection); });
    });
}
pcom::HRESULT VSgbCOMDatabase::GetMessageSignalsOfSignal(ISigbaseSignal* signal, ISigbaseCollection** collection)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseSignal>(signal, [&](ISigbaseSignal& o) { return o.get_MessageSignals(collection); });
    });
}
pcom::HRESULT VSgbCOMDatabase::GetTxSignalsOfNode(ISigbaseNode* node, ISigbaseCollection** collection)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseNode>(node, [&](ISigbaseNode& o) { return o.get_TxSignals(collection); });
    });
}
pcom::HRESULT VSgbCOMDatabase::GetRxSignalsOfNode(ISigbaseNode* node, ISigbaseCollection** collection)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseNode>(node, [&](ISigbaseNode& o) { return o.get_RxSignals(collection); });
    });
}
pcom::HRESULT VSgbCOMDatabase::GetMappedRxSignalsOfNode(ISigbaseNode* node, ISigbaseCollection** collection)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseNode>(node, [&](ISigbaseNode& o) { return o.get_MappedRxSignals(collection); });
    });
}
pcom::HRESULT VSgbCOMDatabase::GetTxMessagesOfNode(ISigbaseNode* node, ISigbaseCollection** collection)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseNode>(node, [&](ISigbaseNode& o) { return o.get_TxMessages(collection); });
    });
}
pcom::HRESULT VSgbCOMDatabase::GetMessageOfMessageSignal(ISigbaseMessageSignal* messageSignal, ISigbaseMessage** message)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseMessageSignal>(
            messageSignal, [&](ISigbaseMessageSignal& o) { return o.get_Message(message); });
    });
}
pcom::HRESULT VSgbCOMDatabase::GetDescriptionsOfValueTable(ISigbaseValueTable* table, ISigbaseCollection** collection)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseValueTable>(
            table, [&](ISigbaseValueTable& o) { return o.get_ValueDescriptions(collection); });
    });
}
pcom::HRESULT VSgbCOMDatabase::GetSignalOfMessageSignal(ISigbaseMessageSignal* messageSignal, ISigbaseSignal** signal)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseMessageSignal>(
            messageSignal, [&](ISigbaseMessageSignal& o) { return o.get_Signal(signal); });
    });
}
pcom::HRESULT VSgbCOMDatabase::GetLengthOfSignal(ISigbaseSignal* signal, pcom::LONG* length)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseSignal>(signal, [&](ISigbaseSignal& o) { return o.get_Length(length); });
    });
}
pcom::HRESULT VSgbCOMDatabase::GetCommentOfValueTable(ISigbaseValueTable* table, pcom::BSTR* comment)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseValueTable>(table, [&](ISigbaseValueTable& o) { return o.get_Comment(comment); });
    });
}
pcom::HRESULT VSgbCOMDatabase::GetSignalGroupsOfMessage(ISigbaseMessage* message, ISigbaseCollection** collection)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseMessage>(message, [&](ISigbaseMessage& o) { return o.get_SignalGroups(collection); });
    });
}
pcom::HRESULT VSgbCOMDatabase::GetIdFormatOfMessage(ISigbaseMessage* message, pcom::LONG* format)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseMessage>(message, [&](ISigbaseMessage& o) { return o.get_IdFormat(format); });
    });
}
pcom::HRESULT VSgbCOMDatabase::GetByteOrderOfSignal(ISigbaseSignal* signal, pcom::LONG* byteOrder)
{
    return Op(true, true, [&]() {
        return ForwardTo<ISigbaseSignal>(signal, [&](ISigbaseSignal& o) { return o.get_ByteOrder(byteOrder); });
    });
}

// Creations: through the open sequence (the document's undoable creation) or straight to the database.

namespace {

template <class Ad, class Class, class I, class Extra>
pcom::HRESULT CreateOfKind(VSgbDatabase& database, VSgbDatabaseDocument& document, I** object, pcom::LONG* success,
    const char* objectCheck, Extra&& bind)
{
    // The text differs per caller so that a failed check names the parameter of the operation the
    // client called.
    Require(object != nullptr, objectCheck, kDbFile);
    Require(success != nullptr, "success != 0", kDbFile);
    // The empty automation object is made before the row. If that fails, the database has not been
    // changed yet.
    pcom::Object<Class>* created = nullptr;
    Require(SUCCEEDED(CreateObject<Class>(&created)), "(((HRESULT)(hr)) >= 0)", kDbFile);
    // Gives back the creator's own reference on every way out. When the creation fails this ends
    // the unused object; on success the reference taken by InnerQueryInterface keeps it alive for
    // the client.
    struct Holder
    {
        pcom::Object<Class>* p;
        ~Holder() { p->InnerRelease(); }
    } holder { created };
    Ad* adapter = nullptr;
    // Null when no sequence is open. An open one takes the creation as an undoable command of the
    // document; without one the row goes straight into the database and leaves nothing to undo.
    VSgbDoneCommands* sequence = OpenSequence();
    VValidationResultSet result;
    if constexpr (std::is_same_v<Ad, VAttrDefAd>) {
        // Attribute definitions have the change flags of the database cleared before they are
        // created, in both branches. DeleteAttrDef does the same before it deletes. The other
        // kinds skip this step, hence the choice at compile time.
        database.ClearChangeFlags();
        result = sequence ? document.CreateDataAd(adapter, sequence) : database.CreateDataAdImp(adapter, 8);
    } else {
        result = sequence ? document.CreateDataAd(adapter, sequence) : database.CreateDataAdImp(adapter);
    }
    // A refused creation is reported by *success being 0 with S_OK, and *object is left untouched.
    // The adapter is tested as well because the steps below follow it.
    if (result.Type() != 0 || !adapter) {
        *success = 0;
        return pcom::S_OK;
    }
    // The object is bound to its row before any interface leaves this function, so a client cannot
    // get hold of an unbound one.
    bind(*created, adapter);
    pcom::ComPtr<I> handed;
    Require(SUCCEEDED(created->InnerQueryInterface(I::iid, handed.putVoid())), "(((HRESULT)(hr)) >= 0)", kDbFile);
    *object = handed.detach();
    *success = 1;
    return pcom::S_OK;
}

} // namespace

pcom::HRESULT VSgbCOMDatabase::CreateSignal(ISigbaseSignal** signal, pcom::LONG* success)
{
    return Op(true, true, [&]() {
        return CreateOfKind<VSignalAd, VSgbCOMSignal>(*mDatabase, *mDocument, signal, success, "signal != 0",
            [&](VSgbCOMSignal& o, VSignalAd* ad) { o.Init(ad, mDocument); });
    });
}

pcom::HRESULT VSgbCOMDatabase::CreateMessage(ISigbaseMessage** message, pcom::LONG* success)
{
    return Op(true, true, [&]() {
        return CreateOfKind<VMessageAd, VSgbCOMMessage>(*mDatabase, *mDocument, message, success, "message != 0",
            [&](VSgbCOMMessage& o, VMessageAd* ad) { o.Init(ad, mDocument); });
    });
}

// Passes the database to Init in addition to the document, and takes the branch of CreateOfKind
// that clears the change flags.
pcom::HRESULT VSgbCOMDatabase::CreateAttrDef(ISigbaseAttrDef** attrdef, pcom::LONG* success)
{
    return Op(true, true, [&]() {
        return CreateOfKind<VAttrDefAd, VSgbCOMAttrDef>(*mDatabase, *mDocument, attrdef, success, "attrdef != 0",
            [&](VSgbCOMAttrDef& o, VAttrDefAd* ad) { o.Init(ad, mDatabase, mDocument); });
    });
}

// The client gets the ISigbaseValueTable3 interface here, while DeleteValueTable accepts the plain
// ISigbaseValueTable.
pcom::HRESULT VSgbCOMDatabase::CreateValueTable(ISigbaseValueTable3** valueTable, pcom::LONG* success)
{
    return Op(true, true, [&]() {
        return CreateOfKind<VValueTableAd, VSgbCOMValueTable>(*mDatabase, *mDocument, valueTable, success,
            "valueTable != 0", [&](VSgbCOMValueTable& o, VValueTableAd* ad) { o.Init(ad, mDocument); });
    });
}

pcom::HRESULT VSgbCOMDatabase::CreateNode(ISigbaseNode** node, pcom::LONG* success)
{
    return Op(true, true, [&]() {
        return CreateOfKind<VNodeAd, VSgbCOMNode>(*mDatabase, *mDocument, node, success, "node != 0",
            [&](VSgbCOMNode& o, VNodeAd* ad) { o.Init(ad, mDocument); });
    });
}
pcom::HRESULT VSgbCOMDatabase::CreateEnvVar(ISigbaseEnvVar** envvar, pcom::LONG* success)
{
    return Op(true, true, [&]() {
        return CreateOfKind<VEnvVarAd, VSgbCOMEnvVar>(*mDatabase, *mDocument, envvar, success, "envvar != 0",
            [&](VSgbCOMEnvVar& o, VEnvVarAd* ad) { o.Init(ad, mDocument); });
    });
}
pcom::HRESULT VSgbCOMDatabase::CreateNetwork(ISigbaseNetwork** network, pcom::LONG* success)
{
    return Op(true, true, [&]() {
        return CreateOfKind<VNetworkAd, VSgbCOMNetwork>(*mDatabase, *mDocument, network, success, "network != 0",
            [&](VSgbCOMNetwork& o, VNetworkAd* ad) { o.Init(ad, mDocument); });
    });
}

// Places an existing signal in an existing message. The unnamed number is accepted and ignored.
// All four pointers are checked before the first lookup, so a bad call changes nothing.
pcom::HRESULT VSgbCOMDatabase::CreateMessageSignal(ISigbaseMessage* message, ISigbaseSignal* signal, pcom::LONG,
    ISigbaseMessageSignal** messageSignal, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(message != nullptr, "message != 0", kDbFile);
        Require(signal != nullptr, "signal != 0", kDbFile);
        Require(messageSignal != nullptr, "messageSignal != 0", kDbFile);
        Require(success != nullptr, "success != 0", kDbFile);
        // The client's object serves only to supply an id; the row is then searched in this
        // database. With id 5 the key is { 5, 0 }. An id without a row is a broken precondition,
        // whereas an object of another database whose id does exist here merely sets *success to
        // 0.
        VMessageAd* messageAd = mDatabase->FindMessageByKey(VSgbKey { IdOf(message, kDbFile), 0 });
        Require(messageAd != nullptr, "pMessage", kDbFile);
        VSignalAd* signalAd = mDatabase->FindSignalByKey(VSgbKey { IdOf(signal, kDbFile), 0 });
        Require(signalAd != nullptr, "pSignal", kDbFile);
        // Objects of another database do not stand for this database's rows of the same ids.
        if (!MayNameRowOf(message, *mDatabase) || !MayNameRowOf(signal, *mDatabase)) {
            *success = 0;
            return pcom::S_OK;
        }
        VMessageSignalAd* created = nullptr;
        VSgbDoneCommands* sequence = OpenSequence();
        // The overload with the sequence records the placement for undo; the direct one does not.
        // Both fill created, which is what decides the answer below, together with the result
        // type.
        const VValidationResultSet result = sequence
            ? mDocument->CreateDataAd(*messageAd, *signalAd, false, created, sequence)
            : mDatabase->CreateDataAdImp(*messageAd, *signalAd, 0, created);
        if (result.Type() != 0 || !created) {
            *success = 0;
            return pcom::S_OK;
        }
        *messageSignal = MessageSignalObject(*created, mDocument, kDbFile).detach();
        *success = 1;
        return pcom::S_OK;
    });
}

namespace {

/// The node a client's object names by its id; a missing one is a broken precondition.
VNodeAd& NodeNamedBy(ISigbaseNode* node, VSgbDatabase& database)
{
    VNodeAd* found = database.FindNodeByKey(VSgbKey { IdOf(node, kDbFile), 0 });
    // The check is what allows a reference as the result, so the callers need no null test of
    // their own.
    Require(found != nullptr, "pNode", kDbFile);
    return *found;
}

/// The message signal a client's object names through its message and signal; null when the object
/// does not answer as a message signal or this database holds no such row.
VMessageSignalAd* MessageSignalNamedBy(pcom::IUnknown* object, VSgbDatabase& database)
{
    pcom::ComPtr<ISigbaseMessageSignal> typed;
    if (!object || FAILED(object->QueryInterface(ISigbaseMessageSignal::iid, typed.putVoid())))
        return nullptr;
    pcom::ComPtr<ISigbaseMessage> message;
    pcom::ComPtr<ISigbaseSignal> signal;
    // A message signal is identified by its two ends and not by an id of its own. Failures here
    // give null instead of a failed check, so each caller picks its answer: the creation of a
    // reception returns E_POINTER, its deletion sets *success to 0.
    if (FAILED(typed->get_Message(message.put())) || FAILED(typed->get_Signal(signal.put())) || !message || !signal)
        return nullptr;
    pcom::LONG messageId = 0;
    pcom::LONG signalId = 0;
    if (FAILED(message->get_Id(&messageId)) || FAILED(signal->get_Id(&signalId)))
        return nullptr;
    // For message 5 and signal 12 the search uses the pair { 5, 0 } and { 12, 0 }. The order
    // matters: message first, signal second.
    return database.FindItem(VSgbKey { messageId, 0 }, VSgbKey { signalId, 0 });
}

/// Hands the created relation out as I through a new object of class Obj, or answers 0.
template <class Obj, class I, class Ad>
pcom::HRESULT HandOutRelation(const VValidationResultSet& result, Ad* created, VSgbDatabaseDocument& document,
    I** relation, pcom::LONG* success)
{
    // relation and success are written without a check, so the callers have to test both before
    // they create anything. On a refused creation *relation stays as it was.
    if (result.Type() != 0 || !created) {
        *success = 0;
        return pcom::S_OK;
    }
    *relation = MakeObject<Obj, I>(kDbFile, created, &document).detach();
    *success = 1;
    return pcom::S_OK;
}

} // namespace

// Makes the node a receiver of the message signal. The two arguments fail differently: a node
// missing from this database is a broken precondition, while a message signal that cannot be
// resolved returns E_POINTER and leaves *success unset.
pcom::HRESULT VSgbCOMDatabase::CreateNodeRxMappedSignal(ISigbaseNode* node, ISigbaseMessageSignal* messageSignal,
    ISigbaseNodeRxMappedSignal** nodeRxMappedSignal, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(node != nullptr, "node != 0", kDbFile);
        Require(messageSignal != nullptr, "messageSignal != 0", kDbFile);
        Require(nodeRxMappedSignal != nullptr, "nodeRxMappedSignal != 0", kDbFile);
        Require(success != nullptr, "success != 0", kDbFile);
        VNodeAd& nodeAd = NodeNamedBy(node, *mDatabase);
        VMessageSignalAd* placement = MessageSignalNamedBy(messageSignal, *mDatabase);
        if (!placement)
            return pcom::E_POINTER;
        // Tested after the lookups, because equal ids in two databases would otherwise bind the
        // relation to rows the client did not mean.
        if (!MayNameRowOf(node, *mDatabase) || !MayNameRowOf(messageSignal, *mDatabase)) {
            *success = 0;
            return pcom::S_OK;
        }
        VNodeRxSignalAd* created = nullptr;
        VSgbDoneCommands* sequence = OpenSequence();
        const VValidationResultSet result = sequence
            ? mDocument->CreateDataAd(nodeAd, *placement, false, created, sequence)
            : mDatabase->CreateDataAdImp(nodeAd, *placement, created);
        return HandOutRelation<VSgbCOMNodeRxMappedSignal>(result, created, *mDocument, nodeRxMappedSignal, success);
    });
}

// Links node and message directly. The body fires no assignment event of its own, unlike
// AssignTxMessage declared in automation.h, which offers the change to the plug-ins first.
pcom::HRESULT VSgbCOMDatabase::CreateNodeTxMessage(
    ISigbaseNode* node, ISigbaseMessage* message, ISigbaseNodeTxMessage** nodeTxMessage, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(node != nullptr, "node != 0", kDbFile);
        Require(message != nullptr, "message != 0", kDbFile);
        Require(nodeTxMessage != nullptr, "nodeTxMessage != 0", kDbFile);
        Require(success != nullptr, "success != 0", kDbFile);
        VMessageAd* messageAd = mDatabase->FindMessageByKey(VSgbKey { IdOf(message, kDbFile), 0 });
        Require(messageAd != nullptr, "pMessage", kDbFile);
        VNodeAd& nodeAd = NodeNamedBy(node, *mDatabase);
        if (!MayNameRowOf(node, *mDatabase) || !MayNameRowOf(message, *mDatabase)) {
            *success = 0;
            return pcom::S_OK;
        }
        VNodeTxMsgAd* created = nullptr;
        VSgbDoneCommands* sequence = OpenSequence();
        const VValidationResultSet result = sequence
            ? mDocument->CreateDataAd(nodeAd, *messageAd, false, created, sequence)
            : mDatabase->CreateDataAdImp(nodeAd, *messageAd, created);
        return HandOutRelation<VSgbCOMNodeTxMessage>(result, created, *mDocument, nodeTxMessage, success);
    });
}

// Both creation overloads take the network before the node. The one of the document has no extra
// flag, unlike its overloads for the other relations.
pcom::HRESULT VSgbCOMDatabase::CreateNetworkNode(
    ISigbaseNetwork* network, ISigbaseNode* node, ISigbaseNetworkNode** networkNode, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(network != nullptr, "network != 0", kDbFile);
        Require(node != nullptr, "node != 0", kDbFile);
        Require(networkNode != nullptr, "networkNode != 0", kDbFile);
        Require(success != nullptr, "success != 0", kDbFile);
        VNodeAd& nodeAd = NodeNamedBy(node, *mDatabase);
        VNetworkAd* networkAd = mDatabase->FindNetworkByKey(VSgbKey { IdOf(network, kDbFile), 0 });
        Require(networkAd != nullptr, "pNetwork", kDbFile);
        if (!MayNameRowOf(node, *mDatabase) || !MayNameRowOf(network, *mDatabase)) {
            *success = 0;
            return pcom::S_OK;
        }
        VNetworkNodeAd* created = nullptr;
        VSgbDoneCommands* sequence = OpenSequence();
        const VValidationResultSet result = sequence ? mDocument->CreateDataAd(*networkAd, nodeAd, created, sequence)
                                                     : mDatabase->CreateDataAdImp(*networkAd, nodeAd, created);
        return HandOutRelation<VSgbCOMNetworkNode>(result, created, *mDocument, networkNode, success);
    });
}

// Deletions: through the open sequence (the document's undoable deletion with everything that refers
// to the object), or at once. The immediate deletion takes the dependents along as well, through a
// list of commands that is dropped instead of registered, so nothing can be undone.

namespace {

template <class Ad> pcom::LONG DeleteByRule(VSgbDatabaseDocument& document, Ad& object)
{
    // With a sequence open the deletion becomes part of it and can be undone together with the
    // other steps. The branch below calls the same DeleteDataAd, so the same dependents go in both
    // cases.
    if (VSgbDoneCommands* sequence = OpenSequence())
        return Flag(document.DeleteDataAd(object, sequence).Type() == 0);
    // The list lives only until this function returns, so the commands collected in it end with
    // the call.
    VSgbDoneCommands dropped(TheCommandManager());
    return Flag(document.DeleteDataAd(object, &dropped).Type() == 0);
}

/// The row a client's object names by its id in this database; null when none, or when the object
/// stands for a row of another database.
template <class Find>
auto RowNamedBy(pcom::IUnknown* object, VSgbDatabase& database, Find&& find) -> decltype(find(VSgbKey {}))
{
    pcom::LONG id = 0;
    // An object that cannot supply an id is a broken precondition. An id without a row is not:
    // that gives null, and the deletions turn it into *success = 0.
    Require(IdOfAny(object, id), "(((HRESULT)(hr)) >= 0)", kDbFile);
    auto* row = find(VSgbKey { id, 0 });
    // Finding a row is not enough, since an object of another database can carry the same id. Such
    // an object also gives null, so the row of this database is left alone.
    return row && MayNameRowOf(object, database) ? row : nullptr;
}

} // namespace

pcom::HRESULT VSgbCOMDatabase::DeleteSignal(ISigbaseSignal* signal, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(signal != nullptr, "signal != 0", kDbFile);
        Require(success != nullptr, "success != 0", kDbFile);
        // The lambda decides which table is searched and thereby the type of the row. Ids are
        // looked up per kind, so passing the lookup of another kind would find an unrelated row.
        VSignalAd* row = RowNamedBy(signal, *mDatabase, [&](const VSgbKey& key) { return mDatabase->FindSignalByKey(key); });
        *success = row ? DeleteByRule(*mDocument, *row) : 0;
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMDatabase::DeleteMessage(ISigbaseMessage* message, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(message != nullptr, "message != 0", kDbFile);
        Require(success != nullptr, "success != 0", kDbFile);
        VMessageAd* row
            = RowNamedBy(message, *mDatabase, [&](const VSgbKey& key) { return mDatabase->FindMessageByKey(key); });
        *success = row ? DeleteByRule(*mDocument, *row) : 0;
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMDatabase::DeleteNode(ISigbaseNode* node, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(node != nullptr, "node != 0", kDbFile);
        Require(success != nullptr, "success != 0", kDbFile);
        VNodeAd* row = RowNamedBy(node, *mDatabase,
            [&](const VSgbKey& key) { return mDatabase->FindNodeByKey(key); });
        *success = row ? DeleteByRule(*mDocument, *row) : 0;
        return pcom::S_OK;
    });
}

// Deletes the network found by id, with S_OK and *success = 0 when this database has none or the
// object belongs to another one.
pcom::HRESULT VSgbCOMDatabase::DeleteNetwork(ISigbaseNetwork* network, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(network != nullptr, "network != 0", kDbFile);
        Require(success != nullptr, "success != 0", kDbFile);
        VNetworkAd* row = RowNamedBy(network, *mDatabase,
            [&](const VSgbKey& key) { return mDatabase->FindNetworkByKey(key); });
        *success = row ? DeleteByRule(*mDocument, *row) : 0;
        return pcom::S_OK;
    });
}

// Attribute definitions are found by name and not by id, so this deletion cannot use RowNamedBy
// and makes the ownership test itself.
pcom::HRESULT VSgbCOMDatabase::DeleteAttrDef(ISigbaseAttrDef* attrdef, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(attrdef != nullptr, "attrdef != 0", kDbFile);
        Require(success != nullptr, "success != 0", kDbFile);
        pcom::BSTR name = nullptr;
        Require(SUCCEEDED(attrdef->get_Name(&name)), "(((HRESULT)(hr)) >= 0)", kDbFile);
        // The name is copied before the string received from get_Name is freed; the lookup works
        // on the copy.
        const std::string narrow = FromBstr(name);
        pcom::SysFreeString(name);
        VAttrDefAd* row = mDatabase->FindAttrDef(narrow);
        if (!row || !MayNameRowOf(attrdef, *mDatabase)) {
            *success = 0;
            return pcom::S_OK;
        }
        // Done only once the row is certain, so a call that deletes nothing leaves the change
        // flags as they are.
        mDatabase->ClearChangeFlags();
        *success = DeleteByRule(*mDocument, *row);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMDatabase::DeleteValueTable(ISigbaseValueTable* valueTable, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(valueTable != nullptr, "valueTable != 0", kDbFile);
        Require(success != nullptr, "success != 0", kDbFile);
        VValueTableAd* row
            = RowNamedBy(valueTable, *mDatabase, [&](const VSgbKey& key) { return mDatabase->FindValueTable(key); });
        *success = row ? DeleteByRule(*mDocument, *row) : 0;
        return pcom::S_OK;
    });
}

// Finds the row by the ids of its message and its signal. An object that cannot name both ends
// gives E_POINTER with *success unset; two valid ends without a row between them give S_OK and 0.
pcom::HRESULT VSgbCOMDatabase::DeleteMessageSignal(ISigbaseMessageSignal* ipMessageSignal, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(ipMessageSignal != nullptr, "ipMessageSignal != 0", kDbFile);
        Require(success != nullptr, "success != 0", kDbFile);
        pcom::ComPtr<ISigbaseMessageSignal> relation;
        // Asks the object itself for the interface instead of relying on the parameter type, and
        // works through that pointer from here on.
        if (FAILED(ipMessageSignal->QueryInterface(ISigbaseMessageSignal::iid, relation.putVoid())))
            return pcom::E_POINTER;
        pcom::ComPtr<ISigbaseMessage> message;
        pcom::ComPtr<ISigbaseSignal> signal;
        if (FAILED(relation->get_Message(message.put())) || FAILED(relation->get_Signal(signal.put())) || !message
            || !signal)
            return pcom::E_POINTER;
        VMessageSignalAd* row = mDatabase->FindItem(VSgbKey { IdOf(message.get(), kDbFile), 0 },
            VSgbKey { IdOf(signal.get(), kDbFile), 0 });
        *success = row && MayNameRowOf(ipMessageSignal, *mDatabase) ? DeleteByRule(*mDocument, *row) : 0;
        return pcom::S_OK;
    });
}

namespace {

/// The id of an end a relation object hands out; null or a failing call: false.
template <class I, class Get> bool EndIdOf(Get&& get, pcom::LONG& id)
{
    // The end is held just long enough to read its id and is released on return. The callers
    // search their rows by the id, not through this object.
    pcom::ComPtr<I> end;
    if (FAILED(get(end.put())) || !end)
        return false;
    return SUCCEEDED(end->get_Id(&id));
}

} // namespace

// The reception is named by its node and its message signal, and the latter again by message and
// signal, so three ids lead to the row. Ends that the relation object cannot supply give
// E_POINTER.
pcom::HRESULT VSgbCOMDatabase::DeleteNodeRxMappedSignal(ISigbaseNodeRxMappedSignal* ipNodeRxMappedSignal, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(ipNodeRxMappedSignal != nullptr, "ipNodeRxMappedSignal != 0", kDbFile);
        Require(success != nullptr, "success != 0", kDbFile);
        pcom::ComPtr<ISigbaseNodeRxMappedSignal> relation;
        if (FAILED(ipNodeRxMappedSignal->QueryInterface(ISigbaseNodeRxMappedSignal::iid, relation.putVoid())))
            return pcom::E_POINTER;
        pcom::LONG nodeId = 0;
        if (!EndIdOf<ISigbaseNode>([&](ISigbaseNode** out) { return relation->get_Node(out); }, nodeId))
            return pcom::E_POINTER;
        pcom::ComPtr<ISigbaseMessageSignal> placement;
        if (FAILED(relation->get_MessageSignal(placement.put())) || !placement)
            return pcom::E_POINTER;
        VNodeAd* nodeAd = mDatabase->FindNodeByKey(VSgbKey { nodeId, 0 });
        VMessageSignalAd* messageSignalAd = MessageSignalNamedBy(placement.get(), *mDatabase);
        // FindSubObject takes references, so both ends have to be found first. If either is
        // missing the relation cannot exist here, and *success becomes 0.
        VNodeRxSignalAd* row = nodeAd && messageSignalAd ? mDatabase->FindSubObject(*nodeAd, *messageSignalAd) : nullptr;
        *success = row && MayNameRowOf(ipNodeRxMappedSignal, *mDatabase) ? DeleteByRule(*mDocument, *row) : 0;
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMDatabase::DeleteNodeTxMessage(ISigbaseNodeTxMessage* nodeTxMessage, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(success != nullptr, "success != 0", kDbFile);
        pcom::ComPtr<ISigbaseNodeTxMessage> relation;
        // A null relation answers E_POINTER here, where the deletions above treat a null object as
        // a broken precondition. DeleteNetworkNode does the same as this one.
        if (!nodeTxMessage || FAILED(nodeTxMessage->QueryInterface(ISigbaseNodeTxMessage::iid, relation.putVoid())))
            return pcom::E_POINTER;
        pcom::LONG nodeId = 0;
        pcom::LONG messageId = 0;
        if (!EndIdOf<ISigbaseNode>([&](ISigbaseNode** out) { return relation->get_Node(out); }, nodeId)
            || !EndIdOf<ISigbaseMessage>([&](ISigbaseMessage** out) { return relation->get_Message(out); }, messageId))
            return pcom::E_POINTER;
        VNodeAd* nodeAd = mDatabase->FindNodeByKey(VSgbKey { nodeId, 0 });
        VMessageAd* messageAd = mDatabase->FindMessageByKey(VSgbKey { messageId, 0 });
        // The two rows are looked up first because the relation is searched through its adapters;
        // a missing one simply means there is nothing to delete.
        VNodeTxMsgAd* row = nodeAd && messageAd ? mDatabase->FindRelationByIds(*nodeAd, *messageAd) : nullptr;
        *success = row && MayNameRowOf(nodeTxMessage, *mDatabase) ? DeleteByRule(*mDocument, *row) : 0;
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMDatabase::DeleteNetworkNode(ISigbaseNetworkNode* networkNode, pcom::LONG* success)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(success != nullptr, "success != 0", kDbFile);
        pcom::ComPtr<ISigbaseNetworkNode> relation;
        if (!networkNode || FAILED(networkNode->QueryInterface(ISigbaseNetworkNode::iid, relation.putVoid())))
            return pcom::E_POINTER;
        pcom::LONG nodeId = 0;
        pcom::LONG networkId = 0;
        if (!EndIdOf<ISigbaseNode>([&](ISigbaseNode** out) { return relation->get_Node(out); }, nodeId)
            || !EndIdOf<ISigbaseNetwork>([&](ISigbaseNetwork** out) { return relation->get_Network(out); }, networkId))
            return pcom::E_POINTER;
        // This search takes the keys themselves, so neither the network nor the node is looked up
        // beforehand. The network key comes first.
        VNetworkNodeAd* row = mDatabase->FindNetworkNode(VSgbKey { networkId, 0 }, VSgbKey { nodeId, 0 });
        *success = row && MayNameRowOf(networkNode, *mDatabase) ? DeleteByRule(*mDocument, *row) : 0;
        return pcom::S_OK;
    });
}

// Reserved operations: the member checks, then E_NOTIMPL without touching an argument.
#define SIGBASE_RESERVED(operation, parameters)                                                            \
    pcom::HRESULT VSgbCOMDatabase::operation parameters                                                    \
    {                                                                                                      \
        return Op(true, true, [&]() { return pcom::E_NOTIMPL; });                                          \
    }
// The parameter list is passed in its own parentheses, so that the commas inside it do not split
// it into several macro arguments. The pointers are unnamed: a client finds its *success and
// object variables unchanged.
SIGBASE_RESERVED(CreateReservedObject1, (pcom::IUnknown**, pcom::LONG*))
SIGBASE_RESERVED(CreateReservedObject2, (pcom::IUnknown**, pcom::LONG*))
SIGBASE_RESERVED(DeleteReservedObject1, (pcom::IUnknown*, pcom::LONG*))
SIGBASE_RESERVED(DeleteReservedObject2, (pcom::IUnknown*, pcom::LONG*))
SIGBASE_RESERVED(DeleteReservedObject3, (pcom::IUnknown*, pcom::LONG*))
SIGBASE_RESERVED(CreateReservedRelation1, (pcom::IUnknown*, pcom::IUnknown*, pcom::IUnknown**, pcom::LONG*))
SIGBASE_RESERVED(CreateReservedRelation2, (pcom::IUnknown*, pcom::IUnknown*, pcom::IUnknown**, pcom::LONG*))
SIGBASE_RESERVED(CreateReservedRelation3, (pcom::IUnknown*, pcom::IUnknown*, pcom::IUnknown**, pcom::LONG*))
SIGBASE_RESERVED(CreateReservedRelation4, (pcom::IUnknown*, pcom::IUnknown*, pcom::IUnknown**, pcom::LONG*))
SIGBASE_RESERVED(CreateReservedRelation5, (pcom::IUnknown*, pcom::IUnknown*, pcom::IUnknown**, pcom::LONG*))
SIGBASE_RESERVED(CreateReservedRelation6, (pcom::IUnknown*, pcom::IUnknown*, pcom::IUnknown**, pcom::LONG*))
SIGBASE_RESERVED(DeleteReservedRelation1, (pcom::IUnknown*, pcom::LONG*))
SIGBASE_RESERVED(DeleteReservedRelation2, (pcom::IUnknown*, pcom::LONG*))
SIGBASE_RESERVED(DeleteReservedRelation3, (pcom::IUnknown*, pcom::LONG*))
SIGBASE_RESERVED(DeleteReservedRelation4, (pcom::IUnknown*, pcom::LONG*))
SIGBASE_RESERVED(DeleteReservedRelation5, (pcom::IUnknown*, pcom::LONG*))
SIGBASE_RESERVED(DeleteReservedRelation6, (pcom::IUnknown*, pcom::LONG*))
#undef SIGBASE_RESERVED

// Command sequence.

pcom::HRESULT VSgbCOMDatabase::BeginSequence()
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        // OpenSequence takes no document, so the open sequence is shared state and not a member of
        // this object. Creations and deletions called through any database object pick it up until
        // it is ended.
        BeginSequenceOn(*mDocument);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMDatabase::EndSequence()
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        // The namespace has to be written out. Inside the class the bare name finds this member
        // first, and the call would repeat itself without end.
        automation::EndSequence();
        return pcom::S_OK;
    });
}

// Display settings.

pcom::HRESULT VSgbCOMDatabase::Setting(pcom::LONG* value, const char* check, const std::function<pcom::LONG()>& read)
{
    // The frame for the display settings: check the out pointer, then run the accessor the caller
    // supplies. The values come from the editor's settings and not from the database, yet the
    // object still has to be alive and bound.
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(value != nullptr, check, kDbFile);
        GetEditorAppSettings();
        *value = read();
        return pcom::S_OK;
    });
}

// The setting goes out as its plain number, so the values behind the accessor are part of what
// clients depend on; renumbering them would change what plug-ins read.
pcom::HRESULT VSgbCOMDatabase::get_NumberFormat(pcom::LONG* value)
{
    return Setting(value, "value != 0", [] { return static_cast<pcom::LONG>(GetNumberFormat()); });
}
pcom::HRESULT VSgbCOMDatabase::get_MotSigDisplayFormat(pcom::LONG* value)
{
    return Setting(value, "value != 0", [] { return static_cast<pcom::LONG>(GetMotSigDisplayFormat()); });
}
pcom::HRESULT VSgbCOMDatabase::get_IntelSigDisplayFormat(pcom::LONG* value)
{
    return Setting(value, "value != 0", [] { return static_cast<pcom::LONG>(GetIntelSigDisplayFormat()); });
}
// A yes-or-no setting, converted with Flag instead of a cast, like the two attribute display
// settings below.
pcom::HRESULT VSgbCOMDatabase::get_UseInvertedLayoutIndexing(pcom::LONG* value)
{
    return Setting(value, "value != 0", [] { return Flag(GetUseInvertedLayoutIndexing()); });
}
pcom::HRESULT VSgbCOMDatabase::get_SignalSorting(pcom::LONG* value)
{
    return Setting(value, "value != 0", [] { return static_cast<pcom::LONG>(GetSignalSorting()); });
}
pcom::HRESULT VSgbCOMDatabase::get_IntAttribDisplayFormat(pcom::LONG* value)
{
    return Setting(value, "value != 0", [] { return Flag(GetIntAttribDisplayFormat()); });
}
pcom::HRESULT VSgbCOMDatabase::get_HexAttribDisplayFormat(pcom::LONG* value)
{
    return Setting(value, "value != 0", [] { return Flag(GetHexAttribDisplayFormat()); });
}

// Export.

pcom::HRESULT VSgbCOMDatabase::ExportReserved1(pcom::IUnknown*, pcom::BSTR, pcom::LONG, pcom::LONG*)
{
    // The object must still be alive to get this answer; after the document is gone E_UNEXPECTED
    // comes first. The arguments are not looked at.
    return Op(true, true, [&]() { return pcom::E_NOTIMPL; });
}
pcom::HRESULT VSgbCOMDatabase::ExportReserved2(pcom::IUnknown*, pcom::BSTR, pcom::LONG, pcom::LONG*)
{
    return Op(true, true, [&]() { return pcom::E_NOTIMPL; });
}
pcom::HRESULT VSgbCOMDatabase::ExportReserved3(pcom::IUnknown*, pcom::LONG*)
{
    return Op(true, true, [&]() { return pcom::E_NOTIMPL; });
}

// The common body of ExportControlUnit and ExportNode. check and queryCheck carry the parameter
// names of the caller into the failed checks, and node picks the table to search. The file name is
// not used.
pcom::HRESULT VSgbCOMDatabase::Export(pcom::IUnknown* object, const char* check, pcom::REFIID iid,
    const char* queryCheck, pcom::BSTR, pcom::LONG format, pcom::LONG* failed, bool node)
{
    return Op(true, true, [&]() -> pcom::HRESULT {
        Require(object != nullptr, check, kDbFile);
        // Decided before the object is queried, so an unsupported format gives this code even for
        // an object of the wrong kind. *failed is not written then.
        if (format != 1)
            return pcom::CO_E_NOT_SUPPORTED;
        pcom::ComPtr<pcom::IUnknown> typed;
        const pcom::HRESULT hr = object->QueryInterface(iid, typed.putVoid());
        // An object of the wrong kind is a broken precondition, while any other failure of the
        // query is passed back to the client unchanged.
        Require(hr != pcom::E_NOINTERFACE, queryCheck, kDbFile);
        if (FAILED(hr))
            return hr;
        pcom::LONG id = 0;
        Require(IdOfAny(typed.get(), id), "(((HRESULT)(hr)) >= 0)", kDbFile);
        const VSgbKey key { id, 0 };
        // The casts bring both lookups to the common base class, without which the conditional
        // expression would have two unrelated pointer types.
        VDataAdRoot* found = node ? static_cast<VDataAdRoot*>(mDatabase->FindNodeByKey(key))
                                  : static_cast<VDataAdRoot*>(mDatabase->FindControlUnitByKey(key));
        // No database file of the ZOD kind can be written here: the export fails, as a foreign object.
        (void)found;
        *failed = 1;
        return pcom::S_OK;
    });
}

// With format 1 and a proper control unit object the outcome is S_OK with *failed set to 1, so a
// client has to read *failed and not just the returned code.
pcom::HRESULT VSgbCOMDatabase::ExportControlUnit(ISigbaseControlUnit* pECU, pcom::BSTR file, pcom::LONG format, pcom::LONG* failed)
{
    return Export(pECU, "pECU != 0", IID_ISigbaseControlUnit, "pxEcu != 0", file,
        format, failed, false);
}

pcom::HRESULT VSgbCOMDatabase::ExportNode(ISigbaseNode* pISigbaseNode, pcom::BSTR file, pcom::LONG format, pcom::LONG* failed)
{
    return Export(pISigbaseNode, "pISigbaseNode != 0", IID_ISigbaseNode, "pxNode != 0",
        file, format, failed, true);
}

} // namespace editor::automation
