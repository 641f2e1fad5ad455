// The program as an out-of-process automation server: its class registration below
// HKEY_CLASSES_ROOT, the type-library calls, the class-factory base with its server lock count, and
// a table of named values for automation objects. This platform has no type libraries: the objects
// dispatch by DISPID tables, and the type-library calls fail as they do for a missing library, while
// the registration still names the library's id.
#pragma once

#include "platform/com/server.h"
#include "platform/com/typelib.h"
#include "platform/com/variant.h"
#include "platform/registry/registry.h"
#include "vork/base/string.h"
#include "vork/signals/refcount.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace vork {

using platform::com::HRESULT;

/// A module: an address inside a loaded executable or shared library; null for the program itself.
using ModuleHandle = const void*;

/// Class id of the application object, made for this project.
inline constexpr platform::com::CLSID comApplicationClassId
    = platform::com::guid("{D0C359BC-17CB-422E-BF03-AC5B744F9E91}");
/// The application's type library id (version 1.0, locale 0), made for this project; no library
/// file exists.
inline constexpr platform::com::GUID comTypeLibraryId
    = platform::com::guid("{D820C27E-D7EE-4F27-B3B8-8546AE1A9DD3}");
inline constexpr const wchar_t* comProgId = L"QorTrelliq.Application";
inline constexpr const wchar_t* comProgIdVersioned = L"QorTrelliq.Application.1";
inline constexpr const wchar_t* comDescription = L"Qor Trelliq Studio Application object";

/// "{" + the id in lower-case hexadecimal with hyphens + "}".
String comGuidText(const platform::com::GUID& id);

/// The full path of the module; empty when it cannot be had or is 1024 characters or longer.
String moduleFileName(ModuleHandle module);

/// Writes the class registration below HKEY_CLASSES_ROOT: the class key (LocalServer32 for a program,
/// whose file has no extension or the extension "exe" in any case; else InProcServer32 with
/// ThreadingModel "Both"), both ProgIDs and the type library's keys. E_UNEXPECTED without a module
/// path (nothing written); E_ACCESSDENIED when a write fails, after removing the keys written so far.
HRESULT comRegisterServer(ModuleHandle module, const String& description,
    const String& versionIndependentProgId, const String& versionedProgId);
/// Removes the class key, both ProgID keys and the type library key with everything below them.
/// Failures are ignored: always S_OK.
HRESULT comUnregisterServer(const String& versionIndependentProgId, const String& versionedProgId);

/// Loads the module's type library: from the module file, else "<module name>.tlb" by its bare name.
/// E_POINTER for a null out pointer; the HRESULT of the last error when the module has no name;
/// else the load's result (TYPE_E_CANTLOADLIBRARY here: there are no libraries).
HRESULT loadModuleTypeLib(ModuleHandle module, String* path, platform::com::ITypeLib** library);
/// Registers the module's type library; fails as the load fails.
HRESULT comRegisterTypeLib(ModuleHandle module);
/// Unregisters the module's type library; fails as the load fails.
HRESULT comUnregisterTypeLib(ModuleHandle module);
/// Clears `info` and loads the type information of an interface from the registered library
/// (TYPE_E_LIBNOTREGISTERED here).
HRESULT loadTypeInfo(platform::com::ITypeInfo*& info, const platform::com::IID& iid);

/// Deletes a key with all its sub-keys at any depth; the Win32 error of the first failing call.
std::uint32_t deleteRegistryTree(platform::registry::HKEY parent, const String& subKey);

/// A failed COM call raised as an exception.
class ComError : public std::runtime_error
{
public:
    explicit ComError(HRESULT result);
    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

/// Base of class factories that COM may call from any thread. Made with new and counted from 0;
/// the release of the last reference deletes it. The lock count only counts: the application
/// decides when the server ends.
class ComClassFactoryBase : public platform::com::IClassFactory
{
public:
    explicit ComClassFactoryBase(RCPtr<RCObject> server = RCPtr<RCObject>());

    /// IUnknown and IClassFactory answer with the factory; anything else E_NOINTERFACE.
    HRESULT QueryInterface(const platform::com::IID& iid, void** object) override;
    platform::com::ULONG AddRef() override;
    platform::com::ULONG Release() override;
    /// TRUE counts up; FALSE counts down, or answers E_FAIL and changes nothing at 0.
    HRESULT LockServer(platform::com::BOOL lock) override;

    long lockCount() const { return lockCount_.load(); }
    long referenceCount() const { return refCount_.load(); }
    /// The object that serves CreateInstance.
    const RCPtr<RCObject>& server() const { return server_; }

protected:
    virtual ~ComClassFactoryBase();

private:
    std::atomic<long> refCount_ { 0 };
    std::atomic<long> lockCount_ { 0 };
    RCPtr<RCObject> server_;
};

/// Named values of an automation object: entries in the order added (index 0, 1, 2 ...) and a copy
/// of the list sorted by name. Names compare code unit by code unit, for sorting and for finding.
class ComValueTable
{
public:
    struct Entry
    {
        Entry() = default;
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        ~Entry();
        std::int32_t index = 0;
        platform::com::BSTR name = nullptr;
        platform::com::VARIANT value {};
    };

    ComValueTable();
    ~ComValueTable();
    ComValueTable(const ComValueTable&) = delete;
    ComValueTable& operator=(const ComValueTable&) = delete;

    /// The entry with exactly this name (the first added of equal names), or null.
    const Entry* find(std::u16string_view name) const;
    /// Appends an entry with a copy of the value and sorts it in after equal names. Throws ComError
    /// with E_OUTOFMEMORY when the name cannot be allocated, or with the copy's failure.
    const Entry* add(std::u16string_view name, const platform::com::VARIANT& value);
    /// The entry at index minus the first index, or null.
    const Entry* byIndex(std::int32_t index) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<const Entry*> sorted_;
};

} // namespace vork
