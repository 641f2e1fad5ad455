#include "platform/oledb/provider/rowset_impl.h"

#include "platform/oledb/provider/internal/prefetch.h"

#include "platform/com/activation.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::oledb {

using com::E_FAIL;
using com::E_INVALIDARG;
using com::E_OUTOFMEMORY;
using com::S_FALSE;
using com::S_OK;

namespace {

inline constexpr HRESULT DB_E_BADORDINAL = com::hresult(0x80040E55u);
inline constexpr HRESULT DB_E_NOTAREFERENCECOLUMN = com::hresult(0x80040E0Au);

bool isErrorStatus(DBSTATUS s)
{
    return s != DBSTATUS_S_OK && s != DBSTATUS_S_ISNULL && s != DBSTATUS_S_TRUNCATED
        && s != DBSTATUS_S_DEFAULT && s != DBSTATUS_S_IGNORE;
}

bool isFixedNumber(DBTYPE t)
{
    return t == DBTYPE_I2 || t == DBTYPE_I4 || t == DBTYPE_UI2 || t == DBTYPE_UI4 || t == DBTYPE_I8
        || t == DBTYPE_UI8 || t == DBTYPE_R4 || t == DBTYPE_R8 || t == DBTYPE_BOOL;
}

// Fixed sizes are copied inline.
void copyNumber(unsigned char* to, const void* from, std::size_t size)
{
    switch (size) {
    case 2:
        std::memcpy(to, from, 2);
        break;
    case 4:
        std::memcpy(to, from, 4);
        break;
    case 8:
        std::memcpy(to, from, 8);
        break;
    default:
        std::memcpy(to, from, size);
        break;
    }
}

HRESULT rowResult(DBCOUNTITEM total, DBCOUNTITEM failed)
{
    if (failed == 0)
        return S_OK;
    return failed == total ? DB_E_ERRORSOCCURRED : DB_S_ERRORSOCCURRED;
}

} // namespace

namespace detail {

std::vector<std::size_t> prefetchOffsets(
    std::span<const DBBINDING> bindings, std::span<const ProviderColumn> columns)
{
    std::vector<std::size_t> offsets(1, 0);
    for (const DBBINDING& b : bindings) {
        if (b.iOrdinal >= 1 && b.iOrdinal <= columns.size())
            offsets.push_back(columns[b.iOrdinal - 1].offset);
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end(),
                      [](std::size_t x, std::size_t y) { return x / 64 == y / 64; }),
        offsets.end());
    return offsets;
}

} // namespace detail

RowsetImpl::RowsetImpl(PropertySetDefinition rowsetProperties)
    : mProperties(std::vector<PropertySetDefinition> { std::move(rowsetProperties) })
{
}

RowsetImpl::~RowsetImpl() = default;

HRESULT RowsetImpl::CreateConverter()
{
    return com::CoCreateInstance(CLSID_OLEDB_CONVERSIONLIBRARY, nullptr, com::CLSCTX_INPROC_SERVER,
        IDataConvert::iid, mConvert.putVoid());
}

HRESULT RowsetImpl::SetRowsetProperties(ULONG setCount, DBPROPSET sets[])
{
    const HRESULT hr = mProperties.SetProperties(
        setCount, sets, [](const GUID& set) { return set == DBPROPSET_ROWSET; },
        [](const GUID&) { return true; });
    if (hr != DB_S_ERRORSOCCURRED && hr != DB_E_ERRORSOCCURRED)
        return hr;
    for (ULONG i = 0; i < setCount; ++i) {
        for (ULONG p = 0; p < sets[i].cProperties; ++p) {
            const DBPROP& prop = sets[i].rgProperties[p];
            if (prop.dwStatus != DBPROPSTATUS_OK && prop.dwOptions == DBPROPOPTIONS_REQUIRED)
                return DB_E_ERRORSOCCURRED;
        }
    }
    return DB_S_ERRORSOCCURRED;
}

