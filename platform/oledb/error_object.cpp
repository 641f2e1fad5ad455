// The standard OLE DB error object: records with their parameters, described through the error
// lookup service that the record's class names under HKEY_CLASSES_ROOT\CLSID\{clsid}\ExtendedErrors.
// Part of the COM runtime library, registered there as a built-in class.
#include "platform/oledb/interfaces.h"

#include "platform/codepage/codepage.h"
#include "platform/com/activation.h"
#include "platform/com/server.h"
#include "platform/registry/registry.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::oledb {

using namespace platform::com;
namespace reg = platform::registry;

namespace {

// Collects error records and turns them into readable text only when someone asks. ErrorObject
// stores what AddErrorRecord receives; GetErrorInfo wraps a copy of one record and a locale in a
// RecordErrorInfo, which finds the lookup service of the record's class in the registry and lets
// it supply source, description and help. The plain IErrorInfo methods of ErrorObject take the
// same path for record 0, so they need at least one record. A missing or unusable lookup service
// therefore shows up when a text is read, not when the record is added.
struct Record
{
    ERRORINFO info;
    DWORD lookupId = 0;
    std::vector<Variant> params;
    ComPtr<IUnknown> custom;
    DWORD dynamicId = 0;
};

// The lookup service named for a class, created fresh for each description.
HRESULT lookupServiceFor(REFCLSID clsid, ComPtr<IErrorLookup>& lookup)
{
    const std::wstring path = L"CLSID\\" + codepage::fromUtf16(toU16String(clsid)) + L"\\ExtendedErrors";
    reg::HKEY key {};
    if (reg::openKey(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return REGDB_E_CLASSNOTREG;
    std::wstring name;
    const auto error = reg::enumKey(key, 0, &name);
    // Closed before the result is tested, so that the failure path does not leak the key.
    reg::closeKey(key);
    if (error != reg::ERROR_SUCCESS)
        return REGDB_E_CLASSNOTREG;
    auto serviceClsid = parseGuid(codepage::fromWide(codepage::utf8, name));
    if (!serviceClsid)
        return REGDB_E_CLASSNOTREG;
    return CoCreateInstance(
        *serviceClsid, nullptr, CLSCTX_INPROC_SERVER, IErrorLookup::iid, lookup.putVoid());
}

// Parameters as the lookup service receives them (rgvarg[0] is the first one).
struct ParamView
{
    std::vector<VARIANT> values;
    DISPPARAMS params;
    explicit ParamView(const std::vector<Variant>& source)
    {
        for (const Variant& v : source)
            values.push_back(v.v);
        // Taken only after the loop, because growing the vector moves its elements.
        params.rgvarg = values.empty() ? nullptr : values.data();
        params.cArgs = static_cast<UINT>(values.size());
    }
};

/// IErrorInfo of one record in one locale.
class RecordErrorInfo : public ObjectRoot, public IErrorInfo
{
public:
    RecordErrorInfo(const Record& record, LCID lcid)
        : mRecord(record)
        , mLcid(lcid)
    {
    }
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IErrorInfo>(this, iid); }

    HRESULT GetGUID(GUID* guid) override
    {
        if (!guid)
            return E_INVALIDARG;
        *guid = mRecord.info.iid;
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override { return describe(source, nullptr); }
    HRESULT GetDescription(BSTR* description) override { return describe(nullptr, description); }
    HRESULT GetHelpFile(BSTR* helpFile) override
    {
        // helpInfo insists on both outputs, so the one not wanted goes to a local.
        DWORD context = 0;
        return helpInfo(helpFile, &context);
    }
    HRESULT GetHelpContext(DWORD* helpContext) override
    {
        BSTR file = nullptr;
        const HRESULT hr = helpInfo(&file, helpContext);
        // The file name was fetched only as a by-product and is freed here, on failure too; a null
        // BSTR is accepted.
        SysFreeString(file);
        return hr;
    }

private:
    // Exactly one argument is set by the callers above; both null means the caller passed a null
    // pointer, which is E_INVALIDARG. The output is cleared before the lookup, so it is null on
    // every later failure.
    HRESULT describe(BSTR* source, BSTR* description)
    {
        BSTR* wanted = source ? source : description;
        if (!wanted)
            return E_INVALIDARG;
        *wanted = nullptr;
        ComPtr<IErrorLookup> lookup;
        HRESULT hr = lookupServiceFor(mRecord.info.clsid, lookup);
        if (FAILED(hr))
            return hr;
        ParamView view(mRecord.params);
        // The service hands out both texts at once. These holders free the one not asked for, and
        // both if the call fails; detach passes the other to the caller, who must free it.
        Bstr src;
        Bstr text;
        hr = lookup->GetErrorDescription(
            mRecord.info.hrError, mRecord.lookupId, &view.params, mLcid, src.put(), text.put());
        if (FAILED(hr))
            return hr;
        *wanted = source ? src.detach() : text.detach();
        return hr;
    }
    HRESULT helpInfo(BSTR* helpFile, DWORD* helpContext)
    {
        if (!helpFile || !helpContext)
            return E_INVALIDARG;
        *helpFile = nullptr;
        *helpContext = 0;
        ComPtr<IErrorLookup> lookup;
        HRESULT hr = lookupServiceFor(mRecord.info.clsid, lookup);
        if (FAILED(hr))
            return hr;
        return lookup->GetHelpInfo(mRecord.info.hrError, mRecord.lookupId, mLcid, helpFile, helpContext);
    }

    // A copy, not a reference: this object can outlive the ErrorObject, and adding records may
    // move the elements of its vector.
    Record mRecord;
    LCID mLcid;
};

class ErrorObject : public ObjectRoot, public IErrorInfo, public IErrorRecords
{
public:
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IErrorInfo, IErrorRecords>(this, iid); }

    // IErrorInfo: the description of record 0 in the user's locale.
    HRESULT GetGUID(GUID* guid) override
    {
        return withFirst([&](IErrorInfo& i) { return i.GetGUID(guid); });
    }
    HRESULT GetSource(BSTR* source) override
    {
        return withFirst([&](IErrorInfo& i) { return i.GetSource(source); });
    }
    HRESULT GetDescription(BSTR* description) override
    {
        return withFirst([&](IErrorInfo& i) { return i.GetDescription(description); });
    }
    HRESULT GetHelpFile(BSTR* helpFile) override
    {
        return withFirst([&](IErrorInfo& i) { return i.GetHelpFile(helpFile); });
    }
    HRESULT GetHelpContext(DWORD* helpContext) override
    {
        return withFirst([&](IErrorInfo& i) { return i.GetHelpContext(helpContext); });
    }

    // Records are numbered from 0 in the order they are added. The record is completed locally and
    // appended last, so a call refused for its arguments leaves the list unchanged. Of params only
    // the positional arguments are kept.
    HRESULT AddErrorRecord(ERRORINFO* info, DWORD lookupId, DISPPARAMS* params, IUnknown* customError,
        DWORD dynamicErrorId) override
    {
        if (!info)
            return E_INVALIDARG;
        Record record;
        record.info = *info;
        record.lookupId = lookupId;
        if (params && params->cArgs > 0) {
            if (!params->rgvarg)
                return E_INVALIDARG;
            for (UINT i = 0; i < params->cArgs; ++i)
                record.params.emplace_back(params->rgvarg[i]);
        }
        record.custom = ComPtr<IUnknown>(customError);
        record.dynamicId = dynamicErrorId;
        mRecords.push_back(std::move(record));
        return S_OK;
    }
    HRESULT GetBasicErrorInfo(ULONG record, ERRORINFO* info) override
    {
        if (!info)
            return E_INVALIDARG;
        if (record >= mRecords.size())
            return DB_E_BADRECORDNUM;
        *info = mRecords[record].info;
        return S_OK;
    }
    HRESULT GetCustomErrorObject(ULONG record, REFIID iid, IUnknown** object) override
    {
        if (!object)
            return E_INVALIDARG;
        *object = nullptr;
        if (record >= mRecords.size())
            return DB_E_BADRECORDNUM;
        // A record without a custom object is a success with a null result, so callers must test
        // the pointer as well as the HRESULT.
        if (!mRecords[record].custom)
            return S_OK;
        return mRecords[record].custom->QueryInterface(iid, reinterpret_cast<void**>(object));
    }
    HRESULT GetErrorInfo(ULONG record, LCID lcid, IErrorInfo** info) override
    {
        if (!info)
            return E_INVALIDARG;
        *info = nullptr;
        if (record >= mRecords.size())
            return DB_E_BADRECORDNUM;
        return Object<RecordErrorInfo>::CreateInstance(
            nullptr, IErrorInfo::iid, reinterpret_cast<void**>(info), mRecords[record], lcid);
    }
    // The array comes from the task allocator and passes to the caller, who must clear each
    // VARIANT and then free the array. A record without parameters gives a null array and a count
    // of 0.
    HRESULT GetErrorParameters(ULONG record, DISPPARAMS* params) override
    {
        if (!params)
            return E_INVALIDARG;
        if (record >= mRecords.size())
            return DB_E_BADRECORDNUM;
        const auto& source = mRecords[record].params;
        *params = DISPPARAMS {};
        if (source.empty())
            return S_OK;
        auto* values = static_cast<VARIANT*>(CoTaskMemAlloc(source.size() * sizeof(VARIANT)));
        if (!values)
            return E_OUTOFMEMORY;
        for (std::size_t i = 0; i < source.size(); ++i) {
            // The allocation is raw memory, and VariantCopy clears its destination first; without
            // an empty VARIANT there it would try to release garbage.
            new (&values[i]) VARIANT();
            VariantCopy(&values[i], source[i].get());
        }
        params->rgvarg = values;
        params->cArgs = static_cast<UINT>(source.size());
        return S_OK;
    }
    HRESULT GetRecordCount(ULONG* count) override
    {
        if (!count)
            return E_INVALIDARG;
        *count = static_cast<ULONG>(mRecords.size());
        return S_OK;
    }

private:
    // Runs one IErrorInfo call against a temporary object for record 0 in the user's locale,
    // E_FAIL when there are no records. Since a new object is made per call, a change of locale
    // takes effect at once.
    template <class F> HRESULT withFirst(F call)
    {
        if (mRecords.empty())
            return E_FAIL;
        ComPtr<IErrorInfo> info;
        HRESULT hr = GetErrorInfo(0, UserDefaultLcid(), info.put());
        if (FAILED(hr))
            return hr;
        return call(*info.get());
    }

    std::vector<Record> mRecords;
};

HRESULT getErrorObjectClass(REFCLSID clsid, REFIID iid, void** object)
{
    // One factory serves all requests; it makes the error objects, each with its own list of
    // records.
    static IClassFactory* factory = [] {
        IClassFactory* f = makeClassFactory<ErrorObject>();
        f->AddRef(); // kept for the life of the process
        return f;
    }();
    if (clsid != CLSID_EXTENDEDERRORINFO)
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory->QueryInterface(iid, object);
}

const bool registered = [] {
    CoRegisterBuiltinClass(CLSID_EXTENDEDERRORINFO, &getErrorObjectClass);
    return true;
}();

} // namespace

// Decides by the first two characters of LANG alone: "de_DE.UTF-8" gives 0x0407, while "fr_FR" or
// an unset variable gives 0x0409.
LCID UserDefaultLcid()
{
    const char* lang = std::getenv("LANG");
    if (lang && (std::strncmp(lang, "de", 2) == 0))
        return 0x0407;
    return 0x0409;
}

} // namespace platform::oledb
