// The provider module: registration keys, class objects, the unload answer, the load check, and the
// QueryInterface rules and reference counts of every object it serves.
#include "provider/data_source.h"
#include "provider/error_lookup.h"
#include "provider/module.h"

#include "platform/codepage/codepage.h"
#include "platform/registry/registry.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace provider;
using namespace platform::com;
using namespace platform::oledb;
namespace reg = platform::registry;

namespace {

std::string utf8(const std::wstring& text)
{
    return platform::codepage::fromWide(platform::codepage::utf8, text);
}

// Every key below HKEY_CLASSES_ROOT with its values, one line each: "path|name=value".
void dump(reg::HKEY key, const std::string& path, std::vector<std::string>& out)
{
    std::wstring name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    for (std::uint32_t i = 0; reg::enumValue(key, i, &name, &type, &data) == reg::ERROR_SUCCESS; ++i) {
        std::string value = type == reg::REG_DWORD
            ? std::to_string(data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t(data[3]) << 24)
            : utf8(reg::textOfData(data));
        out.push_back(path + "|" + utf8(name) + "=" + value);
    }
    std::vector<std::wstring> children;
    for (std::uint32_t i = 0; reg::enumKey(key, i, &name) == reg::ERROR_SUCCESS; ++i)
        children.push_back(name);
    for (const auto& child : children) {
        reg::HKEY sub {};
        ASSERT_EQ(reg::openKey(key, child, reg::KEY_READ, &sub), reg::ERROR_SUCCESS);
        out.push_back(path + "\\" + utf8(child));
        dump(sub, path + "\\" + utf8(child), out);
        reg::closeKey(sub);
    }
}

std::vector<std::string> classesRoot()
{
    std::vector<std::string> out;
    dump(reg::HKEY_CLASSES_ROOT, "", out);
    return out;
}

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

constexpr char kModule[] = "/opt/qor/lib/libSigbasePrv.so";

TEST(ProviderRegistration, WritesTheKeysOfBothClasses)
{
    ASSERT_EQ(ProviderRegisterServer(kModule), S_OK);
    const auto lines = classesRoot();
    const std::string ds = "\\CLSID\\{5F59C3CD-E343-45AE-916E-58C6F4D6B4B0}";
    const std::string el = "\\CLSID\\{A3D45B55-7BA1-4A42-9FFB-FE079F056BFC}";
    const char* d1 = "Korvid Sigbase OLE DB Provider";
    const std::string d2 = "Korvid Sigbase OLE DB Provider Error Lookup";
    const std::vector<std::string> expected = {
        std::string("\\SigbasePrv.Sigbase.1|=") + d1,
        "\\SigbasePrv.Sigbase.1\\CLSID|={5F59C3CD-E343-45AE-916E-58C6F4D6B4B0}",
        "\\SigbasePrv.Sigbase.1\\Errors|=" + d2,
        "\\SigbasePrv.Sigbase.1\\Errors\\CLSID|={A3D45B55-7BA1-4A42-9FFB-FE079F056BFC}",
        std::string("\\SigbasePrv.Sigbase|=") + d1,
        "\\SigbasePrv.Sigbase\\CurVer|=SigbasePrv.Sigbase.1",
        "\\SigbasePrv.Sigbase\\Errors\\CLSID|={A3D45B55-7BA1-4A42-9FFB-FE079F056BFC}",
        ds + "|=" + d1,
        ds + "\\ProgID|=SigbasePrv.Sigbase.1",
        ds + "\\VersionIndependentProgID|=SigbasePrv.Sigbase",
        ds + "\\InprocServer32|=" + kModule,
        ds + "\\InprocServer32|ThreadingModel=Apartment",
        ds + "\\OLE DB Provider|=" + d1,
        ds + "\\OLEDB_SERVICES|=4294967295",
        ds + "\\TypeLib|={A6F55765-84DE-40BB-B342-57813F6ED9CC}",
        ds + "\\ExtendedErrors|=" + d2,
        ds + "\\ExtendedErrors\\{A3D45B55-7BA1-4A42-9FFB-FE079F056BFC}|=" + d2,
        "\\SigbasePrv.SigbaseErrorLookup.1|=" + d2,
        "\\SigbasePrv.SigbaseErrorLookup.1\\CLSID|={A3D45B55-7BA1-4A42-9FFB-FE079F056BFC}",
        "\\SigbasePrv.SigbaseErrorLookup\\CurVer|=SigbasePrv.SigbaseErrorLookup.1",
        el + "|=" + d2,
        el + "\\ProgID|=SigbasePrv.SigbaseErrorLookup.1",
        el + "\\VersionIndependentProgID|=SigbasePrv.SigbaseErrorLookup",
        el + "\\Programmable",
        el + "\\InprocServer32|=" + kModule,
        el + "\\InprocServer32|ThreadingModel=Apartment",
        el + "\\TypeLib|={A6F55765-84DE-40BB-B342-57813F6ED9CC}",
    };
    for (const auto& line : expected)
        EXPECT_TRUE(contains(lines, line)) << line;
    EXPECT_FALSE(contains(lines, el + "\\Programmable|="));
    ProviderUnregisterServer(kModule);
}

TEST(ProviderRegistration, TwiceLeavesOneSetAndClsidOutlivesRemoval)
{
    reg::HKEY other {};
    ASSERT_EQ(reg::createKey(reg::HKEY_CLASSES_ROOT, L"CLSID\\{00000000-1111-2222-3333-444444444444}",
                  reg::KEY_ALL_ACCESS, &other),
        reg::ERROR_SUCCESS);
    reg::closeKey(other);
    ASSERT_EQ(ProviderRegisterServer(kModule), S_OK);
    const auto once = classesRoot();
    ASSERT_EQ(ProviderRegisterServer(kModule), S_OK);
    EXPECT_EQ(classesRoot(), once);

    ASSERT_EQ(ProviderUnregisterServer(kModule), S_OK);
    EXPECT_EQ(classesRoot(),
        (std::vector<std::string> { "\\CLSID", "\\CLSID\\{00000000-1111-2222-3333-444444444444}" }));
}

TEST(ProviderModule, ServesItsTwoClassesOnly)
{
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(ProviderGetClassObject(IDBInitialize::iid, IClassFactory::iid, factory.putVoid()),
        CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(ProviderGetClassObject(CLSID_Sigbase, IClassFactory::iid, nullptr), E_POINTER);
    for (const CLSID& clsid : { CLSID_Sigbase, CLSID_SigbaseErrorLookup }) {
        SCOPED_TRACE(toString(clsid));
        ASSERT_EQ(ProviderGetClassObject(clsid, IClassFactory::iid, factory.putVoid()), S_OK);
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(factory->CreateInstance(factory.get(), IDBInitialize::iid, &object), CLASS_E_NOAGGREGATION);
        EXPECT_EQ(object, nullptr);
    }
}

TEST(ProviderModule, CanUnloadOnlyWithoutObjects)
{
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(ProviderGetClassObject(CLSID_Sigbase, IClassFactory::iid, factory.putVoid()), S_OK);
    ComPtr<IDBInitialize> source;
    ASSERT_EQ(factory->CreateInstance(nullptr, IDBInitialize::iid, source.putVoid()), S_OK);
    factory.reset();
    EXPECT_EQ(ProviderCanUnloadNow(), S_FALSE);
    source.reset();
    EXPECT_EQ(ProviderCanUnloadNow(), S_OK);
}

// QueryInterface rules over every interface an object answers: one identity, counts that rise and
// fall by one, and E_NOINTERFACE for one it does not.
void checkObject(IUnknown* object, const std::vector<IID>& interfaces, const IID& refused)
{
    ComPtr<IUnknown> identity;
    ASSERT_EQ(object->QueryInterface(IID_IUnknown, identity.putVoid()), S_OK);
    const ULONG base = identity->AddRef() - 1;
    identity->Release();
    for (const IID& iid : interfaces) {
        SCOPED_TRACE(toString(iid));
        IUnknown* itf = nullptr;
        ASSERT_EQ(object->QueryInterface(iid, reinterpret_cast<void**>(&itf)), S_OK);
        EXPECT_EQ(itf->AddRef(), base + 2);
        EXPECT_EQ(itf->Release(), base + 1);
        IUnknown* back = nullptr;
        ASSERT_EQ(itf->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
        EXPECT_EQ(back, identity.get());
        back->Release();
        // Every interface reaches every other one.
        for (const IID& other : interfaces) {
            IUnknown* p = nullptr;
            EXPECT_EQ(itf->QueryInterface(other, reinterpret_cast<void**>(&p)), S_OK);
            if (p)
                p->Release();
        }
        EXPECT_EQ(itf->Release(), base);
    }
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(refused, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
}

TEST(ProviderModule, EveryObjectKeepsTheQueryInterfaceRules)
{
    ComPtr<IUnknown> source;
    ASSERT_EQ(Object<VSigbaseSource>::CreateInstance(nullptr, IID_IUnknown, source.putVoid()), S_OK);
    checkObject(source.get(),
        { IDBCreateSession::iid, IDBInitialize::iid, IDBProperties::iid, IPersist::iid,
            IInternalConnection::iid, ISupportErrorInfo::iid },
        IErrorLookup::iid);

    ComPtr<IUnknown> lookup;
    ASSERT_EQ(Object<VSigbaseErrorLookup>::CreateInstance(nullptr, IID_IUnknown, lookup.putVoid()), S_OK);
    checkObject(lookup.get(), { IErrorLookup::iid, ISigbaseErrorLookup::iid, IDispatch::iid },
        ISupportErrorInfo::iid);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(ProviderGetClassObject(CLSID_Sigbase, IClassFactory::iid, factory.putVoid()), S_OK);
    checkObject(factory.get(), { IClassFactory::iid }, IDBInitialize::iid);
}

// An outer object that hands every request to the provider object it holds.
struct Outer final : IUnknown
{
    long count = 1;
    IUnknown* inner = nullptr;
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown) {
            *object = this;
            AddRef();
            return S_OK;
        }
        return inner->QueryInterface(iid, object);
    }
    ULONG AddRef() override { return ++count; }
    ULONG Release() override { return --count; }
};

TEST(ProviderModule, ClassesAggregate)
{
    for (const CLSID& clsid : { CLSID_Sigbase, CLSID_SigbaseErrorLookup }) {
        SCOPED_TRACE(toString(clsid));
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(ProviderGetClassObject(clsid, IClassFactory::iid, factory.putVoid()), S_OK);
        Outer outer;
        ASSERT_EQ(
            factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
        const IID& wanted = clsid == CLSID_Sigbase ? IDBInitialize::iid : IErrorLookup::iid;
        IUnknown* itf = nullptr;
        ASSERT_EQ(outer.QueryInterface(wanted, reinterpret_cast<void**>(&itf)), S_OK);
        EXPECT_EQ(outer.count, 2);
        IUnknown* identity = nullptr;
        itf->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
        EXPECT_EQ(identity, &outer);
        identity->Release();
        itf->Release();
        EXPECT_EQ(outer.count, 1);
        EXPECT_EQ(outer.inner->Release(), 0u);
    }
    EXPECT_EQ(ProviderCanUnloadNow(), S_OK);
}

TEST(ProviderModule, LoadCheckRefusesALibraryBelowItsVersion)
{
    platform::ui::ScriptedUi ui;
    EXPECT_TRUE(
        RunLoadCheck([](char*, unsigned long, char*, unsigned long, unsigned long v) { return v <= 853; }));
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_FALSE(
        RunLoadCheck([](char*, unsigned long, char*, unsigned long, unsigned long v) { return v <= 852; }));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Incompatible version of SigbaseLib.dll found!");
    EXPECT_EQ(ui.boxes()[0].caption, "Sigbase++ Data Provider for DBC");
    EXPECT_EQ(
        ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONERROR | platform::ui::MB_TASKMODAL);
}

} // namespace