bool RowsetImpl::RowsetFlag(DBPROPID id) const
{
    const VARIANT* v = mProperties.value(DBPROPSET_ROWSET, id);
    return v && v->vt == com::VT_BOOL && v->boolVal != com::VARIANT_FALSE;
}

HRESULT RowsetImpl::AddRefAccessor(HACCESSOR accessor, DBREFCOUNT* refCount)
{
    return mAccessors.AddRef(accessor, refCount);
}

HRESULT RowsetImpl::CreateAccessor(DBACCESSORFLAGS flags, DBCOUNTITEM count, const DBBINDING bindings[],
    DBLENGTH, HACCESSOR* accessor, DBBINDSTATUS statuses[])
{
    return mAccessors.Create(flags, count, bindings, accessor, statuses, GetColumns(), mConvert.get());
}

HRESULT RowsetImpl::GetBindings(
    HACCESSOR accessor, DBACCESSORFLAGS* flags, DBCOUNTITEM* count, DBBINDING** bindings)
{
    return mAccessors.GetBindings(accessor, flags, count, bindings);
}

HRESULT RowsetImpl::ReleaseAccessor(HACCESSOR accessor, DBREFCOUNT* refCount)
{
    return mAccessors.Release(accessor, refCount);
}

HRESULT RowsetImpl::SetSite(IUnknown* site)
{
    mSite = site;
    return S_OK;
}

HRESULT RowsetImpl::GetSite(REFIID iid, void** site)
{
    if (!site)
        return E_INVALIDARG;
    *site = nullptr;
    if (!mSite)
        return E_FAIL;
    return mSite->QueryInterface(iid, site);
}

HRESULT RowsetImpl::GetProperties(
    ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* setCount, DBPROPSET** sets)
{
    return mProperties.GetProperties(
        idSetCount, idSets, setCount, sets, [](const GUID& set) { return set == DBPROPSET_ROWSET; });
}

HRESULT RowsetImpl::GetReferencedRowset(DBORDINAL ordinal, REFIID, IUnknown** rowset)
{
    if (!rowset)
        return E_INVALIDARG;
    *rowset = nullptr;
    if (ordinal == 0 || ordinal > GetColumns().size())
        return DB_E_BADORDINAL;
    return DB_E_NOTAREFERENCECOLUMN;
}

HRESULT RowsetImpl::GetCreator(REFIID iid, IUnknown** creator)
{
    if (!creator)
        return E_INVALIDARG;
    *creator = nullptr;
    if (!mSite)
        return S_FALSE;
    return mSite->QueryInterface(iid, reinterpret_cast<void**>(creator));
}

HRESULT RowsetImpl::GetColumnInfo(DBORDINAL* count, DBCOLUMNINFO** info, OLECHAR** names)
{
    return GetColumnInfoOf(GetColumns(), count, info, names);
}

HRESULT RowsetImpl::MapColumnIDs(DBORDINAL count, const DBID ids[], DBORDINAL ordinals[])
{
    return MapColumnIDsOf(GetColumns(), count, ids, ordinals);
}

HRESULT RowsetImpl::CanConvert(DBTYPE from, DBTYPE to, DBCONVERTFLAGS flags)
{
    if (flags != DBCONVERTFLAGS_COLUMN)
        return DB_E_BADCONVERTFLAG;
    if (!mConvert)
        return S_FALSE;
    return mConvert->CanConvert(from, to);
}

HRESULT RowsetImpl::IsSameRow(HROW first, HROW second)
{
    if (!isHeld(first) || !isHeld(second))
        return DB_E_BADROWHANDLE;
    return first == second ? S_OK : S_FALSE;
}

HRESULT RowsetImpl::AddRefRows(
    DBCOUNTITEM count, const HROW rows[], DBREFCOUNT refCounts[], DBROWSTATUS statuses[])
{
    if (count == 0)
        return S_OK;
    if (!rows)
        return E_INVALIDARG;
    DBCOUNTITEM failed = 0;
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        const bool known = isHeld(rows[i]);
        if (known)
            ++mRowRefs[rows[i] - 1];
        else
            ++failed;
        if (refCounts)
            refCounts[i] = known ? mRowRefs[rows[i] - 1] : 0;
        if (statuses)
            statuses[i] = known ? DBROWSTATUS_S_OK : DBROWSTATUS_E_INVALID;
    }
    return rowResult(count, failed);
}

