// The OLE DB error object: records in order, their parameters, and descriptions through the lookup
// service that the record's class names in ExtendedErrors.
#include "platform/oledb/interfaces.h"

#include "platform/com/activation.h"
#include "platform/com/registrar.h"
#include "platform/com/server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace platform::oledb;
using namespace platform::com;

namespace {

// The records carry providerClass, while lookupClass is what the registry entry leads to and what
// gets a class object registered.
constexpr CLSID providerClass = guid("{7E3F0C21-55AB-4D2E-8F61-1A2B3C4D5E01}");
constexpr CLSID lookupClass = guid("{7E3F0C21-55AB-4D2E-8F61-1A2B3C4D5E02}");

// Describes a record as "<lookup id>/<lcid hex>/<first parameter>".
class EchoLookup : public ObjectRoot, public IErrorLookup
{
public:
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IErrorLookup>(this, iid); }
    HRESULT GetErrorDescription(
        HRESULT, DWORD lookupId, DISPPARAMS* params, LCID lcid, BSTR* source, BSTR* description) override
    {
        // The locale is written in decimal, so lookup id 15 with locale 0x0407 starts the text as
        // "15/1031".
        std::string text = std::to_string(lookupId) + "/" + std::to_string(lcid);
        // Only a string parameter is appended; a record without one, or with another type, ends
        // after the locale.
        if (params && params->cArgs > 0 && params->rgvarg[0].vt == VT_BSTR)
            text += "/" + Utf8FromUtf16(bstrView(params->rgvarg[0].bstrVal));
        *source = SysAllocString(u"Echo");
        *description = SysAllocString(Utf16FromUtf8(text));
        return S_OK;
    }
    HRESULT GetHelpInfo(HRESULT, DWORD, LCID, BSTR* helpFile, DWORD* helpContext) override
    {
        *helpFile = nullptr;
        *helpContext = 7;
        return S_OK;
    }
    HRESULT ReleaseErrors(DWORD) override { return S_OK; }
};

HRESULT lookupClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    static ClassTable table { { lookupClass, &makeClassFactory<EchoLookup> } };
    return table.GetClassObject(clsid, iid, object);
}

class ErrorObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoCreateInstance(CLSID_EXTENDEDERRORINFO, nullptr, CLSCTX_INPROC_SERVER, IErrorRecords::iid,
                      records.putVoid()),
            S_OK);
    }
    // code serves as both the minor code and the lookup id, which is why a record added with 15 is
    // later described by a text that starts with 15.
    void addRecord(HRESULT hr, DWORD code, const char16_t* param)
    {
        ERRORINFO info;
        info.hrError = hr;
        info.dwMinor = code;
        info.clsid = providerClass;
        info.iid = IDBInitialize::iid;
        // value and params end with this call, so a parameter read back later has to come from a
        // copy the record keeps.
        Variant value(param);
        DISPPARAMS params;
        params.rgvarg = value.get();
        params.cArgs = 1;
        ASSERT_EQ(records->AddErrorRecord(&info, code, &params, nullptr, 0), S_OK);
    }
    ComPtr<IErrorRecords> records;
};

TEST_F(ErrorObjectTest, KeepsRecordsInTheOrderAdded)
{
    addRecord(E_FAIL, 15, u"first");
    addRecord(E_UNEXPECTED, 2, u"second");
    ULONG count = 0;
    ASSERT_EQ(records->GetRecordCount(&count), S_OK);
    EXPECT_EQ(count, 2u);
    ERRORINFO info;
    ASSERT_EQ(records->GetBasicErrorInfo(1, &info), S_OK);
    EXPECT_EQ(info.hrError, E_UNEXPECTED);
    EXPECT_EQ(info.dwMinor, 2u);
    EXPECT_EQ(info.iid, IDBInitialize::iid);
    // Record numbers count from 0, so with two records the valid ones are 0 and 1, and 2 is the
    // first one refused.
    EXPECT_EQ(records->GetBasicErrorInfo(2, &info), DB_E_BADRECORDNUM);

    DISPPARAMS params;
    ASSERT_EQ(records->GetErrorParameters(0, &params), S_OK);
    ASSERT_EQ(params.cArgs, 1u);
    EXPECT_EQ(bstrView(params.rgvarg[0].bstrVal), u"first");
    // The caller owns what GetErrorParameters returned: clear the string first, because its
    // pointer lives in the array freed next.
    VariantClear(&params.rgvarg[0]);
    CoTaskMemFree(params.rgvarg);

    // A non-null start value shows that the call writes null for a record added without a custom
    // object; the pointer is never dereferenced.
    IUnknown* custom = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(records->GetCustomErrorObject(0, IID_IUnknown, &custom), S_OK);
    EXPECT_EQ(custom, nullptr);
    EXPECT_EQ(records->AddErrorRecord(nullptr, 0, nullptr, nullptr, 0), E_INVALIDARG);
}

TEST_F(ErrorObjectTest, DescribesThroughTheRegisteredLookup)
{
    addRecord(E_FAIL, 15, u"Foo");
    ComPtr<IErrorInfo> info;
    ASSERT_EQ(records->GetErrorInfo(0, 0x0407, info.put()), S_OK);
    Bstr text;
    // Nothing says which lookup describes the provider's records yet.
    EXPECT_EQ(info->GetDescription(text.put()), REGDB_E_CLASSNOTREG);

    const std::wstring lookupKey = L"{7E3F0C21-55AB-4D2E-8F61-1A2B3C4D5E02}";
    RegistryScriptKey provider { L"CLSID\\{7E3F0C21-55AB-4D2E-8F61-1A2B3C4D5E01}",
        RegistryScriptKey::forceRemove, L"Provider", {},
        { { L"ExtendedErrors", RegistryScriptKey::normal, L"Lookup", {},
            { { lookupKey, {}, L"Lookup", {}, {} } } } } };
    ASSERT_EQ(UpdateRegistryFromScript({ provider }, true, {}), S_OK);
    CoRegisterBuiltinClass(lookupClass, &lookupClassObject);

    // The same info object that just failed now succeeds, so the lookup class has to be found at
    // call time and an earlier failure must not stick.
    ASSERT_EQ(info->GetDescription(text.put()), S_OK);
    EXPECT_EQ(text.view(), u"15/1031/Foo");
    ASSERT_EQ(info->GetSource(text.put()), S_OK);
    EXPECT_EQ(text.view(), u"Echo");
    GUID iid;
    ASSERT_EQ(info->GetGUID(&iid), S_OK);
    EXPECT_EQ(iid, IDBInitialize::iid);
    DWORD context = 0;
    ASSERT_EQ(info->GetHelpContext(&context), S_OK);
    EXPECT_EQ(context, 7u);

    // The object's own IErrorInfo describes record 0 in the user's locale.
    setenv("LANG", "de_DE.UTF-8", 1);
    ComPtr<IErrorInfo> own;
    ASSERT_EQ(records.as(own), S_OK);
    ASSERT_EQ(own->GetDescription(text.put()), S_OK);
    EXPECT_EQ(text.view(), u"15/1031/Foo");
    // Changing LANG changes the next answer of the same object from 1031 to 1033, so the locale
    // must be read per call rather than kept from creation.
    setenv("LANG", "C", 1);
    ASSERT_EQ(own->GetDescription(text.put()), S_OK);
    EXPECT_EQ(text.view(), u"15/1033/Foo");

    // Class and registry entry are global state; both are taken back so that another test starts
    // without a lookup for this provider.
    CoRevokeBuiltinClass(lookupClass);
    UpdateRegistryFromScript({ provider }, false, {});
}

} // namespace
