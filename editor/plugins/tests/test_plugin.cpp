// The test suite's plug-ins, one source built as several libraries (TEST_PLUGIN_KIND): 1 and 2 are COM
// plug-ins (2 breaks a list answer on request, see brokenAnswer), 3 a feature library, 4 refuses the
// host's version, 5 has no module parameters, 6 a COM plug-in whose object cannot be created, 7 one
// whose class object call succeeds without an object, 8 one that fills the module parameters' buffers
// to their last byte and refuses the host.
#include "editor/globals/mapping_tx_type.h"
#include "editor/plugins/modify_rights.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/plugins/tests/test_recorder.h"

#include "platform/com/server.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Gives a plug-in host fixed features and events through exports with C linkage, and leaves text
// behind that shows which calls arrived. In the COM builds, DllGetClassObject finds the factory
// for TestPlugIn in classTable, and TestPlugIn lists TestFeature and TestEvent objects wrapped in
// variants. These objects write to an ITestRecorder that they query from whatever the host passes
// to Execute or Fire. The host's services are shared through hostServices, so putref_Host has to
// run before an event of kind 77 can succeed. The feature library uses no COM objects: it returns
// a table of LibraryFeature pointers, and their Execute appends to a static log that
// TestFeatureLog exposes.
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace com = platform::com;
using editor::plugintest::ITestRecorder;
using platform::com::FAILED;
using platform::com::SUCCEEDED;

namespace {

// Some kinds use neither constant, hence maybe_unused on both.
[[maybe_unused]] constexpr const char* kName = TEST_PLUGIN_NAME;
[[maybe_unused]] constexpr com::CLSID kPlugInClass = com::guid("{7A0C3E55-1B2D-4F60-8E91-C4D2B7A61F0E}");

// Cuts the text to fit and always terminates it when there is room for at least one byte: with
// size 4, "Mapped" becomes "Map".
void copyText(char* buffer, int size, const std::string& text)
{
    // A size of 0 or less must stop here, because the cast below would turn size - 1 into a huge
    // count.
    if (size <= 0)
        return;
    std::strncpy(buffer, text.c_str(), static_cast<std::size_t>(size) - 1);
    buffer[size - 1] = '\0';
}

// Looks up the address of copyText, which is compiled into every kind, so the result is the file
// of this library and not that of the host. Returns an empty string if the lookup fails.
[[maybe_unused]] std::string ownPath()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&copyText), &info) && info.dli_fname)
        return info.dli_fname;
    return {};
}

#if TEST_PLUGIN_KIND == 1 || TEST_PLUGIN_KIND == 2

class TestMapping : public com::ObjectRoot, public com::NoMemberDispatch<editor::IMappingTxType>
{
public:
    com::IUnknown* GetInterface(com::REFIID iid) { return com::interfaceOf<editor::IMappingTxType, com::IDispatch>(this, iid); }
    com::HRESULT GetTxTypeName(com::BSTR* name, com::LONG index) override
    {
        *name = com::SysAllocString(com::Utf16FromUtf8("Mapped" + std::to_string(index)));
        return com::S_OK;
    }
    // Ignores the name and reports -1 for every one.
    com::HRESULT GetTxTypeIndex(com::BSTR, com::LONG* index) override
    {
        *index = -1;
        return com::S_OK;
    }
};