HRESULT RowsetImpl::ReleaseRows(
    DBCOUNTITEM count, const HROW rows[], void*, DBREFCOUNT refCounts[], DBROWSTATUS statuses[])
{
    if (count == 0)
        return S_OK;
    if (!rows)
        return E_INVALIDARG;
    DBCOUNTITEM failed = 0;
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        const bool known = isHeld(rows[i]);
        DBREFCOUNT left = 0;
        if (!known)
            ++failed;
        else if ((left = --mRowRefs[rows[i] - 1]) == 0 && --mHeldRows == 0)
            mHeldEnd = 0;
        if (refCounts)
            refCounts[i] = left;
        if (statuses)
            statuses[i] = known ? DBROWSTATUS_S_OK : DBROWSTATUS_E_INVALID;
    }
    return rowResult(count, failed);
}

HRESULT RowsetImpl::RestartPosition(HCHAPTER)
{
    mPosition = 0;
    return S_OK;
}

HRESULT RowsetImpl::GetNextRows(
    HCHAPTER, DBROWOFFSET offset, DBROWCOUNT count, DBCOUNTITEM* obtained, HROW** rows)
{
    if (!obtained || !rows)
        return E_INVALIDARG;
    *obtained = 0;
    if (offset < 0 && !RowsetFlag(DBPROP_CANSCROLLBACKWARDS))
        return DB_E_CANTSCROLLBACKWARDS;
    if (count < 0 && !RowsetFlag(DBPROP_CANFETCHBACKWARDS))
        return DB_E_CANTFETCHBACKWARDS;
    if (count == 0)
        return S_OK;

    const auto rowCount = static_cast<DBROWOFFSET>(GetRowCount());
    const DBROWOFFSET start = static_cast<DBROWOFFSET>(mPosition) + offset;
    if (start < 0 || start > rowCount)
        return DB_S_ENDOFROWSET;
    const bool forward = count > 0;
    const DBROWOFFSET wanted = forward ? count : -count;
    const DBROWOFFSET available = forward ? rowCount - start : start;
    const DBROWOFFSET n = std::min(wanted, available);
    if (n > 0) {
        HROW* out = *rows;
        if (!out) {
            out = static_cast<HROW*>(com::CoTaskMemAlloc(static_cast<std::size_t>(n) * sizeof(HROW)));
            if (!out)
                return E_OUTOFMEMORY;
        }
        // Counts are kept up to the last position handed out; later ones are 0.
        const auto needed = static_cast<std::size_t>(forward ? start + n : start);
        if (mRowRefs.size() < needed)
            mRowRefs.resize(needed, 0);
        for (DBROWOFFSET i = 0; i < n; ++i) {
            const DBROWOFFSET position = forward ? start + i : start - 1 - i;
            if (mRowRefs[static_cast<std::size_t>(position)]++ == 0)
                ++mHeldRows;
            mHeldEnd = std::max(mHeldEnd, static_cast<std::size_t>(position) + 1);
            out[i] = static_cast<HROW>(position) + 1;
        }
        *rows = out;
    }
    mPosition = static_cast<DBCOUNTITEM>(forward ? start + n : start - n);
    *obtained = static_cast<DBCOUNTITEM>(n);
    return n < wanted ? DB_S_ENDOFROWSET : S_OK;
}

DBSTATUS RowsetImpl::GetDBStatus(const void*, const ProviderColumn&) const
{
    return DBSTATUS_S_OK;
}

