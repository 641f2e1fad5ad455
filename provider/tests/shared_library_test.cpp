// The provider library as consumers reach it: only the four entry points exported, registration,
// activation by ProgID through the registry, the unload answer, and error records that reach the
// consumer's thread.
#include "provider/sigbase_ids.h"

#include "platform/com/activation.h"
#include "platform/com/dispatch.h"
#include "platform/com/errorinfo.h"
#include "platform/com/server.h"
#include "platform/dynlib/dynlib.h"
#include "platform/oledb/interfaces.h"
#include "platform/oledb/properties.h"
#include "platform/oledb/rowset_interfaces.h"
#include "platform/oledb/session_interfaces.h"
#include "platform/registry/registry.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>

using namespace platform::com;
using namespace platform::oledb;
namespace reg = platform::registry;

namespace {

using EntryPoint = HRESULT (*)();

// Loads the provider's shared library at run time and drives it through its entry points and the
// COM runtime. The fixture registers the classes before each test and removes them afterwards, so
// lookups by ProgID or class work only in between. The longer tests create a data source, set its
// path, initialize it and go on to a session. DllCanUnloadNow answers S_FALSE while a data source
// lives and S_OK once the interfaces are released, so the order in which tests let go of their
// pointers is part of what they check.
class ProviderLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library.load(SIGBASEPRV_FILE)) << library.error();
        // The symbols come back without a type, so each cast must match the real signature;
        // nothing else checks it. DllGetClassObject takes arguments and therefore has a pointer
        // type of its own.
        registerServer = reinterpret_cast<EntryPoint>(library.symbol("DllRegisterServer"));
        unregisterServer = reinterpret_cast<EntryPoint>(library.symbol("DllUnregisterServer"));
        canUnloadNow = reinterpret_cast<EntryPoint>(library.symbol("DllCanUnloadNow"));
        getClassObject = reinterpret_cast<GetClassObjectFunction>(library.symbol("DllGetClassObject"));
        // All four pointers are checked before the first call through one of them.
        ASSERT_TRUE(registerServer && unregisterServer && canUnloadNow && getClassObject);
        ASSERT_EQ(registerServer(), S_OK);
    }
    // The result is not checked, because a test may already have removed the registration itself,
    // as RegistersOnceAndKeepsClsidWhenRemoved does.
    void TearDown() override { unregisterServer(); }

    // The pointers below lead into this library and can be called only while it stays loaded.
    platform::dynlib::Library library;
    EntryPoint registerServer = nullptr;
    EntryPoint unregisterServer = nullptr;
    EntryPoint canUnloadNow = nullptr;
    GetClassObjectFunction getClassObject = nullptr;
};