class TestFeature : public com::ObjectRoot, public com::NoMemberDispatch<editor::ISigbasePlugInFeature>
{
public:
    TestFeature(std::string name, long placement, long flags)
        : mName(std::move(name))
        , mPlacement(placement)
        , mFlags(flags)
    {
    }
    com::IUnknown* GetInterface(com::REFIID iid)
    {
        return com::interfaceOf<editor::ISigbasePlugInFeature, com::IDispatch>(this, iid);
    }
    com::HRESULT get_Flags(com::LONG* flags) override
    {
        *flags = static_cast<com::LONG>(mFlags);
        return com::S_OK;
    }
    com::HRESULT get_Placement(com::LONG* placement) override
    {
        *placement = static_cast<com::LONG>(mPlacement);
        return com::S_OK;
    }
    com::HRESULT get_Name(com::BSTR* name) override
    {
        *name = com::SysAllocString(com::Utf16FromUtf8(mName));
        return com::S_OK;
    }
    // Counts the selection, records the count if the database also offers ITestRecorder, and takes
    // its result from the feature's own name. Without a recorder the result is the same, but no
    // trace is left.
    com::HRESULT Execute(com::IEnumVARIANT* selection, editor::ISigbaseDatabase2* database) override
    {
        int count = 0;
        com::VARIANT item;
        // A null selection counts as 0 items. Each item is cleared before the next one overwrites
        // it, otherwise whatever it holds would leak.
        while (selection && selection->Next(1, &item, nullptr) == com::S_OK) {
            ++count;
            com::VariantClear(&item);
        }
        com::ComPtr<ITestRecorder> recorder;
        if (database && SUCCEEDED(database->QueryInterface(ITestRecorder::iid, recorder.putVoid())))
            recorder->Record((std::string(kName) + ":execute:" + mName + ":" + std::to_string(count)).c_str());
        // The call was recorded above, so a failing feature still shows that it was reached.
        return mName.find("failing") != std::string::npos ? com::E_FAIL : com::S_OK;
    }

private:
    std::string mName;
    long mPlacement;
    long mFlags;
};

/// The host's services, when the host handed them over.
[[maybe_unused]] com::ComPtr<editor::ISigbasePlugInHost>& hostServices()
{
    // One reference per loaded library, shared by TestPlugIn, which sets it, and TestEvent, which
    // reads it.
    static com::ComPtr<editor::ISigbasePlugInHost> host;
    return host;
}

/// Event kind 77: asks the host's help for context 42 and for a negative one.
constexpr long kHelpEventKind = 77;

class TestEvent : public com::ObjectRoot, public com::NoMemberDispatch<editor::ISigbasePlugInEvent>
{
public:
    explicit TestEvent(long kind)
        : mKind(kind)
    {
    }
    com::IUnknown* GetInterface(com::REFIID iid)
    {
        return com::interfaceOf<editor::ISigbasePlugInEvent, com::IDispatch>(this, iid);
    }
    com::HRESULT get_Kind(com::LONG* kind) override
    {
        *kind = static_cast<com::LONG>(mKind);
        return com::S_OK;
    }
    // The kind decides which interface the argument must offer; an argument without it gives
    // E_NOINTERFACE. Kind 99 fails before the argument is queried at all, so it leaves no record.
    com::HRESULT Fire(com::IUnknown* argument) override
    {
        if (!argument)
            return com::E_POINTER;
        if (mKind == 99)
            return com::E_FAIL;
        if (mKind == editor::kEventMappingTxType) {
            com::ComPtr<editor::ISigbaseEventResult> result;
            if (FAILED(argument->QueryInterface(editor::ISigbaseEventResult::iid, result.putVoid())))
                return com::E_NOINTERFACE;
            com::ComPtr<editor::IMappingTxType> mapping;
            com::Object<TestMapping>::CreateInstance(nullptr, editor::IMappingTxType::iid, mapping.putVoid());
            // The local reference to the mapping ends on return, so the result must hold its own
            // to keep the object alive.
            return result->put_Object(mapping.get());
        }
        if (mKind == editor::kEventAttributeModifyRights) {
            com::ComPtr<editor::ISigbaseAttributeModifyRights> rights;
            if (FAILED(argument->QueryInterface(editor::ISigbaseAttributeModifyRights::iid, rights.putVoid())))
                return com::E_NOINTERFACE;
            com::LONG accepted = 0;
            // Passes the build's own number, so plug-in 1 asks for 1 and plug-in 2 for 2. Only the
            // returned code is passed on; the accepted value is dropped.
            return rights->SetRights(TEST_PLUGIN_KIND, &accepted);
        }
        com::ComPtr<ITestRecorder> recorder;
        if (FAILED(argument->QueryInterface(ITestRecorder::iid, recorder.putVoid())))
            return com::E_NOINTERFACE;
        if (mKind == kHelpEventKind) {
            // Reached when putref_Host was never called, which is the normal case for plug-in 2.
            if (!hostServices())
                return com::E_UNEXPECTED;
            const com::HRESULT shown = hostServices()->ShowHelp(42);
            const com::HRESULT negative = hostServices()->ShowHelp(-1);
            // Both codes are recorded as decimal numbers, and the event itself succeeds whatever
            // ShowHelp returned.
            recorder->Record((std::string(kName) + ":help:" + std::to_string(shown) + ":" + std::to_string(negative)).c_str());
            return com::S_OK;
        }
        recorder->Record((std::string(kName) + ":" + std::to_string(mKind)).c_str());
        return com::S_OK;
    }

private:
    long mKind;
};

