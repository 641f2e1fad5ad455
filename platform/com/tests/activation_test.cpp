// Registration scripts, ProgID and CLSID lookups, activation of built-in and registered classes, and
// the per-thread error object.
#include "platform/com/activation.h"
#include "platform/com/errorinfo.h"
#include "platform/com/registrar.h"
#include "platform/com/server.h"

#include "platform/registry/registry.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

using namespace platform::com;
namespace reg = platform::registry;

namespace {

// The interface asked for at activation. Its iid also stands in below as a class id that nobody
// registered.
struct ISample : IUnknown
{
    static constexpr IID iid = guid("{2F4D1B70-6E21-4A8C-8C44-0D9E2B8A1001}");
    virtual int Answer() = 0;
};

// The implementation class that the class factory creates. A 42 from Answer shows that activation
// gave back a working object and not just a success code.
class Sample : public ObjectRoot, public ISample
{
public:
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<ISample>(this, iid); }
    int Answer() override { return 42; }
};

constexpr CLSID sampleClass = guid("{2F4D1B70-6E21-4A8C-8C44-0D9E2B8A1100}");
// The function-local static is built on first use and lives until the program exits, so the
// factory cached in it is shared by the tests that activate Sample.
ClassTable& sampleTable()
{
    static ClassTable table { { sampleClass, &makeClassFactory<Sample> } };
    return table;
}
// Wraps the table's member function as a free function, the form in which CoRegisterBuiltinClass
// is given a class below.
HRESULT sampleClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return sampleTable().GetClassObject(clsid, iid, object);
}

