// The objects handed to the plug-ins before a node is linked to a message it sends or a message
// signal it receives, or a node is pasted: they name the objects and carry the Succeeded flag with
// which a plug-in reports that it did the work itself.
#pragma once

#include "platform/com/dispatch.h"

namespace editor {

class VDataAdRoot;
class VSgbDatabaseDocument;

/// The three getters of the objects' automation objects answer E_NOTIMPL and null while the editor
/// has no object model.
struct ISigbaseNodeTxMessageData : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{3C3CAF17-9169-43A3-90B8-FB5BC008E874}");
    virtual platform::com::HRESULT get_Database(platform::com::IDispatch** database) = 0;
    virtual platform::com::HRESULT get_Node(platform::com::IDispatch** node) = 0;
    virtual platform::com::HRESULT get_Message(platform::com::IDispatch** message) = 0;
    virtual platform::com::HRESULT get_NodeTxMessage(platform::com::IDispatch** relation) = 0;
    virtual platform::com::HRESULT put_Succeeded(platform::com::LONG succeeded) = 0;
    virtual platform::com::HRESULT get_Succeeded(platform::com::LONG* succeeded) = 0;

protected:
    ~ISigbaseNodeTxMessageData() = default;
};

struct ISigbaseNodeRxMappedSignalData : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{E57C2BD8-9C1F-4417-8BB7-374FA2C098E8}");
    virtual platform::com::HRESULT get_Database(platform::com::IDispatch** database) = 0;
    virtual platform::com::HRESULT get_Node(platform::com::IDispatch** node) = 0;
    virtual platform::com::HRESULT get_MessageSignal(platform::com::IDispatch** messageSignal) = 0;
    virtual platform::com::HRESULT get_NodeRxSignal(platform::com::IDispatch** relation) = 0;
    virtual platform::com::HRESULT put_Succeeded(platform::com::LONG succeeded) = 0;
    virtual platform::com::HRESULT get_Succeeded(platform::com::LONG* succeeded) = 0;

protected:
    ~ISigbaseNodeRxMappedSignalData() = default;
};

struct ISigbaseNodeData : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{47AD2A45-5CD4-484C-92AE-11B97DE5428D}");
    virtual platform::com::HRESULT get_Database(platform::com::IDispatch** database) = 0;
    virtual platform::com::HRESULT get_Node(platform::com::IDispatch** node) = 0;
    virtual platform::com::HRESULT put_Succeeded(platform::com::LONG succeeded) = 0;
    virtual platform::com::HRESULT get_Succeeded(platform::com::LONG* succeeded) = 0;

protected:
    ~ISigbaseNodeData() = default;
};

/// Fires the event (40 or 42: node and message, 45 or 47: node and message signal, 48: the node)
/// with its data object; relation is the existing link or null. True when a plug-in handled it and
/// set Succeeded.
bool PlugInTookOverNodeLink(int event, VSgbDatabaseDocument& document, VDataAdRoot& node, VDataAdRoot* other,
    VDataAdRoot* relation);

} // namespace editor
