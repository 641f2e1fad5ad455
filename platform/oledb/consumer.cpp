#include "platform/oledb/consumer.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/errorinfo.h"

namespace platform::oledb::consumer {

using namespace platform::com;

HRESULT CreateDataSource(
    const CLSID& clsid, std::u16string_view path, ComPtr<IDBInitialize>& out, std::u16string_view providerString)
{
    out.reset();
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IDBInitialize::iid, out.putVoid());
    if (FAILED(hr))
        return hr;
    ComPtr<IDBProperties> properties;
    if (FAILED(hr = out.as(properties)))
        return hr;
    Variant value(path);
    Variant extended(providerString);
    DBPROP props[2];
    props[0].dwPropertyID = DBPROP_INIT_DATASOURCE;
    props[0].vValue = value.v;
    props[1].dwPropertyID = DBPROP_INIT_PROVIDERSTRING;
    props[1].vValue = extended.v;
    DBPROPSET set { props, providerString.empty() ? 1u : 2u, DBPROPSET_DBINIT };
    if (FAILED(hr = properties->SetProperties(1, &set)))
        return hr;
    return out->Initialize();
}

HRESULT OpenSession(IDBInitialize* source, ComPtr<IOpenRowset>& session)
{
    session.reset();
    if (!source)
        return E_POINTER;
    ComPtr<IDBCreateSession> create;
    HRESULT hr = source->QueryInterface(IDBCreateSession::iid, create.putVoid());
    if (FAILED(hr))
        return hr;
    return create->CreateSession(nullptr, IOpenRowset::iid, reinterpret_cast<IUnknown**>(session.put()));
}

HRESULT GetDataSourceProperty(IDBInitialize* source, const GUID& set, DBPROPID id, Variant& value)
{
    VariantClear(value.get());
    if (!source)
        return E_POINTER;
    ComPtr<IDBProperties> properties;
    HRESULT hr = source->QueryInterface(IDBProperties::iid, properties.putVoid());
    if (FAILED(hr))
        return hr;
    DBPROPIDSET ids { &id, 1, set };
    ULONG count = 0;
    DBPROPSET* sets = nullptr;
    hr = properties->GetProperties(1, &ids, &count, &sets);
    // A provider hands the sets over with their statuses even when it answers
    // DB_E_ERRORSOCCURRED: they are freed whatever the answer.
    if (hr == S_OK && count == 1 && sets[0].cProperties == 1)
        VariantCopy(value.get(), &sets[0].rgProperties[0].vValue);
    else if (SUCCEEDED(hr))
        hr = E_FAIL;
    if (!sets)
        count = 0;
    for (ULONG i = 0; i < count; ++i) {
        for (ULONG p = 0; p < sets[i].cProperties; ++p)
            VariantClear(&sets[i].rgProperties[p].vValue);
        CoTaskMemFree(sets[i].rgProperties);
    }
    CoTaskMemFree(sets);
    return hr;
}

HRESULT GetColumns(IUnknown* object, std::vector<ColumnInfo>& columns)
{
    columns.clear();
    if (!object)
        return E_POINTER;
    ComPtr<IColumnsInfo> info;
    HRESULT hr = object->QueryInterface(IColumnsInfo::iid, info.putVoid());
    if (FAILED(hr))
        return hr;
    DBORDINAL count = 0;
    DBCOLUMNINFO* infos = nullptr;
    OLECHAR* names = nullptr;
    hr = info->GetColumnInfo(&count, &infos, &names);
    if (FAILED(hr))
        return hr;
    for (DBORDINAL i = 0; i < count; ++i) {
        const DBCOLUMNINFO& c = infos[i];
        if (i == 0 && (c.dwFlags & DBCOLUMNFLAGS_ISBOOKMARK))
            continue;
        columns.push_back({ c.iOrdinal, c.dwFlags, c.ulColumnSize, c.wType, c.bPrecision, c.bScale,
            c.pwszName ? std::u16string(c.pwszName) : std::u16string() });
    }
    CoTaskMemFree(infos);
    CoTaskMemFree(names);
    return hr;
}

namespace {

/// Frees the rows array GetNextRows allocated when none was given.
HRESULT FetchOne(IRowset* rowset, HROW& row)
{
    DBCOUNTITEM obtained = 0;
    HROW* rows = &row;
    row = DB_NULL_HROW;
    HRESULT hr = rowset->GetNextRows(0, 0, 1, &obtained, &rows);
    if (FAILED(hr))
        return hr;
    if (obtained == 0)
        return DB_S_ENDOFROWSET;
    return hr;
}

} // namespace

