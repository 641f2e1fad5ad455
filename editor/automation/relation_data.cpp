// The node relation data of events 40 to 48, and the editor's assignments and removals that offer
// themselves to the plug-ins first.
#include "editor/automation/internal/relation_data.h"

#include "editor/automation/automation.h"
#include "editor/automation/internal/object_impl.h"
#include "editor/automation/internal/topology_objects.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/relation_ad.h"
#include "editor/plugins/plugin_interfaces.h"

namespace editor::automation {

template <class Derived, class Primary>
void RelationDataObject<Derived, Primary>::Bind(VNodeAd* node, VSgbDatabase* database, VSgbDatabaseDocument* document)
{
    mNode = node;
    mDatabase = database;
    mDocument = document;
    mLink.Bind(document);
}

template <class Derived, class Primary>
template <class Body>
pcom::HRESULT RelationDataObject<Derived, Primary>::Op(Body&& body)
{
    if (!mLink.Alive())
        return pcom::E_UNEXPECTED;
    return Guarded([&]() -> pcom::HRESULT {
        Require(mDatabase != nullptr, "mpDatabase != 0", Derived::kFile);
        Require(mDocument != nullptr, "mpDocument != 0", Derived::kFile);
        return body();
    });
}

template <class Derived, class Primary>
pcom::HRESULT RelationDataObject<Derived, Primary>::get_Database(ISigbaseDatabase** database)
{
    return Op([&]() -> pcom::HRESULT {
        Require(database != nullptr, "database != 0", Derived::kFile);
        pcom::ComPtr<ISigbaseDatabase2> object = CreateDatabaseObject(*mDatabase, *mDocument);
        pcom::ComPtr<ISigbaseDatabase> typed;
        Require(object && SUCCEEDED(object.as(typed)), "(((HRESULT)(hr)) >= 0)", Derived::kFile);
        *database = typed.detach();
        return pcom::S_OK;
    });
}

template <class Derived, class Primary>
pcom::HRESULT RelationDataObject<Derived, Primary>::get_Node(ISigbaseNode** node)
{
    return Op([&]() -> pcom::HRESULT {
        Require(mNode != nullptr, "mpNode != 0", Derived::kFile);
        Require(node != nullptr, "node != 0", Derived::kFile);
        *node = NodeObject(*mNode, mDocument, Derived::kFile).detach();
        return pcom::S_OK;
    });
}

template <class Derived, class Primary>
pcom::HRESULT RelationDataObject<Derived, Primary>::put_Succeeded(pcom::LONG succeeded)
{
    mSucceeded = succeeded;
    return pcom::S_OK;
}

template <class Derived, class Primary>
pcom::HRESULT RelationDataObject<Derived, Primary>::get_Succeeded(pcom::LONG* pSucceeded)
{
    return Guarded([&]() -> pcom::HRESULT {
        Require(pSucceeded != nullptr, "pSucceeded != 0", Derived::kFile);
        *pSucceeded = mSucceeded;
        return pcom::S_OK;
    });
}

// Transmitted message.

void VSgbCOMNodeTxMessageData::Init(
    VMessageAd* message, VNodeAd* node, VSgbDatabase* database, VSgbDatabaseDocument* document)
{
    Bind(node, database, document);
    mMessage = message;
    mRelation = nullptr;
}

void VSgbCOMNodeTxMessageData::Init(VNodeTxMsgAd* relation, VSgbDatabase* database, VSgbDatabaseDocument* document)
{
    Require(relation != nullptr, "pNodeTxMsg", kFile);
    Bind(&relation->GetNodeAd(), database, document);
    mMessage = &relation->GetMessageAd();
    mRelation = relation;
}

pcom::HRESULT VSgbCOMNodeTxMessageData::get_Message(ISigbaseMessage** message)
{
    return Op([&]() -> pcom::HRESULT {
        Require(mNode != nullptr, "mpNode != 0", kFile);
        Require(mMessage != nullptr, "mpMessage != 0", kFile);
        Require(message != nullptr, "message != 0", kFile);
        *message = MessageObject(*mMessage, mDocument, kFile).detach();
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNodeTxMessageData::get_NodeTxMessage(ISigbaseNodeTxMessage** relation)
{
    return Op([&]() -> pcom::HRESULT {
        Require(mNode != nullptr, "mpNode != 0", kFile);
        Require(mMessage != nullptr, "mpMessage != 0", kFile);
        Require(mRelation != nullptr, "mpNodeTxMessage != 0", kFile);
        Require(relation != nullptr, "relation != 0", kFile);
        *relation = MakeObject<VSgbCOMNodeTxMessage, ISigbaseNodeTxMessage>(kFile, mRelation, mDocument).detach();
        return pcom::S_OK;
    });
}

// Received message signal.

void VSgbCOMNodeRxMappedSignalData::Init(
    VMessageSignalAd* messageSignal, VNodeAd* node, VSgbDatabase* database, VSgbDatabaseDocument* document)
{
    Bind(node, database, document);
    mMessageSignal = messageSignal;
    mRelation = nullptr;
}

void VSgbCOMNodeRxMappedSignalData::Init(
    VNodeRxSignalAd* relation, VSgbDatabase* database, VSgbDatabaseDocument* document)
{
    Require(relation != nullptr, "pNodeRxSignal", kFile);
    Bind(&relation->GetNodeAd(), database, document);
    mMessageSignal = &relation->GetMessageSignalAd();
    mRelation = relation;
}

template <class Body> pcom::HRESULT VSgbCOMNodeRxMappedSignalData::LinkedOp(Body&& body)
{
    return Op([&]() -> pcom::HRESULT {
        Require(mMessageSignal != nullptr, "mpMessageSignal != 0", kFile);
        Require(mNode != nullptr, "mpNode != 0", kFile);
        return body();
    });
}

pcom::HRESULT VSgbCOMNodeRxMappedSignalData::get_Node(ISigbaseNode** node)
{
    return LinkedOp([&]() -> pcom::HRESULT {
        Require(node != nullptr, "node != 0", kFile);
        *node = NodeObject(*mNode, mDocument, kFile).detach();
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNodeRxMappedSignalData::get_MessageSignal(ISigbaseMessageSignal** messageSignal)
{
    return LinkedOp([&]() -> pcom::HRESULT {
        Require(messageSignal != nullptr, "messageSignal != 0", kFile);
        *messageSignal = MessageSignalObject(*mMessageSignal, mDocument, kFile).detach();
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNodeRxMappedSignalData::get_NodeRxMappedSignal(ISigbaseNodeRxMappedSignal** relation)
{
    return LinkedOp([&]() -> pcom::HRESULT {
        Require(mRelation != nullptr, "mpNodeRxSignal != 0", kFile);
        Require(relation != nullptr, "relation != 0", kFile);
        *relation = MappedRxSignalObject(*mRelation, mDocument, kFile).detach();
        return pcom::S_OK;
    });
}

// Node.

void VSgbCOMNodeData::Init(VNodeAd* node, VSgbDatabase* database, VSgbDatabaseDocument* document)
{
    Bind(node, database, document);
}

template class RelationDataObject<VSgbCOMNodeTxMessageData, ISigbaseNodeTxMessageData>;
template class RelationDataObject<VSgbCOMNodeRxMappedSignalData, ISigbaseNodeRxMappedSignalData>;
template class RelationDataObject<VSgbCOMNodeData, ISigbaseNodeData>;

namespace {

/// Fires the event with the object as its argument (the host asks the first handler only) and
/// reads the flag it was left with.
template <class I> pcom::LONG FireAndReadFlag(int kind, const pcom::ComPtr<I>& data)
{
    FirePlugInEvent(kind, data.get());
    pcom::LONG succeeded = 0;
    const pcom::HRESULT hr = data->get_Succeeded(&succeeded);
    if (FAILED(hr))
        pcom::IssueComError(hr, data.get(), I::iid);
    return succeeded;
}

} // namespace

} // namespace editor::automation

namespace editor {

using namespace automation;

pcom::LONG OfferTxMessageAssignment(VSgbDatabaseDocument& document, VNodeAd& node, VMessageAd& message)
{
    auto data = MakeObject<VSgbCOMNodeTxMessageData, ISigbaseNodeTxMessageData>(
        VSgbCOMNodeTxMessageData::kFile, &message, &node, &document.GetDatabase(), &document);
    return FireAndReadFlag(kEventAssignTxMsg, data);
}

pcom::LONG OfferRxSignalAssignment(VSgbDatabaseDocument& document, VNodeAd& node, VMessageSignalAd& messageSignal)
{
    auto data = MakeObject<VSgbCOMNodeRxMappedSignalData, ISigbaseNodeRxMappedSignalData>(
        VSgbCOMNodeRxMappedSignalData::kFile, &messageSignal, &node, &document.GetDatabase(), &document);
    return FireAndReadFlag(kEventAssignRxSignal, data);
}

pcom::LONG OfferNodeCopy(VSgbDatabaseDocument& document, VNodeAd& node)
{
    auto data = MakeObject<VSgbCOMNodeData, ISigbaseNodeData>(
        VSgbCOMNodeData::kFile, &node, &document.GetDatabase(), &document);
    return FireAndReadFlag(kEventInsertNode, data);
}

VValidationResultSet AssignTxMessage(
    VSgbDatabaseDocument& document, VNodeAd& node, VMessageAd& message, VSgbDoneCommands* doneCommands)
{
    const bool exists = document.GetDatabase().FindRelationByIds(node, message) != nullptr;
    if (!exists && OfferTxMessageAssignment(document, node, message) != 0)
        return {};
    VNodeTxMsgAd* created = nullptr;
    return document.CreateDataAd(node, message, true, created, doneCommands);
}

pcom::LONG AnnounceTxMessageRemoval(VSgbDatabaseDocument& document, VNodeTxMsgAd& relation)
{
    auto data = MakeObject<VSgbCOMNodeTxMessageData, ISigbaseNodeTxMessageData>(
        VSgbCOMNodeTxMessageData::kFile, &relation, &document.GetDatabase(), &document);
    return FireAndReadFlag(kEventRemoveTxMsg, data);
}

pcom::LONG AnnounceRxSignalRemoval(VSgbDatabaseDocument& document, VNodeRxSignalAd& relation)
{
    auto data = MakeObject<VSgbCOMNodeRxMappedSignalData, ISigbaseNodeRxMappedSignalData>(
        VSgbCOMNodeRxMappedSignalData::kFile, &relation, &document.GetDatabase(), &document);
    return FireAndReadFlag(kEventRemoveRxSignal, data);
}

VValidationResultSet RemoveTxMessage(VSgbDatabaseDocument& document, VNodeTxMsgAd& relation, VSgbDoneCommands* doneCommands)
{
    AnnounceTxMessageRemoval(document, relation);
    return document.DeleteDataAd(relation, doneCommands);
}

VValidationResultSet AssignRxSignal(
    VSgbDatabaseDocument& document, VNodeAd& node, VMessageSignalAd& messageSignal, VSgbDoneCommands* doneCommands)
{
    const bool exists = document.GetDatabase().FindSubObject(node, messageSignal) != nullptr;
    if (!exists && OfferRxSignalAssignment(document, node, messageSignal) != 0)
        return {};
    VNodeRxSignalAd* created = nullptr;
    return document.CreateDataAd(node, messageSignal, true, created, doneCommands);
}

VValidationResultSet RemoveRxSignal(VSgbDatabaseDocument& document, VNodeRxSignalAd& relation, VSgbDoneCommands* doneCommands)
{
    AnnounceRxSignalRemoval(document, relation);
    return document.DeleteDataAd(relation, doneCommands);
}

VValidationResultSet InsertNodeCopy(
    VSgbDatabaseDocument& document, VNodeAd& node, VNodeAd*& copy, VSgbDoneCommands* doneCommands)
{
    copy = nullptr;
    if (OfferNodeCopy(document, node) != 0)
        return {};
    return document.CopyDataAd(node, copy, doneCommands);
}

} // namespace editor
