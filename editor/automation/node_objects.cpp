// The node object with its value evaluation, the node's signal relations, its mapped received
// signals with their transmitting nodes, and its transmitted messages.
#include "editor/automation/internal/topology_objects.h"

#include "editor/automation/internal/object_impl.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"

namespace editor::automation {

namespace {

template <class Obj, class I, class List>
void FillNodeCollection(const List& list, VSgbDatabaseDocument* document, ISigbaseCollection** collection, const char* file)
{
    Require(collection != nullptr, "collection != 0", file);
    CollectionBuilder builder(file);
    for (auto* adapter : list)
        builder.Add(MakeObject<Obj, I>(file, adapter, document));
    builder.HandOut(collection);
}

/// A client's call that must succeed: its failure ends the operation with its code.
void CheckedCall(pcom::HRESULT hr)
{
    if (FAILED(hr))
        throw pcom::ComError(hr);
}

/// What a client's mapped received signal stands for in a database.
struct ResolvedReception
{
    VMessageSignalAd* messageSignal = nullptr;
    VNodeAd* receiver = nullptr;
};

ResolvedReception ResolveReception(pcom::IUnknown* nodeMappedRxSig, VSgbDatabase& database, const char* file)
{
    Require(nodeMappedRxSig != nullptr, "nodeMappedRxSig", file);
    pcom::ComPtr<ISigbaseNodeRxMappedSignal> mapped;
    if (FAILED(nodeMappedRxSig->QueryInterface(ISigbaseNodeRxMappedSignal::iid, mapped.putVoid())))
        throw pcom::ComError(pcom::E_POINTER);
    pcom::ComPtr<ISigbaseMessageSignal> messageSignal;
    CheckedCall(mapped->get_MessageSignal(messageSignal.put()));
    Require(messageSignal.get() != nullptr, "pxMsgSig != 0", file);
    pcom::ComPtr<ISigbaseMessage> message;
    pcom::ComPtr<ISigbaseSignal> signal;
    CheckedCall(messageSignal->get_Message(message.put()));
    CheckedCall(messageSignal->get_Signal(signal.put()));
    Require(message.get() != nullptr, "pxMsg != 0", file);
    Require(signal.get() != nullptr, "pxSig != 0", file);
    pcom::LONG messageId = 0;
    pcom::LONG signalId = 0;
    CheckedCall(message->get_Id(&messageId));
    CheckedCall(signal->get_Id(&signalId));
    ResolvedReception result;
    const VSgbKey messageKey { messageId, 0 };
    const VSgbKey signalKey { signalId, 0 };
    result.messageSignal = database.FindItem(messageKey, signalKey);
    if (!result.messageSignal) {
        // A subsignal received through its packet signal: the mapping that stands for it.
        for (VVirtMessageSignalAd* virtualSignal : database.GetVirtMessageSignalList()) {
            if (!virtualSignal->Matches(messageKey, signalKey))
                continue;
            result.messageSignal = dynamic_cast<VMessageSignalAd*>(database.GetMessageSignalProxy(*virtualSignal));
            if (result.messageSignal)
                break;
        }
    }
    Require(result.messageSignal != nullptr, "pMessageSignalAd", file);
    pcom::ComPtr<ISigbaseNode> node;
    CheckedCall(mapped->get_Node(node.put()));
    Require(node.get() != nullptr, "pxNode != 0", file);
    pcom::LONG nodeId = 0;
    CheckedCall(node->get_Id(&nodeId));
    result.receiver = database.FindNodeByKey(VSgbKey { nodeId, 0 });
    Require(result.receiver != nullptr, "pRxNodeAd", file);
    return result;
}

VValueTableAd& ResolveValueTable(ISigbaseValueTable* valueTable, VSgbDatabase& database, const char* file)
{
    Require(valueTable != nullptr, "valueTable", file);
    pcom::LONG id = 0;
    CheckedCall(valueTable->get_Id(&id));
    VValueTableAd* found = database.FindValueTable(VSgbKey { id, 0 });
    Require(found != nullptr, "pValueTableAd", file);
    return *found;
}

} // namespace

// Node.

pcom::HRESULT VSgbCOMNode::SetName(pcom::BSTR name, pcom::LONG* accepted)
{
    const std::string text = FromBstr(name);
    return ChangeByRule(accepted, [&](VNodeAd& copy) { return copy.SetName(text); });
}

pcom::HRESULT VSgbCOMNode::get_MappedRxSignals(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        Require(collection != nullptr, "collection != 0", kFile);
        VSgbDatabase& database = *mAd->GetDatabase();
        CollectionBuilder builder(kFile);
        for (VNodeRxSignalAd* reception : database.CollectNodeRxSignalsOfNode(*mAd)) {
            builder.Add(MappedRxSignalObject(*reception, mDocument, kFile));
            std::vector<VVirtNodeRxSignalAd*> virtuals;
            for (VVirtNodeRxSignalAd* place : database.CollectVirtNodeRxSignalsOf(*reception, virtuals))
                builder.Add(VirtualMappedRxSignalObject(*place, mDocument, kFile));
        }
        builder.HandOut(collection);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNode::get_TxMessages(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        std::vector<VNodeTxMsgAd*> relations;
        FillNodeCollection<VSgbCOMNodeTxMessage, ISigbaseNodeTxMessage>(
            mAd->GetDatabase()->CollectNodeTxMsgsOfNode(*mAd, relations), mDocument, collection, kFile);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNode::get_TxSignals(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        FillNodeCollection<VSgbCOMNodeTxSignal, ISigbaseNodeTxSignal>(
            mAd->GetDatabase()->CollectNodeTxSigsMatching(*mAd), mDocument, collection, kFile);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNode::get_RxSignals(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        FillNodeCollection<VSgbCOMNodeRxSignal, ISigbaseNodeRxSignal>(
            mAd->GetDatabase()->CollectNodeRxSigsMatching(*mAd), mDocument, collection, kFile);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNode::get_ControlUnitNodes(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        FillNodeCollection<VSgbCOMControlUnitNode, ISigbaseControlUnitNode>(
            mAd->GetDatabase()->CollectRelationsReferring(*mAd), mDocument, collection, kFile);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNode::get_NetworkNodes(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        std::vector<VNetworkNodeAd*> work;
        FillNodeCollection<VSgbCOMNetworkNode, ISigbaseNetworkNode>(
            mAd->GetDatabase()->CollectNetworkNodesOf(*mAd, work), mDocument, collection, kFile);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNode::get_Comment(pcom::BSTR* comment)
{
    return Op([&]() -> pcom::HRESULT {
        Require(comment != nullptr, "comment != 0", kFile);
        *comment = ToBstr(mAd->GetComment());
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNode::SetComment(pcom::BSTR comment, pcom::LONG* accepted)
{
    const std::string text = FromBstr(comment);
    return ChangeByRule(accepted, [&](VNodeAd& copy) { return copy.SetComment(text); });
}

// Value evaluation: this node transmits, the mapped signal names the receiver.

template <class Body> pcom::HRESULT VSgbCOMNode::EvaluationOp(Body&& body)
{
    return DocOp([&]() -> pcom::HRESULT {
        VSgbDatabase* database = mAd->GetDatabase();
        Require(database != nullptr, "pDatabase", kFile);
        if (!database->HasVTEntryTable())
            return pcom::CO_E_NOT_SUPPORTED;
        return body(*database);
    });
}

pcom::HRESULT VSgbCOMNode::get_IsSupported(pcom::LONG* supported)
{
    return Op([&]() -> pcom::HRESULT {
        Require(supported != nullptr, "supported != 0", kFile);
        VSgbDatabase* database = mAd->GetDatabase();
        Require(database != nullptr, "pDatabase", kFile);
        *supported = Flag(database->HasVTEntryTable());
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNode::IsValueEvaluated(
    pcom::IUnknown* nodeMappedRxSig, ISigbaseValueTable* valueTable, pcom::LONG value, pcom::LONG* evaluated)
{
    return EvaluationOp([&](VSgbDatabase& database) -> pcom::HRESULT {
        Require(evaluated != nullptr, "evaluated", kFile);
        const ResolvedReception reception = ResolveReception(nodeMappedRxSig, database, kFile);
        VValueTableAd& table = ResolveValueTable(valueTable, database, kFile);
        *evaluated = Flag(database.IsVTEntryFree(*mAd, *reception.messageSignal, *reception.receiver, table, value));
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNode::GetEvaluatedValues(pcom::IUnknown* nodeMappedRxSig, ISigbaseCollection** collection)
{
    return EvaluationOp([&](VSgbDatabase& database) -> pcom::HRESULT {
        Require(collection != nullptr, "collection != 0", kFile);
        const ResolvedReception reception = ResolveReception(nodeMappedRxSig, database, kFile);
        std::vector<VValueDescriptionAd*> values;
        std::vector<VValueDescriptionAd*> work;
        database.CollectFreeValueDescriptions(values, *mAd, *reception.messageSignal, *reception.receiver, work);
        FillNodeCollection<VSgbCOMValueDescription, ISigbaseValueDescription2>(values, mDocument, collection, kFile);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNode::SetValueEvaluated(
    pcom::IUnknown* nodeMappedRxSig, ISigbaseValueTable* valueTable, pcom::LONG value, pcom::LONG evaluated)
{
    return EvaluationOp([&](VSgbDatabase& database) -> pcom::HRESULT {
        const ResolvedReception reception = ResolveReception(nodeMappedRxSig, database, kFile);
        VValueTableAd& table = ResolveValueTable(valueTable, database, kFile);
        // An evaluated value has no entry; the entry of a value that is not evaluated is written at once.
        database.SetVTEntry(*mAd, *reception.messageSignal, *reception.receiver, table, value, evaluated != 0);
        return pcom::S_OK;
    });
}

// The node's signals.

template <class Derived, class I, class Ad>
pcom::HRESULT NodeSignalLinkObject<Derived, I, Ad>::get_Node(ISigbaseNode** node)
{
    return this->DocOp([&]() -> pcom::HRESULT {
        Require(node != nullptr, "node != 0", Derived::kFile);
        auto* end = dynamic_cast<VNodeAd*>(this->mAd->GetFirstAd());
        Require(end != nullptr, "pNodeAd", Derived::kFile);
        *node = NodeObject(*end, this->mDocument, Derived::kFile).detach();
        return pcom::S_OK;
    });
}

template <class Derived, class I, class Ad>
pcom::HRESULT NodeSignalLinkObject<Derived, I, Ad>::get_Signal(ISigbaseSignal** signal)
{
    return this->DocOp([&]() -> pcom::HRESULT {
        Require(signal != nullptr, "signal != 0", Derived::kFile);
        auto* end = dynamic_cast<VSignalAd*>(this->mAd->GetSecondAd());
        Require(end != nullptr, "pSignalAd", Derived::kFile);
        *signal = SignalObject(*end, this->mDocument, Derived::kFile).detach();
        return pcom::S_OK;
    });
}

template class NodeSignalLinkObject<VSgbCOMNodeRxSignal, ISigbaseNodeRxSignal, VNodeRxSigAd>;
template class NodeSignalLinkObject<VSgbCOMNodeTxSignal, ISigbaseNodeTxSignal, VNodeTxSigAd>;

// Mapped received signal.

void VSgbCOMNodeRxMappedSignal::InitVirtual(VVirtNodeRxSignalAd* adapter, VSgbDatabaseDocument* document)
{
    mAd = nullptr;
    mVirtualAd = adapter;
    mDocument = document;
    mLink.Bind(document);
}

VDataAdRoot* VSgbCOMNodeRxMappedSignal::RootAd() const
{
    if (mAd)
        return mAd;
    return mVirtualAd;
}

pcom::HRESULT VSgbCOMNodeRxMappedSignal::get_Node(ISigbaseNode** node)
{
    return DocOp([&]() -> pcom::HRESULT {
        Require(node != nullptr, "node != 0", kFile);
        VNodeAd& receiver = mAd ? mAd->GetNodeAd() : mVirtualAd->GetNodeAd();
        *node = NodeObject(receiver, mDocument, kFile).detach();
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNodeRxMappedSignal::get_MessageSignal(ISigbaseMessageSignal** messageSignal)
{
    return DocOp([&]() -> pcom::HRESULT {
        Require(messageSignal != nullptr, "messageSignal != 0", kFile);
        *messageSignal = mAd ? MessageSignalObject(mAd->GetMessageSignalAd(), mDocument, kFile).detach()
                             : VirtualMessageSignalObject(mVirtualAd->GetVirtMessageSignalAd(), mDocument, kFile).detach();
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNodeRxMappedSignal::get_IsSupported(pcom::LONG* supported)
{
    return Op([&]() -> pcom::HRESULT {
        Require(supported != nullptr, "supported != 0", kFile);
        VSgbDatabase* database = RootAd()->GetDatabase();
        Require(database != nullptr, "pDatabase", kFile);
        *supported = Flag(database->NodeRxSignalTableHasTxNode());
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNodeRxMappedSignal::get_HasTxNodes(pcom::LONG* hasTxNodes)
{
    return Op([&]() -> pcom::HRESULT {
        Require(hasTxNodes != nullptr, "hasTxNodes != 0", kFile);
        if (!mAd) {
            *hasTxNodes = 0;
            return pcom::S_OK;
        }
        VSgbDatabase* database = mAd->GetDatabase();
        Require(database != nullptr, "pDatabase", kFile);
        if (!database->NodeRxSignalTableHasTxNode())
            return pcom::CO_E_NOT_SUPPORTED;
        *hasTxNodes = Flag(database->IsBaseWithTxNodes(*mAd));
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNodeRxMappedSignal::get_TxNodes(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        Require(collection != nullptr, "collection != 0", kFile);
        std::vector<VNodeAd*> transmitters;
        if (mAd) {
            VSgbDatabase* database = mAd->GetDatabase();
            Require(database != nullptr, "pDatabase", kFile);
            if (!database->NodeRxSignalTableHasTxNode())
                return pcom::CO_E_NOT_SUPPORTED;
            for (VNodeAd* node : database->CollectTxNodesOfRxSignal(*mAd))
                if (node)
                    transmitters.push_back(node);
        }
        FillNodeCollection<VSgbCOMNode, ISigbaseNode>(transmitters, mDocument, collection, kFile);
        return pcom::S_OK;
    });
}

// Transmitted message.

pcom::HRESULT VSgbCOMNodeTxMessage::get_Node(ISigbaseNode** node)
{
    return DocOp([&]() -> pcom::HRESULT {
        Require(node != nullptr, "node != 0", kFile);
        *node = NodeObject(mAd->GetNodeAd(), mDocument, kFile).detach();
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMNodeTxMessage::get_Message(ISigbaseMessage** message)
{
    return DocOp([&]() -> pcom::HRESULT {
        Require(message != nullptr, "message != 0", kFile);
        *message = MessageObject(mAd->GetMessageAd(), mDocument, kFile).detach();
        return pcom::S_OK;
    });
}

pcom::ComPtr<ISigbaseNode> NodeObject(VNodeAd& adapter, VSgbDatabaseDocument* document, const char* file)
{
    return MakeObject<VSgbCOMNode, ISigbaseNode>(file, &adapter, document);
}

pcom::ComPtr<ISigbaseNodeRxMappedSignal> MappedRxSignalObject(
    VNodeRxSignalAd& adapter, VSgbDatabaseDocument* document, const char* file)
{
    return MakeObject<VSgbCOMNodeRxMappedSignal, ISigbaseNodeRxMappedSignal>(file, &adapter, document);
}

pcom::ComPtr<ISigbaseNodeRxMappedSignal> VirtualMappedRxSignalObject(
    VVirtNodeRxSignalAd& adapter, VSgbDatabaseDocument* document, const char* file)
{
    return MakeBoundObject<VSgbCOMNodeRxMappedSignal, ISigbaseNodeRxMappedSignal>(
        file, [&](pcom::Object<VSgbCOMNodeRxMappedSignal>& object) { object.InitVirtual(&adapter, document); });
}

} // namespace editor::automation
