/*
 * Writes and removes the registry keys through which COM finds this program, and supplies the
 * class-factory base and the named-value table for its automation objects. Registration resolves
 * the module's path, then sends each key through one helper that notes the trees it touches, so a
 * failed write can be undone with the same recursive delete that unregistering uses. The
 * type-library calls start from the same module path and pass on the loader's result. The value
 * table owns its entries in one list and searches a second, sorted list of pointers to them.
 */
#include "vork/com/com_server.h"

#include "platform/com/bstr.h"
#include "platform/error_text/error_text.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/sys/registry_key.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace vork {

namespace reg = platform::registry;
namespace com = platform::com;

namespace {

constexpr std::size_t moduleNameBuffer = 1024;
constexpr std::uint32_t errorModuleNotFound = 126;

RegistryRoot classesRoot()
{
    return RegistryRoot { reg::HKEY_CLASSES_ROOT, reg::KEY_ALL_ACCESS, String() };
}

std::u16string utf16(const String& text)
{
    return com::Utf16FromUtf8(toUtf8(text));
}

// Decides by the last dot of the file name: "server" and ".server" count as programs, as does
// "server.EXE", while "server.so" does not and is registered as in-process.
bool isProgramFile(const String& path)
{
    const String name = fileNameOf(path);
    const auto dot = name.rfind(L'.');
    if (dot == String::npos || dot == 0)
        return true; // programs here carry no extension
    return name.Mid(dot + 1).CmpNoCase(L"exe") == 0;
}

// One write of the registration: the key path with all missing keys, then its default value or one
// named value. Throws vork::RegistryException.
void writeValue(const String& path, const String& name, const String& text)
{
    RegistryKey key(classesRoot());
    key.create(path, reg::KEY_ALL_ACCESS);
    key.setValue(name, RegistryValue(text));
}

} // namespace

String comGuidText(const com::GUID& id)
{
    return String(com::toString(id, true).c_str());
}

String moduleFileName(ModuleHandle module)
{
    String path;
    if (!module) {
        path = moduleFileName();
    } else {
        Dl_info info {};
        if (::dladdr(module, &info) == 0 || !info.dli_fname || !*info.dli_fname)
            return String();
        // The loader may report the name the library was loaded by, which can be relative to the
        // current folder, so it is made absolute.
        std::error_code error;
        const std::filesystem::path file = std::filesystem::absolute(info.dli_fname, error);
        if (error)
            return String();
        path = fromNativePath(file);
    }
    // Applies to both branches: 1023 characters pass, 1024 give the empty string that callers
    // treat as failure.
    if (path.length() >= moduleNameBuffer)
        return String();
    return path;
}

HRESULT comRegisterServer(ModuleHandle module, const String& description,
    const String& versionIndependentProgId, const String& versionedProgId)
{
    const String modulePath = moduleFileName(module);
    if (modulePath.empty())
        return com::E_UNEXPECTED;
    const String classId = comGuidText(comApplicationClassId);
    const String library = comGuidText(comTypeLibraryId);
    const String classKey = L"CLSID\\" + classId;
    const String& independent = versionIndependentProgId;
    const String& versioned = versionedProgId;
    const String libraryKey = L"TypeLib\\" + library;

    // The trees this registration has begun to write, removed again when a write fails.
    std::vector<String> begun;
    // The tree is noted before the write, because a write can create the key and then fail on the
    // value; noting it afterwards would leave that key behind. Several writes below one tree note
    // it once.
    const auto write = [&](const String& tree, const String& below, const String& name, const String& text) {
        if (std::find(begun.begin(), begun.end(), tree) == begun.end())
            begun.push_back(tree);
        writeValue(below.empty() ? tree : tree + L"\\" + below, name, text);
    };
    try {
        write(classKey, String(), String(), description);
        if (isProgramFile(modulePath)) {
            write(classKey, L"LocalServer32", String(), modulePath);
        } else {
            write(classKey, L"InProcServer32", String(), modulePath);
            write(classKey, L"InProcServer32", L"ThreadingModel", L"Both");
        }
        // The class key names both ProgIDs and each ProgID key names the class id, so lookups work
        // in either direction; CurVer leads from the independent ProgID to the versioned one.
        write(classKey, L"ProgID", String(), versioned);
        write(classKey, L"VersionIndependentProgID", String(), independent);
        write(classKey, L"TypeLib", String(), library);
        write(independent, String(), String(), description);
        write(independent, L"CLSID", String(), classId);
        write(independent, L"CurVer", String(), versioned);
        write(versioned, String(), String(), description);
        write(versioned, L"CLSID", String(), classId);
        write(libraryKey, String(), String(), String());
        write(libraryKey, L"1.0", String(), description);
        write(libraryKey, L"1.0\\0", String(), String());
        write(libraryKey, L"1.0\\0\\win32", String(), modulePath);
    } catch (const RegistryException&) {
        // Results are ignored here: a tree that cannot be removed does not change the
        // E_ACCESSDENIED answer.
        for (const String& tree : begun)
            deleteRegistryTree(reg::HKEY_CLASSES_ROOT, tree);
        return com::E_ACCESSDENIED;
    }
    return com::S_OK;
}

