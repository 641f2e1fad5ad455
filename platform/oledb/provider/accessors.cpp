#include "platform/oledb/provider/accessors.h"

#include "platform/com/activation.h"

#include <cstring>

namespace platform::oledb {

HRESULT AccessorTable::Create(DBACCESSORFLAGS flags, DBCOUNTITEM count, const DBBINDING bindings[],
    HACCESSOR* accessor, DBBINDSTATUS statuses[], std::span<const ProviderColumn> columns,
    IDataConvert* convert)
{
    if (!accessor)
        return com::E_INVALIDARG;
    *accessor = DB_NULL_HACCESSOR;
    if (count > 0 && !bindings)
        return com::E_INVALIDARG;
    if (flags & DBACCESSOR_PASSBYREF)
        return DB_E_BYREFACCESSORNOTSUPPORTED;
    if ((flags & ~(DBACCESSOR_ROWDATA | DBACCESSOR_OPTIMIZED)) != 0 || !(flags & DBACCESSOR_ROWDATA))
        return DB_E_BADACCESSORFLAGS;

    bool bad = false;
    for (DBCOUNTITEM i = 0; i < count; ++i) {
        const DBBINDING& b = bindings[i];
        DBBINDSTATUS status = DBBINDSTATUS_OK;
        const DBPART parts = DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS;
        if ((b.dwPart & parts) == 0 || (b.dwPart & ~parts) != 0
            || (b.wType & (DBTYPE_BYREF | DBTYPE_ARRAY | DBTYPE_VECTOR)) != 0)
            status = DBBINDSTATUS_BADBINDINFO;
        else if (!columns.empty() && (b.iOrdinal == 0 || b.iOrdinal > columns.size()))
            status = DBBINDSTATUS_BADORDINAL;
        else if (!columns.empty() && (b.dwPart & DBPART_VALUE)
            && (!convert || convert->CanConvert(columns[b.iOrdinal - 1].type, b.wType) != com::S_OK))
            status = DBBINDSTATUS_UNSUPPORTEDCONVERSION;
        if (statuses)
            statuses[i] = status;
        bad = bad || status != DBBINDSTATUS_OK;
    }
    if (bad)
        return DB_E_ERRORSOCCURRED;

    Accessor a;
    a.flags = flags;
    a.bindings.assign(bindings, bindings + count);
    const HACCESSOR handle = mNext++;
    mAccessors.emplace(handle, std::move(a));
    *accessor = handle;
    return com::S_OK;
}

HRESULT AccessorTable::AddRef(HACCESSOR accessor, DBREFCOUNT* refCount)
{
    auto it = mAccessors.find(accessor);
    if (it == mAccessors.end())
        return DB_E_BADACCESSORHANDLE;
    ++it->second.refCount;
    if (refCount)
        *refCount = it->second.refCount;
    return com::S_OK;
}

HRESULT AccessorTable::Release(HACCESSOR accessor, DBREFCOUNT* refCount)
{
    auto it = mAccessors.find(accessor);
    if (it == mAccessors.end())
        return DB_E_BADACCESSORHANDLE;
    const DBREFCOUNT left = --it->second.refCount;
    if (left == 0)
        mAccessors.erase(it);
    if (refCount)
        *refCount = left;
    return com::S_OK;
}

HRESULT AccessorTable::GetBindings(
    HACCESSOR accessor, DBACCESSORFLAGS* flags, DBCOUNTITEM* count, DBBINDING** bindings) const
{
    if (flags)
        *flags = DBACCESSOR_INVALID;
    if (count)
        *count = 0;
    if (bindings)
        *bindings = nullptr;
    if (!flags || !count || !bindings)
        return com::E_INVALIDARG;
    const Accessor* a = Find(accessor);
    if (!a)
        return DB_E_BADACCESSORHANDLE;
    if (!a->bindings.empty()) {
        auto* copy = static_cast<DBBINDING*>(com::CoTaskMemAlloc(a->bindings.size() * sizeof(DBBINDING)));
        if (!copy)
            return com::E_OUTOFMEMORY;
        std::memcpy(static_cast<void*>(copy), a->bindings.data(), a->bindings.size() * sizeof(DBBINDING));
        *bindings = copy;
    }
    *flags = a->flags;
    *count = a->bindings.size();
    return com::S_OK;
}

const Accessor* AccessorTable::Find(HACCESSOR accessor) const
{
    auto it = mAccessors.find(accessor);
    return it == mAccessors.end() ? nullptr : &it->second;
}

void AccessorTable::CopyFrom(const AccessorTable& other)
{
    mAccessors = other.mAccessors;
    mNext = other.mNext;
}

} // namespace platform::oledb