// Opens the key for reading and does not create it, so a probe leaves the registry as it was. Any
// error, not just a missing key, counts as absent.
bool keyExists(const std::wstring& path)
{
    reg::HKEY key {};
    if (reg::openKey(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return false;
    reg::closeKey(key);
    return true;
}

// Reads a string value, or the key's default value when name is empty. Failures come back as
// marker texts, so a failed comparison shows whether the key or the value was missing. The stored
// type is not checked.
std::wstring stringValue(const std::wstring& path, const std::wstring& name = L"")
{
    reg::HKEY key {};
    if (reg::openKey(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return L"<no key>";
    std::vector<std::uint8_t> data;
    std::uint32_t type = 0;
    const auto error = reg::queryValue(key, name, &type, &data);
    reg::closeKey(key);
    if (error != reg::ERROR_SUCCESS)
        return L"<no value>";
    return reg::textOfData(data);
}

// Builds both halves of a registration: the ProgID key that leads to the class id, and the class
// key that leads back to the ProgID and on to the library. The initializers follow the member
// order name, flag, default value, values, sub-keys.
std::vector<RegistryScriptKey> sampleScript()
{
    RegistryScriptKey progId { L"Qor.Sample", RegistryScriptKey::normal, L"Sample", {},
        { { L"CLSID", RegistryScriptKey::normal, L"{2F4D1B70-6E21-4A8C-8C44-0D9E2B8A1100}", {}, {} } } };
    RegistryScriptKey classKey {
        L"{2F4D1B70-6E21-4A8C-8C44-0D9E2B8A1100}", RegistryScriptKey::forceRemove, L"Sample", {},
        { { L"ProgID", RegistryScriptKey::normal, L"Qor.Sample", {}, {} },
            { L"InprocServer32", RegistryScriptKey::normal, L"%MODULE%",
                { { L"ThreadingModel", false, L"Apartment", 0 } }, {} },
            { L"Flags", RegistryScriptKey::normal, std::nullopt, { { L"", true, L"", 0xFFFFFFFFu } }, {} } }
    };
    // CLSID is the parent of every registered class, so it is marked noRemove; unregistering must
    // take away the one class key and leave the parent.
    RegistryScriptKey clsidRoot { L"CLSID", RegistryScriptKey::noRemove, std::nullopt, {}, { classKey } };
    return { progId, clsidRoot };
}

// Registers twice with a foreign sub-key planted in between, then unregisters twice, so both
// directions are also run against a registry that already has the wanted state.
TEST(Registrar, WritesOnceAndRemovesAllButKeptKeys)
{
    const RegistryReplacements module { { L"%MODULE%", L"/opt/it's here/libSample.so" } };
    ASSERT_EQ(UpdateRegistryFromScript(sampleScript(), true, module), S_OK);
    // A stale sub-key under a force-removed key disappears at the next registration.
    reg::HKEY stale {};
    ASSERT_EQ(reg::createKey(reg::HKEY_CLASSES_ROOT, L"CLSID\\{2F4D1B70-6E21-4A8C-8C44-0D9E2B8A1100}\\Stale",
                  reg::KEY_ALL_ACCESS, &stale),
        reg::ERROR_SUCCESS);
    reg::closeKey(stale);
    ASSERT_EQ(UpdateRegistryFromScript(sampleScript(), true, module), S_OK);

    // The checks after the second registration cover the force-removed key, default values, a
    // named value and a replaced placeholder.
    const std::wstring classKey = L"CLSID\\{2F4D1B70-6E21-4A8C-8C44-0D9E2B8A1100}";
    EXPECT_FALSE(keyExists(classKey + L"\\Stale"));
    EXPECT_EQ(stringValue(L"Qor.Sample"), L"Sample");
    EXPECT_EQ(stringValue(classKey + L"\\InprocServer32"), L"/opt/it's here/libSample.so");
    EXPECT_EQ(stringValue(classKey + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    std::uint32_t subKeys = 0;
    reg::HKEY key {};
    ASSERT_EQ(reg::openKey(reg::HKEY_CLASSES_ROOT, classKey, reg::KEY_READ, &key), reg::ERROR_SUCCESS);
    reg::queryInfoKey(key, &subKeys, nullptr);
    reg::closeKey(key);
    // The three are ProgID, InprocServer32 and Flags; a fourth would mean that something survived
    // the forced removal.
    EXPECT_EQ(subKeys, 3u);
    // Flags keeps its number in the default value, hence the empty name in the query. 0xFFFFFFFF
    // sets all 32 bits, so a narrowed number would show up in the bytes.
    reg::openKey(reg::HKEY_CLASSES_ROOT, classKey + L"\\Flags", reg::KEY_READ, &key);
    std::vector<std::uint8_t> data;
    std::uint32_t type = 0;
    ASSERT_EQ(reg::queryValue(key, L"", &type, &data), reg::ERROR_SUCCESS);
    reg::closeKey(key);
    EXPECT_EQ(type, reg::REG_DWORD);
    EXPECT_EQ(data, reg::dwordData(0xFFFFFFFFu));

    ASSERT_EQ(UpdateRegistryFromScript(sampleScript(), false, module), S_OK);
    EXPECT_FALSE(keyExists(L"Qor.Sample"));
    EXPECT_FALSE(keyExists(classKey));
    // The class key is gone but its noRemove parent has to remain.
    EXPECT_TRUE(keyExists(L"CLSID"));
    // Removing what is already gone succeeds.
    EXPECT_EQ(UpdateRegistryFromScript(sampleScript(), false, module), S_OK);
}

// A key name the registry refuses: longer than one path element may be.
const std::wstring badName(reg::maxKeyNameLength + 1, L'x');

// Makes a key with the default value "text" and no other values, so the cases below spell out just
// names, nesting and flags.
RegistryScriptKey plainKey(std::wstring name, std::vector<RegistryScriptKey> subkeys = {},
    RegistryScriptKey::Flag flag = RegistryScriptKey::normal)
{
    return { std::move(name), flag, L"text", {}, std::move(subkeys) };
}

// Each case makes a different registry call fail and checks the returned HRESULT together with
// what is left: keys written before the failure stay, and keys after it are not written.
TEST(Registrar, ReportsTheFirstFailingRegistryCall)
{
    const HRESULT invalid = HRESULT_FROM_WIN32(reg::ERROR_INVALID_PARAMETER);
    // The explicit length of 3 keeps the null character inside the name. Without it the string
    // would end after "a" and be an ordinary name.
    const RegistryScriptValue badValue { std::wstring(L"a\0b", 3), false, L"v", 0 };
    struct Case
    {
        const char* what;
        std::vector<RegistryScriptKey> script;
        bool doRegister;
        HRESULT expected;
        std::vector<std::wstring> presentAfter;
        std::vector<std::wstring> absentAfter;
    };
    // The cases go through creating, setting a value, force-removing, deleting and opening, at the
    // top level and below a parent. The two missing keys in the S_OK removal take different paths:
    // one ends in deleteTree, the other in openKey.
    const std::vector<Case> cases {
        { "a written key", { plainKey(L"Qor.Fail.A", { plainKey(L"Sub") }) }, true, S_OK,
            { L"Qor.Fail.A\\Sub" }, {} },
        { "a top key the registry refuses", { plainKey(badName) }, true, invalid, {}, {} },
        { "an empty element in a path", { plainKey(L"Qor.Fail.A\\\\B") }, true, invalid, {}, {} },
        { "a refused sub-key keeps its parent", { plainKey(L"Qor.Fail.A", { plainKey(badName) }) }, true,
            invalid, { L"Qor.Fail.A" }, {} },
        { "a refused value name", { { L"Qor.Fail.A", RegistryScriptKey::normal, L"text", { badValue }, {} } },
            true, invalid, { L"Qor.Fail.A" }, {} },
        { "a refused force-removed key", { plainKey(badName, {}, RegistryScriptKey::forceRemove) }, true,
            invalid, {}, {} },
        { "a later key fails, the earlier stays",
            { plainKey(L"Qor.Fail.A"), plainKey(badName), plainKey(L"Qor.Fail.B") }, true, invalid,
            { L"Qor.Fail.A" }, { L"Qor.Fail.B" } },
        { "removing keys that are not there",
            { plainKey(L"Qor.Fail.None"),
                plainKey(L"Qor.Fail.Kept", { plainKey(L"None") }, RegistryScriptKey::noRemove) },
            false, S_OK, {}, { L"Qor.Fail.None", L"Qor.Fail.Kept" } },
        { "removing a refused key", { plainKey(badName) }, false, invalid, {}, {} },
        { "opening a refused kept key", { plainKey(badName, {}, RegistryScriptKey::noRemove) }, false,
            invalid, {}, {} },
        { "removing a refused key below a kept one",
            { plainKey(L"Qor.Fail.A", { plainKey(badName) }, RegistryScriptKey::noRemove) }, false, invalid,
            { L"Qor.Fail.A" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The key written here gives the last case an existing noRemove parent to open, so its
        // failure comes from the sub-key and not from the parent.
        if (!c.doRegister) // removals start from a written key
            ASSERT_EQ(UpdateRegistryFromScript({ plainKey(L"Qor.Fail.A") }, true, {}), S_OK);
        EXPECT_EQ(UpdateRegistryFromScript(c.script, c.doRegister, {}), c.expected);
        for (const std::wstring& key : c.presentAfter)
            EXPECT_TRUE(keyExists(key));
        for (const std::wstring& key : c.absentAfter)
            EXPECT_FALSE(keyExists(key));
        // Cleans up between cases, so a key left by one cannot satisfy the next. The results are
        // ignored because the keys are often not there.
        reg::deleteTree(reg::HKEY_CLASSES_ROOT, L"Qor.Fail.A");
        reg::deleteTree(reg::HKEY_CLASSES_ROOT, L"Qor.Fail.B");
    }
}

// Sends each text through the default value of one key, since the replacing function itself is
// local to the registrar and can be reached only through a script.
TEST(Registrar, ReplacesEveryPlaceholder)
{
    struct Case
    {
        std::wstring text;
        RegistryReplacements replacements;
        std::wstring expected;
    };
    // In "-%M%-%M%-" with an empty value the first hit at 1 leaves "--%M%-" and the search goes on
    // from 1, finding the second at 2. In the case with the long prefix the hit is at 14, so the
    // search must resume at 14 + 5; resuming at 5 would find the inserted placeholder again.
    const std::vector<Case> cases {
        { L"%M%", { { L"%M%", L"/lib/a.so" } }, L"/lib/a.so" },
        { L"%M%;%M%", { { L"%M%", L"/lib/a.so" } }, L"/lib/a.so;/lib/a.so" },
        { L"-%M%-%M%-", { { L"%M%", L"" } }, L"---" },
        // A replacement holding its own placeholder is not replaced again.
        { L"%M% and %M%", { { L"%M%", L"[%M%]" } }, L"[%M%] and [%M%]" },
        { L"a long prefix %M%", { { L"%M%", L"<%M%>" } }, L"a long prefix <%M%>" },
        { L"%A%/%B%/%A%", { { L"%A%", L"x" }, { L"%B%", L"yy" } }, L"x/yy/x" },
        { L"%M%", { { L"", L"never" }, { L"%N%", L"no" } }, L"%M%" },
    };
    for (const Case& c : cases) {
        // Narrowing character by character works because the expected texts are ASCII.
        SCOPED_TRACE(std::string(c.expected.begin(), c.expected.end()));
        const std::vector<RegistryScriptKey> script { { L"Qor.Replace", RegistryScriptKey::normal, c.text, {},
            {} } };
        ASSERT_EQ(UpdateRegistryFromScript(script, true, c.replacements), S_OK);
        // Stops at the first wrong text: a later case could loop on a search that restarts too early.
        ASSERT_EQ(stringValue(L"Qor.Replace"), c.expected);
        ASSERT_EQ(UpdateRegistryFromScript(script, false, c.replacements), S_OK);
    }
}

// Registers over a key that already has a sub-key of another owner. Only forceRemove may lose that
// sub-key; the script's own key and text must be there under every flag.
TEST(Registrar, OnlyForceRemovedKeysLoseWhatWasThere)
{
    struct Case
    {
        RegistryScriptKey::Flag flag;
        bool othersKept;
    };
    const std::vector<Case> cases {
        { RegistryScriptKey::normal, true },
        { RegistryScriptKey::noRemove, true },
        { RegistryScriptKey::forceRemove, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.flag));
        reg::HKEY other {};
        // One path with two elements creates the shared key and its foreign sub-key together.
        ASSERT_EQ(reg::createKey(reg::HKEY_CLASSES_ROOT, L"Qor.Shared\\Other", reg::KEY_ALL_ACCESS, &other),
            reg::ERROR_SUCCESS);
        reg::closeKey(other);
        ASSERT_EQ(
            UpdateRegistryFromScript({ plainKey(L"Qor.Shared", { plainKey(L"Mine") }, c.flag) }, true, {}),
            S_OK);
        EXPECT_TRUE(keyExists(L"Qor.Shared\\Mine"));
        EXPECT_EQ(stringValue(L"Qor.Shared"), L"text");
        EXPECT_EQ(keyExists(L"Qor.Shared\\Other"), c.othersKept);
        // The next flag must start without the keys of this one, or "Mine" could be left over from
        // an earlier round.
        reg::deleteTree(reg::HKEY_CLASSES_ROOT, L"Qor.Shared");
    }
}

// Points the configuration folder at a scratch location where the store cannot be read, and checks
// that the error comes out of registering, removing and opening a kept key alike.
TEST(Registrar, AnUnreadableStoreFailsBothWays)
{
    // The classes root's store is a folder: every call on it answers ERROR_CANTREAD.
    const std::string saved = std::getenv("XDG_CONFIG_HOME");
    const std::string config = (qor::testing::scratchFolder() / "config").string();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // A folder in the place of the store file fails to read as a file whatever the user's
    // permissions are. The path is asked for after the variable has changed, so the folder is made
    // in the scratch location.
    std::filesystem::create_directories(reg::storeFile(reg::HKEY_CLASSES_ROOT));
    const HRESULT registered = UpdateRegistryFromScript(sampleScript(), true, {});
    const HRESULT removed = UpdateRegistryFromScript(sampleScript(), false, {});
    // The sample script begins with a normal key, so its removal already fails in deleteTree. This
    // script begins with a noRemove key and so reaches openKey instead.
    const HRESULT removedKept
        = UpdateRegistryFromScript({ plainKey(L"CLSID", {}, RegistryScriptKey::noRemove) }, false, {});
    // The variable is restored before any result is checked, so the checks and the calls after
    // them work on the usual store.
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    const HRESULT cantRead = HRESULT_FROM_WIN32(reg::ERROR_CANTREAD);
    EXPECT_EQ(registered, cantRead);
    EXPECT_EQ(removed, cantRead);
    EXPECT_EQ(removedKept, cantRead);
    // The usual store is untouched and works.
    EXPECT_FALSE(keyExists(L"Qor.Sample"));
    EXPECT_EQ(UpdateRegistryFromScript(sampleScript(), true, {}), S_OK);
    EXPECT_TRUE(keyExists(L"Qor.Sample"));
    EXPECT_EQ(UpdateRegistryFromScript(sampleScript(), false, {}), S_OK);
}

// Looks the sample up in both directions, then tries to create it. The module path leads nowhere,
// so activation has to get as far as loading the library and fail there.
TEST(Activation, LooksProgIdsAndClassesUp)
{
    ASSERT_EQ(
        UpdateRegistryFromScript(sampleScript(), true, { { L"%MODULE%", L"/nowhere/libNone.so" } }), S_OK);
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(u"Qor.Sample", &clsid), S_OK);
    EXPECT_EQ(clsid, sampleClass);
    EXPECT_EQ(CLSIDFromProgID(u"Qor.Missing", &clsid), CO_E_CLASSSTRING);
    // The variable still held the sample's id from the lookup before, so a null GUID shows that
    // the failing call cleared it.
    EXPECT_EQ(clsid, GUID_NULL);

    OLECHAR* progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(sampleClass, &progId), S_OK);
    EXPECT_EQ(std::u16string_view(progId), u"Qor.Sample");
    // The caller owns the returned text and frees it with CoTaskMemFree.
    CoTaskMemFree(progId);
    // An interface id is a well-formed GUID without a class key, which gives the "not registered"
    // answer and not a parse error.
    EXPECT_EQ(ProgIDFromCLSID(ISample::iid, &progId), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(progId, nullptr);

    // Registered, but its library does not exist.
    void* object = nullptr;
    // The two errors must stay distinct: a registered class whose library is missing, and a class
    // the registry does not know.
    EXPECT_EQ(
        CoCreateInstance(sampleClass, nullptr, CLSCTX_INPROC_SERVER, ISample::iid, &object), E_MOD_NOT_FOUND);
    EXPECT_EQ(CoCreateInstance(ISample::iid, nullptr, CLSCTX_INPROC_SERVER, ISample::iid, &object),
        REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    // Later tests expect the sample class to be unregistered, so the script is taken out again.
    UpdateRegistryFromScript(sampleScript(), false, {});
}

// Stores identical bytes under each value type, so the type alone decides whether the ProgID leads
// to a class.
TEST(Activation, OnlyStringValuesNameAClass)
{
    // The same text under each value type: only the two string types count.
    const std::vector<std::uint8_t> text = reg::stringData(L"{2F4D1B70-6E21-4A8C-8C44-0D9E2B8A1100}");
    const struct
    {
        const char* name;
        std::uint32_t type;
        HRESULT result;
    } cases[] = {
        { "string", reg::REG_SZ, S_OK },
        { "expandable string", reg::REG_EXPAND_SZ, S_OK },
        { "no type", reg::REG_NONE, CO_E_CLASSSTRING },
        { "binary", reg::REG_BINARY, CO_E_CLASSSTRING },
        { "number", reg::REG_DWORD, CO_E_CLASSSTRING },
        { "string list", 7, CO_E_CLASSSTRING },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reg::HKEY key {};
        ASSERT_EQ(reg::createKey(reg::HKEY_CLASSES_ROOT, L"Qor.TypeProbe\\CLSID", reg::KEY_ALL_ACCESS, &key),
            reg::ERROR_SUCCESS);
        // Each round overwrites the same default value, and with it the type left by the round
        // before.
        ASSERT_EQ(reg::setValue(key, L"", c.type, text.data(), text.size()), reg::ERROR_SUCCESS);
        reg::closeKey(key);
        CLSID clsid;
        EXPECT_EQ(CLSIDFromProgID(u"Qor.TypeProbe", &clsid), c.result);
        // A refused value must also leave a null GUID, not the class id that its bytes would
        // spell.
        EXPECT_EQ(clsid, c.result == S_OK ? sampleClass : GUID_NULL);
    }
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, L"Qor.TypeProbe");
}

// The class has no registry entry here, so success can come only from the built-in registration,
// and revoking that must make the class unknown again.
TEST(Activation, BuiltInClassesComeFirst)
{
    CoRegisterBuiltinClass(sampleClass, &sampleClassObject);
    ComPtr<ISample> sample;
    ASSERT_EQ(
        CoCreateInstance(sampleClass, nullptr, CLSCTX_INPROC_SERVER, ISample::iid, sample.putVoid()), S_OK);
    EXPECT_EQ(sample->Answer(), 42);
    // Releases the object while its class is still registered and leaves the pointer empty for the
    // next putVoid.
    sample.reset();
    CoRevokeBuiltinClass(sampleClass);
    EXPECT_EQ(CoCreateInstance(sampleClass, nullptr, CLSCTX_INPROC_SERVER, ISample::iid, sample.putVoid()),
        REGDB_E_CLASSNOTREG);
}

// The keys and their default values exist but hold empty text, which must be answered like a class
// that is not registered, not as a library or ProgID with an empty name.
TEST(Activation, EmptyLibraryAndProgIdEntriesNameNothing)
{
    const std::wstring classKey = L"CLSID\\{2F4D1B70-6E21-4A8C-8C44-0D9E2B8A1200}";
    constexpr CLSID emptyClass = guid("{2F4D1B70-6E21-4A8C-8C44-0D9E2B8A1200}");
    for (const wchar_t* sub : { L"\\InprocServer32", L"\\ProgID" }) {
        reg::HKEY key {};
        ASSERT_EQ(reg::createKey(reg::HKEY_CLASSES_ROOT, classKey + sub, reg::KEY_ALL_ACCESS, &key),
            reg::ERROR_SUCCESS);
        const auto data = reg::stringData(L"");
        ASSERT_EQ(reg::setValue(key, L"", reg::REG_SZ, data.data(), data.size()), reg::ERROR_SUCCESS);
        reg::closeKey(key);
    }
    // The pointers start as 1, not null, so the null checks afterwards prove that the failing
    // calls cleared them.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(emptyClass, nullptr, CLSCTX_INPROC_SERVER, ISample::iid, &object),
        REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    OLECHAR* progId = reinterpret_cast<OLECHAR*>(1);
    EXPECT_EQ(ProgIDFromCLSID(emptyClass, &progId), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(progId, nullptr);
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, classKey);
}

// Registers a class object for one context and checks which requests it serves, that its cookie
// ends the registration exactly once, and that refused registrations have no effect.
TEST(Activation, RegisteredClassObjectsServeTheirClassInTheirContexts)
{
    ComPtr<IUnknown> factory;
    // The factory comes straight from the table. IClassFactory derives singly from IUnknown, so
    // the returned pointer can be kept as an IUnknown.
    ASSERT_EQ(sampleClassObject(sampleClass, IClassFactory::iid, factory.putVoid()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(sampleClass, factory.get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
        S_OK);
    // A request matches when its context shares a bit with the registered one: CLSCTX_ALL includes
    // the local server bit, while CLSCTX_INPROC_HANDLER does not. Equality of the two is not
    // required.
    const struct
    {
        const char* name;
        CLSID clsid;
        DWORD context;
        HRESULT result;
    } cases[] = {
        { "its context", sampleClass, CLSCTX_LOCAL_SERVER, S_OK },
        { "a wider context", sampleClass, CLSCTX_ALL, S_OK },
        { "another context", sampleClass, CLSCTX_INPROC_HANDLER, REGDB_E_CLASSNOTREG },
        { "another class", ISample::iid, CLSCTX_LOCAL_SERVER, REGDB_E_CLASSNOTREG },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<ISample> sample;
        EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, c.context, ISample::iid, sample.putVoid()), c.result);
        if (c.result == S_OK && sample)
            EXPECT_EQ(sample->Answer(), 42);
    }
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    ComPtr<ISample> sample;
    EXPECT_EQ(CoCreateInstance(sampleClass, nullptr, CLSCTX_LOCAL_SERVER, ISample::iid, sample.putVoid()),
        REGDB_E_CLASSNOTREG)
        << "revoked";
    EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG) << "a cookie revokes once";
    // A number that was not handed out as a cookie here is refused like a used one.
    EXPECT_EQ(CoRevokeClassObject(cookie + 1000), E_INVALIDARG);

    // The 7 is a marker: a refused registration must leave the caller's cookie variable alone.
    DWORD unused = 7;
    EXPECT_EQ(CoRegisterClassObject(sampleClass, nullptr, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &unused),
        E_INVALIDARG);
    EXPECT_EQ(unused, 7u);
    EXPECT_EQ(CoRegisterClassObject(sampleClass, factory.get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, nullptr),
        E_INVALIDARG);
    // Without a place for the cookie the caller could not revoke the class object, so that call
    // must not have registered it.
    EXPECT_EQ(CoCreateInstance(sampleClass, nullptr, CLSCTX_LOCAL_SERVER, ISample::iid, sample.putVoid()),
        REGDB_E_CLASSNOTREG)
        << "a refused registration serves nothing";
}

// Only the first open call returns S_OK; nested ones return S_FALSE until each has been matched by
// a CoUninitialize.
TEST(Activation, InitializeCountsNestedCalls)
{
    // Surplus calls must stop at zero. If the count went negative, the next CoInitialize would not
    // be the one that opens it.
    for (int i = 0; i < 100; ++i)
        CoUninitialize(); // whatever ran before: back to none, and no lower
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE) << "one is still open";
    CoUninitialize();
    // The count went 1, 2, 1, 2, and these two calls bring it back to 0, so the next CoInitialize
    // is a first one again.
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

// Follows one block through growing and shrinking. Zero sizes are the edge case, because the C
// library's own allocation functions may answer them with null.
TEST(Activation, TaskMemoryKeepsItsBytesAndNeverReturnsNull)
{
    auto* block = static_cast<char*>(CoTaskMemAlloc(0));
    ASSERT_NE(block, nullptr);
    block = static_cast<char*>(CoTaskMemRealloc(block, 4));
    ASSERT_NE(block, nullptr);
    // Four bytes take the terminator along, so the comparison after growing reads a complete
    // string.
    std::memcpy(block, "abc", 4);
    // Growing from 4 to 65536 bytes will usually move the block, and the contents have to move
    // with it.
    block = static_cast<char*>(CoTaskMemRealloc(block, 1 << 16));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "abc");
    block = static_cast<char*>(CoTaskMemRealloc(block, 0));
    ASSERT_NE(block, nullptr) << "a zero size still gives a block";
    CoTaskMemFree(block);
    // A null block makes the call a plain allocation, here combined with size zero.
    block = static_cast<char*>(CoTaskMemRealloc(nullptr, 0));
    ASSERT_NE(block, nullptr);
    CoTaskMemFree(block);
}

// An error object that lives on the test's stack. It starts with one reference for the test itself
// and Release only counts, so the object is not deleted and its count can be read at any time. The
// other methods refuse, since the test needs just the pointer and the count.
struct TestError final : IErrorInfo
{
    long count = 1;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++count; }
    ULONG Release() override { return --count; }
    HRESULT GetGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT GetSource(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetDescription(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetHelpFile(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetHelpContext(DWORD*) override { return E_NOTIMPL; }
};

// Follows the reference count through the thread's slot: setting adds a reference, taking hands
// that same reference to the caller, and replacing the object with null drops it.
TEST(ErrorInfo, GetTakesTheThreadsObjectAndClearsIt)
{
    TestError error;
    // A non-null start value shows that an empty slot also clears the result.
    IErrorInfo* taken = reinterpret_cast<IErrorInfo*>(1);
    EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);
    EXPECT_EQ(taken, nullptr);
    EXPECT_EQ(GetErrorInfo(0, nullptr), E_INVALIDARG);

    ASSERT_EQ(SetErrorInfo(0, &error), S_OK);
    // One reference belongs to the test and one to the slot.
    EXPECT_EQ(error.count, 2);
    // Another thread has its own slot.
    std::thread([] {
        IErrorInfo* other = nullptr;
        EXPECT_EQ(GetErrorInfo(0, &other), S_FALSE);
    }).join();
    ASSERT_EQ(GetErrorInfo(0, &taken), S_OK);
    EXPECT_EQ(taken, &error);
    EXPECT_EQ(error.count, 2); // the reference moved to the caller
    // Gives back the reference taken over from the slot, so the count is 1 again before the second
    // part.
    taken->Release();
    EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);

    SetErrorInfo(0, &error);
    // Setting null empties the slot and releases what it held, so the count goes from 2 back to 1
    // without any GetErrorInfo.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(error.count, 1);
}

} // namespace