HRESULT comUnregisterServer(const String& versionIndependentProgId, const String& versionedProgId)
{
    deleteRegistryTree(reg::HKEY_CLASSES_ROOT, L"CLSID\\" + comGuidText(comApplicationClassId));
    deleteRegistryTree(reg::HKEY_CLASSES_ROOT, versionIndependentProgId);
    deleteRegistryTree(reg::HKEY_CLASSES_ROOT, versionedProgId);
    deleteRegistryTree(reg::HKEY_CLASSES_ROOT, L"TypeLib\\" + comGuidText(comTypeLibraryId));
    return com::S_OK;
}

// Works depth first, since a key goes only after its children. It stops at the first failure, and
// children deleted by then stay deleted.
std::uint32_t deleteRegistryTree(reg::HKEY parent, const String& subKey)
{
    reg::HKEY key {};
    const std::wstring name = subKey.ToStdWstring();
    if (const std::uint32_t error = reg::openKey(parent, name, reg::KEY_ALL_ACCESS, &key))
        return error;
    for (;;) {
        std::wstring child;
        // Index 0 each time, because deleting a child moves the others up. With children A and B,
        // a rising index would delete A and then miss B, now at 0.
        const std::uint32_t error = reg::enumKey(key, 0, &child);
        if (error == reg::ERROR_NO_MORE_ITEMS)
            break;
        if (error == reg::ERROR_SUCCESS && child.size() > 256) {
            reg::closeKey(key);
            return reg::ERROR_MORE_DATA;
        }
        // Any failure has to end the loop: a child that stays would be found at index 0 again
        // without end.
        const std::uint32_t failure = error ? error : deleteRegistryTree(key, String(child));
        if (failure) {
            reg::closeKey(key);
            return failure;
        }
    }
    reg::closeKey(key);
    return reg::deleteKey(parent, name);
}

HRESULT loadModuleTypeLib(ModuleHandle module, String* path, com::ITypeLib** library)
{
    if (!library)
        return com::E_POINTER;
    *library = nullptr;
    const String file = moduleFileName(module);
    if (file.empty()) {
        // Falls back to module-not-found when no last error is set, since converting 0 would give
        // a success code with no library.
        const std::uint32_t error = platform::error_text::lastError();
        return com::HRESULT_FROM_WIN32(error ? error : errorModuleNotFound);
    }
    HRESULT result = com::LoadTypeLib(utf16(file).c_str(), library);
    if (com::SUCCEEDED(result)) {
        if (path)
            *path = file;
        return result;
    }
    // Second attempt after the module file itself fails: for "server.so" this asks for
    // "server.tlb". The caller's path is set only on success, to whichever name loaded.
    const String bare = stemOf(file) + L".tlb"; // found by the system's search rules for a bare name
    result = com::LoadTypeLib(utf16(bare).c_str(), library);
    if (com::SUCCEEDED(result) && path)
        *path = bare;
    return result;
}

HRESULT comRegisterTypeLib(ModuleHandle module)
{
    // No type library loads on this platform, so there is never one to register: the load's
    // failure is the result.
    com::ITypeLib* library = nullptr;
    return loadModuleTypeLib(module, nullptr, &library);
}

HRESULT comUnregisterTypeLib(ModuleHandle module)
{
    com::ITypeLib* library = nullptr;
    return loadModuleTypeLib(module, nullptr, &library);
}

HRESULT loadTypeInfo(com::ITypeInfo*& info, const com::IID&)
{
    info = nullptr; // none can have been handed out: there is no type information to release
    com::ITypeLib* library = nullptr;
    return com::LoadRegTypeLib(comTypeLibraryId, 1, 0, 0, &library);
}

// ---- errors and factories -----------------------------------------------------------------------

