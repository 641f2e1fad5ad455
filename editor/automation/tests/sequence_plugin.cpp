// A test plug-in with one File-menu feature: it creates a message and a signal and maps the signal
// into the message as one command sequence, through the database object it is handed.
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

constexpr com::CLSID kSequencePlugInClass = com::guid("{06A8FD86-ADF8-49D5-8649-9E46BB08F766}");

// The object keeps no state; all the work is done in Execute, on the database passed to it.
class SequenceFeature : public com::ObjectRoot, public com::NoMemberDispatch<editor::ISigbasePlugInFeature>
{
public:
    com::IUnknown* GetInterface(com::REFIID iid)
    {
        return com::interfaceOf<editor::ISigbasePlugInFeature, com::IDispatch>(this, iid);
    }
    // In two's complement -1 has every bit set, so each flag reads as on.
    com::HRESULT get_Flags(com::LONG* flags) override
    {
        *flags = -1;
        return com::S_OK;
    }
    com::HRESULT get_Placement(com::LONG* placement) override
    {
        *placement = editor::kFileMenuPlacement;
        return com::S_OK;
    }
    // Allocates a new string on every call; by the COM rule for out parameters the caller frees
    // it.
    com::HRESULT get_Name(com::BSTR* name) override
    {
        *name = com::SysAllocString(com::Utf16FromUtf8("Add a mapped signal"));
        return com::S_OK;
    }
    // The first argument is not used, so the feature behaves the same whatever it holds. A null
    // database is refused before anything is created.
    com::HRESULT Execute(com::IEnumVARIANT*, editor::ISigbaseDatabase2* database) override
    {
        if (!database)
            return com::E_POINTER;
        com::ComPtr<editor::ISigbaseCommandSequence> sequence;
        // The sequence is a second interface of the same database object, so the creations made
        // through database fall between its begin and end.
        com::HRESULT hr = database->QueryInterface(editor::ISigbaseCommandSequence::iid, sequence.putVoid());
        if (FAILED(hr))
            return hr;
        // Begins only after both early returns, so every sequence begun is also ended.
        sequence->BeginSequence();
        com::ComPtr<editor::ISigbaseMessage> message;
        com::ComPtr<editor::ISigbaseSignal> signal;
        com::ComPtr<editor::ISigbaseMessageSignal> placed;
        com::LONG success = 0;
        hr = database->CreateMessage(message.put(), &success);
        // A call can return a success code and still report 0 in success. Both are tested before
        // the next step, so the mapping is tried only when message and signal both exist.
        if (SUCCEEDED(hr) && success)
            hr = database->CreateSignal(signal.put(), &success);
        if (SUCCEEDED(hr) && success)
            hr = database->CreateMessageSignal(message.get(), signal.get(), 0, placed.put(), &success);
        // Reached after a failed step too, as the steps are skipped by conditions and not by
        // returning.
        sequence->EndSequence();
        // A good result code with success 0 becomes E_FAIL, and so does any failing code from the
        // creations.
        return SUCCEEDED(hr) && success ? com::S_OK : com::E_FAIL;
    }
};

class SequencePlugIn : public com::ObjectRoot, public com::NoMemberDispatch<editor::ISigbasePlugIns>
{
public:
    com::IUnknown* GetInterface(com::REFIID iid)
    {
        return com::interfaceOf<editor::ISigbasePlugIns, com::IDispatch>(this, iid);
    }
    com::HRESULT get_Features(com::IEnumVARIANT** features) override
    {
        std::vector<com::Variant> items(1);
        com::IDispatch* feature = nullptr;
        if (SUCCEEDED(com::Object<SequenceFeature>::CreateInstance(
                nullptr, com::IDispatch::iid, reinterpret_cast<void**>(&feature)))) {
            items[0].v.vt = com::VT_DISPATCH;
            // The variant takes over the reference that CreateInstance returned, so there is
            // neither an extra AddRef nor a Release here.
            items[0].v.pdispVal = feature;
        }
        return com::Object<com::VariantListEnum>::CreateInstance(nullptr, com::IEnumVARIANT::iid,
            reinterpret_cast<void**>(features), std::move(items), static_cast<com::IUnknown*>(nullptr));
    }
    // An empty enumerator: this plug-in offers a feature but handles no events.
    com::HRESULT get_Events(com::IEnumVARIANT** events) override
    {
        return com::Object<com::VariantListEnum>::CreateInstance(nullptr, com::IEnumVARIANT::iid,
            reinterpret_cast<void**>(events), std::vector<com::Variant>(), static_cast<com::IUnknown*>(nullptr));
    }
};

} // namespace

QOR_TEST_PLUGIN_EXPORTS("sequence 1.0", kSequencePlugInClass, SequencePlugIn)
