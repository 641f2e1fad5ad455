#include "editor/viewdata/node_relation_data.h"

#include "editor/adapters/plugin_events.h"
#include "editor/data/data_ad.h"
#include "editor/document/sgb_document.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/shell/assertion.h"

namespace editor {

namespace com = platform::com;

namespace {

constexpr char kNodeLinkSource[] = "COMSigbaseLib\\SgbCOMNodeTxMessageData";

/// What the three data objects share: the objects named and the flag.
class NodeLinkState
{
public:
    void Init(VSgbDatabaseDocument& document, VDataAdRoot& node, VDataAdRoot* other, VDataAdRoot* relation)
    {
        mDocument = &document;
        mNode = &node;
        mOther = other;
        mRelation = relation;
    }

protected:
    com::HRESULT NoObject(com::IDispatch** object) const
    {
        SgbAssert(mDocument != nullptr, "mpDocument != 0", kNodeLinkSource, 0);
        if (!object)
            return com::E_POINTER;
        *object = nullptr;
        return com::E_NOTIMPL;
    }
    com::HRESULT Store(com::LONG succeeded)
    {
        mSucceeded = succeeded;
        return com::S_OK;
    }
    com::HRESULT Read(com::LONG* succeeded) const
    {
        SgbAssert(succeeded != nullptr, "pSucceeded != 0", kNodeLinkSource, 0);
        *succeeded = mSucceeded;
        return com::S_OK;
    }

    VSgbDatabaseDocument* mDocument = nullptr;
    VDataAdRoot* mNode = nullptr;
    VDataAdRoot* mOther = nullptr;
    VDataAdRoot* mRelation = nullptr;
    com::LONG mSucceeded = 0;
};

class VSgbCOMNodeTxMessageData : public com::ObjectRoot,
                                 public com::NoMemberDispatch<ISigbaseNodeTxMessageData>,
                                 public NodeLinkState
{
public:
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<ISigbaseNodeTxMessageData, com::IDispatch>(this, iid); }
    com::HRESULT get_Database(com::IDispatch** object) override { return NoObject(object); }
    com::HRESULT get_Node(com::IDispatch** object) override { return NoObject(object); }
    com::HRESULT get_Message(com::IDispatch** object) override { return NoObject(object); }
    com::HRESULT get_NodeTxMessage(com::IDispatch** object) override { return NoObject(object); }
    com::HRESULT put_Succeeded(com::LONG succeeded) override { return Store(succeeded); }
    com::HRESULT get_Succeeded(com::LONG* succeeded) override { return Read(succeeded); }
};

class VSgbCOMNodeRxMappedSignalData : public com::ObjectRoot,
                                      public com::NoMemberDispatch<ISigbaseNodeRxMappedSignalData>,
                                      public NodeLinkState
{
public:
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<ISigbaseNodeRxMappedSignalData, com::IDispatch>(this, iid); }
    com::HRESULT get_Database(com::IDispatch** object) override { return NoObject(object); }
    com::HRESULT get_Node(com::IDispatch** object) override { return NoObject(object); }
    com::HRESULT get_MessageSignal(com::IDispatch** object) override { return NoObject(object); }
    com::HRESULT get_NodeRxSignal(com::IDispatch** object) override { return NoObject(object); }
    com::HRESULT put_Succeeded(com::LONG succeeded) override { return Store(succeeded); }
    com::HRESULT get_Succeeded(com::LONG* succeeded) override { return Read(succeeded); }
};

class VSgbCOMNodeData : public com::ObjectRoot, public com::NoMemberDispatch<ISigbaseNodeData>, public NodeLinkState
{
public:
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<ISigbaseNodeData, com::IDispatch>(this, iid); }
    com::HRESULT get_Database(com::IDispatch** object) override { return NoObject(object); }
    com::HRESULT get_Node(com::IDispatch** object) override { return NoObject(object); }
    com::HRESULT put_Succeeded(com::LONG succeeded) override { return Store(succeeded); }
    com::HRESULT get_Succeeded(com::LONG* succeeded) override { return Read(succeeded); }
};

template <typename Object, typename Interface>
bool FireWith(int event, VSgbDatabaseDocument& document, VDataAdRoot& node, VDataAdRoot* other, VDataAdRoot* relation)
{
    com::Object<Object>* object = nullptr;
    const com::HRESULT created = com::Object<Object>::CreateHeld(nullptr, &object);
    SgbAssert(com::SUCCEEDED(created), "(((HRESULT)(hRes)) >= 0)", kNodeLinkSource, 100);
    object->Init(document, node, other, relation);
    com::ComPtr<Interface> data;
    const com::HRESULT asked = object->InnerQueryInterface(Interface::iid, data.putVoid());
    object->InnerRelease();
    SgbAssert(com::SUCCEEDED(asked), "(((HRESULT)(hRes)) >= 0)", kNodeLinkSource, 110);
    if (!FirePlugInEvent(event, data.get()))
        return false;
    com::LONG succeeded = 0;
    data->get_Succeeded(&succeeded);
    return succeeded != 0;
}

} // namespace

bool PlugInTookOverNodeLink(
    int event, VSgbDatabaseDocument& document, VDataAdRoot& node, VDataAdRoot* other, VDataAdRoot* relation)
{
    switch (event) {
    case kEventAssignTxMsg:
    case kEventRemoveTxMsg:
        return FireWith<VSgbCOMNodeTxMessageData, ISigbaseNodeTxMessageData>(event, document, node, other, relation);
    case kEventAssignRxSignal:
    case kEventRemoveRxSignal:
        return FireWith<VSgbCOMNodeRxMappedSignalData, ISigbaseNodeRxMappedSignalData>(event, document, node, other, relation);
    default:
        return FireWith<VSgbCOMNodeData, ISigbaseNodeData>(event, document, node, other, relation);
    }
}

} // namespace editor