HRESULT ListTables(IOpenRowset* session, std::vector<std::u16string>& names)
{
    names.clear();
    if (!session)
        return E_POINTER;
    ComPtr<IDBSchemaRowset> schemas;
    HRESULT hr = session->QueryInterface(IDBSchemaRowset::iid, schemas.putVoid());
    if (FAILED(hr))
        return hr;
    VARIANT restrictions[4];
    for (VARIANT& r : restrictions)
        VariantInit(&r);
    Variant type(u"TABLE");
    restrictions[3] = type.v;
    ComPtr<IRowset> rowset;
    hr = schemas->GetRowset(nullptr, DBSCHEMA_TABLES, 4, restrictions, IRowset::iid, 0, nullptr,
        reinterpret_cast<IUnknown**>(rowset.put()));
    if (FAILED(hr))
        return hr;
    std::vector<ColumnInfo> columns;
    if (FAILED(hr = GetColumns(rowset.get(), columns)))
        return hr;
    DBORDINAL nameOrdinal = 0;
    for (const ColumnInfo& c : columns)
        if (c.name == u"TABLE_NAME")
            nameOrdinal = c.ordinal;
    if (nameOrdinal == 0)
        return E_FAIL;

    struct Buffer
    {
        DBSTATUS status;
        char16_t text[129];
    } buffer {};
    DBBINDING binding {};
    binding.iOrdinal = nameOrdinal;
    binding.obValue = offsetof(Buffer, text);
    binding.obStatus = offsetof(Buffer, status);
    binding.dwPart = DBPART_VALUE | DBPART_STATUS;
    binding.cbMaxLen = sizeof(buffer.text);
    binding.wType = DBTYPE_WSTR;
    ComPtr<IAccessor> accessors;
    if (FAILED(hr = rowset.as(accessors)))
        return hr;
    HACCESSOR accessor = 0;
    DBBINDSTATUS status = 0;
    if (FAILED(hr = accessors->CreateAccessor(DBACCESSOR_ROWDATA, 1, &binding, 0, &accessor, &status)))
        return hr;
    for (;;) {
        HROW row = DB_NULL_HROW;
        if (FetchOne(rowset.get(), row) != S_OK)
            break;
        buffer = Buffer {};
        const HRESULT got = rowset->GetData(row, accessor, &buffer);
        rowset->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
        if (FAILED(got))
            break;
        names.emplace_back(buffer.status == 0 || buffer.status == 4 ? buffer.text : u"");
    }
    accessors->ReleaseAccessor(accessor, nullptr);
    return S_OK;
}

void ClearErrorInfo()
{
    IErrorInfo* pending = nullptr;
    if (GetErrorInfo(0, &pending) == S_OK && pending)
        pending->Release();
}

HRESULT Table::Open(IOpenRowset* session, std::u16string_view name, bool changeable)
{
    Close();
    if (!session)
        return E_POINTER;
    DBPROP props[2];
    props[0].dwPropertyID = DBPROP_IRowsetChange;
    props[0].vValue.vt = VT_BOOL;
    props[0].vValue.boolVal = VARIANT_TRUE;
    props[1].dwPropertyID = DBPROP_UPDATABILITY;
    props[1].vValue.vt = VT_I4;
    props[1].vValue.lVal = 7;
    DBPROPSET set { changeable ? props : nullptr, changeable ? 2u : 0u, DBPROPSET_ROWSET };
    std::u16string text(name);
    DBID table;
    table.eKind = DBKIND_NAME;
    table.uName.pwszName = text.data();
    HRESULT hr = session->OpenRowset(
        nullptr, &table, nullptr, IRowset::iid, 1, &set, reinterpret_cast<IUnknown**>(mRowset.put()));
    if (FAILED(hr)) {
        mRowset.reset();
        return hr;
    }
    mRowset.as(mChange); // its absence is no failure
    HRESULT columns = GetColumns(mRowset.get(), mColumns);
    if (FAILED(columns)) {
        Close();
        return columns;
    }
    return hr;
}

HRESULT Table::Bind(const std::vector<DBBINDING>& bindings)
{
    if (!mRowset)
        return E_UNEXPECTED;
    if (mAccessor) {
        mAccessors->ReleaseAccessor(mAccessor, nullptr);
        mAccessor = 0;
    }
    HRESULT hr = S_OK;
    if (!mAccessors && FAILED(hr = mRowset.as(mAccessors)))
        return hr;
    std::vector<DBBINDSTATUS> statuses(bindings.size());
    return mAccessors->CreateAccessor(
        DBACCESSOR_ROWDATA, bindings.size(), bindings.data(), 0, &mAccessor, statuses.data());
}

void Table::ReleaseRow()
{
    if (mBatch > 1)
        return; // released with their batch
    if (mRow != DB_NULL_HROW && mRowset)
        mRowset->ReleaseRows(1, &mRow, nullptr, nullptr, nullptr);
    mRow = DB_NULL_HROW;
}