// Builds a T and moves its single new reference into the variant, with no extra AddRef or Release.
// T must list IDispatch in its GetInterface. If creation fails, the variant is returned as it was
// constructed, so a list built from it keeps its length.
template <typename T, typename... Args> com::Variant dispatchVariant(Args&&... args)
{
    com::Variant item;
    com::IDispatch* object = nullptr;
    if (SUCCEEDED(com::Object<T>::CreateInstance(
            nullptr, com::IDispatch::iid, reinterpret_cast<void**>(&object), std::forward<Args>(args)...))) {
        item.v.vt = com::VT_DISPATCH;
        item.v.pdispVal = object;
    }
    return item;
}

// Plug-in 2 answers the list request that TEST_PLUGIN_BROKEN names ("events" or "features") as
// TEST_PLUGIN_BROKEN_AS says: "null" succeeds without a list, "fail" fails and still hands an empty
// list. False for every other request, which gets its list.
bool brokenAnswer(const char* what, com::IEnumVARIANT** list, com::HRESULT& result)
{
    // Read anew on every request, so a change to the environment takes effect without reloading
    // the library.
    const char* kind = std::getenv("TEST_PLUGIN_BROKEN");
    const char* answer = std::getenv("TEST_PLUGIN_BROKEN_AS");
    // Both variables must be set; with only one of them the list is answered normally.
    if (TEST_PLUGIN_KIND != 2 || !kind || !answer || std::strcmp(kind, what) != 0)
        return false;
    *list = nullptr;
    result = com::S_OK;
    if (std::strcmp(answer, "null") == 0)
        return true;
    // Any answer other than "null" ends up here. The caller gets a real list along with E_FAIL and
    // has to release it despite the failure.
    com::Object<com::VariantListEnum>::CreateInstance(nullptr, com::IEnumVARIANT::iid,
        reinterpret_cast<void**>(list), std::vector<com::Variant>(), static_cast<com::IUnknown*>(nullptr));
    result = com::E_FAIL;
    return true;
}