HRESULT RowsetImpl::GetData(HROW row, HACCESSOR accessor, void* data)
{
    if (!isHeld(row))
        return DB_E_BADROWHANDLE;
    const Accessor* a = mAccessors.Find(accessor);
    if (!a)
        return DB_E_BADACCESSORHANDLE;
    if (a->bindings.empty())
        return S_OK;
    if (!data)
        return E_INVALIDARG;
    const void* record = GetRowData(row - 1);
    if (!record)
        return DB_E_BADROWHANDLE;

    const auto columns = GetColumns();
    // Consumers read rows in order: start bringing the fields of the next two rows into the cache.
    if (mLookAhead) {
        if (a != mPrefetchFor || accessor != mPrefetchAccessor) {
            mPrefetchFor = a;
            mPrefetchAccessor = accessor;
            mPrefetchOffsets = detail::prefetchOffsets(a->bindings, columns);
        }
        for (DBCOUNTITEM ahead = row; ahead <= row + 1; ++ahead) {
            const auto* next = static_cast<const unsigned char*>(GetRowData(ahead));
            if (!next)
                break;
            for (const std::size_t offset : mPrefetchOffsets)
                __builtin_prefetch(next + offset);
        }
    }
    auto* buffer = static_cast<unsigned char*>(data);
    DBCOUNTITEM failed = 0;
    if (mStatusArray && mConvert) {
        // Records with their statuses in place: what each binding asks for is worked out once per
        // accessor, and numbers of their column's own type and texts as bytes are copied here.
        if (a != mPlanFor || accessor != mPlanAccessor)
            makePlan(*a, accessor, columns);
        const auto* fields = static_cast<const unsigned char*>(record);
        for (const BindingStep& step : mPlan) {
            DBSTATUS status;
            DBLENGTH length = 0;
            if (step.kind == BindingStep::kOther) {
                status = getBinding(*step.binding, columns, record, buffer, length);
            } else {
                DBSTATUS stored;
                std::memcpy(&stored, fields + step.statusAt, sizeof stored);
                const unsigned char* field = fields + step.fieldAt;
                if (stored == DBSTATUS_S_ISNULL) {
                    status = DBSTATUS_S_ISNULL;
                } else if (step.kind == BindingStep::kOwnNumber) {
                    if (step.parts & DBPART_VALUE)
                        copyNumber(buffer + step.valueAt, field, step.size);
                    length = step.size;
                    status = stored;
                } else {
                    const void* end = std::memchr(field, 0, step.size);
                    const DBLENGTH srcLength = end ? static_cast<const unsigned char*>(end) - field : step.size;
                    const DBLENGTH n = std::min<DBLENGTH>(srcLength, step.room - 1);
                    if (step.parts & DBPART_VALUE) {
                        std::memcpy(buffer + step.valueAt, field, n);
                        buffer[step.valueAt + n] = '\0';
                    }
                    length = srcLength;
                    status = n < srcLength ? DBSTATUS_S_TRUNCATED : stored;
                }
            }
            if (isErrorStatus(status))
                ++failed;
            if (step.parts & DBPART_LENGTH)
                std::memcpy(buffer + step.lengthAt, &length, sizeof length);
            if (step.parts & DBPART_STATUS)
                std::memcpy(buffer + step.statusOut, &status, sizeof status);
        }
        return rowResult(a->bindings.size(), failed);
    }
    for (const DBBINDING& b : a->bindings) {
        DBLENGTH length = 0;
        const DBSTATUS status = getBinding(b, columns, record, buffer, length);
        if (isErrorStatus(status))
            ++failed;
        if (b.dwPart & DBPART_LENGTH)
            std::memcpy(buffer + b.obLength, &length, sizeof length);
        if (b.dwPart & DBPART_STATUS)
            std::memcpy(buffer + b.obStatus, &status, sizeof status);
    }
    return rowResult(a->bindings.size(), failed);
}