void Table::ReleaseFetched()
{
    if (mBatch > 1 && !mFetched.empty() && mRowset)
        mRowset->ReleaseRows(mFetched.size(), mFetched.data(), nullptr, nullptr, nullptr);
    mFetched.clear();
    mNext = 0;
    mFetchResult = S_OK;
    if (mBatch > 1)
        mRow = DB_NULL_HROW;
}

void Table::Close()
{
    ReleaseRow();
    ReleaseFetched();
    if (mAccessor && mAccessors)
        mAccessors->ReleaseAccessor(mAccessor, nullptr);
    mAccessor = 0;
    mAccessors.reset();
    mChange.reset();
    mRowset.reset();
}

HRESULT Table::Fetch(void* buffer)
{
    if (mBatch <= 1) {
        HRESULT hr = FetchOne(mRowset.get(), mRow);
        if (hr != S_OK)
            return hr;
        return mRowset->GetData(mRow, mAccessor, buffer);
    }
    if (mNext >= mFetched.size()) {
        if (mFetchResult != S_OK && !mFetched.empty())
            return mFetchResult == DB_S_ENDOFROWSET ? DB_S_ENDOFROWSET : mFetchResult;
        ReleaseFetched();
        mFetched.resize(mBatch);
        DBCOUNTITEM obtained = 0;
        HROW* rows = mFetched.data();
        const HRESULT hr = mRowset->GetNextRows(0, 0, static_cast<DBROWCOUNT>(mBatch), &obtained, &rows);
        mFetched.resize(FAILED(hr) ? 0 : obtained);
        mFetchResult = hr;
        if (FAILED(hr))
            return hr;
        if (obtained == 0)
            return DB_S_ENDOFROWSET;
    }
    mRow = mFetched[mNext++];
    return mRowset->GetData(mRow, mAccessor, buffer);
}

HRESULT Table::MoveFirst(void* buffer)
{
    if (!mRowset)
        return E_UNEXPECTED;
    ReleaseRow();
    ReleaseFetched();
    HRESULT hr = mRowset->RestartPosition(0);
    if (FAILED(hr))
        return hr;
    mIndex = 0;
    mIndexHeld = false;
    return Fetch(buffer);
}

HRESULT Table::MoveNext(void* buffer)
{
    if (!mRowset)
        return E_UNEXPECTED;
    ReleaseRow();
    const HRESULT hr = Fetch(buffer);
    if (hr == S_OK && !mIndexHeld)
        ++mIndex;
    mIndexHeld = false;
    return hr;
}

HRESULT Table::MoveTo(std::size_t index, void* buffer)
{
    if (!mRowset)
        return E_UNEXPECTED;
    ReleaseRow();
    ReleaseFetched();
    HRESULT hr = mRowset->RestartPosition(0);
    if (FAILED(hr))
        return hr;
    mIndex = index;
    mIndexHeld = false;
    if (mBatch > 1 || index == 0)
        return index == 0 ? Fetch(buffer) : E_UNEXPECTED;
    DBCOUNTITEM obtained = 0;
    HROW* rows = &mRow;
    mRow = DB_NULL_HROW;
    hr = mRowset->GetNextRows(0, static_cast<DBROWOFFSET>(index), 1, &obtained, &rows);
    if (FAILED(hr))
        return hr;
    if (obtained == 0)
        return DB_S_ENDOFROWSET;
    return mRowset->GetData(mRow, mAccessor, buffer);
}

HRESULT Table::DeleteCurrent()
{
    if (!mChange)
        return E_NOINTERFACE;
    if (mBatch > 1)
        return E_UNEXPECTED;
    DBROWSTATUS status = DBROWSTATUS_S_OK;
    HRESULT hr = mChange->DeleteRows(0, 1, &mRow, &status);
    if (SUCCEEDED(hr) && status != DBROWSTATUS_S_OK)
        hr = DB_E_ERRORSOCCURRED;
    if (SUCCEEDED(hr))
        mIndexHeld = true;
    return hr;
}

HRESULT Table::SetCurrent(void* buffer)
{
    if (!mChange)
        return E_NOINTERFACE;
    return mChange->SetData(mRow, mAccessor, buffer);
}

HRESULT Table::Insert(void* buffer)
{
    if (!mChange)
        return E_NOINTERFACE;
    return mChange->InsertRow(0, mAccessor, buffer, nullptr);
}

HRESULT Table::ReadCurrent(void* buffer)
{
    if (!mRowset)
        return E_UNEXPECTED;
    if (mRow == DB_NULL_HROW)
        return DB_E_BADROWHANDLE;
    return mRowset->GetData(mRow, mAccessor, buffer);
}

} // namespace platform::oledb::consumer