class TestPlugIn : public com::ObjectRoot, public com::NoMemberDispatch<editor::ISigbasePlugIns2>
{
public:
    // Plug-in 1 takes the host's services, plug-in 2 is of the older kind.
    com::IUnknown* GetInterface(com::REFIID iid)
    {
#if TEST_PLUGIN_KIND == 1
        return com::interfaceOf<editor::ISigbasePlugIns2, editor::ISigbasePlugIns, com::IDispatch>(this, iid);
#else
        // The class still derives from ISigbasePlugIns2, but a query for it finds nothing, so the
        // host has no way to putref_Host and hostServices stays empty.
        return com::interfaceOf<editor::ISigbasePlugIns, com::IDispatch>(this, iid);
#endif
    }
    com::HRESULT putref_Host(editor::ISigbasePlugInHost* host) override
    {
        hostServices() = host;
        return com::S_OK;
    }
    com::HRESULT get_Features(com::IEnumVARIANT** features) override
    {
        if (com::HRESULT broken = com::S_OK; brokenAnswer("features", features, broken))
            return broken;
        std::vector<com::Variant> items;
#if TEST_PLUGIN_KIND == 1
        // The arguments are name, placement and flags: this feature answers 8 from get_Placement
        // and 38 from get_Flags.
        items.push_back(dispatchVariant<TestFeature>("Alpha message feature", 8L, 38L));
        items.push_back(dispatchVariant<TestFeature>("Create environment variables for Tx/Rx signals...", 6L, 15L));
        items.push_back(dispatchVariant<TestFeature>("Alpha node feature", 6L, 11L));
        items.push_back(dispatchVariant<TestFeature>("Alpha file feature", 38L, -1L));
        // The word "failing" in the name is what makes Execute return E_FAIL, so renaming this
        // feature changes its behaviour.
        items.push_back(dispatchVariant<TestFeature>("Alpha failing feature", 20L, -1L));
#else
        // Twelve features, "Beta signal feature 0" to "Beta signal feature 11", all with the same
        // placement.
        for (int i = 0; i < 12; ++i)
            items.push_back(dispatchVariant<TestFeature>("Beta signal feature " + std::to_string(i), 10L, -1L));
#endif
        return com::Object<com::VariantListEnum>::CreateInstance(nullptr, com::IEnumVARIANT::iid,
            reinterpret_cast<void**>(features), std::move(items), static_cast<com::IUnknown*>(nullptr));
    }
    com::HRESULT get_Events(com::IEnumVARIANT** events) override
    {
        if (com::HRESULT broken = com::S_OK; brokenAnswer("events", events, broken))
            return broken;
        std::vector<com::Variant> items;
#if TEST_PLUGIN_KIND == 1
        for (long kind : { 0L, 40L, 15L, 61L, 99L, kHelpEventKind })
            items.push_back(dispatchVariant<TestEvent>(kind));
#else
        // Kind 77 is listed here too, although this plug-in never receives the host's services:
        // firing it with a recorder returns E_UNEXPECTED.
        for (long kind : { 0L, 40L, 61L, kHelpEventKind })
            items.push_back(dispatchVariant<TestEvent>(kind));
#endif
        return com::Object<com::VariantListEnum>::CreateInstance(nullptr, com::IEnumVARIANT::iid,
            reinterpret_cast<void**>(events), std::move(items), static_cast<com::IUnknown*>(nullptr));
    }
};

// Built on first use and kept while the library is loaded. Its key is the id that GetPlugInGUID
// returns, so the two must stay the same.
com::ClassTable& classTable()
{
    static com::ClassTable table { { kPlugInClass, &com::makeClassFactory<TestPlugIn> } };
    return table;
}

#endif

#if TEST_PLUGIN_KIND == 3

// Grows with each Execute and is never cleared, so a reader sees all calls since the library was
// loaded.
std::string& featureLog()
{
    static std::string log;
    return log;
}

class LibraryFeature final : public editor::IPlugInFeature
{
public:
    LibraryFeature(std::string name, int placement, int flags)
        : mName(std::move(name))
        , mPlacement(placement)
        , mFlags(flags)
    {
    }
    int GetFlags() override { return mFlags; }
    int GetPlacement() override { return mPlacement; }
    // Points into the feature itself, so it is valid only as long as the feature lives.
    const std::string* GetName() override { return &mName; }
    void Reserved() override { }
    void Execute(std::vector<editor::VDataAdRoot*>* selection, editor::VSgbDatabase* database) override
    {
        // Two selected items and a database add "Library file feature:2:db;", while null for both
        // adds "Library file feature:0:;".
        featureLog() += mName + ":" + std::to_string(selection ? selection->size() : 0) + (database ? ":db;" : ":;");
    }

private:
    std::string mName;
    int mPlacement;
    int mFlags;
};

#endif

} // namespace

#if defined(__clang__)
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