// Reads the default value of a key below HKEY_CLASSES_ROOT. A key that cannot be opened gives the
// marker "<no key>", so a test can tell a missing key from one whose value is empty.
std::wstring defaultValue(const std::wstring& path)
{
    reg::HKEY key {};
    if (reg::openKey(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return L"<no key>";
    std::vector<std::uint8_t> data;
    // The empty value name selects the key's default value, which is where COM registration keeps
    // a server's path.
    reg::queryValue(key, L"", nullptr, &data);
    reg::closeKey(key);
    return reg::textOfData(data);
}

TEST(ProviderExports, AreTheFourEntryPointsOnly)
{
    const std::set<std::string> names = qor::testing::exportedSymbols(SIGBASEPRV_FILE);
    // Comparing whole sets fails on an additional export just as on a missing one.
    EXPECT_EQ(names,
        (std::set<std::string> {
            "DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer" }));
}

TEST_F(ProviderLibrary, ConsumerGetsADataSourceByProgId)
{
    const std::string clsidText = toString(provider::CLSID_Sigbase);
    // The text of a class id is plain ASCII, so widening it character by character is enough.
    const std::wstring classKey = L"CLSID\\" + std::wstring(clsidText.begin(), clsidText.end());
    // canonical() makes the path absolute and resolves links, so the library must have registered
    // its resolved location and not the spelling it was loaded by.
    EXPECT_EQ(std::filesystem::path(defaultValue(classKey + L"\\InprocServer32")),
        std::filesystem::canonical(SIGBASEPRV_FILE));

    for (const char16_t* progId : { provider::kProgIdSigbase, provider::kProgIdSigbaseVersioned }) {
        CLSID clsid;
        ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_EQ(clsid, provider::CLSID_Sigbase);
    }
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(provider::kProgIdSigbase, &clsid), S_OK);
    ComPtr<IDBInitialize> init;
    ASSERT_EQ(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IDBInitialize::iid, init.putVoid()), S_OK);
    // The live data source must keep the library in memory.
    EXPECT_EQ(canUnloadNow(), S_FALSE);

    ComPtr<IDBProperties> properties;
    ASSERT_EQ(init.as(properties), S_OK);
    Variant path(u"/data/x.dbc");
    DBPROP prop;
    prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
    prop.vValue = path.v;
    DBPROPSET set { &prop, 1, DBPROPSET_DBINIT };
    // The path has to be set before Initialize: without one, Initialize fails with E_UNEXPECTED,
    // as ErrorRecordsReachTheConsumersThread shows.
    ASSERT_EQ(properties->SetProperties(1, &set), S_OK);
    ASSERT_EQ(init->Initialize(), S_OK);
    // Both ids belong to one property set, so the answers are read from sets[0], at positions 0
    // and 1 in the order asked.
    DBPROPID ids[] = { DBPROP_DATASOURCENAME, DBPROP_DBMSNAME };
    DBPROPIDSET request { ids, 2, DBPROPSET_DATASOURCEINFO };
    ULONG count = 0;
    DBPROPSET* sets = nullptr;
    ASSERT_EQ(properties->GetProperties(1, &request, &count, &sets), S_OK);
    EXPECT_EQ(bstrView(sets[0].rgProperties[0].vValue.bstrVal), u"/data/x.dbc");
    EXPECT_EQ(bstrView(sets[0].rgProperties[1].vValue.bstrVal), u"Zurividid");
    // The provider allocated the sets and their values; by the rules of OLE DB the caller frees
    // them.
    FreePropertySets(count, sets);

    // Both pointers are references to the same data source, so the library can answer S_OK only
    // after the second is released.
    properties.reset();
    init.reset();
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(ProviderLibrary, ConsumerReadsATableThroughASession)
{
    ComPtr<IDBInitialize> init;
    ASSERT_EQ(CoCreateInstance(
                  provider::CLSID_Sigbase, nullptr, CLSCTX_INPROC_SERVER, IDBInitialize::iid, init.putVoid()),
        S_OK);
    ComPtr<IDBProperties> properties;
    ASSERT_EQ(init.as(properties), S_OK);
    Variant path(Utf16FromUtf8((std::filesystem::path(QOR_TEST_DATA) / "features.dbc").string()));
    DBPROP prop;
    prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
    prop.vValue = path.v;
    DBPROPSET set { &prop, 1, DBPROPSET_DBINIT };
    ASSERT_EQ(properties->SetProperties(1, &set), S_OK);
    ASSERT_EQ(init->Initialize(), S_OK);
    ComPtr<IDBCreateSession> create;
    ASSERT_EQ(init.as(create), S_OK);
    ComPtr<IOpenRowset> open;
    // The session is returned through an IUnknown pointer. The cast is right only because the
    // interface id asked for is that of the ComPtr's own type; the two must be changed together.
    ASSERT_EQ(
        create->CreateSession(nullptr, IOpenRowset::iid, reinterpret_cast<IUnknown**>(open.put())), S_OK);

    // The DBID holds only a pointer to the text, so the string must outlive the call that uses it.
    // It is not const because pwszName takes a writable pointer.
    std::u16string name = u"Sgb_Node";
    DBID table;
    table.eKind = DBKIND_NAME;
    table.uName.pwszName = name.data();
    ComPtr<IRowset> rowset;
    ASSERT_EQ(open->OpenRowset(nullptr, &table, nullptr, IRowset::iid, 0, nullptr,
                  reinterpret_cast<IUnknown**>(rowset.put())),
        S_OK);
    ComPtr<IAccessor> accessor;
    ASSERT_EQ(rowset.as(accessor), S_OK);
    // The name as wide text: the conversion library of the COM runtime serves the provider.
    struct Buffer
    {
        DBSTATUS status;
        char16_t name[64];
    } buffer {};
    DBBINDING binding;
    // Ordinals count from 1, and the second column of Sgb_Node is its name.
    binding.iOrdinal = 2;
    binding.obStatus = offsetof(Buffer, status);
    binding.obValue = offsetof(Buffer, name);
    binding.dwPart = DBPART_VALUE | DBPART_STATUS;
    binding.wType = DBTYPE_WSTR;
    // The length is in bytes, not characters: 64 characters of 2 bytes give 128, the terminating
    // zero included.
    binding.cbMaxLen = sizeof buffer.name;
    HACCESSOR handle = 0;
    ASSERT_EQ(
        accessor->CreateAccessor(DBACCESSOR_ROWDATA, 1, &binding, sizeof buffer, &handle, nullptr), S_OK);
    std::vector<std::u16string> names;
    for (;;) {
        DBCOUNTITEM obtained = 0;
        HROW row = 0;
        // Passing the address of a pointer to existing storage makes the rowset fill that storage
        // instead of allocating an array that would have to be freed.
        HROW* rows = &row;
        rowset->GetNextRows(0, 0, 1, &obtained, &rows);
        // The end is recognized by the count and not by the returned code, so a failed fetch ends
        // the loop too; the comparison of names then shows what was missed.
        if (obtained == 0)
            break;
        EXPECT_EQ(rowset->GetData(row, handle, &buffer), S_OK);
        names.push_back(buffer.name);
        // The row is given back as soon as its data is copied, so none is held when the next one
        // is fetched.
        rowset->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(names, (std::vector<std::u16string> { u"Engine", u"Dash" }));

    // A failed open leaves its record on the consumer's thread.
    std::u16string unknown = u"Sgb_Nothing";
    table.uName.pwszName = unknown.data();
    ComPtr<IRowset> none;
    // Clears the thread's error object, so whatever GetErrorInfo finds afterwards comes from the
    // failed open.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(open->OpenRowset(nullptr, &table, nullptr, IRowset::iid, 0, nullptr,
                  reinterpret_cast<IUnknown**>(none.put())),
        DB_E_NOTABLE);
    ComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
    ComPtr<IErrorRecords> records;
    ASSERT_EQ(info.as(records), S_OK);
    ERRORINFO basic;
    ASSERT_EQ(records->GetBasicErrorInfo(0, &basic), S_OK);
    EXPECT_EQ(basic.dwMinor, 15u);

    accessor->ReleaseAccessor(handle, nullptr);
    accessor.reset();
    rowset.reset();
    open.reset();
    create.reset();
    properties.reset();
    init.reset();
    // info and records still hold the error object here, so the answer also shows that a kept
    // error record does not hold the library in memory.
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(ProviderLibrary, ConsumerSavesThroughTheDispatchTableOfItsSession)
{
    const std::filesystem::path file
        = std::filesystem::path(::testing::TempDir()) / "provider_library_save.dbc";
    // The save replaces the file, so the test works on a copy. A copy left by an earlier run is
    // overwritten.
    std::filesystem::copy_file(std::filesystem::path(QOR_TEST_DATA) / "round_trip.dbc", file,
        std::filesystem::copy_options::overwrite_existing);
    // The copy can inherit a read-only mode from the test data, so write permission is added.
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    // Reads the file anew at each call, in binary mode, so line ends are compared as they are
    // stored.
    auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    // A failed stat gives 0, which differs from a real inode number too; the comparison of bytes
    // below is what notices a missing file.
    auto inode = [&] {
        struct stat status {};
        return ::stat(file.c_str(), &status) == 0 ? status.st_ino : ino_t {};
    };
    const ino_t inodeBefore = inode();
    {
        // The block ends the life of all these pointers, so the session and data source are gone
        // before DllCanUnloadNow is asked.
        ComPtr<IDBInitialize> init;
        ASSERT_EQ(CoCreateInstance(provider::CLSID_Sigbase, nullptr, CLSCTX_INPROC_SERVER, IDBInitialize::iid,
                      init.putVoid()),
            S_OK);
        ComPtr<IDBProperties> properties;
        ASSERT_EQ(init.as(properties), S_OK);
        Variant path(Utf16FromUtf8(file.string()));
        DBPROP prop;
        prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
        prop.vValue = path.v;
        DBPROPSET set { &prop, 1, DBPROPSET_DBINIT };
        ASSERT_EQ(properties->SetProperties(1, &set), S_OK);
        ASSERT_EQ(init->Initialize(), S_OK);
        ComPtr<IDBCreateSession> create;
        ASSERT_EQ(init.as(create), S_OK);
        ComPtr<IOpenRowset> open;
        ASSERT_EQ(
            create->CreateSession(nullptr, IOpenRowset::iid, reinterpret_cast<IUnknown**>(open.put())), S_OK);
        ComPtr<IDispatch> save;
        ASSERT_EQ(open->QueryInterface(provider::IID_ISigbaseManagerSupportEx, save.putVoid()), S_OK);
        std::u16string name = u"WriteDatabase";
        // GetIDsOfNames takes an array of names; the address of this one pointer serves as an
        // array of length 1.
        OLECHAR* names = name.data();
        DISPID id = 0;
        ASSERT_EQ(save->GetIDsOfNames(IID_NULL, &names, 1, 0, &id), S_OK);
        EXPECT_EQ(id, 0x60020000);
        DISPPARAMS none;
        EXPECT_EQ(save->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
    }
    // Saved untouched: a new file (renamed over the old one) with the very bytes that were read.
    EXPECT_NE(inode(), inodeBefore);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(ProviderLibrary, UnknownClassesAreRefused)
{
    void* object = nullptr;
    // An interface id stands in as a class id that no class has. The library itself answers
    // CLASS_E_CLASSNOTAVAILABLE, while CoCreateInstance below fails with a different code, since
    // the registry knows no such class.
    EXPECT_EQ(getClassObject(IDBInitialize::iid, IClassFactory::iid, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(IDBInitialize::iid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
        REGDB_E_CLASSNOTREG);
    ComPtr<IErrorLookup> lookup;
    EXPECT_EQ(CoCreateInstance(provider::CLSID_SigbaseErrorLookup, nullptr, CLSCTX_INPROC_SERVER,
                  IErrorLookup::iid, lookup.putVoid()),
        S_OK);
}

TEST_F(ProviderLibrary, ErrorRecordsReachTheConsumersThread)
{
    ComPtr<IDBInitialize> init;
    ASSERT_EQ(CoCreateInstance(
                  provider::CLSID_Sigbase, nullptr, CLSCTX_INPROC_SERVER, IDBInitialize::iid, init.putVoid()),
        S_OK);
    // No path was set: a broken invariant fails the call, the program goes on.
    EXPECT_EQ(init->Initialize(), E_UNEXPECTED);
    ComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
    ComPtr<IErrorRecords> records;
    ASSERT_EQ(info.as(records), S_OK);
    ULONG count = 0;
    records->GetRecordCount(&count);
    // Exactly one record: the failure must not be reported again on its way out to the consumer.
    ASSERT_EQ(count, 1u);
    ComPtr<IErrorInfo> record;
    ASSERT_EQ(records->GetErrorInfo(0, 0x0409, record.put()), S_OK);
    Bstr text;
    ASSERT_EQ(record->GetDescription(text.put()), S_OK);
    EXPECT_EQ(text.view(), u"Unknown error.");
    ASSERT_EQ(record->GetSource(text.put()), S_OK);
    EXPECT_EQ(text.view(), u"SigbasePrv.Sigbase.1");
}

TEST_F(ProviderLibrary, RegistersOnceAndKeepsClsidWhenRemoved)
{
    // SetUp has registered once already, so this is the second time. The count of 2 below shows
    // that the keys were reused; it also requires that nothing else is registered under CLSID.
    ASSERT_EQ(registerServer(), S_OK);
    reg::HKEY key {};
    ASSERT_EQ(reg::openKey(reg::HKEY_CLASSES_ROOT, L"CLSID", reg::KEY_READ, &key), reg::ERROR_SUCCESS);
    std::uint32_t classes = 0;
    reg::queryInfoKey(key, &classes, nullptr);
    reg::closeKey(key);
    EXPECT_EQ(classes, 2u);

    ASSERT_EQ(unregisterServer(), S_OK);
    EXPECT_EQ(defaultValue(L"SigbasePrv.Sigbase"), L"<no key>");
    EXPECT_EQ(defaultValue(L"SigbasePrv.SigbaseErrorLookup.1"), L"<no key>");
    // The CLSID key itself must still open after removal; only its subkeys are gone, which the
    // count of 0 confirms.
    ASSERT_EQ(reg::openKey(reg::HKEY_CLASSES_ROOT, L"CLSID", reg::KEY_READ, &key), reg::ERROR_SUCCESS);
    reg::queryInfoKey(key, &classes, nullptr);
    reg::closeKey(key);
    EXPECT_EQ(classes, 0u);
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(provider::kProgIdSigbase, &clsid), CO_E_CLASSSTRING);
}

} // namespace
