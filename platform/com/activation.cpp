/*
 * Finds the class object for a CLSID and creates objects through it. CoGetClassObject asks three
 * sources in turn: objects registered at run time, built-in functions, and last the library that
 * the registry names. The first source that knows the class decides the result, even when that is
 * an error. CoCreateInstance uses the same path to get the class factory. The three tables are
 * shared by the whole process, each under its own mutex, while the initialize count belongs to one
 * thread.
 */
#include "platform/com/activation.h"

#include "platform/codepage/codepage.h"
#include "platform/com/server.h"
#include "platform/dynlib/dynlib.h"
#include "platform/registry/registry.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace platform::com {

namespace reg = platform::registry;

namespace {

thread_local int initializeCount = 0;

struct Builtins
{
    std::mutex lock;
    std::map<CLSID, GetClassObjectFunction> classes;
};

Builtins& builtins()
{
    static Builtins* instance = new Builtins; // never destroyed: used until the process ends
    return *instance;
}

struct RegisteredObject
{
    CLSID clsid;
    // The table owns one reference, taken in CoRegisterClassObject and given back in
    // CoRevokeClassObject.
    IUnknown* object;
    DWORD context;
};

struct ClassObjects
{
    std::mutex lock;
    DWORD nextCookie = 1;
    std::map<DWORD, RegisteredObject> byCookie;
};

ClassObjects& classObjects()
{
    static ClassObjects* instance = new ClassObjects; // never destroyed: revocations may run at exit
    return *instance;
}

// The registered class object of clsid for the context, with a reference; null when there is none.
IUnknown* registeredClassObject(REFCLSID clsid, DWORD context)
{
    ClassObjects& table = classObjects();
    std::lock_guard<std::mutex> guard(table.lock);
    // The map is ordered by cookie, so when several registrations match, the one with the lowest
    // cookie is returned.
    for (auto& [cookie, entry] : table.byCookie) {
        (void)cookie;
        // One shared context bit is enough. An object registered with CLSCTX_LOCAL_SERVER (0x4) is
        // found for CLSCTX_SERVER (0x15), but not for CLSCTX_INPROC_SERVER (0x1).
        if (entry.clsid == clsid && (entry.context & context) != 0) {
            // Taken while the lock is held; otherwise another thread could revoke the entry and
            // release the last reference before the caller has its own.
            entry.object->AddRef();
            return entry.object;
        }
    }
    return nullptr;
}

struct LoadedLibraries
{
    std::mutex lock;
    std::map<std::string, std::unique_ptr<dynlib::Library>> byPath;
};

LoadedLibraries& loadedLibraries()
{
    static LoadedLibraries* instance = new LoadedLibraries; // libraries stay loaded until exit
    return *instance;
}

std::wstring wideOf(std::u16string_view text)
{
    return codepage::fromUtf16(text);
}

// The default value of a key below HKEY_CLASSES_ROOT, if the key exists and holds a string.
bool readDefault(const std::wstring& keyPath, std::wstring& value)
{
    reg::HKEY key {};
    if (reg::openKey(reg::HKEY_CLASSES_ROOT, keyPath, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return false;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    const auto error = reg::queryValue(key, L"", &type, &data);
    // Closed before the result is looked at, so the failure return below does not leak the key. On
    // failure value keeps what it held.
    reg::closeKey(key);
    if (error != reg::ERROR_SUCCESS || (type != reg::REG_SZ && type != reg::REG_EXPAND_SZ))
        return false;
    value = reg::textOfData(data);
    return true;
}

std::wstring clsidKey(REFCLSID clsid)
{
    return L"CLSID\\" + wideOf(toU16String(clsid));
}

HRESULT inprocClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    std::wstring path;
    if (!readDefault(clsidKey(clsid) + L"\\InprocServer32", path) || path.empty())
        return REGDB_E_CLASSNOTREG;
    const std::string file = codepage::fromWide(codepage::utf8, path);

    LoadedLibraries& libraries = loadedLibraries();
    dynlib::Library* library = nullptr;
    {
        // Held during the load as well, so two threads that ask for the same file load it once.
        std::lock_guard<std::mutex> guard(libraries.lock);
        auto& slot = libraries.byPath[file];
        if (!slot) {
            auto loaded = std::make_unique<dynlib::Library>();
            if (!loaded->load(file)) {
                // The lookup above has already inserted an empty slot; it is removed so that the
                // map holds only loaded libraries, and a later call tries the file again.
                libraries.byPath.erase(file);
                return E_MOD_NOT_FOUND;
            }
            slot = std::move(loaded);
        }
        // The plain pointer stays good after the lock is released: loaded entries are not removed,
        // and the Library does not move when the map grows.
        library = slot.get();
    }
    auto* entry = reinterpret_cast<GetClassObjectFunction>(library->symbol("DllGetClassObject"));
    if (!entry)
        return CO_E_ERRORINDLL;
    return entry(clsid, iid, object);
}

} // namespace

HRESULT CoInitialize(void*)
{
    // Only the step from 0 to 1 gives S_OK. After as many CoUninitialize calls the count is 0
    // again and the next call gives S_OK once more.
    return initializeCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // Surplus calls are ignored; a negative count would make the next CoInitialize return S_FALSE.
    if (initializeCount > 0)
        --initializeCount;
}

void* CoTaskMemAlloc(std::size_t size)
{
    // malloc(0) may return null, which callers would take for a lack of memory, so at least one
    // byte is requested.
    return std::malloc(size ? size : 1);
}

void* CoTaskMemRealloc(void* block, std::size_t size)
{
    // Size 0 keeps a one-byte block, since realloc to 0 may free it. When this returns null, the
    // old block is still valid and still the caller's.
    return std::realloc(block, size ? size : 1);
}

void CoTaskMemFree(void* block)
{
    std::free(block);
}

HRESULT CLSIDFromProgID(const OLECHAR* progId, CLSID* clsid)
{
    if (!progId || !clsid)
        return E_INVALIDARG;
    *clsid = GUID_NULL;
    std::wstring text;
    if (!readDefault(wideOf(progId) + L"\\CLSID", text))
        return CO_E_CLASSSTRING;
    auto parsed = parseGuid(codepage::fromWide(codepage::utf8, text));
    if (!parsed)
        return CO_E_CLASSSTRING;
    *clsid = *parsed;
    return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, OLECHAR** progId)
{
    if (!progId)
        return E_INVALIDARG;
    *progId = nullptr;
    std::wstring text;
    if (!readDefault(clsidKey(clsid) + L"\\ProgID", text) || text.empty())
        return REGDB_E_CLASSNOTREG;
    const std::u16string units = codepage::toUtf16(text);
    // Sized in UTF-16 units plus the terminator, not in characters: "A.B" needs (3 + 1) * 2 = 8
    // bytes, and a character beyond U+FFFF counts twice.
    auto* result = static_cast<OLECHAR*>(CoTaskMemAlloc((units.size() + 1) * sizeof(OLECHAR)));
    if (!result)
        return E_OUTOFMEMORY;
    std::memcpy(result, units.c_str(), (units.size() + 1) * sizeof(OLECHAR));
    *progId = result;
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (IUnknown* registered = registeredClassObject(clsid, context)) {
        const HRESULT hr = registered->QueryInterface(iid, object);
        // Gives back the reference from the lookup; a successful QueryInterface has added its own
        // for the caller.
        registered->Release();
        return hr;
    }
    // The function is copied out under the lock and called after it, so it may itself register or
    // revoke built-in classes without blocking on the mutex.
    GetClassObjectFunction builtin = nullptr;
    {
        Builtins& b = builtins();
        std::lock_guard<std::mutex> guard(b.lock);
        auto it = b.classes.find(clsid);
        if (it != b.classes.end())
            builtin = it->second;
    }
    if (builtin)
        return builtin(clsid, iid, object);
    // Built-in classes are served whatever the context is; the registry's libraries need the
    // in-process bit. CLSCTX_LOCAL_SERVER alone ends here.
    if (!(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    return inprocClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    ComPtr<IClassFactory> factory;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IClassFactory::iid, factory.putVoid());
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(outer, iid, object);
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD context, DWORD, DWORD* cookie)
{
    if (!object || !cookie)
        return E_INVALIDARG;
    ClassObjects& table = classObjects();
    // Taken before the entry becomes visible, so that a revocation has a reference of the table's
    // to release.
    object->AddRef();
    std::lock_guard<std::mutex> guard(table.lock);
    *cookie = table.nextCookie++;
    table.byCookie[*cookie] = RegisteredObject { clsid, object, context };
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie)
{
    IUnknown* object = nullptr;
    {
        ClassObjects& table = classObjects();
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.byCookie.find(cookie);
        if (it == table.byCookie.end())
            return E_INVALIDARG;
        object = it->second.object;
        table.byCookie.erase(it);
    }
    // Released outside the lock because this may destroy the object, and its destructor may call
    // back into the registration functions; the mutex is not recursive.
    object->Release();
    return S_OK;
}

void CoRegisterBuiltinClass(REFCLSID clsid, GetClassObjectFunction function)
{
    Builtins& b = builtins();
    std::lock_guard<std::mutex> guard(b.lock);
    b.classes[clsid] = function;
}

void CoRevokeBuiltinClass(REFCLSID clsid)
{
    Builtins& b = builtins();
    std::lock_guard<std::mutex> guard(b.lock);
    // Erasing a class that is not in the map does nothing.
    b.classes.erase(clsid);
}

} // namespace platform::com
