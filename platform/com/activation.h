// Activation: the task allocator, ProgID and CLSID lookups in the registry stand-in, and
// CoGetClassObject/CoCreateInstance, which ask the built-in classes first and then load the library
// that HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 names and call its DllGetClassObject. Loaded
// libraries stay loaded until the process ends.
#pragma once

#include "platform/com/unknown.h"

#include <cstddef>

namespace platform::com {

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_SERVER = 0x15;
inline constexpr DWORD CLSCTX_ALL = 0x17;

extern "C" {

/// Counts per thread; there are no apartments. S_OK for the first call of a thread, else S_FALSE.
QOR_COM_API HRESULT CoInitialize(void* reserved);
QOR_COM_API void CoUninitialize();

/// Task memory, freed by whoever receives it with CoTaskMemFree.
QOR_COM_API void* CoTaskMemAlloc(std::size_t size);
QOR_COM_API void* CoTaskMemRealloc(void* block, std::size_t size);
QOR_COM_API void CoTaskMemFree(void* block);

/// The CLSID that HKEY_CLASSES_ROOT\<progId>\CLSID names. CO_E_CLASSSTRING when there is none,
/// E_INVALIDARG for null arguments.
QOR_COM_API HRESULT CLSIDFromProgID(const OLECHAR* progId, CLSID* clsid);
/// The ProgID that HKEY_CLASSES_ROOT\CLSID\{clsid}\ProgID holds, as task memory the caller frees.
/// REGDB_E_CLASSNOTREG when there is none.
QOR_COM_API HRESULT ProgIDFromCLSID(REFCLSID clsid, OLECHAR** progId);

/// Returns a class object for the class (asked for iid). REGDB_E_CLASSNOTREG when the class is neither
/// built in nor registered for the context; E_MOD_NOT_FOUND when its library does not load;
/// CO_E_ERRORINDLL when the library lacks DllGetClassObject; else the result of DllGetClassObject.
QOR_COM_API HRESULT CoGetClassObject(
    REFCLSID clsid, DWORD context, void* reserved, REFIID iid, void** object);
/// Creates one object of the class through its class factory; the errors of CoGetClassObject, then
/// those of IClassFactory::CreateInstance.
QOR_COM_API HRESULT CoCreateInstance(
    REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

inline constexpr DWORD REGCLS_SINGLEUSE = 0;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;

/// Makes a class object of this process available to CoGetClassObject (context CLSCTX_LOCAL_SERVER or
/// CLSCTX_INPROC_SERVER, before the built-in classes) and to the automation transport; takes a
/// reference until it is revoked. E_INVALIDARG for a null object or cookie.
QOR_COM_API HRESULT CoRegisterClassObject(
    REFCLSID clsid, IUnknown* object, DWORD context, DWORD flags, DWORD* cookie);
/// Ends a registration and releases its reference; E_INVALIDARG for a cookie that is not registered.
QOR_COM_API HRESULT CoRevokeClassObject(DWORD cookie);

/// A function that hands out class objects the way DllGetClassObject does.
using GetClassObjectFunction = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);
/// Makes a class available in process before any registry lookup (the platform's own classes, and
/// servers linked into a program or test). A later registration of the same class replaces it.
QOR_COM_API void CoRegisterBuiltinClass(REFCLSID clsid, GetClassObjectFunction function);
QOR_COM_API void CoRevokeBuiltinClass(REFCLSID clsid);

} // extern "C"

} // namespace platform::com
