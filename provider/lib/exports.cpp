// The four exports of the provider library and its load check. The class table releases its
// factories when the library is unloaded.
#include "provider/module.h"

#include "zorov/core/errors.h"

namespace {

// Stays false until attachProvider has run the check and it passed. A library constructor has no
// result with which to refuse the load, so the class and registration exports test this flag
// instead.
bool loadCheckPassed = false;

__attribute__((constructor)) void attachProvider()
{
    loadCheckPassed = provider::RunLoadCheck(&ZOROVGetModuleParameters);
}

} // namespace

using platform::com::HRESULT;

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow()
{
    return provider::ProviderCanUnloadNow();
}

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(
    platform::com::REFCLSID clsid, platform::com::REFIID iid, void** object)
{
    // Cleared before the flag is tested, so that the caller finds null when the class is refused
    // or the call throws.
    if (object)
        *object = nullptr;
    if (!loadCheckPassed)
        return platform::com::E_DLL_INIT_FAILED;
    // A C++ exception must not cross into a COM caller, which expects an HRESULT; whatever is
    // thrown becomes E_UNEXPECTED.
    try {
        return provider::ProviderGetClassObject(clsid, iid, object);
    } catch (...) {
        return platform::com::E_UNEXPECTED;
    }
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    if (!loadCheckPassed)
        return platform::com::E_DLL_INIT_FAILED;
    try {
        return provider::ProviderRegisterServer(provider::ProviderModulePath());
    } catch (...) {
        return platform::com::E_UNEXPECTED;
    }
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    if (!loadCheckPassed)
        return platform::com::E_DLL_INIT_FAILED;
    try {
        return provider::ProviderUnregisterServer(provider::ProviderModulePath());
    } catch (...) {
        return platform::com::E_UNEXPECTED;
    }
}
