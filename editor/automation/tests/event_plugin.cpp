// A test plug-in that handles the node relation events 40, 42, 45, 47 and 48: each handler adds one
// to the success flag of the data it is handed, so a caller sees how many handlers were asked.
#include "editor/automation/tests/test_plugin_exports.h"
#include "editor/plugins/plugin_interfaces.h"

#include "platform/com/bstr.h"
#include "platform/com/server.h"

#include <cstring>
#include <string>
#include <vector>

namespace com = platform::com;
using platform::com::FAILED;
using platform::com::SUCCEEDED;

namespace {

// Goes to the export macro at the end, which uses it both as the reported class id and as the key
// of the class table, so the two cannot differ.
constexpr com::CLSID kEventPlugInClass = com::guid("{AC1A5DFB-D842-4938-B283-BDF5115F6F29}");

template <class I> com::HRESULT CountOn(com::IUnknown* argument)
{
    com::ComPtr<I> data;
    if (!argument || FAILED(argument->QueryInterface(I::iid, data.putVoid())))
        return com::E_NOINTERFACE;
    com::LONG flag = 0;
    const com::HRESULT hr = data->get_Succeeded(&flag);
    if (FAILED(hr))
        return hr;
    return data->put_Succeeded(flag + 1);
}

// One class serves all five events; the kind stored in the object decides which data interface
// Fire asks for.
class CountingHandler : public com::ObjectRoot, public com::NoMemberDispatch<editor::ISigbasePlugInEvent>
{
public:
    com::IUnknown* GetInterface(com::REFIID iid)
    {
        return com::interfaceOf<editor::ISigbasePlugInEvent, com::IDispatch>(this, iid);
    }
    // Has to be called before the handler is given out, as get_Kind and Fire both depend on it.
    void SetKind(com::LONG kind) { mKind = kind; }
    com::HRESULT get_Kind(com::LONG* kind) override
    {
        *kind = mKind;
        return com::S_OK;
    }
    com::HRESULT Fire(com::IUnknown* argument) override
    {
        // Assigning and removing share one data interface per relation, hence the paired cases. A
        // kind outside the five, such as the initial -1, gives E_UNEXPECTED.
        switch (mKind) {
        case editor::kEventAssignTxMsg:
        case editor::kEventRemoveTxMsg:
            return CountOn<editor::ISigbaseNodeTxMessageData>(argument);
        case editor::kEventAssignRxSignal:
        case editor::kEventRemoveRxSignal:
            return CountOn<editor::ISigbaseNodeRxMappedSignalData>(argument);
        case editor::kEventInsertNode:
            return CountOn<editor::ISigbaseNodeData>(argument);
        default:
            return com::E_UNEXPECTED;
        }
    }

private:
    com::LONG mKind = -1;
};

class EventPlugIn : public com::ObjectRoot, public com::NoMemberDispatch<editor::ISigbasePlugIns>
{
public:
    com::IUnknown* GetInterface(com::REFIID iid)
    {
        return com::interfaceOf<editor::ISigbasePlugIns, com::IDispatch>(this, iid);
    }
    // Having no features is reported as success with an empty enumerator, not as an error.
    com::HRESULT get_Features(com::IEnumVARIANT** features) override
    {
        return com::Object<com::VariantListEnum>::CreateInstance(nullptr, com::IEnumVARIANT::iid,
            reinterpret_cast<void**>(features), std::vector<com::Variant>(), static_cast<com::IUnknown*>(nullptr));
    }
    com::HRESULT get_Events(com::IEnumVARIANT** events) override
    {
        // Each kind gets a handler object of its own, because a handler can report only one kind.
        const com::LONG kinds[] = { editor::kEventAssignTxMsg, editor::kEventRemoveTxMsg, editor::kEventAssignRxSignal,
            editor::kEventRemoveRxSignal, editor::kEventInsertNode };
        std::vector<com::Variant> items;
        for (com::LONG kind : kinds) {
            com::Object<CountingHandler>* handler = nullptr;
            if (FAILED(com::Object<CountingHandler>::CreateHeld(nullptr, &handler)))
                return com::E_OUTOFMEMORY;
            handler->SetKind(kind);
            com::Variant item;
            item.v.vt = com::VT_DISPATCH;
            // The query adds the reference that the variant keeps. The release after it drops the
            // one held since creation, which leaves the variant as the owner.
            handler->InnerQueryInterface(com::IDispatch::iid, reinterpret_cast<void**>(&item.v.pdispVal));
            handler->InnerRelease();
            items.push_back(std::move(item));
        }
        return com::Object<com::VariantListEnum>::CreateInstance(nullptr, com::IEnumVARIANT::iid,
            reinterpret_cast<void**>(events), std::move(items), static_cast<com::IUnknown*>(nullptr));
    }
};

} // namespace

QOR_TEST_PLUGIN_EXPORTS("events 1.0", kEventPlugInClass, EventPlugIn)
