// The objects the editor hands to the first plug-in of events 40 to 48: the node and the message or
// message signal of an assignment or removal, and a success flag the plug-in sets.
#pragma once

#include "editor/automation/internal/objects.h"

namespace editor {

class VMessageAd;
class VMessageSignalAd;
class VNodeAd;
class VNodeRxSignalAd;
class VNodeTxMsgAd;

namespace automation {

/// Links and flag shared by the three classes; Derived names its source file (kFile).
template <class Derived, class Primary> class RelationDataObject : public pcom::ObjectRoot, public NoTypeLibDispatch<Primary>
{
public:
    pcom::IUnknown* GetInterface(pcom::REFIID iid) { return pcom::interfaceOf<Primary, pcom::IDispatch>(this, iid); }

    pcom::HRESULT get_Database(ISigbaseDatabase** database) override;
    pcom::HRESULT get_Node(ISigbaseNode** node) override;
    pcom::HRESULT put_Succeeded(pcom::LONG succeeded) override;
    pcom::HRESULT get_Succeeded(pcom::LONG* pSucceeded) override;

protected:
    void Bind(VNodeAd* node, VSgbDatabase* database, VSgbDatabaseDocument* document);
    /// Runs body after the database and document checks.
    template <class Body> pcom::HRESULT Op(Body&& body);

    VSgbDatabase* mDatabase = nullptr;
    VSgbDatabaseDocument* mDocument = nullptr;
    VNodeAd* mNode = nullptr;
    pcom::LONG mSucceeded = 0;
    DocumentLink mLink;
};

class VSgbCOMNodeTxMessageData : public RelationDataObject<VSgbCOMNodeTxMessageData, ISigbaseNodeTxMessageData>
{
public:
    static constexpr const char* kFile = "SgbCOMNodeTxMessageData";
    /// An assignment: the relation does not exist yet.
    void Init(VMessageAd* message, VNodeAd* node, VSgbDatabase* database, VSgbDatabaseDocument* document);
    /// A removal of the relation.
    void Init(VNodeTxMsgAd* relation, VSgbDatabase* database, VSgbDatabaseDocument* document);

    pcom::HRESULT get_Message(ISigbaseMessage** message) override;
    pcom::HRESULT get_NodeTxMessage(ISigbaseNodeTxMessage** relation) override;

private:
    VMessageAd* mMessage = nullptr;
    VNodeTxMsgAd* mRelation = nullptr;
};

class VSgbCOMNodeRxMappedSignalData
    : public RelationDataObject<VSgbCOMNodeRxMappedSignalData, ISigbaseNodeRxMappedSignalData>
{
public:
    static constexpr const char* kFile = "SgbCOMNodeRxMappedSignalData";
    void Init(VMessageSignalAd* messageSignal, VNodeAd* node, VSgbDatabase* database, VSgbDatabaseDocument* document);
    void Init(VNodeRxSignalAd* relation, VSgbDatabase* database, VSgbDatabaseDocument* document);

    pcom::HRESULT get_Node(ISigbaseNode** node) override;
    pcom::HRESULT get_MessageSignal(ISigbaseMessageSignal** messageSignal) override;
    pcom::HRESULT get_NodeRxMappedSignal(ISigbaseNodeRxMappedSignal** relation) override;

private:
    /// Operations 1 to 4 also need the message signal and the node.
    template <class Body> pcom::HRESULT LinkedOp(Body&& body);

    VMessageSignalAd* mMessageSignal = nullptr;
    VNodeRxSignalAd* mRelation = nullptr;
};

class VSgbCOMNodeData : public RelationDataObject<VSgbCOMNodeData, ISigbaseNodeData>
{
public:
    static constexpr const char* kFile = "SgbCOMNodeData";
    void Init(VNodeAd* node, VSgbDatabase* database, VSgbDatabaseDocument* document);
};

} // namespace automation
} // namespace editor