DBSTATUS RowsetImpl::getBinding(const DBBINDING& b, std::span<const ProviderColumn> columns, const void* record,
    unsigned char* buffer, DBLENGTH& length) const
{
    DBSTATUS status = DBSTATUS_E_BADACCESSOR;
    if (b.iOrdinal >= 1 && b.iOrdinal <= columns.size()) {
        const ProviderColumn& column = columns[b.iOrdinal - 1];
        DBSTATUS stored;
        if (mStatusArray)
            std::memcpy(&stored,
                static_cast<const unsigned char*>(record) + mStatusOffset
                    + (column.ordinal - 1) * sizeof(DBSTATUS),
                sizeof stored);
        else
            stored = GetDBStatus(record, column);
        if (stored == DBSTATUS_S_ISNULL) {
            status = DBSTATUS_S_ISNULL;
        } else if (!mConvert) {
            status = DBSTATUS_E_CANTCONVERTVALUE;
        } else {
            const void* field = static_cast<const unsigned char*>(record) + column.offset;
            // Only texts need their length measured.
            const DBLENGTH srcLength = column.type == DBTYPE_STR || column.type == DBTYPE_WSTR
                ? ColumnValueLength(column, field)
                : column.size;
            if (b.wType == column.type && isFixedNumber(column.type)) {
                // A number of its own type is copied as it is.
                if (b.dwPart & DBPART_VALUE)
                    copyNumber(buffer + b.obValue, field, column.size);
                length = column.size;
                status = stored;
            } else if (b.wType == DBTYPE_STR && column.type == DBTYPE_STR && b.cbMaxLen > 0) {
                // Bytes into bytes, cut to the buffer.
                const DBLENGTH n = std::min<DBLENGTH>(srcLength, b.cbMaxLen - 1);
                if (b.dwPart & DBPART_VALUE) {
                    std::memcpy(buffer + b.obValue, field, n);
                    buffer[b.obValue + n] = '\0';
                }
                length = srcLength;
                status = n < srcLength ? DBSTATUS_S_TRUNCATED : stored;
            } else if (b.dwPart & DBPART_VALUE) {
                mConvert->DataConvert(column.type, b.wType, srcLength, &length, field, buffer + b.obValue,
                    b.cbMaxLen, stored, &status, b.bPrecision, b.bScale, DBCONVERTFLAGS_COLUMN);
            } else {
                // Length and status only: convert into scratch space.
                DBLENGTH size = 0;
                mConvert->GetConversionSize(column.type, b.wType, &srcLength, &size, field);
                std::vector<unsigned char> scratch(std::max<DBLENGTH>(size, 16));
                mConvert->DataConvert(column.type, b.wType, srcLength, &length, field, scratch.data(),
                    scratch.size(), stored, &status, b.bPrecision, b.bScale, DBCONVERTFLAGS_COLUMN);
                if (b.wType == DBTYPE_BSTR && !isErrorStatus(status) && status != DBSTATUS_S_ISNULL) {
                    com::BSTR text;
                    std::memcpy(&text, scratch.data(), sizeof text);
                    com::SysFreeString(text);
                }
            }
        }
    }
    return status;
}

void RowsetImpl::makePlan(const Accessor& a, HACCESSOR accessor, std::span<const ProviderColumn> columns)
{
    mPlan.clear();
    for (const DBBINDING& b : a.bindings) {
        BindingStep step {};
        step.binding = &b;
        step.kind = BindingStep::kOther;
        if (b.iOrdinal >= 1 && b.iOrdinal <= columns.size()) {
            const ProviderColumn& column = columns[b.iOrdinal - 1];
            if (b.wType == column.type && isFixedNumber(column.type))
                step.kind = BindingStep::kOwnNumber;
            else if (b.wType == DBTYPE_STR && column.type == DBTYPE_STR && b.cbMaxLen > 0)
                step.kind = BindingStep::kText;
            step.statusAt = mStatusOffset + (column.ordinal - 1) * sizeof(DBSTATUS);
            step.fieldAt = column.offset;
            step.size = column.size;
        }
        step.parts = b.dwPart;
        step.valueAt = b.obValue;
        step.lengthAt = b.obLength;
        step.statusOut = b.obStatus;
        step.room = b.cbMaxLen;
        mPlan.push_back(step);
    }
    mPlanFor = &a;
    mPlanAccessor = accessor;
}

} // namespace platform::oledb