#if TEST_PLUGIN_KIND == 8
// Leaves no terminator in either buffer, so a host that reads them as strings must stop at the
// sizes it passed. Both sizes must not be negative.
PLUGIN_EXPORT bool SigbasePlugInGetModuleParameters(
    char* modulePath, int modulePathSize, char* versionText, int versionTextSize, int)
{
    std::memset(modulePath, 'p', static_cast<std::size_t>(modulePathSize));
    std::memset(versionText, 'v', static_cast<std::size_t>(versionTextSize));
    return false;
}
#elif TEST_PLUGIN_KIND != 5
PLUGIN_EXPORT bool SigbasePlugInGetModuleParameters(
    char* modulePath, int modulePathSize, char* versionText, int versionTextSize, int hostVersion)
{
    // Both texts are filled in before the version is judged, so a host that is refused can still
    // tell which plug-in refused it.
    copyText(modulePath, modulePathSize, ownPath());
    copyText(versionText, versionTextSize, std::string(kName) + " 1.0");
    // Host version 6 is refused and 7 accepted, except by kind 4, which refuses every version.
    return TEST_PLUGIN_KIND != 4 && hostVersion >= 7;
}
#endif

#if TEST_PLUGIN_KIND == 1 || TEST_PLUGIN_KIND == 2 || TEST_PLUGIN_KIND == 3 || TEST_PLUGIN_KIND == 6 \
    || TEST_PLUGIN_KIND == 7
PLUGIN_EXPORT com::GUID GetPlugInGUID()
{
    return kPlugInClass;
}
#endif

#if TEST_PLUGIN_KIND == 1 || TEST_PLUGIN_KIND == 2
PLUGIN_EXPORT com::HRESULT DllGetClassObject(com::REFCLSID clsid, com::REFIID iid, void** object)
{
    return classTable().GetClassObject(clsid, iid, object);
}
#endif

#if TEST_PLUGIN_KIND == 6
PLUGIN_EXPORT com::HRESULT DllGetClassObject(com::REFCLSID, com::REFIID, void** object)
{
    *object = nullptr;
    return com::CLASS_E_CLASSNOTAVAILABLE;
}
#endif

#if TEST_PLUGIN_KIND == 7
PLUGIN_EXPORT com::HRESULT DllGetClassObject(com::REFCLSID, com::REFIID, void** object)
{
    *object = nullptr;
    // Success with a null object: the caller has to check the pointer as well as the code.
    return com::S_OK;
}
#endif

#if TEST_PLUGIN_KIND == 3
PLUGIN_EXPORT editor::VPlugInFeatureTable* GetPlugInFeatures()
{
    // The plug-in owns its features for as long as it is loaded, as the table does.
    static std::vector<std::unique_ptr<LibraryFeature>> owned;
    // The lambda runs once, on the first call, and later calls return the same table. It fills
    // owned, which is therefore declared before it and also outlives it at unload.
    static editor::VPlugInFeatureTable table = [] {
        editor::VPlugInFeatureTable t;
        // One entry for each of the slots 0 to 7; -2 has every bit set but the lowest.
        static const int flags[8] = { -2, -1, 0x01 | 0x02, 0x02 | 0x08, 0x04, 0x02 | 0x10, 0x02 | 0x20, 0x03 };
        // The table stores raw pointers. They stay valid when owned grows, because only the
        // unique_ptrs move and not the features.
        auto make = [](std::string name, int placement, int flag) {
            owned.push_back(std::make_unique<LibraryFeature>(std::move(name), placement, flag));
            return owned.back().get();
        };
        for (int i = 0; i < 8; ++i)
            t[i].push_back(make("Library signal feature " + std::to_string(i), 10, flags[i]));
        // Slot 8 is used as well, so the table needs at least nine slots.
        t[8].push_back(make("Library file feature", 38, -1));
        return t;
    }();
    return &table;
}

PLUGIN_EXPORT const char* TestFeatureLog()
{
    // The pointer is good only until the next Execute appends to the log, so callers should copy
    // the text before running another feature.
    return featureLog().c_str();
}
#endif