namespace {

std::string resultText(HRESULT result)
{
    char text[40];
    // The cast prints the bit pattern of a negative result, such as "COM error 0x80004005"; with
    // its end mark that is 21 characters, well within the buffer.
    std::snprintf(text, sizeof text, "COM error 0x%08X", static_cast<unsigned>(result));
    return text;
}

} // namespace

ComError::ComError(HRESULT result)
    : std::runtime_error(resultText(result))
    , result_(result)
{
}

ComClassFactoryBase::ComClassFactoryBase(RCPtr<RCObject> server)
    : server_(std::move(server))
{
}

ComClassFactoryBase::~ComClassFactoryBase() = default;

HRESULT ComClassFactoryBase::QueryInterface(const com::IID& iid, void** object)
{
    if (!object)
        return com::E_POINTER;
    *object = nullptr;
    if (iid != com::IID_IUnknown && iid != com::IClassFactory::iid)
        return com::E_NOINTERFACE;
    // The reference is counted before the pointer is handed out, so the caller owns one and must
    // release it.
    AddRef();
    *object = static_cast<com::IClassFactory*>(this);
    return com::S_OK;
}

com::ULONG ComClassFactoryBase::AddRef()
{
    return static_cast<com::ULONG>(++refCount_);
}

com::ULONG ComClassFactoryBase::Release()
{
    // The count is kept in a local because the member no longer exists after the delete.
    const long count = --refCount_;
    if (count == 0)
        delete this;
    return static_cast<com::ULONG>(count);
}

HRESULT ComClassFactoryBase::LockServer(com::BOOL lock)
{
    if (lock) {
        ++lockCount_;
        return com::S_OK;
    }
    // A plain decrement could let two threads both see 1 and take the count to -1. The exchange
    // succeeds only if the count is unchanged; otherwise it reloads count, and the loop tests for
    // 0 again.
    long count = lockCount_.load();
    do {
        if (count == 0)
            return com::E_FAIL;
    } while (!lockCount_.compare_exchange_weak(count, count - 1));
    return com::S_OK;
}

// ---- value tables -------------------------------------------------------------------------------

ComValueTable::Entry::~Entry()
{
    // Also runs for a half-built entry when add throws, so the value must be clearable at every
    // point.
    com::VariantClear(&value);
    com::SysFreeString(name);
}

ComValueTable::ComValueTable() = default;
ComValueTable::~ComValueTable() = default;

namespace {

bool nameLess(const ComValueTable::Entry* entry, std::u16string_view name)
{
    return com::bstrView(entry->name) < name;
}

} // namespace

const ComValueTable::Entry* ComValueTable::find(std::u16string_view name) const
{
    // Finds the first name that is not less than the one sought, which may be a different, greater
    // name; hence the equality test. Among equal names it lands on the one added first.
    const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), name, nameLess);
    if (it == sorted_.end() || com::bstrView((*it)->name) != name)
        return nullptr;
    return *it;
}

const ComValueTable::Entry* ComValueTable::add(std::u16string_view name, const com::VARIANT& value)
{
    auto entry = std::make_unique<Entry>();
    entry->index = static_cast<std::int32_t>(entries_.size());
    entry->name = com::SysAllocString(name);
    if (!entry->name)
        throw ComError(com::E_OUTOFMEMORY);
    const HRESULT copied = com::VariantCopy(&entry->value, &value);
    if (com::FAILED(copied)) {
        // Leaves a plain error value in place of whatever the failed copy left, because the
        // entry's destructor clears it as the exception leaves.
        entry->value.vt = com::VT_ERROR;
        entry->value.scode = copied;
        throw ComError(copied);
    }
    // Searching past equal names keeps them in the order added, which find relies on.
    const auto at = std::upper_bound(sorted_.begin(), sorted_.end(), name,
        [](std::u16string_view n, const Entry* e) { return n < com::bstrView(e->name); });
    // The raw pointer stays valid as entries_ grows, because each entry has its own allocation and
    // only the owning pointers move.
    sorted_.insert(at, entry.get());
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

const ComValueTable::Entry* ComValueTable::byIndex(std::int32_t index) const
{
    if (entries_.empty())
        return nullptr;
    // Computed in 64 bits so that an extreme index cannot overflow the subtraction. With three
    // entries from 0, index 2 gives the last, while 3 and -1 give null.
    const std::int64_t position = static_cast<std::int64_t>(index) - entries_.front()->index;
    if (position < 0 || position >= static_cast<std::int64_t>(entries_.size()))
        return nullptr;
    return entries_[static_cast<std::size_t>(position)].get();
}

} // namespace vork
